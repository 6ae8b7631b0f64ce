#include "mainwindow/startup_ui.h"

#include "mainwindow/appshell/programshell_ui.h"
#include "mainwindow/appshell/startupthreads.h"
#include "mainwindow/formdecompose_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/startupvalues.h"
#include "mainwindow/testform_ui.h"
#include "mainwindow/windowstatus_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/formbrowser_ui.h"
#include "communication/formqr_ui.h"
#include "communication/formsms_ui.h"
#include "communication/noteseditor_ui.h"
#include "database/datamoduletavo.h"
#include "database/fieldsearch_ui.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "settings/appinfo.h"
#include "settings/appinfo_ui.h"
#include "settings/checklist_ui.h"
#include "settings/environmentchecks.h"
#include "settings/globals.h"
#include "settings/pagesdlg_ui.h"
#include "webportal/formlogo_ui.h"
#include "webportal/formpubl_ui.h"
#include "webportal/formrssedit_ui.h"
#include "webportal/formthemetreecheck_ui.h"
#include "webportal/formvtsearchandreplace_ui.h"

#include "foundation/datasetdialogs_ui.h"
#include "foundation/dates.h"
#include "foundation/recordeditor_ui.h"
#include "foundation/tavostyle_ui.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace tavo {

namespace {

const QString kResumeText = QStringLiteral("lopende TAVO sessie wordt hervat ...");
const QString kNotFoundText = QStringLiteral("TAVO draait al, maar nog niet gevonden...");
const QString kTavodriveText =
    QStringLiteral("Tavodrive (K:) niet gevonden,\r\nTip: Check de toegang tot de Tavodrive in Fileexplorer");

// Closes the splash when the main window is first shown.
class SplashCloser : public QObject
{
public:
    SplashCloser(QWidget* window, QWidget* splash) : QObject(window), m_splash(splash)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_splash) {
            m_splash->close();
            m_splash = nullptr;
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<QWidget> m_splash;
};

// Windows the run leaves to the process's end, still reachable.
QList<QWidget*>& windowsLeftToExit()
{
    static QList<QWidget*> windows;
    return windows;
}

// The threads of this process that Qt's thread pools made (Qt names them).
int pooledThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
            ++count;
    }
    return count;
}

} // namespace

const QList<TAuxiliaryFormsStep>& AuxiliaryFormsSteps()
{
    static const QList<TAuxiliaryFormsStep> steps = {
        {QString(), {&TFormThemeTreeCheck::staticMetaObject}},
        {QStringLiteral("Load Tavolink"), {}},
        {QStringLiteral("Load ModuleLogo"), {&TFormLogo::staticMetaObject}},
        {QStringLiteral("Load ModuleLogo2"), {&TFormPubl::staticMetaObject, &TFormBrowser::staticMetaObject}},
        {QStringLiteral("Load Logging"), {&TFormLog::staticMetaObject}},
        {QStringLiteral("Load DBEdit"), {&TFormDBEdit::staticMetaObject}},
        {QStringLiteral("Load RSS"), {&TFormRSSEdit::staticMetaObject}},
        {QStringLiteral("Load ThemesCheck"), {&TFormThemeCheck::staticMetaObject}},
        {QStringLiteral("Load ThemePick"), {&TFormThemePick::staticMetaObject}},
        {QStringLiteral("Load PrintFile"), {&TFormPrintFile::staticMetaObject}},
        {QStringLiteral("Load Comboboxform"),
         {&TFormCombobox::staticMetaObject, &TFormChecklist::staticMetaObject}},
        {QStringLiteral("Start PagesDlg"), {&TPagesDlg::staticMetaObject}},
        {QStringLiteral("Start FormInfo"), {&TFormInfo::staticMetaObject}},
        {QStringLiteral("Start FormSms"), {&TFormSms::staticMetaObject}},
        {QStringLiteral("Start FormWP"), {&TFormWP::staticMetaObject}},
        {QStringLiteral("Start FormDBFilter"), {&TFormDBFilter::staticMetaObject}},
        {QStringLiteral("Start FormDBHtml"), {&TFormDBHtml::staticMetaObject}},
        {QStringLiteral("Start FormDBTextSearch"), {&TFormDBTextSearch::staticMetaObject}},
        {QStringLiteral("Start FormVTSearchAndReplace"), {&TFormVTSearchAndReplace::staticMetaObject}},
        {QStringLiteral("Start FormFTP"), {&TFormTavoFTP::staticMetaObject}},
        {QStringLiteral("Start FormAppInfo"), {&TFormAppInfo::staticMetaObject}},
        {QStringLiteral("Start QRcode"), {&TFormQR::staticMetaObject}},
        {QStringLiteral("Start FormDecompose"), {&TFormDecompose::staticMetaObject}},
        {QStringLiteral("Run..."), {}},
    };
    return steps;
}

// ---- the program's steps ----

namespace {

void createDatabaseModule(TTavoStartup& startup)
{
    startup.SetDatabaseModule(std::make_unique<TDatamoduleTavo>(startup.Settings()));
}

// The forms the main window keeps one of are made by the window (so there
// is one of each); the others here, in the start-up's order. The dialogs
// that are built on the moment they open (the publication, theme tree
// check, search-and-replace and file-name decomposition dialogs, and the
// settings dialog, which checks the configuration files as it fills) are
// made when the user opens them; their announcements keep their place.
// A maker of a form that needs nothing handed.
template <class Form> QPair<const QMetaObject*, std::function<QWidget*()>> plainForm()
{
    return {&Form::staticMetaObject, [] { return new Form; }};
}

void createAuxiliaryForm(TTavoStartup& startup, const QMetaObject& form)
{
    // Those the window keeps one of are the window's, also made when first
    // asked for.
    if (auto* window = qobject_cast<TFormPIndex*>(startup.MainWindow()))
        if (window->OwnsAuxiliaryForm(form)) {
            const QPointer<TFormPIndex> owner(window);
            const QMetaObject* type = &form;
            startup.AddAuxiliaryForm(form, std::function<QWidget*()>([owner, type]() -> QWidget* {
                                         return owner ? owner->OwnAuxiliaryForm(*type) : nullptr;
                                     }));
            return;
        }
    // The publisher made after the window's first showing reads the user's
    // FTP account as that showing has the one made before it do.
    if (&form == &TFormTavoFTP::staticMetaObject) {
        startup.AddAuxiliaryForm<TFormTavoFTP>([&startup]() -> TFormTavoFTP* {
            auto* ftp = new TFormTavoFTP(startup.Settings());
            if (auto* window = qobject_cast<TFormPIndex*>(startup.MainWindow());
                window && window->UserSettingsRead())
                ftp->readFtpSettings();
            return ftp;
        });
        return;
    }
    static const QList<QPair<const QMetaObject*, std::function<QWidget*()>>> makers = {
        plainForm<TFormThemeCheck>(), plainForm<TFormLog>(),       plainForm<TFormDBEdit>(),
        plainForm<TFormThemePick>(),  plainForm<TFormPrintFile>(), plainForm<TFormCombobox>(),
        plainForm<TFormChecklist>(),  plainForm<TFormInfo>(),      plainForm<TFormDBFilter>(),
        plainForm<TFormDBHtml>(),
    };
    // The QR and browser windows read the run's settings they are handed.
    if (&form == &TFormQR::staticMetaObject) {
        startup.AddAuxiliaryForm<TFormQR>(
            [&startup]() -> TFormQR* { return new TFormQR(startup.Settings().ThisCompany); });
        return;
    }
    if (&form == &TFormBrowser::staticMetaObject) {
        startup.AddAuxiliaryForm<TFormBrowser>(
            [&startup]() -> TFormBrowser* { return new TFormBrowser(startup.Settings().ThisUser); });
        return;
    }
    // Each is made when first asked for: a start that never opens one never
    // pays for it.
    for (const auto& maker : makers)
        if (maker.first == &form) {
            startup.AddAuxiliaryForm(form, maker.second);
            return;
        }
}

// The expert tools' small test window, made when first opened.
void createTestForm(TTavoStartup& startup)
{
    startup.AddAuxiliaryForm<TForm1>([]() -> TForm1* { return new TForm1; });
    startup.NoteCreated(QStringLiteral("TForm1"));
}

// The user's display settings, which the main window's creation has read.
void applyDisplaySettings(TTavoStartup& startup)
{
    if (auto* form = qobject_cast<TFormPIndex*>(startup.MainWindow()))
        form->ApplyDisplaySettings();
}

// The left index window, hidden until the user moves the index into it.
void createLeftIndex(TTavoStartup& startup)
{
    auto* window = new TFormLeftIndex;
    window->hide();
    startup.AddAuxiliaryForm(window);
    startup.NoteCreated(QStringLiteral("TFormLeftIndex"));
}

QString databaseInfo(TTavoStartup& startup)
{
    return startup.DatabaseModule() ? startup.DatabaseModule()->DBInfostr() : QString();
}

} // namespace

void TStartupSteps::CreateDatabaseModule(TTavoStartup& startup) const
{
    createDatabaseModule(startup);
}

QMainWindow* TStartupSteps::CreateMainWindow(TTavoStartup& startup) const
{
    return CreateFormPIndex(startup);
}

void TStartupSteps::CreateTestForm(TTavoStartup& startup) const
{
    createTestForm(startup);
}

void TStartupSteps::ApplyDisplaySettings(TTavoStartup& startup) const
{
    applyDisplaySettings(startup);
}

void TStartupSteps::CreateLeftIndex(TTavoStartup& startup) const
{
    createLeftIndex(startup);
}

QString TStartupSteps::DBInfostr(TTavoStartup& startup) const
{
    return databaseInfo(startup);
}

void TStartupSteps::CreateAuxiliaryForm(TTavoStartup& startup, const QMetaObject& form) const
{
    createAuxiliaryForm(startup, form);
}

StatusServices* TStartupSteps::MainWindowStatus(TTavoStartup& startup) const
{
    auto* window = qobject_cast<TFormPIndex*>(startup.MainWindow());
    return window ? &window->Status() : nullptr;
}

const TStartupSteps& TStartupSteps::Defaults()
{
    static const TStartupSteps steps;
    return steps;
}

// ---- TTavoStartup ----

TTavoStartup::TTavoStartup(const TStartupSteps& steps, const QString& instanceFolder)
    : TTavoStartup(ProgramSettings(), steps, instanceFolder)
{
}

TTavoStartup::TTavoStartup(TProgramSettings& settings, const TStartupSteps& steps,
                           const QString& instanceFolder)
    : m_settings(settings), m_steps(steps), m_instanceFolder(instanceFolder)
{
}

TTavoStartup::~TTavoStartup()
{
    Shutdown();
    if (m_leaveWindowsToExit) {
        // The run is over and what closing saves is saved: the windows'
        // widget trees are not taken apart one by one, the process's end
        // frees them. They stay reachable, and the modules below still close
        // properly (the database connection says goodbye to its server).
        windowsLeftToExit() << m_mainWindow.release();
        for (auto& form : m_auxiliary)
            windowsLeftToExit() << form.second.data();
        m_auxiliary.clear();
    }
    // The main window first: it hands back what it lent to the auxiliary
    // forms (the index panel in the left index window).
    m_mainWindow.reset();
    // Forms of the main window went with it.
    for (auto& form : m_auxiliary)
        delete form.second.data();
    m_auxiliary.clear();
    m_imageModule.reset();
    m_databaseModule.reset();
}

QWidget* TTavoStartup::MadeAuxiliaryForm(const QMetaObject& type) const
{
    for (const auto& form : m_auxiliary)
        if (form.first == &type)
            return form.second;
    return nullptr;
}

QWidget* TTavoStartup::AuxiliaryForm(const QMetaObject& type) const
{
    if (QWidget* made = MadeAuxiliaryForm(type))
        return made;
    for (int i = 0; i < m_auxiliaryMakers.size(); ++i)
        if (m_auxiliaryMakers[i].first == &type) {
            const std::function<QWidget*()> maker = m_auxiliaryMakers.takeAt(i).second;
            QWidget* form = maker();
            m_auxiliary.append({&type, form});
            return form;
        }
    return nullptr;
}

void TTavoStartup::SetDatabaseModule(std::unique_ptr<TDatamoduleTavo> module)
{
    m_databaseModule = std::move(module);
    if (m_databaseModule)
        NoteCreated(QStringLiteral("TDatamoduleTavo"));
}

void TTavoStartup::AddAuxiliaryForm(const QMetaObject& type, QWidget* form)
{
    m_auxiliary.append({&type, form});
}

void TTavoStartup::AddAuxiliaryForm(const QMetaObject& type, std::function<QWidget*()> maker)
{
    m_auxiliaryMakers.append({&type, std::move(maker)});
}

void TTavoStartup::announce(const QString& text)
{
    m_announcements << text;
    if (m_splash)
        m_splash->loadinfo(text);
}

TStartupOutcome TTavoStartup::Run()
{
    try {
        m_outcome = runSteps();
    } catch (...) {
        // Nothing of the start may stay on the screen when it fails.
        m_splash.reset();
        throw;
    }
    return m_outcome;
}

TStartupOutcome TTavoStartup::runSteps()
{
    // Start moments.
    StopwatchStart();
    LastDeactivated() = TDateTime::now();

    // One instance per user.
    TShellProgram program;
    program.Name = QStringLiteral("tavo");
    program.RunningText = kResumeText;
    program.RunningTextTimed = true;
    program.NotFoundText = kNotFoundText;
    program.TavodriveText = kTavodriveText;
    program.AnswerTimeoutMs = InstanceAnswerTimeoutMs;
    m_shell = std::make_unique<TProgramShell>(std::move(program), m_instanceFolder);
    switch (m_shell->ClaimInstance()) {
    case TShellClaim::Resumed:
        m_shell.reset();
        return TStartupOutcome::SecondInstanceResumed;
    case TShellClaim::NotFound:
        m_shell.reset();
        return TStartupOutcome::SecondInstanceNotFound;
    case TShellClaim::First:
        break;
    }

    // The start-up time is measured from here, the second instance past.
    StopwatchStart();

    // The Tavodrive before anything else.
    if (!m_shell->TavodrivePresent())
        return TStartupOutcome::TavodriveMissing;

    // While fontconfig loads on its side thread: the icon theme, which the
    // main window's first icons read and which needs no fonts.
    TDataModuleImg::PrepareIconTheme();

    // Splash, look, title. The splash asks the font database which font its
    // picture would be drawn in, and its showing lays out the first text.
    AwaitFontConfigLoad();
    m_splash = std::make_unique<TAboutBox>();
    ApplyTavoStyle();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("TAVO"));
    TimerlogEnabled() = true;
    m_splash->MakeSplash(m_settings.Database);
    QCoreApplication::processEvents();

    // Modules and the main window.
    m_steps.CreateDatabaseModule(*this);
    m_imageModule = std::make_unique<TDataModuleImg>();
    NoteCreated(QStringLiteral("TDataModuleImg"));
    m_mainWindow.reset(m_steps.CreateMainWindow(*this));
    NoteCreated(QStringLiteral("TFormPIndex"));
    // A second start from now on brings this window to the front.
    m_shell->SetMainWindow(m_mainWindow.get(), TShellActivation::Maximized);
    if (m_mainWindow)
        new SplashCloser(m_mainWindow.get(), m_splash.get());
    m_steps.CreateTestForm(*this);

    // The display settings, then the left index.
    m_steps.ApplyDisplaySettings(*this);
    m_steps.CreateLeftIndex(*this);

    // The splash screen's bottom line: program, version and database.
    m_splashLine = SplashProgramLine(GetThisversion(), m_steps.DBInfostr(*this));
    m_splash->ShowBottomText(m_splashLine);

    // The environment.
    CheckTavoDriveAppdata(m_settings.Switches);
    if (m_settings.Switches.EnvironmentFlags != 0) {
        ShowEnvironmentErrors(m_settings.Switches);
        return TStartupOutcome::EnvironmentErrors;
    }

    // The auxiliary forms.
    for (const TAuxiliaryFormsStep& step : AuxiliaryFormsSteps()) {
        if (!step.announcement.isEmpty())
            announce(step.announcement);
        for (const QMetaObject* form : step.forms) {
            const auto before = m_auxiliary.size() + m_auxiliaryMakers.size();
            m_steps.CreateAuxiliaryForm(*this, *form);
            if (m_auxiliary.size() + m_auxiliaryMakers.size() > before)
                NoteCreated(TAuxiliaryForms::ClassName(*form));
        }
    }
    if (StatusServices* status = m_steps.MainWindowStatus(*this))
        status->MemoLogLine(QStringLiteral("TAVO started:") + StopwatchSecs());
    return TStartupOutcome::MessageLoop;
}

int TTavoStartup::Exec()
{
    Run();
    int code = 0;
    if (EntersMessageLoop() && m_mainWindow) {
        // Measured by the start-up benchmark: the grid's rows (the first
        // show fills it), how many widgets exist by then and how many
        // threads of Qt's global pool were made; after that line the
        // register's rows, whose count may still be on its way.
        if (m_shell)
            m_shell->QuitWhenShown(
                m_mainWindow.get(),
                [this] {
                    auto* window = qobject_cast<TFormPIndex*>(m_mainWindow.get());
                    const QTableWidget* grid = window ? window->Panels().RecordGrid() : nullptr;
                    return QStringLiteral(", grid rows %1, widgets %2, pool threads %3")
                        .arg(grid ? grid->rowCount() : -1)
                        .arg(QApplication::allWidgets().size())
                        .arg(pooledThreads());
                },
                [this] {
                    const TDatamoduleTavo* db = DatabaseModule();
                    return QStringLiteral("register rows %1")
                        .arg(db && db->QueryTavo.Active() ? db->QueryTavo.RecordCount() : -1);
                });
        TProgramShell::ShowMainWindow(m_mainWindow.get());
        code = QApplication::exec();
        m_leaveWindowsToExit = true;
    }
    Shutdown();
    return code;
}

void TTavoStartup::Shutdown()
{
    // The splash, closed long since, goes with the windows when they are
    // left to the process's end.
    if (m_leaveWindowsToExit && m_splash)
        windowsLeftToExit() << m_splash.release();
    m_splash.reset();
    if (m_shell) {
        m_shell->Release();
        m_shell.reset();
    }
}

} // namespace tavo
