// Commands of the main window that must show what they do on the demo: the
// publishing log, the print selection, the check of the template files, the
// user's projects folder, the grid's selection and column commands, "Copy
// Html" with its mail, and the collection items' links opened by the
// desktop.

#include "mainwindow/demoprogram.h"
#include "mainwindow/ftpdemoprogram.h"

#include "communication/auxdialogs_ui.h"
#include "communication/contactpanel_ui.h"
#include "communication/mail.h"
#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/desktophandler.h"
#include "foundation/webbrowser_ui.h"
#include "ftppublisher/forminfo_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "platform/dataset.h"
#include "support/contactdesktop.h"
#include "webportal/linktreedocument.h"
#include "webportal/nodedata.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using CommandEffectsTest = tavotest::DemoProgramTest;

bool waitUntil(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

QAction* command(QObject* form, const char* name)
{
    auto* a = form->findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// Expert mode on, as the user switches it, and its page in front.
void showExpertPage(QObject* form)
{
    command(form, "ActionExpert")->trigger();
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(form->findChild<QWidget*>("TabSheetExpert"));
    QApplication::processEvents();
}

// "Publicatielog" shows the publishing log window (made when first asked
// for), "Print Selectie" the print dialog of the selected rows' files with
// the PDFs ticked, "Templates" a message that stays with the missing files.
TEST_F(CommandEffectsTest, LogWindowPrintSelectionAndTemplateCheckShowThemselves)
{
    sandbox.writeFile("Tavodrive/Ingekomen/1001 Woonhuis De Linde/1001i000001.pdf", "%PDF-1.4\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    command(form, "ActionFormInfoshow")->trigger();
    QApplication::processEvents();
    TFormInfo* info = FormInfo();
    ASSERT_NE(info, nullptr) << form->StatusText().toStdString();
    EXPECT_TRUE(info->isVisible());
    info->close();

    QAction* print = command(form, "ActionPrintSelection");
    EXPECT_EQ(print->text(), "Print Selectie");
    Dataset& rows = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(rows.Locate("nummer", "000001"));
    print->trigger();
    QApplication::processEvents();
    TFormPrintFile* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TFormPrintFile*>(w); p && p->isVisible())
            dialog = p;
    ASSERT_NE(dialog, nullptr) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(dialog->windowTitle(), "Print Document selectie");
    ASSERT_EQ(dialog->CheckListBox1->count(), 2);
    for (int i = 0; i < 2; ++i) {
        const QListWidgetItem* item = dialog->CheckListBox1->item(i);
        EXPECT_EQ(item->checkState() == Qt::Checked, item->text().endsWith(".pdf"))
            << item->text().toStdString();
    }
    dialog->close();

    ui.Clear();
    command(form, "BtnInfoTemplates")->trigger();
    ASSERT_EQ(ui.Prompts().size(), 1);
    const auto& shown = ui.Prompts().first();
    EXPECT_EQ(shown.kind, ScriptedUserInteraction::Kind::Message) << "a list to read stays until OK";
    EXPECT_TRUE(shown.text.startsWith("Check benodigde files\r")) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains("#tavotable.html) niet gevondenCorrigeer en start programma opnieuw"))
        << shown.text.toStdString();
}

// The demo user's projects folder: asked to be made, then known.
TEST_F(CommandEffectsTest, CreateMyProjectsAsksOnceThenSaysTheFolderIsThere)
{
    writeDemoUserIniOfRunScript("testuser");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    const QString folder = sandbox.tavodrive() + "/Appdata/Users/testuser/Mijn Projecten";
    ASSERT_FALSE(QFileInfo::exists(folder));
    ui.AnswerMessage(mrYes);
    command(form, "ActionMyProjectsFolderCreate")->trigger();
    const QString path = "K:\\Appdata\\Users\\testuser\\Mijn Projecten";
    ASSERT_EQ(ui.MessageTexts().value(0), "Map \"" + path + "\" aanmaken ?")
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ui.Clear();
    command(form, "ActionMyProjectsFolderCreate")->trigger();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Map \"" + path + "\" bestaat al"});
}

// The counters of the status bar, refreshed by a click on the status line,
// each open the list they count: "Van" the actions the user asked of
// others, "Voor" those asked of the user, "In" and "Uit" the user's own
// incoming and outgoing documents.
TEST_F(CommandEffectsTest, EachStatusBarCounterOpensTheListItCounts)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QStatusBar* bar = form->statusBar();
    auto click = [bar](QWidget* where) {
        QTest::mouseClick(where, Qt::LeftButton, {}, QPoint(5, where->height() / 2));
        QApplication::processEvents();
    };
    click(bar->findChild<QLabel*>("StatusLine"));
    Dataset& ds = form->Datamodule()->QueryTavo;
    const struct
    {
        const char* panel;
        const char* counter;
        const char* stream;
        const char* field;
    } cases[] = {
        {"StatusPanel1", "Van 1", "Acties", "van"},
        {"StatusPanel2", "Voor 2", "Acties", "voor"},
        {"StatusPanel3", "In ", "Ingekomen", nullptr},
        {"StatusPanel4", "Uit ", "Uitgegaan", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        auto* counter = bar->findChild<QLabel*>(c.panel);
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(counter->isVisible());
        EXPECT_TRUE(counter->text().startsWith(c.counter)) << counter->text().toStdString();
        click(counter);
        EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), c.stream);
        if (!c.field)
            continue;
        // The current project's row of the two counted, the other
        // project's row being left out by the click on the status bar.
        ASSERT_EQ(ds.RecordCount(), 1) << ds.Filter().toStdString();
        EXPECT_EQ(ds.FieldText(c.field), "PK");
    }
}

// "ShowVars" on the expert page lists the program's variables by name, in
// the grid and as name=value lines in the memo.
TEST_F(CommandEffectsTest, ShowVarsListsEveryVariableInTheGridAndTheMemo)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    showExpertPage(form);
    if (HasFatalFailure())
        return;
    auto* show = form->findChild<QPushButton*>("BtnShowVars");
    ASSERT_NE(show, nullptr);
    show->click();
    auto* grid = form->findChild<QTableWidget*>("StringGrid2");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    QStringList names;
    for (int row = 0; row < grid->rowCount(); ++row)
        names << grid->item(row, 0)->text();
    EXPECT_EQ(names, QStringList({"GetrootIcons",
                                  "GetMailPreLocation",
                                  "GetMailPostLocation",
                                  "GetPublicationPreLocation",
                                  "GetPublicationPostLocation",
                                  "TempHtmlLocation",
                                  "NewsgroupExtension",
                                  "RootApps",
                                  "GetMyProjectsPath",
                                  "Projectindex",
                                  "GetRootSearch",
                                  "GetRootIngekomen",
                                  "GetRootScans",
                                  "GetrootPubl",
                                  "ThisUser.MyLastProject",
                                  "GetProjectNewsmail",
                                  "GetSmsfrom",
                                  "GetRoamingUserAppDataPath",
                                  "GetVekUserAppDataPath",
                                  "GetAllUsersAppDataPath",
                                  "GetVekAllUsersAppDataPath",
                                  "GetFavoritesPath",
                                  "AppIniName",
                                  "ZTGetUserName",
                                  "Ctemp"}));
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains("\nGetRootIngekomen=K:\\Ingekomen\\1001 Woonhuis De Linde\n"))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains("\nThisUser.MyLastProject=1001 Woonhuis De Linde\n")) << memo.toStdString();
    tavotest::saveScreenshot(*form, "expert-showvars");
}

// The testers of the expert page: both registers in one grid, oldest
// first, shown but not edited (its rows belong to no one table), until the
// next stream; an example address's query parameters in the memo.
TEST_F(CommandEffectsTest, TheTestersShowBothRegistersAndAnAddressesParameters)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    showExpertPage(form);
    if (HasFatalFailure())
        return;
    auto* tester = form->findChild<QComboBox*>("CmbBoxTester");
    ASSERT_NE(tester, nullptr);
    auto choose = [tester](const QString& entry) {
        const int at = tester->findText(entry);
        ASSERT_GE(at, 0) << entry.toStdString();
        tester->setCurrentIndex(at);
        emit tester->activated(at);
        QApplication::processEvents();
    };
    QSqlQuery count(db());
    ASSERT_TRUE(count.exec("SELECT (SELECT COUNT(*) FROM i_nrs) + (SELECT COUNT(*) FROM w_nrs)") &&
                count.next());

    choose("TestQueryUnion");
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), count.value(0).toInt());
    EXPECT_TRUE(
        form->StatusText().endsWith("( SELECT  * FROM i_nrs UNION SELECT * FROM w_nrs ) ORDER BY Datum ASC"))
        << form->StatusText().toStdString();
    QDate previous;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QDate date = ds.FieldByName("datum")->AsDateTime().date();
        EXPECT_FALSE(date < previous) << ds.FieldText("nummer").toStdString();
        previous = date;
    }
    EXPECT_TRUE(ds.FieldByName("betr")->ReadOnly());
    tavotest::saveScreenshot(*form, "expert-testqueryunion");
    command(form, "ActionIngekomen")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(ds.FieldByName("betr")->ReadOnly());

    choose("TestUrlToStrings");
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
              "project=1001\nstroom=Ingekomen\n"
              "https://gebruiker:geheim@www.voorbeeld.nl:8080/map/pagina.html?project=1001&stroom=Ingekomen");
}

// "Gegevens": selecting the unpublished rows names the rule it selected by;
// "Kolom passend maken" fits every column to the current row.
TEST_F(CommandEffectsTest, SelectUnpublishedNamesItsRuleAndColumnFitFitsEveryColumn)
{
    exec("UPDATE i_nrs SET pdate = '2026-01-05' WHERE nummer = '000001'");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    Dataset& rows = form->Datamodule()->QueryTavo;
    const int count = rows.RecordCount();
    ASSERT_GT(count, 1);

    command(form, "ActionSelectUnpublished")->trigger();
    EXPECT_EQ(form->StatusText(), "( pdate > '1-1-2000')");
    EXPECT_EQ(grid->SelectedCount(), count - 1);

    ASSERT_TRUE(rows.Locate("nummer", "000002"));
    for (int c = 0; c < grid->ColumnCount(); ++c)
        grid->SetColumnWidth(c, 12);
    command(form, "ActionColumnFit")->trigger();
    const QFontMetrics metrics(grid->font());
    int fitted = 0;
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const Field* f = grid->ColumnField(c);
        if (!f || !grid->ColumnShown(c))
            continue;
        ++fitted;
        EXPECT_GE(grid->ColumnWidth(c), metrics.horizontalAdvance(f->AsString()))
            << f->FieldName().toStdString();
        EXPECT_GT(grid->ColumnWidth(c), 12) << f->FieldName().toStdString();
    }
    EXPECT_GT(fitted, 3);
}

// "Copy Html": the page on the clipboard; without a selected contact the
// message says so, with one a mail goes to that contact (the page to be
// pasted into it).
TEST_F(CommandEffectsTest, CopyHtmlPutsThePageOnTheClipboardAndMailsTheSelectedContacts)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TBrowserPage& browser = form->BrowserPage();
    browser.ShowPage();
    browser.WebBrowserMainshowText("<html><body><p>Bestek fase 2</p></body></html>");
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return browser.View()->EngineStarted();
    })) << TWebBrowser::EngineError().toStdString();
    QApplication::clipboard()->clear();
    QAction* copy = command(form, "ActionWBCopyToClipboard");
    ASSERT_TRUE(waitUntil([&] {
        if (!QApplication::clipboard()->text().contains("Bestek fase 2"))
            copy->trigger();
        QThread::msleep(100);
        QApplication::processEvents();
        return QApplication::clipboard()->text().contains("Bestek fase 2");
    })) << QApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !ui.MessageTexts().isEmpty(); }));
    EXPECT_EQ(ui.MessageTexts().last(), "Geen mailcontacten geselecteerd\rJe kunt deze lijst kopi\u00EBren "
                                        "en plakken in een ander programma");

    auto* contacts = form->findChild<TContactPanel*>();
    ASSERT_NE(contacts, nullptr);
    Dataset& people = form->Datamodule()->QueryLeft;
    ASSERT_TRUE(people.Locate("naam1", "Constructiebureau Stevig"));
    contacts->Grid()->SetCurrentRowSelected(true);
    tavotest::RecordingContactDesktop desktop;
    contacts->SetDesktop(&desktop);
    const QList<TMailRequest>& sent = desktop.mails;
    ui.Clear();
    copy->trigger();
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); })) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(sent.first().to, "info@stevig.example");
    EXPECT_TRUE(
        ui.MessageTexts().contains("Webpagina in Clipboard gezet;\r er wordt nu een Mail gegenereerd..."))
        << ui.MessageTexts().join('|').toStdString();
}

// The collection item's link opened by the desktop, from the tree's popup
// ("Open In New Window") and from "Open in nieuwe browser"; an item without
// a link says so.
TEST_F(CommandEffectsTest, CollectionItemLinksOpenInTheDesktopsPrograms)
{
    tavotest::DesktopHandler handler(sandbox, {"x-scheme-handler/https", "text/html"});
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TTreePanels& portal = form->Portal();
    portal.BuildView(PortalTree::Collection);
    TLinkTree& tree = portal.Collection().tree;
    TNodeData withLink;
    withLink.fields[kFieldTitle] = QStringLiteral("Gemeente");
    withLink.fields[kFieldLink] = QStringLiteral("https://www.utrecht.example/vergunning");
    TVTNode* linked = tree.addChild(nullptr, withLink);
    TNodeData bare;
    bare.fields[kFieldTitle] = QStringLiteral("Zonder link");
    TVTNode* empty = tree.addChild(nullptr, bare);
    QAction* newWindow = portal.Command("ActionVTOpenInNewWindow");
    QAction* external = portal.Command("ActionWebbrowserOpenExt");
    ASSERT_NE(newWindow, nullptr);
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(newWindow->text(), "Open In New Window");
    EXPECT_EQ(external->text(), "Open in nieuwe browser");
    EXPECT_TRUE(portal.Popup(PortalTree::Collection)->actions().contains(newWindow));

    // Without a focused item there is nothing to open.
    tree.setFocusedNode(nullptr);
    emit portal.Popup(PortalTree::Collection)->aboutToShow();
    EXPECT_FALSE(newWindow->isEnabled());
    EXPECT_FALSE(external->isEnabled());
    tree.setFocusedNode(linked);
    emit portal.Popup(PortalTree::Collection)->aboutToShow();
    ASSERT_TRUE(newWindow->isEnabled());
    newWindow->trigger();
    EXPECT_EQ(form->StatusText(), "Locatie <https://www.utrecht.example/vergunning>wordt gezocht...");
    EXPECT_EQ(handler.waitForArguments(), QStringList{"https://www.utrecht.example/vergunning"});
    external->trigger();
    EXPECT_EQ(handler.waitForArguments(), QStringList{"https://www.utrecht.example/vergunning"});

    tree.setFocusedNode(empty);
    emit portal.Popup(PortalTree::Collection)->aboutToShow();
    newWindow->trigger();
    EXPECT_EQ(form->StatusText(), "geen locatie bekend voor dit item");
    EXPECT_FALSE(handler.recorded());
}

// "Export Selectie -> XmlDB": the selected rows as XML in the user's
// folder; asked, the file goes to the project's folder on the web server.
using CommandEffectsFtpTest = tavotest::FtpDemoProgramTest;

TEST_F(CommandEffectsFtpTest, TheSelectionAsXmlIsPublishedWhenTheUserSaysSo)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = openOnServer(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    Dataset& rows = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(rows.Locate("nummer", "000002"));
    grid->SetCurrentRowSelected(true);
    QAction* xml = command(form, "ActionExportSelection2XML");
    auto onServer = [&] {
        QList<FtpEntry> entries;
        if (!ftp->IdFTP1.Connected())
            EXPECT_TRUE(ftp->IdFTP1.Connect());
        ftp->IdFTP1.List(base + "/1001", entries);
        for (const FtpEntry& e : entries)
            if (e.name == "ingekomen.xml")
                return true;
        return false;
    };

    ui.AnswerMessage(mrNo);
    xml->trigger();
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("Selectie opgeslagen als \""));
    EXPECT_TRUE(ui.MessageTexts().first().endsWith("ingekomen.xml\", Publiceren"))
        << ui.MessageTexts().first().toStdString();
    EXPECT_FALSE(onServer());

    ui.Clear();
    ui.AnswerMessage(mrYes);
    xml->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(onServer()) << ftp->Memo1->toPlainText().toStdString();
    EXPECT_TRUE(ui.MessageTexts().contains("Finished publishing"))
        << ui.MessageTexts().join('|').toStdString();
    cleanServer();
    form->close();
}

} // namespace
