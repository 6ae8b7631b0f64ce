// What keeps a locked menu locked when the portal is published: the lock's
// folders from the web index, the theme pages a web menu would put outside
// them, and the pages an earlier publish left outside a lock that name a
// document only locked pages list now.

#include "webportal/projectpublisher.h"

#include "support/sandbox.h"
#include "webportal/linktree.h"
#include "webportal/themepages.h"
#include "webportal/webmenus.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

class LockedPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TVTNode* project = add(nullptr, "1001 Woonhuis De Linde", "https://portaal.example.nl/1001");
        add(project, "Home", "home");
        in = add(project, "Ingekomen", "ingekomen");
        add(in, ".opdrachtgever@example.nl", ".opdrachtgever@example.nl");
        add(in, "Vergunning", "vergunning");
        add(in, "Constructie", "constructie");
        TVTNode* out = add(project, "Uitgegaan", "uitgegaan");
        add(out, "Ontwerp", "ontwerp");
        add(out, "Constructie", "constructie");
        TVTNode* drawings = add(project, "Tekeningen", "tekeningen");
        TVTNode* phase = add(drawings, "Fase", "fase");
        add(phase, ".aannemer@example.nl", ".aannemer@example.nl");
        add(phase, "PK", "pk");
    }

    TVTNode* add(TVTNode* parent, const QString& title, const QString& link)
    {
        return tree.addChild(parent, TNodeData(title, QString(), link, QString()));
    }

    // The web menu of a menuacces.txt text.
    QStandardItemModel& menuOf(const QString& text)
    {
        const QString file = dir.path() + "/menuacces.txt";
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        EXPECT_TRUE(LoadWebmenu(file, menu));
        return menu;
    }

    TLinkTree tree{TLinkTree::Kind::WebIndex};
    TVTNode* in = nullptr;
    QTemporaryDir dir;
    QStandardItemModel menu;
};

} // namespace

TEST_F(LockedPagesTest, TheLockedFoldersAreTheMenusWithUsersBelowTheProjectFolder)
{
    EXPECT_EQ(LockedMenuFolders(tree), QStringList({"ingekomen", "tekeningen/fase"}));
    TLinkTree open(TLinkTree::Kind::WebIndex);
    open.addChild(open.addChild(nullptr, TNodeData("1001", {}, "1001", {})),
                  TNodeData("Home", {}, "home", {}));
    EXPECT_TRUE(LockedMenuFolders(open).isEmpty());
}

// The web menu written from the web index keeps every locked page behind
// its lock; an older menu that names the themes under other menus, or has
// no entry for a theme at all, would put them outside.
TEST_F(LockedPagesTest, PagesOutsideTheLockAreFoundByTheWebMenuTheyWouldBeNamedBy)
{
    EXPECT_TRUE(
        LockedPagesOutsideTheirFolders(tree, menuOf(VTnavMenuAccesLines(tree).join("\r\n"))).isEmpty());

    EXPECT_EQ(
        LockedPagesOutsideTheirFolders(
            tree, menuOf("Ontwerp\r\n\tVergunning\r\n\tConstructie\r\nUitvoering\r\n\tInstallaties\r\n")),
        QStringList({"Vergunning -> ontwerp/vergunning/index.html",
                     "Constructie -> ontwerp/constructie/index.html", "PK -> tekeningen/pk/index.html"}));

    // Without an entry the page is named by its stream: inside the lock of
    // the stream's own menu, outside a lock deeper down.
    EXPECT_EQ(LockedPagesOutsideTheirFolders(tree, menuOf("Home\r\n")),
              QStringList({"PK -> tekeningen/pk/index.html"}));
}

// A page an earlier publish left at ontwerp/vergunning/ shows the locked
// menu's theme: it goes, as does its feed, and any page naming a document
// only locked pages list now. An open item's page stays, also when its
// theme shares a locked one's name and this publish did not write it; so
// do pages of other themes, pages behind the lock and files that are no
// pages.
TEST_F(LockedPagesTest, PagesLeftOutsideTheLockAreFound)
{
    const QString locked = "0A1B2C3D-0000-4000-8000-00000000000A";
    const QString shared = "0A1B2C3D-0000-4000-8000-00000000000B";
    const QString open = "0A1B2C3D-0000-4000-8000-00000000000C";
    const QString web = dir.path() + "/web/";
    ASSERT_TRUE(QDir().mkpath(web));
    auto write = [&](const QString& name, const QString& text) {
        QFile f(web + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    const auto link = [](const QString& id) {
        return QStringLiteral("<a href=\"/1001/docs/%1.pdf\">d</a>").arg(id);
    };
    write("ingekomen$vergunning$index.html", link(locked) + link(shared));
    write("ingekomen$vergunning$rss.xml", "<link>https://x/1001/docs/" + locked.toLower() + ".pdf</link>");
    write("uitgegaan$ontwerp$index.html", link(shared) + link(open));
    write("ontwerp$vergunning$index.html", "<table><tr><td>Aanvraag</td></tr></table>");
    write("ontwerp$vergunning$rss.xml", "<rss></rss>");
    write("oud$overzicht.html", "<guid>" + locked.toLower() + "</guid>");
    write("uitgegaan$constructie$index.html", link(open));
    write("ontwerp$oud$index.html", link(shared));
    write("ingekomen$oud$index.html", link(locked));
    write("notities.txt", link(locked));

    const QStringList written{"ingekomen$vergunning$index.html", "ingekomen$vergunning$rss.xml",
                              "uitgegaan$ontwerp$index.html", "uitgegaan$ontwerp$rss.xml"};
    EXPECT_EQ(
        PagesLeftOutsideLocks(web, tree, written),
        QStringList({"ontwerp$vergunning$index.html", "ontwerp$vergunning$rss.xml", "oud$overzicht.html"}));
    // Without a lock nothing is left outside one.
    TLinkTree unlocked(TLinkTree::Kind::WebIndex);
    TVTNode* top = unlocked.addChild(nullptr, TNodeData("1001", {}, "1001", {}));
    unlocked.addChild(unlocked.addChild(top, TNodeData("Ingekomen", {}, "ingekomen", {})),
                      TNodeData("Vergunning", {}, "vergunning", {}));
    EXPECT_TRUE(PagesLeftOutsideLocks(web, unlocked, written).isEmpty());
}
