// Publishing the demo project's portal to the test FTPS server through the
// running program: every page and document of the upload list arrives
// byte-identical where the site expects it; a second publish sends the
// pages again but no document whose server copy is newer, a changed
// document goes again.

#include "mainwindow/ftpdemoprogram.h"
#include "support/ownftpserver.h"

#include "database/datamoduletavo.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/tcrypt.h"
#include "ftppublisher/forminfo_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "ftppublisher/uploadrun.h"
#include "mainwindow/publishactions_ui.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/tavouser.h"
#include "webportal/linktreedocument.h"
#include "webportal/portalpublishing_ui.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>

using namespace tavo;

namespace {

class PortalPublishTest : public tavotest::FtpDemoProgramTest
{
protected:
    void SetUp() override
    {
        FtpDemoProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        sandbox.writeFile("Tavodrive/Tekst/1001 Woonhuis De Linde/menuacces.txt",
                          "Ingekomen\r\n\tVergunning\r\n\tConstructie\r\n\tOntwerp\r\n"
                          "Uitgegaan\r\n\tOntwerp\r\n\tConstructie\r\n");
        sandbox.writeFile("Tavodrive/Templates/www/#home$index.html",
                          "<!DOCTYPE html>\n<html><head><title>#PRNR#</title></head><body>\n"
                          "#UL_CLASS=\"NAVBAR-NAV\"#\n</body></html>\n");
        sandbox.writeFile("Tavodrive/Templates/www/panorama.jpg", "panorama");
    }

    // The program on the demo, its publisher on the test server's account
    // with an FTP root of this test alone, publishing at once.
    TFormPIndex* open(TTavoStartup& startup,
                      tavotest::FtpServer server = tavotest::FtpServer::fromEnvironment())
    {
        TFormPIndex* form = openOnServer(startup, server);
        if (!form || !ftp)
            return nullptr;
        ProgramSettings().ThisPubl.PublItemsIndex = 3;
        ProgramSettings().ThisPubl.PublSitemapIndex = 3;
        ProgramSettings().ThisPubl.PublMainpageIndex = 1;
        ProgramSettings().ThisPubl.PublLockIndex = 0;
        return form;
    }

    int publish(TFormPIndex& form)
    {
        auto* publishing = form.findChild<TPortalPublishing*>("PortalPublishing");
        EXPECT_NE(publishing, nullptr);
        return publishing ? publishing->PublishProject(false) : -1;
    }

    // Where a row of the upload list lies on the server.
    QString serverPath(const TUploadRow& row) const
    {
        const QString project = base + "/1001";
        return IsUploadDocumentFile(row.source) ? project + "/docs/" + row.target
                                                : project + "/" + row.target;
    }

    QByteArray serverBytes(const QString& path)
    {
        QTemporaryDir dir;
        const QString local = dir.path() + "/copy";
        if (!ftp->IdFTP1.Connected())
            ftp->IdFTP1.Connect();
        if (!ftp->IdFTP1.Download(path, local))
            return "<missing: " + ftp->IdFTP1.LastError().toUtf8() + ">";
        QFile f(local);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Every row of the list is on the server, byte for byte.
    void expectServerHoldsTheList()
    {
        for (const TUploadRow& row : ftp->list.view.rows) {
            QFile local(LocalPath(row.source));
            ASSERT_TRUE(local.open(QIODevice::ReadOnly)) << row.source.toStdString();
            EXPECT_EQ(serverBytes(serverPath(row)), local.readAll()) << serverPath(row).toStdString();
        }
    }

    QStringList selectedDocuments() const
    {
        QStringList docs;
        for (const TUploadRow& row : ftp->list.view.rows)
            if (row.selected && IsUploadDocumentFile(row.source))
                docs << row.target;
        return docs;
    }
};

} // namespace

TEST_F(PortalPublishTest, TheDemoProjectArrivesWholeAndTheNextPublishSendsOnlyNewerDocuments)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    ASSERT_GT(publish(*form), 0) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString();
    ASSERT_GT(ftp->list.SelectedCount(), 0) << ui.MessageTexts().join('|').toStdString() << "\n"
                                            << ftp->Memo1->toPlainText().toStdString();
    expectServerHoldsTheList();
    // The progress window told the steps and is gone again.
    ASSERT_NE(FormInfo(), nullptr);
    const QString progress = FormInfo()->Memo1->toPlainText();
    EXPECT_TRUE(progress.startsWith("Start publiceren")) << progress.toStdString();
    EXPECT_TRUE(progress.contains("Uploadlist gereed.")) << progress.toStdString();
    EXPECT_FALSE(FormInfo()->isVisible());
    EXPECT_EQ(FormInfo()->windowTitle(), "Publiceren..");
    // For a look by eye: the site as the server has it.
    const QString shots = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        for (const TUploadRow& row : ftp->list.view.rows) {
            const QString copy = shots + "/published" + serverPath(row).mid(base.size());
            QDir().mkpath(QFileInfo(copy).absolutePath());
            QFile f(copy);
            if (f.open(QIODevice::WriteOnly))
                f.write(serverBytes(serverPath(row)));
        }
    QStringList targets;
    int documents = 0;
    for (const TUploadRow& row : ftp->list.view.rows) {
        targets << row.target;
        documents += IsUploadDocumentFile(row.source) ? 1 : 0;
    }
    // The theme pages of the menus, their feeds, the site's pages and the
    // letters of the themes.
    for (const char* page : {"ingekomen/vergunning/index.html", "ingekomen/vergunning/rss.xml",
                             "ingekomen/constructie/index.html", "uitgegaan/ontwerp/index.html", "index.html",
                             "indexleft.html", "home/index.html", "sitemap.html"})
        EXPECT_TRUE(targets.contains(page)) << page << " not in " << targets.join(' ').toStdString();
    EXPECT_GE(documents, 3) << targets.join(' ').toStdString();

    // The documents are older than their server copies by two days: the
    // next publish sends the pages, not the documents.
    for (const TUploadRow& row : ftp->list.view.rows)
        if (IsUploadDocumentFile(row.source)) {
            QFile f(LocalPath(row.source));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
    ASSERT_GT(publish(*form), 0);
    EXPECT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString();
    EXPECT_TRUE(selectedDocuments().isEmpty()) << selectedDocuments().join(' ').toStdString();

    // One letter changed since: that one goes, with its new content.
    const QString letter = sandbox.tavodrive() + "/Ingekomen/1001 Woonhuis De Linde/1001i000001.txt";
    {
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("gewijzigd\n");
    }
    ASSERT_GT(publish(*form), 0);
    EXPECT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString();
    const QStringList sent = selectedDocuments();
    ASSERT_EQ(sent.size(), 1) << sent.join(' ').toStdString();
    EXPECT_EQ(serverBytes(base + "/1001/docs/" + sent[0]), "gewijzigd\n");
    cleanServer();
    form->close();
}

// The server drops every connection in the middle of a run (it is killed
// and started again): the run fails and says so; the next run sends what
// the server lacks and the server ends complete.
TEST_F(PortalPublishTest, ARunCutOffByTheServerIsCompletedByTheNextRun)
{
    const tavotest::OwnFtpServer own(tavotest::sourceDir());
    ASSERT_TRUE(own.Started());
    const tavotest::FtpServer server = own.Server();
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup, server);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();

    int transfers = 0;
    ftp->IdFTP1.SetTransferBoundary([&](bool begin) {
        ftp->progressbarupdate();
        if (begin && ++transfers == 5)
            own.Restart();
    });
    const QByteArray before = own.Pid();
    publish(*form);
    ASSERT_GE(transfers, 5);
    ASSERT_NE(own.Pid(), before) << "the server was not cut off";
    // Either the run says it failed, or it took up the new connection and
    // the server holds everything already.
    if (ftp->LastUploadError.isEmpty())
        expectServerHoldsTheList();

    ftp->IdFTP1.SetTransferBoundary([&](bool) { ftp->progressbarupdate(); });
    ASSERT_GT(publish(*form), 0);
    EXPECT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString();
    expectServerHoldsTheList();
    form->close();
}

// "Webstructuur maken": the folders of the web menu are made on the server
// below the project's folder.
TEST_F(PortalPublishTest, WebStructureMakesTheMenuFoldersOnTheServer)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    form->findChild<QAction*>("ActionWebCreateMenuDirs")->trigger();
    QApplication::processEvents();
    for (const char* dir : {"/1001/ingekomen", "/1001/ingekomen/vergunning", "/1001/uitgegaan/ontwerp"}) {
        QList<FtpEntry> entries;
        EXPECT_TRUE(ftp->IdFTP1.List(base + dir, entries)) << dir << " " << form->StatusText().toStdString();
    }
    cleanServer();
    form->close();
}

// "Depubliceren": the published files of the selected record leave the
// server's documents folder; the others stay. Without a selection nothing
// is deleted.
TEST_F(PortalPublishTest, DepublishingTakesOnlyTheSelectedRecordsDocumentsOffTheServer)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_GT(publish(*form), 0) << ui.MessageTexts().join('|').toStdString();
    ASSERT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString();
    auto serverDocs = [this] {
        QStringList names;
        if (!ftp->IdFTP1.Connected())
            ftp->IdFTP1.Connect();
        ftp->IdFTP1.NameList(base + "/1001/docs", names);
        return names;
    };
    const QStringList before = serverDocs();

    // a record of the grid whose document is on the server
    Dataset& query = form->Datamodule()->QueryTavo;
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    int row = -1;
    QString file;
    for (int r = 0; r < query.RecordCount() && row < 0; ++r) {
        query.SetRecNo(r + 1);
        const QString id = GuidStrBare(query.FieldText("docid"));
        for (const QString& name : before)
            if (!id.isEmpty() && name.startsWith(id + '.', Qt::CaseInsensitive)) {
                row = r;
                file = name;
            }
    }
    ASSERT_GE(row, 0) << before.join(' ').toStdString();

    auto* unpublish = form->findChild<QAction*>("ActionUnPublish");
    ASSERT_NE(unpublish, nullptr);
    grid->ClearSelectedRows();
    unpublish->trigger();
    EXPECT_EQ(serverDocs(), before);
    EXPECT_EQ(ftp->ListViewDocs->topLevelItemCount(), before.size());

    query.SetRecNo(row + 1);
    grid->SetCurrentRowSelected(true);
    unpublish->trigger();
    QStringList expected = before;
    expected.removeAll(file);
    EXPECT_EQ(serverDocs(), expected);
    cleanServer();
    form->close();
}

// "Index Maak webmappen" makes the web index's folders below the project;
// "Ftp-Directory" names the folder without a password.
TEST_F(PortalPublishTest, WebIndexFoldersAreMadeAndTheFtpAddressHoldsNoPassword)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* actions = form->findChild<TPublishActions*>("PublishActions");
    ASSERT_NE(actions, nullptr);
    const QStringList folders = actions->ActionWebVTnavCreateDirsExecute();
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_TRUE(folders.contains(base + "/1001/docs")) << folders.join(' ').toStdString();
    if (!ftp->IdFTP1.Connected())
        ftp->IdFTP1.Connect();
    for (const QString& dir : folders) {
        QList<FtpEntry> entries;
        EXPECT_TRUE(ftp->IdFTP1.List(dir, entries)) << dir.toStdString();
    }

    const auto server = tavotest::FtpServer::fromEnvironment();
    const QString address = actions->ActionFtpDirPrnr2Execute();
    EXPECT_EQ(
        address,
        QStringLiteral("ftps://%1@%2:%3%4/1001").arg(server.user, server.host).arg(server.port).arg(base));
    EXPECT_FALSE(address.contains(server.password));
    cleanServer();
    form->close();
}

// The SQL memo's text runs as the free SQL of the "Database" stream on its
// double click; a faulty text is reported and the program goes on.
TEST_F(PortalPublishTest, DoubleClickOnTheSqlMemoRunsItsSql)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* memo = form->findChild<QPlainTextEdit*>("MemoSql");
    ASSERT_NE(memo, nullptr);
    auto doubleClick = [memo] {
        const QPointF at(5, 5);
        QMouseEvent click(QEvent::MouseButtonDblClick, at, memo->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &click);
    };
    memo->setPlainText("select * from projstat where prnr = '1001'");
    doubleClick();
    Dataset& query = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(query.Active()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(form->Streams()->Tabname(), "Database");
    EXPECT_TRUE(form->StatusText().startsWith("result in ")) << form->StatusText().toStdString();

    ui.Clear();
    memo->setPlainText("selec niets");
    doubleClick();
    EXPECT_FALSE(query.Active());
    EXPECT_FALSE(ui.MessageTexts().isEmpty());

    // "Documentatie" in the Help menu: the table docinfo, unfiltered.
    QSqlQuery insert(db());
    ASSERT_TRUE(
        insert.exec("INSERT INTO docinfo (onderwerp, tekst) VALUES ('Archiveren', 'Zo archiveer je')"));
    query.SetFilter("prnr = '9999'");
    query.SetFiltered(true);
    QAction* docInfo = form->findChild<QAction*>("ActionDocInfo");
    ASSERT_NE(docInfo, nullptr);
    bool inHelp = false;
    for (QAction* top : form->menuBar()->actions())
        inHelp = inHelp || (top->text() == "&Help" && top->menu()->actions().contains(docInfo));
    EXPECT_TRUE(inHelp);
    docInfo->trigger();
    ASSERT_TRUE(query.Active()) << ui.MessageTexts().join('|').toStdString();
    EXPECT_FALSE(query.Filtered());
    EXPECT_EQ(query.RecordCount(), 1);
    ASSERT_NE(query.FindField("onderwerp"), nullptr);
    EXPECT_EQ(query.FindField("onderwerp")->AsString(), "Archiveren");
    EXPECT_EQ(form->Streams()->Tabname(), "Database");
    form->close();
}

// "SiteMap maken": the sitemap of the web menu from the template, published
// on Yes.
TEST_F(PortalPublishTest, SitemapOfTheWebMenuIsWrittenAndPublishedOnYes)
{
    sandbox.writeFile("Tavodrive/Templates/www/#sitemap.html",
                      "<html><head><title>#TITLE#</title></head><body>#UNNUMBEREDLIST#</body></html>");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* actions = form->findChild<TPublishActions*>("PublishActions");
    ASSERT_NE(actions, nullptr);
    ui.AnswerMessage(mrYes);
    const QString file = actions->ActionPublishSiteMapExecute();
    ASSERT_FALSE(file.isEmpty()) << ui.MessageTexts().join('|').toStdString();
    QFile local(LocalPath(file));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    const QByteArray page = local.readAll();
    EXPECT_TRUE(page.contains("<title>Sitemap: ")) << page.toStdString();
    EXPECT_TRUE(page.contains("Vergunning")) << page.toStdString();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains(" geschreven. Ook publiceren ?"));
    EXPECT_EQ(serverBytes(base + "/1001/sitemap.html"), page);
    cleanServer();
    form->close();
}

// The selected rows as a data packet named after the stream, published on
// OK; the theme box's entries onto the clipboard.
TEST_F(PortalPublishTest, SelectionAsXmlIsPublishedAndThemesAreCopied)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* actions = form->findChild<TPublishActions*>("PublishActions");
    ASSERT_NE(actions, nullptr);
    Dataset& query = form->Datamodule()->QueryTavo;
    ASSERT_TRUE(query.Active());
    auto* grid = form->findChild<TDBGrid*>("DBGrid1");
    query.First();
    grid->ClearSelectedRows();
    grid->SetCurrentRowSelected(true);
    ui.AnswerMessage(mrOk);
    const QString file = actions->ActionPublishXMLExecute();
    ASSERT_FALSE(file.isEmpty()) << ui.MessageTexts().join('|').toStdString();
    QFile local(LocalPath(file));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    const QByteArray xml = local.readAll();
    EXPECT_TRUE(xml.contains("<DATAPACKET")) << xml.left(200).toStdString();
    EXPECT_EQ(xml.count("<ROW "), 1) << xml.toStdString();
    EXPECT_EQ(serverBytes(base + "/1001/" + QFileInfo(LocalPath(file)).fileName()), xml);

    // the column picker of the table page, on the grid's columns
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    EXPECT_TRUE(actions->ActionPublishGridSettingExecute());

    const QStringList themes = actions->ActionCopyThemesToClipboardExecute();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), themes.join('\n'));
    cleanServer();
    form->close();
}

// "Project publiceren" in one step: the home page edited first (the project
// has none), the web menu's folders and frame pages, the home files and the
// side menu, uploaded at once; every listed file arrives byte for byte.
TEST_F(PortalPublishTest, OneStepPublishingSendsTheClassicPortal)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* publishing = form->findChild<TPortalPublishing*>("PortalPublishing");
    ASSERT_NE(publishing, nullptr);
    int logoDialogs = 0;
    auto* timer = new QTimer(form);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, form, [&logoDialogs] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++logoDialogs;
            dialog->accept();
        }
    });
    timer->start();
    ui.AnswerMessage(mrNo); // the web menu file stays as it is
    QToolBox* navBar = form->ReportsWidgets().navBar;
    ASSERT_NE(navBar, nullptr);
    navBar->setCurrentIndex(0);
    publishing->ActionPublishProject->trigger();
    timer->stop();
    QApplication::processEvents();
    EXPECT_EQ(logoDialogs, 1);
    // The road starts on the web index's panel.
    ASSERT_NE(navBar->currentWidget(), nullptr);
    EXPECT_EQ(navBar->currentWidget()->objectName(), "AdvNavBarPanelVTnav");
    QStringList targets;
    for (const TUploadRow& row : ftp->list.view.rows)
        targets << row.target;
    for (const char* target :
         {"home/index.html", "index.html", "indexleft.html", "ingekomen/vergunning/index.html"})
        EXPECT_TRUE(targets.contains(target)) << target << " in " << targets.join(' ').toStdString();
    EXPECT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString();
    expectServerHoldsTheList();
    QList<FtpEntry> entries;
    EXPECT_TRUE(ftp->IdFTP1.List(base + "/1001/uitgegaan/ontwerp", entries)); // the menu's folders

    // "Wizzard publiceren": the web index saved, the web menu written anew
    // from it, the side menu made, then the same road.
    ui.Clear();
    ui.AnswerMessage(mrYes); // overwrite menuacces.txt
    timer->start();
    EXPECT_TRUE(publishing->WebmenuPublishWizzard()) << ui.MessageTexts().join('|').toStdString();
    timer->stop();
    EXPECT_TRUE(QFile::exists(sandbox.tavodrive() + "/Tekst/1001 Woonhuis De Linde/menuacces.dat"));
    // The road ends on the project's website.
    EXPECT_TRUE(form->BrowserPage().UrlBox()->currentText().endsWith("/1001"))
        << form->BrowserPage().UrlBox()->currentText().toStdString();
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("saved: ")) << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString();
    cleanServer();
    form->close();
}

// The publish command leaves the upload list as earlier commands filled it;
// it writes the web menu from the web index first, after asking when the
// file says otherwise, and a menu that would put a locked menu's pages
// outside its lock stops it before anything is built. On the web index's
// "Contacten" it publishes the contact page instead.
TEST_F(PortalPublishTest, PublishKeepsTheListWritesTheWebMenuFirstAndRefusesOneThatBreaksALock)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TLinkTree& index = form->Portal().WebIndex().tree;
    index.clear();
    TVTNode* top =
        index.addChild(nullptr, TNodeData("1001 Woonhuis De Linde", {}, "http://localhost/tavo/1001", {}));
    TVTNode* in = index.addChild(top, TNodeData("Ingekomen", {}, "ingekomen", {}));
    index.addChild(in, TNodeData(".opdrachtgever@example.nl", {}, ".opdrachtgever@example.nl", {}));
    index.addChild(in, TNodeData("Vergunning", {}, "vergunning", {}));
    TVTNode* contacts = index.addChild(top, TNodeData("Contacten", {}, "contacten", {}));
    const QString menuFile = sandbox.tavodrive() + "/Tekst/1001 Woonhuis De Linde/menuacces.txt";
    const QString oldMenu = "Ontwerp\r\n\tVergunning\r\n";
    sandbox.writeFile("Tavodrive/Tekst/1001 Woonhuis De Linde/menuacces.txt", oldMenu.toUtf8());
    const QString extra = sandbox.writeFile("Tavodrive/Publ/1001 Woonhuis De Linde/extra.html", "<p>x</p>");
    ftp->list.UploadlistAdd(extra, "extra.html");

    // Kept, the lock would break: refused, nothing built.
    ui.AnswerMessage(mrNo);
    EXPECT_EQ(publish(*form), -1);
    const QString said = ui.MessageTexts().join('|');
    EXPECT_TRUE(said.contains("bestaat: overschrijven ?")) << said.toStdString();
    EXPECT_TRUE(said.contains("wijkt af van de webindex")) << said.toStdString();
    EXPECT_TRUE(said.contains("Vergunning -> ontwerp/vergunning/index.html")) << said.toStdString();
    EXPECT_EQ(ftp->list.Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() +
                                   "/Publ/1001 Woonhuis De Linde/ontwerp$vergunning$index.html"));

    // Overwritten: the menu is the web index's, the pages lie behind the lock.
    ui.Clear();
    ui.AnswerMessage(mrYes);
    ASSERT_GT(publish(*form), 0) << ui.MessageTexts().join('|').toStdString();
    QFile menu(menuFile);
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(menu.readAll())
                    .contains("Ingekomen\r\n\t.opdrachtgever@example.nl\r\n\tVergunning"));
    QStringList targets;
    for (const TUploadRow& row : ftp->list.view.rows)
        targets << row.target;
    EXPECT_TRUE(targets.contains("extra.html")) << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains("ingekomen/vergunning/index.html")) << targets.join(' ').toStdString();
    EXPECT_FALSE(targets.contains("ontwerp/vergunning/index.html"));
    // Asked again only when the file says otherwise.
    ui.Clear();
    ASSERT_GT(publish(*form), 0);
    EXPECT_FALSE(ui.MessageTexts().join('|').contains("overschrijven"))
        << ui.MessageTexts().join('|').toStdString();

    // "Contacten" focused: the contact page, no publication settings (the
    // key request that follows it is closed).
    index.setFocusedNode(contacts);
    ui.Clear();
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start();
    EXPECT_EQ(publish(*form), 0);
    closer.stop();
    EXPECT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Publ/1001 Woonhuis De Linde/contacten$index.html"))
        << ui.MessageTexts().join('|').toStdString();
    cleanServer();
    form->close();
}
