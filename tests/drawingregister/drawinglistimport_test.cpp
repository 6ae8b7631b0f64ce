// A pasted drawing list divided into columns and imported as drawings.

#include "lodratest.h"

#include "drawingregister/drawinglistimport.h"

using namespace tavo;
using tavotest::LodraTest;

namespace {

// Runs of two or more blanks count as a column break and shrink to one tab, however long they are,
// while a single blank belongs to the text: five blanks after A101 give one tab and "Plattegrond
// begane grond" stays whole.
TEST(DrawingListText, BlanksBecomeColumnSeparators)
{
    EXPECT_EQ(ReplaceMultipleSpacesByTab("A101     Plattegrond begane grond"),
              "A101\tPlattegrond begane grond");
    EXPECT_EQ(ReplaceMultipleSpacesByTab("A  B   C"), "A\tB\tC");
    EXPECT_EQ(ReplaceSpaceByTab("a b"), "a\tb");
    EXPECT_EQ(ReplaceTabBySpace("a\tb"), "a b");

    // Three blanks before the description, two after it.
    QStringList lines = {"A1 P D Gevel noord oost 1:50 A1", "A2 P C Doorsnede over trap 1:20 A3"};
    QString status;
    ASSERT_TRUE(SelectDescriptionAsColumn(lines, 0, 7, 16, &status));
    EXPECT_EQ(status, "Tabs:3-Gevel noord oost-2");
    EXPECT_EQ(lines.at(0), "A1\tP\tD\tGevel noord oost\t1:50\tA1");
    EXPECT_EQ(lines.at(1), "A2\tP\tC\tDoorsnede over trap\t1:20\tA3");
    // The selection 2 + 9 runs past the four characters of this line, so the split is refused and
    // the list must come back untouched.
    QStringList unchanged = {"kort"};
    EXPECT_FALSE(SelectDescriptionAsColumn(unchanged, 0, 2, 9, &status));
    EXPECT_EQ(status, "Illegal selection: SPLIT CANCELLED");
    EXPECT_EQ(unchanged, QStringList{"kort"});
}

TEST(DrawingListText, MergingCellsClosesTheGap)
{
    StringGridData grid(4, 3, 0, 1);
    const QStringList row = {"A", "B", "C", "D"};
    for (int c = 0; c < 4; ++c) {
        grid.setCell(c, 1, row.at(c));
        grid.setCell(c, 2, row.at(c));
    }
    // Columns 1 and 2 of row 1 become one cell joined by a blank, D moves one column left and the
    // last cell empties, so the grid keeps its width.
    MergeSelectedCells(grid, 1, 1, 2);
    EXPECT_EQ((QStringList{grid.cell(0, 1), grid.cell(1, 1), grid.cell(2, 1), grid.cell(3, 1)}),
              (QStringList{"A", "B C", "D", ""}));
    EXPECT_EQ(grid.cell(1, 2), "B") << "other rows stay";
}

TEST_F(LodraTest, ImportedRowsBecomeDrawingsAndRefusedRowsAreListed)
{
    project("1001");
    QString error;
    ASSERT_TRUE(dm.TryOpenDatabase(&error)) << error.toStdString();
    StringGridData grid(5, 5, 0, 1);
    const QStringList header = {"tnr", "p", "s", "onderw", "tekdat"};
    for (int c = 0; c < 5; ++c)
        grid.setCell(c, 0, header.at(c));
    const QList<QStringList> rows = {{"B01", "P", "C", "Gevel \"noord\"", "getekend 12-03-2021"},
                                     {"", "", "", "", ""},
                                     {"B02", "P", "C", "Doorsnede", "geen datum"},
                                     {"B03", "X", "D", "Details", ""}};
    // Row 0 holds the field names, so the data starts at grid row 1.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 5; ++c)
            grid.setCell(c, r + 1, rows.at(r).at(c));
    QStringList failures;
    // Two of the four rows are imported. The blank row is passed over without being counted or
    // listed. B02 is refused because its date text holds no date, and its entry gives the grid
    // row, 3, followed by the cells run together. B03 shows that an empty date is no reason to
    // refuse.
    EXPECT_EQ(ImportDrawingRows(grid, dm.TableTek, "ARCH Architect", failures), 2);
    EXPECT_EQ(failures, QStringList{"3:B02PCDoorsnedegeen datum"});
    EXPECT_EQ(grid.cell(4, 1), "12-3-2021") << "the date as the program writes it";
    // IFNULL is needed because CONCAT gives NULL as soon as one argument is NULL, which would lose
    // the whole B03 line.
    EXPECT_EQ(
        firstColumn(
            "SELECT CONCAT(aut, '|', tnr, '|', p, s, '|', onderw, '|', IFNULL(tekdat, '-')) FROM teknrs "
            "WHERE prnr='1001' ORDER BY tnr"),
        (QStringList{"ARCH|B01|PC|Gevel \"noord\"|2021-03-12", "ARCH|B03|XD|Details|-"}));
}

} // namespace
