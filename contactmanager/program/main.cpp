// tavocontact: the contact manager. Arguments: project, key (idx or name),
// second name (the main program passes the project and the contact's idx).

#include "contactmanager/tavocontactstartup_ui.h"

#include "mainwindow/appshell/programshell_ui.h"

#include "settings/settingsobjects.h"

#include "foundation/versionmarker.h"

#include <QApplication>

TAVO_DECLARE_PROGRAM_VERSION_MARKER(TAVO_PROGRAM_VERSION, "tavocontact", "TAVOcontact", "Contacten");

int main(int argc, char** argv)
{
    // The run's settings records, made first: every part of the program reads these.
    tavo::TProgramSettings settings;
    QApplication app(argc, argv);
    tavo::TProgramShell::PrepareApplication(app);
    tavo::TTavoContactStartup startup(settings, app.arguments().mid(1, 3));
    return startup.Exec();
}
