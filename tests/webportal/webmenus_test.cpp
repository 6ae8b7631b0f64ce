// Web menus and their locks: menuacces.txt of the web index, the walk over
// the user entries, password lines chosen by the exact user name, lock files
// that no project text can add a directive to, and a real Apache on loopback
// that reads the pair: a locked menu answers 401 without a password and
// with another user's, 200 with the right user's.

#include "webportal/webmenus.h"

#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"
#include "support/sandbox.h"
#include "webportal/linktree.h"
#include "webportal/themepages.h"

#include <QMap>
#include <memory>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Builds a small web index: one project with four menus below it. Titles that begin with "." are
// user entries of the menu they stand under. Just two menus have users, which is why the lock
// tests expect two locks from this tree.
class WebMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project = add(nullptr, "1001 Woonhuis De Linde");
        ontwerp = add(project, "Ontwerp fase");
        add(ontwerp, ".an@firm.nl");
        add(ontwerp, ".Piet@firm.nl");
        add(ontwerp, "Vergunning");
        uitvoering = add(project, "Uitvoering");
        add(uitvoering, ".jan@firm.nl");
        add(project, "Tekeningen/oud");
        add(project, "Nieuws");
    }
    TVTNode* add(TVTNode* parent, const QString& title)
    {
        // The link is the first word of the title in lower case: "Ontwerp fase" gives "ontwerp"
        // and "1001 Woonhuis De Linde" gives "1001", the same form as the server folders expected
        // in the lock tests.
        return tree.addChild(parent, TNodeData(title, "", title.section(' ', 0, 0).toLower(), ""));
    }
    TLinkTree tree{TLinkTree::Kind::WebIndex};
    TVTNode* project = nullptr;
    TVTNode* ontwerp = nullptr;
    TVTNode* uitvoering = nullptr;
};

} // namespace

TEST_F(WebMenusTest, MenuAccessListHasOneTabPerLevelBelowTheProject)
{
    // The project's own title is left out. Its menus start at the margin, and their users and
    // submenus follow with one tab.
    EXPECT_EQ(VTnavMenuAccesLines(tree),
              QStringList({"Ontwerp fase", "\t.an@firm.nl", "\t.Piet@firm.nl", "\tVergunning", "Uitvoering",
                           "\t.jan@firm.nl", "Tekeningen/oud", "Nieuws"}));

    tavotest::Sandbox sandbox;
    const QString file = "K:\\Tekst\\1001\\menuacces.txt";
    QString status;
    // The file does not exist yet, so the save succeeds with an empty confirmation callback.
    ASSERT_TRUE(VTnav2MenuAccesTxt(tree, file, {}, &status));
    EXPECT_EQ(status, "Selectie opgeslagen als " + file);
    // Over an existing file only after a yes.
    add(project, "Extra");
    // The callback answers no, so the save must return false and leave the file alone. The tree
    // already holds "Extra", which would show up in the file if it were rewritten.
    EXPECT_FALSE(VTnav2MenuAccesTxt(
        tree, file, [](const QString&) { return false; }, &status));
    EXPECT_EQ(status, file + " kon niet opgeslagen worden!");
    QFile in(LocalPath(file));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_FALSE(in.readAll().contains("Extra"));
}

TEST_F(WebMenusTest, EachUserGetsOnlyTheLineOfExactlyTheirName)
{
    // jan has a line, an has none: an's menu must not take jan's line.
    const QStringList passwords = {"jan@firm.nl:$2y$05$jjj", "PIET@firm.nl:$2y$05$ppp",
                                   "jansen@firm.nl:$2y$05$sss"};
    // A lock is made for each menu with user entries, also when some of its users have no password
    // line.
    const QList<TMenuLock> locks = VTnewsHtaccessCreate(tree, passwords, {});
    ASSERT_EQ(locks.size(), 2);
    EXPECT_EQ(locks[0].serverDir, "1001/ontwerp");
    // The leading dot is dropped, while order and spelling follow the menu.
    EXPECT_EQ(locks[0].users, QStringList({"an@firm.nl", "Piet@firm.nl"}));
    // Names are compared without regard to case, so "Piet" finds "PIET"; the line itself is copied
    // as the password list spells it.
    EXPECT_EQ(locks[0].htpasswd, QStringList({"PIET@firm.nl:$2y$05$ppp"}));
    EXPECT_EQ(locks[0].unknownUsers, QStringList({"an@firm.nl"}));
    EXPECT_EQ(locks[1].serverDir, "1001/uitvoering");
    EXPECT_EQ(locks[1].htpasswd, QStringList({"jan@firm.nl:$2y$05$jjj"}));
    // No password list, no lock.
    EXPECT_TRUE(VTnewsHtaccessCreate(tree, {}, {}).isEmpty());
}

TEST_F(WebMenusTest, LockFilesTakeNoDirectiveFromProjectTexts)
{
    THtaccessSettings settings;
    // The quote would end the AuthName value and the line break would start a directive of its
    // own. The expected text has both removed, leaving the words harmlessly inside one quoted
    // string.
    settings.title = "1001 Woonhuis\"\r\nRequire all granted\r\n#";
    settings.webDocsLocation = "/srv/www/";
    const QString text = HtAccessText(settings, "1001/ontwerp");
    EXPECT_EQ(text, "AuthType Basic\nAuthName \"1001 WoonhuisRequire all granted#\"\n"
                    "AuthUserFile \"/srv/www/1001/ontwerp/.htpasswd\"\nRequire valid-user\n");
    // A template takes the place of the built-in text. #SERVERDIR# becomes 1001/ontwerp, and
    // #PATH# becomes the documents location and that folder joined: /srv/www/1001/ontwerp.
    settings.templateText = "# #SERVERDIR# of #MYCOMPANYWEBDOCSLOCATION#\nAuthUserFile #PATH#/.htpasswd\n";
    EXPECT_EQ(HtAccessText(settings, "1001/ontwerp"),
              "# 1001/ontwerp of /srv/www/\nAuthUserFile /srv/www/1001/ontwerp/.htpasswd\n");

    // The files and their upload targets below the project folder.
    tavotest::Sandbox sandbox;
    TUploadList upload;
    QString error;
    const QList<TMenuLock> locks = VTnewsHtaccessCreate(tree, {"an@firm.nl:$2y$05$aaa"}, settings);
    // Two locks with two files each give 4. The lock of "Uitvoering" counts too, although jan has
    // no password line here.
    EXPECT_EQ(WriteMenuLocks(locks, "K:\\Temp", &upload, &error), 4) << error.toStdString();
    QStringList targets;
    for (const TUploadRow& row : upload.view.rows)
        targets << row.target;
    // Targets are relative to the project folder, so the leading "1001/" of the server folder is
    // gone.
    EXPECT_EQ(targets, QStringList({"ontwerp/.htaccess", "ontwerp/.htpasswd", "uitvoering/.htaccess",
                                    "uitvoering/.htpasswd"}));
    // The local name is the server path with "$" for each slash, which lets the equally named
    // files of several menus lie in one folder.
    QFile an(LocalPath("K:\\Temp\\1001$ontwerp$.htpasswd"));
    ASSERT_TRUE(an.open(QIODevice::ReadOnly));
    EXPECT_EQ(an.readAll(), "an@firm.nl:$2y$05$aaa\n");
}

namespace {

// An Apache of the test's own on a free loopback port, reading .htaccess in
// its document root.
class ApacheServer
{
public:
    // The start command leaves Apache running in the background, so a test that ends early on a
    // failed assertion still needs this to stop it. The temporary folder with the configuration is
    // removed after this body has run.
    ~ApacheServer() { stop(); }
    static QString program()
    {
        // With folders given, findExecutable looks in those and not in PATH. An empty result means
        // that Apache was not found.
        return QStandardPaths::findExecutable("apache2", {"/usr/sbin", "/usr/local/sbin"});
    }
    bool start(const QString& docRoot)
    {
        QProcess freeport;
        // The helper script prints a port number on standard output, which is read as text and
        // converted.
        freeport.start(QStringLiteral(TAVO_SCRIPTS_DIR_WEB) + "/freeport");
        freeport.waitForFinished(10000);
        port = QString::fromLatin1(freeport.readAllStandardOutput()).trimmed().toInt();
        const QString modules = "/usr/lib/apache2/modules/";
        QString conf;
        // The module name fills two places: "auth_basic" gives auth_basic_module and
        // mod_auth_basic.so. The access rules and password directives used below depend on these
        // modules.
        for (const char* m :
             {"mpm_prefork", "authz_core", "authn_core", "authn_file", "auth_basic", "authz_user"})
            conf += QStringLiteral("LoadModule %1_module %2mod_%1.so\n").arg(m, modules);
        // Process file, log and mutex all go into the temporary folder, apart from those of an
        // Apache already on the machine, and the server listens on loopback alone.
        conf += QStringLiteral("ServerName localhost\nListen 127.0.0.1:%1\nPidFile %2/httpd.pid\n"
                               "ErrorLog %2/error.log\nMutex file:%2\nDocumentRoot %3\n")
                    .arg(port)
                    .arg(m_state.path(), docRoot);
        // As root Apache serves as the web user; the files are readable by all.
        conf += "User www-data\nGroup www-data\n";
        // AllowOverride AuthConfig is what makes Apache obey the password directives in .htaccess
        // below the document root. With None there, as for the rest of the file system, the lock
        // files would be ignored and locked menus would open for everybody.
        conf += QStringLiteral("<Directory />\nAllowOverride None\nRequire all denied\n</Directory>\n"
                               "<Directory %1>\nAllowOverride AuthConfig\nRequire all granted\n</Directory>\n"
                               // As every Apache installation keeps them: the lock files are never served.
                               "<Files \".ht*\">\nRequire all denied\n</Files>\n")
                    .arg(docRoot);
        QFile file(m_state.path() + "/httpd.conf");
        if (!file.open(QIODevice::WriteOnly) || file.write(conf.toUtf8()) < 0)
            return false;
        // Closing flushes the buffered text to disk before Apache reads it.
        file.close();
        QProcess apache;
        apache.start(program(), {"-f", file.fileName(), "-k", "start"});
        apache.waitForFinished(20000);
        // Errors in the configuration can be printed before the error log is opened, so they are
        // kept here for log().
        m_output = apache.readAllStandardError();
        m_started = apache.exitCode() == 0;
        // A successful start command does not mean that the port answers yet. This asks up to 50
        // times with 100 ms between; any HTTP status counts as an answer, since status() gives 0
        // just when there is none.
        for (int i = 0; m_started && i < 50 && status("/") == 0; ++i)
            QThread::msleep(100);
        return m_started;
    }
    void stop()
    {
        // Without a successful start, or after an earlier stop, there is nothing to do, so an
        // explicit stop and the destructor can follow each other.
        if (!m_started)
            return;
        QProcess apache;
        // The same configuration file leads the command to the process file of this server and not
        // to another one. The wait below lasts at most 100 times 50 ms, about 5 seconds.
        apache.start(program(), {"-f", m_state.path() + "/httpd.conf", "-k", "stop"});
        apache.waitForFinished(20000);
        // The server is gone when it has taken its process file away.
        for (int i = 0; i < 100 && QFile::exists(m_state.path() + "/httpd.pid"); ++i)
            QThread::msleep(50);
        m_started = false;
    }
    // The HTTP status of the path, with a user and password when given; 0
    // when nothing answered.
    int status(const QString& path, const QString& user = {}, const QString& password = {}) const
    {
        // Curl discards the page and prints just the status code. Without a connection it prints
        // 000, which converts to 0; if curl can't be run, the output is empty and gives 0 as well.
        QStringList args = {"-s", "-o", "/dev/null", "-w", "%{http_code}"};
        if (!user.isEmpty())
            args << "-u" << user + ":" + password;
        args << QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
        QProcess curl;
        curl.start("curl", args);
        curl.waitForFinished(20000);
        return curl.readAllStandardOutput().trimmed().toInt();
    }
    QString log() const
    {
        QFile f(m_state.path() + "/error.log");
        // What the start command printed comes first, then the error log if it can be opened.
        return m_output + (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    }
    int port = 0;

private:
    QTemporaryDir m_state;
    QString m_output;
    bool m_started = false;
};

// A password line as the web server expects it, made by htpasswd with the
// password on standard input (never on a command line).
QString passwordLine(const QString& user, const QString& password)
{
    QProcess htpasswd;
    // With -n the line is printed instead of stored, -i reads the password from standard input and
    // -B asks for bcrypt, which gives lines that begin "user:$2y$".
    htpasswd.start("htpasswd", {"-niB", user});
    htpasswd.waitForStarted();
    htpasswd.write(password.toUtf8() + "\n");
    // The end of input tells htpasswd that the password is complete.
    htpasswd.closeWriteChannel();
    htpasswd.waitForFinished(20000);
    // The newline is cut off because the lines are joined with newlines again when the lock file
    // is written.
    return QString::fromUtf8(htpasswd.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(WebMenusTest, ApacheOnLoopbackOpensALockedMenuOnlyForItsOwnUsers)
{
    if (ApacheServer::program().isEmpty())
        GTEST_FAIL() << "apache2 is not installed (scripts/setup installs it)";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // QTemporaryDir makes a folder that only its owner may enter. When the test runs as root,
    // Apache serves as www-data, which needs read and search rights from here down.
    QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    const QString docRoot = root.path() + "/htdocs";
    for (const char* dir : {"/1001/ontwerp", "/1001/uitvoering", "/1001/nieuws"}) {
        ASSERT_TRUE(QDir().mkpath(docRoot + dir));
        QFile page(docRoot + dir + "/index.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>menu</body></html>\n");
    }
    // an and jan each have a password; an's menu is "Ontwerp", jan's "Uitvoering".
    const QStringList passwords = {passwordLine("an@firm.nl", "an-geheim"),
                                   passwordLine("jan@firm.nl", "jan-geheim")};
    // If htpasswd is missing or fails, the line is empty; stopping here keeps that from looking
    // like a fault in the locks.
    ASSERT_TRUE(passwords[0].startsWith("an@firm.nl:$2y$")) << passwords[0].toStdString();
    THtaccessSettings settings;
    settings.title = "1001 Woonhuis \"De Linde\"";
    // AuthUserFile is built from this location plus the server folder, so it must be the real
    // document root, with its closing slash.
    settings.webDocsLocation = docRoot + "/";
    const QList<TMenuLock> locks = VTnewsHtaccessCreate(tree, passwords, settings);
    ASSERT_EQ(locks.size(), 2);
    for (const TMenuLock& lock : locks) {
        // Both files of a lock go straight into the menu's folder, where Apache looks for
        // .htaccess and where AuthUserFile points.
        for (const auto& [name, text] : {std::pair{QString(".htaccess"), lock.htaccess},
                                         std::pair{QString(".htpasswd"), lock.htpasswd.join('\n') + '\n'}}) {
            QFile f(docRoot + "/" + lock.serverDir + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
    }
    // The capital X gives search rights to folders without making the plain files executable.
    QProcess::execute("chmod", {"-R", "a+rX", root.path()});

    ApacheServer apache;
    ASSERT_TRUE(apache.start(docRoot)) << apache.log().toStdString();
    // The menu without a lock is the control: it shows that the server serves pages at all, so the
    // 401 answers below come from the lock files.
    EXPECT_EQ(apache.status("/1001/nieuws/index.html"), 200) << apache.log().toStdString();
    EXPECT_EQ(apache.status("/1001/ontwerp/index.html"), 401);
    EXPECT_EQ(apache.status("/1001/ontwerp/index.html", "an@firm.nl", "an-geheim"), 200)
        << apache.log().toStdString();
    // jan's password does not open an's menu, nor a wrong one.
    EXPECT_EQ(apache.status("/1001/ontwerp/index.html", "jan@firm.nl", "jan-geheim"), 401);
    // A known name with another user's password must fail too, since the name alone proves
    // nothing.
    EXPECT_EQ(apache.status("/1001/ontwerp/index.html", "an@firm.nl", "jan-geheim"), 401);
    EXPECT_EQ(apache.status("/1001/uitvoering/index.html", "jan@firm.nl", "jan-geheim"), 200);
    // The lock files themselves are never served.
    EXPECT_NE(apache.status("/1001/ontwerp/.htpasswd", "an@firm.nl", "an-geheim"), 200);
}

TEST(WebMenuFolders, ServerFoldersComeFromCleanedMenuPathsOnly)
{
    QStandardItemModel menu;
    auto* stream = new QStandardItem("Ingekomen post");
    stream->appendRow(new QStandardItem("Brieven"));
    stream->appendRow(new QStandardItem("../../etc/passwd"));
    stream->appendRow(new QStandardItem("x/../../y"));
    menu.appendRow(stream);
    menu.appendRow(new QStandardItem("docs"));
    menu.appendRow(new QStandardItem("C:\\Windows"));
    const QStringList folders = PublishCreateTreeDirs("/www/1001/", menu);
    // "../.." begins with "." like a user entry: no folder at all.
    ASSERT_EQ(folders.size(), 4) << folders.join(' ').toStdString();
    // A folder takes the first word of the title in lower case, and the parent comes before its
    // submenu.
    EXPECT_EQ(folders[0], "/www/1001/ingekomen");
    EXPECT_EQ(folders[1], "/www/1001/ingekomen/brieven");
    for (const QString& f : folders) {
        // The base folder is cut off first, so the checks look just at the part that comes from
        // menu titles.
        const QString below = f.mid(QString("/www/1001/").size());
        EXPECT_FALSE(below.contains("..") || below.contains('\\') || below.contains(':')) << f.toStdString();
        // The menu is two levels deep, so one slash is the most a folder may have; the slashes in
        // "x/../../y" must not add levels.
        EXPECT_LE(below.count('/'), 1) << f.toStdString();
    }
}

// ---- the older lock, from menuacces.txt ----

namespace {

// Writes the text as a menu file and loads it through the real reader. The caller owns the
// returned model, and the tests here put it in a unique_ptr.
QStandardItemModel* menuOf(const QString& text, tavotest::Sandbox& sandbox)
{
    sandbox.writeFile("menu/menuacces.txt", text.toUtf8());
    auto* menu = new QStandardItemModel;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(LoadWebmenu(sandbox.root() + "/menu/menuacces.txt", *menu));
    return menu;
}

} // namespace

TEST_F(WebMenusTest, LockFromTheMenuFileEqualsTheLockFromTheWebIndex)
{
    // The same site as the web index of the fixture, as menuacces.txt.
    tavotest::Sandbox sandbox;
    std::unique_ptr<QStandardItemModel> menu(menuOf(VTnavMenuAccesLines(tree).join('\n'), sandbox));
    const QStringList passwords = {"jan@firm.nl:$2y$05$jan", "an@firm.nl:$2y$05$an",
                                   "jansen@firm.nl:$2y$05$js"};
    THtaccessSettings settings;
    settings.title = "1001 Woonhuis";
    const QList<TMenuLock> fromIndex = VTnewsHtaccessCreate(tree, passwords, settings);
    // The menu file starts below the project, so the project folder has to be passed separately as
    // "1001".
    const QList<TMenuLock> fromFile = MenuaccesHtaccessCreate(*menu, "1001", passwords, settings);
    // Equal sizes are required before the loop uses one index for both lists.
    ASSERT_EQ(fromFile.size(), fromIndex.size());
    for (int i = 0; i < fromFile.size(); ++i) {
        EXPECT_EQ(fromFile[i].serverDir, fromIndex[i].serverDir);
        EXPECT_EQ(fromFile[i].htaccess, fromIndex[i].htaccess);
        EXPECT_EQ(fromFile[i].htpasswd, fromIndex[i].htpasswd);
        EXPECT_EQ(fromFile[i].unknownUsers, fromIndex[i].unknownUsers);
    }
    EXPECT_EQ(fromFile[0].htpasswd, QStringList({"an@firm.nl:$2y$05$an"}));
    // Piet stands in the menu but has no line in this password list, so he is reported instead of
    // locked in.
    EXPECT_EQ(fromFile[0].unknownUsers, QStringList({"Piet@firm.nl"}));
}

TEST(MenuAccessLock, MenusWithOnlyUsersDeeperMenusAndTheProjectFolder)
{
    tavotest::Sandbox sandbox;
    // The user at the margin belongs to no menu and so locks the project folder itself.
    // "Uitvoering" has submenus but no users of its own and gets no lock, whereas "Bouw fase"
    // below it does: three locks in all.
    std::unique_ptr<QStandardItemModel> menu(
        menuOf(".top@firm.nl\n"
               "Ontwerp\n\t.an@firm.nl\n\t.bare@firm.nl\n"
               "Uitvoering\n\tBouw fase\n\t\t.jan@firm.nl\n\t\t.an@firm.nl\n\t\tWeek 1\n"
               "Nieuws\n",
               sandbox));
    // A bare address is a user whose password is not known yet: it opens
    // nothing, so it never enters a lock.
    const QStringList passwords = {"jan@firm.nl:J", "an@firm.nl:A", "top@firm.nl:T", "bare@firm.nl",
                                   "bare2@firm.nl:"};
    const QList<TMenuLock> locks = MenuaccesHtaccessCreate(*menu, "1001", passwords, {});
    ASSERT_EQ(locks.size(), 3);
    EXPECT_EQ(locks[0].serverDir, "1001");
    EXPECT_EQ(locks[0].htpasswd, QStringList({"top@firm.nl:T"}));
    EXPECT_EQ(locks[1].serverDir, "1001/ontwerp");
    EXPECT_EQ(locks[1].htpasswd, QStringList({"an@firm.nl:A"}));
    // A bare address in the password list counts the same as having no line at all.
    EXPECT_EQ(locks[1].unknownUsers, QStringList({"bare@firm.nl"}));
    // The folder follows the whole menu path, with the first word of each title: "Bouw fase"
    // becomes "bouw".
    EXPECT_EQ(locks[2].serverDir, "1001/uitvoering/bouw");
    EXPECT_EQ(locks[2].htpasswd, QStringList({"jan@firm.nl:J", "an@firm.nl:A"}));
    // Without a password list nothing is locked.
    EXPECT_TRUE(MenuaccesHtaccessCreate(*menu, "1001", {}, {}).isEmpty());

    TUploadList upload;
    const QString folder = sandbox.root() + "/tmp";
    QDir().mkpath(folder);
    // Three locks with two files each make 6.
    EXPECT_EQ(WriteMenuLocks(locks, folder, &upload), 6);
    QStringList targets;
    for (const TUploadRow& row : upload.view.rows)
        targets << row.target;
    EXPECT_TRUE(targets.contains("uitvoering/bouw/.htpasswd")) << targets.join(' ').toStdString();
    // Either form is accepted for the lock of the project folder itself.
    EXPECT_TRUE(targets.contains("1001/.htaccess") || targets.contains(".htaccess"))
        << targets.join(' ').toStdString();
}

// ---- web users and their keys ----

TEST(WebKeys, EachContactGetsTheServiceLineOrItsBareAddress)
{
    const QStringList list = {"jan@firm.nl:oud", "old@firm.nl:$apr1$old", "jansen@firm.nl:$apr1$js"};
    const QMap<QString, QString> service = {{"an@firm.nl", "an@firm.nl:$apr1$an"},
                                            {"jan@firm.nl", "jan@firm.nl:$apr1$new"}};
    const QList<TWebKeyContact> contacts = {
        {"An@Firm.nl", "An"},       // no line, the service has one
        {"new@firm.nl", "Nieuw"},   // no line anywhere: the bare address
        {"jan@firm.nl", "Jan"},     // a line, the service has a newer one
        {"old@firm.nl", "Oud"},     // a line, the service has none
        {"", "de heer Geen,Adres"}, // no e-mail
        {"jans@firm.nl", "Jans"},   // "jansen" is not "jans"
    };
    const TWebKeysResult r = WebusersLoad(list, contacts, [&](const QString& e) { return service.value(e); });
    // One flag per contact, in contact order, true when the service gave no line. Oud is therefore
    // true although the list has a line for him, and the contact without e-mail stays false.
    EXPECT_EQ(r.needsPassword, QList<bool>({false, true, false, true, false, true}));
    EXPECT_EQ(r.withoutEmail, QStringList({"de heer Geen,Adres"}));
    // The result is sorted by address. The service's line replaces jan's old one, old keeps his
    // own, and jansen stays although he is not among the contacts.
    EXPECT_EQ(r.passwordList,
              QStringList({"an@firm.nl:$apr1$an", "jan@firm.nl:$apr1$new", "jans@firm.nl",
                           "jansen@firm.nl:$apr1$js", "new@firm.nl", "old@firm.nl:$apr1$old"}));
    // The contact without e-mail still gets an item, so items can be matched to contacts by index.
    EXPECT_EQ(r.items.size(), contacts.size());
}

TEST(WebKeys, RequestLineKeepsOnlyTheDialableCharactersOfTheMobileNumber)
{
    // Digits, plus and hyphen stay, while spaces and brackets go: "+31 (0)6-1234 5678" becomes
    // "+3106-12345678".
    EXPECT_EQ(
        WebAccessRequestLine("an@firm.nl", "An", "Berg", "+31 (0)6-1234 5678", "https://portal.example/1001"),
        "an@firm.nl;An Berg;+3106-12345678;https://portal.example/1001");
    // Sections count from 0, so 2 is the mobile number; "onbekend" has no dialable character and
    // leaves that field empty.
    EXPECT_EQ(WebAccessRequestLine("an@firm.nl", "", "Berg", "onbekend", "x").section(';', 2, 2), "");
}

TEST(WebKeys, ThemesArePublishedOnlyWithAMenuBelowTheirTab)
{
    tavotest::Sandbox sandbox;
    std::unique_ptr<QStandardItemModel> menu(
        menuOf("Ingekomen\n\t.an@firm.nl\n\tOntwerp fase\n\t\tVergunning\nTekeningen\n\tBestek\n", sandbox));
    const QStringList themes = {"Ontwerp", "vergunning aanvraag", "Bestek", "Onbekend", "", ".an@firm.nl"};
    // "Ontwerp" meets "Ontwerp fase" and "vergunning aanvraag" meets the deeper "Vergunning", so
    // the first word decides, whatever its case. "Bestek" stands under another tab, and a user
    // entry is no menu.
    EXPECT_EQ(ThemesInWebmenu(*menu, "Ingekomen", themes),
              QList<bool>({true, true, false, false, false, false}));
    // A tab that is not in the menu still gives one flag for each theme, all false.
    EXPECT_EQ(ThemesInWebmenu(*menu, "Uitgegaan", themes), QList<bool>(6, false));
}

TEST(WebMenuFile, MissingMenuComesFromTheFirstDefaultNeverOverAnExistingOne)
{
    tavotest::Sandbox sandbox;
    const QString target = sandbox.root() + "/Tekst/1001/menuacces.txt";
    const QString templates = sandbox.writeFile("Templates/menuacces.txt", "Home\nOntwerp\n");
    const QString program = sandbox.writeFile("program/menuacces.txt", "Anders\n");
    QString message;
    // When none of the defaults exists, the call fails with a message and creates nothing.
    EXPECT_FALSE(CheckWebmenumenuexists(target, {sandbox.root() + "/Geen/menuacces.txt"}, &message));
    EXPECT_TRUE(message.startsWith("Configuratiebestand (")) << message.toStdString();
    EXPECT_FALSE(QFile::exists(target));
    // Defaults are tried in order: the first is missing and is skipped, then the one in Templates
    // is used before the one of the program.
    EXPECT_TRUE(CheckWebmenumenuexists(target, {sandbox.root() + "/Geen/menuacces.txt", templates, program}));
    QFile made(target);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), "Home\nOntwerp\n");
    // The same QFile is opened again below, and open fails on a file that is still open.
    made.close();
    // The project's own menu stays.
    EXPECT_TRUE(CheckWebmenumenuexists(target, {program}));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // The default offered last holds "Anders", so finding the earlier text proves that nothing was
    // copied over it.
    EXPECT_EQ(made.readAll(), "Home\nOntwerp\n");
}
