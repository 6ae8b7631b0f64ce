// "Nieuw Document", "Nieuw Verslag" and "Create" in the running program on
// the demo: the new record waits in the panel until "Create" posts it, its
// type and addressee are the ones the user asked for, and nothing half made
// reaches the outgoing register.

#include "mainwindow/demoprogram.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/streams.h"
#include "platform/dataset.h"
#include "support/screenshot.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

using namespace tavo;

namespace {

class NewDocumentTest : public tavotest::DemoProgramTest
{
protected:
    int outgoingRows() { return firstColumn("SELECT COUNT(*) FROM w_nrs").value(0).toInt(); }

    // The events of a while, as a user waiting lets them pass.
    static void wait(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    static QPushButton* button(TFormPIndex& form, const char* name)
    {
        auto* b = form.findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    static QAction* action(TFormPIndex& form, const char* name)
    {
        auto* a = form.findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

} // namespace

// Started from another stream, "Nieuw Document" shows the outgoing register
// with the new record in the panel, type "o" picked next; nothing is posted
// while the user picks and waits, nor when "Nieuw Verslag" follows an Escape,
// nor when "Create" finds no subject.
TEST_F(NewDocumentTest, NothingIsPostedBeforeCreateHasASubject)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    const int before = outgoingRows();
    Dataset& main = form->Datamodule()->QueryTavo;

    button(*form, "ActionNewDocument")->click();
    auto* types = form->findChild<QWidget*>("PanelDocCreate")->findChild<QComboBox*>("ComboBoxDBlt");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    EXPECT_EQ(main.State(), DatasetState::Insert);
    EXPECT_TRUE(form->findChild<QWidget*>("PanelDocCreate")->isVisible());
    // Type "o" is chosen and the list of types is open on it.
    EXPECT_EQ(types->currentText(), "o overig");
    EXPECT_TRUE(types->view()->isVisible());
    EXPECT_EQ(form->RecordPanelWidget()->Grid()->currentRow(), int(kRowLt));
    EXPECT_EQ(form->RecordPanelWidget()->Cell(kRowLt), "o");
    // Not a letter: the addressee is the project of the search label.
    EXPECT_EQ(form->RecordPanelWidget()->Cell(kRowAan), "Woonhuis De Linde");
    tavotest::saveScreenshot(*form, "newdocument-type");
    wait(800);
    EXPECT_EQ(outgoingRows(), before);

    // Escape closes the list; "Nieuw Verslag" starts over without posting.
    types->hidePopup();
    action(*form, "ActionNewVerslag")->trigger();
    wait(800);
    EXPECT_EQ(outgoingRows(), before);
    EXPECT_EQ(main.State(), DatasetState::Insert);
    EXPECT_EQ(form->RecordPanelWidget()->Cell(kRowLt), "v");
    EXPECT_EQ(form->RecordPanelWidget()->Grid()->currentRow(), int(kRowBetr));

    // "Create" without a subject says so and posts nothing.
    form->RecordPanelWidget()->SetCell(kRowBetr, QString());
    ui.Clear();
    button(*form, "BitBtnCreateDoc")->click();
    wait(300);
    EXPECT_TRUE(ui.MessageTexts().contains("Onderwerp invullen svp"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(outgoingRows(), before);

    button(*form, "BitBtnCancelCreateDoc")->click();
    wait(300);
    EXPECT_EQ(outgoingRows(), before);
    EXPECT_NE(main.State(), DatasetState::Insert);
}

// A letter ("Nieuwe Brief" of the contacts pane) goes to the current contact:
// `aan` is its naam1, never the correspondent of the record shown before.
TEST_F(NewDocumentTest, ALetterGoesToTheCurrentContact)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& contacts = form->Datamodule()->QueryLeft;
    ASSERT_TRUE(contacts.Locate("naam1", "Constructiebureau Stevig"));
    TContactPanel* pane = form->findChild<TContactPanel*>();
    ASSERT_NE(pane, nullptr);
    QAction* letter = pane->findChild<QAction*>("ActionNewBrief");
    ASSERT_NE(letter, nullptr);
    letter->trigger();
    wait(300);
    Dataset& main = form->Datamodule()->QueryTavo;
    ASSERT_EQ(main.State(), DatasetState::Insert);
    EXPECT_EQ(form->RecordPanelWidget()->Cell(kRowLt), "b");
    EXPECT_EQ(
        form->findChild<QWidget*>("PanelDocCreate")->findChild<QComboBox*>("ComboBoxDBlt")->currentText(),
        "b brief");
    EXPECT_EQ(form->RecordPanelWidget()->Cell(kRowAan), "Constructiebureau Stevig");
    EXPECT_EQ(form->RecordPanelWidget()->Grid()->currentRow(), int(kRowBetr));
    button(*form, "BitBtnCancelCreateDoc")->click();
}
