#pragma once

// Demo rows of the hours registration: employees, projects, cost codes,
// budgets and a filled week, for a first look at the program.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace tavo {

// Adds the demo rows when `planpers` is empty; the hours fall in the week of
// `week`. False with the server's message in `error` when a statement fails.
bool FillHoursDemo(QSqlDatabase& db, const QDate& week, QString* error = nullptr);

} // namespace tavo
