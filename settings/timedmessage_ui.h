#pragma once

#include "platform/hooks.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace tavo {

// An information box that closes itself when its timer runs out. The timer
// belongs to the box: it closes this box and nothing else, and it dies with
// the box, so a box the user closed early leaves no timer behind that could
// close another window. A timeout of 0 or less keeps the box open until the
// user closes it. The text is shown as it is (plain text, no formatting).
class TTimedMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    explicit TTimedMessageBox(const QString& text, int timeoutMs = kTimedMessageMilliseconds,
                              QWidget* parent = nullptr);

    // Whether the box's timer is running (false in expert mode or once fired).
    bool timerActive() const { return m_timer.isActive(); }
    int timeoutMs() const { return m_timeoutMs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Stops the timer and closes this box as if the user had closed it.
    void TimedMessageTimerProc();

    QTimer m_timer;
    int m_timeoutMs;
};

// Shows the text modally in a TTimedMessageBox; returns when it is closed.
void ShowTimedMessageBox(const QString& text, int timeoutMs);

// Makes ShowTimedMessage show this box. Called once at start by every
// program with a user interface.
void InstallTimedMessageBoxes();

} // namespace tavo
