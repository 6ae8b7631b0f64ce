/*
 * Checks a contact record against an adres table on a database server, and on its own without one.
 * For the database tests the fixture creates the table with two rows, clears the program's contact
 * globals and leaves ds open on the first row. A test then changes a row, by SQL or through a
 * dataset, reopens ds and compares what the record reads, writes back or renders as HTML. The
 * tests further down fill a record in code and check the news block, the field listing, the
 * clearing and the lookup address. Most comparisons are on exact text, so a changed blank or tag
 * in the markup fails them.
 */
#include "settings/tavocontact.h"

#include "platform/dataset.h"
#include "support/testservers.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

// The columns of the contacts table, as the database schema has them.
const char* const kCreateAdres =
    "CREATE TABLE adres (idx INT NOT NULL AUTO_INCREMENT, tavoid VARCHAR(40) NULL, voorspan VARCHAR(50) "
    "NULL, "
    "x VARCHAR(1) NULL, naam1 VARCHAR(255) NULL, naam2 VARCHAR(255) NULL, voornaam VARCHAR(100) NULL, "
    "init VARCHAR(20) NULL, department VARCHAR(100) NULL, jobtitle VARCHAR(100) NULL, pcbezoek VARCHAR(20) "
    "NULL, "
    "hnr VARCHAR(20) NULL, straat VARCHAR(255) NULL, plaats VARCHAR(100) NULL, postbus VARCHAR(255) NULL, "
    "postcode VARCHAR(20) NULL, postplaats VARCHAR(100) NULL, land VARCHAR(100) NULL, tel VARCHAR(50) NULL, "
    "fax VARCHAR(50) NULL, mobiel VARCHAR(50) NULL, thuis VARCHAR(50) NULL, email VARCHAR(255) NULL, "
    "www VARCHAR(255) NULL, options VARCHAR(50) NULL, geo VARCHAR(100) NULL, r VARCHAR(1) NULL, "
    "aanhef VARCHAR(100) NULL, projekt TEXT NULL, datum DATE NULL, memo TEXT NULL, memoxxx TEXT NULL, "
    "skype VARCHAR(255) NULL, ftp VARCHAR(255) NULL, PRIMARY KEY (idx)) CHARACTER SET utf8mb4";

// A column checker that ticks the named columns (compared as the picker
// does, ignoring letter case).
ContactColumnCheckedFn ticking(const QStringList& columns)
{
    // The list is captured by value, because callers pass a temporary that is gone by the time the
    // checker is called.
    return [columns](const Dataset&, const QString& field) {
        return columns.contains(field, Qt::CaseInsensitive);
    };
}

// Row 7 has a value in each column and row 8 only its key and naam1. A test can thus use ds as it
// stands for a full contact and call Next() once for the NULL case.
class ContactTableTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        // Done before the base class starts, so the globals are cleared even when that start skips
        // or fails.
        resetContactGlobals();
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that method and control comes back
        // here. Without this check the SQL below would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(kCreateAdres);
        exec(
            "INSERT INTO adres (idx, tavoid, voorspan, x, naam1, naam2, voornaam, init, department, "
            "jobtitle, "
            "pcbezoek, hnr, straat, plaats, postbus, postcode, postplaats, land, tel, fax, mobiel, thuis, "
            "email, "
            "www, options, geo, r, aanhef, projekt, datum, memo, memoxxx, skype, ftp) VALUES "
            "(7, 'T7', 'De', 'a', 'Bouwbedrijf Jansen', 'P. de Vries', 'Piet', 'P.', 'Inkoop', 'Uitvoerder', "
            "'3511 AB', '12', 'Oudegracht 12', 'Utrecht', 'Postbus 100', '3500 AC', 'Utrecht', 'Nederland', "
            "'030-1234567', '030-7654321', '06 12345678', '030-1112223', 'piet@jansen.nl', 'www.jansen.nl', "
            "'ABc', '52.09,5.12', 'b', 'Geachte heer De Vries', '1234,1301', '2024-03-01', 'Vaste klant', "
            "'oud', 'piet.jansen', 'ftp.jansen.nl')");
        // The columns not named here are nullable and stay NULL.
        exec("INSERT INTO adres (idx, naam1) VALUES (8, 'Leeg')");
        // The order by idx puts row 7 under the cursor, which the tests rely on when they read
        // without moving first.
        open(QStringLiteral("SELECT * FROM adres ORDER BY idx"));
    }
    void TearDown() override
    {
        // The dataset was made on db(), so it is released before the base class cleans up.
        ds.reset();
        resetContactGlobals();
        DatabaseTest::TearDown();
    }

    // These are globals of the program, not members of the fixture: a mail text or column checker
    // left by one test would change the markup expected by the next.
    static void resetContactGlobals()
    {
        ContactMailCc.clear();
        ContactMailSubject.clear();
        AddressLookupBaseUrl.clear();
        SetContactColumnChecked({});
    }

    // Makes a new dataset each time, so changes made by SQL since the last call are seen and
    // reading starts at the first row again. A failed ASSERT_TRUE here only leaves this method;
    // the calling test goes on with its next line.
    void open(const QString& sql)
    {
        ds = std::make_unique<Dataset>(db());
        ds->SetName(QStringLiteral("QueryContacts"));
        ASSERT_TRUE(ds->Open(sql)) << ds->LastError().toStdString();
    }

    std::unique_ptr<Dataset> ds;
};

TEST_F(ContactTableTest, ReadsEveryColumnByNameAndWritesThemBack)
{
    // The two presets are texts that occur neither in the table nor in a fresh record. If DBRead
    // touched datum or memoxxx, the comparisons after it would show that.
    TTavoContact contact;
    contact.datum = "blijft";
    contact.memoxxx = "blijft ook";
    contact.DBRead(*ds);
    EXPECT_EQ(contact.idx, 7);
    EXPECT_EQ(contact.tavoid, "T7");
    EXPECT_EQ(contact.voorspan, "De");
    EXPECT_EQ(contact.x, "a");
    EXPECT_EQ(contact.Init, "P.");
    EXPECT_EQ(contact.mobiel, "06 12345678");
    EXPECT_EQ(contact.projekt, "1234,1301");
    EXPECT_EQ(contact.memo, "Vaste klant");
    EXPECT_EQ(contact.ftp, "ftp.jansen.nl");
    // datum and memoxxx are no columns of the record's copy.
    EXPECT_EQ(contact.datum, "blijft");
    EXPECT_EQ(contact.memoxxx, "blijft ook");

    // Every column goes back, and only those: the table's datum and
    // memoxxx keep their values.
    contact.naam1 = "Jansen & Zn";
    // A null QString goes in and an empty text is expected back. Qt treats a null string as equal
    // to "", so the comparison below holds whether the column ends up NULL or empty.
    contact.voornaam = QString();
    contact.tel = "+31 30 1234567";
    contact.projekt = "1234,1301,1402";
    contact.idx = 99; // the server's own key stays
    // DBWrite sets field values and relies on its caller for the rest: Edit() has to come before
    // it and Post() after it.
    ASSERT_TRUE(ds->Edit());
    contact.DBWrite(*ds);
    ASSERT_TRUE(ds->Post()) << ds->LastError().toStdString();
    // Reopened so that the comparisons see what the server stored, not the values still held by
    // the edited dataset.
    open(QStringLiteral("SELECT * FROM adres ORDER BY idx"));
    TTavoContact back;
    back.DBRead(*ds);
    EXPECT_EQ(back.idx, 7);
    EXPECT_EQ(back.naam1, "Jansen & Zn");
    EXPECT_EQ(back.voornaam, "");
    EXPECT_EQ(back.tel, "+31 30 1234567");
    EXPECT_EQ(back.projekt, "1234,1301,1402");
    // skype was not changed above, so this shows that an untouched column survives being written
    // back.
    EXPECT_EQ(back.skype, "piet.jansen");
    // Asked of the dataset itself, as the record does not carry these two columns over.
    EXPECT_EQ(ds->FieldByName("datum")->AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(ds->FieldByName("memoxxx")->AsString(), "oud");

    // A row of NULLs reads as empty texts.
    ds->Next();
    // The record is reused on purpose: it still holds row 7, so the empty texts below prove that a
    // NULL overwrites an old value instead of being passed over.
    back.DBRead(*ds);
    EXPECT_EQ(back.idx, 8);
    EXPECT_EQ(back.naam1, "Leeg");
    EXPECT_TRUE(back.tavoid.isEmpty());
    EXPECT_TRUE(back.ftp.isEmpty());
}

TEST_F(ContactTableTest, KeyIsWrittenWhereTheTableDoesNotNumberItsRows)
{
    // MODIFY without AUTO_INCREMENT drops the numbering but keeps the primary key. That is the one
    // difference from the test above, where idx 99 was not stored; here 70 must be.
    exec("ALTER TABLE adres MODIFY idx INT NOT NULL");
    open(QStringLiteral("SELECT * FROM adres ORDER BY idx"));
    TTavoContact contact;
    contact.DBRead(*ds);
    contact.idx = 70;
    ASSERT_TRUE(ds->Edit());
    contact.DBWrite(*ds);
    ASSERT_TRUE(ds->Post()) << ds->LastError().toStdString();
    open(QStringLiteral("SELECT idx, naam1 FROM adres ORDER BY idx"));
    // Key 70 sorts after 8, so the changed row is now the last one. The name checked below tells
    // that it is the former row 7 and not row 8.
    ds->Last();
    EXPECT_EQ(ds->FieldByName("idx")->AsInteger(), 70);
    EXPECT_EQ(ds->FieldByName("naam1")->AsString(), "Bouwbedrijf Jansen");
}

TEST_F(ContactTableTest, MissingColumnRaisesTheDatasetError)
{
    // Other columns, such as voornaam, are missing here too, but the message has to name naam2.
    // The five selected columns are there so that the error is not about one of them.
    open(QStringLiteral("SELECT idx, tavoid, x, voorspan, naam1 FROM adres ORDER BY idx"));
    TTavoContact contact;
    try {
        contact.DBRead(*ds);
        FAIL() << "no error for a dataset without naam2";
    } catch (const DatasetError& e) {
        EXPECT_TRUE(e.Message().contains("naam2")) << e.Message().toStdString();
    }
}

TEST_F(ContactTableTest, TableRowOfAPlainContact)
{
    TTavoContact contact;
    // No column is ticked, so first name, internet phone and mail link are absent. The link of a
    // number drops more than its text does: 030-1234567 is shown as typed but dialled as
    // 0301234567. The visiting address shows the street alone, without pcbezoek and plaats.
    EXPECT_EQ(contact.AsHtml(*ds).toStdString(),
              "<tr>    <td class=\"text-left\">De <b><a href=\"http://www.jansen.nl\" target=\"_blank\">"
              "Bouwbedrijf Jansen</a></b><br>P. de Vries<br>Postbus 100<br>3500 AC  Utrecht<br> "
              "<small>Bezoekadres: "
              "Oudegracht 12</small></td>    <td class=\"text-left\"><br>Tel: <a "
              "href=\"tel:0301234567\">030-1234567</a>"
              "<br>Fax: 030-7654321<br>Mob:<a href=\"tel:0612345678\">06 12345678</a><br></td></tr>");
    // The row was read into the record on the way.
    EXPECT_EQ(contact.idx, 7);
    EXPECT_EQ(contact.naam2, "P. de Vries");
    // The record is filled by now, so the empty answer does not come from a lack of data.
    EXPECT_TRUE(contact.asTableItem().isEmpty());
}

TEST_F(ContactTableTest, WebSiteLinkKeepsOrGetsItsScheme)
{
    struct Case
    {
        const char* www;
        const char* expected; // the start of the link, "" for no link
    };
    const Case cases[] = {
        {"www.jansen.nl", "<a href=\"http://www.jansen.nl\" target=\"_blank\">"},
        {"HTTPS://Jansen.nl", "<a href=\"HTTPS://Jansen.nl\" target=\"_blank\">"},
        {"http://jansen.nl", "<a href=\"http://jansen.nl\" target=\"_blank\">"},
        // A host with a port has no scheme.
        {"jansen.nl:8080/x", "<a href=\"http://jansen.nl:8080/x\" target=\"_blank\">"},
        // Any other scheme gives no link at all.
        {"javascript:alert(1)", ""},
        {" JavaScript:alert(1)", ""},
        {"data:text/html,<b>x</b>", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.www);
        // The address is put into the SQL as plain text. This works because none of the cases
        // holds a single quote; a case with one would need a field setter, as in the escaping
        // test.
        exec(QStringLiteral("UPDATE adres SET www = '%1' WHERE idx = 7").arg(c.www));
        open(QStringLiteral("SELECT * FROM adres ORDER BY idx"));
        const QString row = TTavoContact().AsTableRow(*ds);
        // An expected text of "" starts with its terminating zero, which selects the other branch:
        // the name must then be bold with no link around it.
        if (*c.expected)
            EXPECT_TRUE(row.contains(QLatin1String(c.expected))) << row.toStdString();
        else
            EXPECT_TRUE(row.contains("De <b>Bouwbedrijf Jansen</b>")) << row.toStdString();
    }
}

TEST_F(ContactTableTest, TickedColumnsAddFirstNameInternetPhoneAndMailLink)
{
    // The checker ignores letter case, so VOORNAAM ticks the column however the record spells it
    // when asking.
    SetContactColumnChecked(ticking({"VOORNAAM", "skype", "email"}));
    // AsTableRow gives the cells without the closing row tag, which is why the mail check below
    // can expect the text to end in </td>. AsHtml closes the row.
    QString row = TTavoContact().AsTableRow(*ds);
    EXPECT_TRUE(row.contains("<br>P. de Vries (Piet)<br>")) << row.toStdString();
    EXPECT_TRUE(row.contains("<a href=\"sip:piet.jansen\"><img src=\"/images/phone.png\" height=16></a> "
                             "<a href=\"sip:piet.jansen\"><img src=\"/images/video.png\" height=16></a><br>"))
        << row.toStdString();
    // No mail texts set: the address, "?" and "&Body=".
    EXPECT_TRUE(row.endsWith("<a href=\"mailto:piet@jansen.nl?&Body=\">piet@jansen.nl</a><br></td>"))
        << row.toStdString();

    // The parts are joined as address, cc text, "?", subject text and "&Body=". Both texts bring
    // their own "?" or "&". The "&" of the subject text comes out as &amp; while the one before
    // Body stays bare.
    ContactMailCc = "?cc=1234projectnieuws@bureau.nl";
    ContactMailSubject = "&subject=1234%20Onderwerp";
    row = TTavoContact().AsTableRow(*ds);
    EXPECT_TRUE(row.contains("<a href=\"mailto:piet@jansen.nl?cc=1234projectnieuws@bureau.nl?"
                             "&amp;subject=1234%20Onderwerp&Body=\">piet@jansen.nl</a><br>"))
        << row.toStdString();

    // Without a first name no empty brackets.
    exec("UPDATE adres SET voornaam = '' WHERE idx = 7");
    open(QStringLiteral("SELECT * FROM adres ORDER BY idx"));
    row = TTavoContact().AsTableRow(*ds);
    EXPECT_TRUE(row.contains("<br>P. de Vries<br>")) << row.toStdString();
    EXPECT_FALSE(row.contains("()"));

    // Nothing ticked: neither first name, internet phone nor mail.
    SetContactColumnChecked({});
    // The first name is put back, since with an empty one the check for "(Piet)" would pass
    // whether the column is ticked or not.
    exec("UPDATE adres SET voornaam = 'Piet' WHERE idx = 7");
    open(QStringLiteral("SELECT * FROM adres ORDER BY idx"));
    row = TTavoContact().AsTableRow(*ds);
    EXPECT_FALSE(row.contains("(Piet)"));
    EXPECT_FALSE(row.contains("sip:"));
    EXPECT_FALSE(row.contains("mailto:"));
}

TEST_F(ContactTableTest, ContactTextsAreEscapedInTheTableRow)
{
    SetContactColumnChecked(ticking({"voornaam", "skype", "email"}));
    // A second dataset writes the values through field setters, so the quotes in them need no
    // quoting for SQL.
    Dataset update(db());
    ASSERT_TRUE(update.Open("SELECT * FROM adres WHERE idx = 7"));
    ASSERT_TRUE(update.Edit());
    const QString script = QStringLiteral("<script>alert(\"x\")</script>");
    for (const char* column : {"voorspan", "naam1", "naam2", "voornaam", "postbus", "postplaats", "straat",
                               "fax", "tel", "mobiel", "skype"})
        update.FieldByName(column)->SetAsString(script);
    // postcode holds 20 characters and the script text has 27, so this column gets a shorter text
    // of 10 with the same kinds of characters.
    update.FieldByName("postcode")->SetAsString("<b>\"1\"</b>");
    // The quote would end the href attribute if it reached the page unescaped, and the rest would
    // become an attribute of its own.
    update.FieldByName("www")->SetAsString("jansen.nl\" onmouseover=\"alert(1)");
    update.FieldByName("email")->SetAsString("a@b.nl\"><script>x</script>");
    ASSERT_TRUE(update.Post()) << update.LastError().toStdString();

    open(QStringLiteral("SELECT * FROM adres ORDER BY idx"));
    const QString row = TTavoContact().AsHtml(*ds);
    EXPECT_FALSE(row.contains("<script>", Qt::CaseInsensitive)) << row.toStdString();
    EXPECT_FALSE(row.contains("\" onmouseover=\"")) << row.toStdString();
    EXPECT_TRUE(row.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;")) << row.toStdString();
    // Postcode and town stand side by side with two blanks between them, so one comparison covers
    // the escaping of both.
    EXPECT_TRUE(row.contains("&lt;b&gt;&quot;1&quot;&lt;/b&gt;  &lt;script&gt;")) << row.toStdString();
    EXPECT_TRUE(row.contains("href=\"http://jansen.nl&quot; onmouseover=&quot;alert(1)\""))
        << row.toStdString();
    EXPECT_TRUE(row.contains("href=\"mailto:a@b.nl&quot;&gt;&lt;script&gt;x&lt;/script&gt;?&Body=\""))
        << row.toStdString();
    // The tags of the row itself are all there is.
    QSet<QString> tags;
    // Takes the name behind each "<" up to the next blank or ">": "<a href=..." gives "a" and
    // "</td>" gives "/td". Escaped text has no "<" left, so a value that slipped through would add
    // a name, such as "script", to the set.
    for (qsizetype at = row.indexOf('<'); at >= 0; at = row.indexOf('<', at + 1))
        tags.insert(row.mid(at + 1, row.indexOf(QRegularExpression("[ >]"), at) - at - 1));
    EXPECT_EQ(tags, (QSet<QString>{"tr", "/tr", "td", "/td", "b", "/b", "a", "/a", "br", "small", "/small",
                                   "img"}));
}

// ---- renderings of the record itself --------------------------------------

TTavoContact sampleContact()
{
    // Fields not set here, such as init, department, projekt and skype, stay empty, and the
    // listing test below counts on that.
    TTavoContact c;
    c.voorspan = "De";
    c.naam1 = "Bouwbedrijf Jansen";
    c.naam2 = "P. de Vries";
    c.voornaam = "Piet";
    c.postbus = "Postbus 100";
    c.postcode = "3500 AC";
    c.postplaats = "Utrecht";
    c.straat = "Oudegracht 12";
    c.pcbezoek = "3511 AB";
    c.plaats = "Utrecht";
    c.land = "Nederland";
    c.tel = "030-1234567";
    c.fax = "030-7654321";
    c.mobiel = "06 1234 5678";
    c.thuis = "";
    c.www = "www.jansen.nl";
    return c;
}

TEST(TavoContactNews, TitleLinkAndAddressBlock)
{
    TTavoContact c = sampleContact();
    EXPECT_EQ(c.AsVTnewsItemTitle(), "De Bouwbedrijf Jansen");
    EXPECT_EQ(c.AsVTnewsItemLink(), "www.jansen.nl");
    // Called without a template, so the built-in block is used. Here hyphens stay in the link and
    // blanks go: 030-1234567 is unchanged, 06 1234 5678 becomes 0612345678. The empty home number
    // gives "-" in place of a link.
    EXPECT_EQ(
        c.AsVTnewsItemDescriptionBS().toStdString(),
        "P. de Vries (Piet)<br>Postbus 100<br>3500 AC Utrecht<br><small>Oudegracht 12 3511 AB Utrecht</small>"
        "<br>Tel: <a href=\"tel:030-1234567\">030-1234567</a> Fax: <a "
        "href=\"tel:030-7654321\">030-7654321</a>"
        "<br>Mob: <a href=\"tel:0612345678\">0612345678</a> Thuis:- ");
    // The record keeps the reduced numbers.
    EXPECT_EQ(c.mobiel, "0612345678");

    // With these three empty, no leading blank, no "()" and no link text may be left over.
    c.voorspan.clear();
    c.voornaam.clear();
    c.www.clear();
    EXPECT_EQ(c.AsVTnewsItemTitle(), "Bouwbedrijf Jansen");
    EXPECT_EQ(c.AsVTnewsItemLink(), "");
    EXPECT_TRUE(c.AsVTnewsItemDescriptionBS().startsWith("P. de Vries<br>"));
}

TEST(TavoContactNews, PhoneNumbersKeepOnlyDiallingCharacters)
{
    struct Case
    {
        const char* typed;
        const char* kept;
        const char* line;
    };
    // Digits, "+" and "-" stay and the rest is dropped. From "tel. +31 (0)30 - 123 45 67" the
    // word, dot, blanks and brackets go, which leaves +31030-1234567. A text with nothing to dial
    // ends up like an empty one.
    const Case cases[] = {
        {"tel. +31 (0)30 - 123 45 67", "+31030-1234567",
         "Tel: <a href=\"tel:+31030-1234567\">+31030-1234567</a>"},
        {"geen", "", "Tel:- "},
        {"\"><script>", "", "Tel:- "},
        {"", "", "Tel:- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TTavoContact contact;
        contact.tel = c.typed;
        EXPECT_EQ(contact.AsVTnewsItemDescriptionBS("#TELNUMMER#"), c.line);
        // Rendering reduces the field in place, so tel can only be compared after the call above.
        EXPECT_EQ(contact.tel, c.kept);
    }
    // Text between the markers, here "|", is passed through as it stands.
    TTavoContact contact;
    EXPECT_EQ(contact.AsVTnewsItemDescriptionBS("#FAXNUMMER#|#MOBNUMMER#|#THUISNUMMER#"),
              "Fax:- |Mob:- |Thuis:- ");
}

TEST(TavoContactNews, AddressBlockEscapesContactTexts)
{
    TTavoContact c = sampleContact();
    c.naam2 = "<script>alert('x')</script>";
    c.voornaam = "\"Piet\"";
    c.straat = "<b>Gracht</b>";
    c.land = "<i>NL</i> & \"BE\"";
    // Markers are case sensitive: #LAND# is replaced, while #land# is left in the output. The
    // single quotes in the name also stay, as only <, >, & and the double quote are escaped.
    const QString html = c.AsVTnewsItemDescriptionBS("#CONTACT#|#STRAAT#|#LAND#|#land#");
    EXPECT_EQ(html.toStdString(),
              "&lt;script&gt;alert('x')&lt;/script&gt; (&quot;Piet&quot;)|&lt;b&gt;Gracht&lt;/b&gt;|"
              "&lt;i&gt;NL&lt;/i&gt; &amp; &quot;BE&quot;|#land#");
}

TEST(TavoContactTell, OneLinePerFieldWithTheNameInTwelveCharacters)
{
    TTavoContact c = sampleContact();
    c.tavoid = "T7";
    c.memo = "niet in de lijst";
    c.ftp = "ftp.jansen.nl";
    // The list already has an entry, to show that Tell adds to it and does not clear it.
    QStringList lines{"bestaand"};
    c.Tell(lines);
    // One entry that was there plus 30 fields. These are the 34 columns of the table without idx,
    // datum, memo and memoxxx.
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[0], "bestaand");
    EXPECT_EQ(lines[1], "tavoid      := T7");
    EXPECT_EQ(lines[2], "x           := ");
    EXPECT_EQ(lines[3], "voorspan    := De");
    EXPECT_EQ(lines[7], "init        := ");
    // The ten letters of department get two blanks, so := starts at the same place in each line.
    EXPECT_EQ(lines[8], "department  := ");
    EXPECT_EQ(lines[28], "projekt     := ");
    EXPECT_EQ(lines[29], "skype       := ");
    EXPECT_EQ(lines[30], "ftp         := ftp.jansen.nl");
    EXPECT_FALSE(lines.join('\n').contains("niet in de lijst"));
}

TEST(TavoContactInit, ClearsTextsButKeepsKeyDateAndOldMemo)
{
    TTavoContact c = sampleContact();
    c.idx = 12;
    c.datum = "2024-03-01";
    c.memoxxx = "oud";
    c.memo = "memo";
    c.ftp = "ftp";
    c.initx();
    EXPECT_EQ(c.idx, 12);
    EXPECT_EQ(c.datum, "2024-03-01");
    EXPECT_EQ(c.memoxxx, "oud");
    // Tell serves as a walk over the 30 listed text fields: a line that ends right after := has an
    // empty value. memo is not in that list, hence its own check at the end.
    QStringList lines;
    c.Tell(lines);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(":= ")) << line.toStdString();
    EXPECT_TRUE(c.memo.isEmpty());
}

TEST(TavoContactLookup, VisitingAddressUnderTheConfiguredService)
{
    struct Case
    {
        const char* plaats;
        const char* postcode;
        const char* straat;
        const char* expected;
    };
    // The town goes to lower case, the postcode to upper case without blanks, the street to lower
    // case with hyphens for blanks: 3511 ab becomes 3511AB, Korte Jans Straat becomes
    // korte-jans-straat. A blank in the town is encoded as %20 instead.
    const Case cases[] = {
        {"Utrecht", "3511 ab", "Korte Jans Straat",
         "https://adres.example/adres/utrecht/3511AB/korte-jans-straat.html"},
        {"UTRECHT", " 35 11AB ", "Oudegracht", "https://adres.example/adres/utrecht/3511AB/oudegracht.html"},
        // Parts of the address cannot change the path or add a query.
        {"Den Haag/..", "2511?x=1", "Plein#1",
         "https://adres.example/adres/den%20haag%2F../2511%3FX%3D1/plein%231.html"},
    };
    AddressLookupBaseUrl = "https://adres.example";
    for (const Case& c : cases) {
        TTavoContact contact;
        contact.plaats = c.plaats;
        contact.postcode = c.postcode;
        contact.straat = c.straat;
        // An unopened dataset is enough, because the address is built from the fields of the
        // record.
        EXPECT_EQ(contact.AsZerlovHtml(Dataset()).toStdString(), c.expected);
    }
    // This test does not use the fixture, so it clears the global itself. With no service set,
    // even a complete address must give an empty text.
    AddressLookupBaseUrl.clear();
    EXPECT_TRUE(sampleContact().AsZerlovHtml(Dataset()).isEmpty());
}

} // namespace
