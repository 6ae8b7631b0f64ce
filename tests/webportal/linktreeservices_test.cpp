/*
 * Checks the services that work on a whole link tree: finding web users and keeping their password
 * lines, selecting and replacing in nodes, splitting portal addresses and filling the menu model.
 * User names run from dotted tree titles through VTCollectWebUsers to WebUsersClassify, which
 * picks a line for each. VTHtpasswdSave does this for a file and leaves the result in the global
 * ProjectPasswordList, from which VTnavLinkKind tells whether a user has a password. Since that
 * list is shared by all tests in the process, the fixture empties it after each one.
 */
#include "webportal/linktreeservices.h"

#include "settings/globals.h"
#include "support/sandbox.h"
#include "treefixture.h"
#include "webportal/linkroutines.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>

using namespace tavo;

namespace {

class LinkTreeServicesTest : public ::testing::Test
{
protected:
    void TearDown() override { ProjectPasswordList().clear(); }
    TVTNode* add(TVTNode* parent, const QString& title, const QString& link = {})
    {
        return webIndex.addChild(parent, TNodeData(title, {}, link, {}));
    }
    TLinkTree webIndex{TLinkTree::Kind::WebIndex};
};

// A file that cannot be opened gives the same empty result as an empty one, so this proves
// something only when compared with contents that are not empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// jan has a password line, an has none: an's user item must not count as
// having one, and an's lines must never be jan's.
TEST_F(LinkTreeServicesTest, AUserIsFoundByTheExactNameNotByContainment)
{
    ProjectPasswordList() = QStringList({"jan@firm.nl:$apr1$x$hashjan", "piet@firm.nl:$apr1$y$hashpiet"});
    TVTNode* menu = add(nullptr, "Menu");
    TVTNode* jan = add(menu, ".jan@firm.nl");
    // The user name runs from the dot to the first space; the words behind it are not part of it.
    TVTNode* an = add(menu, ".an@firm.nl extra woorden");
    TVTNode* upper = add(menu, ".PIET@firm.nl");
    // Kind 24 stands for a user with a password line, 23 for one without.
    EXPECT_EQ(VTnavLinkKind(webIndex, jan, 0), 24);
    EXPECT_EQ(VTnavLinkKind(webIndex, an, 0), 23);
    EXPECT_EQ(VTnavLinkKind(webIndex, upper, 0), 24);
    EXPECT_EQ(PasswordLineIndex(ProjectPasswordList(), "an@firm.nl"), -1);
    EXPECT_EQ(PasswordLineIndex(ProjectPasswordList(), "JAN@firm.nl"), 0);
    EXPECT_EQ(VTUsersWithoutPassword(webIndex), "an@firm.nl");

    // Bringing the list up to date: an has no known line and is left out;
    // a known line of jan replaces jan's only.
    QStringList users;
    VTCollectWebUsers(webIndex, users);
    EXPECT_EQ(users, QStringList({"jan@firm.nl", "an@firm.nl", "piet@firm.nl"}));
    // An empty answer means that no line is known for the user.
    const auto known = [](const QString& user) {
        return user == "jan@firm.nl" ? QStringLiteral("jan@firm.nl:$apr1$z$newjan") : QString();
    };
    // One line at most per user, in the order of the users: jan gets the newly known line, an has
    // neither a known nor an old one and drops out, and piet keeps his old line.
    EXPECT_EQ(WebUsersClassify(users, ProjectPasswordList(), known),
              QStringList({"jan@firm.nl:$apr1$z$newjan", "piet@firm.nl:$apr1$y$hashpiet"}));
    // A lookup that answers with another user's line is not believed.
    const auto wrong = [](const QString&) { return QStringLiteral("jan@firm.nl:$apr1$z$newjan"); };
    EXPECT_EQ(WebUsersClassify({"an@firm.nl"}, {}, wrong), QStringList());
}

TEST_F(LinkTreeServicesTest, JanAndJansenAreBothWebUsers)
{
    TVTNode* menu = add(nullptr, "Menu");
    // The longer name comes first on purpose: a check by containment would take jan for already
    // present in jansen and lose that user.
    add(menu, ".jansen");
    add(menu, ".jan");
    add(menu, ".Jan"); // the same user again
    QStringList users;
    VTCollectWebUsers(webIndex, users);
    EXPECT_EQ(users, QStringList({"jansen", "jan"}));
}

TEST_F(LinkTreeServicesTest, PasswordFileIsBroughtUpToDateAndKeptInMemory)
{
    tavotest::Sandbox sandbox;
    // The old file has its users in another order, one line ending in a carriage return, and an
    // empty line.
    const QString file =
        sandbox.writeFile("Tavodrive/publ/1234/.htpasswd", "piet@firm.nl:hashpiet\njan@firm.nl:oldjan\r\n\n");
    TVTNode* menu = add(nullptr, "Menu");
    add(menu, ".jan@firm.nl");
    add(menu, ".nieuw@firm.nl");
    const auto known = [](const QString& user) {
        if (user == "jan@firm.nl")
            return QStringLiteral("jan@firm.nl:newjan");
        if (user == "nieuw@firm.nl")
            return QStringLiteral("nieuw@firm.nl:hashnieuw");
        return QString();
    };
    QString error;
    ASSERT_TRUE(VTHtpasswdSave(webIndex, "K:\\publ\\1234\\.htpasswd", known, &error)) << error.toStdString();
    // Jan's line is replaced and nieuw is added. Piet is not in this tree but keeps his line. The
    // carriage return and the empty line are gone.
    EXPECT_EQ(readFile(file), "jan@firm.nl:newjan\nnieuw@firm.nl:hashnieuw\npiet@firm.nl:hashpiet\n");
    EXPECT_EQ(ProjectPasswordList().size(), 3);

    // A user without a known line leaves the list as it was for that user,
    // and a list that did not change is not written.
    TLinkTree other(TLinkTree::Kind::WebIndex);
    other.addChild(nullptr, TNodeData(".onbekend@firm.nl", "", "", ""));
    // A save that writes the same contents again would show in the file time only, so that is
    // first set to a date long past.
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
    {
        // The block closes the file before the save below looks at it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // An empty lookup is allowed and counts as knowing no lines.
    ASSERT_TRUE(VTHtpasswdSave(other, "K:\\publ\\1234\\.htpasswd", {}, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(file).lastModified(), old);
    EXPECT_EQ(readFile(file), "jan@firm.nl:newjan\nnieuw@firm.nl:hashnieuw\npiet@firm.nl:hashpiet\n");

    // A file that cannot be written: the reason, and the list stays.
    sandbox.writeFile("Tavodrive/blocked", "x");
    // The path runs through "blocked", which is a file and not a folder, so the write fails
    // whatever rights the test runs with.
    EXPECT_FALSE(VTHtpasswdSave(webIndex, "K:\\blocked\\.htpasswd", known, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ProjectPasswordList().size(), 3);

    const QString untouched = sandbox.root() + "/Tavodrive/publ/leeg/.htpasswd";
    // With no users and no old file there is nothing to write, and that is a success. The list in
    // memory still becomes that of this path: the three lines of the other project are gone.
    ASSERT_TRUE(
        VTHtpasswdSave(TLinkTree(TLinkTree::Kind::WebIndex), "K:\\publ\\leeg\\.htpasswd", {}, &error));
    EXPECT_FALSE(QFile::exists(untouched)) << "no empty file is made";
    EXPECT_TRUE(ProjectPasswordList().isEmpty());
}

TEST_F(LinkTreeServicesTest, SelectByListModes)
{
    TLinkTree tree;
    TVTNode* parent = tree.addChild(nullptr, TNodeData("p", "", "themes", ""));
    TVTNode* child = tree.addChild(parent, TNodeData("c", "", "themes/beton", ""));
    TVTNode* checkedChild = tree.addChild(parent, TNodeData("d", "", "https://x.example/a/staal", ""));
    TVTNode* next = tree.addChild(nullptr, TNodeData("n", "", "glas", ""));
    // The three states set here, Checked, Mixed and CheckedPressed, all count as checked; child is
    // left unchecked.
    tree.setCheckState(parent, checkstate::Checked);
    tree.setCheckState(checkedChild, checkstate::Mixed);
    tree.setCheckState(next, checkstate::CheckedPressed);
    // Selected beforehand to show that mode 1 also takes the selection away from a node that is
    // not checked.
    tree.setSelected(child, true);
    QStringList list;
    VTSelectByList(tree, parent, 1, list);
    EXPECT_TRUE(parent->selected());
    EXPECT_FALSE(child->selected());
    EXPECT_TRUE(list.isEmpty());
    VTSelectByList(tree, parent->firstChild(), 2, list);
    EXPECT_EQ(list, QStringList({"staal"}));
    list.clear();
    VTSelectByList(tree, parent, 2, list);
    EXPECT_EQ(list, QStringList({"themes", "staal", "glas"}));
}

TEST_F(LinkTreeServicesTest, ReplaceInTheCheckedFieldsOfSelectedNodes)
{
    TLinkTree tree;
    TVTNode* a = tree.addChild(nullptr, TNodeData("Oud", "oud", "HTTP://OUD.example/oud", ""));
    TVTNode* b = tree.addChild(nullptr, TNodeData("oud", "", "oud", ""));
    tree.setSelected(a, true);
    // The three flags stand for title, text and link. Both places in the link change, the one in
    // capitals too, while the rest of the link keeps its case.
    VTReplaceInSelected(tree, "oud", "nieuw", {false, false, true});
    EXPECT_EQ(a->data, TNodeData("Oud", "oud", "HTTP://nieuw.example/nieuw", ""));
    EXPECT_EQ(b->data.fields[2], "oud");
}

TEST_F(LinkTreeServicesTest, WebLinkSplitOfOwnAndOtherAddresses)
{
    TTavoSystem system;
    system.HttpWWWroot = "https://www.portal.example/";
    QString host, project, folder, ext, docid;
    EXPECT_TRUE(WebLinkSplit(system, "https://www.portal.example/1234/docs/0a1b2c.pdf", host, project, folder,
                             ext, docid));
    EXPECT_EQ(QStringList({host, project, folder, ext, docid}),
              QStringList({"www.portal.example", "1234", "docs", ".pdf", "0a1b2c"}));
    // A page such as index.html is split like a document, but its name is no document id, so docid
    // must be emptied of the previous call's value.
    EXPECT_TRUE(WebLinkSplit(system, "https://www.portal.example/1234/home/index.html", host, project, folder,
                             ext, docid));
    EXPECT_EQ(QStringList({project, folder, ext, docid}), QStringList({"1234", "home", ".html", ""}));
    // For another site only the host is filled. The other four still hold values of the call
    // before and must come back empty.
    EXPECT_FALSE(
        WebLinkSplit(system, "https://elders.example/1234/docs/a.pdf", host, project, folder, ext, docid));
    EXPECT_EQ(QStringList({host, project, folder, ext, docid}),
              QStringList({"elders.example", "", "", "", ""}));
}

// The menu tree of the dialogs starts below the top level: a first top item
// without children is passed over, the second's children and their
// descendants become the top items, captioned as tree texts.
TEST_F(LinkTreeServicesTest, TheMenuTreeStartsAtTheFirstItemBelowTheTopLevel)
{
    QStandardItemModel menu;
    // An old row must disappear even when the tree has nothing to show.
    menu.appendRow(new QStandardItem("stale"));
    VTToTreeView(webIndex, menu);
    EXPECT_EQ(menu.rowCount(), 0);

    add(nullptr, "Leeg project", "0000");
    TVTNode* project = add(nullptr, "1001 Woonhuis", "https://portaal.nl/1001");
    add(project, "Home", "home");
    TVTNode* in = add(project, "Ingekomen", "ingekomen");
    add(in, "Vergunning", "vergunning");
    add(in, "Tekening", "plan.pdf");
    add(project, "Uitgegaan", "uitgegaan");
    VTToTreeView(webIndex, menu);
    ASSERT_EQ(menu.rowCount(), 3);
    EXPECT_EQ(menu.item(0)->text(), "Home");
    EXPECT_EQ(menu.item(1)->text(), "Ingekomen");
    ASSERT_EQ(menu.item(1)->rowCount(), 2);
    EXPECT_EQ(menu.item(1)->child(0)->text(), "Vergunning");
    // The file name is put behind the title, while a link equal to the title, as in Vergunning, is
    // not repeated.
    EXPECT_EQ(menu.item(1)->child(1)->text(), "Tekening plan.pdf");
    EXPECT_EQ(menu.item(2)->text(), "Uitgegaan");
}
