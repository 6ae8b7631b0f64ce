// The classic site of a project's web menu: the submenu framesets and their
// sized top frames, the placeholder pages (never for "HOME" or a user entry,
// never over a leaf's existing page), the sitemap frameset and the drawings
// index with the authors' logos.

#include "webportal/menuframesite.h"

#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"
#include "recordingrunreport.h"
#include "support/htmlcheck.h"
#include "support/sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The trailing backslash matters: the tests append bare file names to this string, and names()
// cuts exactly its length off each path.
const QString kWeb = "K:\\Publ\\1234 School\\";

// Carriage returns and the byte order mark are dropped, so the checks compare text whatever line
// ends the page was written with. A file that cannot be opened reads as an empty string, so a
// check that some text is absent needs another check that the page has content.
QString readText(const QString& file)
{
    QFile in(LocalPath(file));
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).remove('\r').remove(QChar(0xFEFF))
                                        : QString();
}

class MenuFrameSiteTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        // Nine drawing authors (eight follow the first), a locked menu, a
        // "home" leaf and a hostile label.
        sandbox.writeFile("Tavodrive/Tekst/1234/menuacces.txt",
                          "home\n"
                          "Ontwerp\n"
                          "\t.an@firm.nl\n"
                          "\tSchetsen\n"
                          "\tBestek <b>&\"x\"\n"
                          "Tekeningen\n"
                          "\t.jan@firm.nl\n"
                          "\tA Architect\n\tB Bouwfysica\n\tC Constructeur\n\tD Duurzaam\n\tE Elektra\n"
                          "\tI Installaties\n\tL Landschap\n\tplan Planning\n\tW Werktuigbouw\n"
                          "Nieuws\n");
        // Writing the .keep file makes the web folder exist; the page tests write into it.
        sandbox.writeFile("Tavodrive/Publ/1234 School/.keep", "");
        run.localWebFolder = kWeb;
        run.webmenuFile = "K:\\Tekst\\1234\\menuacces.txt";
        run.templatesFolder = "K:\\Templates\\www\\";
        // The angle brackets in the site's name would show up as a stray tag in the parsed pages
        // if the name were placed unescaped.
        run.site = {"https://www.portal.example/", "1234", "1234 School <de Es>"};
        run.mainCss = "/css/tavomain.css";
        run.menuCss = "/css/tavomenubtn.css";
        run.report = &report;
    }
    // Cuts the web folder off each path and keeps the order, so entry i of the result belongs to
    // entry i of the files passed in.
    QStringList names(const QStringList& files) const
    {
        QStringList list;
        for (const QString& f : files)
            list << f.mid(kWeb.size());
        return list;
    }

    TMenuFrameSiteRun run;
    tavotest::RecordingRunReport report;
    // A reference into report, so it shows what later calls log without being fetched again.
    const QStringList& log = report.log;
};

// The expected heights fit 44 + 40 * (following / 8) in whole numbers: 7 / 8 is 0 and gives 44, 8
// / 8 is 1 and gives 84, 16 / 8 is 2 and gives 124. A count of -1 must still give the base height
// of 44.
TEST(SubmenuFrames, TopFrameGrowsByFortyPixelsForEveryEightFollowingEntries)
{
    const struct
    {
        int following;
        int height;
    } cases[] = {{0, 44}, {1, 44}, {7, 44}, {8, 84}, {15, 84}, {16, 124}, {-1, 44}};
    for (const auto& c : cases)
        EXPECT_EQ(SubmenuFrameHeight(c.following), c.height) << c.following;
}

// The page comes back twice, in lines and as a file in the web folder, so the test checks the
// markup in the first and parses the second. This form has a fixed bar of 60 pixels; the sized
// form computes its height from the menu.
TEST_F(MenuFrameSiteTest, SubmenuFramesetHoldsTheBarAboveTheContent)
{
    QStringList lines;
    ASSERT_TRUE(SubmenuFramePage(run.menuCss, "1234 School: ontwerp", kWeb + "ontwerp$index.html", lines));
    const QStringList frames = lines.filter("frame");
    EXPECT_TRUE(lines.contains("<frameset rows=\"60,*\" cols=\"*\" frameborder=\"NO\">"));
    EXPECT_TRUE(
        lines.contains("<frame src=\"indextop.html\" name=\"menu\" scrolling=\"NO\" marginwidth=\"0\" "
                       "marginheight=\"0\">"));
    EXPECT_TRUE(lines.contains("<frame src=\"home.html\" name=\"fr_submain\">"));
    EXPECT_EQ(lines.last(), "</html>");
    const tavotest::Parsed parsed = tavotest::parseHtml(readText(kWeb + "ontwerp$index.html").split('\n'));
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();

    // Sized by the siblings that follow the node: nine entries give 84.
    QStandardItemModel menu;
    auto* top = new QStandardItem("Tekeningen");
    menu.appendRow(top);
    for (int i = 0; i < 9; ++i)
        top->appendRow(new QStandardItem(QString("Auteur %1").arg(i)));
    // The index is the first child of "Tekeningen", which eight siblings follow. Passing the index
    // of "Tekeningen" itself would count no siblings, as it is the only top entry.
    ASSERT_TRUE(
        SubmenuFramePageSized(run.menuCss, "x", kWeb + "x.html", lines, menu.index(0, 0, menu.index(0, 0))));
    EXPECT_TRUE(lines.contains("<frameset rows=\"84,*\" cols=\"*\" frameborder=\"NO\">"));
}

// The model starts empty; the entries come from the menu file named in the run. A page's name
// joins the entries on its path with "$" in lower case, and an author counts by the first word: "A
// Architect" below "Tekeningen" gives tekeningen$a$index.html.
TEST_F(MenuFrameSiteTest, ClassicSiteWritesEveryPageOnceAndNoneForUsersOrHome)
{
    // A leaf's page written by hand stays; a parent's placeholder is renewed.
    sandbox.writeFile("Tavodrive/Publ/1234 School/ontwerp$schetsen$index.html", "mijn eigen pagina");
    sandbox.writeFile("Tavodrive/Publ/1234 School/ontwerp$index.html", "oud");
    QStandardItemModel menu;
    const QStringList files = HtmlThisPrnrMenuToFtp(run, menu);
    QStringList written = names(files);

    for (const char* expected :
         {"indexleft.html", "index.html", "ontwerp$index.html", "ontwerp$indexm.html",
          "ontwerp$indextop.html", "ontwerp$indextopm.html", "ontwerp$home.html",
          "ontwerp$schetsen$index.html", "tekeningen$a$index.html", "tekeningen$indexm.html",
          "nieuws$index.html", "indexm.html", "indexmap.html", "tekeningen$indextop.html"})
        EXPECT_TRUE(written.contains(expected)) << expected << " in " << written.join(' ').toStdString();
    // removeDuplicates returns how many it removed, so 0 means that no page was reported twice. It
    // also means the list was not shortened, which keeps written[i] and files[i] in step for the
    // parse loop below.
    EXPECT_EQ(written.removeDuplicates(), 0);
    for (const QString& name : written) {
        EXPECT_FALSE(name.contains('@')) << name.toStdString() << ": a user entry became a page";
        EXPECT_NE(name, "home$index.html");
        // The label with markup and quotes also feeds a file name, so those characters must be
        // gone from the name and not merely escaped in the page.
        EXPECT_FALSE(name.contains("..") || name.contains('<') || name.contains('"')) << name.toStdString();
    }
    EXPECT_EQ(readText(kWeb + "ontwerp$schetsen$index.html"), "mijn eigen pagina");
    EXPECT_NE(readText(kWeb + "ontwerp$index.html"), "oud");

    // The drawings submenu's top frame: eight authors follow the first.
    EXPECT_TRUE(readText(kWeb + "tekeningen$indexm.html").contains("rows=\"84,*\""));
    // The sitemap's content frame is a server path.
    const QString map = readText(kWeb + "indexmap.html");
    EXPECT_TRUE(map.contains("<frame name=\"fr_main\" src=\"home/index.html\">")) << map.toStdString();
    EXPECT_TRUE(map.contains("<frame name=\"fr_left\" src=\"sitemap.html\" scrolling=\"auto\">"));
    // Bars: the menu's entries, never its users.
    const QString bar = readText(kWeb + "ontwerp$indextop.html");
    EXPECT_TRUE(
        bar.contains("<a href=\"schetsen/index.html\" target=\"fr_submain\" class=\"link\">Schetsen</a>"))
        << bar.toStdString();
    EXPECT_FALSE(bar.contains("an@firm"));
    EXPECT_TRUE(readText(kWeb + "tekeningen$indextopm.html").contains("<img src=\"a/logoh.jpg\""));
    EXPECT_FALSE(readText(kWeb + "indexleft.html").contains("firm.nl"));
    // The version page: a logo cell per author, "plan" left out.
    const QString version = readText(kWeb + "tekeningen$indextop.html");
    EXPECT_TRUE(version.contains("<img src=\"w/logoh.jpg\""));
    EXPECT_FALSE(version.contains("plan/logoh.jpg"));

    QList<QStringList> pages;
    for (const QString& f : files)
        pages << readText(f).split('\n');
    // One result per page in the order given, which is what lets the loop name the failing page
    // through written[i].
    const QList<tavotest::Parsed> parsed = tavotest::parseHtmlPages(pages);
    for (int i = 0; i < parsed.size(); ++i) {
        // The hand-written leaf page is in the returned list although it was not overwritten, and
        // its plain sentence is no HTML page to parse.
        if (written[i] == "ontwerp$schetsen$index.html")
            continue;
        EXPECT_TRUE(parsed[i].errors.isEmpty())
            << written[i].toStdString() << ": " << parsed[i].errors.join('\n').toStdString();
        // The "b" tag stands in the label "Bestek <b>", so finding it among the parsed tags means
        // that the label was not escaped.
        EXPECT_FALSE(parsed[i].tags.contains("b")) << written[i].toStdString() << ": a label became markup";
    }
}

// The run points to a project that has no menu file. Both entry points must then return empty
// results, and the drawings index also logs why and queues nothing.
TEST_F(MenuFrameSiteTest, WithoutAMenuNothingIsWritten)
{
    run.webmenuFile = "K:\\Tekst\\9999\\menuacces.txt";
    QStandardItemModel menu;
    EXPECT_TRUE(HtmlThisPrnrMenuToFtp(run, menu).isEmpty());
    TUploadList upload;
    EXPECT_TRUE(HtmlCreateTekeningenIndex(run, kWeb, &upload).isEmpty());
    EXPECT_EQ(upload.Count(), 0);
    EXPECT_TRUE(log.join('\n').contains("TekeningenIndex started with Anode=nil"));
}

// The returned page and the queued one differ: the result is the local version page,
// tekeningen$indextop.html, while the frameset is what goes up, as tekeningen/index.html. The "$"
// of a local name thus becomes a folder separator in the server target.
TEST_F(MenuFrameSiteTest, DrawingsIndexQueuesTheFramesetAndTheLogosThatExist)
{
    sandbox.writeFile("Tavodrive/Publ/1234 School/Tekeningen/A Architect/logoh.jpg", "jpg");
    // This author has a folder with a file in it but no logoh.jpg, which shows that the logo
    // itself is looked for and not just the folder.
    sandbox.writeFile("Tavodrive/Publ/1234 School/Tekeningen/C Constructeur/tekening.pdf", "pdf");
    TUploadList upload;
    const QString page = HtmlCreateTekeningenIndex(run, kWeb, &upload);
    EXPECT_EQ(page, kWeb + "tekeningen$indextop.html");
    EXPECT_TRUE(QFileInfo::exists(LocalPath(page)));
    QStringList targets;
    for (const TUploadRow& row : upload.view.rows)
        targets << row.target;
    // Only the author with a logo; the version page itself is not queued.
    EXPECT_EQ(targets, QStringList({"tekeningen/a/logoh.jpg", "tekeningen/index.html"}));

    // Called with the full author text, the target keeps it.
    upload.UploadlistClear();
    // Given the whole text "A Architect" the target folder is "a architect", whereas the index
    // above passed through the short form and gave "a". Lower case applies to both.
    EXPECT_TRUE(PublishTekeningenAutLogo(kWeb, "A Architect", &upload));
    ASSERT_EQ(upload.Count(), 1);
    EXPECT_EQ(upload.view.rows[0].target, "tekeningen/a architect/logoh.jpg");
    EXPECT_FALSE(PublishTekeningenAutLogo(kWeb, "C Constructeur", &upload));
    // No folder starts with this author at all; like the folder without a logo it returns false,
    // and the count below shows that neither failure left a row behind.
    EXPECT_FALSE(PublishTekeningenAutLogo(kWeb, "Z", &upload));
    EXPECT_EQ(upload.Count(), 1);
}

} // namespace

// ---- video container pages ----

#include "webportal/videopages.h"

namespace {

// Two kinds of placeholder: the LINK ones sit inside an attribute and take a bare address, the
// VIDEOLINK ones stand on their own line and take a whole source tag. They also differ when there
// is no matching file: the first kind stays in the page, the second kind disappears.
const QString kVideoTemplate = "<html><head><title>#TITLE#</title></head><body>\n"
                               "<a href=\"#LINK-MP4#\">download</a>\n"
                               "<video poster=\"#LINK-IMG#\">\n"
                               "#VIDEOLINK-MP4#\n#VIDEOLINK-OGV#\n#VIDEOLINK-WEBM#\n"
                               "</video></body></html>";

TEST(VideoPages, SourceLinesFollowTheFilesOfTheRecord)
{
    // Builds an address from the extension alone, in the case given: "K:\Docs\intro.mp4" gives
    // ".../docs/gmp4" and "b.GIF" gives ".../docs/gGIF". The expected texts can so tell which file
    // of the record was used.
    const auto url = [](const QString& file) {
        return "https://www.portal.example/1234/docs/g" + file.section('.', -1);
    };
    const struct
    {
        QStringList files;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {{"K:\\Docs\\intro.mp4", "K:\\Docs\\intro.webm", "K:\\Docs\\still.jpg"},
         {"<source src=\"https://www.portal.example/1234/docs/gmp4\" type=\"video/mp4\">",
          "<source src=\"https://www.portal.example/1234/docs/gwebm\" type=\"video/webm\">",
          "<a href=\"https://www.portal.example/1234/docs/gmp4\">",
          "poster=\"https://www.portal.example/1234/docs/gjpg\""},
         {"video/ogg", "#VIDEOLINK", "#LINK-"}},
        // Only an Ogg video: the MP4 and image placeholders stay.
        {{"K:\\Docs\\intro.ogv"},
         {"<source src=\"https://www.portal.example/1234/docs/gogv\" type=\"video/ogg\">", "#LINK-MP4#",
          "#LINK-IMG#"},
         {"video/mp4", "video/webm", "#VIDEOLINK"}},
        // Upper-case extensions count; the last image wins.
        {{"a.PNG", "b.GIF", "C.MP4"},
         {"type=\"video/mp4\"", "poster=\"https://www.portal.example/1234/docs/gGIF\""},
         {"gPNG"}},
        {{}, {"#LINK-MP4#", "#LINK-IMG#"}, {"<source"}},
    };
    for (const auto& c : cases) {
        const QString page = VideoContainerPage(kVideoTemplate, "Intro", VideoSourcesOf(c.files, url));
        for (const QString& text : c.present)
            EXPECT_TRUE(page.contains(text)) << c.files.join(',').toStdString() << ": " << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(page.contains(text))
                << c.files.join(',').toStdString() << ": " << text.toStdString();
    }
}

// The subject is escaped, and the placeholder text inside it must survive while the real one in
// the poster attribute is filled. Replacing placeholders over the page after the subject was put
// in would break this. With an empty address function the file name itself becomes the link.
TEST(VideoPages, SubjectIsTextAndNeverAPlaceholder)
{
    const QString page = VideoContainerPage(kVideoTemplate, "Film <script>x</script> #LINK-IMG#",
                                            VideoSourcesOf({"still.jpg"}, {}));
    EXPECT_TRUE(page.contains("<title>Film &lt;script&gt;x&lt;/script&gt; #LINK-IMG#</title>"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("poster=\"still.jpg\""));
}

} // namespace
