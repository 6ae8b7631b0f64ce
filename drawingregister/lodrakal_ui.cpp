/*
 * Shows a calendar grid whose columns stand for dates and whose rows hold titles with numbers or
 * marks, and prints it to fit a sheet. The Axis turns dates into columns and back; changing its
 * start or step rewrites the headings and then signals OnChange. The cell texts are the only
 * store: sums, weekly amounts and drawing marks are read from and written to them through Cell and
 * SetCell. Printing takes the selection with its headings, works out one scale for it and draws it
 * cell by cell. The calendar window fills the grid with one row per drawing and keeps the margins
 * and printer in a dialog of its own.
 */
#include "drawingregister/lodrakal_ui.h"

#include "drawingregister/datamodlodradac.h"

#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tavo {

namespace {

const QString kDateFormat = QStringLiteral("d-M-yyyy");

// The last two digits, padded with a zero: 2005 gives "05" and month 3 gives "03".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
}

// Empty text both for a field the dataset does not have and when there is no current row, so a
// caller can fill a cell without testing first.
QString field(const Dataset& ds, const char* name)
{
    const Field* f = ds.FindField(QString::fromLatin1(name));
    return f && ds.CurrentIndex() >= 0 ? f->AsString() : QString();
}

// A null field gives an invalid date, so callers can tell "no date" with isValid.
QDate dateField(const Dataset& ds, const char* name)
{
    const Field* f = ds.FindField(QString::fromLatin1(name));
    return f && ds.CurrentIndex() >= 0 && !f->IsNull() ? f->AsDate() : QDate();
}

} // namespace

TVekVcalendar::TVekVcalendar(QWidget* parent) : QTableWidget(12, 52, parent)
{
    setObjectName(QStringLiteral("VekVcalendarW"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Set directly and not through SetDate, as there is no listener yet to tell. It has to come
    // before CalFill, which derives the headings from it.
    Axis.Calstart = PreviousSunday(QDate::currentDate());
    CalFill();
}

// Takes column before row, the reverse of QTableWidget's own item(row, column). A cell that was
// never written has no item and reads as empty.
QString TVekVcalendar::Cell(int ACol, int ARow) const
{
    const QTableWidgetItem* i = item(ARow, ACol);
    return i ? i->text() : QString();
}

// All writing of texts goes through here, as the look of a cell follows from its text and place:
// data cells are right-aligned and turn yellow unless they are empty or "0". The place is judged
// by FixedRows and FixedCols at the moment of writing, so after a change of either the cells keep
// their old look until they are written again. Heading backgrounds are left alone, which lets the
// month colours of CalFill survive.
void TVekVcalendar::SetCell(int ACol, int ARow, const QString& AText)
{
    QTableWidgetItem* i = item(ARow, ACol);
    if (!i) {
        i = new QTableWidgetItem;
        setItem(ARow, ACol, i);
    }
    i->setText(AText);
    const bool header = ARow < FixedRows;
    const bool data = !header && ACol >= Axis.FixedCols;
    i->setTextAlignment(data ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    if (data)
        i->setBackground(!AText.isEmpty() && AText != QLatin1String("0") ? QBrush(Qt::yellow) : QBrush());
}

// The bounds are inclusive and are cut off at the edges of the grid. Empty cells are skipped, so
// clearing a large block creates no items; a cleared data cell loses its yellow through SetCell.
void TVekVcalendar::CalClean(int Acol1, int Acol2, int Arow1, int Arow2)
{
    for (int c = std::max(0, Acol1); c <= Acol2 && c < columnCount(); ++c)
        for (int r = std::max(0, Arow1); r <= Arow2 && r < rowCount(); ++r)
            if (!Cell(c, r).isEmpty())
                SetCell(c, r, QString());
    viewport()->update();
}

double TVekVcalendar::CellNumber(int ACol, int ARow) const
{
    return StrToFloatZero(Cell(ACol, ARow));
}

// The running amount exists only as the cell's text, so it is read back, raised and formatted
// again on each call.
void TVekVcalendar::CalAdd(int ACol, int ARow, double Avalue)
{
    SetCell(ACol, ARow, FloatToStrEmpty(CellNumber(ACol, ARow) + Avalue));
}

namespace {

// "Som:" beside the grand total, where there is room for it.
void writeTotal(TVekVcalendar& grid, double total)
{
    // The corner where the last heading row meets the last title column: with 3 heading rows and 3
    // title columns that is column 2, row 2, and the label goes in column 1. With a single title
    // column the total stands alone.
    const int row = grid.FixedRows - 1, col = grid.Axis.FixedCols - 1;
    if (row < 0 || col < 0)
        return;
    grid.SetCell(col, row, FloatToStrEmpty(total));
    if (grid.FixedRows > 1 && grid.Axis.FixedCols > 1)
        grid.SetCell(col - 1, row, QStringLiteral("Som:"));
}

} // namespace

// The sums replace what stood in the last heading row. Adding starts at FixedRows, so that row is
// not counted itself and a second call gives the same result.
void TVekVcalendar::CalSum()
{
    if (FixedRows < 1)
        return;
    double total = 0;
    for (int c = Axis.FixedCols; c < columnCount(); ++c) {
        double sum = 0;
        for (int r = FixedRows; r < rowCount(); ++r)
            sum += CellNumber(c, r);
        SetCell(c, FixedRows - 1, FloatToStrEmpty(sum));
        total += sum;
    }
    writeTotal(*this, total);
    viewport()->update();
}

// Column sums go in the last heading row and row sums in the last title column, whose old texts
// are lost. Selected rows 1, 2 and 3, 4 give column sums 4 and 6, row sums 3 and 7, and a total of
// 10.
void TVekVcalendar::CalSelSum()
{
    const int sumRow = FixedRows - 1, sumCol = Axis.FixedCols - 1;
    // The old sums are cleared over the full width and height, because an earlier selection may
    // have been larger and would leave sums outside the present one.
    if (sumRow >= 0)
        CalClean(Axis.FixedCols, columnCount() - 1, sumRow, sumRow);
    if (sumCol >= 0)
        CalClean(sumCol, sumCol, FixedRows, rowCount() - 1);
    const Block sel = Selection();
    double total = 0;
    for (int c = sel.Left; c <= sel.Right; ++c) {
        double sum = 0;
        for (int r = sel.Top; r <= sel.Bottom; ++r)
            sum += CellNumber(c, r);
        if (sumRow >= 0)
            SetCell(c, sumRow, FloatToStrEmpty(sum));
        total += sum;
    }
    if (sumCol >= 0)
        for (int r = sel.Top; r <= sel.Bottom; ++r) {
            double sum = 0;
            for (int c = sel.Left; c <= sel.Right; ++c)
                sum += CellNumber(c, r);
            SetCell(sumCol, r, FloatToStrEmpty(sum));
        }
    writeTotal(*this, total);
    viewport()->update();
}

// Writes in each head row the sums of the rows below it up to the next head. A head is a row with
// text in column 1, and the first data row is taken as one without a test. With data rows 3 to 9
// and text in rows 3 and 7, row 3 gets the sum of rows 4 to 6 and row 7 that of rows 8 and 9. A
// head in the last row has no group and is left as it is.
void TVekVcalendar::CalSubtot()
{
    const int last = rowCount() - 1;
    const auto isHead = [this](int r) { return !Cell(1, r).isEmpty(); };
    int head = FixedRows;
    while (head < last) {
        // the next head is looked for from the second row after this one,
        // so a group has at least one row
        int next = head + 2;
        while (next <= last && !isHead(next))
            ++next;
        const int groupEnd = std::min(next - 1, last);
        for (int c = Axis.FixedCols; c < columnCount(); ++c) {
            double sum = 0;
            for (int r = head + 1; r <= groupEnd; ++r)
                sum += CellNumber(c, r);
            SetCell(c, head, FloatToStrEmpty(sum));
        }
        head = next;
    }
    viewport()->update();
}

// A week begins on the weekday of Calstart, whichever that is. An invalid date comes back
// unchanged.
QDate TVekVcalendar::roundToWeekStart(const QDate& ADate) const
{
    if (!ADate.isValid() || !Axis.Calstart.isValid())
        return ADate;
    // In C++ the remainder of a negative number is negative, so 7 is added and the remainder taken
    // again for dates before Calstart. With Calstart on Sunday 7-1-2024, 3-1-2024 is -4 days away;
    // that becomes 3, and the week start is 31-12-2023.
    const qint64 off = ((Axis.Calstart.daysTo(ADate) % 7) + 7) % 7;
    return ADate.addDays(-off);
}

// Counts from week start to week start, so the end's own week is not included: with weeks from
// Sunday, 10-1-2024 to 24-1-2024 runs from 7-1 to 21-1 and gives 2. The minimum of 1 lets
// Calverdeel divide by it, also for reversed or invalid dates.
int TVekVcalendar::weekcount(const QDate& startD, const QDate& eindD) const
{
    return std::max<int>(1, int(roundToWeekStart(startD).daysTo(roundToWeekStart(eindD)) / 7));
}

namespace {

// Adds `amount` to the row's cell of every week from the start's week up to
// the end's week that the grid shows.
bool addPerWeek(TVekVcalendar& grid, int ARow, const QDate& startD, const QDate& eindD, double amount)
{
    // From here on the period is s up to but not including e, the same bounds weekcount uses. The
    // result tells whether a cell was changed.
    const QDate s = grid.roundToWeekStart(startD), e = grid.roundToWeekStart(eindD);
    const QDate calstart = grid.Axis.Calstart;
    if (!s.isValid() || !e.isValid() || !calstart.isValid() || ARow < 0 || ARow >= grid.rowCount())
        return false;
    // The first day after the last column: 51 day columns of 7 days end 357 days after Calstart.
    const QDate gridEnd =
        calstart.addDays(qint64(grid.Axis.CalStep) * (grid.columnCount() - grid.Axis.FixedCols));
    bool added = false;
    // Starts at the grid's first week when the period began earlier, so weeks before the grid are
    // not walked through. The steps are 7 days whatever CalStep is.
    for (QDate d = grid.roundToWeekStart(std::max(s, calstart)); d < eindD && d < gridEnd; d = d.addDays(7)) {
        if (d < s || d >= e)
            continue;
        const int col = grid.Axis.getCol(d);
        if (col < 0)
            continue;
        // Added and not overwritten, so several periods on one row, or several weeks that share a
        // column, pile up.
        grid.CalAdd(col, ARow, amount);
        added = true;
    }
    return added;
}

} // namespace

// Gives the full weeksom to each week it reaches, where Calverdeel divides one amount over the
// weeks.
bool TVekVcalendar::Caldeel(int ARow, const QDate& startD, const QDate& eindD, double weeksom)
{
    return addPerWeek(*this, ARow, startD, eindD, weeksom);
}

// Divides by all weeks of the period, also those the grid does not show, so the visible cells may
// hold part of the amount. Each week gets a whole number, and the weeks together can differ from
// bedrag: 100 over 3 weeks is 33 a week, 99 in all.
bool TVekVcalendar::Calverdeel(int ARow, const QDate& startD, const QDate& eindD, double bedrag)
{
    const int weeks = weekcount(startD, eindD);
    double perWeek = std::nearbyint(bedrag / weeks);
    if (bedrag != 0 && perWeek == 0)
        perWeek = 1;
    return addPerWeek(*this, ARow, startD, eindD, perWeek);
}

// The headings are renewed before OnChange, so a listener sees the new dates. Numbers and marks
// already in the grid stay in their columns and do not move along with the dates; they have to be
// filled in again.
void TVekVcalendar::SetDate(const QDate& AValue)
{
    Axis.Calstart = AValue;
    CalFill();
    emit OnChange();
}

void TVekVcalendar::SetCalStep(int AStep)
{
    Axis.CalStep = AStep;
    CalFill();
    emit OnChange();
}

// A day the current month does not have, such as 31 in April, is ignored without a signal.
void TVekVcalendar::SetCalstartday(int ADay)
{
    const QDate d(Axis.Calstart.year(), Axis.Calstart.month(), ADay);
    if (d.isValid())
        SetDate(d);
}

// Keeps the day, so from 31 March a change to month 4 gives no valid date and nothing happens.
void TVekVcalendar::SetCalstartmonth(int AMonth)
{
    const QDate d(Axis.Calstart.year(), AMonth, Axis.Calstart.day());
    if (d.isValid())
        SetDate(d);
}

// From 29-2-2024 a change to 2023 is likewise ignored.
void TVekVcalendar::SetCalstartyear(int AYear)
{
    const QDate d(AYear, Axis.Calstart.month(), Axis.Calstart.day());
    if (d.isValid())
        SetDate(d);
}

void TVekVcalendar::CalFill()
{
    // The Axis does not see the widget, so it is told the number of columns before dates are asked
    // of it.
    Axis.ColCount = columnCount();
    const QLocale dutch(QLocale::Dutch);
    // Year and month of the first day in the corner: a start on 7-1-2024 gives "24/01".
    SetCell(0, 0, twoDigits(Axis.Calstart.year()) + QLatin1Char('/') + twoDigits(Axis.Calstart.month()));
    for (int col = Axis.FixedCols; col < columnCount(); ++col) {
        const QDate d = Axis.getColdate(col);
        const QList<QPair<int, QString>> kinds = {
            {RowDate, d.toString(kDateFormat)},
            {RowYear, twoDigits(d.year())},
            {RowMonth, dutch.monthName(d.month(), QLocale::ShortFormat)},
            {RowDay, twoDigits(d.day())},
            {RowDayOfWeek, dutch.dayName(d.dayOfWeek(), QLocale::ShortFormat)},
            {RowWeek, QString::number(CalendarWeekNumber(d))}};
        // A heading kind whose row is negative or beyond the grid is left out, which is how a
        // heading is switched off.
        for (const auto& kind : kinds)
            if (kind.first >= 0 && kind.first < rowCount())
                SetCell(col, kind.first, kind.second);
        // Odd months in silver, so the months stand apart.
        const bool odd = d.month() % 2 == 1;
        // Done after the texts, because a cell has no item to colour until SetCell has made one.
        // December is even and January odd, so the alternation also holds over the turn of the
        // year.
        for (int row = 0; row < FixedRows && row < rowCount(); ++row)
            if (QTableWidgetItem* i = item(row, col))
                i->setBackground(odd ? QBrush(QColor(192, 192, 192)) : QBrush());
    }
    viewport()->update();
}

// Finds one size for all day columns and rows from the largest text. With AHeadersOnly the heading
// rows alone decide, so longer data may be cut off; otherwise the last heading row and the data
// rows decide.
void TVekVcalendar::uitlijnen(bool AHeadersOnly)
{
    const QFontMetrics fm(font());
    int height = 0, width = 0;
    const int firstRow = AHeadersOnly ? 0 : std::max(0, FixedRows - 1);
    const int lastRow = AHeadersOnly ? FixedRows - 1 : rowCount() - 1;
    for (int col = Axis.FixedCols; col < columnCount(); ++col)
        for (int row = firstRow; row <= lastRow && row < rowCount(); ++row)
            if (!Cell(col, row).isEmpty()) {
                height = std::max(height, fm.height());
                width = std::max(width, fm.horizontalAdvance(Cell(col, row)));
            }
    verticalHeader()->setDefaultSectionSize(height > 0 ? height + 4 : 16);
    // The default size is applied to all columns at once, so the title columns must get their own
    // width after it. A widest text of 40 pixels gives 52; without any text the columns become 24.
    horizontalHeader()->setDefaultSectionSize(width > 0 ? width + 12 : 24);
    // The title columns as wide as their widest text.
    const int titles = AHeadersOnly ? Axis.FixedCols : 2;
    for (int col = 0; col < titles && col < columnCount(); ++col) {
        int widest = 0;
        for (int row = 0; row < rowCount(); ++row)
            widest = std::max(widest, fm.horizontalAdvance(Cell(col, row)));
        setColumnWidth(col, widest + 12);
    }
}

// The smallest block around all selected ranges, cut down to the data cells. With 3 title columns
// and 3 heading rows, columns 1 to 4 of rows 3 to 5 plus columns 8 to 9 of rows 4 to 7 give
// columns 3 to 9 of rows 3 to 7, the unselected cells between them included.
TVekVcalendar::Block TVekVcalendar::Selection() const
{
    Block b;
    bool any = false;
    for (const QTableWidgetSelectionRange& r : selectedRanges()) {
        const int left = std::max(r.leftColumn(), Axis.FixedCols), top = std::max(r.topRow(), FixedRows);
        if (r.rightColumn() < left || r.bottomRow() < top)
            continue;
        b.Left = any ? std::min(b.Left, left) : left;
        b.Top = any ? std::min(b.Top, top) : top;
        b.Right = any ? std::max(b.Right, r.rightColumn()) : r.rightColumn();
        b.Bottom = any ? std::max(b.Bottom, r.bottomRow()) : r.bottomRow();
        any = true;
    }
    // Nothing selected, or headings alone, means the whole data area. The order is left, right,
    // top, bottom.
    if (!any)
        b = {Axis.FixedCols, columnCount() - 1, FixedRows, rowCount() - 1};
    return b;
}

// Screen pixels, both ends included. A last column before the first gives 0, as for a grid without
// title columns.
int TVekVcalendar::Getwidth(int AColFirst, int AColLast) const
{
    int w = 0;
    for (int c = AColFirst; c <= AColLast && c < columnCount(); ++c)
        w += columnWidth(c);
    return w;
}

int TVekVcalendar::Getheight(int ARowFirst, int ARowLast) const
{
    int h = 0;
    for (int r = ARowFirst; r <= ARowLast && r < rowCount(); ++r)
        h += rowHeight(r);
    return h;
}

int TVekVcalendar::getMaxWidth(const Block& ABlock) const
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (int c = ABlock.Left; c <= ABlock.Right; ++c)
        for (int r = ABlock.Top; r <= ABlock.Bottom; ++r)
            widest = std::max(widest, fm.horizontalAdvance(Cell(c, r)));
    return widest;
}

// The grid has one font, so the first cell with text settles the height; 0 means the block is
// empty.
int TVekVcalendar::getMaxHeight(const Block& ABlock) const
{
    const QFontMetrics fm(font());
    for (int c = ABlock.Left; c <= ABlock.Right; ++c)
        for (int r = ABlock.Top; r <= ABlock.Bottom; ++r)
            if (!Cell(c, r).isEmpty())
                return fm.height();
    return 0;
}

// The headings are printed along with the selection, so they count in both sizes. The smaller
// ratio wins: 1000 by 500 pixels on a space of 2000 by 1500 gives 2 and 3, so the scale is 2.
double TVekVcalendar::GetScale(double AMaxWidth, double AMaxHeight) const
{
    const Block sel = Selection();
    const int w = Getwidth(0, Axis.FixedCols - 1) + Getwidth(sel.Left, sel.Right);
    const int h = Getheight(0, FixedRows - 1) + Getheight(sel.Top, sel.Bottom);
    double scale = w > 0 ? AMaxWidth / w : 1.0;
    if (h > 0)
        scale = std::min(scale, AMaxHeight / h);
    return scale;
}

// AOffset is in unscaled grid units; the scaling happens here, once. The frame reaches one unit
// outside the cell on all sides and printRange leaves one unit between cells, so neighbouring
// frames overlap instead of leaving a gap: a cell at 10 of width 64 is framed from 9 to 75, the
// next from 74.
void TVekVcalendar::PrintCell(QPointF AOffset, int ACol, int ARow, QPainter& ACanvas, double AscaleFact) const
{
    const double p = 1.0;
    const QRectF cell(QPointF(AOffset.x() - p, AOffset.y() - p) * AscaleFact,
                      QPointF(AOffset.x() + columnWidth(ACol) + p, AOffset.y() + rowHeight(ARow) + p) *
                          AscaleFact);
    ACanvas.drawRect(cell);
    const QString text = Cell(ACol, ARow);
    if (text.isEmpty())
        return;
    const double q = std::nearbyint(AscaleFact * p);
    const QRectF box = cell.adjusted(q, q, -q, -q);
    // day columns: numbers right-aligned in the lower header rows and below
    Qt::Alignment align = Qt::AlignLeft;
    if (ACol >= Axis.FixedCols)
        align = ARow >= FixedRows - 2 ? Qt::AlignRight : Qt::AlignHCenter;
    ACanvas.save();
    // Cuts off text that is wider than its cell. The clip lies between save and restore, as it
    // would otherwise also cut the frames of the cells drawn later.
    ACanvas.setClipRect(box);
    ACanvas.drawText(box, int(align | Qt::AlignTop), text);
    ACanvas.restore();
}

// Goes down each column and then one to the right, so the height starts again at the top for each
// column. An empty block, with its end before its start, prints nothing.
void TVekVcalendar::printRange(const Block& ABlock, QPointF AOffset, QPainter& ACanvas,
                               double AscaleFact) const
{
    const double p = 1.0;
    QPointF at = AOffset;
    for (int c = ABlock.Left; c <= ABlock.Right; ++c) {
        at.setY(AOffset.y());
        for (int r = ABlock.Top; r <= ABlock.Bottom; ++r) {
            PrintCell(at, c, r, ACanvas, AscaleFact);
            at.ry() += rowHeight(r) + p;
        }
        at.rx() += columnWidth(c) + p;
    }
}

void TVekVcalendar::PrintSelOnScale(QPointF ABorderPoint, QPainter& ACanvas, double AscaleFact) const
{
    const double p = 1.0;
    QPen pen = ACanvas.pen();
    pen.setWidthF(p);
    ACanvas.setPen(pen);
    // One unit inward, because the frames reach one unit outside their cells.
    const QPointF start = ABorderPoint + QPointF(p, p);
    const Block sel = Selection();
    const Block corner{0, Axis.FixedCols - 1, 0, FixedRows - 1};
    printRange(corner, start, ACanvas, AscaleFact);
    // the selection right of and below the corner, one pen width further
    const QPointF body(start.x() + Getwidth(0, Axis.FixedCols - 1) + Axis.FixedCols * p + p,
                       start.y() + Getheight(0, FixedRows - 1) + FixedRows * p + p);
    printRange(sel, body, ACanvas, AscaleFact);
    // The day headings take the body's x and the titles its y, so both stay in line with the
    // selected cells even when these lie far from the corner in the grid.
    printRange({sel.Left, sel.Right, 0, FixedRows - 1}, QPointF(body.x(), start.y()), ACanvas, AscaleFact);
    printRange({0, Axis.FixedCols - 1, sel.Top, sel.Bottom}, QPointF(start.x(), body.y()), ACanvas,
               AscaleFact);
}

// ABorder is in millimetres. False means that the painter could not start on the printer or could
// not finish.
bool TVekVcalendar::PrintSelToFit(QPrinter& APrinter, const QMarginsF& ABorder) const
{
    QPainter painter;
    if (!painter.begin(&APrinter))
        return false;
    const QRect page = APrinter.pageLayout().fullRectPixels(APrinter.resolution());
    // Dots per inch to dots per millimetre: at 300 dpi a margin of 30 mm is about 354 dots.
    const double perMm = APrinter.resolution() / 25.4;
    const QMarginsF m(ABorder.left() * perMm, ABorder.top() * perMm, ABorder.right() * perMm,
                      ABorder.bottom() * perMm);
    // the painter starts at the printable area; the margins count from the sheet's edge
    const QRect paintable = APrinter.pageLayout().paintRectPixels(APrinter.resolution());
    const double scale = GetScale(page.width() - m.left() - m.right(), page.height() - m.top() - m.bottom());
    QFont f = font();
    // The text is not scaled by the painter, so the font gets the scaled size itself: a height of
    // 16 at scale 5 gives 64 pixels. The minimum of 1 is there because a pixel size must be above
    // 0.
    f.setPixelSize(std::max(1, int(std::lround(std::abs(QFontMetricsF(font()).height() * scale * 0.8)))));
    painter.setFont(f);
    // Divided by the scale because PrintCell multiplies the offset by it again. A margin of 354
    // dots with 54 unprintable ones at scale 5 gives 60, plus 1.
    const QPointF border(std::lround((m.left() - paintable.left()) / scale) + 1,
                         std::lround((m.top() - paintable.top()) / scale) + 1);
    PrintSelOnScale(border, painter, scale);
    return painter.end();
}

// The four margin boxes stand around a white sheet, on the side they belong to, and hold whole
// millimetres.
TFormPrin::TFormPrin(QWidget* parent) : QDialog(parent), m_printer(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("FormPrin"));
    setWindowTitle(QStringLiteral("Printerinstelling"));
    auto* grid = new QGridLayout(this);
    const auto box = [this](const QString& name, const QString& hint, int value) {
        auto* b = new QSpinBox(this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setRange(-9999, 9999);
        b->setValue(value);
        b->setSuffix(QStringLiteral(" mm"));
        return b;
    };
    EditTop = box(QStringLiteral("EditTop"), QStringLiteral("bovenmarge"), 30);
    EditLeft = box(QStringLiteral("EditLeft"), QStringLiteral("linkermarge"), 30);
    EditRight = box(QStringLiteral("EditRight"), QStringLiteral("rechtermarge"), 10);
    EditBottom = box(QStringLiteral("EditBottom"), QStringLiteral("ondermarge"), 30);
    auto* sheet = new QLabel(QStringLiteral("blad"), this);
    sheet->setObjectName(QStringLiteral("Panelblad"));
    sheet->setAlignment(Qt::AlignCenter);
    sheet->setFrameShape(QFrame::Box);
    sheet->setMinimumSize(120, 160);
    sheet->setAutoFillBackground(true);
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, Qt::white);
    sheet->setPalette(white);
    grid->addWidget(EditTop, 0, 1, Qt::AlignCenter);
    grid->addWidget(EditLeft, 1, 0, Qt::AlignVCenter);
    grid->addWidget(sheet, 1, 1);
    grid->addWidget(EditRight, 1, 2, Qt::AlignVCenter);
    grid->addWidget(EditBottom, 2, 1, Qt::AlignCenter);
    auto* setup = new QPushButton(QStringLiteral("Setup"), this);
    setup->setObjectName(QStringLiteral("BtnPrinterSetup"));
    setup->setToolTip(QStringLiteral("Printer kiezen"));
    connect(setup, &QPushButton::clicked, this, &TFormPrin::BtnPrinterSetupClick);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(setup, 3, 0);
    grid->addWidget(ok, 3, 2);
}

// Defined here, where QPrinter is a complete type, which the unique_ptr needs in order to delete
// it.
TFormPrin::~TFormPrin() = default;

// QMarginsF takes left, top, right, bottom; the values are the millimetres PrintSelToFit expects.
QMarginsF TFormPrin::Margins() const
{
    return QMarginsF(EditLeft->value(), EditTop->value(), EditRight->value(), EditBottom->value());
}

// True after a printer was accepted in the setup, even when the system has no default printer.
bool TFormPrin::HasPrinter() const
{
    return m_chosen || !QPrinterInfo::defaultPrinter().isNull();
}

// The print dialog works on m_printer itself, so the choice holds for later prints. Cancel does
// not undo an earlier choice.
void TFormPrin::BtnPrinterSetupClick()
{
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_chosen = true;
}

TFormKal::TFormKal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormKal"));
    setWindowTitle(QStringLiteral("Kalender"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    VekVcalendarW = new TVekVcalendar;
    VekVcalendarW->Axis.FixedCols = 1;
    // A column per step, so that a column holds the marks of its whole week
    // and a year of drawings fits in the grid.
    VekVcalendarW->Axis.CalRange = 1;
    // Comes after the Axis settings, because SetDate fills the headings and uses them in doing so.
    VekVcalendarW->SetDate(PreviousSunday(QDate::currentDate()));
    const auto button = [this, bar](const QString& caption, const QString& name,
                                    const std::function<void()>& act) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, act);
        bar->addWidget(b);
        return b;
    };
    // 364 days is exactly 52 weeks, so the first column stays on the same weekday; 365 would shift
    // it.
    button(QStringLiteral("<<"), QStringLiteral("ButtonYearBack"), [this] { move(-364); });
    button(QStringLiteral("<"), QStringLiteral("ButtonBack"), [this] { move(-VekVcalendarW->Axis.CalStep); });
    button(QStringLiteral(">"), QStringLiteral("ButtonForward"),
           [this] { move(VekVcalendarW->Axis.CalStep); });
    button(QStringLiteral(">>"), QStringLiteral("ButtonYearForward"), [this] { move(364); });
    // The caption names the step the next click gives, not the present one: at 7 days it reads "4
    // weken", and a click sets 28 and changes it to "1 week". The arrow buttons read CalStep when
    // clicked and so follow along.
    ButtonWeeks = button(QStringLiteral("4 weken"), QStringLiteral("ButtonWeeks"), [this] {
        const bool four = VekVcalendarW->Axis.CalStep == 7;
        VekVcalendarW->SetCalStep(four ? 28 : 7);
        ButtonWeeks->setText(four ? QStringLiteral("1 week") : QStringLiteral("4 weken"));
    });
    button(QStringLiteral("smalst"), QStringLiteral("ButtonNarrow"),
           [this] { VekVcalendarW->uitlijnen(true); });
    // Made once and owned by the window, so margins and printer are kept from one print to the
    // next.
    m_prin = new TFormPrin(this);
    button(QStringLiteral("PrtFit"), QStringLiteral("ButtonPrtFit"), [this] {
        PrtFitClick();
    })->setToolTip(QStringLiteral("Selectie passend afdrukken"));
    button(QStringLiteral("Marges"), QStringLiteral("ButtonPrinterSettings"), [this] {
        m_prin->exec();
    })->setToolTip(QStringLiteral("Marges en printer"));
    button(QStringLiteral("Font"), QStringLiteral("ButtonFont"), [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, VekVcalendarW->font(), this, QStringLiteral("Font"));
        if (ok)
            VekVcalendarW->setFont(f);
    })->setToolTip(QStringLiteral("Lettertype van de kalender"));
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addWidget(VekVcalendarW, 1);
    resize(1000, 560);
}

// False both when the user cancels the file choice, without a message, and when printing fails,
// with one.
bool TFormKal::PrtFitClick()
{
    QPrinter& printer = m_prin->Printer();
    if (!m_prin->HasPrinter()) {
        // no printer on this desktop: the page goes to a PDF file
        FileDialogRequest request;
        request.caption = QStringLiteral("Kalender afdrukken naar PDF");
        request.fileName = QStringLiteral("kalender.pdf");
        request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        request.defaultExt = QStringLiteral("pdf");
        const QString file = CurrentUserInteraction().SaveFileName(request);
        if (file.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(LocalPath(file));
    }
    // Set before printing, since PrintSelToFit takes the sheet's size from the printer to work out
    // the scale.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!VekVcalendarW->PrintSelToFit(printer, m_prin->Margins())) {
        ShowMessage(QStringLiteral("Afdrukken is mislukt"));
        return false;
    }
    return true;
}

void TFormKal::move(int ADays)
{
    VekVcalendarW->SetDate(VekVcalendarW->Getdate().addDays(ADays));
}

// Walks through the drawings of the current project and the changes of each, giving every drawing
// a row with its marks. Marks are placed by the dates the grid shows at that moment, so after the
// calendar is moved it must be called again.
void TFormKal::FillCalendarFromDrawings(TDataModLodraDAC& ADM)
{
    TVekVcalendar* grid = VekVcalendarW;
    const int fixedRows = grid->FixedRows;
    const int fixedCols = 3; // number, subject, date
    for (int row = fixedRows; row < grid->rowCount(); ++row)
        for (int col = 0; col < grid->columnCount(); ++col)
            grid->SetCell(col, row, QString());
    // The title columns hold the drawing; the days start after them.
    grid->Axis.FixedCols = fixedCols;
    // With fewer title columns before, columns 1 and 2 may still hold date headings, and CalFill
    // writes from FixedCols on and does not clear them.
    for (int row = 0; row < fixedRows; ++row)
        for (int col = 0; col < fixedCols; ++col)
            grid->SetCell(col, row, QString());
    grid->CalFill();
    grid->SetCell(0, 0, field(ADM.TablePrnr, "prnr"));
    grid->SetCell(1, 0, field(ADM.TablePrnr, "promschr"));
    grid->SetCell(2, 0, QDate::currentDate().toString(kDateFormat));
    // Limits outside the expected dates, so the first date found replaces them. At the end they
    // are recognised by their year and turned into invalid dates.
    QDate earliest(9999, 12, 31), latest(1900, 2, 2);
    Dataset& tek = ADM.TableTek;
    Dataset& wijz = ADM.TableWijz;
    // Drops the rows of the previous filling; the loop adds one for each drawing.
    grid->setRowCount(fixedRows);
    if (!tek.Active())
        return;
    // The loop moves the current drawing, so its place is kept here and restored at the end if the
    // bookmark is still valid.
    const QByteArray here = tek.GetBookmark();
    // Appends to the cell, so marks that share a column stand side by side: a drawing date and a
    // change A give "XA". A date without a column is left out, but it still counts for the period.
    const auto mark = [grid](const QDate& date, int row, const QString& letter) {
        const int col = grid->Axis.getCol(date);
        if (col >= 0)
            grid->SetCell(col, row, grid->Cell(col, row) + letter);
    };
    for (tek.First(); !tek.Eof(); tek.Next()) {
        const int row = grid->rowCount();
        grid->setRowCount(row + 1);
        const QDate drawn = dateField(tek, "tekdat");
        grid->SetCell(0, row, field(tek, "tnr"));
        grid->SetCell(1, row, field(tek, "onderw"));
        // A drawing without a date shows today's date in its title, but gets no X and does not
        // affect the period.
        grid->SetCell(2, row, (drawn.isValid() ? drawn : QDate::currentDate()).toString(kDateFormat));
        if (drawn.isValid()) {
            earliest = std::min(earliest, drawn);
            latest = std::max(latest, drawn);
            mark(drawn, row, QStringLiteral("X"));
        }
        if (wijz.Active()) {
            // Relies on TableWijz holding the changes of the drawing that is current in TableTek,
            // so it has to run inside the outer loop.
            for (wijz.First(); !wijz.Eof(); wijz.Next()) {
                const QDate changed = dateField(wijz, "wijzdat");
                if (!changed.isValid())
                    continue;
                // A change can move the end of the period but not its start, which comes from the
                // drawing dates alone.
                latest = std::max(latest, changed);
                mark(changed, row, field(wijz, "wijz"));
            }
        }
        // Written inside the loop, so a project without drawings gets no period in its headings.
        grid->SetCell(1, 1, QStringLiteral("van:"));
        grid->SetCell(2, 1, earliest.toString(kDateFormat));
        grid->SetCell(1, 2, QStringLiteral("tot:"));
        grid->SetCell(2, 2, latest.toString(kDateFormat));
    }
    m_earliest = earliest.year() == 9999 ? QDate() : earliest;
    m_latest = latest.isValid() && latest.year() > 1900 ? latest : QDate();
    if (!here.isEmpty() && tek.BookmarkValid(here))
        tek.GotoBookmark(here);
}

} // namespace tavo
