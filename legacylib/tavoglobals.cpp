/*
 * Loads a run's settings in a fixed order and lists them for the trace. The user record comes
 * first, then the company and system records in two passes, then the clouds, and later steps take
 * file names from records filled earlier. The records belong to the caller's TProgramSettings; the
 * clouds and the form-size file name live in the one object behind Globals().
 */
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

namespace legacy {

namespace {

void readCompanyAndSystem(const QString& file, tavo::TProgramSettings& settings)
{
    tavo::guardedSettingsRead(
        [&] { ReadWithOlderRules<TTavoCompany>(settings.ThisCompany, [&](auto& r) { r.IniRead(file); }); });
    tavo::guardedSettingsRead(
        [&] { ReadWithOlderRules<TTavoSystem>(settings.ThisSystem, [&](auto& r) { r.IniRead(file); }); });
}

} // namespace

// Created on the first call and shared by all later ones. C++ guards only that creation against
// concurrent threads, not later changes to the object.
TLegacyGlobals& Globals()
{
    static TLegacyGlobals globals;
    return globals;
}

void UserIniTemplatesInit(tavo::TUserSettings& AUser)
{
    tavo::UserIniTemplatesInit(*AUser.Edit());
    const tavo::TTavoUser& user = AUser.Get();
    LogLine(QStringLiteral("RoamingIniTavo=%1").arg(user.RoamingIniTavo));
    LogLine(QStringLiteral("RoamingIni    =%1").arg(user.RoamingIni));
    LogLine(QStringLiteral("ServerIniTavo =%1").arg(user.ServerIniTavo));
    LogLine(QStringLiteral("ServerIni     =%1").arg(user.ServerIni));
}

QString GetAppIniFilename(const QString& AApplicationNameIni, const tavo::TUserSettings& AUser)
{
    const QString apps = tavo::ExpandVariables(QStringLiteral("%TAVODRIVE%\\Apps\\"));
    const QString name = tavo::ExtractFileNameNoExt(AApplicationNameIni);
    QString candidate = AUser.Get().ServerIni;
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

QString GetCompanySettingsFile(const tavo::TCompanySettings& ACompany)
{
    return tavo::ExpandVariables(ACompany.Get().CompanySettings);
}

void AllInOneSettingsTell(QStringList& Alist, const tavo::TProgramSettings& settings)
{
    // Copies in the older types, so that their own Tell writes the lines; the caller's records
    // stay unchanged.
    const TTavoSystem system(settings.ThisSystem.Get());
    const TTavoCompany company(settings.ThisCompany.Get());
    const TTavoUser user(settings.ThisUser.Get());
    tavo::SettingsFilenamesTell(Alist, system.SystemIniFilename, company.CompanyInifilename,
                                user.UserIniFilename);
    user.Tell(Alist);
    company.Tell(Alist);
    system.Tell(Alist);
    Globals().MyClouds.Tell(Alist);
    tavo::PublishOptionsTell(Alist, settings);
}

void LoadSettings(const QString& AApplicationNameDir, const QString& AApplicationNameIni,
                  tavo::TProgramSettings& settings)
{
    TLegacyGlobals& g = Globals();
    const QString userIni = tavo::ResolveUserIni(AApplicationNameDir, AApplicationNameIni);
    tavo::guardedSettingsRead(
        [&] { ReadWithOlderRules<TTavoUser>(settings.ThisUser, [&](auto& r) { r.IniRead(userIni); }); });
    LogLine(QStringLiteral("Best user ini uit: ") + userIni);
    // Must follow the user read above, which fills RoamingIni.
    g.FormSizeIniFile = settings.ThisUser.Get().RoamingIni;
    legacy::GetAppIniFilename(AApplicationNameIni, settings.ThisUser);
    readCompanyAndSystem(GetVekAllUserAppIni(), settings);
    // The order of the two passes matters: this file's path comes from CompanySettings in the
    // company record, which the pass before may have just filled.
    readCompanyAndSystem(legacy::GetCompanySettingsFile(settings.ThisCompany), settings);

    // The clouds sit in the shared object and outlive a single load, so they are initialised again
    // before the user's file is read into them.
    g.MyClouds.Init();
    g.MyClouds.IniRead(settings.ThisUser.Get().UserIniFilename);

    QStringList listing;
    legacy::AllInOneSettingsTell(listing, settings);
    for (const QString& line : std::as_const(listing))
        Trace(line);
    Trace(QStringLiteral("Thisuser.inifile   =%1").arg(settings.ThisUser.Get().UserIniFilename));
    Trace(QStringLiteral("Thiscompany.inifile=%1").arg(settings.ThisCompany.Get().CompanyInifilename));
    Trace(QStringLiteral("Thissystem.inifile =%1").arg(settings.ThisSystem.Get().SystemIniFilename));
}

} // namespace legacy
