/*
 * Appends the lines of an RSS feed to a list the caller owns, the only state the routines share.
 * Nothing checks the order of the calls, so the caller must open the document, the rss element and
 * the channel, add the items, then close channel and rss. Plain values are escaped in
 * RssAddElement, while an item's description is HTML and takes its own way into a CDATA section.
 */
#include "webportal/rsswriter.h"

#include "foundation/html.h"

namespace tavo {

namespace {

// XML 1.0 holds tab, line feed, carriage return and everything from the
// blank on, except the two non-characters U+FFFE and U+FFFF.
QString xmlCharactersOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // The test looks at single UTF-16 units. Both halves of a surrogate pair pass it, so
    // characters above U+FFFF survive.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF)
            continue;
        out.append(c);
    }
    return out;
}

} // namespace

QString XmlEscape(const QString& text)
{
    QString s = xmlCharactersOnly(text);
    // The ampersand must go first, or those of the new entities would be escaped again: "<" would
    // end as "&amp;lt;". The apostrophe stays as it is, so an attribute holding the result needs
    // double quotes.
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    return s;
}

void RssAddElement(QStringList& lines, const QString& name, const QString& value)
{
    lines << u'<' + name + u'>' + XmlEscape(value) + QStringLiteral("</") + name + u'>';
}

void RssDocumentStart(QStringList& lines)
{
    // Whatever the list held is lost, so this has to be the first call of a feed.
    lines.clear();
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines << QStringLiteral("<!-- Copy and paste the url into your newsreader application\" -->");
}

void RssOpen(QStringList& lines)
{
    // The six entries form one opening tag that only the last one closes; nothing may be added
    // between them.
    lines << QStringLiteral("<rss version=\"2.0\"");
    lines << QStringLiteral("xmlns:atom=\"http://www.w3.org/2005/Atom\"");
    lines << QStringLiteral("xmlns:dc=\"http://purl.org/dc/elements/1.1/\"");
    lines << QStringLiteral("xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\"");
    lines << QStringLiteral("xmlns:admin=\"http://webns.net/mvcb/\"");
    lines << QStringLiteral("xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">");
}

void RssChannelStart(QStringList& lines, const QString& fileFirstName, const QString& title,
                     const QString& channelLink, const QString&, const QString& description,
                     const QString& language, const QString&)
{
    // A refused address becomes empty, but the link element is still written, since RSS requires
    // one in a channel. An item may do without, so RssAddItem leaves it out.
    const QString link = IsSafeLinkAddress(channelLink) ? channelLink : QString();
    lines << QStringLiteral("<channel>");
    lines << QStringLiteral("<atom:link href=\"") +
                 XmlEscape(link + u'/' + fileFirstName + QStringLiteral(".xml")) +
                 QStringLiteral("\" rel=\"self\" type=\"application/rss+xml\" />");
    RssAddElement(lines, QStringLiteral("title"), title);
    RssAddElement(lines, QStringLiteral("link"), link);
    RssAddElement(lines, QStringLiteral("description"), description);
    RssAddElement(lines, QStringLiteral("language"), language);
    RssAddElement(lines, QStringLiteral("lastBuildDate"), RssNowRFC822());
}

void RssAddItem(QStringList& lines, const QString& title, const QString& itemLink, const QString& description,
                const QString& author, const QString& pubDate, const QString& comments)
{
    lines << QStringLiteral("<item>");
    RssAddElement(lines, QStringLiteral("title"), title);
    // Readers open the item's link and the links of its description as the
    // portal's pages would: an address that can run script is none.
    const QString link = IsSafeLinkAddress(itemLink) ? itemLink : QString();
    if (!link.isEmpty())
        RssAddElement(lines, QStringLiteral("link"), link);
    // A "]]>" inside would end the section early: it is split over two.
    QString cdata = HtmlWithSafeLinks(xmlCharactersOnly(description));
    // Runs last, on the final text. For "a]]>b" the first section ends with "a]]" and the second
    // begins with ">b", which a parser joins to the original text.
    cdata.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    lines << QStringLiteral("<description><![CDATA[") + cdata + QStringLiteral("]]></description>");
    // The link doubles as the item's identity: a changed address makes it a new item to readers
    // that go by the guid.
    if (!link.isEmpty())
        RssAddElement(lines, QStringLiteral("guid"), link);
    RssAddElement(lines, QStringLiteral("author"), author);
    RssAddElement(lines, QStringLiteral("pubDate"), pubDate);
    if (!comments.isEmpty())
        RssAddElement(lines, QStringLiteral("comments"), comments);
    lines << QStringLiteral("</item>");
}

void RssChannelEnd(QStringList& lines)
{
    lines << QStringLiteral("</channel>");
}

void RssClose(QStringList& lines)
{
    lines << QStringLiteral("</rss>");
}

// The moment must be valid: an invalid date gives 0 for month and day of the week, and the table
// lookups subtract 1. The callers in rssfeeds.cpp test or replace the date first. The names come
// from fixed tables because the format wants English whatever the locale.
QString DateTimeToRFC822(const QDateTime& moment)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = moment.date();
    const QTime t = moment.time();
    const int offset = moment.offsetFromUtc() / 60; // minutes
    // The sign is taken off before hours and minutes are split, so it appears once: an offset of
    // -210 minutes gives 210, then 03 and 30, written "-0330".
    const int absOffset = offset < 0 ? -offset : offset;
    // Each arg call fills the lowest marker left, so the calls must follow the numbering.
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absOffset / 60, 2, 10, QLatin1Char('0'))
        .arg(absOffset % 60, 2, 10, QLatin1Char('0'));
}

QString RssNowRFC822()
{
    return DateTimeToRFC822(QDateTime::currentDateTime());
}

} // namespace tavo
