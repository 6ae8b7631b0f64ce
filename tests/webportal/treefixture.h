#pragma once

// Trees for the link-tree tests: a seeded random tree of any size with
// nesting, check states and titles holding markup characters, and a dump of
// a tree's structure and fields for comparisons.

#include "webportal/linktree.h"

#include "support/qtprinters.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace tavotest {

// n nodes; each new node goes under a random earlier node (or the top) so
// that nesting runs several levels deep.
inline void FillRandomTree(tavo::TLinkTree& tree, int n, quint32 seed = 7)
{
    QRandomGenerator rng(seed);
    std::vector<tavo::TVTNode*> nodes;
    auto root = tavo::TLinkTree::newRoot();
    for (int i = 0; i < n; ++i) {
        tavo::TVTNode* parent = root.get();
        if (!nodes.empty() && rng.bounded(4) != 0)
            parent = nodes[rng.bounded(static_cast<quint32>(nodes.size()))];
        if (parent != root.get() && parent->level() >= 12)
            parent = root.get();
        const tavo::TNodeData data(
            QStringLiteral("Verslag %1 & <b>co</b> \"x\" > y").arg(i),
            QStringLiteral("<div class=\"col-md-3\">Caf\u00e9 \u20ac%1\r\nregel 2</div>").arg(i),
            i % 3 ? QStringLiteral("docs/%1.pdf?a=1&b=2").arg(i)
                  : QStringLiteral("https://portal.example/p%1/docs").arg(i),
            i % 5 ? QStringLiteral("Mon, 0%1 Jan 2024 10:00:00").arg(1 + i % 9) : QString());
        tavo::TVTNode* node = tavo::TLinkTree::appendChild(parent, data);
        node->checkState = static_cast<quint8>(rng.bounded(6));
        if (rng.bounded(3) == 0)
            node->states |= tavo::nodestate::Expanded;
        nodes.push_back(node);
    }
    tree.replaceRoot(std::move(root));
}

// One line per node in tree order: level, then the four fields.
inline QStringList DumpTree(const tavo::TLinkTree& tree, bool withChecks = false)
{
    QStringList lines;
    for (const tavo::TVTNode* n = tree.firstNode(); n; n = tavo::TLinkTree::nextNode(n)) {
        QString line = QString::number(n->level());
        for (const QString& f : n->data.fields)
            line += u'|' + f;
        if (withChecks)
            line += QStringLiteral("|chk=%1").arg(n->checkState);
        lines << line;
    }
    return lines;
}

} // namespace tavotest
