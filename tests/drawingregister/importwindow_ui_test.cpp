// The import window for drawing lists in the running register: pasted text
// into the grid and, after OK, drawings of the current project.

#include "tavoversietest.h"

#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodrasplit_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "settings/settingsobjects.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

// The pasted lines hold no author; the JV in the result comes from the author box of the import
// window. The path is memo to grid to, after accept, rows in teknrs.
TEST_F(TavoversieTest, APastedListBecomesDrawingsOfTheProject)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002", "JV"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    answers.Clear();
    bool shown = false;
    // Queued before the import call, because shown is read straight after that call: the lambda
    // has to run in the event loop inside it. A failed ASSERT leaves only the lambda, and shown
    // then stays false.
    QTimer::singleShot(0, window, [&] {
        TFormSplit* split = window->FormSplit();
        ASSERT_NE(split, nullptr);
        shown = split->isVisible();
        EXPECT_EQ(split->windowTitle(), "Importeer");
        EXPECT_EQ(split->ComboBoxAut->currentText(), "JV");
        EXPECT_EQ(split->StringGrid1->item(0, 0)->text(), "tnr");
        EXPECT_EQ(split->StringGrid1->item(0, 3)->text(), "onderw");
        tavotest::saveScreenshot(*split, "tavoversie-import-window");
        // Runs of five blanks become one tab each; the single blanks in "P C" and "Gevel noord"
        // stay.
        split->Memo1->setPlainText("T01     P C Gevel noord     1:50\nT02     P C Doorsnede A-A     1:20");
        split->Memo1->selectAll();
        split->ActionReplaceMspacesbyTabExecute();
        EXPECT_EQ(split->Memo1->toPlainText(), "T01\tP C Gevel noord\t1:50\nT02\tP C Doorsnede A-A\t1:20");
        // Set anew with tabs around P and C, since the grid needs them as fields of their own.
        split->Memo1->setPlainText("T01\tP\tC\tGevel noord\t1:50\nT02\tP\tC\tDoorsnede A-A\t1:20");
        split->ActionMemo2GridExecute();
        // Row 0 holds the headings, so the first pasted line lands in row 1; its fourth field
        // belongs in column 3, onderw.
        EXPECT_EQ(split->StringGrid1->item(1, 3)->text(), "Gevel noord");
        // A typed c is text; Ctrl+Shift+C copies the selection to the cell.
        split->StringGrid1->setCurrentCell(2, 5);
        split->Memo1->moveCursor(QTextCursor::End);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
        QApplication::sendEvent(split->Memo1, &press);
        EXPECT_TRUE(split->Memo1->toPlainText().endsWith("1:20c"));
        EXPECT_TRUE(split->StringGrid1->item(2, 5)->text().isEmpty()) << "the grid is not touched";
        split->accept();
    });
    window->ActionImportTextToGridExecute();
    EXPECT_TRUE(shown);
    // JV, T01, P and C joined give JVT01PC. T02 keeps 1:20, without the c typed into the memo
    // after the grid was filled.
    EXPECT_EQ(firstColumn("SELECT CONCAT(aut, tnr, p, s, '|', onderw, '|', schaal) FROM teknrs "
                          "WHERE prnr='1002' AND tnr LIKE 'T%' ORDER BY tnr"),
              (QStringList{"JVT01PC|Gevel noord|1:50", "JVT02PC|Doorsnede A-A|1:20"}));
    EXPECT_TRUE(answers.MessageTexts().isEmpty()) << answers.MessageTexts().join("\n").toStdString();
}

} // namespace
