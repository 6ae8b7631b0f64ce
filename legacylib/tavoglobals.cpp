#include "legacylib/tavoglobals.h"

#include "legacylib/utillog.h"

#include "settings/allsettings.h"
#include "settings/globals.h"
#include "settings/loadsettings.h"
#include "settings/settingsfiles.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"

#include <functional>

namespace legacy {

namespace {

// One read of the load: a file that exists but cannot be read is reported
// and the load goes on with what was read so far.
void guardedRead(const std::function<void()>& read)
{
    try {
        read();
    } catch (const tavo::IniFileError& e) {
        tavo::showSettingsMessage(e.message());
    }
}

void readCompanyAndSystem(const QString& file)
{
    TLegacyGlobals& g = Globals();
    guardedRead([&] { g.ThisCompany.IniRead(file); });
    guardedRead([&] { g.ThisSystem.IniRead(file); });
}

} // namespace

TLegacyGlobals& Globals()
{
    static TLegacyGlobals globals;
    return globals;
}

void PublishSettings()
{
    const TLegacyGlobals& g = Globals();
    tavo::ProgramSettings().ThisSystem.Set(g.ThisSystem);
    tavo::ProgramSettings().ThisCompany.Set(g.ThisCompany);
    tavo::ProgramSettings().ThisUser.Set(g.ThisUser);
}

void UserIniTemplatesInit()
{
    TTavoUser& user = Globals().ThisUser;
    tavo::UserIniTemplatesInit(user);
    LogLine(QStringLiteral("RoamingIniTavo=%1").arg(user.RoamingIniTavo));
    LogLine(QStringLiteral("RoamingIni    =%1").arg(user.RoamingIni));
    LogLine(QStringLiteral("ServerIniTavo =%1").arg(user.ServerIniTavo));
    LogLine(QStringLiteral("ServerIni     =%1").arg(user.ServerIni));
}

QString GetAppIniFilename(const QString& AApplicationNameIni)
{
    const QString apps = tavo::ExpandVariables(QStringLiteral("%TAVODRIVE%\\Apps\\"));
    const QString name = tavo::ExtractFileNameNoExt(AApplicationNameIni);
    QString candidate = Globals().ThisUser.ServerIni;
    if (candidate.isEmpty())
        candidate = apps + name + QStringLiteral(".ini");
    if (tavo::LocalFileExists(candidate))
        return candidate;
    QString result =
        tavo::FileSyncNewest(candidate, apps + name + QLatin1Char('\\') + name + QStringLiteral(".ini"));
    if (!tavo::LocalFileExists(candidate))
        result = tavo::FileSyncNewest(candidate, name + QStringLiteral(".ini"));
    return result;
}

QString GetVekAllUserAppIni()
{
    const QString folder = tavo::GetVekAllUsersAppDataPath();
    return folder + tavo::DelimiterOf(folder) + tavo::GetApplicationName() + QStringLiteral(".ini");
}

QString GetCompanySettingsFile()
{
    return tavo::ExpandVariables(Globals().ThisCompany.CompanySettings);
}

void AllInOneSettingsTell(QStringList& Alist)
{
    const TLegacyGlobals& g = Globals();
    tavo::SettingsFilenamesTell(Alist, g.ThisSystem.SystemIniFilename, g.ThisCompany.CompanyInifilename,
                                g.ThisUser.UserIniFilename);
    g.ThisUser.Tell(Alist);
    g.ThisCompany.Tell(Alist);
    g.ThisSystem.Tell(Alist);
    g.MyClouds.Tell(Alist);
    tavo::PublishOptionsTell(Alist);
}

void LoadSettings(const QString& AApplicationNameDir, const QString& AApplicationNameIni)
{
    TLegacyGlobals& g = Globals();
    const QString userIni = tavo::ResolveUserIni(AApplicationNameDir, AApplicationNameIni);
    guardedRead([&] { g.ThisUser.IniRead(userIni); });
    LogLine(QStringLiteral("Best user ini uit: ") + userIni);
    g.FormSizeIniFile = g.ThisUser.RoamingIni;
    GetAppIniFilename(AApplicationNameIni);
    readCompanyAndSystem(GetVekAllUserAppIni());
    readCompanyAndSystem(GetCompanySettingsFile());
    PublishSettings();

    g.MyClouds.Init();
    g.MyClouds.IniRead(g.ThisUser.UserIniFilename);

    QStringList listing;
    AllInOneSettingsTell(listing);
    for (const QString& line : std::as_const(listing))
        Trace(line);
    Trace(QStringLiteral("Thisuser.inifile   =%1").arg(g.ThisUser.UserIniFilename));
    Trace(QStringLiteral("Thiscompany.inifile=%1").arg(g.ThisCompany.CompanyInifilename));
    Trace(QStringLiteral("Thissystem.inifile =%1").arg(g.ThisSystem.SystemIniFilename));
}

} // namespace legacy
