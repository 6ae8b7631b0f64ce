// The field search: splitting search texts, the check list and its moves,
// the filters it builds, and the dialog offscreen.

#include "database/fieldsearch.h"
#include "database/fieldsearch_ui.h"

#include "foundation/datasetroutines.h"
#include "registertest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavotest {
namespace {

// The first blank splits the text, and the words are joined with And; only a text without a blank
// is split at its first comma, joined with Or. So "a b,c d" gives "a" and "b,c d", while "a,b c"
// gives "a,b" and "c". Single and double quotes are dropped, a trailing comma still gives Or with
// an empty second word, and a word is cut at 255 characters.
TEST(SplitSearchText, BlankBeforeCommaQuotesRemoved)
{
    struct Case
    {
        QString text, first, second;
        tavo::TSearchJoin join;
    };
    const std::vector<Case> cases = {
        {"bouw", "bouw", "", tavo::TSearchJoin::None},
        {"a b", "a", "b", tavo::TSearchJoin::And},
        {"a,b", "a", "b", tavo::TSearchJoin::Or},
        {"a b,c d", "a", "b,c d", tavo::TSearchJoin::And},
        {"a,b c", "a,b", "c", tavo::TSearchJoin::And},
        {"'a'\",b", "a", "b", tavo::TSearchJoin::Or},
        {"a,", "a", "", tavo::TSearchJoin::Or},
        {"", "", "", tavo::TSearchJoin::None},
        {"x " + QString(300, 'y'), "x", QString(255, 'y'), tavo::TSearchJoin::And},
    };
    for (const Case& c : cases) {
        const tavo::TSearchTerms t = tavo::SplitSearchText(c.text);
        EXPECT_EQ(t.first, c.first) << c.text.toStdString();
        EXPECT_EQ(t.second, c.second) << c.text.toStdString();
        EXPECT_EQ(t.join, c.join) << c.text.toStdString();
    }
}

// Gives each test two rows in i_nrs and an open dataset on them. The tests count on the column
// order of the query: nummer 0, aan 1, datum 2, betr 3 and id 4.
class FieldSearchDb : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The doubled quote stores O'Brien with one quote, which the filter test needs.
        exec("INSERT INTO i_nrs (nummer, lt, prnr, aan, datum, betr) VALUES "
             "('0001','b','1010','Gemeente','2024-01-05','Aanvraag'),"
             "('0002','b','1010','Aannemer','2024-01-06','offerte O''Brien')");
        ds.SetConnection(db());
        ASSERT_TRUE(ds.Open("SELECT nummer, aan, datum, betr, id FROM i_nrs ORDER BY nummer"));
    }
    tavo::Dataset ds;
    tavo::TFieldSearch search;
};

TEST_F(FieldSearchDb, FillingChecksTextFields)
{
    search.InitChklistbox(&ds);
    ASSERT_EQ(search.CheckListBoxFilter.size(), 5u);
    // By default only the text fields are checked; datum and id are left out.
    EXPECT_EQ(search.CheckedFieldNames(), "nummer,aan,betr");
    EXPECT_EQ(search.DataSet(), &ds);
    ASSERT_EQ(search.ListViewDBFields.size(), 5u);
    EXPECT_EQ(search.ListViewDBFields[1].Fieldname, "aan");
    // The value text comes from the current row, which is 0001.
    EXPECT_EQ(search.ListViewDBFields[1].FieldValueStr, "Gemeente");
    // This mark is separate from the check list, where datum is unchecked.
    EXPECT_TRUE(search.ListViewDBFields[2].Checked); // a date has a value text

    // A closed dataset: the message, the lists as they were.
    tavo::Dataset closed;
    search.InitChklistbox(&closed);
    // A null pointer is treated like a closed dataset, so two calls leave two messages.
    search.InitChklistbox(nullptr);
    EXPECT_EQ(ui.MessageTexts(), QStringList({"TFormDBTextSearch.InitChklistbox(Adataset):Adataset",
                                              "TFormDBTextSearch.InitChklistbox(Adataset):Adataset"}));
    EXPECT_EQ(search.CheckListBoxFilter.size(), 5u);
    EXPECT_EQ(search.DataSet(), &ds);
}

TEST_F(FieldSearchDb, CheckingByNamesAllAndSelection)
{
    search.InitChklistbox(&ds);
    struct Case
    {
        QString set, checked;
    };
    const std::vector<Case> cases = {
        {"betr", "betr"}, {"AAN; betr", "aan,betr"},
        {"aanvraag", ""}, // a longer word is not the field "aan"
        {"", ""},         {"id,nummer", "nummer,id"},
    };
    for (const Case& c : cases) {
        // Names match without regard to case and may be separated by a semicolon or a comma. Each
        // call replaces the former checks, so an empty text clears them all. The result follows
        // the field order, not the order typed: "id,nummer" gives "nummer,id".
        search.CheckBoxCheckOn(c.set);
        EXPECT_EQ(search.CheckedFieldNames(), c.checked) << c.set.toStdString();
    }
    search.CheckBoxCheckAll(true);
    EXPECT_EQ(search.CheckedFieldNames(), "nummer,aan,datum,betr,id");
    search.Select(1);
    search.Select(3);
    // Only the selected items, aan and betr, lose their check; the other three keep theirs.
    search.CheckSelected(false);
    EXPECT_EQ(search.CheckedFieldNames(), "nummer,datum,id");
    QStringList texts;
    search.Filterfieldslist(texts);
    EXPECT_EQ(texts, QStringList({"nummer", "datum", "id"}));
    // One flag for each of the five columns, true where the field is checked: 0, 2 and 4.
    const std::vector<bool> bold = search.BoldColumns(5);
    EXPECT_EQ(bold, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(FieldSearchDb, MovingItemsKeepsTheirFields)
{
    search.InitChklistbox(&ds);
    auto order = [this] {
        QStringList t;
        for (const auto& i : search.CheckListBoxFilter)
            t << i.Text;
        return t.join(',');
    };
    search.Select(0);
    search.ChecklistBoxItemMove(-1); // first item up: nothing
    EXPECT_EQ(order(), "nummer,aan,datum,betr,id");
    search.ChecklistBoxItemMove(1);
    EXPECT_EQ(order(), "aan,nummer,datum,betr,id");
    // Selection and check travel with the item, so both are now found at position 1.
    EXPECT_TRUE(search.CheckListBoxFilter[1].Selected);
    EXPECT_TRUE(search.CheckListBoxFilter[1].Checked);
    // The moved item is still selected; without this line it would move along with the last one.
    search.Select(1, false);
    search.Select(4);
    search.ChecklistBoxItemMove(1); // last item down: nothing
    EXPECT_EQ(order(), "aan,nummer,datum,betr,id");
    // The checks still stand for the same fields.
    EXPECT_EQ(search.CheckedFieldNames(), "nummer,aan,betr");
    // aan now stands first in the list but keeps its dataset column, 1. That is why the checked
    // names above still come in field order.
    EXPECT_EQ(search.CheckListBoxFilter[0].FieldIndex, 1);
}

TEST_F(FieldSearchDb, LowerCaseFilterOfTheOkButton)
{
    search.InitChklistbox(&ds);
    search.CheckBoxCheckOn("aan,betr");
    search.Edit1 = "O'BRIEN";
    search.BitBtn1Click();
    // The text is put in lower case and its quote doubled for SQL. Each checked field gets its own
    // condition, joined with or, so a match in one field is enough.
    EXPECT_EQ(search.LastFilter, "LOWER(aan) like '%o''brien%' or LOWER(betr) like '%o''brien%'");
    ASSERT_TRUE(tavo::DatasetSetFilter(ds, search.LastFilter));
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), "0002");
}

TEST_F(FieldSearchDb, MultipleWordsAndRecordFilter)
{
    search.InitChklistbox(&ds);
    // A comma means either word: "aanvraag" is in row 0001 and "offerte" in 0002, so both rows
    // stay.
    EXPECT_TRUE(search.DatasetSearchMultipleWords(ds, "aanvraag,offerte"));
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_TRUE(search.Filterresult.startsWith("("));
    EXPECT_TRUE(ds.GetFilterOptions() & tavo::foCaseInsensitive);
    // A blank means both words, but they may be in different fields: row 0001 has Gemeente in aan
    // and Aanvraag in betr.
    EXPECT_TRUE(search.DatasetSearchMultipleWords(ds, "gemeente aanvraag"));
    EXPECT_EQ(ds.RecordCount(), 1);
    // An empty text returns false and removes the filter, so both rows are back.
    EXPECT_FALSE(search.DatasetSearchMultipleWords(ds, ""));
    EXPECT_EQ(ds.RecordCount(), 2);

    // The record filter: the first word in a checked field; empty: all.
    ds.First();
    struct Case
    {
        QString text;
        bool accept;
    };
    for (const Case& c : std::vector<Case>{{"gemeente x", true}, {"offerte", false}, {"", true}}) {
        // accept starts as the opposite of the expected answer, so a call that never sets it fails
        // the test.
        bool accept = !c.accept;
        search.FilterRecordOnStr(ds, accept, c.text);
        EXPECT_EQ(accept, c.accept) << c.text.toStdString();
    }
    EXPECT_EQ(search.Caption, "Last filter:");
    // Each of the three calls adds one line.
    EXPECT_EQ(search.Memo1.size(), 3);
    EXPECT_TRUE(search.Memo1.first().contains("GEMEENTE/GEMEENTE o"));
}

TEST_F(FieldSearchDb, DialogShowsTheStateAndWritesItBack)
{
    search.InitChklistbox(&ds);
    search.Edit1 = "aanvraag";
    tavo::TFormDBTextSearch dialog(search);
    // Copies the search state into the widgets, which the checks below read.
    dialog.LoadFromSearch();
    EXPECT_EQ(dialog.windowTitle(), "Zoek");
    ASSERT_EQ(dialog.CheckListBoxFilter->count(), 5);
    EXPECT_EQ(dialog.CheckListBoxFilter->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.Edit1->text(), "aanvraag");
    EXPECT_TRUE(dialog.CheckBoxAll->isChecked());

    // Ticking in the list reaches the state; moving keeps the ticks.
    dialog.CheckListBoxFilter->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(search.FieldChecked(2));
    // Leaves datum as the only selected item, so the move shifts nothing else.
    dialog.CheckListBoxFilter->clearSelection();
    dialog.CheckListBoxFilter->item(2)->setSelected(true);
    dialog.SpeedButtonUpClick();
    EXPECT_EQ(dialog.CheckListBoxFilter->item(1)->text(), "datum");
    EXPECT_TRUE(dialog.CheckListBoxFilter->item(1)->isSelected());
    EXPECT_EQ(dialog.CheckListBoxFilter->item(1)->checkState(), Qt::Checked);

    dialog.show(); // checked items become selected
    // The four are nummer, aan and betr, checked by default, and datum, ticked above.
    EXPECT_EQ(dialog.CheckListBoxFilter->selectedItems().size(), 4);
    const QString out = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    // A picture is saved only when the environment names a folder for it.
    if (!out.isEmpty()) {
        EXPECT_TRUE(dialog.grab().save(out + "/fieldsearch-dialog.png"));
    }

    dialog.Edit1->setText("offerte");
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(search.Edit1, "offerte");
    // The OK button writes the text back to the search and builds the filter from the ticks, datum
    // included.
    EXPECT_TRUE(search.LastFilter.contains("LOWER(datum) like '%offerte%'"));
}

} // namespace
} // namespace tavotest
