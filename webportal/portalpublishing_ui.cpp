/*
 * Carries out the portal's publishing commands: it makes pages, feeds, menus and lock files from
 * the open list, the web index and the web menu, and queues them for the web server. The
 * constructor wires each command to an action that holds one edit of the upload list, so followers
 * hear of the change once. Most page commands share a path: a run structure is filled from the
 * settings, the current query and the picker, a generator writes into the project's local web
 * folder, and the publisher is opened on the list. The run structures hold pointers to the live
 * tree, query and upload list, so they are made anew for a command and not kept. Commands stop
 * early with a message when there is no open list, publication folder or web index.
 */
#include "webportal/portalpublishing_ui.h"

#include "webportal/portalpublisher_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/contactpanel.h"
#include "communication/contactpanel_ui.h"
#include "database/gridselection.h"
#include "database/projectservices.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "database/templatefill.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/datasetexport.h"
#include "foundation/datasetexport_ui.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/formplacement_ui.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/iniroutines.h"
#include "foundation/lists.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "ftppublisher/uploadlist.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/settingsobjects.h"
#include "settings/streamnames.h"
#include "settings/tavopubl.h"
#include "settings/webtemplates.h"
#include "webportal/formlogo_ui.h"
#include "webportal/formpubl_ui.h"
#include "webportal/linkeddocs.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"
#include "webportal/menuframesite.h"
#include "webportal/navlists.h"
#include "webportal/navpages.h"
#include "webportal/overviewpages.h"
#include "webportal/portalhtml.h"
#include "webportal/projectpublisher.h"
#include "webportal/rssfeeds.h"
#include "webportal/themepages.h"
#include "webportal/treepanels_ui.h"
#include "webportal/videopages.h"
#include "webportal/webaccess_ui.h"
#include "webportal/webmenus.h"
#include <QCheckBox>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>

namespace tavo {

// The owner is the action's parent and also the context of the connection, so the action is
// deleted with it and the slot cannot run after the owner is gone. The tip serves as tool tip and
// as status bar text.
QAction* PortalCommand(QObject* owner, const QString& text, const QString& name, const QString& tip,
                       const std::function<void()>& slot)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    QObject::connect(action, &QAction::triggered, owner, slot);
    return action;
}

TPortalSite TPortalPublishingParts::Site() const
{
    // Put together anew at each call, so after a change of project the next call gives the new
    // site; a site kept by a caller goes on naming the old one.
    return PortalSiteOf(Paths(), settings.ThisUser.Get().MyLastProject);
}

Dataset* TPortalPublishingParts::Query() const
{
    // Null without a grid selection object. A query that is there may still be closed, which is
    // why the callers test both the pointer and Active().
    return selection ? selection->DataSet() : nullptr;
}

QString TPortalPublishingParts::Tab() const
{
    return streams ? streams->Tabname() : QString();
}

QList<QByteArray> TPortalPublishingParts::SelectedRows() const
{
    // Without a grid the list is empty. The methods that want the current row when nothing is
    // selected add its bookmark themselves.
    return grid ? grid->SelectedRows() : QList<QByteArray>();
}

bool TPortalPublishingParts::SetStream(const QString& stream) const
{
    // False without stream services, which a caller has to treat like a refused switch: the query
    // then still belongs to the earlier tab.
    return streams && streams->SetTab(stream);
}

TPortalPublishing::TPortalPublishing(TPortalPublishingParts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
    // What a command puts on the upload list is told once, when it ends.
    auto make = [this](const QString& text, const QString& name, const QString& tip, auto slot) {
        // Wraps a command in an edit of the upload list. Methods called by the slot open edits of
        // their own, but those only raise the depth, so the followers get one signal after the
        // slot returns, and none when the rows end as they began. A slot's return value is
        // dropped.
        return PortalCommand(this, text, name, tip, [this, slot] {
            // The edit needs a name: a temporary would end at the semicolon, before the slot has
            // run, and each change inside would then be told separately.
            const TPortalPublisher::Edit edit = m_parts.publisher.EditUploadList();
            slot();
        });
    };
    ActionPublishCurrentTheme =
        make(QStringLiteral("Actueel Thema publiceren"), QStringLiteral("ActionPublishCurrentTheme"),
             QStringLiteral("Themapagina van het thema van de huidige regel"),
             [this] { PublishCurrentThemeHtml(); });
    // The list is emptied before the pages are made, because making them adds to it. The publisher
    // is opened only when at least one page was written, so a cancelled theme dialog ends quietly
    // with an empty list.
    ActionPublishAllThemes =
        make(QStringLiteral("Alle thema's publiceren"), QStringLiteral("ActionPublishAllThemes"),
             QStringLiteral("Themapagina's van de gekozen thema's"), [this] {
                 if (!TabIsDBGrid(m_parts.Tab())) {
                     ShowTimedMessage(QStringLiteral("Kies eerst de betreffende database"));
                     return;
                 }
                 if (auto list = m_parts.publisher.EditUploadList())
                     list->UploadlistClear();
                 if (PublishAllThemesHtml() > 0)
                     m_parts.publisher.ShowPublisher(true);
             });
    ActionPublishAsTheme = make(QStringLiteral("Publiceer als thema"), QStringLiteral("ActionPublishAsTheme"),
                                QStringLiteral("De selectie publiceren als pagina van een gekozen menu"),
                                [this] { PublishAsTheme(); });
    ActionVTnavPublishAsTheme =
        make(QStringLiteral("Publish AsTheme"), QStringLiteral("ActionVTnavPublishAsTheme"),
             QStringLiteral("De selectie publiceren als pagina van het gekozen webindex-item"),
             [this] { VTnavPublishAsTheme(); });
    ActionWebThemeShow =
        make(QStringLiteral("Webmenu"), QStringLiteral("ActionWebThemeShow"),
             QStringLiteral("De webpagina van het gezochte thema in de browser"), [this] { WebThemeShow(); });
    ActionDBGridSelectedFilesToHTML =
        make(QStringLiteral("Files To HTML"), QStringLiteral("ActionDBGridSelectedFilesToHTML"),
             QStringLiteral("Publiceer alle bestanden en indexpagina"), [this] { FilesToHtml(); });
    ActionPublishAndMail =
        make(QStringLiteral("Publiceer en mail link"), QStringLiteral("ActionPublishAndMail"),
             QStringLiteral("De links naar de geselecteerde documenten publiceren en mailen"),
             [this] { PublishAndMail(); });
    ActionPublishSelectionRSS =
        make(QStringLiteral("Selectie->RSS"), QStringLiteral("ActionPublishSelectionRSS"),
             QStringLiteral("Publiceer Selectie als RSSfeed"), [this] { PublishSelectionRSS(); });
    ActionSortedRSS =
        make(QStringLiteral("RSS van geadresseerde"), QStringLiteral("ActionSortedRSS"),
             QStringLiteral("RSS-feed van alle documenten van de geadresseerde van de huidige regel"),
             [this] { SortedRSS2Files(); });
    ActionPublishAllThemesXML =
        make(QStringLiteral("Alle Thema's publiceren (XML)"), QStringLiteral("ActionPublishAllThemesXML"),
             QStringLiteral("De XML-gegevensbestanden van alle thema's publiceren"),
             [this] { PublishAllThemesRSS(); });
    ActionpPublXml =
        make(QStringLiteral("Selectie->XML"), QStringLiteral("ActionpPublXml"),
             QStringLiteral("Publiceer Selectie als XML-bestand"), [this] { PublishSelectionXml(); });
    // Opens the publisher with every row selected, where the front page command below selects the
    // newer files. A site that was not made, so that CreateWebNav returns false, does not open it.
    ActionCreateWebNav = make(QStringLiteral("Maak Webindex"), QStringLiteral("ActionCreateWebNav"),
                              QStringLiteral("Webmenu nieuwe stijl: vervangt basisnavigatie"), [this] {
                                  if (CreateWebNav())
                                      m_parts.publisher.ShowPublisher(false);
                              });
    ActionVTnavSitemap = make(QStringLiteral("Index Sitemap"), QStringLiteral("ActionVTnavSitemap"),
                              QStringLiteral("Maak Sitemap van Indexselectie"), [this] { Sitemap(); });
    ActionVTNavToBS4 = make(QStringLiteral("Voorpagina"), QStringLiteral("ActionVTNavToBS4"),
                            QStringLiteral("Frontpage: voorpagina met navigatie en sitemap"), [this] {
                                if (!FrontpageBS4().isEmpty())
                                    m_parts.publisher.ShowPublisher(true);
                            });
    ActionHomepageAsFrontpage =
        make(QStringLiteral("Homepage als voorpagina"), QStringLiteral("ActionHomepageAsFrontpage"),
             QStringLiteral("De homepage wordt de voorpagina index.html"), [this] {
                 if (HomepageAsFrontpage())
                     m_parts.publisher.ShowPublisher(true);
             });
    ActionVTnav2MenuAccesTxt = make(
        QStringLiteral("Export menuacces.txt"), QStringLiteral("ActionVTnav2MenuAccesTxt"),
        QStringLiteral("De webindex als webmenu van het project opslaan"), [this] { VTnav2MenuAccesTxt(); });
    // Lock files go out with every row selected, whatever their dates are. When no lock file was
    // queued the publisher stays closed.
    ActionVTwebmenuLock =
        make(QStringLiteral("RODIdavira vergrendelen (6o)"), QStringLiteral("ActionVTwebmenuLock"),
             QStringLiteral("Toegangsbestanden van de menu's met gebruikers van de webindex maken"), [this] {
                 if (WebmenuLock() > 0)
                     m_parts.publisher.ShowPublisher(false);
             });
    ActionUpload =
        make(QStringLiteral("Publiceren"), QStringLiteral("ActionUpload"),
             QStringLiteral("De portal van het project maken en publiceren"), [this] { PublishProject(); });
    ActionVTMarkLinkedRecords =
        make(QStringLiteral("Selecteer gelinkte records"), QStringLiteral("ActionVTMarkLinkedRecords"),
             QStringLiteral("De records waarvan de collectie de documenten linkt"),
             [this] { VTMarkLinkedRecords(); });
    ActionVTDownloadLinked =
        make(QStringLiteral("Download gelinkte bestanden"), QStringLiteral("ActionVTDownloadLinked"),
             QStringLiteral("De gelinkte bestanden van de gekozen collectie-items ophalen"),
             [this] { VTDownloadNodeLinkAll(); });
    ActionWebCreateMenuDirs = make(
        QStringLiteral("Webstructuur maken"), QStringLiteral("ActionWebCreateMenuDirs"),
        QStringLiteral("De mappen van het webmenu op de webserver maken"), [this] { WebCreateMenuDirs(); });
    ActionMakeProjectsAll = make(QStringLiteral("Alle Projecten"), QStringLiteral("ActionMakeProjectsAll"),
                                 QStringLiteral("Overzicht met de logo's van alle lopende projecten"),
                                 [this] { MakeProjectsAll(); });
    ActionMakeProjectsCurrent =
        make(QStringLiteral("Actuele projecten"), QStringLiteral("ActionMakeProjectsCurrent"),
             QStringLiteral("Overzicht met de logo's van de actuele projecten"),
             [this] { MakeProjectsCurrent(); });
    ActionDBGridSelectedToBS =
        make(QStringLiteral("SelectedToBS"), QStringLiteral("ActionDBGridSelectedToBS"),
             QStringLiteral("Responsief overzicht van de gekozen projecten"), [this] { SelectedToBS(); });
    // The object name ends in "1" and so differs from the member's name. Code that finds an action
    // by its object name must use the text given here; the same holds for the publication preview,
    // the side menu and the panorama action.
    ActionMatchFilename =
        make(QStringLiteral("Match Filename"), QStringLiteral("ActionMatchFilename1"),
             QStringLiteral("Zoek filter bij gekozen bestandsnaam"), [this] { MatchFilename(); });
    ActionProjectsMineMake =
        make(QStringLiteral("Update Mijn Projecten"), QStringLiteral("ActionProjectsMineMake"),
             QStringLiteral("Update mijn projectenset"), [this] { ProjectsMineMake(); });
    ActionProjectsWwwMake =
        make(QStringLiteral("Update Mijn Webprojecten"), QStringLiteral("ActionProjectsWwwMake"),
             QStringLiteral("Update mijn webprojectenset"), [this] { ProjectsWwwMake(); });
    ActionMyProjectsWeb =
        make(QStringLiteral("Maak mijn webProjecten"), QStringLiteral("ActionMyProjectsWeb"),
             QStringLiteral("Logopagina's van de gekozen projecten publiceren"), [this] { MyProjectsWeb(); });
    ActionMyProjectsReset =
        make(QStringLiteral("Mijn Projecten Reset"), QStringLiteral("ActionMyProjectsReset"),
             QStringLiteral("Mijn projectenset leegmaken"), [this] { MyProjectsReset(); });
    ActionMyProjectsShowVisualIndex =
        make(QStringLiteral("Mijn Projecten"), QStringLiteral("ActionMyProjectsShowVisualIndex"),
             QStringLiteral("Toont het visuele overzicht van mijn projecten"),
             [this] { MyProjectsShowVisualIndex(); });
    ActionPublishSelectionHtml =
        make(QStringLiteral("Publiceer Html"), QStringLiteral("ActionPublishSelectionHtml"),
             QStringLiteral("De selectie als tabelpagina publiceren"), [this] { PublishSelectionHtml(); });
    ActionHtmlThisPrnrMenu =
        make(QStringLiteral("Klassiek webmenu maken"), QStringLiteral("ActionHtmlThisPrnrMenu"),
             QStringLiteral("De framepagina's van het webmenu (menuacces.txt) maken en publiceren"), [this] {
                 if (!ClassicMenuSite().isEmpty())
                     m_parts.publisher.ShowPublisher(false);
             });
    ActionPublishLogoIndex =
        make(QStringLiteral("Publiceer Tekeningen Index"), QStringLiteral("ActionPublishLogoIndex"),
             QStringLiteral("Publiceert de tekeningenindex (indextop)"), [this] { PublishLogoIndex(); });
    ActionTemplateVideoSmall =
        make(QStringLiteral("Video Small"), QStringLiteral("ActionTemplateVideoSmall"),
             QStringLiteral("Kleine videopagina van het huidige document"), [this] { TemplateVideo(false); });
    ActionTemplateVideoLarge =
        make(QStringLiteral("Video Large"), QStringLiteral("ActionTemplateVideoLarge"),
             QStringLiteral("Grote videopagina van het huidige document"), [this] { TemplateVideo(true); });
    ActionPublishPreview =
        make(QStringLiteral("Publicatie preview"), QStringLiteral("ActionPublishpreview"),
             QStringLiteral("Voorbeeld van de tabelpagina van de selectie"), [this] { PublishPreview(); });
    ActionPublishNavigator =
        make(QStringLiteral("Webindex publiceren"), QStringLiteral("ActionPublishNavigator"),
             QStringLiteral("De themapagina's van de gekozen webindex-items publiceren"),
             [this] { PublishNavigator(); });
    ActionPublishHomePageEdit = make(QStringLiteral("Edit Home"), QStringLiteral("ActionPublishHomePageEdit"),
                                     QStringLiteral("Projectlogo en homepagina bewerken en publiceren"),
                                     [this] { PublishHomepageEdit(); });
    ActionPublRemote = make(QStringLiteral("Remote publiceren"), QStringLiteral("ActionPublRemote"),
                            QStringLiteral("Het publicatieprogramma publiceert de bewaarde verzendlijst"),
                            [this] { PublRemote(); });
    // Runs the same method as ActionVTnav2MenuAccesTxt under another label, so a change to that
    // method shows in both commands.
    ActionWebmenuPublishWizzard2 = make(
        QStringLiteral("Publiceer Wizzardmenu"), QStringLiteral("ActionWebmenuPublishWizzard2"),
        QStringLiteral("De webindex als webmenu (menuacces.txt) opslaan"), [this] { VTnav2MenuAccesTxt(); });
    ActionPublishProject =
        make(QStringLiteral("Project publiceren"), QStringLiteral("ActionPublishProject"),
             QStringLiteral("Het klassieke webmenu van het project in een keer publiceren"),
             [this] { PublishProjectOneStep(); });
    ActionWebmenuPublishWizzard =
        make(QStringLiteral("Wizzard publiceren"), QStringLiteral("ActionWebmenuPublishWizzard"),
             QStringLiteral("De webindex opslaan als webmenu en het project publiceren"),
             [this] { WebmenuPublishWizzard(); });
    ActionVTnav2Indexleft =
        make(QStringLiteral("Zijmenu maken"), QStringLiteral("VTnav2Indexleft"),
             QStringLiteral("Zijmenu met Themanamen opnieuw publiceren"), [this] { VTnav2Indexleft(); });
    ActionVTnavToBSmenu = make(QStringLiteral("VTnavToBSmenu"), QStringLiteral("ActionVTnavToBSmenu"),
                               QStringLiteral("Navigatiebalk (indexnavbar.html) van de webindex maken"),
                               [this] { IndexNavbarCreate(); });
    ActionVTnavCreate =
        make(QStringLiteral("CreatewebnavVT"), QStringLiteral("ActionVTnavCreate"),
             QStringLiteral("Genereer menu op basis van gebruikte thema's"), [this] { VTnavCreate(); });
    ActionPanorama = make(QStringLiteral("Panorama"), QStringLiteral("GeneratePanoramaiFrame"),
                          QStringLiteral("Panoramapagina van het huidige document"),
                          [this] { PanoramaContainerCreate(); });
    ActionProjectLogo =
        make(QStringLiteral("Projectlogo..."), QStringLiteral("ActionProjectLogo"),
             QStringLiteral("Het logo van het project bekijken en wijzigen"), [this] { EditProjectLogo(); });
    // Makes nothing itself: it opens the publisher on the rows that earlier commands left on the
    // list.
    ActionPublishUpload =
        make(QStringLiteral("Verzendlijst publiceren..."), QStringLiteral("ActionPublishUpload"),
             QStringLiteral("Opent de publicatie met de nieuwere bestanden van de verzendlijst"),
             [this] { m_parts.publisher.ShowPublisher(true); });
}

void TPortalPublishing::FillMenu(QMenu* menu)
{
    // A QMenu does not show the tool tips of its actions unless told to. The actions stay owned by
    // this object and the menu only refers to them, so it can be deleted without losing a command.
    // Four commands are not added here: publishing as a web-index page, the side menu, the
    // navigation bar and the menu made from used themes. They can be reached through their
    // members.
    menu->setToolTipsVisible(true);
    menu->addAction(ActionUpload);
    menu->addAction(ActionPublishProject);
    menu->addAction(ActionWebmenuPublishWizzard);
    menu->addAction(ActionPublishNavigator);
    menu->addAction(ActionPublishPreview);
    menu->addAction(ActionPublishHomePageEdit);
    menu->addAction(ActionPublRemote);
    menu->addSeparator();
    menu->addAction(ActionPublishCurrentTheme);
    menu->addAction(ActionPublishAllThemes);
    menu->addAction(ActionPublishAsTheme);
    menu->addAction(ActionWebThemeShow);
    menu->addSeparator();
    menu->addAction(ActionDBGridSelectedFilesToHTML);
    menu->addAction(ActionPublishAndMail);
    menu->addAction(ActionPublishSelectionHtml);
    menu->addAction(ActionPublishSelectionRSS);
    menu->addAction(ActionSortedRSS);
    menu->addAction(ActionpPublXml);
    menu->addAction(ActionPublishAllThemesXML);
    menu->addSeparator();
    menu->addAction(ActionCreateWebNav);
    menu->addAction(ActionVTnavSitemap);
    menu->addAction(ActionVTNavToBS4);
    menu->addAction(ActionHomepageAsFrontpage);
    menu->addAction(ActionHtmlThisPrnrMenu);
    menu->addAction(ActionPublishLogoIndex);
    menu->addSeparator();
    menu->addAction(ActionTemplateVideoSmall);
    menu->addAction(ActionTemplateVideoLarge);
    menu->addAction(ActionPanorama);
    menu->addAction(ActionProjectLogo);
    menu->addSeparator();
    menu->addAction(ActionMyProjectsShowVisualIndex);
    menu->addAction(ActionMakeProjectsAll);
    menu->addAction(ActionMakeProjectsCurrent);
    menu->addAction(ActionDBGridSelectedToBS);
    menu->addAction(ActionProjectsMineMake);
    menu->addAction(ActionMyProjectsReset);
    menu->addAction(ActionProjectsWwwMake);
    menu->addAction(ActionMyProjectsWeb);
    menu->addAction(ActionMatchFilename);
    menu->addSeparator();
    menu->addAction(ActionVTMarkLinkedRecords);
    menu->addAction(ActionVTDownloadLinked);
    menu->addSeparator();
    menu->addAction(ActionVTnav2MenuAccesTxt);
    menu->addAction(ActionWebmenuPublishWizzard2);
    menu->addAction(ActionVTwebmenuLock);
    menu->addAction(ActionWebCreateMenuDirs);
    menu->addSeparator();
    menu->addAction(ActionPublishUpload);
}

// Gives either an empty text or a folder that ends in a separator. Callers test for the empty
// text, and because of the closing separator a file name may also be appended with a plain "+", as
// EditProjectLogo does.
QString TPortalPublishing::LocalWebFolder() const
{
    const TPaths paths = m_parts.Paths();
    // Asked before the root: without a project number there is no project folder to write into,
    // and the callers must get the empty text then.
    if (paths.GetCurrentPrnr().isEmpty())
        return {};
    const QString folder = paths.GetrootPubl();
    if (folder.isEmpty())
        return {};
    // "W:\publ\1203" becomes "W:\publ\1203\", while a folder that already ends in "\" or "/" is
    // returned unchanged, so no separator is doubled.
    return folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder : folder + u'\\';
}

void TPortalPublishing::say(const QString& text)
{
    emit userInfo(text);
}

void TPortalPublishing::showPage(const QString& file)
{
    // Only pages open in the browser; other files stay where they were written.
    if (file.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
        emit pageToShow(file);
}

// Fills the run for the theme and table pages from the open list, the settings and the column
// picker. On false the user has been told why and the run may be half filled, so the callers
// return at once. The run points to the query, the upload list and this object's report, and must
// not outlive the command.
bool TPortalPublishing::themeRun(TThemePageRun& run)
{
    Dataset* query = m_parts.Query();
    const QString tab = m_parts.Tab();
    if (!query || !query->Active()) {
        say(QStringLiteral("Open eerst een lijst"));
        return false;
    }
    run.localWebFolder = LocalWebFolder();
    if (run.localWebFolder.isEmpty()) {
        say(QStringLiteral("Geen publicatiemap voor dit project"));
        return false;
    }
    const TPublProjectTexts project = PublProjectTexts(m_parts.settings);
    run.query = query;
    run.tab = tab;
    run.labelZoek = m_parts.projectBar.LabelZoek();
    run.prnr = project.prnr;
    // The project's number, description and selector text are copied, so the pages of one run
    // agree on them even if the settings change meanwhile.
    run.projectDescription = project.promschr;
    run.projectText = m_parts.settings.ThisUser.Get().MyLastProject;
    run.site = m_parts.Site();
    run.columns = PickedColumns();
    run.tableFootEnabled = TableFootEnabled;
    // The member wins when it is set, which is how PublishAndMail gets its own template into the
    // run. When it is empty the standard theme table template is looked up.
    run.tableTemplateFile = TableTemplateFile.isEmpty()
                                ? TavoTableTemplateFilename(m_parts.Paths().GetRootTemplatesWww(),
                                                            QString::fromLatin1(kThemeTableTemplate))
                                : TableTemplateFile;
    // The run fills the list later, inside the edit its command holds.
    run.upload = m_parts.publisher.EditUploadList().get();
    run.rssMaker = rssMaker();
    // Asked when the run calls it, not now: the window gives the files of the record that is
    // current at that moment, so the run must be on the right row first.
    run.recordFiles = [this] { return m_parts.window.CurrentRecordFiles(); };
    run.report = &m_report;
    return true;
}

namespace {

// Hidden fields are left out and the field order of the query is kept, so the presets and picks
// made from these names follow the list as it is shown.
QStringList shownDisplayNames(const Dataset& query)
{
    QStringList names;
    for (int i = 0; i < query.FieldCount(); ++i)
        if (query.Fields(i)->Visible())
            names << query.Fields(i)->DisplayName();
    return names;
}

} // namespace

// Fills the column picker for the current tab: one checkable line for each preset, ticked as the
// preset says, and the order set back to forwards. Ticks the user made before are lost, so the
// picks must be read after the picker was shown and not before the next refill.
void TPortalPublishing::FormDBHtmlSetListboxToTab()
{
    // A picker not made yet is filled when it is first shown.
    TFormDBHtml* picker = madeColumnPicker();
    Dataset* query = m_parts.Query();
    if (!picker || !query || !query->Active())
        return;
    const QString tab = m_parts.Tab();
    // Emptied first, since the new items are made with the list box as parent and are added to
    // what it holds.
    picker->CheckListBoxHtml->clear();
    for (const TColumnPreset& preset : FormDBHtmlColumnPresets(tab, shownDisplayNames(*query))) {
        auto* item = new QListWidgetItem(preset.name, picker->CheckListBoxHtml);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(preset.ticked ? Qt::Checked : Qt::Unchecked);
    }
    picker->ChkBoxReversed->setChecked(false);
}

void TPortalPublishing::FormDBHtmlBeforeShow()
{
    // Asking for the picker comes first because this makes it; FormDBHtmlSetListboxToTab fills
    // only a picker that already exists and would otherwise leave a new one empty.
    TFormDBHtml* picker = columnPicker();
    FormDBHtmlSetListboxToTab();
    if (picker)
        placeColumnPicker(picker);
}

bool TPortalPublishing::PublishGridSetting()
{
    TFormDBHtml* picker = columnPicker();
    Dataset* query = m_parts.Query();
    if (!picker || !query || !query->Active()) {
        ShowTimedMessage(QStringLiteral("Open eerst een lijst"));
        return false;
    }
    FormDBHtmlBeforeShow();
    // The choice stays in the picker itself. True means only that the user accepted it; the
    // columns and the order are read later with PickedColumns and PickedForwards.
    return picker->exec() == QDialog::Accepted;
}

// Gives the columns for a page from the picker's ticks, limited to fields the query shows now.
// When none of the picker's lines belongs to this query, the ticked presets of the tab are used
// instead.
QStringList TPortalPublishing::PickedColumns()
{
    Dataset* query = m_parts.Query();
    if (!query)
        return {};
    const QStringList names = shownDisplayNames(*query);
    QStringList columns;
    bool listsStream = false;
    if (TFormDBHtml* picker = columnPicker())
        for (int i = 0; i < picker->CheckListBoxHtml->count(); ++i) {
            const QListWidgetItem* item = picker->CheckListBoxHtml->item(i);
            if (!names.contains(item->text()))
                continue;
            // Set for a line of this query even when it is not ticked. So with "betr" and "aan"
            // both listed and both unticked the result is empty and the presets do not step in;
            // with only "aan" ticked it is "aan".
            listsStream = true;
            if (item->checkState() == Qt::Checked)
                columns << item->text();
        }
    // A picker still listing another stream's fields says nothing here.
    if (!listsStream)
        columns = TickedColumns(FormDBHtmlColumnPresets(m_parts.Tab(), names));
    return columns;
}

bool TPortalPublishing::PickedForwards()
{
    TFormDBHtml* picker = columnPicker();
    // Without a picker the rows go forwards, the same as with its reverse box unticked.
    return !(picker && picker->ChkBoxReversed->isChecked());
}

// Makes the theme page of the current row and returns its file name, or an empty text when there
// is no list, folder or theme. The upload list is not emptied here, and clearing the filter and
// opening the publisher are left to PublishCurrentThemeHtml.
QString TPortalPublishing::PushCurrentThemeHtml()
{
    TThemePageRun run;
    if (!themeRun(run))
        return {};
    // Read before the page is made, because the theme comes from the row the query stands on now.
    const QString theme = CurrentRowTheme(*run.query, run.tab);
    if (theme.isEmpty()) {
        say(QStringLiteral("Geen thema in de huidige regel"));
        return {};
    }
    // A drawings page shows the author's logo: it goes along.
    if (ThemePageDrawingsTab(run.tab))
        PublishTekeningenAutLogo(run.localWebFolder, theme, run.upload);
    // A menu that fails to load leaves the model empty and the page is still made. The model lives
    // to the end of this method, which covers the page call that reads it.
    QStandardItemModel menu;
    LoadWebmenu(getmenuaccesfilename(m_parts.Paths()), menu);
    const QString page = PublishThisThemeHtml(run, menu, theme, PickedForwards());
    say(QStringLiteral("Found %1 files").arg(run.filesFound));
    return page;
}

void TPortalPublishing::PublishCurrentThemeHtml()
{
    ResetCounterAndStopwatch();
    // Sets the member back to the standard template, so the run does not use one that another
    // command left there. It has to happen before themeRun, which copies the member into the run.
    TableTemplateFile = TavoTableTemplateFilename(m_parts.Paths().GetRootTemplatesWww(),
                                                  QString::fromLatin1(kThemeTableTemplate));
    // Emptied before the page is made: the run adds the page's files to this list, and they would
    // be lost if it were cleared afterwards.
    if (auto list = m_parts.publisher.EditUploadList())
        list->UploadlistClear();
    // Fetched before the run so that the filter can be taken off afterwards, also when no page
    // came out of it. Both the switch and the text are reset, so turning the filter on later does
    // not bring the theme back.
    Dataset* query = m_parts.Query();
    const QString page = PushCurrentThemeHtml();
    if (query) {
        query->SetFiltered(false);
        query->SetFilter(QString());
    }
    showPage(page);
    if (!page.isEmpty())
        m_parts.publisher.ShowPublisher(true);
}

// Makes the pages of several themes and returns how many were written; 0 also stands for a wrong
// tab, a missing list or a cancelled dialog. Themes handed in are used as they are, without a
// dialog. An empty list asks the user for the themes and then for the columns.
int TPortalPublishing::PublishAllThemesHtml(const QStringList& given)
{
    const QString tab = m_parts.Tab();
    if (!ThemePageDocumentsTab(tab) && !ThemePageDrawingsTab(tab) && !ThemePageActionsTab(tab)) {
        ShowTimedMessage(QStringLiteral("PublishAllThemesHtml not applicable on %1").arg(tab));
        return 0;
    }
    TThemePageRun run;
    if (!themeRun(run))
        return 0;
    ResetCounterAndStopwatch();
    // This sets the picker's ticks back to the presets of the tab. The run already holds the
    // columns that themeRun read before it, and they are replaced only after the picker step
    // further down, so themes handed in keep the earlier columns.
    FormDBHtmlBeforeShow();
    // The drawings' pages link to the drawings index: it is made first.
    if (ThemePageDrawingsTab(tab)) {
        // The index gets the target name "tekeningen$indextop.html". An empty result means that no
        // index was made, and nothing is queued for it.
        const QString index = HtmlCreateTekeningenIndex(menuRun(), run.localWebFolder, run.upload);
        if (!index.isEmpty() && run.upload)
            run.upload->UploadlistAdd(index, QStringLiteral("tekeningen$indextop.html"));
    }
    QStringList themes = given;
    if (themes.isEmpty()) {
        TFormThemeCheck dialog(m_parts.parent);
        dialog.setWindowTitle(QStringLiteral("Themas"));
        // The themes are collected from the query's rows and start out ticked; the check against
        // the web menu then goes over the same list box before the user sees it.
        for (const QString& theme : DatasetThemes(*run.query, tab)) {
            auto* item = new QListWidgetItem(theme, dialog.CheckListBoxThemes);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        // A theme without a menu of its own would have no place on the site.
        TWebAccess::ChecklistboxIsMenu(dialog.CheckListBoxThemes, getmenuaccesfilename(m_parts.Paths()), tab,
                                       [this](const QString& text) { emit userInfo(text); });
        // Cancelling here returns before any theme page is written. On the drawings tab the index
        // made above has been queued by then.
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        for (int i = 0; i < dialog.CheckListBoxThemes->count(); ++i)
            if (dialog.CheckListBoxThemes->item(i)->checkState() == Qt::Checked)
                themes << dialog.CheckListBoxThemes->item(i)->text();
        // The columns next, unless the user asked to publish without it.
        if (TFormDBHtml* picker = columnPicker()) {
            // With the picker's own box ticked, Accepted is passed as the preset answer and the
            // dialog is skipped; a preset of 0 leaves the answer to the user.
            const int preset = picker->ChkBxDialogUserInteraction->isChecked() ? int(QDialog::Accepted) : 0;
            if (ShowModalUnlessPreset(picker, preset) != QDialog::Accepted)
                return 0;
            // Read again because the user may have changed the ticks since themeRun filled the
            // run.
            run.columns = PickedColumns();
        }
    }
    // Read once after the dialogs, so the user's last choice of order holds for every theme of the
    // run.
    const bool forwards = PickedForwards();
    QStandardItemModel menu;
    LoadWebmenu(getmenuaccesfilename(m_parts.Paths()), menu);
    int written = 0;
    for (const QString& theme : themes) {
        if (theme.trimmed().isEmpty())
            continue;
        say(QStringLiteral("Publishing theme (html):") + theme);
        // An empty file name means that no page was made for this theme. It is not counted, and
        // the loop goes on with the next one.
        if (!PublishThisThemeHtml(run, menu, theme, forwards).isEmpty())
            ++written;
    }
    // Removed once after the loop, since the list would otherwise stay narrowed after the command.
    // The themes in between follow each other without a reset here.
    run.query->SetFiltered(false);
    run.query->SetFilter(QString());
    say(QStringLiteral("Found %1 files").arg(run.filesFound));
    return written;
}

// Publishes the selected rows as the page of a menu entry that the user picks. The entry gives
// both the file name and the breadcrumb, and both are taken from the loaded menu model, so the
// model has to live until the page is written.
QString TPortalPublishing::PublishAsTheme()
{
    TableTemplateFile = TavoTableTemplateFilename(m_parts.Paths().GetRootTemplatesWww(),
                                                  QString::fromLatin1(kThemeTableTemplate));
    LogLine(QStringLiteral("ActionPublishAsThemeExecute"));
    ResetCounterAndStopwatch();
    TThemePageRun run;
    if (!themeRun(run))
        return {};
    QStandardItemModel menu;
    // A menu that loads but has no rows counts as no menu, since the picker would have nothing to
    // offer.
    if (!LoadWebmenu(getmenuaccesfilename(m_parts.Paths()), menu) || menu.rowCount() == 0) {
        ShowTimedMessage(QStringLiteral("Geen webmenu gevonden voor dit project"));
        return {};
    }
    // The picker shows the menu's own entries, each knowing its place in the
    // menu, so the page name and breadcrumb come from the same entry.
    TFormThemePick pick(m_parts.parent);
    // Copies the menu into the picker by calling itself for each entry's children. It is a
    // std::function captured by reference, because a plain lambda cannot name itself. The first
    // call has no item to hang under and so makes top-level lines.
    std::function<void(const QModelIndex&, QTreeWidgetItem*)> fill = [&](const QModelIndex& parent,
                                                                         QTreeWidgetItem* into) {
        for (int row = 0; row < menu.rowCount(parent); ++row) {
            const QModelIndex entry = menu.index(row, 0, parent);
            auto* item = into ? new QTreeWidgetItem(into) : new QTreeWidgetItem(pick.TreeViewSel);
            item->setText(0, entry.data().toString());
            // A plain QModelIndex is not meant to be stored. The persistent one stays tied to its
            // entry, so the chosen line leads back to the menu whatever text the picker shows.
            item->setData(0, Qt::UserRole, QVariant::fromValue(QPersistentModelIndex(entry)));
            fill(entry, item);
        }
    };
    fill(QModelIndex(), nullptr);
    // Runs after the lines are filled and before the dialog opens. The page name below comes from
    // the model entry, not from the line's text, so a change made to the lines here does not reach
    // the file name.
    pick.StripPasswords();
    pick.TreeViewSel->expandAll();
    if (pick.exec() != QDialog::Accepted || !pick.TreeViewSel->currentItem())
        return {};
    const QModelIndex node =
        pick.TreeViewSel->currentItem()->data(0, Qt::UserRole).value<QPersistentModelIndex>();
    // Empty for a label that is no page, such as the users of a locked menu; choosing such a line
    // ends the command without touching the list.
    const QString pageName = WebMenuNodeLocalFileName(node);
    if (pageName.isEmpty())
        return {};
    say(QStringLiteral("Geselecteerd thema:") + pageName);
    QList<QByteArray> rows = m_parts.SelectedRows();
    // With nothing selected the current row is published alone, provided the query stands on a
    // row.
    if (rows.isEmpty() && run.query->RecNo() > 0)
        rows << run.query->GetBookmark();
    // Emptied only now, after the last point where the user can cancel, so a cancelled command
    // leaves the queued files as they were.
    if (run.upload)
        run.upload->UploadlistClear();
    const QString page =
        PublishRowsAsThemeHtml(run, rows, pageName, PickedForwards(), BreadcrumbHtml(m_parts.Site(), node));
    say(QStringLiteral("Found %1 files").arg(run.filesFound));
    showPage(page);
    if (!page.isEmpty())
        m_parts.publisher.ShowPublisher(true);
    return page;
}

QString TPortalPublishing::VTnavPublishAsTheme()
{
    // The address of the panel's own tree, so the focused item is the one the user has chosen in
    // the web index.
    TLinkTree* tree = &m_parts.portal.WebIndex().tree;
    const TVTNode* node = tree->focusedNode();
    const QString folder = LocalWebFolder();
    if (!node || folder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Kies eerst een item in de webindex"));
        return {};
    }
    // Set after the checks and before PutFilesAndIndexInFTP, which reads the member through
    // themeRun.
    TableTemplateFile = TavoTableTemplateFilename(m_parts.Paths().GetRootTemplatesWww(),
                                                  QString::fromLatin1(kThemeTableTemplate));
    LogLine(QStringLiteral("ActionPublishAsThemeExecute"));
    ResetCounterAndStopwatch();
    // An empty breadcrumb would make PutFilesAndIndexInFTP write "preview.html" to the temporary
    // folder instead of asking for the page's name. The bar must therefore hold some text.
    QString bar = WebIndexBreadcrumbHtml(m_parts.Site(), *tree, node);
    // An item without crumbs (the site's top) still publishes its page.
    if (bar.isEmpty())
        bar = QStringLiteral("<div class=\"tavobreadcrumb\"></div>");
    // The page's own name in the web folder is only proposed: the user sees it in the save dialog
    // and may choose another.
    return PutFilesAndIndexInFTP(true, true, bar, JoinPath(folder, VTLocalPageName(*tree, node)));
}

// Opens the page of the theme in the search box. With an empty box the page stays empty too, and
// the address is that of the project's site, ending in "/".
QString TPortalPublishing::WebThemeShow()
{
    QStandardItemModel menu;
    LoadWebmenu(getmenuaccesfilename(m_parts.Paths()), menu);
    const QString theme = m_parts.layout.TextSearchText().trimmed();
    QString page = theme.isEmpty() ? QString() : FindWebmenu(menu, theme);
    // A local page name holds the path with "$" between the segments, the server has folders.
    // "plans$ground$index.html" becomes "/plans/ground/index.html" behind the project's address.
    // The replacement changes `page` in place, which is why it is not const.
    const QString address = m_parts.Site().Base() + u'/' + page.replace(u'$', u'/');
    say(QStringLiteral("webmenu:") + address);
    emit browseRequested(address);
    return address;
}

// Writes the selected rows as a table page and queues it with the records' files. With a
// breadcrumb it is a real page whose name the user confirms; without one it goes to "preview.html"
// in the temporary folder. Returns the written file, or an empty text when there was no list, the
// dialog was cancelled or the file could not be saved.
QString TPortalPublishing::PutFilesAndIndexInFTP(bool publishFiles, bool publishByFtp,
                                                 const QString& breadcrumb, const QString& proposed,
                                                 QString* pageText)
{
    TThemePageRun run;
    if (!themeRun(run))
        return {};
    LogLine(QStringLiteral("TAVOTABLESJABLOON:%1").arg(run.tableTemplateFile));
    LogLine(QStringLiteral("PutFilesAndIndexInFTP"));
    const QString temp = m_parts.Paths().GetMyTempDir();
    // The breadcrumb decides along with the two flags, so a caller that passes both as true but no
    // bar still gets the preview.
    const bool publishing = (publishFiles || publishByFtp) && !breadcrumb.isEmpty();
    TFormDBHtml* picker = columnPicker();
    // A picker left open would stand in front of the save dialog and the progress, and its ticks
    // are already in the run.
    if (picker && picker->isVisible())
        picker->hide();
    QString target;
    if (publishing) {
        FileDialogRequest request;
        request.caption = QStringLiteral("Publiceren als");
        // Folder and name of the proposal are split for the dialog. Without a proposal it opens on
        // the temporary folder with an empty name.
        request.initialDir = proposed.isEmpty() ? temp : QFileInfo(LocalPath(proposed)).absolutePath();
        request.fileName = proposed.isEmpty() ? QString() : QFileInfo(LocalPath(proposed)).fileName();
        request.filter = QStringLiteral("html|*.html|htm|*.htm|xml|*.xml");
        request.defaultExt = QStringLiteral("html");
        target = CurrentUserInteraction().SaveFileName(request);
        if (target.isEmpty())
            return {};
        // Page names are lower case on the site; the folder stays as it is.
        const QFileInfo chosen(target);
        // "Plans$Index.html" is written as "plans$index.html", while capitals in the folder
        // remain. The target name in the upload list is taken from this file, so it is in lower
        // case too.
        target = JoinPath(chosen.absolutePath(), chosen.fileName().toLower());
    } else {
        target = JoinPath(temp, QStringLiteral("preview.html"));
    }
    ResetCounterAndStopwatch();
    // Cleared after the dialog and before the rows are handled: cancelling keeps the earlier
    // queue, and the files that the rows add are not thrown away.
    if (run.upload)
        run.upload->UploadlistClear();
    const QString targetName = QFileInfo(LocalPath(target)).fileName();
    // The page name turned into a path: "plans$index.html" gives "plans/index.html", which the run
    // receives as the place of the feed.
    QString feedFolder = targetName;
    feedFolder.replace(u'$', u'/');

    QStringList page, feed;
    // On the contacts tab no rows are handled, so the page is empty there and the steps below
    // still write and queue it.
    if (run.tab != QLatin1String(kStreamContacten)) {
        const QList<QByteArray> rows = m_parts.SelectedRows();
        DBGridSelectedFilesToHTML_XML(run, rows, PickedForwards(), page, feed, feedFolder, breadcrumb);
    }
    QString text = page.join(u'\n');
    // Filled in only when the list is limited to this project; a list over several projects keeps
    // the marker. The number and description are escaped because they are data going into a page.
    if (text.contains(QStringLiteral("#TITLE#"), Qt::CaseInsensitive) && m_parts.streams &&
        m_parts.streams->IsOnlyThisPrnr())
        text.replace(QStringLiteral("#TITLE#"), HtmlEscape(run.prnr + u' ' + run.projectDescription),
                     Qt::CaseInsensitive);
    // Saved before it is queued or shown, so a file that could not be written never reaches the
    // upload list.
    if (!SaveLinesToFile(target, text.split(u'\n'))) {
        ShowMessage(QStringLiteral("Niet opgeslagen: ") + target);
        return {};
    }
    if (pageText)
        *pageText = text;
    // The run has queued the records' files by now. A caller that does not want them gets an empty
    // list, to which the page itself is added next.
    if (!publishFiles && run.upload)
        run.upload->UploadlistClear();
    // A preview is not queued under its name. The records' files collected for it stay on the
    // list, so the publisher can still open below.
    if (!targetName.contains(QStringLiteral("preview.html")) && run.upload)
        run.upload->UploadlistAdd(target, targetName);
    // When publishing, the publisher opens if there is something to send, and the page is not
    // shown in the browser here; callers that want that call showPage themselves.
    if (publishByFtp) {
        if (run.upload && run.upload->Count() > 0) {
            m_parts.publisher.ShowPublisher(true);
        } else {
            ShowTimedMessage(QStringLiteral("No files to upload"));
        }
    } else {
        say(target + QStringLiteral("wordt geopend in Browser..."));
        showPage(target);
    }
    say(QStringLiteral("Found %1 files").arg(run.filesFound));
    return target;
}

QString TPortalPublishing::FilesToHtml()
{
    // Without a breadcrumb the page is only a preview, but the files of the selected records are
    // queued and offered for publishing.
    return PutFilesAndIndexInFTP(true, true, QString());
}

// Publishes the files of the selected records and puts a page with their links in the work memo,
// in a temporary file and on the clipboard, and starts a mail when contacts are selected. The link
// page is made by PutFilesAndIndexInFTP with a template of its own and comes back through `text`.
QString TPortalPublishing::PublishAndMail()
{
    const QList<QByteArray> rows = m_parts.SelectedRows();
    // Tested first, so that without a selection nothing is shown, changed or put on the clipboard.
    // The current row does not stand in here.
    if (rows.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Mail links:\rgeen records geselecteerd"));
        return {};
    }
    const QString file = m_parts.Paths().GetTempHtmlRoot() + QStringLiteral("temp.html");
    TFormInfo* info = m_parts.publisher.ProgressWindow();
    if (info) {
        info->resize(info->width(), 300);
        info->MessageNew(QStringLiteral("Publiceren"), QStringLiteral("Lezen gepubliceerde bestanden.."));
        info->show();
        info->MessageAdd(QStringLiteral("Bestanden verzamelen..."));
    }
    emit workMemoText(QString());
    // The link list has no foot and its own template; both come back
    // however the run ends.
    const QString template_ = TableTemplateFile;
    const bool foot = TableFootEnabled;
    // Puts both members back in its destructor, so the early return below and the normal end are
    // covered alike. It holds copies taken before the change; built after the two assignments
    // below it would restore the wrong values.
    struct Restore
    {
        TPortalPublishing* self;
        QString templateFile;
        bool foot;
        ~Restore()
        {
            self->TableTemplateFile = templateFile;
            self->TableFootEnabled = foot;
        }
    } restore{this, template_, foot};
    TableFootEnabled = false;
    TableTemplateFile =
        TavoTableTemplateFilename(m_parts.Paths().GetRootTemplatesWww(), QStringLiteral("#tavotable0.html"));
    if (info)
        info->MessageAdd(QStringLiteral("Bestanden verzamelen, indexeren..."));
    QString text;
    // `text` is filled only when the page was saved, so an empty result ends the command before
    // the clipboard is touched.
    if (PutFilesAndIndexInFTP(true, true, QString(), QString(), &text).isEmpty())
        return {};
    emit workMemoText(text);
    say(QStringLiteral("Saving %1").arg(file));
    // A failed save is reported but does not stop the command: the text is still at hand for the
    // clipboard and the mail.
    if (!SaveLinesToFile(file, text.split(u'\n')))
        ShowMessage(
            QStringLiteral("Saving html failed (%1), Check TAVOsystem settings (TempHtmlRoot)").arg(file));
    showPage(file);
    // In expert mode the progress window stays open, so its messages can be read afterwards.
    if (info && !ExpertMode())
        info->hide();
    QGuiApplication::clipboard()->setText(text);
    TContactPanel* contacts = m_parts.window.Contacts();
    // Without selected contacts no mail is started, and the user is told to paste the list
    // elsewhere. The clipboard has been filled in both cases.
    if (!contacts || !contacts->ContactsSelected()) {
        ShowTimedMessage(
            QStringLiteral("Geen mailcontacten geselecteerd\rJe kunt deze lijst kopi\u00EBren en plakken in "
                           "een ander programma"));
    } else {
        ShowTimedMessage(
            QStringLiteral("Documentenlijst in Clipboard gezet;\r er wordt nu een Mail gegenereerd..."));
        contacts->Stuurmail();
    }
    return file;
}

// Writes the list as a plain table page, with the columns from the picker filled directly from the
// query, not from the tab's presets. The grid itself is needed because the page is made from it.
QString TPortalPublishing::PublishSelectionHtml()
{
    Dataset* query = m_parts.Query();
    TDBGrid* grid = m_parts.grid;
    TFormDBHtml* picker = columnPicker();
    if (!query || !query->Active() || !grid || !picker) {
        say(QStringLiteral("Open eerst een lijst"));
        return {};
    }
    picker->FillCheckListbox(*query);
    picker->CheckListboxAllDS(query);
    if (picker->exec() != QDialog::Accepted)
        return {};
    const QString tab = m_parts.Tab();
    // The whole path is put in lower case here, not just the name. On the tab "Contacten" the file
    // is called "contacten.html".
    const QString file = (m_parts.Paths().GetMyTempDir() + tab + QStringLiteral(".html")).toLower();
    const QString title = (m_parts.projectBar.LabelZoek()) + QStringLiteral(" : ") + tab;
    QStringList page;
    // The selection flag is true from two selected rows on: one selected row counts the same as
    // none. The reverse box is turned round because the argument asks for forwards.
    DatasetToHtmlPage(title, QStringLiteral("/css/tavomain.css"), grid, picker->CheckListBoxHtml,
                      grid->SelectedCount() > 1, !picker->ChkBoxReversed->isChecked(), page);
    if (!SaveLinesToFile(file, page)) {
        ShowMessage(QStringLiteral("Niet opgeslagen: ") + file);
        return {};
    }
    // Queued after the save, and the old rows go first, so the publisher offers only this page.
    if (auto list = m_parts.publisher.EditUploadList()) {
        list->UploadlistClear();
        list->UploadlistAdd(file, QFileInfo(LocalPath(file)).fileName());
    }
    showPage(file);
    m_parts.publisher.ShowPublisher(true);
    return file;
}

// Writes the selected rows, or the current row when none is selected, as an RSS feed. A file name
// handed in is used without asking; otherwise the user may change the proposed one, and an empty
// answer cancels.
QString TPortalPublishing::PublishSelectionRSS(const QString& given)
{
    Dataset* query = m_parts.Query();
    const QString tab = m_parts.Tab();
    if (!query || !query->Active()) {
        say(QStringLiteral("Open eerst een lijst"));
        return {};
    }
    QString file = given;
    if (file.isEmpty()) {
        file =
            (m_parts.Paths().GetMyTempDir() + QStringLiteral("rss") + tab + QStringLiteral(".xml")).toLower();
        if (!InputQuery(QStringLiteral("Selectie publiceren als RSS-feed"), QStringLiteral("Bestand"),
                        file) ||
            file.trimmed().isEmpty())
            return {};
    }
    TRssRowContext context;
    context.tab = tab;
    context.feedFolder = m_parts.Site().Base();
    context.maker = rssMaker();
    context.recordFiles = [this] { return m_parts.window.CurrentRecordFiles(); };
    QList<QByteArray> selection = m_parts.SelectedRows();
    if (selection.isEmpty() && query->RecNo() > 0)
        selection << query->GetBookmark();
    QStringList lines;
    // The feed's title is the file name without its last extension: "rssingekomen.xml" gives
    // "rssingekomen".
    const QString title = QFileInfo(LocalPath(file)).completeBaseName();
    DBGridSelectedToRSSMemo(title, *query, selection, context, lines);
    if (!SaveLinesToFile(file, lines)) {
        ShowMessage(QStringLiteral("Niet opgeslagen: ") + file);
        return {};
    }
    showPage(file);
    offerPublish(file, false);
    return file;
}

// Asks whether a written file should be published too. The list is emptied and filled only after a
// yes, so a refusal leaves earlier queued files alone.
void TPortalPublishing::offerPublish(const QString& file, bool okCancel)
{
    const int answer = MessageDlg(file + QStringLiteral(" geschreven. Ook publiceren ?"),
                                  MsgDlgType::mtConfirmation, okCancel ? mbOKCancel : mbYesNo);
    // The accepting answer depends on the buttons shown: OK for the one set, Yes for the other.
    // Testing for just one of them would read a consent as a refusal.
    if (answer != (okCancel ? mrOk : mrYes))
        return;
    if (auto list = m_parts.publisher.EditUploadList()) {
        list->UploadlistClear();
        list->UploadlistAdd(file, QFileInfo(LocalPath(file)).fileName());
    }
    // Every row is selected, which is the one file, so it is offered whatever the date of the
    // server's copy.
    m_parts.publisher.ShowPublisher(false);
}

// Writes the XML data files for the themes of a documents or drawings tab. Unlike the HTML command
// it takes no actions tab and shows no theme dialog.
QStringList TPortalPublishing::PublishAllThemesRSS()
{
    const QString tab = m_parts.Tab();
    if (!ThemePageDocumentsTab(tab) && !ThemePageDrawingsTab(tab)) {
        ShowTimedMessage(QStringLiteral("PublishAllThemesRSS not applicable on %1").arg(tab));
        return {};
    }
    TThemePageRun run;
    if (!themeRun(run))
        return {};
    if (run.upload)
        run.upload->UploadlistClear();
    // The qualifier picks the free function; without it the method would be meant, which takes no
    // run.
    const QStringList files = tavo::PublishAllThemesRSS(run);
    say(QStringLiteral("%1 themabestanden (xml) geschreven").arg(files.size()));
    if (!files.isEmpty())
        m_parts.publisher.ShowPublisher(true);
    return files;
}

QString TPortalPublishing::PublishSelectionXml(const QString& given)
{
    TDBGrid* grid = m_parts.grid;
    Dataset* query = m_parts.Query();
    if (!grid || !query || !query->Active()) {
        say(QStringLiteral("Open eerst een lijst"));
        return {};
    }
    // Named after the stream, in the user's temporary folder: the program's
    // current folder may be anywhere, and is no place for a user's file.
    const QString tab = m_parts.Tab();
    const QString file =
        given.isEmpty() ? (m_parts.Paths().GetMyTempDir() + tab + QStringLiteral(".xml")).toLower() : given;
    // The export opens the file itself, so its folder has to exist first. This matters for a name
    // handed in, which may lie in a folder not made yet.
    QDir().mkpath(QFileInfo(LocalPath(file)).absolutePath());
    // An export error ends the command here with its own message, before the file is offered for
    // publishing.
    try {
        DBGridSelectionToXML(grid, file);
    } catch (const EDataSetExportError& e) {
        ShowMessage(e.message());
        return {};
    }
    offerPublish(file, true);
    return file;
}

// Makes one feed of all documents of the current row's addressee and leaves the grid showing those
// records. The tab must be one the feed maker accepts; otherwise an empty name comes back, with or
// without an error text.
QString TPortalPublishing::SortedRSS2Files()
{
    Dataset* query = m_parts.Query();
    if (!query || !query->Active())
        return {};
    TRssRowContext context;
    context.tab = m_parts.Tab();
    context.feedFolder = m_parts.Site().Base();
    context.maker = rssMaker();
    context.recordFiles = [this] { return m_parts.window.CurrentRecordFiles(); };
    // Read before the run, so the search box later gets the addressee of the row the command began
    // on, wherever the run leaves the query.
    const QString aan = query->FieldText(QStringLiteral("aan"));
    QString error;
    const QString file = tavo::SortedRSS2Files(*query, context, m_parts.Paths().GetMyTempDir(), &error);
    if (file.isEmpty()) {
        say(error.isEmpty() ? QStringLiteral("Alleen op Ingekomen en Uitgegaan, met een geadresseerde")
                            : error);
        return {};
    }
    // The grid is left on the addressee's records, all of them selected,
    // with the search box and the filter switch saying so.
    m_parts.layout.SetTextSearchText(aan);
    emit filterShownOn();
    // The row numbers count from 0 and cover what the query holds after the run; selectRows adds
    // the 1 that the record number needs.
    QList<int> rows;
    for (int row = 0; row < query->RecordCount(); ++row)
        rows << row;
    selectRows(rows);
    showPage(file);
    offerPublish(file, false);
    return file;
}

// Gathers what the navigation page makers need. The tree is the live one of the web index, so what
// a run does to it, such as moving the focus or the selection, shows in the panel. An empty tree
// is first filled from the web menu, so calling this can change the web index.
TNavPagesRun TPortalPublishing::navRun()
{
    TNavPagesRun run;
    run.tree = &m_parts.portal.WebIndex().tree;
    run.localWebFolder = LocalWebFolder();
    run.templatesFolder = m_parts.Paths().GetRootTemplatesWww();
    // The publication folder is the same as the local web folder here. Both are empty without a
    // project or a publication root, which the callers test before they write.
    run.publFolder = run.localWebFolder;
    const TPublProjectTexts project = PublProjectTexts(m_parts.settings);
    run.prnr = project.prnr;
    run.projectDescription = project.promschr;
    run.projectRemark = project.prtoel;
    run.companyDescription = m_parts.settings.ThisCompany.Get().CompanyDescription;
    run.companyWebsite = m_parts.settings.ThisCompany.Get().CompanyWebsite;
    run.customerWebsite = m_parts.settings.ThisPubl.Publwebsite;
    run.templateTexts = ProjectTemplateTexts(m_parts.settings);
    run.site = m_parts.Site();
    // The run fills the list later, inside the edit its command holds.
    run.upload = m_parts.publisher.EditUploadList().get();
    run.report = &m_report;
    // A project without a web index gets one from its web menu.
    if (run.tree && run.tree->isEmpty()) {
        QStandardItemModel menu;
        // A menu file that cannot be read, or has no entries, leaves the tree empty. The callers
        // then stop with their own message.
        if (LoadWebmenu(getmenuaccesfilename(m_parts.Paths()), menu) && menu.rowCount() > 0) {
            VTnavFromWebmenu(*run.tree, menu, m_parts.Site().Base(),
                             m_parts.settings.ThisUser.Get().MyLastProject);
            say(QStringLiteral("Webindex gemaakt uit het webmenu (menuacces.txt)"));
        }
    }
    return run;
}

// Makes the whole set of navigation pages: the left index, the home page, the front page and the
// dummy pages.
bool TPortalPublishing::CreateWebNav()
{
    say(QStringLiteral("Creating Website..."));
    TNavPagesRun run = navRun();
    if (!run.tree || run.tree->isEmpty() || run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return false;
    }
    // The answer of this first step is what the method returns. The later steps run whatever it
    // was, and they do not change the result.
    const bool ok = VTnavIndexLeftToFTP(run);
    VTnavHomeIndexCreate(run, QStringLiteral("#home$index.html"),
                         JoinPath(run.localWebFolder, QStringLiteral("home$index.html")));
    VTnavHomeToFtp(run);
    VTnavCreateDummies(run);
    showPage(JoinPath(run.localWebFolder, QStringLiteral("index.html")));
    say(QStringLiteral("Finished creating website"));
    return ok;
}

QString TPortalPublishing::Sitemap()
{
    TNavPagesRun run = navRun();
    if (!run.tree || run.tree->isEmpty() || run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return {};
    }
    // Applies the check marks to the tree's selection before the page is made, so it must stay
    // ahead of the map.
    VTSelectChecked(*run.tree);
    const QString page = WebIndexMapPage(run, nullptr);
    // The page goes out as "sitemap.html", whatever name the generator gave the local file.
    if (!page.isEmpty() && run.upload)
        run.upload->UploadlistAdd(page, QStringLiteral("sitemap.html"));
    showPage(page);
    return page;
}

QString TPortalPublishing::FrontpageBS4()
{
    TNavPagesRun run = navRun();
    // An empty tree is accepted here, unlike in the site map and the navigation commands: only the
    // folder is a must.
    if (!run.tree || run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return {};
    }
    const QString page =
        VTNavBS4ToFtp(run, run.localWebFolder, JoinPath(run.localWebFolder, QStringLiteral("index.html")));
    showPage(page);
    return page;
}

bool TPortalPublishing::HomepageAsFrontpage()
{
    TNavPagesRun run = navRun();
    if (!run.tree || run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return false;
    }
    // The result decides everything after it: when the front page was not changed, nothing is
    // queued or shown.
    const bool done = HomepageAsFrontpageCreate(run, QStringLiteral("#home$index.html"));
    say(done ? QStringLiteral("Homepage is voorpagina") : QStringLiteral("Voorpagina niet gewijzigd"));
    if (done) {
        const QString home = JoinPath(run.localWebFolder, QStringLiteral("home$index.html"));
        if (run.upload)
            run.upload->UploadlistAdd(home, QStringLiteral("home$index.html"));
        showPage(JoinPath(run.localWebFolder, QStringLiteral("index.html")));
    }
    return done;
}

namespace {

// The local names of a written theme page and of its feed, when it has one.
QStringList WrittenPageAndFeed(const QString& page)
{
    // "plans$index.html" gives itself and "plans$rss.xml"; "plans$home.html" gives only itself.
    // These names tell removeLeakingPages which pages this run has written.
    const QString name = QFileInfo(LocalPath(page)).fileName();
    QStringList names{name};
    if (name.endsWith(QStringLiteral("index.html"))) {
        QString feed = name;
        feed.replace(QStringLiteral("index.html"), QStringLiteral("rss.xml"));
        names << feed;
    }
    return names;
}

} // namespace

// Builds the project's whole site and hands it to the publisher. Returns -1 when a condition is
// missing or the user cancels, 0 when there is nothing to send or the contact page is asked for
// instead, and otherwise the number of files queued. The order matters: the web menu is settled
// first, then the password list, then the pages, and last the stale pages are removed, which needs
// the names of those just written.
int TPortalPublishing::PublishProject(bool askSettings)
{
    if (m_parts.project.Prnr().isEmpty() || LocalWebFolder().isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return -1;
    }
    // The web index's "Contacten" item publishes the contact page instead.
    const TLinkTree& webIndex = m_parts.portal.WebIndex().tree;
    if (const TVTNode* focused = webIndex.focusedNode();
        focused &&
        VTRelativeLink(webIndex, focused).compare(QStringLiteral("Contacten"), Qt::CaseInsensitive) == 0) {
        emit contactPageRequested();
        return 0;
    }
    ShowTimedMessage(QStringLiteral("Publiceren voorbereiden"));
    // The site templates the project's pages are made from, where missing.
    m_parts.settings.ThisPubl.ExistOrDownload(m_parts.Paths());
    // Asked before the progress window and busy cursor exist, so the dialog is not opened under
    // them. Cancelling gives -1.
    if (askSettings && !ShowPublicationSettings(m_parts.settings, m_parts.parent))
        return -1;
    const TTavoPubl& settings = m_parts.settings.ThisPubl;
    // The progress window and the busy cursor while the site is built; both
    // go again however the command ends.
    struct Busy
    {
        // A guarded pointer: it becomes null when the window is deleted while the site is built,
        // so the later calls skip it.
        QPointer<TFormInfo> info;
        explicit Busy(TFormInfo* window) : info(window)
        {
            // Override cursors are stacked, so this one needs exactly one restore; the destructor
            // does it on every return below.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (info) {
                info->MessageNew(QStringLiteral("Publiceren.."), QStringLiteral("Start publiceren"));
                info->show();
            }
        }
        ~Busy()
        {
            if (info)
                info->hide();
            QApplication::restoreOverrideCursor();
        }
        void add(const QString& text) const
        {
            if (info)
                info->MessageAdd(text);
        }
    } busy(m_parts.publisher.ProgressWindow());
    ShowTimedMessage(QStringLiteral("TAVO verzamelt data voor upload"));
    // Filled in steps. The tree, the folders and the texts come from navRun, the choices of what
    // to publish from the publication settings.
    TProjectPublishRun run;
    run.nav = navRun();
    if (!run.nav.tree || run.nav.tree->isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return -1;
    }
    // The choices are read after the settings dialog, so a change the user has just made there
    // counts for this run.
    run.itemsIndex = settings.PublItemsIndex;
    run.sitemapIndex = settings.PublSitemapIndex;
    run.mainpageIndex = settings.PublMainpageIndex;
    run.lockIndex = settings.PublLockIndex;
    // The log goes to the progress window as well.
    struct BusyReport : PublishRunReport
    {
        BusyReport(PublishRunReport& to, const Busy& busy) : to(to), busy(busy) {}
        void Status(const QString& text) override { to.Status(text); }
        void Log(const QString& text) override
        {
            busy.add(text);
            to.Log(text);
        }
        void Message(const QString& text) override { to.Message(text); }
        bool Confirm(const QString& question) override { return to.Confirm(question); }
        PublishRunReport& to;
        const Busy& busy;
    } busyReport(m_report, busy);
    // Replaces the report that navRun set. The local object lives until the method returns, which
    // covers the use of the run.
    run.nav.report = &busyReport;
    QStandardItemModel menu;
    // This loads the menu the theme pages are looked up in. False means that locked pages would
    // land outside their folders, and then nothing is made or sent.
    if (!webmenuOfWebIndex(*run.nav.tree, menu))
        return -1;
    int filesFound = 0;
    QStringList written;
    // The writer keeps references to the three locals above, so they have to stay alive for as
    // long as the run can call it.
    run.themePage = themePageWriter(menu, filesFound, written);
    if (run.lockIndex == 1) {
        // The password file is brought up to date before it is read two lines down; the other way
        // round, users new in the web index would be missing from the locks of this run.
        if (!UpdatePasswordListFromWebIndex(*run.nav.tree))
            return -1;
        run.passwordList = ReadPasswordList(ProjectHtpasswdFile(m_parts.Paths()));
        run.lockSettings = LockSettingsOfThisRun(m_parts.settings);
        // The lock files are made in the temporary folder, apart from the pages in the web folder.
        run.lockFolder = m_parts.Paths().GetMyTempDir();
    }
    // The list keeps what earlier commands put on it.
    say(QStringLiteral("Verwerken publicatie ..."));
    busy.add(QStringLiteral("Uploadlist wordt gemaakt..."));
    const int files = ProjectToUploadList(run);
    busy.add(QStringLiteral("Uploadlist gereed."));
    say(QStringLiteral("%1 bestanden voor publicatie, %2 documenten").arg(files).arg(filesFound));
    // Comes after the pages are made, as `written` is filled by the theme page writer, and before
    // the empty check, so old pages are removed even when nothing is queued.
    removeLeakingPages(*run.nav.tree, written);
    if (files == 0) {
        ShowTimedMessage(QStringLiteral("Geen Files voor upload"));
        return 0;
    }
    // The result is the number of queued files whatever the upload answers, since the publisher
    // window may still be waiting for the user.
    m_parts.publisher.UploadProject();
    return files;
}

// Gives the function with which a run asks for one theme page. It adds to the caller's file count
// and to the list of written names, and keeps references to them and to the menu, so the caller's
// objects must outlive the function. A theme without a page adds no name.
std::function<QString(const QString&, const QString&)>
TPortalPublishing::themePageWriter(const QStandardItemModel& menu, int& filesFound, QStringList& written)
{
    return [this, &menu, &filesFound, &written](const QString& stream, const QString& theme) {
        const QString page = streamThemePage(menu, stream, theme, filesFound);
        if (!page.isEmpty())
            written << WrittenPageAndFeed(page);
        return page;
    };
}

// Brings the web menu file in line with the web index and loads it. False stops the publication:
// it means that the menu still differs in a way that puts pages of a locked menu outside their
// folder.
bool TPortalPublishing::webmenuOfWebIndex(const TLinkTree& tree, QStandardItemModel& menu)
{
    const QString file = getmenuaccesfilename(m_parts.Paths());
    // A web menu that says the same already stays as it is, unasked.
    QStandardItemModel current;
    // Turns the saved menu back into lines to compare them with those the web index would give. A
    // top entry "Plans" with a child "Ground" becomes "Plans" and a tab followed by "Ground". A
    // file that cannot be loaded counts as different, so it is written anew.
    const bool same = LoadWebmenu(file, current) && [&] {
        QStringList lines;
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
            for (int r = 0; r < current.rowCount(parent); ++r) {
                const QModelIndex i = current.index(r, 0, parent);
                lines << QString(level, u'\t') + i.data().toString();
                walk(i, level + 1);
            }
        };
        walk(QModelIndex(), 0);
        return lines == VTnavMenuAccesLines(tree);
    }();
    // The user may refuse to overwrite the file. The answer is not used, since the file is loaded
    // again below and checked as it then is.
    if (!same)
        VTnav2MenuAccesTxt();
    LoadWebmenu(file, menu);
    // Needed because the file on disk may still differ from the index after a refusal. The theme
    // pages are named after this menu, while the locks come from the web index.
    const QStringList outside = LockedPagesOutsideTheirFolders(tree, menu);
    if (outside.isEmpty())
        return true;
    ShowMessage(
        QStringLiteral("Het webmenu (%1) wijkt af van de webindex: deze pagina's van een vergrendeld menu "
                       "zouden buiten het slot komen:\r\n%2\r\nNiet gepubliceerd.")
            .arg(file, outside.join(QStringLiteral("\r\n"))));
    return false;
}

// Deletes pages of locked menus that still lie outside the lock, first in the local web folder and
// then on the server. The names of the pages just written go along to the search, so it can tell
// new pages from old ones.
void TPortalPublishing::removeLeakingPages(const TLinkTree& tree, const QStringList& written)
{
    const QStringList leaking = PagesLeftOutsideLocks(LocalWebFolder(), tree, written);
    if (leaking.isEmpty())
        return;
    QStringList targets;
    // The local name and the server path differ: "plans$index.html" in the web folder is
    // "plans/index.html" on the server. The name is copied before the replacement, as the list's
    // entry is const.
    for (const QString& name : leaking) {
        QFile::remove(LocalPath(JoinPath(LocalWebFolder(), name)));
        targets << QString(name).replace(u'$', u'/');
    }
    // One call for the whole list, so the connection is set up once. The number removed can be
    // lower than the number found, for instance when a page was never on the server; the message
    // gives both.
    const int removed = m_parts.publisher.RemoveServerFiles(targets);
    say(QStringLiteral("%1 oude pagina's buiten het slot verwijderd (%2 van de server)")
            .arg(leaking.size())
            .arg(removed));
    emit logLine(QStringLiteral("Verwijderd: ") + targets.join(QStringLiteral(", ")));
}

// Makes the page of one theme on the given stream and returns its file, or an empty text when the
// stream cannot be opened or the run is not possible. It switches the window's tab to that stream
// and leaves it there.
QString TPortalPublishing::streamThemePage(const QAbstractItemModel& menu, const QString& stream,
                                           const QString& theme, int& filesFound)
{
    if (!m_parts.SetStream(stream))
        return QString();
    TThemePageRun page;
    // Filled after the switch, because the query, the tab and the columns must be those of the new
    // stream.
    if (!themeRun(page))
        return QString();
    // The walk focuses the web-index item whose page this is; a menu entry
    // with entries below it gets a page without a feed beside it.
    const TLinkTree& tree = m_parts.portal.WebIndex().tree;
    const QModelIndex entry = WebmenuThemeNode(menu, stream, theme);
    // A leaf of the menu, or a theme the menu does not know, gets the feed link; an entry with two
    // children, say, does not.
    const bool feed = !entry.isValid() || menu.rowCount(entry) == 0;
    const QString breadcrumb = WebIndexBreadcrumbHtml(m_parts.Site(), tree, tree.focusedNode(), feed);
    const QString path = PublishThisThemeHtml(page, menu, theme, PickedForwards(), breadcrumb);
    // The page call can leave a filter behind. It is taken off here, so the next theme of the walk
    // starts from the full list.
    page.query->SetFiltered(false);
    page.query->SetFilter(QString());
    // Added up over the calls, as each page has a run of its own that starts counting anew.
    filesFound += page.filesFound;
    return path;
}

// Publishes only the pages of the chosen web-index items. It shares the menu check, the page
// writer and the removal of old pages with PublishProject, but starts with an empty list and does
// not ask for settings or make locks.
int TPortalPublishing::PublishNavigator()
{
    say(QStringLiteral("Webindex moet worden opgeslagen voor publicatie."));
    TProjectPublishRun run;
    run.nav = navRun();
    if (!run.nav.tree || run.nav.tree->isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return 0;
    }
    QStandardItemModel menu;
    if (!webmenuOfWebIndex(*run.nav.tree, menu))
        return 0;
    // Emptied after the menu check, so a publication refused there leaves the queue as it was.
    if (TUploadList* list = run.nav.upload)
        list->UploadlistClear();
    int filesFound = 0;
    QStringList written;
    run.themePage = themePageWriter(menu, filesFound, written);
    const int pages = VTnavUploadToFtp(run);
    removeLeakingPages(*run.nav.tree, written);
    // Asks only for a picker that exists: there is no reason to make one just to hide it.
    if (TFormDBHtml* picker = madeColumnPicker())
        picker->hide();
    say(QStringLiteral("%1 pagina's, %2 documenten").arg(pages).arg(filesFound));
    m_parts.publisher.ShowPublisher(true);
    return pages;
}

QString TPortalPublishing::PublishPreview()
{
    const QString tab = m_parts.Tab();
    if (tab == QLatin1String("Database"))
        return {};
    // An empty breadcrumb gives the preview page. Because the second flag is true,
    // PutFilesAndIndexInFTP offers the record files to the publisher and does not show the page
    // itself, so it is shown here.
    const QString page = PutFilesAndIndexInFTP(true, true, QString());
    showPage(page);
    return page;
}

QString TPortalPublishing::PublishHomepageEdit()
{
    // Also asked for by the web index server: its list changes are told here.
    const TPortalPublisher::Edit edit = m_parts.publisher.EditUploadList();
    // Checked before the dialog, since the logo and the home page are both written into this
    // folder.
    const QString folder = LocalWebFolder();
    if (folder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return {};
    }
    const QString logo = JoinPath(folder, QStringLiteral("projectlogo.jpg"));
    // Only a missing logo is copied from the templates. The copy is made before the dialog opens,
    // so it stays in the folder even when the user cancels.
    if (!QFileInfo::exists(LocalPath(logo))) {
        const QString source =
            JoinPath(m_parts.Paths().GetRootTemplatesWww(), QStringLiteral("projectlogo.jpg"));
        if (QFile::copy(LocalPath(source), LocalPath(logo)))
            say(QStringLiteral("copied defaultprojectlogo ") + source + QStringLiteral(" to ") + logo);
    }
    const QString project = m_parts.settings.ThisUser.Get().MyLastProject;
    TFormLogo dialog(m_parts.parent);
    dialog.setWindowTitle(QStringLiteral("Edit ") + project + QStringLiteral(": projectlogo.jpg"));
    dialog.OpenFolder = folder;
    if (QFileInfo::exists(LocalPath(logo))) {
        QImageReader reader(LocalPath(logo));
        // The format is taken from the file's content and not from its extension, so a PNG that
        // was saved as "projectlogo.jpg" can still be read.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        // An unreadable logo is reported and the dialog opens without it, so the user can choose a
        // new one.
        if (image.isNull())
            ShowMessage(QStringLiteral("Reading (%1) failed (contact support)\r\n").arg(logo) +
                        reader.errorString());
        else
            dialog.SetLogo(image);
    }
    dialog.Panel1->setText(project);
    dialog.EditSubtitle->setText(project + QStringLiteral(" - TAVO"));
    const QString website = m_parts.settings.ThisCompany.Get().CompanyWebsite.trimmed();
    dialog.EditCustomerWebsite->setText(website.isEmpty() ? QString() : EnsureUrlScheme(website));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Saved only when the user changed the picture; an unchanged file is not written again and
    // keeps its date, which matters when the newer files are selected for upload.
    if (dialog.LogoChanged())
        dialog.FileSaveAs1Accept(logo);
    TNavPagesRun run = navRun();
    const QString home = JoinPath(folder, QStringLiteral("home$index.html"));
    VTnavHomeIndexCreate(run, QStringLiteral("#home$index.html"), home);
    if (run.upload) {
        run.upload->UploadlistAdd(home, QStringLiteral("home$index.html"));
        run.upload->UploadlistAdd(logo, QStringLiteral("projectlogo.jpg"));
        // A panorama is optional: it is queued when it lies in the folder, and its absence is only
        // logged.
        const QString panorama = JoinPath(folder, QStringLiteral("panorama.jpg"));
        if (QFileInfo::exists(LocalPath(panorama)))
            run.upload->UploadlistAdd(panorama, QStringLiteral("panorama.jpg"));
        else
            LogLine(QStringLiteral("File not found :%1").arg(panorama));
    }
    showPage(home);
    return home;
}

// Puts the side menu's HTML together from the template and the web index. The result goes to the
// work memo and to the caller; this method writes no file.
QString TPortalPublishing::VTnav2Indexleft()
{
    TNavPagesRun run = navRun();
    // Walks past the site's top to the first node of level 1 or deeper: with a top at level 0 and
    // "Plans" at level 1 it stops at "Plans". A null node means that the index is empty or has
    // only its top.
    TVTNode* node = run.tree ? run.tree->firstNode() : nullptr;
    while (node && node->level() < 1)
        node = TLinkTree::nextNode(node);
    if (!node) {
        ShowTimedMessage(QStringLiteral("No node found on level %1").arg(1));
        return {};
    }
    QFile in(LocalPath(NavTemplatePath(run, QStringLiteral("#indexleft.html"))));
    QString text = in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    text.replace(QStringLiteral("#UNNUMBEREDLIST#"), BS4NavbarUL(*run.tree, node));
    emit workMemoText(text);
    say(QStringLiteral("Creating Navigation finished"));
    return text;
}

// Writes "indexnavbar.html" from its template, with the menu list in place of the marker. Returns
// the file, or an empty text when the index, the folder or the template is missing or the save
// fails.
QString TPortalPublishing::IndexNavbarCreate()
{
    TNavPagesRun run = navRun();
    if (!run.tree || run.tree->isEmpty() || run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return {};
    }
    const QString templateFile = NavTemplatePath(run, QStringLiteral("#indexnavbar.html"));
    QFile in(LocalPath(templateFile));
    if (templateFile.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Sjabloon niet gevonden: ") +
                    JoinPath(run.templatesFolder, QStringLiteral("#indexnavbar.html")));
        return {};
    }
    say(QStringLiteral("Creating Navigation"));
    // Moves the focus of the live tree to the first item below the top before the list is made.
    // The user's own choice in the web index is not put back.
    if (TVTNode* first = run.tree->firstNode(); first && first->firstChild())
        run.tree->setFocusedNode(first->firstChild());
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("#UL_CLASS=\"NAVBAR-NAV\"#"),
                 VTSiteMapULFirstSelected(QString(), *run.tree, false));
    emit workMemoText(text);
    const QString page = JoinPath(run.localWebFolder, QStringLiteral("indexnavbar.html"));
    if (!SaveLinesToFile(page, text.split(u'\n'))) {
        ShowMessage(QStringLiteral("Niet opgeslagen: ") + page);
        return {};
    }
    return page;
}

// Makes a menu for a project whose web index is still empty and then, if the user agrees,
// publishes the left index. Returns true only when it was sent.
bool TPortalPublishing::VTnavCreate()
{
    TLinkTree* tree = &m_parts.portal.WebIndex().tree;
    VTnav2MenuAccesTxt();
    Dataset* query = m_parts.Query();
    // True while a record is being edited or added. The menu maker is skipped then, so the query
    // is not disturbed in the middle of the edit.
    const bool editing = query && query->State() != DatasetState::Browse;
    if (tree->isEmpty() && !editing) {
        m_parts.portal.VTnavWizzard();
        VTSelectChecked(*tree);
        TVTNode* node = tree->firstNode();
        // Skips the site's top, so the item shown to the user is the first real menu entry.
        while (node && node->level() < 1)
            node = TLinkTree::nextNode(node);
        if (node) {
            tree->setFocusedNode(node);
            LogLine(QStringLiteral("VTnavCreateweb.TESTNODE:") + node->data.fields[kFieldTitle]);
            // The made menu's first page, as a double click opens it.
            const QString link = node->data.fields[kFieldLink];
            if (!link.isEmpty())
                emit browseRequested(link);
        }
    }
    // The right to publish is tested first: a user without it is not asked the question at all.
    const bool publish =
        m_parts.settings.ThisUser.Get().PublishEnabled() &&
        MessageDlg(QStringLiteral("Publiceren ?"), MsgDlgType::mtConfirmation, mbNo | mbOK) == mrOk;
    VTSelectChecked(*tree);
    if (!publish)
        return false;
    TNavPagesRun run = navRun();
    // Emptied after navRun and before the left index is made, so only what this step adds is sent.
    if (run.upload)
        run.upload->UploadlistClear();
    VTnavIndexLeftToFTP(run);
    const bool sent = m_parts.publisher.PublishToFolder(m_parts.project.Prnr());
    ShowTimedMessage(sent ? QStringLiteral("Finished publishing IndexLeft")
                          : QStringLiteral("Publiceren van IndexLeft niet gelukt"));
    // The site is opened after a failed upload as well; the message before it says which of the
    // two happened.
    emit browseRequested(m_parts.Site().Base());
    return sent;
}

// Fills the upload list with the classic site of the project and returns its length: -1 without a
// publication folder, 0 without an upload list. PublishProjectOneStep does the sending.
int TPortalPublishing::ProjectToFTP()
{
    const QString folder = LocalWebFolder();
    if (folder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return -1;
    }
    const QString home = JoinPath(folder, QStringLiteral("home$index.html"));
    // The home page is made through the logo dialog only when it is missing. Cancelling that
    // dialog does not stop the rest.
    if (!QFileInfo::exists(LocalPath(home)))
        PublishHomepageEdit();
    LogLine(QStringLiteral("now do CreateMenuDirs..."));
    WebCreateMenuDirs();
    LogLine(QStringLiteral("now do HtmlThisPrnrMenu..."));
    // This empties the upload list when it has made pages, so everything below must be added after
    // it; rows added earlier would be lost.
    ClassicMenuSite();
    auto list = m_parts.publisher.EditUploadList();
    if (!list)
        return 0;
    // The local file and the target have the same name, with the local one lying in the web
    // folder.
    for (const char* name : {"home$index.html", "projectlogo.jpg", "panorama.jpg", "indexleft.html"})
        list->UploadlistAdd(JoinPath(folder, QString::fromLatin1(name)), QString::fromLatin1(name));
    LogLine(QStringLiteral("now do CreateTekeningenIndex..."));
    // Receives the same list, so what the drawings index needs is added to the rows already there.
    const QString drawings = HtmlCreateTekeningenIndex(menuRun(), folder, list.get());
    LogLine(QStringLiteral("now do UploadListAdd..."));
    if (!drawings.isEmpty())
        list->UploadlistAdd(drawings, QStringLiteral("tekeningen$indextop.html"));
    LogLine(QStringLiteral("now do MakeAndSaveContactsHtml (if TabIsAdres)..."));
    Dataset* query = m_parts.Query();
    // The contacts page is made only while the contacts tab is open, as its rows come from the
    // current query.
    if (query && query->Active() && m_parts.Tab() == QLatin1String(kStreamContacten)) {
        const QString contacts = JoinPath(folder, QStringLiteral("contacten$index.html"));
        // This becomes part of a mail address, so the blank is written as "%20". For project 1203
        // it reads "&subject=1203%20Onderwerp".
        const QString subject =
            QStringLiteral("&subject=") + m_parts.project.Prnr() + QStringLiteral("%20Onderwerp");
        const QList<QByteArray> rows = m_parts.SelectedRows();
        if (SaveLinesToFile(contacts, ContactsPageHtml(QStringLiteral("Contactenlijst "),
                                                       ContactsTableHtml(*query, rows, subject))))
            list->UploadlistAdd(contacts, QStringLiteral("contacten$index.html"));
    }
    return list->Count();
}

// Publishes the classic site without further questions about the rows to send: the web menu is
// saved, the list is filled and the whole list goes to the project's server folder at once.
bool TPortalPublishing::PublishProjectOneStep()
{
    if (LocalWebFolder().isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return false;
    }
    emit webIndexRequested();
    // An empty index has no item to follow (a click would offer a start of
    // a new one in a menu of its own).
    if (!m_parts.portal.WebIndex().tree.isEmpty())
        m_parts.portal.Click(PortalTree::WebIndex, Qt::NoModifier);
    VTnav2MenuAccesTxt();
    // Covers both answers that leave nothing to send, the -1 for a missing folder and the 0 for an
    // empty list.
    if (ProjectToFTP() <= 0) {
        ShowTimedMessage(QStringLiteral("Geen Files voor upload"));
        return false;
    }
    const TTavoUser& user = m_parts.settings.ThisUser.Get();
    // Expert users see where the upload goes before it starts: site, user, folder and project
    // number, with ";" between them.
    if (ExpertMode())
        ShowMessage(
            QStringList{user.MyFtpSite, user.MyFtpUser, user.MyFtpDir, m_parts.project.Prnr()}.join(u';'));
    const bool sent = m_parts.publisher.PublishToFolder(m_parts.project.Prnr());
    emit browseRequested(m_parts.Site().Base());
    return sent;
}

// Saves the web index and carries on with the one-step publication. Without a saved file it stops,
// so the site is not made from an index that exists only in memory.
bool TPortalPublishing::WebmenuPublishWizzard()
{
    m_parts.layout.ShowGridPage();
    const QString saved =
        m_parts.portal.SaveTree(PortalTree::WebIndex) ? m_parts.portal.WebIndex().FileName : QString();
    if (saved.isEmpty())
        return false;
    ShowTimedMessage(QStringLiteral("saved: ") + saved);
    VTnav2MenuAccesTxt();
    TNavPagesRun run = navRun();
    // Runs ahead of PublishProjectOneStep, which queues "indexleft.html" itself while it fills the
    // list, so the step's answer is not needed here.
    VTnavIndexLeftToFTP(run);
    return PublishProjectOneStep();
}

bool TPortalPublishing::PublRemote()
{
    const QString program = TFormTavoFTP::PublishingProgramPath();
    const int result = TFormTavoFTP::StartPublishingProgram(program, m_parts.project.Prnr());
    // The start follows the ShellExecute convention: a value above 32 means that the program was
    // started, 32 or less is an error code. True says nothing about how the upload itself went.
    if (result <= 32) {
        ShowTimedMessage(ShellExecuteErrorText(result));
        return false;
    }
    return true;
}

// The common guard of the project commands: it gives the open query only on the "Projecten" tab
// and tells the user otherwise, so a caller can return on null without a message of its own.
Dataset* TPortalPublishing::projectsQuery()
{
    Dataset* query = m_parts.Query();
    const QString tab = m_parts.Tab();
    if (!query || !query->Active() || tab != QLatin1String("Projecten")) {
        ShowTimedMessage(QStringLiteral("Alleen op het tabblad Projecten"));
        return nullptr;
    }
    return query;
}

// Gives the selected projects as "number description", for example "1203 Bridge". FirstWord gets
// the number back from this form later on. The current row does not stand in for an empty
// selection.
QStringList TPortalPublishing::selectedProjects()
{
    Dataset* query = m_parts.Query();
    QStringList entries;
    if (!query || !query->Active())
        return entries;
    // Reading the rows moves the query, so the place is remembered and put back at the end; the
    // user's current record stays the same.
    const QByteArray here = query->GetBookmark();
    // A bookmark that can no longer be reached is skipped, so the result can be shorter than the
    // selection.
    for (const QByteArray& mark : m_parts.SelectedRows())
        if (query->GotoBookmark(mark))
            entries << (query->FieldText(QStringLiteral("prnr")) + u' ' +
                        query->FieldText(QStringLiteral("promschr")))
                           .trimmed();
    if (!here.isEmpty())
        query->GotoBookmark(here);
    return entries;
}

// Writes the visual overview for a set of projects and returns its file name, also when saving
// failed, which the user is told. `kindValue` is a TProjectsOverview passed as an int; it decides
// the file name, the title and the bar.
QString TPortalPublishing::projectsOverview(int kindValue, QStringList entries)
{
    const auto kind = static_cast<TProjectsOverview>(kindValue);
    const QString user = GetWindowsUserName();
    const QString file =
        JoinPath(m_parts.Paths().GetRootIndex(),
                 ProjectsOverviewFileName(kind, m_parts.settings.ThisUser.Get().Username.isEmpty()
                                                    ? user
                                                    : m_parts.settings.ThisUser.Get().Username));
    // Sorted as text, so "1203 Bridge" comes before "99 Quay".
    entries.sort();
    say(QStringLiteral("Geselecteerde projecten: %1").arg(entries.size()));
    // A project folder without a logo gets the default logo and panorama.
    const QString templates = m_parts.Paths().GetRootTemplatesWww();
    for (const QString& entry : entries) {
        // FirstWord takes the number to find the project's folder. The logo is copied only into a
        // folder that exists and has none; the part after the first blank, "New bridge" of "1203
        // New bridge", goes along as the description.
        const QString folder = m_parts.Paths().GetrootPublOf(FirstWord(entry));
        if (!folder.isEmpty() && QFileInfo(LocalPath(folder)).isDir() &&
            !QFileInfo::exists(LocalPath(JoinPath(folder, QStringLiteral("projectlogo.jpg")))))
            ProjectLogoCopy(entry.section(u' ', 1), folder, m_parts.Paths().GetrootPubl(), templates);
    }
    const QString css =
        QStringLiteral("file:///") +
        QString(LocalPath(ExpandVariables(QStringLiteral("%TAVODRIVE%")))).replace(u'\\', u'/') +
        QStringLiteral("/css/projectgrid.css");
    const QString title = kind == TProjectsOverview::Mine ? QStringLiteral("Mijn Projecten")
                                                          : QStringLiteral("Actuele Projecten");
    QStringList missing;
    // The function tells the page maker where a project's folder is, with an empty text for one
    // that does not exist. The projects that cannot be found come back in `missing` and are
    // reported after the save.
    const QStringList page = MakeProjectsIndexHtml(
        title, css, ProjectsOverviewBar(kind, m_parts.settings.ThisUser.Get().MyInitials), entries,
        [this](const QString& p) {
            const QString folder = m_parts.Paths().GetrootPublOf(p);
            return QFileInfo(LocalPath(folder)).isDir() ? folder : QString();
        },
        &missing);
    if (!SaveLinesToFile(file, page)) {
        ShowMessage(QStringLiteral("Mijn projecten (%1) niet worden konden opgeslagen").arg(user));
    } else {
        const QString saved = QStringLiteral("Mijn projecten (%1) succesvol opgeslagen").arg(user);
        ShowTimedMessage(saved);
        say(saved);
    }
    if (!missing.isEmpty())
        ShowMessage(QStringLiteral("Paden (%1) niet gevonden:\r\n%2")
                        .arg(m_parts.Paths().GetrootPubl(), missing.join(QStringLiteral("\r\n"))));
    const QString count = QStringLiteral("%1 projecten in %2").arg(entries.size()).arg(file);
    say(count);
    emit logLine(count);
    showPage(file);
    return file;
}

// Makes a Bootstrap page with one tile for each selected project, or for the current row when none
// is selected. The tiles replace a marker in the office's template or, without one, in a small
// page made here.
QString TPortalPublishing::SelectedToBS()
{
    Dataset* query = projectsQuery();
    if (!query)
        return {};
    const QString base = ProjectPagesBase(m_parts.Paths());
    QList<QByteArray> marks = m_parts.SelectedRows();
    if (marks.isEmpty() && query->RecNo() > 0)
        marks << query->GetBookmark();
    // The loop moves the query from row to row; this mark brings it back afterwards.
    const QByteArray here = query->GetBookmark();
    QStringList tiles;
    for (const QByteArray& mark : marks) {
        if (!query->GotoBookmark(mark))
            continue;
        // Trimmed before it is used in an address, where a trailing blank would turn into "%20".
        const QString prnr = query->FieldText(QStringLiteral("prnr")).trimmed();
        // Register text goes into the page as text, the number into the
        // addresses as one path segment.
        const QString address = HtmlEscape(base + QString::fromLatin1(QUrl::toPercentEncoding(prnr)));
        const QString logo =
            HtmlEscape(base + QStringLiteral("projectlogos/") +
                       QString::fromLatin1(QUrl::toPercentEncoding(prnr)) + QStringLiteral(".jpg"));
        const QString alt =
            HtmlEscape((prnr + u' ' + query->FieldText(QStringLiteral("promschr"))).trimmed());
        // The four texts go in with a single arg() call. It replaces them in one pass, so a "%1"
        // inside a project's description stays as it is; chained calls would take it for a place
        // to fill.
        tiles << QStringLiteral("<div class=\"col-sm-2\"><div class=\"thumbnail\"><a href=\"%1\"><p>%2</p>"
                                "<img src=\"%3\" alt=\"%4\" style=\"width:300px\"></a><p></p></div></div>")
                     .arg(address, HtmlEscape(prnr), logo, alt);
    }
    if (!here.isEmpty())
        query->GotoBookmark(here);
    QStringList page;
    // The fallback page holds the same marker as the template, so one replacement below serves
    // both.
    if (!LoadWwwTemplate(m_parts.Paths(), page, QStringLiteral("#bsprojects.txt"))) {
        // Without the office's template a plain Bootstrap page still shows
        // the tiles.
        page.clear();
        HtmlHead5Bootstrap(QStringLiteral("Projecten"), QStringLiteral("/css/tavomain.css"), page);
        page << QStringLiteral("<div class=\"container\"><div class=\"row\">")
             << QStringLiteral("#BSPROJECTLIST#") << QStringLiteral("</div></div>")
             << QStringLiteral("</body>") << QStringLiteral("</html>");
    }
    QString text = page.join(u'\n');
    text.replace(QStringLiteral("#BSPROJECTLIST#"), tiles.join(u'\n'));
    const QString file = ProjectOverviewFile(m_parts.Paths());
    if (!SaveLinesToFile(file, text.split(u'\n'))) {
        ShowMessage(QStringLiteral("Niet opgeslagen: ") + file);
        return {};
    }
    say(QStringLiteral("%1 projecten: ").arg(tiles.size()) + file);
    showPage(file);
    return file;
}

// Filters the list, selects every row that is left and returns the rows as "number description".
// An invalid filter gives an empty list after a message, which a caller cannot tell from a filter
// that matches nothing.
QStringList TPortalPublishing::filterOverview(Dataset& query, const QString& filter)
{
    try {
        DatasetSetFilter(query, filter);
    } catch (const DatasetError&) {
        ShowTimedMessage(QStringLiteral("Filter ongeldig:") + filter);
        return {};
    }
    if (ExpertMode())
        say(QStringLiteral("Filter: ") + filter);
    QList<int> rows;
    QStringList entries;
    // Without a number field the loop does not run and the result is empty. A missing description
    // field only shortens the entries.
    const Field* prnr = query.FindField(QStringLiteral("prnr"));
    const Field* descr = query.FindField(QStringLiteral("promschr"));
    // ValueAt reads a row without moving the query, so no bookmark is needed here. The rows count
    // from 0, as selectRows expects.
    for (int row = 0; prnr && row < query.RecordCount(); ++row) {
        rows << row;
        entries << (query.ValueAt(row, prnr->Index()).toString() + u' ' +
                    (descr ? query.ValueAt(row, descr->Index()).toString() : QString()))
                       .trimmed();
    }
    selectRows(rows);
    return entries;
}

QString TPortalPublishing::MakeProjectsAll()
{
    Dataset* query = projectsQuery();
    if (!query)
        return {};
    // Needed only for the log line; projectsOverview works out the file name itself.
    const QString file =
        JoinPath(m_parts.Paths().GetRootIndex(), ProjectsOverviewFileName(TProjectsOverview::All, QString()));
    emit logLine(file);
    return projectsOverview(int(TProjectsOverview::All),
                            filterOverview(*query, ProjectsOverviewFilter(TProjectsOverview::All)));
}

QString TPortalPublishing::MakeProjectsCurrent()
{
    Dataset* query = projectsQuery();
    if (!query)
        return {};
    const QString file =
        projectsOverview(int(TProjectsOverview::Current),
                         filterOverview(*query, ProjectsOverviewFilter(TProjectsOverview::Current)));
    say(QStringLiteral("Actuele projecten opgeslagen als:") + file);
    return file;
}

namespace {
// Writes the user's session settings to his own file. Without a file name there is nothing to
// write to, so only the log line is left. The change has to be in the settings before this is
// called.
void writeUserSession(TUserSettings& thisUser, const std::function<void(const QString&)>& log)
{
    const TTavoUser& user = thisUser.Get();
    if (log)
        log(QStringLiteral("ThisUser.IniWriteSession(%1)").arg(user.UserIniFilename));
    if (!user.UserIniFilename.isEmpty())
        user.IniWriteSession(user.UserIniFilename);
}

// "1203 Bridge" and "1210 Quay" give "1203" and "1210", in the order of the entries and with
// duplicates kept.
QStringList projectNumbers(const QStringList& entries)
{
    QStringList numbers;
    for (const QString& entry : entries)
        numbers << FirstWord(entry);
    return numbers;
}
} // namespace

// Makes the selected projects the user's own set, saves it, filters the list on it and writes the
// overview. An empty selection offers to clear the set instead. Returns the overview's file, or an
// empty text when none was made.
QString TPortalPublishing::ProjectsMineMake()
{
    Dataset* query = projectsQuery();
    if (!query)
        return {};
    const QStringList entries = selectedProjects();
    if (entries.isEmpty()) {
        if (MessageDlg(QStringLiteral("Geen projecten geselecteerd, reset \"Mijn Projecten\""),
                       MsgDlgType::mtConfirmation, mbOKCancel) == mrOk)
            MyProjectsReset();
        return {};
    }
    say(QStringLiteral("%1 projecten geselecteerd voor \"Mijn Projecten\"").arg(entries.size()));
    // Joined with commas, as in "1203,1210". The same text is stored, sent to the listeners and
    // used for the filter below.
    const QString set = projectNumbers(entries).join(u',');
    m_parts.settings.ThisUser.Edit()->MyProjectsSet = set;
    // Saved before the filter is tried, so the set is kept even when the overview cannot be made.
    writeUserSession(m_parts.settings.ThisUser, [this](const QString& text) { emit logLine(text); });
    emit projectSetChosen(set);
    // The table shows the set; a refused filter stops the overview.
    const QString filter = ProjectsOverviewFilter(TProjectsOverview::Mine, set);
    const QStringList shown = filterOverview(*query, filter);
    // Nothing shown means that the filter was refused or matched no row; either way there is
    // nothing to make an overview of.
    if (shown.isEmpty())
        return {};
    return projectsOverview(int(TProjectsOverview::Mine), shown);
}

void TPortalPublishing::MyProjectsReset()
{
    // Cleared before the session is written, because the write takes the settings as they stand at
    // that moment.
    m_parts.settings.ThisUser.Edit()->MyProjectsSet.clear();
    emit projectSetChosen(QString());
    writeUserSession(m_parts.settings.ThisUser, [this](const QString& text) { emit logLine(text); });
    say(QStringLiteral("Mijn Projecten: leeg"));
}

// Stores the selected projects as the user's web set and, after a question, publishes their logo
// pages. True only when something was queued; the set has been saved by the time of the question,
// so cancelling there keeps it.
bool TPortalPublishing::ProjectsWwwMake()
{
    if (!projectsQuery())
        return false;
    const QStringList entries = selectedProjects();
    if (entries.isEmpty()) {
        if (MessageDlg(QStringLiteral("Geen projecten geselecteerd, reset \"Mijn Webprojecten\""),
                       MsgDlgType::mtConfirmation, mbOKCancel) == mrOk) {
            m_parts.settings.ThisUser.Edit()->MyProjectsWwwSet.clear();
            writeUserSession(m_parts.settings.ThisUser, [this](const QString& text) { emit logLine(text); });
        }
        return false;
    }
    m_parts.settings.ThisUser.Edit()->MyProjectsWwwSet = projectNumbers(entries).join(u',');
    writeUserSession(m_parts.settings.ThisUser, [this](const QString& text) { emit logLine(text); });
    say(QStringLiteral("%1 projecten geselecteerd").arg(entries.size()));
    if (MessageDlg(QStringLiteral("\"Mijn Webprojecten\" index[%1] wordt gepubliceerd").arg(entries.size()),
                   MsgDlgType::mtConfirmation, mbOKCancel) != mrOk)
        return false;
    // Works on the grid's selection again, not on the stored set. Both agree here because nothing
    // in between changes the selection.
    const int queued = MyProjectsWeb();
    emit favoriteRequested(QStringLiteral("Mijn"));
    return queued > 0;
}

// Queues the logo and a link page for each selected project and an overview page under the user's
// name, and sends all of it to the "projectlogos" folder at once. Returns the number of rows
// queued, whether or not they were sent.
int TPortalPublishing::MyProjectsWeb()
{
    const QString tab = m_parts.Tab();
    if (tab != QLatin1String("Projecten")) {
        ShowMessage(QStringLiteral("Selecteer eerst \"mijn\" projecten"));
        emit projectsTabRequested();
        return 0;
    }
    const TTavoUser& user = m_parts.settings.ThisUser.Get();
    // The page's name comes from the mail address or the user name; the system's user name stands
    // in when the settings hold none.
    const QString owner =
        OverviewOwnerName(user.MyEmail, user.Username.isEmpty() ? GetWindowsUserName() : user.Username);
    auto list = m_parts.publisher.EditUploadList();
    if (!list)
        return 0;
    list->UploadlistClear();
    const QString templates = m_parts.Paths().GetRootTemplatesWww();
    QStringList entries;
    for (const QString& entry : selectedProjects()) {
        // Added before the folder is checked, so a project without a publication folder is still
        // on the overview, though its logo and page are not queued.
        entries << entry;
        const QString prnr = FirstWord(entry);
        const QString folder = m_parts.Paths().GetrootPublOf(prnr);
        if (folder.isEmpty() || !QFileInfo(LocalPath(folder)).isDir()) {
            say(QStringLiteral("Geen publicatiemap: ") + entry);
            continue;
        }
        const QString logo = JoinPath(folder, QStringLiteral("projectlogo.jpg"));
        if (!QFileInfo::exists(LocalPath(logo)))
            QFile::copy(LocalPath(JoinPath(templates, QStringLiteral("projectlogo.jpg"))), LocalPath(logo));
        // The files lie under fixed names in the project folders but share one folder on the
        // server, so the target is named after the project: "1203.jpg" and "1203.html".
        list->UploadlistAdd(logo, prnr + QStringLiteral(".jpg"));
        const QString page = JoinPath(folder, QStringLiteral("logolink.html"));
        if (SaveLinesToFile(page, ProjectLogoLinkPage(prnr, entry.section(u' ', 1),
                                                      m_parts.Paths().GetHttpWWWRoot() + prnr,
                                                      PortalStyleSheets().BaseCss)))
            list->UploadlistAdd(page, prnr + QStringLiteral(".html"));
    }
    const QStringList overview = MyProjectsWebPage(entries, QStringLiteral("/css/tavomyprojects.css"));
    const QString file = JoinPath(m_parts.Paths().GetTempHtmlRoot(), owner + QStringLiteral(".html"));
    if (SaveLinesToFile(file, overview))
        list->UploadlistAdd(file, owner + QStringLiteral(".html"));
    showPage(file);
    // Counted before the upload, so the result does not depend on what sending does to the list.
    const int queued = list->Count();
    if (m_parts.publisher.PublishToFolder(QStringLiteral("projectlogos")))
        showPage(m_parts.Paths().GetHttpWWWRoot() + QStringLiteral("projectlogos/") + owner +
                 QStringLiteral(".html"));
    return queued;
}

// Puts a search text for the chosen import file in the search box: the whole file name when the
// subjects of the list match it, else its first word.
QString TPortalPublishing::MatchFilename()
{
    const QString file = m_parts.window.SelectedImportFile();
    if (file.isEmpty()) {
        ShowTimedMessage(QStringLiteral("%1: niet gevonden").arg(QString()));
        return {};
    }
    QString name = QFileInfo(LocalPath(file)).completeBaseName();
    // Keeps what follows the last ";": "1203;Letter Bridge.pdf" becomes "letter bridge". A name
    // without ";" is kept whole.
    name = name.section(u';', -1).trimmed().toLower();
    QStringList subjects;
    Dataset* query = m_parts.Query();
    if (query && query->Active() && query->FindField(QStringLiteral("betr")))
        DatasetColumnToSortedList(subjects, *query, false, QStringLiteral("betr"));
    // The name is in lower case: the subjects are compared the same way.
    for (QString& subject : subjects)
        subject = subject.toLower();
    const QString text = LastIndexStartingWith(name, subjects) > 0 ? name : FirstWord(name);
    m_parts.layout.SetTextSearchText(text);
    return text;
}

// Opens an overview made earlier; it makes none itself. When the file is missing the tip tells how
// to make it, and false lets the caller try another one.
bool TPortalPublishing::showOverview(int kindValue, const QString& logName, const QString& tip)
{
    const auto kind = static_cast<TProjectsOverview>(kindValue);
    // Must follow the same rule as projectsOverview, with the system's user name when the settings
    // hold none; otherwise the user's own overview would be looked for under another name.
    const QString user = m_parts.settings.ThisUser.Get().Username.isEmpty()
                             ? GetWindowsUserName()
                             : m_parts.settings.ThisUser.Get().Username;
    const QString file = JoinPath(m_parts.Paths().GetRootIndex(), ProjectsOverviewFileName(kind, user));
    emit logLine(logName + file);
    if (!QFileInfo::exists(LocalPath(file))) {
        say(tip);
        return false;
    }
    showPage(file);
    return true;
}

bool TPortalPublishing::VisualIndexProjectsAll()
{
    return showOverview(
        int(TProjectsOverview::All), QStringLiteral("VisualIndexProjectsAll:"),
        QStringLiteral(
            "Tip: Maak een visueel Projectoverzicht overzicht met Popup: \"Projectoverzicht updaten\""));
}

bool TPortalPublishing::VisualIndexProjectsCurrent()
{
    return showOverview(
        int(TProjectsOverview::Current), QStringLiteral("VisualIndexProjectsCurrent:"),
        QStringLiteral("Tip: Maak een visueel Projectoverzicht van \"Actuele Projecten\" met met Popup: "
                       "\"Projectoverzicht updaten\""));
}

bool TPortalPublishing::VisualIndexProjectsThisUser()
{
    return showOverview(
        int(TProjectsOverview::Mine), QStringLiteral("VisualIndexProjectsThisUser:"),
        QStringLiteral("Tip: Maak een visueel Projectoverzicht van \"Mijn Projecten\" met met Popup: "
                       "\"Projectoverzicht updaten\""));
}

// Tries the user's own overview, then the current projects, then all projects, and stops at the
// first one that exists. If there is none the user is sent to the projects tab, where one can be
// made.
bool TPortalPublishing::MyProjectsShowVisualIndex()
{
    if (VisualIndexProjectsThisUser() || VisualIndexProjectsCurrent())
        return true;
    const bool shown = VisualIndexProjectsAll();
    if (!shown)
        emit projectsTabRequested();
    say(QStringLiteral("Tip: Maak een visuele Projectoverzichten met Popup: \"Projectoverzicht updaten\""));
    return shown;
}

// Selects the records whose documents the collection links to and returns how many there are. The
// linked total is counted apart, so the message can show, say, "3/5" when two links have no record
// in the list.
int TPortalPublishing::VTMarkLinkedRecords()
{
    TLinkTree* tree = &m_parts.portal.Collection().tree;
    Dataset* query = m_parts.Query();
    if (!query || !query->Active()) {
        ShowTimedMessage(QStringLiteral("Open eerst een lijst en een collectie"));
        return 0;
    }
    int linked = 0;
    QStringList names;
    QStringList found;
    // The callback is called during the search and fills `found`, which the work memo needs below.
    // The qualifier is needed because this method has the same name as the function.
    const QList<int> rows = tavo::VTMarkLinkedRecords(*tree, *query, &names, &linked,
                                                      [this, &found](const QString& docid, bool named) {
                                                          say(QStringLiteral("Selected:") + docid);
                                                          if (named)
                                                              found << QStringLiteral("This") + docid;
                                                      });
    // The work memo lists the collected link names, when they were taken,
    // and the records they name.
    emit workMemoText(
        (names + QStringList{QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"))} +
         found)
            .join(u'\n'));
    selectRows(rows);
    ShowMessage(QStringLiteral("%1/%2 downloaded").arg(rows.size()).arg(linked));
    return int(rows.size());
}

// Fetches the linked files of the collection into the given folder, or the temporary folder when
// none is given, and returns how many arrived. Links that were refused for their scheme are named
// one by one in the status bar.
int TPortalPublishing::VTDownloadNodeLinkAll(const QString& given)
{
    TLinkTree* tree = &m_parts.portal.Collection().tree;
    if (tree->isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen collectie"));
        return 0;
    }
    const TLinkDownloadResult result =
        tavo::VTDownloadNodeLinkAll(*tree, given.isEmpty() ? m_parts.Paths().GetMyTempDir() : given);
    for (const QString& link : result.refused)
        say(link + QStringLiteral(": alleen http en https worden opgehaald"));
    ShowMessage(result.Summary());
    return result.downloaded;
}

// Makes the web menu's folders on the server and returns the list of paths, not the number made.
// The entries that begin with "." are taken out of the loaded copy only, so the menu file is
// unchanged. That loop runs from the last row back, since removing a row moves up those after it.
QStringList TPortalPublishing::WebCreateMenuDirs()
{
    QStandardItemModel menu;
    if (m_parts.project.Prnr().isEmpty() || !LoadWebmenu(getmenuaccesfilename(m_parts.Paths()), menu) ||
        menu.rowCount() == 0) {
        ShowTimedMessage(QStringLiteral("Geen webmenu gevonden voor dit project"));
        return {};
    }
    say(QStringLiteral("Creating Webmenu"));
    // The users of a locked menu are no folders.
    for (int r = menu.rowCount() - 1; r >= 0; --r)
        if (menu.item(r)->text().startsWith(u'.'))
            menu.removeRow(r);
    const QStringList folders = PublishCreateTreeDirs(QString(), menu);
    const int made = m_parts.publisher.MakeServerFolders(folders);
    say(QStringLiteral("Creating Webmenu finished: %1/%2 mappen").arg(made).arg(folders.size()));
    return folders;
}

// Saves the web index as the project's web menu file. True when it was written; a refusal by the
// user or an error gives false, with the reason in the status bar. PublishProjectOneStep and
// VTnavCreate go on whatever the answer.
bool TPortalPublishing::VTnav2MenuAccesTxt()
{
    TLinkTree* tree = &m_parts.portal.WebIndex().tree;
    if (tree->isEmpty() || m_parts.project.Prnr().isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return false;
    }
    emit webIndexRequested();
    const QStringList lines = VTnavMenuAccesLines(*tree);
    say(QStringLiteral("Webmenu: %1 regels").arg(lines.size()));
    QString status;
    // The writer gets the question as a function, so it decides itself when to ask. The status
    // text is filled by the call and has to be read after it.
    const bool ok = tavo::VTnav2MenuAccesTxt(
        *tree, getmenuaccesfilename(m_parts.Paths()),
        [](const QString& q) { return MessageDlg(q, MsgDlgType::mtConfirmation, mbYesNo) == mrYes; },
        &status);
    say(status);
    // The memo shows the menu's lines only once they are saved, so it does not show a menu that is
    // not on disk.
    if (ok)
        emit workMemoText(lines.join(QStringLiteral("\r\n")));
    return ok;
}

// Brings the users of the web index into the project's password file. Without such a file there is
// nothing to do, which counts as success; false is left for a failed save, and then the callers
// make no locks.
bool TPortalPublishing::UpdatePasswordListFromWebIndex(const TLinkTree& webIndex)
{
    const QString file = ProjectHtpasswdFile(m_parts.Paths());
    if (file.isEmpty())
        return true;
    QString error;
    // The lookup supplies the lines of known web users. It is asked by user name while the file is
    // being saved.
    if (VTHtpasswdSave(
            webIndex, file, [](const QString& user) { return WebUserLookup(user); }, &error))
        return true;
    ShowMessage(file + QStringLiteral(" kon niet opgeslagen worden: ") + error);
    return false;
}

// Makes and queues the access files for the menus that have users, and returns how many were
// queued. The publisher is opened by the action, not here.
int TPortalPublishing::WebmenuLock()
{
    TNavPagesRun run = navRun();
    if (!run.tree || run.tree->isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webindex voor dit project"));
        return 0;
    }
    if (!UpdatePasswordListFromWebIndex(*run.tree))
        return 0;
    // Read after the update, so that users just added are in it. An empty list ends the command,
    // since no user could be looked up for a lock.
    const QStringList passwords = LockPasswordList(m_parts.Paths());
    if (passwords.isEmpty())
        return 0;
    const QList<TMenuLock> locks =
        VTnewsHtaccessCreate(*run.tree, passwords, LockSettingsOfThisRun(m_parts.settings));
    // The temporary edit ends with this statement. Under the menu action it lies inside the
    // command's edit; called directly, the change is told at once. A user missing from the
    // password list is reported by name through the function.
    const int files =
        QueueMenuLocks(locks, m_parts.Paths().GetMyTempDir(), m_parts.publisher.EditUploadList().get(),
                       [](const QString& user) {
                           ShowMessage(QStringLiteral("User <%1> unknown in passwordlist !").arg(user));
                       });
    say(QStringLiteral("%1 lockfiles voor %2 menu's").arg(files).arg(locks.size()));
    if (locks.isEmpty())
        ShowTimedMessage(QStringLiteral("Geen menu's met gebruikers in de webindex"));
    return files;
}

// Gathers the settings for the classic frame site. As in the other runs the folder may be empty,
// which the page commands test before they write. The report is this object's, so the run must not
// outlive it.
TMenuFrameSiteRun TPortalPublishing::menuRun()
{
    TMenuFrameSiteRun run;
    run.localWebFolder = LocalWebFolder();
    run.webmenuFile = getmenuaccesfilename(m_parts.Paths());
    run.templatesFolder = m_parts.Paths().GetRootTemplatesWww();
    run.site = m_parts.Site();
    run.companyDescription = m_parts.settings.ThisCompany.Get().CompanyDescription;
    run.companyWebsite = m_parts.settings.ThisCompany.Get().CompanyWebsite;
    run.mainCss = PortalStyleSheets().MainCss;
    run.menuCss = PortalStyleSheets().MenuCss;
    run.report = &m_report;
    return run;
}

// Makes the frame pages of the project's web menu and puts them on the upload list in place of
// what was there. Without a menu nothing is cleared and the result is empty.
QStringList TPortalPublishing::ClassicMenuSite()
{
    const TMenuFrameSiteRun run = menuRun();
    if (run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return {};
    }
    QStandardItemModel menu;
    // The pages are made from the menu file named in the run; `menu` is handed in empty for the
    // call to use.
    const QStringList files = HtmlThisPrnrMenuToFtp(run, menu);
    if (files.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen menu gevonden (") + run.webmenuFile + u')');
        return {};
    }
    if (auto list = m_parts.publisher.EditUploadList()) {
        list->UploadlistClear();
        list->UploadListAddFileNameList(files);
    }
    showPage(JoinPath(run.localWebFolder, QStringLiteral("indexm.html")));
    return files;
}

// The same site, but from a menu model that the caller has in memory, so the menu file is not
// read. The start page is not opened here.
QStringList TPortalPublishing::ClassicMenuSiteFromTree(const QStandardItemModel& menu)
{
    const TMenuFrameSiteRun run = menuRun();
    if (run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return {};
    }
    const QStringList files = HtmlMenuSiteFromTree(run, menu);
    if (auto list = m_parts.publisher.EditUploadList()) {
        list->UploadlistClear();
        list->UploadListAddFileNameList(files);
    }
    return files;
}

// Makes the drawings index anew and offers it for publishing. The page's file is returned whether
// or not the user wants to publish it.
QString TPortalPublishing::PublishLogoIndex()
{
    const TMenuFrameSiteRun run = menuRun();
    if (run.localWebFolder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return {};
    }
    auto list = m_parts.publisher.EditUploadList();
    if (list)
        list->UploadlistClear();
    // The old index is removed first, so an outdated page cannot stay behind when no new one is
    // made.
    QFile::remove(LocalPath(JoinPath(run.localWebFolder, QStringLiteral("tekeningen$indextop.html"))));
    const QString page = HtmlCreateTekeningenIndex(run, run.localWebFolder, list.get());
    // Only the version page itself is offered for publishing here.
    if (list)
        list->UploadlistClear();
    if (page.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen webmenu gevonden voor dit project"));
        return {};
    }
    showPage(page);
    if (MessageDlg(QStringLiteral("Publiceren: ") + page + QStringLiteral(" ?"), MsgDlgType::mtConfirmation,
                   mbYesNo) == mrYes &&
        list) {
        // The list was emptied after the page was made, so this is the one row the publisher opens
        // with.
        list->UploadlistAdd(page, QStringLiteral("tekeningen$indextop.html"));
        m_parts.publisher.ShowPublisher(false);
    }
    return page;
}

// Makes a video page for the current document from the large or the small template and returns the
// file. It needs a documents tab with at least one record, as the subject, the files and the
// address come from the current row.
QString TPortalPublishing::TemplateVideo(bool large)
{
    Dataset* query = m_parts.Query();
    const QString tab = m_parts.Tab();
    if (!query || !query->Active() || query->RecordCount() == 0 || !ThemePageDocumentsTab(tab)) {
        ShowTimedMessage(QStringLiteral("You can do this in Documentmode only"));
        return {};
    }
    const QString subject = query->FieldText(QStringLiteral("betr"));
    const QString templateName =
        large ? QStringLiteral("#videointrolarge.html") : QStringLiteral("#videointrosmall.html");
    // Only the templates folder is filled in, since the run serves here just to find the
    // template's path. navRun is not used, because it could fill an empty web index along the way.
    TNavPagesRun templates;
    templates.templatesFolder = m_parts.Paths().GetRootTemplatesWww();
    const QString templateFile = NavTemplatePath(templates, templateName);
    QFile in(LocalPath(templateFile));
    if (templateFile.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Sjabloon niet gevonden: ") +
                    JoinPath(templates.templatesFolder, templateName));
        return {};
    }
    const QString text = QString::fromUtf8(in.readAll());
    const QStringList files = m_parts.window.CurrentRecordFiles();
    // Every address holds the document's GUID, made now when it has none.
    const TPortalSite site = m_parts.Site();
    // The addresses are made for the row the query stands on, so the query must not move before
    // this call ends. The GUID field is "docid".
    const TVideoSources sources = VideoSourcesOf(files, [&site, query](const QString& file) {
        return WebDocUrl(site, file, *query, QStringLiteral("docid"));
    });
    GetMyTavoPort(m_parts.settings.ThisUser);
    // The size is part of the name, so both pages of one document can exist together: the subject
    // "Tour" gives "Tour-large.html" or "Tour-small.html".
    const QString target = m_parts.window.PublDocFilename(
        subject + (large ? QStringLiteral("-large.html") : QStringLiteral("-small.html")));
    if (target.isEmpty()) {
        say(QStringLiteral("Geen publicatiemap voor dit document"));
        return {};
    }
    QStringList page;
    page << VideoContainerPage(text, subject, sources);
    if (!SaveLinesToFile(target, page)) {
        say(QStringLiteral("Could not save: ") + target);
        ShowMessage(QStringLiteral("Could not save: ") + target);
        return {};
    }
    emit importFileMade(target);
    say(QStringLiteral("Saved videocontainer as: ") + target);
    return target;
}

// Fetches the panorama template from the address in the settings into the record's folder and
// fills it from the current row. Returns the file, or an empty text when the address, the record
// or one of the steps fails.
QString TPortalPublishing::PanoramaContainerCreate()
{
    Dataset* query = m_parts.Query();
    const QString address =
        IniReadValue(GetNetwTavoIni(), QStringLiteral("wwwtemplates"), QStringLiteral("panoramaframe"));
    if (address.trimmed().isEmpty()) {
        say(QStringLiteral("Geen panoramaframe ingesteld (wwwtemplates)"));
        return {};
    }
    // Stays empty without a current record. This also guards the use of `*query` below, because
    // the chain stops at an empty target.
    const QString target = query && query->Active() && query->RecordCount() > 0
                               ? m_parts.window.PublDocFilename(QStringLiteral("panoramaframe.html"))
                               : QString();
    // The steps depend on each other and stop at the first failure: the folder must exist before
    // the download, and the file must be there before it can be filled.
    if (target.isEmpty() || !QDir().mkpath(QFileInfo(LocalPath(target)).absolutePath()) ||
        !WebFileDownload(address.trimmed(), target) || !FileTemplateFillFromDataset(*query, target)) {
        ShowTimedMessage(QStringLiteral("Create Panorama Container failed"));
        return {};
    }
    emit recordFileMade(target);
    say(QStringLiteral("Panorama Container: ") + target);
    return target;
}

// Lets the user change the logo, the subtitle and the customer's website. True only when a new
// logo was saved; changed texts are stored even when the result is false.
bool TPortalPublishing::EditProjectLogo()
{
    const QString folder = LocalWebFolder();
    if (folder.isEmpty()) {
        ShowTimedMessage(QStringLiteral("Geen publicatiemap voor dit project"));
        return false;
    }
    const QString file = JoinPath(folder, QStringLiteral("projectlogo.jpg"));
    TFormLogo dialog(m_parts.parent);
    dialog.Panel1->setText(m_parts.settings.ThisUser.Get().MyLastProject);
    // A missing or unreadable logo gives an empty picture, and the dialog opens all the same.
    QImageReader reader(LocalPath(file));
    reader.setDecideFormatFromContent(true);
    dialog.SetLogo(reader.read());
    TTavoPubl& publ = m_parts.settings.ThisPubl;
    dialog.EditSubtitle->setText(publ.PublSubTitle);
    dialog.EditCustomerWebsite->setText(publ.Publwebsite);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The settings file is written only when one of the texts differs, so opening and accepting
    // the dialog leaves it alone.
    if (publ.PublSubTitle != dialog.EditSubtitle->text() ||
        publ.Publwebsite != dialog.EditCustomerWebsite->text()) {
        publ.PublSubTitle = dialog.EditSubtitle->text();
        publ.Publwebsite = dialog.EditCustomerWebsite->text();
        // The plain "+" works because LocalWebFolder returns a folder that ends in a separator.
        publ.IniWrite(folder + QString::fromLatin1(kPublIniName), m_parts.Paths());
    }
    if (!dialog.LogoChanged())
        return false;
    if (!dialog.FileSaveAs1Accept(file))
        return false;
    say(QStringLiteral("Projectlogo opgeslagen: ") + file);
    return true;
}

// Makes the given rows the grid's selection in place of the old one. The row numbers count from 0
// and must fit the query as it is filtered now.
void TPortalPublishing::selectRows(const QList<int>& rows)
{
    Dataset* query = m_parts.Query();
    if (!m_parts.grid || !query)
        return;
    m_parts.grid->ClearSelectedRows();
    // Selecting works on the current row, so the query has to visit each one; the mark brings it
    // back to the user's record afterwards.
    const QByteArray here = query->GetBookmark();
    for (int row : rows) {
        // Record numbers start at 1: row 0 is record 1.
        query->SetRecNo(row + 1);
        m_parts.grid->SetCurrentRowSelected(true);
    }
    if (!here.isEmpty())
        query->GotoBookmark(here);
}

void TPortalPublishing::placeColumnPicker(TFormDBHtml* picker)
{
    // Over the record panel: its grid's font, the panel's size.
    if (QWidget* grid = m_parts.window.RecordGrid()) {
        picker->CheckListBoxHtml->setFont(grid->font());
        picker->AlignOn = grid;
    }
    // A panel that is hidden gives no useful size, so the picker then keeps its own.
    if (QWidget* panel = m_parts.window.RecordArea(); panel && panel->isVisible()) {
        // A panel of 200 or narrower keeps the picker's own width; one of 350 makes it 350. The
        // height follows the panel but does not go below what the picker's contents need.
        const int width = panel->width() > 200 ? panel->width() : picker->width();
        picker->resize(width, std::max(panel->height(), picker->minimumSizeHint().height()));
    }
}

TFormDBHtml* TPortalPublishing::madeColumnPicker() const
{
    // Gives null for a picker not made yet, for callers that have nothing to do without one.
    // columnPicker below makes it, so its ticks can be read or shown at once.
    return m_parts.forms.Made<TFormDBHtml>();
}

TFormDBHtml* TPortalPublishing::columnPicker() const
{
    return m_parts.forms.Get<TFormDBHtml>();
}

TRssMaker TPortalPublishing::rssMaker() const
{
    // Made at each call, so a feed carries the user, the company and the project as they are when
    // it is written.
    return RssMakerOf(m_parts.settings.ThisUser.Get(), m_parts.settings.ThisCompany.Get(),
                      m_parts.project.Prnr());
}

void TPortalPublishing::RunReport::Message(const QString& text)
{
    // Messages of a run close by themselves, so a long publication does not wait for the user;
    // only Confirm stops for an answer.
    ShowTimedMessage(text);
}

bool TPortalPublishing::RunReport::Confirm(const QString& question)
{
    // Closing the box or cancelling counts as no: only OK lets the run continue.
    return MessageDlg(question, MsgDlgType::mtConfirmation, mbOKCancel) == mrOk;
}

} // namespace tavo
