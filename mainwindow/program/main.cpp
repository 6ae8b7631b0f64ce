// The main program: projects, documents and drawings of the office.

#include "mainwindow/formpindex_ui.h"
#include "mainwindow/startup_ui.h"

#include "settings/programlog.h"
#include "settings/timedmessage_ui.h"

#include "foundation/versionmarker.h"
#include "platform/userinteraction_ui.h"

#include <QApplication>
#include <QGuiApplication>

TAVO_DECLARE_VERSION_MARKER(TAVO_PROGRAM_VERSION);

namespace {

// On a platform nobody can see (offscreen, minimal) a dialog could never be
// answered: messages go to standard error and the run goes on.
bool hasVisibleScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tavo::InstallSettingsHooks();
    if (hasVisibleScreen()) {
        tavo::InstallQtUserInteraction();
        tavo::InstallTimedMessageBoxes();
    }
    tavo::TStartupSteps steps = tavo::TStartupSteps::Defaults();
    steps.CreateMainWindow = &tavo::CreateFormPIndex;
    tavo::TTavoStartup startup(steps);
    return startup.Exec();
}
