// The server document view on the "Server" page of the publisher window: the
// content of one server folder (by default the project's documents folder)
// with the server's dates, withdrawing selected documents, and the test
// tools that exercise the server commands one at a time.

#include "ftppublisher/formtavoftp_ui.h"

#include "ftppublisher/forminfo_ui.h"

#include "foundation/dates.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/allsettings.h"
#include "settings/pathgetters.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace tavo {

namespace {

// The values are the column positions in ListViewDocs, so their order has to match the header
// labels set in buildServerDocsPanel. ListViewDocsSort also relies on the filename being column 0.
enum DocColumn { ColFilename, ColModified, ColSize, ColType, ColUnique, ColPermissions };

// The position of an entry is its case number in ComboBoxSpeedTestRun. Inserting or moving a line
// here shifts the numbers after it, so the switch there has to change along with it.
const QString kSpeedTestEntries[] = {
    QStringLiteral("ActionListServerDirectoriesExecute(sender);"),
    QStringLiteral("ListBoxPrnrsDblClick(Sender)"),
    QStringLiteral("ListboxPrnrsContains(AtPrnr);"),
    QStringLiteral("ListBoxSubDirsread(APrnr,true);"),
    QStringLiteral("ListBoxSubDirsread(APrnr,False);"),
    QStringLiteral("ListviewDocsRefill(Aprnr);"),
    QStringLiteral("FTPGetDocs(idFtp1)"),
    QStringLiteral("ListviewDocsSortFND;"),
    QStringLiteral("ListViewFilenamesSelectNewer"),
};

// Cuts at the last dot only: "plan.pdf" gives "plan", "a.tar.gz" gives "a.tar", and ".profile"
// gives an empty string. A name without a dot comes back whole.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

// Three-way comparison for the sort functions: negative when a is older, positive when it is
// newer, 0 when they are equal. Two entries that both lack a date count as equal, which keeps the
// order consistent for the sort.
int compareDates(const QDateTime& a, const QDateTime& b)
{
    // an entry without a date counts as the oldest
    if (!a.isValid() || !b.isValid())
        return a.isValid() ? 1 : (b.isValid() ? -1 : 0);
    return a < b ? -1 : (b < a ? 1 : 0);
}

// QString::compare promises only the sign of its result, not its size. This brings it to -1, 0 or
// 1, the same values compareDates gives.
int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

void TFormTavoFTP::buildServerDocsPanel(QWidget* page, QBoxLayout* layout)
{
    ListViewDocs->setRootIsDecorated(false);
    // The tree's own sorting stays off because it would order rows by their text. The order comes
    // from sortDocs, which compares the stored fields of the items.
    ListViewDocs->setSortingEnabled(false);
    ListViewDocs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The listing's typewriter font is set as the list first shows
    // (eventFilter): looking the family up costs more than the rest of the
    // window, and most publishing runs never show this page.
    ListViewDocs->installEventFilter(this);
    ListViewDocs->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Modified"),
                                   QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Unique"),
                                   QStringLiteral("Permissions")});
    QHeaderView* header = ListViewDocs->header();
    // A header emits sectionClicked only when its sections are clickable, and with the built-in
    // sorting off this has to be asked for. Without it ListViewDocsColumnClick would not run.
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(40);
    ListViewDocs->setColumnWidth(ColFilename, 200);
    ListViewDocs->setColumnWidth(ColModified, 190);
    for (int column : {ColModified, ColSize, ColUnique})
        ListViewDocs->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &TFormTavoFTP::ListViewDocsColumnClick);
    // A click can change the selection, so the label with the selected and total counts is written
    // again.
    connect(ListViewDocs, &QTreeWidget::itemClicked, this, [this] {
        ProcedureLog(QStringLiteral("ListViewDocsClick"));
        ListViewinfo();
    });

    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("PanelServerDocs"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    LabelFTPdir = new QLabel(QStringLiteral("<Current FTP directrory>"), panel);
    LabelFTPdir->setObjectName(QStringLiteral("LabelFTPdir"));
    // The label shows folder names that come from the server. Plain text keeps Qt from reading
    // characters such as "<" in them as markup; the initial caption needs this as well.
    LabelFTPdir->setTextFormat(Qt::PlainText);
    LabelFTPdir->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The panel is the parent of each button made here and so deletes it. The lambda copies the
    // panel pointer, and an empty hint leaves the tooltip unset.
    auto button = [panel](const QString& name, const QString& caption, const QString& hint = {}) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(name);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        return b;
    };
    ActionListServerDocs = new QAction(QStringLiteral("Toon server docs"), this);
    ActionListServerDocs->setObjectName(QStringLiteral("ActionListServerDocs"));
    // The empty argument never equals the documents path, which ends in "/docs", so this route
    // always goes through Tryconnect in ListviewDocsRefill before reading.
    connect(ActionListServerDocs, &QAction::triggered, this, [this] { ListviewDocsRefill(QString()); });
    BtnRefreshDocs = button(QStringLiteral("BtnRefreshDocs"), QStringLiteral("\u21BB Refresh Docs"),
                            QStringLiteral("Toon server docs"));
    connect(BtnRefreshDocs, &QPushButton::clicked, ActionListServerDocs, &QAction::trigger);
    ButtonClearServerfiles =
        button(QStringLiteral("ButtonClearServerfiles"), QStringLiteral("Clear Server filelist"));
    connect(ButtonClearServerfiles, &QPushButton::clicked, this, [this] {
        ProcedureLog(QStringLiteral("ButtonClearServerfilesClick"));
        ListViewDocs->clear();
    });
    ButtonBtnFtpDirUp = button(QStringLiteral("ButtonBtnFtpDirUp"), QStringLiteral("FtpDirUp"),
                               QStringLiteral("Show Parent FTP Directory"));
    connect(ButtonBtnFtpDirUp, &QPushButton::clicked, this, &TFormTavoFTP::ButtonBtnFtpDirUpClick);
    CheckBoxDetails = new QCheckBox(QStringLiteral("Details"), panel);
    CheckBoxDetails->setObjectName(QStringLiteral("CheckBoxDetails"));
    BtnWisSelectie = button(QStringLiteral("BtnWisSelectie"), QStringLiteral("Wis Selectie"));
    BtnWisSelectie->setEnabled(false);
    BtnTestFtpDir = button(QStringLiteral("BtnTestFtpDir"), QStringLiteral("Test FtpDir"));
    connect(BtnTestFtpDir, &QPushButton::clicked, this, [this] {
        // The three lists are emptied before connecting, so a failed connection leaves them empty
        // instead of showing an earlier reading.
        ListBoxPrnrs->clear();
        ListBoxSubDirs->clear();
        ListViewDocs->clear();
        if (Tryconnect(ftpRoot()))
            FTPGetData();
    });
    btnFillListView = button(QStringLiteral("btnFillListView"), QStringLiteral("Show Files"));
    // Passing the session's current folder lets ListviewDocsRefill skip the Tryconnect when the
    // session already stands in the project's documents folder. From another folder it still goes
    // to the documents folder.
    connect(btnFillListView, &QPushButton::clicked, this,
            [this] { ListviewDocsRefill(IdFTP1.CurrentDir()); });
    ComboBoxSpeedTest = new QComboBox(panel);
    ComboBoxSpeedTest->setObjectName(QStringLiteral("ComboBoxSpeedTest"));
    ComboBoxSpeedTest->setPlaceholderText(QStringLiteral("<speedtest>"));
    for (const QString& entry : kSpeedTestEntries)
        ComboBoxSpeedTest->addItem(entry);
    // Adding the first entry to an empty combo box selects it. Going back to -1 afterwards leaves
    // nothing selected, which is the state in which the placeholder text shows.
    ComboBoxSpeedTest->setCurrentIndex(-1);
    ComboBoxSpeedTest->setVisible(false);
    // The activated signal comes from a user's choice, also when the same entry is chosen again,
    // so a test can be repeated. Setting the index from code does not start one.
    connect(ComboBoxSpeedTest, &QComboBox::activated, this,
            [this](int index) { ComboBoxSpeedTestRun(ComboBoxSpeedTest->itemText(index)); });

    ComboBoxTestUpload->setPlaceholderText(QStringLiteral("<Test>"));
    ComboBoxTestUpload->addItems(
        {QStringLiteral("FtpDisplay"), QStringLiteral("ListViewFilenamesSelectNewer")});
    ComboBoxTestUpload->setCurrentIndex(-1);
    connect(ComboBoxTestUpload, &QComboBox::activated, this, [this](int index) {
        // Only "FtpDisplay" is compared by name and everything else falls to the second tool. A
        // third entry in this box needs a branch of its own.
        if (ComboBoxTestUpload->itemText(index) == QLatin1String("FtpDisplay"))
            FtpDisplay();
        else
            ListViewFilenamesSelectNewer();
    });
    btnActionLoop->setText(QStringLiteral("Action Loop"));
    connect(btnActionLoop, &QPushButton::clicked, this, &TFormTavoFTP::btnActionLoopClick);
    connect(BtnTest, &QPushButton::clicked, this, &TFormTavoFTP::BtnTestClick);
    ActionShowServerDirs = new QAction(QStringLiteral("Toon server mappen"), this);
    ActionShowServerDirs->setObjectName(QStringLiteral("ActionListServerDirectories"));
    // The session is brought to the FTP root first, before ListboxPrnrsRead is called. The speed
    // test reaches the same steps by triggering this action.
    connect(ActionShowServerDirs, &QAction::triggered, this, [this] {
        Tryconnect(ftpRoot());
        ListboxPrnrsRead();
    });

    // The stretch of 1 gives the label the spare width of the row, as the other widgets are added
    // without one.
    row->addWidget(LabelFTPdir, 1);
    row->addWidget(BtnRefreshDocs);
    row->addWidget(ButtonClearServerfiles);
    row->addWidget(ButtonBtnFtpDirUp);
    row->addWidget(CheckBoxDetails);
    row->addWidget(BtnWisSelectie);
    row->addWidget(BtnTestFtpDir);
    row->addWidget(btnFillListView);
    row->addWidget(ComboBoxSpeedTest);
    layout->addWidget(panel);
}

// ---------------------------------------------------------------- items

void TFormTavoFTP::DoclistitemAssign(const FtpEntry& entry, TDoclistitem* item)
{
    item->Filename = entry.name;
    item->Modified = entry.modified;
    // A negative size in the entry is stored as 0, so a size of -1 shows as "0" in the list.
    item->Size = std::max<qint64>(0, entry.size);
    item->ItemType = entry.isDir ? QStringLiteral("dir") : QStringLiteral("file");
    item->Unique = QStringLiteral("unique");
    item->PermissionDisplay = entry.permissions;
}

// Copies the item's fields to its visible columns. A later change to a field shows only after
// calling this again, since the texts are separate copies.
void TFormTavoFTP::DoclistitemShow(TDoclistitem* item)
{
    item->setText(ColFilename, item->Filename);
    // The time is converted to UTC before the fixed "Z" is put behind it, so 14:30 at two hours
    // ahead of UTC shows as 12:30:00.000Z. An invalid date gives an empty cell.
    item->setText(ColModified, item->Modified.isValid() ? item->Modified.toUTC().toString(
                                                              QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
                                                        : QString());
    item->setText(ColSize, QString::number(item->Size));
    item->setText(ColType, item->ItemType);
    item->setText(ColUnique, item->Unique);
    item->setText(ColPermissions, item->PermissionDisplay);
    for (int column : {ColModified, ColSize, ColUnique})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

// The tree owns the item once it is added, so the returned pointer lasts only until the list is
// cleared or the item is deleted. Rows must be TDoclistitem objects, because sortDocs and
// deleteSelected cast them without a check.
TDoclistitem* TFormTavoFTP::ListViewDocsAddItem(const FtpEntry& entry)
{
    auto* item = new TDoclistitem;
    DoclistitemAssign(entry, item);
    DoclistitemShow(item);
    ListViewDocs->addTopLevelItem(item);
    return item;
}

// ---------------------------------------------------------------- sorting

int TFormTavoFTP::ListViewDocsSortFirstNameDate(const TDoclistitem* Item1, const TDoclistitem* Item2)
{
    // Names are compared case-sensitively without their extension, and the date decides between
    // equal ones. "plan.doc" and "plan.pdf" therefore stand together with the older one first, and
    // "Plan.doc" is a different name.
    const int byName = sign(QString::compare(withoutExtension(Item1->Filename),
                                             withoutExtension(Item2->Filename), Qt::CaseSensitive));
    return byName != 0 ? byName : compareDates(Item1->Modified, Item2->Modified);
}

// Compares by the column last stored in DocsSortColumn. Column 0 compares whole filenames,
// extension included and without regard to case; any other value compares the dates.
int TFormTavoFTP::ListViewDocsSort(const TDoclistitem* Item1, const TDoclistitem* Item2) const
{
    if (DocsSortColumn == 0)
        return sign(QString::compare(Item1->Filename, Item2->Filename, Qt::CaseInsensitive));
    return compareDates(Item1->Modified, Item2->Modified);
}

// Reorders the rows by taking them out of the tree, sorting the pointers and putting them back.
// The items themselves survive, so pointers to them stay valid.
void TFormTavoFTP::sortDocs(const std::function<int(const TDoclistitem*, const TDoclistitem*)>& compare)
{
    // Taking an item out of the tree loses its selection, so the selected items are noted
    // beforehand and selected again after they are back.
    QList<QTreeWidgetItem*> selected = ListViewDocs->selectedItems();
    QList<QTreeWidgetItem*> items;
    // takeTopLevelItem hands over the item without deleting it. Until addTopLevelItems gives them
    // back, the local list holds the only ownership of the rows.
    while (ListViewDocs->topLevelItemCount() > 0)
        items.append(ListViewDocs->takeTopLevelItem(0));
    // A stable sort keeps rows that compare equal in their previous order. After a name and date
    // sort, files with the same date stay in name order when sorted by date.
    std::stable_sort(items.begin(), items.end(), [&compare](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // The sort wants a strict "comes before" answer. Only a negative result counts, so equal
        // items give false in both directions.
        return compare(static_cast<TDoclistitem*>(a), static_cast<TDoclistitem*>(b)) < 0;
    });
    ListViewDocs->addTopLevelItems(items);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

void TFormTavoFTP::ListviewDocsSortFND()
{
    sortDocs(&TFormTavoFTP::ListViewDocsSortFirstNameDate);
}

void TFormTavoFTP::ListViewDocsColumnClick(int column)
{
    ProcedureLog(QStringLiteral("ListViewDocsColumnClick"));
    userinfo(QStringLiteral("Sorted on Column %1").arg(column));
    // The column has to be stored before sorting, because ListViewDocsSort reads it from the
    // member. There is no direction flag, so a second click on the same column sorts the same way
    // again.
    DocsSortColumn = column;
    sortDocs([this](const TDoclistitem* a, const TDoclistitem* b) { return ListViewDocsSort(a, b); });
}

// ---------------------------------------------------------------- readings

void TFormTavoFTP::ListviewDocsRefill(const QString& Adir)
{
    const QString docs = ftpRootSlash() + paths().GetCurrentPrnr() + QStringLiteral("/docs");
    // The documents folder of the project is the folder this reading is
    // for; any other argument brings the session back there.
    if (Adir != docs || IdFTP1.CurrentDir() != docs)
        Tryconnect(docs);
    // The view is emptied before the connection is tested, so without a connection it shows no
    // documents from an earlier reading.
    ListViewDocs->clear();
    // The clock starts after the connecting step, so the reported time covers the listing, the
    // separate date requests and the filling.
    const TDateTime start = TDateTime::now();
    if (!IdFTP1.Connected()) {
        ShowTimedMessage(QStringLiteral("Not connected"));
        return;
    }
    // Painting is held back so that the rows appear in one go. It is switched off only after the
    // early return above, which would otherwise leave the view frozen.
    ListViewDocs->setUpdatesEnabled(false);
    QList<FtpEntry> entries;
    if (IdFTP1.List(QString(), entries)) {
        // Each entry is copied by value because its date may be replaced before it becomes a row.
        for (FtpEntry entry : entries) {
            // the exact date of a file is asked apart; a folder keeps the
            // listing's date
            if (!entry.isDir) {
                // This asks for one date per file, so reading time grows with the number of files.
                // The bare name counts from the session's current folder; an invalid answer leaves
                // the listing's date in place.
                const QDateTime exact = IdFTP1.ModifiedTime(entry.name);
                if (exact.isValid())
                    entry.modified = exact;
            }
            ListViewDocsAddItem(entry);
        }
    } else {
        StatusLog(IdFTP1.LastError());
    }
    ListviewDocsSortFND();
    ListViewDocs->setUpdatesEnabled(true);
    ListViewDocs->repaint();
    const int count = ListViewDocs->topLevelItemCount();
    userinfo(ElapsedSinceLabel(QStringLiteral("inlezen(%1 items)").arg(count), start));
    memoPlain(QStringLiteral("inlezen %1: %2 items [%3]").arg(docs).arg(count).arg(ElapsedSince(start)));
    StatusLog(QStringLiteral("------------ListviewDocsRefill(%1)").arg(Adir));
}

// Adds the session's current folder to the view without clearing it first;
// ActionListServerfilesShow does that. Unlike ListviewDocsRefill it keeps the dates from the
// listing and makes no request per file.
void TFormTavoFTP::FillLV()
{
    const TDateTime start = TDateTime::now();
    ProcedureLog(QStringLiteral("FillLV"));
    ListViewDocs->setUpdatesEnabled(false);
    QList<FtpEntry> entries;
    if (!IdFTP1.List(QString(), entries))
        StatusLog(IdFTP1.LastError());
    ProcedureLog(QStringLiteral("FillLV:TheFTP.DirectoryListing ready %1").arg(entries.size()));
    // the client never lists "." and ".."
    for (const FtpEntry& entry : entries)
        ListViewDocsAddItem(entry);
    ListviewDocsSortFND();
    ProcedureLog(QStringLiteral("FillLV end"));
    LogDebug(QStringLiteral("Columns: %1").arg(ListViewDocs->columnCount()));
    ListViewDocs->setUpdatesEnabled(true);
    const QString line = QStringLiteral("Found Documents: %1 items [%2]")
                             .arg(ListViewDocs->topLevelItemCount())
                             .arg(ElapsedSince(start));
    StatusLog(line);
    memoPlain(line);
}

// Shows whichever folder the session stands in, so callers change folder first. The letters A to D
// in the log mark the stopwatch before the first listing, after it, after filling the view, and at
// the end.
void TFormTavoFTP::ActionListServerfilesShow()
{
    ProcedureLog(QStringLiteral("ActionListServerfilesShow"));
    ListViewDocs->clear();
    Tryconnect();
    LabelFTPdir->setText(QStringLiteral("FTPdirectory:") + IdFTP1.CurrentDir());
    userinfo(QStringLiteral("serverdocs info ophalen"));
    StopwatchStart();
    ProcedureLog(QStringLiteral("A %1").arg(StopwatchSecs()));
    // One listing: a failing one leaves the view empty and goes no further.
    QList<FtpEntry> probe;
    // The probe only tells whether the folder can be listed. Its entries are not used, since
    // FillLV asks for the listing itself.
    if (IdFTP1.Connected() && IdFTP1.List(QString(), probe)) {
        StatusLog(QStringLiteral("IdFTP1.List sucesfull"));
        userinfo(QStringLiteral("serverdocs info analyseren"));
        ProcedureLog(QStringLiteral("B %1").arg(StopwatchSecs()));
        FillLV();
        userinfo(QStringLiteral("serverdocs info geanalyseerd"));
        ProcedureLog(QStringLiteral("C %1").arg(StopwatchSecs()));
        ListViewinfo();
    } else {
        StatusLog(QStringLiteral("List in ActionListServerfilesShow failed"));
    }
    ProcedureLog(QStringLiteral("D %1").arg(StopwatchSecs()));
}

// Writes the folder with the selected and total counts: two rows selected out of fifteen give
// "(2/15)". Without a connection the label keeps its text and the user gets a message with the
// current time.
void TFormTavoFTP::ListViewinfo()
{
    if (IdFTP1.Connected()) {
        LabelFTPdir->setText(QStringLiteral("FTPdirectory:%1 (%2/%3)")
                                 .arg(IdFTP1.CurrentDir())
                                 .arg(ListViewDocs->selectedItems().size())
                                 .arg(ListViewDocs->topLevelItemCount()));
    } else {
        userinfo(QStringLiteral("%1 Not connected.")
                     .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)));
    }
}

void TFormTavoFTP::ListserverDocs()
{
    ListViewDocs->clear();
    QString docs = location();
    // Trailing slashes are removed so that exactly one stands before "docs": "/a/b//" becomes
    // "/a/b/docs". A location of only "/" becomes "/docs".
    while (docs.endsWith(u'/'))
        docs.chop(1);
    docs += QStringLiteral("/docs");
    ProcedureLog(QStringLiteral("ListserverDocs from ") + docs);
    userinfo(QStringLiteral("serverdoclist ophalen"));
    memoPlain(QStringLiteral("Start ListServerDocs: ") + docs + u' ' + StopwatchSecs());
    Tryconnect();
    userinfo(QStringLiteral("Reading files (%1)...").arg(docs));
    // The folder change has to succeed before ActionListServerfilesShow, which lists the session's
    // current folder and takes no path. On failure the view stays empty, as it was cleared at the
    // start.
    if (!IdFTP1.Connected() || !IdFTP1.ChangeDir(docs)) {
        memoPlain(docs + QStringLiteral(" could not be read"));
        ShowTimedMessage(QStringLiteral("Serverdocumenten (%1) konden niet gelezen worden.").arg(docs));
        return;
    }
    userinfo(QStringLiteral("Files (%1)").arg(docs));
    ActionListServerfilesShow();
    memoPlain(QStringLiteral("Finished ListServerDocs: ") + StopwatchSecs());
    userinfo(QStringLiteral("Found %1 files on %2").arg(ListViewDocs->topLevelItemCount()).arg(docs));
}

// Shows the given folder when the session can enter it. Otherwise it reports that and tries to
// create and enter the folder, without listing it afterwards.
void TFormTavoFTP::ListserverFiles(const QString& Adir)
{
    ProcedureLog(QStringLiteral("ListserverDocs from ") + Adir);
    memoPlain(QStringLiteral("Start ListServerDocs: ") + Adir + u' ' + StopwatchSecs());
    Tryconnect();
    if (IdFTP1.Connected() && IdFTP1.ChangeDir(Adir)) {
        ActionListServerfilesShow();
        memoPlain(QStringLiteral("Finished ListServerFiles: ") + StopwatchSecs());
        return;
    }
    memoPlain(Adir + QStringLiteral(" could not be read"));
    ShowTimedMessage(Adir + QStringLiteral(" kon niet gelezen worden"));
    // The conditions run left to right and stop at the first failure: connected, created, entered.
    // The second message appears only when one of them fails.
    if (!IdFTP1.Connected() || !CreateADir(Adir) || !IdFTP1.ChangeDir(Adir))
        ShowMessage(Adir + u'\n' + QStringLiteral("%1 kon niet aangemaakt worden").arg(Adir));
}

// ---------------------------------------------------------------- withdrawing

int TFormTavoFTP::deleteSelected()
{
    // FormInfo may return null, in which case the deletion goes on without the info window.
    if (TFormInfo* info = FormInfo())
        info->show();
    // The count is taken anew at each call. Deleted rows leave the selection, so the count in the
    // closing log line is of the items that could not be deleted.
    auto selectedCount = [this] { return int(ListViewDocs->selectedItems().size()); };
    userinfo(QStringLiteral("Wissen %1 items").arg(selectedCount()));
    logWindow(QStringLiteral("delete %1 items").arg(selectedCount()));
    Tryconnect();
    int deleted = 0;
    // Deleting a row moves the rows below it up by one. Walking from the end means only rows
    // already handled move: after deleting row 3, the old row 4 becomes row 3 and the loop goes on
    // with row 2.
    for (int i = ListViewDocs->topLevelItemCount() - 1; i >= 0; --i) {
        auto* item = static_cast<TDoclistitem*>(ListViewDocs->topLevelItem(i));
        if (!item->isSelected())
            continue;
        // The name is copied because the log line after the deletion still needs it when the item
        // no longer exists.
        const QString name = item->Filename;
        logWindow(QStringLiteral("Wissen:%1").arg(name));
        // A name that SafeName refuses is never sent to the server and is reported as failed. The
        // row goes only after DeleteFile succeeds; deleting the item also takes it out of the
        // tree.
        if (FtpClient::SafeName(name) && IdFTP1.DeleteFile(name)) {
            delete item;
            ++deleted;
            logWindow(QStringLiteral("gewist:%1").arg(name));
        } else {
            memoPlain(QStringLiteral("%1 wissen:mislukt").arg(name));
        }
    }
    logWindow(QStringLiteral("Einde wissen %1 items").arg(selectedCount()));
    return deleted;
}

// ---------------------------------------------------------------- test tools

void TFormTavoFTP::ButtonBtnFtpDirUpClick()
{
    ProcedureLog(QStringLiteral("ButtonBtnFtpDirUpClick"));
    if (!IdFTP1.Connected() || !IdFTP1.ChangeDirUp())
        userinfo(QStringLiteral("No ChangedirUp"));
    // The listing is refreshed even when moving up failed, and then shows the folder the session
    // is still in.
    ActionListServerfilesShow();
}

void TFormTavoFTP::FTPGetRootDirs(const QString& AFtpRoot)
{
    ListBoxPrnrs->clear();
    Tryconnect();
    // The current folder is remembered because reading the root moves the session. It is restored
    // after both success and failure, so callers find the session where they left it.
    const QString back = IdFTP1.CurrentDir();
    QStringList names;
    if (IdFTP1.ChangeDir(AFtpRoot) && IdFTP1.NameList(QString(), names)) {
        for (const QString& name : names)
            if (IdFTP1.Size(name) == -1)
                ListBoxPrnrs->addItem(name);
    } else {
        StatusLog(IdFTP1.LastError());
    }
    IdFTP1.ChangeDir(back);
    StatusLog(QStringLiteral("FTPGetRootDirs: Currentdir=%1").arg(IdFTP1.CurrentDir()));
}

void TFormTavoFTP::FtpDisplay()
{
    ListViewDocs->clear();
    ListBoxSubDirs->clear();
    StopwatchStart();
    userinfo(QStringLiteral("reading Prnrs..."));
    FTPGetRootDirs(ftpRoot());
    // FTPGetRootDirs puts the session back in its earlier folder, so the change to the project's
    // location has to come after it and before FTPGetData.
    IdFTP1.ChangeDir(location());
    userinfo(QStringLiteral("%1:Search Prnr(%2)...").arg(StopwatchSecs(), location()));
    FTPGetData();
    userinfo(QStringLiteral("Found %1 rootdirs, %2 subdirs in %3 (%4)")
                 .arg(ListBoxPrnrs->count())
                 .arg(ListBoxSubDirs->count())
                 .arg(location(), StopwatchSecs()));
}

void TFormTavoFTP::ComboBoxSpeedTestRun(const QString& entry)
{
    const TDateTime start = TDateTime::now();
    const QString project = paths().GetCurrentPrnr();
    // Searching the table turns the text into its position. An unknown text gives the table's
    // length, 9, which falls to the default case and returns without the closing report.
    const int index = int(std::find(std::begin(kSpeedTestEntries), std::end(kSpeedTestEntries), entry) -
                          std::begin(kSpeedTestEntries));
    switch (index) {
    case 0:
        ActionShowServerDirs->trigger();
        break;
    case 1:
        ListBoxPrnrsDblClick();
        break;
    case 2:
        ListboxPrnrsContains(project);
        break;
    case 3:
        ListBoxSubDirsread(project, true);
        break;
    case 4:
        ListBoxSubDirsread(project, false);
        break;
    case 5:
        ListviewDocsRefill(project);
        break;
    case 6:
        FTPGetDocs();
        break;
    case 7:
        ListviewDocsSortFND();
        break;
    case 8:
        ListViewFilenamesSelectNewer();
        PageControl1->setCurrentIndex(0);
        break;
    default:
        return;
    }
    // The current item may be null, and the log then shows -1, the value currentRow also gives for
    // a list without a current row. The const_cast is there because indexOfTopLevelItem takes a
    // non-const pointer.
    const QTreeWidgetItem* current = ListViewDocs->currentItem();
    StatusLog(
        QStringLiteral("PrnrsIndex:%1, DirIndex: %2, FilistviewINdex %3")
            .arg(ListBoxPrnrs->currentRow())
            .arg(ListBoxSubDirs->currentRow())
            .arg(current ? ListViewDocs->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1));
    userinfo(QStringLiteral("Finished %1 [%2]").arg(entry, ElapsedSince(start)));
}

void TFormTavoFTP::btnActionLoopClick()
{
    // An action is switched off by giving it a tag of 42 or more.
    for (QAction* action : findChildren<QAction*>())
        action->setEnabled(action->property("tag").toInt() < 42);
}

// AllInOneSettingsTell is called with the window's settings and an empty list, and whatever lines
// it leaves there go to the status log one by one.
void TFormTavoFTP::BtnTestClick()
{
    QStringList lines;
    AllInOneSettingsTell(lines, m_settings);
    for (const QString& line : lines)
        StatusLog(line);
}

} // namespace tavo
