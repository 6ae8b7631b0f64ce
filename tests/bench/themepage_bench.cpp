// The portal's theme page of 5,000 documents (one theme of a register of
// 20,000): the page and feed built, each row stamped (publication date,
// document id) and its file queued, with the program log on, against a bare
// loop that reads the same rows and writes a page and feed of the same size,
// stamps the rows with one prepared statement in one transaction and writes
// the same log lines in one go (the floor). Each run starts from rows that were never
// published. Peak memory is the process's, after all runs.
#include "webportal/themepages.h"

#include "benchmain.h"
#include "officedata.h"

#include "foundation/files.h"
#include "foundation/userlog.h"
#include "ftppublisher/uploadlist.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/timedmessage_ui.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The seeding and the row check both use this number, so the theme's 5,000 rows follow from it as
// kRegister / 4. Change the share of the theme in the seed data and that divisor has to change
// too.
constexpr int kRegister = 20000; // a quarter of it is the theme "Brieven"
std::unique_ptr<tavotest::Sandbox> g_sandbox;
std::unique_ptr<tavotest::BenchDatabase> g_db;
// Empty means the set-up worked. Both benchmarks look at this text before doing any work and skip
// with it when it is filled.
QString g_error;
QString g_file; // the one document file every row lists

// Builds what both benchmarks share, stopping at the first step that fails with the reason in
// g_error. The database comes first, so nothing else is made when there is no server to run
// against.
bool setUp()
{
    using namespace tavo;
    g_db = std::make_unique<tavotest::BenchDatabase>(QStringLiteral("themebench"));
    if (!(g_error = g_db->Error()).isEmpty())
        return false;
    g_sandbox = std::make_unique<tavotest::Sandbox>();
    tavotest::FreshProgramSettings();
    SetTimedMessagePresenter(nullptr);
    InstallSettingsHooks();
    QDir().mkpath(g_sandbox->tavodrive() + "/Publ/1010 Omschrijving");
    // The program log on, as in an office that keeps it.
    g_sandbox->writeFile(
        QStringLiteral("Tavodrive/Appdata/users/%1/log%2.txt")
            .arg(g_sandbox->userName(), QFileInfo(QCoreApplication::applicationFilePath()).baseName()),
        QByteArray());
    // The log file written above has to be the one the program itself looks for. If the two paths
    // differ, the set-up stops here, because the timed run would otherwise not be known to include
    // the logging that the floor imitates.
    if (!QFileInfo::exists(LocalPath(DefaultUserLogFile()))) {
        g_error = QStringLiteral("the program log is not where the program looks: ") + DefaultUserLogFile();
        return false;
    }
    g_file =
        g_sandbox->writeFile("Tavodrive/Ingekomen/1010 Omschrijving/1010i brief.pdf", QByteArray(2048, 'x'));
    g_error = tavotest::SeedDocuments(g_db->Db(), QStringLiteral("1010"), kRegister);
    return g_error.isEmpty();
}

// Clears the stamps of the whole register, not just the theme's quarter, so a run cannot find rows
// that an earlier run or the other benchmark has stamped.
bool unpublish()
{
    return QSqlQuery(g_db->Db()).exec(QStringLiteral("UPDATE i_nrs SET pdate = NULL, docid = NULL"));
}

void BM_ThemePage(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // This has to come before the query opens, so that the dataset reads rows without a
        // publication date or document id.
        unpublish();
        tavo::Dataset query(g_db->Db());
        query.SetUpdateTableName("i_nrs");
        // The query covers all 20,000 rows and has no condition on the theme; picking out
        // "Brieven" is part of the timed call. Opening it happens with the clock stopped, whereas
        // the floor's own SELECT is timed.
        query.Open("SELECT nummer, lt, prnr, p, s, aan, datum, betr, thema, pdate, docid, id FROM i_nrs "
                   "ORDER BY nummer");
        state.ResumeTiming();
        // A new list for each iteration keeps the queued files of earlier runs out of this one.
        tavo::TUploadList list;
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
        run.recordFiles = [] { return QStringList{g_file}; };
        // An empty result or a count other than 5,000 ends the benchmark with an error, so a run
        // that published too little is not reported as a fast one.
        if (tavo::PublishThisThemeHtml(run, QStandardItemModel(), "Brieven", true).isEmpty() ||
            run.rowsWritten != kRegister / 4) {
            state.SkipWithError("the theme page did not list the theme's rows");
            return;
        }
        state.counters["rows"] = run.rowsWritten;
    }
    state.counters["peak_MiB"] = tavotest::PeakMiB();
}

void BM_ThemePage_Floor(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const QString local = tavo::LocalPath("K:\\Publ\\1010 Omschrijving\\");
    for (auto _ : state) {
        state.PauseTiming();
        unpublish();
        state.ResumeTiming();
        QSqlQuery rows(g_db->Db());
        // The rows are read once from first to last, so Qt need not keep the ones already passed.
        rows.setForwardOnly(true);
        rows.exec(
            "SELECT nummer, aan, datum, betr, s, id FROM i_nrs WHERE thema LIKE '%brieven%' ORDER BY nummer");
        // One transaction spans the loop, so the 5,000 updates are committed together at the end
        // instead of one by one.
        g_db->Db().transaction();
        QSqlQuery stamp(g_db->Db());
        // Prepared once outside the loop; a row then costs three bound values and an execution.
        stamp.prepare("UPDATE i_nrs SET pdate = ?, docid = ? WHERE id = ?");
        QStringList page{"<html><body><table>"}, feed{"<rss><channel>"};
        QString log;
        int count = 0;
        while (rows.next()) {
            const QString guid = QUuid::createUuid().toString();
            stamp.bindValue(0, QDate::currentDate());
            stamp.bindValue(1, guid);
            stamp.bindValue(2, rows.value(5));
            stamp.exec();
            page << "  <tr class=\"statep\">";
            // Columns 0 to 3 become the visible cells; column 5 is the key for the stamp.
            for (int i = 0; i < 4; ++i)
                page << "    <td class=left>" + rows.value(i).toString().toHtmlEscaped() + "</td>";
            // QUuid's text has braces around it, 38 characters in all. Taking 36 from position 1
            // leaves the bare id for the file name.
            page << "<td><a href=\"https://www.portal.example/1010/docs/" + guid.mid(1, 36) +
                        ".pdf\" target=\"_blank\"><img src=\"/images/PDF.png\" alt=\"\"></a></td>"
                 << "  </tr>";
            feed << "<item><title>" + rows.value(3).toString().toHtmlEscaped() + "</title><link>" + guid +
                        "</link></item>";
            // Five log lines per row, each with its own clock reading and formatting, make about
            // 25,000 lines for the theme. They are collected in memory and written after the loop.
            for (const char* line : {"ThisRowToHtml", "SetPubDateDoc Pdate := <", ",PublishPrepare",
                                     "-PublishPrepare->", "Found :"})
                log += "\r\n" + QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss,zzz") + ';' + line;
            ++count;
        }
        g_db->Db().commit();
        page << "</table></body></html>";
        feed << "</channel></rss>";
        tavo::SaveLinesToFile(local + "/ingekomen$brieven$index.html", page);
        tavo::SaveLinesToFile(local + "/ingekomen$brieven$rss.xml", feed);
        QFile out(tavo::LocalPath(tavo::DefaultUserLogFile()));
        out.open(QIODevice::Append);
        out.write(log.toUtf8());
        state.counters["rows"] = count;
    }
    state.counters["peak_MiB"] = tavotest::PeakMiB();
}

BENCHMARK(BM_ThemePage_Floor)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_ThemePage)->Apply(tavotest::FiveRuns);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int result = tavotest::RunPreparedBenchmarks(argc, argv, "themepage_bench", g_error, setUp);
    // The database object is released here, while the QApplication still exists, rather than with
    // the other globals after main has ended.
    g_db.reset();
    return result;
}
