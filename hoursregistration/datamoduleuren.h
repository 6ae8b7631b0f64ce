#pragma once

// The hours registration's database module: the one connection of the
// program and every query its windows share. The module knows no window; the
// week window fills the callback slots it needs and the module's dataset
// events forward to them.

#include "foundation/datetime.h"
#include "platform/dataset.h"
#include "platform/sqlconnection.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

// The outcome of looking up the user and the chosen employee in `planpers`.
struct TEmployeeRole
{
    bool management = false; // the user's role contains "dir" (any case)
    bool userFound = false;
    QString pers; // the employee's initials as stored; empty when unknown
};

// The six amounts of a set of entries.
struct THoursSums
{
    double uren = 0, km = 0, onkost = 0, intern = 0, extern_ = 0, kosttot = 0;
    int rows = 0;
};

// DacInitStatus of a module that started well.
inline const QString kDacInitialised = QStringLiteral("DAC: initialised");

class TDataModuleUrenDAC
{
public:
    using Callback = std::function<void(Dataset&)>;

    TDataModuleUrenDAC();
    ~TDataModuleUrenDAC();

    SqlConnection Connection1;
    Dataset Query1;
    Dataset QueryPlanproj;
    Dataset QueryPlanBudg;
    Dataset QueryUrenOpgv;
    Dataset QueryPlanPers;
    Dataset QueryTemp;
    // The budgets window's data: every project of the main program, the
    // projects open for hours, and the budgets of the current one of those.
    Dataset QueryPAll;
    Dataset QueryP;
    Dataset QueryPlanBudgP;

    // Slots of the week window, called by the datasets' events when set.
    Callback FQueryPlanProjBeforeOpenCallback;
    Callback FQueryPlanProjAfterOpenCallback;
    Callback FQueryPlanProjAfterScrollCallback;
    Callback FQueryPlanBudgAfterScrollCallback;
    Callback FQueryPlanBudgAfterOpenCallback;
    Callback FQueryUrenOpgvAfterOpenCallback;
    Callback FQueryUrenOpgvBeforeEditCallback;
    Callback FQueryUrenOpgvBeforePostCallback;
    Callback FQueryUrenOpgvBeforeScrollCallBack;
    Callback FQueryUrenOpgvAfterScrollCallback;
    Callback FQueryUrenOpgvBeforeInsertCallBack;
    Callback FQueryUrenOpgvAfterInsertCallBack;
    Callback FQueryUrenOpgvAfterDeleteCallBack;
    Callback FQueryPAllAfterScrollCallback;

    // Empties every slot and the status; done at creation.
    void DataModuleCreate();
    // Empties every slot (a window that filled them goes).
    void ClearSlots();
    // Runs after every post check of the module's datasets; the place for a
    // check all of them share (there is none yet).
    void BeforePostHook(Dataset& ADataSet);
    // The delete guards: a project with budgets, or a budget with hours
    // booked on it, keeps its row (the message says why). DeleteRefused
    // tells a caller that a failed delete was refused, and told, here.
    void QueryPlanprojBeforeDelete(Dataset& ADataSet);
    void QueryPBeforeDelete(Dataset& ADataSet);
    void QueryPlanBudgPBeforeDelete(Dataset& ADataSet);
    bool DeleteRefused = false;

    // Connection state for display, and the outcome of creating the module.
    QString DacStatusText = QStringLiteral("MySQL");
    QString DacInitStatus;

    // The connection values; the settings files override them.
    SqlConnectionParams Params;

    // Reads the program's settings file, else the network settings file, and
    // opens the connection. On failure shows the reason with the server and
    // port (never the password) and returns false.
    bool reconnect();
    bool Connected() const { return Connection1.Connected(); }
    // Tries to open the connection until it is open or `seconds` have passed
    // (a pause of 200 ms between tries); true when connected.
    bool Waitforconnection(int seconds = 60);
    // Section [MySQL] of `file`; the password is kept encoded in the file.
    void ReadConnectionSettings(const QString& file);
    // Connects with the values at hand; for tests and the start-up chain.
    bool ConnectWith(const SqlConnectionParams& params, QString* error = nullptr);

    // The entries of an employee from `from` up to and including `to`,
    // ordered by start.
    bool OpenWeek(const QString& pers, TDateTime from, TDateTime to);
    // Whether the project has an open budget for the cost code: the budget
    // row exists and its status letter, lower-cased, sorts before "x".
    bool BudgetAvailable(const QString& prnr, const QString& kcode);
    // Entries booked on a project (and cost code, when not empty).
    int CountBudgetCosts(const QString& prnr, const QString& kcode);
    // The distinct initials of every person who is an employee (role not "-").
    QStringList Employees();
    // The user's role and the canonical form of the chosen employee.
    TEmployeeRole EmployeeRoleCheck(const QString& userInitials, const QString& employee);

    // The name of the current row's project in the main program's project
    // table (`projstat`) into the row's `promschr`, posted. Returns the
    // number of rows found there (0: the row keeps its name); -1 when the
    // look-up or the post failed (LastError says why).
    int ProjectNameFromTavo(Dataset& rows);

    QString LastError() const { return m_lastError; }

private:
    void wire(Dataset& ds, const QString& name);

    QString m_lastError;
};

// The Monday of the week of `date` (a Monday stays); the time of day is kept.
TDateTime MondayOf(TDateTime date);
// The first and last moment the week query takes for `positions` days shown
// from the week of `date`: both Mondays at 00:00, both included.
void WeekBounds(TDateTime date, int positions, TDateTime& from, TDateTime& to);
// Sums the amounts over the rows that pass the dataset's filter.
THoursSums SumHours(Dataset& hours);

} // namespace tavo
