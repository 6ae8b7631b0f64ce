// The stream grid of the running program on the demo: sorting by a click on
// a column title, and a field changed on the selected rows, each seen where
// the user looks (the grid's current record and the record panel beside it).

#include "mainwindow/demoprogram.h"

#include "database/datamoduletavo.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"
#include "support/gridclick.h"
#include "support/screenshot.h"

#include <QAction>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tavo;

namespace {

class StreamGridTest : public tavotest::DemoProgramTest
{
protected:
    // The program started on the demo, its main grid on the incoming
    // register of project 1001.
    TFormPIndex* start()
    {
        startup = std::make_unique<TTavoStartup>(TStartupSteps::Defaults(), sandbox.tempDir());
        form = tavotest::startProgram(*startup);
        EXPECT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
        grid = form ? form->findChild<TDBGrid*>("DBGrid1") : nullptr;
        EXPECT_NE(grid, nullptr);
        return grid ? form : nullptr;
    }

    void TearDown() override
    {
        // The program ends before its test database goes.
        startup.reset();
        DemoProgramTest::TearDown();
    }

    std::unique_ptr<TTavoStartup> startup;
    TFormPIndex* form = nullptr;
    TDBGrid* grid = nullptr;
};

int columnOf(QTableView* grid, const QString& title)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

QString cellOfCurrentRow(QTableView* grid, const QString& title)
{
    return grid->model()->index(grid->currentIndex().row(), columnOf(grid, title)).data().toString();
}

void clickTitle(QTableView* grid, const QString& title)
{
    QHeaderView* header = grid->horizontalHeader();
    const int column = columnOf(grid, title);
    ASSERT_GE(column, 0) << title.toStdString();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

void ctrlClickRow(QTableView* grid, const QString& nummer)
{
    const int column = columnOf(grid, "nummer");
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, column).data().toString() == nummer) {
            const QPoint at = grid->visualRect(grid->model()->index(r, columnOf(grid, "aan"))).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
            QTest::qWait(30); // the grid's deferred click
            return;
        }
    FAIL() << "no row " << nummer.toStdString();
}

QString statusOf(QSqlDatabase db, const QString& nummer)
{
    QSqlQuery q(db);
    if (!q.exec("SELECT s FROM i_nrs WHERE nummer = '" + nummer + "'") || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

} // namespace

// A click on a title sorts the rows on that column; the record the user was
// on stays the current one, in the grid and in the record panel, whichever
// row was at the top.
TEST_F(StreamGridTest, ATitleClickSortsAndKeepsTheCurrentRecord)
{
    ASSERT_NE(start(), nullptr);
    Dataset& rows = form->Datamodule()->QueryTavo;
    ASSERT_EQ(rows.RecordCount(), 4);
    tavotest::ClickRow(grid, "nummer", "000003");
    QTest::qWait(30);
    ASSERT_EQ(rows.FieldByName("nummer")->AsString(), "000003");

    const struct
    {
        const char* title;
        const char* sort;
        const char* topRow;
    } cases[] = {
        {"datum", "datum:D", "000004"},
        {"aan", "aan:D", "000004"},
        {"nummer", "nummer:D", "000004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        clickTitle(grid, c.title);
        EXPECT_EQ(rows.IndexFieldNames(), c.sort);
        EXPECT_EQ(grid->model()->index(0, columnOf(grid, "nummer")).data().toString(), c.topRow);
        EXPECT_EQ(rows.FieldByName("nummer")->AsString(), "000003");
        EXPECT_EQ(cellOfCurrentRow(grid, "nummer"), "000003");
        EXPECT_EQ(form->RecordPanelWidget()->Cell(0), "000003");
    }
    tavotest::saveScreenshot(*form, "streamgrid-titlesort");
}

// A status set on the selected rows is stored in each of them and shows at
// once in the record panel of the current one, so that the panel never
// offers the old value.
TEST_F(StreamGridTest, AFieldSetOnTheSelectedRowsShowsInTheRecordPanel)
{
    ASSERT_NE(start(), nullptr);
    Dataset& rows = form->Datamodule()->QueryTavo;
    TRecordPanel* panel = form->RecordPanelWidget();

    const struct
    {
        const char* action;
        const char* stored;
    } cases[] = {
        {"DBGridFieldChangeStateToZ", "Z"}, // "X Afgehandeld"
        {"DBGridFieldChangeStateToC", "C"},
        {"DBGridFieldChangeStateNone", ""},
    };
    ctrlClickRow(grid, "000001");
    ctrlClickRow(grid, "000003");
    ASSERT_EQ(grid->SelectedCount(), 2);
    ASSERT_EQ(rows.FieldByName("nummer")->AsString(), "000003");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        auto* action = form->findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(statusOf(db(), "000001"), c.stored);
        EXPECT_EQ(statusOf(db(), "000003"), c.stored);
        EXPECT_EQ(statusOf(db(), "000002"), "3"); // not selected
        EXPECT_EQ(rows.FieldByName("nummer")->AsString(), "000003");
        EXPECT_EQ(panel->Cell(kRowS), c.stored);
    }
    tavotest::saveScreenshot(*form, "streamgrid-fieldchange");
}

// A query that cannot be read leaves the grid empty; the record panel beside
// it empties too rather than go on offering the record shown before.
TEST_F(StreamGridTest, AStreamThatCannotBeReadLeavesTheRecordPanelEmpty)
{
    ASSERT_NE(start(), nullptr);
    TRecordPanel* panel = form->RecordPanelWidget();
    ASSERT_EQ(panel->Cell(0), "000001");
    auto* open = form->findChild<QAction*>("ActionReportOpen");
    ASSERT_NE(open, nullptr);
    sandbox.writeFile("Tavodrive/Templates/kapot.sql", "select * from bestaatniet\r\n");
    ui.AnswerOpenFile(sandbox.tavodrive() + "/Templates/kapot.sql");
    open->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Sorry could not open Tavoquery:"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_FALSE(form->Datamodule()->QueryTavo.Active());
    ASSERT_GT(panel->Grid()->rowCount(), 0);
    for (int r = 0; r < panel->Grid()->rowCount(); ++r)
        EXPECT_EQ(panel->Cell(r), "") << r;
    tavotest::saveScreenshot(*form, "streamgrid-unreadable");
}
