#include "ftppublisher/logmemolines_ui.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace tavo {

namespace {
constexpr qint64 kTellEveryMs = 250;
}

TLogMemoLines::TLogMemoLines(QPlainTextEdit* memo) : QObject(memo), m_memo(memo)
{
    // Every change during a burst (a line, also a clear or a new text by
    // anyone) counts from where it starts.
    connect(memo->document(), &QTextDocument::contentsChange, this, [this](int from, int, int) {
        if (m_burst && (m_changedFrom < 0 || from < m_changedFrom))
            m_changedFrom = from;
    });
}

void TLogMemoLines::Append(const QString& line)
{
    startBurst();
    appendText(line);
}

void TLogMemoLines::Append(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    startBurst();
    // a line break in the text starts a paragraph, as a line of its own would
    appendText(lines.join(u'\n'));
}

void TLogMemoLines::startBurst()
{
    if (m_burst)
        return;
    m_burst = true;
    m_changedFrom = -1;
    const QScrollBar* bar = m_memo->verticalScrollBar();
    m_followEnd = !m_memo->isVisible() || bar->value() >= bar->maximum();
    m_memo->document()->documentLayout()->blockSignals(true);
    const qint64 since = m_sinceTold.isValid() ? m_sinceTold.elapsed() : kTellEveryMs;
    QTimer::singleShot(int(std::max<qint64>(0, kTellEveryMs - since)), this, &TLogMemoLines::tell);
}

void TLogMemoLines::appendText(const QString& text)
{
    QTextDocument* document = m_memo->document();
    const QTextCursor current = m_memo->textCursor();
    QTextCursor end(document);
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    if (!document->isEmpty())
        end.insertBlock(current.blockFormat(), current.charFormat());
    else
        end.setCharFormat(current.charFormat());
    end.insertText(text);
    end.endEditBlock();
}

void TLogMemoLines::tell()
{
    m_burst = false;
    m_sinceTold.start();
    QTextDocument* document = m_memo->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    layout->blockSignals(false);
    // What changed during the burst reached no one: from its first changed
    // position on the document is news, laid out as it is painted.
    const int from = std::max(0, m_changedFrom);
    document->markContentsDirty(from, document->characterCount() - from);
    emit layout->documentSizeChanged(layout->documentSize());
    m_memo->viewport()->update();
    if (m_followEnd) {
        QScrollBar* bar = m_memo->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

} // namespace tavo
