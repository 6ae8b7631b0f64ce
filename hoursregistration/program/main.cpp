// The hours registration: one running instance per user, the hours tables
// on the office's database, the week of the user in a planner.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/urenstart_ui.h"

#include "mainwindow/appshell/programshell_ui.h"

#include "settings/settingsobjects.h"

#include "foundation/versionmarker.h"

#include <QApplication>

TAVO_DECLARE_PROGRAM_VERSION_MARKER(TAVO_PROGRAM_VERSION, "tavoureninput", "TAVOureninput",
                                    "Urenregistratie");

int main(int argc, char** argv)
{
    // The run's settings records, made first: every part of the program reads these.
    tavo::TProgramSettings settings;
    QApplication app(argc, argv);
    tavo::TProgramShell::PrepareApplication(app);

    tavo::TShellProgram program;
    program.Name = QStringLiteral("tavoureninput");
    program.RunningText = QStringLiteral("TAVOureninput draait al...");
    program.NotFoundText = QStringLiteral("TAVOureninput draait al, maar nog niet gevonden...");
    program.TavodriveText = QStringLiteral(
        "Tavodrive (K:) niet gevonden,\nTip: Check de toegang tot de Tavodrive in Fileexplorer");
    tavo::TProgramShell shell(std::move(program));
    if (shell.ClaimInstance() != tavo::TShellClaim::First)
        return 0;
    if (!shell.TavodrivePresent())
        return 1;
    QApplication::setApplicationName(QStringLiteral("TAVOureninput"));
    QApplication::setApplicationVersion(QStringLiteral(TAVO_PROGRAM_VERSION));

    tavo::TDataModuleUrenDAC module;
    tavo::TUrenInputStart start;
    tavo::StartUrenInput(module, settings, start);
    if (start.cancelled)
        return 0;
    tavo::TFormUrenInput* window = start.window.get();
    shell.SetMainWindow(window, tavo::TShellActivation::Maximized);
    shell.QuitWhenShown(window);
    return app.exec();
}
