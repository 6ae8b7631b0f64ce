#include "settings/aboutbox_ui.h"
#include "settings/appinfo.h"
#include "settingstest.h"
#include "support/screenshot.h"

#include "foundation/dates.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavo;

using tavotest::saveScreenshot;

namespace {

class AboutBoxTest : public tavotest::SettingsTest
{
};

TEST_F(AboutBoxTest, DesignStateBeforeTheSplash)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "AboutBox");
    EXPECT_EQ(box.BottomText(), "Loading...");
    EXPECT_EQ(box.TopText(), AboutRightsLine());
    EXPECT_EQ(box.PanelTop->height(), TAboutBox::kPanelHeight);
    EXPECT_EQ(box.PanelBottom->height(), TAboutBox::kPanelHeight);
    EXPECT_FALSE(box.BitBtn1->isHidden());
    EXPECT_FALSE(box.Image1->pixmap().isNull());
}

// The splash shows program, version and the driver in upper case (empty
// before the system settings are read), has no border and no OK button, and
// is exactly picture plus panels high.
TEST_F(AboutBoxTest, MakeSplashShowsProgramVersionAndDriver)
{
    const struct
    {
        QString driver;
        QString suffix;
    } cases[] = {{"", "-)"}, {"mysql", "-MYSQL)"}, {"MsSql", "-MSSQL)"}};
    for (const auto& c : cases) {
        Globals().DatabaseDriver = c.driver;
        TAboutBox box;
        box.MakeSplash();
        EXPECT_TRUE(box.isVisible());
        EXPECT_TRUE(box.BitBtn1->isHidden());
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(box.height(), box.Image1->pixmap().height() + 2 * TAboutBox::kPanelHeight);
        EXPECT_EQ(
            box.BottomText(),
            QString("%1 (ver.%2%3").arg(QCoreApplication::applicationFilePath(), GetThisversion(), c.suffix))
            << c.driver.toStdString();
        saveScreenshot(box, "splash-" + (c.driver.isEmpty() ? QString("nodriver") : c.driver));
    }
}

TEST_F(AboutBoxTest, LoadinfoShowsElapsedTimeAndStep)
{
    TAboutBox box;
    box.MakeSplash();
    StopwatchStart();
    box.loadinfo("Load RSS");
    EXPECT_TRUE(QRegularExpression("^00:\\d\\d\\d? Load RSS$").match(box.BottomText()).hasMatch())
        << box.BottomText().toStdString();
    box.loadinfo("Start FormAppInfo");
    EXPECT_TRUE(box.BottomText().endsWith(" Start FormAppInfo"));
    saveScreenshot(box, "splash-step");
}

// "ss:zz" of the time of day of now - start; with no start (0) that is the
// clock's own seconds and milliseconds.
TEST(SplashElapsedText, SecondsAndMillisecondsOfTheDifference)
{
    const auto at = [](int h, int m, int s, int ms) {
        return TDateTime::fromQDateTime(QDateTime(QDate(2024, 5, 6), QTime(h, m, s, ms)));
    };
    const struct
    {
        TDateTime start;
        TDateTime now;
        const char* expected;
    } cases[] = {
        {at(10, 11, 9, 300), at(10, 11, 12, 800), "03:500"},
        {at(10, 11, 9, 300), at(10, 11, 9, 300), "00:00"},
        {at(10, 0, 0, 0), at(10, 1, 5, 20), "05:20"},
        {TDateTime(), at(10, 11, 12, 345), "12:345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplashElapsedText(c.start, c.now), c.expected);
}

} // namespace
