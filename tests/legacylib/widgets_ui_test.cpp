/*
 * Pins down the behaviour of the legacy widgets and helpers on real Qt widgets. The combo box
 * tests feed the legacy box and its newer base the same items and calls, so each difference in
 * count, width or matching shows side by side. The helper functions are called directly on small
 * widgets, with results read back from the widget or from reference arguments. Tests on the shared
 * fixture also use its drive folder and its scripted answers, which are queued before the call
 * that asks.
 */
#include "legacytest.h"

#include "legacylib/forms_ui.h"
#include "legacylib/vekcombobox_ui.h"

#include "support/keys.h"
#include "support/screenshot.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

// Both %1 markers take the same number, so n = 40 gives 1000 to 1039. The text "100" then occurs
// in ten items, 1000 to 1009.
QStringList projects(int n)
{
    QStringList items;
    for (int i = 0; i < n; ++i)
        items << QStringLiteral("%1 Project met een lange omschrijving nummer %1").arg(1000 + i);
    return items;
}

// Side by side on the same items: the older list shows up to 30 items again
// after any refill and is widened to its widest text; the newer one only
// shrinks and keeps the combo's width.
TEST(LegacyComboBox, DropDownCountAndWidth)
{
    tavo::TVekComboboxList newer;
    legacy::TVekComboboxList older;
    // The cast gives both pointers one type; without it the braced list has no common element type
    // and the loop does not compile.
    for (tavo::TVekComboboxList* combo : {&newer, static_cast<tavo::TVekComboboxList*>(&older)}) {
        combo->resize(120, 26);
        combo->SetAllItems(projects(40));
        combo->show();
    }
    keyClicks(newer.lineEdit(), "100");
    keyClicks(older.lineEdit(), "100");
    EXPECT_EQ(older.VisibleItems().size(), 10);
    EXPECT_EQ(older.maxVisibleItems(), 10);
    EXPECT_EQ(newer.maxVisibleItems(), 10);

    older.hidePopup();
    newer.hidePopup();
    older.lineEdit()->clear();
    newer.lineEdit()->clear();
    // The edits were cleared first, so this refill brings back all 40 items. The older box then
    // goes from 10 rows to its cap of 30, while the newer one stays at 10.
    older.Refill(false);
    newer.Refill(false);
    older.DropDown();
    newer.DropDown();
    EXPECT_EQ(older.maxVisibleItems(), 30);
    EXPECT_EQ(newer.maxVisibleItems(), 10);

    EXPECT_GT(older.view()->minimumWidth(), older.width());
    EXPECT_EQ(older.view()->minimumWidth(), legacy::DropDownFitWidth(&older, true));
    EXPECT_LE(newer.view()->minimumWidth(), newer.width());
    saveScreenshot(*older.view()->window(), "legacy-combobox-open");
    older.hidePopup();
    newer.hidePopup();
}

TEST(LegacyComboBox, CountAndWidthRules)
{
    // The count is held between 1 and 30: an empty list still gets one row.
    EXPECT_EQ(legacy::DropDownCount(0), 1);
    EXPECT_EQ(legacy::DropDownCount(7), 7);
    EXPECT_EQ(legacy::DropDownCount(31), 30);

    QComboBox combo;
    combo.resize(400, 26);
    combo.addItems({"kort", "ook kort"});
    EXPECT_EQ(legacy::DropDownFitWidth(&combo, false), 400);
    combo.resize(40, 26);
    const QFontMetrics metrics(combo.font());
    // The widest text plus 8 pixels, enlarged by a tenth and rounded: an advance of 52 gives 60 *
    // 1.1 = 66. At 400 pixels the combo's own width was larger and won.
    const int fit = static_cast<int>(std::nearbyint((metrics.horizontalAdvance("ook kort") + 8) * 1.1));
    EXPECT_EQ(legacy::DropDownFitWidth(&combo, false), fit);
    // Two items against one visible row: the width must grow by more than 20 pixels beyond the
    // plain fit.
    combo.setMaxVisibleItems(1);
    EXPECT_GT(legacy::DropDownFitWidth(&combo, false), fit + 20);
    legacy::ComboDropDownWidthFit(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(), legacy::DropDownFitWidth(&combo, false));
}

// The older box compares in the locale's upper case, so an accented letter
// matches its other case; the newer compares ASCII letters only.
TEST(LegacyComboBox, LocaleCaseMatching)
{
    tavo::TVekComboboxList newer;
    legacy::TVekComboboxList older;
    for (tavo::TVekComboboxList* combo : {&newer, static_cast<tavo::TVekComboboxList*>(&older)}) {
        combo->SetAllItems({"1010 École", "2020 Villa", "3030 Églantier"});
        combo->lineEdit()->setText(QString::fromUtf8("écol"));
        combo->Refill(false);
    }
    // In upper case the typed text is "ÉCOL", which occurs in the first item and not in
    // "ÉGLANTIER".
    EXPECT_EQ(older.VisibleItems(), QStringList{QString::fromUtf8("1010 École")});
    EXPECT_EQ(newer.VisibleItems().size(), 3); // nothing matched: all items again
}

TEST_F(LegacyTest, EscapeHeldDownAsksToCancel)
{
    QLineEdit edit;
    edit.show();
    legacy::WatchEscapeKey();
    bool cancel = false;
    legacy::AskCancelOnEscape(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.Prompts().isEmpty());

    // sendEvent delivers at once and leaves the event with its sender, so this one object can be
    // sent several times.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&edit, &press);
    ui.AnswerMessage(tavo::mrNo);
    legacy::AskCancelOnEscape(cancel);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts().first().text, "Cancel ?");

    QApplication::sendEvent(&edit, &press);
    ui.AnswerMessage(tavo::mrYes);
    legacy::AskCancelOnEscape(cancel);
    EXPECT_TRUE(cancel);

    // A press followed by its release leaves no key held, so no question may come; no answer is
    // queued for one.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&edit, &press);
    QApplication::sendEvent(&edit, &release);
    bool again = false;
    legacy::AskCancelOnEscape(again);
    EXPECT_FALSE(again);
    EXPECT_TRUE(ui.Problems().isEmpty());
}

TEST(LegacyWidgets, EditSelectionOnlyWhenTheGivenRangeLiesInside)
{
    QLineEdit edit("tekening T012 revisie");
    edit.setSelection(9, 4);
    int start = 0, length = 3;
    QString text = "old";
    // The incoming range counts: 0 + 3 lies inside the 21 characters, so the real selection,
    // "T012" at 9, replaces all three values.
    legacy::GetEditSelection(&edit, start, length, text);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(text, "T012");

    start = 15;
    length = 6; // 15 + 6 is the text's length: nothing changes
    text = "old";
    legacy::GetEditSelection(&edit, start, length, text);
    EXPECT_EQ(start, 15);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(text, "old");
}

TEST(LegacyWidgets, FormOverPanel)
{
    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    QWidget panel(&window);
    panel.setGeometry(20, 30, 150, 90);
    window.show();
    QWidget form;
    legacy::PlaceFormOverPanel(&form, &panel);
    EXPECT_EQ(form.size(), QSize(150, 90));
    // The form has no parent, so its position is in screen coordinates. Comparing with mapToGlobal
    // keeps the test independent of where the window was really put.
    EXPECT_EQ(form.pos(), panel.mapToGlobal(QPoint(0, 0)));
}

TEST_F(LegacyTest, FilesIntoAListBox)
{
    writeDriveFile("Tek/a.pdf", "x");
    writeDriveFile("Tek/sub/b.pdf", "x");
    QListWidget list;
    list.addItem("oud");
    legacy::FindFilesToListBox("K:\\Tek", "*.pdf", &list);
    // The old entry "oud" is gone, so the list is emptied before filling; files in the subfolder
    // come before those of the folder itself.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "K:\\Tek\\sub\\b.pdf");
    EXPECT_EQ(list.item(1)->text(), "K:\\Tek\\a.pdf");
}

} // namespace
