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
#include "platform/dataset.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Constructiebureau Stevig\n\nAmersfoort\n"))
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
    auto* qr = qobject_cast<TFormQR*>(startup.AuxiliaryForm("TFormQR"));
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->isVisible());
    EXPECT_EQ(qr->MemoData->toPlainText(), "https://www.example.nl/project");
    qr->close();
}
