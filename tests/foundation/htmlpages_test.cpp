// Page heads and whole pages: exact lines, data escaped, and every page
// well-formed as judged by a real HTML tokenizer (Python's html.parser).

#include "foundation/htmlpages.h"
#include "support/htmlcheck.h"
#include "support/sandbox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardItemModel>
#include <functional>
#include <gtest/gtest.h>

using namespace tavo;
using tavotest::Parsed;
using tavotest::parseHtml;
using tavotest::parseHtmlPages;

namespace {

// Both lists are joined into one text before comparing, so a failure prints the two pages in full
// and a missing, extra or moved line shows at once. An element that itself holds a line break
// therefore compares equal to two separate elements.
void expectLines(const QStringList& actual, const QStringList& expected)
{
    EXPECT_EQ(actual.join('\n').toStdString(), expected.join('\n').toStdString());
}

// This block is spliced into the expected HTML 5, plain and frameset heads, so a change in its
// order or spelling shows in the tests of those three writers.
const QStringList kCacheLines{
    "<meta http-equiv=\"cache-control\" content=\"no-cache\">",
    "<meta http-equiv=\"cache-control\" content=\"max-age=0\">",
    "<meta http-equiv=\"cache-control\" content=\"must-revalidate\">",
    "<meta http-equiv=\"pragma\" content=\"no-cache\">",
    "<meta http-equiv=\"expires\" content=\"-1\">",
};

const QString kBootstrap = "https://cdn.example/bootstrap/4.1.1/css/bootstrap.css";
const QString kDataTables = "https://cdn.example/datatables/1.10.19/css/dataTables.bootstrap4.min.css";
// Built from the two addresses above, which must stay defined first: objects at namespace scope in
// one source file are constructed in order of definition, and placed earlier this list would join
// strings that do not exist yet.
const QStringList kOutsideLines{
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + kBootstrap + "\">",
    "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + kDataTables + "\">",
};

// Data with every character that could change a page.
const QString kEvil = "<script>alert('x')</script> \"Tom & Jerry\"";

// The outside style sheet addresses are settings shared by the page writers, not arguments of
// them, so they outlive a single call. The fixture fills them before a test and empties them after
// it. HtmlPagesNoHost runs without this fixture and counts on finding them empty.
class HtmlPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetBootstrapCssUrl(kBootstrap);
        SetDataTablesCssUrl(kDataTables);
    }
    // GoogleTest runs this even when a fatal assertion has ended the test body early, so the
    // addresses do not leak into a later test.
    void TearDown() override
    {
        SetBootstrapCssUrl({});
        SetDataTablesCssUrl({});
    }
};

// A tree model of texts: "A/B" makes B a child of A.
std::unique_ptr<QStandardItemModel> treeOf(const QStringList& paths)
{
    auto model = std::make_unique<QStandardItemModel>();
    for (const QString& path : paths) {
        // Each path starts again at the root and walks down, reusing a child whose text matches.
        // "Tekeningen/Arch plattegronden" and "Tekeningen/Nieuws" thus give one "Tekeningen" with
        // two children. Order of first appearance becomes row order, which the tests rely on when
        // they ask for index(0, 0).
        QStandardItem* parent = model->invisibleRootItem();
        for (const QString& part : path.split('/')) {
            QStandardItem* found = nullptr;
            // The search does not stop at a match, which makes no difference: a child is added
            // only when none has this text, so siblings never share one.
            for (int r = 0; r < parent->rowCount(); ++r)
                if (parent->child(r)->text() == part)
                    found = parent->child(r);
            if (!found) {
                found = new QStandardItem(part);
                // appendRow passes ownership to the parent item, and so to the model, which
                // deletes the items when the returned pointer goes. No separate delete is needed.
                parent->appendRow(found);
            }
            parent = found;
        }
    }
    return model;
}

StringGridData gridOf(const QList<QStringList>& rows)
{
    // The column count comes from the first row, so later rows should not be longer. An empty list
    // gives one column and no rows. Cells are addressed column first, the reverse of the nested
    // list.
    StringGridData grid(rows.isEmpty() ? 1 : int(rows.first().size()), int(rows.size()), 0, 0);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setCell(c, r, rows[r][c]);
    return grid;
}

} // namespace

// The checker itself: each of these faults must be found.
TEST(HtmlChecker, FindsTheFaultsItIsMeantToFind)
{
    // A sound opening and closing around the bodies below, so that the fault in a body is the only
    // reason for the checker to object.
    const QStringList top{"<!DOCTYPE HTML>", "<html>", "<head>", "<title>t</title>", "</head>", "<body>"};
    const QStringList end{"</body>", "</html>"};
    const QList<QStringList> bodies = {
        {"<table><tbody><tr><td\"\">x</td></tr></tbody></table>"},                // stray quote in a tag
        {"<table><tbody>", "<tr><td>a</td>", "</tbody></table>"},                 // row left open
        {"<table><tbody></tbody>", "</td> <td width=\"30%\"></td></tr></table>"}, // closes what is not open
        {"<table id=breadcrumb>", "<td>a</td>", "</table>"},                      // cell outside a row
        {"<table>", "  <tbody>", "  <tr><td>a</td></tr>", "  </tfoot>", "</table>"},   // wrong section end
        {"<table class=table table-bordered></table>", "<p a=1 a=2></p>"},             // doubled attribute
        {"<table><tbody><tr><td class=\"link\"><td>x</td></td></tr></tbody></table>"}, // cell in a cell
    };
    QList<QStringList> pages;
    for (const QStringList& body : bodies)
        pages << top + body + end;
    // This adds two pages, not one: the list holds whole pages, so the second operand is the
    // opening alone, with html and body never closed.
    pages << QStringList{"<html><body></body></html>", "after"} << top; // text after the root; left open
    // The pages are checked in one call and the results are read by index, so parseHtmlPages has
    // to return one result per page, in the same order.
    const QList<Parsed> parsed = parseHtmlPages(pages);
    for (qsizetype i = 0; i < pages.size(); ++i)
        EXPECT_FALSE(parsed[i].errors.isEmpty()) << pages[i].join('\n').toStdString();

    // The opposite check: a correct page with a real script must pass and report the tag. Without
    // it, the later tests that expect no script tag could succeed merely because the checker never
    // reports one.
    const Parsed script = parseHtml(top + QStringList{"<p><script>x</script></p>"} + end);
    EXPECT_TRUE(script.errors.isEmpty());
    EXPECT_TRUE(script.tags.contains("script"));
}

TEST_F(HtmlPagesTest, Html5HeadWithOutsideStyleSheetsFirst)
{
    // The old line is missing from the expected list, so the writer has to replace the buffer
    // instead of adding to it. The page's own style sheet comes after the outside ones because,
    // between rules of equal weight, the later one wins in CSS.
    QStringList html{"oud"};
    HtmlHead5Bootstrap("Projecten", CssTavoMain, html);
    expectLines(html,
                QStringList{"<!DOCTYPE html>", "<html lang=\"nl\">", "<head>", "<!-- Html5Start -->"} +
                    kCacheLines + kOutsideLines +
                    QStringList{"<title>Projecten</title>",
                                "<link href=\"/css/tavomain.css\" rel=\"stylesheet\" type=\"text/css\" >",
                                "</head>", "<body>"});

    // An inline style block is one line of its own, written as it is.
    HtmlHead5Bootstrap("T", "<style>td {color: red}</style>", html);
    // The head ends with "</head>" and "<body>", so the third line from the end is the last one
    // written inside the head: here the style block.
    EXPECT_EQ(html.at(html.size() - 3), "<style>td {color: red}</style>");
    // No style sheet of its own: no line for it.
    HtmlHead5Bootstrap("T", "", html);
    // In this head the title follows the outside style sheets, so it moves up to be the last head
    // line when the page brings no style sheet.
    EXPECT_EQ(html.at(html.size() - 3), "<title>T</title>");
}

// This head differs from the HTML 5 one in order as well as in its opening lines: charset first,
// then the cache lines, and the title before the outside style sheets instead of after them.
TEST_F(HtmlPagesTest, Html5HeadWithCharsetAndTitleFirst)
{
    QStringList html{"oud"};
    HtmlHead("Rapport", CssTavoHome, html);
    expectLines(html,
                QStringList{"<!DOCTYPE HTML>", "<html>", "<head>", "<meta charset=\"UTF-8\">"} + kCacheLines +
                    QStringList{"<title>Rapport</title>"} + kOutsideLines +
                    QStringList{"<link href=\"/css/tavohome.css\" rel=\"stylesheet\" type=\"text/css\" >",
                                "</head>", "<body>"});
    // A style block is not special in this head: it is a style sheet address.
    HtmlHead("T", "", html);
    // Because the title stands before the outside links here, the last head line without an own
    // style sheet is the second outside link, not the title.
    EXPECT_EQ(html.at(html.size() - 3), kOutsideLines.last());
}

TEST(HtmlPagesNoHost, OutsideStyleSheetsLeftOutWhenNotConfigured)
{
    QStringList a, b;
    HtmlHead5Bootstrap("T", "", a);
    HtmlHead("T", "", b);
    for (const QStringList& head : {a, b}) {
        // The page's own style sheet is passed empty as well, so the word "stylesheet" can come
        // only from an outside link. One search covers both addresses, also a link written with an
        // empty href.
        EXPECT_FALSE(head.join('\n').contains("stylesheet")) << head.join('\n').toStdString();
        // Both heads end with an open body, so the test closes the page by hand before it can
        // count as well-formed.
        EXPECT_TRUE(parseHtml(head + QStringList{"</body>", "</html>"}).errors.isEmpty());
    }
}

TEST_F(HtmlPagesTest, PageBeginSimpleAndWithBody)
{
    QStringList html;
    HtmlPageBegin("Titel", "", html);
    // The opening of a page stops after the heading and leaves body and html open; the caller adds
    // the content and the closing lines.
    EXPECT_EQ(html.last(), "<H2>Titel</H2>");
    HtmlPageStart("", "", html);
    // An empty title gives no empty heading: the body tag stays the last line.
    EXPECT_EQ(html.last(), "<body>");

    HtmlSimplePage(CssTavoBase, "<p>Hallo</p>", "", html);
    // A simple page is complete in one call: the closing lines follow the content directly.
    EXPECT_EQ(html.mid(html.size() - 3), (QStringList{"<p>Hallo</p>", "</body>", "</html>"}));

    HtmlPageWithBody("T", "<p>b</p>", "", html);
    // This writer closes its container but not the page. A caller still has to finish it, as the
    // last test in this file does with HtmlPageEnd.
    EXPECT_EQ(html.mid(html.size() - 3),
              (QStringList{"<div class=\"container mt-3\">", "<p>b</p>", "</div>"}));
    HtmlPageWithBody("T", "", "", html);
    // An empty body leaves no empty line between the two div lines. The line before the container
    // is the body tag, so the title "T" is not repeated as a heading.
    EXPECT_EQ(html.mid(html.size() - 3), (QStringList{"<body>", "<div class=\"container mt-3\">", "</div>"}));

    HtmlMyProjectsPage(CssTavoMyProjects, {"x"}, "fr", html);
    EXPECT_EQ(html.mid(html.size() - 3), (QStringList{"<H2>Mijn projecten</H2>", "</body>", "</html>"}));
}

TEST_F(HtmlPagesTest, RedirectPage)
{
    QStringList html{"oud"};
    HtmlRedirectPage("Portaal", "/css/tavobase.css", "https://www.example.nl/p/index.html", html);
    // The whole redirect page is one list element, which is why the checks below look only at
    // html.first().
    expectLines(html, {"<html><head><title>Portaal</title><link type=\"text/css\" rel=\"stylesheet\" "
                       "href=\"/css/tavobase.css\"><META http-equiv=\"refresh\" "
                       "content=\"0;URL=https://www.example.nl/p/index.html\"></head><body></body></html>"});
    HtmlRedirectPage("P", "", "u", html);
    EXPECT_TRUE(html.first().contains("href=\"\\css\\basis.css\"")) << html.first().toStdString();
    // A value is not searched for the later placeholders, and cannot leave
    // its attribute.
    HtmlRedirectPage("#CSS# & #WEBSITEURL#", "a.css", "x\"><script>", html);
    // The title holds the names of two later placeholders. If the values were filled in by one
    // replacement after another over the growing text, "#CSS#" in the title would turn into
    // "a.css". It has to come out as typed, with only the ampersand escaped.
    EXPECT_TRUE(html.first().contains("<title>#CSS# &amp; #WEBSITEURL#</title>"));
    // The quote in the address becomes &quot;, so it cannot end the content attribute, and the
    // script tag behind it stays part of the value.
    EXPECT_TRUE(html.first().contains("content=\"0;URL=x&quot;&gt;&lt;script&gt;\""));
    // An address that could run script: the page stays, nothing redirects.
    for (const QString& url : {QStringLiteral("javascript:alert(1)"), QStringLiteral(" data:text/html,x")}) {
        // The second address starts with a space, so the test on the scheme has to look past
        // leading blanks. In both cases the whole META element is gone, while title and style
        // sheet are still written.
        HtmlRedirectPage("P", "a.css", url, html);
        expectLines(html, {"<html><head><title>P</title><link type=\"text/css\" rel=\"stylesheet\" "
                           "href=\"a.css\"></head><body></body></html>"});
    }
}

TEST_F(HtmlPagesTest, ReportTemplateReplacesTheBuffer)
{
    QStringList html{"oud", "ouder"};
    HtmlReportTemplate(html);
    QStringList head;
    // The expected head comes from the same head writer, so this test pins only what the template
    // adds to it. The title marker appears twice, in the title element and in the heading, and the
    // markers must pass through escaping unchanged to be found later.
    HtmlHead5Bootstrap("#TITLE#", "/css/tavomain.css", head);
    expectLines(html, head + QStringList{"<H2>#TITLE#</H2>", "#TAVODIVCREATED#", "#TAVOIMAGE#",
                                         "#TAVOTABLEGRID#", "</body>", "</html>"});
}

TEST_F(HtmlPagesTest, FramesetPage)
{
    // Unlike the page writers above, the frameset writers add to the buffer, so this first line
    // has to survive. A caller who wants a fresh page must pass an empty list.
    QStringList html{"blijft"};
    HtmlFramesetHead("/css/tavomain.css", "1234", html);
    // The calls go in document order: head, frames, end. The first argument is the size of the
    // first frame and the second frame takes the rest, so "170" becomes "170,*".
    HtmlFramesetCols("170", "fr_left", "indexleft.html", "fr_main", "home/index.html", html);
    HtmlEndHtml(html);
    expectLines(html, QStringList{"blijft",
                                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                                  "\"https://www.w3.org/TR/html4/frameset.dtd\"> ",
                                  "<html>", "<head>", "<title>1234</title>",
                                  "<link href=\"/css/tavomain.css\" rel=\"stylesheet\" type=\"text/css\" >",
                                  "<meta charset=\"UTF-8\">"} +
                          kCacheLines +
                          QStringList{"</head>", "<frameset cols=\"170,*\" rows=\"*\">",
                                      "<frame name=\"fr_left\" src=\"indexleft.html\" scrolling=\"auto\">",
                                      "<frame name=\"fr_main\" src=\"home/index.html\">", "</frameset>",
                                      "</html>"});
    // The line that was already in the buffer is not part of the page and would count as loose
    // text, so it is cut off before parsing.
    EXPECT_TRUE(parseHtml(html.mid(1)).errors.isEmpty());

    QStringList rows;
    HtmlFramesetRows("60", "x", "menu.html", "fr_submain", "home.html", rows);
    expectLines(
        rows,
        {"<frameset rows=\"60,*\" cols=\"*\" frameborder=\"NO\">",
         "<frame src=\"menu.html\" name=\"menu\" scrolling=\"NO\" marginwidth=\"0\" marginheight=\"0\">",
         "<frame src=\"home.html\" name=\"fr_submain\">", "</frameset>"});
}

TEST_F(HtmlPagesTest, MenuPageOfTopLevelFolders)
{
    // The three folders cover three cases: an ordinary one, one whose name starts with a dot and
    // gets no button, and "Nieuws", which links to rss.xml instead of a folder. The child "a" must
    // not appear, since the menu shows the top level only.
    auto tree = treeOf({"Tekeningen/a", ".verborgen", "Nieuws"});
    QStringList html;
    HtmlMenuPageFromTree(CssTavoMenuBtn, "", "Project 1234", *tree, "fr_submain", "", html);
    QStringList head;
    HtmlPageBegin("Project 1234", CssTavoMenuBtn, head);
    // Two buttons and one filler cell make a full row of three. The folder link is the name in
    // lower case with a slash, while alt, title and caption keep the capitals.
    expectLines(
        html,
        head +
            QStringList{
                "<div class=center><a title=\"Project 1234\" href=\"index.html\">Project 1234</a></div>",
                "<table class=\"center\">",
                "<tbody>",
                "<tr>",
                "<td class=menubtn><a href=\"tekeningen/\" target=\"fr_submain\"><img "
                "src=\"/images/tekeningen.png\" alt=\"Tekeningen\" "
                "title=\"Tekeningen\"></a><br>Tekeningen</td>",
                "<td class=menubtn><a href=\"rss.xml\" target=\"fr_submain\"><img src=\"/images/nieuws.png\" "
                "alt=\"Nieuws\" title=\"Nieuws\"></a><br>Nieuws</td>",
                "<td>&nbsp;</td>",
                "</tr>",
                "</tbody>",
                "<tr><td width=\"30%\"></td></tr></table>",
                "</body>",
                "</html>",
            });

    // Rows of three; a last row of one button is filled up and closed.
    auto four = treeOf({"A", "B", "C", "D"});
    // Four folders give the rows A B C and D plus two fillers, hence four buttons, two rows and
    // two filler cells below.
    HtmlMenuPageFromTree("", "", "", *four, "t", "", html);
    EXPECT_EQ(html.filter("<td class=menubtn>").size(), 4);
    // Counting on a list compares whole elements, so the closing line that starts with "<tr><td
    // width" is not counted. filter, used above, looks for a part of the text instead.
    EXPECT_EQ(html.count("<tr>"), 2);
    EXPECT_EQ(html.count("</tr>"), 2);
    EXPECT_EQ(html.count("<td>&nbsp;</td>"), 2);
    EXPECT_TRUE(parseHtml(html).errors.isEmpty()) << parseHtml(html).errors.join('\n').toStdString();
}

TEST_F(HtmlPagesTest, VersionPageOfLeafNodes)
{
    // "Constructeur" is not a leaf, so its child "Staal" gets the cell and the folder itself does
    // not. "plan x" gets no cell, and "Overig" lies outside the branch the walk starts in. That
    // leaves three cells: Arch plattegronden, Staal and Nieuws.
    auto tree = treeOf({"Tekeningen/Arch plattegronden", "Tekeningen/Constructeur/Staal", "Tekeningen/plan x",
                        "Tekeningen/Nieuws", "Overig"});
    const QModelIndex start = tree->index(0, 0, tree->index(0, 0)); // first child of "Tekeningen"
    QStringList html;
    const int rows = HtmlVersionPageFromTree(CssTavoMenuBtn, "", "", *tree, start, "fr_submain", "", html);
    // The number returned is not the number of rows in the page: it is 2 for the single row here
    // and 3 for the two rows of the nine items further down.
    EXPECT_EQ(rows, 2);
    QStringList head;
    HtmlHead("Versiebeheer", CssTavoMenuBtn, head);
    QStringList expected =
        head +
        QStringList{
            "<table class=\"table table-striped table-bordered\" style=\"width:100%\" role=\"grid\">",
            "<tbody>",
            "  <tr>",
            "<td><a href=\"../sitemap.html#tekeningen\" target=\"_parent\"><img alt=\"home\" "
            "src=\"/images/globe.png\"></a><a href=\"home.html\" target=\"fr_submain\"><img "
            "alt=\"tekeningen\" "
            "src=\"/images/tekeningen.png\"></a><a href=\"/plan\" target=\"fr_submain\"><img "
            "alt=\"planning\" "
            "src=\"/images/planning.png\"></a></td>",
            "<td class=\"link\"><a href=\"arch\" target=\"fr_submain\"><img src=\"arch/logoh.jpg\" "
            "alt=\"Arch plattegronden\" title=\"Arch plattegronden\"></a></td>",
            "<td class=\"link\"><a href=\"staal/\" target=\"fr_submain\"><img src=\"staal//logoh.jpg\" "
            "alt=\"Staal\" title=\"Staal\"></a></td>",
            "<td class=\"link\">Nieuws<br><a href=\"rss.xml\" target=\"fr_submain\"><img "
            "src=\"/images/nieuws.png\" "
            "alt=\"Nieuws\" title=\"Nieuws\"></a><br></td>",
        };
    // A row is one leading cell and eight items. Three items are written here, so five fillers
    // complete it.
    for (int i = 0; i < 5; ++i)
        expected << "<td>&nbsp;</td>";
    expected << "  </tr>"
             << "</tbody>"
             << "  </table>"
             << "</body>"
             << "</html>";
    expectLines(html, expected);

    // Eight items fill the first row; the ninth opens a row with a label.
    QStringList many;
    for (int i = 1; i <= 9; ++i)
        many << QString("M%1").arg(i);
    auto flat = treeOf(many);
    EXPECT_EQ(HtmlVersionPageFromTree("", "", "", *flat, flat->index(0, 0), "t", "", html), 3);
    // indexOf compares whole lines and gives -1 when the label is missing. The next lines read
    // around this position, so the test has to stop here instead of going on.
    const qsizetype label = html.indexOf("<td>Leveranciers</td>");
    ASSERT_GT(label, 0);
    // The full first row must be closed directly before the new one opens, and the ninth item must
    // follow the label at once.
    EXPECT_EQ(html.at(label - 2), "</tr>");
    EXPECT_EQ(html.at(label - 1), "<tr>");
    EXPECT_TRUE(html.at(label + 1).contains("alt=\"M9\""));
    EXPECT_TRUE(parseHtml(html).errors.isEmpty()) << parseHtml(html).errors.join('\n').toStdString();
}

TEST_F(HtmlPagesTest, BreadcrumbAndLogoBarPages)
{
    QStringList html;
    // The folder in a link is the first word of the name, so "1234 Villa" leads to
    // /p/1234/index.html while the text shown keeps the whole name. The leading label is put in
    // capitals.
    HtmlBreadcrumbPage(CssTavoBase, "Projecten", {"1234 Villa", "5678"}, "fr_main", "/p/", html);
    QStringList head;
    HtmlPageBegin("", CssTavoBase, head);
    expectLines(
        html,
        head + QStringList{
                   "<table id=breadcrumb>",
                   "  <tr>",
                   "<td width=\"1%\"><div align=\"center\">PROJECTEN></div></td>",
                   "<td class=\"link\" width=\"10%\"><div align=\"center\"><a href=\"/p/1234/index.html\" "
                   "target=\"fr_main\" class=\"link\">1234 Villa</a></div></td>",
                   "<td class=\"link\" width=\"10%\"><div align=\"center\"><a href=\"/p/5678/index.html\" "
                   "target=\"fr_main\" class=\"link\">5678</a></div></td>",
                   "  </tr>",
                   "  </table>",
                   "</body>",
                   "</html>",
               });

    // The same expected head serves again, as both pages have no title and the same style sheet.
    // Here "Bouw BV" is used in three forms: "bouw" as the folder, "Bouw" as the caption and the
    // full name for alt and title. With an empty prefix the links are relative.
    HtmlLogoBarPage(CssTavoBase, "Partners", {"Bouw BV"}, "_top", "", html);
    expectLines(html,
                head + QStringList{
                           "<div class=\"container mt-3\">",
                           "<table id=breadcrumb>",
                           "  <tr>",
                           "<td>PARTNERS:</td>",
                           "<td class=\"rvimgbutton\"><a href=\"bouw/index.html\" target=\"_top\" "
                           "class=\"link\"><img src=\"bouw/logoh.jpg\" alt=\"Bouw BV\" title=\"Bouw BV\"> "
                           "<br>Bouw</a></td>",
                           "  </tr>",
                           "  </table>",
                           "</div>",
                           "</body>",
                           "</html>",
                       });
}

TEST(HtmlGrid, HeaderAndFooterRowsGetSectionsOfTheirOwn)
{
    const StringGridData grid = gridOf({{"Naam", "Uren"}, {"Jan", "8"}, {"Piet", ""}, {"Totaal", "8"}});
    QStringList html{"voor"};
    // The four numbers are the columns aligned left, the columns aligned right, the header rows
    // and the footer rows. Four rows thus split into one header, two body rows and one footer. The
    // table is added behind the line already there, and the empty cell of Piet becomes &nbsp;.
    StringGridToHtmlTable("", "", grid, html, 1, 1, 1, 1, "");
    expectLines(html, {
                          "voor",
                          "   <table id=\"example\" class=\"table table-striped table-bordered dataTable\" "
                          "style=\"width:100%\" role=\"grid\" aria-describedby=\"example\">",
                          "  <thead>",
                          "  <tr>",
                          "    <td class=\"gridalignleft\">Naam</td>",
                          "    <td class=\"gridalignright\">Uren</td>",
                          "  </tr>",
                          "  </thead>",
                          "  <tbody>",
                          "  <tr>",
                          "    <td class=\"gridalignleft\">Jan</td>",
                          "    <td class=\"gridalignright\">8</td>",
                          "  </tr>",
                          "  <tr>",
                          "    <td class=\"gridalignleft\">Piet</td>",
                          "    <td class=\"gridalignright\">&nbsp;</td>",
                          "  </tr>",
                          "  </tbody>",
                          "  <tfoot>",
                          "  <tr>",
                          "    <td class=\"gridalignleft\">Totaal</td>",
                          "    <td class=\"gridalignright\">8</td>",
                          "  </tr>",
                          "  </tfoot>",
                          "  </table>",
                      });
}

TEST(HtmlGrid, ColumnAlignmentFollowsCountsThenOptionLetters)
{
    const StringGridData grid = gridOf({{"a", "b", "c", "d", "e"}});
    QStringList html;
    // Column 1 left by count, column 5 right by count, columns 2..4 by the
    // letters "xyZwV" at positions 2..4: y lower, Z upper, w lower.
    StringGridToHtmlTable("", "", grid, html, 1, 1, 0, 0, "xyZwV");
    const QStringList cells = html.filter("<td");
    // Fatal on purpose, because the loop below reads five cells by index.
    ASSERT_EQ(cells.size(), 5);
    const char* expected[] = {"gridalignleft", "gridalignleft", "gridalignright", "gridalignleft",
                              "gridalignright"};
    // The loop counts from 0 and the option letters from 1: c = 2 is the third column, whose
    // letter is Z, so it is the only middle column aligned right.
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(cells[c].contains(expected[c])) << c << " " << cells[c].toStdString();
}

TEST(HtmlGrid, SectionsStayBalancedForAnyHeaderAndFooterCounts)
{
    QList<QStringList> pages;
    QStringList cases;
    for (int rows = 1; rows <= 4; ++rows)
        for (int h = 0; h <= 5; ++h)
            for (int f = 0; f <= 5; ++f) {
                // The counts run past the number of rows on purpose, for instance one row with
                // five header and five footer rows asked for. In total 4 x 6 x 6 = 144 pages are
                // tried.
                QList<QStringList> data;
                for (int r = 0; r < rows; ++r)
                    data << QStringList{QString::number(r)};
                QStringList page;
                HtmlHead("g", "", page);
                StringGridToHtmlTable("", "", gridOf(data), page, 0, 0, h, f, "");
                HtmlPageEnd(page);
                // Where header and footer claim the same rows, a row must still be written exactly
                // once: two rows with h=2 and f=2 give two rows, not four.
                EXPECT_EQ(page.count("  <tr>"), rows);
                pages << page;
                // Kept in step with pages, so that a failure below can name the counts that caused
                // it.
                cases << QString("%1 rows, h=%2 f=%3").arg(rows).arg(h).arg(f);
            }
    const QList<Parsed> parsed = parseHtmlPages(pages);
    for (qsizetype i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(parsed[i].errors.isEmpty())
            << cases[i].toStdString() << ": " << parsed[i].errors.join('\n').toStdString();
}

TEST(HtmlGrid, FieldValueScriptShowsAsText)
{
    const StringGridData grid = gridOf({{"Naam"}, {"<script>"}, {"a&b"}});
    QStringList page;
    HtmlHead5Bootstrap("Lijst", "", page);
    StringGridToHtmlTable("", "", grid, page, 0, 0, 1, 0, "");
    HtmlPageEnd(page);
    EXPECT_TRUE(page.contains("    <td class=\"gridalignleft\">&lt;script&gt;</td>"));
    EXPECT_TRUE(page.contains("    <td class=\"gridalignleft\">a&amp;b</td>"));
    const Parsed p = parseHtml(page);
    EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join('\n').toStdString();
    // The two checks belong together. The parser decodes the entities, so the value has to turn up
    // in the text of the page and may not turn up among its tags.
    EXPECT_FALSE(p.tags.contains("script"));
    EXPECT_TRUE(p.text.contains("<script>")); // shown as text
}

// Every page writer, fed with hostile data, gives a page that parses without
// repairs and in which the data is text, never markup.
TEST_F(HtmlPagesTest, EveryPageIsWellFormedAndShowsDataAsText)
{
    // The hostile text contains a slash itself, in its closing script tag, so treeOf splits it as
    // well. The top level therefore holds three items: "<script>alert('x')<", "Nieuws" and "B".
    // The first path goes four levels deep, and the variant ending in 2 joins its first item.
    auto tree = treeOf({kEvil + "/" + kEvil, "Nieuws", "B", kEvil + "2"});
    // Each entry pairs a name for the failure message with a function that writes a complete page.
    // Writers that leave the page open are followed by HtmlPageEnd, joined by a comma operator.
    // The entries with [&] borrow the tree, which must live as long as this list.
    const std::vector<std::pair<const char*, std::function<void(QStringList&)>>> pages = {
        {"head 5", [](QStringList& h) { HtmlHead5Bootstrap(kEvil, kEvil, h), HtmlPageEnd(h); }},
        {"head 5 style block",
         [](QStringList& h) { HtmlHead5Bootstrap(kEvil, "<style>p{}</style>", h), HtmlPageEnd(h); }},
        {"head", [](QStringList& h) { HtmlHead(kEvil, kEvil, h), HtmlPageEnd(h); }},
        {"page begin", [](QStringList& h) { HtmlPageBegin(kEvil, kEvil, h), HtmlPageEnd(h); }},
        {"with body",
         [](QStringList& h) {
             // The body argument is taken as markup, so the caller has to escape data placed in
             // it. Titles and addresses are passed raw, because escaping those is the writer's
             // task.
             HtmlPageWithBody(kEvil, "<p>" + HtmlEscape(kEvil) + "</p>", "", h), HtmlPageEnd(h);
         }},
        {"simple", [](QStringList& h) { HtmlSimplePage(kEvil, "<p>" + HtmlEscape(kEvil) + "</p>", "", h); }},
        {"my projects", [](QStringList& h) { HtmlMyProjectsPage(kEvil, {}, "", h); }},
        {"redirect", [](QStringList& h) { HtmlRedirectPage(kEvil, kEvil, kEvil, h); }},
        {"report template", [](QStringList& h) { HtmlReportTemplate(h); }},
        {"frameset cols",
         [](QStringList& h) {
             HtmlFramesetHead(kEvil, kEvil, h);
             HtmlFramesetCols(kEvil, kEvil, kEvil, kEvil, kEvil, h);
             // A frameset takes the place of the body, so the page ends with HtmlEndHtml;
             // HtmlPageEnd would also close a body that was never opened.
             HtmlEndHtml(h);
         }},
        {"frameset rows",
         [](QStringList& h) {
             HtmlFramesetHead("", "t", h);
             HtmlFramesetRows(kEvil, "", kEvil, kEvil, kEvil, h);
             HtmlEndHtml(h);
         }},
        {"menu", [&](QStringList& h) { HtmlMenuPageFromTree(kEvil, "", kEvil, *tree, kEvil, "", h); }},
        {"version",
         [&](QStringList& h) {
             HtmlVersionPageFromTree(kEvil, "", "", *tree, tree->index(0, 0), kEvil, "", h);
         }},
        {"version of nothing",
         [&](QStringList& h) { HtmlVersionPageFromTree("", "", "", *tree, QModelIndex(), "t", "", h); }},
        {"breadcrumb",
         [](QStringList& h) {
             HtmlBreadcrumbPage(kEvil, kEvil, {kEvil, "b"}, kEvil, kEvil, h);
         }},
        {"logo bar",
         [](QStringList& h) {
             HtmlLogoBarPage(kEvil, kEvil, {kEvil, "b"}, kEvil, kEvil, h);
         }},
        {"tables",
         [](QStringList& h) {
             HtmlHead("t", "", h);
             // This container stays open around everything below. The second of the two
             // HtmlDivClose calls near the end closes it; the first closes the div opened by
             // HtmlDivOpen.
             HtmlContainerOpen(h);
             HtmlAddTableId(h, HtmlTableDocs);
             HtmlTrBegin(h);
             h << HtmlTd(HtmlBold("Naam")) << HtmlTd(HtmlTelLink(kEvil)) << HtmlTdClass("", kEvil)
               << HtmlTd(HtmlSipLink(kEvil, true), kEvil)
               << HtmlTd(HtmlLink(HtmlImg(kEvil, kEvil), kEvil, kEvil))
               << HtmlTd(HtmlDownloadLink("d", kEvil, kEvil)) << HtmlTd(HtmlRssButton(kEvil))
               << HtmlTd(HtmlImageLink(kEvil, kEvil, kEvil, kEvil));
             HtmlTrEnd(h);
             HtmlTableEnd(h);
             HtmlTableBegin(h, HtmlTableClassBordered);
             // Heading and footer cells are added without a row call, so the begin and end
             // functions of these sections must write the row themselves. The checker rejects a
             // cell outside a row. The body section does not do this: its row comes from HtmlTr.
             HtmlTHeadBegin(h);
             h << HtmlTh("a");
             HtmlTHeadEnd(h);
             HtmlAddTBody(h);
             h << HtmlTr(HtmlTdLeft("x"));
             HtmlAddTBodyEnd(h);
             HtmlTFootBegin(h);
             h << HtmlTd("");
             HtmlTFootEnd(h);
             HtmlTableEnd(h);
             HtmlAddDataTable(h);
             HtmlTrBegin(h, "class=\"x\"");
             h << HtmlTd("1");
             HtmlTrEnd(h);
             HtmlTableEnd(h);
             h << HtmlCenterTableTag("1") << HtmlCenterTableEndTag();
             HtmlDivOpen(kEvil, h);
             HtmlAddH2("h", h);
             HtmlAddPositionedImageLink(kEvil, kEvil, kEvil, 1, 2, 3, 4, h);
             HtmlDivClose(h);
             HtmlDivClose(h);
             HtmlPageEnd(h);
         }},
    };
    QList<QStringList> written;
    for (const auto& [name, write] : pages) {
        // Writers that replace the buffer drop this line, writers that add to it keep it. It is
        // taken off below in the second case, since text before the page would spoil the parse.
        QStringList html{"left over"};
        write(html);
        if (html.first() == "left over") // the frameset head adds to the buffer
            html.removeFirst();
        written << html;
    }
    const QList<Parsed> parsed = parseHtmlPages(written);
    // The lists pages, written and parsed run in step, so one index gives the name, the source and
    // the verdict of a page. The checks are not fatal, so one run reports every page that fails.
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(parsed[i].errors.isEmpty()) << pages[i].first << ":\n"
                                                << parsed[i].errors.join('\n').toStdString() << "\n"
                                                << written[i].join('\n').toStdString();
        EXPECT_FALSE(parsed[i].tags.contains("script")) << pages[i].first;
    }
}
