#include "platform/codepage.h"
#include "platform/inifile.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

using namespace tavo;
using tavotest::SandboxTest;

namespace {

template <size_t N> QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1); // keeps embedded NULs
}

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
    const QString windowsName = "K:\\APPDATA\\Test.ini";
};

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

TEST_F(IniFileTest, DirectModeStripsQuotesAsWindowsDoes)
{
    write("[A]\nq=\"quoted value\"\ns='single'\n");
    TIniFile direct(windowsName);
    TMemIniFile mem(windowsName);
    EXPECT_EQ(direct.ReadString("A", "q", {}), "quoted value");
    EXPECT_EQ(direct.ReadString("A", "s", {}), "single");
    EXPECT_EQ(mem.ReadString("A", "q", {}), "\"quoted value\"");
}

TEST_F(IniFileTest, NewFileIsWrittenWithCrLfAndSavedOnlyOnUpdate)
{
    // A file yet to be made keeps the case of its name as written.
    const QString local = sandbox.tavodrive() + "/Appdata/Test.ini";
    TMemIniFile ini(windowsName);
    ini.WriteString("Sect", "k", "v");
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
    EXPECT_EQ(readAll(sandbox.tavodrive() + "/Appdata/test.ini"), QByteArray("[A]\r\ne=\x80\r\n"));
}

TEST_F(IniFileTest, AnsiFileTurnsUtf8RatherThanLosingACharacter)
{
    const QString local = write("[A]\r\nnaam=Caf\xE9\r\n");
    TIniFile ini(windowsName);
    ASSERT_TRUE(ini.WriteString("A", "pools", QString::fromUtf8("Łódź")));
    EXPECT_EQ(readAll(local), Utf8Bom() + QByteArray("[A]\r\nnaam=Café\r\npools=Łódź\r\n"));
    EXPECT_EQ(ini.ReadString("A", "pools", {}), QString::fromUtf8("Łódź"));
}

TEST_F(IniFileTest, DamagedFileIsReadAsFarAsItGoesAndNothingIsLostOnSave)
{
    // A truncated UTF-8 file: a cut-off header, a key without line end, a
    // character cut in half, stray binary bytes and a NUL.
    const QByteArray damaged = bytes("[Good]\r\n"
                                     "naam=Caf\xC3\xA9\r\n"
                                     "stad=Z\xC3\xBCrich \xE2\x82\xAC\r\n"
                                     "bin=\x01\x02\x00\xFF\r\n"
                                     "[Broken\r\n"
                                     "key=in broken\r\n"
                                     "[Last]\r\n"
                                     "cut=ab\xC3");
    const QString local = write(damaged);
    TMemIniFile ini(windowsName);
    EXPECT_EQ(ini.Encoding(), IniEncoding::Utf8);
    EXPECT_EQ(ini.ReadString("Good", "naam", {}), QString::fromUtf8("Café"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Good", "Last"}));
    // The key under the damaged header belongs to the section before it.
    EXPECT_EQ(ini.ReadString("Good", "key", {}), "in broken");
    EXPECT_TRUE(ini.ValueExists("Last", "cut"));

    ini.WriteString("Good", "nieuw", "1");
    ini.WriteString("Last", "na", "2");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readAll(local), bytes("[Good]\r\n"
                                    "naam=Caf\xC3\xA9\r\n"
                                    "stad=Z\xC3\xBCrich \xE2\x82\xAC\r\n"
                                    "bin=\x01\x02\x00\xFF\r\n"
                                    "[Broken\r\n"
                                    "key=in broken\r\n"
                                    "nieuw=1\r\n"
                                    "[Last]\r\n"
                                    "cut=ab\xC3\r\n"
                                    "na=2\r\n"));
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
        EXPECT_TRUE(readAll(local).startsWith(content));
    }
}

TEST_F(IniFileTest, SaveIntoAMissingFolderFailsWithAMessageAndKeepsTheData)
{
    TMemIniFile ini("K:\\NoSuchFolder\\x.ini");
    ini.WriteString("A", "b", "c");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(ini.LastError().contains("K:\\NoSuchFolder\\x.ini")) << ini.LastError().toStdString();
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

TEST_F(IniFileTest, StringsRoundTripForSettingsKeptElsewhere)
{
    TMemIniFile ini(QString{});
    ini.SetStrings({"[S]", "a=1", "; note", "b=2"});
    EXPECT_EQ(ini.ReadString("s", "B", {}), "2");
    ini.WriteString("S", "c", "3");
    EXPECT_EQ(ini.GetStrings(), QStringList({"[S]", "a=1", "; note", "b=2", "c=3"}));
    TMemIniFile copy(QString{});
    copy.SetBytes(ini.GetBytes());
    EXPECT_EQ(copy.GetStrings(), ini.GetStrings());
}

TEST(CodePage, Windows1252RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xE9), QChar(0xE9));
    QByteArray back;
    EXPECT_TRUE(EncodeWindows1252(text, back));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(FitsWindows1252(QString::fromUtf8("Łódź")));
    EXPECT_TRUE(FitsWindows1252(QString::fromUtf8("Café €")));
}

} // namespace
