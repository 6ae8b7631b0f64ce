/*
 * Writes the project structure file, settles which folder belongs to a project, and saves database
 * tables as XML. Writestructure joins the lines that ProjectStructureLines queries into one byte
 * array and hands that over for saving. BackupAllTables takes the catalog's table names and runs
 * Export1Table2XML on them in turn, which opens the table, writes its layout to the ini file and
 * then its rows. Failures come back as false plus a text in *error; a table export can also return
 * true with a text, so its caller has to look at both.
 */
#include "database/projectadmin.h"

#include "foundation/datasetexport.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "settings/projectfolders.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tavo {

bool ProjectStructureLines(const QSqlDatabase& db, QStringList& lines, QString* error)
{
    lines.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // An empty status is as much "without a status" as NULL: a row posted
    // from the grid with its status cleared keeps ''.
    if (!q.exec(QStringLiteral("select prnr, promschr, own from projstat "
                               "where not((s='Z') or (s IS NULL) or (s='')) order by own, prnr"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Grouping leans on the query's order by own: a heading is added when the owner differs from
    // the row before. Rows An/1, An/2, Bo/3 give the lines An, 1, 2, Bo, 3. Rows without an owner
    // are skipped earlier, so the first listed owner differs from this empty start value.
    QString previous;
    while (q.next()) {
        const QString own = q.value(2).toString();
        if (own.isEmpty())
            continue; // no owner, not listed
        if (own != previous)
            lines << own;
        previous = own;
        lines << QLatin1Char('\t') + q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    }
    return true;
}

bool Writestructure(const QSqlDatabase& db, const QString& fileName, QString* error)
{
    QStringList lines;
    if (!ProjectStructureLines(db, lines, error))
        return false;
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return SaveBytesToFile(fileName, bytes, error);
}

QString ProjectFolderName(const QString& indexRoot, const QString& prnr, const QString& name, QString* error)
{
    const QString number = prnr.trimmed();
    if (number.isEmpty() || !IsNormalPrnr(number)) {
        if (error)
            *error =
                QStringLiteral("Projectnummer <%1> is ongeldig: alleen cijfers, \"-\" en \"_\"").arg(prnr);
        return {};
    }
    const QDir root(LocalPath(indexRoot));
    // The blank after the number keeps 123 from matching the folder "1234 Dam", while "123" and
    // "123 Brug" both match. Sorting by name makes the choice repeatable when several folders fit.
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (entry == number || entry.startsWith(number + QLatin1Char(' ')))
            return entry;
    const QString clean = CleanFileName(name.trimmed());
    return clean.isEmpty() ? number : number + QLatin1Char(' ') + clean;
}

// ---- table backup ----

QStringList BackupTableNames(const QSqlDatabase& db)
{
    QStringList names;
    for (QString name : db.tables(QSql::Tables)) {
        name.remove(QLatin1Char('`'));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool Export1Table2XML(const QSqlDatabase& db, const QString& table, const QString& target,
                      const QString& tablesIni, QString* error,
                      const std::function<bool(int done, int total)>& progress)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // The name is data read from the catalog: quoted by the driver, never pasted.
    const QString quoted = db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    Dataset ds(db);
    ds.SetName(table);
    if (!ds.Open(QStringLiteral("SELECT * FROM ") + quoted))
        return fail(ds.LastError());
    // A layout that cannot be written is told; the rows are still saved.
    try {
        DataSetToIni(ds, tablesIni, table);
    } catch (const std::exception& e) {
        // The text stays in *error while the export goes on; a later failure overwrites it with
        // its own reason.
        if (error)
            *error = QStringLiteral("DataSetToIn: ") + QString::fromUtf8(e.what());
    }
    const QSqlIndex key = db.primaryIndex(table);
    if (!key.isEmpty()) {
        QStringList fields;
        for (int i = 0; i < key.count(); ++i)
            fields << key.fieldName(i).toLower();
        TIniFile(tablesIni).WriteString(table, QStringLiteral("Index"), fields.join(QLatin1Char(',')));
    }
    // One index list drives both the field descriptions and the values of each row, so the two
    // stay in the same column order.
    QList<int> indexes;
    for (int i = 0; i < ds.FieldCount(); ++i)
        indexes << i;
    DataPacket packet;
    packet.fields = DataPacketFields(ds, indexes);
    const int total = ds.RecordCount();
    for (int r = 0; r < total; ++r) {
        QVariantList row;
        row.reserve(indexes.size());
        for (int f : indexes)
            row << ds.ValueAt(r, f);
        packet.rows << row;
        // Reports the first row, then every hundredth after it, and the last: 250 rows give 1,
        // 101, 201 and 250. An empty table reports nothing here. Stopping returns before the save,
        // so the target is left alone.
        if (progress && (r % 100 == 0 || r + 1 == total) && !progress(r + 1, total))
            return fail(QStringLiteral("afgebroken"));
    }
    QString saveError;
    if (!SaveDataPacket(packet, target, &saveError))
        return fail(QStringLiteral("DataSetToXML: ") + saveError);
    return true;
}

TBackupResult BackupAllTables(const QSqlDatabase& db, const QString& folder, const QString& tablesIni,
                              const std::function<bool(const QString& table, int tableNo, int tables,
                                                       int rowsDone, int rows)>& progress)
{
    TBackupResult result;
    const QStringList tables = BackupTableNames(db);
    for (int t = 0; t < tables.size(); ++t) {
        const QString& table = tables[t];
        if (progress && !progress(table, t + 1, tables.size(), 0, 0)) {
            result.cancelled = true;
            break;
        }
        QString error;
        // Export1Table2XML returns false both for a failure and for a stop. This flag tells them
        // apart: a stopped table ends the backup and is put in neither written nor failed.
        bool stopped = false;
        const bool ok = Export1Table2XML(
            db, table, folder + table + QStringLiteral(".xml"), tablesIni, &error, [&](int done, int total) {
                if (progress && !progress(table, t + 1, tables.size(), done, total))
                    stopped = true;
                return !stopped;
            });
        if (stopped) {
            result.cancelled = true;
            break;
        }
        if (ok)
            result.written << table;
        else
            result.failed << table + QStringLiteral(": ") + error;
        // Success with a text means the rows were saved without their layout, so the table appears
        // in written and in warnings.
        if (ok && !error.isEmpty())
            result.warnings << table + QStringLiteral(": ") + error;
    }
    return result;
}

} // namespace tavo
