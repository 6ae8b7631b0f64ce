/*
 * Joins PDF files by running an external program and reports the outcome in a TPdfJoinResult.
 * JoinPdfFiles first sorts the items into arguments and refusals, then runs the program on a
 * temporary file, and finally renames that file to the output. The steps depend on this order, and
 * a failure on the way returns with ok still false and a text in error.
 */
#include "webportal/pdfjoin.h"

#include "platform/localpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tavo {

QString PdfToolkitProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/pdftk");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("pdftk"));
    // The bare name is returned when the search finds nothing, so the failure surfaces in
    // JoinPdfFiles, whose message names the program.
    return found.isEmpty() ? QStringLiteral("pdftk") : found;
}

TPdfJoinResult JoinPdfFiles(const QList<TPdfJoinItem>& items, const QString& output, const QString& program,
                            int timeoutMs)
{
    TPdfJoinResult result;
    QStringList arguments;
    for (const TPdfJoinItem& item : items) {
        const QString local = LocalPath(item.link);
        if (QFileInfo(local).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 &&
            QFileInfo(local).isFile()) {
            // Inputs are passed in item order, which sets the page order of the result; a link
            // listed twice is passed twice.
            arguments << local;
            result.lines << QStringLiteral("ok:") + item.description + QLatin1Char('|') + item.link;
            ++result.added;
        } else {
            result.lines << QStringLiteral("niet toegevoegd: ") + item.link;
        }
    }
    if (result.added == 0) {
        result.error = QStringLiteral("Geen PDF-bestanden geselecteerd");
        return result;
    }
    const QString partial = output + QStringLiteral(".part");
    // A leftover from an earlier run must go first, or the isFile test after the run could take it
    // for a new result.
    QFile::remove(partial);
    arguments << QStringLiteral("cat") << QStringLiteral("output") << partial;
    // This joined line is for reading only. The process gets the argument list itself, so paths
    // with spaces need no quoting.
    result.lines << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The error output is merged in so that readAll below can show the toolkit's own message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(10000)) {
        result.error = QStringLiteral("PDF-gereedschap niet gestart: ") + program;
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The killed process is given up to 5 seconds to end before its partial file is removed,
        // as it may still hold the file open.
        process.waitForFinished(5000);
        QFile::remove(partial);
        result.error = QStringLiteral("PDF-gereedschap reageert niet");
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !QFileInfo(partial).isFile()) {
        QFile::remove(partial);
        result.error =
            QStringLiteral("PDF niet samengevoegd: ") + QString::fromLocal8Bit(process.readAll()).trimmed();
        return result;
    }
    // QFile::rename doesn't replace an existing file, so the old output has to be removed first,
    // and only after the checks above have passed.
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        QFile::remove(partial);
        result.error = QStringLiteral("NIET OPGESLAGEN: ") + output;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tavo
