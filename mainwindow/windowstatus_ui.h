#pragma once

// The main window's status line, wait cursor, caption and log lines in one
// small object: the features that report progress (project selection, the
// dataset handlers, the stream query) get this instead of the window.

#include "database/statusservices.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace tavo {

class TMyclouds;

class TWindowStatus : public StatusServices
{
public:
    // `window` carries the caption; the widgets are attached once the
    // window has built them (see Attach). `clouds`: the file-server roots
    // whose availability the status tells.
    TWindowStatus(QWidget* window, const TMyclouds& clouds);
    ~TWindowStatus() override;
    TWindowStatus(const TWindowStatus&) = delete;
    TWindowStatus& operator=(const TWindowStatus&) = delete;

    // The status line and the three memos of the expert page.
    void Attach(QLabel* statusLine, QPlainTextEdit* memo1, QPlainTextEdit* memoSql, QPlainTextEdit* memoLog);

    // ---- the status line ----
    QString StatusText() const;
    QString UserinfoText() const override { return StatusText(); }
    void Userinfo(const QString& text) override;
    // Start and end of a long action: the wait cursor (nested calls count)
    // and, when not empty, a status text.
    void WaitBegin(const QString& text) override;
    void WaitEnd(const QString& text) override;
    // The title the program shows in the task bar.
    void SetApplicationTitle(const QString& title) override;
    // Which file-server roots (Tavodrives) are reachable, as one text.
    QString TavodrivesAvail() const override;

    // ---- log lines ----
    // A line with the time since the stopwatch started in MemoLog.
    void MemoLogAdd(const QString& text) override;
    // To the program log; in expert mode also shown to the user.
    void LogExpertMessage(const QString& text) override;
    void SetMemoSql(const QString& sql) override;

    // ---- StatusServices ----
    void SetWindowCaption(const QString& caption) override;
    QString WindowCaption() const override;
    void BusyCursorOn() override;
    void BusyCursorOff() override;
    void MemoLogLine(const QString& line) override;
    void Memo1Add(const QString& line) override;
    void SetMemo1(const QStringList& lines) override;

private:
    QPointer<QWidget> m_window;
    const TMyclouds& m_clouds;
    QPointer<QLabel> m_statusLine;
    QPointer<QPlainTextEdit> m_memo1;
    QPointer<QPlainTextEdit> m_memoSql;
    QPointer<QPlainTextEdit> m_memoLog;
    int m_waitDepth = 0;
    int m_busyDepth = 0;
};

} // namespace tavo
