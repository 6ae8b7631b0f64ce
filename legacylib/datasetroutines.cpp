/*
 * Moves dataset records to and from plain text and turns a three-row grid into a filter
 * expression. The grid's layout ties two of the routines together: one writes a column per field
 * with its name in row 0, the other trusts that row for the names and reads the bounds below it.
 * The walk over the records borrows the caller's dataset, so it hands back the filter state and
 * the position on the failing path as well as the normal one.
 */
#include "legacylib/datasetroutines.h"

namespace legacy {

void TabTextToDatasetRecord(const QString& AText, Dataset& ADataset)
{
    // Splitting an empty text still yields one empty part, which would overwrite the first field.
    if (AText.isEmpty())
        return;
    const QStringList parts = AText.split(QLatin1Char('\t'));
    const int count = static_cast<int>(std::min<qsizetype>(parts.size(), ADataset.FieldCount()));
    for (int i = 0; i < count; ++i)
        ADataset.Fields(i)->SetAsString(parts.at(i));
}

void DatasetFieldsToStrings(Dataset& AQuery, const QString& AKeyField, const QString& ATextField,
                            QStringList& AList)
{
    const bool filtered = AQuery.Filtered();
    QByteArray bookmark;
    // The position is saved while the caller's filter still applies, and restored only after that
    // filter is back.
    tavo::DatasetBookmarkDisable(AQuery, bookmark);
    try {
        AQuery.SetFiltered(false);
        for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
            const QString key = AQuery.FieldByName(AKeyField)->AsString();
            const QString text =
                ATextField.isEmpty() ? QString() : AQuery.FieldByName(ATextField)->AsString();
            AList << (text.isEmpty() ? key : key + QLatin1Char(' ') + text);
        }
    } catch (...) {
        AQuery.SetFiltered(filtered);
        tavo::DatasetBookmarkRestore(AQuery, bookmark);
        throw;
    }
    AQuery.SetFiltered(filtered);
    tavo::DatasetBookmarkRestore(AQuery, bookmark);
}

void FilterGridInit(const Dataset& AQuery, tavo::StringGridData& AGrid,
                    const std::function<int(int)>& AColumnWidth)
{
    AGrid.setColCount(AQuery.FieldCount());
    if (AGrid.rowCount() < 3)
        AGrid.setRowCount(3);
    for (int i = 0; i < AQuery.FieldCount(); ++i) {
        AGrid.setCell(i, 0, AQuery.Fields(i)->FieldName());
        AGrid.setCell(i, 1, QString());
        AGrid.setCell(i, 2, QString());
        if (AColumnWidth)
            AGrid.setColWidth(i, AColumnWidth(i));
    }
}

QString FilterGridToFilterText(const tavo::StringGridData& AGrid)
{
    QStringList conditions;
    for (int col = 0; col < AGrid.colCount(); ++col) {
        const QString name = AGrid.cell(col, 0);
        const QString from = tavo::SqlQuotedValue(AGrid.cell(col, 1));
        // Row 2 is tested first: "A" and "M" give a range, "A" alone falls to the equality below,
        // and a column with both cells empty adds no condition.
        if (!AGrid.cell(col, 2).isEmpty())
            conditions << name + QStringLiteral(">=") + from + QStringLiteral(" AND ") + name +
                              QStringLiteral("<=") + tavo::SqlQuotedValue(AGrid.cell(col, 2));
        else if (!AGrid.cell(col, 1).isEmpty())
            conditions << name + QLatin1Char('=') + from;
    }
    return conditions.join(QStringLiteral(" AND "));
}

} // namespace legacy
