#pragma once

// The date-time value shared by every program of the suite: a number of days
// since 1899-12-30 00:00, the fraction being the time of day (2.0 is
// 1900-01-01 00:00). Stored files, ini keys and computations such as
// "first of next month minus 0.00001 day" rely on this exact representation,
// so it is kept as a double rather than replaced by QDateTime.
//
// Negative values count days before 1899-12-30; as in the stored format, the
// whole part is the day and the absolute value of the fraction the time of
// day (-1.25 is 1899-12-29 06:00).

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <compare>

namespace tavo {

struct TDateTime
{
    double value = 0.0;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : value(days) {}

    // Wall-clock conversions (local time, no time zone stored, as the
    // programs keep their moments).
    static TDateTime fromQDateTime(const QDateTime& moment);
    static TDateTime fromQDate(const QDate& date);
    static TDateTime fromQTime(const QTime& time); // time of day only: value in [0, 1)
    QDateTime toQDateTime() const;                 // local time
    QDate date() const;                            // invalid only for absurd values
    QTime time() const;                            // rounded to the millisecond

    static TDateTime now();
    static TDateTime today();

    constexpr double days() const { return value; }
    double datePart() const; // whole days (truncated toward zero)
    double timePart() const; // absolute fraction, the time of day

    constexpr TDateTime operator+(double d) const { return TDateTime(value + d); }
    constexpr TDateTime operator-(double d) const { return TDateTime(value - d); }
    constexpr double operator-(TDateTime other) const { return value - other.value; }
    TDateTime& operator+=(double d)
    {
        value += d;
        return *this;
    }
    TDateTime& operator-=(double d)
    {
        value -= d;
        return *this;
    }
    constexpr auto operator<=>(const TDateTime&) const = default;
};

constexpr double MSecsPerDay = 86400000.0;
constexpr double SecsPerDay = 86400.0;

// A calendar date and time of day, parts apart; the zero value by default.
struct TCalendarParts
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;

    bool operator==(const TCalendarParts&) const = default;
};

// The calendar parts of a value, rounded to the millisecond.
struct TDateTimeParts : TCalendarParts
{
    int dayOfWeek = 6; // 1 = Monday ... 7 = Sunday (ISO), as QDate
};
TDateTimeParts DecodeDateTime(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

// Encoders: false (Try...) or EConvertError for an invalid date or time.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

} // namespace tavo
