#pragma once

// Routines that read and change single nodes of a link tree and walk it:
// field access, links resolved against the ancestors' links, link kinds,
// folder and page names, selection, search and moves. They keep no state of
// their own; a nil node gives an empty result.
//
// Links keep their Windows form ("K:\p\docs", "\\server\share"): a link that
// holds "//", ":\" or "\\" is absolute, any other is relative to the links of
// the node's ancestors.

#include "webportal/linktree.h"

#include <QString>
#include <QStringList>

namespace tavo {

class StringGridData;
class TMyclouds;

// ---- field access ----

// The field; "" for a node without record; "No data in TavoVTGetData" for nil.
QString TavoVTGetData(const TLinkTree& tree, const TVTNode* node, int index);
// The field; "" for nil or a node without record.
QString VTNodeField(const TLinkTree& tree, const TVTNode* node, int index);
QString VTGetNodeText(const TLinkTree& tree, const TVTNode* node, int index);
void VTSetLink(TLinkTree& tree, TVTNode* node, const QString& link);
QString VTFocusedLink(const TLinkTree& tree);
QString VTFirstNodeField(const TLinkTree& tree, int index);
// The part of the link after its last "/" (the whole link without one).
QString VTLinkFileName(const TLinkTree& tree, const TVTNode* node);
// The four fields joined by "|".
QString VTNodeLine(const TLinkTree& tree, const TVTNode* node);
// Case-insensitive comparison of the fields; 0 when either has no record.
int VTCompareField(const TLinkTree& tree, const TVTNode* node1, const TVTNode* node2, int index);

// Sets the vertical alignment of every node (the loads use 50).
void VTSetVerticalAlignment(TLinkTree& tree, int value);

// ---- the item editor grid (column 1, rows 0-3 hold the four fields) ----

void StringGridSetItem(StringGridData& grid, const QString& title, const QString& description,
                       const QString& link, const QString& date);
// Empties the last column of every row.
void StringGridClearValues(StringGridData& grid);
// Six rows "title", "description", "link", "pubDate", "geolat", "geolng" in
// columns 0 and 1.
void StringGridRSSInit(StringGridData& grid);
void VTNodeToStringGrid(const TLinkTree& tree, const TVTNode* node, StringGridData& grid);
// The four fields a new node takes from the grid.
TNodeData StringGridItem(const StringGridData& grid);
// Adds a node "New" (the rest from the emptied grid) as last child of the
// node, expands the node and returns the new one; an empty tree gets nothing
// and the node is returned.
TVTNode* VTAddChildLast(TLinkTree& tree, TVTNode* node, StringGridData& grid);

// ---- links ----

// The node's link resolved against its ancestors: an absolute link as it
// stands ("" for one that begins with "?"); a relative one prefixed by the
// links of its ancestors up to the first absolute one, joined by the
// separator (without one after a link that ends in "#page=").
QString VTFullLink(const TLinkTree& tree, const TVTNode* node, const QString& separator);
// The link when it is an address with a host, a drive path or a query
// ("?..."); else VTFullLink with "/".
QString VTNodeUrl(const TLinkTree& tree, const TVTNode* node);
// The link when it holds "//", is a drive path, begins with "\\" or with the
// portal site root; else VTFullLink with "/"; "" for a node without record.
QString VTNodeLinkOrPath(const TLinkTree& tree, const TVTNode* node);
// FillNodeContext of the node with its parent's full link as item path; "#"
// for nil.
QString VTNodeContext(const TLinkTree& tree, const TVTNode* node, const QString& html);
// The node's link relative to its parent's (a top node's link unchanged). A
// link that does not begin with the parent's is kept and reported in the log.
QString VTRelativeLink(const TLinkTree& tree, const TVTNode* node);
void VTLinksRelative(TLinkTree& tree);
void VTLinksAbsolute(TLinkTree& tree);
// The node's full link with "/" when it names a folder (its last segment has
// no extension); "" for a file, or for an unchecked node when only checked
// nodes count.
QString VTNodeFolder(const TLinkTree& tree, const TVTNode* node, bool onlyChecked);
void VTAddFolders(const TLinkTree& tree, QStringList& list);
// The project's docs and home folders on the portal and every folder of the
// tree, sorted, without doubles: the folders the publishing makes on the
// web server.
QStringList VTWebDirsList(const TLinkTree& tree);
// The local web folder's file name of a node's page ("$" for "/"): a parent,
// home, contacts or sitemap page ends in "$index.html", a leaf in
// "$home.html"; the first node's link is taken off the front.
QString VTLocalPageName(const TLinkTree& tree, const TVTNode* node);
QString VTTitlePath(const TLinkTree& tree, const TVTNode* node, const QString& separator);
// The stream of the main window the node stands for ("Contacten", "Acties",
// "Ingekomen", "Uitgegaan", "Tekeningen"), found in its link (or title)
// or an ancestor's; "" when none.
QString VTNodeStreamTab(const TLinkTree& tree, const TVTNode* node);

// ---- link kinds (the picture a node shows in column 0) ----

// The match texts of the portal and the cloud stores; an empty text never
// matches.
struct TLinkKindSettings
{
    QString portalDomain; // "" = the domain of the tree's web root, else MakerPortalDomain()
    QString sharePoint = QStringLiteral(".sharepoint.com/sites");
    QString oneDrivePersonal = QStringLiteral("-my.sharepoint.com");
    QString googleDrive = QStringLiteral("drive.google.com");
    QString dropbox = QStringLiteral("dropbox.com");
    QString stack = QStringLiteral("stackstorage.com");
    QString teams = QStringLiteral("teams.microsoft.com");
    QString box = QStringLiteral("app.box.com");
};
TLinkKindSettings& LinkKindSettings();

// The project password list: the lines ("user:hash") of the project's
// .htpasswd, kept by the main window; link kinds of web users look in it.
QStringList& ProjectPasswordList();

int VTLinkKind(const TLinkTree& tree, const TVTNode* node, int column, const TMyclouds* clouds = nullptr);
// As VTLinkKind; a web user (title beginning with ".") gets 24 when the
// password list has a line of that user, 23 when it has none.
int VTnavLinkKind(const TLinkTree& tree, const TVTNode* node, int column, const TMyclouds* clouds = nullptr);

// ---- selection, search and moves ----

TVTNode* VTFirstSelected(const TLinkTree& tree);
TVTNode* VTFocusFirstSelected(TLinkTree& tree);
void VTSelectAll(TLinkTree& tree);
// For the node and each following sibling (with their descendants when
// asked): selected when checked, deselected otherwise.
void VTSelectChecked(TLinkTree& tree, TVTNode* node, bool withDescendants);
void VTSelectChecked(TLinkTree& tree);
void VTSelectParents(TLinkTree& tree, bool select);
void VTSelectAncestors(TLinkTree& tree, TVTNode* node);
// Selects the node and its ancestors and logs the ancestors' titles.
void VTSelectPathToRoot(TLinkTree& tree, TVTNode* node);
// Moves the focused node before the node before it in tree order (after the
// one after it), then selects it.
void VTMoveUp(TLinkTree& tree);
void VTMoveDown(TLinkTree& tree);
void VTSetSelectedDescription(TLinkTree& tree, const QString& text);
// From the node on, the first node of at least that level.
bool VTFindLevel(const TLinkTree& tree, int level, TVTNode*& node);
// From the node on (at most 1000 nodes), the first whose title (lower case,
// not empty) begins the text's first word.
bool VTFindByTitle(const TLinkTree& tree, const QString& text, TVTNode*& node);
// From the first node (at most 1000 nodes) by VTNodeLinkOrPath: mode 1 the
// link begins the text's first word, mode 3 the link ends in the text, any
// other mode the text contains the link.
bool VTFindByLink(const TLinkTree& tree, const QString& text, int mode, TVTNode*& node);
// VTNodeUrl of the first node whose link holds text1 before text2.
QString VTFindNodeByLinkParts(const TLinkTree& tree, const QString& text1, const QString& text2);

} // namespace tavo
