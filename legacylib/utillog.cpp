#include "legacylib/utillog.h"

#include "settings/globals.h"
#include "settings/programlog.h"

namespace legacy {

Q_LOGGING_CATEGORY(lcTrace, "tavo.legacy.trace")

namespace {

TraceSink& currentSink()
{
    static TraceSink sink;
    return sink;
}

} // namespace

TraceSink SetTraceSink(TraceSink sink)
{
    TraceSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void Trace(const QString& AText)
{
    if (currentSink())
        currentSink()(AText);
    else
        qCInfo(lcTrace).noquote() << AText;
}

QString UtilLogText(const QString& AText, bool expertMode, const QTime& at)
{
    if (expertMode)
        return AText;
    return at.toString(QStringLiteral("hh:mm:ss:zzz")) + QStringLiteral(" utillog:") + AText;
}

void LogLine(const QString& AText)
{
    Trace(UtilLogText(AText, tavo::ExpertMode(), QTime::currentTime()));
}

void InstallLegacyHooks()
{
    tavo::TavoHooks hooks;
    hooks.showTimedMessage = &tavo::programlog::ShowTimedMessage;
    // As the settings library's hooks: the run's owner of the moment, asked
    // through the hook by the routines here.
    hooks.expertMode = [] { return tavo::ProgramSettings().Switches.ExpertMode; };
    hooks.logLine = &LogLine;
    hooks.logLineExpert = [](const QString& text) {
        if (tavo::ExpertMode())
            LogLine(text);
    };
    hooks.traceLine = &Trace;
    tavo::InstallHooks(hooks);
}

} // namespace legacy
