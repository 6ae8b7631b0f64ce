/*
 * Fills templates with the fields of one link-tree node and offers the node as text, as a tree
 * label or as a gallery tile. NodeContextOf gathers the project and site values, and
 * FillNodeContext merges them with the node's fields; AsTxtExport and AsHtmlExport are thin layers
 * over it. The gallery methods build their own markup and, apart from the BlueImp one, leave some
 * placeholders in the result for a later step. The node itself is not changed by any of this.
 */
#include "webportal/nodedata.h"

#include "foundation/strings.h"
#include "settings/imageitem.h"
#include "settings/nameaddress.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"
#include "settings/tavopubl.h"

namespace tavo {

namespace {

// The extension (with its dot) of the last segment of a path or address;
// "" when that segment holds no dot.
qsizetype extensionStart(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return -1;
    for (qsizetype i = dot + 1; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == u'/' || c == u'\\' || c == u':')
            return -1;
    }
    return dot;
}

QString extensionOf(const QString& path)
{
    const qsizetype dot = extensionStart(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString changeExtension(const QString& path, const QString& ext)
{
    const qsizetype dot = extensionStart(path);
    return (dot < 0 ? path : path.left(dot)) + ext;
}

// The link variant of the placeholders "#ITEMLINKJPG#" ...: the address
// without query and fragment, its extension changed when it names a known
// kind of document.
QString linkVariant(const QString& link, const QString& ext)
{
    const QString s = UrlStripQueryAndFragment(link);
    // With .jpg wanted, foto.PNG?v=2 becomes foto.jpg; the query has to go first, or it would be
    // taken as part of the extension. An address without an extension, such as docs/map, is
    // returned stripped but otherwise unchanged.
    const QString own = extensionOf(s).toLower();
    if (!own.isEmpty() && QStringLiteral(".jpg;.png;.mp4;.mov;.htm;.html;.pdf;.txt;").contains(own))
        return changeExtension(s, ext);
    return s;
}

} // namespace

TNodeContext NodeContextOf(const TProgramSettings& settings, const TCurrentProject* project)
{
    // Without a project the paths come from the settings alone; the project texts come from the
    // settings in either case.
    const TPaths paths = project ? TPaths(settings, *project) : TPaths(settings);
    const TPublProjectTexts texts = PublProjectTexts(settings);
    TNodeContext context;
    context.prnr = paths.GetCurrentPrnr();
    context.projectDescription = texts.promschr;
    context.projectExplanation = texts.prtoel;
    context.siteRoot = settings.ThisSystem.Get().HttpWWWroot;
    context.webRoot = paths.GetHttpWWWRoot();
    context.chartPublicDir = paths.GetChartPublicDir();
    context.chartManagementDir = paths.GetChartManagementDir();
    return context;
}

QString BimGalleryIconUrl(const TNodeContext& context)
{
    return context.webRoot + QStringLiteral("images/IFCZIP.png");
}

QString TNodeData::FieldValue(int Afieldindex) const
{
    if (Afieldindex < 0 || Afieldindex >= kNodeFieldCount)
        return {};
    return fields[static_cast<size_t>(Afieldindex)];
}

QString TNodeData::FillNodeContext(const TNodeContext& context, const QString& AitemPath,
                                   const QString& AHtmlStr) const
{
    QString link = fields[kFieldLink];
    // A link without a slash is a bare name and gets the item path in front. This longer form
    // serves the extension variants and #IMAGE.JPG# below; #ITEMLINK# itself gets the field as
    // stored.
    if (!link.contains(u'/'))
        link = AitemPath + link;

    // The replacements run one after another over the growing text, so their order decides what a
    // description may use: #ITEMLINK# or #ITEMDATE# inside it are filled by later steps, #PRNR# or
    // #ITEMTITLE# are not, as their turn has passed.
    QString s = AHtmlStr;
    s.replace(QStringLiteral("#PRNR#"), context.prnr);
    s.replace(QStringLiteral("#PROMSCHR#"), context.projectDescription);
    s.replace(QStringLiteral("#TITLE#"), context.projectDescription);
    s.replace(QStringLiteral("#PRTOEL#"), context.projectExplanation);
    s.replace(QStringLiteral("#ITEMTITLE#"), fields[kFieldTitle]);
    s.replace(QStringLiteral("#ITEMTEXT#"), fields[kFieldDescription]);
    s.replace(QStringLiteral("#ALTTEXT#"), fields[kFieldTitle]);
    if (s.contains(QStringLiteral("#TAVOCHART"))) {
        s.replace(QStringLiteral("#TAVOCHARTDIR#"), GetUserAppdataDir());
        s.replace(QStringLiteral("#TAVOCHARTMANAGEMENT#"), context.chartManagementDir);
        s.replace(QStringLiteral("#TAVOCHARTPROJECT#"), context.chartPublicDir);
        s.replace(QStringLiteral("#TAVOCHARTPUBLIC#"), context.chartPublicDir);
    }
    s.replace(QStringLiteral("#ITEMLINK#"),
              fields[kFieldLink].isEmpty() ? QStringLiteral("#") : fields[kFieldLink]);
    // The plain placeholder has been filled by now, so the search for its open beginning finds the
    // variants. For a link that IsMakerDocsUrl refuses, #ITEMLINKPNG# is left for the logo step at
    // the end.
    if (s.contains(QStringLiteral("#ITEMLINK")) && IsMakerDocsUrl(link)) {
        static const char* const variants[][2] = {{"#ITEMLINKJPG#", ".jpg"}, {"#ITEMLINKPNG#", ".png"},
                                                  {"#ITEMLINKGIF#", ".gif"}, {"#ITEMLINKHTML#", ".html"},
                                                  {"#ITEMLINKMP4#", ".mp4"}, {"#ITEMLINKMOV#", ".mov"}};
        for (const auto& v : variants) {
            const QString placeholder = QString::fromLatin1(v[0]);
            if (s.contains(placeholder))
                s.replace(placeholder, linkVariant(link, QString::fromLatin1(v[1])));
        }
    }
    if (s.contains(QStringLiteral("#IMAGE.JPG#")))
        s.replace(QStringLiteral("#IMAGE.JPG#"), linkVariant(link, QStringLiteral(".jpg")));
    s.replace(QStringLiteral("#ITEMID#"), FirstWord(fields[kFieldTitle]).toLower());
    s.replace(QStringLiteral("#ITEMDATETIME#"), fields[kFieldDate]);
    s.replace(QStringLiteral("#ITEMDATE#"), fields[kFieldDate]);
    // A link outside the portal's documents has no preview picture: the
    // company logo stands in.
    if (s.contains(QStringLiteral("#ITEMLINKPNG#")))
        s.replace(QStringLiteral("#ITEMLINKPNG#"),
                  context.webRoot + QStringLiteral("images/companylogo.png"));
    return s;
}

QString TNodeData::AsTxtExport(const TNodeContext& context, const QString& Aformatstr) const
{
    return FillNodeContext(context, QString(), Aformatstr);
}

QString TNodeData::AsHtmlExport(const TNodeContext& context) const
{
    QString d = fields[kFieldDescription];
    // For a Bootstrap description the text slot is filled here with the part that was split off.
    // Left to FillNodeContext, the slot would receive the whole description, and the markup would
    // end up inside itself.
    if (TTavoImageBS::HtmlContainsBootstrap(d)) {
        QString rest = d;
        TTavoImageBS::TemplateSplit(d, rest);
        d.replace(QStringLiteral("#ITEMTEXT#"), rest);
    }
    return FillNodeContext(context, QString(), d);
}

QString TNodeData::AsTreenodeText() const
{
    const QString& t = fields[kFieldTitle];
    const QString& k = fields[kFieldLink];
    if (t.startsWith(u'.'))
        return t;
    if (t.isEmpty())
        return k;
    if (k.isEmpty())
        return {};
    if (FirstWord(k).toLower() == FirstWord(t).toLower())
        return t;
    // The last part of the link decides the rest. Title Tekening with link docs/plan.pdf gives
    // "Tekening docs/plan.pdf", a file with its full link; with link docs/beelden it gives
    // "beelden Tekening".
    const QString f = k.mid(k.lastIndexOf(u'/') + 1);
    if (f.contains(u'.'))
        return t + u' ' + k;
    // A link ending in a slash leaves f empty, and as every text starts with an empty one, the
    // title then stands alone.
    if (t.toLower().startsWith(f))
        return t;
    return f + u' ' + t;
}

namespace {
const char* const kGalleryColumn = "col-xl-1 col-lg-2 col-md-3 col-sm-4 col-xs-6";
}

QString TNodeData::AsHtmlBSGaleryListItem(const TNodeContext& context, int Aheigth, int Awidth) const
{
    // The placeholders #ITEMLINK#, #ITEMTITLE# and #ITEMTEXT# are not filled here and go out with
    // the result.
    QString s =
        QStringLiteral("<div class=\"%1\"><div  class=\"thumbnail\"><a href=\"#ITEMLINK#\">#ITEMTITLE#"
                       "<img src=\"#IMAGE.SRC#\" alt=\"#ALTTEXT#\" style=\"width:#WIDTH#px\"></a>"
                       "<p>#ITEMTEXT#</p></div></div>")
            .arg(QLatin1String(kGalleryColumn));
    const QString& link = fields[kFieldLink];
    // The portal keeps a JPEG preview beside every picture.
    const QString ext = extensionOf(link).toLower();
    // The link foto.PNG gives foto.jpg. Another kind of file keeps its extension in lower case, so
    // plan.PDF gives plan.pdf, and a link without an extension stays as it is.
    const QString source = !ext.isEmpty() && QStringLiteral(";.jpg;.png;.gif;.ico;.bmp").contains(ext)
                               ? changeExtension(link, QStringLiteral(".jpg"))
                               : changeExtension(link, ext);
    s.replace(QStringLiteral("#IMAGE.SRC#"), source);
    s.replace(QStringLiteral("#IMAGE.JPG#"), source);
    s.replace(QStringLiteral("#ALTTEXT#"), fields[kFieldTitle]);
    s.replace(QStringLiteral("#HEIGHT#"), QString::number(Aheigth));
    s.replace(QStringLiteral("#WIDTH#"), QString::number(Awidth));
    s.replace(QStringLiteral("#CHARTDIRPUBLIC#"), context.chartPublicDir);
    s.replace(QStringLiteral("#CHARTDIRMANAGEMENT#"), context.chartManagementDir);
    s.replace(QStringLiteral("#CHARTDIR#"), GetUserAppdataDir());
    return s;
}

QString TNodeData::AsHtmlBSGaleryListItemNoImage() const
{
    QString s =
        QStringLiteral("<div class=\"%1\"><div  class=\"thumbnail\"><a href=\"#ITEMLINK#\"><b>#ITEMTITLE#</b>"
                       "<br></a><p>#ITEMTEXT#</p></div></div>")
            .arg(QLatin1String(kGalleryColumn));
    // Only the description is filled in; the link and title placeholders stay open for the caller.
    return s.replace(QStringLiteral("#ITEMTEXT#"), fields[kFieldDescription]);
}

QString TNodeData::AsHtmlBIMGaleryListItemNoImage(const TNodeContext& context, const QString& Arootlink) const
{
    QString s =
        QStringLiteral("<div class=\"%1\"><div  class=\"thumbnail\"><a href=\"#ROOTLINK#?#ITEMLINK#\">"
                       "<img src=\"%2\"><b>#ITEMTITLE#</b><br></a><p>#ITEMTEXT#</p></div></div>")
            .arg(QLatin1String(kGalleryColumn), BimGalleryIconUrl(context));
    s.replace(QStringLiteral("#ROOTLINK#"), Arootlink);
    // The text goes in before the link, so an #ITEMLINK# inside the description is filled too.
    // #ITEMTITLE# stays open in the result.
    s.replace(QStringLiteral("#ITEMTEXT#"), fields[kFieldDescription]);
    s.replace(QStringLiteral("#ITEMLINK#"), fields[kFieldLink]);
    return s;
}

QString TNodeData::AsHtmlGalleryListItemBlueImp(const QString& Aserie) const
{
    QString s = QStringLiteral("<a href=\"#ITEMLINK#\" title=\"#ITEMTITLE#\" data-gallery=\"#ITEMSERIE#\">"
                               "<img src=\"#ITEMLINK#\" height=\"200px\"></a>");
    // One address serves both the anchor and the picture, so the thumbnail is the full image
    // scaled to a height of 200 pixels and not a separate preview.
    s.replace(QStringLiteral("#ITEMLINK#"), fields[kFieldLink]);
    s.replace(QStringLiteral("#ITEMTITLE#"), fields[kFieldTitle]);
    s.replace(QStringLiteral("#ITEMSERIE#"), Aserie);
    return s;
}

} // namespace tavo
