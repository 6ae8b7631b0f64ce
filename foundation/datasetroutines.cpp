/*
 * Rewrites SQL text for a database driver, builds and applies dataset filters, and moves field
 * values between a dataset and lists or text. The SQL functions work on strings alone:
 * SqlForDriver picks a rewrite by driver name, and SqlWithQuotedList inserts the quoted values
 * after it. Rows are read either through ReadRows with a callback, or with First and Next on the
 * dataset itself under a WalkGuard. DatasetBookmarkDisable and DatasetBookmarkRestore form a pair:
 * the caller keeps the bookmark in between and must call the second to get the controls on again.
 */
#include "foundation/datasetroutines.h"

#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavo {

namespace {

// Controls off for a walk; on restore (also when an exception passes) the
// controls come on again and, as asked, the position and filtered state are
// put back.
class WalkGuard
{
public:
    WalkGuard(Dataset& dataset, bool restorePosition, bool restoreFiltered)
        : m_dataset(dataset), m_restorePosition(restorePosition), m_restoreFiltered(restoreFiltered),
          m_filtered(dataset.Filtered())
    {
        // When no restore is asked the bookmark stays empty, which the destructor takes as no
        // position to return to.
        if (m_restorePosition)
            m_bookmark = dataset.GetBookmark();
        dataset.DisableControls();
    }
    ~WalkGuard()
    {
        // The filtered state goes back first, so that the bookmark is checked against the same set
        // of records it was taken from. An exception that left a destructor during unwinding would
        // end the program, hence the catch-all.
        try {
            if (m_restoreFiltered && m_dataset.Filtered() != m_filtered)
                m_dataset.SetFiltered(m_filtered);
            if (m_restorePosition && !m_bookmark.isEmpty() && m_dataset.BookmarkValid(m_bookmark))
                m_dataset.GotoBookmark(m_bookmark);
        } catch (...) {
            // Restoring is best effort; the controls must come on regardless.
        }
        m_dataset.EnableControls();
    }
    // A copy would switch the controls on a second time for one switch-off.
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    Dataset& m_dataset;
    bool m_restorePosition;
    bool m_restoreFiltered;
    bool m_filtered;
    QByteArray m_bookmark;
};

void replaceAllIgnoringCase(QString& text, const QString& from, const QString& to)
{
    text.replace(from, to, Qt::CaseInsensitive);
}

// Compares whole names after trimming: " mysql " matches MYSQL, "MySQL 8" does not. A blank name
// matches nothing.
bool sameItemIgnoringCase(const QString& name, std::initializer_list<const char*> items)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const char* item : items)
        if (trimmed.compare(QLatin1String(item), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A sorted list that ignores duplicates, both ignoring letter case.
void addSortedUnique(QStringList& sorted, const QString& value)
{
    const auto less = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    // lower_bound needs a list already sorted by `less` and gives the first element that is not
    // smaller, so an equal value can only be at that place. With "Bakker" listed, "BAKKER" is
    // dropped and the first spelling stays.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), value, less);
    if (it != sorted.end() && QString::compare(*it, value, Qt::CaseInsensitive) == 0)
        return;
    sorted.insert(it, value);
}

// The key part of a line of DatasetToStringList2: up to the first blank.
QString lineKey(const QString& line)
{
    // "12 Bakker" gives "12"; a line without a blank is a key as a whole.
    const int blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? line : line.left(blank);
}

} // namespace

// ---- SQL text -------------------------------------------------------------

QString StripQuotes(const QString& text)
{
    QString result = text;
    // Quotes go wherever they are, not just around the text: O'Neil becomes ONeil.
    result.remove(QLatin1Char('\''));
    result.remove(QLatin1Char('"'));
    return result;
}

void SqlToOdbcMsSql(QString& sql)
{
    // The opening bracket is part of the search text, so a bare CURRENT_TIMESTAMP or a column
    // called LOWER is left alone.
    replaceAllIgnoringCase(sql, QStringLiteral("CURRENT_TIMESTAMP("), QStringLiteral("GETDATE("));
    replaceAllIgnoringCase(sql, QStringLiteral("LOWER("), QStringLiteral("LCASE("));
    replaceAllIgnoringCase(sql, QStringLiteral("UPPER("), QStringLiteral("UCASE("));
    sql.replace(QLatin1Char('"'), QStringLiteral("''"));
}

void SqlToMySql(QString& sql)
{
    sql.replace(QLatin1Char('"'), QLatin1Char('\''));
}

bool DriverUsesOdbcMsSql(const QString& driverName)
{
    return sameItemIgnoringCase(driverName, {"ODBC", "MSSQL"});
}

bool DriverUsesMySql(const QString& driverName)
{
    return sameItemIgnoringCase(driverName, {"MYSQL"});
}

QString SqlForDriver(const QString& sql, const QString& driverName)
{
    // A driver name in neither group gives the SQL back unchanged.
    QString result = sql;
    if (DriverUsesOdbcMsSql(driverName))
        SqlToOdbcMsSql(result);
    else if (DriverUsesMySql(driverName))
        SqlToMySql(result);
    return result;
}

SqlQuoting SqlQuotingForDriver(const QString& driverName)
{
    // MARIADB is in this list but not in that of DriverUsesMySql, so it gets MySQL quoting of
    // values while SqlForDriver leaves the statement as it is.
    return sameItemIgnoringCase(driverName, {"MYSQL", "MARIADB"}) ? SqlQuoting::MySql : SqlQuoting::Standard;
}

QString SqlQuotedValue(const QString& value, SqlQuoting quoting)
{
    QString v = value;
    // MySQL by default reads a backslash in a string literal as an escape. Undoubled, a value
    // ending in one would take the closing quote with it and the literal would run on into the
    // rest of the statement.
    if (quoting == SqlQuoting::MySql)
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString SqlQuotedList(const QString& commaList, SqlQuoting quoting)
{
    QStringList quoted;
    // Empty parts and blanks are kept: "a,, b" becomes ('a','',' b'). An empty list becomes (''),
    // so the brackets always hold at least one value, as IN needs.
    for (const QString& value : commaList.split(QLatin1Char(',')))
        quoted << SqlQuotedValue(value, quoting);
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString SqlInCondition(const QString& fieldName, const QString& commaList, SqlQuoting quoting)
{
    // Both places are filled by one arg call, so a "%2" inside the field name is not taken for a
    // placeholder.
    return QStringLiteral("%1 IN %2").arg(fieldName, SqlQuotedList(commaList, quoting));
}

QString SqlLikeLiteral(const QString& text, QChar escape)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape character is escaped as well, else it would act on the character after it.
        // "[" opens a character set in SQL Server patterns. With "!" as escape, "50%_a" becomes
        // "50!%!_a". Quotes are not doubled here; the result still has to go through
        // SqlQuotedValue, and the statement needs a matching ESCAPE clause.
        if (c == escape || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            out += escape;
        out += c;
    }
    return out;
}

QString SqlWithQuotedList(const QString& sqlTemplate, const QString& token, const QString& commaList,
                          const QString& driverName)
{
    // The rewrite comes before the values go in, so a value that holds a double quote or "UPPER("
    // reaches the database as it was given.
    QString sql = SqlForDriver(sqlTemplate, driverName);
    // Replacing an empty text would insert the list between all characters of the statement.
    if (token.isEmpty())
        return sql;
    // The rewrite may not touch the token; a token that holds quotes is
    // looked up in its rewritten form.
    const QString rewrittenToken = SqlForDriver(token, driverName);
    // Every occurrence of the token is replaced, in exact letter case. A token :LIST with "1,2"
    // becomes ('1','2').
    sql.replace(rewrittenToken, SqlQuotedList(commaList, SqlQuotingForDriver(driverName)));
    return sql;
}

// ---- Filters --------------------------------------------------------------

void AddLikeFilter(QString& filter, Dataset& dataset, const QString& fieldName, const QString& value)
{
    const Field* field = dataset.FieldByName(fieldName);
    if (value.isEmpty())
        return;
    // Conditions widen the filter, as they are joined with "or". Adding "bak" on naam and then
    // "12" on an integer field nr gives " (naam like '%bak%') or  (nr= 12)".
    const QString joiner = filter.isEmpty() ? QString() : QStringLiteral(" or ");
    switch (field->DataType()) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::WideString:
    case FieldType::WideMemo: {
        QString v = value;
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        filter += joiner + QStringLiteral(" (") + fieldName + QStringLiteral(" like '%") + v +
                  QStringLiteral("%')");
        break;
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        // Text that is no whole number, or one outside the int range, adds no condition, so one
        // search text can be offered to text and integer fields alike.
        if (ok)
            filter += joiner + QStringLiteral(" (") + fieldName + QStringLiteral("= ") + QString::number(n) +
                      QLatin1Char(')');
        break;
    }
    default:
        break;
    }
}

bool DatasetSetFilter(Dataset& dataset, const QString& filter)
{
    // The false results are turned into exceptions so that each failure ends in the one handler
    // below. The caller gets either true or a DatasetError that names the filter, never false. An
    // empty filter leaves the dataset unfiltered.
    try {
        dataset.SetFiltered(false);
        if (!dataset.SetFilter(filter))
            throw DatasetError(dataset.FilterError());
        if (!filter.isEmpty() && !dataset.SetFiltered(true))
            throw DatasetError(dataset.FilterError());
    } catch (...) {
        // A second failure while switching off must not replace the error about the filter.
        try {
            dataset.SetFiltered(false);
        } catch (...) {
        }
        throw DatasetError(QStringLiteral("Can't filter on: ") + filter);
    }
    return true;
}

QString DatasetFilterInfo(const Dataset& dataset)
{
    const FilterOptions options = dataset.GetFilterOptions();
    return QStringLiteral("Filter [") +
           (dataset.Filtered() ? QStringLiteral("aan:") : QStringLiteral("uit:")) +
           ((options & foNoPartialCompare) ? QStringLiteral("foNoPartialCompare=true")
                                           : QStringLiteral("foNoPartialCompare=false")) +
           ((options & foCaseInsensitive) ? QStringLiteral("foCasinsensitive=true ")
                                          : QStringLiteral(",foCasinsensitive=False ")) +
           QStringLiteral("],") + QString::number(dataset.RecordCount()) + QStringLiteral(" items:") +
           dataset.Filter();
}

// ---- Position and values ----------------------------------------------------

void DatasetBookmarkDisable(Dataset& dataset, QByteArray& bookmark)
{
    bookmark = dataset.GetBookmark();
    dataset.DisableControls();
}

void DatasetBookmarkRestore(Dataset& dataset, QByteArray& bookmark)
{
    // A bookmark whose record is gone is skipped and the dataset stays where it is. The move is
    // made while the controls are still off, so they come on at the final position.
    if (!bookmark.isEmpty() && dataset.BookmarkValid(bookmark))
        dataset.GotoBookmark(bookmark);
    dataset.FreeBookmark(bookmark);
    dataset.EnableControls();
}

double DatasetFieldSum(Dataset& dataset, const QString& fieldName)
{
    const Field* field = dataset.FieldByName(fieldName);
    double sum = 0;
    // The first argument of ReadRows is the reverse of `filtered` in DatasetDistinctValues, so
    // false keeps to the current filter. Without rows the sum is 0.
    dataset.ReadRows(false, [&](const RowValues& row) { sum += row.Float(*field); });
    return sum;
}

QString DatasetRecordToTabText(const Dataset& dataset)
{
    QStringList parts;
    for (int i = 0; i < dataset.FieldCount(); ++i)
        parts << dataset.Fields(i)->AsString();
    return parts.join(QLatin1Char('\t'));
}

void TabTextToDatasetRecord(const QString& text, Dataset& dataset)
{
    QString rest = text;
    const int count = dataset.FieldCount();
    for (int i = 0; i < count && !rest.isEmpty(); ++i) {
        Field* field = dataset.Fields(i);
        const int tab = rest.indexOf(QLatin1Char('\t'));
        // The last field takes all that is left, tabs included: with three fields, "a", "b", "c",
        // "d" between tabs puts "c", a tab and "d" in the third. Text with fewer parts leaves the
        // remaining fields as they were, also when it ends in a tab, but an empty part in the
        // middle does set its field to an empty text.
        if (i == count - 1 || tab < 0) {
            field->SetAsString(rest);
            rest.clear();
        } else {
            field->SetAsString(rest.left(tab));
            rest = rest.mid(tab + 1);
        }
    }
}

QString DatasetFieldValuesCsv(Dataset& dataset, const QString& fieldName)
{
    const Field* field = dataset.FieldByName(fieldName);
    QStringList values;
    // Only the controls are looked after here. The walk moves the dataset's own record and leaves
    // it at the end, so a caller that needs its position must keep a bookmark.
    WalkGuard guard(dataset, false, false);
    for (dataset.First(); !dataset.Eof(); dataset.Next()) {
        const QString value = field->AsString();
        // Values are compared in exact letter case and stay in order of first appearance: b, a, b
        // gives "b,a". An empty value is listed too, once.
        if (!values.contains(value))
            values << value;
    }
    return values.join(QLatin1Char(','));
}

void DatasetDistinctValues(Dataset& dataset, const QString& fieldName, bool filtered, QStringList& list)
{
    const Field* field = dataset.FieldByName(fieldName);
    dataset.ReadRows(!filtered, [&](const RowValues& row) {
        const QString value = row.Text(*field);
        // The list is added to, not cleared, and what the caller already had in it counts as seen.
        if (!value.isEmpty() && !list.contains(value))
            list << value;
    });
}

void DatasetToStringList2(Dataset& query, const QString& keyField, const QString& textField,
                          QStringList& list)
{
    if (!query.Active()) {
        ShowMessage(
            QStringLiteral("Error DatasetToStringList2: %1 (%2,%3)").arg(query.Name(), keyField, textField));
        return;
    }
    const Field* key = query.FieldByName(keyField);
    const Field* text = textField.isEmpty() ? nullptr : query.FieldByName(textField);
    int walked = 0;
    {
        LogLineExpert(QStringLiteral("%1 Items in DatasetToStringList2:%2,%3")
                          .arg(QString::number(query.RecordCount()), keyField, textField));
        // Writes the count when the block is left, also by an exception from ReadRows. It holds
        // `walked` by reference, so it logs the value reached by then and not the 0 it started
        // with.
        struct EndLog
        {
            const QString& keyField;
            const QString& textField;
            const int& walked;
            ~EndLog()
            {
                LogLine(QStringLiteral("DatasetToStringList2 (%1,%2) count=%3")
                            .arg(keyField, textField, QString::number(walked)));
            }
        } endLog{keyField, textField, walked};
        query.ReadRows(false, [&](const RowValues& row) {
            // Counts rows read, including those that add no line because they are empty or already
            // listed.
            ++walked;
            const QString keyValue = row.Text(*key);
            const QString textValue = text ? row.Text(*text) : QString();
            // Key 12 with text Bakker gives "12 Bakker"; lineKey relies on this form to get the
            // key back.
            const QString line = textValue.isEmpty() ? keyValue : keyValue + QLatin1Char(' ') + textValue;
            if (line.isEmpty())
                return;
            // A key already listed is recognised by the whole key of a line,
            // so key 1 is still added after key 12.
            const bool listed = std::any_of(list.cbegin(), list.cend(), [&](const QString& l) {
                return QString::compare(lineKey(l), keyValue, Qt::CaseInsensitive) == 0;
            });
            if (!listed)
                list << line;
        });
    }
}

QString FieldNameByDisplayName(const Dataset& dataset, const QString& displayName)
{
    for (int i = 0; i < dataset.FieldCount(); ++i)
        if (dataset.Fields(i)->DisplayName() == displayName)
            return dataset.Fields(i)->FieldName();
    return QString();
}

void QueryDisplayNamesToStrings(const Dataset& query, QStringList& list)
{
    // Cleared before the check, so a closed query gives an empty list and not the names of an
    // earlier one.
    list.clear();
    if (!query.Active())
        return;
    for (int i = 0; i < query.FieldCount(); ++i)
        list << query.Fields(i)->DisplayName();
}

void DatasetColumnToSortedList(QStringList& list, Dataset& dataset, bool keepFilter, int fieldIndex)
{
    // An index out of range leaves the list untouched, not even sorted.
    if (fieldIndex < 0 || fieldIndex >= dataset.FieldCount())
        return;
    // The lines already there are inserted one by one, because addSortedUnique needs a sorted
    // list; they lose their own duplicates on the way. A list b, A with rows a and C ends as A, b,
    // C. The result is assigned after the walk, so an exception from ReadRows leaves the caller's
    // list as it was.
    QStringList sorted;
    for (const QString& line : std::as_const(list))
        addSortedUnique(sorted, line);
    const Field* field = dataset.Fields(fieldIndex);
    dataset.ReadRows(!keepFilter, [&](const RowValues& row) { addSortedUnique(sorted, row.Text(*field)); });
    list = sorted;
}

void DatasetColumnToSortedList(QStringList& list, Dataset& dataset, bool keepFilter, const QString& fieldName)
{
    DatasetColumnToSortedList(list, dataset, keepFilter, dataset.FieldByName(fieldName)->Index());
}

QString ReplaceFieldTokens(const Dataset& dataset, const QString& templateText)
{
    if (!templateText.contains(QLatin1Char('#')))
        return templateText;
    QString result;
    result.reserve(templateText.size());
    int pos = 0;
    while (pos < templateText.size()) {
        // In "Nr 5# #NAAM#" the first pair encloses a blank, which is no field, so "Nr 5# " is
        // copied and the second "#" becomes a possible opening. The next pair gives NAAM, and with
        // the value Bakker the result is "Nr 5# Bakker". Inserted values go straight to the result
        // and are not searched for tokens.
        const int open = templateText.indexOf(QLatin1Char('#'), pos);
        if (open < 0)
            break;
        const int close = templateText.indexOf(QLatin1Char('#'), open + 1);
        if (close < 0)
            break;
        const QString name = templateText.mid(open + 1, close - open - 1);
        const Field* field = nullptr;
        if (!name.isEmpty()) {
            // Only the field name is put in upper case, so a token must be written in capitals:
            // #naam# stays as text.
            for (int i = 0; i < dataset.FieldCount() && !field; ++i)
                if (dataset.Fields(i)->FieldName().toUpper() == name)
                    field = dataset.Fields(i);
        }
        if (field) {
            result += templateText.mid(pos, open - pos) + field->AsString();
            pos = close + 1;
        } else {
            // Not a token: keep the first "#" and look again from the second.
            result += templateText.mid(pos, close - pos);
            pos = close;
        }
    }
    // Copies the text after the last token, with a "#" that has no partner.
    result += templateText.mid(pos);
    return result;
}

bool IsTextField(const Field& field)
{
    switch (field.DataType()) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::WideString:
    case FieldType::WideMemo:
        return true;
    default:
        break;
    }
    // Dutch for period, year, month, week and week number. Fields with these display names count
    // as text whatever their type, so a year stored as an integer is not numeric for
    // IsNumericField.
    static const QStringList periodNames = {QStringLiteral("periode"), QStringLiteral("jaar"),
                                            QStringLiteral("maand"), QStringLiteral("week"),
                                            QStringLiteral("weeknr")};
    return periodNames.contains(field.DisplayName().toLower());
}

bool IsNumericField(const Field& field)
{
    // Numeric means no more than not text here, so a date field counts as numeric too.
    return !IsTextField(field);
}

} // namespace tavo
