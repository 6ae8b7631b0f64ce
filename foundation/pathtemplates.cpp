/*
 * Turns templates with %name% tokens into paths and builds the named ini, data and desktop
 * locations. Most ini and data locations pass a template to ExpandVariables, which replaces tokens
 * in table order with values from the environment, constants and the globals ApplicationNameDir
 * and ApplicationNameIni, so those globals must be set before a location using them is asked for.
 * Locations tied to the program file start from ExeFileName, which SetExeFileName can redirect.
 * Some routines also probe folders or show messages, so asking for a path can have visible
 * effects.
 */
#include "foundation/pathtemplates.h"

#include "foundation/strings.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "platform/winenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

namespace tavo {

QString ApplicationNameDir;
QString ApplicationNameIni;
QString UserRoamingServer;

namespace {

const QString crlf = QStringLiteral("\r\n");

// A static inside a function is built on first use, so the override can be set or read whatever
// the initialisation order of other globals. The reference returned lets SetExeFileName write
// through it.
QString& exeOverride()
{
    static QString path;
    return path;
}

QString lastPathPart(const QString& path)
{
    const QString p = WithoutTrailingDelimiter(path);
    // Both separators count, since a profile folder may come in Windows or local form. Without a
    // separator cut is -1 and the whole text is returned; "/home/jan" gives "jan".
    const qsizetype cut = std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/')));
    return p.mid(cut + 1);
}

QString changeExt(const QString& path, const QString& ext)
{
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last separator: "/opt/app.d/tool" becomes "/opt/app.d/tool.ini",
    // while "/opt/tool.exe" becomes "/opt/tool.ini". With neither dot nor separator both are -1
    // and the extension is simply appended.
    return (dot > sep ? path.left(dot) : path) + ext;
}

} // namespace

const std::vector<PathPlaceholder>& PathPlaceholders()
{
    // The table is built once but holds functions, so the globals and the environment are read at
    // each expansion, not when the table is made. The order of the rows matters, because a value
    // may itself contain a token.
    static const std::vector<PathPlaceholder> table = {
        {"Publisher", [] { return QString::fromLatin1(kPublisher); }},
        {"ApplicationNameDir", [] { return ApplicationNameDir; }},
        {"ApplicationNameIni", [] { return ApplicationNameIni; }},
        {"ProgramData", [] { return GetEnvVar(QStringLiteral("ProgramData")); }},
        {"appdatarvserver",
         [] {
             // This value contains %username%, which the same pass expands only because the
             // username row comes later. Moved below that row, it would leave the token in the
             // text and bring up the unknown-variable message.
             return QStringLiteral("K:\\Appdata\\users\\%username%\\") + ApplicationNameDir +
                    QLatin1Char('\\') + ApplicationNameIni + QStringLiteral(".ini");
         }},
        {"username", [] { return GetEnvVar(QStringLiteral("username")); }},
        {"userprofile", [] { return GetEnvVar(QStringLiteral("userprofile")); }},
        {"userprofileName", [] { return lastPathPart(GetEnvVar(QStringLiteral("userprofile"))); }},
        {"homepath", [] { return GetEnvVar(QStringLiteral("homepath")); }},
        {"homedrive", [] { return GetEnvVar(QStringLiteral("homedrive")); }},
        {"AppDataRV",
         [] {
             return GetEnvVar(QStringLiteral("AppData")) + QLatin1Char('\\') + QLatin1String(kPublisherRV);
         }},
        {"AppData", [] { return GetEnvVar(QStringLiteral("AppData")); }},
        {"LocalAppDataRV",
         [] {
             return GetEnvVar(QStringLiteral("LocalAppData")) + QLatin1Char('\\') +
                    QLatin1String(kPublisherRV);
         }},
        {"LocalAppData", [] { return GetEnvVar(QStringLiteral("LocalAppData")); }},
        {"Tavodrive",
         [] {
             const QString drive = GetEnvVar(QStringLiteral("TavoDrive"));
             // The fallback has no trailing separator because the templates write their own "\"
             // after the token.
             return drive.isEmpty() ? QStringLiteral("K:") : drive;
         }},
    };
    return table;
}

namespace {

QString standardFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

} // namespace

// ------------------------------------------------------------- expansion

QString GetEnvVar(const QString& name)
{
    return WindowsEnvironmentValue(name);
}

void EnvironmentVariablesExpand(QString& text)
{
    ExpandPathPlaceholders(text, PathPlaceholders());
}

namespace {

// Whether the text holds "%name%" in any case. A token starts at a '%': only
// those places are compared, not the whole text for every placeholder (this
// runs for every settings path).
bool holdsPlaceholder(const QString& text, const QString& name)
{
    const qsizetype end = name.size() + 1; // the closing '%', counted from the opening one
    // For "username" end is 9: with the opening "%" at 0 the closing one must be at 9. The bound
    // keeps that position inside the text. After a mismatch the search resumes at the next "%", so
    // the end of one token is also tried as the start of another.
    for (qsizetype at = text.indexOf(QLatin1Char('%')); at >= 0 && at + end < text.size();
         at = text.indexOf(QLatin1Char('%'), at + 1)) {
        if (text.at(at + end) == QLatin1Char('%') &&
            QStringView(text).mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void ExpandPathPlaceholders(QString& text, const std::vector<PathPlaceholder>& table)
{
    for (const PathPlaceholder& p : table) {
        // Testing first also means that value() is called only for placeholders that occur in the
        // text.
        if (holdsPlaceholder(text, p.name))
            text.replace(QLatin1Char('%') + p.name + QLatin1Char('%'), p.value(), Qt::CaseInsensitive);
    }
    // A template led by a folder of this machine (%ProgramData%, %AppData%
    // from the environment) is a local path: the template's "\" are its
    // separators, and one kind of them is what the user is shown.
    if (DelimiterOf(text) == u'/')
        text.replace(u'\\', u'/');
    if (text.contains(QLatin1Char('%')))
        ShowMessage(QStringLiteral("Variable unknown in EnvironmentVariablesExpand") + crlf + text);
}

QString ExpandVariables(const QString& pathTemplate)
{
    QString text = pathTemplate;
    EnvironmentVariablesExpand(text);
    return text;
}

// ------------------------------------------------------------- program file

QString ExeFileName()
{
    if (!exeOverride().isEmpty())
        return exeOverride();
    return QCoreApplication::applicationFilePath();
}

void SetExeFileName(const QString& path)
{
    exeOverride() = path;
}

QString GetApplicationName()
{
    return ExtractFileNameNoExt(ExeFileName()).toLower();
}

// ------------------------------------------------------------- named locations

QString GetVekThisAppIni()
{
    return changeExt(ExeFileName(), QStringLiteral(".ini"));
}

QString GetExeIniFile()
{
    // Differs from GetVekThisAppIni only in the case of the extension.
    return changeExt(ExeFileName(), QStringLiteral(".INI"));
}

QString GetVekUserAppIni()
{
    return ExpandVariables(
        QStringLiteral("%appdata%\\%publisher%\\%ApplicationNameDir%\\%ApplicationNameIni%.ini"));
}

QString GetVekUserTavoIni()
{
    return ExpandVariables(QStringLiteral("%Appdata%\\%Publisher%\\tavo\\tavo.ini"));
}

QString GetVekUserAppDataPath(const QString&)
{
    // The result ends in a delimiter, unlike that of GetVekUserAppDataPathLocal, so a file name
    // can be appended directly.
    return ExpandVariables(QStringLiteral("%TAVODRIVE%\\Appdata\\users\\%username%\\%applicationnamedir%\\"));
}

QString GetVekUserAppDataPathLocal()
{
    return ExpandVariables(QStringLiteral("%LocalAppData%\\%Publisher%"));
}

QString GetVekAllUsersAppDataPath()
{
    // The shared folder on the drive wins whenever it exists. The machine folder is the fallback
    // and is returned even when it is missing, after a message, so a result does not prove that
    // the folder exists.
    const QString shared = ExpandVariables(QStringLiteral("%TAVODRIVE%\\Appdata\\Users\\AllUsers\\tavo"));
    if (LocalDirectoryExists(shared))
        return shared;
    const QString machine = ExpandVariables(QStringLiteral("%ProgramData%\\%publisher%\\tavo"));
    if (!LocalDirectoryExists(machine))
        ShowMessage(machine + crlf + QStringLiteral("GetVekAllUsersAppDataPath not found"));
    return machine;
}

QString GetVekAllUserAppIni()
{
    const QString folder = GetVekAllUsersAppDataPath();
    return folder + DelimiterOf(folder) + ApplicationNameIni + QStringLiteral(".ini");
}

QString GetVekAppIniData()
{
    // This prefix is shorter than the one in IsOutsideProgramFiles: a program under
    // "C:\ProgramData" takes this branch, yet counts as outside there.
    if (ExeFileName().contains(QLatin1String("c:\\Program"), Qt::CaseInsensitive))
        return ExpandVariables(
            QStringLiteral("%ProgramData%\\%Publisher%\\%ApplicationNameDir%\\%ApplicationNameIni%.ini"));
    return ExpandVariables(
        QStringLiteral("%TAVODRIVE%\\Apps\\%ApplicationNameDir%\\%ApplicationNameIni%.ini"));
}

QString GetVekUserUploadServer()
{
    TIniFile ini(GetVekUserAppIni());
    // Each call replaces the global, with an empty default, so a value from an earlier call is not
    // kept.
    UserRoamingServer =
        ini.ReadString(QStringLiteral("Tavoroaming"), QStringLiteral("RoamingServer"), QString());
    return UserRoamingServer;
}

QString GetVekThisCompanyDataPath()
{
    // The result has two forms: the path of the network ini itself when that file exists,
    // otherwise the text stored under CompanyDataPath in the program's own ini.
    const QString network = QStringLiteral("k:\\Appdata\\netwtavo.ini");
    if (LocalFileExists(network))
        return network;
    const QString ini = GetVekThisAppIni();
    // A missing ini is only reported; the read below still runs.
    if (!LocalFileExists(ini))
        MessageDlg(QStringLiteral("Ini:") + ini, MsgDlgType::mtInformation, mbOK);
    TIniFile file(ini);
    const QString value =
        file.ReadString(QStringLiteral("Company"), QStringLiteral("CompanyDataPath"), QString());
    if (value.isEmpty())
        ShowMessage(QStringLiteral("Initialisatie van [Company] CompanyDataPath (") + ini +
                    QStringLiteral(")=<") + value + QLatin1Char('>'));
    return value;
}

QString GetVeksAppPath()
{
    return GetProgramsFolder() + QLatin1Char('\\') + QLatin1String(kPublisher) + QLatin1Char('\\') +
           ExtractFileNameNoExt(ExeFileName());
}

void TellAppPaths(QStringList& list)
{
    // The rows hold functions, so each location is worked out in the loop below, in this order.
    // Some of them show a message when something is missing, so filling the list can open message
    // boxes.
    const std::pair<const char*, std::function<QString()>> rows[] = {
        {"GetVekThisAppIni ", [] { return GetVekThisAppIni(); }},
        {"GetVekAllUsersAppDataPath ", [] { return GetVekAllUsersAppDataPath(); }},
        {"GetVekUserAppDataPath(') ", [] { return GetVekUserAppDataPath(); }},
        {"GetVekAllUserAppIni ", [] { return GetVekAllUserAppIni(); }},
        {"GetVekUserTavoIni ", [] { return GetVekUserTavoIni(); }},
        {"GetVekUserAppIni ", [] { return GetVekUserAppIni(); }},
        {"GetVekUserAppDataPathLocal ", [] { return GetVekUserAppDataPathLocal(); }},
        {"GetVekThisCompanyDataPath ", [] { return GetVekThisCompanyDataPath(); }},
        {"GetVekAppIniData ", [] { return GetVekAppIniData(); }},
        {"GetVekUserUploadServer ", [] { return GetVekUserUploadServer(); }},
        {"GetVeksAppPath ", [] { return GetVeksAppPath(); }},
    };
    // Both texts go into a single arg call, so a "%1" or "%2" inside a path is not taken for a
    // place marker.
    for (const auto& [label, value] : rows)
        list << QStringLiteral("%1 : %2").arg(QLatin1String(label), value());
}

bool IsOutsideProgramFiles()
{
    return !ExeFileName().contains(QLatin1String("C:\\Program Files"), Qt::CaseInsensitive);
}

// ------------------------------------------------------------- special folders

QString GetProgramsFolder()
{
    // The desktop's menu entries live in the applications folder of the
    // user's data folder.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset and an empty variable are treated alike; the result is then, for example,
    // "/home/jan/.local/share/applications".
    if (data.isEmpty())
        data = HomeFolder() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/applications");
}

QString GetHomeFolder()
{
    return GetEnvVar(QStringLiteral("AppData"));
}

QString GetTempDir()
{
    const QString temp = GetEnvVar(QStringLiteral("temp"));
    if (temp.isEmpty())
        return QStringLiteral("\\");
    // absoluteFilePath separates with "/", so only that character is tested: "/tmp" becomes
    // "/tmp/".
    const QString full = QFileInfo(temp).absoluteFilePath();
    return full.endsWith(QLatin1Char('/')) ? full : full + QLatin1Char('/');
}

QString GetCommonAppDataFolder()
{
    return GetEnvVar(QStringLiteral("ProgramData"));
}

QString GetFavoritesFolder()
{
    return {};
}

QString GetDesktopFolder()
{
    const QString desktop = standardFolder(QStandardPaths::DesktopLocation);
    // Qt reports an undeterminable location as an empty text, which becomes an exception here;
    // GetDocumentsFolder passes the empty text on.
    if (desktop.isEmpty())
        throw ESpecialFolderError(QStringLiteral("Could not find Desktop folder location."));
    return desktop;
}

QString GetDocumentsFolder()
{
    return standardFolder(QStandardPaths::DocumentsLocation);
}

QString GetDownloadsFolder()
{
    QString path = GetDocumentsFolder();
    // The folder is derived from the documents folder by name: "/home/jan/Documents" gives
    // "/home/jan/Downloads". It must also exist on disk, which GetDesktopFolder does not check for
    // its own.
    path.replace(QLatin1String("Documents"), QLatin1String("Downloads"), Qt::CaseInsensitive);
    if (path.isEmpty() || !LocalDirectoryExists(path))
        throw ESpecialFolderError(QStringLiteral("Could not find Download folder location. <") + path +
                                  QLatin1Char('>'));
    return path;
}

QString GetWindowsUserName()
{
    return GetEnvVar(QStringLiteral("username"));
}

// ------------------------------------------------------------- drive mapping

QString SelectFolder(const QString& title, const QString& defaultFolder)
{
    return CurrentUserInteraction().SelectFolder(title, defaultFolder);
}

// False also comes back when saving the mapping fails, after an error box, so it does not always
// mean that the user cancelled.
bool SubstTavoDrive()
{
    const QString appdata = QStringLiteral("K:\\AppData");
    // Tested before asking, so a working drive brings up no picker, and again after each save, so
    // true means that K:\AppData was really reached. A save that does not make it reachable leads
    // to another question.
    while (!LocalDirectoryExists(appdata)) {
        const QString folder = SelectFolder(QStringLiteral("Select your Tavodrive (K:)"), QString());
        if (folder.isEmpty())
            return false; // cancelled: the caller goes on without the drive
        // Only a folder that is a Tavodrive is saved, so a wrong pick never
        // replaces a mapping that may come back (a server that was offline).
        if (!LocalDirectoryExists(folder + QStringLiteral("/AppData")))
            continue;
        QString error;
        if (!SaveDriveFolder(QLatin1Char('K'), folder, &error)) {
            MessageDlg(error, MsgDlgType::mtError, mbOK);
            return false;
        }
    }
    return true;
}

} // namespace tavo
