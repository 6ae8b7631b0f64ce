#pragma once

// The start of the drawing register: one instance per user, the Tavodrive,
// the data module and the main window with the command line, then the
// message loop. Run() stops before the loop, so tests can take the whole
// chain and look at the window.

#include <QStringList>

#include <memory>

namespace tavo {

class TAboutBox;
class TDataModLodraDAC;
class TFormTavoVersie;
class TProgramShell;
class TProgramSettings;

enum class TVersieStartOutcome {
    SecondInstanceResumed,  // the running register was brought to the front
    SecondInstanceNotFound, // one runs, but has no window yet
    TavodriveMissing,       // "k:\Appdata" is missing; nothing was created
    MessageLoop             // the window is shown; the loop is next
};

class TTavoVersieStartup
{
public:
    // `settings`: the run's settings records, which the window is handed.
    // `AArguments`: project number, author code, drawing number (each may be
    // left out). `instanceFolder`: where the instance lock lives ("" for
    // the user's runtime folder).
    TTavoVersieStartup(TProgramSettings& settings, const QStringList& AArguments,
                       const QString& instanceFolder = QString());
    ~TTavoVersieStartup();

    TVersieStartOutcome Run();
    int Exec();

    TDataModLodraDAC* DataModule() const { return m_dm.get(); }
    TFormTavoVersie* MainWindow() const { return m_window.get(); }
    // The about box shown as splash while starting (closed, not gone, after).
    TAboutBox* Splash() const { return m_splash.get(); }

    static constexpr int kSplashMinimumMs = 4000;

private:
    TProgramSettings& m_settings;
    QStringList m_arguments;
    QString m_instanceFolder;
    std::unique_ptr<TProgramShell> m_shell;
    std::unique_ptr<TAboutBox> m_splash;
    std::unique_ptr<TDataModLodraDAC> m_dm;
    std::unique_ptr<TFormTavoVersie> m_window;
};

} // namespace tavo
