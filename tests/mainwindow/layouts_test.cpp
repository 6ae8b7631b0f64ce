// The main window's layout record (widths and pane written and read back,
// with its rules for the preview pane, the "Database" caption, a collapsed
// record panel and an index panel in its own window) and the named layouts
// and display modes, with a screenshot of each.

#include "mainwindow/formlayout_ui.h"
#include "mainwindow/formpindexfixture.h"
#include "mainwindow/windowcommands_ui.h"

#include "platform/inifile.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

using namespace tavo;
using tavotest::FormPIndexTest;
using tavotest::saveScreenshot;

namespace {

class LayoutTest : public FormPIndexTest
{
protected:
    QString layoutFile(const QString& name) const { return sandbox.appData() + "/" + name + ".ini"; }
    static QString value(const QString& file, const QString& key)
    {
        TMemIniFile ini(file);
        return ini.ReadString("Layout", key, "<none>");
    }
    static QToolBox* navBar(TFormPIndex& form) { return form.findChild<QToolBox*>("AdvNavBar1"); }
};

TEST_F(LayoutTest, WrittenAndReadBackPerPaneAndMode)
{
    auto form = openWindow();
    TFormLayout& layout = form->Layout();
    navBar(*form)->setCurrentIndex(3); // Mappen
    layout.PanelLeftwidthSet(260);
    layout.PanelRightWidthSet(330);
    layout.PanelProjectWidthSet(240);
    const QString file = layoutFile("layout");
    layout.IniWrite(file);
    EXPECT_EQ(value(file, "PanelLeftIndex"), "3");
    EXPECT_EQ(value(file, "PanelLeftWidth"), "260");
    EXPECT_EQ(value(file, "PanelRightWidth"), "330");
    EXPECT_EQ(value(file, "PanelProjectWidth"), "240");
    EXPECT_EQ(value(file, "PanelLeftMaxcount"), "7");
    EXPECT_EQ(value(file, "MenuSelected"), "Ingekomen");

    // Another window reads it back.
    form.reset();
    module.reset();
    auto again = openWindow();
    again->Layout().IniRead(file);
    QApplication::processEvents();
    EXPECT_EQ(navBar(*again)->currentIndex(), 3);
    EXPECT_EQ(again->Layout().PanelRightWidthNow(), 330);
    EXPECT_EQ(again->Layout().PanelProjectWidthNow(), 240);
    EXPECT_EQ(again->findChild<QWidget*>("PanelNavigator")->width(), 260);

    // The preview pane is never stored; "Database" is stored as "Uitgegaan";
    // a collapsed record panel is stored at the width it had.
    navBar(*again)->setCurrentIndex(4);
    again->findChild<QLabel*>("LabelMenu")->setText("Database");
    again->ActionDisplayPanelDBShrinkExecute(true);
    EXPECT_EQ(again->Layout().PanelRightWidthNow(), kPanelRightCollapsed);
    const QString second = layoutFile("second");
    again->Layout().IniWrite(second);
    EXPECT_EQ(value(second, "PanelLeftIndex"), "0");
    EXPECT_EQ(value(second, "MenuSelected"), "Uitgegaan");
    EXPECT_EQ(value(second, "PanelRightWidth"), "330");
    again->ActionDisplayPanelDBShrinkExecute(false);
    EXPECT_EQ(again->Layout().PanelRightWidthNow(), 330);

    // With the index panel in its own window its width is not written.
    again->WindowCommands()->SplitIndex(true);
    ASSERT_FALSE(again->Layout().SplitIndexIsOnMainscreen());
    const QString third = layoutFile("third");
    again->Layout().IniWrite(third);
    EXPECT_EQ(value(third, "PanelLeftWidth"), "<none>");
    again->WindowCommands()->SplitIndex(false);
    EXPECT_TRUE(again->Layout().SplitIndexIsOnMainscreen());
}

// Widths too narrow to use are read as the least usable ones; a missing file
// changes nothing.
TEST_F(LayoutTest, NarrowSavedWidthsAreReadAsTheMinimum)
{
    auto form = openWindow();
    const int right = form->Layout().PanelRightWidthNow();
    form->Layout().IniRead(layoutFile("missing"));
    EXPECT_EQ(form->Layout().PanelRightWidthNow(), right);

    const QString file = layoutFile("narrow");
    const int shown = navBar(*form)->currentIndex();
    sandbox.writeFile(file.mid(sandbox.root().size() + 1),
                      "[Layout]\r\nPanelProjectWidth=150\r\nPanelRightWidth=5\r\nPanelLeftIndex=99\r\n");
    form->Layout().IniRead(file);
    QApplication::processEvents();
    EXPECT_EQ(form->Layout().PanelProjectWidthNow(), kPanelProjectMinWidth);
    EXPECT_GE(form->Layout().PanelRightWidthNow(), kPanelRightDefault);
    EXPECT_EQ(navBar(*form)->currentIndex(), shown); // an unknown pane keeps the one shown
}

// Closing writes the layout to the roaming settings and the next start
// reads it.
TEST_F(LayoutTest, ClosingWritesTheLayoutAndTheNextStartReadsIt)
{
    auto form = openWindow();
    form->Layout().PanelRightWidthSet(345);
    closeWindow(form);
    EXPECT_EQ(value(roamingIni(), "PanelRightWidth"), "345");
    auto again = openWindow();
    EXPECT_EQ(again->Layout().PanelRightWidthNow(), 345);
}

// Each named layout and display mode: what shows, and a screenshot.
TEST_F(LayoutTest, NamedLayoutsAndDisplayModes)
{
    auto form = openWindow();
    QWidget* left = form->findChild<QWidget*>("PanelNavigator");
    QToolBar* top = form->findChild<QToolBar*>("ControlBarTop");
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    auto trigger = [&form](const char* name) {
        QAction* action = form->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        if (action)
            action->trigger();
        QApplication::processEvents();
    };
    const struct
    {
        const char* action;
        bool left, top, status;
        int page;
    } modes[] = {
        {"ActionDisplayLayoutStandard", true, true, true, 0},
        {"ActionDisplayLayoutFullScreen", false, true, false, 1}, // "Maximale Browser"
        {"ActionDisplayLayoutFullScreen", true, true, true, 0},   // pressed again: standard
        {"ActionDisplayLayoutKnowledge", true, false, false, 0},
        {"ActionDisplayToAutomode", false, true, false, 0},
        {"ActionDisplayFullScreen", true, false, true, 0},
        {"ActionDisplayLayoutStandard", true, true, true, 0},
        {"ActionDisplayLayoutBare", true, true, true, 0},
    };
    int shot = 0;
    for (const auto& m : modes) {
        trigger(m.action);
        EXPECT_EQ(!left->isHidden(), m.left) << m.action;
        EXPECT_EQ(!top->isHidden(), m.top) << m.action;
        EXPECT_EQ(!form->statusBar()->isHidden(), m.status) << m.action;
        EXPECT_EQ(pages->currentIndex(), m.page) << m.action;
        saveScreenshot(*form, QString("layout-%1-%2").arg(++shot).arg(QString::fromLatin1(m.action).mid(13)));
    }
    trigger("ActionDisplayLayoutRecording");
    // 16:9 on 760 pixels high (or the least height the window can take).
    EXPECT_EQ(form->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(form->geometry().width(), 1351);
    EXPECT_EQ(form->Layout().PanelRightWidthNow(), 290);
    saveScreenshot(*form, "layout-recording");

    // The light and the dark look.
    trigger("ActionDisplayLayoutStandard");
    QAction* dark = form->findChild<QAction*>("ActionDisplayDarkmode");
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->text(), "Darkmode");
    EXPECT_EQ(dark->toolTip(), "Wissel Light/Dark mode");
    dark->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dark->isChecked());
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyDarkmode, 1);
    EXPECT_LT(form->palette().color(QPalette::Window).lightness(), 100);
    saveScreenshot(*form, "layout-dark");
    dark->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(dark->isChecked());
    EXPECT_GT(form->palette().color(QPalette::Window).lightness(), 150);
    saveScreenshot(*form, "layout-light");

    // "Menubars" steps through four states, the first press giving 0.
    const struct
    {
        bool menu;
        int width;
    } bars[] = {{true, 186}, {true, 36}, {false, 186}, {false, 36}, {true, 186}};
    for (const auto& b : bars) {
        trigger("ActionOnderhoudMenuBars");
        EXPECT_EQ(!form->menuBar()->isHidden(), b.menu);
        EXPECT_EQ(form->NavigatorPanel()->width(), b.width);
    }
}

} // namespace
