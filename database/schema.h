#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavo {

// The text of database/sql/schema-mariadb.sql, compiled into the program.
QString SchemaSql();

// The statements of a schema text, split at the semicolons that end them;
// comments are dropped, quoted text is kept whole.
QStringList SplitSqlStatements(const QString& sql);

// Creates every table of the schema that does not exist yet on the open
// connection. Returns false with the server's message (and the statement's
// table) in `error` when a statement fails; statements already run stay.
bool ApplySchema(QSqlDatabase& db, QString* error = nullptr);

} // namespace tavo
