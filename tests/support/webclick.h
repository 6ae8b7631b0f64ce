#pragma once

// Driving the embedded browser in tests of libraries that link foundation_ui:
// waiting on the event loop, and a user's mouse click on an element of the
// page shown.

#include "foundation/webbrowser_ui.h"
#include "support/eventwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QTest>
#include <QThread>

#include <functional>

namespace tavotest {

// Keeps the event loop running until `done` holds or the time is up. The
// time is generous: a page shown first starts the engine's processes, which
// on a machine busy with the whole suite can take many seconds.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    return HandleEventsUntil(done, timeoutMs);
}

// Clicks the middle of the element with the mouse, as a user does (the
// engine hands addresses to the desktop only on a user's click).
inline bool clickElement(tavo::TWebBrowser* browser, const QString& id)
{
    QPoint at(-1, -1);
    browser->ExecuteJavaScript(
        QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];})()")
            .arg(id),
        [&](const QVariant& r) {
            const QVariantList xy = r.toList();
            if (xy.size() == 2)
                at = QPoint(xy.at(0).toInt(), xy.at(1).toInt());
        });
    if (!waitUntil([&] { return at.x() >= 0; }))
        return false;
    QWidget* target = browser;
    while (target->focusProxy())
        target = target->focusProxy();
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    return true;
}

} // namespace tavotest
