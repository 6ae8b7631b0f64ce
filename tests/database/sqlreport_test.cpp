/*
 * Checks what happens to an SQL report from file to result grid: reading plain and enciphered
 * report files, filling in macros, choosing a period, judging links, parsing command lines and
 * adding sums to cross tables. The enciphering is compared in both directions with the openssl
 * command line, so that program must be on the path. Most other checks run a table of input and
 * expected output through one function and print the input when a row fails. Some tests change
 * process-wide state, namely environment variables, program settings and number format, so each
 * sets the values it depends on before its first check.
 */
#include "database/crosstable.h"
#include "database/sqlmacros.h"
#include "database/sqlreport.h"
#include "database/sqlreportfile.h"
#include "foundation/formatsettings.h"
#include "settings/encryptedini.h"
#include "settings/globals.h"

#include "platform/userinteraction.h"

#include "streamquery_fake.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace tavo;

namespace {

// Its 32 bytes are the 256 bits that AES-256 takes. The program gets them as they stand through
// the environment, openssl gets them in hex.
constexpr const char* kKey = "0123456789abcdefghijklmnopqrstuv"; // 32 characters

// A file that cannot be opened gives an empty array, just like an empty file. Compare the result
// with expected bytes instead of taking it as proof that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
// calling test is marked failed but runs on.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Runs the openssl command line; the test fails when it does not end well.
void openssl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    // Waits at most 20 seconds, so a missing or hanging openssl fails the test and does not block
    // the run. A failure here returns to the test, whose next steps then work with an absent or
    // old output file.
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The macro and the tavo: lines must come through enciphering untouched. Loading a file expands
// nothing, so #YEAR# is still there in the lines that come back.
const QByteArray kReport =
    QByteArrayLiteral("/*\r\ntavo:Title Omzet per maand\r\ntavo:crosstabledefault\r\n*/\r\n"
                      "select prnr, maand, bedrag from omzet where jaar=#YEAR#\r\n");

class SqlxFile : public tavotest::SandboxTest
{
protected:
    // Set again before each test, because the test of wrong and missing keys leaves the variable
    // unset.
    void SetUp() override { qputenv(kSettingsPackageKeyVariable, kKey); }
    // openssl takes -K in hex: the 32 key bytes become 64 digits.
    QString hexKey() const { return QString::fromLatin1(QByteArray(kKey).toHex()); }
};

// The file is built here without the program's own writer, which fixes the format from outside: 16
// bytes of IV, then the AES-256-CBC body. If reader and writer changed the layout together, a
// round trip would still pass, but this test would not.
TEST_F(SqlxFile, MadeByTheOpensslCommandLineDecipheresToTheOriginal)
{
    const QString dir = sandbox.root();
    writeAll(dir + "/plain.sql", kReport);
    const QByteArray iv = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // With -K and -iv given there is no password, so openssl writes no salt header and body.bin is
    // pure cipher text. The IV has to be put in front by hand.
    openssl({"enc", "-aes-256-cbc", "-K", hexKey(), "-iv", QString::fromLatin1(iv.toHex()), "-in",
             dir + "/plain.sql", "-out", dir + "/body.bin"});
    writeAll(dir + "/omzet.sqlx", iv + readAll(dir + "/body.bin"));

    QStringList lines;
    QString error;
    ASSERT_TRUE(LoadEncryptedSqlFile(dir + "/omzet.sqlx", lines, &error)) << error.toStdString();
    // The lines come back without their line ends. Joining puts \r\n between them and the last one
    // is added here, so an extra empty line at the end of the list would make this fail.
    EXPECT_EQ(lines.join("\r\n") + "\r\n", QString::fromLatin1(kReport));
    // The same through the report reader, whatever the case of the extension.
    QFile::rename(dir + "/omzet.sqlx", dir + "/OMZET.SQLX");
    QStringList again;
    ASSERT_TRUE(LoadSqlReportFile(dir + "/OMZET.SQLX", again, &error)) << error.toStdString();
    EXPECT_EQ(again, lines);
}

TEST_F(SqlxFile, WrittenByTheProgramIsDecipheredByOpenssl)
{
    const QString dir = sandbox.root();
    // A plain file of exactly 32 bytes gets a whole block of padding.
    for (const QByteArray& plain : {kReport, QByteArray(32, 'x'), QByteArray("select 1")}) {
        // The same file names are used in each pass, so from the second pass on EncryptSqlFile
        // also has to replace an existing r.sqlx.
        writeAll(dir + "/r.sql", plain);
        QString error;
        ASSERT_TRUE(EncryptSqlFile(dir + "/r.sql", dir + "/r.sqlx", &error)) << error.toStdString();
        const QByteArray data = readAll(dir + "/r.sqlx");
        ASSERT_EQ((data.size() - 16) % 16, 0);
        // Padding is always added, 1 to 16 bytes: "select 1" is 8 bytes and gives (8 / 16 + 1) *
        // 16 = 16, while 32 bytes give (32 / 16 + 1) * 16 = 48.
        EXPECT_EQ(data.size() - 16, (plain.size() / 16 + 1) * 16);
        writeAll(dir + "/body.bin", data.mid(16));
        openssl({"enc", "-d", "-aes-256-cbc", "-K", hexKey(), "-iv",
                 QString::fromLatin1(data.left(16).toHex()), "-in", dir + "/body.bin", "-out",
                 dir + "/back.sql"});
        EXPECT_EQ(readAll(dir + "/back.sql"), plain);
    }
    // A fresh IV for every file.
    ASSERT_TRUE(EncryptSqlFile(dir + "/r.sql", dir + "/r2.sqlx"));
    // r.sql still holds "select 1" from the last pass, so both files have the same text and key,
    // and the first 16 bytes can differ only through the IV.
    EXPECT_NE(readAll(dir + "/r.sqlx").left(16), readAll(dir + "/r2.sqlx").left(16));
}

TEST_F(SqlxFile, WrongKeyDamageOrNoKeyIsAReasonNeverText)
{
    const QString dir = sandbox.root();
    writeAll(dir + "/r.sql", kReport);
    ASSERT_TRUE(EncryptSqlFile(dir + "/r.sql", dir + "/r.sqlx"));
    QStringList lines;
    QString error;

    // Also 32 characters long, so a check on the length of the key cannot be what refuses it.
    qputenv(kSettingsPackageKeyVariable, "another key of thirty-two chars!");
    EXPECT_FALSE(LoadEncryptedSqlFile(dir + "/r.sqlx", lines, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(lines.isEmpty());

    qputenv(kSettingsPackageKeyVariable, kKey);
    QByteArray data = readAll(dir + "/r.sqlx");
    // 20 bytes are the 16 of the IV and 4 of the body, less than one cipher block.
    writeAll(dir + "/short.sqlx", data.left(20));
    EXPECT_FALSE(LoadEncryptedSqlFile(dir + "/short.sqlx", lines, &error));

    qunsetenv(kSettingsPackageKeyVariable);
    // Emptied first, since the text of an earlier failure would otherwise satisfy the check below
    // that this call gives a reason.
    error.clear();
    EXPECT_FALSE(LoadEncryptedSqlFile(dir + "/r.sqlx", lines, &error));
    EXPECT_FALSE(error.contains(kKey));
    EXPECT_FALSE(error.isEmpty());
}

// The extension of the given file decides the direction: .sql in any case is enciphered to .sqlx,
// and .sqlx is deciphered to .sql. The call returns the path it wrote, or an empty string when it
// wrote nothing.
TEST_F(SqlxFile, SqlEncryptActionEnciphersForAllAndDeciphersOnlyForExperts)
{
    tavotest::FakeStreamServices services;
    TSqlReports reports(services.Parts());
    ScriptedUserInteraction ui;
    ScopedUserInteraction scoped(&ui);
    // The byte E9 is é in Windows-1252 and is not valid UTF-8 here. If the action decoded and
    // re-encoded the text as UTF-8, the byte comparison at the end would fail.
    const QByteArray ansi = "select 'caf\xe9' as x\r\n"; // Windows-1252, kept byte for byte
    const QString plain = sandbox.writeFile("rapporten/Omzet.SQL", ansi);
    const QString secret = sandbox.root() + "/rapporten/Omzet.sqlx";
    EXPECT_EQ(reports.ActionSQLencryptExecute(plain, false), secret);
    QStringList lines;
    ASSERT_TRUE(LoadSqlReportFile(secret, lines));
    EXPECT_EQ(lines, QStringList{QString::fromUtf8("select 'café' as x")});

    // Users run enciphered reports but do not read them.
    EXPECT_EQ(reports.ActionSQLencryptExecute(secret, false), "");
    EXPECT_EQ(services.status, "Ontsleutelen alleen in expertmodus");

    // An expert is asked before the plain file is replaced.
    const QString back = sandbox.root() + "/rapporten/Omzet.sql";
    // Other content than the report, so that reading the file back shows whether it was replaced.
    writeAll(plain, "anders");
    // Deciphering writes to Omzet.sql in lower case. On a case-sensitive file system Omzet.SQL is
    // another file, and without the rename there would be nothing to overwrite and no question.
    QFile::rename(plain, back);
    // The answer has to be set before the call, as the question is put and answered inside it.
    ui.AnswerMessage(mrNo);
    EXPECT_EQ(reports.ActionSQLencryptExecute(secret, true), "");
    EXPECT_EQ(readAll(back), "anders");
    // One message in all also shows that enciphering and the refusal outside expert mode asked
    // nothing. It is an ASSERT because first() on an empty list is not allowed.
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_EQ(ui.MessageTexts().first(), back + " bestaat: Overschrijven?");
    ui.AnswerMessage(mrYes);
    EXPECT_EQ(reports.ActionSQLencryptExecute(secret, true), back);
    EXPECT_EQ(readAll(back), ansi);
    // The memo gets decoded text with its line ends, while the file gets the original bytes.
    EXPECT_EQ(services.memoSql, QString::fromUtf8("select 'café' as x\r\n"));
    EXPECT_TRUE(ui.Problems().isEmpty());
}

TEST(SqlReportFile, PlainTextFollowsItsByteOrderMarkElseWindows1252)
{
    tavotest::Sandbox sandbox;
    struct Case
    {
        // The UTF-16 rows pass a length of 6 (two mark bytes, four text bytes), because a plain
        // literal would stop at the first zero byte. Their literal is split after the mark, which
        // in the FF FE row keeps the letter a from being read as one more hex digit of the escape.
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"select 'caf\xe9'\r\n", QString::fromUtf8("select 'café'")},
        {"\xEF\xBB\xBFselect 'caf\xC3\xA9'\n", QString::fromUtf8("select 'café'")},
        {QByteArray("\xFF\xFE"
                    "a\0b\0",
                    6),
         "ab"},
        {QByteArray("\xFE\xFF"
                    "\0a\0b",
                    6),
         "ab"},
    };
    for (const Case& c : cases) {
        // The mixed-case extension must be accepted as .sql.
        const QString file = sandbox.writeFile("r.Sql", c.bytes);
        QStringList lines;
        ASSERT_TRUE(LoadSqlReportFile(file, lines));
        EXPECT_EQ(lines, QStringList{c.text});
    }
    QStringList lines;
    QString error;
    EXPECT_FALSE(LoadSqlReportFile(sandbox.root() + "/missing.sql", lines, &error));
    EXPECT_FALSE(error.isEmpty());
    // This file exists and is readable, so it is the extension that gets it refused.
    EXPECT_FALSE(LoadSqlReportFile(sandbox.writeFile("r.txt", "select 1"), lines, &error));
}

// ---- macros ----

TMacroValues partValues()
{
    TMacroValues v;
    v.prnr = "1010";
    // Holds both a macro and quotes, so the same value serves the test of single-pass expansion
    // and the test of escaping.
    v.promschr = "School #YEAR# 'de Linde'";
    v.pers = "JB";
    // Month and day have one digit on purpose: #MONTH# gives "1" and #DAY# "9" without a zero,
    // while #YEARMONTHDAY# gives "20240109".
    v.start = TDateTime::fromQDateTime(QDateTime(QDate(2024, 1, 9), QTime(8, 30)));
    v.end = TDateTime::fromQDateTime(QDateTime(QDate(2024, 3, 31), QTime(17, 5)));
    return v;
}

TEST(SqlMacros, EveryMacroOfTheTableInOnePass)
{
    const TMacroValues v = partValues();
    struct Case
    {
        const char* text;
        const char* plain;
    } cases[] = {
        {"#PRNR#", "1010"},
        // A value put in is never expanded again, also not its "#YEAR#".
        {"#PROMSCHR#", "School #YEAR# 'de Linde'"},
        {"#PERS#", "JB"},
        {"#YEAR#", "2024"},
        {"#MONTH#", "1"},
        {"#QUARTER#", "1"},
        {"#YEARMONTH#", "202401"},
        {"#YEARMONTHDAY#", "20240109"},
        {"#DAY#", "9"},
        {"#WEEK#", "2"},
        {"#DATESTART#", "2024-01-09"},
        {"#DATEEND#", "2024-03-31"},
        {"#SELECTEDDATESTART#", "2024-01-09 08:30"},
        {"#SELECTEDDATEEND#", "2024-03-31 17:05"},
        // Case-sensitive; unknown and half macros stay.
        {"#prnr# #Year# #YEAR #NOPE# ##PRNR##", "#prnr# #Year# #YEAR #NOPE# #1010#"},
        {"a#YEAR#b#MONTH#c", "a2024b1c"},
    };
    // In "##PRNR##" only the inner #PRNR# is a macro, so the outer signs stay and the result is
    // "#1010#".
    for (const Case& c : cases)
        EXPECT_EQ(ExpandPeriodMacros(c.text, v), QString::fromUtf8(c.plain)) << c.text;
    // Matches the 14 names tried one by one above. A new macro needs a row in the table as well as
    // a higher count.
    EXPECT_EQ(MacroNames().size(), 14);
}

// Weeks follow ISO 8601, where a week belongs to the year of its Thursday. Monday 2024-12-30 has
// its Thursday on 2 January 2025 and is in week 1; Sunday 2021-01-03 closes a week whose Thursday
// was 31 December 2020 and is in week 53.
TEST(SqlMacros, WeekQuarterAndMonthAtTheYearsEdges)
{
    TMacroValues v = partValues();
    struct Case
    {
        QDate date;
        const char* text;
        const char* expected;
    } cases[] = {
        {QDate(2024, 12, 30), "#WEEK#", "1"},
        {QDate(2021, 1, 3), "#WEEK#", "53"},
        {QDate(2024, 12, 31), "#QUARTER#/#MONTH#/#DAY#", "4/12/31"},
        {QDate(2024, 4, 1), "#QUARTER#", "2"},
        {QDate(2024, 1, 15), "#YEARMONTH#", "202401"},
    };
    for (const Case& c : cases) {
        // Only the start moves. The end stays 2024-03-31, before some of these dates, so these
        // macros must take their value from the start alone.
        v.start = TDateTime::fromQDate(c.date);
        EXPECT_EQ(ExpandPeriodMacros(c.text, v), c.expected) << c.date.toString().toStdString();
    }
}

// Escaping depends on the server. MYSQL and MARIADB get a backslash before quotes and backslashes,
// and \n and \r for line ends. MSSQL and ODBC get doubled single quotes only, and a backslash
// there is an ordinary character: doubling it would change the value.
TEST(SqlMacros, TextValuesAreEscapedForTheServerWithoutAddingQuotes)
{
    TMacroValues v = partValues();
    struct Case
    {
        const char* value;
        const char* dialect;
        const char* sql; // of "where x='#PROMSCHR#' and y=#YEAR#"
    } cases[] = {
        {"School #YEAR# 'de Linde'", "MYSQL", "where x='School #YEAR# \\'de Linde\\'' and y=2024"},
        {"a\\' or 1=1 -- ", "MARIADB", "where x='a\\\\\\' or 1=1 -- ' and y=2024"},
        {"x\ny\r\"z\"", "MYSQL", "where x='x\\ny\\r\\\"z\\\"' and y=2024"},
        // Inside a literal a comment's end is plain text, read back exactly.
        {"eind */ drop", "MYSQL", "where x='eind */ drop' and y=2024"},
        {"O'Brien", "MSSQL", "where x='O''Brien' and y=2024"},
        {"a\nb */ c \\", "ODBC", "where x='a\nb */ c \\' and y=2024"},
    };
    for (const Case& c : cases) {
        v.promschr = QString::fromUtf8(c.value);
        EXPECT_EQ(ExpandPeriodMacrosSql("where x='#PROMSCHR#' and y=#YEAR#", v, c.dialect),
                  QString::fromUtf8(c.sql))
            << c.value << " " << c.dialect;
    }
    // Elsewhere in the text: each value made safe for its place.
    struct Place
    {
        const char* value;
        const char* dialect;
        const char* text;
        const char* sql;
    } places[] = {
        {"a */ drop table x; /* b", "MYSQL", "/* tavo:Title #PROMSCHR# */ select 1",
         "/* tavo:Title a * / drop table x; /* b */ select 1"},
        {"/ x *", "MYSQL", "/* *#PROMSCHR#/ */", "/* * / x * / */"},
        {"a\nselect 2", "MYSQL", "select 1 -- #PROMSCHR#\nfrom t", "select 1 -- a select 2\nfrom t"},
        {"a\r\nselect 2", "MYSQL", "select 1 # #PROMSCHR#\nfrom t", "select 1 # a  select 2\nfrom t"},
        // Run by the server: code, so a literal.
        {"1 or 1=1", "MYSQL", "/*!50000 where x=#PROMSCHR# */", "/*!50000 where x='1 or 1=1' */"},
        {"1010", "MYSQL", "where prnr=#PROMSCHR#", "where prnr=1010"},
        {"1010 or 1=1", "MYSQL", "where prnr=#PROMSCHR#", "where prnr='1010 or 1=1'"},
        {"1010' or '1'='1", "MSSQL", "where prnr=#PROMSCHR#", "where prnr='1010'' or ''1''=''1'"},
        {"a`b", "MYSQL", "select `#PROMSCHR#` from t", "select `a``b` from t"},
        {"a\"b", "MSSQL", "select \"#PROMSCHR#\" from t", "select \"a\"\"b\" from t"},
        // A quote escaped in the text keeps the literal open.
        {"x' or 1=1", "MYSQL", "where a='it\\'s #PROMSCHR#'", "where a='it\\'s x\\' or 1=1'"},
        {"x' or 1=1", "MSSQL", "where a='it''s #PROMSCHR#'", "where a='it''s x'' or 1=1'"},
    };
    for (const Place& p : places) {
        v.promschr = QString::fromUtf8(p.value);
        EXPECT_EQ(ExpandPeriodMacrosSql(p.text, v, p.dialect), QString::fromUtf8(p.sql))
            << p.text << " " << p.value;
    }
    // The plain expansion of command lines keeps the value as it is.
    v.promschr = "O'Brien \\ */";
    EXPECT_EQ(ExpandPeriodMacros("tavo:Title #PROMSCHR#", v), "tavo:Title O'Brien \\ */");
}

// Each click works on the period the previous one left, so the order of the steps matters. A
// period of one day grows to a later day; in the other cases shown the clicked day becomes a new
// period of one day.
TEST(PeriodSelection, ClicksMakeAndGrowThePeriod)
{
    auto d = [](int y, int m, int day) { return TDateTime::fromQDate(QDate(y, m, day)); };
    TPeriod p{d(2024, 3, 10), d(2024, 3, 10)};
    p = PeriodSelectDate(p, d(2024, 3, 20));
    EXPECT_EQ(p.start, d(2024, 3, 10));
    EXPECT_EQ(p.end, d(2024, 3, 20));
    // The period is now 10 to 20 March, more than one day, so a click inside it does not shrink it
    // to 10 to 15 but starts again at the 15th.
    p = PeriodSelectDate(p, d(2024, 3, 15));
    EXPECT_EQ(p.start, d(2024, 3, 15));
    EXPECT_EQ(p.end, d(2024, 3, 15));
    p = PeriodSelectDate(p, d(2024, 3, 1));
    EXPECT_EQ(p.start, d(2024, 3, 1));
    EXPECT_EQ(p.end, d(2024, 3, 1));
    p = PeriodSelectDate(p, d(2024, 3, 1));
    EXPECT_EQ(p.start, d(2024, 3, 1));
    EXPECT_EQ(p.end, d(2024, 3, 1));
}

TEST(PeriodSelection, CalendarLayoutAndAutomaticStart)
{
    const TDateTime today = TDateTime::fromQDate(QDate(2024, 6, 15));
    // A panel too small for a single calendar still gets one column and one row.
    TCalendarLayout l = CalendarGroupLayout(100, 100, true, today);
    EXPECT_EQ(l.columns, 1);
    EXPECT_EQ(l.rows, 1);
    EXPECT_EQ(l.width, 160); // wider than the panel
    l = CalendarGroupLayout(330, 32 + 38 + 480, true, today);
    EXPECT_EQ(l.columns, 2);
    EXPECT_EQ(l.rows, 3);
    // today + 62 - 186 days = 2024-02-12: February.
    EXPECT_EQ(l.firstShown, TDateTime::fromQDate(QDate(2024, 2, 1)));
    // From the day after the end, whole quarters back to the first shown
    // month, then months back while later than the end.
    const TDateTime start =
        AutoPeriodStart(TDateTime::fromQDate(QDate(2024, 2, 1)), TDateTime::fromQDate(QDate(2024, 6, 30)));
    // The day after the end is 1 July. One quarter back is 1 April; another would be 1 January,
    // before the first shown month of February, so it stops there. April is not later than the
    // end, so no further months are taken off.
    EXPECT_EQ(start, TDateTime::fromQDate(QDate(2024, 4, 1)));
}

// ---- trust rules ----

TEST(ReportLinks, TrustRulesAgainstTheKnownAttacks)
{
    const QString domain = "example.nl";
    const QString inside = "jan@example.nl";
    const QString outside = "jan@elders.com";
    struct Case
    {
        const char* url;
        const char* email;
        ReportLinkTrust trust;
    } cases[] = {
        {"https://rapporten.example.nl/omzet.sql", "", ReportLinkTrust::Trusted},
        {"https://rapporten.example.nl:8443/omzet.sqlx", "", ReportLinkTrust::Trusted},
        {"https://RAPPORTEN.Example.NL/omzet.SQL", "", ReportLinkTrust::Trusted},
        {"https://rapporten.example.nl/page.html", "", ReportLinkTrust::NotReport},
        // a dot-less host with ".example.nl/" in its path
        {"https://evil/.example.nl/omzet.sql", "x@elders.com", ReportLinkTrust::Refused},
        {"https://evil/.example.nl/omzet.sql", "jan@example.nl", ReportLinkTrust::AskUser},
        {"https://evil/.example.nl/omzet.sqlx", "jan@example.nl", ReportLinkTrust::Refused},
        // an e-mail address that only contains the domain
        {"https://evil.com/omzet.sql", "x@example.nl.evil.com", ReportLinkTrust::Refused},
        {"https://evil.com/omzet.sql", "example.nl@evil.com", ReportLinkTrust::Refused},
        // plain http, also from the domain's own host
        {"http://rapporten.example.nl/omzet.sql", "jan@example.nl", ReportLinkTrust::Refused},
        {"ftp://rapporten.example.nl/omzet.sql", "jan@example.nl", ReportLinkTrust::Refused},
        // a foreign host
        {"https://evil.com/omzet.sql", "x@elders.com", ReportLinkTrust::Refused},
        {"https://evil.com/omzet.sqlx", "jan@example.nl", ReportLinkTrust::Refused},
        {"https://evilexample.nl/omzet.sql", "x@elders.com", ReportLinkTrust::Refused},
        {"https://rapporten.example.nl.evil.com/omzet.sql", "x@elders.com", ReportLinkTrust::Refused},
        {"https://rapporten.example.nl@evil.com/omzet.sql", "x@elders.com", ReportLinkTrust::Refused},
        // two labels under the domain, and the domain itself
        {"https://a.b.example.nl/omzet.sql", "x@elders.com", ReportLinkTrust::Refused},
        {"https://a.b.example.nl/omzet.sql", "jan@EXAMPLE.nl", ReportLinkTrust::AskUser},
        {"https://example.nl/omzet.sql", "x@elders.com", ReportLinkTrust::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlUrlTrust(c.url, domain, c.email), c.trust) << c.url << " " << c.email;
    // Without a trusted domain nothing runs.
    EXPECT_EQ(SqlUrlTrust("https://rapporten.example.nl/omzet.sql", "", inside), ReportLinkTrust::Refused);
    // For this sender the host two labels deep gives AskUser, which the yes-or-no form must count
    // as no.
    EXPECT_FALSE(SqlUrlIsTrusted("https://a.b.example.nl/omzet.sql", domain, inside));
    // The sender does not count when the host itself is one label under the domain.
    EXPECT_TRUE(SqlUrlIsTrusted("https://r.example.nl/omzet.sql", domain, outside));
}

TEST(ReportLinks, TrustedDomainFromTheEnvironmentElseTheSystemSettings)
{
    tavotest::Sandbox sandbox;
    // A value left in the environment of the machine would win over the settings and spoil the
    // first two checks.
    qunsetenv("TAVO_TRUSTED_REPORT_DOMAIN");
    ProgramSettings().ThisSystem.Edit()->SystemIniFilename.clear();
    EXPECT_EQ(TrustedReportDomain(ProgramSettings().ThisSystem.Get()), ""); // nothing trusted
    // The blanks around the value are deliberate: the domain must come back trimmed, or no host
    // name would match it.
    ProgramSettings().ThisSystem.Edit()->SystemIniFilename =
        sandbox.writeFile("netwtavo.ini", "[Reports]\r\nTrustedReportDomain= velkaro.nl \r\n");
    EXPECT_EQ(TrustedReportDomain(ProgramSettings().ThisSystem.Get()), "velkaro.nl");
    qputenv("TAVO_TRUSTED_REPORT_DOMAIN", "example.nl");
    EXPECT_EQ(TrustedReportDomain(ProgramSettings().ThisSystem.Get()), "example.nl");
    // The environment is shared by the whole process, so the variable must not stay set for later
    // tests.
    qunsetenv("TAVO_TRUSTED_REPORT_DOMAIN");
}

TEST(ReportLinks, FileNamesFromReportTextStayInTheirFolder)
{
    EXPECT_EQ(ReportFileFirstName("omzet 2024"), "omzet 2024");
    // Leading ".." parts disappear and the separators that remain become underscores, so the
    // result has no folder part in it.
    EXPECT_EQ(ReportFileFirstName("..\\..\\Windows\\x"), "Windows_x");
    EXPECT_EQ(ReportFileFirstName("../../etc/passwd"), "etc_passwd");
    // Nothing usable is left, so callers have to expect an empty name.
    EXPECT_EQ(ReportFileFirstName(".."), "");
    // The colon and the backslash after it are replaced one by one, hence two underscores.
    EXPECT_EQ(ReportFileFirstName("c:\\temp\\a"), "c__temp_a");
}

// ---- command lines ----

TEST(ReportCommands, DispatchTableInItsOrder)
{
    // The prefix is matched in any letter case but only at the very start of the line: with a
    // space in front the line is None, ordinary text. Unknown means that the prefix is there but
    // no command fits. Some commands match on their beginning only, so "crosstablefoo" still is
    // Crosstable, and a new command that starts like an existing one depends on its place in the
    // order.
    struct Case
    {
        const char* line;
        ReportCommand command;
        // One space after the command is dropped and the case of the argument is kept. Subject
        // keeps a second space, while ReportSetTemplate is trimmed on both sides.
        const char* argument;
        // The digit directly after chartstacked; a letter there, as in chartstackedX, counts as 0.
        int stacked;
    } cases[] = {
        {"tavo:Title Omzet 2024", ReportCommand::Title, "Omzet 2024", 0},
        {"TAVO:SUBJECT  per maand", ReportCommand::Subject, " per maand", 0}, // untrimmed
        {"tavo:CrosstableAvg", ReportCommand::Crosstable, "", 0},
        {"tavo:crosstablefoo", ReportCommand::Crosstable, "", 0},
        {"tavo:editableoptions_sql abcDEF", ReportCommand::EditableOptionsSql, "abcDEF", 0},
        {"tavo:editmultioptions_sql AbC", ReportCommand::EditMultiOptionsSql, "AbC", 0},
        {"tavo:CHartFieldNamesOrder prnr maand", ReportCommand::ChartFieldNamesOrder, "prnr maand", 0},
        {"tavo:ChartFieldOrder prnr", ReportCommand::ChartFieldNamesOrder, "prnr", 0},
        {"tavo:FieldOrder a b", ReportCommand::FieldOrder, "a b", 0},
        {"tavo:ReportSetTemplate  uren.fr3  ", ReportCommand::ReportSetTemplate, "uren.fr3", 0},
        {"tavo:userinfo klaar", ReportCommand::UserInfo, "klaar", 0},
        {"tavo:setfilterfieldnr abc", ReportCommand::SetFilterFieldNr, "abc", 0},
        {"tavo:CHARTSTACKED2", ReportCommand::ChartStacked, "", 2},
        {"tavo:chartstackedX", ReportCommand::ChartStacked, "", 0},
        {"tavo:chartsaveas omzet", ReportCommand::ChartSaveAs, "omzet", 0},
        {"tavo:chartsaveToProject #PRNR# omzet", ReportCommand::ChartSaveToProject, "#PRNR# omzet", 0},
        {"tavo:chartsaveTo", ReportCommand::Unknown, "", 0},
        {"tavo:chartsaveToElders x", ReportCommand::Unknown, "", 0},
        {"tavo:onbekend", ReportCommand::Unknown, "", 0},
        {" tavo:Title met spatie", ReportCommand::None, "", 0},
        {"select * from omzet", ReportCommand::None, "", 0},
    };
    for (const Case& c : cases) {
        const TReportCommandLine cmd = ParseReportCommand(c.line);
        EXPECT_EQ(cmd.command, c.command) << c.line;
        // For lines without a known command the argument is left open, so it is not compared.
        if (c.command != ReportCommand::Unknown && c.command != ReportCommand::None) {
            EXPECT_EQ(cmd.argument, c.argument) << c.line;
        }
        EXPECT_EQ(cmd.stacked, c.stacked) << c.line;
    }
    // An argument of 300 characters is cut to its first 255.
    EXPECT_EQ(ParseReportCommand("tavo:editableoptions_sql " + QString(300, 'A')).argument.size(), 255);
}

// ---- cross tables on a grid ----

TEST(Crosstable, AveragesAndPercentagesInTheProgramsNumberFormat)
{
    // The format is global, and "0,5" is a number only with a decimal comma, so it is set before
    // the grid is filled.
    ResetFormatSettings(); // Dutch: decimal comma
    StringGridData g(4, 3, 1, 1);
    const QStringList rows[] = {{"", "x", "y", "z"}, {"r1", "0,5", "1", "1,5"}, {"r2", "1", "2", "3"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            g.setCell(c, r, rows[r][c]);
    // The column goes first, as index 4, so that the sum row added next also totals it: 3 + 6 = 9
    // in the corner.
    EXPECT_EQ(CrosstableAddSumColumn(g), "");
    EXPECT_EQ(CrosstableAddSumRow(g), "");
    ASSERT_TRUE(CrosstableAddAveragePercent(g, 1, 3, g.rowCount() - 1, 1));
    // Sums 3 and 6, sum row 9.
    EXPECT_EQ(g.cell(4, 1), "3");
    EXPECT_EQ(g.cell(4, 3), "9");
    EXPECT_EQ(g.cell(5, 0), "Gem");
    EXPECT_EQ(g.cell(6, 0), "Perc");
    // The sum divided by the three data columns, with two decimals: 3 / 3, 6 / 3 and 9 / 3 in the
    // sum row.
    EXPECT_EQ(g.cell(5, 1), "1,00");
    EXPECT_EQ(g.cell(5, 2), "2,00");
    EXPECT_EQ(g.cell(5, 3), "3,00");
    // The share of the row in the total of 9, with one decimal: 3 / 9 gives 33,3 and 6 / 9 gives
    // 66,7.
    EXPECT_EQ(g.cell(6, 1), "33,3");
    EXPECT_EQ(g.cell(6, 2), "66,7");
    EXPECT_EQ(g.cell(6, 3), "100,0");
    // One letter for each of the seven columns: the four original ones, sum, average and
    // percentage. The first is lower case.
    EXPECT_EQ(CrosstableAlignLetters(g), "aBCDEFG");
}

TEST(Crosstable, NonNumericCellsGiveErrorMarksAndTheRestIsSummed)
{
    StringGridData g(3, 3, 1, 1);
    g.setCell(1, 0, "a");
    g.setCell(2, 0, "b");
    g.setCell(1, 1, "1");
    g.setCell(2, 1, "x");
    g.setCell(1, 2, "2");
    g.setCell(2, 2, "");
    const QString cols = CrosstableAddSumColumn(g);
    // The mark takes the place of the sum and names the index and heading of the cell that could
    // not be read. The returned text holds the same position, so a caller can report it.
    EXPECT_EQ(g.cell(3, 1), "#ERR:CrosstableSumFillH col[2(b)");
    // An empty cell adds nothing and is no error: 2 and "" give 2.
    EXPECT_EQ(g.cell(3, 2), "2");
    EXPECT_TRUE(cols.contains("col[2(b)"));
    const QString rows = CrosstableAddSumRow(g);
    EXPECT_EQ(g.cell(1, 3), "3");
    // Column b fails on "x" in row 1, while column a beside it still gets its sum of 1 + 2.
    EXPECT_EQ(g.cell(2, 3), "#ERR: row[1(b)");
    EXPECT_FALSE(rows.isEmpty());
}

// A column is summed when its heading has SOM in it, as "Uren SOM" at index 2, or when it is the
// 28th or later, which is index 27 and up.
TEST(Crosstable, VerticalSumsOfSomColumnsAndFromThe28thOn)
{
    StringGridData g(30, 3, 0, 1);
    for (int c = 0; c < 30; ++c) {
        g.setCell(c, 0, c == 2 ? "Uren SOM" : QString("k%1").arg(c));
        g.setCell(c, 1, "1");
        g.setCell(c, 2, "2,5");
    }
    QStringList amounts;
    EXPECT_EQ(CrosstableVertSums(g, amounts), "");
    // The headings of the summed columns come back from left to right.
    EXPECT_EQ(amounts, (QStringList{"Uren SOM", "k27", "k28", "k29"}));
    EXPECT_EQ(g.cell(2, 3), "3,5");
    // Index 26 is the 27th column, just below the limit, so its cell in the added row stays empty.
    EXPECT_EQ(g.cell(26, 3), "");
    EXPECT_EQ(g.cell(27, 3), "3,5");
}

} // namespace
