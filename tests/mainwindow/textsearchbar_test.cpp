// The commands beside the search box through the main window: the filter
// switch follows the search and switches it, "Verder" walks to the next
// match, a pasted link is searched by its name, the search goes into the
// collection; and the photo stream shows the project's photo folder.

#include "mainwindow/folderpanel_ui.h"
#include "mainwindow/formpindexfixture.h"
#include "mainwindow/textsearchbar_ui.h"
#include "support/screenshot.h"

#include "database/textsearch.h"
#include "foundation/dbgrid_ui.h"
#include "webportal/linktree.h"
#include "webportal/linktreedocument.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolBox>
#include <QToolButton>

using namespace tavo;
using tavotest::FormPIndexTest;
using tavotest::kProject1;

namespace {

using TextSearchBarTest = FormPIndexTest;

TEST_F(TextSearchBarTest, TheSwitchFollowsTheSearchAndVerderWalksToTheNextMatch)
{
    exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr) VALUES "
         "('000004', 'b', '1001', '4', 'Gemeente', '2024-03-05', 'Vergunning bouw')");
    auto form = openWindow();
    TTextSearchBar* bar = form->TextSearchBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(form->findChild<QToolButton*>("BtnFilter"), nullptr);
    Dataset& ds = module->QueryTavo;
    const int all = ds.RecordCount();
    ASSERT_EQ(all, 3);

    QLineEdit* edit = form->findChild<QComboBox*>("ComboboxTextSearch")->lineEdit();
    edit->setText("vergunning");
    form->TextSearch()->TimerZoekTimer();
    EXPECT_TRUE(bar->ActionFilterSwitch->isChecked());
    EXPECT_EQ(ds.RecordCount(), 2);
    form->resize(1280, 800);
    QApplication::processEvents();
    tavotest::saveScreenshot(*form, "mainwindow-textsearch");

    // The switch off shows every row; on again filters again.
    bar->ActionFilterSwitch->trigger();
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), all);
    bar->ActionFilterSwitch->trigger();
    form->TextSearch()->TimerZoekTimer();
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), 2);

    // "Verder" over the subject column: the next row holding the text but
    // not equal to it.
    bar->ActionFilterSwitch->trigger();
    form->findChild<TDBGrid*>("DBGrid1")->SetSelectedIndex(ds.FieldByName("betr")->Index());
    ds.First();
    bar->ActionVerder->trigger();
    EXPECT_EQ(ds.FieldByName("betr")->AsString(), "Vergunning bouw");

    // A pasted link is searched by its name without folder and extension.
    QGuiApplication::clipboard()->setText("https://example.org/docs/Fundering.pdf");
    bar->PasteToTextSearch->trigger();
    EXPECT_EQ(edit->text(), "Fundering");
    form->TextSearch()->TimerZoekTimer();
    EXPECT_EQ(gridColumn("betr"), QStringList{"Fundering"});
    closeWindow(form);
}

TEST_F(TextSearchBarTest, TheSearchGoesIntoTheCollectionAfterTheFocusedItem)
{
    auto form = openWindow();
    TTextSearchBar* bar = form->TextSearchBar();
    form->findChild<QComboBox*>("ComboboxTextSearch")->lineEdit()->setText("fund");
    form->TextSearch()->TimerZoekTimer();

    // Without a visible collection with a focused item: a message, no item.
    bar->ActionVTFilterImport->trigger();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Selecteer een item in de collectie"))
        << ui.MessageTexts().join('|').toStdString();

    form->findChild<QToolBox*>("AdvNavBar1")->setCurrentIndex(TTreePanels::kCollectionPanel);
    QApplication::processEvents();
    TLinkTree& tree = form->Portal().Document(PortalTree::Collection).tree;
    TVTNode* first = tree.addChild(tree.root(), TNodeData("Eerste", {}, {}, {}));
    tree.addChild(tree.root(), TNodeData("Tweede", {}, {}, {}));
    tree.setFocusedNode(first);
    bar->ActionVTFilterImport->trigger();
    ASSERT_GE(tree.root()->children.size(), 3u);
    const TVTNode* added = tree.root()->children[1].get();
    EXPECT_EQ(added->data.fields[0], "fund");
    EXPECT_EQ(added->data.fields[2], "?Ingekomen:fund");
    EXPECT_TRUE(form->Portal().Document(PortalTree::Collection).HasChanged);
    form->Portal().Document(PortalTree::Collection).HasChanged = false;
    closeWindow(form);
}

TEST_F(TextSearchBarTest, ThePhotoStreamShowsTheProjectsPhotoFolder)
{
    ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Foto/" + kProject1));
    auto form = openWindow();
    QAction* foto = form->findChild<QAction*>("ActionFoto");
    ASSERT_NE(foto, nullptr);
    foto->trigger();
    QApplication::processEvents();
    auto* panel = form->Folders();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(QDir(LocalPath(panel->SelectedFolder())).canonicalPath(),
              QDir(sandbox.tavodrive() + "/Foto/" + kProject1).canonicalPath())
        << panel->SelectedFolder().toStdString();
    closeWindow(form);
}

} // namespace

namespace {

// Every stream of the office has its button; each opens its stream (or the
// browser for the web streams) without an error message.
TEST_F(TextSearchBarTest, EveryStreamButtonOpensItsStream)
{
    auto form = openWindow();
    const struct
    {
        const char* action;
        const char* stream;
    } streams[] = {
        {"ActionActiviteiten", "Activiteiten"}, {"ActionUrenopgave", "Urenregistratie"},
        {"ActionOpdrachten", "Opdrachten"},     {"ActionDeclaraties", "Declaraties"},
        {"ActionBudgetten", "Budgetten"},       {"ActionKostenverloop", "Bedrijfsinformatie"},
        {"ActionPlanning", "Planning"},         {"ActionFoto", "Foto"},
        {"ActionWebsite", "Website"},           {"ActionProjectRSS", "Nieuws"},
    };
    for (const auto& s : streams) {
        ui.Clear();
        QAction* action = form->findChild<QAction*>(s.action);
        ASSERT_NE(action, nullptr) << s.action;
        action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(form->Panels().StreamLabel(), s.stream)
            << s.action << " " << form->StatusText().toStdString();
        EXPECT_TRUE(ui.MessageTexts().isEmpty())
            << s.action << ": " << ui.MessageTexts().join('|').toStdString();
    }
    closeWindow(form);
}

} // namespace
