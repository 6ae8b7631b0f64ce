// Archiving a project folder from the settings dialog: copying a folder of
// many small files and of a few large ones with the in-process copy, and
// measuring a folder's size, as the archive page does for every row.
#include "settings/projectarchive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void fill(const QString& folder, int files, int bytes)
{
    const QByteArray content(bytes, 'x');
    for (int i = 0; i < files; ++i) {
        const QString sub = folder + QStringLiteral("/map%1").arg(i % 20);
        QDir().mkpath(sub);
        QFile f(sub + QStringLiteral("/bestand%1.bin").arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
}

void BM_FolderCopy(benchmark::State& state)
{
    QTemporaryDir dir;
    const int files = static_cast<int>(state.range(0));
    const int bytes = static_cast<int>(state.range(1));
    fill(dir.path() + QStringLiteral("/bron"), files, bytes);
    int round = 0;
    for (auto _ : state) {
        tavo::TFolderCopy copy;
        copy.Progress = [](const tavo::TFolderCopyProgress&) { return true; };
        if (!copy.Run(dir.path() + QStringLiteral("/bron"),
                      dir.path() + QStringLiteral("/doel%1").arg(round++)))
            state.SkipWithError(copy.ErrorText.toStdString().c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files) * bytes);
    state.SetItemsProcessed(state.iterations() * files);
}
BENCHMARK(BM_FolderCopy)->Args({2000, 4096})->Args({8, 16 << 20})->Unit(benchmark::kMillisecond);

void BM_FolderSize(benchmark::State& state)
{
    QTemporaryDir dir;
    fill(dir.path(), static_cast<int>(state.range(0)), 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(tavo::FolderSize(dir.path()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FolderSize)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
