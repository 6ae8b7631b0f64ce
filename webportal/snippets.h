#pragma once

// The HTML the item editor inserts into a tree item's description: item
// placeholders (filled when pages are made), Bootstrap blocks and cards,
// lists, bold text and line breaks; the direct autoplay form of a video
// watch link; and the search for an unbalanced ">".

#include <QString>
#include <QStringList>

namespace tavo {

// One inserted block: its menu caption, hint and text.
struct TSnippet
{
    QString name;    // action name
    QString caption; // menu caption
    QString hint;
    QString text;
};

// The item variables, each inserted at the caret with its double quotes.
QList<TSnippet> ItemVariableSnippets();
// "Image met link".
QString ImageWithLinkSnippet();
// The Bootstrap blocks and the two cards, each replacing the selection.
QList<TSnippet> BootstrapSnippets();

// "<a href=\"#ITEMLINKHTML#\">" + selection + "</a>".
QString SnippetItemHref(const QString& selection);
QString SnippetBold(const QString& selection);
// Every line of the selection followed by "<br>", each line ended by CR LF.
QString SnippetBreakLines(const QString& selection);
// "<ul>" (or "<ol>"), one "<li>line</li>" per line, "</ul>", each line ended
// by CR LF; `tag` is "ul" or "ol".
QString SnippetList(const QString& selection, const QString& tag);

// A link that begins with the watch address: cut before its first "&",
// "&autoplay=1" added and "/watch?" made "/watch_popup?"; any other link
// unchanged.
QString VideoDirectLink(const QString& link, const QString& watchAddress);

// The caret position (from 0 in the whole text, lines joined by one
// character each) of the last ">" that closes no pending "<"; -1 when
// every ">" has its "<". A "<" that ends its line or is followed by "/"
// opens nothing.
int MarkUnbalancedHtml(const QStringList& lines);

} // namespace tavo
