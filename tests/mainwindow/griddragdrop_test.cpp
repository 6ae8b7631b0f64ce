// Drag and drop on the main grid through the window: the selected records
// carry their own files (for the desktop, beside the trees' own drag); files of the import list dropped on a
// record of the incoming register are filed as a new record taking that record's values, and refused on the
// drawings.

#include "mainwindow/formpindexfixture.h"
#include "mainwindow/griddragdrop_ui.h"
#include "mainwindow/importlist_ui.h"

#include "foundation/dbgrid_ui.h"
#include "webportal/treepanels_ui.h"

#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

using namespace tavo;
using tavotest::FormPIndexTest;
using tavotest::kProject1;

namespace {

using GridDragDropTest = FormPIndexTest;

TEST_F(GridDragDropTest, TheSelectionCarriesItsRecordsFiles)
{
    const QString folder = "Tavodrive/Ingekomen/" + kProject1 + "/";
    const QString vergunning = sandbox.writeFile(folder + "1001b000001__Vergunning.pdf", "%PDF-1.4 a");
    const QString fundering = sandbox.writeFile(folder + "1001e000002__Fundering.pdf", "%PDF-1.4 b");
    sandbox.writeFile(folder + "1001b000009__Anders.pdf", "%PDF-1.4 c");
    auto form = openWindow();
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    DBGridMarkAll(grid, true);
    QStringList files;
    for (const QString& file : form->Panels().GridDragFiles())
        files << QFileInfo(LocalPath(file)).canonicalFilePath();
    files.sort();
    EXPECT_EQ(files, (QStringList{QFileInfo(vergunning).canonicalFilePath(),
                                  QFileInfo(fundering).canonicalFilePath()}));
    closeWindow(form);
}

TEST_F(GridDragDropTest, ImportListFilesDroppedOnARecordAreFiledWithItsValues)
{
    const QString source = sandbox.writeFile("elders/Offerte dak.pdf", "%PDF-1.4 offerte");
    auto form = openWindow();
    auto* list = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(list, nullptr);
    list->ListViewDropAdd1File(source);
    list->SetTicked(0, true);
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    Dataset& ds = module->QueryTavo;
    const QPoint onFundering = grid->visualRect(grid->model()->index(1, 0)).center();

    // Only the import list may drop here.
    EXPECT_FALSE(form->GridDragDrop()->DropAt(grid, onFundering));
    ASSERT_TRUE(form->GridDragDrop()->DropAt(list->ListViewDrop(), onFundering))
        << ui.MessageTexts().join('|').toStdString();
    QApplication::processEvents();
    EXPECT_EQ(ds.State(), DatasetState::Insert) << form->StatusText().toStdString();
    EXPECT_EQ(ds.FieldByName("aan")->AsString(), "Constructeur");
    EXPECT_EQ(list->ImportButton()->text(), "Confirm");
    list->BitBtnCancelDragDropClick();
    QApplication::processEvents();

    // The drawings register takes no documents.
    form->findChild<QAction*>("ActionTekeningen")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->GridDragDrop()->DropAt(list->ListViewDrop(), onFundering));
    closeWindow(form);
}

// "Kolom optellen" adds up a number column over every row as an amount;
// a text column says it cannot.
TEST_F(GridDragDropTest, TheSumOfAColumnIsAnAmountAndTextIsRefused)
{
    exec("INSERT INTO planopdr (prnr, omschrijving, bedrag) VALUES ('1001', 'Ontwerp', 1250.50), "
         "('1001', 'Bestek', 99.50)");
    auto form = openWindow();
    form->findChild<QAction*>("ActionOpdrachten")->trigger();
    QApplication::processEvents();
    Dataset& ds = module->QueryTavo;
    ASSERT_EQ(ds.RecordCount(), 2);
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    QAction* sum = form->findChild<QAction*>("ActionSumColumn");
    ASSERT_NE(sum, nullptr);
    grid->SetSelectedIndex(ds.FieldByName("bedrag")->Index());
    sum->trigger();
    EXPECT_TRUE(form->StatusText().startsWith("Som:")) << form->StatusText().toStdString();
    EXPECT_TRUE(form->StatusText().contains("350")) << form->StatusText().toStdString();
    grid->SetSelectedIndex(ds.FieldByName("omschrijving")->Index());
    sum->trigger();
    EXPECT_TRUE(form->StatusText().endsWith("kon niet opgeteld worden")) << form->StatusText().toStdString();
    closeWindow(form);
}

} // namespace
