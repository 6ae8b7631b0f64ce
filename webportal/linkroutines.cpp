/*
 * Reads and changes single nodes of a link tree, and walks the whole tree to select, search,
 * convert or move. Much of the link work rests on VTFullLink, which climbs from a node through its
 * parents and prefixes their links until the address is absolute; VTNodeLinkOrPath and VTNodeUrl
 * first let through links that need no climb, and the folder, page name and conversion routines
 * build on these. Field changes go through the tree's setField, so its views hear of them. The
 * link kind settings and the project password list are shared state, handed out by reference.
 */
#include "webportal/linkroutines.h"

#include "foundation/stringgrid.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "settings/clouds.h"
#include "settings/nameaddress.h"
#include "webportal/linktreeservices.h"

#include <QUrl>

#include <algorithm>

namespace tavo {

namespace {

// The hidden root is the one node without a parent and it carries no record, so a climb that tests
// this stops just below the root. Null gives false too.
bool hasRecord(const TVTNode* node)
{
    return node && node->parent;
}

// The node must not be null. The reference points into the node, so it lasts only as long as the
// node and its field do.
const QString& linkOf(const TVTNode* node)
{
    return node->data.fields[kFieldLink];
}

// ":\" at the second position: a drive path.
bool isDrivePath(const QString& link)
{
    // The size test comes first because at() may not be called beyond the end of the string.
    return link.size() >= 3 && link.at(1) == u':' && link.at(2) == u'\\';
}

// Upper bound on the nodes that VTFindByTitle and VTFindByLink look at; the other searches walk on
// to the end of the tree.
constexpr int kSearchLimit = 1000;

} // namespace

// ---- field access ----

QString TavoVTGetData(const TLinkTree&, const TVTNode* node, int index)
{
    // Null gets a text of its own here, while the root gives an empty string; VTNodeField treats
    // both as empty.
    if (!node)
        return QStringLiteral("No data in TavoVTGetData");
    return hasRecord(node) ? node->data.FieldValue(index) : QString();
}

QString VTNodeField(const TLinkTree&, const TVTNode* node, int index)
{
    return hasRecord(node) ? node->data.FieldValue(index) : QString();
}

QString VTGetNodeText(const TLinkTree& tree, const TVTNode* node, int index)
{
    return VTNodeField(tree, node, index);
}

void VTSetLink(TLinkTree& tree, TVTNode* node, const QString& link)
{
    tree.setField(node, kFieldLink, link);
}

QString VTFocusedLink(const TLinkTree& tree)
{
    return VTNodeField(tree, tree.focusedNode(), kFieldLink);
}

QString VTFirstNodeField(const TLinkTree& tree, int index)
{
    return VTNodeField(tree, tree.firstNode(), index);
}

QString VTLinkFileName(const TLinkTree&, const TVTNode* node)
{
    if (!hasRecord(node))
        return {};
    const QString& link = linkOf(node);
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole link. "docs/a.pdf" gives
    // "a.pdf", and a link that ends in a slash gives "".
    return link.mid(link.lastIndexOf(u'/') + 1);
}

QString VTNodeLine(const TLinkTree&, const TVTNode* node)
{
    if (!hasRecord(node))
        return {};
    const auto& f = node->data.fields;
    return f[0] + u'|' + f[1] + u'|' + f[2] + u'|' + f[3];
}

int VTCompareField(const TLinkTree&, const TVTNode* node1, const TVTNode* node2, int index)
{
    if (!hasRecord(node1) || !hasRecord(node2))
        return 0;
    return QString::compare(node1->data.FieldValue(index), node2->data.FieldValue(index),
                            Qt::CaseInsensitive);
}

void VTSetVerticalAlignment(TLinkTree& tree, int value)
{
    // The clamp has to come before the cast: 300 would otherwise wrap to 44 in eight bits instead
    // of becoming 100.
    const auto alignment = static_cast<quint8>(qBound(0, value, 100));
    // The alignment is written straight into the nodes, so no change signal goes out from here.
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        n->alignment = alignment;
}

// ---- the item editor grid ----

void StringGridSetItem(StringGridData& grid, const QString& title, const QString& description,
                       const QString& link, const QString& date)
{
    grid.setCell(1, 0, title);
    grid.setCell(1, 1, description);
    grid.setCell(1, 2, link);
    grid.setCell(1, 3, date);
}

void StringGridClearValues(StringGridData& grid)
{
    for (int row = 0; row < grid.rowCount(); ++row)
        grid.setCell(grid.colCount() - 1, row, QString());
}

void StringGridRSSInit(StringGridData& grid)
{
    grid.setRowCount(6);
    const char* const names[] = {"title", "description", "link", "pubDate", "geolat", "geolng"};
    for (int row = 0; row < 6; ++row) {
        grid.setCell(0, row, QString::fromLatin1(names[row]));
        grid.setCell(1, row, QString::fromLatin1(names[row]));
    }
}

void VTNodeToStringGrid(const TLinkTree&, const TVTNode* node, StringGridData& grid)
{
    if (!hasRecord(node))
        return;
    const auto& f = node->data.fields;
    StringGridSetItem(grid, f[0], f[1], f[2], f[3]);
}

TNodeData StringGridItem(const StringGridData& grid)
{
    // Cells are addressed as column, then row, so this reads column 1 from top to bottom, the same
    // places StringGridSetItem writes.
    return TNodeData(grid.cell(1, 0), grid.cell(1, 1), grid.cell(1, 2), grid.cell(1, 3));
}

TVTNode* VTAddChildLast(TLinkTree& tree, TVTNode* node, StringGridData& grid)
{
    // In an empty tree nothing is added, and the caller gets back the node it passed, not a new
    // one.
    if (tree.isEmpty())
        return node;
    // The grid is emptied before the title is set, so the values of the item edited before do not
    // end up in the new node. The caller's grid stays changed and shows "New" afterwards.
    StringGridClearValues(grid);
    grid.setCell(1, 0, QStringLiteral("New"));
    TVTNode* added = tree.addChild(node, StringGridItem(grid));
    tree.setExpanded(node, true);
    return added;
}

// ---- links ----

QString VTFullLink(const TLinkTree&, const TVTNode* node, const QString& separator)
{
    // Null gives "", but the root itself gives ".", because the loop below puts a dot in place of
    // a missing record. A top node's parent therefore resolves to ".".
    if (!node)
        return {};
    const QString k = hasRecord(node) ? linkOf(node) : QString();
    if (IsPathOrUrl(k))
        return k.startsWith(u'?') ? QString() : k;
    QString a;
    const TVTNode* n = node;
    while (true) {
        const QString t = hasRecord(n) ? linkOf(n) : QStringLiteral(".");
        // An ancestor with an empty link is skipped, so it leaves no doubled separator. A parent
        // link ending in "#page=" takes the child's link directly behind it: "a.pdf#page=" and
        // "12" give "a.pdf#page=12".
        if (a.isEmpty())
            a = t;
        else if (!t.isEmpty())
            a = t.endsWith(QStringLiteral("#page=")) ? t + a : t + separator + a;
        // The test follows the step up, so the node's own link is taken in at least once and the
        // root's dot is never put before a child's link.
        n = n->parent;
        if (!hasRecord(n) || IsPathOrUrl(a))
            break;
    }
    return a;
}

QString VTNodeUrl(const TLinkTree& tree, const TVTNode* node)
{
    if (!hasRecord(node))
        return VTFullLink(tree, node, QStringLiteral("/"));
    const QString& link = linkOf(node);
    // A query link has to be returned here, since VTFullLink answers "" for it.
    if (!QUrl(link).host().isEmpty() || isDrivePath(link) || link.startsWith(u'?'))
        return link;
    return VTFullLink(tree, node, QStringLiteral("/"));
}

QString VTNodeLinkOrPath(const TLinkTree& tree, const TVTNode* node)
{
    if (!hasRecord(node))
        return {};
    const QString& link = linkOf(node);
    const QString root = tree.nodeContext().siteRoot;
    // The site root is tested for being empty because every string starts with the empty string;
    // without that test each relative link would count as absolute when no root is set.
    if (link.contains(QStringLiteral("//")) || isDrivePath(link) || link.startsWith(QStringLiteral("\\\\")) ||
        (!root.isEmpty() && link.startsWith(root)))
        return link;
    return VTFullLink(tree, node, QStringLiteral("/"));
}

QString VTNodeContext(const TLinkTree& tree, const TVTNode* node, const QString& html)
{
    if (!node)
        return QStringLiteral("#");
    if (!hasRecord(node))
        return {};
    // The item path is that of the parent, not of the node. For a top node the parent is the root,
    // so the path is ".".
    return node->data.FillNodeContext(tree.nodeContext(), VTFullLink(tree, node->parent, QStringLiteral("/")),
                                      html);
}

QString VTRelativeLink(const TLinkTree& tree, const TVTNode* node)
{
    // Both links are resolved first, so it makes no difference whether the node or its parent is
    // stored in relative or absolute form.
    const QString o = VTNodeLinkOrPath(tree, node);
    if (!hasRecord(node) || node->level() == 0)
        return o;
    const QString parentLink = VTNodeLinkOrPath(tree, node->parent);
    const QString p = EnsureTrailingChar(parentLink, u'/');
    if (o.startsWith(p))
        return QString(o).remove(p);
    if (!o.isEmpty() && !o.startsWith(u'?')) {
        const QString line = QStringLiteral("!! %1 heeft geen passende parentlink (=%2)").arg(o, parentLink);
        tree.tellRemark(line);
    }
    return o;
}

void VTLinksRelative(TLinkTree& tree)
{
    // Parents come before their children in this walk. A parent already shortened still resolves
    // to the same full address through its own ancestors, so the children are compared with the
    // right prefix.
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        if (n->selected())
            tree.setField(n, kFieldLink, VTRelativeLink(tree, n));
    }
}

void VTLinksAbsolute(TLinkTree& tree)
{
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        if (!n->selected())
            continue;
        const QString full = VTNodeLinkOrPath(tree, n);
        // An empty result is not written back, so a link that cannot be resolved keeps its text.
        if (!full.isEmpty())
            tree.setField(n, kFieldLink, full);
    }
}

QString VTNodeFolder(const TLinkTree& tree, const TVTNode* node, bool onlyChecked)
{
    if (!hasRecord(node) || (onlyChecked && !node->checked()))
        return {};
    QString f = VTFullLink(tree, node, QStringLiteral("/"));
    // Backslashes are turned first, so that the search for the last segment also works for
    // "K:\p\docs", which comes out as "K:/p/docs".
    f.replace(u'\\', u'/');
    const qsizetype slash = f.lastIndexOf(u'/');
    // A dot behind the last slash marks a file; dots in earlier segments do not count. Without any
    // slash the text is taken as a folder.
    if (slash >= 0 && f.lastIndexOf(u'.') > slash)
        return {};
    return f;
}

void VTAddFolders(const TLinkTree& tree, QStringList& list)
{
    for (const TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        // Lower case makes folders that differ only in case count as one, because the contains
        // test itself is case-sensitive.
        const QString folder = VTNodeFolder(tree, n, false).toLower();
        if (!folder.isEmpty() && !list.contains(folder))
            list << folder;
    }
}

QStringList VTWebDirsList(const TLinkTree& tree)
{
    const TNodeContext context = tree.nodeContext();
    // The trailing slash is taken off so that joining with "/" below does not double it.
    const QString r = TrimTrailingChar(context.siteRoot, u'/');
    const QString& prnr = context.prnr;
    QStringList list{r + u'/' + prnr + QStringLiteral("/docs"), r + u'/' + prnr + QStringLiteral("/home")};
    VTAddFolders(tree, list);
    list.removeDuplicates();
    // Sorting puts a folder before the folders whose path begins with it, so a parent comes ahead
    // of its subfolders.
    list.sort();
    return list;
}

QString VTLocalPageName(const TLinkTree& tree, const TVTNode* node)
{
    if (!hasRecord(node))
        return {};
    const QString r = VTFirstNodeField(tree, kFieldLink);
    // Only the joints between nodes become "$" here; slashes inside a single link are replaced
    // further down.
    QString n = VTFullLink(tree, node, QStringLiteral("$"));
    // The words are looked for in the whole resolved link, so an ancestor's link can decide the
    // ending too.
    if (!node->children.empty() || n.contains(QStringLiteral("home")) ||
        n.contains(QStringLiteral("Contacten"), Qt::CaseInsensitive) || n.contains(QStringLiteral("sitemap")))
        n += QStringLiteral("$index.html");
    else
        n += QStringLiteral("$home.html");
    if (!r.isEmpty()) {
        n.remove(r + u'$');
        n.remove(r + u'/');
        n.replace(u'/', u'$');
    }
    return n;
}

QString VTTitlePath(const TLinkTree&, const TVTNode* node, const QString& separator)
{
    QString path;
    for (const TVTNode* n = node; hasRecord(n); n = n->parent) {
        // Titles are put in front while climbing, so the topmost one ends up first. The climb ends
        // early once the path built so far is itself an absolute path or address.
        path = path.isEmpty() ? n->data.fields[kFieldTitle] : n->data.fields[kFieldTitle] + separator + path;
        if (IsPathOrUrl(path))
            break;
    }
    return path;
}

QString VTNodeStreamTab(const TLinkTree&, const TVTNode* node)
{
    static const char* const streams[] = {"Contacten", "Acties", "Ingekomen", "Uitgegaan", "Tekeningen"};
    // The nearest node that matches wins over its ancestors. A node's title counts only when its
    // link is empty, and within one text the order of the streams decides.
    for (const TVTNode* n = node; hasRecord(n); n = n->parent) {
        const QString& text = linkOf(n).isEmpty() ? n->data.fields[kFieldTitle] : linkOf(n);
        for (const char* s : streams) {
            if (text.contains(QLatin1String(s), Qt::CaseInsensitive))
                return QString::fromLatin1(s);
        }
    }
    return {};
}

// ---- link kinds ----

TLinkKindSettings& LinkKindSettings()
{
    // One instance for the whole program, made at the first call. Callers change it through the
    // reference, and the next kind lookup sees the change.
    static TLinkKindSettings settings;
    return settings;
}

QStringList& ProjectPasswordList()
{
    // Shared in the same way; VTnavLinkKind reads the list anew at each call, so a changed list
    // takes effect at once.
    static QStringList list;
    return list;
}

namespace {

QString portalDomain(const TLinkTree& tree)
{
    // The set domain goes first, then the host of the tree's web root, and the built-in domain
    // only when that root has no host.
    const TLinkKindSettings& s = LinkKindSettings();
    if (!s.portalDomain.isEmpty())
        return s.portalDomain;
    const QString host = QUrl(tree.nodeContext().siteRoot).host();
    return host.isEmpty() ? MakerPortalDomain() : host;
}

int linkKind(const TLinkTree& tree, const TVTNode* node, const TMyclouds* clouds)
{
    const QString& link = linkOf(node);
    const QString l = link.toLower();
    int kind = -1;
    // Drive k: has a fixed kind; other drive letters need the clouds list and stay at -1 without
    // it.
    if (l.size() >= 2 && l.at(1) == u':')
        kind = l.startsWith(QStringLiteral("k:")) ? 20 : (clouds ? clouds->FindDriveindex(link.left(2)) : -1);
    if (l.contains(QStringLiteral("file")))
        kind = 20;
    if (l.startsWith(QStringLiteral("http")) || l.contains(QStringLiteral("www.")))
        kind = 21;
    // Of the portal and store rules only the first that applies counts.
    const TLinkKindSettings& s = LinkKindSettings();
    // The order matters because the loop stops at the first match: a portal address that also
    // holds "archief" stays 10 and does not become 19.
    const std::pair<QString, int> stores[] = {{portalDomain(tree), 10},
                                              {s.sharePoint, 16},
                                              {s.oneDrivePersonal, 12},
                                              {s.googleDrive, 13},
                                              {s.dropbox, 14},
                                              {s.stack, 15},
                                              {s.teams, 16},
                                              {QStringLiteral("onedriveb"), 11},
                                              {s.box, 17},
                                              {QStringLiteral("other"), 18},
                                              {QStringLiteral("archief"), 19}};
    for (const auto& [match, k] : stores) {
        // An empty text is skipped, since every link contains the empty string.
        if (!match.isEmpty() && l.contains(match.toLower())) {
            kind = k;
            break;
        }
    }
    // These two come after the stores, so a feed on the portal gets 22 and not 10. The query test
    // is last and overrides all the others.
    if (l.contains(QStringLiteral("rss.xml")))
        kind = 22;
    if (l.startsWith(u'?'))
        kind = 25;
    return kind;
}

} // namespace

int VTLinkKind(const TLinkTree& tree, const TVTNode* node, int column, const TMyclouds* clouds)
{
    if (column != 0 || !hasRecord(node))
        return -1;
    return linkKind(tree, node, clouds);
}

int VTnavLinkKind(const TLinkTree& tree, const TVTNode* node, int column, const TMyclouds* clouds)
{
    if (column != 0 || !hasRecord(node))
        return -1;
    int kind = linkKind(tree, node, clouds);
    if (IsWebUserNode(node)) {
        // A bare name is a user still waiting for a password.
        const QStringList list = ProjectPasswordList();
        // The line is found by user name and what follows its first colon is the password part.
        // "user:hash" gives 24; "user:", "user" or no line at all gives 23.
        const int line = PasswordLineIndex(list, WebUserName(node));
        kind = line >= 0 && !list.at(line).section(u':', 1).trimmed().isEmpty() ? 24 : 23;
    }
    return kind;
}

// ---- selection, search and moves ----

TVTNode* VTFirstSelected(const TLinkTree& tree)
{
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        if (n->selected())
            return n;
    }
    return nullptr;
}

TVTNode* VTFocusFirstSelected(TLinkTree& tree)
{
    // With nothing selected, null is passed on as the focused node and also returned.
    TVTNode* n = VTFirstSelected(tree);
    tree.setFocusedNode(n);
    return n;
}

void VTSelectAll(TLinkTree& tree)
{
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        tree.setSelected(n, true);
}

namespace {
// Children are handled before their parent, and each node is focused in turn, so the last call to
// set the focus is for the node the walk started from.
void selectCheckedSubtree(TLinkTree& tree, TVTNode* node, bool withDescendants)
{
    if (withDescendants) {
        for (const auto& child : node->children)
            selectCheckedSubtree(tree, child.get(), true);
    }
    tree.setFocusedNode(node);
    tree.setSelected(node, node->checked());
}
} // namespace

void VTSelectChecked(TLinkTree& tree, TVTNode* node, bool withDescendants)
{
    // Siblings before the given node are left alone, and null does nothing.
    for (TVTNode* n = node; n; n = n->nextSibling())
        selectCheckedSubtree(tree, n, withDescendants);
}

void VTSelectChecked(TLinkTree& tree)
{
    VTSelectChecked(tree, tree.firstNode(), true);
}

void VTSelectParents(TLinkTree& tree, bool select)
{
    // Leaves keep the selection they had, whichever way the parents are set.
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        if (!n->children.empty())
            tree.setSelected(n, select);
    }
}

void VTSelectAncestors(TLinkTree& tree, TVTNode* node)
{
    for (TVTNode* n = node; hasRecord(n); n = n->parent)
        tree.setSelected(n, true);
}

void VTSelectPathToRoot(TLinkTree& tree, TVTNode* node)
{
    if (!hasRecord(node))
        return;
    tree.setSelected(node, true);
    for (TVTNode* n = node->parent; hasRecord(n); n = n->parent) {
        tree.setSelected(n, true);
        LogLine(n->data.fields[kFieldTitle]);
    }
}

void VTMoveUp(TLinkTree& tree)
{
    TVTNode* node = tree.focusedNode();
    // previousNode accepts null, so it may be called before the focused node is tested.
    TVTNode* before = TLinkTree::previousNode(node);
    if (!node || !before)
        return;
    // The node takes the place of the one before it in tree order, which can change its parent: a
    // first child moves out in front of its parent, and a node after an expanded or collapsed
    // branch moves into that branch, before its last descendant.
    tree.moveNode(node, before->parent, before->row);
    tree.setSelected(node, true);
}

void VTMoveDown(TLinkTree& tree)
{
    TVTNode* node = tree.focusedNode();
    if (!node)
        return;
    // The node after the node's own subtree.
    TVTNode* after = nullptr;
    // Climbs until an ancestor has a following sibling. The node's own descendants are passed
    // over, since it cannot move into its own subtree.
    for (const TVTNode* n = node; n && n->parent && !after; n = n->parent)
        after = n->nextSibling();
    if (!after)
        return;
    // The row is counted with the node still in its old place, as moveNode expects. From row 1
    // past row 2 the position is 3, which moveNode brings back to 2.
    tree.moveNode(node, after->parent, after->row + 1);
    tree.setSelected(node, true);
}

void VTSetSelectedDescription(TLinkTree& tree, const QString& text)
{
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        if (n->selected())
            tree.setField(n, kFieldDescription, text);
    }
}

bool VTFindLevel(const TLinkTree&, int level, TVTNode*& node)
{
    // The start node itself takes part. On false the caller's node is left as it was.
    for (TVTNode* n = node; n; n = TLinkTree::nextNode(n)) {
        if (hasRecord(n) && n->level() >= level) {
            node = n;
            return true;
        }
    }
    return false;
}

bool VTFindByTitle(const TLinkTree&, const QString& text, TVTNode*& node)
{
    const QString word = FirstWord(text).toLower();
    int count = 0;
    for (TVTNode* n = node; n && count < kSearchLimit; n = TLinkTree::nextNode(n), ++count) {
        const QString title = n->data.fields[kFieldTitle].toLower();
        // The empty title is excluded because every word starts with it. Title "Docs" matches the
        // text "docs2024 plan" through its first word "docs2024".
        if (hasRecord(n) && !title.isEmpty() && word.startsWith(title)) {
            node = n;
            return true;
        }
    }
    return false;
}

bool VTFindByLink(const TLinkTree& tree, const QString& text, int mode, TVTNode*& node)
{
    const QString lower = text.toLower();
    const QString word = FirstWord(text).toLower();
    int count = 0;
    // The search starts at the first node whatever the caller passes in node, which is written
    // only on a hit.
    for (TVTNode* n = tree.firstNode(); n && count < kSearchLimit; n = TLinkTree::nextNode(n), ++count) {
        const QString l = VTNodeLinkOrPath(tree, n);
        bool found = false;
        if (mode == 1)
            found = word.startsWith(l.toLower());
        else if (mode == 3)
            found = l.right(text.size()) == lower;
        else
            found = lower.contains(l.toLower());
        if (found) {
            node = n;
            return true;
        }
    }
    return false;
}

QString VTFindNodeByLinkParts(const TLinkTree& tree, const QString& text1, const QString& text2)
{
    const QString t1 = text1.toLower();
    const QString t2 = text2.toLower();
    for (const TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        const QString l = VTNodeLinkOrPath(tree, n);
        const qsizetype p1 = l.indexOf(t1);
        const qsizetype p2 = l.indexOf(t2);
        // A missing second text gives -1, which is never above a positive p1, so this one test
        // also requires that both texts occur.
        if (p1 > 0 && p1 < p2)
            return VTNodeUrl(tree, n);
    }
    return {};
}

} // namespace tavo
