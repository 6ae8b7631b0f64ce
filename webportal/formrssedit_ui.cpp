/*
 * Runs a modeless-looking editor for one HTML item, in which the widgets themselves hold the data:
 * a caller fills them with Fill and reads them back after the dialog closes. The constructor
 * builds the form and a popup menu whose entries are lambdas run at click time. Most entries take
 * the path SelectedText, a snippet function, ReplaceSelection, while item variables and the linked
 * image go in beside the selection through InsertAtCaret. The video entry works on the link box
 * instead, and the unbalanced-HTML entry just moves the caret.
 */
#include "webportal/formrssedit_ui.h"

#include "settings/runsettings.h"
#include "webportal/snippets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <functional>

namespace tavo {

// Keeps a reference to the addresses, which therefore must outlive the dialog because
// YoutubeDirectLinkClick reads them on a later click. MemoDescription has to exist before the
// SetWordWrap call and before the menu is wired up, as both use it at once.
TFormRSSEdit::TFormRSSEdit(const TOutsideAddresses& addresses, QWidget* parent)
    : QDialog(parent), m_addresses(addresses)
{
    setObjectName(QStringLiteral("FormRSSEdit"));
    setWindowTitle(QStringLiteral("Nieuws Edit"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EditTitle = new QLineEdit(this);
    EditTitle->setObjectName(QStringLiteral("EditTitle"));
    EditTitle->setPlaceholderText(QStringLiteral("<Titel>"));
    EditLink = new QLineEdit(this);
    EditLink->setObjectName(QStringLiteral("EditLink"));
    EditLink->setPlaceholderText(QStringLiteral("<Link>"));
    DateTimePickerRSS = new QDateTimeEdit(this);
    DateTimePickerRSS->setObjectName(QStringLiteral("DateTimePickerRSS"));
    DateTimePickerRSS->setCalendarPopup(true);
    DateTimePickerRSS->setDisplayFormat(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    form->addRow(QStringLiteral("Titel"), EditTitle);
    form->addRow(QStringLiteral("Link"), EditLink);
    form->addRow(QStringLiteral("Datum"), DateTimePickerRSS);
    layout->addLayout(form);
    MemoDescription = new QPlainTextEdit(this);
    MemoDescription->setObjectName(QStringLiteral("MemoDescription"));
    // Suppresses the memo's built-in edit menu and makes Qt emit customContextMenuRequested
    // instead, which is connected to PopupMenu1 below.
    MemoDescription->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(MemoDescription, 1);

    auto* bottom = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Terugloop"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::toggled, this, &TFormRSSEdit::SetWordWrap);
    bottom->addWidget(CheckBox1);
    bottom->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BitBtn1 = buttons->button(QDialogButtonBox::Ok);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = buttons->button(QDialogButtonBox::Cancel);
    BitBtn2->setText(QStringLiteral("Annuleren"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    // An unchecked new check box emits no toggled signal, so the initial no-wrap state and its
    // scroll bars must be set by hand.
    SetWordWrap(false);

    // The popup menu of the description.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* vars = PopupMenu1->addMenu(QStringLiteral("ItemVariabelen"));
    for (const TSnippet& s : ItemVariableSnippets()) {
        // Copied so that the lambda owns its string; `s` refers to a list element that need not
        // exist any more when the user clicks.
        const QString text = s.text;
        addAction(vars, s.name, s.caption, s.hint, [this, text] { InsertAtCaret(text); });
    }
    // The selection is read when the entry is clicked, not when the menu is built, so the snippet
    // wraps whatever is selected at that moment.
    addAction(vars, QStringLiteral("ItemHref"), QStringLiteral("item.HREF"), QString(),
              [this] { ReplaceSelection(SnippetItemHref(SelectedText())); });
    QMenu* combo = PopupMenu1->addMenu(QStringLiteral("Variabele combinatie"));
    addAction(combo, QStringLiteral("ImageMetLink"), QStringLiteral("Image met link"), QString(),
              [this] { InsertAtCaret(ImageWithLinkSnippet()); });
    addAction(PopupMenu1, QStringLiteral("ActionBold"), QStringLiteral("<b>Bold</b>"),
              QStringLiteral("Maak geselecteerde tekst vet"),
              [this] { ReplaceSelection(SnippetBold(SelectedText())); });
    addAction(PopupMenu1, QStringLiteral("ActionBreak"), QStringLiteral("Break <br>"), QString(),
              [this] { ReplaceSelection(SnippetBreakLines(SelectedText())); });
    addAction(PopupMenu1, QStringLiteral("ActionULcreate"), QStringLiteral("<ul>Unordered List </ul>"),
              QString(), [this] { ReplaceSelection(SnippetList(SelectedText(), QStringLiteral("ul"))); });
    addAction(PopupMenu1, QStringLiteral("ActionOLcreate"), QStringLiteral("<ol>Ordered List</ol>"),
              QString(), [this] { ReplaceSelection(SnippetList(SelectedText(), QStringLiteral("ol"))); });
    QMenu* bootstrap = PopupMenu1->addMenu(QStringLiteral("Bootstrap"));
    for (const TSnippet& s : BootstrapSnippets()) {
        const QString text = s.text;
        // Replaces the selection, unlike the item variables above, which leave the selected text
        // standing.
        addAction(bootstrap, s.name, s.caption, s.hint, [this, text] { ReplaceSelection(text); });
    }
    PopupMenu1->addSeparator();
    addAction(PopupMenu1, QStringLiteral("YoutubeDirectLink"), QStringLiteral("Youtube DirectLink"),
              QString(), [this] { YoutubeDirectLinkClick(); });
    addAction(PopupMenu1, QStringLiteral("MarkUnbalancedHtml"), QStringLiteral("MarkUnbalancedHtml"),
              QString(), [this] { MarkUnbalancedHtmlClick(); });
    // A QMenu shows no tool tips of its actions unless told to; this makes the hint of ActionBold
    // visible.
    PopupMenu1->setToolTipsVisible(true);
    connect(MemoDescription, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(MemoDescription->mapToGlobal(at)); });
    resize(533, 247);
}

// The new action belongs to `menu`, and `this` as the connection's context ends the connection
// when the dialog is destroyed, so the captured pointer is not used after that. With an empty hint
// Qt falls back on the caption as tool tip.
QAction* TFormRSSEdit::addAction(QMenu* menu, const QString& name, const QString& caption,
                                 const QString& hint, const std::function<void()>& run)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    connect(action, &QAction::triggered, this, run);
    return action;
}

void TFormRSSEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EditTitle->setFocus();
}

// Setting the texts also clears the undo history of the boxes and the memo, so undo cannot bring
// back the item edited before.
void TFormRSSEdit::Fill(const QString& caption, const QString& title, const QString&, const QString& link,
                        const QString& description)
{
    setWindowTitle(caption);
    EditTitle->setText(title);
    MemoDescription->setPlainText(description);
    EditLink->setText(link);
}

void TFormRSSEdit::InsertAtCaret(const QString& text)
{
    // textCursor() returns a copy. Edits through it change the document, but the visible caret and
    // selection follow only after setTextCursor.
    QTextCursor cursor = MemoDescription->textCursor();
    // Collapses to the caret end without deleting anything: with "abc" selected and the caret
    // after the c, inserting "X" gives "abcX".
    cursor.clearSelection();
    cursor.insertText(text);
    MemoDescription->setTextCursor(cursor);
}

void TFormRSSEdit::ReplaceSelection(const QString& text)
{
    QTextCursor cursor = MemoDescription->textCursor();
    // insertText first removes the cursor's selection; without a selection it is a plain insert at
    // the caret.
    cursor.insertText(text);
    MemoDescription->setTextCursor(cursor);
}

QString TFormRSSEdit::SelectedText() const
{
    QString text = MemoDescription->textCursor().selectedText();
    // Qt separates the lines of a selection with U+2029 rather than a line feed. Left in place,
    // those characters would reach the snippet functions as part of the text instead of as line
    // ends.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void TFormRSSEdit::YoutubeDirectLinkClick()
{
    EditLink->setText(VideoDirectLink(EditLink->text(), m_addresses.VideoWatchUrl));
}

void TFormRSSEdit::MarkUnbalancedHtmlClick()
{
    // Each block is one line of the memo without its line end; soft wrapping adds no blocks, so
    // the word wrap setting does not affect the result.
    QStringList lines;
    for (QTextBlock b = MemoDescription->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    const int at = MarkUnbalancedHtml(lines);
    // A negative result means nothing was found, and the caret and selection stay as they are.
    if (at < 0)
        return;
    QTextCursor cursor = MemoDescription->textCursor();
    // Document positions count a line break as one character: in the lines "ab" and "c>" the ">"
    // is at position 4. Moving the cursor this way also drops the selection.
    cursor.setPosition(at);
    MemoDescription->setTextCursor(cursor);
}

void TFormRSSEdit::SetWordWrap(bool on)
{
    // Wrapped lines fit the width, so the horizontal bar is needed only without wrapping. The bars
    // are forced on or off rather than left to appear as needed, which keeps the text area from
    // changing size while typing.
    MemoDescription->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    MemoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoDescription->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

} // namespace tavo
