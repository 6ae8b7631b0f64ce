// The text search of the database tab on the real test database: typed words,
// column filters, the hand-edited filter, the filter switch, find next and
// the checked columns kept per stream.

#include "database/fieldsearch.h"
#include "database/textsearch.h"

#include "database/fieldsearch_ui.h"
#include "foundation/datasetroutines.h"
#include "foundation/dbgrid_ui.h"
#include "platform/inifile.h"
#include "projectselection_fixture.h"

#include <gtest/gtest.h>

namespace tavotest {
namespace {

// The window's side of the search, answered by the test: the dialog's
// answer (none: OK without a change) and the collection's focused node.
class FakeSearchWindow : public tavo::TextSearchWindow
{
public:
    std::function<bool()> dialog;
    bool focusedNode = false;
    std::function<void(const QString& title, const QString& link)> inserted;
    std::function<void(const QString& link)> replaced;
    bool preview = false;

    bool ShowFieldSearchDialog() override { return !dialog || dialog(); }
    bool PreviewShown() const override { return preview; }
    void SetPreviewShown(bool shown) override { preview = shown; }
    bool CollectionHasFocusedNode() const override { return focusedNode; }
    void CollectionInsertAfterFocused(const QString& title, const QString& link) override
    {
        if (inserted)
            inserted(title, link);
    }
    void CollectionReplaceFocusedLink(const QString& link) override
    {
        if (replaced)
            replaced(link);
    }
};

class TextSearchDb : public MainWindowDbTest
{
protected:
    void SetUp() override
    {
        MainWindowDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr, thema, docid) VALUES "
             "('0005','b','1010','','Gemeente','2024-01-09','actie 50% korting_a','bouw','{A5}'),"
             "('0006','b','1010','','Café Noord','2024-01-10','actie 50x kortingXa','bouw','{A6}'),"
             "('0007','b','1010','','Aannemer','2024-01-11','O''Brien levert','bouw','{A7}')");
        search = std::make_unique<tavo::TTextSearch>(*streamQuery, services.Parts(), *page, fields, window);
        QObject::connect(search.get(), &tavo::TTextSearch::filterSwitchShown,
                         [this](bool on) { switchShown = on; });
        // The checked columns are kept in the user's settings file.
        tavo::ProgramSettings().ThisUser.Edit()->UserIniFilename = sandbox.root() + "/user.ini";
        tavo::ConnectTextSearch(*search, *streamQuery, *streams);
        openProject("1010 Bibliotheek", "Ingekomen");
    }
    void TearDown() override
    {
        search.reset();
        tavo::ProgramSettings().ThisUser.Edit()->UserIniFilename.clear();
        MainWindowDbTest::TearDown();
    }

    QStringList typed(const QString& text)
    {
        services.textSearch = text;
        search->TimerZoekTimer();
        return column("nummer");
    }

    int gridColumn(const QString& field)
    {
        for (int c = 0; c < page->ColumnCount(); ++c)
            if (page->ColumnFieldName(c) == field)
                return c;
        return -1;
    }

    const QStringList all{"0001", "0002", "0003", "0005", "0006", "0007"};
    tavo::TFieldSearch fields;
    FakeSearchWindow window;
    std::unique_ptr<tavo::TTextSearch> search;
    bool switchShown = false;
};

TEST_F(TextSearchDb, TypedWordsFilterTheGrid)
{
    ASSERT_EQ(column("nummer"), all);
    // The fetch filled the field search through the hook: text columns checked.
    ASSERT_FALSE(fields.CheckListBoxFilter.empty());
    EXPECT_TRUE(fields.FieldChecked(dm->QueryTavo.FieldByName("betr")->Index()));
    EXPECT_FALSE(fields.FieldChecked(dm->QueryTavo.FieldByName("datum")->Index()));

    struct Case
    {
        QString text;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"aanvraag", {"0001"}},
        {"AANVRAAG", {"0001"}},
        {"advies,offerte", {"0002", "0003"}}, // comma: OR
        {"gemeente aanvraag", {"0001"}},      // blank: AND
        {"gemeente offerte", {}},             // both needed
        {"gemeente advies,aanvraag", {}},     // blank first: "advies,aanvraag" is one term
        {"actie korting", {"0005", "0006"}},
        {"'aanvraag\"", {"0001"}}, // quotes left out
        {"Gemeen'te", {"0001", "0005"}},
        {"O'Brien", {}}, // searched as OBrien
        {"Brien", {"0007"}},
        {"50%", {"0005"}},       // % is a character, not a wildcard
        {"korting_a", {"0005"}}, // _ too
        {"%", {"0005"}},
        {"café", {"0006"}},
        {"CAFÉ noord", {"0006"}},
        {"é", {"0006"}},
        {"zzz", {}},
        {"advies,", {"0003"}}, // an empty second term adds nothing
    };
    for (const Case& c : cases) {
        switchShown = false;
        EXPECT_EQ(typed(c.text), c.rows)
            << c.text.toStdString() << " filter: " << dm->QueryTavo.Filter().toStdString();
        EXPECT_TRUE(switchShown) << c.text.toStdString();
        EXPECT_TRUE(dm->QueryTavo.Filtered()) << c.text.toStdString();
    }

    // Empty text: no filter, every row, yet the switch shows checked.
    for (const QString& text : {QString(), QStringLiteral("''")}) {
        switchShown = false;
        EXPECT_EQ(typed(text), all);
        EXPECT_FALSE(dm->QueryTavo.Filtered());
        EXPECT_TRUE(switchShown);
    }
}

TEST_F(TextSearchDb, LeadingBlankIsRemovedWithAMessage)
{
    EXPECT_EQ(typed("  aanvraag"), QStringList{"0001"});
    EXPECT_EQ(services.textSearch, "aanvraag");
    EXPECT_EQ(ui.MessageTexts(), QStringList{"DBMS can not handle <space> here\r\n<space> deleted"});
    EXPECT_TRUE(search->TimerZoek()->isActive()); // the change restarted the timer
    search->TimerZoek()->stop();
}

TEST_F(TextSearchDb, TypingRestartsTheTimer)
{
    EXPECT_FALSE(search->TimerZoek()->isActive());
    EXPECT_EQ(search->TimerZoek()->interval(), 500);
    emit streams->textSearchChangeRequested();
    EXPECT_TRUE(search->TimerZoek()->isActive());
    search->TimerZoek()->stop();
}

TEST_F(TextSearchDb, FilterResetRestoresAllRows)
{
    for (const QString& text : {QStringLiteral("aanvraag"), QStringLiteral("50%")}) {
        typed(text);
        ASSERT_NE(column("nummer"), all);
        search->FilterReset();
        EXPECT_EQ(column("nummer"), all) << text.toStdString();
        EXPECT_FALSE(dm->QueryTavo.Filtered());
        EXPECT_FALSE(fields.LiteralCheckInstalled());
        EXPECT_FALSE(switchShown);
        EXPECT_TRUE(services.textSearch.isEmpty());
        EXPECT_EQ(search->TextHint(), "<Zoekterm>");
        EXPECT_FALSE(search->TimerZoek()->isActive());
    }
    // The switch turns a set filter off and on again.
    typed("aanvraag");
    search->ActionFilterSwitchExecute(false);
    EXPECT_EQ(column("nummer"), all);
    search->ActionFilterSwitchExecute(true);
    EXPECT_EQ(column("nummer"), QStringList{"0001"});
    search->TimerZoek()->stop();
}

// The literal check of a search with "%" or "_" belongs to that search: a
// filter set afterwards, by any path, shows all of its own rows.
TEST_F(TextSearchDb, WildcardSearchLeavesNoCheckOnLaterFilters)
{
    struct Case
    {
        QString later;
        QStringList rows;
    };
    const Case cases[] = {
        {"aan='Gemeente'", {"0001", "0005"}},
        {"thema='bouw'", {"0001", "0002", "0003", "0005", "0006", "0007"}},
        {"betr LIKE 'actie%'", {"0005", "0006"}},
    };
    for (const Case& c : cases) {
        for (const QString& search : {QStringLiteral("50%"), QStringLiteral("korting_a")}) {
            SCOPED_TRACE(c.later.toStdString() + " after " + search.toStdString());
            ASSERT_EQ(typed(search), QStringList{"0005"});
            ASSERT_TRUE(tavo::DatasetSetFilter(dm->QueryTavo, c.later));
            EXPECT_EQ(column("nummer"), c.rows);
        }
    }
    // The search's own filter set again still reads the terms literally.
    typed("50%");
    const QString own = dm->QueryTavo.Filter();
    ASSERT_TRUE(tavo::DatasetSetFilter(dm->QueryTavo, "aan='Gemeente'"));
    ASSERT_TRUE(tavo::DatasetSetFilter(dm->QueryTavo, own));
    EXPECT_EQ(column("nummer"), QStringList{"0005"});
    search->TimerZoek()->stop();
}

TEST_F(TextSearchDb, ColumnFilterOnOneColumnsValue)
{
    const int aan = gridColumn("aan");
    ASSERT_GE(aan, 0);
    search->FilterColumn(aan, "Gemeente", false);
    EXPECT_EQ(column("nummer"), (QStringList{"0001", "0005"}));
    EXPECT_EQ(services.textSearch, "Gemeente");
    EXPECT_EQ(search->TextHint(), "<Kies uit Dropdown>");
    EXPECT_EQ(services.textSearchFills.last(), dm->QueryTavo.FieldByName("aan")->Index());
    EXPECT_TRUE(switchShown);
    // Only that column is searched and drawn bold.
    EXPECT_EQ(fields.CheckedFieldNames(), "aan");
    EXPECT_TRUE(page->DBGrid1->Column(aan).Bold);
    EXPECT_FALSE(page->DBGrid1->Column(gridColumn("betr")).Bold);

    // A value with wildcard characters is taken literally.
    const int betr = gridColumn("betr");
    search->FilterColumn(betr, "actie 50% korting_a", false);
    EXPECT_EQ(column("nummer"), QStringList{"0005"});

    // Asked: the user's answer in the dialog decides; Cancel leaves the grid.
    window.dialog = [this] {
        fields.Edit1 = "Aannemer";
        return true;
    };
    search->FilterColumn(aan, "Adviseur", true);
    EXPECT_EQ(column("nummer"), (QStringList{"0002", "0007"}));
    EXPECT_EQ(services.textSearch, "Aannemer");
    window.dialog = [] { return false; };
    search->FilterColumn(aan, "Gemeente", true);
    EXPECT_EQ(column("nummer"), (QStringList{"0002", "0007"}));

    // The same value again resets; an empty value resets and fetches anew.
    search->FilterColumn(aan, services.textSearch, false);
    EXPECT_EQ(column("nummer"), all);
    search->FilterColumn(aan, "Gemeente", false);
    exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, betr) VALUES ('0008','b','1010','','Nieuw','later')");
    search->FilterColumn(aan, QString(), false);
    EXPECT_FALSE(dm->QueryTavo.Filtered());
    EXPECT_EQ(column("nummer").size(), all.size() + 1);
}

TEST_F(TextSearchDb, ColumnFilterOnTheCurrentRecord)
{
    window.dialog = [] { return true; };
    ASSERT_TRUE(dm->QueryTavo.Locate("nummer", "0003"));
    page->DBGrid1->SetSelectedIndex(gridColumn("aan"));
    search->ActionFilterColumnExecute();
    EXPECT_EQ(column("nummer"), QStringList{"0003"});
    EXPECT_EQ(services.textSearch, "Adviseur");
}

TEST_F(TextSearchDb, HandEditedFilter)
{
    ui.AnswerInput("aan = 'Adviseur' or betr like '%O''Brien%'");
    EXPECT_TRUE(search->ActionFilterEditExecute());
    EXPECT_EQ(column("nummer"), (QStringList{"0003", "0007"}));
    EXPECT_EQ(ui.Prompts().first().caption, "Edit Filter");
    EXPECT_EQ(ui.Prompts().first().text, "Filter:");

    ui.Clear();
    ui.AnswerInput("aan = ");
    EXPECT_FALSE(search->ActionFilterEditExecute());
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Filter failed:\r\naan = "});
    EXPECT_FALSE(dm->QueryTavo.Filtered());
    EXPECT_EQ(column("nummer"), all);

    ui.Clear();
    ui.CancelInput();
    EXPECT_FALSE(search->ActionFilterEditExecute());
}

TEST_F(TextSearchDb, RefusedFilterIsReportedAndSwitchedOff)
{
    EXPECT_FALSE(search->DatasetFilterSetGo(dm->QueryTavo, "nosuchfield = 1"));
    EXPECT_FALSE(dm->QueryTavo.Filtered());
    EXPECT_EQ(column("nummer"), all);
    const QStringList texts = ui.MessageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith("Filter Error \r\nFilter: ")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith("\r\nTempstr: nosuchfield = 1"));
}

TEST_F(TextSearchDb, CheckedColumnsAreKeptPerStream)
{
    fields.CheckBoxCheckOn("betr,thema");
    search->StoreCheckedColumns();
    fields.CheckBoxCheckAll(true);
    // The next fetch of the stream reads them back.
    streamQuery->research("Ingekomen");
    EXPECT_EQ(fields.CheckedFieldNames(), "betr,thema");
    EXPECT_TRUE(page->DBGrid1->Column(gridColumn("betr")).Bold);
    EXPECT_FALSE(page->DBGrid1->Column(gridColumn("aan")).Bold);
    EXPECT_EQ(typed("Gemeente"), QStringList{}); // aan is not searched now
    EXPECT_EQ(typed("advies"), QStringList{"0003"});

    tavo::TIniFile ini(sandbox.root() + "/user.ini");
    EXPECT_EQ(ini.ReadString("TextSearch", "Ingekomen", ""), "betr,thema");
    // Another stream without stored columns gets the text columns.
    EXPECT_FALSE(ini.ValueExists("TextSearch", "Uitgegaan"));
}

TEST_F(TextSearchDb, FindNextInTheSelectedColumn)
{
    page->DBGrid1->SetSelectedIndex(gridColumn("betr"));
    services.textSearch = "actie";
    dm->QueryTavo.First();
    search->Zoekverder();
    EXPECT_EQ(dm->QueryTavo.FieldByName("nummer")->AsString(), "0005");
    search->ActionVerderExecute();
    EXPECT_EQ(dm->QueryTavo.FieldByName("nummer")->AsString(), "0006");
    search->ActionVerderExecute();
    EXPECT_TRUE(dm->QueryTavo.Eof());
    search->ActionVerderExecute(); // from the start again
    EXPECT_EQ(dm->QueryTavo.FieldByName("nummer")->AsString(), "0005");
    // A value equal to the text is passed over.
    services.textSearch = "Gemeente";
    page->DBGrid1->SetSelectedIndex(gridColumn("aan"));
    dm->QueryTavo.First();
    search->Zoekverder();
    EXPECT_TRUE(dm->QueryTavo.Eof());
}

TEST_F(TextSearchDb, IntegerColumnsMatchANumber)
{
    tavo::Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT id, betr FROM i_nrs ORDER BY nummer"));
    const int id3 = scalar("SELECT id FROM i_nrs WHERE nummer='0003'").toInt();
    tavo::TFieldSearch only;
    only.InitChklistbox(&ds);
    EXPECT_EQ(only.CheckedFieldNames(), "betr"); // integer columns start unchecked
    only.CheckBoxCheckAll(true);
    EXPECT_TRUE(only.DatasetSearchMultipleWords(ds, QString::number(id3)));
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("id")->AsInteger(), id3);
    // Only the integer column checked: a word gives no filter, all rows stay.
    only.CheckBoxCheckOn("id");
    EXPECT_FALSE(only.DatasetSearchMultipleWords(ds, "advies"));
    EXPECT_TRUE(only.Filterresult.isEmpty());
    EXPECT_EQ(ds.RecordCount(), 7);
}

TEST_F(TextSearchDb, PastedLinkAndCollectionLinks)
{
    search->PasteToTextSearch("https://example.nl/1010/tekst/aanvraag.pdf");
    EXPECT_EQ(services.textSearch, "aanvraag");
    EXPECT_TRUE(search->TimerZoek()->isActive());
    search->TimerZoek()->stop();

    search->ActionVTFilterImportExecute();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Selecteer een item in de collectie"});
    QString title, link;
    window.focusedNode = true;
    window.inserted = [&](const QString& t, const QString& l) {
        title = t;
        link = l;
    };
    window.replaced = [&](const QString& l) { link = l; };
    search->ActionVTFilterImportExecute();
    EXPECT_EQ(title, "aanvraag");
    EXPECT_EQ(link, "?Ingekomen:aanvraag");
    typed("aanvraag");
    search->ActionVTFilterReplaceExecute();
    EXPECT_EQ(link, "?Ingekomen:" + dm->QueryTavo.Filter());
}

} // namespace
} // namespace tavotest
