/*
 * Keeps one process-wide set of callbacks and forwards logging, tracing, timed messages and the
 * expert-mode question to it, with a built-in fallback where a callback is empty.
 */
#include "platform/hooks.h"

#include "platform/userinteraction.h"

namespace tavo {

namespace {

// Built on first use, so a call made while other static objects are still being constructed finds
// a valid, empty set.
TavoHooks& installed()
{
    static TavoHooks hooks;
    return hooks;
}

} // namespace

void InstallHooks(const TavoHooks& hooks)
{
    installed() = hooks;
}

void ResetHooks()
{
    installed() = TavoHooks{};
}

void LogLine(const QString& text)
{
    if (installed().logLine)
        installed().logLine(text);
}

void LogLineExpert(const QString& text)
{
    if (installed().logLineExpert)
        installed().logLineExpert(text);
    else if (ExpertMode())
        LogLine(text);
}

void TraceLine(const QString& text)
{
    if (installed().traceLine)
        installed().traceLine(text);
}

bool TraceLineWanted()
{
    return bool(installed().traceLine);
}

void ShowTimedMessage(const QString& text)
{
    if (installed().showTimedMessage) {
        installed().showTimedMessage(text);
        return;
    }
    // Expert mode passes 0 instead of the 1500 ms.
    CurrentUserInteraction().TimedMessage(text, ExpertMode() ? 0 : kTimedMessageMilliseconds);
}

bool ExpertMode()
{
    return installed().expertMode ? installed().expertMode() : false;
}

} // namespace tavo
