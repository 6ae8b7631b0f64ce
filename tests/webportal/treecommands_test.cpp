/*
 * Tests of the commands on the portal's link tree and of the text snippets for its item editor.
 * Most tree tests build a small tree, change it through the commands and compare a flat list of
 * titles, in which dashes show the depth. State carries over between the steps of a test: focus,
 * selection and earlier insertions decide what later lines expect. The remaining tests are tables
 * of input and expected result for file choice, status texts, saved views and drop effects.
 */
#include "webportal/treecommands.h"

#include "webportal/linkroutines.h"
#include "webportal/snippets.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Walks the tree in display order, parents before their children, and puts one dash per level
// before the title. One comparison thus checks order and nesting: "--a1" lies two levels below the
// top.
QStringList titles(const TLinkTree& tree)
{
    QStringList out;
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        out << QString(n->level(), QLatin1Char('-')) + n->data.fields[kFieldTitle];
    return out;
}

// a (a1, a2), b
struct SmallTree
{
    // The tree must stay the first member: members are initialised in the order of declaration,
    // and the nodes below are added to it.
    TLinkTree tree;
    TVTNode* a = tree.addChild(nullptr, TNodeData("a", "", "", ""));
    TVTNode* a1 = tree.addChild(a, TNodeData("a1", "", "", ""));
    TVTNode* a2 = tree.addChild(a, TNodeData("a2", "", "", ""));
    TVTNode* b = tree.addChild(nullptr, TNodeData("b", "", "", ""));
};

} // namespace

TEST(TreeCommands, BestFileOfTheRecord)
{
    // The order of this list is the ranking, so .html beats .pdf although "a.pdf" comes first
    // among the files.
    const QString list = ".html;.mp4;.pdf;.jpeg;.jpg;.png";
    struct Case
    {
        QStringList files;
        int expected;
    };
    const std::vector<Case> cases = {
        {{"a.docx", "b.pdf", "c.pdf"}, 2}, // of two alike the lower one
        {{"a.docx"}, 0},                   // nothing matches: the last
        {{}, -1},                          // none
        {{"a.pdf", "b.html", "c.jpg"}, 1}, // earlier in the list wins
        {{"x.htm", "y.pdf"}, 0},           // a prefix ranks as the longer one
        {{"A.PDF", "b.docx"}, 0},          // any case
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTPriorityFileIndex(c.files, list), c.expected) << c.files.join(',').toStdString();
}

TEST(TreeCommands, TitleStatus)
{
    struct Case
    {
        const char* title;
        const char* status;
        const char* expected;
    };
    // A status already present is replaced where it stands, otherwise it is added after one space.
    // An empty status removes the whole bracketed part with the space before it.
    const Case cases[] = {
        {"Plan (Status: concept) v2", "klaar", "Plan (Status: klaar) v2"},
        {"Plan", "klaar", "Plan (Status: klaar)"},
        {"Plan ", "klaar", "Plan (Status: klaar)"},
        {"Plan (Status: klaar)", "klaar", "Plan (Status: klaar)"},
        {"Plan (status: klaar)", "", "Plan"},
        {"Plan", "", "Plan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTTitleWithStatus(c.title, c.status), c.expected) << c.title;
    EXPECT_EQ(VTTitleStatus("Plan (STATUS: concept) v2"), "concept");
    // Without the closing bracket there is no status.
    EXPECT_EQ(VTTitleStatus("Plan (Status: open"), "");
}

TEST(TreeCommands, SavedViewsInLinks)
{
    struct Case
    {
        const char* link;
        const char* stream;
        TSavedView::Kind kind;
        const char* text;
    };
    // An opening bracket after the colon makes the text a filter, other text a search, and no text
    // only switches the stream. The stream's name comes back with its capital even if the link has
    // none, and a link without a name gives "Uitgegaan".
    const Case cases[] = {
        {"?Ingekomen:brief", "Ingekomen", TSavedView::Search, "brief"},
        {"?ingekomen:  brief aan", "Ingekomen", TSavedView::Search, "brief aan"},
        {"?Ingekomen:(thema='a')", "Ingekomen", TSavedView::Filter, "(thema='a')"},
        {"?:(thema='a')", "Uitgegaan", TSavedView::Filter, "(thema='a')"},
        {"?Ingekomen", "Ingekomen", TSavedView::SwitchOnly, ""},
        {"?Ingekomen:", "Ingekomen", TSavedView::SwitchOnly, ""},
        {"?Tekeningen;x", "Tekeningen", TSavedView::SwitchOnly, ""},
    };
    for (const Case& c : cases) {
        const TSavedView view = VTParseSavedView(c.link);
        EXPECT_EQ(view.stream, c.stream) << c.link;
        EXPECT_EQ(view.kind, c.kind) << c.link;
        EXPECT_EQ(view.text, c.text) << c.link;
    }
}

TEST(TreeCommands, DropEffects)
{
    // The first flag turns the default from Copy into Move. The second forces Copy, the third Link
    // even when the second is set, and the fourth brings back Move over the second.
    EXPECT_EQ(VTDropEffect(true, false, false, false), TDropEffect::Move);
    EXPECT_EQ(VTDropEffect(false, false, false, false), TDropEffect::Copy);
    EXPECT_EQ(VTDropEffect(true, true, false, false), TDropEffect::Copy);
    EXPECT_EQ(VTDropEffect(true, false, true, false), TDropEffect::Link);
    EXPECT_EQ(VTDropEffect(true, true, true, false), TDropEffect::Link);
    EXPECT_EQ(VTDropEffect(true, true, false, true), TDropEffect::Move);
}

TEST(TreeCommands, InsertCopyAndMoveByAttachMode)
{
    SmallTree t;
    VTInsertNode(t.tree, t.a1, TAttachMode::InsertBefore, TNodeData("x", "", "", ""));
    VTInsertNode(t.tree, t.a1, TAttachMode::InsertAfter, TNodeData("y", "", "", ""));
    VTInsertNode(t.tree, t.b, TAttachMode::AddChildFirst, TNodeData("b1", "", "", ""));
    // Without a target node the new one lands at the top level, here before all others.
    VTInsertNode(t.tree, nullptr, TAttachMode::InsertBefore, TNodeData("top", "", "", ""));
    EXPECT_EQ(VTInsertNode(t.tree, t.a, TAttachMode::Nowhere, TNodeData()), nullptr);
    EXPECT_EQ(titles(t.tree), (QStringList{"top", "a", "-x", "-a1", "-y", "-a2", "b", "-b1"}));
    // Adding a child opens its parent, so the new node can be seen.
    EXPECT_TRUE(t.b->expanded());

    // A copy takes the sub-tree; a move into its own sub-tree is refused.
    t.tree.setCheckState(t.a2, checkstate::Checked);
    TVTNode* copy = VTCopyNodeTo(t.tree, t.a, t.b, TAttachMode::AddChildLast);
    ASSERT_NE(copy, nullptr);
    // By now a holds x, a1, y and a2. The copy's last child is therefore a2's, and it must have
    // taken over the check state too.
    EXPECT_EQ(copy->children.size(), 4u);
    EXPECT_EQ(copy->children.back()->checkState, checkstate::Checked);
    EXPECT_FALSE(VTMoveNodeTo(t.tree, t.a, t.a1, TAttachMode::AddChildLast));
    // The node moves with its children, so b1 still follows b.
    EXPECT_TRUE(VTMoveNodeTo(t.tree, t.b, t.a, TAttachMode::InsertBefore));
    EXPECT_EQ(titles(t.tree).mid(0, 3), (QStringList{"top", "b", "-b1"}));
}

TEST(TreeCommands, FindMarkDeleteAndClipboard)
{
    SmallTree t;
    t.tree.setField(t.a2, kFieldDescription, "Het PLAN");
    t.tree.setFocusedNode(t.a1);
    QStringList lines;
    // The search ignores case and also looks in the description: "plan" finds "Het PLAN" in a2. It
    // starts at the focused node and moves the focus to the hit.
    EXPECT_EQ(VTFindText(t.tree, "plan", &lines), 1);
    EXPECT_EQ(t.tree.focusedNode(), t.a2);
    EXPECT_TRUE(t.a->expanded());
    EXPECT_TRUE(t.a2->expanded());
    // every node from the focused one on is listed, with its four fields
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "tekst:" + VTNodeLine(t.tree, t.a1));
    EXPECT_EQ(lines.at(1), "tekst:" + VTNodeLine(t.tree, t.a2));
    EXPECT_EQ(VTFindText(t.tree, "nergens"), 0);
    // Finding moves the focus but selects nothing, so a command on the selection does not touch
    // the hit.
    EXPECT_TRUE(VTSelectedNodes(t.tree).isEmpty());

    // Marking flips the check of every selected item.
    t.tree.setSelected(t.a1, true);
    t.tree.setSelected(t.a2, true);
    // A mixed state counts as checked when flipped, so it becomes unchecked.
    t.tree.setCheckState(t.a2, checkstate::Mixed);
    VTToggleSelectedChecks(t.tree);
    EXPECT_EQ(t.a1->checkState, checkstate::Checked);
    EXPECT_EQ(t.a2->checkState, checkstate::Unchecked);

    // The clipboard stream carries the topmost selected nodes with their
    // sub-trees; pasted as last children in their order.
    t.tree.setSelected(t.a, true);
    const QByteArray stream = VTSelectedAsStream(t.tree);
    EXPECT_EQ(VTSelectedAsText(t.tree), "a\r\n\ta1\r\n\ta2");
    // The result counts the topmost nodes pasted, not their children: one for a with a1 and a2.
    EXPECT_EQ(VTPasteStream(t.tree, stream, t.b, TAttachMode::AddChildLast), 1);
    EXPECT_EQ(titles(t.tree), (QStringList{"a", "-a1", "-a2", "b", "-a", "--a1", "--a2"}));
    EXPECT_EQ(VTPasteStream(t.tree, "no tree", t.b, TAttachMode::AddChildLast), 0);

    // The selection is still a, a1 and a2, and again only the topmost counts. The pasted copy
    // below b is not selected and stays. The pointers to the deleted nodes must not be used after
    // this.
    EXPECT_EQ(VTDeleteSelected(t.tree), 1); // a, with a1 and a2
    EXPECT_EQ(titles(t.tree), (QStringList{"b", "-a", "--a1", "--a2"}));
}

TEST(Snippets, TextCommandsOfTheItemEditor)
{
    // The last line gets its tag and line break too, although the text does not end in one.
    EXPECT_EQ(SnippetBreakLines("een\r\ntwee"), "een<br>\r\ntwee<br>\r\n");
    EXPECT_EQ(SnippetList("", "ul"), "<ul>\r\n</ul>\r\n");
    EXPECT_EQ(SnippetList("a\r\nb", "ol"), "<ol>\r\n<li>a</li>\r\n<li>b</li>\r\n</ol>\r\n");
    EXPECT_EQ(SnippetBold("x"), "<b>x</b>");
    EXPECT_EQ(SnippetItemHref("hier"), "<a href=\"#ITEMLINKHTML#\">hier</a>");

    const QString watch = "https://www.youtube.com/watch";
    // Only the video's id survives: everything from the first "&" is dropped before autoplay is
    // added. A link that does not start with the watch address comes back unchanged, as vimeo
    // shows below.
    EXPECT_EQ(VideoDirectLink("https://www.youtube.com/watch?v=abc&list=x&t=3", watch),
              "https://www.youtube.com/watch_popup?v=abc&autoplay=1");
    EXPECT_EQ(VideoDirectLink("https://www.youtube.com/watch?v=abc", watch),
              "https://www.youtube.com/watch_popup?v=abc&autoplay=1");
    EXPECT_EQ(VideoDirectLink("https://vimeo.com/1?x&y", watch), "https://vimeo.com/1?x&y");

    // The caret lands on the ">" of the closing tag, counted over the lines.
    EXPECT_EQ(MarkUnbalancedHtml({"<b>vet</b>"}), 9);
    // The 2 is the single character of the first line plus one for its line break; the 9 is the
    // position of the loose ">" in the second line.
    EXPECT_EQ(MarkUnbalancedHtml({"x", "<p>a</p> >"}), 2 + 9);
    EXPECT_EQ(MarkUnbalancedHtml({"<p"}), -1);
    EXPECT_EQ(BootstrapSnippets().size(), 11);
    // These snippets are looked up by position, so inserting one earlier in the list shifts what
    // these lines check. Six line breaks without one at the end make seven lines.
    EXPECT_TRUE(BootstrapSnippets().at(8).text.endsWith("</div>"));
    EXPECT_EQ(BootstrapSnippets().at(8).text.count("\r\n"), 6);
    EXPECT_EQ(BootstrapSnippets().at(9).text.count("\r\n"), 7);
}
