#pragma once

// Drops on the main grid: files dragged from the import list onto the
// incoming or outgoing register are filed there, the record under the
// pointer lending its values to the new one. (Records dragged out of the
// grid go through the trees' grid drag, which carries their files too.)

#include <QObject>
#include <QPoint>

namespace tavo {

class StreamServices;
class TDBGrid;

class TGridDragDrop : public QObject
{
    Q_OBJECT
public:
    // `streams`: the stream the grid shows (its label), which decides
    // whether a drop is taken.
    TGridDragDrop(TDBGrid* grid, const StreamServices& streams, QObject* parent = nullptr);

    // Whether a drag from `source` may drop on the grid now.
    bool AcceptsDropFrom(const QObject* source) const;
    // A drop from `source` at a point of the grid's viewport: the record
    // there becomes current and the import list's checked files are filed.
    // False (nothing done) when the drop is refused.
    bool DropAt(const QObject* source, const QPoint& pos);

signals:
    // The import list's checked files are to be filed, the new record taking
    // the values of `dropTargetText` (the record under the pointer,
    // tab-joined).
    void importDropped(const QString& dropTargetText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDBGrid* m_grid;
    const StreamServices& m_streams;
};

} // namespace tavo
