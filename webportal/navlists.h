#pragma once

// Navigation lists and Bootstrap 4 pages made from a link tree: the nested
// menu list of the sitemap and the left index frame, the navigation bar of the
// front page, a news page and a list-group page of the selected items.
//
// A menu item is a node whose title is not empty and does not begin with "."
// (web users never appear in a list). Titles, dates and links of the nodes
// are data and are HTML-escaped where they enter a page; a link the link
// writers refuse (a script or local-file scheme) becomes "#". Descriptions
// are item templates and are placed as they stand.

#include <QString>

namespace tavo {

class TLinkTree;
struct TVTNode;

// The outside style sheet and scripts of the Bootstrap pages. The defaults
// are the public content-delivery addresses with their published integrity
// hashes; an installation (or a test) may point them at local copies, and an
// empty integrity leaves that attribute out.
struct TBootstrapPageAssets
{
    QString cssUrl;
    QString cssIntegrity;
    QString jqueryUrl;
    QString jqueryIntegrity;
    QString popperUrl;
    QString popperIntegrity;
    QString scriptUrl;
    QString scriptIntegrity;

    static TBootstrapPageAssets Defaults();
};
TBootstrapPageAssets& BootstrapPageAssets();

// The node's placeholders filled as VTNodeContext does, with the title, the
// date and the link escaped (an unsafe link as "#"); nil gives "#".
QString VTNodeContextHtml(const TLinkTree& tree, const TVTNode* node, const QString& html);

// A menu item: the title is not empty and does not begin with ".".
bool VTIsMenuItem(const TLinkTree& tree, const TVTNode* node);

// ---- nested menu lists ----

// The menu icon of a title: <img title=.. src="/images/<first word>.png" ...>.
QString MenuIconImg(const QString& title);
QString VTSitemapLink(const TLinkTree& tree, const TVTNode* node, const QString& link);
QString VTSitemapLinkWithIcon(const TLinkTree& tree, const TVTNode* node, const QString& link);
// The nested list of the checked and selected menu items from the start node
// (nil: the first node) over its following siblings, each level ending just
// before the stop node; lines end in CR LF.
QString VTTavoSiteMapUL(const QString& prefix, const TLinkTree& tree, const TVTNode* start, bool withIcons,
                        const TVTNode* stop = nullptr);
// The list from the node (nil: the first selected node); "" without one.
QString VTSiteMapULStart(const QString& prefix, const TLinkTree& tree, const TVTNode* node, bool withIcons);
QString VTSiteMapULFirstSelected(const QString& prefix, const TLinkTree& tree, bool withIcons);

// ---- Bootstrap 4 ----

QString BS4NavItem(const TLinkTree& tree, const TVTNode* node);
QString BS4DropdownItem(const TLinkTree& tree, const TVTNode* node);
QString BS4NavDropdown(const TLinkTree& tree, const TVTNode* node);
// The <ul> of the checked nodes from the node (nil: the first node) over its
// following siblings, with selected nodes' links made absolute in the page
// (the tree itself is not changed).
QString BS4NavbarUL(const TLinkTree& tree, const TVTNode* node);
QString BS4Navbar(const TLinkTree& tree, const TVTNode* node);
// A complete page that shows the navigation bar of the tree's top level
// (the front page's bar on its own, for previews).
QString BS4NavbarPage(const TLinkTree& tree);

// The news page of the selected items from the first selected node; "" and
// the message "Selecteer eerst een startitem" without one.
QString VTNewsPage(TLinkTree& tree);
// The list-group page from the focused node; "" and the same message
// without one.
QString VTListGroupPage(const TLinkTree& tree);

} // namespace tavo
