/*
 * Fills the #NAME# macros of report texts and SQL with project and period values, and computes the
 * dates and layout of the period calendar. All expansion goes through expand, which walks the text
 * once, takes values from MacroValue and, for SQL, tracks whether it is in code, a quoted text or
 * a comment, so that sqlValue can fit a text value to that place. The period and layout functions
 * at the end are pure calculations that share no state with it.
 */
#include "database/sqlmacros.h"

#include "foundation/dates.h"

#include <QStringList>

#include <algorithm>

namespace tavo {

namespace {

struct MacroDef
{
    const char* name;
    bool text; // user or data text: escaped in SQL
};

// Each name needs a branch in MacroValue: expand ignores the result of that call, so a name
// without one would vanish from the text. The order is free, because the closing # keeps "#YEAR#"
// from matching the start of "#YEARMONTH#".
const MacroDef kMacros[] = {
    {"#PRNR#", true},
    {"#PROMSCHR#", true},
    {"#PERS#", true},
    {"#YEAR#", false},
    {"#MONTH#", false},
    {"#QUARTER#", false},
    {"#YEARMONTH#", false},
    {"#YEARMONTHDAY#", false},
    {"#DAY#", false},
    {"#WEEK#", false},
    {"#DATESTART#", false},
    {"#DATEEND#", false},
    {"#SELECTEDDATESTART#", false},
    {"#SELECTEDDATEEND#", false},
};

// Where in an SQL text a macro stands: what its value must be made safe for.
enum class SqlPlace { Code, SingleQuoted, DoubleQuoted, Backticked, BlockComment, LineComment };

// The text macro's value for its place in SQL of the connection.
QString sqlValue(const QString& value, SqlPlace place, const SqlLiteralEscaper& escaper)
{
    QString out = value;
    switch (place) {
    case SqlPlace::SingleQuoted:
        return escaper.Escape(value);
    case SqlPlace::DoubleQuoted:
        if (escaper.MySql() && escaper.BackslashEscapes())
            return escaper.Escape(value);
        // Inside double quotes a doubled quote stands for one: a"b becomes a""b.
        out.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return out;
    case SqlPlace::Backticked:
        out.replace(QLatin1Char('`'), QLatin1String("``"));
        return out;
    case SqlPlace::BlockComment:
        // The server ignores it; only the comment's end must not come from
        // the value, also not together with the text around it.
        out.replace(QLatin1String("*/"), QLatin1String("* /"));
        if (out.startsWith(QLatin1Char('/')))
            out.prepend(QLatin1Char(' '));
        if (out.endsWith(QLatin1Char('*')))
            out.append(QLatin1Char(' '));
        return out;
    case SqlPlace::LineComment:
        // A line break in the value would end the comment and leave the rest of the value standing
        // as SQL.
        out.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return out;
    case SqlPlace::Code:
        break;
    }
    // Outside quotes a project number stands as it is ("prnr = #PRNR#");
    // any other value becomes a string literal, never SQL of its own.
    const bool word = std::all_of(value.cbegin(), value.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_') ||
               c == QLatin1Char('.');
    });
    return word ? value : QLatin1Char('\'') + escaper.Escape(value) + QLatin1Char('\'');
}

// Matches exactly at position i and is case-sensitive, so "#year#" stays ordinary text.
const MacroDef* macroAt(const QString& text, int i)
{
    for (const MacroDef& m : kMacros)
        if (QStringView(text).mid(i).startsWith(QLatin1String(m.name)))
            return &m;
    return nullptr;
}

// One pass over the text. With an escaper the text is SQL: it is read as the
// server will read it (string literals, quoted names, comments, with the
// connection's backslash rule) so that each text macro's value is made safe
// for the place where it stands. A macro right after a backslash inside a
// literal is the escaped character's text, not a macro.
QString expand(const QString& text, const TMacroValues& values, const SqlLiteralEscaper* escaper)
{
    QString out;
    out.reserve(text.size());
    const int n = static_cast<int>(text.size());
    const bool mysql = escaper && escaper->MySql();
    const bool backslash = escaper && escaper->BackslashEscapes();
    SqlPlace place = SqlPlace::Code;
    // Gives a null character past the end, so looking ahead needs no bounds checks.
    const auto at = [&](int i) { return i < n ? text.at(i) : QChar(); };
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // Macros are tried before the place is examined; otherwise the # of "#YEAR#" in MySQL code
        // would open a line comment.
        if (c == QLatin1Char('#')) {
            if (const MacroDef* m = macroAt(text, i)) {
                QString value;
                MacroValue(QLatin1String(m->name), values, value);
                out += (escaper && m->text) ? sqlValue(value, place, *escaper) : value;
                // Continues after the name in the source text, so a value that itself contains
                // "#YEAR#" is not expanded again. The scanner does not see the value either:
                // sqlValue must return text that leaves `place` true for what follows.
                i += static_cast<int>(qstrlen(m->name));
                continue;
            }
        }
        if (!escaper) {
            // The search starts one further on because the character at i may be a # that began no
            // macro; starting at i would then loop forever.
            const int next = text.indexOf(QLatin1Char('#'), i + 1);
            const int stop = next < 0 ? n : next;
            out += QStringView(text).mid(i, stop - i);
            i = stop;
            continue;
        }
        int take = 1;
        switch (place) {
        case SqlPlace::Code:
            if (c == QLatin1Char('\''))
                place = SqlPlace::SingleQuoted;
            else if (c == QLatin1Char('"'))
                place = SqlPlace::DoubleQuoted;
            else if (c == QLatin1Char('`') && mysql)
                place = SqlPlace::Backticked;
            else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                take = 2;
                // "/*!...*/" and "/*M!...*/" are run by the server: code.
                const bool runs = mysql && (at(i + 2) == QLatin1Char('!') ||
                                            (at(i + 2) == QLatin1Char('M') && at(i + 3) == QLatin1Char('!')));
                if (!runs)
                    place = SqlPlace::BlockComment;
            } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-') &&
                       (!mysql || i + 2 >= n || at(i + 2).unicode() <= 0x20)) {
                // MySQL needs a blank, a control character or the end of the text after the
                // dashes: there "5--3" is a subtraction, elsewhere a comment begins.
                take = 2;
                place = SqlPlace::LineComment;
            } else if (c == QLatin1Char('#') && mysql) {
                place = SqlPlace::LineComment;
            }
            break;
        case SqlPlace::SingleQuoted:
        case SqlPlace::DoubleQuoted:
        case SqlPlace::Backticked: {
            const QChar quote = place == SqlPlace::SingleQuoted   ? QLatin1Char('\'')
                                : place == SqlPlace::DoubleQuoted ? QLatin1Char('"')
                                                                  : QLatin1Char('`');
            // Tested before the closing quote, so that \' does not end the literal.
            if (c == QLatin1Char('\\') && backslash && place != SqlPlace::Backticked && i + 1 < n)
                take = 2; // the escaped character, whatever it is
            else if (c == quote && at(i + 1) == quote)
                take = 2; // a doubled quote stays inside
            else if (c == quote)
                place = SqlPlace::Code;
            break;
        }
        case SqlPlace::BlockComment:
            if (c == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                take = 2;
                place = SqlPlace::Code;
            }
            break;
        case SqlPlace::LineComment:
            if (c == QLatin1Char('\n'))
                place = SqlPlace::Code;
            break;
        }
        out += QStringView(text).mid(i, take);
        i += take;
    }
    return out;
}

// Keeps the time of day; a day the target month lacks becomes its last day, so 31 January plus one
// month is 28 or 29 February.
TDateTime incMonth(TDateTime date, int months)
{
    const QDate d = date.date().addMonths(months);
    return TDateTime::fromQDate(d) + date.timePart();
}

} // namespace

QStringList MacroNames()
{
    QStringList names;
    for (const MacroDef& m : kMacros)
        names << QString::fromLatin1(m.name);
    return names;
}

// An unknown name returns false and leaves `value` untouched. The calendar parts come from the
// period's start: May gives quarter (5 - 1) / 3 + 1 = 2. The week is the ISO week, so 1 January
// 2021 gives week 53 beside year 2021.
bool MacroValue(const QString& macro, const TMacroValues& values, QString& value)
{
    const QDate d = values.start.date();
    if (macro == QLatin1String("#PRNR#"))
        value = values.prnr;
    else if (macro == QLatin1String("#PROMSCHR#"))
        value = values.promschr;
    else if (macro == QLatin1String("#PERS#"))
        value = values.pers;
    else if (macro == QLatin1String("#YEAR#"))
        value = QString::number(d.year());
    else if (macro == QLatin1String("#MONTH#"))
        value = QString::number(d.month());
    else if (macro == QLatin1String("#QUARTER#"))
        value = QString::number((d.month() - 1) / 3 + 1);
    else if (macro == QLatin1String("#YEARMONTH#"))
        value = d.toString(QStringLiteral("yyyyMM"));
    else if (macro == QLatin1String("#YEARMONTHDAY#"))
        value = d.toString(QStringLiteral("yyyyMMdd"));
    else if (macro == QLatin1String("#DAY#"))
        value = QString::number(d.day());
    else if (macro == QLatin1String("#WEEK#"))
        value = QString::number(d.weekNumber());
    else if (macro == QLatin1String("#DATESTART#"))
        value = DateToIsoStr(values.start);
    else if (macro == QLatin1String("#DATEEND#"))
        value = DateToIsoStr(values.end);
    else if (macro == QLatin1String("#SELECTEDDATESTART#"))
        value = DateTimeToIsoMinStr(values.start);
    else if (macro == QLatin1String("#SELECTEDDATEEND#"))
        value = DateTimeToIsoMinStr(values.end);
    else
        return false;
    return true;
}

// Without an escaper quotes and comments are not tracked and values go in raw, so SQL belongs in
// the variants below.
QString ExpandPeriodMacros(const QString& text, const TMacroValues& values)
{
    return expand(text, values, nullptr);
}

QString ExpandPeriodMacrosSql(const QString& text, const TMacroValues& values,
                              const SqlLiteralEscaper& escaper)
{
    return expand(text, values, &escaper);
}

QString ExpandPeriodMacrosSql(const QString& text, const TMacroValues& values, const QString& dialect)
{
    return ExpandPeriodMacrosSql(text, values, SqlLiteralEscaper(dialect));
}

// Compares whole days, ignoring the time. From the single day 5, a click on 9 gives 5 to 9; a
// further click, on whichever date, starts again with one day. A click before a single day moves
// the period there.
TPeriod PeriodSelectDate(const TPeriod& period, TDateTime clicked)
{
    const double s = period.start.datePart();
    const double e = period.end.datePart();
    const double c = clicked.datePart();
    TPeriod out = period;
    if (s != e) {
        out.start = clicked;
        out.end = clicked;
    } else if (c > e) {
        out.end = clicked;
    } else if (c == s) {
        out.end = clicked;
    } else {
        out.start = clicked;
        out.end = clicked;
    }
    return out;
}

// Steps by quarters from the day after `rangeEnd`. With a range end of 31 March 2024, b starts at
// 1 April; months shown from 1 November give 1 October, the last step not after them.
TDateTime AutoPeriodStart(TDateTime firstShown, TDateTime rangeEnd)
{
    TDateTime b = rangeEnd + 1.0;
    while (incMonth(b, 3) <= firstShown)
        b = incMonth(b, 3);
    while (incMonth(b, -3) >= firstShown)
        b = incMonth(b, -3);
    // Reached when the view starts less than a quarter before b: shown from 1 February, 1 April
    // goes back to 1 March, which is no longer past the range end.
    if (b > firstShown)
        while (b > rangeEnd)
            b = incMonth(b, -1);
    return b;
}

TCalendarLayout CalendarGroupLayout(int panelWidth, int panelHeight, bool rangePanelVisible, TDateTime today)
{
    TCalendarLayout l;
    const int top = 32 + (rangePanelVisible ? 38 : 0);
    // At least one column and row, even in a smaller panel, where `left` turns negative. A 500 by
    // 700 panel with the range panel has top 70, 3 columns from x = 10 and 3 rows from y = 145.
    l.columns = qMax(1, panelWidth / 160);
    l.width = l.columns * 160;
    l.left = (panelWidth - l.width) / 2;
    l.rows = qMax(1, (panelHeight - top) / 160);
    l.height = l.rows * 160;
    l.top = (panelHeight - top - l.height) / 2 + top;
    // Counts back 31 days per month shown, less 62: with nine months, 15 June 2024 goes back 217
    // days to 11 November 2023, so November to July are shown.
    const QDate d = TDateTime(today.datePart() + 62 - l.rows * l.columns * 31).date();
    l.firstShown = TDateTime::fromQDate(QDate(d.year(), d.month(), 1));
    return l;
}

} // namespace tavo
