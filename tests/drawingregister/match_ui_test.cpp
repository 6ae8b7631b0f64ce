// Matching the files of the drop list and the drawings, in the running register.

#include "tavoversietest.h"

#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "settings/settingsobjects.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QToolBox>
#include <QTreeWidget>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

// Match kind 1 goes from the current drawing to a file, kind 2 from the selected file to a
// drawing. Both look for the drawing number inside the file name without regard to case.
TEST_F(TavoversieTest, FilesAndDrawingsFindEachOther)
{
    for (const char* name : {"scan a101 gevels.pdf", "A102 doorsnede.pdf", "overzicht.pdf"})
        sandbox.writeFile(QStringLiteral("import/%1").arg(name), "%PDF");
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1001", "PK"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    Dataset& tek = startup.DataModule()->TableTek;
    ASSERT_EQ(window->ActionTAVOimportExecute(sandbox.root() + "/import"), 3);
    auto* list = window->findChild<QTreeWidget*>("ListViewDrop");
    // The rows are addressed by index further on, so their order has to be fixed first.
    list->sortItems(0, Qt::AscendingOrder); // A102 doorsnede, overzicht, scan a101 gevels
    auto* panel = window->findChild<QLabel*>("PanelZoekTek");

    // A file for the current drawing, in any case.
    window->SetMatchKind(1);
    EXPECT_EQ(panel->text(), "Match Tnr");
    ASSERT_TRUE(tek.Locate("tnr", "A101"));
    window->ActionMatchDrawingExecute();
    // Only the part after the last slash is compared; the sandbox folder differs per run.
    EXPECT_EQ(window->SelectedDropFile().section('/', -1), "scan a101 gevels.pdf");
    EXPECT_EQ(panel->text(), "a101==scan a101 gevels.pdf?");
    // None of the three file names contains a201, so the panel reports the number instead of a
    // file.
    ASSERT_TRUE(tek.Locate("tnr", "A201"));
    window->ActionMatchDrawingExecute();
    EXPECT_EQ(panel->text(), "a201 not found.");

    // A drawing for the selected file.
    window->SetMatchKind(2);
    // Cleared first, so that exactly one file is selected when the match starts.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true); // A102 doorsnede
    window->ActionMatchDrawingExecute();
    EXPECT_EQ(tek.FieldByName("tnr")->AsString(), "A102");
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true); // overzicht: no drawing
    window->ActionMatchDrawingExecute();
    // A102 is still the row found by the match before; a file without a number must not move the
    // dataset.
    EXPECT_EQ(tek.FieldByName("tnr")->AsString(), "A102") << "the drawing list stays where it was";

    auto* nav = window->findChild<QToolBox*>("JvNavigationPane1");
    // The drop list is on this page; the events let it be laid out before the picture is taken.
    nav->setCurrentWidget(window->findChild<QWidget*>("PanelImport"));
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavoversie-drop-list");
    window->SetMatchKind(0);

    // The found files of a version join the drop list.
    window->ActionImportClearlistExecute();
    // The list was emptied just before, so the count of 2 below comes from these files alone and
    // not from the three imported earlier.
    window->SetFileList(
        {sandbox.root() + "/import/overzicht.pdf", sandbox.root() + "/import/A102 doorsnede.pdf"});
    window->findChild<QAction*>("CopyToImport")->trigger();
    EXPECT_EQ(window->DropCount(), 2);
    // Match kind 0 was set above, and files arriving in the list must not switch the action on
    // again.
    EXPECT_FALSE(window->findChild<QAction*>("ActionMatchDrawing")->isEnabled());
}

} // namespace
