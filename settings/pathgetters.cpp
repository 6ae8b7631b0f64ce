#include "settings/pathgetters.h"

#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/projectfolders.h"
#include "settings/settingsfiles.h"

#include "foundation/pathtemplates.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "settings/streamnames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>

#include <functional>
#include <utility>

namespace tavo {

namespace {

const QString kStreamTekst = QStringLiteral("Tekst");
const QString kStreamPubl = QStringLiteral("Publ");
const QString kStreamHistorie = QStringLiteral("Historie");

QString withDelimiter(const QString& path)
{
    return WithTrailingDelimiter(path, DelimiterOf(path), EmptyFolder::GetsDelimiter);
}

QString withSlash(const QString& text)
{
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

QString expandedWithDelimiter(const QString& pathTemplate)
{
    return withDelimiter(expandSettingsPath(pathTemplate));
}

QString streamFolderOf(const QString& Aprnr, const QString& Astream)
{
    return ProgramSettings().MyClouds.CurrentCloud().findbestDrivePrnrStream(Aprnr, Astream);
}

// The characters that no Windows path may hold: the wildcards, the quote, the
// redirection and pipe signs and the control characters.
bool hasInvalidPathChars(const QString& name)
{
    for (const QChar ch : name) {
        if (ch.unicode() < 32)
            return true;
        switch (ch.unicode()) {
        case '"':
        case '<':
        case '>':
        case '|':
        case '*':
        case '?':
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

QString GetCurrentPrnr()
{
    return PrnrOfProjectText(ProgramSettings().ThisUser.Get().MyLastProject);
}

QString GetProjectSubdir(const QString& ARootFormula, const QString& Aprnr, const QString& ASubPath)
{
    const QString prnr = Aprnr.isEmpty() ? GetCurrentPrnr() : Aprnr;
    const QString folder = GetProjectDirectory(ARootFormula, prnr);
    if (folder.isEmpty())
        return {};
    return withDelimiter(folder) + ASubPath;
}

void ListProjectDirs(const QString& ARoot, QStringList& AStrings)
{
    ListSubdirectories(ARoot, AStrings);
    KeepProjectDirNames(AStrings);
}

QString GetRootIndex()
{
    return expandedWithDelimiter(ProgramSettings().ThisSystem.Get().IndexRoot);
}

QString GetRootSearch()
{
    return GetRootSearchOf(GetCurrentPrnr());
}

QString GetRootIngekomen()
{
    return GetRootIngekomenOf(GetCurrentPrnr());
}

QString GetrootPubl()
{
    return GetrootPublOf(GetCurrentPrnr());
}

QString GetRootHistory()
{
    return GetRootHistoryOf(GetCurrentPrnr());
}

QString GetRootSearchOf(const QString& Aprnr)
{
    return streamFolderOf(Aprnr, kStreamTekst);
}

QString GetRootIngekomenOf(const QString& Aprnr)
{
    return streamFolderOf(Aprnr, QString::fromLatin1(kStreamIngekomen));
}

QString GetrootPublOf(const QString& Aprnr)
{
    return streamFolderOf(Aprnr, kStreamPubl);
}

QString GetRootHistoryOf(const QString& Aprnr)
{
    return streamFolderOf(Aprnr, kStreamHistorie);
}

QString GetPublRemoteIni()
{
    return withDelimiter(GetrootPubl()) + QStringLiteral("PublRemote.ini");
}

QString GetWebDocsIndexIni()
{
    return withDelimiter(GetrootPubl()) + QStringLiteral("webdocsindex.ini");
}

QString GetPublFile(const QString& AName)
{
    if (hasInvalidPathChars(AName))
        throw EInvalidPathError(QStringLiteral("Ongeldige tekens in pad: %1").arg(AName));
    return PathJoin(GetrootPubl(), AName);
}

QString GetRootScans()
{
    return expandedWithDelimiter(ProgramSettings().ThisSystem.Get().ScansRoot);
}

QString GetrootIcons()
{
    return expandedWithDelimiter(ProgramSettings().ThisSystem.Get().IconsRoot);
}

QString GetRootTemplates()
{
    // Kept as stored (with or without its delimiter), but a root written
    // with variables ("%Tavodrive%\\Templates") must not be taken as a folder
    // relative to the working folder.
    return expandSettingsPath(ProgramSettings().ThisSystem.Get().TemplatesRoot);
}

QString GetRootTemplatesWww()
{
    // A root stored without its trailing delimiter must not run into "www".
    const QString root = GetRootTemplates();
    return (root.isEmpty() ? root : withDelimiter(root)) + QStringLiteral("www\\");
}

QString GetAppsRoot()
{
    return expandSettingsPath(ProgramSettings().ThisSystem.Get().AppsRoot);
}

QString GetTempHtmlRoot()
{
    return expandedWithDelimiter(ProgramSettings().ThisSystem.Get().TempHtmlRoot);
}

QString GetMyTempDir()
{
    return expandedWithDelimiter(ProgramSettings().ThisUser.Get().MyTempDir);
}

QString GetUserAppdataDir()
{
    return QStringLiteral("k:\\Appdata\\users\\%1\\").arg(GetEnvVar(QStringLiteral("USERNAME")));
}

QString GetChartPublicDir()
{
    return ProgramSettings().ThisSystem.Get().ChartPublicDir;
}

QString GetChartProjectDir()
{
    return ProgramSettings().ThisSystem.Get().ChartProjectDir;
}

QString GetChartManagementDir()
{
    return ProgramSettings().ThisSystem.Get().ChartManagementDir;
}

QString GetNetwTavoIni()
{
    const QString path = expandSettingsPath(QStringLiteral("%TAVODRIVE%\\Appdata\\netwtavo.ini"));
    LogLine(QStringLiteral("GetNetwTavoIni=") + path);
    return path;
}

QString GetHttpWWWRoot()
{
    return withSlash(ProgramSettings().ThisSystem.Get().HttpWWWroot);
}

QString GetHttpWWWProject(const QString& Aprnr)
{
    return GetHttpWWWRoot() + Aprnr + QLatin1Char('/');
}

QString GetFtpRoot()
{
    return ProgramSettings().ThisSystem.Get().FtpRoot;
}

QString GetFtpRootUrl(const QString& APart)
{
    return withSlash(GetFtpRoot()) + APart;
}

QString GetFtpDocsUrl(const QString& Aprnr)
{
    return withSlash(GetFtpRoot()) + Aprnr + QStringLiteral("/docs");
}

QString GetMyCompanyWebDocsLocation()
{
    return ProgramSettings().ThisSystem.Get().MyCompanyWebDocsLocation;
}

QString GetReferenceStr()
{
    return ProgramSettings().ThisSystem.Get().ReferenceStr;
}

QString GetMailPre()
{
    return ProgramSettings().ThisSystem.Get().MailPre;
}

QString GetMailPost()
{
    return ProgramSettings().ThisSystem.Get().MailPost;
}

QString GetPublPre()
{
    return ProgramSettings().ThisSystem.Get().PublPre;
}

QString GetPublPost()
{
    return ProgramSettings().ThisSystem.Get().PublPost;
}

bool PublishForwardEnabled()
{
    return ProgramSettings().ThisSystem.Get().Publishforward == QLatin1String("1");
}

QString GetMyFtpSite()
{
    return ProgramSettings().ThisUser.Get().MyFtpSite;
}

QString GetMyFtpDir()
{
    return withSlash(ProgramSettings().ThisUser.Get().MyFtpDir);
}

QString GetMyFtpUser()
{
    return ProgramSettings().ThisUser.Get().MyFtpUser;
}

QString GetMyFtpPassword()
{
    return ProgramSettings().ThisUser.Get().MyFtpPassword;
}

QString GetMyFtpProjTemplDir()
{
    return ProgramSettings().ThisUser.Get().MyFtpProjTemplDir;
}

QString GetMySmsUser()
{
    return ProgramSettings().ThisUser.Get().MySmsUser;
}

QString GetMySmsFrom()
{
    return ProgramSettings().ThisUser.Get().MySmsFrom;
}

QString GetMySmsPassword()
{
    return ProgramSettings().ThisUser.Get().MySmsPassword;
}

QString GetContactManagerExe()
{
    return ProgramSettings().Files.ProgramsFolder + QStringLiteral("TAVOcontact.exe");
}

QString GetDrawingRegisterExe()
{
    return ProgramSettings().Files.ProgramsFolder + QStringLiteral("TAVOversie.exe");
}

QString SuiteProgramFile(const QString& configuredExe, const QString& plainName)
{
    const QString configured = LocalPath(configuredExe);
    if (QFileInfo(configured).isFile())
        return configured;
    const QString plain = QFileInfo(configured).absolutePath() + QLatin1Char('/') + plainName;
    if (QFileInfo(plain).isExecutable())
        return plain;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + plainName;
    return QFileInfo(beside).isExecutable() ? beside : QString();
}

QString GetPublisherExe()
{
    return QStringLiteral("C:\\Program Files (x86)\\Velkaro\\TAVO\\TAVOpubl.exe");
}

QString PathJoin(const QString& AFolder, const QString& AName)
{
    return withDelimiter(AFolder) + AName;
}

QString EnvironmentInfo()
{
    QStringList lines;
    lines << QStringLiteral("ThisCompanyDataPath=") + ProgramSettings().Files.ThisCompanyDataPath;
    const struct
    {
        const char* label;
        const char* variable;
    } variables[] = {
        {"ProgramFiles(x86)", "ProgramFiles(x86)"},
        {"AllUsersProfile", "AllUsersProfile"},
        {"Username", "Username"},
        {"Userprofile", "Userprofile"},
        {"Appdata", "Appdata"},
        {"LocalAppData", "LocalAppData"},
        {"Homedrive", "HomeDrive"},
        {"HomePath", "HomePath"},
        {"Temp", "Temp"},
    };
    for (const auto& v : variables)
        lines << QString::fromLatin1(v.label) + QLatin1Char('=') + GetEnvVar(QString::fromLatin1(v.variable));
    return lines.join(QStringLiteral("\r\n"));
}

void CheckDirectories(QStringList& AMemo)
{
    const TProgramSettings& g = ProgramSettings();
    AMemo << QStringLiteral("Check directories----");
    // Each folder is asked for only when its turn comes, so a check that
    // fails early does not resolve the folders after it.
    const QList<std::pair<QString, std::function<QString()>>> checks = {
        {QStringLiteral("GetRootIndex"), GetRootIndex},
        {QStringLiteral("GetRootSearch"), GetRootSearch},
        {QStringLiteral("GetRootIngekomen"), GetRootIngekomen},
        {QStringLiteral("GetrootPubl"), GetrootPubl},
        {QStringLiteral("GetRootHistory"), GetRootHistory},
        {QStringLiteral("PublicationPreLocation"), [&g] { return g.Publication.PublicationPreLocation; }},
        {QStringLiteral("PublicationPostLocation"), [&g] { return g.Publication.PublicationPostLocation; }},
        {QStringLiteral("GetrootIcons"), GetrootIcons},
        {QStringLiteral("Ctemp"), GetTempDir},
        // The user's roaming folder of the programs' settings.
        {QStringLiteral("Roaming"),
         [] { return expandSettingsPath(QStringLiteral("%AppData%\\%Publisher%")); }},
    };
    bool allPassed = true;
    for (const auto& [label, folderOf] : checks) {
        const QString folder = folderOf();
        const bool found = settingsFolderExists(folder);
        AMemo << label + QLatin1Char(':') + folder +
                     (found ? QStringLiteral("<(ok)") : QStringLiteral("(not found)"));
        if (!found) {
            allPassed = false;
            break;
        }
    }
    AMemo << (allPassed ? QStringLiteral("Check directories====OK")
                        : QStringLiteral("Check directories===="));
}

} // namespace tavo
