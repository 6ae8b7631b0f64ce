#include "communication/vcardreader.h"

#include "platform/codepage.h"
#include "settings/tavocontact.h"


namespace tavo {

namespace {

struct Property
{
    QByteArray name;        // upper case, without group
    QList<QByteArray> params; // upper case, as written ("WORK", "TYPE=HOME,VOICE", "CHARSET=UTF-8")
    QByteArray value;       // raw bytes after ":", soft breaks joined
};

bool hasParam(const Property& p, const QByteArray& what)
{
    for (const QByteArray& param : p.params) {
        if (param == what)
            return true;
        const qsizetype eq = param.indexOf('=');
        if (eq >= 0 && param.mid(eq + 1).split(',').contains(what))
            return true;
    }
    return false;
}

QByteArray paramValue(const Property& p, const QByteArray& key)
{
    for (const QByteArray& param : p.params)
        if (param.startsWith(key + '='))
            return param.mid(key.size() + 1);
    return {};
}

QStringList typesOf(const Property& p)
{
    QStringList types;
    for (const QByteArray& param : p.params) {
        const qsizetype eq = param.indexOf('=');
        if (eq < 0) {
            if (param != "QUOTED-PRINTABLE" && param != "BASE64" && param != "8BIT")
                types << QString::fromLatin1(param);
        } else if (param.left(eq) == "TYPE") {
            for (const QByteArray& t : param.mid(eq + 1).split(','))
                if (!t.isEmpty())
                    types << QString::fromLatin1(t);
        }
    }
    return types;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size()) {
            const int hi = hexDigit(in.at(i + 1)), lo = hexDigit(in.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset)
{
    const QByteArray cs = charset.toUpper();
    if (cs == "ISO-8859-1" || cs == "LATIN1")
        return QString::fromLatin1(bytes);
    if (cs == "WINDOWS-1252" || cs == "CP1252")
        return DecodeWindows1252(bytes);
    return QString::fromUtf8(bytes);
}

// The value of a property as text, line breaks as "\n".
QString valueText(const Property& p)
{
    QByteArray bytes = p.value;
    if (hasParam(p, "QUOTED-PRINTABLE") || paramValue(p, "ENCODING") == "QUOTED-PRINTABLE")
        bytes = decodeQuotedPrintable(bytes);
    QString text = decodeText(bytes, paramValue(p, "CHARSET"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A value's components split at every ";" that is not escaped; escapes
// resolved ("\;" always, and for 3.0 and later "\,", "\\" and "\n").
QStringList components(const QString& text, bool modern)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == QLatin1Char(';')) {
                cur += n;
                ++i;
                continue;
            }
            if (modern && (n == QLatin1Char(',') || n == QLatin1Char('\\'))) {
                cur += n;
                ++i;
                continue;
            }
            if (modern && (n == QLatin1Char('n') || n == QLatin1Char('N'))) {
                cur += QLatin1Char('\n');
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char(';')) {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts << cur;
    return parts;
}

QString single(const QString& text, bool modern)
{
    return modern ? components(text, true).join(QLatin1Char(';')) : text;
}

// The logical lines: folded lines joined (a line starting with a blank or a
// tab continues the one before), and a QUOTED-PRINTABLE line ending in "="
// joined with the next.
QList<QByteArray> logicalLines(const QByteArray& data)
{
    QList<QByteArray> raw = data.split('\n');
    for (QByteArray& l : raw)
        if (l.endsWith('\r'))
            l.chop(1);
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QByteArray& l = raw.at(i);
        if (!lines.isEmpty() && !l.isEmpty() && (l.at(0) == ' ' || l.at(0) == '\t')) {
            lines.last() += l.mid(1);
            continue;
        }
        lines << l;
        // Soft line breaks of quoted-printable values.
        const QByteArray head = l.left(l.indexOf(':')).toUpper();
        if (head.contains("QUOTED-PRINTABLE"))
            while (lines.last().endsWith('=') && i + 1 < raw.size()) {
                lines.last().chop(1);
                lines.last() += raw.at(++i);
            }
    }
    return lines;
}

bool parseLine(const QByteArray& line, Property& p)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    QList<QByteArray> head = line.left(colon).split(';');
    QByteArray name = head.takeFirst().trimmed().toUpper();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    p.name = name;
    p.params.clear();
    for (const QByteArray& h : head) {
        QByteArray param = h.trimmed();
        const qsizetype eq = param.indexOf('=');
        // Keys upper case; values of TYPE and ENCODING upper case too, the
        // charset's name as written is compared upper case where it is read.
        param = eq < 0 ? param.toUpper() : param.left(eq).toUpper() + '=' + param.mid(eq + 1).toUpper();
        param.replace('"', "");
        p.params << param;
    }
    p.value = line.mid(colon + 1);
    return true;
}

} // namespace

QList<TVcardContact> ReadVcards(const QByteArray& data)
{
    QList<TVcardContact> cards;
    bool inside = false;
    TVcardContact card;
    Property p;
    for (const QByteArray& line : logicalLines(data)) {
        if (!parseLine(line, p))
            continue;
        const QByteArray upperValue = p.value.trimmed().toUpper();
        if (p.name == "BEGIN" && upperValue == "VCARD") {
            if (inside)
                cards << card;
            card = TVcardContact();
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (p.name == "END" && upperValue == "VCARD") {
            cards << card;
            inside = false;
            continue;
        }
        const QString text = valueText(p);
        const bool modern = !card.version.isEmpty() && card.version != QLatin1String("2.1");
        if (p.name == "VERSION") {
            card.version = text.trimmed();
        } else if (p.name == "N") {
            const QStringList c = components(text, modern);
            card.lastName = c.value(0);
            card.firstName = c.value(1);
            card.middleName = c.value(2);
        } else if (p.name == "FN") {
            card.fullName = single(text, modern);
        } else if (p.name == "ORG") {
            card.company = components(text, modern).value(0);
        } else if (p.name == "TITLE") {
            card.jobTitle = single(text, modern);
        } else if (p.name == "URL") {
            card.url = single(text, modern);
        } else if (p.name == "NOTE") {
            card.note = single(text, modern);
        } else if (p.name == "EMAIL") {
            card.emails << TVcardTyped{single(text, modern).trimmed(), typesOf(p)};
        } else if (p.name == "TEL") {
            QString number = single(text, modern).trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            card.phones << TVcardTyped{number, typesOf(p)};
        } else if (p.name == "ADR") {
            const QStringList c = components(text, modern);
            TVcardAddress a;
            a.pobox = c.value(0);
            a.extended = c.value(1);
            a.street = c.value(2);
            a.city = c.value(3);
            a.region = c.value(4);
            a.postcode = c.value(5);
            a.country = c.value(6);
            a.types = typesOf(p);
            card.addresses << a;
        }
    }
    if (inside)
        cards << card;
    return cards;
}

bool VcardToContact(const TVcardContact& card, TTavoContact& contact, QString* error)
{
    contact.initx();
    contact.voornaam = card.firstName;
    QStringList names;
    for (const QString& n : {card.firstName, card.middleName, card.lastName})
        if (!n.isEmpty())
            names << n;
    contact.naam2 = names.join(QLatin1Char(' '));
    contact.naam1 = card.company;
    contact.jobtitle = card.jobTitle;
    contact.www = card.url;
    for (const TVcardTyped& e : card.emails)
        if (!e.value.isEmpty())
            contact.email = e.value;
    for (const TVcardTyped& t : card.phones) {
        if (t.value.isEmpty() || t.types.contains(QLatin1String("FAX")))
            continue;
        if (t.types.contains(QLatin1String("CELL")))
            contact.mobiel = t.value;
        else if (t.types.contains(QLatin1String("HOME")))
            contact.thuis = t.value;
        else if (t.types.contains(QLatin1String("WORK")))
            contact.tel = t.value;
        else
            contact.mobiel = t.value;
    }
    if (!card.addresses.isEmpty()) {
        const TVcardAddress& a = card.addresses.first();
        contact.straat = a.street;
        contact.plaats = a.city;
        contact.land = a.country;
    }
    if (contact.email.isEmpty()) {
        if (error)
            *error = QStringLiteral("Geen e-mailadres in de vCard");
        return false;
    }
    return true;
}

} // namespace tavo
