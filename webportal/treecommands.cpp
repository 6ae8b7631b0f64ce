/*
 * Carries out editing, marking, searching and clipboard work on a link tree, along with text rules
 * for titles, file choice and view links. Insert and move first resolve a reference node and a
 * mode to a parent and a row, then leave the change to the tree; copy and paste build on insert.
 * The selection lives in the nodes' own state flags, so deleting and toggling first collect the
 * selected nodes in a list and then change them. Clipboard data passes through a scratch tree in
 * both directions, in the stream format of the tree files.
 */
#include "webportal/treecommands.h"

#include "database/streams.h"
#include "webportal/linkroutines.h"
#include "webportal/treefiles.h"

#include <QFileInfo>

namespace tavo {

namespace {

// Parent and position among its children of a place.
bool placeOf(TLinkTree& tree, TVTNode* reference, TAttachMode mode, TVTNode*& parent, int& position)
{
    if (mode == TAttachMode::Nowhere)
        return false;
    // Without a usable reference the place is at the top level: a null parent stands for the
    // hidden root, position 0 for the first row and -1 for the end.
    if (!reference || reference->isRoot()) {
        parent = nullptr;
        position = (mode == TAttachMode::InsertBefore || mode == TAttachMode::AddChildFirst) ? 0 : -1;
        return true;
    }
    switch (mode) {
    case TAttachMode::InsertBefore:
        parent = reference->parent == tree.root() ? nullptr : reference->parent;
        position = reference->row;
        return true;
    case TAttachMode::InsertAfter:
        parent = reference->parent == tree.root() ? nullptr : reference->parent;
        // With the reference in row 2 this gives position 3, directly behind it; InsertBefore
        // gives 2 and so takes the reference's own row.
        position = reference->row + 1;
        return true;
    case TAttachMode::AddChildFirst:
        parent = reference;
        position = 0;
        return true;
    case TAttachMode::AddChildLast:
        parent = reference;
        position = -1;
        return true;
    case TAttachMode::Nowhere:
        break;
    }
    return false;
}

// Copies flags, height, alignment and check data, but neither fields nor children. Selected is
// masked out, so a copy does not join the selection it was made from.
void copyAttributes(TVTNode& target, const TVTNode& source)
{
    target.states = source.states & ~nodestate::Selected;
    target.height = source.height;
    target.alignment = source.alignment;
    target.checkState = source.checkState;
    target.checkType = source.checkType;
}

void copyChildren(TLinkTree& tree, const TVTNode& source, TVTNode* target)
{
    for (const auto& child : source.children) {
        TVTNode* copy = tree.addChild(target, child->data);
        copyAttributes(*copy, *child);
        copyChildren(tree, *child, copy);
    }
}

bool hasSelectedAncestor(const TLinkTree& tree, const TVTNode* node)
{
    for (const TVTNode* p = node->parent; p && p != tree.root(); p = p->parent)
        if (p->selected())
            return true;
    return false;
}

// A free-standing copy of a sub-tree, for the clipboard stream.
void cloneInto(TVTNode& target, const TVTNode& source)
{
    for (const auto& child : source.children) {
        // The static appendChild links the nodes without going through a tree, since the root they
        // hang under does not belong to one yet.
        TVTNode* copy = TLinkTree::appendChild(&target, child->data);
        copyAttributes(*copy, *child);
        cloneInto(*copy, *child);
    }
}

} // namespace

TVTNode* VTInsertNode(TLinkTree& tree, TVTNode* reference, TAttachMode mode, const TNodeData& data)
{
    TVTNode* parent = nullptr;
    int position = -1;
    if (!placeOf(tree, reference, mode, parent, position))
        return nullptr;
    TVTNode* node = tree.addChild(parent, data, position);
    // Only the child modes open the parent, so that the new node shows. A node placed beside the
    // reference or at the top level leaves the expansion as it is.
    if (parent && (mode == TAttachMode::AddChildFirst || mode == TAttachMode::AddChildLast))
        tree.setExpanded(parent, true);
    return node;
}

TVTNode* VTCopyNodeTo(TLinkTree& tree, const TVTNode* source, TVTNode* reference, TAttachMode mode)
{
    if (!source || source->isRoot())
        return nullptr;
    TVTNode* copy = VTInsertNode(tree, reference, mode, source->data);
    if (!copy)
        return nullptr;
    copyAttributes(*copy, *source);
    copyChildren(tree, *source, copy);
    return copy;
}

bool VTMoveNodeTo(TLinkTree& tree, TVTNode* node, TVTNode* reference, TAttachMode mode)
{
    if (!node || node->isRoot() || node == reference)
        return false;
    TVTNode* parent = nullptr;
    int position = -1;
    if (!placeOf(tree, reference, mode, parent, position))
        return false;
    // The position was worked out before the node leaves its old place, so moveNode receives a row
    // counted with the node still there.
    const bool moved = tree.moveNode(node, parent, position);
    if (moved && parent && (mode == TAttachMode::AddChildFirst || mode == TAttachMode::AddChildLast))
        tree.setExpanded(parent, true);
    return moved;
}

QList<TVTNode*> VTSelectedNodes(const TLinkTree& tree, bool topmostOnly)
{
    QList<TVTNode*> nodes;
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        if (n->selected() && !(topmostOnly && hasSelectedAncestor(tree, n)))
            nodes << n;
    return nodes;
}

void VTClearSelection(TLinkTree& tree)
{
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        tree.setSelected(n, false);
}

int VTDeleteSelected(TLinkTree& tree)
{
    // Deleting a node takes its sub-tree along, so a selected descendant in this list would become
    // a dangling pointer. The returned number therefore leaves such descendants out.
    const QList<TVTNode*> nodes = VTSelectedNodes(tree, true);
    for (TVTNode* n : nodes)
        tree.deleteNode(n);
    return static_cast<int>(nodes.size());
}

TDropEffect VTDropEffect(bool sameTree, bool ctrl, bool alt, bool shift)
{
    if (!ctrl && !alt && !shift)
        return sameTree ? TDropEffect::Move : TDropEffect::Copy;
    // Alt is tested before Ctrl, so Ctrl+Alt links. Shift fails this test and the next one, so
    // every combination with Shift ends as a move, also between two trees.
    if (alt && !shift)
        return TDropEffect::Link;
    if (ctrl && !alt && !shift)
        return TDropEffect::Copy;
    return TDropEffect::Move;
}

QString VTTitleStatus(const QString& title)
{
    static const QString marker = QStringLiteral("(Status: ");
    const qsizetype start = title.indexOf(marker, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype from = start + marker.size();
    // The search starts behind the marker, so a ")" earlier in the title does not count: "Plan (b)
    // (Status: open)" gives "open".
    const qsizetype end = title.indexOf(QLatin1Char(')'), from);
    return end < 0 ? QString() : title.mid(from, end - from);
}

QString VTTitleWithStatus(const QString& title, const QString& status)
{
    static const QString marker = QStringLiteral("(Status: ");
    const QString section = status.isEmpty() ? QString() : marker + status + QLatin1Char(')');
    const qsizetype start = title.indexOf(marker, 0, Qt::CaseInsensitive);
    if (start >= 0) {
        // Text on both sides of the section stays: "Plan (Status: open) 2" with "done" becomes
        // "Plan (Status: done) 2". Without a ")" the section runs to the end of the title, and
        // everything from the marker on is replaced.
        const qsizetype end = title.indexOf(QLatin1Char(')'), start + marker.size());
        QString result = title.left(start) + section + (end < 0 ? QString() : title.mid(end + 1));
        while (result.endsWith(QLatin1Char(' ')))
            result.chop(1);
        return result;
    }
    if (section.isEmpty())
        return title;
    if (title.isEmpty() || title.endsWith(QLatin1Char(' ')))
        return title + section;
    return title + QLatin1Char(' ') + section;
}

int VTPriorityFileIndex(const QStringList& files, const QString& extensions)
{
    if (files.isEmpty())
        return -1;
    // Starts above any possible match: a dot and one letter begin at the last position but one at
    // the latest, so the first match is always smaller.
    qsizetype best = extensions.size();
    int chosen = static_cast<int>(files.size()) - 1;
    // Runs from the end with a strict comparison, so of two files with the same extension the one
    // nearer the end is kept. With ".html;.pdf" and the files a.pdf, b.html, c.doc, the last finds
    // nothing, b.html gets position 1 and a.pdf gets 7, so the result is 1.
    for (int i = static_cast<int>(files.size()) - 1; i >= 0; --i) {
        const QString suffix = QFileInfo(files.at(i)).suffix().toLower();
        if (suffix.isEmpty())
            continue;
        // Positions count from 1, as the rule is written.
        const qsizetype position = extensions.indexOf(QLatin1Char('.') + suffix, 0, Qt::CaseInsensitive) + 1;
        if (position > 0 && position < best) {
            best = position;
            chosen = i;
        }
    }
    return chosen;
}

TSavedView VTParseSavedView(const QString& link)
{
    TSavedView view;
    view.stream = FindStream(link);
    QString rest = link.startsWith(QLatin1Char('?')) ? link.mid(1) : link;
    const qsizetype at = rest.indexOf(view.stream, 0, Qt::CaseInsensitive);
    if (at >= 0)
        rest.remove(at, view.stream.size());
    // The early returns here and below leave the kind at SwitchOnly and the text empty, so such a
    // link only names a stream.
    if (!rest.startsWith(QLatin1Char(':')))
        return view;
    rest.remove(0, 1);
    while (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return view;
    view.kind = rest.startsWith(QLatin1Char('(')) ? TSavedView::Filter : TSavedView::Search;
    view.text = rest;
    return view;
}

int VTFindText(TLinkTree& tree, const QString& text, QStringList* lines)
{
    VTClearSelection(tree);
    if (text.isEmpty())
        return 0;
    // The search runs from here to the end of the tree and does not wrap round, so matches before
    // the focused node are not found.
    TVTNode* start = tree.focusedNode() ? tree.focusedNode() : tree.firstNode();
    TVTNode* first = nullptr;
    int found = 0;
    for (TVTNode* n = start; n; n = TLinkTree::nextNode(n)) {
        const QString line = VTNodeLine(tree, n);
        if (lines)
            lines->append(QStringLiteral("tekst:") + line);
        if (!line.contains(text, Qt::CaseInsensitive))
            continue;
        ++found;
        tree.setSelected(n, true);
        for (TVTNode* p = n; p && p != tree.root(); p = p->parent)
            tree.setExpanded(p, true);
        if (!first)
            first = n;
    }
    // The focus moves only after the loop and stays put when nothing matched. A repeated search
    // starts at this same node and finds it again.
    if (first)
        tree.setFocusedNode(first);
    return found;
}

void VTToggleSelectedChecks(TLinkTree& tree)
{
    // Each node flips by its own state, so a mixed selection stays mixed. A selected child is
    // listed beside its selected parent and is set separately.
    for (TVTNode* n : VTSelectedNodes(tree))
        tree.setCheckState(n, n->checked() ? checkstate::Unchecked : checkstate::Checked);
}

QByteArray VTSelectedAsStream(const TLinkTree& tree)
{
    TLinkTree copy(tree.kind());
    std::unique_ptr<TVTNode> root = TLinkTree::newRoot();
    // Taking only topmost nodes keeps a selected child from appearing twice, once inside its
    // parent's copy and once on its own.
    for (const TVTNode* n : VTSelectedNodes(tree, true)) {
        TVTNode* top = TLinkTree::appendChild(root.get(), n->data);
        copyAttributes(*top, *n);
        cloneInto(*top, *n);
    }
    copy.replaceRoot(std::move(root));
    return VTSaveToStream(copy);
}

QString VTSelectedAsText(const TLinkTree& tree)
{
    QStringList lines;
    // Nested selected nodes each get their own line here, unlike in the stream. The tabs follow
    // the level in the whole tree, not the level within the selection.
    for (const TVTNode* n : VTSelectedNodes(tree))
        lines << QString(n->level(), QLatin1Char('\t')) + n->data.fields[kFieldTitle];
    return lines.join(QStringLiteral("\r\n"));
}

int VTPasteStream(TLinkTree& tree, const QByteArray& stream, TVTNode* reference, TAttachMode mode)
{
    // The stream is read into a scratch tree first, so damaged data leaves the target tree
    // unchanged.
    TLinkTree pasted(tree.kind());
    try {
        VTLoadFromStream(pasted, stream);
    } catch (const ETreeStreamError&) {
        return 0;
    }
    int added = 0;
    TVTNode* place = reference;
    TAttachMode placeMode = mode;
    for (TVTNode* n = pasted.firstNode(); n; n = n->nextSibling()) {
        TVTNode* copy = VTCopyNodeTo(tree, n, place, placeMode);
        if (!copy)
            break;
        ++added;
        // The next top node follows the one just added.
        place = copy;
        // Keeping the first mode would reverse the order: with AddChildFirst, A and then B would
        // end up as B, A.
        placeMode = TAttachMode::InsertAfter;
    }
    return added;
}

} // namespace tavo
