#pragma once

// The period the report macros take (#DTSTART#, #DTEND#, ...): the two dates
// of the calendar pane. The report object (TReportsUi) owns one; the period
// panel edits it and shows it, a report run reads it, and whoever wants to
// follow it connects to `changed`. It starts as today to today.

#include "database/sqlmacros.h"

#include <QObject>

namespace tavo {

class TReportPeriod : public QObject
{
    Q_OBJECT
public:
    explicit TReportPeriod(QObject* parent = nullptr);

    TPeriod Period() const { return m_period; }
    TDateTime Start() const { return m_period.start; }
    TDateTime End() const { return m_period.end; }

    // Each tells `changed` once, and only when a date differs.
    void SetPeriod(const TPeriod& period);
    void SetStart(TDateTime start);
    void SetEnd(TDateTime end);

signals:
    void changed(const tavo::TPeriod& period);

private:
    TPeriod m_period;
};

} // namespace tavo
