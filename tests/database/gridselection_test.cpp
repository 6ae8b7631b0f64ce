// The grid selection tells its listeners once per real change: another
// current record, new values of the current record (after the post, or once
// when rows written with the controls off come back, also when they leave
// the cursor on another record), the picked records and the record's
// files; a set of what is there already tells nothing.

#include "database/gridselection.h"

#include "platform/dataset.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// How often each signal came since the last Take().
struct Heard
{
    int record = 0, values = 0, selection = 0, files = 0;

    explicit Heard(TGridSelection& s)
    {
        QObject::connect(&s, &TGridSelection::currentRecordChanged, [this] { ++record; });
        QObject::connect(&s, &TGridSelection::currentValuesChanged, [this] { ++values; });
        QObject::connect(&s, &TGridSelection::selectionChanged, [this] { ++selection; });
        QObject::connect(&s, &TGridSelection::filesChanged, [this] { ++files; });
    }
    // "record values selection files", then all back to 0.
    std::string Take()
    {
        const std::string text = std::to_string(record) + ' ' + std::to_string(values) + ' ' +
                                 std::to_string(selection) + ' ' + std::to_string(files);
        record = values = selection = files = 0;
        return text;
    }
};

class GridSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "gridselection");
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE docs (idx INTEGER PRIMARY KEY, prnr TEXT, betr TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO docs VALUES (1, '1001', 'Offerte'), (2, '1002', 'Tekening'), "
                           "(3, '1003', 'Brief')"));
        ds = std::make_unique<Dataset>(db);
        ds->SetUpdateTableName("docs");
        ASSERT_TRUE(ds->Open("SELECT * FROM docs ORDER BY idx")) << ds->LastError().toStdString();
    }
    void TearDown() override
    {
        ds.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("gridselection");
    }
    // The current record's `betr` posted as `text`.
    void post(const QString& text)
    {
        ASSERT_TRUE(ds->Edit());
        ds->FieldByName("betr")->SetAsString(text);
        ASSERT_TRUE(ds->Post()) << ds->LastError().toStdString();
    }

    QSqlDatabase db;
    std::unique_ptr<Dataset> ds;
};

TEST_F(GridSelectionTest, TheCurrentRecordIsToldOncePerMove)
{
    TGridSelection selection;
    Heard heard(selection);
    selection.SetDataSet(ds.get());
    EXPECT_EQ(heard.Take(), "1 0 0 0"); // the first record
    EXPECT_EQ(selection.CurrentValue("prnr"), "1001");
    selection.SetDataSet(ds.get());
    ds->SetRecNo(1);
    EXPECT_EQ(heard.Take(), "0 0 0 0");
    ds->Next();
    EXPECT_EQ(heard.Take(), "1 0 0 0");
    EXPECT_EQ(selection.CurrentValue("prnr"), "1002");
    EXPECT_EQ(selection.CurrentValue("ontbreekt"), "");
    // A walk with the controls off that ends where it began is no move.
    ds->DisableControls();
    ds->First();
    ds->Last();
    ds->SetRecNo(2);
    ds->EnableControls();
    EXPECT_EQ(heard.Take(), "0 0 0 0");
    ds->Close();
    EXPECT_EQ(heard.Take(), "1 0 0 0");
    EXPECT_FALSE(selection.HasRecord());
    EXPECT_EQ(selection.CurrentValue("prnr"), "");
    ds->Close();
    EXPECT_EQ(heard.Take(), "0 0 0 0");
}

TEST_F(GridSelectionTest, NewValuesOfTheCurrentRecordAreToldWhenPosted)
{
    TGridSelection selection;
    selection.SetDataSet(ds.get());
    Heard heard(selection);
    // Typing is no change yet; the post is.
    ASSERT_TRUE(ds->Edit());
    ds->FieldByName("betr")->SetAsString("Offerte dak");
    EXPECT_EQ(heard.Take(), "0 0 0 0");
    ASSERT_TRUE(ds->Post()) << ds->LastError().toStdString();
    EXPECT_EQ(heard.Take(), "0 1 0 0");
    // The same value again, and an edit cancelled: nothing new.
    post("Offerte dak");
    ASSERT_TRUE(ds->Edit());
    ds->FieldByName("betr")->SetAsString("weg");
    ds->Cancel();
    EXPECT_EQ(heard.Take(), "0 0 0 0");
    // Another row written with the controls off leaves the current one as it
    // was; the current one's own change is told once, when they come back.
    ds->DisableControls();
    ds->Next();
    post("Tekening gevel");
    ds->First();
    ds->EnableControls();
    EXPECT_EQ(heard.Take(), "0 0 0 0");
    ds->DisableControls();
    post("Offerte kozijnen");
    ds->Next();
    post("Tekening kozijnen");
    ds->First();
    ds->EnableControls();
    EXPECT_EQ(heard.Take(), "0 1 0 0");
    EXPECT_EQ(selection.CurrentValue("betr"), "Offerte kozijnen");
    // Rows written with the controls off that leave the cursor on another
    // record: both told, so what shows the record shows its new values.
    ds->DisableControls();
    ds->Last();
    post("Brief kozijnen");
    ds->EnableControls();
    EXPECT_EQ(heard.Take(), "1 1 0 0");
    EXPECT_EQ(selection.CurrentValue("betr"), "Brief kozijnen");
}

TEST_F(GridSelectionTest, PickedRecordsAndFilesAreToldOncePerChange)
{
    TGridSelection selection;
    selection.SetDataSet(ds.get());
    Heard heard(selection);
    EXPECT_EQ(selection.SelectedValues("prnr"), QStringList{"1001"}); // none picked: the current one
    const QList<QByteArray> picked = {ds->BookmarkAt(2), ds->BookmarkAt(0)};
    selection.SetSelectedRows(picked);
    selection.SetSelectedRows(picked);
    EXPECT_EQ(heard.Take(), "0 0 1 0");
    EXPECT_EQ(selection.SelectedCount(), 2);
    EXPECT_TRUE(selection.IsSelected(ds->BookmarkAt(2)));
    EXPECT_FALSE(selection.IsSelected(ds->BookmarkAt(1)));
    // In the dataset's order, whatever order they were picked in.
    EXPECT_EQ(selection.SelectedValues("prnr"), (QStringList{"1001", "1003"}));
    EXPECT_EQ(selection.SelectedValues("ontbreekt"), QStringList());
    selection.SetSelectedRows({});
    EXPECT_EQ(heard.Take(), "0 0 1 0");

    const QStringList files = {"K:\\Publ\\1001\\1001b000001__offerte.pdf"};
    selection.SetFiles(files);
    selection.SetFiles(files);
    EXPECT_EQ(heard.Take(), "0 0 0 1");
    EXPECT_EQ(selection.Files(), files);
    selection.SetFiles({});
    selection.SetFiles({});
    EXPECT_EQ(heard.Take(), "0 0 0 1");
}

TEST_F(GridSelectionTest, AnotherDatasetIsFollowedAloneFromThen)
{
    TGridSelection selection;
    selection.SetDataSet(ds.get());
    Dataset other(db);
    ASSERT_TRUE(other.Open("SELECT * FROM docs WHERE idx = 3"));
    Heard heard(selection);
    selection.SetDataSet(&other);
    EXPECT_EQ(heard.Take(), "1 0 0 0");
    EXPECT_EQ(selection.CurrentValue("prnr"), "1003");
    ds->Next(); // the old one is not heard any more
    EXPECT_EQ(heard.Take(), "0 0 0 0");
    selection.SetDataSet(nullptr);
    EXPECT_EQ(heard.Take(), "1 0 0 0");
    EXPECT_EQ(selection.DataSet(), nullptr);
}

} // namespace
