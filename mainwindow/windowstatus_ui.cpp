/*
 * Passes progress reports on to the main window's widgets: status text, memo lines, caption and
 * wait cursor. The widgets come in through Attach after construction; until then, and once Qt has
 * destroyed one, its QPointer is null and a call on it does nothing or returns an empty string.
 * The wait calls and the busy calls count their nesting separately, and the outermost begin of
 * either pushes one override cursor that the matching end pops.
 */
#include "mainwindow/windowstatus_ui.h"

#include "foundation/dates.h"
#include "platform/hooks.h"
#include "settings/clouds.h"
#include "settings/globals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

namespace tavo {

TWindowStatus::TWindowStatus(QWidget* window, const TMyclouds& clouds) : m_window(window), m_clouds(clouds) {}

TWindowStatus::~TWindowStatus() = default;

void TWindowStatus::Attach(QLabel* statusLine, QPlainTextEdit* memo1, QPlainTextEdit* memoSql,
                           QPlainTextEdit* memoLog)
{
    m_statusLine = statusLine;
    m_memo1 = memo1;
    m_memoSql = memoSql;
    m_memoLog = memoLog;
}

QString TWindowStatus::StatusText() const
{
    return m_statusLine ? m_statusLine->text() : QString();
}

void TWindowStatus::Userinfo(const QString& text)
{
    if (m_statusLine)
        m_statusLine->setText(text);
}

void TWindowStatus::WaitBegin(const QString& text)
{
    // Only the step from 0 to 1 pushes a cursor: two nested begins leave the depth at 2 with one
    // entry on Qt's override stack.
    if (m_waitDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!text.isEmpty())
        Userinfo(text);
}

void TWindowStatus::WaitEnd(const QString& text)
{
    // The depth is tested first, so a surplus end neither makes the count negative nor pops a
    // cursor that BusyCursorOn pushed.
    if (m_waitDepth > 0 && --m_waitDepth == 0)
        QApplication::restoreOverrideCursor();
    if (!text.isEmpty())
        Userinfo(text);
}

void TWindowStatus::SetApplicationTitle(const QString& title)
{
    QGuiApplication::setApplicationDisplayName(title);
}

void TWindowStatus::MemoLogAdd(const QString& text)
{
    if (m_memoLog)
        m_memoLog->appendPlainText(ElapsedSince(StopwatchStartTime()) + QLatin1Char(':') + text);
}

void TWindowStatus::LogExpertMessage(const QString& text)
{
    LogLineExpert(text);
}

void TWindowStatus::SetMemoSql(const QString& sql)
{
    if (m_memoSql)
        m_memoSql->setPlainText(sql);
}

void TWindowStatus::SetWindowCaption(const QString& caption)
{
    if (m_window)
        m_window->setWindowTitle(caption);
}

QString TWindowStatus::WindowCaption() const
{
    return m_window ? m_window->windowTitle() : QString();
}

void TWindowStatus::BusyCursorOn()
{
    // Counted apart from m_waitDepth: a wait inside a busy stretch pushes a second cursor, and
    // both must be popped.
    if (m_busyDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TWindowStatus::BusyCursorOff()
{
    if (m_busyDepth > 0 && --m_busyDepth == 0)
        QApplication::restoreOverrideCursor();
}

void TWindowStatus::MemoLogLine(const QString& line)
{
    if (m_memoLog)
        m_memoLog->appendPlainText(line);
}

void TWindowStatus::Memo1Add(const QString& line)
{
    if (m_memo1)
        m_memo1->appendPlainText(line);
}

void TWindowStatus::SetMemo1(const QStringList& lines)
{
    if (m_memo1)
        m_memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TWindowStatus::TavodrivesAvail() const
{
    return m_clouds.TavodrivesAvail();
}

} // namespace tavo
