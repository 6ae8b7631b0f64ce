/*
 * Rebuilds the rows of the list widget from items already sorted, with repainting held back until
 * the last row is selected.
 */
#include "mainwindow/recordfiles_ui.h"

#include <QListWidget>

namespace tavo {

void ListViewOpenFill(QListWidget* list, const QList<TRecordFileItem>& items)
{
    if (!list)
        return;
    list->setUpdatesEnabled(false);
    list->clear();
    for (const TRecordFileItem& item : items) {
        // Given the list as parent, the row adds itself at the end and belongs to the list, which
        // deletes it on clear().
        auto* row = new QListWidgetItem(item.Filename, list);
        row->setData(Qt::UserRole, item.Filename);
        row->setToolTip(RecordFileDateText(item.Modified) + QStringLiteral("  ") +
                        QString::number(item.Size) + QStringLiteral(" bytes"));
    }
    if (list->count() > 0) {
        list->setCurrentRow(list->count() - 1, QItemSelectionModel::ClearAndSelect);
        list->scrollToBottom();
    }
    list->setUpdatesEnabled(true);
}

} // namespace tavo
