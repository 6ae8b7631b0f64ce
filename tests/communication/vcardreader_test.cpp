/*
 * Exercises reading and writing vCards from several sides. Contacts go through the 2.1 export and
 * back through the reader and the mapping to a contact; hand-written cards test folding, encodings
 * and broken input; a fuzz loop feeds damaged bytes; Python reads an exported card independently;
 * and 3.0 cards go through the writer and back. Random data comes from fixed seeds, so a failing
 * case can be repeated. Exported files live in a sandbox directory.
 */
#include "communication/vcardreader.h"
#include "communication/vcardtext.h"

#include "settings/tavocontact.h"
#include "support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A value of letters, accents, the separators of vCard and line breaks.
QString randomText(QRandomGenerator& rnd, bool withBreaks)
{
    static const QString pieces[] = {"Bouw", "é", "ß", "ü", "Ø", ";", ",", " ", "de",
                                     "Van",  "'", "=", ":", "€", "Ω", "x", "7"};
    // The fixed "A" and "z" keep blanks, separators and line breaks away from both ends, so
    // trimming in the export or the reader cannot change the value.
    QString s = "A";
    // The upper bound is exclusive: one to eight pieces.
    const int n = rnd.bounded(1, 9);
    for (int i = 0; i < n; ++i) {
        s += pieces[rnd.bounded(int(std::size(pieces)))];
        // On average one piece in five is followed by a line break, which forces the export into
        // quoted-printable.
        if (withBreaks && rnd.bounded(5) == 0)
            s += "\n";
    }
    return s + "z";
}

TTavoContact randomContact(QRandomGenerator& rnd)
{
    TTavoContact c;
    c.naam1 = randomText(rnd, true);
    c.naam2 = randomText(rnd, false);
    c.voornaam = randomText(rnd, false);
    c.jobtitle = randomText(rnd, true);
    c.straat = randomText(rnd, true);
    c.plaats = randomText(rnd, false);
    // The two postcodes are fixed and differ, so swapped addresses would show up.
    c.pcbezoek = "1234 AB";
    c.land = randomText(rnd, false);
    c.postbus = randomText(rnd, true);
    c.postplaats = randomText(rnd, false);
    c.postcode = "9999 ZZ";
    c.tel = "+31 30 " + QString::number(rnd.bounded(1000000));
    c.thuis = "030-" + QString::number(rnd.bounded(1000000));
    c.fax = "030-9" + QString::number(rnd.bounded(100000));
    c.mobiel = "06-" + QString::number(rnd.bounded(100000000));
    c.email = QString("p%1@bouw.example").arg(rnd.bounded(1000));
    // Holds a second colon, "=" and ";", so the reader must split at the first colon only and
    // leave the rest of the value whole.
    c.www = "https://www.bouw.example/?a=1;b=2";
    return c;
}

QString phoneOf(const TVcardContact& card, const QStringList& types)
{
    for (const TVcardTyped& t : card.phones)
        if (t.types == types)
            return t.value;
    return "<none>";
}

TEST(VcardReader, TwoHundredExportedContactsReadBackWithTheSameValues)
{
    tavotest::Sandbox sandbox;
    QRandomGenerator rnd(20261218);
    for (int i = 0; i < 200; ++i) {
        const TTavoContact c = randomContact(rnd);
        const QString file = sandbox.root() + QString("/c%1.vcf").arg(i);
        {
            // The inner block closes the file, and so flushes it, before it is opened again for
            // reading.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(VcardText(c, QDateTime::currentDateTime()).toUtf8());
        }
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QList<TVcardContact> cards = ReadVcards(in.readAll());
        ASSERT_EQ(cards.size(), 1);
        const TVcardContact& card = cards.first();
        // Adds the exported text to the message of any failure in this round; the empty date
        // leaves REV without a value.
        SCOPED_TRACE(VcardText(c, {}).toStdString());
        EXPECT_EQ(card.version, "2.1");
        EXPECT_EQ(card.company, c.naam1);
        EXPECT_EQ(card.firstName, c.voornaam);
        // The export splits naam2 into name parts, so the expected last name comes from the same
        // helper and not from the whole field.
        EXPECT_EQ(card.lastName, vcard::LastNameWithoutPrefix(c.naam2));
        EXPECT_EQ(card.jobTitle, c.jobtitle);
        EXPECT_EQ(card.url, c.www);
        ASSERT_EQ(card.emails.size(), 1);
        EXPECT_EQ(card.emails.first().value, c.email);
        EXPECT_EQ(phoneOf(card, {"WORK", "VOICE"}), c.tel);
        EXPECT_EQ(phoneOf(card, {"HOME", "VOICE"}), c.thuis);
        EXPECT_EQ(phoneOf(card, {"WORK", "FAX"}), c.fax);
        EXPECT_EQ(phoneOf(card, {"CELL", "VOICE"}), c.mobiel);
        // An ASSERT, because at(0) and at(1) below need both entries. The visiting address comes
        // first and the postal one second.
        ASSERT_EQ(card.addresses.size(), 2);
        EXPECT_EQ(card.addresses.at(0).street, c.straat);
        EXPECT_EQ(card.addresses.at(0).city, c.plaats);
        EXPECT_EQ(card.addresses.at(0).postcode, c.pcbezoek);
        EXPECT_EQ(card.addresses.at(0).country, c.land);
        EXPECT_EQ(card.addresses.at(1).street, c.postbus);
        EXPECT_EQ(card.addresses.at(1).city, c.postplaats);
        EXPECT_EQ(card.addresses.at(1).postcode, c.postcode);

        // The contact manager's mapping of the card.
        TTavoContact back;
        // naam2 is not among the fields compared here, because the mapping puts it together from
        // first, middle and last name, as the next test shows.
        ASSERT_TRUE(VcardToContact(card, back));
        EXPECT_EQ(back.naam1, c.naam1);
        EXPECT_EQ(back.tel, c.tel);
        EXPECT_EQ(back.thuis, c.thuis);
        EXPECT_EQ(back.mobiel, c.mobiel);
        EXPECT_EQ(back.straat, c.straat);
        EXPECT_EQ(back.email, c.email);
        // Stops at the first contact that fails, so one fault is not reported up to 200 times.
        if (HasFailure())
            return;
    }
}

TEST(VcardReader, ReadsFoldingQuotedPrintableCharsetsAndSeveralEntries)
{
    // The fold removes the line break and one blank; the second blank stays and separates "de"
    // from "Vries". The "item1." group before EMAIL has to be ignored. In the second card the
    // bytes fc and e9 are Latin-1 for "ü" and "é", the "=" at the end of the ORG line joins it to
    // the next, and NOTE names its encoding without "ENCODING=".
    const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                            "N:Vries;Jan;Pieter;;\r\n"
                            "FN:Jan Pieter de\r\n  Vries\r\n"
                            "ORG:Bouw\\, Sloop en Co;Afdeling\r\n"
                            "item1.EMAIL;TYPE=INTERNET,WORK:jan@werk.example\r\n"
                            "EMAIL;TYPE=HOME:jan@thuis.example\r\n"
                            "TEL;TYPE=WORK:010-1\r\nTEL;TYPE=WORK:010-2\r\nTEL;TYPE=CELL:06-1\r\n"
                            "ADR;TYPE=WORK:;;Markt 1\\nachter;Delft;;2611 AA;NL\r\n"
                            "END:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                            "N;CHARSET=ISO-8859-1:M\xfcller;Ren\xe9\r\n"
                            "ORG;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Caf=C3=A9 =\r\nde Hoek\r\n"
                            "NOTE;QUOTED-PRINTABLE:regel 1=0D=0Aregel 2\r\n"
                            "END:VCARD\r\n";
    const QList<TVcardContact> cards = ReadVcards(text);
    ASSERT_EQ(cards.size(), 2);
    const TVcardContact& a = cards.at(0);
    EXPECT_EQ(a.fullName, "Jan Pieter de Vries");
    // The company is the first ORG component alone, without "Afdeling", and the escaped comma does
    // not split it.
    EXPECT_EQ(a.company, "Bouw, Sloop en Co");
    EXPECT_EQ(a.addresses.value(0).street, "Markt 1\nachter");
    TTavoContact c;
    ASSERT_TRUE(VcardToContact(a, c));
    EXPECT_EQ(c.naam2, "Jan Pieter Vries");  // first, middle and last name
    EXPECT_EQ(c.email, "jan@thuis.example"); // the last address wins
    EXPECT_EQ(c.tel, "010-2");               // the second work number
    EXPECT_EQ(c.mobiel, "06-1");
    EXPECT_EQ(c.plaats, "Delft");
    const TVcardContact& b = cards.at(1);
    EXPECT_EQ(b.lastName, QString::fromUtf8("Müller"));
    EXPECT_EQ(b.firstName, QString::fromUtf8("René"));
    EXPECT_EQ(b.company, QString::fromUtf8("Café de Hoek"));
    EXPECT_EQ(b.note, "regel 1\nregel 2");
    QString error;
    // The mapping reports failure through its return value and fills the optional error text.
    EXPECT_FALSE(VcardToContact(b, c, &error)); // no e-mail address: no match possible
    EXPECT_FALSE(error.isEmpty());
}

TEST(VcardReader, BrokenInputGivesWhatCouldBeRead)
{
    // Without a BEGIN line there is no card, whatever else the text holds.
    EXPECT_TRUE(ReadVcards("").isEmpty());
    EXPECT_TRUE(ReadVcards("no vcard at all\r\n:::\r\n").isEmpty());
    // Cut off before END, and a QP value ending in "=" at the end of the file.
    const QList<TVcardContact> cards = ReadVcards("BEGIN:VCARD\nN:A;B\nORG;QUOTED-PRINTABLE:x=4=\n");
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.first().lastName, "A");
    // "=4=" is not a valid hexadecimal pair, so "=4" stays as it is; the last "=" is a soft line
    // break with nothing after it and is dropped.
    EXPECT_EQ(cards.first().company, "x=4");
}

// Random and truncated texts: the reader never crashes (run under the
// sanitizers with scripts/test --sanitize).
TEST(VcardReader, FuzzedInputsDoNotCrash)
{
    QRandomGenerator rnd(4711);
    TTavoContact c;
    c.naam1 = "Bouw;\nCo é";
    c.straat = "Markt\n1";
    // One exported 2.1 card followed by a 3.0 card with escapes, so that damage can hit the syntax
    // of both versions.
    const QByteArray valid =
        VcardText(c, QDateTime::currentDateTime()).toUtf8() +
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:a\\;b;c\r\nADR;TYPE=WORK:;;s\\nt;c;;p;l\r\nEND:VCARD\r\n";
    static const char alphabet[] =
        "BEGIN:VCARD\r\n;=\\:,.TYPE=WORK QUOTED-PRINTABLE CHARSET=UTF-8 ADR N EMAIL \t\xc3\xa9\xff";
    // Unset, unreadable, zero and negative values all lead to the default of 100000 runs.
    const int runs = qEnvironmentVariableIntValue("TAVO_FUZZ_RUNS") > 0
                         ? qEnvironmentVariableIntValue("TAVO_FUZZ_RUNS")
                         : 100000;
    qsizetype total = 0;
    for (int i = 0; i < runs; ++i) {
        QByteArray input;
        // The three kinds of input take turns: in 100000 runs, 33334 truncated texts and 33333 of
        // each other kind.
        switch (i % 3) {
        case 0: // truncated valid text
            // The bound is exclusive, so the + 1 lets the cut fall anywhere from the empty text to
            // the full one.
            input = valid.left(rnd.bounded(int(valid.size()) + 1));
            break;
        case 1: { // valid text with bytes changed
            input = valid;
            // Changes one to seven bytes and keeps the length. The - 1 leaves out the closing zero
            // byte of the literal.
            for (int k = rnd.bounded(1, 8); k > 0; --k)
                input[rnd.bounded(int(input.size()))] = alphabet[rnd.bounded(int(sizeof alphabet - 1))];
            break;
        }
        default: // random bytes of the vCard alphabet
            for (int k = rnd.bounded(200); k > 0; --k)
                input += alphabet[rnd.bounded(int(sizeof alphabet - 1))];
        }
        for (const TVcardContact& card : ReadVcards(input)) {
            TTavoContact out;
            // The result is ignored on purpose: cards without an e-mail address are refused, and
            // here it matters only that the call returns.
            VcardToContact(card, out);
            total += out.naam1.size();
        }
    }
    // A sum of sizes cannot be negative; the check merely uses the total. The real result is that
    // the loop came to its end.
    EXPECT_GE(total, 0);
}

// What the export writes is read by another reader: python3's own parsing
// of the unfolded lines, the quoted-printable values and the fields.
TEST(VcardWriter, Python3ReadsTheExportedFields)
{
    tavotest::Sandbox sandbox;
    TTavoContact c;
    c.voornaam = "Renée";
    c.naam2 = "R. de Bouw";
    c.naam1 = "Bouw; Sloop";
    c.straat = "Markt 1\nAchterom";
    c.plaats = "Delft";
    c.email = "renee@bouw.example";
    c.tel = "015-1";
    const QString file = sandbox.root() + "/c.vcf";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(VcardText(c, QDateTime::currentDateTime()).toUtf8());
    // Closed before Python starts, so that all bytes are in the file when the other process opens
    // it.
    out.close();
    // The script joins folded lines, splits at the first colon, undoes quoted-printable and then
    // splits at each ";" without a backslash before it. CHARSET and ENCODING are left out of the
    // key, so the first name "Renée" is still found under plain N.
    const char* script = R"PY(
import quopri, re, sys
raw = open(sys.argv[1], 'rb').read().decode('utf-8')
lines = re.sub(r'\r\n[ \t]', '', raw).split('\r\n')
out = {}
for line in lines:
    if ':' not in line: continue
    head, value = line.split(':', 1)
    parts = head.split(';')
    if 'ENCODING=QUOTED-PRINTABLE' in parts:
        value = quopri.decodestring(value.encode('utf-8')).decode('utf-8')
    fields = re.split(r'(?<!\\);', value)
    fields = [f.replace('\\;', ';') for f in fields]
    key = ';'.join(parts[:1] + [p for p in parts[1:] if not p.startswith(('CHARSET', 'ENCODING'))])
    out.setdefault(key, fields)
print(repr(out['ORG'][0]), repr(out['N'][1]), repr(out['ADR;WORK;PREF'][2]), repr(out['EMAIL;PREF;INTERNET'][0]), repr(out['TEL;WORK;VOICE'][0]))
)PY";
    QProcess python;
    python.start("python3", {"-c", script, file});
    // Also false when python3 could not be started, not just after twenty seconds.
    ASSERT_TRUE(python.waitForFinished(20000));
    const QString printed = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    // repr prints the line break as the characters \r\n, hence the doubled backslashes. The "\n"
    // of the street was exported as CR LF.
    EXPECT_EQ(printed,
              QString::fromUtf8("'Bouw; Sloop' 'Renée' 'Markt 1\\r\\nAchterom' 'renee@bouw.example' '015-1'"))
        << python.readAllStandardError().toStdString();
}

} // namespace

TEST(VcardWriter, VersionThreeCardsReadBackWithPhotoAndEscapes)
{
    TVcardContact c;
    c.firstName = "Zoë";
    // The ";" lies inside a component of N, so without an escape the rest would be read as the
    // first name.
    c.lastName = "van der Berg; Jr.";
    c.fullName = "Zoë van der Berg; Jr.";
    c.nickName = "Zo, \\bee";
    c.company = "Bouw; & Co";
    c.jobTitle = "Projectleider\nUitvoering";
    c.role = "Role";
    c.birthday = "1969-04-18";
    c.url = "https://example.com/a,b";
    c.emails << TVcardTyped{"zoe@example.com", {"INTERNET", "WORK", "PREF"}};
    c.phones << TVcardTyped{"+31 6 1234", {"TEXT", "VOICE", "CELL", "PREF"}};
    TVcardAddress a;
    a.street = "Laan 1; achter";
    a.city = "Delft";
    a.postcode = "2611 AA";
    a.country = "NL";
    a.types = {"WORK", "PREF"};
    c.addresses << a;
    QByteArray photo;
    // The values run from 0 to 250 and start again, so zero, CR and LF bytes are included. 300
    // bytes give 400 base64 characters, several times the line limit.
    for (int i = 0; i < 300; ++i) // long enough to be folded
        photo += char(i % 251);
    c.photo = photo;
    c.photoType = "JPEG";
    // The same card twice, to show that two entries in one text stay separate.
    const QByteArray text = WriteVcards({c, c});
    for (const QByteArray& line : text.split('\n'))
        EXPECT_LE(line.size(), 76) << line.constData(); // 75 bytes and the CR
    const QList<TVcardContact> back = ReadVcards(text);
    ASSERT_EQ(back.size(), 2);
    const TVcardContact& b = back.first();
    EXPECT_EQ(b.version, "3.0");
    EXPECT_EQ(b.firstName, c.firstName);
    EXPECT_EQ(b.lastName, c.lastName);
    EXPECT_EQ(b.fullName, c.fullName);
    EXPECT_EQ(b.nickName, c.nickName);
    EXPECT_EQ(b.company, c.company);
    EXPECT_EQ(b.jobTitle, c.jobTitle);
    EXPECT_EQ(b.role, c.role);
    EXPECT_EQ(b.birthday, c.birthday);
    EXPECT_EQ(b.url, c.url);
    ASSERT_EQ(b.emails.size(), 1);
    // Compares the types as a list, so their order and the PREF mark must survive too.
    EXPECT_EQ(b.emails.first().types, c.emails.first().types);
    ASSERT_EQ(b.phones.size(), 1);
    EXPECT_EQ(b.phones.first().value, "+31 6 1234");
    ASSERT_EQ(b.addresses.size(), 1);
    EXPECT_EQ(b.addresses.first().street, a.street);
    EXPECT_EQ(b.addresses.first().postcode, a.postcode);
    EXPECT_EQ(b.photo, photo);
    EXPECT_EQ(b.photoType, "JPEG");

    // A 4.0 photo as a data address.
    const QList<TVcardContact> modern =
        ReadVcards("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:X\r\nPHOTO:data:image/png;base64," +
                   QByteArray("abc").toBase64() + "\r\nEND:VCARD\r\n");
    ASSERT_EQ(modern.size(), 1);
    // The data address carries "YWJj", the base64 form of "abc"; what stands before the comma must
    // not end up in the photo.
    EXPECT_EQ(modern.first().photo, "abc");
    // With no TYPE parameter on the line, the type comes from "image/png", written in capitals.
    EXPECT_EQ(modern.first().photoType, "PNG");
}
