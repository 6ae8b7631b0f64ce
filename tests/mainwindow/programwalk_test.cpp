// The program as a user meets it: started through its real start-up chain
// on the demo data that scripts/run gives a newcomer (the demo rows of
// tavo-dbsetup and the demo files that scripts/run puts on the Tavodrive),
// then every visible, enabled command of its menus and tool bars is tried
// once; each must change something the user can see or open a window.

#include "mainwindow/formpindex_ui.h"
#include "mainwindow/startup_ui.h"
#include "mainwindow/windowcommands_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/formqr_ui.h"
#include "communication/noteseditor_ui.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/streams.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "settings/checklist_ui.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "webportal/formpubl_ui.h"
#include "webportal/formthemetreecheck_ui.h"

#include "foundation/datasetdialogs_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/recordeditor_ui.h"
#include "foundation/tcrypt.h"
#include "mainwindow/demoprogram.h"
#include "mainwindow/networksettings.h"
#include "mainwindow/programstate.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace tavo;

namespace {

const QString kSentinel = QStringLiteral("-- walk --");

// Closes every modal window that shows up while it lives and remembers
// which ones: a test must never hang on a dialog.
class ModalDismisser
{
public:
    ModalDismisser()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_seen << modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start();
    }
    QStringList take()
    {
        QStringList seen = m_seen;
        m_seen.clear();
        return seen;
    }

private:
    QTimer m_timer;
    QStringList m_seen;
};

// What a user can see of the main window, in one comparable text.
QString observable(TFormPIndex& form, const ScriptedUserInteraction& ui)
{
    QStringList parts;
    parts << form.StatusText() << form.windowTitle() << form.findChild<QLabel*>("LabelMenu")->text()
          << form.NavigatorStatusBar()->currentMessage()
          << QString::number(form.findChild<QTabWidget*>("PageControlMain")->currentIndex())
          << QString::number(ui.Prompts().size()) << QApplication::palette().color(QPalette::Window).name()
          << form.findChild<QPlainTextEdit*>("Memo1")->toPlainText()
          << form.findChild<QComboBox*>("ComboboxTextSearch")->currentText()
          << form.BrowserPage().View()->URL() << form.BrowserPage().Url()
          << QString::number(form.NavigatorPanel()->parentWidget() == nullptr
                                 ? 0
                                 : qintptr(form.NavigatorPanel()->window()));
    for (int i = 0; i < form.findChild<QTabWidget*>("PageControlMain")->count(); ++i)
        parts << QString::number(form.findChild<QTabWidget*>("PageControlMain")->isTabVisible(i));
    for (QMenu* menu : form.menuBar()->findChildren<QMenu*>())
        parts << QString::number(menu->menuAction()->isVisible());
    // The layout: the window's place and size, which bars and panels show
    // and how wide the index panel is.
    const QRect place = form.geometry();
    parts
        << QStringLiteral("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
    for (QWidget* w : {static_cast<QWidget*>(form.menuBar()), static_cast<QWidget*>(form.statusBar()),
                       form.NavigatorPanel(), form.findChild<QWidget*>("ControlBarTop")})
        parts << QString::number(w && !w->isHidden());
    parts << QString::number(form.NavigatorPanel()->width())
          << QString::number(form.NavigatorPanel()->findChild<QToolBox*>("AdvNavBar1")->currentIndex());
    // The user's notes (their format commands act on the selected text).
    if (auto* notes = form.findChild<TFormWP*>())
        parts << notes->Editor()->toHtml() << QString::number(notes->Editor()->textCursor().selectionStart())
              << QString::number(notes->Editor()->textCursor().selectionEnd());
    if (Dataset* ds = &form.Datamodule()->QueryTavo; ds->Active())
        parts << QString::number(ds->RecordCount()) << ds->Filter() << QString::number(ds->Filtered());
    return parts.join(QLatin1Char('|'));
}

std::set<QWidget*> visibleWindows(QWidget* main)
{
    std::set<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w))
            windows.insert(w);
    return windows;
}

// Every action of a menu, its submenus included.
void collectMenu(QMenu* menu, QList<QAction*>& actions)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            collectMenu(action->menu(), actions);
        else
            actions << action;
    }
}

using ProgramWalkTest = tavotest::DemoProgramTest;
using tavotest::saveScreenshot;

// The start-up creates the windows that are built, shows the real database
// text on the splash, and applies the user's display settings.
TEST_F(ProgramWalkTest, StartUpCreatesTheBuiltFormsAndShowsTheDatabase)
{
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/TAVO/tavo.ini",
                      "[User]\r\nUsername=testuser\r\nUserlevel=8\r\n[Activity]\r\n"
                      "MyLastProject=1001 Woonhuis De Linde\r\nMyLastTabStr=Ingekomen\r\n"
                      "[Displaymode]\r\nDarkmode=1\r\nMenumode=2\r\n"
                      "[FTP]\r\nFtpsite=ftp.demobureau.example\r\nFtpUser=demo\r\nFtpDir=/www\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    for (const QMetaObject* type :
         {&TFormThemeCheck::staticMetaObject, &TFormLog::staticMetaObject, &TFormDBEdit::staticMetaObject,
          &TFormThemePick::staticMetaObject, &TFormPrintFile::staticMetaObject,
          &TFormCombobox::staticMetaObject, &TFormChecklist::staticMetaObject, &TFormInfo::staticMetaObject,
          &TFormDBFilter::staticMetaObject, &TFormDBHtml::staticMetaObject, &TFormTavoFTP::staticMetaObject,
          &TFormQR::staticMetaObject, &TFormLeftIndex::staticMetaObject})
        EXPECT_NE(startup.AuxiliaryForm(*type), nullptr) << type->className();
    // The publisher has the user's FTP account from the first showing on.
    auto* ftp = startup.AuxiliaryForm<TFormTavoFTP>();
    ASSERT_NE(ftp, nullptr);
    EXPECT_EQ(ftp->FtpHost, "ftp.demobureau.example");
    EXPECT_EQ(ftp->FtpUser, "demo");
    const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
    const QString info = startup.DatabaseModule()->DBInfostr();
    EXPECT_EQ(info, QStringLiteral("MARIADB %1:%2/%3").arg(s.host).arg(s.port).arg(databaseName()));
    EXPECT_TRUE(startup.SplashLine().endsWith(" -  " + info)) << startup.SplashLine().toStdString();
    // Dark mode from the settings, and menu mode 2: the side bar of
    // category buttons in place of the stream buttons.
    EXPECT_TRUE(form->findChild<QAction*>("ActionDisplayDarkmode")->isChecked());
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
    EXPECT_FALSE(form->findChild<QToolBar*>("ToolBarProject")->isVisible());
    ASSERT_NE(form->findChild<QWidget*>("SplitView1"), nullptr);
    EXPECT_TRUE(form->findChild<QWidget*>("SplitView1")->isVisible());
    EXPECT_NE(form->findChild<QWidget*>("SplitView1")->findChild<QToolButton*>("CategoryActionIngekomen"),
              nullptr);
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyMenuMode, 2);
    form->findChild<QAction*>("ActionDisplayDarkmode")->trigger();
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 128);
    form->close();
}

// Every visible, enabled command of the menus and tool bars does something
// the user sees: a changed status line, window, grid, page or a window of
// its own. The demo streams each show their rows and, for the documents,
// their files; all stream buttons fit at 1280x800 and the grid marks its
// current row.
TEST_F(ProgramWalkTest, EveryCommandDoesSomethingVisible)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(form->Datamodule()->Connected());
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");

    // ---- the streams at 1280x800 ----
    QList<QAction*> streams = form->findChild<QToolBar*>("ToolBarProject")->actions();
    for (QAction* action : streams) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QWidget* button = form->findChild<QToolBar*>("ToolBarProject")->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << action->text().toStdString() << " is hidden behind the extension";
    }
    for (QToolButton* extension :
         form->findChild<QToolBar*>("ToolBarProject")->findChildren<QToolButton*>("qt_toolbar_ext_button"))
        EXPECT_FALSE(extension->isVisible());

    const struct
    {
        const char* action;
        const char* label;
        bool files;
    } demo[] = {{"ActionIngekomen", "Ingekomen", true},    {"ActionUit", "Uitgegaan", true},
                {"ActionAdres", "Contacten", false},       {"ActionTaak", "Acties", false},
                {"ActionTekeningen", "Tekeningen", false}, {"ActionCompilatie", "Correspondentie", true},
                {"ActionProjecten", "Projecten", false}};
    for (const auto& d : demo) {
        SCOPED_TRACE(d.label);
        auto* action = form->findChild<QAction*>(d.action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        QApplication::processEvents();
        EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), d.label);
        Dataset& ds = form->Datamodule()->QueryTavo;
        // Every demo stream shows rows.
        ASSERT_TRUE(ds.Active());
        EXPECT_GT(ds.RecordCount(), 0);
        if (d.files) {
            // The current row is marked and its files are listed.
            EXPECT_TRUE(form->findChild<tavo::TGridPage*>("GridPage")->DBGrid1->currentIndex().isValid());
            EXPECT_GT(form->RecordFileList().RecordFiles().size(), 0)
                << "no files shown for the current record";
        }
        saveScreenshot(*form, QStringLiteral("main-1280x800-%1").arg(d.label));
    }
    form->findChild<QAction*>("ActionIngekomen")->trigger();

    // ---- every command, the expert menu's too ----
    form->findChild<QAction*>("ActionExpert")->trigger();
    ASSERT_TRUE(form->findChild<QMenu*>("MenuExtraExpert")->menuAction()->isVisible());
    // Every page of the page control opened once, as a user finds the
    // commands of a page by opening it.
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    for (int i = pages->count() - 1; i >= 0; --i)
        if (pages->isTabVisible(i))
            pages->setCurrentIndex(i);
    QApplication::processEvents();
    QList<QAction*> actions;
    for (QAction* top : form->menuBar()->actions())
        if (top->menu())
            collectMenu(top->menu(), actions);
    for (QToolBar* bar : form->findChildren<QToolBar*>())
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action))
                continue;
            if (action->menu())
                collectMenu(action->menu(), actions);
            actions << action;
        }
    QAction* exit = form->findChild<QAction*>("ActionExit");
    actions.removeAll(exit);
    // A centred note whose text is selected, for the notes page's format
    // commands (left alignment is then a change too).
    if (auto* notes = form->findChild<TFormWP*>()) {
        notes->Editor()->setPlainText(QStringLiteral("Bel de aannemer"));
        notes->Editor()->selectAll();
        notes->Editor()->setAlignment(Qt::AlignCenter);
    }
    // The tree commands act on the tree pane that is shown: the collection's.
    form->findChild<QToolBox*>("AdvNavBar1")->setCurrentIndex(1);
    std::set<QAction*> done;
    ModalDismisser dismisser;
    QStringList idle;
    int tried = 0;
    std::set<QString> walked;
    for (QAction* action : actions) {
        if (!done.insert(action).second)
            continue;
        // Only what the user can reach now: shown in a shown menu or bar.
        bool reachable = action->isVisible() && action->isEnabled();
        bool inMenu = false, inBar = false, inShownBar = false;
        for (QObject* o : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(o)) {
                inMenu = true;
                if (!menu->menuAction()->isVisible())
                    reachable = false;
            }
            if (auto* bar = qobject_cast<QToolBar*>(o)) {
                inBar = true;
                inShownBar = inShownBar || bar->isVisibleTo(form);
            }
        }
        // A bar on a page not in front (the browser's) is reached on that page.
        if (inBar && !inShownBar && !inMenu)
            reachable = false;
        if (!reachable)
            continue;
        ++tried;
        walked.insert(action->objectName());
        // Each command starts from the grid page with a blank browser and a
        // status line of the walk's own.
        form->findChild<QTabWidget*>("PageControlMain")->setCurrentIndex(0);
        form->BrowserPage().View()->SetURL(QStringLiteral("_blank"));
        form->BrowserPage().SetUrlBox(QString());
        form->findChild<QLabel*>("StatusLine")->setText(kSentinel);
        const QString before = observable(*form, ui);
        const std::set<QWidget*> windowsBefore = visibleWindows(form);
        action->trigger();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const std::set<QWidget*> windowsAfter = visibleWindows(form);
        const QStringList dialogs = dismisser.take();
        const bool opened = windowsAfter.size() > windowsBefore.size() || !dialogs.isEmpty();
        const bool changed = observable(*form, ui) != before;
        if (!opened && !changed)
            idle << action->objectName() + " \"" + action->text() + "\"";
        // Back to the main window for the next command.
        for (QWidget* w : windowsAfter)
            if (!windowsBefore.count(w) && w->isVisible())
                w->close();
        if (form->WindowCommands()->ActionSplitIndex->isChecked())
            form->WindowCommands()->SplitIndex(false);
        // The tree commands' pane shown again, and a menu the command
        // popped up closed again.
        form->NavigatorPanel()->findChild<QToolBox*>("AdvNavBar1")->setCurrentIndex(1);
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // The index panel and the top bar shown again for the next command.
        for (const char* name : {"ActionShowIndex", "ActionShowToolbarTop"})
            if (QAction* show = form->findChild<QAction*>(name); show && !show->isChecked())
                show->trigger();
        QApplication::setActiveWindow(form);
    }
    EXPECT_GT(tried, 20);
    EXPECT_TRUE(walked.count("ActionLogShow")) << "the expert menu was not walked";
    EXPECT_TRUE(idle.isEmpty()) << "commands that do nothing visible: " << idle.join(", ").toStdString();

    // The last one: Afsluiten closes the window.
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

// "Maak extra mappen aan": the lines of folders.txt with the project number
// are offered in the theme check list; the ticked ones are made.
TEST_F(ProgramWalkTest, ExtraFoldersAreOfferedAndTheTickedOnesMade)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    auto* check = startup.AuxiliaryForm<TFormThemeCheck>();
    ASSERT_NE(check, nullptr);
    form->WindowCommands()->ActionCreateExtraFolders->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(check->isVisible());
    EXPECT_EQ(check->windowTitle(), "Extra mappen aanmaken");
    ASSERT_EQ(check->CheckListBoxThemes->count(), 2);
    EXPECT_EQ(check->CheckListBoxThemes->item(0)->text(), "K:\\Werk\\1001\\Bestek");
    check->CheckListBoxThemes->item(0)->setCheckState(Qt::Checked);
    check->accept();
    QApplication::processEvents();
    EXPECT_TRUE(QDir(sandbox.tavodrive() + "/Werk/1001/Bestek").exists());
    EXPECT_FALSE(QDir(sandbox.tavodrive() + "/Werk/1001/Foto's").exists());
    form->close();
}

// Runs the step once a modal window shows (the events before it is shown do
// not count).
void whenModalShows(const std::function<void()>& step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (!QApplication::activeModalWidget())
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

// The portal's dialogs from the Extra menu: the publication settings of the
// current project (OK writes its tavopubl.ini) and the theme tree check.
TEST_F(ProgramWalkTest, PortalDialogsOpenFromTheExtraMenuForTheCurrentProject)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    bool shown = false;
    whenModalShows([&shown] {
        auto* dialog = qobject_cast<TFormPubl*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), "Publicatie instellingen");
        // On the office laptop's screen (the tests' one) with its frame.
        EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
        EXPECT_EQ(dialog->EditTitle->text(), "1001 Woonhuis De Linde");
        saveScreenshot(*dialog, "main-publicatie-instellingen");
        dialog->BitBtn1->click();
    });
    form->findChild<QAction*>("ActionPublSettings")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Publ/1001 Woonhuis De Linde/tavopubl.ini"));

    shown = false;
    whenModalShows([&shown] {
        auto* dialog = qobject_cast<TFormThemeTreeCheck*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), "Thema's");
        EXPECT_EQ(dialog->CheckListBoxThemes->count(), TFormThemeTreeCheck::StandardThemes().size());
        saveScreenshot(*dialog, "main-themetreetest");
        dialog->BitBtn2->click();
    });
    form->findChild<QAction*>("BtnThemeTreeTest")->trigger();
    EXPECT_TRUE(shown);
}

// "Urenopgave" opens the hours stream; on that stream a second click has
// nothing to open (no setting names the hours report's address), so the
// command is disabled there with the reason, and usable again on another
// stream.
TEST_F(ProgramWalkTest, UrenopgaveOnTheHoursStreamIsDisabledAndSaysWhy)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* hours = form->findChild<QAction*>("ActionUrenopgave");
    ASSERT_NE(hours, nullptr);
    EXPECT_TRUE(hours->isEnabled());
    EXPECT_EQ(hours->toolTip(), "Urenopgave");

    hours->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Urenregistratie");
    EXPECT_TRUE(hours->isChecked());
    EXPECT_FALSE(hours->isEnabled());
    EXPECT_TRUE(hours->toolTip().contains("urenrapport kan niet geopend worden"))
        << hours->toolTip().toStdString();
    auto* more = form->findChild<QMenu*>("MenuMoreStreams");
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->toolTipsVisible());
    more->popup(form->mapToGlobal(QPoint(400, 120)));
    QApplication::processEvents();
    saveScreenshot(*more, "main-meer-urenopgave");
    more->close();

    form->findChild<QAction*>("ActionOpdrachten")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Opdrachten");
    EXPECT_TRUE(hours->isEnabled());
    EXPECT_EQ(hours->toolTip(), "Urenopgave");
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();
}

} // namespace
