/*
 * Holds the link tree and serves it to Qt views as an item model. A hidden root without parent
 * owns the top nodes, each node owns its children, and each keeps its row in its parent, which the
 * sibling steps and model indexes rely on. Structural changes run between Qt's begin and end
 * calls, renumber the rows and then emit treeChanged; field and check changes emit dataChanged
 * first. Walks go through nextNode, which visits a parent before its children. Node pointers are
 * plain and end with the node, so the focused one is cleared when its node goes.
 */
#include "webportal/linktree.h"

#include "platform/hooks.h"

#include <QMetaMethod>

namespace tavo {

// The count starts at -1 so that the hidden root has level -1, a top node 0 and its child 1.
int TVTNode::level() const
{
    int n = -1;
    for (const TVTNode* p = parent; p; p = p->parent)
        ++n;
    return n;
}

TVTNode* TVTNode::nextSibling() const
{
    // The root has no siblings. For other nodes the step relies on row being the true position
    // among the parent's children.
    if (!parent)
        return nullptr;
    const size_t next = static_cast<size_t>(row) + 1;
    return next < parent->children.size() ? parent->children[next].get() : nullptr;
}

TLinkTree::TLinkTree(Kind kind, QObject* parent) : QAbstractItemModel(parent), m_kind(kind), m_root(newRoot())
{
}

TLinkTree::~TLinkTree() = default;

void TLinkTree::setNodeContext(const TProgramSettings& settings, const TCurrentProject* project)
{
    // Only the addresses are kept, so the settings and the project must outlive the tree's use of
    // them.
    m_contextSettings = &settings;
    m_contextProject = project;
}

TNodeContext TLinkTree::nodeContext() const
{
    // The context is built anew at each call, and is a default one until the settings have been
    // given.
    return m_contextSettings ? NodeContextOf(*m_contextSettings, m_contextProject) : TNodeContext();
}

QStringList TLinkTree::columnCaptions(Kind kind)
{
    if (kind == Kind::WebIndex)
        return {QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("link"),
                QStringLiteral("date")};
    return {QStringLiteral("Titel"), QStringLiteral("Omschrijving"), QStringLiteral("Link"),
            QStringLiteral("Datum")};
}

QStringList TLinkTree::columnCaptions() const
{
    return columnCaptions(m_kind);
}

// The root's missing parent is what sets it apart: the changing methods refuse such a node and
// climbs end at it.
std::unique_ptr<TVTNode> TLinkTree::newRoot()
{
    auto root = std::make_unique<TVTNode>();
    root->states = nodestate::Initialized | nodestate::Expanded;
    return root;
}

// Adds at the end without telling the model, so it suits nodes that no view shows yet; addChild is
// the one that announces the new row. The parent must not be null.
TVTNode* TLinkTree::appendChild(TVTNode* parent, const TNodeData& data)
{
    auto node = std::make_unique<TVTNode>();
    node->data = data;
    node->parent = parent;
    node->row = static_cast<int>(parent->children.size());
    parent->children.push_back(std::move(node));
    parent->states |= nodestate::HasChildren;
    return parent->children.back().get();
}

// Walks the whole tree at each call; the hidden root is not counted.
int TLinkTree::totalCount() const
{
    int n = 0;
    for (TVTNode* node = firstNode(); node; node = nextNode(node))
        ++n;
    return n;
}

TVTNode* TLinkTree::nextNode(const TVTNode* node)
{
    if (!node)
        return nullptr;
    if (!node->children.empty())
        return node->children.front().get();
    // Without children the walk climbs to the nearest ancestor that has a following sibling. After
    // the last node it reaches the root and gives null.
    for (const TVTNode* n = node; n && n->parent; n = n->parent) {
        if (TVTNode* sibling = n->nextSibling())
            return sibling;
    }
    return nullptr;
}

TVTNode* TLinkTree::previousNode(const TVTNode* node)
{
    if (!node || !node->parent)
        return nullptr;
    // Before a first child comes its parent, except at the top level, where the parent is the
    // hidden root and the walk ends.
    if (node->row == 0)
        return node->parent->parent ? node->parent : nullptr;
    TVTNode* n = node->parent->children[static_cast<size_t>(node->row) - 1].get();
    // Otherwise it is the last descendant of the sibling above, the exact reverse of nextNode.
    while (!n->children.empty())
        n = n->children.back().get();
    return n;
}

int TLinkTree::absoluteIndex(const TVTNode* node) const
{
    int i = 0;
    // The position is 0-based in tree order; null, the root or a node of another tree gives -1.
    for (TVTNode* n = firstNode(); n; n = nextNode(n), ++i) {
        if (n == node)
            return i;
    }
    return -1;
}

void TLinkTree::clear()
{
    replaceRoot(newRoot());
}

// Hands the whole old tree to the caller, who then owns its nodes, and leaves an empty one behind.
// The focus is cleared because it would point into the tree handed over.
std::unique_ptr<TVTNode> TLinkTree::takeRoot()
{
    beginResetModel();
    auto old = std::move(m_root);
    m_root = newRoot();
    m_focused = nullptr;
    endResetModel();
    return old;
}

void TLinkTree::replaceRoot(std::unique_ptr<TVTNode> root)
{
    beginResetModel();
    // Null stands for an empty tree, so m_root is never left null. The old nodes are freed here,
    // and pointers to them end with it.
    m_root = root ? std::move(root) : newRoot();
    // A node with a parent would not be recognised as the root, and climbs would run past it.
    m_root->parent = nullptr;
    m_focused = nullptr;
    endResetModel();
}

void TLinkTree::renumber(TVTNode* parent, int from)
{
    // Rows before the given one have not shifted, so the numbering starts there. The children flag
    // is brought in line at the same time.
    for (size_t i = static_cast<size_t>(from); i < parent->children.size(); ++i)
        parent->children[i]->row = static_cast<int>(i);
    parent->setFlag(nodestate::HasChildren, !parent->children.empty());
}

bool TLinkTree::contains(const TVTNode* node, const TVTNode* other)
{
    // Climbs from the second node, so a node also contains itself, and null is contained in
    // nothing.
    for (const TVTNode* p = other; p; p = p->parent) {
        if (p == node)
            return true;
    }
    return false;
}

TVTNode* TLinkTree::addChild(TVTNode* parent, const TNodeData& data, int position)
{
    if (!parent)
        parent = m_root.get();
    const int count = static_cast<int>(parent->children.size());
    // A position outside the range means the end: with three children both -1 and 7 become 3,
    // while 3 itself is already the end.
    if (position < 0 || position > count)
        position = count;
    // Qt must hear of the row before the list changes, and the root is known to it as the invalid
    // index.
    beginInsertRows(parent == m_root.get() ? QModelIndex() : indexOf(parent), position, position);
    auto node = std::make_unique<TVTNode>();
    node->data = data;
    node->parent = parent;
    TVTNode* raw = node.get();
    parent->children.insert(parent->children.begin() + position, std::move(node));
    renumber(parent, position);
    endInsertRows();
    emit treeChanged();
    return raw;
}

void TLinkTree::deleteNode(TVTNode* node)
{
    if (!node || !node->parent)
        return;
    // The focus may lie deeper in the branch that goes, so the whole subtree is tested.
    if (contains(node, m_focused))
        m_focused = nullptr;
    // Parent and row are taken out first, because erasing the child frees the node.
    TVTNode* parent = node->parent;
    const int row = node->row;
    beginRemoveRows(parent == m_root.get() ? QModelIndex() : indexOf(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    renumber(parent, row);
    endRemoveRows();
    emit treeChanged();
}

bool TLinkTree::moveNode(TVTNode* node, TVTNode* newParent, int position)
{
    if (!newParent)
        newParent = m_root.get();
    // A node cannot go into itself or its own subtree; the branch would then hang from itself and
    // be cut off from the root.
    if (!node || !node->parent || contains(node, newParent))
        return false;
    TVTNode* oldParent = node->parent;
    const int oldRow = node->row;
    const int count = static_cast<int>(newParent->children.size());
    if (position < 0 || position > count)
        position = count;
    // The position counts the node's old place too, so both its own row and the next one mean no
    // move. Qt's beginMoveRows refuses these as well.
    if (oldParent == newParent && (position == oldRow || position == oldRow + 1))
        return true; // already there
    const QModelIndex from = oldParent == m_root.get() ? QModelIndex() : indexOf(oldParent);
    const QModelIndex to = newParent == m_root.get() ? QModelIndex() : indexOf(newParent);
    beginMoveRows(from, oldRow, oldRow, to, position);
    std::unique_ptr<TVTNode> owned = std::move(oldParent->children[static_cast<size_t>(oldRow)]);
    oldParent->children.erase(oldParent->children.begin() + oldRow);
    // Taking the node out shifts the later siblings up by one. Moving from row 1 to position 3
    // therefore inserts at 2.
    if (oldParent == newParent && position > oldRow)
        --position;
    owned->parent = newParent;
    newParent->children.insert(newParent->children.begin() + position, std::move(owned));
    // Both lists have changed, so both are renumbered before endMoveRows, when views may ask for
    // rows again.
    renumber(oldParent);
    renumber(newParent);
    endMoveRows();
    emit treeChanged();
    return true;
}

void TLinkTree::nodeChanged(TVTNode* node, int firstColumn, int lastColumn, const QList<int>& roles)
{
    // The root has no index, so there is nothing to announce for it.
    if (!node || !node->parent)
        return;
    emit dataChanged(indexOf(node, firstColumn), indexOf(node, lastColumn), roles);
}

void TLinkTree::setField(TVTNode* node, int index, const QString& value)
{
    // The root and indexes outside the four fields are ignored without a signal.
    if (!node || !node->parent || index < 0 || index >= kNodeFieldCount)
        return;
    node->data.fields[static_cast<size_t>(index)] = value;
    nodeChanged(node, index, index, {Qt::DisplayRole, Qt::EditRole});
    emit treeChanged();
}

void TLinkTree::setCheckState(TVTNode* node, quint8 state)
{
    // States above the last known one are refused, so an unknown value never reaches the node.
    if (!node || !node->parent || state > checkstate::MixedPressed)
        return;
    node->checkState = state;
    nodeChanged(node, 0, 0, {Qt::CheckStateRole});
    emit treeChanged();
}

// Selection and expansion are only flags on the node; neither setter emits a signal, so they do
// not count as a change of the tree.
void TLinkTree::setSelected(TVTNode* node, bool selected)
{
    if (node && node->parent)
        node->setFlag(nodestate::Selected, selected);
}

void TLinkTree::setExpanded(TVTNode* node, bool expanded)
{
    if (node && node->parent)
        node->setFlag(nodestate::Expanded, expanded);
}

// ---- item model ----

TVTNode* TLinkTree::nodeOf(const QModelIndex& index)
{
    // The index carries the node's address, so an index kept after its node is deleted must not be
    // used.
    return index.isValid() ? static_cast<TVTNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TLinkTree::indexOf(const TVTNode* node, int column) const
{
    if (!node || !node->parent)
        return {};
    return createIndex(node->row, column, const_cast<TVTNode*>(node));
}

QModelIndex TLinkTree::index(int row, int column, const QModelIndex& parent) const
{
    const TVTNode* p = parent.isValid() ? nodeOf(parent) : m_root.get();
    if (!p || row < 0 || column < 0 || column >= kNodeFieldCount ||
        row >= static_cast<int>(p->children.size()))
        return {};
    return createIndex(row, column, p->children[static_cast<size_t>(row)].get());
}

QModelIndex TLinkTree::parent(const QModelIndex& child) const
{
    const TVTNode* node = nodeOf(child);
    // A top node reports no parent, which keeps the hidden root out of the views.
    if (!node || !node->parent || node->parent == m_root.get())
        return {};
    return indexOf(node->parent);
}

int TLinkTree::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children; the other columns of a row report
    // none.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const TVTNode* p = parent.isValid() ? nodeOf(parent) : m_root.get();
    return p ? static_cast<int>(p->children.size()) : 0;
}

int TLinkTree::columnCount(const QModelIndex&) const
{
    return kNodeFieldCount;
}

namespace {
Qt::CheckState qtCheckState(quint8 state)
{
    // The pressed states show as the state they belong to, and whatever is left counts as
    // unchecked.
    switch (state) {
    case checkstate::Checked:
    case checkstate::CheckedPressed:
        return Qt::Checked;
    case checkstate::Mixed:
    case checkstate::MixedPressed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}
} // namespace

QVariant TLinkTree::data(const QModelIndex& index, int role) const
{
    const TVTNode* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return node->data.FieldValue(index.column());
    case Qt::CheckStateRole:
        return index.column() == 0 ? QVariant(qtCheckState(node->checkState)) : QVariant();
    default:
        return {};
    }
}

bool TLinkTree::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TVTNode* node = nodeOf(index);
    if (!node)
        return false;
    if (role == Qt::EditRole) {
        // setField and setCheckState send the change signals themselves, so nothing more is
        // emitted here.
        setField(node, index.column(), value.toString());
        return true;
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
        const auto state = static_cast<Qt::CheckState>(value.toInt());
        setCheckState(node, state == Qt::Checked            ? checkstate::Checked
                            : state == Qt::PartiallyChecked ? checkstate::Mixed
                                                            : checkstate::Unchecked);
        return true;
    }
    return false;
}

Qt::ItemFlags TLinkTree::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TLinkTree::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kNodeFieldCount)
        return {};
    // The set text replaces only the first caption; when it is empty, the caption of the tree's
    // kind shows again.
    if (section == 0 && !m_titleHeader.isEmpty())
        return m_titleHeader;
    return columnCaptions().at(section);
}

void TLinkTree::setTitleHeader(const QString& text)
{
    m_titleHeader = text;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void TLinkTree::tellRemark(const QString& line) const
{
    // A remark goes to whoever is connected to the signal, and to the log only when nobody is, so
    // it is neither lost nor told twice.
    if (isSignalConnected(QMetaMethod::fromSignal(&TLinkTree::remark)))
        emit remark(line);
    else
        LogLine(line);
}

} // namespace tavo
