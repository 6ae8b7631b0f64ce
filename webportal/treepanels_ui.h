#pragma once

// The collection (VTnews) and web-index (VTnav) trees on the main window's
// navigation panes: each a tool bar, the tree view over its TLinkTree and the
// item editor grid whose rows 0-3 mirror the focused item and from which new
// items take their fields. The panels carry the commands of the trees
// (insert, delete, move, edit through the item dialog, clipboard, drag and
// drop, find, filter, marking, columns), the save questions and the loading
// with the project. The window hands them its stream features and grid.

#include "database/streamservices.h"
#include "foundation/auxiliaryforms_ui.h"
#include "webportal/formrssedit_ui.h"
#include "webportal/portalpanels.h"
#include "webportal/portalwindowparts_ui.h"
#include "webportal/treecommands.h"
#include "webportal/treewizards.h"

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QTableWidget;
class QToolBar;
class QToolBox;

namespace tavo {

class Dataset;
class TDBGrid;
class TLinkTreeDocument;
class TCurrentProject;
class TPaths;
class TProgramSettings;
class TUserSettings;
class TStreams;
class TTreePanels;

// The tree view of one link tree: drags carry the source's object name,
// drops are handed to the panels with the place under the mouse.
class TLinkTreeView : public QTreeView
{
    Q_OBJECT
public:
    TLinkTreeView(TTreePanels& panels, QWidget* parent);

    // The node under a point of the viewport and where a drop there goes:
    // the upper quarter before it, the lower quarter after it, else as its
    // last child; Nowhere off the nodes.
    TAttachMode DropModeAt(const QPoint& pos, TVTNode*& node) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TTreePanels& m_panels;
};

// The MIME type that names the widget a drag inside the window came from.
inline constexpr const char* kDragSourceMimeType = "application/x-tavo-drag-source";

class TTreePanels : public QObject, public TPortalPanels
{
    Q_OBJECT
public:
    // Pane indexes of the navigation bar.
    static constexpr int kCollectionPanel = 1;
    static constexpr int kWebIndexPanel = 2;

    // The program's settings (the user's last project, the Tavoport folder,
    // the author; the folders and addresses) and the current project; the
    // window's parts; the program's auxiliary windows (QR code, theme pick,
    // publisher).
    TTreePanels(TProgramSettings& settings, const TCurrentProject& project, TreeWindowParts& window,
                TAuxiliaryForms forms);
    ~TTreePanels() override;

    // Builds the two panes into the pages of the navigation bar; `window`
    // parents the item dialog. A page that is a TLazyPage gets its tree view
    // when it is first shown or the view is first asked for (View), through
    // BuildView.
    void BuildPanes(QToolBox* navBar, QWidget* collectionPage, QWidget* webIndexPage, QWidget* window);
    void BuildView(PortalTree tree);
    // Puts a command on the tree's tool bar (made with the view), after
    // those there; nullptr puts a separator.
    void AddToolBarAction(PortalTree tree, QAction* action);
    // The stream features, the grid page's grid and the main query.
    void Attach(const StreamWindowParts& parts, TStreams* streams, TDBGrid* grid, Dataset* query);
    // The portal's publishing commands (an uploaded file is published
    // through them) and the window's scratch memo (the variables' text).
    void SetPublishing(class TPortalPublishing* publishing);
    void SetWorkMemo(QPlainTextEdit* memo);

    // ---- PortalServices ----
    bool CheckVTnewsSavedAct() override;
    bool CheckVTnavSavedAct() override;
    void VTnavClear() override;
    void VTnewsFileOpen2BeforeExecute() override;
    void VTnewsAutoload(const QString& AFilename) override;
    void VTnavAutoload(const QString& AFilename) override;
    void ActionVTnewsInsertDBGridSelectedExecute() override;
    void VTSearchAndReplace(PortalTree tree, const QString& ASearch, const QString& AReplace) override;
    void DBFilterSetToTheme(const QString& ATheme) override;
    // Asks for the publish column picker to list the stream's fields.
    void FormDBHtmlSetListboxToTab() override { emit listboxToTabRequested(); }

    // ---- the trees and their editors ----
    // Made now when it is not yet.
    TLinkTreeView* View(PortalTree tree) const;
    // The item editor of the tree, made now when it is not yet.
    QTableWidget* Grid(PortalTree tree);
    TLinkTreeDocument& Document(PortalTree tree) const;
    QString GridRow(PortalTree tree, int row) const;
    void SetGridRow(PortalTree tree, int row, const QString& text);
    // The item dialog, made when first asked for.
    TFormRSSEdit& RSSEdit();
    // Null before the panes are built.
    TFormRSSEdit* RSSEditForm();
    // The tree of the active pane; none when neither tree pane is active.
    std::optional<PortalTree> ActiveTree() const;
    // The command of that name (object name of its action).
    QAction* Command(const QString& name) const;
    // The tree's popup menu; null before the panes are built.
    QMenu* Popup(PortalTree tree) const;

    // Whether an item made from a document record links the published
    // document instead of the local file.
    bool LinkPublishedDocuments() const { return m_linkPublished; }
    void SetLinkPublishedDocuments(bool published) { m_linkPublished = published; }

    bool WebIndexChanged() const;
    // Marks the tree changed: flag and hint "<file>(gewijzigd)".
    void SetChanged(PortalTree tree);

    // ---- commands ----
    void ActionVTInsertExecute();
    void ActionVTInsertChildLastExecute();
    void ActionVTnavInsertExecute();
    void ActionVTDeletenodesExecute();
    void ActionVTdeleteChildrenExecute();
    void MoveUp(PortalTree tree);
    void MoveDown(PortalTree tree);
    void ActionVTTitleStatusExecute();
    void ActionVTtavoItemTextSetExecute();
    void ActionVTClipboardCopyExecute();
    void ActionVTCutToClipboardExecute();
    void ActionVTPasteFromClipboardExecute();
    void ActionVTeditExecute();
    void StringGridVTDblClick();
    void ActionVTNavEditExecute();
    // The grid rows 0-3 into the focused node; marks the tree changed.
    void StringGridLeave(PortalTree tree);
    // "Tekst naar collectie item": the text file selected in the record's
    // document list becomes the focused collection item's description; false
    // (told why) without an item, a selected file or a ".txt" file.
    bool Tekstnaarcollectieitem1Click();
    void ActionNewCollectionExecute();
    bool SaveTree(PortalTree tree);
    void WebmenuReloadClick();
    void DefaultWebmenu1Click();
    void VTFind(PortalTree tree);
    void VTSelectCheckedClick(PortalTree tree);
    void ActionVTMarkExecute();
    void ActionVTMarkLinkedDocsExecute();
    void VTnewsShowFilter(PortalTree tree);
    bool VTnewsFilterLink(const QString& link);
    void ShowColumn(int column, bool visible);
    void ActionVTColumnsOffExecute();
    // "Open In New Window" and "Open in nieuwe browser": the focused
    // collection item's link opened by the desktop (nothing without an item).
    void ActionVTOpenInNewWindowExecute();
    void ActionWebbrowserOpenExtExecute();
    // Rows 0-3 of the collection's editor from the current record or page.
    bool GetDataFromTavo();
    // The index of the record's best file for an item (selected in the list).
    QString ListviewOpenGetpriorityFilename(const QString& extensions);
    // Inserts the grid's selected records after (Ctrl: as last children of)
    // the focused collection item.
    void VTDBGridInsertSelected(bool childMode);

    // ---- tree files ----
    // "&Open Collectie": the project's own project.dat again, then the open
    // dialog; "&Open Collectie...": the dialog in the project's text folder.
    void VTnewsFileOpenExecute();
    void VTnewsFileOpen2Execute();
    void VTnewsFileOpenBeforeExecute();
    // Opens a collection by its extension (".dat", ".xml", ".txt"); false
    // when nothing was read.
    bool VTnewsFileOpenAccept(const QString& file);
    // Reads a tree XML file in front of the tree's items; false, having
    // said why, when it cannot be read.
    bool VTtavoOpenXMLFile(PortalTree tree, const QString& file);
    // "Open Webmenu Sjablooncollectie": a web index from the web templates.
    void VTnavFileOpenExecute();
    bool VTnavFileOpenAccept(const QString& file);
    // "Bewaar Collectie &Als...": the save dialog, then by extension.
    void VTnewsFileSaveAsExecute();
    bool VTnewsFileSaveAsAccept(const QString& file);
    // "Webmenu opslaan": the save dialog with menuacces.dat, then
    // menuacces.txt, the tree file and the project's password list.
    void VTnavFileSaveExecute();
    bool VTnavFileSaveAccept(const QString& file);
    // The item editor's date row of the active pane's tree set to now.
    void VTPopupSetDateToNowClick();
    // The folder the collection's open dialog starts in.
    QString NewsOpenFolder() const { return m_newsOpenFolder; }

    // ---- wizards, imports and exports ----
    // "Wizzard Webmenu": the web index rebuilt as the standard menu with the
    // project's themes, after the save question; VTnavWizzard is how the
    // portal's page builders ask for it.
    void VTNavWebmenuwizzard();
    void VTnavWizzard() { VTNavWebmenuwizzard(); }
    void ActionVTnewsWizardExecute();
    // Reads a local feed file under the focused collection item.
    bool Xml2VTnews(const QString& file);
    // "Nieuws ophalen": the feeds of the focused item and its following
    // siblings whose link ends in ".xml".
    void ActionVTrssGetExecute();
    // "RSS nieuws ophalen": the feed of the focused item added under it
    // (VTtavoRSSdownload); its children stay.
    void ActionVTGettRSSExecute();
    bool VTtavoRSSdownload();
    bool RefreshNodeNews(TVTNode* node);
    void ActionTreePasteFromClipboardExecute();
    void ActionVTreeImportXMLExecute();
    // A tree XML file in front of the collection's items, which then count
    // as changed; false (and said why) when it cannot be read.
    bool VTtavoOpenXMLFile(const QString& file);
    bool ActionVTnewsExportXmlExecute();
    void ActionVTnewsExportTxtExecute();
    void ActionVTPDFConcatExecute();
    void ActionVTnewsDoCheckedExecute();
    // Runs the first checked channel (its hint goes to "Do Checked").
    void VTnewsExportRunChecked();
    // Clears the check marks of all channels.
    void VTnewsExportUncheckAll();
    // "Export Collectieselectie": the page of the selection in the browser.
    void ActionVTree2HtmlExecute();
    // "Export als pure Html", "Export Bootstrapmenu".
    void ActionVTnewsExportHtmlPureExecute();
    // "Export als RSS": the feed of the active pane's tree from its focused item.
    void ActionVTnewsExportRssExecute();
    // "Export Thumbnail Gallerij" from the web templates' "#tavogallery.html".
    void ActionVTnewsExportThumbnailGaleryExecute();
    // "Export Media Gallerij" (the selection) and "Export Image Gallerij"
    // (the checked leaves) from the web templates' "#TAVOmediagallery.html".
    void ActionVTnewsExportMediaGalleryExecute(bool imagesOnly);
    // The selected items' links relative to their parents', or absolute.
    void LinksRelativeOrAbsolute(PortalTree tree, bool relative);
    // "Update MenuLinks" on the collection.
    void ActionVTUpdateMenuLinksExecute();
    // "Export als Treeview": the focused item and its following siblings as
    // a tab-indented tree in the theme pick dialog.
    void ActionVTnewsExportAsTreeviewExecute();
    // "Export Bim Gallerij" from the web templates' "#tavogallery.html".
    void ActionVTnewsExportBimGalleryExecute();
    // "Export Htm-Composiet naar TAVO": the checked children's texts as one
    // document, put on the import list.
    bool ActionVTnewsExportHtmlCompositExecute();
    // "Export naar TAVO": the collection file into the Tavoport folder on
    // the "Uitgegaan" stream; false when it could not be written.
    bool ActionVTnewsExportToTavoExecute();
    bool Vnews2tavoAsDat();
    // "Selectie naar Tavoport (.html)": the page of the selection.
    bool ActionVTnews2TavoAsHtmlExecute();
    bool VTnews2tavoAsHtml();
    // "Save naar Database" and "Import uit database": the collection as the
    // rows of its tree id in `vtnews`, and back.
    bool ActionVTnewsExportDatabaseExecute();
    bool ActionVTnewsDatabaseImportExecute();
    // "Maak Kaart": the checked items as a map page opened by the shell.
    void ActionVTtree2MapExecute();
    // "QR link": the QR dialog with the focused item's link.
    void ActionVTQRlinkExecute();
    // "Download Linked Files": the selected items' linked files into a
    // chosen folder.
    void ActionVTDownloadLinkedFilesExecute();
    // "Layout": steps through the layout switches of the HTML exports.
    void ActionVTlayoutExecute();
    // Shows the switches' picture index on the layout command.
    void VTlayoutImageIndexSet();
    // "Auto Webmenu": the tab-indented menu of the used themes on the clipboard.
    void ActionAutoWebmenuExecute();
    // "Vul variabelen in": the variable items above the focused item filled
    // into the expert memo's text, shown in the browser.
    void ActionVTreeFillVarsExecute();
    // "Index Selectie -> Html": the web index as a page in the browser.
    void ActionVTnav2HtmlExecute();
    // "(Import RSS)": a new record of the grid from the item editor's
    // description read as comma-separated values.
    void TryImportRSS();
    // "Import tekstbestand": a tab-indented text's lines as items under the
    // focused collection item (at the top without one).
    void ActionVTTavoLoadFromTxtFileExecute(const QString& file = {});

    // The theme list of a stream (its query run first).
    ThemeSource Themes;

    // ---- events ----
    void FocusChanged(PortalTree tree, TVTNode* node);
    void DoubleClick(PortalTree tree, Qt::KeyboardModifiers keys);
    void Click(PortalTree tree, Qt::KeyboardModifiers keys);
    // A drop on a tree; false when refused.
    bool Drop(PortalTree tree, const QMimeData* data, TVTNode* target, TAttachMode mode,
              Qt::KeyboardModifiers keys);
    bool AcceptsDrag(PortalTree tree, const QMimeData* data);
    // Starts a drag of the grid's records (the grid's viewport watch).
    void StartGridDrag();
    // A node from rows 0-3 of the tree's item editor (dated now) placed
    // by the reference; marks the tree changed.
    TVTNode* insertFromGrid(PortalTree tree, TVTNode* reference, TAttachMode mode, bool checked);
    void focusNode(PortalTree tree, TVTNode* node);

signals:
    // What the trees ask of the window; the window connects them.
    // Runs a report file on the "Database" stream.
    void reportRequested(const QString& file);
    // A file opened with its program; a folder shown in the file manager.
    void fileOpenRequested(const QString& file);
    void folderShowRequested(const QString& folder);
    // A file for the import list, as its selected last item.
    void importFileAdded(const QString& file);
    // The portal's home-page editor of the project.
    void homepageEditRequested();
    // The register record of a local document's link shown in the grid.
    void linkedDocRequested(const QString& link);
    // An item editor was just made (they are made when first asked for).
    void itemEditorMade(QTableWidget* grid);
    // A message for the window's second status bar.
    void statusMessage(const QString& text);
    // The stream fetched: the publish column picker lists its fields.
    void listboxToTabRequested();

protected:
    void showStatusMessage(const QString& text) override { emit statusMessage(text); }
    QString projectPasswordFile() const override;

private:
    void setNavPanel(int index);
    struct Side;
    Side& side(PortalTree tree) const;
    PortalTree treeOf(const TLinkTreeView* view) const;
    // The tree with the keyboard focus, else the tree of the active pane.
    std::optional<PortalTree> activeControl() const;
    friend class TLinkTreeView;
    void buildPane(Side& s, QWidget* page);
    void buildView(Side& s);
    // The view's tooltip, kept for a view made later.
    void setViewToolTip(Side& s, const QString& text);
    // A command whose key works while the view has the focus.
    void addViewAction(Side& s, QAction* action);
    void addToolBarAction(Side& s, QAction* action);
    // Expands the node in the view, or in the tree while there is no view.
    void expandNode(Side& s, TVTNode* node);
    void buildEditor(Side& s);
    void addEditorCommands(QTableWidget* grid);
    // Empties the rows of the tree's item editor.
    void clearEditor(PortalTree tree);
    void buildCollectionCommands(Side& s);
    void buildWebIndexCommands(Side& s);
    void buildCollectionExports(Side& s);
    void buildCollectionFileCommands(Side& s);
    void buildWebIndexFileCommands(Side& s);
    bool openTreeFile(PortalTree tree, const QString& file);
    QAction* addCommand(Side& s, const QString& name, const QString& caption, const QString& hint,
                        const QKeySequence& key, const std::function<void()>& run);
    void nodeToGrid(PortalTree tree, const TVTNode* node);
    void syncView(PortalTree tree);
    bool editThroughDialog(PortalTree tree, const QString& caption, bool fromGrid);
    void gridToDialog(PortalTree tree);
    void dialogToGrid(PortalTree tree);
    bool checkSaved(PortalTree tree);
    void openLinkOnDoubleClick(const QString& link);
    void status(const QString& text);
    void loadedIntoView(PortalTree tree);
    void loadTree(PortalTree tree, const QString& file);
    // Fetches the node's feed (http/https or a local file) and adds its
    // items under the node, replacing its children when asked.
    bool fetchNews(TVTNode* node, bool replace);
    void showHtml(const QStringList& lines);
    QString projectTextFolderFile(const QString& name) const;
    QString tavoportFile(const QString& name) const;
    // The stream's themes; drawings' author codes get the drawing's subject.
    QStringList themeEntries(const QString& stream);
    bool saveUtf8(const QString& file, const QStringList& lines);
    // The page template of the web templates folder; false, having said that
    // the program is not set up for it, when it cannot be read.
    bool webTemplate(const QString& name, QString& text) const;
    bool switchToStream(const QString& stream);

    TProgramSettings& m_settings;
    const TCurrentProject& m_project;
    TUserSettings& m_thisUser;
    // The folders and addresses of the settings for the current project.
    TPaths paths() const;
    TreeWindowParts& m_window;
    TAuxiliaryForms m_forms;
    QPointer<QToolBox> m_navBar;
    bool m_linkPublished = false;
    std::unique_ptr<Side> m_news;
    std::unique_ptr<Side> m_nav;
    QPointer<QWidget> m_dialogParent;
    QPointer<class TPortalPublishing> m_publishing;
    QPointer<QPlainTextEdit> m_workMemo;
    QPointer<TFormRSSEdit> m_rssEdit; // made when first asked for
    QPointer<QAction> m_editorToday;  // the item editors' date command
    std::optional<StreamWindowParts> m_parts;
    TStreams* m_streams = nullptr;
    QPointer<TDBGrid> m_grid;
    Dataset* m_query = nullptr;
    QObject* m_gridWatch = nullptr;
    // The export channels, in the order "Do Checked" tries them.
    QStringList m_exportChannels;
    bool m_runningChecked = false; // "Do Checked" is running a channel
    QString m_newsOpenFolder;      // start folder of "&Open Collectie..."
};

} // namespace tavo
