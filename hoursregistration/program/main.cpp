// The hours registration: one running instance per user, the hours tables
// on the office's database, the week of the user in a planner.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/urenstart_ui.h"

#include "mainwindow/singleinstance.h"
#include "settings/programsetup_ui.h"

#include "foundation/versionmarker.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QApplication>
#include <QDir>

TAVO_DECLARE_VERSION_MARKER(TAVO_PROGRAM_VERSION);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tavo::InstallProgramServices();

    tavo::TSingleInstance instance;
    instance.SetProgramName(QStringLiteral("tavoureninput"));
    if (instance.Acquire() == tavo::TSingleInstance::Claim::Second) {
        const auto answer = instance.AskRunningInstance(
            3000, [] { tavo::ShowMessage(QStringLiteral("TAVOureninput draait al...")); });
        if (answer == tavo::TSingleInstance::Answer::NotFound)
            tavo::ShowMessage(QStringLiteral("TAVOureninput draait al, maar nog niet gevonden..."));
        return 0;
    }
    if (!QDir(tavo::LocalPath(QStringLiteral("k:\\Appdata"))).exists()) {
        tavo::ShowMessage(QStringLiteral("Tavodrive (K:) niet gevonden,\nTip: Check de toegang tot de Tavodrive in "
                                         "Fileexplorer"));
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("TAVOureninput"));
    QApplication::setApplicationVersion(QStringLiteral(TAVO_PROGRAM_VERSION));

    tavo::TDataModuleUrenDAC module;
    tavo::TUrenInputStart start;
    tavo::StartUrenInput(module, start);
    if (start.cancelled)
        return 0;
    tavo::TFormUrenInput& window = *start.window;
    instance.MainWindowExists = [] { return true; };
    instance.ActivateMainWindow = [&window] {
        window.showMaximized();
        window.raise();
        window.activateWindow();
    };
    return app.exec();
}
