// The classic site of a large web menu (20 menus of 15 themes, 405 pages)
// written into the project's web folder, against writing the same number of
// small pages with the same save routine (the floor); and the tile overview
// of 1,000 projects.
#include "foundation/htmlpages.h"
#include "webportal/menuframesite.h"
#include "webportal/overviewpages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The static directory is created on the first call and removed when the program exits, so both
// site benchmarks work in the same folder.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Fills in the paths and site data for one run. The first call also writes the menu file and the
// web folder to disk, and later calls only build the struct again.
tavo::TMenuFrameSiteRun siteRun()
{
    // The benchmark library may call a benchmark function several times to settle its iteration
    // count; this flag keeps the files from being written again each time.
    static bool written = false;
    const QString root = folder().path();
    if (!written) {
        QFile menu(root + "/menuacces.txt");
        menu.open(QIODevice::WriteOnly);
        for (int m = 0; m < 20; ++m) {
            menu.write(QString("Menu%1 van het project\n\t.gebruiker%1@bureau.nl\n").arg(m).toUtf8());
            for (int t = 0; t < 15; ++t)
                menu.write(QString("\tThema%1 van menu %2\n").arg(t).arg(m).toUtf8());
        }
        QDir().mkpath(root + "/web");
        written = true;
    }
    tavo::TMenuFrameSiteRun run;
    // The closing slash is needed, because the floor glues its file names straight onto this path.
    run.localWebFolder = root + "/web/";
    run.webmenuFile = root + "/menuacces.txt";
    run.templatesFolder = root + "/templates/";
    run.site = {"https://www.portal.example/", "1001", "1001 Woonhuis De Linde"};
    run.mainCss = "/css/tavomain.css";
    run.menuCss = "/css/tavomenubtn.css";
    return run;
}

void BM_ClassicMenuSite(benchmark::State& state)
{
    const tavo::TMenuFrameSiteRun run = siteRun();
    qsizetype pages = 0;
    for (auto _ : state) {
        // A new model for each pass, so no pass starts with the rows of the one before.
        QStandardItemModel menu;
        pages = tavo::HtmlThisPrnrMenuToFtp(run, menu).size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ClassicMenuSite)->Unit(benchmark::kMillisecond);

// The floor: as many small pages saved by the same routine.
void BM_ClassicMenuSiteFloor(benchmark::State& state)
{
    // Calling siteRun also creates the web folder, so the floor can run on its own under a
    // benchmark filter.
    const QString web = siteRun().localWebFolder;
    QStringList page;
    tavo::HtmlSimplePage("/css/tavomain.css", "x", QString(), page);
    // The page text is built once above, so only saving is timed. The 405 is typed in by hand and
    // must follow the "pages" counter if the menu changes size.
    for (auto _ : state)
        for (int i = 0; i < 405; ++i)
            tavo::SaveHtmlUtf8(web + QString("floor%1.html").arg(i), page);
}
BENCHMARK(BM_ClassicMenuSiteFloor)->Unit(benchmark::kMillisecond);

void BM_ProjectsOverview(benchmark::State& state)
{
    QStringList entries;
    // Entries run from "1000 Project nummer 1000" to "1999 Project nummer 1999".
    for (int i = 0; i < 1000; ++i)
        entries << QString("%1 Project nummer %1").arg(1000 + i);
    for (auto _ : state) {
        const QStringList page =
            tavo::MakeProjectsIndexHtml("Actuele Projecten", "/css/projectgrid.css",
                                        tavo::ProjectsOverviewBar(tavo::TProjectsOverview::All, ""), entries,
                                        [](const QString& prnr) { return "K:\\Publ\\" + prnr; });
        benchmark::DoNotOptimize(page.size());
    }
}
BENCHMARK(BM_ProjectsOverview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Initialize takes out the flags it knows; whatever is left is reported and ends the program
    // with 1 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
