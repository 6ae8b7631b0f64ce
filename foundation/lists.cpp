/*
 * Searches string lists and handles strings of option letters, where a letter's case carries its
 * setting. The list searches return an index from 0, while IsUpperAt counts characters from 1.
 * MergeOptionLetters and ToggleOptionLetters change the caller's string in place; the other text
 * routines return a new one. Case changes of option letters touch A to Z only, so text keeps its
 * length and positions.
 */
#include "foundation/lists.h"

#include "foundation/strings.h"
#include "platform/userinteraction.h"

namespace tavo {

namespace {

bool isAsciiLower(QChar c)
{
    return c.unicode() >= 'a' && c.unicode() <= 'z';
}

bool isAsciiUpper(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

QChar asciiUpper(QChar c)
{
    return isAsciiLower(c) ? QChar(c.unicode() - 'a' + 'A') : c;
}

QChar asciiLower(QChar c)
{
    return isAsciiUpper(c) ? QChar(c.unicode() - 'A' + 'a') : c;
}

QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = asciiUpper(c);
    return out;
}

} // namespace

// An empty text is contained in every line, so it finds the first line of a list that has one.
int IndexOfContaining(const QStringList& list, const QString& text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).contains(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString LineContaining(const QStringList& list, const QString& text)
{
    const int i = IndexOfContaining(list, text);
    return i < 0 ? QString() : list.at(i);
}

int IndexOfText(const QString& text, const QStringList& list)
{
    // Without this test an empty text would match the first line.
    if (text.isEmpty())
        return -1;
    const QString wanted = UpperStr(text);
    for (int i = 0; i < list.size(); ++i)
        if (UpperStr(list.at(i)).contains(wanted))
            return i;
    return -1;
}

// Whole first words are compared, ignoring case, so a longer word that merely begins with the
// wanted one does not match.
int IndexOfFirstWord(const QString& text, const QStringList& list)
{
    const QString word = FirstWord(text).toLower();
    if (list.isEmpty() || word.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (FirstWord(list.at(i)).toLower() == word)
            return i;
    return -1;
}

// Searches from the end, case-sensitively. The result is 0 both when the first line matches and
// when no line does; -1 means an empty list only.
int LastIndexStartingWith(const QString& text, const QStringList& list)
{
    if (list.isEmpty())
        return -1;
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i)
        if (list.at(i).startsWith(text))
            return i;
    return 0;
}

void ShowStrings(const QStringList& list)
{
    QString text;
    for (const QString& line : list)
        text += QLatin1Char('\r') + line;
    MessageRequest request;
    request.text = text;
    request.type = MsgDlgType::mtCustom;
    request.buttons = mbOK;
    CurrentUserInteraction().Message(request);
}

// Each line is closed by a null character, the last one too: "a" and "b" give four characters. An
// empty list gives an empty string.
QString StringsToNullList(const QStringList& list)
{
    QString out;
    for (const QString& line : list)
        out += line + QChar(0);
    return out;
}

bool IsUpperAt(const QString& text, int position)
{
    if (position < 1 || position > text.size())
        return false;
    // Anything but a to z counts as upper case here, digits and signs included.
    return !isAsciiLower(text.at(position - 1));
}

// A lower-case letter gives false even when the text holds it.
bool HasUpperLetter(const QString& text, QChar letter)
{
    return isAsciiUpper(letter) && text.contains(letter);
}

// A letter already present in either case is overwritten where it stands, so the order stays and
// the newest case wins: "aB" merged with "bC" becomes "abC".
void MergeOptionLetters(QString& options, const QString& letters)
{
    for (QChar letter : letters) {
        const QChar upper = asciiUpper(letter);
        qsizetype at = -1;
        for (qsizetype i = 0; i < options.size(); ++i) {
            if (asciiUpper(options.at(i)) == upper) {
                at = i;
                break;
            }
        }
        if (at >= 0)
            options[at] = letter;
        else
            options += letter;
    }
}

void ToggleOptionLetters(QString& options, const QString& text)
{
    // Text without lower-case letters is merged, so repeating it changes nothing; other text is
    // added or taken out as one piece.
    if (text == asciiUpper(text)) {
        MergeOptionLetters(options, text);
        return;
    }
    if (text.isEmpty())
        return;
    if (!options.contains(text))
        options += text;
    else
        options.remove(text);
}

QString InvertCase(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = isAsciiUpper(c) ? asciiLower(c) : isAsciiLower(c) ? asciiUpper(c) : c;
    return out;
}

// Letters named by the pattern come first, in its order but with their own case; the rest follow
// in the order they had. Options "bAc" with pattern "ABC" give "Abc".
QString OrderOptionLetters(const QString& options, const QString& pattern)
{
    if (pattern.isEmpty())
        return options;
    QString rest = options;
    QString result;
    const qsizetype m = std::min(options.size(), pattern.size());
    for (qsizetype pos = 1; pos <= m - 1; ++pos) {
        const QChar wanted = asciiUpper(pattern.at(pos - 1));
        // The upper-cased copy has the same length as rest, so the index found in it is valid for
        // rest.
        const qsizetype p = asciiUpper(rest).indexOf(wanted);
        if (p < 0)
            continue;
        const QChar own = rest.at(p);
        result += own;
        rest.remove(own);
    }
    for (QChar c : std::as_const(rest))
        if (!asciiUpper(result).contains(asciiUpper(c)))
            result += c;
    return result;
}

// The mask's first letter belongs to the lowest bit and ends up rightmost. Number 5 with mask
// "ABCDEFGH" gives "hgfe  dCbA": upper case marks a set bit, and the gap parts the two halves. A
// mask of any other length is replaced by eight X's.
QString BitsToMaskLetters(int number, const QString& mask)
{
    const QString letters = mask.size() == 8 ? mask : QStringLiteral("XXXXXXXX");
    QString text;
    for (int i = 1; i <= 8; ++i) {
        const QChar letter = letters.at(i - 1);
        text.prepend((number >> (i - 1)) & 1 ? asciiUpper(letter) : asciiLower(letter));
        if (text.size() == 4)
            text.prepend(QStringLiteral("  "));
    }
    return text;
}

QString ByteToBinaryStr(int number)
{
    QString out;
    for (int bit = 7; bit >= 0; --bit)
        out += (number >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The lowest bit comes first, unlike in ByteToBinaryStr: 5 gives "A-C-----" here and "00000101"
// there.
QString BitsToLetters(int number)
{
    QString out;
    for (int bit = 0; bit <= 7; ++bit)
        out += (number >> bit) & 1 ? QChar('A' + bit) : QLatin1Char('-');
    return out;
}

QString EnsureQuoted(const QString& text)
{
    const QChar quote = QLatin1Char('"');
    QString out = text;
    // Both ends are tested on the original text, so an empty text gets two quotes and one already
    // quoted stays as it is.
    if (text.isEmpty() || text.front() != quote)
        out.prepend(quote);
    if (text.isEmpty() || text.back() != quote)
        out.append(quote);
    return out;
}

} // namespace tavo
