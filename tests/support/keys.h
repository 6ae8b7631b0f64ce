#pragma once

// Typing into widgets from tests without the Qt Test module: key press and
// release events sent straight to a widget, as a user's keystrokes arrive.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tavotest {

inline void keyClick(QWidget* widget, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Each character as its own keystroke (letters, digits and common signs).
inline void keyClicks(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        int key = c.toUpper().unicode();
        if (c == u' ')
            key = Qt::Key_Space;
        keyClick(widget, key, QString(c));
    }
}

} // namespace tavotest
