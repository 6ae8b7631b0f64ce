/*
 * Turns the link tree of a web index into the pages visitors navigate a site by. A page builder
 * loads a template, takes a built-in page when that text is empty, replaces placeholders in a
 * fixed order and saves the result; some builders queue the page for upload, others leave that to
 * their caller. TNavPagesRun carries the folders, texts, tree and upload list between them. It is
 * passed as const, yet the tree behind its pointer is shared, and a few builders move its focus or
 * selection.
 */
#include "webportal/navpages.h"

#include "database/templatefill.h"
#include "foundation/files.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"
#include "settings/programlog.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/navlists.h"
#include "webportal/portalhtml.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavo {

namespace {

// Marks the place of the menu: the Bootstrap bar on home and front pages, the nested list in
// WebIndexMapPage.
const QString kNavbarPlaceholder = QStringLiteral("#UL_CLASS=\"NAVBAR-NAV\"#");

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(LocalPath(path)).isFile();
}

// The template's text; "" when it cannot be read.
QString loadTemplate(const TNavPagesRun& run, const QString& name)
{
    const QString path = NavTemplatePath(run, name);
    // A missing template is logged, one that cannot be opened is not. Both give an empty text, as
    // an empty file does, and callers take that as the sign to use fallbackPage.
    if (path.isEmpty()) {
        LogLine(QStringLiteral("GetWwwTemplate: File not available:") + name);
        return {};
    }
    QFile in(LocalPath(path));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll()).remove(u'\r');
}

bool save(const QString& path, const QString& text)
{
    return SaveLinesToFile(path, text.split(u'\n'));
}

void queue(const TNavPagesRun& run, const QString& source, const QString& target)
{
    if (run.upload)
        run.upload->UploadlistAdd(source, target);
}

// Every occurrence of the placeholder, ignoring case.
void replaceAnyCase(QString& text, const QString& placeholder, const QString& value)
{
    text.replace(placeholder, value, Qt::CaseInsensitive);
}

// Only the first occurrence is filled; a second one stays in the page as text.
void replaceFirstAnyCase(QString& text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

TVTNode* firstMenuNode(const TLinkTree& tree)
{
    TVTNode* node = tree.firstNode();
    return node && VTFindLevel(tree, 1, node) ? node : nullptr;
}

// A page for a template that is not installed: the list in a plain page, so
// the site still has its navigation.
QString fallbackPage(const QString& title, const QString& body)
{
    QStringList page;
    HtmlHead5Bootstrap(title, QStringLiteral("/css/tavomain.css"), page);
    page << QStringLiteral("<div class=\"container mt-3\">") << body << QStringLiteral("</div>")
         << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page.join(u'\n');
}

// Calls itself for each ordinary entry, so menu depth becomes tree depth; an invalid index stands
// for the menu's root. An entry with an empty label is dropped together with everything below it.
void addMenuEntries(TLinkTree& tree, TVTNode* parent, const QAbstractItemModel& menu, const QModelIndex& at)
{
    for (int r = 0; r < menu.rowCount(at); ++r) {
        const QModelIndex entry = menu.index(r, 0, at);
        const QString label = entry.data(Qt::DisplayRole).toString().trimmed();
        if (label.isEmpty())
            continue;
        if (label.startsWith(u'.')) { // a user entry of a locked menu
            // A user entry gets no link, is not marked, and entries below it are not copied.
            tree.addChild(parent, TNodeData(label, QStringLiteral("webuser"), QString(), QString()));
            continue;
        }
        TVTNode* node =
            tree.addChild(parent, TNodeData(label, QString(), WebMenuPathSegment(label), QString()));
        // The nested menu lists take nodes that are both checked and selected, so without these
        // marks a new tree would give empty menus.
        node->checkState = checkstate::Checked;
        node->setFlag(nodestate::Selected, true);
        addMenuEntries(tree, node, menu, entry);
    }
}

} // namespace

void VTnavFromWebmenu(TLinkTree& tree, const QAbstractItemModel& menu, const QString& siteBase,
                      const QString& title)
{
    // The old contents go first, so the site becomes the sole top node and the menu's own top
    // entries land on level 1, where firstMenuNode looks for them.
    tree.clear();
    TVTNode* site = tree.addChild(nullptr, TNodeData(title, QString(), siteBase, QString()));
    site->checkState = checkstate::Checked;
    site->setFlag(nodestate::Selected, true);
    addMenuEntries(tree, site, menu, QModelIndex());
}

QString NavTemplatePath(const TNavPagesRun& run, const QString& name)
{
    const QString path = JoinPath(run.templatesFolder, name);
    return exists(path) ? path : QString();
}

bool VTnavHtmlIndexLeft(const TNavPagesRun& run, QStringList& lines)
{
    ReportOrNone(run.report).Status(QStringLiteral("Creating Navigation"));
    const QString logo = QStringLiteral("<li>") +
                         HtmlImageLink(QStringLiteral("/images/companylogo.png"), run.companyDescription,
                                       run.companyWebsite, QStringLiteral("_blank")) +
                         QStringLiteral("</li>");
    TVTNode* node = firstMenuNode(*run.tree);
    if (!node) {
        ReportOrNone(run.report).Message(QStringLiteral("No node found on level %1").arg(1));
        return false;
    }
    // Side effect on the shared tree: the focus moves to the menu's first node and is not put
    // back.
    run.tree->setFocusedNode(node);
    QString list = VTSiteMapULStart(QString(), *run.tree, node, true);
    const qsizetype at = list.indexOf(QStringLiteral("<ul>"), 0, Qt::CaseInsensitive);
    // The four characters of the first opening ul tag make way for one with the id and the logo
    // item behind it, so the logo leads the outermost list. A list without that tag gets no logo.
    if (at >= 0)
        list.replace(at, 4, QStringLiteral("<ul id=\"nav\">") + logo);
    // Joining and splitting again turns the rows of the list into separate entries of lines, which
    // a replacement within one entry would not do.
    QString text = lines.join(u'\n');
    text.replace(QStringLiteral("#UNNUMBEREDLIST#"), list);
    lines = text.split(u'\n');
    ReportOrNone(run.report).Status(QStringLiteral("Creating VTNavigation finished"));
    return true;
}

bool VTnavIndexLeftToFTP(const TNavPagesRun& run)
{
    QString text = loadTemplate(run, QStringLiteral("#indexleft.html"));
    if (text.isEmpty())
        text = fallbackPage(run.prnr, QStringLiteral("#UNNUMBEREDLIST#"));
    QStringList lines = text.split(u'\n');
    VTnavHtmlIndexLeft(run, lines);
    const QString left = JoinPath(run.localWebFolder, QStringLiteral("indexleft.html"));
    if (!SaveLinesToFile(left, lines))
        return false;
    QStringList frames;
    HtmlFramesetHead(QStringLiteral("/css/tavomain.css"), run.prnr, frames);
    HtmlFramesetCols(QStringLiteral("170"), QStringLiteral("fr_left"), QStringLiteral("indexleft.html"),
                     QStringLiteral("fr_main"), QStringLiteral("home/index.html"), frames);
    HtmlEndHtml(frames);
    const QString index = JoinPath(run.localWebFolder, QStringLiteral("index.html"));
    if (!SaveLinesToFile(index, frames))
        return false;
    // Queued only after both files are saved, so a failure above queues neither and the frameset
    // never goes up without its left page.
    queue(run, index, QStringLiteral("index.html"));
    queue(run, left, QStringLiteral("indexleft.html"));
    return true;
}

QString WebIndexMapPage(const TNavPagesRun& run, const TVTNode* node)
{
    const TLinkTree& tree = *run.tree;
    if (tree.isEmpty())
        return {};
    QString templateName = QStringLiteral("#directorymap.html");
    QString pageName;
    if (node) {
        pageName = VTLocalPageName(tree, node);
    } else {
        // The parameter is reused: from here on it is the first selected node, whose children fill
        // the sitemap. It may still be null, which the child lookup below allows for.
        node = VTFirstSelected(tree);
        templateName = QStringLiteral("#sitemap.html");
        pageName = QStringLiteral("sitemap.html");
    }
    // Directory pages and the sitemap have no feed beside them.
    const QString bar = WebIndexBreadcrumbHtml(run.site, tree, node, false);
    const QString path = JoinPath(run.localWebFolder, pageName);
    ReportOrNone(run.report).Status(QStringLiteral("Creating Sitemap (%1) ...").arg(path));
    QString text = loadTemplate(run, templateName);
    if (text.isEmpty())
        text = fallbackPage(run.prnr, QStringLiteral("#TAVOTABLEBREADCRUMB#\n") + kNavbarPlaceholder);
    // The list starts one level below the node, so a page shows what its node contains. Without
    // children a short Dutch "not yet published" text takes its place.
    const TVTNode* first = node ? node->firstChild() : nullptr;
    const QString list =
        first ? VTSiteMapULStart(QString(), tree, first, false) : QStringLiteral("(nog niet gepubliceerd)");
    text.replace(kNavbarPlaceholder, list);
    text.replace(QStringLiteral("#TAVOTABLEBREADCRUMB#"), bar);
    text.replace(QStringLiteral("#PRNR#"), HtmlEscape(run.prnr));
    if (!save(path, text)) {
        ReportOrNone(run.report).Message(QStringLiteral("Niet opgeslagen: ") + path);
        return {};
    }
    ReportOrNone(run.report).Status(QStringLiteral("Saved %1").arg(path));
    return path;
}

int VTnavCreateDummies(const TNavPagesRun& run)
{
    const TLinkTree& tree = *run.tree;
    int queued = 0;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        // Lower case makes the tests below ignore case. They look for parts of the link, so their
        // order matters: home/sitemap.html counts as the sitemap, while Home/Index.html ends at
        // the home test and gets no directory page.
        const QString link = VTNodeField(tree, node, kFieldLink).toLower();
        if (link.contains(QStringLiteral("sitemap.html"))) {
            // Both fixed pages are queued by the publishing run in any case;
            // the home page here so a site published without it still has one.
            const QString home = JoinPath(run.localWebFolder, QStringLiteral("home$index.html"));
            if (exists(home)) {
                queue(run, home, QStringLiteral("home$index.html"));
                ++queued;
            }
        } else if (link.contains(QStringLiteral("home"))) {
            continue;
        } else if (link.contains(QStringLiteral("contacten"))) {
            const QString page = JoinPath(run.localWebFolder, QStringLiteral("contacten$index.html"));
            if (exists(page)) {
                queue(run, page, QStringLiteral("contacten$index.html"));
                ++queued;
            }
        } else if (!link.startsWith(u'.') && !node->children.empty() && node->level() > 0) {
            // The level test keeps out the top node, which is the site itself. As the node is not
            // null here, WebIndexMapPage makes a directory page and not the sitemap.
            const QString page = WebIndexMapPage(run, node);
            if (!page.isEmpty()) {
                queue(run, page, QFileInfo(LocalPath(page)).fileName());
                ++queued;
            }
        }
    }
    return queued;
}

bool VTnavHomeIndexCreate(const TNavPagesRun& run, const QString& templateName, const QString& target)
{
    // A page already there is left untouched, so a caller that wants a new one must remove the old
    // file first, as HomepageAsFrontpageCreate does.
    if (exists(target))
        return true;
    QString text = loadTemplate(run, templateName);
    if (text.isEmpty())
        text = fallbackPage(run.prnr, kNavbarPlaceholder);
    const TVTNode* first = run.tree->firstNode();
    // The top node is the site, so the bar begins with its first child. It goes in before the
    // project texts, so ProjectTemplateReplace also runs over the titles and links of the menu.
    text.replace(kNavbarPlaceholder, BS4Navbar(*run.tree, first ? first->firstChild() : nullptr));
    ProjectTemplateReplace(run.templateTexts, text);
    save(target, text);
    // False means that the page was missing before the call, not that making it failed; callers
    // test for the file to learn that.
    return false;
}

void VTnavHomeToFtp(const TNavPagesRun& run)
{
    queue(run, JoinPath(run.localWebFolder, QStringLiteral("home$index.html")),
          QStringLiteral("home$index.html"));
}

void AddHomeIndexToFilelist(const TNavPagesRun& run, const QString& folder, QStringList& list)
{
    QStringList all;
    ListFilesRecursive(folder, QStringLiteral("*.*"), all, true);
    for (const QString& file : all)
        if (!QFileInfo(LocalPath(file)).fileName().startsWith(u'#'))
            list << file;
    for (const QString& name : {QStringLiteral("projectlogo.jpg"), QStringLiteral("panorama.jpg")}) {
        const QString source = JoinPath(run.templatesFolder, name);
        const QString target = JoinPath(run.localWebFolder, name);
        // A picture already in the web folder wins over the default one. When neither folder has
        // it, it is left out of the list without a message.
        if (!exists(target) && exists(source))
            CopyFileToDir(source, run.localWebFolder, true);
        if (exists(target))
            list << target;
    }
    const QString home = JoinPath(run.localWebFolder, QStringLiteral("home$index.html"));
    if (!exists(home))
        VTnavHomeIndexCreate(run, QStringLiteral("#home$index.html"), home);
    // Tested again because VTnavHomeIndexCreate returns false both for a page it has just made and
    // for one it could not save.
    if (exists(home))
        list << home;
    LogLine(QStringLiteral("AddHomeIndexToFilelist"));
}

bool VTnavHtmlFrontpageHomeCreate(const TNavPagesRun& run, const QString& target)
{
    const TLinkTree& tree = *run.tree;
    const TVTNode* first = tree.firstNode();
    const QString navbar = BS4Navbar(tree, first ? first->firstChild() : nullptr);
    const QString sitemap = VTSiteMapULFirstSelected(QString(), tree, false);
    QString text = loadTemplate(run, QStringLiteral("#IndexHomeNavbar.html"));
    if (text.isEmpty())
        text = fallbackPage(run.prnr, kNavbarPlaceholder + QStringLiteral("\n#SITEMAP#"));
    // The project texts go in before the sitemap and the bar, so this step does not fill
    // placeholders that happen to stand in node titles.
    ProjectTemplateReplace(run.templateTexts, text);
    replaceAnyCase(text, QStringLiteral("#SITEMAP#"), sitemap);
    replaceFirstAnyCase(text, kNavbarPlaceholder, navbar);
    replaceAnyCase(text, QStringLiteral("#CUSTOMERWEBSITE#"), HtmlEscape(run.customerWebsite));
    save(target, text);
    return exists(target);
}

QString VTNavBS4ToFtp(const TNavPagesRun& run, const QString& folder, const QString& indexFile)
{
    TLinkTree& tree = *run.tree;
    const TVTNode* top = tree.firstNode();
    const QString freeText = top ? VTNodeField(tree, top, kFieldDescription) : indexFile;
    TVTNode* navNode = firstMenuNode(tree);

    // The project keeps its own copy of the front page template.
    const QString projectTemplate = JoinPath(run.publFolder, QStringLiteral("#BS4Index.html"));
    // Copied just once: later runs read the project's own copy, so changes made there are kept,
    // and changes to the general template no longer reach this project.
    if (!exists(projectTemplate)) {
        const QString source = NavTemplatePath(run, QStringLiteral("#BS4Index.html"));
        if (!source.isEmpty())
            CopyFileForced(source, projectTemplate, true);
    }
    const QString panorama = JoinPath(folder, QStringLiteral("panorama.jpg"));
    if (!exists(panorama)) {
        const QString source = NavTemplatePath(run, QStringLiteral("panorama.jpg"));
        // Without a panorama the run stops before a page is written or queued; the template copy
        // made above stays.
        if (source.isEmpty()) {
            ReportOrNone(run.report).Message(QStringLiteral("default panorama niet geinstalleerd"));
            ReportOrNone(run.report)
                .Message(QStringLiteral("Geen panorama geinstalleerd, default panorama in dit project"));
            return {};
        }
        CopyFileForced(source, panorama, true);
    }
    QString text;
    // The copy is looked up ignoring case, as the templates are.
    if (QFile in(LocalPath(projectTemplate)); in.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(in.readAll()).remove(u'\r');
    if (text.isEmpty())
        text = fallbackPage(
            run.prnr,
            QStringLiteral("#UL_CLASS=\"NAVBAR-NAV\"#\n<h1>#TITLE#</h1>\n<p>#VRIJETEKST#</p>\n#SITEMAP#"));
    ReportOrNone(run.report).Status(QStringLiteral("Voorpaginasjabloon:") + projectTemplate);
    text.replace(kNavbarPlaceholder, BS4Navbar(tree, navNode));
    // The run's project texts first: the generic project placeholders would
    // otherwise take them.
    text.replace(QStringLiteral("#TITLE#"), HtmlEscape(run.prnr + u' ' + run.projectDescription));
    text.replace(QStringLiteral("#PRTOEL#"), HtmlEscape(run.projectRemark));
    ProjectTemplateReplace(run.templateTexts, text);
    // The free text comes after the project placeholders, which therefore do not touch it, but
    // before the sitemap: a #SITEMAP# inside the top node's description is still filled.
    text.replace(QStringLiteral("#VRIJETEKST#"), freeText);
    // The selection is set from the check marks before the first selected node is looked up; in
    // the other order the list could follow an older selection. Selection and focus of the shared
    // tree change here.
    VTSelectChecked(tree);
    const TVTNode* selected = VTFocusFirstSelected(tree);
    text.replace(QStringLiteral("#SITEMAP#"),
                 selected ? VTTavoSiteMapUL(QString(), tree, selected, false) : QString());
    text.remove(QStringLiteral("#FOTOINDEX#"));
    const QString page = JoinPath(folder, QStringLiteral("frontpage.html"));
    if (!save(page, text)) {
        ReportOrNone(run.report).Message(QStringLiteral("Niet opgeslagen: ") + page);
        return {};
    }
    queue(run, page, QStringLiteral("index.html"));
    queue(run, panorama, QStringLiteral("panorama.jpg"));
    return page;
}

bool HomepageAsFrontpageCreate(const TNavPagesRun& run, const QString& templateName)
{
    const QString index = JoinPath(run.localWebFolder, QStringLiteral("index.html"));
    const QString home = JoinPath(run.localWebFolder, QStringLiteral("home$index.html"));
    if (exists(index)) {
        if (!ReportOrNone(run.report).Confirm(QStringLiteral("%1 wissen ?").arg(index)))
            return false;
        // The old home page must go first, since VTnavHomeIndexCreate would otherwise keep it and
        // the outdated page would become the index.
        if (exists(home))
            QFile::remove(LocalPath(home));
        VTnavHomeIndexCreate(run, templateName, home);
        RecycleFile(nullptr, index, false);
    }
    bool done = false;
    // If the old index could not be moved away, the copy is skipped and the result is false. When
    // there was no index to begin with, the home page is used as it stands and is not made here.
    if (!exists(index) && exists(home) && CopyFileOverwrite(home, index)) {
        queue(run, index, QStringLiteral("index.html"));
        done = true;
    }
    LogLine(QStringLiteral("HomepageAsFrontpageCreate ready"));
    return done;
}

} // namespace tavo
