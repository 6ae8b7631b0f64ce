/*
 * Tests of the RSS writer, which appends a feed line by line to a string list. The calls must
 * follow the nesting of the document: start, root, channel, items, then the two closing calls. The
 * same sample feed is checked as exact lines and through an independent XML parser, so both layout
 * and meaning are covered. Further tests cover date offsets and links that could run script.
 */
#include "webportal/rsswriter.h"

#include "support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>

using namespace tavo;

namespace {

// Builds a complete feed with two contrasting items: one full of characters that XML reserves, and
// one whose link, description and author are empty. Tests rely on its item order and exact texts.
QStringList sampleFeed()
{
    QStringList lines;
    RssDocumentStart(lines);
    RssOpen(lines);
    RssChannelStart(lines, "rss", "Project 1234 & <nieuw>", "https://portal.example/1234", "unused",
                    "Nieuws \"van\" het project", "nl", "webmaster");
    // The description holds "]]>" three times, twice in a row, because that sequence would end a
    // CDATA section too early.
    RssAddItem(lines, "Verslag & <b>", "https://portal.example/1234/docs/a.pdf?x=1&y=2",
               "<p>Zie ]]> hier</p> en ]]>]]> daar", "Jan", "Mon, 1 Jan 2024 10:00:00 +0100", "");
    RssAddItem(lines, "Zonder link", "", "", "", "Tue, 2 Jan 2024 10:00:00 +0100", "opmerking");
    RssChannelEnd(lines);
    RssClose(lines);
    return lines;
}

} // namespace

TEST(RssWriter, FeedLinesInOrderWithEscapesAndOptionalElements)
{
    const QStringList lines = sampleFeed();
    EXPECT_EQ(lines.mid(0, 4),
              QStringList({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                           "<!-- Copy and paste the url into your newsreader application\" -->",
                           "<rss version=\"2.0\"", "xmlns:atom=\"http://www.w3.org/2005/Atom\""}));
    EXPECT_TRUE(lines[7].endsWith("22-rdf-syntax-ns#\">"));
    EXPECT_EQ(lines[8], "<channel>");
    // The self link is the channel's link, a slash, and the name "rss" with ".xml" added.
    EXPECT_EQ(lines[9], "<atom:link href=\"https://portal.example/1234/rss.xml\" rel=\"self\" "
                        "type=\"application/rss+xml\" />");
    EXPECT_EQ(lines[10], "<title>Project 1234 &amp; &lt;nieuw&gt;</title>");
    EXPECT_EQ(lines[12], "<description>Nieuws &quot;van&quot; het project</description>");
    // The last "<item>" starts the second item. Its empty link leaves out both link and guid,
    // while the empty description and author still get their elements.
    const int second = static_cast<int>(lines.lastIndexOf("<item>"));
    EXPECT_EQ(lines.mid(second),
              QStringList({"<item>", "<title>Zonder link</title>", "<description><![CDATA[]]></description>",
                           "<author></author>", "<pubDate>Tue, 2 Jan 2024 10:00:00 +0100</pubDate>",
                           "<comments>opmerking</comments>", "</item>", "</channel>", "</rss>"}));
    // The apostrophe stays as it is; only the other three characters are replaced here.
    EXPECT_EQ(XmlEscape("&<'>"), "&amp;&lt;'&gt;");
}

TEST(RssWriter, FeedWithoutItemsEndsItsChannelAfterTheChannelElements)
{
    QStringList lines;
    RssDocumentStart(lines);
    RssOpen(lines);
    RssChannelStart(lines, "rss", "t", "l", "", "d", "nl", "");
    RssChannelEnd(lines);
    // Without items the build date is the last channel element, directly before the closing tag.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("<lastBuildDate>"));
    EXPECT_EQ(lines.last(), "</channel>");
}

TEST(RssWriter, DatesCarryTheirRealOffset)
{
    // A fixed offset in seconds keeps the result independent of the time zone of the machine. The
    // day has no leading zero, the time does.
    const QDateTime winter(QDate(2024, 1, 5), QTime(9, 3, 7), QTimeZone(3600));
    EXPECT_EQ(DateTimeToRFC822(winter), "Fri, 5 Jan 2024 09:03:07 +0100");
    const QDateTime summer(QDate(2024, 7, 1), QTime(23, 0, 0), QTimeZone(7200));
    EXPECT_EQ(DateTimeToRFC822(summer), "Mon, 1 Jul 2024 23:00:00 +0200");
    // West of Greenwich with a half hour: 4 * 3600 + 30 * 60 = 16200 seconds, negated, must read
    // -0430.
    const QDateTime west(QDate(2024, 7, 1), QTime(1, 0, 0), QTimeZone(-(4 * 3600 + 30 * 60)));
    EXPECT_EQ(DateTimeToRFC822(west), "Mon, 1 Jul 2024 01:00:00 -0430");
    // Only the zone at the end is compared, because the clock may tick between the two calls. The
    // sign is taken apart from the digits: -270 minutes gives "-", "04" and "30".
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(RssNowRFC822().endsWith(zone));
}

// The feed is read by a real XML parser: python3's xml.etree.
TEST(RssWriter, PythonReadsTheFeedAndTheDescriptionWithItsCdataEnd)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_FAIL() << "python3 is not installed (scripts/setup installs it)";
    tavotest::Sandbox sandbox;
    const QString file = sandbox.writeFile("rss.xml", sampleFeed().join("\r\n").toUtf8() + "\r\n");
    QProcess p;
    p.start(python, {"-c",
                     "import sys, xml.etree.ElementTree as E\n"
                     "r = E.parse(sys.argv[1]).getroot()\n"
                     "items = r.find('channel').findall('item')\n"
                     "print(r.tag, r.get('version'), len(items))\n"
                     "print(r.find('channel/title').text)\n"
                     "print(items[0].find('title').text)\n"
                     "print(items[0].find('description').text)\n"
                     "print(items[0].find('guid').text)\n"
                     "print(items[1].find('link'))\n",
                     file});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Each print ends in a line break, so the split leaves an empty last entry. "None" is Python's
    // answer for the link element that the second item lacks.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n'),
              QStringList({"rss 2.0 2", "Project 1234 & <nieuw>", "Verslag & <b>",
                           "<p>Zie ]]> hier</p> en ]]>]]> daar",
                           "https://portal.example/1234/docs/a.pdf?x=1&y=2", "None", ""}));
}

// A feed reader follows an item's link and guid and the links of its
// description as the portal's pages would: addresses that can run script
// are left out, the description's other markup and safe links stay.
TEST(RssWriter, ScriptAddressesLeaveTheFeed)
{
    const struct
    {
        const char* link;
        bool kept;
    } cases[] = {
        {"https://portal.example/1234/docs/a.pdf", true},
        {"docs/a.pdf", true},
        {"javascript:alert(1)", false},
        {" JavaScript:alert(1)", false},
        {"vbscript:msgbox(1)", false},
        {"data:text/html,<script>x()</script>", false},
    };
    for (const auto& c : cases) {
        QStringList lines;
        RssChannelStart(lines, "rss", "t", c.link, "", "d", "nl", "");
        // The same address goes in as the channel's link, the item's link and an anchor in the
        // description, so each place is tested for each case.
        RssAddItem(
            lines, "Item", c.link,
            QStringLiteral("<p><a href=\"%1\">open</a> <a href=\"https://x.nl/\">x</a></p>").arg(c.link), "",
            "", "");
        const QString text = lines.join('\n');
        // The pattern needs at least one character, so an empty element counts as absent. A kept
        // address gives two links, one of the channel and one of the item.
        EXPECT_EQ(text.count(QRegularExpression("<link>[^<]+</link>")), c.kept ? 2 : 0) << c.link;
        EXPECT_EQ(text.contains(QRegularExpression("<guid>[^<]+</guid>")), c.kept) << c.link;
        EXPECT_EQ(text.contains(QStringLiteral("<a href=\"%1\">open</a>").arg(c.link)), c.kept) << c.link;
        EXPECT_TRUE(text.contains("<a href=\"https://x.nl/\">x</a>")) << c.link;
        // A refused anchor keeps its text and gets "#" as its address, so the description stays
        // readable.
        EXPECT_EQ(text.contains("<a href=\"#\">open</a>"), !c.kept) << c.link;
    }
}
