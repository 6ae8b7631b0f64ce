#pragma once

// The start the five programs share. Each program's own start-up hands the
// shell its name and texts and calls its pieces in the program's own order:
//
//   TProgramShell::PrepareApplication(app);     // services, Qt's texts, fitting
//   TProgramShell shell({...texts...});
//   if (shell.ClaimInstance() != TShellClaim::First) return;
//   if (!shell.TavodrivePresent()) return;
//   ...the program's splash, settings, modules and window...
//   shell.SetMainWindow([&] { return window; }, TShellActivation::Maximized);
//   shell.ShowMainWindow(window);

#include <QString>

#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace tavo {

class TSingleInstance;

// What a program hands the shell.
struct TShellProgram
{
    // The instance's name ("tavo", "tavocontact", ...).
    QString Name;
    // Shown when another run of the program is there and brings its window
    // to the front; as a message that closes itself when `RunningTextTimed`.
    QString RunningText;
    bool RunningTextTimed = false;
    // Shown when another run is there without a window yet.
    QString NotFoundText;
    // Shown when the Tavodrive's "k:\Appdata" is missing.
    QString TavodriveText;
    // How long a second run waits for the running one's answer.
    int AnswerTimeoutMs = 3000;
};

enum class TShellClaim {
    First,   // this run is the program's instance
    Resumed, // the running instance was brought to the front
    NotFound // an instance runs but has no main window yet
};

// How the running instance shows its window when a second run asks.
enum class TShellActivation { Normal, Maximized };

class TProgramShell
{
public:
    // `instanceFolder`: where the per-user instance lock and socket live (""
    // for the user's runtime folder).
    explicit TProgramShell(TShellProgram program, const QString& instanceFolder = QString());
    ~TProgramShell();
    TProgramShell(const TProgramShell&) = delete;
    TProgramShell& operator=(const TProgramShell&) = delete;

    // What every program does once its application object exists: the
    // settings library's services, Qt's own texts in Dutch, and every
    // window fitted into its screen when it is shown.
    static void PrepareApplication(QApplication& application);

    // One instance per user: the lock is taken, or the running instance is
    // asked to come to the front, with the program's texts.
    TShellClaim ClaimInstance();
    // Whether the Tavodrive is there; shows the program's text when not.
    bool TavodrivePresent() const;

    // The window a second run brings to the front (null, or gone, while
    // there is none: the running instance then answers "not found").
    void SetMainWindow(QWidget* window, TShellActivation activation);
    // The main window's first showing, fitted into its screen.
    static void ShowMainWindow(QWidget* window);

    // TAVO_QUIT_WHEN_SHOWN=1 (the start-up benchmark, the installation's
    // check) ends the run once the window's first exposure is handled,
    // painted and on the screen: "<program>: shown" and what `report`
    // adds go to standard error, the exit code is 0. Nothing otherwise.
    // `after`: a line "<program>: " with what it gives, written after that
    // one, for figures that may take a while to come.
    void QuitWhenShown(QWidget* window, std::function<QString()> report = {},
                       std::function<QString()> after = {});

    // Stops answering and gives the instance back (also done on destruction).
    void Release();

    const TShellProgram& Program() const { return m_program; }

private:
    TShellProgram m_program;
    QString m_instanceFolder;
    std::unique_ptr<TSingleInstance> m_instance;
    std::unique_ptr<class ShellWindow> m_window;
};

} // namespace tavo
