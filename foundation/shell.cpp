/*
 * Opens files, folders and addresses through xdg-open, starts programs, downloads files and makes
 * or reads shortcuts, answering in the manner of the Windows shell with its error codes and
 * Windows-style paths. Path texts for opening, starting and linking go through LocalPath before
 * the file system sees them. Programs are started detached with their arguments as a list, so no
 * command shell parses them. Shortcuts take two forms, a symbolic link or a desktop entry file,
 * and the quoting and escaping helpers for writing an Exec line have counterparts that undo them
 * in the opposite order for reading. The functions keep no state between calls beyond constant
 * tables and patterns.
 */
#include "foundation/shell.h"

#include "foundation/strings.h"
#include "platform/inifile.h"
#include "platform/libcurl.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace tavo {

namespace {

const QString xdgOpen = QStringLiteral("xdg-open");

// "http:", "mailto:" ... but not a drive letter ("K:").
QString schemeOf(const QString& text)
{
    // The class after the first letter needs one or more characters, so a scheme has at least two:
    // "K:\x" gives "" and goes on as a path, while "MailTo:x" gives "mailto".
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// Compares exactly, so it relies on schemeOf having lower-cased the scheme. A scheme outside the
// list is refused by openText, not tried as a file name.
bool isAllowedScheme(const QString& scheme)
{
    static const QStringList allowed = {"http", "https", "ftp",  "ftps",     "mailto",
                                        "tel",  "sip",   "file", "bimvision"};
    return allowed.contains(scheme);
}

// Starts a program detached, with its arguments as a list and no output.
bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // With the three standard streams on the null device the started program neither reads from
    // nor writes to the terminal of this one.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // True means only that the program was started; its exit code is not known here, so a later
    // failure of xdg-open goes unnoticed.
    return process.startDetached();
}

// Hands an existing local file or folder to xdg-open. The path is absolute,
// so a name that starts with "-" is never read as an option.
bool openLocalPath(const QString& local)
{
    const QFileInfo info(local);
    if (!info.exists())
        return false;
    return startDetached(xdgOpen, {info.absoluteFilePath()});
}

bool openText(const QString& fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    const QString scheme = schemeOf(fileOrUrl);
    if (!scheme.isEmpty()) {
        if (!isAllowedScheme(scheme))
            return false;
        if (scheme == u"file") {
            const QUrl url(fileOrUrl);
            return url.isLocalFile() && openLocalPath(url.toLocalFile());
        }
        const QUrl url(fileOrUrl, QUrl::TolerantMode);
        if (!url.isValid())
            return false;
        // The fully encoded form turns a blank into %20, and the text begins with its scheme, so
        // xdg-open gets one argument that cannot look like an option.
        return startDetached(xdgOpen, {url.toString(QUrl::FullyEncoded)});
    }
    const QString local = LocalPath(fileOrUrl);
    if (QFileInfo::exists(local))
        return openLocalPath(local);
    if (fileOrUrl.startsWith(u"www.", Qt::CaseInsensitive)) // the Windows shell takes these as addresses
        return openText(QStringLiteral("http://") + fileOrUrl);
    return false;
}

// The value of a key of the [Desktop Entry] group of a desktop entry file.
QString desktopEntryValue(const QString& file, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // A later group header switches this off again, so an Exec line of an action group is
            // not mistaken for the main one.
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // The key must match whole, which passes over translated keys such as "Name[nl]" and lines
        // starting with "#". The split is at the first "=", so "Exec=app --a=b" gives "app --a=b".
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// Undoes the escapes of a desktop entry string value.
QString unescapeDesktopString(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // One pass from left to right, so an escaped backslash followed by "n" gives a backslash
        // and an "n", not a line feed. An unknown escape gives its second character, and a lone
        // backslash at the end is kept.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar c = value[++i];
            out += c == u's'   ? QChar(u' ')
                   : c == u'n' ? QChar(u'\n')
                   : c == u't' ? QChar(u'\t')
                   : c == u'r' ? QChar(u'\r')
                               : c;
        } else {
            out += value[i];
        }
    }
    return out;
}

QString escapeDesktopString(const QString& value)
{
    QString out = value;
    // The backslash has to be replaced first; later it would also double the backslashes that the
    // other three replacements add.
    out.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\r', QStringLiteral("\\r"));
    return out;
}

// One argument of an Exec line, quoted as the desktop entry rules ask.
QString quoteExecArgument(const QString& argument)
{
    QString q = argument;
    // Backslashes go first here too, for they are what the next three replacements insert. For
    // example, 50% "a" becomes "50%% \"a\"" with the outer quotes included. The result still needs
    // escapeDesktopString before it is written to the file.
    q.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'`', QStringLiteral("\\`"))
        .replace(u'$', QStringLiteral("\\$"));
    q = u'"' + q + u'"';
    // A single "%" starts a field code in an Exec line, so a literal one is doubled; splitExecLine
    // turns it back.
    q.replace(u'%', QStringLiteral("%%"));
    return q;
}

// The words of an Exec line (after the string unescaping), quotes removed.
QStringList splitExecLine(const QString& exec)
{
    QStringList words;
    QString word;
    // inWord is kept apart from the word's text so that an empty pair of quotes still counts as a
    // word: "/opt/a b/app" -x "" gives three words, the last one empty.
    bool quoted = false, inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Inside quotes a backslash makes the next character literal, which undoes
            // quoteExecArgument; outside quotes a backslash is an ordinary character.
            if (c == u'\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    // Done after the splitting and only for the doubled sign; a field code such as %f stays in the
    // words as it is.
    for (QString& w : words)
        w.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return words;
}

// A filled program target ("C:\Prog\app.exe /p 1234", or with the program in
// quotes) split into the program and its argument text.
void splitProgramTarget(const QString& target, QString& program, QString& arguments)
{
    const QString t = target.trimmed();
    if (t.startsWith(u'"')) {
        const qsizetype close = t.indexOf(u'"', 1);
        // With the closing quote at index 13, as in "C:\A b\x.exe" /q, the program is the 12
        // characters from index 1 and the arguments are "/q". Without a closing quote the whole
        // rest is the program.
        program = close < 0 ? t.mid(1) : t.mid(1, close - 1);
        arguments = close < 0 ? QString() : t.mid(close + 1).trimmed();
        return;
    }
    // Looking for ".exe" before a blank or the end keeps blanks in folder names: C:\My
    // Prog\app.exe /p 1 splits after ".exe". Only a target without such a match is split at its
    // first blank.
    static const QRegularExpression exe(QStringLiteral("\\.exe(?=\\s|$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = exe.match(t);
    const qsizetype end = m.hasMatch() ? m.capturedEnd() : t.indexOf(u' ');
    program = end < 0 ? t : t.left(end);
    arguments = end < 0 ? QString() : t.mid(end).trimmed();
}

size_t writeToFile(char* data, size_t size, size_t count, void* target)
{
    auto* file = static_cast<QSaveFile*>(target);
    const qint64 n = qint64(size * count);
    // Returning fewer bytes than were handed over makes libcurl stop the transfer with a write
    // error, so a full disk ends the download.
    return file->write(data, n) == n ? size * count : 0;
}

// Keeps the windows alive during a download, as every long task here does,
// and tells the progress to whoever asked.
int keepAlive(void* data, curl_off_t size, curl_off_t received, curl_off_t, curl_off_t)
{
    // libcurl gives 0 as the size while the total is unknown, so a progress function must not
    // divide by it unchecked.
    if (const auto* report = static_cast<const TDownloadReport*>(data); report && report->Progress)
        report->Progress(qint64(received), qint64(size));
    // Pending events are handled inside the transfer, so slots and timers of the program can run
    // before DownloadUrlToFile has returned.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // Any other value would abort the transfer.
    return 0;
}

} // namespace

bool ShellOpen(const QString& fileOrUrl)
{
    return openText(fileOrUrl);
}

// Does the same as ShellOpen: xdg-open has no option for the window state, so the opened program
// decides on its size.
bool ShellOpenMaximized(QWidget* /*owner*/, const QString& file)
{
    return openText(file);
}

namespace {

// The file a program or file name means: a bare name is looked up on the
// search path, as the shell does.
QFileInfo shellTarget(const QString& file)
{
    QFileInfo info(LocalPath(file));
    // The mapped path wins when it exists; only a name without "/" or "\" is searched for. When
    // nothing is found, the info keeps the mapped path, from which missingCode derives its answer.
    if (!info.exists() && !file.isEmpty() && !file.contains(u'/') && !file.contains(u'\\')) {
        const QString found = QStandardPaths::findExecutable(file);
        if (!found.isEmpty())
            info.setFile(found);
    }
    return info;
}

// Tells a missing file from a missing folder: for "/opt/none/app" the answer is "file not found"
// when /opt/none exists and "path not found" when it does not. An empty path counts as a missing
// file.
int missingCode(const QFileInfo& info)
{
    return info.filePath().isEmpty() || info.dir().exists() ? SE_ERR_FNF : SE_ERR_PNF;
}

} // namespace

// Checks before starting so that the caller gets a specific code. A folder, a file without execute
// permission and a failed start all give "access denied".
int ShellStartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    const QFileInfo info = shellTarget(program);
    if (program.trimmed().isEmpty() || !info.exists())
        return missingCode(program.trimmed().isEmpty() ? QFileInfo() : info);
    if (!info.isFile() || !info.isExecutable())
        return SE_ERR_ACCESSDENIED;
    return startDetached(info.absoluteFilePath(), arguments, workingFolder) ? ShellExecuteOk
                                                                            : SE_ERR_ACCESSDENIED;
}

int ShellOpenHidden(const QString& file, const QStringList& parameters)
{
    const QFileInfo info = shellTarget(file);
    if (!info.exists())
        return missingCode(info);
    // An executable file is run with its own folder as working folder. Anything else goes to
    // xdg-open, and the parameters are then not used.
    if (info.isFile() && info.isExecutable())
        return ShellStartProgram(info.absoluteFilePath(), parameters, info.absolutePath());
    return openLocalPath(info.absoluteFilePath()) ? ShellExecuteOk : SE_ERR_NOASSOC;
}

// False stands for a missing file, a cancelled choice, a chosen file that is not executable and a
// failed start alike.
bool ShellOpenWith(const QString& file)
{
    const QFileInfo info(LocalPath(file));
    if (!info.isFile())
        return false;
    FileDialogRequest request;
    request.caption = QStringLiteral("Openen met");
    request.initialDir = QStringLiteral("/usr/bin");
    const QString program = CurrentUserInteraction().OpenFileName(request);
    if (program.isEmpty())
        return false;
    const QFileInfo chosen(LocalPath(program));
    if (!chosen.isFile() || !chosen.isExecutable())
        return false;
    return startDetached(chosen.absoluteFilePath(), {info.absoluteFilePath()});
}

bool ShellExplore(const QString& folder)
{
    const QString local = LocalPath(folder);
    // The folder test comes first, because openLocalPath would also open a file.
    return QFileInfo(local).isDir() && openLocalPath(local);
}

// The number is repeated at the start of the listed texts; a code without a text, such as 7, gives
// "Unknown ErrorCode (7)".
QString ShellExecuteErrorText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("0 The operating system is out of memory or resources.");
    case 2:
        return QStringLiteral("2 The specified file was not found");
    case 3:
        return QStringLiteral("3 The specified path was not found");
    case 5:
        return QStringLiteral("5 Windows only: The operating system denied access to the specified file");
    case 6:
        return QStringLiteral("6 Bibliothek forderte separate Datensegmente für jede Task an.");
    case 8:
        return QStringLiteral("8 Windows only: There was not enough memory to complete the operation.");
    case 10:
        return QStringLiteral("10 Wrong Windows version");
    case 11:
        return QStringLiteral("11 The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 12:
        return QStringLiteral("12 Application was designed for a different operating system");
    case 13:
        return QStringLiteral("13 Application was designed for MS-DOS 4.0");
    case 14:
        return QStringLiteral("14 Type of executable unknown.");
    case 15:
        return QStringLiteral("15 Attempt to load a real-mode program");
    case 16:
        return QStringLiteral(
            "16 Attempt to load a second instance of an application with non-readonly data segments");
    case 19:
        return QStringLiteral("19 Attempt to load a compressed application file");
    case 20:
        return QStringLiteral("20 Dynamic-link library (DLL) file failure");
    case 26:
        return QStringLiteral("26 A sharing violation occurred.");
    case 27:
        return QStringLiteral("27 The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral("28 The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("29 The DDE transaction failed.");
    case 30:
        return QStringLiteral(
            "30 SE_ERR_DDEBUSY The DDE transaction could not be completed because other DDE "
            "transactions were being processed.");
    case 31:
        return QStringLiteral(
            "31 SE_ERR_NOASSOC There is no application associated with the given file name "
            "extension. This error will also be returned if you attempt to print a file that is "
            "not printable.");
    case 32:
        return QStringLiteral("32 SE_ERR_DLLNOTFOUND The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("Unknown ErrorCode (") + QString::number(code) + u')';
    }
}

// Goes from extension to MIME type, from there to the default desktop entry that xdg-mime names,
// and then to the first word of its Exec line. A step without an answer gives "". The extension
// may come with or without its dot.
QString GetAssociatedProgram(const QString& extension)
{
    if (extension.isEmpty())
        return {};
    const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + ext, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return {};

    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    // Blocks the caller for at most ten seconds. A program that cannot be started ends here as
    // well, since waiting for it then fails.
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        return {};
    }
    const QString desktopId = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    // The answer must be a plain file name, as it is looked up below the applications folders; one
    // with a "/" could lead to another folder.
    if (desktopId.isEmpty() || desktopId.contains(u'/'))
        return {};
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (entry.isEmpty())
        return {};

    QString command = unescapeDesktopString(desktopEntryValue(entry, QStringLiteral("Exec")));
    // Cuts at the first field code, so "viewer %U" leaves "viewer "; only the program is wanted
    // here.
    const qsizetype percent = command.indexOf(u'%');
    if (percent >= 0)
        command.truncate(percent);
    const QStringList words = splitExecLine(command);
    if (words.isEmpty())
        return {};
    const QString program = words.first();
    if (QFileInfo(program).isAbsolute())
        return program;
    const QString found = QStandardPaths::findExecutable(program);
    // A program not on the search path is still returned by its bare name, so the result is not
    // always a full path.
    return found.isEmpty() ? program : found;
}

bool DownloadUrlToFile(const QString& url, const QString& file, const QString& caFile, QString* error,
                       TDownloadReport* report)
{
    // Reset before anything can fail, so 0 afterwards means that no HTTP answer came.
    if (report)
        report->StatusCode = 0;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString scheme = schemeOf(url);
    if (scheme != u"http" && scheme != u"https")
        return fail(QStringLiteral("Alleen http- en https-adressen kunnen worden gedownload: %1").arg(url));

    const QString local = LocalPath(file);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // download leaves an existing file as it was.
    QSaveFile out(local);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Kan %1 niet schrijven: %2").arg(file, out.errorString()));

    CURL* curl = libcurl::easy_init();
    if (!curl)
        return fail(QStringLiteral("Download kan niet worden gestart"));
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray caBytes = QFile::encodeName(LocalPath(caFile));
    libcurl::easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    libcurl::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    libcurl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    libcurl::easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    libcurl::easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // The first address may be http or https, but a redirect is followed only to https, and at
    // most five times.
    libcurl::easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    libcurl::easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    libcurl::easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        libcurl::easy_setopt(curl, CURLOPT_CAINFO, caBytes.constData());
    // Makes an answer of 400 or above an error, so a server's error page is not saved as the file.
    libcurl::easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    libcurl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together these two give up when less than one byte per second arrives for 60 seconds. There
    // is no limit on the total time, so a slow but moving download can finish.
    libcurl::easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    libcurl::easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    libcurl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    libcurl::easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
    libcurl::easy_setopt(curl, CURLOPT_WRITEDATA, &out);
    libcurl::easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &keepAlive);
    libcurl::easy_setopt(curl, CURLOPT_XFERINFODATA, static_cast<void*>(report));
    // libcurl calls the progress function only with this set to 0; without it keepAlive would not
    // run and the windows would freeze.
    libcurl::easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode rc = libcurl::easy_perform(curl);
    // Read before the cleanup, which destroys the handle, and also after a failure: a 404 fails
    // the download and still leaves 404 in the report.
    if (report) {
        long status = 0;
        if (libcurl::easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
            report->StatusCode = status;
    }
    libcurl::easy_cleanup(curl);

    if (rc != CURLE_OK) {
        out.cancelWriting();
        // The buffer starts zeroed, so an empty one means libcurl wrote no detail and its general
        // text for the code is used.
        const QString detail =
            errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(libcurl::easy_strerror(rc));
        // Both values go into one arg call, which fills the places in a single pass; with chained
        // calls a "%20" in the address could be taken for a place marker.
        return fail(QStringLiteral("Download van %1 mislukt: %2").arg(url, detail));
    }
    if (!out.commit())
        return fail(QStringLiteral("Kan %1 niet schrijven: %2").arg(file, out.errorString()));
    return true;
}

// Gives the first IPv4 address, in the system's order, of an interface that is up and not the
// loopback. With several networks the others are not considered, and without one the loopback
// address is the answer.
QString GetLocalIPAddress()
{
    // The system's own list (Qt's network library is not loaded for this).
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return QStringLiteral("127.0.0.1");
    QString found;
    for (const ifaddrs* entry = list; entry && found.isEmpty(); entry = entry->ifa_next) {
        // An interface without an address has a null pointer here, so this test must precede the
        // look at the family.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            found = QString::fromLatin1(text);
    }
    ::freeifaddrs(list);
    return found.isEmpty() ? QStringLiteral("127.0.0.1") : found;
}

void CreateInternetShortcut(const QString& file, const QString& url)
{
    QString value = url;
    value.remove(u'\r').remove(u'\n'); // one value, never a second line
    TIniFile(file).WriteString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), value);
}

// Returns 0 or an errno value. Without arguments the link is a symbolic link, which cannot hold a
// description; with arguments it is a desktop entry file, whatever the extension of linkFile. The
// target is not required to exist.
int CreateShellLink(const QString& target, const QString& linkFile, const QString& description,
                    const QString& arguments)
{
    const QString localTarget = QFileInfo(LocalPath(target)).absoluteFilePath();
    const QString localLink = LocalPath(linkFile);
    const QFileInfo linkInfo(localLink);
    if (!QDir().mkpath(linkInfo.absolutePath()))
        return errno ? errno : EACCES;
    // The symbolic link test also catches a link whose target is gone, for which exists() is
    // false. Removing the old link is needed because symlink() refuses an existing name; unlink
    // takes away the link, not its target.
    if (linkInfo.isSymLink() || linkInfo.isFile()) {
        if (::unlink(QFile::encodeName(localLink).constData()) != 0)
            return errno;
    } else if (linkInfo.exists()) {
        return EISDIR;
    }

    if (arguments.trimmed().isEmpty()) {
        if (::symlink(QFile::encodeName(localTarget).constData(), QFile::encodeName(localLink).constData()) !=
            0)
            return errno;
        return 0;
    }

    // Double quotes keep words together: /p "a b" gives the two arguments "/p" and "a b", which
    // are then quoted one by one.
    const QStringList args = QProcess::splitCommand(arguments);
    QString exec = quoteExecArgument(localTarget);
    for (const QString& a : args)
        exec += u' ' + quoteExecArgument(a);
    const QString name = description.isEmpty() ? linkInfo.completeBaseName() : description;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + escapeDesktopString(name) + u'\n';
    if (!description.isEmpty())
        text += QStringLiteral("Comment=") + escapeDesktopString(description) + u'\n';
    // The quoted line is escaped a second time as a desktop entry string, so a backslash in an
    // argument ends up as four. ReadShellLink undoes the two layers in reverse order.
    text += QStringLiteral("Exec=") + escapeDesktopString(exec) + u'\n';
    text += QStringLiteral("Path=") + escapeDesktopString(QFileInfo(localTarget).absolutePath()) + u'\n';
    QSaveFile out(localLink);
    if (!out.open(QIODevice::WriteOnly))
        return EACCES;
    // The result needs no check here: QSaveFile remembers a write error and commit then fails.
    out.write(text.toUtf8());
    if (!out.commit())
        return EIO;
    // Desktops commonly start such an entry file only when it is executable, so the owner's
    // execute permission is added to the existing ones.
    QFile::setPermissions(localLink,
                          QFile::permissions(localLink) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return 0;
}

bool ReadShellLink(const QString& linkFile, TShellLink& link)
{
    // Cleared first, so a false result leaves no values of an earlier link behind.
    link = TShellLink();
    const QString local = LocalPath(linkFile);
    const QFileInfo info(local);
    // Tested before the file's content, since isFile and reading would follow the link to its
    // target. A symbolic link fills only the target, also when that no longer exists.
    if (info.isSymLink()) {
        link.target = info.symLinkTarget();
        return true;
    }
    // Recognised by content and not by extension, because CreateShellLink writes desktop entries
    // under names such as "x.lnk" too.
    if (!info.isFile() || desktopEntryValue(local, QStringLiteral("Type")) != u"Application")
        return false;
    const QStringList words =
        splitExecLine(unescapeDesktopString(desktopEntryValue(local, QStringLiteral("Exec"))));
    if (words.isEmpty())
        return false;
    link.target = words.first();
    link.arguments = words.mid(1);
    link.description = unescapeDesktopString(desktopEntryValue(local, QStringLiteral("Comment")));
    return true;
}

// Returns the link file's path, or on failure a text that starts with "CreateLinkFile(" and holds
// the arguments as passed in; neither is ever empty, so a caller cannot test for "".
QString CreateLinkFile(const QString& name, const QString& target, const QString& folder,
                       const QString& parameter)
{
    const QString failure = QStringLiteral("CreateLinkFile(%1,%2,%3,%4").arg(name, target, folder, parameter);
    const QString first = FirstWord(parameter);
    QString linkFolder = WithTrailingDelimiter(folder, u'\\', EmptyFolder::GetsDelimiter);
    QString filledTarget = target;
    // The target is filled with the first word of the parameter only. The folder is filled with
    // the whole parameter, and just in the branch for targets without ".exe".
    FillNextParam(filledTarget, first);
    int code = 0;
    QString linkFile;
    if (target.toUpper().contains(QStringLiteral(".EXE"))) {
        // The program and its arguments go apart, so that the link starts the
        // program rather than a file named after the whole command.
        QString program, arguments;
        splitProgramTarget(filledTarget, program, arguments);
        linkFile = linkFolder + name + QStringLiteral(".lnk");
        code = CreateShellLink(program, linkFile, name, arguments);
    } else {
        FillNextParam(linkFolder, parameter);
        linkFile = linkFolder + name + QStringLiteral(".lnk");
        code = CreateShellLink(filledTarget, linkFile, name, QString());
    }
    return code == 0 ? linkFile : failure;
}

void SetBrowserEmulation()
{
    // Nothing to register: the browser emulation level was a registry value
    // for the Windows browser control, which the embedded browser here does
    // not read.
}

} // namespace tavo
