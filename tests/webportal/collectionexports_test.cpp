// The collection's other exports as pages and texts: the map of documents,
// the composite document, the BIM and picture-folder galleries, variables,
// the tab-indented tree, thumbnail templates and the layout switches.

#include "webportal/htmlexports.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// (top, left) of every positioned image of a map page, in order.
QList<QPair<int, int>> positions(const QStringList& lines)
{
    QList<QPair<int, int>> out;
    static const QRegularExpression at(QStringLiteral("top: (\\d+)px; left: (\\d+)px"));
    for (auto m = at.globalMatch(lines.join('\n')); m.hasNext();) {
        const auto match = m.next();
        out << qMakePair(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return out;
}

} // namespace

// Checked items are placed by depth and position among their siblings;
// partly checked and unchecked items are left off.
TEST(CollectionExports, MapPlacesCheckedItemsByDepthAndPosition)
{
    TLinkTree tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Project", "", "https://a.example/1001", ""));
    tree.addChild(top, TNodeData("Eerste", "", "een.pdf", ""));
    TVTNode* second = tree.addChild(top, TNodeData("Tweede", "", "twee.docx", ""));
    TVTNode* mixed = tree.addChild(nullptr, TNodeData("Half", "", "half.pdf", ""));
    tree.setCheckState(top, checkstate::Checked);
    tree.setCheckState(second, checkstate::Checked);
    tree.setCheckState(mixed, checkstate::Mixed);
    const QStringList page = VTnews2Map(tree);
    const QString text = page.join('\n');
    EXPECT_TRUE(text.contains("<title>Kaart van documenten</title>")) << text.toStdString();
    EXPECT_TRUE(text.contains("/css/iee.css"));
    EXPECT_EQ(positions(page), (QList<QPair<int, int>>{{100, 150}, {150, 250}}));
    EXPECT_TRUE(text.contains("/images/DOCX.png"));
    EXPECT_TRUE(text.contains("alt=\"Tweede\""));
    EXPECT_FALSE(text.contains("Half"));
    EXPECT_FALSE(text.contains("Eerste"));
    EXPECT_TRUE(positions(VTnews2Map(TLinkTree())).isEmpty());
}

// Checked leaves give their description; a checked item with children gives
// one filled text per checked child, not its own description.
TEST(CollectionExports, CompositeOfCheckedChildren)
{
    TLinkTree tree;
    TVTNode* leaf = tree.addChild(nullptr, TNodeData("Intro", "<p>Inleiding</p>", "", ""));
    TVTNode* group = tree.addChild(nullptr, TNodeData("Groep", "<h1>nooit</h1>", "", ""));
    TVTNode* a = tree.addChild(group, TNodeData("A", "<a href=\"#LINK#\">#TITLE#</a>", "a.html", ""));
    tree.addChild(group, TNodeData("B", "<b>#TITLE#</b>", "b.html", ""));
    TVTNode* off = tree.addChild(nullptr, TNodeData("Uit", "<p>uit</p>", "", ""));
    for (TVTNode* n : {leaf, group, a})
        tree.setCheckState(n, checkstate::Checked);
    Q_UNUSED(off);
    EXPECT_EQ(VTHtmlComposite(tree, tree.firstNode()),
              (QStringList{"<p>Inleiding</p>", "<a href=\"a.html\">A</a>"}));
    EXPECT_TRUE(VTHtmlComposite(tree, nullptr).isEmpty());
}

// The BIM gallery links its items under the root link; a Bootstrap
// description stays the item.
TEST(CollectionExports, BimGalleryUnderTheRootLink)
{
    TLinkTree tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Modellen", "Het BIM", "https://bim.example/viewer", ""));
    TVTNode* model = tree.addChild(top, TNodeData("Casco", "draagconstructie", "casco.ifczip", ""));
    TVTNode* block =
        tree.addChild(top, TNodeData("Blok", "<div class=\"col-md-4\">#ITEMTITLE#</div>", "", ""));
    tree.setSelected(model, true);
    tree.setSelected(block, true);
    const QString page =
        VTBimGallery(tree, "<h1>#TITLE#</h1>#TITLETEXT#|#HTMLIMAGELIST#", "https://bim.example/viewer");
    EXPECT_TRUE(page.startsWith("<h1>Modellen</h1>Het BIM|")) << page.toStdString();
    EXPECT_TRUE(page.contains("href=\"https://bim.example/viewer?casco.ifczip\""));
    EXPECT_TRUE(page.contains("draagconstructie"));
    EXPECT_TRUE(page.contains("<div class=\"col-md-4\">Blok</div>"));
    EXPECT_TRUE(VTBimGallery(TLinkTree(), "x", "r").isEmpty());
}

TEST(CollectionExports, PictureFolderGallery)
{
    const QStringList files{"/data/foto/a b.jpg", "/data/foto/c.png", "/data/foto/d.gif"};
    const QString page = MediaGalleryFromList(files, "#TITLE#|#TITLETEXT#|#HTMLIMAGELIST#");
    const QStringList parts = page.split('|');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], "/data/foto/");
    EXPECT_TRUE(parts[1].endsWith("/data/foto/ (3 items)")) << parts[1].toStdString();
    EXPECT_EQ(parts[2].count("<a href="), 3);
    EXPECT_EQ(MediaGalleryItem("K:\\Foto\\a b.jpg"),
              "<a href=\"file:///K:/Foto/a%20b.jpg\" title=\"a b.jpg\" data-gallery=\"Foto\"><img "
              "src=\"file:///K:/Foto/a%20b.jpg\" alt=\"a b.jpg\" height=\"200\"></a>");
    EXPECT_EQ(MediaGalleryFromList({}, "x"), "Geen afbeeldingen om te vertonen");
    EXPECT_EQ(MediaGalleryFromList(files, ""), "Geen afbeeldingen om te vertonen");
}

// Variables above the focused item or above its parent count; one below it
// and the first top-level item do not.
TEST(CollectionExports, VariablesFromAboveTheFocusedItem)
{
    TLinkTree tree;
    TVTNode* first = tree.addChild(nullptr, TNodeData("#TOP#=nee", "", "", ""));
    tree.addChild(nullptr, TNodeData("#KLANT#=Jansen", "", "", ""));
    TVTNode* parent = tree.addChild(nullptr, TNodeData("Brieven", "", "", ""));
    tree.addChild(parent, TNodeData("#DATUM#=1 mei", "", "", ""));
    TVTNode* here = tree.addChild(parent, TNodeData("Brief", "", "", ""));
    tree.addChild(parent, TNodeData("#LATER#=nee", "", "", ""));
    EXPECT_EQ(VTree2Varlist(tree, here), (QStringList{"#DATUM#=1 mei", "#KLANT#=Jansen"}));
    EXPECT_TRUE(VTree2Varlist(tree, first).isEmpty());
    EXPECT_TRUE(VTIsVariableItem(first));
    EXPECT_FALSE(VTIsVariableItem(parent));
}

TEST(CollectionExports, TreeviewLinesTextAndThumbnails)
{
    TLinkTree tree;
    TVTNode* top = tree.addChild(nullptr, TNodeData("Top", "", "", ""));
    TVTNode* a = tree.addChild(top, TNodeData("A", "tekst", "a.jpg", ""));
    tree.addChild(a, TNodeData("A1", "", "", ""));
    TVTNode* b = tree.addChild(top, TNodeData("B", "", "b.pdf", ""));
    EXPECT_EQ(VTTreeviewLines(a), (QStringList{"\tA", "\tB"}));
    EXPECT_TRUE(VTTreeviewLines(nullptr).isEmpty());

    tree.setSelected(a, true);
    tree.setSelected(b, true);
    EXPECT_EQ(VTSelectedToText(tree), (QStringList{"A\ta.jpg", "B\tb.pdf"}));
    EXPECT_EQ(VTSelectedToText(tree, "#ITEMTITLE#;"), (QStringList{"A;", "B;"}));

    // The template goes in front once, however often it is asked for.
    EXPECT_EQ(VTSelectedToThumbnailItems(tree), 2);
    EXPECT_TRUE(VTHasThumbnail(a));
    EXPECT_TRUE(a->data.fields[kFieldDescription].endsWith("\r\ntekst\r\n"));
    const QString once = a->data.fields[kFieldDescription];
    EXPECT_EQ(VTSelectedToThumbnailItems(tree), 0);
    EXPECT_EQ(a->data.fields[kFieldDescription], once);
}

// The picture of the switches, and the layout command three times from the
// start settings back to them.
TEST(CollectionExports, LayoutSwitchesAndTheirPicture)
{
    struct Case
    {
        bool asList, headers, description;
        int index;
    };
    for (const Case& c :
         {Case{false, true, true, 131}, Case{true, true, true, 132}, Case{false, false, true, 129},
          Case{true, false, false, 126}, Case{false, false, false, 125}}) {
        TVTExportLayout layout{c.asList, c.headers, c.description};
        EXPECT_EQ(VTlayoutImageIndex(layout), c.index) << c.index;
    }
    int index = 131;
    QList<int> seen;
    for (int i = 0; i < 3; ++i)
        seen << (index = VTlayoutImageIndex(VTlayoutNext(index)));
    EXPECT_EQ(seen, (QList<int>{129, 126, 131}));
    // A picture outside the range starts the cycle again.
    EXPECT_EQ(VTlayoutImageIndex(VTlayoutNext(0)), 129);
}
