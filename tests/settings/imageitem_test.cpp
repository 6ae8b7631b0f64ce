/*
 * Checks an HTML thumbnail item and the remembered key of a dataset row. The first half works on
 * strings alone: an item is filled and turned into HTML, recognised in a text by its class marker,
 * split off, or replaced. The second half needs a database: a query is opened, the key of its
 * current row is saved, the query is opened again in another order or without that row, and the
 * row is sought by the saved key. Messages are caught by a scripted user interaction, so tests can
 * also check that nothing was shown.
 */
#include "settings/imageitem.h"

#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "support/testservers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

// What AsHtml() gives when only the image source and the width are filled in; link, title, alt
// text and item text are still placeholders. It is compared character for character, so spaces
// count. The replacement test further down uses it as a complete item with two opened and two
// closed divs.
const QString kItem = QStringLiteral("<div class=\"col-md-3 col-sm-4 col-xs-6\"><div class=\"thumbnail\"><a "
                                     "href=\"#ITEMLINK#\"><p>#ITEMTITLE#</p>"
                                     "<img src=\"https://bureau.nl/p/1234/gevel.jpg\" alt=\"#ALTTEXT#\" "
                                     "style=\"width:300px\"></a><p>#ITEMTEXT#</p>"
                                     "</div></div>");

// ---- thumbnail item -----------------------------------------------------------

TEST(TavoImageBS, ResetGivesPlaceholdersAndAsHtmlFillsImageAltAndWidth)
{
    TTavoImageBS item;
    item.Reset();
    EXPECT_EQ(item.Title, "#ITEMTITLE#");
    // Subject and thema start with the same placeholder; the alt text of the HTML is taken from
    // Subject, as the second part of this test shows.
    EXPECT_EQ(item.Subject, "#ALTTEXT#");
    EXPECT_EQ(item.ImageSrc, "#IMAGE.SRC#");
    EXPECT_EQ(item.Link, "#ITEMLINK#");
    EXPECT_EQ(item.Heigth, "#HEIGHT#");
    EXPECT_EQ(item.Width, "#WIDTH#");
    EXPECT_EQ(item.ItemText, "#ITEMTEXT#");
    EXPECT_EQ(item.thema, "#ALTTEXT#");
    EXPECT_EQ(item.docid, "#DOCID#");

    // As the main window fills it for a picture of the file list.
    item.ImageSrc = "https://bureau.nl/p/1234/gevel.jpg";
    item.Width = "300";
    EXPECT_EQ(item.AsHtml(), kItem);

    // Quotes, angle brackets and the ampersand must come out as entities in the alt, src and style
    // attributes, otherwise a quote in a value would end its attribute early.
    item.Subject = "Gevel \"noord\" <script>";
    item.ImageSrc = "https://bureau.nl/a.jpg?x=1&y=\"><script>";
    item.Width = "300\" onload=\"x";
    const QString html = item.AsHtml();
    EXPECT_FALSE(html.contains("<script>")) << html.toStdString();
    EXPECT_TRUE(html.contains("alt=\"Gevel &quot;noord&quot; &lt;script&gt;\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("src=\"https://bureau.nl/a.jpg?x=1&amp;y=&quot;&gt;&lt;script&gt;\""));
    // The "px" is added by AsHtml() behind whatever Width holds: "300" gives "300px", and this
    // value ending in x gives "xpx".
    EXPECT_TRUE(html.contains("style=\"width:300&quot; onload=&quot;xpx\""));
}

TEST(TavoImageBS, ContainsBootstrapOnlyAfterTheFirstCharacter)
{
    // The marker has to match in lower case and with double quotes, and "col-md" without a number
    // is enough. A match at position 0 counts as none; in a real item the marker stands behind
    // "<div ", at position 5.
    const std::pair<const char*, bool> cases[] = {
        {"<div class=\"col-md-3\">x</div>", true},
        {"tekst <p class=\"col-md\">", true},
        {"class=\"col-md-3\"", false}, // at the very start
        {"<div class=\"COL-MD-3\">", false},
        {"<div class='col-md-3'>", false},
        {"", false},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(TTavoImageBS::HtmlContainsBootstrap(html), expected) << html;
}

TEST(TavoImageBS, TemplateSplitAtTheLastClosingDiv)
{
    // Gives the text passed in, the item expected to be cut from it and the text expected to
    // remain.
    struct Case
    {
        const char* text;
        const char* templ;
        const char* rest;
    };
    const Case cases[] = {
        {"<div class=\"col-md-3\"><div>a</div></div><p>Meer</p>",
         "<div class=\"col-md-3\"><div>a</div></div>", "<p>Meer</p>"},
        // Ending with "</div>", or holding none: all of it is the template.
        {"<div class=\"col-md-3\"><div>a</div></div>", "<div class=\"col-md-3\"><div>a</div></div>", ""},
        {"<div class=\"col-md-3\">zonder eind", "<div class=\"col-md-3\">zonder eind", ""},
        // The marker is sought in its own case.
        {"<div class=\"col-md-3\">a</DIV>rest", "<div class=\"col-md-3\">a</DIV>rest", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A starting value that occurs in none of the rows, so that it shows whether the call
        // wrote the template.
        QString templ = "oud";
        QString text = c.text;
        // Both arguments are changed: the first receives the text up to and including the last
        // "</div>", the second keeps what follows. In the first row the cut falls after the second
        // closing div and "<p>Meer</p>" remains.
        TTavoImageBS::TemplateSplit(templ, text);
        EXPECT_EQ(templ, c.templ);
        EXPECT_EQ(text, c.rest);
    }
    // No item: both stay.
    QString templ = "oud";
    // The closing div is there on purpose: without the start of an item it must not lead to a
    // split.
    QString text = "<p>Alleen tekst</p></div>";
    TTavoImageBS::TemplateSplit(templ, text);
    EXPECT_EQ(templ, "oud");
    EXPECT_EQ(text, "<p>Alleen tekst</p></div>");
}

TEST(TavoImageBS, TemplateReplaceSwapsTheWholeItem)
{
    const QString newItem =
        QStringLiteral("<div class=\"col-md-3\"><div class=\"thumbnail\">NIEUW</div></div>");
    // Differs from the new item in its classes as well as its content, so the replacement cannot
    // depend on the two being alike.
    const QString oldItem =
        QStringLiteral("<div class=\"col-md-3 col-sm-4\"><div class=\"thumbnail\"><p>oud</p></div></div>");
    struct Case
    {
        QString name;
        QString before;
        QString after;
    };
    // The end of an item is the div that closes its first one, so the inner "</div>" does not end
    // it. If the outer div is never closed, the item runs to the last closing div found, and only
    // "y" is left behind it. Without a closing div, or with two spaces before "class", the text
    // counts as having no item and the new one goes in front. The text of the first item is
    // replaced wherever it recurs; an item with other text stays.
    const Case cases[] = {
        {"no item: new one in front", "<p>Verslag</p>", newItem + "<p>Verslag</p>"},
        {"item between texts", "<p>Intro</p>" + oldItem + "<p>Slot</p>",
         "<p>Intro</p>" + newItem + "<p>Slot</p>"},
        {"every occurrence of the item", "<p>a</p>" + oldItem + oldItem, "<p>a</p>" + newItem + newItem},
        {"only the first item's text", "<p>a</p>" + oldItem + "<div class=\"col-md-4\">b</div>",
         "<p>a</p>" + newItem + "<div class=\"col-md-4\">b</div>"},
        {"item in upper case", "x<DIV class=\"col-md-3\"><DIV>oud</DIV></DIV>y", "x" + newItem + "y"},
        {"outer div never closed", "x<div class=\"col-md-3\"><div class=\"thumbnail\">oud</div>y",
         "x" + newItem + "y"},
        {"item start without any closing tag", "x<div class=\"col-md-3\">oud",
         newItem + "x<div class=\"col-md-3\">oud"},
        {"marker in another form", "x<div  class=\"col-md-3\">oud</div>",
         newItem + "x<div  class=\"col-md-3\">oud</div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A working copy, because TemplateReplace changes its argument in place.
        QString html = c.before;
        TTavoImageBS::TemplateReplace(html, newItem);
        EXPECT_EQ(html.toStdString(), c.after.toStdString());
    }

    // Replacing again and again leaves one well-formed item.
    QString html = "<p>Intro</p>";
    // The first round puts the item in front, as there is none yet; the next two must find it and
    // swap it for itself.
    for (int i = 0; i < 3; ++i)
        TTavoImageBS::TemplateReplace(html, kItem);
    EXPECT_EQ(html, kItem + "<p>Intro</p>");
    // Equal counts show that no closing div of a replaced item was left behind.
    EXPECT_EQ(html.count("<div"), html.count("</div>"));
}

TEST(TavoImageBS, ImportJpgOnlyShowsTheName)
{
    ScriptedUserInteraction ui;
    // Declared after ui, so it is destroyed first and does not outlive the object it points to.
    ScopedUserInteraction scope(&ui);
    EXPECT_FALSE(TTavoImageBS().ImportJpg("K:\\Scans\\gevel.jpg"));
    EXPECT_EQ(ui.MessageTexts(), QStringList{"ImportJpg(K:\\Scans\\gevel.jpg)"});
}

// ---- key of the current grid row ----------------------------------------------

class TavoRecTest : public tavotest::DatabaseTest
{
protected:
    // Members are initialised in the order of their declaration, so ui exists by the time its
    // address is passed on; m_scope has to stay declared below it.
    TavoRecTest() : m_scope(&ui) {}

    void SetUp() override
    {
        ResetHooks();
        DatabaseTest::SetUp();
        // A skip or a fatal failure in the base class only ends that function and control comes
        // back here, so the SQL must not run in that case.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The id column numbers the rows as they are inserted, which gives the queries a fixed
        // order to sort by.
        exec("CREATE TABLE i_nrs (prnr VARCHAR(20) NULL, lt VARCHAR(1) NULL, nummer VARCHAR(10) NULL, "
             "datum DATE NULL, betr VARCHAR(100) NULL, id INT NOT NULL AUTO_INCREMENT PRIMARY KEY) "
             "CHARACTER SET utf8mb4");
        // Four of the five rows share the number 0012, so the number alone does not identify a
        // row. The subjects are all different, which lets the tests pick and recognise a row by
        // them. One row has a NULL letter for the case of an empty key value.
        exec("INSERT INTO i_nrs (prnr, lt, nummer, datum, betr) VALUES "
             "('1234','b','0011','2024-01-05','Offerte'),"
             "('1234','b','0012','2024-01-06','Bestek'),"
             "('1234','v','0012','2024-01-07','Verslag'),"
             "('1301',NULL,'0012','2024-01-06','Zonder letter'),"
             "('1301','b','0012','2024-02-01','Tekening')");
    }
    void TearDown() override
    {
        // The dataset was made on the connection from db(), so it is released before the base
        // class tears down.
        ds.reset();
        DatabaseTest::TearDown();
    }

    // Replaces the dataset, so the position in the former one is lost. ASSERT_TRUE needs a void
    // function and leaves only this helper; the calling test goes on after a failure.
    void open(const QString& sql)
    {
        ds = std::make_unique<Dataset>(db());
        ASSERT_TRUE(ds->Open(sql)) << ds->LastError().toStdString();
    }

    // Moves to the row with this subject.
    void gotoRow(const char* betr) { ASSERT_TRUE(ds->Locate("betr", QString::fromUtf8(betr))); }

    QString currentSubject() const { return ds->FieldByName("betr")->AsString(); }

    ScriptedUserInteraction ui;
    std::unique_ptr<Dataset> ds;

private:
    ScopedUserInteraction m_scope;
};

TEST_F(TavoRecTest, SavesListedKeysOfTheFirstThreeFieldsAndFindsTheirValues)
{
    open("SELECT prnr, lt, nummer, datum, betr FROM i_nrs ORDER BY id");
    gotoRow("Verslag");
    TTavoRec rec;
    // Only the first three fields of the query are looked at. Here lt is not listed, so the values
    // close up: prnr takes slot 0, nummer slot 1, and slot 2 stays empty.
    rec.KeySave(*ds, "Ingekomen", "prnr;nummer");
    EXPECT_EQ(rec.Menutitle, "Ingekomen");
    EXPECT_EQ(rec.KeyField[0], "prnr");
    EXPECT_EQ(rec.KeyField[1], "nummer");
    EXPECT_EQ(rec.KeyField[2], "");
    EXPECT_EQ(rec.KeyValue[0].toString(), "1234");
    EXPECT_EQ(rec.KeyValue[1].toString(), "0012");
    EXPECT_EQ(rec.KeyValue[2].toString(), "");
    // The value of the named field, not of the field at the slot's place (lt).
    EXPECT_EQ(rec.KeyFindValue(*ds, "nummer"), "0012");
    EXPECT_EQ(rec.KeyFindValue(*ds, "prnr"), "1234");
    // A field that was not saved gives an empty text, and so does a saved one asked for in other
    // capitals, as on the next line.
    EXPECT_EQ(rec.KeyFindValue(*ds, "lt"), "");
    EXPECT_EQ(rec.KeyFindValue(*ds, "NUMMER"), "");

    // An empty key list takes the first three fields; a field whose name is
    // part of a listed name counts as listed.
    rec.KeySave(*ds, "Ingekomen", "");
    EXPECT_EQ(rec.KeyField, (std::array<QString, 3>{"prnr", "lt", "nummer"}));
    // Here "nr" is part of the listed "prnr" and takes slot 0, "betr" is not and is left out, and
    // prnr itself moves up to slot 1.
    open("SELECT nummer AS nr, betr, prnr FROM i_nrs ORDER BY id");
    rec.KeySave(*ds, "Ingekomen", "prnr");
    EXPECT_EQ(rec.KeyField, (std::array<QString, 3>{"nr", "prnr", ""}));

    rec.Clear();
    EXPECT_EQ(rec.Menutitle, "Ingekomen");
    EXPECT_EQ(rec.KeyField, (std::array<QString, 3>{"", "", ""}));
    // After Clear() the value is an empty text and not an invalid variant; the two do not compare
    // equal.
    EXPECT_EQ(rec.KeyValue[0], QVariant(QString()));
}

TEST_F(TavoRecTest, LocatesTheRememberedRowAfterTheGridIsReloaded)
{
    // Names the query, the key list for KeySave and the subject of the row to remember and find
    // again.
    struct Case
    {
        const char* name;
        const char* select;
        const char* keys;
        const char* row;
    };
    // In each row the saved values fit one record only. The date row shows why: the number 1301
    // has two records with 0012, and only the date 2024-02-01 separates "Tekening" from the other.
    const Case cases[] = {
        {"three text keys", "SELECT prnr, lt, nummer, betr FROM i_nrs ORDER BY id", "", "Verslag"},
        {"two of three fields listed", "SELECT prnr, lt, nummer, betr FROM i_nrs ORDER BY id", "prnr;nummer",
         "Offerte"},
        {"an empty key value", "SELECT lt, nummer, prnr, betr FROM i_nrs ORDER BY id", "", "Zonder letter"},
        {"a date key", "SELECT prnr, datum, nummer, betr FROM i_nrs ORDER BY id", "", "Tekening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.select);
        gotoRow(c.row);
        TTavoRec rec;
        rec.KeySave(*ds, "Ingekomen", c.keys);
        // The grid is reloaded in another order.
        open(QString::fromLatin1(c.select).replace("ORDER BY id", "ORDER BY id DESC"));
        // The key object holds what it needs itself: the dataset it was saved from has been
        // replaced by now.
        EXPECT_TRUE(rec.KeyLocate(*ds, "Ingekomen"));
        EXPECT_EQ(currentSubject(), c.row);
        // Another menu's grid is left alone.
        ds->First();
        // The menu title has to match before a search is made. First() put the dataset on record
        // 1, so a search made all the same would show in the record number for rows that stand
        // elsewhere.
        EXPECT_FALSE(rec.KeyLocate(*ds, "Uitgaand"));
        EXPECT_EQ(ds->RecNo(), 1);
    }
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(TavoRecTest, ReportsARowThatIsGoneAndAFailedSearch)
{
    open("SELECT prnr, lt, nummer, betr FROM i_nrs ORDER BY id");
    gotoRow("Bestek");
    TTavoRec rec;
    // The list names nummer before lt, yet the messages below show prnr, lt, nummer: the slots
    // follow the order of the fields in the query and not that of the list.
    rec.KeySave(*ds, "Ingekomen", "prnr;nummer;lt");

    exec("DELETE FROM i_nrs WHERE betr = 'Bestek'");
    open("SELECT prnr, lt, nummer, betr FROM i_nrs ORDER BY id");
    EXPECT_FALSE(rec.KeyLocate(*ds, "Ingekomen"));
    EXPECT_EQ(ds->RecNo(), 1);

    // This query lacks two of the saved fields, so the search itself fails and the message names
    // lt, the first one missing. For the deleted row above, the search ran and found nothing,
    // which has a message of its own.
    open("SELECT prnr, betr FROM i_nrs ORDER BY id");
    EXPECT_FALSE(rec.KeyLocate(*ds, "Ingekomen"));
    EXPECT_EQ(
        ui.MessageTexts(),
        (QStringList{"Kon niets vinden (prnr,lt,nummer)\r\n(1234,b,0012)",
                     "Kon niet zoeken op (prnr,lt,nummer)\r\n(1234,b,0012) want: Veld 'lt' niet gevonden"}));

    // Nothing remembered: nothing to find and nothing shown.
    ui.Clear();
    TTavoRec empty;
    EXPECT_FALSE(empty.KeyLocate(*ds, ""));
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

} // namespace
