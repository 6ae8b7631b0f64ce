#pragma once

// Drag and drop on the main grid: the selected records dragged out carry
// their files (to the desktop, a mail, a folder); files dragged from the
// import list onto the incoming or outgoing register are filed there, the
// record under the pointer lending its values to the new one.

#include <QObject>
#include <QPoint>

#include <functional>

namespace tavo {

class TDBGrid;
}
class QMimeData;
namespace tavo {

struct TGridDragDropServices
{
    std::function<QString()> Stream;
    std::function<void(const QString&)> Userinfo;
    // The files of the selected records.
    std::function<QStringList()> SelectedFiles;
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
    // What a drag of the selection carries: its files as URLs; null when
    // the selection has no files.
    QMimeData* DragData() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag();

    TDBGrid* m_grid;
    TGridDragDropServices m_services;
    QPoint m_pressAt;
    bool m_pressOnSelection = false;
};

} // namespace tavo
