/*
 * Makes a project's portal pages in the local web folder and fills the upload list with them, and
 * separately tells which pages fall outside the folders of locked menus. ProjectToUploadList
 * drives the run in a fixed order: theme pages, sitemap, home files, start page, menu locks, with
 * the settings' indexes switching most steps on or off. The steps share the tree's selection and
 * the upload list held in the run. Local pages lie flat in one folder, with "$" standing for "/"
 * in their names, so the lock checks first turn a name back into its path.
 */
#include "webportal/projectpublisher.h"

#include "foundation/files.h"
#include "ftppublisher/uploadlist.h"
#include "platform/codepage.h"
#include "platform/localpath.h"
#include "settings/programlog.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/portalhtml.h"
#include "webportal/themepages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>

namespace tavo {

namespace {

void log(const TProjectPublishRun& run, const QString& text)
{
    LogLine(text);
    ReportOrNone(run.nav.report).Log(text);
}

// Skips a file that is not on disk and does nothing without an upload list. Callers can therefore
// queue optional files, such as the logo, without checking first.
void queue(const TProjectPublishRun& run, const QString& name)
{
    const QString path = JoinPath(run.nav.localWebFolder, name);
    if (run.nav.upload && QFileInfo::exists(LocalPath(path)))
        run.nav.upload->UploadlistAdd(path, name);
}

// A title starting with a dot marks a user entry: a child that locks its parent menu rather than
// an item with a page.
bool isUserEntry(const TLinkTree& tree, const TVTNode* node)
{
    return VTNodeField(tree, node, kFieldTitle).startsWith(u'.');
}

// The lock folder of a menu node with user entries, below the project
// folder ("1001/ingekomen" -> "ingekomen"); "" when the node has none.
QString lockFolderOf(const TLinkTree& tree, const TVTNode* menu)
{
    // The first user entry decides. Section 1 onward drops the project number, so a directory
    // without a slash gives "", which callers read as no lock.
    for (const TVTNode* child = menu->firstChild(); child; child = child->nextSibling())
        if (isUserEntry(tree, child))
            return getMenudir(tree, child).section(u'/', 1);
    return {};
}

// The folder of the nearest locked menu at or above the node, "" when none.
QString lockedFolderAbove(const TLinkTree& tree, const TVTNode* node)
{
    // The search starts at the node itself and climbs, so an item deep below a locked menu counts
    // as locked, and the nearest lock wins over one higher up.
    for (const TVTNode* n = node; n && !n->isRoot(); n = n->parent)
        if (const QString folder = lockFolderOf(tree, n); !folder.isEmpty())
            return folder;
    return {};
}

bool insideFolder(const QString& target, const QString& folder)
{
    // The added slash keeps a folder from matching a longer name: "ingekomen" holds
    // "ingekomen/index.html" but not "ingekomen2/index.html".
    return target.startsWith(folder + u'/', Qt::CaseInsensitive);
}

bool insideAny(const QString& target, const QStringList& folders)
{
    for (const QString& folder : folders)
        if (insideFolder(target, folder))
            return true;
    return false;
}

// The document ids a page or feed names (its links to the documents'
// published copies carry them).
QSet<QString> documentIdsIn(const QString& file)
{
    // Ids are stored in upper case so that the sets of different pages can be compared. A file
    // that can't be opened gives an empty set, the same as a page without documents.
    QSet<QString> ids;
    QFile in(LocalPath(file));
    if (!in.open(QIODevice::ReadOnly))
        return ids;
    static const QRegularExpression guid(
        QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
    const QString text = DecodeTextFileBytes(in.readAll());
    for (auto it = guid.globalMatch(text); it.hasNext();)
        ids.insert(it.next().captured().toUpper());
    return ids;
}

QString targetOf(const QString& localName)
{
    return QString(localName).replace(u'$', u'/');
}

} // namespace

QStringList LockedMenuFolders(const TLinkTree& tree)
{
    QStringList folders;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node))
        if (const QString folder = lockFolderOf(tree, node); !folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    return folders;
}

QStringList LockedPagesOutsideTheirFolders(const TLinkTree& tree, const QAbstractItemModel& menu)
{
    QStringList outside;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        // Pages are made from level 2 down, as in VTnavUploadToFtp; user entries have none of
        // their own.
        if (node->level() < 2 || isUserEntry(tree, node))
            continue;
        const QString folder = lockedFolderAbove(tree, node);
        if (folder.isEmpty())
            continue;
        // The page name exactly as the walk makes it.
        const QString key =
            VTRelativeLink(tree, node).section(u' ', 0, 0, QString::SectionSkipEmpty).toLower();
        const QString stream = VTNodeStreamTab(tree, node);
        if (key.isEmpty() || key.startsWith(u'.') || stream.isEmpty())
            continue;
        // Only the part before the first slash names the theme: the link "Notulen/index.html
        // extra" gives the key "notulen/index.html" and the theme "notulen".
        const QString theme = key.section(u'/', 0, 0);
        // The web menu's own file name goes first; the name made from stream and theme serves only
        // when the menu gives none. This choice must stay equal to the one the theme page builder
        // makes, or the check judges the wrong path.
        QString page = WebMenuNodeLocalFileName(WebmenuThemeNode(menu, stream, theme));
        if (page.isEmpty())
            page = LegalisemenuHtmlFilename(stream, theme);
        if (!insideFolder(targetOf(page), folder))
            outside << VTNodeField(tree, node, kFieldTitle) + QStringLiteral(" -> ") + targetOf(page);
    }
    return outside;
}

QStringList PagesLeftOutsideLocks(const QString& localWebFolder, const TLinkTree& tree,
                                  const QStringList& written)
{
    QStringList left;
    const QStringList folders = LockedMenuFolders(tree);
    if (folders.isEmpty())
        return left;
    // The themes behind a lock, by the key their pages are named with, and
    // the page paths of the open items, whose pages stay whoever wrote them.
    QSet<QString> themes, openPaths;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        if (node->level() < 1 || isUserEntry(tree, node))
            continue;
        if (lockedFolderAbove(tree, node).isEmpty()) {
            QStringList segments;
            // Collects the titles from the node up to level 1, leaving out level 0, so that the
            // joined path has the form of a local page name without its file part.
            for (const TVTNode* n = node; n && n->level() >= 1; n = n->parent)
                segments.prepend(WebMenuPathSegment(VTNodeField(tree, n, kFieldTitle)));
            openPaths.insert(segments.join(u'$'));
        } else if (node->level() >= 2) {
            themes.insert(WebMenuPathSegment(VTRelativeLink(tree, node).section(u'/', 0, 0)));
        }
    }
    QSet<QString> locked, open;
    // Sorts the document ids by where this publish listed them: on a page inside a locked folder
    // or on one outside.
    for (const QString& name : written)
        (insideAny(targetOf(name), folders) ? locked : open) |= documentIdsIn(JoinPath(localWebFolder, name));
    // A document also listed on an open page is no longer held against old pages. With A and B on
    // locked pages and B on an open one too, only A remains.
    locked -= open;
    // For "uitgegaan$ontwerp$index.html" the first group is "uitgegaan$ontwerp", compared with the
    // open items' paths, and the second is "ontwerp", compared with the locked themes. A bare
    // "index.html" has no folder part and doesn't match.
    static const QRegularExpression themePage(
        QStringLiteral("^((?:.*\\$)?([^$]+))\\$(?:index\\.html|rss\\.xml|home\\.html)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir folder(LocalPath(localWebFolder));
    for (const QString& name :
         folder.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral("*.xml")},
                          QDir::Files, QDir::Name)) {
        if (written.contains(name, Qt::CaseInsensitive) || insideAny(targetOf(name), folders))
            continue;
        const QRegularExpressionMatch m = themePage.match(name);
        // Two separate grounds: the name is that of a locked theme and no open item has the same
        // path, or the content names a document left in the locked set. A page at an open item's
        // path is still tested on its content. Files are read only when that set isn't empty.
        if ((m.hasMatch() && themes.contains(m.captured(2).toLower()) &&
             !openPaths.contains(m.captured(1).toLower())) ||
            (!locked.isEmpty() && documentIdsIn(JoinPath(localWebFolder, name)).intersects(locked)))
            left << name;
    }
    return left;
}

void SelectForIndex(TLinkTree& tree, int index)
{
    // The selection stays in the tree between steps, so with an index of 1 the sitemap works on
    // whatever selection the items step left behind.
    if (index == 2)
        VTSelectChecked(tree);
    else if (index == 3)
        VTSelectAll(tree);
}

int VTnavUploadToFtp(TProjectPublishRun& run)
{
    TLinkTree& tree = *run.nav.tree;
    log(run, QStringLiteral("Uploadlist wordt gemaakt..."));
    int pages = 0;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        const int level = node->level();
        const QString link = VTRelativeLink(tree, node);
        const QString key = link.section(u' ', 0, 0, QString::SectionSkipEmpty).toLower();
        // The key is the link's first word in lower case. Nodes without a link, with a link
        // starting with a dot, or not selected get no page.
        if (key.isEmpty() || key.startsWith(u'.') || !node->selected())
            continue;
        tree.setFocusedNode(node);
        // Level 1 holds the menus themselves, of which only the home entry yields a page here.
        if (level == 1) {
            if (key == QLatin1String("home") || link.contains(QStringLiteral("home"), Qt::CaseInsensitive)) {
                const QString home = JoinPath(run.nav.localWebFolder, QStringLiteral("home$index.html"));
                VTnavHomeIndexCreate(run.nav, QStringLiteral("#home$index.html"), home);
                queue(run, QStringLiteral("home$index.html"));
                queue(run, QStringLiteral("projectlogo.jpg"));
            }
            continue;
        }
        if (level < 2)
            continue;
        const QString stream = VTNodeStreamTab(tree, node);
        // Without a themePage callback no theme pages are made and the count stays 0.
        if (stream.isEmpty() || !run.themePage)
            continue;
        // The theme is the first word of the link, without a page name.
        const QString theme = key.section(u'/', 0, 0);
        // The callback queues the page and its files itself, so nothing is queued here; an empty
        // path means no page and isn't counted.
        if (!run.themePage(stream, theme).isEmpty())
            ++pages;
        if (node->children.empty())
            log(run, QStringLiteral("DoAllnodes: publish %1 to %2").arg(VTLocalPageName(tree, node), link));
    }
    log(run, QStringLiteral("Uploadlist gereed."));
    log(run, QStringLiteral("End of DoAllNodes"));
    return pages;
}

int ProjectToUploadList(TProjectPublishRun& run)
{
    TLinkTree& tree = *run.nav.tree;
    // An index of 0 switches a step off, here and for the sitemap and start page below.
    if (run.itemsIndex != 0) {
        SelectForIndex(tree, run.itemsIndex);
        VTnavUploadToFtp(run);
    }
    if (run.sitemapIndex != 0) {
        SelectForIndex(tree, run.sitemapIndex);
        log(run, QStringLiteral("PublSitemapIndex=%1;").arg(run.sitemapIndex));
        const QString sitemap = WebIndexMapPage(run.nav, nullptr);
        log(run, QStringLiteral("Afilename=%1").arg(sitemap));
        if (!sitemap.isEmpty())
            queue(run, QStringLiteral("sitemap.html"));
    }
    // The home files: the home page made anew.
    const QString home = JoinPath(run.nav.localWebFolder, QStringLiteral("home$index.html"));
    // The old page goes first, so that if making the new one fails, queue finds no file and a
    // stale home page isn't uploaded.
    QFile::remove(LocalPath(home));
    VTnavHomeIndexCreate(run.nav, QStringLiteral("#home$index.html"), home);
    queue(run, QStringLiteral("home$index.html"));
    queue(run, QStringLiteral("projectlogo.jpg"));
    queue(run, QStringLiteral("panorama.jpg"));
    // The documents' folder answers with a page of its own, never with a
    // listing of the documents (those of locked menus among them).
    const QString docsIndex = QStringLiteral("docs$index.html");
    // Queued only when saved. On the server the name becomes "docs/index.html", hence the link one
    // folder up.
    if (SaveLinesToFile(
            JoinPath(run.nav.localWebFolder, docsIndex),
            {QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html lang=\"nl\">"),
             QStringLiteral("<head><meta charset=\"utf-8\"><title>Documenten</title></head>"),
             QStringLiteral("<body><p><a href=\"../index.html\">Naar de projectsite</a></p></body>"),
             QStringLiteral("</html>")}))
        queue(run, docsIndex);

    if (run.mainpageIndex != 0) {
        const QString index = JoinPath(run.nav.localWebFolder, QStringLiteral("index.html"));
        // Only choice 2 queues "index.html" here; the other choices leave any queueing to the
        // functions they call with the run.
        if (run.mainpageIndex == 3) {
            VTNavBS4ToFtp(run.nav, run.nav.localWebFolder, index);
        } else if (run.mainpageIndex == 2) {
            VTnavHtmlFrontpageHomeCreate(run.nav, index);
            queue(run, QStringLiteral("index.html"));
            HomepageAsFrontpageCreate(run.nav, QStringLiteral("#home$index.html"));
        } else {
            VTnavIndexLeftToFTP(run.nav);
            VTnavHomeToFtp(run.nav);
        }
        VTnavCreateDummies(run.nav);
        QStringList common;
        AddHomeIndexToFilelist(run.nav, run.nav.templatesFolder, common);
        if (run.nav.upload) {
            // The site's common files keep their place below the templates
            // folder ("css/tavomain.css"); the project's own by name.
            const QString templates = LocalPath(run.nav.templatesFolder);
            for (const QString& file : common) {
                const QString local = LocalPath(file);
                QString target =
                    local.startsWith(templates) ? local.mid(templates.size()) : QFileInfo(local).fileName();
                // The templates folder may or may not end in a slash, so what is left can start
                // with one. "/css/tavomain.css" becomes "css/tavomain.css" and is listed as
                // "css$tavomain.css".
                while (target.startsWith(u'/'))
                    target.remove(0, 1);
                run.nav.upload->UploadlistAdd(file, target.replace(u'/', u'$'));
            }
        }
    }
    // An empty password list skips the locks even when the settings ask for them.
    if (run.lockIndex == 1 && !run.passwordList.isEmpty()) {
        const QList<TMenuLock> locks = VTnewsHtaccessCreate(tree, run.passwordList, run.lockSettings);
        WriteMenuLocks(locks, run.lockFolder, run.nav.upload);
    }
    // Counts the whole list, including rows that were on it before this call.
    return run.nav.upload ? run.nav.upload->Count() : 0;
}

} // namespace tavo
