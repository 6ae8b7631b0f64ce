// The portal's page commands of the running program on the demo project:
// the menu "Portaal" writes theme pages, feeds and the navigation and front
// pages into the project's publication folder and fills the publisher's
// upload list.

#include "mainwindow/demoprogram.h"
#include "mainwindow/uploadtargets.h"

#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/streams.h"
#include "foundation/datasetexport.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/desktophandler.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/browserpage_ui.h"
#include "mainwindow/importlist_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "support/htmlcheck.h"
#include "support/meanwhileanswers.h"
#include "support/screenshot.h"
#include "support/webclick.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/linktreedocument.h"
#include "webportal/nodedata.h"
#include "webportal/overviewpages.h"
#include "webportal/treepanels_ui.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

#include "foundation/datasetdialogs_ui.h"
#include <QAction>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace tavo;

namespace {

const char* const kProject = "1001 Woonhuis De Linde";

class PortalPagesTest : public tavotest::DemoProgramTest
{
protected:
    // The web templates and the web menu exactly as scripts/run writes them.
    void writePortalTemplatesOfRunScript()
    {
        QFile script(tavotest::sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        const qsizetype from = text.indexOf("# The web templates of the project portal");
        const qsizetype to = text.indexOf("echo \"run: database tavo on", from);
        ASSERT_TRUE(from > 0 && to > from) << "scripts/run writes no portal templates";
        QProcess bash;
        bash.start("bash", {"-c",
                            "set -e\ndrive=\"$1\"\ntop=\"$2\"\n"
                            "put() { mkdir -p \"$(dirname \"$1\")\"; cat >\"$1\"; }\n"
                            "crlf() { sed 's/$/\\r/'; }\n" +
                                text.mid(from, to - from),
                            "run", sandbox.tavodrive(), tavotest::sourceDir()});
        ASSERT_TRUE(bash.waitForFinished(30000));
        ASSERT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        sandbox.writeFile("Tavodrive/Tekst/1001 Woonhuis De Linde/menuacces.txt",
                          "Ontwerp\r\n\tVergunning\r\n\tConstructie\r\nUitvoering\r\n\tInstallaties\r\n");
    }

    QString web() const { return sandbox.tavodrive() + "/Publ/" + kProject + "/"; }
    QAction* portalAction(TFormPIndex* form, const char* name)
    {
        auto* menu = form->menuBar()->findChild<QMenu*>("MenuPortal");
        if (!menu)
            return nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
    static QStringList uploadTargets(TTavoStartup& startup) { return tavotest::uploadTargets(startup); }
};

} // namespace

// "Actueel Thema publiceren" in the menu Portaal on the demo project: the
// theme page and feed of the current row's theme are written into the
// project's publication folder under the web menu's name and queued with the
// record's file; only the row whose file was queued is changed.
TEST_F(PortalPagesTest, ThemePageOfTheCurrentRowFromThePortalMenu)
{
    sandbox.writeFile("Tavodrive/Tekst/1001 Woonhuis De Linde/menuacces.txt",
                      "Ingekomen\r\n\tOntwerp\r\n\t\tVergunning\r\n\t\tConstructie\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    auto rows = [this] {
        return firstColumn("SELECT CONCAT_WS('|', nummer, p, s, aan, betr, thema, IFNULL(pdate, '-'), "
                           "IFNULL(docid, '-')) FROM i_nrs ORDER BY nummer");
    };
    const QStringList before = rows();

    QAction* action = form->findChild<QAction*>("ActionPublishCurrentTheme");
    ASSERT_NE(action, nullptr);
    EXPECT_NE(form->menuBar()->findChild<QMenu*>("MenuPortal"), nullptr);
    // The stamp is the day of the publish, which may turn at midnight while
    // the page is written.
    const QDate dayBefore = QDate::currentDate();
    action->trigger();
    QApplication::processEvents();

    const QString web = sandbox.tavodrive() + "/Publ/1001 Woonhuis De Linde/";
    ASSERT_TRUE(QFile::exists(web + "ingekomen$ontwerp$vergunning$index.html"))
        << QDir(web).entryList().join(' ').toStdString();
    ASSERT_TRUE(QFile::exists(web + "ingekomen$ontwerp$vergunning$rss.xml"));
    QFile page(web + "ingekomen$ontwerp$vergunning$index.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("Ontvangstbevestiging aanvraag omgevingsvergunning"));
    EXPECT_FALSE(html.contains("Berekening fundering"));

    // The row of the letter is stamped and has a document id; no other row
    // changed.
    const QStringList after = rows();
    ASSERT_EQ(after.size(), before.size());
    const QStringList first = after[0].split('|');
    EXPECT_TRUE(first[6] == dayBefore.toString(Qt::ISODate) ||
                first[6] == QDate::currentDate().toString(Qt::ISODate))
        << first[6].toStdString();
    EXPECT_NE(first[7], "-");
    EXPECT_EQ(after.mid(1), before.mid(1));

    // The publisher holds the page, the feed and the letter under its id.
    auto* ftp = startup.AuxiliaryForm<TFormTavoFTP>();
    ASSERT_NE(ftp, nullptr);
    QStringList targets;
    for (const TUploadRow& row : ftp->list.view.rows)
        targets << row.target;
    const QString guid = QString(first[7]).remove('{').remove('}').toLower();
    EXPECT_TRUE(targets.contains("ingekomen/ontwerp/vergunning/index.html"))
        << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains("ingekomen/ontwerp/vergunning/rss.xml"));
    EXPECT_TRUE(targets.contains(guid + ".txt", Qt::CaseInsensitive)) << targets.join(' ').toStdString();
    EXPECT_TRUE(ftp->isVisible());
    // The grid's filter on the theme is switched off afterwards.
    EXPECT_FALSE(ds.Filtered());
    form->close();
}

// "Voorpagina" and "Maak Webindex" on the demo project, whose web index is
// made from its web menu: the front page from the project's copy of the
// front page template with the panorama, the side menu and its frameset;
// all well-formed and queued.
TEST_F(PortalPagesTest, FrontPageAndSideMenuFromThePortalMenu)
{
    writePortalTemplatesOfRunScript();
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    const QString web = sandbox.tavodrive() + "/Publ/1001 Woonhuis De Linde/";

    form->findChild<QAction*>("ActionVTNavToBS4")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(web + "frontpage.html")) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(web + "#BS4Index.html"));
    EXPECT_TRUE(QFile::exists(web + "panorama.jpg"));
    EXPECT_TRUE(uploadTargets(startup).contains("index.html"));
    EXPECT_TRUE(uploadTargets(startup).contains("panorama.jpg"));

    form->findChild<QAction*>("ActionCreateWebNav")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(web + "indexleft.html"));
    ASSERT_TRUE(QFile::exists(web + "index.html"));
    EXPECT_TRUE(QFile::exists(web + "home$index.html"));
    EXPECT_TRUE(uploadTargets(startup).contains("indexleft.html"));

    QList<QStringList> pages;
    for (const char* name : {"frontpage.html", "indexleft.html", "home$index.html"}) {
        QFile f(web + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        pages << QString::fromUtf8(f.readAll()).remove('\r').split('\n');
    }
    const QList<tavotest::Parsed> parsed = tavotest::parseHtmlPages(pages);
    for (const tavotest::Parsed& p : parsed) {
        EXPECT_TRUE(p.errors.isEmpty()) << p.errors.join('\n').toStdString();
        EXPECT_TRUE(p.text.contains("Vergunning")) << p.text.toStdString();
    }
    EXPECT_TRUE(parsed[0].text.contains("1001 Woonhuis De Linde"));

    // For a look by eye: the pages as the web engine shows them.
    const QString shots = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots + "/site"))
        for (const QString& name : QDir(web).entryList(QDir::Files))
            QFile::copy(web + name, shots + "/site/" + name);
    form->close();
}

// "Webmenu vergrendelen" on the demo project: the menu with a user entry gets
// its two lock files on the upload list, its .htpasswd holding only that
// user's line of the project password list.
TEST_F(PortalPagesTest, WebmenuLockQueuesTheLockFilesOfTheMenuWithUsers)
{
    sandbox.writeFile("Tavodrive/Tekst/1001 Woonhuis De Linde/menuacces.txt",
                      "Ontwerp\r\n\t.an@firm.nl\r\n\tVergunning\r\nUitvoering\r\n\tInstallaties\r\n");
    sandbox.writeFile("Tavodrive/Publ/1001 Woonhuis De Linde/.htpasswd",
                      "jan@firm.nl:$2y$05$janjanjan\nan@firm.nl:$2y$05$ananan\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    form->findChild<QAction*>("ActionWebmenuLock")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(uploadTargets(startup), QStringList({"ontwerp/.htaccess", "ontwerp/.htpasswd"}))
        << ui.MessageTexts().join('|').toStdString();
    auto* ftp = startup.AuxiliaryForm<TFormTavoFTP>();
    ASSERT_NE(ftp, nullptr);
    for (const TUploadRow& row : ftp->list.view.rows) {
        QFile f(LocalPath(row.source));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << row.source.toStdString();
        const QByteArray text = f.readAll();
        if (row.target.endsWith(".htpasswd"))
            EXPECT_EQ(text, "an@firm.nl:$2y$05$ananan\n");
        else
            EXPECT_TRUE(text.contains("AuthName \"1001 Woonhuis De Linde\"")) << text.toStdString();
    }
    // No password in any line the program logged or showed.
    EXPECT_FALSE(ui.MessageTexts().join('|').contains("$2y$"));
    form->close();
}

// "Publiceer Html": with the columns ticked in the publish column picker the
// grid's rows become a table page in the temporary folder, on the upload list.
TEST_F(PortalPagesTest, SelectionPageOfTheGridWithTheTickedColumns)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* timer = new QTimer(form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* picker = qobject_cast<TFormDBHtml*>(QApplication::activeModalWidget())) {
            timer->stop();
            picker->accept();
        }
    });
    timer->start();
    form->findChild<QAction*>("ActionPublishSelectionHtml")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(uploadTargets(startup), QStringList({"ingekomen.html"}));
    auto* ftp = startup.AuxiliaryForm<TFormTavoFTP>();
    ASSERT_NE(ftp, nullptr);
    ASSERT_EQ(ftp->list.Count(), 1);
    QFile written(LocalPath(ftp->list.view.rows[0].source));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(html.contains("Ontvangstbevestiging aanvraag omgevingsvergunning"));
    EXPECT_TRUE(html.contains("Berekening fundering"));
    form->close();
}

// "Klassiek webmenu maken": the frame pages of the project's web menu are
// written, queued under their server paths and the button page is shown.
TEST_F(PortalPagesTest, ClassicMenuSiteFromThePortalMenu)
{
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.txt").arg(kProject),
                      "Home\r\nOntwerp\r\n\t.an@firm.nl\r\n\tVergunning\r\n\tConstructie\r\nTekeningen\r\n"
                      "\tA Architect\r\n\tC Constructeur\r\nNieuws\r\n");
    sandbox.writeFile(QString("Tavodrive/Publ/%1/Tekeningen/A Architect/logoh.jpg").arg(kProject), "jpg");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    form->resize(1200, 800);
    form->show();

    QAction* site = portalAction(form, "ActionHtmlThisPrnrMenu");
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->isEnabled());
    site->trigger();
    QApplication::processEvents();
    const QStringList targets = uploadTargets(startup);
    for (const char* target :
         {"index.html", "indexleft.html", "indexm.html", "indexmap.html", "ontwerp/index.html",
          "ontwerp/indexm.html", "ontwerp/indextop.html", "ontwerp/home.html",
          "ontwerp/vergunning/index.html", "tekeningen/indextop.html", "nieuws/index.html"})
        EXPECT_TRUE(targets.contains(target)) << target << " in " << targets.join(' ').toStdString();
    EXPECT_FALSE(targets.join(' ').contains("firm.nl"));
    EXPECT_FALSE(targets.contains("home/index.html"));

    // The button page in the main browser, for a look by eye.
    TBrowserPage& browser = form->BrowserPage();
    if (browser.View() &&
        tavotest::waitUntil([&] { return browser.View()->URL().endsWith("indexm.html"); }, 15000)) {
        QTest::qWait(800);
        tavotest::saveScreenshot(*form, "classic-menu-site");
    }

    // "Publiceer Tekeningen Index": the version page anew, offered alone.
    ui.AnswerMessage(mrYes);
    QAction* drawings = portalAction(form, "ActionPublishLogoIndex");
    ASSERT_NE(drawings, nullptr);
    drawings->trigger();
    QApplication::processEvents();
    EXPECT_EQ(uploadTargets(startup), QStringList({"tekeningen/indextop.html"}))
        << ui.MessageTexts().join('|').toStdString();
    QFile page(web() + "tekeningen$indextop.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<img src=\"c/logoh.jpg\""));
    form->close();
}

// "Video Small" on a letter: the container page of the template, with the
// letter's subject as its title, beside the letter's publication copy and on
// the import list; off the documents tabs it says so.
TEST_F(PortalPagesTest, VideoPageOfTheCurrentDocument)
{
    sandbox.writeFile("Tavodrive/Templates/www/#videointrosmall.html",
                      "<html><head><title>#TITLE#</title></head><body><video poster=\"#LINK-IMG#\">\n"
                      "#VIDEOLINK-MP4#\n#VIDEOLINK-OGV#\n#VIDEOLINK-WEBM#\n</video></body></html>\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    const QString subject = ds.FieldText("betr");

    QAction* video = portalAction(form, "ActionTemplateVideoSmall");
    ASSERT_NE(video, nullptr);
    video->trigger();
    QApplication::processEvents();
    auto* imports = form->findChild<TImportList*>();
    ASSERT_NE(imports, nullptr);
    QString added;
    for (const QString& file : imports->Files())
        if (file.endsWith("-small.html"))
            added = file;
    ASSERT_FALSE(added.isEmpty()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(added.contains(subject)) << added.toStdString();
    QStringList found = QDir(web()).entryList({"*-small.html"}, QDir::Files);
    ASSERT_EQ(found.size(), 1) << QDir(web()).entryList().join(' ').toStdString();
    QFile page(web() + found[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("<title>" + subject.toHtmlEscaped())) << html.toStdString();
    EXPECT_FALSE(html.contains("#VIDEOLINK"));
    form->close();
}

// "Actieve projecten" in the projects tab's command menu: the reports' period
// is the query's, so the command is offered and filters the projects.
TEST_F(PortalPagesTest, ActiveProjectsOfTheReportsPeriodFilterTheProjectsTab)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(form->Streams()->SetTab("Projecten"));
    QApplication::processEvents();
    auto* menu = form->findChild<QMenu*>("MenuProjectCommands");
    ASSERT_NE(menu, nullptr);
    QAction* active = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == "ActionProjectsSelectActive")
            active = a;
    ASSERT_NE(active, nullptr);
    emit menu->aboutToShow();
    ASSERT_TRUE(active->isEnabled()) << active->toolTip().toStdString();
    active->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->StatusText().startsWith("Filter actieve projecten"))
        << form->StatusText().toStdString();
    // The condition is kept as the filter text with filtering left off, and
    // every row is selected.
    Dataset& ds = form->Datamodule()->QueryTavo;
    EXPECT_TRUE(ds.Filter().startsWith("prnr")) << ds.Filter().toStdString();
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(form->ReportsWidgets().gridPage->DBGrid1->SelectedCount(), ds.RecordCount());
}

// The project overviews on the projects tab: the current projects, the
// user's own set from the selected rows (kept in the user settings and
// shown by "Mijn Projecten"), and its reset.
TEST_F(PortalPagesTest, ProjectOverviewsOfTheProjectsTab)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(form->Streams()->SetTab("Projecten"));
    QApplication::processEvents();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    ASSERT_GT(ds.RecordCount(), 1);
    const QString index = sandbox.tavodrive() + "/Index/";
    ui.AnswerMessage(mrOk); // the paths not found, if any

    portalAction(form, "ActionMakeProjectsCurrent")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(index + "indexcurrent.html"))
        << QDir(sandbox.tavodrive()).entryList().join(' ').toStdString();
    // The table shows the overview's projects, all of them selected.
    TDBGrid* grid = form->ReportsWidgets().gridPage->DBGrid1;
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(ds.Filter(), ProjectsOverviewFilter(TProjectsOverview::Current));
    ASSERT_GT(ds.RecordCount(), 1);
    EXPECT_EQ(grid->SelectedCount(), ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString status = ds.FieldText("s");
        EXPECT_TRUE(!status.isEmpty() && status < "X") << status.toStdString();
    }

    // Two selected projects become the user's set and overview.
    grid->ClearSelectedRows();
    ds.SetRecNo(1);
    const QString first = ds.FieldText("prnr");
    grid->SetCurrentRowSelected(true);
    ds.SetRecNo(2);
    const QString second = ds.FieldText("prnr");
    grid->SetCurrentRowSelected(true);
    ui.Clear();
    ui.AnswerMessage(mrOk);
    portalAction(form, "ActionProjectsMineMake")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyProjectsSet, first + "," + second);
    EXPECT_EQ(ds.RecordCount(), 2);
    QFile mine(index + "testuser.html");
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly)) << ui.MessageTexts().join('|').toStdString();
    const QString html = QString::fromUtf8(mine.readAll());
    EXPECT_EQ(html.count("<td><div class=\"logocontainer\">"), 2);
    EXPECT_TRUE(html.contains("Mijn projecten [PK]"));
    const tavotest::Parsed parsed = tavotest::parseHtml(html.split('\n'));
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
    QFile ini(LocalPath(ProgramSettings().ThisUser.Get().UserIniFilename));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains(("MyProjectsSet=" + first + "," + second).toUtf8()))
        << ProgramSettings().ThisUser.Get().UserIniFilename.toStdString();

    // "Mijn Projecten" shows the user's overview in the main browser.
    portalAction(form, "ActionMyProjectsShowVisualIndex")->trigger();
    QApplication::processEvents();
    TBrowserPage& browser = form->BrowserPage();
    if (browser.View() &&
        tavotest::waitUntil([&] { return browser.View()->URL().endsWith("testuser.html"); }, 15000)) {
        QTest::qWait(800);
        tavotest::saveScreenshot(*form, "my-projects-overview");
    }

    portalAction(form, "ActionMyProjectsReset")->trigger();
    EXPECT_TRUE(ProgramSettings().ThisUser.Get().MyProjectsSet.isEmpty());

    // Without a selection the two commands ask to reset their set. A change
    // of the user's settings made while that question waits is told once,
    // when it is made, and kept; a reset that is confirmed is told on its own.
    grid->ClearSelectedRows();
    for (const char* action : {"ActionProjectsWwwMake", "ActionProjectsMineMake"}) {
        SCOPED_TRACE(action);
        TUserSettings& user = ProgramSettings().ThisUser;
        user.Edit()->MyProjectsWwwSet = first;
        user.Edit()->MyProjectsSet = first;
        QStringList told;
        const auto counting = QObject::connect(&user, &TSettingsObject::changed, [&] {
            told << user.Get().MyInitials + "/" + user.Get().MyProjectsSet + "/" +
                        user.Get().MyProjectsWwwSet;
        });
        tavotest::MeanwhileAnswers answers;
        answers.Meanwhile([&] { user.Edit()->MyInitials = "XY"; }).AnswerMessage(mrOk);
        {
            ScopedUserInteraction scoped(&answers);
            portalAction(form, action)->trigger();
            QApplication::processEvents();
        }
        QObject::disconnect(counting);
        const bool www = QByteArray(action) == "ActionProjectsWwwMake";
        EXPECT_EQ(told,
                  (QStringList{"XY/" + first + "/" + first, www ? "XY/" + first + "/" : "XY//" + first}));
        EXPECT_EQ(user.Get().MyInitials, "XY");
        user.Edit()->MyInitials = "PK";
    }
    // With a selection the web set is made and told before the question
    // whether to publish it.
    ds.SetRecNo(1);
    grid->SetCurrentRowSelected(true);
    {
        TUserSettings& user = ProgramSettings().ThisUser;
        user.Edit()->MyProjectsWwwSet.clear();
        QStringList told;
        const auto counting = QObject::connect(&user, &TSettingsObject::changed, [&] {
            told << user.Get().MyInitials + "/" + user.Get().MyProjectsWwwSet;
        });
        tavotest::MeanwhileAnswers answers;
        answers.Meanwhile([&] { user.Edit()->MyInitials = "XY"; }).AnswerMessage(mrCancel);
        {
            ScopedUserInteraction scoped(&answers);
            portalAction(form, "ActionProjectsWwwMake")->trigger();
            QApplication::processEvents();
        }
        QObject::disconnect(counting);
        EXPECT_EQ(answers.MessageTexts(), QStringList{"\"Mijn Webprojecten\" index[1] wordt gepubliceerd"});
        EXPECT_EQ(told, (QStringList{"PK/" + first, "XY/" + first}));
    }
    form->close();
}

// The web access commands of the running program: the web index rebuilt from
// the web menu, the selected contacts made users of its focused menu, their
// keys read from the web users service over https into the project password
// list (a contact without a line keeps its bare address and its selection),
// and the lock of the web index.
TEST_F(PortalPagesTest, WebAccessOfTheContactsAndTheWebIndex)
{
    const QString https = qEnvironmentVariable("TAVO_TEST_HTTPS_URL");
    const QString root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
    if (https.isEmpty() || root.isEmpty())
        GTEST_SKIP() << "no test web servers (run scripts/test)";
    const QString folder = "webusers" + QString::number(QCoreApplication::applicationPid()) + "/";
    QDir().mkpath(root + "/" + folder + "companies/delinde_example/anna");
    {
        QFile line(root + "/" + folder + "companies/delinde_example/anna/login.txt");
        ASSERT_TRUE(line.open(QIODevice::WriteOnly));
        line.write("anna@delinde.example:$apr1$anna$hash\n");
    }
    qputenv("TAVO_COMPANIES_BASE_URL", (https + folder + "companies/").toUtf8());
    qputenv("TAVO_DOWNLOAD_CA_FILE", qgetenv("TAVO_TEST_HTTP_CA_FILE"));
    sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.txt").arg(kProject),
                      "Ontwerp\r\n\tVergunning\r\nUitvoering\r\n\tInstallaties\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    // The web index anew from the web menu, from the web index's popup.
    QAction* load = form->Portal().Command("VTnavFileSave")
                        ? form->findChild<QAction*>("ActionVTnavLoadMenuaccesTxt")
                        : nullptr;
    ASSERT_NE(load, nullptr);
    bool inPopup = false;
    for (QObject* holder : load->associatedObjects())
        inPopup = inPopup || holder != form->menuBar()->findChild<QMenu*>("MenuWebAccess");
    EXPECT_TRUE(inPopup);
    TLinkTree& index = form->Portal().WebIndex().tree;
    // "Open Default Webmenu": the saved web index deleted on Yes, the
    // default menu in its place.
    const QString dat = sandbox.writeFile(QString("Tavodrive/Tekst/%1/menuacces.dat").arg(kProject), "oud");
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionVTnavLoadDefault")->trigger();
    EXPECT_FALSE(QFile::exists(dat));
    ASSERT_FALSE(index.isEmpty());
    EXPECT_EQ(VTNodeField(index, index.firstNode()->firstChild(), kFieldTitle), "Home");
    ui.AnswerMessage(mrNo); // the default menu is not kept
    // Also reached from the import list's "Meer" menu.
    QAction* forward = form->findChild<QAction*>("ImportMenuacces");
    ASSERT_NE(forward, nullptr);
    ASSERT_TRUE(forward->isEnabled());
    forward->trigger();
    ASSERT_EQ(index.topCount(), 1);
    TVTNode* ontwerp = index.firstNode()->firstChild();
    ASSERT_NE(ontwerp, nullptr);
    EXPECT_EQ(VTNodeField(index, ontwerp, kFieldTitle), "Ontwerp");
    // The project item says what it is and when it was made.
    EXPECT_EQ(VTNodeField(index, index.firstNode(), kFieldDescription), "Project Omschrijving");
    EXPECT_TRUE(QRegularExpression(R"(^[A-Z][a-z]{2}, \d{1,2} [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d)")
                    .match(VTNodeField(index, index.firstNode(), kFieldDate))
                    .hasMatch())
        << VTNodeField(index, index.firstNode(), kFieldDate).toStdString();

    // Written back as the web menu from the web index's panel, its lines
    // shown in the work memo.
    QToolBox* navBar = form->ReportsWidgets().navBar;
    navBar->setCurrentIndex(0);
    ui.Clear();
    ui.AnswerMessage(mrYes); // overwrite menuacces.txt
    form->findChild<QAction*>("ActionVTnav2MenuAccesTxt")->trigger();
    EXPECT_EQ(navBar->currentWidget()->objectName(), "AdvNavBarPanelVTnav");
    const QString memo = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(memo.contains("\tVergunning")) << memo.toStdString();

    // Two contacts of the project, one with a key at the service.
    ASSERT_TRUE(form->Streams()->SetTab("Contacten"));
    QApplication::processEvents();
    Dataset& ds = form->Datamodule()->QueryTavo;
    TDBGrid* grid = form->ReportsWidgets().gridPage->DBGrid1;
    grid->ClearSelectedRows();
    QStringList chosen;
    for (int row = 1; row <= ds.RecordCount(); ++row) {
        ds.SetRecNo(row);
        const QString email = ds.FieldText("email");
        if (email == "anna@delinde.example" || email == "info@stevig.example") {
            grid->SetCurrentRowSelected(true);
            chosen << email;
        }
    }
    ASSERT_EQ(chosen.size(), 2) << "contacts of the demo";
    index.setFocusedNode(ontwerp);
    form->findChild<QAction*>("ActionWebmenuAddAccess")->trigger();
    ASSERT_NE(ontwerp->firstChild(), nullptr);
    EXPECT_EQ(VTNodeField(index, ontwerp->firstChild(), kFieldTitle), ".anna@delinde.example");
    EXPECT_EQ(VTNodeField(index, ontwerp->children[1].get(), kFieldTitle), ".info@stevig.example");

    // The keys: the dialog is accepted, no request is made now.
    auto* timer = new QTimer(form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            tavotest::saveScreenshot(*dialog, "webkeys-dialog");
            dialog->accept();
        }
    });
    timer->start();
    ui.AnswerMessage(mrCancel); // "Nu Sleutels aanvragen?"
    form->findChild<QAction*>("ActionWebusersload")->trigger();
    QFile list(web() + ".htpasswd");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(list.readAll(), "anna@delinde.example:$apr1$anna$hash\ninfo@stevig.example\n");
    EXPECT_EQ(grid->SelectedCount(), 1); // only the contact that still needs a password
    EXPECT_FALSE(ui.MessageTexts().join('|').contains("$apr1$"));

    // The web index's lock: anna's menu, her line only; a bare address
    // opens nothing.
    ui.Clear();
    ui.AnswerMessage(mrOk);
    form->findChild<QAction*>("ActionVTwebmenuLock")->trigger();
    EXPECT_EQ(ui.MessageTexts().value(0), "User <info@stevig.example> unknown in passwordlist !");
    QApplication::processEvents();
    EXPECT_EQ(uploadTargets(startup), QStringList({"ontwerp/.htaccess", "ontwerp/.htpasswd"}))
        << ui.MessageTexts().join('|').toStdString();
    // The queued lock's own password file.
    const auto queuedHtpasswd = [&startup] {
        QByteArray text;
        if (auto* ftp = startup.AuxiliaryForm<TFormTavoFTP>())
            for (const TUploadRow& row : ftp->list.view.rows)
                if (row.target.endsWith(".htpasswd")) {
                    QFile f(LocalPath(row.source));
                    text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
                }
        return text;
    };
    EXPECT_EQ(queuedHtpasswd(), "anna@delinde.example:$apr1$anna$hash\n");

    // The lock first brings the password list up to date with the web users
    // of the web index: once the service knows info's key, the lock takes it
    // and the project's list keeps it in place of the bare address.
    QDir().mkpath(root + "/" + folder + "companies/stevig_example/info");
    {
        QFile line(root + "/" + folder + "companies/stevig_example/info/login.txt");
        ASSERT_TRUE(line.open(QIODevice::WriteOnly));
        line.write("info@stevig.example:$apr1$info$hash\n");
    }
    ui.Clear();
    ui.AnswerMessage(mrOk);
    form->findChild<QAction*>("ActionVTwebmenuLock")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(ui.MessageTexts().join('|').contains("unknown in passwordlist"))
        << ui.MessageTexts().join('|').toStdString();
    list.close();
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), "anna@delinde.example:$apr1$anna$hash\ninfo@stevig.example:$apr1$info$hash\n");
    EXPECT_EQ(uploadTargets(startup), QStringList({"ontwerp/.htaccess", "ontwerp/.htpasswd"}));
    EXPECT_EQ(queuedHtpasswd(),
              "anna@delinde.example:$apr1$anna$hash\ninfo@stevig.example:$apr1$info$hash\n");
    EXPECT_FALSE(ui.MessageTexts().join('|').contains("$apr1$"));
    qunsetenv("TAVO_COMPANIES_BASE_URL");
    qunsetenv("TAVO_DOWNLOAD_CA_FILE");
    form->close();
}

// "Match Filename": the name of the import list's selected file, after its
// last ";", goes into the search box; without a selected file it says so.
TEST_F(PortalPagesTest, MatchFilenameSearchesForTheImportFilesName)
{
    const QString whole = sandbox.writeFile("scans/1001;Ontvangstbevestiging aanvraag.pdf", "%PDF");
    const QString other = sandbox.writeFile("scans/1001;Berekening fundering rev B.pdf", "%PDF");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* box = form->findChild<QComboBox*>("ComboboxTextSearch");
    ASSERT_NE(box, nullptr);
    ui.Clear();
    portalAction(form, "ActionMatchFilename1")->trigger();
    EXPECT_EQ(ui.MessageTexts(), QStringList({": niet gevonden"}));

    auto* imports = form->findChild<TImportList*>();
    ASSERT_NE(imports, nullptr);
    // A subject begins with the whole name: the whole name is searched;
    // otherwise its first word.
    for (const auto& [file, expected] : {std::pair{whole, QString("ontvangstbevestiging aanvraag")},
                                         std::pair{other, QString("berekening")}}) {
        imports->ListViewDrop()->clear();
        imports->ListViewDropAdd1File(file);
        ASSERT_EQ(imports->ListViewDrop()->topLevelItemCount(), 1);
        imports->ListViewDrop()->topLevelItem(0)->setSelected(true);
        portalAction(form, "ActionMatchFilename1")->trigger();
        EXPECT_EQ(box->currentText(), expected) << ui.MessageTexts().join('|').toStdString();
    }
    form->close();
}

// The hand-made keys: without a passwords note setting the user is told so;
// with one, the project's note is made on Yes and opened in the desktop's
// text program, as is the project password list after the generator page.
TEST_F(PortalPagesTest, PasswordsNoteAndKeyForgeOpenTheirFiles)
{
    // The note and the password list are new, so empty files.
    tavotest::DesktopHandler handler(sandbox, {"text/plain", "inode/x-empty", "application/x-zerosize"});
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ProgramSettings().ThisUser.Edit()->MyFtpPasswords.clear();
    ui.Clear();
    ui.AnswerMessage(mrOk);
    form->findChild<QAction*>("ActionPasswordsNote")->trigger();
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts()[0].startsWith("U heeft geen toegangrechten tot wachtwoorden."));

    ProgramSettings().ThisUser.Edit()->MyFtpPasswords = "K:\\Wachtwoorden\\%1 sleutels.txt";
    ui.AnswerMessage(mrYes);
    form->findChild<QAction*>("ActionPasswordsNote")->trigger();
    const QString note = sandbox.tavodrive() + "/Wachtwoorden/1001 sleutels.txt";
    EXPECT_TRUE(QFile::exists(note)) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(handler.waitForArguments(), QStringList({note}));

    qputenv("TAVO_HTPASSWD_GENERATOR_URL", "https://wachtwoorden.example/htpasswd");
    form->findChild<QAction*>("ActionWebmenuKeyEdit")->trigger();
    EXPECT_EQ(form->BrowserPage().UrlBox()->currentText(), "https://wachtwoorden.example/htpasswd");
    EXPECT_EQ(handler.waitForArguments(), QStringList({web() + ".htpasswd"}));
    qunsetenv("TAVO_HTPASSWD_GENERATOR_URL");
    form->close();
}

// "Selectie->XML" and "Alle Thema's publiceren (XML)" in the menu Portaal:
// the selected rows as a data packet named after the stream, queued when the
// user agrees; and one data file per theme of the stream, all queued, with
// the grid unfiltered afterwards.
TEST_F(PortalPagesTest, SelectionAndThemesAsXmlFromThePortalMenu)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Active());
    const int all = ds.RecordCount();
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    grid->SetCurrentRowSelected(true);
    ASSERT_TRUE(ds.Locate("nummer", "000002"));
    grid->SetCurrentRowSelected(true);

    QAction* xml = portalAction(form, "ActionpPublXml");
    ASSERT_NE(xml, nullptr);
    ui.AnswerMessage(mrOk); // "... geschreven. Ook publiceren ?"
    xml->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains(" geschreven. Ook publiceren ?"))
        << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(uploadTargets(startup), QStringList({"ingekomen.xml"}));
    auto* ftp = startup.AuxiliaryForm<TFormTavoFTP>();
    ASSERT_NE(ftp, nullptr);
    DataPacket packet;
    QString error;
    ASSERT_TRUE(LoadDataPacket(ftp->list.view.rows[0].source, packet, &error)) << error.toStdString();
    EXPECT_EQ(packet.rows.size(), 2);

    QAction* themes = portalAction(form, "ActionPublishAllThemesXML");
    ASSERT_NE(themes, nullptr);
    themes->trigger();
    QApplication::processEvents();
    const QStringList targets = uploadTargets(startup);
    ASSERT_FALSE(targets.isEmpty());
    int rows = 0;
    for (int i = 0; i < ftp->list.Count(); ++i) {
        const TUploadRow& row = ftp->list.view.rows[i];
        EXPECT_TRUE(row.target.startsWith("ingekomen_") && row.target.endsWith(".xml"))
            << row.target.toStdString();
        EXPECT_TRUE(QFile::exists(LocalPath(row.source))) << row.source.toStdString();
        ASSERT_TRUE(LoadDataPacket(row.source, packet, &error)) << error.toStdString();
        EXPECT_GT(packet.rows.size(), 0) << row.target.toStdString();
        rows += int(packet.rows.size());
    }
    EXPECT_GE(rows, 1);
    EXPECT_LE(rows, all * targets.size());
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.RecordCount(), all);
    form->close();
}

// "maak ImageLink" in the import list's menu "Meer": the record's picture
// centred on a page beside the record's documents, linking by the web
// addresses of the record's published copies; a record without a picture
// gets the message and no page.
TEST_F(PortalPagesTest, CenteredImagePageOfTheRecordsPicture)
{
    const QString folder = "Tavodrive/Ingekomen/1001 Woonhuis De Linde/";
    sandbox.writeFile(folder + "1001i000001 foto.jpg", "jpg");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    form->findChild<QAction*>("ActionIngekomen")->trigger();
    QApplication::processEvents();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(ds.Locate("nummer", "000001"));
    QApplication::processEvents();
    auto* imageLink = form->findChild<QAction*>("ActionCreateImageLink");
    ASSERT_NE(imageLink, nullptr);
    EXPECT_TRUE(imageLink->isEnabled());
    ui.AnswerMessage(mrOk);
    imageLink->trigger();
    QApplication::processEvents();
    const QString page =
        sandbox.tavodrive() + "/Ingekomen/1001 Woonhuis De Linde/1001b000001__LinkImage.html";
    ASSERT_TRUE(QFile::exists(page)) << ui.MessageTexts().join('|').toStdString()
                                     << QDir(sandbox.tavodrive() + "/Ingekomen/1001 Woonhuis De Linde/")
                                            .entryList()
                                            .join(' ')
                                            .toStdString();
    QFile in(page);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(in.readAll());
    const QString guid = ds.FieldText("docid").remove('{').remove('}');
    ASSERT_FALSE(guid.isEmpty());
    EXPECT_TRUE(html.contains("/1001/docs/" + guid + ".jpg\" width=\"100%\"")) << html.toStdString();
    EXPECT_TRUE(html.contains("target=\"_blank\""));
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Target:_blank"));
    const tavotest::Parsed parsed = tavotest::parseHtml(html.split('\n'));
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
    // The page as the main browser shows it, for a look by eye.
    TBrowserPage& browser = form->BrowserPage();
    form->resize(1200, 800);
    form->show();
    browser.WebBrowserMainBrowseLocalPage(page);
    if (browser.View() &&
        tavotest::waitUntil([&] { return browser.View()->URL().endsWith("LinkImage.html"); }, 15000)) {
        QTest::qWait(800);
        tavotest::saveScreenshot(*form, "centred-image-page");
    }

    ASSERT_TRUE(ds.Locate("nummer", "000002"));
    QApplication::processEvents();
    ui.AnswerMessage(mrOk);
    imageLink->trigger();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("No imagefile found"));
    form->close();
}

// "SelectedToBS" on the projects tab: one tile per selected project with its
// page and logo below the shared project pages' base, written to the
// overview file; off the projects tab nothing is written.
TEST_F(PortalPagesTest, TileOverviewOfTheSelectedProjects)
{
    // Markup in a description is text on the page.
    exec("UPDATE projstat SET promschr = CONCAT('<b>', promschr, '</b> & \\\"co\\\"') WHERE prnr <> '1001'");
    const QString overview = sandbox.tempDir() + "/overzicht/bsprojects.html";
    qputenv("TAVO_PROJECT_PAGES_BASE", "https://projecten.example/p");
    qputenv("TAVO_PROJECT_OVERVIEW_FILE", overview.toLocal8Bit());
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QAction* tiles = portalAction(form, "ActionDBGridSelectedToBS");
    ASSERT_NE(tiles, nullptr);
    tiles->trigger(); // on the documents stream
    EXPECT_FALSE(QFile::exists(overview));

    ASSERT_TRUE(form->Streams()->SetTab("Projecten"));
    QApplication::processEvents();
    Dataset& ds = form->Datamodule()->QueryTavo;
    ASSERT_GT(ds.RecordCount(), 1);
    TDBGrid* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_TRUE(ds.Locate("prnr", "1001"));
    grid->SetCurrentRowSelected(true);
    ds.Last();
    const QString last = ds.FieldText("prnr");
    grid->SetCurrentRowSelected(true);
    tiles->trigger();
    QApplication::processEvents();
    qunsetenv("TAVO_PROJECT_PAGES_BASE");
    qunsetenv("TAVO_PROJECT_OVERVIEW_FILE");
    QFile in(overview);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << ui.MessageTexts().join('|').toStdString();
    const QString html = QString::fromUtf8(in.readAll());
    EXPECT_EQ(html.count("class=\"thumbnail\""), 2) << html.toStdString();
    EXPECT_TRUE(html.contains("<a href=\"https://projecten.example/p/1001\"><p>1001</p>"));
    EXPECT_TRUE(html.contains("src=\"https://projecten.example/p/projectlogos/" + last + ".jpg\""));
    EXPECT_TRUE(html.contains("alt=\"1001 Woonhuis De Linde\""));
    EXPECT_TRUE(html.contains("&lt;b&gt;")) << html.toStdString();
    EXPECT_TRUE(html.contains("&lt;/b&gt; &amp; &quot;co&quot;")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>"));
    const tavotest::Parsed parsed = tavotest::parseHtml(html.split('\n'));
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();

    // The overview as the main browser shows it, for a look by eye.
    TBrowserPage& browser = form->BrowserPage();
    form->resize(1200, 800);
    form->show();
    if (browser.View() &&
        tavotest::waitUntil([&] { return browser.View()->URL().endsWith("bsprojects.html"); }, 15000)) {
        QTest::qWait(800);
        tavotest::saveScreenshot(*form, "selected-to-bs");
    }
    form->close();
}
