// Publishing again when nothing changed: `tavopubl` as its own process on a
// project whose upload list holds 1,000 small documents, three days old,
// that a first run has already put on the test FTPS server (so its
// server-date cache knows them all), against `lftp mirror -R` of the same folder to the
// same server after a first mirror (the floor). Both send nothing. The shell's
// "open" of the project's web page at the end of a run is pointed at a no-op
// (an `xdg-open` of the benchmark's own on the program's PATH), so no browser
// starts.
#include "ftppublisher/uploadlist.h"

#include "benchmain.h"
#include "tavopublprocess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFiles = 1000;
std::unique_ptr<tavotest::Sandbox> g_sandbox;
std::unique_ptr<tavotest::TavopublProcess> g_publisher;
QString g_publ;        // the project's publication folder
QByteArray g_listFile; // the upload list a run gets
QString g_error;

bool setUp()
{
    using namespace tavo;
    if (!tavotest::FtpServer::configured()) {
        g_error = QStringLiteral("TAVO_TEST_FTP_HOST is not set: no test FTP server (run scripts/bench)");
        return false;
    }
    g_sandbox = std::make_unique<tavotest::Sandbox>();
    g_publisher = std::make_unique<tavotest::TavopublProcess>(*g_sandbox, QStringLiteral("republish"));
    if (!(g_error = g_publisher->MakeServerFolders({QStringLiteral("1010")}, {QStringLiteral("mirror")}))
             .isEmpty())
        return false;

    // 1,000 letters of 4 kB, three days old, each queued under its
    // document id as the theme pages queue them (so they go to the server's
    // documents folder, whose dates the cache records).
    g_publ = g_sandbox->tavodrive() + "/Publ/1010";
    const QDateTime threeDaysAgo = QDateTime::currentDateTime().addDays(-3);
    TUploadList list;
    QByteArray content(4096, 'x');
    for (int i = 1; i <= kFiles; ++i) {
        content[0] = char(i);
        const QString file = g_sandbox->writeFile(
            QStringLiteral("Tavodrive/Publ/1010/docs/1010i%1 brief.pdf").arg(i, 6, 10, QChar('0')), content);
        QFile f(file);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(threeDaysAgo, QFileDevice::FileModificationTime);
        f.close();
        const QString guid = QStringLiteral("1b4e28ba-2fa1-11d2-883f-%1").arg(i, 12, 10, QChar('0'));
        list.UploadlistAdd(file, guid + QStringLiteral(".pdf"));
    }
    if (!list.UploadListSaveTo(g_publ + "/PublRemote.ini", "tavo", "1010",
                               g_publisher->ProjectFolder(QStringLiteral("1010")))) {
        g_error = QStringLiteral("the upload list could not be saved");
        return false;
    }
    g_listFile = tavotest::FileContent(g_publ + "/PublRemote.ini");
    // The first run sends every file and records the server's dates.
    if (!(g_error = g_publisher->Publish(QStringLiteral("1010"))).isEmpty())
        return false;
    // A run uses its list up: the next ones get the same list again.
    tavotest::PutFileContent(g_publ + "/PublRemote.ini", g_listFile);
    return true;
}

QString mirror()
{
    return tavotest::TavopublProcess::Lftp(
        QStringLiteral("mirror -R --only-newer \"%1/docs\" \"%2/mirror/docs\"")
            .arg(g_publ, g_publisher->Base()));
}

void BM_Republish(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tavotest::PutFileContent(g_publ + "/PublRemote.ini", g_listFile);
        state.ResumeTiming();
        const QString error = g_publisher->Publish(QStringLiteral("1010"));
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["files"] = kFiles;
    state.counters["peak_MiB_of_any_child"] = tavotest::ChildPeakMiB();
}

void BM_LftpMirror_Floor(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    static bool mirrored = false;
    if (!mirrored) {
        const QString error = mirror();
        mirrored = error.isEmpty();
        if (!mirrored) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    for (auto _ : state) {
        const QString error = mirror();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["files"] = kFiles;
}

BENCHMARK(BM_LftpMirror_Floor)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Republish)->Apply(tavotest::FiveRuns);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> arguments = tavotest::InterleavedRunArguments(argc, argv);
    int count = int(arguments.size()) - 1;
    const int result =
        tavotest::RunPreparedBenchmarks(count, arguments.data(), "republish_bench", g_error, setUp);
    return result;
}
