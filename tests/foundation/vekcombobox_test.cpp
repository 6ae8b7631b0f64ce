/*
 * Types into a TVekComboboxList through simulated keys and checks its text, its visible items, its
 * open list and how often OnComplete fires. The first tests check the matching rules as plain
 * functions, without a widget. The others share a fixture whose box starts with the same items
 * each time: typing narrows them, the list stays open while several remain, and a single remaining
 * item is filled in and reported. CompleteCounter listens to that report, so a test can tell one
 * completion from none or two.
 */
#include "foundation/vekcombobox.h"
#include "foundation/vekcombobox_ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>

#include "support/keys.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The combo box with its open list drawn where the list stands on screen.
void screenshotWithList(TVekComboboxList& combo, const QString& name)
{
    // Without this variable nothing is drawn or saved, so an ordinary run leaves no pictures
    // behind.
    const QString dir = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QWidget* popup = combo.view()->window();
    // The open list is a window of its own, so its place relative to the box has to be worked out
    // through screen coordinates.
    const QPoint offset = popup->mapToGlobal(QPoint()) - combo.mapToGlobal(QPoint());
    const QPixmap box = combo.grab();
    const QPixmap list = popup->grab();
    // Large enough for both parts plus a margin of 4 on each side. A box of 260 by 26 with a list
    // of 260 by 60 right below it gives 268 by 94.
    QPixmap picture(qMax(box.width(), offset.x() + list.width()) + 8,
                    qMax(box.height(), offset.y() + list.height()) + 8);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(4, 4, box);
    painter.drawPixmap(4 + offset.x(), 4 + offset.y(), list);
    painter.end();
    picture.save(QDir(dir).filePath(name + ".png"));
}

TEST(VekComboboxRules, MatchesFilterSetTestsTheFirstWordAsPartOfTheSet)
{
    struct Case
    {
        const char* filterSet;
        const char* item;
        bool matches;
    };
    const Case cases[] = {
        {"", "9999 Wat dan ook", true},
        {",1234,2001", "1234 School", true},
        {",1234,2001", "1235 Sporthal", false},
        {",1234", "12 Kort", true},    // a substring test, not a word test
        {",abc", "ABC Kantoor", true}, // upper case on both sides
        {",ABC", "abc kantoor", true},
        {",1234", " 1234 met blank", false}, // taken whole: " 1234 met blank"
        {",1234", "1234", true},             // no blank: the whole item
    };
    // The part of the item before its first blank is looked up inside the set as a piece of text:
    // "1234" occurs in ",1234,2001" and "1235" does not. An empty set lets everything through.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilterSet(c.filterSet, c.item), c.matches) << c.filterSet << " / " << c.item;
}

TEST(VekComboboxRules, AsciiCaseOnly)
{
    EXPECT_EQ(AsciiUpperCase(QStringLiteral("café 12b")), QStringLiteral("CAFé 12B"));
    // Positions count from 1, with 0 for not found: "School" follows the five characters "1234 "
    // and so starts at 6.
    EXPECT_EQ(AsciiPos("school", "1234 School"), 6);
    EXPECT_EQ(AsciiPos("x", "1234 School"), 0);
    EXPECT_FALSE(AsciiContainsText(QStringLiteral("É"), QStringLiteral("é")));
}

// Counts the OnComplete signals of one box and keeps the last sender. The connected lambda writes
// through this, so a counter must not be copied or moved after it is made.
struct CompleteCounter
{
    explicit CompleteCounter(TVekComboboxList& combo)
    {
        QObject::connect(&combo, &TVekComboboxList::OnComplete, [this](QObject* s) {
            ++n;
            sender = s;
        });
    }
    int count() const { return n; }
    int n = 0;
    QObject* sender = nullptr;
};

// Gives each test a fresh, visible box with the same items. They are out of order and two differ
// only in case, which the sorting test relies on.
class VekCombobox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        combo.resize(260, 26);
        combo.SetAllItems({"2001 Kantoor", "1235 Sporthal", "1234 School", "1234 school"});
        combo.show();
    }
    void type(const QString& text) { tavotest::keyClicks(combo.lineEdit(), text); }
    bool listOpen() const { return combo.view()->isVisible(); }

    TVekComboboxList combo;
};

TEST_F(VekCombobox, AllItemsAreSortedWithoutDuplicates)
{
    EXPECT_EQ(combo.AllItems(), QStringList({"1234 School", "1235 Sporthal", "2001 Kantoor"}));
    // Loading the items does not fill the list itself; that waits for typing, DropDown or Refill.
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(VekCombobox, TypingNarrowsThenCompletesOnce)
{
    CompleteCounter completed(combo);
    type("123");
    EXPECT_EQ(combo.VisibleItems(), QStringList({"1234 School", "1235 Sporthal"}));
    EXPECT_TRUE(listOpen());
    // While two items still match, none may be picked and the typed text must stay as it is, with
    // the cursor at its end. Otherwise the next key would land in the wrong place.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.lineEdit()->text(), "123");
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 3);
    EXPECT_FALSE(combo.lineEdit()->hasSelectedText());
    EXPECT_EQ(completed.count(), 0);
    screenshotWithList(combo, "vekcombobox-list-open");

    type("4");
    EXPECT_EQ(combo.VisibleItems(), QStringList({"1234 School"}));
    EXPECT_EQ(combo.lineEdit()->text(), "1234 School");
    // The part that was filled in is left selected, so a further key replaces it and does not land
    // behind it.
    EXPECT_EQ(combo.lineEdit()->selectedText(), " School");
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_FALSE(listOpen());
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.sender, &combo);
}

TEST_F(VekCombobox, CompletionSelectsTheRestAfterTheTypedPart)
{
    CompleteCounter completed(combo);
    type("sp");
    // "s" alone still fits School and Sporthal, so the box completes only at "sp". The match lies
    // in the middle of the item: the typed part ends after "Sp", and the selection covers the
    // "orthal" behind it.
    EXPECT_EQ(combo.lineEdit()->text(), "1235 Sporthal");
    EXPECT_EQ(combo.lineEdit()->selectedText(), "orthal");
    EXPECT_EQ(completed.count(), 1);
}

TEST_F(VekCombobox, TextThatNoItemContainsShowsAllItems)
{
    type("xyz");
    EXPECT_EQ(combo.VisibleItems(), combo.AllItems());
    EXPECT_EQ(combo.lineEdit()->text(), "xyz");
    EXPECT_TRUE(listOpen());
}

TEST_F(VekCombobox, StarClearsTheFilterSetAndIsRemoved)
{
    combo.SetItemFilterSet(",1234");
    type("12*");
    EXPECT_EQ(combo.ItemFilterSet(), "");
    EXPECT_EQ(combo.lineEdit()->text(), "12");
    // With the set ",1234" in force "1235 Sporthal" would be left out; its return shows that the
    // refill already used the cleared set.
    EXPECT_EQ(combo.VisibleItems(), QStringList({"1234 School", "1235 Sporthal"}));
}

TEST_F(VekCombobox, FilterSetNarrowsTypedMatches)
{
    combo.SetItemFilterSet(",1235,2001");
    type("1");
    // All three items contain a "1", 2001 at the end of its number, so it is the set alone that
    // removes "1234 School".
    EXPECT_EQ(combo.VisibleItems(), QStringList({"1235 Sporthal", "2001 Kantoor"}));
}

TEST_F(VekCombobox, DropDownWithAtMostOneItemRefillsThroughTheFilterSet)
{
    struct Case
    {
        const char* filterSet;
        QStringList shown;
    };
    const Case cases[] = {
        {",1234,2001", {"1234 School", "2001 Kantoor"}},
        {",2001", {"1234 School", "1235 Sporthal", "2001 Kantoor"}}, // narrowing to one is undone
    };
    // The list and the text are emptied for each case, because DropDown refills only when the box
    // holds at most one item.
    for (const Case& c : cases) {
        combo.hidePopup();
        combo.clear();
        combo.lineEdit()->clear();
        combo.SetItemFilterSet(c.filterSet);
        combo.DropDown();
        EXPECT_EQ(combo.VisibleItems(), c.shown) << c.filterSet;
        EXPECT_TRUE(listOpen());
        EXPECT_EQ(combo.ItemFilterSet(), c.filterSet); // the property is not changed
    }
}

TEST_F(VekCombobox, DropDownWithSeveralItemsKeepsThemAndShrinksTheList)
{
    type("123");
    combo.hidePopup();
    combo.SetItemFilterSet(",2001");
    EXPECT_GT(combo.maxVisibleItems(), 2);
    combo.DropDown();
    // The set ",2001" fits neither item, yet both stay: with more than one item present DropDown
    // does not filter again. It only lowers the number of visible rows to the two there are.
    EXPECT_EQ(combo.VisibleItems(), QStringList({"1234 School", "1235 Sporthal"}));
    EXPECT_EQ(combo.maxVisibleItems(), 2);
    // Never raised again.
    combo.hidePopup();
    combo.Refill(true);
    combo.DropDown();
    EXPECT_EQ(combo.maxVisibleItems(), 2);
}

TEST_F(VekCombobox, KeysTypedIntoTheOpenListGoOnIntoTheText)
{
    CompleteCounter completed(combo);
    type("123");
    ASSERT_TRUE(listOpen());
    // The key goes to the list, not to the text field. The box has to pass it on, which turns
    // "123" into "1235" and leaves one match.
    tavotest::keyClick(combo.view(), Qt::Key_5, "5");
    EXPECT_EQ(combo.lineEdit()->text(), "1235 Sporthal");
    EXPECT_EQ(completed.count(), 1);
}

TEST_F(VekCombobox, PickingFromTheListCompletes)
{
    CompleteCounter completed(combo);
    type("123");
    ASSERT_TRUE(listOpen());
    tavotest::keyClick(combo.view(), Qt::Key_Down);
    tavotest::keyClick(combo.view(), Qt::Key_Return, "\r");
    EXPECT_EQ(completed.count(), 1);
    // Which of the two items Down reaches is left open; what counts is that one was picked,
    // reported once and left as the only item.
    EXPECT_TRUE(combo.lineEdit()->text().startsWith("123"));
    EXPECT_EQ(combo.VisibleItems().size(), 1);
}

// Losing the focus while the box holds an item's text is no pick: a page
// switch elsewhere in the window must not open the project again.
TEST_F(VekCombobox, LosingTheFocusOnAnItemsTextCompletesNothing)
{
    QLineEdit other;
    other.show();
    CompleteCounter completed(combo);
    type("1234");
    ASSERT_EQ(completed.count(), 1);
    // Focus events arrive only in an active window, and processEvents lets them be handled before
    // the box is changed below.
    QApplication::setActiveWindow(&combo);
    combo.lineEdit()->setFocus();
    QApplication::processEvents();
    {
        // The box shows the item without being the current one, as after an
        // owner set its text.
        const QSignalBlocker quiet(&combo);
        combo.setCurrentIndex(-1);
        combo.lineEdit()->setText("1234 School");
    }
    // The signal blocker ended with the block above, so a completion caused by this focus change
    // would be counted.
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(completed.count(), 1);
}

} // namespace
