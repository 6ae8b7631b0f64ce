// The web index taken to the test FTPS server through the running program:
// "Index naar Themalijst" shows the menu in the theme picker and, on OK,
// makes its folders and publishes its menu pages; "VTNavFtpDirsToMemo"
// lists and makes the folders the index names; the expert page's buttons.

#include "mainwindow/ftpdemoprogram.h"

#include "communication/auxdialogs_ui.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/webindexserver_ui.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "webportal/linktreedocument.h"
#include "webportal/treepanels_ui.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace tavo;

namespace {

class WebIndexServerTest : public tavotest::FtpDemoProgramTest
{
protected:
    // The program on the demo, its publisher on this test's FTP root; the
    // web index as the wizard makes it, its project item on the portal root.
    TFormPIndex* open(TTavoStartup& startup)
    {
        TFormPIndex* form = openOnServer(startup);
        if (!form || !ftp)
            return nullptr;
        ProgramSettings().ThisSystem.Edit()->HttpWWWroot = "https://portaal.example.nl/";
        TLinkTree& index = form->Portal().WebIndex().tree;
        index.clear();
        TVTNode* top = index.addChild(
            nullptr, TNodeData("1001 Woonhuis De Linde", {}, "https://portaal.example.nl/1001", {}));
        index.addChild(top, TNodeData("Home", {}, "home", {}));
        TVTNode* in = index.addChild(top, TNodeData("Ingekomen", {}, "ingekomen", {}));
        index.addChild(in, TNodeData("Vergunning", {}, "vergunning", {}));
        index.addChild(in, TNodeData("Constructie", {}, "constructie", {}));
        index.addChild(top, TNodeData("Uitgegaan", {}, "uitgegaan", {}));
        TVTNode* contacts = index.addChild(top, TNodeData("Contacten", {}, "contacten", {}));
        index.addChild(contacts, TNodeData(".opdrachtgever@example.nl", {}, ".opdrachtgever@example.nl", {}));
        return form;
    }

    bool onServer(const QString& path)
    {
        if (!ftp->IdFTP1.Connected())
            ftp->IdFTP1.Connect();
        if (path.endsWith(".html"))
            return ftp->IdFTP1.Size(base + path) >= 0;
        QList<FtpEntry> entries;
        return ftp->IdFTP1.List(base + path, entries);
    }

    // Answers the theme picker once, remembering what it offered.
    void answerPicker(QObject* owner, bool ok)
    {
        auto* timer = new QTimer(owner);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, ok] {
            auto* pick = qobject_cast<TFormThemePick*>(QApplication::activeModalWidget());
            if (!pick)
                return;
            timer->stop();
            offered.clear();
            for (QTreeWidgetItemIterator it(pick->TreeViewSel); *it; ++it)
                offered << (*it)->text(0);
            ok ? pick->accept() : pick->reject();
        });
        timer->start();
    }

    static QAction* popupCommand(TFormPIndex& form, const char* name)
    {
        auto* popup = form.findChild<QMenu*>("PopupMenuVTnav");
        auto* more = popup ? popup->findChild<QMenu*>("MenuVTnavExpert") : nullptr;
        if (!more)
            return nullptr;
        for (QAction* a : more->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }

    QStringList offered;
};

} // namespace

// Cancelling the picker sends nothing; OK makes the menu's folders and puts
// its frame pages on the server. The users of a locked menu are no entry.
TEST_F(WebIndexServerTest, IndexToThemeListShowsTheMenuAndPublishesItOnlyOnOk)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    QAction* command = popupCommand(*form, "VTnavToTreeview");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), "Index naar Themalijst");

    answerPicker(form, false);
    command->trigger();
    EXPECT_EQ(offered,
              QStringList({"Home", "Ingekomen", "Vergunning", "Constructie", "Uitgegaan", "Contacten"}));
    EXPECT_FALSE(onServer("/1001/ingekomen"));
    EXPECT_FALSE(onServer("/1001/indexm.html"));

    answerPicker(form, true);
    command->trigger();
    for (const char* path : {"/1001/home", "/1001/ingekomen/vergunning", "/1001/ingekomen/constructie",
                             "/1001/uitgegaan", "/1001/contacten", "/1001/index.html", "/1001/indexm.html",
                             "/1001/indexleft.html", "/1001/ingekomen/index.html"})
        EXPECT_TRUE(onServer(path)) << path << " | " << ftp->Memo1->toPlainText().toStdString();
    EXPECT_FALSE(onServer("/1001/contacten/.opdrachtgever@example.nl"));
    EXPECT_TRUE(ui.MessageTexts().join('|').contains("Finished publishing"))
        << ui.MessageTexts().join('|').toStdString();

    // a server that cannot be reached: the run is not told as finished
    const tavotest::FtpServer server = tavotest::FtpServer::fromEnvironment();
    ftp->IdFTP1.Disconnect();
    ftp->SetFtpSettings("127.0.0.1:1", server.user,
                        TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding), "/");
    ui.Clear();
    answerPicker(form, true);
    command->trigger();
    EXPECT_FALSE(ui.MessageTexts().contains("Finished publishing"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(ui.MessageTexts().contains("Publiceren van de menupagina's niet gelukt"));
    ftp->SetFtpSettings(QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user,
                        TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding), "/");
    cleanServer();
    form->close();
}

// The folders the index names become server paths in Memo1 and are made;
// a link of another site is listed but gets no folder.
TEST_F(WebIndexServerTest, FtpDirsToMemoListsAndMakesTheIndexFolders)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    TLinkTree& index = form->Portal().WebIndex().tree;
    index.addChild(index.firstNode(),
                   TNodeData("Elders", QString(), "https://elders.example.org/map", QString()));
    QAction* command = popupCommand(*form, "VTNavFtpDirsToMemo");
    ASSERT_NE(command, nullptr);
    command->trigger();
    auto* memo = form->findChild<QPlainTextEdit*>("Memo1");
    ASSERT_NE(memo, nullptr);
    const QStringList shown = memo->toPlainText().split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(shown.contains(base + "/1001/ingekomen/vergunning")) << shown.join(' ').toStdString();
    EXPECT_TRUE(shown.contains("https://elders.example.org/map")) << shown.join(' ').toStdString();
    QStringList sorted = shown;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
    for (const char* path :
         {"/1001/ingekomen/vergunning", "/1001/ingekomen/constructie", "/1001/uitgegaan", "/1001/contacten"})
        EXPECT_TRUE(onServer(path)) << path;
    cleanServer();
    form->close();
}

// The expert page's web-index buttons: "CreateWebmenu" still warns that it
// should not be needed, then publishes the menu pages without asking.
TEST_F(WebIndexServerTest, ExpertButtonsReachTheWebIndexCommands)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = open(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    form->EnsureExpertTab();
    for (const char* name : {"BtnVTtavo2MenuTree", "CreateWebmenu", "BtnDlgThemeTreeTest"})
        EXPECT_NE(form->findChild<QPushButton*>(name), nullptr) << name;
    // For a look by eye: the web index's popup with its new groups.
    const QString shots = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        auto* popup = form->findChild<QMenu*>("PopupMenuVTnav");
        popup->popup(QPoint(10, 10));
        popup->grab().save(shots + "/webindex-popup.png");
        for (const char* name :
             {"MenuVTnavPublish", "MenuVTnavExpert", "MenuVTnavVerouderd", "MenuVTnavExtra"}) {
            auto* sub = popup->findChild<QMenu*>(name);
            sub->popup(QPoint(10, 10));
            sub->grab().save(shots + "/webindex-" + name + ".png");
            sub->hide();
        }
        popup->hide();
    }
    ui.Clear();
    form->findChild<QPushButton*>("CreateWebmenu")->click();
    EXPECT_TRUE(ui.MessageTexts().contains("ButtonCreateWebmenuclick zou niet moeten"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(onServer("/1001/indexm.html"));

    answerPicker(form, true);
    form->findChild<QPushButton*>("BtnVTtavo2MenuTree")->click();
    EXPECT_TRUE(onServer("/1001/ingekomen/vergunning"));
    EXPECT_FALSE(offered.isEmpty());
    cleanServer();
    form->close();
}
