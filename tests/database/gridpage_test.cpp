/*
 * Drives a grid page offscreen on a real dataset with two rows of planopdr. The page gets the
 * dataset through SetDataSet, and its menu commands and navigator buttons then work on the current
 * row or the selected column. Results come back in three ways: as a signal that the fixture keeps
 * in status, as changed dataset state, or as stored rows read through a second dataset.
 */
#include "database/gridpage_ui.h"
#include "database/schema.h"
#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"

#include "schemadatabasetest.h"
#include "support/sandbox.h"

#include <QComboBox>
#include <QToolButton>

using namespace tavo;

namespace {

class GridPageDb : public tavotest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // Without a database there is nothing to open, and a skip in the base SetUp does not end
        // this function.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO planopdr (prnr, omschrijving, datum, bedrag) VALUES "
             "('1010', 'ontwerp', '2024-02-01', 1000.25), ('1010', 'bestek', '2024-03-01', 234.25)");
        query = std::make_unique<Dataset>(db());
        ASSERT_TRUE(query->Open("select * from planopdr")) << query->LastError().toStdString();
        page.SetDataSet(query.get());
        QObject::connect(&page, &TGridPage::userInfo, [this](const QString& text) { status = text; });
    }

    tavotest::Sandbox sandbox;
    TGridPage page;
    std::unique_ptr<Dataset> query;
    QString status;
};

TEST_F(GridPageDb, SumOfTheSelectedColumnGoesToTheStatusLine)
{
    page.DBGrid1->SetSelectedIndex(query->FieldByName("bedrag")->Index());
    page.PopUpDocsSumExecute();
    // 1000.25 plus 234.25 is 1234.50, shown in Dutch notation. A text column gives a message
    // instead of a sum.
    EXPECT_EQ(status, QString::fromUtf8("Som:€ 1.234,50"));
    page.DBGrid1->SetSelectedIndex(query->FieldByName("omschrijving")->Index());
    page.PopUpDocsSumExecute();
    EXPECT_EQ(status, "omschrijvingkon niet opgeteld worden");
}

TEST_F(GridPageDb, FitGivesEveryFieldTheWidthOfItsTextInTheCurrentRow)
{
    query->First();
    page.PopupDocsFitExecute();
    // The first row holds "ontwerp", 7 characters, and "1010", 4.
    EXPECT_EQ(query->FieldByName("omschrijving")->DisplayWidth(), 7);
    EXPECT_EQ(query->FieldByName("prnr")->DisplayWidth(), 4);
}

TEST_F(GridPageDb, NavigatorWorksTheDatasetWithTheButtonsItShows)
{
    EXPECT_TRUE(page.ColumnVisible(0));
    // The invented key is not shown.
    EXPECT_FALSE(page.DBGrid1->isColumnHidden(0));
    EXPECT_TRUE(page.DBGrid1->isColumnHidden(page.ColumnCount() - 1));

    // Every button except insert and delete.
    page.SetNavigatorButtons(nbAll & ~NavigatorButtons(nbInsert | nbDelete));
    EXPECT_TRUE(page.DBNavigator1->Button(nbInsert)->isHidden());
    EXPECT_FALSE(page.DBNavigator1->Button(nbNext)->isHidden());
    query->First();
    page.DBNavigator1->Click(nbLast);
    EXPECT_EQ(query->RecNo(), 2);
    // A hidden button does nothing.
    page.DBNavigator1->Click(nbDelete);
    // Both rows are still there, so the click on the hidden delete button was ignored.
    EXPECT_EQ(query->RecordCount(), 2);
    page.DBNavigator1->Click(nbEdit);
    // nbLast left the cursor on the second row, so that is the row edited and later found last by
    // id.
    query->FieldByName("omschrijving")->SetAsString("bestek herzien");
    page.DBNavigator1->Click(nbPost);
    EXPECT_EQ(query->State(), DatasetState::Browse);
    Dataset check(db());
    ASSERT_TRUE(check.Open("select omschrijving from planopdr order by id"));
    check.Last();
    EXPECT_EQ(check.FieldByName("omschrijving")->AsString(), "bestek herzien");
}

TEST_F(GridPageDb, PopupMenuAndStateFilter)
{
    page.SetPopupMenu(GridPopupMenu::None);
    EXPECT_EQ(page.CurrentPopupMenu(), nullptr);
    page.SetPopupMenu(GridPopupMenu::DBGrid);
    ASSERT_EQ(page.CurrentPopupMenu(), page.PopupMenuDBGrid);
    EXPECT_EQ(page.PopupMenuDBGrid->actions().size(), 2);
    page.SetPopupMenu(GridPopupMenu::AnySqlExpert);
    EXPECT_EQ(page.CurrentPopupMenu()->objectName(), "PopupMenuAnySqlExpert");

    EXPECT_EQ(page.StateLetters(), "XYZ");
    EXPECT_FALSE(page.StateShowOnly());
    int changes = 0;
    QObject::connect(&page, &TGridPage::stateFilterChanged, [&] { ++changes; });
    page.ComboBoxState->setEditText("Z");
    // At least one signal is required, since a single edit may raise more.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(page.StateLetters(), "Z");
}

} // namespace
