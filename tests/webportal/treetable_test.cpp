/*
 * Saves link trees to the vtnews table of a test database, loads them again and compares rows,
 * fields, nesting and check states. The checks read either the raw rows through SQL or a dump of
 * the loaded tree. Saving rewrites dates in one form, so the large comparison works on moments and
 * leaves empty dates out. Further tests show that a save or load that fails keeps what was there
 * before.
 */
#include "webportal/treetable.h"

#include "database/schemadatabasetest.h"
#include "foundation/dates.h"
#include "treefixture.h"

#include <QSqlQuery>

using namespace tavo;
using tavotest::DumpTree;
using tavotest::FillRandomTree;

namespace {

class TreeTableTest : public tavotest::SchemaDatabaseTest
{
protected:
    // The dump with every date read as a moment, so that the stored form
    // ("Ddd, DD Mon YYYY hh:nn:ss", weekday recomputed) compares equal.
    static QStringList datesNormalised(const TLinkTree& tree)
    {
        QStringList lines;
        // Each line carries the node's level, so a node that comes back at the wrong depth makes
        // the lists differ.
        for (const TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
            const auto& f = n->data.fields;
            // An empty date becomes the word "now", the mark by which the large test finds the
            // rows it must skip.
            lines << QStringLiteral("%1|%2|%3|%4|%5|chk=%6")
                         .arg(n->level())
                         .arg(f[0], f[1], f[2],
                              f[3].isEmpty() ? QStringLiteral("now")
                                             : DateTimeToIsoMinStr(InternetStrToDateTime(f[3])))
                         .arg(n->checkState);
        }
        return lines;
    }
};

} // namespace

TEST_F(TreeTableTest, TwoTopNodesWriteFiveRowsInTreeOrderAndReadBack)
{
    TLinkTree tree;
    TVTNode* a =
        tree.addChild(nullptr, TNodeData("a", "memo a", "https://x.example/a", "Mon, 01 Jan 2024 10:00:00"));
    // The read-back below expects 11:30 for this date: the offset +0100 is dropped without
    // converting the hour, and the day gains its leading zero.
    tree.addChild(a, TNodeData("a1", "", "a1.pdf", "Tue, 2 Jan 2024 11:30:00 +0100"));
    tree.addChild(a, TNodeData("a2", "", "a2.pdf", ""));
    TVTNode* b = tree.addChild(nullptr, TNodeData("b", "", "", "Mon, 01 Jan 2024 10:00:00"));
    // Quote, backslash, accented letter and a character that takes four bytes in UTF-8 must all
    // survive the SQL text and the column's character set.
    TVTNode* b1 = tree.addChild(b, TNodeData("b1 'quote' \\ caf\u00e9 \U0001F600", "", "", "x"));
    tree.setCheckState(a, checkstate::Checked);
    tree.setCheckState(b1, checkstate::MixedPressed);
    // In the state column 32 marks expanded and 64 has-children: a stores 1 + 32 + 64 = 97, while
    // b has a child but is closed and stores 1 + 64 = 65.
    tree.setExpanded(a, true);

    QString error;
    ASSERT_TRUE(VTSaveToDataset(tree, db(), kCollectionTreeId, &error)) << error.toStdString();
    // Each row reads nodeindex:parentid:chk. The parent is given by its own nodeindex, with -1 for
    // a top node, so b1 in row 4 points at b in row 3.
    EXPECT_EQ(firstColumn("SELECT CONCAT(nodeindex, ':', parentid, ':', chk) FROM vtnews WHERE treeid = 42 "
                          "ORDER BY nodeindex"),
              QStringList({"0:-1:2", "1:0:0", "2:0:0", "3:-1:0", "4:3:5"}));
    // Initialised on every row; expanded and has-children where they apply.
    EXPECT_EQ(firstColumn("SELECT state FROM vtnews ORDER BY nodeindex"),
              QStringList({QString::number(1 | 32 | 64), "1", "1", QString::number(1 | 64), "1"}));

    TLinkTree back;
    ASSERT_TRUE(VTLoadFromDataset(back, db(), kCollectionTreeId, &error)) << error.toStdString();
    EXPECT_EQ(DumpTree(back, true).mid(0, 1),
              QStringList({"0|a|memo a|https://x.example/a|Mon, 01 Jan 2024 10:00:00|chk=2"}));
    EXPECT_EQ(back.firstNode()->children[0]->data.fields[3], "Tue, 02 Jan 2024 11:30:00");
    // An empty or unreadable date is stored as the time of saving.
    const QString saved = back.firstNode()->children[1]->data.fields[3];
    // The limit is one hour, as 1.0 / 24 of a day, which leaves room for the time between saving
    // and checking.
    EXPECT_LT(qAbs(InternetStrToDateTime(saved) - TDateTime::now()), 1.0 / 24);
    EXPECT_EQ(back.root()->children[1]->children[0]->data.fields[0], "b1 'quote' \\ caf\u00e9 \U0001F600");
    EXPECT_EQ(back.root()->children[1]->children[0]->checkState, checkstate::MixedPressed);
    EXPECT_TRUE(back.firstNode()->expanded());
}

TEST_F(TreeTableTest, ALargeTreeKeepsNestingAndCheckStatesAndOtherTreesStay)
{
    exec("INSERT INTO vtnews (title, treeid, nodeindex, parentid) VALUES ('other tree', 7, 0, -1)");
    TLinkTree tree;
    FillRandomTree(tree, 1000, 9);
    QString error;
    ASSERT_TRUE(VTSaveToDataset(tree, db(), kCollectionTreeId, &error)) << error.toStdString();
    // The second save of the same tree must replace the first; if it added rows, the count below
    // would be 2000.
    ASSERT_TRUE(VTSaveToDataset(tree, db(), kCollectionTreeId, &error)) << error.toStdString();
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM vtnews WHERE treeid = 42"), QStringList({"1000"}));
    EXPECT_EQ(firstColumn("SELECT title FROM vtnews WHERE treeid = 7"), QStringList({"other tree"}));

    TLinkTree back;
    ASSERT_TRUE(VTLoadFromDataset(back, db(), kCollectionTreeId, &error)) << error.toStdString();
    EXPECT_EQ(datesNormalised(back).size(), 1000);
    // Fields, nesting and check states (dates compared as moments).
    const QStringList a = datesNormalised(tree), b = datesNormalised(back);
    for (int i = 0; i < a.size(); ++i) {
        // The loaded tree holds the time of saving where the source has an empty date, so these
        // lines can't be equal.
        if (a[i].contains("|now|"))
            continue;
        ASSERT_EQ(b[i], a[i]) << i;
    }
}

TEST_F(TreeTableTest, ASaveThatFailsHalfWayLeavesTheEarlierTree)
{
    TLinkTree first;
    FillRandomTree(first, 800, 1);
    QString error;
    ASSERT_TRUE(VTSaveToDataset(first, db(), kCollectionTreeId, &error)) << error.toStdString();
    TLinkTree stored;
    // The baseline is the tree as loaded, because the dates in memory may be written differently
    // from the stored ones.
    ASSERT_TRUE(VTLoadFromDataset(stored, db(), kCollectionTreeId, &error));

    // The server refuses the 500th row of the next save.
    exec("CREATE TRIGGER vtnews_fail BEFORE INSERT ON vtnews FOR EACH ROW "
         "BEGIN IF NEW.nodeindex = 500 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'schijf vol'; END IF; "
         "END");
    TLinkTree second;
    // With 900 nodes the save reaches nodeindex 500, so the trigger fires while the earlier 800
    // rows are already due for replacement.
    FillRandomTree(second, 900, 2);
    EXPECT_FALSE(VTSaveToDataset(second, db(), kCollectionTreeId, &error));
    EXPECT_TRUE(error.contains("schijf vol")) << error.toStdString();

    TLinkTree back;
    ASSERT_TRUE(VTLoadFromDataset(back, db(), kCollectionTreeId, &error));
    EXPECT_EQ(DumpTree(back, true), DumpTree(stored, true));
}

TEST_F(TreeTableTest, EmptyTreeDeletesItsRowsAndBadParentsAreRefused)
{
    TLinkTree tree;
    FillRandomTree(tree, 10);
    QString error;
    ASSERT_TRUE(VTSaveToDataset(tree, db(), kCollectionTreeId, &error));
    TLinkTree empty;
    ASSERT_TRUE(VTSaveToDataset(empty, db(), kCollectionTreeId, &error));
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM vtnews"), QStringList({"0"}));

    // Row b names parent 5, which no row has, so the load must refuse the whole tree.
    exec("INSERT INTO vtnews (title, treeid, nodeindex, parentid) VALUES ('a', 42, 0, -1), ('b', 42, 1, 5)");
    TLinkTree back;
    // This node is put in beforehand to show that a refused load leaves the target tree as it was.
    back.addChild(nullptr, TNodeData("blijft", "", "", ""));
    EXPECT_FALSE(VTLoadFromDataset(back, db(), kCollectionTreeId, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(DumpTree(back), QStringList({"0|blijft|||"}));
}

TEST(TreeTableNoConnection, ClosedConnectionGivesAMessage)
{
    TLinkTree tree;
    QString error;
    // A default-constructed QSqlDatabase is not a valid connection, so both calls must report
    // failure through the result and the message.
    EXPECT_FALSE(VTSaveToDataset(tree, QSqlDatabase(), kCollectionTreeId, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(VTLoadFromDataset(tree, QSqlDatabase(), kCollectionTreeId, &error));
}
