/*
 * Takes the open register through suspend and resume and checks in the database and in the
 * datasets what survives. TSleepWatcher turns a sleep notice into a power event number and passes
 * it to PowerBroadcast, which on suspend posts the pending edit, writes the session and closes the
 * datasets, and on resume reconnects, reopens and returns to the saved row. Each test starts on
 * row 2 of Ingekomen, and the suspend call has to come before the resume call.
 */
#include "database/sleepwatcher.h"

#include "projectselection_fixture.h"

#include <QDir>
#include <QFile>

using namespace tavo;
using tavotest::MainWindowDbTest;

namespace {

class Suspend : public MainWindowDbTest
{
protected:
    void SetUp() override
    {
        MainWindowDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it must be
        // checked here before callbacks and dm are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        watcher = std::make_unique<TSleepWatcher>([this](int event) { callbacks->PowerBroadcast(event); });
        QDir().mkpath(sandbox.appData() + "/tavo");
        ProgramSettings().ThisUser.Edit()->UserIniFilename = sandbox.appData() + "/tavo/testuser.ini";
        QFile ini(ProgramSettings().ThisUser.Get().UserIniFilename);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // This header is 11 bytes long; the resume test takes a larger file as proof that the
        // session was written.
        ini.write("[Session]\r\n");
        ini.close();
        openProject("1010 Bibliotheek", "Ingekomen");
        dm->QueryTavo.First();
        dm->QueryTavo.Next(); // row 2, seen by the after-scroll handler
        // Resume goes back to this saved number, so the tests depend on the scroll handler having
        // recorded it.
        ASSERT_EQ(callbacks->SavedRecNoTavo, 2);
    }
    void TearDown() override
    {
        // The watcher's callback uses the fixture's callbacks object, so the watcher goes before
        // the base class tears down.
        watcher.reset();
        MainWindowDbTest::TearDown();
    }

    std::unique_ptr<TSleepWatcher> watcher;
};

TEST_F(Suspend, ResumeReturnsTheGridToItsRowOverANewConnection)
{
    Dataset& q = dm->QueryTavo;
    ASSERT_TRUE(q.Edit());
    // The edit is deliberately not posted; suspending has to do that before it closes the dataset.
    q.FieldByName("betr")->SetAsString("voor de slaap");

    watcher->PrepareForSleep(true);
    // The pending edit is kept, the user's session written, the datasets closed.
    EXPECT_EQ(scalar("SELECT betr FROM i_nrs WHERE nummer='0002'").toString(), "voor de slaap");
    EXPECT_GT(QFileInfo(ProgramSettings().ThisUser.Get().UserIniFilename).size(), 11);
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(dm->QueryLeft.Active());
    EXPECT_EQ(services.status, "Reconnecting Database ...");

    // The server dropped the link while the machine slept.
    dm->MyConnection1.Close();
    watcher->PrepareForSleep(false);
    ASSERT_TRUE(q.Active()) << q.LastError().toStdString();
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.FieldByName("nummer")->AsString(), "0002");
    EXPECT_TRUE(dm->QueryLeft.Active());
    EXPECT_EQ(services.caption, "Database reconnected after suspend...");
    // One on and one off: the busy state must not be left standing after the resume.
    EXPECT_EQ(services.busyOn, 1);
    EXPECT_EQ(services.busyOff, 1);
    EXPECT_EQ(services.activations, 1);
    EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
}

TEST_F(Suspend, ASessionThatCannotBeWrittenStillPostsAndCloses)
{
    // The folder nergens is never created, so the session file cannot be opened. That failure must
    // not keep the edit from being posted or the dataset from closing.
    ProgramSettings().ThisUser.Edit()->UserIniFilename = sandbox.root() + "/nergens/testuser.ini";
    Dataset& q = dm->QueryTavo;
    ASSERT_TRUE(q.Edit());
    q.FieldByName("betr")->SetAsString("toch bewaard");
    watcher->PrepareForSleep(true);
    EXPECT_EQ(scalar("SELECT betr FROM i_nrs WHERE nummer='0002'").toString(), "toch bewaard");
    EXPECT_FALSE(q.Active());
    watcher->PrepareForSleep(false);
    EXPECT_EQ(q.RecNo(), 2);
}

TEST_F(Suspend, AnEditTheRulesRefuseStaysThroughTheSleepForTheUserToMend)
{
    Dataset& q = dm->QueryTavo;
    ASSERT_TRUE(q.Edit());
    q.FieldByName("nummer")->SetAsString("12a"); // not a number: the register refuses it
    q.FieldByName("betr")->SetAsString("half af");
    watcher->PrepareForSleep(true);
    EXPECT_EQ(services.status, "Reconnecting Database ...");
    // Closing would throw away the refused values, so this dataset stays open in edit state while
    // QueryLeft is closed as usual.
    EXPECT_EQ(q.State(), DatasetState::Edit);
    EXPECT_EQ(q.FieldByName("betr")->AsString(), "half af");
    EXPECT_FALSE(dm->QueryLeft.Active());

    dm->MyConnection1.Close(); // the link did not live through the sleep
    watcher->PrepareForSleep(false);
    EXPECT_EQ(q.State(), DatasetState::Edit);
    EXPECT_EQ(q.FieldByName("nummer")->AsString(), "12a");
    EXPECT_TRUE(dm->QueryLeft.Active());
    // With a valid number the same edit can still be posted over the renewed connection, and the
    // text typed before the sleep arrives with it.
    q.FieldByName("nummer")->SetAsString("0050");
    EXPECT_TRUE(callbacks->PostQueryTavo()) << q.LastError().toStdString();
    EXPECT_EQ(scalar("SELECT betr FROM i_nrs WHERE nummer='0050'").toString(), "half af");
}

TEST_F(Suspend, OtherPowerEventsDoNothing)
{
    for (int event : {0, 6, 8, 10, 18}) {
        callbacks->PowerBroadcast(event);
        EXPECT_TRUE(dm->QueryTavo.Active()) << event;
    }
    // Standby is handled like suspend and closes the dataset.
    callbacks->PowerBroadcast(PBT_APMSTANDBY);
    EXPECT_FALSE(dm->QueryTavo.Active());
}

TEST_F(Suspend, AFailedReopenAsksUntilTheUserChoosesOk)
{
    struct Case
    {
        const char* maintainer;
        const char* start;
    };
    const Case cases[] = {
        {"", "De databaseverbinding is vervallen.\r\nKies OK om te herstellen en\r\nKies opnieuw je project"},
        {"TestUser", "Databaseverbinding verlopen\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maintainer);
        ui.Clear();
        callbacks->MaintainerAccount = c.maintainer;
        // The maintainer account matches this name regardless of case, which selects the second
        // text with its closing question.
        callbacks->UserName = QStringLiteral("testuser");
        watcher->PrepareForSleep(true);
        dm->MyConnection1.Close();
        // The register is gone when the machine wakes: the reopen fails.
        exec("RENAME TABLE i_nrs TO i_nrs_weg");
        // Closing the box otherwise than with OK tries again.
        ui.AnswerMessage(mrCancel).AnswerMessage(mrOk);
        watcher->PrepareForSleep(false);
        // Cancel leads to a second attempt, which fails as well and asks again; OK then ends the
        // loop with the dataset still closed.
        ASSERT_EQ(ui.Prompts().size(), 2) << ui.MessageTexts().join('|').toStdString();
        EXPECT_TRUE(ui.Prompts()[0].text.startsWith(c.start)) << ui.Prompts()[0].text.toStdString();
        if (*c.maintainer) {
            EXPECT_TRUE(ui.Prompts()[0].text.endsWith("\r\nHerstellen ?"));
        }
        EXPECT_FALSE(dm->QueryTavo.Active());
        EXPECT_EQ(services.caption, "Database reconnected after suspend...");
        EXPECT_EQ(ui.PendingAnswers(), 0);
        // The table must be back and the dataset open before the next case suspends again.
        exec("RENAME TABLE i_nrs_weg TO i_nrs");
        ASSERT_TRUE(dm->QueryTavo.Open());
    }
}

} // namespace
