#pragma once

// What the database module, the project selection, the handlers of the main
// query and the stream features show the user while they work: the status
// line, the window caption, the busy cursor and the lines of the expert
// page's memos. The main window hands them a small object for
// this (not the window itself); tests plug in a fake. Every call returns at
// once.

#include "database/mainwindowservices.h"

#include <QString>
#include <QStringList>

namespace tavo {

class StatusServices : public MainWindowServices
{
public:
    // ---- the status line ----
    // The text the first panel of the status bar shows now.
    virtual QString UserinfoText() const = 0;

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
    // A line with the elapsed time in the log memo.
    virtual void MemoLogAdd(const QString& text) = 0;
    // To the program log; in expert mode also shown in a message box.
    virtual void LogExpertMessage(const QString& text) = 0;
    // The SQL memo of the expert page.
    virtual void SetMemoSql(const QString& sql) = 0;
};

} // namespace tavo
