#pragma once

// The document list of the main window: one row per file of the current
// record, the full path as caption, newest file at the bottom and selected.

#include "mainwindow/recordfiles.h"

class QListWidget;

namespace tavo {

// Replaces the rows of the list by the items (in their order), inside one
// update; the last row becomes the current and only selected one. The date
// ("YYYYMMDD HH:MM:SS") and size are in each row's tool tip.
void ListViewOpenFill(QListWidget* list, const QList<TRecordFileItem>& items);

} // namespace tavo
