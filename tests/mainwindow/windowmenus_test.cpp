// The main window's popup menus through the real window: the screen menu at
// the menu bar, the web index's menu before and after it has items, the
// grid's menu at a low user level, the collection's choice of linked
// documents, the Tavoport clean-up switch, the bulk import's offer and the
// support mail and test tools.

#include "foundation/desktophandler.h"
#include "mainwindow/formpindexfixture.h"
#include "mainwindow/toolcommands_ui.h"
#include "mainwindow/windowmenus_ui.h"

#include "database/gridpage_ui.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "foundation/menuvisibility_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/vekcombobox_ui.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/imagemodule_ui.h"
#include "webportal/linktreedocument.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

using namespace tavo;
using tavotest::FormPIndexTest;
using tavotest::kProject1;
using tavotest::kProject2;

namespace {

class WindowMenusTest : public FormPIndexTest
{
protected:
    static void aboutToShow(QMenu* menu) { emit menu->aboutToShow(); }
};

// A click on the menu bar beside its menus opens the screen menu; its
// "Browsermenu" shows only with the browser in front and switches the
// browser's tool bar.
TEST_F(WindowMenusTest, TheScreenMenuOffersTheBrowserMenuOnlyWithTheBrowserInFront)
{
    auto form = openWindow();
    auto* screen = form->findChild<QMenu*>("PopupMenuScreen");
    ASSERT_NE(screen, nullptr);
    auto* webmenu = form->findChild<QAction*>("ActionShowWebmenu");
    ASSERT_NE(webmenu, nullptr);
    QStringList names;
    for (QAction* a : screen->actions())
        names << a->objectName();
    EXPECT_TRUE(names.contains("ActionShowIndex") && names.contains("ActionDisplayLayoutStandard"))
        << names.join(',').toStdString();

    QMenuBar* bar = form->menuBar();
    const QPoint empty(bar->width() - 5, bar->height() / 2);
    ASSERT_EQ(bar->actionAt(empty), nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(empty), QPointF(bar->mapToGlobal(empty)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    QApplication::processEvents();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(webmenu->isVisible()); // the grid is in front
    EXPECT_FALSE(form->BrowserPage().IsMade()) << "the screen menu made the hidden browser page";
    tavotest::saveScreenshot(*screen, "screen-menu");
    screen->hide();

    form->BrowserPage().ShowPage();
    aboutToShow(screen);
    EXPECT_TRUE(webmenu->isVisible());
    QToolBar* nav = form->BrowserPage().NavigationBar();
    ASSERT_NE(nav, nullptr);
    EXPECT_TRUE(webmenu->isChecked());
    webmenu->trigger();
    EXPECT_TRUE(nav->isHidden());
    webmenu->trigger();
    EXPECT_FALSE(nav->isHidden());
}

// An empty web index offers its preparation and the wizard; once it has
// items it offers publishing instead.
TEST_F(WindowMenusTest, TheWebIndexMenuPreparesAnEmptyIndexAndPublishesAFilledOne)
{
    auto form = openWindow();
    auto* popup = form->findChild<QMenu*>("PopupMenuVTnav");
    ASSERT_NE(popup, nullptr);
    auto* publish = form->findChild<QAction*>("ActionVTnavPublish");
    auto* prepare = form->findChild<QMenu*>("Voorbereiding1");
    auto* wizard = form->findChild<QAction*>("ActionWebmenuWizzard");
    ASSERT_TRUE(publish && prepare && wizard);
    EXPECT_TRUE(prepare->actions().contains(wizard));
    EXPECT_EQ(publish->toolTip(), "Open FormPubl");

    form->Portal().WebIndex().tree.clear();
    aboutToShow(popup);
    EXPECT_FALSE(publish->isVisible());
    EXPECT_TRUE(prepare->menuAction()->isVisible());
    EXPECT_TRUE(wizard->isEnabled());

    form->Portal().WebIndex().tree.addChild(nullptr, TNodeData("Home", "", "", ""));
    aboutToShow(popup);
    EXPECT_TRUE(publish->isVisible());
    EXPECT_FALSE(prepare->menuAction()->isVisible());
    EXPECT_FALSE(wizard->isEnabled());
}

// The grid menu's first items show whatever the user level hid; later ones
// and those of one stream only keep their state.
TEST_F(WindowMenusTest, TheGridMenusFirstItemsShowAtAnyLevel)
{
    auto form = openWindow();
    auto* popup = form->findChild<QMenu*>("PopupMenuDBGrid");
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> items = popup->actions();
    ASSERT_GT(items.size(), 16);
    QAction* early = items[4];
    QAction* late = items[15];
    SetMenuTag(early, 64);
    SetMenuTag(late, 64);
    SetMenuVisibilityByTag(form.get(), 0, 1);
    ASSERT_FALSE(early->isVisible());
    ASSERT_FALSE(late->isVisible());
    aboutToShow(popup);
    EXPECT_TRUE(early->isVisible());
    EXPECT_FALSE(late->isVisible());
    // The drawing register's item stays away from the incoming documents.
    auto* tnrEdit = form->findChild<QAction*>("ActionTnrEdit");
    ASSERT_NE(tnrEdit, nullptr);
    EXPECT_FALSE(tnrEdit->isVisible());
}

// The collection's "meer..." (expert mode) chooses between linking the local
// file and the published document; the caption names the choice.
TEST_F(WindowMenusTest, TheCollectionLinksTheLocalOrThePublishedDocument)
{
    auto form = openWindow();
    auto* more = form->findChild<QMenu*>("VTreeMore");
    auto* link = form->findChild<QAction*>("LinkLocalDocument");
    ASSERT_TRUE(more && link);
    EXPECT_FALSE(more->menuAction()->isEnabled());
    form->findChild<QAction*>("ActionExpert")->trigger();
    EXPECT_TRUE(more->menuAction()->isEnabled());
    EXPECT_FALSE(form->Portal().LinkPublishedDocuments());
    EXPECT_EQ(link->text(), "Link Lokaal document");
    link->trigger();
    EXPECT_TRUE(form->Portal().LinkPublishedDocuments());
    EXPECT_EQ(link->text(), "Link gepubliceerd document");
    link->trigger();
    EXPECT_FALSE(form->Portal().LinkPublishedDocuments());
    EXPECT_EQ(link->text(), "Link Lokaal document");
    form->findChild<QAction*>("ActionExpert")->trigger();
    // The HTML editor is offered there too, and the page's table extraction
    // in the address box's menu.
    EXPECT_TRUE(more->actions().contains(form->findChild<QAction*>("ActionHtmlEdit")));
    QComboBox* urls = form->BrowserPage().UrlBox();
    ASSERT_NE(urls, nullptr);
    EXPECT_TRUE(urls->actions().contains(form->findChild<QAction*>("ActionHtmlTableExtract")));
}

// "Tavoport automatisch opruimen" is the user's switch, also in the
// deletion list's menu.
TEST_F(WindowMenusTest, TheTavoportCleanUpSwitch)
{
    auto form = openWindow();
    auto* trash = form->findChild<QAction*>("ActionTrashAutoTavoport");
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(trash->isEnabled());
    const bool before = ProgramSettings().ThisUser.Get().MyAutoTrashTavoport;
    trash->trigger();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyAutoTrashTavoport, !before);
    EXPECT_TRUE(form->findChild<QMenu*>("PopupMenuTrash")->actions().contains(trash));
}

// The import list offers the bulk import ("ImportAll") once the file-name
// decomposition names a part of the path.
TEST_F(WindowMenusTest, TheBulkImportIsOfferedOnceTheDecompositionIsDefined)
{
    writeDrive("Appdata/Users/testuser/TAVO/tavo.ini",
               "[User]\r\nMyname=Test\r\nMyEmail=test@velkaro.nl\r\n[Activity]\r\nMyLastProject=" +
                   kProject1.toUtf8() +
                   "\r\nMyLastTabStr=Ingekomen\r\n[ImportIndex]\r\nIndexIgnore=1\r\nIndexPrnr=2\r\n");
    sandbox.writeFile("Tavoport/1001/brief.pdf", "pdf");
    auto form = openWindow();
    auto* popup = form->findChild<QMenu*>("PopupMenuDragDrop");
    auto* importAll = form->findChild<QAction*>("ActionImportBulkSelectie");
    ASSERT_TRUE(popup && importAll);
    aboutToShow(popup);
    EXPECT_FALSE(importAll->isVisible());
    EXPECT_EQ(importAll->toolTip(), "Bestandsontleding instellen");

    auto* drop = form->findChild<QWidget*>("PanelDragDrop")->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_NE(drop, nullptr);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(sandbox.root() + "/Tavoport/1001/brief.pdf")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop->viewport(), &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(drop->viewport(), &event);
    ASSERT_EQ(drop->topLevelItemCount(), 1);
    drop->selectAll();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    form->findChild<QAction*>("MenuFileDecompose")->trigger();
    aboutToShow(popup);
    EXPECT_TRUE(importAll->isVisible());
    EXPECT_TRUE(importAll->isEnabled());
    EXPECT_EQ(importAll->toolTip(), "Definieer de bestandsonleding instelling");
}

// "Mail feedback" writes to the support address with the connection's
// state; the expert page's mail test goes to the user, its folder test asks
// for a folder.
TEST_F(WindowMenusTest, FeedbackMailAndTheExpertPagesMailAndFolderTests)
{
    qputenv("TAVO_SUPPORT_MAIL", "support@example.nl");
    auto form = openWindow();
    auto* tools = form->findChild<TToolCommands*>();
    ASSERT_NE(tools, nullptr);
    struct KeptMails : ToolMailer
    {
        QList<TMailRequest> mails;
        bool Send(const TMailRequest& mail, QString*) override
        {
            mails << mail;
            return true;
        }
    } outbox;
    tools->SetMailer(&outbox);
    const QList<TMailRequest>& mails = outbox.mails;
    auto* feedback = form->findChild<QAction*>("ActionSendFeedback");
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(feedback->isEnabled());
    feedback->trigger();
    qunsetenv("TAVO_SUPPORT_MAIL");
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].to, "support@example.nl");
    EXPECT_TRUE(mails[0].subject.startsWith("Feedback over Tavo (drive ")) << mails[0].subject.toStdString();
    EXPECT_TRUE(mails[0].subject.endsWith("):"));
    EXPECT_TRUE(
        mails[0].body.startsWith("Hallo Support,<br><br>Ik constateer:<br>Screenshot:<br><br>Tavodrive ("));
    EXPECT_TRUE(mails[0].body.contains("Databaseconnection: connected to")) << mails[0].body.toStdString();
    EXPECT_TRUE(mails[0].body.endsWith("<br>Locatie:Kantoor/buiten kantoor<br><br>Mijn tip:"));
    EXPECT_TRUE(mails[0].attachments.endsWith("mapping.txt"));
    EXPECT_EQ(form->StatusText(), "Sendmail:support@example.nl");

    form->EnsureExpertTab();
    auto* outlook = form->findChild<QPushButton*>("BtnTOutlookMail");
    ASSERT_NE(outlook, nullptr);
    form->findChild<QAction*>("ActionExpert")->trigger();
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    pages->setCurrentWidget(form->findChild<QWidget*>("TabSheetExpert"));
    QApplication::processEvents();
    tavotest::saveScreenshot(*form, "expert-page");
    outlook->click();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[1].to, "test@velkaro.nl");
    EXPECT_EQ(mails[1].subject, "test mail door Outlook");
    EXPECT_EQ(mails[1].body, "Beste ...");
    EXPECT_TRUE(mails[1].attachments.endsWith("$$login.txt"));

    // The template files the configuration check collected, and the
    // counter of stream fetches back to 0.
    ProgramSettings().Documents.ModelFiles = QStringList{"brief.dotx", "verslag.dotx"};
    auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
    memo->clear();
    form->findChild<QPushButton*>("BtnTellModelFiles")->click();
    EXPECT_EQ(memo->toPlainText(), "brief.dotx\nverslag.dotx");
    ProgramSettings().Database.ResearchCount = 7;
    form->findChild<QPushButton*>("ButtonTestGlobalCounterReset")->click();
    EXPECT_EQ(ProgramSettings().Database.ResearchCount, 0);

    ui.AnswerFolder(sandbox.root());
    form->findChild<QPushButton*>("BtnTest")->click();
    EXPECT_EQ(form->StatusText(), "Folder: " + sandbox.root());
    ui.AnswerFolder("");
    form->findChild<QPushButton*>("BtnTest")->click();
    EXPECT_EQ(form->StatusText(), "Geen folder gekozen");
}

// The expert page's developer export writes the icons of the image lists and
// of the window's menu and top-bar commands beside an overview page, shows
// the page in Memo1 and has the desktop open it; the expert menu's
// "TellAppPaths" lists the program's paths in Memo1.
TEST_F(WindowMenusTest, TheExpertToolsExportIconsAndActionsAndTellTheAppPaths)
{
    tavotest::DesktopHandler handler(sandbox, {"text/html"});
    auto form = openWindow();
    std::unique_ptr<TDataModuleImg> images;
    if (!DataModuleImg())
        images = std::make_unique<TDataModuleImg>();
    auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
    form->EnsureExpertTab();
    auto* button = form->findChild<QPushButton*>("BtmImagelistExport");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "ExportImagelists");
    button->click();

    const QString exportFolder = GetVekUserAppDataPathLocal() + "\\Imagelists\\";
    const QString folder = LocalPath(exportFolder) + "/";
    EXPECT_EQ(handler.waitForArguments(), QStringList{folder + "index.html"});
    EXPECT_EQ(form->StatusText(), "Geexporteerd naar " + exportFolder);
    const QString page = memo->toPlainText();
    EXPECT_TRUE(page.contains("<title>Tavobuttons</title>"));
    EXPECT_TRUE(
        page.contains("<h2>---Actionmanager:ActionManagerMain--Imagelist:ActionManagerMainImages</h2>"));
    EXPECT_TRUE(
        page.contains("<h2>---Actionmanager:ActionManagerTop--Imagelist:ActionManagerTopImages</h2>"));
    // The menus' commands, this one among them.
    EXPECT_TRUE(page.contains("<b>ActionTellAppPaths:TellAppPaths</b> De programmapaden in Memo1<br>"));
    // The image lists that hold images, each image a bitmap.
    const TImageList& list = DataModuleImg()->VirtualImageList16;
    ASSERT_GT(list.Count(), 1);
    EXPECT_TRUE(QFile::exists(folder + "VirtualImageList16 00.bmp"));
    EXPECT_TRUE(QFile::exists(folder +
                              QString("VirtualImageList16 %1.bmp").arg(list.Count() - 1, 2, 10, QChar('0'))));
    EXPECT_FALSE(QFile::exists(folder + "ImageList24 00.bmp")); // empty here
    EXPECT_TRUE(QFile::exists(folder + "ActionManagerTopImages 00.bmp"));
    QFile listing(folder + "index.txt");
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(listing.readAll())
                    .contains("\tActionTellAppPaths\tTellAppPaths:De programmapaden in Memo1\r\n"));

    memo->clear();
    form->findChild<QAction*>("ActionTellAppPaths")->trigger();
    const QStringList lines = memo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[0].startsWith("GetVekThisAppIni  : "));
    EXPECT_TRUE(lines[2].startsWith("GetVekUserAppDataPath(')  : "));
    EXPECT_TRUE(lines[10].startsWith("GetVeksAppPath  : "));
}

// "Fastes Projectlistread" of the test box times the ways of reading the
// project list in MemoLog; the shared list ends with one line per project,
// which the project box then offers. A list that cannot be written leaves
// the box as it was.
TEST_F(WindowMenusTest, TheProjectListReadTimingWritesTheSharedListAndReloadsTheBox)
{
    auto form = openWindow();
    form->EnsureExpertTab();
    auto* tests = form->findChild<QComboBox*>("ComboBox3");
    ASSERT_NE(tests, nullptr);
    const int entry = tests->findText("Fastes Projectlistread");
    ASSERT_GE(entry, 0);
    auto* log = form->findChild<QPlainTextEdit*>("MemoLog");
    auto* box = form->findChild<TVekComboboxList*>("ComboBoxListPrnr");
    log->clear();
    emit tests->activated(entry);

    const QStringList lines = log->toPlainText().split('\n');
    const QStringList labels = {"1a.FindDirsPrnrOnly to index.txt",
                                "2a. DataModuleTavo.Querytemp to index.txt",
                                "2b DataModuleTavo.Querytemp to index.txt", "2c DataModuleTavo.Querytemp",
                                "3 ComboBoxListPrnr.AllItems.LoadFromFile"};
    ASSERT_EQ(lines.size(), labels.size()) << log->toPlainText().toStdString();
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(":" + labels[i])) << lines[i].toStdString();
    EXPECT_EQ(readFile(LocalPath("K:\\index\\index.txt")), kProject1 + "\r\n" + kProject2 + "\r\n");
    EXPECT_EQ(box->AllItems(), (QStringList{kProject1, kProject2}));

    // A folder where the list should be written.
    const QString file = LocalPath("K:\\index\\index.txt");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file + "/bezet"));
    box->SetAllItems({"1001 eigen lijst"});
    emit tests->activated(entry);
    EXPECT_EQ(box->AllItems(), QStringList{"1001 eigen lijst"});
    EXPECT_EQ(form->StatusText(), "Kon k:\\index\\index.txt niet opslaan");
}

// "Tell Cachfile location" of the test box names the main browser's cache
// folder and store, also before the browser page was ever shown.
TEST_F(WindowMenusTest, TheTestBoxTellsTheBrowsersCacheFolder)
{
    auto form = openWindow();
    form->EnsureExpertTab();
    auto* tests = form->findChild<QComboBox*>("ComboBox3");
    ASSERT_NE(tests, nullptr);
    const int entry = tests->findText("Tell Cachfile location");
    ASSERT_GE(entry, 0);
    emit tests->activated(entry);
    TWebBrowser* view = form->BrowserPage().View();
    ASSERT_TRUE(view->EngineStarted()) << TWebBrowser::EngineError().toStdString();
    EXPECT_EQ(form->StatusText(), QString("Webbrowser Cachefolder(%1), CachefileLocation:(%2)")
                                      .arg(view->CacheFolder(), view->CacheFolderName()));
    // A store kept on disk has its folder.
    EXPECT_EQ(view->CacheFolder().isEmpty(), view->CacheFolderName().isEmpty());
}

// Without a support address the feedback command says which setting is missing.
TEST_F(WindowMenusTest, FeedbackWithoutASupportAddressIsOffWithTheSettingsName)
{
    qunsetenv("TAVO_SUPPORT_MAIL");
    auto form = openWindow();
    auto* feedback = form->findChild<QAction*>("ActionSendFeedback");
    ASSERT_NE(feedback, nullptr);
    EXPECT_FALSE(feedback->isEnabled());
    EXPECT_EQ(feedback->toolTip(), "Geen adres ingesteld (TAVO_SUPPORT_MAIL)");
}

// "Nieuw Document" of the file menu prepares an outgoing record of type
// "o" and lets the user pick the type; "Nieuw Verslag" prepares a report
// going to its subject.
TEST_F(WindowMenusTest, TheFileMenusNewDocumentsPresetTheirType)
{
    auto form = openWindow();
    auto* panel = form->findChild<TRecordPanel*>();
    ASSERT_NE(panel, nullptr);
    const struct
    {
        const char* action;
        const char* letter;
        int row;
    } cases[] = {
        {"ActionNewDocumentOther", "o", kRowLt},
        {"ActionNewVerslag", "v", kRowBetr},
    };
    for (const auto& c : cases) {
        QAction* action = form->findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr) << c.action;
        action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan") << c.action;
        EXPECT_TRUE(form->findChild<QWidget*>("PanelDocCreate")->isVisible()) << c.action;
        EXPECT_EQ(panel->Cell(kRowLt), c.letter) << c.action;
        EXPECT_EQ(panel->Grid()->currentRow(), c.row) << c.action;
        form->findChild<QPushButton*>("BitBtnCancelCreateDoc")->click();
        QApplication::processEvents();
    }
}

// "News Grouped ImageList" of the collection's "meer...": the collection
// from its first selected item as a list-group page in Memo1, saved as the
// user's temporary page and shown in the browser; without a selected item
// the user is told to pick one.
TEST_F(WindowMenusTest, TheCollectionAsAListGroupPageInTheBrowser)
{
    auto form = openWindow();
    auto* action = form->findChild<QAction*>("NewsGroupImageList");
    ASSERT_NE(action, nullptr);
    TLinkTree& tree = form->Portal().Collection().tree;
    tree.clear();
    tree.setFocusedNode(nullptr);
    auto* menus = form->findChild<TWindowMenus*>();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->NewsGroupImageListClick(), QString());
    EXPECT_TRUE(ui.MessageTexts().contains("Selecteer eerst een startitem"))
        << ui.MessageTexts().join('|').toStdString();

    TVTNode* top = tree.addChild(nullptr, TNodeData("Bouwteam", "Verslagen", "", ""));
    TVTNode* child = tree.addChild(
        top, TNodeData("Verslag 1", "Eerste overleg", "https://portaal.example/1001/v1.pdf", ""));
    tree.setSelected(top, true);
    tree.setSelected(child, true);
    const QString file = menus->NewsGroupImageListClick();
    ASSERT_FALSE(file.isEmpty());
    const QString page = readFile(LocalPath(file));
    EXPECT_TRUE(page.contains("<ul class=\"list-group\">")) << page.toStdString();
    EXPECT_TRUE(page.contains("Verslag 1")) << page.toStdString();
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains("Verslag 1"));
    EXPECT_TRUE(form->BrowserPage().IsVisible());
    EXPECT_EQ(form->BrowserPage().UrlBox()->currentText(), file);
}

} // namespace

namespace {
// Every command a menu offers, its submenus' included.
QSet<QAction*> offered(QMenu* menu)
{
    QSet<QAction*> all;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            all += offered(a->menu());
        else
            all << a;
    }
    return all;
}

QMenu* submenuNamed(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == caption)
            return a->menu();
    return nullptr;
}
} // namespace

// The web index's menu puts its commands into the groups of the publishing
// steps the first time it opens, and every command it offered stays offered.
TEST_F(WindowMenusTest, TheWebIndexMenuGroupsItsCommandsAndKeepsThemAll)
{
    auto form = openWindow();
    auto* popup = form->findChild<QMenu*>("PopupMenuVTnav");
    ASSERT_NE(popup, nullptr);
    const QSet<QAction*> was = offered(popup);
    aboutToShow(popup);
    const QSet<QAction*> now = offered(popup);
    for (QAction* a : was)
        EXPECT_TRUE(now.contains(a)) << a->objectName().toStdString() << " " << a->text().toStdString();
    aboutToShow(popup); // a second opening changes nothing
    EXPECT_EQ(offered(popup), now);

    const struct
    {
        QStringList path;
        QStringList commands;
    } groups[] = {
        {{"Voorbereiding (1)"},
         {"ActionWebmenuWizzard", "VTnavFileSave", "WebmenuReload", "ActionVTnavLoadMenuaccesTxt"}},
        {{"Verouderd", "Publiceren (2)"}, {"ActionUpload"}},
        {{"Verouderd", "Updates en aanpassing (3)"},
         {"ActionVTnavInsert", "ActionVTnavSitemap", "VTnav2Indexleft"}},
        {{"Verouderd", "Beveiliging"}, {"ActionWebmenuAddAccess", "ActionVTwebmenuLock"}},
        {{"Extra"}, {"ActionVTnavRequestAccess", "ActionVTnavPublishAsTheme", "ActionVTnavDescription"}},
        {{"Extra", "Meer (expert)"}, {"VTNavFtpDirsToMemo", "ActionVTnavAbsolute", "ActionVTnavToBSmenu"}},
        {{},
         {"ActionPublRemote", "ActionVTnavShowFilter", "ActionWebmenuPublishWizzard", "ActionSetSelect",
          "VTnavSearch"}},
    };
    for (const auto& g : groups) {
        QMenu* menu = popup;
        for (const QString& caption : g.path) {
            menu = submenuNamed(menu, caption);
            ASSERT_NE(menu, nullptr) << g.path.join(" > ").toStdString();
        }
        QStringList names;
        for (QAction* a : menu->actions())
            names << a->objectName();
        for (const QString& name : g.commands)
            EXPECT_TRUE(names.contains(name))
                << g.path.join(" > ").toStdString() << ": " << name.toStdString();
    }
    EXPECT_EQ(form->findChild<QAction*>("ActionVTnavShowFilter")->text(), "Collectie Filter");

    // "Omschrijving (3)" shows and hides the description column.
    QAction* description = form->findChild<QAction*>("ActionVTnavDescription");
    ASSERT_NE(description, nullptr);
    QTreeView* view = form->Portal().View(PortalTree::WebIndex);
    for (bool on : {true, false}) {
        description->setChecked(on);
        EXPECT_EQ(view->isColumnHidden(1), !on);
    }
}
