/*
 * Pins the exact text that the older HTML helpers produce, down to quotes and indentation. One
 * group returns a finished fragment as a string, which the first test compares in a table. The
 * other group works on a QStringList holding the page line by line, so there the order of calls is
 * the order of the page.
 */
#include "legacylib/html.h"

#include <gtest/gtest.h>

namespace {

TEST(LegacyHtml, FragmentsAsThePagesNeedThem)
{
    // An empty cell gets &nbsp; and an empty class drops the attribute. The telephone link keeps
    // the plus sign and the digits for its target, so "+31 (0)6-12" dials +310612 while the shown
    // text stays as typed; text without a number comes back unlinked.
    const std::pair<QString, QString> fragments[] = {
        {legacy::HtmlTd(""), "    <td>&nbsp;</td>"},
        {legacy::HtmlTd("A101"), "    <td>A101</td>"},
        {legacy::HtmlTd("A101", "tnr"), "    <td id=\"tnr\">A101</td>"},
        {legacy::HtmlTdClass("A101", "nr"), "    <td class=\"nr\">A101</td>"},
        {legacy::HtmlTdClass("A101", ""), "    <td>A101</td>"},
        {legacy::HtmlTdLeft("A101"), "    <td class=left>A101</td>"},
        {legacy::HtmlTdRight("12"), "    <td style=\"text-align:right\">12</td>"},
        {legacy::HtmlTr("<td>x</td>"), "<tr><td>x</td></tr>"},
        {legacy::HtmlBold("x"), "<b>x</b>"},
        {legacy::HtmlImg("a.png", "plan"), "<img src=\"a.png\" alt=\"plan\">"},
        {legacy::HtmlTableClassTag("lijst"), "<table class=lijst>"},
        {legacy::HtmlTelLink("+31 (0)6-12"), "<a href=\"tel:+310612\">+31 (0)6-12</a>"},
        {legacy::HtmlTelLink("geen nummer"), "geen nummer"},
        {legacy::HtmlTelLink(""), ""},
        {legacy::HtmlSipLink("", true), ""},
    };
    for (const auto& [made, expected] : fragments)
        EXPECT_EQ(made, expected);
}

TEST(LegacyHtml, PageLines)
{
    // The list starts with a line in it to show that HtmlHead empties it first; the helpers
    // further down append instead.
    QStringList page{"left over"};
    legacy::HtmlHead("Tekeningen", "", page);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(page.first(), "<!DOCTYPE HTML>");
    EXPECT_TRUE(page.contains("<title>Tekeningen</title>"));
    EXPECT_FALSE(page.contains("left over"));
    // The blank before the closing bracket marks the link to the own style sheet, so this filter
    // passes over other style sheet lines.
    EXPECT_TRUE(page.filter("type=\"text/css\" >").isEmpty()) << "no own style sheet line";
    EXPECT_EQ(page.last(), "<body>");

    QStringList styled;
    legacy::HtmlHead("T", "eigen.css", styled);
    EXPECT_TRUE(styled.contains("<link href=\"eigen.css\" rel=\"stylesheet\" type=\"text/css\" >"));

    QStringList lines;
    legacy::HtmlAddH2("", lines);
    EXPECT_TRUE(lines.isEmpty());
    legacy::HtmlAddH2("Lijst", lines);
    legacy::HtmlTdOpen(lines);
    legacy::HtmlTdClose(lines);
    legacy::HtmlTrEnd(lines);
    legacy::HtmlTableEnd(lines);
    legacy::HtmlPageEnd(lines);
    EXPECT_EQ(lines, QStringList({"<H2>Lijst</H2>", "  <td>", "  </td>", "  </tr>", "  </table>", "</body>",
                                  "</html>"}));
}

} // namespace
