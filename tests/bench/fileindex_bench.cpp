// The file index against its floors on one tree of 100,000 files: building
// the index against `find` and a bare std::filesystem walk over the same
// tree, and the record's files (the lookup after every row change) against
// the plain walk through the index that it replaces.
#include "mainwindow/fileindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// The main function makes one tree of empty files in a temporary folder before any benchmark runs,
// and removes it after the last. The floors reach it by its local path, the index by a path on
// drive K, which an environment variable points at the same temporary folder. The build timings
// make a new index each round; the lookup timings build one first and then ask it for one document
// number after another.
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;
std::unique_ptr<QTemporaryDir> g_tree;
const QString kRoot = QStringLiteral("K:\\Index\\1001 Woonhuis");

// Must name the same folder as kRoot with K: replaced by the temporary folder, or the floors and
// the index would measure different trees. It dereferences g_tree, so makeTree() has to come
// first.
QString localRoot()
{
    return g_tree->path() + QStringLiteral("/Index/1001 Woonhuis");
}

// 10 folders of 10 subfolders of 1,000 documents each, named as the office
// names them: project, letter, document number, a subject.
bool makeTree()
{
    g_tree = std::make_unique<QTemporaryDir>();
    if (!g_tree->isValid())
        return false;
    // Set before any index is built, since kRoot has meaning only through this drive.
    qputenv("TAVO_DRIVE_K", QFile::encodeName(g_tree->path()));
    int doc = 0;
    for (int f = 0; f < kFolders; ++f) {
        // The folder number splits into two levels: f = 37 gives "Map 3/Sub 07".
        const QString folder =
            localRoot() + QStringLiteral("/Map %1/Sub %2").arg(f / 10).arg(f % 10, 2, 10, QLatin1Char('0'));
        if (!QDir().mkpath(folder))
            return false;
        // The document number runs on across the folders, so each number from 000000 to 099999
        // occurs in exactly one file name.
        for (int i = 0; i < kFilesPerFolder; ++i, ++doc) {
            // The letter follows from the number: doc = 4 gives 4 % 3 = 1, so "1001x000004 brief
            // over het werk.pdf".
            QFile file(folder + QStringLiteral("/1001%1%2 brief over het werk.pdf")
                                    .arg(QLatin1Char("bxm"[doc % 3]))
                                    .arg(doc, 6, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
    }
    return true;
}

void BM_Find_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess find;
        find.setStandardOutputFile(QProcess::nullDevice());
        find.start(QStringLiteral("find"), {localRoot()});
        // -1 waits without a limit; the default would give up after 30 seconds. Starting the
        // process counts in the time.
        find.waitForFinished(-1);
    }
}

void BM_FilesystemWalk_Floor(benchmark::State& state)
{
    for (auto _ : state) {
        size_t n = 0;
        // The iterator also yields folders but not the root itself, so entries comes to 100,110:
        // the files, 10 Map folders and 100 Sub folders.
        for (const auto& e : std::filesystem::recursive_directory_iterator(localRoot().toStdString())) {
            benchmark::DoNotOptimize(e.path().filename().native().size());
            ++n;
        }
        state.counters["entries"] = double(n);
    }
}

// The index read, and the index read and ready for lookups (the first
// lookup after a build lays out the names it scans).
void BM_IndexBuild(benchmark::State& state)
{
    for (auto _ : state) {
        tavo::TFileIndex index;
        index.TreeviewFilesAddRoot(kRoot);
        state.counters["nodes"] = double(index.Count());
    }
}

void BM_IndexBuildAndFirstLookup(benchmark::State& state)
{
    for (auto _ : state) {
        tavo::TFileIndex index;
        index.TreeviewFilesAddRoot(kRoot);
        benchmark::DoNotOptimize(index.FindInTreeviewfiles("1001", "000000").size());
    }
}

// Adds matches to list in tree order, a node before its children. Folders are tested like files,
// and a folder is searched further whether or not it matches itself. Only a position above zero
// counts as a hit.
void plainWalk(const tavo::TFileIndexNodes& level, const QString& pattern, QStringList& list)
{
    for (const auto& node : level) {
        if (tavo::TFileIndex::PatternPos(node->Text, pattern) > 0)
            list << tavo::TFileIndex::TreeviewFilesNodePath(node.get());
        plainWalk(node->Children, pattern, list);
    }
}

void BM_RecordFiles_PlainWalk(benchmark::State& state)
{
    tavo::TFileIndex index;
    index.TreeviewFilesAddRoot(kRoot);
    int doc = 0;
    for (auto _ : state) {
        QStringList list;
        plainWalk(index.Roots(),
                  tavo::TFileIndex::DocumentPattern(
                      "1001", QStringLiteral("%1").arg(doc++ * 7 % 100000, 6, 10, QLatin1Char('0'))),
                  list);
        benchmark::DoNotOptimize(list.size());
    }
}

void BM_RecordFiles(benchmark::State& state)
{
    // Built outside the loop, but the first lookup still lays out the names, so that cost falls in
    // the first round and is averaged over all of them.
    tavo::TFileIndex index;
    index.TreeviewFilesAddRoot(kRoot);
    int doc = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        const QStringList list = index.FindInTreeviewfiles(
            "1001", QStringLiteral("%1").arg(doc++ * 7 % 100000, 6, 10, QLatin1Char('0')));
        found += list.size();
        benchmark::DoNotOptimize(list.size());
    }
    // The average number of files per lookup shows whether the lookups hit anything; a fast time
    // with 0 here would only measure misses.
    state.counters["found_per_lookup"] = double(found) / double(state.iterations());
}

BENCHMARK(BM_Find_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilesystemWalk_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexBuildAndFirstLookup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordFiles_PlainWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the run here, before the time is spent on making 100,000 files.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!makeTree()) {
        std::fprintf(stderr, "fileindex_bench: the test tree could not be made\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_tree.reset();
    return 0;
}
