/*
 * Turns a PDF by running an external command line tool on it. RotatePdfFile first checks tool,
 * file and code, waits until the file is free, and renames it to a "~" name beside it; the tool
 * then reads that copy and writes the original name. The result counts only if the tool ends
 * normally and the output looks complete, otherwise the copy is moved back. The call blocks its
 * thread throughout, and AStatus is the only sign of progress.
 */
#include "drawingregister/pdfrotate.h"

#include "foundation/files.h"
#include "platform/localpath.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace tavo {

// The later of the two separators counts, so mixed paths work: "C:\a/b.pdf" becomes "C:\a/~b.pdf".
// Without a separator the index is -1 and the "~" comes in front.
QString TildeName(const QString& AFile)
{
    const qsizetype at = std::max(AFile.lastIndexOf(QLatin1Char('\\')), AFile.lastIndexOf(QLatin1Char('/')));
    return AFile.left(at + 1) + QLatin1Char('~') + AFile.mid(at + 1);
}

QStringList RotateArguments(const QString& ATemplate, const QString& ATilde, const QString& AFile)
{
    // Split before the names are filled in, so a path with spaces stays one argument and needs no
    // quotes in the template.
    QStringList args = QProcess::splitCommand(ATemplate);
    // Replaces only the first occurrence over all arguments; a template without the marker stays
    // as it is.
    const auto fillFirst = [&args](const QString& marker, const QString& value) {
        for (QString& arg : args) {
            const qsizetype at = arg.indexOf(marker, 0, Qt::CaseInsensitive);
            if (at >= 0) {
                arg.replace(at, marker.size(), value);
                return;
            }
        }
    };
    fillFirst(QStringLiteral("%1"), ATilde);
    fillFirst(QStringLiteral("%2"), AFile);
    return args;
}

QString PdfToolPath(const TPdfRotateSettings& ASettings)
{
    const QString local = LocalPath(ASettings.Tool);
    if (QFileInfo(local).isExecutable() && QFileInfo(local).isFile())
        return local;
    // A setting with a folder in it means exactly that file, so only a bare name is looked up in
    // the search path.
    if (ASettings.Tool.contains(QLatin1Char('/')) || ASettings.Tool.contains(QLatin1Char('\\')))
        return {};
    return QStandardPaths::findExecutable(ASettings.Tool);
}

QString PdfToolsMissingText(const TPdfRotateSettings& ASettings)
{
    return PdfToolPath(ASettings).isEmpty() ? ASettings.Tool + QStringLiteral(" not found") : QString();
}

// A cheap check on header and end marker, not a parse: it catches output that was cut off or is no
// PDF at all.
bool LooksLikeCompletePdf(const QString& ALocalFile)
{
    QFile f(ALocalFile);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    if (!f.read(5).startsWith("%PDF-"))
        return false;
    // The end marker may be followed by other bytes, so the last 2048 are searched. A file of 500
    // bytes is searched from its start.
    const qint64 tail = std::min<qint64>(f.size(), 2048);
    f.seek(f.size() - tail);
    return f.read(tail).contains("%%EOF");
}

bool RotatePdfFile(const QString& AFile, int ACode, const TPdfRotateSettings& ASettings, QString* AError,
                   const std::function<void(const QString&)>& AStatus)
{
    const auto fail = [AError](const QString& why) {
        if (AError)
            *AError = why;
        return false;
    };
    const auto status = [&AStatus](const QString& text) {
        if (AStatus)
            AStatus(text);
    };
    const QString tool = PdfToolPath(ASettings);
    if (tool.isEmpty())
        return fail(PdfToolsMissingText(ASettings));
    const QString file = LocalPath(AFile);
    if (!QFileInfo(file).isFile())
        return fail(AFile + QStringLiteral(" not found"));
    const QString templ = ACode == 1   ? ASettings.ParamRotateRight
                          : ACode == 2 ? ASettings.ParamRotateBottom
                          : ACode == 3 ? ASettings.ParamRotateLeft
                                       : QString();
    // An unknown code and an empty setting both end here, before the file is touched.
    if (templ.isEmpty())
        return fail(QStringLiteral("Geen draaiing voor code %1").arg(ACode));

    QElapsedTimer clock;
    clock.start();
    while (FileInUse(file) && clock.elapsed() < ASettings.InUseWaitMs) {
        status(QStringLiteral("%1 in use: waiting for release %2 ms").arg(AFile).arg(clock.elapsed()));
        QThread::msleep(50);
    }
    // Asked again because the loop also ends when the time is up.
    if (FileInUse(file))
        return fail(QStringLiteral("File:") + AFile + QStringLiteral("\r is busy, please close"));

    const QString tilde = TildeName(file);
    // QFile::rename does not overwrite, so a "~" file left behind would block the rename below.
    if (QFileInfo::exists(tilde) && !QFile::remove(tilde))
        return fail(QStringLiteral("File:") + tilde + QStringLiteral(" kon niet opgeruimd worden "));
    if (!QFile::rename(file, tilde))
        return fail(QStringLiteral("File:") + AFile + QStringLiteral("\r could not be renamed to:\r") +
                    tilde);
    // From here on the original lives as the "~" copy; every failure puts it back.
    const auto restore = [&](const QString& why) {
        // Any partial output has to go first, or the rename back would fail on the existing name.
        QFile::remove(file);
        QFile::rename(tilde, file);
        return fail(why);
    };
    QProcess process;
    process.setProgram(tool);
    process.setArguments(RotateArguments(templ, tilde, file));
    // Puts the tool's error output into the text read below, so the message can quote it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    status(QStringLiteral("Wait until Rotated %1 > %2").arg(AFile, tilde));
    process.start();
    if (!process.waitForStarted(10000))
        return restore(QStringLiteral("PDF-tool start niet: ") + process.errorString());
    if (!process.waitForFinished(ASettings.TimeoutMs)) {
        process.kill();
        // Gives the killed tool time to end, so it no longer holds or writes the files when the
        // original is put back.
        process.waitForFinished(2000);
        return restore(QStringLiteral("file nog niet klaar, gestopt: ") + AFile);
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // The exit code means something only after a normal exit, so a crash is tested separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return restore(QStringLiteral("PDF-tool meldt fout %1: %2").arg(process.exitCode()).arg(output));
    // Exit code 0 alone is not enough: the "~" copy is deleted next, and until then it is the only
    // original.
    if (!LooksLikeCompletePdf(file))
        return restore(QStringLiteral("PDF-tool schreef geen volledig bestand: ") + AFile);
    if (!QFile::remove(tilde))
        return fail(QStringLiteral("File:") + tilde + QStringLiteral(" kon niet opgeruimd worden "));
    return true;
}

} // namespace tavo
