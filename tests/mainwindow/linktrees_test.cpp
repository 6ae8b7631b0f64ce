// The collection and web-index trees in the real main window: loaded with
// the project, edited through their commands, the item dialog and drops,
// asked about before a project switch drops their edits, and followed on a
// double click (saved searches and filters, files, reports and programs).

#include "mainwindow/formpindexfixture.h"

#include "communication/formqr_ui.h"
#include "database/datamoduletavo.h"
#include "database/schema.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/stringgrid.h"
#include "foundation/vekcombobox_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/networksettings.h"
#include "mainwindow/programstate.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "support/sandbox.h"
#include "support/screenshot.h"
#include "support/testservers.h"
#include "webportal/demotrees.h"
#include "webportal/formrssedit_ui.h"
#include "webportal/linktreedocument.h"
#include "webportal/treefiles.h"
#include "webportal/treeimports.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using tavotest::kProject1;
using tavotest::kProject2;

// Answers the item dialog when it shows: `act` edits it, then OK or Cancel.
void whenItemDialogShows(const std::function<void(TFormRSSEdit&)>& act, bool ok)
{
    QTimer::singleShot(0, [act, ok] {
        auto* form = qobject_cast<TFormRSSEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        if (act)
            act(*form);
        (ok ? form->BitBtn1 : form->BitBtn2)->click();
    });
}

QStringList titles(const TLinkTree& tree)
{
    QStringList out;
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        out << QString(n->level(), QLatin1Char('-')) + n->data.fields[kFieldTitle];
    return out;
}

// The main-window fixture's database and Tavodrive, with themes on project
// 1001's incoming documents, a third one from O'Brien, and the demo trees in
// the project's text folder.
class LinkTreesTest : public tavotest::FormPIndexTest
{
public:
    void SetUp() override
    {
        FormPIndexTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        exec("UPDATE i_nrs SET thema = 'a', betr = 'Brief vergunning' WHERE nummer = '000001'");
        exec("UPDATE i_nrs SET thema = 'b' WHERE nummer = '000002'");
        exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr, thema) VALUES "
             "('000004', 'b', '1001', '3', 'O''Brien', '2024-03-03', 'Offerte', 'a')");
        QString error;
        ASSERT_TRUE(WriteDemoTrees(sandbox.tavodrive() + "/Tekst", kProject1, &error)) << error.toStdString();
    }

    void TearDown() override
    {
        form.reset();
        module.reset();
        FormPIndexTest::TearDown();
    }

    void open() { form = FormPIndexTest::openWindow(); }
    using FormPIndexTest::ui;

    TTreePanels& panels() { return form->Portal(); }
    // The test takes a request of the trees in place of the window; whether
    // the window had taken it.
    template <class Signal, class Slot> bool takeOver(Signal signal, Slot slot)
    {
        const bool taken = QObject::disconnect(&panels(), signal, nullptr, nullptr);
        QObject::connect(&panels(), signal, slot);
        return taken;
    }
    TLinkTree& collection() { return panels().Collection().tree; }
    TLinkTree& webIndex() { return panels().WebIndex().tree; }
    QToolBox* navBar() { return form->findChild<QToolBox*>("AdvNavBar1"); }
    QString streamLabel() { return form->findChild<QLabel*>("LabelMenu")->text(); }
    QString searchText() { return form->findChild<QComboBox*>("ComboboxTextSearch")->currentText(); }
    QString textFolder(const QString& project) { return sandbox.tavodrive() + "/Tekst/" + project; }

    // The node with that title, focused as a click focuses it.
    TVTNode* focus(PortalTree tree, const QString& title)
    {
        TLinkTree& t = tree == PortalTree::Collection ? collection() : webIndex();
        for (TVTNode* n = t.firstNode(); n; n = TLinkTree::nextNode(n))
            if (n->data.fields[kFieldTitle] == title) {
                panels().View(tree)->setCurrentIndex(t.indexOf(n));
                return n;
            }
        ADD_FAILURE() << "no node " << title.toStdString();
        return nullptr;
    }

    void doubleClick(PortalTree tree, const QString& title, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        focus(tree, title);
        panels().DoubleClick(tree, keys);
        QApplication::processEvents();
    }

    std::unique_ptr<TFormPIndex> form;
};

} // namespace

// The item editors under the trees are made when first asked for; they then
// hold the focused item's fields written before, and what is typed into them
// is what the trees read.
TEST_F(LinkTreesTest, TheItemEditorMadeWhenFirstAskedForHoldsTheFocusedItem)
{
    open();
    EXPECT_EQ(form->findChild<QTableWidget*>("StringGridVT"), nullptr) << "made at start";
    EXPECT_EQ(form->findChild<QTableWidget*>("StringGridVTnav"), nullptr) << "made at start";
    for (const PortalTree tree : {PortalTree::Collection, PortalTree::WebIndex}) {
        SCOPED_TRACE(tree == PortalTree::Collection ? "collection" : "web index");
        TLinkTree& t = tree == PortalTree::Collection ? collection() : webIndex();
        TVTNode* node = TLinkTree::nextNode(t.firstNode());
        ASSERT_NE(node, nullptr);
        panels().View(tree)->setCurrentIndex(t.indexOf(node));
        QTableWidget* grid = panels().Grid(tree);
        ASSERT_NE(grid, nullptr);
        EXPECT_FALSE(grid->isVisible());
        for (const int field : {kFieldTitle, kFieldDescription, kFieldLink, kFieldDate})
            EXPECT_EQ(grid->item(field, 1)->text(), node->data.fields[static_cast<size_t>(field)]) << field;
        grid->item(kFieldTitle, 1)->setText("Getypt");
        EXPECT_EQ(panels().GridRow(tree, kFieldTitle), "Getypt");
        panels().SetGridRow(tree, kFieldLink, "http://voorbeeld.nl/");
        EXPECT_EQ(grid->item(kFieldLink, 1)->text(), "http://voorbeeld.nl/");
    }
}

// The project's trees fill both panes at opening; focusing an item fills its
// pane's item editor. Both panes are shown, one at a time, and pictured.
TEST_F(LinkTreesTest, ProjectOpeningFillsBothPanesAndFocusFillsTheItemEditor)
{
    open();
    ASSERT_TRUE(form->FirstShowDone());
    EXPECT_TRUE(navBar()->isItemEnabled(TTreePanels::kCollectionPanel));
    EXPECT_TRUE(navBar()->isItemEnabled(TTreePanels::kWebIndexPanel));
    EXPECT_EQ(titles(collection()),
              (QStringList{kProject1, "-Vergunning (zoeken)", "-Belangrijk ingekomen (filter)",
                           "-Voorlopig ontwerp", "-Omgevingsloket"}));
    EXPECT_EQ(webIndex().topCount(), 1);
    EXPECT_FALSE(panels().Collection().HasChanged);
    EXPECT_TRUE(panels().Collection().FileName.endsWith("project.dat"));

    focus(PortalTree::Collection, "Voorlopig ontwerp");
    EXPECT_EQ(panels().GridRow(PortalTree::Collection, 0), "Voorlopig ontwerp");
    EXPECT_TRUE(panels().GridRow(PortalTree::Collection, 2).endsWith("1001w000001.txt"));
    // An in-place edit of the web index reaches its own editor, not the collection's.
    TVTNode* home = focus(PortalTree::WebIndex, "Home");
    webIndex().setData(webIndex().indexOf(home, kFieldDescription), "Startpagina", Qt::EditRole);
    EXPECT_EQ(panels().GridRow(PortalTree::WebIndex, 1), "Startpagina");
    EXPECT_EQ(panels().GridRow(PortalTree::Collection, 1), "Brief aan de opdrachtgever");

    form->resize(1280, 800);
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    QApplication::processEvents();
    tavotest::saveScreenshot(*form, "mainwindow-collection");
    navBar()->setCurrentIndex(TTreePanels::kWebIndexPanel);
    QApplication::processEvents();
    tavotest::saveScreenshot(*form, "mainwindow-webindex");
}

// A project switch with unsaved tree edits asks first: closing the question
// keeps the project and the edits, No drops them and opens the other
// project's (empty) collection, Yes saves them into the project's file.
TEST_F(LinkTreesTest, SwitchingProjectAsksBeforeDroppingTreeEdits)
{
    open();
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    focus(PortalTree::Collection, "Omgevingsloket");
    panels().ActionVTdeleteChildrenExecute(); // nothing below it, still an edit
    collection().setField(TLinkTree::nextNode(collection().firstNode()), kFieldTitle, "Vergunning gewijzigd");
    ASSERT_TRUE(panels().Collection().HasChanged);
    EXPECT_EQ(panels().View(PortalTree::Collection)->toolTip(),
              panels().Collection().FileName + "(gewijzigd)");

    ui.AnswerMessage(mrCancel);
    form->ProjectSelectedOK(kProject2);
    ASSERT_FALSE(ui.Prompts().isEmpty());
    EXPECT_EQ(ui.Prompts().first().text, "Collectie:\"" + panels().Collection().FileName + "\" opslaan ?");
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->currentText(), kProject1);
    EXPECT_TRUE(panels().Collection().HasChanged);
    EXPECT_EQ(collection().totalCount(), 5);

    ui.Clear();
    ui.AnswerMessage(mrYes);
    form->ProjectSelectedOK(kProject2);
    EXPECT_EQ(form->findChild<TVekComboboxList*>("ComboBoxListPrnr")->currentText(), kProject2);
    TLinkTree saved;
    ASSERT_TRUE(VTLoadFromFile(saved, textFolder(kProject1) + "/project.dat"));
    EXPECT_TRUE(titles(saved).contains("-Vergunning gewijzigd"));
    // Project 1002 has no collection: an empty one of its own.
    EXPECT_TRUE(collection().isEmpty());
    EXPECT_TRUE(panels().Collection().FileName.contains(kProject2));

    // Back, editing, and No: the edit is gone, the saved tree is there.
    form->ProjectSelectedOK(kProject1);
    focus(PortalTree::Collection, "Omgevingsloket");
    panels().ActionVTDeletenodesExecute();
    ui.Clear();
    ui.AnswerMessage(mrNo);
    form->ProjectSelectedOK(kProject2);
    form->ProjectSelectedOK(kProject1);
    EXPECT_EQ(collection().totalCount(), 5);
    EXPECT_FALSE(panels().Collection().HasChanged);
}

// Every kind of edit marks its own tree changed, whichever pane is active.
TEST_F(LinkTreesTest, EveryEditMarksItsOwnTreeChanged)
{
    open();
    struct Case
    {
        const char* name;
        PortalTree tree;
        std::function<void(LinkTreesTest&)> edit;
    };
    const std::vector<Case> cases = {
        {"insert through the dialog", PortalTree::Collection,
         [](LinkTreesTest& t) {
             t.navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
             whenItemDialogShows([](TFormRSSEdit& f) { f.EditTitle->setText("Nieuw"); }, true);
             t.panels().ActionVTInsertExecute();
         }},
        {"insert a sub-item (dialog cancelled)", PortalTree::WebIndex,
         [](LinkTreesTest& t) {
             t.navBar()->setCurrentIndex(TTreePanels::kWebIndexPanel);
             whenItemDialogShows({}, false);
             t.panels().ActionVTInsertChildLastExecute();
         }},
        {"delete", PortalTree::Collection,
         [](LinkTreesTest& t) {
             t.navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
             t.panels().ActionVTDeletenodesExecute();
         }},
        {"move up", PortalTree::Collection,
         [](LinkTreesTest& t) { t.panels().MoveUp(PortalTree::Collection); }},
        {"move down", PortalTree::WebIndex,
         [](LinkTreesTest& t) { t.panels().MoveDown(PortalTree::WebIndex); }},
        {"title status", PortalTree::Collection,
         [](LinkTreesTest& t) {
             t.ui.AnswerInput("klaar");
             t.panels().ActionVTTitleStatusExecute();
         }},
        {"clear item text", PortalTree::Collection,
         [](LinkTreesTest& t) { t.panels().ActionVTtavoItemTextSetExecute(); }},
        {"mark (check)", PortalTree::Collection, [](LinkTreesTest& t) { t.panels().ActionVTMarkExecute(); }},
        {"edit dialog cancelled", PortalTree::Collection,
         [](LinkTreesTest& t) {
             whenItemDialogShows({}, false);
             t.panels().StringGridVTDblClick();
         }},
        {"web-index edit dialog", PortalTree::WebIndex,
         [](LinkTreesTest& t) {
             whenItemDialogShows([](TFormRSSEdit& f) { f.EditLink->setText("thuis"); }, true);
             t.panels().ActionVTNavEditExecute();
         }},
        {"paste collection items into the web index", PortalTree::WebIndex,
         [](LinkTreesTest& t) {
             t.navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
             t.focus(PortalTree::Collection, "Omgevingsloket");
             t.panels().ActionVTClipboardCopyExecute();
             t.navBar()->setCurrentIndex(TTreePanels::kWebIndexPanel);
             t.panels().ActionVTPasteFromClipboardExecute();
         }},
        {"drop within the tree", PortalTree::Collection,
         [](LinkTreesTest& t) {
             QMimeData data;
             data.setData(kDragSourceMimeType, "VTnews");
             t.panels().Drop(PortalTree::Collection, &data, t.collection().firstNode(),
                             TAttachMode::InsertBefore, Qt::NoModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the saved trees (the last edit dropped).
        panels().Collection().HasChanged = false;
        panels().VTnewsAutoload(textFolder(kProject1) + "/project.dat");
        panels().VTnavAutoload(textFolder(kProject1) + "/menuacces.dat");
        ASSERT_FALSE(panels().Collection().HasChanged);
        ASSERT_FALSE(panels().WebIndex().HasChanged);
        QApplication::setActiveWindow(form.get());
        focus(c.tree, c.tree == PortalTree::Collection ? "Voorlopig ontwerp" : "Ingekomen");
        c.edit(*this);
        QApplication::processEvents();
        EXPECT_TRUE(panels().Document(c.tree).HasChanged);
        EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
        ui.Clear();
    }
}

// Records dragged from the grid become items after the item they are dropped
// on in grid order, or with Ctrl its last children.
TEST_F(LinkTreesTest, GridRecordsDroppedWithAndWithoutCtrl)
{
    open();
    ASSERT_EQ(streamLabel(), "Ingekomen");
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    Dataset& q = module->QueryTavo;
    q.First();
    grid->SetCurrentRowSelected(true);
    q.Next();
    grid->SetCurrentRowSelected(true);
    ASSERT_EQ(grid->SelectedCount(), 2);

    QMimeData data;
    data.setData(kDragSourceMimeType, "DBGrid1");
    TVTNode* target = focus(PortalTree::Collection, "Vergunning (zoeken)");
    ASSERT_TRUE(
        panels().Drop(PortalTree::Collection, &data, target, TAttachMode::AddChildLast, Qt::NoModifier));
    QStringList t = titles(collection());
    EXPECT_EQ(t.mid(1, 3),
              (QStringList{"-Vergunning (zoeken)", "-Gemeente:Brief vergunning", "-Constructeur:Fundering"}));
    EXPECT_EQ(TLinkTree::nextNode(target)->checkState, checkstate::Checked);

    target = focus(PortalTree::Collection, "Omgevingsloket");
    ASSERT_TRUE(
        panels().Drop(PortalTree::Collection, &data, target, TAttachMode::AddChildLast, Qt::ControlModifier));
    EXPECT_EQ(titles(collection()).mid(6),
              (QStringList{"-Omgevingsloket", "--Gemeente:Brief vergunning", "--Constructeur:Fundering"}));
    EXPECT_TRUE(panels().Collection().HasChanged);

    // A file of the record dropped on an item becomes its link only.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(sandbox.tavodrive() + "/Tekst/plan.pdf")});
    target = focus(PortalTree::Collection, "Voorlopig ontwerp");
    ASSERT_TRUE(
        panels().Drop(PortalTree::Collection, &file, target, TAttachMode::AddChildLast, Qt::NoModifier));
    EXPECT_TRUE(target->data.fields[kFieldLink].endsWith("plan.pdf"));
    EXPECT_EQ(target->data.fields[kFieldTitle], "Voorlopig ontwerp");

    // Something else is refused.
    QMimeData other;
    other.setText("tekst");
    EXPECT_FALSE(
        panels().Drop(PortalTree::Collection, &other, target, TAttachMode::AddChildLast, Qt::NoModifier));
}

// Saved searches and filters of collection links switch the stream and
// search or filter; the filter runs in the dataset's filter engine, where an
// apostrophe is data and a broken expression is refused with a message.
TEST_F(LinkTreesTest, SavedSearchesAndFiltersFromLinks)
{
    open();
    TVTNode* item = focus(PortalTree::Collection, "Vergunning (zoeken)");
    collection().setField(item, kFieldLink, "?Ingekomen:brief");
    form->Streams()->ActionUit();
    doubleClick(PortalTree::Collection, "Vergunning (zoeken)");
    EXPECT_EQ(streamLabel(), "Ingekomen");
    EXPECT_EQ(searchText(), "brief");

    // No stream named: "Uitgegaan", and the expression filters.
    EXPECT_TRUE(panels().VTnewsFilterLink("?:(thema='a')"));
    EXPECT_EQ(streamLabel(), "Uitgegaan");
    EXPECT_TRUE(module->QueryTavo.Filtered());
    EXPECT_EQ(module->QueryTavo.Filter(), "(thema='a')");

    EXPECT_TRUE(panels().VTnewsFilterLink("?Ingekomen:(aan='O''Brien')"));
    EXPECT_EQ(streamLabel(), "Ingekomen");
    EXPECT_EQ(module->QueryTavo.RecordCount(), 1);
    EXPECT_EQ(module->QueryTavo.FieldByName("aan")->AsString(), "O'Brien");

    // A stray apostrophe or SQL after the value does not reach any SQL text.
    ui.Clear();
    EXPECT_FALSE(panels().VTnewsFilterLink("?Ingekomen:(aan='x' OR 1=1 --)"));
    EXPECT_FALSE(module->QueryTavo.Filtered());
    EXPECT_EQ(module->QueryTavo.RecordCount(), 3);
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Ongeldig filter:(aan='x' OR 1=1 --)"))
        << ui.MessageTexts().join('|').toStdString();

    // Without a colon after the stream: only the switch.
    form->Streams()->ActionUit();
    EXPECT_TRUE(panels().VTnewsFilterLink("?Ingekomen"));
    EXPECT_EQ(streamLabel(), "Ingekomen");
    EXPECT_FALSE(module->QueryTavo.Filtered());
}

// A double click opens what the link names, asking before anything runs:
// a report asks first, a program only shows its folder, a missing file says so.
TEST_F(LinkTreesTest, DoubleClickRules)
{
    open();
    QString opened, shown, report;
    EXPECT_TRUE(takeOver(&TTreePanels::fileOpenRequested, [&](const QString& f) { opened = f; }));
    EXPECT_TRUE(takeOver(&TTreePanels::folderShowRequested, [&](const QString& f) { shown = f; }));
    EXPECT_TRUE(takeOver(&TTreePanels::reportRequested, [&](const QString& f) { report = f; }));
    sandbox.writeFile("Tavodrive/Tekst/rapport.sql", "select 1");
    sandbox.writeFile("Tavodrive/Tekst/setup.exe", "MZ");
    TVTNode* item = focus(PortalTree::Collection, "Voorlopig ontwerp");

    collection().setField(item, kFieldLink, "file:///K:/Tekst/rapport.sql");
    ui.AnswerMessage(mrNo);
    doubleClick(PortalTree::Collection, "Voorlopig ontwerp");
    ASSERT_FALSE(ui.Prompts().isEmpty());
    EXPECT_TRUE(ui.Prompts().first().text.startsWith("SQL uitvoeren: K:\\Tekst\\rapport.sql"));
    EXPECT_TRUE(report.isEmpty());
    ui.Clear();
    ui.AnswerMessage(mrYes);
    doubleClick(PortalTree::Collection, "Voorlopig ontwerp");
    EXPECT_EQ(report, "K:\\Tekst\\rapport.sql");

    collection().setField(item, kFieldLink, "K:\\Tekst\\setup.exe");
    ui.Clear();
    ui.AnswerMessage(mrYes);
    doubleClick(PortalTree::Collection, "Voorlopig ontwerp");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(shown, LocalPath("K:\\Tekst"));

    collection().setField(item, kFieldLink, "K:\\Tekst\\weg.docx");
    ui.Clear();
    doubleClick(PortalTree::Collection, "Voorlopig ontwerp");
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Niet gevonden:K:\\Tekst\\weg.docx"});

    sandbox.writeFile("Tavodrive/Tekst/brief.txt", "x");
    collection().setField(item, kFieldLink, "file:///K:/Tekst/brief.txt");
    doubleClick(PortalTree::Collection, "Voorlopig ontwerp");
    EXPECT_EQ(opened, LocalPath("K:\\Tekst\\brief.txt"));

    // A focus change never runs anything.
    collection().setField(item, kFieldLink, "K:\\Tekst\\setup.exe");
    opened.clear();
    shown.clear();
    focus(PortalTree::Collection, "Omgevingsloket");
    focus(PortalTree::Collection, "Voorlopig ontwerp");
    EXPECT_TRUE(opened.isEmpty() && shown.isEmpty());
}

// Find, select checked, mark, the column switches and the title status.
TEST_F(LinkTreesTest, FindMarkColumnsAndTitleStatus)
{
    open();
    focus(PortalTree::Collection, kProject1);
    ui.AnswerInput("ONTWERP");
    panels().VTFind(PortalTree::Collection);
    EXPECT_EQ(collection().focusedNode()->data.fields[kFieldTitle], "Voorlopig ontwerp");
    ui.Clear();
    ui.AnswerInput("nergens");
    panels().VTFind(PortalTree::Collection);
    EXPECT_EQ(form->StatusText(), "Niet gevonden:nergens<");
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Niet gevonden:nergens<"});

    focus(PortalTree::Collection, "Omgevingsloket");
    panels().ActionVTMarkExecute();
    panels().VTSelectCheckedClick(PortalTree::Collection);
    EXPECT_EQ(panels().View(PortalTree::Collection)->selectionModel()->selectedRows().size(), 1);

    panels().Command("ActionVTDescription")->setChecked(true);
    EXPECT_FALSE(panels().View(PortalTree::Collection)->isColumnHidden(1));
    panels().ActionVTColumnsOffExecute();
    for (int c = 1; c < 4; ++c)
        EXPECT_TRUE(panels().View(PortalTree::Collection)->isColumnHidden(c));
    EXPECT_FALSE(panels().Command("ActionVTShowLink")->isChecked());

    TVTNode* item = focus(PortalTree::Collection, "Voorlopig ontwerp");
    ui.AnswerInput("gereed");
    panels().ActionVTTitleStatusExecute();
    EXPECT_EQ(item->data.fields[kFieldTitle], "Voorlopig ontwerp (Status: gereed)");
    ui.AnswerInput("");
    panels().ActionVTTitleStatusExecute();
    EXPECT_EQ(ui.Prompts().last().value, "gereed");
    EXPECT_EQ(item->data.fields[kFieldTitle], "Voorlopig ontwerp");

    // An empty tree asks nothing; the status line says why.
    collection().clear();
    ui.Clear();
    panels().VTFind(PortalTree::Collection);
    EXPECT_TRUE(ui.Prompts().isEmpty());
    EXPECT_EQ(form->StatusText(), "Geen items om in te zoeken");
}

// "Nieuws ophalen" reads the feed an item links to under that item; a feed
// with entities is refused with a message and changes nothing; pasted lines
// become items.
TEST_F(LinkTreesTest, FeedsAndPastedLinesComeIntoTheCollection)
{
    open();
    sandbox.writeFile(
        "Tavodrive/Tekst/nieuws.xml",
        "<rss version=\"2.0\"><channel><item><title>Een</title></item><item><title>Twee</title></item>"
        "<item><title>Drie</title></item></channel></rss>");
    sandbox.writeFile("Tavodrive/Tekst/lol.xml",
                      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                      "<rss><channel><item><title>&b;</title></item></channel></rss>");
    TVTNode* top = focus(PortalTree::Collection, kProject1);
    collection().setField(top, kFieldLink, "K:\\Tekst\\nieuws.xml");
    panels().ActionVTrssGetExecute();
    EXPECT_EQ(titles(collection()), (QStringList{kProject1, "-Een", "-Twee", "-Drie"}))
        << "the feed's items replace the item's children";
    // "RSS nieuws ophalen" adds the feed under the item and keeps what is there.
    focus(PortalTree::Collection, kProject1);
    panels().Command("ActionVTGettRSS")->trigger();
    EXPECT_EQ(titles(collection()),
              (QStringList{kProject1, "-Een", "-Twee", "-Drie", "-Een", "-Twee", "-Drie"}));
    for (int i = 0; i < 3; ++i)
        collection().deleteNode(top->children.back().get());

    collection().setField(top, kFieldLink, "K:\\Tekst\\lol.xml");
    ui.Clear();
    EXPECT_FALSE(panels().RefreshNodeNews(top));
    EXPECT_EQ(collection().totalCount(), 4);
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("DTD")) << ui.MessageTexts().join('|').toStdString();

    collection().setField(top, kFieldLink, "ftp://example.org/feed.xml");
    ui.Clear();
    EXPECT_FALSE(panels().RefreshNodeNews(top));
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Niet gevonden:ftp://example.org/feed.xml"});

    focus(PortalTree::Collection, "Twee");
    QGuiApplication::clipboard()->setText("Bestek 12\nGevel");
    panels().ActionTreePasteFromClipboardExecute();
    EXPECT_EQ(titles(collection()).mid(2, 3), (QStringList{"-Twee", "--Bestek 12", "--Gevel"}));
    EXPECT_EQ(collection().focusedNode()->firstChild()->data.fields[kFieldLink], "12");
}

// The web-index wizard asks about unsaved edits first; it builds the menu
// with the themes the registers use; "PDF verzamelen" joins the selected
// items' PDFs into the Tavoport folder.
TEST_F(LinkTreesTest, WizardAndPdfJoinFromTheWindow)
{
    open();
    focus(PortalTree::WebIndex, "Home");
    panels().SetChanged(PortalTree::WebIndex);
    ui.AnswerMessage(mrCancel);
    panels().VTNavWebmenuwizzard();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Genereren van deze index kan pas nadat"));
    EXPECT_EQ(webIndex().firstNode()->firstChild()->data.fields[kFieldTitle], "Home");

    ui.Clear();
    ui.AnswerMessage(mrNo);
    panels().VTNavWebmenuwizzard();
    QStringList t = titles(webIndex());
    EXPECT_EQ(t.first(), kProject1);
    EXPECT_TRUE(t.contains("-Ingekomen"));
    EXPECT_TRUE(t.contains("--a")) << t.join(',').toStdString(); // the themes of the incoming documents
    EXPECT_EQ(streamLabel(), "Ingekomen");
    EXPECT_TRUE(panels().WebIndex().HasChanged);

    // PDF verzamelen: the output lands in the Tavoport folder.
    const QString port = sandbox.root() + "/Tavoport";
    ASSERT_TRUE(QDir().mkpath(port));
    ProgramSettings().ThisUser.Edit()->MyTavoPort = port;
    sandbox.writeFile("Tavodrive/Tekst/brief.docx", "PK");
    TVTNode* a = focus(PortalTree::Collection, "Voorlopig ontwerp");
    collection().setField(a, kFieldLink, "K:\\Tekst\\brief.docx");
    panels().ActionVTPDFConcatExecute();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Geen PDF-bestanden geselecteerd"));
    EXPECT_FALSE(QFile::exists(port + "/pdfcombinatie.pdf"));
    EXPECT_TRUE(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains(
        "niet toegevoegd: K:\\Tekst\\brief.docx"));
}

// "Do Checked" runs the chosen export channel: at start the page of the
// selection in the browser; a channel run from its menu becomes the chosen
// one ("Export als TXT" to the clipboard).
TEST_F(LinkTreesTest, DoCheckedRunsTheChosenExportChannel)
{
    open();
    focus(PortalTree::Collection, "Voorlopig ontwerp");
    panels().ActionVTnewsDoCheckedExecute();
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains("<title>" + kProject1 + "</title>")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("Voorlopig ontwerp"));
    EXPECT_FALSE(memo.contains("Omgevingsloket"));
    EXPECT_EQ(form->StatusText(), "5 Items processed");

    panels().Command("ActionVTnewsExportTxt")->trigger();
    EXPECT_TRUE(panels().Command("ActionVTnewsExportTxt")->isChecked());
    EXPECT_FALSE(panels().Command("ActionVTnewsExport2Html")->isChecked());
    QGuiApplication::clipboard()->clear();
    focus(PortalTree::Collection, "Omgevingsloket");
    panels().ActionVTnewsDoCheckedExecute();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Omgevingsloket\thttps://omgevingswet.overheid.nl");

    // The XML export writes project.xml in the project's text folder.
    EXPECT_TRUE(panels().ActionVTnewsExportXmlExecute());
    TLinkTree read;
    ASSERT_TRUE(VTLoadFromXmlFile(read, textFolder(kProject1) + "/project.xml"));
    EXPECT_EQ(read.totalCount(), 5);
}

// The RSS export writes the chosen file; the gallery needs its template.
TEST_F(LinkTreesTest, RssExportAndGalleryFromTheWindow)
{
    open();
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    focus(PortalTree::Collection, kProject1);
    const QString file = sandbox.root() + "/rss.xml";
    ui.AnswerSaveFile(file);
    panels().ActionVTnewsExportRssExecute();
    QFile feed(file);
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    QList<TNodeData> items;
    ASSERT_TRUE(ReadRssItems(feed.readAll(), items));
    EXPECT_EQ(items.size(), 5);

    ui.Clear();
    panels().ActionVTnewsExportThumbnailGaleryExecute();
    EXPECT_TRUE(ui.MessageTexts().join('|').startsWith("TAVO is niet geconfigureerd voor"))
        << ui.MessageTexts().join('|').toStdString();
    sandbox.writeFile("Tavodrive/Templates/www/#tavogallery.html", "<h1>#TITLE#</h1>#HTMLIMAGELIST#");
    focus(PortalTree::Collection, "Omgevingsloket");
    panels().ActionVTnewsExportThumbnailGaleryExecute();
    EXPECT_TRUE(
        form->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains("<h1>" + kProject1 + "</h1>"));
}

// Links made relative to their parents and back; the image gallery takes
// the checked leaves.
TEST_F(LinkTreesTest, LinksRelativeAbsoluteAndImageGallery)
{
    open();
    TVTNode* top = focus(PortalTree::Collection, kProject1);
    collection().setField(top, kFieldLink, "https://site.example/1001");
    TVTNode* item = focus(PortalTree::Collection, "Omgevingsloket");
    collection().setField(item, kFieldLink, "https://site.example/1001/loket");
    panels().Command("VTnewsLinksRelativeren")->trigger();
    EXPECT_EQ(item->data.fields[kFieldLink], "loket");
    panels().Command("VTnewsLinksAbsoluteren")->trigger();
    EXPECT_EQ(item->data.fields[kFieldLink], "https://site.example/1001/loket");

    sandbox.writeFile("Tavodrive/Templates/www/#TAVOmediagallery.html", "<h1>#TITLE#</h1>#HTMLIMAGELIST#");
    collection().setCheckState(item, checkstate::Checked);
    collection().setCheckState(top, checkstate::Checked);
    panels().Command("ActionVTnewsExportImageGallery")->trigger();
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains("loket")) << memo.toStdString();
    EXPECT_FALSE(memo.contains("Voorlopig ontwerp"));
    EXPECT_TRUE(panels().Command("ActionVTnewsExportImageGallery")->isChecked());
}

// Which channels become the chosen one when run from their menu, and the
// layout switches with their picture.
TEST_F(LinkTreesTest, ChosenChannelAndLayoutSwitches)
{
    open();
    navBar()->setCurrentIndex(TTreePanels::kWebIndexPanel);
    focus(PortalTree::WebIndex, "Home");
    ui.AnswerSaveFile(sandbox.root() + "/web.xml");
    ui.AnswerMessage(mrNo);
    panels().Command("ActionVTnewsExportRss")->trigger();
    // The feed of the web index starts at its focused item.
    QFile feed(sandbox.root() + "/web.xml");
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    QList<TNodeData> items;
    ASSERT_TRUE(ReadRssItems(feed.readAll(), items));
    ASSERT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.first().fields[kFieldTitle].endsWith("Home"))
        << items.first().fields[kFieldTitle].toStdString();
    EXPECT_TRUE(ui.MessageTexts().join('|').endsWith("(web) geschreven. Ook publiceren ?"));
    EXPECT_FALSE(panels().Command("ActionVTnewsExportRss")->isChecked());
    EXPECT_TRUE(panels().Command("ActionVTnewsExport2Html")->isChecked());

    panels().Command("VTreeExportToXML1")->trigger();
    EXPECT_TRUE(panels().Command("ActionVTnewsExport2Html")->isChecked());
    EXPECT_FALSE(panels().Command("ActionVTnewsExportXml")->isChecked());
    panels().Command("ActionVTnewsExportXml")->trigger();
    EXPECT_TRUE(panels().Command("ActionVTnewsExportXml")->isChecked());
    EXPECT_FALSE(panels().Command("ActionVTnewsExport2Html")->isChecked());
    // Every channel is there to be chosen.
    for (const char* name :
         {"ActionVTnewsExportAsTreeview", "ActionVTnewsExportBimGallery", "ActionVTnewsExportHtmlComposit",
          "ActionVTnewsExportToTavo", "ActionVTnewsExportDatabase"})
        EXPECT_TRUE(panels().Command(name)->isEnabled()) << name;

    QAction* layout = panels().Command("ActionVTlayout");
    EXPECT_EQ(layout->data().toInt(), 131);
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        layout->trigger();
        seen << layout->data().toInt();
    }
    EXPECT_EQ(seen, (QList<int>{129, 126, 131}));
    panels().Command("VTExportAsList")->trigger();
    EXPECT_EQ(layout->data().toInt(), 132);
    EXPECT_EQ(form->StatusText(), "VTlayout.ImageIndex:132");

    // The export menu and "meer..." as a user sees them.
    form->resize(1280, 800);
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    for (const char* name : {"MenuVTExport", "MenuVTMore"}) {
        auto* menu = form->findChild<QMenu*>(name);
        ASSERT_NE(menu, nullptr) << name;
        menu->popup(form->mapToGlobal(QPoint(200, 200)));
        QApplication::processEvents();
        tavotest::saveScreenshot(*menu, QString("collection-") + name);
        menu->hide();
    }
    tavotest::saveScreenshot(*form, "mainwindow-collection-exports");
}

// The collection file and the page of the selection go to the Tavoport
// folder and onto the import list on the "Uitgegaan" stream; the composite
// of the checked children too. A folder that cannot be written gets nothing.
TEST_F(LinkTreesTest, TavoportFilesAndCompositeOnTheImportList)
{
    open();
    const QString port = sandbox.root() + "/Tavoport";
    ASSERT_TRUE(QDir().mkpath(port));
    ProgramSettings().ThisUser.Edit()->MyTavoPort = port;
    auto* importList = form->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_NE(importList, nullptr);

    focus(PortalTree::Collection, "Voorlopig ontwerp");
    ASSERT_TRUE(panels().ActionVTnewsExportToTavoExecute());
    EXPECT_EQ(streamLabel(), "Uitgegaan");
    TLinkTree read;
    ASSERT_TRUE(VTLoadFromFile(read, port + "/Voorlopig ontwerp.dat"));
    EXPECT_EQ(read.totalCount(), 5);

    focus(PortalTree::Collection, kProject1);
    ASSERT_TRUE(panels().ActionVTnews2TavoAsHtmlExecute());
    const QString page = readFile(port + "/" + CleanFileName(kProject1) + ".html");
    EXPECT_TRUE(page.contains("<title>" + kProject1 + "</title>")) << page.toStdString();
    ASSERT_EQ(importList->topLevelItemCount(), 2);
    EXPECT_TRUE(importList->topLevelItem(1)->toolTip(0).endsWith(".html"));

    // The composite: the texts of the focused item's checked children.
    TVTNode* top = focus(PortalTree::Collection, kProject1);
    TVTNode* child = top->firstChild();
    collection().setField(child, kFieldDescription, "<p>Zie de aanvraag</p>");
    collection().setCheckState(top, checkstate::Checked);
    collection().setCheckState(child, checkstate::Checked);
    focus(PortalTree::Collection, kProject1);
    ASSERT_TRUE(panels().ActionVTnewsExportHtmlCompositExecute());
    EXPECT_EQ(importList->topLevelItemCount(), 3);
    const QString composite = readFile(importList->topLevelItem(2)->toolTip(0));
    EXPECT_EQ(composite, "<p>Zie de aanvraag</p>"); // the one checked child
    EXPECT_EQ(importList->currentItem(), importList->topLevelItem(2));
    focus(PortalTree::Collection, "Omgevingsloket");
    ui.Clear();
    EXPECT_FALSE(panels().ActionVTnewsExportHtmlCompositExecute());
    EXPECT_EQ(ui.MessageTexts(), QStringList{"You need to select an item with childnodes"});

    // A name that cannot be written (a folder is in the way): nothing is
    // written and nothing goes onto the list; the call says so.
    focus(PortalTree::Collection, "Omgevingsloket");
    ASSERT_TRUE(QDir().mkpath(port + "/Omgevingsloket.dat"));
    ASSERT_TRUE(QDir().mkpath(port + "/Omgevingsloket.html"));
    EXPECT_FALSE(panels().Vnews2tavoAsDat());
    EXPECT_FALSE(panels().VTnews2tavoAsHtml());
    EXPECT_TRUE(QFileInfo(port + "/Omgevingsloket.dat").isDir());
    EXPECT_EQ(importList->topLevelItemCount(), 3);
}

// "Save naar Database" and "Import uit database" give the same collection
// back; the map of the checked items opens through the shell.
TEST_F(LinkTreesTest, DatabaseCopyAndMapOfDocuments)
{
    open();
    TVTNode* top = focus(PortalTree::Collection, kProject1);
    collection().setCheckState(top, checkstate::Checked);
    const QStringList before = titles(collection());
    ASSERT_TRUE(panels().ActionVTnewsExportDatabaseExecute());
    // Unsaved edits are asked about first; closing the question keeps them.
    collection().setField(top, kFieldTitle, "Gewijzigd");
    panels().SetChanged(PortalTree::Collection);
    ui.AnswerMessage(mrCancel);
    EXPECT_FALSE(panels().ActionVTnewsDatabaseImportExecute());
    EXPECT_EQ(top->data.fields[kFieldTitle], "Gewijzigd");
    ui.AnswerMessage(mrNo);
    ASSERT_TRUE(panels().ActionVTnewsDatabaseImportExecute());
    EXPECT_EQ(titles(collection()), before);
    EXPECT_TRUE(panels().Collection().HasChanged);

    QString opened;
    takeOver(&TTreePanels::fileOpenRequested, [&](const QString& f) { opened = f; });
    navBar()->setCurrentIndex(TTreePanels::kWebIndexPanel);
    panels().Command("ActionVTtree2Map")->trigger();
    EXPECT_TRUE(opened.isEmpty()); // only from the collection's pane
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    panels().Command("ActionVTtree2Map")->trigger();
    ASSERT_TRUE(opened.endsWith("map.html")) << opened.toStdString();
    const QString map = readFile(opened);
    EXPECT_TRUE(map.contains("top: 100px; left: 150px")) << map.toStdString();
    EXPECT_TRUE(map.contains("Kaart van documenten"));
}

// The QR dialog gets the item's link and title; without a link the status
// line says so. "Auto Webmenu" puts the used themes on the clipboard.
TEST_F(LinkTreesTest, QrLinkAndAutoWebmenu)
{
    auto* qr = new TFormQR;
    form = FormPIndexTest::openWindow(
        [qr](const QMetaObject& c) -> QWidget* { return &c == &TFormQR::staticMetaObject ? qr : nullptr; });
    TVTNode* item = focus(PortalTree::Collection, "Omgevingsloket");
    ASSERT_NE(item, nullptr);
    QString title;
    QTimer::singleShot(0, [&] {
        if (auto* shown = qobject_cast<TFormQR*>(QApplication::activeModalWidget())) {
            title = shown->EditTitle->text();
            tavotest::saveScreenshot(*shown, "collection-qrlink");
            shown->reject();
        }
    });
    panels().Command("ActionVTQRlink")->trigger();
    EXPECT_EQ(qr->MemoData->toPlainText(), "https://omgevingswet.overheid.nl");
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(form->StatusText(), "QRcode link to:https://omgevingswet.overheid.nl");
    collection().setField(item, kFieldLink, "");
    focus(PortalTree::Collection, kProject1);
    focus(PortalTree::Collection, "Omgevingsloket");
    panels().Command("ActionVTQRlink")->trigger();
    EXPECT_EQ(form->StatusText(), "geen locatie bekend voor dit item");

    QGuiApplication::clipboard()->clear();
    panels().Command("ActionAutoWebmenu")->trigger();
    const QStringList menu = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_EQ(menu.mid(0, 4), (QStringList{"Home", "Contacten", "Acties", "Ingekomen"}));
    EXPECT_TRUE(menu.contains("\ta")) << menu.join('|').toStdString();
    EXPECT_EQ(menu.mid(menu.size() - 2), (QStringList{"Planning", "Foto"}));
    EXPECT_EQ(form->StatusText(), "Het nieuw gemaakte Webmenu staat in uw clipboard om te plakken");
    form.reset();
    delete qr;
}

// The web-index wizard shows a drawing's subject after its author code.
TEST_F(LinkTreesTest, WizardThemesOfDrawingsCarryTheirSubject)
{
    exec("INSERT INTO teknrs (prnr, aut, tnr, onderw) VALUES ('1001', 'AB', '001', 'Plattegrond')");
    open();
    auto real = panels().Themes;
    panels().Themes = [real](const QString& stream) {
        const QStringList list = real(stream);
        return stream == "Tekeningen" ? QStringList{"ab", "XY"} : list;
    };
    ui.AnswerMessage(mrNo);
    panels().VTNavWebmenuwizzard();
    const QStringList t = titles(webIndex());
    const int drawings = t.indexOf("-Tekeningen");
    ASSERT_GE(drawings, 0) << t.join(',').toStdString();
    EXPECT_EQ(t.mid(drawings + 1), (QStringList{"--ab Plattegrond", "--XY"}));
    EXPECT_EQ(panels().View(PortalTree::WebIndex)->model()->headerData(0, Qt::Horizontal).toString(),
              "Webmenu");
}

// Variables above the focused item fill the expert memo's text; linked
// files go to the chosen folder, which is shown.
TEST_F(LinkTreesTest, VariablesAndLinkedDownloads)
{
    open();
    TVTNode* top = focus(PortalTree::Collection, kProject1);
    collection().addChild(top, TNodeData("#KLANT#=Jansen", "", "", ""), 0);
    focus(PortalTree::Collection, "Omgevingsloket");
    auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
    memo->setPlainText("Beste #KLANT#,");
    panels().Command("ActionVTreeFillVars")->trigger();
    EXPECT_EQ(memo->toPlainText(), "Beste Jansen,");

    QString shown;
    takeOver(&TTreePanels::folderShowRequested, [&](const QString& f) { shown = f; });
    ASSERT_TRUE(QDir().mkpath(sandbox.root() + "/Downloads"));
    TVTNode* item = focus(PortalTree::Collection, "Omgevingsloket");
    collection().setField(item, kFieldLink, "ftp://files.example/plan.pdf");
    collection().setSelected(item, true);
    ui.AnswerFolder(sandbox.root() + "/Downloads");
    panels().Command("ActionVTDownloadLinkedFiles")->trigger();
    EXPECT_EQ(shown, sandbox.root() + "/Downloads");
    EXPECT_TRUE(QDir(sandbox.root() + "/Downloads").isEmpty());
}

// "(Import RSS)" on the grid's popup: a new record from the item editor's
// comma-separated description when the count fits, else an empty one.
TEST_F(LinkTreesTest, ImportRssMakesARecordFromTheItemEditor)
{
    open();
    QAction* importRss = panels().Command("ActionVTnewsImportRSS");
    ASSERT_NE(importRss, nullptr);
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    Dataset* ds = grid->DataSet();
    ASSERT_TRUE(ds && ds->Active());
    // The current record's values, the subject changed, as comma text.
    const int fields = grid->FieldCount();
    const int subject = ds->FindField("betr") ? ds->FindField("betr")->Index() : -1;
    ASSERT_GE(subject, 0);
    QStringList values;
    for (int i = 0; i < fields; ++i)
        values << (i == subject ? QString("Nieuw onderwerp") : ds->Fields(i)->AsString());
    panels().SetGridRow(PortalTree::Collection, kFieldDescription, CommaTextFromList(values));
    importRss->trigger();
    EXPECT_EQ(ds->State(), DatasetState::Insert);
    EXPECT_EQ(ds->Fields(subject)->AsString(), "Nieuw onderwerp");
    ds->Cancel();

    // A value its field cannot take: said, and no record waits.
    for (int i = 0; i < fields; ++i)
        if (ds->Fields(i)->DataType() == FieldType::Date || ds->Fields(i)->DataType() == FieldType::DateTime)
            values[i] = "geen datum";
    panels().SetGridRow(PortalTree::Collection, kFieldDescription, CommaTextFromList(values));
    ui.Clear();
    importRss->trigger();
    EXPECT_NE(ds->State(), DatasetState::Insert);
    EXPECT_TRUE(ui.MessageTexts().join('|').startsWith("Niet ingelezen: "))
        << ui.MessageTexts().join('|').toStdString();

    panels().SetGridRow(PortalTree::Collection, kFieldDescription, "te,weinig");
    importRss->trigger();
    EXPECT_EQ(ds->State(), DatasetState::Insert);
    EXPECT_TRUE(ds->Fields(0)->AsString().isEmpty());
    ds->Cancel();
}

// "Import tekstbestand": a tab-indented text under the focused item; a
// missing file says so and changes nothing.
TEST_F(LinkTreesTest, TabIndentedTextUnderTheFocusedItem)
{
    open();
    sandbox.writeFile("menu.txt", "Ingekomen\n\tVergunning\n");
    focus(PortalTree::Collection, "Omgevingsloket");
    ui.AnswerOpenFile(sandbox.root() + "/menu.txt");
    panels().Command("ActionVTTavoLoadFromTxtFile")->trigger();
    EXPECT_EQ(titles(collection()).mid(4), (QStringList{"-Omgevingsloket", "--Ingekomen", "---Vergunning"}));
    EXPECT_TRUE(panels().Collection().HasChanged);

    ui.Clear();
    panels().ActionVTTavoLoadFromTxtFileExecute(sandbox.root() + "/weg.txt");
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("weg.txt"));
    EXPECT_EQ(collection().totalCount(), 7);

    // Opened as a tree file, the text replaces the collection.
    EXPECT_TRUE(panels().Collection().Open(sandbox.root() + "/menu.txt"));
    EXPECT_EQ(titles(collection()), (QStringList{"Ingekomen", "-Vergunning"}));
}

// "Ook publiceren ?" answered OK: the feed goes onto the publisher's upload
// list under its bare name; No leaves the list alone.
TEST_F(LinkTreesTest, RssFeedPublishedWhenAsked)
{
    auto* ftp = new TFormTavoFTP(tavo::ProgramSettings());
    form = FormPIndexTest::openWindow([ftp](const QMetaObject& c) -> QWidget* {
        return &c == &TFormTavoFTP::staticMetaObject ? ftp : nullptr;
    });
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    focus(PortalTree::Collection, kProject1);
    ftp->list.UploadlistClear();
    ui.AnswerSaveFile(sandbox.root() + "/nieuws.xml");
    ui.AnswerMessage(mrNo);
    panels().ActionVTnewsExportRssExecute();
    EXPECT_EQ(ftp->list.Count(), 0);
    ui.AnswerSaveFile(sandbox.root() + "/nieuws.xml");
    ui.AnswerMessage(mrOk);
    panels().ActionVTnewsExportRssExecute();
    ASSERT_EQ(ftp->list.Count(), 1);
    EXPECT_EQ(ftp->list.view.rows.first().target, "nieuws.xml");
    form.reset();
    delete ftp;
}

// "Tekst naar collectie item" in the document list's Collectie menu: the
// record's selected text file becomes the focused item's description; a
// file of another kind, or no item, is refused and changes nothing.
TEST_F(LinkTreesTest, TextFileOfTheRecordBecomesTheItemsDescription)
{
    sandbox.writeFile(QString("Tavodrive/Ingekomen/%1/1001b000001__brief.pdf").arg(kProject1), "pdf");
    sandbox.writeFile(QString("Tavodrive/Ingekomen/%1/1001b000001__notitie.txt").arg(kProject1),
                      "Eerste regel\r\nTweede r\xC3\xA9gel\r\n");
    open();
    module->QueryTavo.SetRecNo(1);
    QApplication::processEvents();
    const QStringList files = form->RecordFileList().RecordFiles();
    ASSERT_EQ(files.size(), 2) << files.join('|').toStdString();
    auto* menu = form->findChild<QMenu*>("MenuDocsCollectie");
    ASSERT_NE(menu, nullptr);
    QAction* command = menu->findChild<QAction*>("Tekstnaarcollectieitem1");
    ASSERT_TRUE(command && menu->actions().contains(command));

    TVTNode* item = focus(PortalTree::Collection, "Omgevingsloket");
    const QString before = item->data.fields[kFieldDescription];
    collection().setFocusedNode(item);
    panels().Collection().HasChanged = false;
    form->RecordFileList().SelectRecordFile(files.indexOf(QRegularExpression(".*pdf$")));
    ui.Clear();
    command->trigger();
    EXPECT_TRUE(ui.MessageTexts().contains("Alleen tekstbestanden (*.txt) zijn geschikt"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(item->data.fields[kFieldDescription], before);
    EXPECT_FALSE(panels().Collection().HasChanged);

    form->RecordFileList().SelectRecordFile(files.indexOf(QRegularExpression(".*txt$")));
    ui.Clear();
    command->trigger();
    EXPECT_EQ(item->data.fields[kFieldDescription],
              QString::fromUtf8("Eerste regel\r\nTweede r\u00e9gel\r\n"));
    EXPECT_TRUE(panels().Collection().HasChanged);
    EXPECT_TRUE(ui.MessageTexts().join('|').startsWith("Tekst overgenomen uit: "))
        << ui.MessageTexts().join('|').toStdString();

    collection().setFocusedNode(nullptr);
    ui.Clear();
    EXPECT_FALSE(panels().Tekstnaarcollectieitem1Click());
    EXPECT_TRUE(ui.MessageTexts().contains("Geen collectie-item geselecteerd"));
}

// The web index's home item opens the portal's home-page editor, from the
// filter (double click in the database) and from "Wijzig Item"; a local
// document's link in the collection shows its register record.
TEST_F(LinkTreesTest, HomeItemEditsTheHomePageAndLocalLinksFindTheirRecord)
{
    open();
    int edits = 0;
    QStringList asked;
    EXPECT_TRUE(takeOver(&TTreePanels::homepageEditRequested, [&] { ++edits; }));
    EXPECT_TRUE(takeOver(&TTreePanels::linkedDocRequested, [&](const QString& link) { asked << link; }));
    doubleClick(PortalTree::WebIndex, "Home");
    EXPECT_EQ(edits, 1);
    focus(PortalTree::WebIndex, "Home");
    panels().WebIndex().HasChanged = false;
    panels().Command("ActionVTNavEdit")->trigger();
    EXPECT_EQ(edits, 2);
    EXPECT_FALSE(panels().WebIndexChanged()); // the item itself is not edited

    TVTNode* letter = focus(PortalTree::Collection, "Voorlopig ontwerp");
    panels().VTnewsShowFilter(PortalTree::Collection);
    EXPECT_EQ(asked, QStringList{letter->data.fields[kFieldLink]});
}

// In expert mode a click on a collection item tells its stored check state.
TEST_F(LinkTreesTest, ExpertClickTellsTheCheckState)
{
    open();
    TVTNode* node = focus(PortalTree::Collection, "Omgevingsloket");
    collection().setCheckState(node, checkstate::Checked);
    ProgramSettings().Switches.ExpertMode = true;
    panels().Click(PortalTree::Collection, Qt::NoModifier);
    EXPECT_EQ(form->StatusText(), "State=2");
    ProgramSettings().Switches.ExpertMode = false;
    form->Status().Userinfo("-");
    panels().Click(PortalTree::Collection, Qt::NoModifier);
    EXPECT_EQ(form->StatusText(), "-");
}

// The collection's popup marks the linked records next to the linked
// documents.
TEST_F(LinkTreesTest, LinkedRecordsAreMarkedFromTheCollectionsPopup)
{
    open();
    QAction* docs = panels().Command("ActionVTMarkLinkedDocs");
    QAction* records = form->findChild<QAction*>("ActionVTMarkLinkedRecords");
    ASSERT_TRUE(docs && records);
    const QList<QAction*> items = form->findChild<QMenu*>("PopupMenuVT")->actions();
    EXPECT_EQ(items.indexOf(records), items.indexOf(docs) + 1);
}

// The web index's tool bar makes, publishes and locks the portal and opens
// the help on publishing.
TEST_F(LinkTreesTest, WebIndexToolBarCarriesThePortalCommands)
{
    open();
    QApplication::processEvents();
    // The bar is made with the pane's tree view.
    ASSERT_NE(panels().View(PortalTree::WebIndex), nullptr);
    auto* bar = form->findChild<QToolBar*>("ActionToolBarVTnav");
    ASSERT_NE(bar, nullptr);
    QStringList names;
    for (QAction* a : bar->actions())
        names << a->objectName();
    for (const char* name : {"ActionVTnavInsert", "VTnavFileSave", "ActionCreateWebNav", "ActionUpload",
                             "ActionVTwebmenuLock", "ActionWWWhelpPubliceren"})
        EXPECT_TRUE(names.contains(name)) << name;
}
