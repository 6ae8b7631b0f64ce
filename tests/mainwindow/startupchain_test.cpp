// The program's real start-up chain walked once on the demo: every line the
// splash shows, in order, every auxiliary form the start creates, and what
// the main window's first showing fills (pick lists, model files, the notes
// page, the calendar's month, the preview's hint, the checks in Memo1).

#include "mainwindow/browserpage_ui.h"
#include "mainwindow/demoprogram.h"
#include "mainwindow/docmarks_ui.h"
#include "mainwindow/folderpanel_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "mainwindow/previewbrowser_ui.h"
#include "mainwindow/startup_ui.h"
#include "mainwindow/testform_ui.h"

#include "communication/auxdialogs_ui.h"
#include "communication/formbrowser_ui.h"
#include "communication/formqr_ui.h"
#include "communication/formsms_ui.h"
#include "communication/noteseditor_ui.h"
#include "database/datamoduletavo.h"
#include "database/fieldsearch_ui.h"
#include "database/gridpage_ui.h"
#include "database/recordpanel_ui.h"
#include "database/reports_ui.h"
#include "foundation/auxiliaryforms_ui.h"
#include "foundation/datasetdialogs_ui.h"
#include "foundation/pathtemplates.h"
#include "foundation/recordeditor_ui.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/appinfo_ui.h"
#include "settings/checklist_ui.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "webportal/formrssedit_ui.h"
#include "webportal/linktreedocument.h"
#include "webportal/treepanels_ui.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

using StartupChainTest = tavotest::DemoProgramTest;

QStringList boxItems(QWidget& form, const char* name)
{
    QStringList items;
    if (auto* box = form.findChild<QComboBox*>(name))
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    return items;
}

// The user's web links, in the file the settings dialog keeps them in.
void writeWebLinks(const QStringList& lines)
{
    const QString file = LocalPath(PathJoin(GetVekUserAppDataPath(), "MyLinks.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join("\r\n").toUtf8());
}

// The splash's lines without their elapsed-time prefix ("ss:zz ").
QStringList withoutTimes(const QStringList& lines)
{
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d\\d? "));
    QStringList texts;
    for (QString line : lines) {
        const QRegularExpressionMatch m = time.match(line);
        texts << (m.hasMatch() ? line.mid(m.capturedLength()) : line);
    }
    return texts;
}

TEST_F(StartupChainTest, EverySplashLineInOrderAndEveryFormOfTheStart)
{
    // A dormant project and one with an accent, and the office's model files.
    exec("INSERT INTO projstat (prnr, promschr, s) VALUES ('1003', 'Slapend project', 'Z'), "
         "('1004', 'Café Zuid', NULL)");
    const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
    sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini",
                      tavotest::NetworkSettingsIni(QString::number(s.port), databaseName()) +
                          "[ModelFiles]\r\nv=verslag.dotx\r\nb=brief.dotx\r\n");

    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join('|').toStdString();

    // ---- the splash: the window's creation steps, the program line, the
    // announcements of the auxiliary forms ----
    ASSERT_NE(startup.Splash(), nullptr);
    QStringList expected = {"Creating form, loading Settings...",
                            "ThisUserReadClouds.iniread:" + ProgramSettings().ThisUser.Get().UserIniFilename,
                            "Start Userchange", "All went well", startup.SplashLine()};
    for (const TAuxiliaryFormsStep& step : AuxiliaryFormsSteps())
        if (!step.announcement.isEmpty())
            expected << step.announcement;
    EXPECT_EQ(withoutTimes(startup.Splash()->BottomLines()), expected);
    EXPECT_TRUE(startup.SplashLine().endsWith(" -  " + startup.DatabaseModule()->DBInfostr()));
    // Showing the window closed the splash.
    EXPECT_FALSE(startup.Splash()->isVisible());

    // ---- the forms: modules, window, left index, then the start's own
    // order; the window's own forms are its single instances ----
    const QStringList created = startup.CreatedForms();
    EXPECT_EQ(created.mid(0, 5),
              (QStringList{"TDatamoduleTavo", "TDataModuleImg", "TFormPIndex", "TForm1", "TFormLeftIndex"}));
    QStringList auxiliary;
    for (const TAuxiliaryFormsStep& step : AuxiliaryFormsSteps())
        for (const QMetaObject* f : step.forms)
            if (created.contains(TAuxiliaryForms::ClassName(*f)))
                auxiliary << TAuxiliaryForms::ClassName(*f);
    EXPECT_EQ(created.mid(5), auxiliary) << "the forms are made in the start's order";
    for (const QMetaObject* type :
         {&TFormBrowser::staticMetaObject, &TFormLog::staticMetaObject, &TFormDBEdit::staticMetaObject,
          &TFormRSSEdit::staticMetaObject, &TFormThemeCheck::staticMetaObject,
          &TFormThemePick::staticMetaObject, &TFormPrintFile::staticMetaObject,
          &TFormCombobox::staticMetaObject, &TFormChecklist::staticMetaObject, &TFormInfo::staticMetaObject,
          &TFormSms::staticMetaObject, &TFormWP::staticMetaObject, &TFormDBFilter::staticMetaObject,
          &TFormDBHtml::staticMetaObject, &TFormDBTextSearch::staticMetaObject,
          &TFormTavoFTP::staticMetaObject, &TFormAppInfo::staticMetaObject, &TFormQR::staticMetaObject}) {
        const QString name = TAuxiliaryForms::ClassName(*type);
        EXPECT_TRUE(created.contains(name)) << name.toStdString();
        QWidget* made = startup.AuxiliaryForm(*type);
        EXPECT_NE(made, nullptr) << name.toStdString();
        EXPECT_EQ(made ? made->metaObject() : nullptr, type) << name.toStdString();
    }
    EXPECT_EQ(startup.AuxiliaryForm<TFormWP>(), form->NotesEditor());
    EXPECT_EQ(startup.AuxiliaryForm<TFormWP>(), form->findChild<TFormWP*>());
    // The test window opens from the expert menu.
    form->findChild<QAction*>("ActionTestForm")->trigger();
    EXPECT_TRUE(startup.AuxiliaryForm<TForm1>()->isVisible());
    startup.AuxiliaryForm<TForm1>()->close();

    // ---- the first showing ----
    // The project pick list: the projects that are not dormant, é as e;
    // the model files, and the types without their extension. Kept while
    // the record panel's pick boxes are not made, and in them once made.
    const QStringList projects{"1001 Woonhuis De Linde", "1002 Kantoor Havenstraat", "1004 Cafe Zuid"};
    const QStringList types{"b brief", "v verslag"};
    EXPECT_EQ(ProgramSettings().Documents.ModelFiles, (QStringList{"brief.dotx", "verslag.dotx"}));
    TRecordPanel* panel = form->RecordPanelWidget();
    ASSERT_FALSE(panel->EditorsMade());
    EXPECT_EQ(panel->BoxItems("ComboBoxDBPrnr"), projects);
    EXPECT_EQ(panel->BoxItems("ComboBoxDBlt"), types);
    panel->EnsureEditors();
    EXPECT_EQ(boxItems(*form, "ComboBoxDBPrnr"), projects);
    EXPECT_EQ(boxItems(*form, "ComboBoxDBlt"), types);
    EXPECT_EQ(panel->BoxItems("ComboBoxDBlt"), types);
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains("Modelfilelist:\nbrief.dotx\nverslag.dotx\nComboboxDBLt:\nb brief\nv verslag"))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains("Check directories----"));
    EXPECT_TRUE(memo.contains("GetRootIndex:"));
    // The start's last line in the window's log.
    const QString log = form->findChild<QPlainTextEdit*>("MemoLog")->toPlainText();
    EXPECT_TRUE(QRegularExpression("(^|\n)TAVO started:\\d\\d,\\d\\d\\d(\n|$)").match(log).hasMatch())
        << log.toStdString();
    // The connection's lines name the database module's text, not the bare database name.
    EXPECT_EQ(memo.count(QRegularExpression(
                  "-----------Connecting To Database \\(MYSQL[^)]*\\) in \\d\\d,\\d\\d\\d\n")),
              2)
        << memo.toStdString();
    // The notes editor is the page control's page 4.
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->indexOf(form->findChild<QWidget*>("TabSheetNotes")), 4);
    EXPECT_EQ(form->NotesEditor()->parentWidget(), form->findChild<QWidget*>("TabSheetNotes"));
    EXPECT_EQ(form->NotesEditor()->Editor()->textColor(), QColor(Qt::red));
    form->findChild<QAction*>("ActionNotes")->trigger();
    EXPECT_EQ(pages->currentIndex(), 4);
    // The calendar pane on the current month.
    const QDate today = QDate::currentDate();
    auto* start = form->NavigatorPanel()->findChild<QDateEdit*>("DateTimePickerDTstart");
    auto* end = form->NavigatorPanel()->findChild<QDateEdit*>("DateTimePickerDTend");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_LE(start->date(), QDate(today.year(), today.month(), 1));
    // Opened, the pane's calendar shows the month with today chosen and red.
    QWidget* pane = form->findChild<QWidget*>("AdvNavBarPanelKalender");
    ASSERT_NE(pane, nullptr);
    QToolBox* bar = nullptr;
    for (QToolBox* box : form->findChildren<QToolBox*>())
        if (box->indexOf(pane) >= 0)
            bar = box;
    ASSERT_NE(bar, nullptr);
    bar->setCurrentWidget(pane);
    QApplication::processEvents();
    auto* calendar = pane->findChild<QCalendarWidget*>("AdvSmoothCalendarGroup1");
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_GT(calendar->height(), 100);
    EXPECT_EQ(calendar->selectedDate(), today);
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    EXPECT_EQ(calendar->dateTextFormat(today).background().color(), QColor(Qt::red));
    tavotest::saveScreenshot(*form, "startup-chain-calendar-pane");
    // The preview's hint, the key shown as text.
    EXPECT_EQ(form->Preview().ShownText(),
              "<b>Je kunt in dit venster een preview krijgen van *.pdf,*.html en afbeeldingen door met "
              "&lt;Alt&gt; te klikken op een bestand.<b>");
    tavotest::saveScreenshot(*form, "startup-chain-notes-page");
    form->close();
}

// The View menu's project commands, the contacts' correspondence and the
// expert's field list, through the started program.
TEST_F(StartupChainTest, MenuForwardsReachTheirStreamsAndPages)
{
    sandbox.writeFile("Tavodrive/Index/indexcurrent.html", "<html><body>Actueel</body></html>");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    auto* label = form->findChild<QLabel*>("LabelMenu");
    auto trigger = [&](const char* name) {
        auto* action = form->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        QApplication::processEvents();
    };

    // The expert's field list of the current stream.
    trigger("ActionIngekomen");
    form->TestFieldnamesClick();
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.section('\n', -1).startsWith("Ingekomen=,#")) << memo.section('\n', -1).toStdString();
    EXPECT_TRUE(memo.section('\n', -1).contains(",#BETR#"));

    // The stream's search runs half a second after the stream came, and
    // adds its time to the status line: the user reads the tip after it.
    if (auto* search = form->findChild<QTimer*>("TimerZoek")) {
        for (int waited = 0; search->isActive() && waited < 5000; waited += 20)
            QTest::qWait(20);
        EXPECT_FALSE(search->isActive());
    }

    // The current projects' overview in the browser, with the tip.
    trigger("ActionProjectIndexShowCurrentl");
    EXPECT_TRUE(form->BrowserPage().Url().endsWith("indexcurrent.html"))
        << form->BrowserPage().Url().toStdString();
    EXPECT_EQ(form->StatusText(),
              "Tip: Maak een visuele Projectoverzichten met Popup: \"Projectoverzicht updaten\"");

    // All projects, the status filter emptied.
    auto* state = form->findChild<TGridPage*>("GridPage")->ComboBoxState;
    state->setEditText("A");
    trigger("ActionShowAllProjects");
    EXPECT_EQ(label->text(), "Projecten");
    EXPECT_EQ(state->currentText(), "");

    // The correspondence with the current contact.
    trigger("ActionIngekomen");
    Dataset& contacts = form->Datamodule()->QueryLeft;
    ASSERT_TRUE(contacts.Active());
    ASSERT_FALSE(contacts.IsEmpty());
    const QString naam = contacts.FieldText("naam1");
    trigger("ActionContactsShowCorrespondentie");
    EXPECT_EQ(label->text(), "Correspondentie");
    EXPECT_EQ(form->findChild<QComboBox*>("ComboboxTextSearch")->currentText(), naam);
    form->close();
}

// Every icon the started window names from the icon theme is in the
// installed theme: a missing name leaves its button blank and makes the
// start read the fallback theme's large index.
TEST_F(StartupChainTest, EveryThemeIconOfTheStartedWindowIsInTheTheme)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    QStringList blank;
    // An icon made from a theme name has an engine (a cache key) even when
    // the theme has no such icon; an empty icon has none.
    auto check = [&](const QObject& owner, const QIcon& icon) {
        if (icon.cacheKey() != 0 && icon.isNull())
            blank << owner.objectName() + " (" + owner.metaObject()->className() + ")";
    };
    for (const QAction* action : form->findChildren<QAction*>())
        check(*action, action->icon());
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>())
        check(*button, button->icon());
    EXPECT_TRUE(blank.isEmpty()) << blank.join(", ").toStdString();
    const auto* more = form->findChild<QToolButton*>("BtnMoreStreams");
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->icon().isNull());
    tavotest::saveScreenshot(*form, "startup-chain-icons");
    form->close();
}

// "Afbeelding -> Collectie": the record's picture, by its web address, as
// a thumbnail block in the focused collection item's description; without
// a focused item or a picture, the messages, and nothing changes.
TEST_F(StartupChainTest, ThePictureOfARecordGoesIntoTheFocusedCollectionItem)
{
    for (const char* number : {"i000001", "i000002", "i000003", "i000004"})
        sandbox.writeFile(QStringLiteral("Tavodrive/Ingekomen/1001 Woonhuis De Linde/1001%1.jpg").arg(number),
                          "jpg");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    form->findChild<QAction*>("ActionIngekomen")->trigger();
    QApplication::processEvents();
    ASSERT_NE(form->DocumentMarks(), nullptr);
    ASSERT_FALSE(form->DocumentMarks()->ListViewFindImageFileName().isEmpty());
    auto* command = form->findChild<QAction*>("ActionListviewOpenAddImage");
    ASSERT_NE(command, nullptr);

    TLinkTree& tree = form->Portal().Document(PortalTree::Collection).tree;
    tree.setFocusedNode(nullptr);
    ui.Clear();
    command->trigger();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Geen collectie-item geselecteerd"});

    TVTNode* node = tree.addChild(nullptr, TNodeData("Foto's", "Bouwfoto's", "", ""));
    tree.setFocusedNode(node);
    ui.Clear();
    command->trigger();
    const QString description = node->data.fields[1];
    EXPECT_TRUE(description.startsWith("<div class=\"col-md-3 col-sm-4 col-xs-6\"><div class=\"thumbnail\">"))
        << description.toStdString();
    EXPECT_TRUE(description.endsWith("Bouwfoto's")) << description.toStdString();
    // The record has a GUID now, so the picture is named by its web address.
    const QString docid = form->Datamodule()->QueryTavo.FieldText("docid");
    ASSERT_FALSE(docid.isEmpty());
    EXPECT_TRUE(description.contains("/1001/docs/")) << description.toStdString();
    EXPECT_TRUE(description.contains("width:300px"));
    EXPECT_EQ(form->StatusText(), description);
    form->close();
}

// "Agenda" opens the favourite of that name with the project number filled
// in, on the browser page; without such a favourite the status line says
// so and the address box is left alone. "Copy Weblink" puts the web
// address of the record's document on the clipboard.
TEST_F(StartupChainTest, AgendaOpensItsFavouriteAndCopyWeblinkCopiesTheDocumentsLink)
{
    sandbox.writeFile("Tavodrive/Ingekomen/1001 Woonhuis De Linde/1001i000001.pdf", "pdf");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    form->BrowserPage().Ensure();
    auto* agenda = form->findChild<QAction*>("ActionMyCalendar");
    ASSERT_NE(agenda, nullptr);
    QComboBox* urls = form->BrowserPage().UrlBox();
    TBrowserPage& browser = form->BrowserPage();

    writeWebLinks({"Naam=Adres", "Home=http://127.0.0.1:9/home"});
    browser.ReadLinks();
    urls->setEditText("http://127.0.0.1:9/vorige");
    agenda->trigger();
    EXPECT_EQ(form->StatusText(), "Geen favoriet \"Agenda\" in de weblinks");
    EXPECT_EQ(urls->currentText(), "http://127.0.0.1:9/vorige");

    writeWebLinks({"Naam=Adres", "Home=http://127.0.0.1:9/home", "Agenda=http://127.0.0.1:9/agenda/%1"});
    browser.ReadLinks();
    agenda->trigger();
    EXPECT_TRUE(browser.IsVisible());
    EXPECT_EQ(urls->currentText(), "http://127.0.0.1:9/agenda/" + TPaths(ProgramSettings()).GetCurrentPrnr());
    EXPECT_FALSE(TPaths(ProgramSettings()).GetCurrentPrnr().isEmpty());

    form->findChild<QAction*>("ActionIngekomen")->trigger();
    QApplication::processEvents();
    auto* copyLink = form->findChild<QAction*>("ActionWebDocCopyLink");
    ASSERT_NE(copyLink, nullptr);
    QGuiApplication::clipboard()->clear();
    copyLink->trigger();
    const QString link = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(link.contains("/1001/docs/")) << link.toStdString();
    const QString docid = form->Datamodule()->QueryTavo.FieldText("docid");
    ASSERT_FALSE(docid.isEmpty());
    const QString guid = QString(docid).remove('{').remove('}');
    EXPECT_TRUE(link.contains("/docs/" + guid + ".", Qt::CaseInsensitive))
        << link.toStdString() << " " << docid.toStdString();
    EXPECT_EQ(form->StatusText(), "Copied link to:" + link);
    form->close();
}

// "Filterstatus" shows and hides the status filter; "Open in nieuwe
// browser" refuses an empty address; closing brings the index panel back
// from its own window.
TEST_F(StartupChainTest, FilterStateNewBrowserAndTheIndexBackAtClosing)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    auto* filterState = form->findChild<QAction*>("ActionShowFilterState");
    // A command from level 16 ("poweruser collecties") on.
    form->ActionUserlevelUpExecute();
    ASSERT_TRUE(filterState->isEnabled());
    ASSERT_TRUE(filterState->isVisible());
    EXPECT_EQ(filterState->toolTip(), "Toolbar Filterstus aan/uitzetten");
    auto* panel = form->findChild<QWidget*>("PanelState");
    ASSERT_NE(panel, nullptr);
    filterState->trigger();
    EXPECT_TRUE(panel->isHidden());
    filterState->trigger();
    EXPECT_FALSE(panel->isHidden());

    QComboBox* urls = form->BrowserPage().UrlBox();
    urls->setEditText(QString());
    ui.Clear();
    EXPECT_FALSE(form->BrowserPage().Openinnieuwebrowser2Click());
    EXPECT_EQ(ui.MessageTexts(), QStringList{"openen doel () wordt niet ondersteund"});

    form->findChild<QAction*>("ActionSplitIndex")->trigger();
    ASSERT_NE(form->NavigatorPanel()->window(), form);
    ui.AnswerMessage(mrOk);
    form->close();
    EXPECT_EQ(form->NavigatorPanel()->window(), form);
}

// "Gallery" beside the folder panel's folder box: the pictures of the
// folder shown as a gallery page in the browser.
TEST_F(StartupChainTest, TheFolderPanelShowsItsFolderAsAGallery)
{
    sandbox.writeFile("Tavodrive/Werk/1001 Woonhuis De Linde/bouwfoto1.jpg", "jpg");
    sandbox.writeFile("Tavodrive/Werk/1001 Woonhuis De Linde/notitie.txt", "txt");
    sandbox.writeFile("Tavodrive/Templates/www/#TAVOmediagallery.html",
                      "<h1>#TITLETEXT#</h1>#HTMLIMAGELIST#");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    auto* panel = form->Folders();
    ASSERT_NE(panel, nullptr);
    panel->SelectFolder(sandbox.tavodrive() + "/Werk/1001 Woonhuis De Linde");
    auto* button = form->NavigatorPanel()->findChild<QToolButton*>("BtnShowGallery");
    ASSERT_NE(button, nullptr);
    button->click();
    const QString page = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(page.contains("bouwfoto1.jpg")) << page.toStdString();
    EXPECT_FALSE(page.contains("notitie.txt"));
    EXPECT_TRUE(form->BrowserPage().IsVisible());
    form->close();
}

// The pages of the page control the start does not show (the browser, the
// expert page, the cross table, the notes) are made when first shown, laid out in their
// place; a command that needs one earlier makes it. Memo1 holds the start's
// lines from the beginning and keeps them once its page is made.
TEST_F(StartupChainTest, TheHiddenPagesAreMadeWhenFirstShownOrNeeded)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    ASSERT_NE(pages, nullptr);
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Database", "Browser", "Expert", "Grafiek", "Tekst editor"}));
    auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->toPlainText().contains("All went well")) << memo->toPlainText().toStdString();
    if (!form->findChild<QAction*>("ActionExpert")->isChecked())
        form->findChild<QAction*>("ActionExpert")->trigger();

    const struct
    {
        const char* page;
        const char* inside; // a widget of the page's contents
        const char* shot;
    } cases[] = {
        {"TabSheetBrowser", "AdvWebBrowser1", "page-browser"},
        {"TabSheetExpert", "PanelExpertTools", "page-expert"},
        {"TabSheetCrosstable", "StringGridCrt", "page-chart"},
        {"TabSheetNotes", "RichEdit1", "page-notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QWidget* page = form->findChild<QWidget*>(c.page);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->findChild<QWidget*>(c.inside), nullptr) << "made before it was shown";
        pages->setCurrentWidget(page);
        QApplication::processEvents();
        QWidget* inside = page->findChild<QWidget*>(c.inside);
        ASSERT_NE(inside, nullptr);
        EXPECT_TRUE(inside->isVisible());
        EXPECT_GT(inside->width(), 100);
        EXPECT_GT(inside->height(), 10);
        tavotest::saveScreenshot(*form, c.shot);
    }
    // The memo in its page, with the start's lines.
    EXPECT_TRUE(memo->isVisibleTo(form->findChild<QWidget*>("TabSheetExpert")));
    EXPECT_TRUE(memo->toPlainText().contains("All went well"));
    pages->setCurrentIndex(0);
    form->close();
}

TEST_F(StartupChainTest, CommandsMakeTheHiddenPagesTheyNeed)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr);
    auto* pages = form->findChild<QTabWidget*>("PageControlMain");
    ASSERT_EQ(form->findChild<TFormWP*>(), nullptr);
    // "Notities" shows the notes page with the editor in it.
    form->findChild<QAction*>("ActionNotes")->trigger();
    QApplication::processEvents();
    ASSERT_NE(form->findChild<TFormWP*>(), nullptr);
    EXPECT_EQ(pages->currentWidget(), form->findChild<QWidget*>("TabSheetNotes"));
    EXPECT_TRUE(form->NotesEditor()->Editor()->isVisible());
    pages->setCurrentIndex(0);
    // A favourite chosen while the browser page was never shown: its box
    // is made with the user's links and the choice.
    TBrowserPage& browser = form->BrowserPage();
    EXPECT_EQ(form->findChild<QWidget*>("AdvWebBrowser1"), nullptr);
    writeWebLinks({"Naam=Adres", "Home=http://127.0.0.1:9/home", "Agenda=x"});
    browser.ReadLinks();
    browser.SelectFavorite("Agenda");
    ASSERT_NE(browser.Favorites(), nullptr);
    EXPECT_EQ(browser.Favorites()->count(), 2);
    EXPECT_EQ(browser.Favorites()->currentText(), "Agenda");
    EXPECT_EQ(pages->currentIndex(), 0) << "choosing a favourite does not bring the page to the front";
    form->close();
}

} // namespace
