#pragma once

// The editing, search and marking rules of the link trees that need no
// window: where a new or dropped node goes, what a drop does, the status
// section of a title, the saved register views a link can hold, the best
// file of a record for an item, finding and marking, and the tree clipboard.

#include "webportal/linktree.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

// Where a node goes relative to a reference node; a reference of none stands
// for the hidden root, where before and after mean first and last at the top.
enum class TAttachMode { InsertBefore, InsertAfter, AddChildFirst, AddChildLast, Nowhere };

// Adds a node with the data at the place; nullptr for Nowhere.
TVTNode* VTInsertNode(TLinkTree& tree, TVTNode* reference, TAttachMode mode, const TNodeData& data);
// Copies the node with its sub-tree (fields, check state, flags) to the place.
TVTNode* VTCopyNodeTo(TLinkTree& tree, const TVTNode* source, TVTNode* reference, TAttachMode mode);
// Moves the node with its sub-tree to the place; false when the place lies in
// the node's own sub-tree or is Nowhere.
bool VTMoveNodeTo(TLinkTree& tree, TVTNode* node, TVTNode* reference, TAttachMode mode);

// The selected nodes in tree order; a node whose ancestor is selected too is
// left out when `topmostOnly` (it travels with its ancestor).
QList<TVTNode*> VTSelectedNodes(const TLinkTree& tree, bool topmostOnly = false);
void VTClearSelection(TLinkTree& tree);
// Deletes the selected nodes with their sub-trees; the number deleted.
int VTDeleteSelected(TLinkTree& tree);

// ---- drag and drop ----

// What a drop of tree items does: within the same tree a plain drop moves,
// from another tree it copies; Alt (with or without Ctrl) links, Ctrl alone
// copies, other combinations move.
enum class TDropEffect { Move, Copy, Link };
TDropEffect VTDropEffect(bool sameTree, bool ctrl, bool alt, bool shift);

// ---- titles ----

// The text between "(Status: " and the next ")" (any case); "" when either
// marker is missing.
QString VTTitleStatus(const QString& title);
// The title with its status section replaced by "(Status: " + status + ")"
// (removed for an empty status, trailing blanks dropped), or the section
// appended after one blank when the title has none.
QString VTTitleWithStatus(const QString& title, const QString& status);

// ---- the record's best file ----

// The index of the file with the best extension by the list (".html;.pdf"):
// an earlier extension wins, of two with the same the lower one; the last
// file when none matches; -1 for no files.
int VTPriorityFileIndex(const QStringList& files, const QString& extensions);

// ---- saved register views ----

// A link "?" + stream + ":" + words (a search) or "?" + stream + ":(" +
// expression + ")" (a filter). `stream` is the stream named (FindStream:
// "Uitgegaan" when none); `valid` is false when nothing follows the stream or
// no ":" does.
struct TSavedView
{
    enum Kind { SwitchOnly, Search, Filter };
    QString stream;
    Kind kind = SwitchOnly;
    QString text; // the words, or the expression with its parentheses
};
TSavedView VTParseSavedView(const QString& link);

// ---- find and mark ----

// From the focused node (the first without one) on in tree order: selects and
// expands every node (and its ancestors) whose fields hold the text (any
// case); the first found becomes the focused node. Clears the selection
// first. Each node passed adds "tekst:" and its fields line to `lines`. The
// number found.
int VTFindText(TLinkTree& tree, const QString& text, QStringList* lines = nullptr);
// Every selected node that is checked or partly checked becomes unchecked;
// every selected unchecked node becomes checked.
void VTToggleSelectedChecks(TLinkTree& tree);

// ---- the tree clipboard ----

// The MIME type of tree data on the clipboard (the tree stream format).
inline constexpr const char* kTreeDataMimeType = "application/x-tavo-virtual-tree-data";
// The selected nodes (topmost, with sub-trees) as a tree stream.
QByteArray VTSelectedAsStream(const TLinkTree& tree);
// The selected nodes' titles, one line each, indented by level with tabs.
QString VTSelectedAsText(const TLinkTree& tree);
// Adds the top nodes of a tree stream (with sub-trees) at the place; the
// number added; 0 for data that is no tree stream.
int VTPasteStream(TLinkTree& tree, const QByteArray& stream, TVTNode* reference, TAttachMode mode);

} // namespace tavo
