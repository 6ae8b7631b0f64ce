// Publishing new files: `tavopubl` as its own process sending a project's
// upload list of 1,000 small documents (4 kB), and one of 20 drawings of
// 5 MB, to the test FTPS server, against `lftp mput` of the same files to the
// same server (the floor). The files are new to the server each time (dated
// now), so every run sends them all, and both overwrite what the previous
// run sent. The shell's "open" of the project's web page at the end of a run
// is pointed at a no-op (an `xdg-open` of the benchmark's own on the
// program's PATH), so no browser starts.
#include "ftppublisher/uploadlist.h"

#include "benchmain.h"
#include "tavopublprocess.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

std::unique_ptr<tavotest::Sandbox> g_sandbox;
std::unique_ptr<tavotest::TavopublProcess> g_publisher;
std::map<int, QByteArray> g_listFiles; // the upload list of each set
QString g_error;

// The project of a set: 1,000 small files in 1010, 20 big ones in 1020.
QString projectOf(int files)
{
    return files == 1000 ? QStringLiteral("1010") : QStringLiteral("1020");
}

QString publOf(int files)
{
    return g_sandbox->tavodrive() + "/Publ/" + projectOf(files);
}

bool prepareSet(int files, qsizetype bytes, const QString& kind)
{
    using namespace tavo;
    const QString prnr = projectOf(files);
    TUploadList list;
    QByteArray content(bytes, 'x');
    for (int i = 1; i <= files; ++i) {
        content[0] = char(i);
        const QString file = g_sandbox->writeFile(QStringLiteral("Tavodrive/Publ/%1/docs/%1a%2 %3.pdf")
                                                      .arg(prnr)
                                                      .arg(i, 6, 10, QChar('0'))
                                                      .arg(kind),
                                                  content);
        const QString guid = QStringLiteral("6f1c2d3e-aaaa-bbbb-cccc-%1").arg(i, 12, 10, QChar('0'));
        list.UploadlistAdd(file, guid + QStringLiteral(".pdf"));
    }
    const QString listFile = publOf(files) + "/PublRemote.ini";
    if (!list.UploadListSaveTo(listFile, "tavo", prnr, g_publisher->ProjectFolder(prnr))) {
        g_error = QStringLiteral("the upload list could not be saved");
        return false;
    }
    g_listFiles[files] = tavotest::FileContent(listFile);
    return true;
}

bool setUp()
{
    if (!tavotest::FtpServer::configured()) {
        g_error = QStringLiteral("TAVO_TEST_FTP_HOST is not set: no test FTP server (run scripts/bench)");
        return false;
    }
    g_sandbox = std::make_unique<tavotest::Sandbox>();
    g_publisher = std::make_unique<tavotest::TavopublProcess>(*g_sandbox, QStringLiteral("publish"));
    if (!(g_error = g_publisher->MakeServerFolders({projectOf(1000), projectOf(20)},
                                                   {QStringLiteral("lftp1000"), QStringLiteral("lftp20")}))
             .isEmpty())
        return false;
    return prepareSet(1000, 4096, QStringLiteral("brief")) &&
           prepareSet(20, 5 * 1024 * 1024, QStringLiteral("tekening"));
}

void BM_Tavopubl(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const int files = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // a run uses its list up
        tavotest::PutFileContent(publOf(files) + "/PublRemote.ini", g_listFiles[files]);
        state.ResumeTiming();
        const QString error = g_publisher->Publish(projectOf(files));
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["files"] = files;
    state.counters["peak_MiB_of_any_child"] = tavotest::ChildPeakMiB();
}

void BM_LftpMput_Floor(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const int files = int(state.range(0));
    const QString commands = QStringLiteral("cd \"%1/lftp%2\"; lcd \"%3/docs\"; mput *")
                                 .arg(g_publisher->Base())
                                 .arg(files)
                                 .arg(publOf(files));
    for (auto _ : state) {
        const QString error = tavotest::TavopublProcess::Lftp(commands);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["files"] = files;
}

BENCHMARK(BM_LftpMput_Floor)->Arg(1000)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Tavopubl)->Arg(1000)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_LftpMput_Floor)->Arg(20)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_Tavopubl)->Arg(20)->Apply(tavotest::FiveRuns);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> arguments = tavotest::InterleavedRunArguments(argc, argv);
    int count = int(arguments.size()) - 1;
    return tavotest::RunPreparedBenchmarks(count, arguments.data(), "publishfiles_bench", g_error, setUp);
}
