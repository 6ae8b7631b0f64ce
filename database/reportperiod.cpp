/*
 * Holds the report period; both single-date setters go through SetPeriod, which drops an equal
 * period and stores a new one before emitting, so listeners read the new dates.
 */
#include "database/reportperiod.h"

namespace tavo {

TReportPeriod::TReportPeriod(QObject* parent) : QObject(parent)
{
    m_period.start = m_period.end = TDateTime::today();
}

void TReportPeriod::SetPeriod(const TPeriod& period)
{
    if (period.start == m_period.start && period.end == m_period.end)
        return;
    m_period = period;
    emit changed(m_period);
}

void TReportPeriod::SetStart(TDateTime start)
{
    SetPeriod({start, m_period.end});
}

void TReportPeriod::SetEnd(TDateTime end)
{
    SetPeriod({m_period.start, end});
}

} // namespace tavo
