#include "foundation/editablecombo_ui.h"

#include <QComboBox>
#include <QLineEdit>

namespace tavo {

void MakeEditable(QComboBox* combo)
{
    if (combo->isEditable())
        return;
    // What setEditable(true) does, less the list: the line edit takes the
    // box's palette, setLineEdit adds the inline completer and the focus
    // handling, and an unplaced box takes its new size.
    auto* edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    combo->setLineEdit(edit);
    if (!combo->testAttribute(Qt::WA_Resized))
        combo->adjustSize();
}

} // namespace tavo
