#pragma once

// Searching tree views and turning a tree into menu items. Nodes are the
// items of a QTreeWidget; the "next sibling" of a top-level item is the next
// top-level item.

#include <QString>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavo {

QTreeWidgetItem* TreeNodeNextSibling(QTreeWidgetItem* node);

// From the node up to the root, the non-empty node texts joined by the
// separator, root first.
QString TreeNodePath(QTreeWidgetItem* node, const QString& separator);

// The node whose path (separator "\") equals `path` ignoring case, searched
// from `node` down the matching branches and along the siblings; nullptr
// when there is none.
QTreeWidgetItem* TreeNodeFindPath(QTreeWidgetItem* node, const QString& path);

// Whether the node text equals (or with `contains` holds) the value; with
// `caseInsensitive` letter case does not count.
bool TreeNodeMatches(QTreeWidgetItem* node, const QString& value, bool contains, bool caseInsensitive);

// Depth first over the node and its following siblings: the first matching
// node goes into `found` (which is left as it is when none matches).
void TreeNodeFindRecursive(QTreeWidgetItem* node, QTreeWidgetItem*& found, const QString& value,
                           bool caseInsensitive, bool contains);

// The last node of the node's level; nullptr for nullptr.
QTreeWidgetItem* TreeNodeLastSibling(QTreeWidgetItem* node);

// From the node in tree order (children before the next sibling, then up)
// until a node matches. With `stopAtLastSibling` the search ends after the
// start node's last sibling (and its children). nullptr when none matches.
QTreeWidgetItem* TreeNodeFind(QTreeWidgetItem* node, const QString& value, bool contains,
                              bool stopAtLastSibling, bool caseInsensitive);

// TreeNodeFind for the file name of the path: exact, case-sensitive, the
// whole tree from the node on; nullptr for a nullptr node.
QTreeWidgetItem* TreeNodeFindFile(QTreeWidgetItem* node, const QString& path);

// For each child of the node: a new action (child of `item`'s menu) with the
// child's text, triggering what `item` triggers; a child with children gets
// a submenu with its own items. `menu` is not used.
void TreeToMenuItems(QTreeWidgetItem* node, QMenu* menu, QMenu* item);

// Clears the tree and loads a tab-indented text file into it: one node per
// line, its level given by the leading tabs (a level is never skipped),
// blank lines left out. False when the file cannot be read.
bool TreeLoadFromTabFile(QTreeWidget* tree, const QString& fileName);

// The caption without its hot-key marker ("&Open" -> "Open", "&&" -> "&").
QString MenuItemCaptionText(const QAction* item);
QString MenuItemCaptionText(const QString& caption);

} // namespace tavo
