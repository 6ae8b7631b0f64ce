// The record panel beside the main grid in the running program: it shows
// the grid's current record, follows the grid, takes edits typed into it
// and posts them through the record navigator into the register.

#include "mainwindow/demoprogram.h"

#include "database/callbacks.h"
#include "database/datamoduletavo.h"
#include "database/gridcommands_ui.h"
#include "database/gridpage_ui.h"
#include "database/gridselection.h"
#include "database/maingrid_ui.h"
#include "database/recordpanel_ui.h"
#include "database/streamquery.h"
#include "foundation/datasetexport.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/recordeditor_ui.h"
#include "foundation/userlog.h"
#include "foundation/vekcombobox_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "webportal/linktree.h"
#include "webportal/linktreedocument.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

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

// The pick boxes over the document rows are made when a cell first needs
// one: each then shows over its cell with the values kept for it, the
// others hidden; an editable box shows the cell's text. Leaving the edit
// hides them.
TEST_F(RecordPanelProgramTest, PickBoxesOpenOverTheirCellsWhenFirstNeeded)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    TRecordPanel* panel = form->RecordPanelWidget();
    QTableWidget* grid = panel->Grid();
    EXPECT_FALSE(panel->EditorsMade());
    EXPECT_EQ(form->findChild<QComboBox*>("ComboBoxDBAan"), nullptr);
    const QStringList contacts = panel->BoxItems("ComboBoxDBAan");
    EXPECT_TRUE(contacts.contains(ds.FieldByName("aan")->AsString())) << contacts.join('|').toStdString();

    grid->setFocus();
    grid->setCurrentCell(kRowBetr, 1);
    panel->StringGridDBDblClick();
    ASSERT_EQ(ds.State(), DatasetState::Edit);
    for (int row : {kRowS, kRowOwn, kRowAan})
        ASSERT_TRUE(panel->RowEditable(row)) << row;
    const struct
    {
        int row;
        const char* box;
    } cases[] = {{kRowPrnr, "ComboBoxDBPrnr"},
                 {kRowS, "ComboBoxDBState"},
                 {kRowOwn, "ComboBoxDBOwn"},
                 {kRowAan, "ComboBoxDBAan"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        panel->StringGridDBSelectCell(1, c.row);
        QApplication::processEvents();
        auto* box = form->findChild<QComboBox*>(c.box);
        ASSERT_NE(box, nullptr);
        // A row the office's settings keep read-only opens no box.
        if (!panel->RowEditable(c.row)) {
            EXPECT_FALSE(box->isVisible());
            continue;
        }
        EXPECT_TRUE(box->isVisible());
        EXPECT_GT(box->count(), 0);
        const QRect cell = grid->visualRect(grid->model()->index(c.row, 1));
        EXPECT_EQ(box->x(), cell.left());
        EXPECT_EQ(box->width(), cell.width());
        if (box->isEditable()) {
            EXPECT_EQ(box->currentText(), panel->Cell(c.row));
        }
        for (const auto& other : cases)
            if (other.box != c.box) {
                EXPECT_FALSE(form->findChild<QComboBox*>(other.box)->isVisible()) << other.box;
            }
        if (c.row == kRowAan) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            EXPECT_EQ(items, contacts);
            tavotest::saveScreenshot(*form, "recordpanel-pick-box");
        }
    }
    ds.Cancel();
    EXPECT_FALSE(form->findChild<QComboBox*>("ComboBoxDBAan")->isVisible());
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
    // Each drawing of the panel is a line of the user's log, written where
    // the log exists.
    QFile logFile(LocalPath(DefaultUserLogFile()));
    ASSERT_TRUE(logFile.open(QIODevice::Append)) << logFile.fileName().toStdString();
    logFile.close();
    const auto draws = [&logFile] {
        if (!logFile.open(QIODevice::ReadOnly))
            return -1;
        const int count = int(logFile.readAll().count("This is Showrecord"));
        logFile.close();
        return count;
    };
    const int before = draws();
    ASSERT_TRUE(ds.Edit());
    ds.FieldByName("thema")->SetAsString("Elders gezet");
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    QApplication::processEvents();
    EXPECT_EQ(queryOne(db(), "SELECT thema FROM i_nrs WHERE nummer = '" + nummer + "'"), "Elders gezet");
    // The panel shows the posted value, drawn once.
    TRecordPanel* panel = form->RecordPanelWidget();
    EXPECT_EQ(panel->Cell(panel->RowCount() - 1), "Elders gezet");
    EXPECT_EQ(draws() - before, 1);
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
    EXPECT_EQ(form->MainGrid()->ClickedKey().Menutitle, "Ingekomen");
    form->close();
}

// The grid's keys, wheel and columns: a held key makes the record's files
// and panel wait until it is let go; a wheel notch moves the current record
// by the system's wheel lines; entering a column is traced.
TEST_F(RecordPanelProgramTest, GridKeysWheelAndColumnEnter)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    form->SetOnlyThisPrnr(false);
    QApplication::processEvents();
    ASSERT_GE(ds.RecordCount(), 1 + QApplication::wheelScrollLines());
    QStringList traces;
    TavoHooks hooks;
    hooks.traceLine = [&traces](const QString& text) { traces << text; };
    InstallHooks(hooks);

    grid->setFocus();
    ds.First();
    QTest::keyPress(grid, Qt::Key_Down);
    EXPECT_TRUE(form->DatasetCallbacks()->FDBGrid1KeyDown);
    QTest::keyRelease(grid, Qt::Key_Down);
    EXPECT_FALSE(form->DatasetCallbacks()->FDBGrid1KeyDown);
    EXPECT_EQ(ds.RecNo(), 2);

    // Down one notch, then half a notch twice (a touchpad) back up.
    const QPoint at = grid->viewport()->rect().center();
    auto wheel = [&](int delta, int sideways = 0) {
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), {}, {sideways, delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    wheel(-120);
    EXPECT_EQ(ds.RecNo(), 2 + QApplication::wheelScrollLines());
    wheel(60);
    EXPECT_EQ(ds.RecNo(), 2 + QApplication::wheelScrollLines());
    wheel(60);
    EXPECT_EQ(ds.RecNo(), 2);
    // A sideways turn leaves the record where it is.
    wheel(0, -120);
    EXPECT_EQ(ds.RecNo(), 2);

    const int betr = columnOf(grid, "betr");
    grid->setCurrentIndex(grid->model()->index(0, betr));
    EXPECT_TRUE(traces.contains(QStringLiteral("DBGrid1ColEnter: Entered column %1:%2")
                                    .arg(betr)
                                    .arg(grid->model()->headerData(betr, Qt::Horizontal).toString())))
        << traces.join('|').toStdString();
    hooks.traceLine = &programlog::TraceLine;
    InstallHooks(hooks);

    // The grid-bound commands rest while another page is shown, and come
    // back as they were.
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    QAction* filter = form->findChild<QAction*>("ActionFilterSwitch");
    QAction* searchDoc = form->findChild<QAction*>("ActionSearchDoc2");
    auto* box = form->findChild<QComboBox*>("ComboboxTextSearch");
    ASSERT_TRUE(filter && searchDoc && box);
    ASSERT_TRUE(filter->isEnabled());
    pages->setCurrentIndex(1);
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_FALSE(searchDoc->isEnabled());
    EXPECT_FALSE(box->isEnabled());
    // A command's own rules while it rests decide its state on return.
    searchDoc->setEnabled(false);
    EXPECT_FALSE(searchDoc->isEnabled());
    filter->setEnabled(false);
    filter->setEnabled(true);
    EXPECT_FALSE(filter->isEnabled());
    pages->setCurrentIndex(0);
    EXPECT_TRUE(filter->isEnabled());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(searchDoc->isEnabled());
    searchDoc->setEnabled(true);

    // "Zoek Doc" tells how many files the document has.
    searchDoc->trigger();
    EXPECT_TRUE(form->StatusText().startsWith("Ingekomen gevonden:")) << form->StatusText().toStdString();
    // "Zoek Document" lists them without opening one, and rests with the grid.
    QAction* findDocs = form->findChild<QAction*>("PopUpDocsFind");
    ASSERT_NE(findDocs, nullptr);
    form->Status().Userinfo("-");
    findDocs->trigger();
    EXPECT_TRUE(form->StatusText().startsWith("Ingekomen gevonden:")) << form->StatusText().toStdString();
    pages->setCurrentIndex(1);
    EXPECT_FALSE(findDocs->isEnabled());
    pages->setCurrentIndex(0);
    EXPECT_TRUE(findDocs->isEnabled());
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

    // The status column's title brings the hidden status filter back.
    QAction* filterState = form->findChild<QAction*>("ActionShowFilterState");
    auto* statePanel = form->findChild<QWidget*>("PanelState");
    filterState->setChecked(false);
    ASSERT_TRUE(statePanel->isHidden());
    clickTitle("s", Qt::NoModifier);
    EXPECT_FALSE(statePanel->isHidden());
    EXPECT_TRUE(filterState->isChecked());
    form->close();
}

} // namespace

namespace {

// Answers the next modal dialog with a combobox: the text chosen, OK.
void answerNextComboDialog(const QString& text)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* box = dialog->findChild<QComboBox*>())
            box->setEditText(text);
        dialog->accept();
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

void selectRows(TDBGrid* grid, Dataset& ds, const QStringList& numbers)
{
    grid->ClearSelectedRows();
    for (const QString& n : numbers) {
        ASSERT_TRUE(ds.Locate("nummer", n)) << n.toStdString();
        grid->SetCurrentRowSelected(true);
    }
}

QAction* fieldCommand(TFormPIndex* form, const char* name)
{
    auto* menu = form->findChild<QMenu*>("MenuRecordsWijzigen");
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    auto* action = menu->findChild<QAction*>(name);
    return action && action->isVisible() ? action : nullptr;
}

// "X Afgehandeld" on three selected documents stores "Z" in the three and
// leaves the fourth alone; an empty selection changes nothing.
TEST_F(RecordPanelProgramTest, StatusCommandOnThreeSelectedRows)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    QAction* done = fieldCommand(form, "DBGridFieldChangeStateToZ");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), "X Afgehandeld");
    // Nothing selected: nothing changes.
    grid->ClearSelectedRows();
    done->trigger();
    EXPECT_EQ(queryOne(db(), "SELECT COUNT(*) FROM i_nrs WHERE s = 'Z'"), "0");

    selectRows(grid, ds, {"000001", "000002", "000004"});
    done->trigger();
    EXPECT_EQ(queryOne(db(), "SELECT GROUP_CONCAT(nummer ORDER BY nummer) FROM i_nrs WHERE s = 'Z'"),
              "000001,000002,000004");
    EXPECT_EQ(queryOne(db(), "SELECT s FROM i_nrs WHERE nummer = '000003'"), "D");
    // The contact command is not offered on the actions stream.
    form->findChild<QAction*>("ActionTaak")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(fieldCommand(form, "DBGridFieldChangeTo"), nullptr);
    EXPECT_NE(fieldCommand(form, "DBGridFieldChangeTheme"), nullptr);
    form->close();
}

// "Wijzig project" moves a document's files to the other project; when the
// second file cannot be moved the first comes back, the record keeps its
// project and the user is told. Without the obstacle the move succeeds.
TEST_F(RecordPanelProgramTest, ProjectChangeMovesFilesOrRollsBack)
{
    sandbox.writeFile("Tavodrive/Ingekomen/1001 Woonhuis De Linde/1001i000002.pdf", "pdf\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    ASSERT_TRUE(ds.Locate("nummer", "000002"));
    form->RecordFileList().FindDocsInTreeviewfiles();
    const QStringList files = form->RecordFileList().RecordFiles();
    ASSERT_EQ(files.size(), 2) << files.join('|').toStdString();
    const QString secondName = files[1].section('\\', -1).replace("1001", "1002");
    const QString blocker = "Tavodrive/Ingekomen/1002 Kantoor Havenstraat/" + secondName;
    sandbox.writeFile(blocker, "bezet\n");

    selectRows(grid, ds, {"000002"});
    QAction* change = fieldCommand(form, "DBGridFieldChangePrnr");
    ASSERT_NE(change, nullptr);
    answerNextComboDialog("1002 Kantoor Havenstraat");
    change->trigger();
    EXPECT_EQ(queryOne(db(), "SELECT prnr FROM i_nrs WHERE nummer = '000002'"), "1001");
    for (const QString& f : files)
        EXPECT_TRUE(QFile::exists(LocalPath(f))) << f.toStdString();
    EXPECT_FALSE(
        QFile::exists(LocalPath(QString(files[0])
                                    .replace("1001", "1002")
                                    .replace("1002 Woonhuis De Linde", "1002 Kantoor Havenstraat"))));
    EXPECT_TRUE(ui.MessageTexts().contains("error moving:" + files[1]))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(form->StatusText().startsWith("Fout bij bestanden verplaatsen van document nr 000002: "))
        << form->StatusText().toStdString();

    QFile::remove(sandbox.root() + "/" + blocker);
    selectRows(grid, ds, {"000002"});
    answerNextComboDialog("1002 Kantoor Havenstraat");
    change->trigger();
    EXPECT_EQ(queryOne(db(), "SELECT prnr FROM i_nrs WHERE nummer = '000002'"), "1002");
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Ingekomen/1002 Kantoor Havenstraat/1002i000002.pdf"));
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Ingekomen/1002 Kantoor Havenstraat/1002i000002.txt"));
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/Ingekomen/1001 Woonhuis De Linde/1001i000002.txt"));
    EXPECT_EQ(form->StatusText(), "Bestanden van 1 records succesvol verplaatst");
    form->close();
}

} // namespace

namespace {

QAction* windowAction(TFormPIndex* form, const char* name)
{
    for (QAction* a : form->findChildren<QAction*>(name))
        return a;
    return nullptr;
}

// Three lines pasted from the clipboard become three rows from the selected
// column on; a line that fails adds nothing, is reported with its number,
// and the lines before it stay.
TEST_F(RecordPanelProgramTest, PasteLinesFromTheClipboard)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    grid->SetSelectedIndex(0);
    QAction* paste = windowAction(form, "ActionPasteClipboardToGrid1");
    ASSERT_NE(paste, nullptr);
    QApplication::clipboard()->setText("000010\tb\t1001\r\n000011\te\t1001\r\n000012\tv\t1001\r\n");
    paste->trigger();
    EXPECT_EQ(
        queryOne(
            db(),
            "SELECT GROUP_CONCAT(CONCAT(nummer, lt) ORDER BY nummer) FROM i_nrs WHERE nummer >= '000010'"),
        "000010b,000011e,000012v");
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();

    // The second line takes a number that is there already.
    QApplication::clipboard()->setText("000013\tb\t1001\n000011\tb\t1001\n000014\tb\t1001\n");
    paste->trigger();
    EXPECT_EQ(
        queryOne(db(), "SELECT GROUP_CONCAT(nummer ORDER BY nummer) FROM i_nrs WHERE nummer >= '000010'"),
        "000010,000011,000012,000013");
    EXPECT_TRUE(ui.MessageTexts().contains("Fout bij regel 2 (000011\tb\t1001)"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(form->StatusText(), "Fout bij regel 2 (000011\tb\t1001)");
    form->close();
}

// A project number with anything but digits, "-" and "_" makes no project
// and no folder; a good one makes both, and the structure file.
TEST_F(RecordPanelProgramTest, NewProjectRefusesAHostileNumber)
{
    sandbox.writeFile("programdata/Velkaro/tavo/company.ini", "[Company]\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    ProgramSettings().Files.ThisCompanyDataPath = sandbox.root() + "/company/tavodata.ini";
    QAction* add = windowAction(form, "ActionProjectNew");
    ASSERT_NE(add, nullptr);
    const QStringList before = QDir(sandbox.tavodrive()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* hostile : {"..\\..\\x Kwaad", "1234/.. Kwaad", "../1234 Kwaad"}) {
        ui.Clear();
        ui.AnswerInput(QString::fromLatin1(hostile));
        add->trigger();
        EXPECT_TRUE(ui.MessageTexts().join('|').contains("kon niet gemaakt worden")) << hostile;
    }
    EXPECT_EQ(queryOne(db(), "SELECT COUNT(*) FROM projstat"), "2");
    EXPECT_EQ(QDir(sandbox.tavodrive()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFileInfo::exists(sandbox.root() + "/x"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Index/x"));

    ui.Clear();
    ui.AnswerInput("1003 Nieuwe school");
    add->trigger();
    EXPECT_EQ(queryOne(db(), "SELECT promschr FROM projstat WHERE prnr = '1003'"), "Nieuwe school");
    EXPECT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Index/1003 Nieuwe school"))
        << ui.MessageTexts().join('|').toStdString();
    QFile structure(sandbox.root() + "/company/structure.txt");
    ASSERT_TRUE(structure.open(QIODevice::ReadOnly));
    // A new project has no status yet: not in the structure file.
    const QByteArray text = structure.readAll();
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF")) << text.toStdString();
    EXPECT_TRUE(text.contains("\t1001 Woonhuis De Linde\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("1003"));
    form->close();
}

// A new project gets the office's folder set, its folder is offered by the
// project box at once, and it becomes the current project, so the user works
// on in it.
TEST_F(RecordPanelProgramTest, ANewProjectBecomesTheCurrentProject)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    auto* box = form->findChild<TVekComboboxList*>("ComboBoxListPrnr");
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->AllItems().contains("1003 Testproject"));
    QAction* add = windowAction(form, "ActionProjectNew");
    ASSERT_NE(add, nullptr);
    ui.AnswerInput("1003 Testproject");
    add->trigger();
    QTest::qWait(700); // the project box's delayed change
    // The index folder carries the name; the stream folders the number.
    EXPECT_TRUE(QFileInfo(sandbox.tavodrive() + "/Index/1003 Testproject").isDir());
    for (const char* root : {"Tekst", "Ingekomen", "Werk", "Publ", "Historie", "Scans"})
        EXPECT_TRUE(QFileInfo(sandbox.tavodrive() + "/" + root + "/1003").isDir()) << root;
    EXPECT_FALSE(ui.MessageTexts().join('|').contains("Niet gemaakt"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(box->AllItems().contains("1003 Testproject")) << box->AllItems().join('|').toStdString();
    EXPECT_EQ(box->currentText(), "1003 Testproject");
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyLastProject, "1003 Testproject");
    EXPECT_FALSE(form->StatusText().contains("Onbekend")) << form->StatusText().toStdString();
    tavotest::saveScreenshot(*form, "recordpanel-newproject");
    form->close();
}

// The selection as CSV in a folder, and every table backed up through the
// menu into the user's temporary folder.
TEST_F(RecordPanelProgramTest, CsvExportAndBackup)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    DBGridMarkAll(grid, true);
    auto* commands = form->findChild<TGridCommands*>();
    ASSERT_NE(commands, nullptr);
    const QString file = commands->ExportCsv(sandbox.root() + "/Bureaublad");
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << file.toStdString();
    const QList<QByteArray> lines = csv.readAll().split('\n');
    EXPECT_EQ(lines.size(), 1 + 4 + 1); // title, four documents, end
    EXPECT_TRUE(lines[1].startsWith("\"000001\";")) << lines[1].toStdString();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains(
        "5 regels opgeslagen als \"TavoCsvExport.csv\" op het bureaublad"))
        << ui.MessageTexts().join('|').toStdString();

    windowAction(form, "ActionTavoBackupAll")->trigger();
    const QString temp = LocalPath(commands->ExportFolder());
    EXPECT_TRUE(QFile::exists(temp + "/i_nrs.xml")) << temp.toStdString() << form->StatusText().toStdString()
                                                    << ui.MessageTexts().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(temp + "/projstat.xml"));
    EXPECT_TRUE(form->StatusText().startsWith("Backup: ")) << form->StatusText().toStdString();
    form->close();
}

} // namespace

namespace {

// "Mijn selecties": the current project's actions and documents of the
// user (initials PK) and the four counts.
TEST_F(RecordPanelProgramTest, MySelectionsFilterOnTheUsersInitials)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    windowAction(form, "ActionMyDocsIn")->trigger();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    QStringList numbers;
    for (ds.First(); !ds.Eof(); ds.Next())
        numbers << ds.FieldByName("nummer")->AsString();
    EXPECT_EQ(numbers, QStringList({"000001", "000004"}));
    EXPECT_EQ(form->StatusText(), "column:own");

    windowAction(form, "ActionMyTotals")->trigger();
    EXPECT_TRUE(ui.MessageTexts().contains("Voor PK: 1 Taken, 1 Acties, 2 Inkomende, 1 Uitgaande"))
        << ui.MessageTexts().join('|').toStdString();
    // The last view is the outgoing register filtered on the user.
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    EXPECT_EQ(ds.RecordCount(), 1);
    form->close();
}

} // namespace

namespace {

// "Mijn Projecten +/-" adds the project to the user's set and takes it out
// again; the grid shows own projects in bold.
TEST_F(RecordPanelProgramTest, OwnProjectsToggle)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    windowAction(form, "ActionProjectAdmin")->trigger();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Locate("prnr", "1002"));
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    ProgramSettings().ThisUser.Edit()->MyProjectsSet = "1001";
    QAction* toggle = windowAction(form, "MyProjectsToggle");
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyProjectsSet, "1001,1002");
    EXPECT_EQ(form->StatusText(), "Mijn Projecten:1001,1002");
    const int row = ds.RecNo() - 1;
    const QVariant font = grid->model()->data(grid->model()->index(row == 0 ? 1 : 0, 0), Qt::FontRole);
    EXPECT_TRUE(font.isValid() && font.value<QFont>().bold());
    toggle->trigger();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyProjectsSet, "1001");

    // With picked records the current record's choice goes for each of them.
    auto own = [] {
        QStringList set = ProgramSettings().ThisUser.Get().MyProjectsSet.split(',', Qt::SkipEmptyParts);
        set.sort();
        return set;
    };
    grid->ClearSelectedRows();
    for (const char* prnr : {"1001", "1002"}) {
        ASSERT_TRUE(ds.Locate("prnr", prnr));
        grid->SetCurrentRowSelected(true);
    }
    ASSERT_EQ(form->GridSelection()->SelectedCount(), 2);
    toggle->trigger(); // 1002 is not in the set: both go in
    EXPECT_EQ(own(), (QStringList{"1001", "1002"}));
    toggle->trigger();
    EXPECT_EQ(own(), QStringList());
    form->close();
}

} // namespace

namespace {

// "Selecteer ongepubliceerd" selects the documents without a publication
// date after 2000-01-01; "Export XML" writes the stream's rows.
TEST_F(RecordPanelProgramTest, SelectUnpublishedAndExportXml)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("UPDATE i_nrs SET pdate = '2024-02-01' WHERE nummer IN ('000001', '000003')"));
    ASSERT_TRUE(q.exec("UPDATE i_nrs SET pdate = '1999-12-31' WHERE nummer = '000002'"));
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    windowAction(form, "ActionSelectUnpublished")->trigger();
    QStringList selected;
    for (const QByteArray& b : grid->SelectedRows())
        if (ds.GotoBookmark(b))
            selected << ds.FieldByName("nummer")->AsString();
    selected.sort();
    EXPECT_EQ(selected, QStringList({"000002", "000004"}));
    EXPECT_EQ(form->StatusText(), "( pdate > '1-1-2000')");

    windowAction(form, "ActionExportXml")->trigger();
    auto* commands = form->findChild<TGridCommands*>();
    ASSERT_NE(commands, nullptr);
    const QString file = LocalPath(commands->ExportFolder()) + "/ingekomen.xml";
    tavo::DataPacket packet;
    ASSERT_TRUE(tavo::LoadDataPacket(file, packet)) << file.toStdString();
    EXPECT_EQ(packet.rows.size(), 4);
    form->close();
}

// The expert commands "vrij" (the connection given free and taken again,
// back on the same row) and "WriteVersion" (the version in the status line).
TEST_F(RecordPanelProgramTest, ExpertFreeConnectionAndWriteVersion)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ds.SetRecNo(2);
    const QString nummer = ds.FieldByName("nummer")->AsString();
    QAction* free = windowAction(form, "BtnVrij");
    ASSERT_NE(free, nullptr);
    free->trigger();
    EXPECT_FALSE(form->Datamodule()->Connected());
    EXPECT_EQ(form->StatusText(), "Databaseverbinding vrijgegeven");
    free->trigger();
    EXPECT_TRUE(form->Datamodule()->Connected());
    EXPECT_EQ(form->StatusText(), "Databaseverbinding opgenomen");
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.FieldByName("nummer")->AsString(), nummer);

    windowAction(form, "ActionExpertWriteVersion")->trigger();
    EXPECT_TRUE(form->StatusText().startsWith("TAVO versie ")) << form->StatusText().toStdString();
    form->close();
}

// F2 opens the record editor on the current document; the status line
// marks its start and end; the navigator's buttons tell what they do.
TEST_F(RecordPanelProgramTest, RecordEditorOnF2AndNavigatorHints)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    QAction* edit = windowAction(form, "ActionEditRecord");
    ASSERT_NE(edit, nullptr);
    edit->trigger();
    EXPECT_EQ(form->StatusText(), "<F2>:Edit record...");
    TFormDBEdit* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<TFormDBEdit*>(w); e && e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr) << form->StatusText().toStdString();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Wijzig Ingekomen");
    editor->reject();
    QApplication::processEvents();
    EXPECT_EQ(form->StatusText(), "<F2>:End Edit record");

    auto* navigator = form->findChild<TGridPage*>("GridPage")->DBNavigator1;
    QStringList hints;
    for (NavigatorButton b :
         {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh})
        hints << navigator->Button(b)->toolTip();
    EXPECT_EQ(hints, (QStringList{"Eerste record", "Vorige record", "Volgende record", "Laaste record",
                                  "Invoegen record", "Wis record", "Edit record", "Bevestig edit",
                                  "Afbreken edit", "Ververs data"}));
    form->close();
}

// "Selecteer Thema's" selects the records whose theme is ticked in the web
// index, below its focused node, whole theme or first word, any case.
TEST_F(RecordPanelProgramTest, SelectTheThemesTickedInTheWebIndex)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("UPDATE i_nrs SET thema = 'Fundering' WHERE nummer = '000001'"));
    ASSERT_TRUE(q.exec("UPDATE i_nrs SET thema = 'fundering palen' WHERE nummer = '000002'"));
    ASSERT_TRUE(q.exec("UPDATE i_nrs SET thema = 'Dak' WHERE nummer = '000003'"));
    ASSERT_TRUE(q.exec("UPDATE i_nrs SET thema = 'Funderingen' WHERE nummer = '000004'"));
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->findChild<TGridPage*>("GridPage")->DBGrid1;
    auto selected = [&] {
        QStringList numbers;
        for (const QByteArray& b : grid->SelectedRows())
            if (ds.GotoBookmark(b))
                numbers << ds.FieldByName("nummer")->AsString();
        numbers.sort();
        return numbers;
    };
    QAction* select = windowAction(form, "ActionSetSelect");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->toolTip(), "Selecteer gecheckte Thema's");

    // Nothing ticked: nothing selected, and the user is told.
    select->trigger();
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(form->StatusText(), "Geen thema's aangevinkt in de WebIndex");

    TLinkTree& tree = form->Portal().WebIndex().tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Ingekomen", "", "Ingekomen", ""));
    TVTNode* fundering = tree.addChild(top, TNodeData("Fundering", "", "Ingekomen/Fundering", ""));
    tree.addChild(top, TNodeData("Dak", "", "Ingekomen/Dak", ""));
    TVTNode* other = tree.addChild(nullptr, TNodeData("Uitgegaan", "", "Uitgegaan/Dak", ""));
    tree.setCheckState(fundering, checkstate::Checked);
    tree.setCheckState(other, checkstate::Checked); // not below the focused node
    tree.setFocusedNode(top);
    select->trigger();
    EXPECT_EQ(selected(), QStringList({"000001", "000002"}));
    EXPECT_EQ(form->StatusText(), "2 records geselecteerd (1 thema's)");
    form->close();
}

} // namespace

namespace {

// A mail item's name fills date, contact and subject, and the contact is
// looked up among the contacts of all projects.
TEST_F(RecordPanelProgramTest, MailNameFillsThePanelAndSearchesTheContact)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    TRecordPanel* panel = form->RecordPanelWidget();
    panel->StringGridDBPutFilename("C:\\Tavoport\\20240301;Stevig;Re planning@x.msg");
    EXPECT_EQ(panel->Cell(kRowAan), "Stevig");
    EXPECT_EQ(panel->Cell(kRowBetr), "Re planning@x");
    // In the date form of the program, so that it reads back into the row.
    EXPECT_EQ(panel->Cell(kRowDatum), QDate(2024, 3, 1).toString(DatasetFormatSettings().dateFormat));
    auto* search = form->findChild<QLineEdit*>("Editznaam1");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->text(), "Stevig");
    form->close();
}

} // namespace
