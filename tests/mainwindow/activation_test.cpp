// Leaving the main window and coming back: the time away decides what is
// refreshed (a table of the thresholds, and the same through the window with
// its clock set), a database restarted while the window is open, the IP
// check, and exceptions that reach the message loop.

#include "mainwindow/activation.h"
#include "mainwindow/formpindexfixture.h"
#include "mainwindow/startupvalues.h"

#include "database/gridpage_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/shell.h"
#include "support/privatedb.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStatusBar>

using namespace tavo;
using tavotest::FormPIndexTest;
using tavotest::kProject1;

namespace {

constexpr double kSecond = 1.0 / 86400.0;

TEST(ActivationPlan, ThresholdsOfTheTimeAway)
{
    const TDateTime left = EncodeDate(2024, 3, 1) + 10.0 / 24;
    const struct
    {
        double awaySeconds;
        bool connected;
        int absence;
        bool refresh;
        bool reread;
    } cases[] = {
        {599, true, 599, false, false},  // short: only the import runs
        {599.6, true, 600, true, false}, // rounds to 600: refresh, no reread
        {600, true, 600, true, true},    {3600, true, 3600, true, true},
        {-60, true, -60, false, false}, // first return after the start
        {-60, false, -60, true, false}, // ... with the database away
        {5, false, 5, true, false},     // a lost link refreshes at once
    };
    for (const auto& c : cases) {
        const TActivationPlan plan = PlanActivation(left, left + c.awaySeconds * kSecond, c.connected);
        EXPECT_EQ(plan.absenceSeconds, c.absence) << c.awaySeconds;
        EXPECT_EQ(plan.refreshBlock, c.refresh) << c.awaySeconds << " " << c.connected;
        EXPECT_EQ(plan.rereadIndex, c.reread) << c.awaySeconds;
        EXPECT_NEAR((left - plan.importSince) * 24 * 60, 48.0, 1e-6);
    }
    EXPECT_EQ(AbsenceText(3725), "01:02:05");
    EXPECT_EQ(AbsenceText(-60), "00:01:00");
}

// The return's status lines: the moment left, how the program is back, the
// moment back and the time away; before the first leave only the last two.
TEST(ActivationPlan, TheReturnLinesTellTheMomentsAndTheTimeAway)
{
    const TDateTime left = EncodeDate(2024, 3, 1) + 10.0 / 24;
    const TDateTime back = left + 3725 * kSecond;
    EXPECT_EQ(ReturnText(true, left, back, "weer actief"),
              "TAVO verlaten om 01-03-2024 10:00:00; weer actief 01-03-2024 11:02:05 (01:02:05)");
    EXPECT_EQ(ReturnText(false, left, back, "actief"), "TAVO actief 01-03-2024 11:02:05");
    EXPECT_EQ(ReturnWithoutConnectionText(true, left, back),
              "TAVO 01-03-2024 10:00:00 inaktief, actief 01-03-2024 11:02:05 (01:02:05)");
    EXPECT_EQ(ReturnWithoutConnectionText(false, left, back), "TAVO actief 01-03-2024 11:02:05");
}

TEST(ActivationPlan, ProgramStateClearAndInfo)
{
    TProgramState state;
    state.Prnr = "1001";
    state.Tabname = "Ingekomen";
    state.QueryTavoRecno = 3;
    state.QueryLeftRecno = 2;
    EXPECT_EQ(state.Info("Saved"), "Saved: Prnr=1001, Tab=Ingekomen, QueryTAVOrecno=3, QueryLeftRecno=2");
    state.Clear();
    EXPECT_EQ(state.Info("Restored"), "Restored: Prnr=, Tab=, QueryTAVOrecno=-1, QueryLeftRecno=-1");
}

class ActivationTest : public FormPIndexTest
{
protected:
    // The application loses the focus at `left`, and gets it back `away`
    // seconds later.
    void leaveAndReturn(TFormPIndex& form, TDateTime left, double away)
    {
        clock = left;
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(form.windowTitle(), "AppDeactivate");
        clock = left + away * kSecond;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QApplication::processEvents();
    }
    static int refreshes(TFormPIndex& form)
    {
        return form.findChild<QPlainTextEdit*>("Memo1")->toPlainText().count(":Connected");
    }

    // The clock the returns are timed by: the fixture's `clock`, once
    // handed to the window.
    struct Clock : ActivationSurroundings
    {
        explicit Clock(const TDateTime& now) : now(now) {}
        TDateTime Now() const override { return now; }
        const TDateTime& now;
    };

    TDateTime clock;
    const Clock testClock{clock};
};

// The file list of the current record is read again only after 600 seconds
// away; the connection block runs from a rounded 600 on; the import of
// dropped files at every return.
TEST_F(ActivationTest, ReturnAfterAbsenceFollowsTheThresholds)
{
    const QString in = sandbox.tavodrive() + "/Ingekomen/" + kProject1;
    sandbox.writeFile("Tavodrive/Ingekomen/" + kProject1 + "/1001b000001__vergunning.pdf", "pdf");
    auto form = openWindow();
    form->SetSurroundings(testClock);
    QList<TDateTime> imports;
    QObject::connect(&*form, &TFormPIndex::droppedFilesImportDue,
                     [&imports](TDateTime since) { imports << since; });
    Dataset& ds = module->QueryTavo;
    ds.SetRecNo(1);
    QApplication::processEvents();
    const QString k = "K:\\Ingekomen\\" + kProject1 + "\\";
    ASSERT_EQ(form->RecordFileList().RecordFiles(), QStringList{k + "1001b000001__vergunning.pdf"});
    // A file arrives while the user is elsewhere.
    sandbox.writeFile("Tavodrive/Ingekomen/" + kProject1 + "/1001b000001__antwoord.pdf", "pdf");

    const TDateTime t0 = TDateTime::now();
    const int before = refreshes(*form);
    leaveAndReturn(*form, t0, 599);
    EXPECT_EQ(refreshes(*form), before);
    EXPECT_EQ(form->RecordFileList().RecordFiles().size(), 1);
    ASSERT_EQ(imports.size(), 1);
    EXPECT_NEAR((t0 - imports[0]) * 24 * 60, 48.0, 1e-6);
    EXPECT_TRUE(form->StatusText().startsWith("TAVO verlaten om ")) << form->StatusText().toStdString();
    EXPECT_TRUE(form->windowTitle().startsWith("TAVO : " + kProject1)) << form->windowTitle().toStdString();

    leaveAndReturn(*form, t0 + 0.01, 599.6);
    EXPECT_EQ(refreshes(*form), before + 1);
    EXPECT_EQ(form->RecordFileList().RecordFiles().size(), 1);

    leaveAndReturn(*form, t0 + 0.02, 600);
    EXPECT_EQ(refreshes(*form), before + 2);
    EXPECT_EQ(form->RecordFileList().RecordFiles().size(), 2);
    EXPECT_EQ(imports.size(), 3);
    // The state saved at leaving names the project, stream and row.
    EXPECT_EQ(ProgramState().Prnr, "1001");
    EXPECT_EQ(ProgramState().Tabname, "Ingekomen");
    EXPECT_EQ(ProgramState().QueryTavoRecno, 1);
    EXPECT_EQ(ProgramState().StateInfo.left(9), "Restored:");
    // The navigator's status bar tells when the user left.
    EXPECT_TRUE(form->NavigatorStatusBar()->currentMessage().startsWith("Left TAVO at:"))
        << form->NavigatorStatusBar()->currentMessage().toStdString();
    // The two refreshes said so; nothing else was shown.
    EXPECT_EQ(ui.MessageTexts(), QStringList(2, "Verversen Verbinding en data..."));
}

// The first activation after the window was made is no return: no moment of
// leaving is told (none exists yet), nothing is refreshed or read again.
TEST_F(ActivationTest, FirstActivationTellsNoLeavingMoment)
{
    LastDeactivated() = TDateTime(); // as before any start-up step set it
    auto form = openWindow();
    const int before = refreshes(*form);
    const int imports = form->ActivationImportRuns();
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QApplication::processEvents();
    const QString status = form->StatusText();
    EXPECT_TRUE(status.startsWith("TAVO actief " + QDate::currentDate().toString("dd-MM-yyyy")))
        << status.toStdString();
    EXPECT_FALSE(status.contains("1899")) << status.toStdString();
    EXPECT_FALSE(status.contains("verlaten")) << status.toStdString();
    EXPECT_EQ(refreshes(*form), before);
    EXPECT_EQ(form->ActivationImportRuns(), imports + 1);
    // After a real leave the moment is told.
    form->SetSurroundings(testClock);
    leaveAndReturn(*form, TDateTime::now(), 30);
    EXPECT_TRUE(form->StatusText().startsWith("TAVO verlaten om ")) << form->StatusText().toStdString();
    EXPECT_TRUE(form->StatusText().contains("; weer actief ")) << form->StatusText().toStdString();
}

// A long absence marks the index for rereading and says so; in expert mode
// also when it was built last.
TEST_F(ActivationTest, TheIndexMarkedForRereadingIsTold)
{
    auto form = openWindow();
    ProgramSettings().Switches.ExpertMode = false;
    form->RecordFileList().CheckTreeviewfilesHasChanged();
    EXPECT_EQ(form->StatusText(), "Reindex needed");
    ProgramSettings().Switches.ExpertMode = true;
    form->RecordFileList().CheckTreeviewfilesHasChanged();
    EXPECT_TRUE(form->StatusText().startsWith("Last indexed " + QDate::currentDate().toString("dd-MM-yyyy")))
        << form->StatusText().toStdString();
    ProgramSettings().Switches.ExpertMode = false;
}

// Returning before the first showing changes nothing but the caption.
TEST_F(ActivationTest, NothingHappensBeforeTheFirstShowing)
{
    module = std::make_unique<TDatamoduleTavo>(tavo::ProgramSettings());
    module->WaitforconnectionSeconds = 1;
    TFormPIndex form(module.get(), tavo::ProgramSettings());
    form.FormCreate();
    form.AppActivate();
    EXPECT_EQ(form.windowTitle(), "ApplicationEvents1 Activated");
    EXPECT_EQ(form.ActivationImportRuns(), 0);
}

// The database closed behind the window's back: the return reconnects and
// opens the stream query again on the row the user left.
TEST_F(ActivationTest, ReturnWithTheDatabaseGoneReconnectsAndRestoresTheRow)
{
    auto form = openWindow();
    form->SetSurroundings(testClock);
    Dataset& ds = module->QueryTavo;
    ds.SetRecNo(2);
    const TDateTime t0 = TDateTime::now();
    clock = t0;
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    ds.Close();
    module->MyConnection1.Close();
    clock = t0 + 10 * kSecond;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(module->Connected());
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "000002");
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains(":DisConnected"));
}

// A changed address with the database connected is reported and nothing is
// reconnected; with the database away it reconnects.
TEST_F(ActivationTest, AChangedAddressIsReportedAndALostDatabaseReconnected)
{
    // The machine's address as the test says it is.
    struct Address : ActivationSurroundings
    {
        QString LocalIPAddress() const override { return address; }
        QString address;
    } here;
    auto form = openWindow();
    QString& address = here.address;
    address = DatabaseGlobals().LastIPAddress;
    form->SetSurroundings(here);
    EXPECT_FALSE(form->CheckIpAddressChange());
    address = "10.1.2.3";
    const int reconnects = DatabaseGlobals().ReconnectCount;
    EXPECT_TRUE(form->CheckIpAddressChange());
    EXPECT_TRUE(form->StatusText().startsWith("TAVO detecteerde wijziging IP-adres"))
        << form->StatusText().toStdString();
    EXPECT_EQ(DatabaseGlobals().ReconnectCount, reconnects);

    module->MyConnection1.Close();
    EXPECT_TRUE(form->CheckIpAddressChange());
    EXPECT_TRUE(module->Connected());
    EXPECT_EQ(DatabaseGlobals().ReconnectCount, reconnects + 1);
    EXPECT_EQ(DatabaseGlobals().LastIPAddress, GetLocalIPAddress()); // renewed by the connection
    EXPECT_TRUE(form->ConnectionStatusHtml().contains("Databaseconnection: connected to 127.0.0.1OK"))
        << form->ConnectionStatusHtml().toStdString();
}

// Neither the text folder nor the database reachable: the storage counts as
// unreachable and the main browser shows the help page about it.
TEST_F(ActivationTest, UnreachableStorageShowsItsHelpPage)
{
    auto form = openWindow();
    qputenv("TAVO_STORAGE_HELP_URL", "https://help.example/opslag.html");
    EXPECT_FALSE(form->CheckStorageUnreachable());
    module->MyConnection1.Close();
    EXPECT_FALSE(form->CheckStorageUnreachable()) << "the text folder is still there";
    ProgramSettings().ThisSystem.Edit()->SearchRoot = sandbox.tavodrive() + "/Verdwenen";
    EXPECT_TRUE(form->CheckStorageUnreachable());
    auto* urls = form->findChild<QComboBox*>("CmbboxUrls1");
    EXPECT_EQ(urls->currentText(), "https://help.example/opslag.html");
    // Checked again (every activation checks) while still unreachable: the
    // page the user went on to stays.
    urls->setEditText("https://elders.example/");
    EXPECT_TRUE(form->CheckStorageUnreachable());
    EXPECT_EQ(urls->currentText(), "https://elders.example/");
    // Reachable, then unreachable again: the help page comes back.
    ProgramSettings().ThisSystem.Edit()->SearchRoot = sandbox.tavodrive();
    EXPECT_FALSE(form->CheckStorageUnreachable());
    ProgramSettings().ThisSystem.Edit()->SearchRoot = sandbox.tavodrive() + "/Verdwenen";
    EXPECT_TRUE(form->CheckStorageUnreachable());
    EXPECT_EQ(urls->currentText(), "https://help.example/opslag.html");
    qunsetenv("TAVO_STORAGE_HELP_URL");
}

// An exception that reached the message loop is shown and logged; one about a
// lost connection restores the grids first.
TEST_F(ActivationTest, ExceptionsAreShownAndLoggedALostConnectionRestores)
{
    auto form = openWindow();
    Dataset& ds = module->QueryTavo;
    ds.Close();
    form->ApplicationEvents1Exception("Lost connection to server during query");
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(form->StatusText(), "Fout: Lost connection to server during query");
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains(
        "ApplicationEvents1Exception:Lost connection to server during query <<<<<"));
    EXPECT_TRUE(userLog().contains("!!! ApplicationEvents1Exception:Lost connection"))
        << userLog().toStdString();
}

// ---- a database restarted while the window is open -------------------------------

// The window on a MariaDB of the test's own, which the test restarts.
using RestartedDatabaseTest = tavotest::OnPrivateDbServer<FormPIndexTest>;

TEST_F(RestartedDatabaseTest, AnEditPostedAfterTheRestartIsStoredAndTheStatusLineSaysSo)
{
    auto form = openWindow();
    Dataset& ds = module->QueryTavo;
    ds.SetRecNo(1);
    ASSERT_EQ(ds.FieldByName("nummer")->AsString(), "000001");
    ASSERT_TRUE(server.restart()) << server.output().toStdString();

    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("betr")->SetAsString("Vergunning na herstart");
    ui.Clear();
    form->findChild<TGridPage*>("GridPage")->DBNavigator1->Click(nbPost);
    EXPECT_EQ(ds.State(), DatasetState::Browse) << ds.LastError().toStdString();
    EXPECT_EQ(storedNow("SELECT betr FROM i_nrs WHERE nummer='000001'"), "Vergunning na herstart");
    EXPECT_TRUE(form->StatusText().startsWith(QString::fromUtf8(kConnectionRestoredText)))
        << form->StatusText().toStdString();
    EXPECT_TRUE(ui.Prompts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(module->Connected());
}

} // namespace
