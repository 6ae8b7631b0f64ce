// Publishing a project of 500 documents to the test FTPS server: the theme
// page and feed of the 500 register rows built (each row's file queued under
// its document id) and the list uploaded by the publisher window, against
// `curl -T` of the same files over one connection (the floor). The page build
// alone is measured too.
#include "ftppublisher/formtavoftp_ui.h"
#include "webportal/themepages.h"

#include "benchdatabase.h"

#include "foundation/tcrypt.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/tavouser.h"
#include "settings/timedmessage_ui.h"

#include "support/freshsettings.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kDocuments = 500;
std::unique_ptr<tavotest::Sandbox> g_sandbox;
std::unique_ptr<tavotest::BenchDatabase> g_db;
// Remote folder of this run, starting with a slash and without one at the end; the FTP root, the
// publisher's folders and the curl address are all built by appending to it.
QString g_base;
QString g_error;
// The document with register number n stands at index n - 1; buildPage relies on that order.
QStringList g_files; // the documents, by register number
qint64 g_bytes = 0;

// Prepares everything the benchmarks share: database, sandbox, program settings, register rows and
// their files. A failure returns early with the reason in g_error, and each benchmark tests that
// text before it starts.
bool setUp()
{
    using namespace tavo;
    if (!tavotest::FtpServer::configured()) {
        g_error = QStringLiteral("TAVO_TEST_FTP_HOST is not set: no test FTP server (run scripts/bench)");
        return false;
    }
    g_db = std::make_unique<tavotest::BenchDatabase>("ppbench");
    if (!g_db->Error().isEmpty()) {
        g_error = g_db->Error();
        return false;
    }
    g_sandbox = std::make_unique<tavotest::Sandbox>();
    tavotest::FreshProgramSettings();
    SetTimedMessagePresenter(nullptr);
    InstallSettingsHooks();
    TProgramSettings& g = ProgramSettings();
    g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X");
    g.MyClouds.CurrentCloudIndex = 0;
    // The project text has to stay the same in this setting, in the Publ folder and in the
    // Ingekomen folder below, and its number 1010 is the prnr of the inserted rows.
    ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Omschrijving";
    ProgramSettings().ThisUser.Edit()->UserIniFilename = g_sandbox->appData() + "/Velkaro/tavo/tavo.ini";
    ProgramSettings().ThisSystem.Edit()->IndexRoot = "%Tavodrive%\\Index";
    QDir().mkpath(g_sandbox->tavodrive() + "/Index");
    QDir().mkpath(g_sandbox->tavodrive() + "/Publ/1010 Omschrijving");
    // A random number as eight hexadecimal digits, padded with zeros: 0x1a2b gives
    // "/ppbench00001a2b". Each run so gets its own folder on the server and does not meet the
    // files of an earlier run.
    g_base = QStringLiteral("/ppbench%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    ProgramSettings().ThisSystem.Edit()->FtpRoot = g_base + "/httpdocs/";
    const auto server = tavotest::FtpServer::fromEnvironment();
    // Stored encrypted, and openWindow passes it on in that form without decrypting it.
    ProgramSettings().ThisUser.Edit()->MyFtpPassword =
        TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding);

    // 500 letters of 20 kB, one register row each.
    QSqlDatabase db = g_db->Db();
    QSqlQuery q(db);
    // All rows go in under one transaction, so the server commits once instead of after each of
    // the 500 inserts. A failing insert returns before the commit.
    db.transaction();
    q.prepare("INSERT INTO i_nrs (nummer, lt, prnr, p, s, aan, datum, betr, thema) "
              "VALUES (?, 'b', '1010', 'X', 'P', ?, '2024-03-05', ?, 'Brieven')");
    QByteArray content(20 * 1024, 'x');
    for (int i = 1; i <= kDocuments; ++i) {
        // Six digits with leading zeros, so 7 becomes "000007". Ordering by this text then equals
        // ordering by number.
        const QString nummer = QStringLiteral("%1").arg(i, 6, 10, QChar('0'));
        // The three values fill the question marks by position: nummer, aan, betr. The order of
        // these calls must follow the statement.
        q.addBindValue(nummer);
        q.addBindValue(QStringLiteral("Relatie %1").arg(i % 37));
        q.addBindValue(QStringLiteral("Brief %1 over het werk").arg(i));
        if (!q.exec()) {
            g_error = q.lastError().text();
            return false;
        }
        // Changes the first byte so that neighbouring files differ. The value wraps at 256, so
        // file 257 has the same content as file 1.
        content[0] = char(i);
        g_files << g_sandbox->writeFile(
            QStringLiteral("Tavodrive/Ingekomen/1010 Omschrijving/1010i%1 brief.pdf").arg(nummer), content);
        // Ends at 500 x 20,480 = 10,240,000 bytes, which the curl floor reports as about 9.77 MB.
        g_bytes += content.size();
    }
    db.commit();
    return true;
}

std::unique_ptr<tavo::Dataset> openRegister()
{
    auto query = std::make_unique<tavo::Dataset>(g_db->Db());
    query->SetUpdateTableName("i_nrs");
    query->Open("SELECT nummer, lt, prnr, p, s, aan, datum, betr, thema, pdate, docid, id FROM i_nrs ORDER "
                "BY nummer");
    return query;
}

// The theme page of the 500 rows, each row's file queued.
QString buildPage(tavo::Dataset& query, tavo::TUploadList& list)
{
    // The run holds plain pointers to the caller's dataset and upload list, so both must stay
    // alive until the publishing call returns.
    tavo::TThemePageRun run;
    run.query = &query;
    run.tab = "Ingekomen";
    run.labelZoek = "Zoek";
    run.prnr = "1010";
    run.projectDescription = "Omschrijving";
    run.localWebFolder = "K:\\Publ\\1010 Omschrijving\\";
    run.site = {"https://www.portal.example/", "1010", run.projectText};
    run.columns = {"nummer", "aan", "datum", "betr"};
    run.upload = &list;
    // Finds the file from the dataset's current record: nummer "000037" reads as 37 and gives
    // index 36. A number outside the list yields an empty name, because value() does not fail on a
    // bad index.
    run.recordFiles = [&query] {
        return QStringList{g_files.value(query.FieldByName("nummer")->AsInteger() - 1)};
    };
    return tavo::PublishThisThemeHtml(run, QStandardItemModel(), "Brieven", true);
}

// Connects, makes the remote folders and only then selects the project. It returns null when
// connecting or selecting fails, so callers must test the result before using the window.
std::unique_ptr<tavo::TFormTavoFTP> openWindow()
{
    const auto server = tavotest::FtpServer::fromEnvironment();
    auto form = std::make_unique<tavo::TFormTavoFTP>(tavo::ProgramSettings());
    form->FtpCaFile = server.caFile;
    form->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                         tavo::ProgramSettings().ThisUser.Get().MyFtpPassword, "/");
    if (!form->Tryconnect())
        return nullptr;
    const QString project = g_base + "/httpdocs/1010";
    // Parents come before children, since a folder can be made only inside one that exists. Later
    // windows of the same run ask for the same folders again.
    for (const QString& dir : {g_base, g_base + "/httpdocs", project, project + "/docs"})
        form->IdFTP1.MakeDir(dir);
    if (!form->FTPPrnrInit(QString()))
        return nullptr;
    return form;
}

void BM_PageBuild500(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        auto query = openRegister();
        tavo::TUploadList list;
        // The 500 documents plus the theme page and its feed make 502 entries. Any other count
        // means that the page was built from other rows than intended, and its time would say
        // nothing.
        if (buildPage(*query, list).isEmpty() || list.Count() != kDocuments + 2) {
            state.SkipWithError("the theme page did not queue the 500 documents");
            return;
        }
    }
}

void BM_ProjectPublish500(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // Connecting, showing the window and opening the register stay outside the timing. What
        // counts is building the page, working out the sizes and uploading.
        state.PauseTiming();
        auto form = openWindow();
        if (!form) {
            state.SkipWithError("the publisher window did not connect");
            return;
        }
        form->show();
        QApplication::processEvents();
        auto query = openRegister();
        state.ResumeTiming();
        // Builds straight into the window's own list, so the upload below works on exactly what
        // the page queued.
        buildPage(*query, form->list);
        // Every row is ticked, page and feed included, before the sizes are worked out and the
        // upload starts.
        for (tavo::TUploadRow& row : form->list.view.rows)
            row.checked = true;
        form->CalculateFilesizes();
        if (!form->UploadFilelist(false)) {
            state.SkipWithError(("upload failed: " + form->LastUploadError).toStdString().c_str());
            return;
        }
        // Summed over the list's source files, so page and feed count along with the documents,
        // while the curl floor counts the documents alone.
        qint64 bytes = 0;
        for (const tavo::TUploadRow& row : form->list.view.rows)
            bytes += QFileInfo(row.source).size();
        state.counters["files"] = double(form->list.Count());
        state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
    }
}

void BM_Curl500_Floor(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const auto server = tavotest::FtpServer::fromEnvironment();
    // The base already starts with a slash, so none stands after the port. The slash at the end
    // makes curl keep each file's own name, and the separate curl500 folder stays clear of the
    // project's docs folder.
    const QString url =
        QStringLiteral("ftp://%1:%2%3/curl500/").arg(server.host).arg(server.port).arg(g_base);
    for (auto _ : state) {
        QProcess curl;
        curl.setProcessChannelMode(QProcess::MergedChannels);
        // The braces make curl upload the whole list in one process, which lets it reuse the
        // connection. The paths may hold spaces, as no shell is involved, but a comma or brace in
        // one would break the list.
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("-sS"), QStringLiteral("--ssl-reqd"), QStringLiteral("--cacert"),
                    server.caFile, QStringLiteral("-u"), server.user + ':' + server.password,
                    QStringLiteral("--ftp-create-dirs"), QStringLiteral("-T"), '{' + g_files.join(',') + '}',
                    url});
        // Waits up to 1,800,000 ms, which is 30 minutes. With the channels merged and -sS given,
        // the output read on failure holds curl's error message.
        if (!curl.waitForFinished(1800000) || curl.exitCode() != 0) {
            state.SkipWithError(("curl failed: " + curl.readAll()).constData());
            return;
        }
        state.counters["files"] = double(g_files.size());
        state.counters["MB"] = double(g_bytes) / (1024.0 * 1024.0);
    }
}

// The server page's views of the 500 published documents: the listing's
// own dates (the path of every reading) against one date request per file.
void serverDocs(benchmark::State& state, bool exactDates)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    auto form = openWindow();
    if (!form) {
        state.SkipWithError("the publisher window did not connect");
        return;
    }
    form->FtpPrnrSet("1010");
    for (auto _ : state) {
        if (exactDates)
            form->ListviewDocsRefill(QString());
        else
            form->ListserverDocs();
        // At least 500 entries, as the folder may hold more. The base folder is new in every run,
        // so this benchmark passes only after BM_ProjectPublish500 has uploaded in the same
        // process.
        if (form->ListViewDocs->topLevelItemCount() < kDocuments) {
            state.SkipWithError("the documents folder was not listed whole (run after the publish)");
            return;
        }
        state.counters["entries"] = double(form->ListViewDocs->topLevelItemCount());
    }
}

void BM_ServerDocsListing500(benchmark::State& state)
{
    serverDocs(state, false);
}

void BM_ServerDocsExactDates500(benchmark::State& state)
{
    serverDocs(state, true);
}

// Benchmarks run in the order of registration, so the publish must stay ahead of the two listings
// that read its result. Iterations(1) runs each body once, and real time includes the waiting for
// the server and for curl.
BENCHMARK(BM_PageBuild500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Curl500_Floor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjectPublish500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerDocsListing500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerDocsExactDates500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistake. Stopping here
    // comes before any database or file is made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The result can be ignored because a failure stays in g_error: the benchmarks still start,
    // and each reports itself as skipped with that reason.
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Frees the database while the application object still exists; a global would otherwise go
    // only after main has ended.
    g_db.reset();
    return 0;
}
