#include "foundation/lazypage_ui.h"

#include <QLayout>
#include <QShowEvent>

#include <utility>

namespace tavo {

TLazyPage::TLazyPage(std::function<void(QWidget* page)> build, QWidget* parent)
    : QWidget(parent), m_build(std::move(build))
{
}

void TLazyPage::Ensure()
{
    if (m_built)
        return;
    // Marked first: a builder that asks for its own page finds it made.
    m_built = true;
    const auto build = std::move(m_build);
    m_build = nullptr;
    m_building = true;
    if (build)
        build(this);
    m_building = false;
    for (const auto& then : std::exchange(m_whenBuilt, {}))
        then(this);
    // Made while the page shows: its new widgets show with it, laid out at
    // once, as they would had they been there when it was shown.
    if (!isVisible())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    if (QLayout* box = layout())
        box->activate();
}

void TLazyPage::WhenBuilt(std::function<void(QWidget* page)> then)
{
    if (m_built && !m_building)
        then(this);
    else
        m_whenBuilt.push_back(std::move(then));
}

void TLazyPage::showEvent(QShowEvent* event)
{
    Ensure();
    QWidget::showEvent(event);
}

} // namespace tavo
