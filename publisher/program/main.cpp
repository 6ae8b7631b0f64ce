// The background publishing program: publishes one project's upload list,
// handed over by the main program, and ends.

#include "publisher/publishingrun_ui.h"

#include "mainwindow/appshell/programshell_ui.h"
#include "mainwindow/appshell/startupthreads.h"

#include "settings/settingsobjects.h"

#include "foundation/versionmarker.h"
#include "ftppublisher/ftpclient.h"

#include <QApplication>
#include <QTimer>

#include <thread>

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
    // the fonts are read beside the application's set-up, as the main
    // program's start does
    tavo::StartFontConfigLoad();
    QApplication app(argc, argv);
    // the program ends when the job is done, not when a window closes
    app.setQuitOnLastWindowClosed(false);
    tavo::TProgramShell::PrepareApplication(app);
    // The transfer library is loaded while the settings and the list are
    // read (the environment is set by now); the first transfer waits for it
    // where it is not done yet.
    std::thread prepare(&tavo::FtpClient::PrepareLibrary);
    tavo::TPublishingRun run(settings, QCoreApplication::arguments().mid(1),
                             headless ? tavo::TPublishingRun::Display::Headless
                                      : tavo::TPublishingRun::Display::Windows);
    QTimer::singleShot(0, &app, [&run] {
        tavo::AwaitFontConfigLoad();
        QCoreApplication::exit(run.Run());
    });
    const int result = app.exec();
    prepare.join();
    return result;
}
