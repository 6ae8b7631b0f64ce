/*
 * Answers the questions and carries out the requests of the stream, project, grid, tree, import
 * and contact features by passing each on to a widget or helper object of the main window. The
 * class keeps no state besides the reference to that window, so whatever one method sets, another
 * reads back from the widgets. The text of the stream label is the key example: SetStreamLabel
 * writes it, and StreamLabel, SetNewDocumentEnabled and AltPreviews depend on it. Parts that may
 * not have been made yet are tested for null and give an empty or false answer; the others are
 * used directly and need a finished window.
 */
#include "mainwindow/windowpanels_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/contactpanel_ui.h"
#include "communication/formbrowser_ui.h"
#include "database/callbacks.h"
#include "database/datamoduletavo.h"
#include "database/documentnumbers.h"
#include "database/fieldsearch_ui.h"
#include "database/gridcommands_ui.h"
#include "database/gridpage_ui.h"
#include "database/streams.h"
#include "database/streamtests.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/lazypage_ui.h"
#include "foundation/vekcombobox_ui.h"
#include "foundation/webbrowser_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/docexportcommands_ui.h"
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/documentnames.h"
#include "mainwindow/folderpanel_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/newdocument_ui.h"
#include "mainwindow/recordfilelist_ui.h"
#include "mainwindow/storagelocations_ui.h"
#include "mainwindow/textsearchbar_ui.h"
#include "mainwindow/toolcommands_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/clouds.h"
#include "settings/globals.h"
#include "settings/pagesdlg_ui.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/projectarchive.h"
#include "settings/streamnames.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"
#include "webportal/treecommands.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>

#include <memory>
#include <optional>

namespace tavo {

// ---- the stream services ----

QString TWindowPanels::StreamLabel() const
{
    return m_w.LabelMenu->text();
}

// The label is written first, because StreamLabel reads it back as the current stream. The project
// then gets the storage stream derived from the text, not the text itself. An empty text clears
// the label but leaves the remembered last stream as it was, so the next start still has one to
// open.
void TWindowPanels::SetStreamLabel(const QString& text)
{
    m_w.LabelMenu->setText(text);
    m_w.m_project.SetStream(StorageStreamOf(text));
    // The stream the user works in is the one the next start opens.
    if (!text.isEmpty())
        m_w.Settings().ThisUser.Edit()->MyLastTabStr = text;
    // This runs for an empty text too, so leaving the hours stream by any route enables the button
    // again.
    FollowHoursReportAction(text);
}

void TWindowPanels::FollowHoursReportAction(const QString& stream)
{
    // A second click on the hours stream would open the hours report of the
    // project web server, but no setting names that report's address: the
    // button says so instead of doing nothing.
    const bool onHours = stream == QLatin1String(kStreamUrenregistratie);
    // The loop does not stop at the first hit, so several actions with the same object name stay
    // in step.
    for (QAction* action : m_w.m_streamActions)
        if (action->objectName() == QLatin1String("ActionUrenopgave")) {
            action->setEnabled(!onHours);
            // An empty tooltip makes Qt fall back to the action's own text, so off the hours
            // stream the button shows its normal hint again.
            action->setToolTip(
                onHours ? QStringLiteral("Het urenrapport kan niet geopend worden: er is geen adres "
                                         "van het urenrapport op de projectwebserver ingesteld.")
                        : QString());
        }
}

// With no current page the index is -1, for which tabText gives an empty string.
QString TWindowPanels::ActivePageCaption() const
{
    return m_w.PageControlMain->tabText(m_w.PageControlMain->currentIndex());
}

// setChecked emits toggled but not triggered, so a slot on triggered does not run as it would on a
// click. An unknown name changes nothing.
void TWindowPanels::SetStreamActionChecked(const QString& actionName, bool checked)
{
    for (QAction* action : m_w.m_streamActions)
        if (action->objectName() == actionName)
            action->setChecked(checked);
}

// Both pointers are tested, so a call before the pages exist has no effect.
void TWindowPanels::ShowGridPage()
{
    if (m_w.PageControlMain && m_w.TabSheetDBGrid)
        m_w.PageControlMain->setCurrentWidget(m_w.TabSheetDBGrid);
}

// Goes back to the first tab, unless the browser is visible; then the user's page is left alone.
void TWindowPanels::PageControlMainSet()
{
    if (m_w.PageControlMain->currentIndex() != 0 && !m_w.m_browser.IsVisible())
        m_w.PageControlMain->setCurrentIndex(0);
}

void TWindowPanels::UncheckFilterAction()
{
    SetFilterActionChecked(false);
}

void TWindowPanels::SetFilterActionChecked(bool checked)
{
    if (m_w.m_textSearchBar)
        m_w.m_textSearchBar->ShowFilterSwitch(checked);
}

void TWindowPanels::ToolBarProjectRelayout()
{
    // One pixel wider and back: the tool bar lays its buttons out again.
    QToolBar* bar = m_w.ToolBarProject;
    const int width = bar->width();
    bar->resize(width + 1, bar->height());
    bar->resize(width, bar->height());
    // The two resizes end at the old width, so they leave the parent layout nothing to notice;
    // updateGeometry tells it to ask for the size hint again.
    bar->updateGeometry();
}

// The window shows no separate locations grid: the projects register itself
// holds the storage columns, so there is nothing to show or hide.
void TWindowPanels::SetLocationsGridVisible(bool) {}

void TWindowPanels::SetRecordAreaEnabled(bool enabled)
{
    m_w.PanelDBright->setEnabled(enabled);
}

void TWindowPanels::SetDropPanelVisible(bool visible)
{
    m_w.PanelDragDrop->setVisible(visible);
}

void TWindowPanels::SetMailSelectionEnabled(bool)
{
    // The program builds no mail command over the grid's selection
    // (MailSelectie1): there is nothing to switch, and no search of the
    // whole window for it on every fetch.
}

// The label is read here, so on a change of stream SetStreamLabel has to come first. With enabled
// false the button stays usable when the label reads kStreamIngekomen and is disabled on any other
// stream.
void TWindowPanels::SetNewDocumentEnabled(bool enabled)
{
    // "Nieuw Document" first shows the outgoing register itself, so beside
    // the incoming register it stays available too.
    if (m_w.m_newDocument)
        m_w.m_newDocument->NewButton()->setEnabled(enabled ||
                                                   StreamLabel() == QLatin1String(kStreamIngekomen));
}

void TWindowPanels::SetCreateDocumentCaption(const QString& caption)
{
    if (m_w.m_newDocument)
        m_w.m_newDocument->SetCreateCaption(caption);
}

// Signals are not blocked, so slots on the box's current index can run while it is being emptied
// and refilled.
void TWindowPanels::SetFolderBoxItems(const QStringList& items)
{
    m_w.ComboBoxDirs->clear();
    m_w.ComboBoxDirs->addItems(items);
}

QString TWindowPanels::TextSearchText() const
{
    return m_w.ComboboxTextSearch->currentText();
}

QStringList TWindowPanels::TextSearchItems() const
{
    QStringList items;
    for (int i = 0; i < m_w.ComboboxTextSearch->count(); ++i)
        items << m_w.ComboboxTextSearch->itemText(i);
    return items;
}

void TWindowPanels::SetTextSearchText(const QString& text)
{
    m_w.ComboboxTextSearch->setEditText(text);
}

// Refills the box with the values of one column and keeps what the user typed. Rows "b", "A", "b"
// and an empty one give the list "A", "b". With a closed dataset or a field index out of range the
// list ends up empty, but the typed text is still put back.
void TWindowPanels::FillTextSearchBox(Dataset& dataset, int fieldIndex)
{
    // Taken before clear, which empties the edit line along with the list.
    const QString text = m_w.ComboboxTextSearch->currentText();
    m_w.ComboboxTextSearch->clear();
    if (dataset.Active() && fieldIndex >= 0 && fieldIndex < dataset.FieldCount()) {
        // The distinct values of the column, in the order of the rows,
        // gathered without leaving the row (no scroll event per row).
        QStringList values;
        // The set makes the duplicate test quick on long registers. It is case-sensitive, so "Jan"
        // and "jan" both remain, and the sort below puts them next to each other.
        QSet<QString> seen;
        const Field& field = *dataset.Fields(fieldIndex);
        dataset.ReadRows(false, [&](const RowValues& row) {
            const QString value = row.Text(field);
            if (!value.isEmpty() && !seen.contains(value)) {
                seen.insert(value);
                values << value;
            }
        });
        // From here on the order of the rows is gone: the box lists the values alphabetically,
        // without regard to case.
        values.sort(Qt::CaseInsensitive);
        m_w.ComboboxTextSearch->addItems(values);
    }
    // Adding items to an empty combo box makes the first one current and puts it in the edit line,
    // so the typed text has to be set after the filling.
    m_w.ComboboxTextSearch->setEditText(text);
}

// An empty list is not opened, and a hidden box does not throw a loose popup on the screen.
void TWindowPanels::DropDownTextSearchBox()
{
    if (m_w.ComboboxTextSearch->isVisible() && m_w.ComboboxTextSearch->count() > 0)
        m_w.ComboboxTextSearch->showPopup();
}

void TWindowPanels::FlushKeyboardMessages()
{
    // Keys typed ahead while the rows were fetched (a held arrow key) are
    // dropped, so the grid does not run on past the new first row. While no
    // window of the program has the keyboard (the fetch of the first show,
    // before the window is on the screen) no key can have come for it.
    if (!QGuiApplication::focusWindow())
        return;
    // Returning true from the filter ends the event there, so no widget receives the key. Other
    // event types pass through and are handled as usual.
    struct KeyEater : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            const QEvent::Type type = event->type();
            return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
        }
    } eater;
    // On the application object the filter sees the events of all widgets, so it is in place just
    // for this one round of event handling. Do not add ExcludeUserInputEvents to the flags: the
    // typed keys would then stay in the queue and reach the grid afterwards. Mouse and paint
    // events are still delivered here, so other slots may run before this returns.
    qApp->installEventFilter(&eater);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    qApp->removeEventFilter(&eater);
}

bool TWindowPanels::ContactOnlyThisProject() const
{
    return m_w.ContactPanel && m_w.ContactPanel->ContactOnlyThisProject();
}

void TWindowPanels::CheckBoxContactClick()
{
    if (m_w.ContactPanel)
        m_w.ContactPanel->CheckBoxContactClick();
}

// An index outside the navigation bar is ignored and the current pane stays.
void TWindowPanels::LeftTabSet(int index)
{
    if (index >= 0 && index < m_w.AdvNavBar1->count())
        m_w.AdvNavBar1->setCurrentIndex(index);
}

// Hands the work to the free function of the same name; without the tavo:: qualifier the call
// would find this method instead. The templates are read anew on each call, so a changed template
// counts at once.
QString TWindowPanels::ProjectFolderFromDirsList(const QString& name)
{
    const TFolderTemplates templates = ReadFolderTemplates();
    return tavo::ProjectFolderFromDirsList(m_w.m_project, name,
                                           [&templates](const QString& key, QString& value) {
                                               // Keys are compared without regard to case and the
                                               // first matching row wins. Without a match the
                                               // lambda returns false and leaves value untouched.
                                               for (const TFolderTemplate& row : templates)
                                                   if (row.first.compare(key, Qt::CaseInsensitive) == 0) {
                                                       value = row.second;
                                                       return true;
                                                   }
                                               return false;
                                           });
}

void TWindowPanels::SetShellFolder(const QString& folder)
{
    m_w.Folders()->SelectFolder(folder);
}

void TWindowPanels::ShellFolderUp()
{
    TFolderPanel* folders = m_w.Folders();
    const QString shown = folders->SelectedFolder();
    QDir dir(LocalPath(shown));
    // QDir takes an empty path for the program's working directory, so without the first test the
    // panel could jump to a folder unrelated to the project. cdUp fails at the root or when the
    // parent does not exist, and the selection then stays where it is.
    if (!shown.isEmpty() && dir.cdUp())
        folders->SelectFolder(dir.absolutePath());
}
void TWindowPanels::ListViewPicturesShow(const QString& folder)
{
    m_w.m_tools->ListViewPicturesShow(folder);
}

void TWindowPanels::ActionImageBrowseExecute()
{
    m_w.m_tools->ListViewPicturesShow(m_w.Folders()->SelectedFolder());
}

// ---- the project services ----

void TWindowPanels::ActivateMainWindow()
{
    m_w.raise();
    m_w.activateWindow();
}

bool TWindowPanels::PageControlMainVisible() const
{
    return m_w.PageControlMain->isVisible();
}

// The result tells the caller whether the focus was asked for: a hidden or disabled page control
// cannot take it, and the caller has to choose something else.
bool TWindowPanels::FocusPageControlMain()
{
    if (!m_w.PageControlMain->isVisible() || !m_w.PageControlMain->isEnabled())
        return false;
    m_w.PageControlMain->setFocus(Qt::OtherFocusReason);
    return true;
}

// Estimates how many list rows fit in the height of the page control, less one. With a font height
// of 16 a row is 20 pixels, so a height of 600 gives 30 - 1 = 29 rows. A height of 30 gives 1 - 1
// = 0, which is raised to 1.
int TWindowPanels::PageControlMainListRows() const
{
    const int row = qMax(1, m_w.ComboBoxListPrnr->fontMetrics().height() + 4);
    return qMax(1, m_w.PageControlMain->height() / row - 1);
}

QString TWindowPanels::LabelZoek() const
{
    return m_w.m_labelZoek->text();
}

void TWindowPanels::SetLabelZoek(const QString& text)
{
    m_w.m_labelZoek->setText(text);
}

void TWindowPanels::ThisUserKeepCloud(int index)
{
    m_w.m_storage->ThisUserKeepCloud(index);
}

void TWindowPanels::ThisUserSetCloud(int index)
{
    m_w.m_storage->ThisUserSetCloud(index);
}

// Differs from ThisUserSetCloud in passing false for the second argument, where that method leaves
// the default.
void TWindowPanels::ThisUserSetCloudListed(int index)
{
    m_w.m_storage->ThisUserSetCloud(index, false);
}

void TWindowPanels::CloudsSetEnabled()
{
    if (m_w.m_storage) // not yet while the window is being built
        m_w.m_storage->CloudsSetEnabled();
}

// The drive is looked up by the first two characters, so "P:\map\a.doc" is searched as "P:". A
// shorter name is passed whole.
int TWindowPanels::IsDocCloud(const QString& fileName) const
{
    return m_w.Settings().MyClouds.FindDriveindex(fileName.left(2));
}

// The server menu comes with the storage-location feature.
void TWindowPanels::TimerMijnTimerDo()
{
    m_w.TimerMijnTimerDo();
}

void TWindowPanels::PopupServerMenu()
{
    LogLine(QStringLiteral("PopupMenuServer: project folder not on the storage location in use"));
    m_w.m_storage->ActionCloudPopupExecute();
}

QString TWindowPanels::FolderSourceText() const
{
    return m_w.m_folderSource.Text();
}

void TWindowPanels::CmbBoxFolderSourceChange()
{
    m_w.m_folderSource.Change();
}

bool TWindowPanels::FolderSourceIsFirstItem() const
{
    return m_w.m_folderSource.Index() == 0;
}

bool TWindowPanels::GridHasFocus() const
{
    return m_w.GridPage->DBGrid1->hasFocus();
}

bool TWindowPanels::GridEditorOpen() const
{
    // The grid's cell editors live in its viewport.
    const auto editors =
        m_w.GridPage->DBGrid1->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // An editor that is kept but hidden does not count as open, so finding a child widget is not
    // enough.
    for (const QWidget* editor : editors)
        if (editor->isVisible())
            return true;
    return false;
}

// Asks for the state of the keyboard at this moment, not the modifiers of the last event handled,
// which may be out of date after a long fetch.
bool TWindowPanels::AltOrCtrlDown() const
{
    return QGuiApplication::queryKeyboardModifiers() & (Qt::AltModifier | Qt::ControlModifier);
}

// Hides the arrow in the header and nothing more; the rows keep their order.
void TWindowPanels::ClearGridSortMark()
{
    m_w.GridPage->DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
}

void TWindowPanels::ClearGridSelection()
{
    m_w.GridPage->DBGrid1->ClearSelectedRows();
}

bool TWindowPanels::NavigatorEnabled() const
{
    return m_w.GridPage->DBNavigator1 && m_w.GridPage->DBNavigator1->isEnabled();
}

bool TWindowPanels::ShowRecordChecked() const
{
    return m_w.CheckBoxShowrecord->isChecked();
}

// The field name is set before the memo is cleared, so a slot on the text change already finds the
// new name. Clearing keeps the text of the previous field from showing under the new one.
void TWindowPanels::BindMemo(const QString& fieldName, bool visible)
{
    m_w.m_memoField = fieldName;
    if (m_w.DBMemo1)
        m_w.DBMemo1->clear();
    m_w.PanelDBmemo->setVisible(visible);
}

// isHidden looks at the panel's own flag, as set by BindMemo. isVisible would also be false while
// a parent or the window itself is not shown.
bool TWindowPanels::MemoVisible() const
{
    return !m_w.PanelDBmemo->isHidden();
}

// Without a contact panel there is no filter and each row passes.
bool TWindowPanels::ContactRowPasses(Dataset& dataset)
{
    return !m_w.ContactPanel || m_w.ContactPanel->FilterRecord(dataset);
}

// ---- the window's parts ----

QPlainTextEdit* TWindowPanels::Memo1() const
{
    return m_w.Memo1;
}

QWidget* TWindowPanels::RecordArea() const
{
    return m_w.PanelDBright;
}

QTableWidget* TWindowPanels::RecordGrid() const
{
    return m_w.StringGridDB;
}

// An index outside the panes gives null rather than reading past the array, so callers have to
// test the result.
QWidget* TWindowPanels::NavPane(int index) const
{
    return index >= 0 && index < TFormPIndex::kNavPaneCount ? m_w.m_navPanes[index] : nullptr;
}

TImportList* TWindowPanels::ImportList() const
{
    return m_w.m_importList;
}

TContactPanel* TWindowPanels::Contacts() const
{
    return m_w.ContactPanel;
}

QStringList TWindowPanels::CurrentRecordFiles()
{
    TRecordFileList& files = m_w.RecordFileList();
    // The search has to run before the list is read, and its count decides: with nothing found an
    // empty list is returned without consulting RecordFiles.
    return files.ActionSearchDoc() > 0 ? files.RecordFiles() : QStringList();
}

QString TWindowPanels::SelectedImportFile() const
{
    // value(0) gives the first of several selected files, and an empty string when none is
    // selected.
    return m_w.m_importList ? m_w.m_importList->SelectedFiles().value(0) : QString();
}

QString TWindowPanels::PublDocFilename(const QString& name) const
{
    TDocumentNames* names = m_w.DocumentNames();
    return names ? names->GetPublDocFilename(QString(), name) : QString();
}

// ---- the contact panel's window parts ----

QRect TWindowPanels::HandOverRect() const
{
    QWidget* grid = m_w.GridPage ? static_cast<QWidget*>(m_w.GridPage->DBGrid1) : nullptr;
    if (!grid)
        return QRect();
    const QPoint topLeft = grid->mapToGlobal(QPoint(0, 0));
    // The rectangle is in screen coordinates and takes in the record panel's width but the grid's
    // height. A grid of 800 by 600 at (100, 50) with a panel of 300 gives 1100 by 600 from the
    // same corner.
    return QRect(topLeft,
                 QSize(grid->width() + (m_w.PanelDBright ? m_w.PanelDBright->width() : 0), grid->height()));
}

// False means that the grid page is not the current one, and the caller has to look elsewhere.
// True may come with no files at all. The names are appended, so whatever the list already held
// stays in it.
bool TWindowPanels::SelectedDocumentFiles(QStringList& files) const
{
    const QWidget* page = m_w.PageControlMain ? m_w.PageControlMain->currentWidget() : nullptr;
    if (!page || page != m_w.TabSheetDBGrid || !m_w.m_documentList)
        return false;
    for (const auto& file : SelectedRecordFiles())
        files << file.first;
    return true;
}

QString TWindowPanels::BrowserPageHtml()
{
    if (!m_w.m_browser.BrowserIsVisible())
        return QString();
    TWebBrowser* view = m_w.m_browser.View();
    if (!view)
        return QString();
    // The script answers later; the mail waits for it a few seconds at most.
    auto result = std::make_shared<std::optional<QString>>();
    // The callback holds its own share of the result, so an answer that comes after the waiting
    // has ended still writes to valid memory. The value of the script is its last expression, the
    // call of GetHTML; innerHTML leaves out the html tag itself.
    view->ExecuteJavaScript(
        QStringLiteral("function GetHTML(){return document.documentElement.innerHTML;} GetHTML();"),
        [result](const QVariant& html) { *result = html.toString(); });
    QElapsedTimer waited;
    waited.start();
    // Events are handled while waiting so that the answer can come in. Clicks and timers are
    // handled as well, so the page or the record may have changed when this returns. After 5000 ms
    // the result is an empty string.
    while (!result->has_value() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return result->value_or(QString());
}

// ---- the trees' window parts ----

QString TWindowPanels::BrowserTitle() const
{
    return m_w.m_browser.LastPageTitle;
}

// Gives the same files as GridSelectedFiles, but also writes a trace line and shows the count to
// the user. A selected count of 0 is shown as 1.
QStringList TWindowPanels::GridDragFiles()
{
    TraceLine(QStringLiteral("StartDrag DBGRid1:") + StreamLabel());
    m_w.m_status.Userinfo(
        QStringLiteral("%1 items geselecteerd").arg(qMax(1, m_w.GridPage->DBGrid1->SelectedCount())));
    return m_w.GetDBGridSelectedfiles();
}

QStringList TWindowPanels::GridSelectedFiles() const
{
    return m_w.GetDBGridSelectedfiles();
}

QString TWindowPanels::ConnectionStatusHtml() const
{
    return m_w.ConnectionStatusHtml();
}

// ---- the import list's window parts ----

Dataset* TWindowPanels::StreamQuery() const
{
    // The query is a member of the data module, so the caller must not delete the pointer or keep
    // it longer than the module lives.
    return m_w.m_datamodule ? &m_w.m_datamodule->QueryTavo : nullptr;
}

QSqlDatabase TWindowPanels::StreamDatabase() const
{
    // Without a data module the result is a default QSqlDatabase, for which isValid is false.
    // Database answers the same for the grid commands.
    return m_w.m_datamodule ? m_w.m_datamodule->MyConnection1.Database() : QSqlDatabase();
}

QString TWindowPanels::ProjectFolder(const QString& prnr) const
{
    return m_w.ProjectSubdir(prnr);
}

bool TWindowPanels::TextSearchHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* box = m_w.ComboboxTextSearch;
    // The focus counts whether the box itself or a widget inside it holds it.
    return box && focus && (focus == box || box->isAncestorOf(focus));
}

// Copies the current row of the contacts query into a map of strings. The keys are in lower case,
// so a field "Naam" has to be looked up as "naam". The map is empty without a data module, with a
// closed query or without rows.
QVariantMap TWindowPanels::CurrentContact() const
{
    QVariantMap contact;
    if (!m_w.m_datamodule)
        return contact;
    const Dataset& q = m_w.m_datamodule->QueryLeft;
    if (!q.Active() || q.IsEmpty())
        return contact;
    for (int i = 0; i < q.FieldCount(); ++i)
        contact.insert(q.Fields(i)->FieldName().toLower(), q.Fields(i)->AsString());
    return contact;
}

QString TWindowPanels::BrowserUrl() const
{
    return m_w.m_browser.Url();
}

void TWindowPanels::SetDropTargetText(const QString& text)
{
    // Without the callbacks object the text is dropped, not kept for later.
    if (m_w.m_callbacks)
        m_w.m_callbacks->DropTargetText = text;
}

QString TWindowPanels::WebDocLink(const QString& fileName) const
{
    return m_w.m_datamodule ? CurrentWebDocLink(m_w.Paths(), fileName, m_w.m_datamodule->QueryTavo)
                            : QString();
}

bool TWindowPanels::AltPreviews() const
{
    return TabIsDocuments(StreamLabel());
}

Qt::KeyboardModifiers TWindowPanels::HeldKeys() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

QList<QPair<QString, QString>> TWindowPanels::SelectedRecordFiles() const
{
    return m_w.m_docExport ? m_w.m_docExport->SelectedRowFiles() : QList<QPair<QString, QString>>();
}

// The check on unsaved changes comes first, because after it the open goes ahead. False means that
// check held it back; true says that opening was tried, not that the file could be read.
bool TWindowPanels::OpenCollectionFile(const QString& file)
{
    if (!m_w.m_portal.CheckVTnewsSavedAct())
        return false;
    // A file that cannot be read says why itself.
    m_w.m_portal.VTnewsFileOpenAccept(file);
    return true;
}

QString TWindowPanels::RecordFileSelected() const
{
    return m_w.m_recordFiles.CurrentFile();
}

Dataset* TWindowPanels::ContactsQuery() const
{
    return m_w.m_datamodule ? &m_w.m_datamodule->QueryLeft : nullptr;
}

// A browser form registered with the auxiliary forms takes precedence. Otherwise the window's own
// one is made at the first call and reused after that, so repeated calls do not pile up windows.
// The registered forms are asked each time, so one that is added later takes over.
TFormBrowser* TWindowPanels::BrowserWindow()
{
    auto* form = m_w.m_auxiliaryForms.Get<TFormBrowser>();
    if (!form) {
        if (!m_w.m_ownBrowserWindow)
            m_w.m_ownBrowserWindow = new TFormBrowser(m_w.m_settings.ThisUser, &m_w);
        form = m_w.m_ownBrowserWindow;
    }
    return form;
}

QAction* TWindowPanels::WebIndexPublishAction() const
{
    return m_w.ActionVTnavPublish;
}

QAction* TWindowPanels::QueryToolBarAction() const
{
    return m_w.ActionToolBarQuery;
}

QPlainTextEdit* TWindowPanels::MemoSql() const
{
    return m_w.MemoSql;
}

QComboBox* TWindowPanels::TextSearchBox() const
{
    return m_w.ComboboxTextSearch;
}

QAction* TWindowPanels::GridSumAction() const
{
    return m_w.m_gridCommands ? m_w.m_gridCommands->ActionDBGridSelectedSum : nullptr;
}

bool TWindowPanels::NavigatorAllowsEdit() const
{
    const TDBNavigator* navigator = m_w.GridPage->DBNavigator1;
    // Editing needs both: a navigator that is enabled and the edit button among its visible
    // buttons. NavigatorEnabled tests just the first.
    return navigator->isEnabled() && (navigator->VisibleButtons() & nbEdit);
}

// ---- the main grid's window parts ----

QStringList TWindowPanels::ProjectList()
{
    // The list is read from disk when it is empty and served from memory after that. A root
    // without projects is therefore read again on each call, and folders made outside the program
    // do not show until the list is reloaded.
    if (m_w.MyProjectList.isEmpty())
        m_w.Paths().ListProjectDirs(m_w.Paths().GetRootIndex(), m_w.MyProjectList);
    return m_w.MyProjectList;
}

bool TWindowPanels::PickValue(const QString& caption, QString& value, const QStringList& values)
{
    return m_w.pickValue(caption, value, values);
}

bool TWindowPanels::PickText(const QString& caption, const QString& prompt, const QString& defaultText,
                             const QStringList& items, QString& value)
{
    return InputComboDialog(caption, prompt, defaultText, value, true, items);
}

QSqlDatabase TWindowPanels::Database() const
{
    return m_w.m_datamodule ? m_w.m_datamodule->MyConnection1.Database() : QSqlDatabase();
}

// The result is kept from the creation itself; the project list is reloaded whether that succeeded
// or not, as some folders may have been made. The expert output comes after the reload, so it
// shows the new list.
bool TWindowPanels::CreateProjectDirs(const QString& projectFolder)
{
    // The settings dialog's folder set (the office's own, read when the
    // dialog was made): a dialog made only for this would have none and
    // make the index folder alone.
    const bool made = PagesDlgOf(&m_w, m_w.m_settings)->CreateProjectFolders(projectFolder);
    // The project box offers the new folders too.
    m_w.reloadProjectList();
    if (ExpertMode())
        m_w.Memo1->appendPlainText(QStringLiteral("MyProjectlist:") +
                                   m_w.MyProjectList.join(QStringLiteral("\r\n")));
    return made;
}

QStringList TWindowPanels::CheckedThemes() const
{
    return VTCheckedThemes(m_w.m_portal.WebIndex().tree);
}

// ---- the text search's window parts ----

bool TWindowPanels::ShowFieldSearchDialog()
{
    // The dialog is given the search box itself, not a copy of its text. False also covers the
    // case that there is no dialog.
    TFormDBTextSearch* dialog = m_w.formDBTextSearch();
    return dialog && dialog->AComboboxTextSearch(m_w.ComboboxTextSearch);
}

bool TWindowPanels::PreviewShown() const
{
    return m_w.m_preview.ActionPreviewShow && m_w.m_preview.ActionPreviewShow->isChecked();
}

void TWindowPanels::SetPreviewShown(bool shown)
{
    // The checked state of the action is what PreviewShown reads back. Setting the state it
    // already has emits no signal.
    if (m_w.m_preview.ActionPreviewShow)
        m_w.m_preview.ActionPreviewShow->setChecked(shown);
}

// A focused node in a tree that is not on the screen does not count. Ask this before the two
// methods below, which use the focused node without testing for it.
bool TWindowPanels::CollectionHasFocusedNode() const
{
    TLinkTreeView* view = m_w.m_portal.View(PortalTree::Collection);
    return view && view->isVisible() && m_w.m_portal.Document(PortalTree::Collection).tree.focusedNode();
}

void TWindowPanels::CollectionInsertAfterFocused(const QString& title, const QString& link)
{
    TTreePanels& portal = m_w.m_portal;
    TLinkTree& tree = portal.Document(PortalTree::Collection).tree;
    if (TVTNode* node = VTInsertNode(tree, tree.focusedNode(), TAttachMode::InsertAfter,
                                     TNodeData(title, QString(), link, QString()))) {
        // The new node takes the focus, so a series of insertions keeps its order: adding A and
        // then B after X gives X, A, B. The view follows if there is one, and the collection is
        // marked as changed just when a node was really inserted.
        tree.setFocusedNode(node);
        if (TLinkTreeView* view = portal.View(PortalTree::Collection))
            view->setCurrentIndex(tree.indexOf(node));
        portal.SetChanged(PortalTree::Collection);
    }
}

void TWindowPanels::CollectionReplaceFocusedLink(const QString& link)
{
    // The link has to be in row 2 of the grid before StringGridLeave is called; the other way
    // round that call would still find the old link.
    m_w.m_portal.SetGridRow(PortalTree::Collection, 2, link);
    m_w.m_portal.StringGridLeave(PortalTree::Collection);
}

} // namespace tavo
