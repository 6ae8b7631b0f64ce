/*
 * Closes an information box by a timer that starts when the box appears, and registers that box as
 * the presenter behind the program's timed messages.
 */
#include "settings/timedmessage_ui.h"

#include "settings/programlog.h"

#include <QShowEvent>

namespace tavo {

TTimedMessageBox::TTimedMessageBox(const QString& text, int timeoutMs, QWidget* parent)
    : QMessageBox(QMessageBox::Information, QString(), text, QMessageBox::Ok, parent), m_timeoutMs(timeoutMs)
{
    setTextFormat(Qt::PlainText);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TTimedMessageBox::TimedMessageTimerProc);
}

void TTimedMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized box is
    // restored, and must not start the timeout again.
    if (m_timeoutMs > 0 && !event->spontaneous() && !m_timer.isActive())
        m_timer.start(m_timeoutMs);
}

void TTimedMessageBox::TimedMessageTimerProc()
{
    m_timer.stop();
    done(QMessageBox::Ok);
}

void ShowTimedMessageBox(const QString& text, int timeoutMs)
{
    TTimedMessageBox box(text, timeoutMs);
    box.exec();
}

void InstallTimedMessageBoxes()
{
    SetTimedMessagePresenter(&ShowTimedMessageBox);
}

} // namespace tavo
