/*
 * Makes HTML from the nodes of a link tree: nested sitemap lists, a Bootstrap 4 navigation bar, a
 * news page and a list group page. The tree's selection, check marks and focus decide which nodes
 * appear. Node fields reach the Bootstrap markup through VTNodeContextHtml, which escapes a copy
 * of them and fills the "#...#" placeholders. Pages are built from the outside in: bootstrapPage
 * makes the frame with the shared asset addresses, then the items go into the placeholder left for
 * them. The results are returned as strings and not saved here.
 */
#include "webportal/navlists.h"

#include "foundation/html.h"
#include "foundation/strings.h"
#include "platform/userinteraction.h"
#include "settings/nameaddress.h"
#include "webportal/linkroutines.h"

#include <QStringList>

namespace tavo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Shown when VTNewsPage or VTListGroupPage has no node to start from; the page is then empty.
const QString kNoStartItem = QStringLiteral("Selecteer eerst een startitem");

QString titleOf(const TLinkTree& tree, const TVTNode* node)
{
    return VTNodeField(tree, node, kFieldTitle);
}

// Relies on the order of the check state constants: everything from Checked up to and including
// MixedPressed counts. The sitemap thus keeps a partly checked parent.
bool checkedOrMixed(const TVTNode* node)
{
    return node->checkState >= checkstate::Checked && node->checkState <= checkstate::MixedPressed;
}

// The result begins with a blank because it is put right behind the closing quote of the address.
// For a file from another host the browser can check the hash just when the request is made with
// CORS, hence "crossorigin" beside "integrity".
QString assetAttributes(const QString& integrity)
{
    return integrity.isEmpty()
               ? QString()
               : QStringLiteral(" integrity=\"%1\" crossorigin=\"anonymous\"").arg(HtmlEscape(integrity));
}

// The Bootstrap 4 page frame with its body; the container and the script
// block are filled in before any item text enters the page, so a
// placeholder inside an item is never taken for the page's own.
QString bootstrapPage(const QString& lang, const QString& container)
{
    // Read again for every page, so a change to the shared assets shows in the next page made.
    const TBootstrapPageAssets& a = BootstrapPageAssets();
    QString head =
        QStringLiteral("<!doctype html>\r\n<html lang=\"%1\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                       "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge,chrome=1\">\r\n"
                       "<title>#TITLE#</title>\r\n")
            .arg(lang);
    head += QStringLiteral("<meta name=\"description\" content=\"TAVO\">\r\n");
    head += QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n");
    // An empty address leaves the tag out altogether. Passing both values in one arg call keeps a
    // "%2" inside the address from being taken for the second marker.
    if (!a.cssUrl.isEmpty())
        head += QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"%2>\r\n")
                    .arg(HtmlEscape(a.cssUrl), assetAttributes(a.cssIntegrity));
    QString script;
    const auto addScript = [&script](const QString& url, const QString& integrity) {
        if (!url.isEmpty())
            script += QStringLiteral("<script src=\"%1\"%2></script>\r\n")
                          .arg(HtmlEscape(url), assetAttributes(integrity));
    };
    // The order matters, as browsers run these scripts in page order and Bootstrap 4 needs jQuery
    // and Popper to be there before its own script.
    addScript(a.jqueryUrl, a.jqueryIntegrity);
    addScript(a.popperUrl, a.popperIntegrity);
    addScript(a.scriptUrl, a.scriptIntegrity);
    // The page template has its own line break after the script block, so the last one is cut off.
    // With no scripts at all there is nothing to cut.
    script.chop(kCrLf.size());

    QString page = head + QStringLiteral("</head>\r\n#BODY#\r\n</html>");
    page = ReplaceFirst(
        page, QStringLiteral("#BODY#"),
        QStringLiteral("<body>\r\n<section>\r\n#CONTAINER#\r\n</section>\r\n#SCRIPT#\r\n</body>"));
    // The script goes in before the container, so that a "#SCRIPT#" inside the container's text is
    // not found first.
    page = ReplaceFirst(page, QStringLiteral("#SCRIPT#"), script);
    return ReplaceFirst(page, QStringLiteral("#CONTAINER#"), container);
}

// Writes one level of the sitemap and calls itself for the children. A node that is passed over
// takes its whole subtree with it, and "stop" ends just the level on which it is met.
void siteMapLevel(const QString& prefix, const TLinkTree& tree, const TVTNode* first, bool withIcons,
                  const TVTNode* stop, QStringList& lines)
{
    lines << QStringLiteral("<ul>");
    const QString root = tree.nodeContext().webRoot.toLower();
    for (const TVTNode* node = first; node && node != stop; node = node->nextSibling()) {
        QString link = VTFullLink(tree, node, QStringLiteral("/"));
        // A node needs all of these: an address, a title fit for a menu, a check mark (partly is
        // enough) and being selected.
        if (link.isEmpty() || !VTIsMenuItem(tree, node) || !checkedOrMixed(node) || !node->selected())
            continue;
        link = prefix + link;
        // The question is asked just for addresses under the own web root, as other servers may
        // tell capitals apart. An empty root has to be ruled out, because every address starts
        // with an empty text.
        if (!IsMakerDocsUrl(link) && link != link.toLower() && !root.isEmpty() &&
            link.toLower().startsWith(root)) {
            // Asked once for each such link while the list is being made. The answer changes the
            // address in the output; the tree keeps its own.
            const int answer =
                MessageDlg(QStringLiteral("TAVO verwacht standaard geen hoofdletters in een link\n\r") +
                               link + QStringLiteral("\n\r") + QStringLiteral("Voor u corrigeren ?"),
                           MsgDlgType::mtCustom, mbNo | mbOK);
            if (answer == mrOk)
                link = link.toLower();
        }
        const QString entry =
            withIcons ? VTSitemapLinkWithIcon(tree, node, link) : VTSitemapLink(tree, node, link);
        // The item stays open until the children are written, so that their list is nested inside
        // it.
        lines << QStringLiteral("<li>") + entry;
        if (const TVTNode* child = node->firstChild())
            siteMapLevel(prefix, tree, child, withIcons, stop, lines);
        lines << QStringLiteral("</li>");
    }
    lines << QStringLiteral("</ul>");
}

// Nodes with children give a heading, leaves give a full news item. An unselected parent loses
// just its heading: its children are still visited, unlike in listGroups.
QString newsItems(const TLinkTree& tree, const TVTNode* first)
{
    QStringList items;
    for (const TVTNode* node = first; node; node = node->nextSibling()) {
        if (const TVTNode* child = node->firstChild()) {
            if (node->selected())
                items << VTNodeContextHtml(tree, node, QStringLiteral("#ITEMTITLE#"));
            const QString children = newsItems(tree, child);
            // An empty text would add a blank line when the items are joined.
            if (!children.isEmpty())
                items << children;
            continue;
        }
        if (!node->selected())
            continue;
        QString item =
            QStringLiteral("<hr>\r\n<h3>#ITEMTITLE#</h3><br>\r\n"
                           "<div class=\"news-item row align-items-top align-items-lg-center\">\r\n"
                           "#DIVITEMIMAGE#\r\n#DIVITEMTEXT#\r\n</div>");
        // The image block is filled on its own first; the pass at the end then fills what the text
        // block brings in, such as the date and the link.
        item.replace(
            QStringLiteral("#DIVITEMIMAGE#"),
            VTNodeContextHtml(
                tree, node,
                QStringLiteral("<div class=\"col-md-4 col-xl-3 mb-2 mb-md-0\">\r\n"
                               "<a href=\"#ITEMLINK#\" target=\"_blank\">\r\n<img\r\n"
                               "class=\"img-fluid\"\r\n"
                               "src=\"#ITEMLINKPNG#?auto=compress&cs=tinysrgb&dpr=2&h=750&w=1260\"\r\n"
                               "alt=\"Afbeelding\"\r\n>\r\n</a>\r\n</div>")));
        item.replace(QStringLiteral("#DIVITEMTEXT#"),
                     QStringLiteral(
                         "<div class=\"col-md-8 col-xl-9\">\r\n"
                         "<p class=\"mb-1 text-black-50 small\"><b>#ITEMDATE#</b></p>\r\n"
                         "<p class=\"mb-1\">\r\n#ITEMTEXT#\r\n</p>\r\n"
                         "<a href=\"#ITEMLINK#\"  target=\"_blank\" class=\"text-primary\">Lees meer</a>\r\n"
                         "</div>"));
        // The description is put in before that last pass, so a placeholder written in the
        // description is filled with the fields of this node as well.
        item.replace(QStringLiteral("#ITEMTEXT#"),
                     TextAfterLast(QStringLiteral("</div>"), VTNodeField(tree, node, kFieldDescription)));
        items << VTNodeContextHtml(tree, node, item);
    }
    return items.join(kCrLf);
}

// An unselected node is left out together with everything below it. A selected node with children
// becomes a headed group around the result of the next level, a selected leaf becomes one list
// item.
QString listGroups(const TLinkTree& tree, const TVTNode* first)
{
    QStringList groups;
    for (const TVTNode* node = first; node; node = node->nextSibling()) {
        if (!node->selected())
            continue;
        if (const TVTNode* child = node->firstChild()) {
            QString group =
                QStringLiteral("<h1>#ITEMTITLE#</h1>\r\n<div class=\"row align-items-top mx-n1\">\r\n"
                               "#LISTGROUPCOLUMNUL#\r\n</div>");
            group.replace(QStringLiteral("#LISTGROUPCOLUMNUL#"),
                          QStringLiteral("<div class=\"col-12 col-md-6 col-lg-4 px-1 mb-3 mb-md-0\">\r\n"
                                         "<ul class=\"list-group\">\r\n#LISTITEMS#\r\n</ul>\r\n</div>"));
            // The group is filled with its own fields while "#LISTITEMS#" is still open. The
            // finished children go in afterwards, so their text is not run through the fields of
            // the parent.
            group = VTNodeContextHtml(tree, node, group);
            groups << ReplaceFirst(group, QStringLiteral("#LISTITEMS#"), listGroups(tree, child));
            continue;
        }
        QString item = QStringLiteral("<li class=\"list-group-item p-2\">\r\n<div class=\"row mx-n2\">\r\n"
                                      "#DIVITEMIMAGE#\r\n#DIVITEMTEXT#\r\n</div>\r\n</li>");
        item.replace(QStringLiteral("#DIVITEMIMAGE#"),
                     VTNodeContextHtml(
                         tree, node,
                         QStringLiteral("<div class=\"col-4 col-xl-3 px-2\">\r\n<img\r\n"
                                        "class=\"img-fluid\"\r\n"
                                        "src=\"#ITEMLINKPNG#?auto=compress&cs=tinysrgb&dpr=2&h=750&w=1260\" "
                                        "alt=\"#IMAGE.ALT#\"\r\n>\r\n</div>")));
        item.replace(
            QStringLiteral("#DIVITEMTEXT#"),
            QStringLiteral("<div class=\"col-8 col-xl-9 px-2\">\r\n<h5 class=\"mb-1\">#ITEMTITLE#</h5>\r\n"
                           "<p class=\"mb-0\">#ITEMTEXT#</p>\r\n</div>"));
        // As in the news items, the description goes in before the item as a whole is filled.
        item.replace(QStringLiteral("#ITEMTEXT#"),
                     TextAfterLast(QStringLiteral("</div>"), VTNodeField(tree, node, kFieldDescription)));
        groups << VTNodeContextHtml(tree, node, item);
    }
    return groups.join(kCrLf);
}

} // namespace

// Each hash belongs to the exact file at its address. Changing a version means changing both, or
// the browser refuses to load the file.
TBootstrapPageAssets TBootstrapPageAssets::Defaults()
{
    TBootstrapPageAssets a;
    a.cssUrl = QStringLiteral("https://stackpath.bootstrapcdn.com/bootstrap/4.3.1/css/bootstrap.min.css");
    a.cssIntegrity =
        QStringLiteral("sha384-ggOyR0iXCbMQv3Xipma34MD+dH/1fQ784/j6cY/iJTQUOhcWr7x9JvoRxT2MZw1T");
    a.jqueryUrl = QStringLiteral("https://code.jquery.com/jquery-3.3.1.slim.min.js");
    a.jqueryIntegrity =
        QStringLiteral("sha384-q8i/X+965DzO0rT7abK41JStQIAqVgRVzpbzo5smXKp4YfRvH+8abtTE1Pi6jizo");
    a.popperUrl = QStringLiteral("https://cdnjs.cloudflare.com/ajax/libs/popper.js/1.14.7/umd/popper.min.js");
    a.popperIntegrity =
        QStringLiteral("sha384-UO2eT0CpHqdSJQ6hJty5KVphtPhzWj9WO1clHTMGa3JDZwrnQq4sF86dIHNDz0W1");
    a.scriptUrl = QStringLiteral("https://stackpath.bootstrapcdn.com/bootstrap/4.3.1/js/bootstrap.min.js");
    a.scriptIntegrity =
        QStringLiteral("sha384-JjSmVgyd0p3pXB1rRibZUAYoIIy6OrQ6VrjIEaFf/nJGzIxFDsf4x0xIM+B07jRM");
    return a;
}

// The assets are set to the defaults at the first call and live until the program ends. The
// reference is writable, so a change by one caller holds for all pages made later.
TBootstrapPageAssets& BootstrapPageAssets()
{
    static TBootstrapPageAssets assets = TBootstrapPageAssets::Defaults();
    return assets;
}

// The single way by which node fields enter the Bootstrap markup. A missing node gives "#", the
// root gives nothing. The path handed on is that of the parent, not of the node.
QString VTNodeContextHtml(const TLinkTree& tree, const TVTNode* node, const QString& html)
{
    if (!node)
        return QStringLiteral("#");
    if (node->isRoot())
        return {};
    // Escaping is done in a copy, so the tree keeps the plain text. Titles must arrive unescaped:
    // an "&amp;" made earlier would turn into "&amp;amp;".
    TNodeData data = node->data;
    data.fields[kFieldTitle] = HtmlEscape(data.fields[kFieldTitle]);
    data.fields[kFieldDate] = HtmlEscape(data.fields[kFieldDate]);
    const QString link = data.fields[kFieldLink];
    // An address that IsSafeLinkAddress rejects becomes empty, so the entry keeps its title but
    // leads nowhere. The same goes for the parent's path below.
    data.fields[kFieldLink] = IsSafeLinkAddress(link) ? HtmlEscape(link) : QString();
    QString path = VTFullLink(tree, node->parent, QStringLiteral("/"));
    path = IsSafeLinkAddress(path) ? HtmlEscape(path) : QString();
    return data.FillNodeContext(tree.nodeContext(), path, html);
}

bool VTIsMenuItem(const TLinkTree& tree, const TVTNode* node)
{
    const QString title = titleOf(tree, node);
    return !title.isEmpty() && !title.startsWith(u'.');
}

// A title "Tekeningen 2D" gives the image "/images/tekeningen.png". The image address also serves
// as the alternative text.
QString MenuIconImg(const QString& title)
{
    const QString icon =
        HtmlEscape(QStringLiteral("/images/") + FirstWord(title).toLower() + QStringLiteral(".png"));
    // Both values go into one arg call, so a "%2" in a title stays as it is.
    return QStringLiteral("<img title=\"%1\" src=\"%2\"  height=\"32\" alt=\"%2\">")
        .arg(HtmlEscape(title), icon);
}

QString VTSitemapLink(const TLinkTree& tree, const TVTNode* node, const QString& link)
{
    QString entry = HtmlLink(HtmlEscape(titleOf(tree, node)), link, QStringLiteral("fr_main"));
    const QString root = tree.nodeContext().webRoot.toLower();
    // The feed button is kept for leaves deeper than level 1 whose address contains the web root,
    // compared in lower case. Without a web root there are no buttons, as an empty text would be
    // found in every address.
    if (node && !root.isEmpty() && link.toLower().contains(root) && !node->firstChild() &&
        node->level() > 1 && IsSafeLinkAddress(link))
        entry = HtmlRssButton(link) + u' ' + entry;
    return entry;
}

QString VTSitemapLinkWithIcon(const TLinkTree& tree, const TVTNode* node, const QString& link)
{
    const QString title = titleOf(tree, node);
    const TVTNode* focused = tree.focusedNode();
    // Icons are shown on the level of the focused node alone. Without a focus the level is taken
    // as 0.
    const int focusLevel = focused ? focused->level() : 0;
    const QString icon = node && node->level() == focusLevel ? MenuIconImg(title) : QString();
    return HtmlLink(icon + HtmlEscape(title), link, QStringLiteral("fr_main"));
}

// Covers the start node, its following siblings and their descendants; without a start it begins
// at the first node of the tree. Every line ends in a line break, the last one too.
QString VTTavoSiteMapUL(const QString& prefix, const TLinkTree& tree, const TVTNode* start, bool withIcons,
                        const TVTNode* stop)
{
    const TVTNode* first = start ? start : tree.firstNode();
    QStringList lines;
    siteMapLevel(prefix, tree, first, withIcons, stop, lines);
    QString result;
    for (const QString& line : lines)
        result += line + kCrLf;
    return result;
}

QString VTSiteMapULStart(const QString& prefix, const TLinkTree& tree, const TVTNode* node, bool withIcons)
{
    // Falls back on the first selected node and gives an empty text when there is none, whereas
    // VTTavoSiteMapUL would take the whole tree.
    const TVTNode* start = node ? node : VTFirstSelected(tree);
    if (!start)
        return {};
    return VTTavoSiteMapUL(prefix, tree, start, withIcons);
}

// When nothing is selected, VTSiteMapULStart gets no node, searches once more in vain and returns
// an empty text.
QString VTSiteMapULFirstSelected(const QString& prefix, const TLinkTree& tree, bool withIcons)
{
    return VTSiteMapULStart(prefix, tree, VTFirstSelected(tree), withIcons);
}

// The links in the navigation bar are the absolute ones of the selected
// nodes; the page gets them without rewriting the tree.
namespace {
QString navContext(const TLinkTree& tree, const TVTNode* node, const QString& html)
{
    // Unselected nodes, and those without an absolute address, are filled with the link as it is
    // stored.
    if (!node || !node->selected())
        return VTNodeContextHtml(tree, node, html);
    const QString absolute = VTNodeLinkOrPath(tree, node);
    if (absolute.isEmpty())
        return VTNodeContextHtml(tree, node, html);
    // A stand-alone node with the changed link takes the place of the real one. It needs the
    // parent as well, because VTNodeContextHtml works out the path from there; children and
    // siblings are not used.
    TVTNode copy;
    copy.data = node->data;
    copy.data.fields[kFieldLink] = absolute;
    copy.parent = node->parent;
    return VTNodeContextHtml(tree, &copy, html);
}
} // namespace

// Refuses a missing node and a dotted title. An empty title passes here, while BS4DropdownItem
// turns it down through VTIsMenuItem.
QString BS4NavItem(const TLinkTree& tree, const TVTNode* node)
{
    if (!node || titleOf(tree, node).startsWith(u'.'))
        return {};
    return navContext(
        tree, node,
        QStringLiteral(
            "<li class=\"nav-item\"><a class=\"nav-link\" href=\"#ITEMLINK#\">#ITEMTITLE#</a></li>"));
}

QString BS4DropdownItem(const TLinkTree& tree, const TVTNode* node)
{
    if (!VTIsMenuItem(tree, node))
        return {};
    return navContext(tree, node,
                      QStringLiteral("<a class=\"dropdown-item\" href=\"#ITEMLINK#\">#ITEMTITLE#</a>"));
}

// Shows one level of children; anything deeper does not appear in the bar. Here a child must pass
// checked(), not the wider test of the sitemap.
QString BS4NavDropdown(const TLinkTree& tree, const TVTNode* node)
{
    if (!node)
        return {};
    QStringList items;
    for (const TVTNode* child = node->firstChild(); child; child = child->nextSibling()) {
        if (!child->checked())
            continue;
        const QString item = BS4DropdownItem(tree, child);
        if (!item.isEmpty())
            items << item;
    }
    // With no child to show, an empty menu would open, so the node becomes a plain link instead.
    if (items.isEmpty())
        return BS4NavItem(tree, node);
    const QString dropdown = navContext(
        tree, node,
        QStringLiteral(
            "<li class=\"nav-item dropdown\">\r\n"
            "<a class=\"nav-link dropdown-toggle\" href=\"#\" id=\"#ITEMTITLE#\" data-toggle=\"dropdown\">"
            "#ITEMTITLE#</a>\r\n<div class=\"dropdown-menu\">\r\n#DROPDOWN-MENU#\r\n</div>\r\n</li>"));
    // The items are complete by now and go in last, so the fields of the parent are not filled
    // into them.
    return ReplaceFirst(dropdown, QStringLiteral("#DROPDOWN-MENU#"), items.join(kCrLf));
}

// Takes the given node and its following siblings, or the top level when there is none. An
// unchecked node is left out with its children.
QString BS4NavbarUL(const TLinkTree& tree, const TVTNode* node)
{
    QStringList lines;
    lines << QStringLiteral("<ul class=\"navbar-nav\">");
    for (const TVTNode* n = node ? node : tree.firstNode(); n; n = n->nextSibling()) {
        if (!n->checked())
            continue;
        const QString item = n->firstChild() ? BS4NavDropdown(tree, n) : BS4NavItem(tree, n);
        if (!item.isEmpty())
            lines << item;
    }
    lines << QStringLiteral("</ul>");
    return lines.join(kCrLf);
}

// The button finds the part it folds through the id "collapsibleNavbar", so the two names must
// stay equal, and a page can hold one such bar.
QString BS4Navbar(const TLinkTree& tree, const TVTNode* node)
{
    const QString bar =
        QStringLiteral("<nav class=\"navbar navbar-expand-md bg-light navbar-light\">\r\n"
                       "<a class=\"navbar-brand\" href=\"#\"><img src=\"/images/btnlogo.png\" alt=\"Logo\" "
                       "style=\"width:32px;\"></a>\r\n"
                       "<button class=\"navbar-toggler\" type=\"button\" data-toggle=\"collapse\" "
                       "data-target=\"#collapsibleNavbar\">\r\n"
                       "<span class=\"navbar-toggler-icon\"></span></button>\r\n"
                       "<div class=\"collapse navbar-collapse\" "
                       "id=\"collapsibleNavbar\">\r\n#BS4NAVBAR-UL#\r\n</div>\r\n</nav>");
    return ReplaceFirst(bar, QStringLiteral("#BS4NAVBAR-UL#"), BS4NavbarUL(tree, node));
}

QString BS4NavbarPage(const TLinkTree& tree)
{
    return bootstrapPage(QStringLiteral("nl"), BS4Navbar(tree, tree.firstNode()));
}

// Starts at the node that VTFocusFirstSelected returns and therefore needs a tree it may change.
// That node and its following siblings make up the page.
QString VTNewsPage(TLinkTree& tree)
{
    const TVTNode* focused = VTFocusFirstSelected(tree);
    if (!focused) {
        ShowMessage(kNoStartItem);
        return {};
    }
    QString page = bootstrapPage(
        QStringLiteral("nl"), QStringLiteral("<div class=\"container\">\r\n#LISTGROUP#\r\n<hr>\r\n</div>"));
    // The items are put in as the last step, so their text is not searched for the placeholders of
    // the page frame.
    return ReplaceFirst(page, QStringLiteral("#LISTGROUP#"), newsItems(tree, focused));
}

// Uses the focus as it stands and does not look for a selected node, so the user has to have
// chosen a start item. Its siblings further down are listed too.
QString VTListGroupPage(const TLinkTree& tree)
{
    const TVTNode* focused = tree.focusedNode();
    if (!focused) {
        ShowMessage(kNoStartItem);
        return {};
    }
    const QString page = bootstrapPage(
        QStringLiteral("en"),
        QStringLiteral(
            "<div class=\"container\">\r\n<h1>#ITEMTITLE#</h1>\r\n"
            "<div class=\"row align-items-top mx-n1\">\r\n"
            "<div class=\"col-12 col-md-6 col-lg-4 px-1 mb-3 mb-md-0\">\r\n"
            "<ul class=\"list-group\">\r\n#LISTGROUP#\r\n</ul>\r\n</div>\r\n</div>\r\n<hr>\r\n</div>"));
    return ReplaceFirst(page, QStringLiteral("#LISTGROUP#"), listGroups(tree, focused));
}

} // namespace tavo
