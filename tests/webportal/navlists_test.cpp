// Navigation lists and Bootstrap pages of the link trees: exact markup,
// which nodes take part, and well-formed pages with hostile titles.

#include "webportal/navlists.h"

#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/nameaddress.h"
#include "support/htmlcheck.h"
#include "webportal/linkroutines.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Builds a small tree in memory: "Documenten" with "Tekeningen" and the user ".jan" below it,
// "Plattegrond" below "Tekeningen", and "Nieuws" beside "Documenten". The functions return their
// markup as strings, so no sandbox is needed.
class NavListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.ThisSystem.Edit()->HttpWWWroot = "https://www.portal.example/";
        settings.ThisUser.Edit()->MyLastProject = "1234";
        tree.setNodeContext(settings);
        top = add(nullptr, "Documenten", "https://www.portal.example/1234/documenten");
        // A relative link is completed with those of its parents: "tekeningen" below
        // ".../1234/documenten" appears as ".../1234/documenten/tekeningen", and plan.html comes
        // one step deeper.
        drawings = add(top, "Tekeningen", "tekeningen");
        plan = add(drawings, "Plattegrond", "plan.html");
        user = add(top, ".jan", "jan");
        news = add(nullptr, "Nieuws", "https://www.portal.example/1234/nieuws");
    }
    // Nodes start checked and selected, so that a test has to switch off just what it wants left
    // out. Mind the order: the link comes before the text here, but after it in TNodeData.
    TVTNode* add(TVTNode* parent, const QString& title, const QString& link, const QString& text = {})
    {
        TVTNode* n = tree.addChild(parent, TNodeData(title, text, link, "1 jan 2025"));
        n->checkState = checkstate::Checked;
        n->setFlag(nodestate::Selected, true);
        return n;
    }
    TProgramSettings settings;
    // Declared after settings, which is its context, so the tree is destroyed first.
    TLinkTree tree{TLinkTree::Kind::WebIndex};
    TVTNode* top = nullptr;
    TVTNode* drawings = nullptr;
    TVTNode* plan = nullptr;
    TVTNode* user = nullptr;
    TVTNode* news = nullptr;
};

// The feed's address is the leaf's full link with /rss.xml appended, file name included. The
// leading space is part of the markup compared below.
const QString kRss = " <a href=\"https://www.portal.example/1234/documenten/tekeningen/plan.html/rss.xml\" "
                     "target=\"_blank\"> <img class=\"menubtn\" alt=\"news\" src=\"/images/rss.png\"></a>";

} // namespace

// Splitting at the line ends makes the last, empty item stand for the line break after the closing
// tag. "Plattegrond", two levels below the top, has the news button; "Nieuws" is a leaf too but
// sits at the top and has none. The user ".jan" takes no part.
TEST_F(NavListsTest, SiteMapListsCheckedSelectedMenuItemsWithTheNewsButtonOnDeepLeaves)
{
    EXPECT_EQ(
        VTTavoSiteMapUL("", tree, nullptr, false).split("\r\n"),
        QStringList(
            {"<ul>",
             "<li><a href=\"https://www.portal.example/1234/documenten\" target=\"fr_main\">Documenten</a>",
             "<ul>",
             "<li><a href=\"https://www.portal.example/1234/documenten/tekeningen\" "
             "target=\"fr_main\">Tekeningen</a>",
             "<ul>",
             "<li>" + kRss +
                 " <a href=\"https://www.portal.example/1234/documenten/tekeningen/plan.html\" "
                 "target=\"fr_main\">Plattegrond</a>",
             "</li>", "</ul>", "</li>", "</ul>", "</li>",
             "<li><a href=\"https://www.portal.example/1234/nieuws\" target=\"fr_main\">Nieuws</a>", "</li>",
             "</ul>", ""}));
    // With icons: the focused level (none: the top) gets its icon, no news button.
    const QString icons = VTTavoSiteMapUL("", tree, nullptr, true);
    EXPECT_TRUE(icons.contains("<img title=\"Nieuws\" src=\"/images/nieuws.png\"  height=\"32\" "
                               "alt=\"/images/nieuws.png\">Nieuws</a>"));
    EXPECT_FALSE(icons.contains("rss.xml"));
    EXPECT_FALSE(icons.contains(".jan"));
}

// "Plattegrond" stays checked throughout, yet it vanishes with its unchecked parent. A mixed
// parent counts as shown, so its child returns. The stop node itself is left out as well.
TEST_F(NavListsTest, UncheckedParentsHideTheirChildrenAndTheStopNodeEndsEveryLevel)
{
    drawings->checkState = checkstate::Unchecked;
    QString html = VTTavoSiteMapUL("", tree, nullptr, false);
    EXPECT_FALSE(html.contains("Tekeningen"));
    EXPECT_FALSE(html.contains("Plattegrond"));
    drawings->checkState = checkstate::Mixed;
    html = VTTavoSiteMapUL("", tree, nullptr, false, news);
    EXPECT_TRUE(html.contains("Plattegrond"));
    EXPECT_FALSE(html.contains("Nieuws"));
    // Starting at the last top node leaves one item, since the nodes before it are not listed.
    EXPECT_EQ(VTSiteMapULStart("", tree, news, false).count("<li>"), 1);
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        n->setFlag(nodestate::Selected, false);
    EXPECT_EQ(VTSiteMapULFirstSelected("", tree, false), "");
}

// An answer is put in place before each call that asks. The Ok corrects the output and not the
// tree: the second call still finds the capital in the link, and the No leaves it standing.
TEST_F(NavListsTest, CapitalLettersOnTheOwnSiteAreCorrectedOnlyWhenTheUserSaysOk)
{
    tree.setField(news, kFieldLink, "https://www.portal.example/1234/Nieuws");
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    ui.AnswerMessage(mrOk);
    EXPECT_TRUE(
        VTTavoSiteMapUL("", tree, news, false).contains("\"https://www.portal.example/1234/nieuws\""));
    // Asserted, because first() on an empty list of messages is not allowed.
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(
        ui.MessageTexts().first().startsWith("TAVO verwacht standaard geen hoofdletters in een link"));
    ui.AnswerMessage(mrNo);
    EXPECT_TRUE(VTTavoSiteMapUL("", tree, news, false).contains("/1234/Nieuws\""));
}

// "Documenten" becomes a dropdown as long as it has a checked child that is no user. With
// "Tekeningen" unchecked just ".jan" remains, and the same call gives a plain item with the node's
// own link instead of "#".
TEST_F(NavListsTest, NavbarDropdownsHoldTheCheckedChildMenuItems)
{
    EXPECT_EQ(BS4NavDropdown(tree, top),
              "<li class=\"nav-item dropdown\">\r\n<a class=\"nav-link dropdown-toggle\" href=\"#\" "
              "id=\"Documenten\" "
              "data-toggle=\"dropdown\">Documenten</a>\r\n<div class=\"dropdown-menu\">\r\n"
              "<a class=\"dropdown-item\" "
              "href=\"https://www.portal.example/1234/documenten/tekeningen\">Tekeningen</a>"
              "\r\n</div>\r\n</li>");
    EXPECT_EQ(BS4NavItem(tree, news), "<li class=\"nav-item\"><a class=\"nav-link\" "
                                      "href=\"https://www.portal.example/1234/nieuws\">Nieuws</a></li>");
    // Only web users below: the plain item.
    drawings->checkState = checkstate::Unchecked;
    EXPECT_EQ(
        BS4NavDropdown(tree, top),
        "<li class=\"nav-item\"><a class=\"nav-link\" href=\"https://www.portal.example/1234/documenten\">"
        "Documenten</a></li>");
    EXPECT_EQ(BS4NavItem(tree, user), "");
    EXPECT_EQ(BS4NavItem(tree, nullptr), "");
    // A link that could run script is no link.
    TVTNode* evil = add(nullptr, "Evil", "javascript:alert(1)");
    EXPECT_EQ(BS4NavItem(tree, evil),
              "<li class=\"nav-item\"><a class=\"nav-link\" href=\"#\">Evil</a></li>");
    // The page shows absolute links; the tree keeps its relative ones.
    EXPECT_EQ(drawings->data.fields[kFieldLink], "tekeningen");
}

// The titles try to break out of text and attributes, the links try a script address and a path
// upwards. All three kinds of page are built from the same tree, so each has to escape for itself.
TEST_F(NavListsTest, PagesWithHostileTitlesAndLinksAreWellFormed)
{
    TVTNode* evil = add(top, "<script>alert(\"t\")</script> ../x", "javascript:alert(1)");
    add(evil, "\"><img src=x onerror=alert(2)>", "../../etc/passwd",
        "<div class=\"col\">raw</div><b>tekst</b>");
    // A reference to assets shared by the whole program. The old value is put back as soon as the
    // pages are built and before the first assertion, so a failing ASSERT cannot leave the local
    // paths behind for other tests.
    TBootstrapPageAssets& assets = BootstrapPageAssets();
    const TBootstrapPageAssets saved = assets;
    assets = {"/local/bootstrap.min.css", "", "/local/jquery.js", "", "", "", "/local/bootstrap.js", ""};
    tree.setFocusedNode(top);
    // The order is relied on below: pages[1] is the news page.
    const QList<QString> pages{BS4NavbarPage(tree), VTNewsPage(tree), VTListGroupPage(tree)};
    assets = saved;
    for (const QString& page : pages) {
        ASSERT_FALSE(page.isEmpty());
        EXPECT_FALSE(page.contains("<script>alert")) << page.toStdString();
        EXPECT_FALSE(page.contains("href=\"javascript:")) << page.toStdString();
        EXPECT_FALSE(page.contains("<img src=x"));
        EXPECT_TRUE(page.contains("<link rel=\"stylesheet\" href=\"/local/bootstrap.min.css\">"));
        const auto parsed = tavotest::parseHtml({page});
        EXPECT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
    }
    // For a look in a browser: the pages as files beside the screenshots.
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
        !folder.isEmpty() && QDir().mkpath(folder))
        for (int i = 0; i < pages.size(); ++i) {
            QFile file(folder + QStringLiteral("/navlists-page%1.html").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(pages[i].toUtf8());
        }
    // Descriptions are templates: placed as they stand after their last </div>.
    EXPECT_TRUE(pages[1].contains("<p class=\"mb-1\">\r\n<b>tekst</b>\r\n</p>"));
}

// With nothing selected or focused the pages come back empty and each call tells the user to
// choose a start item. Once "Plattegrond" is selected the news page starts there, with the focus
// still empty, and its unselected parent "Tekeningen" is not mentioned.
TEST_F(NavListsTest, PagesNeedAStartItemAndSkipUnselectedParents)
{
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        n->setFlag(nodestate::Selected, false);
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    EXPECT_EQ(VTNewsPage(tree), "");
    tree.setFocusedNode(nullptr);
    EXPECT_EQ(VTListGroupPage(tree), "");
    EXPECT_EQ(ui.MessageTexts(),
              QStringList({"Selecteer eerst een startitem", "Selecteer eerst een startitem"}));
    plan->setFlag(nodestate::Selected, true);
    const QString page = VTNewsPage(tree);
    EXPECT_TRUE(page.contains("<h3>Plattegrond</h3>"));
    EXPECT_FALSE(page.contains("Tekeningen"));
    // The default assets are the public ones with their integrity hashes.
    EXPECT_TRUE(
        page.contains("integrity=\"sha384-ggOyR0iXCbMQv3Xipma34MD+dH/1fQ784/j6cY/iJTQUOhcWr7x9JvoRxT2MZw1T\" "
                      "crossorigin=\"anonymous\""));
}
