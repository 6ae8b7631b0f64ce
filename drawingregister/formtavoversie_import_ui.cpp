// The main window's import pane (the drop list and the Tavoport import),
// the PDF preview with its page turns, and the exports of the drawing list.

#include "drawingregister/formtavoversie_ui.h"

#include "drawingregister/drawingexports.h"
#include "drawingregister/drawinglistimport.h"
#include "drawingregister/drawingrules.h"
#include "drawingregister/drawingversions.h"
#include "drawingregister/dropimport.h"
#include "drawingregister/lodradialogs_ui.h"
#include "drawingregister/lodrakal_ui.h"
#include "drawingregister/lodrasplit_ui.h"
#include "drawingregister/lodratext_ui.h"
#include "drawingregister/pdfpreview_ui.h"

#include "communication/formbrowser_ui.h"
#include "settings/aboutbox_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/lists.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "legacylib/tavoglobals.h"
#include "legacylib/tavotypes.h"
#include "legacylib/veklib.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The facts of a file are kept in column 0 of its item, whichever column shows them. The numbers
// start after Qt::UserRole, which keeps them clear of the roles Qt uses itself.
enum DropRoles { FilenameRole = Qt::UserRole + 1, SizeRole, ModifiedRole };

// Gives an empty string for an unknown field, a closed dataset or no current row, so the callers
// can read a field without checking these first.
QString text(const Dataset& ds, const char* field)
{
    const Field* f = ds.FindField(QString::fromLatin1(field));
    return f && ds.Active() && ds.CurrentIndex() >= 0 ? f->AsString() : QString();
}

// Sorts the name column by path ignoring case and the date column by time.
class DropItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item that is not in a tree has no sort column and is compared by path.
        if (treeWidget() && treeWidget()->sortColumn() == 1)
            return data(0, ModifiedRole).toDateTime() < other.data(0, ModifiedRole).toDateTime();
        // The column shows only the file name, but the comparison uses the whole path: "a\z.pdf"
        // comes before "b\a.pdf".
        return data(0, FilenameRole)
                   .toString()
                   .compare(other.data(0, FilenameRole).toString(), Qt::CaseInsensitive) < 0;
    }
};

// QSaveFile writes to a temporary file and replaces the target only in commit, so an existing file
// stays whole when writing fails. `error` is set only when the result is false.
bool saveLines(const QString& file, const QStringList& lines, QString* error)
{
    QSaveFile out(LocalPath(file));
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    // The result of write needs no check here: QSaveFile remembers a write error and commit then
    // fails. The lines are separated by CRLF, with none after the last.
    out.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

// Builds the pane and sets the widget members that the other import methods use without a null
// check, so it has to run before any of them. The pane has no parent yet; the caller has to place
// it in the window, which then owns it.
QWidget* TFormTavoVersie::buildImportPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("PanelImport"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    // Makes a button, adds it to `row` and connects it to a member function or a lambda. It holds
    // `row` by reference and is therefore for use inside this function only.
    const auto button = [&row, this](const QString& caption, const QString& name, const QString& hint,
                                     auto slot) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    button(QStringLiteral("+ Regel"), QStringLiteral("Button9"), QStringLiteral("Import Items"),
           [this] { AddImportToLodra(); });
    // The lambda drops the checked flag of the clicked signal and calls without a folder, which
    // makes the import take the user's MyTavoPort.
    button(QStringLiteral("Tavoport"), QStringLiteral("ButtonTavoPort"),
           QStringLiteral("Importeer Alle files uit MyImportMap"), [this] { ActionTAVOimportExecute(); });
    button(QStringLiteral("<"), QStringLiteral("ButtonDropPrevious"), QStringLiteral("Vorige"),
           &TFormTavoVersie::BtnListboxFilesPreviousClick)
        ->setFixedWidth(26);
    button(QStringLiteral(">"), QStringLiteral("ButtonDropNext"), QStringLiteral("Volgende"),
           &TFormTavoVersie::BtnListboxFilesNextClick)
        ->setFixedWidth(26);
    row->addStretch(1);
    layout->addLayout(row);
    auto* matchRow = new QHBoxLayout;
    ComboBoxExFollow = new QComboBox;
    ComboBoxExFollow->setObjectName(QStringLiteral("ComboBoxExFollow"));
    ComboBoxExFollow->addItems({QStringLiteral("Niet matchen"), QStringLiteral("Teknr =>Bestand"),
                                QStringLiteral("Bestand=>Teknr"), QStringLiteral("Bestand=>Onderwerp")});
    ComboBoxExFollow->setPlaceholderText(QStringLiteral("Find Match"));
    // Adding items makes the first one current. Index -1 brings up the placeholder instead and
    // means that no match kind was chosen yet; matching then does nothing.
    ComboBoxExFollow->setCurrentIndex(-1);
    // The activated signal comes only from a choice by the user, so the setCurrentIndex call in
    // SetMatchKind does not call it again.
    connect(ComboBoxExFollow, &QComboBox::activated, this, &TFormTavoVersie::SetMatchKind);
    ActionMatchDrawing = new QAction(QStringLiteral("Zoek Tek"), this);
    ActionMatchDrawing->setObjectName(QStringLiteral("ActionMatchDrawing"));
    ActionMatchDrawing->setToolTip(QStringLiteral("Zoek TNR van dit bestand"));
    connect(ActionMatchDrawing, &QAction::triggered, this, &TFormTavoVersie::ActionMatchDrawingExecute);
    auto* matchButton = new QPushButton(QStringLiteral("Match    >|  "));
    matchButton->setObjectName(QStringLiteral("ButtonMatch"));
    matchButton->setToolTip(QStringLiteral("Zoek volgende match"));
    connect(matchButton, &QPushButton::clicked, ActionMatchDrawing, &QAction::trigger);
    // The button only triggers the action, so its enabled state has to be copied by hand when
    // SetMatchKind switches the action on or off.
    connect(ActionMatchDrawing, &QAction::changed, matchButton,
            [this, matchButton] { matchButton->setEnabled(ActionMatchDrawing->isEnabled()); });
    matchRow->addWidget(ComboBoxExFollow, 1);
    matchRow->addWidget(matchButton);
    layout->addLayout(matchRow);
    // the part of the file names that is the drawing number, shown on the
    // button for every file stepped to
    auto* selRow = new QHBoxLayout;
    EditSelTnr = new QLineEdit;
    EditSelTnr->setObjectName(QStringLiteral("EditSelTnr"));
    EditSelTnr->setPlaceholderText(QStringLiteral("<selecteer Tnr uit bestandsnaam>"));
    EditSelTnr->setToolTip(QStringLiteral("Selecteer het Tnr-deel van de bestandnaam"));
    BtnSelTnr = new QPushButton(QStringLiteral("<Tnr>"));
    BtnSelTnr->setObjectName(QStringLiteral("BtnSelTnr"));
    connect(BtnSelTnr, &QPushButton::clicked, this, &TFormTavoVersie::BtnSelTnrClick);
    selRow->addWidget(EditSelTnr, 1);
    selRow->addWidget(BtnSelTnr);
    layout->addLayout(selRow);
    PanelZoekTek = new QLabel;
    PanelZoekTek->setObjectName(QStringLiteral("PanelZoekTek"));
    PanelZoekTek->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(PanelZoekTek);

    ListViewDrop = new QTreeWidget;
    ListViewDrop->setObjectName(QStringLiteral("ListViewDrop"));
    ListViewDrop->setToolTip(QStringLiteral("Drop in hier te importeren documenten"));
    ListViewDrop->setHeaderLabels({QStringLiteral("Import Files"), QStringLiteral("Datum")});
    ListViewDrop->setRootIsDecorated(false);
    ListViewDrop->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewDrop->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With automatic sorting on, files would move while they are added. The list keeps the order
    // of arrival until a header is clicked, and the previous and next buttons step through the
    // order shown.
    ListViewDrop->setSortingEnabled(false);
    ListViewDrop->header()->setSectionsClickable(true);
    ListViewDrop->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ListViewDrop->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        StatusText(QStringLiteral("Sorted on Column %1").arg(column));
        ListViewDrop->sortItems(column, Qt::AscendingOrder);
    });
    // Runs for clicks as well as for selections made in code, so stepping and matching also update
    // the name box, the number button and the preview path. An empty selection changes only the
    // status line and leaves those boxes as they were.
    connect(ListViewDrop, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> items = ListViewDrop->selectedItems();
        if (items.isEmpty()) {
            StatusText(QStringLiteral(
                "Drop Selecie op Itemlijst = nieuwe items / Drop keuze op Versielijst = nieuwe versie"));
            return;
        }
        const QTreeWidgetItem* item = items.first();
        const QString name = QFileInfo(item->data(0, FilenameRole).toString()).fileName();
        EditSelTnr->setText(name);
        // The position the user marked once is applied to each file name. With start 5 and length
        // 4, "1037-A101 plan.pdf" gives "A101"; a name shorter than the start gives an empty
        // caption.
        BtnSelTnr->setText(m_selTnrLength > 0 ? name.mid(m_selTnrStart, m_selTnrLength)
                                              : QStringLiteral("<Tnr>"));
        StatusText(item->data(0, FilenameRole).toString() + QStringLiteral(", ") +
                   item->data(0, ModifiedRole).toDateTime().toString(QStringLiteral("d-M-yyyy")) +
                   QStringLiteral(", ") + QString::number(item->data(0, SizeRole).toLongLong()) +
                   QStringLiteral(" bytes"));
        // The rotation and both previews take their file from this box, not from the list.
        EditPDFFilename->setText(item->data(0, FilenameRole).toString());
    });
    // Kinds 2 and 3 move the drawing grid to the clicked file. Kind 1 works the other way round
    // and is handled by a click in the drawing grid. Stepping with the buttons does not emit
    // itemClicked and so starts no match here.
    connect(ListViewDrop, &QTreeWidget::itemClicked, this, [this] {
        if (ComboBoxExFollow->currentIndex() == 2)
            MatchTeknrsToListViewDrop(QStringLiteral("tnr"));
        else if (ComboBoxExFollow->currentIndex() == 3)
            MatchTeknrsToListViewDrop(QStringLiteral("onderw"));
    });
    connect(ListViewDrop, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        ShellOpenMaximized(this, item->data(0, FilenameRole).toString());
    });
    // The list has the ActionsContextMenu policy, so each action added to it becomes an entry of
    // its popup, in the order of these calls. The action is returned for a key or a hint.
    const auto popup = [this](const QString& caption, const QString& name, auto slot) {
        auto* a = new QAction(caption, ListViewDrop);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        ListViewDrop->addAction(a);
        return a;
    };
    popup(QStringLiteral("Find Match"), QStringLiteral("FindMatch1"),
          &TFormTavoVersie::ActionMatchDrawingExecute)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F")));
    QAction* addDoc = popup(QStringLiteral("+ Doc"), QStringLiteral("ActionDropImportTekDoc"),
                            &TFormTavoVersie::ActionDropImportTekExecute);
    addDoc->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    addDoc->setToolTip(QStringLiteral("Importeer uit Droplijst als tekening en ga naar volgende"));
    // "+ Item" is only a key
    auto* addItem = new QAction(QStringLiteral("+ Item"), this);
    addItem->setObjectName(QStringLiteral("ActionDropImportTek"));
    addItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    connect(addItem, &QAction::triggered, this, &TFormTavoVersie::ActionDropImportTekExecute);
    addAction(addItem);
    // the popup's "+ Versie" goes on with the next file of the list
    popup(QStringLiteral("+ Versie"), QStringLiteral("ActionDropAddVersion"), [this] {
        ActionAddVersionAndImportExecute();
        // The selection is read again after the import, which may have changed it. The test on the
        // last row leaves the status line of the import in place instead of replacing it with the
        // end-of-list message.
        QTreeWidgetItem* current = ListViewDrop->selectedItems().value(0);
        if (current && ListViewDrop->indexOfTopLevelItem(current) < DropCount() - 1)
            BtnListboxFilesNextClick();
    });
    popup(QStringLiteral("+ Bestand"), QStringLiteral("ActionDropImportFile"),
          &TFormTavoVersie::ActionImportFileExecute);
    popup(QStringLiteral("Import TekeningNr"), QStringLiteral("ActionImportTnr"),
          &TFormTavoVersie::ActionImportTnrExecute)
        ->setToolTip(QStringLiteral("Importeer Tekeningnummer"));
    popup(QStringLiteral("Tekeningnummers toevoegen"), QStringLiteral("ActionAddImportToLodra"), [this] {
        AddImportToLodra();
    })->setToolTip(QStringLiteral("Een tekening per geselecteerd bestand (of sleep ze naar de tekeningen)"));
    popup(QStringLiteral("ImportLijst Selectie legen"), QStringLiteral("ActionDropRemoveSelection"),
          &TFormTavoVersie::ImportLijstSelectieLegenClick)
        ->setToolTip(QStringLiteral("Verwijder selectie uit importlijst"));
    popup(QStringLiteral("ImportLijst Legen"), QStringLiteral("ActionImportClearlist"),
          &TFormTavoVersie::ActionImportClearlistExecute);
    // the turns of the selected files, in a submenu, with their keys
    auto* rotate = new QMenu(QStringLiteral("PDF rotate"), ListViewDrop);
    rotate->setObjectName(QStringLiteral("MenuPdfRotate"));
    // The code counts quarter turns to the right: 1 is 90 degrees, 2 is 180 and 3 is 270, which
    // equals one turn to the left.
    const struct
    {
        const char* caption;
        const char* name;
        const char* key;
        int code;
    } turns[] = {{"PDF draai Linksom", "ActionPdfRotateLeft", "Ctrl+L", 3},
                 {"PDF draai Rechtsom", "ActionPDFrotateRight", "Ctrl+R", 1},
                 {"PDF draai 180 graden", "ActionPDFRotate180", "Ctrl+T", 2}};
    for (const auto& t : turns) {
        auto* a = new QAction(QString::fromLatin1(t.caption), ListViewDrop);
        a->setObjectName(QString::fromLatin1(t.name));
        a->setShortcut(QKeySequence(QString::fromLatin1(t.key)));
        // The keys work only while the list or one of its children has the focus, so they do not
        // act elsewhere in the window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int code = t.code;
        connect(a, &QAction::triggered, this, [this, code] { PdfRotateSelectedfiles(code); });
        rotate->addAction(a);
        m_pdfTurnActions << a;
    }
    // Relies on the left turn being the first row of the table above.
    rotate->actions().first()->setToolTip(QStringLiteral("PDF rotatie naar links"));
    // A submenu enters an action-based popup through its menuAction.
    ListViewDrop->addAction(rotate->menuAction());
    layout->addWidget(ListViewDrop, 1);
    // This is set on the window itself, whose dragEnterEvent and dropEvent take in the files.
    setAcceptDrops(true);
    return pane;
}

// ---- drop list ----

void TFormTavoVersie::ListViewDropAdd1File(const QString& AFilename)
{
    TDropFile file;
    // A folder or a file that no longer exists is skipped without a message, so the callers can
    // pass paths unchecked.
    if (!DropFileInfo(AFilename, file))
        return;
    // Passing the tree as parent appends the item at the end and makes the tree its owner.
    auto* item = new DropItem(ListViewDrop);
    // Paths can come with either separator, so the later of the two counts. In "k:\in\A101.pdf" it
    // is at 5 and the name starts at 6; without a separator the result is -1 and the whole text is
    // the name.
    const qsizetype at =
        std::max(AFilename.lastIndexOf(QLatin1Char('\\')), AFilename.lastIndexOf(QLatin1Char('/')));
    item->setText(0, AFilename.mid(at + 1));
    item->setText(1, DropFileDateText(file.Modified));
    item->setData(0, FilenameRole, file.Filename);
    item->setData(0, SizeRole, file.Size);
    // The time itself is kept beside its text, because sorting and the status line work with the
    // date value.
    item->setData(0, ModifiedRole, file.Modified);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The tick shows that a file was imported and is set by markImported; it plays no part in
    // which files are taken, which is decided by the selection.
    item->setCheckState(0, Qt::Unchecked);
    item->setToolTip(0, file.Filename);
}

void TFormTavoVersie::markImported(const QString& AFile)
{
    // Goes through the whole list because the same path can be in it more than once; each of those
    // rows gets the tick. The path must be equal to the stored one, including case.
    for (int i = 0; i < ListViewDrop->topLevelItemCount(); ++i)
        if (ListViewDrop->topLevelItem(i)->data(0, FilenameRole).toString() == AFile)
            ListViewDrop->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TFormTavoVersie::ListViewDropAddFiles(const QStringList& AFilelist)
{
    LogWindowLine(QStringLiteral("Import Files:"));
    // Painting is held back until all items are in, which spares a redraw for each file. It must
    // be switched on again below or the list stays frozen.
    ListViewDrop->setUpdatesEnabled(false);
    for (const QString& file : AFilelist) {
        ListViewDropAdd1File(file);
        LogWindowLine(file);
    }
    ListViewDrop->setUpdatesEnabled(true);
}

QString TFormTavoVersie::ListViewDropFilename(int AItemIndex) const
{
    // topLevelItem gives null for an index outside the list, and the result is then an empty
    // string.
    const QTreeWidgetItem* item = ListViewDrop->topLevelItem(AItemIndex);
    return item ? item->data(0, FilenameRole).toString() : QString();
}

int TFormTavoVersie::DropCount() const
{
    return ListViewDrop->topLevelItemCount();
}

QString TFormTavoVersie::SelectedDropFile() const
{
    const QList<QTreeWidgetItem*> items = ListViewDrop->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(0, FilenameRole).toString();
}

// Replaces the drop list with the files of a folder and returns how many items it holds. Without a
// given folder the user's MyTavoPort is tried first, and after a message the folder that
// GetMyTavoPort returns.
int TFormTavoVersie::ActionTAVOimportExecute(const QString& AFolder)
{
    QString folder = AFolder;
    if (folder.isEmpty()) {
        const QString port = m_run.ThisUser.Get().MyTavoPort;
        folder = port;
        // Expands the variables in `folder` itself; `port` keeps the setting as it was written, so
        // the message can show both.
        legacy::EnvironmentVariablesExpand(folder);
        if (folder.isEmpty() || !LocalDirectoryExists(folder)) {
            ShowMessage(QStringLiteral("Thisuser.MyTavoport(%1): Path not found: %2").arg(port, folder));
            folder = legacy::GetMyTavoPort(m_run.ThisUser);
        }
    }
    // Covers the given folder as well as the fallback. The list is cleared only after this test,
    // so a missing folder leaves the present list alone.
    if (folder.isEmpty() || !LocalDirectoryExists(folder))
        return 0;
    ListViewDrop->clear();
    QElapsedTimer clock;
    clock.start();
    StatusText(QStringLiteral("Input from: %1").arg(folder));
    QStringList files;
    ListFilesRecursive(folder, QStringLiteral("*.*"), files, true);
    StatusText(QStringLiteral("Found %1 files in: %2").arg(files.size()).arg(folder));
    // A long import shows its progress and can be stopped; what was added stays.
    QProgressDialog progress(QStringLiteral("Bestanden importeren..."), QStringLiteral("Stoppen"), 0,
                             static_cast<int>(files.size()), this);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    // For a window-modal dialog setValue also handles waiting events; without that a click on the
    // stop button would not be noticed inside the loop.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(800);
    ListViewDrop->setUpdatesEnabled(false);
    LogWindowLine(QStringLiteral("Import Files:"));
    for (int i = 0; i < files.size(); ++i) {
        // Handling events for each file would slow the import, so it is done at files 0, 25, 50
        // and so on. A stop seen at 50 leaves the first 50 files processed.
        if (i % 25 == 0) {
            progress.setValue(i);
            if (progress.wasCanceled())
                break;
        }
        ListViewDropAdd1File(files.at(i));
        LogWindowLine(files.at(i));
    }
    // Reaching the maximum resets and closes the dialog, also when the loop ended early.
    progress.setValue(static_cast<int>(files.size()));
    ListViewDrop->setUpdatesEnabled(true);
    // Counts the items in the list and not the files found, so skipped files and those after a
    // stop are left out.
    const int count = DropCount();
    // The C locale keeps a point as decimal sign on every system. 50 files in 2500 ms read as
    // "2.500 s:" and 20 files per second.
    StatusText(QStringLiteral("%1 Imported %2 files %3 Files/sec")
                   .arg(QLocale::c().toString(clock.elapsed() / 1000.0, 'f', 3) + QStringLiteral(" s:"))
                   .arg(count)
                   .arg(FilesPerSecond(count, clock.elapsed())));
    return count;
}

void TFormTavoVersie::ActionImportClearlistExecute()
{
    ListViewDrop->clear();
}

void TFormTavoVersie::ImportLijstSelectieLegenClick()
{
    // Deleting an item takes it out of the tree. selectedItems returns a separate list, which does
    // not change while the items go. The files on disk are not touched.
    qDeleteAll(ListViewDrop->selectedItems());
}

void TFormTavoVersie::BtnSelTnrClick()
{
    // the selection stays as it was when nothing is selected
    if (EditSelTnr->hasSelectedText()) {
        // Kept as a position instead of as text, so that the same part can be cut from the next
        // file names. The line edit loses its own selection as soon as another name is put in.
        m_selTnrStart = EditSelTnr->selectionStart();
        m_selTnrLength = EditSelTnr->selectedText().size();
    }
    BtnSelTnr->setText(m_selTnrLength > 0 ? EditSelTnr->text().mid(m_selTnrStart, m_selTnrLength)
                                          : QStringLiteral("<Tnr>"));
}

void TFormTavoVersie::ActionDropImportTekExecute()
{
    // Moves on when at least one drawing was made; after a cancel on the first file the list stays
    // where it is, so the user can try again.
    if (AddImportToLodra() > 0)
        BtnListboxFilesNextClick();
}

void TFormTavoVersie::BtnListboxFilesNextClick()
{
    const int count = DropCount();
    QTreeWidgetItem* current = ListViewDrop->selectedItems().value(0);
    // Without a selection the index is -1, so the step below goes to the first file.
    const int index = current ? ListViewDrop->indexOfTopLevelItem(current) : -1;
    if (count == 0 || index == count - 1) {
        StatusText(QStringLiteral("Einde Importlijst %1/%2").arg(index + 1).arg(count));
        return;
    }
    // Only one file stays selected after a step, also when several were selected before.
    ListViewDrop->clearSelection();
    QTreeWidgetItem* next = ListViewDrop->topLevelItem(index + 1);
    next->setSelected(true);
    ListViewDrop->setCurrentItem(next);
    EditPDFFilename->setText(next->data(0, FilenameRole).toString());
    // `index` is the row that was left, counted from 0, and the text counts from 1: going from row
    // 0 to row 1 of 3 files shows 2/3.
    StatusText(QStringLiteral("Importlijst %1/%2").arg(index + 2).arg(count));
}

void TFormTavoVersie::BtnListboxFilesPreviousClick()
{
    const int count = DropCount();
    // With nothing selected the first file is taken, and the test below then reports the beginning
    // of the list instead of stepping.
    if (count > 0 && ListViewDrop->selectedItems().isEmpty())
        ListViewDrop->topLevelItem(0)->setSelected(true);
    QTreeWidgetItem* current = ListViewDrop->selectedItems().value(0);
    const int index = current ? ListViewDrop->indexOfTopLevelItem(current) : -1;
    // Stops at the first file, and in an empty list, where the index is -1 and the text reads 0/0.
    if (index <= 0) {
        StatusText(QStringLiteral("Begin Importlijst %1/%2").arg(index + 1).arg(count));
        return;
    }
    ListViewDrop->clearSelection();
    QTreeWidgetItem* previous = ListViewDrop->topLevelItem(index - 1);
    previous->setSelected(true);
    ListViewDrop->setCurrentItem(previous);
    EditPDFFilename->setText(previous->data(0, FilenameRole).toString());
    // The row stepped to is index - 1, so `index` is already its number counted from 1.
    StatusText(QStringLiteral("Importlijst %1/%2").arg(index).arg(count));
}

// Tells whether the name of a listed file contains the field of the current drawing, ignoring
// case. Both match directions use it: one changes the row it passes, the other moves the dataset
// between the calls.
bool TFormTavoVersie::ListviewDropMatchesTeknr(int AItemIndex, const QString& AFieldname)
{
    const QTreeWidgetItem* item = ListViewDrop->topLevelItem(AItemIndex);
    if (!item)
        return false;
    const QString caption = item->text(0).toLower();
    const Field* f = m_dm->TableTek.Active() && m_dm->TableTek.CurrentIndex() >= 0
                         ? m_dm->TableTek.FindField(AFieldname)
                         : nullptr;
    const QString value = f ? f->AsString().toLower() : QString();
    LogWindowLine(QStringLiteral("Search %1 in <%2>").arg(value, caption));
    // An empty field value would be found in every name, so it counts as no match.
    return !value.isEmpty() && caption.contains(value);
}

void TFormTavoVersie::SetMatchKind(int AKind)
{
    // These captions go by the same index as the entries of ComboBoxExFollow, so a new match kind
    // needs a place in both lists and a case in ActionMatchDrawingExecute. An index outside the
    // list gives an empty caption.
    const QStringList captions = {QStringLiteral("Matchen Uit"), QStringLiteral("Match Tnr"),
                                  QStringLiteral("Match Import"), QStringLiteral("Match Filename")};
    ComboBoxExFollow->setCurrentIndex(AKind);
    PanelZoekTek->setText(captions.value(AKind));
    // The match button follows through the changed signal of the action.
    ActionMatchDrawing->setEnabled(AKind != 0);
}

void TFormTavoVersie::ActionMatchDrawingExecute()
{
    DBGridTek->ClearSelectedRows();
    switch (ComboBoxExFollow->currentIndex()) {
    case 0:
        TimedMessage(QStringLiteral("Kies matchsoort"));
        break;
    case 1:
        MatchListviewDropToTeknrs(QStringLiteral("tnr"));
        break;
    case 2:
        MatchTeknrsToListViewDrop(QStringLiteral("tnr"));
        break;
    case 3:
        MatchTeknrsToListViewDrop(QStringLiteral("onderw"));
        break;
    // Index -1, when no kind was chosen yet, ends here.
    default:
        break;
    }
}

// Selects the next file whose name contains the field of the current drawing. Because the search
// begins after the selected file, repeating it goes through the matches one by one.
void TFormTavoVersie::MatchListviewDropToTeknrs(const QString& AFieldname)
{
    const int count = DropCount();
    if (count == 0)
        return;
    QTreeWidgetItem* selected = ListViewDrop->selectedItems().value(0);
    const int r = selected ? ListViewDrop->indexOfTopLevelItem(selected) : -1;
    int found = -1;
    // With 5 files and row 2 selected this tries 3 and 4; the loop below then goes on with 0, 1
    // and 2.
    for (int i = r + 1; i < count && found < 0; ++i)
        if (ListviewDropMatchesTeknr(i, AFieldname))
            found = i;
    // The upper bound is cut to the last row, since r + 1 lies past the end when the last file is
    // selected. The selected file itself is tried too, so a single match is found again.
    for (int i = 0; i <= std::min(r + 1, count - 1) && found < 0; ++i)
        if (ListviewDropMatchesTeknr(i, AFieldname))
            found = i;
    const QString value = text(m_dm->TableTek, AFieldname.toLatin1().constData()).toLower();
    ListViewDrop->clearSelection();
    if (found >= 0) {
        QTreeWidgetItem* item = ListViewDrop->topLevelItem(found);
        item->setSelected(true);
        ListViewDrop->setCurrentItem(item);
        PanelZoekTek->setText((value + QStringLiteral("==") + item->text(0) + QLatin1Char('?')).toLower());
    } else {
        // The selection was cleared above, so without a match the row from which the search began
        // is selected again.
        if (r >= 0)
            ListViewDrop->topLevelItem(r)->setSelected(true);
        PanelZoekTek->setText((value + QStringLiteral(" not found.")).toLower());
    }
}

// Moves the drawing grid to the next drawing whose field occurs in the name of the selected file,
// and leaves it there. Only a search without a result goes back to the starting row.
void TFormTavoVersie::MatchTeknrsToListViewDrop(const QString& AFieldname)
{
    QTreeWidgetItem* selected = ListViewDrop->selectedItems().value(0);
    if (!selected) {
        MessageDlg(QStringLiteral("Please select a file for MatchDrawing"), MsgDlgType::mtInformation, mbOK);
        return;
    }
    const int index = ListViewDrop->indexOfTopLevelItem(selected);
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || tek.IsEmpty())
        return;
    const QByteArray start = tek.GetBookmark();
    // Keeps the grid from following each step of the search. EnableControls must run on every way
    // out, which is why the loop ends by its condition and not by a return.
    tek.DisableControls();
    bool matched = false;
    // From the next drawing round to the current one, which is tried last.
    for (int step = 0; step < tek.RecordCount() && !matched; ++step) {
        tek.Next();
        // Eof after Next means that the last drawing was passed, and the search goes on from the
        // first. With 3 drawings and the second current, the order is third, first, second;
        // RecordCount steps make exactly one round.
        if (tek.Eof())
            tek.First();
        matched = ListviewDropMatchesTeknr(index, AFieldname);
    }
    tek.EnableControls();
    if (!matched) {
        tek.GotoBookmark(start);
        StatusText(QStringLiteral("geen nieuwe match gevonden"));
    }
}

void TFormTavoVersie::ActionImportTnrExecute()
{
    const QString file = SelectedDropFile();
    if (file.isEmpty()) {
        MessageDlg(QStringLiteral("No file selected"), MsgDlgType::mtCustom, mbOK);
        return;
    }
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || !tek.CheckBrowseMode())
        return;
    QString tnr, onderw;
    FileNameToDrawing(file, tnr, onderw);
    // Author and phase are read before Append, because after it the current row is the new one and
    // these fields no longer belong to the drawing the user was on.
    const QString aut = text(tek, "aut");
    const QString fase = text(tek, "fase");
    if (!tek.Append())
        return;
    // The project comes from TablePrnr and not from the drawing, so it is also known when the
    // project has no drawings yet.
    tek.FieldByName(QStringLiteral("prnr"))->SetAsString(text(m_dm->TablePrnr, "prnr"));
    tek.FieldByName(QStringLiteral("aut"))->SetAsString(FirstWord(aut));
    tek.FieldByName(QStringLiteral("fase"))->SetAsString(FirstWord(fase));
    tek.FieldByName(QStringLiteral("tnr"))->SetAsString(FirstWord(tnr));
    tek.FieldByName(QStringLiteral("p"))->SetAsString(QStringLiteral("-"));
    tek.FieldByName(QStringLiteral("s"))->SetAsString(QStringLiteral("-"));
    tek.FieldByName(QStringLiteral("onderw"))->SetAsString(onderw.trimmed());
    // Clearing these after Append removes any value the new row was given on insertion.
    for (const char* field : {"schaal", "formaat", "tekdat", "tekwak", "tekakt", "docid", "pdate"})
        tek.FieldByName(QString::fromLatin1(field))->Clear();
    DBGridTek->setFocus(); // the new row waits there for the user to complete and post
}

void TFormTavoVersie::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends no drop event for a drag that was not accepted on entering, so anything without
    // file links is turned away here.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormTavoVersie::dropEvent(QDropEvent* event)
{
    StatusText(QStringLiteral("Start dropped"));
    QStringList files;
    // Links to the web are left out because they have no local path. A dropped folder does pass
    // this test, but ListViewDropAdd1File does not add it.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    ListViewDropAddFiles(files);
    event->acceptProposedAction();
    // last() may not be called on an empty list, which a drop of web links alone would give.
    if (!files.isEmpty())
        StatusText(files.last());
}

// ---- dragging from the drop list ----

void TFormTavoVersie::buildListDrag()
{
    ListViewDrop->setDragEnabled(true);
    // The list is only a source of drags. It takes no drops itself, so files dragged in from
    // outside reach the window's own drop handling.
    ListViewDrop->setDragDropMode(QAbstractItemView::DragOnly);
    for (TDBGrid* grid : {DBGridTek, DBGridWijz}) {
        grid->setDragDropMode(QAbstractItemView::DropOnly);
        grid->viewport()->setAcceptDrops(true);
        // An item view gets its drag and drop events on the viewport, so the filter has to be
        // installed there and not on the grid.
        grid->viewport()->installEventFilter(this);
    }
}

// The target decides what becomes of the selected files: the drawing grid makes a new drawing for
// each, the change grid adds a version to the current drawing. Any other grid is ignored.
void TFormTavoVersie::DropListDropped(TDBGrid* AGrid)
{
    if (AGrid == DBGridTek) {
        StatusText(QStringLiteral("Dropped on DBGridTek") + text(m_dm->TableTek, "tnr"));
        AddImportToLodra();
    } else if (AGrid == DBGridWijz) {
        StatusText(QStringLiteral("Dropped on DBGridWijz:") + text(m_dm->TableTek, "tnr") +
                   QStringLiteral(" Wijziging:") + text(m_dm->TableWijz, "wijz"));
        ActionAddVersionAndImportExecute();
    }
}

int TFormTavoVersie::AddImportToLodra()
{
    // the selected files in list order
    QStringList files;
    // The paths are copied before the first drawing is made, since an editor opens for each file
    // and the list could change in the meantime.
    for (int i = 0; i < ListViewDrop->topLevelItemCount(); ++i)
        if (ListViewDrop->topLevelItem(i)->isSelected())
            files << ListViewDrop->topLevelItem(i)->data(0, FilenameRole).toString();
    int added = 0;
    for (const QString& file : files) {
        // A cancel on one file ends the whole series. With 3 files and a cancel on the second the
        // result is 1, and the third is not offered.
        if (!NewDrawingFromFileName(file))
            break;
        ++added;
    }
    return added;
}

// Adds a drawing to the shown project and lets the user complete it in the record editor. True
// only when the editor was closed with OK; false also when the dataset could not leave a pending
// edit or append a row.
bool TFormTavoVersie::NewDrawingFromFileName(const QString& AFile)
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active() || !tek.CheckBrowseMode())
        return false;
    // the new drawing belongs to the current author and phase
    const QString aut = FirstWord(text(tek, "aut"));
    // Like the author, the phase has to be read before Append makes the new row the current one.
    const QString fase = FirstWord(text(tek, "fase"));
    // The whole name without its extension becomes the description, and the drawing number is
    // taken from that same text.
    const QString onderw = ExtractFileNameNoExt(AFile);
    if (!tek.Append())
        return false;
    tek.FieldByName(QStringLiteral("prnr"))->SetAsString(text(m_dm->TablePrnr, "prnr"));
    tek.FieldByName(QStringLiteral("aut"))->SetAsString(aut);
    tek.FieldByName(QStringLiteral("fase"))->SetAsString(fase);
    tek.FieldByName(QStringLiteral("tnr"))->SetAsString(FirstWord(onderw));
    tek.FieldByName(QStringLiteral("onderw"))->SetAsString(onderw);
    StatusText(QStringLiteral("Tekening gegevens aanpassen..."));
    QString options = QStringLiteral("abCdEFGHIJklmno");
    MergeOptionLetters(options, QStringLiteral("D"));
    const int result = ShowRecordEditor(DBGridTek, options, QStringLiteral("Nieuw item"));
    // A row that is still being inserted was not posted. Dropping it leaves the dataset in Browse
    // state for the next file of the series.
    if (tek.State() != DatasetState::Browse)
        tek.Cancel();
    return result == QDialog::Accepted;
}

// ---- preview and rotation ----

void TFormTavoVersie::readPdfTools(TCustomIniFile& AIni)
{
    // Each present value is passed as the default, so a key that is missing from the ini file
    // leaves the parameter as it was.
    const QString section = QStringLiteral("PDFtools");
    m_rotate.ParamRotateRight =
        AIni.ReadString(section, QStringLiteral("PDFParamRotateRight"), m_rotate.ParamRotateRight);
    m_rotate.ParamRotateBottom =
        AIni.ReadString(section, QStringLiteral("PDFParamRotateBottom"), m_rotate.ParamRotateBottom);
    m_rotate.ParamRotateLeft =
        AIni.ReadString(section, QStringLiteral("PDFParamRotateLeft"), m_rotate.ParamRotateLeft);
}

// Switches the preview inside the main window. It and the browser preview exclude each other:
// turning one on turns the other off, and the two flags must not be on together because
// ShowPreview would then use only the browser.
void TFormTavoVersie::ActionShowActiveXpdfExecute(bool AOn)
{
    m_previewOn = AOn;
    m_actionShowActiveXpdf->setChecked(AOn);
    if (AOn && m_browserOn) {
        // The page is emptied before the window is hidden, so that a hidden browser does not keep
        // the file open.
        PreviewBrowserOff();
        m_browserOn = false;
        m_actionShowBrowser->setChecked(false);
        if (m_browser)
            m_browser->hide();
    }
    if (QToolBox* nav = JvNavigationPane1) {
        if (AOn) {
            nav->setCurrentWidget(m_preview);
            QList<int> sizes = m_splitter->sizes();
            const int half = width() / 2;
            // The right side is worked out first, while sizes[0] still holds the old width. With
            // 300 and 900 in a window 1200 wide, half is 600 and the right side becomes 900 + 300
            // - 600 = 600, so the sum stays 1200.
            sizes[1] += sizes[0] - half;
            sizes[0] = half;
            m_splitter->setSizes(sizes);
            // ShowPreview does nothing while m_previewOn is off, which is why the flag is set at
            // the top.
            ShowPreview(EditPDFFilename->text());
        } else {
            m_preview->Clear();
            QList<int> sizes = m_splitter->sizes();
            // The reverse of the division above: the left side returns to its normal width and the
            // right side gets the difference.
            sizes[1] += sizes[0] - m_widths.LeftNormal;
            sizes[0] = m_widths.LeftNormal;
            m_splitter->setSizes(sizes);
        }
    }
}

void TFormTavoVersie::ActionShowBrowserExecute(bool AOn)
{
    if (m_browserOn && !AOn) {
        PreviewBrowserOff();
        if (m_browser)
            m_browser->close();
    }
    m_browserOn = AOn;
    m_actionShowBrowser->setChecked(AOn);
    if (!AOn)
        return;
    // This call passes false and so skips the branch that switches the browser off; the two
    // methods do not keep calling each other.
    if (m_previewOn)
        ActionShowActiveXpdfExecute(false);
    // Needs m_browserOn to be set already, as PreviewBrowserShow returns at once without it.
    PreviewBrowserShow(EditPDFFilename->text());
    StatusText(QStringLiteral("Preview in Browser"));
}

void TFormTavoVersie::PreviewBrowserShow(const QString& AFile)
{
    if (!m_browserOn)
        return;
    if (!m_browser) {
        m_browser = new TFormBrowser(m_run.ThisUser, this);
        // The browser has the main window as parent and is deleted with it; this flag still gives
        // it a window of its own instead of placing it inside the parent.
        m_browser->setWindowFlag(Qt::Window);
        m_browser->setObjectName(QStringLiteral("FormBrowserPreview"));
        m_browser->setWindowTitle(QStringLiteral("Preview"));
        m_browser->resize(900, 800);
    }
    // Without a file the window is brought up with whatever page it has.
    if (AFile.isEmpty()) {
        m_browser->show();
        return;
    }
    // a PDF opens with the browser window's own zoom parameters
    QString url = QUrl::fromLocalFile(LocalPath(AFile)).toString();
    // The parameters are added after the path was turned into a URL, so that their special
    // characters are not encoded as part of the file name.
    if (AFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        url += m_browser->WebbrowserCmbBoxParams->currentText();
    m_browser->BrowseUrl(url);
}

void TFormTavoVersie::PreviewBrowserOff()
{
    // Going to an empty page makes the browser let go of the file it shows.
    if (m_browser)
        m_browser->AdvWebBrowser1->Navigate(QStringLiteral("about:blank"));
}

// Empties both previews without changing which one is on, so a PreviewRefresh afterwards brings
// the file back in the same place.
void TFormTavoVersie::ShowPreviewNil()
{
    if (m_browserOn)
        PreviewBrowserOff();
    m_preview->Clear();
}

void TFormTavoVersie::ActionDivideScreenExecute()
{
    // the division is of the browser preview and the main window
    if (!m_browserOn)
        ActionShowBrowserExecute(true);
    if (!m_browser)
        return;
    // availableGeometry leaves out the taskbar and gives desktop coordinates, so left and top
    // count on a second screen. On a screen from 0 to 1920 the browser gets 0 to 960 and the main
    // window the rest.
    const QRect area = screen()->availableGeometry();
    const int half = area.width() / 2;
    m_browser->show();
    m_browser->setGeometry(QRect(area.left(), area.top(), half, area.height()));
    setGeometry(QRect(area.left() + half, area.top(), half, area.height()));
}

void TFormTavoVersie::ShowPreview(const QString& AFile)
{
    if (m_browserOn) {
        PreviewBrowserShow(AFile);
        return;
    }
    // A file that already shows is not loaded again. After a change on disk PreviewRefresh is
    // needed, which skips this test.
    if (!m_previewOn || AFile.isEmpty() || AFile == m_preview->File())
        return;
    StatusText(QStringLiteral("Preview in Mainform:") + AFile);
    m_preview->LoadFile(AFile);
}

void TFormTavoVersie::PreviewRefresh(const QString& AFile)
{
    // The file may have changed on disk: read it again, also when it shows.
    if (AFile.isEmpty())
        return;
    if (m_previewOn)
        m_preview->LoadFile(AFile);
    // Does nothing when the browser preview is off, so no test is needed here.
    PreviewBrowserShow(AFile);
}

// Turns the file in the path box by the code that PdfRotateSelectedfiles also uses. False when the
// box is empty or the turn failed; a failure is shown to the user.
bool TFormTavoVersie::PDFdraaiKwarten(int ACode)
{
    const QString file = EditPDFFilename->text();
    if (file.isEmpty())
        return false;
    ShowPreviewNil(); // nothing of ours holds the file while it is turned
    QString error;
    const bool ok = RotatePdfFile(file, ACode, m_rotate, &error, [this](const QString& t) { StatusText(t); });
    if (!ok)
        MessageDlg(error, MsgDlgType::mtWarning, mbOK);
    else
        StatusText(QStringLiteral("Gedraaid: ") + file);
    // Needed after a failure too, because the preview was emptied before the turn.
    PreviewRefresh(file);
    return ok;
}

void TFormTavoVersie::PdfRotateSelectedfiles(int ACode)
{
    ShowPreviewNil();
    // Errors are collected so that one file that fails does not stop the others; the user gets
    // them together in one message.
    QStringList failed;
    for (QTreeWidgetItem* item : ListViewDrop->selectedItems()) {
        const QString file = item->data(0, FilenameRole).toString();
        QString error;
        if (!RotatePdfFile(file, ACode, m_rotate, &error, [this](const QString& t) { StatusText(t); }))
            failed << error;
    }
    if (!failed.isEmpty())
        MessageDlg(failed.join(QStringLiteral("\r\n")), MsgDlgType::mtWarning, mbOK);
    // Shows the file of the path box again, whether or not it was among the turned ones.
    PreviewRefresh(EditPDFFilename->text());
}

// ---- exports ----

QString TFormTavoVersie::Htmlexport(bool AOnlySelected)
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active())
        return {};
    const QString prnr = text(m_dm->TablePrnr, "prnr");
    QString file;
    QString htmlDir;
    // The full list goes to a file the user chooses; the selection goes to a fixed temp.html
    // without a question. In the first case the page is built for the chosen folder, in the second
    // for the project's publication folder, although the file itself is stored elsewhere.
    if (!AOnlySelected) {
        FileDialogRequest request;
        request.caption = m_files.PublicationFolder(prnr, text(tek, "aut"));
        request.initialDir = request.caption;
        request.fileName = QStringLiteral("tekeningen");
        request.defaultExt = QStringLiteral("html");
        request.filter = QStringLiteral("HTML file (*.html)|*.html|Any file (*.*)|*.*");
        file = CurrentUserInteraction().SaveFileName(request);
        if (file.isEmpty())
            return {};
        // Keeps the separator at the end. For a name without a folder lastIndexOf gives -1, so the
        // length is 0 and the folder is empty.
        htmlDir =
            file.left(std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/'))) + 1);
    } else {
        htmlDir = m_settings.PublPre + prnr + QLatin1Char('\\');
        // The temporary location is a folder (older settings named a file there).
        QString folder = m_settings.TempHtmlLocation;
        // A value such as "c:\temp\list.html" is cut to "c:\temp"; a value without such an ending
        // is used as the folder it names.
        if (folder.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) ||
            folder.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
            folder = folder.left(
                std::max(folder.lastIndexOf(QLatin1Char('\\')), folder.lastIndexOf(QLatin1Char('/'))));
        // Also creates missing parent folders. If this fails, saving the page fails below and is
        // reported there.
        QDir().mkpath(LocalPath(folder));
        file =
            folder +
            (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? QString()
                                                                                     : QStringLiteral("/")) +
            QStringLiteral("temp.html");
    }
    StatusText(QStringLiteral("creating:") + htmlDir + QStringLiteral("..."));
    const QList<QByteArray> selected = DBGridTek->SelectedRows();
    TDrawingHtmlHead head;
    head.Prnr = prnr;
    head.Promschr = text(m_dm->TablePrnr, "promschr");
    // the heading of the print window, as the printed list has it
    head.Description = FormPrint()->Description();
    head.Date = FormPrint()->DateText();
    head.Icons = m_settings.Icons;
    // A null selection stands for all drawings, while an empty list of selected rows is still a
    // selection.
    const QStringList page = MakeDrawingHtml(tek, htmlDir, AOnlySelected ? &selected : nullptr, head);
    QString error;
    if (!saveLines(file, page, &error)) {
        MessageDlg(QStringLiteral("Html niet bewaard: ") + file + QStringLiteral("\r\n") + error,
                   MsgDlgType::mtError, mbOK);
        return {};
    }
    StatusText(htmlDir + QStringLiteral(":finished"));
    // Set only after the page was saved, so ActionHtmlShowExecute opens the last export that
    // succeeded.
    m_lastHtml = file;
    ShellOpen(LocalPath(file));
    return file;
}

void TFormTavoVersie::ActionHtmlShowExecute()
{
    if (!m_lastHtml.isEmpty())
        ShellOpen(LocalPath(m_lastHtml));
}

// Copies one PDF for each selected drawing to a chosen folder and returns the number copied. The
// dataset is moved along the selection, because the file search works on the current drawing, and
// is put back at the end.
int TFormTavoVersie::ActionExportPdfsExecute()
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active())
        return 0;
    QString folder = CurrentUserInteraction().SelectFolder(QStringLiteral("Export Pdfs"), QString());
    if (folder.isEmpty())
        return 0;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    const QByteArray here = tek.GetBookmark();
    int copied = 0;
    QStringList failed;
    for (const QByteArray& b : DBGridTek->SelectedRows()) {
        // A selected row may be gone since it was selected; it is passed over.
        if (!tek.BookmarkValid(b) || !tek.GotoBookmark(b))
            continue;
        const QStringList files = m_versions->searchTekInPubl();
        QString pdf;
        // Searches from the end, so the last PDF in the list is taken: of a.pdf, a.dwg and b.pdf
        // it is b.pdf.
        for (qsizetype i = files.size() - 1; i >= 0 && pdf.isEmpty(); --i)
            if (files.at(i).endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                pdf = files.at(i);
        // A drawing without a PDF is passed over and is not reported as a failed copy.
        if (pdf.isEmpty())
            continue;
        const QString target =
            folder + ExportPdfName(tek, QStringLiteral("#PRNR#-#TNR# #ONDERW#")) + QStringLiteral(".pdf");
        StatusText(pdf + QStringLiteral("->") + target);
        if (CopyFileVerified(pdf, target, true))
            ++copied;
        else
            failed << pdf + QStringLiteral(" not copied to ") + target;
    }
    // The starting row is restored before the message, so the grid is back in place when the user
    // reads it.
    if (tek.BookmarkValid(here))
        tek.GotoBookmark(here);
    if (!failed.isEmpty())
        ShowMessage(failed.join(QStringLiteral("\r\n")));
    StatusText(QStringLiteral("Export finished"));
    return copied;
}

void TFormTavoVersie::TempPdfExecute(bool AMail)
{
    Dataset& tek = m_dm->TableTek;
    if (!tek.Active())
        return;
    const QString location = text(m_dm->TableLoc, "locatie");
    const QList<QByteArray> selected = DBGridTek->SelectedRows();
    QStringList missing;
    const QStringList files = DrawingPdfFiles(tek, location, &selected, &missing);
    // One missing file stops everything: the missing names are shown, and neither the clipboard is
    // filled nor a file or the mail page opened.
    if (!missing.isEmpty()) {
        MessageBoxCaption(missing.join(QStringLiteral("\r\n")),
                          QStringLiteral("Niet gevonden zijn de bestanden:"), MsgDlgType::mtInformation,
                          mbOK);
        return;
    }
    const QString list = PdfListClipboardText(files);
    setWindowTitle(list);
    QApplication::clipboard()->setText(list);
    // For mail the list waits on the clipboard to be pasted, and the files themselves are not
    // opened.
    if (AMail) {
        // The mail page of the project, opened with the desktop's program.
        ShellOpen(m_settings.MailPre + DotsToUnderscores(text(m_dm->TablePrnr, "prnr")) +
                  m_settings.MailPost);
        return;
    }
    for (const QString& file : files)
        ShellOpen(LocalPath(file));
}

void TFormTavoVersie::ActionCalendarExecute()
{
    if (!m_formKal)
        m_formKal = new TFormKal(this);
    m_formKal->show();
    // The window is kept between calls, so it is filled each time to follow changes in the
    // drawings.
    m_formKal->FillCalendarFromDrawings(*m_dm);
}

void TFormTavoVersie::ActionCalendarFirstExecute()
{
    ActionCalendarExecute();
    // Earliest is read after the fill done by the call above, and is not valid when there is no
    // date to go to. After moving to that date the calendar is filled again.
    if (m_formKal->Earliest().isValid()) {
        m_formKal->VekVcalendarW->SetDate(m_formKal->Earliest());
        m_formKal->FillCalendarFromDrawings(*m_dm);
    }
}

// Prepares the dialog that turns pasted text into drawings, and imports its rows when the user
// closes it with OK. The dialog is kept, so its text and grid are still there the next time.
void TFormTavoVersie::ActionImportTextToGridExecute()
{
    if (!m_formSplit)
        m_formSplit = new TFormSplit(this);
    TFormSplit* split = m_formSplit;
    Dataset& tek = m_dm->TableTek;
    split->ComboBoxAut->clear();
    for (int i = 0; i < CmbBoxAut->count(); ++i)
        split->ComboBoxAut->addItem(CmbBoxAut->itemText(i));
    // An empty filter box means that no author was chosen; the author of the current drawing is
    // then proposed. The phase below works the same way.
    split->ComboBoxAut->setEditText(CmbBoxAut->currentText().isEmpty() ? text(tek, "aut")
                                                                       : CmbBoxAut->currentText());
    split->ComboBoxFase->clear();
    for (int i = 0; i < CmbBoxFase->count(); ++i)
        split->ComboBoxFase->addItem(CmbBoxFase->itemText(i));
    split->ComboBoxFase->setEditText(CmbBoxFase->currentText().isEmpty() ? text(tek, "fase")
                                                                         : CmbBoxFase->currentText());
    const Field* tekdat =
        tek.Active() && tek.CurrentIndex() >= 0 ? tek.FindField(QStringLiteral("tekdat")) : nullptr;
    // Proposes the date of the current drawing, or today when there is no drawing or it has no
    // date.
    split->DateTimePicker1->setDate(tekdat && !tekdat->IsNull() ? tekdat->AsDate() : QDate::currentDate());
    // The names are added below the text that is already in the memo.
    for (QTreeWidgetItem* item : ListViewDrop->selectedItems())
        split->Memo1->appendPlainText(item->text(0));
    // The header names the drawing fields from tnr on, unless the user set it.
    if (tek.Active()) {
        // GridData gives a copy to work on, so a change counts only after SetGridData. The header
        // is set after that, or the older data would overwrite it.
        StringGridData data = split->GridData();
        data.setColCount(tek.FieldCount());
        split->SetGridData(data);
        if (data.cell(0, 0) != QLatin1String("tnr")) {
            QStringList fields;
            // Starts at the fourth field, which has to be tnr for the test above to recognise the
            // header. A table of 20 fields gives 17 column names.
            for (int i = 3; i < tek.FieldCount(); ++i)
                fields << tek.Fields(i)->FieldName();
            split->SetHeader(fields);
        }
    }
    split->setGeometry(QRect(centralWidget()->mapToGlobal(QPoint(0, 0)), centralWidget()->size()));
    if (split->exec() == QDialog::Accepted) {
        const QStringList failures = getRowsFromFormsplit();
        if (!failures.isEmpty())
            ShowMessage(failures.join(QStringLiteral("\r\n")));
        StatusText(QStringLiteral("Afgesloten met OK"));
    } else {
        StatusText(QStringLiteral("Afgesloten met cancel"));
    }
}

// Returns one list of failures for the caller to show. The list is also empty when nothing could
// be imported because the dialog does not exist, the table is closed or a pending edit could not
// be finished.
QStringList TFormTavoVersie::getRowsFromFormsplit()
{
    StatusText(QStringLiteral("Converting from text(getRowsFromFormsplit)"));
    QStringList failures;
    Dataset& tek = m_dm->TableTek;
    if (!m_formSplit || !tek.Active() || !tek.CheckBrowseMode())
        return failures;
    StringGridData data = m_formSplit->GridData();
    ImportDrawingRows(data, tek, CmbBoxAut->currentText(), failures);
    // The import works on the copy; putting it back makes the dialog show the rows as the import
    // left them.
    m_formSplit->SetGridData(data);
    return failures;
}

void TFormTavoVersie::ActionImportMemoCLearExecute()
{
    if (m_formSplit)
        m_formSplit->Memo1->clear();
}

void TFormTavoVersie::ActionImportResetExecute()
{
    if (!m_formSplit)
        return;
    m_formSplit->ClearAll();
    // The row height of the drawing grid is used, so both grids look alike after a reset.
    m_formSplit->StringGrid1->verticalHeader()->setDefaultSectionSize(
        DBGridTek->verticalHeader()->defaultSectionSize());
}

// Hands the selected drawings that have a docid to the replace dialog, each under a key made of
// author and number. Rows without a docid are left out.
void TFormTavoVersie::ActionFillInReplDocsExecute()
{
    if (!m_formReplace)
        m_formReplace = new TFormReplaceDrawing(this);
    Dataset& tek = m_dm->TableTek;
    if (tek.Active()) {
        const QByteArray here = tek.GetBookmark();
        tek.DisableControls();
        for (const QByteArray& b : DBGridTek->SelectedRows()) {
            if (!tek.BookmarkValid(b) || !tek.GotoBookmark(b) || text(tek, "docid").isEmpty())
                continue;
            m_formReplace->AddDoc(ReplDocKey(text(tek, "aut"), text(tek, "tnr")),
                                  ReplDocValue(text(tek, "docid")));
        }
        // The starting row is restored while the controls are still off, so the grid does not
        // follow the walk through the selection.
        if (!here.isEmpty() && tek.BookmarkValid(here))
            tek.GotoBookmark(here);
        tek.EnableControls();
    }
    m_formReplace->exec();
}

void TFormTavoVersie::ExportTextExecute(bool AOnlySelected)
{
    if (!m_formText)
        m_formText = new TFormText(this);
    QPlainTextEdit* memo = m_formText->Memo;
    // The heading is written only into an empty memo. The window is kept, so a later export is
    // added below the earlier one without a second heading.
    if (memo->blockCount() < 2 && memo->toPlainText().isEmpty())
        memo->appendPlainText(QString::fromLatin1(kDrawingTextHeading));
    const QList<QByteArray> selected = DBGridTek->SelectedRows();
    // A null selection exports all drawings.
    for (const QString& line : DrawingRowsToText(m_dm->TableTek, AOnlySelected ? &selected : nullptr))
        memo->appendPlainText(line);
    m_formText->show();
}

void TFormTavoVersie::ActionAboutExecute()
{
    // Looks for a box that is still a child of this window, so that repeated calls do not open
    // several on top of each other.
    auto* box = findChild<TAboutBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!box)
        box = new TAboutBox(this);
    box->MakeSplash(m_run.Database);
    if (m_expert) {
        ShowMessage(QStringLiteral("Version:") + m_dm->DatabaseKind);
        StatusText(QStringLiteral("Database:Database :MySql:") + m_dm->ConnectionParams.host +
                   QLatin1Char(':') + QString::number(m_dm->ConnectionParams.port));
    } else {
        StatusText(QStringLiteral("Database:") + m_dm->DatabaseKind);
    }
    // With the box as context object the timer is dropped when the box is deleted within that
    // second, and close is not called on a deleted object.
    QTimer::singleShot(1000, box, &QWidget::close);
}

} // namespace tavo
