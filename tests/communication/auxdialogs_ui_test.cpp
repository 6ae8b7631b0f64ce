/*
 * Checks the small helper windows one by one: theme list, theme tree, file printing, pick list,
 * input box, log and left index. Tests make a form, fill its public widgets directly and then
 * click, trigger an action or call the handler itself, after which they compare texts, selections
 * and sizes. Printing and opening never reach the desktop in the print tests, because the form is
 * given a recording print system whose lists the tests read back. The theme tree is loaded from a
 * menu file in a temporary folder, so those tests cover the file format too.
 */
#include "communication/auxdialogs_ui.h"

#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Adds rows "Thema 1" to "Thema count", all unchecked. The checkable flag is set by hand because
// these items do not come from the form's own loading.
void fillThemes(TFormThemeCheck& form, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(QString("Thema %1").arg(i + 1), form.CheckListBoxThemes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

TEST(ThemeCheck, DesignState)
{
    TFormThemeCheck form;
    EXPECT_EQ(form.windowTitle(), "Thema's");
    EXPECT_EQ(form.CheckBoxAll->text(), "Alle (de) selecteren");
    EXPECT_EQ(form.CopySelectedThemes->text(), "Kopieer geselecteerde thema's");
}

TEST(ThemeCheck, ShowSizesForAtMostFortyRows)
{
    // Number of themes and the number of rows the window should make room for: below and at the
    // limit they are equal, while 60 themes still get the height of 40.
    const struct
    {
        int items;
        int rows;
    } cases[] = {{3, 3}, {40, 40}, {60, 40}};
    for (const auto& c : cases) {
        TFormThemeCheck form;
        fillThemes(form, c.items);
        // The row height depends on the font of the machine, so it is measured here instead of
        // being written as a number.
        const int row = form.CheckListBoxThemes->sizeHintForRow(0);
        ASSERT_GT(row, 0);
        // The heights are compared after showing, when the form has fitted itself to its list.
        form.show();
        EXPECT_EQ(form.ShowHeight(), c.rows * row + 122) << c.items;
        // The real window cannot become lower than its layout allows. With three rows the minimum
        // may be the larger of the two, hence the maximum, while ShowHeight gives the bare sum.
        EXPECT_EQ(form.height(), std::max(form.minimumSizeHint().height(), c.rows * row + 122)) << c.items;
        form.hide();
    }
}

TEST(ThemeCheck, SelectedThemesAndCopy)
{
    TFormThemeCheck form;
    fillThemes(form, 4);
    EXPECT_EQ(form.SelectedThemes(), "");
    form.CheckListBoxThemes->item(1)->setCheckState(Qt::Checked);
    form.CheckListBoxThemes->item(3)->setCheckState(Qt::Checked);
    // A tab stands before each name and a carriage return between names, with none at the end.
    EXPECT_EQ(form.SelectedThemes(), "\tThema 2\r\tThema 4");
    form.CopySelectedThemesClick();
    // The copy goes to the clipboard in lower case, although SelectedThemes keeps the capitals.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "\tthema 2\r\tthema 4");
}

TEST(ThemeCheck, AllCheckBoxChecksAndUnchecksEverything)
{
    TFormThemeCheck form;
    fillThemes(form, 5);
    form.CheckBoxAll->click();
    // Each selected theme brings one tab, so counting tabs counts themes.
    EXPECT_EQ(form.SelectedThemes().count('\t'), 5);
    form.CheckBoxAll->click();
    EXPECT_EQ(form.SelectedThemes(), "");
}

class ThemePickTest : public ::testing::Test
{
protected:
    // Writes a menu file and gives its path. The name is the same for each call, so a second call
    // in one test replaces the first file.
    QString write(const QByteArray& content)
    {
        const QString path = dir.filePath("menu.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }
    QTemporaryDir dir;
    TFormThemePick form;
};

TEST_F(ThemePickTest, LoadsTheTabIndentedTree)
{
    // The number of tabs is the depth: "Gevels" with two goes below "Tekeningen", and "Brieven"
    // with one returns to "Bouw". Lines ending in CR LF and in LF alone are mixed on purpose, and
    // both must load.
    ASSERT_TRUE(form.LoadMenuAccess(
        write("Bouw\r\n\tTekeningen\r\n\t\tGevels\r\n\tBrieven\r\nInstallaties\r\n\tE\u00e9n\n")));
    ASSERT_EQ(form.TreeViewSel->topLevelItemCount(), 2);
    QTreeWidgetItem* bouw = form.TreeViewSel->topLevelItem(0);
    EXPECT_EQ(bouw->text(0), "Bouw");
    ASSERT_EQ(bouw->childCount(), 2);
    EXPECT_EQ(bouw->child(0)->text(0), "Tekeningen");
    EXPECT_EQ(bouw->child(0)->child(0)->text(0), "Gevels");
    EXPECT_EQ(bouw->child(1)->text(0), "Brieven");
    EXPECT_EQ(form.TreeViewSel->topLevelItem(1)->child(0)->text(0), "En"); // cleaned: non-ASCII removed
    EXPECT_EQ(form.windowTitle(), "Selecteer Thema");
    EXPECT_EQ(form.LabelSelected->text(), "<Kies Menu>");
}

TEST_F(ThemePickTest, LoadingAgainReplacesAndAMissingFileEmpties)
{
    ASSERT_TRUE(form.LoadMenuAccess(write("A\nB\n")));
    ASSERT_TRUE(form.LoadMenuAccess(write("C\n")));
    EXPECT_EQ(form.TreeViewSel->topLevelItemCount(), 1);
    // A failed load also clears the tree, so the themes of the earlier file do not stay on view as
    // if they were current.
    EXPECT_FALSE(form.LoadMenuAccess(dir.filePath("ontbreekt.txt")));
    EXPECT_EQ(form.TreeViewSel->topLevelItemCount(), 0);
}

TEST_F(ThemePickTest, StripPasswordsRemovesOnlyAccessLines)
{
    // Access lines are the ones that start with a dot after their tabs. Here they occur at the
    // top, below a theme and below another access line.
    ASSERT_TRUE(
        form.LoadMenuAccess(write("Bouw\n\t.geheim\n\t\t.wachtwoord2\n\t\tonder\n\tOpen\nVrij\n.top\n")));
    // An access line goes together with everything under it, so "onder" disappears with ".geheim".
    // "Open" and "Vrij" stay where they were.
    form.StripPasswords();
    ASSERT_EQ(form.TreeViewSel->topLevelItemCount(), 2);
    QTreeWidgetItem* bouw = form.TreeViewSel->topLevelItem(0);
    ASSERT_EQ(bouw->childCount(), 1);
    EXPECT_EQ(bouw->child(0)->text(0), "Open");
    EXPECT_EQ(form.TreeViewSel->topLevelItem(1)->text(0), "Vrij");
}

TEST_F(ThemePickTest, ClickShowsTheSelectedTheme)
{
    ASSERT_TRUE(form.LoadMenuAccess(write("Bouw\n\tGevels\n")));
    form.TreeViewSel->setCurrentItem(form.TreeViewSel->topLevelItem(0)->child(0));
    // Setting the current item alone is not relied on to update the label; the handler is called
    // as a click would do.
    form.TreeViewSelClick();
    EXPECT_EQ(form.LabelSelected->text(), "Thema:Gevels");
}

// The print system of the test: three printers, "Plotter A0" the default;
// what is run and opened is written down; the print dialog answers with the
// next printer ("" cancels).
class RecordingPrintSystem : public PrintSystem
{
public:
    QStringList PrinterNames() const override { return {"Kantoor", "Plotter", "Plotter A0"}; }
    QString DefaultPrinterName() const override { return "Plotter A0"; }
    // Arguments are joined with one blank and no quotes, so "/p/c d.pdf" reads like two words in
    // the record although it was passed as one argument.
    void Run(const QString& program, const QStringList& args) override
    {
        runs << program + ' ' + args.join(' ');
    }
    void Open(const QString& file) override { opened << file; }
    bool ChoosePrinter(const QString& current, QString& chosen) override
    {
        dialogStartedOn << current;
        // Answers are used up from the front. When none are left the dialog counts as cancelled,
        // which lets a test leave the list empty for that case.
        chosen = answers.isEmpty() ? QString() : answers.takeFirst();
        return !chosen.isEmpty();
    }
    QStringList runs;
    QStringList opened;
    QStringList answers;
    QStringList dialogStartedOn;
};

class PrintFileTest : public ::testing::Test
{
protected:
    PrintFileTest()
    {
        // The second argument is the check mark, so a.pdf and "c d.pdf" start checked and b.dwg
        // does not. The tests below rely on this and on the order of the three rows.
        form.AddFile("/p/a.pdf", true);
        form.AddFile("/p/b.dwg", false);
        form.AddFile("/p/c d.pdf", true);
    }
    // Declared before the form because the form gets a pointer to it: it must exist first and be
    // destroyed last.
    RecordingPrintSystem system;
    TFormPrintFile form{nullptr, &system};
    // These references give the tests short names for the recorder's lists; they are the same
    // lists, not copies.
    QStringList& runs = system.runs;
    QStringList& opened = system.opened;
    QStringList& answers = system.answers;
    QStringList& dialogStartedOn = system.dialogStartedOn;
};

TEST_F(PrintFileTest, WithoutThePrintDialogTheDefaultPrinterIsUsed)
{
    EXPECT_EQ(form.CmbBoxPrinter->count(), 0);
    form.PrintCheckedItems();
    // No -d option is passed, which leaves the choice of printer to lp. The unchecked drawing is
    // left out.
    EXPECT_EQ(runs, (QStringList{"lp -- /p/a.pdf", "lp -- /p/c d.pdf"}));
    // Printing moves the current row along, and it ends on the last file printed.
    EXPECT_EQ(form.CheckListBox1->currentRow(), 2);
}

TEST_F(PrintFileTest, AfterTheDialogTheChosenPrinterIsUsed)
{
    answers = {""};
    form.PrintDlg1->trigger(); // cancelled: no list yet
    EXPECT_EQ(form.CmbBoxPrinter->count(), 0);
    form.FilePrintSetup1->trigger(); // the set-up read the list at closing, on the system's default
    ASSERT_EQ(form.CmbBoxPrinter->count(), 3);
    EXPECT_EQ(form.CmbBoxPrinter->currentText(), "Plotter A0");
    answers = {"Plotter"};
    form.PrintDlg1->trigger();
    EXPECT_EQ(form.CmbBoxPrinter->currentText(), "Plotter");
    form.FilePrintSetup1->trigger(); // cancelled: the list is read again, the choice stays
    ASSERT_EQ(form.CmbBoxPrinter->count(), 3);
    // The dialog is told the printer chosen so far: nothing in the first two calls, as no list had
    // been read, then the default, then "Plotter" from the third call.
    EXPECT_EQ(dialogStartedOn, (QStringList{"", "", "Plotter A0", "Plotter"}));
    form.PrintCheckedItems();
    EXPECT_EQ(runs, (QStringList{"lp -d Plotter -- /p/a.pdf", "lp -d Plotter -- /p/c d.pdf"}));
    EXPECT_EQ(form.StatusBar1->currentMessage(), "\"Plotter\"");
    // A file name that looks like an option stays a file.
    EXPECT_EQ(form.PrintArguments("-o evil"), (QStringList{"-d", "Plotter", "--", "-o evil"}));
}

TEST_F(PrintFileTest, CheckActions)
{
    // The handler reads the action's own check state to decide between checking and unchecking, so
    // the state is set before the call.
    form.ActionCheckAll->setChecked(true);
    form.ActionCheckAllExecute();
    EXPECT_EQ(form.CheckedFiles().size(), 3);
    // Selection and check mark are separate. Unchecking the selected rows 0 and 2 leaves b.dwg,
    // and checking with only row 0 selected then adds a.pdf without touching the others.
    form.CheckListBox1->item(0)->setSelected(true);
    form.CheckListBox1->item(2)->setSelected(true);
    form.ActionUncheckSelectedExecute();
    EXPECT_EQ(form.CheckedFiles(), QStringList{"/p/b.dwg"});
    form.CheckListBox1->item(2)->setSelected(false);
    form.ActionCheckselectedExecute();
    EXPECT_EQ(form.CheckedFiles(), (QStringList{"/p/a.pdf", "/p/b.dwg"}));
    form.ActionCheckAll->setChecked(false);
    form.ActionCheckAllExecute();
    EXPECT_TRUE(form.CheckedFiles().isEmpty());
}

TEST_F(PrintFileTest, OpenActions)
{
    form.ActionOpenSelectedExecute();
    EXPECT_TRUE(opened.isEmpty()); // nothing selected
    // b.dwg is not checked, which shows that this command goes by the selection and the next one
    // by the check marks.
    form.CheckListBox1->setCurrentRow(1);
    form.ActionOpenSelectedExecute();
    EXPECT_EQ(opened, QStringList{"/p/b.dwg"});
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Open:/p/b.dwg");
    opened.clear();
    form.ActionOpenCheckedExecute();
    EXPECT_EQ(opened, (QStringList{"/p/a.pdf", "/p/c d.pdf"}));
    opened.clear();
    form.CheckListBox1->setCurrentRow(2);
    // The signal is sent directly, so the test does not depend on where the row is drawn.
    emit form.CheckListBox1->itemDoubleClicked(form.CheckListBox1->item(2));
    EXPECT_EQ(opened, QStringList{"/p/c d.pdf"});
}

TEST_F(PrintFileTest, ActionTexts)
{
    EXPECT_EQ(form.PrintDlg1->text(), "&Print...");
    EXPECT_EQ(form.PrintDlg1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(form.FilePrintSetup1->text(), "Print Set&up...");
    EXPECT_EQ(form.ActionPrintCheckedDocuments->text(), "Print Checked Documents");
    EXPECT_EQ(form.ActionCheckAll->text(), "Check All");
    EXPECT_TRUE(form.ActionCheckAll->isCheckable());
    EXPECT_EQ(form.ActionCheckselected->text(), "Check selected");
    EXPECT_EQ(form.ActionUncheckSelected->text(), "Uncheck Selected");
    EXPECT_EQ(form.ActionOpenSelected->text(), "Open selectie");
    EXPECT_EQ(form.ActionOpenChecked->text(), "Open Checked");
    form.setWindowTitle("Print Document selectie");
    form.resize(520, 300);
    form.show();
    tavotest::saveScreenshot(form, "printfile");
    form.hide();
}

TEST(PickList, DropDownCountIsAtMostTwenty)
{
    // Number of items and the number the open list may show: up to 20 it fits them all, and 35
    // items still give 20 with scrolling.
    const struct
    {
        int items;
        int visible;
    } cases[] = {{5, 5}, {20, 20}, {35, 20}};
    for (const auto& c : cases) {
        TFormCombobox form;
        for (int i = 0; i < c.items; ++i)
            form.ComboBox1->addItem(QString::number(i));
        form.show();
        EXPECT_EQ(form.ComboBox1->maxVisibleItems(), c.visible);
        form.hide();
    }
    TFormCombobox form;
    EXPECT_EQ(form.windowTitle(), "FormCombobox");
}

TEST(InputCombo, LayoutAndDefaults)
{
    // An editable box takes any default as it is, even an empty one. A fixed list can show only
    // its own items, so the unknown "Onbekend" falls back to the first, "Een".
    const struct
    {
        bool editable;
        QString def;
        QString expected;
    } cases[] = {
        {true, "Nieuw", "Nieuw"}, {false, "Twee", "Twee"}, {false, "Onbekend", "Een"}, {true, "", ""}};
    for (const auto& c : cases) {
        // The builder returns a dialog the caller has to delete, and the unique_ptr does that at
        // the end of each case.
        std::unique_ptr<QDialog> dialog(
            BuildInputComboDialog("Wijzig veld", "Nieuwe waarde:", c.def, c.editable, {"Een", "Twee"}));
        // The parts are found by their object names, so renaming one in the builder makes the
        // check below fail.
        auto* combo = dialog->findChild<QComboBox*>("Combo");
        auto* ok = dialog->findChild<QPushButton*>("OK");
        auto* cancel = dialog->findChild<QPushButton*>("Cancel");
        auto* label = dialog->findChild<QLabel*>("Prompt");
        ASSERT_TRUE(combo && ok && cancel && label);
        EXPECT_EQ(dialog->windowTitle(), "Wijzig veld");
        EXPECT_EQ(label->text(), "Nieuwe waarde:");
        EXPECT_EQ(combo->currentText(), c.expected);
        EXPECT_EQ(combo->count(), 2);
        // QRect's bottom() is the last pixel inside the widget, so one is added to reach the first
        // free pixel. The gap follows: 5 under the label, 15 under the box and 13 under the
        // buttons.
        EXPECT_EQ(combo->y(), label->geometry().bottom() + 1 + 5);
        EXPECT_EQ(ok->y(), combo->geometry().bottom() + 1 + 15);
        EXPECT_EQ(cancel->y(), ok->y());
        EXPECT_LT(ok->x(), cancel->x());
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(dialog->height(), ok->geometry().bottom() + 1 + 13);
        EXPECT_GE(dialog->width(), cancel->geometry().right());
    }
}

TEST(LogWindow, ClearMemoEmptiesTheLog)
{
    TFormLog form;
    EXPECT_EQ(form.windowTitle(), "FormLog");
    EXPECT_EQ(form.ClearMemo->text(), "Clear Memo");
    form.MemoLog->setPlainText("regel 1\nregel 2");
    form.ClearMemo->trigger();
    EXPECT_TRUE(form.MemoLog->toPlainText().isEmpty());
}

TEST(LeftIndex, CaptionAndBorder)
{
    TFormLeftIndex form;
    EXPECT_EQ(form.windowTitle(), "Tavo index - Press <Windows>+<arrowkey> to position");
    // The border of 12 exists until the window is shown, and showing it takes the border away.
    EXPECT_EQ(form.contentsMargins().left(), 12);
    form.show();
    EXPECT_EQ(form.contentsMargins().left(), 0);
    form.hide();
}

} // namespace
