// Load and save of a collection of 50,000 links, the size of a large
// project's collection: the tree stream file (".dat"), the tree XML file and
// the vtnews table on the test MariaDB (skipped without one).
#include "webportal/treefiles.h"
#include "webportal/treetable.h"

#include "bench/benchmain.h"
#include "webportal/treefixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNodes = 50000;
// The benchmark database; nullptr until main makes it.
const tavotest::BenchDatabase* g_bench = nullptr;
// Only the two table benchmarks look at this, through databaseReady. The .dat and XML benchmarks
// never do, so a database problem does not skip them.
QString g_setupError;

// Fills the tree on the first call and hands out the same object afterwards, so all benchmarks
// work on the same 50,000 nodes. BM_DatSave, registered first, calls it before its loop, which
// keeps the building out of the timing.
tavo::TLinkTree& bigTree()
{
    static tavo::TLinkTree tree;
    if (tree.isEmpty())
        tavotest::FillRandomTree(tree, kNodes, 42);
    return tree;
}

// One temporary folder for the whole process, deleted when the static is destroyed at exit. Each
// file benchmark uses its own file name in it, so none reads or overwrites what another left.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

bool databaseReady(benchmark::State& state)
{
    return tavotest::SkipOnSetupError(state, g_setupError);
}

void BM_DatSave(benchmark::State& state)
{
    const tavo::TLinkTree& tree = bigTree();
    const QString file = folder().filePath("project.dat");
    for (auto _ : state) {
        QFile::remove(file); // no backups piling up
        if (!tavo::VTSaveToFile(tree, file))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_DatLoad(benchmark::State& state)
{
    const QString file = folder().filePath("load.dat");
    tavo::VTSaveToFile(bigTree(), file);
    for (auto _ : state) {
        // A new tree for each pass, so a load never meets nodes of the previous one. Its
        // destruction falls inside the timing too.
        tavo::TLinkTree tree;
        tavo::VTLoadFromFile(tree, file);
        benchmark::DoNotOptimize(tree.topCount());
    }
}

void BM_XmlSave(benchmark::State& state)
{
    const QString file = folder().filePath("project.xml");
    for (auto _ : state) {
        // The file stays in place between passes, so from the second pass on the save meets an
        // existing file.
        if (!tavo::VTtavoSaveAsXmlfile(bigTree(), file))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_XmlLoad(benchmark::State& state)
{
    const QString file = folder().filePath("load.xml");
    tavo::VTtavoSaveAsXmlfile(bigTree(), file);
    for (auto _ : state) {
        tavo::TLinkTree tree;
        if (!tavo::VTLoadFromXmlFile(tree, file))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tree.topCount());
    }
}

void BM_TableSave(benchmark::State& state)
{
    // This check must come before g_bench is used, because the pointer stays null until the set-up
    // callback in main has run.
    if (!databaseReady(state))
        return;
    for (auto _ : state) {
        QString error;
        if (!tavo::VTSaveToDataset(bigTree(), g_bench->Db(), tavo::kCollectionTreeId, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
}

void BM_TableLoad(benchmark::State& state)
{
    if (!databaseReady(state))
        return;
    // Puts the tree in the table before the timing starts, so the load does not depend on
    // BM_TableSave having run, for example under a benchmark filter.
    tavo::VTSaveToDataset(bigTree(), g_bench->Db(), tavo::kCollectionTreeId);
    for (auto _ : state) {
        tavo::TLinkTree tree;
        QString error;
        if (!tavo::VTLoadFromDataset(tree, g_bench->Db(), tavo::kCollectionTreeId, &error))
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(tree.topCount());
    }
}

BENCHMARK(BM_DatSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DatLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmlSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmlLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall-clock time matters most here: the database server works in another process, whose effort
// this process's CPU time would not show.
BENCHMARK(BM_TableSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tavotest::RunDatabaseBenchmarks(argc, argv, "linktree_bench", QStringLiteral("tavobench_linktree"),
                                           g_setupError, [](const tavotest::BenchDatabase& bench) {
                                               // Only the address is kept, so the benchmarks may
                                               // use g_bench only while RunDatabaseBenchmarks keeps
                                               // its database object alive.
                                               g_bench = &bench;
                                               return true;
                                           });
}
