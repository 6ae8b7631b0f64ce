#pragma once

// The small routines the hours registration's build of the older library
// holds beside the shared ones: the key filter of number edits, comma lists,
// list lookups by prefix and the bit letters of a byte. The routines both
// builds share are the newer library's, named here once.

#include "foundation/dates.h"
#include "foundation/lists.h"
#include "foundation/strings.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;

// The key filter of an edit for a signed decimal number: "," and "." become
// the program's decimal separator; only backspace, digits, one minus sign
// at the start and one separator pass. Returns the key to use, or QChar(0)
// when it is swallowed. `text` and `caret` are the edit's text and caret.
QChar NumericKeyFilter(const QString& text, int caret, QChar key);

// prefix + the list with every "," replaced by "\",\"" + suffix.
QString WrapCommaList(const QString& list, const QString& prefix, const QString& suffix);
// The comma list as ("a","b"); an empty list gives ("").
QString QuotedInList(const QString& list);
// The first line that begins with the text (case-sensitive); -1 / "" when
// none or for an empty text.
int IndexOfPrefix(const QStringList& list, const QString& text);
QString LineStartingWith(const QStringList& list, const QString& text);
// Appends "," + text unless the list already holds the text anywhere (a
// substring test: 101 is not added to a list holding 1010).
void AddToCommaList(QString& list, const QString& text);
// Eight letters for bits 0 to 7: "A".."H" for a set bit, "-" for a clear one.
QString ByteSwitchesToLetters(int number);
// Eight "0"/"1" for the low byte, highest bit first.
QString ByteToBinStr(int number);

// Writes one separated line into the current row of `dataset`: the row is
// put into edit (an insert stays an insert); from `startColumn` on, each
// next field of the line (CutField: leading blanks skipped, a quoted part
// kept whole) becomes the text value of the field `fieldNames[c]`; then the
// row is posted. A start column outside the names writes nothing and gives
// false (the row is posted all the same). An error gives false with its text.
bool GridPasteLine(Dataset& dataset, const QStringList& fieldNames, int startColumn, const QString& text,
                   const QString& separator, QString* error);

// A notice that closes itself after a moment; nothing in expert mode.
void ShowTimedNotice(const QString& text);

// The user level one step up (level * 2 + 1, at most 255) or down (half the
// level below 16, else 0).
int UserlevelHigher(int level);
int UserlevelLower(int level);

} // namespace tavo
