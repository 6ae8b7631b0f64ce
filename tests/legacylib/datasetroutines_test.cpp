#include "legacylib/datasetroutines.h"
#include "legacylib/forms_ui.h"
#include "legacylib/html.h"

#include "platform/dataset.h"
#include "support/testservers.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cmath>
#include <memory>

using tavo::Dataset;

namespace {

// A table of the test MariaDB with names that hold a quote and a percent
// sign, and their near misses.
class LegacyDatasetTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE tek (tnr VARCHAR(20) NOT NULL, naam VARCHAR(50) NULL, aantal INT NULL, "
             "opm TEXT NULL, id INT NOT NULL AUTO_INCREMENT PRIMARY KEY) CHARACTER SET utf8mb4");
        exec("INSERT INTO tek (tnr, naam, aantal, opm) VALUES "
             "('T01','o''brien',1,'a<b'),('T02','obrien',2,NULL),('T03','o''briens',3,NULL),"
             "('T04','50%',4,NULL),('T05','500',5,NULL),('T06','50',6,NULL),('T07','o''brien',7,NULL)");
        ds = std::make_unique<Dataset>(db());
        ASSERT_TRUE(ds->Open("SELECT tnr, naam, aantal, opm, id FROM tek ORDER BY id"))
            << ds->LastError().toStdString();
    }
    void TearDown() override
    {
        ds.reset();
        DatabaseTest::TearDown();
    }

    QStringList visibleNumbers()
    {
        QStringList numbers;
        for (ds->First(); !ds->Eof(); ds->Next())
            numbers << ds->FieldByName("tnr")->AsString();
        return numbers;
    }

    std::unique_ptr<Dataset> ds;
};

TEST_F(LegacyDatasetTest, FilterGridFindsValuesWithQuotesAndPercentSigns)
{
    tavo::StringGridData grid;
    legacy::FilterGridInit(*ds, grid, [](int i) { return 40 + i; });
    ASSERT_EQ(grid.colCount(), 5);
    EXPECT_EQ(grid.cell(1, 0), "naam");
    EXPECT_EQ(grid.colWidth(1), 41);

    struct Case
    {
        QString from, to;
        QStringList rows;
    };
    const Case cases[] = {
        {"o'brien", "", {"T01", "T07"}},
        {"50%", "", {"T04"}},
        {"50", "", {"T06"}},
        {"o'brien", "o'briens", {"T01", "T03", "T07"}},
        {"", "", {"T01", "T02", "T03", "T04", "T05", "T06", "T07"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + " .. " + c.to.toStdString());
        grid.setCell(1, 1, c.from);
        grid.setCell(1, 2, c.to);
        const QString filter = legacy::FilterGridToFilterText(grid);
        ASSERT_TRUE(tavo::DatasetSetFilter(*ds, filter)) << filter.toStdString();
        EXPECT_EQ(visibleNumbers(), c.rows) << filter.toStdString();
    }

    // Two columns join with AND; a "to" value alone gives an empty "from".
    grid.setCell(1, 1, "o'brien");
    grid.setCell(1, 2, "");
    grid.setCell(2, 1, "7");
    EXPECT_EQ(legacy::FilterGridToFilterText(grid), "naam='o''brien' AND aantal='7'");
    ASSERT_TRUE(tavo::DatasetSetFilter(*ds, legacy::FilterGridToFilterText(grid)));
    EXPECT_EQ(visibleNumbers(), QStringList{"T07"});
    grid.setCell(1, 1, "");
    grid.setCell(2, 1, "");
    grid.setCell(2, 2, "3");
    EXPECT_EQ(legacy::FilterGridToFilterText(grid), "aantal>='' AND aantal<='3'");

    // The text as the older build wrote it (values unquoted) is refused.
    EXPECT_THROW(tavo::DatasetSetFilter(*ds, "naam='o'brien'"), tavo::DatasetError);
}

TEST_F(LegacyDatasetTest, LikeFilterEscapesAQuote)
{
    QString filter;
    legacy::AddLikeFilter(filter, *ds, "naam", "o'brien");
    legacy::AddLikeFilter(filter, *ds, "aantal", "12a");
    EXPECT_EQ(filter, " (naam like '%o''brien%')");
    ASSERT_TRUE(tavo::DatasetSetFilter(*ds, filter));
    EXPECT_EQ(visibleNumbers(), (QStringList{"T01", "T03", "T07"}));
}

TEST_F(LegacyDatasetTest, RecordTextsTokensAndPickListValues)
{
    // A whole-number field takes a number only; two conditions are joined by "or".
    QString filter;
    legacy::AddLikeFilter(filter, *ds, "aantal", "7");
    legacy::AddLikeFilter(filter, *ds, "naam", "");
    legacy::AddLikeFilter(filter, *ds, "naam", "50");
    EXPECT_EQ(filter, " (aantal= 7) or  (naam like '%50%')");
    ASSERT_TRUE(tavo::DatasetSetFilter(*ds, filter));
    EXPECT_EQ(visibleNumbers(), (QStringList{"T04", "T05", "T06", "T07"}));
    ds->SetFiltered(false);

    ds->First();
    EXPECT_EQ(legacy::DatasetRecordToTabText(*ds), "T01\to'brien\t1\ta<b\t1");
    EXPECT_EQ(legacy::ReplaceFieldTokens(*ds, "#TNR# #tnr# #NAAM#"), "T01 #tnr# o'brien");

    // Not a value twice, never the empty one; the filter is switched as asked.
    QStringList names;
    legacy::DatasetDistinctValues(*ds, "naam", false, names);
    EXPECT_EQ(names, (QStringList{"o'brien", "obrien", "o'briens", "50%", "500", "50"}));
    QStringList remarks{"a<b"};
    legacy::DatasetDistinctValues(*ds, "opm", false, remarks);
    EXPECT_EQ(remarks, QStringList{"a<b"});
    ASSERT_TRUE(tavo::DatasetSetFilter(*ds, "aantal>5"));
    QStringList filtered;
    legacy::DatasetDistinctValues(*ds, "naam", true, filtered);
    EXPECT_EQ(filtered, (QStringList{"50", "o'brien"}));
    EXPECT_TRUE(ds->Filtered());
}

// The older copy back drops parts beyond the last field; the newer gives
// the rest to the last field.
TEST_F(LegacyDatasetTest, TabTextDropsExtraPartsWhereTheNewerKeepsThem)
{
    Dataset names(db());
    ASSERT_TRUE(names.Open("SELECT tnr, naam FROM tek ORDER BY id"));
    ASSERT_TRUE(names.Edit());
    tavo::TabTextToDatasetRecord("N1\tb\tc", names);
    EXPECT_EQ(names.FieldByName("naam")->AsString(), "b\tc");
    names.Cancel();

    ASSERT_TRUE(names.Edit());
    legacy::TabTextToDatasetRecord("N1\tb\tc", names);
    EXPECT_EQ(names.FieldByName("tnr")->AsString(), "N1");
    EXPECT_EQ(names.FieldByName("naam")->AsString(), "b");
    names.Cancel();

    // Fewer parts leave the other fields alone; an empty first value stays empty.
    ds->First();
    ASSERT_TRUE(ds->Edit());
    legacy::TabTextToDatasetRecord("\tx", *ds);
    EXPECT_EQ(ds->FieldByName("tnr")->AsString(), "");
    EXPECT_EQ(ds->FieldByName("naam")->AsString(), "x");
    EXPECT_EQ(ds->FieldByName("aantal")->AsString(), "1");
    ds->Cancel();
}

// Every record gives a line, with the filter off and repeated keys too; the
// newer list walks the filtered rows and keeps one line per key.
TEST_F(LegacyDatasetTest, FieldsToStringsKeepsRepeatedKeys)
{
    ASSERT_TRUE(tavo::DatasetSetFilter(*ds, "aantal > 5"));
    ds->First();
    ds->Next();
    const QByteArray position = ds->GetBookmark();
    QStringList older, newer;
    legacy::DatasetFieldsToStrings(*ds, "naam", "opm", older);
    tavo::DatasetToStringList2(*ds, "naam", "opm", newer);
    EXPECT_EQ(older, (QStringList{"o'brien a<b", "obrien", "o'briens", "50%", "500", "50", "o'brien"}));
    EXPECT_EQ(newer, (QStringList{"50", "o'brien"}));
    EXPECT_TRUE(ds->Filtered());
    EXPECT_EQ(ds->GetBookmark(), position);
}

// Field cells: aligned by the field's type in the older writer, always left
// in the newer; data values escaped in both.
TEST_F(LegacyDatasetTest, FieldCellAlignmentByType)
{
    ds->First();
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"naam", "    <td class=left>o'brien</td>", "    <td class=left>o'brien</td>"},
        {"aantal", "    <td class=left>1</td>", "    <td style=\"text-align:right\">1</td>"},
        {"opm", "    <td class=left>a&lt;b</td>", "    <td style=\"text-align:right\">a&lt;b</td>"},
    };
    for (const auto& [field, newer, older] : cases) {
        EXPECT_EQ(tavo::HtmlTdField(*ds, field), newer) << field;
        EXPECT_EQ(legacy::HtmlTdField(*ds, field), older) << field;
        EXPECT_EQ(legacy::HtmlTdFieldLeft(*ds, field), newer) << field;
    }
    ds->Next();
    EXPECT_EQ(legacy::HtmlTdField(*ds, "opm"), "    <td style=\"text-align:right\">&nbsp;</td>");
    QStringList lines;
    legacy::HtmlTdOpen(lines);
    legacy::HtmlTdClose(lines);
    EXPECT_EQ(lines, (QStringList{"  <td>", "  </td>"}));
}

// The older sizing measures every value with "XX" and times 1.1; the newer
// only adds "XX" in one-letter columns.
TEST_F(LegacyDatasetTest, GridColumnsSizedByTheOlderMeasure)
{
    legacy::TDBGrid newer, older;
    for (legacy::TDBGrid* grid : {&newer, &older}) {
        grid->SetDataSet(ds.get());
        grid->resize(600, 300);
        grid->show();
    }
    ds->First();
    tavo::SetDBGridColumnWidths(&newer);
    legacy::DBGridAutoSizeColumns(&older);
    QFont bold = older.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The widest value of tnr is "T07"; the title is narrower.
    const int newerWidth = std::max(fm.horizontalAdvance("tnr"), fm.horizontalAdvance("T07")) + 10;
    const int olderWidth = static_cast<int>(std::nearbyint(fm.horizontalAdvance("T07XX") * 1.1)) + 10;
    EXPECT_EQ(newer.ColumnWidth(0), newerWidth);
    EXPECT_EQ(older.ColumnWidth(0), olderWidth);
    EXPECT_GT(older.ColumnWidth(1), newer.ColumnWidth(1));

    legacy::DBGridCopyColumnWidth(&older, "naam", &newer, "tnr");
    EXPECT_EQ(newer.ColumnWidth(0), older.ColumnWidth(1));
    legacy::DBGridCopyColumnWidth(&older, "geen", &newer, "tnr");
    EXPECT_EQ(newer.ColumnWidth(0), older.ColumnWidth(1));

    // Pick-list columns: one with a one-letter field name gets wider.
    Dataset letters(db());
    ASSERT_TRUE(letters.Open("SELECT tnr AS t, naam FROM tek ORDER BY id"));
    legacy::TDBGrid picks;
    picks.SetDataSet(&letters);
    QList<tavo::TColumn> columns;
    for (const char* name : {"t", "naam"}) {
        tavo::TColumn c;
        c.FieldName = name;
        c.Width = 60;
        c.PickList = {"a", "b"};
        columns << c;
    }
    picks.SetColumns(columns);
    legacy::DBGridWidenPicklistColumns(&picks);
    EXPECT_EQ(picks.ColumnWidth(0), 77);
    EXPECT_EQ(picks.ColumnWidth(1), 60);
    picks.SetDataSet(nullptr);

    tavo::StringGridData filterGrid;
    legacy::FilterGridInit(*ds, filterGrid, &older);
    EXPECT_EQ(filterGrid.colWidth(1), older.ColumnWidth(1));
}

} // namespace
