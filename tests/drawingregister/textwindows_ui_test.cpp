// The location template and the text window in the running register.

#include "tavoversietest.h"

#include <QAction>

#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodratext_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "foundation/dbgrid_ui.h"
#include "settings/settingsobjects.h"
#include "support/screenshot.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

// A file that cannot be opened reads as an empty string, just like an empty file, so the test sees
// a missing save as a text difference and not as a crash.
QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(TavoversieTest, TheLocationTemplateLinksTheSelectedDrawingsAndIsSaved)
{
    // Declared before the startup object, so it is destroyed after it: the scripted answers stay
    // in place while the program closes down.
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "PK"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    Dataset& tek = startup.DataModule()->TableTek;
    auto* grid = window->findChild<TDBGrid*>("DBGridTek");
    // Starts from an empty selection. Locate then moves the current row and SetCurrentRowSelected
    // marks that row, which leaves A101 and A102 selected and gives the dialog its two rows.
    grid->ClearSelectedRows();
    for (const char* tnr : {"A101", "A102"}) {
        ASSERT_TRUE(tek.Locate("tnr", tnr));
        grid->SetCurrentRowSelected(true);
    }
    const QString saved = sandbox.root() + "/locaties.html";
    answers.Clear();
    answers.AnswerSaveFile(saved);
    // The work is queued before the dialog opens, because ActionFillInReplDocsExecute comes back
    // only when the form is closed. Saving has to come before accept(), which ends the dialog.
    QTimer::singleShot(0, window, [&] {
        TFormReplaceDrawing* form = window->FormReplaceDrawing();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->ValueListEditor1->rowCount(), 2);
        EXPECT_EQ(form->ValueListEditor1->item(0, 0)->text(), "#pk-A101#");
        EXPECT_EQ(form->ValueListEditor1->item(0, 1)->text(), "1001-PK-A101B.pdf");
        // Three cases in one text: a placeholder in another letter case than its key (#PK-a101#
        // for #pk-A101#), one written exactly, and one for A103, which was not selected and must
        // be left as it is.
        form->MemoHtml->setPlainText(
            "<a href=\"#PK-a101#\">A101</a> <a href=\"#pk-A102#\">A102</a> #pk-A103#");
        form->EditDocLoc->setText("https://example.org/tek/");
        form->EditParam->setText("#zoom=Fit");
        form->replacedrawings();
        tavotest::saveScreenshot(*form, "tavoversie-location-template");
        EXPECT_TRUE(form->FileSaveAs1Accept());
        form->accept();
    });
    window->ActionFillInReplDocsExecute();
    // Each replaced placeholder becomes EditDocLoc, the drawing's file name and EditParam joined
    // without separators, which is why the location ends in a slash and the parameter begins with
    // its own #.
    EXPECT_EQ(fileText(saved),
              "<a href=\"https://example.org/tek/1001-PK-A101B.pdf#zoom=Fit\">A101</a> "
              "<a href=\"https://example.org/tek/1001-PK-A102C.pdf#zoom=Fit\">A102</a> #pk-A103#")
        << "the text is saved, not lost";
    EXPECT_TRUE(answers.Problems().isEmpty()) << answers.Problems().join("\n").toStdString();
}

TEST_F(TavoversieTest, TheTextExportIsShownAndSavedAs)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    window->findChild<QAction*>("ExpText")->trigger();
    TFormText* text = window->FormText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->windowTitle(), "Text Demo - [Untitled]");
    const QStringList lines = text->Memo->toPlainText().split('\n');
    // split keeps empty pieces, so a line break at the end of the text would count as one of the
    // three.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).startsWith("Nr\tOnderwerp"));
    EXPECT_TRUE(lines.at(1).startsWith("03\tS0"));
    const QString file = sandbox.root() + "/tekeningen.txt";
    ASSERT_TRUE(text->FileSaveAs(file));
    EXPECT_EQ(text->windowTitle(), "Text Demo - tekeningen.txt");
    EXPECT_EQ(fileText(file), text->Memo->toPlainText());
    text->FileNew();
    EXPECT_TRUE(text->FileOpen(file));
    EXPECT_EQ(text->Memo->toPlainText().split('\n').size(), 3);

    // "&Replace ...": every occurrence, undone in one step
    const QString before = text->Memo->toPlainText();
    // The answers are used in order: first the text to find, then its replacement. Comparing the
    // counts below works as long as the exported text holds no "T-" of its own.
    answers.AnswerInput("S0").AnswerInput("T-");
    text->findChild<QAction*>("ActionReplace")->trigger();
    EXPECT_FALSE(text->Memo->toPlainText().contains("S0"));
    EXPECT_EQ(text->Memo->toPlainText().count("T-"), before.count("S0"));
    text->Memo->undo();
    EXPECT_EQ(text->Memo->toPlainText(), before);
    text->close();
}

} // namespace
