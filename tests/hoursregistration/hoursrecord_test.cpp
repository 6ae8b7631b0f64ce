// The hours record and its cost formula, the week arithmetic, and the
// database module against the test MariaDB.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/hoursdemo.h"
#include "hoursregistration/hoursrecord.h"

#include "database/schema.h"
#include "foundation/guid.h"
#include "foundation/tcrypt.h"
#include "platform/userinteraction.h"

#include "hoursdatabasetest.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Checks the hours record, its cost formula and the week arithmetic by plain calls, and after that
// the database module on a test database. Where rows are needed, fillDemo comes first, the module
// opens a week, and the sums or stored rows are compared with figures worked out beforehand. An
// entry travels from the record through DBWrite into the dataset and reaches the table with the
// Post that the test does itself. Messages are caught by a ScriptedUserInteraction, which must be
// in scope before the call that shows them. The helper here builds the local times used in the
// tables.
TDateTime at(int y, int m, int d, int h, int min)
{
    return TDateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

} // namespace

TEST(HoursRecord, CostFormulaFollowsThePeriodWithQuarterHourRounding)
{
    // The last three members are the expected results: intern is hours times 50 plus kilometres
    // times 0.19 plus expenses, extern_ is hours times 60. The first row gives 8 * 50 + 40 * 0.19
    // + 12.5 = 420.1 and 8 * 60 = 480.
    struct Case
    {
        const char* what;
        TDateTime start, end;
        double km, onkost;
        double uren, intern, extern_;
    };
    // The 67 minutes show where the rounding falls: the quarters are rounded to two decimals
    // first, then 4.47 / 4 = 1.1175 hours, and the amounts follow from those rounded hours, 1.1175
    // * 50 = 55.875. An empty period is valid and costs nothing. The night shift counts 3.5 hours
    // because the dates take part in the difference.
    const Case cases[] = {
        {"a working day with travel and expenses", at(2026, 12, 14, 8, 0), at(2026, 12, 14, 16, 0), 40, 12.5,
         8, 420.1, 480},
        {"67 minutes: 4.4667 quarters rounded to 4.47", at(2026, 12, 14, 9, 0), at(2026, 12, 14, 10, 7), 0, 0,
         1.1175, 55.875, 67.05},
        {"stretched to 08:00-10:15", at(2026, 12, 14, 8, 0), at(2026, 12, 14, 10, 15), 10, 5, 2.25,
         112.5 + 1.9 + 5, 135},
        {"an empty period", at(2026, 12, 14, 8, 0), at(2026, 12, 14, 8, 0), 0, 0, 0, 0, 0},
        {"over midnight", at(2026, 12, 14, 22, 0), at(2026, 12, 15, 1, 30), 0, 0, 3.5, 175, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTAVOinput entry;
        entry.StartDt = c.start;
        entry.EndDT = c.end;
        entry.kilometers = c.km;
        entry.Onkost = c.onkost;
        ASSERT_TRUE(entry.Recalculate());
        EXPECT_NEAR(entry.Uren, c.uren, 1e-9);
        EXPECT_NEAR(entry.intern, c.intern, 1e-9);
        EXPECT_NEAR(entry.extern_, c.extern_, 1e-9);
        // The total is the internal amount; the external one plays no part in it.
        EXPECT_NEAR(entry.KostTot, entry.intern, 1e-9);
    }
}

TEST(HoursRecord, PeriodRoundTripAndDefaults)
{
    TTAVOinput entry;
    EXPECT_NEAR(entry.Uren, 1.0, 1e-9) << "a new entry is one hour from now";
    // TDateTime counts in days, so a difference times 24 gives hours. The tolerance is needed
    // because an hour is no exact binary fraction of a day.
    EXPECT_NEAR((entry.EndDT - entry.StartDt) * 24, 1.0, 1e-9);
    EXPECT_EQ(entry.Omschr, QStringLiteral("<omschrijving>"));
    // 0.3333 hours is 1.3332 quarters, rounded to 1.33, and 1.33 / 4 = 0.3325. What is read back
    // can therefore differ a little from what was set.
    entry.Setperiode(0.3333);
    EXPECT_NEAR(entry.Getperiode(), 0.3325, 1e-9);
    // Halves round away from zero, on both sides of it.
    EXPECT_NEAR(SimpleRoundTo(1.335, -2), 1.34, 1e-12);
    EXPECT_NEAR(SimpleRoundTo(-1.335, -2), -1.34, 1e-12);
    EXPECT_NE(entry.Asstring(), QStringLiteral("Some error"));
}

TEST(HoursRecord, ReadingWithoutADatasetSaysSo)
{
    // The scope has to stand before DBRead, or the message would go elsewhere. The list is
    // compared before DBWrite, so it holds the text of the read alone.
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    TTAVOinput entry;
    EXPECT_FALSE(entry.DBRead(QStringLiteral("{1}")));
    EXPECT_EQ(ui.MessageTexts(), QStringList{QStringLiteral("Dataset TAVOinput not assigned")});
    EXPECT_FALSE(entry.DBWrite());
}

TEST(HoursWeek, MondayOfAndTheWeekQueryBounds)
{
    struct Case
    {
        QDate date;
        int positions;
        QDate from, to;
    };
    // The lower bound is the Monday on or before the date, the upper one lies the given number of
    // days later. Friday 1 January 2027 goes back four days to 28 December, and seven days on is 4
    // January.
    const Case cases[] = {
        {QDate(2026, 12, 20), 7, QDate(2026, 12, 14), QDate(2026, 12, 21)},  // a Sunday: six days back
        {QDate(2026, 12, 14), 7, QDate(2026, 12, 14), QDate(2026, 12, 21)},  // a Monday stays
        {QDate(2026, 12, 16), 14, QDate(2026, 12, 14), QDate(2026, 12, 28)}, // two weeks: the Monday after
        {QDate(2027, 1, 1), 7, QDate(2026, 12, 28), QDate(2027, 1, 4)},      // across the year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        TDateTime from, to;
        // A time of 15:20 goes in to show that both bounds drop the time of day.
        WeekBounds(TDateTime::fromQDateTime(QDateTime(c.date, QTime(15, 20))), c.positions, from, to);
        EXPECT_EQ(from.toQDateTime(), QDateTime(c.from, QTime(0, 0)));
        EXPECT_EQ(to.toQDateTime(), QDateTime(c.to, QTime(0, 0)));
    }
}

// ---- against the test MariaDB ----

using HoursDb = tavotest::HoursDatabaseTest;

TEST_F(HoursDb, BudgetPairIsUniqueAndClosedBudgetsRefuseBookings)
{
    fillDemo();
    QSqlQuery q(db());
    EXPECT_FALSE(q.exec("insert into planbudg (prnr, kcode) values ('1001', '20')"))
        << "(prnr, kcode) is unique";
    exec("insert into planbudg (prnr, kcode, s) values ('1002', '30', 'Y'), ('1002', '21', 'w')");
    struct Case
    {
        const char* prnr;
        const char* kcode;
        bool open;
    };
    // A budget is open while its lower-cased status letter sorts before x: Y becomes y and is
    // closed, w is open. A pair without a budget row, such as 1001/40, and an empty project number
    // count as not available.
    const Case cases[] = {{"1001", "20", true}, {"1003", "21", false}, {"1002", "30", false},
                          {"1002", "21", true}, {"1001", "40", false}, {"", "20", false}};
    for (const Case& c : cases)
        EXPECT_EQ(module.BudgetAvailable(c.prnr, c.kcode), c.open) << c.prnr << "/" << c.kcode;
}

TEST_F(HoursDb, RoleCheckAndEmployeeList)
{
    fillDemo();
    exec("insert into planpers (pers, rol) values ('dd', 'Adjunct-DIRecteur')");
    // The order ignores case: dd stands before JV, where a sort by character code would put it
    // last.
    EXPECT_EQ(module.Employees(), (QStringList{"dd", "JV", "MB", "PK"})) << "\"-\" is no employee";
    struct Case
    {
        const char* user;
        const char* employee;
        bool management;
        const char* pers;
    };
    // The user decides the management flag and the chosen employee decides pers, so the two
    // results are independent: PK with AB keeps management while pers stays empty.
    const Case cases[] = {
        {"PK", "PK", true, "PK"},  // "Directie": management
        {"pk", "jv", true, "JV"},  // other case: the stored form
        {"JV", "JV", false, "JV"}, // an architect books his own
        {"DD", "MB", true, "MB"},  // "dir" anywhere in the role, any case
        {"ZZ", "ZZ", false, ""},   // unknown: no employee, read-only
        {"PK", "AB", true, ""},    // "-" books no hours
        {"PK", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.employee);
        const TEmployeeRole role = module.EmployeeRoleCheck(c.user, c.employee);
        EXPECT_EQ(role.management, c.management);
        EXPECT_EQ(role.pers, QString::fromLatin1(c.pers));
    }
}

TEST_F(HoursDb, WeekQueryAndItsSums)
{
    fillDemo();
    TDateTime from, to;
    WeekBounds(TDateTime::fromQDate(week), 7, from, to);
    ASSERT_TRUE(module.OpenWeek("PK", from, to)) << module.LastError().toStdString();
    EXPECT_EQ(module.QueryUrenOpgv.RecordCount(), 13);
    const THoursSums s = SumHours(module.QueryUrenOpgv);
    EXPECT_EQ(s.rows, 13);
    EXPECT_NEAR(s.uren, 35.75, 1e-9);
    EXPECT_NEAR(s.km, 192, 1e-9);
    EXPECT_NEAR(s.onkost, 21.25, 1e-9);
    // 35.75 * 50 = 1787.50, 192 * 0.19 = 36.48 and 21.25 of expenses make 1845.23; the external
    // sum is 35.75 * 60 = 2145.
    EXPECT_NEAR(s.intern, 35.75 * 50 + 192 * 0.19 + 21.25, 1e-6);
    EXPECT_NEAR(s.extern_, 35.75 * 60, 1e-6);
    // an entry exactly on the next Monday 00:00 belongs to the query (both
    // bounds included); the week after does not
    exec("insert into urenopgv (tavoid, startdt, einddt, pers, uren) values "
         "('{A}', '2026-12-21 00:00:00', '2026-12-21 01:00:00', 'PK', 1), "
         "('{B}', '2026-12-21 00:15:00', '2026-12-21 01:00:00', 'PK', 1)");
    // Both new entries end at 01:00 and differ in their start alone, so the count of 13 + 1 shows
    // that the start decides whether an entry belongs to the week.
    ASSERT_TRUE(module.OpenWeek("PK", from, to));
    EXPECT_EQ(module.QueryUrenOpgv.RecordCount(), 14);
    ASSERT_TRUE(module.OpenWeek("JV", from, to));
    EXPECT_NEAR(SumHours(module.QueryUrenOpgv).uren, 12, 1e-9);
}

TEST_F(HoursDb, DBWriteAppendsAnotherEntryAndEditsTheSame)
{
    fillDemo();
    TDateTime from, to;
    WeekBounds(TDateTime::fromQDate(week), 7, from, to);
    ASSERT_TRUE(module.OpenWeek("JV", from, to));
    Dataset& ds = module.QueryUrenOpgv;
    TTAVOinput entry(&ds);
    // False is no error here: no stored entry was found, and the record has got a fresh id of 36
    // characters between two braces.
    EXPECT_FALSE(entry.DBRead(TGuidEx::EmptyGuidstr())) << "the empty GUID gives a new entry";
    EXPECT_EQ(entry.tavoID.size(), 38);
    entry.Prnr = "1002";
    entry.Kcode = "20";
    entry.Pers = "JV";
    entry.StartDt = at(2026, 12, 17, 8, 0);
    entry.EndDT = at(2026, 12, 17, 9, 30);
    entry.Recalculate();
    // DBWrite puts the dataset into insert or edit state and leaves it there; the caller has to
    // Post before the table shows the entry.
    ASSERT_TRUE(entry.DBWrite());
    EXPECT_EQ(ds.State(), DatasetState::Insert) << "another tavoid: appended";
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(firstColumn("select uren from urenopgv where tavoid = '" + entry.tavoID + "'"),
              QStringList{"1.5"});

    // Two hours now cost 2 * 50 = 100. The id has not changed, so the row is edited in place, and
    // JV ends with the two demo entries plus this one.
    entry.Setperiode(2);
    entry.Recalculate();
    ASSERT_TRUE(entry.DBWrite());
    EXPECT_EQ(ds.State(), DatasetState::Edit) << "the same tavoid: edited";
    ASSERT_TRUE(ds.Post());
    EXPECT_EQ(
        firstColumn("select concat(uren, '/', kosttot) from urenopgv where tavoid = '" + entry.tavoID + "'"),
        QStringList{"2/100"});
    EXPECT_EQ(firstColumn("select count(*) from urenopgv where pers = 'JV'"), QStringList{"3"});

    // reading back gives the stored values
    TTAVOinput again(&ds);
    ASSERT_TRUE(ds.Locate("tavoid", entry.tavoID));
    EXPECT_TRUE(again.DBRead(entry.tavoID));
    EXPECT_EQ(again.StartDt.toQDateTime(), entry.StartDt.toQDateTime());
    EXPECT_DOUBLE_EQ(again.Uren, 2);
}

TEST_F(HoursDb, DeleteGuardsCountTheEntries)
{
    fillDemo();
    EXPECT_EQ(module.CountBudgetCosts("1001", "20"), 2);
    EXPECT_EQ(module.CountBudgetCosts("1001", ""), 7) << "an empty cost code counts the whole project";
    EXPECT_EQ(module.CountBudgetCosts("1003", "21"), 0);

    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    Dataset& p = module.QueryPlanproj;
    ASSERT_TRUE(p.Open());
    // Delete is called on the dataset without a window in between, so the guard works at that
    // level: it tells why and returns false.
    ASSERT_TRUE(p.Locate("prnr", "1001"));
    EXPECT_FALSE(p.Delete());
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"Je kunt geen projectregel wissen als er budgetten gealloceerd zijn"});
    EXPECT_EQ(firstColumn("select count(*) from planproj"), QStringList{"3"});
}

// Each slot is called by its dataset's event, and only while it is set;
// a closed connection opens again within the wait.
TEST_F(HoursDb, SlotsFollowTheirDatasetsAndTheConnectionIsAwaited)
{
    fillDemo();
    // The callbacks write into this local list by reference while the module belongs to the
    // fixture and lives longer. The slots must be emptied before the list goes out of scope, which
    // ClearSlots does below.
    QStringList calls;
    const auto note = [&calls](const char* name) {
        return [&calls, name](Dataset& ds) { calls << QString::fromLatin1(name) + ':' + ds.Name(); };
    };
    module.FQueryPlanProjBeforeOpenCallback = note("beforeopen");
    module.FQueryPlanProjAfterOpenCallback = note("afteropen");
    module.FQueryPlanProjAfterScrollCallback = note("scroll");
    module.FQueryPAllAfterScrollCallback = note("scroll");
    module.FQueryUrenOpgvBeforeScrollCallBack = note("beforescroll");
    module.FQueryUrenOpgvAfterDeleteCallBack = note("afterdelete");
    ASSERT_TRUE(module.QueryPlanproj.Open());
    module.QueryPlanproj.Next();
    ASSERT_TRUE(module.QueryPAll.Open());
    module.QueryPAll.Next();
    ASSERT_TRUE(
        module.OpenWeek("PK", TDateTime::fromQDate(week.addDays(-7)), TDateTime::fromQDate(week.addDays(7))));
    module.QueryUrenOpgv.First();
    ASSERT_TRUE(module.QueryUrenOpgv.Delete());
    EXPECT_TRUE(calls.contains("beforeopen:QueryPlanproj"));
    EXPECT_TRUE(calls.contains("afteropen:QueryPlanproj"));
    EXPECT_TRUE(calls.contains("scroll:QueryPlanproj"));
    EXPECT_TRUE(calls.contains("scroll:QueryPAll"));
    EXPECT_TRUE(calls.contains("beforescroll:QueryUrenOpgv"));
    EXPECT_TRUE(calls.contains("afterdelete:QueryUrenOpgv"));

    // emptied slots are not called
    module.ClearSlots();
    calls.clear();
    module.QueryPlanproj.First();
    module.QueryPAll.First();
    EXPECT_TRUE(calls.isEmpty()) << calls.join('|').toStdString();

    module.Connection1.Close();
    EXPECT_FALSE(module.Connected());
    EXPECT_TRUE(module.Waitforconnection(5));
    EXPECT_TRUE(module.Connected());
}

TEST_F(HoursDb, SettingsFileOfTheProgramWinsOverTheNetworkFile)
{
    // both files on a sandboxed Tavodrive: the program's own is read
    QTemporaryDir drive;
    // The variable points the drive at the temporary folder, and has to be set before a module
    // looks for its settings.
    qputenv("TAVO_DRIVE_K", drive.path().toUtf8());
    QDir(drive.path()).mkpath("Apps");
    QDir(drive.path()).mkpath("Appdata");
    const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
    const QString link = TCrypt::encrypt(s.password, {}, "0001");
    QFile own(drive.path() + "/Apps/tavoureninput.ini");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // The section is spelled in lower case here and in mixed case in the network file; both
    // spellings are found. The last three texts go in with one arg call, so a percent sign with a
    // digit inside one of them is not taken for a place marker.
    own.write(QStringLiteral("[mysql]\r\nServer=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\nLink=%5\r\n")
                  .arg(s.host)
                  .arg(s.port)
                  .arg(databaseName(), s.user, link)
                  .toUtf8());
    own.close();
    QFile net(drive.path() + "/Appdata/netwtavo.ini");
    ASSERT_TRUE(net.open(QIODevice::WriteOnly));
    net.write("[MySQL]\r\nServer=127.0.0.1\r\nPort=1\r\n");
    net.close();
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    // The network file names port 1, so a status text with the real port can come from the
    // program's own file alone.
    TDataModuleUrenDAC other;
    EXPECT_TRUE(other.reconnect()) << ui.MessageTexts().join("|").toStdString();
    EXPECT_EQ(other.DacStatusText, QStringLiteral("MySql on port:") + QString::number(s.port));

    // a refused connection names the server and port, never the password
    own.remove();
    TDataModuleUrenDAC refused;
    refused.Params.password = "geheim-wachtwoord";
    EXPECT_FALSE(refused.reconnect());
    // Both modules share this list: the first connected without a message, the second told its
    // refusal once.
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts()[0].endsWith("127.0.0.1 on port:1"));
    EXPECT_FALSE(ui.MessageTexts()[0].contains("geheim"));
}
