/*
 * Checks two ways of working with an ini file behind one base class, and the code page conversion
 * that goes with them. TMemIniFile keeps its changes in memory until UpdateFile; TIniFile saves
 * with each write and sees what others wrote, unless its reads are held. Tests put exact bytes in
 * a sandbox folder, open them through a Windows path and compare the bytes after a save, so
 * comments, line ends, encoding and damaged parts count as much as values. Many open the file anew
 * after a save to see what a later reader gets.
 */
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "support/sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <sys/stat.h>

using namespace tavo;
using tavotest::SandboxTest;

namespace {

// The array's size counts the closing NUL, hence N - 1. Building a QByteArray from the bare
// pointer would stop at the first NUL and cut the binary test contents short.
template <size_t N> QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1); // keeps embedded NULs
}

// Opens without text mode, so CR LF reaches the comparison as stored. A file that can't be opened
// gives an empty array, the same as an empty file; a test on whether it exists has to ask
// QFile::exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

class IniFileTest : public SandboxTest
{
protected:
    QString write(const QByteArray& content)
    {
        return sandbox.writeFile("Tavodrive/Appdata/test.ini", content);
    }
    // Folder and file are spelled in another case than the ones write() makes, so opening an
    // existing file by this name also checks that case is ignored along the path.
    const QString windowsName = "K:\\APPDATA\\Test.ini";
};

// Holds what a rewrite could easily lose: comments, blanks around "=" and at the end of a line, a
// line without "=", and the empty line between sections.
const QByteArray kSample = "; settings of the office\r\n"
                           "[Company]\r\n"
                           "Name=Bureau Jansen\r\n"
                           "; the path below is on the server\r\n"
                           "CompanyDataPath = K:\\Data \r\n"
                           "SomethingUnknown\r\n"
                           "Zeta=26\r\n"
                           "\r\n"
                           "[Users]\r\n"
                           "jan=1\r\n";

TEST_F(IniFileTest, ReadsIgnoringCaseOfSectionsAndKeys)
{
    write(kSample);
    TMemIniFile mem(windowsName);
    TIniFile direct(windowsName);
    for (TCustomIniFile* ini : {static_cast<TCustomIniFile*>(&mem), static_cast<TCustomIniFile*>(&direct)}) {
        EXPECT_EQ(ini->ReadString("company", "NAME", "x"), "Bureau Jansen");
        EXPECT_EQ(ini->ReadString("COMPANY", "companydatapath", "x"), "K:\\Data");
        EXPECT_EQ(ini->ReadString("Company", "Missing", "fallback"), "fallback");
        EXPECT_EQ(ini->ReadString("Nothing", "Name", "fallback"), "fallback");
        EXPECT_EQ(ini->ReadInteger("users", "JAN", 0), 1);
        EXPECT_TRUE(ini->ReadBool("Users", "jan", false));
        EXPECT_EQ(ini->ReadInteger("Company", "Name", 7), 7);
        EXPECT_TRUE(ini->SectionExists("USERS"));
        EXPECT_TRUE(ini->ValueExists("company", "zeta"));
        // A line without "=" is kept in the file but doesn't count as a value, which is why
        // ReadSection leaves it out too.
        EXPECT_FALSE(ini->ValueExists("company", "SomethingUnknown"));
        EXPECT_EQ(ini->ReadSections(), QStringList({"Company", "Users"}));
        EXPECT_EQ(ini->ReadSection("company"), QStringList({"Name", "CompanyDataPath", "Zeta"}));
        EXPECT_EQ(ini->ReadSectionValues("users"), QStringList({"jan=1"}));
    }
}

TEST_F(IniFileTest, UpdateKeepsCommentsUnknownLinesAndOrder)
{
    const QString local = write(kSample);
    TMemIniFile ini(windowsName);
    ini.WriteString("COMPANY", "name", "Bureau Pietersen"); // the stored spelling of the key stays
    ini.WriteString("Company", "NewKey", "nieuw");
    ini.WriteString("Extra", "A", "1");
    ini.DeleteKey("users", "jan");
    ASSERT_TRUE(ini.UpdateFile()) << ini.LastError().toStdString();
    // The new key lands after the last line with content in its section, ahead of the empty line;
    // a new section goes to the end with an empty line before it. [Users] loses its one key but
    // keeps its header, and the untouched CompanyDataPath line keeps its blanks.
    EXPECT_EQ(readAll(local), "; settings of the office\r\n"
                              "[Company]\r\n"
                              "Name=Bureau Pietersen\r\n"
                              "; the path below is on the server\r\n"
                              "CompanyDataPath = K:\\Data \r\n"
                              "SomethingUnknown\r\n"
                              "Zeta=26\r\n"
                              "NewKey=nieuw\r\n"
                              "\r\n"
                              "[Users]\r\n"
                              "\r\n"
                              "[Extra]\r\n"
                              "A=1\r\n");
}

TEST_F(IniFileTest, DirectModeWritesAtOnceAndSeesOtherWriters)
{
    const QString local = write("[A]\nx=1\n");
    TIniFile ini(windowsName);
    EXPECT_EQ(ini.ReadString("A", "x", {}), "1");
    ASSERT_TRUE(ini.WriteString("a", "Y", "2"));
    EXPECT_EQ(readAll(local), "[A]\nx=1\nY=2\n"); // LF file stays LF

    // Another program changes the file.
    sandbox.writeFile("Tavodrive/Appdata/test.ini", "[A]\nx=changed elsewhere, longer\n");
    EXPECT_EQ(ini.ReadString("A", "x", {}), "changed elsewhere, longer");
    ASSERT_TRUE(ini.EraseSection("a"));
    EXPECT_EQ(readAll(local), "");
}

// Held reads take the file as the first of them read it; a write still
// starts from the file as it is now, and once let go every read sees the
// file again.
TEST_F(IniFileTest, HeldReadsLookAtTheFileOnce)
{
    write("[A]\nx=1\ny=\"q\"\n");
    TIniFile ini(windowsName);
    ini.HoldReads(true);
    EXPECT_EQ(ini.ReadString("A", "x", {}), "1");
    sandbox.writeFile("Tavodrive/Appdata/test.ini", "[A]\nx=changed elsewhere, longer\ny=\"q\"\n");
    EXPECT_EQ(ini.ReadString("A", "x", {}), "1");
    EXPECT_EQ(ini.ReadString("A", "y", {}), "q");
    // The write takes in the other program's x before adding z; starting from the held copy would
    // have put the old x=1 back. The held reads then go on from the file as written.
    ASSERT_TRUE(ini.WriteString("A", "z", "3"));
    EXPECT_EQ(ini.ReadString("A", "x", {}), "changed elsewhere, longer");
    sandbox.writeFile("Tavodrive/Appdata/test.ini", "[A]\nx=again\n");
    ini.HoldReads(false);
    EXPECT_EQ(ini.ReadString("A", "x", {}), "again");
}

TEST_F(IniFileTest, DirectModeStripsQuotesAsWindowsDoes)
{
    write("[A]\nq=\"quoted value\"\ns='single'\n");
    TIniFile direct(windowsName);
    TMemIniFile mem(windowsName);
    EXPECT_EQ(direct.ReadString("A", "q", {}), "quoted value");
    EXPECT_EQ(direct.ReadString("A", "s", {}), "single");
    // The in-memory form gives the value back with its quotes, so the two forms differ for the
    // same file.
    EXPECT_EQ(mem.ReadString("A", "q", {}), "\"quoted value\"");
}

TEST_F(IniFileTest, NewFileIsWrittenWithCrLfAndSavedOnlyOnUpdate)
{
    // A file yet to be made keeps the case of its name as written.
    const QString local = sandbox.tavodrive() + "/Appdata/Test.ini";
    TMemIniFile ini(windowsName);
    ini.WriteString("Sect", "k", "v");
    // WriteString changes just memory in this form; the file appears at UpdateFile, with CR LF
    // since there are no line ends to follow.
    EXPECT_FALSE(QFile::exists(local));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readAll(local), "[Sect]\r\nk=v\r\n");
}

TEST_F(IniFileTest, EachEncodingIsWrittenBackAsItWasRead)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        IniEncoding encoding;
    };
    // The same text in four encodings. A BOM decides where there is one; without it, valid UTF-8
    // is taken as UTF-8, and the lone byte E9 makes the file Windows-1252.
    const Case cases[] = {
        {"utf-8 with bom", Utf8Bom() + "[A]\r\nnaam=Café\r\n", IniEncoding::Utf8Bom},
        {"utf-8 without bom", QByteArray("[A]\r\nnaam=Café\r\n"), IniEncoding::Utf8},
        {"windows-1252", QByteArray("[A]\r\nnaam=Caf\xE9\r\n"), IniEncoding::Ansi},
        {"utf-16 with bom",
         QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(u"[A]\r\nnaam=Café\r\n"),
         IniEncoding::Utf16LeBom},
    };
    for (const Case& c : cases) {
        const QString local = write(c.content);
        TMemIniFile ini(windowsName);
        EXPECT_EQ(ini.Encoding(), c.encoding) << c.name;
        EXPECT_EQ(ini.ReadString("a", "naam", {}), QString::fromUtf8("Café")) << c.name;
        ini.WriteString("A", "stad", QString::fromUtf8("Zürich €"));
        ASSERT_TRUE(ini.UpdateFile());
        TMemIniFile again(windowsName);
        EXPECT_EQ(again.Encoding(), c.encoding) << c.name;
        EXPECT_EQ(again.ReadString("A", "stad", {}), QString::fromUtf8("Zürich €")) << c.name;
        EXPECT_TRUE(readAll(local).startsWith(c.content)) << c.name; // the old bytes stay
    }
    // In Windows-1252 the euro sign is the single byte 0x80.
    write("[A]\r\n");
    TIniFile ansi(windowsName);
    ansi.WriteString("A", "e", QString::fromUtf8("€"));
    // 0x80 can't begin a UTF-8 character, so this file won't be taken for UTF-8 on the next read.
    EXPECT_EQ(readAll(sandbox.tavodrive() + "/Appdata/test.ini"), QByteArray("[A]\r\ne=\x80\r\n"));
}

TEST_F(IniFileTest, AnsiFileTurnsUtf8RatherThanLosingACharacter)
{
    const QString local = write("[A]\r\nnaam=Caf\xE9\r\n");
    TIniFile ini(windowsName);
    // Ł and ź have no byte in Windows-1252. The whole file moves to UTF-8 with a BOM, so the é
    // already there changes from the byte E9 to C3 A9 while its value stays the same.
    ASSERT_TRUE(ini.WriteString("A", "pools", QString::fromUtf8("Łódź")));
    EXPECT_EQ(readAll(local), Utf8Bom() + QByteArray("[A]\r\nnaam=Café\r\npools=Łódź\r\n"));
    EXPECT_EQ(ini.ReadString("A", "pools", {}), QString::fromUtf8("Łódź"));
}

TEST_F(IniFileTest, DamagedFileIsReadAsFarAsItGoesAndNothingIsLostOnSave)
{
    // A truncated UTF-8 file: a cut-off header, a key without line end and
    // a character cut in half at the very end.
    const QByteArray damaged = bytes("[Good]\r\n"
                                     "naam=Caf\xC3\xA9\r\n"
                                     "stad=Z\xC3\xBCrich \xE2\x82\xAC\r\n"
                                     "[Broken\r\n"
                                     "key=in broken\r\n"
                                     "[Last]\r\n"
                                     "cut=ab\xC3");
    const QString local = write(damaged);
    TMemIniFile ini(windowsName);
    // The lone C3 at the very end is taken as a letter cut off and doesn't count against UTF-8.
    EXPECT_EQ(ini.Encoding(), IniEncoding::Utf8);
    EXPECT_EQ(ini.ReadString("Good", "naam", {}), QString::fromUtf8("Café"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Good", "Last"}));
    // The key under the damaged header belongs to the section before it.
    EXPECT_EQ(ini.ReadString("Good", "key", {}), "in broken");
    EXPECT_TRUE(ini.ValueExists("Last", "cut"));

    ini.WriteString("Good", "nieuw", "1");
    ini.WriteString("Last", "na", "2");
    ASSERT_TRUE(ini.UpdateFile());
    // The cut byte C3 comes back as EF BF BD, the replacement character, and the last line first
    // gets the line end it lacked before "na=2" follows. The other old lines are byte for byte as
    // before.
    EXPECT_EQ(readAll(local), bytes("[Good]\r\n"
                                    "naam=Caf\xC3\xA9\r\n"
                                    "stad=Z\xC3\xBCrich \xE2\x82\xAC\r\n"
                                    "[Broken\r\n"
                                    "key=in broken\r\n"
                                    "nieuw=1\r\n"
                                    "[Last]\r\n"
                                    "cut=ab\xEF\xBF\xBD\r\n"
                                    "na=2\r\n"));

    // Stray bytes that are no UTF-8 make the whole file Windows-1252: each
    // byte one letter, and every byte written back as it was.
    const QByteArray binary = bytes("[Good]\r\nnaam=Caf\xC3\xA9\r\nbin=\x01\x02\x00\xFF\r\n");
    write(binary);
    TMemIniFile ansi(windowsName);
    EXPECT_EQ(ansi.Encoding(), IniEncoding::Ansi);
    // C3 A9 would be é in UTF-8, but the FF further on rules UTF-8 out for the whole file, so the
    // two bytes read as Ã and ©.
    EXPECT_EQ(ansi.ReadString("Good", "naam", {}), QString::fromUtf8("CafÃ©"));
    ansi.WriteString("Good", "nieuw", "1");
    ASSERT_TRUE(ansi.UpdateFile());
    EXPECT_EQ(readAll(local), binary + "nieuw=1\r\n");
}

// A file whose last character was cut off, or whose only letter beyond
// ASCII ends it, reads the same before and after any number of saves: the
// encoding stays, every value comes back as first read, "José" never turns
// into "JosÃ©".
TEST_F(IniFileTest, ACutOffLastCharacterNeverChangesHowTheFileReads)
{
    // In the first three cases the é of "José" is a whole UTF-8 letter earlier in the file, so the
    // cut end is read as a damaged UTF-8 letter. The last case has nothing but ASCII before E9.
    // That byte opens a three-byte letter in UTF-8, so it looks cut off too, yet it must read as
    // the é of Windows-1252.
    const struct
    {
        const char* name;
        QByteArray content;
        IniEncoding encoding;
        const char* stad; // as read first (UTF-8 here)
    } cases[] = {
        {"utf-8, last letter cut", bytes("[A]\r\nnaam=Jos\xC3\xA9\r\nstad=Z\xC3"), IniEncoding::Utf8,
         "Z\xEF\xBF\xBD"},
        // Qt's decoder gives one replacement character per cut byte here.
        {"utf-8, three-byte letter cut", bytes("[A]\r\nnaam=Jos\xC3\xA9\r\nstad=\xE2\x82"), IniEncoding::Utf8,
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"utf-8 with mark, last letter cut", Utf8Bom() + bytes("[A]\r\nnaam=Jos\xC3\xA9\r\nstad=Z\xC3"),
         IniEncoding::Utf8Bom, "Z\xEF\xBF\xBD"},
        // The only letter beyond ASCII ends the file: a whole letter here.
        {"windows-1252, letter at the end", bytes("[A]\r\nnaam=Jose\r\nstad=Caf\xE9"), IniEncoding::Ansi,
         "Caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        for (const bool direct : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (direct ? " (direct)" : " (in memory)"));
            const QString local = write(c.content);
            const auto open = [&]() -> std::unique_ptr<TCustomIniFile> {
                if (direct)
                    return std::make_unique<TIniFile>(windowsName);
                return std::make_unique<TMemIniFile>(windowsName);
            };
            // A fresh object each time reads what the save before it wrote, so damage that grows
            // with each save would show by the third.
            for (int save = 0; save < 3; ++save) {
                auto ini = open();
                EXPECT_EQ(ini->ReadString("A", "naam", {}),
                          QString::fromUtf8(c.encoding == IniEncoding::Ansi ? "Jose" : "José"))
                    << save;
                EXPECT_EQ(ini->ReadString("A", "stad", {}), QString::fromUtf8(c.stad)) << save;
                // Each earlier round left a key of its own: in round 2, nieuw0 and nieuw1 must
                // still read as written. Their letters exist in Windows-1252, so they give no
                // reason to change the encoding.
                for (int earlier = 0; earlier < save; ++earlier)
                    EXPECT_EQ(ini->ReadString("A", QString("nieuw%1").arg(earlier), {}),
                              QString::fromUtf8("Één €"));
                ASSERT_TRUE(ini->WriteString("A", QString("nieuw%1").arg(save), QString::fromUtf8("Één €")));
                ASSERT_TRUE(ini->UpdateFile());
                // After a save no half letter remains, so the bytes must be valid UTF-8
                // throughout; the three bytes of the BOM are skipped. The Windows-1252 file is
                // left out because its lone E9 is not valid UTF-8.
                if (c.encoding != IniEncoding::Ansi)
                    EXPECT_TRUE(IsValidUtf8(readAll(local).mid(c.encoding == IniEncoding::Utf8Bom ? 3 : 0)));
                TMemIniFile again(windowsName);
                EXPECT_EQ(again.Encoding(), c.encoding) << save;
            }
        }
    }
}

TEST_F(IniFileTest, EmptyAndGarbageFilesReadAsEmpty)
{
    for (const QByteArray& content :
         {QByteArray(), QByteArray("\x00\x00\x00", 3), QByteArray("no ini at all")}) {
        const QString local = write(content);
        TMemIniFile ini(windowsName);
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        ini.WriteString("A", "b", "c");
        ASSERT_TRUE(ini.UpdateFile());
        // Content that means nothing as ini still stays in front of the new section, byte for
        // byte.
        EXPECT_TRUE(readAll(local).startsWith(content));
    }
}

TEST_F(IniFileTest, SaveIntoAMissingFolderFailsWithAMessageAndKeepsTheData)
{
    TMemIniFile ini("K:\\NoSuchFolder\\x.ini");
    ini.WriteString("A", "b", "c");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(ini.LastError().contains("K:\\NoSuchFolder\\x.ini")) << ini.LastError().toStdString();
    // A failed save leaves the value in memory, where it can still be read.
    EXPECT_EQ(ini.ReadString("A", "b", {}), "c");
    TIniFile direct("K:\\NoSuchFolder\\x.ini");
    EXPECT_FALSE(direct.WriteString("A", "b", "c"));
    EXPECT_FALSE(direct.LastError().isEmpty());
}

TEST_F(IniFileTest, SaveLeavesNoTemporaryFileBehind)
{
    write("[A]\r\nx=1\r\n");
    TIniFile ini(windowsName);
    ASSERT_TRUE(ini.WriteString("A", "x", "2"));
    const QStringList entries = QDir(sandbox.tavodrive() + "/Appdata").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(entries, QStringList({"test.ini"}));
}

TEST_F(IniFileTest, ALeftoverOfAKilledSaveGoesAtTheNextSave)
{
    const QString dir = sandbox.tavodrive() + "/Appdata";
    write("[A]\r\nx=1\r\n");
    // Writes a file and sets its modification time back, because age is what separates an
    // abandoned copy from a save that may still be running. ReadWrite opens it without emptying
    // it.
    const auto leave = [&](const QString& name, int ageSeconds) {
        const QString path = sandbox.writeFile("Tavodrive/Appdata/" + name, "[A]\r\nx=0\r\n");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                  QFileDevice::FileModificationTime));
    };
    leave("test.ini.Ab12Cd", 3600); // a copy left by a save killed an hour ago
    leave("test.ini.Zz99Yy", 0);    // may be another program's save right now
    leave("test.ini.bak", 3600);    // not a save's copy
    leave("other.ini.Qw34Er", 3600);
    leave("test.ini.Ab12Cd.x", 3600);
    TIniFile ini(windowsName);
    ASSERT_TRUE(ini.WriteString("A", "x", "2"));
    // Of the names above just test.ini.Ab12Cd is gone: old, named after this ini file, with six
    // characters after the last dot and nothing behind them. Zz99Yy is too new, and the rest miss
    // one of the other points.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList(
                  {"other.ini.Qw34Er", "test.ini", "test.ini.Ab12Cd.x", "test.ini.Zz99Yy", "test.ini.bak"}));

    // A name with wildcard characters of its own is matched as written.
    const QString odd = sandbox.writeFile("Tavodrive/Appdata/[a]*.ini", "[A]\r\n");
    leave("[a]*.ini.Xy12Zz", 3600);
    leave("a.ini.Xy12Zz", 3600);
    TIniFile oddIni("K:\\Appdata\\[a]*.ini");
    ASSERT_TRUE(oddIni.WriteString("A", "x", "1"));
    // Read as a wildcard, [a]*.ini would match a.ini.Xy12Zz and miss the real leftover, so mixing
    // the two up would delete another file's copy.
    EXPECT_FALSE(QFile::exists(dir + "/[a]*.ini.Xy12Zz"));
    EXPECT_TRUE(QFile::exists(dir + "/a.ini.Xy12Zz"));
    EXPECT_TRUE(QFile::exists(odd));
}

// Values with letters of Windows-1252, typographic quotes, "ß", "Ø", letters
// beyond it, emoji, "=" and ";" read back as written, whatever the file's
// encoding was, and the file's other values stay as they were.
TEST_F(IniFileTest, EveryValueWrittenReadsBackAsWritten)
{
    struct Start
    {
        const char* name;
        QByteArray content;
    };
    const QString jose = QString::fromUtf8("José");
    const Start starts[] = {
        {"utf-8 with bom", Utf8Bom() + "[User]\r\nNaam=Jos\xC3\xA9\r\n"},
        {"utf-8 without bom", QByteArray("[User]\r\nNaam=Jos\xC3\xA9\r\n")},
        {"windows-1252", QByteArray("[User]\r\nNaam=Jos\xE9\r\n")},
        {"ascii", QByteArray("[User]\r\nNaam=Jose\r\n")},
        {"utf-16",
         QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(u"[User]\r\nNaam=José\r\n")},
    };
    // Plain straight quotes are missing because TIniFile strips a pair of them around a value, so
    // such a value would not read back as written.
    const QStringList letters = {
        "a", "Z", "7", " ",  "=", ";",        "é",  "É",  "ë", "ß", "Ø", "ø", "ñ", "€", "’",
        "‘", "“", "”", "„",  "–", "—",        "…",  "Œ",  "š", "Ž", "ÿ", "«", "»", "©", "°",
        "Ł", "ő", "Я", "中", "😀", "👍🏽", "\t", "\\", "[", "]", "%", "&", "¤",
    };
    QRandomGenerator random(24);
    const auto randomValue = [&] {
        QString value;
        const int length = 1 + random.bounded(12);
        for (int i = 0; i < length; ++i)
            value += letters.at(random.bounded(letters.size()));
        // Blanks around a value are not part of it in an ini file.
        value = value.trimmed();
        return value.isEmpty() ? QString("x") : value;
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const QString naam = QString(start.name) == QLatin1String("ascii") ? QString("Jose") : jose;
        for (int round = 0; round < 40; ++round) {
            // The starting file is put back each round, because a value such as "Я" turns it into
            // UTF-8 and the next round would no longer test the named encoding.
            write(start.content);
            const QString value = randomValue();
            SCOPED_TRACE(value.toStdString());
            {
                TIniFile direct(windowsName); // writes and reads the file each time
                ASSERT_TRUE(direct.WriteString("User", "Waarde", value));
                EXPECT_EQ(direct.ReadString("User", "Waarde", {}), value);
            }
            // More values at once through the in-memory form and one save.
            TMemIniFile mem(windowsName);
            EXPECT_EQ(mem.ReadString("User", "Waarde", {}), value);
            EXPECT_EQ(mem.ReadString("User", "Naam", {}), naam);
            QStringList more;
            for (int i = 0; i < 4; ++i) {
                more << randomValue();
                mem.WriteString("Meer", QString::number(i), more.last());
            }
            ASSERT_TRUE(mem.UpdateFile());
            TIniFile again(windowsName);
            EXPECT_EQ(again.ReadString("User", "Waarde", {}), value);
            EXPECT_EQ(again.ReadString("User", "Naam", {}), naam);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(again.ReadString("Meer", QString::number(i), {}), more.at(i))
                    << more.at(i).toStdString();
            if (HasFailure())
                return;
        }
    }
}

TEST_F(IniFileTest, AWindows1252ValueThatLooksLikeUtf8TurnsTheFileUtf8WithAMark)
{
    // "É’" is C9 92 in Windows-1252: a valid UTF-8 pair ("ɒ") on the next read.
    const QString local = write("[User]\r\nNaam=Jan\r\n");
    const QString cafes = QString::fromUtf8("CAFÉ’S");
    TIniFile ini(windowsName);
    ASSERT_TRUE(ini.WriteString("User", "Bedrijf", cafes));
    // Each letter fits Windows-1252, yet the file becomes UTF-8: C9 92 would be its only bytes
    // beyond ASCII, and with just that pair the whole file would pass as valid UTF-8. The BOM
    // settles the encoding for later reads.
    EXPECT_EQ(readAll(local), Utf8Bom() + QByteArray("[User]\r\nNaam=Jan\r\nBedrijf=CAFÉ’S\r\n"));
    EXPECT_EQ(ini.ReadString("User", "Bedrijf", {}), cafes);
    ASSERT_TRUE(ini.WriteString("User", "Naam", QString::fromUtf8("José")));
    TMemIniFile again(windowsName);
    EXPECT_EQ(again.ReadString("User", "Bedrijf", {}), cafes);
    EXPECT_EQ(again.ReadString("User", "Naam", {}), QString::fromUtf8("José"));
    // As Windows writes the two values: the whole file is no UTF-8, so it is
    // read as Windows-1252 and neither value changes.
    write("[User]\r\nBedrijf=CAF\xC9\x92S\r\nNaam=Jos\xE9\r\n");
    // The E9 of "José" stands before a CR, which can't continue a UTF-8 letter, so C9 92 is read
    // as two letters again. The object made earlier sees the replaced file because it reads
    // directly.
    EXPECT_EQ(ini.ReadString("User", "Bedrijf", {}), cafes);
    EXPECT_EQ(ini.ReadString("User", "Naam", {}), QString::fromUtf8("José"));
    // A letter that stays Windows-1252 leaves the file as it was.
    write("[User]\r\nNaam=Jos\xE9\r\n");
    ASSERT_TRUE(ini.WriteString("User", "Straat", QString::fromUtf8("Groß")));
    EXPECT_EQ(readAll(local), QByteArray("[User]\r\nNaam=Jos\xE9\r\nStraat=Gro\xDF\r\n"));
}

TEST_F(IniFileTest, EntriesThatWouldNotReadBackAreRefusedAndChangeNothing)
{
    const QByteArray content = "[User]\r\nMyLastProject=1010\r\n\r\n[Database]\r\nServer=db1\r\n";
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each entry would read back as something else. A line break in a value would start a line of
    // its own, here even a [Database] header; "a=b" with value 1 would be stored as a=b=1 and read
    // as key a; a key with ";" or "[" in front would read as a comment or a header; "]" in a
    // section name would end the header early.
    const Case cases[] = {
        {"User", "MyLastProject", "1234 Villa\r\n[Database]\r\nPassword=evil"},
        {"User", "MyLastProject", "1234\n[Database]"},
        {"User", "MyLastProject", "a\rb"},
        {"User", "a=b", "1"},
        {"User", "; comment", "1"},
        {"User", "[Database", "1"},
        {"User", "  ", "1"},
        {"User", "Two\r\nLines", "1"},
        {"Data]base", "Password", "1"},
        {"Data\nbase", "Password", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        const QString local = write(content);
        TIniFile direct(windowsName);
        EXPECT_FALSE(direct.WriteString(c.section, c.key, c.value));
        EXPECT_FALSE(direct.LastError().isEmpty());
        EXPECT_EQ(readAll(local), content);
        TMemIniFile mem(windowsName);
        EXPECT_FALSE(mem.WriteString(c.section, c.key, c.value));
        EXPECT_FALSE(mem.LastError().isEmpty());
        EXPECT_FALSE(mem.Modified());
        ASSERT_TRUE(mem.UpdateFile());
        EXPECT_EQ(readAll(local), content);
        EXPECT_EQ(mem.ReadSections(), QStringList({"User", "Database"}));
        EXPECT_FALSE(mem.ValueExists("Database", "Password"));
    }
    // "=", ";" and "]" inside a value are values like any other.
    TIniFile ini(windowsName);
    ASSERT_TRUE(ini.WriteString("User", "Filter", "a=b; [c]"));
    EXPECT_EQ(ini.ReadString("User", "Filter", {}), "a=b; [c]");
}

TEST_F(IniFileTest, LargeSectionsKeepTheFirstOfEachKeyThroughWritesAndDeletes)
{
    // Duplicate keys and sections: the first counts; deleting it lets the
    // next one count, as Windows reads the file.
    write("[A]\r\nk=1\r\nk=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\nz=5\r\n");
    TMemIniFile ini(windowsName);
    EXPECT_EQ(ini.ReadString("A", "k", {}), "1");
    // z stands in the second [a], which is hidden behind the first [A], so the default comes back.
    EXPECT_EQ(ini.ReadString("A", "z", {}), "");
    ini.DeleteKey("A", "k");
    EXPECT_EQ(ini.ReadString("A", "k", {}), "2");
    ini.DeleteKey("A", "k");
    EXPECT_EQ(ini.ReadString("A", "k", "none"), "none");
    ini.WriteString("A", "k", "6");
    EXPECT_EQ(ini.GetStrings(), QStringList({"[A]", "k=6", "[B]", "k=3", "[a]", "k=4", "z=5"}));
    // Erasing takes both spellings; removing the first alone would let the second come into view.
    ini.EraseSection("a");
    EXPECT_EQ(ini.GetStrings(), QStringList({"[B]", "k=3"}));

    // Many keys written, half deleted and written again keep their order.
    TMemIniFile big(QString{});
    for (int i = 0; i < 2000; ++i)
        big.WriteString("S", QString::number(i), QString::number(i * 2));
    for (int i = 0; i < 2000; i += 2)
        big.DeleteKey("S", QString::number(i));
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(big.ValueExists("S", QString::number(i)), i % 2 == 1) << i;
    // A key deleted and written again goes to the end rather than to its old place: 1000 odd keys
    // remain, so this makes 1001, with "1" first and "0" last.
    big.WriteString("S", "0", "again");
    const QStringList keys = big.ReadSection("S");
    ASSERT_EQ(keys.size(), 1001);
    EXPECT_EQ(keys.first(), "1");
    EXPECT_EQ(keys.last(), "0");
    EXPECT_EQ(big.ReadString("S", "1999", {}), "3998");
}

// A save that changes nothing leaves the file alone (the same inode: a
// write replaces the file); a batch holds saves back, lets later readers see
// them, and writes the file once at its end.
TEST_F(IniFileTest, UnchangedSavesWriteNothingAndABatchWritesOnce)
{
    const QString path = write(kSample);
    // Gives 0 when stat fails, so a file that vanished shows up as a change.
    auto inode = [&path] {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t original = inode();
    TMemIniFile unchanged(windowsName);
    unchanged.WriteString("Company", "Name", "Bureau Jansen");
    ASSERT_TRUE(unchanged.UpdateFile());
    EXPECT_EQ(inode(), original);

    {
        // The braces matter: the held-back saves reach the disk when batch goes out of scope, and
        // the bytes are checked after that.
        IniWriteBatch batch;
        TMemIniFile first(windowsName);
        first.WriteString("Session", "Project", "1001");
        ASSERT_TRUE(first.UpdateFile());
        TIniFile second(windowsName);
        // Found although the disk still has the old bytes, so it comes from what the batch is
        // holding.
        EXPECT_EQ(second.ReadString("Session", "Project", ""), "1001");
        ASSERT_TRUE(second.WriteString("Session", "Tab", "Ingekomen"));
        EXPECT_EQ(readAll(path), kSample); // nothing written yet
        EXPECT_EQ(inode(), original);
    }
    const QByteArray after = readAll(path);
    EXPECT_TRUE(after.contains("[Session]\r\nProject=1001\r\nTab=Ingekomen\r\n")) << after.toStdString();
    EXPECT_TRUE(after.startsWith(kSample));
}

TEST_F(IniFileTest, StringsRoundTripForSettingsKeptElsewhere)
{
    TMemIniFile ini(QString{});
    ini.SetStrings({"[S]", "a=1", "; note", "b=2"});
    EXPECT_EQ(ini.ReadString("s", "B", {}), "2");
    ini.WriteString("S", "c", "3");
    EXPECT_EQ(ini.GetStrings(), QStringList({"[S]", "a=1", "; note", "b=2", "c=3"}));
    TMemIniFile copy(QString{});
    // GetBytes and SetBytes carry the same content as encoded bytes, comment line included.
    copy.SetBytes(ini.GetBytes());
    EXPECT_EQ(copy.GetStrings(), ini.GetStrings());
}

TEST(CodePage, Windows1252RoundTripsEveryByte)
{
    QByteArray all;
    // Takes in the few bytes that Windows-1252 leaves unassigned (81, 8D, 8F, 90 and 9D in hex) as
    // well: each must give one character that turns back into the same byte, or a rewritten file
    // could change.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    // 0x80 moves to the euro sign U+20AC, while 0xE9 keeps its number, as Windows-1252 equals
    // Latin-1 from A0 up.
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    QByteArray back;
    EXPECT_TRUE(EncodeWindows1252(text, back));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(FitsWindows1252(QString::fromUtf8("Łódź")));
    EXPECT_TRUE(FitsWindows1252(QString::fromUtf8("Café €")));
}

} // namespace
