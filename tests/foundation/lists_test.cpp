/*
 * Checks the text searches, the option-letter functions and the list, table and clipboard helpers
 * against literal expected results. Pure functions are called directly or from small tables, while
 * the message box is answered by a script and the file paths are resolved inside a sandbox. The
 * check-list tests share a fixture whose list is filled anew for each test. Within one test the
 * steps build on the state left by the step before, so their order matters.
 */
#include "foundation/lists.h"
#include "foundation/lists_ui.h"
#include "platform/userinteraction.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QMimeData>
#include <QTableWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(Lists, Searches)
{
    // Matching is on part of the text and ignores case, so "BETA" finds row 1. No match gives -1
    // for an index and an empty text for a line.
    const QStringList list = {"Project Alpha", "project beta", "Gamma"};
    EXPECT_EQ(IndexOfContaining(list, "BETA"), 1);
    EXPECT_EQ(IndexOfContaining(list, "delta"), -1);
    EXPECT_EQ(LineContaining(list, "gam"), "Gamma");
    EXPECT_EQ(LineContaining(list, "delta"), "");
    // Text comes first and the list second here. "PROJECT" occurs in rows 0 and 1 and the first
    // wins; an empty text finds nothing.
    EXPECT_EQ(IndexOfText("PROJECT", list), 0);
    EXPECT_EQ(IndexOfText("", list), -1);
    EXPECT_EQ(IndexOfText("x", {}), -1);

    // Only the part before the first space counts: "1234 nieuw" and "1234 oud" share "1234", so
    // the answer is 1.
    EXPECT_EQ(IndexOfFirstWord("1234 nieuw", {"12 x", "1234 oud"}), 1);
    EXPECT_EQ(IndexOfFirstWord("ABC", {"abc def"}), 0);
    EXPECT_EQ(IndexOfFirstWord(" x", {" y"}), -1); // empty first word
    EXPECT_EQ(IndexOfFirstWord("x", {}), -1);

    EXPECT_EQ(LastIndexStartingWith("#", {"#a", "b"}), 0);
    // The search looks past a line without the prefix: "c" at row 2 does not keep "#d" at row 3
    // from being found.
    EXPECT_EQ(LastIndexStartingWith("#", {"#a", "#b", "c", "#d"}), 3);
    EXPECT_EQ(LastIndexStartingWith("#", {"#a", "#b", "c"}), 1);
    EXPECT_EQ(LastIndexStartingWith("#", {}), -1);
    EXPECT_EQ(LastIndexStartingWith("A", {"x", "abc"}), 0); // case-sensitive

    // Each string is followed by a null character, the last one too, so {"a", "bc"} gives five
    // characters. The nulls are added as QChar(0) because one inside a plain literal would end the
    // text there.
    EXPECT_EQ(StringsToNullList({"a", "bc"}), QString("a") + QChar(0) + "bc" + QChar(0));
    EXPECT_EQ(StringsToNullList({}), "");
}

TEST(Lists, ShowStringsPutsEveryLineAfterACr)
{
    ScriptedUserInteraction script;
    ScopedUserInteraction scope(&script);
    // The answer is queued before the call, as ShowStrings puts up its message while it runs.
    script.AnswerMessage(mrOk);
    ShowStrings({"een", "twee"});
    ASSERT_EQ(script.Prompts().size(), 1);
    EXPECT_EQ(script.Prompts().first().text, "\reen\rtwee");
    EXPECT_EQ(script.Prompts().first().buttons, mbOK);
    EXPECT_EQ(script.Prompts().first().type, MsgDlgType::mtCustom);
}

// One row for the merge, toggle and order tables; the argument holds the letters to merge, the
// letters to toggle or the template for the order.
struct OptionCase
{
    const char* options;
    const char* argument;
    const char* expected;
};

TEST(OptionLetters, MergeAndToggle)
{
    // The case in the argument wins and a missing letter is appended: "abC" with "AD" raises a to
    // A and adds D, giving "AbCD". With "aa" and "A" only the first a changes.
    const OptionCase merge[] = {
        {"abC", "AD", "AbCD"}, {"", "AB", "AB"}, {"ABC", "b", "AbC"}, {"aBc", "", "aBc"}, {"aa", "A", "Aa"},
    };
    for (const OptionCase& c : merge) {
        // A fresh copy for each row, because the function changes its first argument in place.
        QString options = c.options;
        MergeOptionLetters(options, c.argument);
        EXPECT_EQ(options, c.expected) << c.options << " + " << c.argument;
    }
    // A letter present in the same case is removed wherever it stands, one present in the other
    // case is replaced in place, and an absent one is appended. So "b" takes b out of "AbCx", but
    // "B" turns "AbC" into "ABC".
    const OptionCase toggle[] = {
        {"AbC", "x", "AbCx"}, {"AbCx", "b", "ACx"}, {"AbC", "B", "ABC"},
        {"xAxBx", "x", "AB"}, {"", "ab", "ab"},
    };
    for (const OptionCase& c : toggle) {
        QString options = c.options;
        ToggleOptionLetters(options, c.argument);
        EXPECT_EQ(options, c.expected) << c.options << " toggle " << c.argument;
    }
}

TEST(OptionLetters, PositionsAndCase)
{
    // Positions count from 1, so position 2 of "aB" is B; positions 0 and 3 fall outside the text
    // and give false.
    EXPECT_TRUE(IsUpperAt("aB1", 3)); // a digit counts as on
    EXPECT_FALSE(IsUpperAt("aB", 3));
    EXPECT_TRUE(IsUpperAt("aB", 2));
    EXPECT_FALSE(IsUpperAt("aB", 1));
    EXPECT_FALSE(IsUpperAt("aB", 0));
    EXPECT_TRUE(IsUpperAt(QString::fromUtf8("é"), 1)); // only a..z count as off

    EXPECT_TRUE(HasUpperLetter("xAy", 'A'));
    EXPECT_FALSE(HasUpperLetter("xay", 'A'));
    // The letter asked for must itself be an upper-case letter: 'a' and '1' give false although
    // both occur in the text.
    EXPECT_FALSE(HasUpperLetter("xay", 'a'));
    EXPECT_FALSE(HasUpperLetter("x1y", '1'));

    EXPECT_EQ(InvertCase(QString::fromUtf8("aBc-1é")), QString::fromUtf8("AbC-1é"));
}

TEST(OptionLetters, OrderAndBitTexts)
{
    // The template sets the order, but each letter keeps the case it has in the options; letters
    // it does not place follow in their own order. For "cAb" with "ABC", A and b are placed and c
    // is appended, giving "Abc".
    const OptionCase order[] = {
        {"cAb", "ABC", "Abc"},    {"cAb", "", "cAb"},
        {"bA", "ABCDEF", "Ab"},   // m = 2: template position 1 only, then the rest
        {"dcBA", "ABCD", "ABcd"}, // the last template position is not used; step 3 appends
        {"xAa", "AX", "Ax"},      // "a" repeats "A" and is dropped
        {"ab", "Z", "ab"},
    };
    for (const OptionCase& c : order)
        EXPECT_EQ(OrderOptionLetters(c.options, c.argument), c.expected) << c.options << " / " << c.argument;

    // The highest bit comes first. 5 has bits 0 and 2 set, so A and C at the right are upper case,
    // whatever case the mask text has. A mask of five letters is replaced by x's.
    EXPECT_EQ(BitsToMaskLetters(5, "ABCDEFGH"), "hgfe  dCbA");
    EXPECT_EQ(BitsToMaskLetters(0xFF, "abcdefgh"), "HGFE  DCBA");
    EXPECT_EQ(BitsToMaskLetters(1, "short"), "xxxx  xxxX");
    EXPECT_EQ(ByteToBinaryStr(5), "00000101");
    // Only the low eight bits are written, so 0x1FF reads as 0xFF.
    EXPECT_EQ(ByteToBinaryStr(0x1FF), "11111111");
    // Here the lowest bit comes first, the reverse of the mask letters: 5 puts A and C at places 1
    // and 3.
    EXPECT_EQ(BitsToLetters(5), "A-C-----");
    EXPECT_EQ(BitsToLetters(0x80), "-------H");
}

TEST(OptionLetters, EnsureQuoted)
{
    // A quote is added only at an end that lacks one, so quoted text is not quoted twice.
    EXPECT_EQ(EnsureQuoted("a b"), "\"a b\"");
    EXPECT_EQ(EnsureQuoted("\"a b"), "\"a b\"");
    EXPECT_EQ(EnsureQuoted("a b\""), "\"a b\"");
    EXPECT_EQ(EnsureQuoted("\"a\""), "\"a\"");
    EXPECT_EQ(EnsureQuoted(""), "\"\"");
}

// Five unchecked rows, 0 to 4, which the letter functions address as A to E.
class CheckListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"nul", "een", "twee", "drie", "vier"}) {
            // Passing the list as parent both adds the item and hands it over to the list, which
            // deletes it.
            auto* item = new QListWidgetItem(name, &list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A list item shows no check box until a check state has been set.
            item->setCheckState(Qt::Unchecked);
        }
    }
    std::vector<int> checked() const
    {
        std::vector<int> out;
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->checkState() == Qt::Checked)
                out.push_back(i);
        return out;
    }
    QListWidget list;
};

TEST_F(CheckListTest, LettersAndCaseMasks)
{
    // An upper-case letter checks its row: A is row 0 and D is row 3, while the lower-case c
    // leaves row 2 unchecked and is lost on the way back.
    CheckListFromLetters(&list, "AcD");
    EXPECT_EQ(checked(), (std::vector<int>{0, 3}));
    EXPECT_EQ(CheckListToLetters(&list), "AD");
    EXPECT_EQ(CheckListCheckedCount(&list), 2);

    // All rows are checked first, so that the shorter mask can be seen to leave the rows beyond it
    // alone.
    CheckListCheckAll(&list);
    EXPECT_EQ(CheckListCheckedCount(&list), 5);
    CheckListFromCaseMask(&list, "aB"); // items 2..4 stay as they were
    EXPECT_EQ(checked(), (std::vector<int>{1, 2, 3, 4}));
    CheckListUncheckAll(&list);
    EXPECT_EQ(CheckListCheckedCount(&list), 0);
    // Character by character: A, 1 and - check rows 0, 1 and 3, b and x uncheck rows 2 and 4, and
    // YZW has no rows left.
    CheckListFromCaseMask(&list, "A1b-xYZW"); // longer than the list
    EXPECT_EQ(checked(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(CheckListToLetters(&list), "ABD");
}

TEST_F(CheckListTest, MoveAndSelect)
{
    // Selecting all five rows further on needs a mode that allows more than one selected row.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setCurrentRow(2);
    // The moved row stays current and selected, so a repeated call moves the same item on: "twee"
    // goes from row 2 to 1 and then to 0.
    ListBoxMoveUp(&list);
    EXPECT_EQ(list.item(1)->text(), "twee");
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(list.item(1)->isSelected());
    ListBoxMoveUp(&list);
    ListBoxMoveUp(&list); // already first: nothing
    EXPECT_EQ(list.item(0)->text(), "twee");
    list.setCurrentRow(4);
    ListBoxMoveDown(&list); // last: nothing
    EXPECT_EQ(list.item(4)->text(), "vier");
    list.setCurrentRow(3);
    ListBoxMoveDown(&list);
    EXPECT_EQ(list.item(4)->text(), "drie");

    ListBoxSelectAll(&list, true);
    EXPECT_EQ(list.selectedItems().size(), 5);
    ListBoxSelectAll(&list, false);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    ListBoxMoveUp(&list); // none selected: nothing
    EXPECT_EQ(list.item(0)->text(), "twee");
}

TEST(ValueList, Lookup)
{
    QTableWidget editor(2, 2);
    editor.setItem(0, 0, new QTableWidgetItem("K:"));
    editor.setItem(0, 1, new QTableWidgetItem("\\\\server\\tavo"));
    editor.setItem(1, 0, new QTableWidgetItem("P:"));
    editor.setItem(1, 1, new QTableWidgetItem("\\\\server\\projecten"));
    QString value = "k:";
    EXPECT_TRUE(ValueListLookup(&editor, "k:", value));
    EXPECT_EQ(value, "\\\\server\\tavo");
    // The value passed in matters on failure: the message quotes its old text, "K:", and not the
    // key "X:" that was looked up.
    value = "K:";
    EXPECT_FALSE(ValueListLookup(&editor, "X:", value));
    EXPECT_EQ(value, "<K:> niet gevonden in Drive:Nodrive");
}

TEST(KeyState, NoModifierIsDownWithoutInput)
{
    EXPECT_FALSE(CtrlDown());
    EXPECT_FALSE(ShiftDown());
    EXPECT_FALSE(AltDown());
}

using ClipboardTest = tavotest::SandboxTest;

TEST_F(ClipboardTest, TextAndFileLists)
{
    CopyTextToClipboard("Projectnummer 1234");
    EXPECT_EQ(QApplication::clipboard()->text(), "Projectnummer 1234");

    QDir().mkpath(sandbox.tavodrive() + "/Projecten");
    sandbox.writeFile("Tavodrive/Projecten/a b.pdf", "x");
    // The first path differs in case from the folder on disk and the second names a file that does
    // not exist; both must still become local paths under the sandbox drive.
    CopyFilesToClipboard({"K:\\projecten\\a b.pdf", "K:\\Projecten\\new.txt"}, true);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls().at(0).toLocalFile(), sandbox.tavodrive() + "/Projecten/a b.pdf");
    EXPECT_EQ(data->urls().at(1).toLocalFile(), sandbox.tavodrive() + "/Projecten/new.txt");
    // File managers that read this format take the action from its first line and the file URLs
    // from the lines after it.
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith("copy\nfile://"));

    // Known text goes on the clipboard first, so that a call that cleared it would show.
    CopyTextToClipboard("blijft");
    CopyFilesToClipboard({}, false); // an empty list puts nothing
    EXPECT_EQ(QApplication::clipboard()->text(), "blijft");
}

} // namespace
