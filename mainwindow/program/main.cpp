// The main program: projects, documents and drawings of the office.

#include "mainwindow/appshell/programshell_ui.h"
#include "mainwindow/appshell/startupthreads.h"
#include "mainwindow/startup_ui.h"
#include "mainwindow/tavoapplication_ui.h"

#include "settings/settingsobjects.h"

#include "foundation/versionmarker.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

TAVO_DECLARE_PROGRAM_VERSION_MARKER(TAVO_PROGRAM_VERSION, "tavo", "TAVO",
                                    "Projecten, documenten en tekeningen");

// How the run ends: once the message loop is over, every window has been
// closed and its close path (closeEvent, or the handler the window's close
// runs) has saved what the window saves: the settings files, the layout,
// the open record. The windows and the application object are then not
// taken apart one by one; the process ends with std::_Exit, which runs no
// destructors of static objects and no atexit handlers, after the database
// connections are closed and the streams flushed. A window may therefore do
// nothing in its destructor that must happen: saving, writing a file,
// telling a server. Its destructor may never run.
int main(int argc, char** argv)
{
    // The run's settings records, made first: every part of the program reads these.
    tavo::TProgramSettings settings;
    tavo::StartFontConfigLoad();
    auto* app = new tavo::TTavoApplication(argc, argv);
    tavo::StartPluginPreload();
    tavo::TProgramShell::PrepareApplication(*app);
    int code = 0;
    {
        // The start, the message loop and what closing saves.
        tavo::TTavoStartup startup(settings, tavo::TStartupSteps::Defaults());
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
