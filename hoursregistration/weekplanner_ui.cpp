/*
 * Paints a week grid of quarter-hour cells and turns mouse and key input into selections and block
 * edits. Painting and hit testing both rest on CellRect and ItemRect, so what is drawn and what
 * the mouse finds stay in step with the scroll bar. A press records the starting cell and a copy
 * of the block, moves edit the entry in m_items directly, and the release reports the outcome
 * through commit. A selected block lives in m_selectedId, which only setSelectedItem changes; a
 * span of cells lives in m_selPos, m_selAnchor and m_selCursor.
 */
#include "hoursregistration/weekplanner_ui.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace tavo {

namespace {
constexpr int kWorkBegin = 32; // 08:00
constexpr int kWorkEnd = 72;   // 18:00
constexpr int kEdge = 4;       // pixels of a block's edge that stretch it
const QStringList kDayNames = {QStringLiteral("Zo"), QStringLiteral("Ma"), QStringLiteral("Di"),
                               QStringLiteral("Wo"), QStringLiteral("Do"), QStringLiteral("Vr"),
                               QStringLiteral("Za")};
} // namespace

TWeekPlanner::TWeekPlanner(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("DBPlanner1"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events arrive only while a button is down, and mouseMoveEvent could
    // not change the cursor shape on hover.
    viewport()->setMouseTracking(true);
    m_caption = QStringLiteral("Weekbrief  (INS= item invoegen item - DEL = wissen - F5 = verversen)");
    setMinimumSize(500, 300);
}

void TWeekPlanner::SetDay(const QDate& monday)
{
    m_day = monday;
    viewport()->update();
}

void TWeekPlanner::SetPositions(int positions)
{
    // columnWidth divides by this count, so it must not drop below one. The selected column is
    // pulled back when the last columns disappear.
    m_positions = qMax(1, positions);
    m_selPos = qMin(m_selPos, m_positions - 1);
    viewport()->update();
}

void TWeekPlanner::SetItems(const QVector<TPlannerItem>& items)
{
    m_items = items;
    // A selected block that is missing from the new list is deselected, which emits itemLeft. If
    // its id is still present the selection stays and no signal goes out.
    if (!m_selectedId.isEmpty() && itemIndex(m_selectedId) < 0)
        setSelectedItem(QString());
    viewport()->update();
}

// endCell is exclusive, while m_selCursor holds the last cell itself: 32 to 36 stores anchor 32
// and cursor 35, and SelEnd gives 36 again. An empty or reversed span becomes the single cell
// beginCell.
void TWeekPlanner::SetSelection(int position, int beginCell, int endCell)
{
    m_selPos = std::clamp(position, 0, m_positions - 1);
    m_selAnchor = std::clamp(beginCell, 0, kCellsPerDay - 1);
    m_selCursor = std::clamp(endCell - 1, m_selAnchor, kCellsPerDay - 1);
    viewport()->update();
}

void TWeekPlanner::SelectItem(const QString& id)
{
    // An id that is not in m_items clears the selection, because setSelectedItem indexes the list
    // with the id it is given.
    setSelectedItem(itemIndex(id) >= 0 ? id : QString());
}

void TWeekPlanner::UnselectAll()
{
    setSelectedItem(QString());
}

// Switching from one block to another emits itemLeft first and itemEntered second; selecting the
// same id again emits nothing. m_selectedId already holds the new id when itemLeft goes out.
void TWeekPlanner::setSelectedItem(const QString& id)
{
    if (id == m_selectedId)
        return;
    const QString old = m_selectedId;
    m_selectedId = id;
    if (!old.isEmpty())
        emit itemLeft(old);
    if (!id.isEmpty()) {
        const TPlannerItem& item = m_items[itemIndex(id)];
        // the cell cursor follows the block, so Insert adds after it
        m_selPos = item.position;
        m_selAnchor = m_selCursor = qMax(0, item.endCell - 1);
        emit itemEntered(id);
    }
    viewport()->update();
}

int TWeekPlanner::columnWidth() const
{
    // Integer division can leave a few pixels to the right of the last column. The minimum of 20
    // keeps columns usable in a narrow viewport and the divisor in columnAt above zero.
    return qMax(20, (viewport()->width() - TimeColumnWidth()) / m_positions);
}

// The result moves with the scroll bar and may lie outside the visible body. With 18-pixel cells,
// cell 32 starts at 60 + 576 = 636 unscrolled, and at 60, right below the header, when scrolled by
// 576.
QRect TWeekPlanner::CellRect(int position, int cell) const
{
    const int x = TimeColumnWidth() + position * columnWidth();
    const int y = HeaderHeight() + cell * m_cellHeight - verticalScrollBar()->value();
    return QRect(x, y, columnWidth(), m_cellHeight);
}

int TWeekPlanner::columnAt(int x) const
{
    if (x < TimeColumnWidth())
        return -1;
    // The strip right of the last column gives an index of m_positions or more, which is reported
    // as outside too.
    const int c = (x - TimeColumnWidth()) / columnWidth();
    return c < m_positions ? c : -1;
}

int TWeekPlanner::cellAt(int y) const
{
    // The inverse of CellRect: at scroll value 576, y = 80 gives (80 - 60 + 576) / 18 = 33. The
    // clamp lets a drag that leaves the widget end on the first or last cell of the day.
    const int c = (y - HeaderHeight() + verticalScrollBar()->value()) / m_cellHeight;
    return std::clamp(c, 0, kCellsPerDay - 1);
}

int TWeekPlanner::itemIndex(const QString& id) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id)
            return i;
    return -1;
}

void TWeekPlanner::lane(int index, double* left, double* width) const
{
    // the blocks of the day that overlap this one, each its own lane in
    // order of start; a block alone takes the whole column
    const TPlannerItem& me = m_items[index];
    QVector<int> group;
    for (int i = 0; i < m_items.size(); ++i) {
        const TPlannerItem& o = m_items[i];
        // Cells are half-open, so a block ending at 36 and one beginning at 36 do not overlap. A
        // block of at least one cell overlaps itself, which puts index in its own group.
        if (o.position == me.position && o.beginCell < me.endCell && me.beginCell < o.endCell)
            group << i;
    }
    // The stable sort keeps blocks with the same start in list order, so they do not swap lanes
    // between repaints. Two blocks 32-40 and 36-44 each get width 0.5, at left 0 and 0.5.
    std::stable_sort(group.begin(), group.end(),
                     [this](int a, int b) { return m_items[a].beginCell < m_items[b].beginCell; });
    const int lanes = static_cast<int>(group.size());
    *width = 1.0 / lanes;
    *left = group.indexOf(index) * *width;
}

QRect TWeekPlanner::ItemRect(const QString& id) const
{
    const int i = itemIndex(id);
    if (i < 0)
        return {};
    const TPlannerItem& item = m_items[i];
    double left = 0, width = 1;
    lane(i, &left, &width);
    const QRect top = CellRect(item.position, item.beginCell);
    // Three pixels stay free on each side of the column. In a column of 100 pixels the inner width
    // is 94, so the second of two lanes starts at 3 + 47 = 50 and is 45 wide.
    const int inner = top.width() - 6;
    // A block without length is still given the height of one cell, so that it can be seen and
    // clicked.
    const int h = qMax(1, item.endCell - item.beginCell) * m_cellHeight;
    return QRect(top.x() + 3 + int(left * inner), top.y() + 1, qMax(8, int(width * inner) - 2), h - 2);
}

int TWeekPlanner::itemAt(const QPoint& pos, Drag* edge) const
{
    // the last drawn block is the one on top
    for (int i = m_items.size() - 1; i >= 0; --i) {
        const QRect r = ItemRect(m_items[i].id);
        if (!r.contains(pos))
            continue;
        // A one-cell block is 16 pixels high: its first five rows stretch the top, its last five
        // the bottom, and the six between move it. The bottom is tested first, so it wins if the
        // zones meet. Callers that need no zone pass null.
        if (edge)
            *edge = pos.y() >= r.bottom() - kEdge ? Drag::StretchBottom
                    : pos.y() <= r.top() + kEdge  ? Drag::StretchTop
                                                  : Drag::Move;
        return i;
    }
    return -1;
}

double TWeekPlanner::Completion(int position) const
{
    // Marking cells instead of adding up lengths counts a quarter hour once when blocks overlap.
    // Parts of a block outside the day are cut off.
    QVector<bool> covered(kCellsPerDay, false);
    for (const TPlannerItem& item : m_items)
        if (item.position == position)
            for (int c = qMax(0, item.beginCell); c < qMin(kCellsPerDay, item.endCell); ++c)
                covered[c] = true;
    return 100.0 * std::count(covered.begin(), covered.end(), true) / kCellsPerDay;
}

void TWeekPlanner::ScrollToCell(int cell)
{
    // This offset puts the cell directly under the header. The scroll bar limits the value to its
    // range, so late cells stop where the day ends, and updateScrollRange must have run for it to
    // have effect.
    verticalScrollBar()->setValue(cell * m_cellHeight);
}

void TWeekPlanner::updateScrollRange()
{
    // Only the body between header and footer scrolls. For a viewport of 802 pixels it is 720
    // high, and a day of 96 * 18 = 1728 pixels gives a range of 0 to 1008.
    const int body = viewport()->height() - HeaderHeight() - FooterHeight();
    verticalScrollBar()->setRange(0, qMax(0, kCellsPerDay * m_cellHeight - body));
    verticalScrollBar()->setPageStep(qMax(1, body));
    verticalScrollBar()->setSingleStep(m_cellHeight);
}

void TWeekPlanner::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void TWeekPlanner::scrollContentsBy(int, int)
{
    // Header and footer stay in place while the body moves, so everything is repainted; shifting
    // the existing pixels would drag them along.
    viewport()->update();
}

QString TWeekPlanner::BalloonText(const QString& id) const
{
    for (const TPlannerItem& item : m_items) {
        if (item.id != id)
            continue;
        // Cell 37 becomes 37 / 4 = 9 hours and 37 % 4 * 15 = 15 minutes, so "09:15". An end cell
        // of 96 reads "24:00".
        const auto time = [](int cell) {
            return QStringLiteral("%1:%2")
                .arg(cell / 4, 2, 10, QLatin1Char('0'))
                .arg(cell % 4 * 15, 2, 10, QLatin1Char('0'));
        };
        QString text = item.text;
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // The balloon is rich text, so the item's text is escaped after its tags are removed.
        // Passing the three values in one arg call keeps a "%1" inside the text from being
        // replaced.
        return QStringLiteral("<b>%1 - %2</b><br>%3")
            .arg(time(item.beginCell), time(item.endCell),
                 text.trimmed().isEmpty() ? QStringLiteral("&lt;leeg&gt;") : text.toHtmlEscaped());
    }
    return {};
}

bool TWeekPlanner::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Tooltip events reach the viewport with positions in its coordinates, the same ones
        // ItemRect uses.
        const int index = itemAt(help->pos(), nullptr);
        if (index >= 0)
            QToolTip::showText(help->globalPos(), BalloonText(m_items[index].id), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TWeekPlanner::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPalette pal = palette();
    const int w = viewport()->width();
    const int h = viewport()->height();
    const int cw = columnWidth();
    const int bodyTop = HeaderHeight();
    const int bodyBottom = h - FooterHeight();
    const QColor line(0xd0, 0xd4, 0xda);
    const QColor quarter(0xec, 0xee, 0xf1);
    const QColor offHours(0xf1, 0xf1, 0xf1);
    const QDate today = QDate::currentDate();

    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));

    // the body: working hours white, the rest silver, hour and quarter lines
    p.save();
    // Scrolled blocks and lines would otherwise run into the header and footer. The clip lasts
    // until the matching restore, after which those two bands are painted.
    p.setClipRect(QRect(0, bodyTop, w, bodyBottom - bodyTop));
    for (int col = 0; col < m_positions; ++col) {
        // CellRect gives one cell; adding the height of the other 95 makes the rectangle span the
        // whole day.
        const QRect day = CellRect(col, 0).adjusted(0, 0, 0, (kCellsPerDay - 1) * m_cellHeight);
        p.fillRect(day, offHours);
        // Weekdays count from Monday = 1, so 6 and 7 are the weekend, which keeps the off-hours
        // colour all day. Without a valid first day each column is painted as a working day.
        const bool weekend = m_day.isValid() && m_day.addDays(col).dayOfWeek() >= 6;
        if (!weekend) {
            const QRect top = CellRect(col, kWorkBegin);
            p.fillRect(QRect(top.x(), top.y(), cw, (kWorkEnd - kWorkBegin) * m_cellHeight), Qt::white);
        }
        if (m_day.isValid() && m_day.addDays(col) == today)
            p.fillRect(day, QColor(255, 250, 225, 120));
    }
    // the selection
    if (m_selectedId.isEmpty()) {
        // The span is shown only while no block is selected, in a paler colour when the planner
        // lacks the keyboard focus.
        const QRect a = CellRect(m_selPos, SelBegin());
        p.fillRect(QRect(a.x() + 1, a.y(), cw - 1, (SelEnd() - SelBegin()) * m_cellHeight),
                   hasFocus() ? QColor(0xcd, 0xe3, 0xf8) : QColor(0xe2, 0xec, 0xf6));
    }
    // The loop includes kCellsPerDay to draw the line that closes the day; that last line gets no
    // hour label.
    for (int cell = 0; cell <= kCellsPerDay; ++cell) {
        const int y = bodyTop + cell * m_cellHeight - verticalScrollBar()->value();
        if (y < bodyTop - 1 || y > bodyBottom)
            continue;
        p.setPen(cell % 4 == 0 ? line : quarter);
        p.drawLine(TimeColumnWidth(), y, TimeColumnWidth() + m_positions * cw, y);
        if (cell % 4 == 0 && cell < kCellsPerDay) {
            p.setPen(pal.color(QPalette::Text));
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * 0.9);
            p.setFont(f);
            p.drawText(QRect(0, y + 1, TimeColumnWidth() - 6, m_cellHeight), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("%1:00").arg(cell / 4, 2, 10, QLatin1Char('0')));
            p.setFont(font());
        }
    }
    p.setPen(line);
    for (int col = 0; col <= m_positions; ++col)
        p.drawLine(TimeColumnWidth() + col * cw, bodyTop, TimeColumnWidth() + col * cw, bodyBottom);

    // the blocks
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const TPlannerItem& item : m_items) {
        // Blocks in columns that are not shown, for example after SetPositions lowered the count,
        // stay in the list but are not drawn.
        if (item.position < 0 || item.position >= m_positions)
            continue;
        const QRect r = ItemRect(item.id);
        const bool selected = item.id == m_selectedId;
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.fillPath(path, selected ? QColor(0xb9, 0xd6, 0xf5) : QColor(0xdd, 0xea, 0xfa));
        p.setPen(QPen(selected ? QColor(0x1c, 0x5f, 0xb0) : QColor(0x7a, 0xa7, 0xda), selected ? 2 : 1));
        p.drawPath(path);
        p.fillRect(QRect(r.x() + 1, r.y() + 1, 4, r.height() - 1), QColor(0x2f, 0x75, 0xc8));
        QTextDocument doc;
        doc.setDefaultFont(font());
        doc.setDocumentMargin(2);
        doc.setTextWidth(r.width() - 8);
        // The caption goes in as markup, while the text is escaped and shows literally, even when
        // it holds angle brackets.
        QString html = item.caption;
        if (!item.text.isEmpty())
            html += QStringLiteral("<br><span style=\"color:#404040\">") + item.text.toHtmlEscaped() +
                    QStringLiteral("</span>");
        doc.setHtml(html);
        p.save();
        p.translate(r.x() + 6, r.y());
        p.setClipRect(QRect(0, 0, r.width() - 7, r.height()));
        doc.drawContents(&p);
        p.restore();
        // kilometres and expenses as small marks in the block's corner
        p.save();
        // Marks are placed from right to left, x being the right limit of the next one. Expenses
        // come first and so sit in the corner, with kilometres to their left.
        int x = r.right() - 4;
        for (const auto& [bit, mark] :
             {std::pair{2, QStringLiteral("€")}, std::pair{1, QStringLiteral("km")}}) {
            if (!(item.image & bit) || r.height() < 16)
                continue;
            QFont small = font();
            small.setPointSizeF(small.pointSizeF() * 0.75);
            small.setBold(true);
            const int mw = QFontMetrics(small).horizontalAdvance(mark) + 6;
            const QRect badge(x - mw, r.bottom() - 15, mw, 12);
            // Stops before a mark would reach the coloured bar at the block's left side; a mark
            // further left would not fit either.
            if (badge.left() < r.left() + 8)
                break;
            p.setPen(Qt::NoPen);
            p.setBrush(bit == 2 ? QColor(0xe6, 0x9b, 0x2f) : QColor(0x4a, 0x9a, 0x5b));
            p.drawRoundedRect(badge, 3, 3);
            p.setPen(Qt::white);
            p.setFont(small);
            p.drawText(badge, Qt::AlignCenter, mark);
            x = badge.left() - 2;
        }
        p.restore();
    }
    p.restore();

    // header: the day captions
    const QColor headerBg(0xf4, 0xf6, 0xf9);
    p.fillRect(QRect(0, 0, w, bodyTop), headerBg);
    p.setPen(pal.color(QPalette::Text));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(font());
    p.drawText(QRect(4, 2, w - 8, 18), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    for (int col = 0; col < m_positions; ++col) {
        const QRect cell(TimeColumnWidth() + col * cw, 22, cw, bodyTop - 22);
        const QDate date = m_day.isValid() ? m_day.addDays(col) : QDate();
        if (date == today)
            p.fillRect(cell, QColor(0xfd, 0xf3, 0xd0));
        QString caption = col < m_headers.size() ? m_headers[col] : QString();
        // The date is used only when SetHeaderCaptions gave no text for this column. Sunday is day
        // 7, and 7 % 7 = 0 finds "Zo" at the front of the list.
        if (caption.isEmpty() && date.isValid())
            caption =
                kDayNames[date.dayOfWeek() % 7] + QStringLiteral(" ") + date.toString(QStringLiteral("d-M"));
        p.setFont(bold);
        p.drawText(cell.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
        p.setPen(line);
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.setPen(pal.color(QPalette::Text));
    }
    p.setFont(font());
    p.setPen(line);
    p.drawLine(0, bodyTop - 1, w, bodyTop - 1);

    // footer: the completion of each day
    p.fillRect(QRect(0, bodyBottom, w, FooterHeight()), headerBg);
    p.drawLine(0, bodyBottom, w, bodyBottom);
    for (int col = 0; col < m_positions; ++col) {
        const QRect cell(TimeColumnWidth() + col * cw, bodyBottom, cw, FooterHeight());
        const double share = Completion(col);
        QRect bar = cell.adjusted(4, 6, -4, -6);
        p.fillRect(bar, QColor(0xe3, 0xe6, 0xea));
        // The percentage is turned back into covered cells and measured against 32 cells, so eight
        // hours fill the bar: 16 covered cells give half of it, and more than 32 stay at full
        // width.
        bar.setWidth(int(bar.width() * std::min(1.0, share * kCellsPerDay / 100.0 / 32.0)));
        p.fillRect(bar, QColor(0x5f, 0xa8, 0x5f));
        if (col < m_footers.size()) {
            p.setPen(pal.color(QPalette::Text));
            p.drawText(cell, Qt::AlignCenter, m_footers[col]);
        }
    }
}

void TWeekPlanner::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Header and footer lie over the scrolled body, so a press there must not reach the cells or
    // blocks behind them.
    if (pos.y() < HeaderHeight() || pos.y() >= viewport()->height() - FooterHeight())
        return;
    Drag edge = Drag::None;
    const int index = itemAt(pos, &edge);
    m_pressPos = pos;
    m_pressCell = cellAt(pos.y());
    m_dragged = false;
    if (index >= 0) {
        setSelectedItem(m_items[index].id);
        // The copy is the fixed base for the whole drag: mouseMoveEvent adds its offset to it, and
        // mouseReleaseEvent compares against it.
        m_original = m_items[index];
        m_pressPosition = m_original.position;
        m_drag = edge;
        return;
    }
    const int col = columnAt(pos.x());
    if (col < 0)
        return;
    setSelectedItem(QString());
    m_selPos = col;
    // Anchor and cursor start on the same cell, so a click without a drag selects one quarter
    // hour.
    m_selAnchor = m_selCursor = m_pressCell;
    m_drag = Drag::Select;
    viewport()->update();
}

void TWeekPlanner::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // With no drag going on, a move only picks the cursor shape that shows what a press at this
    // spot would do.
    if (m_drag == Drag::None) {
        Drag edge = Drag::None;
        const bool onItem = itemAt(pos, &edge) >= 0;
        viewport()->setCursor(!onItem              ? Qt::ArrowCursor
                              : edge == Drag::Move ? Qt::SizeAllCursor
                                                   : Qt::SizeVerCursor);
        return;
    }
    const int cell = cellAt(pos.y());
    if (m_drag == Drag::Select) {
        m_selCursor = cell;
        viewport()->update();
        return;
    }
    const int index = itemIndex(m_selectedId);
    if (index < 0)
        return;
    TPlannerItem& item = m_items[index];
    // The offset counts from the pressed cell, not from the previous move, so rounding does not
    // add up. Block 32-36 pressed at cell 34 and dragged to cell 40 gets offset 6 and becomes
    // 38-42.
    const int delta = cell - m_pressCell;
    // A small shake of the hand within the same cell, up to three pixels, still counts as a click.
    if (delta != 0 || (pos - m_pressPos).manhattanLength() > 3)
        m_dragged = true;
    if (m_drag == Drag::Move) {
        const int length = m_original.endCell - m_original.beginCell;
        const int col = columnAt(pos.x());
        item.position = col >= 0 ? col : item.position;
        // The length is kept at both ends of the day: a block of four cells can start no later
        // than 92.
        item.beginCell = std::clamp(m_original.beginCell + delta, 0, kCellsPerDay - length);
        item.endCell = item.beginCell + length;
    } else if (m_drag == Drag::StretchBottom) {
        // The fixed edge comes from m_original and at least one cell remains, so a block cannot be
        // turned inside out. The top edge follows the same rule.
        item.endCell = std::clamp(m_original.endCell + delta, m_original.beginCell + 1, kCellsPerDay);
    } else if (m_drag == Drag::StretchTop) {
        item.beginCell = std::clamp(m_original.beginCell + delta, 0, m_original.endCell - 1);
    }
    viewport()->update();
}

void TWeekPlanner::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Drag drag = m_drag;
    // The drag ends before any signal goes out, so code reacting to the signal finds the planner
    // at rest.
    m_drag = Drag::None;
    if (drag == Drag::Select) {
        emit selectionDone(m_selPos, SelBegin(), SelEnd());
        return;
    }
    const int index = itemIndex(m_selectedId);
    if (index < 0 || !m_dragged)
        return;
    const TPlannerItem& item = m_items[index];
    // A block dragged away and brought back to its old place is not reported.
    if (item.position != m_original.position || item.beginCell != m_original.beginCell ||
        item.endCell != m_original.endCell)
        commit(index);
}

void TWeekPlanner::commit(int index)
{
    // A copy, because a receiver of the signal may call SetItems and replace the list while the
    // arguments are still in use.
    const TPlannerItem item = m_items[index];
    emit itemChanged(item.id, item.position, item.beginCell, item.endCell);
}

void TWeekPlanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint(), nullptr);
    if (index >= 0)
        emit itemOpened(m_items[index].id);
}

void TWeekPlanner::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    const int index = itemIndex(m_selectedId);

    if (key == Qt::Key_Insert) {
        emit insertRequested(m_selPos, SelBegin(), SelEnd());
        return;
    }
    if (key == Qt::Key_Delete) {
        // Delete only asks; the block stays in m_items until new items are handed in. Without a
        // selected block the key is swallowed.
        if (index >= 0)
            emit deleteRequested(m_selectedId);
        return;
    }
    // Without a selected block Enter is not handled here and goes on to the base class with the
    // other unknown keys.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && index >= 0) {
        emit itemOpened(m_selectedId);
        return;
    }
    if (key == Qt::Key_Escape) {
        UnselectAll();
        return;
    }
    const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    if (dx == 0 && dy == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (ctrl && index >= 0) {
        // the selected block: moved, or with Shift shortened and lengthened
        TPlannerItem& item = m_items[index];
        const int length = item.endCell - item.beginCell;
        if (shift) {
            // Ctrl+Shift changes the end of the block only, so left and right have no meaning and
            // are swallowed.
            if (dy == 0)
                return;
            item.endCell = std::clamp(item.endCell + dy, item.beginCell + 1, kCellsPerDay);
        } else {
            item.position = std::clamp(item.position + dx, 0, m_positions - 1);
            item.beginCell = std::clamp(item.beginCell + dy, 0, kCellsPerDay - length);
            item.endCell = item.beginCell + length;
        }
        viewport()->update();
        commit(index);
        return;
    }
    // the cell cursor; Shift extends the selection
    setSelectedItem(QString());
    // Deselecting leaves the cell cursor where the block put it. After block 32-36 the cursor is
    // on 35, so Down lands on 36, the first cell after the block.
    m_selPos = std::clamp(m_selPos + dx, 0, m_positions - 1);
    m_selCursor = std::clamp(m_selCursor + dy, 0, kCellsPerDay - 1);
    if (!shift)
        m_selAnchor = m_selCursor;
    const QRect r = CellRect(m_selPos, m_selCursor);
    // Scrolls just far enough to show the cursor's cell: a cell starting at 42 lies 18 pixels
    // under the header, so the scroll value drops by 18.
    if (r.top() < HeaderHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (HeaderHeight() - r.top()));
    else if (r.bottom() > viewport()->height() - FooterHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() -
                                      (viewport()->height() - FooterHeight()));
    viewport()->update();
}

} // namespace tavo
