#include "foundation/vekcombobox.h"

namespace tavo {

QString AsciiUpperCase(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return result;
}

int AsciiPos(const QString& part, const QString& text)
{
    return int(AsciiUpperCase(text).indexOf(AsciiUpperCase(part))) + 1;
}

bool AsciiContainsText(const QString& text, const QString& part)
{
    return AsciiPos(part, text) > 0;
}

bool MatchesFilterSet(const QString& filterSet, const QString& item)
{
    if (filterSet.isEmpty())
        return true;
    // An item that starts with a blank has no first word: it is taken whole.
    const qsizetype blank = item.indexOf(u' ');
    const QString word = blank > 0 ? item.left(blank) : item;
    return AsciiUpperCase(filterSet).contains(AsciiUpperCase(word));
}

} // namespace tavo
