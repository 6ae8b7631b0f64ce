/*
 * Pins down how dates and times are stored, formatted and parsed. A moment is a double that counts
 * days from 30 December 1899, with the time of day as its fraction, and most checks compare such
 * values or the texts made from them. The date parsers write to the program-wide format settings
 * that other routines read later, so the tests that touch them share a fixture that resets those
 * settings before and after. The stopwatch checks run against the real clock and therefore compare
 * prefixes, patterns or ranges where time may pass.
 */
#include "foundation/dates.h"
#include "foundation/datetime.h"
#include "foundation/errors.h"
#include "foundation/formatsettings.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

using namespace tavo;

namespace {

// Adds the day number and the day fraction. That sum is only right for days from the epoch on,
// where both parts count forward.
TDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return TDateTime(EncodeDate(y, m, d).value + EncodeTime(h, n, s, ms).value);
}

QDateTime qdt(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms));
}

// The date parsers change the program-wide settings on purpose; every test
// here starts from and leaves the Dutch start values.
class DateRoutines : public ::testing::Test
{
protected:
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};

} // namespace

TEST(TDateTimeValue, ConvertsToAndFromQDateTime)
{
    struct Case
    {
        double value;
        QDateTime moment;
    };
    // The whole part picks the day and the fraction the time: 45356.75 is 5 March 2024 plus three
    // quarters of a day, so 18:00. The last row is 1500 ms after midnight on leap day 45351.
    const std::vector<Case> cases = {
        {0.0, qdt(1899, 12, 30)},
        {2.0, qdt(1900, 1, 1)},
        {2.5, qdt(1900, 1, 1, 12)},
        {45356.75, qdt(2024, 3, 5, 18)},
        {-1.25, qdt(1899, 12, 29, 6)}, // before the epoch the fraction still counts forward
        {45351.0 + 1.0 / 86400000.0 * 1500, qdt(2024, 2, 29, 0, 0, 1, 500)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TDateTime(c.value).toQDateTime(), c.moment) << c.value;
        // A millisecond is 1/86400000 of a day, which a double can't hold exactly, so the way back
        // is compared with a tolerance.
        EXPECT_NEAR(TDateTime::fromQDateTime(c.moment).value, c.value, 1e-9) << c.value;
    }
    // -0.5 and 0.5 are the same moment; the conversion back gives 0.5.
    EXPECT_EQ(TDateTime(-0.5).toQDateTime(), qdt(1899, 12, 30, 12));
    // Rounded to the millisecond: a hair before midnight is midnight.
    EXPECT_EQ(TDateTime(45355.9999999999).toQDateTime(), qdt(2024, 3, 5));
    EXPECT_EQ(TDateTime::fromQDate(QDate(2024, 3, 5)).value, 45356.0);
    EXPECT_NEAR(TDateTime::fromQTime(QTime(18, 0)).value, 0.75, 1e-12);
    // The date part is cut towards zero and the time part is the size of the fraction without its
    // sign, so -1.25 splits into -1 and 0.25 and not into -2 and 0.75.
    EXPECT_EQ(TDateTime(-1.25).datePart(), -1.0);
    EXPECT_DOUBLE_EQ(TDateTime(-1.25).timePart(), 0.25);
    // Nonsense stays harmless.
    EXPECT_EQ(TDateTime(std::nan("")).date(), QDate(1899, 12, 30));
}

TEST(TDateTimeValue, EncodeAndDecode)
{
    EXPECT_EQ(EncodeDate(1900, 1, 1).value, 2.0);
    EXPECT_EQ(EncodeDate(2024, 2, 29).value, 45351.0);
    TDateTime r;
    // The Try forms report an impossible date or time by returning false; the plain forms below
    // throw EConvertError for the same kind of input.
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, r));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, r));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, r));
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError); // 1900 was no leap year
    EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);

    const TDateTimeParts p = DecodeDateTime(at(2024, 3, 5, 8, 9, 10, 45));
    EXPECT_EQ(p.year, 2024);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 5);
    EXPECT_EQ(p.hour, 8);
    EXPECT_EQ(p.minute, 9);
    EXPECT_EQ(p.second, 10);
    EXPECT_EQ(p.msec, 45);
    // 5 March 2024 was a Tuesday, which is day 2 here.
    EXPECT_EQ(p.dayOfWeek, 2);
    // A century year is a leap year only when 400 divides it: 2100 is not, 2000 is.
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

TEST_F(DateRoutines, FixedFormats)
{
    const TDateTime v = at(2024, 3, 5, 8, 9, 10);
    EXPECT_EQ(DateToIsoStr(v), QStringLiteral("2024-03-05"));
    EXPECT_EQ(DateTimeToIsoMinStr(v), QStringLiteral("2024-03-05 08:09"));
    EXPECT_EQ(DateToYyyymmdd(v), QStringLiteral("20240305"));
    // The text depends on the clock, so only its shape is checked: two-digit groups and three
    // digits of milliseconds after a comma.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d,\\d{3}$")).match(NowTimeStr()).hasMatch());
    // The ISO texts must not follow a changed program-wide date format.
    YmdStrToDate(QStringLiteral("20240305"));
    EXPECT_EQ(DateToIsoStr(v), QStringLiteral("2024-03-05"));
}

TEST_F(DateRoutines, IsNullDate)
{
    // The values that count as null run from 1 to 31 December 1899, whatever their time of day.
    // The first moment of 1900 and the last day of November 1899 lie just outside.
    EXPECT_TRUE(IsNullDate(TDateTime(0.0)));
    EXPECT_TRUE(IsNullDate(TDateTime(0.7)));
    EXPECT_TRUE(IsNullDate(TDateTime(-29.0))); // 1899-12-01
    EXPECT_TRUE(IsNullDate(TDateTime(1.999)));
    EXPECT_FALSE(IsNullDate(Date1900()));
    EXPECT_FALSE(IsNullDate(TDateTime(-30.0))); // 1899-11-30
    EXPECT_EQ(Date1900().toQDateTime(), qdt(1900, 1, 1));
}

TEST_F(DateRoutines, YmdStrToDateLeavesItsFormat)
{
    EXPECT_EQ(YmdStrToDate(QStringLiteral("20240305")), EncodeDate(2024, 3, 5));
    EXPECT_EQ(FormatSettings().shortDateFormat, QStringLiteral("yyyy.MM.dd"));
    EXPECT_EQ(FormatSettings().dateSeparator, u'.');
    // The lasting effect: later date texts of the program follow that pattern.
    EXPECT_EQ(DateToStr(EncodeDate(2024, 2, 1)), QStringLiteral("2024.02.01"));
    // Reading with the pattern left behind also accepts a month and day without leading zeros.
    EXPECT_EQ(StrToDate(QStringLiteral("2024.2.1")), EncodeDate(2024, 2, 1));
}

TEST_F(DateRoutines, DateParsers)
{
    struct Case
    {
        // The three parsers share one signature, so a single table can drive them all.
        TDateTime (*parser)(const QString&);
        const char* text;
        TDateTime expected;
    };
    // A text that can't be read gives 1 January 1900 and no exception. The real date 19000101
    // gives the same value, so a caller can't tell the two apart.
    const TDateTime fallback = Date1900();
    const std::vector<Case> cases = {
        {YmdStrToDate, "20240305", EncodeDate(2024, 3, 5)},
        {YmdStrToDate, "2024.03.05", EncodeDate(2024, 3, 5)},
        {YmdStrToDate, "2024.3.15", EncodeDate(2024, 3, 15)},
        {YmdStrToDate, "2024.3.5", fallback}, // 8 characters: cut as yyyymmdd into "2024..3..5"
        {YmdStrToDate, " 2024.03.05 ", EncodeDate(2024, 3, 5)},
        {YmdStrToDate, "19000101", fallback},
        {YmdStrToDate, "nonsense", fallback},
        {YmdStrToDate, "20240230", fallback},
        {YmdStrToDate, "2024-03-05", fallback}, // only the "." separator is read
        {YmdStrToDate, "", fallback},
        {DmyStrToDate, "05-03-2024", EncodeDate(2024, 3, 5)},
        {DmyStrToDate, "05/03/2024", EncodeDate(2024, 3, 5)},
        {DmyStrToDate, "05.03.2024", EncodeDate(2024, 3, 5)},
        {DmyStrToDate, "5.3.2024", EncodeDate(2024, 3, 5)},
        {DmyStrToDate, "5-3-2024", fallback}, // not 10 characters, so not normalised
        {DmyStrToDate, "31-04-2024", fallback},
        {DmyShortStrToDate, "05-03-24", EncodeDate(2024, 3, 5)},
        {DmyShortStrToDate, "05.03.99", EncodeDate(1999, 3, 5)},
        {DmyShortStrToDate, "5.3.24", EncodeDate(2024, 3, 5)},
        {DmyShortStrToDate, "5.3.2024", fallback}, // 8 characters: cut as dd?mm?yy into "5...2.24"
        {DmyShortStrToDate, "xx-03-24", fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parser(QString::fromUtf8(c.text)), c.expected) << c.text;

    DmyStrToDate(QStringLiteral("05-03-2024"));
    EXPECT_EQ(FormatSettings().shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    // Each parser leaves its own pattern, so the last one called decides what the settings hold.
    DmyShortStrToDate(QStringLiteral("05-03-24"));
    EXPECT_EQ(FormatSettings().shortDateFormat, QStringLiteral("dd.MM.yy"));
    // The program writes the year in full, so its own text reads back as the
    // same date under any century window.
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(DateToStr(EncodeDate(1950, 6, 1)), QStringLiteral("01.06.1950"));
    // A pattern passed in directly is followed to the letter, so here the year does come out in
    // two digits.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yy"), EncodeDate(1950, 6, 1)), QStringLiteral("01.06.50"));
}

TEST_F(DateRoutines, InternetDates)
{
    struct Case
    {
        const char* text;
        TDateTime expected;
    };
    // An unknown month name is read as December, which is why Foo and jan both give month 12. A
    // zone such as +0100 or GMT is not applied: 08:09:10 stays 08:09:10.
    const std::vector<Case> cases = {
        {"Sun, 31 Foo 2023 10:00:00", at(2023, 12, 31, 10)},
        {"Tue, 05 Mar 2024 08:09:10 +0100", at(2024, 3, 5, 8, 9, 10)},
        {"Tue,5 Mar 2024 08:09:10 GMT", at(2024, 3, 5, 8, 9, 10)},
        {"05 Nov 2024 23:59:59", at(2024, 11, 5, 23, 59, 59)},    // no day name: the whole text
        {"Wed, 31 jan 2024 01:02:03", at(2024, 12, 31, 1, 2, 3)}, // month names are case sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(InternetStrToDateTime(QString::fromUtf8(c.text)), c.expected) << c.text;

    // Unreadable texts give the current moment.
    for (const char* bad : {"", "garbage", "Sun, 30 Feb 2023 10:00:00", "Sun, 01 Jan 2023",
                            "Sun, 01 Jan 2023 25:00:00", "Sun, x1 Jan 2023 10:00:00"}) {
        // The clock is read before and after the call, and the result must lie between the two
        // readings.
        const TDateTime before = TDateTime::now();
        const TDateTime got = InternetStrToDateTime(QString::fromUtf8(bad));
        EXPECT_GE(got, before) << bad;
        EXPECT_LE(got, TDateTime::now()) << bad;
    }

    EXPECT_EQ(DateTimeToInternetStr(at(1900, 1, 1, 12)), QStringLiteral("Mon, 01 Jan 1900 12:00:00"));
    EXPECT_EQ(DateTimeToInternetStr(at(2024, 3, 5, 8, 9, 10)), QStringLiteral("Tue, 05 Mar 2024 08:09:10"));
    EXPECT_EQ(DateTimeToInternetStr(at(2023, 12, 31, 23, 59, 59)),
              QStringLiteral("Sun, 31 Dec 2023 23:59:59"));
    EXPECT_EQ(DateTimeToInternetStr(TDateTime(0.0)), QStringLiteral("Sat, 30 Dec 1899 00:00:00"));
    const TDateTime v = at(2024, 2, 29, 13, 14, 15);
    // The text holds whole seconds, so a moment without milliseconds survives the round trip
    // unchanged.
    EXPECT_EQ(InternetStrToDateTime(DateTimeToInternetStr(v)), v);
}

TEST_F(DateRoutines, SetIdDateTimeStampEndsOnLeapDays)
{
    struct Case
    {
        TDateTime moment;
        TIdDateTimeStamp stamp;
    };
    // The rows sit on the edges where a day or month could slip by one: leap days in 2024 and
    // 2000, 28 February in 1900, which had no leap day, and both ends of a year.
    const std::vector<Case> cases = {
        {at(2024, 2, 29, 13, 14, 15, 16), {2024, 2, 29, 13, 14, 15, 16}},
        {at(2000, 2, 29), {2000, 2, 29, 0, 0, 0, 0}},
        {at(1900, 2, 28, 23, 59, 59), {1900, 2, 28, 23, 59, 59, 0}},
        {at(2023, 12, 31, 23, 59, 59, 999), {2023, 12, 31, 23, 59, 59, 999}},
        {at(2024, 1, 1), {2024, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A stamp left on a non-leap year must not matter.
        TIdDateTimeStamp stamp{2023, 3, 1, 1, 1, 1, 1};
        SetIdDateTimeStamp(stamp, c.moment);
        EXPECT_EQ(stamp, c.stamp) << DateTimeToInternetStr(c.moment).toStdString();
        EXPECT_EQ(stamp.asDateTime(), c.moment);
    }
}

TEST_F(DateRoutines, MonthBounds)
{
    EXPECT_EQ(FirstOfMonth(at(2024, 2, 10, 15, 30)), EncodeDate(2024, 2, 1));
    // The end of a month is the first of the next month minus 0.00001 day. That is 0.864 s, hence
    // 23:59:59.136.
    EXPECT_EQ(EndOfMonthTime(EncodeDate(2024, 2, 10)).toQDateTime(), qdt(2024, 2, 29, 23, 59, 59, 136));
    EXPECT_EQ(EndOfMonthTime(EncodeDate(2023, 2, 1)).toQDateTime(), qdt(2023, 2, 28, 23, 59, 59, 136));
    // December must roll over into the next year, and the time of day in the input has no
    // influence.
    EXPECT_EQ(EndOfMonthTime(at(2024, 12, 31, 23, 59)).toQDateTime(), qdt(2024, 12, 31, 23, 59, 59, 136));
    // 45352 is 1 March 2024, so the result is that day number less 0.00001.
    EXPECT_DOUBLE_EQ(EndOfMonthTime(EncodeDate(2024, 2, 10)).value, 45352.0 - 0.00001);
}

TEST(Stopwatch, ElapsedTexts)
{
    StopwatchStart();
    EXPECT_NE(StopwatchStartTime().value, 0.0);
    EXPECT_EQ(StopwatchHMS(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(StopwatchSecs().startsWith(QStringLiteral("00,")));
    // The lower bound leaves a slow machine one second; the upper one allows for rounding of the
    // clock value.
    const double left = StopwatchSecondsLeft(60);
    EXPECT_GT(left, 59.0);
    EXPECT_LT(left, 60.01);
    // Starting by name restarts the same stopwatch, so with a limit of 0 seconds nothing is left.
    StopwatchStartNamed(QStringLiteral("ignored"));
    EXPECT_LT(StopwatchSecondsLeft(0), 0.001);

    const TDateTime now = TDateTime::now();
    // 3723.5 s is 1 h, 2 min and 3.5 s. The extra half second gives the call time to run before
    // the text would change to 04.
    EXPECT_TRUE(ElapsedSince(now - 3723.5 / SecsPerDay).startsWith(QStringLiteral("01:02:03,")));
    // 65.25 s is 1:05,25. Only the first decimal is compared, which leaves about 50 ms for the
    // call.
    EXPECT_TRUE(ElapsedMinSecs(now - 65.25 / SecsPerDay).startsWith(QStringLiteral("1:05,2")));
    // The absolute difference: a moment in the future counts as well.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^00:00:(09|10),\\d{3}$"))
                    .match(ElapsedSince(now + 10.0 / SecsPerDay))
                    .hasMatch());
    // A day or more wraps around.
    EXPECT_TRUE(ElapsedSince(now - 1.0 - 2.0 / SecsPerDay).startsWith(QStringLiteral("00:00:02,")));
    // The label follows the elapsed time after a colon.
    const QString labelled = ElapsedSinceLabel(QStringLiteral("inlezen"), now - 2.0 / SecsPerDay);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^00:00:02,\\d{3}:inlezen$")).match(labelled).hasMatch())
        << labelled.toStdString();
}
