#pragma once

// The portal's page commands of the main window: theme pages of the current
// or of chosen themes, feeds of the grid's selection or of one addressee, and
// the navigation and front pages of the web index. Each writes into the
// project's local web folder, fills the upload list and hands it to the
// publisher window, where the user starts the transfer.
//
// The window hands it typed parts: the publisher, the portal's panels, the
// current project, the grid and its selection, the stream switching, the
// settings and the window's panels. What the commands ask of the window in
// turn (a page shown, a line in the status bar, the search box filled) they
// send as signals, which the window connects to its parts.

#include "foundation/auxiliaryforms_ui.h"
#include "settings/pathgetters.h"
#include "webportal/portalwindowparts_ui.h"
#include "webportal/publishrun.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QAction;
class QMenu;
class QStandardItemModel;
class QTableWidget;
class QWidget;

namespace tavo {

class Dataset;
class ProjectServices;
class StreamServices;
class TContactPanel;
class TCurrentProject;
class TDBGrid;
class TGridSelection;
class TProgramSettings;
class TStreams;
class TFormDBHtml;
class TFormInfo;
class TLinkTree;
class TPortalPublisher;
class TTreePanels;
class TUploadList;
struct TThemePageRun;
struct TNavPagesRun;
struct TMenuFrameSiteRun;
struct TRssMaker;
struct TPortalSite;

// A command of the portal's menus: the action with its object name and tip,
// its trigger running the slot.
QAction* PortalCommand(QObject* owner, const QString& text, const QString& name, const QString& tip,
                       const std::function<void()>& slot);

struct TPortalPublishingParts
{
    // The project's publisher: its upload list, what goes and the server
    // folders.
    TPortalPublisher& publisher;
    // The web index and the collection with their panels.
    TTreePanels& portal;
    TCurrentProject& project;
    TProgramSettings& settings;
    // The window's layout (the grid page, the search box) and project bar
    // (LabelZoek), and the parts above.
    StreamServices& layout;
    ProjectServices& projectBar;
    PortalWindowParts& window;
    // The auxiliary windows: the publish column picker (TFormDBHtml).
    TAuxiliaryForms forms;
    // The main grid and its selection (the stream dataset); the stream
    // switching. Null in a window without a database.
    TDBGrid* grid = nullptr;
    TGridSelection* selection = nullptr;
    TStreams* streams = nullptr;
    // The dialog parent.
    QWidget* parent = nullptr;

    // The folders and addresses of the settings for the current project.
    TPaths Paths() const { return TPaths(settings, project); }
    // The current project's site on the portal.
    TPortalSite Site() const;
    // The stream dataset (null without one).
    Dataset* Query() const;
    // The stream in the grid ("" without one).
    QString Tab() const;
    // The grid's picked rows as bookmarks, in the order they were picked.
    QList<QByteArray> SelectedRows() const;
    // Makes the stream current in the grid; false when it cannot be shown.
    bool SetStream(const QString& stream) const;
};

class TPortalPublishing : public QObject
{
    Q_OBJECT
public:
    explicit TPortalPublishing(TPortalPublishingParts parts, QObject* parent = nullptr);

    // The menu "Portaal" with every command.
    void FillMenu(QMenu* menu);

    // ---- the column picker of the table pages ----
    // After each stream query: every shown field of the stream listed and
    // ticked by the stream's presets, "laatste eerst" off.
    void FormDBHtmlSetListboxToTab();
    // The presets, then the picker sized over the record panel.
    void FormDBHtmlBeforeShow();
    // "Publicatie instelling": the picker prepared and shown; true on OK.
    bool PublishGridSetting();
    // The picker's ticked columns (the stream's presets when the picker
    // holds none of the stream's fields).
    QStringList PickedColumns();
    // Not "laatste eerst".
    bool PickedForwards();

    // ---- theme pages ----
    // The page of the current row's theme; its path, "" when none.
    QString PushCurrentThemeHtml();
    // Clears the upload list, pushes the current theme and opens the
    // publisher on the newer files.
    void PublishCurrentThemeHtml();
    // The pages of the themes the user ticks (all ticked when `themes` is
    // given); the number of pages written.
    int PublishAllThemesHtml(const QStringList& themes = {});
    // "Publiceer als thema": the grid's selection (the current row when
    // none is selected) as the page of the web menu entry the user picks,
    // with that entry's breadcrumb bar, queued and handed to the publisher;
    // its path, "" when none was written.
    QString PublishAsTheme();
    // "Publish AsTheme" of the web index: the grid's selection as the page
    // of the web index's focused item, saved where the user says (starting
    // with the item's page in the project's publication folder) with the
    // item's breadcrumb bar, its record files and page queued and handed to
    // the publisher; its path, "" when cancelled.
    QString VTnavPublishAsTheme();
    // "Webmenu": the site's page of the search box's theme in the main
    // browser (the site root when the menu has none); the address.
    QString WebThemeShow();
    // The selection's table page with its record files queued. With a
    // breadcrumb bar and either switch on it is published: saved where the
    // user says (`proposed` first) and queued; otherwise a preview,
    // "preview.html" in the temporary folder, not queued. Without
    // `publishFiles` the record files are not sent; with `publishByFtp` the
    // publisher takes the list (else the page opens in the browser). The
    // page written, "" when cancelled; `pageText` receives its text.
    QString PutFilesAndIndexInFTP(bool publishFiles, bool publishByFtp, const QString& breadcrumb,
                                  const QString& proposed = {}, QString* pageText = nullptr);
    // "Files To HTML": the selection's preview page, its record files
    // handed to the publisher.
    QString FilesToHtml();
    // "Publiceer en mail link": the selection's link page without a foot in
    // the temporary HTML folder, shown, its text on the clipboard and in a
    // mail to the chosen contacts; the page, "" when nothing was selected.
    QString PublishAndMail();
    // "Publiceer Html": the plain table page of the grid's selection (all
    // rows when one or none is selected) with the columns the user ticks,
    // in the temporary folder, uploaded; its path.
    QString PublishSelectionHtml();
    // "Selectie->RSS": a feed of the grid's selection into the file; its
    // path.
    QString PublishSelectionRSS(const QString& file = {});
    // The feed of the current row's addressee.
    QString SortedRSS2Files();
    // "Alle Thema's publiceren (XML)": the XML data file of every theme of
    // the stream, queued and handed to the publisher; the files written.
    QStringList PublishAllThemesRSS();
    // "Selectie->XML": the grid's selected rows as an XML data packet named
    // after the stream in the temporary folder, published when the user
    // agrees; its path.
    QString PublishSelectionXml(const QString& file = {});

    // ---- navigation and front pages ----
    bool CreateWebNav();    // side menu and frameset
    QString Sitemap();      // sitemap.html
    QString FrontpageBS4(); // "Voorpagina"
    bool HomepageAsFrontpage();

    // ---- the whole project ----
    // "Project publiceren": the publication settings (asked when
    // `askSettings`), the pages they ask for, the upload list, the upload.
    // The number of files on the list; -1 when cancelled.
    int PublishProject(bool askSettings = true);

    // "Webindex publiceren": the theme pages of the web index's selected
    // items on the emptied upload list, handed to the publisher; the number
    // of pages.
    int PublishNavigator();
    // "Publicatie preview": the selection's preview page (its record files
    // to the publisher) shown in the browser; not on the "Database" stream.
    QString PublishPreview();
    // "Edit Home": the project logo (the templates' default copied in when
    // the project has none) and the texts in the logo dialog; on OK the home
    // page anew and the home files queued. The home page, "" on cancel.
    QString PublishHomepageEdit();
    // The whole classic portal on the emptied upload list: the home page
    // (edited first when the project has none), the menu folders on the
    // server, the frame pages of the web menu, the home files and the side
    // menu, the drawings index and, on the contacts stream, the contact
    // list. The number of files on the list; -1 without a publication
    // folder.
    int ProjectToFTP();
    // "Project publiceren" in one step: the web index as web menu, the
    // classic portal, uploaded at once into the project's server folder,
    // then the project's website; true when it was sent.
    bool PublishProjectOneStep();
    // "Wizzard publiceren": the web index saved, the web menu written, the
    // side menu made, then the one-step publishing; false when the web
    // index was not saved.
    bool WebmenuPublishWizzard();
    // "Remote publiceren": the publishing program started on the project; it
    // sends the list saved earlier.
    bool PublRemote();

    // "Zijmenu maken": the side menu of the web index's checked level-1
    // menus in the template "#indexleft.html", into the work memo (not
    // saved); the text, "" without a level-1 node.
    QString VTnav2Indexleft();
    // "VTnavToBSmenu": the navigation bar page "indexnavbar.html" of the
    // local web folder from the template "#indexnavbar.html" with the web
    // index's nested list; its path, "" without the template.
    QString IndexNavbarCreate();
    // "CreatewebnavVT": the web menu written from the web index (the index
    // first made from the used themes when empty); when the user may
    // publish and agrees, the side menu and frameset uploaded at once.
    // True when published.
    bool VTnavCreate();

    // ---- project overviews ----
    // The projects table filtered to an overview and all its rows selected;
    // "prnr promschr" of each row. Nothing, and the message "Filter
    // ongeldig:", when the table refuses the filter.
    QStringList filterOverview(Dataset& query, const QString& filter);
    // "Alle Projecten": the tile overview of the projects (sleeping ones
    // left out) as "index.html" of the index root; its path.
    QString MakeProjectsAll();
    // "Actuele projecten": the projects with a status below "X" as
    // "indexcurrent.html"; its path.
    QString MakeProjectsCurrent();
    // "Update Mijn Projecten": the selected projects become the user's set
    // and overview (the user name + ".html"); its path. Without a selection
    // the set is cleared when the user agrees.
    QString ProjectsMineMake();
    // "Mijn Projecten Reset": the user's set cleared.
    void MyProjectsReset();
    // "Update Mijn Webprojecten": the selected projects become the user's
    // web set, published when the user agrees.
    bool ProjectsWwwMake();
    // "Maak mijn webProjecten": a logo page per selected project and the
    // user's overview page, queued for the server folder "projectlogos"; the
    // number of files queued.
    int MyProjectsWeb();
    // "Match Filename": the search box gets the name of the import list's
    // selected file (the part after its last ";"), or its first word when
    // no subject of the grid begins with it; the text searched for.
    QString MatchFilename();
    // "SelectedToBS": a responsive tile overview of the selected projects
    // (the current one when none is selected) from the web template
    // "#bsprojects.txt", saved as the project overview file and shown; its
    // path.
    QString SelectedToBS();
    // The overviews in the main browser; true when the file exists.
    bool VisualIndexProjectsAll();
    bool VisualIndexProjectsCurrent();
    bool VisualIndexProjectsThisUser();
    // "Mijn Projecten": the first overview that exists (the user's, the
    // current, all), else the projects tab.
    bool MyProjectsShowVisualIndex();

    // ---- links of the collection ----
    // "Selecteer gelinkte records": the grid rows whose published documents
    // the collection links to; their number.
    int VTMarkLinkedRecords();
    // "Download gelinkte bestanden": the linked files of the collection's
    // selected items into the temporary folder; the number downloaded.
    int VTDownloadNodeLinkAll(const QString& folder = {});

    // ---- web menus ----
    // "Export menuacces.txt": the web index as the project's web menu.
    bool VTnav2MenuAccesTxt();
    // "RODIdavira vergrendelen (6o)": the lock files of the web index's
    // menus with user entries, on the upload list; the number of files.
    int WebmenuLock();
    // The project's password list brought up to date with the web users of
    // the web index: each user's line at the web users service replaces the
    // old one. False (with a message) when the list cannot be written.
    bool UpdatePasswordListFromWebIndex(const TLinkTree& webIndex);
    // "Webstructuur maken": the folders of the web menu on the server; the
    // folders listed.
    QStringList WebCreateMenuDirs();

    // ---- the classic site of the web menu ----
    // "Klassiek webmenu maken": the frame pages of menuacces.txt, queued;
    // the files written.
    QStringList ClassicMenuSite();
    // The same site from a menu tree at hand; its files replace the upload
    // list. The files written ("" list when none).
    QStringList ClassicMenuSiteFromTree(const QStandardItemModel& menu);
    // "Publiceer Tekeningen Index": the drawings version page anew, shown
    // and queued when the user agrees; its path.
    QString PublishLogoIndex();
    // "Video Small" / "Video Large": the video container page of the
    // current document, added to the import list; its path.
    QString TemplateVideo(bool large);
    // "Panorama": the panorama frame of the current record, downloaded from
    // the template address of the network settings ("wwwtemplates",
    // "panoramaframe") beside the record's published files and filled from
    // the row; its path, "" when none is set or it failed.
    QString PanoramaContainerCreate();
    // "Projectlogo...": the logo dialog on the project's logo; true when a
    // changed logo was written to the project.
    bool EditProjectLogo();

    // The project's local web folder ("" without a current project).
    QString LocalWebFolder() const;

    QAction* ActionPublishCurrentTheme = nullptr;
    QAction* ActionPublishAllThemes = nullptr;
    QAction* ActionPublishAsTheme = nullptr;
    QAction* ActionVTnavPublishAsTheme = nullptr;
    QAction* ActionWebThemeShow = nullptr;
    QAction* ActionDBGridSelectedFilesToHTML = nullptr;
    QAction* ActionPublishAndMail = nullptr;
    QAction* ActionPublishSelectionRSS = nullptr;
    QAction* ActionSortedRSS = nullptr;
    QAction* ActionPublishAllThemesXML = nullptr;
    QAction* ActionpPublXml = nullptr;
    QAction* ActionCreateWebNav = nullptr;
    QAction* ActionVTnavSitemap = nullptr;
    QAction* ActionVTNavToBS4 = nullptr;
    QAction* ActionHomepageAsFrontpage = nullptr;
    QAction* ActionPublishUpload = nullptr;
    QAction* ActionUpload = nullptr; // "Project publiceren"
    QAction* ActionVTMarkLinkedRecords = nullptr;
    QAction* ActionVTDownloadLinked = nullptr;
    QAction* ActionVTnav2MenuAccesTxt = nullptr;
    QAction* ActionVTwebmenuLock = nullptr;
    QAction* ActionWebCreateMenuDirs = nullptr;
    QAction* ActionMakeProjectsAll = nullptr;
    QAction* ActionMakeProjectsCurrent = nullptr;
    QAction* ActionDBGridSelectedToBS = nullptr;
    QAction* ActionMatchFilename = nullptr;
    QAction* ActionProjectsMineMake = nullptr;
    QAction* ActionProjectsWwwMake = nullptr;
    QAction* ActionMyProjectsWeb = nullptr;
    QAction* ActionMyProjectsReset = nullptr;
    QAction* ActionMyProjectsShowVisualIndex = nullptr;
    QAction* ActionPublishSelectionHtml = nullptr;
    QAction* ActionHtmlThisPrnrMenu = nullptr;
    QAction* ActionPublishLogoIndex = nullptr;
    QAction* ActionTemplateVideoSmall = nullptr;
    QAction* ActionTemplateVideoLarge = nullptr;
    QAction* ActionProjectLogo = nullptr;
    QAction* ActionPanorama = nullptr;
    QAction* ActionPublishPreview = nullptr;
    QAction* ActionPublishNavigator = nullptr;
    QAction* ActionPublishHomePageEdit = nullptr;
    QAction* ActionPublRemote = nullptr;
    QAction* ActionWebmenuPublishWizzard2 = nullptr;
    QAction* ActionPublishProject = nullptr;
    QAction* ActionWebmenuPublishWizzard = nullptr;
    QAction* ActionVTnav2Indexleft = nullptr;
    QAction* ActionVTnavToBSmenu = nullptr;
    QAction* ActionVTnavCreate = nullptr;

    // Switches the grid's table foot (publish-and-mail turns it off).
    bool TableFootEnabled = true;
    // The table template of the next pages (the commands set it).
    QString TableTemplateFile;

signals:
    // A line for the window's status bar, and one for its log.
    void userInfo(const QString& text);
    void logLine(const QString& text);
    // A local page to open in the main browser.
    void pageToShow(const QString& file);
    // An address for the address box, shown in the main browser, which
    // takes the focus.
    void browseRequested(const QString& url);
    // A file for the window's import list.
    void importFileMade(const QString& file);
    // A file made beside the record's documents: into the file index, the
    // record's files listed again.
    void recordFileMade(const QString& file);
    // The browser favourite whose first word is the given one.
    void favoriteRequested(const QString& firstWord);
    // The project selector narrowed to the comma-separated project numbers
    // ("" shows all).
    void projectSetChosen(const QString& set);
    // The projects tab (the project administration) to the front.
    void projectsTabRequested();
    // The work memo's text becomes the given page (publish-and-mail shows
    // the page it mails in the memo).
    void workMemoText(const QString& text);
    // The grid's filter shown as switched on (the filter itself is set).
    void filterShownOn();
    // The web index's panel to the front.
    void webIndexRequested();
    // The project's contact page to publish (the web index's "Contacten").
    void contactPageRequested();

private:
    bool themeRun(TThemePageRun& run);
    // Selects the dataset's rows (0-based) in the grid, the others not.
    void selectRows(const QList<int>& rows);
    // Gives the column picker the font of the record panel and the size of
    // its pane.
    void placeColumnPicker(TFormDBHtml* picker);
    // The picker when it has been made already.
    TFormDBHtml* madeColumnPicker() const;
    TFormDBHtml* columnPicker() const;
    // Who makes the feeds: the user, the company's news address, the project.
    TRssMaker rssMaker() const;
    // What the publishing runs tell: the status line and the log go out as
    // userInfo and logLine, messages and questions to the user.
    class RunReport : public PublishRunReport
    {
    public:
        explicit RunReport(TPortalPublishing& publishing) : m_publishing(publishing) {}
        void Status(const QString& text) override { emit m_publishing.userInfo(text); }
        void Log(const QString& text) override { emit m_publishing.logLine(text); }
        void Message(const QString& text) override;
        bool Confirm(const QString& question) override;

    private:
        TPortalPublishing& m_publishing;
    };
    RunReport m_report{*this};
    // The page of the theme on the stream (the grid switched to it), its
    // files counted; "" when none was made.
    QString streamThemePage(const QAbstractItemModel& menu, const QString& stream, const QString& theme,
                            int& filesFound);
    TNavPagesRun navRun();
    // The theme pages of a publish walk: each page of a stream's theme
    // written by the web menu's names, its files counted and its local
    // names (page and feed) collected.
    std::function<QString(const QString& stream, const QString& theme)>
    themePageWriter(const QStandardItemModel& menu, int& filesFound, QStringList& written);
    // The web menu the theme pages are named by, written from the web index
    // first (menuacces.txt) so that page names and locks describe one tree.
    // False, after a message, when a locked menu's pages would still land
    // outside its lock.
    bool webmenuOfWebIndex(const TLinkTree& tree, QStandardItemModel& menu);
    // Takes pages an earlier publish left outside the locks, naming
    // documents only locked pages list now, off the server and the local
    // web folder.
    void removeLeakingPages(const TLinkTree& tree, const QStringList& written);
    TMenuFrameSiteRun menuRun();
    // The projects tab's query; nullptr (with a message) elsewhere.
    Dataset* projectsQuery();
    // "prnr promschr" of the selected rows, in selection order.
    QStringList selectedProjects();
    QString projectsOverview(int kind, QStringList entries);
    bool showOverview(int kind, const QString& logName, const QString& tip);
    void say(const QString& text);
    // A written page opened in the main browser (other files are not).
    void showPage(const QString& file);
    // Asks "<file> geschreven. Ook publiceren ?" and, when agreed, hands the
    // file alone to the publisher.
    void offerPublish(const QString& file, bool okCancel);

    TPortalPublishingParts m_parts;
};

} // namespace tavo
