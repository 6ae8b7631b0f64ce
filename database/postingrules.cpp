/*
 * Decides what goes into a row before it is posted, on a Dataset whose fields are found by name or
 * index. The document and NULL rules act on a row already being edited; the functions for new rows
 * first bring the dataset into edit state and then fill in values, later ones overwriting earlier
 * ones. The record panel and the grid share one rule for which emptied fields become NULL. Nothing
 * here posts: the caller does that.
 */
#include "database/postingrules.h"

#include "database/streams.h"
#include "foundation/datasetroutines.h"
#include "platform/hooks.h"

#include <QSqlDatabase>

namespace tavo {

bool DocumentNummerValid(const QString& nummer)
{
    bool ok = false;
    // toInt reads a signed 32-bit number, so " 1001 " and "-5" pass, while "", "12a" and
    // "3000000000" fail.
    nummer.trimmed().toInt(&ok, 10);
    return ok;
}

bool ApplyDocumentPostRules(Dataset& dataset)
{
    // A missing or read-only field is passed over. The x stays in the row even when the number
    // below is then refused.
    if (Field* lt = dataset.FindField(QStringLiteral("lt"));
        lt && !lt->ReadOnly() && lt->AsString().isEmpty())
        lt->SetAsString(QStringLiteral("x"));
    // A dataset without this field has no number to check and passes.
    if (const Field* nummer = dataset.FindField(QStringLiteral("nummer")))
        return DocumentNummerValid(nummer->AsString());
    return true;
}

bool IsWideText(const Field& field)
{
    switch (field.DataType()) {
    case FieldType::WideString:
    case FieldType::WideMemo:
        return true;
    case FieldType::String: {
        const Dataset* dataset = field.DataSet();
        if (!dataset)
            return false;
        // The false keeps the lookup from opening the connection. An unknown connection name gives
        // an empty driver name, so the answer is then false.
        const QString driver = QSqlDatabase::database(dataset->ConnectionName(), false).driverName();
        return driver == QLatin1String("QMARIADB") || driver == QLatin1String("QMYSQL");
    }
    default:
        return false;
    }
}

bool EmptyCellClearsToNull(const Field& field)
{
    switch (field.DataType()) {
    case FieldType::Boolean:
    case FieldType::Date:
    case FieldType::DateTime:
        return true;
    default:
        return IsWideText(field);
    }
}

void ClearEmptiedFieldsToNull(Dataset& dataset)
{
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        Field* field = dataset.Fields(i);
        if (field->ReadOnly() || field->IsNull() || !field->AsString().isEmpty() ||
            !EmptyCellClearsToNull(*field))
            continue;
        // The old value tells an emptied field from one that was empty already: "abc" or NULL
        // edited into "" becomes NULL, an old "" stays "".
        const QVariant old = field->OldValue();
        if (old.isNull() || !old.toString().isEmpty())
            field->Clear();
    }
}

QString CopyRecordPanelToRow(Dataset& dataset, const QStringList& cells, const QStringList& labels,
                             const QString& editableLetters, int firstRow,
                             const std::function<void(const QString&)>& log)
{
    QString failed;
    // The shorter of the cells and the fields ends the loop, so a panel with more rows than fields
    // is no error.
    for (int r = firstRow; r < cells.size() && r < dataset.FieldCount(); ++r) {
        Field* field = dataset.Fields(r);
        const bool isMemo = field->DataType() == FieldType::Memo || field->DataType() == FieldType::WideMemo;
        if (ColumnLetterOn(editableLetters, r) && !isMemo && !field->ReadOnly()) {
            const QString cell = cells[r];
            try {
                if (!cell.isEmpty())
                    field->SetAsString(cell);
                else if (EmptyCellClearsToNull(*field))
                    field->Clear();
                else
                    field->SetAsString(QLatin1String("")); // the empty text, not NULL
            } catch (const DatasetError&) {
                // A text the field cannot take (a date that does not read)
                // leaves the field as it was; the caller reports it.
                if (failed.isEmpty())
                    failed = field->FieldName();
            }
        }
        // Logged after the write and from the field itself, so the log shows what the row now
        // holds, for skipped fields too.
        if (log) {
            const QString text = field->AsString();
            log(labels.value(r) + QStringLiteral("=>") + text + QStringLiteral("Length=") +
                QString::number(text.length()));
        }
    }
    return failed;
}

namespace {

void setIfPresent(Dataset& dataset, const char* name, const QVariant& value)
{
    // A field that is absent or read-only is passed over in silence, so the defaults also serve a
    // query with fewer columns.
    if (Field* f = dataset.FindField(QString::fromLatin1(name)); f && !f->ReadOnly())
        f->SetValue(value);
}

void ensureEditing(Dataset& dataset)
{
    // A row just inserted must stay in insert state, so Edit is called from the other states
    // alone.
    if (dataset.State() != DatasetState::Edit && dataset.State() != DatasetState::Insert)
        dataset.Edit();
}

} // namespace

void NewActionRowDefaults(Dataset& dataset, const QString& prnr, const QString& initials,
                          const QString& rememberedS, const QString& rememberedBetr, const QDateTime& now)
{
    ensureEditing(dataset);
    setIfPresent(dataset, "s", QString());
    setIfPresent(dataset, "tijd", now);
    setIfPresent(dataset, "prnr", prnr);
    setIfPresent(dataset, "s", rememberedS);
    setIfPresent(dataset, "van", initials);
    setIfPresent(dataset, "voor", initials);
    setIfPresent(dataset, "betr", rememberedBetr);
}

void NewDocumentRowDefaults(Dataset& dataset, const QString& dropTargetText, const QString& initials)
{
    ensureEditing(dataset);
    if (!dropTargetText.isEmpty()) {
        try {
            TabTextToDatasetRecord(dropTargetText, dataset);
        } catch (const DatasetError& e) {
            // The row's own key (a read-only, server-made field, last in
            // the row) is never taken over from the row dropped on.
            LogLine(QStringLiteral("NewDocumentRowDefaults:") + e.Message());
        }
    }
    // These come after the paste, so they win over the values of the row dropped on.
    setIfPresent(dataset, "pdate", QVariant());
    setIfPresent(dataset, "docid", QVariant());
    setIfPresent(dataset, "aut", initials);
}

} // namespace tavo
