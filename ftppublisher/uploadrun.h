#pragma once

// One upload run without a window: the ticked rows of an upload list sent
// into their server folders over a connected FTP client. What a window shows
// of it (memo lines, log-window lines, the status line, progress, a failure)
// reaches it through the events; a run without a window may leave any unset.

#include "foundation/datetime.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace tavo {

class FtpClient;
class TUploadList;

struct TUploadRunEvents
{
    std::function<void(const QString&)> memo;      // a line of the run's own log
    std::function<void(const QString&)> logWindow; // a line of the publishing log
    // Lines of the publishing log in a row, in one go; unset, each goes to
    // logWindow.
    std::function<void(const QStringList&)> logWindowLines;
    std::function<void(const QString&)> statusLine; // the line a user reads now
    std::function<void(const QString&)> trace;      // detail for the expert's trace
    // Kilobytes sent so far, after each file (and before the first).
    std::function<void(qint64 uploadedKB, qint64 totalKB)> progress;
    // The server refused; the run stops after it.
    std::function<void(const QString&)> failed;
    // Makes the server folder (and those above it) and goes there; the
    // window knows which folders the server has already.
    std::function<void(const QString& folder)> forceFolder;
};

// True for a file that goes into the project's "docs" folder: a document
// name with a document number, or a file below a "tekeningen" folder.
bool IsUploadDocumentFile(const QString& path);

// Kilobytes per second since `start`; -1 while no time has passed.
double UploadKBytesPerSec(qint64 kbytes, TDateTime start);

class TUploadRun
{
public:
    TUploadRun(FtpClient& ftp, TUploadList& list, const QString& location, TUploadRunEvents events,
               bool expert = false);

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

private:
    bool setFtpDirectory();
    bool uploadItem(int i);
    bool fail(const QString& text);
    void say(const std::function<void(const QString&)>& event, const QString& text) const;
    void sayLogWindowLines();

    FtpClient& m_ftp;
    TUploadList& m_list;
    QString m_location;
    TUploadRunEvents m_events;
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
