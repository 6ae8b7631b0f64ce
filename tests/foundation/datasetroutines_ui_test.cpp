/*
 * Fills a combo box and a check list from a small database table and compares the widget contents
 * afterwards. The fixture builds the table before a test starts. A test then makes its own Dataset
 * on it, puts an old entry in the widget and checks that filling replaces it.
 */
#include "foundation/datasetroutines_ui.h"

#include "platform/dataset.h"
#include "platform/hooks.h"

#include "support/testservers.h"

#include <QComboBox>
#include <QListWidget>

using namespace tavo;

namespace {

class DatasetWidgetsTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE t (prnr VARCHAR(20) NULL, aan VARCHAR(50) NULL) CHARACTER SET utf8mb4");
        // Two names differ only in case and one is NULL, so four rows cover sorting, duplicates
        // and empty values.
        exec("INSERT INTO t VALUES ('2','Visser'),('1','bakker'),('3','Bakker'),('4',NULL)");
    }
    void TearDown() override
    {
        // A hook installed by a test captures that test's local variables, so it must not outlive
        // the test.
        ResetHooks();
        DatabaseTest::TearDown();
    }
};

TEST_F(DatasetWidgetsTest, ComboboxGetsSortedDistinctValuesOfAllRows)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open(QStringLiteral("SELECT prnr, aan FROM t")));
    ds.SetFilter(QStringLiteral("prnr = '2'"));
    ds.SetFiltered(true);
    QComboBox box;
    box.setEditable(true);
    box.addItem(QStringLiteral("oud"));
    box.setEditText(QStringLiteral("getypt"));
    // Field 1 is aan. Its values come from all four rows despite the filter; bakker and Bakker
    // count as one, and NULL becomes the empty entry.
    FillComboboxDB(&box, ds, 1);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    EXPECT_EQ(items, (QStringList{QString(), QStringLiteral("bakker"), QStringLiteral("Visser")}));
    EXPECT_EQ(box.currentText(), QStringLiteral("getypt"));
    // The filter is on again afterwards, so one record remains.
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(DatasetWidgetsTest, ClosedDatasetGivesTimedMessageAndEmptyBox)
{
    std::vector<QString> shown;
    TavoHooks hooks;
    hooks.showTimedMessage = [&](const QString& t) { shown.push_back(t); };
    InstallHooks(hooks);
    Dataset ds(db());
    QComboBox box;
    box.addItem(QStringLiteral("oud"));
    FillComboboxDB(&box, ds, 3);
    EXPECT_EQ(box.count(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("FillÇomboboxDB can not be filled for field(3):Dataset=not active"));
}

TEST_F(DatasetWidgetsTest, CheckListGetsDisplayNames)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open(QStringLiteral("SELECT prnr, aan FROM t")));
    ds.FieldByName(QStringLiteral("aan"))->SetDisplayLabel(QStringLiteral("Aan"));
    QListWidget list;
    list.addItem(QStringLiteral("oud"));
    FillCheckListBoxWithDisplayNames(ds, &list);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("prnr"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Aan"));
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(list.item(1)->flags() & Qt::ItemIsUserCheckable);
}

} // namespace
