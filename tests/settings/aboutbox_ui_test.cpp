#include "settings/aboutbox_ui.h"
#include "settings/appinfo.h"
#include "settingstest.h"
#include "support/screenshot.h"

#include "foundation/dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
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
        TDatabaseRun database;
        database.DatabaseDriver = c.driver;
        TAboutBox box;
        box.MakeSplash(database);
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

// The start shows the shipped picture instead of drawing it; it must be in
// the program and be what the drawing gives today. The picture was made with
// DejaVu Sans, the sans the office fonts fall back to: where one of those is
// installed the drawing differs by design.
TEST_F(AboutBoxTest, TheShippedSplashPictureIsTheDrawnOne)
{
    const QImage shipped = TAboutBox::ShippedSplashPicture();
    ASSERT_FALSE(shipped.isNull()) << "settings/splash.ppm is missing from the program, or not a stored "
                                      "binary PPM of the splash's size";
    EXPECT_EQ(shipped.size(), TAboutBox::kSplashSize);
    if (!TAboutBox::DrawsInTheShippedFont()) {
        // The splash is drawn, in the font installed here.
        TAboutBox box;
        EXPECT_EQ(box.Image1->pixmap().toImage(), TAboutBox::DrawSplashPicture().toImage());
        GTEST_SKIP()
            << "an office font is installed: the drawing does not use the sans the picture was made with";
    }
    const QImage drawn = TAboutBox::DrawSplashPicture().toImage().convertToFormat(QImage::Format_RGB888);
    if (drawn != shipped) {
        const QString fresh = QDir::current().absoluteFilePath("splash.ppm");
        drawn.save(fresh, "PPM");
        FAIL()
            << "settings/splash.ppm is not what TAboutBox::DrawSplashPicture draws; the drawn picture is in "
            << fresh.toStdString() << ", copy it over settings/splash.ppm";
    }
    TAboutBox box;
    EXPECT_EQ(box.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB888), shipped);
}

TEST_F(AboutBoxTest, LoadinfoShowsElapsedTimeAndStep)
{
    TAboutBox box;
    const TDatabaseRun database;
    box.MakeSplash(database);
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
