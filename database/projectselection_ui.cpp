/*
 * Opens the project chosen in the combo box and runs the commands that filter, mark and change
 * project rows in the grid. Typing restarts a timer whose handler picks the storage location; a
 * completion that leaves one item runs ProjectSelectedOK, the full opening. That method closes the
 * old project's trees, makes the new one current, runs the stream's action and then reads contacts
 * and files. The order matters, because later steps ask m_current for the project and the storage.
 * BeginLastProjectReads may start reads ahead of time, which the next opening takes over or drops.
 * Commands arrive by name through RunCommand, from the menu or from a direct call.
 */
#include "database/projectselection_ui.h"

#include "database/browserservices.h"
#include "database/contactstream.h"
#include "database/datamoduletavo.h"
#include "database/griddialogs.h"
#include "database/gridpage_ui.h"
#include "database/portalservices.h"
#include "database/projectservices.h"
#include "database/projectvars.h"
#include "database/recordfileservices.h"
#include "database/reports_ui.h"
#include "database/statusservices.h"
#include "database/statustext.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/strings.h"
#include "foundation/vekcombobox.h"
#include "foundation/vekcombobox_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/snapshotread.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/settingsobjects.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

#include <exception>

namespace tavo {

TProjectSelection::TProjectSelection(TVekComboboxList* box, TDatamoduleTavo& datamodule,
                                     StreamServices& services, ProjectServices& project,
                                     StatusServices& status, RecordFileServices& files,
                                     BrowserServices& browser, PortalServices& portal, TStreams& streams,
                                     TCurrentProject& current, TProgramSettings& settings,
                                     GridDialogs& dialogs, TGridPage* gridPage, QObject* parent)
    : QObject(parent), m_box(box), m_dm(datamodule), m_services(services), m_project(project),
      m_status(status), m_files(files), m_browser(browser), m_portal(portal), m_streams(streams),
      m_current(current), m_settings(settings), m_user(settings.ThisUser), m_dialogs(dialogs),
      m_page(gridPage)
{
    // Single shot with half a second: typing 1234 with shorter pauses than that gives one timeout,
    // counted from the last key.
    TimerPrnrChange.setInterval(500);
    TimerPrnrChange.setSingleShot(true);
    connect(&TimerPrnrChange, &QTimer::timeout, this, [this] { TimerPrnrChangeTimer(); });
    if (m_box) {
        m_box->setToolTip(
            QStringLiteral("Geselecteerd project|* voor alle, type projectnaam of projectnummer"));
        // textEdited comes from the user's typing and not from text set by code, so the
        // setEditText calls in this class do not start the timer. ProjectSetPrnr therefore starts
        // it by hand.
        connect(m_box->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBoxListPrnrChange(); });
        connect(m_box, &TVekComboboxList::OnComplete, this, [this] { ComboBoxListPrnrComplete(); });
        m_box->installEventFilter(this);
        m_box->lineEdit()->installEventFilter(this);
    }
}

// A contacts read begun at start and never taken is stopped here.
TProjectSelection::~TProjectSelection() = default;

bool TProjectSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (m_box && (watched == m_box || watched == m_box->lineEdit())) {
        // Focus moving between the box and its own edit or list is no
        // entering or leaving of the box. The edit's focus proxy is the box:
        // the box gets the focus events.
        if (event->type() == QEvent::FocusIn && watched == m_box)
            ComboBoxListPrnrEnter();
        else if (event->type() == QEvent::FocusOut && watched == m_box && !m_box->view()->isVisible()) {
            QWidget* to = QApplication::focusWidget();
            // No focus widget at all counts as leaving the box, just like a widget outside it. A
            // target inside the box does not.
            if (!to || (to != m_box && !m_box->isAncestorOf(to)))
                ComboBoxListPrnrExit();
        }
    }
    // The event is only observed. Passing it on to the base class leaves the box and its edit to
    // handle their focus as usual.
    return QObject::eventFilter(watched, event);
}

// ---- typing in the box --------------------------------------------------------

void TProjectSelection::ComboBoxListPrnrChange()
{
    TimerPrnrChange.stop();
    TimerPrnrChange.start();
}

bool TProjectSelection::ProjectFolderFound() const
{
    // With the one pattern named below, only the root of the drive has to exist. With another
    // pattern the text must name a folder under Index: drive P: and text "1234 Dam" give
    // P:\Index\1234 Dam. In both cases the "publ" stream has to exist as well.
    const TMyclouds& clouds = m_settings.MyClouds;
    const Tcloud& cloud = clouds.CurrentCloud();
    const QString text = m_box ? m_box->currentText() : QString();
    QString folder;
    if (cloud.PrnrStream != QLatin1String("\\#PRNR#\\#STREAM#"))
        folder = cloud.drive + QStringLiteral("\\") + QStringLiteral("Index\\") + text;
    else
        folder = cloud.drive + QStringLiteral("\\");
    return QFileInfo(LocalPath(folder)).isDir() &&
           cloud.StreamExists(m_current.Prnr(), QStringLiteral("publ"));
}

void TProjectSelection::TimerPrnrChangeTimer()
{
    TimerPrnrChange.stop();
    m_streams.SetOnlyThisPrnr(true);
    LogLine(QStringLiteral("TFormPIndex.ComboBoxListPrnrChange begin"));
    // This runs from a timer, and an exception must not pass through Qt's event loop. It ends in
    // the log instead.
    try {
        // The entry for more projects is a command, not a project: it swaps the items for the
        // project folders under the index root. Emptying the edit also makes the text read below
        // empty, so no unknown folder is reported for it.
        if (m_box && m_box->currentText() == QLatin1String(kMoreProjects)) {
            QStringList dirs;
            const TPaths paths(m_settings, m_current);
            paths.ListProjectDirs(paths.GetRootIndex(), dirs);
            m_box->SetAllItems(dirs);
            m_box->setEditText(QString());
            m_box->Refill(false);
        }
        const QString text = m_box ? m_box->currentText() : QString();
        m_current.ChooseStorage(FirstWord(text));
        // An unknown folder gives a notice only; the storage has been chosen by then and the text
        // stays in the box.
        if (!text.isEmpty() && !ProjectFolderFound())
            m_status.Userinfo(QStringLiteral("Directory (%1) Onbekend in <%2>")
                                  .arg(text, TPaths(m_settings, m_current).GetRootIndex()));
    } catch (const std::exception& e) {
        LogLine(QStringLiteral("ComboBoxListPrnrChange:") + QString::fromLocal8Bit(e.what()));
    }
    LogLine(QStringLiteral("TFormPIndex.ComboBoxListPrnrChange end"));
}

void TProjectSelection::ComboBoxListPrnrComplete()
{
    // Opening a project queries the database, so a lost connection is restored before the choice
    // is looked at.
    if (!m_dm.Connected())
        m_dm.Reconnect();
    // Only a single remaining item is opened at once. With several left, the user goes on typing
    // or picks one from the list.
    if (m_box && m_box->count() == 1)
        ProjectSelectedOK(m_box->currentText());
}

void TProjectSelection::ComboBoxListPrnrEnter()
{
    if (!m_box || m_box->view()->isVisible())
        return;
    // The list may be as long as the main page has rows, but at least one, so a count of zero
    // still leaves a usable list.
    m_box->setMaxVisibleItems(qMax(1, m_project.PageControlMainListRows()));
}

void TProjectSelection::ComboBoxListPrnrExit()
{
    if (!m_box)
        return;
    if (!m_box->currentText().isEmpty()) {
        // The text is taken before the refill and put back after it, so what was typed survives
        // whatever the refill does to the edit.
        const QString text = m_box->currentText();
        m_box->Refill(false);
        m_box->setEditText(text);
        return;
    }
    try {
        ShowTimedMessage(QString::fromLatin1(kNoProjectChosen));
        m_box->Refill(false);
        const QString last = m_current.ProjectText();
        {
            // The box's own item stays current, so that the edit's focus-out
            // does not take the text for a new pick of the project.
            const QSignalBlocker block(m_box);
            // findText gives -1 when the last project is not among the items, which leaves no
            // current item. The text set after the block shows the project in that case too.
            m_box->setCurrentIndex(m_box->findText(last));
        }
        m_box->setEditText(last);
        // Focus returns to the box: leaving it empty brings back the last project rather than
        // letting the user go on without one.
        m_box->setFocus();
        m_status.Userinfo(
            QStringLiteral("thisuser.mylastproject:%1 (%2)").arg(last).arg(m_box->AllItems().size()));
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("Nog geen project gekozen.. refill failed.."));
    }
}

// ---- selecting a project ---------------------------------------------------------

QString TProjectSelection::findItem(const QString& Aprnr) const
{
    const QString word = FirstWord(Aprnr);
    if (word.isEmpty() || !m_box)
        return QString();
    const QStringList all = m_box->AllItems();
    // The project whose number is the word comes first: "123" must not open
    // project "0123" when project "123" is there.
    for (const QString& item : all)
        if (FirstWord(item).compare(word, Qt::CaseInsensitive) == 0)
            return item;
    // Fallback for a word that is no item's number. It may stand anywhere in the item, so a word
    // from the project's name works too: "Brug" finds "0123 Brug". The first such item in list
    // order is taken.
    for (const QString& item : all)
        if (AsciiContainsText(item, word))
            return item;
    return QString();
}

bool TProjectSelection::CurrentProjectCloseOK()
{
    // QFileInfo splits paths at forward slashes on every platform but at backslashes only on
    // Windows, hence the replacement before the file name is taken.
    const QString collection =
        QFileInfo(m_portal.CollectionFileName().replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const bool collectionOK = collection.compare(QLatin1String("project.dat"), Qt::CaseInsensitive) != 0 ||
                              m_portal.CheckVTnewsSavedAct();
    // Asked even when the collection was refused, so the status line can report on both. The
    // collection itself is checked only while its file is called project.dat; under another name
    // it counts as in order.
    const bool indexOK = m_portal.CheckVTnavSavedAct();
    m_status.Userinfo(
        QString(collectionOK ? QStringLiteral("Collectie OK") : QStringLiteral("geen Collectie OK")) +
        (indexOK ? QStringLiteral(", Index OK") : QStringLiteral(",geen Index OK")));
    // The index tree is cleared only when both agree. After a refusal it keeps its contents and
    // the old project stays open.
    if (collectionOK && indexOK)
        m_portal.VTnavClear();
    return collectionOK && indexOK;
}

void TProjectSelection::openContacts(const QString& prnr)
{
    Dataset& left = m_dm.QueryLeft;
    // A closed query gets its SQL and parameters here, and a successful open ends the method. An
    // active query is closed and reopened below with the SQL it already has, so prnr plays no part
    // then. A failed first open also falls through and is tried once more, with its own message.
    if (!left.Active()) {
        const TProjectContactsQuery contacts = ProjectContactsQuery(
            prnr, ProjectVars().init, m_settings.ThisCompany.Get(), DatabaseGlobals().SqlDialect);
        left.SetSQL(contacts.sql);
        left.ClearParams();
        for (auto it = contacts.params.cbegin(); it != contacts.params.cend(); ++it)
            left.SetParam(it.key(), it.value());
        if (!left.Open())
            ShowMessage(QStringLiteral("FOUTJE #1:") + left.LastError());
        // Just read: reading it again would give the same rows.
        if (left.Active())
            return;
    }
    left.Close();
    if (!left.Open())
        ShowMessage(QStringLiteral("FOUTJE #2:") + left.LastError());
}

QString TProjectSelection::fetchedStream(const QString& label)
{
    if (label == QLatin1String(kStreamContacten))
        return QString(); // read as the contact panel's query
    if (label == QLatin1String(kStreamActies) || label == QLatin1String(kStreamIngekomen) ||
        label == QLatin1String(kStreamTekeningen))
        return label;
    // Any other label, an empty one included, falls back to this stream, so the result is empty
    // for the contacts label only. Callers use that empty text as the sign that no stream has to
    // be read.
    return QString::fromLatin1(kStreamUitgegaan);
}

void TProjectSelection::runStreamAction(const QString& prnr)
{
    // The same choice the start's early read makes (fetchedStream).
    const QString stream = fetchedStream(m_services.StreamLabel());
    if (stream.isEmpty())
        m_streams.ActionAdres(skNone, prnr);
    else if (stream == QLatin1String(kStreamActies))
        m_streams.ActionTaak(skNone, prnr);
    else if (stream == QLatin1String(kStreamIngekomen))
        m_streams.ActionIngekomen(skNone, prnr);
    else if (stream == QLatin1String(kStreamTekeningen))
        m_streams.ActionTekeningen(skNone, prnr);
    else {
        // Only this action has its own catch: when it fails, a timed message appears and the
        // opening of the project goes on. An exception from one of the other actions leaves this
        // method.
        try {
            m_streams.ActionUit(skNone, prnr);
        } catch (const std::exception&) {
            ShowTimedMessage(QStringLiteral("First ActionUitExecute failed"));
        }
    }
}

std::unique_ptr<EarlyRead> TProjectSelection::beginContactsRead(const QString& prnr) const
{
    return BeginProjectContactsRead(m_dm.MyConnection1.Database(), prnr, m_settings.ThisCompany.Get(),
                                    DatabaseGlobals().SqlDialect);
}

void TProjectSelection::BeginLastProjectReads()
{
    // Earlier reads are dropped before the checks, so returning early leaves nothing behind for
    // another project. The number is remembered because ProjectSelectedOK compares it with the
    // project really chosen.
    m_lastProjectContacts.reset();
    m_lastProjectStream.reset();
    m_lastProjectPrnr = m_current.Prnr();
    if (m_lastProjectPrnr.isEmpty() || !m_dm.Connected())
        return;
    if (m_project.ContactOnlyThisProject())
        m_lastProjectContacts = beginContactsRead(m_lastProjectPrnr);
    // The user's last tab stands in for the current stream label. Going through fetchedStream
    // gives the same stream that runStreamAction will choose, provided that tab is the one in use
    // at the opening.
    const QString stream = fetchedStream(m_settings.ThisUser.Get().MyLastTabStr);
    if (!stream.isEmpty())
        m_lastProjectStream = m_streams.BeginEarlyFetch(stream, m_lastProjectPrnr);
}

// Returns false in two cases, both before the current project is touched: no item fits the text,
// in which case the list drops down, or the open project's trees may not be closed. True means
// that the opening ran to its end, not that every query in it succeeded.
bool TProjectSelection::ProjectSelectedOK(const QString& Aprnr)
{
    const QString item = findItem(Aprnr);
    if (item.isEmpty()) {
        if (m_box)
            m_box->DropDown();
        return false;
    }
    // Has to come before SetProject, as the trees being checked still belong to the old project.
    if (!CurrentProjectCloseOK())
        return false;

    TProgramSettings& g = m_settings;
    {
        // findItem returns nothing without a box, so m_box is set from here on. Blocking its
        // signals keeps the new text from being taken as another choice while this one is under
        // way.
        const QSignalBlocker block(m_box);
        m_box->setEditText(item);
    }
    // The chosen project's number goes on as an argument; the other features
    // follow the current project.
    const QString prnr = PrnrOfProjectText(item);
    m_current.SetProject(item);
    m_current.ChooseStorage(prnr);
    g.MyClouds.CloudsStreamsEvaluate(prnr);
    if (m_box->VisibleItems().contains(m_box->currentText()))
        m_current.SetProject(m_box->currentText());

    m_portal.VTnewsFileOpen2BeforeExecute();
    m_project.SetLabelZoek(m_box->currentText());
    m_status.SetWindowCaption(QStringLiteral("Tavo : ") + m_current.ProjectText());
    LogLine(Research().Tell());

    // The fetch lists the files of its first record (after its scroll) from
    // the location chosen above; unless it did, the location set after the
    // opening lists them.
    // The panel's own contacts of the project are read on a link of their
    // own while the register opens and the window is built (for the last
    // project begun at start already); the panel's open below takes them
    // when it asks exactly this. A read begun at start for another project
    // is stopped here.
    std::unique_ptr<EarlyRead> contacts = std::move(m_lastProjectContacts);
    // Moving the pointer out above leaves the member empty, so an early read serves one opening at
    // most. It is dropped when the panel is no longer limited to the project or when another
    // project was chosen; a fresh read then starts if the panel still needs one.
    if (!m_project.ContactOnlyThisProject() || m_lastProjectPrnr != m_current.Prnr())
        contacts.reset();
    if (!contacts && m_project.ContactOnlyThisProject())
        contacts = beginContactsRead(m_current.Prnr());
    // The stream's read begun at start, taken by the fetch below when it
    // reads exactly that; stopped when this choice ends otherwise.
    const std::unique_ptr<EarlyRead> stream = std::move(m_lastProjectStream);
    // Storage and listing count are noted before the action and compared after it. A count going
    // from 7 to 8 with the storage unchanged means that the files were listed from the right
    // location, and projectAfterOpen need not list them again. If the storage changed too, that
    // listing does not count.
    const int cloud = m_current.Storage();
    const int listings = m_files.RecordFilesListings();
    runStreamAction(prnr);
    projectAfterOpen(m_files.RecordFilesListings() != listings && m_current.Storage() == cloud);

    // The contact panel reads its rows once, now that the project's owner
    // is known (the owner's colleagues are among the project's contacts): on
    // the project's own contacts through the panel's search, otherwise the
    // panel's rows again.
    if (m_project.ContactOnlyThisProject())
        m_project.CheckBoxContactClick();
    else
        openContacts(prnr);
    if (!m_dm.QueryLeft.Active())
        m_services.LeftTabSet(0);

    // Set a second time because projectAfterOpen takes the project from the box again, which can
    // change the project text.
    m_status.SetWindowCaption(QStringLiteral("Tavo : ") + m_current.ProjectText());
    if (m_project.PageControlMainVisible() && !m_project.FocusPageControlMain())
        LogLine(QStringLiteral("Exception :PageControlMain.SetFocus bookmark-------------------"));
    LogLine(QStringLiteral("Now goto bookmark-------------------"));

    // Without a page the main query stands in for the grid. A page without a dataset gives null,
    // which is treated like an empty grid.
    const Dataset* grid = m_page ? m_page->GridDataset() : &m_dm.QueryTavo;
    if (grid && grid->Active() && !grid->IsEmpty()) {
        m_project.CloudsSetEnabled();
    } else if (!m_browser.BrowserIsVisible()) {
        // Nothing to show in the grid and no browser in view: for a documents stream the record
        // panel is asked to show the project by its number instead. With the browser visible, this
        // step is skipped.
        m_project.CloudsSetEnabled();
        if (TabIsDocuments(m_services.StreamLabel()))
            emit recordPanelPrnrRequested(m_current.Prnr());
    }
    LogLine(QStringLiteral("SelectedProjectOk ") + m_box->currentText());

    const QStringList files = m_files.RecordFiles();
    if (!files.isEmpty()) {
        int selected = m_files.RecordFileSelected();
        // The selection may date from another list of files. An index outside the new list moves
        // to the last file: with three files, -1 becomes 2.
        if (selected < 0 || selected >= files.size()) {
            selected = int(files.size()) - 1;
            m_files.SelectRecordFile(selected);
        }
        // The location ProjectAfterOpen has just set, with the files listed
        // from it, is kept.
        m_project.ThisUserKeepCloud(m_project.IsDocCloud(files[selected]) % 10);
    }
    // These two sources are applied again for the new project. projectAfterOpen has done the same
    // if the first entry of the list is chosen.
    const QString source = m_project.FolderSourceText();
    if (source == QLatin1String("Foto") || source == QLatin1String("Werk"))
        m_project.CmbBoxFolderSourceChange();
    return true;
}

void TProjectSelection::LimitToProject(const QString& prnr)
{
    // The project is selected first, so that it is current when the limit is switched on.
    // ActionOnlyThisPrnr is called only while the limit is off; with the limit on, the text in the
    // box is opened and the record is requested only if that succeeds.
    ProjectSelectedFindIndex(prnr);
    if (!m_streams.IsOnlyThisPrnr())
        m_streams.ActionOnlyThisPrnr();
    else if (m_box && ProjectSelectedOK(m_box->currentText()))
        emit recordShowRequested();
}

bool TProjectSelection::ProjectSelectedFindIndex(const QString& Aprnr)
{
    const QString word = FirstWord(Aprnr);
    if (word.isEmpty() || !m_box)
        return false;
    // The project whose number is the word wins over one that merely holds
    // it ("1234" is not "01234 ..."); containment is the fallback.
    const QStringList items = m_box->AllItems();
    auto found = std::find_if(items.cbegin(), items.cend(), [&word](const QString& item) {
        return FirstWord(item).compare(word, Qt::CaseInsensitive) == 0;
    });
    if (found == items.cend())
        found = std::find_if(items.cbegin(), items.cend(),
                             [&word](const QString& item) { return AsciiContainsText(item, word); });
    if (found == items.cend())
        return false;
    const QString item = *found;
    // The edit shows the found item even when ProjectSelectedOK then returns false, for example
    // because the old trees may not be closed. The result therefore tells whether the project was
    // opened, not whether it was found.
    m_box->setEditText(item);
    return ProjectSelectedOK(item);
}

void TProjectSelection::ProjectSetPrnr(const QString& Aprnr)
{
    if (!m_box)
        return;
    // Only the number goes into the edit. The storage is not switched on return but when the timer
    // started below runs out.
    m_box->setEditText(FirstWord(Aprnr));
    m_box->Change();
    ComboBoxListPrnrChange();
}

void TProjectSelection::ProjectCurrentOpen(const QString& Aprnr)
{
    // ProjectAfterOpen does not wait for the timer that this call starts; it works from the text
    // now in the box.
    ProjectSetPrnr(Aprnr);
    ProjectAfterOpen();
}

void TProjectSelection::ProjectAfterOpen()
{
    projectAfterOpen(false);
}

void TProjectSelection::projectAfterOpen(bool filesListed)
{
    TProgramSettings& g = m_settings;
    if (m_box)
        m_current.SetProject(m_box->currentText());
    FillProjectVars(m_dm.MyConnection1.Database(), m_user.Get().MyLastProject);

    const QString prnr = m_current.Prnr();
    const Tcloud& cloud = g.MyClouds.CurrentCloud();
    // No location found for this project and stream: the server menu is offered, and the opening
    // continues with the storage as it then stands.
    if (cloud.findbestDrivePrnrStream(prnr, m_streams.GetCurrentStream()).isEmpty())
        m_project.PopupServerMenu();
    // The first call sets the location without listing the files again, for a caller whose fetch
    // has already done so. The public ProjectAfterOpen passes false and so takes the other one.
    if (filesListed)
        m_project.ThisUserSetCloudListed(m_current.Storage());
    else
        m_project.ThisUserSetCloud(m_current.Storage());

    // The trees live in the project's text-stream folder; without that folder
    // there is nothing to load (a bare file name would be looked for
    // wherever the program happens to run).
    QString textFolder = TPaths(m_settings, m_current).GetRootSearch();
    if (textFolder.isEmpty()) {
        LogLine(
            QStringLiteral("Geen tekstmap voor project %1: collectie en webindex niet geladen").arg(prnr));
    } else {
        if (!textFolder.endsWith(QLatin1Char('\\')))
            textFolder += QLatin1Char('\\');
        // A collection with changes is not loaded over. The index tree below has no such condition
        // and is loaded each time there is a text folder.
        if (!m_portal.CollectionChanged())
            m_portal.VTnewsAutoload(textFolder + QStringLiteral("project.dat"));
        m_portal.VTnavAutoload(textFolder + QStringLiteral("menuacces.dat"));
    }
    m_portal.VTHtpasswdSave();

    if (m_project.FolderSourceIsFirstItem())
        m_project.CmbBoxFolderSourceChange();
    m_project.TimerMijnTimerDo();
}

// ---- commands of the projects stream --------------------------------------------------

int TProjectSelection::selectedCount() const
{
    return m_page && m_page->DBGrid1 ? m_page->DBGrid1->SelectedCount() : 0;
}

int TProjectSelection::rowCount() const
{
    const Dataset* ds = m_page ? m_page->GridDataset() : nullptr;
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

void TProjectSelection::ApplyStatusFilter(const QString& letters)
{
    if (m_page && m_page->ComboBoxState)
        m_page->ComboBoxState->setEditText(letters);
    // Setting the text alone does not filter: this call makes the stream act on it. Empty letters
    // lift the filter again.
    m_streams.TabControl1Change();
}

void TProjectSelection::selectBySet(const QString& set, const QString& format)
{
    if (!m_page || !m_page->DBGrid1)
        return;
    try {
        // Marks the rows whose prnr is in the set. The message then shows marked against present
        // rows, such as 3/40; after an error only the problem is reported.
        DBGridSelectByValues(m_page->DBGrid1, QStringLiteral("prnr"), set, true);
    } catch (const DatasetError& e) {
        m_status.Userinfo(UserProblem(QStringLiteral("Het filter kon niet worden toegepast"), e.Message()));
        return;
    }
    m_status.Userinfo(format.arg(selectedCount()).arg(rowCount()));
}

void TProjectSelection::ActionProjectsSelectMyProjectsSet()
{
    selectBySet(m_user.Get().MyProjectsSet, QStringLiteral("Mijn Projecten: %1/%2"));
}

void TProjectSelection::ActionProjectsSelectWww()
{
    selectBySet(m_user.Get().MyProjectsWwwSet, QStringLiteral("Mijn Webprojecten: %1/%2"));
}

void TProjectSelection::showBySet(const QString& set, const QString& okFormat, const QString& badFormat)
{
    // Emitted first, because the filter can only narrow the rows that the dataset holds by then.
    emit projectsShowAllRequested();
    Dataset* ds = m_page ? m_page->GridDataset() : &m_dm.QueryTavo;
    if (!ds || !ds->Active())
        return;
    // The filter is evaluated by the dataset's own filter engine: the
    // project numbers stay data whatever the server's dialect.
    try {
        DatasetSetFilter(*ds, SqlInCondition(QStringLiteral("prnr"), set));
        m_status.Userinfo(okFormat.arg(set));
    } catch (const DatasetError&) {
        m_status.Userinfo(badFormat.arg(set));
    }
}

void TProjectSelection::ActionProjectsShowMijn()
{
    showBySet(m_user.Get().MyProjectsSet, QStringLiteral("Mijn Projecten: %1"),
              QStringLiteral("Mijn Projecten filter ongeldig: %1"));
}

void TProjectSelection::ActionProjectsShowWww()
{
    showBySet(m_user.Get().MyProjectsWwwSet, QStringLiteral("Mijn Webprojecten: %1"),
              QStringLiteral("Mijn WebProjecten filter ongeldig: %1"));
}

void TProjectSelection::ActionProjectsShowActueel()
{
    emit projectsShowAllRequested();
    ApplyStatusFilter(QStringLiteral("XYZ"));
}

void TProjectSelection::ActionProjectsSelectActueel()
{
    emit projectsShowAllRequested();
    ApplyStatusFilter(QStringLiteral("XYZ"));
    if (m_page && m_page->DBGrid1)
        DBGridMarkAll(m_page->DBGrid1, true);
    // Counted while the status filter still stands, whereas rowCount is read after it has been
    // lifted. The message thus sets the marked projects against the longer list, for example
    // 12/80.
    const int selected = selectedCount();
    ApplyStatusFilter(QString());
    m_status.Userinfo(QStringLiteral("Actuele Projecten: %1/%2").arg(selected).arg(rowCount()));
}

void TProjectSelection::ActionProjectsSelectActive()
{
    // The reports object fills in the date marker of the SQL, so nothing can be read without it.
    // CommandAvailable disables the menu entry on the same condition, but RunCommand can also be
    // called directly.
    if (!m_reports || !m_page || !m_page->DBGrid1)
        return;
    Dataset& temp = m_dm.Querytemp;
    temp.Close();
    // UNION drops equal pairs of prnr and aut, yet a project with two values of aut still comes
    // back twice. For the IN condition built from it a repeated number makes no difference.
    temp.SetSQL(m_reports->ExpandSql(QStringLiteral(
        "(SELECT  prnr, aut FROM i_nrs i WHERE datum>=#YEARMONTHDAY#) UNION (SELECT  prnr, aut "
        "FROM w_nrs w WHERE datum>=#YEARMONTHDAY#) ORDER BY prnr, aut")));
    if (!temp.Open()) {
        m_status.Userinfo(
            UserProblem(QStringLiteral("Actieve projecten konden niet worden gelezen"), temp.LastError()));
        return;
    }
    const QString condition =
        SqlInCondition(QStringLiteral("prnr"), DatasetFieldValuesCsv(temp, QStringLiteral("prnr")));
    Dataset* ds = m_page->GridDataset();
    if (!ds || !ds->Active())
        return;
    QString format;
    try {
        if (!ds->Filter().isEmpty() && ds->Filtered()) {
            const QString old = ds->Filter();
            ds->SetFiltered(false);
            // The brackets keep an OR inside either part from reaching across the AND. Filling
            // both places in one arg call matters too: a %2 inside the old filter, as in LIKE
            // '%2', is left as it is instead of being replaced.
            DatasetSetFilter(*ds, QStringLiteral("(%1) AND (%2)").arg(old, condition));
            format = QStringLiteral("Filter actieve projecten toegevoegd (%1/%2");
        } else {
            ds->SetFiltered(false);
            ds->SetFilter(condition);
            format = QStringLiteral("Filter actieve projecten (%1/%2)");
        }
    } catch (const DatasetError& e) {
        m_status.Userinfo(UserProblem(QStringLiteral("Het filter kon niet worden toegepast"), e.Message()));
        return;
    }
    DBGridMarkAll(m_page->DBGrid1, true);
    m_status.Userinfo(format.arg(selectedCount()).arg(rowCount()));
}

void TProjectSelection::ActionProjectsShow()
{
    // Tried from left to right until one reports success; the project administration is requested
    // only when all three return false.
    if (m_portal.VisualIndexProjectsThisUser() || m_portal.VisualIndexProjectsCurrent() ||
        m_portal.VisualIndexProjectsAll())
        return;
    emit projectAdministrationRequested();
}

void TProjectSelection::ActionActProjects()
{
    Dataset& q = m_dm.QueryTavo;
    // QueryTavo is shared with the grid and the selection, so its old parameters are cleared
    // before the new SQL is set.
    q.Close();
    q.ClearParams();
    q.SetSQL(QStringLiteral("SELECT prnr, promschr FROM projstat WHERE s = 'D'"));
    if (!q.Open()) {
        m_status.Userinfo(
            UserProblem(QStringLiteral("Actuele projecten konden niet worden gelezen"), q.LastError()));
        return;
    }
    // Marks only when the grid shows this very query. On a page with a dataset of its own, rows
    // unrelated to this selection would be marked.
    if (m_page && m_page->DBGrid1 && m_page->GridDataset() == &q)
        DBGridMarkAll(m_page->DBGrid1, true);
}

void TProjectSelection::StampMulti()
{
    TProgramSettings& g = m_settings;
    const QString letters = g.Database.Str_EditMultOptions_DBGrid;
    m_status.Userinfo(QStringLiteral("Wijzigbaar:") + letters);
    TDBGrid* grid = m_page ? m_page->DBGrid1 : nullptr;
    // A missing grid counts as no column chosen and ends in the same message. Past that check the
    // grid and the page are certain to exist and are used without another test.
    const int column = grid ? grid->SelectedIndex() : -1;
    if (column < 0) {
        ShowMessage(QStringLiteral("Geen kolom gekozen (ofzo)..."));
        return;
    }
    const Field* field = grid->ColumnField(column);
    // Two conditions: the letters in the settings must allow this column, and it must have a
    // field. The message names the field when there is one.
    if (!ColumnLetterOn(letters, column) || !field) {
        ShowMessage(field ? QStringLiteral("wijzigen van :") + field->FieldName() +
                                QStringLiteral(" is niet voor meerdere regels toepasbaar")
                          : QStringLiteral("wijzigen van iets is niet voor meerdere regels toepasbaar"));
        LogLine(QStringLiteral("MultiEdit:") + letters);
        return;
    }
    LogLine(QStringLiteral("MultiEdit:") + letters);
    const QString name = field->FieldName();
    ShowTimedMessage(name + QStringLiteral(" regels gaan gewijzigd worden"));
    m_status.Userinfo(QStringLiteral("Editing:") + name);
    // The dialog starts with the value of the current row and offers the distinct values of the
    // column. Cancelling it returns before anything is written; otherwise the one value goes to
    // the selected rows.
    QString value = field->AsString();
    QStringList values;
    if (Dataset* ds = m_page->GridDataset())
        DatasetDistinctValues(*ds, name, true, values);
    if (!m_dialogs.PickValue(m_services.StreamLabel() + QLatin1Char(',') + name, value, values))
        return;
    try {
        DBGridSetFieldValueSelected(grid, name, value);
    } catch (const DatasetError& e) {
        ShowMessage(e.Message());
    }
}

bool TProjectSelection::RunCommand(const QString& name)
{
    // Names are matched exactly, with case. ActionProjectStamp is the one name that differs from
    // its method, StampMulti. True tells that the name was known and its command was called, not
    // that the command had any effect.
    static const QList<QPair<const char*, void (TProjectSelection::*)()>> commands = {
        {"ActionProjectsSelectActive", &TProjectSelection::ActionProjectsSelectActive},
        {"ActionProjectsSelectActueel", &TProjectSelection::ActionProjectsSelectActueel},
        {"ActionProjectsSelectMyProjectsSet", &TProjectSelection::ActionProjectsSelectMyProjectsSet},
        {"ActionProjectsSelectWww", &TProjectSelection::ActionProjectsSelectWww},
        {"ActionProjectsShowActueel", &TProjectSelection::ActionProjectsShowActueel},
        {"ActionProjectsShowMijn", &TProjectSelection::ActionProjectsShowMijn},
        {"ActionProjectsShowWww", &TProjectSelection::ActionProjectsShowWww},
        {"ActionProjectsShow", &TProjectSelection::ActionProjectsShow},
        {"ActionActProjects", &TProjectSelection::ActionActProjects},
        {"ActionProjectStamp", &TProjectSelection::StampMulti},
    };
    for (const auto& command : commands)
        if (name == QLatin1String(command.first)) {
            (this->*command.second)();
            return true;
        }
    return false;
}

bool TProjectSelection::CommandAvailable(const QString& name) const
{
    if (name == QLatin1String("ActionProjectsSelectActive"))
        return m_reports != nullptr;
    // A name that is not in the table is also called available; only RunCommand finds out that it
    // is unknown.
    return true;
}

void TProjectSelection::FillCommandMenu(QMenu* menu)
{
    QList<QAction*> actions;
    for (const TProjectCommand& command : kProjectCommands) {
        const QString name = QString::fromLatin1(command.name);
        QAction* action = menu->addAction(QString::fromUtf8(command.caption));
        // The object name carries the command name, so the update below can ask CommandAvailable
        // for each action without a second list.
        action->setObjectName(name);
        action->setToolTip(QString::fromUtf8(command.hint));
        // The name is captured by value, since the loop's variable is gone when the action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
        actions << action;
    }
    // A QMenu does not show the tooltips of its actions unless told to.
    menu->setToolTipsVisible(true);
    const auto update = [this, actions] {
        for (QAction* action : actions) {
            const bool available = CommandAvailable(action->objectName());
            action->setEnabled(available);
            if (!available)
                action->setToolTip(QStringLiteral("Nog niet beschikbaar in deze versie"));
        }
    };
    // Run once now and again before each showing, because availability can change after the menu
    // was filled. The lambda holds its own copy of the action list, which outlives this method.
    update();
    connect(menu, &QMenu::aboutToShow, this, update);
}

} // namespace tavo
