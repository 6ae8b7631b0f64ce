// The portal's small generators: menu paths and page names, breadcrumb bars,
// the nested menu list and the file icon cells, with hostile labels.

#include "webportal/portalhtml.h"

#include "platform/dataset.h"
#include "settings/globals.h"
#include "support/htmlcheck.h"
#include "support/qtprinters.h"
#include "webportal/linkroutines.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The leading space belongs to the expected output. The feed address is "./rss.xml" here, while
// the bars built from a link tree use "rss.xml".
const QString kNews = " <a href=\"./rss.xml\" target=\"_blank\"> <img class=\"menubtn\" alt=\"news\" "
                      "src=\"/images/rss.png\"></a>";

// Builds the whole expected bar around the parts that vary. The project text goes in as given, so
// a caller has to pass it already escaped. The crumbs bring their own " &gt; " separators, and an
// empty news string stands for a bar without the feed link.
QString bar(const QString& project, const QString& crumbs, const QString& news)
{
    return "<table class=\"breadcrumb\"><tr><td><div><H3><a href=\"https://www.portal.example/1234\" "
           "target=\"_top\"><img class=\"menubtn\" alt=\"home\" src=\"/images/btnlogo.png\"></a>"
           "<a href=\"https://www.portal.example/1234\" target=\"_top\">" +
           project + "</a> &gt; " + crumbs + news + "</H3></div></td></tr></table>";
}

// Holds a three-level menu with one hidden entry and one top-level leaf. GoogleTest makes a new
// fixture for each test, so a test may add nodes or change the site text without touching the
// others.
class PortalHtmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        docs = add(nullptr, "Documenten");
        drawings = add(docs, "Tekeningen architect");
        // The leading dot marks this entry as hidden: it has no path segment and no breadcrumb,
        // and it is left out of the nested list as long as it has no children.
        hidden = add(docs, ".jan@firma.nl");
        letters = add(drawings, "Brieven");
        contacts = add(nullptr, "Contacten lijst");
    }
    // A null parent means the top level, which in a QStandardItemModel is the invisible root item.
    // appendRow gives the model ownership, so the returned pointer stays valid as long as the menu
    // does and must not be deleted.
    QStandardItem* add(QStandardItem* parent, const QString& text)
    {
        auto* item = new QStandardItem(text);
        (parent ? parent : menu.invisibleRootItem())->appendRow(item);
        return item;
    }
    QModelIndex at(QStandardItem* item) const { return menu.indexFromItem(item); }
    QStandardItemModel menu;
    TPortalSite site{"https://www.portal.example/", "1234", "1234 School"};
    QStandardItem* docs = nullptr;
    QStandardItem* drawings = nullptr;
    QStandardItem* hidden = nullptr;
    QStandardItem* letters = nullptr;
    QStandardItem* contacts = nullptr;
};

} // namespace

// Each level gives the first word of its label in lower case, so "Tekeningen architect" becomes
// "tekeningen". The local name joins the same segments with "$" and ends in home.html for a node
// with children and index.html for a leaf. A hidden leaf has no segments, which leaves only
// "$index.html".
TEST_F(PortalHtmlTest, MenuPathsAndLocalNamesFollowTheFirstWords)
{
    struct Case
    {
        QStandardItem* node;
        const char* path;
        const char* local;
    };
    const Case cases[] = {
        {docs, "documenten", "documenten$home.html"},
        {drawings, "documenten/tekeningen", "documenten$tekeningen$home.html"},
        {letters, "documenten/tekeningen/brieven", "documenten$tekeningen$brieven$index.html"},
        {hidden, "", "$index.html"},
        {contacts, "contacten", "contacten$index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebMenuNodePath(at(c.node), "/"), c.path) << c.path;
        EXPECT_EQ(WebMenuNodeLocalFileName(at(c.node)), c.local) << c.local;
    }
    // The page name follows the children and not the label: one child turns the hidden node from
    // an index page into a home page.
    add(hidden, "Kind");
    EXPECT_EQ(WebMenuNodeLocalFileName(at(hidden)), "$home.html");
    // An invalid index gives no name at all, unlike the hidden node, which still gets a page name.
    EXPECT_EQ(WebMenuNodeLocalFileName(QModelIndex()), "");
}

TEST_F(PortalHtmlTest, MenuPathSegmentsNeverLeaveTheSiteFolder)
{
    // The order of the steps matters. "../../etc passwd" is cut to "../../etc", loses its slashes
    // to become "....etc", and then collapses to ".etc". Collapsing first would give "././etc",
    // and removing the slashes after that would bring ".." back. A label of dots alone collapses
    // to a single dot, which is replaced by "_".
    const char* const cases[][2] = {
        {"../../etc passwd", ".etc"}, // "/" removed, ".." collapsed
        {"..", "_"},
        {"C:\\Windows", "cwindows"},
        {"a/../b", "a.b"},
        {"....", "_"},
        {"Notulen", "notulen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebMenuPathSegment(c[0]), c[1]) << c[0];
    // The label's own slashes must not add levels. The one slash counted below is the separator
    // between "documenten" and this node's segment.
    QStandardItem* evil = add(docs, "x/../../y");
    const QString path = WebMenuNodePath(at(evil), "/");
    EXPECT_FALSE(path.contains("..")) << path.toStdString();
    EXPECT_EQ(path.count('/'), 1);
}

TEST_F(PortalHtmlTest, BreadcrumbLinksTheAncestorsAndShowsTheNodeAsText)
{
    // Each ancestor links to its path from the top, so the second address contains the first. The
    // crumbs open in "_parent", whereas the home and project links in bar() use "_top".
    EXPECT_EQ(
        BreadcrumbHtml(site, at(letters)),
        bar("1234 School",
            "<a href=\"https://www.portal.example/1234/documenten\" target=\"_parent\">Documenten</a> &gt; "
            "<a href=\"https://www.portal.example/1234/documenten/tekeningen\" target=\"_parent\">"
            "Tekeningen architect</a> &gt; Brieven",
            kNews));
    // A hidden node and an invalid index both give an empty string, not a bar without crumbs.
    EXPECT_EQ(BreadcrumbHtml(site, at(hidden)), "");
    EXPECT_EQ(BreadcrumbHtml(site, QModelIndex()), "");
    // Contacts, actions and sitemap pages have no news; the test runs over
    // the whole bar, so a project text with "Acties" drops it too.
    EXPECT_EQ(BreadcrumbHtml(site, at(contacts)), bar("1234 School", "Contacten lijst", ""));
    // The label "Documenten" does not drop the news by itself, so the missing link here comes from
    // the project text alone.
    site.projectText = "1234 Acties school";
    EXPECT_EQ(BreadcrumbHtml(site, at(docs)), bar("1234 Acties school", "Documenten", ""));
}

TEST_F(PortalHtmlTest, HostileLabelsAndProjectTextsAreEscapedAndTheBarStaysWellFormed)
{
    site.projectText = "1234 <script>alert(\"p\")</script>";
    // This node gets a child so that it appears as a linked ancestor, which puts its label in a
    // crumb with an address of its own.
    QStandardItem* evil = add(docs, "<script>x</script> \"q\"");
    QStandardItem* below = add(evil, "x/../<b>");
    const QString html = BreadcrumbHtml(site, at(below));
    EXPECT_FALSE(html.contains("<script>"));

    EXPECT_TRUE(html.contains("&lt;script&gt;alert(&quot;p&quot;)&lt;/script&gt;"));
    // The visible text keeps its slashes and dots and is only escaped. The stripping done for path
    // segments does not apply to what the reader sees.
    EXPECT_TRUE(html.contains("&gt; x/../&lt;b&gt;")) << html.toStdString();
    const auto parsed = tavotest::parseHtmlFragment(html);
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
    EXPECT_EQ(parsed.tags.count("a"), 5); // home, project, two crumbs, news
}

// The top node stands for the site, which the project link already shows, so the crumbs begin with
// its children. The top node itself gives a bar with no crumbs, while a user entry with a leading
// dot and a null node give an empty string.
TEST_F(PortalHtmlTest, WebIndexBreadcrumbStartsBelowTheSiteTopNode)
{
    TLinkTree tree(TLinkTree::Kind::WebIndex);
    TVTNode* top = tree.addChild(nullptr, TNodeData("Site", {}, "https://www.portal.example/1234", {}));
    TVTNode* menuNode = tree.addChild(top, TNodeData("Documenten <x>", {}, "documenten", {}));
    TVTNode* leaf = tree.addChild(menuNode, TNodeData("Brieven", {}, "brieven", {}));
    TVTNode* user = tree.addChild(menuNode, TNodeData(".jan", {}, "", {}));
    // Differs from kNews only in the feed address, which has no "./" in front.
    const QString news = " <a href=\"rss.xml\" target=\"_blank\"> <img class=\"menubtn\" alt=\"news\" "
                         "src=\"/images/rss.png\"></a>";
    EXPECT_EQ(WebIndexBreadcrumbHtml(site, tree, menuNode), bar("1234 School", "Documenten &lt;x&gt;", news));
    EXPECT_EQ(WebIndexBreadcrumbHtml(site, tree, leaf),
              bar("1234 School",
                  "<a href=\"https://www.portal.example/1234/documenten\" target=\"_parent\">Documenten "
                  "&lt;x&gt;</a>"
                  " &gt; Brieven",
                  news));
    EXPECT_EQ(WebIndexBreadcrumbHtml(site, tree, top), bar("1234 School", "", news));
    EXPECT_EQ(WebIndexBreadcrumbHtml(site, tree, user), "");
    EXPECT_EQ(WebIndexBreadcrumbHtml(site, tree, nullptr), "");
}

TEST_F(PortalHtmlTest, NestedListGivesIconsAtTheTopAndLeavesOutHiddenEntries)
{
    // The memo starts with a line in it to show that the call empties it when there is nothing to
    // report.
    QStringList memo{"old line"};
    const QString html = WebMenuNestedListHtml("1234/", menu, {}, memo);
    EXPECT_TRUE(memo.isEmpty());
    // The title carries the full label, while the image is named after the path segment:
    // "Contacten lijst" gets contacten.png. The two spaces before height are part of the output.
    const QString icon = "<img title=\"Documenten\" src=\"/images/documenten.png\"  height=\"32\" "
                         "alt=\"/images/documenten.png\">";
    // Every line ends in CR LF, so the split leaves an empty last element. A leaf closes its li on
    // the same line, while a node with children closes it after the nested ul. Only top-level
    // entries carry an icon.
    EXPECT_EQ(
        html.split("\r\n"),
        QStringList(
            {"<ul>", "<li><a href=\"/1234/documenten\" target=\"fr_main\">" + icon + "Documenten</a>", "<ul>",
             "<li><a href=\"/1234/documenten/tekeningen\" target=\"fr_main\">Tekeningen architect</a>",
             "<ul>",
             "<li><a href=\"/1234/documenten/tekeningen/brieven\" target=\"fr_main\">Brieven</a></li>",
             "</ul>", "</li>", "</ul>", "</li>",
             "<li><a href=\"/1234/contacten\" target=\"fr_main\"><img title=\"Contacten lijst\" "
             "src=\"/images/contacten.png\"  height=\"32\" alt=\"/images/contacten.png\">Contacten "
             "lijst</a></li>",
             "</ul>", ""}));
    // With a child the hidden entry can no longer be dropped whole. It becomes an li without label
    // or link, so that the child's ul still sits inside a list item.
    add(hidden, "Kind");
    const QString withHiddenParent = WebMenuNestedListHtml("1234/", menu, {}, memo);
    EXPECT_TRUE(withHiddenParent.contains("<li>\r\n<ul>")) << withHiddenParent.toStdString();
}

TEST_F(PortalHtmlTest, NestedListOfHostileLabelsIsWellFormed)
{
    // The quote and bracket at the start would end an attribute if left raw. As a top-level entry
    // the label also lands in the icon's title, so both attribute and text are covered.
    QStandardItem* evil = add(nullptr, "\"><script>alert(1)</script>");
    add(evil, "../../<img src=x onerror=alert(1)>");
    QStringList memo;
    const QString html = WebMenuNestedListHtml("1234/", menu, {}, memo);
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("<img src=x"));
    const auto parsed = tavotest::parseHtmlFragment(html);
    EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
}

TEST_F(PortalHtmlTest, FileCellsLinkAllowedFilesOnly)
{
    const TFileIconContext none{site};
    // Three files give one cell, because "b.txt" and the name without an extension yield nothing.
    // Without a dataset there is no document to name, so the link stops at the docs folder. The
    // icon name uses the extension in capitals.
    EXPECT_EQ(
        FilesToHtmlCells(none, "/images/", "K:\\p\\", {"a.PDF", "b.txt", "c"}),
        "<td><a href=\"https://www.portal.example/1234/docs/\" target=\"_blank\"><img "
        "src=\"https://www.portal.example/images/PDF.png\" alt=\"https://www.portal.example/1234/docs/\">"
        "</a></td>");
    // When no file gets a link, one cell with a non-breaking space is returned, and the same holds
    // for an empty list.
    EXPECT_EQ(FilesToHtmlCells(none, "/images/", "K:\\p\\", {"b.txt", "c"}), "<td>&nbsp;</td>");
    EXPECT_EQ(FilesToHtmlCells(none, "/images/", "", {}), "<td>&nbsp;</td>");
    // Revit families and Dynamo scripts are downloaded, not opened.
    EXPECT_EQ(FileIconLinkHtml(none, "/images/", "", "dyn", "x.dyn"),
              "<a href=\"https://www.portal.example/1234/docs/\"><img "
              "src=\"https://www.portal.example/images/DYN.png\" alt=\"\"></a>");
}

TEST_F(PortalHtmlTest, OnADocumentsTabTheLinksNameThePublishedCopyOfTheRow)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "portalhtml");
    db.setDatabaseName(":memory:");
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE t (nummer TEXT PRIMARY KEY, betr TEXT, DocID TEXT)"));
    // The subject holds markup and quotes to test the download attribute, and the GUID is stored
    // with braces, which the addresses leave out.
    ASSERT_TRUE(q.exec(
        "INSERT INTO t VALUES ('1', 'Gevel <noord> \"A\"', '{1b4e28ba-2fa1-11d2-883f-0016d3cca427}')"));
    ASSERT_TRUE(q.exec("INSERT INTO t VALUES ('2', '', NULL)"));
    {
        Dataset ds(db);
        ASSERT_TRUE(ds.Open("SELECT * FROM t ORDER BY nummer")) << ds.LastError().toStdString();
        const TFileIconContext tab{site, &ds, true};
        const QString doc = "https://www.portal.example/1234/docs/1b4e28ba-2fa1-11d2-883f-0016d3cca427";
        // The file's own name does not reach the link: the address is the row's GUID plus the
        // extension in lower case. "x.exe" adds no cell.
        EXPECT_EQ(FilesToHtmlCells(tab, "/images/", "", {"K:\\p\\Gevel.PDF", "x.exe"}),
                  "<td><a href=\"" + doc +
                      ".pdf\" target=\"_blank\"><img src=\"https://www.portal.example/images/"
                      "PDF.png\" alt=\"" +
                      doc + ".pdf\"></a></td>");
        EXPECT_EQ(FileIconLinkHtml(tab, "/images/", "", "rfa", "deur.RFA"),
                  "<a href=\"" + doc +
                      ".rfa\" download=\"Gevel &lt;noord&gt; &quot;A&quot;\"><img "
                      "src=\"https://www.portal.example/images/RFA.png\" alt=\"\"></a>");
        EXPECT_EQ(WebDocUrl(site, "a.DWG", ds, "DocID").toStdString(), (doc + ".dwg").toStdString());

        // A row without a GUID gets one, stored with the row; no subject: no
        // download name.
        ds.Next();
        ASSERT_FALSE(ds.Eof());
        const QString link = FileIconLinkHtml(tab, "/images/", "", "dyn", "script.dyn");
        EXPECT_TRUE(link.startsWith("<a href=\"https://www.portal.example/1234/docs/")) << link.toStdString();
        EXPECT_FALSE(link.contains("download=")) << link.toStdString();
        // Reads the row through a separate query, so the check sees what is in the table and not
        // the dataset's copy. It has to follow the link call, which is what stores the GUID.
        ASSERT_TRUE(q.exec("SELECT DocID FROM t WHERE nummer = '2'") && q.next());
        const QString stored = q.value(0).toString();
        EXPECT_FALSE(stored.isEmpty());
        // The stored text is a 36-character GUID in braces, so mid(1, 36) skips the opening brace
        // and stops before the closing one.
        EXPECT_TRUE(link.contains(stored.mid(1, 36), Qt::CaseInsensitive)) << link.toStdString();
    }
    // The query lets go of the connection before it is closed. The Dataset is already gone, since
    // it lived in the inner block.
    q = QSqlQuery();
    db.close();
}
