// tavoversie: the drawing register. Arguments: project number, author code,
// drawing number (the main program passes the current record's).

#include "drawingregister/tavoversiestartup_ui.h"

#include "mainwindow/appshell/programshell_ui.h"

#include "settings/settingsobjects.h"

#include "foundation/versionmarker.h"

#include <QApplication>

TAVO_DECLARE_PROGRAM_VERSION_MARKER(TAVO_PROGRAM_VERSION, "tavoversie", "TAVOversie", "Tekeningenregister");

int main(int argc, char** argv)
{
    // The run's settings records, made first: every part of the program reads these.
    tavo::TProgramSettings settings;
    QApplication app(argc, argv);
    tavo::TProgramShell::PrepareApplication(app);
    tavo::TTavoVersieStartup startup(settings, app.arguments().mid(1, 3));
    return startup.Exec();
}
