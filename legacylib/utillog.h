#pragma once

// The older programs' diagnostics: log lines go to the trace channel (never
// to a file), with the time in front unless expert mode is on.

#include <QLoggingCategory>
#include <QString>
#include <QTime>

#include <functional>

namespace legacy {

Q_DECLARE_LOGGING_CATEGORY(lcTrace)

// Where trace lines go; by default the "tavo.legacy.trace" logging category.
using TraceSink = std::function<void(const QString&)>;
// Installs a sink (an empty one restores the default); returns the previous.
TraceSink SetTraceSink(TraceSink sink);
// One line, as it stands, to the trace channel.
void Trace(const QString& AText);

// The line LogLine sends: the text itself in expert mode, else
// "hh:mm:ss:zzz utillog:" + the text.
QString UtilLogText(const QString& AText, bool expertMode, const QTime& at);

// The text to the trace channel (see UtilLogText), with the run's expert mode.
void LogLine(const QString& AText);

// The settings library's hooks with the older programs' log sink: every log
// and trace line of the shared routines reaches the trace channel.
void InstallLegacyHooks();

} // namespace legacy
