#pragma once

// The one writer of RSS 2.0 feeds: routines that append the lines of a feed
// to a list of text lines in the order they are called (RssDocumentStart,
// RssOpen, RssChannelStart, RssAddItem for each item, RssChannelEnd,
// RssClose). The callers save the list as a UTF-8 text file.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavo {

// Replaces "&", the double quote, "<" and ">" by their entities, in that
// order; characters XML cannot hold at all (control characters) are dropped.
QString XmlEscape(const QString& text);
// "<name>" + escaped value + "</name>".
void RssAddElement(QStringList& lines, const QString& name, const QString& value);

// Clears the list; adds the XML declaration and the newsreader comment.
void RssDocumentStart(QStringList& lines);
// The opening rss element with its namespace declarations (six lines).
void RssOpen(QStringList& lines);
// "<channel>", the self link (link + "/" + file first name + ".xml"), then
// title, link, description, language and the current time as lastBuildDate.
// The URL and the web master are not written.
void RssChannelStart(QStringList& lines, const QString& fileFirstName, const QString& title,
                     const QString& link, const QString& url, const QString& description,
                     const QString& language, const QString& webMaster);
// One item: title, link and guid (when the link is not empty), the
// description inside a CDATA section (a "]]>" in it is split over two
// sections), author, pubDate and comments (when not empty).
void RssAddItem(QStringList& lines, const QString& title, const QString& link, const QString& description,
                const QString& author, const QString& pubDate, const QString& comments);
void RssChannelEnd(QStringList& lines);
void RssClose(QStringList& lines);

// "Ddd, D Mon YYYY hh:nn:ss +hhmm" in English, with the moment's own offset
// from UTC.
QString DateTimeToRFC822(const QDateTime& moment);
// The current local time in that form.
QString RssNowRFC822();

} // namespace tavo
