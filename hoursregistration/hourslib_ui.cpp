#include "hoursregistration/hourslib_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/lists.h"
#include "platform/dataset.h"

namespace tavo {

QString DBGridEditableLetters(TDBGrid* grid)
{
    QString letters;
    if (!grid)
        return letters;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const Field* f = grid->ColumnField(i);
        const bool editable = f && !f->ReadOnly() && !grid->ColumnRef(i).ReadOnly;
        letters += QChar(u'a' + (i % 26));
        if (editable)
            letters.back() = letters.back().toUpper();
    }
    return letters;
}

void DBGridReadOnlyByLetters(TDBGrid* grid, const QString& letters)
{
    if (!grid)
        return;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        grid->ColumnRef(i).ReadOnly = !IsUpperAt(letters, i + 1);
    grid->ColumnsChanged();
}

void DBGridVisibleByLetters(TDBGrid* grid, const QString& letters)
{
    if (!grid)
        return;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        grid->ColumnRef(i).Visible = IsUpperAt(letters, i + 1);
    grid->ColumnsChanged();
}

} // namespace tavo
