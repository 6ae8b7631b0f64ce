// "Onderhoud" (the settings dialog) on the demo: the office's and the user's
// files it reads are there, so it opens without a message and shows the
// demo's web links and the user's sender text.

#include "mainwindow/demoprogram.h"

#include "settings/pagesdlg_ui.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

using namespace tavo;

namespace {

using MaintenanceTest = tavotest::DemoProgramTest;

} // namespace

TEST_F(MaintenanceTest, OpensOnTheDemoWithoutAConfigurationError)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* action = form->findChild<QAction*>("ActionMaintanance");
    ASSERT_NE(action, nullptr);
    ui.Clear();
    int links = -1;
    QString sender;
    QStringList messagesOnShowing;
    QTimer::singleShot(0, form, [&] {
        auto* dlg = form->findChild<TPagesDlg*>("PagesDlg");
        ASSERT_NE(dlg, nullptr);
        links = dlg->ValueListEditorLinks->rowCount();
        sender = dlg->MemoAfzender->toPlainText();
        messagesOnShowing = ui.MessageTexts();
        dlg->reject();
    });
    QTimer::singleShot(20000, form, [&] {
        if (auto* dlg = form->findChild<TPagesDlg*>("PagesDlg"))
            dlg->done(-1);
    });
    action->trigger();
    for (const QString& text : ui.MessageTexts())
        EXPECT_FALSE(text.contains("Configuration Error")) << text.toStdString();
    EXPECT_TRUE(messagesOnShowing.isEmpty()) << messagesOnShowing.join('|').toStdString();
    EXPECT_GT(links, 0);
    EXPECT_TRUE(sender.contains("Demobureau Tavo")) << sender.toStdString();
}
