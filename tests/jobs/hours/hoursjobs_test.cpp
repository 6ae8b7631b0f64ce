// The week of hours in `tavoureninput`, started through its own start-up on
// the demo that scripts/run makes (the registers of tavo-dbsetup --demo, its
// settings file for the program), entered as the user does: a project and a
// cost code clicked in their grids, a span dragged in the week planner,
// Insert. Checked in the rows and sums of MariaDB.

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/formureninput_ui.h"
#include "hoursregistration/urenstart_ui.h"
#include "hoursregistration/weekplanner_ui.h"

#include "platform/userinteraction.h"
#include "settings/aboutbox_ui.h"
#include "settings/settingsobjects.h"

#include "hoursregistration/hourssettings.h"
#include "support/demoregisters.h"
#include "support/gridclick.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableView>
#include <QTime>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

class HoursJobTest : public tavotest::DemoRegistersTest
{
protected:
    void SetUp() override
    {
        DemoRegistersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program's settings as scripts/run writes them, with the
        // demo user's initials in the user's settings.
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        tavotest::WriteHoursSettings(sandbox, s, databaseName());
        sandbox.writeFile("Tavodrive/Appdata/Users/" + sandbox.userName() + "/TAVO/tavo.ini",
                          "[User]\r\nUsername=testuser\r\nMyname=Demo Gebruiker\r\nMyinitials=PK\r\n");
    }

    // The quarters `from` to `to` of a day dragged over with the mouse.
    static void dragSpan(TWeekPlanner& p, int day, int from, int to)
    {
        QWidget* vp = p.viewport();
        const QPoint a = p.CellRect(day, from).center(), b = p.CellRect(day, to).center();
        tavotest::SendMouse(vp, QEvent::MouseButtonPress, a);
        for (int i = 1; i <= 4; ++i)
            tavotest::SendMouse(vp, QEvent::MouseMove, a + (b - a) * i / 4);
        tavotest::SendMouse(vp, QEvent::MouseButtonRelease, b, Qt::NoButton);
    }
    static void key(QWidget& w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }

    ScriptedUserInteraction ui;
    ScopedUserInteraction scope{&ui};
};

} // namespace

// The demo user's week: two entries added to the demo's filled week on the
// free days, one on a closed budget refused with its message. The rows are
// the user's, on the dragged times, and the week's sums grow by exactly the
// accepted hours, per project too.
TEST_F(HoursJobTest, AWeekOfHoursWithAWrongEntryRefused)
{
    TDataModuleUrenDAC module;
    TUrenInputStart start;
    StartUrenInput(module, ProgramSettings(), start);
    ASSERT_FALSE(start.cancelled);
    ASSERT_TRUE(start.window) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(module.Connected()) << ui.MessageTexts().join('|').toStdString();
    TFormUrenInput& w = *start.window;
    w.resize(1280, 800);
    QApplication::processEvents();
    TWeekPlanner& p = *w.Planner();
    p.ScrollToCell(28);

    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    const QString week =
        QStringLiteral(" FROM urenopgv WHERE pers = 'PK' AND startdt >= '%1' AND startdt < '%2'")
            .arg(monday.toString(Qt::ISODate), monday.addDays(7).toString(Qt::ISODate));
    const QString countBefore = one("SELECT COUNT(*)" + week);
    ASSERT_EQ(countBefore, "13") << "the demo's week of the demo user";
    const double hoursBefore = one("SELECT SUM(uren)" + week).toDouble();
    const double hours1001Before = one("SELECT SUM(uren)" + week + " AND prnr = '1001'").toDouble();
    const double hours1002Before = one("SELECT SUM(uren)" + week + " AND prnr = '1002'").toDouble();

    const struct
    {
        const char* what;
        const char* prnr;
        const char* kcode;
        int day, from, to;  // quarters of the day, both included
        const char* stored; // "start|end|project|code|hours", empty when refused
        const char* message;
    } entries[] = {
        {"Friday's last hour and a half", "1001", "20", 4, 62, 67, "15:30:00|17:00:00|1001|20|1.5", nullptr},
        {"Saturday morning", "1002", "40", 5, 36, 43, "09:00:00|11:00:00|1002|40|2", nullptr},
        {"a closed budget", "1003", "21", 6, 40, 47, nullptr,
         "Incorrecte invoer Geen budget beschikbaar (1003:21)"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.what);
        ui.Clear();
        tavotest::ClickRow(w.findChild<QTableView*>("DBGridProj"), "prnr", e.prnr);
        tavotest::ClickRow(w.findChild<QTableView*>("DBGridBudg"), "kcode", e.kcode);
        ASSERT_TRUE(
            w.findChild<QComboBox*>("ComboBoxListPrnr")->currentText().startsWith(QString(e.prnr) + ' '));
        ASSERT_TRUE(
            w.findChild<QComboBox*>("ComboBoxListKcode")->currentText().startsWith(QString(e.kcode) + ' '));
        p.ScrollToCell(e.from - 4); // the span in view, as the user scrolls to it
        dragSpan(p, e.day, e.from, e.to);
        key(p, Qt::Key_Insert);
        QApplication::processEvents();
        const QDate day = monday.addDays(e.day);
        const QString onDay =
            QStringLiteral(" FROM urenopgv WHERE pers = 'PK' AND startdt = '%1 %2' AND prnr = '%3'")
                .arg(day.toString(Qt::ISODate), QTime(0, 0).addSecs(e.from * 15 * 60).toString("HH:mm:ss"),
                     e.prnr);
        if (e.stored) {
            EXPECT_EQ(one("SELECT CONCAT_WS('|', TIME(startdt), TIME(einddt), prnr, kcode, uren)" + onDay),
                      e.stored)
                << ui.MessageTexts().join('|').toStdString();
            EXPECT_EQ(one("SELECT DATE(einddt)" + onDay), day.toString(Qt::ISODate));
            // Its costs are reckoned as for every other entry.
            EXPECT_GT(one("SELECT kosttot" + onDay).toDouble(), 0.0);
        } else {
            EXPECT_TRUE(ui.MessageTexts().contains(e.message)) << ui.MessageTexts().join('|').toStdString();
            EXPECT_EQ(one("SELECT COUNT(*)" + onDay), "0");
        }
    }
    tavotest::saveScreenshot(w, "job-tavoureninput-week");

    EXPECT_EQ(one("SELECT COUNT(*)" + week), QString::number(countBefore.toInt() + 2));
    EXPECT_DOUBLE_EQ(one("SELECT SUM(uren)" + week).toDouble(), hoursBefore + 3.5);
    EXPECT_DOUBLE_EQ(one("SELECT SUM(uren)" + week + " AND prnr = '1001'").toDouble(), hours1001Before + 1.5);
    EXPECT_DOUBLE_EQ(one("SELECT SUM(uren)" + week + " AND prnr = '1002'").toDouble(), hours1002Before + 2);
    EXPECT_EQ(one("SELECT COUNT(*)" + week + " AND prnr = '1003' AND kcode = '21'"), "0");
    EXPECT_EQ(p.Items().size(), 15);
}
