// Publishing to the test FTPS server: the publisher window's upload run of
// 1,000 small files and of 20 files of 5 MB against `lftp mput` and `curl -T`
// of the same files to the same server (the floors). All keep one connection;
// the window's client is libcurl, so `curl` shows what the library costs.
#include "ftppublisher/formtavoftp_ui.h"

#include "foundation/tcrypt.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/tavouser.h"
#include "settings/timedmessage_ui.h"

#include "support/freshsettings.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Stays null when setUp finds no server, so each benchmark must check g_error before it uses the
// sandbox.
std::unique_ptr<tavotest::Sandbox> g_sandbox;
QString g_base; // this run's folder on the server
QString g_error;

// The path is relative to the sandbox root, for example Tavodrive/Projecten/set20. setUp fills
// only set1000 and set20, so a benchmark's Arg must be one of these two.
QString folderOf(int files)
{
    return QStringLiteral("Tavodrive/Projecten/set%1").arg(files);
}

// Builds the local side of the run: sandbox, program settings and both file sets. The server check
// comes first, so without a server nothing is created and only g_error is set. The sandbox must
// exist before the settings, which take their paths from it.
bool setUp()
{
    using namespace tavo;
    if (!tavotest::FtpServer::configured()) {
        g_error = QStringLiteral("TAVO_TEST_FTP_HOST is not set: no test FTP server (run scripts/bench)");
        return false;
    }
    g_sandbox = std::make_unique<tavotest::Sandbox>();
    const tavotest::Sandbox& sandbox = *g_sandbox;
    tavotest::FreshProgramSettings();
    SetTimedMessagePresenter(nullptr);
    InstallSettingsHooks();
    TProgramSettings& g = ProgramSettings();
    g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X");
    g.MyClouds.CurrentCloudIndex = 0;
    // Project 1010 has to agree in three places: here, in the Publ folder made below, and in the
    // server folder that openWindow creates.
    ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Omschrijving";
    ProgramSettings().ThisUser.Edit()->UserIniFilename = sandbox.appData() + "/Velkaro/tavo/tavo.ini";
    ProgramSettings().ThisSystem.Edit()->IndexRoot = "%Tavodrive%\\Index";
    QDir().mkpath(sandbox.tavodrive() + "/Index");
    QDir().mkpath(sandbox.tavodrive() + "/Publ/1010 Omschrijving");
    // Eight hex digits padded with zeros, so 0x1a2b gives "/bench00001a2b". The random part keeps
    // runs on the same server out of each other's folders.
    g_base = QStringLiteral("/bench%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    ProgramSettings().ThisSystem.Edit()->FtpRoot = g_base + "/httpdocs/";
    const auto server = tavotest::FtpServer::fromEnvironment();
    // The settings hold the password encrypted, and openWindow passes it on in that form; lftp and
    // curl get the plain one from the environment.
    ProgramSettings().ThisUser.Edit()->MyFtpPassword =
        TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding);
    // 1,000 documents of 200 bytes, 20 of 5 MB
    const QByteArray small(200, 'x');
    // The number is padded to six digits: i = 7 gives "1010b000007 brief.txt".
    for (int i = 0; i < 1000; ++i)
        sandbox.writeFile(folderOf(1000) + QStringLiteral("/1010b%1 brief.txt").arg(i, 6, 10, QChar('0')),
                          small);
    QByteArray big(5 * 1024 * 1024, '\0');
    for (int i = 0; i < 20; ++i) {
        // A different first byte makes each of the 20 files unique in content; the rest stays
        // zero.
        big[0] = char(i);
        sandbox.writeFile(folderOf(20) + QStringLiteral("/1010a%1 tekening.pdf").arg(i, 6, 10, QChar('0')),
                          big);
    }
    return true;
}

// Returns a connected window with its project initialised, owned by the caller, or null after
// printing the reason to stderr.
std::unique_ptr<tavo::TFormTavoFTP> openWindow()
{
    const auto server = tavotest::FtpServer::fromEnvironment();
    auto form = std::make_unique<tavo::TFormTavoFTP>(tavo::ProgramSettings());
    form->FtpCaFile = server.caFile;
    form->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                         tavo::ProgramSettings().ThisUser.Get().MyFtpPassword, "/");
    if (!form->Tryconnect()) {
        std::fprintf(stderr, "publish_bench: %s\n", qPrintable(form->IdFTP1.LastError()));
        return nullptr;
    }
    const QString project = g_base + "/httpdocs/1010";
    // Parents come before children, because an FTP server normally makes one level per command.
    // The results are not checked: on the second file set these folders already exist.
    for (const QString& dir : {g_base, g_base + "/httpdocs", project, project + "/docs", project + "/home"})
        form->IdFTP1.MakeDir(dir);
    if (!form->FTPPrnrInit(QString())) {
        std::fprintf(stderr, "publish_bench: %s\n", qPrintable(form->Memo1->toPlainText()));
        return nullptr;
    }
    return form;
}

void BM_Lftp_Floor(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const auto server = tavotest::FtpServer::fromEnvironment();
    const QString local = g_sandbox->root() + '/' + folderOf(int(state.range(0)));
    const QString remote = g_base + QStringLiteral("/lftp%1").arg(state.range(0));
    // The first arg call fills %1 to %3 together, the next fills %4 with the port, and the last
    // fills %5 to %7. The numbering must keep this order when a setting is added. %6, the remote
    // folder, is used twice: to create it and to enter it.
    const QString script =
        QStringLiteral(
            "set ssl:ca-file \"%1\"; set ftp:ssl-force true; set ftp:ssl-protect-data true; "
            "set ssl:check-hostname false; set net:max-retries 1; "
            "open -u \"%2\",\"%3\" -p %4 %5; mkdir -p -f \"%6\"; cd \"%6\"; lcd \"%7\"; mput *; bye")
            .arg(server.caFile, server.user, server.password)
            .arg(server.port)
            .arg(server.host, remote, local);
    // Each pass times the whole lftp process, including its start and login.
    for (auto _ : state) {
        QProcess lftp;
        lftp.setProcessChannelMode(QProcess::MergedChannels);
        lftp.start(QStringLiteral("lftp"), {QStringLiteral("-c"), script});
        // waitForFinished is false both when lftp cannot start and when ten minutes have passed.
        // Merged channels put lftp's error output into the message.
        if (!lftp.waitForFinished(600000) || lftp.exitCode() != 0) {
            state.SkipWithError(("lftp failed: " + lftp.readAll()).constData());
            return;
        }
    }
}

void BM_Curl_Floor(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const auto server = tavotest::FtpServer::fromEnvironment();
    const QDir local(g_sandbox->root() + '/' + folderOf(int(state.range(0))));
    QStringList files;
    for (const QString& name : local.entryList(QDir::Files, QDir::Name))
        files << local.filePath(name);
    // g_base starts with a slash, so it follows the port directly. The closing slash makes curl
    // keep each file's local name on the server.
    const QString url = QStringLiteral("ftp://%1:%2%3/curl%4/")
                            .arg(server.host)
                            .arg(server.port)
                            .arg(g_base)
                            .arg(state.range(0));
    for (auto _ : state) {
        QProcess curl;
        curl.setProcessChannelMode(QProcess::MergedChannels);
        // The braces are curl's own list syntax for -T, which lets one process send all files over
        // one connection. QProcess uses no shell, so braces and spaces arrive unchanged. All paths
        // form a single argument, which Linux limits to 128 KiB.
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("-sS"), QStringLiteral("--ssl-reqd"), QStringLiteral("--cacert"),
                    server.caFile, QStringLiteral("-u"), server.user + ':' + server.password,
                    QStringLiteral("--ftp-create-dirs"), QStringLiteral("-T"), '{' + files.join(',') + '}',
                    url});
        if (!curl.waitForFinished(1800000) || curl.exitCode() != 0) {
            state.SkipWithError(("curl failed: " + curl.readAll()).constData());
            return;
        }
    }
}

// Times the upload through the window. Each pass opens its own window and fills the list while the
// clock is paused, so connecting is left out here, though the two floors include it.
void BM_Publisher(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const QDir local(g_sandbox->root() + '/' + folderOf(int(state.range(0))));
    const QStringList names = local.entryList(QDir::Files, QDir::Name);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = openWindow();
        if (!form) {
            state.SkipWithError("the publisher window did not connect");
            return;
        }
        // Numbers the remote names so that they differ within a pass: the eighth file ends in
        // "-000000000007.txt".
        int n = 0;
        for (const QString& name : names)
            form->list.UploadlistAdd(
                local.filePath(name),
                QStringLiteral("6f1c2d3e-aaaa-bbbb-cccc-%1.txt").arg(n++, 12, 10, QChar('0')));
        for (tavo::TUploadRow& row : form->list.view.rows)
            row.checked = true;
        form->CalculateFilesizes();
        // Showing the window and handling its waiting events here keeps the first drawing out of
        // the timing.
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();
        // The window is destroyed at the end of the pass, with the clock running, so closing it
        // counts as well.
        if (!form->UploadFilelist(false)) {
            state.SkipWithError(("upload failed: " + form->LastUploadError).toStdString().c_str());
            return;
        }
        state.counters["files"] = double(names.size());
    }
}

// One iteration per set, since each one sends the full set. Real time is needed because lftp and
// curl work in child processes, whose CPU time is not charged to this one.
BENCHMARK(BM_Lftp_Floor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Curl_Floor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Publisher)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lftp_Floor)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Curl_Floor)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Publisher)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scope(&ui);
    // A failed setup does not stop the program: the benchmarks still run, and each reports g_error
    // as skipped.
    if (!setUp())
        std::fprintf(stderr, "publish_bench: %s\n", qPrintable(g_error));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Hooks are reset while the sandbox still exists. Resetting the global sandbox here destroys
    // it before the QApplication goes, not during static destruction.
    tavo::ResetHooks();
    g_sandbox.reset();
    return 0;
}
