/*
 * Walks the rows of an upload list and sends the checked ones through an FTP client, reporting by
 * signals as it goes. Run keeps the current row's source, target and size in m_source, m_target
 * and m_kb. setFtpDirectory then picks the server folder and may rewrite m_target, after which
 * uploadItem sends the file, so the two must run in that order. A refused folder change or upload
 * goes through fail and ends the run.
 */
#include "ftppublisher/uploadrun.h"

#include "ftppublisher/ftpclient.h"
#include "ftppublisher/uploaditem.h"
#include "ftppublisher/uploadlist.h"

#include "foundation/dates.h"
#include "foundation/strings.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "settings/nameaddress.h"

#include <QFileInfo>
#include <QLocale>
#include <QMetaMethod>

#include <algorithm>

namespace tavo {

double UploadKBytesPerSec(qint64 kbytes, TDateTime start)
{
    // TDateTime values count days, so 86400 turns the difference into seconds: 500 KB over 0.001
    // day is 86.4 seconds, about 5.8 per second. A clock that was set back gives -1 as well.
    const double seconds = (TDateTime::now().value - start.value) * 86400.0;
    return seconds > 0 ? kbytes / seconds : -1.0;
}

bool IsUploadDocumentFile(const QString& path)
{
    QString name = path;
    // The last separator of the three kinds ends the folder part, so c:plan.dwg gives plan.dwg.
    // With none of them cut is -1 and the whole text is the name.
    const qsizetype cut = std::max({name.lastIndexOf('\\'), name.lastIndexOf('/'), name.lastIndexOf(':')});
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (!DocnrFromFilename(name).isEmpty())
        return true;
    // The whole path is searched, so the folder may sit at any depth below another:
    // k:/p/Tekeningen/a.dwg matches.
    return QString(path).replace('/', '\\').toUpper().contains(QStringLiteral("\\TEKENINGEN\\"));
}

TUploadRun::TUploadRun(FtpClient& ftp, TUploadList& list, const QString& location, bool expert)
    : m_ftp(ftp), m_list(list), m_location(location), m_expert(expert)
{
}

void TUploadRun::tellLogWindowLines()
{
    if (m_logWindowLines.isEmpty())
        return;
    if (isSignalConnected(QMetaMethod::fromSignal(&TUploadRun::logWindowLines))) {
        emit logWindowLines(m_logWindowLines);
    } else {
        for (const QString& line : std::as_const(m_logWindowLines))
            emit logWindowLine(line);
    }
    m_logWindowLines.clear();
}

// m_lastError is set before the signal, so a slot can already read LastError(). The constant false
// lets a caller fail in one statement.
bool TUploadRun::fail(const QString& text)
{
    m_lastError = text;
    emit failed(text);
    return false;
}

bool TUploadRun::setFtpDirectory()
{
    // logoh.jpg takes the ordinary route below, even when it lies in a tekeningen folder.
    const QFileInfo sourceInfo(LocalPath(m_source));
    if (sourceInfo.fileName().compare(QStringLiteral("logoh.jpg"), Qt::CaseInsensitive) != 0 &&
        IsUploadDocumentFile(m_source)) {
        const QString docs = m_location + QStringLiteral("/docs");
        if (!m_ftp.ChangeDir(docs))
            return fail(QStringLiteral("Serverdirectory %1: %2").arg(docs, m_ftp.LastError()));
    } else {
        QString path = m_location + '/' + m_target;
        path.replace('$', '/');
        // One pass can leave a pair behind, as /// becomes //, hence the loop.
        while (path.contains(QStringLiteral("//")))
            path.replace(QStringLiteral("//"), QStringLiteral("/"));
        QString folder;
        SplitDollarPath(path, folder);
        // A directly connected slot has finished before ChangeDir runs; a queued one would come
        // too late to make the folder.
        emit folderNeeded(folder);
        if (!m_ftp.ChangeDir(folder))
            return fail(QStringLiteral("Serverdirectory %1: %2").arg(folder, m_ftp.LastError()));
        m_target = path;
    }
    emit memo(QStringLiteral("=====setFtpDirectory to:") + m_ftp.CurrentDir());
    return true;
}

bool TUploadRun::uploadItem(int i)
{
    bool ok = true;
    const QString local = LocalPath(m_source);
    emit memo(m_source);
    const QString text = QStringLiteral("Uploading to [%1] %2").arg(m_ftp.CurrentDir(), m_target);
    if (m_expert)
        emit trace(QStringLiteral("Uploading to :") + m_target);
    else
        emit memo(text);
    emit statusLine(text);
    // Only a successful upload adds to the counters, so after a failure the progress signal
    // repeats the former sum.
    if (m_ftp.Upload(local, m_target)) {
        m_uploaded += 1;
        m_uploadedKB += m_kb;
        emit memo(QStringLiteral("Done"));
        m_list.view.rows[i].selected = true;
    } else {
        ok = fail(QStringLiteral("Upload %1 -> %2: %3").arg(m_source, m_target, m_ftp.LastError()));
    }
    emit progress(m_uploadedKB, m_totalKB);
    return ok;
}

bool TUploadRun::Run()
{
    m_totalKB = 0;
    for (int i = 0; i < m_list.Count(); ++i)
        m_totalKB += m_list.ItemKBytes(i);
    for (TUploadRow& row : m_list.view.rows)
        row.selected = false;
    m_uploadedKB = 0;
    emit progress(0, m_totalKB);
    m_start = TDateTime::now();
    // The count is taken once and uploadItem indexes the live list with i, so slots must leave the
    // number of rows alone during a run.
    const int count = m_list.Count();

    for (int i = 0; i < count; ++i) {
        const TUploadRow row = m_list.view.rows[i];
        m_source = row.source;
        if (!row.checked) {
            m_skipped += 1;
            // the skipped rows in a row go to the log at once, before
            // anything that follows them
            m_logWindowLines << QStringLiteral("skipped (already existed) ") + m_source;
            continue;
        }
        // Two skipped rows followed by a checked one are told here together, ahead of the checked
        // row's own lines.
        tellLogWindowLines();
        m_target = PrintableAscii(row.target);
        m_kb = m_list.ItemKBytes(i);
        // The progress line as it stands before the item; only a file that
        // is sent shows it, so only that one has it written out.
        const auto progress = [this, i, count] {
            // The row at index 0 gets an empty text. Later, with 900 KB in total and 300 sent, a
            // 120 KB file reads [120]/600: its own size against what is still to go.
            if (i == 0)
                return QString();
            const double speed = UploadKBytesPerSec(m_uploadedKB, m_start);
            return QString::asprintf("Uploading file [%4d]/%-4d, [%lld]/%lld Kbytes in ", i + 1, count,
                                     static_cast<long long>(m_kb),
                                     static_cast<long long>(m_totalKB - m_uploadedKB)) +
                   ElapsedSince(m_start) + QStringLiteral(" at ") + QLocale().toString(speed, 'f', 0) +
                   QStringLiteral(" kB/sec");
        };
        // Both forms are tested because PrintableAscii may yield another name than the one in the
        // list.
        if (!IsContainedRelativePath(row.target) || !IsContainedRelativePath(m_target)) {
            // a name from a list file that would leave the project's folder
            emit memo(QStringLiteral("!!! ") + m_source + QStringLiteral(": ongeldige doelnaam <") +
                      row.target + QStringLiteral("> => niet gepubliceerd"));
        } else if (QFileInfo(LocalPath(m_source)).isFile()) {
            const QString line = progress();
            if (!setFtpDirectory())
                return false;
            emit logWindowLine(QStringLiteral("Upload %1").arg(m_source));
            emit memo(line);
            if (!uploadItem(i))
                return false;
        } else {
            emit memo(QStringLiteral("!!! ") + m_source +
                      QStringLiteral("niet gevonden! => niet gepubliceerd"));
        }
    }
    // Skipped rows at the end of the list have no checked row after them to tell them. The early
    // returns above leave nothing pending, since the lines were told before the item began.
    tellLogWindowLines();
    return true;
}

} // namespace tavo
