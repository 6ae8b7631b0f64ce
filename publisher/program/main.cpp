// The background publishing program: publishes one project's upload list,
// handed over by the main program, and ends.

#include "publisher/publishingrun_ui.h"

#include "settings/programlog.h"
#include "settings/timedmessage_ui.h"

#include "foundation/versionmarker.h"
#include "platform/userinteraction_ui.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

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
    // the program ends when the job is done, not when a window closes
    app.setQuitOnLastWindowClosed(false);
    tavo::InstallSettingsHooks();
    if (hasVisibleScreen()) {
        tavo::InstallQtUserInteraction();
        tavo::InstallTimedMessageBoxes();
    }
    tavo::TPublishingRun run(QCoreApplication::arguments().mid(1));
    QTimer::singleShot(0, &app, [&run] { QCoreApplication::exit(run.Run()); });
    return app.exec();
}
