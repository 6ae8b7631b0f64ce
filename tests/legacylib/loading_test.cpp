#include "legacytest.h"

#include "legacylib/tavorows.h"

#include "foundation/pathtemplates.h"
#include "settings/loadsettings.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

// The drawing register's start: its own names, its user settings file only
// on the Tavodrive, the all-users file naming a network settings file.
class LegacyLoadTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        tavo::ApplicationNameDir = "tavo";
        tavo::ApplicationNameIni = "tavoversie";
        tavo::SetExeFileName(sandbox.root() + "/bin/tavoversie");
        writeDriveFile("Appdata/Users/AllUsers/tavo/tavoversie.ini",
                       "[Company]\nCompanyName=Alle\nCompanyDataPath=K:\\Appdata\\kantoor.ini\n"
                       "[Location]\nProjectIndexPath=K:\\Index\nSearchroot=K:\\Tekst\n"
                       "[MYSQL]\nServer=alle\n");
        writeDriveFile("Appdata/kantoor.ini", "[Company]\nCompanyName=Kantoor\n"
                                              "[Location]\nProjectIndexPath=K:\\Index2\n"
                                              "[MYSQL]\nDatabase=tavo\n");
    }
    void TearDown() override
    {
        tavo::SetExeFileName(QString());
        LegacyTest::TearDown();
    }
    QString roaming() const { return sandbox.appData() + "/Velkaro/tavo/tavoversie.ini"; }
};

TEST_F(LegacyLoadTest, ReadsTheProgramsOwnUserFileThenTheAllUsersAndNetworkFiles)
{
    writeDriveFile("Appdata/Users/testuser/tavo/tavoversie.ini", "[User]\nUsername=jan\nAuthor=JS\n");
    legacy::LoadSettings("tavo", "tavoversie", tavo::ProgramSettings());

    const tavo::TProgramSettings& g = tavo::ProgramSettings();
    // The Tavodrive copy was copied to the roaming place and read there.
    EXPECT_TRUE(QFileInfo::exists(roaming()));
    EXPECT_EQ(g.ThisUser.Get().Author, "JS");
    EXPECT_TRUE(g.ThisUser.Get().UserIniFilename.endsWith("tavoversie.ini"));
    // The network file's keys win; the all-users values stay where it is
    // silent, except the connection keys, which the network file always sets.
    EXPECT_EQ(g.ThisCompany.Get().CompanyName, "Kantoor");
    EXPECT_EQ(g.ThisSystem.Get().IndexRoot, "K:\\Index2");
    EXPECT_EQ(g.ThisSystem.Get().SearchRoot, "K:\\Tekst");
    EXPECT_EQ(g.ThisSystem.Get().DBServer, "");
    EXPECT_EQ(g.ThisSystem.Get().DBDatabase, "tavo");
    // No newer start-up: no registration notice, no profile copy.
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(sandbox.appData() + "/Velkaro/tavo/tavo.ini"));
    // The whole listing went to the trace channel, the file names last.
    EXPECT_TRUE(trace.contains("Author=JS"));
    EXPECT_TRUE(trace.contains("Drawings=abCDeFGHIJKLmn"));
    ASSERT_GE(trace.size(), 3);
    EXPECT_TRUE(trace.at(trace.size() - 3).startsWith("Thisuser.inifile   ="));
    EXPECT_TRUE(trace.last().startsWith("Thissystem.inifile =")) << trace.last().toStdString();
}

// The older programs keep no records of their own: the load reads into the
// run's settings objects, a part that follows them hears of it, and what is
// set on them afterwards is what the older routines list and use.
TEST_F(LegacyLoadTest, TheOlderProgramsReadAndListTheRunsSettingsObjects)
{
    writeDriveFile("Appdata/Users/testuser/tavo/tavoversie.ini", "[User]\nUsername=jan\nAuthor=JS\n");
    tavo::TProgramSettings& settings = tavo::ProgramSettings();
    QStringList heard;
    const auto follow = QObject::connect(&settings.ThisCompany, &tavo::TSettingsObject::changed,
                                         [&] { heard << settings.ThisCompany.Get().CompanyName; });
    legacy::LoadSettings("tavo", "tavoversie", tavo::ProgramSettings());
    QObject::disconnect(follow);
    EXPECT_EQ(heard, (QStringList{"Alle", "Kantoor"}));

    {
        auto company = settings.ThisCompany.Edit();
        company->CompanyName = "Later";
        company->CompanySettings = "K:\\Appdata\\later.ini";
    }
    settings.ThisUser.Edit()->Author = "PK";
    settings.ThisUser.Edit()->MySmsPassword = "geheim";
    QStringList listing;
    legacy::AllInOneSettingsTell(listing, settings);
    EXPECT_TRUE(listing.contains("Author=PK")) << listing.join('\n').toStdString();
    EXPECT_TRUE(listing.filter("Later").size() >= 1) << listing.join('\n').toStdString();
    // The older listing rules still hold on the shared record.
    EXPECT_TRUE(listing.contains("MySmsPassword=")) << listing.join('\n').toStdString();
    EXPECT_TRUE(listing.filter("geheim").isEmpty());
    EXPECT_EQ(legacy::GetCompanySettingsFile(settings.ThisCompany),
              tavo::ExpandVariables("K:\\Appdata\\later.ini"));
}

TEST_F(LegacyLoadTest, RoamingCopyIsReadAndTheServerCopyLeftAlone)
{
    const QByteArray server = "[User]\nAuthor=SV\n";
    writeDriveFile("Appdata/Users/testuser/tavo/tavoversie.ini", server);
    sandbox.writeFile("roaming/Velkaro/tavo/tavoversie.ini", "[User]\nAuthor=RO\n");
    legacy::LoadSettings("tavo", "tavoversie", tavo::ProgramSettings());
    EXPECT_EQ(tavo::ProgramSettings().ThisUser.Get().Author, "RO");
    EXPECT_EQ(readDriveFile("Appdata/Users/testuser/tavo/tavoversie.ini"), server);
}

TEST_F(LegacyLoadTest, MissingUserFileIsReportedAndTheLoadGoesOn)
{
    legacy::LoadSettings("tavo", "tavoversie", tavo::ProgramSettings());
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("TAVOuser bestaat niet!"));
    EXPECT_EQ(tavo::ProgramSettings().ThisCompany.Get().CompanyName, "Kantoor");
}

// Without CompanyDataPath the older build reads the network file it already
// named; the newer one falls back to k:\Appdata\netwtavo.ini.
TEST_F(LegacyLoadTest, AllUsersFileWithoutNetworkFileKeepsTheNamedOne)
{
    writeDriveFile("Appdata/Users/AllUsers/tavo/tavoversie.ini", "[Company]\nCompanyName=Alle\n");
    writeDriveFile("Appdata/netwtavo.ini", "[Company]\nCompanyName=Netw\n");
    tavo::ProgramSettings().ThisCompany.Edit()->CompanySettings = "K:\\Appdata\\kantoor.ini";
    legacy::LoadSettings("tavo", "tavoversie", tavo::ProgramSettings());
    EXPECT_EQ(tavo::ProgramSettings().ThisCompany.Get().CompanyName, "Kantoor");
}

TEST_F(LegacyLoadTest, ApplicationFileComesFromTheProgramsTemplate)
{
    writeDriveFile("Apps/tavoversie/tavoversie.ini", "[Setting]\nx=1\n");
    EXPECT_TRUE(
        legacy::GetAppIniFilename("tavoversie", tavo::ProgramSettings().ThisUser).endsWith("tavoversie.ini"));
    EXPECT_EQ(readDriveFile("Apps/tavoversie.ini"), "[Setting]\nx=1\n");
    EXPECT_EQ(legacy::GetVekAllUserAppIni(), tavo::GetVekAllUsersAppDataPath() + "\\tavoversie.ini");
}

TEST_F(LegacyLoadTest, UserFileLocationsAreSetAndLogged)
{
    legacy::UserIniTemplatesInit(tavo::ProgramSettings().ThisUser);
    const tavo::TTavoUser& user = tavo::ProgramSettings().ThisUser.Get();
    EXPECT_EQ(user.ServerIni,
              tavo::ExpandVariables("%Tavodrive%\\Appdata\\Users\\%username%\\tavo\\tavoversie.ini"));
    EXPECT_EQ(user.RoamingIniTavo, tavo::ExpandVariables("%appdata%\\Velkaro\\TAVO\\tavo.ini"));
    ASSERT_EQ(trace.size(), 4);
    EXPECT_TRUE(trace.at(1).endsWith(" utillog:RoamingIni    =" + user.RoamingIni));
    EXPECT_TRUE(trace.at(3).endsWith(" utillog:ServerIni     =" + user.ServerIni));
    // Only the locations: nothing is copied and nobody is told.
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

// ---- the log line ----

TEST(LegacyLogLine, TimeAndMarkUnlessExpert)
{
    const QTime at(9, 5, 7, 42);
    EXPECT_EQ(legacy::UtilLogText("x 100%", false, at), "09:05:07:042 utillog:x 100%");
    EXPECT_EQ(legacy::UtilLogText("x 100%", true, at), "x 100%");
}

TEST_F(LegacyTest, SharedRoutinesLogToTheTraceChannelNotTheUserLog)
{
    const QString log = createUserLog();
    tavo::LogLine("one");
    tavo::ProgramSettings().Switches.ExpertMode = true;
    tavo::LogLine("two");
    ASSERT_EQ(trace.size(), 2);
    EXPECT_TRUE(trace.at(0).endsWith(" utillog:one"));
    EXPECT_EQ(trace.at(1), "two");
    EXPECT_TRUE(readDriveFile(log).isEmpty());
}

// ---- the document row ----

struct FormulaCase
{
    const char* formula;
    const char* betr;
    const char* newer;
    const char* older;
};

class LegacyDocFormula : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(LegacyDocFormula, EmptyValueKeepsItsPlaceholder)
{
    const FormulaCase& c = GetParam();
    tavo::TTavoDoc newer;
    newer.prnr = "1234";
    newer.betr = c.betr;
    legacy::TTavoDoc older;
    static_cast<tavo::TTavoDoc&>(older) = newer;
    EXPECT_EQ(newer.formule(c.formula), c.newer);
    EXPECT_EQ(older.formule(c.formula), c.older);
    // The file-name target goes through the same formula.
    EXPECT_EQ(older.TargetFilename(QString(c.formula) + "\\#FILENAME#", "a.pdf"),
              QString(c.older) + "\\a.pdf");
}

INSTANTIATE_TEST_SUITE_P(
    Values, LegacyDocFormula,
    ::testing::Values(FormulaCase{"K:\\#PRNR#\\#BETR#", "", "K:\\1234", "K:\\1234\\#BETR#"},
                      FormulaCase{"K:\\#PRNR#\\#BETR#", "a/b.c", "K:\\1234\\a_b_c", "K:\\1234\\a_b_c"},
                      FormulaCase{"#BETR#", "", "#BETR#", "#BETR#"}));

} // namespace
