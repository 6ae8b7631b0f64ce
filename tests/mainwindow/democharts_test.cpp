// The demo's report in the running program: its cross table goes to the
// "Grafiek" tab, where the bars are the table's data rows and columns as the
// report built them; the sum row and the sum column it added are no bars.

#include "mainwindow/demoprogram.h"

#include "mainwindow/reportwindow.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

using namespace tavo;

namespace {

using DemoChartsTest = tavotest::DemoProgramTest;

} // namespace

TEST_F(DemoChartsTest, TheReportsCrossTableIsChartedWithoutItsSums)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QAction* report = tavotest::ReportMenuAction(*form, "Ingekomen per project");
    ASSERT_NE(report, nullptr);
    report->trigger();
    QApplication::processEvents();
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    pages->setCurrentWidget(form->findChild<QWidget*>("TabSheetCrosstable"));
    QApplication::processEvents();
    auto* chart = form->findChild<TChartPanel*>("ChartPanel");
    ASSERT_NE(chart, nullptr);

    // What the report counts, per project and kind.
    const QStringList projects = firstColumn("SELECT DISTINCT prnr FROM i_nrs ORDER BY prnr");
    const QStringList kinds = firstColumn("SELECT DISTINCT lt FROM i_nrs ORDER BY lt");
    ASSERT_FALSE(projects.isEmpty());
    QStringList expected;
    for (const QString& lt : kinds) {
        QStringList counts;
        for (const QString& prnr : projects)
            counts << firstColumn(QStringLiteral("SELECT COUNT(*) FROM i_nrs WHERE prnr = '%1' AND lt = '%2'")
                                      .arg(prnr, lt))
                          .value(0);
        expected << lt + "=" + counts.join(',');
    }

    EXPECT_EQ(tavotest::ChartBarSets(*chart), expected);
    const auto x = chart->Chart1->axes(Qt::Horizontal);
    ASSERT_EQ(x.size(), 1);
    auto* axis = qobject_cast<QBarCategoryAxis*>(x.first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), projects);
    tavotest::saveScreenshot(*form, "democharts-report");
}

// The report's cross table and chart fit in the window as it is: running
// the report does not make the window taller than the screen, where its
// status line, with nearly every message, would be out of sight.
TEST_F(DemoChartsTest, TheReportKeepsTheWindowAndItsStatusLineOnTheScreen)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    const QRect screen = form->screen()->availableGeometry();
    ASSERT_LE(form->height(), screen.height());
    QAction* report = tavotest::ReportMenuAction(*form, "Ingekomen per project");
    ASSERT_NE(report, nullptr);
    report->trigger();
    QApplication::processEvents();
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    for (const char* page : {"TabSheetBrowser", "TabSheetCrosstable"}) {
        SCOPED_TRACE(page);
        pages->setCurrentWidget(form->findChild<QWidget*>(page));
        QApplication::processEvents();
        ASSERT_NE(form->findChild<TChartPanel*>("ChartPanel"), nullptr);
        EXPECT_LE(form->height(), screen.height());
        EXPECT_LE(form->minimumSizeHint().height(), screen.height());
        QStatusBar* status = form->statusBar();
        EXPECT_TRUE(status->isVisible());
        EXPECT_LE(status->mapTo(form, QPoint(0, status->height())).y(), screen.height());
    }
    tavotest::saveScreenshot(*form, "democharts-report-window");
}
