#pragma once

// The counts of the user's open work that the main window's status bar
// shows: questions the user asked and actions for the user in takenmemo
// (status below "X"), and the documents the user owns in the two registers.

#include <QSqlDatabase>
#include <QString>

namespace tavo {

// Fills the four counts for the user's initials (AInitials, a bound
// parameter); a count that fails is -1. A failing action count shows
// "Mijn Taken-van failed:" or "Mijn Taken-voor failed:" + the message; the
// document counts fail silently. The two priority texts are not used.
void Mijn(const QSqlDatabase& db, const QString& AInitials, int& Vragen, int& Acties, int& Ingekomen,
          int& Uitgegaan, const QString& StatevragenMaxPrio = QString(),
          const QString& StateActiesMaxPrio = QString());

} // namespace tavo
