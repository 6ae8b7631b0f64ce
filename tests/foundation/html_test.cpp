// The HTML fragments and list routines: exact texts, and data escaped where
// it enters a page.

#include "foundation/formatsettings.h"
#include "foundation/html.h"
#include "support/sandbox.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// One row of a table. The actual text is computed while the table is being built, so every call in
// a table has run before the first comparison.
struct Fragment
{
    const char* what;
    QString actual;
    QString expected;
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. Every failure
// is reported from the same source line, which makes the label in what the quickest way to find
// the row. The conversion to std::string lets the test library print the texts readably.
void expectFragments(const std::vector<Fragment>& table)
{
    for (const Fragment& f : table)
        EXPECT_EQ(f.actual.toStdString(), f.expected.toStdString()) << f.what;
}

// Restores the outside addresses a test changes.
class OutsideAddressesTest : public ::testing::Test
{
protected:
    // The addresses are set through free functions and outlive the test object. Without this
    // reset, a test that expects them to be empty would depend on which test ran before it.
    void TearDown() override
    {
        SetBootstrapCssUrl({});
        SetDataTablesCssUrl({});
        SetSipIconBaseUrl({});
    }
};

} // namespace

// Spaces, quotes and line breaks count, since whole strings are compared. Table ids and classes of
// one plain word are written without quotes, as in id=tabledocs, while an empty value or one with
// a blank gets them. An empty cell is filled with &nbsp;, with or without an id. Link and cell
// texts are taken as HTML, so the output of HtmlBold can be nested in them.
TEST(HtmlFragments, TextRoutinesWriteTheirExactTexts)
{
    // Heading levels count from zero: 0 gives H1 and 5 gives H6, while -1 and 6 fall outside the
    // range and give bold text with a line break. The numbers of a positioned image are top, left,
    // width and height, so 100, 150, 32, 24 becomes top 100px, left 150px, width 32 and height 24,
    // although height is written first. The RSS address replaces a closing index.html or is
    // appended to a folder; a bare index.html leaves no folder, so no button appears.
    expectFragments({
        {"heading 0", HtmlHeading("Kop", 0), "<H1>Kop</H1>"},
        {"heading 5", HtmlHeading("Kop", 5), "<H6>Kop</H6>"},
        {"heading 6", HtmlHeading("Kop", 6), "<b>Kop</b><br>"},
        {"heading -1", HtmlHeading("Kop", -1), "<b>Kop</b><br>"},
        {"bold", HtmlBold("x"), "<b>x</b>"},
        {"bold of nothing", HtmlBold(""), "<b></b>"},
        {"link", HtmlLink("Tekst", "/a/b.html", ""), "<a href=\"/a/b.html\">Tekst</a>"},
        {"link with target", HtmlLink("Tekst", "/a/b.html", "fr_main"),
         "<a href=\"/a/b.html\" target=\"fr_main\">Tekst</a>"},
        {"link keeps HTML text", HtmlLink(HtmlBold("x"), "u", ""), "<a href=\"u\"><b>x</b></a>"},
        {"download", HtmlDownloadLink("Plan", "/d/plan.pdf", "plan.pdf"),
         "<a href=\"/d/plan.pdf\" download=\"plan.pdf\">Plan</a>"},
        {"download no name", HtmlDownloadLink("Plan", "/d/plan.pdf", ""), "<a href=\"/d/plan.pdf\">Plan</a>"},
        {"img", HtmlImg("/images/a.png", "a"), "<img src=\"/images/a.png\" alt=\"a\">"},
        {"image link", HtmlImageLink("p.jpg", "Titel", "/x.html", "_blank"),
         "<a href=\"/x.html\" target=\"_blank\"><img title=\"Titel\" src=\"p.jpg\" width=\"100%\" "
         "alt=\"p.jpg\"></a>"},
        {"rss of index page", HtmlRssButton("https://w/p/index.html"),
         " <a href=\"https://w/p/rss.xml\" target=\"_blank\"> <img class=\"menubtn\" alt=\"news\" "
         "src=\"/images/rss.png\"></a>"},
        {"rss of folder", HtmlRssButton("https://w/p"),
         " <a href=\"https://w/p/rss.xml\" target=\"_blank\"> <img class=\"menubtn\" alt=\"news\" "
         "src=\"/images/rss.png\"></a>"},
        {"rss of bare index.html", HtmlRssButton("index.html"), ""},
        {"center table", HtmlCenterTableTag("10%"), "<table class=\"center\">"},
        {"center table end", HtmlCenterTableEndTag(), "<tr><td width=\"30%\"></td></tr></table>"},
        {"tbody", HtmlTBodyTag() + HtmlTBodyEndTag(), "<tbody></tbody>"},
        {"table id", HtmlTableIdTag(HtmlTableDocs), "<table id=tabledocs>"},
        {"table class", HtmlTableClassTag(HtmlTableClassMenu), "<table class=tablemenu>"},
        {"table class of two words", HtmlTableClassTag(HtmlTableClassBordered),
         "<table class=\"table table-bordered\">"},
        {"table id empty", HtmlTableIdTag(""), "<table id=\"\">"},
        {"th", HtmlTh("Naam"), "    <th>Naam</th>"},
        {"td of nothing", HtmlTd(""), "    <td>&nbsp;</td>"},
        {"td", HtmlTd("x"), "    <td>x</td>"},
        {"td with id", HtmlTd("x", "c1"), "    <td id=\"c1\">x</td>"},
        {"td of nothing with id", HtmlTd("", "c1"), "    <td id=\"c1\">&nbsp;</td>"},
        {"td keeps HTML", HtmlTd(HtmlBold("Naam")), "    <td><b>Naam</b></td>"},
        {"td class", HtmlTdClass("x", "text-left"), "    <td class=\"text-left\">x</td>"},
        {"td class empty", HtmlTdClass("x", ""), "    <td>x</td>"},
        {"td plain", HtmlTdPlain(""), "    <td>&nbsp;</td>"},
        {"td left", HtmlTdLeft("x"), "    <td class=left>x</td>"},
        {"tr", HtmlTr("<td>1</td>"), "<tr><td>1</td></tr>"},
        {"positioned img", HtmlPositionedImg("/images/PDF.png", "Plan", 100, 150, 32, 24),
         "<img src=\"/images/PDF.png\" height=24 width=32 style=\"position: absolute; top: 100px; left: "
         "150px;\" "
         "alt=\"Plan\">"},
        {"positioned image link",
         HtmlPositionedImageLink("/images/PDF.png", "Plan", "K:/a.pdf", 0, -5, 32, 32),
         "<a href=\"K:/a.pdf\"> <img src=\"/images/PDF.png\" height=32 width=32 style=\"position: absolute; "
         "top: 0px; left: -5px;\" alt=\"Plan\"> </a>"},
    });
}

// A phone link keeps only digits and the plus sign in its address but shows the original text:
// "tel +3 1-2" dials +312. Without digits there is no link, only the escaped text. The icon name
// is the upper-case extension after the last dot of the file name itself, so a dot in a folder
// name does not count and archief.tar.gz gives GZ.
TEST(HtmlFragments, UrlsPhoneNumbersAndFileIcons)
{
    expectFragments({
        {"scheme added", EnsureUrlScheme("portal/index.html"), "https://portal/index.html"},
        {"scheme kept", EnsureUrlScheme("HTTP://x"), "HTTP://x"},
        {"scheme of nothing", EnsureUrlScheme(""), "https://"},
        {"protocol-relative", EnsureUrlScheme("//cdn/x.css"), "//cdn/x.css"},
        {"tel", HtmlTelLink("tel +3 1-2"), "<a href=\"tel:+312\">tel +3 1-2</a>"},
        {"tel without digits", HtmlTelLink("n.v.t."), "n.v.t."},
        {"tel of nothing", HtmlTelLink(""), ""},
        {"tel shows data as text", HtmlTelLink("<b>06</b>"), "<a href=\"tel:06\">&lt;b&gt;06&lt;/b&gt;</a>"},
        {"tel no digits escaped", HtmlTelLink("a&b"), "a&amp;b"},
        {"icon", FileTypeIconUrl("plan.dwg"), "/images/DWG.png"},
        {"icon of no extension", FileTypeIconUrl("README"), "/images/EMPTY.png"},
        {"icon of last extension", FileTypeIconUrl("K:\\a.b\\archief.tar.gz"), "/images/GZ.png"},
        {"icon dot in folder only", FileTypeIconUrl("K:\\map.v2\\README"), "/images/EMPTY.png"},
        {"icon trailing dot", FileTypeIconUrl("naam."), "/images/EMPTY.png"},
        {"path with backslashes and blank", PathToUrl("K:\\projecten\\1234 Plan\\tek.pdf"),
         "file:///K:/projecten/1234%20Plan/tek.pdf"},
        {"path of web link", PathToUrl("http://x/a.html"), "http://x/a.html"},
        {"path of nothing", PathToUrl(""), ""},
        {"path already file url", PathToUrl("file://srv/a"), "file://srv/a"},
        {"path unsafe characters", PathToUrl("K:\\a#b%c\"d<e>.txt"), "file:///K:/a%23b%25c%22d%3Ce%3E.txt"},
        {"path outside ASCII as UTF-8", PathToUrl("K:\\café"), "file:///K:/caf%C3%A9"},
        {"path of UNC", PathToUrl("\\\\server\\share\\x"), "file://///server/share/x"},
    });
    // The last entry has no scheme and counts through its .html ending, whatever its case. The
    // ending .htm in the next list does not count, nor does a host name without a scheme.
    for (const char* web : {"http://a", "HTTPS://a", "bimvision://m", "pagina.HTML"})
        EXPECT_TRUE(IsWebLink(web)) << web;
    for (const char* other : {"", "K:\\a.htm", "ftp://a", "www.x.nl"})
        EXPECT_FALSE(IsWebLink(other)) << other;
}

TEST_F(OutsideAddressesTest, SipLinkUsesTheConfiguredIconServer)
{
    // An empty address gives no markup at all, whatever the flag says.
    EXPECT_EQ(HtmlSipLink("", true), "");
    // No host configured: the icon comes from the portal's own server.
    EXPECT_EQ(HtmlSipLink("jan@x.nl", false),
              "<a href=\"sip:jan@x.nl\"><img src=\"/images/phone.png\" height=16></a>");
    // The base is put directly before /images/..., so it is given without a closing slash. The
    // flag then chooses between video.png and phone.png.
    SetSipIconBaseUrl("https://icons.example");
    EXPECT_EQ(HtmlSipLink("jan@x.nl", false),
              "<a href=\"sip:jan@x.nl\"><img src=\"https://icons.example/images/phone.png\" height=16></a>");
    EXPECT_EQ(HtmlSipLink("jan@x.nl", true),
              "<a href=\"sip:jan@x.nl\"><img src=\"https://icons.example/images/video.png\" height=16></a>");
    EXPECT_EQ(HtmlSipLink("a\"><script>", true),
              "<a href=\"sip:a&quot;&gt;&lt;script&gt;\"><img src=\"https://icons.example/images/video.png\" "
              "height=16></a>");
}

// Data in attribute values cannot end the attribute or open a tag.
TEST(HtmlFragments, AttributeValuesAreEscaped)
{
    // This text has no colon, so the link routines treat it as a relative address and still write
    // the tag. With a refused scheme in front, the link rows would get plain text back and no
    // longer test the escaping.
    const QString evil = "x\" onmouseover=\"alert(1)<script>&";
    // Each special character is escaped exactly once: the final & becomes &amp;, while the & signs
    // of the new references are not escaped again.
    const QString escaped = "x&quot; onmouseover=&quot;alert(1)&lt;script&gt;&amp;";
    expectFragments({
        {"link url and target", HtmlLink("t", evil, evil),
         "<a href=\"" + escaped + "\" target=\"" + escaped + "\">t</a>"},
        {"download name", HtmlDownloadLink("t", "u", evil),
         "<a href=\"u\" download=\"" + escaped + "\">t</a>"},
        {"img", HtmlImg(evil, evil), "<img src=\"" + escaped + "\" alt=\"" + escaped + "\">"},
        {"td id", HtmlTd("t", evil), "    <td id=\"" + escaped + "\">t</td>"},
        {"td class", HtmlTdClass("t", evil), "    <td class=\"" + escaped + "\">t</td>"},
        {"table id", HtmlTableIdTag(evil), "<table id=\"" + escaped + "\">"},
        {"rss", HtmlRssButton("a\"b"),
         " <a href=\"a&quot;b/rss.xml\" target=\"_blank\"> <img class=\"menubtn\" alt=\"news\" "
         "src=\"/images/rss.png\"></a>"},
    });
}

// An address from data becomes a link only with a scheme a page may follow,
// or none; anything that could run script leaves the text without a link.
TEST(HtmlFragments, LinksOnlyToSafeSchemesOrRelativeAddresses)
{
    // The scheme test ignores case, leading blanks and control characters, and a tab or line break
    // inside the scheme name, because browsers drop those too. A colon makes a scheme only when it
    // comes before the path or query: in pagina.html?van=10:00 it follows the question mark, so
    // the address is relative and gets its link.
    const struct
    {
        QString url;
        bool linked;
    } cases[] = {
        {"javascript:alert(1)", false},      {"JavaScript:alert(1)", false},
        {" \tjava\nscript:alert(1)", false}, {QString(QChar(1)) + "javascript:alert(1)", false},
        {"vbscript:msgbox(1)", false},       {"data:text/html,<script>alert(1)</script>", false},
        {"file:///etc/passwd", false},       {"https://www.example.nl/p?a=b:c", true},
        {"HTTP://www.example.nl", true},     {"mailto:info@example.nl", true},
        {"tel:+31101234567", true},          {"sip:jan@example.nl", true},
        {"/1010/home/index.html", true},     {"docs/verslag.pdf", true},
        {"pagina.html?van=10:00", true},     {"#boven", true},
        {"//cdn.example.nl/x.css", true},
    };
    // The same verdict is asked of the check itself and of the routines that use it, so a routine
    // that stops consulting the check fails here.
    for (const auto& c : cases) {
        EXPECT_EQ(IsSafeLinkAddress(c.url), c.linked) << c.url.toStdString();
        EXPECT_EQ(HtmlLink("tekst", c.url).startsWith("<a href="), c.linked) << c.url.toStdString();
        EXPECT_EQ(HtmlDownloadLink("tekst", c.url, "f.pdf").startsWith("<a href="), c.linked)
            << c.url.toStdString();
        // A refused address must not lose the content: HtmlLink returns its text alone. For
        // HtmlImageLink only the absence of an anchor is tested.
        if (!c.linked) {
            EXPECT_EQ(HtmlLink("tekst", c.url), "tekst");
            EXPECT_FALSE(HtmlImageLink("/i.png", "t", c.url, "_blank").contains("<a "))
                << c.url.toStdString();
        }
    }
}

// The search ends at the nearest closing tag, so <b>1</b><b>2</b> gives 1, and the inner text may
// span lines. Tag names are not patterns: a dot read as a pattern would match the a element and
// give 1. No match and an empty element both give an empty text, so a caller cannot tell them
// apart.
TEST(HtmlFragments, ExtractBetweenTagsGivesTheInnerText)
{
    expectFragments({
        {"simple", HtmlExtractBetweenTags("<p>a</p><div class=\"x\">b\nc</div>", "div", "div"), "b\nc"},
        {"first of several", HtmlExtractBetweenTags("<b>1</b><b>2</b>", "b", "b"), "1"},
        {"tag with attributes", HtmlExtractBetweenTags("<td id=\"a\">cel</td>", "td", "td"), "cel"},
        {"no match", HtmlExtractBetweenTags("<p>a</p>", "div", "div"), ""},
        {"empty element", HtmlExtractBetweenTags("<i></i>", "i", "i"), ""},
        {"tag name taken literally", HtmlExtractBetweenTags("<a>1</a>", ".", "."), ""},
        {"no tag", HtmlExtractBetweenTags("<a>1</a>", "", ""), ""},
    });
}

TEST(HtmlLists, EachRoutineAddsItsLines)
{
    // The first entry shows that the routines append to the list and leave earlier lines alone.
    // The calls do not form a valid page; the order matters only because expected lists the lines
    // in the same order.
    QStringList html{"begin"};
    HtmlAddLine("regel", html);
    // Empty input is handled per routine: this one and HtmlAddH2 add nothing, while HtmlDivOpen
    // still adds a div, only without an id.
    HtmlAddIfNotEmpty("", html);
    HtmlAddIfNotEmpty("niet leeg", html);
    HtmlAddH2("", html);
    HtmlAddH2("Kop", html);
    HtmlDivOpen("", html);
    HtmlDivOpen("menu", html);
    HtmlContainerOpen(html);
    HtmlDivClose(html);
    // An empty width adds no line at all, so just the second call shows up in expected.
    HtmlAddCenterTable(html, "");
    HtmlAddCenterTable(html, "10%");
    HtmlAddCenterTableEnd(html);
    HtmlAddTBody(html);
    HtmlAddTBodyEnd(html);
    HtmlAddTableId(html, HtmlTableIdBreadcrumb);
    HtmlTableBegin(html, HtmlTableClassContacts);
    HtmlAddDataTable(html);
    // Opening the head also opens its row, and closing it closes the row first; the foot works the
    // same way. Callers add only the cells in between.
    HtmlTHeadBegin(html);
    HtmlTHeadEnd(html);
    HtmlTrBegin(html, "");
    HtmlTrBegin(html, "class=\"odd\"");
    HtmlTrEnd(html);
    HtmlTFootBegin(html);
    HtmlTFootEnd(html);
    HtmlTableEnd(html);
    HtmlAddPositionedImageLink("i.png", "a", "u", 1, 2, 3, 4, html);
    // The three closing routines together write </body> twice and </html> three times, so they are
    // not successive steps for ending one page.
    HtmlPageEnd(html);
    HtmlPageFinish(html);
    HtmlEndHtml(html);
    // Adjacent literals without a comma between them form one entry, as in the data table tag. A
    // forgotten comma would therefore silently merge two expected lines.
    const QStringList expected{
        "begin",
        "regel",
        "niet leeg",
        "<H2>Kop</H2>",
        "<div>",
        "<div id=\"menu\">",
        "<div class=\"container mt-3\">",
        "</div>",
        "<table class=\"center\">",
        "<tr><td width=\"30%\"></td></tr></table>",
        "<tbody>",
        "</tbody>",
        "<table id=breadcrumb>",
        "<table class=tablecontacts>",
        "<table id=\"example\" class=\"table table-striped table-bordered dataTable\" style=\"width:100%\" "
        "role=\"grid\" aria-describedby=\"example\">",
        "<thead>",
        "   <tr>",
        "   </tr>",
        "</thead>",
        "  <tr>",
        "  <tr class=\"odd\">",
        "  </tr>",
        "<tfoot>",
        "  <tr>",
        "  </tr>",
        "</tfoot>",
        "  </table>",
        "<a href=\"u\"> <img src=\"i.png\" height=4 width=3 style=\"position: absolute; top: 1px; left: "
        "2px;\" "
        "alt=\"a\"> </a>",
        "</body>",
        "</html>",
        "</body>",
        "</html>",
        "</html>",
    };
    // Joining the lists also exposes a missing or extra line, and the failure shows the texts line
    // by line. An entry that itself contained a line break would look the same as two entries.
    EXPECT_EQ(html.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(OutsideAddressesTest, OutsideAddressesAreEmptyUntilSet)
{
    // These checks must come before the setter below. They hold in any test order only because the
    // fixture empties the addresses after each of its tests.
    EXPECT_EQ(BootstrapCssUrl(), "");
    EXPECT_EQ(DataTablesCssUrl(), "");
    EXPECT_EQ(SipIconBaseUrl(), "");
    SetBootstrapCssUrl("https://cdn.example/bootstrap/4.1.1/css/bootstrap.css");
    EXPECT_EQ(BootstrapCssUrl(), "https://cdn.example/bootstrap/4.1.1/css/bootstrap.css");
}

// Nothing in this class sets a user name, so the testuser that the footer must show has to come
// from the base fixture or its surroundings.
class HtmlFooterTest : public tavotest::SandboxTest
{
};

TEST_F(HtmlFooterTest, UpdatedFooterNamesTheDayTimeAndUser)
{
    // Comes before the footer is made, so that format settings changed earlier do not carry over
    // into the text tested here.
    ResetFormatSettings();
    // The date is taken on both sides of the call because midnight may pass in between; the footer
    // may then show either day.
    const QDate before = QDate::currentDate();
    const QString footer = HtmlUpdatedFooter();
    const QDate after = QDate::currentDate();
    // The anchors make the pattern cover the whole footer. Group 1 is the day name and group 2 the
    // date; the time is checked for its shape only.
    static const QRegularExpression form(
        "^<div class=\"tavocreated\"><small>Bijgewerkt: (\\S+) (\\d{4}-\\d\\d-\\d\\d) "
        "\\d\\d:\\d\\d:\\d\\d door testuser</small></div>$");
    const QRegularExpressionMatch m = form.match(footer);
    // Has to stop the test: without a match the captures are empty, the date is invalid and its
    // dayOfWeek is 0, which would index the day table at -1.
    ASSERT_TRUE(m.hasMatch()) << footer.toStdString();
    const QDate shown = QDate::fromString(m.captured(2), "yyyy-MM-dd");
    EXPECT_TRUE(shown == before || shown == after) << footer.toStdString();
    // The long Dutch day name of that date ("maandag" ...).
    static const char* days[] = {"maandag", "dinsdag",  "woensdag", "donderdag",
                                 "vrijdag", "zaterdag", "zondag"};
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so Wednesday, 3, reads entry 2,
    // "woensdag".
    EXPECT_EQ(m.captured(1).toStdString(), days[shown.dayOfWeek() - 1]);

    QStringList html;
    HtmlAddUpdatedFooter(html);
    // Stops the test when the list is empty, since first() may not be called on an empty list.
    ASSERT_EQ(html.size(), 1);
    // Only the fixed beginning is compared, because the time may have moved on since the first
    // footer.
    EXPECT_TRUE(html.first().startsWith("<div class=\"tavocreated\"><small>Bijgewerkt: "));
}

// Markup from data keeps its links only where they cannot run script; the
// addresses are read as a browser reads them, character references and all.
TEST(HtmlLinks, HtmlWithSafeLinksNeutralisesScriptAddressesOnly)
{
    // Accepted addresses keep their markup exactly, single quotes included. A refused one becomes
    // "#" in double quotes, whatever quoting it had, while the spelling of the attribute name and
    // the blanks around the equals sign stay: HREF = 'JavaScript:x()' turns into HREF = "#".
    // References are decoded before the scheme is judged: &#106; is j, &colon; is a colon and
    // &#x09; is a tab, which is then skipped. The rule covers src, action and formaction as well
    // as href.
    const struct
    {
        const char* html;
        const char* expected;
    } cases[] = {
        {"<a href=\"https://x.nl/a\">a</a>", "<a href=\"https://x.nl/a\">a</a>"},
        {"<a href=\"docs/a.pdf\">a</a><img src='/images/PDF.png'>",
         "<a href=\"docs/a.pdf\">a</a><img src='/images/PDF.png'>"},
        {"<a href=\"javascript:alert(1)\">a</a>", "<a href=\"#\">a</a>"},
        {"<a HREF = 'JavaScript:x()'>a</a>", "<a HREF = \"#\">a</a>"},
        {"<a href=javascript:x()>a</a>", "<a href=\"#\">a</a>"},
        {"<a href=\"java&#x09;script:x()\">a</a>", "<a href=\"#\">a</a>"},
        {"<a href=\"javascript&colon;x()\">a</a>", "<a href=\"#\">a</a>"},
        {"<a href=\"&#106;avascript:x()\">a</a>", "<a href=\"#\">a</a>"},
        {"<img src=\"data:image/svg+xml,<svg onload=x>\">", "<img src=\"#\">"},
        {"<a href=\"vbscript:msgbox\">a</a>", "<a href=\"#\">a</a>"},
        {"<form action=\"javascript:x()\"><button formaction=\"javascript:y()\">",
         "<form action=\"#\"><button formaction=\"#\">"},
        {"<a href=\"mailto:a@b.nl\">m</a>", "<a href=\"mailto:a@b.nl\">m</a>"},
        {"geen links", "geen links"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlWithSafeLinks(QString::fromUtf8(c.html)), QString::fromUtf8(c.expected)) << c.html;
}
