#pragma once

#include <QString>

#include <functional>

namespace tavo {

// Program log lines, trace lines, timed messages and the expert-mode flag are
// owned by the settings library, yet the utility routines below it call them.
// They are declared here, at the bottom of the stack, with harmless defaults;
// the settings library installs the real ones at start-up, so no library
// depends on one above it.
//
// Defaults: the log and trace routines do nothing, ExpertMode is false and
// ShowTimedMessage hands the text to the user-interaction layer as a message
// that closes itself after 1500 ms.
struct TavoHooks
{
    std::function<void(const QString&)> logLine;
    std::function<void(const QString&)> logLineExpert;
    std::function<void(const QString&)> traceLine;
    std::function<void(const QString&)> showTimedMessage;
    std::function<bool()> expertMode;
};

// Installs the hooks; an empty member keeps (or restores) the default.
void InstallHooks(const TavoHooks& hooks);
// Back to the defaults (for tests).
void ResetHooks();

void LogLine(const QString& text);
void LogLineExpert(const QString& text);
void TraceLine(const QString& text);
// Whether trace lines go anywhere: a caller whose trace text takes work to
// make (on every path look-up) asks first.
bool TraceLineWanted();
void ShowTimedMessage(const QString& text);
bool ExpertMode();

// How long a timed message stays when not in expert mode.
inline constexpr int kTimedMessageMilliseconds = 1500;

} // namespace tavo
