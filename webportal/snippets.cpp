/*
 * Supplies the pieces of HTML that an editor of portal items can insert, and small routines that
 * wrap a selection in markup. The fixed pieces hold markers such as "#ITEMTITLE#", which stay
 * unfilled here. The wrapping routines take the selection as HTML and put it in unescaped; those
 * working by line share selectionLines and end their lines with CR LF. Two further routines
 * rewrite a video address and scan lines for angle brackets. Nothing is kept between calls.
 */
#include "webportal/snippets.h"

#include <QList>

namespace tavo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Splits on any of the three line ends. One line end at the close is dropped, so "a", CR LF, "b",
// CR LF gives two lines and not a third empty one; a second one there does count as an empty line.
QStringList selectionLines(const QString& selection)
{
    // Splitting an empty text would give one empty line, and so a stray break or list entry.
    if (selection.isEmpty())
        return {};
    QString text = selection;
    // The pair must go before the single CR, or each CR LF would count as two line ends.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Leaves the outer card element open: the caller has to add the body and footer and then close it,
// as both cards in BootstrapSnippets do. Only the header is closed here.
QString cardHead()
{
    return QStringLiteral("<div class=\"card mb-4 shadow-sm\">") + kCrLf +
           QStringLiteral(
               "   <div class=\"card-header\"><h4 class=\"my-0 font-weight-normal\">#ITEMTITLE#</h4></div>") +
           kCrLf;
}

} // namespace

// The double quotes are part of each inserted text, so it can follow directly after an attribute's
// equals sign.
QList<TSnippet> ItemVariableSnippets()
{
    return {
        {QStringLiteral("Itemlink"), QStringLiteral("Itemlink"), QStringLiteral("linkEXT as .HTML"),
         QStringLiteral("\"#ITEMLINKHTML#\"")},
        {QStringLiteral("ItemTitle"), QStringLiteral("ItemTitle"), QStringLiteral("Titel van Item"),
         QStringLiteral("\"#ITEMTITLE#\"")},
        {QStringLiteral("ItemText"), QStringLiteral("ItemText"), QStringLiteral("Tekst na Html invoegen"),
         QStringLiteral("\"#ITEMTEXT#\"")},
        {QStringLiteral("ItemPNG"), QStringLiteral("Item.PNG"), QStringLiteral("linkEXT as .PNG"),
         QStringLiteral("\"#ITEMLINK#\"")},
        {QStringLiteral("ItemJPG"), QStringLiteral("Item.JPG"), QStringLiteral("linkEXT as .JPG"),
         QStringLiteral("\"#ITEMLINKJPG#\"")},
        {QStringLiteral("ItemMP4"), QStringLiteral("Item.MP4"), QStringLiteral("linkEXT as .MP4"),
         QStringLiteral("\"#ITEMLINKMP4#\"")},
        {QStringLiteral("ItemMOV"), QStringLiteral("Item.MOV"), QStringLiteral("linkEXT as .MOV"),
         QStringLiteral("\"#ITEMLINKMOV#\"")},
    };
}

// The item's text stands after the closed anchor, so links within that text do not end up nested
// in this one, which HTML does not allow.
QString ImageWithLinkSnippet()
{
    return QStringLiteral(
        "<div class=\"col-md-4\"><div  class=\"thumbnail\"><a href=\"#ITEMLINK#\"><p>#ITEMTITLE#</p>"
        "<img src=\"#ITEMLINKJPG#\" alt=\"#ITEMTITLE#\" style=\"width:300px\"></a>#ITEMTEXT#"
        "</div></div>");
}

// Entries with "#CHILDNODES#" are containers (container, pricing header, card deck, row); the
// others show the item itself. The column classes follow Bootstrap's grid of twelve: four
// "col-md-3" pieces fill a row, one "col-md-12" takes it whole.
QList<TSnippet> BootstrapSnippets()
{
    // The last closing tag belongs to the element that cardHead opened; dropping it would pull
    // whatever follows into the card.
    const QString cardContent =
        cardHead() +
        QStringLiteral("   <div class=\"card-body\"><a href=\"#ITEMLINK#\" ><img class=\"img-fluid\" "
                       "src=\"#ITEMLINKJPG#\" alt=\"Video\"></a>") +
        kCrLf + QStringLiteral("       <p>Typ hier jouw tekst</p>") + kCrLf + QStringLiteral("   </div>") +
        kCrLf +
        QStringLiteral("   <div class=\"card-footer\"><a href=\"#ITEMLINK#\" class=\"btn btn-lg btn-block "
                       "btn-primary\" role=\"button\">#ITEMTITLE#</a></div>") +
        kCrLf + QStringLiteral("</div>");
    // Differs from the plain card mainly in the link, which lays a play icon over the picture. The
    // icon is the name "play_circle_outline" set in the Material Icons font; a page that does not
    // load that font shows the name as text.
    const QString cardVideo =
        cardHead() + QStringLiteral("   <div class=\"card-body\">") + kCrLf +
        QStringLiteral(
            "     <a class=\"video-overlay\" href=\"#ITEMLINK#\" > <img class=\"img-fluid\" "
            "src=\"#ITEMLINKJPG#\" alt=\"Video\"><i class=\"material-icons\">play_circle_outline</i></a>") +
        kCrLf + QStringLiteral("     <p>Type hier jouw tekst </p>") + kCrLf + QStringLiteral("   </div>") +
        kCrLf +
        QStringLiteral("   <div class=\"card-footer\"> <a href=\"#ITEMLINK#\" class=\"btn btn-lg btn-block "
                       "btn-primary\" role=\"button\">#ITEMTITLE#</a></div>") +
        kCrLf + QStringLiteral("</div>");
    // The Dutch prompts, some placed behind the last closing tag, are part of the inserted text
    // and show on the page until the user replaces them.
    return {
        {QStringLiteral("ActionDivTitle12"), QStringLiteral("Div Title12"), QString(),
         QStringLiteral(
             "<div class=\"col-md-12\"><div class=\"thumbnail\"><H2>#ITEMTITLE#</H2><p>#ITEMTEXT#</p>"
             "</div></div>")},
        {QStringLiteral("ActionDivThumbnail"), QStringLiteral("Div Thumbnail"), QString(),
         QStringLiteral("<div class=\"col-md-3\"> <div class=\"thumbnail\"><a href=\"#ITEMLINK#\"> "
                        "<p><b>#ITEMTITLE#</b></p> <img src=\"#ITEMLINKPNG#\" alt=\"#ITEMTITLE#\" "
                        "style=\"width:300px\"> </a> <p><br>#ITEMTEXT#</p></div> </div>Type hier je tekst")},
        {QStringLiteral("ActionDivVideoContainer"), QStringLiteral("Div  VideoContainer"),
         QStringLiteral("Link naar direct video Direct"),
         QStringLiteral(
             "<div class=\"col-md-3\"><div class=\"thumbnail\"><a href=\"#ITEMLINK#\"><p><b>#ITEMTITLE#"
             "</b></p></a><a class=\"video-overlay\" href=\"#ITEMLINK#\"><img class=\"img-fluid\" "
             "src=\"#ITEMLINKPNG#\" alt=\"Video\"><i class=\"material-icons\">play_circle_outline</i>"
             "</a><p>#ITEMTEXT#</p></div></div>Typ hier jouw tekst en zet in de link een link naar een "
             "mp4filmpje dat dan direct start")},
        {QStringLiteral("ActionDivContainer"), QStringLiteral("Div Container"), QString(),
         QStringLiteral("<div class=\"container\">#CHILDNODES#</div>")},
        {QStringLiteral("ActionHeaderTitle"), QStringLiteral("HeaderTitle"), QString(),
         QStringLiteral("<h1 class=\"display-4\">#ITEMTITLE#</h1>")},
        {QStringLiteral("ActionHeaderText"), QStringLiteral("Header Text"), QString(),
         QStringLiteral("<p class=\"lead\">#ITEMTEXT#</p>Typ hier jouw tekst")},
        {QStringLiteral("ActionPricingHeader"), QStringLiteral("Pricing-Header"),
         QStringLiteral("Plaats dexe voor Card-Deck"),
         QStringLiteral(
             "<div class=\"pricing-header px-3 py-3 pt-md-5 pb-md-4 mx-auto text-center\">#CHILDNODES#"
             "</div>")},
        {QStringLiteral("ActionCardDeck"), QStringLiteral(" Card-Deck"), QStringLiteral("Set van Cards"),
         QStringLiteral("<div class=\"card-deck mb-3 text-center\">#CHILDNODES#</div>")},
        {QStringLiteral("ActionCardContent"), QStringLiteral("  Card Content"),
         QStringLiteral("Card Content Image+Text"), cardContent},
        {QStringLiteral("ActionCardContentVideo"), QStringLiteral("  CardContent Video"), QString(),
         cardVideo},
        // A row of the grid holding the item's children (their columns).
        {QStringLiteral("ActionDivRow"), QStringLiteral("Div Row"),
         QStringLiteral("Rij met de onderliggende items"),
         QStringLiteral("<div class=\"row\">#CHILDNODES#</div>")},
    };
}

// An empty selection gives an anchor without text, which shows nothing to click on.
QString SnippetItemHref(const QString& selection)
{
    return QStringLiteral("<a href=\"#ITEMLINKHTML#\">") + selection + QStringLiteral("</a>");
}

QString SnippetBold(const QString& selection)
{
    return QStringLiteral("<b>") + selection + QStringLiteral("</b>");
}

// The last line gets a break too: "a" and "b" on two lines give two breaks. An empty selection
// gives an empty text.
QString SnippetBreakLines(const QString& selection)
{
    QString out;
    for (const QString& line : selectionLines(selection))
        out += line + QStringLiteral("<br>") + kCrLf;
    return out;
}

// The tag is the bare element name, such as "ul", since the brackets are added here for both the
// opening and the closing tag. An empty selection still gives the list element, without entries.
QString SnippetList(const QString& selection, const QString& tag)
{
    QString out = QLatin1Char('<') + tag + QLatin1Char('>') + kCrLf;
    for (const QString& line : selectionLines(selection))
        out += QStringLiteral("<li>") + line + QStringLiteral("</li>") + kCrLf;
    return out + QStringLiteral("</") + tag + QLatin1Char('>') + kCrLf;
}

// Turns the address of a watch page into one that opens the popup player and starts at once. A
// link that does not begin with watchAddress, compared by case, comes back unchanged.
QString VideoDirectLink(const QString& link, const QString& watchAddress)
{
    // Every text starts with the empty text, so without the first test an empty watchAddress would
    // let any link be rewritten.
    if (watchAddress.isEmpty() || !link.startsWith(watchAddress))
        return link;
    QString out = link;
    // Only the first parameter survives, so the one naming the video has to come first:
    // "/watch?v=abc&t=10" is cut to "/watch?v=abc" and ends as "/watch_popup?v=abc&autoplay=1".
    const qsizetype amp = out.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        out.truncate(amp);
    out += QStringLiteral("&autoplay=1");
    out.replace(QStringLiteral("/watch?"), QStringLiteral("/watch_popup?"));
    return out;
}

int MarkUnbalancedHtml(const QStringList& lines)
{
    int pending = 0;
    int caret = -1;
    // Offset of the current line in the joined text, which turns a place in a line into one caret
    // position. For the lines "ab" and "c>" the second starts at 3, so its ">" is at 4.
    int lineStart = 0;
    for (const QString& line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            // The length test keeps the look at the next character inside the line; a "<" that
            // ends a line is therefore not counted.
            if (c == QLatin1Char('<') && i + 1 < line.size() && line.at(i + 1) != QLatin1Char('/'))
                ++pending;
            else if (c == QLatin1Char('>')) {
                if (pending > 0)
                    --pending;
                else
                    caret = lineStart + static_cast<int>(i);
            }
        }
        // The extra one stands for the line break, so the text the caret is set in must count a
        // break as one character, not as CR LF.
        lineStart += static_cast<int>(line.size()) + 1;
    }
    return caret;
}

} // namespace tavo
