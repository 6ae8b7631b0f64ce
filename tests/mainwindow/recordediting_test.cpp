// Editing the current record in the running program on the demo: the F2
// editor laid out for its stream, the expert's count of stream queries in the
// caption, a contact clicked while a letter is edited, and the status filter.

#include "mainwindow/demoprogram.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/recordeditor_ui.h"
#include "platform/dataset.h"
#include "settings/globals.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTableWidget>

using namespace tavo;

namespace {

class RecordEditingTest : public tavotest::DemoProgramTest
{
protected:
    static QString stream(TFormPIndex& form) { return form.findChild<QLabel*>("LabelMenu")->text(); }
};

} // namespace

// F2 ("Wijzig record") shows the record in an editor named after the stream,
// with the stream's own height, title rows and hidden trailing fields.
TEST_F(RecordEditingTest, TheRecordEditorIsLaidOutForItsStream)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QAction* edit = form->findChild<QAction*>("ActionEditRecord");
    ASSERT_NE(edit, nullptr);
    Dataset& main = form->Datamodule()->QueryTavo;

    const struct
    {
        const char* stream;
        int height, fixedRows, hidden;
    } cases[] = {
        {"Ingekomen", 310, 3, 2}, {"Uitgegaan", 310, 3, 2}, {"Acties", 236, 3, 2},
        {"Contacten", 690, 1, 1}, {"Projecten", 520, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stream);
        ASSERT_TRUE(form->Streams()->SetTab(c.stream));
        QApplication::processEvents();
        ASSERT_TRUE(main.Active() && !main.IsEmpty());
        edit->trigger();
        QApplication::processEvents();
        auto* editor = startup.AuxiliaryForm<TFormDBEdit>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Wijzig ") + c.stream);
        EXPECT_EQ(editor->height(), c.height);
        EXPECT_EQ(editor->Editor().Grid().fixedRows(), c.fixedRows);
        EXPECT_EQ(editor->StringGridDB->rowCount(), main.FieldCount() - c.hidden);
        if (QString(c.stream) == "Ingekomen")
            tavotest::saveScreenshot(*editor, "recordediting-f2");
        editor->reject();
        QApplication::processEvents();
    }
}

// In expert mode every showing of a record puts the count of stream queries
// into the caption.
TEST_F(RecordEditingTest, ExpertsSeeTheQueryCountInTheCaption)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QAction* expert = form->findChild<QAction*>("ActionExpert");
    ASSERT_NE(expert, nullptr);
    if (!expert->isChecked())
        expert->trigger();
    ASSERT_TRUE(ProgramSettings().Switches.ExpertMode);
    form->Streams()->ActionUit();
    QApplication::processEvents();
    Dataset& main = form->Datamodule()->QueryTavo;
    ASSERT_GT(main.RecordCount(), 1);
    main.Next();
    form->RecordPanelWidget()->Showrecord();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(),
              QStringLiteral("Globalcounter:") + QString::number(ProgramSettings().Database.ResearchCount));
    expert->trigger();
}

// A contact clicked while an incoming or outgoing record is edited becomes
// its addressee; on other streams, or when not editing, the panel stays.
TEST_F(RecordEditingTest, AClickedContactBecomesTheAddresseeOfTheEditedRecord)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TContactPanel* pane = form->findChild<TContactPanel*>();
    ASSERT_NE(pane, nullptr);
    Dataset& contacts = form->Datamodule()->QueryLeft;
    ASSERT_TRUE(contacts.Locate("naam1", "Constructiebureau Stevig"));
    Dataset& main = form->Datamodule()->QueryTavo;
    TRecordPanel* panel = form->RecordPanelWidget();

    const struct
    {
        const char* stream;
        bool editing;
        bool takesContact;
    } cases[] = {
        {"Ingekomen", true, true},
        {"Uitgegaan", true, true},
        {"Uitgegaan", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stream) + (c.editing ? " editing" : " browsing"));
        ASSERT_TRUE(form->Streams()->SetTab(c.stream));
        QApplication::processEvents();
        ASSERT_TRUE(main.Active() && !main.IsEmpty());
        if (c.editing) {
            ASSERT_TRUE(main.Edit());
        }
        const QString before = panel->Cell(kRowAan);
        ASSERT_NE(before, "Constructiebureau Stevig");
        pane->DBGridContactsCellClick();
        EXPECT_EQ(panel->Cell(kRowAan), c.takesContact ? QString("Constructiebureau Stevig") : before);
        main.Cancel();
        panel->Showrecord();
    }
}

// "Statusfilter" shows the status filter when ticked and hides it when not,
// and shows the stream again under the filter that then holds.
TEST_F(RecordEditingTest, TheStatusFilterCommandShowsAndHidesTheFilter)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QAction* filter = form->findChild<QAction*>("ActionDisplayStateZ");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->text(), "Statusfilter");
    EXPECT_EQ(filter->toolTip(), "Bepaalde status verbergen of tonen");
    ASSERT_TRUE(filter->isCheckable());
    QWidget* state = form->findChild<QWidget*>("PanelState");
    ASSERT_NE(state, nullptr);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        const int queries = ProgramSettings().Database.ResearchCount;
        if (filter->isChecked() != on)
            filter->trigger();
        QApplication::processEvents();
        EXPECT_EQ(state->isVisible(), on);
        EXPECT_GT(ProgramSettings().Database.ResearchCount, queries);
        EXPECT_EQ(stream(*form), "Ingekomen");
    }
}
