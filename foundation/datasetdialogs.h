#pragma once

// The logic of the dataset column dialogs, without widgets.

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

// True when an item whose text equals the display name, ignoring letter
// case (both in upper case), is ticked; the items are looked at in order and
// the first equal, ticked one decides. Every item takes part, the last one
// too. `checked` holds one mark per item (missing marks count as unticked).
bool DisplayNameIsChecked(const QStringList& items, const QList<bool>& checked, const QString& displayName);

} // namespace tavo
