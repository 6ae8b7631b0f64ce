#include "foundation/lazypage_ui.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTextBlock>

#include <utility>

namespace tavo {

TLazyPage::TLazyPage(std::function<void(QWidget* page)> build, QWidget* parent) : QWidget(parent)
{
    if (build)
        connect(this, &TLazyPage::building, this, std::move(build), Qt::SingleShotConnection);
}

void TLazyPage::Ensure()
{
    if (m_built)
        return;
    // Marked first: a builder that asks for its own page finds it made.
    m_built = true;
    m_building = true;
    emit building(this);
    m_building = false;
    emit built(this);
    // Made while the page shows: its new widgets show with it, laid out at
    // once, as they would had they been there when it was shown.
    if (!isVisible())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    if (QLayout* box = layout())
        box->activate();
}

void TLazyPage::WhenBuilt(std::function<void(QWidget* page)> then)
{
    if (m_built && !m_building)
        then(this);
    else
        connect(this, &TLazyPage::built, this, std::move(then), Qt::SingleShotConnection);
}

void TLazyPage::showEvent(QShowEvent* event)
{
    Ensure();
    QWidget::showEvent(event);
}

namespace {

// The document's layout stays silent while the memo is hidden: it still
// keeps count of the lines and marks the new ones as not laid out, but the
// memo does not lay each one out to learn the area it would repaint.
class TMemoLayoutWhenShown : public QObject
{
public:
    TMemoLayoutWhenShown(QPlainTextEdit* memo) : QObject(memo), m_memo(memo)
    {
        memo->installEventFilter(this);
        if (!memo->isVisible())
            silence(true);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_memo) {
            if (event->type() == QEvent::Show)
                layOutWaitingLines();
            else if (event->type() == QEvent::Hide)
                silence(true);
        }
        return false;
    }

private:
    void silence(bool on)
    {
        if (QAbstractTextDocumentLayout* layout = m_memo->document()->documentLayout())
            layout->blockSignals(on);
    }

    // Before the memo's own show handling, which sets its scroll bars from
    // the document's size, as widest line and line count hold it.
    void layOutWaitingLines()
    {
        QAbstractTextDocumentLayout* layout = m_memo->document()->documentLayout();
        if (!layout || !layout->signalsBlocked())
            return;
        layout->blockSignals(false);
        for (QTextBlock block = m_memo->document()->firstBlock(); block.isValid(); block = block.next())
            if (block.isVisible() && block.layout()->lineCount() == 0)
                layout->blockBoundingRect(block);
        // The scroll bars follow the widest line and the line count as they
        // would had each line been laid out as it came: the memo handles a
        // resize to its own size that way.
        QResizeEvent resize(m_memo->size(), m_memo->size());
        QCoreApplication::sendEvent(m_memo, &resize);
    }

    QPlainTextEdit* m_memo;
};

} // namespace

void LayOutMemoWhenShown(QPlainTextEdit* memo)
{
    if (memo)
        new TMemoLayoutWhenShown(memo);
}

} // namespace tavo
