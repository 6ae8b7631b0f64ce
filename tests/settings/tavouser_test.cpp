/*
 * Exercises the user settings: editing comma-separated project sets, reading and writing the
 * user's ini file in full or for the session only, the bulk import indexes, the listings and the
 * encrypted package. Most tests write a file on the sandbox drive, run one read or write and then
 * compare the record, the raw file and the messages shown. Passwords are held and stored encoded,
 * and a password typed in plain form is encoded on writing. Missing keys, damaged values and
 * unusable files each have their own outcome, which the tests keep apart.
 */
#include "settings/encryptedini.h"
#include "settings/settingsfiles.h"
#include "settings/tavouser.h"
#include "settingstest.h"

#include "foundation/tcrypt.h"
#include "platform/inifile.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// This and the next constant name the same file, once as the settings code sees it and once
// relative to the sandbox drive for the test helpers. They have to change together.
const QString kUserIni = QStringLiteral("K:\\Appdata\\users\\testuser\\tavo\\tavo.ini");
const QString kUserIniRelative = QStringLiteral("Appdata/users/testuser/tavo/tavo.ini");

// ---- comma sets ----

struct CommaCase
{
    QString list;
    QString value;
    QString added;   // the list after CommaSetAdd
    QString deleted; // the list after CommaSetDelete
};

class CommaSetTest : public ::testing::TestWithParam<CommaCase>
{
};

// Adding leaves a list that already holds the item exactly as it is, gaps included. An item counts
// only as a whole: adding 102 to 1010,1020 gives 1010,1020,102, and deleting 102 from 1010,1020
// removes nothing. An empty value neither adds nor deletes.
TEST_P(CommaSetTest, WorksOnWholeItems)
{
    const CommaCase& c = GetParam();
    QString list = c.list;
    CommaSetAdd(list, c.value);
    EXPECT_EQ(list, c.added);
    // Both functions edit the list in place, so deletion has to start again from the original.
    list = c.list;
    CommaSetDelete(list, c.value);
    EXPECT_EQ(list, c.deleted);
}

INSTANTIATE_TEST_SUITE_P(
    Items, CommaSetTest,
    ::testing::Values(CommaCase{"1010,1020", "1020", "1010,1020", "1010"},
                      // 102 is a project of its own, not a part of 1020.
                      CommaCase{"1010,1020", "102", "1010,1020,102", "1010,1020"},
                      CommaCase{"1020,102", "102", "1020,102", "1020"}, CommaCase{"", "1010", "1010", ""},
                      CommaCase{"1010,1020,1030", "1020", "1010,1020,1030", "1010,1030"},
                      CommaCase{"1010,1020,1030", "1010", "1010,1020,1030", "1020,1030"},
                      CommaCase{"1010,1020,1030", "1030", "1010,1020,1030", "1010,1020"},
                      CommaCase{"1010,1020,1030", "9999", "1010,1020,1030,9999", "1010,1020,1030"},
                      // Deleting removes every copy, any case, and the empty items around it.
                      CommaCase{"a12,,A12,b", "a12", "a12,,A12,b", "b"},
                      CommaCase{"1010", "", "1010", "1010"}));

// ---- the record ----

class TavoUserTest : public tavotest::SettingsTest
{
protected:
    // A record with every field that the user file keeps set.
    static TTavoUser fullUser()
    {
        // Init comes first, so that fields not set below, such as the user level, have their
        // defaults.
        TTavoUser u;
        u.Init();
        u.ApplicationExename = "tavo";
        u.UserID = "JB";
        u.Username = "jbakker";
        u.Myname = "Jan Bakker";
        u.MyFirstname = "Jan";
        u.MyLastname = "Bakker";
        u.MyInitials = "J.B.";
        u.MyEmail = "jan@kantoor.nl";
        u.Author = "JBA";
        u.MyGoogleLocation = QStringLiteral("Stationsweg 1, Zoetermeer");
        u.MyProjectsSet = "1010,1020";
        u.MyProjectsWwwSet = "1020";
        u.MyFolderindex = 3;
        u.MyLastProject = QStringLiteral("1020 Verbouw café");
        u.MyLastAlias = "tekeningen";
        u.MyLastTabStr = "Documenten";
        u.MyTavoPort = "K:\\Tavoport\\jbakker";
        u.MyDropbox = "C:\\Users\\jbakker\\Dropbox";
        u.MyAppSroot = "K:\\Apps";
        u.MenuOptions = "AbCdE";
        u.MySmsUser = "kantoor";
        u.MySmsFrom = "Kantoor";
        // Stored encoded, because that is the form a read returns and the comparison is on plain
        // strings. This relies on encrypt giving the same text each time for the same arguments.
        u.MySmsPassword = TCrypt::encrypt("sms-geheim", "", "0001");
        u.MyFtpSite = "ftp.kantoor.nl";
        u.MyFtpUser = "web";
        u.MyFtpPassword = TCrypt::encrypt(QStringLiteral("ftp wachtwoord é"), "", "0001");
        u.MyFtpPasswords = "K:\\Web\\%1\\wachtwoorden.txt";
        u.MyFtpDir = "/www";
        u.MyFtpProjTemplDir = "/www/sjablonen";
        u.MyAutoTrashTavoport = true;
        // This and the menu mode differ from 0, the value a failed read falls back to, so a lost
        // value is noticed.
        u.MyDarkmode = 1;
        u.MyMenuMode = 2;
        return u;
    }

    QString fileText() const { return QString::fromUtf8(readDriveFile(kUserIniRelative)); }
};

void expectSameStoredValues(const TTavoUser& a, const TTavoUser& b)
{
    // Compares only values that travel through the file. The user level, the temporary folder and
    // the publish marks are left out. A new stored field needs a line here and a value in
    // fullUser, or the round trips will not cover it.
    EXPECT_EQ(a.UserID, b.UserID);
    EXPECT_EQ(a.Username, b.Username);
    EXPECT_EQ(a.Myname, b.Myname);
    EXPECT_EQ(a.MyFirstname, b.MyFirstname);
    EXPECT_EQ(a.MyLastname, b.MyLastname);
    EXPECT_EQ(a.MyInitials, b.MyInitials);
    EXPECT_EQ(a.MyEmail, b.MyEmail);
    EXPECT_EQ(a.Author, b.Author);
    EXPECT_EQ(a.MyGoogleLocation, b.MyGoogleLocation);
    EXPECT_EQ(a.MyProjectsSet, b.MyProjectsSet);
    EXPECT_EQ(a.MyProjectsWwwSet, b.MyProjectsWwwSet);
    EXPECT_EQ(a.MyFolderindex, b.MyFolderindex);
    EXPECT_EQ(a.MyLastProject, b.MyLastProject);
    EXPECT_EQ(a.MyLastAlias, b.MyLastAlias);
    EXPECT_EQ(a.MyLastTabStr, b.MyLastTabStr);
    EXPECT_EQ(a.MyTavoPort, b.MyTavoPort);
    EXPECT_EQ(a.MyDropbox, b.MyDropbox);
    EXPECT_EQ(a.MyAppSroot, b.MyAppSroot);
    EXPECT_EQ(a.MenuOptions, b.MenuOptions);
    EXPECT_EQ(a.MySmsUser, b.MySmsUser);
    EXPECT_EQ(a.MySmsFrom, b.MySmsFrom);
    EXPECT_EQ(a.MySmsPassword, b.MySmsPassword);
    EXPECT_EQ(a.MyFtpSite, b.MyFtpSite);
    EXPECT_EQ(a.MyFtpUser, b.MyFtpUser);
    EXPECT_EQ(a.MyFtpPassword, b.MyFtpPassword);
    EXPECT_EQ(a.MyFtpPasswords, b.MyFtpPasswords);
    EXPECT_EQ(a.MyFtpDir, b.MyFtpDir);
    EXPECT_EQ(a.MyFtpProjTemplDir, b.MyFtpProjTemplDir);
    EXPECT_EQ(a.MyAutoTrashTavoport, b.MyAutoTrashTavoport);
    EXPECT_EQ(a.MyDarkmode, b.MyDarkmode);
    EXPECT_EQ(a.MyMenuMode, b.MyMenuMode);
}

TEST_F(TavoUserTest, InitSetsTheDefaults)
{
    TTavoUser u;
    // Set before Init to show that the project titles survive it.
    u.MyProjectTitles = QStringList{"blijft"};
    u.Init();
    EXPECT_EQ(u.Userlevel, 4);
    EXPECT_EQ(u.MySearchEngine, QString::fromLatin1(DefaultSearchEngineUrl));
    EXPECT_FALSE(u.MyTempDir.isEmpty());
    EXPECT_EQ(u.MyProjectTitles, QStringList{"blijft"});
    for (const QString& location : {u.RoamingIni, u.RoamingIniTavo, u.ServerIni, u.ServerIniTavo}) {
        EXPECT_TRUE(location.endsWith(".ini")) << location.toStdString();
        // A percent sign left over would mean that a variable in the location was not filled in.
        EXPECT_FALSE(location.contains('%')) << location.toStdString();
    }
    // The server location is specific to the user, so it has to contain the name of the test user.
    EXPECT_TRUE(u.ServerIniTavo.contains("testuser")) << u.ServerIniTavo.toStdString();
}

TEST_F(TavoUserTest, WrittenAndReadBackKeepsEveryValueWithPasswordsEncoded)
{
    TTavoUser user = fullUser();
    // Held in plain form (as typed); the file must still get the encoded form.
    user.MySmsPassword = "sms-geheim";
    // The user's folder must exist: a missing one is an error, not a lost write.
    EXPECT_THROW(UserIniWrite(user, kUserIni), IniFileError);
    // Drops whatever the failed write reported, so that the next comparison sees only the messages
    // of the write that succeeds.
    ui.Clear();
    QDir().mkpath(sandbox.tavodrive() + "/Appdata/users/testuser/tavo");
    UserIniWrite(user, kUserIni);
    // The notice belongs to a file that did not exist yet; the password test below writes over an
    // existing one and gets no such message.
    EXPECT_EQ(ui.MessageTexts(), QStringList{"New UserInifilename (" + kUserIni + ")"});

    const QString text = fileText();
    EXPECT_FALSE(text.contains("sms-geheim")) << text.toStdString();
    EXPECT_FALSE(text.contains("ftp wachtwoord")) << text.toStdString();
    // Opened after the write, because the object works on a copy in memory that it loads when it
    // is made.
    TMemIniFile ini(kUserIni);
    // The SMS password was plain and the FTP password already encoded. Both must end up encoded
    // exactly once.
    EXPECT_EQ(ini.ReadString("SMS", "SMSpassword", ""), TCrypt::encrypt("sms-geheim", "", "0001"));
    EXPECT_EQ(ini.ReadString("FTP", "FTPpassword", ""), fullUser().MyFtpPassword);
    // The account lines replace those of the user sections: one of each.
    EXPECT_EQ(text.count("smspassword", Qt::CaseInsensitive), 1);
    // The equals sign keeps keys that only begin with this name out of the count.
    EXPECT_EQ(text.count("ftppassword=", Qt::CaseInsensitive), 1);

    TTavoUser read;
    // A key missing from the file leaves the field as it was, so the record needs its defaults
    // before the read.
    read.Init();
    read.IniRead(kUserIni);
    expectSameStoredValues(read, fullUser());
    EXPECT_EQ(read.UserIniFilename, kUserIni);
    EXPECT_EQ(TCrypt::decrypt(read.MySmsPassword), "sms-geheim");
    EXPECT_EQ(TCrypt::decrypt(read.MyFtpPassword), QStringLiteral("ftp wachtwoord é"));
    // The time must have three digits of milliseconds and a numeric offset such as +02:00; a
    // closing Z does not match.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)")
                    .match(ini.ReadString("MyLeaveTime", "LeaveTime", ""))
                    .hasMatch());

    // Writing the read record again changes no stored value.
    read.IniWrite(kUserIni);
    TTavoUser again;
    again.Init();
    again.IniRead(kUserIni);
    expectSameStoredValues(again, fullUser());
}

// A password with a character the stored form cannot keep would come back
// with "?" and fail to log in: writing refuses it with one message and keeps
// the stored password; every other password is stored and reads back.
TEST_F(TavoUserTest, PasswordTheCodePageCannotHoldIsRefusedAndTheStoredOneKept)
{
    struct Case
    {
        QString ftp;
        QString sms;
        // The exact messages in order; an empty list means that both passwords are accepted.
        QStringList messages;
    };
    const QString refusedFtp =
        "Het FTP-wachtwoord bevat een teken dat niet bewaard kan worden (%1). Kies een "
        "wachtwoord zonder dit teken; het bewaarde wachtwoord blijft zoals het was.";
    // The first case refuses only the FTP password and the second only the SMS password, so one
    // refusal must not hold back the other. The second also has two unusable characters, which are
    // named together in one message. The last case shows that characters outside ASCII, such as
    // the euro sign, are not refused as such.
    const Case cases[] = {
        {QStringLiteral("Ωmega"), QStringLiteral("sms"), {refusedFtp.arg(QStringLiteral("Ω"))}},
        {QStringLiteral("ftp"),
         QStringLiteral("ĳzer😀"),
         {QStringLiteral("Het SMS-wachtwoord bevat een teken dat niet bewaard kan worden (ĳ😀). Kies een "
                         "wachtwoord zonder dit teken; het bewaarde wachtwoord blijft zoals het was.")}},
        {QStringLiteral("€uro Ærø"), QStringLiteral("sms é"), {}},
    };
    QDir().mkpath(sandbox.tavodrive() + "/Appdata/users/testuser/tavo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ftp.toStdString() + " / " + c.sms.toStdString());
        // Puts the known passwords back in the file, since a refused password is checked against
        // the stored one and the previous case may have replaced it.
        UserIniWrite(fullUser(), kUserIni);
        // In the first round the write above creates the file and reports that, which is not part
        // of the expected messages.
        ui.Clear();
        TTavoUser user = fullUser();
        user.MyFtpPassword = c.ftp;
        user.MySmsPassword = c.sms;

        UserIniWrite(user, kUserIni);

        EXPECT_EQ(ui.MessageTexts(), c.messages);
        TTavoUser read;
        read.Init();
        read.IniRead(kUserIni);
        // The expected result follows from the same character test, while the messages in the
        // table are written out by hand and so check it separately.
        const bool ftpRefused = !TCrypt::UnencodableCharacters(c.ftp).isEmpty();
        const bool smsRefused = !TCrypt::UnencodableCharacters(c.sms).isEmpty();
        EXPECT_EQ(TCrypt::decrypt(read.MyFtpPassword),
                  ftpRefused ? QStringLiteral("ftp wachtwoord é") : c.ftp);
        EXPECT_EQ(TCrypt::decrypt(read.MySmsPassword), smsRefused ? QStringLiteral("sms-geheim") : c.sms);
    }
}

TEST_F(TavoUserTest, GarbageInADisplayModeFallsBackWithALogLine)
{
    const QString log = createUserLog();
    // Menumode=2x shows that a leading digit is not enough: the whole value must be a number, or
    // it becomes 0 and not 2.
    writeDriveFile(kUserIniRelative, "[User]\r\nUsername=jbakker\r\nUserlevel=veel\r\n"
                                     "[Displaymode]\r\nDarkmode=donker\r\nMenumode=2x\r\n"
                                     "[FTP]\r\nFTPSite=ftp.kantoor.nl\r\n");
    TTavoUser u;
    u.Init();
    u.IniRead(kUserIni);
    EXPECT_EQ(u.MyDarkmode, 0);
    EXPECT_EQ(u.MyMenuMode, 0);
    // The damaged level leaves the default that Init has set.
    EXPECT_EQ(u.Userlevel, 4);
    // The read went on past the damaged lines.
    EXPECT_EQ(u.Username, "jbakker");
    EXPECT_EQ(u.MyFtpSite, "ftp.kantoor.nl");
    const QString logText = QString::fromUtf8(readDriveFile(log));
    EXPECT_TRUE(logText.contains("Darkmode=donker")) << logText.toStdString();
    EXPECT_TRUE(logText.contains("Menumode=2x")) << logText.toStdString();
    // Damaged values go to the log only; the user is not interrupted with a message.
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(TavoUserTest, ReadDefaultsForAnAlmostEmptyFile)
{
    writeDriveFile(kUserIniRelative, "[User]\r\nMyname=Piet\r\n");
    TTavoUser u;
    u.Init();
    u.MyLastProject = "1010";
    u.IniRead(kUserIni);
    EXPECT_EQ(u.Myname, "Piet");
    // Without marks in the file, out becomes P and in becomes X.
    EXPECT_EQ(u.DefaultPublishOut, "P");
    EXPECT_EQ(u.DefaultPublishIn, "X");
    EXPECT_TRUE(u.MyAutoTrashTavoport);
    EXPECT_EQ(u.MyLastProject, "1010"); // a missing key keeps the current value
    EXPECT_EQ(u.MySearchEngine, QString::fromLatin1(DefaultSearchEngineUrl));
}

TEST_F(TavoUserTest, ReadAndWriteThroughTheExactKeys)
{
    // The section names are in a different case from the ones asked for below, so they have to be
    // matched ignoring case.
    writeDriveFile(kUserIniRelative, "[location]\r\nMyProjectspath=K:\\Eigen\r\nImportScans=K:\\Scans\r\n"
                                     "[USER]\r\nMenuOptions=AbC\r\nDefaultPublishOut=Q\r\nUserlevel=32\r\n");
    TTavoUser u;
    u.Init();
    u.IniRead(kUserIni);
    EXPECT_EQ(u.MyProjects, "K:\\Eigen");
    EXPECT_EQ(u.MyScans, "K:\\Scans");
    EXPECT_EQ(u.Userlevel, 32);
    EXPECT_EQ(u.DefaultPublishOut, "Q");

    // Written back: the chosen mark and the read-only keys stay as the file has them.
    u.MyProjects = "K:\\Anders";
    u.Userlevel = 1;
    u.IniWrite(kUserIni);
    TMemIniFile ini(kUserIni);
    EXPECT_EQ(ini.ReadString("User", "DefaultPublishOut", ""), "Q");
    EXPECT_FALSE(ini.ValueExists("User", "DefaultPublishIn")); // read as "X", so not written
    EXPECT_EQ(ini.ReadString("Location", "MyProjectspath", ""), "K:\\Eigen");
    EXPECT_EQ(ini.ReadString("User", "Userlevel", ""), "32");
    // The search engine is still the default, and then no section is written for it.
    EXPECT_FALSE(ini.SectionExists("MySearchEngine"));
    // The write also notes the path of the file it went to.
    EXPECT_EQ(ini.ReadString("Lastwrite", "Inifilename", ""), kUserIni);
    EXPECT_EQ(ini.ReadString("MyLeaveTime", "MyAutoTrashTavoport", ""), "1");
}

TEST_F(TavoUserTest, PublishMarksAreWrittenOnlyAsDefaults)
{
    // The writes below stay in this object's memory, and both calls work on the same contents, so
    // the second one adds to the first.
    TMemIniFile ini(kUserIni);
    TTavoUser u;
    u.DefaultPublishOut = "Q";
    // A mark of the user's own, such as Q, is not written, while the untouched mark for in is
    // written as X. After clearing, the mark for out is written as its default P.
    u.IniWriteVars(&ini);
    EXPECT_FALSE(ini.ValueExists("User", "DefaultPublishOut"));
    EXPECT_EQ(ini.ReadString("User", "DefaultPublishIn", ""), "X");
    u.DefaultPublishOut.clear();
    u.IniWriteVars(&ini);
    EXPECT_EQ(ini.ReadString("User", "DefaultPublishOut", ""), "P");
    u.IniWriteVars(nullptr); // nothing to write to: nothing happens
}

TEST_F(TavoUserTest, SessionWriteKeepsTheLastProjectWhenEmpty)
{
    writeDriveFile(kUserIniRelative, "[Activity]\r\nMyLastProject=1020 Oud\r\nMyLastTabStr=Post\r\n");
    TTavoUser u;
    // The last project and tab stay empty in this record. The session write must skip them, so the
    // file keeps 1020 Oud and Post, while the alias and the project set are added.
    u.MyLastAlias = "alias";
    u.MyProjectsSet = "1010";
    u.IniWriteSession(kUserIni);
    EXPECT_TRUE(ui.MessageTexts().isEmpty()); // the file exists
    TTavoUser r;
    r.IniReadSession(kUserIni);
    EXPECT_EQ(r.MyLastProject, "1020 Oud");
    EXPECT_EQ(r.MyLastTabStr, "Post");
    EXPECT_EQ(r.MyLastAlias, "alias");
    EXPECT_EQ(r.MyProjectsSet, "1010");
}

TEST_F(TavoUserTest, MissingFilesAreReportedAndChangeNothing)
{
    TTavoUser u = fullUser();
    u.IniRead(kUserIni);
    u.IniReadSession(kUserIni);
    const QString expected = "TAVOuser bestaat niet!:\n(" + kUserIni + ")";
    // Both reads give the same message, so it is expected twice. The extra parentheses are needed
    // because the preprocessor would otherwise split the macro arguments at the comma between the
    // braces.
    EXPECT_EQ(ui.MessageTexts(), (QStringList{expected, expected}));
    expectSameStoredValues(u, fullUser());
    EXPECT_FALSE(driveFileExists(kUserIniRelative));
}

TEST_F(TavoUserTest, ImportIndexes)
{
    TTavoUser u;
    // The 9 is not among the expected results, so an output that was not set is noticed.
    qint32 ignore = 9, prnr = 9, aut = 9, date = 9;
    // No file: nothing written, defaults and a timed notice when reading.
    u.IniWriteImportIndex(kUserIni, 1, 2, 3, 4);
    EXPECT_FALSE(driveFileExists(kUserIniRelative));
    u.IniReadImportIndex(kUserIni, ignore, prnr, aut, date);
    EXPECT_EQ((QList<qint32>{ignore, prnr, aut, date}), (QList<qint32>{0, -1, -1, -1}));
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Waardes voor Bulkimport niet gevonden !"});
    ui.Clear();

    // A file without the section: the defaults, no notice.
    writeDriveFile(kUserIniRelative, "[User]\r\nMyname=x\r\n");
    ignore = prnr = aut = date = 9;
    u.IniReadImportIndex(kUserIni, ignore, prnr, aut, date);
    EXPECT_EQ((QList<qint32>{ignore, prnr, aut, date}), (QList<qint32>{0, -1, -1, -1}));
    EXPECT_TRUE(ui.MessageTexts().isEmpty());

    // Four different numbers, so that two indexes stored under each other's key would show. The
    // section does not exist yet and is added to the existing file.
    u.IniWriteImportIndex(kUserIni, 2, 0, 5, 1);
    u.IniReadImportIndex(kUserIni, ignore, prnr, aut, date);
    EXPECT_EQ((QList<qint32>{ignore, prnr, aut, date}), (QList<qint32>{2, 0, 5, 1}));
    EXPECT_TRUE(fileText().contains("IndexIgnore=2"));
}

TEST_F(TavoUserTest, PublishEnabledNeedsSiteAndPassword)
{
    TTavoUser u;
    // Each half is tried without the other: first a site without a password, at the end a password
    // without a site. No FTP user is set at all, so that does not count towards the answer.
    u.MyFtpSite = "ftp.kantoor.nl";
    EXPECT_FALSE(u.PublishEnabled());
    u.MyFtpPassword = TCrypt::encrypt("x", "", "0001");
    EXPECT_TRUE(u.PublishEnabled());
    u.MyFtpSite.clear();
    EXPECT_FALSE(u.PublishEnabled());
}

TEST_F(TavoUserTest, ListingsMaskPasswords)
{
    TTavoUser u = fullUser();
    // Fixed here because the value from Init depends on the machine.
    u.MyTempDir = "/tmp/jb";
    QStringList tell;
    u.Tell(tell);
    EXPECT_EQ(tell.first(), "UseriniFilename=");
    EXPECT_TRUE(tell.contains("Thisuser=4"));
    EXPECT_TRUE(tell.contains("MyApsRoot=K:\\Apps"));
    EXPECT_TRUE(tell.contains(QStringLiteral("MyFtpPassword=") + kPasswordMask));
    EXPECT_TRUE(tell.contains(QStringLiteral("MySmsPassword=") + kPasswordMask));
    // The encoded form has to stay out as well, since decrypt turns it back into the password.
    EXPECT_FALSE(tell.join('\n').contains(u.MyFtpPassword));
    EXPECT_EQ(tell.last(), "MyMenumode=2");
    // The two listings have the same number of lines but a different order: here the temporary
    // folder is third from the end, while Test puts it last, after the menu mode.
    EXPECT_EQ(tell.at(tell.size() - 3), "MyTempDir=/tmp/jb");

    QStringList test;
    // An emptied password must be listed as empty and not masked, which the last check looks for.
    u.MySmsPassword.clear();
    u.Test(test);
    EXPECT_EQ(test.size(), tell.size());
    EXPECT_EQ(test.last(), "MyTempDir=/tmp/jb");
    EXPECT_EQ(test.at(test.size() - 2), "MyMenumode=2");
    EXPECT_TRUE(test.contains("MySmsPassword="));
}

TEST_F(TavoUserTest, EncryptedPackageRoundTripAndWrongKey)
{
    // The package key comes from the environment, so it has to be set before the package is
    // written or read.
    qputenv(kSettingsPackageKeyVariable, "0123456789abcdefghijklmnopqrstuv");
    const QString package = "K:\\Appdata\\AllInOne.ixi";
    const TTavoUser user = fullUser();
    // The steps after this read the package, so the test stops here if it was not written.
    ASSERT_TRUE(user.IniEncryptedWrite(package));
    EXPECT_FALSE(readDriveFile("Appdata/AllInOne.ixi").contains("Bakker"));

    TTavoUser read;
    read.Init();
    ASSERT_TRUE(read.IniEncryptedRead(package));
    expectSameStoredValues(read, user);

    // The same characters in reverse order, so the length stays equal and the read can only fail
    // on the key itself.
    qputenv(kSettingsPackageKeyVariable, "vutsrqponmlkjihgfedcba9876543210");
    TTavoUser other;
    other.Init();
    // Shows that a read that fails changes nothing: the package holds Jan Bakker, but this name
    // must stay.
    other.Myname = "blijft";
    QString error;
    EXPECT_FALSE(other.IniEncryptedRead(package, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(other.Myname, "blijft");

    EXPECT_FALSE(other.IniEncryptedRead("K:\\Appdata\\weg.ixi"));
    // A missing package is reported to the user even though no error text was asked for.
    EXPECT_EQ(ui.MessageTexts().last(), "TAVOuser(E): (K:\\Appdata\\weg.ixi) bestaat niet!");
}

} // namespace
