// The search box over the incoming register of the demo while its rows are
// still being read, as on a big office's register: the server sends only
// the rows the search may find, and the grid shows exactly what the same
// search shows over the register read whole.

#include "mainwindow/demoprogram.h"

#include "database/datamoduletavo.h"
#include "database/textsearch.h"
#include "mainwindow/textsearchbar_ui.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

using namespace tavo;

namespace {

using RegisterSearchTest = tavotest::DemoProgramTest;

QAction* command(TFormPIndex* form, const char* name)
{
    auto* action = form->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// The grid's rows, as the user sees them from top to bottom.
QStringList gridRows(Dataset& ds)
{
    QStringList rows;
    ds.ReadRows(false, [&](const RowValues& row) {
        rows << row.Text(*ds.FieldByName("nummer")) + u'|' + row.Text(*ds.FieldByName("betr"));
    });
    return rows;
}

TEST_F(RegisterSearchTest, TheSearchShowsWhatItShowsOverTheWholeRegister)
{
    exec("SET SESSION max_recursive_iterations = 100000");
    exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr) WITH RECURSIVE seq AS (SELECT 1 AS n "
         "UNION ALL SELECT n + 1 FROM seq WHERE n < 20000) SELECT LPAD(n + 500, 6, '0'), 'b', '1001', '4', "
         "ELT(1 + n % 4, 'Gemeente', 'Café Zuid', 'STRAßE BV', 'Strasse bv'), '2024-03-01', "
         "ELT(1 + n % 10, 'Tekening', 'tékening', 'TEKENING begane grond', 'Brief', '50% gereed', "
         "'50 gereed', 'a_b', 'axb', 'l''Atelier', 'Sſ') FROM seq");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    QLineEdit* box = form->findChild<QComboBox*>("ComboboxTextSearch")->lineEdit();
    ASSERT_NE(box, nullptr);
    const int all = [&] {
        QSqlQuery q(db());
        return q.exec("SELECT COUNT(*) FROM i_nrs WHERE prnr = '1001'") && q.next() ? q.value(0).toInt() : -1;
    }();

    // The stream opened again (its button), read in chunks; a search typed
    // before the rest of its rows are in.
    const auto search = [&](const QString& term, bool onServer) {
        ds.SetFetchInChunks(true);
        ds.SetFilterOnServer(onServer);
        command(form, "ActionIngekomen")->trigger();
        EXPECT_TRUE(ds.FetchPending()) << "the register is read whole before the search";
        box->setText(term);
        form->TextSearch()->TimerZoekTimer();
        return gridRows(ds);
    };
    for (const char* term :
         {"tekening", "TÉKENING", "50%", "a_b", "straße", "café", "sſ", "atelier", "grond"}) {
        SCOPED_TRACE(term);
        const QStringList onServer = search(QString::fromUtf8(term), true);
        EXPECT_TRUE(ds.FetchPending()) << "the rows the search cannot find stay on the server";
        EXPECT_FALSE(onServer.isEmpty());
        if (QString::fromUtf8(term) == "tekening")
            tavotest::saveScreenshot(*form, "mainwindow-registersearch");
        EXPECT_EQ(onServer, search(QString::fromUtf8(term), false));

        // The filter switch off: the whole register, each row once.
        form->TextSearchBar()->ActionFilterSwitch->trigger();
        EXPECT_FALSE(ds.Filtered());
        EXPECT_EQ(ds.RecordCount(), all);
        QApplication::processEvents(); // the user's next step comes later
    }
}

} // namespace
