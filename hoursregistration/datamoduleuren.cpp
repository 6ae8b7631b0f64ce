/*
 * Holds the database connection of the hours registration and the datasets and look-ups that run
 * over it. The constructor ties each dataset to the connection by name and routes its events to
 * callback slots, which a window may fill or empty later. reconnect loads settings into Params and
 * opens the connection through ConnectWith; the look-ups build their own QSqlQuery on that same
 * connection and need it open. The delete guards stop a delete with a message, DeleteRefused and
 * Abort. The free functions work out week bounds and add up the rows of an hours dataset.
 */
#include "hoursregistration/datamoduleuren.h"

#include "foundation/tcrypt.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cmath>
#include <memory>

namespace tavo {

namespace {
const QString kProgramSettings = QStringLiteral("k:\\Apps\\tavoureninput.ini");
const QString kNetworkSettings = QStringLiteral("k:\\Appdata\\netwtavo.ini");
} // namespace

TDataModuleUrenDAC::TDataModuleUrenDAC() : Connection1(QStringLiteral("tavoureninput"))
{
    Params.driver = QStringLiteral("QMARIADB");
    Params.database = QStringLiteral("tavo");
    Params.options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5");
    wire(Query1, QStringLiteral("Query1"));
    wire(QueryPlanproj, QStringLiteral("QueryPlanproj"));
    wire(QueryPlanBudg, QStringLiteral("QueryPlanBudg"));
    wire(QueryUrenOpgv, QStringLiteral("QueryUrenOpgv"));
    wire(QueryPlanPers, QStringLiteral("QueryPlanPers"));
    wire(QueryTemp, QStringLiteral("QueryTemp"));
    QueryPlanproj.SetSQL(QStringLiteral("select * from planproj"));
    QueryPlanBudg.SetSQL(QStringLiteral("Select * from planbudg where prnr = :prnr"));
    QueryUrenOpgv.SetSQL(QStringLiteral("Select * from urenopgv where pers = :pers"));
    QueryPlanPers.SetSQL(QStringLiteral("Select * from planpers"));

    wire(QueryPAll, QStringLiteral("QueryPAll"));
    wire(QueryP, QStringLiteral("QueryP"));
    wire(QueryPlanBudgP, QStringLiteral("QueryPlanBudgP"));
    QueryPAll.SetSQL(QStringLiteral("Select * from projstat"));
    QueryP.SetSQL(QStringLiteral("Select * from planproj"));
    QueryPlanBudgP.SetSQL(QStringLiteral("Select * from planbudg where prnr = :prnr"));
    // This empties the slots before the events are wired. The wiring survives later calls of
    // ClearSlots, because the events look at a slot only when they fire.
    DataModuleCreate();

    // The lambda refers to the member slot itself and holds no copy, so a callback assigned after
    // construction is still found, and an empty slot does nothing. It also means the module must
    // stay at one address for as long as its datasets can fire events.
    const auto forward = [](const Callback& slot) {
        return [&slot](Dataset& ds) {
            if (slot)
                slot(ds);
        };
    };
    const auto hook = [this](Dataset& ds) { BeforePostHook(ds); };
    QueryPlanproj.BeforeOpen = forward(FQueryPlanProjBeforeOpenCallback);
    QueryPlanproj.AfterOpen = forward(FQueryPlanProjAfterOpenCallback);
    QueryPlanproj.AfterScroll = forward(FQueryPlanProjAfterScrollCallback);
    QueryPlanBudg.AfterOpen = forward(FQueryPlanBudgAfterOpenCallback);
    QueryPlanBudg.AfterScroll = forward(FQueryPlanBudgAfterScrollCallback);
    // The slot runs between two trace lines, so a trace shows whether a callback returned.
    QueryUrenOpgv.AfterOpen = [this](Dataset& ds) {
        TraceLine(QStringLiteral("enter AfterOpen"));
        if (FQueryUrenOpgvAfterOpenCallback)
            FQueryUrenOpgvAfterOpenCallback(ds);
        TraceLine(QStringLiteral("exit AfterOpen"));
    };
    QueryUrenOpgv.BeforeInsert = forward(FQueryUrenOpgvBeforeInsertCallBack);
    QueryUrenOpgv.AfterInsert = forward(FQueryUrenOpgvAfterInsertCallBack);
    QueryUrenOpgv.BeforeScroll = forward(FQueryUrenOpgvBeforeScrollCallBack);
    QueryUrenOpgv.AfterScroll = forward(FQueryUrenOpgvAfterScrollCallback);
    // edits and deletes reach the window's slots too, so a window that
    // fills them is told (the week window resynchronises after a delete)
    QueryUrenOpgv.BeforeEdit = forward(FQueryUrenOpgvBeforeEditCallback);
    QueryUrenOpgv.AfterDelete = forward(FQueryUrenOpgvAfterDeleteCallBack);
    QueryPAll.AfterScroll = forward(FQueryPAllAfterScrollCallback);
    // The window's slot comes first, so the shared hook sees the row with whatever the window
    // filled in before the post.
    QueryUrenOpgv.BeforePost = [this](Dataset& ds) {
        if (FQueryUrenOpgvBeforePostCallback)
            FQueryUrenOpgvBeforePostCallback(ds);
        BeforePostHook(ds);
    };
    // QueryUrenOpgv is left out on purpose: assigning the plain hook would replace the handler
    // above and cut off the window's slot.
    for (Dataset* ds : {&QueryPlanproj, &QueryPlanBudg, &QueryP, &QueryPAll, &QueryPlanBudgP})
        ds->BeforePost = hook;
    QueryPlanBudg.BeforeScroll = hook;
    QueryPlanproj.BeforeDelete = [this](Dataset& ds) { QueryPlanprojBeforeDelete(ds); };
    QueryP.BeforeDelete = [this](Dataset& ds) { QueryPBeforeDelete(ds); };
    QueryPlanBudgP.BeforeDelete = [this](Dataset& ds) { QueryPlanBudgPBeforeDelete(ds); };
    DacInitStatus = kDacInitialised;
    TraceLine(DacInitStatus);
}

void TDataModuleUrenDAC::DataModuleCreate()
{
    ClearSlots();
    DacStatusText = QStringLiteral("MySQL");
}

// The events stay wired and test their slot at each call, so emptying the slots is enough to
// detach a window. A slot added to the class has to join this list too, or it would go on calling
// into a window that has gone.
void TDataModuleUrenDAC::ClearSlots()
{
    for (Callback* slot : {&FQueryPlanProjBeforeOpenCallback, &FQueryPlanProjAfterOpenCallback,
                           &FQueryPlanProjAfterScrollCallback, &FQueryPlanBudgAfterScrollCallback,
                           &FQueryPlanBudgAfterOpenCallback, &FQueryUrenOpgvAfterOpenCallback,
                           &FQueryUrenOpgvBeforeEditCallback, &FQueryUrenOpgvBeforePostCallback,
                           &FQueryUrenOpgvBeforeScrollCallBack, &FQueryUrenOpgvAfterScrollCallback,
                           &FQueryUrenOpgvBeforeInsertCallBack, &FQueryUrenOpgvAfterInsertCallBack,
                           &FQueryUrenOpgvAfterDeleteCallBack, &FQueryPAllAfterScrollCallback})
        *slot = nullptr;
}

void TDataModuleUrenDAC::BeforePostHook(Dataset&) {}

namespace {
const QString kProjectHasBudgets =
    QStringLiteral("Je kunt geen projectregel wissen als er budgetten gealloceerd zijn");
}

void TDataModuleUrenDAC::QueryPlanprojBeforeDelete(Dataset& ADataSet)
{
    // counted on the server: the detail query may not follow this row yet
    QSqlQuery q(Connection1.Database());
    q.prepare(QStringLiteral("select count(*) from planbudg where prnr = ?"));
    q.addBindValue(ADataSet.FieldText(QStringLiteral("prnr")));
    if (q.exec() && q.next() && q.value(0).toInt() > 0) {
        ShowMessage(kProjectHasBudgets);
        // The flag goes up before Abort, so it is set however Abort leaves the function. Nothing
        // in this class lowers it again, so a caller clears it before a delete whose outcome it
        // wants to judge.
        DeleteRefused = true;
        Dataset::Abort();
    }
}

// Unlike QueryPlanprojBeforeDelete this goes by the rows loaded in QueryPlanBudgP, so that query
// has to be open on the project being deleted for its budgets to count.
void TDataModuleUrenDAC::QueryPBeforeDelete(Dataset&)
{
    if (QueryPlanBudgP.Active() && QueryPlanBudgP.RecordCount() > 0) {
        ShowMessage(kProjectHasBudgets);
        DeleteRefused = true;
        Dataset::Abort();
    }
}

void TDataModuleUrenDAC::QueryPlanBudgPBeforeDelete(Dataset& ADataSet)
{
    // An empty kcode makes CountBudgetCosts count the entries of the whole project, so such a
    // budget row is held by an entry on any cost code.
    if (CountBudgetCosts(ADataSet.FieldText(QStringLiteral("prnr")),
                         ADataSet.FieldText(QStringLiteral("kcode"))) > 0) {
        ShowMessage(QStringLiteral("Je kunt geen budgetregel wissen als er kosten op gemaakt zijn"));
        DeleteRefused = true;
        Dataset::Abort();
    }
}

// Blocks the calling thread while it tries. The limit is checked only between tries, so an Open
// under way is not cut short and the wait can run past it.
bool TDataModuleUrenDAC::Waitforconnection(int seconds)
{
    QElapsedTimer started;
    started.start();
    // One second is added to the limit: with 60 a new try may start until 61000 ms have gone by,
    // and with 0 there is still a second for trying. 1000LL makes the multiplication 64-bit.
    while (!Connection1.Connected() && started.elapsed() < (seconds + 1) * 1000LL) {
        if (!Connection1.Open(Params))
            QThread::msleep(200);
    }
    return Connection1.Connected();
}

TDataModuleUrenDAC::~TDataModuleUrenDAC()
{
    // The datasets are closed here while the slots still exist. Members are destroyed in reverse
    // order of declaration, so the callbacks would otherwise be gone before the datasets that
    // refer to them.
    for (Dataset* ds : {&Query1, &QueryPlanproj, &QueryPlanBudg, &QueryUrenOpgv, &QueryPlanPers, &QueryTemp,
                        &QueryPAll, &QueryP, &QueryPlanBudgP})
        ds->Close();
    TraceLine(QStringLiteral("dmUren: DataMod free"));
}

// A dataset knows its connection only by this name, so each one has to pass through here before it
// is opened.
void TDataModuleUrenDAC::wire(Dataset& ds, const QString& name)
{
    ds.SetName(name);
    ds.SetConnectionName(Connection1.ConnectionName());
}

// Closes the connection and leaves it closed; the caller opens it again with the new values.
void TDataModuleUrenDAC::ReadConnectionSettings(const QString& file)
{
    Connection1.Close();
    TMemIniFile ini(file);
    const QString section = QStringLiteral("MySQL");
    // Each present value serves as the default, so a file that names only Server changes the host
    // and leaves port, database and user as they were.
    Params.host = ini.ReadString(section, QStringLiteral("Server"), Params.host);
    Params.port = ini.ReadInteger(section, QStringLiteral("Port"), Params.port);
    Params.database = ini.ReadString(section, QStringLiteral("Database"), Params.database);
    Params.user = ini.ReadString(section, QStringLiteral("User"), Params.user);
    const QString link = ini.ReadString(section, QStringLiteral("Link"), QString());
    // A missing or empty Link keeps the password already in Params.
    if (!link.isEmpty())
        Params.password = TCrypt::decrypt(link);
}

bool TDataModuleUrenDAC::ConnectWith(const SqlConnectionParams& params, QString* error)
{
    // The values are kept even when the connection then fails, so a later Waitforconnection tries
    // with these. reconnect passes Params itself, which makes this an assignment of the object to
    // itself.
    Params = params;
    Connection1.Close();
    DacStatusText = QStringLiteral("MySql on port:") + QString::number(Params.port);
    const bool ok = Connection1.Open(Params);
    if (!ok && error)
        *error = Connection1.LastError();
    return ok;
}

bool TDataModuleUrenDAC::reconnect()
{
    DacStatusText = QStringLiteral("MySQL connection: not defined");
    // Just one file is read: the network settings count only when the program's own file is
    // absent, and the two are not merged. With neither file the values already in Params are used.
    if (LocalFileExists(kProgramSettings))
        ReadConnectionSettings(kProgramSettings);
    else if (LocalFileExists(kNetworkSettings))
        ReadConnectionSettings(kNetworkSettings);
    QString error;
    if (!ConnectWith(Params, &error)) {
        m_lastError = error;
        ShowMessage(error + QStringLiteral("\n") + Params.host + QStringLiteral(" on ") +
                    QStringLiteral("port:") + QString::number(Params.port));
        return false;
    }
    return true;
}

bool TDataModuleUrenDAC::OpenWeek(const QString& pers, TDateTime from, TDateTime to)
{
    QueryUrenOpgv.CheckBrowseMode();
    QueryUrenOpgv.Close();
    // Controls stay disabled from before the query until after the move to the last row, and are
    // enabled again on both the good and the failed path.
    QueryUrenOpgv.DisableControls();
    const bool ok = QueryUrenOpgv.Open(
        QStringLiteral("select * from urenopgv where pers = :pers and startdt >= :van and startdt <= :tot "
                       "order by startdt"),
        {{QStringLiteral("pers"), pers},
         {QStringLiteral("van"), from.toQDateTime()},
         {QStringLiteral("tot"), to.toQDateTime()}});
    // The rows are ordered by startdt, so the cursor ends on the latest entry of the period.
    if (ok)
        QueryUrenOpgv.Last();
    else
        m_lastError = QueryUrenOpgv.LastError();
    QueryUrenOpgv.EnableControls();
    return ok;
}

bool TDataModuleUrenDAC::BudgetAvailable(const QString& prnr, const QString& kcode)
{
    // Without both keys no budget can be meant, so the server is not asked.
    if (prnr.isEmpty() || kcode.isEmpty())
        return false;
    QSqlQuery q(Connection1.Database());
    q.prepare(QStringLiteral("select s from planbudg where prnr = ? and kcode = ?"));
    q.addBindValue(prnr);
    q.addBindValue(kcode);
    if (!q.exec() || !q.next())
        return false;
    const QString s = q.value(0).toString().toLower();
    // A NULL or empty status counts as open. Otherwise the text decides by its place in the order:
    // A becomes a and is open, while X becomes x, which is not below x, and is closed, as is Y.
    return s.isEmpty() || s < QStringLiteral("x");
}

int TDataModuleUrenDAC::CountBudgetCosts(const QString& prnr, const QString& kcode)
{
    QSqlQuery q(Connection1.Database());
    if (kcode.isEmpty()) {
        q.prepare(QStringLiteral("select count(*) from urenopgv where prnr = ?"));
        q.addBindValue(prnr);
    } else {
        q.prepare(QStringLiteral("select count(*) from urenopgv where prnr = ? and kcode = ?"));
        q.addBindValue(prnr);
        q.addBindValue(kcode);
    }
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

QStringList TDataModuleUrenDAC::Employees()
{
    QStringList result;
    QSqlQuery q(Connection1.Database());
    // coalesce keeps people whose rol is NULL: in SQL a comparison of NULL with '-' is not true,
    // and the where clause would drop them. A failed query gives an empty list.
    if (!q.exec(QStringLiteral(
            "select distinct pers from planpers where coalesce(rol, '') <> '-' order by pers")))
        return result;
    while (q.next())
        result << q.value(0).toString();
    return result;
}

// Both look-ups share one pass over planpers, and comparing here makes them independent of the
// case rules of the database. The first row that matches the user fixes the role, so a rol of
// Directie gives management. A failed query returns the default result, with no user, no
// management and no employee.
TEmployeeRole TDataModuleUrenDAC::EmployeeRoleCheck(const QString& userInitials, const QString& employee)
{
    TEmployeeRole role;
    QSqlQuery q(Connection1.Database());
    if (!q.exec(QStringLiteral("select pers, rol from planpers")))
        return role;
    while (q.next()) {
        const QString pers = q.value(0).toString();
        if (!role.userFound && pers.compare(userInitials, Qt::CaseInsensitive) == 0) {
            role.userFound = true;
            role.management = q.value(1).toString().toLower().contains(QStringLiteral("dir"));
        }
        // someone who is no employee books no hours
        if (role.pers.isEmpty() && !employee.isEmpty() && pers.compare(employee, Qt::CaseInsensitive) == 0 &&
            q.value(1).toString() != QStringLiteral("-"))
            role.pers = pers;
    }
    return role;
}

TDateTime MondayOf(TDateTime date)
{
    // Qt numbers the weekdays from Monday 1 to Sunday 7, so a Thursday steps back three times and
    // a Sunday six.
    while (date.date().dayOfWeek() > 1)
        date -= 1.0;
    return date;
}

void WeekBounds(TDateTime date, int positions, TDateTime& from, TDateTime& to)
{
    // datePart drops the time that MondayOf keeps. For a Wednesday at 10:00 and 7 positions, from
    // is this week's Monday at 00:00; date + 7 is the next Wednesday, so to is the next Monday at
    // 00:00.
    from = TDateTime(MondayOf(date).datePart());
    to = TDateTime(MondayOf(date + positions).datePart());
}

// Walks the dataset itself, so the cursor moves during the sum and is put back afterwards. A
// closed dataset gives zeros and zero rows.
THoursSums SumHours(Dataset& hours)
{
    THoursSums s;
    if (!hours.Active())
        return s;
    hours.DisableControls();
    const QByteArray here = hours.GetBookmark();
    // names and sums run in parallel: position i of one belongs to position i of the other, and
    // the loop below has their length written in. An amount added here needs all three changed. A
    // field the dataset lacks leaves its sum at 0.
    const char* names[] = {"uren", "km", "onkost", "intern", "extern", "kosttot"};
    double* sums[] = {&s.uren, &s.km, &s.onkost, &s.intern, &s.extern_, &s.kosttot};
    for (hours.First(); !hours.Eof(); hours.Next()) {
        for (int i = 0; i < 6; ++i)
            if (Field* f = hours.FindField(QString::fromLatin1(names[i])))
                *sums[i] += f->AsFloat();
        ++s.rows;
    }
    if (!here.isEmpty())
        hours.GotoBookmark(here);
    hours.EnableControls();
    return s;
}

int TDataModuleUrenDAC::ProjectNameFromTavo(Dataset& rows)
{
    Field* prnr = rows.FindField(QStringLiteral("prnr"));
    if (!rows.Active() || rows.IsEmpty() || !prnr) {
        m_lastError = QStringLiteral("Geen project gekozen");
        return -1;
    }
    QSqlQuery q(Connection1.Database());
    q.prepare(QStringLiteral("select prnr, promschr from projstat where prnr = ?"));
    q.addBindValue(prnr->AsString());
    if (!q.exec()) {
        m_lastError = q.lastError().text();
        return -1;
    }
    int found = 0;
    QString name;
    // With several matches the name of the last one read is used, and the count returned tells the
    // caller that there was more than one.
    while (q.next()) {
        ++found;
        name = q.value(1).toString();
    }
    // Leaves before Edit, so a project unknown in projstat does not put the row into edit state.
    if (found == 0)
        return 0;
    if (!rows.Edit()) {
        m_lastError = rows.LastError();
        return -1;
    }
    rows.FieldByName(QStringLiteral("promschr"))->SetAsString(name);
    if (!rows.Post()) {
        // The error text is fetched before Cancel, which could replace it. Cancel then drops the
        // unposted name, so the row is not left in edit state.
        m_lastError = rows.LastError();
        rows.Cancel();
        return -1;
    }
    return found;
}

} // namespace tavo
