/*
 * Fetches web templates, settings packages and portal login lines, and builds the web and mail
 * addresses the program opens. Addresses read through DeploymentSetting come from environment
 * variables and are empty when unset, so callers have to handle an empty address. Downloads pass
 * through DownloadToFile, which adds the configured CA file; settings take a stricter route that
 * demands https and narrows the file's permissions. SettingsDownload goes from e-mail address to
 * company folder, local package and decrypted settings, in that order. The last function writes
 * the shared settings to an ini file.
 */
#include "settings/webtemplates.h"

#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/settingsfiles.h"
#include "settings/tavopubl.h"
#include "settings/tavosystem.h"
#include "settings/tavouser.h"

#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "foundation/shell.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace tavo {

namespace {

// Accepts both kinds of separator. Without one, both searches give -1, so the cut starts at 0 and
// the whole text is returned; "C:\web\a.html" gives "a.html".
QString fileNameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// The colon counts as well, so a drive-relative name such as "C:a.html" is taken for a path. An
// empty text passes as a bare name, which DownloadCompanyIni relies on for its optional subfolder.
bool isBareName(const QString& name)
{
    return !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) && !name.contains(u':');
}

// Stops at whichever of CR or LF comes first, so a line ended by CR LF does not keep a trailing
// CR. Text without a line break is returned whole.
QString firstLine(const QString& text)
{
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

// An unset variable and one holding blanks both give an empty text, so callers need one isEmpty
// test. The environment is read again on each call; nothing is cached here.
QString DeploymentSetting(const char* variable)
{
    return qEnvironmentVariable(variable).trimmed();
}

QString CompaniesBaseUrl()
{
    return DeploymentSetting(kCompaniesBaseUrlVariable);
}

QString SocialSearchUrl()
{
    return DeploymentSetting(kSocialSearchUrlVariable);
}

QString ProfessionalSearchUrl()
{
    return DeploymentSetting(kProfessionalSearchUrlVariable);
}

QString DownloadCaFile()
{
    return DeploymentSetting(kDownloadCaFileVariable);
}

bool DownloadToFile(const QString& url, const QString& file, QString* error, TDownloadReport* report)
{
    return DownloadUrlToFile(url, file, DownloadCaFile(), error, report);
}

// Settings carry the office's passwords: they come only over https and are
// readable by the user alone once here.
static bool DownloadSettingsFile(const QString& url, const QString& file, QString* error)
{
    // Tested before the transfer starts, so a refused address leaves the target file untouched.
    if (!url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        if (error)
            *error = QStringLiteral("Instellingen worden alleen via https gedownload: %1").arg(url);
        return false;
    }
    if (!DownloadToFile(url, file, error))
        return false;
    QFile::setPermissions(LocalPath(file), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// ---- web templates ----

QString GetWwwTemplate(const TPaths& APaths, const QString& AName, bool AShowNotice)
{
    // A bare name is looked up in the template root, while a name with a separator or colon is
    // used as the path it is: "a.html" is joined to the root, "C:\web\a.html" is not.
    const QString path =
        isBareName(AName) ? PathJoin(expandSettingsPath(APaths.GetRootTemplatesWww()), AName) : AName;
    if (LocalFileExists(path))
        return path;
    if (AShowNotice)
        ShowMessageAtTopLeft(QStringLiteral("GetWwwTemplate: File not available:\n\r%1").arg(path));
    // The path is returned only when the template is in place afterwards. Since the download
    // demands expert mode, other users get an empty text for a missing template.
    return DownloadWwwTemplate(path) ? path : QString();
}

bool LoadWwwTemplate(const TPaths& APaths, QStringList& AStrings, const QString& AName)
{
    // May start a download when the template is missing. AStrings is assigned only after the file
    // has been read, so a failure leaves the caller's list as it was.
    const QString path = GetWwwTemplate(APaths, AName, true);
    if (path.isEmpty())
        return false;
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AStrings = text.split(QLatin1Char('\n'));
    // A final line break makes split return one empty item too many: "a\nb\n" gives "a", "b" and
    // "". One such item is dropped, so a deliberate blank line before it survives, and an empty
    // file gives an empty list.
    if (!AStrings.isEmpty() && AStrings.constLast().isEmpty())
        AStrings.removeLast();
    return true;
}

bool DownloadWwwTemplate(const QString& AFilename)
{
    // The mode is tested before the file, so outside expert mode the answer is false whether or
    // not the template exists.
    if (!ExpertMode()) {
        ShowMessageAtTopLeft(QStringLiteral("You need to be in expertmode to install:%1").arg(AFilename));
        return false;
    }
    // A template the office has adapted is never replaced by the maker's.
    if (LocalFileExists(AFilename)) {
        LogLine(QStringLiteral("Template %1 exists: not downloaded").arg(AFilename));
        // True means that the template is present, not that something was fetched.
        return true;
    }
    const QString baseUrl = TemplatesDownloadUrl();
    QString error;
    bool ok = false;
    if (baseUrl.isEmpty()) {
        error = QStringLiteral("geen adres van de sjablonenmap ingesteld (%1)")
                    .arg(QString::fromLatin1(kTemplatesDownloadUrlVariable));
    } else {
        const QString folder = QFileInfo(LocalPath(AFilename)).absolutePath();
        // The file name is appended to the base address without a separator, so the base has to
        // bring its own final slash. A "#" would start the fragment of a URL, so it is requested
        // as "_": "a#b.html" is fetched as "a_b.html" but stored under its own name.
        if (!QDir().mkpath(folder))
            error = QStringLiteral("Kan map %1 niet maken").arg(folder);
        else
            ok = DownloadToFile(baseUrl + fileNameOf(AFilename).replace(QLatin1Char('#'), QLatin1Char('_')),
                                AFilename, &error);
    }
    if (!ok)
        LogLine(error);
    ShowMessageAtTopLeft(
        (ok ? QStringLiteral("Downloaded:%1") : QStringLiteral("Download failed:%1")).arg(AFilename));
    return ok;
}

// ---- settings download ----

TEmailParts SplitEmailAddress(const QString& AEmail)
{
    QString address = AEmail;
    address.remove(QLatin1Char(' '));
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0) {
        ShowMessage(AEmail + QStringLiteral("\ris not a legal e-mail address"));
        return {};
    }
    TEmailParts parts;
    parts.user = address.left(at).replace(QLatin1Char('.'), QLatin1Char('_'));
    parts.domain = address.mid(at + 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return parts;
}

QString AllInOneIxiFile()
{
    return PathJoin(PathJoin(GetHomeFolder(), QStringLiteral("Velkaro")), QStringLiteral("AllInOne.ixi"));
}

// Creates the folder first because the download writes into it. When that fails the user gets a
// notice and the path is returned all the same, so a returned path does not prove that the folder
// exists.
QString GetAllInOneIxiPath()
{
    const QString file = AllInOneIxiFile();
    const QString folder = QFileInfo(LocalPath(file)).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        ShowMessageAtTopLeft(QStringLiteral("Directory for %1 could not be created").arg(file));
    return file;
}

// Builds base, domain and user as nested folders, each closed by a slash: "firm_nl" and "a_b" give
// the base followed by "firm_nl/a_b/". An empty base gives an empty result, which callers read as
// "not configured". SettingsDownload asks for lower case; the ini and login downloads keep the
// case as typed.
QString CompanyFolderUrl(const TEmailParts& AParts, bool lowerCase)
{
    const QString base = CompaniesBaseUrl();
    if (base.isEmpty())
        return {};
    QString url = base + (lowerCase ? AParts.domain.toLower() : AParts.domain) + QLatin1Char('/');
    if (!AParts.user.isEmpty())
        url += (lowerCase ? AParts.user.toLower() : AParts.user) + QLatin1Char('/');
    return url;
}

bool ReadDecryptedSettings(const QString& AFilename, TProgramSettings& settings, QString* error)
{
    TProgramSettings& g = settings;
    // From the first reader on, the run's settings may hold the package's.
    g.Files.SettingsPackageRead = true;
    QString why;
    // The three readers take their own part from the same package, and the chain stops at the
    // first that fails. If the company part fails, the system and user parts have already been
    // applied; why holds the reason of the reader that stopped.
    const bool ok = g.ThisSystem.Edit()->IniEncryptedRead(AFilename, &why, &g.Database) &&
                    g.ThisUser.Edit()->IniEncryptedRead(AFilename, &why) &&
                    g.ThisCompany.Edit()->IniEncryptedRead(AFilename, &why);
    if (!ok) {
        LogLine(why);
        ShowTimedMessage(QStringLiteral("Error Reading Decrypted Settings"));
        if (error)
            *error = why;
    }
    return ok;
}

bool SettingsDownload(const QString& AEmail, TProgramSettings& settings, QString* error)
{
    // Stores the reason for a caller that asked for one and returns false, so each failure below
    // is a single return.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const TEmailParts parts = SplitEmailAddress(AEmail);
    const QString folder = CompanyFolderUrl(parts, true);
    if (folder.isEmpty())
        return fail(QStringLiteral("Geen adres van de bedrijvenmap ingesteld (%1)")
                        .arg(QString::fromLatin1(kCompaniesBaseUrlVariable)));
    const QString url = folder + QStringLiteral("AllInOne.ixi");
    const QString target = GetAllInOneIxiPath();
    // The previous package goes first, so a failed download cannot leave an older one behind that
    // would be taken for the new. If it cannot be removed, nothing is downloaded.
    if (LocalFileExists(target) && !QFile::remove(LocalPath(target)))
        return fail(QStringLiteral("Kan %1 niet verwijderen").arg(target));

    LogLine(QStringLiteral("Downloading from ") + AEmail + QStringLiteral(" to ") + target);
    QString why;
    if (!DownloadSettingsFile(url, target, &why)) {
        LogLine(QStringLiteral("Failed Downloading %1 to %2").arg(url, target));
        return fail(why);
    }
    LogLine(QStringLiteral("Succesful download %1 to %2").arg(url, target));
    // Declining is not a failure: the package stays at the target and the result is true, although
    // no setting has changed. Callers cannot tell from the result whether the settings were read.
    if (MessageDlg(QStringLiteral("Process user settings (%1)?").arg(AEmail), MsgDlgType::mtConfirmation,
                   mbOKCancel) != mrOk)
        return true;
    if (!ReadDecryptedSettings(target, settings, &why)) {
        ShowMessageAtTopLeft(QStringLiteral("Error Reading Decrypted Settings"));
        return fail(why);
    }
    LogLine(QStringLiteral("Succesful %1 download and Decrypted %2").arg(url, target));
    return true;
}

bool DownloadCompanyIni(const QString& AEmail, const QString& AName, const QString& ASub)
{
    QString url = CompanyFolderUrl(SplitEmailAddress(AEmail), false);
    // AName ends up in both the address and the local file name, and ASub in the address, so
    // separators, colons and ".." are refused before either is built. An empty ASub passes and
    // simply adds no folder.
    if (url.isEmpty() || !isBareName(AName) || !isBareName(ASub) || AName.contains(QStringLiteral("..")) ||
        ASub.contains(QStringLiteral("..")))
        return false;
    if (!ASub.isEmpty())
        url += ASub + QLatin1Char('/');
    url += AName + QStringLiteral(".ini");
    QString error;
    // The local name is made from AName alone. Downloads of the same name from different
    // subfolders therefore share one file in the temporary folder, and it should be read before
    // the next such call.
    const bool ok = DownloadSettingsFile(url, GetTempDir() + AName + QStringLiteral(".ini"), &error);
    if (!ok)
        LogLine(error);
    return ok;
}

QString DownloadUserIdFromCompanyIni(const QString& AEmail, const QString& AName, const QString& ASub)
{
    // An empty result stands both for a failed download and for an ini file without a UserID.
    if (!DownloadCompanyIni(AEmail, AName, ASub))
        return {};
    const QString file = GetTempDir() + AName + QStringLiteral(".ini");
    // Declared outside the inner block, which ends the ini object before the file is removed.
    QString id;
    {
        TMemIniFile ini(file);
        id = ini.ReadString(QStringLiteral("user"), QStringLiteral("UserID"), QString());
    }
    if (!id.isEmpty())
        QFile::remove(LocalPath(file));
    return id;
}

// ---- web users ----

QString ParseWebUserLine(const QString& AAnswer, const QString& AEmail)
{
    const QString line = firstLine(AAnswer);
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == line.size() - 1)
        return {};
    // The entry must belong to the address asked for, whatever the case of the letters. The line
    // is later returned as received, so it keeps the server's spelling of the address.
    if (line.left(colon).compare(AEmail.trimmed(), Qt::CaseInsensitive) != 0)
        return {};
    // One entry of the portal's password list: nothing that could split it
    // into two entries or carry a second field.
    for (const QChar c : line) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return {};
    }
    if (line.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return {};
    return line;
}

QString WebUserLookup(const QString& AEmail)
{
    const QString local = GetTempDir() + QStringLiteral("login.txt");
    LogLine(QStringLiteral("CleanUp:") + local);
    // An answer left from an earlier lookup must not be mistaken for this one. A failed removal is
    // only logged, because the file is read solely after a successful download.
    if (LocalFileExists(local) && !QFile::remove(LocalPath(local)))
        LogLine(QStringLiteral("Existing file (%1 could not be deleted").arg(local));

    const qsizetype at = AEmail.indexOf(QLatin1Char('@'));
    TEmailParts parts;
    // The address is split here rather than by SplitEmailAddress, which would show a message for a
    // malformed one. Dots are replaced before encoding: a user part "a/b.c" becomes "a%2Fb_c".
    if (at >= 0) {
        // Each part one path segment, whatever the address holds ("/", "?",
        // "#", "%" never change the address asked for).
        parts.user = QString::fromLatin1(
            QUrl::toPercentEncoding(AEmail.left(at).trimmed().replace(QLatin1Char('.'), QLatin1Char('_'))));
        parts.domain = QString::fromLatin1(QUrl::toPercentEncoding(
            AEmail.mid(at + 1).trimmed().replace(QLatin1Char('.'), QLatin1Char('_'))));
    }
    // Without an "@" both parts are still empty here; the test on at below turns such an address
    // away before any request is made.
    const QString folder = CompanyFolderUrl(parts, false);
    const QString url = folder + QStringLiteral("login.txt");
    // The line goes into the portal's password list: it must come from the
    // maker's server itself, never over plain http.
    if (at < 0 || folder.isEmpty() || !url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
        !WebFileDownload(url, local)) {
        LogLine(QStringLiteral("Download <") + AEmail + QStringLiteral("> failed:") + url);
        return {};
    }
    QFile file(LocalPath(local));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One line is enough, so at most 64 KiB is read however large the answer is.
    const QString line = ParseWebUserLine(QString::fromUtf8(file.read(64 * 1024)), AEmail);
    if (line.isEmpty())
        LogLine(QStringLiteral("Download <") + AEmail + QStringLiteral("> gives no line for this address:") +
                url);
    return line;
}

void WebUsersClassify(const QStringList& AEmails, QStringList& AUsers)
{
    for (const QString& email : AEmails) {
        const QString line = WebUserLookup(email);
        // A lookup without a usable line changes nothing, so entries already in the list for that
        // address stay.
        if (line.isEmpty())
            continue;
        if (!AUsers.join(QLatin1Char('\n')).contains(email, Qt::CaseInsensitive)) {
            AUsers.append(line);
        } else {
            // Runs from the end so that a removal does not shift the items still to be visited.
            for (qsizetype i = AUsers.size() - 1; i >= 0; --i) {
                if (AUsers.at(i).startsWith(email))
                    AUsers.removeAt(i);
            }
            AUsers.append(line);
        }
    }
    AUsers.removeDuplicates();
    AUsers.sort();
}

// ---- addresses and mail ----

QString PercentEncode(const QString& AText)
{
    // Everything outside 0-9, A-Z and a-z is encoded, the unreserved marks
    // included, as UTF-8 bytes.
    return QString::fromLatin1(AText.toUtf8().toPercentEncoding(QByteArray(), QByteArrayLiteral("-._~")));
}

QString MailtoUrl(const QString& ATo, const QString& ASubject, const QString& ABody, const QString& ACc,
                  const QString& ABcc)
{
    QString url = QStringLiteral("mailto:") + ATo;
    QStringList parts;
    if (!ASubject.isEmpty())
        parts << QStringLiteral("subject=") + PercentEncode(ASubject);
    if (!ABody.isEmpty())
        parts << QStringLiteral("body=") + PercentEncode(ABody);
    if (!ACc.isEmpty())
        parts << QStringLiteral("cc=") + ACc;
    if (!ABcc.isEmpty())
        parts << QStringLiteral("bcc=") + ABcc;
    if (!parts.isEmpty())
        url += QLatin1Char('?') + parts.join(QLatin1Char('&'));
    return url;
}

bool OpenMailto(const QString& ATo, const QString& ASubject, const QString& ABody, const QString& ACc,
                const QString& ABcc)
{
    return ShellOpen(MailtoUrl(ATo, ASubject, ABody, ACc, ABcc));
}

// An empty recipient gives false without opening anything, whereas OpenMailto would open a message
// without one.
bool OpenMailtoIfAddress(const QString& ATo, const QString& ASubject, const QString& ABody,
                         const QString& ACc, const QString& ABcc)
{
    return !ATo.isEmpty() && OpenMailto(ATo, ASubject, ABody, ACc, ABcc);
}

QString LastNameWithoutPrefix(const QString& AName)
{
    // One dot anywhere makes the dot the separator; otherwise it is the space. "A. de Wit" is
    // therefore cut after the dot and gives "de Wit", while "A de Wit" is cut at the last space
    // and gives "Wit".
    const QChar separator = AName.contains(QLatin1Char('.')) ? QLatin1Char('.') : QLatin1Char(' ');
    // Stops at index 1, so a separator in first position does not count. A name without any other
    // separator falls through to the empty result.
    for (qsizetype i = AName.size() - 1; i >= 1; --i) {
        if (AName.at(i) == separator) {
            QString rest = AName.mid(i + 1);
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
            return rest;
        }
    }
    return {};
}

QString TwitterSearchUrl(const QString& AWord1, const QString& AWord2)
{
    return SocialSearchUrl() + QStringLiteral("/#!/search/realtime/") + AWord1 + QLatin1Char(' ') + AWord2;
}

QString LinkedInSearchUrl(const QString& AWord1, const QString& AWord2)
{
    QString words = AWord1 + QLatin1Char(' ') + AWord2;
    // Done after joining, so spaces inside either word are encoded too: "a b" and "c" become
    // "a%20b%20c".
    words.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return ProfessionalSearchUrl() + QStringLiteral("/search/results/all/?keywords=") + words +
           QStringLiteral("&origin=GLOBAL_SEARCH_HEADER");
}

// For callers that need no reason for a failure: it goes to the log and they get the result alone.
bool WebFileDownload(const QString& AUrl, const QString& AFilename)
{
    QString error;
    const bool ok = DownloadToFile(AUrl, AFilename, &error);
    if (!ok)
        LogLine(error);
    return ok;
}

QString ManualPageUrl()
{
    return DeploymentSetting(kManualPageUrlVariable);
}

QString GroupManualPageUrl()
{
    return DeploymentSetting(kGroupManualPageUrlVariable);
}

QString HelpPagesUrl()
{
    return DeploymentSetting(kHelpPagesUrlVariable);
}

// The environment setting takes precedence over the configured web root. A missing final slash is
// added so that page names can be appended directly, but an empty base stays empty instead of
// turning into "/".
QString ProjectPagesBase(const TPaths& APaths)
{
    QString base = DeploymentSetting(kProjectPagesBaseVariable);
    if (base.isEmpty())
        base = APaths.GetHttpWWWRoot();
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString ProjectOverviewFile(const TPaths& APaths)
{
    const QString file = DeploymentSetting(kProjectOverviewFileVariable);
    // The setting names a complete file and is returned unchanged. The fallback name is appended
    // directly to the temporary folder, which must therefore end in a separator.
    return file.isEmpty() ? APaths.GetMyTempDir() + QStringLiteral("bsprojects.html") : file;
}

QString PublishHelpUrl()
{
    return DeploymentSetting(kPublishHelpUrlVariable);
}

QString WebSearchStartUrl()
{
    const QString url = DeploymentSetting(kWebSearchStartUrlVariable);
    // Has a built-in fallback, so unlike the plain settings around it this address is never empty.
    return url.isEmpty() ? QStringLiteral("https://www.google.com/") : url;
}

QString HtmlEditorPageUrl()
{
    return DeploymentSetting(kHtmlEditorPageUrlVariable);
}

QString StorageHelpUrl()
{
    return DeploymentSetting(kStorageHelpUrlVariable);
}

QString BrowserHomeUrl()
{
    return DeploymentSetting(kBrowserHomeUrlVariable);
}

QString WhatsNewUrl()
{
    return DeploymentSetting(kWhatsNewUrlVariable);
}

QString TeamsLoginUrl()
{
    return DeploymentSetting(kTeamsLoginUrlVariable);
}

QString GetManualPageUrl(const TTavoUser& user)
{
    const QString group = GroupManualPageUrl();
    const QString domain = DeploymentSetting(kManualGroupMailDomainVariable);
    bool inGroup = false;
    // Names in the comma list are trimmed and compared regardless of case. The test for an empty
    // Username matters because a blank entry trims to an empty text and would otherwise match a
    // user without a name.
    for (const QString& name :
         DeploymentSetting(kManualGroupUsersVariable).split(QLatin1Char(','), Qt::SkipEmptyParts))
        inGroup = inGroup || (!user.Username.isEmpty() &&
                              name.trimmed().compare(user.Username, Qt::CaseInsensitive) == 0);
    // Without the test for an empty domain, the search would be for "@" alone and nearly any mail
    // address would put the user in the group.
    if (!domain.isEmpty() && user.MyEmail.contains(QLatin1Char('@') + domain))
        inGroup = true;
    // A member of the group still gets the general manual when no group page has been set.
    return inGroup && !group.isEmpty() ? group : ManualPageUrl();
}

bool AllUsersIniWrite(const QString& AFilename, const TProgramSettings& settings)
{
    // A new file is created only with the user's consent. Declining returns false without the
    // failure message at the end.
    if (!LocalFileExists(AFilename)) {
        if (MessageDlg(QStringLiteral("Filename:") + AFilename +
                           QStringLiteral("\" bestaat niet. aanmaken ?"),
                       MsgDlgType::mtInformation, mbNo | mbOK) != mrOk)
            return false;
        const QString folder = QFileInfo(LocalPath(AFilename)).absolutePath();
        QDir().mkpath(folder);
    }
    const TProgramSettings& g = settings;
    const TTavoSystem& s = g.ThisSystem.Get();
    const QString location = QStringLiteral("Location");
    // An exception and a false result from UpdateFile both end at the message below; an exception
    // also leaves its text in the log.
    try {
        TMemIniFile ini(AFilename);
        auto put = [&ini](const QString& section, const char* key, const QString& value) {
            ini.WriteString(section, QString::fromLatin1(key), value);
        };
        auto putBool = [&ini](const QString& section, const char* key, bool value) {
            ini.WriteBool(section, QString::fromLatin1(key), value);
        };
        put(location, "ProjectIndexPath", s.IndexRoot);
        put(location, "Searchroot", s.SearchRoot);
        put(location, "Ingekomenroot", s.IngekomenRoot);
        put(location, "Publroot", s.Publroot);
        put(location, "Historyroot", s.HistoryRoot);
        put(location, "Werkroot", s.WerkRoot);
        put(location, "PublPre", s.PublPre);
        put(location, "PublPost", s.PublPost);
        put(location, "TemplatesRoot", s.TemplatesRoot);
        put(location, "IconsRoot", s.IconsRoot);
        put(location, "Appsroot", s.AppsRoot);
        put(location, "Scansroot", s.ScansRoot);
        // Written as TPaths works it out, not copied from a field of the system record as its
        // neighbours are; the same holds for PublishForward.
        put(location, "HttpWWW", TPaths(g).GetHttpWWWRoot());
        put(location, "TempHtmlLocation", s.TempHtmlRoot);
        put(location, "MailPre", s.MailPre);
        put(location, "MailPost", s.MailPost);
        putBool(location, "PublishForward", TPaths(g).PublishForwardEnabled());
        put(QStringLiteral("Application"), "AppAdres", s.AppAdres);
        // The version is stored under the key AppLodra, so code reading it back must use that name
        // and not the field's.
        put(QStringLiteral("Application"), "AppLodra", s.AppVersie);
        putBool(QStringLiteral("Setting"), "WitDescr", g.Documents.SaveWithDescription);
        put(QStringLiteral("Adres"), "MyGoogleLocation", g.ThisUser.Get().MyGoogleLocation);
        put(location, "Newsgroupext", g.Legacy.NewsgroupExtLegacy);
        putBool(location, "SendCopyToNewsGroup", g.Legacy.SendCopyToNewsGroupSwitch);
        const QString letters = QStringLiteral("Letters");
        put(letters, "brief", g.Documents.LetterPrefixBrief);
        put(letters, "verslag", g.Documents.LetterPrefixVerslag);
        put(letters, "overig", g.Documents.LetterPrefixOverig);
        put(letters, "spreadsheet", g.Documents.LetterPrefixSpreadsheet);
        const QString templates = QStringLiteral("Templates");
        put(templates, "brief", g.Documents.TemplateBrief);
        put(templates, "verslag", g.Documents.TemplateVerslag);
        // The keys here differ from those under Letters: what is "overig" and "spreadsheet" there
        // is "tekst" and "excel" here. Changing one section to match the other would change the
        // file's format.
        put(templates, "tekst", g.Documents.TemplateOverig);
        put(templates, "excel", g.Documents.TemplateSpreadsheet);
        if (ini.UpdateFile())
            return true;
    } catch (const std::exception& e) {
        LogLine(QString::fromUtf8(e.what()));
    }
    // The file that failed is the one named.
    ShowMessage(QStringLiteral("Initialisatie van AllUsers (") + AFilename + QStringLiteral(") mislukt"));
    return false;
}

} // namespace tavo
