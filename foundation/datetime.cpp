/*
 * Converts between a date-time value, a count of days from 1899-12-30 with the time as fraction,
 * and Qt types or calendar parts. Decoding goes through one split into whole days and
 * milliseconds, so dates and times are rounded alike. For negative values the whole part counts
 * back while the fraction still counts forward within the day. The Try encoders report bad input
 * with false, and the plain ones build on them and throw EConvertError.
 */
#include "foundation/datetime.h"

#include "foundation/errors.h"

#include <cmath>

namespace tavo {

namespace {

const QDate kEpoch(1899, 12, 30);

// Whole days and milliseconds of the day of a value, rounded to the
// millisecond as the stored format is read everywhere (so 0.99999999999 is
// the next midnight rather than 23:59:59.999...).
struct DayMs
{
    qint64 days = 0;
    qint64 ms = 0;
};

// Works on the absolute value and gives only the days their sign back: -1.25 becomes day -1 and
// 21600000 ms, which is 1899-12-29 06:00. NaN and infinity give the epoch.
DayMs split(double value)
{
    if (!std::isfinite(value))
        return {};
    const double total = std::round(std::fabs(value) * MSecsPerDay);
    // Keeps the cast below within the range of qint64, since converting a larger double is
    // undefined.
    if (total > 9.0e18)
        return {};
    const qint64 t = static_cast<qint64>(total);
    DayMs r;
    r.days = t / 86400000;
    r.ms = t % 86400000;
    if (value < 0)
        r.days = -r.days;
    return r;
}

} // namespace

TDateTime TDateTime::fromQDate(const QDate& date)
{
    if (!date.isValid())
        return TDateTime(0.0);
    return TDateTime(static_cast<double>(kEpoch.daysTo(date)));
}

TDateTime TDateTime::fromQTime(const QTime& time)
{
    if (!time.isValid())
        return TDateTime(0.0);
    return TDateTime(time.msecsSinceStartOfDay() / MSecsPerDay);
}

TDateTime TDateTime::fromQDateTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return TDateTime(0.0);
    // The value stores no time zone, so a moment in UTC or another zone is first turned into local
    // wall-clock time.
    const QDateTime local = moment.toLocalTime();
    const double days = static_cast<double>(kEpoch.daysTo(local.date()));
    const double frac = local.time().msecsSinceStartOfDay() / MSecsPerDay;
    // Before the epoch the fraction still counts forward from the day's start.
    return TDateTime(days >= 0 ? days + frac : days - frac);
}

QDate TDateTime::date() const
{
    return kEpoch.addDays(split(value).days);
}

QTime TDateTime::time() const
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(split(value).ms));
}

QDateTime TDateTime::toQDateTime() const
{
    return QDateTime(date(), time());
}

TDateTime TDateTime::now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

TDateTime TDateTime::today()
{
    return fromQDate(QDate::currentDate());
}

double TDateTime::datePart() const
{
    // Cuts toward zero without the rounding of split: 0.99999999999 has date part 0, while date()
    // already gives the next day.
    return std::trunc(value);
}

double TDateTime::timePart() const
{
    return std::fabs(value - std::trunc(value));
}

TDateTimeParts DecodeDateTime(TDateTime value)
{
    // Date and time come from the same split, so a time rounded up to midnight also moves the date
    // on.
    const DayMs dm = split(value.value);
    const QDate d = kEpoch.addDays(dm.days);
    TDateTimeParts p;
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    p.dayOfWeek = d.dayOfWeek();
    p.hour = static_cast<int>(dm.ms / 3600000);
    // For 45296789 ms the divisions give 12 h, 754 % 60 = 34 min, 56 s and 789 ms.
    p.minute = static_cast<int>(dm.ms / 60000 % 60);
    p.second = static_cast<int>(dm.ms / 1000 % 60);
    p.msec = static_cast<int>(dm.ms % 1000);
    return p;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const TDateTimeParts p = DecodeDateTime(value);
    year = p.year;
    month = p.month;
    day = p.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    const TDateTimeParts p = DecodeDateTime(value);
    hour = p.hour;
    minute = p.minute;
    second = p.second;
    msec = p.msec;
}

bool IsLeapYear(int year)
{
    // Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // The month is checked before DaysInMonth is asked, and on failure result keeps its old value.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = TDateTime::fromQDate(QDate(year, month, day));
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        return false;
    // Multiplying by 1000.0 moves the sum to floating point, so the division keeps the fraction:
    // 18:00 gives 0.75.
    result = TDateTime((((hour * 60 + minute) * 60 + second) * 1000.0 + msec) / MSecsPerDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, minute, second, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

} // namespace tavo
