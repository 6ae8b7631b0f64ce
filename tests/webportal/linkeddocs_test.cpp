// Links of the collection traced back to documents: the search key of a
// link, records found by their ids bare or braced, and the download of the
// linked files over http and https only, from the test HTTP server.

#include "webportal/linkeddocs.h"

#include "database/schemadatabasetest.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "support/sandbox.h"
#include "webportal/linktree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tavo;

// The cases pin both forms of the key. In a file path, the digits before the U and those up to the
// "__" are joined by a space: 1004U0012__verslag.docx gives "1004 0012", with the u in either
// case. In a web address the key is the file's base name if that is an id, so index.html gives an
// empty key.
TEST(LinkedDocs, SearchKeyOfALink)
{
    const struct
    {
        QString link, key;
    } cases[] = {
        {"", ""},
        {"K:\\Tekst\\1004 School\\1004U0012__verslag.docx", "1004 0012"},
        {"k:/Publ/1004/1004u0012__x.pdf", "1004 0012"},
        {"K:\\Tekst\\1004 School\\1004U0012 verslag.docx", ""}, // no "__"
        {"https://www.portal.example/1004/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf",
         "6f1c2d3e-aaaa-bbbb-cccc-000000000001"},
        {"https://www.portal.example/1004/index.html", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlFindFile(c.link), c.key) << c.link.toStdString();

    // The id is in upper case and the file name in lower case, so each of the three spellings also
    // shows that case is ignored.
    const QString id = "6F1C2D3E-AAAA-BBBB-CCCC-000000000001";
    for (const QString& docid : {id, "{" + id + "}", id.toLower()})
        EXPECT_TRUE(LinkNamesDocid("6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf", docid)) << docid.toStdString();
    EXPECT_TRUE(LinkNamesDocid("{" + id + "}.pdf", id));
    EXPECT_FALSE(LinkNamesDocid("6f1c2d3e-aaaa-bbbb-cccc-000000000002.pdf", id));
    // A document without an id must match no link. A plain containment test would match each file
    // name here, as every string contains the empty one.
    EXPECT_FALSE(LinkNamesDocid("anything.pdf", ""));

    EXPECT_EQ(CleanUrlExtension("https://h.example/a/plan.PDF?x=1#top"), "pdf");
    // The escape is not decoded: "p%2Fh$p" loses the % and the $, the rest becomes lower case, and
    // "p2fhp" remains. No slash can come out of %2F this way.
    EXPECT_EQ(CleanUrlExtension("https://h.example/a/x.p%2Fh$p"), "p2fhp");
    // The dot in the host name must not be taken for the start of an extension.
    EXPECT_EQ(CleanUrlExtension("https://h.example/a/noext"), "");
}

namespace {

class LinkedRecordsTest : public tavotest::SchemaDatabaseTest
{
};

} // namespace

TEST_F(LinkedRecordsTest, RecordsAreFoundByBareAndBracedIds)
{
    // Two of the four records get a link: one stored braced in upper case, one bare in lower case.
    // The third has an id that no link names, and the fourth has none at all.
    exec("INSERT INTO i_nrs (nummer, prnr, docid) VALUES "
         "('000001', '1004', '{6F1C2D3E-AAAA-BBBB-CCCC-000000000001}'),"
         "('000002', '1004', '6f1c2d3e-aaaa-bbbb-cccc-000000000002'),"
         "('000003', '1004', '6f1c2d3e-aaaa-bbbb-cccc-000000000003'),"
         "('000004', '1004', NULL)");
    Dataset query(db());
    // The result lists row positions, so the ORDER BY is what ties 000001 to row 0 and 000002 to
    // row 1.
    ASSERT_TRUE(query.Open("SELECT nummer, docid FROM i_nrs ORDER BY nummer"));
    TLinkTree tree(TLinkTree::Kind::Collection);
    TVTNode* top = tree.addChild(nullptr, TNodeData("Links", "", "", ""));
    tree.addChild(
        top, TNodeData("a", "", "https://p.example/1004/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf", ""));
    tree.addChild(
        top, TNodeData("b", "", "https://p.example/1004/docs/6F1C2D3E-AAAA-BBBB-CCCC-000000000002.jpg", ""));
    tree.addChild(
        top, TNodeData("c", "", "https://p.example/1004/docs/6f1c2d3e-aaaa-bbbb-cccc-000000000001.pdf", ""));
    QStringList names;
    int linked = 0;
    // Links a and c name the same document. That makes three links that hit, but two rows and two
    // names.
    EXPECT_EQ(VTMarkLinkedRecords(tree, query, &names, &linked), QList<int>({0, 1}));
    EXPECT_EQ(linked, 3);
    EXPECT_EQ(names.size(), 2);
}

TEST(LinkedDownloads, OnlyHttpAndHttpsWithCleanedExtensions)
{
    const QString url = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
    const QString root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
    // A missing server fails the test instead of skipping it, so a run without one cannot pass
    // unnoticed. The root must be the directory that the server publishes at the URL.
    if (url.isEmpty() || root.isEmpty())
        GTEST_FAIL() << "TAVO_TEST_HTTP_URL is not set: no test HTTP server (scripts/test starts it)";
    tavotest::Sandbox sandbox;
    // The process id keeps test runs that share one server root out of each other's folder.
    const QString folder = QStringLiteral("linked%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(root + "/" + folder));
    QFile plan(root + "/" + folder + "/plan.pdf");
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("%PDF-1.4 plan\n");
    plan.close();

    TLinkTree tree(TLinkTree::Kind::Collection);
    auto add = [&tree](const QString& title, const QString& link, bool selected = true) {
        TVTNode* n = tree.addChild(nullptr, TNodeData(title, "", link, ""));
        n->setFlag(nodestate::Selected, selected);
    };
    // This title holds a colon, a slash and "..", none of which may steer where the file is
    // written; the link's query must not end up in the extension.
    add("Plattegrond: ../begane grond", url + folder + "/plan.pdf?versie=2");
    add("Lokaal", "file:///etc/passwd");
    add("Ftp", "ftp://127.0.0.1/plan.pdf");
    add("Pagina", url + folder + "/index.html");
    add("Niet gekozen", url + folder + "/plan.pdf", false);
    add("Weg", url + folder + "/ontbreekt.pdf");
    const TLinkDownloadResult result = VTDownloadNodeLinkAll(tree, "K:\\Temp");
    // The five selected nodes add up: one downloaded, one html, two refused and one failed. The
    // page index.html is not created here, yet it counts as html and not as failed.
    EXPECT_EQ(result.processed, 5);
    EXPECT_EQ(result.downloaded, 1);
    EXPECT_EQ(result.html, 1);
    EXPECT_EQ(result.refused, QStringList({"file:///etc/passwd", "ftp://127.0.0.1/plan.pdf"}));
    EXPECT_EQ(result.failed.size(), 1) << result.failed.join('\n').toStdString();
    EXPECT_EQ(result.Summary(), "1/5 downloaded.\r\n1 links where Html: not downloaded");
    const QStringList files = QDir(sandbox.tavodrive() + "/Temp").entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    EXPECT_TRUE(files[0].endsWith(".pdf"));
    EXPECT_FALSE(files[0].contains('/') || files[0].contains(".."));
    QFile got(sandbox.tavodrive() + "/Temp/" + files[0]);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), "%PDF-1.4 plan\n");
    QDir(root + "/" + folder).removeRecursively();
}
