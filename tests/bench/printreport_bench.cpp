// A print report of the grid's rows: the template laid out over 2,000 and
// 20,000 rows from the test MariaDB, and the prepared pages written as PDF,
// against the floor: the same rows walked and their three texts read.
#include "database/printreport_ui.h"
#include "database/printtemplate.h"
#include "platform/dataset.h"

#include "benchmain.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The table is filled once with this many rows and smaller runs select a part of it, so an Arg
// above this number would still get only 20,000 rows.
constexpr int kRows = 20000;
const QString kConnection = QStringLiteral("tavoprintbench");
// Set by setUp when a statement fails, and read through ready() at the start of each benchmark.
QString g_setupError;

// In the XML, &#34; stands for a double quote, so the first cell reads [ds."prnr"]. The three
// field names must match the columns in rowsSql, and [Titel] gets its value from the map handed to
// PrepareReport.
const QByteArray kTemplate = R"(<?xml version="1.0"?>
<TfrxReport>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297">
    <TfrxPageHeader Name="H" Height="40">
      <TfrxMemoView Name="T" Width="500" Height="20" Font.Style="1" Text="[Titel]"/>
      <TfrxMemoView Name="P" Left="560" Width="150" Height="20" HAlign="haRight" Text="Pagina [Page#] van [TotalPages#]"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="D" Top="50" Height="18.9">
      <TfrxMemoView Name="A" Width="80" Height="18" Text="[ds.&#34;prnr&#34;]"/>
      <TfrxMemoView Name="B" Left="90" Width="400" Height="18" Text="[ds.&#34;omschrijving&#34;]"/>
      <TfrxMemoView Name="C" Left="500" Width="100" Height="18" HAlign="haRight" Text="[ds.&#34;uren&#34;]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>)";

bool setUp(const tavotest::BenchDatabase& bench)
{
    QSqlQuery q(bench.Db());
    // The statements run in order and stop at the first failure, so lastError belongs to the one
    // that failed. The session limit must be raised on this same connection before the INSERT,
    // since a lower limit would cut the number sequence short. Row 251 gets prnr '0001' (251 MOD
    // 250) and 1.1 hours (251 MOD 80 = 11, divided by 10).
    if (!q.exec("CREATE TABLE uren (id INT PRIMARY KEY, prnr VARCHAR(10), omschrijving VARCHAR(60), uren "
                "DECIMAL(6,2))") ||
        !q.exec("SET SESSION max_recursive_iterations = 1000000") ||
        !q.exec(QStringLiteral("INSERT INTO uren WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 "
                               "FROM seq WHERE n < %1) SELECT n, LPAD(n MOD 250, 4, '0'), "
                               "CONCAT('Werkzaamheden regel ', n), (n MOD 80) / 10 FROM seq")
                    .arg(kRows))) {
        g_setupError = q.lastError().text();
        return false;
    }
    return true;
}

bool ready(benchmark::State& state)
{
    return tavotest::SkipOnSetupError(state, g_setupError);
}

// The ids count up from 1 without gaps, so Arg(2000) selects exactly ids 1 to 2000.
QString rowsSql(benchmark::State& state)
{
    return QStringLiteral("SELECT prnr, omschrijving, uren FROM uren WHERE id <= %1").arg(state.range(0));
}

// The floor: every row visited and its three texts read.
void BM_Floor_ReadRows(benchmark::State& state)
{
    if (!ready(state))
        return;
    tavo::Dataset ds(QSqlDatabase::database(kConnection));
    // Opened before the loop, so the query itself is not timed; each pass goes back with First.
    ds.Open(rowsSql(state));
    for (auto _ : state) {
        // Adding up the lengths gives the reads a result that DoNotOptimize can hold on to;
        // otherwise the compiler might drop work.
        qsizetype chars = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            for (int f = 0; f < 3; ++f)
                chars += ds.Fields(f)->AsString().size();
        benchmark::DoNotOptimize(chars);
    }
}

// Reading the template and laying it out over the open rows.
void BM_PrepareReport(benchmark::State& state)
{
    if (!ready(state))
        return;
    tavo::Dataset ds(QSqlDatabase::database(kConnection));
    ds.Open(rowsSql(state));
    // Reading the template is part of the timing. Template and report are new in each pass, so
    // pages do not pile up, while the open dataset is shared by all passes.
    for (auto _ : state) {
        tavo::TReportTemplate t;
        tavo::ReadReportTemplate(kTemplate, t);
        tavo::TPreparedReport report;
        tavo::PrepareReport(t, &ds, {{"Titel", "Uren"}}, report);
        state.counters["pages"] = report.PageCount();
    }
}

// The prepared pages written as a PDF file.
void BM_ExportPdf(benchmark::State& state)
{
    if (!ready(state))
        return;
    tavo::Dataset ds(QSqlDatabase::database(kConnection));
    ds.Open(rowsSql(state));
    // Template and layout are done once before the loop, so the timing covers only the PDF export,
    // which writes to the same path each pass.
    tavo::TReportTemplate t;
    tavo::ReadReportTemplate(kTemplate, t);
    tavo::TPreparedReport report;
    tavo::PrepareReport(t, &ds, {{"Titel", "Uren"}}, report);
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(tavo::ExportPreparedPdf(report, dir.filePath("uren.pdf")));
    state.counters["pages"] = report.PageCount();
}

// Wall-clock time also counts waiting, for instance on the disk, which CPU time would leave out.
BENCHMARK(BM_Floor_ReadRows)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrepareReport)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPdf)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt's font and painting classes need a QGuiApplication; a QCoreApplication is not enough for
    // them.
    QGuiApplication app(argc, argv);
    return tavotest::RunDatabaseBenchmarks(argc, argv, "printreport_bench", kConnection, g_setupError, setUp);
}
