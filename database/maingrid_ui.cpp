/*
 * Turns mouse, key and wheel input on the main grid into work on its dataset, and supplies the
 * colours and bold of its cells. A click is held back by the timer, then acts by the kind of
 * stream shown and the modifier keys; a double click drops the waiting click and takes its own
 * route. Changing the project goes out as signals, after which the dataset is asked for again and
 * the old row looked up. The grid's picked rows go to the shared selection, which the project
 * toggles read back. The group of grid commands rests while another tab is shown.
 */
#include "database/maingrid_ui.h"

#include "database/browserservices.h"
#include "database/callbacks.h"
#include "database/gridselection.h"
#include "database/projectservices.h"
#include "database/recordfileservices.h"
#include "database/statusservices.h"
#include "database/streamquery.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "database/textsearch.h"
#include "foundation/dates.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/shell.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/tavouser.h"
#include "settings/themecolors_ui.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

namespace tavo {

TMainGrid::TMainGrid(TDBGrid* grid, QTimer* timer, const TMainGridParts& parts, QObject* parent)
    : QObject(parent), m_grid(grid), m_parts(parts), m_timer(timer)
{
    // The timer is optional: with one, a click acts only when it runs out, so a double click can
    // still cancel it; without one, the click acts at once.
    if (m_timer) {
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (m_grid && m_grid->isVisible())
                DBGrid1CellClickAct();
        });
    }
    // The records picked in the grid are the selection's.
    if (m_grid)
        connect(m_grid, &TDBGrid::selectionChanged, &m_parts.selection,
                [this] { m_parts.selection.SetSelectedRows(m_grid->SelectedRows()); });
}

// Callers that emit a signal or set off a reload ask again here instead of keeping the old
// pointer, as the grid may show another dataset by then.
Dataset* TMainGrid::dataset() const
{
    return m_grid ? m_grid->DataSet() : nullptr;
}

void TMainGrid::SetTextSearch(TTextSearch* search)
{
    // May be null: the filter click tests it first and then leaves the rows as they are.
    m_textSearch = search;
}

QString TMainGrid::stream() const
{
    return m_parts.streams.StreamLabel();
}

void TMainGrid::userinfo(const QString& text) const
{
    m_parts.status.Userinfo(text);
}

bool TMainGrid::onlyThisPrnr() const
{
    return m_parts.query.OnlyThisPrnr();
}

void TMainGrid::openFile(const QString& file) const
{
    if (!ShellOpen(LocalPath(file)))
        userinfo(QStringLiteral("Kan niet openen: ") + file);
}

void TMainGrid::previewUrl(const QUrl& url) const
{
    // The go call takes no address, so the box has to be filled before it.
    m_parts.browser.SetUrlBox(url.toString());
    m_parts.browser.WebBrowserGoToUrl();
}

// The record's files and panel wait while a key is held in the grid and
// follow when it is let go.
void TMainGrid::keyHeld(bool down)
{
    // The state is kept twice: the copy here lets the event filter tell a first press from a later
    // one, the copy in the callbacks is there for the code that runs on a scroll.
    m_keyDown = down;
    m_parts.callbacks.FDBGrid1KeyDown = down;
}

QString TMainGrid::columnField(int column) const
{
    // An index outside the columns gives an empty name. The drawing and title click code compares
    // names without a bounds check of its own and relies on this.
    if (!m_grid || column < 0 || column >= m_grid->ColumnCount())
        return {};
    return m_grid->Column(column).FieldName;
}

QString TMainGrid::value(int row, const QString& field) const
{
    Dataset* ds = dataset();
    const Field* f = ds ? ds->FindField(field) : nullptr;
    // A row read already needs no count (which may still be on its way).
    if (!f || row < 0 || (row >= ds->ReadRecordCount() && row >= ds->RecordCount()))
        return {};
    // The value is that of the given row and not of the current record; the field only supplies
    // the column index and the formatting.
    return f->TextOf(ds->ValueAt(row, f->Index()));
}

// ---- mouse and keys ----

void TMainGrid::InstallInputHandling()
{
    if (!m_grid)
        return;
    m_grid->SetCellLook(this);
    connect(m_grid, &QAbstractItemView::clicked, this,
            [this] { DBGrid1CellClick(QGuiApplication::keyboardModifiers()); });
    // Qt reports the first click of a double click as an ordinary one, so the timer is already
    // running here; stopping it keeps the single click's action from following the double click's.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_timer)
            m_timer->stop();
        DBGrid1DblClick();
    });
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { DBGrid1TitleClick(column, QGuiApplication::keyboardModifiers()); });
    m_grid->setToolTip(QStringLiteral("Click:+<Alt>voor instant preview, +Ctrl>+Shift> voor filter"));
    // Three objects are watched because the events arrive at different places: keys and loss of
    // focus at the grid, the wheel at its viewport, mouse moves at the row header's viewport.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->verticalHeader()->viewport()->installEventFilter(this);
    // Without tracking, Qt sends moves only while a button is down, and the cursor shape would not
    // change on a plain hover.
    m_grid->verticalHeader()->viewport()->setMouseTracking(true);
    // This binds to the selection model of this moment. Setting a model on a view gives it a new
    // selection model, so the grid needs its model before this runs.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex& current) {
                if (!m_grid || !current.isValid())
                    return;
                const QString title =
                    m_grid->model()->headerData(current.column(), Qt::Horizontal).toString();
                TraceLine(
                    QStringLiteral("DBGrid1ColEnter: Entered column %1:%2").arg(current.column()).arg(title));
            });
}

// Only a wheel turn that is used up here returns true; the other events are just observed and go
// on to the grid as usual.
bool TMainGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_grid)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // A held key sends repeated presses and releases. Skipping the repeats leaves one press
        // and one release per hold, so the wait does not end halfway.
        if (watched == m_grid && !static_cast<QKeyEvent*>(event)->isAutoRepeat() && !m_keyDown)
            keyHeld(true);
        break;
    case QEvent::KeyRelease:
        // The record's files and panel caught up once the key is let go.
        if (watched == m_grid && !static_cast<QKeyEvent*>(event)->isAutoRepeat() && m_keyDown) {
            // The flag is cleared before the callback runs, so the callback already finds the key
            // up.
            keyHeld(false);
            if (Dataset* ds = dataset(); ds && ds->Active())
                m_parts.callbacks.QueryTavoAfterScrollCallback(*ds);
        }
        break;
    case QEvent::FocusOut:
        // A key let go elsewhere: never leave the grid waiting for it.
        if (watched == m_grid && m_keyDown)
            keyHeld(false);
        break;
    case QEvent::MouseMove:
        if (watched == m_grid->verticalHeader()->viewport()) {
            // The hand near the grid's left edge, where a row is grabbed.
            auto* header = static_cast<QWidget*>(watched);
            // The position is relative to the header's viewport; mapping it to the grid makes the
            // strip of 3 to 9 pixels, both ends included, count from the grid's own edge.
            const int x = header->mapTo(m_grid, static_cast<QMouseEvent*>(event)->position().toPoint()).x();
            if (x >= 3 && x <= 9)
                header->setCursor(Qt::PointingHandCursor);
            else
                header->unsetCursor();
        }
        break;
    case QEvent::Wheel:
        if (watched == m_grid->viewport()) {
            // A notch moves the current record by the system's wheel lines.
            Dataset* ds = dataset();
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            // A sideways turn scrolls the columns as usual.
            if (!ds || !ds->Active() || ds->IsEmpty() || delta.y() == 0 || qAbs(delta.x()) > qAbs(delta.y()))
                break;
            // A notch is 120 units, but fine wheels and touchpads send less at a time, so the
            // remainder is carried over. Three turns of 50 give 50, 100 and 150: the third makes
            // one notch and leaves 30. Division rounds towards zero, so -150 likewise gives -1 and
            // leaves -30.
            m_wheelRest += delta.y();
            const int notches = m_wheelRest / 120;
            // Too little for a notch yet, but the event is still consumed; otherwise the view
            // would scroll by itself while the current record stayed put.
            if (notches == 0)
                return true;
            m_wheelRest -= notches * 120;
            // Turning away from the user is positive and must go to earlier records, hence the
            // minus: one notch with three wheel lines is MoveBy(-3).
            ds->MoveBy(-notches * QApplication::wheelScrollLines());
            m_grid->viewport()->update();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Both menus must exist, as they are used unchecked. The actions belong to the menu that made them
// and reach this object only through their connections.
void TMainGrid::AddCommands(QMenu* gridMenu, QMenu* projectsMenu)
{
    QAction* searchDoc = gridMenu->addAction(QStringLiteral("Zoek Doc"));
    searchDoc->setObjectName(QStringLiteral("ActionSearchDoc2"));
    searchDoc->setToolTip(QStringLiteral("De bestanden van dit document zoeken; het enige bestand openen"));
    connect(searchDoc, &QAction::triggered, this, &TMainGrid::ActionSearchDoc2Execute);
    QAction* findDocs = gridMenu->addAction(QStringLiteral("Zoek Document"));
    findDocs->setObjectName(QStringLiteral("PopUpDocsFind"));
    findDocs->setToolTip(QStringLiteral("De bestanden van dit record in de bestandenlijst zetten"));
    connect(findDocs, &QAction::triggered, this, &TMainGrid::PopUpDocsFindExecute);
    QAction* own = projectsMenu->addAction(QStringLiteral("Mijn Projecten +/-"));
    own->setObjectName(QStringLiteral("MyProjectsToggle"));
    connect(own, &QAction::triggered, this, &TMainGrid::MyProjectsToggleClick);
    QAction* mineWww = projectsMenu->addAction(QStringLiteral("Mijn WebProjecten +/-"));
    mineWww->setObjectName(QStringLiteral("MyProjectsWwwToggle"));
    connect(mineWww, &QAction::triggered, this, &TMainGrid::MyProjectsWwwToggleClick);
}

// ---- the main page control ----

namespace {

// Actions and widgets share no base class with an enabled state, so each is tried in turn. Null,
// or an object of another kind, counts as disabled.
bool enabledOf(QObject* item)
{
    if (auto* a = qobject_cast<QAction*>(item))
        return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(item))
        return w->isEnabled();
    return false;
}

void setEnabledOf(QObject* item, bool on)
{
    if (auto* a = qobject_cast<QAction*>(item))
        a->setEnabled(on);
    else if (auto* w = qobject_cast<QWidget*>(item))
        w->setEnabled(on);
}

} // namespace

void TMainGrid::SetGridBound(const QList<QObject*>& items)
{
    m_gridBound.clear();
    // The commands rest as a group: what their own rules set while they
    // rest (enabled or not) is what they show when the group comes back.
    if (!m_restingActions) {
        m_restingActions = new QActionGroup(this);
        // A new action group is exclusive, which would make checkable commands switch each other
        // off; here the group serves only to enable and disable them together.
        m_restingActions->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    }
    for (QObject* item : items) {
        auto* action = qobject_cast<QAction*>(item);
        // An action can be in one group only, and adding it here would pull it out of its own.
        // Such an action is therefore handled one by one with the widgets. Null entries are
        // skipped.
        if (action && !action->actionGroup())
            m_restingActions->addAction(action);
        else if (item)
            m_gridBound << item;
    }
}

void TMainGrid::DBGridActionsSet(bool Aactive)
{
    // The guard protects the saved states: a second switch-off in a row would record every control
    // as disabled, and the next switch-on would bring none of them back.
    if (Aactive == m_gridActionsActive)
        return;
    m_gridActionsActive = Aactive;
    if (m_restingActions)
        m_restingActions->setEnabled(Aactive);
    // Other controls get back the state they had when the tab was left.
    if (!Aactive) {
        m_gridBoundEnabled.clear();
        for (const QPointer<QObject>& item : std::as_const(m_gridBound)) {
            // An item that has been deleted still gets an entry, false, so that both lists keep
            // the same positions for the restore below.
            m_gridBoundEnabled << (item && enabledOf(item));
            if (item)
                setEnabledOf(item, false);
        }
        return;
    }
    // States are matched by position. An item beyond the end of the saved list, as when nothing
    // was saved yet, is enabled.
    for (int i = 0; i < m_gridBound.size(); ++i)
        if (m_gridBound[i])
            setEnabledOf(m_gridBound[i], i < m_gridBoundEnabled.size() ? m_gridBoundEnabled[i] : true);
}

void TMainGrid::PageControlMainChange(bool databaseTabActive)
{
    Dataset* ds = dataset();
    if (databaseTabActive && (!ds || !ds->Active()))
        userinfo(QStringLiteral("Kies een databasefunctie om de database te activeren voor dit project"));
    DBGridActionsSet(databaseTabActive);
}

void TMainGrid::ActionSearchDoc2Execute()
{
    const QString s = stream();
    if (!TabIsDocuments(s) && !TabIsDrawings(s)) {
        userinfo(QStringLiteral("Zoek Doc: alleen bij documenten en tekeningen"));
        return;
    }
    // Only a search that finds exactly one file opens it; with several, the choice is left to the
    // user in the file list.
    if (PopUpDocsFindExecute() == 1) {
        const QStringList files = m_parts.files.RecordFiles();
        if (!files.isEmpty())
            openFile(files.constFirst());
    }
}

int TMainGrid::PopUpDocsFindExecute()
{
    const int found = m_parts.files.ActionSearchDoc();
    // A negative result is shown as 0 but returned unchanged, so the caller can still tell it from
    // an empty search.
    userinfo(stream() + QStringLiteral(" gevonden:") + QString::number(qMax(found, 0)));
    return found;
}

// ---- clicks ----

void TMainGrid::DBGrid1CellClick(Qt::KeyboardModifiers keys)
{
    // While a click is waiting, further clicks neither restart the timer nor replace the
    // remembered keys: the first click's modifiers count. They are stored because the user may
    // have let go of them by the time the timer fires.
    if (m_timer && m_timer->isActive())
        return;
    m_clickKeys = keys;
    if (m_timer)
        m_timer->start();
    else
        DBGrid1CellClickAct();
}

// Works on the record that is current when it runs, with the keys saved by the click. Alt is
// tested first, so Alt with Ctrl and Shift previews and does not filter. A plain click in the
// projects stream only refreshes the status text.
void TMainGrid::DBGrid1CellClickAct()
{
    Dataset* ds = dataset();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    StopwatchStart();
    const QString s = stream();
    const Qt::KeyboardModifiers keys = m_clickKeys;
    m_clickKeys = Qt::NoModifier;
    const bool only = onlyThisPrnr();
    try {
        if (keys & Qt::AltModifier) {
            // Instant preview.
            if (TabIsAdres(s)) {
                const Field* www = ds->FindField(QStringLiteral("www"));
                const QUrl url = WebAddressUrl(www ? www->AsString() : QString());
                if (url.isEmpty())
                    userinfo(QStringLiteral("Geen webadres om te tonen"));
                else
                    previewUrl(url);
            } else if (TabIsDocuments(s) || TabIsDrawings(s)) {
                if (only) {
                    emit previewRecordFileRequested();
                } else {
                    // The key of the clicked row is kept for finding that row again after a
                    // reload. While the grid is limited to one project, this branch asks for a
                    // preview of the record's file instead.
                    m_clickedKey.KeySave(*ds, s, QString());
                    m_parts.files.ShowRecordFiles(true);
                }
            } else if (TabIsProjects(s)) {
                const Field* prnr = ds->FindField(QStringLiteral("prnr"));
                const QUrl url =
                    WebAddressUrl(paths().GetHttpWWWRoot() + (prnr ? prnr->AsString() : QString()));
                if (!url.isEmpty())
                    previewUrl(url);
            }
        } else if ((keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier)) {
            // Filter on the clicked cell.
            const int column = m_grid->SelectedIndex();
            const Field* field = m_grid->ColumnField(column);
            if (field && m_textSearch) {
                // Filtering can move the cursor, so the first field's value and the cell's text
                // are both read beforehand; the value then leads back to the clicked row.
                const QVariant first = ds->Fields(0)->Value();
                const QString text = field->AsString();
                m_textSearch->FilterColumn(column, text, false);
                ds->Locate(ds->Fields(0)->FieldName(), first);
                m_grid->SetSelectedIndex(1);
                if (ExpertMode())
                    LogLine(QStringLiteral("Filter:") + ds->Filter());
            }
        } else if (!TabIsProjects(s)) {
            m_clickedKey.KeySave(*ds, s, QString());
            // With the grid already limited to one project there is nothing to narrow, so the
            // click stops at saving the key. An empty project number skips the limit, but the
            // files are still shown.
            if (!only && (TabIsDocuments(s) || TabIsDrawings(s) || TabIsActions(s) || TabIsAnySql(s))) {
                const Field* prnr = ds->FindField(QStringLiteral("prnr"));
                const QString number = prnr ? prnr->AsString().trimmed() : QString();
                try {
                    if (!number.isEmpty())
                        emit limitToProjectRequested(number);
                } catch (...) {
                    // The row is found again below all the same.
                }
                // The signal may have reloaded or replaced the dataset. It is asked for again, and
                // the row is found by its saved key instead of by its old position.
                if (Dataset* now = dataset(); now && now->Active()) {
                    now->First();
                    QThread::msleep(100);
                    m_clickedKey.KeyLocate(*now, s);
                }
                m_parts.files.ShowRecordFiles(true);
            }
        }
        // A last row count of 0 clears the status text; otherwise 12 rows left of 340 read as
        // "Filtered 12/340", with the time since the stopwatch was started above.
        const int streamCount = m_parts.query.LastRowCount();
        Dataset* now = dataset();
        if (streamCount != 0 && now)
            userinfo(QStringLiteral("Filtered %1/%2 in %3 sec")
                         .arg(now->RecordCount())
                         .arg(streamCount)
                         .arg(StopwatchSecs()));
        else
            userinfo(QString());
    } catch (const std::exception& e) {
        // Standard exceptions end in the log, because this runs from a timer or click handler and
        // Qt does not support exceptions leaving one.
        LogLine(ds->FieldCount() > 0 ? ds->Fields(0)->FieldName() : QString());
        LogLine(QString::fromUtf8(e.what()));
    }
}

// Chooses the project of the current record, then returns to that record and checks the file tree.
// The file itself opens only if DoRealyOpen is set, the stream holds documents or drawings, and
// exactly one file is selected.
void TMainGrid::DBGridTavoClickRecord(bool DoRealyOpen, Qt::KeyboardModifiers keys)
{
    Dataset* ds = dataset();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    if (!m_parts.project.NavigatorEnabled())
        return;
    StopwatchStart();
    const QString s = stream();
    const bool only = onlyThisPrnr();
    const Field* prnrField = ds->FindField(QStringLiteral("prnr"));
    QString prnr;
    if (prnrField) {
        prnr = prnrField->AsString().trimmed();
        LogLine(QStringLiteral("Geselecteerd:%1...").arg(prnr));
    } else {
        if (TabIsAdres(s))
            emit contactManagerRequested(only);
        else
            userinfo(QStringLiteral("Hier is geen projectnummer te kiezen"));
        // Without a project number column the current project stands in. The comparison below then
        // finds no change of project, and only an unlimited grid still gets a limit.
        prnr = paths().GetCurrentPrnr();
    }
    if (!only || prnr != paths().GetCurrentPrnr()) {
        // Copied out before any signal is sent, since the handlers may reload the rows; the Locate
        // at the end of this block needs both name and value.
        const QVariant first = ds->Fields(0)->Value();
        const QString firstName = ds->Fields(0)->FieldName();
        if (prnr != paths().GetCurrentPrnr()) {
            m_parts.files.TreeviewFilesReset();
            LogLine(QStringLiteral("Clicked on project:") + prnr);
            QString line;
            // The space added to both sides makes the number end where it should: "120 " fits "120
            // Bridge" and a line that is just "120", but not "1201 Tower". The first fitting line
            // in list order wins.
            const QStringList projects = m_parts.window.ProjectList();
            for (const QString& p : projects)
                if ((p + u' ').startsWith(prnr + u' ', Qt::CaseInsensitive) ||
                    p.contains(prnr + u' ', Qt::CaseInsensitive)) {
                    line = p;
                    break;
                }
            // An unknown project is only reported. A known one becomes the new limit if the grid
            // showed all projects; if it was limited already, the chosen line is sent on to change
            // project.
            if (line.isEmpty())
                ShowTimedMessage(QStringLiteral("Project %1 niet in Tavo data").arg(prnr));
            else if (!only)
                emit limitToProjectRequested(prnr);
            else
                emit projectLineChosen(line);
        } else if (!only) {
            emit limitToProjectRequested(prnr);
        }
        if (Dataset* now = dataset(); now && now->Active())
            now->Locate(firstName, first);
    }
    if (TabIsAdres(s) && (keys & Qt::ControlModifier)) {
        userinfo(QStringLiteral("Contacten:") + paths().GetContactManagerExe() + u'<');
        emit contactManagerRequested(only);
    }
    m_parts.files.CheckTreeviewfilesOK(true);
    if ((TabIsDocuments(s) || TabIsDrawings(s)) && DoRealyOpen) {
        m_parts.files.ShowRecordFiles(true);
        const QStringList files = m_parts.window.GridSelectedFiles();
        if (files.size() == 1)
            openFile(files.first());
    }
}

// A double click means something else per stream: contacts for addresses, the web page or else the
// grid's details for free queries, a project limit for projects, and choosing and opening the
// record for the rest.
void TMainGrid::DBGrid1DblClick()
{
    Dataset* ds = dataset();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const QString s = stream();
    if (TabIsAdres(s)) {
        emit contactManagerRequested(onlyThisPrnr());
    } else if (TabIsAnySql(s)) {
        if (const Field* www = ds->FindField(QStringLiteral("www"))) {
            const QUrl url = WebAddressUrl(www->AsString());
            if (url.isEmpty())
                userinfo(QStringLiteral("Geen geldig webadres: ") + www->AsString());
            else {
                // Unlike the Alt click's preview, this also brings up the browser tab before going
                // to the address.
                m_parts.browser.SetUrlBox(url.toString());
                m_parts.browser.SetTabbrowser();
                m_parts.browser.WebBrowserGoToUrl();
            }
        } else {
            ShowMessage(DBGridInfo(m_grid));
        }
    } else if (TabIsProjects(s)) {
        const Field* prnr = ds->FindField(QStringLiteral("prnr"));
        if (prnr)
            emit limitToProjectRequested(prnr->AsString().trimmed());
    } else {
        DBGridTavoClickRecord(true);
    }
}

// ---- own projects ----

void TMainGrid::toggleSet(QString& set, const QString& format)
{
    Dataset* ds = dataset();
    const Field* prnr = ds && !ds->IsEmpty() ? ds->FindField(QStringLiteral("prnr")) : nullptr;
    if (!prnr)
        return;
    // The choice is made on the current record.
    const bool add = !CommaSetContains(set, prnr->AsString());
    auto apply = [&set, add](const QString& number) {
        if (add)
            CommaSetAdd(set, number);
        else
            CommaSetDelete(set, number);
    };
    // One decision goes for all picked records, so a mixed selection does not swap around: if the
    // current record is not in the set, each picked number is added, even where a neighbour was in
    // it already. With nothing picked, this is the current record alone.
    for (const QString& number : m_parts.selection.SelectedValues(QStringLiteral("prnr")))
        apply(number);
    m_grid->viewport()->update();
    userinfo(format.arg(set));
}

void TMainGrid::MyProjectsToggleClick()
{
    // The set is passed by reference and changed in place in the editable user, the same set the
    // drawing code reads for its colours and bold.
    toggleSet(m_parts.settings.ThisUser.Edit()->MyProjectsSet, QStringLiteral("Mijn Projecten:%1"));
}

void TMainGrid::MyProjectsWwwToggleClick()
{
    toggleSet(m_parts.settings.ThisUser.Edit()->MyProjectsWwwSet, QStringLiteral("Mijn Webprojecten:%1"));
}

// ---- title sort ----

QString DBGridTitleSortToggle(TDBGrid* grid, int column, bool ctrl, SortMarker& marker)
{
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    if (!ds || column < 0 || column >= grid->ColumnCount())
        return {};
    // The marker goes in as it stands and is read back after this call, so the header's arrow and
    // the returned list come from the same step. The caller must keep the marker between clicks.
    const QString list = TitleSortList(ds->IndexFieldNames(), grid->Column(column).FieldName, ctrl, marker);
    ds->SetIndexFieldNames(list);
    QHeaderView* header = grid->horizontalHeader();
    header->setSortIndicatorShown(marker != SortMarker::None);
    header->setSortIndicator(column, marker == SortMarker::Up ? Qt::AscendingOrder : Qt::DescendingOrder);
    return list;
}

void TMainGrid::SetMarker(SortMarker marker)
{
    m_marker = marker;
}

void TMainGrid::DBGrid1TitleClick(int column, Qt::KeyboardModifiers keys)
{
    // A click on this column asks for the status filter as well as sorting; the sort below is not
    // skipped.
    if (columnField(column).compare(QLatin1String("s"), Qt::CaseInsensitive) == 0)
        emit statusFilterRequested();
    const QString list = DBGridTitleSortToggle(m_grid, column, keys & Qt::ControlModifier, m_marker);
    // Shows the order the dataset reports after the change, not the list that was asked for.
    if (Dataset* ds = dataset())
        userinfo(QStringLiteral("Sort:") + ds->IndexFieldNames());
    Q_UNUSED(list)
}

// ---- drawing ----

QVariant TMainGrid::CellBackground(int row, int column) const
{
    // Lower case once, so the comparisons below hold however the column is spelled. An empty
    // result means the cell has no colour of its own.
    const QString field = columnField(column).toLower();
    const QString s = stream();
    if (field == QLatin1String("s")) {
        const QString status = value(row, QStringLiteral("s"));
        if (!status.isEmpty())
            if (const auto colour = StatusColour(status, m_parts.settings.Colours))
                return ThemeColour(*colour);
        return {};
    }
    const TThemeColours& colours = m_parts.settings.Colours;
    // Here the whole row takes one of two colours, whatever the column, apart from the status
    // column handled above.
    if (TabIsCompilatie(s)) {
        const QString lt = value(row, QStringLiteral("lt"));
        return ThemeColour(lt.compare(QLatin1String("i"), Qt::CaseInsensitive) == 0
                               ? colours.InactivePanelColour
                               : colours.PanelFaceColour);
    }
    if (TabIsProjects(s)) {
        // Two sets, two columns: membership of the own projects colours the number, membership of
        // the own web projects colours the init column. One row can show both.
        const TTavoUser& user = m_parts.settings.ThisUser.Get();
        const QString prnr = value(row, QStringLiteral("prnr"));
        if (field == QLatin1String("prnr") && CommaSetContains(user.MyProjectsSet, prnr))
            return ThemeColour(colours.InitColour);
        if (field == QLatin1String("init") && CommaSetContains(user.MyProjectsWwwSet, prnr))
            return ThemeColour(colours.InitColour);
    }
    return {};
}

QVariant TMainGrid::CellForeground(int row, int column) const
{
    if (columnField(column).toLower() != QLatin1String("p"))
        return {};
    const QString p = value(row, QStringLiteral("p"));
    // An upper-case mark: not published yet.
    if (p != p.toLower())
        return QColor(0xFF, 0x00, 0x00);
    return {};
}

QVariant TMainGrid::CellBold(int row, int) const
{
    // The column plays no part, so an own project is bold across its whole row.
    if (!TabIsProjects(stream()))
        return {};
    return CommaSetContains(m_parts.settings.ThisUser.Get().MyProjectsSet, value(row, QStringLiteral("prnr")))
               ? QVariant(true)
               : QVariant();
}

// ---- publication marks ----

int TMainGrid::DBGridCheckPublished(const QString& webDocsIndexIni,
                                    const std::function<QStringList()>& publishedCopies)
{
    // Returns how many marks were changed: 0 also when there is no open dataset or a needed column
    // is missing, -1 when a row failed.
    Dataset* ds = dataset();
    if (!ds || !ds->Active())
        return 0;
    const Field* docid = ds->FindField(QStringLiteral("docid"));
    Field* p = ds->FindField(QStringLiteral("p"));
    const Field* pdate = ds->FindField(QStringLiteral("pdate"));
    if (!docid || !p)
        return 0;
    TIniFile ini(webDocsIndexIni);
    int changed = 0;
    // With the controls off, the selection does not follow the cursor through the loop below; it
    // compares once when they come back on.
    ds->DisableControls();
    const QByteArray bookmark = ds->GetBookmark();
    try {
        // The field objects read whatever record the cursor is on, so the same pointers serve
        // every row. publishedCopies takes no argument and is likewise called with the cursor on
        // the row in question.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const QString id = GuidStrBare(docid->AsString());
            if (id.isEmpty())
                continue;
            // A missing column, a null and an empty text all count as never published, and then
            // the files need no look at all.
            bool needs = !pdate || pdate->IsNull() || pdate->AsString().isEmpty();
            if (!needs && publishedCopies) {
                for (const QString& file : publishedCopies()) {
                    const QString key = id + u'.' + QFileInfo(file).suffix();
                    const QString entry = ini.ReadString(QStringLiteral("Filedates"), key, QString());
                    const QDateTime published = QDateTime::fromString(entry, Qt::ISODate);
                    const QDateTime modified = QFileInfo(LocalPath(file)).lastModified();
                    // One file is enough to need publishing: no entry, an unreadable time, or a
                    // file changed after it, such as published at 10:00 and modified at 10:05.
                    if (entry.isEmpty() || !published.isValid() || published < modified) {
                        needs = true;
                        break;
                    }
                }
            }
            // Only the case of the mark carries the state, so the letter itself survives: "d"
            // becomes "D" when publishing is needed, which is what the red text in the grid goes
            // by.
            const QString mark = needs ? p->AsString().toUpper() : p->AsString().toLower();
            // Only a real change is posted: the other columns of the row stay
            // as the server has them.
            if (mark == p->AsString())
                continue;
            // A refused edit or post ends the loop as an exception, carrying the dataset's own
            // error text.
            if (!ds->Edit())
                throw DatasetError(ds->LastError());
            p->SetAsString(mark);
            if (!ds->Post())
                throw DatasetError(ds->LastError());
            ++changed;
        }
    } catch (const std::exception&) {
        // An edit left open would keep the dataset out of browse state, so it is cancelled first.
        // Rows posted earlier in the loop are not taken back, so -1 does not mean that nothing
        // changed.
        if (ds->State() != DatasetState::Browse)
            ds->Cancel();
        changed = -1;
    }
    // The old record is restored before the controls come back on, also after a failure, so
    // listeners find the cursor where the user left it.
    ds->GotoBookmark(bookmark);
    ds->EnableControls();
    return changed;
}

} // namespace tavo
