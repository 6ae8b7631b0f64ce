/*
 * Checks how a contact page gets from a local file to the web server. The first tests need no
 * server: they turn file names into server paths and read the account from an ini file. The last
 * one publishes to a test server, connects again and compares the downloaded bytes with the page.
 */
#include "contactmanager/contactpublish.h"

#include "ftppublisher/ftpclient.h"
#include "support/ftpaccount.h"
#include "support/sandbox.h"

#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(ContactPublish, ServerNamesStayInTheServerFolder)
{
    EXPECT_EQ(ContactPageServerName("adressen$index.html"), "adressen/index.html");
    EXPECT_EQ(ContactPageServerName("index.html"), "index.html");
    // Each "$" becomes a folder separator, so these names would climb upward, start at the root or
    // hold an empty folder; backslash, colon and an empty name are refused as well. An empty
    // result means refused.
    for (const char* bad : {"..$index.html", "$etc$passwd", "a$$b.html", "a\\b.html", "c:x.html", ""})
        EXPECT_TRUE(ContactPageServerName(bad).isEmpty()) << bad;
    EXPECT_EQ(ContactPagePublicAddress("/httpdocs/1234", "H", "adressen/index.html"),
              "http://www.H/1234/adressen/index.html");
}

TEST(ContactPublish, TheAccountComesFromTheUsersSettingsWithTlsOnByDefault)
{
    tavotest::Sandbox sandbox;
    const QString ini =
        sandbox.writeFile("tavocontact.ini", "[FTP]\r\nFTPsite=ftp.example:2121\r\nFTPuser=jan\r\n"
                                             "FTPpassword=0001414243\r\nFTPdir=/httpdocs/1234\r\n");
    QString dir;
    const FtpAccount a = ContactFtpAccount(ini, &dir);
    EXPECT_EQ(a.host, "ftp.example");
    // The port comes out of the FTPsite value, split off after the colon.
    EXPECT_EQ(a.port, 2121);
    EXPECT_EQ(a.user, "jan");
    EXPECT_EQ(a.password, "ABC");
    EXPECT_TRUE(a.useTls);
    EXPECT_EQ(dir, "/httpdocs/1234");
}

// The page published to the test FTPS server and read back.
TEST(ContactPublish, ThePageReachesTheServerOverFtps)
{
    TAVO_REQUIRE_FTP();
    tavotest::Sandbox sandbox;
    const QByteArray page = "<html><body>&lt;b&gt;Vet&lt;/b&gt; Caf\xc3\xa9</body></html>\r\n";
    const QString file = sandbox.writeFile("Adressen$index.html", page);
    FtpClient client;
    client.SetAccount(tavotest::TestFtpAccount(true));
    ASSERT_TRUE(client.Connect()) << client.LastError().toStdString();
    // Eight random characters keep runs on the same server out of each other's folder.
    const QString folder = "/contacts-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    ASSERT_TRUE(client.MakeDir(folder)) << client.LastError().toStdString();
    QStringList log;
    // The missing file is only logged; publishing goes on and still returns true.
    ASSERT_TRUE(PublishContactFiles(client, folder, {file, sandbox.root() + "/missing.html"},
                                    [&log](const QString& line) { log << line; }))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("connected (TLS)")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("!!! " + sandbox.root() + "/missing.htmlniet gevonden! => niet gepubliceerd"));
    EXPECT_EQ(log.last(), "Publiceren gereed");
    EXPECT_FALSE(client.Connected());

    const QString back = sandbox.root() + "/back.html";
    // Publishing closed the connection, so the download needs a new one.
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(client.Download(folder + "/Adressen/index.html", back)) << client.LastError().toStdString();
    QFile read(back);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), page);
}

} // namespace
