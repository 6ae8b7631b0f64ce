// The wizards' trees, feeds and pasted lines into the trees, and the PDF
// join of the collection's selected items.

#include "webportal/htmlexports.h"
#include "webportal/pdfjoin.h"
#include "webportal/themepages.h"
#include "webportal/treeimports.h"
#include "webportal/treewizards.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

// Writes a tree as one line a node: a dash for each level, the title, the link and "|v" when
// checked. Descriptions and dates are left out, so tests look at those separately.
QStringList rows(const TLinkTree& tree)
{
    QStringList out;
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        out << QString(n->level(), QLatin1Char('-')) + n->data.fields[kFieldTitle] + "|" +
                   n->data.fields[kFieldLink] + (n->checked() ? "|v" : "");
    return out;
}

// Stands in for the themes of each stream. The empty entry must give no row in the built trees,
// and a stream not named here has no themes at all.
QStringList themes(const QString& stream)
{
    if (stream == "Ingekomen")
        return {"Vergunning aanvraag", "", "Constructie"};
    if (stream == "Tekeningen")
        return {"AB"};
    return {};
}

// The writer is declared before the painter, so the painter is destroyed first and ends the
// drawing while the writer still exists.
void writePdf(const QString& file, int pages)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int p = 0; p < pages; ++p) {
        // A new QPdfWriter already stands on its first page; calling newPage for page 0 as well
        // would make the file one page too long.
        if (p > 0)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Pagina %1").arg(p + 1));
    }
}

// Gives -1 for a file that cannot be loaded, so a missing or broken PDF is never mistaken for one
// with a low page count.
int pageCount(const QString& file)
{
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
    return doc ? doc->numPages() : -1;
}

} // namespace

TEST(TreeWizards, WebIndexMenuWithThemesAndChecks)
{
    TLinkTree tree(TLinkTree::Kind::WebIndex);
    // This old item is absent from the expected rows: building the menu replaces what the web
    // index held.
    tree.addChild(nullptr, TNodeData("oud", "", "", ""));
    VTNavWebmenuBuild(tree, "1001 Woonhuis", "https://portal.example", "1001", themes, "d");
    // Links are the first word in lower case, so "Vergunning aanvraag" gives "vergunning". The
    // check mark does not depend on themes: Uitgegaan has none and is still checked, while Acties
    // is not.
    EXPECT_EQ(rows(tree), (QStringList{"1001 Woonhuis|https://portal.example/1001", "-Home|home|v",
                                       "-Sitemap|sitemap.html|v", "-Contacten|contacten", "-Acties|acties",
                                       "-Ingekomen|ingekomen|v", "--Vergunning aanvraag|vergunning",
                                       "--Constructie|constructie", "-Uitgegaan|uitgegaan|v",
                                       "-Tekeningen|tekeningen|v", "--AB|ab"}));
    const TVTNode* project = tree.firstNode();
    const TVTNode* home = project->firstChild();
    EXPECT_TRUE(home->data.fields[kFieldDescription].contains("https://portal.example/1001/projectlogo.jpg"));
    // Two siblings after Home is Contacten, whose description holds the page layout.
    EXPECT_TRUE(home->nextSibling()->nextSibling()->data.fields[kFieldDescription].contains("col-md-9"));
    // An item without themes has no children and is not expanded.
    const TVTNode* acties = home->nextSibling()->nextSibling()->nextSibling();
    EXPECT_TRUE(acties->children.empty());
    EXPECT_FALSE(acties->expanded());
    // The next sibling is Ingekomen, which has themes and is therefore opened.
    EXPECT_TRUE(acties->nextSibling()->expanded());
}

// Here the build keeps the existing child and puts the new folders before it. Themes become
// searches of the form "?stream:word", and the Home and Sitemap items of the web menu are not
// made.
TEST(TreeWizards, CollectionVirtualFoldersAreSavedSearches)
{
    TLinkTree tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Project", "", "", ""));
    tree.addChild(top, TNodeData("bestaand", "", "", ""));
    VTnewsWizardBuild(tree, top, themes, "d");
    EXPECT_EQ(rows(tree),
              (QStringList{"Project|", "-Contacten|contacten", "-Acties|acties", "-Ingekomen|ingekomen|v",
                           "--Vergunning aanvraag|?Ingekomen:vergunning",
                           "--Constructie|?Ingekomen:constructie", "-Uitgegaan|uitgegaan|v",
                           "-Tekeningen|tekeningen|v", "--AB|?Tekeningen:ab", "-bestaand|"}));
}

// Covers the whole path of a feed: ReadRssItems turns the XML into node data, and AddFeedItems
// hangs these under the chosen item.
TEST(TreeImports, FeedItemsGoLastUnderTheItemInFeedOrder)
{
    const QByteArray feed =
        "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Nieuws</title>"
        "<item><title>Een</title><link>https://a.example/1</link><description>d1</description>"
        "<pubDate>Mon, 01 Jan 2024 10:00:00 +0100</pubDate></item>"
        "<item><title>Twee</title><link>https://a.example/2</link></item>"
        "<item><title>Drie &amp; vier</title><description><![CDATA[<b>x</b>]]></description></item>"
        "</channel></rss>";
    QList<TNodeData> items;
    QString error;
    ASSERT_TRUE(ReadRssItems(feed, items, &error)) << error.toStdString();
    ASSERT_EQ(items.size(), 3);
    // The order of the fields is title, description, link, date, which differs from the order of
    // the elements in the feed.
    EXPECT_EQ(items[0], TNodeData("Een", "d1", "https://a.example/1", "Mon, 01 Jan 2024 10:00:00 +0100"));
    // The entity is decoded in the title, and the CDATA text below comes out with its markup as it
    // stands.
    EXPECT_EQ(items[2].fields[kFieldTitle], "Drie & vier");
    EXPECT_EQ(items[2].fields[kFieldDescription], "<b>x</b>");

    TLinkTree tree;
    TVTNode* item = tree.addChild(nullptr, TNodeData("Feed", "", "https://a.example/rss.xml", ""));
    tree.addChild(item, TNodeData("oud 1", "", "", ""));
    tree.addChild(item, TNodeData("oud 2", "", "", ""));
    // The result is the number of items added. The fourth argument is the date for items that
    // bring none.
    EXPECT_EQ(AddFeedItems(tree, item, items, "nu"), 3);
    EXPECT_EQ(rows(tree),
              (QStringList{"Feed|https://a.example/rss.xml", "-oud 1|", "-oud 2|", "-Een|https://a.example/1",
                           "-Twee|https://a.example/2", "-Drie & vier|"}));
    // The third item has no pubDate, so it gets "nu"; the first kept its own date in the list read
    // above.
    EXPECT_EQ(item->children.back()->data.fields[kFieldDate], "nu");

    // A feed without items adds nothing.
    ASSERT_TRUE(ReadRssItems("<rss><channel/></rss>", items));
    // The list still held three items from the first feed, so the reader clears it even when it
    // finds nothing, and a feed without items is a success and not an error.
    EXPECT_TRUE(items.isEmpty());
}

// Refused feeds return false with a reason and an empty list, so a caller cannot go on with items
// from an earlier read.
TEST(TreeImports, FeedsWithEntitiesOrBrokenXmlAreRefused)
{
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<rss><channel><item><title>&x;</title></item></channel></rss>";
    // Each level repeats the one below ten times, so lol3 would grow to 10 x 10 x 10 copies of
    // "lol", 3000 characters. The document type is to be refused before any such growth.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
        "<rss><channel><item><title>&lol3;</title></item></channel></rss>";
    for (const QByteArray& feed : {external, laughs, QByteArray("<rss><channel><item>")}) {
        // Filled beforehand to show that a failed read empties the list too.
        QList<TNodeData> items{TNodeData("blijft niet", "", "", "")};
        QString error;
        EXPECT_FALSE(ReadRssItems(feed, items, &error));
        EXPECT_TRUE(items.isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TreeImports, PastedLinesAndFeedAddresses)
{
    const QList<TNodeData> items =
        PastedLineItems("Bestek\t 12\r\nFoto  van    gevel  \r\n\r\nKozijnen 007\r\n");
    // The empty line in the middle counts as an item, but the line break at the end does not start
    // a fifth.
    ASSERT_EQ(items.size(), 4);
    // The tab and the blank after it end up as one blank, and the number at the end of the line
    // becomes the link.
    EXPECT_EQ(items[0], TNodeData("Bestek 12", "", "12", ""));
    // Double blanks are halved in a single pass: two become one and four become two, which is why
    // two remain before "gevel". Those at the end disappear.
    EXPECT_EQ(items[1], TNodeData("Foto van  gevel", "", "", ""));
    EXPECT_EQ(items[2], TNodeData("", "", "", ""));
    // The closing number is stored as a number, so 007 loses its leading zeros.
    EXPECT_EQ(items[3].fields[kFieldLink], "7");
    EXPECT_TRUE(PastedLineItems("").isEmpty());

    EXPECT_TRUE(FeedAddressAllowed("https://a.example/rss.xml"));
    EXPECT_TRUE(FeedAddressAllowed("http://a.example/rss.xml"));
    // Only web addresses pass: local files, ftp and drive paths are refused, and so is a web
    // scheme without a host.
    for (const char* refused :
         {"file:///etc/passwd", "ftp://a.example/x.xml", "K:\\Tekst\\x.xml", "https://"})
        EXPECT_FALSE(FeedAddressAllowed(refused)) << refused;
}

// Two PDFs and a .docx: a PDF of their pages, the .docx listed as not added;
// a failing toolkit leaves nothing under the final name.
TEST(PdfJoin, JoinsTheSelectedPdfsAndListsTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writePdf(dir.filePath("a.pdf"), 1);
    // The extension is in capitals on purpose; it must still be taken as a PDF.
    writePdf(dir.filePath("b.PDF"), 1);
    QFile docx(dir.filePath("c.docx"));
    ASSERT_TRUE(docx.open(QIODevice::WriteOnly));
    docx.write("PK");
    docx.close();
    // The files to be left out stand between and after the good ones, so the order of the result
    // lines can be checked against the order of the selection.
    const QList<TPdfJoinItem> items = {{"eerste", dir.filePath("a.pdf")},
                                       {"brief", dir.filePath("c.docx")},
                                       {"tweede", dir.filePath("b.PDF")},
                                       {"weg", dir.filePath("weg.pdf")}};
    const QString output = dir.filePath("pdfcombinatie.pdf");
    const TPdfJoinResult result = JoinPdfFiles(items, output);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Counts files joined, not items offered: the .docx and the file that does not exist are
    // passed over without making the join fail.
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(pageCount(output), 2);
    EXPECT_EQ(
        result.lines.mid(0, 4),
        (QStringList{"ok:eerste|" + dir.filePath("a.pdf"), "niet toegevoegd: " + dir.filePath("c.docx"),
                     "ok:tweede|" + dir.filePath("b.PDF"), "niet toegevoegd: " + dir.filePath("weg.pdf")}));

    // A toolkit that fails: the earlier result stays, no partial file.
    const TPdfJoinResult failed = JoinPdfFiles(items, output, "false");
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    // Two pages are still there from the first join, so the failed one did not write over or
    // remove the output.
    EXPECT_EQ(pageCount(output), 2);
    EXPECT_FALSE(QFile::exists(output + ".part"));

    // With no PDF in the selection there is nothing to join, which is a failure, and no empty file
    // may be left for the user to find.
    const TPdfJoinResult nothing =
        JoinPdfFiles({{"brief", dir.filePath("c.docx")}}, dir.filePath("leeg.pdf"));
    EXPECT_FALSE(nothing.ok);
    EXPECT_FALSE(QFile::exists(dir.filePath("leeg.pdf")));
}

TEST(HtmlExports, ItemsAndThePageOfTheSelection)
{
    TLinkTree tree;
    // The angle brackets test the escaping in the page title, and the link is the base to which
    // the children's relative links are added.
    TVTNode* top = tree.addChild(nullptr, TNodeData("Project <1>", "", "https://a.example", ""));
    TVTNode* doc = tree.addChild(top, TNodeData("Plan", "uitleg", "plan.pdf", ""));
    TVTNode* view = tree.addChild(top, TNodeData("Zoek", "", "?Ingekomen:brief", ""));
    TVTNode* var = tree.addChild(top, TNodeData("#A#=1", "", "", ""));
    for (TVTNode* n : {top, doc, view, var})
        tree.setSelected(n, true);
    // The relative "plan.pdf" is joined to the parent's address, and the last argument adds the
    // description after the title.
    EXPECT_EQ(VTNodeHtmlItem(tree, doc, false, true),
              "<b><a href=\"https://a.example/plan.pdf\">Plan</a></b><br>uitleg<br>");
    // A saved search has no address outside the program, so its title appears without an anchor.
    EXPECT_EQ(VTNodeHtmlItem(tree, view, true, false), "<H2>Zoek</H2>");
    // A title of the form "#A#=1" gives no output even though the node is selected.
    EXPECT_EQ(VTNodeHtmlItem(tree, var, true, true), "");
    tree.setSelected(view, false);
    // The node gave a heading three lines earlier; only the selection changed, so an unselected
    // node gives an empty text.
    EXPECT_EQ(VTNodeHtmlItem(tree, view, true, false), "");

    int count = 0;
    const QString page = VTtavo2HtmlMemo(tree, false, false, false, &count).join("\n");
    EXPECT_TRUE(page.contains("<title>Project &lt;1&gt;</title>")) << page.toStdString();
    // The description "uitleg" is missing here because the flags passed to the page are all false.
    EXPECT_TRUE(page.contains("<li><b><a href=\"https://a.example/plan.pdf\">Plan</a></b><br></li>"));
    EXPECT_FALSE(page.contains("Zoek"));
    // All four nodes of the tree are counted, although only three are still selected and one of
    // those gives no text.
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(VTtavo2HtmlMemo(TLinkTree(), false, false, false).isEmpty());

    // Checked descriptions joined, "#CHILDNODES#" filled from the children.
    TLinkTree menu;
    TVTNode* deck = menu.addChild(nullptr, TNodeData("Deck", "<div>#CHILDNODES#</div>", "", ""));
    menu.addChild(deck, TNodeData("Kaart", "<p>#ITEMTITLE#</p>", "", ""));
    menu.addChild(deck, TNodeData("Uit", "<p>niet</p>", "", ""));
    menu.setCheckState(deck, checkstate::Checked);
    menu.setCheckState(deck->firstChild(), checkstate::Checked);
    // The unchecked "Uit" is left out, and the child that remains is placed on a line of its own
    // inside the parent's description. Its #ITEMTITLE# is its own title, not that of the parent.
    EXPECT_EQ(VTHtmlItems(menu, deck), "<div>\r\n<p>Kaart</p></div>");
}

TEST(HtmlExports, ThumbnailGalleryAndRssFeed)
{
    TLinkTree tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Galerij", "Foto's", "https://a.example", ""));
    TVTNode* pic = tree.addChild(top, TNodeData("Gevel", "", "gevel.JPG", ""));
    TVTNode* doc = tree.addChild(top, TNodeData("Plan", "", "plan.pdf", ""));
    TVTNode* bs = tree.addChild(top, TNodeData("Blok", "<div class=\"col-md-4\">#ITEMTITLE#</div>", "", ""));
    tree.addChild(top, TNodeData("Niet gekozen", "", "x.png", ""));
    for (TVTNode* n : {pic, doc, bs})
        tree.setSelected(n, true);
    // The parent supplies the page's title and text but is not selected, so it is not one of the
    // three gallery nodes.
    EXPECT_EQ(VTGalleryNodes(tree).size(), 3);
    const QString page = VTThumbnailGallery(tree, "<h1>#TITLE#</h1><p>#TITLETEXT#</p>\n#HTMLIMAGELIST#<end>");
    EXPECT_TRUE(page.startsWith("<h1>Galerij</h1><p>Foto's</p>\n")) << page.toStdString();
    // One CR LF for each gallery node. The template's own bare line feed does not match and so
    // does not disturb the count.
    EXPECT_EQ(page.count("\r\n"), 3);
    // An item whose description is a block goes into the page as that block, with its title filled
    // in, and not as a thumbnail.
    EXPECT_TRUE(page.contains("<div class=\"col-md-4\">Blok</div>"));
    EXPECT_FALSE(page.contains("Niet gekozen"));
    EXPECT_TRUE(page.endsWith("<end>"));

    TRssExportChannel channel{"rss", "1001 Woonhuis", "https://a.example/1001", "PK"};
    // "]]>" would close a CDATA section early, so a description that holds it must be split or
    // escaped on the way out.
    tree.setField(doc, kFieldDescription, "a ]]> b");
    int count = 0;
    const QString feed = VTnews2RSSExport(tree, top, channel, &count).join("\n");
    // The feed takes the node and its four children whether selected or not, unlike the gallery
    // above.
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(feed.contains("<title>Galerij - Plan</title>")) << feed.toStdString();
    EXPECT_TRUE(feed.contains("<author>PK</author>"));
    // The raw sequence may not occur in the feed, yet reading the feed back below must return it
    // unchanged; the two checks together prove the escaping.
    EXPECT_FALSE(feed.contains("a ]]> b"));
    QList<TNodeData> items;
    QString error;
    ASSERT_TRUE(ReadRssItems(feed.toUtf8(), items, &error)) << error.toStdString();
    ASSERT_EQ(items.size(), 5);
    // Index 2 is Plan, since the parent comes first and Gevel second.
    EXPECT_EQ(items[2].fields[kFieldDescription], "a ]]> b");
}

TEST(HtmlExports, LightboxGallery)
{
    TLinkTree tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Foto's", "", "", ""));
    TVTNode* a = tree.addChild(top, TNodeData("Gevel", "", "gevel.jpg", ""));
    TVTNode* b = tree.addChild(top, TNodeData("Tekst", "", "", ""));
    tree.setSelected(a, true);
    tree.setSelected(b, true);
    const QString page = VTTavoGalleryBlueImp(tree, "<h1>#TITLE#|#TITLETEXT#</h1>#HTMLIMAGELIST#");
    // The top node has no description, so #TITLETEXT# falls back to its title and the heading
    // shows it twice.
    EXPECT_TRUE(page.startsWith("<h1>Foto's|Foto's</h1>")) << page.toStdString();
    EXPECT_TRUE(page.contains("gevel.jpg"));
    EXPECT_TRUE(page.contains("NoSerie"));
    // Both children are selected but only the one with a picture gives a line; "Tekst" has no link
    // to show.
    EXPECT_EQ(page.count("\r\n"), 1);
    // An empty tree gives an empty page and not the bare template.
    EXPECT_TRUE(VTTavoGalleryBlueImp(TLinkTree(), "x").isEmpty());
}

// A child's link is built from its parent's new link, so parents have to be handled before their
// children.
TEST(TreeWizards, MenuLinksFollowTheCollectionsStructure)
{
    TLinkTree tree;
    TVTNode* site = tree.addChild(nullptr, TNodeData("Site", "", "https://site.example/1001", ""));
    TVTNode* acties = tree.addChild(site, TNodeData("Acties van het project", "", "oud", ""));
    TVTNode* theme = tree.addChild(acties, TNodeData("Vergunning", "", "", ""));
    TVTNode* pdf = tree.addChild(acties, TNodeData("Besluit", "", "https://other.example/besluit.pdf", ""));
    TVTNode* own = tree.addChild(site, TNodeData("Plan", "", "https://site.example/1001/x/plan.pdf", ""));
    TVTNode* next = tree.addChild(nullptr, TNodeData("Tweede", "", "map", ""));
    const QStringList lines = VTUpdateMenuLinks(tree);
    // The old link "oud" is replaced by the parent's address plus the first word of the title in
    // lower case.
    EXPECT_EQ(acties->data.fields[kFieldLink], "https://site.example/1001/acties");
    EXPECT_EQ(theme->data.fields[kFieldLink], "https://site.example/1001/acties/vergunning");
    // A full address on another site is kept, whereas the next check shows one on the same site
    // rebuilt from the title, dropping "/x/plan.pdf".
    EXPECT_EQ(pdf->data.fields[kFieldLink], "https://other.example/besluit.pdf");
    EXPECT_EQ(own->data.fields[kFieldLink], "https://site.example/1001/plan");
    // A second top node has no parent address to build on, so its link is the bare word.
    EXPECT_EQ(next->data.fields[kFieldLink], "tweede");
    // The part before "=?" is the parent's link, not the old one: "map" does not appear, and a
    // node without a parent shows "<empty>".
    EXPECT_EQ(lines.last(), "<empty>=?tweede");
    EXPECT_EQ(lines.first(), "https://site.example/1001=?https://site.example/1001/acties");
    // Six nodes give five lines, as the first top node is the base and is not reported.
    EXPECT_EQ(lines.size(), 5);
}

// A tab-indented text: depth by the leading tabs (a jump of more than one
// level goes one level down), empty lines passed over; under an item with a
// child the entries come last, the web menu's links are the first words.
TEST(TreeImports, TabIndentedTextBecomesItems)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("menu.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // "Diep" has three tabs under a line with one, so it lands at one level below it. Six lines
    // hold text, which is the number the copy returns further down.
    out.write("Home\r\nIngekomen\r\n\tVergunning aanvraag\r\n\t\t\tDiep\r\n\r\n\tConstructie\r\nFoto\r\n");
    out.close();

    TLinkTree tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Project", "", "", ""));
    tree.addChild(top, TNodeData("bestaand", "", "", ""));
    // The text goes under the top node, so its lines without a tab are at level 1, next to the
    // item that was there.
    ASSERT_TRUE(VTTavoLoadFromTxtFile(file, tree, TAttachMode::AddChildLast, top, "d"));
    EXPECT_EQ(rows(tree), (QStringList{"Project|", "-bestaand|", "-Home|", "-Ingekomen|",
                                       "--Vergunning aanvraag|", "---Diep|", "--Constructie|", "-Foto|"}));
    // The second child is Home, the first entry added; the date passed in is stored on it.
    EXPECT_EQ(tree.firstNode()->firstChild()->nextSibling()->data.fields[kFieldDate], "d");

    QStandardItemModel menu;
    // The same file now passes through an item model, the way the web menu is loaded, before it is
    // copied into a tree.
    ASSERT_TRUE(LoadWebmenu(file, menu));
    // The null target puts the entries at the top level, and starting at the first row takes its
    // later siblings along, so all six arrive.
    TLinkTree web(TLinkTree::Kind::WebIndex);
    EXPECT_EQ(
        VTTavoCopyFromTreeview(menu, menu.index(0, 0), web, nullptr, TAttachMode::AddChildLast, true, "d"),
        6);
    // Levels match those of the direct load less one, as there is no parent item here, and each
    // link is filled from the title.
    EXPECT_EQ(rows(web), (QStringList{"Home|home", "Ingekomen|ingekomen", "-Vergunning aanvraag|vergunning",
                                      "--Diep|diep", "-Constructie|constructie", "Foto|foto"}));

    QString error;
    EXPECT_FALSE(VTTavoLoadFromTxtFile(dir.filePath("weg.txt"), tree, TAttachMode::AddChildLast, nullptr, "d",
                                       &error));
    EXPECT_TRUE(error.contains("weg.txt"));
    // Two items made by hand plus six from the text file; the failed load added nothing.
    EXPECT_EQ(tree.totalCount(), 8);
}
