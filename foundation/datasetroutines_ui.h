#pragma once

// Routines that fill widgets from a dataset. A check-list box is a
// QListWidget with checkable items.

class QComboBox;
class QListWidget;

namespace tavo {

class Dataset;

// Clears the box and adds the display name of every field, in field order,
// as an unchecked item.
void FillCheckListBoxWithDisplayNames(const Dataset& dataset, QListWidget* checkListBox);

// The box's items become the sorted distinct text values of the field at the
// index (0-based), filtering switched off for the walk. A closed dataset gets
// the timed message "FillÇomboboxDB can not be filled for field(<index>):
// Dataset=not active" and leaves the box empty. The edit text is kept.
void FillComboboxDB(QComboBox* comboBox, Dataset& dataset, int fieldIndex);

} // namespace tavo
