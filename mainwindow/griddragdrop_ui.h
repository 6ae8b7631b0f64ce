#pragma once

// Drops on the main grid: files dragged from the import list onto the
// incoming or outgoing register are filed there, the record under the
// pointer lending its values to the new one. (Records dragged out of the
// grid go through the trees' grid drag, which carries their files too.)

#include <QObject>
#include <QPoint>

#include <functional>

namespace tavo {

class TDBGrid;

struct TGridDragDropServices
{
    std::function<QString()> Stream;
    // The import list's checked files filed, the new record taking the
    // values of `dropTargetText` (the record under the pointer, tab-joined).
    std::function<void(const QString& dropTargetText)> ImportDropped;
};

class TGridDragDrop : public QObject
{
    Q_OBJECT
public:
    TGridDragDrop(TDBGrid* grid, TGridDragDropServices services, QObject* parent = nullptr);

    // Whether a drag from `source` may drop on the grid now.
    bool AcceptsDropFrom(const QObject* source) const;
    // A drop from `source` at a point of the grid's viewport: the record
    // there becomes current and the import list's checked files are filed.
    // False (nothing done) when the drop is refused.
    bool DropAt(const QObject* source, const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDBGrid* m_grid;
    TGridDragDropServices m_services;
};

} // namespace tavo
