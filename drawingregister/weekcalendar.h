#pragma once

// The time line of the drawing register's calendar: which day a column
// shows and which column a day falls in. Columns come in groups of
// `CalRange` consecutive days, one group per `CalStep` days, after
// `FixedCols` title columns.

#include <QDate>
#include <QString>

namespace tavo {

struct TCalendarAxis
{
    QDate Calstart;
    int CalStep = 7;
    int CalRange = 5;
    int FixedCols = 1;
    int ColCount = 52;

    // The day of a column.
    QDate getColdate(int ACol) const;
    // The column of a day, -1 outside the grid. A day between two groups
    // (a weekend with five days a week) falls in the last column of its
    // group; days are whole days, a fraction taken to the nearest (halves to
    // even).
    int getCol(const QDate& ADate) const;
    int getCol(double ADaysAfterStart) const;
};

// Today moved back to the previous Sunday (today when it is one).
QDate PreviousSunday(const QDate& ADate);

// The week number: weeks start on Sunday; week 1 starts on the Sunday on or
// before January 1, or on the Sunday after it when January 1 is a Friday or
// Saturday. The days of one week share its number across New Year.
int CalendarWeekNumber(const QDate& ADate);

} // namespace tavo
