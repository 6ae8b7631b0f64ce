/*
 * Fills one result slot per requested name during a walk of an object tree, counting the slots
 * still open so that the walk can end early.
 */
#include "foundation/objectnames.h"

#include <QObject>

namespace tavo {

namespace {

// findChild's order: an object's own children first, then each child's tree.
void findNamed(const QObject* parent, const QStringList& names, const QMetaObject& type,
               QList<QObject*>& found, qsizetype& missing)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children) {
        // Only the match is skipped for another type; the second loop still searches below such a
        // child.
        if (!type.cast(child))
            continue;
        const qsizetype at = names.indexOf(child->objectName());
        // A filled slot is never overwritten, so the first match in walk order wins.
        if (at >= 0 && !found[at]) {
            found[at] = child;
            --missing;
        }
    }
    for (QObject* child : children) {
        if (missing == 0)
            return;
        findNamed(child, names, type, found, missing);
    }
}

} // namespace

QList<QObject*> FindChildrenNamed(const QObject* root, const QStringList& names, const QMetaObject& type)
{
    QList<QObject*> found(names.size(), nullptr);
    qsizetype missing = names.size();
    if (root)
        findNamed(root, names, type, found, missing);
    return found;
}

} // namespace tavo
