#pragma once

// The start-up of the main program: one instance per user, the Tavodrive,
// the splash with its steps, the modules and the main window, the
// environment check, the auxiliary forms, then the message loop or the end.
//
// Run() does everything up to the message loop and tells whether the loop
// is to be entered, so the whole sequence can be checked without one; Exec()
// is the program's run.

#include "mainwindow/appshell/programstyle_ui.h"

#include "settings/aboutbox_ui.h"
#include "settings/imagemodule_ui.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace tavo {

class StatusServices;
class TDatamoduleTavo;
class TProgramShell;
class TTavoStartup;
class TProgramSettings;

enum class TStartupOutcome {
    SecondInstanceResumed,  // the running instance was brought to the front
    SecondInstanceNotFound, // an instance runs but has no main window yet
    TavodriveMissing,       // "k:\Appdata" is missing; nothing was created
    EnvironmentErrors,      // shown; no auxiliary forms, no message loop
    MessageLoop             // all created; the message loop is next
};

// The creation steps, replaceable one by one (a test overrides some; the
// program uses these).
class TStartupSteps
{
public:
    virtual ~TStartupSteps() = default;
    virtual void CreateDatabaseModule(TTavoStartup& startup) const;
    virtual QMainWindow* CreateMainWindow(TTavoStartup& startup) const;
    virtual void CreateTestForm(TTavoStartup& startup) const;
    virtual void ApplyDisplaySettings(TTavoStartup& startup) const;
    virtual void CreateLeftIndex(TTavoStartup& startup) const;
    virtual QString DBInfostr(TTavoStartup& startup) const;
    // Registers the auxiliary form of that type, when the program has it.
    virtual void CreateAuxiliaryForm(TTavoStartup& startup, const QMetaObject& form) const;
    // The status of the main window made, whose log gets the start's last
    // line; null when the window has none.
    virtual StatusServices* MainWindowStatus(TTavoStartup& startup) const;

    // The program's steps.
    static const TStartupSteps& Defaults();
};

// One row of the auxiliary forms' creation: the splash announcement ("" for
// none) and the form types created after it, in order.
struct TAuxiliaryFormsStep
{
    QString announcement;
    QList<const QMetaObject*> forms;
};
const QList<TAuxiliaryFormsStep>& AuxiliaryFormsSteps();

class TTavoStartup
{
public:
    // `settings`: the run's settings records, which the windows it makes
    // are handed; `steps` (which outlive the start-up) make them;
    // `instanceFolder`: where the per-user instance lock and socket live.
    explicit TTavoStartup(TProgramSettings& settings, const TStartupSteps& steps = TStartupSteps::Defaults(),
                          const QString& instanceFolder = QString());
    // The same over the run's youngest settings objects (a test's own).
    explicit TTavoStartup(const TStartupSteps& steps = TStartupSteps::Defaults(),
                          const QString& instanceFolder = QString());
    ~TTavoStartup();
    TTavoStartup(const TTavoStartup&) = delete;
    TTavoStartup& operator=(const TTavoStartup&) = delete;

    // Every step up to the message loop.
    TStartupOutcome Run();
    // Run, the message loop when due, and the end of the run; the program's
    // exit code.
    int Exec();
    // Frees the splash and gives the instance back (also done on destruction).
    void Shutdown();

    bool EntersMessageLoop() const { return m_outcome == TStartupOutcome::MessageLoop; }

    TProgramSettings& Settings() const { return m_settings; }
    // What the run created (null when not, or not yet).
    TAboutBox* Splash() const { return m_splash.get(); }
    TDataModuleImg* ImageModule() const { return m_imageModule.get(); }
    TDatamoduleTavo* DatabaseModule() const { return m_databaseModule.get(); }
    QMainWindow* MainWindow() const { return m_mainWindow.get(); }
    // An auxiliary form registered with a maker is made here, when first
    // asked for.
    template <class Form> Form* AuxiliaryForm() const
    {
        return qobject_cast<Form*>(AuxiliaryForm(Form::staticMetaObject));
    }
    QWidget* AuxiliaryForm(const QMetaObject& form) const;
    // A form made already; null for one not made (yet).
    template <class Form> Form* MadeAuxiliaryForm() const
    {
        return qobject_cast<Form*>(MadeAuxiliaryForm(Form::staticMetaObject));
    }
    QWidget* MadeAuxiliaryForm(const QMetaObject& form) const;

    // The texts announced on the splash, in order, and every form class
    // created, in order (modules and main window included).
    const QStringList& Announcements() const { return m_announcements; }
    const QStringList& CreatedForms() const { return m_created; }
    // The splash line with the program, its version and the database.
    const QString& SplashLine() const { return m_splashLine; }

    // Called by the creation steps.
    void SetDatabaseModule(std::unique_ptr<TDatamoduleTavo> module);
    template <class Form> void AddAuxiliaryForm(Form* form)
    {
        AddAuxiliaryForm(Form::staticMetaObject, form);
    }
    void AddAuxiliaryForm(const QMetaObject& type, QWidget* form);
    // The form is made by `maker` the first time AuxiliaryForm asks for it.
    template <class Form> void AddAuxiliaryForm(std::function<Form*()> maker)
    {
        AddAuxiliaryForm(Form::staticMetaObject, std::function<QWidget*()>(std::move(maker)));
    }
    void AddAuxiliaryForm(const QMetaObject& type, std::function<QWidget*()> maker);
    void NoteCreated(const QString& formClass) { m_created << formClass; }

    // How long a second instance waits for the running one's answer.
    int InstanceAnswerTimeoutMs = 3000;

private:
    TStartupOutcome runSteps();
    void announce(const QString& text);

    TProgramSettings& m_settings;
    const TStartupSteps& m_steps;
    QString m_instanceFolder;
    std::unique_ptr<TProgramShell> m_shell;
    std::unique_ptr<TAboutBox> m_splash;
    std::unique_ptr<TDatamoduleTavo> m_databaseModule;
    std::unique_ptr<TDataModuleImg> m_imageModule;
    std::unique_ptr<QMainWindow> m_mainWindow;
    // Made forms (those of the main window go with it), and those still
    // waiting for their first use.
    mutable QList<QPair<const QMetaObject*, QPointer<QWidget>>> m_auxiliary;
    mutable QList<QPair<const QMetaObject*, std::function<QWidget*()>>> m_auxiliaryMakers;
    // Set when the message loop has ended: the windows are left to the
    // process's end instead of being taken apart.
    bool m_leaveWindowsToExit = false;
    QStringList m_announcements;
    QStringList m_created;
    QString m_splashLine;
    TStartupOutcome m_outcome = TStartupOutcome::TavodriveMissing;
};

} // namespace tavo
