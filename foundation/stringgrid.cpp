/*
 * Holds a grid of texts with its counts, current cell and column widths, edits it by rows and
 * columns, and moves it to and from ini sections and comma-text files. The editing routines go
 * through the grid's public methods, so they lean on two rules: reading outside the grid gives an
 * empty text and writing there does nothing. The ini and comma-text readers that fill a grid work
 * on a copy and move it over the caller's grid at the end, so an exception on the way leaves that
 * grid as it was. Saving turns each row into a line or each cell into a key, and loading sets the
 * counts before the cells.
 */
#include "foundation/stringgrid.h"

#include "foundation/strings.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/localpath.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace tavo {

// ---- StringGridData ----

StringGridData::StringGridData(int colCount, int rowCount, int fixedCols, int fixedRows)
{
    // The counts are settled first because the fixed counts are clamped against them.
    // StringGridData(1, 1) with the default of one fixed column and row therefore ends with none
    // fixed, which leaves one ordinary cell.
    m_colCount = std::max(1, colCount);
    m_rowCount = std::max(1, rowCount);
    m_fixedCols = std::clamp(fixedCols, 0, m_colCount - 1);
    m_fixedRows = std::clamp(fixedRows, 0, m_rowCount - 1);
    // The current cell starts at the first cell outside the title columns and rows.
    m_col = m_fixedCols;
    m_row = m_fixedRows;
    resizeCells();
}

// Brings cells, widths and current cell in line with the counts. Every change of a count or fixed
// count ends here. The fixed counts must already be below the column and row counts, since
// std::clamp is undefined when its lower bound exceeds its upper bound.
void StringGridData::resizeCells()
{
    m_cells.resize(m_rowCount);
    // Every row is resized, new ones included, so that m_cells[row][col] is valid for each
    // position inside the counts.
    for (QStringList& row : m_cells)
        row.resize(m_colCount);
    // The default width goes to added columns only; existing ones keep theirs, also after
    // setDefaultColWidth.
    m_colWidths.resize(m_colCount, m_defaultColWidth);
    m_col = std::clamp(m_col, m_fixedCols, m_colCount - 1);
    m_row = std::clamp(m_row, m_fixedRows, m_rowCount - 1);
}

void StringGridData::setColCount(int count)
{
    count = std::max(1, count);
    // Lowered before resizeCells clamps the current column. With 5 columns of which 3 fixed, a
    // count of 3 leaves 2 fixed columns and one ordinary column.
    if (count <= m_fixedCols)
        m_fixedCols = count - 1;
    m_colCount = count;
    resizeCells();
}

void StringGridData::setRowCount(int count)
{
    count = std::max(1, count);
    if (count <= m_fixedRows)
        m_fixedRows = count - 1;
    m_rowCount = count;
    resizeCells();
}

void StringGridData::setFixedCols(int count)
{
    // Checked before anything is assigned, so a refused count changes nothing. Unlike setColCount,
    // which adjusts its argument, this raises an error.
    if (count < 0 || count >= m_colCount)
        throw StringGridError(
            QStringLiteral("Het aantal vaste kolommen (%1) moet kleiner zijn dan het aantal kolommen (%2)")
                .arg(count)
                .arg(m_colCount));
    m_fixedCols = count;
    // Moves the current column out of the title columns: with column 2 current, going from 1 to 3
    // fixed columns makes column 3 current.
    resizeCells();
}

void StringGridData::setFixedRows(int count)
{
    if (count < 0 || count >= m_rowCount)
        throw StringGridError(
            QStringLiteral("Het aantal vaste rijen (%1) moet kleiner zijn dan het aantal rijen (%2)")
                .arg(count)
                .arg(m_rowCount));
    m_fixedRows = count;
    resizeCells();
}

QString StringGridData::cell(int col, int row) const
{
    // The delete routines rely on this empty result when they read one row or column past the end.
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount)
        return QString();
    return m_cells[row][col];
}

void StringGridData::setCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount)
        return;
    m_cells[row][col] = text;
}

void StringGridData::setCol(int col)
{
    // The title columns cannot become current: with 1 fixed column, setCol(0) selects column 1.
    m_col = std::clamp(col, m_fixedCols, m_colCount - 1);
}

void StringGridData::setRow(int row)
{
    m_row = std::clamp(row, m_fixedRows, m_rowCount - 1);
}

int StringGridData::colWidth(int col) const
{
    if (col < 0 || col >= m_colCount)
        return m_defaultColWidth;
    return m_colWidths[col];
}

void StringGridData::setColWidth(int col, int width)
{
    if (col >= 0 && col < m_colCount)
        m_colWidths[col] = width;
}

// ---- editing ----

void StringGridInsertRow(StringGridData& grid, int row)
{
    // A row equal to the row count is allowed and appends an empty row.
    if (row < 0 || row > grid.rowCount())
        return;
    grid.setRowCount(grid.rowCount() + 1);
    // Runs from the bottom up so that each row is copied before it is overwritten. Inserting at 1
    // in a grid of 4 rows copies 3 to 4, 2 to 3 and 1 to 2; running downwards would spread row 1
    // over all of them.
    for (int r = grid.rowCount() - 1; r > row; --r)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, r, grid.cell(c, r - 1));
    StringGridClearRow(grid, row);
}

void StringGridDeleteRow(StringGridData& grid, int row)
{
    if (row < 0 || row >= grid.rowCount())
        return;
    // Runs from the top down, the reverse of inserting. The last pass reads the row past the end
    // and so empties the last row. That matters for a grid of one row, where the row count stays 1
    // and the remaining row must be blank.
    for (int r = row; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, r, grid.cell(c, r + 1));
    grid.setRowCount(grid.rowCount() - 1);
}

void StringGridClearRow(StringGridData& grid, int row)
{
    // A row outside the grid needs no check here, because setCell ignores it.
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setCell(c, row, QString());
}

void StringGridAddColumn(StringGridData& grid)
{
    grid.setColCount(grid.colCount() + 1);
    // The count has already grown, so the new column is at colCount() - 1.
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setCell(grid.colCount() - 1, r, QString());
}

void StringGridInsertColumn(StringGridData& grid, int col)
{
    if (col < 0 || col > grid.colCount())
        return;
    grid.setColCount(grid.colCount() + 1);
    // Runs from right to left for the same reason as in StringGridInsertRow: a column must be
    // copied before its neighbour lands on it.
    for (int c = grid.colCount() - 1; c > col; --c)
        for (int r = 0; r < grid.rowCount(); ++r)
            grid.setCell(c, r, grid.cell(c - 1, r));
    for (int r = 0; r < grid.rowCount(); ++r)
        grid.setCell(col, r, QString());
}

void StringGridDeleteColumn(StringGridData& grid, int col)
{
    if (col < 0 || col >= grid.colCount())
        return;
    // setCol keeps the result at or right of the fixed columns, so this is also valid when the
    // current column is the first ordinary one or the only one.
    if (grid.col() == grid.colCount() - 1)
        grid.setCol(grid.col() - 1);
    // As with rows, the last pass reads past the end and empties the last column, which is what
    // remains of a grid with one column.
    for (int c = col; c < grid.colCount(); ++c)
        for (int r = 0; r < grid.rowCount(); ++r)
            grid.setCell(c, r, grid.cell(c + 1, r));
    grid.setColCount(grid.colCount() - 1);
}

void StringGridSwapColumns(StringGridData& grid, int colA, int colB, int fromRow, int toRow)
{
    if (colA < 0 || colB < 0 || colA >= grid.colCount() || colB >= grid.colCount())
        return;
    // The row range is trimmed to the grid, and an empty range swaps nothing. Column numbers are
    // not trimmed: one outside the grid cancels the whole swap, as exchanging with empty texts
    // would lose the other column's cells.
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, grid.rowCount() - 1);
    for (int r = fromRow; r <= toRow; ++r) {
        const QString a = grid.cell(colA, r);
        grid.setCell(colA, r, grid.cell(colB, r));
        grid.setCell(colB, r, a);
    }
}

void StringGridSwapColumnsAll(StringGridData& grid, int colA, int colB)
{
    StringGridSwapColumns(grid, colA, colB, 0, grid.rowCount() - 1);
}

void StringGridTranspose(StringGridData& grid)
{
    // The copy is needed because the count changes below drop cells. Going from 2 columns and 5
    // rows to 5 columns and 2 rows would lose rows 2 to 4 before they were moved.
    const StringGridData source = grid;
    // The fixed counts are not exchanged, but setColCount and setRowCount lower them when the new
    // counts are too small.
    grid.setColCount(source.rowCount());
    grid.setRowCount(source.colCount());
    for (int c = 0; c < source.colCount(); ++c)
        for (int r = 0; r < source.rowCount(); ++r)
            grid.setCell(r, c, source.cell(c, r));
}

int StringGridFindInColumn(const StringGridData& grid, int col, int fromRow, int toRow, const QString& text)
{
    if (col < 0 || col >= grid.colCount())
        return -1;
    // Trimming lets a caller pass a generous range, while the result is still a row number of the
    // grid and not an offset from fromRow.
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, grid.rowCount() - 1);
    for (int r = fromRow; r <= toRow; ++r)
        if (grid.cell(col, r) == text)
            return r;
    return -1;
}

void StringGridAutoSizeColumn(StringGridData& grid, int col, const TextWidthFunction& titleWidth,
                              const TextWidthFunction& cellWidth)
{
    int width = titleWidth(grid.cell(col, 0)) + 10;
    // In a grid of 5 rows this measures rows 1 to 3. With a title 40 wide and a widest cell of 55
    // the column becomes 65. A grid of one or two rows is sized by its title alone.
    for (int r = 1; r < grid.rowCount() - 1; ++r)
        width = std::max(width, cellWidth(grid.cell(col, r).trimmed()) + 10);
    if (width > 0)
        grid.setColWidth(col, width);
}

void StringGridAutoSizeColumns(StringGridData& grid, const TextWidthFunction& titleWidth,
                               const TextWidthFunction& cellWidth)
{
    for (int c = 0; c < grid.colCount(); ++c)
        StringGridAutoSizeColumn(grid, c, titleWidth, cellWidth);
}

void StringGridFitColumns(StringGridData& grid, const TextWidthFunction& textWidth)
{
    int total = 0;
    for (int c = 0; c < grid.colCount(); ++c) {
        int width = 10;
        for (int r = 0; r < grid.rowCount(); ++r)
            width = std::max(width, textWidth(grid.cell(c, r)));
        // With a line width of 1, columns whose widest texts measure 30 and 5 become 41 and 21,
        // since 10 is the least text width; together they take 62.
        width += grid.gridLineWidth() + 10;
        grid.setColWidth(c, width);
        total += width;
    }
    // With a client width of 100 those two columns leave 38, and the last one grows from 21 to 59.
    // The client width starts at 0, so nothing is stretched until setClientWidth has been called.
    if (total < grid.clientWidth()) {
        const int last = grid.colCount() - 1;
        grid.setColWidth(last, grid.colWidth(last) + grid.clientWidth() - total);
    }
}

QString StringGridRowText(const StringGridData& grid, int row, const QString& separator)
{
    // Cells are joined without quoting, so a separator inside a cell cannot be told from one
    // between cells. StringGridRowLine is the variant that quotes.
    QString text;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (c > 0)
            text += separator;
        text += grid.cell(c, row);
    }
    return text;
}

namespace {

// Sets the cells of a row from values, growing the grid for values beyond
// its last column.
int putRowValues(StringGridData& grid, int row, const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        // Growing through setColCount gives the other rows an empty cell in the new column as
        // well, which keeps all rows equally long.
        if (i >= grid.colCount())
            grid.setColCount(i + 1);
        grid.setCell(i, row, values[i]);
    }
    // The number of values is also the first column that was not set, where StringGridRowFromText
    // goes on clearing.
    return static_cast<int>(values.size());
}

} // namespace

void StringGridRowFromText(StringGridData& grid, int row, const QString& text)
{
    QStringList values;
    QString rest = text;
    // The loop ends when CutField has used up the text, so an empty text gives no values.
    while (!rest.isEmpty())
        values << CutField(rest, QStringLiteral(";"));
    const int next = putRowValues(grid, row, values);
    // In a grid of 5 columns, "a;b" fills columns 0 and 1, clears 2 and 3 and leaves 4 alone. When
    // there are as many values as columns, or more, nothing is cleared.
    for (int c = next; c < grid.colCount() - 1; ++c)
        grid.setCell(c, row, QString());
}

QString CellKey(const QString& section, int col, int row)
{
    // The section is added by concatenation and not through arg, so a "%1" in a section name is
    // left as it is.
    return section + QStringLiteral("%1").arg(col, 3, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0'));
}

// ---- row-line format ----

namespace {

const QChar kQuote = u'"';
const QChar kCellSeparator = u';';

// Picks the cells that cutRowLineCell and unquoted would otherwise change: a ";" would split the
// cell, leading spaces would be skipped and an opening quote would be taken as quoting.
bool needsQuotes(const QString& cell)
{
    // front() and back() require a non-empty text.
    if (cell.isEmpty())
        return false;
    return cell.contains(kCellSeparator) || cell.front() == kQuote || cell.front().isSpace() ||
           cell.back().isSpace();
}

// Used for row lines and comma text alike; both readers turn a doubled quote back into one. The
// text a"b becomes "a""b".
QString quoted(const QString& cell)
{
    QString inner = cell;
    inner.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + inner + kQuote;
}

// Cuts one cell off the front of a row line. Leading blanks are skipped; a
// cell that starts with a double quote runs to the first ";" after its
// closing quote, where a doubled quote does not close.
QString cutRowLineCell(QString& line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start] == u' ')
        ++start;
    qsizetype pos = start;
    if (pos < line.size() && line[pos] == kQuote) {
        // For the line "a;b";c the scan stops just after the second quote, at position 5, so the
        // ";" at position 2 is passed over. The cell returned is "a;b" with its quotes, and c
        // stays in the line.
        ++pos;
        while (pos < line.size()) {
            if (line[pos] == kQuote) {
                if (pos + 1 < line.size() && line[pos + 1] == kQuote) {
                    // Steps over both quotes at once, otherwise the second one would be taken as
                    // the closing quote.
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            ++pos;
        }
    }
    // For an unquoted cell pos is still at its start. When a closing quote was not found pos is at
    // the end of the line, so the search fails and the rest of the line becomes the cell.
    const qsizetype end = line.indexOf(kCellSeparator, pos);
    QString cell;
    if (end < 0) {
        cell = line.mid(start);
        // Emptying the line is what ends the loop in StringGridRowLineCells.
        line.clear();
    } else {
        cell = line.mid(start, end - start);
        line = line.mid(end + 1);
    }
    return cell;
}

QString unquoted(const QString& cell)
{
    // A lone quote is too short to be a quoted cell, and a cell with text after its closing quote
    // does not end in one; both are returned as they stand.
    if (cell.size() < 2 || cell.front() != kQuote || cell.back() != kQuote)
        return cell;
    QString inner = cell.mid(1, cell.size() - 2);
    inner.replace(QStringLiteral("\"\""), QString(kQuote));
    return inner;
}

} // namespace

QString StringGridRowLine(const StringGridData& grid, int row)
{
    QString line;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (c > 0)
            line += kCellSeparator;
        const QString cell = grid.cell(c, row);
        line += needsQuotes(cell) ? quoted(cell) : cell;
    }
    return line;
}

QStringList StringGridRowLineCells(const QString& line)
{
    QStringList cells;
    QString rest = line;
    // An empty cell at the end of a line is not returned: "a;" gives one cell. Loading still gets
    // it right because the row is cleared before the values are put in.
    while (!rest.isEmpty())
        cells << unquoted(cutRowLineCell(rest));
    return cells;
}

namespace {

const QString kColcount = QStringLiteral("Colcount");
const QString kRowcount = QStringLiteral("Rowcount");
const QString kFixedCols = QStringLiteral("FixedCols");
const QString kFixedrows = QStringLiteral("Fixedrows");

// Applies counts in the order a grid control takes them: the column and row
// counts first, then the fixed counts (which must lie below them).
// A damaged count ("rowcount=99999999") must not make a load run for ages
// or take all memory: no stored grid comes near this many cells.
constexpr qint64 kMaxStoredCells = 4'000'000;

// The counts are taken as 64-bit numbers so that the product of two int counts cannot overflow
// before it is compared.
void checkStoredSize(const TCustomIniFile& ini, const QString& section, qint64 cols, qint64 rows)
{
    if (cols * rows > kMaxStoredCells)
        throw StringGridError(QStringLiteral("Het raster in [%1] van %2 is te groot: %3 kolommen, %4 rijen")
                                  .arg(section, ini.FileName())
                                  .arg(cols)
                                  .arg(rows));
}

void applyCounts(const TCustomIniFile& ini, const QString& section, StringGridData& grid, int cols, int rows,
                 int fixedCols, int fixedRows)
{
    checkStoredSize(ini, section, cols, rows);
    // The order matters because setFixedCols checks against the present column count. Loading 12
    // columns with 6 fixed into a grid of 5 columns would be refused if the fixed count came
    // first.
    grid.setColCount(cols);
    grid.setRowCount(rows);
    grid.setFixedCols(fixedCols);
    grid.setFixedRows(fixedRows);
}

// Turns a failed write into an exception, so that the save routines need not return a result.
void saveIni(TCustomIniFile& ini)
{
    if (!ini.UpdateFile())
        throw StringGridError(
            QStringLiteral("Kan %1 niet schrijven: %2").arg(ini.FileName(), ini.LastError()));
}

} // namespace

void StringGridSaveToIni(const StringGridData& grid, const QString& iniFileName, const QString& section)
{
    TMemIniFile ini(iniFileName);
    // Without this, rows of an earlier, larger grid would stay behind: after saving 10 rows and
    // then 4, the keys "4" to "9" would still be in the section.
    ini.EraseSection(section);
    ini.WriteInteger(section, kColcount, grid.colCount());
    ini.WriteInteger(section, kRowcount, grid.rowCount());
    ini.WriteInteger(section, kFixedCols, grid.fixedCols());
    ini.WriteInteger(section, kFixedrows, grid.fixedRows());
    for (int r = 0; r < grid.rowCount(); ++r)
        ini.WriteString(section, QString::number(r), StringGridRowLine(grid, r));
    saveIni(ini);
}

void StringGridLoadFromIni(StringGridData& grid, const QString& iniFileName, const QString& section)
{
    TMemIniFile ini(iniFileName);
    // The copy also carries over the widths, current cell and client width, which the file does
    // not hold; resizeCells fits them to the loaded counts.
    StringGridData loaded = grid;
    applyCounts(ini, section, loaded, ini.ReadInteger(section, kColcount, grid.colCount()),
                ini.ReadInteger(section, kRowcount, grid.rowCount()),
                ini.ReadInteger(section, kFixedCols, grid.fixedCols()),
                ini.ReadInteger(section, kFixedrows, grid.fixedRows()));
    for (int r = 0; r < loaded.rowCount(); ++r) {
        // A stored line may have fewer cells than the grid has columns, and the copy still holds
        // the old texts. Clearing first keeps those from showing through.
        StringGridClearRow(loaded, r);
        putRowValues(loaded, r,
                     StringGridRowLineCells(ini.ReadString(section, QString::number(r), QString())));
    }
    grid = std::move(loaded);
}

// ---- cell-key format ----

void StringGridWriteIniCells(TCustomIniFile& ini, const QString& section, const StringGridData& grid)
{
    // This only sets keys in the caller's ini object; it does not call UpdateFile, so writing the
    // file is left to the caller.
    ini.WriteInteger(section, QStringLiteral("colcount"), grid.colCount());
    ini.WriteInteger(section, QStringLiteral("rowcount"), grid.rowCount());
    ini.WriteInteger(section, QStringLiteral("fixedcols"), grid.fixedCols());
    ini.WriteInteger(section, QStringLiteral("fixedrows"), grid.fixedRows());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            ini.WriteString(section, CellKey(section, c, r), grid.cell(c, r));
}

void StringGridReadIniCells(TCustomIniFile& ini, const QString& section, StringGridData& grid)
{
    StringGridData loaded = grid;
    applyCounts(ini, section, loaded, ini.ReadInteger(section, QStringLiteral("colcount"), 10),
                ini.ReadInteger(section, QStringLiteral("rowcount"), 10),
                ini.ReadInteger(section, QStringLiteral("fixedcols"), 1),
                ini.ReadInteger(section, QStringLiteral("fixedrows"), 1));
    // Every cell is assigned, if only with the default, so no old text is left and no clearing is
    // needed. Without the section the result is a 10 x 10 grid filled with "X".
    for (int r = 0; r < loaded.rowCount(); ++r)
        for (int c = 0; c < loaded.colCount(); ++c)
            loaded.setCell(c, r, ini.ReadString(section, CellKey(section, c, r), QStringLiteral("X")));
    grid = std::move(loaded);
}

// ---- list views ----

void ListViewSaveToIni(const QString& iniFileName, const QString& section, const QString& description,
                       const ListViewData& view)
{
    // All keys are set in memory and written in one go: a list of some
    // hundred cells would otherwise rewrite the file once per cell.
    TMemIniFile ini(iniFileName);
    const int cols = static_cast<int>(view.columns.size());
    ini.WriteString(section, QStringLiteral("description"), description);
    ini.WriteInteger(section, QStringLiteral("colcount"), cols);
    // The captions take row 0, so 3 items are stored as 4 rows and item 0 is found in row 1.
    ini.WriteInteger(section, QStringLiteral("rowcount"), static_cast<int>(view.items.size()) + 1);
    ini.WriteInteger(section, QStringLiteral("fixedcols"), 0);
    ini.WriteInteger(section, QStringLiteral("fixedrows"), 1);
    for (int c = 0; c < cols; ++c)
        ini.WriteString(section, CellKey(section, c, 0), view.columns[c]);
    for (int i = 0; i < view.items.size(); ++i) {
        const QStringList& item = view.items[i];
        // Column 0 is written outside the loop, so an item's caption is stored even when the view
        // has no columns. value() gives an empty text for a missing sub-item, while sub-items
        // beyond the last column are not written.
        ini.WriteString(section, CellKey(section, 0, i + 1), item.value(0));
        for (int c = 1; c < cols; ++c)
            ini.WriteString(section, CellKey(section, c, i + 1), item.value(c));
    }
    saveIni(ini);
}

void ListViewLoadFromIni(const QString& iniFileName, const QString& section, QString& description,
                         ListViewData& view)
{
    TMemIniFile ini(iniFileName);
    description = ini.ReadString(section, QStringLiteral("description"), QString());
    const int cols = ini.ReadInteger(section, QStringLiteral("colcount"), 10);
    const int rows = ini.ReadInteger(section, QStringLiteral("rowcount"), 10);
    checkStoredSize(ini, section, cols, rows);
    // Starts at 1 to pass over the caption row. A row count of 1 or less adds no items.
    for (int row = 1; row < rows; ++row) {
        QStringList item;
        item << ini.ReadString(section, CellKey(section, 0, row), QStringLiteral("X"));
        for (int c = 1; c < cols; ++c)
            item << ini.ReadString(section, CellKey(section, c, row), QStringLiteral("X"));
        view.items << item;
    }
}

// ---- comma text ----

QString CommaTextFromList(const QStringList& values)
{
    // An empty list also gives an empty line, so a single empty value needs its own form to be
    // read back as one value. In longer lists empty values stay bare: a and two empty values
    // become a,, in the text.
    if (values.size() == 1 && values.front().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    for (const QString& value : values) {
        // Blanks and control characters are included because CommaTextToList ends an unquoted
        // value at them.
        const bool quote = std::any_of(value.begin(), value.end(), [](QChar ch) {
            return ch.unicode() <= u' ' || ch == u',' || ch == kQuote;
        });
        parts << (quote ? quoted(value) : value);
    }
    return parts.join(u',');
}

QStringList CommaTextToList(const QString& text)
{
    QStringList values;
    const qsizetype n = text.size();
    // Includes the bounds check, so the loops that skip blanks stop at the end of the text.
    auto isBlank = [&](qsizetype i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= u' '; };
    qsizetype p = 0;
    while (isBlank(p))
        ++p;
    while (p < n) {
        QString value;
        if (text[p] == kQuote) {
            ++p;
            while (p < n) {
                if (text[p] == kQuote) {
                    if (p + 1 < n && text[p + 1] == kQuote) {
                        // A doubled quote inside a quoted value stands for one quote and does not
                        // end the value.
                        value += kQuote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                value += text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && text[p].unicode() > u' ' && text[p] != u',')
                ++p;
            // When a comma stands where a value should begin, start equals p and the value is
            // empty; that is how a,,b gives three values.
            value = text.mid(start, p - start);
        }
        values << value;
        while (isBlank(p))
            ++p;
        if (p < n && text[p] == u',') {
            // Here the comma is the last character, so the outer loop will not run again and the
            // empty value after it must be added now. For a,, the loop adds a and one empty value,
            // and this line adds the third.
            if (p + 1 == n)
                values << QString();
            do
                ++p;
            while (isBlank(p));
        }
    }
    return values;
}

bool StringGridSaveToCsv(const StringGridData& grid, const QString& fileName)
{
    QString text;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < grid.colCount(); ++c)
            values << grid.cell(c, r);
        text += CommaTextFromList(values) + QStringLiteral("\r\n");
    }
    QByteArray bytes;
    // When the text does not fit Windows-1252, whatever is in bytes is replaced. The byte-order
    // mark is what StringGridLoadFromCsv looks for to choose the decoding.
    if (!EncodeWindows1252(text, bytes))
        bytes = Utf8Bom() + text.toUtf8();

    QString reason;
    if (!SaveLocalFile(LocalPath(fileName), bytes, &reason))
        throw StringGridError(QStringLiteral("Kan %1 niet schrijven: %2").arg(fileName, reason));
    return true;
}

void StringGridLoadFromCsv(StringGridData& grid, const QString& fileName)
{
    QFile file(LocalPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw StringGridError(QStringLiteral("Kan %1 niet lezen: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    const QString text = bytes.startsWith(Utf8Bom()) ? QString::fromUtf8(bytes.mid(Utf8Bom().size()))
                                                     : DecodeWindows1252(bytes);
    QStringList lines = text.split(u'\n');
    // Lines may end in a bare line feed or in a carriage return and line feed.
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Removes one empty line at most, so further blank lines at the end still count as rows. An
    // empty file splits into one empty line, which goes here and leads to the error below.
    if (!lines.isEmpty() && lines.back().isEmpty()) // the line break ending the last line
        lines.removeLast();
    if (lines.isEmpty())
        throw StringGridError(QStringLiteral("%1 is leeg").arg(fileName));

    StringGridData loaded = grid;
    loaded.setRowCount(static_cast<int>(lines.size()));
    // A blank first line gives no values, and setColCount turns that 0 into 1. The fixed counts
    // come from the caller's grid and are lowered when the file is too small for them.
    loaded.setColCount(static_cast<int>(CommaTextToList(lines.front()).size()));
    for (int r = 0; r < lines.size(); ++r) {
        // Lines may be shorter than the first one; clearing removes the texts copied from the
        // caller's grid.
        StringGridClearRow(loaded, r);
        putRowValues(loaded, r, CommaTextToList(lines[r]));
    }
    grid = std::move(loaded);
}

} // namespace tavo
