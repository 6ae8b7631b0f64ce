// "Onderhoud" (the settings dialog) on the demo: the office's and the user's
// files it reads are there, so it opens without a message and shows the
// demo's web links and the user's sender text.

#include "mainwindow/demoprogram.h"

#include "platform/localpath.h"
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

// The sender text on the first page is afzender.txt: "Afzender" opens that
// file in the desktop's editor while the dialog stays open. Closing writes
// the file only when the text was changed in the dialog, so an edit saved in
// the editor meanwhile is kept; a text typed in the dialog is saved.
TEST_F(MaintenanceTest, ClosingKeepsTheSenderTextEditedOutsideAndSavesOneTypedInIt)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* action = form->findChild<QAction*>("ActionMaintanance");
    ASSERT_NE(action, nullptr);
    const struct
    {
        const char* outside; // saved by the editor while the dialog is open
        const char* typed;   // typed into the dialog's sender text
        const char* kept;
    } cases[] = {
        {"Demo Gebruiker\r\nNieuw adres 2\r\n", nullptr, "Demo Gebruiker\r\nNieuw adres 2\r\n"},
        {nullptr, "Demo Gebruiker\nKade 3", "Demo Gebruiker\r\nKade 3\r\n"},
    };
    for (const auto& c : cases) {
        QString file;
        QTimer::singleShot(0, form, [&] {
            auto* dlg = form->findChild<TPagesDlg*>("PagesDlg");
            ASSERT_NE(dlg, nullptr);
            file = LocalPath(dlg->AfzenderFile());
            EXPECT_TRUE(dlg->MemoAfzender->toPlainText().contains("Demobureau Tavo"));
            if (c.outside) {
                QFile edited(file);
                ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
                edited.write(c.outside);
            }
            if (c.typed)
                dlg->MemoAfzender->setPlainText(QString::fromUtf8(c.typed));
            dlg->accept();
        });
        QTimer::singleShot(20000, form, [&] {
            if (auto* dlg = form->findChild<TPagesDlg*>("PagesDlg"))
                dlg->done(-1);
        });
        action->trigger();
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(saved.readAll().toStdString(), c.kept);
        // The next showing starts from the demo's text again.
        saved.close();
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
        saved.write("Demo Gebruiker\r\nDemobureau Tavo\r\n");
    }
}
