/*
 * Looks a display name up among a list's texts and ticks; an unticked duplicate does not hide a
 * later ticked one.
 */
#include "foundation/datasetdialogs.h"

namespace tavo {

bool DisplayNameIsChecked(const QStringList& items, const QList<bool>& checked, const QString& displayName)
{
    const QString wanted = displayName.toUpper();
    for (int i = 0; i < items.size(); ++i)
        if (checked.value(i, false) && items.at(i).toUpper() == wanted)
            return true;
    return false;
}

} // namespace tavo
