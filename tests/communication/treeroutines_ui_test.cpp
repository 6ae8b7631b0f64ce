/*
 * Exercises the helpers that build paths from tree items, search a tree and turn it into menus,
 * and the one that strips hot key markers from captions. The fixture builds the small tree drawn
 * below anew for each of its tests, and the tests compare the returned item pointers with the
 * fixture's members. Several names occur twice or differ only in case, so that search order, start
 * point and flags decide which item is found.
 */
#include "communication/treeroutines_ui.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Projecten
//   2024
//     Tekeningen
//     Brieven
//   2025
//     plan.pdf
// Archief
//   oud.pdf
//   Tekeningen
class TreeRoutinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each item is appended to the parent given to its constructor, so the order of these
        // lines is the sibling order the searches depend on. The tree owns the items; the members
        // are plain pointers into it.
        projecten = new QTreeWidgetItem(&tree, {"Projecten"});
        y2024 = new QTreeWidgetItem(projecten, {"2024"});
        tekeningen = new QTreeWidgetItem(y2024, {"Tekeningen"});
        brieven = new QTreeWidgetItem(y2024, {"Brieven"});
        y2025 = new QTreeWidgetItem(projecten, {"2025"});
        plan = new QTreeWidgetItem(y2025, {"plan.pdf"});
        archief = new QTreeWidgetItem(&tree, {"Archief"});
        oud = new QTreeWidgetItem(archief, {"oud.pdf"});
        archTek = new QTreeWidgetItem(archief, {"Tekeningen"});
    }
    QTreeWidget tree;
    QTreeWidgetItem *projecten, *y2024, *tekeningen, *brieven, *y2025, *plan, *archief, *oud, *archTek;
};

TEST_F(TreeRoutinesTest, NodePathJoinsNonEmptyTextsRootFirst)
{
    EXPECT_EQ(TreeNodePath(tekeningen, "\\"), "Projecten\\2024\\Tekeningen");
    EXPECT_EQ(TreeNodePath(archief, "/"), "Archief");
    EXPECT_EQ(TreeNodePath(nullptr, "/"), "");
    // An empty text drops out together with its separator, so the result has one slash and not
    // "Projecten//Tekeningen".
    y2024->setText(0, "");
    EXPECT_EQ(TreeNodePath(tekeningen, "/"), "Projecten/Tekeningen");
}

TEST_F(TreeRoutinesTest, FindPathIgnoresCase)
{
    const struct
    {
        const char* path;
        QTreeWidgetItem* expected;
    } cases[] = {
        {"Projecten\\2024\\Brieven", brieven},
        {"PROJECTEN\\2025\\PLAN.PDF", plan},
        {"archief\\tekeningen", archTek},
        {"Archief", archief},
    };
    // The search starts at the first top-level item, yet paths under Archief are found as well, so
    // the first part of a path is also compared with the siblings of the start.
    for (const auto& c : cases)
        EXPECT_EQ(TreeNodeFindPath(projecten, c.path), c.expected) << c.path;
    // A path that matches only in part gives no item, not the deepest one reached, and "Proj"
    // shows that each part must match a whole text.
    EXPECT_EQ(TreeNodeFindPath(projecten, "Projecten\\2026"), nullptr);
    EXPECT_EQ(TreeNodeFindPath(projecten, "Proj"), nullptr);
    EXPECT_EQ(TreeNodeFindPath(nullptr, "Archief"), nullptr);
}

TEST_F(TreeRoutinesTest, Matches)
{
    const struct
    {
        const char* value;
        bool contains;
        bool caseInsensitive;
        bool expected;
    } cases[] = {
        {"Tekeningen", false, false, true}, {"tekeningen", false, false, false},
        {"tekeningen", false, true, true},  {"ken", true, false, true},
        {"KEN", true, false, false},        {"KEN", true, true, true},
        {"Teken", false, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TreeNodeMatches(tekeningen, c.value, c.contains, c.caseInsensitive), c.expected) << c.value;
    EXPECT_FALSE(TreeNodeMatches(nullptr, "x", true, true));
}

TEST_F(TreeRoutinesTest, FindRecursiveSearchesChildrenBeforeSiblings)
{
    QTreeWidgetItem* found = nullptr;
    // The flags stand in the opposite order to TreeNodeMatches: here the first ignores case and
    // the second accepts a part of the text. That is why "tekeningen" is found with true, false
    // and ".pdf" below with false, true.
    TreeNodeFindRecursive(projecten, found, "tekeningen", true, false);
    EXPECT_EQ(found, tekeningen);
    found = nullptr;
    TreeNodeFindRecursive(y2025, found, "Tekeningen", false, false);
    EXPECT_EQ(found, nullptr); // 2025 has no following sibling with it
    found = nullptr;
    TreeNodeFindRecursive(projecten, found, ".pdf", false, true);
    EXPECT_EQ(found, plan);
    // The result variable keeps its value when nothing matches, so a caller who reuses it must set
    // it to nullptr first, as the searches above do, or an old hit looks like a new one.
    found = oud;
    TreeNodeFindRecursive(projecten, found, "niets", false, false);
    EXPECT_EQ(found, oud); // left as it was
}

TEST_F(TreeRoutinesTest, LastSibling)
{
    EXPECT_EQ(TreeNodeLastSibling(tekeningen), brieven);
    // A top-level item has no parent item, so its siblings have to come from the tree itself.
    EXPECT_EQ(TreeNodeLastSibling(projecten), archief);
    EXPECT_EQ(TreeNodeLastSibling(plan), plan);
    EXPECT_EQ(TreeNodeLastSibling(nullptr), nullptr);
}

TEST_F(TreeRoutinesTest, FindInTreeOrderWithAndWithoutStop)
{
    // Without the stop the search runs on past the start level into the rest
    // of the tree.
    EXPECT_EQ(TreeNodeFind(brieven, "oud.pdf", false, false, false), oud);
    // The fourth argument is the stop. Brieven is the last item on its level, so with the stop
    // there is nothing left to search.
    EXPECT_EQ(TreeNodeFind(brieven, "oud.pdf", false, true, false), nullptr);
    // The stop still allows following siblings and what lies below them: plan.pdf is under 2025,
    // the sibling after 2024.
    EXPECT_EQ(TreeNodeFind(y2024, "plan.pdf", false, true, false), plan);
    // "PLAN" differs in case and is only part of "plan.pdf", so it needs both outer flags; the
    // next line drops one of them and finds nothing.
    EXPECT_EQ(TreeNodeFind(y2024, "PLAN", true, true, true), plan);
    EXPECT_EQ(TreeNodeFind(y2024, "PLAN", true, true, false), nullptr);
    // The search runs forward from the start, so it reaches the Tekeningen under Archief and not
    // the earlier one under 2024.
    EXPECT_EQ(TreeNodeFind(y2025, "Tekeningen", false, false, false), archTek);
}

TEST_F(TreeRoutinesTest, FindFileUsesTheFileNameExactly)
{
    // Only the part after the last separator counts, with either kind of slash; the folders need
    // not agree with the tree.
    EXPECT_EQ(TreeNodeFindFile(projecten, "K:\\Tavo\\2025\\plan.pdf"), plan);
    EXPECT_EQ(TreeNodeFindFile(projecten, "/home/x/oud.pdf"), oud);
    EXPECT_EQ(TreeNodeFindFile(projecten, "PLAN.PDF"), nullptr);
    EXPECT_EQ(TreeNodeFindFile(nullptr, "plan.pdf"), nullptr);
}

TEST_F(TreeRoutinesTest, TreeToMenuItemsMirrorsTheChildren)
{
    QMenu root;
    // The start item itself gets no entry, and neither does its sibling Archief: the menu receives
    // the two children of Projecten.
    TreeToMenuItems(projecten, nullptr, &root);
    const QList<QAction*> top = root.actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "2024");
    // An item with children becomes an action with a submenu, which holds Tekeningen and Brieven
    // here.
    ASSERT_TRUE(top[0]->menu());
    ASSERT_EQ(top[0]->menu()->actions().size(), 2);
    EXPECT_EQ(top[0]->menu()->actions()[1]->text(), "Brieven");
    EXPECT_EQ(top[1]->menu()->actions()[0]->text(), "plan.pdf");

    // A leaf of a submenu reaches the submenu's click handler.
    QStringList clicked;
    QObject::connect(top[0]->menu(), &QMenu::triggered, [&](QAction* a) { clicked << a->text(); });
    top[0]->menu()->actions()[1]->trigger();
    EXPECT_EQ(clicked, QStringList{"Brieven"});
}

TEST(MenuItemCaptionText, RemovesTheHotKeyMarker)
{
    // A single "&" disappears, a double one stands for one real "&", and one at the very end is
    // dropped.
    const struct
    {
        const char* caption;
        const char* text;
    } cases[] = {{"&Print", "Print"},
                 {"Print Set&up...", "Print Setup..."},
                 {"Jansen && Zn", "Jansen & Zn"},
                 {"Geen", "Geen"},
                 {"", ""},
                 {"Eind&", "Eind"}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuItemCaptionText(QString(c.caption)).toStdString(), c.text);
    QAction action("&Open selectie");
    EXPECT_EQ(MenuItemCaptionText(&action), "Open selectie");
    // The cast selects the overload for an action, which gives an empty text for null.
    EXPECT_EQ(MenuItemCaptionText(static_cast<QAction*>(nullptr)), "");
}

} // namespace
