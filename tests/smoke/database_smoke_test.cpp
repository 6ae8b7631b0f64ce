/*
 * Runs Qt's MariaDB driver against a real server, covering a text stored and read back as well as
 * two connections that must fail. The failing ones each open under a connection name of their own
 * and must leave a readable error text behind.
 */
#include "support/testservers.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using tavotest::DatabaseTest;

// The real MariaDB through Qt's MariaDB driver: a text with a quote, a
// backslash and non-ASCII letters must come back exactly as written.
TEST_F(DatabaseTest, WritesAndReadsAnAwkwardTextThroughBoundParameters)
{
    exec("CREATE TABLE smoke (id INT PRIMARY KEY, tekst VARCHAR(200)) CHARACTER SET utf8mb4");
    const QString text = QString::fromUtf8("O'Brien \\ café ëï ĳ € 日本");
    QSqlQuery ins(db());
    ASSERT_TRUE(ins.prepare("INSERT INTO smoke (id, tekst) VALUES (?, ?)"));
    ins.addBindValue(1);
    ins.addBindValue(text);
    ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();

    QSqlQuery sel(db());
    ASSERT_TRUE(sel.exec("SELECT tekst, LENGTH(tekst), CHAR_LENGTH(tekst) FROM smoke WHERE id = 1"));
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(0).toString(), text);
    EXPECT_EQ(sel.value(2).toInt(), text.size()); // every letter lies in the BMP
    // Equal text alone could hide a wrong connection character set that garbles on writing and
    // undoes it on reading. The lengths counted by the server expose that: € must be one character
    // but three bytes.
    EXPECT_EQ(sel.value(1).toInt(), text.toUtf8().size());
}

TEST(DatabaseServer, AServerThatDoesNotAnswerGivesAClearError)
{
    TAVO_REQUIRE_DB();
    QSqlDatabase db = QSqlDatabase::addDatabase("QMARIADB", "unreachable");
    db.setHostName("127.0.0.1");
    db.setPort(1); // nothing listens on port 1
    db.setUserName("nobody");
    db.setConnectOptions("MYSQL_OPT_CONNECT_TIMEOUT=3");
    EXPECT_FALSE(db.open());
    EXPECT_FALSE(db.lastError().text().isEmpty());
}

TEST(DatabaseServer, AWrongPasswordIsRefused)
{
    TAVO_REQUIRE_DB();
    const auto s = tavotest::DbServer::fromEnvironment();
    QSqlDatabase db = QSqlDatabase::addDatabase("QMARIADB", "wrongpw");
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    // Host, port and user stay valid, so only the password can cause the refusal.
    db.setPassword(s.password + "x");
    EXPECT_FALSE(db.open());
    EXPECT_TRUE(db.lastError().text().contains("Access denied")) << db.lastError().text().toStdString();
}
