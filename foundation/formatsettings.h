#pragma once

// The program-wide number and date format settings and the one formatter
// that every number and date text of the programs goes through.
//
// The programs format numbers and dates the Dutch way whatever the machine's
// locale is: decimal separator ",", thousands ".", short date "d-M-yyyy".
// Nothing here reads the C library's or the environment's locale, and no
// number passes through printf.
//
// Date and time patterns use these letters (case does not matter):
//   y, yy    two-digit year          yyy, yyyy  four-digit year
//   m, mm    month (minutes right after an hour letter)
//   mmm      short month name        mmmm       long month name
//   d, dd    day                     ddd, dddd  short / long day name
//   ddddd    short date format       dddddd     long date format
//   h, hh    hour 0-23               n, nn      minutes
//   s, ss    seconds                 z, zz, zzz milliseconds, at least
//                                               1, 2 or 3 digits
//   c        short date, then long time when the time is not 0:00
//   t, tt    short / long time format
//   /        the date separator      :          the time separator
//   "..." or '...'  copied as they stand; every other character is copied.
// A single letter prints without leading zero, a doubled one with two digits.
//
// Number patterns ("#,##0.00", "0.0;-0.0;nul"): "0" a digit always shown,
// "#" a digit shown when significant, "." the place of the decimal separator,
// "," anywhere among the digits asks for thousands separators, "E+"/"E-"
// (or e+/e-) scientific notation, up to three ";"-separated sections for
// positive, negative and zero values, quoted texts copied.

#include "foundation/datetime.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace tavo {

class TFormatSettings
{
public:
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'-';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("d-M-yyyy");
    QString longDateFormat = QStringLiteral("dddd d mmmm yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QStringList shortMonthNames; // 12 entries, January first
    QStringList longMonthNames;
    QStringList shortDayNames; // 7 entries, Sunday first (as the stored formats count)
    QStringList longDayNames;
    // Two-digit years are read into the century that puts them no more than
    // this many years before the current year (50: in 2025, 75..99 are
    // 1975..1999 and 00..74 are 2000..2074). 0 means the current century.
    int twoDigitYearCenturyWindow = 50;

    // The settings the programs start with: Dutch (the Netherlands).
    static TFormatSettings Dutch();
    // The invariant settings for texts that must not depend on the user
    // (decimal ".", date separator "/", short date "MM/dd/yyyy", English names).
    static TFormatSettings Invariant();

    // The lasting change of the date parsers (YmdStrToDate and its kin): they
    // set the date separator and the short date format to their own pattern
    // and deliberately leave them so. Every later date text formatted or read
    // with the program-wide settings follows the pattern set last; some
    // start-up code relies on this. Kept in this one function so the effect
    // is visible and can be changed in one place.
    void applyDateParserFormat(QChar separator, const QString& shortDateFormat);

    // --- numbers ---
    // General format: up to `precision` significant digits, no trailing
    // zeros, scientific ("1,5E20", "1E-5") when the exponent is out of range.
    QString floatToStr(double value, int precision = 15) const;
    // A "#,##0.00"-style pattern.
    QString formatFloat(const QString& pattern, double value) const;
    // Fixed number of decimals, optionally with thousands separators.
    QString formatFixed(double value, int decimals, bool thousands = false) const;
    // Reads a number with this decimal separator (blanks around it allowed,
    // optional sign and exponent, no thousands separators).
    bool tryStrToFloat(const QString& text, double& result) const;
    double strToFloat(const QString& text) const; // EConvertError when no number
    QString intToStr(qint64 value) const { return QString::number(value); }

    // --- dates ---
    QString formatDateTime(const QString& pattern, TDateTime value) const;
    QString dateToStr(TDateTime value) const;     // short date format
    QString timeToStr(TDateTime value) const;     // long time format
    QString dateTimeToStr(TDateTime value) const; // "c"
    // Reads a date in the order of the short date format (day, month, year
    // numbers separated by the date separator; a missing year is this year).
    bool tryStrToDate(const QString& text, TDateTime& result) const;
    TDateTime strToDate(const QString& text) const; // EConvertError when no date
    // Reads "h:n[:s[.z]]" with the time separator (blanks allowed around).
    bool tryStrToTime(const QString& text, TDateTime& result) const;
    // A date, optionally followed by blanks and a time.
    bool tryStrToDateTime(const QString& text, TDateTime& result) const;
    TDateTime strToDateTime(const QString& text) const; // EConvertError when no date

    // The year a two-digit year stands for, with the century window.
    int expandTwoDigitYear(int year) const;
};

// The one process-wide set of format settings, Dutch until changed.
TFormatSettings& FormatSettings();
// Puts the process-wide settings back to the Dutch start values (for tests
// and for a program start).
void ResetFormatSettings();

// Shorthands on the process-wide settings.
QString FormatDateTime(const QString& pattern, TDateTime value);
QString FormatFloat(const QString& pattern, double value);
QString FloatToStr(double value);
// The number the text FloatToStr gives for `value` reads back as (15
// significant digits), without making the text; 0 for NaN and infinities.
double FloatToStrValue(double value);
double StrToFloat(const QString& text); // EConvertError when no number
QString DateToStr(TDateTime value);
TDateTime StrToDate(const QString& text); // EConvertError when no date

} // namespace tavo
