#pragma once

// The project and period macros of SQL report files and chart file names
// ("#PRNR#", "#YEAR#", "#DATESTART#", ...), and the rules of the period
// selection on the calendar panel.
//
// Expansion is one pass over the text: a value put in is never looked at
// again, so a project description that holds "#YEAR#" stays as it is. Text
// that goes to the database server gets the text macros' values made safe
// for where they stand (report files write '#PROMSCHR#' themselves);
// command lines and file names get plain values.

#include "foundation/datetime.h"
#include "platform/sqlconnection.h"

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

// Replaces every macro in one pass, with plain values (command lines, file
// names, captions).
QString ExpandPeriodMacros(const QString& text, const TMacroValues& values);
// The same for text that goes to the database server: the numbers and dates
// as they are; the text macros (#PRNR#, #PROMSCHR#, #PERS#) made safe for
// the place where they stand, the text read as the server reads it: inside
// a '...' literal escaped as the connection's SQL mode needs (`escaper`),
// inside "..." or `...` with their quote doubled (or the connection's
// escaping), inside a comment without a comment end or line break, and
// outside quotes as they are when they are one word of letters, digits,
// "_" and "." (a project number), else as a quoted literal.
QString ExpandPeriodMacrosSql(const QString& text, const TMacroValues& values,
                              const SqlLiteralEscaper& escaper);
// For SQL of a dialect without a connection at hand (MySQL's default mode).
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
