#include "settings/programlog.h"

#include "settings/globals.h"

#include "foundation/userlog.h"
#include "platform/userinteraction.h"

#include <QCoreApplication>

namespace tavo {

namespace {

TimedMessagePresenter& timedPresenter()
{
    static TimedMessagePresenter presenter = nullptr;
    return presenter;
}

} // namespace

namespace programlog {

void LogLine(const QString& AText)
{
    try {
        LogToUserFile(QString(), AText);
    } catch (...) {
        // A log line never fails its caller.
    }
}

void LogLineExpert(const QString& AText)
{
    if (ExpertMode())
        LogLine(AText);
}

void TraceLine(const QString& AText)
{
    Q_UNUSED(AText);
}

void ShowTimedMessage(const QString& AText)
{
    QCoreApplication::processEvents();
    const int timeout = ExpertMode() ? 0 : kTimedMessageMilliseconds;
    if (timedPresenter())
        timedPresenter()(AText, timeout);
    else
        CurrentUserInteraction().TimedMessage(AText, timeout);
}

} // namespace programlog

void ShowMessageAtTopLeft(const QString& AText)
{
    MessageRequest request;
    request.text = AText;
    request.type = MsgDlgType::mtInformation;
    request.buttons = mbOK;
    request.position = QPoint(100, 100);
    CurrentUserInteraction().Message(request);
}

void SetTimedMessagePresenter(TimedMessagePresenter timed)
{
    timedPresenter() = timed;
}

void InstallSettingsHooks()
{
    TavoHooks hooks;
    hooks.logLine = &programlog::LogLine;
    hooks.logLineExpert = &programlog::LogLineExpert;
    // The program's trace lines go nowhere: no sink is installed, so the
    // callers that ask need not make their texts.
    hooks.showTimedMessage = &programlog::ShowTimedMessage;
    // The hooks are the process's and outlive any one settings object, so
    // they follow the run's owner of the moment; the routines above ask them.
    hooks.expertMode = [] { return ProgramSettings().Switches.ExpertMode; };
    InstallHooks(hooks);
}

} // namespace tavo
