/*
 * Drives the dialogs around a dataset through their real widgets: TFormDBEdit for editing one
 * record, TFormDBHtml for choosing and ordering columns, and TFormDBFilter. A typical edit test
 * shows a record, changes cells by key strokes, by item text or with the date picker, presses
 * BitBtn1 to store or BitBtn2 to drop the edit, and compares the server's row. Where OK may raise
 * a message, a ScriptedUserInteraction is installed first to receive it, so no real box waits for
 * a user. Dataset formats and hooks are program-wide, and the fixture puts them back after each
 * test.
 */
#include "foundation/datasetdialogs_ui.h"
#include "foundation/dates.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "foundation/html.h"
#include "foundation/recordeditor_ui.h"

#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include "support/keys.h"
#include "support/testservers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

using namespace tavo;

namespace {

class RecordEditorDialogTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Row numbers in the tests are these columns by position: id 0, naam 1, datum 2, moment 3,
        // aantal 4, code 5, opm 6.
        exec("CREATE TABLE rec (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, naam VARCHAR(100) NULL,"
             " datum DATE NULL, moment DATETIME NULL, aantal INT NULL, code VARCHAR(10) NOT NULL,"
             " opm TEXT NULL, UNIQUE KEY code (code)) CHARACTER SET utf8mb4");
        // The tag in 'Visser <b>' must appear literally in a cell and escaped in a published page.
        // Row 2 supplies an empty date and the code that a duplicate runs into.
        exec("INSERT INTO rec (naam, datum, moment, aantal, code, opm) VALUES"
             " ('Visser <b>', '2024-02-01', '2024-03-05 13:45:00', 7, 'A', 'eerste'),"
             " ('Bakker', NULL, NULL, NULL, 'B', NULL)");
        // The Dutch texts the program gives its datasets at start-up.
        DatasetFormats& f = DatasetFormatSettings();
        f.dateFormat = QStringLiteral("d-M-yyyy");
        f.dateTimeFormat = QStringLiteral("d-M-yyyy HH:mm:ss");
        f.decimalSeparator = QLatin1Char(',');
        ds = std::make_unique<Dataset>(db());
        ASSERT_TRUE(ds->Open(QStringLiteral("SELECT * FROM rec ORDER BY id")))
            << ds->LastError().toStdString();
        ds->FieldByName(QStringLiteral("naam"))->SetDisplayLabel(QStringLiteral("Naam"));
        ds->FieldByName(QStringLiteral("datum"))->SetDisplayLabel(QStringLiteral("Datum"));
    }
    void TearDown() override
    {
        // The dataset goes before the base class takes down what it was built on. The short date
        // settings are not restored here, so the test that changes them does that itself.
        ds.reset();
        DatasetFormatSettings() = DatasetFormats();
        ResetHooks();
        DatabaseTest::TearDown();
    }

    QVariant stored(int id, const QString& column) { return storedValue("rec", id, column); }

    static QString cell(const TFormDBEdit& form, int row, int col)
    {
        const QTableWidgetItem* item = form.StringGridDB->item(row, col);
        return item ? item->text() : QString();
    }

    // Types into the value cell of a row as the user does: select, type, Enter.
    static void typeInto(TFormDBEdit& form, int row, const QString& text)
    {
        form.StringGridDB->setCurrentCell(row, 1);
        form.StringGridDB->editItem(form.StringGridDB->item(row, 1));
        // An open cell editor is a QLineEdit under the viewport. None is there if the item isn't
        // editable, and the ASSERT then leaves only this helper, not the test that called it.
        QWidget* editor = form.StringGridDB->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        tavotest::keyClick(editor, Qt::Key_A, {}, Qt::ControlModifier);
        tavotest::keyClick(editor, Qt::Key_Delete);
        tavotest::keyClicks(editor, text);
        tavotest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits from the event loop
    }

    std::unique_ptr<Dataset> ds;
};

TEST_F(RecordEditorDialogTest, ShowsTheRecordAndSizesTheWindow)
{
    TFormDBEdit form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Record"));
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(1905, 7, 6));
    // 7 fields less 2 hidden give 5 rows, and the height checked below is 5 * 19 + 102 = 197.
    // There are only 4 letters, so row 4 has none.
    form.Showrecord(ds.get(), 2, QStringLiteral("aBCD"));
    EXPECT_EQ(form.Currentdataset(), ds.get());
    EXPECT_EQ(form.StringGridDB->rowCount(), 5);
    EXPECT_EQ(form.StringGridDB->columnCount(), 2);
    EXPECT_EQ(cell(form, 1, 0), QStringLiteral("Naam"));
    EXPECT_EQ(cell(form, 1, 1), QStringLiteral("Visser <b>"));
    EXPECT_EQ(cell(form, 2, 1), QStringLiteral("1-2-2024"));
    EXPECT_EQ(cell(form, 3, 1), QStringLiteral("5-3-2024 13:45:00"));
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("aBCD"));
    EXPECT_EQ(form.height(), 5 * (1 + 18) + 2 + 41 + 19 + 40);
    // Labels refuse editing even where the letter is on, as for B in row 1; the value in row 0 is
    // refused for its small a.
    EXPECT_FALSE(form.StringGridDB->item(1, 0)->flags() & Qt::ItemIsEditable); // labels
    EXPECT_FALSE(form.StringGridDB->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form.StringGridDB->item(1, 1)->flags() & Qt::ItemIsEditable);

    // The value column fills the window.
    form.show();
    // The window is shown first, as Qt holds back the resize event of a hidden widget. With a
    // scroll bar of 16 and labels of 100 wide, the value column would get 500 - 16 - 100 - 5 =
    // 379.
    form.resize(500, form.height());
    const int scrollBar = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &form);
    EXPECT_EQ(form.StringGridDB->columnWidth(1), 500 - scrollBar - form.StringGridDB->columnWidth(0) - 5);

    // A shorter record moves the current row back to the first.
    form.StringGridDB->setCurrentCell(4, 1);
    form.Showrecord(ds.get(), 5, QStringLiteral("AB"));
    EXPECT_EQ(form.StringGridDB->rowCount(), 2);
    EXPECT_EQ(form.StringGridDB->currentRow(), 0);

    // Button1 reports the grid's heights.
    form.Button1->click();
    EXPECT_TRUE(form.StatusBar1->currentMessage().startsWith(QStringLiteral("Stringridheight:")));
}

TEST_F(RecordEditorDialogTest, RowsWithTheirLetterOffRefuseEditing)
{
    TFormDBEdit form;
    form.Showrecord(ds.get(), 0, QStringLiteral("aBc"));
    form.show();
    struct Case
    {
        int row;
        bool editable;
        QString status;
    };
    // Shown with the current cell on the first row, whose letter is off.
    EXPECT_EQ(form.StringGridDB->currentRow(), 0);
    EXPECT_EQ(form.StringGridDB->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The status text ends in the row number followed directly by its letter, so row 1 gives
    // 'Arow=1B'. Row 1 comes first because the grid already stands on row 0, and going back there
    // is then a real change of cell.
    const Case cases[] = {{1, true, "StringGridDBSelectCell Arow=1B"},
                          {0, false, "StringGridDBSelectCell Arow=0a"},
                          {2, false, "StringGridDBSelectCell Arow=2c"}};
    for (const Case& c : cases) {
        form.StringGridDB->setCurrentCell(c.row, 1);
        EXPECT_EQ(form.StatusBar1->currentMessage(), c.status);
        // The triggers belong to the whole grid, so they must be set anew when the row changes: on
        // for row 1, off again for row 0.
        EXPECT_EQ(form.StringGridDB->editTriggers() == QAbstractItemView::NoEditTriggers, !c.editable)
            << c.row;
        EXPECT_EQ(form.StringGridDB->viewport()->cursor().shape(),
                  c.editable ? Qt::ArrowCursor : Qt::ForbiddenCursor)
            << c.row;
    }
    // Typing over a refused row changes nothing.
    form.StringGridDB->setCurrentCell(0, 1);
    tavotest::keyClicks(form.StringGridDB, QStringLiteral("99"));
    EXPECT_EQ(cell(form, 0, 1), QStringLiteral("1"));
    // ... while the editable row takes the keys.
    typeInto(form, 1, QStringLiteral("Jansen"));
    EXPECT_EQ(cell(form, 1, 1), QStringLiteral("Jansen"));
}

TEST_F(RecordEditorDialogTest, DatePickerLiesOverDateCellsAndWritesTheValueColumn)
{
    TFormDBEdit form;
    form.Showrecord(ds.get(), 0, QStringLiteral("ABCDEFG"));
    form.show();

    form.StringGridDB->setCurrentCell(2, 1); // datum: "1-2-2024"
    ASSERT_TRUE(form.DateTimePicker1->isVisible());
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2024, 2, 1));
    // visualRect is in viewport coordinates and the picker is placed in those of the form, hence
    // the mapping. The picker starts 1 pixel in from the cell's corner and is 2 larger each way: a
    // cell of 200 by 18 gets a picker of 202 by 20.
    const QRect rect = form.StringGridDB->visualRect(form.StringGridDB->model()->index(2, 1));
    const QPoint at = form.StringGridDB->viewport()->mapTo(&form, rect.topLeft());
    EXPECT_EQ(form.DateTimePicker1->geometry(),
              QRect(at.x() + 1, at.y() + 1, rect.width() + 2, rect.height() + 2));
    EXPECT_EQ(cell(form, 2, 1), QStringLiteral("1-2-2024")); // showing it changes nothing

    form.DateTimePicker1->setDate(QDate(2024, 12, 31));
    EXPECT_EQ(cell(form, 2, 1), QStringLiteral("31-12-2024"));

    // A date-time row keeps its hour when another day is picked.
    form.StringGridDB->setCurrentCell(3, 1);
    ASSERT_TRUE(form.DateTimePicker1->isVisible());
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2024, 3, 5));
    form.DateTimePicker1->setDate(QDate(2024, 3, 6));
    EXPECT_EQ(cell(form, 3, 1), QStringLiteral("6-3-2024 13:45:00"));
    // ... but only its value column uses the picker; a date row uses it from
    // the label column too, writing into the value column.
    form.StringGridDB->setCurrentCell(3, 0);
    EXPECT_FALSE(form.DateTimePicker1->isVisible());
    // Called directly to give the handler column 0 of the date row. The picked date must land in
    // column 1 and leave the label 'Datum' alone.
    form.StringGridDBSelectCell(2, 0);
    ASSERT_TRUE(form.DateTimePicker1->isVisible());
    form.DateTimePicker1->setDate(QDate(2025, 1, 2));
    EXPECT_EQ(cell(form, 2, 0), QStringLiteral("Datum"));
    EXPECT_EQ(cell(form, 2, 1), QStringLiteral("2-1-2025"));

    // Another row hides it; an empty date cell leaves its date as it was.
    form.StringGridDB->setCurrentCell(1, 1);
    EXPECT_FALSE(form.DateTimePicker1->isVisible());
    // Record 2 has no datum, so the picker still shows 2 January 2025 from the pick above while
    // the cell stays empty. The picker's date is therefore no proof of what the cell holds.
    ds->Next();
    form.Showrecord(ds.get(), 0, QStringLiteral("ABCDEFG"));
    form.StringGridDB->setCurrentCell(2, 1);
    ASSERT_TRUE(form.DateTimePicker1->isVisible());
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2025, 1, 2));
    EXPECT_EQ(cell(form, 2, 1), QString());
    form.Showrecord(ds.get(), 0, QStringLiteral("ABCDEFG"));
    EXPECT_FALSE(form.DateTimePicker1->isVisible());

    // A date row whose letter is off gets no picker.
    form.Showrecord(ds.get(), 0, QStringLiteral("ABcDEFG"));
    form.StringGridDB->setCurrentCell(2, 1);
    EXPECT_FALSE(form.DateTimePicker1->isVisible());
}

// Once the date parsers have set the program-wide short date format (to a
// two-digit year too), a date picked is still written so that it reads back,
// and is stored, as the same date.
TEST_F(RecordEditorDialogTest, PickedDateReadsBackAsTheSameDateUnderEveryParserFormat)
{
    // A name for the trace, and the parser call that leaves its format behind; the date it parses
    // isn't used.
    struct Format
    {
        const char* name;
        std::function<void()> apply;
    };
    const Format formats[] = {
        {"dd.MM.yy", [] { DmyShortStrToDate(QStringLiteral("01.06.50")); }},
        {"dd.MM.yyyy", [] { DmyStrToDate(QStringLiteral("01.06.1950")); }},
        {"yyyy.MM.dd", [] { YmdStrToDate(QStringLiteral("19500601")); }},
    };
    // 1905 and 2049 lie 144 years apart, while a two-digit year can only tell dates within one
    // span of 100 years. A cell written as dd.MM.yy would lose the century of at least one of
    // them. 29 February adds a day that exists only in leap years.
    const QDate dates[] = {QDate(1950, 6, 1), QDate(1976, 1, 1), QDate(1905, 7, 6), QDate(2049, 12, 31),
                           QDate(2024, 2, 29)};
    tavo::ScriptedUserInteraction answers;
    ScopedUserInteraction scope(&answers);
    for (const Format& format : formats) {
        for (const QDate& date : dates) {
            SCOPED_TRACE(std::string(format.name) + " " + date.toString(Qt::ISODate).toStdString());
            // Each pass starts from the defaults, so a format left by the previous pass has no
            // influence. The separator check then proves that the parser did change the settings.
            ResetFormatSettings();
            format.apply();
            ASSERT_EQ(FormatSettings().dateSeparator, QLatin1Char('.'));
            TFormDBEdit form;
            form.BeginEditRecord(*ds, 0, QStringLiteral("ABCDEFG"));
            form.StringGridDB->setCurrentCell(2, 1);
            ASSERT_TRUE(form.DateTimePicker1->isVisible());
            // QDateEdit reports only a real change of date. Going by way of a neighbouring day
            // makes sure that setting the wanted date writes the cell, even if the picker already
            // stood on it.
            form.DateTimePicker1->setDate(date == QDate(2024, 2, 29) ? QDate(2024, 2, 28) : date.addDays(1));
            form.DateTimePicker1->setDate(date);
            TDateTime read;
            // Read back while the parser's format is still in force, the same condition under
            // which the OK button then works.
            ASSERT_TRUE(RecordEditorCellDate(cell(form, 2, 1), read)) << cell(form, 2, 1).toStdString();
            EXPECT_EQ(read.date(), date) << cell(form, 2, 1).toStdString();
            form.BitBtn1->click();
            EXPECT_TRUE(answers.Prompts().isEmpty()) << answers.MessageTexts().join('\n').toStdString();
            EXPECT_EQ(stored(1, "datum").toDate(), date);
        }
    }
    ResetFormatSettings();
}

TEST_F(RecordEditorDialogTest, OkWritesAndPostsTheRecord)
{
    tavo::ScriptedUserInteraction answers;
    ScopedUserInteraction scope(&answers);
    TFormDBEdit form;
    // Set before the record is loaded, as the item flags are checked right after loading. The
    // letter F for code is on, but the read-only field must win.
    ds->FieldByName(QStringLiteral("code"))->SetReadOnly(true);
    form.BeginEditRecord(*ds, 0, QStringLiteral("ABCDEFG"));
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(form.StringGridDB->item(5, 1)->flags() & Qt::ItemIsEditable); // read-only code
    typeInto(form, 1, QStringLiteral("de Vries"));
    // setText goes round the cell editor and appends to what was typed, so the stored value shows
    // both ways of entry, with a quote, a backslash and a non-ASCII letter.
    form.StringGridDB->item(1, 1)->setText(cell(form, 1, 1) + QStringLiteral(" 'x' \\ ë"));
    form.StringGridDB->item(6, 1)->setText(QStringLiteral("regel \"twee\""));
    form.BitBtn1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(answers.Prompts().isEmpty());
    EXPECT_EQ(ds->State(), DatasetState::Browse);
    EXPECT_EQ(stored(1, "naam").toString(), QStringLiteral("de Vries 'x' \\ ë"));
    EXPECT_EQ(stored(1, "opm").toString(), QStringLiteral("regel \"twee\""));
    EXPECT_EQ(stored(1, "code").toString(), QStringLiteral("A"));
    // Its letter is on but nothing changed it: the shown text '1-2-2024' must read back as 1
    // February, not 2 January.
    EXPECT_EQ(stored(1, "datum").toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("ABCDEFG"));
}

TEST_F(RecordEditorDialogTest, RefusedPostKeepsTheDialogAndTheEdit)
{
    tavo::ScriptedUserInteraction answers;
    // One answer for each message expected below: the refused post and the text that doesn't fit.
    answers.AnswerMessage(mrOk).AnswerMessage(mrOk);
    ScopedUserInteraction scope(&answers);
    TFormDBEdit form;
    form.BeginEditRecord(*ds, 0, QStringLiteral("ABCDEFG"));
    form.StringGridDB->item(1, 1)->setText(QStringLiteral("Nieuw"));
    form.StringGridDB->item(5, 1)->setText(QStringLiteral("B")); // taken by the other row

    form.BitBtn1->click();
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    EXPECT_TRUE(answers.MessageTexts().at(0).contains(QStringLiteral("Duplicate")))
        << answers.MessageTexts().at(0).toStdString();
    EXPECT_EQ(answers.Prompts().at(0).type, MsgDlgType::mtError);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ds->State(), DatasetState::Edit);
    EXPECT_EQ(cell(form, 1, 1), QStringLiteral("Nieuw"));

    // A text that does not fit its field: reported, nothing written.
    form.StringGridDB->item(4, 1)->setText(QStringLiteral("veel"));
    form.BitBtn1->click();
    ASSERT_EQ(answers.MessageTexts().size(), 2);
    EXPECT_EQ(answers.MessageTexts().at(1), QStringLiteral("'veel' is geen geldige waarde voor 'aantal'"));
    EXPECT_TRUE(form.isVisible());

    // BitBtn2 has to end the edit that the refusals left open. Cancelling puts the field back to
    // its loaded value, and the server's row was not changed by either attempt.
    form.BitBtn2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ds->State(), DatasetState::Browse);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("naam"))->AsString(), QStringLiteral("Visser <b>"));
    EXPECT_EQ(stored(1, "naam").toString(), QStringLiteral("Visser <b>"));
    EXPECT_TRUE(answers.Problems().isEmpty());
}

TEST_F(RecordEditorDialogTest, PostrecordOfTheCallerAndExpertStatus)
{
    TavoHooks hooks;
    hooks.expertMode = [] { return true; };
    InstallHooks(hooks);
    TFormDBEdit form;
    form.ShowrecordStringGrid(ds.get(), 0, QStringLiteral("AbC"));
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("AbC"));
    // Setting the item text works even on a row that refuses typing, so Postrecord itself has to
    // check the letter: b drops 'niet', C lets the date through.
    form.StringGridDB->item(1, 1)->setText(QStringLiteral("niet"));
    form.StringGridDB->item(2, 1)->setText(QStringLiteral("7-7-2007"));
    // Used this way, the form only fills the fields; the caller keeps charge of Edit and Post.
    ASSERT_TRUE(ds->Edit());
    ASSERT_TRUE(form.Postrecord(ds.get()));
    ASSERT_TRUE(ds->Post()) << ds->LastError().toStdString();
    EXPECT_EQ(stored(1, "naam").toString(), QStringLiteral("Visser <b>"));
    EXPECT_EQ(stored(1, "datum").toDate(), QDate(2007, 7, 7));
    EXPECT_EQ(form.SetVisibleFields(ds.get()), QStringLiteral("ABCDEFg"));
    form.userinfo(QStringLiteral("klaar"));
    EXPECT_EQ(form.StatusBar1->currentMessage(), QStringLiteral("klaar"));
}

TEST_F(RecordEditorDialogTest, Screenshot)
{
    TFormDBEdit form;
    form.resize(370, form.height());
    form.Showrecord(ds.get(), 0, QStringLiteral("aBCDEFG"));
    form.show();
    // Selecting datum brings up the date picker, so the picture has it too.
    form.StringGridDB->setCurrentCell(2, 1);
    QApplication::processEvents();
    // Nothing is compared with a stored image. The test only requires that the pictures can be
    // made and written to the temporary directory, under fixed names that a later run overwrites.
    const QString file = QDir::temp().filePath(QStringLiteral("tavo-recordeditor.png"));
    ASSERT_TRUE(form.grab().save(file));

    TFormDBHtml html;
    html.FillCheckListbox(*ds);
    html.CheckListboxAllDS();
    html.show();
    QApplication::processEvents();
    ASSERT_TRUE(html.grab().save(QDir::temp().filePath(QStringLiteral("tavo-dbhtml.png"))));
    TFormDBFilter filter;
    filter.CheckListBoxFilter->addItem(QStringLiteral("naam"));
    filter.show();
    QApplication::processEvents();
    ASSERT_TRUE(filter.grab().save(QDir::temp().filePath(QStringLiteral("tavo-dbfilter.png"))));
}

// ---- the column picker ----

// Aligned on a shown control, the picker's client area starts where the
// control's does; without one it stays where its window puts it.
TEST_F(RecordEditorDialogTest, ColumnPickerOpensOverTheControlItIsAlignedOn)
{
    // With the window at (100, 100), the control starts at global (350, 170).
    // mapToGlobal(QPoint()) gives the corner of the client area, so a title bar doesn't count.
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    auto* control = new QWidget(&window);
    control->setGeometry(250, 70, 200, 200);
    window.show();
    TFormDBHtml picker(&window);
    picker.AlignOn = control;
    picker.show();
    QApplication::processEvents();
    EXPECT_EQ(picker.mapToGlobal(QPoint()), control->mapToGlobal(QPoint()));
    // The place is chosen on showing, so the picker is hidden first to make the next show() choose
    // again.
    picker.hide();
    control->hide();
    picker.show(); // a hidden control: centred on the window
    QApplication::processEvents();
    EXPECT_NE(picker.mapToGlobal(QPoint()), control->mapToGlobal(QPoint()));
}

TEST_F(RecordEditorDialogTest, ColumnPickerTicksMovesAndPublishes)
{
    TFormDBHtml form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Publiceer"));
    EXPECT_EQ(form.ChkBoxReversed->text(), QStringLiteral("laatste eerst"));
    EXPECT_EQ(form.ChkBxDialogUserInteraction->text(), QStringLiteral("Dialoog tijdens publiceren"));
    form.FillCheckListbox(*ds);
    ASSERT_EQ(form.CheckListBoxHtml->count(), 7);
    EXPECT_EQ(form.CheckListBoxHtml->item(1)->text(), QStringLiteral("Naam"));

    auto ticks = [&form] {
        QString t;
        for (int i = 0; i < form.CheckListBoxHtml->count(); ++i)
            t += form.CheckListBoxHtml->item(i)->checkState() == Qt::Checked ? u'X' : u'.';
        return t;
    };
    EXPECT_EQ(ticks(), QStringLiteral("......."));
    form.SpeedButton1->click();
    EXPECT_EQ(ticks(), QStringLiteral("XXXXXXX"));
    // Letters go by position: a unticks item 0, B ticks item 1 and the other five keep their
    // marks.
    form.CheckListboxOptions(QStringLiteral("aB"));
    EXPECT_EQ(ticks(), QStringLiteral(".XXXXXX"));
    // Unticked by hand so that the items past the letters differ: with 'AbC' item 3 stays off and
    // items 4 to 6 stay on.
    form.CheckListBoxHtml->item(3)->setCheckState(Qt::Unchecked);
    form.CheckListboxOptions(QStringLiteral("AbC"));
    EXPECT_EQ(ticks(), QStringLiteral("X.X.XXX"));

    EXPECT_TRUE(form.ChecklistboxDisplayNameIsChecked(QStringLiteral("ID")));
    EXPECT_FALSE(form.ChecklistboxDisplayNameIsChecked(QStringLiteral("naam")));
    EXPECT_TRUE(form.ChecklistboxFieldIsChecked(*ds, QStringLiteral("datum")));
    EXPECT_FALSE(form.ChecklistboxFieldIsChecked(*ds, QStringLiteral("naam")));
    EXPECT_TRUE(form.ChecklistboxFieldIsChecked(*ds, QStringLiteral("opm"))); // the last item
    EXPECT_FALSE(form.ChecklistboxFieldIsChecked(*ds, QStringLiteral("bestaatniet")));

    // Moving keeps the item selected; the ends stop it.
    form.CheckListBoxHtml->setCurrentRow(2);
    form.SpeedButtonColSelUp->click();
    form.SpeedButtonColSelUp->click();
    form.SpeedButtonColSelUp->click();
    EXPECT_EQ(form.CheckListBoxHtml->item(0)->text(), QStringLiteral("Datum"));
    EXPECT_TRUE(form.CheckListBoxHtml->item(0)->isSelected());
    form.SpeedButtonColSelDn->click();
    EXPECT_EQ(form.CheckListBoxHtml->item(1)->text(), QStringLiteral("Datum"));
    EXPECT_EQ(form.CheckListBoxHtml->currentRow(), 1);

    // The ticked columns, in list order, become the page's columns; the
    // values are escaped.
    form.CheckListboxOptions(QStringLiteral("AbCdefg")); // id and Naam
    // Ticked means last record first; the page builder takes the opposite flag, hence the negation
    // below.
    form.ChkBoxReversed->setChecked(true);
    TDBGrid grid;
    grid.SetDataSet(ds.get());
    QStringList page;
    DatasetToHtmlPage(QStringLiteral("Records"), QString::fromLatin1(CssTavoMain), &grid,
                      form.CheckListBoxHtml, false, !form.ChkBoxReversed->isChecked(), page);
    const QString text = page.join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Visser &lt;b&gt;")));
    EXPECT_FALSE(text.contains(QStringLiteral("Visser <b>")));
    EXPECT_LT(text.indexOf(QStringLiteral("<b>id</b>")), text.indexOf(QStringLiteral("<b>Naam</b>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<b>Datum</b>")));
    EXPECT_LT(text.indexOf(QStringLiteral("Bakker")), text.indexOf(QStringLiteral("Visser"))); // last first
}

TEST(DatasetFilterDialog, HasItsListAndOk)
{
    TFormDBFilter form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tekstfilter"));
    EXPECT_EQ(form.objectName(), QStringLiteral("FormDBFilter"));
    // open() returns at once where exec() would wait for the user, so the button can be clicked
    // from here.
    form.open();
    form.BitBtn1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace
