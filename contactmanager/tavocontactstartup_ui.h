#pragma once

// The start of the contact manager: one instance per user, the Tavodrive,
// the settings, the data module and the main window with the command line,
// then the message loop. Run() stops before the loop, so tests can take the
// whole chain and look at the window.

#include <QStringList>

#include <memory>

namespace tavo {

class TDataModuleContact;
class TFormAdr;
class TProgramShell;
class TProgramSettings;

enum class TContactStartOutcome {
    SecondInstanceResumed,  // the running contact manager was brought to the front
    SecondInstanceNotFound, // one runs, but has no window yet
    TavodriveMissing,       // "k:\Appdata" is missing; nothing was created
    DatabaseMissing,        // no connection: the environment errors were shown
    MessageLoop             // the window is shown; the loop is next
};

class TTavoContactStartup
{
public:
    // `settings`: the run's settings records, loaded here and handed to the
    // window. `AArguments`: project, key, second name (each may be left out).
    TTavoContactStartup(TProgramSettings& settings, const QStringList& AArguments,
                        const QString& instanceFolder = QString());
    ~TTavoContactStartup();

    TContactStartOutcome Run();
    int Exec();

    TDataModuleContact* DataModule() const { return m_dm.get(); }
    TFormAdr* MainWindow() const { return m_window.get(); }
    // The lines the splash showed while the program started.
    QStringList SplashLines() const { return m_splashLines; }

private:
    void placeWindow();

    TProgramSettings& m_settings;
    QStringList m_arguments;
    QString m_instanceFolder;
    std::unique_ptr<TProgramShell> m_shell;
    std::unique_ptr<TDataModuleContact> m_dm;
    std::unique_ptr<TFormAdr> m_window;
    QStringList m_splashLines;
};

} // namespace tavo
