#pragma once

// The link trees in the project database: table `vtnews`, one row per node in
// tree order (nodeindex), with the parent's nodeindex (-1 for a top node),
// the check state and the state flags. The routines work on the connection
// they are given (the database module's).

#include "webportal/linktree.h"

#include <QSqlDatabase>
#include <QString>

namespace tavo {

// The tree id of the collection.
inline constexpr int kCollectionTreeId = 42;

// Replaces the rows of the tree id by the tree's nodes, in one transaction:
// when any statement fails, the stored tree stays as it was and the result is
// false with the server's message in *error. A date that cannot be read is
// stored as the time of saving. An empty tree deletes the rows of its id.
bool VTSaveToDataset(const TLinkTree& tree, QSqlDatabase db, int treeId, QString* error = nullptr);
// Replaces the tree's nodes by the rows of the tree id, read in nodeindex
// order; dates come back as "Ddd, DD Mon YYYY hh:nn:ss". False with a message
// when the rows cannot be read or a parentid points past the last row; the
// tree is then unchanged.
bool VTLoadFromDataset(TLinkTree& tree, QSqlDatabase db, int treeId, QString* error = nullptr);

} // namespace tavo
