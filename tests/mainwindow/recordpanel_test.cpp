// The record panel beside the main grid in the running program: it shows
// the grid's current record, follows the grid, takes edits typed into it
// and posts them through the record navigator into the register.

#include "mainwindow/demoprogram.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/recordpanel_ui.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace tavo;

namespace {

using RecordPanelProgramTest = tavotest::DemoProgramTest;

QString queryOne(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

void editCell(QTableWidget* grid, int row, const QString& text)
{
    grid->setCurrentCell(row, 1);
    grid->editItem(grid->item(row, 1));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "row " << row << " opened no editor";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The incoming register of the demo project: the panel shows the current
// document without the listing's hidden fields, follows the grid, and a
// subject typed into it reaches the database when the record is posted.
TEST_F(RecordPanelProgramTest, ShowsFollowsAndPostsADocument)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ASSERT_GE(ds.RecordCount(), 2);
    TRecordPanel* panel = form->RecordPanelWidget();
    auto* grid = form->findChild<QTableWidget*>("StringGridDB");
    ASSERT_EQ(grid, panel->Grid());
    // Without pdate and docid (and the invented key after them).
    EXPECT_EQ(panel->RowCount(), ds.FieldCount() - 1 - kListingHiddenFields);
    EXPECT_EQ(panel->Label(panel->RowCount() - 1), ds.FieldByName("thema")->DisplayLabel());
    for (int r = 0; r < panel->RowCount(); ++r) {
        EXPECT_EQ(panel->Label(r), ds.Fields(r)->DisplayLabel()) << r;
        EXPECT_EQ(panel->Cell(r), ds.Fields(r)->IsNull() ? QString() : ds.Fields(r)->AsString()) << r;
    }
    EXPECT_FALSE(panel->Cell(kRowDatum).isEmpty()) << "a date shows its text";
    tavotest::saveScreenshot(*form, "recordpanel-document");

    // The panel follows the grid to the next record.
    auto* dbgrid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    dbgrid->setFocus();
    QTest::keyClick(dbgrid, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(panel->Cell(0), ds.FieldByName("nummer")->AsString());
    const QString nummer = ds.FieldByName("nummer")->AsString();

    // Read-only while browsing; a double click puts the record in edit.
    EXPECT_FALSE(grid->item(kRowBetr, 1)->flags() & Qt::ItemIsEditable);
    grid->setFocus();
    grid->setCurrentCell(kRowBetr, 1);
    panel->StringGridDBDblClick();
    ASSERT_EQ(ds.State(), DatasetState::Edit);
    EXPECT_TRUE(grid->item(kRowBetr, 1)->flags() & Qt::ItemIsEditable);
    editCell(grid, kRowBetr, QStringLiteral("Onderwerp uit het paneel"));
    // The navigator's post button confirms.
    auto* post = form->findChild<TGridPage*>("GridPage")->DBNavigator1->Button(nbPost);
    ASSERT_NE(post, nullptr);
    post->setFocus();
    QApplication::processEvents();
    post->click();
    EXPECT_EQ(ds.State(), DatasetState::Browse) << form->StatusText().toStdString();
    EXPECT_EQ(queryOne(db(), "SELECT betr FROM i_nrs WHERE nummer = '" + nummer + "'"),
              "Onderwerp uit het paneel");
    EXPECT_EQ(panel->Cell(kRowBetr), "Onderwerp uit het paneel");
    form->close();
}

// A value the record got elsewhere is not overwritten on posting by the
// older text the panel still shows.
TEST_F(RecordPanelProgramTest, PostingKeepsAValueSetOutsideThePanel)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    form->RecordPanelWidget()->Grid()->setFocus();
    const QString nummer = ds.FieldByName("nummer")->AsString();
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("thema")->SetAsString("Elders gezet");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(queryOne(db(), "SELECT thema FROM i_nrs WHERE nummer = '" + nummer + "'"), "Elders gezet");
    form->close();
}

// The contacts stream: four fields fewer, the contact's values shown.
TEST_F(RecordPanelProgramTest, ShowsAContact)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    form->findChild<QAction*>("ActionAdres")->trigger();
    QApplication::processEvents();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ASSERT_FALSE(ds.IsEmpty());
    TRecordPanel* panel = form->RecordPanelWidget();
    EXPECT_EQ(panel->RowCount(), ds.FieldCount() - 4);
    const Field* naam = ds.FindField("naam1");
    ASSERT_NE(naam, nullptr);
    EXPECT_EQ(panel->Cell(naam->Index()), naam->AsString());
    EXPECT_FALSE(naam->AsString().isEmpty());
    tavotest::saveScreenshot(*form, "recordpanel-contact");
    form->close();
}

} // namespace
