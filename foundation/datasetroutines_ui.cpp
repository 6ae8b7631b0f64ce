/*
 * Fills a check list with a dataset's display names and a combo box with one field's sorted
 * values. Both routines return at once for a null widget and hold back repainting while the items
 * change. The combo box's values are collected before its old items go.
 */
#include "foundation/datasetroutines_ui.h"

#include "foundation/datasetroutines.h"
#include "platform/dataset.h"
#include "platform/hooks.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace tavo {

void FillCheckListBoxWithDisplayNames(const Dataset& dataset, QListWidget* checkListBox)
{
    if (!checkListBox)
        return;
    checkListBox->setUpdatesEnabled(false);
    checkListBox->clear();
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        // Passing the box as parent appends the item and gives the box ownership, so no separate
        // add or delete is needed.
        auto* item = new QListWidgetItem(dataset.Fields(i)->DisplayName(), checkListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    checkListBox->setUpdatesEnabled(true);
}

void FillComboboxDB(QComboBox* comboBox, Dataset& dataset, int fieldIndex)
{
    if (!comboBox)
        return;
    if (!dataset.Active())
        ShowTimedMessage(QStringLiteral("FillÇomboboxDB can not be filled for field(%1):Dataset=not active")
                             .arg(fieldIndex));
    const QString editText = comboBox->isEditable() ? comboBox->currentText() : QString();
    QStringList values;
    DatasetColumnToSortedList(values, dataset, false, fieldIndex);
    comboBox->setUpdatesEnabled(false);
    {
        // Refilling moves the current index; the blocker keeps slots connected to the box from
        // reacting to that and to the edit text put back below.
        const QSignalBlocker blocker(comboBox);
        comboBox->clear();
        // The items arrive sorted; new entries typed by the user go in order too.
        comboBox->setInsertPolicy(QComboBox::InsertAlphabetically);
        comboBox->addItems(values);
        if (comboBox->isEditable())
            comboBox->setEditText(editText);
    }
    comboBox->setUpdatesEnabled(true);
}

} // namespace tavo
