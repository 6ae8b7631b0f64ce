/*
 * Converts between days and calendar columns in both directions, and numbers weeks that start on
 * Sunday.
 */
#include "drawingregister/weekcalendar.h"

#include <cmath>

namespace tavo {

QDate TCalendarAxis::getColdate(int ACol) const
{
    const int range = std::max(1, CalRange);
    const int n = ACol - FixedCols;
    // Rounds down for title columns too: with the defaults column 7 gives n 6, group 1, so
    // Calstart + 8 days; column 0 gives n -1, group -1, so Calstart - 3.
    const int group = n >= 0 ? n / range : -((-n + range - 1) / range);
    return Calstart.addDays(qint64(group) * CalStep + (n - group * range));
}

int TCalendarAxis::getCol(const QDate& ADate) const
{
    if (!ADate.isValid() || !Calstart.isValid())
        return -1;
    return getCol(double(Calstart.daysTo(ADate)));
}

int TCalendarAxis::getCol(double ADaysAfterStart) const
{
    const int range = std::max(1, CalRange);
    const int step = std::max(1, CalStep);
    // Rounded up so a partly visible last group counts: 51 columns of 5 make 11 groups, 77 days.
    // Day 71 then lands on column 52 and is refused below.
    const int groups = (ColCount - FixedCols + range - 1) / range;
    if (ADaysAfterStart < 0 || ADaysAfterStart >= double(groups) * step)
        return -1;
    const qint64 d = static_cast<qint64>(std::nearbyint(ADaysAfterStart));
    if (range == 1)
        return static_cast<int>(FixedCols + d / step);
    const qint64 group = d / step;
    // Day 6 has offset 6, held at 4, so it shares column 5 with day 4.
    const qint64 offset = std::min<qint64>(d % step, range - 1);
    const qint64 col = FixedCols + group * range + offset;
    return col < ColCount ? static_cast<int>(col) : -1;
}

QDate PreviousSunday(const QDate& ADate)
{
    return ADate.addDays(-(ADate.dayOfWeek() % 7));
}

namespace {

// The Sunday that starts week 1 of the year.
QDate firstWeekStart(int AYear)
{
    const QDate jan1(AYear, 1, 1);
    const QDate start = PreviousSunday(jan1);
    // January 1, 2021 is a Friday, so week 1 starts on January 3.
    return jan1.dayOfWeek() == 5 || jan1.dayOfWeek() == 6 ? start.addDays(7) : start;
}

} // namespace

int CalendarWeekNumber(const QDate& ADate)
{
    // A week belongs to the year whose week 1 it is or follows, so the days
    // of one week share their number across New Year.
    const QDate sunday = PreviousSunday(ADate);
    // Next year goes first, since late December may already be its week 1, as Sunday December 29,
    // 2024 is.
    QDate first = firstWeekStart(sunday.year() + 1);
    if (sunday < first)
        first = firstWeekStart(sunday.year());
    if (sunday < first)
        first = firstWeekStart(sunday.year() - 1);
    return static_cast<int>(first.daysTo(sunday) / 7 + 1);
}

} // namespace tavo
