// Links between the link trees, the browser page and the documents in the
// real main window: a collection item's link shown as its record, the
// browser's page added to a tree or put into an item, a grid record dropped
// on an item editor, and the browser's page filed as a forwarding document;
// and the publication source of the selected records set from the grid.

#include "mainwindow/formpindexfixture.h"

#include "database/datamoduletavo.h"
#include "foundation/dbgrid_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/importlist_ui.h"
#include "mainwindow/publishactions_ui.h"
#include "mainwindow/treelinks_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "support/testservers.h"
#include "support/webclick.h"
#include "webportal/demotrees.h"
#include "webportal/linktreedocument.h"
#include "webportal/nodedata.h"
#include "webportal/publishactions.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolBox>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using tavotest::kProject1;

class TreeLinksTest : public tavotest::FormPIndexTest
{
public:
    void SetUp() override
    {
        FormPIndexTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        exec("UPDATE i_nrs SET betr = 'Brief vergunning', docid = '{0A1B2C3D-0000-4000-8000-00000000AA01}' "
             "WHERE nummer = '000001'");
        QString error;
        ASSERT_TRUE(WriteDemoTrees(sandbox.tavodrive() + "/Tekst", kProject1, &error)) << error.toStdString();
    }

    void TearDown() override
    {
        form.reset();
        module.reset();
        FormPIndexTest::TearDown();
    }

    TTreePanels& panels() { return form->Portal(); }
    TLinkTree& collection() { return panels().Collection().tree; }
    TTreeLinks* links() { return form->findChild<TTreeLinks*>("TreeLinks"); }
    QToolBox* navBar() { return form->findChild<QToolBox*>("AdvNavBar1"); }

    TVTNode* focus(PortalTree tree, const QString& title)
    {
        TLinkTree& t = tree == PortalTree::Collection ? collection() : panels().WebIndex().tree;
        for (TVTNode* n = t.firstNode(); n; n = TLinkTree::nextNode(n))
            if (n->data.fields[kFieldTitle] == title) {
                panels().View(tree)->setCurrentIndex(t.indexOf(n));
                return n;
            }
        ADD_FAILURE() << "no node " << title.toStdString();
        return nullptr;
    }

    // The browser page in front with a page of the HTTP test server.
    bool browse(const QString& title)
    {
        const QString base = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
        Q_UNUSED(title);
        TBrowserPage& browser = form->BrowserPage();
        browser.WebBrowserMainBrowseUrl(base);
        return tavotest::waitUntil([&] { return browser.Url().startsWith("http") && browser.IsVisible(); });
    }

    std::unique_ptr<TFormPIndex> form;
};

} // namespace

// "ActionVTHeaders" in both trees' popups hides and shows their column
// headers, its icon following.
TEST_F(TreeLinksTest, HeadersOfBothTreesAreSwitchedTogether)
{
    form = openWindow();
    ASSERT_NE(links(), nullptr);
    QAction* headers = links()->ActionVTHeaders;
    ASSERT_NE(headers, nullptr);
    for (const char* popup : {"PopupMenuVT", "PopupMenuVTnav"})
        EXPECT_TRUE(form->findChild<QMenu*>(popup)->actions().contains(headers)) << popup;
    const qint64 shownIcon = headers->icon().cacheKey();
    for (bool shown : {false, true}) {
        headers->trigger();
        EXPECT_EQ(headers->isChecked(), shown);
        for (PortalTree tree : {PortalTree::Collection, PortalTree::WebIndex})
            EXPECT_EQ(panels().View(tree)->isHeaderHidden(), !shown);
        EXPECT_EQ(headers->icon().cacheKey() == shownIcon, shown);
    }
}

// "GetLinkedDoc": a Tavodrive link of a collection item finds its record in
// the grid; a link that names no document leaves the search alone.
TEST_F(TreeLinksTest, LinkedDocumentIsFoundInTheGrid)
{
    form = openWindow();
    ASSERT_NE(links(), nullptr);
    auto* search = form->findChild<QComboBox*>("ComboboxTextSearch");
    TVTNode* item = focus(PortalTree::Collection, "Voorlopig ontwerp");
    ASSERT_NE(item, nullptr);
    panels().SetGridRow(PortalTree::Collection, kFieldLink,
                        "K:\\Ingekomen\\1001 Woonhuis\\1001i000001__Brief.txt");
    EXPECT_TRUE(links()->ActionVTGetLinkedDocExecute()) << form->StatusText().toStdString();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    EXPECT_EQ(search->currentText(), "1001 000001");
    EXPECT_EQ(module->QueryTavo.FieldText("nummer"), "000001");

    const QString before = search->currentText();
    EXPECT_FALSE(links()->FindLinkedDoc("https://elders.nl/pagina.html"));
    EXPECT_TRUE(form->StatusText().startsWith("geen documentlink..")) << form->StatusText().toStdString();
    EXPECT_EQ(search->currentText(), before);
}

// A grid record dropped on the item editor of the active pane becomes the
// last child of its focused item; without a focused item it is refused.
TEST_F(TreeLinksTest, GridRecordDroppedOnTheItemEditorBecomesALastChild)
{
    form = openWindow();
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    Dataset& q = module->QueryTavo;
    for (q.First(); !q.Eof() && q.FieldText("nummer") != "000001"; q.Next()) {
    }
    ASSERT_EQ(q.FieldText("nummer"), "000001");
    TVTNode* target = focus(PortalTree::Collection, "Omgevingsloket");
    ASSERT_NE(target, nullptr);
    const int before = int(target->children.size());

    QMimeData data;
    data.setData(kDragSourceMimeType, "DBGrid1");
    ASSERT_TRUE(TTreeLinks::AcceptsItemEditorDrop(&data));
    ASSERT_TRUE(links()->StringGridVTDragDrop()) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(int(target->children.size()), before + 1);
    const TNodeData& added = target->children.back()->data;
    EXPECT_EQ(added.fields[kFieldTitle], "Brief vergunning");
    EXPECT_TRUE(added.fields[1].startsWith("Ingekomen:")) << added.fields[1].toStdString();
    EXPECT_TRUE(added.fields[1].endsWith(":1001b000001")) << added.fields[1].toStdString();
    EXPECT_TRUE(panels().Collection().HasChanged);

    // text from elsewhere is not taken
    QMimeData text;
    text.setText("los");
    EXPECT_FALSE(TTreeLinks::AcceptsItemEditorDrop(&text));

    // without a focused item nothing is added
    panels().Document(PortalTree::Collection).tree.setFocusedNode(nullptr);
    ui.Clear();
    EXPECT_FALSE(links()->StringGridVTDragDrop());
    EXPECT_TRUE(ui.MessageTexts().contains("selecteer eerst een node"));
}

// The browser's page: added after the focused item (checked, titled), its
// address put into an item, and filed as a forwarding page; only web pages
// are filed.
TEST_F(TreeLinksTest, BrowserPageBecomesAnItemALinkAndAForwardingDocument)
{
    if (qEnvironmentVariableIsEmpty("TAVO_TEST_HTTP_URL"))
        GTEST_SKIP() << "no HTTP test server";
    ProgramSettings().ThisUser.Edit()->MyTempDir = sandbox.tempDir();
    form = openWindow();
    ASSERT_TRUE(browse("Linkpagina"));
    TBrowserPage& browser = form->BrowserPage();
    const QString address = browser.Url();

    // neither tree pane active
    navBar()->setCurrentIndex(0);
    ui.Clear();
    links()->UrlAddLinkToTree();
    EXPECT_TRUE(ui.MessageTexts().contains("Kies Collectie..")) << ui.MessageTexts().join('|').toStdString();

    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    TVTNode* focused = focus(PortalTree::Collection, "Voorlopig ontwerp");
    ASSERT_NE(focused, nullptr);
    browser.LastPageTitle.clear();
    form->findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(1);
    links()->UrlAddLinkToTree();
    TVTNode* next = focused->nextSibling();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->data.fields[kFieldTitle], "zonder titel");
    EXPECT_EQ(next->checkState, checkstate::Checked);

    focus(PortalTree::Collection, "Omgevingsloket");
    ASSERT_TRUE(browse("Linkpagina"));
    const QString now = browser.Url();
    links()->UrlReplaceLink();
    TVTNode* replaced = focus(PortalTree::Collection, "Omgevingsloket");
    EXPECT_EQ(replaced->data.fields[kFieldLink], now);

    ASSERT_TRUE(browse("Linkpagina"));
    browser.LastPageTitle = "Linkpagina";
    const QString file = links()->ActionAddDoorlinkHtmlExecute();
    ASSERT_EQ(file, TPaths(ProgramSettings()).GetMyTempDir() + "Link to Linkpagina.html");
    QFile page(LocalPath(file));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("URL=" + address)) << html.toStdString();
    EXPECT_TRUE(html.contains("<title>Link to Linkpagina</title>")) << html.toStdString();

    // the address box's popup "Import in Tavo" > "als Link" files it as well
    QMenu* import = nullptr;
    for (QAction* a : browser.UrlBox()->actions())
        if (a->menu() && a->text() == "Import in Tavo")
            import = a->menu();
    ASSERT_NE(import, nullptr);
    QAction* asLink = import->findChild<QAction*>("ImportAsLink");
    ASSERT_NE(asLink, nullptr);
    EXPECT_EQ(asLink->text(), "als Link");
    ASSERT_TRUE(QFile::remove(LocalPath(file)));
    asLink->trigger();
    EXPECT_TRUE(QFile::exists(LocalPath(file)));

    browser.WebBrowserLoadFromFile(LocalPath(file));
    tavotest::waitUntil([&] { return browser.Url().startsWith("file:"); }, 5000);
    if (browser.Url().startsWith("file:")) {
        ui.Clear();
        EXPECT_TRUE(links()->ActionAddDoorlinkHtmlExecute().isEmpty());
        EXPECT_FALSE(ui.MessageTexts().isEmpty());
    }
}

// "Wijzig publicatie bron...": the selected records get the source, on the
// server too; "x" is for documents only, so drawings keep theirs.
TEST_F(TreeLinksTest, PublicationSourceOfTheSelectedRecords)
{
    form = openWindow();
    // the opening's deferred steps (a new fetch clears the selection) first
    QTest::qWait(500);
    auto* actions = form->findChild<TPublishActions*>("PublishActions");
    ASSERT_NE(actions, nullptr);
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    Dataset& q = module->QueryTavo;
    ASSERT_GE(q.RecordCount(), 2);
    q.First();
    grid->SetCurrentRowSelected(true);
    const QString first = q.FieldText("nummer");
    q.Next();
    grid->SetCurrentRowSelected(true);
    const QString second = q.FieldText("nummer");

    ASSERT_EQ(grid->SelectedCount(), 2);
    EXPECT_EQ(actions->DBGridPublishSource("x"), 2);
    EXPECT_EQ(firstColumn("SELECT p FROM i_nrs WHERE nummer IN ('" + first + "', '" + second +
                          "') AND prnr = '1001'"),
              (QStringList{"x", "x"}));
    actions->DBGridPublishShowNot->trigger();
    EXPECT_EQ(firstColumn("SELECT DISTINCT p FROM i_nrs WHERE nummer IN ('" + first + "', '" + second +
                          "') AND prnr = '1001'"),
              QStringList{"-"});
    EXPECT_EQ(SetPublicationSource(q, grid->SelectedRows(), "Tekeningen", "x"), -1);
    EXPECT_EQ(SetPublicationSource(q, grid->SelectedRows(), "Ingekomen", "q"), -1);
    EXPECT_EQ(SetPublicationSource(q, {}, "Ingekomen", "p"), 0);
    auto* menu = form->findChild<QMenu*>("MenuPublishSource");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 4);
}

// "Selecteer gelinkte records": the record that a collection link names is
// selected; the status line passes every record, and the work memo lists the
// collected link names and the record found.
TEST_F(TreeLinksTest, LinkedRecordsAreSelectedAndListed)
{
    form = openWindow();
    TVTNode* item = focus(PortalTree::Collection, "Omgevingsloket");
    ASSERT_NE(item, nullptr);
    const QString name = "0a1b2c3d-0000-4000-8000-00000000aa01.pdf";
    collection().setField(item, kFieldLink, "https://portaal.example/1001/docs/" + name);
    QAction* mark = form->findChild<QAction*>("ActionVTMarkLinkedRecords");
    ASSERT_NE(mark, nullptr);
    Dataset& q = module->QueryTavo;
    ASSERT_TRUE(q.Active());
    const Field* docid = q.FindField("docid");
    ASSERT_NE(docid, nullptr);
    const QString last = q.ValueAt(q.RecordCount() - 1, docid->Index()).toString();

    ui.Clear();
    mark->trigger();
    EXPECT_EQ(form->StatusText(), "Selected:" + last);
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    const QStringList lines = memo.split('\n');
    EXPECT_TRUE(lines.contains(name)) << memo.toStdString();
    EXPECT_TRUE(lines.contains("This{0A1B2C3D-0000-4000-8000-00000000AA01}")) << memo.toStdString();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("1/")) << ui.MessageTexts().join('|').toStdString();
}

// A double click on the project bar lays the stream bar out again and says so.
TEST_F(TreeLinksTest, DoubleClickOnTheProjectBarIsReported)
{
    form = openWindow();
    auto* top = form->findChild<QToolBar*>("ControlBarTop");
    ASSERT_NE(top, nullptr);
    form->Status().Userinfo("-");
    QTest::mouseDClick(top, Qt::LeftButton, Qt::NoModifier, QPoint(top->width() - 3, top->height() / 2));
    EXPECT_EQ(form->StatusText(), "Doubleclicked ControlBarTop");
}
