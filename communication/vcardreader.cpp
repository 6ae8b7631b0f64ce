/*
 * Reads vCard bytes into card records, writes such records as version 3.0 text, and copies one
 * card into a contact. For reading, logicalLines joins split lines, parseLine takes each apart,
 * and ReadVcards stores the decoded value in the open card by property name. Writing goes the
 * other way: escape3 protects the values and appendFolded splits long lines. Parameters are made
 * upper case while parsing, and the later comparisons, up to the phone types in VcardToContact,
 * rely on that.
 */
#include "communication/vcardreader.h"

#include "platform/codepage.h"
#include "settings/tavocontact.h"

namespace tavo {

namespace {

// One logical line taken apart. The value stays in bytes because its encoding and character set
// follow from the parameters.
struct Property
{
    QByteArray name;          // upper case, without group
    QList<QByteArray> params; // upper case, as written ("WORK", "TYPE=HOME,VOICE", "CHARSET=UTF-8")
    QByteArray value;         // raw bytes after ":", soft breaks joined
};

// Finds a word standing alone or in the comma list of any key: "VOICE" is found in
// "TYPE=HOME,VOICE". The word must be given in upper case, as the parameters are stored.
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

// The "=" is part of the comparison, so a longer key with the same start does not match. The first
// match counts; an absent key gives an empty value.
QByteArray paramValue(const Property& p, const QByteArray& key)
{
    for (const QByteArray& param : p.params)
        if (param.startsWith(key + '='))
            return param.mid(key.size() + 1);
    return {};
}

// Brings both notations to one list: "TEL;WORK;VOICE" and "TEL;TYPE=WORK,VOICE" each give WORK and
// VOICE.
QStringList typesOf(const Property& p)
{
    QStringList types;
    for (const QByteArray& param : p.params) {
        const qsizetype eq = param.indexOf('=');
        if (eq < 0) {
            // A bare word may also name the encoding, as in "NOTE;QUOTED-PRINTABLE", and that is
            // no type.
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
        // Needs two more characters. "=41" becomes "A"; a "=" without two hex digits behind it is
        // copied unchanged, so damaged input loses nothing.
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
    // Every other name, and a missing charset, is read as UTF-8.
    return QString::fromUtf8(bytes);
}

// The value of a property as text, line breaks as "\n".
QString valueText(const Property& p)
{
    QByteArray bytes = p.value;
    // The bytes must be restored before the character set is applied: "=C3=A9" becomes two bytes,
    // which UTF-8 then reads as one "é".
    if (hasParam(p, "QUOTED-PRINTABLE") || paramValue(p, "ENCODING") == "QUOTED-PRINTABLE")
        bytes = decodeQuotedPrintable(bytes);
    QString text = decodeText(bytes, paramValue(p, "CHARSET"));
    // The pair is replaced first; otherwise a CR LF would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A value's components split at every ";" that is not escaped; escapes
// resolved ("\;" and "\\" always, and for 3.0 and later "\," and "\n").
QStringList components(const QString& text, bool modern)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash that starts no known escape, or is the last character, falls through and is
        // kept as text.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == QLatin1Char(';')) {
                cur += n;
                ++i;
                continue;
            }
            // "\\" is one backslash in 2.1 too: the writers double the
            // backslashes of a value that would end in one.
            if (n == QLatin1Char('\\') || (modern && n == QLatin1Char(','))) {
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
    // The last part has no ";" behind it, so it is added here. The result has at least one part,
    // also for empty text: "Smit;Jan;" gives "Smit", "Jan" and "".
    parts << cur;
    return parts;
}

// Resolves the escapes of a value that is one text. A plain ";" is no separator in it, so the join
// puts it back: "a;b" stays "a;b". A 2.1 value is returned untouched.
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
    // Accepts LF and CR LF files alike. The CR must go before the test for a "=" at the line end
    // below.
    for (QByteArray& l : raw)
        if (l.endsWith('\r'))
            l.chop(1);
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QByteArray& l = raw.at(i);
        if (!lines.isEmpty() && !l.isEmpty() && (l.at(0) == ' ' || l.at(0) == '\t')) {
            // Only the one fold character is removed: "NOTE:ab" followed by " cd" gives
            // "NOTE:abcd", and a second blank would stay as text.
            lines.last() += l.mid(1);
            continue;
        }
        lines << l;
        // Soft line breaks of quoted-printable values.
        const QByteArray head = l.left(l.indexOf(':')).toUpper();
        // Only the part before the colon is looked at. A base64 value may end in "=" too, and
        // without this test the next property would be joined to it.
        if (head.contains("QUOTED-PRINTABLE"))
            while (lines.last().endsWith('=') && i + 1 < raw.size()) {
                lines.last().chop(1);
                // Moving the index here keeps the outer loop from handling the joined line again
                // as a property of its own.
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
    // Removes a group prefix: "item1.TEL" is handled as "TEL".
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
        // Without the quotes, TYPE="HOME,VOICE" can be split at its comma like the unquoted form.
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
            // A new BEGIN before the END of the previous card stores that card with what it has so
            // far.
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
        // Worked out again for each line from the version read so far. Lines before VERSION, and
        // cards without one, therefore follow the 2.1 rules.
        const bool modern = !card.version.isEmpty() && card.version != QLatin1String("2.1");
        if (p.name == "VERSION") {
            card.version = text.trimmed();
        } else if (p.name == "N") {
            const QStringList c = components(text, modern);
            // value() gives an empty string for a missing part, so a short name such as "Smit"
            // needs no length check.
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
        } else if (p.name == "NICKNAME") {
            card.nickName = single(text, modern);
        } else if (p.name == "ROLE") {
            card.role = single(text, modern);
        } else if (p.name == "BDAY") {
            card.birthday = single(text, modern).trimmed();
        } else if (p.name == "REV") {
            card.revision = single(text, modern).trimmed();
        } else if (p.name == "PHOTO") {
            // Taken from the raw bytes and not from `text`, since picture data must not pass
            // through escapes or a character set.
            QByteArray raw = p.value.trimmed();
            const QByteArray encoding = paramValue(p, "ENCODING");
            if (raw.startsWith("data:") && raw.contains(',')) { // 4.0: data:image/jpeg;base64,...
                const QByteArray head = raw.left(raw.indexOf(','));
                // Takes the word between "/" and ";": "data:image/jpeg;base64" gives "JPEG".
                card.photoType =
                    QString::fromLatin1(head.mid(head.indexOf('/') + 1).split(';').value(0)).toUpper();
                card.photo = QByteArray::fromBase64(raw.mid(raw.indexOf(',') + 1));
            } else if (encoding == "B" || encoding == "BASE64" || hasParam(p, "BASE64")) {
                card.photo = QByteArray::fromBase64(raw);
                const QStringList types = typesOf(p);
                card.photoType = types.value(0);
            }
        } else if (p.name == "EMAIL") {
            card.emails << TVcardTyped{single(text, modern).trimmed(), typesOf(p)};
        } else if (p.name == "TEL") {
            QString number = single(text, modern).trimmed();
            // Drops the URI prefix, so "tel:+31" and "+31" are stored alike.
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            card.phones << TVcardTyped{number, typesOf(p)};
        } else if (p.name == "ADR") {
            const QStringList c = components(text, modern);
            TVcardAddress a;
            // The order of the seven parts is fixed by the vCard format and is the same as in
            // WriteVcards.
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
    // Data that stops before END still yields its last card.
    if (inside)
        cards << card;
    return cards;
}

namespace {

// The counterpart of components() in its modern mode: "a;b" is written as "a\;b" and read back as
// one part. A CR is dropped, so a CR LF ends up as a single "\n" escape.
QString escape3(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
            continue;
        }
        if (c == QLatin1Char('\r'))
            continue;
        out += c;
    }
    return out;
}

// Gives ";TYPE=WORK,VOICE", or nothing for an empty list, so the result can be placed straight
// after the property name.
QString typeParam(const QStringList& types)
{
    return types.isEmpty() ? QString() : QStringLiteral(";TYPE=") + types.join(QLatin1Char(','));
}

// Lines longer than 75 bytes continue on lines starting with a blank; a
// UTF-8 sequence is never cut.
void appendFolded(QByteArray& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    int limit = 75;
    while (bytes.size() - start > limit) {
        qsizetype cut = start + limit;
        // A byte of the form 10xxxxxx lies inside a character. If a two-byte character starts at
        // byte 74, the cut moves back from 75 to 74 and the character goes whole to the next line.
        while (cut > start && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(start, cut - start) + "\r\n ";
        start = cut;
        // The leading blank takes one byte of the 75. A line of 160 ASCII bytes is thus written in
        // pieces of 75, 74 and 11.
        limit = 74;
    }
    out += bytes.mid(start) + "\r\n";
}

} // namespace

QByteArray WriteVcards(const QList<TVcardContact>& cards)
{
    QByteArray out;
    for (const TVcardContact& c : cards) {
        QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0")};
        // One arg() call fills all three places together, so a "%2" inside a name is not taken for
        // a placeholder. The two last parts of the name are written empty.
        lines << QStringLiteral("N:%1;%2;%3;;")
                     .arg(escape3(c.lastName), escape3(c.firstName), escape3(c.middleName));
        // Written even when empty, like N, whereas the properties below appear only when they have
        // a value.
        lines << QStringLiteral("FN:") + escape3(c.fullName);
        auto optional = [&lines](const char* name, const QString& value) {
            if (!value.isEmpty())
                lines << QString::fromLatin1(name) + QLatin1Char(':') + escape3(value);
        };
        optional("NICKNAME", c.nickName);
        if (!c.company.isEmpty())
            lines << QStringLiteral("ORG:") + escape3(c.company);
        optional("TITLE", c.jobTitle);
        optional("ROLE", c.role);
        optional("BDAY", c.birthday);
        optional("URL", c.url);
        optional("NOTE", c.note);
        for (const TVcardTyped& e : c.emails)
            lines << QStringLiteral("EMAIL") + typeParam(e.types) + QLatin1Char(':') + escape3(e.value);
        for (const TVcardTyped& t : c.phones)
            lines << QStringLiteral("TEL") + typeParam(t.types) + QLatin1Char(':') + escape3(t.value);
        for (const TVcardAddress& a : c.addresses)
            lines << QStringLiteral("ADR") + typeParam(a.types) + QLatin1Char(':') +
                         QStringList{escape3(a.pobox),  escape3(a.extended), escape3(a.street),
                                     escape3(a.city),   escape3(a.region),   escape3(a.postcode),
                                     escape3(a.country)}
                             .join(QLatin1Char(';'));
        if (!c.photo.isEmpty())
            lines << QStringLiteral("PHOTO;ENCODING=b") +
                         typeParam(c.photoType.isEmpty() ? QStringList() : QStringList{c.photoType}) +
                         QLatin1Char(':') + QString::fromLatin1(c.photo.toBase64());
        optional("REV", c.revision);
        lines << QStringLiteral("END:VCARD");
        // Folding comes last, over the complete line, because the length includes the name and
        // parameters.
        for (const QString& l : lines)
            appendFolded(out, l);
    }
    return out;
}

bool VcardToContact(const TVcardContact& card, TTavoContact& contact, QString* error)
{
    contact.initx();
    contact.voornaam = card.firstName;
    QStringList names;
    // Empty parts are left out so that no double blank appears: "Jan", "" and "Smit" give "Jan
    // Smit".
    for (const QString& n : {card.firstName, card.middleName, card.lastName})
        if (!n.isEmpty())
            names << n;
    contact.naam2 = names.join(QLatin1Char(' '));
    contact.naam1 = card.company;
    contact.jobtitle = card.jobTitle;
    contact.www = card.url;
    // With several addresses the last non-empty one remains.
    for (const TVcardTyped& e : card.emails)
        if (!e.value.isEmpty())
            contact.email = e.value;
    for (const TVcardTyped& t : card.phones) {
        // Tested first, because a fax number often carries WORK or HOME as well and would
        // otherwise be stored as a phone.
        if (t.value.isEmpty() || t.types.contains(QLatin1String("FAX")))
            continue;
        // The order decides for numbers with several types: HOME with CELL goes to the mobile
        // field. A number with none of the three types goes there too, and a later number replaces
        // an earlier one in the same field.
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
        // Only the first address of the card is used.
        const TVcardAddress& a = card.addresses.first();
        contact.straat = a.street;
        contact.plaats = a.city;
        contact.land = a.country;
    }
    // Checked at the end, so on false the contact already holds the card's other values. The error
    // pointer may be null.
    if (contact.email.isEmpty()) {
        if (error)
            *error = QStringLiteral("Geen e-mailadres in de vCard");
        return false;
    }
    return true;
}

} // namespace tavo
