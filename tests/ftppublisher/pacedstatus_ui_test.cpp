#include "ftppublisher/pacedstatus_ui.h"

#include "support/eventwait.h"

#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace tavo;

// A run telling its progress far more often than it is shown: the last bar
// value and status text reach the screen, a first value right away, and an
// empty range shows an empty bar rather than a busy one.
TEST(PacedStatus, TheLastValueReachesTheScreen)
{
    QProgressBar bar;
    QStatusBar status;
    TPacedStatus paced(&bar, &status);
    paced.Status(QStringLiteral("Start"));
    EXPECT_EQ(status.currentMessage(), QStringLiteral("Start"));
    for (int i = 1; i <= 200; ++i) {
        paced.Progress(200, i);
        paced.Status(QStringLiteral("Uploading %1").arg(i));
    }
    EXPECT_TRUE(tavotest::HandleEventsUntil(
        [&] { return status.currentMessage() == QStringLiteral("Uploading 200") && bar.value() == 200; },
        5000))
        << status.currentMessage().toStdString() << " " << bar.value();
    EXPECT_EQ(bar.maximum(), 200);

    paced.Progress(0, 0);
    paced.Flush();
    EXPECT_EQ(bar.maximum(), 1);
    EXPECT_EQ(bar.value(), 0);
}

// Values put on the widgets directly after a flush (a failure, another
// message) stay: nothing that waited comes after them.
TEST(PacedStatus, AFlushedValueNeverComesAfterADirectOne)
{
    QProgressBar bar;
    QStatusBar status;
    TPacedStatus paced(&bar, &status);
    paced.Status(QStringLiteral("eerste"));
    paced.Status(QStringLiteral("wacht"));
    paced.Progress(10, 3);
    paced.Flush();
    EXPECT_EQ(status.currentMessage(), QStringLiteral("wacht"));
    EXPECT_EQ(bar.value(), 3);
    status.showMessage(QStringLiteral("Upload mislukt"));
    bar.setValue(7);
    tavotest::HandleEventsUntil([] { return false; }, 2 * TPacedStatus::kIntervalMs + 200);
    EXPECT_EQ(status.currentMessage(), QStringLiteral("Upload mislukt"));
    EXPECT_EQ(bar.value(), 7);
}
