// Listing a folder for the import list ("Import uit ..." and the Tavoport
// import) on a folder of 5,000 files: the files created since a moment
// (each entry's creation or change time read) and the recursive listing,
// against a bare QDir listing of the same folder as the floor.
#include "foundation/datetime.h"
#include "foundation/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 5000;
std::unique_ptr<QTemporaryDir> g_tree;

QString folder()
{
    return g_tree->path() + QStringLiteral("/Tavoport");
}

bool makeTree()
{
    g_tree = std::make_unique<QTemporaryDir>();
    if (!g_tree->isValid() || !QDir().mkpath(folder()))
        return false;
    for (int i = 0; i < kFiles; ++i) {
        QFile file(folder() + QStringLiteral("/scan %1.pdf").arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

void BM_QDirListing_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        const QStringList names = QDir(folder()).entryList(QDir::Files);
        benchmark::DoNotOptimize(names.size());
    }
}

void BM_FilesCreatedSince(benchmark::State& state)
{
    const tavo::TDateTime since = tavo::TDateTime::now() - 1.0;
    for (auto _ : state) {
        QStringList files;
        bool changeTime = false;
        tavo::ListFilesCreatedAfter(folder(), QStringLiteral("*.*"), files, since, &changeTime);
        benchmark::DoNotOptimize(files.size());
    }
}

void BM_FilesBelowFolder(benchmark::State& state)
{
    for (auto _ : state) {
        QStringList files;
        tavo::ListFilesRecursive(folder(), QStringLiteral("*.*"), files, true);
        benchmark::DoNotOptimize(files.size());
    }
}

BENCHMARK(BM_QDirListing_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilesCreatedSince)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilesBelowFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!makeTree()) {
        std::fprintf(stderr, "importsources_bench: the test folder could not be made\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_tree.reset();
    return 0;
}
