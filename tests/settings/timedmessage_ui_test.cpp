/*
 * Runs the self-closing message box on screen against a real clock and checks when it closes, what
 * it leaves open and when it stays. ShowTimedMessage blocks until the box is gone, so a test first
 * queues single-shot timers and then makes the call; their lambdas run in the event loop inside
 * it, find the box among the top-level windows and record what they see. The expectations follow
 * once the call has returned. The fixture's watchdog runs alongside, so a box that stays open ends
 * as a failed check.
 */
#include "settings/timedmessage_ui.h"
#include "settingstest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <iostream>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

class TimedMessageBoxTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        InstallTimedMessageBoxes();
        // No test may hang on the box: close whatever is still open after 8 s.
        m_watchdog.setSingleShot(true);
        // Calling done() makes the blocked ShowTimedMessage return, so the test goes on and fails
        // on the flag.
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            m_watchdogFired = true;
            if (TTimedMessageBox* box = openBox())
                box->done(QMessageBox::Ok);
        });
        m_watchdog.start(8000);
    }
    void TearDown() override
    {
        // Stopped first, so that it cannot fire while the rest is taken down; the presenter goes
        // before the base fixture does.
        m_watchdog.stop();
        SetTimedMessagePresenter(nullptr);
        SettingsTest::TearDown();
    }

    static TTimedMessageBox* openBox()
    {
        // A box that is closed but not yet deleted is still a top-level widget, hence the check on
        // visibility. Null means that no box is on screen.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TTimedMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    static void wait(int ms)
    {
        // Runs an event loop where a sleep would block, so pending timers and window events are
        // still handled during the wait.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Protected, because a TEST_F body is a member of a class derived from the fixture.
    bool m_watchdogFired = false;

private:
    QTimer m_watchdog;
};

} // namespace

TEST_F(TimedMessageBoxTest, ClosesItselfAndLeavesTheActiveWindowOpen)
{
    QMainWindow other;
    other.setWindowTitle("Projecten");
    other.setCentralWidget(new QLabel("Bewerkingen die niet verloren mogen gaan"));
    other.resize(400, 200);

    QString shownText;
    bool otherActiveWhenFired = false;
    QTimer::singleShot(200, [&] {
        if (TTimedMessageBox* box = openBox()) {
            shownText = box->text();
            const QString shot = QDir(qEnvironmentVariable("TAVO_SCREENSHOT_DIR", QDir::tempPath()))
                                     .filePath("timedmessagebox.png");
            box->grab().save(shot);
            std::cout << "screenshot: " << shot.toStdString() << std::endl;
        }
        // Another window of the program becomes active while the box is shown.
        other.show();
        other.activateWindow();
        // activateWindow() is a request the window system may ignore; this sets Qt's own active
        // window directly.
        QApplication::setActiveWindow(&other);
    });
    // Shortly before the box's timer runs out, the other window is still the active one.
    QTimer::singleShot(1300, Qt::PreciseTimer, [&] {
        // Taken at 1300 ms, 100 ms before the earliest closing time accepted below. A coarse timer
        // may be 5% off, here 65 ms, which would eat up most of that margin.
        otherActiveWhenFired = QApplication::activeWindow() == &other && openBox() != nullptr;
    });

    QElapsedTimer clock;
    clock.start();
    // The bare "%" and the "%d" must come out unchanged: the text is not a format string.
    tavo::ShowTimedMessage("Opgeslagen: 100% van %d bestanden");
    const qint64 elapsed = clock.elapsed();

    EXPECT_FALSE(m_watchdogFired) << "the box did not close itself";
    EXPECT_GE(elapsed, 1400); // closed by its own timer, not earlier
    EXPECT_EQ(shownText, "Opgeslagen: 100% van %d bestanden");
    EXPECT_TRUE(otherActiveWhenFired);
    // Gives a late close event time to reach the other window before its visibility is checked.
    wait(100);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(openBox(), nullptr);
}

TEST_F(TimedMessageBoxTest, StaysOpenInExpertMode)
{
    ProgramSettings().Switches.ExpertMode = true;
    bool openAfterTimeout = false;
    bool timerRunning = true;
    // At 2000 ms a box with a running timer would be gone. This lambda must close the box itself,
    // or the call would block until the watchdog at 8000 ms.
    QTimer::singleShot(2000, [&] {
        TTimedMessageBox* box = openBox();
        openAfterTimeout = box != nullptr;
        timerRunning = box && box->timerActive();
        if (box)
            box->done(QMessageBox::Ok); // the user closes it
    });
    tavo::ShowTimedMessage("Expert");
    EXPECT_TRUE(openAfterTimeout);
    EXPECT_FALSE(timerRunning);
    EXPECT_FALSE(m_watchdogFired);
}

TEST_F(TimedMessageBoxTest, ABoxClosedEarlyLeavesNoTimerBehind)
{
    QTimer::singleShot(200, [&] {
        if (TTimedMessageBox* box = openBox())
            box->button(QMessageBox::Ok)->click();
    });
    tavo::ShowTimedMessage("Snel weggeklikt");
    EXPECT_FALSE(m_watchdogFired);

    QMainWindow other;
    other.show();
    QApplication::setActiveWindow(&other);
    // Counted from the return of the call, so this ends about 2000 ms after the box opened.
    wait(1800); // past the moment the box's timer would have fired
    EXPECT_TRUE(other.isVisible());
}
