#include "legacylib/vekcombobox_ui.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>

#include <cmath>

namespace legacy {

int DropDownCount(int AItems)
{
    return std::clamp(AItems, 1, 30);
}

int DropDownFitWidth(const QComboBox* ACombo, bool AWithText)
{
    const QFontMetrics metrics(ACombo->font());
    auto fit = [&](const QString& text) {
        return static_cast<int>(std::nearbyint((metrics.horizontalAdvance(text) + 8) * 1.1));
    };
    int width = AWithText ? fit(ACombo->currentText()) : 0;
    for (int i = 0; i < ACombo->count(); ++i)
        width = std::max(width, fit(ACombo->itemText(i)));
    if (width <= ACombo->width())
        return ACombo->width();
    if (ACombo->count() > ACombo->maxVisibleItems())
        width += ACombo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ACombo) + 20;
    return width;
}

void ComboDropDownWidthFit(QComboBox* ACombo)
{
    ACombo->view()->setMinimumWidth(DropDownFitWidth(ACombo, false));
}

void TVekComboboxList::Refill(bool clearAll)
{
    tavo::TVekComboboxList::Refill(clearAll);
    setMaxVisibleItems(DropDownCount(count()));
}

void TVekComboboxList::showPopup()
{
    if (count() <= 1)
        Refill(true);
    setMaxVisibleItems(DropDownCount(count()));
    view()->setMinimumWidth(DropDownFitWidth(this, true));
    QComboBox::showPopup();
}

bool TVekComboboxList::itemContains(const QString& item, const QString& typed) const
{
    const QLocale locale;
    return locale.toUpper(item).contains(locale.toUpper(typed));
}

} // namespace legacy
