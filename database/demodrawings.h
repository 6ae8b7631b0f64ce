#pragma once

// The demo drawings of scripts/run: the two demo projects in the drawing
// register, drawings of two authors, their changes and archive locations.

#include <QSqlDatabase>
#include <QString>

namespace tavo {

// Adds the demo rows when the register has no projects yet; a register that
// has any is left alone. False with the server's message on failure.
bool AddDemoDrawings(QSqlDatabase& db, QString* error = nullptr, bool* added = nullptr);

} // namespace tavo
