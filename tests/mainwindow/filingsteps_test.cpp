// The import button and the import list in the running program on the demo:
// where no filing can happen the button opens the import menu, a filed last
// item leaves the deletion list selected for the user to clear, and a
// registered document put back on the list shows its own record.

#include "mainwindow/demoprogram.h"
#include "mainwindow/importlist_ui.h"

#include "database/datamoduletavo.h"
#include "database/streams.h"
#include "platform/dataset.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using namespace tavo;

namespace {

class FilingStepsTest : public tavotest::DemoProgramTest
{
protected:
    static QString stream(TFormPIndex& form) { return form.findChild<QLabel*>("LabelMenu")->text(); }
};

} // namespace

// Outside the document streams, or with the text search being typed in,
// "Import" prepares nothing: it opens the import menu below the button.
TEST_F(FilingStepsTest, WhereNothingCanBeFiledTheImportButtonOpensTheImportMenu)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* imports = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(imports, nullptr);
    QPushButton* button = imports->ImportButton();
    QMenu* menu = imports->PopupMenuDragDrop();
    Dataset& main = form->Datamodule()->QueryTavo;

    const struct
    {
        const char* what;
        std::function<void()> setUp;
    } cases[] = {
        {"actions stream", [form] { form->Streams()->ActionTaak(); }},
        {"text search focused",
         [form] {
             form->Streams()->ActionIngekomen();
             auto* search = form->findChild<QComboBox*>("ComboboxTextSearch");
             search->setFocus();
             QApplication::processEvents();
             ASSERT_TRUE(search->hasFocus() || search->isAncestorOf(QApplication::focusWidget()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        QApplication::processEvents();
        button->click();
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_NE(main.State(), DatasetState::Insert);
        EXPECT_EQ(button->text(), "Import");
        menu->hide();
    }
}

// Filing the last item of the import list leaves the list empty and selects
// every item of the deletion list, where the filed source now waits.
TEST_F(FilingStepsTest, AfterTheLastFilingTheDeletionListIsSelected)
{
    const QString source = sandbox.writeFile("Downloads/Offerte dakkapel.pdf", "%PDF-1.4\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(stream(*form), "Ingekomen");
    auto* imports = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(imports, nullptr);
    imports->ListViewDropAdd1File(source);
    QTreeWidget* list = imports->ListViewDrop();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const int before = firstColumn("SELECT COUNT(*) FROM i_nrs").value(0).toInt();
    imports->ImportButton()->click(); // prepares
    ASSERT_EQ(imports->ImportButton()->text(), "Confirm") << ui.MessageTexts().join('|').toStdString();
    imports->ImportButton()->click(); // files
    QApplication::processEvents();
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM i_nrs").value(0).toInt(), before + 1)
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    auto* trash = form->findChild<QTreeWidget*>("ListViewTrash");
    ASSERT_NE(trash, nullptr);
    ASSERT_EQ(trash->topLevelItemCount(), 1);
    EXPECT_TRUE(trash->topLevelItem(0)->isSelected());
    EXPECT_TRUE(imports->ImportButton()->hasFocus());
}

// A file named as a register document of the project, selected in the import
// list, shows its record: the stream of its letter, the row of its number.
// One of another project is said to be so and changes nothing.
TEST_F(FilingStepsTest, ARegisteredDocumentOnTheListShowsItsRecord)
{
    const QStringList row =
        firstColumn("SELECT CONCAT(nummer, ' ', lt) FROM w_nrs WHERE prnr = '1001' ORDER BY nummer LIMIT 1");
    ASSERT_EQ(row.size(), 1);
    const QString nummer = row.first().section(' ', 0, 0);
    const QString lt = row.first().section(' ', 1, 1);
    const QString own = sandbox.writeFile(
        QStringLiteral("Downloads/1001%1%2__terug.txt").arg(lt).arg(nummer.toInt(), 6, 10, QLatin1Char('0')),
        "x\n");
    const QString other = sandbox.writeFile("Downloads/1002i000001__elders.txt", "x\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(stream(*form), "Ingekomen");
    auto* imports = form->findChild<TImportList*>("ImportList");
    ASSERT_NE(imports, nullptr);
    imports->ListViewDropAdd1File(other);
    imports->ListViewDropAdd1File(own);
    QTreeWidget* list = imports->ListViewDrop();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    Dataset& main = form->Datamodule()->QueryTavo;

    auto select = [list](const QString& file) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).startsWith(QFileInfo(file).completeBaseName().left(8))) {
                list->clearSelection();
                list->setCurrentItem(list->topLevelItem(i));
                list->topLevelItem(i)->setSelected(true);
            }
        QApplication::processEvents();
    };
    ui.Clear();
    select(other);
    EXPECT_TRUE(ui.MessageTexts().contains("Dit is een ander projectnummer"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(stream(*form), "Ingekomen");

    select(own);
    EXPECT_EQ(stream(*form), "Uitgegaan");
    ASSERT_TRUE(main.Active());
    EXPECT_EQ(main.FieldByName("nummer")->AsString().toInt(), nummer.toInt());
    EXPECT_NE(main.State(), DatasetState::Insert);
}
