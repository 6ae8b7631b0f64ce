#pragma once

// The demo project's portal published to the test FTPS server and served by
// the test Apache that honours .htaccess, as an office's web host serves it:
// the demo's web templates, web index, publication settings and web user as
// scripts/run makes them, the site fetched back with lftp into the Apache's
// folder, pages read with curl. The Apache's folder is shared: tests using
// it take the resource lock "apache-site" (tests/CMakeLists.txt).

#include "mainwindow/ftpdemoprogram.h"

#include "ftppublisher/formtavoftp_ui.h"
#include "settings/globals.h"
#include "support/outsidereaders.h"
#include "webportal/demotrees.h"
#include "webportal/formpubl_ui.h"

#include <QAction>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace tavotest {

inline constexpr char kPortalProject[] = "1001 Woonhuis De Linde";

struct Answer
{
    int status = 0;
    QByteArray body;
    QString url; // where the redirects ended, the base of the page's links
};

// Runs an outside program; its exit code, standard output and error.
using Outcome = OutsideRun;
inline Outcome run(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    return RunToEnd(program, arguments, timeoutMs);
}

class PortalSiteFixture : public FtpDemoProgramTest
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
        const QString source = sourceDir();
        // The demo as scripts/run makes it: its web templates, its web
        // index on the web root, its publication settings and a password
        // for its web user.
        ASSERT_EQ(
            run("cp", {"-rn", source + "/webportal/demo-www/.", sandbox.tavodrive() + "/Templates/www/"})
                .code,
            0);
        const DbServer s = DbServer::fromEnvironment();
        QProcess dbsetup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVO_DBSETUP_PASSWORD", s.password);
        dbsetup.setProcessEnvironment(env);
        dbsetup.start(dbsetupProgram(),
                      {"--host", s.host, "--port", QString::number(s.port), "--database", databaseName(),
                       "--user", s.user, "--demo-trees", sandbox.tavodrive() + "/Tekst", "--web-root", site});
        ASSERT_TRUE(dbsetup.waitForFinished(60000));
        ASSERT_EQ(dbsetup.exitCode(), 0) << dbsetup.readAllStandardError().toStdString();
        writePublicationSettingsOfRunScript();
        password = QStringLiteral("w%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
        const Outcome hash = run("htpasswd", {"-nbB", tavo::kDemoWebUser, password});
        ASSERT_EQ(hash.code, 0) << hash.err.toStdString();
        sandbox.writeFile(QStringLiteral("Tavodrive/Publ/%1/.htpasswd").arg(kPortalProject),
                          hash.out.trimmed() + "\n");
        // The office's web host: the portal on the Apache's root, the
        // project folders there on its file system.
        QByteArray ini = NetworkSettingsIni(QString::number(s.port), databaseName());
        ini.replace("HttpWWWRoot=http://localhost/tavo", "HttpWWWRoot=" + site.toUtf8());
        // The test's own folder on the shared FTP server, also for a
        // program that reads it from the file.
        ini.replace("FTProot=/httpdocs/", "FTProot=" + base.toUtf8() + "/");
        ini.replace("MyCompanyWebDocsLocation=K:\\Publ",
                    "MyCompanyWebDocsLocation=" + siteRoot.toUtf8() + "/");
        sandbox.writeFile("Tavodrive/Appdata/netwtavo.ini", ini);
    }

    // The publication settings scripts/run gives each demo project.
    void writePublicationSettingsOfRunScript()
    {
        QFile script(sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(script.readAll());
        const qsizetype from = text.indexOf("put \"$drive/Publ/$p/tavopubl.ini\"");
        ASSERT_GT(from, 0) << "scripts/run writes no publication settings";
        const qsizetype begin = text.indexOf('\n', from) + 1;
        const qsizetype end = text.indexOf("\nINI\n", begin);
        ASSERT_GT(end, begin);
        sandbox.writeFile(QStringLiteral("Tavodrive/Publ/%1/tavopubl.ini").arg(kPortalProject),
                          text.mid(begin, end - begin).replace("\n", "\r\n").toUtf8() + "\r\n");
    }

    QString localWeb() const { return sandbox.tavodrive() + "/Publ/" + kPortalProject + "/"; }

    // "Portaal > Publiceren", the publication settings confirmed as they are.
    void publish(tavo::TFormPIndex& form)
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
            if (auto* settings = qobject_cast<tavo::TFormPubl*>(QApplication::activeModalWidget())) {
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
        const FtpServer server = FtpServer::fromEnvironment();
        const QString script =
            QStringLiteral("set ssl:ca-file \"%1\"; set ftp:ssl-force true; set ftp:ssl-protect-data true; "
                           "set ftp:list-options -a; set net:max-retries 2; open -u \"%2\",\"%3\" -p %4 %5; "
                           "mirror --no-perms \"%6/\" \"%7/\"")
                .arg(server.caFile, server.user, server.password, QString::number(server.port), server.host,
                     base, siteRoot);
        const Outcome fetched = run("lftp", {"-c", script});
        ASSERT_EQ(fetched.code, 0) << fetched.err.toStdString();
        ASSERT_EQ(run("cp", {"-rn", sourceDir() + "/webportal/siteroot/.", siteRoot + "/"}).code, 0);
        run("chmod", {"-R", "a+rX", siteRoot});
    }

    Answer get(const QString& url, bool asUser)
    {
        QTemporaryDir dir;
        QStringList args{"-s",         "-o", dir.path() + "/body", "-w", "%{http_code} %{url_effective}",
                         "--max-time", "30"};
        if (asUser)
            args << "-u" << QStringLiteral("%1:%2").arg(tavo::kDemoWebUser, password);
        const Outcome r = run("curl", args << "-L" << url);
        Answer a;
        a.status = r.out.left(r.out.indexOf(' ')).toInt();
        a.url = QString::fromUtf8(r.out.mid(r.out.indexOf(' ') + 1));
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

} // namespace tavotest
