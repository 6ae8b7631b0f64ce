#pragma once

// Document numbers of the two registers (i_nrs, w_nrs) and the identity of
// register rows. Numbering runs over a whole register, across projects: the
// next number is one more than the highest of the register.
//
// Two workstations must never file two documents under one number, so a new
// document is numbered and inserted in one transaction
// (InsertDocumentWithNextNumber), which tries again when another
// workstation took the number first: the schema's unique index on nummer
// refuses the second insert, and for databases without that index the
// transaction counts the number's rows before it commits.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace tavo {

class Dataset;
class TPaths;
class TTavoSystem;

// True for the names of the document registers ("i_nrs", "w_nrs", any case).
bool IsDocumentRegister(const QString& Atablename);

// The highest document number of a register; "" when the database is not
// connected or the register has no rows. On MariaDB the numbers compare as
// numbers, so an old unpadded "99" does not pass "0100"; rows whose number
// is not all digits are left out. ADatabasename is not used. Raises
// EDocumentNumberError for a table that is no register and when the query
// fails.
QString LastDocumentNumberStr(const QSqlDatabase& db, const QString& ADatabasename,
                              const QString& Atablename);

// The register of a stream: "i_nrs" on "Ingekomen", "w_nrs" on any other.
QString RegisterTableOfStream(const QString& Atabname);
// The last number of the stream's register.
QString GetLastDocnr(const QSqlDatabase& db, const QString& Atabname);
// The next number of the stream's register (NextDocumentNumber of the last,
// with `system`'s number width); raises EDocumentNumberError when there is
// none, also without a database connection (an empty register on a live
// connection gives the first number).
QString GetNextDocnr(const QSqlDatabase& db, const QString& Atabname, const TTavoSystem& system);
QString GetDocDisplayNumberstr(const QSqlDatabase& db, const QString& Atabname, const TTavoSystem& system);

// Takes the next number of the register and inserts a row with it and the
// given column values, in one transaction; tries again (up to maxAttempts)
// when another workstation took that number meanwhile. `values` are the
// register's columns by name (a "nummer" among them is ignored). True with
// the number in `nummer`; false with the reason in `error` and nothing
// inserted. The number has the system's number width (Def_nrbr).
// `beforeCommit`, when given, runs inside the transaction with the number
// the row got, just before the commit (it may run again with another number
// after a retry); false from it (with its reason in `error`) rolls the row
// back and ends without retrying. A caller whose step has effects outside
// the database undoes them when the whole call returns false.
bool InsertDocumentWithNextNumber(
    QSqlDatabase db, const QString& Atablename, const QVariantMap& values, QString* nummer, QString* error,
    const TTavoSystem& system, int maxAttempts = 20,
    const std::function<bool(const QString& nummer, QString* error)>& beforeCommit = {});

// Whether another row of the register holds the number (the row with the
// given id not counted; an invalid id counts every row). False with `error`
// set when the query failed.
bool DocumentNumberTaken(const QSqlDatabase& db, const QString& Atablename, const QString& Anummer,
                         const QVariant& AexceptId, bool* taken, QString* error);

// Makes posts of the register dataset check that a new or changed number is
// not taken by another row: such a post is refused with the message
// "Documentnummer <nummer> bestaat al in <table>". Chains the dataset's
// BeforePost handler that was set before.
void InstallDocumentNumberCheck(Dataset& ADataset, const QString& Atablename);

// The identity of the current row of the grid's dataset: its docid without
// braces (made and posted first when missing) on a document or drawing
// stream, "" on other streams. Logged as "Guidfound:" + GUID + "<".
QString GetCurrentRecordGuid(Dataset& ADataset, const QString& Atabname);

// The web address of the published copy of a document file: the web root
// of `paths` + "/" + prnr of the current row + "/docs/" + the row's bare GUID
// + the file's extension in lower case. "" after the timed message "Failed
// converting prnr:%s,Filename:%s" when a step fails.
QString CurrentWebDocLink(const TPaths& paths, const QString& AFilename, Dataset& ADataset);

} // namespace tavo
