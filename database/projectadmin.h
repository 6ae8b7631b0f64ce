#pragma once

// Project administration without a window: the project structure file
// (projects grouped by owner), the folder name of a project typed by a user,
// and the backup of every table of the database as XML with its field
// layout.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

inline constexpr const char* kStructureFileName = "structure.txt";

// The lines of the structure file: per owner (ascending by owner, then
// number) the owner's name, then a tab, the number, a blank and the name of
// each project. Projects with status "Z" or without a status, and projects
// without an owner, are not listed. False with the reason on a query error.
bool ProjectStructureLines(const QSqlDatabase& db, QStringList& lines, QString* error = nullptr);
// Writes them as UTF-8 with a byte-order mark, CR LF after each line,
// replacing the file in one step.
bool Writestructure(const QSqlDatabase& db, const QString& fileName, QString* error = nullptr);

// The folder name of a project under the index root: the existing folder
// whose name starts with the number, else the number, a blank and the name
// made fit for a file name. A number that the project-number rule would
// change (anything but digits, "-" and "_") or an empty one gives "" and the
// message in *error: such a text never becomes a folder.
QString ProjectFolderName(const QString& indexRoot, const QString& prnr, const QString& name,
                          QString* error = nullptr);

// ---- table backup ----

// The names of the database's tables (no views), every "`" removed, empty
// names left out.
QStringList BackupTableNames(const QSqlDatabase& db);

// Writes one table's rows as a client-dataset XML file (`target`, replaced
// in one step) and its field layout, with the key "Index" of its primary
// key, into section <table> of `tablesIni`. `progress` gets the rows done
// and the rows of the table and may stop the run (false): the target is
// then not written. False with the reason in *error; true with a reason
// when the rows were written but the layout could not be.
bool Export1Table2XML(const QSqlDatabase& db, const QString& table, const QString& target,
                      const QString& tablesIni, QString* error = nullptr,
                      const std::function<bool(int done, int total)>& progress = {});

struct TBackupResult
{
    QStringList written;  // tables
    QStringList failed;   // "table: reason"
    QStringList warnings; // written, but its layout not: "table: reason"
    bool cancelled = false;
};

// Every table into `folder` (Windows-form path with a trailing delimiter)
// as <table>.xml, the layouts into `tablesIni`. `progress` gets the table
// being written, its number and the table count, and the rows done of its
// rows; false stops the backup. A table that fails is reported and the
// backup goes on.
TBackupResult BackupAllTables(const QSqlDatabase& db, const QString& folder, const QString& tablesIni,
                              const std::function<bool(const QString& table, int tableNo, int tables,
                                                       int rowsDone, int rows)>& progress = {});

} // namespace tavo
