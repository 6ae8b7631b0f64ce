#pragma once

// Finding many children of a window by name in one walk: a search by name
// walks the whole window for each name, and all of it for a name that is not
// there.

#include <QList>
#include <QMetaObject>
#include <QStringList>

class QObject;

namespace tavo {

// For each name, what root->findChild<T>(name) gives, T being `type`: the
// first of that name among an object's children before any of their
// children's, recursively; nullptr for a name not found.
QList<QObject*> FindChildrenNamed(const QObject* root, const QStringList& names, const QMetaObject& type);

} // namespace tavo
