/*
 * Works out what a return to the program should do and how it is worded, without touching the
 * window or the database itself. PlanActivation turns the two moments and the connection into one
 * plan, and the text functions turn the same moments into status lines. Moments are counted in
 * days, so differences are multiplied by 86400 to get seconds. ProgramState hands out the one
 * shared record of the position at leaving.
 */
#include "mainwindow/activation.h"

#include "foundation/shell.h"

#include <cmath>

namespace tavo {

void TProgramState::Clear()
{
    // The filter texts, the filtered flags and StateInfo keep their values.
    Prnr.clear();
    Tabname.clear();
    QueryTavoRecno = -1;
    QueryLeftRecno = -1;
}

QString TProgramState::Info(const QString& what) const
{
    return QStringLiteral("%1: Prnr=%2, Tab=%3, QueryTAVOrecno=%4, QueryLeftRecno=%5")
        .arg(what, Prnr, Tabname)
        .arg(QueryTavoRecno)
        .arg(QueryLeftRecno);
}

TProgramState& ProgramState()
{
    static TProgramState state;
    return state;
}

TActivationPlan PlanActivation(TDateTime lastDeactivated, TDateTime now, bool connected)
{
    constexpr double kSecondsPerDay = 86400.0;
    const double seconds = (now - lastDeactivated) * kSecondsPerDay;
    TActivationPlan plan;
    plan.absenceSeconds = int(std::lround(seconds));
    // The status block goes by the rounded absence, the rereads by the
    // exact one: 599.6 seconds away refreshes the connection only.
    plan.refreshBlock = plan.absenceSeconds >= kAbsenceSeconds || !connected;
    plan.rereadIndex = seconds >= kAbsenceSeconds;
    // Left at 12:00, files newer than 11:12 are imported.
    plan.importSince = lastDeactivated - kDropImportWindowDays;
    return plan;
}

QString AbsenceText(double seconds)
{
    // 3725.4 seconds round to 3725 and read 01:02:05. Hours do not wrap at a day: 90000 seconds
    // read 25:00:00.
    const qint64 total = std::llround(std::fabs(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600, 2, 10, QLatin1Char('0'))
        .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString MomentText(TDateTime moment)
{
    return moment.toQDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

QString ReturnText(bool leftOnce, TDateTime left, TDateTime back, const QString& state)
{
    if (!leftOnce)
        return QStringLiteral("TAVO %1 %2").arg(state, MomentText(back));
    return QStringLiteral("TAVO verlaten om %1; %2 %3 (%4)")
        .arg(MomentText(left), state, MomentText(back), AbsenceText((back - left) * 86400.0));
}

QString ReturnWithoutConnectionText(bool leftOnce, TDateTime left, TDateTime back)
{
    if (!leftOnce)
        return QStringLiteral("TAVO actief %1").arg(MomentText(back));
    return QStringLiteral("TAVO %1 inaktief, actief %2 (%3)")
        .arg(MomentText(left), MomentText(back), AbsenceText((back - left) * 86400.0));
}

TDateTime ActivationSurroundings::Now() const
{
    return TDateTime::now();
}

QString ActivationSurroundings::LocalIPAddress() const
{
    return GetLocalIPAddress();
}

} // namespace tavo
