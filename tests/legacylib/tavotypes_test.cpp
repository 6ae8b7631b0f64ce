#include "legacytest.h"

#include "legacylib/tavotypes.h"

#include "foundation/pathtemplates.h"
#include "platform/inifile.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "support/meanwhileanswers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

const QString kIni = QStringLiteral("K:\\Appdata\\settings.ini");
const QString kIniRelative = QStringLiteral("Appdata/settings.ini");

// Every key the system records read, once.
const QByteArray kSystemIni =
    "[Database]\nDriver=MYSQL\n"
    "[MySQL]\nProvider=p\nServer=db.local\nPort=3306\nDatabase=tavo\nUser=u\nLink=0001AB\n"
    "[Company]\nprnrwidth=6\nnumberwidth=4\nMyCompanyWebDocsLocation=cw\nAutoWriteStructure=1\n"
    "[Location]\nProjectIndexPath=K:\\Index\nSearchroot=K:\\Tekst\nIngekomenroot=K:\\In\n"
    "Publroot=K:\\Publ\nPublPre=pp\nPublPost=po\nTemplates=K:\\Templates\nIcons=K:\\Icons\n"
    "Appsroot=K:\\Apps\nScansroot=K:\\Scans\nFTProot=ftp://x\nHttpWWWRoot=http://x\n"
    "TempHtmlLocation=K:\\Temp\nMailPre=mp\nMailPost=mo\nPublishforward=1\nWerkroot=K:\\Werk\n"
    "[Setting]\nReferenceStr=ref\n[Application]\nAppAdres=adres\nAppversie=1.2\n";

// The system fields the two generations share, as text.
QStringList systemFields(const tavo::TTavoSystem& s)
{
    return {s.SystemIniFilename,
            s.DBDriver,
            s.DBProvider,
            s.DBServer,
            s.DBPort,
            s.DBDatabase,
            s.DBUser,
            s.DBLink,
            QString::number(s.Def_prnrbr),
            QString::number(s.Def_nrbr),
            QString::number(s.Def_nrbrDisplayWidth),
            s.IndexRoot,
            s.SearchRoot,
            s.IngekomenRoot,
            s.HistoryRoot,
            s.Publroot,
            s.PublPre,
            s.PublPost,
            s.TemplatesRoot,
            s.IconsRoot,
            s.AppsRoot,
            s.AppDatapath,
            s.ScansRoot,
            s.FtpRoot,
            s.HttpWWWroot,
            s.TempHtmlRoot,
            s.MailPre,
            s.MailPost,
            s.Publishforward,
            s.ReferenceStr,
            s.AppAdres,
            s.AppVersie,
            s.MyCompanyWebDocsLocation,
            QString::number(s.autoWriteStructure),
            s.FilenameIni};
}

// Index of HistoryRoot in systemFields.
constexpr int kHistoryField = 14;

struct HistoryCase
{
    const char* keys;  // the [Location] history lines
    const char* newer; // what the newer record reads
    const char* older; // what the older record reads
};

class LegacySystemHistory : public LegacyTest, public ::testing::WithParamInterface<HistoryCase>
{
};

// Same file, both generations: every shared field equal, except the history
// root when both history keys are present (the older build lets the English
// key win).
TEST_P(LegacySystemHistory, OnlyTheHistoryKeyOrderDiffers)
{
    const HistoryCase& c = GetParam();
    QByteArray text = kSystemIni;
    text.replace("[Location]\n", "[Location]\n" + QByteArray(c.keys));
    writeDriveFile(kIniRelative, text);
    tavo::TTavoSystem newer;
    newer.HistoryRoot = "before";
    newer.IniRead(kIni);
    legacy::TTavoSystem older;
    older.HistoryRoot = "before";
    older.IniRead(kIni);

    QStringList a = systemFields(newer), b = systemFields(older);
    EXPECT_EQ(a[kHistoryField], QString::fromLatin1(c.newer));
    EXPECT_EQ(b[kHistoryField], QString::fromLatin1(c.older));
    a.removeAt(kHistoryField);
    b.removeAt(kHistoryField);
    EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Keys, LegacySystemHistory,
                         ::testing::Values(HistoryCase{"", "before", "before"},
                                           HistoryCase{"Historieroot=H1\n", "H1", "H1"},
                                           HistoryCase{"Historyroot=H2\n", "H2", "H2"},
                                           HistoryCase{"Historieroot=H1\nHistoryroot=H2\n", "H1", "H2"}));

TEST_F(LegacyTest, SystemReadLeavesTheRunsDatabaseDriverAlone)
{
    writeDriveFile(kIniRelative, "[Database]\nDriver=mssql\n");
    tavo::TDatabaseRun database;
    database.DatabaseDriver = "MYSQL";
    legacy::TTavoSystem older;
    older.IniRead(kIni, &database);
    EXPECT_EQ(older.DBDriver, "mssql");
    EXPECT_EQ(database.DatabaseDriver, "MYSQL");
    tavo::TTavoSystem newer;
    newer.IniRead(kIni, &database);
    EXPECT_EQ(database.DatabaseDriver, "MSSQL");
}

// The listings: the older one has no work root and no chart folders and
// shows the password line without a value; the check adds the web documents
// location and has no work root.
TEST_F(LegacyTest, SystemListingsSideBySide)
{
    writeDriveFile(kIniRelative, kSystemIni);
    legacy::TTavoSystem older;
    older.IniRead(kIni);
    tavo::TTavoSystem newer = older;
    older.MyCompanyWebDocsLocation.clear();
    newer.MyCompanyWebDocsLocation.clear();

    QStringList newerTell, olderTell;
    newer.Tell(newerTell);
    older.Tell(olderTell);
    QStringList expected = newerTell;
    expected.removeIf(
        [](const QString& line) { return line.startsWith("Werkroot=") || line.startsWith("Chart"); });
    expected.replaceInStrings(QRegularExpression("^MYSQLLink=.*$"), "MYSQLLink=");
    EXPECT_EQ(olderTell, expected);
    EXPECT_TRUE(newerTell.contains("MYSQLLink=********"));

    QStringList newerTest, olderTest;
    newer.Test(newerTest);
    older.Test(olderTest);
    EXPECT_TRUE(newerTest.contains("Werkroot: Directory (K:\\Werk) does not exist"));
    expected = newerTest;
    expected.removeAll("Werkroot: Directory (K:\\Werk) does not exist");
    expected.insert(expected.size(), "MyCompanyWebDocsLocation:  must not be empty");
    EXPECT_EQ(olderTest, expected);
}

TEST_F(LegacyTest, SystemCheckOfAnEmptyRecordPutsTheWebDocsLineBeforeTheMailTexts)
{
    legacy::TTavoSystem older;
    older.DBDriver = "MYSQL";
    QStringList lines;
    older.Test(lines);
    const qsizetype webDocs = lines.indexOf("MyCompanyWebDocsLocation:  must not be empty");
    ASSERT_GE(webDocs, 0);
    EXPECT_EQ(lines.at(webDocs - 1), "TempHtmlRoot:  must not be empty");
    EXPECT_EQ(lines.at(webDocs + 1), "MailPre:  must not be empty");
    EXPECT_FALSE(lines.join('\n').contains("Werkroot"));
}

struct CompanyCase
{
    const char* ini;
    const char* newer;
    const char* older;
};

class LegacyCompany : public LegacyTest, public ::testing::WithParamInterface<CompanyCase>
{
};

// Only the network settings file differs: without CompanyDataPath the older
// record keeps what it had.
TEST_P(LegacyCompany, OnlyTheNetworkSettingsFileDiffers)
{
    const CompanyCase& c = GetParam();
    writeDriveFile(kIniRelative,
                   "[Company]\nCompanyName=Bureau\nMyOrgFax=010\nCompanyCity=Delft\n" + QByteArray(c.ini));
    tavo::TTavoCompany newer;
    legacy::TTavoCompany older;
    newer.CompanySettings = older.CompanySettings = "kept.ini";
    newer.IniRead(kIni);
    older.IniRead(kIni);
    EXPECT_EQ(newer.CompanySettings, c.newer);
    EXPECT_EQ(older.CompanySettings, c.older);
    QStringList a, b;
    newer.CompanySettings = older.CompanySettings;
    newer.Tell(a);
    older.Tell(b);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b.contains("CompanyFax=010"));
}

INSTANTIATE_TEST_SUITE_P(Keys, LegacyCompany,
                         ::testing::Values(CompanyCase{"", "k:\\Appdata\\netwtavo.ini", "kept.ini"},
                                           CompanyCase{"CompanyDataPath=K:\\n.ini\n", "K:\\n.ini",
                                                       "K:\\n.ini"}));

// ---- the user record ----

const QByteArray kUserIniText =
    "[User]\nUsername=jan\nMyname=Jan Smit\nMyFirstname=Jan\nMyLastname=Smit\n"
    "Myinitials=JS\nMyEmail=jan@x.nl\nAuthor=JS\nUserlevel=2\nUserID=7\n"
    "MenuOptions=ABC\nDefaultPublishOut=Q\nDefaultPublishIn=Y\n"
    "[Location]\nMyGoogleLocation=Delft\nMyProjectspath=K:\\P\nImportPath=K:\\I\n"
    "ImportScans=K:\\S\nDropboxpath=K:\\D\nMyAppsRoot=K:\\A\n"
    "[Activity]\nMyProjectsSet=12,1234\nMyProjectsWwwSet=12\nMyFolderindex=3\n"
    "MyLastProject=1234 Villa\nMyLastAlias=al\nMyLastTabStr=tab\n"
    "[Sms]\nSmsUser=su\nSmsFrom=sf\nSmsPassword=0001AA\n"
    "[FTP]\nFTPSite=ftp.x\nFTPuser=fu\nFTPpassword=0001BB\nFTPpasswords=pw\n"
    "FTPdir=/d\nProjTemplDir=/t\n"
    "[Displaymode]\nDarkmode=1\nMenumode=2\n[MyLeaveTime]\nMyAutoTrashTavoport=0\n";

TEST_F(LegacyTest, UserReadSideBySide)
{
    writeDriveFile(kIniRelative, kUserIniText);
    tavo::TTavoUser newer;
    newer.RoamingIni = "set";
    legacy::TTavoUser older;
    newer.IniRead(kIni);
    older.IniRead(kIni);

    // The newer fields: read only by the newer record.
    EXPECT_EQ(newer.MyDarkmode, 1);
    EXPECT_EQ(newer.MyMenuMode, 2);
    EXPECT_FALSE(newer.MyAutoTrashTavoport);
    EXPECT_EQ(older.MyDarkmode, 0);
    EXPECT_EQ(older.MyMenuMode, 0);

    // Everything else the same: the listings agree once the newer lines go.
    QStringList a, b;
    newer.Test(a);
    older.Test(b);
    a.removeIf(
        [](const QString& line) { return line.startsWith("MyDarkmode=") || line.startsWith("MyMenumode="); });
    a.replaceInStrings(QRegularExpression("^(MySmsPassword=|MyFtpPassword=|MyFtpPasswords=).*$"), "\\1");
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b.contains("MyLastProject=1234 Villa"));
    EXPECT_TRUE(b.contains("DefaultPublishOut=Q"));

    QStringList tell;
    older.Tell(tell);
    EXPECT_EQ(tell.first(), ";UseriniFilename=" + kIni);
    EXPECT_EQ(b.first(), "UseriniFilename=" + kIni);
    EXPECT_EQ(tell.last(), "MyTempDir=" + older.MyTempDir);
}

// The newer record warns when its file locations were not set before the
// read; the older start-up reads before it sets them and shows nothing.
TEST_F(LegacyTest, UserReadWithoutFileLocationsShowsNoNotice)
{
    writeDriveFile(kIniRelative, kUserIniText);
    legacy::TTavoUser older;
    older.IniRead(kIni);
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
    tavo::TTavoUser newer;
    newer.IniRead(kIni);
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"ThisUser instellingen hadden hier al geprogrammeerd moeten zijn"});
}

QStringList sectionsOf(const QString& path)
{
    tavo::TMemIniFile ini(path);
    return ini.ReadSections();
}

TEST_F(LegacyTest, UserWriterAddsNoNewerSections)
{
    legacy::TTavoUser older;
    older.Username = "jan";
    older.IniWrite(kIni);
    const QStringList sections = sectionsOf(sandbox.tavodrive() + "/" + kIniRelative);
    EXPECT_EQ(sections, (QStringList{"User", "Activity", "Location", "Sms", "FTP"}));

    tavo::TTavoUser newer;
    newer.Username = "jan";
    newer.IniWrite("K:\\Appdata\\newer.ini");
    const QStringList newerSections = sectionsOf(sandbox.tavodrive() + "/Appdata/newer.ini");
    for (const char* extra : {"Lastwrite", "MyLeaveTime", "Displaymode"})
        EXPECT_TRUE(newerSections.contains(extra)) << extra;
}

// A file written by one generation and read by the other keeps every key
// either one writes: the older record reads back all it wrote from a newer
// file, and a newer file rewritten by the older record keeps the newer keys.
TEST_F(LegacyTest, UserFilesStayReadableByBothGenerations)
{
    writeDriveFile(kIniRelative, kUserIniText);
    tavo::TTavoUser newer;
    newer.RoamingIni = "set";
    newer.IniRead(kIni);
    newer.IniWrite(kIni); // the newer build's file

    legacy::TTavoUser older;
    older.IniRead(kIni);
    older.MyLastAlias = "changed";
    older.IniWrite(kIni); // rewritten by the older build

    tavo::TTavoUser again;
    again.RoamingIni = "set";
    again.IniRead(kIni);
    EXPECT_EQ(again.MyLastAlias, "changed");
    EXPECT_EQ(again.MyDarkmode, 1);
    EXPECT_EQ(again.MyMenuMode, 2);
    EXPECT_FALSE(again.MyAutoTrashTavoport);
    QStringList a, b;
    newer.Test(a);
    again.Test(b);
    a.removeIf([](const QString& line) { return line.startsWith("MyLastAlias="); });
    b.removeIf([](const QString& line) { return line.startsWith("MyLastAlias="); });
    EXPECT_EQ(a, b);

    // And back: the older record reads the newer rewrite completely.
    again.IniWrite(kIni);
    legacy::TTavoUser back;
    back.IniRead(kIni);
    QStringList c, d;
    older.Test(c);
    back.Test(d);
    EXPECT_EQ(c, d);
}

TEST_F(LegacyTest, ImportIndexHasThreeColumnsAndNoNoticeForAMissingFile)
{
    legacy::TTavoUser older;
    qint32 ignore = 9, prnr = 9, aut = 9;
    older.IniReadImportIndex("K:\\Appdata\\none.ini", ignore, prnr, aut);
    EXPECT_EQ(ignore, 0);
    EXPECT_EQ(prnr, -1);
    EXPECT_EQ(aut, -1);
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    older.IniWriteImportIndex("K:\\Appdata\\none.ini", 1, 2, 3);
    EXPECT_FALSE(driveFileExists("Appdata/none.ini"));

    writeDriveFile(kIniRelative, "[ImportIndex]\nIndexDate=5\n");
    older.IniWriteImportIndex(kIni, 1, 2, 3);
    EXPECT_EQ(readDriveFile(kIniRelative),
              "[ImportIndex]\nIndexDate=5\nIndexIgnore=1\nIndexPrnr=2\nIndexAut=3\n");
    older.IniReadImportIndex(kIni, ignore, prnr, aut);
    EXPECT_EQ(QList<qint32>({ignore, prnr, aut}), QList<qint32>({1, 2, 3}));
}

TEST_F(LegacyTest, ImportFolderCancelKeepsNothing)
{
    legacy::TTavoUser user;
    user.MyTavoPort = "K:\\nowhere";
    ui.AnswerFolder("");
    const QString result = legacy::GetMyTavoPort(user);
    EXPECT_EQ(user.MyTavoPort, "K:\\nowhere");
    EXPECT_TRUE(result.endsWith("/Documents")) << result.toStdString();

    const QString chosen = sandbox.root() + "/port";
    QDir().mkpath(chosen);
    ui.AnswerFolder(chosen);
    EXPECT_EQ(legacy::GetMyTavoPort(user), chosen);
    EXPECT_EQ(user.MyTavoPort, chosen);
    // An existing folder is taken without asking.
    EXPECT_EQ(legacy::GetMyTavoPort(user), chosen);
    EXPECT_TRUE(ui.Problems().isEmpty());
}

// The run's user asked for the folder, by either generation: what the picker
// gave is written after it closed, so a folder set while it was open is not
// undone by a stale copy. The older one keeps nothing on a cancel; the newer
// one keeps the Documents folder then, and shows a confirmed choice.
TEST_F(LegacyTest, ImportFolderOfTheRunsUserIsWrittenAfterThePicker)
{
    const QString chosen = sandbox.root() + "/gekozen";
    QDir().mkpath(chosen);
    const QString documents = tavo::ExpandVariables("%userprofile%\\Documents");
    struct Case
    {
        const char* what;
        QString (*ask)(tavo::TUserSettings&);
        QString answer;
        QString kept;
        int told;
        QStringList messages;
    };
    const Case cases[] = {
        {"older, cancelled", &legacy::GetMyTavoPort, "", "K:\\intussen", 1, {}},
        {"older, confirmed", &legacy::GetMyTavoPort, chosen, chosen, 2, {}},
        {"newer, cancelled", &tavo::GetMyTavoPort, "", documents, 2, {}},
        {"newer, confirmed", &tavo::GetMyTavoPort, chosen, chosen, 2, {chosen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tavo::TUserSettings& user = tavo::ProgramSettings().ThisUser;
        user.Edit()->MyTavoPort = "K:\\nowhere";
        int told = 0;
        const auto counting = QObject::connect(&user, &tavo::TSettingsObject::changed, [&] { ++told; });
        MeanwhileAnswers answers;
        answers.Meanwhile([&] { user.Edit()->MyTavoPort = "K:\\intussen"; }).AnswerFolder(c.answer);
        if (!c.messages.isEmpty())
            answers.AnswerMessage(tavo::mrOk);
        tavo::ScopedUserInteraction scoped(&answers);
        const QString folder = c.ask(user);
        QObject::disconnect(counting);
        EXPECT_EQ(folder, c.answer.isEmpty() ? documents : chosen);
        EXPECT_EQ(user.Get().MyTavoPort, c.kept);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(answers.MessageTexts(), c.messages);
        EXPECT_TRUE(answers.Problems().isEmpty()) << answers.Problems().join('|').toStdString();
    }
}

// The project sets of the older record: whole comma items, also where the
// number is part of a longer one.
TEST(LegacyUserProjectSets, AddAndRemoveWholeNumbers)
{
    struct Case
    {
        QString set, prnr, added, removed;
    };
    const Case cases[] = {
        {"", "1234", "1234", ""},
        {"1234", "1234", "1234", ""},
        {"12,1234", "12", "12,1234", "1234"},
        {"1234", "12", "1234,12", "1234"},
        {"1010,1020,1030", "1020", "1010,1020,1030", "1010,1030"},
        {"1010,1020", "9999", "1010,1020,9999", "1010,1020"},
    };
    // Both sets of a fresh record, after adding (or removing) the number.
    const auto after = [](const QString& set, const QString& prnr, bool add) {
        legacy::TTavoUser user;
        user.MyProjectsSet = set;
        user.MyProjectsWwwSet = set;
        if (add) {
            user.MyProjectsSetAdd(prnr);
            user.MyProjectsWwwSetAdd(prnr);
        } else {
            user.MyProjectsSetDel(prnr);
            user.MyProjectsWwwSetDel(prnr);
        }
        return QStringList{user.MyProjectsSet, user.MyProjectsWwwSet};
    };
    for (const Case& c : cases) {
        EXPECT_EQ(after(c.set, c.prnr, true), QStringList({c.added, c.added}))
            << c.set.toStdString() << " + " << c.prnr.toStdString();
        EXPECT_EQ(after(c.set, c.prnr, false), QStringList({c.removed, c.removed}))
            << c.set.toStdString() << " - " << c.prnr.toStdString();
    }

    const std::tuple<const char*, const char*, bool> publish[] = {
        {"geheim", "ftp.example.nl", true}, {"", "ftp.example.nl", false}, {"geheim", "", false}};
    for (const auto& [password, site, enabled] : publish) {
        legacy::TTavoUser user;
        user.MyFtpPassword = password;
        user.MyFtpSite = site;
        EXPECT_EQ(user.PublishEnabled(), enabled) << password << " " << site;
    }
}

} // namespace
