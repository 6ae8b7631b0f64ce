// The rules of the record panel and the main grid that need no window: rows
// per stream, file names as document values, status colours, the title sort
// list, web addresses from the database and moving files with a roll-back.

#include "database/recordpanel.h"

#include "settings/globals.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(RecordPanelRows, CountPerStream)
{
    struct Case
    {
        const char* stream;
        int fields;
        int rows;
    } cases[] = {
        {"Contacten", 40, 36}, {"Acties", 8, 7},      {"Tekeningen", 15, 14},
        {"Ingekomen", 13, 11}, {"Uitgegaan", 13, 11}, {"Correspondentie", 13, 11},
        {"Projecten", 10, 10}, {"Database", 5, 5},    {"Contacten", 2, 0}, // never below nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordPanelRowCount(c.stream, c.fields), c.rows) << c.stream << " " << c.fields;
}

TEST(RecordPanelFilename, ValuesFromNames)
{
    struct Case
    {
        const char* name;
        bool incoming;
        const char* date;
        const char* subject;
        const char* contact;
        const char* lt;
    } cases[] = {
        // A subject after "__" that starts with a date: the date goes to its
        // row and leaves the subject.
        {"K:\\Ingekomen\\1001\\1001i000007__20240105 Brief gemeente.pdf", false, "20240105",
         " Brief gemeente", "", ""},
        // "___" counts as "__".
        {"scan___20231231_b_Offerte.pdf", false, "20231231", "_b_Offerte", "", ""},
        // On the incoming register the type letter comes from the subject.
        {"20240105_b_Verslag.docx", true, "20240105", "_b_Verslag", "", "b"},
        // A mail item: date; contact; subject.
        {"C:\\Tavoport\\20240301;Jan Jansen;Re: planning@x.msg", false, "20240301", "Re: planning@x",
         "Jan Jansen", ""},
        // A subject with ";" loses its first field.
        {"1001w000001__20240105 intern;Tekst van de brief.txt", false, "20240105", "Tekst van de brief", "",
         ""},
    };
    for (const Case& c : cases) {
        const TFilenameValues v = FilenameValues(QString::fromUtf8(c.name), c.incoming);
        EXPECT_EQ(v.date, c.date) << c.name;
        EXPECT_EQ(v.subject, c.subject) << c.name;
        EXPECT_EQ(v.contact, c.contact) << c.name;
        EXPECT_EQ(v.lt, c.lt) << c.name;
    }
    // Without a date in the name the date is today's (no such file).
    const TFilenameValues v = FilenameValues(QStringLiteral("Notitie zonder datum.txt"), false);
    EXPECT_EQ(v.date, QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(v.subject, "Notitie zonder datum");
}

TEST(MainGridStatusColour, TableOfValues)
{
    const TThemeColours& colours = tavotest::FreshProgramSettings().Colours;
    for (const char* s : {"1", "2", "3", "4", "5", "P", "p", "C", "c", "D", "d", "V", "v", "X", "x"}) {
        const auto colour = StatusColour(QString::fromLatin1(s), colours);
        ASSERT_TRUE(colour.has_value()) << s;
        EXPECT_EQ(*colour, colours.StatusColour(QChar::fromLatin1(s[0]))) << s;
    }
    // "x" is coloured like "X"; other values keep the row's colour.
    EXPECT_EQ(StatusColour("x", colours), StatusColour("X", colours));
    for (const char* s : {"6", "", "Z", "F", "XX", " "})
        EXPECT_FALSE(StatusColour(QString::fromLatin1(s), colours).has_value()) << "'" << s << "'";
}

TEST(MainGridTitleSort, Sequences)
{
    struct Click
    {
        const char* field;
        bool ctrl;
        const char* list;
    };
    struct Case
    {
        SortMarker start;
        std::vector<Click> clicks;
        SortMarker end;
    } cases[] = {
        // The main grid starts with the marker down: a plain click sorts descending.
        {SortMarker::Down, {{"datum", false, "datum:D"}}, SortMarker::Down},
        // A plain click on the same column flips it; on another starts afresh.
        {SortMarker::Down,
         {{"datum", false, "datum:D"}, {"datum", false, "datum:D"}, {"betr", false, "betr:D"}},
         SortMarker::Down},
        // Ctrl adds a new column after the others and flips one in the list.
        {SortMarker::Down,
         {{"prnr", false, "prnr:D"},
          {"datum", true, "prnr:D;datum:D"},
          {"prnr", true, "prnr:A;datum:D"},
          {"prnr", true, "prnr:D;datum:D"},
          {"nummer", false, "nummer:D"}},
         SortMarker::Down},
        // Without a marker the first click ascends and sets the marker down.
        {SortMarker::None,
         {{"naam1", false, "naam1:A"}, {"plaats", true, "naam1:A;plaats:D"}},
         SortMarker::Down},
        {SortMarker::Up, {{"naam1", false, "naam1:A"}}, SortMarker::Up},
        // The key is compared ignoring case.
        {SortMarker::Down, {{"Datum", false, "Datum:D"}, {"datum", true, "datum:A"}}, SortMarker::Down},
    };
    for (const Case& c : cases) {
        SortMarker marker = c.start;
        QString list;
        for (const Click& click : c.clicks) {
            list = TitleSortList(list, click.field, click.ctrl, marker);
            EXPECT_EQ(list, click.list) << click.field << (click.ctrl ? " ctrl" : "");
        }
        EXPECT_EQ(marker, c.end);
    }
}

TEST(MainGridWebAddress, OnlyWebSchemesOpen)
{
    struct Case
    {
        const char* value;
        const char* url; // "" : nothing opens
    } cases[] = {
        {"www.stevig.example", "https://www.stevig.example"},
        {"  www.stevig.example/contact  ", "https://www.stevig.example/contact"},
        {"http://intranet.example/a?b=1", "http://intranet.example/a?b=1"},
        {"HTTPS://Example.org", "https://example.org"},
        {"www.example.nl:8080/x", "https://www.example.nl:8080/x"},
        {"javascript:alert(1)", ""},
        {"JavaScript:alert(1)", ""},
        {"data:text/html,<b>x</b>", ""},
        {"file:///etc/passwd", ""},
        {"file:C:/Windows", ""},
        {"ftp://files.example", ""},
        {"mailto:a@b.example", ""},
        {"tavo:open", ""},
        {"", ""},
        {"   ", ""},
        {"https://", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAddressUrl(QString::fromUtf8(c.value)).toString(), c.url) << c.value;
}

TEST(FieldChangeContactFolder, OneCleanFolderName)
{
    EXPECT_EQ(ContactSubfolderName("Gemeente Utrecht"), "Gemeente Utrecht");
    EXPECT_EQ(ContactSubfolderName("  Kadaster "), "Kadaster");
    for (const char* bad : {"..", ".", "../x", "..\\..\\x", "a/b", "a\\b", "C:x", "", "  "})
        EXPECT_EQ(ContactSubfolderName(QString::fromLatin1(bad)), "") << bad;
}

// The second file of a record cannot be moved: the first goes back, and
// nothing stays moved.
TEST(FieldChangeFileMove, FailedSecondMoveRollsBack)
{
    tavotest::Sandbox sandbox;
    sandbox.writeFile("Tavodrive/Tekst/1001 A/1001w000001.txt", "een\n");
    sandbox.writeFile("Tavodrive/Tekst/1001 A/1001w000001.pdf", "twee\n");
    ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Tekst/1002 B"));
    // The target of the second file is taken already.
    sandbox.writeFile("Tavodrive/Tekst/1002 B/1002w000001.pdf", "bezet\n");
    QStringList trace;
    const TFileMoveResult r =
        MoveFilesOrRollBack({{"K:\\Tekst\\1001 A\\1001w000001.txt", "K:\\Tekst\\1002 B\\1002w000001.txt"},
                             {"K:\\Tekst\\1001 A\\1001w000001.pdf", "K:\\Tekst\\1002 B\\1002w000001.pdf"}},
                            [&trace](const QString& line) { trace << line; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.moved, 0);
    EXPECT_EQ(r.failedFile, "K:\\Tekst\\1001 A\\1001w000001.pdf");
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Tekst/1001 A/1001w000001.txt"));
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Tekst/1001 A/1001w000001.pdf"));
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/Tekst/1002 B/1002w000001.txt"));
    QFile kept(sandbox.tavodrive() + "/Tekst/1002 B/1002w000001.pdf");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "bezet\n");
    EXPECT_TRUE(trace.contains("Failed moving:K:\\Tekst\\1001 A\\1001w000001.pdf"))
        << trace.join('|').toStdString();

    // All moves possible: all done, in order.
    const TFileMoveResult ok =
        MoveFilesOrRollBack({{"K:\\Tekst\\1001 A\\1001w000001.txt", "K:\\Tekst\\1002 B\\1002w000001.txt"}});
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.moved, 1);
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Tekst/1002 B/1002w000001.txt"));
}

} // namespace
