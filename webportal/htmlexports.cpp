#include "webportal/htmlexports.h"

#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "webportal/linkroutines.h"
#include "webportal/rsswriter.h"
#include "settings/imageitem.h"

#include <QFileInfo>

namespace tavo {

QString VTNodeHtmlItem(const TLinkTree& tree, const TVTNode* node, bool asHeading, bool withDescription)
{
    if (!node || node->isRoot() || !node->selected())
        return {};
    const QString title = node->data.fields[kFieldTitle];
    if (title.startsWith(QLatin1Char('#')) || title.contains(QLatin1String("#=")))
        return {};
    const QString link = node->data.fields[kFieldLink];
    QString text = title.toHtmlEscaped();
    if (!link.isEmpty() && !link.startsWith(QLatin1Char('?'))) {
        const QString full = VTFullLink(tree, node, QStringLiteral("/"));
        if (!full.isEmpty())
            text = QStringLiteral("<a href=\"") + PathToUrl(full).toHtmlEscaped() + QStringLiteral("\">") + text +
                   QStringLiteral("</a>");
    }
    QString html;
    if (!text.isEmpty())
        html = asHeading ? HtmlHeading(text, node->level())
                         : QStringLiteral("<b>") + text + QStringLiteral("</b><br>");
    if (withDescription && !node->data.fields[kFieldDescription].isEmpty())
        html += node->data.AsHtmlExport() + (asHeading ? QString() : QStringLiteral("<br>"));
    return html;
}

QString VTHtmlItems(const TLinkTree& tree, const TVTNode* node)
{
    QString text;
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        if (!n->checked())
            continue;
        text += n->data.FillNodeContext(QString(), n->data.fields[kFieldDescription]);
        if (text.contains(QLatin1String("#CHILDNODES#")) && n->firstChild())
            text.replace(QStringLiteral("#CHILDNODES#"), QStringLiteral("\r\n") + VTHtmlItems(tree, n->firstChild()));
    }
    return text;
}

namespace {

void doHtmlItems(const TLinkTree& tree, const TVTNode* node, QStringList& lines, bool withDescription,
                 bool withHeaders, bool asList, int& count)
{
    if (!asList)
        lines << QStringLiteral("<ul>");
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        ++count;
        if (!n->selected())
            continue;
        const QString item = VTNodeHtmlItem(tree, n, withHeaders, withDescription);
        if (!n->firstChild()) {
            if (!item.isEmpty())
                lines << (asList ? item : QStringLiteral("<li>") + item + QStringLiteral("</li>"));
        } else if (asList) {
            lines << item;
            doHtmlItems(tree, n->firstChild(), lines, withDescription, withHeaders, asList, count);
        } else {
            lines << QStringLiteral("<li>") << item;
            doHtmlItems(tree, n->firstChild(), lines, withDescription, withHeaders, asList, count);
            lines << QStringLiteral("</li>");
        }
    }
    if (!asList)
        lines << QStringLiteral("</ul>");
}

void doHtmlItemsHeaders(const TLinkTree& tree, const TVTNode* node, QStringList& lines, bool withDescription,
                        bool asList, int& count)
{
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        ++count;
        const QString item = VTNodeHtmlItem(tree, n, true, withDescription);
        if (n->firstChild()) {
            lines << item;
            doHtmlItems(tree, n->firstChild(), lines, withDescription, true, asList, count);
        } else if (!item.isEmpty()) {
            lines << item;
        }
    }
}

} // namespace

QStringList VTtavo2HtmlMemo(const TLinkTree& tree, bool asList, bool withDescription, bool withHeaders, int* count)
{
    QStringList lines;
    int walked = 0;
    if (tree.isEmpty()) {
        if (count)
            *count = 0;
        return lines;
    }
    const QString title = tree.firstNode()->data.fields[kFieldTitle];
    HtmlHead5Bootstrap(title.isEmpty() ? QStringLiteral("Collectie") : title, QStringLiteral("/css/tavomain.css"),
                       lines);
    HtmlContainerOpen(lines);
    if (tree.kind() != TLinkTree::Kind::Collection || withHeaders)
        doHtmlItemsHeaders(tree, tree.firstNode(), lines, withDescription, asList, walked);
    else
        doHtmlItems(tree, tree.firstNode(), lines, withDescription, withHeaders, asList, walked);
    HtmlDivClose(lines);
    HtmlPageEnd(lines);
    if (count)
        *count = walked;
    return lines;
}

QList<const TVTNode*> VTGalleryNodes(const TLinkTree& tree)
{
    QList<const TVTNode*> nodes;
    const TVTNode* first = tree.firstNode();
    if (!first)
        return nodes;
    const TVTNode* start = first->firstChild() ? first->firstChild() : first;
    // Walk from the start node in tree order, staying inside the first
    // node's sub-tree when starting at its first child.
    for (const TVTNode* n = start; n; n = TLinkTree::nextNode(n)) {
        if (start != first) {
            const TVTNode* p = n;
            while (p && p != first)
                p = p->parent;
            if (!p)
                break;
        }
        if (n->selected())
            nodes << n;
    }
    return nodes;
}

QString VTThumbnailGallery(const TLinkTree& tree, const QString& templateText)
{
    const TVTNode* first = tree.firstNode();
    if (!first)
        return {};
    static const QString images = QStringLiteral(";.jpg;.png;.gif;.ico;.bmp");
    QStringList lines;
    for (const TVTNode* n : VTGalleryNodes(tree)) {
        QString item;
        const QString ext = QFileInfo(n->data.fields[kFieldLink]).suffix().toLower();
        if (TTavoImageBS::HtmlContainsBootstrap(n->data.fields[kFieldDescription]))
            item = n->data.AsHtmlExport();
        else if (!ext.isEmpty() && images.contains(QStringLiteral(";.") + ext))
            item = n->data.AsHtmlBSGaleryListItem(300, 300);
        else
            item = n->data.AsHtmlBSGaleryListItemNoImage();
        lines << n->data.FillNodeContext(QString(), item) + QStringLiteral("\r\n");
    }
    QString page = templateText;
    page.replace(QStringLiteral("#TITLE#"), first->data.fields[kFieldTitle].toHtmlEscaped());
    page.replace(QStringLiteral("#TITLETEXT#"), first->data.fields[kFieldDescription]);
    page.replace(QStringLiteral("#HTMLIMAGELIST#"), lines.join(QString()));
    return page;
}

QString VTTavoGalleryBlueImp(const TLinkTree& tree, const QString& templateText)
{
    const TVTNode* first = tree.firstNode();
    if (!first)
        return {};
    QStringList lines;
    for (const TVTNode* n : VTGalleryNodes(tree)) {
        const QString item = n->data.fields[kFieldLink].isEmpty()
                                 ? n->data.AsHtmlBSGaleryListItemNoImage()
                                 : n->data.AsHtmlGalleryListItemBlueImp(QStringLiteral("NoSerie"));
        lines << n->data.FillNodeContext(QString(), item);
    }
    QString page = templateText;
    page.replace(QStringLiteral("#TITLE#"), first->data.fields[kFieldTitle].toHtmlEscaped());
    page.replace(QStringLiteral("#TITLETEXT#"), first->data.fields[kFieldTitle].toHtmlEscaped());
    page.replace(QStringLiteral("#HTMLIMAGELIST#"), lines.join(QStringLiteral("\r\n")));
    return page;
}

namespace {

void rssItems(const TLinkTree& tree, const TVTNode* node, const QString& author, QStringList& lines, int& count)
{
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        ++count;
        RssAddItem(lines, VTTitlePath(tree, n, QStringLiteral(" - ")), n->data.fields[kFieldLink],
                   n->data.AsHtmlExport(), author, n->data.fields[kFieldDate], QString());
        if (n->firstChild())
            rssItems(tree, n->firstChild(), author, lines, count);
    }
}

} // namespace

QStringList VTnews2RSSExport(const TLinkTree& tree, const TVTNode* from, const TRssExportChannel& channel, int* count)
{
    QStringList lines;
    RssDocumentStart(lines);
    RssOpen(lines);
    RssChannelStart(lines, channel.fileTitle, channel.projectText, channel.siteLink, QString(), channel.projectText,
                    QStringLiteral("nl-nl"), QString());
    int items = 0;
    rssItems(tree, from ? from : tree.firstNode(), channel.author, lines, items);
    RssChannelEnd(lines);
    RssClose(lines);
    if (count)
        *count = items;
    return lines;
}

} // namespace tavo
