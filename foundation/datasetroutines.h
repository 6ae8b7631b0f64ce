#pragma once

// Routines over datasets: SQL text for the database dialect, filter texts and
// quoted value lists, walks that sum a field or collect its values, and field
// tokens in templates.
//
// Walks that only collect values (sums, distinct values, sorted lists) read
// the rows without moving the cursor, so no scroll event fires per row. The
// other walks switch the dataset's controls off for the walk and on again
// afterwards, also when an exception passes; where a routine restores the
// position or the filtered state it does so then too.

#include "platform/dataset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavo {

// ---- SQL text -------------------------------------------------------------

// The text with every single and every double quote removed.
QString StripQuotes(const QString& text);

// For the ODBC and MSSQL drivers: "CURRENT_TIMESTAMP(" becomes "GETDATE(",
// "LOWER(" "LCASE(" and "UPPER(" "UCASE(" (any letter case, in that order);
// then every double quote becomes two single quotes. Apply it to a statement
// template before any value is put in (SqlWithQuotedList does).
void SqlToOdbcMsSql(QString& sql);
// For the MySQL driver: every double quote becomes a single quote. Also only
// on a template, before values go in.
void SqlToMySql(QString& sql);

// Which rewrite a configured driver name asks for. The name must equal one of
// the items ignoring case: "ODBC" or "MSSQL" for the first, "MYSQL" for the
// second; an empty or partial name ("SQL", "MY") picks neither.
bool DriverUsesOdbcMsSql(const QString& driverName);
bool DriverUsesMySql(const QString& driverName);
// The statement rewritten for the driver (unchanged for other drivers).
QString SqlForDriver(const QString& sql, const QString& driverName);

// How string literals are written. Standard doubles single quotes; that is
// what the client-side filter engine, MSSQL and Access read. MySql (MySQL and
// MariaDB, whose string literals also treat the backslash as an escape)
// doubles single quotes and backslashes.
enum class SqlQuoting { Standard, MySql };
SqlQuoting SqlQuotingForDriver(const QString& driverName); // MySql for MYSQL and MARIADB

// One value as a string literal.
QString SqlQuotedValue(const QString& value, SqlQuoting quoting = SqlQuoting::Standard);
// "(" + each value of the comma list as a string literal, joined by "," + ")".
// The list is split at every comma; blanks stay part of the values.
QString SqlQuotedList(const QString& commaList, SqlQuoting quoting = SqlQuoting::Standard);
// "<field> IN <SqlQuotedList>".
QString SqlInCondition(const QString& fieldName, const QString& commaList,
                       SqlQuoting quoting = SqlQuoting::Standard);
// A text for a LIKE pattern that matches itself only: "%", "_", "[" (a
// class in MSSQL) and the escape character itself are escaped with `escape`,
// which the statement names with ESCAPE ("x LIKE :p ESCAPE '!'").
QString SqlLikeLiteral(const QString& text, QChar escape = QLatin1Char('!'));
// The template rewritten for the driver first, then every occurrence of
// `token` replaced by the quoted list of the values, quoted for the driver.
// Values therefore never pass through the dialect rewrite.
QString SqlWithQuotedList(const QString& sqlTemplate, const QString& token, const QString& commaList,
                          const QString& driverName);

// ---- Filters --------------------------------------------------------------

// Appends a condition on the field to a filter text; nothing for an empty
// value. Text fields: " (field like '%value%')"; integer and auto-increment
// fields: " (field= n)" when the value is an integer (nothing otherwise);
// other types: nothing. " or " joins it to a filter text that is not empty.
// A field the dataset does not have raises DatasetError.
void AddLikeFilter(QString& filter, Dataset& dataset, const QString& fieldName, const QString& value);

// Filtering off, the filter text set, filtering on when the text is not empty;
// true. A filter the dataset refuses switches filtering off and raises
// DatasetError("Can't filter on: " + filter).
bool DatasetSetFilter(Dataset& dataset, const QString& filter);

// One status line about the dataset's filter.
QString DatasetFilterInfo(const Dataset& dataset);

// ---- Position and values ----------------------------------------------------

// Remembers the current row and switches the controls off.
void DatasetBookmarkDisable(Dataset& dataset, QByteArray& bookmark);
// Back to the remembered row, the bookmark freed, the controls on again.
void DatasetBookmarkRestore(Dataset& dataset, QByteArray& bookmark);

// The sum of the field's values over the rows in view (position untouched).
double DatasetFieldSum(Dataset& dataset, const QString& fieldName);

// The text values of the current row's fields joined by tab characters.
QString DatasetRecordToTabText(const Dataset& dataset);
// The fields, in order, from the tab-separated parts of the text, until the
// text is used up; the last field takes the rest. The dataset must be in
// edit or insert state.
void TabTextToDatasetRecord(const QString& text, Dataset& dataset);

// The field's distinct text values over all rows, in row order, joined by
// ","; a value already in the list is left out. The dataset is left at its end.
QString DatasetFieldValuesCsv(Dataset& dataset, const QString& fieldName);

// Adds every non-empty value of the field that the list does not hold yet,
// over the rows in view (`filtered`) or all rows, in view order; filtered
// state and position stay as they were.
void DatasetDistinctValues(Dataset& dataset, const QString& fieldName, bool filtered, QStringList& list);

// Lines "<key> <text>" (or "<key>" when the text field is unnamed or the text
// empty) for every row whose key has no line yet. A closed dataset gets a
// message box and nothing else happens. Position and filtered state untouched.
void DatasetToStringList2(Dataset& query, const QString& keyField, const QString& textField,
                          QStringList& list);

// The name of the first field whose display name is the text (case counts);
// "" when none.
QString FieldNameByDisplayName(const Dataset& dataset, const QString& displayName);

// The list cleared, then (when the dataset is open) every field's display name.
void QueryDisplayNamesToStrings(const Dataset& query, QStringList& list);

// The list's lines and the field's text values of every row (an empty value
// too, once), sorted ignoring letter case, duplicates (ignoring case) left
// out. The rows the filter hides count too unless `keepFilter`; the
// filtered state and the position stay as they were. A field index out of range
// leaves the list as it was; a name the dataset lacks raises DatasetError.
void DatasetColumnToSortedList(QStringList& list, Dataset& dataset, bool keepFilter, int fieldIndex);
void DatasetColumnToSortedList(QStringList& list, Dataset& dataset, bool keepFilter,
                               const QString& fieldName);

// The template with every "#FIELDNAME#" token (field name in upper case)
// replaced by that field's text value in the current row. One pass: a value
// that itself holds a token is not expanded again.
QString ReplaceFieldTokens(const Dataset& dataset, const QString& templateText);

// Text fields are string, memo, wide string and wide memo fields, and also
// fields whose display name (lower case) is one of periode, jaar, maand, week
// and weeknr: such columns are quoted in exports and are not summed.
bool IsTextField(const Field& field);
bool IsNumericField(const Field& field);

} // namespace tavo
