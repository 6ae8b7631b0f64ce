// The demo project's portal as a visitor meets it: published through the
// program's own "Portaal > Publiceren" to the test FTPS server, fetched back
// with lftp and served by an Apache that honours .htaccess, as an office's
// web host does. Every internal link of every page resolves as a browser
// resolves it, the locked menu's pages and feeds ask for that menu's user,
// the documents' folder lists nothing, no public page or feed names a
// document of the locked menu (also not a page an earlier publish left
// outside the lock), and tidy finds no error in any page.

#include "mainwindow/ftpdemoprogram.h"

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

namespace {

const char kProject[] = "1001 Woonhuis De Linde";
// The menu the demo locks, as its folder on the server.
const char kLockedFolder[] = "1001/ingekomen";

struct Answer
{
    int status = 0;
    QByteArray body;
};

// Runs an outside program; its exit code, standard output and error.
struct Outcome
{
    int code = -1;
    QByteArray out, err;
};
Outcome run(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, arguments);
    Outcome r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "no answer in time";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

class PortalSiteTest : public tavotest::FtpDemoProgramTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("TAVO_TEST_APACHE_URL").isEmpty())
            GTEST_SKIP() << "TAVO_TEST_APACHE_URL is not set: no test Apache (run scripts/test)";
        FtpDemoProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        site = qEnvironmentVariable("TAVO_TEST_APACHE_URL");
        siteRoot = qEnvironmentVariable("TAVO_TEST_APACHE_ROOT");
        const QString source = tavotest::sourceDir();
        // The demo as scripts/run makes it: its web templates, its web
        // index on the web root, its publication settings and a password
        // for its web user.
        ASSERT_EQ(
            run("cp", {"-rn", source + "/webportal/demo-www/.", sandbox.tavodrive() + "/Templates/www/"})
                .code,
            0);
        const tavotest::DbServer s = tavotest::DbServer::fromEnvironment();
        QProcess dbsetup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVO_DBSETUP_PASSWORD", s.password);
        dbsetup.setProcessEnvironment(env);
        dbsetup.start(tavotest::dbsetupProgram(),
                      {"--host", s.host, "--port", QString::number(s.port), "--database", databaseName(),
                       "--user", s.user, "--demo-trees", sandbox.tavodrive() + "/Tekst", "--web-root", site});
        ASSERT_TRUE(dbsetup.waitForFinished(60000));
        ASSERT_EQ(dbsetup.exitCode(), 0) << dbsetup.readAllStandardError().toStdString();
        writePublicationSettingsOfRunScript();
        password = QStringLiteral("w%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
        const Outcome hash = run("htpasswd", {"-nbB", kDemoWebUser, password});
        ASSERT_EQ(hash.code, 0) << hash.err.toStdString();
        sandbox.writeFile(QStringLiteral("Tavodrive/Publ/%1/.htpasswd").arg(kProject),
                          hash.out.trimmed() + "\n");
        // The office's web host: the portal on the Apache's root, the
        // project folders there on its file system.
        QByteArray ini = tavotest::NetworkSettingsIni(QString::number(s.port), databaseName());
        ini.replace("HttpWWWRoot=http://localhost/tavo", "HttpWWWRoot=" + site.toUtf8());
        ini.replace("MyCompanyWebDocsLocation=K:\\Publ",
                    "MyCompanyWebDocsLocation=" + siteRoot.toUtf8() + "/");
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", ini);
    }

    // The publication settings scripts/run gives each demo project.
    void writePublicationSettingsOfRunScript()
    {
        QFile script(tavotest::sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        const qsizetype from = text.indexOf("put \"$drive/Publ/$p/tavopubl.ini\"");
        ASSERT_GT(from, 0) << "scripts/run writes no publication settings";
        const qsizetype begin = text.indexOf('\n', from) + 1;
        const qsizetype end = text.indexOf("\nINI\n", begin);
        ASSERT_GT(end, begin);
        sandbox.writeFile(QStringLiteral("Tavodrive/Publ/%1/tavopubl.ini").arg(kProject),
                          text.mid(begin, end - begin).replace("\n", "\r\n").toUtf8() + "\r\n");
    }

    QString localWeb() const { return sandbox.tavodrive() + "/Publ/" + kProject + "/"; }

    // "Portaal > Publiceren", the publication settings confirmed as they are.
    void publish(TFormPIndex& form)
    {
        QAction* command = nullptr;
        if (auto* menu = form.menuBar()->findChild<QMenu*>("MenuPortal"))
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String("ActionUpload"))
                    command = a;
        ASSERT_NE(command, nullptr);
        ASSERT_EQ(command->text(), "Publiceren");
        auto* timer = new QTimer(&form);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            if (auto* settings = qobject_cast<TFormPubl*>(QApplication::activeModalWidget())) {
                timer->stop();
                settings->accept();
            }
        });
        timer->start();
        command->trigger();
        delete timer;
        ASSERT_TRUE(ftp->LastUploadError.isEmpty()) << ftp->LastUploadError.toStdString() << "\n"
                                                    << ftp->Memo1->toPlainText().toStdString();
    }

    // The site as the server has it, in the Apache's folder beside the
    // site's common files.
    void fetchSite()
    {
        QDir(siteRoot).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(siteRoot));
        const tavotest::FtpServer server = tavotest::FtpServer::fromEnvironment();
        const QString script =
            QStringLiteral("set ssl:ca-file \"%1\"; set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                           "set ftp:list-options -a; set net:max-retries 2; open -u \"%2\",\"%3\" -p %4 %5; "
                           "mirror --no-perms \"%6/\" \"%7/\"")
                .arg(server.caFile, server.user, server.password, QString::number(server.port), server.host,
                     base, siteRoot);
        const Outcome fetched = run("lftp", {"-c", script});
        ASSERT_EQ(fetched.code, 0) << fetched.err.toStdString();
        ASSERT_EQ(run("cp", {"-rn", tavotest::sourceDir() + "/webportal/siteroot/.", siteRoot + "/"}).code,
                  0);
        run("chmod", {"-R", "a+rX", siteRoot});
    }

    Answer get(const QString& url, bool asUser)
    {
        QTemporaryDir dir;
        QStringList args{"-s", "-o", dir.path() + "/body", "-w", "%{http_code}", "--max-time", "30"};
        if (asUser)
            args << "-u" << QStringLiteral("%1:%2").arg(kDemoWebUser, password);
        const Outcome r = run("curl", args << "-L" << url);
        Answer a;
        a.status = r.out.toInt();
        QFile body(dir.path() + "/body");
        if (body.open(QIODevice::ReadOnly))
            a.body = body.readAll();
        return a;
    }

    // The published files below the project folder: "1001/..." paths.
    QStringList published(const QStringList& patterns) const
    {
        QStringList files;
        QDirIterator it(siteRoot + "/1001", patterns, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(siteRoot.size() + 1);
        files.sort();
        return files;
    }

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

    // The addresses a browser would follow or load from the page: href and
    // src attributes, and a feed's link and guid elements.
    static QStringList addresses(const QByteArray& text, bool feed)
    {
        static const QRegularExpression attribute(
            R"re(\b(?:href|src)\s*=\s*("([^"]*)"|'([^']*)'|([^\s>]+)))re",
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression element(R"re(<(?:link|guid)>([^<]*)</(?:link|guid)>)re");
        QStringList found;
        const QString page = QString::fromUtf8(text);
        for (auto it = (feed ? element : attribute).globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString value = feed ? m.captured(1) : m.captured(2) + m.captured(3) + m.captured(4);
            found << value.replace("&amp;", "&").trimmed();
        }
        return found;
    }

    QString site, siteRoot, password;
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
