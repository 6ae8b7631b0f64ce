#include "ftppublisher/logmemolines_ui.h"

#include "support/eventwait.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

QStringList numbered(int count, const QString& head)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1 %2").arg(head).arg(i);
    return lines;
}

} // namespace

// The text is whole at once, also before the event loop ran, and also when
// the memo was cleared or given a new text in the middle of a burst.
TEST(LogMemoLines, EveryLineIsInTheTextAtOnceInOrder)
{
    for (const bool shown : {false, true}) {
        QPlainTextEdit memo;
        memo.resize(300, 120);
        if (shown)
            memo.show();
        memo.setPlainText(QStringLiteral("Status"));
        auto* lines = new TLogMemoLines(&memo);
        for (const QString& line : numbered(500, QStringLiteral("skipped")))
            lines->Append(line);
        EXPECT_EQ(memo.toPlainText(),
                  QStringLiteral("Status\n") + numbered(500, QStringLiteral("skipped")).join('\n'))
            << "shown " << shown;
        memo.clear();
        lines->Append(QStringLiteral("eerste"));
        memo.appendPlainText(QStringLiteral("tussendoor"));
        lines->Append(QStringLiteral("laatste"));
        EXPECT_EQ(memo.toPlainText(), QStringLiteral("eerste\ntussendoor\nlaatste")) << "shown " << shown;
        EXPECT_EQ(memo.document()->blockCount(), 3);
        QApplication::processEvents();
        EXPECT_EQ(memo.toPlainText(), QStringLiteral("eerste\ntussendoor\nlaatste")) << "shown " << shown;
    }
}

// Shown, a memo that was at its end follows the new lines once the event
// loop ran (the scroll range covers them all); one scrolled back stays where
// its reader put it.
TEST(LogMemoLines, AShownMemoAtItsEndFollowsTheEnd)
{
    QPlainTextEdit memo;
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.resize(300, 120);
    memo.show();
    TLogMemoLines lines(&memo);
    for (const QString& line : numbered(200, QStringLiteral("regel")))
        lines.Append(line);
    QApplication::processEvents();
    QScrollBar* bar = memo.verticalScrollBar();
    // the plain text layout scrolls by lines
    EXPECT_GE(bar->maximum(), 200 - 10);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A burst right after the last one is told when a quarter of a second
    // has passed, whatever comes in the meantime.
    bar->setValue(5);
    for (const QString& line : numbered(100, QStringLiteral("meer")))
        lines.Append(line);
    EXPECT_TRUE(tavotest::HandleEventsUntil([&] { return bar->maximum() >= 300 - 10; }, 5000));
    EXPECT_EQ(bar->value(), 5);
}
