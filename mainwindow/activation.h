#pragma once

// What the main window remembers when the user leaves the program and what it
// does on return: the position in the grids (the program state), and the
// rules that decide, from the time away and the connection, whether the
// connection and data are refreshed and the file index read again.

#include "foundation/datetime.h"

#include <QString>

namespace tavo {

// The time away after which a return refreshes connection and data.
inline constexpr int kAbsenceSeconds = 600;
// Dropped files are imported from this long (in days) before the moment
// the program was left: 48 minutes.
inline constexpr double kDropImportWindowDays = 1.0 / 30.0;

// Where the user was when the program was left.
struct TProgramState
{
    QString Prnr;
    QString Tabname;
    int QueryTavoRecno = -1;
    QString QueryTavoFilter;
    bool QueryTavoFiltered = false;
    int QueryLeftRecno = -1;
    bool QueryLeftFiltered = false;
    QString StateInfo;

    // Empties the project and stream; both record numbers -1.
    void Clear();
    // "Saved: ..." / "Restored: ..." with the project, stream and record numbers.
    QString Info(const QString& what) const;
};
// The program's one instance.
TProgramState& ProgramState();

// What one re-activation does, decided from when the program was left, the
// moment of return and the connection.
struct TActivationPlan
{
    int absenceSeconds = 0;    // rounded to the nearest second
    bool refreshBlock = false; // reconnect check and status texts
    bool rereadIndex = false;  // file index and the record's files again
    TDateTime importSince;     // dropped files newer than this are imported
};
TActivationPlan PlanActivation(TDateTime lastDeactivated, TDateTime now, bool connected);

// A time span in seconds as "hh:nn:ss" (negative spans as their size).
QString AbsenceText(double seconds);

// A moment as the status lines show it: "dd-MM-yyyy HH:mm:ss".
QString MomentText(TDateTime moment);

// The status line of a return at `back` to the window left at `left`:
// "TAVO verlaten om <left>; <state> <back> (<time away>)", or before the
// first leave (`leftOnce` false, no moment of leaving to tell)
// "TAVO <state> <back>".
QString ReturnText(bool leftOnce, TDateTime left, TDateTime back, const QString& state);
// The same for a return without a database connection: "TAVO <left>
// inaktief, actief <back> (<time away>)", or "TAVO actief <back>".
QString ReturnWithoutConnectionText(bool leftOnce, TDateTime left, TDateTime back);

// The clock and the network address the return rules read: the system's,
// unless a test hands the window its own.
class ActivationSurroundings
{
public:
    virtual ~ActivationSurroundings() = default;
    virtual TDateTime Now() const;
    // The machine's IPv4 address (GetLocalIPAddress).
    virtual QString LocalIPAddress() const;
};

} // namespace tavo
