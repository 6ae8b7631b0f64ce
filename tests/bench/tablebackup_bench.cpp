// The backup of one table ("Backup Tavodata" writes every table this way):
// 10,000 and 100,000 register rows read from the test MariaDB and written as
// a client-dataset XML file with the table's layout, against its floor: the
// same rows only read into a dataset.
#include "database/projectadmin.h"
#include "platform/dataset.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;
const QString kConnection = QStringLiteral("tavobackupbench");
QString g_setupError;

bool setUp(const tavotest::BenchDatabase& bench)
{
    QSqlQuery q(bench.Db());
    if (!q.exec("SET SESSION max_recursive_iterations = 1000000")) {
        g_setupError = q.lastError().text();
        return false;
    }
    for (int size : {10000, kRows}) {
        if (!q.exec(
                QStringLiteral("CREATE TABLE docs%1 (nummer VARCHAR(10), lt VARCHAR(1), prnr VARCHAR(20), "
                               "s VARCHAR(1), own VARCHAR(10), aan VARCHAR(255), datum DATE, betr "
                               "VARCHAR(255), id INT PRIMARY KEY)")
                    .arg(size)) ||
            !q.exec(QStringLiteral(
                        "INSERT INTO docs%1 WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 "
                        "FROM seq WHERE n < %1) SELECT LPAD(n, 6, '0'), 'b', LPAD(n MOD 250, 4, '0'), "
                        "'4', 'PK', CONCAT('Contact ', n MOD 500), DATE_ADD('2020-01-01', INTERVAL n "
                        "MOD 1500 DAY), CONCAT('Onderwerp van document ', n), n FROM seq")
                        .arg(size))) {
            g_setupError = q.lastError().text();
            return false;
        }
    }
    return true;
}

// The floor: the rows read into a dataset.
void BM_Table_Read(benchmark::State& state)
{
    if (!tavotest::SkipOnSetupError(state, g_setupError))
        return;
    for (auto _ : state) {
        tavo::Dataset ds(QSqlDatabase::database(kConnection));
        ds.Open(QStringLiteral("SELECT * FROM docs%1").arg(state.range(0)));
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}

// Read, layout into the tables file, rows into the XML file.
void BM_Table_Backup(benchmark::State& state)
{
    if (!tavotest::SkipOnSetupError(state, g_setupError))
        return;
    QTemporaryDir dir;
    for (auto _ : state) {
        QString error;
        const bool ok = tavo::Export1Table2XML(
            QSqlDatabase::database(kConnection), QStringLiteral("docs%1").arg(state.range(0)),
            dir.path() + QStringLiteral("/docs.xml"), dir.path() + QStringLiteral("/TAVOtables.ini"), &error);
        if (!ok)
            state.SkipWithError(error.toStdString().c_str());
    }
}

BENCHMARK(BM_Table_Read)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Table_Backup)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tavotest::RunDatabaseBenchmarks(argc, argv, "tablebackup_bench", kConnection, g_setupError, setUp);
}
