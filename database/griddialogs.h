#pragma once

// The two small dialogs the grid's commands ask a value with: the window
// shows them, a test answers them itself.

#include <QString>
#include <QStringList>

namespace tavo {

class GridDialogs
{
public:
    virtual ~GridDialogs() = default;
    // The pick-list dialog centred on the mouse: caption, the current value
    // and the values offered (a new one may be typed); false when cancelled,
    // else the chosen text in `value`.
    virtual bool PickValue(const QString& caption, QString& value, const QStringList& values) = 0;
    // The pick dialog with a prompt (caption, prompt, default, items): false
    // on Cancel, else the chosen text in `value`.
    virtual bool PickText(const QString& caption, const QString& prompt, const QString& defaultText,
                          const QStringList& items, QString& value) = 0;
};

} // namespace tavo
