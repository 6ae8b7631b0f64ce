// The drawing register: choosing another project (its drawings and the
// changes of the first one fetched) and typing in the filter boxes, on a
// register of 20 projects with 500 drawings of two changes each.

#include "benchdatabase.h"

#include "drawingregister/datamodlodradac.h"
#include "drawingregister/drawingrules.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

// Two timings run against one Register, which makes a database, fills it and opens the data module
// on it. It is built when the first benchmark asks for it, and a failure there is kept as text
// that makes both benchmarks skip. They also share the module's tables, so the project and the
// filter that one leaves behind are what the next one finds.
constexpr int kProjects = 20;
constexpr int kDrawings = 500;

bool fill(QSqlDatabase db)
{
    QSqlQuery q(db);
    // One transaction spans all the projects, 10,000 drawings and 20,000 changes, so the server
    // commits once at the end.
    if (!db.transaction())
        return false;
    for (int p = 0; p < kProjects; ++p) {
        const QString prnr = QString::number(2000 + p);
        q.exec(QStringLiteral("INSERT INTO tekprnr VALUES ('%1', 'Project %1')").arg(prnr));
        QStringList drawings, changes;
        for (int d = 0; d < kDrawings; ++d) {
            const QString aut = d % 2 ? QStringLiteral("PK") : QStringLiteral("RV");
            const QString tnr = QStringLiteral("A%1").arg(d, 4, 10, QLatin1Char('0'));
            // The three-argument arg() replaces every marker in one pass, so %3 can serve the
            // number, the subject and the braces. For p = 0 and d = 0 the braces hold
            // 2000RVA0000B, the same text as in that drawing's B change below.
            drawings << QStringLiteral(
                            "('%1','%2','05','%3','P','C','Onderwerp %3','1:100','A1','2026-01-01','B',"
                            "'2026-02-01','{%1%2%3B}',NULL)")
                            .arg(prnr, aut, tnr);
            changes << QStringLiteral("('%1','%2','%3','A','2026-01-15','PK',NULL,'C','{%1%2%3A}',NULL)")
                           .arg(prnr, aut, tnr)
                    << QStringLiteral("('%1','%2','%3','B','2026-02-01','PK',NULL,'C','{%1%2%3B}',NULL)")
                           .arg(prnr, aut, tnr);
        }
        // Each project takes two statements, one of 500 rows and one of 1,000, instead of a round
        // trip per row.
        if (!q.exec("INSERT INTO teknrs VALUES " + drawings.join(',')) ||
            !q.exec("INSERT INTO tekwijz VALUES " + changes.join(',')))
            return false;
    }
    return db.commit();
}

struct Register
{
    // Members are destroyed in reverse order, so dm goes while bench still exists; keep bench
    // declared first.
    tavotest::BenchDatabase bench{QStringLiteral("lodrabench")};
    tavo::TDataModLodraDAC dm;
    QString error;

    // An empty error after construction means the register is ready. Each failing step returns
    // early and leaves its text there for the benchmarks to report.
    Register()
    {
        error = bench.Error();
        if (!error.isEmpty())
            return;
        if (!fill(bench.Db())) {
            error = QStringLiteral("the register could not be filled");
            return;
        }
        const auto s = tavotest::DbServer::fromEnvironment();
        dm.ConnectionParams.host = s.host;
        dm.ConnectionParams.port = s.port;
        dm.ConnectionParams.user = s.user;
        dm.ConnectionParams.password = s.password;
        dm.ConnectionParams.database = bench.DatabaseName();
        if (!dm.TryOpenDatabase(&error))
            return;
        // TryOpenDatabase was given the address of error, so whatever it wrote is wiped after a
        // success; the benchmarks take any text here as a failed setup.
        error.clear();
    }
};

Register& shared()
{
    static Register r;
    return r;
}

void BM_ChooseAnotherProject(benchmark::State& state)
{
    Register& r = shared();
    if (!r.error.isEmpty()) {
        state.SkipWithError(r.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // From the last project the walk goes back to the first, so each round moves to a
        // different one: after record 20 of 20 comes record 1.
        if (r.dm.TablePrnr.Eof() || r.dm.TablePrnr.RecNo() == r.dm.TablePrnr.RecordCount())
            r.dm.TablePrnr.First();
        else
            r.dm.TablePrnr.Next();
        benchmark::DoNotOptimize(r.dm.TableTek.RecordCount());
    }
}
BENCHMARK(BM_ChooseAnotherProject)->Unit(benchmark::kMillisecond);

void BM_FilterTheDrawingList(benchmark::State& state)
{
    Register& r = shared();
    if (!r.error.isEmpty()) {
        state.SkipWithError(r.error.toStdString().c_str());
        return;
    }
    tavo::Dataset& tek = r.dm.TableTek;
    tek.SetFilterOptions(tavo::foCaseInsensitive | tavo::foNoPartialCompare);
    // The texts grow as a user types. Of a project's numbers A0000 to A0499, A0 begins all 500,
    // A01 a hundred, A012 ten and A0123 one. The index i wraps, so the sixth round starts again at
    // A0.
    const QStringList typed = {"A0", "A01", "A012", "A0123", "A0123,A0124"};
    int i = 0;
    for (auto _ : state) {
        // The filter is off while its text changes and goes on again afterwards; both switches and
        // the building of the text are part of the measured time.
        tek.SetFiltered(false);
        tek.SetFilter(tavo::DrawingFilterText(QStringLiteral("PK"), QString(), typed.at(i++ % typed.size())));
        tek.SetFiltered(true);
        benchmark::DoNotOptimize(tek.RecordCount());
    }
}
BENCHMARK(BM_FilterTheDrawingList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
