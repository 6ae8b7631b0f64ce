#include "communication/vcardtext.h"

#include "settings/tavocontact.h"

#include <algorithm>

namespace tavo {
namespace vcard {

QString LastNameWithoutPrefix(const QString& name)
{
    const QChar separator = name.contains('.') ? QChar('.') : QChar(' ');
    const qsizetype at = name.lastIndexOf(separator);
    QString rest = at > 0 ? name.mid(at + 1) : name;
    qsizetype lead = 0;
    while (lead < rest.size() && rest.at(lead) == ' ')
        ++lead;
    return rest.mid(lead);
}

QString EscapeValue(const QString& value)
{
    QString out = value;
    // A closing "\" would escape the separator after it, and readers take
    // "\\" as one backslash: such a value has its backslashes doubled.
    if (out.endsWith(QLatin1Char('\\')) || out.contains(QStringLiteral("\\\\")))
        out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return out.replace(QLatin1Char(';'), QStringLiteral("\\;"));
}

QString AdditionalNames(const QString& naam2, const QString& givenName, const QString& lastName)
{
    QString rest = naam2;
    if (!lastName.isEmpty() && rest.endsWith(lastName))
        rest.chop(lastName.size());
    QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& given : givenName.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.removeOne(given);
    return words.join(QLatin1Char(' '));
}

namespace {

bool isAsciiText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0x7E; });
}

// Quoted-printable of the UTF-8 bytes, every line break as "=0D=0A": the
// value stays on one line. Printable ASCII other than "=" stays as it is, and
// so do blanks that are not the last character.
QString quotedPrintable(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray bytes = normal.toUtf8();
    QString out;
    out.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        const bool blank = b == ' ' || b == '\t';
        if ((b >= 33 && b <= 126 && b != '=') || (blank && i + 1 < bytes.size()))
            out += QLatin1Char(char(b));
        else
            out += QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

} // namespace

QString PropertyLine(const QString& name, const QString& valueText)
{
    QString parameters = isAsciiText(valueText) ? QString() : QStringLiteral(";CHARSET=UTF-8");
    if (valueText.contains(QLatin1Char('\n')) || valueText.contains(QLatin1Char('\r')))
        return name + parameters + QStringLiteral(";ENCODING=QUOTED-PRINTABLE:") + quotedPrintable(valueText);
    return name + parameters + ':' + valueText;
}

} // namespace vcard

namespace {

// The address value ";;street;city;;postcode;country" from escaped parts;
// built directly, so a value that holds a placeholder-like text stays as it
// is.
QString address(const QString& street, const QString& city, const QString& code, const QString& country)
{
    using vcard::EscapeValue;
    return ";;" + EscapeValue(street) + ';' + EscapeValue(city) + ";;" + EscapeValue(code) + ';' +
           EscapeValue(country);
}

} // namespace

QStringList VcardLines(const TTavoContact& c, const QDateTime& revision)
{
    // N keeps every name the row holds: the words of naam2 before the
    // surname as additional names, and the first name also of a row without
    // naam2 (whose FN line stays the organisation's name).
    QString fn, ln, given, additional;
    if (!c.naam2.isEmpty()) {
        fn = c.voornaam;
        ln = vcard::LastNameWithoutPrefix(c.naam2);
        additional = vcard::AdditionalNames(c.naam2, fn, ln);
    } else {
        ln = c.naam1;
    }
    given = c.voornaam;
    const QString company = c.voorspan.isEmpty() ? c.naam1 : c.voorspan + ' ' + c.naam1;
    using vcard::EscapeValue;
    using vcard::PropertyLine;

    QStringList lines;
    lines << QStringLiteral("BEGIN:VCARD") << QStringLiteral("VERSION:2.1");
    lines << PropertyLine("N",
                          EscapeValue(ln) + ';' + EscapeValue(given) + ';' + EscapeValue(additional) + ";;");
    lines << PropertyLine("FN", fn + ' ' + ln);
    lines << PropertyLine("TITLE", c.jobtitle);
    lines << PropertyLine("ORG", EscapeValue(company) + ';');
    lines << PropertyLine("TEL;WORK;VOICE", c.tel);
    lines << PropertyLine("TEL;HOME;VOICE", c.thuis);
    lines << PropertyLine("TEL;WORK;FAX", c.fax);
    lines << PropertyLine("TEL;CELL;VOICE", c.mobiel);
    lines << PropertyLine("ADR;WORK;PREF", address(c.straat, c.plaats, c.pcbezoek, c.land));
    lines << PropertyLine("ADR;POSTAL;PREF", address(c.postbus, c.postplaats, c.postcode, c.land));
    lines << PropertyLine("URL;WORK", c.www);
    lines << PropertyLine("EMAIL;PREF;INTERNET", c.email);
    QString rev;
    if (revision.isValid())
        rev = revision.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss")) + 'Z';
    lines << QStringLiteral("REV:") + rev;
    lines << QStringLiteral("END:VCARD");
    return lines;
}

QString VcardText(const TTavoContact& contact, const QDateTime& revision)
{
    return VcardLines(contact, revision).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace tavo
