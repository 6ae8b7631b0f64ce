// The client-side dataset against a bare forward-only QSqlQuery loop over
// 100,000 and 1,000,000 rows of the incoming-documents register on the test
// MariaDB: opening and walking every row, and a like-filter. Each dataset
// benchmark has a bare-loop twin doing the same work.
//
// Memory: `value_bytes` is what the server sends for the values (their text,
// as the text protocol carries them); `held_bytes` what the open dataset keeps
// on the heap (malloc's count of bytes in use, after the open against before).
#include "platform/dataset.h"

#include "bench/benchmain.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>

namespace {

constexpr int kRows = 1000000;
const QString kConnection = QStringLiteral("tavobench");
QString g_setupError;

// Fills the incoming-documents register of the benchmark database.
bool setUp(const tavotest::BenchDatabase& bench)
{
    QSqlDatabase db = bench.Db();
    QSqlQuery q(db);
    const QString fill =
        QStringLiteral(
            "INSERT INTO i_nrs (nummer, lt, prnr, p, s, aut, own, aan, datum, betr, thema, pdate, docid) "
            "WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
            "SELECT n, ELT(1 + n %% 3, 'b', 'x', 'm'), LPAD(n %% 250, 4, '0'), IF(n %% 5 = 0, 'P', NULL), "
            "ELT(1 + n %% 4, '4', 'D', 'X', 'Z'), 'JB', ELT(1 + n %% 2, 'JB', 'AK'), "
            "CONCAT('Aannemer ', n %% 97), DATE_ADD('2015-01-01', INTERVAL n %% 3000 DAY), "
            "CONCAT('Brief over ', IF(n %% 20 = 0, 'de Tekening ', 'het werk '), n), "
            "ELT(1 + n %% 3, 'Vergunning', 'Inkoop', 'Ontwerp'), NULL, UUID() FROM seq")
            .arg(kRows)
            .replace("%%", "%");
    if (!q.exec("SET SESSION max_recursive_iterations = 1000000") || !q.exec(fill)) {
        g_setupError = q.lastError().text();
        return false;
    }
    return true;
}

QString sqlFor(benchmark::State& state)
{
    return QStringLiteral("SELECT * FROM i_nrs ORDER BY id LIMIT %1").arg(state.range(0));
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The bytes of the values of the first `rows` rows as the server sends them.
double valueBytes(benchmark::State& state)
{
    static std::map<qint64, double> known;
    const auto it = known.find(state.range(0));
    if (it != known.end())
        return it->second;
    QSqlQuery q(QSqlDatabase::database(kConnection));
    q.setForwardOnly(true);
    q.exec(sqlFor(state));
    const int n = q.record().count();
    double bytes = 0;
    while (q.next())
        for (int i = 0; i < n; ++i)
            if (!q.value(i).isNull())
                bytes += double(q.value(i).toString().toUtf8().size());
    known[state.range(0)] = bytes;
    return bytes;
}

bool ready(benchmark::State& state)
{
    return tavotest::SkipOnSetupError(state, g_setupError);
}

// Open and walk every row, reading every column as text.
void BM_BareLoop_OpenWalk(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const qint64 rows = tavotest::BareRead(kConnection, sqlFor(state));
        state.counters["rows"] = double(rows);
    }
}

void BM_Dataset_OpenWalk(benchmark::State& state)
{
    if (!ready(state))
        return;
    const double bytes = valueBytes(state);
    for (auto _ : state) {
        tavo::Dataset ds(QSqlDatabase::database(kConnection));
        const size_t before = heapInUse();
        ds.Open(sqlFor(state));
        const size_t held = heapInUse() - before;
        ds.DisableControls();
        const int n = ds.FieldCount();
        qint64 chars = 0, rows = 0;
        ds.First();
        while (!ds.Eof()) {
            for (int i = 0; i < n; ++i)
                chars += ds.Fields(i)->AsString().size();
            ++rows;
            ds.Next();
        }
        ds.EnableControls();
        benchmark::DoNotOptimize(chars);
        state.counters["rows"] = double(rows);
        state.counters["value_bytes"] = bytes;
        state.counters["held_bytes"] = double(held);
        state.counters["held_per_value_byte"] = double(held) / bytes;
    }
}

// The grid search "betr like '%tekening%'", ignoring letter case, and a walk
// over the rows that pass.
void BM_BareLoop_LikeFilter(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QString needle = QStringLiteral("tekening");
    for (auto _ : state) {
        QSqlQuery q(QSqlDatabase::database(kConnection));
        q.setForwardOnly(true);
        q.exec(sqlFor(state));
        const int n = q.record().count();
        const int betr = q.record().indexOf("betr");
        qint64 chars = 0, rows = 0;
        while (q.next()) {
            if (!q.value(betr).toString().contains(needle, Qt::CaseInsensitive))
                continue;
            for (int i = 0; i < n; ++i)
                chars += q.value(i).toString().size();
            ++rows;
        }
        benchmark::DoNotOptimize(chars);
        state.counters["rows"] = double(rows);
    }
}

// The same, reading every column of every row as a client-side dataset must
// (the filter can name any column), then walking the rows that pass.
void BM_BareLoop_LikeFilterAllColumns(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QString needle = QStringLiteral("tekening");
    for (auto _ : state) {
        QSqlQuery q(QSqlDatabase::database(kConnection));
        q.setForwardOnly(true);
        q.exec(sqlFor(state));
        const int n = q.record().count();
        const int betr = q.record().indexOf("betr");
        qint64 chars = 0, rows = 0;
        QVariantList values;
        while (q.next()) {
            values.clear();
            for (int i = 0; i < n; ++i)
                values << q.value(i);
            if (!values[betr].toString().contains(needle, Qt::CaseInsensitive))
                continue;
            for (int i = 0; i < n; ++i)
                chars += values[i].toString().size();
            ++rows;
        }
        benchmark::DoNotOptimize(chars);
        state.counters["rows"] = double(rows);
    }
}

void BM_Dataset_LikeFilter(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        tavo::Dataset ds(QSqlDatabase::database(kConnection));
        ds.Open(sqlFor(state));
        ds.DisableControls();
        ds.SetFilterOptions(tavo::foCaseInsensitive);
        ds.SetFilter("betr like '%tekening%'");
        ds.SetFiltered(true);
        const int n = ds.FieldCount();
        qint64 chars = 0, rows = 0;
        ds.First();
        while (!ds.Eof()) {
            for (int i = 0; i < n; ++i)
                chars += ds.Fields(i)->AsString().size();
            ++rows;
            ds.Next();
        }
        ds.EnableControls();
        benchmark::DoNotOptimize(chars);
        state.counters["rows"] = double(rows);
    }
}

// Filtering an already open dataset (switching the search on), alone.
void BM_Dataset_LikeFilterOnOpenDataset(benchmark::State& state)
{
    if (!ready(state))
        return;
    tavo::Dataset ds(QSqlDatabase::database(kConnection));
    ds.Open(sqlFor(state));
    ds.SetFilterOptions(tavo::foCaseInsensitive);
    ds.SetFilter("betr like '%tekening%'");
    for (auto _ : state) {
        ds.SetFiltered(true);
        benchmark::DoNotOptimize(ds.RecordCount());
        state.PauseTiming();
        ds.SetFiltered(false);
        state.ResumeTiming();
    }
}

// Each floor runs right before its dataset twin, so both see the same machine.
BENCHMARK(BM_BareLoop_OpenWalk)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dataset_OpenWalk)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLoop_OpenWalk)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Dataset_OpenWalk)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_BareLoop_LikeFilter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dataset_LikeFilterOnOpenDataset)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLoop_LikeFilterAllColumns)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dataset_LikeFilter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tavotest::RunDatabaseBenchmarks(argc, argv, "dataset_bench", kConnection, g_setupError, setUp);
}
