/*
 * Carries one dataset record into a two-column text grid and back. Showing a record fills the grid
 * and keeps a copy of each value text; posting compares the cells with that copy, converts the
 * changed ones and writes them only once all have converted. RecordEditorApply puts the dataset's
 * Edit and Post around this. Texts are matched to fields by row number alone, so the dataset
 * posted to must have its fields in the order that was shown.
 */
#include "foundation/recordeditor.h"

#include "foundation/formatsettings.h"
#include "foundation/lists.h"
#include "platform/dataset.h"

#include <algorithm>
#include <vector>

namespace tavo {

namespace {

bool isMemo(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::WideMemo;
}

bool isDateKind(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time;
}

// A field's value from an edited text: the dataset's own reading first, then
// for date fields the program-wide date format the picker writes.
QVariant valueFromCell(const Field& field, const QString& text, bool* ok)
{
    bool good = false;
    QVariant value = field.ValueFromText(text, &good);
    if (!good && isDateKind(field.DataType())) {
        TDateTime moment;
        if (RecordEditorCellDate(text, moment)) {
            const QDateTime dt = moment.toQDateTime();
            good = true;
            // Only the part the field type holds is kept: "2024-03-05 14:30:00" typed in a date
            // field becomes 5 March 2024, in a time field 14:30.
            if (field.DataType() == FieldType::Date)
                value = dt.date();
            else if (field.DataType() == FieldType::Time)
                value = dt.time();
            else
                value = dt;
        }
    }
    *ok = good;
    return good ? value : QVariant();
}

} // namespace

QString RecordEditorLettersOfDataset(const Dataset& dataset)
{
    QString letters;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const Field* field = dataset.Fields(i);
        // One character is added per field, so the position in the text stays equal to the row.
        // Field 0 gives "A", a memo at index 2 gives "c", and index 26 gives "{", which is outside
        // a..z.
        if (i <= 25 && !isMemo(field->DataType()))
            letters += QChar(u'A' + i);
        else
            letters += QChar(u'a' + i);
    }
    return letters;
}

int RecordEditorFormHeight(int rowCount, int gridLineWidth, int defaultRowHeight, int panelHeight,
                           int statusBarHeight)
{
    // With the default sizes nine rows give (1 + 18) x 9 + 2 + 41 + 19 + 40 = 273; zero or fewer
    // rows give 102.
    return (gridLineWidth + defaultRowHeight) * std::max(0, rowCount) + 2 + panelHeight + statusBarHeight +
           40;
}

bool RecordEditorCellDate(const QString& text, TDateTime& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    TDateTime parsed;
    if (FormatSettings().tryStrToDateTime(t, parsed)) {
        value = parsed;
        return true;
    }
    // The dataset's own texts (what a field shows when the program-wide
    // formats were not applied to the datasets).
    const DatasetFormats& f = DatasetFormatSettings();
    // A pattern has to fit the whole text, so a bare "2024-03-05" falls through the date-time
    // pattern "yyyy-MM-dd HH:mm:ss" and is read by the date patterns below.
    for (const QString& pattern : {f.dateTimeFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime dt = QDateTime::fromString(t, pattern);
        if (dt.isValid()) {
            value = TDateTime::fromQDateTime(dt);
            return true;
        }
    }
    for (const QString& pattern : {f.dateFormat, QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, pattern);
        if (d.isValid()) {
            value = TDateTime::fromQDate(d);
            return true;
        }
    }
    return false;
}

QString RecordEditorPickedText(const QString& previousText, const QDate& picked)
{
    QString text = FormatSettings().dateToStr(TDateTime::fromQDate(picked));
    TDateTime previous;
    // A time part of exactly zero counts as no time, so a cell at midnight gets the date alone. A
    // cell holding 5 March 14:30 with 7 March picked becomes 7 March 14:30.
    if (RecordEditorCellDate(previousText, previous) && previous.timePart() != 0.0)
        text += QLatin1Char(' ') + FormatSettings().timeToStr(TDateTime(previous.timePart()));
    return text;
}

QString RecordEditorFieldText(const Field& field)
{
    return field.AsString();
}

// ---- TRecordEditor ----

TRecordEditor::TRecordEditor() : m_grid(2, 1, 1, 0)
{
    m_grid.setDefaultColWidth(kRecordEditorDefaultColWidth);
    m_grid.setColWidth(0, kRecordEditorDefaultColWidth);
    m_grid.setColWidth(1, kRecordEditorDefaultColWidth);
}

bool TRecordEditor::ShowrecordStringGrid(Dataset* Adataset, int hiddenDOcfields,
                                         const QString& EditableOptionsStr)
{
    // Refused before any member is touched, so the rows, letters and texts of the previous record
    // stay as they were.
    if (!Adataset || !Adataset->Active() || Adataset->RecordCount() < 0)
        return false;
    Currentdataset = Adataset;
    m_letters = EditableOptionsStr;
    // Twelve fields with two hidden give ten rows. A negative hidden count hides nothing, and one
    // above the field count gives no rows.
    m_rows = std::max(0, Adataset->FieldCount() - std::max(0, hiddenDOcfields));
    m_grid.setRowCount(std::max(1, m_rows));
    m_shown.clear();
    // Without a current record the labels are still filled in, with blank values beside them.
    const bool hasRecord = !Adataset->IsEmpty();
    for (int r = 0; r < m_rows; ++r) {
        const Field* field = Adataset->Fields(r);
        const QString text = hasRecord ? RecordEditorFieldText(*field) : QString();
        m_grid.setCell(0, r, field->DisplayName());
        m_grid.setCell(1, r, text);
        m_shown << text;
    }
    // The one row the grid keeps stands for no field here; without this it would go on showing
    // text from an earlier record.
    if (m_rows == 0) {
        m_grid.setCell(0, 0, QString());
        m_grid.setCell(1, 0, QString());
    }
    if (m_grid.row() >= m_rows)
        m_grid.setRow(0);
    return true;
}

QString TRecordEditor::RowLetter(int row) const
{
    return row >= 0 && row < m_letters.size() ? QString(m_letters.at(row)) : QString();
}

Field* TRecordEditor::RowField(int row) const
{
    // The dataset's present field count is checked as well, as it may have changed since the rows
    // were filled.
    if (!Currentdataset || row < 0 || row >= m_rows || row >= Currentdataset->FieldCount())
        return nullptr;
    return Currentdataset->Fields(row);
}

bool TRecordEditor::RowEditable(int row) const
{
    const Field* field = RowField(row);
    // IsUpperAt counts from 1, whereas rows and RowLetter count from 0.
    return field && !field->ReadOnly() && IsUpperAt(m_letters, row + 1);
}

bool TRecordEditor::RowUsesDatePicker(int row, int col) const
{
    const Field* field = RowField(row);
    if (!field)
        return false;
    return (col == 1 && field->DataType() == FieldType::DateTime) || field->DataType() == FieldType::Date;
}

QList<int> TRecordEditor::ChangedRows() const
{
    QList<int> rows;
    // The comparison is on text, so a value typed over and then restored counts as unchanged.
    for (int r = 0; r < m_rows; ++r)
        if (m_grid.cell(1, r) != m_shown.value(r))
            rows << r;
    return rows;
}

bool TRecordEditor::Postrecord(Dataset* Adataset, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!Adataset)
        return fail(QStringLiteral("Er is geen dataset om het record in te schrijven"));

    // Check every text before anything is written, so a bad value leaves the
    // record as it was.
    std::vector<std::pair<Field*, QVariant>> writes;
    for (int r : ChangedRows()) {
        // A changed text in a row that is switched off, or whose field is read-only, is passed
        // over without an error.
        if (!IsUpperAt(m_letters, r + 1) || r >= Adataset->FieldCount())
            continue;
        Field* field = Adataset->Fields(r);
        if (field->ReadOnly())
            continue;
        const QString text = m_grid.cell(1, r);
        bool ok = false;
        const QVariant value = valueFromCell(*field, text, &ok);
        if (!ok)
            return fail(
                QStringLiteral("'%1' is geen geldige waarde voor '%2'").arg(text, field->DisplayName()));
        writes.emplace_back(field, value);
    }
    try {
        // A field may still refuse a converted value by throwing; that is turned into the same
        // false and message as a bad text, so callers have one kind of failure to handle.
        for (auto& [field, value] : writes)
            field->SetValue(value);
    } catch (const DatasetError& e) {
        return fail(e.Message());
    }
    return true;
}

QString TRecordEditor::SetVisibleFields(const Dataset& Adataset)
{
    m_letters = RecordEditorLettersOfDataset(Adataset);
    return m_letters;
}

bool RecordEditorApply(TRecordEditor& editor, Dataset& dataset, QString* error)
{
    // Only a browsing dataset needs Edit. One already in edit or insert state goes straight on,
    // which lets a second attempt follow a refused one.
    if (dataset.State() == DatasetState::Browse && !dataset.Edit()) {
        if (error)
            *error = dataset.LastError().isEmpty() ? QStringLiteral("Het record kan niet worden gewijzigd")
                                                   : dataset.LastError();
        return false;
    }
    if (!editor.Postrecord(&dataset, error))
        return false;
    if (!dataset.Post()) {
        if (error)
            *error = QStringLiteral("Het record is niet opgeslagen: ") + dataset.LastError();
        return false;
    }
    // The texts kept for comparison still date from before the edit; the record must be shown
    // again before ChangedRows comes out empty.
    return true;
}

} // namespace tavo
