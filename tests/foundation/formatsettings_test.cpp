/*
 * Writes and reads numbers and dates with the Dutch settings and compares the exact text or value.
 * Part of the checks go through the free functions, which use the shared object behind
 * FormatSettings(), and the rest call a separate Dutch copy directly. Since the shared object can
 * be changed, ResetFormatSettings runs around the fixture's tests. Inputs that must be refused
 * stand in the same tables as the accepted ones.
 */
#include "foundation/errors.h"
#include "foundation/formatsettings.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <QDate>

#include <clocale>
#include <cmath>
#include <limits>

using namespace tavo;

namespace {

TDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    // The date is a whole number of days and the time a fraction of a day, so their sum is the
    // moment.
    return TDateTime(EncodeDate(y, m, d).value + EncodeTime(h, n, s, ms).value);
}

class FormatSettingsTest : public ::testing::Test
{
protected:
    // Resetting on both sides keeps a change to the shared settings from reaching other tests,
    // also when a test stops early.
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
    const TFormatSettings dutch = TFormatSettings::Dutch();
};

} // namespace

TEST_F(FormatSettingsTest, StartsDutch)
{
    const TFormatSettings& s = FormatSettings();
    EXPECT_EQ(s.decimalSeparator, u',');
    EXPECT_EQ(s.thousandSeparator, u'.');
    EXPECT_EQ(s.dateSeparator, u'-');
    EXPECT_EQ(s.timeSeparator, u':');
    EXPECT_EQ(s.shortDateFormat, QStringLiteral("d-M-yyyy"));
    EXPECT_EQ(DateToStr(EncodeDate(2024, 2, 1)), QStringLiteral("1-2-2024"));
    EXPECT_EQ(StrToDate(QStringLiteral("1-2-2024")), EncodeDate(2024, 2, 1));
    EXPECT_EQ(FloatToStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1.234,50"));
}

TEST_F(FormatSettingsTest, IgnoresTheEnvironmentLocale)
{
    // A C library locale with other separators must change nothing.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may reuse its buffer, so the name is copied before the next call. The C locale
    // belongs to the whole process; the checks below are EXPECT and not ASSERT, so the restoring
    // line is reached after a failure too.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "C.UTF-8"))
        GTEST_SKIP() << "no other C locale available";
    EXPECT_EQ(FloatToStr(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 2.5), QStringLiteral("2,50"));
    EXPECT_EQ(StrToFloat(QStringLiteral("2,5")), 2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(FormatSettingsTest, GeneralFormat)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Plain notation ends at 15 digits: 123456789012345 is written out, while 1e15 needs 16 and
    // gets an exponent. On the small side 0.0001 is still plain and 0.00001 is not.
    const std::vector<Case> cases = {
        {0.0, "0"},
        {1.0, "1"},
        {-1.5, "-1,5"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"}, // 15 significant digits hide the binary noise
        {2.0 / 3.0, "0,666666666666667"},
        {1234.5678, "1234,5678"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {-2.5e20, "-2,5E20"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1,5E-7"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dutch.floatToStr(c.value), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(dutch.floatToStr(2.0 / 3.0, 4), QStringLiteral("0,6667"));
}

TEST_F(FormatSettingsTest, NumberPatterns)
{
    struct Case
    {
        const char* pattern;
        double value;
        const char* text;
    };
    // Sections split by semicolons are for positive, negative and zero, and the choice is made
    // after rounding: 0.001 in 0.00 becomes zero and takes "nul". Halves round up, as 2.25 gives
    // 2,3. The percent sign is plain text and does not multiply, and E- shows a sign for negative
    // exponents alone.
    const std::vector<Case> cases = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 0.0, "0,00"},
        {"#,##0", 999.5, "1.000"},
        {"#,##0", 12.0, "12"},
        {"0.0", 0.04, "0,0"},
        {"0.0", -0.04, "0,0"}, // rounded to zero: no minus sign
        {"0.0", 2.25, "2,3"},
        {"0", 2.5, "3"},
        {"#.##", 0.5, ",5"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 2.0, "2"},
        {"0.0#", 2.0, "2,0"},
        {"000", 7.0, "007"},
        {"0.00;(0.00);nul", -3.456, "(3,46)"},
        {"0.00;(0.00);nul", 3.456, "3,46"},
        {"0.00;(0.00);nul", 0.0, "nul"},
        {"0.00;(0.00);nul", 0.001, "nul"},
        {"0.00E+00", 12345.0, "1,23E+04"},
        {"0.0E-0", 0.00123, "1,2E-3"},
        {"0.0E-0", 123.0, "1,2E2"},
        {"\"EUR \"#,##0.00", 12.5, "EUR 12,50"},
        {"0.0 %", 12.34, "12,3 %"},
        {"", 1.5, "1,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dutch.formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
    EXPECT_EQ(dutch.formatFixed(1234.567, 1, true), QStringLiteral("1.234,6"));
    EXPECT_EQ(dutch.formatFixed(-0.01, 1), QStringLiteral("0,0"));
    EXPECT_EQ(dutch.formatFixed(33.333, 1), QStringLiteral("33,3"));
}

TEST_F(FormatSettingsTest, ReadsNumbers)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // The dot is refused even where it would group thousands, as in 1.000,5. Digits on one side of
    // the comma are enough, spaces are allowed around the number but not inside, and 1e999 fails
    // because it does not fit a double.
    const std::vector<Case> cases = {
        {"1,5", true, 1.5},    {" 1,5 ", true, 1.5},  {"+3", true, 3.0},    {"-,5", true, -0.5},
        {"5,", true, 5.0},     {"1,5E3", true, 1500}, {"1e-2", true, 0.01}, {"1.5", false, 0},
        {"1.000,5", false, 0}, {"", false, 0},        {"-", false, 0},      {",", false, 0},
        {"1,5x", false, 0},    {"1,5E", false, 0},    {"1 5", false, 0},    {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        // The start value differs from every expected one, so a true result without a stored
        // number is noticed.
        double v = -99;
        EXPECT_EQ(dutch.tryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    try {
        dutch.strToFloat(QStringLiteral("abc"));
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' is not a valid floating point value"));
    }
}

TEST_F(FormatSettingsTest, DatePatterns)
{
    const TDateTime v = at(2024, 3, 5, 8, 9, 10, 45); // a Tuesday
    struct Case
    {
        const char* pattern;
        const char* text;
    };
    // The slash and the colon stand for the date and time separators of the settings, so
    // dd/mm/yyyy comes out with dashes. Quoted text and unknown characters pass unchanged, and a
    // short run such as z writes no leading zeros.
    const std::vector<Case> cases = {
        {"yyyy-mm-dd hh:nn:ss,zzz", "2024-03-05 08:09:10,045"},
        {"YYYYMMDD", "20240305"},
        {"d-m-yy", "5-3-24"},
        {"hh:mm", "08:09"},       // m right after an hour is minutes
        {"hh dd mm", "08 05 03"}, // not right after: month
        {"dd/mm/yyyy", "05-03-2024"},
        {"dddd d mmmm yyyy", "dinsdag 5 maart 2024"},
        {"ddd mmm", "di mrt"},
        {"'dag' d", "dag 5"},
        {"\"yyyy\" yyyy", "yyyy 2024"},
        {"h:n:s", "8:9:10"},
        {"z", "45"},
        {"zz", "45"},
        {"zzz", "045"},
        {"c", "5-3-2024 08:09:10"},
        {"t", "08:09"},
        {"tt", "08:09:10"},
        {"ddddd", "5-3-2024"},
        {"dddddd", "dinsdag 5 maart 2024"},
        {"x#%", "x#%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dutch.formatDateTime(QString::fromUtf8(c.pattern), v), QString::fromUtf8(c.text))
            << c.pattern;
    // The c format leaves the time out when it is exactly midnight.
    EXPECT_EQ(dutch.formatDateTime(QStringLiteral("c"), EncodeDate(2024, 3, 5)), QStringLiteral("5-3-2024"));

    TFormatSettings other = dutch;
    other.timeSeparator = u'.';
    other.dateSeparator = u'/';
    EXPECT_EQ(other.formatDateTime(QStringLiteral("dd/mm hh:nn"), v), QStringLiteral("05/03 08.09"));
    // A format that names itself does not recurse without end.
    other.shortDateFormat = QStringLiteral("c");
    EXPECT_NO_THROW(other.formatDateTime(QStringLiteral("c"), v));

    const TFormatSettings inv = TFormatSettings::Invariant();
    // The invariant settings put the month first: 03/05/2024 is 5 March.
    EXPECT_EQ(inv.dateToStr(v), QStringLiteral("03/05/2024"));
    EXPECT_EQ(inv.formatDateTime(QStringLiteral("ddd, dd mmm yyyy"), v), QStringLiteral("Tue, 05 Mar 2024"));
    EXPECT_EQ(inv.floatToStr(1.5), QStringLiteral("1.5"));
}

TEST_F(FormatSettingsTest, ReadsDates)
{
    const int year = QDate::currentDate().year();
    struct Case
    {
        const char* text;
        bool ok;
        TDateTime value;
    };
    // A missing year becomes the current one and 24 becomes 2024. Days that do not exist are
    // refused instead of rolling over into the next month, and the order follows d-M-yyyy, so
    // 2024-02-01 is no date here.
    const std::vector<Case> cases = {
        {"1-2-2024", true, EncodeDate(2024, 2, 1)},
        {" 01 - 02 - 2024 ", true, EncodeDate(2024, 2, 1)},
        {"1-2-2024-", true, EncodeDate(2024, 2, 1)},
        {"1-2", true, EncodeDate(year, 2, 1)},
        {"1-2-24", true, EncodeDate(2024, 2, 1)},
        {"29-2-2024", true, EncodeDate(2024, 2, 29)},
        {"29-2-2023", false, {}},
        {"31-4-2024", false, {}},
        {"1/2/2024", false, {}},
        {"1-2-2024x", false, {}},
        {"2024-02-01", false, {}},
        {"", false, {}},
        {"1", false, {}},
    };
    for (const Case& c : cases) {
        TDateTime v;
        EXPECT_EQ(dutch.tryStrToDate(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_THROW(dutch.strToDate(QStringLiteral("nonsense")), EConvertError);

    TDateTime v;
    ASSERT_TRUE(dutch.tryStrToDateTime(QStringLiteral("5-3-2024 08:09:10"), v));
    EXPECT_EQ(v, at(2024, 3, 5, 8, 9, 10));
    ASSERT_TRUE(dutch.tryStrToDateTime(QStringLiteral("5-3-2024 8:09"), v));
    EXPECT_EQ(v, at(2024, 3, 5, 8, 9));
    ASSERT_TRUE(dutch.tryStrToDateTime(QStringLiteral("08:09:10,5"), v));
    // The part after the comma is a count of milliseconds: ,5 is 5 ms and not half a second.
    EXPECT_EQ(v, TDateTime(EncodeTime(8, 9, 10, 5).value));
    EXPECT_FALSE(dutch.tryStrToDateTime(QStringLiteral("5-3-2024 25:00"), v));
    EXPECT_FALSE(dutch.tryStrToTime(QStringLiteral("8"), v));
}

TEST_F(FormatSettingsTest, TwoDigitYearWindow)
{
    // In 2025, for example, 75 would be 1975 and 74 would be 2074: a hundred years in a row, so
    // two digits point to one year.
    const int year = QDate::currentDate().year();
    // The window reaches 50 years back and 49 ahead.
    EXPECT_EQ(dutch.expandTwoDigitYear((year - 50) % 100), year - 50);
    EXPECT_EQ(dutch.expandTwoDigitYear((year + 49) % 100), year + 49);
    EXPECT_EQ(dutch.expandTwoDigitYear(year % 100), year);
    EXPECT_EQ(dutch.expandTwoDigitYear(1999), 1999);
}

TEST_F(FormatSettingsTest, DateParserFormatChangeIsLasting)
{
    FormatSettings().applyDateParserFormat(u'.', QStringLiteral("yyyy.MM.dd"));
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), QStringLiteral("2024.03.05"));
    // Reading follows the new format as well, in year, month, day order, and still takes numbers
    // without leading zeros.
    EXPECT_EQ(StrToDate(QStringLiteral("2024.3.5")), EncodeDate(2024, 3, 5));
    // Only the date settings change.
    EXPECT_EQ(FormatSettings().decimalSeparator, u',');
    ResetFormatSettings();
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), QStringLiteral("5-3-2024"));
}
