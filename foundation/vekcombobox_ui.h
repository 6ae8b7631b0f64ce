#pragma once

// The combo box in which the user picks a project by typing part of its text
// (project number and name). The full list of choices (AllItems) is kept
// apart from the visible list; every keystroke narrows the visible list to
// the items that contain the typed text, optionally further to a set of
// preferred project numbers (ItemFilterSet), and as soon as one item is left
// the text is completed and OnComplete is sent. The owner opens a project
// only from that signal.

#include <QComboBox>
#include <QStringList>

namespace tavo {

class TVekComboboxList : public QComboBox
{
    Q_OBJECT
public:
    explicit TVekComboboxList(QWidget* parent = nullptr);

    // Every selectable item; kept sorted (ignoring case), duplicates ignored.
    QStringList AllItems() const { return m_allItems; }
    void SetAllItems(const QStringList& items);
    void AddItem(const QString& item); // into AllItems

    // Comma-separated first words (project numbers) that narrow the list;
    // "" means no narrowing.
    QString ItemFilterSet() const { return m_itemFilterSet; }
    void SetItemFilterSet(const QString& filterSet) { m_itemFilterSet = filterSet; }

    // The visible items, in order.
    QStringList VisibleItems() const;

    // Rebuilds the visible items from AllItems. With `clearAll` the typed
    // text is ignored and the current text's first word is added to the
    // filter set for this refill.
    // Virtual so that a combo box of the older programs can size the list
    // after every refill.
    virtual void Refill(bool clearAll);
    // What an edit of the text by the user does (also called for each
    // keystroke typed into the open list).
    void Change();
    // Opens the list the way the user's drop-down does.
    void DropDown();

    void showPopup() override;
    void hidePopup() override;

signals:
    // Typing has left exactly one item; the text is now that item.
    void OnComplete(QObject* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether an item contains the typed text; ignoring ASCII case here.
    virtual bool itemContains(const QString& item, const QString& typed) const;

private:
    bool listOpen() const;
    void setVisibleItems(const QStringList& items);
    void fillFromAll(const QString& typed);
    void insertSorted(const QString& item);
    int visibleIndexOf(const QString& item) const;

    QStringList m_allItems;
    QString m_itemFilterSet;
    bool m_listPick = false; // a mouse or Enter pick in the open list
    bool m_listMade = false; // the list is made when first opened
};

} // namespace tavo
