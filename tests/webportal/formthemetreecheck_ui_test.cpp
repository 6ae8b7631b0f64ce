// The theme tree check dialog: theme pictures, the check list's text and
// copy, the tree's loading and its drag rules.

#include "webportal/formthemetreecheck_ui.h"

#include "platform/userinteraction.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The file name is fixed, so a second call with the same folder overwrites the first tree. The
// file is closed when f goes out of scope, so its text is on disk by the time the caller opens it.
// Each leading tab in the text is one level of depth.
QString writeTree(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString file = dir.path() + "/structure.txt";
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return file;
}

// The recursive flag is needed to reach nested nodes. Of several nodes with the same caption the
// first is given, so the test trees use each caption once; no match gives null.
QTreeWidgetItem* find(QTreeWidget* tree, const QString& caption)
{
    const auto items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

TEST(FormThemeTreeCheck, ThemePicturesGoByTheExactCaption)
{
    // "Nieuws ophalen" gives 6 and "Nieuws" 16, so a shared beginning is not enough. Other
    // capitals or a trailing space give -1, which means no picture.
    const std::pair<const char*, int> cases[] = {
        {"Contacten", 1},  {"Nieuws ophalen", 6}, {"Nieuws", 16}, {"Projecten", 18}, {".jan@firma.nl", 0},
        {"contacten", -1}, {"Contacten ", -1},    {"", -1},       {"Overig", -1},
    };
    for (const auto& [caption, index] : cases)
        EXPECT_EQ(TFormThemeTreeCheck::ThemeImageIndex(caption), index) << caption;
}

TEST(FormThemeTreeCheck, AnOpenedTreeShowsThePictureOfEveryNodeTheLastOneToo)
{
    QTemporaryDir dir;
    TFormThemeTreeCheck form;
    form.FileOpen1Accept(writeTree(dir, "Projecten\n\tIngekomen\n\t\t.jan\n\tOverig\nContacten\n"));
    QTreeWidget* tree = form.JvCheckTreeView1;
    // Has to stop the test on failure, because the lines below use the results of find() without
    // testing for null.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, "Projecten")), 18);
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, "Ingekomen")), 3);
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, ".jan")), 0);
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, "Overig")), -1);
    EXPECT_TRUE(find(tree, "Overig")->icon(0).isNull());
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, "Contacten")), 1);
    EXPECT_FALSE(find(tree, "Contacten")->icon(0).isNull());

    // The image test numbers the nodes in tree order.
    form.BtnTestClick();
    // Counting goes parent first, then children: Projecten 0, Ingekomen 1, .jan 2, Overig 3,
    // Contacten 4. Overig takes a number too, although it has no theme picture.
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, "Projecten")), 0);
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, ".jan")), 2);
    EXPECT_EQ(TFormThemeTreeCheck::NodeImageIndex(find(tree, "Contacten")), 4);

    form.setimages();
    tree->expandAll();
    form.SetThemes(TFormThemeTreeCheck::StandardThemes());
    form.CheckListBoxThemes->item(2)->setCheckState(Qt::Checked);
    form.show();
    tavotest::saveScreenshot(form, "formthemetreecheck");
}

TEST(FormThemeTreeCheck, AFileThatCannotBeReadIsReportedAndKeepsTheTree)
{
    QTemporaryDir dir;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    TFormThemeTreeCheck form;
    // A good tree is loaded first, so there is something for the failed load to keep. That only
    // one message follows shows this load reported nothing.
    form.FileOpen1Accept(writeTree(dir, "Acties\n"));
    form.FileOpen1Accept(dir.path() + "/bestaat-niet.tre");
    EXPECT_EQ(form.JvCheckTreeView1->topLevelItemCount(), 1);
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Boom kan niet worden geladen: "));
}

TEST(FormThemeTreeCheck, CheckedThemesAreCopiedTabbedAndInLowerCase)
{
    TFormThemeTreeCheck form;
    form.SetThemes({"Contacten", "Ingekomen", "Uitgegaan"});
    form.CheckListBoxThemes->item(1)->setCheckState(Qt::Checked);
    form.CheckListBoxThemes->item(2)->setCheckState(Qt::Checked);
    // Each checked theme gets a tab in front, and a carriage return stands only between themes,
    // not after the last. Rows count from 0, so 1 and 2 are Ingekomen and Uitgegaan.
    EXPECT_EQ(form.SelectedThemes(), "\tIngekomen\r\tUitgegaan");
    form.CopySelectedThemes->trigger();
    // Only the copied text is in lower case; SelectedThemes() keeps the capitals.
    EXPECT_EQ(QApplication::clipboard()->text(), "\tingekomen\r\tuitgegaan");
    form.ChkBoxAll->click();
    EXPECT_EQ(form.SelectedThemes(), "\tContacten\r\tIngekomen\r\tUitgegaan");
    // The second click clears every theme; the two that were checked by hand before the first
    // click do not come back.
    form.ChkBoxAll->click();
    EXPECT_EQ(form.SelectedThemes(), "");
}

TEST(FormThemeTreeCheck, TheHeightFollowsTheThemesAndStaysWithoutThem)
{
    TFormThemeTreeCheck empty;
    empty.FormShow();
    EXPECT_EQ(empty.height(), TFormThemeTreeCheck::kDesignHeight);
    TFormThemeTreeCheck form;
    form.SetThemes({"Acties", "Foto", "Nieuws"});
    form.FormShow();
    // The height is worked out from the number of themes when FormShow runs, so SetThemes has to
    // come first.
    EXPECT_EQ(form.height(), 3 * TFormThemeTreeCheck::kItemHeight + 122);
}

TEST(FormThemeTreeCheck, ANodeDropsOnASiblingAndNeverOnItsOwnDescendant)
{
    QTemporaryDir dir;
    TFormThemeTreeCheck form;
    form.FileOpen1Accept(writeTree(dir, "Projecten\n\tIngekomen\n\t\tFoto\nWebsite\n"));
    TThemeCheckTree* tree = form.JvCheckTreeView1;
    QTreeWidgetItem* projects = find(tree, "Projecten");
    QTreeWidgetItem* foto = find(tree, "Foto");
    QTreeWidgetItem* website = find(tree, "Website");
    // The dragged node comes first, the target second. Foto lies two levels below Projecten, so
    // this drop would hang the branch under itself.
    EXPECT_FALSE(TThemeCheckTree::CanDrop(projects, foto));
    EXPECT_FALSE(TThemeCheckTree::CanDrop(projects, projects));
    // The move itself refuses as well and leaves both top-level nodes in place, so a caller need
    // not ask CanDrop first.
    EXPECT_FALSE(tree->MoveToFirstChild(projects, foto));
    EXPECT_EQ(tree->topLevelItemCount(), 2);

    EXPECT_TRUE(tree->MoveToFirstChild(projects, website));
    // Website takes Projecten in as its first child, so the top level goes from two nodes to one.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(website->child(0), projects);
    EXPECT_TRUE(website->isExpanded());
    EXPECT_EQ(tree->currentItem(), website);
    // The branch moves as a whole: Foto is still under Ingekomen under Projecten, and the item
    // pointers fetched before the move remain usable.
    EXPECT_EQ(foto->parent()->parent(), projects);
}
