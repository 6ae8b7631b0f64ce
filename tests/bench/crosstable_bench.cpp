// The default cross table of a report result (rows by project, columns by
// month, the amount summed, with sums, averages and percentages) over
// 10,000 and 100,000 rows opened from the test MariaDB, against its floor:
// the server's own GROUP BY of the same rows read into the same grid.
#include "database/crosstable.h"
#include "platform/dataset.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
const QString kConnection = QStringLiteral("tavocrossbench");
QString g_setupError;

// The report rows: 250 projects, twelve months, an amount.
bool setUp(const tavotest::BenchDatabase& bench)
{
    QSqlQuery q(bench.Db());
    if (!q.exec("CREATE TABLE omzet (id INT PRIMARY KEY, prnr VARCHAR(10), maand VARCHAR(10), bedrag "
                "DECIMAL(10,2))") ||
        !q.exec("SET SESSION max_recursive_iterations = 1000000") ||
        !q.exec(QStringLiteral(
                    "INSERT INTO omzet WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM "
                    "seq WHERE n < %1) SELECT n, LPAD(n MOD 250, 4, '0'), "
                    "ELT(1 + n MOD 12, 'jan','feb','mrt','apr','mei','jun','jul','aug','sep','okt',"
                    "'nov','dec'), (n MOD 1000) / 7 FROM seq")
                    .arg(kRows))) {
        g_setupError = q.lastError().text();
        return false;
    }
    return true;
}

bool ready(benchmark::State& state)
{
    return tavotest::SkipOnSetupError(state, g_setupError);
}

QString rowsSql(benchmark::State& state)
{
    return QStringLiteral("SELECT prnr, maand, bedrag FROM omzet WHERE id <= %1").arg(state.range(0));
}

// The floor: the server sums, the client only places the sums.
void BM_GroupBy_IntoGrid(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QSqlQuery q(QSqlDatabase::database(kConnection));
        q.setForwardOnly(true);
        q.exec(
            QStringLiteral("SELECT prnr, maand, SUM(bedrag) FROM omzet WHERE id <= %1 GROUP BY prnr, maand")
                .arg(state.range(0)));
        tavo::StringGridData grid(13, 251);
        int cells = 0;
        while (q.next()) {
            grid.setCell(1 + (cells % 12), 1 + (cells / 12) % 250, q.value(2).toString());
            ++cells;
        }
        benchmark::DoNotOptimize(cells);
    }
}

// Open the result in a dataset, then the default cross table with averages.
void BM_Crosstable_OpenAndBuild(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        tavo::Dataset ds(QSqlDatabase::database(kConnection));
        ds.Open(rowsSql(state));
        tavo::StringGridData grid;
        tavo::CrosstableDefault(ds, grid, true);
        benchmark::DoNotOptimize(grid.rowCount());
        state.counters["rows"] = double(ds.RecordCount());
    }
}

// The cross table alone, on a dataset that is already open (the report ran).
void BM_Crosstable_Build(benchmark::State& state)
{
    if (!ready(state))
        return;
    tavo::Dataset ds(QSqlDatabase::database(kConnection));
    ds.Open(rowsSql(state));
    for (auto _ : state) {
        tavo::StringGridData grid;
        tavo::CrosstableDefault(ds, grid, true);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}

BENCHMARK(BM_GroupBy_IntoGrid)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Crosstable_OpenAndBuild)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
// The server's GROUP BY of 100,000 rows takes 140-270 ms from one run to the
// next here: five runs each, the floor before and after the cross table.
BENCHMARK(BM_GroupBy_IntoGrid)->Arg(100000)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Crosstable_OpenAndBuild)->Arg(100000)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_GroupBy_IntoGrid)->Arg(100000)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Crosstable_Build)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tavotest::RunDatabaseBenchmarks(argc, argv, "crosstable_bench", kConnection, g_setupError, setUp);
}
