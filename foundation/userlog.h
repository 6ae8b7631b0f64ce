#pragma once

// The per-user log file, the archive of a run's temporary log, the
// program-wide report text and the trace hooks.

#include <QString>

namespace tavo {

// Appends one entry (CR LF, "YYYY-MM-DD hh:nn:ss,zzz", ";", the text) to the
// file, only when the file exists: logging is switched on by creating the
// file and off by deleting it; the program never creates it. An empty name
// means the default user log file "k:\Appdata\users\<username>\log<program>.txt".
// The entry goes in the file's own encoding: UTF-8 after a byte-order mark;
// otherwise Windows-1252 when the entry fits, else the whole file first
// becomes UTF-8 with byte-order mark. Never fails its caller.
void LogToUserFile(const QString& fileName, const QString& text);
QString DefaultUserLogFile();

// While one lives on this thread, the entries for the default user log are
// held and written to it in one go when the outermost one ends, each with
// the time it was logged: for runs that log a line per row (a page of
// thousands of rows). Whether logging is on is decided once, when the
// outermost one begins.
class UserLogBuffer
{
public:
    UserLogBuffer();
    ~UserLogBuffer();
    UserLogBuffer(const UserLogBuffer&) = delete;
    UserLogBuffer& operator=(const UserLogBuffer&) = delete;
};

// The temporary log file of the run (<temp>\<ApplicationNameIni>.log) for an
// empty name, "" for any other name.
QString GetTempLogFileName(const QString& name);
// Copies the temporary log into "%tavodrive%\Appdata\users\Logs\%username%"
// as "YYYY-MM-DD_hh-nn <ApplicationNameIni>.log" when that folder exists,
// never over an existing file, and deletes the temporary log once copied.
void ArchiveTempLog(const QString& name);

// The report text dialogs fill and then show; lines are separated by LF + CR.
extern QString ReportText;
void AddToReport(const QString& line);
// Adds "Error in <context>(<error>)", or an empty line when the error is "".
void AddErrorToReport(const QString& context, const QString& errorText);

// Trace hooks: they accept a text and have no visible effect (the texts go to
// the "tavo.trace" logging category, off unless enabled through QT_LOGGING_RULES).
void DebugTrace(const QString& text);
void DebugMessage(const QString& text);
void DebugEvent(const QString& text);
void ExeLogLine(const QString& text);
void DoNothing();

} // namespace tavo
