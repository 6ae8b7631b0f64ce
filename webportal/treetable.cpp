/*
 * Stores a link tree as rows of one table and rebuilds it from them. Saving flattens the nodes
 * depth first, so that a row's position serves as its number and a child can name its parent by
 * it; the old rows of the id then make way for the new ones inside one transaction. Loading reads
 * the rows in that order and hangs each node in a separate root, which takes the place of the
 * tree's own only at the end.
 */
#include "webportal/treetable.h"

#include "foundation/dates.h"
#include "platform/sqlconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace tavo {

namespace {

constexpr int kColumnsPerRow = 9;
// Rows per INSERT statement: large trees are written in few round trips.
constexpr int kRowsPerStatement = 200;

struct Row
{
    const TVTNode* node;
    int index;
    int parentIndex;
};

QString insertStatement(int rows)
{
    QString sql = QStringLiteral(
        "INSERT INTO vtnews (title, memo, www, pdate, treeid, nodeindex, parentid, chk, state) VALUES ");
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? QStringLiteral("(?,?,?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?,?,?)");
    return sql;
}

// Bits outside AllFlags are dropped here, so they don't reach the table.
quint32 storedStates(const TVTNode& node)
{
    quint32 states = (node.states & nodestate::AllFlags) | nodestate::Initialized;
    if (!node.children.empty())
        states |= nodestate::HasChildren;
    return states;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool VTSaveToDataset(const TLinkTree& tree, QSqlDatabase db, int treeId, QString* error)
{
    if (!db.isOpen())
        return fail(error, QStringLiteral("Geen verbinding met de database"));

    // The rows in tree order, each with its parent's place in that order.
    std::vector<Row> rows;
    {
        // An explicit stack keeps a deep tree from using up the call stack. Children are pushed in
        // reverse so that the first is popped first: A holding A1, followed by B, gives A (0,
        // parent -1), A1 (1, parent 0), B (2, parent -1). A parent thus gets a lower index than
        // its children, which loading relies on.
        std::vector<std::pair<const TVTNode*, int>> stack;
        for (auto it = tree.root()->children.rbegin(); it != tree.root()->children.rend(); ++it)
            stack.emplace_back(it->get(), -1);
        while (!stack.empty()) {
            auto [node, parentIndex] = stack.back();
            stack.pop_back();
            const int index = static_cast<int>(rows.size());
            rows.push_back({node, index, parentIndex});
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                stack.emplace_back(it->get(), index);
        }
    }

    if (!db.transaction())
        return fail(error, SqlErrorText(db.lastError()));
    // A failing statement leaves through here, so the DELETE is undone along with any blocks
    // already inserted.
    auto rollback = [&](const QSqlQuery& q) {
        const QString text = SqlErrorText(q.lastError());
        db.rollback();
        return fail(error, text);
    };

    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM vtnews WHERE treeid = ?"));
    q.addBindValue(treeId);
    if (!q.exec())
        return rollback(q);

    // Taken once, so that the undated rows of one save share the same time.
    const QDateTime savedAt = QDateTime::currentDateTime();
    QSqlQuery insert(db);
    int prepared = 0;
    for (size_t start = 0; start < rows.size(); start += kRowsPerStatement) {
        const int count = static_cast<int>(qMin<size_t>(kRowsPerStatement, rows.size() - start));
        // Prepared again only when the block size changes: 450 rows go as 200, 200 and 50, with
        // two prepares.
        if (count != prepared) {
            if (!insert.prepare(insertStatement(count)))
                return rollback(insert);
            prepared = count;
        }
        int p = 0;
        for (int i = 0; i < count; ++i) {
            const Row& row = rows[start + static_cast<size_t>(i)];
            const TNodeData& d = row.node->data;
            const QString& date = d.fields[kFieldDate];
            QDateTime pdate = date.trimmed().isEmpty() ? savedAt : InternetStrToDateTime(date).toQDateTime();
            if (!pdate.isValid())
                pdate = savedAt;
            // p runs on across the rows of a block, so the second row starts at 9. The order must
            // follow the column list in insertStatement.
            insert.bindValue(p++, d.fields[kFieldTitle]);
            insert.bindValue(p++, d.fields[kFieldDescription]);
            insert.bindValue(p++, d.fields[kFieldLink]);
            insert.bindValue(p++, pdate);
            insert.bindValue(p++, treeId);
            insert.bindValue(p++, row.index);
            insert.bindValue(p++, row.parentIndex);
            insert.bindValue(p++, static_cast<int>(row.node->checkState));
            insert.bindValue(p++, static_cast<int>(storedStates(*row.node)));
        }
        if (!insert.exec())
            return rollback(insert);
    }
    if (!db.commit()) {
        // Read first, as a failing rollback would replace the connection's last error.
        const QString text = SqlErrorText(db.lastError());
        db.rollback();
        return fail(error, text);
    }
    return true;
}

bool VTLoadFromDataset(TLinkTree& tree, QSqlDatabase db, int treeId, QString* error)
{
    if (!db.isOpen())
        return fail(error, QStringLiteral("Geen verbinding met de database"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT title, memo, www, pdate, parentid, chk, state FROM vtnews "
                             "WHERE treeid = ? ORDER BY nodeindex, id"));
    q.addBindValue(treeId);
    if (!q.exec())
        return fail(error, SqlErrorText(q.lastError()));

    struct Stored
    {
        TNodeData data;
        int parentid;
        quint8 chk;
        quint32 state;
    };
    std::vector<Stored> stored;
    while (q.next()) {
        Stored s;
        s.data.fields[kFieldTitle] = q.value(0).toString();
        s.data.fields[kFieldDescription] = q.value(1).toString();
        s.data.fields[kFieldLink] = q.value(2).toString();
        const QDateTime pdate = q.value(3).toDateTime();
        if (pdate.isValid())
            s.data.fields[kFieldDate] = DateTimeToInternetStr(TDateTime::fromQDateTime(pdate));
        s.parentid = q.value(4).isNull() ? -1 : q.value(4).toInt();
        const int chk = q.value(5).toInt();
        // The range check comes before the narrowing to quint8, which would otherwise turn 257
        // into 1.
        s.chk =
            chk >= 0 && chk <= checkstate::MixedPressed ? static_cast<quint8>(chk) : checkstate::Unchecked;
        s.state = static_cast<quint32>(q.value(6).toInt());
        stored.push_back(std::move(s));
    }
    // next() returns false both at the end and on an error; without this test a read broken off
    // halfway would replace the tree by a part of it.
    if (q.lastError().isValid())
        return fail(error, SqlErrorText(q.lastError()));

    auto root = TLinkTree::newRoot();
    std::vector<TVTNode*> nodes(stored.size(), nullptr);
    for (size_t j = 0; j < stored.size(); ++j) {
        const Stored& s = stored[j];
        if (s.parentid >= static_cast<int>(stored.size()))
            return fail(error, QStringLiteral("vtnews: rij %1 verwijst naar ouder %2, die niet bestaat")
                                   .arg(j)
                                   .arg(s.parentid));
        // parentid is used as a position in the rows read, which equals nodeindex as long as that
        // runs from 0 without gaps, as saving writes it. A row naming itself or a later row finds
        // no node yet and goes to the top: of 8 rows, row 2 naming 5 becomes a top node, while
        // naming 8 fails above.
        TVTNode* parent = s.parentid < 0 || !nodes[static_cast<size_t>(s.parentid)]
                              ? root.get()
                              : nodes[static_cast<size_t>(s.parentid)];
        TVTNode* node = TLinkTree::appendChild(parent, s.data);
        node->checkState = s.chk;
        node->checkType = kCheckTypeTriState;
        node->states = (s.state & nodestate::AllFlags & ~nodestate::HasChildren) | nodestate::Initialized;
        nodes[j] = node;
    }
    tree.replaceRoot(std::move(root));
    return true;
}

} // namespace tavo
