/*
 * Builds the running program step by step behind a splash: user settings, connection, week window,
 * its further forms, then the login when no initials are known. The splash and the window are
 * owned by the start record, so it must be kept while the program runs. A refused login sets
 * cancelled and returns before the window is shown; otherwise a timer closes the splash a second
 * later.
 */
#include "hoursregistration/urenstart_ui.h"

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/dlglogin_ui.h"
#include "hoursregistration/formureninput_ui.h"

#include "foundation/pathtemplates.h"
#include "legacylib/tavotypes.h"
#include "legacylib/veklib.h"
#include "settings/aboutbox_ui.h"
#include "settings/settingsfiles.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace tavo {

// Defined here, where the splash and window classes are complete; the unique pointers cannot
// delete a type that is only declared.
TUrenInputStart::TUrenInputStart() = default;
TUrenInputStart::~TUrenInputStart() = default;

void StartUrenInput(TDataModuleUrenDAC& module, TProgramSettings& settings, TUrenInputStart& start)
{
    start.splash = std::make_unique<TAboutBox>();
    TAboutBox& splash = *start.splash;
    splash.MakeSplash(settings.Database);
    // the title the desktop shows; the program's name (and so its folders) stays
    QGuiApplication::setApplicationDisplayName(QStringLiteral("TAVOureninput"));
    splash.ShowBottomText(SplashProgramLine(QCoreApplication::applicationVersion(), module.DacStatusText));

    legacy::TTavoUser user;
    user.IniRead(
        legacy::ExpandVariables(QStringLiteral("%Tavodrive%\\Appdata\\Users\\%username%\\TAVO\\tavo.ini")));
    // the main program's roaming copy, when there is one, is the latest word
    const QString roaming = GetVekUserTavoIni();
    const bool roamingRead = settingsFileExists(roaming);
    if (roamingRead)
        user.IniRead(roaming);
    module.reconnect();

    start.window =
        std::make_unique<TFormUrenInput>(module, settings.Switches, settings.Database, user.MyInitials);
    TFormUrenInput& window = *start.window;
    if (roamingRead)
        window.loginfo(QStringLiteral("ThisUserIninOpen(Afilename)=") + roaming + u'<');
    window.MyProjectsSet = user.MyProjectsSet;
    window.ReadDefaultKcode(QStringLiteral("k:\\apps\\tavoureninput.INI"));
    window.Userlevel = user.Userlevel;
    window.CreateForms([&splash](const QString& line) { splash.ShowBottomText(line); });
    splash.ShowBottomText(QStringLiteral("Start Login ,") + module.DacStatusText);
    if (user.MyInitials.isEmpty()) {
        TDlgLogin login;
        if (login.exec() != QDialog::Accepted) {
            start.cancelled = true;
            splash.close();
            return;
        }
    } else {
        window.setWindowTitle(window.windowTitle() + QStringLiteral(": user:") + user.MyInitials + u'<');
    }
    // the size the week was laid out for, within the screen it opens on
    const QRect screen = window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, 1400, 860);
    // An available area of 1280 by 800 gives just that size, a larger one 1400 by 860.
    window.resize(qMin(1400, screen.width()), qMin(860, screen.height()));
    window.PlacementFile = legacy::GetAppUserIniName();
    // shown first, so the planner scrolls to the working day in its real size
    window.show();
    // Without a connection the window still opens, but no week is started.
    if (module.Connected())
        window.Start(QDate::currentDate());
    // The splash may be gone before the second is over; the guarded pointer is then null. With the
    // window as context, the call is dropped when the window goes first.
    QPointer<TAboutBox> box = &splash;
    QTimer::singleShot(1000, &window, [box] {
        if (box) {
            box->ShowBottomText(QStringLiteral("Run..."));
            box->close();
        }
        QGuiApplication::setApplicationDisplayName(QStringLiteral("TAVOurenInput"));
    });
}

} // namespace tavo
