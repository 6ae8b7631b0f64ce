#pragma once

// The job of the background publishing program: one project's upload list,
// handed over by the main program in PublRemote.ini, published with the FTP
// publisher while its window stays minimised, the log window's lines saved
// to publlog.txt and the project's web page opened.

#include <QString>
#include <QStringList>

namespace tavo {

class TFormInfo;
class TFormTavoFTP;

// The project a run publishes: the first argument, "1010" without one.
QString PublishingProjectArgument(const QStringList& arguments);

// The two windows of the program and the job. `arguments` are the command
// line arguments without the program name; only the first one is used.
class TPublishingRun
{
public:
    explicit TPublishingRun(const QStringList& arguments);
    ~TPublishingRun();
    TPublishingRun(const TPublishingRun&) = delete;
    TPublishingRun& operator=(const TPublishingRun&) = delete;

    // Creates the log window and the publisher window and does the whole
    // job. Returns the program's exit code: 0 when the job ran to its end,
    // 1 when an error left it (reported, logged in publlog.txt, no web page).
    int Run();

    TFormInfo* Info() const { return m_info; }
    TFormTavoFTP* Publisher() const { return m_form; }
    // The log file written by the run ("" before).
    QString LogFile() const { return m_logFile; }

private:
    void FormCreate();
    bool StartShow();
    bool PublishAutoremote();
    void SaveLog();
    void info(const QString& text);

    QStringList m_arguments;
    TFormInfo* m_info = nullptr;
    TFormTavoFTP* m_form = nullptr;
    QString m_logFile;
    bool m_pageOpened = false;
};

} // namespace tavo
