#include <QApplication>
#include <gtest/gtest.h>

#include <unistd.h>

// Every test executable runs with a QApplication so that widget code can be
// exercised on the offscreen platform (set by CTest).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine's sandbox refuses to run as root, as CI does.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine keeps nothing on disk, so tests side by side share no profile.
    if (!qEnvironmentVariableIsSet("TAVO_WEBENGINE_PROFILE"))
        qputenv("TAVO_WEBENGINE_PROFILE", "");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
