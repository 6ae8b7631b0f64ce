// The drawing register opened on a project of an office at full size
// (10,000 drawings with 30,000 changes) and on one of the demo's size
// (6 drawings), through its real start-up chain up to the window shown with
// its grid filled, against a bare window reading the same rows into a table
// view (the floor). Peak memory is the process's, after all runs.
#include "drawingregister/datamodlodradac.h"
#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "benchmain.h"
#include "officedata.h"

#include "foundation/tcrypt.h"
#include "platform/userinteraction.h"
#include "settings/settingsobjects.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The number serves both as benchmark argument and as the prnr of the seeded rows; drawingsOf
// turns it back into the expected row count.
constexpr int kBigProject = 3000;  // 10,000 drawings
constexpr int kDemoProject = 3001; // 6 drawings

std::unique_ptr<tavotest::Sandbox> g_sandbox;
// Reset explicitly at the end of main: as a global it would otherwise be destroyed only after the
// QApplication, which is local to main.
std::unique_ptr<tavotest::BenchDatabase> g_db;
QString g_error;

// Used both for seeding and for checking the opened register, so the two cannot drift apart. Any
// project other than kBigProject counts as the small one.
int drawingsOf(int project)
{
    return project == kBigProject ? 10000 : 6;
}

// Makes the database, then the sandbox, then the rows, and last the settings file that points at
// that database. On failure it returns false with the reason in g_error, which both benchmarks
// test before doing anything.
bool setUp()
{
    g_db = std::make_unique<tavotest::BenchDatabase>(QStringLiteral("regbench"));
    if (!(g_error = g_db->Error()).isEmpty())
        return false;
    g_sandbox = std::make_unique<tavotest::Sandbox>();
    for (const int project : {kBigProject, kDemoProject}) {
        // Three changes per drawing: 10,000 drawings give 30,000 changes, and the small project's
        // 6 give 18.
        g_error = tavotest::SeedDrawings(g_db->Db(), QString::number(project), drawingsOf(project), 3);
        if (!g_error.isEmpty())
            return false;
    }
    const auto s = tavotest::DbServer::fromEnvironment();
    // Server, port and login come from the test environment, but the database name comes from
    // g_db, so the program opens the database seeded above. The password is written encrypted.
    const QByteArray ini = "[MySQL]\r\nServer=" + s.host.toUtf8() + "\r\nPort=" + QByteArray::number(s.port) +
                           "\r\nDataBase=" + g_db->DatabaseName().toUtf8() + "\r\nUser=" + s.user.toUtf8() +
                           "\r\nlink=" + tavo::TCrypt::encrypt(s.password, {}, "0001").toUtf8() + "\r\n";
    g_sandbox->writeFile("Tavodrive/Appdata/netwtavo.ini", ini);
    return true;
}

void BM_TavoversieOpens(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const int project = int(state.range(0));
    tavo::ScriptedUserInteraction answers;
    // Installed once, around all passes. It is declared after the answers it points to and is
    // therefore destroyed before them.
    tavo::ScopedUserInteraction scoped(&answers);
    for (auto _ : state) {
        // A new folder per pass, so a start never finds what an earlier one left there. Being
        // declared before startup, it also outlives it.
        QTemporaryDir instances;
        tavo::TTavoVersieStartup startup(tavo::ProgramSettings(), {QString::number(project)},
                                         instances.path());
        if (startup.Run() != tavo::TVersieStartOutcome::MessageLoop || !startup.MainWindow()) {
            state.SkipWithError("tavoversie did not start");
            return;
        }
        // Handles the events still waiting after the start, so that work is part of the measured
        // time.
        QApplication::processEvents();
        const int rows = startup.DataModule()->TableTek.RecordCount();
        // Guards against timing a register that opened empty or half filled: project 3000 must
        // show 10,000 rows and project 3001 exactly 6.
        if (rows != drawingsOf(project)) {
            state.SkipWithError("the register did not show the project's drawings");
            return;
        }
        state.counters["rows"] = rows;
        // Only the closing of the window is left out. The startup object is destroyed at the end
        // of the pass, after timing has resumed, and so is counted.
        state.PauseTiming();
        startup.MainWindow()->close();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = tavotest::PeakMiB();
}

// The floor: the project's drawings and the first drawing's changes read
// into a table view that is shown.
void BM_BareWindow_Floor(benchmark::State& state)
{
    if (!g_error.isEmpty()) {
        state.SkipWithError(g_error.toStdString().c_str());
        return;
    }
    const QString prnr = QString::number(state.range(0));
    for (auto _ : state) {
        // Declared before the view that uses it, so the view is destroyed first. The model owns
        // the items appended to it and frees them each pass.
        QStandardItemModel model;
        QSqlQuery q(g_db->Db());
        // Must be set before exec; it lets the driver hand out rows without keeping them for
        // moving back.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM teknrs WHERE prnr = '%1' ORDER BY aut, tnr").arg(prnr));
        const int columns = q.record().count();
        model.setColumnCount(columns);
        QString first;
        while (q.next()) {
            QList<QStandardItem*> row;
            for (int i = 0; i < columns; ++i)
                row << new QStandardItem(q.value(i).toString());
            // Keeps column 3 of the first row for the changes query below, which compares it with
            // tnr. This relies on the column order that SELECT * returns.
            if (first.isEmpty())
                first = q.value(3).toString();
            model.appendRow(row);
        }
        QSqlQuery changes(g_db->Db());
        changes.exec(QStringLiteral("SELECT * FROM tekwijz WHERE prnr = '%1' AND tnr = '%2' ORDER BY wijz")
                         .arg(prnr, first));
        while (changes.next())
            benchmark::DoNotOptimize(changes.value(0));
        QTableView view;
        view.setModel(&model);
        view.resize(1200, 700);
        view.show();
        QApplication::processEvents();
        state.counters["rows"] = model.rowCount();
    }
    state.counters["peak_MiB"] = tavotest::PeakMiB();
}

BENCHMARK(BM_BareWindow_Floor)->Arg(kBigProject)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_TavoversieOpens)->Arg(kDemoProject)->Apply(tavotest::FiveRuns);
BENCHMARK(BM_TavoversieOpens)->Arg(kBigProject)->Apply(tavotest::FiveRuns);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int result = tavotest::RunPreparedBenchmarks(argc, argv, "officeregister_bench", g_error, setUp);
    g_db.reset();
    return result;
}
