/*
 * Turns the settings records into the folder, address and account texts that callers ask for,
 * computing each one at the moment of the call. A TPaths getter reads a field of the system or
 * user record, expands its variables where the field is a template, and then settles the trailing
 * delimiter. Project folders take another road: the current project number and a stream name go to
 * the cloud in use, which answers with the folder. The free functions need no TPaths object.
 * CheckDirectories runs the main folder getters in order and reports which of them lead to an
 * existing folder.
 */
#include "settings/pathgetters.h"

#include "settings/currentproject.h"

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

// An empty path also gets a delimiter here, so callers for which "" means "no folder" must test
// for it first, as GetProjectSubdir and GetRootTemplatesWww do.
QString withDelimiter(const QString& path)
{
    return WithTrailingDelimiter(path, DelimiterOf(path), EmptyFolder::GetsDelimiter);
}

// For web and FTP texts, where only "/" counts as the ending: "site/www" becomes "site/www/", and
// an empty text becomes "/".
QString withSlash(const QString& text)
{
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

// Expansion has to come first: a template that ends in a variable shows only afterwards whether it
// already has a delimiter and which kind its path uses.
QString expandedWithDelimiter(const QString& pathTemplate)
{
    return withDelimiter(expandSettingsPath(pathTemplate));
}

// The characters that no Windows path may hold: the wildcards, the quote, the
// redirection and pipe signs and the control characters.
bool hasInvalidPathChars(const QString& name)
{
    // Delimiters and the colon are let through, so a name may carry a subfolder; a tab (9) is
    // refused, a space (32) is not.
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

const TTavoSystem& TPaths::system() const
{
    return m_settings.ThisSystem.Get();
}

const TTavoUser& TPaths::user() const
{
    return m_settings.ThisUser.Get();
}

QString TPaths::streamFolderOf(const QString& Aprnr, const QString& Astream) const
{
    // The cloud in use is asked for at every call and nothing is kept here, so a caller that
    // stores the result does not follow a later change of cloud.
    return m_settings.MyClouds.CurrentCloud().findbestDrivePrnrStream(Aprnr, Astream);
}

QString TPaths::GetCurrentPrnr() const
{
    // m_project is null when the object was made from the settings alone; the number is then
    // derived from the user's last project text.
    return m_project ? m_project->Prnr() : PrnrOfProjectText(user().MyLastProject);
}

QString TPaths::GetProjectSubdir(const QString& ARootFormula, const QString& Aprnr,
                                 const QString& ASubPath) const
{
    const QString prnr = Aprnr.isEmpty() ? GetCurrentPrnr() : Aprnr;
    const QString folder = GetProjectDirectory(ARootFormula, prnr);
    // Without this return an empty folder would get a delimiter, and the sub-path would look like
    // a path from the root of the drive.
    if (folder.isEmpty())
        return {};
    return withDelimiter(folder) + ASubPath;
}

void TPaths::ListProjectDirs(const QString& ARoot, QStringList& AStrings) const
{
    // Fills the list that the next call thins out in place, so the two cannot change places.
    ListSubdirectories(ARoot, AStrings);
    KeepProjectDirNames(AStrings, system().Def_prnrbr);
}

QString TPaths::GetRootIndex() const
{
    return expandedWithDelimiter(system().IndexRoot);
}

QString TPaths::GetRootSearch() const
{
    return GetRootSearchOf(GetCurrentPrnr());
}

QString TPaths::GetRootIngekomen() const
{
    return GetRootIngekomenOf(GetCurrentPrnr());
}

QString TPaths::GetrootPubl() const
{
    return GetrootPublOf(GetCurrentPrnr());
}

QString TPaths::GetRootHistory() const
{
    return GetRootHistoryOf(GetCurrentPrnr());
}

// The number is passed on as given: unlike in GetProjectSubdir, an empty one is not replaced by
// the current project here or in the three getters below.
QString TPaths::GetRootSearchOf(const QString& Aprnr) const
{
    return streamFolderOf(Aprnr, kStreamTekst);
}

QString TPaths::GetRootIngekomenOf(const QString& Aprnr) const
{
    return streamFolderOf(Aprnr, QString::fromLatin1(kStreamIngekomen));
}

QString TPaths::GetrootPublOf(const QString& Aprnr) const
{
    return streamFolderOf(Aprnr, kStreamPubl);
}

QString TPaths::GetRootHistoryOf(const QString& Aprnr) const
{
    return streamFolderOf(Aprnr, kStreamHistorie);
}

QString TPaths::GetPublRemoteIni() const
{
    return withDelimiter(GetrootPubl()) + QStringLiteral("PublRemote.ini");
}

QString TPaths::GetWebDocsIndexIni() const
{
    return withDelimiter(GetrootPubl()) + QStringLiteral("webdocsindex.ini");
}

QString TPaths::GetPublFile(const QString& AName) const
{
    // The name is tested before the folder is looked up, so a bad name raises the error whatever
    // the state of the project or cloud.
    if (hasInvalidPathChars(AName))
        throw EInvalidPathError(QStringLiteral("Ongeldige tekens in pad: %1").arg(AName));
    return PathJoin(GetrootPubl(), AName);
}

QString TPaths::GetRootScans() const
{
    return expandedWithDelimiter(system().ScansRoot);
}

QString TPaths::GetrootIcons() const
{
    return expandedWithDelimiter(system().IconsRoot);
}

QString TPaths::GetRootTemplates() const
{
    // Kept as stored (with or without its delimiter), but a root written
    // with variables ("%Tavodrive%\\Templates") must not be taken as a folder
    // relative to the working folder.
    return expandSettingsPath(system().TemplatesRoot);
}

QString TPaths::GetRootTemplatesWww() const
{
    // A root stored without its trailing delimiter must not run into "www".
    const QString root = GetRootTemplates();
    // "K:\Templates" gives "K:\Templates\www\"; an empty root gives the relative "www\" and not
    // "\www\".
    return (root.isEmpty() ? root : withDelimiter(root)) + QStringLiteral("www\\");
}

QString TPaths::GetAppsRoot() const
{
    // No delimiter is added, so join a file name to this with PathJoin instead of appending it.
    return expandSettingsPath(system().AppsRoot);
}

QString TPaths::GetTempHtmlRoot() const
{
    return expandedWithDelimiter(system().TempHtmlRoot);
}

QString TPaths::GetMyTempDir() const
{
    return expandedWithDelimiter(user().MyTempDir);
}

QString GetUserAppdataDir()
{
    return QStringLiteral("k:\\Appdata\\users\\%1\\").arg(GetEnvVar(QStringLiteral("USERNAME")));
}

QString TPaths::GetChartPublicDir() const
{
    // The three chart folders are returned as stored: variables in them are not expanded and no
    // delimiter is added.
    return system().ChartPublicDir;
}

QString TPaths::GetChartProjectDir() const
{
    return system().ChartProjectDir;
}

QString TPaths::GetChartManagementDir() const
{
    return system().ChartManagementDir;
}

QString GetNetwTavoIni()
{
    const QString path = expandSettingsPath(QStringLiteral("%TAVODRIVE%\\Appdata\\netwtavo.ini"));
    LogLine(QStringLiteral("GetNetwTavoIni=") + path);
    return path;
}

QString TPaths::GetHttpWWWRoot() const
{
    return withSlash(system().HttpWWWroot);
}

QString TPaths::GetHttpWWWProject(const QString& Aprnr) const
{
    // The root already ends in a slash, so root "site" with number "1010" gives "site/1010/".
    return GetHttpWWWRoot() + Aprnr + QLatin1Char('/');
}

QString TPaths::GetFtpRoot() const
{
    return system().FtpRoot;
}

QString TPaths::GetFtpRootUrl(const QString& APart) const
{
    return withSlash(GetFtpRoot()) + APart;
}

QString TPaths::GetFtpDocsUrl(const QString& Aprnr) const
{
    return withSlash(GetFtpRoot()) + Aprnr + QStringLiteral("/docs");
}

QString TPaths::GetMyCompanyWebDocsLocation() const
{
    return system().MyCompanyWebDocsLocation;
}

QString TPaths::GetReferenceStr() const
{
    return system().ReferenceStr;
}

QString TPaths::GetMailPre() const
{
    return system().MailPre;
}

QString TPaths::GetMailPost() const
{
    return system().MailPost;
}

QString TPaths::GetPublPre() const
{
    return system().PublPre;
}

QString TPaths::GetPublPost() const
{
    return system().PublPost;
}

bool TPaths::PublishForwardEnabled() const
{
    // Only the exact text "1" switches this on; an empty value or "true" counts as off.
    return system().Publishforward == QLatin1String("1");
}

QString TPaths::GetMyFtpSite() const
{
    return user().MyFtpSite;
}

QString TPaths::GetMyFtpDir() const
{
    return withSlash(user().MyFtpDir);
}

QString TPaths::GetMyFtpUser() const
{
    return user().MyFtpUser;
}

QString TPaths::GetMyFtpPassword() const
{
    return user().MyFtpPassword;
}

QString TPaths::GetMySmsFrom() const
{
    return user().MySmsFrom;
}

QString TPaths::GetContactManagerExe() const
{
    // The name is appended directly, so ProgramsFolder must already end in a delimiter; the same
    // holds for GetDrawingRegisterExe.
    return m_settings.Files.ProgramsFolder + QStringLiteral("TAVOcontact.exe");
}

QString TPaths::GetDrawingRegisterExe() const
{
    return m_settings.Files.ProgramsFolder + QStringLiteral("TAVOversie.exe");
}

QString SuiteProgramFile(const QString& configuredExe, const QString& plainName)
{
    const QString configured = LocalPath(configuredExe);
    // Being a file is enough for the configured name, while the two fallbacks must be executable.
    if (QFileInfo(configured).isFile())
        return configured;
    // The folder is taken from the configured name even though that file is absent: for
    // "/apps/TAVOcontact.exe" and plain name "contact" this tries "/apps/contact".
    const QString plain = QFileInfo(configured).absolutePath() + QLatin1Char('/') + plainName;
    if (QFileInfo(plain).isExecutable())
        return plain;
    // applicationDirPath needs an existing QCoreApplication, so this last step only works once the
    // program has created one.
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

QString TPaths::EnvironmentInfo() const
{
    QStringList lines;
    // The first line comes from the settings; the lines after it come from the environment, in the
    // order of the table.
    lines << QStringLiteral("ThisCompanyDataPath=") + m_settings.Files.ThisCompanyDataPath;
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
    // The separator stands between the lines only, so the text does not end in CR LF.
    return lines.join(QStringLiteral("\r\n"));
}

void TPaths::CheckDirectories(QStringList& AMemo) const
{
    // The lambdas below capture this reference and `this`; that holds because the list is used up
    // before the method returns.
    const TProgramSettings& g = m_settings;
    AMemo << QStringLiteral("Check directories----");
    // Each folder is asked for only when its turn comes, so a check that
    // fails early does not resolve the folders after it.
    const QList<std::pair<QString, std::function<QString()>>> checks = {
        {QStringLiteral("GetRootIndex"), [this] { return GetRootIndex(); }},
        {QStringLiteral("GetRootSearch"), [this] { return GetRootSearch(); }},
        {QStringLiteral("GetRootIngekomen"), [this] { return GetRootIngekomen(); }},
        {QStringLiteral("GetrootPubl"), [this] { return GetrootPubl(); }},
        {QStringLiteral("GetRootHistory"), [this] { return GetRootHistory(); }},
        {QStringLiteral("PublicationPreLocation"), [&g] { return g.Publication.PublicationPreLocation; }},
        {QStringLiteral("PublicationPostLocation"), [&g] { return g.Publication.PublicationPostLocation; }},
        {QStringLiteral("GetrootIcons"), [this] { return GetrootIcons(); }},
        {QStringLiteral("Ctemp"), GetTempDir},
        // The user's roaming folder of the programs' settings.
        {QStringLiteral("Roaming"),
         [] { return expandSettingsPath(QStringLiteral("%AppData%\\%Publisher%")); }},
    };
    bool allPassed = true;
    for (const auto& [label, folderOf] : checks) {
        // Resolved once, so the path written to the memo is the very one that was tested.
        const QString folder = folderOf();
        const bool found = settingsFolderExists(folder);
        AMemo << label + QLatin1Char(':') + folder +
                     (found ? QStringLiteral("<(ok)") : QStringLiteral("(not found)"));
        // If GetRootIngekomen, the third check, is missing, the memo gains five lines: the
        // heading, two ok lines, the "(not found)" line and the closing line without "OK". When
        // all ten pass it gains twelve.
        if (!found) {
            allPassed = false;
            break;
        }
    }
    AMemo << (allPassed ? QStringLiteral("Check directories====OK")
                        : QStringLiteral("Check directories===="));
}

QString GetAppsRoot()
{
    // The temporary TPaths lives until the result has been made, and the text is returned by
    // value, so nothing refers to it afterwards.
    return TPaths(ProgramSettings()).GetAppsRoot();
}

} // namespace tavo
