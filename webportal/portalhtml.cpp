/*
 * Renders HTML for the project portal: breadcrumb bars, the nested menu list, icon links to
 * documents and a page around one image. Menu nodes come from a Qt item model and index nodes from
 * a TLinkTree, but both breadcrumb functions end in breadcrumbBar. Paths, icon names and local
 * file names of menu nodes rest on WebMenuPathSegment, so a change there moves them together. A
 * label with a leading dot marks a hidden node. Document icons go from FilesToHtmlCells to
 * FileIconLinkHtml, which forms document addresses on the same pattern as WebDocUrl.
 */
#include "webportal/portalhtml.h"

#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/nameaddress.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/tavorows.h"
#include "webportal/linkroutines.h"

namespace tavo {

// The commas at both ends matter: FilesToHtmlCells looks for the extension between two commas, so
// "doc" matches as a whole word and "do" doesn't match at all. A new extension must be in lower
// case and have a comma on each side.
const char kAllowedDocExtensions[] =
    ",armedia,avi,bimx,bmp,gif,ifc,ifczip,url,htm,html,swf,mp4,mpg,m4v,mov,mht,wmv,pdf,dgn,doc,dot,docx,"
    "ppt,pps,dwg,dwf,dwfx,dyn,png,pptx,ppsx,rvt,rfa,skp,jpeg,jpg,eps,pbix,xls,xlsx,xlt,xml,vue,zip,7z,"
    "dat,vcf,rtf,apk,gdoc,gsheet,gslide,";

namespace {

// Already HTML, so it has to be joined in after the labels are escaped; escaping the joined text
// would show the entity literally.
const QString kCrumbSeparator = QStringLiteral(" &gt; ");

QString label(const QModelIndex& node)
{
    return node.data(Qt::DisplayRole).toString();
}

bool hiddenLabel(const QString& text)
{
    return text.startsWith(u'.');
}

// The bar around the crumbs, with the news link unless the bar is about
// contacts, actions or the sitemap.
QString breadcrumbBar(const TPortalSite& site, const QString& crumbs, const QString& newsLink)
{
    const QString base = HtmlEscape(site.Base());
    // The places are filled by one arg call, so a "%1" in a label or project text isn't taken for
    // a place. #RSSSTR# stays in until the finished bar has been tested for the words below.
    QString bar =
        QStringLiteral("<table class=\"breadcrumb\"><tr><td><div><H3><a href=\"%1\" target=\"_top\">"
                       "<img class=\"menubtn\" alt=\"home\" src=\"/images/btnlogo.png\"></a>"
                       "<a href=\"%2\" target=\"_top\">%3</a> &gt; %4#RSSSTR#</H3></div></td></tr></table>")
            .arg(base, base, HtmlEscape(site.projectText), crumbs);
    const QString lower = bar.toLower();
    const bool noNews = lower.contains(QStringLiteral("contacten")) ||
                        lower.contains(QStringLiteral("acties")) || lower.contains(QStringLiteral("sitemap"));
    bar.replace(QStringLiteral("#RSSSTR#"), noNews ? QString() : newsLink);
    return bar;
}

// Lists first and the siblings after it, then goes down into the children. first must be valid,
// since its model is used at once: WebMenuNestedListHtml checks this, and the recursion runs only
// for nodes with rows.
void nestedList(const QString& prefix, const QModelIndex& first, QStringList& lines)
{
    lines << QStringLiteral("<ul>");
    const QAbstractItemModel* model = first.model();
    const QModelIndex parent = first.parent();
    for (int row = first.row(); row < model->rowCount(parent); ++row) {
        const QModelIndex node = model->index(row, 0, parent);
        const QString text = label(node);
        // The path is empty for a hidden node, which therefore gets no prefix either. With prefix
        // "a/" and path "b/c" the link becomes "/a/b/c".
        QString path = WebMenuNodePath(node, QStringLiteral("/"));
        if (!path.isEmpty())
            path = prefix + path;
        QString link;
        if (!hiddenLabel(text)) {
            QString caption = HtmlEscape(text);
            // Only top-level nodes get an icon, named after the node's path segment, so renaming a
            // top-level label also calls for another image file.
            if (!parent.isValid()) {
                const QString icon = QStringLiteral("/images/") + HtmlEscape(WebMenuPathSegment(text)) +
                                     QStringLiteral(".png");
                caption = QStringLiteral("<img title=\"%1\" src=\"%2\"  height=\"32\" alt=\"%2\">")
                              .arg(HtmlEscape(text), icon) +
                          caption;
            }
            link = HtmlLink(caption, u'/' + path, QStringLiteral("fr_main"));
        }
        // A hidden node with children still gets a list item without a link, so its visible
        // children stay reachable. A hidden node without children is left out.
        if (model->rowCount(node) > 0) {
            lines << QStringLiteral("<li>") + link;
            nestedList(prefix, model->index(0, 0, node), lines);
            lines << QStringLiteral("</li>");
        } else if (!link.isEmpty()) {
            lines << QStringLiteral("<li>") + link + QStringLiteral("</li>");
        }
    }
    lines << QStringLiteral("</ul>");
}

QString fieldText(Dataset* query, const char* name)
{
    return query ? query->FieldText(QString::fromLatin1(name)) : QString();
}

} // namespace

// Hands out one shared object, made on the first call. A change through the reference is seen by
// later callers.
TPortalStyleSheets& PortalStyleSheets()
{
    static TPortalStyleSheets sheets;
    return sheets;
}

TPortalSite PortalSiteOf(const TPaths& paths, const QString& projectText)
{
    return {paths.GetHttpWWWRoot(), paths.GetCurrentPrnr(), projectText};
}

// Turns a label into one path part that can't be empty, can't contain a separator or colon, and
// can't climb to a parent folder. WebMenuNodePath relies on it being non-empty.
QString WebMenuPathSegment(const QString& text)
{
    QString s = SpacesToUnderscoreLower(FirstWord(text));
    s.remove(u'/');
    s.remove(u'\\');
    s.remove(u':');
    // This runs after the separators are removed, because "./." only then becomes "..". One
    // replace isn't enough: "...." turns into ".." and needs a second round to become ".".
    while (s.contains(QStringLiteral("..")))
        s.replace(QStringLiteral(".."), QStringLiteral("."));
    if (s.isEmpty() || s == QStringLiteral("."))
        s = QStringLiteral("_");
    return s;
}

// Walks from the node up to the root and puts each segment in front, so labels "Plans" and "Floor"
// under it give "plans/floor" with "/". Only the node's own label is tested for hiding; a hidden
// ancestor still adds its segment.
QString WebMenuNodePath(const QModelIndex& node, const QString& separator)
{
    if (!node.isValid() || hiddenLabel(label(node)))
        return {};
    QString path;
    for (QModelIndex n = node; n.isValid(); n = n.parent()) {
        const QString segment = WebMenuPathSegment(label(n));
        path = path.isEmpty() ? segment : segment + separator + path;
    }
    return path;
}

QString WebMenuNodeLocalFileName(const QModelIndex& node)
{
    if (!node.isValid())
        return {};
    const bool parent = node.model()->rowCount(node) > 0;
    // The "$" flattens the menu path into a single file name: "plans$home.html" for a node with
    // children, "plans$floor$index.html" for one without.
    return WebMenuNodePath(node, QStringLiteral("$")) +
           (parent ? QStringLiteral("$home.html") : QStringLiteral("$index.html"));
}

QString BreadcrumbHtml(const TPortalSite& site, const QModelIndex& node)
{
    if (!node.isValid() || hiddenLabel(label(node)))
        return {};
    QStringList crumbs;
    crumbs << HtmlEscape(label(node));
    // The node itself stays plain text. The ancestors are prepended while walking up, which puts
    // the topmost first.
    for (QModelIndex n = node.parent(); n.isValid(); n = n.parent())
        crumbs.prepend(HtmlLink(HtmlEscape(label(n)),
                                site.Base() + u'/' + WebMenuNodePath(n, QStringLiteral("/")),
                                QStringLiteral("_parent")));
    return breadcrumbBar(site, crumbs.join(kCrumbSeparator),
                         QStringLiteral(" <a href=\"./rss.xml\" target=\"_blank\"> <img class=\"menubtn\" "
                                        "alt=\"news\" src=\"/images/rss.png\"></a>"));
}

QString WebIndexBreadcrumbHtml(const TPortalSite& site, const TLinkTree& tree, const TVTNode* node,
                               bool withFeed)
{
    if (!node || node->isRoot())
        return {};
    const QString title = VTNodeField(tree, node, kFieldTitle);
    if (hiddenLabel(title))
        return {};
    QStringList crumbs;
    const TVTNode* top = tree.firstNode();
    // The walk stops before the tree's first node, which gets no crumb of its own. For that node
    // itself the crumbs stay empty and the bar ends after the project text.
    for (const TVTNode* n = node; n && !n->isRoot() && n != top; n = n->parent) {
        const QString t = HtmlEscape(VTNodeField(tree, n, kFieldTitle));
        crumbs.prepend(
            n == node ? t : HtmlLink(t, VTFullLink(tree, n, QStringLiteral("/")), QStringLiteral("_parent")));
    }
    return breadcrumbBar(
        site, crumbs.join(kCrumbSeparator),
        withFeed ? QStringLiteral(" <a href=\"rss.xml\" target=\"_blank\"> <img class=\"menubtn\" "
                                  "alt=\"news\" src=\"/images/rss.png\"></a>")
                 : QString());
}

QString WebMenuNestedListHtml(const QString& prefix, const QAbstractItemModel& menu, const QModelIndex& start,
                              QStringList& memo)
{
    memo.clear();
    // Without a valid start the list begins at the first top-level node, and an empty menu gives
    // an empty text. With a start, the siblings before it are left out.
    const QModelIndex first = start.isValid() ? start : menu.index(0, 0);
    if (!first.isValid())
        return {};
    QStringList lines;
    nestedList(prefix, first, lines);
    QString result;
    for (const QString& line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

QString FileIconLinkHtml(const TFileIconContext& context, const QString& iconFolder, const QString&,
                         const QString& extension, const QString& fileName)
{
    QString docUrl = context.site.Base() + QStringLiteral("/docs/");
    // The address is built from the record's identifier, not from the file name, of which only the
    // extension is kept. This needs the query to stand on the document's record.
    if (context.documentTab && context.query)
        docUrl +=
            DatasetRecordGuid(*context.query, QStringLiteral("DocID")) + FileExtPart(fileName).toLower();
    QString root = context.site.root;
    // The trailing slash is dropped because iconFolder follows directly and must bring its own
    // leading slash.
    if (root.endsWith(u'/'))
        root.chop(1);
    const QString iconUrl = root + iconFolder + extension.toUpper() + QStringLiteral(".png");
    const QString ext = extension.toLower();
    // These two types are offered as a download, with the record's "betr" field passed along; the
    // others open in a new window. fieldText gives an empty text when there is no query.
    if (ext == QStringLiteral("dyn") || ext == QStringLiteral("rfa"))
        return HtmlDownloadLink(HtmlImg(iconUrl, QString()), docUrl, fieldText(context.query, "betr"));
    return HtmlLink(HtmlImg(iconUrl, docUrl), docUrl, QStringLiteral("_blank"));
}

QString FilesToHtmlCells(const TFileIconContext& context, const QString& iconFolder,
                         const QString& localFolder, const QStringList& fileNames)
{
    const QString allowed = QString::fromLatin1(kAllowedDocExtensions);
    QString cell;
    for (const QString& name : fileNames) {
        // The extension comes with its dot, which the list doesn't have, so it is stripped before
        // the lookup. A name without an extension is refused.
        QString ext = FileExtPart(name);
        if (ext.startsWith(u'.'))
            ext.remove(0, 1);
        if (!ext.isEmpty() && allowed.contains(u',' + ext.toLower() + u',')) {
            cell += FileIconLinkHtml(context, iconFolder, localFolder, ext, name);
            LogLine(QStringLiteral("Found :") + name.toLower() + QStringLiteral("Astr=") + cell + u'<');
        } else {
            LogLine(name + QStringLiteral("NOT Found :") + ext.toLower());
        }
    }
    // The icons of the accepted files share one table cell. If none was accepted, a non-breaking
    // space keeps the cell from being empty.
    if (cell.isEmpty())
        cell = QStringLiteral("&nbsp;");
    return QStringLiteral("<td>") + cell + QStringLiteral("</td>");
}

QString WebDocUrl(const TPortalSite& site, const QString& fileName, Dataset& dataset,
                  const QString& guidField)
{
    // Must stay in step with the address in FileIconLinkHtml, or the two would point to different
    // files for the same document.
    return site.Base() + QStringLiteral("/docs/") + DatasetRecordGuid(dataset, guidField) +
           FileExtPart(fileName).toLower();
}

void PublishThisCenteredImage(const QString& image, const QString& title, const QString& link,
                              QStringList& page)
{
    HtmlHead(title, QStringLiteral("/css/tavomain.css"), page);
    page << QStringLiteral("<div class=\"container mt-3\">")
         << QStringLiteral("<table class=\"center\"><tr><td>");
    // An empty title leaves out the heading, but the image is still placed and linked.
    if (!title.isEmpty())
        page << QStringLiteral("<H2>") + HtmlEscape(title) + QStringLiteral("</H2>");
    page
        << QStringLiteral(
               "<a href=\"%1\" target=\"_blank\"><img title=\"%2\" src=\"%3\" width=\"100%\" alt=\"%3\"></a>")
               .arg(HtmlEscape(link), HtmlEscape(title), HtmlEscape(image))
        << QStringLiteral("</td> <td width=\"30%\"></td></tr></table>") << QStringLiteral("</div>")
        << QStringLiteral("</body>") << QStringLiteral("</html>");
}

} // namespace tavo
