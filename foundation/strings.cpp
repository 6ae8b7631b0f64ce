/*
 * Searches, cuts, trims, filters and converts texts. Searches that ignore case run on copies made
 * by mapCase, whose unchanged length lets a position found in the copy be used on the original.
 * Many routines are thin layers over a few basic ones: TextAfter and TextBefore use PosText, while
 * CutWord, CountFields and one branch of SplitPathList use CutField. Routines that consume a text
 * leave the remainder in the caller's variable, so repeated calls walk through it.
 */
#include "foundation/strings.h"

#include "foundation/errors.h"
#include "foundation/formatsettings.h"
#include "platform/codepage.h"
#include "platform/pathdelimiters.h"

namespace tavo {

namespace {

// Simple (one-to-one) case mapping per code point: "ß" stays "ß" rather than
// becoming "SS", so positions found in the converted text hold in the
// original one.
QString mapCase(const QString& text, bool upper)
{
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out[i];
        // A character outside the basic plane takes two units and has a case mapping only as a
        // pair.
        if (c.isHighSurrogate() && i + 1 < n && out[i + 1].isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, out[i + 1]);
            const char32_t m = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
            // The result is stored only if it needs two units as well; otherwise the pair stays as
            // it is, because a shorter result would shift all later positions.
            if (QChar::requiresSurrogates(m)) {
                out[i] = QChar(QChar::highSurrogate(m));
                out[i + 1] = QChar(QChar::lowSurrogate(m));
            }
            ++i;
            continue;
        }
        out[i] = upper ? c.toUpper() : c.toLower();
    }
    return out;
}

// The extension (with its dot) of a file name: from the last "." that comes
// after the last folder delimiter.
qsizetype extensionStart(const QString& name)
{
    // Scanning backwards, whichever comes first decides: "a.tar.gz" gives 5, "dir.x\file" gives
    // -1. A leading dot counts too, so ".profile" gives 0 and is all extension.
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name[i] == u'.')
            return i;
        if (IsPathDelimiter(name[i], DriveColon::IsDelimiter))
            return -1;
    }
    return -1;
}

// Decimal increment of a digit text ("099" -> "100", "9" -> "10").
QString incrementDigits(QString digits)
{
    // Carries from the right: in "199" both nines become 0 and the 1 becomes 2. If the carry runs
    // off the front, as with "99", a 1 is put before the zeros. The input must hold digits only.
    qsizetype i = digits.size() - 1;
    while (i >= 0) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    return u'1' + digits;
}

} // namespace

// ---------------------------------------------------------------- case, search, pieces

QString UpperStr(const QString& text)
{
    return mapCase(text, true);
}

QString LowerStr(const QString& text)
{
    return mapCase(text, false);
}

int PosText(const QString& substring, const QString& text)
{
    // indexOf finds an empty text at index 0, which would otherwise be reported as position 1.
    if (substring.isEmpty())
        return 0;
    // Adding 1 turns the index into a 1-based position and the -1 of a failed search into 0.
    return static_cast<int>(UpperStr(text).indexOf(UpperStr(substring))) + 1;
}

QString TextAfter(const QString& marker, const QString& text, const QString& defaultText)
{
    const int p = PosText(marker, text);
    if (p == 0)
        return defaultText;
    // For marker "b=" in "a=1;B=2" the position is 5, so the result starts at index 4 + 2 = 6 and
    // is "2". A marker at the very end gives "", not the default.
    return text.mid(p - 1 + marker.size());
}

QString TextBefore(const QString& marker, const QString& text, const QString& defaultText)
{
    const int p = PosText(marker, text);
    if (p == 0)
        return defaultText;
    return text.left(p - 1);
}

QString ReplaceFirst(QString text, const QString& what, const QString& with)
{
    // An empty search text is found at index 0, which puts the replacement in front of the text.
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
    return text;
}

QString TextAfterLast(const QString& marker, const QString& text, const QString& /*unused*/)
{
    // An empty marker would match at index 0 again and again, and the loop below would not end.
    if (marker.isEmpty())
        return QString();
    QString rest = text;
    qsizetype i;
    // Matches are consumed from the left, which differs from a search from the right when they can
    // overlap: "aaab" with marker "aa" gives "ab", not "b".
    while ((i = rest.indexOf(marker)) >= 0)
        rest = rest.mid(i + marker.size());
    return rest;
}

QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker)
{
    if (startMarker.isEmpty() || endMarker.isEmpty())
        return QString();
    const qsizetype s = LowerStr(text).indexOf(LowerStr(startMarker));
    if (s < 0)
        return QString();
    const QString rest = text.mid(s + startMarker.size());
    // The end marker is sought only behind the start marker, so both may be the same: "a|b|c" with
    // "|" twice gives "b". The lower-case copies serve for positions only; the result keeps its
    // original case.
    const qsizetype e = LowerStr(rest).indexOf(LowerStr(endMarker));
    if (e < 0)
        return QString();
    return rest.left(e);
}

QString TextBetweenWithMarks(const QString& text, const QString& startMarker, const QString& endMarker)
{
    // The marks are the arguments themselves, so their case can differ from that in the text.
    return startMarker + TextBetween(text, startMarker, endMarker) + endMarker;
}

QString ReplaceBetween(const QString& text, const QString& strStart, const QString& strEnd,
                       const QString& substStr)
{
    if (strStart.isEmpty() || strEnd.isEmpty())
        return text;
    const qsizetype s = text.indexOf(strStart);
    if (s < 0)
        return text;
    const QString before = text.left(s);
    // The end marker is sought from the last character of the start marker on.
    const QString rest = text.mid(s + strStart.size() - 1);
    // The two markers may share a character: in "a[#]b" with "[#" and "#]" the rest is "#]b", the
    // end is found at 0, and the result is "a", the substitute and "b".
    const qsizetype e = rest.indexOf(strEnd);
    if (e < 0)
        return text;
    return TrimTrailingSpaces(before + substStr + rest.mid(e + strEnd.size()));
}

void SplitAtText(QString& before, QString& key, QString& rest)
{
    const QString upperKey = UpperStr(key);
    if (upperKey.isEmpty())
        return;
    const qsizetype i = before.indexOf(upperKey);
    if (i < 0)
        return;
    // Both rest and key are cut from before, so before must be shortened last. With before
    // "x\#PRNR#\y" and key "#prnr#" the three become "x\", "#PRNR#" and "\y".
    rest = before.mid(i + upperKey.size());
    key = before.mid(i, upperKey.size());
    before = before.left(i);
}

QString CopyToEnd(const QString& text, int index)
{
    return text.mid(std::max(index, 1) - 1);
}

QString FirstWord(const QString& text)
{
    // A leading blank gives "", since the text is not trimmed first; LastWord does the same for a
    // trailing blank.
    const qsizetype i = text.indexOf(u' ');
    return i < 0 ? text : text.left(i);
}

QString LastWord(const QString& text)
{
    const qsizetype i = text.lastIndexOf(u' ');
    return i < 0 ? text : text.mid(i + 1);
}

QString ExtractFileNameNoExt(const QString& path)
{
    qsizetype start = 0;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsPathDelimiter(path[i], DriveColon::IsDelimiter)) {
            start = i + 1;
            break;
        }
    }
    const QString name = path.mid(start);
    // The dot is sought in the bare name and only the last one counts, so "dir\b.tar.gz" gives
    // "b.tar".
    const qsizetype dot = extensionStart(name);
    return dot < 0 ? name : name.left(dot);
}

QString UrlPath(const QString& url)
{
    const qsizetype i = url.lastIndexOf(u'/');
    return i < 0 ? QString() : url.left(i);
}

QString UrlFileName(const QString& url)
{
    const qsizetype i = url.lastIndexOf(u'/');
    // A URL that ends in "/" gives "".
    return i < 0 ? url : url.mid(i + 1);
}

QString UrlFileExt(const QString& url)
{
    const QString name = UrlFileName(url);
    const qsizetype dot = extensionStart(name);
    // Whatever follows the last dot stays on the extension, a query part included: "x/a.pdf?p=1"
    // gives ".pdf?p=1".
    return dot < 0 ? QString() : name.mid(dot);
}

QString PathHead(const QString& path, int n)
{
    const qsizetype len = path.size();
    qsizetype p = 0; // 1-based position of the n-th separator; 0 for n <= 0
    if (n > 0) {
        int found = 0;
        p = -1;
        for (qsizetype i = 0; i < len; ++i) {
            if (path[i] == u'\\' || path[i] == u'/') {
                if (++found == n) {
                    p = i + 1;
                    break;
                }
            }
        }
        if (p < 0)
            return path;
    }
    // For n = 2, "a\b\cd" has p = 4 and two characters left, giving "a\b\"; "a\b\c" has only one
    // left and comes back whole, as does a path with fewer than n separators.
    return len - p >= 2 ? path.left(p) : path;
}

// ---------------------------------------------------------------- cutting fields

QString CutField(QString& text, const QString& separator)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    const QString t = text.mid(start);
    // Emptying the text here also lets loops that cut until nothing is left come to an end.
    if (separator.size() != 1) {
        text.clear();
        return t;
    }
    const QChar sep = separator[0];
    qsizetype from = 0;
    if (t.startsWith(u'"')) {
        const qsizetype close = t.indexOf(u'"', 1);
        if (close < 0) {
            // A quote that is never closed takes the rest of the text.
            text.clear();
            return t;
        }
        // The search starts behind the closing quote, so separators inside the quotes do not
        // count: from "a,b",c with a comma the field is "a,b" with its quotes, and c remains.
        from = close + 1;
    }
    const qsizetype s = t.indexOf(sep, from);
    if (s < 0) {
        text.clear();
        return t;
    }
    // The separator itself is dropped. The field is taken from the copy t, so the caller's text
    // can be overwritten first.
    text = t.mid(s + 1);
    return t.left(s);
}

QString CutWord(QString& text)
{
    return CutField(text, QStringLiteral(" "));
}

int CountFields(const QString& text, const QString& separator)
{
    QString copy = text;
    int count = 0;
    // Ends because each cut either empties the copy or removes at least a separator from it.
    while (!copy.isEmpty()) {
        CutField(copy, separator);
        ++count;
    }
    return count;
}

void SplitPathList(const QString& text, QStringList& list)
{
    if (text.contains(QStringLiteral("\\\\"))) {
        QString rest = text;
        // The double backslash is masked so that cutting at single ones does not split it, and is
        // put back afterwards: "\\srv\a" becomes "$$srv\a", then "$$srv" and "a", then "\\srv" and
        // "a". As CutField does the cutting, parts lose leading blanks and quotes shield a
        // separator, unlike in the branch below.
        rest.replace(QStringLiteral("\\\\"), QStringLiteral("$$"));
        while (!rest.isEmpty())
            list << CutField(rest, QStringLiteral("\\"));
        for (QString& line : list)
            line.replace(QStringLiteral("$$"), QStringLiteral("\\\\"));
        return;
    }
    QString all = text;
    all.replace(u';', u'\\');
    // Empty parts in the middle are kept, so "a;;b" gives "a", "" and "b". An empty text splits
    // into one empty part, which is then removed, so nothing is appended.
    QStringList lines = all.split(u'\\');
    // As a list takes a text: a final separator makes no empty last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    list << lines;
}

void FillNextParam(QString& text, const QString& value)
{
    text.replace(QStringLiteral("%1"), value);
    // Must count upwards: "%1-%2-%3" filled with "x" becomes "x-%1-%2". Counting down, "%3" would
    // become "%2" and then "%1" in the same call.
    for (int k = 2; k <= 9; ++k)
        text.replace(u'%' + QString::number(k), u'%' + QString::number(k - 1));
}

QString ReplaceListVars(const QString& text, const QStringList& list)
{
    QString result = text;
    for (const QString& line : list) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !line.startsWith(u'#'))
            continue;
        // The name runs to the first "=", so the value may contain more of them. Names match as
        // plain text: if "#A=1" stands before "#AB=2", the text "#AB" becomes "1B", so longer
        // names belong first.
        result.replace(line.left(eq), line.mid(eq + 1), Qt::CaseSensitive);
    }
    return result;
}

QString ReplaceCharsBy(const QString& text, const QString& chars, const QString& replacement)
{
    QString result = text;
    // Later characters also act on replacements already inserted: "a/b" with chars "/-" and
    // replacement "_-" becomes "a_-b" and then "a__-b".
    for (QChar c : chars)
        result.replace(c, replacement, Qt::CaseSensitive);
    return result;
}

QString DoubleToSingleQuotes(const QString& text)
{
    QString result = text;
    return result.replace(u'"', u'\'');
}

QString SqlInList(const QString& text, const QString& separator, const QString& prefix, const QString& joiner,
                  const QString& suffix)
{
    QString body = text;
    // Replacing an empty separator would put the joiner between all characters, hence the test. An
    // empty text still gives prefix and suffix.
    if (!separator.isEmpty())
        body.replace(separator, joiner);
    return prefix + body + suffix;
}

void AddWithSeparator(QString& text, const QString& value, const QString& separator)
{
    // An empty value leaves an empty text empty, but still adds a separator to a filled one: "a"
    // becomes "a,".
    if (text.isEmpty())
        text = value;
    else
        text += separator + value;
}

void StringsAddArray(QStringList& list, const QStringList& array)
{
    list << array;
}

// ---------------------------------------------------------------- trimming and filtering

QString TrimLeadingChar(const QString& text, QChar ch)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ch)
        ++i;
    return text.mid(i);
}

QString TrimTrailingChar(const QString& text, QChar ch)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ch)
        --n;
    return text.left(n);
}

QString TrimLeadingSpaces(const QString& text)
{
    return TrimLeadingChar(text, u' ');
}

QString TrimTrailingSpaces(const QString& text)
{
    return TrimTrailingChar(text, u' ');
}

QString EnsureTrailingChar(const QString& text, QChar ch)
{
    return text.endsWith(ch) ? text : text + ch;
}

QString TrimPathDelimiters(const QString& text)
{
    // Only backslashes are removed at the front; a leading "/" stays.
    return TrimLeadingChar(WithoutTrailingDelimiter(text, TrailingDelimiters::LastOne), u'\\');
}

QString KeepChars(const QString& text, const QString& allowed)
{
    QString out;
    out.reserve(text.size());
    // Order and repetitions are kept and case matters; an empty set of allowed characters gives
    // "".
    for (QChar c : text)
        if (allowed.contains(c))
            out += c;
    return out;
}

QString PrintableAscii(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 32 && c.unicode() <= 126)
            out += c;
    return out;
}

QString PhoneChars(const QString& text)
{
    return KeepChars(text, QStringLiteral("+-0123456789"));
}

bool IsDigitChar(QChar ch)
{
    // Accepts ASCII digits only, unlike QChar::isDigit. incrementDigits relies on this, as it
    // counts by character code.
    return ch >= u'0' && ch <= u'9';
}

int LetterNumber(QChar ch)
{
    if (ch >= u'A' && ch <= u'Z')
        return ch.unicode() - u'A' + 1;
    if (ch >= u'a' && ch <= u'z')
        return ch.unicode() - u'a' + 1;
    return -1;
}

QString TwoDigits(int number)
{
    // The cast wraps values outside 0 to 65535: -1 becomes 65535 and gives "35", 65536 becomes 0
    // and gives "00".
    const QString s = QString::number(static_cast<quint16>(number));
    return s.size() >= 2 ? s.right(2) : u'0' + s;
}

QString IncTrailingNumber(const QString& text)
{
    const qsizetype len = text.size();
    if (len == 0)
        return QStringLiteral("1");
    // 1-based position where the number starts.
    qsizetype p = len;
    // Steps back only while the current character and the one before it are both digits, so p
    // stays on the last character if that is no digit. "A007" ends with p = 2, prefix "A" and
    // number "007".
    while (p > 1 && IsDigitChar(text[p - 1]) && IsDigitChar(text[p - 2]))
        --p;
    QString prefix = text.left(p - 1);
    QString number = TrimLeadingChar(text.mid(p - 1), u'0');
    bool numeric = !number.isEmpty();
    for (QChar c : number)
        numeric = numeric && IsDigitChar(c);
    // Reached when the last character is no digit, which is then replaced ("ABC" gives "AB1"), or
    // when the number was all zeros and trimming left nothing ("A000" gives "A1").
    if (!numeric)
        return prefix + u'1';
    // Counted in decimal text, so numbers of any length go up by one.
    number = incrementDigits(number);
    // Restores the zeros trimmed above: "A007" has come down to "A" and "8" and is padded to
    // "A008".
    while (prefix.size() + number.size() < len)
        number.prepend(u'0');
    // An extra digit takes the place of the last prefix character: "AB" and "100" become "A100".
    // Without a prefix the text grows instead, so "99" gives "100".
    if (prefix.size() + number.size() > len && !prefix.isEmpty())
        prefix.chop(1);
    return prefix + number;
}

QString FloatToStrEmpty(double value)
{
    // Negative zero compares equal to 0.0 and gives "" as well.
    if (value == 0.0)
        return QString();
    return FormatSettings().floatToStr(value, 15);
}

double StrToFloatZero(const QString& text)
{
    // Only a text without characters counts as empty; a blank is passed on to strToFloat.
    if (text.isEmpty())
        return 0.0;
    return FormatSettings().strToFloat(text);
}

QByteArray StrToShortString(const QString& text)
{
    // The length must fit the single leading byte, which holds 0 to 255.
    if (text.size() > 255)
        throw EShortStringConvertError(
            QStringLiteral("Strings longer than 255 characters cannot be converted"));
    const QByteArray bytes = EncodeWindows1252(text);
    QByteArray out;
    out.reserve(bytes.size() + 1);
    // The length goes first, so "AB" gives the bytes 2, 65, 66 and an empty text gives a single
    // zero byte.
    out += static_cast<char>(static_cast<unsigned char>(bytes.size()));
    out += bytes;
    return out;
}

} // namespace tavo
