/*
 * Tests the record editor without a window. TRecordEditor turns the current dataset row into rows
 * of label and text, a string of letters decides which rows may change, and the texts go back into
 * the dataset's fields. Two ways of writing are covered: Postrecord only fills the fields between
 * the caller's Edit and Post, while RecordEditorApply does the whole round itself. Where storage
 * matters, the result is read back from the server and not from the dataset. Date and name helpers
 * follow at the end, without a database.
 */
#include "foundation/datasetdialogs.h"
#include "foundation/formatsettings.h"
#include "foundation/recordeditor.h"

#include "platform/dataset.h"

#include "support/testservers.h"

using namespace tavo;

namespace {

// Field order: id, naam, opm, datum, moment, bedrag, aantal, code.
class RecordEditorTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("CREATE TABLE rec (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, naam VARCHAR(100) NULL,"
             " opm TEXT NULL, datum DATE NULL, moment DATETIME NULL, bedrag DOUBLE NULL, aantal INT NULL,"
             " code VARCHAR(10) NOT NULL, UNIQUE KEY code (code)) CHARACTER SET utf8mb4");
        // Row 1 has a NULL opm and values elsewhere, row 2 has NULL dates and numbers, so both
        // kinds of cell can be shown, cleared and filled. The unique codes 'A' and 'B' let a test
        // provoke a refused post.
        exec("INSERT INTO rec (naam, opm, datum, moment, bedrag, aantal, code) VALUES"
             " ('Visser', NULL, '2024-02-01', '2024-03-05 13:45:00', 12.5, 7, 'A'),"
             " ('Bakker', 'notitie', NULL, NULL, NULL, NULL, 'B')");
        ds = std::make_unique<Dataset>(db());
        ASSERT_TRUE(ds->Open(QStringLiteral("SELECT * FROM rec ORDER BY id")))
            << ds->LastError().toStdString();
    }
    void TearDown() override
    {
        // The dataset was built on db(), so it goes before the base class tears down. Both format
        // settings are program-wide, and a changed one would alter how later tests show and read
        // dates.
        ds.reset();
        DatasetFormatSettings() = DatasetFormats();
        ResetFormatSettings();
        DatabaseTest::TearDown();
    }

    // One column of row `id` as the server has it now.
    QVariant stored(int id, const QString& column) { return storedValue("rec", id, column); }

    std::unique_ptr<Dataset> ds;
};

TEST_F(RecordEditorTest, ShowsEveryFieldButTheHiddenOnesAsLabelAndText)
{
    ds->FieldByName(QStringLiteral("naam"))->SetDisplayLabel(QStringLiteral("Naam"));
    TRecordEditor editor;
    // Hidden fields are counted from the end: 8 fields less 2 leave rows 0 to 5, id to bedrag.
    ASSERT_TRUE(editor.ShowrecordStringGrid(ds.get(), 2, QStringLiteral("ABCDEFGH")));
    EXPECT_EQ(editor.Currentdataset, ds.get());
    EXPECT_EQ(editor.RowCount(), 6);
    EXPECT_EQ(editor.Grid().rowCount(), 6);
    EXPECT_EQ(editor.Grid().cell(0, 1), QStringLiteral("Naam"));
    EXPECT_EQ(editor.Grid().cell(1, 1), QStringLiteral("Visser"));
    EXPECT_EQ(editor.Grid().cell(0, 2), QStringLiteral("opm"));
    EXPECT_EQ(editor.Grid().cell(1, 2), QString()); // NULL
    EXPECT_EQ(editor.Grid().cell(0, 5), QStringLiteral("bedrag"));
    EXPECT_EQ(editor.RowField(6), nullptr); // aantal and code are hidden

    // No dataset or a closed one: the grid stays as it is.
    Dataset closed(db());
    EXPECT_FALSE(editor.ShowrecordStringGrid(nullptr, 0, QString()));
    EXPECT_FALSE(editor.ShowrecordStringGrid(&closed, 0, QString()));
    EXPECT_EQ(editor.Currentdataset, ds.get());
    EXPECT_EQ(editor.RowCount(), 6);

    // More hidden fields than there are: no rows, no crash.
    ASSERT_TRUE(editor.ShowrecordStringGrid(ds.get(), 20, QString()));
    EXPECT_EQ(editor.RowCount(), 0);
    EXPECT_FALSE(editor.RowEditable(0));
}

TEST_F(RecordEditorTest, FormHeightFollowsTheRows)
{
    // 12 fields with 3 hidden document fields: 9 rows.
    Dataset wide(db());
    ASSERT_TRUE(wide.Open(QStringLiteral("SELECT *, 1 AS x1, 2 AS x2, 3 AS x3, 4 AS x4 FROM rec")));
    ASSERT_EQ(wide.FieldCount(), 12);
    TRecordEditor editor;
    ASSERT_TRUE(editor.ShowrecordStringGrid(&wide, 3, QString()));
    EXPECT_EQ(editor.RowCount(), 9);
    // Worked out: 9 rows of 1 + 18 make 171, and the fixed parts 2, 41, 19 and 40 bring it to 273.
    // With 0 as second argument the 1 per row drops out and the height is 264.
    EXPECT_EQ(RecordEditorFormHeight(editor.RowCount()), 9 * (1 + 18) + 2 + 41 + 19 + 40);
    EXPECT_EQ(RecordEditorFormHeight(9, 0), 9 * 18 + 2 + 41 + 19 + 40);
}

TEST_F(RecordEditorTest, LettersAndReadOnlyDecideWhichRowsAreEditable)
{
    TRecordEditor editor;
    // A capital switches its row on and a small letter switches it off, matched by position: a is
    // row 0, B row 1, c row 2. Rows without a letter are off.
    editor.ShowrecordStringGrid(ds.get(), 0, QStringLiteral("aBc"));
    EXPECT_FALSE(editor.RowEditable(0));
    EXPECT_TRUE(editor.RowEditable(1));
    EXPECT_FALSE(editor.RowEditable(2));
    EXPECT_FALSE(editor.RowEditable(3)); // beyond the letters
    EXPECT_EQ(editor.RowLetter(1), QStringLiteral("B"));
    EXPECT_EQ(editor.RowLetter(3), QString());

    // A read-only field never is, whatever its letter says.
    ds->FieldByName(QStringLiteral("naam"))->SetReadOnly(true);
    EXPECT_FALSE(editor.RowEditable(1));
    editor.SetValueText(1, QStringLiteral("Anders"));
    ASSERT_TRUE(ds->Edit());
    QString error;
    EXPECT_TRUE(editor.Postrecord(ds.get(), &error)) << error.toStdString();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("naam"))->AsString(), QStringLiteral("Visser"));
    ds->Cancel();
}

TEST_F(RecordEditorTest, PostrecordWritesOnlyRowsWhoseLetterIsOn)
{
    TRecordEditor editor;
    Dataset three(db());
    // Rows follow the order of the query, not of the table, so here code is row 1 and gets the
    // small b. id is row 3, past the letters, and is left alone.
    ASSERT_TRUE(three.Open(QStringLiteral("SELECT naam, code, opm, id FROM rec WHERE id = 1")));
    editor.ShowrecordStringGrid(&three, 0, QStringLiteral("AbC"));
    editor.SetValueText(0, QStringLiteral("Eerste"));
    editor.SetValueText(1, QStringLiteral("Z"));
    editor.SetValueText(2, QStringLiteral("Derde"));
    // Postrecord neither starts the edit nor posts it; the caller must put Edit before it and Post
    // after it.
    ASSERT_TRUE(three.Edit());
    ASSERT_TRUE(editor.Postrecord(&three));
    ASSERT_TRUE(three.Post()) << three.LastError().toStdString();
    EXPECT_EQ(stored(1, "naam").toString(), QStringLiteral("Eerste"));
    EXPECT_EQ(stored(1, "code").toString(), QStringLiteral("A"));
    EXPECT_EQ(stored(1, "opm").toString(), QStringLiteral("Derde"));
}

TEST_F(RecordEditorTest, EditedValuesReachTheServerExactly)
{
    // The program's Dutch formats, as the start-up applies them to datasets.
    DatasetFormats& f = DatasetFormatSettings();
    f.dateFormat = QStringLiteral("d-M-yyyy");
    f.timeFormat = QStringLiteral("HH:mm:ss");
    f.dateTimeFormat = QStringLiteral("d-M-yyyy HH:mm:ss");
    f.decimalSeparator = QLatin1Char(',');

    ds->Next(); // Bakker: opm set, dates and numbers NULL
    TRecordEditor editor;
    editor.ShowrecordStringGrid(ds.get(), 0, QStringLiteral("ABCDEFGH"));
    // Quotes and a backslash would break badly escaped SQL, and the emoji takes four bytes in
    // UTF-8, which is why the table is utf8mb4.
    const QString name = QStringLiteral("O'Brien \"de\" \\ Bäcker – Ĳssel 😀");
    editor.SetValueText(1, name);
    editor.SetValueText(2, QString()); // text cleared
    editor.SetValueText(3, QStringLiteral("29-2-2024"));
    editor.SetValueText(5, QStringLiteral("1234,75"));
    // moment (4) and aantal (6) stay untouched NULLs.
    QString error;
    // No Edit beforehand: RecordEditorApply opens the edit, writes the rows and posts, which is
    // why the dataset is back in Browse on success.
    ASSERT_TRUE(RecordEditorApply(editor, *ds, &error)) << error.toStdString();
    EXPECT_EQ(ds->State(), DatasetState::Browse);

    EXPECT_EQ(stored(2, "naam").toString(), name);
    EXPECT_EQ(stored(2, "opm").toString(), QString());
    EXPECT_EQ(stored(2, "datum").toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(stored(2, "moment").isNull());
    EXPECT_TRUE(stored(2, "aantal").isNull());
    EXPECT_DOUBLE_EQ(stored(2, "bedrag").toDouble(), 1234.75);

    // Record 1: a date cleared becomes NULL; the date-time keeps its exact
    // value when its row is left alone.
    ds->First();
    // The editor still holds the texts of record 2, so record 1 has to be loaded before anything
    // is applied to it.
    editor.ShowrecordStringGrid(ds.get(), 0, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(editor.ValueText(4), QStringLiteral("5-3-2024 13:45:00"));
    editor.SetValueText(3, QString());
    ASSERT_TRUE(RecordEditorApply(editor, *ds, &error)) << error.toStdString();
    EXPECT_TRUE(stored(1, "datum").isNull());
    EXPECT_EQ(stored(1, "moment").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 45)));
}

TEST_F(RecordEditorTest, PickerTextIsReadWithoutTheDatasetFormats)
{
    // The datasets left at their ISO texts: the picker's Dutch date is read too.
    TRecordEditor editor;
    editor.ShowrecordStringGrid(ds.get(), 0, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(editor.ValueText(3), QStringLiteral("2024-02-01"));
    // The old text only tells whether there is a time to keep: '2024-03-05 13:45:00' with 9
    // January picked gives '9-1-2025 13:45:00'. The cell is then day-first while the dataset still
    // formats as ISO, and applying must read both.
    editor.SetValueText(3, RecordEditorPickedText(editor.ValueText(3), QDate(2025, 12, 24)));
    editor.SetValueText(4, RecordEditorPickedText(editor.ValueText(4), QDate(2025, 1, 9)));
    EXPECT_EQ(editor.ValueText(3), QStringLiteral("24-12-2025"));
    EXPECT_EQ(editor.ValueText(4), QStringLiteral("9-1-2025 13:45:00"));
    QString error;
    ASSERT_TRUE(RecordEditorApply(editor, *ds, &error)) << error.toStdString();
    EXPECT_EQ(stored(1, "datum").toDate(), QDate(2025, 12, 24));
    EXPECT_EQ(stored(1, "moment").toDateTime(), QDateTime(QDate(2025, 1, 9), QTime(13, 45)));
}

TEST_F(RecordEditorTest, TextThatDoesNotFitWritesNothing)
{
    TRecordEditor editor;
    editor.ShowrecordStringGrid(ds.get(), 0, QStringLiteral("ABCDEFGH"));
    // This text is valid and stands before the wrong one, yet naam must stay as it was: one
    // unreadable row keeps Postrecord from writing any of them.
    editor.SetValueText(1, QStringLiteral("Nieuw"));
    editor.SetValueText(6, QStringLiteral("zeven"));
    ASSERT_TRUE(ds->Edit());
    QString error;
    EXPECT_FALSE(editor.Postrecord(ds.get(), &error));
    EXPECT_EQ(error, QStringLiteral("'zeven' is geen geldige waarde voor 'aantal'"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("naam"))->AsString(), QStringLiteral("Visser"));
    EXPECT_EQ(ds->State(), DatasetState::Edit);
    ds->Cancel();

    // Outside edit state the dataset's own message comes back.
    editor.SetValueText(6, QStringLiteral("8"));
    EXPECT_FALSE(editor.Postrecord(ds.get(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(stored(1, "naam").toString(), QStringLiteral("Visser"));
}

TEST_F(RecordEditorTest, RefusedPostKeepsTheEditWithTheServersMessage)
{
    TRecordEditor editor;
    editor.ShowrecordStringGrid(ds.get(), 0, QStringLiteral("ABCDEFGH"));
    editor.SetValueText(1, QStringLiteral("Visser & Co"));
    editor.SetValueText(7, QStringLiteral("B")); // the other row's unique code
    QString error;
    // The texts all fit their fields, so it is the server that refuses, on the unique key over
    // code. The new values stay in the dataset, so a single cell can be corrected.
    EXPECT_FALSE(RecordEditorApply(editor, *ds, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Het record is niet opgeslagen: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Duplicate"))) << error.toStdString();
    EXPECT_EQ(ds->State(), DatasetState::Edit);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("naam"))->AsString(), QStringLiteral("Visser & Co"));
    EXPECT_EQ(stored(1, "naam").toString(), QStringLiteral("Visser"));

    // Mended and applied again, in the same edit.
    editor.SetValueText(7, QStringLiteral("C"));
    // The dataset is still in Edit here, so RecordEditorApply must be able to go on with an open
    // edit as well as start one.
    ASSERT_TRUE(RecordEditorApply(editor, *ds, &error)) << error.toStdString();
    EXPECT_EQ(stored(1, "naam").toString(), QStringLiteral("Visser & Co"));
    EXPECT_EQ(stored(1, "code").toString(), QStringLiteral("C"));
}

TEST_F(RecordEditorTest, VisibleFieldLettersMarkMemosAndCountOnPast25)
{
    TRecordEditor editor;
    // The letters are returned and also become the editor's own. A memo gets a small letter, so
    // opm at index 2 is c and its row starts switched off.
    EXPECT_EQ(editor.SetVisibleFields(*ds), QStringLiteral("ABcDEFGH")); // opm is a TEXT (memo) column
    EXPECT_EQ(editor.EditableRows(), QStringLiteral("ABcDEFGH"));

    QStringList columns;
    for (int i = 0; i < 28; ++i)
        columns << QStringLiteral("%1 AS k%1").arg(i);
    Dataset wide(db());
    ASSERT_TRUE(wide.Open(QStringLiteral("SELECT ") + columns.join(',')));
    const QString letters = RecordEditorLettersOfDataset(wide);
    ASSERT_EQ(letters.size(), 28);
    EXPECT_EQ(letters.left(3), QStringLiteral("ABC"));
    EXPECT_EQ(letters.at(25), QLatin1Char('Z'));
    // Z is index 25. From index 26 the character code is 'a' plus the index: 97 + 26 = 123, which
    // is '{', and then 124, '|'.
    EXPECT_EQ(letters.at(26), QChar(u'a' + 26));
    EXPECT_EQ(letters.at(27), QChar(u'a' + 27));
}

TEST(RecordEditorDates, CellTextsReadInTheDutchShortDate)
{
    ResetFormatSettings();
    TDateTime value(kRecordEditorPickerStartDate);
    EXPECT_EQ(value.date(), QDate(1905, 7, 6));
    ASSERT_TRUE(RecordEditorCellDate(QStringLiteral("1-2-2024"), value));
    EXPECT_EQ(value.date(), QDate(2024, 2, 1));
    ASSERT_TRUE(RecordEditorCellDate(QStringLiteral("1-2-2024 08:30:00"), value));
    EXPECT_EQ(value.time(), QTime(8, 30));

    // A text that can't be read must leave the output argument untouched, so a caller can go on
    // with the value it had.
    const TDateTime before = value;
    EXPECT_FALSE(RecordEditorCellDate(QString(), value));
    EXPECT_FALSE(RecordEditorCellDate(QStringLiteral("geen datum"), value));
    EXPECT_EQ(value, before);

    EXPECT_EQ(RecordEditorPickedText(QString(), QDate(2024, 2, 1)), QStringLiteral("1-2-2024"));
    EXPECT_EQ(RecordEditorPickedText(QStringLiteral("3-3-2023"), QDate(2024, 2, 1)),
              QStringLiteral("1-2-2024"));
    EXPECT_EQ(RecordEditorPickedText(QStringLiteral("3-3-2023 17:05:09"), QDate(2024, 2, 1)),
              QStringLiteral("1-2-2024 17:05:09"));
}

TEST(DatasetDialogs, DisplayNameIsCheckedIgnoresCaseAndSeesEveryItem)
{
    // 'PRNR' and 'prnr' are equal when case is ignored, so the search may not stop at the first
    // match: in the second case index 0 is unticked and index 2 decides.
    const QStringList items{"PRNR", "Naam", "prnr", "Datum"};
    struct Case
    {
        QList<bool> checked;
        QString name;
        bool expected;
    };
    const Case cases[] = {
        {{true, false, false, false}, "prnr", true}, // letter case ignored
        {{false, false, true, false}, "Prnr", true}, // a later equal item that is ticked
        {{false, true, true, false}, "naam", true},
        {{true, true, true, false}, "datum", false},  // not ticked
        {{false, false, false, true}, "DATUM", true}, // the last item takes part
        {{true, true, true, true}, "Aan", false},     // no such item
        {{true}, "Naam", false},                      // missing marks count as unticked
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayNameIsChecked(items, c.checked, c.name), c.expected) << c.name.toStdString();
    EXPECT_FALSE(DisplayNameIsChecked({}, {}, "prnr"));
}

} // namespace
