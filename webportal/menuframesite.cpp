/*
 * Turns a web menu tree into framed HTML pages in one local folder and collects their paths for
 * the upload. HtmlThisPrnrMenuToFtp loads the tree and hands it to HtmlMenuSiteFromTree, which
 * makes the side menu and the outer frameset, has walk go through the tree for submenu and
 * placeholder pages, and adds the button, sitemap and drawings pages last. Settings travel in
 * TMenuFrameSiteRun, while the list of files is passed down by reference.
 * HtmlCreateTekeningenIndex is an entry of its own that loads the menu again for just the drawings
 * pages and logos.
 */
#include "webportal/menuframesite.h"

#include "foundation/files.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/strings.h"
#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "webportal/navpages.h"
#include "webportal/portalhtml.h"
#include "webportal/themepages.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>

namespace tavo {

namespace {

QString label(const QModelIndex& node)
{
    return node.data(Qt::DisplayRole).toString();
}

// The label is tested untrimmed, so a blank before the "." makes the entry a visible one.
bool hidden(const QModelIndex& node)
{
    return label(node).startsWith(u'.');
}

// An entry's name in a page: its first word, lower case, blanks as "_".
QString entryName(const QModelIndex& node)
{
    return WebMenuPathSegment(label(node));
}

// File names are appended directly, so the folder has to end in a separator: "C:\web" becomes
// "C:\web\", while one that ends in "/" or "\" stays as it is.
QString base(const TMenuFrameSiteRun& run)
{
    const QString& folder = run.localWebFolder;
    return folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder : folder + u'\\';
}

// The written files, each once, in writing order.
void list(QStringList& written, const QString& file)
{
    // An empty path stands for a page that was not made, such as that of HOME. Duplicates do
    // arrive, because walk meets leaves that submenuPages has listed already; the first position
    // counts.
    if (!file.isEmpty() && !written.contains(file))
        written << file;
}

void removeHidden(QStandardItemModel& menu, QStandardItem* parent)
{
    // Runs from the last row up, since removing a row shifts those after it and a loop from the
    // top would then skip an entry.
    for (int r = parent->rowCount() - 1; r >= 0; --r) {
        QStandardItem* child = parent->child(r);
        // Children go first, so that a dotted entry left without rows can go as well: ".users"
        // above ".a" and ".b" loses both and is then removed itself. With a visible child left it
        // stays.
        removeHidden(menu, child);
        if (child->rowCount() == 0 && child->text().startsWith(u'.'))
            parent->removeRow(r);
    }
}

// Searches depth first: an entry, then everything below it, then its next sibling. A match nested
// under the first top entry therefore wins over a later top entry. An invalid index means that
// nothing was found.
QModelIndex findExact(const QAbstractItemModel& menu, const QModelIndex& parent, const QString& text)
{
    for (int r = 0; r < menu.rowCount(parent); ++r) {
        const QModelIndex node = menu.index(r, 0, parent);
        if (label(node).compare(text, Qt::CaseInsensitive) == 0)
            return node;
        const QModelIndex found = findExact(menu, node, text);
        if (found.isValid())
            return found;
    }
    return {};
}

void submenuPages(const TMenuFrameSiteRun& run, const QModelIndex& first, QStringList& written);

// Parents are handled before their descendants, which sets the order of the written list. A
// visible leaf gets its placeholder here, also at the top level, where submenuPages does not come.
void walk(const TMenuFrameSiteRun& run, const QAbstractItemModel& menu, const QModelIndex& parent,
          QStringList& written)
{
    for (int r = 0; r < menu.rowCount(parent); ++r) {
        const QModelIndex node = menu.index(r, 0, parent);
        if (menu.rowCount(node) > 0) {
            // The submenu is passed as its first child, from which submenuPages finds the parent
            // again; the row count tested above guarantees that row 0 exists.
            submenuPages(run, menu.index(0, 0, node), written);
            walk(run, menu, node, written);
        } else if (!hidden(node)) {
            list(written, MenuPlaceholderPage(run, node));
        }
    }
}

// Writes the pages of one submenu, all under the prefix of its parent entry: two framesets, the
// breadcrumb bar, the logo bar and a simple home page. The buffer "lines" is filled anew for each
// of them.
void submenuPages(const TMenuFrameSiteRun& run, const QModelIndex& first, QStringList& written)
{
    const QModelIndex parent = first.parent();
    const QString prefix = base(run) + WebMenuNodePath(parent, QStringLiteral("$"));
    QStringList lines;
    const QString frames = prefix + QStringLiteral("$index.html");
    // This frameset keeps the default height of 60, whereas "$indexm.html" below is sized by the
    // number of entries. Both show the same two pages, "indextop.html" and "home.html".
    SubmenuFramePage(run.menuCss,
                     run.site.projectText + QStringLiteral(": ") +
                         WebMenuNodePath(parent, QStringLiteral(",")),
                     frames, lines);
    list(written, frames);
    const QString sized = prefix + QStringLiteral("$indexm.html");
    SubmenuFramePageSized(run.menuCss, label(first), sized, lines, first);
    list(written, sized);

    ReportOrNone(run.report).Log(QStringLiteral("---") + label(parent));
    QStringList entries;
    const QAbstractItemModel* menu = first.model();
    // Gathers the visible entries from "first" on. The breadcrumb bar and the logo bar are both
    // built from this one list, so they offer the same entries in the same order.
    for (int r = first.row(); r < menu->rowCount(parent); ++r) {
        const QModelIndex sibling = menu->index(r, 0, parent);
        if (hidden(sibling))
            continue;
        ReportOrNone(run.report).Log(label(sibling));
        entries << label(sibling);
        // An entry with children is left out because its "$index.html" is the frameset that walk
        // has written for it; MenuPlaceholderPage would put a page under that same name.
        if (menu->rowCount(sibling) == 0)
            list(written, MenuPlaceholderPage(run, sibling));
    }
    ReportOrNone(run.report).Log(QStringLiteral("===="));

    const QString name = entryName(parent);
    HtmlBreadcrumbPage(run.menuCss, name, entries, QStringLiteral("fr_submain"), QString(), lines);
    const QString top = prefix + QStringLiteral("$indextop.html");
    SaveHtmlUtf8(top, lines);
    list(written, top);
    HtmlLogoBarPage(run.menuCss, name, entries, QStringLiteral("fr_submain"), QString(), lines);
    const QString logos = prefix + QStringLiteral("$indextopm.html");
    SaveHtmlUtf8(logos, lines);
    list(written, logos);
    HtmlSimplePage(run.menuCss, HtmlEscape(name), QString(), lines);
    const QString home = prefix + QStringLiteral("$home.html");
    SaveHtmlUtf8(home, lines);
    list(written, home);
}

} // namespace

// Works on the given model itself, which is why CreateWebNavFormThemePick calls it on a copy.
void RemoveHiddenLeaves(QStandardItemModel& menu)
{
    removeHidden(menu, menu.invisibleRootItem());
}

// The whole-number division must come before the multiplication to give steps: 20 followers make
// 20 / 8 = 2, then 2 * 40 + 44 = 124. Counts below zero are taken as zero.
int SubmenuFrameHeight(int followingSiblings)
{
    return qMax(0, followingSiblings) / 8 * 40 + 44;
}

// Clears "lines" first, so callers can pass a used buffer. The frames are named without a path:
// once "$" has become "/" on the server, the browser finds them in the folder of the frameset.
bool SubmenuFramePage(const QString& styleSheet, const QString& title, const QString& file,
                      QStringList& lines, int height)
{
    lines.clear();
    HtmlFramesetHead(styleSheet, title, lines);
    HtmlFramesetRows(QString::number(height), QString(), QStringLiteral("indextop.html"),
                     QStringLiteral("fr_submain"), QStringLiteral("home.html"), lines);
    HtmlEndHtml(lines);
    return SaveHtmlUtf8(file, lines);
}

bool SubmenuFramePageSized(const QString& styleSheet, const QString& title, const QString& file,
                           QStringList& lines, const QModelIndex& node)
{
    // Counts the rows after the node: row 0 of 9 has 8 followers and gives 84 pixels. An invalid
    // node counts as having none and gives 44.
    const int following = node.isValid() ? node.model()->rowCount(node.parent()) - node.row() - 1 : 0;
    return SubmenuFramePage(styleSheet, title, file, lines, SubmenuFrameHeight(following));
}

// Copies the menu, drops the dotted entries from the copy, makes the nested list from it and puts
// that into the template. The caller's menu stays untouched, and the page comes back as lines
// without being saved.
QStringList CreateWebNavFormThemePick(const TMenuFrameSiteRun& run, const QAbstractItemModel& menu)
{
    ReportOrNone(run.report).Status(QStringLiteral("Creating Navigation"));
    // The users of locked menus are no menu entries.
    QStandardItemModel shown;
    // A std::function is used because the lambda has to call itself by name. It copies just the
    // display text; other item data does not reach the side menu.
    std::function<void(const QModelIndex&, QStandardItem*)> copy = [&](const QModelIndex& from,
                                                                       QStandardItem* to) {
        for (int r = 0; r < menu.rowCount(from); ++r) {
            const QModelIndex node = menu.index(r, 0, from);
            // The parent item takes ownership in appendRow, so the items are freed together with
            // the model "shown".
            auto* item = new QStandardItem(label(node));
            to->appendRow(item);
            copy(node, item);
        }
    };
    copy(QModelIndex(), shown.invisibleRootItem());
    RemoveHiddenLeaves(shown);
    QStringList memo;
    QString list = WebMenuNestedListHtml(run.site.prnr + u'/', shown, QModelIndex(), memo);
    const QString logo = QStringLiteral("<li>") +
                         HtmlImageLink(QStringLiteral("/images/btnlogo.png"), run.companyDescription,
                                       run.companyWebsite, QStringLiteral("_blank")) +
                         QStringLiteral("</li>");
    // Just the first "<ul>" is the outer list; the nested ones stay plain. The 4 is the length of
    // "<ul>". Where no such tag is found, the logo is left out too.
    const qsizetype at = list.indexOf(QStringLiteral("<ul>"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        list.replace(at, 4, QStringLiteral("<ul id=\"nav\">\r") + logo);
    TNavPagesRun templates;
    templates.templatesFolder = run.templatesFolder;
    QString text;
    const QString path = NavTemplatePath(templates, QStringLiteral("#indexleft.html"));
    QFile in(LocalPath(path));
    // Carriage returns are removed so that splitting at the line feed below leaves none at the
    // ends of the template's lines.
    if (!path.isEmpty() && in.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(in.readAll()).remove(u'\r');
    // A template that is missing, unreadable or empty ends up here, and a minimal page with the
    // same placeholder takes its place, so the replacement below serves both cases.
    if (text.isEmpty()) {
        QStringList page;
        HtmlHead(run.site.projectText, run.menuCss, page);
        page << QStringLiteral("#UNNUMBEREDLIST#");
        HtmlPageEnd(page);
        text = page.join(u'\n');
    }
    text.replace(QStringLiteral("#UNNUMBEREDLIST#"), list);
    ReportOrNone(run.report).Status(QStringLiteral("Creating Navigation finished"));
    return text.split(u'\n');
}

// HOME is recognised at any level, in any case and with blanks around it. Invalid and dotted
// entries also give an empty path, which "list" ignores.
QString MenuPlaceholderPage(const TMenuFrameSiteRun& run, const QModelIndex& entry)
{
    if (!entry.isValid() || hidden(entry) || label(entry).trimmed().toUpper() == QLatin1String("HOME"))
        return {};
    const QString file =
        base(run) + WebMenuNodePath(entry, QStringLiteral("$")) + QStringLiteral("$index.html");
    const bool parent = entry.model()->rowCount(entry) > 0;
    // Keeping an existing leaf page protects content made for it earlier. It also makes a second
    // call for the same leaf harmless, as happens when walk follows submenuPages.
    if (parent || !QFileInfo::exists(LocalPath(file))) {
        QStringList page;
        HtmlPageWithBody(entryName(entry) + QStringLiteral(": Leeg"), BreadcrumbHtml(run.site, entry),
                         run.mainCss, page);
        page << QStringLiteral("</body>") << QStringLiteral("</html>");
        ReportOrNone(run.report).Log(QStringLiteral("CreateDummyHtml.thiscss") + run.mainCss);
        SaveHtmlUtf8(file, page);
    }
    ReportOrNone(run.report).Log(QStringLiteral("CreateDummyHtml:") + label(entry));
    ReportOrNone(run.report).Log(QStringLiteral("Dummyfilename:") + file);
    return file;
}

QModelIndex TekeningenStartEntry(const QAbstractItemModel& menu)
{
    const QModelIndex drawings = findExact(menu, QModelIndex(), QStringLiteral("Tekeningen"));
    // The validity test belongs in the loop condition: an invalid index means the root to the
    // model, so without it the top entries would be searched as if they were drawing authors.
    for (int r = 0; drawings.isValid() && r < menu.rowCount(drawings); ++r) {
        const QModelIndex child = menu.index(r, 0, drawings);
        if (!hidden(child))
            return child;
    }
    return {};
}

// Lists the authors from the start entry on. The path is returned just when the page was saved, so
// a failed page does not enter the upload.
QString TekeningenVersionPage(const TMenuFrameSiteRun& run, const QAbstractItemModel& menu)
{
    QStringList page;
    HtmlVersionPageFromTree(run.menuCss, run.site.prnr, run.site.projectText, menu,
                            TekeningenStartEntry(menu), QStringLiteral("fr_submain"), QString(), page);
    const QString file = base(run) + QStringLiteral("tekeningen$indextop.html");
    if (!SaveHtmlUtf8(file, page))
        return {};
    ReportOrNone(run.report).Log(file);
    return file;
}

QStringList HtmlThisPrnrMenuToFtp(const TMenuFrameSiteRun& run, QStandardItemModel& menu)
{
    ReportOrNone(run.report).Log(QStringLiteral("ThisCss=") + run.mainCss);
    ReportOrNone(run.report).Status(QStringLiteral("Loading webmenu: ") + run.webmenuFile);
    // Emptied before loading, so entries of a menu loaded earlier cannot mix with this one.
    // Afterwards the caller's model holds the loaded menu.
    menu.clear();
    if (!LoadWebmenu(run.webmenuFile, menu) || menu.rowCount() == 0)
        return {};
    return HtmlMenuSiteFromTree(run, menu);
}

// The order of the steps is the order of the returned list, and a file that comes up again keeps
// its first place.
QStringList HtmlMenuSiteFromTree(const TMenuFrameSiteRun& run, const QStandardItemModel& menu)
{
    if (menu.rowCount() == 0)
        return {};
    QStringList written;

    // The side menu and the frameset that holds it.
    const QString left = base(run) + QStringLiteral("indexleft.html");
    if (SaveLinesToFile(left, CreateWebNavFormThemePick(run, menu)))
        list(written, left);
    QStringList lines;
    HtmlFramesetHead(run.mainCss, run.site.prnr, lines);
    // A leaf HOME gets no placeholder from MenuPlaceholderPage, so "home/index.html" has to be
    // supplied elsewhere.
    HtmlFramesetCols(QStringLiteral("170"), QStringLiteral("fr_left"), QStringLiteral("indexleft.html"),
                     QStringLiteral("fr_main"), QStringLiteral("home/index.html"), lines);
    HtmlEndHtml(lines);
    const QString index = base(run) + QStringLiteral("index.html");
    if (SaveHtmlUtf8(index, lines))
        list(written, index);

    walk(run, menu, QModelIndex(), written);

    // The buttons of the top menus.
    HtmlMenuPageFromTree(run.menuCss, QString(), run.site.projectText, menu, QStringLiteral("fr_main"),
                         QString(), lines);
    const QString buttons = base(run) + QStringLiteral("indexm.html");
    SaveHtmlUtf8(buttons, lines);
    list(written, buttons);

    // The sitemap beside the home page (a server path, so with "/").
    lines.clear();
    HtmlFramesetHead(run.menuCss, QStringLiteral("Sitemap"), lines);
    HtmlFramesetCols(QStringLiteral("100"), QStringLiteral("fr_left"), QStringLiteral("sitemap.html"),
                     QStringLiteral("fr_main"), QStringLiteral("home/index.html"), lines);
    HtmlEndHtml(lines);
    const QString map = base(run) + QStringLiteral("indexmap.html");
    SaveHtmlUtf8(map, lines);
    list(written, map);

    // Comes after walk on purpose of order: where the drawings submenu has the path "tekeningen",
    // this page replaces the breadcrumb bar that submenuPages saved under the same name.
    list(written, TekeningenVersionPage(run, menu));
    ReportOrNone(run.report)
        .Status(QStringLiteral("te publiceren menuonderdelen:") + QString::number(written.size()));
    return written;
}

// The folder is looked up by the first word of the author, but the upload name carries the whole
// lower-case name. Without an upload list the result still tells whether the logo exists.
bool PublishTekeningenAutLogo(const QString& publFolder, const QString& author, TUploadList* upload)
{
    const QString name = author.toLower();
    const QString folder = GetDrawingsDir(publFolder, FirstWord(name));
    if (folder.isEmpty())
        return false;
    const QString logo = JoinPath(folder, QStringLiteral("logoh.jpg"));
    if (!QFileInfo::exists(LocalPath(logo)))
        return false;
    if (upload)
        upload->UploadlistAdd(logo, QStringLiteral("tekeningen$") + name + QStringLiteral("$logoh.jpg"));
    return true;
}

// The logos and the frameset are queued here, the version page is not: its path is returned, and
// is empty if saving failed.
QString HtmlCreateTekeningenIndex(const TMenuFrameSiteRun& run, const QString& publFolder,
                                  TUploadList* upload)
{
    QStandardItemModel menu;
    if (!LoadWebmenu(run.webmenuFile, menu) || menu.rowCount() == 0) {
        ReportOrNone(run.report)
            .Log(
                QStringLiteral("TekeningenIndex started with Anode=nil: did not create VersionIndex from :") +
                run.webmenuFile);
        return {};
    }
    const QString page = TekeningenVersionPage(run, menu);
    const QModelIndex start = TekeningenStartEntry(menu);
    // Starts at the first visible author rather than at row 0. Without a start entry the loop does
    // not run, since the parent of an invalid index would again mean the top entries.
    for (int r = start.isValid() ? start.row() : 0; start.isValid() && r < menu.rowCount(start.parent());
         ++r) {
        const QModelIndex author = menu.index(r, 0, start.parent());
        if (hidden(author))
            continue;
        const QString word = FirstWord(label(author)).toLower();
        ReportOrNone(run.report).Log(QStringLiteral("Published Logo:") + word);
        PublishTekeningenAutLogo(publFolder, word, upload);
        ReportOrNone(run.report).Log(QStringLiteral("Published Logo:") + word);
    }
    ReportOrNone(run.report).Log(base(run) + QStringLiteral("indextop.html"));
    // The frameset's top frame is sized by the authors after the first.
    const QModelIndex drawings = findExact(menu, QModelIndex(), QStringLiteral("Tekeningen"));
    QStringList lines;
    const QString frames = base(run) + QStringLiteral("tekeningen$index.html");
    // The frameset is written before "upload" is tested, so it is made even without an upload
    // list; it is queued just when saving worked.
    if (SubmenuFramePageSized(run.menuCss, QStringLiteral("tekeningen"), frames, lines,
                              drawings.isValid() ? menu.index(0, 0, drawings) : QModelIndex()) &&
        upload)
        upload->UploadlistAdd(frames, QStringLiteral("tekeningen$index.html"));
    return page;
}

} // namespace tavo
