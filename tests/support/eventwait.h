#pragma once

// Waiting on the event loop in window tests: what a window does when its
// events are handled (a timer, a paint, a page) is awaited, not assumed done.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace tavotest {

// Keeps the event loop running until `done` holds or `timeoutMs` has passed;
// false when the time ran out first.
inline bool HandleEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace tavotest
