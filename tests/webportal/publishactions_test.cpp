/*
 * Tests of the helpers behind publishing a project to its web portal. They turn lists and menus in
 * memory into matching positions, server folders, an FTP address and a sitemap page, so no server
 * is contacted. Hostile or odd input stands beside plain input in one call, and the expected list
 * shows which entries must survive.
 */
#include "webportal/publishactions.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace tavo;

TEST(PublishActions, RecordsMarkTheirPublishedFilesByBareOrBracedId)
{
    // The id may follow other text, as in "X4F2A-11.txt" at position 5, but a further digit makes
    // it another id, so position 3 is not marked.
    const QStringList server{"4F2A-11.pdf",  "4f2a-11.docx", "77B0.pdf",
                             "4F2A-110.pdf", "index.html",   "X4F2A-11.txt"};
    // braced or bare, any case; "4F2A-110" is another record
    EXPECT_EQ(UnpublishMarks(server, {"{4F2A-11}"}), (QList<int>{0, 1, 5}));
    EXPECT_EQ(UnpublishMarks(server, {"77b0", "4F2A-110"}), (QList<int>{2, 3}));
    // no selection, and records without an id, mark nothing
    EXPECT_TRUE(UnpublishMarks(server, {}).isEmpty());
    EXPECT_TRUE(UnpublishMarks(server, {"", "  ", "{}"}).isEmpty());
}

TEST(PublishActions, WebIndexFoldersMoveToTheFtpRootAndStayInsideIt)
{
    const QString web = "https://portal.bureau.nl/projecten/";
    // Eight folders give four: the one with "..", the one with a backslash and the one on another
    // host are dropped, the repeated one appears once, and "1010//uitgegaan/" loses its extra
    // slashes.
    const QStringList dirs{web + "1010/docs",
                           web + "1010/home",
                           web + "1010/ingekomen/vergunning",
                           web + "1010/../../etc",
                           web + "1010/a\\b",
                           "https://elders.nl/1010/x",
                           web + "1010//uitgegaan/",
                           web + "1010/ingekomen/vergunning"};
    EXPECT_EQ(WebIndexServerFolders(dirs, web, "/httpdocs", "1010"),
              (QStringList{"/httpdocs/1010/docs", "/httpdocs/1010/home",
                           "/httpdocs/1010/ingekomen/vergunning", "/httpdocs/1010/uitgegaan"}));
    // an empty web index: only the project's documents folder
    EXPECT_EQ(WebIndexServerFolders({}, web, "/httpdocs/", "1010"), QStringList{"/httpdocs/1010/docs"});
}

TEST(PublishActions, FtpAddressCarriesUserHostAndFolderButNoPassword)
{
    // The "@" within a user name becomes %40, so the one left unescaped separates user and host.
    // Slashes around the folder may be missing or reversed.
    struct Case
    {
        const char* user;
        const char* host;
        const char* dir;
        const char* expected;
    } cases[] = {
        {"jan", "ftp.bureau.nl", "/httpdocs/", "ftps://jan@ftp.bureau.nl/httpdocs/1010"},
        {"jan", "ftp.bureau.nl:2121", "httpdocs", "ftps://jan@ftp.bureau.nl:2121/httpdocs/1010"},
        {"jan@bureau.nl", "ftp.bureau.nl", "\\web\\", "ftps://jan%40bureau.nl@ftp.bureau.nl/web/1010"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FtpDirectoryUrl(c.user, c.host, c.dir, "1010"), QString::fromUtf8(c.expected)) << c.host;
}

TEST(PublishActions, SitemapListsTheMenuWithoutItsUsers)
{
    QStandardItemModel menu;
    auto* in = new QStandardItem("Ingekomen");
    in->appendRow(new QStandardItem("Vergunning"));
    // The leading dot marks this entry as a user, which must not reach the public page.
    in->appendRow(new QStandardItem(".jan geheim"));
    menu.appendRow(in);
    menu.appendRow(new QStandardItem("Uitgegaan"));
    const QString page =
        MenuSitemapPage(menu, "1001", "1001 <Woonhuis>", "<title>#TITLE#</title>#PRNR#|#UNNUMBEREDLIST#");
    // The title is escaped where it replaces its placeholder; otherwise "<Woonhuis>" would be read
    // as a tag.
    EXPECT_TRUE(page.startsWith("<title>Sitemap: 1001 &lt;Woonhuis&gt;</title>1001|")) << page.toStdString();
    EXPECT_TRUE(page.contains("Vergunning")) << page.toStdString();
    EXPECT_TRUE(page.contains("1001/")) << page.toStdString();
    EXPECT_FALSE(page.contains("geheim")) << page.toStdString();
    // no template: a plain page with the list
    QStandardItemModel again;
    again.appendRow(new QStandardItem("Home"));
    EXPECT_TRUE(MenuSitemapPage(again, "1001", "x", {}).contains("Home"));
}
