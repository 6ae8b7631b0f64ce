#include "mainwindow/griddragdrop_ui.h"

#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/programlog.h"
#include "settings/streamnames.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace tavo {

TGridDragDrop::TGridDragDrop(TDBGrid* grid, TGridDragDropServices services, QObject* parent)
    : QObject(parent), m_grid(grid), m_services(std::move(services))
{
    m_grid->setAcceptDrops(true);
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->viewport()->installEventFilter(this);
}

bool TGridDragDrop::AcceptsDropFrom(const QObject* source) const
{
    const QString stream = m_services.Stream ? m_services.Stream() : QString();
    const bool registers = stream == QLatin1String(kStreamIngekomen) || stream == QLatin1String(kStreamUitgegaan);
    return registers && source && source->objectName() == QLatin1String("ListViewDrop");
}

QMimeData* TGridDragDrop::DragData() const
{
    const QStringList files = m_services.SelectedFiles ? m_services.SelectedFiles() : QStringList();
    if (files.isEmpty())
        return nullptr;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(LocalPath(file));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

void TGridDragDrop::startDrag()
{
    const QString stream = m_services.Stream ? m_services.Stream() : QString();
    LogLine(QStringLiteral("StartDrag DBGRid1:") + stream);
    if (m_services.Userinfo)
        m_services.Userinfo(QStringLiteral("%1items geselecteerd").arg(m_grid->SelectedCount()));
    QMimeData* data = DragData();
    if (!data)
        return;
    auto* drag = new QDrag(m_grid);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

bool TGridDragDrop::DropAt(const QObject* source, const QPoint& pos)
{
    if (!AcceptsDropFrom(source))
        return false;
    const QModelIndex hit = m_grid->indexAt(pos);
    if (hit.isValid())
        m_grid->setCurrentIndex(hit);
    Dataset* ds = m_grid->DataSet();
    const QString target = ds && ds->Active() && !ds->IsEmpty() ? DatasetRecordToTabText(*ds) : QString();
    if (m_services.ImportDropped)
        m_services.ImportDropped(target);
    return true;
}

bool TGridDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressAt = mouse->position().toPoint();
        const QModelIndex hit = m_grid->indexAt(m_pressAt);
        // Only a press on a row that is part of the selection starts a drag;
        // elsewhere a pressed move stays the grid's own.
        m_pressOnSelection = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
                             hit.isValid() && m_grid->RowShownSelected(hit.row());
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressOnSelection && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressOnSelection = false;
            startDrag();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressOnSelection = false;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!AcceptsDropFrom(drag->source())) {
            drag->ignore();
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
