#include "foundation/userlog.h"

#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/codepage.h"
#include "platform/localpath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

QString ReportText;

namespace {

Q_LOGGING_CATEGORY(traceCategory, "tavo.trace", QtWarningMsg)

// Rewrites a file without byte-order mark, read as Windows-1252, as UTF-8
// with byte-order mark (atomically: a crash leaves the old file).
bool convertToUtf8(const QString& local, const QByteArray& old)
{
    return SaveLocalFile(local, Utf8Bom() + DecodeWindows1252(old).toUtf8());
}

// The log file this thread appended to last, kept open: a log line is then
// one look-up of the file's name, a read of its first bytes and one write,
// instead of opening and closing the file twice. It is held only while its
// name still leads to that very file: a file removed (logging switched off)
// or another one put in its place is let go. Each entry is handed to the OS
// at once, as when the file was closed after every line.
class HeldLog
{
public:
    HeldLog() = default;
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;
    ~HeldLog() { release(); }

    // The open file at the log's path (read and append), -1 when it cannot
    // be opened for both.
    int open(const LocalFileState& log)
    {
        if (m_fd >= 0 && log.path == m_path && log.device == m_device && log.inode == m_inode)
            return m_fd;
        release();
        m_fd = ::open(QFile::encodeName(log.path).constData(), O_RDWR | O_APPEND | O_CLOEXEC);
        struct stat st;
        if (m_fd >= 0 && ::fstat(m_fd, &st) != 0)
            release();
        if (m_fd >= 0) {
            m_path = log.path;
            m_device = st.st_dev;
            m_inode = st.st_ino;
        }
        return m_fd;
    }

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_path.clear();
    }

private:
    int m_fd = -1;
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

HeldLog& heldLog()
{
    thread_local HeldLog log;
    return log;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString DefaultUserLogFile()
{
    return QStringLiteral("k:\\Appdata\\users\\%1\\log%2.txt")
        .arg(GetEnvVar(QStringLiteral("USERNAME")), ExtractFileNameNoExt(ExeFileName()));
}

namespace {

// Lines for the default log held back by a UserLogBuffer of this thread.
struct BufferedLines
{
    int depth = 0;
    bool loggingOff = false; // the log did not exist when the buffer began
    QString entries;
};

BufferedLines& bufferedLines()
{
    thread_local BufferedLines lines;
    return lines;
}

QString logEntry(const QString& text)
{
    return QStringLiteral("\r\n") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz")) +
           QLatin1Char(';') + text;
}

// Appends entries (each CR LF, time, ";", text) to the log file as
// LogToUserFile describes.
void appendToLog(const QString& fileName, const QString& entry)
{
    try {
        HeldLog& held = heldLog();
        const LocalFileState log = LocalFileStatus(fileName.isEmpty() ? DefaultUserLogFile() : fileName);
        if (!log.exists || log.isDir) {
            held.release();
            return; // logging is off
        }
        const QString local = log.path;

        // The encoding from the file's first bytes as they are now: another
        // program may have rewritten the file since the last line.
        int fd = held.open(log);
        if (fd < 0)
            return;
        char head[3];
        const ssize_t got = ::pread(fd, head, sizeof head, 0);
        bool utf8 = got == 3 && QByteArray(head, 3) == Utf8Bom();

        QByteArray bytes;
        if (!utf8 && !EncodeWindows1252(entry, bytes)) {
            QFile old(local);
            if (!old.open(QIODevice::ReadOnly))
                return;
            const QByteArray content = old.readAll();
            old.close();
            // The converted file is a new one in the old one's place.
            held.release();
            if (!convertToUtf8(local, content))
                return;
            const LocalFileState converted = LocalFileStatus(local);
            fd = converted.exists ? held.open(converted) : -1;
            if (fd < 0)
                return;
            utf8 = true;
        }
        if (utf8)
            bytes = entry.toUtf8();
        if (!writeAll(fd, bytes))
            held.release();
    } catch (...) {
        // Logging never fails its caller.
    }
}

} // namespace

void LogToUserFile(const QString& fileName, const QString& text)
{
    try {
        BufferedLines& buffered = bufferedLines();
        if (buffered.depth > 0 && fileName.isEmpty()) {
            if (!buffered.loggingOff)
                buffered.entries += logEntry(text);
            return;
        }
        appendToLog(fileName, logEntry(text));
    } catch (...) {
        // Logging never fails its caller.
    }
}

UserLogBuffer::UserLogBuffer()
{
    BufferedLines& buffered = bufferedLines();
    if (buffered.depth++ > 0)
        return;
    try {
        const LocalFileState log = LocalFileStatus(DefaultUserLogFile());
        buffered.loggingOff = !log.exists || log.isDir;
    } catch (...) {
        buffered.loggingOff = false;
    }
}

UserLogBuffer::~UserLogBuffer()
{
    BufferedLines& buffered = bufferedLines();
    if (--buffered.depth > 0)
        return;
    const QString entries = std::exchange(buffered.entries, QString());
    buffered.loggingOff = false;
    if (!entries.isEmpty())
        appendToLog(QString(), entries);
}

QString GetTempLogFileName(const QString& name)
{
    if (!name.isEmpty())
        return {};
    return ExpandVariables(GetEnvVar(QStringLiteral("temp")) + QStringLiteral("\\%ApplicationnameIni%.log"));
}

void ArchiveTempLog(const QString& name)
{
    const QString temp = GetTempLogFileName(name);
    if (temp.isEmpty())
        return;
    const QString folder = ExpandVariables(QStringLiteral("%tavodrive%\\Appdata\\users\\Logs\\%username%"));
    if (!LocalDirectoryExists(folder))
        return;
    const QString archive = folder + QLatin1Char('\\') +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm ")) +
                            ExpandVariables(QStringLiteral("%ApplicationNameIni%.log"));
    const QString localTemp = LocalPath(temp);
    const QString localArchive = LocalPath(archive);
    if (!QFileInfo::exists(localTemp) || QFileInfo::exists(localArchive))
        return;
    if (QFile::copy(localTemp, localArchive))
        QFile::remove(localTemp);
}

void AddToReport(const QString& line)
{
    if (ReportText.isEmpty())
        ReportText = line;
    else
        ReportText += QStringLiteral("\n\r") + line;
}

void AddErrorToReport(const QString& context, const QString& errorText)
{
    AddToReport(errorText.isEmpty() ? QString()
                                    : QStringLiteral("Error in ") + context + QLatin1Char('(') + errorText +
                                          QLatin1Char(')'));
}

void DebugTrace(const QString& text)
{
    qCDebug(traceCategory).noquote() << text;
}

void DebugMessage(const QString& text)
{
    qCDebug(traceCategory).noquote() << text;
}

void DebugEvent(const QString& text)
{
    qCDebug(traceCategory).noquote() << text;
}

void ExeLogLine(const QString& text)
{
    qCDebug(traceCategory).noquote() << text;
}

void DoNothing() {}

} // namespace tavo
