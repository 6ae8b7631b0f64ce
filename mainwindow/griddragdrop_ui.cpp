/*
 * Lets files dragged from the import list land on the main grid. The event filter on the viewport
 * asks AcceptsDropFrom at every enter and move, then passes the drop to DropAt, which makes the
 * record under the pointer current and emits importDropped with that record's text. No file is
 * touched here; the class only signals.
 */
#include "mainwindow/griddragdrop_ui.h"

#include "database/streamservices.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "settings/streamnames.h"

#include <QDragMoveEvent>
#include <QDropEvent>

namespace tavo {

TGridDragDrop::TGridDragDrop(TDBGrid* grid, const StreamServices& streams, QObject* parent)
    : QObject(parent), m_grid(grid), m_streams(streams)
{
    m_grid->setAcceptDrops(true);
    m_grid->viewport()->setAcceptDrops(true);
    // Item views get their drag events on the viewport, so a filter on the grid itself would miss
    // them.
    m_grid->viewport()->installEventFilter(this);
}

bool TGridDragDrop::AcceptsDropFrom(const QObject* source) const
{
    const QString stream = m_streams.StreamLabel();
    const bool registers =
        stream == QLatin1String(kStreamIngekomen) || stream == QLatin1String(kStreamUitgegaan);
    // The source is known by the object name TImportList gives its list; renaming that widget
    // would refuse every drop. A drag from another program has no source object and is refused
    // too.
    return registers && source && source->objectName() == QLatin1String("ListViewDrop");
}

bool TGridDragDrop::DropAt(const QObject* source, const QPoint& pos)
{
    if (!AcceptsDropFrom(source))
        return false;
    const QModelIndex hit = m_grid->indexAt(pos);
    if (hit.isValid())
        m_grid->setCurrentIndex(hit);
    Dataset* ds = m_grid->DataSet();
    // An empty register still takes the drop, only with an empty text.
    const QString target = ds && ds->Active() && !ds->IsEmpty() ? DatasetRecordToTabText(*ds) : QString();
    emit importDropped(target);
    return true;
}

bool TGridDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!AcceptsDropFrom(drag->source())) {
            drag->ignore();
            // Returning true keeps the grid's own drag handling away from the event.
            return true;
        }
        // The record under the pointer becomes the current one.
        const QModelIndex hit = m_grid->indexAt(drag->position().toPoint());
        if (hit.isValid())
            m_grid->setCurrentIndex(hit);
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (DropAt(drop->source(), drop->position().toPoint()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavo
