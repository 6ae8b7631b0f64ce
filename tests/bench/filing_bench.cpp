// Filing a document, as the user waits for it after "Confirm": the copy
// into the project folder, the number and record in one transaction and the
// register name, for a small letter and a large scan.
#include "mainwindow/filing.h"

#include "benchmain.h"
#include "settings/globals.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The runner called from main prepares the database under this connection name, and the benchmark
// looks the connection up by the same name. Each run writes one source file of the asked size and
// then files it again and again into the same project folder, so folder and register grow as the
// rounds go on.
const QString kConnection = QStringLiteral("filing_bench");
QString g_setupError;

void BM_FileDocument(benchmark::State& state)
{
    // Despite its name, this returns true when the benchmark may go on.
    if (!tavotest::SkipOnSetupError(state, g_setupError))
        return;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Ingekomen/1001 Bench");
    QDir().mkpath(folder);
    const QString source = dir.path() + QStringLiteral("/scan.pdf");
    {
        // The block ends the life of f, which closes the file and flushes its bytes before the
        // first round copies it.
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(static_cast<int>(state.range(0)), 'x'));
    }
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    const tavo::TTavoSystem system;
    for (auto _ : state) {
        tavo::TFilingRequest r;
        r.table = QStringLiteral("i_nrs");
        r.source = source;
        r.folder = folder;
        r.prnr = QStringLiteral("1001");
        r.lt = QStringLiteral("i");
        r.betr = QStringLiteral("scan");
        const tavo::TFilingResult result = tavo::FileDocument(db, r, system);
        if (!result.ok) {
            state.SkipWithError(result.error.toStdString().c_str());
            // SkipWithError does not leave the loop by itself, so the break stops after the first
            // failed filing.
            break;
        }
    }
    // Turns the time into a throughput: ten rounds of the large scan count as 10 x 20,971,520
    // bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FileDocument)
    ->Arg(50 * 1024)
    ->Arg(20 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tavo::ProgramSettings().ThisSystem.Edit()->Def_nrbr = 6;
    // The setup step adds nothing and reports success, so the table i_nrs must already be in the
    // database that the runner hands over.
    return tavotest::RunDatabaseBenchmarks(argc, argv, "filing_bench", kConnection, g_setupError,
                                           [](tavotest::BenchDatabase&) { return true; });
}
