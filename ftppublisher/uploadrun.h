#pragma once

// One upload run without a window: the ticked rows of an upload list sent
// into their server folders over a connected FTP client. What a window shows
// of it (memo lines, log-window lines, the status line, progress, a failure)
// it tells through its signals; a run without a window connects to those it
// wants.

#include "foundation/datetime.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavo {

class FtpClient;
class TUploadList;

// True for a file that goes into the project's "docs" folder: a document
// name with a document number, or a file below a "tekeningen" folder.
bool IsUploadDocumentFile(const QString& path);

// Kilobytes per second since `start`; -1 while no time has passed.
double UploadKBytesPerSec(qint64 kbytes, TDateTime start);

class TUploadRun : public QObject
{
    Q_OBJECT

public:
    TUploadRun(FtpClient& ftp, TUploadList& list, const QString& location, bool expert = false);

    // Sends every ticked row whose file exists; rows left unticked are
    // skipped, a target that would leave the project's folder is refused.
    // The rows sent are marked selected. False when the server refused.
    bool Run();

    int Uploaded() const { return m_uploaded; }
    int Skipped() const { return m_skipped; }
    qint64 TotalKB() const { return m_totalKB; }
    qint64 UploadedKB() const { return m_uploadedKB; }
    TDateTime Start() const { return m_start; }
    QString LastError() const { return m_lastError; }

signals:
    void memo(const QString& text);          // a line of the run's own log
    void logWindowLine(const QString& text); // a line of the publishing log
    // Lines of the publishing log in a row, in one go; with nobody
    // connected, each comes as a logWindowLine.
    void logWindowLines(const QStringList& lines);
    void statusLine(const QString& text); // the line a user reads now
    void trace(const QString& text);      // detail for the expert's trace
    // Kilobytes sent so far, after each file (and before the first).
    void progress(qint64 uploadedKB, qint64 totalKB);
    // The server refused; the run stops after it.
    void failed(const QString& text);
    // The server folder is needed next: whoever connects makes it (and
    // those above it) before the run goes there; the window knows which
    // folders the server has already.
    void folderNeeded(const QString& folder);

private:
    bool setFtpDirectory();
    bool uploadItem(int i);
    bool fail(const QString& text);
    void tellLogWindowLines();

    FtpClient& m_ftp;
    TUploadList& m_list;
    QString m_location;
    bool m_expert = false;

    int m_uploaded = 0;
    int m_skipped = 0;
    qint64 m_totalKB = 0;
    qint64 m_uploadedKB = 0;
    TDateTime m_start;
    QString m_source;
    QString m_target;
    qint64 m_kb = 0;
    QString m_lastError;
    // publishing-log lines not yet told, in order
    QStringList m_logWindowLines;
};

} // namespace tavo
