// The record panel beside the main grid in the running program: it shows
// the grid's current record, follows the grid, takes edits typed into it
// and posts them through the record navigator into the register.

#include "mainwindow/demoprogram.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/recordpanel_ui.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "database/streamquery.h"
#include "settings/globals.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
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

namespace {

int columnOf(TDBGrid* grid, const QString& field)
{
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->Column(c).FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void waitForClickAction()
{
    QTest::qWait(60);
    QApplication::processEvents();
}

// The status column is drawn in the colour of its letter, whatever its
// case; other letters and an empty status keep the row's colour.
TEST_F(RecordPanelProgramTest, StatusColoursThroughTheGridModel)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    const int s = columnOf(grid, "s");
    ASSERT_GE(s, 0);
    struct Case
    {
        const char* value;
        const char* colour; // "" : none of its own
    } cases[] = {{"1", "#ff0000"}, {"2", "#b22222"}, {"3", "#dc143c"}, {"4", "#4169e1"}, {"5", "#2e8b57"},
                 {"P", "#bdb76b"}, {"c", "#ff8c00"}, {"D", "#3cb371"}, {"v", "#708090"}, {"x", "#2f4f4f"},
                 {"X", "#2f4f4f"}, {"6", ""},        {"Z", ""},        {"", ""}};
    // The second row, so that the current cell's own highlight is not asked.
    ds.First();
    for (const Case& c : cases) {
        ds.SetRecNo(2);
        ASSERT_TRUE(ds.Edit());
        ds.FieldByName("s")->SetAsString(c.value);
        ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
        ds.First();
        const QVariant brush = grid->model()->data(grid->model()->index(1, s), Qt::BackgroundRole);
        const QString got = brush.isValid() ? brush.value<QBrush>().color().name() : QString();
        if (*c.colour)
            EXPECT_EQ(got, c.colour) << "'" << c.value << "'";
        else
            EXPECT_NE(got, QString::fromLatin1(cases[0].colour)) << "'" << c.value << "'";
    }
    form->close();
}

// A plain click on a document while all projects are shown limits the grid
// to the document's project and keeps the document current; a click while
// limited only remembers the row.
TEST_F(RecordPanelProgramTest, ClickOnADocumentOfAnotherProjectLimitsTheGridToIt)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    form->SetOnlyThisPrnr(false);
    QApplication::processEvents();
    ASSERT_TRUE(ds.Locate("nummer", "000005")) << ds.RecordCount();
    const int row = ds.RecNo() - 1;
    const int betr = columnOf(grid, "betr");
    const QRect cell = grid->visualRect(grid->model()->index(row, betr));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    waitForClickAction();
    EXPECT_TRUE(form->StreamQuery()->OnlyThisPrnr());
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "000005");
    for (ds.First(); !ds.Eof(); ds.Next())
        EXPECT_EQ(ds.FieldByName("prnr")->AsString(), "1002");
    EXPECT_TRUE(form->StatusText().startsWith("Filtered ")) << form->StatusText().toStdString();

    // Limited: the click changes no project.
    ds.First();
    const QRect first = grid->visualRect(grid->model()->index(0, betr));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    waitForClickAction();
    EXPECT_EQ(ds.FieldByName("prnr")->AsString(), "1002");
    EXPECT_EQ(Globals().ThisTavoRec.Menutitle, "Ingekomen");
    form->close();
}

// A title click sorts on the column, descending as the grid starts; Ctrl
// adds a column, and the status line tells the sort.
TEST_F(RecordPanelProgramTest, TitleClicksSortTheGrid)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    QHeaderView* header = grid->horizontalHeader();
    auto clickTitle = [&](const char* field, Qt::KeyboardModifiers keys) {
        const int column = columnOf(grid, field);
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, keys, at);
        QApplication::processEvents();
    };
    clickTitle("aan", Qt::NoModifier);
    EXPECT_EQ(ds.IndexFieldNames(), "aan:D");
    ds.First();
    EXPECT_EQ(ds.FieldByName("aan")->AsString(), "Installatiebedrijf Warm");
    clickTitle("s", Qt::ControlModifier);
    EXPECT_EQ(ds.IndexFieldNames(), "aan:D;s:D");
    clickTitle("aan", Qt::ControlModifier);
    EXPECT_EQ(ds.IndexFieldNames(), "aan:A;s:D");
    EXPECT_EQ(form->StatusText(), "Sort:aan:A;s:D");
    clickTitle("nummer", Qt::NoModifier);
    EXPECT_EQ(ds.IndexFieldNames(), "nummer:D");
    ds.First();
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "000004");
    form->close();
}

} // namespace
