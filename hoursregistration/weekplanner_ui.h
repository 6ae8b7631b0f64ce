#pragma once

// The week planner: one column per day, one row per quarter hour, the
// entries as blocks. The planner knows no database: it shows the items it is
// given and reports what the user does with them (insert, move, stretch,
// delete, open) through signals; the week window stores the change and hands
// back the items as they are stored.
//
// Mouse: a press on an empty cell starts a selection that a drag extends in
// that day; a press on a block selects it and a drag moves it (to another
// day as well); a drag on its top or bottom edge stretches it. Keys: arrows
// move the selection (Shift extends it); with a block selected Ctrl+arrows
// move it by a quarter hour or a day and Ctrl+Shift+Up/Down shortens or
// lengthens it; Insert asks for a new entry over the selection, Delete asks
// to remove the selected block, Enter opens it. Blocks that overlap in a day
// share the column's width side by side.

#include <QAbstractScrollArea>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tavo {

struct TPlannerItem
{
    QString id;
    int position = 0;  // day column, 0 = the first day shown
    int beginCell = 0; // quarter hours from midnight
    int endCell = 0;   // first cell after the block
    QString caption;   // mini-HTML: <b> only
    QString text;
    int image = 0; // 1 kilometres, 2 expenses, 3 both
};

class TWeekPlanner : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kCellsPerDay = 96;

    explicit TWeekPlanner(QWidget* parent = nullptr);

    void SetDay(const QDate& monday);
    QDate Day() const { return m_day; }
    void SetPositions(int positions);
    int Positions() const { return m_positions; }
    void SetItems(const QVector<TPlannerItem>& items);
    const QVector<TPlannerItem>& Items() const { return m_items; }
    void SetHeaderCaptions(const QStringList& captions)
    {
        m_headers = captions;
        viewport()->update();
    }
    QStringList HeaderCaptions() const { return m_headers; }
    void SetFooterCaptions(const QStringList& captions)
    {
        m_footers = captions;
        viewport()->update();
    }
    void SetCaption(const QString& caption)
    {
        m_caption = caption;
        viewport()->update();
    }

    // The selected span: column and cells [begin, end).
    int SelPosition() const { return m_selPos; }
    int SelBegin() const { return qMin(m_selAnchor, m_selCursor); }
    int SelEnd() const { return qMax(m_selAnchor, m_selCursor) + 1; }
    void SetSelection(int position, int beginCell, int endCell);
    QString SelectedItem() const { return m_selectedId; }
    void SelectItem(const QString& id);
    void UnselectAll();

    // Geometry, for painting and for tests that aim the mouse.
    int CellHeight() const { return m_cellHeight; }
    int HeaderHeight() const { return 60; }
    int TimeColumnWidth() const { return 48; }
    int FooterHeight() const { return 22; }
    QRect CellRect(int position, int cell) const; // in viewport coordinates
    QRect ItemRect(const QString& id) const;      // in viewport coordinates
    // The balloon of a block: its times ("hh:nn - hh:nn") as the title, then
    // its text, or "<leeg>".
    QString BalloonText(const QString& id) const;
    void ScrollToCell(int cell);

    // The share of a day's quarter hours that its blocks cover, in percent.
    double Completion(int position) const;

signals:
    void insertRequested(int position, int fromCell, int toCell);
    void deleteRequested(const QString& id);
    void itemChanged(const QString& id, int position, int beginCell, int endCell);
    void itemOpened(const QString& id);
    void itemEntered(const QString& id);
    void itemLeft(const QString& id);
    void selectionDone(int position, int fromCell, int toCell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class Drag { None, Select, Move, StretchTop, StretchBottom };

    int columnWidth() const;
    int columnAt(int x) const; // -1 outside the day columns
    int cellAt(int y) const;   // clamped to the day
    int itemIndex(const QString& id) const;
    int itemAt(const QPoint& pos, Drag* edge) const;
    // Left and width share (0..1) of an item among those it overlaps.
    void lane(int index, double* left, double* width) const;
    void setSelectedItem(const QString& id);
    void commit(int index);
    void updateScrollRange();

    QDate m_day;
    int m_positions = 7;
    int m_cellHeight = 18;
    QVector<TPlannerItem> m_items;
    QStringList m_headers;
    QStringList m_footers;
    QString m_caption;
    int m_selPos = 0;
    int m_selAnchor = 32;
    int m_selCursor = 35;
    QString m_selectedId;

    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    int m_pressCell = 0;
    int m_pressPosition = 0;
    TPlannerItem m_original; // the dragged item before the drag
    bool m_dragged = false;
};

} // namespace tavo
