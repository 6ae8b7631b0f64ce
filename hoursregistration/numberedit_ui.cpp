/*
 * Puts an event filter on a line edit that judges key presses before the edit sees them. Returning
 * false lets the key go on to the edit, returning true swallows it; a character that is to be
 * replaced is inserted here instead. The filter belongs to the edit and goes with it.
 */
#include "hoursregistration/numberedit_ui.h"

#include "hoursregistration/hourslib.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tavo {

namespace {

class NumericKeyFilterObject : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // navigation and editing keys without text pass; backspace is the
        // editor's own
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
            (key->modifiers() & Qt::ControlModifier))
            return false;
        if (text.size() != 1)
            return true;
        // A typed character replaces the selection, so its place is the selection's start, not the
        // cursor.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const QChar use = NumericKeyFilter(edit->text(), caret, text[0]);
        if (use.isNull())
            return true;
        if (use != text[0]) {
            edit->insert(QString(use));
            return true;
        }
        return false;
    }
};

} // namespace

void InstallNumericKeyFilter(QLineEdit* edit)
{
    edit->installEventFilter(new NumericKeyFilterObject(edit));
}

} // namespace tavo
