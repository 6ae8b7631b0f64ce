/*
 * Fixes the exact lines of the vCard 2.1 export: name splitting, escaping, character sets, the
 * revision time and line ends. Most tests compare whole lines of a sample person or of a contact
 * filled in on the spot. The round trip test instead reads the lines back with the small parser
 * below, which does not use the program's own reader. The export has 16 lines in a fixed order,
 * and the tests address them by index.
 */
#include "communication/vcardtext.h"

#include "settings/tavocontact.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The value of a vCard 2.1 property line as a reader gets it: quoted-printable
// undone when the line says so.
QString readValue(const QString& line)
{
    const qsizetype colon = line.indexOf(':');
    const QString value = line.mid(colon + 1);
    // A line without this parameter is returned as it stands, so a "=" in a plain value is not
    // taken for an encoded byte.
    if (!line.left(colon).split(';').contains("ENCODING=QUOTED-PRINTABLE"))
        return value;
    QByteArray bytes;
    // Quoted-printable text is plain ASCII, as the accents are encoded as well, so Latin-1 loses
    // nothing here.
    const QByteArray in = value.toLatin1();
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Needs two characters after the "="; a shorter rest is copied unchanged.
        if (in.at(i) == '=' && i + 2 < in.size()) {
            // Collects bytes and not characters, because one letter may take several: "=C3=A9"
            // gives c3 and a9, which only together make "é" in the final UTF-8 step.
            bytes += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            bytes += in.at(i);
        }
    }
    // The export writes each kind of line break as CR LF; turning it back to "\n" lets the tests
    // compare with one form.
    return QString::fromUtf8(bytes).replace("\r\n", "\n");
}

// A structured value split at each ";" not escaped as "\;"; nothing else is
// an escape in 2.1.
QStringList readComponents(const QString& line)
{
    // The encoding is undone before the split, since the separators are looked for in the decoded
    // text.
    const QString value = readValue(line);
    // Starts with one empty part, so an empty value gives one component and a closing ";" adds an
    // empty one at the end.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == '\\' && i + 1 < value.size() && value.at(i + 1) == ';') {
            // Takes the ";" and steps over it, so the next round does not see it as a separator:
            // "a\;b;c" gives "a;b" and "c".
            parts.last() += value.at(++i);
        } else if (c == ';') {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

// The name with its parameters, such as "TEL;WORK;VOICE", up to the first colon.
QString propertyOf(const QString& line)
{
    return line.left(line.indexOf(':'));
}

// A contact with each exported field filled in plain ASCII, so that a CHARSET parameter appears
// only where a test puts in an accent.
TTavoContact person()
{
    TTavoContact c;
    c.voornaam = "Jan";
    c.naam1 = "Bouwbedrijf Stam";
    c.naam2 = "J.P. van der Berg";
    c.voorspan = "Fa.";
    c.jobtitle = "Uitvoerder";
    c.tel = "010-1234567";
    c.thuis = "010-7654321";
    c.fax = "010-1111111";
    c.mobiel = "06-12345678";
    c.straat = "Kade 12";
    c.plaats = "Rotterdam";
    c.pcbezoek = "3011 AA";
    c.postbus = "Postbus 5";
    c.postplaats = "Delft";
    c.postcode = "2600 AA";
    c.land = "Nederland";
    c.www = "www.stam.nl";
    c.email = "jan@stam.nl";
    return c;
}

TEST(LastNameWithoutPrefix, TakesTheTextAfterTheLastSeparator)
{
    // The last full stop wins over blanks: "J.P. van der Berg" is cut after "P." and trimmed,
    // which keeps "van der". Without a full stop the last blank decides, so "Piet de Vries" loses
    // "de".
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"J.P. van der Berg", "van der Berg"}, // the prefix word stays
        {"Jansen", "Jansen"},
        {"Piet de Vries", "Vries"}, // no full stop: after the last blank
        {"  Jansen", "Jansen"},
        {".Jansen", ".Jansen"}, // a separator in the first position does not count
        {"A.   Smit", "Smit"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vcard::LastNameWithoutPrefix(c.name).toStdString(), c.expected) << c.name;
}

// Only what would break a 2.1 line is encoded: ";" in a structured value,
// line breaks (the property turns QUOTED-PRINTABLE), the backslashes of a
// value that ends in one or holds two together; "," and "\" stay.
TEST(VcardEscape, EncodesOnlyWhatBreaksAVersion21Line)
{
    const struct
    {
        QString in;
        QString out;
    } components[] = {
        {"plain", "plain"},
        {"a;b", "a\\;b"},
        {"a,b", "a,b"},
        {"C:\\map", "C:\\map"},
        // a closing backslash would escape the separator after it
        {"Kade 1\\", "Kade 1\\\\"},
        {"C:\\map\\", "C:\\\\map\\\\"},
        {"a\\\\b", "a\\\\\\\\b"},
        {"\"Aanhalingstekens\" 'x'", "\"Aanhalingstekens\" 'x'"},
        {"Ærø ĳs", "Ærø ĳs"},
    };
    for (const auto& c : components)
        EXPECT_EQ(vcard::EscapeValue(c.in), c.out) << c.in.toStdString();

    // The three forms of line break all become =0D=0A. Once a line is quoted-printable, "=" itself
    // must become =3D and a blank at the end =20. An accent alone adds just the CHARSET parameter
    // and stays readable.
    const struct
    {
        QString value;
        QString line;
    } lines[] = {
        {"Bakker, Jansen & Co", "ORG:Bakker, Jansen & Co"},
        {"regel1\nregel2", "ORG;ENCODING=QUOTED-PRINTABLE:regel1=0D=0Aregel2"},
        {"regel1\r\nregel2", "ORG;ENCODING=QUOTED-PRINTABLE:regel1=0D=0Aregel2"},
        {"regel1\rregel2", "ORG;ENCODING=QUOTED-PRINTABLE:regel1=0D=0Aregel2"},
        {"a=b\n, c", "ORG;ENCODING=QUOTED-PRINTABLE:a=3Db=0D=0A, c"},
        {"Café\nNoord ", "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9=0D=0ANoord=20"},
        {"Café", "ORG;CHARSET=UTF-8:Café"},
    };
    for (const auto& c : lines)
        EXPECT_EQ(vcard::PropertyLine("ORG", c.value), c.line) << c.value.toStdString();
}

TEST(VcardLines, PersonWithInitialsAndPrefix)
{
    const QDateTime rev(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());
    const QStringList lines = VcardLines(person(), rev);
    // N holds last name, first name and the rest of naam2, here "J.P."; FN joins first and last
    // name. ORG puts voorspan before naam1 and ends in an empty component. In ADR the street is
    // the third component, and land appears in both addresses.
    const QStringList expected = {
        "BEGIN:VCARD",
        "VERSION:2.1",
        "N:van der Berg;Jan;J.P.;;",
        "FN:Jan van der Berg",
        "TITLE:Uitvoerder",
        "ORG:Fa. Bouwbedrijf Stam;",
        "TEL;WORK;VOICE:010-1234567",
        "TEL;HOME;VOICE:010-7654321",
        "TEL;WORK;FAX:010-1111111",
        "TEL;CELL;VOICE:06-12345678",
        "ADR;WORK;PREF:;;Kade 12;Rotterdam;;3011 AA;Nederland",
        "ADR;POSTAL;PREF:;;Postbus 5;Delft;;2600 AA;Nederland",
        "URL;WORK:www.stam.nl",
        "EMAIL;PREF;INTERNET:jan@stam.nl",
        "REV:20240305T140709Z",
        "END:VCARD",
    };
    EXPECT_EQ(lines, expected);
}

TEST(VcardLines, NameRules)
{
    // With naam2 empty, naam1 serves as last name and FN leaves the first name out, though N keeps
    // "Kees". An empty first name still leaves its blank in FN. In the José case the last blank
    // gives "Bérg", and the first name is taken off the front of the rest, leaving "Maria van
    // der".
    const struct
    {
        const char* voornaam;
        const char* naam1;
        const char* naam2;
        const char* voorspan;
        const char* n;
        const char* fn;
        const char* org;
    } cases[] = {
        {"Piet", "Firma", "Jansen", "", "N:Jansen;Piet;;;", "FN:Piet Jansen", "ORG:Firma;"},
        {"", "Gemeente Delft", "", "", "N:Gemeente Delft;;;;", "FN: Gemeente Delft", "ORG:Gemeente Delft;"},
        {"Kees", "Gemeente Delft", "", "Dienst", "N:Gemeente Delft;Kees;;;", "FN: Gemeente Delft",
         "ORG:Dienst Gemeente Delft;"},
        {"José", "Bérg Architecten", "José Maria van der Bérg", "",
         "N;CHARSET=UTF-8:Bérg;José;Maria van der;;", "FN;CHARSET=UTF-8:José Bérg",
         "ORG;CHARSET=UTF-8:Bérg Architecten;"},
        {"Anna", "Firma", "A.M. de Wit", "", "N:de Wit;Anna;A.M.;;", "FN:Anna de Wit", "ORG:Firma;"},
        {"", "Firma", "Pieter Jansen", "", "N:Jansen;;Pieter;;", "FN: Jansen", "ORG:Firma;"},
    };
    for (const auto& c : cases) {
        TTavoContact contact;
        contact.voornaam = c.voornaam;
        contact.naam1 = c.naam1;
        contact.naam2 = c.naam2;
        contact.voorspan = c.voorspan;
        const QStringList lines = VcardLines(contact, {});
        // An ASSERT, because the fixed indices below would otherwise read past the end of a
        // shorter list.
        ASSERT_EQ(lines.size(), 16);
        EXPECT_EQ(lines[2].toStdString(), c.n);
        EXPECT_EQ(lines[3].toStdString(), c.fn);
        EXPECT_EQ(lines[5].toStdString(), c.org);
    }
}

// Every line is written, also with empty values, in a fixed order.
TEST(VcardLines, EmptyContactStillHasEveryLine)
{
    const QStringList lines = VcardLines(TTavoContact{}, {});
    const QStringList properties = {"BEGIN",
                                    "VERSION",
                                    "N",
                                    "FN",
                                    "TITLE",
                                    "ORG",
                                    "TEL;WORK;VOICE",
                                    "TEL;HOME;VOICE",
                                    "TEL;WORK;FAX",
                                    "TEL;CELL;VOICE",
                                    "ADR;WORK;PREF",
                                    "ADR;POSTAL;PREF",
                                    "URL;WORK",
                                    "EMAIL;PREF;INTERNET",
                                    "REV",
                                    "END"};
    ASSERT_EQ(lines.size(), properties.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(propertyOf(lines[i]), properties[i]);
    // A date that is not set gives an empty value, but the line itself stays.
    EXPECT_EQ(lines[14], "REV:");
}

// Awkward values never split a field: a reader gets back exactly the values
// that went in, in their places.
TEST(VcardLines, AwkwardValuesSurviveARoundTrip)
{
    const QString awkward[] = {
        "O'Brien \"de Bouwer\"",
        "Smit; Zn.",
        "Bakker, Jansen & Co",
        "Kade 1\nachterzijde",
        "Kade 1\r\n2e etage",
        "Café Ærø ĳzer",
        "C:\\pad",
        "#CITY# #COUNTRY#",
    };
    for (const QString& value : awkward) {
        TTavoContact c = person();
        // The initial gives the name splitter a full stop to cut at.
        c.naam2 = "A. " + value;
        c.voornaam = value;
        c.straat = value;
        c.plaats = value;
        c.jobtitle = value;
        // With a prefix left in, ORG would begin with "Fa. " and not match the bare value.
        c.voorspan.clear();
        c.naam1 = value;
        const QStringList lines = VcardLines(c, {});
        ASSERT_EQ(lines.size(), 16) << value.toStdString();
        QString expectedRead = value;
        expectedRead.replace("\r\n", "\n");
        // Worked out by the helper itself, because a value such as "Smit; Zn." brings a full stop
        // of its own that moves the cut.
        const QString lastName = vcard::LastNameWithoutPrefix("A. " + value).replace("\r\n", "\n");

        EXPECT_EQ(readComponents(lines[2]).mid(0, 2), (QStringList{lastName, expectedRead}));
        // Five components whatever the value holds: an unescaped ";" in a name would make it six.
        EXPECT_EQ(readComponents(lines[2]).size(), 5);
        EXPECT_EQ(readValue(lines[3]), expectedRead + ' ' + lastName);
        EXPECT_EQ(readValue(lines[4]), expectedRead);
        EXPECT_EQ(readComponents(lines[5]), (QStringList{expectedRead, ""}));
        // Region, postcode and country must keep their places after the awkward street and city;
        // the last two come from person().
        EXPECT_EQ(readComponents(lines[10]),
                  (QStringList{"", "", expectedRead, expectedRead, "", "3011 AA", "Nederland"}));
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains('\n') || line.contains('\r')) << line.toStdString();
            // The one backslash among the values, in "C:\pad", stands alone and not at the end, so
            // nothing has to be doubled; commas get no escape in 2.1.
            EXPECT_FALSE(line.contains("\\,") || line.contains("\\\\")) << line.toStdString();
        }
    }
}

TEST(VcardLines, NonAsciiValuesCarryTheCharacterSet)
{
    TTavoContact c = person();
    c.plaats = "Zoetermeer";
    c.jobtitle = "Bouwkundig tekenaar ĳ";
    c.naam2 = "Müller";
    // The parameter is decided line by line: the three lines with a non-ASCII letter get it, while
    // ORG and ADR of the same contact stay without.
    const QStringList lines = VcardLines(c, {});
    EXPECT_EQ(lines[2], "N;CHARSET=UTF-8:Müller;Jan;;;");
    EXPECT_EQ(lines[3], "FN;CHARSET=UTF-8:Jan Müller");
    EXPECT_EQ(lines[4], "TITLE;CHARSET=UTF-8:Bouwkundig tekenaar ĳ");
    EXPECT_EQ(lines[5], "ORG:Fa. Bouwbedrijf Stam;");
    EXPECT_EQ(lines[10], "ADR;WORK;PREF:;;Kade 12;Zoetermeer;;3011 AA;Nederland");
}

// REV is the row's moment in UTC, so the closing Z is true.
TEST(VcardLines, RevisionIsWrittenInUtc)
{
    const QDateTime utc(QDate(2023, 12, 31), QTime(23, 30, 0), QTimeZone::utc());
    const QDateTime amsterdam = utc.toTimeZone(QTimeZone("Europe/Amsterdam"));
    // Makes sure the zone really shifts the time: half past eleven at night in UTC is half past
    // midnight on the next day in Amsterdam. Written as local time, REV would read
    // 20240101T003000Z.
    ASSERT_EQ(amsterdam.time(), QTime(0, 30, 0));
    EXPECT_EQ(VcardLines(person(), amsterdam)[14], "REV:20231231T233000Z");
    EXPECT_EQ(VcardLines(person(), utc)[14], "REV:20231231T233000Z");
}

TEST(VcardText, LinesJoinedByCrLf)
{
    const QString text = VcardText(person(), {});
    EXPECT_TRUE(text.startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\n"));
    EXPECT_TRUE(text.endsWith("END:VCARD\r\n"));
    // One line end for each of the 16 lines, the last included, so cards can be put one after
    // another in a file.
    EXPECT_EQ(text.count("\r\n"), 16);
}

} // namespace
