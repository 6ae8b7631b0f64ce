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

// The BIM model gallery: as the thumbnail gallery, but every item that is no
// Bootstrap description is the model item under the root link.
QString VTBimGallery(const TLinkTree& tree, const QString& templateText, const QString& rootLink);

// One text per checked node from the node on: a leaf gives its description;
// a node with children gives, per checked child, the child's description
// with "#TITLE#", "#DESCRIPTION#" and "#LINK#" of that child filled in.
QStringList VTHtmlComposite(const TLinkTree& tree, const TVTNode* node);

// The lightbox item of a picture file and the gallery of a list of them
// ("#TITLE#" the first file's folder, "#TITLETEXT#" that folder and the
// count). "Geen afbeeldingen om te vertonen" for no files or no template.
QString MediaGalleryItem(const QString& file);
QString MediaGalleryFromList(const QStringList& files, const QString& templateText);

// "Maak Kaart": a page with a file-type icon per checked item, linking the
// item, placed by its depth (top) and its position among its siblings.
QStringList VTnews2Map(const TLinkTree& tree);

// One line per node from the node over its following siblings: as many tabs
// as its level, then its title.
QStringList VTTreeviewLines(const TVTNode* from);

// The variable items ("#NAME#=value") met from the node back over its
// previous siblings and up over its parents, the first top-level item not
// included; nearest first.
QStringList VTree2Varlist(const TLinkTree& tree, const TVTNode* node);
bool VTIsVariableItem(const TVTNode* node);

// The selected nodes in tree order as text lines of the format (placeholders
// of the node filled); an empty format is title, a tab and the link.
QStringList VTSelectedToText(const TLinkTree& tree, const QString& format = {});

// Whether the description begins with a thumbnail block; the thumbnail
// template put in front of the descriptions of the selected nodes that have
// none (the number changed).
bool VTHasThumbnail(const TVTNode* node);
int VTSelectedToThumbnailItems(TLinkTree& tree);

// The layout switches of the HTML exports and the picture that shows them:
// 132 less 1 without "Als lijst", 4 without "Omschrijving", 2 without
// "Headers getrapt"; the layout command steps through them.
struct TVTExportLayout
{
    bool asList = false;
    bool headers = true;
    bool description = true;
};
int VTlayoutImageIndex(const TVTExportLayout& layout);
TVTExportLayout VTlayoutNext(int imageIndex);

} // namespace tavo
