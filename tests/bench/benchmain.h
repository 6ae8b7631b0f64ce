#pragma once

// What every benchmark program on the bench database does around its own
// benchmarks: the database made and filled before they run, and a failed
// set-up told once on stderr and then given to each benchmark to skip with.

#include "benchdatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tavotest {

// The process's peak resident memory so far, in MiB.
inline double PeakMiB()
{
    struct rusage usage
    {
    };
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The largest peak resident memory of the processes this one started and
// waited for so far, in MiB.
inline double ChildPeakMiB()
{
    struct rusage usage
    {
    };
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The body of main() of a program that prepares its own world before its
// benchmarks (the application object exists): a `setUp` that returns false
// leaves its reason in `error`, told once on stderr headed by `program`; the
// benchmarks then skip themselves on it.
template <class SetUp>
int RunPreparedBenchmarks(int argc, char** argv, const char* program, const QString& error, SetUp&& setUp)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!setUp())
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The smallest and the largest of a benchmark's repetitions, reported beside
// Google Benchmark's mean and median: ->Apply(tavotest::FiveRuns) on a
// registration runs it five times, once each, in milliseconds of wall time.
inline double MinOf(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
inline double MaxOf(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}
inline void FiveRuns(benchmark::internal::Benchmark* b)
{
    b->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", MinOf)
        ->ComputeStatistics("max", MaxOf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// False, with the benchmark skipped, when the program's set-up failed.
inline bool SkipOnSetupError(benchmark::State& state, const QString& error)
{
    if (error.isEmpty())
        return true;
    state.SkipWithError(error.toStdString().c_str());
    return false;
}

// The body of main() once the application object exists: makes the bench
// database named `connection`, has `setUp` fill it (a failing `setUp` leaves
// its reason in `error`), then runs the benchmarks, which skip themselves on
// `error`. `program` heads the message on stderr.
template <class SetUp>
int RunDatabaseBenchmarks(int argc, char** argv, const char* program, const QString& connection,
                          QString& error, SetUp&& setUp)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchDatabase bench(connection);
    error = bench.Error();
    if (error.isEmpty() && !setUp(bench) && error.isEmpty())
        error = QStringLiteral("set-up failed");
    if (!error.isEmpty())
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The floor of a dataset read: the same rows through a bare forward-only
// query, every value turned into its text. The rows read.
inline qint64 BareRead(const QString& connection, const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    q.setForwardOnly(true);
    q.exec(sql);
    const int n = q.record().count();
    qint64 chars = 0, rows = 0;
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            chars += q.value(i).toString().size();
        ++rows;
    }
    benchmark::DoNotOptimize(chars);
    return rows;
}

} // namespace tavotest
