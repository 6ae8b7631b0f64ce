#pragma once

// The text rules of the filtering project combo box, without a widget: which
// items match the typed text and the preferred project numbers. Comparisons
// use ASCII case only (a..z against A..Z), so accented letters compare as
// they stand.

#include <QString>

namespace tavo {

// The text in upper case for the letters a..z only.
QString AsciiUpperCase(const QString& text);
// 1-based position of `part` in `text` ignoring ASCII case; 0 when absent
// (an empty part is found at 1).
int AsciiPos(const QString& part, const QString& text);
bool AsciiContainsText(const QString& text, const QString& part);

// True when the filter set is ""; otherwise the item's first word (the text
// before its first blank; an item that starts with a blank is taken whole) in
// upper case must occur somewhere in the upper-cased filter set. This is a
// substring test on purpose: "12" matches ",1234".
bool MatchesFilterSet(const QString& filterSet, const QString& item);

} // namespace tavo
