/*
 * Drives a TDBGrid over a real table through simulated clicks, direct calls and dataset moves, and
 * checks selection, export, paste, column settings and header sizes. The fixture opens a dataset
 * of four records, hides its id field and hangs the grid on it. The grid's current row is the
 * dataset's current record, so many tests place the dataset first and then call a grid routine.
 * Selected records are remembered in the order they were picked, and the exports follow that order
 * or its reverse. Several checks read the table with a separate query to see what was really
 * stored.
 */
#include "foundation/dbgrid.h"
#include "foundation/dbgrid_ui.h"

#include "foundation/formatsettings.h"
#include "foundation/stringgrid.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

using namespace tavo;

namespace {

// ---- texts without a grid ----

TEST(DBGridTexts, CsvValuesDoubleQuotesInsideText)
{
    // A quote inside a text is doubled and the whole is put in quotes. A number is passed on as it
    // is, even with its decimal comma, because fields are separated by semicolons.
    EXPECT_EQ(CsvValue("Zaal \"Oost\"", true), "\"Zaal \"\"Oost\"\"\"");
    EXPECT_EQ(CsvValue("12,5", false), "12,5");
    EXPECT_EQ(CsvValue("", true), "\"\"");
    // The line routine only joins and ends the line; its values must already be quoted where
    // needed. No values still give a line end.
    EXPECT_EQ(CsvLine({"\"a\"", "1"}), "\"a\";1\r\n");
    EXPECT_EQ(CsvLine({}), "\r\n");
}

TEST(DBGridTexts, NumericLettersAndSums)
{
    // The letter follows from the position, and it is a capital only when the first flag is set
    // and the second is not. Of the three pairs only the middle one qualifies, which gives aBc.
    EXPECT_EQ(NumericLetters({{true, true}, {true, false}, {false, false}}), "aBc");
    EXPECT_EQ(NumericLetters({}), "");
    ResetFormatSettings();
    // Lines are parted by a bare carriage return, and the sums use the decimal comma of the reset
    // settings without a thousands separator.
    EXPECT_EQ(SumColumnsMessage({"Bedrag", "Uren"}, {3.5, 1234567.25}),
              "Som:\rBedrag= \t3,5\rUren= \t1234567,25");
    EXPECT_EQ(SumColumnsMessage({}, {}), "Som:");
    // The line number is printed as passed in, so an index that starts at 0 is shown as such.
    EXPECT_EQ(PasteLineErrorText(1, "Y;abc"), "Fout bij regel 1 (Y;abc)");
    // Each control character becomes one blank, so the pair of carriage return and line feed
    // leaves two.
    EXPECT_EQ(BlanksForLineBreaks("a\tb\r\nc"), "a b  c");
}

// ---- the grid over a real dataset ----

class DBGridTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The base class may skip or fail the test; without a usable database the rest of the
        // setup must not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        ResetFormatSettings();
        // Datasets have format settings of their own beside the program-wide ones, so both have to
        // be set.
        DatasetFormatSettings().decimalSeparator = QLatin1Char(','); // as the programs start
        exec("CREATE TABLE projecten (naam VARCHAR(40) NULL, bedrag DOUBLE NULL, aantal INT NULL, "
             "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY) CHARACTER SET utf8mb4");
        exec("INSERT INTO projecten (naam, bedrag, aantal) VALUES "
             "('Alfa', 2.5, 1), ('Zaal \"Oost\"', 1, 2), ('Gamma', 4, 3), ('Delta', 10, 4)");
        ds = std::make_unique<Dataset>(db());
        ASSERT_TRUE(ds->Open("SELECT naam, bedrag, aantal, id FROM projecten ORDER BY id"))
            << ds->LastError().toStdString();
        // Hidden but still part of the dataset: id gives the records their order and lets the
        // tests check how hidden fields are treated.
        ds->FieldByName("id")->SetVisible(false);
        grid = std::make_unique<TDBGrid>();
        grid->setObjectName("DBGridProjecten");
        grid->resize(420, 180);
        // No columns are set here, so the grid starts with those of the dataset's fields. Tests
        // that need another order or other properties call SetColumns.
        grid->SetDataSet(ds.get());
        // Clicks are aimed at cell positions, and Qt reports an editor as visible only when its
        // parents are shown too.
        grid->show();
    }

    // A click on a row with the keyboard modifiers given.
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The rectangle is in viewport coordinates, which is why the events go to the viewport and
        // not to the grid itself.
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        const QPointF at = r.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        // sendEvent delivers at once, so the selection is up to date when click returns.
        QApplication::sendEvent(grid->viewport(), &press);
        // The released button is no longer among the buttons held down, hence NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(grid->viewport(), &release);
    }

    void TearDown() override
    {
        // The grid holds a plain pointer to the dataset, so it has to go first, and both go before
        // the base class cleans up the database.
        grid.reset();
        ds.reset();
        // These settings are global; the decimal comma would otherwise carry over into later
        // tests.
        DatasetFormatSettings() = DatasetFormats();
        DatabaseTest::TearDown();
    }

    // Declared before the grid on purpose of order: members are destroyed in reverse, so the grid
    // goes first here too.
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<TDBGrid> grid;
};

// Grid columns over the fields named, in that order.
QList<TColumn> columnsOf(std::initializer_list<const char*> fields)
{
    QList<TColumn> columns;
    for (const char* name : fields) {
        TColumn c;
        c.FieldName = name;
        columns << c;
    }
    return columns;
}

// A press on a row of the selection keeps the selection until the button
// goes up, so it can be dragged away; the release without a drag clears it.
TEST_F(DBGridTest, APressOnTheSelectionKeepsItUntilTheRelease)
{
    // Two selected rows are needed to tell the cases apart: a plain press on row 2 could otherwise
    // not be seen to keep row 0.
    click(0, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    ASSERT_EQ(grid->SelectedCount(), 2);
    const QPointF at = grid->visualRect(grid->model()->index(2, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    EXPECT_EQ(grid->SelectedCount(), 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
    EXPECT_EQ(grid->SelectedCount(), 0);
}

TEST_F(DBGridTest, SelectionKeepsThePickOrderAndFollowsSorting)
{
    click(2); // a plain click selects nothing
    EXPECT_EQ(grid->SelectedCount(), 0);
    click(2, Qt::ControlModifier);
    click(0, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    click(2, Qt::ControlModifier); // off again
    click(2, Qt::ControlModifier); // on again: now last
    // The clicks pick 2, 0 and 1, take 2 away and add it again at the end, which leaves 0, 1, 2.
    // The values are joined with commas and quotes inside them stay single.
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Alfa,Zaal \"Oost\",Gamma");
    EXPECT_TRUE(grid->RowShownSelected(0));
    EXPECT_FALSE(grid->RowShownSelected(3));

    // The records stay selected where sorting puts them.
    ds->SetIndexFieldNames("naam:D");
    // Lets events queued by the sorting be handled before the rows are read.
    QApplication::processEvents();
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Alfa,Zaal \"Oost\",Gamma");
    QStringList shown;
    for (int row = 0; row < 4; ++row)
        if (grid->RowShownSelected(row))
            shown << grid->model()->index(row, 0).data().toString();
    // Read from top to bottom the rows show the sorted order, while the list of values above still
    // shows the pick order. Delta, in row 2, was never picked.
    EXPECT_EQ(shown, QStringList({"Zaal \"Oost\"", "Gamma", "Alfa"}));

    // A plain click starts again; Shift+click adds the rows up to the clicked one.
    click(1);
    EXPECT_EQ(grid->SelectedCount(), 0);
    // The plain click on row 1 selected nothing but set the starting point, so this adds rows 1 to
    // 3: Gamma, Delta and Alfa in the current sorting.
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Gamma,Delta,Alfa");
}

TEST_F(DBGridTest, MarkAllInvertAndSelectByValues)
{
    // Marking walks through the records and leaves the dataset at its end, so a caller who needs
    // the old position must restore it.
    DBGridMarkAll(grid.get(), true);
    EXPECT_EQ(grid->SelectedCount(), 4);
    EXPECT_TRUE(ds->Eof()); // left at its end
    ds->First();
    // Acts on the current record, which is Alfa after First. The other three stay selected, and
    // inverting then leaves Alfa alone.
    grid->SetCurrentRowSelected(false);
    DBGridInvertSelection(grid.get());
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Alfa");

    // Alfa has aantal 1 and falls outside this filter; Delta has 4 and stays in.
    ds->SetFilter("aantal > 1");
    ds->SetFiltered(true);
    // The values are split at commas, and one that matches no record, such as Onbekend, is passed
    // over.
    DBGridSelectByValues(grid.get(), "naam", "Delta,Alfa,Onbekend", true);
    // Both stay marked; with the old filter back only Delta can be visited.
    EXPECT_EQ(grid->SelectedCount(), 2);
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Delta");
    ds->SetFiltered(false);
    // Alfa comes first although the list of values names Delta first.
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Alfa,Delta");
    ds->SetFiltered(true);
    EXPECT_EQ(ds->Filter(), "aantal > 1");
    EXPECT_TRUE(ds->Filtered());
    // A value with a quote is data, never part of the filter.
    DBGridSelectByValues(grid.get(), "naam", "Zaal \"Oost\",x' OR 'a'='a", false);
    // Delta passes the filter and was selected before, so its absence shows that this call dropped
    // the earlier selection. If the second value were taken as a condition, every record would
    // match.
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Zaal \"Oost\"");
    EXPECT_THROW(DBGridSelectByValues(grid.get(), "bestaatniet", "1", true), DatasetError);
}

TEST_F(DBGridTest, NumericLettersOptionLettersAndSums)
{
    ds->FieldByName("aantal")->SetVisible(false);
    // The letters count all fields, hidden ones included. naam is text and gets a small a, bedrag
    // is a visible number and gets B, and the hidden aantal and id stay small.
    EXPECT_EQ(DBGridNumericLetters(grid.get()), "aBcd");
    QStringList names{"oud"};
    // Only capitals choose a field: B is the second, bedrag, and D the fourth, id. The question
    // mark is ignored and the old contents of the list are replaced.
    OptionLettersToFieldNames(grid.get(), "aBcD?", names);
    EXPECT_EQ(names, QStringList({"bedrag", "id"}));
    // Empty letters leave the list as it was, so a caller has to clear it to get an empty one.
    OptionLettersToFieldNames(grid.get(), "", names);
    EXPECT_EQ(names, QStringList({"bedrag", "id"}));

    // Collects the messages that would otherwise be shown to the user; the scope object puts it in
    // place for the rest of the test.
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    ds->First();
    grid->SetCurrentRowSelected(true);
    ds->Next();
    grid->SetCurrentRowSelected(true);
    ds->FieldByName("bedrag")->SetDisplayLabel("Bedrag");
    // Only the selected records count: 2.5 + 1 = 3.5, where all four would give 17.5. The text is
    // both shown as a message and returned.
    EXPECT_EQ(DBGridSumColumns(grid.get(), "aBc"), "Som:\rBedrag= \t3,5");
    EXPECT_EQ(ui.MessageTexts(), QStringList({"Som:\rBedrag= \t3,5"}));
    // Positions after the 26th are not summed.
    const QString letters = QString(26, u'a') + QStringLiteral("B");
    EXPECT_EQ(DBGridSumColumns(grid.get(), letters), "Som:");
}

TEST_F(DBGridTest, CsvToTheClipboard)
{
    DBGridToClipboardCsv(grid.get());
    // The titles are always quoted, while number values stay bare. Every record is written
    // although none is selected, and the hidden id is left out.
    const QString expected = "\"naam\";\"bedrag\";\"aantal\"\r\n"
                             "\"Alfa\";2,5;1\r\n"
                             "\"Zaal \"\"Oost\"\"\";1;2\r\n"
                             "\"Gamma\";4;3\r\n"
                             "\"Delta\";10;4\r\n";
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // Writing the records moves the cursor to the end and does not bring it back.
    EXPECT_TRUE(ds->Eof());

    // No visible column: empty title and record lines.
    QList<TColumn> none;
    for (const char* name : {"naam", "bedrag"}) {
        TColumn c;
        c.FieldName = name;
        c.Visible = false;
        none << c;
    }
    grid->SetColumns(none);
    // One title line and four record lines remain, each with nothing but its line end.
    EXPECT_EQ(DBGridCsvText(grid.get()), "\r\n\r\n\r\n\r\n\r\n");
    // A closed dataset gives no text at all, not even a title line.
    ds->Close();
    EXPECT_EQ(DBGridCsvText(grid.get()), "");
}

TEST_F(DBGridTest, PastingStopsAtTheFirstLineThatFails)
{
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    grid->SetSelectedIndex(0);
    // The second line has a word where the integer aantal is expected; the third is good but must
    // not be reached.
    const QStringList lines = {"Epsilon;7,5;5", "Zeta;8;geen getal", "Eta;9;7"};
    const int failed = DBGridPasteLines(grid.get(), lines, ";", true);
    // The result is the index of the failing line, counted from 0, so it can be used directly to
    // look the line up.
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts()[0].contains("geen getal"));
    EXPECT_EQ(PasteLineErrorText(failed, lines[failed]), "Fout bij regel 1 (Zeta;8;geen getal)");
    // The half-filled record must have been given up, or the dataset would still be in an edit or
    // insert state.
    EXPECT_EQ(ds->State(), DatasetState::Browse);

    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT naam, bedrag, aantal FROM projecten ORDER BY id"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + "/" + q.value(1).toString() + "/" + q.value(2).toString();
    // Four records plus Epsilon. Lines before the failure stay stored, and nothing of Zeta or Eta
    // is.
    EXPECT_EQ(rows.size(), 5);
    // The decimal comma of the pasted 7,5 was understood: the database holds the number 7.5.
    EXPECT_EQ(rows.last(), "Epsilon/7.5/5");

    // From the second column on; a start column out of range writes nothing.
    ds->First();
    grid->SetSelectedIndex(1);
    // With start column 1 the first value goes to bedrag and the second to aantal, while naam
    // keeps its value.
    EXPECT_TRUE(DBGridPasteLine(grid.get(), 1, "12,25;8", ";"));
    EXPECT_EQ(ds->FieldByName("naam")->AsString(), "Alfa");
    EXPECT_EQ(ds->FieldByName("bedrag")->AsFloat(), 12.25);
    EXPECT_EQ(ds->FieldByName("aantal")->AsInteger(), 8);
    EXPECT_FALSE(DBGridPasteLine(grid.get(), 9, "x", ";"));
}

TEST_F(DBGridTest, RecordToAndFromStringsInVisibleOnlyMode)
{
    QList<TColumn> columns = columnsOf({"aantal", "naam", "bedrag"});
    // Hiding the first column makes the positions in the list differ from the column numbers,
    // which is the case to get right.
    columns[0].Visible = false;
    grid->SetColumns(columns);
    ds->SetRecNo(3);
    QStringList values;
    DBGridRecordToStrings(grid.get(), true, values);
    // The values follow the order of the grid columns, not that of the dataset, and in this mode
    // the hidden aantal takes no place.
    EXPECT_EQ(values, QStringList({"Gamma", "4"}));
    values[0] = "Gamma 2";
    // The dataset must be in edit state before values are written and needs Post after it; the
    // routine itself does neither here.
    ASSERT_TRUE(ds->Edit());
    // The flag has to be the same as when the list was made. With the hidden column counted, Gamma
    // 2 would land in the number field aantal.
    DBGridRecordFromStrings(grid.get(), true, values);
    ASSERT_TRUE(ds->Post());
    DBGridRecordToStrings(grid.get(), false, values);
    // Without the visible-only mode aantal comes first again, and its 3 shows that the write left
    // it alone.
    EXPECT_EQ(values, QStringList({"3", "Gamma 2", "4"}));

    ASSERT_TRUE(ds->Edit());
    // Two values are too few for this record, which is reported by false and not by an exception.
    EXPECT_FALSE(DBGridRecordFromList(grid.get(), {"1", "2"}));
    EXPECT_TRUE(DBGridRecordFromList(grid.get(), {"Theta", "5", "6"})); // fields in dataset order
    // Drops the values written above, so the stored record stays as it was.
    ds->Cancel();
}

TEST_F(DBGridTest, SetFieldValueOnTheSelectedRecords)
{
    QList<TColumn> columns;
    for (const char* name : {"naam", "aantal"}) {
        TColumn c;
        c.FieldName = name;
        // Every column is read-only, so the write below can only succeed if the routine lifts that
        // for a moment.
        c.ReadOnly = true;
        columns << c;
    }
    grid->SetColumns(columns);
    ds->SetRecNo(2);
    grid->SetCurrentRowSelected(true);
    ds->SetRecNo(4);
    grid->SetCurrentRowSelected(true);
    // Field names are matched without regard to case.
    DBGridSetFieldValueSelected(grid.get(), "AANTAL", "40");
    EXPECT_TRUE(grid->Column(1).ReadOnly); // restored after the write
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT aantal FROM projecten ORDER BY id"));
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    // Only records 2 and 4 were selected; 1 and 3 keep their own values.
    EXPECT_EQ(values, QStringList({"1", "40", "3", "40"}));

    // bedrag is a field of the dataset, but the grid was given no column for it, and the routine
    // goes by the columns.
    EXPECT_THROW(DBGridSetFieldValue(grid.get(), "bedrag", "1"), DatasetError); // no column
    EXPECT_THROW(DBGridSetFieldValue(grid.get(), "aantal", "veel"), DatasetError);
    // The failed conversion must not leave the record in edit state.
    EXPECT_EQ(ds->State(), DatasetState::Browse);
    EXPECT_EQ(DBGridColumnIndexByFieldName(grid.get(), "NAAM"), 0);
    // An unknown name gives -1 here, without a message or an exception, so callers must test the
    // index before using it.
    EXPECT_EQ(DBGridColumnByFieldName(grid.get(), "bestaatniet"), -1);

    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    // This lookup reports an unknown name in a message and returns a null pointer, which the
    // caller has to check.
    EXPECT_EQ(DBGridFieldByName(grid.get(), "bestaatniet"), nullptr);
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts()[0].startsWith("Exception in DBGridFieldByName: class name = "));
    DBGridColumnsWritable(grid.get());
    EXPECT_FALSE(grid->Column(0).ReadOnly);
}

TEST_F(DBGridTest, DisplayLabelsFromTheLanguageFile)
{
    tavotest::Sandbox sandbox;
    // The path asked for below differs in letter case from the file written here, and its drive
    // letter stands for the Tavodrive folder of the sandbox.
    sandbox.writeFile("Tavodrive/Appdata/LANGUAGE.INI",
                      "[projecten]\r\nnaam=Projectnaam\r\nBedrag=Bedrag (EUR)\r\n");
    QStringList traces;
    TavoHooks hooks;
    hooks.traceLine = [&](const QString& line) { traces << line; };
    InstallHooks(hooks);
    readdisplaylabels("K:\\Appdata\\Language.ini", ds.get(), grid.get(), "projecten");
    // The hook writes to the local list of traces, so it is taken away before that list goes out
    // of scope.
    ResetHooks();
    EXPECT_EQ(traces,
              QStringList({"VekDataLib:readdisplaylabels (K:\\Appdata\\Language.ini), DBGridProjecten, "
                           "Atablename (projecten)"}));
    EXPECT_EQ(ds->FieldByName("naam")->DisplayLabel(), "Projectnaam");
    EXPECT_EQ(ds->FieldByName("bedrag")->DisplayLabel(), "Bedrag (EUR)");
    EXPECT_EQ(ds->FieldByName("aantal")->DisplayLabel(), "aantal"); // missing key keeps the title
    // The new label must reach the grid header as well, not only the field.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Projectnaam");

    // A missing file changes nothing.
    readdisplaylabels("K:\\Appdata\\Ontbreekt.ini", ds.get(), grid.get(), "projecten");
    EXPECT_EQ(ds->FieldByName("naam")->DisplayLabel(), "Projectnaam");
}

TEST_F(DBGridTest, ExportsOfTheSelection)
{
    ds->FieldByName("naam")->SetDisplayLabel("Projectnaam");
    // Picked from the bottom up, so pick order and dataset order differ and the checks below can
    // tell which one an export uses.
    ds->SetRecNo(4);
    grid->SetCurrentRowSelected(true);
    ds->SetRecNo(2);
    grid->SetCurrentRowSelected(true);

    QStringList memo;
    DBGridSelectionToMemo(grid.get(), true, memo, ";", "'");
    // The chosen quote goes around text titles and values only, numbers stay bare, and the double
    // quotes inside the text are left as they are.
    EXPECT_EQ(memo, QStringList({"'Projectnaam';bedrag;aantal", "'Delta';10;4", "'Zaal \"Oost\"';1;2"}));

    QStringList expanded;
    ds->SetRecNo(1);
    // A field name between # signs is replaced by that record's value, whatever its letter case;
    // one line comes out for each selected record.
    DBGridSelectionExpandTemplate(grid.get(), "#NAAM#: #AANTAL#", expanded);
    EXPECT_EQ(expanded, QStringList({"Delta: 4", "Zaal \"Oost\": 2"}));
    EXPECT_EQ(ds->RecNo(), 1); // position restored

    StringGridData sg(4, 1, 0, 0);
    DBGridSelectionToStringGrid(grid.get(), sg);
    // The grid grows from one row to three: the fixed title row and two selected records. A cell
    // is addressed by column first, then row.
    EXPECT_EQ(sg.rowCount(), 3);
    EXPECT_EQ(sg.fixedRows(), 1);
    EXPECT_EQ(sg.cell(0, 0), "Projectnaam");
    EXPECT_EQ(sg.cell(3, 0), "id");
    EXPECT_EQ(sg.cell(0, 1), "Delta");
    // The hidden id keeps its column and title, so column numbers still equal field numbers; only
    // its values are left empty.
    EXPECT_EQ(sg.cell(3, 1), ""); // hidden column
    EXPECT_EQ(sg.cell(2, 2), "2");

    QListWidget checks;
    // The items carry display labels, so naam is listed under its changed label Projectnaam.
    for (const char* text : {"Projectnaam", "bedrag", "aantal"}) {
        auto* item = new QListWidgetItem(text, &checks);
        item->setCheckState(Qt::Checked);
    }
    checks.item(1)->setCheckState(Qt::Unchecked);
    QStringList page{"oud"};
    DatasetToHtmlPage("Projecten", "/css/tavomain.css", grid.get(), &checks, true, false, page);
    const QString html = page.join("\n");
    EXPECT_FALSE(html.contains("oud"));
    EXPECT_TRUE(html.contains("<b>Projectnaam</b>"));
    // Delta was picked first and still comes last in this page.
    EXPECT_LT(html.indexOf("Zaal &quot;Oost&quot;"), html.indexOf("Delta")); // reverse selection order
    // 10 is Delta's bedrag, and that column is unchecked.
    EXPECT_FALSE(html.contains(">10<"));
    DatasetToHtmlPage("Projecten", "/css/tavomain.css", grid.get(), &checks, false, true, page);
    // With both flags turned round, Gamma appears although it was never selected.
    EXPECT_LT(page.join("\n").indexOf("Alfa"), page.join("\n").indexOf("Gamma"));

    QStringList selection;
    EXPECT_TRUE(DBGridSelectionToHtml(grid.get(), "Selectie", selection));
    const QString sel = selection.join("\n");
    EXPECT_TRUE(sel.contains("tabledocs"));
    // This routine keeps the pick order, unlike the page above.
    EXPECT_LT(sel.indexOf("Delta"), sel.indexOf("Zaal"));
    EXPECT_FALSE(sel.contains("Gamma"));
}

// A column made read-only or given a pick list takes effect on the next edit
// and the grid stays where it is (its rows are not read again); an editor
// open at the time closes.
TEST_F(DBGridTest, ReadOnlyAndPickListChangesKeepTheRowAndCloseAnOpenEditor)
{
    ds->SetRecNo(3);
    int resets = 0;
    // A model reset would mean that all rows were read again, so the count must stay at 0.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid.get(), [&resets] { ++resets; });
    grid->ColumnRef(0).ReadOnly = true;
    // Changing a column through ColumnRef does not tell the grid by itself; this call does.
    grid->ColumnEditingChanged();
    grid->ColumnRef(2).PickList = QStringList({"1", "2"});
    grid->ColumnEditingChanged();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid->model()->index(0, 2).data(DBGridModel::PickListRole).toStringList(),
              QStringList({"1", "2"}));

    const QModelIndex cell = grid->model()->index(2, 1);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // Qt may delete the editor after closing it. The guarded pointer then turns null, so the check
    // below accepts an editor that is gone as well as one that is hidden.
    QPointer<QLineEdit> editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible());
    grid->ColumnRef(1).ReadOnly = true;
    grid->ColumnEditingChanged();
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(2, 1)) & Qt::ItemIsEditable);
}

TEST_F(DBGridTest, InfoFilterAndWidths)
{
    QList<TColumn> columns = columnsOf({"naam", "bedrag", "aantal"});
    columns[1].ReadOnly = true;
    columns[2].PickList = QStringList({"1", "2"});
    grid->SetColumns(columns);
    ds->SetRecNo(2);
    // The head gives the grid's name and the position, record 2 of 4. A line for each column
    // follows, in which the first RO or RW comes from the column: only bedrag was made read-only.
    EXPECT_EQ(DBGridInfo(grid.get()), "DBGridProjecten 2/4F:"
                                      "\n\r0 RW RW Picklistitems:0 naam naam"
                                      "\n\r1 RO RW Picklistitems:0 bedrag bedrag"
                                      "\n\r2 RW RW Picklistitems:2 aantal aantal");
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid->model()->index(0, 2).data(DBGridModel::PickListRole).toStringList(),
              QStringList({"1", "2"}));

    QListWidget checks;
    for (const char* text : {"naam", "bedrag", "aantal"}) {
        auto* item = new QListWidgetItem(text, &checks);
        item->setCheckState(Qt::Unchecked);
    }
    checks.item(0)->setCheckState(Qt::Checked);
    checks.item(2)->setCheckState(Qt::Checked);
    // With nothing to search for there is no condition, and the filter stays empty.
    EXPECT_EQ(CheckedColumnsLikeFilter(grid.get(), &checks, ""), "");
    const QString filter = CheckedColumnsLikeFilter(grid.get(), &checks, "3");
    // Building the filter also marks the searched columns: the checked ones turn bold, the others
    // do not.
    EXPECT_TRUE(grid->Column(0).Bold);
    EXPECT_FALSE(grid->Column(1).Bold);
    ASSERT_TRUE(ds->SetFilter(filter)) << filter.toStdString();
    ds->SetFiltered(true);
    // The text 3 occurs only in Gamma's aantal; none of the names holds it.
    EXPECT_EQ(ds->RecordCount(), 1);
    ds->SetFiltered(false);

    SetDBGridColumnWidths(grid.get());
    const QFontMetrics fm(grid->font());
    // The column needs room for its longest text plus 10 pixels. It is bold by now, so the width
    // in the normal font is only a lower bound.
    EXPECT_GE(grid->ColumnWidth(0), fm.horizontalAdvance("Zaal \"Oost\"") + 10);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), grid->ColumnWidth(0));
    DBGridFillLastColumn(grid.get());
    int sum = 0;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        sum += grid->ColumnWidth(i);
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid.get());
    // The last column takes up what is left. The grid is 420 wide, so the columns together get 402
    // less the width of a scroll bar.
    EXPECT_EQ(sum, grid->width() - scrollBar - 18);
}

// The header remembers what each title needs: whatever changes the title,
// its font, the sort marks or the style, the header asks as much room as
// Qt's own header over the same columns.
TEST_F(DBGridTest, HeaderRoomFollowsTitlesFontsAndSortMarks)
{
    grid->SetColumns(columnsOf({"naam", "bedrag", "aantal"}));
    // A plain table view over the same columns, with Qt's own headers.
    QTableView plain;
    // Both views share one model, so title changes reach them alike and any difference in size
    // comes from the header itself.
    plain.setModel(grid->model());
    plain.resize(grid->size());
    plain.show();
    const auto headers = [](QTableView* view) {
        return std::array<QHeaderView*, 2>{view->horizontalHeader(), view->verticalHeader()};
    };
    // Sections as wide as their titles show what each title asks.
    for (QTableView* view : {static_cast<QTableView*>(grid.get()), &plain})
        for (QHeaderView* header : headers(view))
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
    const QFont normal = grid->horizontalHeader()->font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 2);

    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: a change stays in force until a later step undoes it, so
    // their order matters.
    const Step steps[] = {
        {"as opened", [] {}},
        {"a title over three lines",
         [&] {
             grid->ColumnRef(1).Title = "Bedrag\nin\neuro";
             grid->ColumnsChanged();
         }},
        {"a bold column",
         [&] {
             grid->ColumnRef(2).Bold = true;
             grid->ColumnsChanged();
         }},
        {"the title back on one line",
         [&] {
             grid->ColumnRef(1).Title.clear();
             grid->ColumnsChanged();
         }},
        {"sort marks", [&] { grid->horizontalHeader()->setSortIndicatorShown(true); }},
        {"a larger font", [&] { grid->horizontalHeader()->setFont(large); }},
        {"the usual font again", [&] { grid->horizontalHeader()->setFont(normal); }},
        {"another current row", [&] { ds->SetRecNo(3); }},
        {"a style sheet that pads the first and last titles",
         [&] {
             grid->setStyleSheet("QHeaderView::section:first { padding-left: 30px; }"
                                 " QHeaderView::section:last { padding-top: 12px; }");
         }},
        {"the last column hidden", [&] { grid->setColumnHidden(2, true); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Style sheet, hidden column, font and sort marks belong to the view and not to the model,
        // so they are copied by hand after each step.
        plain.setStyleSheet(grid->styleSheet());
        plain.setColumnHidden(2, grid->isColumnHidden(2));
        plain.horizontalHeader()->setFont(grid->horizontalHeader()->font());
        plain.horizontalHeader()->setSortIndicatorShown(grid->horizontalHeader()->isSortIndicatorShown());
        for (int h = 0; h < 2; ++h) {
            QHeaderView* ours = headers(grid.get())[size_t(h)];
            QHeaderView* theirs = headers(&plain)[size_t(h)];
            // Forces both headers to measure now, so the sizes compared belong to this step.
            ours->resizeSections(QHeaderView::ResizeToContents);
            theirs->resizeSections(QHeaderView::ResizeToContents);
            EXPECT_EQ(ours->sizeHint(), theirs->sizeHint()) << "header " << h;
            // The loop below uses one index for both headers, so it must stop here when the counts
            // differ.
            ASSERT_EQ(ours->count(), theirs->count());
            for (int i = 0; i < ours->count(); ++i)
                EXPECT_EQ(ours->sectionSize(i), theirs->sectionSize(i)) << "header " << h << " section " << i;
        }
    }
}

TEST_F(DBGridTest, Screenshot)
{
    QList<TColumn> columns;
    const char* names[] = {"naam", "bedrag", "aantal"};
    const char* titles[] = {"Project", "Bedrag", "Aantal"};
    for (int i = 0; i < 3; ++i) {
        TColumn c;
        c.FieldName = names[i];
        c.Title = titles[i];
        c.Width = 120;
        columns << c;
    }
    grid->SetColumns(columns);
    click(0);
    click(2, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    click(3);
    click(2, Qt::ControlModifier);
    click(0, Qt::ControlModifier);
    // The plain click on row 3 cleared the first picks; only rows 2 and 0, chosen after it,
    // remain, in that order.
    EXPECT_EQ(DBGridSelectedValuesCsv(grid.get(), "naam"), "Gamma,Alfa");
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    // The picture is saved only when the environment names a folder; without it the checks above
    // still run.
    if (!dir.isEmpty())
        grid->grab().save(QDir(dir).filePath("dbgrid-multiselect.png"));
}

// The widths measure the rows around the current one (up to 40 before it,
// 39 from there) without moving the cursor: no scroll event, the position
// kept. One column grows with the row, the other shrinks, so their widths
// tell the last and the first row measured.
TEST_F(DBGridTest, WidthsMeasureTheRowsAroundTheCurrentOneWithoutScrolling)
{
    exec("CREATE TABLE breed (groeit VARCHAR(120) NULL, krimpt VARCHAR(120) NULL, "
         "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY) CHARACTER SET utf8mb4");
    QStringList rows;
    for (int i = 0; i < 100; ++i)
        rows << QStringLiteral("('%1', '%2')").arg(QString(i + 1, 'W'), QString(100 - i, 'W'));
    exec("INSERT INTO breed (groeit, krimpt) VALUES " + rows.join(','));
    Dataset wide(db());
    ASSERT_TRUE(wide.Open("SELECT groeit, krimpt, id FROM breed ORDER BY id"))
        << wide.LastError().toStdString();
    wide.FieldByName("id")->SetVisible(false);
    grid->SetDataSet(&wide);
    grid->SetColumns(columnsOf({"groeit", "krimpt"}));
    QFont bold = grid->font();
    // Widths are measured in bold although no column here is bold, so the expected values need the
    // bold font too.
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int scrolls = 0;
    wide.BeforeScroll = [&](Dataset&) { ++scrolls; };
    wide.AfterScroll = [&](Dataset&) { ++scrolls; };

    struct WindowCase
    {
        const char* name;
        std::function<void()> place;
        int first, last; // rows measured, 0-based
    };
    // The window starts 40 rows before the current one, but not before row 0, and covers 39 rows.
    // Record 61 is row 60, so rows 20 to 58 are measured.
    const std::vector<WindowCase> cases = {
        {"just opened", [&] { wide.First(); }, 0, 38},
        {"near the start", [&] { wide.SetRecNo(11); }, 0, 38},
        {"in the middle", [&] { wide.SetRecNo(61); }, 20, 58},
        {"past the end",
         [&] {
             wide.Last();
             // Next after the last record puts the dataset past its end. Row 99 still counts as
             // the current one, which gives rows 59 to 97.
             wide.Next();
         },
         59, 97},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        const int recNo = wide.RecNo();
        // Placing the cursor fires scroll events of its own, so counting starts again here.
        scrolls = 0;
        SetDBGridColumnWidths(grid.get());
        EXPECT_EQ(scrolls, 0);
        EXPECT_EQ(wide.RecNo(), recNo);
        // For rows 20 to 58 this expects 59 letters in the first column and, on the next line, 80
        // in the second.
        EXPECT_EQ(grid->ColumnWidth(0), fm.horizontalAdvance(QString(c.last + 1, 'W')) + 10);
        EXPECT_EQ(grid->ColumnWidth(1), fm.horizontalAdvance(QString(100 - c.first, 'W')) + 10);
    }
    // The local dataset ends with this test while the grid lives on until TearDown, so the grid
    // must let go of it first.
    grid->SetDataSet(ds.get());
}

} // namespace
