/*
 * Keeps the rows of a query in memory with a cursor over them, and writes edits of single rows
 * back to the table they came from. Open runs the SQL through fetch, which fills m_store and
 * m_rows whole or in chunks; rebuildView then filters and sorts the slots into m_view, in which
 * the cursor is an index. Rows still to come wait in m_pending, and code that needs them calls
 * ensureRows, FetchAll or readAllRows first. An edit works on m_buffer: Post has writeRow send the
 * SQL and stores the buffer in the row only when that succeeded. Navigation goes through doScroll,
 * which first posts or cancels an edit in progress. Signals are held back and bundled while
 * controls are disabled.
 */
#include "platform/dataset.h"

#include "platform/filterexpr.h"
#include "platform/mysqlrows.h"
#include "platform/snapshotread.h"
#include "platform/sqlconnection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace tavo {

namespace {

// Whether `name` is a table of the connection's database rather than the
// alias a query gives one. Tables stay while the program runs, so each name
// found is asked of the server once per connection, not at every open.
bool isTable(const QSqlDatabase& db, const QString& name)
{
    QSqlDriver* driver = db.driver();
    static const char* const kFound = "tavoTablesFound";
    // Host, port and database are part of the key, as in "server:3306/office/docs", so that a
    // driver object later connected to another database does not take the tables found in the
    // first for its own.
    const QString key = db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/') +
                        db.databaseName() + QLatin1Char('/') + name;
    QStringList found = driver ? driver->property(kFound).toStringList() : QStringList();
    if (found.contains(key))
        return true;
    // A name that is no table is not remembered, so it is asked of the server again the next time.
    if (db.record(name).isEmpty())
        return false;
    if (driver) {
        found << key;
        driver->setProperty(kFound, found);
    }
    return true;
}

bool isMySqlDriver(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QMARIADB") || db.driverName() == QLatin1String("QMYSQL");
}

// A value as it is bound for a write. A TINYINT column reads as a one-byte
// char; bound as such the driver would send it as a character, which the
// server refuses for a number column (or stores as the wrong number).
QVariant boundValue(const QVariant& v)
{
    const int type = v.metaType().id();
    // A one-byte 5 is bound as the int 5. Nulls go through untouched.
    if (!v.isNull() && (type == QMetaType::Char || type == QMetaType::SChar || type == QMetaType::UChar))
        return QVariant(v.toInt());
    return v;
}

// Column types as the MySQL/MariaDB client library numbers them.
FieldType mysqlFieldType(int typeId, QMetaType meta, bool autoValue)
{
    // TEXT and BLOB columns share the type ids 249 to 252, and character and binary strings share
    // 253 and 254. What tells them apart is the meta type the driver gives: QByteArray for the
    // binary ones.
    const bool binary = meta.id() == QMetaType::QByteArray;
    switch (typeId) {
    case 1:  // TINY
    case 2:  // SHORT
    case 13: // YEAR
        return autoValue ? FieldType::AutoInc : FieldType::Smallint;
    case 3: // LONG
    case 9: // INT24
        return autoValue ? FieldType::AutoInc : FieldType::Integer;
    case 8: // LONGLONG
        return autoValue ? FieldType::AutoInc : FieldType::Largeint;
    case 16: // BIT
        return FieldType::Largeint;
    case 4: // FLOAT
    case 5: // DOUBLE
        return FieldType::Float;
    case 0:   // DECIMAL
    case 246: // NEWDECIMAL
        return FieldType::BCD;
    case 10: // DATE
    case 14: // NEWDATE
        return FieldType::Date;
    case 11: // TIME
        return FieldType::Time;
    case 7:  // TIMESTAMP
    case 12: // DATETIME
        return FieldType::DateTime;
    case 249: // TINY_BLOB
    case 250: // MEDIUM_BLOB
    case 251: // LONG_BLOB
    case 252: // BLOB (also TEXT)
        return binary ? FieldType::Blob : FieldType::WideMemo;
    case 15:  // VARCHAR
    case 253: // VAR_STRING
    case 254: // STRING
    case 247: // ENUM
    case 248: // SET
        return binary ? FieldType::Blob : FieldType::String;
    default:
        return FieldType::Unknown;
    }
}

FieldType metaFieldType(QMetaType meta, bool autoValue, int length);

// The class of a column of a result.
FieldType fieldTypeOf(const QSqlField& field, bool mysql)
{
    // The client library's type id decides on MySQL and MariaDB; a type id it does not map, or
    // another driver, falls back to the Qt type of the column.
    const FieldType type =
        mysql ? mysqlFieldType(field.typeID(), field.metaType(), field.isAutoValue()) : FieldType::Unknown;
    return type != FieldType::Unknown
               ? type
               : metaFieldType(field.metaType(), field.isAutoValue(), int(field.length()));
}

FieldType metaFieldType(QMetaType meta, bool autoValue, int length)
{
    switch (meta.id()) {
    case QMetaType::QString:
        // A string without a known length, or one over 8000, counts as a memo: 8000 is still
        // String, 8001 is WideMemo. IsBlob is true for memos, which keeps them out of the WHERE
        // that writeRow builds for a table without a key.
        return (length <= 0 || length > 8000) ? FieldType::WideMemo : FieldType::String;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return autoValue ? FieldType::AutoInc : FieldType::Smallint;
    case QMetaType::Int:
    case QMetaType::UInt:
        return autoValue ? FieldType::AutoInc : FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return autoValue ? FieldType::AutoInc : FieldType::Largeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::WideString || t == FieldType::Memo ||
           t == FieldType::WideMemo;
}

// Null equals only null, so an empty text and a null are different values and writing one over the
// other is a change. Values of different types are compared by content, so int 5 equals a 64-bit
// 5; a pair that cannot be ordered counts as different.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn;
    if (a.metaType() == b.metaType())
        return a == b;
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

// A bookmark is the raw eight bytes of a row's id, not its position, so it survives sorting and
// filtering. fetch clears m_ids but lets m_nextId run on, so a bookmark from before a refresh
// matches no row read after it.
QByteArray bookmarkOf(quint64 id)
{
    QByteArray b(sizeof id, Qt::Uninitialized);
    std::memcpy(b.data(), &id, sizeof id);
    return b;
}

bool idOfBookmark(const QByteArray& b, quint64* id)
{
    if (b.size() != int(sizeof *id))
        return false;
    std::memcpy(id, b.constData(), sizeof *id);
    // Id 0 means "no row" here, as it does in rebuildView and readMore.
    return *id != 0;
}

} // namespace

DatasetFormats& DatasetFormatSettings()
{
    static DatasetFormats formats;
    return formats;
}

DatasetStatementReuse::DatasetStatementReuse(Dataset& dataset) : m_dataset(&dataset)
{
    // While this count is above zero, writeRow keeps its prepared statements in m_keptStatements
    // under their SQL text and uses them again for the same text.
    ++dataset.m_statementReuse;
}

DatasetStatementReuse::~DatasetStatementReuse()
{
    // The last holder to go drops the kept statements; an inner one leaves them to the outer.
    if (m_dataset && --m_dataset->m_statementReuse == 0)
        m_dataset->m_keptStatements.clear();
}

// Asks the server rather than a flag of our own, because a deadlock ends a transaction on the
// server's side without any call made here. A query that fails, as on a lost link, counts as "not
// open".
bool Dataset::batchStillOpen() const
{
    QSqlQuery q(database());
    return q.exec(QStringLiteral("SELECT @@in_transaction")) && q.next() && q.value(0).toInt() == 1;
}

bool Dataset::beginBatch()
{
    QSqlDatabase db = database();
    if (!db.isOpen() || !isMySqlDriver(db))
        return false;
    {
        // The braces end this query before the transaction is started below.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT @@in_transaction")) || !q.next() || q.value(0).toInt() != 0)
            return false; // someone else's transaction: its commit is not ours to give
    }
    // The list starts empty, so a replay can hold only updates of this batch.
    m_batchWrites.clear();
    return db.transaction();
}

void Dataset::endBatch()
{
    if (!m_batchOpen)
        return;
    // Cleared before anything is sent, so that a write made from here on no longer counts as part
    // of the batch.
    m_batchOpen = false;
    QSqlDatabase db = database();
    // The server is asked before the commit: a COMMIT outside a transaction succeeds, which would
    // hide that the updates were lost with the transaction. When it is gone, or the commit fails,
    // the updates are written again one by one.
    if (!batchStillOpen() || !db.commit()) {
        db.rollback();
        replayBatch();
    }
    m_batchWrites.clear();
}

void Dataset::replayBatch()
{
    QSqlDatabase db = database();
    // The exchange empties the list before the first write. The statements run outside a
    // transaction, in their original order; one that fails is logged and the rest still go ahead.
    for (const auto& [sql, binds] : std::exchange(m_batchWrites, {})) {
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < int(binds.size()); ++i)
            q.bindValue(i, boundValue(binds[i]));
        if (!ok || !q.exec())
            qWarning("Dataset %s: an update could not be written again: %s", qPrintable(m_name),
                     qPrintable(q.lastError().text()));
    }
}

DatasetUpdateBatch::DatasetUpdateBatch(Dataset& dataset) : m_dataset(&dataset)
{
    // Only the outermost batch starts a transaction. When beginBatch declines, m_batchOpen stays
    // false and the posts are written one by one as usual.
    if (dataset.m_batchDepth++ == 0)
        dataset.m_batchOpen = dataset.beginBatch();
}

DatasetUpdateBatch::~DatasetUpdateBatch()
{
    // The depth goes back to 0 only with the outermost batch, so nested ones leave the commit to
    // it.
    if (m_dataset && --m_dataset->m_batchDepth == 0)
        m_dataset->endBatch();
}

QString FieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("Unknown");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::WideString:
        return QStringLiteral("WideString");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::WideMemo:
        return QStringLiteral("WideMemo");
    case FieldType::Smallint:
        return QStringLiteral("Smallint");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::AutoInc:
        return QStringLiteral("AutoInc");
    case FieldType::Largeint:
        return QStringLiteral("Largeint");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::BCD:
        return QStringLiteral("BCD");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    }
    return {};
}

// ---------------------------------------------------------------- Field

void Field::SetDisplayLabel(const QString& label)
{
    m_displayLabel = label;
    if (m_dataset)
        m_dataset->notifyChanged();
}

void Field::SetVisible(bool on)
{
    if (m_visible == on)
        return;
    m_visible = on;
    if (m_dataset)
        m_dataset->notifyChanged();
}

int Field::DisplayWidth() const
{
    // A width set by the program wins. Otherwise a text column takes its size, so VARCHAR(40)
    // gives 40, and 20 when the size is not known.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String:
    case FieldType::WideString:
        return m_size > 0 ? m_size : 20;
    case FieldType::Date:
        return 10;
    case FieldType::DateTime:
        return 18;
    case FieldType::Smallint:
        return 6;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return 11;
    case FieldType::Largeint:
        return 15;
    case FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

bool Field::IsBlob() const
{
    return m_type == FieldType::Blob || m_type == FieldType::Memo || m_type == FieldType::WideMemo;
}

bool Field::IsText() const
{
    return isTextType(m_type);
}

QVariant Field::Value() const
{
    // currentValue decides which row is meant: the one under a filter test, the edit buffer, or
    // the stored row at the cursor.
    return m_dataset->currentValue(m_index);
}

QVariant Field::OldValue() const
{
    return m_dataset->originalValue(m_index);
}

bool Field::IsNull() const
{
    return m_dataset->currentIsNull(m_index);
}

QString Field::TextOf(const QVariant& v) const
{
    if (v.isNull() || !v.isValid())
        return {};
    const DatasetFormats& f = DatasetFormatSettings();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(f.dateFormat);
    case QMetaType::QTime:
        return v.toTime().toString(f.timeFormat);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A moment at exactly midnight is shown as a date alone, in a DateTime column too.
        if (m_type == FieldType::Date || dt.time() == QTime(0, 0))
            return dt.date().toString(f.dateFormat);
        return dt.toString(f.dateTimeFormat);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as
        // 0.3.
        QString s = QString::number(v.toDouble(), 'g', 15);
        if (f.decimalSeparator != QLatin1Char('.'))
            s.replace(QLatin1Char('.'), f.decimalSeparator);
        return s;
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        // A decimal that arrives as text keeps all its digits; only the separator is exchanged.
        if (m_type == FieldType::BCD && f.decimalSeparator != QLatin1Char('.'))
            return v.toString().replace(QLatin1Char('.'), f.decimalSeparator);
        return v.toString();
    }
}

QString Field::AsString() const
{
    QString text;
    // The store can hand out the text of a stored row directly. BCD is left out because TextOf
    // still has to put in the decimal separator. During an edit currentText returns false, and the
    // text is made from the buffer's value.
    if (m_type != FieldType::BCD && m_dataset->currentText(m_index, &text))
        return text;
    return TextOf(Value());
}

int Field::AsInteger() const
{
    return int(AsLargeInt());
}

qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    qint64 n = v.toLongLong(&ok);
    // A text such as "12,6" is no whole number; AsFloat reads it with the decimal separator of the
    // settings, and 12.6 is rounded to 13.
    if (!ok) {
        const double d = AsFloat();
        n = qint64(std::llround(d));
    }
    return n;
}

double Field::AsFloat() const
{
    return floatOf(Value());
}

double Field::floatOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    double d = v.toDouble(&ok);
    // The first try reads a point as decimal sign. Only a text that fails it is read again with
    // the separator of the settings, so "12.5" and, with a comma set, "12,5" both give 12.5. What
    // still does not read gives 0.
    if (!ok && v.metaType().id() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(DatasetFormatSettings().decimalSeparator, QLatin1Char('.'));
        d = s.toDouble(&ok);
    }
    return ok ? d : 0;
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    // Text counts as true only when it is one of the listed words, whatever its case; an empty
    // text is false.
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") ||
               s == QLatin1String("y") || s == QLatin1String("j");
    }
    return v.toBool();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QTime:
        // A time alone is put on a fixed date, so that two such values compare by their time.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    // What is left is mostly text. ValueFromText reads it by the type of this field; for a text
    // field that just gives the text back, and the formats below are tried instead.
    default: {
        bool ok = false;
        const QVariant parsed = ValueFromText(v.toString(), &ok);
        if (ok && parsed.metaType().id() == QMetaType::QDateTime)
            return parsed.toDateTime();
        if (ok && parsed.metaType().id() == QMetaType::QDate)
            return QDateTime(parsed.toDate(), QTime(0, 0));
        const DatasetFormats& f = DatasetFormatSettings();
        // The forms with a time come before those without one. The format of the settings goes
        // first, then the one MySQL writes.
        for (const QString& fmt : {f.dateTimeFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
            const QDateTime dt = QDateTime::fromString(v.toString().trimmed(), fmt);
            if (dt.isValid())
                return dt;
        }
        for (const QString& fmt : {f.dateFormat, QStringLiteral("yyyy-MM-dd")}) {
            const QDate d = QDate::fromString(v.toString().trimmed(), fmt);
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        }
        return {};
    }
    }
}

QDate Field::AsDate() const
{
    return AsDateTime().date();
}

// Reads a text by the type of the field. A failure and a cleared field both return an empty
// QVariant, so a caller that must tell them apart has to pass `ok`: true with an empty result
// means "clear the field".
QVariant Field::ValueFromText(const QString& text, bool* ok) const
{
    bool good = true;
    QVariant result;
    const DatasetFormats& f = DatasetFormatSettings();
    const QString t = text.trimmed();
    // Text fields take the text as it is, spaces included; the types below work on the trimmed
    // form.
    if (isTextType(m_type) || m_type == FieldType::Unknown) {
        result = text;
    } else if (m_type == FieldType::Blob) {
        result = text.toUtf8();
    } else if (t.isEmpty()) {
        result = QVariant(); // an empty text clears a non-text field
    } else {
        switch (m_type) {
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::AutoInc:
        case FieldType::Largeint: {
            const qlonglong n = t.toLongLong(&good);
            if (good)
                result = m_type == FieldType::Largeint ? QVariant(n) : QVariant(int(n));
            // The text 3000000000 parses as a 64-bit number but does not fit an int. The narrowed
            // result set just above is then thrown away by the return at the end, because good is
            // false.
            if (good && m_type != FieldType::Largeint && (n > INT_MAX || n < INT_MIN))
                good = false;
            break;
        }
        case FieldType::Float:
        case FieldType::BCD: {
            QString s = t;
            // With a decimal comma, "1.234,50" first loses its point and then becomes "1234.50".
            // With a decimal point nothing is removed, and "1,234" is refused.
            if (f.decimalSeparator != QLatin1Char('.')) {
                s.remove(QLatin1Char(f.decimalSeparator == QLatin1Char(',') ? '.' : ','));
                s.replace(f.decimalSeparator, QLatin1Char('.'));
            }
            const double d = s.toDouble(&good);
            if (good)
                result = d;
            break;
        }
        case FieldType::Boolean: {
            const QString l = t.toLower();
            if (l == QLatin1String("true") || l == QLatin1String("1") || l == QLatin1String("t"))
                result = true;
            else if (l == QLatin1String("false") || l == QLatin1String("0") || l == QLatin1String("f"))
                result = false;
            else
                good = false;
            break;
        }
        case FieldType::Date: {
            // Three readings in turn: the format of the settings, ISO, and a full date and time of
            // which only the date is kept.
            QDate d = QDate::fromString(t, f.dateFormat);
            if (!d.isValid())
                d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid()) {
                const QDateTime dt = QDateTime::fromString(t, f.dateTimeFormat);
                d = dt.date();
            }
            good = d.isValid();
            if (good)
                result = d;
            break;
        }
        case FieldType::Time: {
            QTime tm = QTime::fromString(t, f.timeFormat);
            if (!tm.isValid())
                tm = QTime::fromString(t, Qt::ISODate);
            good = tm.isValid();
            if (good)
                result = tm;
            break;
        }
        case FieldType::DateTime: {
            QDateTime dt = QDateTime::fromString(t, f.dateTimeFormat);
            if (!dt.isValid())
                dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                dt = QDateTime::fromString(t, Qt::ISODate);
            // A date without a time is accepted as midnight of that day.
            if (!dt.isValid()) {
                QDate d = QDate::fromString(t, f.dateFormat);
                if (!d.isValid())
                    d = QDate::fromString(t, Qt::ISODate);
                if (d.isValid())
                    dt = QDateTime(d, QTime(0, 0));
            }
            good = dt.isValid();
            if (good)
                result = dt;
            break;
        }
        default:
            result = text;
            break;
        }
    }
    if (ok)
        *ok = good;
    return good ? result : QVariant();
}

void Field::SetAsString(const QString& value)
{
    bool ok = true;
    const QVariant v = ValueFromText(value, &ok);
    if (!ok)
        throw DatasetError(QStringLiteral("'%1' is geen geldige waarde voor veld '%2'").arg(value, m_name));
    SetValue(v);
}

// Cuts the moment down to what the column holds: a Date field drops the time, a Time field the
// date, and a text field gets the formatted text. An invalid moment clears the field.
void Field::SetAsDateTime(const QDateTime& value)
{
    if (!value.isValid())
        SetValue(QVariant());
    else if (m_type == FieldType::Date)
        SetValue(value.date());
    else if (m_type == FieldType::Time)
        SetValue(value.time());
    else if (isTextType(m_type))
        SetValue(TextOf(value));
    else
        SetValue(value);
}

// Every way to set a field ends here. The value is first brought to the type of the column: text
// is parsed for a non-text field, anything else is formatted for a text field, and the rest is
// converted by Qt. Setting 5 on a String field therefore stores "5". Text that does not parse
// throws and leaves the buffer as it was.
void Field::SetValue(const QVariant& value)
{
    QVariant v = value;
    if (v.isValid() && !v.isNull()) {
        // Bring the value to the field's own type, so that posts and compares
        // see what the column holds.
        if (v.metaType().id() == QMetaType::QString && !isTextType(m_type) && m_type != FieldType::Unknown) {
            bool ok = true;
            v = ValueFromText(v.toString(), &ok);
            if (!ok)
                throw DatasetError(QStringLiteral("'%1' is geen geldige waarde voor veld '%2'")
                                       .arg(value.toString(), m_name));
        } else if (isTextType(m_type) && v.metaType().id() != QMetaType::QString) {
            v = TextOf(v);
        } else if (m_metaType.isValid() && v.metaType() != m_metaType && v.canConvert(m_metaType) &&
                   m_type != FieldType::Unknown) {
            // Converted on a copy, because QVariant::convert clears the variant when it fails; the
            // value then goes on in its own type.
            QVariant c = v;
            if (c.convert(m_metaType))
                v = c;
        }
    } else {
        // A null of whatever type becomes the plain empty QVariant.
        v = QVariant();
    }
    m_dataset->setFieldValue(this, v);
}

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(QObject* parent) : QObject(parent) {}

Dataset::Dataset(const QSqlDatabase& db, QObject* parent) : QObject(parent)
{
    SetConnection(db);
}

Dataset::~Dataset()
{
    // Closing on destruction must not run the data module's handlers.
    BeforeClose = nullptr;
    AfterClose = nullptr;
    BeforeCancel = nullptr;
    AfterCancel = nullptr;
    // Holds back the signals that Close would emit; notifyHeld only notes them.
    m_disableCount = 1;
    Close();
    // A batch still open is committed here, not dropped.
    endBatch();
}

void Dataset::SetConnection(const QSqlDatabase& db)
{
    SetConnectionName(db.connectionName());
}

void Dataset::SetConnectionName(const QString& name)
{
    // Rows the server still holds back are read from the link they belong to.
    readAllRows();
    m_connectionName = name;
}

QSqlDatabase Dataset::database() const
{
    // The false keeps Qt from opening the connection as a side effect. Callers test isOpen
    // themselves and report a missing link.
    return QSqlDatabase::database(m_connectionName, false);
}

void Dataset::SetSQL(const QString& sql)
{
    // The rows and fields in memory belong to the old text, and later reads such as readAllRows
    // use m_sql again.
    if (Active())
        Close();
    m_sql = sql;
}

void Dataset::SetParam(const QString& name, const QVariant& value)
{
    // The colon is optional: ":id" and "id" name the same parameter.
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

QVariant Dataset::Param(const QString& name) const
{
    return m_params.value(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name);
}

void Dataset::SetUpdateTableName(const QString& table)
{
    m_updateTable = table;
    // A table set here stops setupFields from working one out from the columns; an empty name
    // turns that back on. The key belongs to the table, so it is loaded anew.
    m_updateTableSet = !table.isEmpty();
    m_keyLoaded = false;
}

// Runs a handler and turns a DatasetAbort thrown in it into false, which callers of the "Before"
// events take as a veto. No handler counts as consent. An abort without a reason leaves
// m_lastError as it was, and exceptions of other types pass through.
bool Dataset::fire(const Event& event)
{
    if (!event)
        return true;
    try {
        event(*this);
    } catch (const DatasetAbort& abort) {
        if (!abort.Reason().isEmpty())
            m_lastError = abort.Reason();
        return false;
    }
    return true;
}

void Dataset::Abort()
{
    // Meant for use inside a handler: it is fire that catches this.
    throw DatasetAbort();
}

void Dataset::Abort(const QString& reason)
{
    throw DatasetAbort(reason);
}

bool Dataset::Open()
{
    if (Active())
        return true;
    m_lastError.clear();
    if (!fire(BeforeOpen))
        return false;
    if (!fetchMaybeFiltered(m_sql, m_params)) {
        const QSqlError error = m_lastSqlError;
        // The handler may repair the cause, the SQL or the parameters included, and return true
        // for one more try. A second failure is final. It gets a copy of the error, which stays
        // the same whatever the handler does with this dataset.
        if (!OnOpenError || !OnOpenError(*this, error))
            return false;
        m_lastError.clear();
        if (!fetchMaybeFiltered(m_sql, m_params))
            return false;
    }
    m_state = DatasetState::Browse;
    // Comes before the view is built: it reads the remaining rows at once when they will not
    // arrive in the order of the view or when a filter is on.
    settleArrival();
    rebuildView(0);
    // Gives the cursor a row to stand on if the result has one at all.
    ensureRows(1);
    setCursor(m_view.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_view.empty();
    // This only arms a timer, so the handlers below run before the next chunk is read.
    readChunkLater(true);
    fire(AfterOpen);
    notifyState();
    notifyChanged();
    fire(AfterScroll);
    return true;
}

bool Dataset::Open(const QString& sql, const QVariantMap& params)
{
    // Without this an open dataset would return at once from Open() and keep the rows of the old
    // query.
    Close();
    m_sql = sql;
    m_params = params;
    return Open();
}

bool Dataset::SetActive(bool on)
{
    if (on)
        return Open();
    Close();
    return true;
}

// The rows of a result still to be read: the server has sent them all
// (the client library keeps a result whole), they are only not in the
// store yet. Or, where the table keeps the fetch order in an index, a read
// in parts (SnapshotRead): the first rows at once, the count and the rest
// read meanwhile on a thread of its own, in one snapshot.
struct Dataset::PendingRows : ConnectionReader
{
    // Registers for the closing of the connection, so that the remaining rows can be read while
    // the link still exists; the destructor withdraws it.
    PendingRows(Dataset& owner, const QSqlDatabase& db) : dataset(owner), query(db)
    {
        WatchConnectionClose(db.connectionName(), this);
    }
    ~PendingRows() { UnwatchConnectionClose(this); }
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;
    // The rows still to come are read before the link goes (this ends here).
    void connectionClosing() override { dataset.readAllBeforeClose(); }

    Dataset& dataset;
    QSqlQuery query;
    // Set for a read in parts; rows then come from here and `query` is not used for them.
    std::unique_ptr<SnapshotRead> parts;
    std::unique_ptr<MysqlRows> raw;
    // Per column: its text straight from the client library (kRawText),
    // its number read from that text (kRawNumber), or through the driver.
    std::vector<char> rawText;
    int expected = -1; // rows of the result, -1 when the driver cannot tell (yet)
    // Rows already moved to the store. The number still to come is expected - read, which
    // RecordCount adds to the size of the view.
    int read = 0;

    // The rows of the result; a read in parts has its count some time after
    // its first rows (`wait`: until then).
    int expectedRows(bool wait)
    {
        // Total waits for the count, KnownTotal does not. Once known, the number is kept in
        // `expected`, and parts is not asked again.
        if (expected < 0 && parts)
            expected = wait ? parts->Total() : parts->KnownTotal();
        return expected;
    }
    // The read of an open: its first turn in the event loop leaves the rows
    // to the next, so that a window shown with the open's first rows
    // paints before the rest comes in.
    bool firstTurn = false;
};

namespace {

// Whether two results have the same columns: names and types.
bool sameColumns(const QSqlRecord& a, const QSqlRecord& b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i)
        if (a.fieldName(i) != b.fieldName(i) || a.field(i).metaType() != b.field(i).metaType() ||
            a.field(i).typeID() != b.field(i).typeID())
            return false;
    return true;
}

// How a column's values are read straight from the client library.
constexpr char kRawText = 1;
constexpr char kRawNumber = 2;

char rawKindOf(QMetaType meta, FieldType type, const QSqlQuery& q)
{
    // Text is copied from the client library's own buffer, which saves making a QString per cell.
    // A column for which 0 is returned goes through the driver.
    if (meta.id() == QMetaType::QString)
        return kRawText;
    // A decimal or floating-point column the driver gives as a double, read
    // from its text as the driver would.
    if (meta.id() == QMetaType::Double && q.numericalPrecisionPolicy() == QSql::LowPrecisionDouble &&
        (type == FieldType::BCD || type == FieldType::Float))
        return kRawNumber;
    return 0;
}

// The number of a text as the server writes one ("-12.50", "1.5e+20"); false
// for any other text, which then goes through the driver.
bool readNumberText(const char* bytes, qsizetype length, double* out)
{
    // The first character must be a digit or a minus, which keeps out words such as "inf" and
    // "nan" that from_chars would accept.
    if (length <= 0 || !(bytes[0] == '-' || (bytes[0] >= '0' && bytes[0] <= '9')))
        return false;
    const auto [end, error] = std::from_chars(bytes, bytes + length, *out);
    // The whole text must have been used up: "12abc" parses as 12 but stops early and is refused.
    return error == std::errc() && end == bytes + length;
}

// Rows to read at an open with chunks: more than a screen shows.
constexpr int kFirstChunk = 500;
// Time a chunk read while the program waits may take.
constexpr int kChunkMs = 8;
// How long the rest of an open's rows waits for the window to paint.
constexpr int kFirstPaintMs = 16;

// A query that orders, limits, groups or joins results of its own: one
// that nothing may be added to.
bool hasOwnShape(const QString& sql)
{
    // Searches the whole text, so a LIMIT in a subquery or the word in a literal counts as well.
    // That costs only the added clause: the query then runs as it was written.
    static const QRegularExpression own(
        QStringLiteral("\\b(order\\s+by|limit|union|group\\s+by|having|procedure|into|for\\s+update|"
                       "lock\\s+in|window)\\b|;"),
        QRegularExpression::CaseInsensitiveOption);
    return own.match(sql).hasMatch();
}

// The ORDER BY found for a query, connection and order: a register opened
// again asks the server for its rows alone.
struct FetchOrderCache
{
    struct Order
    {
        QString clause;
        // The order from an index, for the first rows at once (SnapshotRead),
        // once asked for; the result's columns and the order's terms it is
        // asked with.
        QString indexed;
        // True with `indexed` empty means that there is no such order and that the server need not
        // be asked again.
        bool indexedAsked = false;
        QSqlRecord record;
        std::vector<IndexedOrderTerm> terms;
    };
    // Datasets share the cache, so reads and changes of `clauses` are made under this lock.
    QMutex lock;
    QHash<QString, Order> clauses;
};

FetchOrderCache& fetchOrderCache()
{
    static FetchOrderCache cache;
    return cache;
}

} // namespace

QString Dataset::fetchOrderKey(const QString& sql) const
{
    // The parts are separated by line breaks. Connection and fetch order belong to the key,
    // because the same SQL can have other columns elsewhere and gets another clause for another
    // order.
    return m_connectionName + QLatin1Char('\n') + m_fetchOrder + QLatin1Char('\n') + sql;
}

// Turns m_fetchOrder into an ORDER BY the server can carry out, or returns an empty text when the
// rows must be sorted here. For "name:D;id" with a text column name it gives: ORDER BY
// CAST(CONVERT(`name` USING utf16) AS BINARY) DESC, `id`. When `indexed` is given, it also
// receives the clause that an index can serve, if there is one.
QString Dataset::fetchOrderClause(const QString& sql, const QVariantMap& params, QString* indexed)
{
    if (indexed)
        indexed->clear();
    QSqlDatabase db = database();
    if (!m_fetchInChunks || m_fetchOrder.trimmed().isEmpty() || !isMySqlDriver(db))
        return {};
    // A query that orders, limits, groups or joins results of its own keeps its order.
    if (hasOwnShape(sql))
        return {};
    FetchOrderCache& cache = fetchOrderCache();
    const QString key = fetchOrderKey(sql);
    FetchOrderCache::Order order;
    bool known = false;
    {
        // The lock covers only the copy. The server is asked without it, so a slow answer does not
        // hold up other threads; two of them may then ask the same, which does no more than store
        // the entry twice.
        const QMutexLocker locked(&cache.lock);
        const auto found = cache.clauses.constFind(key);
        if (found != cache.clauses.constEnd()) {
            order = *found;
            known = true;
        }
    }
    // The columns' types, of a result without rows: a text column is
    // ordered by its UTF-16 code units with nothing padded, as QString
    // compares, anything else as the server compares its values. (Should
    // the server still order otherwise, the rows are sorted whole.)
    // An order the server cannot give is remembered as well, and not asked
    // for again; a lost link or a timeout is not.
    if (!known) {
        QSqlQuery probe(db);
        if (!ExecQuery(probe, sql + QStringLiteral("\nLIMIT 0"), params)) {
            // The entry remembered here has an empty clause and indexedAsked set, so later opens
            // skip both questions.
            if (RefusedByServer(probe.lastError())) {
                order.indexedAsked = true;
                const QMutexLocker locked(&cache.lock);
                cache.clauses.insert(key, order);
            }
            return {};
        }
        order.record = probe.record();
        QStringList terms;
        const auto kept = [&] {
            const QMutexLocker locked(&cache.lock);
            cache.clauses.insert(key, order);
        };
        for (const QString& raw : m_fetchOrder.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString part = raw.trimmed();
            const int colon = int(part.indexOf(QLatin1Char(':')));
            const QString name = (colon < 0 ? part : part.left(colon)).trimmed();
            const QString flags = colon < 0 ? QString() : part.mid(colon + 1).trimmed().toUpper();
            const int i = order.record.indexOf(name);
            const int type = i < 0 ? QMetaType::UnknownType : order.record.field(i).metaType().id();
            // One term the server cannot give spoils the order as a whole, since rows ordered by
            // the other terms would still have to be sorted here. That goes for a comparison
            // without regard to case, a name with a backquote, a column not in the result, and
            // binary data. The empty order is kept, so that the probe is not repeated.
            if (flags.contains(QLatin1Char('N')) || name.contains(QLatin1Char('`')) || i < 0 ||
                type == QMetaType::QByteArray) {
                order = {};
                order.indexedAsked = true;
                kept();
                return {};
            }
            // Uses the column's name as the result gives it, not as the order was typed.
            const QString column = QLatin1Char('`') + order.record.fieldName(i) + QLatin1Char('`');
            const QString term = type == QMetaType::QString
                                     ? QStringLiteral("CAST(CONVERT(%1 USING utf16) AS BINARY)").arg(column)
                                     : column;
            terms << term + (flags.contains(QLatin1Char('D')) ? QStringLiteral(" DESC") : QString());
            order.terms.push_back({i, flags.contains(QLatin1Char('D'))});
        }
        if (!terms.isEmpty())
            order.clause = QStringLiteral("\nORDER BY ") + terms.join(QStringLiteral(", "));
        // Without terms there is nothing to ask an index for.
        order.indexedAsked = terms.isEmpty();
        kept();
    }
    // The order from an index is asked only for a read that would use it.
    if (indexed && !order.indexedAsked) {
        bool linkFailed = false;
        order.indexed = IndexedOrderClause(db, sql, params, order.record, order.terms, &linkFailed);
        // An answer is remembered even when it is "none". A failed link is not, so the next read
        // asks again.
        if (!linkFailed) {
            order.indexedAsked = true;
            const QMutexLocker locked(&cache.lock);
            cache.clauses.insert(key, order);
        }
    }
    if (indexed)
        *indexed = order.indexed;
    return order.clause;
}

QString Dataset::wholeTableOrderKey(const QString& sql) const
{
    // The fixed middle part stands where fetchOrderKey has the fetch order, which keeps the two
    // kinds of entry apart in one cache.
    return m_connectionName + QStringLiteral("\nown order\n") + sql;
}

// Returns a complete query with its order, not a clause to add, so fetch uses it in place of the
// SQL. Empty means that no index gives such an order. Of the cache entry only `indexed` and
// indexedAsked are filled.
QString Dataset::wholeTableOrder(const QString& sql)
{
    QSqlDatabase db = database();
    if (!m_fetchInChunks || !isMySqlDriver(db))
        return {};
    FetchOrderCache& cache = fetchOrderCache();
    const QString key = wholeTableOrderKey(sql);
    {
        const QMutexLocker locked(&cache.lock);
        const auto known = cache.clauses.constFind(key);
        if (known != cache.clauses.constEnd())
            return known->indexed;
    }
    bool linkFailed = false;
    const QString ordered = WholeTableOrderFromIndex(db, sql, &linkFailed);
    // As in fetchOrderClause, "no such order" is kept and a failed link is not.
    if (!linkFailed) {
        const QMutexLocker locked(&cache.lock);
        FetchOrderCache::Order known;
        known.indexed = ordered;
        known.indexedAsked = true;
        cache.clauses.insert(key, known);
    }
    return ordered;
}

std::unique_ptr<EarlyRead> Dataset::BeginEarlyRead(const QString& sql, const QVariantMap& params,
                                                   const QString& fetchOrder, bool whole)
{
    QSqlDatabase db = database();
    // The early read runs on a link of its own, which would miss what this connection has written
    // in a transaction that is still open.
    if (!db.isValid() || !db.isOpen() || m_batchOpen || InServerTransaction(db))
        return nullptr;
    // The order is worked out as the open will (and kept for it).
    const QString spec = std::exchange(m_fetchOrder, fetchOrder);
    QString indexed;
    const QString order = fetchOrderClause(sql, params, &indexed);
    const QString ownOrder = indexed.isEmpty() ? wholeTableOrder(sql) : QString();
    // Puts the dataset's own order back. fetchOrderClause reads the order from the member, which
    // is why it was exchanged for the time of the two calls.
    m_fetchOrder = spec;
    // Without an order from an index there are no first rows to have at once. The read is then
    // begun only when the caller wants the result whole, and with the ordinary clause added.
    if (indexed.isEmpty() && ownOrder.isEmpty())
        return whole && isMySqlDriver(db) ? std::make_unique<EarlyRead>(db, sql + order, params) : nullptr;
    // fetch looks for this read by the same connection, texts, parameters and chunk size, so the
    // two must put them together in the same way; otherwise the read is not found and the open
    // starts its own.
    return std::make_unique<EarlyRead>(db, sql, ownOrder.isEmpty() ? sql + indexed : ownOrder, params,
                                       kFirstChunk);
}

// Runs the query and loads its first rows. It tries in turn a read in parts along an index, a read
// begun early, the query with an ORDER BY, and the bare query. Then it sets up the fields, empties
// the store and reads the first chunk, or all rows without chunks. `columns` is given for a query
// filtered on the server: the result must have just these columns, and the fields are made from
// them.
bool Dataset::fetch(const QString& sql, const QVariantMap& params, const QSqlRecord* columns)
{
    m_pending.reset();
    m_arrivalKeys.clear();
    // A new number for each read. Timers and queued calls carry the number they were made for and
    // do nothing when it has changed.
    ++m_readCount;
    m_rowsReadOwed = false;
    QSqlDatabase db = database();
    m_lastSqlError = QSqlError();
    if (!db.isValid() || !db.isOpen()) {
        m_lastError = QStringLiteral("Geen verbinding met de database");
        return false;
    }
    // A read in parts runs on a link of its own, which cannot see what this
    // one wrote in a transaction not committed yet (the dataset's own batch
    // of posts is one).
    const bool inParts = !columns && !m_batchOpen && !InServerTransaction(db);
    QString indexed;
    // A null pointer spares the question for an index when a read in parts is ruled out anyway.
    QString order = fetchOrderClause(sql, params, inParts ? &indexed : nullptr);
    const QString ownOrder = inParts && indexed.isEmpty() ? wholeTableOrder(sql) : QString();
    auto pending = std::make_unique<PendingRows>(*this, db);
    bool ran = false;
    if (!indexed.isEmpty() || !ownOrder.isEmpty()) {
        // The first rows from the index at once, the rest later, in one
        // snapshot; an order the server then refuses is not asked again.
        const QString ordered = ownOrder.isEmpty() ? sql + indexed : ownOrder;
        bool refused = false;
        // Exactly this read begun before the open (BeginEarlyRead), or now.
        pending->parts = TakeEarlyRead(db, sql, ordered, params, kFirstChunk);
        ran = pending->parts != nullptr;
        if (!ran) {
            pending->parts = std::make_unique<SnapshotRead>();
            ran = pending->parts->Start(db, sql, ordered, params, kFirstChunk, &refused);
        }
        if (ran) {
            // From here on `order` tells whether the rows arrive by m_fetchOrder. For a query read
            // in its own order `indexed` is empty, so no arrival keys are set below.
            order = indexed;
        } else {
            pending->parts.reset();
            if (refused) {
                FetchOrderCache& cache = fetchOrderCache();
                const QMutexLocker locked(&cache.lock);
                // The refusal goes into the entry the order came from, so the next open does not
                // try it again.
                if (ownOrder.isEmpty()) {
                    FetchOrderCache::Order& known = cache.clauses[fetchOrderKey(sql)];
                    known.indexed.clear();
                    known.indexedAsked = true;
                } else {
                    cache.clauses[wholeTableOrderKey(sql)].indexed.clear();
                }
            }
        }
    }
    QSqlQuery& q = pending->query;
    // Values written into the query's text, where the client library can
    // write them, have its rows come as text, as those of a query without
    // parameters do (the raw path below); otherwise the query runs prepared.
    bool inlined = false;
    // Remembers in `inlined` how the query ran, because the raw path further down is open only to
    // a query that was not prepared.
    const auto run = [&](const QString& text) {
        QString withValues;
        inlined = !params.isEmpty() && MysqlInlineParams(db, text, params, &withValues);
        return inlined ? ExecQuery(q, withValues, QVariantMap()) : ExecQuery(q, text, params);
    };
    if (!ran && inParts) {
        // Exactly this read, begun on a link of its own before the open:
        // its rows, as they come.
        pending->parts = TakeEarlyRead(db, sql + order, params);
        ran = pending->parts != nullptr;
    }
    if (!ran)
        ran = run(sql + order);
    // Without an added order there is nothing to leave out, and the error stands.
    if (!ran && !order.isEmpty()) {
        // The server could not order the rows so (a name the order cannot
        // reach, a sort it has no room for): they come as the query gives
        // them and are sorted here, now and at the next opens.
        if (RefusedByServer(q.lastError())) {
            FetchOrderCache& cache = fetchOrderCache();
            const QMutexLocker locked(&cache.lock);
            FetchOrderCache::Order none;
            none.indexedAsked = true;
            cache.clauses.insert(fetchOrderKey(sql), none);
        }
        // With the order gone m_arrivalKeys stays empty, so arrivalKeepsSort reports a mismatch
        // for any sort that is set, and the rows are read whole and sorted here.
        order.clear();
        ran = run(sql);
    }
    if (!ran) {
        m_lastSqlError = q.lastError();
        m_lastError = SqlErrorText(m_lastSqlError);
        return false;
    }
    if (!pending->parts && !q.isSelect()) {
        m_lastError = QStringLiteral("De opdracht geeft geen rijen terug");
        return false;
    }
    // Tested before the fields are touched, so a refusal here leaves them as they were.
    if (columns && !sameColumns(*columns, q.record())) {
        m_lastError = QStringLiteral("De kolommen van de query zijn veranderd");
        return false;
    }
    // Must come before parseSort, which looks up the positions of the new fields. With `columns`
    // the fields keep their table names, which a result through a derived table has lost and
    // writeRow needs.
    setupFields(columns ? *columns : pending->parts ? pending->parts->Record() : q.record());
    if (!order.isEmpty()) {
        QString error;
        if (!parseSort(m_fetchOrder, &m_arrivalKeys, &error))
            m_arrivalKeys.clear();
    }
    std::vector<QMetaType> types;
    for (const auto& f : m_fields)
        types.push_back(f->m_metaType);
    // The store is laid out by column type, so it is emptied and set up anew once the fields are
    // known.
    m_store.reset(types);
    m_ids.clear();
    m_rows.clear();
    const int n = FieldCount();
    const int total = pending->parts ? pending->parts->KnownTotal() : q.size();
    reserveRows(total);
    pending->expected = total;
    // Texts come straight from the client library where it can be reached.
    // (A query run prepared has no rows of the driver's text; a read in
    // parts hands over values.)
    pending->raw = std::make_unique<MysqlRows>(q);
    // All three must hold: the raw rows can be reached, the query did not run prepared, and it is
    // not a read in parts. Otherwise each column goes through the driver or the part's values.
    const bool direct = pending->raw->valid() && (params.isEmpty() || inlined) && !pending->parts;
    pending->rawText.assign(size_t(n), 0);
    if (direct)
        for (int i = 0; i < n; ++i)
            pending->rawText[size_t(i)] =
                rawKindOf(m_fields[size_t(i)]->m_metaType, m_fields[size_t(i)]->m_type, q);
    // Handed to the member before the first rows are read, since readPending works on m_pending.
    m_pending = std::move(pending);
    if (m_pending->parts && total < 0)
        // Told on the read's thread; the dataset hears of it in its own.
        m_pending->parts->WhenTotalSettled([this, read = m_readCount] {
            // Queued to the dataset's own thread. By the time it runs, the dataset may have been
            // closed or opened again; the comparison of read numbers then drops the message.
            QMetaObject::invokeMethod(
                this,
                [this, read] {
                    if (read == m_readCount && Active())
                        emit recordCountKnown();
                },
                Qt::QueuedConnection);
        });
    // A read that breaks off in its first rows fails as a whole, so what had come in is thrown
    // away.
    if (!readPending(m_fetchInChunks ? kFirstChunk : -1)) {
        m_store.clear();
        m_ids.clear();
        m_rows.clear();
        return false;
    }
    return true;
}

void Dataset::reserveRows(int total)
{
    if (total <= 0)
        return;
    m_store.reserve(quint32(total));
    m_ids.reserve(size_t(total));
    m_rows.reserve(size_t(total));
}

// Moves up to `limit` rows from the result into m_store and m_rows, all of them when it is
// negative; `atHandOnly` stops where the next row would have to be waited for. It does not touch
// m_view, so the caller must add the rows there. After the last row m_pending is dropped. Returns
// false when the read broke off, with the reason in m_lastError.
bool Dataset::readPending(int limit, bool atHandOnly)
{
    if (!m_pending)
        return true;
    PendingRows& p = *m_pending;
    QSqlQuery& q = p.query;
    const int n = FieldCount();
    const bool direct = std::any_of(p.rawText.begin(), p.rawText.end(), [](char kind) { return kind != 0; });
    int count = 0;
    bool more = true;
    std::vector<QVariant> values;
    // The count of a read in parts comes after its first rows.
    if (p.parts && p.expected < 0)
        reserveRows(p.expectedRows(false));
    // Take stands last in the condition, so no row is taken and then lost once the limit is
    // reached. `more` turns false only when Take finds no further row.
    while (p.parts && (limit < 0 || count < limit) && (!atHandOnly || p.parts->Ready()) &&
           (more = p.parts->Take(&values))) {
        // m_ids is indexed by slot, so a row appended to the store needs its id pushed in the same
        // step; otherwise later rows would get each other's ids.
        const Slot slot = m_store.appendRow();
        m_ids.push_back(m_nextId++);
        m_rows.push_back(slot);
        for (int i = 0; i < n; ++i) {
            const QVariant& value = values[size_t(i)];
            // A text column may come as undecoded UTF-8 bytes, which the store takes as they are.
            // For a real binary column the field's type is QByteArray as well, and the value is
            // stored whole.
            if (value.typeId() == QMetaType::QByteArray &&
                m_fields[size_t(i)]->m_metaType.id() == QMetaType::QString) {
                const auto* bytes = static_cast<const QByteArray*>(value.constData());
                m_store.setUtf8(slot, i, bytes->constData(), bytes->size());
            } else {
                m_store.set(slot, i, value);
            }
        }
        ++count;
        ++p.read;
    }
    // The same loop for a query on the dataset's own connection, with next() last in the condition
    // for the same reason.
    while (!p.parts && (limit < 0 || count < limit) && (more = q.next())) {
        const Slot slot = m_store.appendRow();
        m_ids.push_back(m_nextId++);
        m_rows.push_back(slot);
        if (direct)
            p.raw->readRow();
        for (int i = 0; i < n; ++i) {
            const char kind = p.rawText[size_t(i)];
            if (kind == kRawText) {
                qsizetype length;
                const char* bytes = p.raw->value(i, &length);
                m_store.setUtf8(slot, i, bytes, length);
            } else if (kind == kRawNumber) {
                qsizetype length;
                const char* bytes = p.raw->value(i, &length);
                double number = 0;
                // No bytes means a NULL of the database, stored as a null with the column's type.
                // Text that does not read as a plain number is left to the driver.
                if (!bytes)
                    m_store.set(slot, i, QVariant(QMetaType::fromType<double>()));
                else if (readNumberText(bytes, length, &number))
                    m_store.set(slot, i, number);
                else
                    m_store.set(slot, i, q.value(i));
            } else {
                m_store.set(slot, i, q.value(i));
            }
        }
        ++count;
        ++p.read;
    }
    const int expected = p.expectedRows(false);
    // Stopped by the limit, with rows still to come. When the count is known, a result of exactly
    // 500 rows is finished by the first chunk of 500, without another read that finds nothing.
    if (more && (expected < 0 || p.read < expected))
        return true;
    const QSqlError error = p.parts ? p.parts->Error() : q.lastError();
    // The end of the rows and an error look alike to the loops above. Here they are told apart: by
    // the error, or by fewer rows than the count promised.
    const bool brokeOff = error.isValid() || (expected >= 0 && p.read < expected);
    if (m_fetchInChunks)
        tellRowsReadLater();
    if (brokeOff) {
        m_lastSqlError = error;
        m_lastError = m_lastSqlError.isValid()
                          ? SqlErrorText(m_lastSqlError)
                          : QStringLiteral("De rijen van de server zijn niet volledig gelezen");
    }
    // Only now, since `p` refers to this object and the error and the count were read from it.
    m_pending.reset();
    return !brokeOff;
}

// Tells whether rows can be added to the end of the view as they arrive. Without sort keys any
// order will do; otherwise both key lists must agree in length, field, direction and case. Arrival
// by "name;id" does not serve a sort by "name" alone, because rows of the same name might then
// stand differently.
bool Dataset::arrivalKeepsSort() const
{
    if (m_sortKeys.empty())
        return true;
    if (m_sortKeys.size() != m_arrivalKeys.size())
        return false;
    for (size_t i = 0; i < m_sortKeys.size(); ++i)
        if (m_sortKeys[i].field != m_arrivalKeys[i].field ||
            m_sortKeys[i].descending != m_arrivalKeys[i].descending ||
            m_sortKeys[i].caseInsensitive != m_arrivalKeys[i].caseInsensitive)
            return false;
    return true;
}

void Dataset::settleArrival()
{
    if (!m_pending)
        return;
    // A filtered open filters all rows at once, as a whole read does: its
    // handlers never run from a later call that only counts or shows rows.
    bool inOrder = !m_filtered && arrivalKeepsSort();
    // Checks the rows of the first chunk pair by pair. A row that sorts before the one ahead of it
    // shows that the server compares differently, and the rest is then read at once.
    for (size_t i = 1; i < m_rows.size() && inOrder && !m_sortKeys.empty(); ++i)
        inOrder = !rowLess(m_rows[i], m_rows[i - 1]);
    if (!inOrder)
        readPending(-1);
}

// Reads further rows and brings them into the view, which readPending alone does not. The cursor
// stays on its row also when the view has to be sorted anew.
bool Dataset::readMore(int limit, bool atHandOnly)
{
    if (!m_pending)
        return true;
    const size_t from = m_rows.size();
    const bool ok = readPending(limit, atHandOnly);
    // Kept by id, since a new sort gives the rows other positions.
    const quint64 current =
        m_cursor >= 0 && m_cursor < int(m_view.size()) ? idOf(m_view[size_t(m_cursor)]) : 0;
    // The rows come in the view's order; one that would not (the server
    // compared otherwise after all) has the view sorted whole.
    bool inOrder = arrivalKeepsSort();
    for (size_t i = from; i < m_rows.size() && inOrder; ++i)
        if (!m_sortKeys.empty() && i > 0 && rowLess(m_rows[i], m_rows[i - 1]))
            inOrder = false;
    if (!inOrder) {
        readPending(-1);
        // Tells Locate that positions it has already passed may have changed.
        ++m_resorts;
        rebuildView(current);
        // Views hear of it from the event loop: this may be a view's own
        // question for a row.
        QTimer::singleShot(0, this, [this] { notifyChanged(); });
        return ok;
    }
    // Unfiltered, the count already held these rows; filtered, a count
    // reads them all first: no view is told of them, unless the rows broke
    // off short of the count.
    for (size_t i = from; i < m_rows.size(); ++i)
        if (passesFilter(m_rows[i]))
            m_view.push_back(m_rows[i]);
    if (!ok)
        QTimer::singleShot(0, this, [this] { notifyChanged(); });
    return ok;
}

void Dataset::readAllBeforeClose()
{
    readMore(-1);
}

void Dataset::tellRowsReadLater()
{
    // The debt is noted as well as the timer set: if the dataset is in an edit when the timer
    // fires, tellRowsRead does nothing, and notifyState tries again on the return to browse state.
    m_rowsReadOwed = true;
    QTimer::singleShot(0, this, [this, read = m_readCount] {
        if (read == m_readCount)
            tellRowsRead();
    });
}

void Dataset::tellRowsRead()
{
    // Those who hear it walk all rows, which would post or cancel an edit:
    // they hear it once the dataset is back in browse state.
    if (!m_rowsReadOwed || m_pending || m_state != DatasetState::Browse)
        return;
    // Cleared before the signal, so that a listener whose calls lead back here does not cause it
    // twice.
    m_rowsReadOwed = false;
    emit rowsRead();
}

void Dataset::ensureRows(int rows) const
{
    // Reading on is hidden from callers of const methods such as ValueAt and RecordCount: to them
    // the rows were there all along.
    auto* self = const_cast<Dataset*>(this);
    while (self->m_pending && int(m_view.size()) < rows) {
        // Reads a chunk more than asked, so a walk row by row does not fetch one row at a time:
        // 600 wanted with 500 in the view reads 600 more. Computed in 64 bits because RecordCount
        // asks for the largest int. The loop ends since readPending drops m_pending at the end of
        // the rows and on failure.
        const qint64 want = qint64(rows) - qint64(m_view.size()) + kFirstChunk;
        self->readMore(want > std::numeric_limits<int>::max() ? -1 : int(want));
    }
}

// Reads what is left of the present result only. Rows that a filter on the server kept out take
// readAllRows.
void Dataset::FetchAll()
{
    if (m_pending)
        readMore(-1);
}

// ---- filtering on the server

QString Dataset::serverFilteredSql(const FilterExpression& filter, const QStringList& columns,
                                   QVariantMap* params) const
{
    // An empty text from this function means that the rows must be filtered here. A query with a
    // shape of its own is not wrapped.
    if (!m_filterOnServer || !isMySqlDriver(database()) || hasOwnShape(m_sql))
        return {};
    static const QString prefix = QStringLiteral("tavo_filter_");
    // A parameter of the caller with the same prefix could be overwritten by a value of the
    // filter.
    for (auto it = params->cbegin(); it != params->cend(); ++it)
        if (it.key().startsWith(prefix))
            return {};
    const QString condition = filter.ServerCondition(
        [&columns](int i) {
            return QLatin1Char('`') + QString(columns.at(i)).replace(QLatin1Char('`'), QStringLiteral("``")) +
                   QLatin1Char('`');
        },
        prefix, params);
    // The filter has no form the server could evaluate.
    if (condition.isEmpty())
        return {};
    // On lines of their own: a comment that ends the query ends there.
    return QStringLiteral("SELECT * FROM (\n%1\n) AS tavo_filtered WHERE %2").arg(m_sql, condition);
}

// Opens the query with the filter moved into the SQL where that can be done, and with fetch alone
// otherwise. The server only thins out the rows: the view is still built with passesFilter.
// m_partial then records that the store does not hold the whole result.
bool Dataset::fetchMaybeFiltered(const QString& sql, const QVariantMap& params)
{
    m_partial = false;
    if (!m_filterOnServer || !m_filtered || m_filterText.trimmed().isEmpty() || !isMySqlDriver(database()) ||
        hasOwnShape(sql))
        return fetch(sql, params);
    // The columns of a result without rows: the types the filter reads,
    // and the table the rows are written to, which a result through a
    // derived table no longer names. Asked once per query and connection;
    // the read checks that its columns are still these.
    static QMutex cacheLock;
    static QHash<QString, QSqlRecord> known;
    const QString key = m_connectionName + QLatin1Char('\n') + sql;
    QSqlRecord record;
    {
        const QMutexLocker locked(&cacheLock);
        record = known.value(key);
    }
    // Should the probe fail, the plain fetch runs the query itself and reports the error in the
    // usual way.
    if (record.isEmpty()) {
        QSqlQuery probe(database());
        if (!ExecQuery(probe, sql + QStringLiteral("\nLIMIT 0"), params))
            return fetch(sql, params);
        record = probe.record();
        const QMutexLocker locked(&cacheLock);
        known.insert(key, record);
    }
    std::vector<FilterExpression::Column> columns;
    QStringList names;
    for (int i = 0; i < record.count(); ++i) {
        columns.push_back({record.fieldName(i), fieldTypeOf(record.field(i), true)});
        names << record.fieldName(i);
    }
    QString error;
    // A filter that does not parse leaves `filter` null, and the query is read whole; setupFields
    // then parses it again and keeps the message.
    const std::unique_ptr<FilterExpression> filter =
        FilterExpression::Parse(m_filterText, columns, m_filterOptions, &error);
    QVariantMap filteredParams = params;
    const QString filtered = filter ? serverFilteredSql(*filter, names, &filteredParams) : QString();
    if (!filtered.isEmpty()) {
        // The rows that may pass are few: read whole, they tell no view
        // that all rows are in.
        const bool chunks = m_fetchInChunks;
        // Changed only for this one read and put back whether it succeeded or not.
        m_fetchInChunks = false;
        const bool read = fetch(filtered, filteredParams, &record);
        m_fetchInChunks = chunks;
        // A primary key is required because addRowsOf uses it later to tell the rows already held
        // from the rest. Without one the query is read again in full.
        if (read && !m_pending && FieldCount() == record.count() && hasPrimaryKey()) {
            m_partial = true;
            return true;
        }
        // The remembered columns may be out of date, so the next open asks for them afresh.
        const QMutexLocker locked(&cacheLock);
        known.remove(key);
    }
    return fetch(sql, params);
}

// Sees to it that the rows the next filter may pass are in the store before the view is rebuilt.
// While rows are still missing, those matching the new filter are fetched from the server, which
// spares reading the rest. `next` is null when filtering is switched off; then all rows are
// needed.
bool Dataset::readRowsForFilter(const FilterExpression* next)
{
    if (next && (m_pending || m_partial) && Active()) {
        QVariantMap params = m_params;
        const QString filtered = serverFilteredSql(*next, FieldNames(), &params);
        if (!filtered.isEmpty() && hasPrimaryKey() && addRowsOf(filtered, params)) {
            // The rest is read when something needs it.
            m_pending.reset();
            m_partial = true;
            return true;
        }
    }
    return readAllRows();
}

bool Dataset::readAllRows()
{
    // Two kinds of rows can be missing: those of the running result, read here, and those a filter
    // on the server left out, fetched below.
    FetchAll();
    if (!m_partial)
        return true;
    if (!addRowsOf(m_sql, m_params))
        return false;
    m_partial = false;
    tellRowsReadLater();
    return true;
}

// Runs a query and adds the rows not held yet to m_store and m_rows. The view stays as it is, so
// the caller has to rebuild it or work from m_rows. A row that is already held keeps its values
// from memory.
bool Dataset::addRowsOf(const QString& sql, const QVariantMap& params)
{
    QSqlQuery q(database());
    // Values are stored by position, so a result with another number of columns cannot be used.
    if (!ExecQuery(q, sql, params) || q.record().count() != FieldCount()) {
        m_lastSqlError = q.lastError();
        m_lastError = m_lastSqlError.isValid()
                          ? SqlErrorText(m_lastSqlError)
                          : QStringLiteral("De rijen van de server passen niet bij de velden");
        return false;
    }
    // A row already held (read before, or posted here) is not added again.
    std::vector<int> key;
    for (const QString& name : m_primaryKey)
        key.push_back(FieldByName(name)->Index());
    // Joins the key values to one text. The separator after each part keeps the keys "1","23" and
    // "12","3" apart, and a null gets a mark of its own, so that it differs from an empty text.
    const auto keyOf = [&key](const auto& valueAt) {
        QString k;
        for (const int i : key) {
            const QVariant v = valueAt(i);
            k += v.isNull() ? QStringLiteral("\u0001") : v.toString();
            k += QChar(0x1f);
        }
        return k;
    };
    QSet<QString> held;
    held.reserve(qsizetype(m_rows.size()));
    for (const Slot slot : m_rows)
        held.insert(keyOf([this, slot](int i) { return m_store.value(slot, i); }));
    const int n = FieldCount();
    while (q.next()) {
        if (held.contains(keyOf([&q](int i) { return q.value(i); })))
            continue;
        const Slot slot = m_store.appendRow();
        m_ids.push_back(m_nextId++);
        m_rows.push_back(slot);
        for (int i = 0; i < n; ++i)
            m_store.set(slot, i, q.value(i));
    }
    // next() also returns false on an error, so the end of the loop alone does not prove that all
    // rows came. The rows added up to then stay, and readAllRows leaves m_partial set.
    if (q.lastError().isValid()) {
        m_lastSqlError = q.lastError();
        m_lastError = SqlErrorText(m_lastSqlError);
        return false;
    }
    return true;
}

void Dataset::readChunkLater(bool afterOpen)
{
    if (afterOpen && m_pending)
        m_pending->firstTurn = true;
    // One timer at a time; a second call while one is waiting adds nothing.
    if (!m_pending || m_chunkScheduled)
        return;
    m_chunkScheduled = true;
    // Rows of a read in parts that are still on their way are waited for
    // here, not in the event loop.
    const auto atHand = [this] { return !m_pending || !m_pending->parts || m_pending->parts->Ready(); };
    // With no row at hand, looks again after 10 ms instead of in each turn of the event loop.
    QTimer::singleShot(atHand() ? 0 : 10, this, [this, atHand] {
        m_chunkScheduled = false;
        if (!m_pending)
            return;
        if (std::exchange(m_pending->firstTurn, false)) {
            // The platform paints a shown window on a timer of its own (a
            // few ms): the rest waits a frame, not only this turn.
            m_chunkScheduled = true;
            QTimer::singleShot(kFirstPaintMs, this, [this] {
                m_chunkScheduled = false;
                readChunkLater();
            });
            return;
        }
        // Reads in steps of 200 rows until 8 ms have passed, then goes back to the event loop so
        // that input and painting get their turn. The call below plans the next step and does
        // nothing once all rows are in.
        QElapsedTimer clock;
        clock.start();
        // Only rows already here: one still on its way is left to the next
        // turn, so the window is not held while it comes.
        while (m_pending && clock.elapsed() < kChunkMs && atHand())
            readMore(200, true);
        readChunkLater();
    });
}

// Counts without reading the rows where it can: with 500 rows in the view, 500 read and 12000
// expected, the answer is 12000. It may wait for the count of a read in parts. With a filter on,
// or during an edit, all rows are read first, because the count of the result is then not that of
// the view.
int Dataset::RecordCount() const
{
    // Unfiltered, the rows still to come count as they are.
    if (m_pending && !m_filtered && m_state == DatasetState::Browse && m_pending->expectedRows(true) >= 0)
        return int(m_view.size()) + (m_pending->expected - m_pending->read);
    ensureRows(std::numeric_limits<int>::max());
    return static_cast<int>(m_view.size());
}

// For callers that must not wait: -1 means that the count is still on its way, and
// recordCountKnown is emitted when it settles.
int Dataset::KnownRecordCount() const
{
    // Only where RecordCount() would wait for the count alone.
    if (m_pending && !m_filtered && m_state == DatasetState::Browse && m_pending->parts &&
        m_pending->expected < 0 && !m_pending->parts->TotalSettled())
        return -1;
    return RecordCount();
}

void Dataset::setupFields(const QSqlRecord& record)
{
    // Keep display labels, visibility and widths that the data module set
    // on an earlier open of the same columns.
    QHash<QString, Field> previous;
    // Keyed by name in lower case, so a column that moved to another position keeps its settings.
    for (const auto& f : m_fields)
        previous.insert(f->m_name.toLower(), *f);
    m_fields.clear();
    const QSqlDatabase db = database();
    const bool mysql = isMySqlDriver(db);
    QString commonTable;
    bool oneTable = true;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sf = record.field(i);
        auto f = std::make_unique<Field>();
        f->m_dataset = this;
        f->m_index = i;
        f->m_name = sf.name();
        f->m_table = sf.tableName();
        f->m_metaType = sf.metaType();
        f->m_autoValue = sf.isAutoValue();
        f->m_type = fieldTypeOf(sf, mysql);
        if (f->m_type == FieldType::String || f->m_type == FieldType::WideString) {
            // 200 reported bytes give 50 characters; 30, which four does not divide, is divided by
            // three and gives 10.
            int len = int(sf.length());
            // The client library reports lengths in bytes of the connection's
            // character set (utf8mb4: four per character).
            if (mysql && len > 0)
                len = (len % 4 == 0) ? len / 4 : ((len % 3 == 0) ? len / 3 : len);
            f->m_size = qMax(0, len);
        }
        f->m_required = sf.requiredStatus() == QSqlField::Required && !sf.isAutoValue();
        // A column without a table is an expression, and an automatic value is the server's to
        // give; neither can be set by the program.
        f->m_readOnly = sf.isAutoValue() || f->m_table.isEmpty();
        const auto prev = previous.constFind(f->m_name.toLower());
        if (prev != previous.constEnd()) {
            f->m_displayLabel = prev->m_displayLabel;
            f->m_visible = prev->m_visible;
            f->m_displayWidth = prev->m_displayWidth;
        }
        if (!f->m_table.isEmpty()) {
            if (commonTable.isEmpty())
                commonTable = f->m_table;
            else if (commonTable.compare(f->m_table, Qt::CaseInsensitive) != 0)
                oneTable = false;
        }
        m_fields.push_back(std::move(f));
    }
    if (!m_updateTableSet) {
        // A join over several tables leaves the table empty. All fields then become read-only
        // below, and writeRow refuses, unless SetUpdateTableName names the table to write to.
        m_updateTable = oneTable ? commonTable : QString();
        // The client library names the table as the query does; an alias
        // ("FROM docs d") is resolved to the table it stands for.
        if (!m_updateTable.isEmpty() && !isTable(db, m_updateTable)) {
            // For "FROM docs d", where the driver gives "d" as the table, this captures "docs".
            // When nothing matches, the dataset has no table to write to.
            const QRegularExpression alias(
                QStringLiteral("\\b(?:FROM|JOIN)\\s+`?(\\w+)`?\\s+(?:AS\\s+)?`?%1`?(?:\\W|$)")
                    .arg(QRegularExpression::escape(m_updateTable)),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = alias.match(m_sql);
            m_updateTable = m.hasMatch() ? m.captured(1) : QString();
        }
    }
    m_keyLoaded = false;
    // Fields of another table than the one written to cannot be posted.
    // A query may name the table by an alias ("FROM docs d"): then the alias
    // of the first column that the table has stands for it.
    m_updateAlias = m_updateTable;
    if (!m_updateTable.isEmpty()) {
        bool direct = false;
        for (const auto& f : m_fields)
            direct = direct || f->m_table.compare(m_updateTable, Qt::CaseInsensitive) == 0;
        if (!direct) {
            const QSqlRecord tableRecord = db.record(m_updateTable);
            m_updateAlias.clear();
            for (const auto& f : m_fields)
                if (!f->m_table.isEmpty() && tableRecord.contains(f->m_name)) {
                    m_updateAlias = f->m_table;
                    break;
                }
        }
        // Runs for a table set by name as well: columns from other tables in the join stay visible
        // but cannot be edited.
        for (auto& f : m_fields)
            if (f->m_table.compare(m_updateAlias, Qt::CaseInsensitive) != 0 || m_updateAlias.isEmpty())
                f->m_readOnly = true;
    }
    // The sort spec and the filter refer to field positions: bind them again.
    if (!m_indexFieldNames.isEmpty()) {
        QString error;
        std::vector<SortKey> keys;
        if (parseSort(m_indexFieldNames, &keys, &error))
            m_sortKeys = keys;
        else
            m_sortKeys.clear();
    }
    // The parsed filter refers to columns by position and type, so it never outlives the fields it
    // was made for. One that no longer parses turns filtering off, with the reason in
    // m_filterError.
    m_filterExpr.reset();
    if (m_filtered && !m_filterText.trimmed().isEmpty()) {
        std::vector<FilterExpression::Column> cols;
        for (const auto& f : m_fields)
            cols.push_back({f->m_name, f->m_type});
        m_filterExpr = FilterExpression::Parse(m_filterText, cols, m_filterOptions, &m_filterError);
        if (!m_filterExpr)
            m_filtered = false;
    }
}

void Dataset::Close()
{
    if (!Active())
        return;
    // The edit is dropped, not saved; code that wants it kept has to call Post first.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        Cancel();
    fire(BeforeClose);
    m_pending.reset();
    m_partial = false;
    // Makes timers and queued calls of this read recognise that they are late.
    ++m_readCount;
    m_rowsReadOwed = false;
    // m_fields is not cleared, so the next open can take over labels, widths and visibility from
    // it.
    m_store.clear();
    m_ids.clear();
    m_rows.clear();
    m_view.clear();
    m_buffer.clear();
    m_insertRow = kNoSlot;
    m_cursor = -1;
    m_eof = m_bof = true;
    m_state = DatasetState::Inactive;
    m_modified = false;
    // The dataset is already inactive when this handler runs, so its field values are empty there.
    fire(AfterClose);
    notifyState();
    notifyChanged();
}

// Reads the same query again and tries to return to the same row. The old rows are set aside and
// put back when the new read fails, so a broken link does not empty a window.
bool Dataset::Refresh()
{
    if (!Active())
        return false;
    if (!CheckBrowseMode())
        return false;
    // The rows kept should the new read fail are the whole set.
    FetchAll();
    QStringList keyNames = m_keyLoaded || loadPrimaryKey() ? m_primaryKey : QStringList();
    QVariantList keyValues;
    // The values of the key are noted before the rows are swapped away; afterwards the fields
    // would read from an empty store.
    if (m_cursor >= 0)
        for (const QString& k : keyNames)
            keyValues << FieldByName(k)->Value();
    const int recNo = RecNo();
    // Keeps views from asking for rows while the store is being exchanged. They hear of the result
    // once, at the end.
    DisableControls();
    std::vector<Slot> oldRows;
    oldRows.swap(m_rows);
    std::vector<quint64> oldIds;
    oldIds.swap(m_ids);
    RowStore oldStore = std::move(m_store);
    const bool wasPartial = m_partial;
    if (!fetchMaybeFiltered(m_sql, m_params)) {
        m_rows.swap(oldRows);
        m_ids.swap(oldIds);
        m_store = std::move(oldStore);
        m_partial = wasPartial;
        EnableControls();
        return false;
    }
    settleArrival();
    rebuildView(0);
    ensureRows(1);
    readChunkLater();
    bool found = false;
    if (!keyValues.isEmpty())
        found = Locate(keyNames.join(QLatin1Char(';')), keyValues);
    // When the row is gone, the position decides: record 8 with five rows left gives index 4, the
    // last one.
    if (!found)
        setCursor(m_view.empty() ? -1 : qBound(0, recNo - 1, int(m_view.size()) - 1));
    m_eof = m_bof = m_view.empty();
    // Forces the bundle of signals in EnableControls even if nothing was announced meanwhile.
    m_pendingNotify = true;
    EnableControls();
    return true;
}

// ------------------------------------------------------------ fields

Field* Dataset::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw DatasetError(QStringLiteral("Veldnummer %1 bestaat niet").arg(index));
    return m_fields[size_t(index)].get();
}

// Case does not matter, and of two columns with the same name the first is found. Returns null for
// an unknown name, where FieldByName throws.
Field* Dataset::FindField(const QString& name) const
{
    for (const auto& f : m_fields)
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

QString Dataset::FieldText(const QString& name) const
{
    const Field* f = FindField(name);
    return f ? f->AsString() : QString();
}

Field* Dataset::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    if (!f) {
        const QString owner = m_name.isEmpty() ? QString() : m_name + QStringLiteral(": ");
        throw DatasetError(owner + QStringLiteral("Veld '%1' niet gevonden").arg(name));
    }
    return f;
}

QStringList Dataset::FieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->m_name;
    return names;
}

// The row under a filter test comes first: passesFilter sets m_evalRow while OnFilterRecord runs,
// so a handler that reads the fields sees that row and not the one at the cursor. Next comes the
// edit buffer, then the stored row. currentText and currentIsNull keep the same order.
QVariant Dataset::currentValue(int field) const
{
    if (m_evalRow != kNoSlot)
        return m_store.value(m_evalRow, field);
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return m_buffer[size_t(field)];
    if (m_cursor >= 0 && m_cursor < int(m_view.size()))
        return m_store.value(m_view[size_t(m_cursor)], field);
    return {};
}

bool Dataset::currentText(int field, QString* out) const
{
    if (m_evalRow != kNoSlot)
        return m_store.text(m_evalRow, field, out);
    // The buffer holds values, not stored text; false sends the caller to the value.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return false;
    if (m_cursor >= 0 && m_cursor < int(m_view.size()))
        return m_store.text(m_view[size_t(m_cursor)], field, out);
    return false;
}

bool Dataset::currentIsNull(int field) const
{
    if (m_evalRow != kNoSlot)
        return m_store.isNull(m_evalRow, field);
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return m_buffer[size_t(field)].isNull();
    if (m_cursor >= 0 && m_cursor < int(m_view.size()))
        return m_store.isNull(m_view[size_t(m_cursor)], field);
    // Without a current row a field counts as null.
    return true;
}

std::vector<QVariant> Dataset::rowValues(Slot slot) const
{
    std::vector<QVariant> values;
    values.reserve(m_fields.size());
    for (int i = 0; i < FieldCount(); ++i)
        values.push_back(m_store.value(slot, i));
    return values;
}

void Dataset::setRowValues(Slot slot, const std::vector<QVariant>& values)
{
    for (int i = 0; i < int(values.size()); ++i)
        m_store.set(slot, i, values[size_t(i)]);
}

QVariant Dataset::originalValue(int field) const
{
    // A new row has no earlier values. During an edit the store still holds the row as read, since
    // the changes are in m_buffer.
    if (m_state == DatasetState::Insert)
        return {};
    if (m_cursor >= 0 && m_cursor < int(m_view.size()))
        return m_store.value(m_view[size_t(m_cursor)], field);
    return {};
}

QVariant Dataset::ValueAt(int row, int fieldIndex) const
{
    ensureRows(row + 1);
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= FieldCount())
        return {};
    // The row being edited shows the new values before they are posted.
    if (row == m_cursor && (m_state == DatasetState::Edit || m_state == DatasetState::Insert))
        return m_buffer[size_t(fieldIndex)];
    return m_store.value(m_view[size_t(row)], fieldIndex);
}

void Dataset::setFieldValue(Field* field, const QVariant& value)
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) {
        const QString owner = m_name.isEmpty() ? QString() : m_name + QStringLiteral(": ");
        throw DatasetError(owner + QStringLiteral("Dataset is niet in wijzig- of invoegmodus"));
    }
    if (field->m_readOnly)
        throw DatasetError(QStringLiteral("Veld '%1' kan niet worden gewijzigd").arg(field->m_name));
    QVariant& slot = m_buffer[size_t(field->m_index)];
    // Setting the value a field already has does not count as a change, so the edit stays
    // unmodified and CheckBrowseMode cancels it instead of writing.
    if (sameValue(slot, value) && slot.isNull() == value.isNull())
        return;
    slot = value;
    m_modified = true;
    if (m_cursor >= 0)
        notifyRecord(m_cursor);
}

// ------------------------------------------------------------ view, sort

bool Dataset::parseSort(const QString& spec, std::vector<SortKey>* keys, QString* error) const
{
    // Reads terms separated by semicolons, each a field name with optional flags after a colon: D
    // descending, A ascending, N without regard to case. "name:DN;id" sorts by name downwards,
    // ignoring case, and then by id. An unknown field or flag fails the whole text; `keys` may
    // then hold the terms before it, and callers discard them.
    keys->clear();
    for (const QString& raw : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        const int colon = int(part.indexOf(QLatin1Char(':')));
        const QString name = (colon < 0 ? part : part.left(colon)).trimmed();
        const QString flags = colon < 0 ? QString() : part.mid(colon + 1).trimmed().toUpper();
        const Field* f = FindField(name);
        if (!f) {
            *error = QStringLiteral("Veld '%1' niet gevonden").arg(name);
            return false;
        }
        SortKey k;
        k.field = f->m_index;
        for (QChar c : flags) {
            if (c == QLatin1Char('D'))
                k.descending = true;
            else if (c == QLatin1Char('A'))
                k.descending = false;
            else if (c == QLatin1Char('N'))
                k.caseInsensitive = true;
            else {
                *error = QStringLiteral("Ongeldige sorteeraanduiding '%1'").arg(part);
                return false;
            }
        }
        keys->push_back(k);
    }
    return true;
}

bool Dataset::rowLess(Slot a, Slot b) const
{
    std::vector<QVariant> ka, kb;
    for (const SortKey& k : m_sortKeys) {
        ka.push_back(m_store.value(a, k.field));
        kb.push_back(m_store.value(b, k.field));
    }
    return keysLess(ka.data(), kb.data());
}

// Compares two rows by their sort values, key by key, up to the first difference. Nulls come
// before other values, and so after them in a descending key. Equal rows give false both ways, as
// std::stable_sort and std::upper_bound need.
bool Dataset::keysLess(const QVariant* a, const QVariant* b) const
{
    for (size_t i = 0; i < m_sortKeys.size(); ++i) {
        const SortKey& k = m_sortKeys[i];
        const QVariant& va = a[i];
        const QVariant& vb = b[i];
        int c;
        const bool an = va.isNull(), bn = vb.isNull();
        if (an || bn) {
            c = an == bn ? 0 : (an ? -1 : 1);
        } else if (va.metaType().id() == QMetaType::QString && vb.metaType().id() == QMetaType::QString) {
            // Case-sensitive comparison goes by UTF-16 code units, the order fetchOrderClause asks
            // of the server.
            c = QString::compare(*static_cast<const QString*>(va.constData()),
                                 *static_cast<const QString*>(vb.constData()),
                                 k.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        } else {
            const QPartialOrdering o = QVariant::compare(va, vb);
            // Values that cannot be ordered count as equal for this key, and the next key decides.
            c = o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
        }
        if (c != 0)
            return k.descending ? c > 0 : c < 0;
    }
    return false;
}

void Dataset::sortView()
{
    sortSlots(m_view);
}

void Dataset::sortSlots(std::vector<Slot>& rows) const
{
    if (m_sortKeys.empty())
        return;
    // Each row's sort values are read once, not in every comparison.
    const size_t n = rows.size();
    const size_t width = m_sortKeys.size();
    // One flat array: with two keys, the values of row 3 are at 6 and 7. Sorting then moves small
    // indexes instead of rows of values.
    std::vector<QVariant> keys;
    keys.reserve(n * width);
    for (const Slot slot : rows)
        for (const SortKey& k : m_sortKeys)
            keys.push_back(m_store.value(slot, k.field));
    std::vector<quint32> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = quint32(i);
    // Stable, so rows with equal keys keep the order in which they came.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        return keysLess(keys.data() + a * width, keys.data() + b * width);
    });
    std::vector<Slot> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = rows[order[i]];
    rows = std::move(sorted);
}

// A row must pass the filter text and then the handler, which is not called for rows the text has
// already ruled out.
bool Dataset::passesFilter(Slot row)
{
    if (!m_filtered)
        return true;
    struct StoredRow : FilterExpression::Values
    {
        const RowStore& store;
        Slot slot;
        StoredRow(const RowStore& s, Slot r) : store(s), slot(r) {}
        QVariant value(int column) const override { return store.value(slot, column); }
    };
    if (m_filterExpr && !m_filterExpr->Evaluate(StoredRow(m_store, row)))
        return false;
    if (OnFilterRecord) {
        m_evalRow = row;
        bool pass = true;
        try {
            pass = OnFilterRecord(*this);
        } catch (...) {
            // Must be reset on an exception too; otherwise later reads of a field would keep
            // giving this row instead of the current one.
            m_evalRow = kNoSlot;
            throw;
        }
        m_evalRow = kNoSlot;
        return pass;
    }
    return true;
}

// Builds the view from all held rows: filter first, then sort, so hidden rows cost no comparisons.
// With `keepId` the cursor follows that row, or goes to the first when it has gone. With 0 the
// cursor is left alone and may point outside the new view, so the caller has to set it.
void Dataset::rebuildView(quint64 keepId)
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (const Slot r : m_rows)
        if (passesFilter(r))
            m_view.push_back(r);
    sortView();
    if (keepId) {
        const int i = viewIndexOf(keepId);
        m_cursor = i >= 0 ? i : (m_view.empty() ? -1 : 0);
    }
}

int Dataset::viewIndexOf(quint64 id) const
{
    // The row asked for is most often the current one or a neighbour (a
    // post, a walk over bookmarks in view order): those are tried first.
    for (const int near : {m_cursor, m_cursor + 1, m_cursor - 1})
        if (near >= 0 && near < int(m_view.size()) && m_ids[m_view[size_t(near)]] == id)
            return near;
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_ids[m_view[i]] == id)
            return int(i);
    return -1;
}

void Dataset::SetIndexFieldNames(const QString& spec)
{
    // Without fields there is nothing to look the names up in; setupFields parses the text at the
    // next open.
    if (!Active()) {
        m_indexFieldNames = spec;
        m_sortKeys.clear();
        return;
    }
    std::vector<SortKey> keys;
    QString error;
    // Parsed into a local list, so a bad text throws before the present sort is changed.
    if (!parseSort(spec, &keys, &error))
        throw DatasetError(error);
    CheckBrowseMode();
    m_indexFieldNames = spec;
    m_sortKeys = keys;
    // The new keys are already in place here. Rows that would arrive in another order are read
    // now, and the rebuild below sorts them with the rest.
    if (m_pending && !arrivalKeepsSort())
        readPending(-1);
    const quint64 current = m_cursor >= 0 ? idOf(m_view[size_t(m_cursor)]) : 0;
    rebuildView(current);
    if (!current)
        setCursor(m_view.empty() ? -1 : 0);
    notifyChanged();
}

bool Dataset::SetFilter(const QString& text)
{
    // Nothing to do for the same text, unless filtering is on without a parsed expression.
    if (text == m_filterText && (m_filterExpr || !m_filtered))
        return m_filterError.isEmpty();
    m_filterText = text;
    if (m_filtered)
        return SetFiltered(true);
    m_filterError.clear();
    return true;
}

bool Dataset::SetFilterOptions(FilterOptions options)
{
    m_filterOptions = options;
    if (m_filtered)
        return SetFiltered(true);
    return true;
}

// Switches filtering on or off, and also applies a changed text or changed options while it is on.
// The order matters: parse, leave an edit, load the missing rows, and only then change the filter.
// A failure in loading therefore leaves view and filter as they were.
bool Dataset::SetFiltered(bool on)
{
    m_filterError.clear();
    std::unique_ptr<FilterExpression> expr;
    if (on && !m_filterText.trimmed().isEmpty() && !m_fields.empty()) {
        std::vector<FilterExpression::Column> cols;
        cols.reserve(m_fields.size());
        for (const auto& f : m_fields)
            cols.push_back({f->m_name, f->m_type});
        expr = FilterExpression::Parse(m_filterText, cols, m_filterOptions, &m_filterError);
        if (!expr) {
            // A filter that does not read leaves filtering off.
            on = false;
        }
    }
    if (Active() && !CheckBrowseMode())
        return false;
    // A filter that changes the view sees all rows it may pass. Rows that
    // could not be read leave the filter as it was: the view never passes
    // off the rows it holds as all of them.
    if ((m_filtered || on) && !readRowsForFilter(on ? expr.get() : nullptr)) {
        m_filterError = m_lastError;
        return false;
    }
    const bool wasFiltered = m_filtered;
    m_filtered = on;
    m_filterExpr = std::move(expr);
    if (Active() && (wasFiltered || on)) {
        // The current row stays current if it is still in the view; otherwise the first row
        // becomes current.
        const quint64 current =
            m_cursor >= 0 && m_cursor < int(m_view.size()) ? idOf(m_view[size_t(m_cursor)]) : 0;
        const int oldCursor = m_cursor;
        rebuildView(0);
        int i = current ? viewIndexOf(current) : -1;
        if (i < 0)
            i = m_view.empty() ? -1 : 0;
        m_cursor = i;
        m_bof = m_cursor <= 0;
        m_eof = m_view.empty();
        notifyChanged();
        // Fired when another row became current or the position changed.
        if (m_cursor != oldCursor || (current && i >= 0 && idOf(m_view[size_t(i)]) != current))
            fire(AfterScroll);
    }
    // False can also mean that the text did not parse; the view has then been rebuilt without a
    // filter.
    return m_filterError.isEmpty();
}

// ------------------------------------------------------------ navigation

void Dataset::setCursor(int index)
{
    m_cursor = index;
}

// The frame for cursor moves: finish an edit, let BeforeScroll object, then run `move`.
// AfterScroll is left to the callers, since some fire it only when the cursor really moved.
bool Dataset::doScroll(const std::function<void()>& move)
{
    if (!Active())
        return false;
    if (!CheckBrowseMode())
        return false;
    if (!fire(BeforeScroll))
        return false;
    // Taken after the edit has been posted, because a post can itself move the row and the cursor.
    const int before = m_cursor;
    move();
    if (m_cursor != before)
        notifyCurrent();
    return true;
}

void Dataset::First()
{
    if (doScroll([this] {
            setCursor(m_view.empty() ? -1 : 0);
            m_bof = true;
            m_eof = m_view.empty();
        }))
        fire(AfterScroll);
}

void Dataset::Last()
{
    // The last row is known only when all rows are in the view.
    FetchAll();
    if (doScroll([this] {
            setCursor(int(m_view.size()) - 1);
            m_eof = true;
            m_bof = m_view.empty();
        }))
        fire(AfterScroll);
}

void Dataset::Next()
{
    // The next row has index m_cursor + 1, so the view must hold m_cursor + 2 rows.
    ensureRows(m_cursor + 2);
    bool moved = false;
    if (doScroll([this, &moved] {
            if (m_cursor + 1 < int(m_view.size())) {
                ++m_cursor;
                m_bof = m_eof = false;
                moved = true;
            } else {
                // A step beyond the last row leaves the cursor there, sets m_eof and fires no
                // AfterScroll; loops that run until the end rely on this flag.
                m_eof = true;
            }
        }) &&
        moved)
        fire(AfterScroll);
}

void Dataset::Prior()
{
    bool moved = false;
    if (doScroll([this, &moved] {
            if (m_cursor > 0) {
                --m_cursor;
                m_bof = m_eof = false;
                moved = true;
            } else {
                m_bof = true;
            }
        }) &&
        moved)
        fire(AfterScroll);
}

// Moves as far as there are rows and returns how far that was: from index 3 in five rows,
// MoveBy(10) stops at 4, sets m_eof and returns 1.
int Dataset::MoveBy(int distance)
{
    const int start = m_cursor;
    if (distance > 0)
        ensureRows(m_cursor + distance + 1);
    if (distance == 0 || m_view.empty())
        return 0;
    bool moved = false;
    if (doScroll([this, distance, &moved] {
            const int target = qBound(0, m_cursor + distance, int(m_view.size()) - 1);
            if (m_cursor + distance >= int(m_view.size()))
                m_eof = true;
            else if (m_cursor + distance < 0)
                m_bof = true;
            else
                m_bof = m_eof = false;
            moved = target != m_cursor;
            m_cursor = target;
        }) &&
        moved)
        fire(AfterScroll);
    return m_cursor - start;
}

int Dataset::RecNo() const
{
    if (m_state == DatasetState::Insert)
        return m_cursor >= 0 ? m_cursor + 1 : 0;
    return m_cursor >= 0 ? m_cursor + 1 : 0;
}

void Dataset::SetRecNo(int recNo)
{
    ensureRows(recNo);
    // Record numbers start at 1. A number outside the rows is ignored, as is the present one.
    if (recNo < 1 || recNo > int(m_view.size()) || recNo == RecNo())
        return;
    if (doScroll([this, recNo] {
            m_cursor = recNo - 1;
            m_bof = m_eof = false;
        }))
        fire(AfterScroll);
}

// With several key fields a list is taken apart into one value per field; in other cases the value
// is looked for as a whole.
bool Dataset::Locate(const QString& keyFields, const QVariant& value, LocateOptions options)
{
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() > 1 && value.metaType().id() == QMetaType::QVariantList)
        return Locate(keyFields, value.toList(), options);
    return Locate(keyFields, QVariantList{value}, options);
}

// Searches the view from the top and goes to the first match. It returns false, with the cursor
// where it was, when nothing matches, when the numbers of names and values differ, or when a text
// does not fit the type of its field. An unknown field name throws.
bool Dataset::Locate(const QString& keyFields, const QVariantList& values, LocateOptions options)
{
    if (!Active())
        return false;
    const QStringList names = keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.size() != values.size())
        return false;
    std::vector<const Field*> fields;
    QVariantList wanted;
    for (int i = 0; i < names.size(); ++i) {
        const Field* f = FieldByName(names[i].trimmed());
        fields.push_back(f);
        QVariant v = values[i];
        // Text given for a number or date field is parsed once here, so the rows are compared by
        // value.
        if (!v.isNull() && !f->IsText() && v.metaType().id() == QMetaType::QString) {
            bool ok = true;
            v = f->ValueFromText(v.toString(), &ok);
            if (!ok)
                return false;
        }
        wanted << v;
    }
    if (!CheckBrowseMode())
        return false;
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options & loPartialKey;
    int found = -1;
    for (size_t r = 0; found < 0;) {
        // The rows still to be read are read as the search reaches them;
        // should they have the view sorted anew, the rows passed may have
        // moved, and the search starts again from the top.
        const quint64 sorts = m_resorts;
        ensureRows(int(r) + 1);
        if (m_resorts != sorts) {
            r = 0;
            continue;
        }
        if (r >= m_view.size())
            break;
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k) {
            const QVariant have = m_store.value(m_view[r], fields[k]->m_index);
            const QVariant& want = wanted[int(k)];
            // Null finds only null, not an empty text or a zero.
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (fields[k]->IsText() || cs == Qt::CaseInsensitive || partial) {
                // For a text field, for a search without regard to case and for a partial key, the
                // formatted text is compared, so dates and numbers are matched in the form the
                // user sees.
                const QString h = fields[k]->TextOf(have);
                const QString w = want.toString();
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = sameValue(have, want);
            }
        }
        if (match)
            found = int(r);
        ++r;
    }
    if (found < 0)
        return false;
    // Already on the row: no scroll events are fired, only the end flags are reset.
    if (found == m_cursor) {
        m_bof = m_eof = false;
        return true;
    }
    if (!doScroll([this, found] {
            m_cursor = found;
            m_bof = m_eof = false;
        }))
        return false;
    fire(AfterScroll);
    return true;
}

QByteArray Dataset::GetBookmark() const
{
    // A row being inserted has no bookmark, as its id would point nowhere after a cancel.
    if (m_cursor < 0 || m_cursor >= int(m_view.size()) || m_state == DatasetState::Insert)
        return {};
    return bookmarkOf(idOf(m_view[size_t(m_cursor)]));
}

QByteArray Dataset::BookmarkAt(int row) const
{
    ensureRows(row + 1);
    if (row < 0 || row >= int(m_view.size()))
        return {};
    return bookmarkOf(idOf(m_view[size_t(row)]));
}

int Dataset::RowOfBookmark(const QByteArray& bookmark) const
{
    quint64 id;
    if (!Active() || !idOfBookmark(bookmark, &id))
        return -1;
    return viewIndexOf(id);
}

// Shows the rows to `visit` without moving the cursor or firing scroll events. `withHidden`
// includes the rows a filter keeps out and reads them from the server if need be.
void Dataset::ReadRows(bool withHidden, const std::function<void(const RowValues&)>& visit)
{
    if (!Active())
        return;
    if (m_state != DatasetState::Browse)
        CheckBrowseMode();
    if (withHidden)
        readAllRows();
    else
        FetchAll();
    if (!withHidden || !m_filtered) {
        // A copy: the visitor may not change the view, but must not be able
        // to break this loop by doing so either.
        const std::vector<Slot> rows = m_view;
        for (const Slot slot : rows)
            visit(RowValues(*this, slot));
        return;
    }
    // The view lacks the hidden rows, so all held rows are copied and sorted by the same keys.
    std::vector<Slot> rows = m_rows;
    sortSlots(rows);
    for (const Slot slot : rows)
        visit(RowValues(*this, slot));
}

RowValues Dataset::RowAt(int row) const
{
    ensureRows(row + 1);
    // The row must exist: the assertion is absent from a release build, so callers check the range
    // first.
    Q_ASSERT(row >= 0 && row < int(m_view.size()));
    return RowValues(*this, m_view[size_t(row)]);
}

QVariant RowValues::Value(const Field& field) const
{
    return m_dataset->m_store.value(m_slot, field.m_index);
}

double RowValues::Float(const Field& field) const
{
    return Field::floatOf(Value(field));
}

QString RowValues::Text(const Field& field) const
{
    QString text;
    // The same rule as in Field::AsString, but for a given row and without regard to an edit in
    // progress.
    if (field.m_type != FieldType::BCD && m_dataset->m_store.text(m_slot, field.m_index, &text))
        return text;
    return field.TextOf(Value(field));
}

bool RowValues::Latin1Text(const Field& field, QLatin1StringView* text) const
{
    // False means only that this form is not available, and the caller uses Text instead.
    return field.m_type != FieldType::BCD && m_dataset->m_store.latin1Text(m_slot, field.m_index, text);
}

bool Dataset::BookmarkValid(const QByteArray& bookmark) const
{
    quint64 id;
    if (!idOfBookmark(bookmark, &id))
        return false;
    // Searches all held rows, so the bookmark of a row hidden by the filter is valid although
    // GotoBookmark cannot go to it.
    for (const Slot r : m_rows)
        if (m_ids[r] == id)
            return true;
    return false;
}

bool Dataset::GotoBookmark(const QByteArray& bookmark)
{
    quint64 id;
    if (!Active() || !idOfBookmark(bookmark, &id))
        return false;
    // Already there in browse state: no post, no scroll events.
    if (m_cursor >= 0 && m_cursor < int(m_view.size()) && idOf(m_view[size_t(m_cursor)]) == id &&
        m_state == DatasetState::Browse) {
        m_bof = m_eof = false;
        return true;
    }
    if (!CheckBrowseMode())
        return false;
    const int i = viewIndexOf(id);
    if (i < 0)
        return false;
    if (!doScroll([this, i] {
            m_cursor = i;
            m_bof = m_eof = false;
        }))
        return false;
    fire(AfterScroll);
    return true;
}

void Dataset::DisableControls()
{
    ++m_disableCount;
}

void Dataset::EnableControls()
{
    // A surplus call is ignored and does not make the count negative.
    if (m_disableCount == 0)
        return;
    // However many changes were held back, listeners get one set of signals. The flag is cleared
    // first, so a listener that disables and enables controls again does not repeat them.
    if (--m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit dataSetChanged();
        emit stateChanged();
        emit currentChanged(m_cursor);
    }
}

bool Dataset::notifyHeld()
{
    if (m_disableCount == 0)
        return false;
    // Notes that something changed, not what; EnableControls therefore announces rows, state and
    // cursor together.
    m_pendingNotify = true;
    return true;
}

void Dataset::notifyChanged()
{
    if (!notifyHeld())
        emit dataSetChanged();
}

void Dataset::notifyRecord(int row)
{
    if (!notifyHeld())
        emit recordChanged(row);
}

void Dataset::notifyCurrent()
{
    if (!notifyHeld())
        emit currentChanged(m_cursor);
}

void Dataset::notifyState()
{
    // Pays a rowsRead signal that fell due during an edit.
    if (m_rowsReadOwed && m_state == DatasetState::Browse)
        tellRowsReadLater();
    if (!notifyHeld())
        emit stateChanged();
}

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyState();
}

// ------------------------------------------------------------ editing

bool Dataset::CheckBrowseMode()
{
    // Changed values are posted, which can fail and then keeps the caller from going on; an edit
    // without changes is cancelled without a write.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        if (m_modified)
            return Post();
        Cancel();
    }
    return Active();
}

bool Dataset::Edit()
{
    if (!Active()) {
        m_lastError = QStringLiteral("Dataset is niet geopend");
        return false;
    }
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return true;
    // A posted row takes its place among all rows.
    FetchAll();
    // With no row to edit, a new one is started instead.
    if (m_view.empty())
        return Insert();
    if (!fire(BeforeEdit))
        return false;
    // A copy of the row. The store keeps the old values, which writeRow needs to find the changed
    // columns and the row itself, and Cancel has only to drop the buffer.
    m_buffer = rowValues(m_view[size_t(m_cursor)]);
    m_modified = false;
    setState(DatasetState::Edit);
    fire(AfterEdit);
    return true;
}

bool Dataset::Insert()
{
    return startEditMode(true, false);
}

bool Dataset::Append()
{
    return startEditMode(true, true);
}

// Starts a new row for Insert and Append; the first parameter is not used. Both events can refuse
// before anything has changed. The row takes its place in m_view at once but enters m_rows only
// when it is posted.
bool Dataset::startEditMode(bool, bool append)
{
    if (!Active()) {
        m_lastError = QStringLiteral("Dataset is niet geopend");
        return false;
    }
    if (!CheckBrowseMode())
        return false;
    FetchAll();
    if (!fire(BeforeInsert))
        return false;
    if (!fire(BeforeScroll))
        return false;
    m_cursorBeforeInsert = m_cursor;
    // The new row takes a slot of its own now; a cancelled insert leaves it unused.
    m_insertRow = m_store.appendRow();
    m_ids.push_back(m_nextId++);
    // Append puts the row at the end, Insert before the current one; in an empty view both give
    // index 0.
    m_insertAt = append || m_cursor < 0 ? int(m_view.size()) : m_cursor;
    m_view.insert(m_view.begin() + m_insertAt, m_insertRow);
    m_cursor = m_insertAt;
    m_buffer.assign(m_fields.size(), QVariant());
    m_modified = false;
    m_bof = m_eof = false;
    m_state = DatasetState::Insert;
    notifyChanged();
    notifyState();
    if (OnNewRecord) {
        fire(OnNewRecord);
    }
    // Defaults filled in by OnNewRecord do not count as changes by the user, so leaving the row
    // untouched cancels it instead of saving it.
    m_modified = false;
    fire(AfterInsert);
    fire(AfterScroll);
    return true;
}

void Dataset::Cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (!fire(BeforeCancel))
        return;
    if (m_state == DatasetState::Insert) {
        // The new row is in the view alone, so taking it out there undoes the insert.
        const int at = viewIndexOf(idOf(m_insertRow));
        if (at >= 0)
            m_view.erase(m_view.begin() + at);
        m_insertRow = kNoSlot;
        // Back to the row that was current before the insert, kept within the view.
        m_cursor = m_view.empty() ? -1 : qBound(0, m_cursorBeforeInsert, int(m_view.size()) - 1);
        m_eof = m_bof = m_view.empty();
        m_buffer.clear();
        m_modified = false;
        m_state = DatasetState::Browse;
        notifyChanged();
    } else {
        m_buffer.clear();
        m_modified = false;
        m_state = DatasetState::Browse;
        if (m_cursor >= 0)
            notifyRecord(m_cursor);
    }
    notifyState();
    fire(AfterCancel);
}

bool Dataset::Post()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return Active();
    // A BeforePost handler that moves the cursor would come back here through CheckBrowseMode;
    // this stops the second post.
    if (m_inEvent) {
        m_lastError = QStringLiteral("Opslaan tijdens opslaan");
        return false;
    }
    // what LastError() gives is this post's reason, never an older one
    m_lastError.clear();
    m_inEvent = true;
    const bool go = fire(BeforePost);
    m_inEvent = false;
    if (!go)
        return false; // abandoned by the data module; the row stays in edit
    const bool inserting = m_state == DatasetState::Insert;
    // The server goes first. Only a successful write reaches the store, so memory does not show a
    // row that the table refused.
    if (!writeRow(inserting))
        return false; // the server's message is in LastError(); the row stays in edit
    Slot row = kNoSlot;
    if (inserting) {
        // The new row takes its place in fetch order next to its neighbour in the view.
        row = m_insertRow;
        setRowValues(row, m_buffer);
        size_t pos = m_rows.size();
        // Example: rows A, B, C are held in that order and the view shows C, B, A. A row inserted
        // before B stands behind C in the view and is therefore put behind C in m_rows: A, B, C,
        // new. Without a neighbour it goes to the end.
        const int at = viewIndexOf(idOf(row));
        if (at > 0) {
            const Slot prev = m_view[size_t(at - 1)];
            for (size_t i = 0; i < m_rows.size(); ++i)
                if (m_rows[i] == prev) {
                    pos = i + 1;
                    break;
                }
        } else if (at == 0 && m_view.size() > 1) {
            const Slot next = m_view[1];
            for (size_t i = 0; i < m_rows.size(); ++i)
                if (m_rows[i] == next) {
                    pos = i;
                    break;
                }
        }
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(pos), row);
        m_insertRow = kNoSlot;
    } else {
        row = m_view[size_t(m_cursor)];
        setRowValues(row, m_buffer);
    }
    m_buffer.clear();
    m_modified = false;
    m_state = DatasetState::Browse;
    // Comes after the values are stored, since filter and sort read them from the store.
    placeRowAfterPost(row);
    notifyState();
    fire(AfterPost);
    return true;
}

void Dataset::placeRowAfterPost(Slot row)
{
    const int at = viewIndexOf(idOf(row));
    // Without a sort, a row that still passes keeps its place, and views need to redraw just that
    // one.
    if (m_sortKeys.empty() && (!m_filtered || passesFilter(row))) {
        if (at >= 0)
            notifyRecord(at);
        return;
    }
    // The row is taken out before its new place is looked up: the binary search needs a sorted
    // view, and the changed row may stand in the wrong place. Among equal keys it ends up last.
    if (at >= 0)
        m_view.erase(m_view.begin() + at);
    if (!m_filtered || passesFilter(row)) {
        auto pos = m_sortKeys.empty() ? m_view.begin() + qBound(0, at, int(m_view.size()))
                                      : std::upper_bound(m_view.begin(), m_view.end(), row,
                                                         [this](Slot a, Slot b) { return rowLess(a, b); });
        m_cursor = int(pos - m_view.begin());
        m_view.insert(pos, row);
    } else {
        // A row that no longer passes the filter leaves the view.
        m_cursor = m_view.empty() ? -1 : qBound(0, at, int(m_view.size()) - 1);
    }
    m_bof = m_eof = m_view.empty();
    notifyChanged();
}

bool Dataset::Delete()
{
    if (!Active()) {
        m_lastError = QStringLiteral("Dataset is niet geopend");
        return false;
    }
    // A row not yet posted does not exist in the table, so cancelling it is enough.
    if (m_state == DatasetState::Insert) {
        Cancel();
        return true;
    }
    // writeRow takes browse state as the sign for a delete, so an edit has to end first.
    if (m_state == DatasetState::Edit)
        Cancel();
    FetchAll();
    if (m_view.empty() || m_cursor < 0) {
        m_lastError = QStringLiteral("Kan niet verwijderen: de dataset is leeg");
        return false;
    }
    if (!fire(BeforeDelete))
        return false;
    if (!fire(BeforeScroll))
        return false;
    const Slot row = m_view[size_t(m_cursor)];
    // Write the delete with the row's values as the original ones.
    m_buffer = rowValues(row);
    const bool ok = writeRow(false) ? true : false;
    m_buffer.clear();
    if (!ok)
        return false;
    m_view.erase(m_view.begin() + m_cursor);
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        if (*it == row) {
            m_rows.erase(it);
            break;
        }
    if (m_view.empty()) {
        m_cursor = -1;
        m_bof = m_eof = true;
    } else {
        // The cursor keeps its index and so stands on the row that followed; after deleting the
        // last row it goes to the new last one.
        m_cursor = qMin(m_cursor, int(m_view.size()) - 1);
        m_bof = m_eof = false;
    }
    notifyChanged();
    fire(AfterDelete);
    fire(AfterScroll);
    return true;
}

QString Dataset::quoteName(const QString& name) const
{
    const QSqlDatabase db = database();
    if (db.driver())
        return db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
    return name;
}

bool Dataset::loadPrimaryKey()
{
    // Set before the search, so a table without a usable key is not looked up again for each
    // write.
    m_keyLoaded = true;
    m_primaryKey.clear();
    if (m_updateTable.isEmpty())
        return false;
    const QSqlIndex index = database().primaryIndex(m_updateTable);
    QStringList names;
    for (int i = 0; i < index.count(); ++i) {
        const QString name = index.fieldName(i);
        if (!FindField(name))
            return false; // a key column the query does not hold cannot identify the row
        names << name;
    }
    m_primaryKey = names;
    return !names.isEmpty();
}

// Writes the edit buffer to the table: an INSERT for a new row, an UPDATE of
// the changed columns, or (when called from Delete, state browse) a DELETE.
// Rows are found by the primary key, else by all original values.
bool Dataset::writeRow(bool inserting)
{
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        m_lastError = QStringLiteral("Geen verbinding met de database");
        return false;
    }
    if (m_updateTable.isEmpty()) {
        m_lastError =
            QStringLiteral("Deze gegevens kunnen niet worden opgeslagen: ze komen niet uit één tabel");
        return false;
    }
    if (!m_keyLoaded)
        loadPrimaryKey();
    QSqlDriver* driver = db.driver();
    const QString table = driver->escapeIdentifier(m_updateTable, QSqlDriver::TableName);
    // The state tells the three cases apart: Insert gives an INSERT, Edit an UPDATE, Browse a
    // DELETE.
    const bool deleting = m_state == DatasetState::Browse;
    // Columns are matched by the alias under which the query names the table, not by the table's
    // own name.
    auto belongs = [this](const Field* f) {
        return !f->m_table.isEmpty() && f->m_table.compare(m_updateAlias, Qt::CaseInsensitive) == 0;
    };

    QString sql;
    QVariantList binds;
    if (inserting) {
        QStringList cols, marks;
        for (const auto& f : m_fields) {
            const QVariant& v = m_buffer[size_t(f->m_index)];
            // Null columns are left out, so the server fills in its defaults and numbers an
            // automatic key.
            if (!belongs(f.get()) || v.isNull())
                continue;
            cols << quoteName(f->m_name);
            marks << QStringLiteral("?");
            binds << v;
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        const Slot row = m_view[size_t(m_cursor)];
        QStringList sets;
        if (!deleting) {
            for (const auto& f : m_fields) {
                const QVariant& now = m_buffer[size_t(f->m_index)];
                const QVariant was = m_store.value(row, f->m_index);
                if (!belongs(f.get()) || (sameValue(now, was) && now.isNull() == was.isNull()))
                    continue;
                sets << quoteName(f->m_name) + QStringLiteral("=?");
                binds << now;
            }
            if (sets.isEmpty())
                return true; // nothing changed: nothing to write
        }
        // The placeholders are filled in order: the values of SET are in `binds` already, those of
        // WHERE follow. With a key, changing one column gives, for example: UPDATE `docs` SET
        // `name`=? WHERE `id`=?
        QStringList where;
        auto addCondition = [&](const Field* f) {
            // The stored value, not the edited one: a changed key must still be found under its
            // old value.
            const QVariant was = m_store.value(row, f->m_index);
            // In SQL "= NULL" is not true for any row, so a null needs its own condition.
            if (was.isNull()) {
                where << quoteName(f->m_name) + QStringLiteral(" IS NULL");
            } else {
                where << quoteName(f->m_name) + QStringLiteral("=?");
                binds << was;
            }
        };
        const bool byKey = !m_primaryKey.isEmpty();
        if (byKey) {
            for (const QString& k : m_primaryKey)
                addCondition(FindField(k));
        } else {
            // Without a key every original value identifies the row; long
            // texts, blobs and floating-point numbers do not compare reliably.
            for (const auto& f : m_fields)
                if (belongs(f.get()) && !f->IsBlob() && f->m_type != FieldType::Float)
                    addCondition(f.get());
        }
        if (where.isEmpty()) {
            m_lastError =
                QStringLiteral("Deze rij kan niet worden teruggevonden in de tabel %1").arg(m_updateTable);
            return false;
        }
        sql = deleting
                  ? QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND ")))
                  : QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(table, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND ")));
        if (!byKey && isMySqlDriver(db))
            sql += QStringLiteral(" LIMIT 1"); // identical rows: touch only one
    }

    // An insert or a delete is not written twice: the batch ends before it.
    if (m_batchOpen && (inserting || deleting))
        endBatch();
    std::shared_ptr<QSqlQuery> statement;
    bool ok = true;
    // Rows in which the same columns changed give the same text and so share one prepared
    // statement.
    if (m_statementReuse > 0)
        statement = m_keptStatements.value(sql);
    if (!statement) {
        statement = std::make_shared<QSqlQuery>(db);
        ok = statement->prepare(sql);
        if (ok && m_statementReuse > 0)
            m_keptStatements.insert(sql, statement);
    }
    QSqlQuery& q = *statement;
    if (ok) {
        // Bound anew for each run, because a kept statement still has the values of the row
        // before.
        for (int i = 0; i < int(binds.size()); ++i)
            q.bindValue(i, boundValue(binds[i]));
        ok = q.exec();
    }
    if (!ok) {
        m_lastError = SqlErrorText(q.lastError());
        // A refusal leaves the transaction running; a deadlock or a lost
        // link ends it and takes the batch's updates with it.
        if (m_batchOpen && !batchStillOpen()) {
            // Cleared before the replay, which writes each update on its own outside a
            // transaction.
            m_batchOpen = false;
            replayBatch();
        }
        return false;
    }
    // Only updates get here with a batch open, since inserts and deletes have ended it above. They
    // are kept with their values in case the transaction is lost.
    if (m_batchOpen)
        m_batchWrites.emplace_back(sql, binds);
    // The WHERE found no row. Delete then reports failure and leaves the row in the view.
    if (deleting && q.numRowsAffected() == 0) {
        m_lastError = QStringLiteral("De rij is niet meer in de tabel %1 gevonden").arg(m_updateTable);
        return false;
    }
    if (inserting) {
        for (const auto& f : m_fields)
            if (f->m_autoValue && m_buffer[size_t(f->m_index)].isNull()) {
                // The number given by the server goes into the buffer, from which Post stores it
                // in the row. A later update or delete can then find the row by its key.
                QVariant id = q.lastInsertId();
                if (id.isValid() && f->m_metaType.isValid())
                    id.convert(f->m_metaType);
                m_buffer[size_t(f->m_index)] = id;
            }
    }
    m_lastError.clear();
    return true;
}

} // namespace tavo
