#include "database/crosstable.h"

#include "foundation/formatsettings.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tavo {

namespace {

QString foldKey(const QString& text)
{
    return text.toCaseFolded();
}

QString cellText(double value)
{
    return FloatToStr(value);
}

bool cellNumber(const QString& text, double& value)
{
    if (text.trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    return FormatSettings().tryStrToFloat(text, value);
}

// RoundTo(value, -2): halves to even, as the sums always were.
double roundTo2(double value)
{
    return std::nearbyint(value * 100.0) / 100.0;
}

// The sum of the cells from..to-1 of one row (`inRow`) or one column; an
// empty cell counts as 0. False at the first cell that is not a number,
// with its index in `bad`.
bool sumCells(const StringGridData& grid, bool inRow, int line, int from, int to, double& sum, int& bad)
{
    sum = 0;
    for (int i = from; i < to; ++i) {
        double v = 0;
        if (!cellNumber(inRow ? grid.cell(i, line) : grid.cell(line, i), v)) {
            bad = i;
            return false;
        }
        sum += v;
    }
    return true;
}

void emptyNonFixed(StringGridData& grid)
{
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r)
        for (int c = grid.fixedCols(); c < grid.colCount(); ++c)
            grid.setCell(c, r, QString());
}

// The labels of texts in the order first met: one per case-folded value
// (the first one met), in case-insensitive, locale-aware order.
QStringList labelsOf(const QStringList& met)
{
    QStringList values;
    QSet<QString> seen;
    for (const QString& v : met) {
        const QString key = foldKey(v);
        if (!seen.contains(key)) {
            seen.insert(key);
            values << v;
        }
    }
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        const int c = QString::localeAwareCompare(foldKey(a), foldKey(b));
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return values;
}

// The number of a row's value field; false with its text when it is none.
bool rowAmount(const RowValues& values, const Field& value, double& amount, QString& text)
{
    amount = 0;
    const QVariant v = values.Value(value);
    if (v.isNull())
        return true;
    bool ok = false;
    amount = v.toDouble(&ok);
    if (ok)
        return true;
    text = values.Text(value);
    return FormatSettings().tryStrToFloat(text, amount);
}

// Row 0 the column labels, column 0 the row labels, cell (0,0) the
// dataset's first field name; the empty label left out.
void shapeGrid(Dataset& dataset, StringGridData& grid, QStringList cols, QStringList rows)
{
    // The empty value has no label: its rows are not counted.
    cols.removeAll(QString());
    rows.removeAll(QString());
    grid.setColCount(static_cast<int>(cols.size()) + 1);
    grid.setRowCount(static_cast<int>(rows.size()) + 1);
    emptyNonFixed(grid);
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setCell(c, 0, c == 0 ? QString() : cols.at(c - 1));
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(0, r, rows.at(r - 1));
    grid.setCell(0, 0, dataset.FieldCount() > 0 ? dataset.Fields(0)->FieldName() : QString());
    grid.setFixedCols(grid.colCount() > 1 ? 1 : 0);
    grid.setFixedRows(grid.rowCount() > 1 ? 1 : 0);
}

// The grid index of every text of `met` by its folded form (0: none).
std::vector<int> indexesOf(const QStringList& met, const QHash<QString, int>& index)
{
    std::vector<int> out;
    out.reserve(size_t(met.size()));
    for (const QString& text : met)
        out.push_back(index.value(foldKey(text), 0));
    return out;
}

QHash<QString, int> labelIndex(const StringGridData& grid, bool columns)
{
    QHash<QString, int> index;
    for (int i = 1; i < (columns ? grid.colCount() : grid.rowCount()); ++i)
        index.insert(foldKey(columns ? grid.cell(i, 0) : grid.cell(0, i)), i);
    return index;
}

// Each cell's running sum, written into the grid once at the end. The grid
// kept the sum as text after every row, and the next row added to the
// number read back from that text: the sum goes through the same rounding
// after every addition, so the cells read exactly as before. Only the
// cells that get a row are held.
class CellSums
{
public:
    void add(const StringGridData& grid, int c, int r, double amount)
    {
        const auto [at, first] = m_sums.try_emplace(key(c, r));
        CellSum& cell = at->second;
        if (first)
            cellNumber(grid.cell(c, r), cell.readBack);
        cell.shown = cell.readBack + amount;
        cell.readBack = FloatToStrValue(cell.shown);
    }
    void flush(StringGridData& grid) const
    {
        for (const auto& [at, cell] : m_sums)
            grid.setCell(int(at & 0xffffffffu), int(at >> 32), cellText(cell.shown));
    }

private:
    // One cell's running sum: the value its text shows, and the number
    // that text reads back as.
    struct CellSum
    {
        double shown = 0;
        double readBack = 0;
    };
    static quint64 key(int c, int r) { return (quint64(quint32(r)) << 32) | quint32(c); }
    std::unordered_map<quint64, CellSum> m_sums;
};

// The texts of a field as they are met over the rows, each once as it
// stands (folding to labels comes after).
struct TextsMet
{
    QStringList met;
    QHash<QString, int> ids;

    // The Latin-1 texts met, by their bytes: a report's rows repeat a few
    // texts, and most need no QString of their own to be found.
    QHash<QByteArray, int> latinIds;

    // The text's place in `met`, added when new.
    int idOf(const QString& text)
    {
        const auto known = ids.constFind(text);
        if (known != ids.constEnd())
            return *known;
        const int id = int(met.size());
        ids.insert(text, id);
        met << text;
        return id;
    }
    // The same for the text of `field` in `row`.
    int idOf(const RowValues& row, const Field& field)
    {
        QLatin1StringView latin;
        if (!row.Latin1Text(field, &latin))
            return idOf(row.Text(field));
        const auto known = latinIds.constFind(QByteArray::fromRawData(latin.data(), latin.size()));
        if (known != latinIds.constEnd())
            return *known;
        const int id = idOf(QString(latin));
        latinIds.insert(QByteArray(latin.data(), latin.size()), id);
        return id;
    }
};

// One walk over a result's rows for a cross table: the texts of the column
// and the row field as met (each once), and for every row its amount, or
// the text of its value when that is no number.
struct CrossRows
{
    struct Entry
    {
        int col; // into colsMet
        int row; // into rowsMet
        double amount;
        int bad; // into badTexts, -1 for a number
    };
    QStringList colsMet;
    QStringList rowsMet;
    std::vector<Entry> entries;
    QStringList badTexts;

    static CrossRows read(Dataset& dataset, const Field& col, const Field& row, const Field& value)
    {
        CrossRows out;
        TextsMet cols;
        TextsMet rows;
        // Read without moving the cursor: no scroll event per row.
        dataset.ReadRows(false, [&](const RowValues& values) {
            Entry e{cols.idOf(values, col), rows.idOf(values, row), 0, -1};
            QString text;
            if (!rowAmount(values, value, e.amount, text)) {
                e.bad = int(out.badTexts.size());
                out.badTexts << text;
            }
            out.entries.push_back(e);
        });
        out.colsMet = std::move(cols.met);
        out.rowsMet = std::move(rows.met);
        return out;
    }

    // Adds the amounts into the cells of their labels in `grid` (a row
    // whose label the grid lacks is left out), up to the first that is no
    // number: then the sums so far are in the grid, and CrosstableError.
    void sumInto(StringGridData& grid) const
    {
        const std::vector<int> colAt = indexesOf(colsMet, labelIndex(grid, true));
        const std::vector<int> rowAt = indexesOf(rowsMet, labelIndex(grid, false));
        CellSums sums;
        for (const Entry& e : entries) {
            const int c = colAt[size_t(e.col)];
            const int r = rowAt[size_t(e.row)];
            if (c <= 0 || r <= 0)
                continue;
            if (e.bad >= 0) {
                sums.flush(grid);
                throw CrosstableError(QStringLiteral("'%1' is geen getal").arg(badTexts.at(e.bad)));
            }
            sums.add(grid, c, r, e.amount);
        }
        sums.flush(grid);
    }
};

} // namespace

QStringList CrosstableDistinctValues(Dataset& dataset, const QString& fieldName)
{
    Field* field = dataset.FindField(fieldName);
    if (!field || !dataset.Active())
        return {};
    // Read without moving the cursor: no scroll event per row. A text met
    // before as it stands is not folded again.
    TextsMet texts;
    dataset.ReadRows(false, [&](const RowValues& row) { texts.idOf(row, *field); });
    return labelsOf(texts.met);
}

bool CrosstableCreate(Dataset& dataset, const QString& colfield, const QString& rowfield,
                      StringGridData& grid, const QString& valuefield)
{
    if (colfield.isEmpty() || rowfield.isEmpty()) {
        MessageDlg(QStringLiteral("CrosstableCreate(Acolfield(%1),Arowfield(%2):Afield(%3) can not be empty")
                       .arg(colfield, rowfield, valuefield),
                   MsgDlgType::mtWarning, mbOK);
        return false;
    }
    shapeGrid(dataset, grid, CrosstableDistinctValues(dataset, colfield),
              CrosstableDistinctValues(dataset, rowfield));
    return true;
}

void CrosstableFill(Dataset& dataset, const QString& colfield, const QString& rowfield, StringGridData& grid,
                    const QString& valuefield)
{
    Field* col = dataset.FindField(colfield);
    Field* row = dataset.FindField(rowfield);
    Field* value = dataset.FindField(valuefield);
    if (!col || !row || !value)
        throw CrosstableError(
            QStringLiteral("Veld niet gevonden: %1, %2, %3").arg(colfield, rowfield, valuefield));
    CrossRows::read(dataset, *col, *row, *value).sumInto(grid);
}

QString CrosstableAddSumColumn(StringGridData& grid)
{
    QString errors;
    const int sumCol = grid.colCount();
    grid.setColCount(sumCol + 1);
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setCell(sumCol, r, QString());
    grid.setCell(sumCol, 0, QStringLiteral("Som"));
    for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) {
        double sum = 0;
        int bad = 0;
        QString mark;
        if (!sumCells(grid, true, r, 1, sumCol, sum, bad))
            mark = QStringLiteral("#ERR:CrosstableSumFillH col[%1(%2)").arg(bad).arg(grid.cell(bad, 0));
        grid.setCell(sumCol, r, mark.isEmpty() ? cellText(roundTo2(sum)) : mark);
        if (!mark.isEmpty())
            errors += mark + QLatin1Char('\n');
    }
    return errors;
}

QString CrosstableAddSumRow(StringGridData& grid)
{
    QString errors;
    const int sumRow = grid.rowCount();
    grid.setRowCount(sumRow + 1);
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setCell(c, sumRow, QString());
    grid.setCell(0, sumRow, QStringLiteral("Som"));
    for (int c = grid.fixedCols(); c < grid.colCount(); ++c) {
        double sum = 0;
        int bad = 0;
        QString mark;
        if (!sumCells(grid, false, c, grid.fixedRows(), sumRow, sum, bad))
            mark = QStringLiteral("#ERR: row[%1(%2)").arg(bad).arg(grid.cell(c, 0));
        grid.setCell(c, sumRow, mark.isEmpty() ? cellText(roundTo2(sum)) : mark);
        if (!mark.isEmpty())
            errors += mark + QLatin1Char('\n');
    }
    return errors;
}

bool CrosstableAddAveragePercent(StringGridData& grid, int fromCol, int toCol, int endRow, int startRow)
{
    if (toCol < fromCol || endRow < startRow)
        return false;
    const int gemCol = grid.colCount();
    grid.setColCount(gemCol + 1);
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setCell(gemCol, r, QString());
    grid.setCell(gemCol, 0, QStringLiteral("Gem"));
    double total = 0;
    QList<double> averages;
    for (int r = startRow; r <= endRow; ++r) {
        double sum = 0;
        int bad = 0;
        if (!sumCells(grid, true, r, fromCol, toCol + 1, sum, bad))
            return false;
        const double avg = sum / (toCol - fromCol + 1);
        averages << avg;
        grid.setCell(gemCol, r, cellText(avg));
        if (r < endRow)
            total += avg;
    }
    const int percCol = grid.colCount();
    grid.setColCount(percCol + 1);
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setCell(percCol, r, QString());
    grid.setCell(percCol, 0, QStringLiteral("Perc"));
    if (total != 0) {
        const TFormatSettings& fs = FormatSettings();
        for (int r = startRow; r <= endRow; ++r) {
            const double avg = averages.at(r - startRow);
            grid.setCell(percCol, r, fs.formatFixed(avg * 100.0 / total, 1));
            grid.setCell(gemCol, r, fs.formatFixed(avg, 2));
        }
    }
    return true;
}

QString CrosstableAlignLetters(const StringGridData& grid)
{
    QString letters;
    for (int c = 0; c < grid.colCount(); ++c) {
        const QChar base = c < grid.fixedCols() ? QLatin1Char('a') : QLatin1Char('A');
        letters += QChar(base.unicode() + c);
    }
    return letters;
}

TCrossTableBuilt CrosstableDefault(Dataset& dataset, StringGridData& grid, bool averages)
{
    if (!dataset.Active() || dataset.FieldCount() < 3)
        throw CrosstableError(QStringLiteral("Onvoldoende data"));
    const QString rowField = dataset.Fields(0)->FieldName();
    const QString colField = dataset.Fields(1)->FieldName();
    const QString valueField = dataset.Fields(dataset.FieldCount() - 1)->FieldName();
    if (colField.isEmpty() || rowField.isEmpty()) {
        CrosstableCreate(dataset, colField, rowField, grid, valueField); // tells why
        throw CrosstableError(QStringLiteral("Onvoldoende data"));
    }
    // What CrosstableCreate and CrosstableFill do, in one walk over the rows.
    const CrossRows rows = CrossRows::read(dataset, *dataset.Fields(1), *dataset.Fields(0),
                                           *dataset.Fields(dataset.FieldCount() - 1));
    shapeGrid(dataset, grid, labelsOf(rows.colsMet), labelsOf(rows.rowsMet));
    rows.sumInto(grid);
    const TCrossTableBuilt built{grid.rowCount(), grid.colCount()};
    CrosstableAddSumColumn(grid);
    CrosstableAddSumRow(grid);
    if (averages)
        CrosstableAddAveragePercent(grid, 1, grid.colCount() - 2, grid.rowCount() - 1, 1);
    return built;
}

QString CrosstableVertSums(StringGridData& grid, QStringList& amountColumns)
{
    QString errors;
    const int sumRow = grid.rowCount();
    grid.setRowCount(sumRow + 1);
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setCell(c, sumRow, QString());
    grid.setFixedRows(sumRow > 0 ? 1 : 0);
    for (int c = 0; c < grid.colCount(); ++c) {
        const QString title = grid.cell(c, 0);
        if (!(title.contains(QLatin1String("som"), Qt::CaseInsensitive) || c >= 27))
            continue;
        amountColumns << title;
        double sum = 0;
        int bad = 0;
        QString mark;
        if (!sumCells(grid, false, c, 1, sumRow, sum, bad))
            mark = QStringLiteral("#ERR: row[%1(%2)").arg(bad).arg(title);
        grid.setCell(c, sumRow, mark.isEmpty() ? cellText(roundTo2(sum)) : mark);
        if (!mark.isEmpty())
            errors += mark + QLatin1Char('\n');
    }
    return errors;
}

} // namespace tavo
