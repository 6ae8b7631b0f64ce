// The main program: projects, documents and drawings of the office.

#include "mainwindow/fontconfigload.h"
#include "mainwindow/startup_ui.h"
#include "mainwindow/tavoapplication_ui.h"

#include "settings/programsetup_ui.h"

#include "foundation/versionmarker.h"

#include <QApplication>

TAVO_DECLARE_VERSION_MARKER(TAVO_PROGRAM_VERSION);

int main(int argc, char** argv)
{
    tavo::StartFontConfigLoad();
    // The embedded browser's engine, started when the browser is first
    // shown, shares the GUI's contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    tavo::TTavoApplication app(argc, argv);
    tavo::InstallProgramServices();
    tavo::TTavoStartup startup(tavo::TStartupSteps::Defaults());
    return startup.Exec();
}
