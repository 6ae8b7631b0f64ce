/*
 * Packs per-column settings of a data grid into short texts and sets them from such texts. The
 * letter routines walk the columns in index order, so a letter's position, not the letter itself,
 * ties it to a column. The layout pair joins count, widths, record values and visible flags with
 * "#", and on the way back takes only widths and flags. After changing columns the setters call
 * ColumnsChanged on the grid.
 */
#include "hoursregistration/hourslib_ui.h"

#include "foundation/dbgrid.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/lists.h"
#include "foundation/stringgrid.h"
#include "platform/dataset.h"

namespace tavo {

// A column counts as editable only when it has a field and neither the field nor the column is
// read-only. Letters start again at "a" after 26 columns; three columns with the second read-only
// give "AbC".
QString DBGridEditableLetters(TDBGrid* grid)
{
    QString letters;
    if (!grid)
        return letters;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const Field* f = grid->ColumnField(i);
        const bool editable = f && !f->ReadOnly() && !grid->ColumnRef(i).ReadOnly;
        letters += QChar(u'a' + (i % 26));
        if (editable)
            letters.back() = letters.back().toUpper();
    }
    return letters;
}

void DBGridReadOnlyByLetters(TDBGrid* grid, const QString& letters)
{
    if (!grid)
        return;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        grid->ColumnRef(i).ReadOnly = !IsUpperAt(letters, i + 1);
    grid->ColumnsChanged();
}

void DBGridVisibleByLetters(TDBGrid* grid, const QString& letters)
{
    if (!grid)
        return;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        grid->ColumnRef(i).Visible = IsUpperAt(letters, i + 1);
    grid->ColumnsChanged();
}

QString GridLayoutText(TDBGrid* grid)
{
    if (!grid)
        return QString();
    const int count = grid->ColumnCount();
    QStringList widths, values, visible;
    const Dataset* ds = grid->DataSet();
    const bool hasRecord = ds && ds->Active() && !ds->IsEmpty();
    for (int i = 0; i < count; ++i) {
        widths << QString::number(grid->ColumnWidth(i));
        visible << (grid->Column(i).Visible ? QStringLiteral("1") : QStringLiteral("0"));
        // Values go by dataset field index, not by the field behind grid column i, and stop at the
        // field count, so this list can be shorter than the other two.
        if (hasRecord && i < ds->FieldCount())
            values << ds->Fields(i)->AsString();
    }
    return QStringLiteral("%1#%2#%3#%4")
        .arg(QString::number(count), CommaTextFromList(widths), CommaTextFromList(values),
             CommaTextFromList(visible));
}

bool ApplyGridLayoutText(TDBGrid* grid, const QString& text)
{
    if (!grid || text.isEmpty())
        return false;
    // The values between may hold a "#"; the count leads and the flags close.
    const qsizetype first = text.indexOf(QLatin1Char('#'));
    const qsizetype second = text.indexOf(QLatin1Char('#'), first + 1);
    const qsizetype last = text.lastIndexOf(QLatin1Char('#'));
    // At least three separators are needed: "2#80,120#x#1,0" gives first 1, second 8 and last 10,
    // and what stands between second and last is ignored.
    if (first < 0 || second < 0 || last <= second)
        return false;
    bool ok = false;
    const int count = text.left(first).toInt(&ok);
    if (!ok || count != grid->ColumnCount() || count <= 0)
        return false;
    const QStringList widthTexts = CommaTextToList(text.mid(first + 1, second - first - 1));
    const QStringList flags = CommaTextToList(text.mid(last + 1));
    if (widthTexts.size() != count || flags.size() != count)
        return false;
    // Every width and flag is checked before the first column is touched, so a bad entry leaves
    // the grid as it was.
    QList<int> widths;
    for (int i = 0; i < count; ++i) {
        const int width = widthTexts.at(i).toInt(&ok);
        if (!ok || width < 0 || (flags.at(i) != QLatin1String("0") && flags.at(i) != QLatin1String("1")))
            return false;
        widths << width;
    }
    for (int i = 0; i < count; ++i)
        grid->ColumnRef(i).Visible = flags.at(i) == QLatin1String("1");
    grid->ColumnsChanged();
    for (int i = 0; i < count; ++i)
        grid->SetColumnWidth(i, widths.at(i));
    return true;
}

namespace hours {

QString DBGridNumericLetters(TDBGrid* grid)
{
    QList<LetterField> fields;
    for (int i = 0; grid && i < grid->ColumnCount(); ++i) {
        const Field* f = grid->ColumnField(i);
        const bool floating = f && (f->DataType() == FieldType::Float || f->DataType() == FieldType::BCD);
        fields << LetterField{grid->ColumnShown(i), !floating};
    }
    return NumericLetters(fields, u'B');
}

} // namespace hours

} // namespace tavo
