/*
 * Checks what the link routines derive from a node's place in a tree: full and relative links,
 * placeholder texts, link kinds, page names and folders, and also searching, moving and editing
 * nodes. Each test builds a small tree in memory through the fixture and compares the resulting
 * strings, numbers or a dump of the tree. Project number, web root and project texts reach the
 * tree through its node context, which SetUp installs before any node is added. The password list,
 * the hooks and the source of the project texts are global, so TearDown resets them for the next
 * test.
 */
#include "webportal/linkroutines.h"

#include "webportal/linktreeservices.h"

#include "foundation/stringgrid.h"
#include "platform/hooks.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/nameaddress.h"
#include "settings/tavopubl.h"
#include "treefixture.h"

#include <QAbstractItemModelTester>

using namespace tavo;
using tavotest::DumpTree;

namespace {

class LinkRoutinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.ThisSystem.Edit()->HttpWWWroot = "https://www.portal.example/";
        SetMakerPortalDomain("portal.example");
        settings.ThisUser.Edit()->MyLastProject = "1234";
        SetPublProjectTextsSource([] { return TPublProjectTexts{"1234", "School", ""}; });
        // The tree keeps looking at these settings, so a test can edit them later without calling
        // this again.
        tree.setNodeContext(settings);
    }
    void TearDown() override
    {
        // The texts source, the password list and the hooks live longer than the fixture object. A
        // hook that captured a test's local variable would otherwise still be called after that
        // variable is gone.
        SetPublProjectTextsSource({});
        ProjectPasswordList().clear();
        ResetHooks();
    }
    TVTNode* add(TVTNode* parent, const QString& title, const QString& link)
    {
        return tree.addChild(parent, TNodeData(title, {}, link, {}));
    }
    // Declared before the tree, and so destroyed after it: the tree reads these settings each time
    // it hands out its node context.
    TProgramSettings settings;
    TLinkTree tree;
};

} // namespace

// The link is built by climbing from the node to the top, and the climb ends at the first absolute
// link. For w that is its own link, so nothing of a and b shows up in it.
TEST_F(LinkRoutinesTest, FullLinkJoinsRelativeLinksUpToTheFirstAbsoluteOne)
{
    TVTNode* docs = add(nullptr, "docs", "K:\\p\\docs\\");
    TVTNode* pdf = add(docs, "abc", "abc.pdf");
    // A link that ends in "=" takes its child's link without a separator: "doc.pdf#page=" and "5"
    // become "doc.pdf#page=5".
    TVTNode* book = add(pdf, "book", "doc.pdf#page=");
    TVTNode* page = add(book, "p5", "5");
    TVTNode* a = add(nullptr, "a", "a");
    TVTNode* b = add(a, "b", "b");
    TVTNode* c = add(b, "c", "c");
    TVTNode* query = add(a, "q", "?x=1");
    TVTNode* web = add(b, "w", "https://x.example/y");
    // The separator is put in even though the parent's link already ends in a backslash, which
    // gives "\\/" in the expected text.
    EXPECT_EQ(VTFullLink(tree, pdf, "/"), "K:\\p\\docs\\/abc.pdf");
    EXPECT_EQ(VTFullLink(tree, page, "/"), "K:\\p\\docs\\/abc.pdf/doc.pdf#page=5");
    EXPECT_EQ(VTFullLink(tree, c, "/"), "a/b/c");
    EXPECT_EQ(VTFullLink(tree, c, "$"), "a$b$c");
    EXPECT_EQ(VTFullLink(tree, query, "/"), "a/?x=1");
    EXPECT_EQ(VTFullLink(tree, web, "/"), "https://x.example/y");
    EXPECT_EQ(VTFullLink(tree, tree.root(), "/"), ".");
    // Here a query stands alone as "?x=1", where VTFullLink puts the parent's link before it. An
    // ordinary relative link such as c still gets its whole path.
    EXPECT_EQ(VTNodeUrl(tree, query), "?x=1");
    EXPECT_EQ(VTNodeUrl(tree, c), "a/b/c");
    EXPECT_EQ(VTNodeLinkOrPath(tree, docs), "K:\\p\\docs\\");
    EXPECT_EQ(VTNodeLinkOrPath(tree, tree.root()), "");
    // Without a node the template is not looked at and the answer is "#". With one, #ITEMLINK# is
    // the node's own link "c" and not the path "a/b/c".
    EXPECT_EQ(VTNodeContext(tree, nullptr, "x"), "#");
    EXPECT_EQ(VTNodeContext(tree, c, "#ITEMLINK# in #PRNR#"), "c in 1234");
}

TEST_F(LinkRoutinesTest, FillNodeContextPlaceholders)
{
    const TNodeContext context = tree.nodeContext();
    TNodeData local("Verslag bouw", "tekst", "abc.pdf", "Mon, 01 Jan 2024 10:00:00");
    // The folder is put before the image name as it stands, so a caller has to pass the closing
    // separator: "K:\\p\\docs" and abc.jpg run together here. #ITEMID# is the first word of the
    // title in lower case, and #TITLE# is the project's description, not the node's title.
    EXPECT_EQ(
        local.FillNodeContext(context, "K:\\p\\docs", "#IMAGE.JPG#|#ITEMLINK#|#ITEMID#|#TITLE#|#ITEMDATE#"),
        "K:\\p\\docsabc.jpg|abc.pdf|verslag|School|Mon, 01 Jan 2024 10:00:00");

    // For an address on the own portal the image link is the same address with the query cut off
    // and the extension exchanged: 0a1b.pdf?x=1 becomes 0a1b.png or 0a1b.jpg.
    TNodeData portal("t", "", "https://www.portal.example/1234/docs/0a1b.pdf?x=1", "");
    EXPECT_EQ(portal.FillNodeContext(context, "", "#ITEMLINKPNG# #ITEMLINKJPG#"),
              "https://www.portal.example/1234/docs/0a1b.png https://www.portal.example/1234/docs/0a1b.jpg");
    // An address elsewhere has no image of its own. The png placeholder then falls back to the
    // logo under the web root, while the jpg placeholder stays in the text unfilled.
    TNodeData outside("t", "", "https://elders.example/a.pdf", "");
    EXPECT_EQ(outside.FillNodeContext(context, "", "#ITEMLINKJPG# #ITEMLINKPNG#"),
              "#ITEMLINKJPG# https://www.portal.example/images/companylogo.png");
    EXPECT_EQ(TNodeData().FillNodeContext(context, "", "#ITEMLINK#"), "#");

    // The placeholder stands inside the node's own text: what follows the closing div moves into
    // the place of #ITEMTEXT#, and is not repeated after it.
    TNodeData column("t", "<div class=\"col-md-3\"><p>#ITEMTEXT#</p></div>rest van de tekst", "", "");
    EXPECT_EQ(column.AsHtmlExport(context), "<div class=\"col-md-3\"><p>rest van de tekst</p></div>");
}

// In the running program nothing but the database module knows the open
// project: its description and explanation fill the project placeholders.
TEST_F(LinkRoutinesTest, ProjectPlaceholdersTakeTheOpenProjectsTexts)
{
    SetPublProjectTextsSource([] { return TPublProjectTexts{"1234", "Brede school", "Nieuwbouw 2027"}; });
    const TNodeData node("Verslag", "", "a.pdf", "");
    // #PROMSCHR# and #TITLE# both take the project's description; the node's own title is reached
    // through #ITEMTITLE#.
    EXPECT_EQ(node.FillNodeContext(tree.nodeContext(), "", "#PROMSCHR#|#TITLE#|#PRTOEL#|#ITEMTITLE#"),
              "Brede school|Brede school|Nieuwbouw 2027|Verslag");
    SetPublProjectTextsSource({});
}

// A tree fills in what its owner's settings and project hold when it fills
// them in, not what they held when it was handed them; a tree without an
// owner fills in nothing of theirs.
TEST_F(LinkRoutinesTest, NodeContextFollowsTheOwnersSettingsAndProject)
{
    TCurrentProject project(settings.ThisUser, settings.MyClouds);
    settings.ThisSystem.Edit()->ChartPublicDir = "K:\\Charts\\Publiek\\";
    settings.ThisSystem.Edit()->ChartManagementDir = "K:\\Charts\\Directie\\";
    // Replaces the context from SetUp. Settings and project are changed further down without a new
    // call, and the tree has to follow both.
    tree.setNodeContext(settings, &project);
    const QString placeholders =
        "#PRNR#|#TAVOCHARTPUBLIC#|#TAVOCHARTPROJECT#|#TAVOCHARTMANAGEMENT#|#ITEMLINKPNG#";
    const TNodeData outside("t", "", "https://elders.example/a.pdf", "");
    // The test sets a public and a management directory only; #TAVOCHARTPROJECT# comes out as the
    // public one.
    EXPECT_EQ(outside.FillNodeContext(tree.nodeContext(), "", placeholders),
              "1234|K:\\Charts\\Publiek\\|K:\\Charts\\Publiek\\|K:\\Charts\\Directie\\|"
              "https://www.portal.example/images/companylogo.png");
    EXPECT_TRUE(VTWebDirsList(tree).contains("https://www.portal.example/1234/docs"));

    // The number is the first word of the project name, so "2040 Brug" fills #PRNR# with 2040.
    project.SetProject("2040 Brug");
    // This root has no closing slash, unlike the one in SetUp. The addresses below must still get
    // exactly one slash after the host.
    settings.ThisSystem.Edit()->HttpWWWroot = "https://portaal.example";
    EXPECT_EQ(outside.FillNodeContext(tree.nodeContext(), "", placeholders),
              "2040|K:\\Charts\\Publiek\\|K:\\Charts\\Publiek\\|K:\\Charts\\Directie\\|"
              "https://portaal.example/images/companylogo.png");
    // The tree has no nodes yet, so these two folders come from the web root and the project
    // number alone.
    EXPECT_EQ(VTWebDirsList(tree),
              QStringList({"https://portaal.example/2040/docs", "https://portaal.example/2040/home"}));
    EXPECT_EQ(VTNodeContext(tree, add(nullptr, "Plan", "plan.pdf"), "#PRNR#/#ITEMLINK#"), "2040/plan.pdf");

    const TLinkTree scratch;
    // The first four placeholders become empty and leave their four bars; the logo loses its web
    // root and becomes a relative path.
    EXPECT_EQ(outside.FillNodeContext(scratch.nodeContext(), "", placeholders), "||||images/companylogo.png");
}

TEST_F(LinkRoutinesTest, TreeNodeTexts)
{
    // The last part of the link is put before the title unless the title already holds it: "docs"
    // is added to "Overzicht" but not to "Docs overzicht". A link to a pdf goes behind the title
    // in full. A title that starts with a dot is shown alone, and a title without a link gives an
    // empty text.
    const struct
    {
        const char* title;
        const char* link;
        const char* text;
    } cases[] = {
        {"Verslag", "https://x.example/docs/verslag.pdf", "Verslag https://x.example/docs/verslag.pdf"},
        {"Docs overzicht", "https://x.example/docs", "Docs overzicht"},
        {"Overzicht", "https://x.example/docs", "docs Overzicht"},
        {".jan@firm.nl", "x", ".jan@firm.nl"},
        {"", "link", "link"},
        {"titel", "", ""},
        {"Plan a", "plan b", "Plan a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNodeData(c.title, "", c.link, "").AsTreenodeText(), c.text) << c.title;
}

TEST_F(LinkRoutinesTest, LinkKinds)
{
    // Several links fit more than one kind, and the more specific one must win: rss.xml on the
    // portal gives 22 where the project address gives 10, and a "-my" SharePoint host gives 12
    // where the plain one gives 16.
    const struct
    {
        const char* link;
        int kind;
    } cases[] = {
        {"K:\\projecten\\123", 20},
        {"X:\\data", -1}, // no file-server root on X
        {"file:///tmp/a", 20},
        {"https://elders.example/a", 21},
        {"www.elders.example", 21},
        {"https://www.portal.example/1234/rss.xml", 22},
        {"https://www.portal.example/1234", 10},
        {"https://firm.sharepoint.com/sites/x", 16},
        {"https://firm-my.sharepoint.com/personal", 12},
        {"https://www.dropbox.com/x", 14},
        {"\\\\server\\archief\\x", 19},
        {"?thema=a", 25},
        {"plain", -1},
    };
    for (const auto& c : cases) {
        TVTNode* n = add(nullptr, "t", c.link);
        EXPECT_EQ(VTLinkKind(tree, n, 0), c.kind) << c.link;
        // The same node has a kind for 0 as the last argument and none for 1.
        EXPECT_EQ(VTLinkKind(tree, n, 1), -1);
    }
    EXPECT_EQ(VTLinkKind(tree, nullptr, 0), -1);
}

// A web user's entry shows whether the project password list gives the
// user a password: a line with a hash after ":" does, a bare name (a user
// still waiting for one) or another user's line does not.
TEST_F(LinkRoutinesTest, WebUserEntriesShowWhetherTheirUserHasAPassword)
{
    const struct
    {
        const char* line;
        int kind;
    } cases[] = {
        {"an@firm.nl:$apr1$abc$def", 24},
        {"AN@firm.nl:$2y$05$hash", 24},
        {"an@firm.nl", 23},
        {"an@firm.nl:", 23},
        {"jan@firm.nl:$apr1$abc$def", 23},
    };
    TVTNode* user =
        add(add(nullptr, "Project", "https://www.portal.example/1234"), ".an@firm.nl", ".an@firm.nl");
    for (const auto& c : cases) {
        // The whole list is replaced for each case, so no line of an earlier case can supply the
        // password.
        ProjectPasswordList() = QStringList{QString::fromUtf8(c.line)};
        EXPECT_EQ(VTnavLinkKind(tree, user, 0, nullptr), c.kind) << c.line;
    }
}

TEST_F(LinkRoutinesTest, PagesFoldersAndStreams)
{
    TVTNode* top = add(nullptr, "Project", "https://www.portal.example/1234");
    TVTNode* contacts = add(top, "Contacten", "contacten");
    TVTNode* news = add(top, "Nieuws", "nieuws");
    TVTNode* item = add(news, "Item", "item");
    TVTNode* pdf = add(news, "Pdf", "a.pdf");
    // The path below the project is joined with "$". An entry directly under the project ends in
    // index.html, one a level deeper in home.html.
    EXPECT_EQ(VTLocalPageName(tree, contacts), "contacten$index.html");
    EXPECT_EQ(VTLocalPageName(tree, news), "nieuws$index.html");
    EXPECT_EQ(VTLocalPageName(tree, item), "nieuws$item$home.html");
    // A node that links to a file has no folder of its own. For a page the folder is its full
    // link, and with true as last argument it is empty.
    EXPECT_EQ(VTNodeFolder(tree, pdf, false), "");
    EXPECT_EQ(VTNodeFolder(tree, item, false), "https://www.portal.example/1234/nieuws/item");
    EXPECT_EQ(VTNodeFolder(tree, item, true), "");
    // The folders come in tree order, so the project itself precedes its first child. The home
    // folder checked next is in the list although no node links to it.
    EXPECT_EQ(VTWebDirsList(tree).mid(0, 2),
              QStringList({"https://www.portal.example/1234", "https://www.portal.example/1234/contacten"}));
    EXPECT_TRUE(VTWebDirsList(tree).contains("https://www.portal.example/1234/home"));
    EXPECT_EQ(VTNodeStreamTab(tree, item), "");
    // The tab comes from the ancestor: a node under Contacten gets that title, while the item
    // under Nieuws gets none. The new node has an empty link and is added after the folder list
    // was checked.
    EXPECT_EQ(VTNodeStreamTab(tree, add(contacts, "x", "")), "Contacten");
    EXPECT_EQ(VTTitlePath(tree, item, "/"), "Project/Nieuws/Item");
    EXPECT_EQ(VTRelativeLink(tree, top), "https://www.portal.example/1234");
    EXPECT_EQ(VTRelativeLink(tree, item), "item");
    // The parent's own link is just "nieuws"; it is the parent's full link that is cut from the
    // front here, with the slash, so that x.pdf remains.
    TVTNode* absolute = add(news, "abs", "https://www.portal.example/1234/nieuws/x.pdf");
    EXPECT_EQ(VTRelativeLink(tree, absolute), "x.pdf");
    EXPECT_EQ(VTLinkFileName(tree, absolute), "x.pdf");
}

// A link that does not start with its parent's stays as it is and is
// reported in the log window; a query and an empty link are not reported.
TEST_F(LinkRoutinesTest, RelativeLinkReportsAMisplacedLinkInTheLogWindow)
{
    QStringList window;
    QStringList programLog;
    // The connection is kept because its presence decides where a report goes, and the last part
    // of the test has to break it.
    const QMetaObject::Connection logWindow =
        QObject::connect(&tree, &TLinkTree::remark, [&window](const QString& line) { window << line; });
    TavoHooks hooks;
    // The hook refers to a local list, which is gone when the test ends; ResetHooks in TearDown
    // then removes it.
    hooks.logLine = [&programLog](const QString& line) { programLog << line; };
    InstallHooks(hooks);
    TVTNode* docs = add(nullptr, "Docs", "https://www.portal.example/1234/docs");
    const struct
    {
        const char* link;
        const char* relative;
        // A null pointer means that nothing may be reported for this link.
        const char* reported;
    } cases[] = {
        {"https://www.portal.example/1234/docs/a.pdf", "a.pdf", nullptr},
        {"https://elders.example/b.pdf", "https://elders.example/b.pdf",
         "!! https://elders.example/b.pdf heeft geen passende parentlink "
         "(=https://www.portal.example/1234/docs)"},
        {"K:\\p\\c.pdf", "K:\\p\\c.pdf",
         "!! K:\\p\\c.pdf heeft geen passende parentlink (=https://www.portal.example/1234/docs)"},
        {"?pagina=2", "?pagina=2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        window.clear();
        EXPECT_EQ(VTRelativeLink(tree, add(docs, "x", c.link)), c.relative);
        EXPECT_EQ(window, c.reported ? QStringList{c.reported} : QStringList{});
    }
    // Each report went to one place only: with a listener on the remark signal, the program log
    // gets nothing.
    EXPECT_TRUE(programLog.isEmpty());

    // Without a log window the program log takes the report.
    QObject::disconnect(logWindow);
    VTRelativeLink(tree, add(docs, "x", "https://elders.example/b.pdf"));
    EXPECT_EQ(programLog.size(), 1);
}

TEST_F(LinkRoutinesTest, SearchStopsAfterAThousandNodes)
{
    // Numbers padded to four digits make title and position agree: x0000 is the first node and
    // x0999 the thousandth, the last one that a search may reach.
    for (int i = 0; i < 1100; ++i)
        add(nullptr, QStringLiteral("x%1").arg(i, 4, 10, QLatin1Char('0')),
            QStringLiteral("l%1").arg(i, 4, 10, QLatin1Char('0')));
    TVTNode* node = tree.firstNode();
    // The text searched for may run on after the title: "X0999-bijlage rest" finds x0999, in
    // either case.
    EXPECT_TRUE(VTFindByTitle(tree, "X0999-bijlage rest", node));
    EXPECT_EQ(node->data.fields[0], "x0999");
    // The search left its hit in node, so it is set back to the first node before the next one.
    node = tree.firstNode();
    EXPECT_FALSE(VTFindByTitle(tree, "x1050", node));
    node = nullptr;
    EXPECT_TRUE(VTFindByLink(tree, "L0998", 3, node));
    EXPECT_EQ(node->data.fields[0], "x0998");
    EXPECT_FALSE(VTFindByLink(tree, "l1099", 3, node));
    // With 1 as argument the text may be longer than the link: "l0005/bijlage" finds the node with
    // l0005.
    EXPECT_TRUE(VTFindByLink(tree, "l0005/bijlage", 1, node));
    EXPECT_EQ(node->data.fields[0], "x0005");
}

TEST_F(LinkRoutinesTest, MovesKeepTheModelConsistent)
{
    // Checks the model's signals and indexes on each change and aborts at the first inconsistency.
    // It has to exist before the first node is added to see all the changes.
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TVTNode* a = add(nullptr, "a", "");
    TVTNode* a1 = add(a, "a1", "");
    add(a, "a2", "");
    TVTNode* b = add(nullptr, "b", "");
    // The move routines take no node; they act on the focused one.
    tree.setFocusedNode(b);
    VTMoveUp(tree); // before a2, under a
    EXPECT_EQ(DumpTree(tree), QStringList({"0|a|||", "1|a1|||", "1|b|||", "1|a2|||"}));
    VTMoveDown(tree);
    VTMoveDown(tree); // past a2
    VTMoveDown(tree); // the last node in tree order stays
    // After three moves down b is the last child of a; it does not return to the top level it came
    // from.
    EXPECT_EQ(DumpTree(tree), QStringList({"0|a|||", "1|a1|||", "1|a2|||", "1|b|||"}));
    EXPECT_TRUE(b->selected());
    // Such a move would make a its own descendant and cut both nodes off from the root, so it is
    // refused and the tree stays as it was.
    EXPECT_FALSE(tree.moveNode(a, a1, 0)) << "a node cannot go under its own child";
    tree.setCheckState(a1, checkstate::Checked);
    // The selection now follows the check marks: a1 is the only checked node, so it is the first
    // selected one.
    VTSelectChecked(tree);
    EXPECT_EQ(VTFirstSelected(tree), a1);
    EXPECT_FALSE(a->selected());
    tree.setFocusedNode(b);
    tree.deleteNode(a1);
    EXPECT_EQ(DumpTree(tree), QStringList({"0|a|||", "1|a2|||", "1|b|||"}));
    EXPECT_EQ(tree.focusedNode(), b);
    // Deleting a also deletes its children a2 and b. The focus was on b and must become null, or
    // it would point to a deleted node; b may not be used after this line.
    tree.deleteNode(a);
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_EQ(tree.focusedNode(), nullptr);
}

TEST_F(LinkRoutinesTest, ItemEditorGridAndNewChildren)
{
    StringGridData grid(2, 4);
    TVTNode* none = nullptr;
    EXPECT_EQ(VTAddChildLast(tree, none, grid), nullptr) << "an empty tree gets no node";
    TVTNode* top = add(nullptr, "top", "t");
    // These cells must not reach the new node: it starts as "New" with empty fields, whatever the
    // grid holds.
    StringGridSetItem(grid, "oud", "d", "l", "x");
    TVTNode* added = VTAddChildLast(tree, top, grid);
    EXPECT_EQ(added->data, TNodeData("New", "", "", ""));
    EXPECT_EQ(added->parent, top);
    // The parent is opened so that the new child is in view.
    EXPECT_TRUE(top->expanded());
    VTNodeToStringGrid(tree, top, grid);
    EXPECT_EQ(StringGridItem(grid), TNodeData("top", "", "t", ""));
    StringGridRSSInit(grid);
    // The grid grows from four rows to six. Cells are addressed by column first, then row, so
    // cell(0, 5) is the last row of the first column.
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.cell(0, 5), "geolng");
    EXPECT_EQ(grid.cell(1, 3), "pubDate");
    VTSetVerticalAlignment(tree, 30);
    EXPECT_EQ(added->alignment, 30);
}
