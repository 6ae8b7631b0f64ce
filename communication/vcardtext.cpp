#include "communication/vcardtext.h"

#include "settings/tavocontact.h"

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
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\n";
            if (i + 1 < value.size() && value.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

QString PropertyLine(const QString& name, const QString& valueText)
{
    bool ascii = true;
    for (const QChar c : valueText)
        if (c.unicode() > 0x7E) {
            ascii = false;
            break;
        }
    return name + (ascii ? QString() : QStringLiteral(";CHARSET=UTF-8")) + ':' + valueText;
}

} // namespace vcard

namespace {

// The address value ";;street;city;;postcode;country" from escaped parts;
// built directly, so a value that holds a placeholder-like text stays as it
// is.
QString address(const QString& street, const QString& city, const QString& code, const QString& country)
{
    using vcard::EscapeValue;
    return ";;" + EscapeValue(street) + ';' + EscapeValue(city) + ";;" + EscapeValue(code) + ';'
           + EscapeValue(country);
}

} // namespace

QStringList VcardLines(const TTavoContact& c, const QDateTime& revision)
{
    QString fn, ln;
    if (!c.naam2.isEmpty()) {
        fn = c.voornaam;
        ln = vcard::LastNameWithoutPrefix(c.naam2);
    } else {
        ln = c.naam1;
    }
    const QString company = c.voorspan.isEmpty() ? c.naam1 : c.voorspan + ' ' + c.naam1;
    using vcard::EscapeValue;
    using vcard::PropertyLine;

    QStringList lines;
    lines << QStringLiteral("BEGIN:VCARD") << QStringLiteral("VERSION:2.1");
    lines << PropertyLine("N", EscapeValue(ln) + ';' + EscapeValue(fn) + ";;;");
    lines << PropertyLine("FN", EscapeValue(fn) + ' ' + EscapeValue(ln));
    lines << PropertyLine("TITLE", EscapeValue(c.jobtitle));
    lines << PropertyLine("ORG", EscapeValue(company) + ';');
    lines << PropertyLine("TEL;WORK;VOICE", EscapeValue(c.tel));
    lines << PropertyLine("TEL;HOME;VOICE", EscapeValue(c.thuis));
    lines << PropertyLine("TEL;WORK;FAX", EscapeValue(c.fax));
    lines << PropertyLine("TEL;CELL;VOICE", EscapeValue(c.mobiel));
    lines << PropertyLine("ADR;WORK;PREF", address(c.straat, c.plaats, c.pcbezoek, c.land));
    lines << PropertyLine("ADR;POSTAL;PREF", address(c.postbus, c.postplaats, c.postcode, c.land));
    lines << PropertyLine("URL;WORK", EscapeValue(c.www));
    lines << PropertyLine("EMAIL;PREF;INTERNET", EscapeValue(c.email));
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
