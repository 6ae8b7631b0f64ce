#pragma once

// What the project selection and the handlers of the main query show the
// user while they work: the window caption, the busy cursor and the lines
// of the expert page's memos. The main window hands them a small object for
// this (not the window itself); tests plug in a fake. Every call returns at
// once.

#include <QString>
#include <QStringList>

namespace tavo {

class StatusServices
{
public:
    virtual ~StatusServices() = default;

    // ---- the caption ----
    virtual void SetWindowCaption(const QString& caption) = 0;
    virtual QString WindowCaption() const = 0;

    // ---- the busy cursor (nested calls count) ----
    virtual void BusyCursorOn() = 0;
    virtual void BusyCursorOff() = 0;

    // ---- the expert page ----
    // A line as it is in the log memo MemoLog.
    virtual void MemoLogLine(const QString& line) = 0;
    // A line in the expert memo Memo1; SetMemo1 replaces its lines.
    virtual void Memo1Add(const QString& line) = 0;
    virtual void SetMemo1(const QStringList& lines) = 0;
};

} // namespace tavo
