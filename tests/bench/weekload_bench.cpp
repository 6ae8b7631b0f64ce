// The wait of the hours registration's week window: loading one employee's
// week (query, planner blocks, day headers, totals) from a year of hours of
// a large office.

#include "benchmain.h"

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/hoursdemo.h"
#include "hoursregistration/weekplanner_ui.h"
#include "settings/settingsobjects.h"

#include <QApplication>
#include <QSqlQuery>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

const QString kConnection = QStringLiteral("weekload_bench");
QString g_setupError;
QString g_database;
// A Wednesday in the 24th of the 52 seeded weeks, so the week shown has entries.
const QDate kWeek(2026, 6, 17);

// 200 employees, 12 entries a week each, 52 weeks: about 125,000 entries.
bool setUp(const tavotest::BenchDatabase& bench)
{
    g_database = bench.DatabaseName();
    QSqlDatabase db = bench.Db();
    if (!tavo::FillHoursDemo(db, kWeek, &g_setupError))
        return false;
    QSqlQuery q(db);
    QStringList values;
    // A Monday. Adding week * 7 keeps to Mondays, and e % 5 then picks Monday to Friday.
    const QDate first(2026, 1, 5);
    int n = 0;
    for (int p = 0; p < 200; ++p) {
        const QString pers = QStringLiteral("E%1").arg(p, 3, 10, QLatin1Char('0'));
        q.exec(QStringLiteral("insert into planpers (pers, rol) values ('%1', 'Architect')").arg(pers));
        for (int week = 0; week < 52; ++week)
            for (int e = 0; e < 12; ++e) {
                const QDate day = first.addDays(week * 7 + e % 5);
                // The twelve entries fill the week in three rounds that start at 8, 11 and 14
                // hours. Entry 7, for example, falls on Wednesday (7 % 5 = 2) from 11:00 to 13:30
                // (7 / 5 = 1), which agrees with the 2.5 hours stored.
                const int hour = 8 + (e / 5) * 3;
                // The running number keeps the keys distinct, and one argument fills both places
                // of %2, so an entry begins and ends on the same day.
                values << QStringLiteral(
                              "('{%1}', '%2 %3:00:00', '%2 %4:30:00', '1001', '20', '%5', 'Werk', 2.5, 0, 0, "
                              "125, 150, 125)")
                              .arg(++n)
                              .arg(day.toString(Qt::ISODate))
                              .arg(hour, 2, 10, QLatin1Char('0'))
                              .arg(hour + 2, 2, 10, QLatin1Char('0'))
                              .arg(pers);
                // Rows go in by 2,000 per statement. The 124,800 entries make 62 full batches, and
                // the remaining 800 are inserted after the loops.
                if (values.size() == 2000) {
                    if (!q.exec("insert into urenopgv values " + values.join(','))) {
                        g_setupError = "insert failed";
                        return false;
                    }
                    values.clear();
                }
            }
    }
    if (!values.isEmpty())
        q.exec("insert into urenopgv values " + values.join(','));
    return true;
}

void BM_WeekWindow_ShowWeek(benchmark::State& state)
{
    // The helper returns false when the set-up left an error, and nothing may be opened then.
    if (!tavotest::SkipOnSetupError(state, g_setupError))
        return;
    tavo::TDataModuleUrenDAC module;
    QString error;
    if (!module.ConnectWith(tavotest::DbServer::fromEnvironment().params(g_database), &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // E100 is one of the seeded employees, who run from E000 to E199.
    tavo::TFormUrenInput window(module, tavo::ProgramSettings().Switches, tavo::ProgramSettings().Database,
                                QStringLiteral("E100"));
    window.resize(1400, 860);
    // The first load is done before the loop, so the figures are for showing the week in a window
    // that is already up.
    window.Start(kWeek);
    for (auto _ : state) {
        window.ShowWeekOf(kWeek);
        benchmark::DoNotOptimize(window.Planner()->Items().size());
    }
    state.counters["entries"] = static_cast<double>(window.Planner()->Items().size());
}
// Wall-clock time is measured because the wait includes the database server's work, which this
// process's CPU time does not show.
BENCHMARK(BM_WeekWindow_ShowWeek)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is made, so this must be set before the
    // next line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return tavotest::RunDatabaseBenchmarks(argc, argv, "weekload_bench", kConnection, g_setupError, setUp);
}
