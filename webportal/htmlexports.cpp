/*
 * Turns a link tree into text: HTML pages, galleries, an RSS feed, a map and plain lines. Most
 * functions walk a row of siblings and recurse into the children, or follow nextNode through the
 * tree, and collect lines or fill markers in a template. Two separate node states steer what is
 * taken: the page, the galleries and the text export go by selected, while VTHtmlItems,
 * VTHtmlComposite and VTnews2Map go by the check mark. Only VTSelectedToThumbnailItems writes to
 * the tree.
 */
#include "webportal/htmlexports.h"

#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "settings/imageitem.h"
#include "webportal/linkroutines.h"
#include "webportal/rsswriter.h"
#include "webportal/treecommands.h"

#include "foundation/strings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <functional>

namespace tavo {

QString VTNodeHtmlItem(const TLinkTree& tree, const TVTNode* node, bool asHeading, bool withDescription)
{
    if (!node || node->isRoot() || !node->selected())
        return {};
    const QString title = node->data.fields[kFieldTitle];
    if (title.startsWith(QLatin1Char('#')) || title.contains(QLatin1String("#=")))
        return {};
    const QString link = node->data.fields[kFieldLink];
    // Escaped before the anchor is put around it; escaping afterwards would turn the tag itself
    // into visible text.
    QString text = title.toHtmlEscaped();
    if (!link.isEmpty() && !link.startsWith(QLatin1Char('?'))) {
        const QString full = VTFullLink(tree, node, QStringLiteral("/"));
        if (!full.isEmpty())
            text = QStringLiteral("<a href=\"") + PathToUrl(full).toHtmlEscaped() + QStringLiteral("\">") +
                   text + QStringLiteral("</a>");
    }
    QString html;
    // An item without a title gets no empty heading, but its description can still follow.
    if (!text.isEmpty())
        html = asHeading ? HtmlHeading(text, node->level())
                         : QStringLiteral("<b>") + text + QStringLiteral("</b><br>");
    if (withDescription && !node->data.fields[kFieldDescription].isEmpty())
        html +=
            node->data.AsHtmlExport(tree.nodeContext()) + (asHeading ? QString() : QStringLiteral("<br>"));
    return html;
}

QString VTHtmlItems(const TLinkTree& tree, const TVTNode* node)
{
    const TNodeContext context = tree.nodeContext();
    QString text;
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        // An unchecked node drops out with its whole sub-tree, because children are reached only
        // from here.
        if (!n->checked())
            continue;
        text += n->data.FillNodeContext(context, QString(), n->data.fields[kFieldDescription]);
        // Children reach the output only through the marker: a parent whose text lacks it shows
        // its own description alone. The recursion applies the same rule to each deeper row.
        if (text.contains(QLatin1String("#CHILDNODES#")) && n->firstChild())
            text.replace(QStringLiteral("#CHILDNODES#"),
                         QStringLiteral("\r\n") + VTHtmlItems(tree, n->firstChild()));
    }
    return text;
}

namespace {

// Adds one row of siblings and, depth first, their children. With asList the items go out as bare
// lines; without it each row is a <ul> with its items in <li>. The count also takes unselected
// nodes of a visited row, but not what lies below them: a selected node with two leaves next to an
// unselected node with three gives 1 + 2 + 1 = 4.
void DoHtmlitems(const TLinkTree& tree, const TVTNode* node, QStringList& lines, bool withDescription,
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
            // Variable items come back empty and must not leave an empty bullet.
            if (!item.isEmpty())
                lines << (asList ? item : QStringLiteral("<li>") + item + QStringLiteral("</li>"));
        } else if (asList) {
            lines << item;
            DoHtmlitems(tree, n->firstChild(), lines, withDescription, withHeaders, asList, count);
        } else {
            // The <li> stays open during the recursion, so the children's <ul> lies inside their
            // parent's item. It is written even for an empty item, since the nested list needs it.
            lines << QStringLiteral("<li>") << item;
            DoHtmlitems(tree, n->firstChild(), lines, withDescription, withHeaders, asList, count);
            lines << QStringLiteral("</li>");
        }
    }
    if (!asList)
        lines << QStringLiteral("</ul>");
}

// Puts the top row out as headings, outside any list, and leaves the deeper rows to DoHtmlitems.
// An unselected top node gives an empty line here, yet its children are still walked, whereas
// DoHtmlitems skips the whole sub-tree.
void DoHtmlitemsHeaders(const TLinkTree& tree, const TVTNode* node, QStringList& lines, bool withDescription,
                        bool asList, int& count)
{
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        ++count;
        const QString item = VTNodeHtmlItem(tree, n, true, withDescription);
        if (n->firstChild()) {
            lines << item;
            DoHtmlitems(tree, n->firstChild(), lines, withDescription, true, asList, count);
        } else if (!item.isEmpty()) {
            lines << item;
        }
    }
}

} // namespace

QStringList VTtavo2HtmlMemo(const TLinkTree& tree, bool asList, bool withDescription, bool withHeaders,
                            int* count)
{
    QStringList lines;
    int walked = 0;
    if (tree.isEmpty()) {
        if (count)
            *count = 0;
        return lines;
    }
    const QString title = tree.firstNode()->data.fields[kFieldTitle];
    HtmlHead5Bootstrap(title.isEmpty() ? QStringLiteral("Collectie") : title,
                       QStringLiteral("/css/tavomain.css"), lines);
    HtmlContainerOpen(lines);
    // A tree of another kind takes the heading form whatever withHeaders says. DoHtmlitems is
    // called directly only for a collection without headers.
    if (tree.kind() != TLinkTree::Kind::Collection || withHeaders)
        DoHtmlitemsHeaders(tree, tree.firstNode(), lines, withDescription, asList, walked);
    else
        DoHtmlitems(tree, tree.firstNode(), lines, withDescription, withHeaders, asList, walked);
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
        // With first node F holding a and b, and G next to F, the walk takes a and b; G then
        // climbs to null without meeting F and ends it. Stopping is enough, because in tree order
        // nothing after G can lie under F again. Without children the walk starts at F and runs
        // through the whole tree.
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

namespace {

bool isImageLink(const QString& link)
{
    // Each entry starts with ";.", and the extension is looked up with the same prefix: "PNG"
    // becomes ";.png" and is found, "pg" is not. A .jpeg file does not count as an image.
    static const QString images = QStringLiteral(";.jpg;.png;.gif;.ico;.bmp");
    const QString ext = QFileInfo(link).suffix().toLower();
    // An empty extension has to be refused first, as a bare ";." occurs in the list.
    return !ext.isEmpty() && images.contains(QStringLiteral(";.") + ext);
}

// The thumbnail and BIM galleries: the template with the first node's title
// and description and one line per gallery node; a Bootstrap description
// is its own item, else `item` makes it.
QString bootstrapGallery(const TLinkTree& tree, const QString& templateText,
                         const std::function<QString(const TNodeContext&, const TNodeData&)>& item)
{
    const TVTNode* first = tree.firstNode();
    if (!first)
        return {};
    const TNodeContext context = tree.nodeContext();
    QStringList lines;
    for (const TVTNode* n : VTGalleryNodes(tree)) {
        const QString html = TTavoImageBS::HtmlContainsBootstrap(n->data.fields[kFieldDescription])
                                 ? n->data.AsHtmlExport(context)
                                 : item(context, n->data);
        lines << n->data.FillNodeContext(context, QString(), html) + QStringLiteral("\r\n");
    }
    QString page = templateText;
    // The title is escaped, but the description goes in as HTML. The item list is filled in last,
    // so a "#TITLE#" still standing in an item is not replaced by the page title.
    page.replace(QStringLiteral("#TITLE#"), first->data.fields[kFieldTitle].toHtmlEscaped());
    page.replace(QStringLiteral("#TITLETEXT#"), first->data.fields[kFieldDescription]);
    // Joined with nothing, because each line already ends in a line break.
    page.replace(QStringLiteral("#HTMLIMAGELIST#"), lines.join(QString()));
    return page;
}

} // namespace

QString VTThumbnailGallery(const TLinkTree& tree, const QString& templateText)
{
    return bootstrapGallery(tree, templateText, [](const TNodeContext& context, const TNodeData& d) {
        return isImageLink(d.fields[kFieldLink]) ? d.AsHtmlBSGaleryListItem(context, 300, 300)
                                                 : d.AsHtmlBSGaleryListItemNoImage();
    });
}

QString VTBimGallery(const TLinkTree& tree, const QString& templateText, const QString& rootLink)
{
    return bootstrapGallery(tree, templateText, [&](const TNodeContext& context, const TNodeData& d) {
        return d.AsHtmlBIMGaleryListItemNoImage(context, rootLink);
    });
}

QString VTTavoGalleryBlueImp(const TLinkTree& tree, const QString& templateText)
{
    const TVTNode* first = tree.firstNode();
    if (!first)
        return {};
    const TNodeContext context = tree.nodeContext();
    QStringList lines;
    for (const TVTNode* n : VTGalleryNodes(tree)) {
        // The choice rests on the link being empty, not on its file type, and a Bootstrap
        // description gets no separate treatment as it does in bootstrapGallery.
        const QString item = n->data.fields[kFieldLink].isEmpty()
                                 ? n->data.AsHtmlBSGaleryListItemNoImage()
                                 : n->data.AsHtmlGalleryListItemBlueImp(QStringLiteral("NoSerie"));
        lines << n->data.FillNodeContext(context, QString(), item);
    }
    QString page = templateText;
    page.replace(QStringLiteral("#TITLE#"), first->data.fields[kFieldTitle].toHtmlEscaped());
    page.replace(QStringLiteral("#TITLETEXT#"), first->data.fields[kFieldTitle].toHtmlEscaped());
    page.replace(QStringLiteral("#HTMLIMAGELIST#"), lines.join(QStringLiteral("\r\n")));
    return page;
}

namespace {

// Writes each node before its children, so the feed follows the tree order. Neither selection nor
// check marks are looked at, and variable items are written too.
void DoXMLitems(const TLinkTree& tree, const TVTNode* node, const QString& author, QStringList& lines,
                int& count)
{
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        ++count;
        RssAddItem(lines, VTTitlePath(tree, n, QStringLiteral(" - ")), n->data.fields[kFieldLink],
                   n->data.AsHtmlExport(tree.nodeContext()), author, n->data.fields[kFieldDate], QString());
        if (n->firstChild())
            DoXMLitems(tree, n->firstChild(), author, lines, count);
    }
}

} // namespace

QStringList VTnews2RSSExport(const TLinkTree& tree, const TVTNode* from, const TRssExportChannel& channel,
                             int* count)
{
    QStringList lines;
    RssDocumentStart(lines);
    RssOpen(lines);
    RssChannelStart(lines, channel.fileTitle, channel.projectText, channel.siteLink, QString(),
                    channel.projectText, QStringLiteral("nl-nl"), QString());
    int items = 0;
    // Without a start node the whole tree is exported. If there is no first node either, the loop
    // does not run and the result is a complete feed with no items and a count of 0.
    DoXMLitems(tree, from ? from : tree.firstNode(), channel.author, lines, items);
    RssChannelEnd(lines);
    RssClose(lines);
    if (count)
        *count = items;
    return lines;
}

QStringList VTHtmlComposite(const TLinkTree& tree, const TVTNode* node)
{
    Q_UNUSED(tree);
    QStringList lines;
    for (const TVTNode* n = node; n; n = n->nextSibling()) {
        if (!n->checked())
            continue;
        // Goes two levels deep at most: a leaf gives its description with the markers unfilled, a
        // parent's own description is left out, and grandchildren are not read.
        if (!n->firstChild()) {
            lines << n->data.fields[kFieldDescription];
            continue;
        }
        for (const TVTNode* c = n->firstChild(); c; c = c->nextSibling()) {
            if (!c->checked())
                continue;
            QString text = c->data.fields[kFieldDescription];
            text.replace(QStringLiteral("#TITLE#"), c->data.fields[kFieldTitle]);
            // The text is itself the description, so this marker inserts a second copy. replace
            // does not search again in what it has just inserted, so a description naming itself
            // grows once and does not loop.
            text.replace(QStringLiteral("#DESCRIPTION#"), c->data.fields[kFieldDescription]);
            text.replace(QStringLiteral("#LINK#"), c->data.fields[kFieldLink]);
            lines << text;
        }
    }
    return lines;
}

QString MediaGalleryItem(const QString& file)
{
    // Backslashes become slashes so that QFileInfo can split Windows paths on other platforms too:
    // "D:\foto\zee\a.jpg" gives the title "a.jpg" and the series "zee".
    const QFileInfo info(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QString item = QStringLiteral("<a href=\"#ITEMLINK#\" title=\"#ITEMTITLE#\" data-gallery=\"#ITEMSERIE#\">"
                                  "<img src=\"#ITEMLINK#\" alt=\"#ITEMTITLE#\" height=\"200\"></a>");
    item.replace(QStringLiteral("#ITEMLINK#"), PathToUrl(file).toHtmlEscaped());
    item.replace(QStringLiteral("#ITEMTITLE#"), info.fileName().toHtmlEscaped());
    item.replace(QStringLiteral("#ITEMSERIE#"), info.dir().dirName().toHtmlEscaped());
    return item;
}

QString MediaGalleryFromList(const QStringList& files, const QString& templateText)
{
    if (files.isEmpty() || templateText.isEmpty())
        return QStringLiteral("Geen afbeeldingen om te vertonen");
    QString folder = files.first();
    // Paths may mix both separators, so the later one counts. For "foto/zee/a.jpg" the cut is 8
    // and the folder "foto/zee/"; a bare file name gives -1 and an empty folder.
    const qsizetype cut =
        std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    folder = cut >= 0 ? folder.left(cut + 1) : QString();
    QStringList items;
    for (const QString& f : files)
        items << MediaGalleryItem(f);
    QString page = templateText;
    page.replace(QStringLiteral("#TITLE#"), folder.toHtmlEscaped());
    // arg works on the literal before the folder is put in front, so a "%1" in a folder name stays
    // as it is.
    page.replace(QStringLiteral("#TITLETEXT#"),
                 (folder + QStringLiteral(" (%1 items)").arg(files.size())).toHtmlEscaped());
    page.replace(QStringLiteral("#HTMLIMAGELIST#"), items.join(QStringLiteral("\r\n")));
    return page;
}

QStringList VTnews2Map(const TLinkTree& tree)
{
    QStringList lines;
    HtmlPageStart(QStringLiteral("Kaart van documenten"), QStringLiteral("/css/iee.css"), lines);
    for (const TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        // Leaving a node out does not leave out its children: nextNode still visits them, unlike
        // the recursion in VTHtmlItems.
        if (n->checkState != checkstate::Checked)
            continue;
        const int depth = n->level() + 2; // the node up to and including the hidden root
        // Adding the depth to the position shifts deeper rows along, while siblings stay 50 apart.
        // Level 1 and row 2 give depth 3 and position 3, so the coordinates are 150 and 300.
        const int position = n->row + 1;
        const QString link = n->data.fields[kFieldLink];
        HtmlAddPositionedImageLink(FileTypeIconUrl(link), n->data.fields[kFieldTitle],
                                   PathToUrl(VTFullLink(tree, n, QStringLiteral("/"))), depth * 50,
                                   (depth + position) * 50, 32, 32, lines);
    }
    HtmlPageEnd(lines);
    return lines;
}

QStringList VTTreeviewLines(const TVTNode* from)
{
    QStringList lines;
    // Only this row is listed; children are not walked.
    for (const TVTNode* n = from; n; n = n->nextSibling())
        lines << QString(n->level(), QLatin1Char('\t')) + n->data.fields[kFieldTitle];
    return lines;
}

bool VTIsVariableItem(const TVTNode* node)
{
    if (!node || node->isRoot())
        return false;
    const QString& title = node->data.fields[kFieldTitle];
    // Both conditions must hold: "#NAME#=x" is a variable, "a#=b" is not. VTNodeHtmlItem is
    // stricter and hides a title that meets either one.
    return title.startsWith(QLatin1Char('#')) && title.contains(QLatin1String("#="));
}

QStringList VTree2Varlist(const TLinkTree& tree, const TVTNode* node)
{
    QStringList vars;
    const TVTNode* first = tree.firstNode();
    // Each round steps to the previous sibling, or from row 0 to the parent. From c in a row a, b,
    // c under the second top-level node Y, it visits c, b, a and Y and stops at the first node.
    // Children of earlier siblings are not searched.
    for (const TVTNode* n = node; n && !n->isRoot() && n != first;) {
        if (VTIsVariableItem(n))
            vars << n->data.fields[kFieldTitle];
        // Relies on row being the node's index in its parent's children. The parent exists, as the
        // loop condition has ruled out the root.
        if (n->row > 0)
            n = n->parent->children[static_cast<size_t>(n->row - 1)].get();
        else
            n = n->parent;
    }
    return vars;
}

QStringList VTSelectedToText(const TLinkTree& tree, const QString& format)
{
    const QString f = format.isEmpty() ? QStringLiteral("#ITEMTITLE#\t#ITEMLINK#") : format;
    const TNodeContext context = tree.nodeContext();
    QStringList lines;
    for (const TVTNode* n : VTSelectedNodes(tree))
        lines << n->data.AsTxtExport(context, f);
    return lines;
}

namespace {
// Stored in the description with its markers unfilled. It must keep starting with "<div" and
// holding class="thumbnail", because VTHasThumbnail recognises it by these; otherwise a second run
// would put another block in front.
const QString kThumbnailTemplate =
    QStringLiteral("<div class=\"col-xl-1 col-lg-2 col-md-3 col-sm-4 col-xs-6\"><div  class=\"thumbnail\"><a "
                   "href=\"#ITEMLINK#\">#ITEMTITLE#<img src=\"#ITEMLINKPNG#\" alt=\"#ALTTEXT#\" "
                   "style=\"width:#WIDTH#px\"></a><p>#ITEMTEXT#</p></div></div>");
}

bool VTHasThumbnail(const TVTNode* node)
{
    if (!node)
        return false;
    const QString d = node->data.fields[kFieldDescription].trimmed();
    // Searched in the whole description, since in the template the class sits on the second div.
    // The closing quote must follow the name, so a longer class list such as "thumbnail wide" does
    // not match.
    static const QRegularExpression thumbnailClass(QStringLiteral("class\\s*=\\s*[\"']thumbnail[\"']"),
                                                   QRegularExpression::CaseInsensitiveOption);
    return d.startsWith(QLatin1String("<div"), Qt::CaseInsensitive) && thumbnailClass.match(d).hasMatch();
}

int VTSelectedToThumbnailItems(TLinkTree& tree)
{
    int changed = 0;
    for (TVTNode* n : VTSelectedNodes(tree)) {
        // Makes the command repeatable: nodes that already have a block are neither changed nor
        // counted.
        if (VTHasThumbnail(n))
            continue;
        QString d = n->data.fields[kFieldDescription];
        tree.setField(n, kFieldDescription,
                      kThumbnailTemplate + QStringLiteral("\r\n") + d +
                          (d.isEmpty() ? QString() : QStringLiteral("\r\n")));
        ++changed;
    }
    return changed;
}

int VTlayoutImageIndex(const TVTExportLayout& layout)
{
    // The values run from 125 with all switches off to 132 with all on. The default layout,
    // without list but with headers and description, gives 132 - 1 = 131.
    return 132 - (layout.asList ? 0 : 1) - (layout.description ? 0 : 4) - (layout.headers ? 0 : 2);
}

TVTExportLayout VTlayoutNext(int imageIndex)
{
    // Pictures 125 to 129 give 1 to 5, and any other index gives 0. The bits are then read as
    // switches: 1 is the list, 2 the headers, and 4 works the other way round, set meaning no
    // description. Picture 126 gives 2: no list, headers and description on, which is picture 131.
    // Picture 132 gives 0: only the description on, which is picture 129.
    int i = imageIndex < 125 || imageIndex >= 130 ? 0 : imageIndex - 124;
    TVTExportLayout layout;
    layout.asList = i & 1;
    layout.headers = i & 2;
    layout.description = !(i & 4);
    return layout;
}

} // namespace tavo
