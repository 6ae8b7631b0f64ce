// The document commands of the main window as a user meets them on the
// demo: what they do with the grid's selected rows and where the result
// lands (the Tavoport folder, the import list, the import button).

#include "mainwindow/demoprogram.h"
#include "mainwindow/importlist_ui.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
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
