/*
 * Keeps a strip of tool buttons at the left edge of a host widget, narrow with icons at rest and
 * wide with captions while the mouse is over it. SetButtons stores the actions; the buttons are
 * made from them at once if the bar is visible, otherwise when it is shown or Buttons is called.
 * SetShown reserves the closed width in the host's layout margin, while Open and Close change only
 * the bar itself, so the host's contents stay put on hover.
 */
#include "mainwindow/sidebar_ui.h"

#include <QAction>
#include <QEnterEvent>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tavo {

TSideBar::TSideBar(QWidget* host) : QFrame(host), m_host(host)
{
    setObjectName(QStringLiteral("SplitView1"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 4);
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("CategoryButtons1"));
    m_column = new QVBoxLayout(m_buttons);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    layout->addWidget(m_buttons);
    layout->addStretch(1);
    host->installEventFilter(this);
    // Hidden explicitly, so that showing the host does not show the bar with it.
    hide();
    place();
}

void TSideBar::SetButtons(const QList<QAction*>& actions)
{
    // The same actions again (the user level and the menu options both set
    // them at the start): the buttons there, or waiting, are those that
    // would be made.
    QList<QAction*> current;
    if (m_buttonsMade) {
        for (const QToolButton* button :
             m_buttons->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            current << button->defaultAction();
    } else {
        // An action deleted while waiting reads as null here, so the list no longer matches one of
        // live actions.
        for (const QPointer<QAction>& action : m_actions)
            current << action.data();
    }
    if (current == actions)
        return;
    // Most menu modes never show the bar: its buttons wait until it is.
    qDeleteAll(m_buttons->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly));
    m_actions.clear();
    for (QAction* action : actions)
        m_actions << action;
    m_buttonsMade = false;
    if (isVisible())
        makeButtons();
}

void TSideBar::makeButtons()
{
    if (m_buttonsMade)
        return;
    m_buttonsMade = true;
    // Taking the list out leaves m_actions empty; from here on SetButtons compares with the
    // buttons' own actions.
    for (QAction* action : std::exchange(m_actions, {})) {
        if (!action)
            continue;
        auto* button = new QToolButton(m_buttons);
        button->setDefaultAction(action);
        button->setObjectName(QStringLiteral("Category") + action->objectName());
        button->setAutoRaise(true);
        button->setIconSize(QSize(24, 24));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Open restyles only buttons that exist, so those made later take their style from the
        // current state.
        button->setToolButtonStyle(m_open ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        m_column->addWidget(button);
        // Made while the bar shows: shown with it.
        if (m_buttons->isVisible())
            button->show();
    }
}

QList<QToolButton*> TSideBar::Buttons()
{
    makeButtons();
    return m_buttons->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void TSideBar::showEvent(QShowEvent* event)
{
    makeButtons();
    QFrame::showEvent(event);
}

void TSideBar::Open()
{
    if (m_open)
        return;
    m_open = true;
    for (QToolButton* button : m_buttons->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    place();
    raise();
}

void TSideBar::Close()
{
    if (!m_open)
        return;
    m_open = false;
    for (QToolButton* button : m_buttons->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    place();
}

void TSideBar::SetShown(bool shown)
{
    if (QLayout* layout = m_host->layout()) {
        QMargins margins = layout->contentsMargins();
        // The host's own margin is read once, before room is added. With a margin of 9, showing
        // gives 44 + 9 = 53 and hiding gives 9 again; read anew each time, a second call with true
        // would give 97.
        if (m_hostMargin < 0)
            m_hostMargin = margins.left();
        margins.setLeft(shown ? kCompactWidth + m_hostMargin : m_hostMargin);
        layout->setContentsMargins(margins);
    }
    // Closed before it hides, so that it next appears narrow.
    if (!shown)
        Close();
    setVisible(shown);
    place();
    if (shown)
        raise();
}

void TSideBar::enterEvent(QEnterEvent* event)
{
    Open();
    QFrame::enterEvent(event);
}

void TSideBar::leaveEvent(QEvent* event)
{
    Close();
    QFrame::leaveEvent(event);
}

bool TSideBar::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing here puts the bar into the host's layout, so it follows the host's height itself.
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void TSideBar::place()
{
    // Closed it fills the room the host keeps for it; opened it lies over
    // what is beside it.
    setGeometry(0, 0, m_open ? kOpenedWidth : kCompactWidth, m_host->height());
}

} // namespace tavo
