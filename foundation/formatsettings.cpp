/*
 * Turns numbers, dates and times into text and back, by the separators, names and patterns of a
 * TFormatSettings object. Number patterns are cut into sections and parsed into a small
 * description before the digits are laid out; date patterns are walked letter by letter over a
 * moment that was decoded once. Reading goes the other way: the try functions scan the text,
 * report failure by their return value and leave the result alone, while the functions without
 * "try" wrap them and throw EConvertError. The free functions at the end use one shared settings
 * object, so a change to it affects both what they write and what they accept.
 */
#include "foundation/formatsettings.h"

#include "foundation/errors.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace tavo {

namespace {

QStringList split(const char* text)
{
    return QString::fromUtf8(text).split(u' ');
}

// Pads with zeros to at least the given number of digits. The sign is put on last and does not
// count as a digit, so -5 with 2 digits gives "-05"; a number that is already longer is not cut.
QString padded(qint64 number, int digits)
{
    QString s = QString::number(std::llabs(number));
    if (s.size() < digits)
        s.prepend(QString(digits - s.size(), u'0'));
    return number < 0 ? u'-' + s : s;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Changes only a to z, independent of locale, so other characters in a pattern compare as they
// are.
QChar asciiUpper(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

// Decimal digits of |value| rounded to `significant` digits: the digits
// without trailing zeros and the exponent E so that value = 0.d1d2... * 10^E.
void decimalDigits(double value, int significant, QByteArray& digits, int& exponent)
{
    // The "e" form puts one digit before the point, hence significant - 1 decimals. 1234.5 gives
    // "1.2345...e+03", which becomes the digits "12345" and exponent 4, because the point moves
    // from behind the first digit to before it.
    const QByteArray e = QByteArray::number(std::fabs(value), 'e', significant - 1);
    const int ePos = e.indexOf('e');
    digits = e.left(ePos);
    digits.replace(".", "");
    exponent = e.mid(ePos + 1).toInt() + 1;
    // At least one digit stays, so callers may read the first digit without a check.
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
}

// Expects plain digits without a sign or fraction. A separator goes in wherever a multiple of
// three digits is still to come: "1234567" has 7 digits, so it is split before positions 1 and 4
// into 1, 234 and 567. The test on i keeps "123456" from starting with a separator.
QString groupThousands(const QString& intPart, QChar separator)
{
    QString out;
    const int n = intPart.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += intPart[i];
    }
    return out;
}

// Splits a number pattern into its ";" sections, quotes respected.
QStringList patternSections(const QString& pattern)
{
    // The quotes stay in the section text because parsePattern has to see them again to take the
    // quoted part literally. At least one section comes back, also for a pattern without ";", so
    // the first one can be used unchecked.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// What one pattern section asks for, as formatFloat needs it. "#,##0.00" gives minInt 1, minDec 2,
// maxDec 2 and thousands set, with empty prefix and suffix.
struct NumberPattern
{
    QString prefix; // literal text before the first digit placeholder
    QString suffix; // literal text after the digits (and inside them)
    int minInt = 0; // "0" placeholders from the first "0" to the decimal point
    int minDec = 0; // "0" placeholders after the decimal point (up to the last "0")
    int maxDec = 0; // all placeholders after the decimal point
    bool thousands = false;
    bool scientific = false;
    bool expPlus = false; // "E+": always a sign on the exponent
    int expDigits = 0;
    QChar expLetter = u'E';
};

// Reads the section once from left to right. Literal text goes to the prefix until a digit
// placeholder or the decimal point has been seen, and to the suffix from then on.
NumberPattern parsePattern(const QString& section)
{
    NumberPattern p;
    bool seenDigit = false;
    bool afterPoint = false;
    bool firstZeroSeen = false;
    int intAfterFirstZero = 0;
    const int n = section.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            const int end = section.indexOf(c, i + 1);
            // A quote that is not closed takes the rest of the section as literal text.
            const QString lit = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit ? p.suffix : p.prefix) += lit;
            i = end < 0 ? n : end;
            continue;
        }
        // Behind the exponent mark each "0" only adds to the minimum number of exponent digits;
        // the decimal and grouping rules below no longer apply.
        if (p.scientific) {
            if (c == u'0')
                ++p.expDigits;
            else
                p.suffix += c;
            continue;
        }
        if (c == u'0' || c == u'#') {
            seenDigit = true;
            if (afterPoint) {
                ++p.maxDec;
                // Taking over the running total, rather than adding one, makes each "#" before the
                // last "0" mandatory too: "0.0#" gives minDec 1, but "0.#0" gives 2.
                if (c == u'0')
                    p.minDec = p.maxDec;
            } else {
                if (c == u'0')
                    firstZeroSeen = true;
                // Once a "0" has been seen a following "#" counts as well, so "0##" asks for at
                // least three digits and "##0" for one.
                if (firstZeroSeen)
                    ++intAfterFirstZero;
            }
        } else if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                // The point counts as the start of the number, so in a pattern such as ".00 m" the
                // text behind it lands in the suffix.
                seenDigit = true;
            } else {
                p.suffix += c;
            }
        } else if (c == u',') {
            // The comma is a switch and not a position: anywhere before the point it turns on
            // grouping by three, and behind the point it has no effect.
            if (!afterPoint)
                p.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < n &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-') && seenDigit) {
            // An "E" is an exponent mark only when a sign follows it and a placeholder or point
            // came before; otherwise it is plain text. The sign is skipped here, so that it does
            // not end up in the suffix.
            p.scientific = true;
            p.expLetter = c;
            p.expPlus = section[i + 1] == u'+';
            ++i;
        } else {
            (seenDigit ? p.suffix : p.prefix) += c;
        }
    }
    p.minInt = intAfterFirstZero;
    return p;
}

} // namespace

// ---------------------------------------------------------------- settings

TFormatSettings TFormatSettings::Dutch()
{
    // Sets only the names; separators and patterns keep the defaults of TFormatSettings. The day
    // names must start with Sunday, because the formatter looks them up with dayOfWeek % 7, which
    // turns 7 into 0.
    TFormatSettings s;
    s.shortMonthNames = split("jan feb mrt apr mei jun jul aug sep okt nov dec");
    s.longMonthNames =
        split("januari februari maart april mei juni juli augustus september oktober november december");
    s.shortDayNames = split("zo ma di wo do vr za");
    s.longDayNames = split("zondag maandag dinsdag woensdag donderdag vrijdag zaterdag");
    return s;
}

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings s;
    s.decimalSeparator = u'.';
    s.thousandSeparator = u',';
    s.dateSeparator = u'/';
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    s.longDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
    s.shortTimeFormat = QStringLiteral("hh:nn");
    s.longTimeFormat = QStringLiteral("hh:nn:ss");
    s.shortMonthNames = split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec");
    s.longMonthNames =
        split("January February March April May June July August September October November December");
    s.shortDayNames = split("Sun Mon Tue Wed Thu Fri Sat");
    s.longDayNames = split("Sunday Monday Tuesday Wednesday Thursday Friday Saturday");
    return s;
}

// The two belong together: scanDate splits a text at the separator and takes the order of day,
// month and year from the short date pattern. Written dates change along with it.
void TFormatSettings::applyDateParserFormat(QChar separator, const QString& format)
{
    dateSeparator = separator;
    shortDateFormat = format;
}

TFormatSettings& FormatSettings()
{
    // Made at the first call and handed out by reference, so what a caller changes holds for all
    // later users of the shared settings.
    static TFormatSettings settings = TFormatSettings::Dutch();
    return settings;
}

void ResetFormatSettings()
{
    // Assigns into the existing object, so references obtained earlier stay valid and see the
    // Dutch values again.
    FormatSettings() = TFormatSettings::Dutch();
}

// ---------------------------------------------------------------- numbers

QString TFormatSettings::floatToStr(double value, int precision) const
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Caught early so that negative zero also becomes "0", without a sign.
    if (value == 0.0)
        return QStringLiteral("0");
    // The lower bound keeps the number of decimals asked of decimalDigits from going negative; 17
    // significant digits are enough to tell any two doubles apart.
    precision = std::clamp(precision, 1, 17);
    QByteArray digits;
    int exponent = 0;
    decimalDigits(value, precision, digits, exponent);
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const QString d = QString::fromLatin1(digits);
    // Outside this range the number is written with an exponent. With precision 15, 1e14 has
    // exponent 15 and is written out in full, while 1e15 has 16 and becomes "1E15". On the small
    // side 0.0001 has exponent -3 and stays plain, and 0.00001 becomes "1E-5".
    if (exponent > precision || exponent < -3) {
        out += d[0];
        if (d.size() > 1)
            out += decimalSeparator + d.mid(1);
        // The stored exponent belongs to 0.d1d2..., but here one digit stands before the
        // separator, so it is one lower.
        out += u'E' + QString::number(exponent - 1);
    } else if (exponent <= 0) {
        // A value below 1 needs its leading zeros back: digits "5" with exponent -1 are 0.005, so
        // one zero from here and the digit follow the separator.
        out += u'0' + QString(decimalSeparator) + QString(-exponent, u'0') + d;
    } else if (d.size() <= exponent) {
        // Puts back the trailing zeros that decimalDigits removed: "12" with exponent 4 becomes
        // "1200".
        out += d + QString(exponent - d.size(), u'0');
    } else {
        out += d.left(exponent) + decimalSeparator + d.mid(exponent);
    }
    return out;
}

QString TFormatSettings::formatFixed(double value, int decimals, bool thousands) const
{
    if (!std::isfinite(value))
        return floatToStr(value);
    decimals = std::clamp(decimals, 0, 18);
    // Rounds the magnitude only; the sign is decided at the end, from the digits that remain.
    QString s = QString::number(std::fabs(value), 'f', decimals);
    const int point = s.indexOf(u'.');
    QString intPart = point < 0 ? s : s.left(point);
    const QString frac = point < 0 ? QString() : s.mid(point + 1);
    if (thousands)
        intPart = groupThousands(intPart, thousandSeparator);
    QString out = intPart;
    if (!frac.isEmpty())
        out += decimalSeparator + frac;
    // Looks at the rounded digits instead of the value, so that -0.004 with two decimals is
    // written as zero without a minus.
    const bool zero = std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (value < 0 && !zero) ? u'-' + out : out;
}

QString TFormatSettings::formatFloat(const QString& pattern, double value) const
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return floatToStr(value);
    const QStringList sections = patternSections(pattern);
    QString section = sections[0];
    bool addMinus = value < 0;
    // A negative section of its own has to show the sign itself: "0;(0)" writes -5 as "(5)". If
    // that section is empty the first one is used, with a minus in front.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        addMinus = false;
    }
    NumberPattern p = parsePattern(section);
    const double magnitude = std::fabs(value);

    QString number;
    bool allZero = true;
    if (p.scientific) {
        // The mantissa has one digit before the point, whatever number of integer placeholders the
        // pattern has. "0.00E+00" turns 12345 into "1.23e+04" here and into "1.23E+04" after the
        // steps below, with a point as decimal separator.
        const QByteArray e = QByteArray::number(magnitude, 'e', p.maxDec);
        const int ePos = e.indexOf('e');
        QString mantissa = QString::fromLatin1(e.left(ePos));
        int exp = e.mid(ePos + 1).toInt();
        if (magnitude == 0.0)
            exp = 0;
        QString intPart = mantissa.section(u'.', 0, 0);
        QString frac = mantissa.section(u'.', 1);
        // Drops the optional decimals that are zero, down to the mandatory count.
        while (frac.size() > p.minDec && frac.endsWith(u'0'))
            frac.chop(1);
        allZero = !mantissa.contains(QRegularExpression(QStringLiteral("[1-9]")));
        number = intPart;
        if (!frac.isEmpty())
            number += decimalSeparator + frac;
        number += p.expLetter;
        if (exp < 0)
            number += u'-';
        else if (p.expPlus)
            number += u'+';
        // The sign has been written already, so only the size of the exponent is padded.
        number += padded(std::abs(exp), p.expDigits);
    } else {
        QString s = QString::number(magnitude, 'f', p.maxDec);
        const int point = s.indexOf(u'.');
        QString intPart = point < 0 ? s : s.left(point);
        QString frac = point < 0 ? QString() : s.mid(point + 1);
        // Judged on the rounded digits, before zeros are trimmed or added, because the choice of
        // the zero section and of the minus depends on what the reader will see.
        allZero = !s.contains(QRegularExpression(QStringLiteral("[1-9]")));
        // With "0.0##" the value 1.5 is first "1.500"; two zeros go and one decimal must stay,
        // which leaves "1.5".
        while (frac.size() > p.minDec && frac.endsWith(u'0'))
            frac.chop(1);
        // Without a "0" before the point a lone zero is left out, so "#.00" writes 0.5 as ".50".
        if (intPart == u"0" && p.minInt == 0)
            intPart.clear();
        if (intPart.size() < p.minInt)
            intPart.prepend(QString(p.minInt - intPart.size(), u'0'));
        // Grouping comes after the padding so that the added zeros are grouped too: "0,000" turns
        // 5 into "0005" and then splits it before the last three digits.
        if (p.thousands)
            intPart = groupThousands(intPart, thousandSeparator);
        number = intPart;
        if (!frac.isEmpty())
            number += decimalSeparator + frac;
    }
    // A value that rounds to zero uses the zero section when there is one.
    if (allZero && sections.size() > 2 && !sections[2].isEmpty())
        return formatFloat(sections[2], 0.0);
    // Keeps a small negative value such as -0.001 from being shown as minus zero under "0.00". The
    // call for the zero section above goes only one level deep, because a section has no unquoted
    // ";" left to split on.
    if (allZero)
        addMinus = false;
    return (addMinus ? QStringLiteral("-") : QString()) + p.prefix + number + p.suffix;
}

// Checks the text by hand and builds a copy with "." as decimal mark, which QByteArray converts
// independent of locale. Spaces around the number are allowed. Thousand separators are not: they
// stop the scan and the text is refused. The result is written only on success.
bool TFormatSettings::tryStrToFloat(const QString& text, double& result) const
{
    const int n = text.size();
    int i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    int end = n;
    while (end > i && text[end - 1] == u' ')
        --end;
    QByteArray c;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        c += char(text[i++].unicode());
    // Counts the digits on both sides of the separator together, so that one side may be empty
    // (",5" or "5," with a comma as separator) but not both.
    int mantissaDigits = 0;
    while (i < end && isAsciiDigit(text[i])) {
        c += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < end && text[i] == decimalSeparator) {
        c += '.';
        ++i;
        while (i < end && isAsciiDigit(text[i])) {
            c += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            c += char(text[i++].unicode());
        // An exponent mark without digits, as in "1E" or "1E+", makes the whole text invalid.
        int expDigits = 0;
        while (i < end && isAsciiDigit(text[i])) {
            c += char(text[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as a unit or a second separator, is an error; no leading part is
    // accepted.
    if (i != end)
        return false;
    bool ok = false;
    const double v = c.toDouble(&ok);
    // Refuses numbers too large for a double, such as "1E400".
    if (!ok || !std::isfinite(v))
        return false;
    result = v;
    return true;
}

double TFormatSettings::strToFloat(const QString& text) const
{
    double v = 0;
    if (!tryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

// ---------------------------------------------------------------- dates

namespace {

// Writes one moment by a date pattern. The parts are decoded once in the constructor and shared by
// the nested patterns, which append to the same output text.
class DateFormatter
{
public:
    DateFormatter(const TFormatSettings& s, TDateTime v) : m_s(s), m_value(v), m_p(DecodeDateTime(v)) {}

    // The short date format as the program writes a date: the year always
    // in four digits, so the text reads back as the same date whatever
    // century window the reader uses ("dd.MM.yy" writes 01.06.1950).
    void appendShortDate(QString& out, int depth)
    {
        // The old flag is put back afterwards, so that a "yy" behind a nested short date in the
        // outer pattern still gives two digits.
        const bool fullYear = std::exchange(m_fullYear, true);
        append(out, m_s.shortDateFormat, depth);
        m_fullYear = fullYear;
    }

    void append(QString& out, const QString& fmt, int depth)
    {
        if (depth > 3)
            return; // a format that names itself
        // The last run of pattern letters. Separators, quoted text and other characters skip the
        // update at the end of the loop, so in "hh:mm" the "mm" still follows an "H".
        QChar lastToken;
        const int n = fmt.size();
        int i = 0;
        while (i < n) {
            const QChar c = fmt[i];
            const QChar up = asciiUpper(c);
            if (c == u'"' || c == u'\'') {
                const int end = fmt.indexOf(c, i + 1);
                out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
                i = end < 0 ? n : end + 1;
                continue;
            }
            if (c == u'/') {
                out += m_s.dateSeparator;
                ++i;
                continue;
            }
            if (c == u':') {
                out += m_s.timeSeparator;
                ++i;
                continue;
            }
            // Any character that is not a pattern letter is copied as it stands, which is how
            // points, dashes and blanks get through.
            if (!QStringLiteral("YMDHNSZCT").contains(up)) {
                out += c;
                ++i;
                continue;
            }
            // A run is counted without regard to case, so "Dd" equals "dd".
            int count = 1;
            while (i + count < n && asciiUpper(fmt[i + count]) == up)
                ++count;
            i += count;
            switch (up.unicode()) {
            case 'Y':
                // One or two letters give the last two digits of the year, three or more all four,
                // unless a short date is being written.
                out += count <= 2 && !m_fullYear ? padded(m_p.year % 100, 2) : padded(m_p.year, 4);
                break;
            case 'M':
                // "M" means minutes only directly after an hour run and with at most two letters:
                // "hh:mm" writes minutes, "dd-mm" the month, and "mmm" a month name even after
                // hours.
                if (count <= 2 && lastToken == u'H')
                    out += padded(m_p.minute, count);
                else if (count <= 2)
                    out += padded(m_p.month, count);
                else
                    out += name(count == 3 ? m_s.shortMonthNames : m_s.longMonthNames, m_p.month - 1);
                break;
            case 'D':
                // One or two letters give the number, three and four the day name, five the short
                // date, and six or more the long date.
                if (count <= 2)
                    out += padded(m_p.day, count);
                else if (count == 3)
                    out += name(m_s.shortDayNames, m_p.dayOfWeek % 7);
                else if (count == 4)
                    out += name(m_s.longDayNames, m_p.dayOfWeek % 7);
                else if (count == 5)
                    appendShortDate(out, depth + 1);
                else
                    append(out, m_s.longDateFormat, depth + 1);
                break;
            case 'H':
                out += padded(m_p.hour, std::min(count, 2));
                break;
            case 'N':
                out += padded(m_p.minute, std::min(count, 2));
                break;
            case 'S':
                out += padded(m_p.second, std::min(count, 2));
                break;
            case 'Z':
                // Pads to at most three digits: 7 milliseconds are "7" for "z" and "007" for
                // "zzz".
                out += padded(m_p.msec, std::min(count, 3));
                break;
            case 'C':
                appendShortDate(out, depth + 1);
                // At exactly midnight only the date is written, so a moment without a time part
                // reads as a plain date.
                if (m_p.hour || m_p.minute || m_p.second || m_p.msec) {
                    out += u' ';
                    append(out, m_s.longTimeFormat, depth + 1);
                }
                break;
            case 'T':
                append(out, count == 1 ? m_s.shortTimeFormat : m_s.longTimeFormat, depth + 1);
                break;
            default:
                break;
            }
            lastToken = up;
        }
    }

private:
    static QString name(const QStringList& names, int index)
    {
        // The name lists can be changed by callers; a list that is too short gives an empty text
        // instead of a read outside it.
        return index >= 0 && index < names.size() ? names[index] : QString();
    }

    // Only a reference, so the settings must outlive the formatter; formatDateTime uses it within
    // one statement.
    const TFormatSettings& m_s;
    TDateTime m_value;
    TDateTimeParts m_p;
    // Set while a short date is written, to force four-digit years in it and in what it nests.
    bool m_fullYear = false;
};

// A small scanner over a date or time text, as the stored texts are read:
// blanks are skipped before every number and separator.
class Scanner
{
public:
    // Keeps a reference to the text, which must stay alive and unchanged during the scan.
    explicit Scanner(const QString& text) : m_text(text) {}

    void blanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }
    // Up to four digits (stops once the value reaches 1000).
    bool number(int& value, int& length)
    {
        blanks();
        int i = m_pos;
        int n = 0;
        // The limit is on the value, not on the count: "20240131" stops after 2024 and leaves
        // "0131", while leading zeros do not use up the limit. It also keeps n at 9999 or less, so
        // it cannot overflow.
        while (i < m_text.size() && isAsciiDigit(m_text[i]) && n < 1000) {
            n = n * 10 + (m_text[i].unicode() - '0');
            ++i;
        }
        if (i == m_pos)
            return false;
        // The length counts leading zeros but no blanks; scanDate needs it to tell year "24" from
        // "0024".
        length = i - m_pos;
        value = n;
        m_pos = i;
        return true;
    }
    // Takes the character only when it matches, so callers can use it to test for an optional
    // separator. Blanks before it are skipped even when the answer is false.
    bool character(QChar c)
    {
        blanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    int pos() const { return m_pos; }

private:
    const QString& m_text;
    int m_pos = 0;
};

enum class DateOrder { MDY, DMY, YMD };

// The first letter that names a part decides: "dd-MM-yyyy" starts with a day and is DMY. "E"
// counts as a year letter, and a pattern without any of these letters is read as DMY.
DateOrder dateOrder(const QString& shortDateFormat)
{
    for (QChar c : shortDateFormat) {
        const QChar up = asciiUpper(c);
        if (up == u'E' || up == u'Y')
            return DateOrder::YMD;
        if (up == u'M')
            return DateOrder::MDY;
        if (up == u'D')
            return DateOrder::DMY;
    }
    return DateOrder::DMY;
}

// Reads a date at the scanner's position and may leave text behind it, which tryStrToDateTime then
// reads as a time. The caller has to check for the end of the text.
bool scanDate(const TFormatSettings& s, Scanner& sc, TDateTime& result)
{
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!(sc.number(n1, l1) && sc.character(s.dateSeparator) && sc.number(n2, l2)))
        return false;
    int y = 0, m = 0, d = 0, yearLength = 4;
    const DateOrder order = dateOrder(s.shortDateFormat);
    if (sc.character(s.dateSeparator)) {
        if (!sc.number(n3, l3))
            return false;
        switch (order) {
        case DateOrder::MDY:
            y = n3, yearLength = l3, m = n1, d = n2;
            break;
        case DateOrder::DMY:
            y = n3, yearLength = l3, m = n2, d = n1;
            break;
        case DateOrder::YMD:
            y = n1, yearLength = l1, m = n2, d = n3;
            break;
        }
        // Judged by the digits typed and not by the value, so "24" is moved into a century and
        // "0024" is left as year 24.
        if (yearLength <= 2)
            y = s.expandTwoDigitYear(y);
    } else {
        // Two numbers without a year mean the current year. A year-first order then reads them as
        // month and day.
        y = QDate::currentDate().year();
        if (order == DateOrder::DMY)
            d = n1, m = n2;
        else
            m = n1, d = n2;
    }
    // One separator behind the full date is tolerated. Skipping the blanks as well lets a text
    // with trailing spaces count as fully read.
    sc.character(s.dateSeparator);
    sc.blanks();
    return TryEncodeDate(y, m, d, result);
}

// Hours and minutes are required; seconds may follow, and milliseconds only after seconds. What is
// left out stays 0.
bool scanTime(const TFormatSettings& s, Scanner& sc, TDateTime& result)
{
    int h = 0, n = 0, sec = 0, ms = 0, len = 0;
    if (!sc.number(h, len) || !sc.character(s.timeSeparator) || !sc.number(n, len))
        return false;
    if (sc.character(s.timeSeparator)) {
        if (!sc.number(sec, len))
            return false;
        // A point is accepted beside the decimal separator of the settings. The digits behind it
        // are read as a whole number of milliseconds, so ".250" is 250.
        if (sc.character(s.decimalSeparator) || sc.character(u'.')) {
            if (!sc.number(ms, len))
                return false;
        }
    }
    sc.blanks();
    return TryEncodeTime(h, n, sec, ms, result);
}

// The whole text read by one scanner; `result` changes only when it all fits.
bool scanWhole(const TFormatSettings& s, const QString& text,
               bool (*scan)(const TFormatSettings&, Scanner&, TDateTime&), TDateTime& result)
{
    Scanner sc(text);
    TDateTime value;
    if (!scan(s, sc, value) || !sc.atEnd())
        return false;
    result = value;
    return true;
}

} // namespace

// Places a year below 100 in the hundred years that start at the current year minus the window.
// With 2024 and a window of 50 the base is 1974: 80 becomes 1980, while 30 first becomes 1930,
// lies before the base and moves to 2030. With a window of 0 the century of the current year is
// used.
int TFormatSettings::expandTwoDigitYear(int year) const
{
    if (year >= 100)
        return year;
    const int base = QDate::currentDate().year() - twoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (twoDigitYearCenturyWindow > 0 && year < base)
        year += 100;
    return year;
}

QString TFormatSettings::formatDateTime(const QString& pattern, TDateTime value) const
{
    QString out;
    DateFormatter(*this, value).append(out, pattern, 0);
    return out;
}

QString TFormatSettings::dateToStr(TDateTime value) const
{
    // Five letters lead to appendShortDate, so the year has four digits even if the short date
    // pattern says "yy".
    return formatDateTime(QStringLiteral("ddddd"), value);
}

QString TFormatSettings::timeToStr(TDateTime value) const
{
    return formatDateTime(QStringLiteral("tt"), value);
}

QString TFormatSettings::dateTimeToStr(TDateTime value) const
{
    return formatDateTime(QStringLiteral("c"), value);
}

bool TFormatSettings::tryStrToDate(const QString& text, TDateTime& result) const
{
    return scanWhole(*this, text, scanDate, result);
}

TDateTime TFormatSettings::strToDate(const QString& text) const
{
    TDateTime d;
    if (!tryStrToDate(text, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

bool TFormatSettings::tryStrToTime(const QString& text, TDateTime& result) const
{
    return scanWhole(*this, text, scanTime, result);
}

// Accepts a date, a date followed by a time, or a time alone. The result is changed only when the
// whole text fits.
bool TFormatSettings::tryStrToDateTime(const QString& text, TDateTime& result) const
{
    Scanner sc(text);
    TDateTime d;
    TDateTime t;
    if (scanDate(*this, sc, d)) {
        if (sc.atEnd()) {
            result = d;
            return true;
        }
        // Once a date was found, the rest must be a valid time; the text is not tried again as a
        // time alone. For a negative date value the time is subtracted: -2 and 0.25 give -2.25.
        if (!scanTime(*this, sc, t) || !sc.atEnd())
            return false;
        // Before the epoch the time still counts forward from the day's start.
        result = TDateTime(d.value >= 0 ? d.value + t.value : d.value - t.value);
        return true;
    }
    // No date at the start, as in "12:30", so the text is read again from its beginning as a time.
    return tryStrToTime(text, result);
}

TDateTime TFormatSettings::strToDateTime(const QString& text) const
{
    TDateTime d;
    if (!tryStrToDateTime(text, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return d;
}

// ---------------------------------------------------------------- shorthands

QString FormatDateTime(const QString& pattern, TDateTime value)
{
    // The shorthands look up the shared settings at each call, so a change applies from the next
    // call on.
    return FormatSettings().formatDateTime(pattern, value);
}

QString FormatFloat(const QString& pattern, double value)
{
    return FormatSettings().formatFloat(pattern, value);
}

QString FloatToStr(double value)
{
    return FormatSettings().floatToStr(value);
}

// Gives the number a reader would get back from the text of floatToStr at 15 digits, without
// depending on the separators in use: 0.1 + 0.2 comes back as exactly the double for 0.3. Infinity
// and NaN give 0.
double FloatToStrValue(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The digits floatToStr writes: rounded to 15 significant ones.
    char digits[40];
    // One digit before the point and 14 behind it make the 15 significant ones. The longest such
    // text, with sign and three exponent digits, is 22 characters and fits the buffer.
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
    double back = 0;
    std::from_chars(digits, written.ptr, back);
    return back;
}

double StrToFloat(const QString& text)
{
    return FormatSettings().strToFloat(text);
}

QString DateToStr(TDateTime value)
{
    return FormatSettings().dateToStr(value);
}

TDateTime StrToDate(const QString& text)
{
    return FormatSettings().strToDate(text);
}

} // namespace tavo
