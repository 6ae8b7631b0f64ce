// Settings files with one large section, as the upload list and the
// server-document cache of a large project are: writing n keys and saving,
// and reading the file and every key back. Both should grow in proportion to
// n (the reported complexity).
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString keyOf(int i)
{
    return QStringLiteral("K:\\Projecten\\2024-01\\Tekeningen\\blad %1.pdf").arg(i);
}

QString valueOf(int i)
{
    return QStringLiteral("%1;2024-05-%2 10:12:00;Café’s").arg(i * 31).arg(1 + i % 28);
}

using tavo::TMemIniFile;

void writeSection(const QString& file, int n)
{
    TMemIniFile ini(file);
    for (int i = 0; i < n; ++i)
        ini.WriteString(QStringLiteral("Upload"), keyOf(i), valueOf(i));
    if (!ini.UpdateFile())
        qFatal("cannot save %s", qPrintable(ini.LastError()));
}

void BM_IniWriteSection(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("upload.ini"));
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        writeSection(file, n);
    state.SetComplexityN(n);
}

void BM_IniReadSection(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("upload.ini"));
    const int n = static_cast<int>(state.range(0));
    writeSection(file, n);
    for (auto _ : state) {
        TMemIniFile ini(file);
        qsizetype total = 0;
        for (int i = 0; i < n; ++i)
            total += ini.ReadString(QStringLiteral("Upload"), keyOf(i), QString()).size();
        total += ini.ReadSectionValues(QStringLiteral("Upload")).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_IniWriteSection)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_IniReadSection)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
