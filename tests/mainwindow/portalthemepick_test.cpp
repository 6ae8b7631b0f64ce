// "Publiceer als thema" in the menu Portaal of the running program on the
// demo project: the grid's selection becomes the page of the web menu entry
// the user picks, with that entry's breadcrumb bar, on the upload list.

#include "mainwindow/demoprogram.h"
#include "mainwindow/uploadtargets.h"

#include "communication/auxdialogs_ui.h"
#include "database/datamoduletavo.h"
#include "foundation/dbgrid_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "webportal/linktreedocument.h"
#include "webportal/navlists.h"
#include "webportal/portalpanels.h"
#include <QPlainTextEdit>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace tavo;

namespace {

// Both picker tests lean on one pattern: answerPicker arms a timer first, then the test triggers
// the action, and the timer's handler answers the dialog from inside the event loop and leaves the
// entries it saw in offered.
class PortalThemePickTest : public tavotest::DemoProgramTest
{
protected:
    // The trailing slash matters, because the tests append bare file names to this path.
    QString web() const { return sandbox.tavodrive() + "/Publ/1001 Woonhuis De Linde/"; }

    // Answers the theme picker once: picks the entry with the text (none:
    // cancels) and remembers the entries it offered.
    void answerPicker(QObject* owner, const QString& entry)
    {
        // A modal dialog holds up the test code that opened it, so the answer has to come from a
        // timer. Call this before triggering the action. The timer is a child of owner and goes
        // when owner is destroyed.
        auto* timer = new QTimer(owner);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, entry] {
            auto* pick = qobject_cast<TFormThemePick*>(QApplication::activeModalWidget());
            // The picker is not up yet, or another modal widget is active; the timer keeps running
            // and looks again 10 ms later.
            if (!pick)
                return;
            // Stopping before the dialog is closed keeps this to one answer per call, so a second
            // picker needs a new call.
            timer->stop();
            offered.clear();
            // The iterator visits a parent before its children, so offered is the whole tree
            // flattened in menu order. If several items carry the wanted text, the last one ends
            // up current.
            for (QTreeWidgetItemIterator it(pick->TreeViewSel); *it; ++it) {
                offered << (*it)->text(0);
                if ((*it)->text(0) == entry)
                    pick->TreeViewSel->setCurrentItem(*it);
            }
            if (entry.isEmpty())
                pick->reject();
            else
                pick->accept();
        });
        timer->start();
    }
    static QStringList uploadTargets(TTavoStartup& startup) { return tavotest::uploadTargets(startup); }
    QStringList offered;
};

} // namespace

TEST_F(PortalThemePickTest, SelectionPublishedAsThePickedMenuEntry)
{
    // Tabs give the depth: Ontwerp and Constructie lie under Ingekomen, Vergunning under Ontwerp.
    // The line .geheim is the access line that must not turn up in the picker.
    sandbox.writeFile("Tavodrive/Tekst/1001 Woonhuis De Linde/menuacces.txt",
                      "Ingekomen\r\n\tOntwerp\r\n\t\tVergunning\r\n\t\t.geheim\r\n\tConstructie\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* portal = form->menuBar()->findChild<QMenu*>("MenuPortal");
    ASSERT_NE(portal, nullptr);
    QAction* action = nullptr;
    for (QAction* a : portal->actions())
        if (a->objectName() == "ActionPublishAsTheme")
            action = a;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Publiceer als thema");
    EXPECT_TRUE(action->isEnabled());

    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ASSERT_GE(ds.RecordCount(), 3);
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    QStringList picked, other;
    // Locate makes a record current and the selection call works on the current row, so the order
    // within the loop matters. Both rows must stay selected together, as the page is later checked
    // for both subjects.
    for (const char* nummer : {"000001", "000002"}) {
        ASSERT_TRUE(ds.Locate("nummer", nummer));
        grid->SetCurrentRowSelected(true);
        picked << ds.FieldText("betr");
    }
    // This moves the cursor to a third row without selecting it, so publishing happens while an
    // unselected row is current. Its subject must stay off the page.
    ASSERT_TRUE(ds.Locate("nummer", "000003"));
    other << ds.FieldText("betr");
    // The later check that this subject is absent would mean nothing if it equalled a selected
    // one.
    ASSERT_FALSE(picked.contains(other[0]));

    // Cancelled: nothing written.
    answerPicker(form, {});
    action->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(web() + "ingekomen$constructie$index.html"));
    // The picker offers the menu without its access lines.
    EXPECT_EQ(offered, QStringList({"Ingekomen", "Ontwerp", "Vergunning", "Constructie"}));

    answerPicker(form, "Constructie");
    action->trigger();
    QApplication::processEvents();
    // The local name is the lower-cased menu path joined with $ signs: Constructie under Ingekomen
    // gives ingekomen$constructie$index.html. The upload list, checked below, has the same path
    // with slashes.
    const QString file = web() + "ingekomen$constructie$index.html";
    ASSERT_TRUE(QFile::exists(file)) << QDir(web()).entryList().join(' ').toStdString();
    EXPECT_TRUE(QFile::exists(web() + "ingekomen$constructie$rss.xml"));
    QFile page(file);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // The subjects are escaped before the search because the page holds them as HTML; one with an
    // ampersand would not be found in its raw form.
    for (const QString& betr : picked)
        EXPECT_TRUE(html.contains(betr.toHtmlEscaped())) << betr.toStdString();
    EXPECT_FALSE(html.contains(other[0].toHtmlEscaped()));
    // The breadcrumb of the picked entry: its parents as links, itself last.
    EXPECT_TRUE(html.contains("breadcrumb"));
    // The closing quote in the search text ties the match to the end of an attribute value, so a
    // link to /ingekomen/constructie alone does not satisfy it.
    EXPECT_TRUE(html.contains("/ingekomen/ontwerp\"") || html.contains("/ingekomen\""));
    EXPECT_GT(html.indexOf("Constructie"), html.indexOf(">Ingekomen<"));

    const QStringList targets = uploadTargets(startup);
    EXPECT_TRUE(targets.contains("ingekomen/constructie/index.html")) << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains("ingekomen/constructie/rss.xml"));
    // The grid's filter is untouched: every row still shown.
    EXPECT_FALSE(ds.Filtered());
    form->close();
}

// "ExportBS4Html" shows the collection's navigation bar in the work memo.
// "Kies thema" of the tools menu offers the project's web menu; the entry
// picked goes into the search box, a cancelled pick leaves it.
TEST_F(PortalThemePickTest, KiesThemaPutsThePickedEntryIntoTheSearchBox)
{
    sandbox.writeFile("Tavodrive/Tekst/1001 Woonhuis De Linde/menuacces.txt",
                      "Ingekomen\r\n\tOntwerp\r\n\t\tVergunning\r\n\tConstructie\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* action = form->findChild<QAction*>("ActionThemePick");
    ASSERT_NE(action, nullptr);
    auto* search = form->findChild<QComboBox*>("ComboboxTextSearch");
    ASSERT_NE(search, nullptr);
    const QString before = search->currentText();

    // The cancelled round has to come first: it compares with the text from before any pick, which
    // the second round replaces by Vergunning.
    for (const QString& entry : {QString(), QString("Vergunning")}) {
        SCOPED_TRACE(entry.isEmpty() ? "cancelled" : "picked");
        answerPicker(form, entry);
        action->trigger();
        // Waits at most 200 times 10 ms, about two seconds, and not at all if the picker was
        // already answered during the trigger.
        for (int i = 0; i < 200 && offered.isEmpty(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(offered.contains("Vergunning")) << offered.join('|').toStdString();
        EXPECT_EQ(search->currentText(), entry.isEmpty() ? before : entry);
        // Without this the entries of the first round would end the wait of the second round at
        // once.
        offered.clear();
    }
}

TEST_F(PortalThemePickTest, ExportBS4HtmlShowsTheCollectionsNavigationBar)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* server = form->menuBar()->findChild<QMenu*>("MenuPortalServer");
    ASSERT_NE(server, nullptr);
    QAction* action = nullptr;
    for (QAction* a : server->actions())
        if (a->objectName() == "ExportBS4Html")
            action = a;
    ASSERT_NE(action, nullptr);
    auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    // A known old text, so that the last check can show the memo was really overwritten.
    memo->setPlainText("oud");
    action->trigger();
    QApplication::processEvents();
    const TLinkTree& tree = form->Portal().Collection().tree;
    QString navbar = BS4Navbar(tree, tree.firstNode());
    // QPlainTextEdit returns its lines separated by a bare line feed, so the expected text must
    // drop its carriage returns before the two are compared.
    navbar.replace("\r\n", "\n");
    EXPECT_EQ(memo->toPlainText(), navbar);
    // Rules out that the comparison above held only because both texts were empty.
    EXPECT_TRUE(navbar.contains("navbar"));
    EXPECT_NE(memo->toPlainText(), "oud");
    form->close();
}
