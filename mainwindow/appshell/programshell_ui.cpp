/*
 * Takes a program from its claim to be the one running instance to a shown main window and its
 * release. ClaimInstance must come before SetMainWindow, which does nothing without a held
 * instance. A second start asks the running one to come forward and gives up its own instance
 * object whatever the answer. The shell owns both the instance and the window wrapper it points
 * to.
 */
#include "mainwindow/appshell/programshell_ui.h"

#include "mainwindow/appshell/qttranslation.h"
#include "mainwindow/appshell/singleinstance.h"
#include "mainwindow/appshell/startupthreads.h"
#include "mainwindow/appshell/windowfit_ui.h"

#include "foundation/formplacement_ui.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/programsetup_ui.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace tavo {

namespace {

// Calls `done` once the window's first exposure has been handled: by then
// the window is painted and on the screen, whatever the platform.
class WhenExposed : public QObject
{
public:
    // The window is the parent, so the filter goes with it. It listens on the application because
    // expose events go to the native window, which may not exist yet.
    WhenExposed(QWidget* window, std::function<void()> done)
        : QObject(window), m_window(window), m_done(std::move(done))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The expose is handled (painted and flushed) after the filters.
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
            m_window->windowHandle()->isExposed()) {
            // Removed first, so that a second expose cannot call `done` again.
            QCoreApplication::instance()->removeEventFilter(this);
            // The zero timer waits for the event loop, and thus until this expose is handled; if
            // the window goes first, the call is dropped.
            QTimer::singleShot(0, this, m_done);
        }
        // The event is passed on, for the window still has to paint.
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_done;
};

} // namespace

// The program's main window as the instance shows it to a second start.
class ShellWindow : public InstanceWindow
{
public:
    ShellWindow(QWidget* window, TShellActivation activation) : m_window(window), m_activation(activation) {}
    // The guarded pointer becomes null when the window is destroyed, so this turns false by
    // itself.
    bool Exists() const override { return m_window; }
    void Activate() override
    {
        if (!m_window)
            return;
        // Both calls also bring back a minimized window, which raising alone would not do.
        if (m_activation == TShellActivation::Maximized)
            m_window->showMaximized();
        else
            m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
    }

private:
    QPointer<QWidget> m_window;
    TShellActivation m_activation;
};

TProgramShell::TProgramShell(TShellProgram program, const QString& instanceFolder)
    : m_program(std::move(program)),
      m_instanceFolder(instanceFolder.isEmpty() ? TSingleInstance::DefaultFolder() : instanceFolder)
{
}

TProgramShell::~TProgramShell()
{
    Release();
}

void TProgramShell::PrepareApplication(QApplication& application)
{
    InstallProgramServices();
    LoadQtTranslation(application);
    InstallWindowFitting(application);
}

// Returns First when this start may go on, Resumed when a running instance answered, and NotFound
// when none did in time.
TShellClaim TProgramShell::ClaimInstance()
{
    m_instance = std::make_unique<TSingleInstance>(m_instanceFolder);
    m_instance->SetProgramName(m_program.Name);
    if (m_instance->Acquire() != TSingleInstance::Claim::Second)
        return TShellClaim::First;
    // A message's first text waits for the fonts the start loads on its side.
    AwaitFontConfigLoad();
    // Connected before the asking, so that a signal sent during it is not missed.
    QObject::connect(m_instance.get(), &TSingleInstance::runningInstanceFound, [this] {
        if (m_program.RunningTextTimed)
            ShowTimedMessage(m_program.RunningText);
        else
            ShowMessage(m_program.RunningText);
    });
    const TSingleInstance::Answer answer = m_instance->AskRunningInstance(m_program.AnswerTimeoutMs);
    // From here a later SetMainWindow finds no instance and does nothing.
    m_instance.reset();
    if (answer == TSingleInstance::Answer::Found)
        return TShellClaim::Resumed;
    ShowMessage(m_program.NotFoundText);
    return TShellClaim::NotFound;
}

bool TProgramShell::TavodrivePresent() const
{
    if (LocalDirectoryExists(QStringLiteral("k:\\Appdata")))
        return true;
    // Needed here too: this message can be the first text shown.
    AwaitFontConfigLoad();
    ShowMessage(m_program.TavodriveText);
    return false;
}

void TProgramShell::SetMainWindow(QWidget* window, TShellActivation activation)
{
    if (!m_instance)
        return;
    m_window = std::make_unique<ShellWindow>(window, activation);
    // The instance gets a bare pointer, so the wrapper must outlive it; Release in the destructor
    // drops the instance before the members go.
    m_instance->SetWindow(m_window.get());
}

void TProgramShell::ShowMainWindow(QWidget* window)
{
    // Made on the platform first, so that its frame is counted where the
    // platform knows it before the showing.
    window->winId();
    FitWindowIntoScreen(window);
    window->show();
}

// Works only with the environment variable at 1; otherwise the program runs on as usual.
void TProgramShell::QuitWhenShown(QWidget* window, std::function<QString()> report,
                                  std::function<QString()> after)
{
    if (!window || qEnvironmentVariableIntValue("TAVO_QUIT_WHEN_SHOWN") != 1)
        return;
    // Not deleted here: the window owns it.
    new WhenExposed(window, [name = m_program.Name, report = std::move(report), after = std::move(after)] {
        const QString line = name + QStringLiteral(": shown") + (report ? report() : QString());
        std::fprintf(stderr, "%s\n", qPrintable(line));
        // Flushed before `after` runs, so the first line is out even if that takes long.
        std::fflush(stderr);
        if (after)
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(after()));
        QCoreApplication::exit(0);
    });
}

// Can be called more than once: after the first time there is no instance left, and the
// destructor's call does nothing.
void TProgramShell::Release()
{
    if (m_instance) {
        m_instance->Release();
        m_instance.reset();
    }
}

} // namespace tavo
