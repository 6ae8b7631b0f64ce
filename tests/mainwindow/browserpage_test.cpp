// The main window's browser page on the real web engine, over pages of the
// test HTTP server: the history of visited addresses, what the address box
// opens, and which links open nothing or go to the desktop. The rules
// themselves are checked headless first.

#include "communication/formbrowser_ui.h"
#include "database/sqlreportfile.h"
#include "database/templatefill.h"
#include "foundation/menuvisibility_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/browserrules.h"
#include "mainwindow/htmltools_ui.h"
#include "mainwindow/previewbrowser_ui.h"
#include "mainwindow/startupvalues.h"
#include "mainwindow/tavoapplication_ui.h"
#include "mainwindow/windowstatus_ui.h"

#include "foundation/lazypage_ui.h"
#include "foundation/webbrowser_ui.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/encryptedini.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "webportal/linktree.h"

#include "../foundation/desktophandler.h"
#include "support/webclick.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QOpenGLContext>
#include <QPainter>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tavo;

using tavotest::waitUntil;

namespace {

// The window around the HTML commands: a chosen file, a browser window.
struct HtmlToolsParts final : HtmlToolsWindow
{
    // The path the commands take as the selected file; each test sets it before triggering a
    // command.
    QString file;
    // Not owned. It stays null until a test has a browser window to lend, and must be set before
    // the editor command is triggered.
    TFormBrowser* browserWindow = nullptr;
    QString RecordFileSelected() const override { return file; }
    TFormBrowser* BrowserWindow() override { return browserWindow; }
    // No contacts query: personalising then takes its values from ContactVars.
    Dataset* ContactsQuery() const override { return nullptr; }
};

} // namespace

// ---- the rules, headless ----

TEST(BrowserRules, HistoryKeepsOneEntryPerAddressAndDropsTheForwardPartOnANewPage)
{
    // The index follows the current entry through every step: three visits put it at 2, Back at 1,
    // and the later visit to D at 2 again.
    TBrowserHistory h;
    h.Add("http://x/a/");
    h.Add("http://x/b");
    h.Add("http://x/c");
    EXPECT_EQ(h.HistoryList, (QStringList{"http://x/a", "http://x/b", "http://x/c"}));
    EXPECT_EQ(h.Back(), "http://x/b");
    // Going back opens B, which is in the list already: it only becomes current.
    h.Add("HTTP://X/B/");
    EXPECT_EQ(h.HistoryIndex, 1);
    // A new address while entry 1 is current cuts off what lies after it: C goes, and D takes
    // index 2.
    h.Add("http://x/d");
    EXPECT_EQ(h.HistoryList, (QStringList{"http://x/a", "http://x/b", "http://x/d"}));
    EXPECT_EQ(h.HistoryIndex, 2);
    EXPECT_FALSE(h.CanGoForward());
    // At the end of the list there is nothing to go to: the result is empty, as it is for Back on
    // a cleared history.
    EXPECT_EQ(h.Forward(), "");
    // A page completed that the navigation rules skipped goes in front;
    // the current entry stays current.
    h.AddCompleted("http://x/logo/projectlogo.jpg");
    EXPECT_EQ(h.HistoryList.first(), "http://x/logo/projectlogo.jpg");
    // The insertion in front shifts D from 2 to 3, so the index has to move along with it; left at
    // 2 it would point to B.
    EXPECT_EQ(h.HistoryList.at(h.HistoryIndex), "http://x/d");
    h.Clear();
    EXPECT_FALSE(h.CanGoBack());
    EXPECT_EQ(h.Back(), "");
}

TEST(BrowserRules, AddressesLinksAndPreviewTypes)
{
    EXPECT_EQ(AddressBoxTarget("bestek", "https://zoek.example/?q="), "https://zoek.example/?q=bestek");
    EXPECT_EQ(AddressBoxTarget("K:\\Publ\\1001\\index.html", "s="), "K:\\Publ\\1001\\index.html");
    EXPECT_EQ(AddressBoxTarget("www.example.nl/x", "s="), "www.example.nl/x");

    // The type is read from the end of the path, after dropping the query and the fragment:
    // "omzet.sqlx?x=1#y" is a report, while a folder called "sql" does not make one. Case matters
    // for reports but not for the project logo.
    const struct
    {
        const char* address;
        BrowserLinkKind kind;
    } links[] = {
        {"https://rapporten.example.nl/omzet.sql", BrowserLinkKind::SqlReport},
        {"https://rapporten.example.nl/omzet.sqlx?x=1#y", BrowserLinkKind::SqlReport},
        {"K:\\Rapporten\\omzet.sql", BrowserLinkKind::SqlReport},
        // Capitals are not a report: the page is opened as any other.
        {"https://rapporten.example.nl/OMZET.SQL", BrowserLinkKind::Page},
        {"https://x/sql/index.html", BrowserLinkKind::Page},
        {"file:///k/Publ/1004 School/projectlogo.jpg", BrowserLinkKind::ProjectLogo},
        {"K:\\Publ\\1004\\ProjectLogo.JPG", BrowserLinkKind::ProjectLogo},
    };
    for (const auto& l : links)
        EXPECT_EQ(ClassifyBrowserLink(l.address), l.kind) << l.address;
    // The folder is the path part just before the file name, with percent codes decoded:
    // "1004%20School" becomes "1004 School".
    EXPECT_EQ(ProjectLogoFolder("file:///k/Publ/1004%20School/projectlogo.jpg"), "1004 School");
    EXPECT_EQ(ProjectLogoFolder("K:\\Publ\\1004\\projectlogo.jpg"), "1004");

    // The test ignores case and the fragment, and looks at the file's ending: a folder called
    // "pdf" does not count.
    EXPECT_TRUE(AddressIsPdf("http://x/tekening.PDF#page=2"));
    EXPECT_FALSE(AddressIsPdf("http://x/pdf/index.html"));
    // New parameters replace an existing fragment instead of following it, so "#page=2"
    // disappears.
    EXPECT_EQ(AddressWithParameters("http://x/t.pdf#page=2", "#zoom=FitH"), "http://x/t.pdf#zoom=FitH");
    EXPECT_EQ(AddressWithParameters("http://x/t.pdf", "#zoom=Fit"), "http://x/t.pdf#zoom=Fit");
    // The outer quotes go and each doubled quote inside becomes one; text without outer quotes is
    // returned as it is.
    EXPECT_EQ(UnquoteScriptText("\"Een \"\"titel\"\"\""), "Een \"titel\"");
    EXPECT_EQ(UnquoteScriptText("kaal"), "kaal");

    // ".jpeg" is previewed but its navigation refused; ".pbix" the reverse.
    EXPECT_TRUE(PreviewShows("K:\\Foto\\a.JPEG"));
    EXPECT_FALSE(PreviewNavigationAllowed("file:///k/Foto/a.jpeg"));
    EXPECT_FALSE(PreviewShows("K:\\Rapport\\a.pbix"));
    EXPECT_TRUE(PreviewNavigationAllowed("file:///k/Rapport/a.pbix"));
    // A web address without a file type passes the first test but not the second, so the two rules
    // must be kept apart.
    EXPECT_TRUE(PreviewShows("https://www.example.nl"));
    EXPECT_FALSE(PreviewNavigationAllowed("https://www.example.nl"));
    EXPECT_FALSE(PreviewShows("K:\\Tekst\\1001\\brief.docx"));
    EXPECT_FALSE(PreviewShows(""));
    const QString text = PreviewNotShownHtml("K:\\Tekst\\1001\\<brief>.docx");
    EXPECT_TRUE(text.startsWith("&lt;brief&gt;.docx<br><br>Dit documenttype (.docx) kan niet"))
        << text.toStdString();
}

// ---- the page on the real engine ----

class BrowserPageTest : public ::testing::Test
{
protected:
    // Writes the pages into the web server's folder and builds a window with the browser as a tab
    // behind "Database". The window is shown, but the browser is not in front yet; tests that need
    // the engine bring it there with ShowPage or with a command that does so.
    void SetUp() override
    {
        base = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
        root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        // Skipping here also keeps the test body from running, so the bodies can count on both
        // variables.
        if (base.isEmpty() || root.isEmpty())
            GTEST_SKIP() << "TAVO_TEST_HTTP_URL is not set: no test web server (run scripts/test)";
        // The fixture's members are constructed before SetUp, so the settings are reset after page
        // exists but before Build uses it.
        tavotest::FreshProgramSettings();
        for (const char* name : {"a", "b", "c", "d"})
            writePage(QString::fromLatin1(name) + ".html",
                      QStringLiteral("<html><head><title>Pagina %1</title></head><body><h1>Pagina %1</h1>"
                                     "</body></html>")
                          .arg(QString::fromLatin1(name).toUpper()));
        // One link for each treatment. The script link would change the title to "gestart", which
        // gives its test a trace to look for.
        writePage("links.html", "<html><head><title>Links</title></head><body>"
                                "<a id='script' href=\"javascript:document.title='gestart'\">script</a> "
                                "<a id='vreemd' href='vreemd:iets'>vreemd</a> "
                                "<a id='data' href='data:text/html,<b>data</b>'>data</a> "
                                "<a id='mail' href='mailto:jan@example.nl?subject=Bestek'>mail</a> "
                                "<a id='verder' href='b.html'>verder</a></body></html>");

        window.resize(1000, 700);
        tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "Database");
        // The status object is handed over here and gets its label two lines further on; no
        // message may be expected in the label before that.
        page.Build(tabs, "Browser", &status);
        statusLine = new QLabel(&window);
        status.Attach(statusLine, nullptr, nullptr, nullptr);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        layout->addWidget(statusLine);
        window.show();
    }

    // The assertion returns from this function alone; after a failed open the calling test goes
    // on, already marked as failed.
    void writePage(const QString& name, const QString& html)
    {
        QFile f(root + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
    }

    // Joined without a separator, so the server address in the environment has to end in a slash.
    QString url(const QString& name) const { return base + name; }

    // Types the text into the address box and presses Enter; waits for the
    // page whose address ends in `expected`.
    void type(const QString& text, const QString& expected)
    {
        // Setting the text opens nothing yet; the Return key is what starts the navigation, as it
        // is for a user.
        page.UrlBox()->lineEdit()->setText(text);
        QTest::keyClick(page.UrlBox()->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(arrived(expected)) << page.View()->URL().toStdString();
    }

    // Compares with the last completed address, which is not cleared between steps. The page
    // waited for must therefore end differently from the one loaded before it, or the wait ends at
    // once. Tests must have connected completed to navigateComplete first.
    bool arrived(const QString& ending)
    {
        return waitUntil([&] { return completed.endsWith(ending); });
    }

    bool clickLink(const QString& id) { return tavotest::clickElement(page.View(), id); }

    // `completed` follows the addresses the page has loaded.
    void trackCompleted()
    {
        QObject::connect(page.View(), &TWebBrowser::navigateComplete, &window,
                         [this](const QString& u) { completed = u; });
    }

    QString base, root;
    // Members are made in this order and destroyed in reverse: status takes the window's address
    // and page takes project, so both must be declared after what they use.
    QWidget window;
    QTabWidget* tabs = nullptr;
    QLabel* statusLine = nullptr;
    TWindowStatus status{&window, ProgramSettings().MyClouds};
    TCurrentProject project{ProgramSettings().ThisUser, ProgramSettings().MyClouds};
    TBrowserPage page{project, ProgramSettings()};
    QString completed;
};

TEST_F(BrowserPageTest, TheEngineStartsWhenThePageIsFirstShown)
{
    // Text given before the first showing is accepted without starting the engine; processing
    // events afterwards shows that no delayed start follows either.
    page.WebBrowserMainshowText("<p>wacht</p>");
    QApplication::processEvents();
    EXPECT_FALSE(page.View()->EngineStarted());
    page.ShowPage();
    QApplication::processEvents();
    ASSERT_TRUE(page.View()->EngineStarted()) << TWebBrowser::EngineError().toStdString();
    // The engine composes its pages in contexts shared with the GUI's.
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    // Its profile is written when the application ends: the program's end
    // waits for the application object's.
    EXPECT_TRUE(ApplicationEndNeeded());
}

// Walks the history through the real page: three visits, one step back and a new address, with the
// engine's own navigations feeding the list.
TEST_F(BrowserPageTest, HistoryFollowsVisitsBackAndANewPage)
{
    page.ShowPage();
    trackCompleted();
    type(url("a.html"), "a.html");
    type(url("b.html"), "b.html");
    type(url("c.html"), "c.html");
    // The title is awaited separately, because the completed navigation alone does not guarantee
    // that it has arrived.
    EXPECT_TRUE(waitUntil([&] { return page.LastPageTitle == "Pagina C"; }))
        << page.LastPageTitle.toStdString();
    tavotest::saveScreenshot(window, "browser-page");
    QAction* back = page.ActionWBBack;
    ASSERT_TRUE(back->isEnabled());
    back->trigger();
    EXPECT_TRUE(arrived("b.html"));
    // The page opened by Back is already in the list, so its arrival moves the index from 2 to 1
    // and leaves C in place as the forward entry.
    EXPECT_EQ(page.History.HistoryIndex, 1);
    EXPECT_TRUE(page.ActionWBFwd->isEnabled());
    type(url("d.html"), "d.html");
    // Typing D with B current removes C, so the list has three entries again and Forward has
    // nowhere to go.
    EXPECT_EQ(page.History.HistoryList, (QStringList{url("a.html"), url("b.html"), url("d.html")}));
    EXPECT_EQ(page.History.HistoryIndex, 2);
    EXPECT_FALSE(page.ActionWBFwd->isEnabled());
    // The address box's list: most recent first.
    EXPECT_EQ(page.UrlBox()->itemText(0), url("d.html"));
    // The page's HTML arrives in Memo1 after each web page.
    QString memo;
    QObject::connect(&page, &TBrowserPage::memoText, [&](const QString& t) { memo = t; });
    // The answer comes later through memoText, so the connection is made before the request.
    page.WebBrowserJSGetInnerHtml();
    EXPECT_TRUE(waitUntil([&] { return memo.contains("Pagina D"); })) << memo.toStdString();
}

// The value of an HTML editor shown in the browser comes back by script,
// percent-decoded, into Memo1 and to the caller.
TEST_F(BrowserPageTest, TheEditorsContentArrivesDecodedInMemo1)
{
    page.ShowPage();
    // The text area holds percent codes as an editor would deliver them: %20 must become a space
    // and %0A a line break.
    page.WebBrowserMainshowText(
        "<html><body><textarea id=\"editor\">Beste%20klant,%0Agroet</textarea></body></html>");
    QString memo;
    QString content;
    // Keeps one request open at a time. The page may not be loaded at the first attempt; an empty
    // answer clears the flag and the next round of the wait asks again, until content arrives.
    bool pending = false;
    QObject::connect(&page, &TBrowserPage::memoText, [&](const QString& t) { memo = t; });
    EXPECT_TRUE(waitUntil([&] {
        if (!pending && content.isEmpty()) {
            pending = true;
            page.WebbrowserGetContentbyID([&](const QString& c) {
                content = c;
                pending = false;
            });
        }
        return !content.isEmpty();
    })) << TWebBrowser::EngineError().toStdString();
    EXPECT_EQ(content, "Beste klant,\ngroet");
    EXPECT_EQ(memo, content);
}

// The first table of a page is the whole outer table, tables inside it
// included; as text its rows and cells are the outer table's, a table in a
// cell part of that cell's text.
TEST(HtmlTable, TheFirstTableIsTheOuterOneWithItsNestedTables)
{
    // Each row has the page, the table expected from it and that table as text. The nested table
    // in the second row becomes "a b c", one cell of the outer table, and a table without its end
    // tag yields nothing.
    const struct
    {
        const char* html;
        const char* table;
        const char* text;
    } cases[] = {
        {"<p>kop</p><table><tr><th>Nr</th><th>Naam</th></tr><tr><td>1</td><td>De &amp; "
         "Vries</td></tr></table>"
         "<table><tr><td>tweede</td></tr></table>",
         "<table><tr><th>Nr</th><th>Naam</th></tr><tr><td>1</td><td>De &amp; Vries</td></tr></table>",
         "Nr\tNaam\n1\tDe & Vries"},
        {"<TABLE border=1><tr><td>a<table><tr><td>b</td><td>c</td></tr></table></td><td>d</td></tr>"
         "<tr><td>e</td></tr></TABLE> na",
         "<TABLE border=1><tr><td>a<table><tr><td>b</td><td>c</td></tr></table></td><td>d</td></tr>"
         "<tr><td>e</td></tr></TABLE>",
         "a b c\td\ne"},
        {"<table><tr><td>x\ty</td><td>z", "", ""},
        {"geen tabel", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        const QString table = FirstHtmlTable(QString::fromUtf8(c.html));
        EXPECT_EQ(table, QString::fromUtf8(c.table));
        // An empty result means no complete table was found, so there is no text to compare.
        if (!table.isEmpty()) {
            EXPECT_EQ(HtmlTableAsText(table), QString::fromUtf8(c.text));
        }
    }
    // Cells without end tags, as older pages write them.
    EXPECT_EQ(HtmlTableAsText("<table><tr><td>1<td>2<tr><td>3</table>"), "1\t2\n3");
}

// "Html TabelExtract": the page's first table into Memo1 and onto the
// clipboard, as HTML and as tab-separated text. "Html Edit": the editor page
// opens in the browser window; its body arrives in Memo1 and the editor's
// contents are shown.
TEST_F(BrowserPageTest, TheFirstTableGoesToTheClipboardAndTheEditorPageOpensInItsWindow)
{
    // The second table is there to prove that extraction stops after the first.
    writePage("tabel.html", "<html><body><p>kop</p><table border=1><tr><th>Nr</th><th>Naam</th></tr>"
                            "<tr><td>1</td><td>De &amp; Vries</td></tr></table>"
                            "<table><tr><td>tweede</td></tr></table></body></html>");
    writePage("editor.html", "<html><body><div id='cke_1_contents'><p>Beste klant</p></div></body></html>");
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    // Set before tools is made and removed before unset is made further on; the editor command is
    // enabled in the one and disabled in the other.
    qputenv("TAVO_HTML_EDITOR_PAGE_URL", url("editor.html").toUtf8());
    HtmlToolsParts parts;
    THtmlTools tools(page, ProgramSettings().ThisUser, parts, &window);
    QString memo;
    QObject::connect(&page, &TBrowserPage::memoText, [&](const QString& t) { memo = t; });

    // Nothing has been loaded yet, so the command answers with a message instead of running a
    // script in the page.
    tools.ActionHtmlTableExtract->trigger();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Geen webpagina in de browser"});
    page.ShowPage();
    trackCompleted();
    type(url("tabel.html"), "tabel.html");
    // Emptied so that the wait below can be met only by text that arrives after the command.
    memo.clear();
    tools.ActionHtmlTableExtract->trigger();
    EXPECT_TRUE(waitUntil([&] { return memo.startsWith("<table"); })) << memo.toStdString();
    EXPECT_TRUE(memo.endsWith("</table>")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("De &amp; Vries"));
    EXPECT_FALSE(memo.contains("tweede"));
    // Read after the memo has arrived, since the script's answer comes later than the trigger. The
    // clipboard's text has the entity decoded to "&", while its HTML stays equal to the memo.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->text(), "Nr\tNaam\n1\tDe & Vries");
    EXPECT_EQ(clip->html(), memo);

    TFormBrowser browserWindow(ProgramSettings().ThisUser);
    // The tools hold the parts made earlier, so the window can be lent now; table extraction did
    // not need it.
    parts.browserWindow = &browserWindow;
    ASSERT_TRUE(tools.ActionHtmlEdit->isEnabled());
    EXPECT_EQ(MenuTag(tools.ActionHtmlEdit), 128);
    ui.Clear();
    tools.ActionHtmlEdit->trigger();
    // The editor's contents and the page's body arrive separately, each by its own route, so each
    // has its own wait.
    EXPECT_TRUE(waitUntil([&] { return ui.MessageTexts().contains("<p>Beste klant</p>"); }))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(waitUntil([&] { return memo.contains("cke_1_contents"); })) << memo.toStdString();
    EXPECT_TRUE(browserWindow.isVisible());
    EXPECT_EQ(HtmlEditorAddress(), url("editor.html"));
    qunsetenv("TAVO_HTML_EDITOR_PAGE_URL");
    // Without the setting the command is off and says which setting it needs.
    THtmlTools unset(page, ProgramSettings().ThisUser, parts, &window);
    EXPECT_FALSE(unset.ActionHtmlEdit->isEnabled());
    EXPECT_TRUE(unset.ActionHtmlEdit->toolTip().contains("TAVO_HTML_EDITOR_PAGE_URL"));
}

TEST_F(BrowserPageTest, AStreamsThemePageIsFoundInTheWebIndex)
{
    // The theme page is the first item whose link names the stream before
    // the theme.
    TLinkTree webIndex;
    TNodeData item;
    // The link names "ingekomen" first and "bestek" after it; the three lookups below differ just
    // in what they ask of this one item.
    item.fields[kFieldLink] = url("c.html?ingekomen=bestek");
    webIndex.addChild(nullptr, item);
    page.SetWebIndex(&webIndex);
    QObject::connect(page.View(), &TWebBrowser::navigateComplete, &window,
                     [&](const QString& u) { completed = u; });
    page.WebbrowserMainBrowseStreamTheme("ingekomen", "tekeningen");
    EXPECT_FALSE(page.IsVisible()) << "no page for a theme the web index lacks";
    page.WebbrowserMainBrowseStreamTheme("bestek", "ingekomen");
    EXPECT_FALSE(page.IsVisible()) << "the stream comes before the theme";
    // Both words occur in the required order. A match also brings the browser to the front, which
    // the two failed lookups must not do.
    page.WebbrowserMainBrowseStreamTheme("ingekomen", "bestek");
    EXPECT_TRUE(page.IsVisible());
    EXPECT_TRUE(arrived("c.html?ingekomen=bestek"));
    EXPECT_EQ(page.Url(), url("c.html?ingekomen=bestek"));
}

TEST_F(BrowserPageTest, ASingleWordIsSentToTheSearchAddress)
{
    // The search address points at a page of the test server, so the query built from a typed word
    // can be followed without leaving the machine.
    ProgramSettings().ThisUser.Edit()->MySearchEngine = url("a.html?q=");
    page.ShowPage();
    QObject::connect(page.View(), &TWebBrowser::navigateComplete, &window,
                     [&](const QString& u) { completed = u; });
    type("bestek", "a.html?q=bestek");
}

TEST_F(BrowserPageTest, ScriptAndUnknownLinksOpenNothingMailGoesToTheDesktop)
{
    tavotest::Sandbox sandbox;
    // Takes the place of the desktop's mail program and records the arguments it is started with;
    // it must be there before the mail link is clicked.
    tavotest::DesktopHandler handler(sandbox, {"x-scheme-handler/mailto"});
    page.ShowPage();
    QObject::connect(page.View(), &TWebBrowser::navigateComplete, &window,
                     [&](const QString& u) { completed = u; });
    type(url("links.html"), "links.html");
    // Counting starts after links.html has loaded, so its own navigation is not included.
    int navigations = 0;
    QObject::connect(page.View(), &TWebBrowser::beforeNavigate, &window,
                     [&](const QString&, bool&) { ++navigations; });
    for (const char* id : {"script", "vreemd", "data"}) {
        ASSERT_TRUE(clickLink(QString::fromLatin1(id))) << id;
        // A refused link gives no signal to wait for, so the test allows some time in which a
        // wrong navigation would show.
        QTest::qWait(300);
        EXPECT_TRUE(page.View()->URL().endsWith("links.html")) << id << page.View()->URL().toStdString();
    }
    QString title;
    // Had the script link run, the title would be "gestart". The answer arrives through a
    // callback, hence the wait.
    page.View()->ExecuteJavaScript("document.title", [&](const QVariant& r) { title = r.toString(); });
    ASSERT_TRUE(waitUntil([&] { return !title.isEmpty(); }));
    EXPECT_EQ(title, "Links");
    // The three links are stopped before beforeNavigate is raised; they do not get as far as being
    // offered and cancelled.
    EXPECT_EQ(navigations, 0);

    ASSERT_TRUE(clickLink("mail"));
    EXPECT_EQ(handler.waitForArguments(), QStringList{"mailto:jan@example.nl?subject=Bestek"});
    EXPECT_TRUE(page.View()->URL().endsWith("links.html"));
    // An ordinary link still works.
    ASSERT_TRUE(clickLink("verder"));
    EXPECT_TRUE(arrived("b.html"));
    // The ordinary link raises the count to exactly one: the counter does work, and the mail link
    // did not touch it.
    EXPECT_EQ(navigations, 1);
}

// ---- the preview pane ----

class PreviewBrowserTest : public ::testing::Test
{
protected:
    // m_scope is declared last, so the scripted answers it installs exist before it and are
    // destroyed after it.
    PreviewBrowserTest() : m_scope(&ui) {}

    void SetUp() override
    {
        tavotest::FreshProgramSettings();
        window.resize(1100, 700);
        auto* layout = new QHBoxLayout(&window);
        nav = new QToolBox(&window);
        auto* other = new QWidget;
        other->setObjectName("AdvNavBarPanelFolders");
        nav->addItem(other, "Mappen");
        pane = new QWidget;
        pane->setObjectName("AdvNavBarPanelPreview");
        // The pane gets its layout before Build fills it; the tests with a lazily made pane do the
        // same.
        new QVBoxLayout(pane);
        // Added second, so "Mappen" stays in front and the preview starts hidden. Tests about a
        // hidden preview depend on this order.
        nav->addItem(pane, "Preview");
        tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, "Database");
        page.Build(tabs, "Browser", &status);
        preview.Build(pane, nav);
        layout->addWidget(nav, 1);
        layout->addWidget(tabs, 2);
        window.show();
        QObject::connect(preview.View(), &TWebBrowser::navigateComplete, &window,
                         [&](const QString& u) { completed = u; });
    }

    // Puts a file in the sandbox and returns its full path. It uses EXPECT because a fatal
    // assertion needs a function without a return value.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = sandbox.root() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Reads the visible text of the preview by script and waits for the answer. It returns an
    // empty text while the engine has not started, so callers can poll it from the beginning.
    QString bodyText()
    {
        QString text;
        // Kept apart from the text, since an empty body is a valid answer and must end the wait
        // too.
        bool done = false;
        if (!preview.View()->EngineStarted())
            return text;
        preview.View()->ExecuteJavaScript("document.body ? document.body.innerText : ''",
                                          [&](const QVariant& r) {
                                              text = r.toString();
                                              done = true;
                                          });
        waitUntil([&] { return done; });
        return text;
    }

    tavotest::Sandbox sandbox;
    ScriptedUserInteraction ui;
    QWidget window;
    QToolBox* nav = nullptr;
    QWidget* pane = nullptr;
    QTabWidget* tabs = nullptr;
    TWindowStatus status{&window, ProgramSettings().MyClouds};
    TCurrentProject project{ProgramSettings().ThisUser, ProgramSettings().MyClouds};
    TBrowserPage page{project, ProgramSettings()};
    TPreviewBrowser preview{page, status};
    QString completed;

private:
    ScopedUserInteraction m_scope;
};

TEST_F(PreviewBrowserTest, APdfIsShownInTheEnginesViewerAWordDocumentIsExplained)
{
    const QString pdf = sandbox.root() + "/1001b0012__Tekening.pdf";
    {
        // The block ends the painter and then the writer, which completes the PDF before the
        // preview opens it.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.setFont(QFont("DejaVu Sans", 28));
        painter.drawText(QRect(0, 0, writer.width(), 2000), Qt::AlignCenter, "Bestektekening 1001");
    }
    // Not in front: nothing happens.
    preview.Webbrowser2preview(pdf);
    EXPECT_FALSE(preview.View()->EngineStarted());
    EXPECT_EQ(preview.View()->URL(), "about:blank");

    // Unlike the call above, this one brings the pane to the front itself, and with that the
    // engine starts.
    preview.PreviewFilename(pdf);
    EXPECT_EQ(nav->currentWidget(), pane);
    EXPECT_EQ(preview.UrlBox()->currentText(), pdf);
    ASSERT_TRUE(waitUntil([&] { return completed.endsWith(".pdf"); })) << completed.toStdString();
    QTest::qWait(1500); // the viewer draws the page after the load
    tavotest::saveScreenshot(window, "preview-pdf");

    // The contents are no real document: the explanation goes by the ending of the name.
    const QString docx = write("1001b0013__Brief.docx", "PK\x03\x04 geen echt document");
    preview.PreviewFilename(docx);
    // The explanation is a text placed in the pane, so the test polls the body for it instead of
    // waiting for a file's address.
    ASSERT_TRUE(waitUntil([&] { return bodyText().contains("Dit documenttype (.docx)"); }));
    EXPECT_TRUE(bodyText().startsWith("1001b0013__Brief.docx")) << bodyText().toStdString();
    QTest::qWait(300);
    tavotest::saveScreenshot(window, "preview-docx");
}

// A preview whose pane is made when first shown shows then what it was asked
// to show while hidden, with the Preview command's state on its check box.
TEST_F(PreviewBrowserTest, APreviewMadeWhenItsPaneIsFirstShownShowsWhatItWasAsked)
{
    QToolBox bar;
    bar.addItem(new QWidget, "Mappen");
    TPreviewBrowser later{page, status};
    // The pane calls Build at its first showing. The lambda refers to later and bar, so both have
    // to exist by then.
    auto* lazyPane = new TLazyPage([&](QWidget* p) { later.Build(p, &bar); });
    new QVBoxLayout(lazyPane);
    bar.addItem(lazyPane, "Preview");
    // Makes the pane and its bar known ahead of Build, so that commands can already be given while
    // nothing has been made.
    later.Attach(lazyPane, &bar);
    bar.resize(400, 500);
    bar.show();
    // Given before there is a view: the text and the check mark have to be remembered and applied
    // when Build runs.
    later.ShowText("<p>Alt en klik voor een preview</p>");
    later.ActionPreviewShow->setChecked(true);
    EXPECT_EQ(lazyPane->findChild<TWebBrowser*>(), nullptr) << "made before it was shown";

    // Bringing the pane to the front builds it at once, so the view can be looked up on the next
    // line; its page takes longer and is polled for.
    bar.setCurrentWidget(lazyPane);
    auto* view = lazyPane->findChild<TWebBrowser*>("AdvWebBrowser2");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(lazyPane->findChild<QCheckBox*>("CheckBoxPreview")->isChecked());
    EXPECT_EQ(later.ShownText(), "<p>Alt en klik voor een preview</p>");
    QString text;
    EXPECT_TRUE(waitUntil([&] {
        if (view->EngineStarted())
            view->ExecuteJavaScript("document.body ? document.body.innerText : ''",
                                    [&](const QVariant& r) { text = r.toString(); });
        QTest::qWait(50);
        return text.contains("Alt en klik voor een preview");
    })) << text.toStdString();
    tavotest::saveScreenshot(bar, "preview-pane-first-shown");
    // A command on the preview while another pane is in front brings it.
    bar.setCurrentIndex(0);
    later.ShowPreviewOn();
    EXPECT_EQ(bar.currentWidget(), lazyPane);
}

// A filled record list is previewed with previews on; with them off only
// while Alt is held, and then only where Alt previews are allowed (the
// documents' streams, not the drawings).
TEST_F(PreviewBrowserTest, AltHeldWhileTheListFillsPreviewsOnTheDocumentStreamsOnly)
{
    const QString file = write("1001b0014__Notitie.html", "<p>notitie</p>");
    QTreeWidget list;
    QMenu popup;
    // Lets each case decide the held keys and the kind of stream, so that no real keyboard state
    // enters the test.
    struct Parts final : PreviewWindowParts
    {
        QString file;
        Qt::KeyboardModifiers keys = Qt::NoModifier;
        bool documents = true;
        QString RecordFileSelected() const override { return file; }
        QString WebDocLink(const QString&) const override { return {}; }
        bool AltPreviews() const override { return documents; }
        Qt::KeyboardModifiers HeldKeys() const override { return keys; }
    } parts;
    parts.file = file;
    // Called once for all cases: the watcher sees later changes because it asks the parts again
    // each time the list fills.
    preview.WatchFileList(&list, &popup, parts);
    // The expected outcome is: previews on, or Alt held on a document stream. Alt on a drawing
    // (second row) shows nothing, while previews on show a drawing without Alt (last row).
    const struct
    {
        Qt::KeyboardModifiers keys;
        bool documents;
        bool previewsOn;
        bool shown;
    } cases[] = {
        {Qt::NoModifier, true, false, false},
        {Qt::AltModifier, false, false, false}, // a drawing: only with previews on
        {Qt::AltModifier, true, false, true},
        {Qt::NoModifier, false, true, true},
    };
    for (const auto& c : cases) {
        parts.keys = c.keys;
        parts.documents = c.documents;
        preview.ActionPreviewShow->setChecked(c.previewsOn);
        // Emptied for each case; otherwise the file shown by the case before would pass for a new
        // preview.
        preview.UrlBox()->setEditText(QString());
        list.clear();
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"1001b0014__Notitie.html"}));
        // The preview may follow the filling through the event loop, so the events are handled
        // before the box is read.
        QApplication::processEvents();
        EXPECT_EQ(preview.UrlBox()->currentText() == file, c.shown)
            << int(c.keys) << c.documents << c.previewsOn;
    }
}

TEST_F(PreviewBrowserTest, TypesTheNavigationRuleRefusesStayOut)
{
    const QString html = write("a.html", "<html><body>Pagina A</body></html>");
    preview.PreviewFilename(html);
    ASSERT_TRUE(waitUntil([&] { return completed.endsWith("a.html"); }));
    // ".jpeg" passes the preview's test, not its navigation rule: the page stays.
    QImage image(20, 20, QImage::Format_RGB32);
    // A valid picture, so that its absence from the pane is due to the rule and not to an
    // unreadable file.
    image.fill(Qt::red);
    const QString jpeg = sandbox.root() + "/foto.jpeg";
    ASSERT_TRUE(image.save(jpeg, "JPG"));
    preview.PreviewFilename(jpeg);
    // The refusal sends no completion to wait for; after this time the page loaded before must
    // still be there.
    QTest::qWait(500);
    EXPECT_TRUE(preview.View()->URL().endsWith("a.html")) << preview.View()->URL().toStdString();
    EXPECT_TRUE(bodyText().contains("Pagina A"));
}

TEST_F(PreviewBrowserTest, AReportFileIsShownAndRunsOnlyWhenTheUserSaysSo)
{
    const QString sql = write("omzet.sql", "select prnr\r\nfrom projstat\r\n");
    // Collects the requests to run a report. The preview asks the user and emits the signal;
    // running is left to whoever listens.
    QStringList ran;
    QObject::connect(&preview, &TPreviewBrowser::sqlReportRequested, &window,
                     [&](const QString& file) { ran << file; });
    preview.ShowPreviewOn();
    // The answer is queued first, because the question is asked and answered inside
    // PreviewFilename.
    ui.AnswerMessage(mrNo);
    preview.PreviewFilename(sql);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts().first().text, "SQL uitvoeren");
    EXPECT_TRUE(ran.isEmpty());
    // After a refusal the pane shows that the report was cancelled and not the report's text.
    EXPECT_TRUE(waitUntil([&] { return bodyText() == "SQL canceled"; })) << bodyText().toStdString();
    ui.AnswerMessage(mrYes);
    preview.PreviewFilename(sql);
    EXPECT_EQ(ran, QStringList{sql});
    // With consent the request is emitted before the call returns; the pane shows the file's text
    // behind "Test:" a little later.
    EXPECT_TRUE(waitUntil([&] { return bodyText().startsWith("Test:select prnr"); }))
        << bodyText().toStdString();

    // An enciphered report runs for everyone; only an expert reads it.
    InstallSettingsHooks();
    // Has to be set before the file is enciphered, and stay set for the expert's preview, which
    // deciphers it again.
    qputenv(kSettingsPackageKeyVariable, "0123456789abcdefghijklmnopqrstuv");
    const QString sqlx = sandbox.root() + "/geheim.sqlx";
    ASSERT_TRUE(EncryptSqlFile(sql, sqlx));
    ui.AnswerMessage(mrYes);
    preview.PreviewFilename(sqlx);
    EXPECT_EQ(ran.last(), sqlx);
    // The report is handed on to run, but the pane names it as enciphered instead of showing its
    // SQL.
    EXPECT_TRUE(waitUntil([&] { return bodyText().trimmed() == "Test:(versleuteld rapport)"; }))
        << bodyText().toStdString();
    ui.AnswerMessage(mrYes);
    // On for this single preview. The settings are shared by the whole program, so the switch goes
    // back before the checks and cannot carry over into later tests.
    ProgramSettings().Switches.ExpertMode = true;
    preview.PreviewFilename(sqlx);
    ProgramSettings().Switches.ExpertMode = false;
    EXPECT_TRUE(waitUntil([&] { return bodyText().startsWith("Test:select prnr"); }))
        << bodyText().toStdString();
}

// ---- personalising a document ----

TEST(Personalize, TheCopyIsNamedAfterTheSubjectAndTheContactsLastWord)
{
    // The subject is what follows the double underscore, and the contact gives the last word:
    // "1001b0012__Uitnodiging" and "de Vries" make "Uitnodiging-Vries", with the file's own ending
    // kept.
    EXPECT_EQ(PersonalizedFileName("K:\\Tekst\\1001\\1001b0012__Uitnodiging.html", "de Vries"),
              "Uitnodiging-Vries.html");
    // Without a double underscore the whole base name is the subject.
    EXPECT_EQ(PersonalizedFileName("/k/Tekst/brief.txt", "Jan Jansen"), "brief-Jansen.txt");
    // A name unfit for a file is cleaned.
    EXPECT_EQ(PersonalizedFileName("a__b.htm", "Bakker/Smit"), "b-Bakker_Smit.htm");
}

TEST(Personalize, OnlyTextAndPagesAreTakenAndTheCopyHasTheContactAndMessage)
{
    tavotest::Sandbox sandbox;
    tavotest::FreshProgramSettings();
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    QWidget window;
    TCurrentProject project{ProgramSettings().ThisUser, ProgramSettings().MyClouds};
    TBrowserPage page{project, ProgramSettings()};
    HtmlToolsParts parts;
    THtmlTools tools(page, ProgramSettings().ThisUser, parts, &window);
    // A reference into the parts, so assigning to it changes the file that the tools see as
    // selected.
    QString& file = parts.file;
    file = sandbox.root() + "/1001b0003__Tekening.pdf";
    // The type is refused before any question is asked, and the empty result means that no copy
    // was made.
    EXPECT_EQ(tools.ActionPersonalizeExecute(), "");
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Error: Only filetype .html,.htm,.txt,.ini"});

    file = sandbox.root() + "/1001b0004__Uitnodiging.html";
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("<p>Beste #NAAM2#, #MESSAGE#</p>");
    // Closing writes out the buffered text, which the command reads through a file of its own.
    in.close();
    // Without a contacts pane the contact record fills the page as it is.
    ContactVars().naam2 = "Vries";
    QString imported;
    QObject::connect(&tools, &THtmlTools::importFileAdded, [&](const QString& f) { imported = f; });
    const QString target = sandbox.root() + "/Uitnodiging-Vries.html";
    // Two answers for two questions: the message that replaces #MESSAGE#, and the place to save
    // the copy. The saved name is the scripted one, so this does not test the name the command
    // proposes.
    ui.AnswerInput("tot morgen").AnswerSaveFile(target);
    EXPECT_EQ(tools.ActionPersonalizeExecute(), target);
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()), "<p>Beste Vries, tot morgen</p>");
    // The copy is also announced for import, under the same path that the command returned.
    EXPECT_EQ(imported, target);
}
