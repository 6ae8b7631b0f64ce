#pragma once

// The link trees of the portal: the collection (VTnews) and the web index
// (VTnav). Every node carries the same record of four texts (title,
// description, link, date) and the attributes the tree files and the tree
// table store with it: check state, state flags (initialised, expanded,
// selected, ...), height and alignment. TLinkTree owns the nodes and shows
// them to views as a Qt item model with four columns; the routines that read
// and change nodes take the tree as their first argument (linkroutines.h).

#include "webportal/nodedata.h"

#include <QAbstractItemModel>
#include <QString>

#include <memory>
#include <vector>

namespace tavo {

// Node state flags, each in its own bit, as the tree files and the tree table
// store them (17 flags, bits 0 to 16).
namespace nodestate {
inline constexpr quint32 Initialized = 1u << 0;
inline constexpr quint32 Expanded = 1u << 5;
inline constexpr quint32 HasChildren = 1u << 6;
inline constexpr quint32 Selected = 1u << 8;
// Flags that only mean something while the program runs; cleared on saving.
inline constexpr quint32 Transient = 0x2216;
inline constexpr quint32 AllFlags = 0x1FFFF;
} // namespace nodestate

// Check states (every node is a tri-state check box node).
namespace checkstate {
inline constexpr quint8 Unchecked = 0;
inline constexpr quint8 UncheckedPressed = 1;
inline constexpr quint8 Checked = 2;
inline constexpr quint8 CheckedPressed = 3;
inline constexpr quint8 Mixed = 4;
inline constexpr quint8 MixedPressed = 5;
} // namespace checkstate
inline constexpr quint8 kCheckTypeTriState = 1;
inline constexpr quint16 kDefaultNodeHeight = 18;
// Vertical alignment of the node's contents, in percent of its height.
inline constexpr quint8 kDefaultNodeAlignment = 50;

struct TVTNode
{
    TNodeData data;
    TVTNode* parent = nullptr; // the hidden root for a top node; nullptr for the root
    std::vector<std::unique_ptr<TVTNode>> children;
    int row = 0; // index among the parent's children
    quint32 states = nodestate::Initialized;
    quint16 height = kDefaultNodeHeight;
    quint8 alignment = kDefaultNodeAlignment;
    quint8 checkState = checkstate::Unchecked;
    quint8 checkType = kCheckTypeTriState;

    bool isRoot() const { return parent == nullptr; }
    // 0 for a top node.
    int level() const;
    // Any check state but 0.
    bool checked() const { return checkState != checkstate::Unchecked; }
    bool expanded() const { return states & nodestate::Expanded; }
    bool selected() const { return states & nodestate::Selected; }
    void setFlag(quint32 flag, bool on) { states = on ? (states | flag) : (states & ~flag); }
    TVTNode* firstChild() const { return children.empty() ? nullptr : children.front().get(); }
    TVTNode* nextSibling() const;
};

class TLinkTree : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum class Kind { Collection, WebIndex };

    explicit TLinkTree(Kind kind = Kind::Collection, QObject* parent = nullptr);
    ~TLinkTree() override;

    Kind kind() const { return m_kind; }
    // "Titel", "Omschrijving", "Link", "Datum" for the collection; "title",
    // "description", "link", "date" for the web index. They are also the
    // element names of the tree XML file.
    QStringList columnCaptions() const;
    // The header text shown above the title column ("" : its caption); the
    // files keep the captions.
    void setTitleHeader(const QString& text);
    static QStringList columnCaptions(Kind kind);

    // ---- structure ----
    TVTNode* root() const { return m_root.get(); }
    TVTNode* firstNode() const { return m_root->firstChild(); }
    bool isEmpty() const { return m_root->children.empty(); }
    int topCount() const { return static_cast<int>(m_root->children.size()); }
    // The number of nodes below the root.
    int totalCount() const;
    // The next node in tree order (pre-order, collapsed nodes included);
    // nullptr after the last.
    static TVTNode* nextNode(const TVTNode* node);
    // The node before in tree order; nullptr before the first.
    static TVTNode* previousNode(const TVTNode* node);
    // The number of nodes before it in tree order (0 for the first node).
    int absoluteIndex(const TVTNode* node) const;

    void clear();
    // Adds a node at the position among the parent's children (-1 or beyond:
    // last); the parent nullptr means the hidden root.
    TVTNode* addChild(TVTNode* parent, const TNodeData& data = {}, int position = -1);
    void deleteNode(TVTNode* node);
    // Moves the node (with its children) to the position among the new
    // parent's children; refused (false) when the new parent is the node or
    // one of its descendants.
    bool moveNode(TVTNode* node, TVTNode* newParent, int position);

    // Whole-tree loads: the loaders build into a fresh root and hand it over
    // in one step, so views see one reset.
    std::unique_ptr<TVTNode> takeRoot();
    void replaceRoot(std::unique_ptr<TVTNode> root);
    static std::unique_ptr<TVTNode> newRoot();
    static TVTNode* appendChild(TVTNode* parent, const TNodeData& data = {});

    // The focused node; nullptr when none (it follows deletions).
    TVTNode* focusedNode() const { return m_focused; }
    void setFocusedNode(TVTNode* node) { m_focused = node; }

    // Field changes that go through the tree tell the views.
    void setField(TVTNode* node, int index, const QString& value);
    void setCheckState(TVTNode* node, quint8 state);
    void setSelected(TVTNode* node, bool selected);
    void setExpanded(TVTNode* node, bool expanded);

    // ---- item model ----
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QModelIndex indexOf(const TVTNode* node, int column = 0) const;
    static TVTNode* nodeOf(const QModelIndex& index);

    // ---- the node context ----
    // The settings and the current project the node placeholders and the
    // portal's links of this tree take their values from: the tree's owner
    // hands those it holds, which live longer than the tree. A tree without
    // them (one read only to be copied) fills every value in empty.
    void setNodeContext(const TProgramSettings& settings, const TCurrentProject* project = nullptr);
    // The values as they are now (the project may have changed since).
    TNodeContext nodeContext() const;

    // A remark of the link routines about this tree (a link that does not
    // fit its place): to whoever listens to `remark` (the program's log
    // window), else to the program log.
    void tellRemark(const QString& line) const;

signals:
    // A node's texts, check state or place changed through the tree.
    void treeChanged();
    void remark(const QString& line) const;

private:
    QString m_titleHeader;
    void nodeChanged(TVTNode* node, int firstColumn, int lastColumn, const QList<int>& roles = {});
    static void renumber(TVTNode* parent, int from = 0);
    static bool contains(const TVTNode* node, const TVTNode* other);

    Kind m_kind;
    const TProgramSettings* m_contextSettings = nullptr;
    const TCurrentProject* m_contextProject = nullptr;
    std::unique_ptr<TVTNode> m_root;
    TVTNode* m_focused = nullptr;
};

} // namespace tavo
