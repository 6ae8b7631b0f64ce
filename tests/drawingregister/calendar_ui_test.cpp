// The calendar's time line, and the calendar window filled from the drawing
// list of the running program.

#include "tavoversietest.h"

#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodrakal_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"
#include "drawingregister/weekcalendar.h"

#include "support/screenshot.h"

#include <poppler-qt6.h>

#include "foundation/errors.h"
#include "settings/settingsobjects.h"
#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

// The axis maps dates to columns and back. In the first part a week takes five columns, Sunday to
// Thursday, from column 1: Thursday 18 June is column 5 and the next column jumps to Sunday 21
// June. A date before Calstart has no column and gives -1.
TEST(WeekCalendar, ColumnsAndDays)
{
    TCalendarAxis axis;
    axis.Calstart = QDate(1998, 6, 14); // a Sunday
    EXPECT_EQ(axis.getColdate(1), QDate(1998, 6, 14));
    EXPECT_EQ(axis.getColdate(5), QDate(1998, 6, 18));
    EXPECT_EQ(axis.getColdate(6), QDate(1998, 6, 21));
    EXPECT_EQ(axis.getCol(QDate(1998, 6, 21)), 6);
    EXPECT_EQ(axis.getCol(QDate(1998, 6, 20)), 5) << "a Saturday falls in its week's last column";
    EXPECT_EQ(axis.getCol(QDate(1998, 6, 13)), -1);
    // From here a week is one column, and getCol also takes a number of days after the start: 8
    // days hold one whole week, so column 2, and 3 days stay in column 1.
    axis.CalRange = 1;
    EXPECT_EQ(axis.getCol(8.0), 2);
    EXPECT_EQ(axis.getCol(6.6), 2) << "6.6 days count as 7";
    EXPECT_EQ(axis.getCol(3.0), 1);
    EXPECT_EQ(axis.getCol(51.0 * 7), -1);
    axis.CalStep = 28;
    // The last covered day is 51 x 28 - 1 = 1427: 1427 / 28 gives 50 whole steps, so column 51.
    // One day more would need column 52, and the answer is -1.
    EXPECT_EQ(axis.getCol(51.0 * 28 - 1), 51) << "step 28 covers 51 x 28 days";
    EXPECT_EQ(axis.getCol(51.0 * 28), -1);

    EXPECT_EQ(PreviousSunday(QDate(2026, 12, 18)), QDate(2026, 12, 13));
    EXPECT_EQ(PreviousSunday(QDate(2026, 12, 13)), QDate(2026, 12, 13));
    // 2021-01-01 is a Friday: week 1 starts on Sunday 3 January.
    EXPECT_EQ(CalendarWeekNumber(QDate(2021, 1, 3)), 1);
    // Week 1 of 2020 starts on Sunday 29 December 2019, as 1 January 2020 is a Wednesday; 27
    // December 2020 lies 52 weeks later and so starts week 53.
    EXPECT_EQ(CalendarWeekNumber(QDate(2021, 1, 2)), 53) << "the Saturday before is the old year's last week";
    // 2015-01-01 is a Thursday: the Sunday before starts week 1.
    EXPECT_EQ(CalendarWeekNumber(QDate(2015, 1, 1)), 1);
    EXPECT_EQ(CalendarWeekNumber(QDate(2014, 12, 28)), 1) << "the same week as 1 January";
    EXPECT_EQ(CalendarWeekNumber(QDate(2015, 1, 4)), 2);
}

// A small grid of numbers: 2 title columns, 2 header rows, day columns 2-4.
struct NumberGrid
{
    TVekVcalendar grid;
    NumberGrid()
    {
        grid.setColumnCount(5);
        grid.setRowCount(6);
        grid.FixedRows = 2;
        grid.Axis.FixedCols = 2;
        grid.Axis.CalRange = 1;
        grid.RowYear = grid.RowMonth = grid.RowDay = -1; // headers in rows 0 and 1 only
        grid.SetDate(QDate(2024, 1, 7));                 // a Sunday
        // The arguments are first and last column, then first and last row, so the data rows are
        // emptied over the full width and the two header rows are left out.
        grid.CalClean(0, grid.columnCount() - 1, grid.FixedRows, grid.rowCount() - 1);
    }
    // Each text is one data row with its cells divided by "|". Empty parts are kept, so "d||||"
    // writes five cells; a shorter text leaves the remaining cells as they were.
    void fill(const QStringList& rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split(QLatin1Char('|'));
            for (int c = 0; c < cells.size(); ++c)
                grid.SetCell(c, grid.FixedRows + r, cells.at(c));
        }
    }
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < grid.columnCount(); ++c)
            out << grid.Cell(c, r);
        return out;
    }
};

TEST(WeekCalendar, CellNumbersAddUpAndZeroStaysEmpty)
{
    NumberGrid g;
    // Column 2 adds up to 1 + 3 - 1 = 3, column 3 to 2,5 + 0,5 = 3 and column 4 to 4, together 10;
    // empty cells count as nothing.
    g.fill({"a||1|2,5|", "b||3||", "c||-1|0,5|4", "d||||"});
    g.grid.CalAdd(4, 5, 1.25);
    EXPECT_EQ(g.grid.Cell(4, 5), QStringLiteral("1,25")) << "the program's decimal comma";
    g.grid.CalAdd(4, 5, -1.25);
    EXPECT_EQ(g.grid.Cell(4, 5), QString()) << "0 is written as the empty text";

    g.grid.CalSum();
    EXPECT_EQ(g.row(1), (QStringList{"Som:", "10", "3", "3", "4"}))
        << "column sums under the headers, total in the corner";

    // the selected block only: columns 2-3 of the first two data rows
    g.grid.setRangeSelected(QTableWidgetSelectionRange(2, 2, 3, 3), true);
    // Selected are 1 and 2,5 in row 2 and 3 in row 3: the rows give 3,5 and 3, the columns 4 and
    // 2,5, the total 6,5. Column 4 lies outside the block, so its earlier sum is wiped.
    g.grid.CalSelSum();
    EXPECT_EQ(g.row(1), (QStringList{"Som:", "6,5", "4", "2,5", ""}));
    EXPECT_EQ(g.grid.Cell(1, 2), QStringLiteral("3,5"));
    EXPECT_EQ(g.grid.Cell(1, 3), QStringLiteral("3"));
    EXPECT_EQ(g.grid.Cell(1, 4), QString()) << "rows outside the selection are emptied";

    g.grid.SetCell(3, 3, QStringLiteral("twee"));
    EXPECT_THROW(g.grid.CalSum(), EConvertError) << "text that is no number stops the sum";
}

TEST(WeekCalendar, SubtotalsGoIntoTheGroupHeads)
{
    NumberGrid g;
    // column 1 holds the group names: rows 2 and 5 head groups
    g.fill({"|kop1||", "x||1|2", "y||3|", "|kop2||"});
    g.grid.setRowCount(7);
    g.grid.SetCell(2, 6, QStringLiteral("5"));
    // A filled cell in column 1 marks a head; the rows below it, up to the next one, are added per
    // column. The rows x and y give 1 + 3 = 4 in column 2, and the added row 6 has no name, so it
    // counts for kop2.
    g.grid.CalSubtot();
    EXPECT_EQ(g.grid.Cell(2, 2), QStringLiteral("4")) << "the rows up to the next head";
    EXPECT_EQ(g.grid.Cell(3, 2), QStringLiteral("2"));
    EXPECT_EQ(g.grid.Cell(2, 5), QStringLiteral("5")) << "the last group runs to the last row";
}

TEST(WeekCalendar, AmountsSpreadOverWeeks)
{
    NumberGrid g;
    TVekVcalendar& grid = g.grid;
    grid.setColumnCount(2 + 10); // ten weeks from 2024-01-07
    grid.CalFill();
    EXPECT_EQ(grid.roundToWeekStart(QDate(2024, 1, 10)), QDate(2024, 1, 7));
    EXPECT_EQ(grid.roundToWeekStart(QDate(2024, 1, 14)), QDate(2024, 1, 14));
    EXPECT_EQ(grid.weekcount(QDate(2024, 1, 8), QDate(2024, 1, 30)), 3);
    EXPECT_EQ(grid.weekcount(QDate(2024, 1, 8), QDate(2024, 1, 9)), 1) << "at least one week";

    // 10 per week from the week of 14 January up to (not) the week of 4 February
    EXPECT_TRUE(grid.Caldeel(2, QDate(2024, 1, 15), QDate(2024, 2, 5), 10));
    QStringList weeks;
    for (int c = 2; c < grid.columnCount(); ++c)
        weeks << grid.Cell(c, 2);
    // The first entry is column 2, the week of 7 January. 15 January falls back to the 14th,
    // column 3, and 5 February to the 4th, column 6, which is left out, so columns 3 to 5 get 10.
    EXPECT_EQ(weeks, (QStringList{"", "10", "10", "10", "", "", "", "", "", ""}));
    EXPECT_FALSE(grid.Caldeel(3, QDate(2023, 1, 1), QDate(2023, 3, 1), 10))
        << "weeks before the grid add nothing";

    // 100 over 3 weeks: 33 each; 2 over 3 weeks rounds to 1 each
    EXPECT_TRUE(grid.Calverdeel(4, QDate(2024, 1, 7), QDate(2024, 1, 28), 100));
    EXPECT_EQ(grid.Cell(2, 4), QStringLiteral("33"));
    EXPECT_EQ(grid.Cell(4, 4), QStringLiteral("33"));
    EXPECT_EQ(grid.Cell(5, 4), QString());
    EXPECT_TRUE(grid.Calverdeel(5, QDate(2024, 1, 7), QDate(2024, 1, 28), 0.4));
    EXPECT_EQ(grid.Cell(3, 5), QStringLiteral("1")) << "a small amount still gives 1 per week";

    int changed = 0;
    QObject::connect(&grid, &TVekVcalendar::OnChange, [&changed] { ++changed; });
    grid.SetCalstartmonth(2);
    EXPECT_EQ(grid.Getdate(), QDate(2024, 2, 7));
    grid.SetCalstartday(31);
    EXPECT_EQ(grid.Getdate(), QDate(2024, 2, 7)) << "no 31 February";
    EXPECT_EQ(changed, 1);
}

TEST_F(TavoversieTest, TheCalendarMarksDrawingsAndChangesOnTheirDays)
{
    exec("INSERT INTO teknrs (prnr, aut, tnr, onderw, tekdat) VALUES "
         "('1002', 'JV', 'K1', 'Kalender een', '2012-03-05'), ('1002', 'JV', 'K2', 'Kalender twee', "
         "'2013-01-10')");
    exec(
        "INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzdat) VALUES ('1002', 'JV', 'K1', 'A', '2012-03-19')");
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    window->findChild<QAction*>("ActionCalendarFirst")->trigger();
    TFormKal* kal = window->FormKal();
    ASSERT_NE(kal, nullptr);
    TVekVcalendar* grid = kal->VekVcalendarW;
    EXPECT_EQ(grid->Getdate(), QDate(2012, 3, 5));
    EXPECT_EQ(grid->Cell(0, 0), "1002");
    EXPECT_EQ(grid->Cell(2, 1), "5-3-2012");
    // The drawing number stands in the first column below the headers. A missing one gives -1,
    // which the asserts stop before it is used as a row.
    const auto rowOf = [grid](const QString& tnr) {
        for (int r = grid->FixedRows; r < grid->rowCount(); ++r)
            if (grid->Cell(0, r) == tnr)
                return r;
        return -1;
    };
    const int k1 = rowOf("K1"), k2 = rowOf("K2");
    ASSERT_GE(k1, 0);
    ASSERT_GE(k2, 0);
    EXPECT_EQ(grid->Cell(grid->Axis.getCol(QDate(2012, 3, 5)), k1), "X");
    EXPECT_EQ(grid->Cell(grid->Axis.getCol(QDate(2012, 3, 19)), k1), "A");
    EXPECT_EQ(grid->Cell(grid->Axis.getCol(QDate(2013, 1, 10)), k2), "X")
        << "under a year apart: both marked";
    EXPECT_EQ(grid->Cell(3, grid->RowDate), "5-3-2012");
    EXPECT_EQ(grid->Cell(4, grid->RowDate), "12-3-2012") << "a column per week";
    // A drawing dated before the start keeps its date but no mark.
    kal->findChild<QPushButton*>("ButtonForward")->click();
    kal->FillCalendarFromDrawings(*startup.DataModule());
    EXPECT_EQ(grid->Cell(2, k1), "5-3-2012");
    // Columns 0 to 2 are titles, so the search for a left-over X starts at the first week column.
    for (int c = 3; c < grid->columnCount(); ++c)
        EXPECT_NE(grid->Cell(c, k1), "X");
    kal->findChild<QPushButton*>("ButtonWeeks")->click();
    EXPECT_EQ(grid->Axis.CalStep, 28);
    EXPECT_EQ(kal->ButtonWeeks->text(), "1 week");
    kal->findChild<QPushButton*>("ButtonNarrow")->click();
    QApplication::processEvents();
    tavotest::saveScreenshot(*kal, "tavoversie-calendar");

    // "PrtFit": the headers and the selected block fitted on one page
    kal->findChild<QPushButton*>("ButtonWeeks")->click();
    // The start was moved on above; this puts it back, and the assert below needs a column for 5
    // March 2012.
    window->findChild<QAction*>("ActionCalendarFirst")->trigger();
    const int first = grid->Axis.getCol(QDate(2012, 3, 5));
    ASSERT_GE(first, 0);
    // The range takes top, left, bottom, right: one row and four week columns, 5 to 26 March. The
    // X stands in the first and the A of 19 March in the third, so both belong in the print.
    grid->setRangeSelected(QTableWidgetSelectionRange(k1, first, k1, first + 3), true);
    const TVekVcalendar::Block sel = grid->Selection();
    EXPECT_EQ(sel.Left, first);
    EXPECT_EQ(sel.Right, first + 3);
    EXPECT_EQ(sel.Top, k1);
    EXPECT_EQ(sel.Bottom, k1);
    const QString pdf = sandbox.root() + "/kalender.pdf";
    // Without a printer the window's own print step asks for a file name, which is answered with
    // the same path; with one, the test prints to a PDF printer itself. Both ways end in the file
    // checked below.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        answers.AnswerSaveFile(pdf);
        EXPECT_TRUE(kal->PrtFitClick());
    } else {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        EXPECT_TRUE(grid->PrintSelToFit(printer, kal->FormPrin()->Margins()));
    }
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->numPages(), 1);
    const QString text = doc->page(0)->text(QRectF());
    for (const char* wanted : {"1002", "K1", "X", "A", "5-3-2012"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(wanted))) << wanted << " in " << text.toStdString();
    EXPECT_FALSE(text.contains("K2")) << "only the selected row";
    if (const QString dir = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !dir.isEmpty())
        doc->page(0)->renderToImage(60, 60).save(dir + "/tavoversie-calendar-print.png");
    // QMarginsF takes left, top, right, bottom: only the right margin is 10.
    EXPECT_EQ(kal->FormPrin()->Margins(), QMarginsF(30, 30, 10, 30));
    QApplication::processEvents();
    tavotest::saveScreenshot(*kal->FormPrin(), "tavoversie-printer-settings");
}

} // namespace
