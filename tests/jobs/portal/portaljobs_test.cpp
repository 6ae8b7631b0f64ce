// The project portal published as the office does it on the demo: in `tavo`
// "Portaal > Publiceren" lists the portal's files in the publisher window
// and "Remote publiceren" hands them to `tavopubl`, which runs as a process
// of its own, unattended, sends them to the test FTPS server and opens the
// portal. The site is then read as a visitor reads it from the test Apache:
// crawled from the portal's index over HTTP, every link of every page
// resolves, and the locked menu's pages ask for a password (401 without the
// demo web user, 200 with it) while the others are open to all.

#include "site/portalsitefixture.h"

#include "foundation/desktophandler.h"
#include "foundation/pathtemplates.h"
#include "foundation/tcrypt.h"
#include "ftppublisher/formtavoftp_ui.h"
#include "mainwindow/tavoprocess.h"
#include "settings/tavouser.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTreeWidget>

using namespace tavo;

namespace {

class PortalJobTest : public tavotest::PortalSiteFixture
{
protected:
    void SetUp() override
    {
        PortalSiteFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The user's FTP account as scripts/run sets it for the demo's
        // publishing target (TAVO_RUN_PUBLISH=1), on the test server.
        const tavotest::FtpServer server = tavotest::FtpServer::fromEnvironment();
        const QString ini = sandbox.tavodrive() + "/Appdata/Users/testuser/TAVO/tavo.ini";
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::Append)) << ini.toStdString();
        file.write(QStringLiteral("[FTP]\r\nFtpsite=%1:%2\r\nFtpUser=%3\r\nFTPpassword=%4\r\nFtpDir=/\r\n"
                                  "FtpTls=1\r\nFtpCaFile=%5\r\n")
                       .arg(server.host)
                       .arg(server.port)
                       .arg(server.user, TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding),
                            server.caFile)
                       .toUtf8());
    }

    // The page's addresses on the site itself, resolved as a browser
    // resolves them, without their fragments.
    QStringList links(const QString& url, const QByteArray& body) const
    {
        const QUrl origin(site);
        QStringList found;
        for (QString address : addresses(body, url.endsWith(".xml"))) {
            if (address.isEmpty() || address.startsWith('#'))
                continue;
            const QUrl target =
                QUrl(url).resolved(QUrl(address.replace('\\', '/'))).adjusted(QUrl::RemoveFragment);
            if (target.scheme() == "http" && target.host() == origin.host() && target.port() == origin.port())
                found << target.toString();
        }
        return found;
    }
};

// A page or feed of the site (a folder's address is its index page), not a
// document, picture or style sheet.
bool isPage(const QString& url)
{
    const QString name = QUrl(url).path().section('/', -1);
    return !name.contains('.') || name.endsWith(".html") || name.endsWith(".htm") || name.endsWith(".xml");
}

// The page's file on the site: "1001/home" is "1001/home/index.html".
QString pageFile(const QString& path)
{
    if (path.section('/', -1).contains('.'))
        return path;
    return (path.endsWith('/') ? path : path + '/') + "index.html";
}

} // namespace

TEST_F(PortalJobTest, PublishTheProjectPortalInTheBackgroundAndOpenIt)
{
    // The desktop's browser, which the publisher opens the portal in.
    tavotest::DesktopHandler browser(sandbox, {"x-scheme-handler/http", "text/html"});
    // `tavo` of this build, with the publisher in its folder.
    SetExeFileName(tavotest::tavoProgramFile());
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = openOnServer(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    // The user lets the publisher window wait for a choice.
    ftp->CheckBoxCloseWhenReady->setChecked(false);
    publish(*form);
    if (HasFatalFailure())
        return;
    QApplication::processEvents();
    ASSERT_TRUE(ftp->isVisible());
    const int files = ftp->ListViewFilenames->topLevelItemCount();
    EXPECT_GT(files, 5);
    tavotest::saveScreenshot(*ftp, "job-portal-publisher");

    // "Remote publiceren": the list handed over, tavopubl started.
    QPushButton* remote = ftp->findChild<QPushButton*>("BtnRemotePublish");
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(remote->isEnabled()) << remote->toolTip().toStdString();
    const QString log = localWeb() + "publlog.txt";
    QFile::remove(log);
    remote->click();
    EXPECT_TRUE(ui.MessageTexts().contains("Remote publiceren:1001"))
        << ui.MessageTexts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(localWeb() + "PublRemote.ini"));

    // tavopubl, on its own, ends by opening the portal in the browser.
    const QStringList opened = browser.waitForArguments(180000);
    QFile logFile(log);
    const QString logText =
        logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : "<no log>";
    ASSERT_EQ(opened, QStringList{site + "1001"}) << logText.toStdString();
    // Its log: connected, every listed file sent.
    EXPECT_TRUE(logText.contains("Connected to:" + tavotest::FtpServer::fromEnvironment().host))
        << logText.toStdString();
    EXPECT_EQ(logText.count(QRegularExpression("\\d Upload ")), files) << logText.toStdString();
    EXPECT_FALSE(logText.contains("mislukt") || logText.contains("!!")) << logText.toStdString();

    // ---- the site as a visitor finds it ----
    fetchSite();
    if (HasFatalFailure())
        return;
    QStringList queue{opened.first() + "/index.html"};
    QSet<QString> seen(queue.begin(), queue.end());
    QHash<QString, QString> linkedFrom;
    QStringList broken, locked, open;
    while (!queue.isEmpty()) {
        const QString url = queue.takeFirst();
        const tavotest::Answer visitor = get(url, false);
        const tavotest::Answer user = visitor.status == 401 ? get(url, true) : visitor;
        if (user.status != 200) {
            broken << QStringLiteral("%1 (%2), linked on %3")
                          .arg(url)
                          .arg(user.status)
                          .arg(linkedFrom.value(url));
            continue;
        }
        if (!isPage(url))
            continue;
        (visitor.status == 401 ? locked : open) << pageFile(url.mid(site.size()));
        for (const QString& next : links(user.url, user.body))
            if (!seen.contains(next)) {
                seen.insert(next);
                linkedFrom.insert(next, url);
                queue << next;
            }
    }
    QStringList all(seen.begin(), seen.end());
    all.sort();
    SCOPED_TRACE(all.join('\n').toStdString());
    EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
    EXPECT_GE(seen.size(), 10) << open.join(' ').toStdString();
    // The menu the demo locks asks for its user, page and feed; the rest is open.
    EXPECT_FALSE(locked.isEmpty()) << open.join(' ').toStdString();
    for (const QString& page : locked)
        EXPECT_TRUE(page.startsWith("1001/ingekomen/")) << page.toStdString();
    for (const QString& page : open)
        EXPECT_FALSE(page.startsWith("1001/ingekomen/")) << page.toStdString();
    for (const char* page : {"1001/index.html", "1001/home/index.html", "1001/sitemap.html"})
        EXPECT_TRUE(open.contains(page)) << page << "\n" << open.join('\n').toStdString();
    EXPECT_TRUE(locked.contains("1001/ingekomen/vergunning/index.html")) << locked.join('\n').toStdString();
    EXPECT_EQ(get(site + "1001/ingekomen/vergunning/index.html", false).status, 401);
    cleanServer();
    form->close();
}
