// The search box over a register of 100,000 incoming documents of one
// project (tests/bench/officedata.h), of which 5,000 hold "Tekening" in
// their subject (and 500 "Tékening", which the server's collation finds and
// the search does not), against its floor: the server's own LIKE, its rows
// read by a bare forward-only query.
//
//   BM_ServerLike_Bare            the floor
//   BM_Dataset_FilteredOpen       the register opened with the search on: the
//                                 server leaves out what cannot match
//   BM_Dataset_SearchWhileReading the search typed into an open register whose
//                                 rows are still being read (in chunks): the
//                                 search and the walk alone are timed
//   BM_Dataset_SearchAllRows      the same on a register read whole, which the
//                                 dataset filters itself
#include "platform/dataset.h"

#include "bench/benchmain.h"
#include "bench/officedata.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
const QString kConnection = QStringLiteral("tavolikebench");
const QString kProject = QStringLiteral("1001");
const QString kRegister = QStringLiteral("select * from i_nrs\nWHERE prnr = :prnr");
const QString kSort = QStringLiteral("nummer;lt");
// The filter the search box makes of "tekening" over the subject column.
const QString kFilter = QStringLiteral(" (betr like '%tekening%')");
QString g_setupError;

bool setUp(const tavotest::BenchDatabase& bench)
{
    g_setupError = tavotest::SeedDocuments(bench.Db(), kProject, kRows);
    if (!g_setupError.isEmpty())
        return false;
    QSqlQuery q(bench.Db());
    if (!q.exec("UPDATE i_nrs SET betr = CONCAT(IF(id % 200 = 0, 'Tékening ', 'Tekening '), id) WHERE id % "
                "20 = 0 "
                "OR id % 200 = 10")) {
        g_setupError = q.lastError().text();
        return false;
    }
    return true;
}

bool ready(benchmark::State& state)
{
    return tavotest::SkipOnSetupError(state, g_setupError);
}

// Every value of the rows that pass, as text: what the grid shows.
qint64 walk(tavo::Dataset& ds)
{
    qint64 chars = 0;
    ds.ReadRows(false, [&](const tavo::RowValues& row) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            chars += row.Text(*ds.Fields(i)).size();
    });
    return chars;
}

void BM_ServerLike_Bare(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const qint64 rows = tavotest::BareRead(
            kConnection, "SELECT * FROM i_nrs WHERE prnr = '1001' AND betr LIKE '%tekening%'");
        state.counters["rows"] = double(rows);
        state.counters["peak_MiB"] = tavotest::PeakMiB();
    }
}

void searchOn(tavo::Dataset& ds)
{
    ds.SetFilterOptions(tavo::foCaseInsensitive);
    ds.SetFilter(kFilter);
    ds.SetFiltered(true);
}

// How the register is read and searched.
enum class Search { BeforeOpen, WhileReading, AllRows };

void searchRegister(benchmark::State& state, Search how)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        tavo::Dataset ds(QSqlDatabase::database(kConnection));
        ds.SetFilterOnServer(how != Search::AllRows);
        ds.SetFetchInChunks(how == Search::WhileReading);
        ds.SetFetchOrder(kSort);
        if (how == Search::BeforeOpen) {
            searchOn(ds);
        } else {
            // The register is open when the user types: the search alone counts.
            state.PauseTiming();
        }
        ds.Open(kRegister, {{"prnr", kProject}});
        ds.SetIndexFieldNames(kSort);
        if (how != Search::BeforeOpen) {
            state.ResumeTiming();
            searchOn(ds);
        }
        benchmark::DoNotOptimize(walk(ds));
        state.counters["rows"] = double(ds.RecordCount());
        state.counters["peak_MiB"] = tavotest::PeakMiB();
    }
}

void BM_Dataset_FilteredOpen(benchmark::State& state)
{
    searchRegister(state, Search::BeforeOpen);
}

void BM_Dataset_SearchWhileReading(benchmark::State& state)
{
    searchRegister(state, Search::WhileReading);
}

void BM_Dataset_SearchAllRows(benchmark::State& state)
{
    searchRegister(state, Search::AllRows);
}

// Each floor right before its twin, so both see the same machine.
BENCHMARK(BM_ServerLike_Bare)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Dataset_FilteredOpen)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_ServerLike_Bare)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Dataset_SearchWhileReading)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_ServerLike_Bare)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Dataset_SearchAllRows)->Apply(tavotest::FiveRuns);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tavotest::RunDatabaseBenchmarks(argc, argv, "likefilter_bench", kConnection, g_setupError, setUp);
}
