#pragma once

// Lines appended to a log memo in bursts, laid out once per burst.
//
// A plain text edit lays out each appended line at once (and the line before
// it), shown or not: a run that logs a line for each of a thousand files
// spends more on text shaping than on its work. Here every line goes into the
// memo's document at once, so its text is always whole (toPlainText() reads
// every line), but the widget hears of the new lines only when the event loop
// runs next, which is also the first moment it could paint them: it then lays
// out only what it shows, and keeps following the end of the log when it was
// at the end. It hears of them four times a second at most: a run that
// handles its events while it sends would otherwise paint the log for every
// file.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QPlainTextEdit;

namespace tavo {

class TLogMemoLines : public QObject
{
public:
    // Appends to `memo`, which owns this object.
    explicit TLogMemoLines(QPlainTextEdit* memo);

    // The line as a paragraph of its own at the end, as appendPlainText()
    // puts it.
    void Append(const QString& line);
    // The lines as paragraphs of their own at the end, in one edit of the
    // document: a thousand lines cost about what one does.
    void Append(const QStringList& lines);

private:
    void startBurst();
    void appendText(const QString& text);
    void tell();

    QPlainTextEdit* m_memo;
    bool m_burst = false;
    bool m_followEnd = false;
    // The first position the burst changed: only the text from there is
    // laid out anew, so a long log costs no more per burst than a short one.
    int m_changedFrom = -1;
    QElapsedTimer m_sinceTold;
};

} // namespace tavo
