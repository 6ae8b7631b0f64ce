/*
 * Checks the FTP client against real servers, with and without TLS, and its path and listing
 * parsers on fixed text. A session follows one order: SetAccount, optionally ConnectAhead, then
 * Connect, after which folder commands and transfers work until Disconnect. Failures come back as
 * false with a text in LastError, which the tests search for its cause and for a password that
 * must not be in it. Tests with a server work in a randomly named folder and remove what they
 * made. Some start servers of their own, or a socket that never answers, to reach cases the shared
 * server does not offer.
 */
#include "ftppublisher/ftpclient.h"

#include "support/ftpaccount.h"
#include "support/ownftpserver.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tavo;

namespace {

FtpAccount testAccount(bool tls)
{
    return tavotest::TestFtpAccount(tls);
}

QString uniqueFolder()
{
    // Eight hexadecimal digits, filled up with zeros: the random value 31 gives /h25c0000001f.
    // Runs that share a server thus hardly ever meet in one folder.
    return QStringLiteral("/h25c%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
}

// The parameter says whether the connection uses TLS. Tests declared with TEST_F share this
// fixture but have no parameter, so they must not call GetParam and choose the account themselves.
class FtpClientTest : public tavotest::SandboxTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The callbacks go first, because the cleaning below uses the same client again and would
    // otherwise call into variables of a finished test. A client that is not connected cleans
    // nothing.
    void TearDown() override
    {
        // The test's own callbacks watched its own locals, which are gone now.
        client.SetProgress({});
        client.SetTransferBoundary({});
        // leave the shared server clean
        if (!m_folder.isEmpty() && client.Connected()) {
            QList<FtpEntry> entries;
            cleanup(m_folder);
        }
    }
    void cleanup(const QString& dir)
    {
        // Empties a folder from the bottom up, since a server normally refuses to remove one that
        // still has content. Each level has its own list of entries, so the recursion does not
        // disturb the loop above it. Failures are ignored and a folder that cannot be listed is
        // left.
        QList<FtpEntry> entries;
        if (!client.List(dir, entries))
            return;
        for (const FtpEntry& e : entries) {
            if (e.isDir)
                cleanup(dir + '/' + e.name);
            else
                client.DeleteFile(dir + '/' + e.name);
        }
        client.RemoveDir(dir);
    }
    QString folder()
    {
        // Only chooses the name, on the first call, and keeps it for the rest of the test. The
        // folder itself still has to be made; a name that is set tells TearDown to clean.
        if (m_folder.isEmpty())
            m_folder = uniqueFolder();
        return m_folder;
    }

    FtpClient client;
    QString m_folder;
};

} // namespace

TEST_P(FtpClientTest, ConnectsListsMakesUploadsAndDownloads)
{
    TAVO_REQUIRE_FTP();
    client.SetAccount(testAccount(GetParam()));
    ASSERT_TRUE(client.Connect()) << client.LastError().toStdString();
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.Secured(), GetParam());

    ASSERT_TRUE(client.MakeDir(folder())) << client.LastError().toStdString();
    ASSERT_TRUE(client.ChangeDir(folder())) << client.LastError().toStdString();
    EXPECT_EQ(client.CurrentDir(), folder());
    // A relative name, which has to land in the folder just entered. The listing further on finds
    // docs there.
    ASSERT_TRUE(client.MakeDir(QStringLiteral("docs")));

    // 14 bytes times 5000 makes 70000 bytes, so a file cut short shows in the progress, the size
    // and the content.
    const QByteArray content = QByteArray("Tekening 1010\n").repeated(5000);
    const QString local = sandbox.writeFile("up/plan.txt", content);
    qint64 lastDone = 0;
    int boundaries = 0;
    // Returning true lets the transfer go on; false would cancel it. The highest value is kept, so
    // the check does not depend on which call comes last.
    client.SetProgress([&](qint64 done, qint64) {
        lastDone = std::max(lastDone, done);
        return true;
    });
    client.SetTransferBoundary([&](bool) { ++boundaries; });
    // missing folders of the target are made on the way
    ASSERT_TRUE(client.Upload(local, folder() + "/home/sub/plan.txt", true))
        << client.LastError().toStdString();
    EXPECT_EQ(lastDone, content.size());
    // One upload gives two calls, and making the missing folders home and sub adds none.
    EXPECT_EQ(boundaries, 2);

    QList<FtpEntry> entries;
    // An empty path lists the current folder. The names are sorted before comparing, as a server
    // may list them in any order.
    ASSERT_TRUE(client.List(QString(), entries)) << client.LastError().toStdString();
    QStringList dirs;
    for (const FtpEntry& e : entries) {
        EXPECT_TRUE(e.isDir) << e.name.toStdString();
        dirs << e.name;
    }
    dirs.sort();
    EXPECT_EQ(dirs, (QStringList{"docs", "home"}));

    ASSERT_TRUE(client.List(folder() + "/home/sub", entries));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, "plan.txt");
    EXPECT_FALSE(entries[0].isDir);
    EXPECT_EQ(entries[0].size, content.size());
    EXPECT_TRUE(entries[0].modified.isValid());
    // An hour of room lets the server's clock differ from this one, while a date read in a wrong
    // time zone would mostly fall outside it.
    EXPECT_LE(qAbs(entries[0].modified.secsTo(QDateTime::currentDateTimeUtc())), 3600);

    EXPECT_EQ(client.Size(folder() + "/home/sub/plan.txt"), content.size());
    // A folder has no size: -1 sets it apart from an empty file, which would have 0.
    EXPECT_EQ(client.Size(folder() + "/home"), -1);

    QStringList names;
    ASSERT_TRUE(client.NameList(folder(), names));
    EXPECT_EQ(names, (QStringList{"docs", "home"}));

    const QString back = sandbox.root() + "/back.txt";
    ASSERT_TRUE(client.Download(folder() + "/home/sub/plan.txt", back)) << client.LastError().toStdString();
    QFile file(back);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The download must give back the same bytes, line breaks included, so neither direction may
    // convert text.
    EXPECT_EQ(file.readAll(), content);

    ASSERT_TRUE(client.ChangeDirUp());
    // The test folder lies directly below the root, so one step up ends there.
    EXPECT_EQ(client.CurrentDir(), "/");
}

// Runs the test twice and names the runs Plain and Ftps instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(PlainAndTls, FtpClientTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Ftps" : "Plain"; });

// Failed logins: a clear text, never the password, no session.
struct LoginCase
{
    // Becomes part of the test name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    bool wrongPassword;
    int port; // 0: the test server's
    bool tls;
    // Without it the CA file is cleared from the account, and the server's own certificate can no
    // longer be verified.
    bool withCa;
    // A part of the error text, not the whole of it.
    const char* expected;
};

// googletest finds this by the type of its argument and prints the name in its messages. Without
// it a failing case would show as raw bytes.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

class FtpLoginFailureTest : public ::testing::TestWithParam<LoginCase>
{
};

TEST_P(FtpLoginFailureTest, FailsWithAClearText)
{
    TAVO_REQUIRE_FTP();
    const LoginCase& c = GetParam();
    // Each case starts from an account that works and spoils one thing, so the expected text can
    // be traced to that one cause.
    FtpAccount account = testAccount(c.tls);
    if (c.wrongPassword)
        account.password = QStringLiteral("Geheim-Fout-93");
    if (c.port)
        account.port = c.port;
    if (!c.withCa)
        account.caFile.clear();
    FtpClient client;
    client.SetAccount(account);
    EXPECT_FALSE(client.Connect());
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(client.LastError().contains(QString::fromUtf8(c.expected)))
        << client.LastError().toStdString();
    // Checks the password that was really sent: the wrong one in the first case, the valid one in
    // the others.
    EXPECT_FALSE(client.LastError().contains(account.password));
    // After a refused login no half-open session may be left that still takes commands.
    EXPECT_FALSE(client.ChangeDir("/"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FtpLoginFailureTest,
                         ::testing::Values(LoginCase{"WrongPassword", true, 0, false, true, "geweigerd"},
                                           LoginCase{"ClosedPort", false, 1, false, true,
                                                     "Geen antwoord van FTP-server 127.0.0.1:1"},
                                           // a self-signed server certificate is not trusted without its CA
                                           LoginCase{"UntrustedCertificate", false, 0, true, false,
                                                     "Beveiligde verbinding met 127.0.0.1 mislukt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpClientTest, FailedCommandsLeaveStateAndFilesAlone)
{
    TAVO_REQUIRE_FTP();
    // Has never connected. A command on it must fail with a text instead of trying to use a
    // connection that is not there.
    FtpClient offline;
    EXPECT_FALSE(offline.MakeDir("/x"));
    EXPECT_FALSE(offline.LastError().isEmpty());

    client.SetAccount(testAccount(true));
    ASSERT_TRUE(client.Connect()) << client.LastError().toStdString();
    ASSERT_TRUE(client.MakeDir(folder()));
    ASSERT_TRUE(client.ChangeDir(folder()));

    // The client's idea of its folder may only move when the server has agreed, or later relative
    // names would go to the wrong place.
    EXPECT_FALSE(client.ChangeDir("missing"));
    EXPECT_EQ(client.CurrentDir(), folder());
    EXPECT_FALSE(client.LastError().isEmpty());

    // an existing folder: the server's reply is in the text
    EXPECT_FALSE(client.MakeDir(folder()));
    EXPECT_TRUE(client.LastError().contains("550")) << client.LastError().toStdString();

    // The local file exists before the download that fails. Its old content must survive, so the
    // client may not empty the target before it knows that the server has the file.
    const QString local = sandbox.writeFile("keep.txt", "oud");
    EXPECT_FALSE(client.Download("missing.txt", local));
    QFile kept(local);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "oud");

    // no folders are made unless asked
    EXPECT_FALSE(client.Upload(local, "nieuw/keep.txt", false));
    // Here the local side is missing, while the case before it lacks the folder on the server.
    EXPECT_FALSE(client.Upload(sandbox.root() + "/missing.txt", "keep.txt"));

    // cancelled from the progress callback
    const QString big = sandbox.writeFile("big.bin", QByteArray(4 << 20, 'x'));
    // Goes on only while nothing has been sent, so the first report of real progress cancels. The
    // file of 4 MB is large enough for such a report to come before the end.
    client.SetProgress([](qint64 done, qint64) { return done == 0; });
    EXPECT_FALSE(client.Upload(big, "big.bin"));
    EXPECT_TRUE(client.LastError().contains("afgebroken"));
    client.SetProgress({});
    // Cancelling ends the transfer and not the session, so the next file can still be sent.
    EXPECT_TRUE(client.Connected());
}

TEST(FtpClientPaths, AbsolutePathNeverClimbsAboveTheRoot)
{
    // Never connected, so relative names start from the root. In the first path ".." removes 1010,
    // "." and the last slash disappear, and /httpdocs/1020/docs is left. In the second there is
    // nothing above the root to climb to, so both ".." are dropped.
    FtpClient client;
    EXPECT_EQ(client.AbsolutePath("/httpdocs/1010/../1020/./docs/"), "/httpdocs/1020/docs");
    EXPECT_EQ(client.AbsolutePath("../../x"), "/x");
    EXPECT_EQ(client.AbsolutePath("a"), "/a");
}

TEST(FtpListParsing, UnixDosAndMachineListingsWithUnsafeNamesDropped)
{
    // Six lines give three entries: the total, "." and ".." are dropped. A link keeps the name
    // before the arrow and loses its target.
    const QByteArray unixList = "total 12\r\n"
                                "drwxr-xr-x    2 tavo  tavo  4096 Mar  3  2023 docs\r\n"
                                "-rw-r--r--    1 tavo  tavo  1234 Jan 15 10:30 plan met spatie.pdf\r\n"
                                "drwxr-xr-x    2 tavo  tavo  4096 Mar  3  2023 .\r\n"
                                "drwxr-xr-x    2 tavo  tavo  4096 Mar  3  2023 ..\r\n"
                                "lrwxrwxrwx    1 tavo  tavo     4 Mar  3  2023 link -> ../../etc\r\n";
    const auto u = FtpClient::ParseList(unixList);
    ASSERT_EQ(u.size(), 3);
    EXPECT_EQ(u[0].name, "docs");
    EXPECT_TRUE(u[0].isDir);
    // A line with a year has no time of day and is read as midnight UTC. The date of the plan is
    // not checked, because its line names no year and the result would depend on the day of the
    // test.
    EXPECT_EQ(u[0].modified, QDateTime(QDate(2023, 3, 3), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(u[1].name, "plan met spatie.pdf");
    EXPECT_EQ(u[1].size, 1234);
    EXPECT_EQ(u[2].name, "link");

    // The date is written month-day-year with a clock of twelve hours: 07-15-24 02:30PM becomes 15
    // July 2024, 14:30.
    const auto d = FtpClient::ParseList("07-15-24  02:30PM       <DIR>          home\r\n"
                                        "07-15-24  09:05AM                  77 index.html\r\n");
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[0].isDir);
    EXPECT_EQ(d[1].size, 77);
    EXPECT_EQ(d[0].modified, QDateTime(QDate(2024, 7, 15), QTime(14, 30), Qt::UTC));

    // Six lines again, of which two stay. The entries for the folder itself and its parent go by
    // their type, and names with a slash or backslash go because, joined to a path, they could
    // point outside the listed folder.
    const auto m = FtpClient::ParseMlsd("type=cdir;modify=20240101000000; .\r\n"
                                        "type=pdir;modify=20240101000000; ..\r\n"
                                        "type=dir;modify=20240102030405; 1010\r\n"
                                        "type=file;size=42;modify=20240102030405; a.pdf\r\n"
                                        "type=file;size=1; ..\\evil\r\n"
                                        "type=file;size=1; sub/evil\r\n");
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].isDir);
    EXPECT_EQ(m[1].size, 42);
    EXPECT_EQ(m[1].modified, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
}

// The facts of a machine listing as servers write them: any case, in any
// order, with fractions of a second, and some that do not read.
TEST(FtpListParsing, MachineListingFacts)
{
    // What 20240102030405 must be read as: year, month, day, hour, minute and second in UTC.
    const QDateTime moment(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    struct Case
    {
        const char* line;
        const char* name;
        bool isDir;
        // -1 where no size is given, and also for a folder, even when the server states one.
        qint64 size;
        QDateTime modified;
        const char* permissions;
    };
    // A value that does not read costs only that value and not the entry: a stamp of 13 digits, 30
    // February and a letter O among the digits all leave an invalid date beside a usable name. A
    // fraction such as .123 is cut off. Permissions come from perm, whether unix.mode stands
    // before or after it.
    const Case cases[] = {
        {"Type=File;Size=42;Modify=20240102030405; a.pdf", "a.pdf", false, 42, moment, ""},
        {"type=file;size=7;modify=20240102030405.123; plan met spatie.pdf", "plan met spatie.pdf", false, 7,
         moment, ""},
        {"type=DIR;size=4096;modify=20240102030405; docs", "docs", true, -1, moment, ""},
        {"type=file;modify=2024010203040; kort.txt", "kort.txt", false, -1, QDateTime(), ""},
        {"type=file;modify=20240230030405; geen-dag.txt", "geen-dag.txt", false, -1, QDateTime(), ""},
        {"type=file;modify=2024O102030405; letter-o.txt", "letter-o.txt", false, -1, QDateTime(), ""},
        {"type=file;unix.mode=0644;perm=adfrw; p.txt", "p.txt", false, -1, QDateTime(), "adfrw"},
        {"type=file;perm=r;unix.mode=0644; q.txt", "q.txt", false, -1, QDateTime(), "r"},
        {"type=file;;size=3;; leeg-feit.txt", "leeg-feit.txt", false, 3, QDateTime(), ""},
        {"type=file;size=5; café.txt\r", "café.txt", false, 5, QDateTime(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each line goes in alone with its line break added. The last case brings a carriage
        // return of its own, so two of them must disappear from the end of the name.
        const auto entries = FtpClient::ParseMlsd(QByteArray(c.line) + "\r\n");
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].name, QString::fromUtf8(c.name));
        EXPECT_EQ(entries[0].isDir, c.isDir);
        EXPECT_EQ(entries[0].size, c.size);
        EXPECT_EQ(entries[0].modified, c.modified);
        EXPECT_EQ(entries[0].permissions, QString::fromUtf8(c.permissions));
    }
    // lines without a name, and a listing without a final line break
    EXPECT_TRUE(FtpClient::ParseMlsd("type=file;size=1;\r\n\r\n").isEmpty());
    // The last line counts although no line break follows it, as happens when a listing simply
    // ends.
    EXPECT_EQ(FtpClient::ParseMlsd("type=file;size=1; a\r\ntype=file;size=2; b").size(), 2);
}

// A run sends each file over a data connection of its own. On a server that
// speaks TLS 1.2 those take up the login's session again; a server that
// speaks only TLS 1.3 (it refuses the session the client offers first) gets
// the newer version, and one that refuses the ciphers offered first (only
// ChaCha20 in TLS 1.2, with or without TLS 1.3 beside it) gets the library's
// full offer. Either way every file arrives whole.
TEST_F(FtpClientTest, EveryFileArrivesOverTheSessionsEachServerSpeaks)
{
    TAVO_REQUIRE_FTP();
    // Writes an OpenSSL configuration and returns an environment that points to it. OpenSSL
    // follows the sections from init over ssl to system_default, so the given lines become the
    // defaults of a server started with it, without changing its program or the TLS of this test.
    const auto opensslConfig = [this](const QString& name, const QByteArray& lines) {
        QProcessEnvironment env;
        env.insert("OPENSSL_CONF", sandbox.writeFile(name, "openssl_conf = init\n"
                                                           "[init]\n"
                                                           "ssl_conf = ssl\n"
                                                           "[ssl]\n"
                                                           "system_default = tls\n"
                                                           "[tls]\n" +
                                                               lines));
        return env;
    };
    QProcessEnvironment onlyTls13 = opensslConfig("tls13.cnf", "MinProtocol = TLSv1.3\n");
    QProcessEnvironment onlyChaCha;
    onlyChaCha.insert("TAVO_TEST_FTP_CIPHERS", "ECDHE-RSA-CHACHA20-POLY1305");
    QProcessEnvironment onlyChaChaTls12 = opensslConfig("tls12.cnf", "MaxProtocol = TLSv1.2\n");
    // Joins both limits: only ChaCha20, and no TLS 1.3 to fall back on.
    onlyChaChaTls12.insert(onlyChaCha);
    // The servers are locals of the test, so they stay up until all sessions below are finished.
    const tavotest::OwnFtpServer tls13(QStringLiteral(TAVO_SOURCE_DIR), onlyTls13);
    const tavotest::OwnFtpServer chaCha(QStringLiteral(TAVO_SOURCE_DIR), onlyChaCha);
    const tavotest::OwnFtpServer chaChaTls12(QStringLiteral(TAVO_SOURCE_DIR), onlyChaChaTls12);
    // Takes the usual TLS account and replaces address, login and CA file by those of the given
    // server. The CA must come along, or the login would fail on the certificate.
    const auto accountOf = [](const tavotest::OwnFtpServer& own) {
        EXPECT_TRUE(own.Started());
        FtpAccount account = testAccount(true);
        account.host = own.Server().host;
        account.port = own.Server().port;
        account.user = own.Server().user;
        account.password = own.Server().password;
        account.caFile = own.Server().caFile;
        return account;
    };

    struct Case
    {
        const char* server;
        FtpAccount account;
    };
    const Case cases[] = {{"TLS 1.2 and newer", testAccount(true)},
                          {"only TLS 1.3", accountOf(tls13)},
                          {"only ChaCha20 in TLS 1.2, and TLS 1.3", accountOf(chaCha)},
                          {"only ChaCha20, only TLS 1.2", accountOf(chaChaTls12)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        FtpClient ftp;
        ftp.SetAccount(c.account);
        // twice: a second session of the same client starts as the first
        for (int session = 0; session < 2; ++session) {
            ASSERT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
            EXPECT_TRUE(ftp.Secured());
            const QString dir = uniqueFolder();
            ASSERT_TRUE(ftp.MakeDir(dir)) << ftp.LastError().toStdString();
            for (int i = 0; i < 12; ++i) {
                const QString name = QStringLiteral("brief%1.pdf").arg(i);
                // The content differs per file, "inhoud 0" for the first and "inhoud 87109" for
                // the last, so files that were swapped or sent twice would show when they are read
                // back.
                const QString local =
                    sandbox.writeFile("tls/" + name, QByteArray("inhoud ") + QByteArray::number(i * 7919));
                ASSERT_TRUE(ftp.Upload(local, dir + '/' + name)) << ftp.LastError().toStdString();
            }
            QList<FtpEntry> entries;
            ASSERT_TRUE(ftp.List(dir, entries)) << ftp.LastError().toStdString();
            EXPECT_EQ(entries.size(), 12);
            // The first and the last file are enough to compare a transfer right after the login
            // with one after many data connections.
            for (int i : {0, 11}) {
                const QString back = sandbox.root() + QStringLiteral("/terug%1.pdf").arg(i);
                ASSERT_TRUE(ftp.Download(dir + QStringLiteral("/brief%1.pdf").arg(i), back))
                    << ftp.LastError().toStdString();
                QFile f(back);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), QByteArray("inhoud ") + QByteArray::number(i * 7919));
            }
            // This client is not the one of the fixture, so TearDown does not know its folder and
            // the test has to clean up here.
            for (const FtpEntry& e : entries)
                ftp.DeleteFile(dir + '/' + e.name);
            ftp.RemoveDir(dir);
            ftp.Disconnect();
        }
    }
}

// A login started ahead counts only once Connect takes it up, and then as a
// login of Connect's own would: its session, or its failure and text. What
// changes the account or ends the session in between drops it.
TEST_F(FtpClientTest, ALoginStartedAheadIsTakenUpByTheNextConnect)
{
    TAVO_REQUIRE_FTP();
    // The right server and user with a wrong password, so a refusal can only come from the login
    // itself.
    FtpAccount refused = testAccount(true);
    refused.password = QStringLiteral("Geheim-Fout-93");
    struct Case
    {
        const char* name;
        FtpAccount ahead;    // the account the login ahead starts on
        FtpAccount then;     // set before Connect ("" host: none set)
        bool disconnect;     // Disconnect before Connect
        bool connects;       // what Connect then says
        const char* refusal; // the text when it does not
    };
    // The fourth and fifth case are mirror images: a login that would succeed must not serve a
    // later account with a wrong password, and one that is refused must not spoil the right
    // account set after it. In the last case Disconnect drops the login ahead, and Connect simply
    // makes a new one.
    const Case cases[] = {
        {"taken up", testAccount(true), {}, false, true, ""},
        {"plain taken up", testAccount(false), {}, false, true, ""},
        {"refused", refused, {}, false, false, "geweigerd"},
        {"another account after it", testAccount(true), refused, false, false, "geweigerd"},
        {"refused, then the right account", refused, testAccount(true), false, true, ""},
        {"dropped by a disconnect", testAccount(true), {}, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpClient ftp;
        ftp.SetAccount(c.ahead);
        ftp.ConnectAhead();
        // However far the login in the background has come, the client counts as not connected and
        // refuses commands until Connect is called.
        EXPECT_FALSE(ftp.Connected());
        EXPECT_FALSE(ftp.ChangeDir("/"));
        if (!c.then.host.isEmpty())
            ftp.SetAccount(c.then);
        if (c.disconnect)
            ftp.Disconnect();
        // Here the outcome of the login ahead becomes visible, with the same result and error text
        // as a login made on the spot.
        EXPECT_EQ(ftp.Connect(), c.connects) << ftp.LastError().toStdString();
        EXPECT_EQ(ftp.Connected(), c.connects);
        if (!c.connects) {
            EXPECT_TRUE(ftp.LastError().contains(QString::fromUtf8(c.refusal)))
                << ftp.LastError().toStdString();
            EXPECT_FALSE(ftp.LastError().contains(refused.password));
            continue;
        }
        // Compared with the account now in force, so the plain case must not claim a secured
        // connection.
        EXPECT_EQ(ftp.Secured(), ftp.Account().useTls);
        EXPECT_EQ(ftp.CurrentDir(), "/");
        // the session taken up carries commands and transfers
        const QString dir = uniqueFolder();
        ASSERT_TRUE(ftp.MakeDir(dir)) << ftp.LastError().toStdString();
        const QString local = sandbox.writeFile("ahead/brief.pdf", "inhoud");
        ASSERT_TRUE(ftp.Upload(local, dir + "/brief.pdf")) << ftp.LastError().toStdString();
        QList<FtpEntry> entries;
        ASSERT_TRUE(ftp.List(dir, entries)) << ftp.LastError().toStdString();
        ASSERT_EQ(entries.size(), 1);
        // The six bytes of "inhoud".
        EXPECT_EQ(entries[0].size, 6);
        ftp.DeleteFile(dir + "/brief.pdf");
        ftp.RemoveDir(dir);
        // a second session of the same client starts as the first
        ftp.Disconnect();
        ftp.ConnectAhead();
        EXPECT_TRUE(ftp.Connect()) << ftp.LastError().toStdString();
        EXPECT_TRUE(ftp.ChangeDir("/"));
    }
    // a client that ends with a login ahead still running ends it first
    FtpClient ending;
    // Never connects: the client is destroyed at the end of the test with its login possibly still
    // running, and the test has to end normally.
    ending.SetAccount(testAccount(true));
    ending.ConnectAhead();
}

// A server that takes the connection and never greets: a login to it waits
// until its time-out (half a minute). Dropping a login ahead that waits so,
// as a run does that stops before it needs the server, must not wait with
// it: the program would hang that long before it ends.
TEST_F(FtpClientTest, DroppingALoginAheadThatWaitsForASilentServerReturnsAtOnce)
{
    TAVO_REQUIRE_FTP();
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    // All fields start at zero, and port 0 lets the system choose a free port. getsockname then
    // reads back which one it became, so the test does not depend on a fixed number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0); // the system completes the connections; nobody answers them
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    FtpAccount mute = testAccount(true);
    mute.host = QStringLiteral("127.0.0.1");
    mute.port = ntohs(address.sin_port);
    // Both time-outs are far above the 5 seconds allowed below. A drop that waited for the server
    // would take up to 30 seconds and be noticed.
    mute.connectTimeoutMs = 30000;
    mute.readTimeoutMs = 30000;

    enum class Drop { Disconnect, NewAccount, NewLoginAhead, ClientEnds };
    const struct
    {
        const char* name;
        Drop drop;
    } cases[] = {
        {"a disconnect", Drop::Disconnect},
        {"another account", Drop::NewAccount},
        {"a new login ahead", Drop::NewLoginAhead},
        {"the client's end", Drop::ClientEnds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Held by pointer, so that the end of the client can be timed like the other ways of
        // dropping a login.
        auto ftp = std::make_unique<FtpClient>();
        ftp->SetAccount(mute);
        ftp->ConnectAhead();
        QThread::msleep(300); // connected, waiting for the greeting
        // Starts after the pause, so only the dropping itself is measured.
        QElapsedTimer dropping;
        dropping.start();
        switch (c.drop) {
        case Drop::Disconnect:
            ftp->Disconnect();
            break;
        case Drop::NewAccount:
            ftp->SetAccount(testAccount(true));
            break;
        case Drop::NewLoginAhead:
            // Drops two logins: setting the account ends the first, and the working account set at
            // the end drops the one started in between. Both count in the measured time.
            ftp->SetAccount(mute);
            ftp->ConnectAhead();
            ftp->SetAccount(testAccount(true));
            break;
        case Drop::ClientEnds:
            ftp.reset();
            break;
        }
        EXPECT_LT(dropping.elapsed(), 5000);
        // After the client's end there is nothing left to ask.
        if (!ftp)
            continue;
        // nothing of the broken-off login stays: the client logs in as new
        EXPECT_FALSE(ftp->Connected());
        // The other two ways have already set the working account. After a plain disconnect the
        // client still has the silent one, and Connect would wait for it.
        if (c.drop == Drop::Disconnect)
            ftp->SetAccount(testAccount(true));
        EXPECT_TRUE(ftp->Connect()) << ftp->LastError().toStdString();
        EXPECT_TRUE(ftp->ChangeDir("/"));
        ftp->Disconnect();
    }
    ::close(silent);
}
