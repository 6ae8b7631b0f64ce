/*
 * Walks, searches and fills tree widgets, and makes menu entries from tree nodes. The searches
 * rest on TreeNodeNextSibling, which treats top-level items as siblings, and on TreeNodeMatches or
 * TreeNodePath for the comparison. All of them look at column 0 only. The nodes they return still
 * belong to the tree, so clearing it, as TreeLoadFromTabFile does first, makes earlier results
 * invalid.
 */
#include "communication/treeroutines_ui.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace tavo {

QTreeWidgetItem* TreeNodeNextSibling(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    // A top-level item has no parent item, so its position has to be asked from the widget; an
    // item in no tree has no sibling.
    if (QTreeWidgetItem* parent = node->parent()) {
        const int index = parent->indexOfChild(node);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    QTreeWidget* tree = node->treeWidget();
    if (!tree)
        return nullptr;
    const int index = tree->indexOfTopLevelItem(node);
    return index + 1 < tree->topLevelItemCount() ? tree->topLevelItem(index + 1) : nullptr;
}

QString TreeNodePath(QTreeWidgetItem* node, const QString& separator)
{
    QStringList parts;
    // Climbs from the node to the root, so each text is put in front of the ones already found.
    for (QTreeWidgetItem* n = node; n; n = n->parent())
        if (!n->text(0).isEmpty())
            parts.prepend(n->text(0));
    return parts.join(separator);
}

QTreeWidgetItem* TreeNodeFindPath(QTreeWidgetItem* node, const QString& path)
{
    while (node) {
        const QString own = TreeNodePath(node, QStringLiteral("\\"));
        if (own.compare(path, Qt::CaseInsensitive) == 0)
            return node;
        // The added backslash makes the match end at a whole name: "A" leads to "A\B" but not to
        // "AB\C". For "A\B" the walk goes from "A" to its first child and then along the siblings
        // until the full path is equal.
        if (path.startsWith(own + '\\', Qt::CaseInsensitive))
            node = node->childCount() > 0 ? node->child(0) : nullptr;
        else
            node = TreeNodeNextSibling(node);
    }
    return nullptr;
}

bool TreeNodeMatches(QTreeWidgetItem* node, const QString& value, bool contains, bool caseInsensitive)
{
    if (!node)
        return false;
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString text = node->text(0);
    return contains ? text.contains(value, cs) : text.compare(value, cs) == 0;
}

void TreeNodeFindRecursive(QTreeWidgetItem* node, QTreeWidgetItem*& found, const QString& value,
                           bool caseInsensitive, bool contains)
{
    for (QTreeWidgetItem* n = node; n; n = TreeNodeNextSibling(n)) {
        if (TreeNodeMatches(n, value, contains, caseInsensitive)) {
            found = n;
            return;
        }
        if (n->childCount() > 0) {
            // A separate variable for the inner search shows whether this branch had a match and
            // leaves the caller's `found` alone if not.
            QTreeWidgetItem* inner = nullptr;
            TreeNodeFindRecursive(n->child(0), inner, value, caseInsensitive, contains);
            if (inner) {
                found = inner;
                return;
            }
        }
    }
}

QTreeWidgetItem* TreeNodeLastSibling(QTreeWidgetItem* node)
{
    QTreeWidgetItem* last = node;
    for (QTreeWidgetItem* n = node; n; n = TreeNodeNextSibling(n))
        last = n;
    return last;
}

namespace {

// The node after `node` in tree order: its first child, else its next
// sibling, else the next sibling of the nearest ancestor that has one.
QTreeWidgetItem* nextInTreeOrder(QTreeWidgetItem* node)
{
    // Children come first, so repeated calls visit a whole subtree before moving on. Climbing can
    // pass the level where the search began, up to the end of the tree.
    if (node->childCount() > 0)
        return node->child(0);
    for (QTreeWidgetItem* n = node; n; n = n->parent()) {
        if (QTreeWidgetItem* next = TreeNodeNextSibling(n))
            return next;
    }
    return nullptr;
}

// Pre-order over the subtree of `node` (the node itself first).
QTreeWidgetItem* findInSubtree(QTreeWidgetItem* node, const QString& value, bool contains,
                               bool caseInsensitive)
{
    if (TreeNodeMatches(node, value, contains, caseInsensitive))
        return node;
    // Stays below the given node, unlike nextInTreeOrder, which is why the search limited to
    // siblings uses it.
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* hit = findInSubtree(node->child(i), value, contains, caseInsensitive))
            return hit;
    return nullptr;
}

} // namespace

QTreeWidgetItem* TreeNodeFind(QTreeWidgetItem* node, const QString& value, bool contains,
                              bool stopAtLastSibling, bool caseInsensitive)
{
    // Each sibling is searched with its whole subtree before the next one; the parent's siblings
    // are never reached.
    if (stopAtLastSibling) {
        for (QTreeWidgetItem* s = node; s; s = TreeNodeNextSibling(s))
            if (QTreeWidgetItem* hit = findInSubtree(s, value, contains, caseInsensitive))
                return hit;
        return nullptr;
    }
    for (QTreeWidgetItem* n = node; n; n = nextInTreeOrder(n))
        if (TreeNodeMatches(n, value, contains, caseInsensitive))
            return n;
    return nullptr;
}

QTreeWidgetItem* TreeNodeFindFile(QTreeWidgetItem* node, const QString& path)
{
    if (!node)
        return nullptr;
    QString name = path;
    // QFileInfo splits at "/" on every platform but at "\" only on Windows. "C:\docs\a.txt" thus
    // gives "a.txt" everywhere.
    name.replace('\\', '/');
    return TreeNodeFind(node, QFileInfo(name).fileName(), false, false, false);
}

void TreeToMenuItems(QTreeWidgetItem* node, QMenu* menu, QMenu* item)
{
    Q_UNUSED(menu);
    if (!node || !item)
        return;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        // A node with children becomes a submenu, filled by the recursive call; a leaf becomes an
        // action. Both belong to the menu that creates them.
        if (child->childCount() > 0) {
            QMenu* sub = item->addMenu(child->text(0));
            TreeToMenuItems(child, menu, sub);
        } else {
            item->addAction(child->text(0));
        }
    }
}

QString MenuItemCaptionText(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == '&') {
            // The second "&" of a pair is skipped, so it is not taken for a marker itself: "A&&B"
            // gives "A&B". A single "&" disappears, also at the end.
            if (i + 1 < caption.size() && caption.at(i + 1) == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

QString MenuItemCaptionText(const QAction* item)
{
    return item ? MenuItemCaptionText(item->text()) : QString();
}

bool TreeLoadFromTabFile(QTreeWidget* tree, const QString& fileName)
{
    // Runs before the file is opened, so a failed load leaves an empty tree.
    tree->clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    QList<QTreeWidgetItem*> parents; // the last node of each level
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        int level = 0;
        while (level < line.size() && line.at(level) == QLatin1Char('\t'))
            ++level;
        // After one top-level line the list holds one node, so a line with three tabs is placed at
        // level 1. This also keeps the index level - 1 valid.
        level = std::min<int>(level, static_cast<int>(parents.size())); // no level skipped
        auto* node = level == 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents[level - 1]);
        node->setText(0, line.mid(level));
        // Drops the nodes at this level and deeper, so the next deeper line hangs under this node
        // and not under an older branch.
        parents.resize(level);
        parents.append(node);
    }
    return true;
}

} // namespace tavo
