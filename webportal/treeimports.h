#pragma once

// Readers that bring whole sets of items into the link trees: the items of an
// RSS 2.0 feed, lines of pasted text, and the web addresses a feed may be
// fetched from. Feeds come from outside: a document type declaration (and
// with it every entity trick) is refused, nothing is fetched but http and
// https.

#include "webportal/linktree.h"
#include "webportal/treecommands.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QModelIndex;

namespace tavo {

// The items of a feed (the "item" elements of the channel): title,
// description, link and pubDate (empty when missing). False with the reason
// in *error for a text that is no XML or holds a document type declaration;
// the list is then empty.
bool ReadRssItems(const QByteArray& xml, QList<TNodeData>& items, QString* error = nullptr);

// Adds the items as last children of the node (nullptr: at the top), in
// order, each dated `date` (the time of reading); the number added.
int AddFeedItems(TLinkTree& tree, TVTNode* parent, const QList<TNodeData>& items, const QString& date);

// The items of pasted lines: tabs become blanks, then every double blank one
// blank (one pass), trailing blanks go; the title is the line, the link the
// last word when it is a whole number (empty otherwise). Every line, an
// empty one too, is an item.
QList<TNodeData> PastedLineItems(const QString& text);

// Whether a feed may be fetched from the address: http or https with a host.
bool FeedAddressAllowed(const QString& address);

// Copies the entries of a menu model (a tab-indented text read by
// LoadWebmenu) from the entry on, with its following siblings and, depth
// first, their children, into the tree: the first relative to the
// reference by the mode, each following sibling after the node made before,
// children as first and following children of their node. Titles are the
// entries' texts; with links (the web menu) each node's link is the first
// word of its text in lower case; dates are `date`. The number of nodes.
int VTTavoCopyFromTreeview(const QAbstractItemModel& menu, const QModelIndex& first, TLinkTree& tree,
                           TVTNode* reference, TAttachMode mode, bool withLinks, const QString& date);

// Reads a tab-indented text file (one entry a line, its depth by the leading
// tabs; UTF-8, else Windows-1252) into the tree as above, titles only. False
// with the reason in *error when the file cannot be read (tree unchanged).
bool VTTavoLoadFromTxtFile(const QString& file, TLinkTree& tree, TAttachMode mode, TVTNode* node,
                           const QString& date, QString* error = nullptr);

} // namespace tavo
