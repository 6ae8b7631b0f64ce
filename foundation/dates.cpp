/*
 * Turns date-time values into fixed text forms, reads dates back from text, finds month boundaries
 * and times intervals against one start moment. The three pattern parsers only put dots into the
 * text and then share one helper, which changes the program-wide format settings before reading.
 * Internet dates are cut apart by hand and do not touch those settings. The stopwatch readings
 * depend on the start moment held here, so StopwatchStart has to run before they mean an interval.
 */
#include "foundation/dates.h"

#include "foundation/formatsettings.h"
#include "foundation/strings.h"

#include <cmath>

namespace tavo {

namespace {

// At 0 the difference to now keeps the fraction of the current day, so StopwatchHMS shows the time
// of day until the stopwatch is started.
TDateTime g_stopwatchStart(0.0);

// Reads the text with the program-wide settings after a date parser has set
// its pattern; any failure gives 1900-01-01.
TDateTime parseWithLastingFormat(const QString& format, const QString& text)
{
    TFormatSettings& settings = FormatSettings();
    // Must come before the read, because tryStrToDate takes its pattern and separator from these
    // same settings.
    settings.applyDateParserFormat(u'.', format);
    TDateTime result;
    if (settings.tryStrToDate(text, result))
        return result;
    return Date1900();
}

// A whole number: optional sign and decimal digits, nothing else.
bool toInt(const QString& text, int& value)
{
    // Ten characters, sign included, are the most that is accepted. The digit scan below also
    // turns down blanks, which QString::toInt would skip.
    if (text.isEmpty() || text.size() > 10)
        return false;
    qsizetype i = (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (i == text.size())
        return false;
    for (qsizetype k = i; k < text.size(); ++k)
        if (!IsDigitChar(text[k]))
            return false;
    // Ten digits can still be too large: "9999999999" passes the checks above, and only ok tells
    // that it does not fit an int.
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

// Formats a difference in days as if it were a time of day: 1.5 days reads 12:00:00 with
// "hh:nn:ss". The absolute value makes a future moment read like a past one.
QString elapsed(TDateTime moment, const QString& pattern)
{
    return FormatDateTime(pattern, TDateTime(std::fabs(TDateTime::now() - moment)));
}

} // namespace

QString NowTimeStr()
{
    return FormatDateTime(QStringLiteral("hh:nn:ss,zzz"), TDateTime::now());
}

QString DateToIsoStr(TDateTime date)
{
    return FormatDateTime(QStringLiteral("YYYY-MM-DD"), date);
}

QString DateTimeToIsoMinStr(TDateTime value)
{
    return FormatDateTime(QStringLiteral("YYYY-MM-DD hh:nn"), value);
}

QString DateToYyyymmdd(TDateTime date)
{
    return FormatDateTime(QStringLiteral("yyyymmdd"), date);
}

bool IsNullDate(TDateTime value)
{
    // Only year and month are compared, so 0.0 and 1.0 (30 and 31 December 1899) count as null,
    // but 2.0, the parsers' fallback, does not.
    return FormatDateTime(QStringLiteral("yyyymm"), value) == u"189912";
}

TDateTime Date1900()
{
    return TDateTime(2.0);
}

TDateTime YmdStrToDate(const QString& text)
{
    QString t = text;
    // "20240315" becomes "2024.03.15"; a text of another length goes to the parser as it stands.
    if (t.size() == 8)
        t = t.mid(0, 4) + u'.' + t.mid(4, 2) + u'.' + t.mid(6, 2);
    return parseWithLastingFormat(QStringLiteral("yyyy.MM.dd"), t);
}

TDateTime DmyStrToDate(const QString& text)
{
    QString t = text;
    // The characters at positions 2 and 5 are dropped whatever they are, so "15-03-2024" and
    // "15/03/2024" both become "15.03.2024".
    if (t.size() == 10)
        t = t.mid(0, 2) + u'.' + t.mid(3, 2) + u'.' + t.mid(6, 4);
    return parseWithLastingFormat(QStringLiteral("dd.MM.yyyy"), t);
}

TDateTime DmyShortStrToDate(const QString& text)
{
    QString t = text;
    // Here the eight characters include two separators, unlike in YmdStrToDate: "15-03-24" becomes
    // "15.03.24".
    if (t.size() == 8)
        t = t.mid(0, 2) + u'.' + t.mid(3, 2) + u'.' + t.mid(6, 2);
    return parseWithLastingFormat(QStringLiteral("dd.MM.yy"), t);
}

TDateTime InternetStrToDateTime(const QString& text)
{
    static const QString months = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNov");
    QString rest = TrimLeadingSpaces(TextAfter(QStringLiteral(","), text, text));
    // Each cut takes its part off the front of rest, so these calls have to stay in the order of
    // the text: day, month, year, hour, minute, second.
    const QString dayText = CutWord(rest);
    const QString monthText = CutWord(rest);
    const QString yearText = CutWord(rest);
    const QString hourText = CutField(rest, QStringLiteral(":"));
    const QString minuteText = CutField(rest, QStringLiteral(":"));
    const QString secondText = CutWord(rest);

    // The name table ends at Nov, so "Dec" matches nothing and keeps this 12. The comparison is
    // case-sensitive.
    int month = 12;
    for (int m = 0; m < 11; ++m) {
        if (monthText == QStringView(months).mid(m * 3, 3)) {
            month = m + 1;
            break;
        }
    }
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    TDateTime date, time;
    // The numbers are used only once all five have been read, and the encoders then check their
    // ranges; 31 Feb therefore ends in the current moment.
    if (toInt(dayText, day) && toInt(yearText, year) && toInt(hourText, hour) && toInt(minuteText, minute) &&
        toInt(secondText, second) && TryEncodeDate(year, month, day, date) &&
        TryEncodeTime(hour, minute, second, 0, time))
        return TDateTime(date.value + time.value);
    return TDateTime::now();
}

QString DateTimeToInternetStr(TDateTime value)
{
    static const QString days = QStringLiteral("MonTueWedThuFriSatSun");
    static const QString months = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    // The weekday runs from 1 for Monday to 7 for Sunday, so Sunday's name starts at (7 - 1) * 3 =
    // 18 in the table.
    const TDateTimeParts p = DecodeDateTime(value);
    // Monday is day 2 (1900-01-01) of the count; the decoded weekday says the same.
    const QString dayName = days.mid((p.dayOfWeek - 1) * 3, 3);
    const QString rest = QStringLiteral("%1 %2 %3 %4:%5:%6")
                             .arg(p.day, 2, 10, QLatin1Char('0'))
                             .arg(months.mid((p.month - 1) * 3, 3))
                             .arg(p.year, 4, 10, QLatin1Char('0'))
                             .arg(p.hour, 2, 10, QLatin1Char('0'))
                             .arg(p.minute, 2, 10, QLatin1Char('0'))
                             .arg(p.second, 2, 10, QLatin1Char('0'));
    return dayName + QStringLiteral(", ") + rest;
}

TDateTime TIdDateTimeStamp::asDateTime() const
{
    TDateTime d, t;
    // A stamp whose fields form no real date or time gives the zero value instead of an exception.
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, msec, t))
        return TDateTime(0.0);
    // Before the epoch the time is subtracted, because the fraction counts forward from the day's
    // start: day -1 at 06:00 is -1.25.
    return TDateTime(d.value >= 0 ? d.value + t.value : d.value - t.value);
}

void SetIdDateTimeStamp(TIdDateTimeStamp& stamp, TDateTime moment)
{
    // Built from the decoded calendar date directly, so no correction of the
    // date afterwards is needed (and 29 February needs no search for a day
    // that a non-leap year lacks).
    static_cast<TCalendarParts&>(stamp) = DecodeDateTime(moment);
}

TDateTime FirstOfMonth(TDateTime date)
{
    const TDateTimeParts p = DecodeDateTime(date);
    return TDateTime::fromQDate(QDate(p.year, p.month, 1));
}

TDateTime EndOfMonthTime(TDateTime date)
{
    const TDateTimeParts p = DecodeDateTime(date);
    // Starting from day 1 keeps addMonths from shortening the day, and December rolls into the
    // next year: 2024-12-15 gives 2025-01-01, and the result is 2024-12-31 23:59:59.136.
    const QDate next = QDate(p.year, p.month, 1).addMonths(1);
    return TDateTime::fromQDate(next) - 0.00001;
}

TDateTime StopwatchStartTime()
{
    return g_stopwatchStart;
}

void StopwatchStart()
{
    g_stopwatchStart = TDateTime::now();
}

void StopwatchStartNamed(const QString& /*label*/)
{
    StopwatchStart();
}

QString StopwatchHMS()
{
    return elapsed(g_stopwatchStart, QStringLiteral("hh:nn:ss"));
}

QString StopwatchSecs()
{
    return elapsed(g_stopwatchStart, QStringLiteral("ss,zzz"));
}

double StopwatchSecondsLeft(double seconds)
{
    // Works in days and converts back at the end: with 30 seconds allowed, a call 12 seconds after
    // the start gives about 18.
    return (seconds / SecsPerDay + g_stopwatchStart.value - TDateTime::now().value) * SecsPerDay;
}

QString ElapsedSince(TDateTime moment)
{
    return elapsed(moment, QStringLiteral("hh:nn:ss,zzz"));
}

QString ElapsedMinSecs(TDateTime moment)
{
    return elapsed(moment, QStringLiteral("n:ss,zz"));
}

QString ElapsedSinceLabel(const QString& label, TDateTime moment)
{
    return ElapsedSince(moment) + u':' + label;
}

} // namespace tavo
