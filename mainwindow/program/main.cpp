// The main program: projects, documents and drawings of the office.

#include "mainwindow/fontconfigload.h"
#include "mainwindow/startup_ui.h"
#include "mainwindow/tavoapplication_ui.h"

#include "settings/programsetup_ui.h"

#include "foundation/versionmarker.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

TAVO_DECLARE_VERSION_MARKER(TAVO_PROGRAM_VERSION);

namespace {

// The application from its set-up to its end: the start, the message loop,
// what closing saves, and the application object's own end (the browser's
// profile, the clipboard handed to the desktop).
int run(int argc, char** argv)
{
    tavo::TTavoApplication app(argc, argv);
    tavo::InstallProgramServices();
    tavo::TTavoStartup startup(tavo::TStartupSteps::Defaults());
    return startup.Exec();
}

} // namespace

int main(int argc, char** argv)
{
    tavo::StartFontConfigLoad();
    const int code = run(argc, argv);
    // The run is over and all it saves is saved. A database connection still
    // open says goodbye to its server; the libraries' own tear-downs (caches,
    // the system bus's thread, their finalisers) are left to the process's
    // end, which frees what they free.
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::database(name, false).close();
    std::fflush(nullptr);
    std::_Exit(code);
}
