// The main program: projects, documents and drawings of the office.

#include "mainwindow/startup_ui.h"
#include "mainwindow/startupthreads.h"
#include "mainwindow/tavoapplication_ui.h"

#include "settings/programsetup_ui.h"

#include "foundation/versionmarker.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

TAVO_DECLARE_VERSION_MARKER(TAVO_PROGRAM_VERSION);

int main(int argc, char** argv)
{
    tavo::StartFontConfigLoad();
    // About what the start allocates before its window is shown.
    tavo::StartHeapPrefault(4ul << 20);
    auto* app = new tavo::TTavoApplication(argc, argv);
    tavo::StartPluginPreload();
    tavo::InstallProgramServices();
    int code = 0;
    {
        // The start, the message loop and what closing saves.
        tavo::TTavoStartup startup(tavo::TStartupSteps::Defaults());
        code = startup.Exec();
    }
    // The application object's own end hands the clipboard to the desktop
    // and lets the browser write its profile; when neither is due it is left
    // to the process's end, as the windows are. Work still running on the
    // thread pool is finished either way.
    if (tavo::ApplicationEndNeeded())
        delete app;
    else
        QThreadPool::globalInstance()->waitForDone();
    // The run is over and all it saves is saved. A database connection still
    // open says goodbye to its server; the libraries' own tear-downs (caches,
    // the system bus's thread, their finalisers) are left to the process's
    // end, which frees what they free.
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::database(name, false).close();
    std::fflush(nullptr);
    std::_Exit(code);
}
