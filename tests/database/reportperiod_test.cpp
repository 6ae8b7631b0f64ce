#include "database/gridpage_ui.h"
#include "database/reportperiod.h"
#include "database/reports_ui.h"
#include "database/streamquery.h"
#include "platform/dataset.h"

#include "reports_fake.h"
#include "streamquery_fake.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TDateTime day(int y, int m, int d)
{
    return TDateTime::fromQDate(QDate(y, m, d));
}

// Every period `changed` told, in order.
struct ChangedLog
{
    explicit ChangedLog(TReportPeriod& period)
    {
        QObject::connect(&period, &TReportPeriod::changed, [this](const TPeriod& p) { told << p; });
    }
    qsizetype count() const { return told.size(); }
    QList<TPeriod> told;
};

} // namespace

// `changed` tells each real change once, with the period as it now is; a
// set that leaves both dates as they were tells nothing.
TEST(ReportPeriod, ChangedFiresOncePerRealChangeOnly)
{
    const TDateTime jan1 = day(2026, 1, 1), jan31 = day(2026, 1, 31), feb1 = day(2026, 2, 1);
    struct Case
    {
        const char* what;
        std::function<void(TReportPeriod&)> set;
        int told;
        TPeriod after;
    };
    const Case cases[] = {
        {"the same period again",
         [&](TReportPeriod& p) {
             p.SetPeriod({jan1, jan31});
         },
         0,
         {jan1, jan31}},
        {"the same start", [&](TReportPeriod& p) { p.SetStart(jan1); }, 0, {jan1, jan31}},
        {"the same end", [&](TReportPeriod& p) { p.SetEnd(jan31); }, 0, {jan1, jan31}},
        {"a new start",
         [&](TReportPeriod& p) { p.SetStart(day(2026, 1, 15)); },
         1,
         {day(2026, 1, 15), jan31}},
        {"a new end", [&](TReportPeriod& p) { p.SetEnd(feb1); }, 1, {jan1, feb1}},
        {"both dates new in one set",
         [&](TReportPeriod& p) {
             p.SetPeriod({jan31, feb1});
         },
         1,
         {jan31, feb1}},
    };
    for (const Case& c : cases) {
        TReportPeriod period;
        period.SetPeriod({jan1, jan31});
        ChangedLog log(period);
        c.set(period);
        EXPECT_EQ(log.count(), c.told) << c.what;
        EXPECT_EQ(period.Start(), c.after.start) << c.what;
        EXPECT_EQ(period.End(), c.after.end) << c.what;
        if (log.count() == 1) {
            EXPECT_EQ(log.told[0].start, c.after.start) << c.what;
            EXPECT_EQ(log.told[0].end, c.after.end) << c.what;
        }
    }
}

TEST(ReportPeriod, StartsAsToday)
{
    const TReportPeriod period;
    EXPECT_EQ(period.Start(), TDateTime::today());
    EXPECT_EQ(period.End(), TDateTime::today());
}

// The period panel is a view of the period: it hands its dates over when it
// is attached, an edit of a picker or a click on the calendar changes the
// period, and a period set elsewhere moves the pickers.
TEST(ReportPeriod, ThePeriodPanelEditsAndFollowsThePeriod)
{
    TPeriodPanel panel;
    panel.ChkBoxAutoPeriod->setChecked(false);
    panel.SetPeriod({day(2026, 3, 1), day(2026, 3, 31)});
    TReportPeriod period;
    panel.Attach(period);
    EXPECT_EQ(period.Start(), day(2026, 3, 1));
    EXPECT_EQ(period.End(), day(2026, 3, 31));

    ChangedLog log(period);
    panel.DateTimePickerDTend->setDate(QDate(2026, 4, 30));
    EXPECT_EQ(log.count(), 1);
    EXPECT_EQ(period.End(), day(2026, 4, 30));

    // A shift-click ends the period on the date.
    panel.SelectDate(QDate(2026, 5, 10), true);
    EXPECT_EQ(period.End(), day(2026, 5, 10));

    period.SetPeriod({day(2025, 12, 1), day(2025, 12, 24)});
    EXPECT_EQ(panel.DateTimePickerDTstart->date(), QDate(2025, 12, 1));
    EXPECT_EQ(panel.DateTimePickerDTend->date(), QDate(2025, 12, 24));
    // The pickers following the period tell it nothing new.
    EXPECT_EQ(log.count(), 3);
}

// The reports over a stream of their own, as the window makes them.
struct ReportsOverAStream
{
    tavotest::FakeStreamServices services;
    Dataset query;
    TGridPage page;
    tavotest::FakeConnection connection;
    TStreamQuery stream{query, connection, services.Parts(), page};
    tavotest::FakeReportsWindow window;
    TReportsUi reports{services.Parts(), stream, page, window};
};

// A report's date macros take the period, once the reports have their panel;
// a period changed without the panel's pickers is what the next run takes.
TEST(ReportPeriod, TheReportMacrosTakeThePeriod)
{
    ReportsOverAStream rig;
    TReportsUi& reports = rig.reports;
    TPeriodPanel panel;
    panel.ChkBoxAutoPeriod->setChecked(false);
    reports.SetPeriodPanel(&panel);

    reports.ReportPeriod().SetPeriod({day(2026, 6, 1), day(2026, 6, 30)});
    EXPECT_EQ(reports.ExpandText("#DATESTART#..#DATEEND#"), "2026-06-01..2026-06-30");
    panel.DateTimePickerDTstart->setDate(QDate(2026, 6, 15));
    EXPECT_EQ(reports.ExpandText("#DATESTART#"), "2026-06-15");
}

// With "Auto", the panel that is shown tells the months it selects on the
// window's status line; without the stream actions there is no "Nieuwe
// Actie" to make.
TEST(ReportPeriod, TheAutoPeriodIsToldOnTheStatusLine)
{
    ReportsOverAStream rig;
    TReportsUi& reports = rig.reports;
    TPeriodPanel panel;
    reports.SetPeriodPanel(&panel);
    EXPECT_FALSE(panel.ActionCalendarTask->isEnabled());
    panel.show();
    panel.resize(260, 420);
    QApplication::processEvents();
    ASSERT_FALSE(rig.services.statusHistory.isEmpty());
    EXPECT_TRUE(rig.services.statusHistory.last().startsWith("Maandselectie: "))
        << rig.services.statusHistory.last().toStdString();
}
