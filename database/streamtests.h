#pragma once

// The stream tests the whole program asks of the current stream: each takes
// the text of the stream label (the current stream's name) and compares it
// case-sensitively.

#include <QString>

namespace tavo {

bool TabIsProjects(const QString& Atabname);   // "Projecten"
bool TabIsAdres(const QString& Atabname);      // "Contacten"
bool TabIsIngekomen(const QString& Atabname);  // "Ingekomen"
bool TabIsUItgegaan(const QString& Atabname);  // "Uitgegaan"
bool TabIsCompilatie(const QString& Atabname); // "Correspondentie"
// A document register: "Ingekomen", "Uitgegaan" or "Correspondentie".
bool TabIsDocuments(const QString& Atabname);
bool TabIsDrawings(const QString& Atabname); // "Tekeningen"
bool TabIsActions(const QString& Atabname);  // "Acties"
bool TabIsAnySql(const QString& Atabname);   // "Database" (free SQL)
// A stream shown in the grid: projects, a document stream, drawings,
// contacts, actions or free SQL.
bool TabIsDBGrid(const QString& Atabname);

} // namespace tavo
