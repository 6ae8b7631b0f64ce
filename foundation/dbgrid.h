#pragma once

// The widget-free texts of the DB-grid routines: export lines, option
// letters, the sum message and the grid information line. The grid and the
// routines over it are in dbgrid_ui.h.

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

// One value of a CSV line for the clipboard export: text values between
// double quotes, a double quote inside doubled so the line reads back.
QString CsvValue(const QString& value, bool quoted);
// The values each followed by ";", the last ";" dropped, then "\r\n".
QString CsvLine(const QStringList& values);

// Per field: a capital `first` + i for a visible field that is not a text field,
// else the lower-case letter. Positions after "z" use the characters that
// follow in the character table, as the letters always did.
struct LetterField
{
    bool visible = true;
    bool text = false;
};
QString NumericLetters(const QList<LetterField>& fields, QChar first = u'A');

// The sum message: "Som:", then per summed column "\r" + label + "= " + tab +
// the sum in the program-wide general number format.
QString SumColumnsMessage(const QStringList& labels, const QList<double>& sums);

// The line the main window shows when a pasted line could not be written.
QString PasteLineErrorText(int lineIndex, const QString& line);

// Tab, line-feed and carriage-return characters become blanks.
QString BlanksForLineBreaks(const QString& text);

} // namespace tavo
