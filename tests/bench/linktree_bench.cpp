// Load and save of a collection of 50,000 links, the size of a large
// project's collection: the tree stream file (".dat"), the tree XML file and
// the vtnews table on the test MariaDB (skipped without one).
#include "database/schema.h"
#include "webportal/treefiles.h"
#include "webportal/treetable.h"

#include "support/testservers.h"
#include "webportal/treefixture.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kNodes = 50000;
const QString kConnection = QStringLiteral("linktree_bench");
const QString kAdmin = QStringLiteral("linktree_bench_admin");
QString g_database;
QString g_dbError;

tavo::TLinkTree& bigTree()
{
    static tavo::TLinkTree tree;
    if (tree.isEmpty())
        tavotest::FillRandomTree(tree, kNodes, 42);
    return tree;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void setUpDatabase()
{
    if (!tavotest::DbServer::configured()) {
        g_dbError = "TAVO_TEST_DB_HOST is not set: no test database (run scripts/test)";
        return;
    }
    const auto s = tavotest::DbServer::fromEnvironment();
    g_database = QStringLiteral("tavobench_lt_%1").arg(QCoreApplication::applicationPid());
    QSqlDatabase admin = s.open(kAdmin, s.name);
    if (!admin.isOpen() || !QSqlQuery(admin).exec("CREATE DATABASE `" + g_database + "` CHARACTER SET utf8mb4")) {
        g_dbError = "test database does not answer: " + admin.lastError().text();
        return;
    }
    QSqlDatabase db = s.open(kConnection, g_database);
    QString error;
    if (!db.isOpen() || !tavo::ApplySchema(db, &error))
        g_dbError = db.isOpen() ? error : db.lastError().text();
}

void tearDownDatabase()
{
    if (QSqlDatabase::contains(kConnection)) {
        QSqlDatabase::database(kConnection).close();
        QSqlDatabase::removeDatabase(kConnection);
    }
    if (QSqlDatabase::contains(kAdmin)) {
        {
            QSqlDatabase admin = QSqlDatabase::database(kAdmin);
            if (admin.isOpen() && !g_database.isEmpty())
                QSqlQuery(admin).exec("DROP DATABASE IF EXISTS `" + g_database + "`");
            admin.close();
        }
        QSqlDatabase::removeDatabase(kAdmin);
    }
}

void BM_DatSave(benchmark::State& state)
{
    const tavo::TLinkTree& tree = bigTree();
    const QString file = folder().filePath("project.dat");
    for (auto _ : state) {
        QFile::remove(file); // no backups piling up
        if (!tavo::VTSaveToFile(tree, file))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_DatLoad(benchmark::State& state)
{
    const QString file = folder().filePath("load.dat");
    tavo::VTSaveToFile(bigTree(), file);
    for (auto _ : state) {
        tavo::TLinkTree tree;
        tavo::VTLoadFromFile(tree, file);
        benchmark::DoNotOptimize(tree.topCount());
    }
}

void BM_XmlSave(benchmark::State& state)
{
    const QString file = folder().filePath("project.xml");
    for (auto _ : state) {
        if (!tavo::VTtavoSaveAsXmlfile(bigTree(), file))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}

void BM_XmlLoad(benchmark::State& state)
{
    const QString file = folder().filePath("load.xml");
    tavo::VTtavoSaveAsXmlfile(bigTree(), file);
    for (auto _ : state) {
        tavo::TLinkTree tree;
        if (!tavo::VTLoadFromXmlFile(tree, file))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tree.topCount());
    }
}

void BM_TableSave(benchmark::State& state)
{
    if (!g_dbError.isEmpty()) {
        state.SkipWithError(g_dbError.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QString error;
        if (!tavo::VTSaveToDataset(bigTree(), QSqlDatabase::database(kConnection), tavo::kCollectionTreeId, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
}

void BM_TableLoad(benchmark::State& state)
{
    if (!g_dbError.isEmpty()) {
        state.SkipWithError(g_dbError.toStdString().c_str());
        return;
    }
    tavo::VTSaveToDataset(bigTree(), QSqlDatabase::database(kConnection), tavo::kCollectionTreeId);
    for (auto _ : state) {
        tavo::TLinkTree tree;
        QString error;
        if (!tavo::VTLoadFromDataset(tree, QSqlDatabase::database(kConnection), tavo::kCollectionTreeId, &error))
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(tree.topCount());
    }
}

BENCHMARK(BM_DatSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DatLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmlSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmlLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setUpDatabase();
    if (!g_dbError.isEmpty())
        std::fprintf(stderr, "linktree_bench: %s\n", qPrintable(g_dbError));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDownDatabase();
    return 0;
}
