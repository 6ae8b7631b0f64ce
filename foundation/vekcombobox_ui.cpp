#include "foundation/vekcombobox_ui.h"

#include "foundation/editablecombo_ui.h"
#include "foundation/strings.h"
#include "foundation/vekcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tavo {

namespace {

// Shared by all combo boxes of this class: a refill started while another one
// runs is skipped, and edits caused from inside Change do not re-enter it.
bool g_refilling = false;
bool g_changing = false;

class FlagGuard
{
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

int compareItems(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Changing the items of an editable QComboBox may rewrite its edit text; the
// text the user typed, its caret and selection are put back afterwards.
class KeepEditText
{
public:
    explicit KeepEditText(QLineEdit* edit)
        : m_edit(edit), m_text(edit->text()), m_cursor(edit->cursorPosition()),
          m_selStart(edit->selectionStart()), m_selLength(edit->selectionLength())
    {
    }
    ~KeepEditText()
    {
        if (m_edit->text() != m_text)
            m_edit->setText(m_text);
        if (m_selStart >= 0 && m_selLength > 0)
            m_edit->setSelection(m_selStart, m_selLength);
        else
            m_edit->setCursorPosition(m_cursor);
    }
    KeepEditText(const KeepEditText&) = delete;
    KeepEditText& operator=(const KeepEditText&) = delete;

private:
    QLineEdit* m_edit;
    QString m_text;
    int m_cursor;
    int m_selStart;
    int m_selLength;
};

} // namespace

TVekComboboxList::TVekComboboxList(QWidget* parent) : QComboBox(parent)
{
    MakeEditable(this, TCompletion::None); // the list itself narrows; no second completion
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Change(); });
    // Picking an item from the list is an edit of the text as well: it leaves
    // one item and so completes.
    // Qt also reports an item as activated when the text box merely loses the
    // focus while holding an item's text (a page switch moving the focus):
    // that is no pick and must not open the project again.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        const bool pick = m_listPick || lineEdit()->hasFocus();
        m_listPick = false;
        if (pick)
            Change();
    });
}

void TVekComboboxList::SetAllItems(const QStringList& items)
{
    m_allItems.clear();
    for (const QString& item : items)
        AddItem(item);
}

void TVekComboboxList::AddItem(const QString& item)
{
    const auto at =
        std::lower_bound(m_allItems.begin(), m_allItems.end(), item,
                         [](const QString& a, const QString& b) { return compareItems(a, b) < 0; });
    if (at != m_allItems.end() && compareItems(*at, item) == 0)
        return; // duplicates ignored
    m_allItems.insert(at, item);
}

QStringList TVekComboboxList::VisibleItems() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TVekComboboxList::setVisibleItems(const QStringList& items)
{
    if (items == VisibleItems())
        return;
    KeepEditText keep(lineEdit());
    const QSignalBlocker block(this);
    const int index = currentIndex();
    clear();
    addItems(items);
    setCurrentIndex(index < count() ? index : -1);
}

void TVekComboboxList::fillFromAll(const QString& typed)
{
    // The visible list stays a sorted subset of AllItems: exactly the items
    // that contain the typed text.
    QStringList items;
    for (const QString& item : m_allItems)
        if (typed.isEmpty() || itemContains(item, typed))
            items << item;
    setVisibleItems(items);
}

bool TVekComboboxList::itemContains(const QString& item, const QString& typed) const
{
    return AsciiContainsText(item, typed);
}

void TVekComboboxList::Refill(bool clearAll)
{
    if (g_refilling)
        return;
    FlagGuard guard(g_refilling);

    QString filter = m_itemFilterSet;
    QString typed;
    if (clearAll)
        filter += QLatin1Char(',') + FirstWord(currentText()); // this refill only
    else
        typed = currentText();

    fillFromAll(typed);
    if (count() == 0) {
        setVisibleItems(m_allItems);
        return;
    }
    if (count() >= 2) {
        QStringList items = VisibleItems();
        for (qsizetype i = items.size() - 1; i >= 0; --i)
            if (!MatchesFilterSet(filter, items[i]))
                items.removeAt(i);
        setVisibleItems(items);
        // Narrowing to one item or none is undone.
        if (count() <= 1)
            fillFromAll(typed);
    }
}

void TVekComboboxList::DropDown()
{
    showPopup();
}

void TVekComboboxList::showPopup()
{
    if (count() <= 1)
        Refill(true);
    // Shrink the list box to the items; it does not grow again. An empty list
    // keeps its count, so a later fill can still be shown.
    if (count() > 0 && count() < maxVisibleItems())
        setMaxVisibleItems(count());
    // The list is made when first opened. Keys typed while it is open go
    // on into the text.
    if (!m_listMade) {
        m_listMade = true;
        view()->installEventFilter(this);
    }
    QComboBox::showPopup();
}

void TVekComboboxList::hidePopup()
{
    // A pick in the open list closes it and is then reported as activated,
    // in the same pass of the event loop.
    if (listOpen()) {
        m_listPick = true;
        QTimer::singleShot(0, this, [this] { m_listPick = false; });
    }
    QComboBox::hidePopup();
}

bool TVekComboboxList::listOpen() const
{
    return m_listMade && view()->isVisible();
}

void TVekComboboxList::Change()
{
    QLineEdit* edit = lineEdit();
    if (edit->text().contains(QLatin1Char('*'))) {
        m_itemFilterSet.clear();
        const int cursor = edit->cursorPosition();
        const int starsBefore = int(edit->text().left(cursor).count(QLatin1Char('*')));
        edit->setText(QString(edit->text()).remove(QLatin1Char('*')));
        edit->setCursorPosition(cursor - starsBefore);
    }
    if (g_changing)
        return;
    FlagGuard guard(g_changing);

    Refill(false);
    {
        KeepEditText keep(edit);
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
    }
    const QString typed = edit->text();
    if (count() == 1) {
        const QString item = itemText(0);
        edit->setText(item);
        hidePopup();
        {
            const QSignalBlocker block(this);
            setCurrentIndex(0);
        }
        const int p = AsciiPos(typed, item);
        const int start = p - 1 + int(typed.size());
        edit->setSelection(start, int(item.size()) - start);
        emit OnComplete(this);
    } else {
        if (!listOpen())
            showPopup();
        else
            QComboBox::showPopup(); // fit the open list to the new items
        edit->deselect();
        edit->setCursorPosition(int(typed.size()));
    }
}

bool TVekComboboxList::eventFilter(QObject* watched, QEvent* event)
{
    if (m_listMade && watched == view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                             key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                             key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (editing || printable) {
            QApplication::sendEvent(lineEdit(), key);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace tavo
