// Publishing again when nothing changed: `tavopubl` as its own process on a
// project whose upload list holds 1,000 small documents, three days old,
// that a first run has already put on the test FTPS server (so its
// server-date cache knows them all), against `lftp mirror -R` of the same folder to the
// same server after a first mirror (the floor). Both send nothing. The shell's
// "open" of the project's web page at the end of a run is pointed at a no-op
// (an `xdg-open` of the benchmark's own on the program's PATH), so no browser
// starts.
#include "ftppublisher/ftpclient.h"
#include "ftppublisher/uploadlist.h"

#include "benchmain.h"

#include "foundation/tcrypt.h"
#include "settings/tavouser.h"
#include "support/ftpaccount.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFiles = 1000;
std::unique_ptr<tavotest::Sandbox> g_sandbox;
QString g_base; // this run's folder on the server
QString g_publ; // the project's publication folder
QString g_noOpPath;
QString g_error;

QString programFile()
{
    return QCoreApplication::applicationDirPath() + "/../publisher/tavopubl";
}

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PATH", g_noOpPath + ':' + env.value("PATH"));
    return env;
}

// Runs tavopubl on the project; "" or why it failed.
QString publish()
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(programFile(), {QStringLiteral("1010")});
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("tavopubl failed (%1): %2")
            .arg(process.exitCode())
            .arg(QString::fromUtf8(process.readAllStandardError().right(400)));
    return {};
}

bool setUp()
{
    using namespace tavo;
    if (!tavotest::FtpServer::configured()) {
        g_error = QStringLiteral("TAVO_TEST_FTP_HOST is not set: no test FTP server (run scripts/bench)");
        return false;
    }
    g_sandbox = std::make_unique<tavotest::Sandbox>();
    const auto server = tavotest::FtpServer::fromEnvironment();
    g_base = QStringLiteral("/republish%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    const QString project = g_base + "/httpdocs/1010";
    FtpClient ftp;
    ftp.SetAccount(tavotest::TestFtpAccount());
    if (!ftp.Connect()) {
        g_error = ftp.LastError();
        return false;
    }
    for (const QString& dir :
         {g_base, g_base + "/httpdocs", project, project + "/docs", project + "/home", g_base + "/mirror"})
        ftp.MakeDir(dir);
    ftp.Disconnect();

    const QString password = TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding);
    const QByteArray user = QStringLiteral("[User]\r\nMyname=Test\r\n[FTP]\r\nFtpsite=%1:%2\r\nFtpUser=%3\r\n"
                                           "FTPpassword=%4\r\nFtpDir=/\r\nFtpTls=1\r\nFtpCaFile=%5\r\n")
                                .arg(server.host)
                                .arg(server.port)
                                .arg(server.user, password, server.caFile)
                                .toUtf8();
    g_sandbox->writeFile("roaming/Velkaro/tavo/tavo.ini", user);
    g_sandbox->writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavo.ini", user);
    g_sandbox->writeFile(
        "Tavodrive/Appdata/netwtavo.ini",
        QStringLiteral("[Location]\r\nFTProot=%1/httpdocs/\r\nProjectIndexPath=K:\\Index\\\r\n")
            .arg(g_base)
            .toUtf8());
    g_sandbox->writeFile("Tavodrive/Index/readme.txt", "");
    const QString noOp = g_sandbox->writeFile("bin/xdg-open", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(noOp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    g_noOpPath = QFileInfo(noOp).path();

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
    if (!list.UploadListSaveTo(g_publ + "/PublRemote.ini", "tavo", "1010", project)) {
        g_error = QStringLiteral("the upload list could not be saved");
        return false;
    }
    const QByteArray listFile = [] {
        QFile f(g_publ + "/PublRemote.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The first run sends every file and records the server's dates.
    if (!(g_error = publish()).isEmpty())
        return false;
    // A run uses its list up: the next ones get the same list again.
    QFile f(g_publ + "/PublRemote.ini");
    f.open(QIODevice::WriteOnly);
    f.write(listFile);
    return true;
}

QStringList lftpArguments()
{
    const auto server = tavotest::FtpServer::fromEnvironment();
    const QString commands =
        QStringLiteral("set ssl:ca-file %1; set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                       "open -u %2,%3 -p %4 %5; mirror -R --only-newer %6/docs %7/mirror/docs; bye")
            .arg(server.caFile, server.user, server.password)
            .arg(server.port)
            .arg(server.host, g_publ, g_base);
    return {QStringLiteral("-c"), commands};
}

void BM_Republish(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const QByteArray listFile = [] {
        QFile f(g_publ + "/PublRemote.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(g_publ + "/PublRemote.ini");
        f.open(QIODevice::WriteOnly);
        f.write(listFile);
        f.close();
        state.ResumeTiming();
        const QString error = publish();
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
        QProcess first;
        first.start("lftp", lftpArguments());
        first.waitForFinished(600000);
        mirrored = first.exitCode() == 0;
        if (!mirrored) {
            state.SkipWithError(("lftp failed: " + first.readAllStandardError()).constData());
            return;
        }
    }
    for (auto _ : state) {
        QProcess lftp;
        lftp.setProcessChannelMode(QProcess::MergedChannels);
        lftp.start("lftp", lftpArguments());
        if (!lftp.waitForFinished(600000) || lftp.exitCode() != 0) {
            state.SkipWithError(("lftp failed: " + lftp.readAll()).constData());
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
    const int result = tavotest::RunPreparedBenchmarks(argc, argv, "republish_bench", g_error, setUp);
    return result;
}
