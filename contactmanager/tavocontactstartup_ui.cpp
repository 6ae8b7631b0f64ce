#include "contactmanager/tavocontactstartup_ui.h"

#include "contactmanager/contactsearch.h"
#include "contactmanager/datamodulecontact.h"
#include "contactmanager/formadr_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/formplacement_ui.h"
#include "foundation/pathtemplates.h"
#include "mainwindow/appshell/programshell_ui.h"
#include "mainwindow/appshell/programstyle_ui.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/snapshotread.h"
#include "platform/userinteraction.h"
#include "settings/aboutbox_ui.h"
#include "settings/appinfo.h"
#include "settings/environmentchecks.h"
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/settingsfiles.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>

namespace tavo {

TTavoContactStartup::TTavoContactStartup(TProgramSettings& settings, const QStringList& AArguments,
                                         const QString& instanceFolder)
    : m_settings(settings), m_arguments(AArguments), m_instanceFolder(instanceFolder)
{
}

TTavoContactStartup::~TTavoContactStartup()
{
    m_window.reset();
    m_dm.reset();
    m_shell.reset();
}

TContactStartOutcome TTavoContactStartup::Run()
{
    TShellProgram program;
    program.Name = QStringLiteral("tavocontact");
    program.RunningText = QStringLiteral("Tavocontact draait al...");
    program.NotFoundText = QStringLiteral("Tavocontact draait al, maar nog niet gevonden...");
    program.TavodriveText = QStringLiteral(
        "Tavodrive (K:) niet gevonden,\r\nTip: Check de toegang tot de Tavodrive in Fileexplorer");
    m_shell = std::make_unique<TProgramShell>(std::move(program), m_instanceFolder);
    switch (m_shell->ClaimInstance()) {
    case TShellClaim::Resumed:
        return TContactStartOutcome::SecondInstanceResumed;
    case TShellClaim::NotFound:
        return TContactStartOutcome::SecondInstanceNotFound;
    case TShellClaim::First:
        break;
    }
    m_settings.Switches.EnvironmentFlags = 0;
    if (!m_shell->TavodrivePresent())
        return TContactStartOutcome::TavodriveMissing;
    ApplyTavoStyle();
    QApplication::setApplicationName(QStringLiteral("tavocontact"));
    // The settings file names are built from these two: the all-users file
    // of this program is tavocontact.ini in the office's tavo folder.
    ApplicationNameDir = QStringLiteral("tavo");
    ApplicationNameIni = QStringLiteral("tavocontact");
    UserProfileProvision(m_settings);
    LoadSettings(ApplicationNameDir, ApplicationNameIni, QString(), m_settings);

    m_dm = std::make_unique<TDataModuleContact>(m_settings);
    // The splash stays until the window is shown or the start stops.
    TAboutBox splash;
    splash.MakeSplash(m_settings.Database);
    splash.ShowBottomText(SplashProgramLine(GetThisversion(), m_dm->DBInfostr(m_settings.Database)));
    const auto keepLines = qScopeGuard([this, &splash] { m_splashLines = splash.BottomLines(); });
    m_dm->Reconnect();
    // The first search's rows are asked of the server now: over an office's
    // contacts the server takes about as long for them as the window takes
    // to build. The window starts with the boxes of a search with nothing
    // typed in but the project of the command line.
    TContactSearchInput firstSearch;
    firstSearch.project = m_arguments.value(0);
    firstSearch.databaseDriver = m_settings.Database.DatabaseDriver;
    const std::unique_ptr<EarlyRead> firstRows = m_dm->BeginSearch(firstSearch);
    m_window = std::make_unique<TFormAdr>(m_dm.get(), m_settings);
    m_dm->StartupCheckDatabase();
    if (m_settings.Switches.EnvironmentFlags != 0) {
        ShowEnvironmentErrors(m_settings.Switches);
        return TContactStartOutcome::DatabaseMissing;
    }
    TFormAdr* window = m_window.get();
    m_shell->SetMainWindow(window, TShellActivation::Normal);
    window->FormCreate(m_arguments);
    placeWindow();
    TProgramShell::ShowMainWindow(window);
    m_shell->QuitWhenShown(window);
    // Measured from the values: only a shown grid has them laid out.
    SetDBGridColumnWidths(window->Grid());
    return TContactStartOutcome::MessageLoop;
}

// With arguments the main program handed over where its grid is; without,
// the window is centred.
void TTavoContactStartup::placeWindow()
{
    TFormAdr* window = m_window.get();
    QRect rect = window->geometry();
    const QString file = ResolveUserIni(QStringLiteral("tavo"), QStringLiteral("tavocontact"));
    if (!m_arguments.isEmpty() && !file.isEmpty()) {
        try {
            const auto ini = openSettingsIni(file);
            const QString s = QStringLiteral("tavocontact");
            rect.moveLeft(ini->ReadInteger(s, QStringLiteral("left"), rect.left()));
            rect.setWidth(ini->ReadInteger(s, QStringLiteral("width"), rect.width()));
            rect.moveTop(ini->ReadInteger(s, QStringLiteral("top"), rect.top()));
            rect.setHeight(ini->ReadInteger(s, QStringLiteral("height"), rect.height()));
        } catch (const IniFileError& e) {
            ShowMessage(QStringLiteral("Initialisatie van ThisUser (") + file + QStringLiteral(") mislukt"));
        }
        window->setGeometry(rect);
        FitWindowIntoScreen(window);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(rect.width() / 2, rect.height() / 2));
    }
    // The placement the window had when it was last closed, when there is one.
    const QString placement = GetVekUserAppIni();
    if (settingsFileExists(placement)) {
        try {
            const auto ini = openSettingsIni(placement);
            FormPlacementRead(window, *ini);
        } catch (const IniFileError&) {
            // An unreadable file leaves the window centred.
        }
    }
}

int TTavoContactStartup::Exec()
{
    if (Run() != TContactStartOutcome::MessageLoop)
        return 0;
    return QApplication::exec();
}

} // namespace tavo
