// The collection's exports on a collection of 50,000 links, the size of a
// large project's collection, everything selected and checked: the page of
// the selection, the map of documents, the RSS feed, and a tab-indented text
// of the same tree read back under an item.
#include "webportal/htmlexports.h"
#include "webportal/treefiles.h"
#include "webportal/treeimports.h"

#include "webportal/treefixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Four timings share one random tree, which bigTree() makes on first use and hands out by
// reference. Three of them time turning that tree into a page, a map or a feed. The fourth writes
// it to a file before its loop and times reading that file into a fresh tree.
constexpr int kNodes = 50000;

tavo::TLinkTree& bigTree()
{
    static tavo::TLinkTree tree;
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so the tree is filled only while still empty. Callers fetch it before their timing
    // loop, which keeps the filling out of the measured time.
    if (tree.isEmpty()) {
        tavotest::FillRandomTree(tree, kNodes, 42);
        for (tavo::TVTNode* n = tree.firstNode(); n; n = tavo::TLinkTree::nextNode(n)) {
            tree.setSelected(n, true);
            tree.setCheckState(n, tavo::checkstate::Checked);
        }
    }
    return tree;
}

void BM_PageOfTheSelection(benchmark::State& state)
{
    const tavo::TLinkTree& tree = bigTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(tavo::VTtavo2HtmlMemo(tree, false, true, true).size());
}

void BM_MapOfDocuments(benchmark::State& state)
{
    const tavo::TLinkTree& tree = bigTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(tavo::VTnews2Map(tree).size());
}

void BM_RssFeed(benchmark::State& state)
{
    const tavo::TLinkTree& tree = bigTree();
    const tavo::TRssExportChannel channel{"rss", "1001 Woonhuis", "https://a.example/1001", "PK"};
    for (auto _ : state)
        benchmark::DoNotOptimize(tavo::VTnews2RSSExport(tree, tree.firstNode(), channel).size());
}

void BM_TabTextImport(benchmark::State& state)
{
    // Static, so the folder outlives the repeated calls of this function; each call opens the same
    // file for writing and replaces its text.
    static QTemporaryDir dir;
    const QString file = dir.filePath("tree.txt");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        state.SkipWithError("the text file could not be written");
        return;
    }
    out.write(tavo::VTToTabText(bigTree()).join("\r\n").toUtf8());
    // Closing flushes the buffered text; the import opens the file by name and could otherwise
    // read a cut-off tree.
    out.close();
    for (auto _ : state) {
        // A new tree for each round keeps the size constant, as otherwise every import would add
        // to the last. Making and destroying it counts in the time.
        tavo::TLinkTree tree;
        tavo::TVTNode* top = tree.addChild(nullptr, tavo::TNodeData("Import", "", "", ""));
        tavo::VTTavoLoadFromTxtFile(file, tree, tavo::TAttachMode::AddChildLast, top, "d");
        benchmark::DoNotOptimize(tree.totalCount());
    }
}

BENCHMARK(BM_PageOfTheSelection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapOfDocuments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RssFeed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabTextImport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
