// The contact panel's menu in the running program on the demo data: a new
// letter to the contact, a new action about the contact and the main grid's
// contact commands.

#include "mainwindow/demoprogram.h"

#include "communication/contactpanel_ui.h"
#include "communication/formqr_ui.h"
#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/recordpanel_ui.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/shell.h"
#include "platform/dataset.h"
#include "settings/globals.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

using namespace tavo;

namespace {

class ContactMenuTest : public tavotest::DemoProgramTest
{
};

} // namespace

TEST_F(ContactMenuTest, NewLetterAndNewActionForTheContact)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TContactPanel* panel = form->findChild<TContactPanel*>();
    ASSERT_NE(panel, nullptr);
    Dataset& contacts = form->Datamodule()->QueryLeft;
    ASSERT_TRUE(contacts.Active());
    ASSERT_TRUE(contacts.Locate("naam1", "Constructiebureau Stevig"));
    const auto trigger = [panel](const char* name) {
        QAction* a = panel->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    };

    // "Nieuwe Brief": a new letter in the outgoing register, the address on the clipboard.
    trigger("ActionNewBrief");
    Dataset& main = form->Datamodule()->QueryTavo;
    EXPECT_EQ(main.State(), DatasetState::Insert);
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    // The demo contact has no person's name or street.
    EXPECT_TRUE(
        QApplication::clipboard()->text().startsWith("Constructiebureau Stevig\n\n3800 ACAmersfoort\n"))
        << QApplication::clipboard()->text().toStdString();
    main.Cancel();

    // "Actie nemen": a new record of the actions stream about the contact.
    trigger("ActionContactsNewAction");
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Acties");
    ASSERT_EQ(main.State(), DatasetState::Insert);
    EXPECT_EQ(main.FieldByName("betr")->AsString(), "Contact:Constructiebureau Stevig");
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("DBMemo1")->toPlainText(),
              "Constructiebureau Stevig \nContact over:");
    main.Cancel();

    // The contacts stream's menu of the main grid carries the contact commands.
    form->Streams()->ActionAdres();
    QApplication::processEvents();
    QMenu* menu = form->ReportsWidgets().gridPage->PopupMenuContacts;
    QAction* all = menu->findChild<QAction*>("ContactsSelectAll");
    ASSERT_NE(all, nullptr);
    all->trigger();
    EXPECT_EQ(form->ReportsWidgets().gridPage->DBGrid1->SelectedCount(), main.RecordCount());
    EXPECT_NE(menu->findChild<QAction*>("ContactOptionToggle"), nullptr);
    tavotest::saveScreenshot(*form, "contactmenu");
}

// The contact program started from the contact panel ("Contact aanpassen")
// and from a double click in the contacts stream: when it cannot start, the
// message names the real cause (no program 2, a file that cannot run 5).
TEST_F(ContactMenuTest, AContactProgramThatCannotStartIsToldByItsCause)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TContactPanel* panel = form->findChild<TContactPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(form->Datamodule()->QueryLeft.Locate("naam1", "Constructiebureau Stevig"));
    QAction* edit = panel->findChild<QAction*>("ActionContactEdit");
    ASSERT_NE(edit, nullptr);
    form->Streams()->ActionAdres();
    QApplication::processEvents();
    TDBGrid* grid = form->ReportsWidgets().gridPage->DBGrid1;
    ASSERT_GT(grid->model()->rowCount(), 0);

    const QString folder = sandbox.root() + "/programmas/";
    QDir().mkpath(folder);
    ProgramSettings().Files.ProgramsFolder = folder;
    const QString program = folder + "TAVOcontact.exe";
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        int code; // 0: started, no message
    } cases[] = {
        {"no program", [] {}, 2},
        {"cannot run", [&] { sandbox.writeFile("programmas/TAVOcontact.exe", "geen programma"); }, 5},
        {"runs",
         [&] {
             sandbox.writeFile("programmas/TAVOcontact.exe", "#!/bin/sh\nexit 0\n");
             QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
         },
         0},
    };
    for (const auto& c : cases) {
        c.prepare();
        const auto check = [&](const char* caller) {
            SCOPED_TRACE(std::string(c.name) + " from " + caller);
            const QStringList texts = ui.MessageTexts();
            if (c.code == 0)
                EXPECT_TRUE(texts.filter(" The ").isEmpty()) << texts.join('|').toStdString();
            else
                EXPECT_EQ(texts.filter(ShellExecuteErrorText(c.code)).size(), 1)
                    << texts.join('|').toStdString();
            ui.Clear();
        };
        ui.Clear();
        edit->trigger();
        QApplication::processEvents();
        check("the contact panel");
        emit grid->doubleClicked(grid->model()->index(0, 0));
        QApplication::processEvents();
        check("the main grid");
    }
}

TEST_F(ContactMenuTest, TheBrowserAddressAsAQrCode)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QComboBox* urls = form->BrowserPage().UrlBox();
    ASSERT_NE(urls, nullptr);
    urls->setEditText("https://www.example.nl/project");
    QAction* qrAction = form->findChild<QAction*>("ActionWebSiteQRcode");
    ASSERT_NE(qrAction, nullptr);
    EXPECT_TRUE(urls->actions().contains(qrAction));
    qrAction->trigger();
    auto* qr = startup.AuxiliaryForm<TFormQR>();
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->isVisible());
    EXPECT_EQ(qr->MemoData->toPlainText(), "https://www.example.nl/project");
    qr->close();
    // Without an address the status line says so and no code is shown.
    urls->setEditText("");
    qrAction->trigger();
    EXPECT_EQ(form->StatusText(), "Geen webadres voor de QRcode");
    EXPECT_FALSE(qr->isVisible());
}
