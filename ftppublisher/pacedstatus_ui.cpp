/*
 * Holds at most one waiting progress pair and one waiting text, a newer value overwriting an older
 * one. Progress and Status store and leave the moment to due(), which shows at once or starts the
 * timer; show() empties both slots and restarts the clock.
 */
#include "ftppublisher/pacedstatus_ui.h"

#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

namespace tavo {

TPacedStatus::TPacedStatus(QProgressBar* bar, QStatusBar* status) : QObject(bar), m_bar(bar), m_status(status)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TPacedStatus::show);
}

void TPacedStatus::Progress(int maximum, int value)
{
    m_progress = std::pair{maximum, value};
    due();
}

void TPacedStatus::Status(const QString& text)
{
    m_text = text;
    due();
}

void TPacedStatus::Flush()
{
    if (m_progress || m_text)
        show();
}

void TPacedStatus::due()
{
    // The running timer will show the value just stored; restarting it here would postpone the
    // display with every call.
    if (m_timer.isActive())
        return;
    const qint64 since = m_sinceShown.isValid() ? m_sinceShown.elapsed() : kIntervalMs;
    if (since >= kIntervalMs)
        show();
    else
        m_timer.start(int(kIntervalMs - since));
}

void TPacedStatus::show()
{
    m_timer.stop();
    if (m_progress) {
        const auto [maximum, value] = *m_progress;
        m_bar->setRange(0, std::max(1, maximum));
        m_bar->setValue(std::clamp(value, 0, std::max(0, maximum)));
        m_progress.reset();
    }
    if (m_text) {
        m_status->showMessage(*m_text);
        m_text.reset();
    }
    m_sinceShown.start();
}

} // namespace tavo
