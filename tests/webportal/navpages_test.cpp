// The navigation and front pages of a web index: the side menu and its
// frameset, the sitemap and directory pages, the home and front pages from
// templates found ignoring case, and what each puts on the upload list.

#include "webportal/navpages.h"
#include "webportal/overviewpages.h"

#include "ftppublisher/uploadlist.h"
#include "platform/filterexpr.h"
#include "platform/localpath.h"
#include "recordingrunreport.h"
#include "settings/globals.h"
#include "support/htmlcheck.h"
#include "support/sandbox.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Ends in a backslash because file names are appended to it directly.
const QString kWeb = "K:\\Publ\\1234 School\\";
const QString kTemplates = "K:\\Templates\\www\\";
// A title with a tag, an ampersand and quotes: in a well-formed page it may appear in escaped
// form, never as a "b" element.
const QString kHostile = "Bestek <b>&\"quotes\"";

// Carriage returns are removed, so that splitting at line feeds gives clean lines for the parser.
// A missing file reads as an empty string.
QString readText(const QString& file)
{
    QFile in(LocalPath(file));
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).remove('\r') : QString();
}

// Holds a tree, a run that points to it, an upload list and a report. A test writes the templates
// it needs, calls a page function with the run, and then looks at the files in the sandbox, the
// upload targets and the messages.
class NavPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server address and the current project are set before the tree receives the settings
        // as its context.
        settings.ThisSystem.Edit()->HttpWWWroot = "https://www.portal.example/";
        settings.ThisUser.Edit()->MyLastProject = "1234 School";
        tree.setNodeContext(settings);
        // The site, two menus (one with pages), a menu without pages.
        site = add(nullptr, "1234 School", "https://www.portal.example/1234", "Welkom op de projectsite");
        // The level counts: the site is on level 0, and the menus are its children on level 1. The
        // side menu test relies on that, as a tree without level 1 gives no menu.
        docs = add(site, "Documenten", "documenten");
        add(docs, kHostile, "bestek.html");
        add(docs, "Tekeningen", "tekeningen.html");
        empty = add(site, "Nieuws", "nieuws");
        add(site, "Sitemap", "sitemap.html");

        // The run keeps the addresses of the fixture's own tree, upload list and report, so
        // whatever a page function queues or reports can be read back from those members.
        run.tree = &tree;
        run.localWebFolder = kWeb;
        run.templatesFolder = kTemplates;
        run.publFolder = kWeb;
        run.prnr = "1234";
        run.site = {"https://www.portal.example/", "1234", "1234 School"};
        // Angle brackets in the description check the escaping on the front page, where it follows
        // the project number in the title.
        run.projectDescription = "School <de Es>";
        run.projectRemark = "Nieuwbouw";
        run.companyDescription = "Demobureau";
        run.companyWebsite = "https://www.demobureau.example";
        run.templateTexts.title = "1234 School";
        run.templateTexts.currentPrnr = "1234";
        run.upload = &upload;
        run.report = &report;
        sandbox.writeFile("Tavodrive/Publ/1234 School/.keep", "");
    }
    // Each node is checked and selected from the start. The link comes before the text here, the
    // other way round in TNodeData.
    TVTNode* add(TVTNode* parent, const QString& title, const QString& link, const QString& text = {})
    {
        TVTNode* n = tree.addChild(parent, TNodeData(title, text, link, ""));
        n->checkState = checkstate::Checked;
        n->setFlag(nodestate::Selected, true);
        return n;
    }
    // Puts a template where the run's templates folder points. Tests write just the ones they
    // need, since a missing template or picture changes what a page function does.
    void writeTemplate(const QString& name, const QString& text)
    {
        sandbox.writeFile("Tavodrive/Templates/www/" + name, text.toUtf8());
    }
    // The server side of the upload rows in list order; comparing the whole list also catches a
    // file that was queued without being expected.
    QStringList targets() const
    {
        QStringList list;
        for (const TUploadRow& row : upload.view.rows)
            list << row.target;
        return list;
    }
    // Results are matched to files by position. The "b" check finds the hostile title placed
    // unescaped, which a parser could otherwise accept as valid markup.
    void expectWellFormed(const QStringList& files)
    {
        QList<QStringList> pages;
        for (const QString& f : files)
            pages << readText(f).split('\n');
        const QList<tavotest::Parsed> parsed = tavotest::parseHtmlPages(pages);
        for (int i = 0; i < parsed.size(); ++i) {
            EXPECT_TRUE(parsed[i].errors.isEmpty())
                << files[i].toStdString() << ": " << parsed[i].errors.join('\n').toStdString();
            EXPECT_FALSE(parsed[i].tags.contains("b")) << files[i].toStdString() << ": a title became markup";
        }
    }

    // The first member, so it exists before the others are built and is destroyed after them.
    tavotest::Sandbox sandbox;
    TProgramSettings settings;
    TLinkTree tree{TLinkTree::Kind::WebIndex};
    TVTNode* site = nullptr;
    TVTNode* docs = nullptr;
    TVTNode* empty = nullptr;
    TUploadList upload;
    TNavPagesRun run;
    tavotest::RecordingRunReport report;
    // Refers into report and so follows the messages as they are added; nothing clears them
    // between the calls of one test.
    const QStringList& messages = report.messages;
};

} // namespace

// One call fills the side menu's template, writes the frameset beside it and queues both. The list
// placeholder is replaced by nested lists, of which the outermost carries the id and the company
// logo with its link.
TEST_F(NavPagesTest, SideMenuAndFramesetAreWrittenAndQueued)
{
    writeTemplate("#indexleft.html", "<!DOCTYPE html>\n<html><head><title>menu</title></head>\n<body>\n"
                                     "#UNNUMBEREDLIST#\n</body></html>\n");
    ASSERT_TRUE(VTnavIndexLeftToFTP(run));
    const QString left = readText(kWeb + "indexleft.html");
    // Only the first list gets the id and the logo; nested lists stay plain.
    EXPECT_EQ(left.count("<ul id=\"nav\"><li><a href=\"https://www.demobureau.example\" target=\"_blank\">"
                         "<img title=\"Demobureau\" src=\"/images/companylogo.png\""),
              1);
    // Counts the id without the logo behind it, so a nested list that got the id but not the logo
    // would be caught too.
    EXPECT_EQ(left.count("<ul id=\"nav\">"), 1);
    EXPECT_GE(left.count("<ul>"), 1);
    const QString frames = readText(kWeb + "index.html");
    EXPECT_TRUE(frames.contains("<frameset cols=\"170,*\" rows=\"*\">"));
    EXPECT_TRUE(frames.contains("<frame name=\"fr_main\" src=\"home/index.html\">"));
    EXPECT_EQ(targets(), QStringList({"index.html", "indexleft.html"}));
    expectWellFormed({kWeb + "indexleft.html", kWeb + "index.html"});

    // Without a menu on level 1 nothing is filled.
    TLinkTree flat{TLinkTree::Kind::WebIndex};
    // A tree with a single node on level 0. The fill must then return false and leave the
    // placeholder line exactly as it was.
    flat.addChild(nullptr, TNodeData("Alleen", "", "x", ""));
    run.tree = &flat;
    QStringList lines{"#UNNUMBEREDLIST#"};
    EXPECT_FALSE(VTnavHtmlIndexLeft(run, lines));
    EXPECT_EQ(lines, QStringList({"#UNNUMBEREDLIST#"}));
    // The whole list is compared, so this also shows that the successful call before it reported
    // nothing.
    EXPECT_EQ(messages, QStringList({"No node found on level 1"}));
}

// The same function makes both kinds of page: a null node gives the sitemap of the whole tree, a
// node gives the directory page of that node, each from its own template.
TEST_F(NavPagesTest, SitemapAndDirectoryPages)
{
    writeTemplate("#sitemap.html", "<!DOCTYPE html>\n<html><head><title>#PRNR#</title></head><body>\n"
                                   "#TAVOTABLEBREADCRUMB#\n#UL_CLASS=\"NAVBAR-NAV\"#\n</body></html>\n");
    writeTemplate("#DirectoryMap.html", "<!DOCTYPE html>\n<html><head><title>map</title></head><body>\n"
                                        "#TAVOTABLEBREADCRUMB#\n#UL_CLASS=\"NAVBAR-NAV\"#\n</body></html>\n");
    tree.setSelected(site, true);
    const QString sitemap = WebIndexMapPage(run, nullptr);
    EXPECT_EQ(sitemap, kWeb + "sitemap.html");
    EXPECT_TRUE(readText(sitemap).contains("Documenten"));
    // A directory page of a node without pages; the template's name differs
    // in case from the one asked for.
    const QString page = WebIndexMapPage(run, empty);
    // The rest reads this page, so an empty path stops the test here.
    ASSERT_FALSE(page.isEmpty());
    // A menu without pages still gets a directory page, with this notice where the list would be.
    EXPECT_TRUE(readText(page).contains("(nog niet gepubliceerd)"));
    const QString docsPage = WebIndexMapPage(run, docs);
    EXPECT_TRUE(readText(docsPage).contains("Bestek &lt;b&gt;"));
    expectWellFormed({sitemap, page, docsPage});

    // The dummy pass: directory pages of the folder nodes below the site.
    upload.UploadlistClear();
    EXPECT_EQ(VTnavCreateDummies(run), 1);
    EXPECT_EQ(targets().size(), 1);
    EXPECT_TRUE(targets()[0].endsWith(".html")) << targets()[0].toStdString();
}

// Two front doors of the site: the home page, which is made when it does not exist yet, and the
// Bootstrap front page, which needs a panorama picture before it is written.
TEST_F(NavPagesTest, HomePageIsMadeOnceAndTheFrontPageTemplateIsFoundIgnoringCase)
{
    writeTemplate("#home$index.html", "<!DOCTYPE html>\n<html><head><title>#PRNR#</title></head><body>\n"
                                      "#UL_CLASS=\"NAVBAR-NAV\"#\n</body></html>\n");
    const QString home = kWeb + "home$index.html";
    // The result tells whether the page was already there, not whether the call succeeded: false
    // here although the page is made, true further down when the existing page is kept.
    EXPECT_FALSE(VTnavHomeIndexCreate(run, "#home$index.html", home));
    const QString made = readText(home);
    EXPECT_TRUE(made.contains("Documenten"));
    // Replaces the page by a user's own text. The second call must leave it alone, even though the
    // template is still there to make a new one.
    sandbox.writeFile("Tavodrive/Publ/1234 School/home$index.html", "eigen");
    EXPECT_TRUE(VTnavHomeIndexCreate(run, "#home$index.html", home));
    EXPECT_EQ(readText(home), "eigen");

    // The Bootstrap 4 front page: no panorama, no page.
    writeTemplate("#BS4index.html",
                  "<!DOCTYPE html>\n<html><head><title>#TITLE#</title></head><body>\n"
                  "<nav>#UL_CLASS=\"NAVBAR-NAV\"#</nav>\n<h1>#TITLE#</h1><p>#VRIJETEKST#</p>\n"
                  "#SITEMAP#\n#FOTOINDEX#<p>#PRTOEL#</p>\n</body></html>\n");
    // Without a panorama in the project or among the templates the result is empty, two messages
    // say so, and nothing is queued.
    EXPECT_TRUE(VTNavBS4ToFtp(run, kWeb, kWeb + "index.html").isEmpty());
    EXPECT_EQ(messages, QStringList({"default panorama niet geinstalleerd",
                                     "Geen panorama geinstalleerd, default panorama in dit project"}));
    EXPECT_TRUE(targets().isEmpty());

    // The default picture is now among the templates, so the same call goes through and also
    // queues the panorama.
    writeTemplate("panorama.jpg", "jpg");
    const QString front = VTNavBS4ToFtp(run, kWeb, kWeb + "index.html");
    ASSERT_EQ(front, kWeb + "frontpage.html");
    const QString text = readText(front);
    // The title is built from the number "1234" and the description "School <de Es>", with the
    // brackets escaped.
    EXPECT_TRUE(text.contains("<h1>1234 School &lt;de Es&gt;</h1>"));
    // The free text comes from the site node's own text, and the paragraph after it from the
    // project's remark.
    EXPECT_TRUE(text.contains("<p>Welkom op de projectsite</p>"));
    EXPECT_TRUE(text.contains("<p>Nieuwbouw</p>"));
    // There are no photos in this project; the placeholder must be taken out and not left in the
    // page.
    EXPECT_FALSE(text.contains("#FOTOINDEX#"));
    EXPECT_TRUE(text.contains("navbar"));
    // The project keeps its own copy of the template; the server's
    // index.html is the local frontpage.html, the local index is untouched.
    EXPECT_TRUE(QFileInfo::exists(LocalPath(kWeb + "#BS4Index.html")));
    EXPECT_FALSE(QFileInfo::exists(LocalPath(kWeb + "index.html")));
    EXPECT_EQ(targets(), QStringList({"index.html", "panorama.jpg"}));
    expectWellFormed({front});
}

// An existing index.html is replaced after a yes alone. The report answers no, so the file keeps
// its text, the call returns false and nothing is queued.
TEST_F(NavPagesTest, HomePageAsFrontPageAsksBeforeReplacingTheIndex)
{
    writeTemplate("#home$index.html", "<!DOCTYPE html>\n<html><head><title>home</title></head><body>\n"
                                      "#UL_CLASS=\"NAVBAR-NAV\"#\n</body></html>\n");
    sandbox.writeFile("Tavodrive/Publ/1234 School/index.html", "oud");
    report.answer = false;
    const QStringList& questions = report.questions;
    EXPECT_FALSE(HomepageAsFrontpageCreate(run, "#home$index.html"));
    EXPECT_EQ(questions, QStringList({kWeb + "index.html wissen ?"}));
    EXPECT_EQ(readText(kWeb + "index.html"), "oud");
    EXPECT_TRUE(targets().isEmpty());

    // Without an index the home page is made and becomes the index.
    QFile::remove(LocalPath(kWeb + "index.html"));
    // The home page has to be made first, as its content is what gets copied to index.html.
    VTnavHomeIndexCreate(run, "#home$index.html", kWeb + "home$index.html");
    EXPECT_TRUE(HomepageAsFrontpageCreate(run, "#home$index.html"));
    EXPECT_EQ(readText(kWeb + "index.html"), readText(kWeb + "home$index.html"));
    EXPECT_EQ(targets(), QStringList({"index.html"}));
}

// The list gets the common files, such as the style sheet, and the home page made from its
// template, which differs from the template's name by the leading "#". The call also has a side
// effect: it puts a default logo in the web folder.
TEST_F(NavPagesTest, CommonFilesOfTheSiteLeaveTheTemplatesOut)
{
    writeTemplate("#home$index.html", "<html><body>#UL_CLASS=\"NAVBAR-NAV\"#</body></html>\n");
    writeTemplate("css/tavomain.css", "body{}");
    writeTemplate("projectlogo.jpg", "logo");
    QStringList list;
    AddHomeIndexToFilelist(run, kTemplates, list);
    // Bare names are compared, because the files come from the templates folder as well as from
    // the web folder.
    QStringList names;
    for (const QString& f : list)
        names << QFileInfo(LocalPath(f)).fileName();
    EXPECT_TRUE(names.contains("tavomain.css"));
    EXPECT_FALSE(names.contains("#home$index.html"));
    EXPECT_TRUE(names.contains("home$index.html"));
    // The default logo is copied into the web folder, never over its own.
    EXPECT_EQ(readText(kWeb + "projectlogo.jpg"), "logo");
    sandbox.writeFile("Tavodrive/Publ/1234 School/projectlogo.jpg", "eigen logo");
    // Emptied for a second run, which is there to show that the project's own logo survives.
    list.clear();
    AddHomeIndexToFilelist(run, kTemplates, list);
    EXPECT_EQ(readText(kWeb + "projectlogo.jpg"), "eigen logo");
}

// Rows hold five tiles, so eleven projects need three rows: 5 + 5 + 1. Equal counts of opening and
// closing row tags show that the short last row is closed, and eleven cells show that it is not
// padded with empty ones.
TEST(ProjectOverview, ElevenProjectsGiveRowsOfFiveFiveAndOneAllClosed)
{
    QStringList entries;
    // The number is padded to two digits and fills both places: i = 3 gives "1003 Project
    // <b>03</b> & "zo"". The tag, the ampersand and the quotes test the escaping of the tile's
    // text.
    for (int i = 1; i <= 11; ++i)
        entries << QString("10%1 Project <b>%1</b> & \"zo\"").arg(i, 2, 10, QChar('0'));
    QStringList missing;
    // The function passed in looks up a project's folder by its number. It returns nothing for
    // 1003, the third entry, so that entries[2] is the one expected in missing.
    const QStringList page = MakeProjectsIndexHtml(
        "Actuele Projecten", "/css/projectgrid.css", "<div class=\"breadcrumb\"></div>", entries,
        [](const QString& prnr) { return prnr == "1003" ? QString() : "K:\\Publ\\" + prnr; }, &missing);
    const QString text = page.join('\n');
    EXPECT_EQ(text.count("<tr>"), 3);
    EXPECT_EQ(text.count("</tr>"), 3);
    const QList<tavotest::Parsed> parsed = tavotest::parseHtmlPages({page});
    EXPECT_TRUE(parsed[0].errors.isEmpty()) << parsed[0].errors.join('\n').toStdString();
    EXPECT_FALSE(parsed[0].tags.contains("b"));
    EXPECT_EQ(text.count("<td><div class=\"logocontainer\">"), 11);
    EXPECT_TRUE(text.contains("file:///K:/Publ/1001/projectlogo.jpg"));
    // A project without a publication folder is reported; its tile points
    // to no folder.
    EXPECT_EQ(missing, QStringList({entries[2]}));
    EXPECT_TRUE(text.contains("file:////projectlogo.jpg"));
}

// Runs each overview through its file name, its filter and its bar. The filter text is parsed and
// evaluated on sample rows instead of being compared, so it may be reworded as long as it lets the
// same projects through.
TEST(ProjectOverview, EachOverviewHasItsFileProjectsAndBar)
{
    const struct
    {
        TProjectsOverview kind;
        const char* file;
        // Statuses that must pass. QString() stands for a missing value and "" for an empty one:
        // the overview of all projects accepts both, the current one refuses both.
        QStringList in;
        // Statuses that must be refused. The full overview drops "z" in either case but keeps
        // "zz", so the whole status is compared and not its first letter; the current one drops
        // "x" as well.
        QStringList out;
        QStringList barHas;
        QStringList barHasNot;
    } cases[] = {
        {TProjectsOverview::All,
         "index.html",
         {QString(), "", "A", "X", "zz"},
         {"z", "Z"},
         {"Alle projecten </a>", " Actuele projecten "},
         {"&gt;", "indexcurrent.html", "Mijn projecten"}},
        {TProjectsOverview::Current,
         "indexcurrent.html",
         {"A", "W", "1"},
         {QString(), "", "X", "Z", "z", "x"},
         {"Alle projecten</a> &gt; Actuele projecten "},
         {"indexcurrent.html", "Mijn projecten"}},
        {TProjectsOverview::Mine,
         "piet.html",
         {"", "z"},
         {},
         {"<a href=\"indexcurrent.html\" target=\"_top\"> Actuele projecten</a> &gt;  Mijn projecten "
          "[P&amp;K]"},
         {}},
    };
    for (const auto& c : cases) {
        // The user's own overview is named after the user in lower case: "Piet" gives piet.html.
        // The other two have fixed names.
        EXPECT_EQ(ProjectsOverviewFileName(c.kind, "Piet"), c.file);
        // The overview's filter, as the projects table reads it.
        const QString filterText = ProjectsOverviewFilter(c.kind, "7");
        QString error;
        const auto filter = FilterExpression::Parse(
            filterText, {{"s", FieldType::String}, {"prnr", FieldType::String}}, 0, &error);
        // Stops here on a parse error, since the filter is dereferenced in the loops that follow.
        ASSERT_TRUE(filter) << filterText.toStdString() << ": " << error.toStdString();
        for (const QString& s : c.in) {
            // The values stand in the order of the field list given to the parser, status first
            // and number second. A null string becomes an empty variant, which is how a missing
            // status reaches the filter.
            const QVariant row[] = {s.isNull() ? QVariant() : QVariant(s), "7"};
            EXPECT_TRUE(filter->Evaluate(row)) << c.file << " status " << s.toStdString();
        }
        for (const QString& s : c.out) {
            const QVariant row[] = {s.isNull() ? QVariant() : QVariant(s), "7"};
            EXPECT_FALSE(filter->Evaluate(row)) << c.file << " status " << s.toStdString();
        }
        // The ampersand in the name checks the escaping: the bar has to show [P&amp;K].
        const QString bar = ProjectsOverviewBar(c.kind, "P&K");
        for (const QString& s : c.barHas)
            EXPECT_TRUE(bar.contains(s)) << c.file << ": " << bar.toStdString();
        for (const QString& s : c.barHasNot)
            EXPECT_FALSE(bar.contains(s)) << c.file << ": " << bar.toStdString();
        EXPECT_TRUE(bar.startsWith("<div class=\"breadcrumb\"><H3><a href=\"index.html\" target=\"_top\">"));
        // The bar is a piece of a page without html or body around it, so the fragment parser is
        // used.
        const tavotest::Parsed parsed = tavotest::parseHtmlFragment(bar);
        EXPECT_TRUE(parsed.errors.isEmpty()) << c.file << ": " << parsed.errors.join('\n').toStdString();
    }
}

// The user's set becomes a filter of quoted numbers: a number in the set
// passes, one outside does not, and a quote in the stored set stays part of
// a number instead of widening the filter.
TEST(ProjectOverview, UsersSetFiltersOnItsNumbersOnly)
{
    const struct
    {
        // A comma separates the numbers. From "1201,1305-01" both full numbers pass, while "1305"
        // and "12" fail, so a number must match in full and not by its beginning.
        const char* set;
        QStringList in;
        QStringList out;
    } cases[] = {
        {"1201,1305-01", {"1201", "1305-01"}, {"1305", "12", "999"}},
        {"1201') OR (prnr<>'", {"1201') OR (prnr<>'"}, {"1201", "999"}},
    };
    // The second set holds no comma and is thus one odd number. Quoted properly it matches just
    // itself; if its quote ended the text early, the condition behind it would let 999 through.
    for (const auto& c : cases) {
        const QString text = ProjectsOverviewFilter(TProjectsOverview::Mine, c.set);
        QString error;
        const auto filter = FilterExpression::Parse(text, {{"prnr", FieldType::String}}, 0, &error);
        ASSERT_TRUE(filter) << text.toStdString() << ": " << error.toStdString();
        for (const QString& p : c.in) {
            const QVariant row[] = {p};
            EXPECT_TRUE(filter->Evaluate(row)) << text.toStdString() << " " << p.toStdString();
        }
        for (const QString& p : c.out) {
            const QVariant row[] = {p};
            EXPECT_FALSE(filter->Evaluate(row)) << text.toStdString() << " " << p.toStdString();
        }
    }
}

// The owner's name is the part of the address before the "@", in lower case. An empty address, or
// one without "@", falls back to the user's name, also in lower case.
TEST(ProjectOverview, OwnerNameIsTheMailboxOrTheUser)
{
    EXPECT_EQ(OverviewOwnerName("Piet.Klaassen@Bureau.nl", "piet"), "piet.klaassen");
    EXPECT_EQ(OverviewOwnerName("", "Piet"), "piet");
    EXPECT_EQ(OverviewOwnerName("geen-adres", "Piet"), "piet");
    // The logo page and its picture are named after the project number; the description is escaped
    // in the heading.
    const QStringList page =
        ProjectLogoLinkPage("1001", "School <b>", "https://www.portal.example/1001", "/css/tavobase.css");
    const QString text = page.join('\n');
    EXPECT_TRUE(text.contains("<H2>1001 School &lt;b&gt;</H2>"));
    EXPECT_TRUE(
        text.contains("<a href=\"https://www.portal.example/1001\" target=\"_blank\"><img src=\"1001.jpg\""));
    EXPECT_TRUE(tavotest::parseHtml(page).errors.isEmpty());

    // The published overview lists each project with its logo page.
    const QStringList mine = MyProjectsWebPage({"1001 School <b>", "1002A Brug"}, "/css/tavomyprojects.css");
    const QString all = mine.join('\n');
    EXPECT_TRUE(
        all.contains("<li><a href=\"1001.html\"><img src=\"1001.jpg\" alt=\"1001 School &lt;b&gt;\""));
    EXPECT_TRUE(all.contains("<a href=\"1002a.html\">"));
    const tavotest::Parsed parsed = tavotest::parseHtml(mine);
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
    EXPECT_FALSE(parsed.tags.contains("b"));
}

// Each logo file holds a different text in place of a picture, so reading the copy tells which
// source it came from.
class ProjectLogoCopyTest : public tavotest::SandboxTest
{
protected:
    QString read(const QString& file)
    {
        QFile in(LocalPath(file));
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }
};

// The sources are tried in order: a logo the project already has stays, then comes a matching
// entry in the current project's folder, then the default from the templates.
TEST_F(ProjectLogoCopyTest, DefaultOrMatchingLogoIsCopiedNeverOverTheProjectsOwn)
{
    sandbox.writeFile("Tavodrive/Templates/www/projectlogo.jpg", "standaard logo");
    sandbox.writeFile("Tavodrive/Templates/www/panorama.jpg", "standaard panorama");
    sandbox.writeFile("Tavodrive/Publ/1001 School/Bouwteam Oost/projectlogo.jpg", "bouwteam logo");
    // This project starts with an empty folder, so there is no logo of its own in the way of the
    // copy.
    sandbox.writeFile("Tavodrive/Publ/1002 Brug/.keep", "");
    sandbox.writeFile("Tavodrive/Publ/1003 Hal/projectlogo.jpg", "eigen logo");
    const QString templates = "K:\\Templates\\www\\";
    const QString current = "K:\\Publ\\1001 School\\";

    // A description whose first word names an entry of the current
    // project's folder takes that entry's logo; the panorama has none there
    // and is left.
    EXPECT_TRUE(ProjectLogoCopy("Bouwteam", "K:\\Publ\\1002 Brug", current, templates));
    EXPECT_EQ(read("K:\\Publ\\1002 Brug\\projectlogo.jpg"), "bouwteam logo");
    // Otherwise the default logo and panorama.
    QFile::remove(LocalPath("K:\\Publ\\1002 Brug\\projectlogo.jpg"));
    // "Brug" names nothing in the current project's folder, so the defaults are used; the wildcard
    // characters in the description must not make it match some other entry.
    EXPECT_TRUE(ProjectLogoCopy("Brug [*]", "K:\\Publ\\1002 Brug", current, templates));
    EXPECT_EQ(read("K:\\Publ\\1002 Brug\\projectlogo.jpg"), "standaard logo");
    EXPECT_EQ(read("K:\\Publ\\1002 Brug\\panorama.jpg"), "standaard panorama");
    // The project's own logo stays.
    EXPECT_TRUE(ProjectLogoCopy("Hal", "K:\\Publ\\1003 Hal", current, templates));
    EXPECT_EQ(read("K:\\Publ\\1003 Hal\\projectlogo.jpg"), "eigen logo");
    // No default and no folder: false.
    EXPECT_FALSE(ProjectLogoCopy("Hal", "K:\\Publ\\9999 Weg", current, "K:\\Geen\\"));
}
