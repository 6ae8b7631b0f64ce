// The drawing register started through its real start-up chain on a
// sandboxed Tavodrive and the test database.

#include "lodratest.h"

#include "database/demodrawings.h"
#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "foundation/dbgrid_ui.h"
#include "foundation/tcrypt.h"
#include "platform/userinteraction.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace tavo;

namespace {

class TavoversieTest : public tavotest::LodraTest
{
protected:
    void SetUp() override
    {
        LodraTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        QByteArray ini = "[MySQL]\r\nServer=" + s.host.toUtf8() + "\r\nPort=" + QByteArray::number(s.port) +
                         "\r\nDataBase=" + databaseName().toUtf8() + "\r\nUser=" + s.user.toUtf8() +
                         "\r\nlink=" + TCrypt::encrypt(s.password, {}, "0001").toUtf8() + "\r\n";
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", ini);
        QSqlDatabase d = db();
        QString error;
        ASSERT_TRUE(AddDemoDrawings(d, &error)) << error.toStdString();
        exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1001', 'Woonhuis De Linde', 'A'), "
             "('1002', 'Kantoor Havenstraat', 'A'), ('1003', 'Nog niet in de tekeningen', '')");
    }

    tavotest::Sandbox sandbox;
    QTemporaryDir instances;
    ScriptedUserInteraction answers;
};

QString current(const Dataset& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field))->AsString();
}

} // namespace

TEST_F(TavoversieTest, OpensOnTheDrawingOfTheCommandLine)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup({"1001", "RV", "A101"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    TDataModLodraDAC* dm = startup.DataModule();
    EXPECT_EQ(current(dm->TablePrnr, "prnr"), "1001");
    EXPECT_EQ(dm->TableTek.RecordCount(), 1);
    EXPECT_EQ(current(dm->TableTek, "aut") + " " + current(dm->TableTek, "tnr"), "RV A101");
    EXPECT_EQ(window->findChild<QComboBox*>("CmbBoxAut")->currentText(), "RV");
    EXPECT_EQ(window->findChild<QLineEdit*>("EditTnr")->text(), "A101");
    EXPECT_TRUE(window->windowTitle().startsWith("Tavoversie >1001")) << window->windowTitle().toStdString();

    // Clearing the boxes shows the whole project again.
    window->findChild<QLineEdit*>("EditTnr")->clear();
    window->findChild<QComboBox*>("CmbBoxAut")->setEditText("");
    EXPECT_EQ(dm->TableTek.RecordCount(), 6);
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavoversie-main");
}

TEST_F(TavoversieTest, AFailedPostShowsTheServersMessageAndKeepsTheEdit)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup({"1001", "PK"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TDataModLodraDAC* dm = startup.DataModule();
    ASSERT_TRUE(dm->TableTek.Locate("tnr", "A102"));
    answers.Clear();
    auto* grid = startup.MainWindow()->findChild<TDBGrid*>("DBGridTek");
    const int column = DBGridColumnIndexByFieldName(grid, "tnr");
    const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), column);
    // A101 of the same author exists: the key is refused by the server.
    EXPECT_FALSE(grid->model()->setData(cell, "A101"));
    EXPECT_EQ(dm->TableTek.State(), DatasetState::Edit);
    EXPECT_EQ(current(dm->TableTek, "tnr"), "A101") << "what was typed stays";
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    EXPECT_TRUE(answers.MessageTexts().at(0).contains("Duplicate entry")) << answers.MessageTexts().at(0).toStdString();
    EXPECT_EQ(firstColumn("SELECT COUNT(*) FROM teknrs WHERE prnr='1001' AND aut='PK' AND tnr='A102'"),
              QStringList{"1"});
}

TEST_F(TavoversieTest, LaterWindowsAreAnnouncedNotFaked)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup({}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    int disabled = 0;
    for (QAction* menu : startup.MainWindow()->menuBar()->actions()) {
        if (!menu->menu())
            continue;
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator() || item->menu() || item->text() == "Print")
                continue;
            if (!item->isEnabled()) {
                ++disabled;
                EXPECT_TRUE(item->toolTip().startsWith("Nog niet beschikbaar")) << item->text().toStdString();
            }
        }
    }
    EXPECT_GT(disabled, 0);
}

TEST_F(TavoversieTest, ASecondStartEnds)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup first({"1001"}, instances.path());
    ASSERT_EQ(first.Run(), TVersieStartOutcome::MessageLoop);
    TTavoVersieStartup second({"1002"}, instances.path());
    EXPECT_EQ(second.Run(), TVersieStartOutcome::SecondInstanceResumed);
    EXPECT_EQ(second.MainWindow(), nullptr);
    EXPECT_TRUE(answers.MessageTexts().contains("Tavoversie draait al..."));
}

TEST(TavoversieStart, WithoutTheTavodriveNothingIsCreated)
{
    tavotest::Sandbox sandbox;
    QTemporaryDir instances;
    ScriptedUserInteraction answers;
    ScopedUserInteraction scoped(&answers);
    QDir(sandbox.tavodrive()).removeRecursively();
    TTavoVersieStartup startup({}, instances.path());
    EXPECT_EQ(startup.Run(), TVersieStartOutcome::TavodriveMissing);
    EXPECT_EQ(startup.MainWindow(), nullptr);
    EXPECT_EQ(answers.MessageTexts(), QStringList{"Tavodrive (K:) niet gevonden,\r\nTip: Check de toegang tot de "
                                                  "Tavodrive in Fileexplorer"});
}
