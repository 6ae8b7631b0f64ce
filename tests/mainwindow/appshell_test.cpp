// The programs' shared start: Qt's own texts in Dutch, and windows fitted
// into the screen they are shown on.

#include "mainwindow/appshell/qttranslation.h"
#include "mainwindow/appshell/windowfit_ui.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

// Qt's file dialog, its buttons and the message boxes speak Dutch once the
// translation is loaded, and English again when it is taken back.
TEST(AppShellTest, QtsOwnDialogsSpeakDutch)
{
    const struct
    {
        const char* context;
        const char* english;
        const char* dutch;
    } texts[] = {
        {"QFileDialog", "Look in:", "Zoeken in:"},
        {"QFileDialog", "Files of type:", "Bestanden van type:"},
        {"QPlatformTheme", "Cancel", "Annuleren"},
        {"QPlatformTheme", "Open", "Openen"},
    };
    QTranslator* translator = LoadQtTranslation(*qApp);
    ASSERT_NE(translator, nullptr) << "qtbase_nl.qm is missing (package qt6-translations-l10n)";
    for (const auto& text : texts)
        EXPECT_EQ(QCoreApplication::translate(text.context, text.english), QString::fromUtf8(text.dutch))
            << text.english;
    {
        // Qt's own dialog, as the programs show it where the desktop has no
        // dialog of its own.
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains("Zoeken in:")) << labels.join('|').toStdString();
    }
    delete translator;
    for (const auto& text : texts)
        EXPECT_EQ(QCoreApplication::translate(text.context, text.english), QString::fromUtf8(text.english))
            << text.english;
    // A language Qt has no texts for leaves them English.
    EXPECT_EQ(LoadQtTranslation(*qApp, "xx"), nullptr);
}

// A window or dialog shown larger than the screen, or beside it, appears
// inside the screen's available area; one that fits stays where it is.
TEST(AppShellTest, WindowsShownLargerThanTheScreenFitIntoIt)
{
    const std::unique_ptr<QObject> fitting(InstallWindowFitting(*qApp));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char* what;
        QRect geometry;
        bool dialog;
    } cases[] = {
        {"main window larger than the screen", QRect(-100, -80, area.width() + 600, area.height() + 400),
         false},
        {"dialog taller than the screen", QRect(20, 30, 400, area.height() + 200), true},
        {"dialog past the bottom right", QRect(area.right() - 100, area.bottom() - 50, 300, 200), true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> window;
        if (c.dialog)
            window = std::make_unique<QDialog>();
        else
            window = std::make_unique<QMainWindow>();
        window->setGeometry(c.geometry);
        window->show();
        // The frame too, where the platform draws one.
        const QMargins frame = window->windowHandle()->frameMargins();
        EXPECT_TRUE(area.contains(window->frameGeometry())) << c.what;
        EXPECT_EQ(window->size(), c.geometry.size().boundedTo(area.marginsRemoved(frame).size())) << c.what;
    }

    const QRect fits(area.left() + 40, area.top() + 50, 300, 200);
    QDialog small;
    small.setGeometry(fits);
    small.show();
    EXPECT_EQ(small.geometry(), fits);
    EXPECT_TRUE(area.contains(small.frameGeometry()));
}

} // namespace
