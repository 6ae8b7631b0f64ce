/*
 * Checks that SetMenuVisibilityByTag shows or hides a window's actions by comparing the bits of
 * their tags with a level, and that TranslateForm leaves title, texts and tags as they were. Each
 * test gets a fresh window from SetUp. The level table runs all its rows on that one window, so a
 * call must also bring back what an earlier row hid.
 */
#include "foundation/menuvisibility_ui.h"
#include "foundation/translation_ui.h"

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A main window with a menu bar, a sub-menu and a tool bar, and a dialog
// parented to it whose actions are not the window's.
class MenuVisibilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("Bestand"));
        everyone = file->addAction(QStringLiteral("Openen"));
        level4 = file->addAction(QStringLiteral("Beheer"));
        SetMenuTag(level4, 4);
        QMenu* sub = file->addMenu(QStringLiteral("Expert"));
        // A sub-menu is tagged through its menu action, the entry that stands for it in the parent
        // menu.
        SetMenuTag(sub->menuAction(), 1);
        level1 = sub->addAction(QStringLiteral("Trace"));
        SetMenuTag(level1, 1);
        level6 = new QAction(QStringLiteral("Rapport"), &window);
        // Two bits, so level 2 or level 4 alone is enough to show it. It sits on a tool bar only,
        // not in a menu.
        SetMenuTag(level6, 2 | 4);
        window.addToolBar(QStringLiteral("Tools"))->addAction(level6);
        designedHidden = file->addAction(QStringLiteral("Verborgen"));
        designedHidden->setVisible(false);

        dialog = new QDialog(&window);
        foreign = new QAction(QStringLiteral("Dialoog"), dialog);
        // No level from 0 to 7 contains bit 8, so this action would be hidden if the window's call
        // reached into the dialog.
        SetMenuTag(foreign, 8);
        foreign->setVisible(true);
    }

    QMainWindow window;
    QAction* everyone = nullptr;
    QAction* level1 = nullptr;
    QAction* level4 = nullptr;
    QAction* level6 = nullptr;
    QAction* designedHidden = nullptr;
    QDialog* dialog = nullptr;
    QAction* foreign = nullptr;
};

struct LevelCase
{
    int level;
    bool level1, level4, level6;
};

TEST_F(MenuVisibilityTest, TagsAgainstLevels)
{
    // An action shows when its tag shares a bit with the level: 6 is 2 + 4, which matches tags 4
    // and 6 but not 1. Level -1 has every bit set and shows all.
    const LevelCase cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, false, true}, {4, false, true, true},
        {6, false, true, true},   {7, true, true, true},   {-1, true, true, true},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        SetMenuVisibilityByTag(&window, 0, c.level);
        EXPECT_TRUE(everyone->isVisible());
        EXPECT_TRUE(designedHidden->isVisible()); // tag 0 shows what the design hid
        EXPECT_EQ(level1->isVisible(), c.level1);
        EXPECT_EQ(level4->isVisible(), c.level4);
        EXPECT_EQ(level6->isVisible(), c.level6);
        EXPECT_TRUE(foreign->isVisible()); // another window's action is left alone
    }
}

TEST_F(MenuVisibilityTest, TranslateFormChangesNothing)
{
    window.setWindowTitle(QStringLiteral("Tavo"));
    TranslateForm(&window);
    TranslateForm(nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavo"));
    EXPECT_EQ(everyone->text(), QStringLiteral("Openen"));
    EXPECT_EQ(MenuTag(everyone), 0);
    EXPECT_EQ(MenuTag(level6), 6);
}

} // namespace
