/*
 * Starts the register in a fixed order: claim the single instance, check for the Tavodrive, show
 * the splash, make the data module, then make and show the window. Exec() calls Run() and enters
 * the message loop only on MessageLoop; the other outcomes leave before a data module or window
 * exists. The object owns these parts and the window works on a raw pointer to the data module, so
 * the object must outlive the loop.
 */
#include "drawingregister/tavoversiestartup_ui.h"

#include "drawingregister/datamodlodradac.h"
#include "drawingregister/formtavoversie_ui.h"

#include "mainwindow/appshell/programshell_ui.h"
#include "mainwindow/appshell/programstyle_ui.h"
#include "settings/aboutbox_ui.h"
#include "settings/settingsobjects.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <QApplication>

namespace tavo {

TTavoVersieStartup::TTavoVersieStartup(TProgramSettings& settings, const QStringList& AArguments,
                                       const QString& instanceFolder)
    : m_settings(settings), m_arguments(AArguments), m_instanceFolder(instanceFolder)
{
}

// The window goes first because it holds a raw pointer to the data module; the shell, made first,
// goes last.
TTavoVersieStartup::~TTavoVersieStartup()
{
    m_window.reset();
    m_splash.reset();
    m_dm.reset();
    m_shell.reset();
}

TVersieStartOutcome TTavoVersieStartup::Run()
{
    TShellProgram program;
    program.Name = QStringLiteral("tavoversie");
    program.RunningText = QStringLiteral("Tavoversie draait al...");
    program.NotFoundText = QStringLiteral("Tavoversie draait al, maar nog niet gevonden...");
    program.TavodriveText = QStringLiteral(
        "Tavodrive (K:) niet gevonden,\r\nTip: Check de toegang tot de Tavodrive in Fileexplorer");
    m_shell = std::make_unique<TProgramShell>(std::move(program), m_instanceFolder);
    switch (m_shell->ClaimInstance()) {
    case TShellClaim::Resumed:
        return TVersieStartOutcome::SecondInstanceResumed;
    case TShellClaim::NotFound:
        return TVersieStartOutcome::SecondInstanceNotFound;
    case TShellClaim::First:
        break;
    }
    if (!m_shell->TavodrivePresent())
        return TVersieStartOutcome::TavodriveMissing;
    ApplyTavoStyle();
    QElapsedTimer started;
    started.start();
    // The about box is the splash while the register starts.
    m_splash = std::make_unique<TAboutBox>();
    m_splash->MakeSplash(m_settings.Database);
    QApplication::setApplicationName(QStringLiteral("tavoversie"));

    m_dm = std::make_unique<TDataModLodraDAC>();
    m_dm->DataModuleCreate();
    m_splash->ShowBottomText(SplashProgramLine(QCoreApplication::applicationVersion(), m_dm->DatabaseKind));
    m_window = std::make_unique<TFormTavoVersie>(m_dm.get(), m_settings);
    TFormTavoVersie* window = m_window.get();
    m_shell->SetMainWindow(window, TShellActivation::Maximized);
    window->FormCreate(m_arguments);
    TProgramShell::ShowMainWindow(window);
    m_shell->QuitWhenShown(window);
    window->FitColumns();
    window->ApplyStoredLayout();
    // The splash stays at least four seconds from the start; the window is
    // usable meanwhile.
    QPointer<TAboutBox> splash = m_splash.get();
    // A start of 1500 ms leaves 2500 ms to wait, one of 5000 ms none. The window as context
    // cancels the timer when it is destroyed, and the QPointer covers a splash deleted earlier.
    QTimer::singleShot(std::max<qint64>(0, kSplashMinimumMs - started.elapsed()), window, [splash] {
        if (splash)
            splash->close();
    });
    return TVersieStartOutcome::MessageLoop;
}

int TTavoVersieStartup::Exec()
{
    // A second instance or a missing Tavodrive also ends with exit code 0.
    if (Run() != TVersieStartOutcome::MessageLoop)
        return 0;
    return QApplication::exec();
}

} // namespace tavo
