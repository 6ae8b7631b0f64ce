#include "legacylib/tavotypes.h"

#include "settings/documentfiles.h"
#include "settings/settingsfiles.h"

#include "foundation/pathtemplates.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <algorithm>

namespace legacy {

namespace {

const QString kLocation = QStringLiteral("Location");
const QString kImportIndex = QStringLiteral("ImportIndex");

bool startsWithAny(const QString& line, std::initializer_list<const char*> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* prefix) { return line.startsWith(QLatin1String(prefix)); });
}

} // namespace

// ---- TTavoSystem ----

void TTavoSystem::IniReadVars(TCustomIniFile* Ini, tavo::TDatabaseRun* /*database*/)
{
    if (!Ini)
        return;
    const QString history = HistoryRoot;
    readKeys(Ini);
    // Historieroot first, Historyroot second: the English key wins.
    HistoryRoot = Ini->ReadString(kLocation, QStringLiteral("Historyroot"),
                                  Ini->ReadString(kLocation, QStringLiteral("Historieroot"), history));
}

void TTavoSystem::Tell(QStringList& Astrings) const
{
    QStringList lines;
    tavo::TTavoSystem::Tell(lines);
    const QString link = DBDriver + QStringLiteral("Link=");
    for (const QString& line : std::as_const(lines)) {
        if (startsWithAny(line, {"Werkroot=", "ChartProjectDir=", "ChartPublicDir=", "ChartManagementDir="}))
            continue;
        Astrings << (line.startsWith(link) ? link : line);
    }
}

void TTavoSystem::Test(QStringList& Astrings) const
{
    QStringList lines;
    tavo::TTavoSystem::Test(lines);
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Werkroot: ")); });
    // The web documents location is checked between the HTML and the mail
    // texts.
    const QString webDocs = CheckSettingValue(QStringLiteral("MyCompanyWebDocsLocation"),
                                              MyCompanyWebDocsLocation, tavo::SettingMustNotBeEmpty);
    if (!webDocs.isEmpty()) {
        const auto mail = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return startsWithAny(line, {"MailPre: ", "MailPost: "});
        });
        lines.insert(mail, webDocs);
    }
    Astrings << lines;
}

// ---- TTavoCompany ----

void TTavoCompany::IniReadVars(TCustomIniFile* Ini)
{
    if (!Ini)
        return;
    const QString settings = CompanySettings;
    tavo::TTavoCompany::IniReadVars(Ini);
    if (!Ini->ValueExists(QStringLiteral("Company"), QStringLiteral("CompanyDataPath")))
        CompanySettings = settings;
}

// ---- TTavoUser ----

void TTavoUser::IniReadVars(TCustomIniFile* Ini)
{
    if (Ini)
        readSharedKeys(Ini);
}

void TTavoUser::IniWriteVars(TCustomIniFile* Ini) const
{
    if (Ini)
        writeSharedKeys(Ini);
}

void TTavoUser::IniReadImportIndex(const QString& Afilename, qint32& IndexNotInDir, qint32& IndexPrnr,
                                   qint32& IndexAut) const
{
    IndexNotInDir = 0;
    IndexPrnr = -1;
    IndexAut = -1;
    if (!tavo::settingsFileExists(Afilename))
        return;
    qint32 unusedDate = -1;
    tavo::TTavoUser::IniReadImportIndex(Afilename, IndexNotInDir, IndexPrnr, IndexAut, unusedDate);
}

void TTavoUser::IniWriteImportIndex(const QString& Afilename, qint32 IndexNotInDir, qint32 IndexPrnr,
                                    qint32 IndexAut) const
{
    if (!tavo::settingsFileExists(Afilename))
        return;
    tavo::LogLine(QStringLiteral(">>> IniWriteImportIndex(%1)").arg(Afilename));
    auto ini = tavo::openSettingsIni(Afilename);
    const std::pair<const char*, qint32> values[] = {
        {"IndexIgnore", IndexNotInDir}, {"IndexPrnr", IndexPrnr}, {"IndexAut", IndexAut}};
    for (const auto& [key, value] : values)
        ini->WriteInteger(kImportIndex, QLatin1String(key), value);
    tavo::saveSettingsIni(*ini);
}

void TTavoUser::Tell(QStringList& Astrings) const
{
    QStringList lines;
    tavo::TTavoUser::Tell(lines);
    const qsizetype first = Astrings.size();
    for (QString& line : lines) {
        if (startsWithAny(line, {"MyDarkmode=", "MyMenumode="}))
            continue;
        if (startsWithAny(line, {"MySmsPassword=", "MyFtpPassword=", "MyFtpPasswords="}))
            line.truncate(line.indexOf(QLatin1Char('=')) + 1);
        Astrings << line;
    }
    if (Astrings.size() > first)
        Astrings[first].prepend(QLatin1Char(';'));
}

void TTavoUser::Test(QStringList& Astrings) const
{
    QStringList lines;
    Tell(lines);
    lines.first().remove(0, 1);
    Astrings << lines;
}

// ---- the import folder ----

void MyTavoPortInit(TTavoUser& AUser)
{
    const QString folder = tavo::GetEnvVar(QStringLiteral("HomeDrive")) +
                           tavo::GetEnvVar(QStringLiteral("Homepath")) +
                           QStringLiteral("\\Documents\\Tavoport");
    if (tavo::LocalDirectoryExists(folder))
        AUser.MyTavoPort = folder;
}

QString GetMyTavoPort(tavo::TTavoUser& AUser)
{
    const QString current = tavo::ExpandVariables(AUser.MyTavoPort);
    if (!current.isEmpty() && tavo::LocalDirectoryExists(current))
        return current;
    const QString start = tavo::ExpandVariables(QStringLiteral("%userprofile%\\Documents"));
    const QString chosen =
        tavo::CurrentUserInteraction().SelectFolder(QStringLiteral("Selecteer Tavoport"), start);
    if (chosen.isEmpty())
        return start;
    AUser.MyTavoPort = chosen;
    return chosen;
}

QString GetMyTavoPort(tavo::TUserSettings& AUser)
{
    return tavo::AskMyTavoPort(AUser, GetMyTavoPort);
}

} // namespace legacy
