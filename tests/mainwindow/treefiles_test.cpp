// The trees' file commands in the real main window: opening a collection or
// a web index by the file's extension, saving the collection under another
// name with backups, and saving the web index with its web menu and the
// project's password list.

#include "mainwindow/formpindexfixture.h"

#include "foundation/files.h"
#include "settings/pathgetters.h"
#include "webportal/demotrees.h"
#include "webportal/linkroutines.h"
#include "webportal/linktreedocument.h"
#include "webportal/linktreeservices.h"
#include "webportal/treefiles.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolBox>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using tavotest::kProject1;

QStringList titles(const TLinkTree& tree)
{
    QStringList out;
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        out << QString(n->level(), QLatin1Char('-')) + n->data.fields[kFieldTitle];
    return out;
}

class TreeFilesTest : public tavotest::FormPIndexTest
{
public:
    void SetUp() override
    {
        FormPIndexTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString error;
        ASSERT_TRUE(WriteDemoTrees(sandbox.tavodrive() + "/Tekst", kProject1, &error)) << error.toStdString();
    }

    void TearDown() override
    {
        ProjectPasswordList().clear();
        form.reset();
        module.reset();
        FormPIndexTest::TearDown();
    }

    void open() { form = FormPIndexTest::openWindow(); }
    TTreePanels& panels() { return form->Portal(); }
    TLinkTreeDocument& collection() { return panels().Collection(); }
    TLinkTreeDocument& webIndex() { return panels().WebIndex(); }
    QToolBox* navBar() { return form->findChild<QToolBox*>("AdvNavBar1"); }
    // A file of the project's text folder, as the program names it.
    QString projectFile(const QString& name)
    {
        return JoinPath(TPaths(ProgramSettings()).GetRootSearch(), name);
    }
    bool exists(const QString& file) { return QFileInfo::exists(LocalPath(file)); }

    // Runs a command the way its popup item runs it.
    void run(const QString& name, PortalTree tree)
    {
        QAction* a = panels().Command(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        bool inPopup = false;
        for (QObject* holder : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(holder))
                for (QObject* up = m; up; up = up->parent()) // the popup or one of its groups
                    inPopup = inPopup || up == panels().View(tree);
        EXPECT_TRUE(inPopup) << name.toStdString() << " is not in the tree's popup";
        a->trigger();
        QApplication::processEvents();
    }

    std::unique_ptr<TFormPIndex> form;
};

} // namespace

// Save as: ".xml" and ".dat" by the extension, a ".dat" over an existing file
// leaves numbered hidden backups, any other extension saves nothing.
TEST_F(TreeFilesTest, SaveCollectionAsWritesByExtensionWithBackups)
{
    open();
    const QString projectDat = projectFile("project.dat");
    ASSERT_EQ(collection().FileName, projectDat);
    const QStringList original = titles(collection().tree);

    // The dialog proposes the current file in its own folder.
    const QString xml = projectFile("kopie.xml");
    ui.AnswerSaveFile(xml);
    if (QMenu* popup = form->findChild<QMenu*>("PopupMenuVT")) {
        popup->popup(QPoint(10, 10));
        QApplication::processEvents();
        tavotest::saveScreenshot(*popup, "collection-popup-files");
        popup->hide();
    }
    run("VTnewsFileSaveAs", PortalTree::Collection);
    ASSERT_FALSE(ui.Prompts().isEmpty());
    EXPECT_EQ(ui.Prompts().last().kind, ScriptedUserInteraction::Kind::SaveFile);
    EXPECT_EQ(QDir::cleanPath(LocalPath(ui.Prompts().last().value)),
              QDir::cleanPath(LocalPath(TPaths(ProgramSettings()).GetRootSearch())));
    ASSERT_TRUE(exists(xml));
    EXPECT_EQ(collection().FileName, xml);
    EXPECT_FALSE(collection().HasChanged);
    EXPECT_EQ(panels().Command("VTnewsFileSaveAs")->toolTip(), "Save " + xml);
    TLinkTree back(TLinkTree::Kind::Collection);
    ASSERT_TRUE(VTLoadFromXmlFile(back, xml));
    EXPECT_EQ(titles(back), original);

    // An unknown extension: the timed message, no file, name unchanged.
    ui.Clear();
    collection().tree.setField(collection().tree.firstNode(), kFieldTitle, "Gewijzigd");
    panels().SetChanged(PortalTree::Collection);
    const QString doc = projectFile("kopie.doc");
    EXPECT_FALSE(panels().VTnewsFileSaveAsAccept(doc));
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Unknown format could not be saved\r\n" + doc});
    EXPECT_FALSE(exists(doc));
    EXPECT_EQ(collection().FileName, xml);
    EXPECT_TRUE(collection().HasChanged);

    // Over the project's own file three times: three hidden copies beside it.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(panels().VTnewsFileSaveAsAccept(projectDat));
    for (const char* backup : {"~project001.dat", "~project002.dat", "~project003.dat"})
        EXPECT_TRUE(exists(projectFile(backup))) << backup;
    EXPECT_FALSE(exists(projectFile("~project004.dat")));
    EXPECT_EQ(collection().FileName, projectDat);
    EXPECT_FALSE(collection().HasChanged);
    TLinkTree saved(TLinkTree::Kind::Collection);
    ASSERT_TRUE(VTLoadFromFile(saved, projectDat));
    EXPECT_EQ(saved.firstNode()->data.fields[kFieldTitle], "Gewijzigd");
}

// Open: "&Open Collectie..." starts in the project's text folder; a ".xml"
// goes in front of the items, a ".txt" under the focused item, a ".dat"
// replaces the collection, each asking first about unsaved edits.
TEST_F(TreeFilesTest, OpenCollectionReadsByExtensionAndAsksFirst)
{
    open();
    const QStringList original = titles(collection().tree);
    const QString xml = projectFile("kopie.xml");
    ASSERT_TRUE(VTtavoSaveAsXmlfile(collection().tree, xml));
    navBar()->setCurrentIndex(0);

    ui.AnswerOpenFile(xml);
    run("VTnewsFileOpen2", PortalTree::Collection);
    ASSERT_FALSE(ui.Prompts().isEmpty());
    EXPECT_EQ(ui.Prompts().last().kind, ScriptedUserInteraction::Kind::OpenFile);
    EXPECT_EQ(ui.Prompts().last().value, TPaths(ProgramSettings()).GetRootSearch());
    EXPECT_EQ(titles(collection().tree), original + original);
    EXPECT_EQ(collection().FileName, xml);
    EXPECT_FALSE(collection().HasChanged);
    EXPECT_EQ(navBar()->currentIndex(), TTreePanels::kCollectionPanel);
    EXPECT_EQ(panels().Command("VTnewsFileSaveAs")->toolTip(), "Save " + xml);

    // A tab-indented text under the focused item.
    const QString txt = projectFile("lijst.txt");
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/lijst.txt").arg(kProject1),
                      "Fase 1\r\n\tSchetsontwerp\r\n");
    TVTNode* last = collection().tree.firstNode()->nextSibling();
    while (last->nextSibling())
        last = last->nextSibling();
    collection().tree.setFocusedNode(last);
    ASSERT_TRUE(panels().VTnewsFileOpenAccept(txt));
    EXPECT_EQ(titles(collection().tree).mid(original.size() * 2),
              (QStringList{"-Fase 1", "--Schetsontwerp"}));
    EXPECT_EQ(collection().FileName, txt);

    // Unsaved edits and a cancelled question: nothing is opened.
    ui.Clear();
    panels().SetChanged(PortalTree::Collection);
    const int before = collection().tree.totalCount();
    ui.AnswerMessage(mrCancel);
    EXPECT_FALSE(panels().VTnewsFileOpenAccept(projectFile("project.dat")));
    EXPECT_EQ(collection().tree.totalCount(), before);
    EXPECT_EQ(collection().FileName, txt);
    EXPECT_TRUE(collection().HasChanged);

    // "&Open Collectie" brings the project's own file back (the edits
    // dropped on No) before its dialog, which is then cancelled.
    ui.Clear();
    ui.AnswerMessage(mrNo);
    ui.AnswerOpenFile("");
    run("VTnewsFileOpen", PortalTree::Collection);
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
    EXPECT_EQ(titles(collection().tree), original);
    EXPECT_EQ(collection().FileName, projectFile("project.dat"));
    EXPECT_FALSE(collection().HasChanged);

    // Another extension reads nothing.
    EXPECT_FALSE(panels().VTnewsFileOpenAccept(projectFile("kopie.pdf")));
    EXPECT_EQ(titles(collection().tree), original);
}

// The web index from the web templates, and its save: menuacces.txt of the
// checked items, the tree file with a backup and the project's password
// list; saving as ".txt" writes only menuacces.txt.
TEST_F(TreeFilesTest, WebIndexOpensFromTemplatesAndSavesMenuAndPasswords)
{
    open();
    // A template web index: one project node with two menus.
    TLinkTree templ(TLinkTree::Kind::WebIndex);
    TVTNode* top = templ.addChild(nullptr, TNodeData("Sjabloon", "", "sjabloon", ""));
    templ.addChild(top, TNodeData("Home", "", "home", ""));
    templ.addChild(top, TNodeData("Tekeningen", "", "tekeningen", ""));
    for (TVTNode* n = templ.firstNode(); n; n = TLinkTree::nextNode(n))
        n->checkState = checkstate::Checked;
    ASSERT_TRUE(QDir().mkpath(LocalPath(TPaths(ProgramSettings()).GetRootTemplatesWww())));
    const QString templFile = JoinPath(TPaths(ProgramSettings()).GetRootTemplatesWww(), "standaard.dat");
    ASSERT_TRUE(VTSaveToFile(templ, templFile));

    // The default web menu sits beside the template's command in the popup.
    QAction* loadDefault = form->findChild<QAction*>("ActionVTnavLoadDefault");
    ASSERT_NE(loadDefault, nullptr);
    QMenu* navPopup = nullptr;
    for (QObject* holder : loadDefault->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(holder); m && m->parent() == panels().View(PortalTree::WebIndex))
            navPopup = m;
    ASSERT_NE(navPopup, nullptr);
    const QList<QAction*> items = navPopup->actions();
    EXPECT_EQ(items.indexOf(loadDefault) + 1, items.indexOf(panels().Command("VTnavFileOpen")));
    navPopup->popup(QPoint(10, 10));
    QApplication::processEvents();
    tavotest::saveScreenshot(*navPopup, "webindex-popup-files");
    navPopup->hide();

    ui.AnswerOpenFile(templFile);
    run("VTnavFileOpen", PortalTree::WebIndex);
    ASSERT_FALSE(ui.Prompts().isEmpty());
    EXPECT_EQ(ui.Prompts().last().value, TPaths(ProgramSettings()).GetRootTemplatesWww());
    EXPECT_EQ(titles(webIndex().tree), (QStringList{"Sjabloon", "-Home", "-Tekeningen"}));
    EXPECT_EQ(webIndex().FileName, templFile);
    EXPECT_FALSE(webIndex().HasChanged);
    EXPECT_EQ(navBar()->currentIndex(), TTreePanels::kWebIndexPanel);

    // Saved as the project's web index: menuacces.txt asked over, the old
    // menuacces.dat backed up, the password list written.
    ProjectPasswordList() = QStringList{"anna@delinde.example:$apr1$anna$hash"};
    const QString menuTxt = projectFile("menuacces.txt");
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.txt").arg(kProject1), "Oud\r\n");
    ui.Clear();
    ui.AnswerSaveFile(projectFile("menuacces.dat"));
    ui.AnswerMessage(mrYes);
    run("VTnavFileSave", PortalTree::WebIndex);
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();
    ASSERT_GE(ui.Prompts().size(), 2);
    EXPECT_EQ(ui.Prompts().first().value, TPaths(ProgramSettings()).GetRootSearch());
    EXPECT_EQ(ui.Prompts().at(1).text, menuTxt + " bestaat: overschrijven ?");
    EXPECT_EQ(readFile(LocalPath(menuTxt)).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
              (QStringList{"Home", "Tekeningen"}));
    EXPECT_TRUE(exists(projectFile("~menuacces001.dat")));
    TLinkTree saved(TLinkTree::Kind::WebIndex);
    ASSERT_TRUE(VTLoadFromFile(saved, projectFile("menuacces.dat")));
    EXPECT_EQ(titles(saved), titles(webIndex().tree));
    EXPECT_EQ(webIndex().FileName, projectFile("menuacces.dat"));
    EXPECT_EQ(readFile(LocalPath(ProjectHtpasswdFile(form->Paths()))),
              "anna@delinde.example:$apr1$anna$hash\n");

    // As ".txt": only menuacces.txt.
    QFile::remove(LocalPath(menuTxt));
    const QString other = projectFile("menu.txt");
    ASSERT_TRUE(panels().VTnavFileSaveAccept(other));
    EXPECT_TRUE(exists(menuTxt));
    EXPECT_FALSE(exists(other));
    EXPECT_FALSE(exists(projectFile("~menuacces002.dat")));
}

// The item editor's popup sets the date row to now and the focused item takes it.
TEST_F(TreeFilesTest, ItemEditorPopupSetsTodaysDate)
{
    open();
    navBar()->setCurrentIndex(TTreePanels::kCollectionPanel);
    TLinkTree& tree = collection().tree;
    TVTNode* node = tree.firstNode();
    panels().View(PortalTree::Collection)->setCurrentIndex(tree.indexOf(node));
    QTableWidget* grid = panels().Grid(PortalTree::Collection);
    QAction* today = nullptr;
    for (QAction* a : grid->actions())
        if (a->objectName() == "VTGridSetDateToNow")
            today = a;
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->text(), "Datum van vandaag");
    today->trigger();
    const QString row = panels().GridRow(PortalTree::Collection, 3);
    EXPECT_FALSE(row.contains("2024"));
    EXPECT_EQ(node->data.fields[kFieldDate], row);
    EXPECT_TRUE(collection().HasChanged);
}

// "Toon Stamboom": a published document's link leads back to its project,
// its "Uitgegaan" record and its file; a link outside "docs" finds nothing.
TEST_F(TreeFilesTest, ShowNodesToRootFindsTheLocalSourceOfAPublishedDocument)
{
    exec("UPDATE w_nrs SET docid = '{0A1B2C3D-0000-4000-8000-00000000AA02}' WHERE nummer = '000001'");
    open();
    QAction* stamboom = form->findChild<QAction*>("ShowNodesToRoot");
    ASSERT_NE(stamboom, nullptr);
    EXPECT_EQ(stamboom->text(), "Toon Stamboom");
    TLinkTree& tree = collection().tree;
    TVTNode* node = tree.firstNode();
    tree.setField(node, kFieldLink,
                  "https://portaal.example/1002/docs/0a1b2c3d-0000-4000-8000-00000000aa02.pdf");
    panels().View(PortalTree::Collection)->setCurrentIndex(tree.indexOf(node));
    stamboom->trigger();
    QApplication::processEvents();
    EXPECT_EQ(TPaths(ProgramSettings()).GetCurrentPrnr(), "1002");
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");
    EXPECT_EQ(module->QueryTavo.FieldText("nummer"), "000001");
    EXPECT_TRUE(form->StatusText().startsWith("Geen Lokaal bronbestand gevonden voor: ") ||
                form->StatusText().startsWith("Open ?"))
        << form->StatusText().toStdString();

    // The other project's (empty) collection is shown now.
    node = tree.addChild(nullptr, TNodeData("Pagina", "", "https://portaal.example/1002/pagina.html", ""));
    panels().View(PortalTree::Collection)->setCurrentIndex(tree.indexOf(node));
    stamboom->trigger();
    EXPECT_EQ(form->StatusText(),
              "Geen Lokaal bronbestand gevonden voor: https://portaal.example/1002/pagina.html");
}
