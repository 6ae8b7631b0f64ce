#pragma once

// The main window's layout as the stream features and the project selection
// see it: the stream label and stream actions, the pages and panels a stream
// shows or hides, the text-search box, the project box's neighbours, the
// grid's state and the memo editor. The window owns one and hands it out in
// place of itself.

#include "communication/contactpanelwindow.h"
#include "database/gridcommands_ui.h"
#include "database/griddialogs.h"
#include "database/maingrid_ui.h"
#include "database/projectservices.h"
#include "database/streamservices.h"
#include "database/textsearch.h"
#include "mainwindow/documentlist_ui.h"
#include "mainwindow/htmltools_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/previewbrowser_ui.h"
#include "mainwindow/storagelocations_ui.h"
#include "mainwindow/toolcommands_ui.h"
#include "mainwindow/windowcommands_ui.h"
#include "webportal/portalwindowparts_ui.h"

class QAction;
class QComboBox;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace tavo {

class TContactPanel;
class TFormPIndex;
class TImportList;

class TWindowPanels : public StreamServices,
                      public ProjectServices,
                      public PortalWindowParts,
                      public ContactPanelWindow,
                      public TreeWindowParts,
                      public ImportWindowParts,
                      public PreviewWindowParts,
                      public DocumentListWindow,
                      public HtmlToolsWindow,
                      public WindowCommandWindow,
                      public ToolCommandWindow,
                      public StorageLocationWindow,
                      public MainGridWindow,
                      public GridDialogs,
                      public GridCommandsWindow,
                      public TextSearchWindow
{
public:
    explicit TWindowPanels(TFormPIndex& window) : m_w(window) {}
    TWindowPanels(const TWindowPanels&) = delete;
    TWindowPanels& operator=(const TWindowPanels&) = delete;

    // ---- StreamServices (StreamLabel also ContactPanelWindow, ImportWindowParts,
    // WindowCommandWindow, StorageLocationWindow) ----
    QString StreamLabel() const override;
    void SetStreamLabel(const QString& text) override;
    void UncheckFilterAction() override;
    QString ActivePageCaption() const override;
    void ToolBarProjectRelayout() override;
    void SetStreamActionChecked(const QString& actionName, bool checked) override;
    void ShowGridPage() override;
    void PageControlMainSet() override;
    void SetLocationsGridVisible(bool visible) override;
    void SetRecordAreaEnabled(bool enabled) override;
    void SetDropPanelVisible(bool visible) override;
    void SetMailSelectionEnabled(bool enabled) override;
    void SetNewDocumentEnabled(bool enabled) override;
    void SetCreateDocumentCaption(const QString& caption) override;
    void SetFolderBoxItems(const QStringList& items) override;
    QString TextSearchText() const override;
    QStringList TextSearchItems() const override;
    void SetTextSearchText(const QString& text) override;
    void FillTextSearchBox(Dataset& dataset, int fieldIndex) override;
    void DropDownTextSearchBox() override;
    void FlushKeyboardMessages() override;
    void LeftTabSet(int index) override;
    QString ProjectFolderFromDirsList(const QString& name) override;
    void SetShellFolder(const QString& folder) override;
    void ShellFolderUp() override;
    void ListViewPicturesShow(const QString& folder) override;
    void ActionImageBrowseExecute() override;
    bool NavigatorAllowsEdit() const override;

    // ---- ProjectServices (LabelZoek also ImportWindowParts) ----
    void ActivateMainWindow() override;
    bool PageControlMainVisible() const override;
    bool FocusPageControlMain() override;
    int PageControlMainListRows() const override;
    QString LabelZoek() const override;
    void SetLabelZoek(const QString& text) override;
    void ThisUserSetCloud(int index) override; // also DocumentListWindow
    void ThisUserKeepCloud(int index) override;
    void ThisUserSetCloudListed(int index) override;
    void CloudsSetEnabled() override;
    int IsDocCloud(const QString& fileName) const override;
    void PopupServerMenu() override;
    void TimerMijnTimerDo() override;
    QString FolderSourceText() const override;
    bool FolderSourceIsFirstItem() const override;
    void CmbBoxFolderSourceChange() override;
    bool ContactOnlyThisProject() const override;
    void CheckBoxContactClick() override;
    bool GridHasFocus() const override;
    bool GridEditorOpen() const override;
    bool AltOrCtrlDown() const override;
    void ClearGridSortMark() override;
    void ClearGridSelection() override;
    bool NavigatorEnabled() const override;
    bool ShowRecordChecked() const override;
    void SetFilterActionChecked(bool checked) override;
    void BindMemo(const QString& fieldName, bool visible) override;
    bool MemoVisible() const override;
    bool ContactRowPasses(Dataset& dataset) override;

    // ---- PortalWindowParts ----
    QStringList CurrentRecordFiles() override;
    QString SelectedImportFile() const override;
    QString PublDocFilename(const QString& name) const override;

    // ---- ContactPanelWindow ----
    QRect HandOverRect() const override;
    bool SelectedDocumentFiles(QStringList& files) const override;
    QString BrowserPageHtml() override;

    // ---- TreeWindowParts ----
    QString BrowserTitle() const override;
    QStringList GridDragFiles() override;

    // ---- ImportWindowParts (StreamLabel and LabelZoek above) ----
    Dataset* StreamQuery() const override;
    QSqlDatabase StreamDatabase() const override;
    QString ProjectFolder(const QString& prnr) const override;
    bool TextSearchHasFocus() const override;
    QVariantMap CurrentContact() const override;
    QString BrowserUrl() const override;
    void SetDropTargetText(const QString& text) override;

    // ---- PreviewWindowParts (RecordFileSelected below) ----
    QString WebDocLink(const QString& fileName) const override;
    bool AltPreviews() const override;
    Qt::KeyboardModifiers HeldKeys() const override;

    // ---- DocumentListWindow (ThisUserSetCloud above) ----
    QList<QPair<QString, QString>> SelectedRecordFiles() const override;
    bool OpenCollectionFile(const QString& file) override;

    // ---- HtmlToolsWindow (RecordFileSelected also PreviewWindowParts) ----
    QString RecordFileSelected() const override;
    TFormBrowser* BrowserWindow() override;
    Dataset* ContactsQuery() const override;

    // ---- WindowCommandWindow (StreamLabel above) ----
    QStringList GridSelectedFiles() const override;

    // ---- ToolCommandWindow ----
    QString ConnectionStatusHtml() const override;

    // ---- MainGridWindow (GridSelectedFiles above) ----
    QStringList ProjectList() override;

    // ---- GridDialogs ----
    bool PickValue(const QString& caption, QString& value, const QStringList& values) override;
    bool PickText(const QString& caption, const QString& prompt, const QString& defaultText,
                  const QStringList& items, QString& value) override;

    // ---- GridCommandsWindow ----
    QSqlDatabase Database() const override;
    bool CreateProjectDirs(const QString& projectFolder) override;
    QStringList CheckedThemes() const override;

    // ---- TextSearchWindow ----
    bool ShowFieldSearchDialog() override;
    bool PreviewShown() const override;
    void SetPreviewShown(bool shown) override;
    bool CollectionHasFocusedNode() const override;
    void CollectionInsertAfterFocused(const QString& title, const QString& link) override;
    void CollectionReplaceFocusedLink(const QString& link) override;

    // ---- the window's parts the menu installers and tools reach ----
    // Each is the window's own member (null before it is made); the object
    // names stay on the widgets for the settings and the tests.
    QPlainTextEdit* Memo1() const;             // the scratch memo
    QWidget* RecordArea() const override;      // PanelDBright: the record panel and its files
    QTableWidget* RecordGrid() const override; // StringGridDB: the record panel's grid
    QWidget* NavPane(int index) const;         // a pane of the navigation bar (TFormPIndex::NavPane)
    TImportList* ImportList() const;           // the import list of the drop panel
    TContactPanel* Contacts() const override;  // the contacts pane's panel
    QAction* WebIndexPublishAction() const;    // ActionVTnavPublish
    QAction* QueryToolBarAction() const;       // ActionToolBarQuery (view menu)
    QAction* GridSumAction() const;            // ActionDBGridSelectedSum of the grid commands
    QPlainTextEdit* MemoSql() const;           // the SQL memo of the expert page
    QComboBox* TextSearchBox() const;          // ComboboxTextSearch

private:
    // "Urenopgave" on its own stream: disabled, with the reason as tooltip.
    void FollowHoursReportAction(const QString& stream);

    TFormPIndex& m_w;
};

} // namespace tavo
