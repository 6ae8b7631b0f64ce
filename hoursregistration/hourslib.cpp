/*
 * Small helpers for the hours screens: filtering keys in number fields, building and searching
 * text lists, stepping user levels, and pasting a line of text into a dataset record. They keep no
 * state between calls; GridPasteLine alone changes a dataset, and reports failure through its
 * result and not by an exception.
 */
#include "hoursregistration/hourslib.h"

#include "platform/hooks.h"

#include "platform/dataset.h"

#include "foundation/formatsettings.h"

namespace tavo {

// Returns the key to insert, or QChar(0) to drop it. Comma and point both become the decimal
// separator in use, so either key works.
QChar NumericKeyFilter(const QString& text, int caret, QChar key)
{
    const QChar separator = FormatSettings().decimalSeparator;
    if (key == u',' || key == u'.')
        key = separator;
    const bool digit = key >= u'0' && key <= u'9';
    if (!(key == QChar(8) || key == u'-' || digit || key == separator))
        return QChar(0);
    if ((key == u'-' || key == separator) && text.contains(key))
        return QChar(0);
    // A minus is only accepted in front: with "12", at caret 0 but not at caret 1.
    if (key == u'-' && caret != 0)
        return QChar(0);
    return key;
}

QString WrapCommaList(const QString& list, const QString& prefix, const QString& suffix)
{
    QString inner = list;
    // QuotedInList() turns "a,b" into ("a","b") this way; an empty list becomes ("").
    inner.replace(u',', QStringLiteral("\",\""));
    return prefix + inner + suffix;
}

QString QuotedInList(const QString& list)
{
    return WrapCommaList(list, QStringLiteral("(\""), QStringLiteral("\")"));
}

int IndexOfPrefix(const QStringList& list, const QString& text)
{
    // Each string starts with the empty text, so without this test the first item would match.
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].startsWith(text))
            return i;
    return -1;
}

QString LineStartingWith(const QStringList& list, const QString& text)
{
    // value() gives an empty string for the -1 of no match.
    return list.value(IndexOfPrefix(list, text));
}

void AddToCommaList(QString& list, const QString& text)
{
    if (list.isEmpty())
        list = text;
    else if (!list.contains(text))
        list += u',' + text;
}

QString ByteSwitchesToLetters(int number)
{
    return BitsToLetters(number);
}

QString ByteToBinStr(int number)
{
    return ByteToBinaryStr(number);
}

int UserlevelHigher(int level)
{
    // Steps through 0, 1, 3, 7 and so on, and stays at 255.
    return qMin(level * 2 + 1, 255);
}

int UserlevelLower(int level)
{
    return level < 16 ? level / 2 : 0;
}

bool GridPasteLine(Dataset& dataset, const QStringList& fieldNames, int startColumn, const QString& text,
                   const QString& separator, QString* error)
{
    try {
        // A record already being edited or inserted is used as it is; only browsing needs Edit()
        // first.
        if (dataset.State() == DatasetState::Browse && !dataset.Edit())
            throw DatasetError(dataset.LastError());
        bool written = false;
        if (startColumn >= 0 && startColumn < fieldNames.size()) {
            QString rest = text;
            // Stops at the last field or when the text runs out, so fields beyond a short line
            // keep their values.
            for (int c = startColumn; c < fieldNames.size() && !rest.isEmpty(); ++c)
                dataset.FieldByName(fieldNames[c])->SetAsString(CutField(rest, separator));
            written = true;
        }
        // Also runs when startColumn is out of range; the result is then false with the error text
        // untouched.
        if (!dataset.Post())
            throw DatasetError(dataset.LastError());
        return written;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

void ShowTimedNotice(const QString& text)
{
    if (!ExpertMode())
        ShowTimedMessage(text);
}

} // namespace tavo
