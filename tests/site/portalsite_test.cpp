// The demo project's portal as a visitor meets it: published through the
// program's own "Portaal > Publiceren" to the test FTPS server, fetched back
// with lftp and served by an Apache that honours .htaccess, as an office's
// web host does. Every internal link of every page resolves as a browser
// resolves it, the locked menu's pages and feeds ask for that menu's user,
// the documents' folder lists nothing, no public page or feed names a
// document of the locked menu (also not a page an earlier publish left
// outside the lock), and tidy finds no error in any page.

#include "site/portalsitefixture.h"

#include "ftppublisher/formtavoftp_ui.h"
#include "settings/globals.h"
#include "webportal/demotrees.h"
#include "webportal/formpubl_ui.h"

#include <QAction>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using namespace tavo;
using tavotest::Answer;
using tavotest::Outcome;
using tavotest::run;

namespace {

// The menu the demo locks, as its folder on the server.
const char kLockedFolder[] = "1001/ingekomen";

class PortalSiteTest : public tavotest::PortalSiteFixture
{
protected:
    static bool locked(const QString& path) { return path.startsWith(QString(kLockedFolder) + '/'); }

    static QSet<QString> documentIds(const QByteArray& text)
    {
        static const QRegularExpression guid(
            "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
        QSet<QString> ids;
        for (auto it = guid.globalMatch(QString::fromUtf8(text)); it.hasNext();)
            ids.insert(it.next().captured().toUpper());
        return ids;
    }
};

} // namespace

TEST_F(PortalSiteTest, TheDemoPortalIsAWorkingSiteWithItsLockHolding)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = openOnServer(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    publish(*form);
    if (HasFatalFailure())
        return;

    // An earlier publish under another web menu left a locked page outside
    // the lock; the next publish takes it away again.
    const QString stale = localWeb() + "ontwerp$vergunning$index.html";
    ASSERT_TRUE(QFile::copy(localWeb() + "ingekomen$vergunning$index.html", stale));
    ASSERT_TRUE(ftp->IdFTP1.Connected() || ftp->IdFTP1.Connect());
    ASSERT_TRUE(ftp->IdFTP1.Upload(stale, base + "/1001/ontwerp/vergunning/index.html", true))
        << ftp->IdFTP1.LastError().toStdString();
    publish(*form);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(QFileInfo::exists(stale));
    fetchSite();
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(QFileInfo::exists(siteRoot + "/1001/ontwerp/vergunning/index.html"));

    const QStringList pages = published({"*.html", "*.htm"});
    const QStringList feeds = published({"*.xml"});
    for (const char* expected : {"1001/index.html", "1001/sitemap.html", "1001/home/index.html",
                                 "1001/ingekomen/vergunning/index.html", "1001/ingekomen/vergunning/rss.xml",
                                 "1001/uitgegaan/ontwerp/index.html", "1001/uitgegaan/ontwerp/rss.xml",
                                 "1001/ingekomen/.htaccess", "1001/ingekomen/.htpasswd"})
        EXPECT_TRUE(QFileInfo::exists(siteRoot + "/" + expected))
            << expected << " | " << pages.join(' ').toStdString();

    // A theme page shows where it lies: the breadcrumb of its web-index item.
    const QByteArray themePage = get(site + "1001/uitgegaan/ontwerp/index.html", false).body;
    const qsizetype bar = themePage.indexOf("<table class=\"breadcrumb\">");
    ASSERT_GE(bar, 0) << themePage.left(2000).toStdString();
    const QByteArray crumbs = themePage.mid(bar, themePage.indexOf("</table>", bar) - bar);
    EXPECT_TRUE(crumbs.contains("target=\"_parent\">Uitgegaan</a>")) << crumbs.toStdString();
    EXPECT_TRUE(crumbs.contains("Ontwerp")) << crumbs.toStdString();

    // The locked menu: every page and feed asks for its user and opens to him.
    int lockedFiles = 0;
    for (const QString& file : pages + feeds) {
        if (!locked(file))
            continue;
        ++lockedFiles;
        EXPECT_EQ(get(site + file, false).status, 401) << file.toStdString();
        EXPECT_EQ(get(site + file, true).status, 200) << file.toStdString();
    }
    EXPECT_GE(lockedFiles, 4) << pages.join(' ').toStdString();

    // Every internal address of every page and feed resolves, as a browser
    // reads it ("home\index.html" is "home/index.html").
    const QUrl origin(site);
    QStringList broken;
    QSet<QString> checked;
    QSet<QString> lockedDocuments, publicDocuments;
    for (const QString& file : pages + feeds) {
        const Answer page = get(site + file, true);
        ASSERT_EQ(page.status, 200) << file.toStdString();
        (locked(file) ? lockedDocuments : publicDocuments) |= documentIds(page.body);
        for (QString address : addresses(page.body, file.endsWith(".xml"))) {
            if (address.isEmpty() || address.startsWith('#'))
                continue;
            const QUrl target =
                QUrl(site + file).resolved(QUrl(address.replace('\\', '/'))).adjusted(QUrl::RemoveFragment);
            if (target.scheme() != "http" || target.host() != origin.host() || target.port() != origin.port())
                continue;
            const QString key = target.toString();
            if (checked.contains(key))
                continue;
            checked.insert(key);
            if (const int status = get(key, true).status; status != 200)
                broken << QStringLiteral("%1 -> %2 (%3)").arg(file, address).arg(status);
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
    EXPECT_GE(checked.size(), 10);

    // The documents' folder lists nothing; no public page or feed names a
    // document of the locked menu (the demo's documents each belong to one
    // menu only).
    const Answer docs = get(site + "1001/docs/", false);
    EXPECT_EQ(docs.status, 200);
    EXPECT_FALSE(docs.body.contains("Index of")) << docs.body.toStdString();
    EXPECT_TRUE(documentIds(docs.body).isEmpty()) << docs.body.toStdString();
    EXPECT_FALSE(lockedDocuments.isEmpty());
    EXPECT_FALSE(lockedDocuments.intersects(publicDocuments));
    QSet<QString> inDocs;
    for (const QString& file : QDir(siteRoot + "/1001/docs").entryList(QDir::Files))
        inDocs.insert(QFileInfo(file).completeBaseName().toUpper());
    for (const QString& id : lockedDocuments)
        EXPECT_TRUE(inDocs.contains(id))
            << "the locked menu's document " << id.toStdString() << " is not in docs/";

    // tidy finds no errors in any page.
    for (const QString& file : pages) {
        const Outcome tidy = run("tidy", {"-e", "-q", siteRoot + "/" + file});
        QStringList errors;
        for (const QString& line : QString::fromUtf8(tidy.err).split('\n'))
            if (line.contains("Error:"))
                errors << line;
        EXPECT_TRUE(errors.isEmpty()) << file.toStdString() << ":\n" << errors.join('\n').toStdString();
        EXPECT_LT(tidy.code, 2) << file.toStdString() << ": " << tidy.err.toStdString();
    }

    // For a look by eye: the front page and a theme page as a browser shows them.
    const QString shots = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        const QString browser = QStandardPaths::findExecutable("chromium");
        ASSERT_FALSE(browser.isEmpty()) << "chromium is missing (scripts/setup installs it)";
        const QList<std::pair<QString, QString>> views{
            {"1001/index.html", "site-frontpage"}, {"1001/uitgegaan/ontwerp/index.html", "site-themepage"}};
        for (const auto& [page, name] : views) {
            QTemporaryDir profile;
            const Outcome shot =
                run(browser, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                              "--user-data-dir=" + profile.path(), "--window-size=1280,800",
                              "--screenshot=" + shots + "/" + name + ".png", site + page});
            EXPECT_EQ(shot.code, 0) << shot.err.toStdString();
        }
    }
    cleanServer();
    form->close();
}
