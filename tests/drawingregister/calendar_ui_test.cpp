// The calendar's time line, and the calendar window filled from the drawing
// list of the running program.

#include "tavoversietest.h"

#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodrakal_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"
#include "drawingregister/weekcalendar.h"

#include "support/screenshot.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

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
    axis.CalRange = 1;
    EXPECT_EQ(axis.getCol(8.0), 2);
    EXPECT_EQ(axis.getCol(6.6), 2) << "6.6 days count as 7";
    EXPECT_EQ(axis.getCol(3.0), 1);
    EXPECT_EQ(axis.getCol(51.0 * 7), -1);
    axis.CalStep = 28;
    EXPECT_EQ(axis.getCol(51.0 * 28 - 1), 51) << "step 28 covers 51 x 28 days";
    EXPECT_EQ(axis.getCol(51.0 * 28), -1);

    EXPECT_EQ(PreviousSunday(QDate(2026, 12, 18)), QDate(2026, 12, 13));
    EXPECT_EQ(PreviousSunday(QDate(2026, 12, 13)), QDate(2026, 12, 13));
    // 2021-01-01 is a Friday: week 1 starts on Sunday 3 January.
    EXPECT_EQ(CalendarWeekNumber(QDate(2021, 1, 3)), 1);
    EXPECT_EQ(CalendarWeekNumber(QDate(2021, 1, 2)), 53) << "the Saturday before is the old year's last week";
    // 2015-01-01 is a Thursday: the Sunday before starts week 1.
    EXPECT_EQ(CalendarWeekNumber(QDate(2015, 1, 1)), 1);
    EXPECT_EQ(CalendarWeekNumber(QDate(2014, 12, 28)), 1) << "the same week as 1 January";
    EXPECT_EQ(CalendarWeekNumber(QDate(2015, 1, 4)), 2);
}

TEST_F(TavoversieTest, TheCalendarMarksDrawingsAndChangesOnTheirDays)
{
    exec("INSERT INTO teknrs (prnr, aut, tnr, onderw, tekdat) VALUES "
         "('1002', 'JV', 'K1', 'Kalender een', '2012-03-05'), ('1002', 'JV', 'K2', 'Kalender twee', '2013-01-10')");
    exec("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzdat) VALUES ('1002', 'JV', 'K1', 'A', '2012-03-19')");
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup({"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    window->findChild<QAction*>("ActionCalendarFirst")->trigger();
    TFormKal* kal = window->FormKal();
    ASSERT_NE(kal, nullptr);
    TVekVcalendar* grid = kal->VekVcalendarW;
    EXPECT_EQ(grid->Getdate(), QDate(2012, 3, 5));
    EXPECT_EQ(grid->Cell(0, 0), "1002");
    EXPECT_EQ(grid->Cell(2, 1), "5-3-2012");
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
    EXPECT_EQ(grid->Cell(grid->Axis.getCol(QDate(2013, 1, 10)), k2), "X") << "under a year apart: both marked";
    EXPECT_EQ(grid->Cell(3, grid->RowDate), "5-3-2012");
    EXPECT_EQ(grid->Cell(4, grid->RowDate), "12-3-2012") << "a column per week";
    // A drawing dated before the start keeps its date but no mark.
    kal->findChild<QPushButton*>("ButtonForward")->click();
    kal->FillCalendarFromDrawings(*startup.DataModule());
    EXPECT_EQ(grid->Cell(2, k1), "5-3-2012");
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
    window->findChild<QAction*>("ActionCalendarFirst")->trigger();
    const int first = grid->Axis.getCol(QDate(2012, 3, 5));
    ASSERT_GE(first, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(k1, first, k1, first + 3), true);
    const TVekVcalendar::Block sel = grid->Selection();
    EXPECT_EQ(sel.Left, first);
    EXPECT_EQ(sel.Right, first + 3);
    EXPECT_EQ(sel.Top, k1);
    EXPECT_EQ(sel.Bottom, k1);
    const QString pdf = sandbox.root() + "/kalender.pdf";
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
    EXPECT_EQ(kal->FormPrin()->Margins(), QMarginsF(30, 30, 10, 30));
    QApplication::processEvents();
    tavotest::saveScreenshot(*kal->FormPrin(), "tavoversie-printer-settings");
}

} // namespace
