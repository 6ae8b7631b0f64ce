#pragma once

// The current project's row of projstat, as the project record and as the
// project variables that report macros, theme lists and other features use.

#include "settings/tavorows.h"

#include <QSqlDatabase>
#include <QString>

namespace tavo {

// The project variables, each with the text it has before any project is read.
struct TProjectVars
{
    QString prnr = QStringLiteral("1234");
    QString own = QStringLiteral("prown");
    QString init = QStringLiteral("prinit");
    QString promschr = QStringLiteral("promschr");
    QString prplaats = QStringLiteral("prplaats");
    QString prtoel = QStringLiteral("prtoel");
    QString options = QStringLiteral("proptions");
    QString opdrgev = QStringLiteral("opdrgev");
    QString projarch = QStringLiteral("projarch");
};

// The variables and the record of the run.
TProjectVars& ProjectVars();
TTavoProject& ThisProject();

// Reads the row of projstat whose prnr is the first word of ALastProject
// (a bound parameter) into ThisProject and ProjectVars, only when the
// database is connected. No row empties every variable. In expert mode the
// SQL text and the variables read are shown. A failure shows
// "Error in Project" + the message; what was copied before it stays.
void FillProjectVars(const QSqlDatabase& db, const QString& ALastProject);

} // namespace tavo
