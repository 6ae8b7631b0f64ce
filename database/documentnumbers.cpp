/*
 * Gives out document numbers for the two document registers and guards them against duplicates. A
 * new number is derived from the highest one stored; the insert does this inside a transaction and
 * tries again when another workstation got there first. Rows posted through a dataset are checked
 * by a handler hung before the post. Table and column names are matched against fixed lists before
 * they enter SQL text, while values are bound. The last functions work on the current row's stored
 * GUID, for the log and for a web address.
 */
#include "database/documentnumbers.h"

#include "settings/pathgetters.h"

#include "database/streamtests.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/tavorows.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavo {

namespace {

// The columns of a register row that a new document may fill.
const QStringList& registerColumns()
{
    // Column names cannot be bound as parameters, so this list decides what may enter the INSERT
    // text. "nummer" is absent because the insert supplies it itself.
    static const QStringList columns = {"lt",  "prnr",  "p",    "s",     "aut",   "own",
                                        "aan", "datum", "betr", "thema", "pdate", "docid"};
    return columns;
}

// The register's name as it may go into SQL text: only the two registers.
QString registerName(const QString& Atablename)
{
    const QString table = Atablename.toLower();
    if (!IsDocumentRegister(table))
        throw EDocumentNumberError(QStringLiteral("'%1' is geen documentregister").arg(Atablename));
    return table;
}

bool isMariaDb(const QSqlDatabase& db)
{
    const QString driver = db.driverName().toUpper();
    return driver == QLatin1String("QMARIADB") || driver == QLatin1String("QMYSQL");
}

// On MariaDB only numbers made up of digits take part, compared by value: as text "999" would rank
// above "1000". When values are equal the longest wins, so "0100" is preferred to "100" and the
// leading zeros are kept.
QString highestNumberSql(const QSqlDatabase& db, const QString& table)
{
    if (isMariaDb(db))
        return QStringLiteral("SELECT nummer FROM %1 WHERE nummer <> '' AND nummer NOT REGEXP '[^0-9]' "
                              "ORDER BY CAST(nummer AS UNSIGNED) DESC, LENGTH(nummer) DESC LIMIT 1")
            .arg(table);
    return QStringLiteral("SELECT MAX(nummer) FROM %1").arg(table);
}

// Errors after which the whole transaction is tried again: a duplicate key
// (another workstation inserted the number first), a deadlock and a lock
// wait timeout (two numbering transactions met).
bool isRetryable(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("1062") || code == QLatin1String("1213") || code == QLatin1String("1205");
}

QString describe(const QSqlError& error)
{
    return error.text().trimmed();
}

} // namespace

bool IsDocumentRegister(const QString& Atablename)
{
    const QString table = Atablename.toLower();
    return table == QLatin1String("i_nrs") || table == QLatin1String("w_nrs");
}

// An empty answer means either a register without a usable number or a closed connection; only an
// unknown table or a failed query throws. Code that derives a new number from it must therefore
// check the connection first, as GetNextDocnr and InsertDocumentWithNextNumber do.
QString LastDocumentNumberStr(const QSqlDatabase& db, const QString& /*ADatabasename*/,
                              const QString& Atablename)
{
    const QString table = registerName(Atablename);
    if (!db.isValid() || !db.isOpen())
        return {};
    QSqlQuery query(db);
    if (!query.exec(highestNumberSql(db, table)))
        throw EDocumentNumberError(QStringLiteral("Het hoogste documentnummer van %1 is niet te lezen: %2")
                                       .arg(table, describe(query.lastError())));
    // MariaDB's query gives no row for an empty register, whereas MAX gives one row holding NULL;
    // both end up as an empty string.
    return query.next() ? query.value(0).toString() : QString();
}

// Every stream that is not incoming falls to w_nrs, unknown names included.
QString RegisterTableOfStream(const QString& Atabname)
{
    return TabIsIngekomen(Atabname) ? QStringLiteral("i_nrs") : QStringLiteral("w_nrs");
}

QString GetLastDocnr(const QSqlDatabase& db, const QString& Atabname)
{
    return LastDocumentNumberStr(db, QStringLiteral("teknrs"), RegisterTableOfStream(Atabname));
}

// Reserves nothing: two workstations asking at the same moment can get the same number. The number
// is settled only when a row is stored, so InsertDocumentWithNextNumber works out its own.
QString GetNextDocnr(const QSqlDatabase& db, const QString& Atabname, const TTavoSystem& system)
{
    // Without the register there is no telling which numbers are taken: an
    // empty answer would start again at the first number, which names a
    // document that exists.
    if (!db.isValid() || !db.isOpen())
        throw EDocumentNumberError(QStringLiteral("Geen verbinding met de database: er kan nu geen nieuw "
                                                  "documentnummer worden gegeven"));
    return NextDocumentNumber(GetLastDocnr(db, Atabname), system);
}

QString GetDocDisplayNumberstr(const QSqlDatabase& db, const QString& Atabname, const TTavoSystem& system)
{
    return GetNextDocnr(db, Atabname, system);
}

// Each attempt is one transaction: read the highest number, insert the row under the next one,
// count the rows with that number, run `beforeCommit`, commit. Problems come back as false with a
// text in `error`, and `nummer` is written only after a successful commit. `db` is a copy that
// still refers to the same connection, so the caller must not have a transaction of its own open
// on it.
bool InsertDocumentWithNextNumber(
    QSqlDatabase db, const QString& Atablename, const QVariantMap& values, QString* nummer, QString* error,
    const TTavoSystem& system, int maxAttempts,
    const std::function<bool(const QString& nummer, QString* error)>& beforeCommit)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QString table;
    try {
        table = registerName(Atablename);
    } catch (const EDocumentNumberError& e) {
        return fail(e.message());
    }
    if (!db.isValid() || !db.isOpen())
        return fail(QStringLiteral("Geen verbinding met de database: er is geen documentnummer gegeven"));
    // Columns and parameters grow side by side, with slot 0 kept for the number, which each
    // attempt fills anew. Values for prnr and s give "INSERT INTO i_nrs (nummer, prnr, s) VALUES
    // (?, ?, ?)".
    QStringList columns{QStringLiteral("nummer")};
    QVariantList params{QVariant()};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString column = it.key().toLower();
        // A number passed in by the caller is dropped; the register decides.
        if (column == QLatin1String("nummer"))
            continue;
        if (!registerColumns().contains(column))
            return fail(QStringLiteral("Onbekende kolom '%1' voor %2").arg(it.key(), table));
        columns << column;
        params << it.value();
    }
    const QString insertSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QLatin1String(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
    // A locking read: it sees rows committed meanwhile and waits for rows
    // other transactions have not committed yet.
    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE nummer = ? FOR UPDATE").arg(table);

    QString lastProblem;
    // `maxAttempts` counts transactions, the first included. With zero or less nothing is tried
    // and the failure text at the end is returned.
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        if (!db.transaction())
            return fail(QStringLiteral("Transactie niet gestart: %1").arg(describe(db.lastError())));
        QString next;
        try {
            next = NextDocumentNumber(LastDocumentNumberStr(db, QString(), table), system);
        } catch (const EDocumentNumberError& e) {
            // The transaction is already open here, so it has to be rolled back before leaving;
            // otherwise it would stay open on the shared connection.
            db.rollback();
            return fail(e.message());
        }
        QSqlQuery insert(db);
        insert.prepare(insertSql);
        params[0] = next;
        for (int i = 0; i < params.size(); ++i)
            insert.bindValue(i, params[i]);
        if (!insert.exec()) {
            const QSqlError e = insert.lastError();
            insert.finish();
            db.rollback();
            if (isRetryable(e)) {
                lastProblem = describe(e);
                continue;
            }
            return fail(QStringLiteral("Document niet toegevoegd aan %1: %2").arg(table, describe(e)));
        }
        QSqlQuery count(db);
        count.prepare(countSql);
        count.bindValue(0, next);
        if (!count.exec() || !count.next()) {
            const QSqlError e = count.lastError();
            count.finish();
            db.rollback();
            if (isRetryable(e)) {
                lastProblem = describe(e);
                continue;
            }
            return fail(QStringLiteral("Documentnummer %1 niet te controleren: %2").arg(next, describe(e)));
        }
        // The count includes the row just inserted, so 1 is the good outcome. If two workstations
        // both picked 417 and the other one committed first, the count is 2 and this attempt
        // starts over with a fresh highest number. This catches duplicates even where no unique
        // key refuses them.
        const qlonglong rows = count.value(0).toLongLong();
        count.finish();
        if (rows > 1) {
            // Another workstation filed a document under this number first.
            db.rollback();
            lastProblem = QStringLiteral("nummer %1 bestond al").arg(next);
            continue;
        }
        // The callback sees the number while the row is still uncommitted, and returning false
        // withdraws the row without another attempt. The commit after it can still fail and lead
        // to a new attempt, so it may run more than once, with different numbers; whatever it does
        // outside the database is not undone by the rollback.
        if (beforeCommit) {
            QString problem;
            if (!beforeCommit(next, &problem)) {
                db.rollback();
                return fail(problem);
            }
        }
        if (!db.commit()) {
            // Copied before the rollback, which can replace the connection's last error.
            const QSqlError e = db.lastError();
            db.rollback();
            if (isRetryable(e)) {
                lastProblem = describe(e);
                continue;
            }
            return fail(QStringLiteral("Document niet toegevoegd aan %1: %2").arg(table, describe(e)));
        }
        if (nummer)
            *nummer = next;
        return true;
    }
    // The problem text is filled in last, so a percent sign with a digit in a server message is
    // not taken for a placeholder.
    return fail(QStringLiteral("Geen vrij documentnummer in %1 na %2 pogingen (%3)")
                    .arg(table)
                    .arg(maxAttempts)
                    .arg(lastProblem));
}

// The return value tells whether the check could be done; the answer itself is in `taken`, which
// stays untouched on failure. `AexceptId` leaves out the row being edited, so that it does not
// count as its own duplicate.
bool DocumentNumberTaken(const QSqlDatabase& db, const QString& Atablename, const QString& Anummer,
                         const QVariant& AexceptId, bool* taken, QString* error)
{
    QString table;
    try {
        table = registerName(Atablename);
    } catch (const EDocumentNumberError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    QSqlQuery query(db);
    // Without an id the condition must be left out altogether: in SQL "id <> NULL" is never true,
    // so the count would be 0 for any number.
    const bool byId = AexceptId.isValid() && !AexceptId.isNull();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE nummer = ?%2")
                      .arg(table, byId ? QStringLiteral(" AND id <> ?") : QString()));
    query.bindValue(0, Anummer);
    if (byId)
        query.bindValue(1, AexceptId);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = describe(query.lastError());
        return false;
    }
    if (taken)
        *taken = query.value(0).toLongLong() > 0;
    return true;
}

// Wraps the handler already present instead of replacing it. The earlier one runs first, so a
// number it fills in is checked as well. A table name that is not a register is noticed only at
// the post, where the check then fails.
void InstallDocumentNumberCheck(Dataset& ADataset, const QString& Atablename)
{
    const QString table = Atablename.toLower();
    Dataset::Event previous = ADataset.BeforePost;
    ADataset.BeforePost = [previous, table](Dataset& ds) {
        if (previous)
            previous(ds);
        const Field* number = ds.FindField(QStringLiteral("nummer"));
        if (!number)
            return;
        // An edit that leaves the number alone is not checked, so a row whose number already
        // occurs twice can still be changed in other fields.
        const bool inserting = ds.State() == DatasetState::Insert;
        if (!inserting && number->AsString() == number->OldValue().toString())
            return;
        // The old id is used because the stored row still carries it until the post. For an insert
        // it stays invalid and every row counts.
        QVariant exceptId;
        if (!inserting) {
            if (const Field* id = ds.FindField(QStringLiteral("id")))
                exceptId = id->OldValue();
        }
        bool taken = false;
        QString error;
        // The false keeps Qt from opening a closed connection here; the query then fails and the
        // post is aborted with a message, not let through unchecked.
        const QSqlDatabase db = QSqlDatabase::database(ds.ConnectionName(), false);
        if (!DocumentNumberTaken(db, table, number->AsString(), exceptId, &taken, &error)) {
            ShowMessage(
                QStringLiteral("Documentnummer %1 niet te controleren: %2").arg(number->AsString(), error));
            Dataset::Abort();
        }
        if (taken) {
            ShowMessage(QStringLiteral("Documentnummer %1 bestaat al in %2").arg(number->AsString(), table));
            Dataset::Abort();
        }
    };
}

// Streams that hold neither documents nor drawings give an empty GUID. The "<" closing the log
// line makes an empty or space-ended value visible.
QString GetCurrentRecordGuid(Dataset& ADataset, const QString& Atabname)
{
    QString guid;
    if (TabIsDocuments(Atabname) || TabIsDrawings(Atabname))
        guid = DatasetRecordGuid(ADataset, QStringLiteral("docid"));
    LogLine(QStringLiteral("Guidfound:") + guid + QLatin1Char('<'));
    return guid;
}

// Joins web root, project number, "/docs/" and the GUID file name, so project 1001 gives an
// address ending in "1001/docs/" plus that name. Any dataset error, including the one thrown here
// for a missing GUID, ends in the same timed message and an empty result; the caller has to test
// for that.
QString CurrentWebDocLink(const TPaths& paths, const QString& AFilename, Dataset& ADataset)
{
    QString prnr;
    QString published;
    try {
        prnr = ADataset.FieldByName(QStringLiteral("prnr"))->AsString();
        published = GuidFilenameForRecord(FileNamePart(AFilename), ADataset, QStringLiteral("docid"));
        // Without a stored GUID the name is only the extension: no address.
        if (published == FileExtPart(AFilename).toLower())
            throw DatasetError(QStringLiteral("no GUID"));
    } catch (const DatasetError&) {
        ShowTimedMessage(QStringLiteral("Failed converting prnr:%1,Filename:%2").arg(prnr, published));
        return {};
    }
    return paths.GetHttpWWWRoot() + prnr + QStringLiteral("/docs/") + published;
}

} // namespace tavo
