#pragma once

// The progress bar and the status line of an upload run, brought to the
// screen four times a second at most. A run tells them after every file and
// every transfer, many times a second for small files, and each picture
// costs more than sending a small file: a value is shown at once when a
// quarter of a second has passed since the last one was, otherwise it waits
// for a timer that shows the latest one then, so the last value always
// reaches the screen.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QProgressBar;
class QStatusBar;

namespace tavo {

class TPacedStatus : public QObject
{
public:
    // Shows on `bar` and `status`, which outlive it (it is a child of the bar).
    TPacedStatus(QProgressBar* bar, QStatusBar* status);

    // The bar at `value` of 0..maximum (an empty range shows as 0 of 1, not
    // as Qt's busy bar).
    void Progress(int maximum, int value);
    void Status(const QString& text);
    // What is waiting, shown now: before a value is put on the widgets
    // directly, so that a waiting one cannot come after it.
    void Flush();

    static constexpr int kIntervalMs = 250;

private:
    void due();
    void show();

    QProgressBar* m_bar;
    QStatusBar* m_status;
    std::optional<std::pair<int, int>> m_progress; // maximum, value
    std::optional<QString> m_text;
    QElapsedTimer m_sinceShown;
    QTimer m_timer;
};

} // namespace tavo
