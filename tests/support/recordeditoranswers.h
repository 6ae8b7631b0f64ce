#pragma once

// Answers the record editors a window shows: each one that shows is handed
// to the next act, in turn (header-only: only tests that link the record
// editor include it).

#include "foundation/recordeditor_ui.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tavotest {

class RecordEditorAnswers : public QObject
{
public:
    RecordEditorAnswers(QWidget* window, QList<std::function<void(tavo::TFormDBEdit*)>> acts)
        : m_window(window), m_acts(std::move(acts))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<tavo::TFormDBEdit*>(w);
                if (d && d->isVisible() && d->parent() == m_window && !m_acts.isEmpty())
                    m_acts.takeFirst()(d);
            }
        });
        m_timer.start();
    }
    // The acts not used: the editors that did not show.
    int Left() const { return int(m_acts.size()); }

private:
    QWidget* m_window;
    QList<std::function<void(tavo::TFormDBEdit*)>> m_acts;
    QTimer m_timer;
};

} // namespace tavotest
