#pragma once

// The job of the background publishing program: one project's upload list,
// handed over by the main program in PublRemote.ini, published with the FTP
// publisher while its window stays minimised, the log window's lines saved
// to publlog.txt and the project's web page opened.

#include "settings/currentproject.h"

#include <QString>
#include <QStringList>

namespace tavo {

class TFormInfo;
class TFormTavoFTP;
class TProgramSettings;

// The project a run publishes: the first argument, "1010" without one.
QString PublishingProjectArgument(const QStringList& arguments);

// True when the first word of the text is a project number: digits, with
// "-", "_" or "." between them, nothing else.
bool IsProjectNumberText(const QString& text);

// True when the program has no display to show windows on: no X display, no
// Wayland display and no platform chosen for it. The program then publishes
// headless: its windows stay off-screen and each log line goes to standard
// error as well.
bool HasNoDisplay();

// The two windows of the program and the job. `arguments` are the command
// line arguments without the program name; only the first one is used.
class TPublishingRun
{
public:
    // How the run shows itself: its windows (minimised) on a display, or
    // nothing but its log lines on standard error.
    enum class Display { Windows, Headless };

    // `settings`: the program's settings records, read and filled by the run
    // (they outlive it).
    TPublishingRun(TProgramSettings& settings, const QStringList& arguments,
                   Display display = Display::Windows);
    ~TPublishingRun();
    TPublishingRun(const TPublishingRun&) = delete;
    TPublishingRun& operator=(const TPublishingRun&) = delete;

    // The program's exit codes.
    enum ExitCode : int {
        Published = 0,
        PublishingFailed = 1, // the server refused or could not be reached
        NoSettings = 2,       // the user has no settings file
        NotAProjectNumber = 3,
        NoFtpServer = 4, // the settings name no FTP server
    };

    // Creates the log window and the publisher window and does the whole
    // job. Returns the program's exit code; every code but Published is
    // reported in one line on standard error and in publlog.txt (and in a
    // box where the program has a desktop), and opens no web page.
    int Run();

    TFormInfo* Info() const { return m_info; }
    TFormTavoFTP* Publisher() const { return m_form; }
    // The project the run publishes (the first argument).
    const TCurrentProject& Project() const { return m_project; }
    // The log file written by the run ("" before, or when it could not be written).
    QString LogFile() const { return m_logFile; }

private:
    void FormCreate();
    bool StartShow();
    bool PublishAutoremote();
    int fail(int code, const QString& line);
    QString logFilePath() const;
    // The log window's lines into publlog.txt.
    void SaveLog();
    void info(const QString& text);

    QStringList m_arguments;
    Display m_display = Display::Windows;
    TProgramSettings& m_settings;
    TCurrentProject m_project;
    TFormInfo* m_info = nullptr;
    TFormTavoFTP* m_form = nullptr;
    QString m_logFile;
    QString m_failure; // why the job left, in the user's words
    bool m_pageOpened = false;
};

} // namespace tavo
