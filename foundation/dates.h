#pragma once

// Date routines on the shared date-time value, and the program-wide stopwatch.

#include "foundation/datetime.h"

#include <QString>

namespace tavo {

// The current time as "hh:nn:ss,zzz".
QString NowTimeStr();
// "YYYY-MM-DD".
QString DateToIsoStr(TDateTime date);
// "YYYY-MM-DD hh:nn".
QString DateTimeToIsoMinStr(TDateTime value);
// "yyyymmdd".
QString DateToYyyymmdd(TDateTime date);
// True for any moment of December 1899 (the zero value included).
bool IsNullDate(TDateTime value);
// 1900-01-01 00:00, the fallback of the date parsers.
TDateTime Date1900();

// The date parsers. Each sets the program-wide date separator to "." and the
// short date format to its own pattern ("yyyy.MM.dd", "dd.MM.yyyy",
// "dd.MM.yy") and leaves them so (TFormatSettings::applyDateParserFormat),
// puts the separators into a text of the expected length (8 for yyyymmdd,
// 10 for dd?mm?yyyy, 8 for dd?mm?yy) and reads the text with the program-wide
// settings. Any failure gives Date1900().
TDateTime YmdStrToDate(const QString& text);
TDateTime DmyStrToDate(const QString& text);
TDateTime DmyShortStrToDate(const QString& text);

// Reads "Sun, 31 Dec 2023 10:00:00 +0100" (the time zone ignored; a month
// name other than Jan..Nov counts as December); the current moment when the
// text cannot be read.
TDateTime InternetStrToDateTime(const QString& text);
// "Mon, 01 Jan 1900 12:00:00" (English, no time zone).
QString DateTimeToInternetStr(TDateTime value);

// A calendar time stamp of the kind the network layer sets on files.
struct TIdDateTimeStamp : TCalendarParts
{
    TDateTime asDateTime() const;
    bool operator==(const TIdDateTimeStamp&) const = default;
};
// Sets the stamp to the calendar date and time of the moment.
void SetIdDateTimeStamp(TIdDateTimeStamp& stamp, TDateTime moment);

// The first day of the month of the date (time of day dropped).
TDateTime FirstOfMonth(TDateTime date);
// The first day of the next month minus 0.00001 day (0.864 s before midnight).
TDateTime EndOfMonthTime(TDateTime date);

// ---- stopwatch: one program-wide start moment, 0 until first set ----

TDateTime StopwatchStartTime();
void StopwatchStart();
void StopwatchStartNamed(const QString& label); // the label is not used
// Elapsed since the start as "hh:nn:ss".
QString StopwatchHMS();
// Elapsed since the start as "ss,zzz".
QString StopwatchSecs();
// Seconds left until start + seconds; negative when passed.
double StopwatchSecondsLeft(double seconds);
// Elapsed since the moment as "hh:nn:ss,zzz". Elapsed times show only the
// time of day of the absolute difference: 24 hours or more wrap around.
QString ElapsedSince(TDateTime moment);
// The same as "n:ss,zz".
QString ElapsedMinSecs(TDateTime moment);
// ElapsedSince(moment) + ":" + label.
QString ElapsedSinceLabel(const QString& label, TDateTime moment);

} // namespace tavo
