// The background publishing program: publishes one project's upload list,
// handed over by the main program, and ends.

#include "publisher/publishingrun_ui.h"

#include "mainwindow/appshell/programshell_ui.h"

#include "settings/settingsobjects.h"

#include "foundation/versionmarker.h"

#include <QApplication>
#include <QTimer>

TAVO_DECLARE_PROGRAM_VERSION_MARKER(TAVO_PROGRAM_VERSION, "tavopubl", "TAVOpubl",
                                    "Publiceren naar de webserver");

int main(int argc, char** argv)
{
    // The run's settings records, made first: every part of the program reads these.
    tavo::TProgramSettings settings;
    // Without a display the windows have nowhere to go; the off-screen
    // platform lets the same run publish, its lines on standard error.
    const bool headless = tavo::HasNoDisplay();
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // the program ends when the job is done, not when a window closes
    app.setQuitOnLastWindowClosed(false);
    tavo::TProgramShell::PrepareApplication(app);
    tavo::TPublishingRun run(QCoreApplication::arguments().mid(1),
                             headless ? tavo::TPublishingRun::Display::Headless
                                      : tavo::TPublishingRun::Display::Windows);
    QTimer::singleShot(0, &app, [&run] { QCoreApplication::exit(run.Run()); });
    return app.exec();
}
