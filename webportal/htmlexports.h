#pragma once

// The collection as HTML: one item's heading and description, the page of
// the selected items (as nested lists or with headings by level), and the
// joined descriptions of the checked items (templates with "#CHILDNODES#").

#include "webportal/linktree.h"

#include <QString>
#include <QStringList>

namespace tavo {

// The title as a link to the item's address (as text when the link is empty
// or a saved view "?..."), as a heading of the item's level or bold with a
// line break, then the description's HTML when asked. Empty for no node, an
// unselected node and variable items (title beginning with "#" or holding
// "#="). The title is escaped; descriptions are templates and stay HTML.
QString VTNodeHtmlItem(const TLinkTree& tree, const TVTNode* node, bool asHeading, bool withDescription);

// The joined descriptions (placeholders filled) of the node and its checked
// following siblings; a "#CHILDNODES#" takes those of the first child's row.
QString VTHtmlItems(const TLinkTree& tree, const TVTNode* node);

// The page of the selected items: HTML5 with Bootstrap, the first item's
// title as page title; with headers (or for the web index) the items by
// level, else nested lists. `count` gets the number of items walked.
QStringList VTtavo2HtmlMemo(const TLinkTree& tree, bool asList, bool withDescription, bool withHeaders,
                            int* count = nullptr);

// The nodes a gallery takes: the first node's descendants when it has
// children, else the top-level nodes with theirs; selected ones only.
QList<const TVTNode*> VTGalleryNodes(const TLinkTree& tree);

// The thumbnail gallery page from the template text ("#TITLE#",
// "#TITLETEXT#" from the first node, "#HTMLIMAGELIST#" one line per item:
// a Bootstrap description as it is, else the picture item for an image link
// and the plain item otherwise). Empty for an empty tree.
QString VTThumbnailGallery(const TLinkTree& tree, const QString& templateText);

// The lightbox gallery page from the template text: "#TITLE#" and
// "#TITLETEXT#" the first node's title, one item per selected gallery node.
// Empty for an empty tree.
QString VTTavoGalleryBlueImp(const TLinkTree& tree, const QString& templateText);

// The RSS 2.0 feed of the tree from the node on (it, its following siblings
// and all their descendants): item titles are the title paths (" - "),
// descriptions the items' HTML, pubDate the item's date.
struct TRssExportChannel
{
    QString fileTitle;   // the file's name without extension
    QString projectText; // channel title and description
    QString siteLink;    // the project's web address
    QString author;
};
QStringList VTnews2RSSExport(const TLinkTree& tree, const TVTNode* from, const TRssExportChannel& channel,
                             int* count = nullptr);

} // namespace tavo
