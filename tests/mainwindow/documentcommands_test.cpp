// The document commands of the main window as a user meets them on the
// demo: what they do with the grid's selected rows and where the result
// lands (the Tavoport folder, the import list, the import button).

#include "mainwindow/demoprogram.h"
#include "mainwindow/importlist_ui.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "support/lockedfile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace tavo;

namespace {

class DocumentCommandsTest : public tavotest::DemoProgramTest
{
protected:
    // The demo user with a Tavoport folder of its own.
    QString withTavoport()
    {
        const QString port = sandbox.tavodrive() + "/Tavoport/testuser";
        EXPECT_TRUE(QDir().mkpath(port));
        sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
                          "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\n"
                          "Userlevel=8\r\n[Activity]\r\nMyLastProject=1001 Woonhuis De Linde\r\n"
                          "MyLastTabStr=Ingekomen\r\nMyProjectsSet=*\r\n[Location]\r\nImportPath=" +
                              QFile::encodeName(port) + "\r\n");
        return port;
    }

    static void selectRows(TDBGrid* grid, Dataset& ds, const QStringList& numbers)
    {
        grid->ClearSelectedRows();
        for (const QString& n : numbers) {
            ASSERT_TRUE(ds.Locate("nummer", n)) << n.toStdString();
            grid->SetCurrentRowSelected(true);
        }
    }
};

} // namespace

// "Kopie naar Tavoport" copies the files of every selected row (PDFs
// excepted) under their own names into the Tavoport folder; the copies wait
// on the import list, the last copy selected, with "Import" on the button.
// Without a selection only the current row's files are copied.
TEST_F(DocumentCommandsTest, ACopyForReUseTakesEverySelectedRowsFiles)
{
    const QString port = withTavoport();
    sandbox.writeFile("Tavodrive/Ingekomen/1001 Woonhuis De Linde/1001i000002.pdf", "%PDF-1.4\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    auto* imports = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(imports, nullptr);
    QAction* copy = form->findChild<QAction*>("ActionKopieDoc");
    ASSERT_NE(copy, nullptr);

    const struct
    {
        const char* what;
        QStringList rows;
        QString current;
        QStringList copied;
        QStringList notCopied;
    } cases[] = {
        {"two selected rows",
         {"000001", "000002"},
         "000002",
         {"1001i000001.txt", "1001i000002.txt"},
         {"1001i000002.pdf", "1001i000003.txt"}},
        {"no selection", {}, "000003", {"1001i000003.txt"}, {"1001i000001.txt", "1001i000004.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(port).entryList(QDir::Files))
            QFile::remove(port + "/" + name);
        imports->ListViewDrop()->clear();
        selectRows(grid, ds, c.rows);
        ASSERT_TRUE(ds.Locate("nummer", c.current));
        QApplication::processEvents();
        ASSERT_EQ(grid->SelectedRows().size(), c.rows.size());
        copy->trigger();
        QApplication::processEvents();
        for (const QString& name : c.copied)
            EXPECT_TRUE(QFile::exists(port + "/" + name))
                << name.toStdString() << " | " << form->StatusText().toStdString();
        for (const QString& name : c.notCopied)
            EXPECT_FALSE(QFile::exists(port + "/" + name)) << name.toStdString();
        QStringList listed;
        for (const QString& file : imports->Files())
            listed << QFileInfo(LocalPath(file)).fileName();
        listed.sort();
        EXPECT_EQ(listed, c.copied);
        const QList<QTreeWidgetItem*> selected = imports->ListViewDrop()->selectedItems();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(QFileInfo(LocalPath(selected.first()->data(0, Qt::ToolTipRole).toString())).fileName(),
                  c.copied.last());
        EXPECT_EQ(imports->ImportButton()->text(), "Import");
        grid->ClearSelectedRows();
    }
}

// "naar Prullenbak" of the document list: every selected file is asked
// for, the last first; a file that cannot be moved stays on the list and the status line
// names it, while the other one goes to the trash. No question about a
// missing trash: there is one, the file is what cannot be moved.
TEST_F(DocumentCommandsTest, AFileThatCannotBeTrashedIsNamedOnTheStatusLine)
{
    const QString project = "1001 Woonhuis De Linde";
    const QString free = sandbox.tavodrive() + "/Ingekomen/" + project + "/1001i000002.txt";
    const QString stuck =
        sandbox.writeFile("Tavodrive/Publ/" + project + "/1001i000002__bijlage.txt", "bijlage\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Locate("nummer", "000002"));
    QApplication::processEvents();
    auto* list = form->findChild<QTreeWidget*>("ListViewOpen");
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->text(0);
    ASSERT_EQ(list->topLevelItemCount(), 2) << shown.join('|').toStdString();

    const tavotest::LockedFile lock(stuck);
    // Root can only be stopped by the kernel's immutable flag, which needs
    // the capability and a file system that keeps the flag.
    if (!lock.locked() && ::geteuid() == 0)
        GTEST_SKIP() << "root cannot lock a file here: " << lock.error().toStdString();
    ASSERT_TRUE(lock.locked()) << lock.error().toStdString();
    list->selectAll();
    ui.Clear();
    ui.AnswerMessage(mrYes).AnswerMessage(mrYes);
    QAction* trash = form->findChild<QAction*>("DocsDelete");
    ASSERT_NE(trash, nullptr);
    trash->trigger();
    QApplication::processEvents();

    const QString stuckShown = "K:\\Publ\\" + project + "\\1001i000002__bijlage.txt";
    EXPECT_EQ(ui.MessageTexts(),
              QStringList({stuckShown + " naar prullenbak?",
                           "K:\\Ingekomen\\" + project + "\\1001i000002.txt naar prullenbak?"}));
    EXPECT_FALSE(QFile::exists(free));
    EXPECT_TRUE(QFile::exists(sandbox.dataHome() + "/Trash/files/1001i000002.txt"));
    EXPECT_TRUE(QFile::exists(stuck));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), stuckShown);
    EXPECT_EQ(form->StatusText(), stuckShown + " kon niet gewist worden; in gebruik?");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
    tavotest::saveScreenshot(*form, "documentlist-trash-kept");
}

// The decomposition chosen on a sample of one archive tree, then a file of
// another tree selected for import: its own folder at the same depth is
// ignored, the next folder is proposed as the correspondent, the one after
// it as the project, the rest as the theme; the subject stays the file's.
TEST_F(DocumentCommandsTest, AFileOutsideTheDecomposedTreeProposesItsOwnFolders)
{
    const QString sample = sandbox.writeFile(
        "Archief/1001 Woonhuis De Linde/Gemeente/Vergunningen/Vergunning.pdf", "%PDF-1.4\n");
    const QString other =
        sandbox.writeFile("Export/Aannemer Bouw/1002 Kantoor Havenstraat/Dak/Offerte.pdf", "%PDF-1.4\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* imports = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(imports, nullptr);
    imports->ListViewDropAddFiles({sample, other});
    QTreeWidget* list = imports->ListViewDrop();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    auto select = [list](const QString& caption) {
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == caption) {
                list->setCurrentItem(list->topLevelItem(i));
                list->topLevelItem(i)->setSelected(true);
            }
        QApplication::processEvents();
    };

    // On the sample: ignore up to "Archief", the project next, the author
    // after it; the user's choices as the boxes give them.
    select("Vergunning");
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto choose = [dialog](const char* name, int item) {
            auto* box = dialog->findChild<QComboBox*>(name);
            box->setCurrentIndex(item);
            emit box->activated(item);
        };
        auto* ignored = dialog->findChild<QComboBox*>("ComboBoxNotInDir");
        const int archive = ignored->findText(QStringLiteral("\\Archief"), Qt::MatchEndsWith);
        if (archive < 0)
            return;
        choose("ComboBoxNotInDir", archive);
        choose("ComboBoxPrnr", 1);
        choose("ComboBoxAut", 2);
        chosen = dialog->findChild<QLineEdit*>("EditThema")->text() == "Vergunningen";
        tavotest::saveScreenshot(*dialog, "decompose-on-the-demo");
        dialog->accept();
    });
    form->findChild<QAction*>("MenuFileDecompose")->trigger();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(form->findChild<QAction*>("ActionImportBulkSelectie")->isEnabled());

    TRecordPanel* panel = form->RecordPanelWidget();
    const struct
    {
        const char* what;
        QString caption;
        QString prnr, aan, thema, betr;
    } cases[] = {
        {"inside the tree", "Vergunning", "1001", "Gemeente", "Vergunningen", "Vergunning"},
        {"outside the tree", "Offerte", "1002", "Aannemer Bouw", "Dak", "Offerte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.caption);
        imports->ImportButton()->click(); // prepares the record with the proposal
        QApplication::processEvents();
        ASSERT_EQ(imports->ImportButton()->text(), "Confirm") << ui.MessageTexts().join('|').toStdString();
        EXPECT_EQ(panel->Cell(kRowPrnr), c.prnr);
        EXPECT_EQ(panel->Cell(kRowAan), c.aan);
        EXPECT_EQ(panel->Cell(kRowThema), c.thema);
        EXPECT_EQ(panel->Cell(kRowBetr), c.betr);
        tavotest::saveScreenshot(*form, QStringLiteral("decompose-proposal-%1").arg(c.caption));
        imports->CancelButton()->click();
        QApplication::processEvents();
    }
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
}
