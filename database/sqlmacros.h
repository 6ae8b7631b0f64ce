#pragma once

// The project and period macros of SQL report files and chart file names
// ("#PRNR#", "#YEAR#", "#DATESTART#", ...), and the rules of the period
// selection on the calendar panel.
//
// Expansion is one pass over the text: a value put in is never looked at
// again, so a project description that holds "#YEAR#" stays as it is. Text
// that goes to the database server gets the text macros' values escaped for
// a string literal of its dialect (without adding quotes: report files write
// '#PROMSCHR#' themselves); command lines and file names get plain values.

#include "foundation/datetime.h"

#include <QString>

namespace tavo {

// The values of the macros at one moment.
struct TMacroValues
{
    QString prnr;     // #PRNR#: the current project number
    QString promschr; // #PROMSCHR#: the current project's description
    QString pers;     // #PERS#: the user's initials
    TDateTime start;  // the period (start picker, end picker)
    TDateTime end;
};

// The macro names, in the order of the table of the report files.
QStringList MacroNames();

// The value of one macro (with its "#"s, case-sensitive); false when the
// name is not a macro.
bool MacroValue(const QString& macro, const TMacroValues& values, QString& value);

// A text macro's value made safe inside an SQL string literal or comment of
// the dialect, without quotes around it. MySQL and MariaDB: the characters
// mysql_real_escape_string escapes (NUL, line feed, carriage return, "\",
// "'", '"', Ctrl-Z) get a backslash, and "*/" becomes "*\/" (read back as
// "*/" inside a literal, but no longer the end of a comment). Other
// dialects: "'" doubled, line breaks become blanks, "*/" becomes "* /".
QString SqlEscapeTextValue(const QString& value, const QString& dialect);

// Replaces every macro in one pass, with plain values (command lines, file
// names, captions).
QString ExpandPeriodMacros(const QString& text, const TMacroValues& values);
// The same for text that goes to the database server: the text macros
// (#PRNR#, #PROMSCHR#, #PERS#) escaped for the dialect; the numbers and
// dates as they are.
QString ExpandPeriodMacrosSql(const QString& text, const TMacroValues& values, const QString& dialect);

// ---- the period selection ----

struct TPeriod
{
    TDateTime start;
    TDateTime end;
};

// A click on one date C of the calendar with the period (S, E): a period of
// more than one day becomes the one-day period C; a one-day period grows to
// C when C is later, and becomes C when C is earlier.
TPeriod PeriodSelectDate(const TPeriod& period, TDateTime clicked);

// The start of the automatic period: from the day after `rangeEnd`, whole
// quarters back or forth to the first shown day `firstShown`, then months
// back until it is not later than `rangeEnd`.
TDateTime AutoPeriodStart(TDateTime firstShown, TDateTime rangeEnd);

// The calendar group's grid of months in a panel of the size: columns and
// rows of 160 pixels (at least one each) and the first month shown, which
// makes the months end about two months after `today`.
struct TCalendarLayout
{
    int columns = 1;
    int rows = 1;
    int left = 0;
    int top = 0;
    int width = 160;
    int height = 160;
    TDateTime firstShown; // first day of the first month shown
};
TCalendarLayout CalendarGroupLayout(int panelWidth, int panelHeight, bool rangePanelVisible, TDateTime today);

} // namespace tavo
