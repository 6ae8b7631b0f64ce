#pragma once

// The older programs' filtering combo box: the newer one with the older
// list rules. The open list shows up to 30 items (fewer when fewer are
// left), is widened to fit its widest text, and typed text is compared in
// the locale's upper case.

#include "foundation/vekcombobox_ui.h"

class QComboBox;

namespace legacy {

class TVekComboboxList : public tavo::TVekComboboxList
{
    Q_OBJECT
public:
    using tavo::TVekComboboxList::TVekComboboxList;

    void Refill(bool clearAll) override;
    void showPopup() override;

protected:
    bool itemContains(const QString& item, const QString& typed) const override;
};

// The drop-down count of the older combo boxes: 30, or the number of items
// when that is smaller (at least 1).
int DropDownCount(int AItems);

// The width the drop-down list needs: the largest of (text width + 8) * 1.1
// (rounded half to even) over the items, and the combo's own text when
// AWithText; when that is wider than the combo and there are more items than
// the drop-down count, plus the scroll bar's width + 20. The combo's width
// when that is enough.
int DropDownFitWidth(const QComboBox* ACombo, bool AWithText);
// Widens the combo's drop-down list to DropDownFitWidth (items only).
void ComboDropDownWidthFit(QComboBox* ACombo);

} // namespace legacy
