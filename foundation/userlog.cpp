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

} // namespace

QString DefaultUserLogFile()
{
    return QStringLiteral("k:\\Appdata\\users\\%1\\log%2.txt")
        .arg(GetEnvVar(QStringLiteral("USERNAME")), ExtractFileNameNoExt(ExeFileName()));
}

void LogToUserFile(const QString& fileName, const QString& text)
{
    try {
        const LocalFileState log = LocalFileStatus(fileName.isEmpty() ? DefaultUserLogFile() : fileName);
        if (!log.exists || log.isDir)
            return; // logging is off
        const QString local = log.path;

        const QString entry =
            QStringLiteral("\r\n") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz")) +
            QLatin1Char(';') + text;

        QFile file(local);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray head = file.read(3);
        bool utf8 = head == Utf8Bom();
        file.close();

        QByteArray bytes;
        if (!utf8 && !EncodeWindows1252(entry, bytes)) {
            QFile old(local);
            if (!old.open(QIODevice::ReadOnly))
                return;
            const QByteArray content = old.readAll();
            old.close();
            if (!convertToUtf8(local, content))
                return;
            utf8 = true;
        }
        if (utf8)
            bytes = entry.toUtf8();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        file.write(bytes);
        file.close();
    } catch (...) {
        // Logging never fails its caller.
    }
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
