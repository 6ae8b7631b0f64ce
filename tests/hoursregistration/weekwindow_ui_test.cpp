// The week planner driven by mouse and keys, on its own and inside the week
// window against the test MariaDB; a picture of a filled week.

#include "foundation/dbgrid_ui.h"
#include "foundation/formatsettings.h"
#include "foundation/recordeditor_ui.h"
#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/formdataselect_ui.h"
#include "hoursregistration/formkcodes_ui.h"
#include "hoursregistration/formquery1_ui.h"
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/hoursdemo.h"
#include "hoursregistration/weekplanner_ui.h"
#include "settings/appinfo_ui.h"
#include "settings/globals.h"

#include "database/callbacks.h"
#include "database/schema.h"
#include "database/sleepwatcher.h"
#include "platform/userinteraction.h"
#include "settings/settingsobjects.h"

#include "hoursdatabasetest.h"
#include "support/filewrites.h"
#include "support/gridclick.h"
#include "support/screenshot.h"
#include "support/urendialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Sends hand-made mouse and key events to the week planner, the week window and the budgets
// window, and compares signals, widget texts and database rows with what a user should get. The
// events go through sendEvent, so a handler has finished when the helper returns and the next line
// may look at its result. Window tests prepare their rows, open the window, act, and read the
// table back with firstColumn. A modal dialog is answered from a timer started before the call
// that opens it, or by a ScriptedUrenDialogs callback that takes the place of its loop.
void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(type, pos, target->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// Press at `from`, move in steps to `to`, release there.
void drag(TWeekPlanner& p, QPoint from, QPoint to)
{
    // The steps are taken from the full distance, multiplied before it is divided, so rounding
    // does not add up and the fourth one lands exactly on the target. The release carries an empty
    // button state, as Qt reports it once the button is up.
    QWidget* vp = p.viewport();
    mouse(vp, QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 4; ++i)
        mouse(vp, QEvent::MouseMove, from + (to - from) * i / 4);
    mouse(vp, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Keys go to the planner itself, mouse events to its viewport; that is where a scroll area
// receives them.
void key(TWeekPlanner& p, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(&p, &e);
}

// The point is in the viewport's coordinates, where drag sends its events. A cell that is scrolled
// out of sight lies outside the visible part, so tests scroll before they drag.
QPoint cellCentre(const TWeekPlanner& p, int position, int cell)
{
    return p.CellRect(position, cell).center();
}

} // namespace

// A planner without window or database. A position is a day counted from Monday 14 December 2026,
// a cell is a quarter hour, and the end cell is exclusive: A lies on Tuesday in cells 32 to 36,
// 08:00 to 09:00, and B on Friday in cells 40 to 44, 10:00 to 11:00.
class Planner : public ::testing::Test
{
protected:
    // Size, day and scroll position are fixed, because the tests turn cells and blocks into
    // pixels. Cell 28 is 07:00, which brings both blocks into view.
    void SetUp() override
    {
        planner.resize(1000, 760);
        planner.SetDay(QDate(2026, 12, 14));
        planner.SetItems({{"A", 1, 32, 36, "<b>1001</b> 20: <b>1,00</b>", "Ontwerp", 0},
                          {"B", 4, 40, 44, "<b>1002</b> 90: <b>1,00</b>", "", 0}});
        planner.show();
        planner.ScrollToCell(28);
    }
    TWeekPlanner planner;
};

TEST_F(Planner, MouseSelectsASpanAndMovesAndStretchesBlocks)
{
    // The spies collect what the planner reports. It also takes a change over by itself: nobody
    // answers itemChanged here, yet the later drags start from the new rectangles.
    QSignalSpy selected(&planner, &TWeekPlanner::selectionDone);
    QSignalSpy changed(&planner, &TWeekPlanner::itemChanged);

    // The cell under the release belongs to the selection, so a drag from 40 to 43 reports 40 to
    // 44, the hour from 10:00 to 11:00.
    drag(planner, cellCentre(planner, 2, 40), cellCentre(planner, 2, 43));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0], (QList<QVariant>{2, 40, 44}));
    EXPECT_TRUE(changed.isEmpty());

    // the body of A dragged two days on and an hour later
    const QPoint body = planner.ItemRect("A").center();
    // Two column widths and four cell heights take A from day 1 to day 3 and from 32-36 to 36-40,
    // its length unchanged. The dragged block is the selected one afterwards.
    drag(planner, body, body + QPoint(2 * planner.CellRect(0, 0).width(), 4 * planner.CellHeight()));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0], (QList<QVariant>{"A", 3, 36, 40}));
    EXPECT_EQ(planner.SelectedItem(), "A");

    // the bottom edge of B pulled down two quarters, its top edge up one
    QRect b = planner.ItemRect("B");
    // A press one pixel inside an edge takes hold of that edge alone. The end goes from 44 to 46
    // while the begin stays at 40; then the begin goes to 39 while the end stays at 46. The
    // rectangle is read again in between, because the block has grown.
    drag(planner, QPoint(b.center().x(), b.bottom() - 1),
         QPoint(b.center().x(), b.bottom() - 1 + 2 * planner.CellHeight()));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1], (QList<QVariant>{"B", 4, 40, 46}));
    b = planner.ItemRect("B");
    drag(planner, QPoint(b.center().x(), b.top() + 1),
         QPoint(b.center().x(), b.top() + 1 - planner.CellHeight()));
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[2], (QList<QVariant>{"B", 4, 39, 46}));

    // a click without moving changes nothing
    mouse(planner.viewport(), QEvent::MouseButtonPress, planner.ItemRect("B").center());
    mouse(planner.viewport(), QEvent::MouseButtonRelease, planner.ItemRect("B").center(), Qt::NoButton);
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(Planner, KeysMoveTheCursorAndTheSelectedBlock)
{
    QSignalSpy changed(&planner, &TWeekPlanner::itemChanged);
    QSignalSpy inserted(&planner, &TWeekPlanner::insertRequested);
    QSignalSpy deleted(&planner, &TWeekPlanner::deleteRequested);

    // Two steps with Shift stretch 40-41 to 40-43, which leaves the cursor in cell 42. The right
    // arrow takes that cell along to the next day, hence position 1 and begin 42.
    planner.SetSelection(0, 40, 41);
    key(planner, Qt::Key_Down, Qt::ShiftModifier);
    key(planner, Qt::Key_Down, Qt::ShiftModifier);
    key(planner, Qt::Key_Right);
    EXPECT_EQ(planner.SelPosition(), 1);
    EXPECT_EQ(planner.SelBegin(), 42) << "an arrow without Shift collapses the selection";
    planner.SetSelection(0, 40, 41);
    key(planner, Qt::Key_Down, Qt::ShiftModifier);
    key(planner, Qt::Key_Down, Qt::ShiftModifier);
    // Insert passes on the selection with its exclusive end and stores nothing itself; making an
    // entry of it is left to the receiver of the signal.
    key(planner, Qt::Key_Insert);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0], (QList<QVariant>{0, 40, 43}));

    // Control moves the whole block, by a quarter hour or by a day; Control with Shift moves its
    // end alone. So 32-36 becomes 33-37, then the same on day 2, then 33-38.
    planner.SelectItem("A");
    key(planner, Qt::Key_Down, Qt::ControlModifier);
    key(planner, Qt::Key_Right, Qt::ControlModifier);
    key(planner, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[0], (QList<QVariant>{"A", 1, 33, 37}));
    EXPECT_EQ(changed[1], (QList<QVariant>{"A", 2, 33, 37}));
    EXPECT_EQ(changed[2], (QList<QVariant>{"A", 2, 33, 38}));
    // a block never shrinks below one quarter
    for (int i = 0; i < 10; ++i)
        key(planner, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    // Four of the ten presses shorten 33-38 to 33-34. The other six find the block at its
    // shortest, so the last reported change is still 33-34.
    EXPECT_EQ(changed.last(), (QList<QVariant>{"A", 2, 33, 34}));
    key(planner, Qt::Key_Delete);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0][0].toString(), "A");
    planner.UnselectAll();
    key(planner, Qt::Key_Delete);
    EXPECT_EQ(deleted.size(), 1) << "Delete without a block asks nothing";
}

TEST_F(Planner, BalloonsShowTheTimesAndTheText)
{
    // Cells count from midnight, so 42 is 10:30, and 96 is shown as 24:00 and not as 00:00. Markup
    // in the text is dropped. Text of blanks alone counts as empty; the word put in its place has
    // escaped brackets, since the balloon is rich text and would take them for a tag. An unknown
    // id gives no balloon.
    planner.SetItems({{"A", 1, 32, 42, "a", "Overleg <b>bouw</b>", 3}, {"B", 2, 95, 96, "b", "  ", 0}});
    EXPECT_EQ(planner.BalloonText("A"), "<b>08:00 - 10:30</b><br>Overleg bouw");
    EXPECT_EQ(planner.BalloonText("B"), "<b>23:45 - 24:00</b><br>&lt;leeg&gt;");
    EXPECT_EQ(planner.BalloonText("C"), "");
}

TEST_F(Planner, OverlappingBlocksShareTheDay)
{
    planner.SetItems(
        {{"A", 1, 32, 40, "a", "", 0}, {"B", 1, 36, 44, "b", "", 0}, {"C", 1, 44, 48, "c", "", 0}});
    // A and B have cells 36 to 40 in common and share the width of the day. C begins at 44, where
    // B ends, and with an exclusive end that is no overlap.
    const QRect a = planner.ItemRect("A"), b = planner.ItemRect("B"), c = planner.ItemRect("C");
    EXPECT_FALSE(a.intersects(b));
    EXPECT_LT(a.width(), planner.CellRect(1, 0).width() / 2 + 1);
    EXPECT_GT(c.width(), planner.CellRect(1, 0).width() - 10) << "a block alone takes the whole day";
    // Quarters that two blocks cover count once: 32 to 48 is 16 of the day's 96 cells, about 16.67
    // percent, though the three lengths add up to 8 + 8 + 4 = 20.
    EXPECT_NEAR(planner.Completion(1), 100.0 * 16 / 96, 1e-9);
}

// ---- the week window on the test database ----

class WeekWindow : public tavotest::HoursDemoTest
{
protected:
    // Opens the week of Monday 14 December 2026 for the given initials; the date passed is the
    // Wednesday. Rows that should be in the first picture must be in the database before this
    // call. The window works on the settings shared by the run, so a switch that one test leaves
    // on is seen by the next window.
    std::unique_ptr<TFormUrenInput> open(const QString& user)
    {
        auto w = std::make_unique<TFormUrenInput>(module, ProgramSettings().Switches,
                                                  ProgramSettings().Database, user);
        w->resize(1400, 860);
        w->show();
        w->Start(QDate(2026, 12, 16));
        return w;
    }
    // Picks a project or cost code as a user does: a click on its row in the
    // projects or budgets grid.
    void choose(TFormUrenInput& w, const char* box, const QString& code)
    {
        // The project has to be chosen before the cost code, because the cost codes offered are
        // those of the chosen project. A failed ASSERT in this helper leaves the helper and not
        // the calling test.
        const bool project = QByteArray(box) == "ComboBoxListPrnr";
        auto* grid = w.findChild<QTableView*>(project ? "DBGridProj" : "DBGridBudg");
        ASSERT_TRUE(grid);
        clickRow(grid, project ? "prnr" : "kcode", code);
        auto* combo = w.findChild<QComboBox*>(box);
        ASSERT_TRUE(combo);
        ASSERT_TRUE(combo->currentText().startsWith(code + ' ')) << combo->currentText().toStdString();
    }
    static void clickRow(QTableView* grid, const QString& field, const QString& value)
    {
        tavotest::ClickRow(grid, field, value);
    }
    // The hours grid's cell in the column titled `title` of the first row
    // that shows `text`; invalid when there is none.
    static QModelIndex hoursCell(QAbstractItemModel* model, const QString& title, const QString& text)
    {
        // The text is searched in all columns, while the result lies in the titled one:
        // "Teamoverleg" with the title "uren" gives the hours cell of that row. A title that does
        // not exist leaves the column at -1, and the row loop does not start.
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title)
                column = c;
        for (int r = 0; r < model->rowCount() && column >= 0; ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->data(model->index(r, c)).toString() == text)
                    return model->index(r, column);
        return {};
    }
    // The description is put into the statement unchanged, so it has to be free of quotes. It
    // should also be unique: several matches give the first one returned, none gives an empty id.
    QString idOf(const QString& omschr)
    {
        const QStringList ids = firstColumn("select tavoid from urenopgv where omschr = '" + omschr + "'");
        return ids.value(0);
    }

    // Declared before the scope, so that the scope is taken down first and does not outlive the
    // object it points at.
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope{&ui};
};

TEST_F(WeekWindow, AnEntryDraggedToAnotherDayIsStoredWithItsNewTimes)
{
    auto w = open("PK");
    TWeekPlanner& p = *w->Planner();
    EXPECT_EQ(p.Items().size(), 13);
    EXPECT_TRUE(w->ManagementMode());
    EXPECT_FALSE(w->ReadOnly());
    p.ScrollToCell(28);

    // Tuesday 08:00-09:00 "Overleg opdrachtgever" (42 km) to Saturday 09:00
    const QString id = idOf("Overleg opdrachtgever");
    const QPoint body = p.ItemRect(id).center();
    // Four columns on and four cells down make Saturday 09:00. The costs are those of one hour and
    // 42 km: 50 + 42 * 0.19 = 57.98 internally, 60 externally.
    drag(p, body, body + QPoint(4 * p.CellRect(0, 0).width(), 4 * p.CellHeight()));
    EXPECT_EQ(firstColumn("select concat(startdt, '|', einddt, '|', uren, '|', round(intern, 2), '|', "
                          "extern) from urenopgv "
                          "where tavoid = '" +
                          id + "'"),
              QStringList{"2026-12-19 09:00:00|2026-12-19 10:00:00|1|57.98|60"});

    // and stretched by keys: half an hour more, hours and costs follow
    p.SelectItem(id);
    // Two quarters more make 1.5 hours: 75 + 7.98 = 82.98. The travel costs stay as they were,
    // since they hang on the kilometres alone.
    key(p, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    key(p, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(firstColumn(
                  "select concat(einddt, '|', uren, '|', round(kosttot, 2)) from urenopgv where tavoid = '" +
                  id + "'"),
              QStringList{"2026-12-19 10:30:00|1.5|82.98"});
    EXPECT_EQ(p.Items().size(), 13);
    EXPECT_TRUE(ui.Problems().isEmpty());
}

TEST_F(WeekWindow, InsertStoresTheSelectionAndRefusesAClosedBudget)
{
    auto w = open("PK");
    TWeekPlanner& p = *w->Planner();
    p.ScrollToCell(28);
    choose(*w, "ComboBoxListPrnr", "1001");
    choose(*w, "ComboBoxListKcode", "20");
    // Day 6 is the Sunday, and cells 40 up to and including 47 are eight quarters, 10:00 to 12:00.
    // The entry takes project and cost code from the two boxes and the employee from the window.
    drag(p, cellCentre(p, 6, 40), cellCentre(p, 6, 47));
    key(p, Qt::Key_Insert);
    EXPECT_EQ(firstColumn("select concat(startdt, '|', einddt, '|', pers, '|', prnr, '|', kcode, '|', uren) "
                          "from urenopgv where startdt >= '2026-12-20'"),
              QStringList{"2026-12-20 10:00:00|2026-12-20 12:00:00|PK|1001|20|2"});
    EXPECT_EQ(p.Items().size(), 14);

    // "1,5" in the hours edit: the entry is one and a half hours long
    auto* uren = w->findChild<QLineEdit*>("EditUren");
    // The selection gives the start, cell 56 or 14:00, and the typed hours take the place of its
    // one quarter, so the end is 15:30. The text is set after the selection, because selecting can
    // write its own length into this edit.
    p.SetSelection(6, 56, 57);
    uren->setText("1,5");
    w->ActionAddOpgvExecute();
    EXPECT_EQ(
        firstColumn("select concat(startdt, '|', einddt) from urenopgv where startdt >= '2026-12-20 13:00'"),
        QStringList{"2026-12-20 14:00:00|2026-12-20 15:30:00"});

    // budget 1003/21 is closed ("x")
    choose(*w, "ComboBoxListPrnr", "1003");
    choose(*w, "ComboBoxListKcode", "21");
    // The closed budget stops the entry before it reaches the table: the count stays at the 13
    // demo rows plus the two made above.
    p.SetSelection(5, 40, 44);
    key(p, Qt::Key_Insert);
    EXPECT_TRUE(ui.MessageTexts().contains("Incorrecte invoer Geen budget beschikbaar (1003:21)"))
        << ui.MessageTexts().join("|").toStdString();
    EXPECT_EQ(firstColumn("select count(*) from urenopgv where pers = 'PK'"), QStringList{"15"});

    // Delete removes the selected entry
    const QString id = idOf("Teamoverleg");
    p.SelectItem(id);
    key(p, Qt::Key_Delete);
    EXPECT_EQ(firstColumn("select count(*) from urenopgv where tavoid = '" + id + "'"), QStringList{"0"});
}

// The log in expert mode tells the week's fields and each insert with the
// end of the entry before it; a deleted entry leaves the planner; a double
// click on the status bar shows the week's totals.
TEST_F(WeekWindow, TheLogTellsInsertsADeleteLeavesThePlannerAndTheStatusBarTotals)
{
    auto w = open("PK");
    w->findChild<QAction*>("ActionExpert")->setChecked(true);
    auto* log = w->findChild<QPlainTextEdit*>("MemoLog");
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->toPlainText().contains("DataSet Fields: 13 Grid Columns: 13"))
        << log->toPlainText().toStdString();

    TWeekPlanner& p = *w->Planner();
    choose(*w, "ComboBoxListPrnr", "1001");
    choose(*w, "ComboBoxListKcode", "20");
    w->findChild<QLineEdit*>("EditOmschr")->setText("Nieuw overleg");
    p.SetSelection(6, 40, 44);
    ASSERT_TRUE(w->DBPlanner1ItemInsert(6, 40, 44));
    EXPECT_TRUE(log->toPlainText().contains("Prnr:1001 Kcode:20 Omschr:Nieuw overleg"))
        << log->toPlainText().toStdString();
    // the end of an entry of the week shown
    const QStringList ends =
        firstColumn("select date_format(einddt, '%Y-%m-%d %H:%i') from urenopgv where pers = 'PK'");
    // Both sides are cut to minutes in the same layout, so they can be compared as texts. The test
    // asks for the end of some PK entry, not for that of a particular one.
    EXPECT_TRUE(ends.contains(w->prevEindDt.toQDateTime().toString("yyyy-MM-dd hh:mm")))
        << w->prevEindDt.toQDateTime().toString().toStdString();

    const QString id = idOf("Nieuw overleg");
    ASSERT_FALSE(id.isEmpty());
    // Counted after the insert, so the comparison shows the one block that the delete takes away,
    // without leaning on the size of the demo week.
    const int before = p.Items().size();
    EXPECT_TRUE(w->ItemDelete(id));
    EXPECT_EQ(p.Items().size(), before - 1);

    auto* panel1 = w->findChild<QLabel*>("StatusPanel1");
    // Emptied first, so that totals found here afterwards must come from the double click.
    panel1->clear();
    auto* panel0 = w->findChild<QLabel*>("StatusPanel0");
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(3, 3), panel0->mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel0, &dbl);
    EXPECT_TRUE(panel1->text().startsWith("uren: ")) << panel1->text().toStdString();
    // The switch is kept in the run's shared settings, which outlast this window. Left on, it
    // would change what later tests see.
    w->findChild<QAction*>("ActionExpert")->setChecked(false);
}

TEST_F(WeekWindow, WithoutAValidEmployeeNothingIsStored)
{
    // ZZ is not among the employees, so there is no one to load a week for or to book on.
    auto w = open("ZZ");
    EXPECT_TRUE(w->ReadOnly());
    EXPECT_FALSE(w->ManagementMode());
    EXPECT_TRUE(
        w->EmployeeStatusText().startsWith("Geen geldige initialen opgegeven : Ureninput is nu ReadOnly"));
    TWeekPlanner& p = *w->Planner();
    EXPECT_TRUE(p.Items().isEmpty());
    choose(*w, "ComboBoxListPrnr", "1001");
    choose(*w, "ComboBoxListKcode", "20");
    p.SetSelection(0, 40, 44);
    // The key is still answered in read-only state, with a message in place of an entry.
    key(p, Qt::Key_Insert);
    EXPECT_TRUE(ui.MessageTexts().contains("Incorrecte invoer geen medewerker "));
    // The demo rows belong to PK and JV, so an entry stored under other initials would raise this
    // count above 0.
    EXPECT_EQ(firstColumn("select count(*) from urenopgv where pers not in ('PK', 'JV')"), QStringList{"0"});
    EXPECT_FALSE(w->findChild<QPushButton*>("ButtonNew")->isEnabled());
}

TEST_F(WeekWindow, AnEmployeeSeesOwnHoursWithoutCosts)
{
    // The initials go in as lower case and come back in their stored form. An employee's role
    // takes away the hours grid, the choice of another employee and the cost total, and leaves the
    // 2 entries and their 12 hours.
    auto w = open("jv");
    EXPECT_FALSE(w->ManagementMode());
    EXPECT_EQ(w->EmployeeStatusText(), "Nu ureninput van: JV, medewerker");
    EXPECT_EQ(w->Planner()->Items().size(), 2);
    EXPECT_FALSE(w->findChild<QComboBox*>("ComboBoxPers")->isEnabled());
    EXPECT_FALSE(w->findChild<QTableView*>("DBGridUrenopgv")->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel1")->text(), "uren: 12 ");
    EXPECT_TRUE(w->findChild<QLabel*>("StatusPanel6")->text().isEmpty());
    // the header shows each day's booked hours
    EXPECT_TRUE(w->Planner()->HeaderCaptions().value(0).endsWith(" : 8"))
        << w->Planner()->HeaderCaptions().value(0).toStdString();
}

TEST_F(WeekWindow, FilledWeekPicture)
{
    auto w = open("PK");
    w->Planner()->ScrollToCell(30);
    QApplication::processEvents();
    // The internal costs of PK's week in Dutch notation: 35.75 * 50 + 192 * 0.19 + 21.25 = 1787.50
    // + 36.48 + 21.25 = 1845.23.
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel6")->text(), "Totaal € 1.845,23 ");
    tavotest::saveScreenshot(*w, "tavoureninput-week");
}

TEST_F(WeekWindow, TheAmountsDialogOfAnEntryStoresTypedHoursAndKeepsBadNumbers)
{
    auto w = open("PK");
    TWeekPlanner& p = *w->Planner();
    const QString id = idOf("Gevelstudie"); // Tuesday 09:00-12:00, 1002/20
    p.SelectItem(id);
    // Set before the key is sent: Return opens a modal dialog and sendEvent does not come back
    // until it is closed. The timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Uren Item");
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edUren")->text(), "3");
        // Comma and point both serve as decimal sign. The letters typed for the kilometres do not
        // hold up the other fields: km is stored as 0, 2.5 hours from 09:00 end at 11:30, and the
        // total is 2.5 * 50 + 4.5 = 129.5.
        dialog->findChild<QLineEdit*>("edUren")->setText("2,5");
        dialog->findChild<QLineEdit*>("edKM")->setText("abc");
        dialog->findChild<QLineEdit*>("edOnkost")->setText("4.5");
        // Buttons are taken by their place in the box, 0 to accept and, further down, 1 for
        // Annuleer, so a change in their order would turn the meaning of both steps round.
        auto* ok = dialog->findChild<QDialogButtonBox*>()->buttons().value(0);
        ok->click();
    });
    key(p, Qt::Key_Return);
    EXPECT_EQ(
        firstColumn("select concat(einddt, '|', uren, '|', km, '|', onkost, '|', kosttot) from urenopgv "
                    "where tavoid = '" +
                    id + "'"),
        QStringList{"2026-12-15 11:30:00|2.5|0|4.5|129.5"});

    // Annuleer changes nothing
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>("edUren")->setText("7");
        dialog->findChild<QDialogButtonBox*>()->buttons().value(1)->click();
    });
    // False tells that the dialog was cancelled. The hours are still the 2.5 of the first round,
    // not the 7 typed in this one.
    EXPECT_FALSE(w->DBPlanner1ItemDblClick(id));
    EXPECT_EQ(firstColumn("select uren from urenopgv where tavoid = '" + id + "'"), QStringList{"2.5"});
}

TEST_F(WeekWindow, ALostConnectionIsOpenedAgainWhenTheWindowIsActivated)
{
    auto w = open("PK");
    // The first of two ways back: with the window already loaded, the reload meets the closed
    // connection and opens it again.
    module.Connection1.Close();
    w->QueryUrenOpgvUpdate();
    EXPECT_TRUE(module.Connected()) << "a failed load reconnects";
    EXPECT_EQ(w->Planner()->Items().size(), 13);

    module.Connection1.Close();
    // The second way back. The query is closed as well, so 13 blocks afterwards mean that the week
    // was really loaded again.
    module.QueryUrenOpgv.Close();
    // Sent by hand, so the test does not depend on the platform activating the window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    EXPECT_TRUE(module.Connected());
    EXPECT_EQ(w->Planner()->Items().size(), 13);
    EXPECT_EQ(w->EmployeeStatusText(), "Nu ureninput van: PK, directieinvoer:PK");
}

TEST_F(WeekWindow, TwoWeeksShowTheNextWeekToo)
{
    // N1 lies on Tuesday 22 December, eight days after the first Monday, hence position 8 below.
    // N2 starts exactly on the upper bound of two weeks. With one week shown the bound is 21
    // December, and both stay out.
    exec("insert into urenopgv (tavoid, startdt, einddt, prnr, kcode, pers, uren) values "
         "('{N1}', '2026-12-22 09:00:00', '2026-12-22 10:00:00', '1001', '20', 'PK', 1), "
         "('{N2}', '2026-12-28 00:00:00', '2026-12-28 01:00:00', '1001', '20', 'PK', 1)");
    auto w = open("PK");
    EXPECT_EQ(w->Planner()->Items().size(), 13);
    w->SetPositions(14);
    EXPECT_EQ(w->Planner()->HeaderCaptions().size(), 14);
    // the Monday after the second week is the query's bound; its blocks
    // fall outside the planner's days
    EXPECT_EQ(module.QueryUrenOpgv.RecordCount(), 15);
    // The 13 demo blocks and N1. N2 would need position 14, while a planner of 14 days ends at
    // position 13.
    EXPECT_EQ(w->Planner()->Items().size(), 14);
    EXPECT_EQ(w->Planner()->Items().last().position, 8);
}

TEST_F(WeekWindow, ThePlaceOfTheWindowIsKeptInTheUsersFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/tavoureninput.ini";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // the file switches the remembering on
    }
    {
        TFormUrenInput w(module, ProgramSettings().Switches, ProgramSettings().Database, "PK");
        // The file has to be named before Start, because Start is what reads the stored place.
        w.PlacementFile = file;
        w.show();
        w.Start(QDate(2026, 12, 16));
        // Changed after Start, so that a place read from the file cannot undo it.
        w.resize(1234, 777);
        w.Combobox1SetIndex(2);
        QApplication::processEvents();
        // Closing writes the file. The block then ends the window, so nothing of it is alive when
        // the file is read.
        w.close();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.contains("FormUrenInput"));
    // the project list chosen is kept in the same file it is read from
    EXPECT_TRUE(saved.contains("[ProjectSelection]\r\nProjectIndex=2")) << saved.toStdString();
    // This window is neither shown nor resized by the test, so its size after Start must come from
    // the file.
    TFormUrenInput again(module, ProgramSettings().Switches, ProgramSettings().Database, "PK");
    again.PlacementFile = file;
    again.Start(QDate(2026, 12, 16));
    EXPECT_EQ(again.size(), QSize(1234, 777));
}

// All the window saves is saved by its close; taking it apart afterwards
// writes nothing (the programs may end without it).
TEST_F(WeekWindow, ClosingSavesTheUsersFileAndTheWindowsEndWritesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/tavoureninput.ini";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // the file switches the remembering on
    }
    // Watching begins after the empty file was made, so its creation is not counted as a write of
    // the window.
    tavotest::FileWrites writes;
    writes.watch(dir.path());
    auto w = std::make_unique<TFormUrenInput>(module, ProgramSettings().Switches, ProgramSettings().Database,
                                              "PK");
    w->PlacementFile = file;
    w->show();
    w->Start(QDate(2026, 12, 16));
    w->Combobox1SetIndex(1);
    QApplication::processEvents();
    w->close();
    // Taking the list also empties it, so the second look, after the window is gone, holds what
    // its destruction wrote and nothing of the close.
    EXPECT_TRUE(writes.take().contains("tavoureninput.ini"));
    w.reset();
    EXPECT_EQ(writes.take(), QStringList());
}

// Management types hours into the hours grid: the end moves and the costs
// follow; the start stays.
TEST_F(WeekWindow, HoursTypedInTheGridMoveTheEnd)
{
    auto w = open("PK");
    ASSERT_TRUE(w->ManagementMode());
    const QString id = idOf("Teamoverleg"); // Friday 10:30-12:00
    auto* grid = w->findChild<QTableView*>("DBGridUrenopgv");
    QAbstractItemModel* model = grid->model();
    const QModelIndex cell = hoursCell(model, "uren", "Teamoverleg");
    ASSERT_TRUE(cell.isValid());
    const int urenColumn = cell.column();
    int row = cell.row();
    // The call in which a cell editor ends, made without opening one. 10:30 plus 2.5 hours is
    // 13:00, and the external amount becomes 2.5 * 60 = 150.
    ASSERT_TRUE(model->setData(model->index(row, urenColumn), QStringLiteral("2.5"), Qt::EditRole));
    EXPECT_EQ(
        firstColumn("select concat(startdt, '|', einddt, '|', uren, '|', round(extern, 2)) from urenopgv "
                    "where tavoid = '" +
                    id + "'"),
        QStringList{"2026-12-18 10:30:00|2026-12-18 13:00:00|2.5|150.00"});

    // a double click on a row stores it again with hours from its period and
    // goes to its week
    exec("update urenopgv set uren = 9 where tavoid = '" + id + "'");
    // The 9 was written past the window, and showing the week again loads it. The calendar is then
    // moved to 1 December, so that the 18th found after the double click cannot be left over from
    // before.
    w->ShowWeekOf(QDate(2026, 12, 16));
    w->findChild<QCalendarWidget*>()->setSelectedDate(QDate(2026, 12, 1));
    // The row is searched again, because the rows have been loaded anew since the first look and
    // their order need not be the same.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->data(model->index(r, c)).toString() == "Teamoverleg")
                row = r;
    // The click point is taken from the cell's rectangle in the viewport, which is of use for a
    // visible cell alone, so the grid scrolls there first.
    grid->scrollTo(model->index(row, urenColumn));
    const QPoint at = grid->visualRect(model->index(row, urenColumn)).center();
    const QPoint global = grid->viewport()->mapToGlobal(at);
    // Qt delivers a double click as press, release and double click; the events follow in that
    // order, since a view may prepare on the press what it does on the double click.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &dbl);
    // The period from 10:30 to 13:00 gives the hours again and replaces the 9.
    EXPECT_EQ(firstColumn("select uren from urenopgv where tavoid = '" + id + "'"), QStringList{"2.5"});
    EXPECT_EQ(w->findChild<QCalendarWidget*>()->selectedDate(), QDate(2026, 12, 18));
    EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr) << "a double click edits nothing";

    // a value the column cannot take is told, and nothing changes
    EXPECT_FALSE(model->setData(model->index(row, urenColumn), QStringLiteral("twee"), Qt::EditRole));
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_FALSE(ui.MessageTexts().first().isEmpty());
    EXPECT_EQ(firstColumn("select uren from urenopgv where tavoid = '" + id + "'"), QStringList{"2.5"});
}

// Entering a column of the hours grid names it in the status; the cost-code
// column offers the cost-code box's items and stores the chosen code; the
// project column puts the row's project into the project box.
TEST_F(WeekWindow, EnteringAColumnOfTheHoursGridSetsItsPickListOrTheProject)
{
    auto w = open("PK");
    ASSERT_TRUE(w->ManagementMode());
    const QString id = idOf("Teamoverleg");
    auto* grid = w->findChild<QTableView*>("DBGridUrenopgv");
    auto* panel0 = w->findChild<QLabel*>("StatusPanel0");
    auto* kcodeBox = w->findChild<QComboBox*>("ComboBoxListKcode");
    auto* prnrBox = w->findChild<QComboBox*>("ComboBoxListPrnr");
    ASSERT_TRUE(grid && panel0 && kcodeBox && prnrBox);
    QAbstractItemModel* model = grid->model();
    // Columns are found by their lower-cased titles, so their order in the grid does not matter to
    // the steps below.
    QHash<QString, int> column;
    for (int c = 0; c < model->columnCount(); ++c)
        column.insert(model->headerData(c, Qt::Horizontal).toString().toLower(), c);
    ASSERT_TRUE(column.contains("kcode") && column.contains("prnr") && column.contains("omschr"));
    int row = -1;
    for (int r = 0; r < model->rowCount() && row < 0; ++r)
        if (model->data(model->index(r, column["omschr"])).toString() == "Teamoverleg")
            row = r;
    ASSERT_GE(row, 0);
    // Making a cell current is what entering its column comes to. Pending events are handled
    // before the status text is read.
    const auto enter = [&](const char* field) {
        grid->setCurrentIndex(model->index(row, column[field]));
        QApplication::processEvents();
        return panel0->text();
    };

    // The number after the field name is the length of its pick list: 0 for the description, the
    // count of codes for the cost code further down.
    EXPECT_EQ(enter("omschr"), "Field:omschr 0");
    // The project column first: the row's project, and its cost codes in
    // the cost-code box.
    const QString prnr = model->data(model->index(row, column["prnr"])).toString();
    ASSERT_FALSE(prnr.isEmpty());
    // The box shows number and name on one line, so the expected text is looked up in the window's
    // own titles by the project number. Without a match it is empty, and the comparison below
    // fails.
    const QString line = [&] {
        for (const QString& l : w->RecentProjectTitles)
            if (l.startsWith(prnr))
                return l;
        return QString();
    }();
    // Another text goes in first, so that the project line found afterwards must have been put
    // there by entering the column.
    prnrBox->setEditText("elders");
    EXPECT_EQ(enter("prnr"), "Field:prnr");
    EXPECT_EQ(prnrBox->currentText(), line);

    // Read after the project column was entered, because the codes in the box are then those of
    // the row's project. The test needs at least two, to be able to choose one that differs from
    // the present code.
    ASSERT_GT(kcodeBox->count(), 1);
    QStringList codes;
    for (int i = 0; i < kcodeBox->count(); ++i)
        codes << kcodeBox->itemText(i);
    EXPECT_EQ(enter("kcode"), QString("Field:kcode %1").arg(codes.size()));
    EXPECT_EQ(w->HoursGridPickList(column["kcode"]), codes);
    EXPECT_TRUE(w->HoursGridPickList(column["omschr"]).isEmpty());

    // Edited: a drop-down of the codes; the chosen line stores its code.
    grid->edit(model->index(row, column["kcode"]));
    auto* pick = grid->findChild<QComboBox*>("PickList");
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pick->count(), codes.size());
    const QString now = model->data(model->index(row, column["kcode"])).toString();
    // Takes the first line, or the second when the first already holds the row's code, so that
    // storing has to change something. The code is the part of a line before the first blank.
    const int otherAt = codes.first().section(' ', 0, 0) == now ? 1 : 0;
    const QString other = codes.at(otherAt).section(' ', 0, 0);
    pick->setCurrentIndex(otherAt);
    // Asks the delegate directly to write the choice, the step a view takes when an editor is
    // committed.
    grid->itemDelegate()->setModelData(pick, model, model->index(row, column["kcode"]));
    EXPECT_EQ(firstColumn("select kcode from urenopgv where tavoid = '" + id + "'"), QStringList{other});
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();

    // Entering the grid: cells are edited one by one, the planner's block
    // is let go; leaving it: whole rows again.
    w->Planner()->SelectItem(id);
    ASSERT_EQ(w->Planner()->SelectedItem(), id);
    // Focus events are sent by hand, so the result does not depend on the platform giving the test
    // window the focus.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(grid, &in);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_TRUE(w->Planner()->SelectedItem().isEmpty());
    auto* log = w->findChild<QPlainTextEdit*>("MemoLog");
    EXPECT_TRUE(log->toPlainText().contains("DBGridUrenopgvEnter"));
    EXPECT_TRUE(log->toPlainText().contains("ColEnter:kcode"));
    prnrBox->setFocus();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(grid, &out);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(log->toPlainText().contains("DBGridUrenopgvExit"));
}

TEST_F(WeekWindow, ChangesTypedForTheSelectedEntryAreStoredByTheUpdateButton)
{
    auto w = open("PK");
    TWeekPlanner& p = *w->Planner();
    auto* update = w->findChild<QPushButton*>("SpeedButtonUpdate");
    EXPECT_FALSE(update->isEnabled()) << "no entry in focus";
    const QString id = idOf("Teamoverleg"); // Friday 10:30-12:00, 1002/90
    // Selecting fills the edits from the entry, 1,5 hours here, and would replace what was typed
    // before. The changes are therefore made after it.
    p.SelectItem(id);
    EXPECT_TRUE(update->isEnabled());
    EXPECT_EQ(w->findChild<QLineEdit*>("EditUren")->text(), "1,5");
    choose(*w, "ComboBoxListPrnr", "1001");
    choose(*w, "ComboBoxListKcode", "90");
    w->findChild<QLineEdit*>("EditOmschr")->setText("Bouwteam");
    w->findChild<QLineEdit*>("EditUren")->setText("2");
    w->findChild<QLineEdit*>("EditKM")->setText("10");
    // Two hours from 10:30 end at 12:30, and the total is 2 * 50 + 10 * 0.19 = 101.90.
    update->click();
    EXPECT_EQ(
        firstColumn("select concat(prnr, '|', kcode, '|', omschr, '|', einddt, '|', uren, '|', km, '|', "
                    "round(kosttot, 2)) from urenopgv where tavoid = '" +
                    id + "'"),
        QStringList{"1001|90|Bouwteam|2026-12-18 12:30:00|2|10|101.90"});
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Aanpassing verwerkt");

    // hours that are no number change nothing
    p.SelectItem(id);
    w->findChild<QLineEdit*>("EditUren")->setText("twee");
    w->findChild<QLineEdit*>("EditOmschr")->setText("Anders");
    // One unreadable number refuses the update as a whole: the new description, valid in itself,
    // is not stored either.
    EXPECT_FALSE(w->SpeedButtonUpdateClick());
    EXPECT_EQ(firstColumn("select omschr from urenopgv where tavoid = '" + id + "'"),
              QStringList{"Bouwteam"});
}

// The quick list holds the activities of the 28 days before the chosen date
// and every later one, for the employee shown; it is the planner's context
// menu as well, and choosing from either books on that budget.
TEST_F(WeekWindow, QuickListOfTheLastFourWeeksChoosesTheBudget)
{
    // The demo rows go, so that the tree is made from the five entries below alone.
    exec("delete from urenopgv");
    struct Entry
    {
        const char* start;
        const char* prnr;
        const char* kcode;
        const char* omschr;
        const char* pers;
    };
    // The days are counted from the date that open passes, 16 December, so the border lies at 18
    // November, the date in the heading checked below.
    const Entry entries[] = {
        {"2026-11-19 09:00", "1001", "20", "Schetsontwerp", "PK"}, // 27 days before: in
        {"2026-11-17 09:00", "1002", "40", "Te oud", "PK"},        // 29 days before: out
        {"2027-01-05 09:00", "1003", "20", "Later", "PK"},         // later: in
        {"2026-12-10 09:00", "1002", "90", "Van een ander", "AK"}, // another employee: out
        {"2026-12-11 09:00", "1001", "30", "Vergunning", "PK"},
    };
    for (const Entry& e : entries)
        exec(QStringLiteral("insert into urenopgv (tavoid, startdt, einddt, prnr, kcode, pers, omschr, uren) "
                            "values (uuid(), '%1', '%1' + interval 1 hour, '%2', '%3', '%4', '%5', 1)")
                 .arg(e.start, e.prnr, e.kcode, e.pers, e.omschr));
    auto w = open("PK");
    auto* tree = w->findChild<QTreeWidget*>("TreeView1");
    ASSERT_TRUE(tree);
    // Projects are the top items and their activities the children. Flattened to one text per
    // activity, the tree can be compared in one go, order included.
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* project = tree->topLevelItem(i);
        for (int c = 0; c < project->childCount(); ++c)
            shown << project->text(0).section(' ', 0, 0) + ">" + project->child(c)->text(0);
    }
    EXPECT_EQ(shown, (QStringList{"1001>20 Schetsontwerp", "1001>30 Vergunning", "1003>20 Later"}));
    // The window's current budget is that of the latest entry, the one in January.
    EXPECT_EQ(w->Current.prnr, "1003");
    EXPECT_EQ(w->Current.kcode, "20");
    EXPECT_EQ(w->findChild<QLabel*>("PanelTreeInfo")->text(), "Snelkeuzes van PK sinds 18-11-2026 :");

    // the planner's context menu repeats the tree; an activity chosen there is
    // booked over the planner's selection
    QMenu* menu = w->QuickMenu();
    // One submenu per project, 1001 and 1003. The project whose entry is too old and the other
    // employee's entry have left no line.
    ASSERT_EQ(menu->actions().size(), 2);
    QMenu* sub = menu->actions().first()->menu();
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->actions().size(), 2);
    EXPECT_EQ(sub->actions().at(1)->text(), "30 Vergunning");
    TWeekPlanner& p = *w->Planner();
    // Day 2 and cells 40 to 44 are Wednesday 16 December, 10:00 to 11:00. The menu line supplies
    // project, cost code and description, so nothing is chosen in the boxes beforehand.
    p.SetSelection(2, 40, 44);
    sub->actions().at(1)->trigger();
    EXPECT_EQ(
        firstColumn("select concat(startdt, '|', einddt, '|', prnr, '|', kcode, '|', omschr) from urenopgv "
                    "where startdt >= '2026-12-16' and startdt < '2026-12-17'"),
        QStringList{"2026-12-16 10:00:00|2026-12-16 11:00:00|1001|30|Vergunning"});
    // locating a budget lists all projects again
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->currentIndex(), 0);

    // a click on an activity in the tree sets the boxes and the description
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    w->TreeView1Click();
    EXPECT_TRUE(w->findChild<QComboBox*>("ComboBoxListPrnr")->currentText().startsWith("1001 "));
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBoxListKcode")->currentText().section(' ', 0, 0), "20");
    EXPECT_EQ(w->findChild<QLineEdit*>("EditOmschr")->text(), "Schetsontwerp");
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
}

// A budget is open while its status letter, lower-cased, sorts before "x":
// "w" is open, "X" closed; locating a closed one marks the cost-code box.
TEST_F(WeekWindow, LocateBudgetFollowsTheStatusLetter)
{
    // The two letters lie on either side of the border: w comes just before x, and X lower-cased
    // is x itself, which already counts as closed. They are written before the window opens and
    // loads its budgets.
    exec("update planbudg set s = 'w' where prnr = '1001' and kcode = '20'");
    exec("update planbudg set s = 'X' where prnr = '1001' and kcode = '30'");
    auto w = open("PK");
    auto* kcode = w->findChild<QComboBox*>("ComboBoxListKcode");
    EXPECT_TRUE(w->LocateBudget("1001", "20"));
    EXPECT_FALSE(kcode->font().italic());
    EXPECT_FALSE(w->LocateBudget("1001", "30"));
    EXPECT_TRUE(kcode->font().italic());
    // False stands for a closed budget, a missing one and an empty project number alike, so a
    // caller cannot tell from the result which it was.
    EXPECT_FALSE(w->LocateBudget("1001", "77")) << "a budget that does not exist";
    EXPECT_FALSE(w->LocateBudget("", "20"));
    w->PrnrKcodeToScreen("4711", "20");
    EXPECT_TRUE(ui.MessageTexts().contains("Budget 4711:20 onbekend"))
        << ui.MessageTexts().join("|").toStdString();
}

// ---- the budgets window, opened from the week window as management ----

class BudgetsWindow : public WeekWindow
{
protected:
    // The base class prepares the database first. A skip or a fatal failure there ends its SetUp
    // alone, so both are asked for before the inserts. The rows add two group headers, code 23,
    // and four projects of the main program with the states D, none, X and A.
    void SetUp() override
    {
        WeekWindow::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("insert into plankcode (kcode, komschr) values ('2-', 'ONTWERP'), ('23', 'bestek'), ('3-', "
             "'UITVOERING')");
        exec("insert into projstat (prnr, promschr, s, own, init) values "
             "('1001', 'Woonhuis De Linde', 'D', 'PK', 'PK'), ('2001', 'Brug Oost', '', 'JV', 'AB,CD'), "
             "('2002', 'Oud archief', 'X', 'JV', 'JV'), ('2003', 'Aanbod school', 'A', 'MB', 'MB')");
    }
    // Opens the budgets window through the week window's menu and hands it
    // to `body` instead of its modal loop.
    void withBudgets(const std::function<void(TFormKcodes&)>& body)
    {
        // The callback runs during trigger, so body has finished when trigger returns and may use
        // the test's own variables by reference. The flag is needed because a window that does not
        // come up would skip the expectations in body without a failure.
        auto w = open("PK");
        ASSERT_TRUE(w->ManagementMode());
        auto* action = w->findChild<QAction*>("ActionShowkostencodes");
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        bool shown = false;
        tavotest::ScriptedUrenDialogs dialogs;
        w->SetDialogs(&dialogs);
        dialogs.kcodes = [&](TFormKcodes& k) {
            shown = true;
            k.show();
            body(k);
            k.close();
        };
        action->trigger();
        EXPECT_TRUE(shown);
    }
};

TEST_F(BudgetsWindow, GroupHeadersDefaultsAndTheAddButtonSkipHeadersAndExistingCodes)
{
    withBudgets([&](TFormKcodes& k) {
        auto* list = k.findChild<QListWidget*>("CheckListBox1");
        ASSERT_TRUE(list);
        EXPECT_EQ(k.CheckListLines().first(), "2- ONTWERP");
        // a group header checks its group, itself included
        list->findItems("2- ONTWERP", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
        // A code that ends in a dash is a header, and its group has the same first digit: 20, 21
        // and 23 here.
        EXPECT_EQ(k.CheckedLines(),
                  (QStringList{"2- ONTWERP", "20 Ontwerp", "21 Bestek en tekeningen", "23 bestek"}));
        // "Default" checks exactly the default codes
        k.BtnKcodeDefaultClick();
        EXPECT_EQ(k.CheckedLines(), (QStringList{"20 Ontwerp", "21 Bestek en tekeningen"}));

        // project 1001 has 20 and 21 already: of 2-, 20, 23 and 90 only 23 is new
        ASSERT_TRUE(k.QueryP.Locate("prnr", "1001"));
        k.BtnKcodeDefaultClick();
        // 21 is cleared twice, because checking the header in between checks the whole group
        // again. What remains is 2-, 20, 23 and 90.
        k.SetChecked("21", false);
        k.SetChecked("2-", true); // the header checks its group again
        k.SetChecked("21", false);
        k.SetChecked("90", true);
        // The header is no code to budget and is passed over; 20 and 90 exist already and keep
        // their 12000 and 1500. So 23 is the one row added, with an amount of 1.
        k.Button1Click();
        EXPECT_EQ(
            firstColumn("select concat(kcode, '|', budg) from planbudg where prnr = '1001' order by kcode"),
            (QStringList{"20|12000", "21|8000", "23|1", "30|2500", "90|1500"}));
    });
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
}

// "Verwijderen" in the budgets window asks first, and keeps a budget with
// hours booked on it and a project that still has budgets.
// The cost-code table unreadable: the office's usual codes with their group
// headers are offered. A typed project number of the hours registration in
// the reference box gets its name.
TEST_F(BudgetsWindow, WithoutTheCostCodeTableTheUsualCodesAreOfferedAndATypedNumberGetsItsName)
{
    exec("rename table plankcode to plankcode_weg");
    // The table is renamed before the window opens, so the reading fails as it would in an office
    // without it, and the built-in list steps in.
    withBudgets([&](TFormKcodes& k) {
        EXPECT_EQ(k.CheckListLines(), KcodeDesignLines());
        EXPECT_EQ(k.CheckListLines().size(), 31);
        EXPECT_FALSE(k.StatusText().isEmpty());
        k.SetChecked("3-", true);
        EXPECT_EQ(k.CheckedLines().filter(QRegularExpression("^3")),
                  (QStringList{"3- UITVOERING", "30 directievoering", "31 uitvoeringstekeningen",
                               "32 oplevering", "33 toezicht"}));

        auto* reference = k.findChild<QComboBox*>("ComboBoxListPrnrTavo");
        ASSERT_TRUE(reference);
        // Setting the edit text stands for typing. The completion follows at once, without leaving
        // the box.
        reference->setEditText("1002");
        EXPECT_EQ(reference->currentText(), "1002 Kantoor Havenstraat");
        reference->setEditText("9999"); // not a project of the hours registration
        EXPECT_EQ(reference->currentText(), "9999");

        // a click on a project: its name and the next two columns are the
        // manager's to change, its number is not
        TDBGrid* projects = k.GridProjBudg();
        // The signal is emitted directly, so no pixel position is needed. Columns 1 and 3 mark the
        // ends of the editable range, 0 and 4 its neighbours on both sides.
        emit projects->clicked(projects->model()->index(0, 1));
        EXPECT_TRUE(projects->ColumnRef(0).ReadOnly);
        EXPECT_FALSE(projects->ColumnRef(1).ReadOnly);
        EXPECT_FALSE(projects->ColumnRef(3).ReadOnly);
        EXPECT_TRUE(projects->ColumnRef(4).ReadOnly);
    });
    exec("rename table plankcode_weg to plankcode");
}

TEST_F(BudgetsWindow, DeletesKeepBookedBudgetsAndProjectsWithBudgets)
{
    // Two rows that may be deleted: a budget without hours on it and, next, a project without
    // budgets. They stand against 1001/20, which has hours, and project 1001, which has budgets.
    exec("insert into planbudg (prnr, kcode, omschr, budg) values ('1001', '24', 'begroting', 1)");
    exec("insert into planproj (prnr, promschr, praktief) values ('3001', 'Leeg project', 1)");
    withBudgets([&](TFormKcodes& k) {
        QAction* budget = k.findChild<QAction*>("ActionDeleteBudget");
        QAction* project = k.findChild<QAction*>("ActionDeleteProject");
        ASSERT_TRUE(budget && project);
        ASSERT_TRUE(budget->isEnabled());
        ASSERT_TRUE(k.QueryP.Locate("prnr", "1001"));

        ASSERT_TRUE(k.QueryPlanBudgP.Locate("kcode", "20"));
        // Answers are queued in the order in which they will be asked for: yes to the question,
        // then ok to the message that refuses the delete.
        ui.AnswerMessage(mrYes).AnswerMessage(mrOk);
        budget->trigger();
        EXPECT_TRUE(
            ui.MessageTexts().contains("Je kunt geen budgetregel wissen als er kosten op gemaakt zijn"));
        ASSERT_TRUE(k.QueryPlanBudgP.Locate("kcode", "24"));
        // With no for an answer the row stays; that the next Locate finds 24 again proves it. The
        // yes after that removes it.
        ui.AnswerMessage(mrNo);
        budget->trigger();
        ASSERT_TRUE(k.QueryPlanBudgP.Locate("kcode", "24"));
        ui.AnswerMessage(mrYes);
        budget->trigger();
        EXPECT_EQ(firstColumn("select kcode from planbudg where prnr = '1001' and kcode in ('20', '24')"),
                  QStringList{"20"});

        // The project goes the same way: the question first, the refusal after it. 3001 below
        // needs a single answer, since nothing stands in the way of its delete.
        ui.AnswerMessage(mrYes).AnswerMessage(mrOk);
        project->trigger();
        EXPECT_TRUE(
            ui.MessageTexts().contains("Je kunt geen projectregel wissen als er budgetten gealloceerd zijn"));
        ASSERT_TRUE(k.QueryP.Locate("prnr", "3001"));
        ui.AnswerMessage(mrYes);
        project->trigger();
        EXPECT_EQ(firstColumn("select prnr from planproj where prnr in ('1001', '3001')"),
                  QStringList{"1001"});
    });
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
}

// Column widths and hidden columns of the budgets window's grids come back
// after a restart; a stored layout that cannot be used leaves the grids as
// they are sized and alarms no one.
TEST_F(BudgetsWindow, GridLayoutsComeBackAfterARestart)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/tavoureninput.ini";
    // One session is a program run in small: a new window on the same file, the budgets window
    // shown once, and a close at the end. The file is made empty when it is missing and otherwise
    // kept as it is, so a session starts from what the one before it left.
    const auto session = [&](const std::function<void(TFormKcodes&)>& body) {
        {
            QFile f(file);
            if (!f.exists()) {
                EXPECT_TRUE(f.open(QIODevice::WriteOnly)); // the file switches the remembering on
            }
        }
        TFormUrenInput w(module, ProgramSettings().Switches, ProgramSettings().Database, "PK");
        w.PlacementFile = file;
        w.resize(1400, 860);
        w.show();
        w.Start(QDate(2026, 12, 16));
        bool shown = false;
        tavotest::ScriptedUrenDialogs dialogs;
        w.SetDialogs(&dialogs);
        dialogs.kcodes = [&](TFormKcodes& k) {
            shown = true;
            k.show();
            body(k);
            k.close();
        };
        w.findChild<QAction*>("ActionShowkostencodes")->trigger();
        EXPECT_TRUE(shown);
        w.close();
    };
    // The defaulted comparison takes widths and visibility together, so a difference in one column
    // makes two layouts unequal.
    struct Layout
    {
        QList<int> widths;
        QList<bool> visible;
        bool operator==(const Layout&) const = default;
    };
    const auto layoutOf = [](TDBGrid* grid) {
        Layout l;
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            l.widths << grid->ColumnWidth(i);
            l.visible << grid->Column(i).Visible;
        }
        return l;
    };

    Layout sizedBudg, sizedAll;
    // The first session finds an empty file, so its sizes are the ones the program chooses by
    // itself. They are recorded before the changes and serve as the reference for the unusable
    // values below.
    session([&](TFormKcodes& k) {
        sizedBudg = layoutOf(k.GridBudgP());
        sizedAll = layoutOf(k.GridProjAll());
        ASSERT_GE(k.GridBudgP()->ColumnCount(), 3);
        k.GridBudgP()->SetColumnWidth(1, 173);
        // Visible is set on the column itself, so the grid has to be told with ColumnsChanged. The
        // width goes through a method of the grid.
        k.GridBudgP()->ColumnRef(2).Visible = false;
        k.GridBudgP()->ColumnsChanged();
        k.GridProjAll()->SetColumnWidth(0, 211);
    });
    Layout leftBudg, leftAll;
    // Nothing is changed in this session: what it finds must have come from the file that the
    // first one wrote.
    session([&](TFormKcodes& k) {
        leftBudg = layoutOf(k.GridBudgP());
        leftAll = layoutOf(k.GridProjAll());
    });
    ASSERT_EQ(leftBudg.widths.size(), sizedBudg.widths.size());
    EXPECT_EQ(leftBudg.widths.at(1), 173);
    EXPECT_FALSE(leftBudg.visible.at(2));
    EXPECT_TRUE(leftBudg.visible.at(1));
    EXPECT_EQ(leftAll.widths.at(0), 211);

    // Broken, foreign or empty values: the grids come up as they are sized.
    const QString others = QString::number(sizedBudg.widths.size() + 1);
    for (const QString& broken : {QStringLiteral("zomaar tekst"), others + "#10,20#a#1,0",
                                  QStringLiteral("3#1,x,3##1,1,1"), QString()}) {
        {
            QFile f(file);
            // Truncating drops the good layouts of the sessions before, so they cannot make up for
            // the broken value.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (const char* section :
                 {"FormKcodes.DBGridProjAll", "FormKcodes.DBGridProjBudg", "FormKcodes.DBGridBudgP"})
                f.write(QStringLiteral("[%1]\r\nDBGridSetting=%2\r\n").arg(section, broken).toUtf8());
        }
        // Emptied for each value, so that a message is reported beside the value that caused it.
        ui.Clear();
        session([&](TFormKcodes& k) {
            EXPECT_EQ(layoutOf(k.GridBudgP()), sizedBudg) << broken.toStdString();
            EXPECT_EQ(layoutOf(k.GridProjAll()), sizedAll) << broken.toStdString();
        });
        EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("|").toStdString();
        EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
    }
}

TEST_F(BudgetsWindow, ProjectsWithoutBudgetAreTakenOverWithTheirFirstInitials)
{
    withBudgets([&](TFormKcodes& k) {
        // the state filter off shows every project
        k.StateBox()->setCurrentIndex(0);
        k.StateCheck()->setChecked(false);
        k.ProjectsAllRefresh();
        EXPECT_EQ(k.QueryPAll.RecordCount(), 4);
        // "XYZ Niet actief" unchecked: every project not in X, Y or Z
        k.StateBox()->setCurrentIndex(k.StateBox()->count() - 1);
        // Project 2002 with state X drops out, which leaves three. The empty state of 2001 counts
        // as active.
        k.ProjectsAllRefresh();
        EXPECT_EQ(k.QueryPAll.RecordCount(), 3);

        k.StateBox()->setCurrentIndex(0);
        k.ProjectsAllRefresh();
        // The search leaves out 1001, which has budgets, and 2002, whose state is X. It also marks
        // what it finds, and the import further down works on those marked rows.
        k.BitBtn1Click();
        EXPECT_EQ(k.QueryPAll.RecordCount(), 2);
        EXPECT_TRUE(k.StatusText().startsWith("2 projecten zonder budget")) << k.StatusText().toStdString();
        EXPECT_EQ(DBGridSelectedValuesCsv(k.GridProjAll(), "prnr"), "2001,2003");

        // The checked codes decide which budgets the imported projects get: the defaults 20 and
        // 21, each with an amount of 1.
        k.BtnKcodeDefaultClick();
        k.ImportSelectedProjects();
    });
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
    // The first initials in the list become pers, so "AB,CD" gives AB. The owner is taken over as
    // it is, and the new projects are active.
    EXPECT_EQ(firstColumn("select concat(prnr, '|', pers, '|', own, '|', praktief) from planproj where prnr "
                          "like '2%' order by prnr"),
              (QStringList{"2001|AB|JV|1", "2003|MB|MB|1"}));
    EXPECT_EQ(firstColumn("select concat(prnr, '|', kcode, '|', budg) from planbudg where prnr like '2%' "
                          "order by prnr, kcode"),
              (QStringList{"2001|20|1", "2001|21|1", "2003|20|1", "2003|21|1"}));
}

TEST_F(BudgetsWindow, SumsCopiedToTheBudgetsEqualTheBookings)
{
    withBudgets([&](TFormKcodes& k) {
        // The sums are made for marked projects, so the whole grid is marked to make the
        // comparison with the full tables below valid.
        DBGridMarkAll(k.GridProjBudg(), true);
        // the "Som" window shows the sums per project and cost code
        QString caption;
        int rows = -1;
        // Started before SomKostenQuery1, which stays in the modal window until it is closed. If
        // another window or none is found, the caption stays empty and rows stays -1, and the
        // expectations report it.
        QTimer::singleShot(0, [&] {
            auto* query = qobject_cast<TFormQuery1*>(QApplication::activeModalWidget());
            if (!query)
                return;
            caption = query->windowTitle();
            rows = query->Grid()->model()->rowCount();
            tavotest::saveScreenshot(*query, "tavoureninput-costsums");
            query->reject();
        });
        k.SomKostenQuery1();
        EXPECT_EQ(caption, "Projectkosten specificatie");
        EXPECT_EQ(rows, firstColumn("select distinct concat(prnr, kcode) from urenopgv").size());
        if (const QString dir = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !dir.isEmpty()) {
            k.resize(1300, 700);
            ASSERT_TRUE(k.QueryP.Locate("prnr", "1001"));
            k.grab().save(dir + "/tavoureninput-budgets.png");
        }
    });
    // The expected sums are taken straight from the bookings. The left join keeps budgets without
    // hours, and coalesce gives those a word, because concat turns the whole line into NULL when
    // one part is NULL.
    const QStringList expected = firstColumn(
        "select concat(b.prnr, '|', b.kcode, '|', coalesce(round(sum(u.intern), 2), 'leeg'), '|', "
        "coalesce(round(sum(u.uren), 2), 'leeg')) from planbudg b left join urenopgv u on u.prnr = b.prnr "
        "and "
        "u.kcode = b.kcode group by b.prnr, b.kcode order by b.prnr, b.kcode");
    const QStringList copied = firstColumn("select concat(prnr, '|', kcode, '|', coalesce(round(kost, 2), "
                                           "'leeg'), '|', coalesce(round(kosturen, 2), 'leeg')) "
                                           "from planbudg order by prnr, kcode");
    EXPECT_EQ(copied, expected);
    // A project without bookings must hold 0 and not NULL: the stored hours are read without
    // coalesce, the expected ones with it.
    EXPECT_EQ(
        firstColumn("select concat(p.prnr, '|', round(p.prkosturen, 2)) from planproj p order by p.prnr"),
        firstColumn(
            "select concat(p.prnr, '|', round(coalesce(sum(u.uren), 0), 2)) from planproj p left join "
            "urenopgv u on u.prnr = p.prnr group by p.prnr order by p.prnr"));
}

// The management overview through the week window's menu: a from value with
// a quote filters as itself, the sums row adds up what is shown, and the
// project box narrows to one project.
TEST_F(WeekWindow, ManagementOverviewFiltersAndSumsTheShownRows)
{
    // The quote is doubled for the SQL text alone; the stored description has one, and the filter
    // below is given that same single quote.
    exec("update urenopgv set omschr = 'Overleg O''Brien' where omschr = 'Teamoverleg'");
    auto w = open("PK");
    auto* action = w->findChild<QAction*>("ActionShowUren");
    ASSERT_TRUE(action);
    ASSERT_TRUE(action->isEnabled());
    bool shown = false;
    tavotest::ScriptedUrenDialogs dialogs;
    w->SetDialogs(&dialogs);
    dialogs.dataselect = [&](TFormDataselect& d) {
        shown = true;
        d.show();
        d.findChild<QToolButton*>("ActionDatasetUren")->click();
        EXPECT_EQ(d.CurrentTable(), TFormDataselect::Hours);
        const int all = d.Data().RecordCount();
        EXPECT_EQ(all, firstColumn("select count(*) from urenopgv").value(0).toInt());
        // The expected text is made with the same format settings as the window's, so the test
        // does not depend on the decimal and thousands signs in use.
        EXPECT_EQ(d.SumText("uren"),
                  FormatSettings().formatFloat(
                      "#,##0.##", firstColumn("select sum(uren) from urenopgv").value(0).toDouble()));

        d.SetFilterCell("omschr", 0, "Overleg O'Brien");
        // The first click switches the filter on and the second one off, after which the full
        // count must be back.
        d.findChild<QCheckBox*>("CheckBox1")->click();
        EXPECT_EQ(d.Data().RecordCount(), 1) << d.StatusText().toStdString();
        EXPECT_EQ(d.StatusText(), "Filter : (omschr=\"Overleg O'Brien\")");
        d.findChild<QCheckBox*>("CheckBox1")->click();
        EXPECT_EQ(d.Data().RecordCount(), all);

        // one project, then a text search within it
        d.SetProject("1002 Kantoor Havenstraat");
        // The project limit stays in force during the text search that follows: both conditions
        // hold together, as the statement with prnr and like shows. Setting the search text
        // filters at once, without a button.
        d.OnlyThisProject(true);
        EXPECT_EQ(d.Data().RecordCount(),
                  firstColumn("select count(*) from urenopgv where prnr = '1002'").value(0).toInt());
        EXPECT_EQ(d.SumText("uren"),
                  FormatSettings().formatFloat(
                      "#,##0.##",
                      firstColumn("select sum(uren) from urenopgv where prnr = '1002'").value(0).toDouble()));
        EXPECT_TRUE(
            d.windowTitle().startsWith("Geregistreerde specificatie: : Project [1002 Kantoor Havenstraat: ]"))
            << d.windowTitle().toStdString();
        d.findChild<QComboBox*>("ComboBoxTextSearch")->setEditText("gevel");
        EXPECT_EQ(d.Data().RecordCount(),
                  firstColumn("select count(*) from urenopgv where prnr = '1002' and omschr like '%gevel%'")
                      .value(0)
                      .toInt());
        if (const QString dir = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !dir.isEmpty()) {
            d.findChild<QComboBox*>("ComboBoxTextSearch")->setEditText("");
            d.resize(1300, 600);
            QApplication::processEvents();
            d.grab().save(dir + "/tavoureninput-overview.png");
        }
        d.close();
    };
    action->trigger();
    EXPECT_TRUE(shown);
    // the week is shown again afterwards
    EXPECT_FALSE(w->Planner()->Items().isEmpty());
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join("|").toStdString();
}

// Expert mode (Ctrl+Shift+E) shows the log and the hours grid (without the
// costs) but grants no management: that comes with the role only. The
// default cost codes come from the program's file in the office's apps folder.
// In expert mode the overview shows its table list and the copied lines;
// a click on the status bar adds up the hours shown.
TEST_F(WeekWindow, TheOverviewsDeveloperViewAndTheStatusBarSums)
{
    auto w = open("PK");
    w->findChild<QAction*>("ActionExpert")->setChecked(true);
    tavotest::ScriptedUrenDialogs dialogs;
    w->SetDialogs(&dialogs);
    dialogs.dataselect = [&](TFormDataselect& d) {
        d.show();
        auto* list = d.findChild<QComboBox*>("ComboBoxDataTabel");
        auto* memo = d.findChild<QPlainTextEdit*>("Memo1");
        ASSERT_TRUE(list && memo);
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(memo->isVisible());
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items,
                  (QStringList{"Ingevoerde uren", "Projectoverzicht", "Project budgetten", "Medewerkers"}));
        // Setting the index in code does not emit activated, the signal Qt keeps for a user's
        // choice, so it is emitted here.
        list->setCurrentIndex(0);
        emit list->activated(0);
        EXPECT_EQ(d.CurrentTable(), TFormDataselect::Hours);

        d.findChild<QComboBox*>("ComboBoxTextSearch")->setEditText("Gevelstudie");
        // The copy takes the marked rows, so the filtered grid is marked in full and the memo must
        // have as many lines as there are records.
        DBGridMarkAll(d.Grid(), true);
        d.CopyToClipboard();
        EXPECT_EQ(memo->toPlainText().split('\n').size(), d.Data().RecordCount());
        EXPECT_TRUE(memo->toPlainText().contains("Gevelstudie"));
        d.resize(1300, 650);
        tavotest::saveScreenshot(d, "tavoureninput-overview-expert");

        // The panels are emptied first, so that the sum read afterwards must come from the click.
        for (int i = 1; i < 7; ++i)
            d.findChild<QLabel*>(QString("StatusPanel%1").arg(i))->clear();
        auto* status = d.findChild<QStatusBar*>()->findChild<QLabel*>("StatusBar1");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), status->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(status, &press);
        // The overview still has its text search in force, so the expected sum has the same
        // condition. It is a sum over the rows shown and not over the table.
        const double hours = firstColumn("select sum(uren) from urenopgv where omschr like '%Gevelstudie%'")
                                 .value(0)
                                 .toDouble();
        EXPECT_EQ(d.PanelText(1), "Uren:" + FormatSettings().formatFixed(hours, 2));
        d.close();
    };
    w->findChild<QAction*>("ActionShowUren")->trigger();
    w->findChild<QAction*>("ActionExpert")->setChecked(false);
}

// The window reads and switches the expert mode of the settings it is
// handed, not those a look-up of the run's youngest would find.
TEST_F(WeekWindow, TheExpertModeIsThatOfTheSettingsTheWindowIsHanded)
{
    // The second object is made last, so a look-up of the youngest would find it, with expert mode
    // on. The window is handed the parts of the first. Both are declared before the window and
    // therefore outlive it.
    TProgramSettings own;
    TProgramSettings youngest;
    youngest.Switches.ExpertMode = true;
    TFormUrenInput w(module, own.Switches, own.Database, "MB");
    w.resize(1400, 860);
    w.show();
    w.Start(QDate(2026, 12, 16));
    auto* log = w.findChild<QPlainTextEdit*>("MemoLog");
    auto* import = w.findChild<QAction*>("ActionMemoImport");
    EXPECT_FALSE(log->isVisible());
    EXPECT_FALSE(import->isEnabled());

    auto* expert = w.findChild<QAction*>("ActionExpert");
    // The action writes into the settings that were handed over, and the log and the import action
    // follow that value in both directions.
    expert->trigger();
    EXPECT_TRUE(own.Switches.ExpertMode);
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(import->isEnabled());
    expert->trigger();
    EXPECT_FALSE(own.Switches.ExpertMode);
    EXPECT_FALSE(import->isEnabled());
    EXPECT_TRUE(youngest.Switches.ExpertMode) << "the run's youngest settings are left alone";
}

TEST_F(WeekWindow, ExpertModeAndTheDefaultCostCodes)
{
    auto w = open("MB");
    EXPECT_FALSE(w->ManagementMode());
    auto* expert = w->findChild<QAction*>("ActionExpert");
    ASSERT_TRUE(expert);
    // Expert mode adds views and no rights: MB remains an employee, so the cost columns stay
    // hidden. The overview's handler is also called directly and returns nullptr, which shows that
    // the refusal does not rest on the disabled action alone.
    expert->trigger();
    EXPECT_FALSE(w->ManagementMode());
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>("MemoLog")->isVisible());
    auto* grid = w->findChild<QTableView*>("DBGridUrenopgv");
    EXPECT_TRUE(grid->isVisible());
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
        if (title == "intern" || title == "extern") {
            EXPECT_TRUE(grid->isColumnHidden(c)) << title.toStdString();
        }
    }
    EXPECT_FALSE(w->findChild<QAction*>("ActionShowkostencodes")->isEnabled());
    EXPECT_FALSE(w->findChild<QAction*>("ActionShowUren")->isEnabled());
    EXPECT_EQ(w->ActionShowUrenExecute(), nullptr);

    // a pasted line for another employee is refused
    EXPECT_EQ(w->MemoImport({"2026-12-19 09:00:00\t2026-12-19 10:00:00\t1001\t20\tPK\tVoor een ander"}), 0);
    EXPECT_EQ(firstColumn("select count(*) from urenopgv where omschr = 'Voor een ander'"), QStringList{"0"});
    EXPECT_EQ(w->MemoImport({"2026-12-19 09:00:00\t2026-12-19 10:00:00\t1001\t20\tMB\tVoor mezelf"}), 1);
    expert->trigger();
    EXPECT_FALSE(w->ManagementMode());
    EXPECT_FALSE(w->findChild<QPlainTextEdit*>("MemoLog")->isVisible());

    QTemporaryDir dir;
    const QString file = dir.path() + "/tavoureninput.INI";
    w->ReadDefaultKcode(file);
    EXPECT_EQ(w->DefaultKcodeList, "20,21") << "no file: the built-in list";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Defaults]\r\ndefaultkcode=30,40\r\n");
    f.close();
    w->ReadDefaultKcode(file);
    EXPECT_EQ(w->DefaultKcodeList, "30,40");
}

// The Help menu: the user level in the status line, the feedback mail to the
// support address of the apps file, the about box with the database text.
TEST_F(WeekWindow, HelpMenuUserLevelFeedbackAndAbout)
{
    auto w = open("PK");
    // The stored number and the level shown are not the same: one step up from 1 stores 3 and
    // shows 2. The tooltip gives the level first and the stored number in brackets.
    w->Userlevel = 1;
    w->findChild<QAction*>("ActionUserlevelUp")->trigger();
    EXPECT_EQ(w->Userlevel, 3);
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Userlevel :2");
    EXPECT_EQ(w->findChild<QAction*>("ActionUserlevelDown")->toolTip(), "Userlevel :2 (3)");

    QTemporaryDir dir;
    QFile f(dir.path() + "/tavoureninput.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Help]\r\nSupport=hulp@bureau.example\r\n");
    f.close();
    w->ReadDefaultKcode(f.fileName());
    // Subject and body are percent-encoded, so that blanks, brackets, commas and line breaks
    // survive in the mail link.
    EXPECT_TRUE(w->FeedbackMailto().startsWith(
        "mailto:hulp@bureau.example?subject=Feedback%20over%20TAVO%20%28drive"))
        << w->FeedbackMailto().toStdString();
    EXPECT_TRUE(w->FeedbackMailto().contains("body=Hallo%20Support%2C%0A%0AIk%20constateer"));

    w->findChild<QAction*>("ActionAbout")->trigger();
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Database:" + module.DacStatusText);
    // Nothing has been shown up to here, so the texts compared after the second call are those of
    // expert mode alone, in their order.
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("|").toStdString();

    // in expert mode the connection is told box by box, never the password
    w->findChild<QAction*>("ActionExpert")->setChecked(true);
    w->findChild<QAction*>("ActionAbout")->trigger();
    const QString db = "Database :MySql:" + module.Params.host + ':' + QString::number(module.Params.port);
    EXPECT_EQ(ui.MessageTexts(), (QStringList{"Version:" + module.DacStatusText, "start MySqlInfo",
                                              "DataModuleUren assigned ok", "COnnection1 assigned ok", db}));
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Database:" + db);
    EXPECT_FALSE(ui.MessageTexts().join('|').contains(module.Params.password));
    w->findChild<QAction*>("ActionExpert")->setChecked(false);
}

// "Update" shows the version window with the check for a newer version done.
TEST_F(WeekWindow, UpdateShowsTheVersionWindowWithTheCheckDone)
{
    auto w = open("PK");
    QString shown;
    // Queued before trigger, which stays in the modal window until reject ends it. If the window
    // does not appear, the text stays empty and the expectation below fails.
    QTimer::singleShot(0, [&] {
        if (auto* info = dynamic_cast<TFormAppInfo*>(QApplication::activeModalWidget())) {
            shown = info->windowTitle() + '|' + info->StatusBar1->currentMessage();
            info->reject();
        }
    });
    w->findChild<QAction*>("ActionAppinfo")->trigger();
    // without an update server the window says the published version is unknown
    EXPECT_TRUE(shown.contains("|Nieuwste gepubliceerde versie: onbekend")) << shown.toStdString();
}

// "Import" of the hours grid (expert mode): each pasted line is an entry
// that passes the before-post checks; the first failing line ends it.
TEST_F(WeekWindow, PastedLinesBecomeEntriesUntilOneFails)
{
    auto w = open("PK");
    EXPECT_EQ(w->MemoImport({"2026-12-19 09:00:00\t2026-12-19 11:00:00\t1001\t20\tPK\tGeplakt"}), 0)
        << "outside expert mode nothing is pasted";
    // Set in the shared settings and not through the action: the window holds these same settings,
    // so the import is allowed without further notice.
    tavo::ProgramSettings().Switches.ExpertMode = true;
    const int stored = w->MemoImport({
        "2026-12-19 09:00:00\t2026-12-19 11:00:00\t1001\t20\tPK\tGeplakt een",
        "",
        "2026-12-19 13:00:00\t2026-12-19 13:30:00\t1002\t90\tPK\tGeplakt twee",
        "2026-12-19 14:00:00\t2026-12-19 15:00:00\t1003\t21\tPK\tGesloten budget",
        "2026-12-19 16:00:00\t2026-12-19 17:00:00\t1001\t20\tPK\tNooit bereikt",
    });
    tavo::ProgramSettings().Switches.ExpertMode = false;
    // The two lines before the failing one stay stored; there is no way back for them. The empty
    // line is passed over but counts as a row, and rows count from 0, so the closed budget 1003/21
    // is reported as row 3.
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(firstColumn("select concat(prnr, '|', kcode, '|', omschr, '|', uren) from urenopgv "
                          "where omschr like 'Geplakt%' or omschr in ('Gesloten budget', 'Nooit bereikt') "
                          "order by startdt"),
              (QStringList{"1001|20|Geplakt een|2", "1002|90|Geplakt twee|0.5"}));
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Cancelled Paste at memo row:3");
}

// "Projectnaam sync" in the overview's projects table and in the week
// window's projects grid take the name from the main program's projects.
TEST_F(WeekWindow, ProjectNamesComeFromTheMainProgram)
{
    // Project 1001 gets a row in the main program's table and 1003 none, for one name that is
    // taken over and one that cannot be found and stays as it was.
    exec("insert into projstat (prnr, promschr) values ('1001', 'Woonhuis De Linde, fase 2')");
    auto w = open("PK");
    tavotest::ScriptedUrenDialogs dialogs;
    w->SetDialogs(&dialogs);
    dialogs.dataselect = [&](TFormDataselect& d) {
        d.findChild<QToolButton*>("ActionDatasetProjecten")->click();
        // The action works on the current row, so the project is located before each of the two
        // calls.
        ASSERT_TRUE(d.Data().Locate("prnr", "1001"));
        d.Grid()->findChild<QAction*>("ActionProjectnameupdate")->trigger();
        EXPECT_EQ(d.StatusText(), "1 items gevonden");
        ASSERT_TRUE(d.Data().Locate("prnr", "1003"));
        d.Grid()->findChild<QAction*>("ActionProjectnameupdate")->trigger();
    };
    w->ActionShowUrenExecute();
    EXPECT_EQ(firstColumn("select promschr from planproj where prnr in ('1001', '1003') order by prnr"),
              (QStringList{"Woonhuis De Linde, fase 2", "Renovatie basisschool"}));
    EXPECT_TRUE(ui.MessageTexts().contains("Projectnummer niet in TAVO :1003"))
        << ui.MessageTexts().join("|").toStdString();
}

// Expert mode shows the test button, which books over the planner's
// selection, and "Edit Record" (F2) on the hours grid, which changes the
// editable fields of the current row only.
TEST_F(WeekWindow, ExpertTestButtonAndRecordEditor)
{
    auto w = open("PK");
    auto* test = w->findChild<QPushButton*>("BtnTest");
    ASSERT_TRUE(test);
    EXPECT_FALSE(test->isVisible());
    // Outside expert mode the handler refuses by itself, also when it is called without the
    // button.
    EXPECT_FALSE(w->ActionAddItemExecute());
    QAction* expert = w->findChild<QAction*>("ActionExpert");
    expert->trigger();
    EXPECT_TRUE(test->isVisible());

    choose(*w, "ComboBoxListPrnr", "1001");
    choose(*w, "ComboBoxListKcode", "20");
    // Sunday, 10:00 to 11:00. The button books this span on the project and cost code chosen in
    // the boxes.
    w->Planner()->SetSelection(6, 40, 44);
    test->click();
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Test Popup change");
    EXPECT_EQ(firstColumn("select concat(startdt, '|', einddt, '|', prnr, '|', kcode) from urenopgv "
                          "where startdt >= '2026-12-20'"),
              QStringList{"2026-12-20 10:00:00|2026-12-20 11:00:00|1001|20"});

    // The record editor takes the dataset's current row, so the entry to change is located first.
    ASSERT_TRUE(module.QueryUrenOpgv.Locate("omschr", "Gevelstudie"));
    // Queued before EditHoursRecord, which returns when the dialog is closed. The window is given
    // as context, so the call is dropped if the window has gone by then.
    QTimer::singleShot(0, w.get(), [&] {
        auto* editor = w->findChild<TFormDBEdit*>();
        ASSERT_TRUE(editor && editor->isVisible());
        EXPECT_EQ(editor->windowTitle(), "Wijzig urenopgave");
        EXPECT_TRUE(editor->Editor().RowEditable(6)) << "omschr";
        EXPECT_FALSE(editor->Editor().RowEditable(5)) << "pers";
        EXPECT_FALSE(editor->Editor().RowEditable(7)) << "uren";
        // Rows follow the fields, and column 1 holds the value. The description is changed because
        // it is editable, while employee and hours beside it are closed, as the flags above show.
        editor->StringGridDB->item(6, 1)->setText("Gevelstudie noord");
        tavotest::saveScreenshot(*editor, "tavoureninput-record-editor");
        editor->BitBtn1->click();
    });
    EXPECT_EQ(w->findChild<QAction*>("ActionEditRecord")->isEnabled(), true);
    EXPECT_EQ(w->EditHoursRecord(), QDialog::Accepted);
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Edited finished");
    EXPECT_EQ(firstColumn("select concat(pers, '|', omschr) from urenopgv where omschr like 'Gevelstudie%'"),
              QStringList{"PK|Gevelstudie noord"});
    expert->trigger();
    EXPECT_FALSE(test->isVisible());
    EXPECT_FALSE(w->findChild<QAction*>("ActionEditRecord")->isEnabled());
}

// Sleep stores a change under way and closes the hours; waking reopens the
// database and shows the week again.
TEST_F(WeekWindow, SleepStoresTheChangeAndWakingReopens)
{
    auto w = open("PK");
    EXPECT_NE(w->findChild<TSleepWatcher*>(), nullptr);
    Dataset& hours = module.QueryUrenOpgv;
    ASSERT_TRUE(hours.Locate("omschr", "Teamoverleg"));
    // The edit is left without a Post, so the new description can reach the table through the
    // suspend handler alone.
    ASSERT_TRUE(hours.Edit());
    hours.FieldByName("omschr")->SetAsString("Teamoverleg (verzet)");
    w->WMPowerBroadcast(PBT_APMSUSPEND);
    EXPECT_FALSE(hours.Active());
    EXPECT_EQ(w->findChild<QLabel*>("StatusPanel0")->text(), "Reconnecting database ...");
    // Read with a statement of the test's own, since the hours dataset is closed by now.
    EXPECT_EQ(firstColumn("select count(*) from urenopgv where omschr = 'Teamoverleg (verzet)'"),
              QStringList{"1"});
    w->WMPowerBroadcast(PBT_APMRESUMESUSPEND);
    EXPECT_TRUE(hours.Active());
    EXPECT_TRUE(w->findChild<QLabel*>("StatusPanel0")->text().startsWith("Database reconnected to "))
        << w->findChild<QLabel*>("StatusPanel0")->text().toStdString();
    EXPECT_FALSE(w->Planner()->Items().isEmpty());
}

namespace {

// Types the text into the edit key by key, as the keyboard does; the edit
// keeps the focus it had (the field is not left).
void typeInto(QLineEdit* edit, const QString& text)
{
    // Key events make the edit emit textEdited, which setText and clear do not. That way the
    // window sees the text as typed by a user, while the field is still in focus.
    edit->clear();
    for (const QChar c : text) {
        const int k = c == '-' ? int(Qt::Key_Minus) : c == ',' ? int(Qt::Key_Comma) : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

} // namespace

// The amount typed in "Uren" is the amount stored on every road that makes
// an entry, also when the field was not left; a negative amount, or one
// whose end would lie past the day's last quarter hour, is refused with a
// message and nothing is stored. Sunday 13:00 is the clicked cell.
TEST_F(WeekWindow, TheTypedHoursAreStoredAsTypedOrRefused)
{
    // From 13:00 there are 11 hours left in the day, and that is the border: 11 is stored with an
    // end at 00:00 of the next day, 12 and 25 are refused. The button and the Insert key must give
    // the same results.
    const struct
    {
        const char* road;
        const char* hours;
        const char* stored; // the new entry's period and hours, "" when refused
        const char* message;
    } cases[] = {
        {"button", "2", "2026-12-20 13:00:00|2026-12-20 15:00:00|2", ""},
        {"insert key", "2", "2026-12-20 13:00:00|2026-12-20 15:00:00|2", ""},
        {"button", "1,5", "2026-12-20 13:00:00|2026-12-20 14:30:00|1.5", ""},
        {"button", "11", "2026-12-20 13:00:00|2026-12-21 00:00:00|11", ""},
        {"button", "25", "", "25 uur vanaf 13:00 past niet meer in deze dag"},
        {"insert key", "12", "", "12 uur vanaf 13:00 past niet meer in deze dag"},
        {"button", "-2", "", "Negatieve uren kunnen niet worden opgeslagen"},
        {"insert key", "-2", "", "Negatieve uren kunnen niet worden opgeslagen"},
    };
    auto w = open("PK");
    TWeekPlanner& p = *w->Planner();
    p.ScrollToCell(40);
    choose(*w, "ComboBoxListPrnr", "1001");
    choose(*w, "ComboBoxListKcode", "20");
    auto* uren = w->findChild<QLineEdit*>("EditUren");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.hours);
        // Each case starts from a free Sunday: the entry of the case before is removed, the
        // planner is loaded again so that no block lies under the click, and old messages are
        // cleared.
        exec("delete from urenopgv where startdt >= '2026-12-20'");
        w->QueryUrenOpgvUpdate();
        ui.Clear();
        // A drag that begins and ends in the same cell is a click, and cell 52 is 13:00. It has to
        // come before the typing, because the selection puts its own length into the edit.
        drag(p, cellCentre(p, 6, 52), cellCentre(p, 6, 52));
        ASSERT_EQ(uren->text(), "0,25") << "one quarter hour selected";
        typeInto(uren, c.hours);
        ASSERT_EQ(uren->text(), c.hours);
        if (QByteArray(c.road) == "button")
            w->findChild<QPushButton*>("ButtonNew")->click();
        else
            key(p, Qt::Key_Insert);
        const QStringList stored = firstColumn("select concat(startdt, '|', einddt, '|', uren) from urenopgv "
                                               "where startdt >= '2026-12-20'");
        // The expected values are plain character arrays, so the star looks at their first
        // character: an empty text means that nothing was stored or that no message is expected.
        EXPECT_EQ(stored, *c.stored ? QStringList{c.stored} : QStringList{});
        if (*c.message) {
            EXPECT_TRUE(ui.MessageTexts().contains(c.message)) << ui.MessageTexts().join("|").toStdString();
        }
    }
    EXPECT_EQ(
        firstColumn("select count(*) from urenopgv where startdt < '2026-12-14' or startdt >= '2026-12-21'"),
        QStringList{"0"})
        << "nothing in another week";
}

// Changing an entry's hours to a negative amount is refused on the update
// button and in the hours grid; the entry stays as it was. An entry may
// still pass midnight there (the end is the start plus the hours).
TEST_F(WeekWindow, ANegativeAmountChangesNoEntry)
{
    auto w = open("PK");
    TWeekPlanner& p = *w->Planner();
    const QString id = idOf("Teamoverleg"); // Friday 10:30-12:00
    // Reads the row afresh at each call, end and hours together, so an update that changed one of
    // the two would show.
    const auto stored = [&] {
        return firstColumn("select concat(einddt, '|', uren) from urenopgv where tavoid = '" + id + "'");
    };
    p.SelectItem(id);
    typeInto(w->findChild<QLineEdit*>("EditUren"), "-2");
    EXPECT_FALSE(w->SpeedButtonUpdateClick());
    EXPECT_TRUE(ui.MessageTexts().contains("Negatieve uren kunnen niet worden opgeslagen"))
        << ui.MessageTexts().join("|").toStdString();
    EXPECT_EQ(stored(), QStringList{"2026-12-18 12:00:00|1.5"});

    auto* grid = w->findChild<QTableView*>("DBGridUrenopgv");
    QAbstractItemModel* model = grid->model();
    const QModelIndex cell = hoursCell(model, "uren", "Teamoverleg");
    ASSERT_TRUE(cell.isValid());
    ui.Clear();
    // The grid refuses with the same text as the button does, and setData returns false, so the
    // cell goes on showing the old hours.
    EXPECT_FALSE(model->setData(cell, QStringLiteral("-1"), Qt::EditRole));
    EXPECT_TRUE(ui.MessageTexts().contains("Negatieve uren kunnen niet worden opgeslagen"))
        << ui.MessageTexts().join("|").toStdString();
    EXPECT_EQ(stored(), QStringList{"2026-12-18 12:00:00|1.5"});

    // past midnight through the update button: kept as start + hours
    p.SelectItem(id);
    // 10:30 plus 14 hours is 00:30 on the next day. The end of the day limits new entries, and not
    // a change of hours in an existing one.
    typeInto(w->findChild<QLineEdit*>("EditUren"), "14");
    EXPECT_TRUE(w->SpeedButtonUpdateClick());
    EXPECT_EQ(stored(), QStringList{"2026-12-19 00:30:00|14"});
}

// The budgets window's three grids take the office's column titles from the
// language file beside the program, sections projstat, planproj and projbudg.
TEST_F(BudgetsWindow, ColumnTitlesFromTheLanguageFile)
{
    QTemporaryDir dir;
    QFile ini(dir.path() + "/language.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // promschr stands in two sections with different titles, so a grid that read the wrong section
    // would be found out. There is no line for kcode, which therefore keeps its field name.
    ini.write("[projstat]\r\npromschr=Projectnaam in TAVO\r\n[planproj]\r\npromschr=Projectnaam\r\n"
              "[projbudg]\r\nbudg=Budget\r\nkost=Geboekt\r\n");
    ini.close();
    auto w = open("PK");
    auto* action = w->findChild<QAction*>("ActionShowkostencodes");
    ASSERT_TRUE(action);
    // the window is made at its first showing; the file then stands beside it
    tavotest::ScriptedUrenDialogs dialogs;
    w->SetDialogs(&dialogs);
    // The first opening does no more than name the file, and the second one reads the titles. The
    // path is kept in between, since the second trigger shows the same window.
    dialogs.kcodes = [&](TFormKcodes& k) { k.LanguageIni = ini.fileName(); };
    action->trigger();
    QStringList titles;
    dialogs.kcodes = [&](TFormKcodes& k) {
        k.show();
        // A field without a column gives a text that names it, so that a failed comparison tells
        // which title is missing.
        const auto title = [](TDBGrid* grid, const char* field) {
            const int column = DBGridColumnIndexByFieldName(grid, field);
            return column < 0 ? QString("<%1 hidden>").arg(field)
                              : grid->model()->headerData(column, Qt::Horizontal).toString();
        };
        titles << title(k.GridProjAll(), "promschr") << title(k.GridProjBudg(), "promschr")
               << title(k.GridBudgP(), "budg") << title(k.GridBudgP(), "kost")
               << title(k.GridBudgP(), "kcode");
        k.close();
    };
    action->trigger();
    EXPECT_EQ(titles, (QStringList{"Projectnaam in TAVO", "Projectnaam", "Budget", "Geboekt", "kcode"}));
}
