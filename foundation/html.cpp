/*
 * Builds HTML fragments as strings and appends finished lines to a caller's page buffer; many list
 * routines only append what the matching text routine returns. HtmlLink, HtmlDownloadLink and
 * HtmlWithSafeLinks share one address test, IsSafeLinkAddress, and the last of them decodes
 * character references before asking it. Opening and closing tags come from separate calls, so the
 * caller keeps them in pairs and in order. The only lasting state is the set of outside addresses,
 * which has to be filled before the pages that use it are built.
 */
#include "foundation/html.h"

#include "foundation/formatsettings.h"
#include "foundation/pathtemplates.h"
#include "foundation/strings.h"
#include "platform/dataset.h"

#include <QRegularExpression>
#include <QVariant>

namespace tavo {

namespace {

// One set per process, reached only through outside(); each address is an empty string until its
// setter has run.
struct OutsideAddresses
{
    QString bootstrapCss;
    QString dataTablesCss;
    QString sipIconBase;
};

OutsideAddresses& outside()
{
    // Built on the first call, so a setter or getter works even while other files' static objects
    // are still being constructed. Nothing here locks later reads and writes, so set the addresses
    // before other threads build pages.
    static OutsideAddresses a;
    return a;
}

// An attribute value that must stay unquoted where the page has always
// written it so ("<table id=tabledocs>"); quoted when it would not survive
// unquoted (empty, blanks, quotes, "=", "<", ">", "`").
QString unquotedAttribute(const QString& value)
{
    // The ampersand is in the excluded set too, because only the quoted branch escapes: a&b comes
    // back in quotes with its ampersand as an entity, while tabledocs comes back as it is.
    static const QRegularExpression safe(QStringLiteral("^[^\\s\"'=<>`&]+$"));
    if (safe.match(value).hasMatch())
        return value;
    return QLatin1Char('"') + HtmlEscape(value) + QLatin1Char('"');
}

} // namespace

QString BootstrapCssUrl()
{
    return outside().bootstrapCss;
}
QString DataTablesCssUrl()
{
    return outside().dataTablesCss;
}
QString SipIconBaseUrl()
{
    return outside().sipIconBase;
}
void SetBootstrapCssUrl(const QString& url)
{
    outside().bootstrapCss = url;
}
void SetDataTablesCssUrl(const QString& url)
{
    outside().dataTablesCss = url;
}
void SetSipIconBaseUrl(const QString& url)
{
    outside().sipIconBase = url;
}

QString HtmlEscape(const QString& text)
{
    return text.toHtmlEscaped();
}

// ---- Text routines ---------------------------------------------------------

QString HtmlHeading(const QString& text, int level)
{
    // HTML has heading levels 1 to 6 only, so -1 or 6 takes the bold form below. The break written
    // there stands in for the line end that a heading brings by itself.
    if (level >= 0 && level <= 5) {
        const QString n = QString::number(level + 1);
        return QStringLiteral("<H") + n + QLatin1Char('>') + text + QStringLiteral("</H") + n +
               QLatin1Char('>');
    }
    return QStringLiteral("<b>") + text + QStringLiteral("</b><br>");
}

QString HtmlBold(const QString& text)
{
    return QStringLiteral("<b>") + text + QStringLiteral("</b>");
}

bool IsSafeLinkAddress(const QString& url)
{
    // As a browser reads the address: tabs and line breaks anywhere and
    // leading blanks or control characters do not count ("java\tscript:").
    QString address;
    for (const QChar c : url)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            address += c;
    qsizetype start = 0;
    // Only leading blanks and controls are dropped. A blank further on stays in the scheme, so
    // "java script:x" is compared as "java script" and refused.
    while (start < address.size() && address.at(start).unicode() <= 0x20)
        ++start;
    address = address.mid(start);
    // A scheme is letters, digits, "+", "-" and "." up to the first ":",
    // starting with a letter, before any "/", "?" or "#"; without one the
    // address is relative to the page.
    const qsizetype colon = address.indexOf(u':');
    // Without a colon there can be no scheme: "docs/a.html" and the empty address both pass here.
    if (colon < 0)
        return true;
    const QStringView head = QStringView(address).left(colon);
    // A separator before the first colon puts that colon in a path, query or fragment, so
    // "docs/a:b" counts as relative. The backslash is in the test because browsers read it as a
    // slash in web addresses.
    if (head.contains(u'/') || head.contains(u'?') || head.contains(u'#') || head.contains(u'\\'))
        return true;
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto"), QStringLiteral("tel"), QStringLiteral("sip")};
    // The whole scheme is compared in lower case: "HTTPS" passes, while the empty head of ":x" and
    // the drive letter of "C:\plans" do not. The "file:" addresses that PathToUrl makes are
    // refused as well, so HtmlLink shows those as text without a link.
    return allowed.contains(head.toString().toLower());
}

namespace {

// The character references of an attribute value as a browser reads them
// ("&#58;", "&#x3A;", "&colon;", "&Tab;"), enough to see the scheme.
QString attributeText(const QString& value)
{
    // The semicolon is optional since browsers also take numeric references without it.
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z]+);?"));
    QString text;
    qsizetype at = 0;
    // The matches run over the original value, so text that a replacement produced is never
    // decoded a second time, just as a browser decodes once.
    for (auto it = reference.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += value.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        QString replacement = m.captured();
        bool ok = false;
        uint code = 0;
        // The hexadecimal form is tested first because it begins with "#" as well. "#x3A" reads 3A
        // in base 16 and "#58" reads 58 in base 10; both give 58, the colon.
        if (name.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        // A number too large for uint leaves ok false, and the reference then stands as it was
        // written, like a name not listed below. Zero and numbers from 0x110000 on, past the end
        // of Unicode, become empty text.
        if (ok) {
            const char32_t c = code;
            replacement = c > 0 && c < 0x110000 ? QString::fromUcs4(&c, 1) : QString();
        } else if (name.compare(QStringLiteral("colon"), Qt::CaseInsensitive) == 0)
            replacement = QStringLiteral(":");
        else if (name.compare(QStringLiteral("Tab"), Qt::CaseInsensitive) == 0)
            replacement = QStringLiteral("\t");
        else if (name.compare(QStringLiteral("NewLine"), Qt::CaseInsensitive) == 0)
            replacement = QStringLiteral("\n");
        text += replacement;
        at = m.capturedEnd();
    }
    return text + value.mid(at);
}

} // namespace

QString HtmlWithSafeLinks(const QString& html)
{
    // Group 1 is the attribute name with its equals sign and spacing, group 2 the value. The
    // quoted forms come before the bare one, which would otherwise take the opening quote too and
    // stop at the first blank inside the value.
    static const QRegularExpression attribute(
        QStringLiteral("(\\b(?:href|src|action|formaction|xlink:href|poster|background)\\s*=\\s*)"
                       "(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype at = 0;
    for (auto it = attribute.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value = m.captured(2);
        if (value.startsWith(u'"') || value.startsWith(u'\''))
            value = value.mid(1, value.size() - 2);
        result += html.mid(at, m.capturedStart() - at);
        // The decoded text serves the test only. An accepted attribute is written back exactly as
        // found, quotes and references included; a refused one keeps group 1 and gets a new value,
        // so src='data:x' becomes src="#".
        result +=
            IsSafeLinkAddress(attributeText(value)) ? m.captured() : m.captured(1) + QStringLiteral("\"#\"");
        at = m.capturedEnd();
    }
    return result + html.mid(at);
}

QString HtmlLink(const QString& text, const QString& url, const QString& target)
{
    if (!IsSafeLinkAddress(url))
        return text; // an address that could run script: the text without a link
    // The href value is left open here; its closing quote comes with the next piece, either the
    // target attribute or the end of the tag. The text is written raw, which lets HtmlImageLink
    // pass a whole image.
    QString s = QStringLiteral("<a href=\"") + HtmlEscape(url);
    if (!target.isEmpty())
        s += QStringLiteral("\" target=\"") + HtmlEscape(target);
    return s + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

QString HtmlDownloadLink(const QString& text, const QString& url, const QString& fileName)
{
    if (!IsSafeLinkAddress(url))
        return text;
    // The closing quote again comes with the next piece. Without a file name the download
    // attribute is left out, and the browser treats the address as an ordinary link.
    QString s = QStringLiteral("<a href=\"") + HtmlEscape(url);
    if (!fileName.isEmpty())
        s += QStringLiteral("\" download=\"") + HtmlEscape(fileName);
    return s + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

QString HtmlImg(const QString& source, const QString& alt)
{
    return QStringLiteral("<img src=\"") + HtmlEscape(source) + QStringLiteral("\" alt=\"") +
           HtmlEscape(alt) + QStringLiteral("\">");
}

QString HtmlImageLink(const QString& source, const QString& title, const QString& url, const QString& target)
{
    // The image goes into HtmlLink as raw HTML, so its values have to be escaped here. When
    // HtmlLink refuses the address, the image alone is returned.
    const QString img = QStringLiteral("<img title=\"") + HtmlEscape(title) + QStringLiteral("\" src=\"") +
                        HtmlEscape(source) + QStringLiteral("\" width=\"100%\" alt=\"") + HtmlEscape(source) +
                        QStringLiteral("\">");
    return HtmlLink(img, url, target);
}

QString HtmlRssButton(const QString& pageUrl)
{
    QString url = pageUrl;
    // A page address has its file name swapped and a folder address is extended:
    // "/news/index.html" and "/news" both give "/news/rss.xml".
    if (url.contains(QStringLiteral("index.html")))
        url.replace(QStringLiteral("/index.html"), QStringLiteral("/rss.xml"));
    else
        url += QStringLiteral("/rss.xml");
    // Reached with a bare "index.html": it has no slash in front, so nothing was replaced and
    // there is no feed address to offer.
    if (!url.contains(QStringLiteral("rss.xml")))
        return {};
    return QStringLiteral(" <a href=\"%1\" target=\"_blank\"> <img class=\"menubtn\" alt=\"news\" "
                          "src=\"/images/rss.png\"></a>")
        .arg(HtmlEscape(url));
}

QString HtmlCenterTableTag(const QString&)
{
    return QStringLiteral("<table class=\"center\">");
}

// The opening tag is only "<table class="center">", so the end writes the
// right-hand margin as a row of its own instead of closing a cell and a row
// that were never opened.
QString HtmlCenterTableEndTag()
{
    return QStringLiteral("<tr><td width=\"30%\"></td></tr></table>");
}

QString HtmlTBodyTag()
{
    return QStringLiteral("<tbody>");
}
QString HtmlTBodyEndTag()
{
    return QStringLiteral("</tbody>");
}

QString HtmlTableIdTag(const QString& id)
{
    return QStringLiteral("<table id=") + unquotedAttribute(id) + QLatin1Char('>');
}

QString HtmlTableClassTag(const QString& cssClass)
{
    return QStringLiteral("<table class=") + unquotedAttribute(cssClass) + QLatin1Char('>');
}

QString HtmlTh(const QString& text)
{
    return QStringLiteral("    <th>") + text + QStringLiteral("</th>");
}

QString HtmlTd(const QString& text, const QString& id)
{
    // The non-breaking space keeps an empty cell from collapsing. The text counts as HTML, so a
    // caller with data escapes it first.
    const QString cell = text.isEmpty() ? QStringLiteral("&nbsp;") : text;
    if (!id.isEmpty())
        return QStringLiteral("    <td id=\"") + HtmlEscape(id) + QStringLiteral("\">") + cell +
               QStringLiteral("</td>");
    return QStringLiteral("    <td>") + cell + QStringLiteral("</td>");
}

// Unlike HtmlTd, this leaves an empty text empty; a caller that needs a filled cell passes the
// non-breaking space itself.
QString HtmlTdClass(const QString& text, const QString& cssClass)
{
    if (cssClass.isEmpty())
        return QStringLiteral("    <td>") + text + QStringLiteral("</td>");
    return QStringLiteral("    <td class=\"") + HtmlEscape(cssClass) + QStringLiteral("\">") + text +
           QStringLiteral("</td>");
}

QString HtmlTdPlain(const QString& text)
{
    return HtmlTd(text);
}

QString HtmlTdLeft(const QString& text)
{
    return QStringLiteral("    <td class=left>") + text + QStringLiteral("</td>");
}

QString HtmlTdField(const Dataset& dataset, const QString& fieldName)
{
    const QString text = dataset.FieldByName(fieldName)->AsString();
    // HtmlTdLeft writes its argument raw, so the field value is escaped before the call. The
    // filler for an empty field bypasses the escaping, which would turn its ampersand into visible
    // text.
    return HtmlTdLeft(text.isEmpty() ? QStringLiteral("&nbsp;") : HtmlEscape(text));
}

QString HtmlUpdatedFooter()
{
    // Both values go in through one arg call, which fills the places in a single pass; a "%1" or
    // "%2" inside a value is therefore not taken for a placeholder.
    return QStringLiteral("<div class=\"tavocreated\"><small>Bijgewerkt: %1 door %2</small></div>")
        .arg(FormatDateTime(QStringLiteral("dddd yyyy-mm-dd hh:nn:ss"), TDateTime::now()),
             HtmlEscape(GetWindowsUserName()));
}

QString HtmlTr(const QString& cells)
{
    return QStringLiteral("<tr>") + cells + QStringLiteral("</tr>");
}

QString EnsureUrlScheme(const QString& link)
{
    // Two slashes anywhere are enough, so an address that begins with them and leaves the scheme
    // to the page is kept too; a bare host name gets https.
    if (LowerStr(link).contains(QStringLiteral("//")))
        return link;
    return QStringLiteral("https://") + link;
}

QString HtmlTelLink(const QString& phone)
{
    if (phone.isEmpty())
        return {};
    // The link carries only the plus sign and digits while the reader sees the number as stored:
    // "020-123 45" links to 02012345. A text without either, such as a remark, is shown without a
    // link.
    const QString digits = KeepChars(phone, QStringLiteral("+0123456789"));
    // The shown number is data from the contacts database.
    if (digits.isEmpty())
        return HtmlEscape(phone);
    return QStringLiteral("<a href=\"tel:") + digits + QStringLiteral("\">") + HtmlEscape(phone) +
           QStringLiteral("</a>");
}

QString HtmlSipLink(const QString& address, bool video)
{
    if (address.isEmpty())
        return {};
    const QString icon = SipIconBaseUrl() +
                         (video ? QStringLiteral("/images/video.png") : QStringLiteral("/images/phone.png"));
    // The scheme is fixed in the literal, so the address cannot bring one of its own and only
    // needs escaping.
    return QStringLiteral("<a href=\"sip:") + HtmlEscape(address) + QStringLiteral("\"><img src=\"") +
           HtmlEscape(icon) + QStringLiteral("\" height=16></a>");
}

bool IsWebLink(const QString& text)
{
    // The markers count anywhere in the text and in either case. Because ".html" is one of them, a
    // path to an HTML file is a web link too, and PathToUrl returns it unchanged.
    for (const char* marker : {"http://", "https://", "bimvision://", ".html"})
        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

QString PathToUrl(const QString& path)
{
    QString url;
    if (IsWebLink(path)) {
        url = path;
    } else {
        // Path encoding: controls, blanks, characters outside ASCII (as their
        // UTF-8 bytes) and *<>#%"{}|\^[]` become %XX; a backslash (%5C) then
        // becomes "/".
        static const QByteArray unsafe("*<>#%\"{}|\\^[]`");
        const QByteArray bytes = path.toUtf8();
        for (const char ch : bytes) {
            // Plain char may be signed; without the cast, the UTF-8 bytes above 127 would be
            // negative and fail both the range test and the hexadecimal conversion.
            const auto b = static_cast<unsigned char>(ch);
            // Below 33 are the controls and the blank, above 126 DEL and the bytes of non-ASCII
            // characters. Each gets two digits: a tab becomes %09, and é, two bytes in UTF-8,
            // becomes %C3%A9.
            if (b < 33 || b > 126 || unsafe.contains(ch))
                url +=
                    QLatin1Char('%') + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            else
                url += QLatin1Char(ch);
        }
        url.replace(QStringLiteral("%5C"), QStringLiteral("/"));
    }
    if (url.isEmpty() || IsWebLink(url) || url.contains(QStringLiteral("file://"), Qt::CaseInsensitive))
        return url;
    return QStringLiteral("file:///") + url;
}

QString HtmlPositionedImg(const QString& source, const QString& alt, int top, int left, int width, int height)
{
    // The numbers stand unquoted, which is valid for plain integers. With absolute positioning,
    // top and left count from the nearest positioned ancestor or, without one, from the page
    // itself.
    return QStringLiteral("<img src=\"") + HtmlEscape(source) + QStringLiteral("\" height=") +
           QString::number(height) + QStringLiteral(" width=") + QString::number(width) +
           QStringLiteral(" style=\"position: absolute; top: ") + QString::number(top) +
           QStringLiteral("px; left: ") + QString::number(left) + QStringLiteral("px;\" alt=\"") +
           HtmlEscape(alt) + QStringLiteral("\">");
}

QString HtmlPositionedImageLink(const QString& source, const QString& alt, const QString& url, int top,
                                int left, int width, int height)
{
    return QStringLiteral("<a href=\"") + HtmlEscape(url) + QStringLiteral("\"> ") +
           HtmlPositionedImg(source, alt, top, left, width, height) + QStringLiteral(" </a>");
}

QString FileTypeIconUrl(const QString& fileName)
{
    // The extension is what follows the last dot of the last path component.
    QString ext;
    // The search runs from the right and ends at the first separator, so the dot in "v1.2\readme"
    // is not taken for the start of an extension.
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            break;
        if (c == QLatin1Char('.')) {
            ext = fileName.mid(i + 1);
            break;
        }
    }
    // Both "readme" and "readme." end here and share one icon; "plan.dwg" gives "/images/DWG.png".
    if (ext.isEmpty())
        ext = QStringLiteral("EMPTY");
    return QStringLiteral("/images/") + UpperStr(ext) + QStringLiteral(".png");
}

QString HtmlExtractBetweenTags(const QString& text, const QString& tag, const QString& endTag)
{
    if (tag.isEmpty() || endTag.isEmpty())
        return {};
    // The lazy group ends at the first closing tag. It uses a class that matches everything
    // because a dot would stop at a line break, and the names match in the given case only.
    const QRegularExpression re(QLatin1Char('<') + QRegularExpression::escape(tag) +
                                QStringLiteral("[^>]*>([\\s\\S]+?)</") + QRegularExpression::escape(endTag) +
                                QLatin1Char('>'));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// ---- List routines ---------------------------------------------------------

void HtmlAddLine(const QString& text, QStringList& html)
{
    html.append(text);
}

void HtmlAddIfNotEmpty(const QString& text, QStringList& html)
{
    if (!text.isEmpty())
        html.append(text);
}

void HtmlAddH2(const QString& text, QStringList& html)
{
    // The text is written raw; HtmlPageBegin, for one, escapes its title before calling.
    if (!text.isEmpty())
        html.append(QStringLiteral("<H2>") + text + QStringLiteral("</H2>"));
}

void HtmlDivOpen(const QString& id, QStringList& html)
{
    html.append(id.isEmpty() ? QStringLiteral("<div>")
                             : QStringLiteral("<div id=\"") + HtmlEscape(id) + QStringLiteral("\">"));
}

void HtmlContainerOpen(QStringList& html)
{
    // Closed by HtmlDivClose, like any other div.
    html.append(QStringLiteral("<div class=\"") + QLatin1String(HtmlContainerClass) + QStringLiteral("\">"));
}

void HtmlDivClose(QStringList& html)
{
    html.append(QStringLiteral("</div>"));
}

void HtmlAddCenterTable(QStringList& html, const QString& width)
{
    // The width only decides whether the tag is written; its value does not reach the page.
    // HtmlAddCenterTableEnd appends its line in any case, so a caller that passes an empty width
    // leaves that call out too.
    if (!width.isEmpty())
        html.append(HtmlCenterTableTag(width));
}

void HtmlAddCenterTableEnd(QStringList& html)
{
    html.append(HtmlCenterTableEndTag());
}
void HtmlAddTBody(QStringList& html)
{
    html.append(HtmlTBodyTag());
}
void HtmlAddTBodyEnd(QStringList& html)
{
    html.append(HtmlTBodyEndTag());
}
void HtmlAddTableId(QStringList& html, const QString& id)
{
    html.append(HtmlTableIdTag(id));
}
void HtmlTableBegin(QStringList& html, const QString& cssClass)
{
    html.append(HtmlTableClassTag(cssClass));
}

void HtmlAddDataTable(QStringList& html)
{
    // The id is fixed and ids must be unique, so a page can hold one such table;
    // StringGridToHtmlTable uses the same id.
    html.append(QStringLiteral("<table id=\"example\" class=\"table table-striped table-bordered dataTable\" "
                               "style=\"width:100%\" role=\"grid\" aria-describedby=\"example\">"));
}

void HtmlTHeadBegin(QStringList& html)
{
    // Opens the section and its row together, so the cells follow directly without HtmlTrBegin,
    // and HtmlTHeadEnd closes both. The footer pair works the same way.
    html << QStringLiteral("<thead>") << QStringLiteral("   <tr>");
}
void HtmlTHeadEnd(QStringList& html)
{
    html << QStringLiteral("   </tr>") << QStringLiteral("</thead>");
}

void HtmlTrBegin(QStringList& html, const QString& attributes)
{
    // The attributes go into the tag raw, so the caller quotes and escapes their values.
    html.append(attributes.isEmpty() ? QStringLiteral("  <tr>")
                                     : QStringLiteral("  <tr ") + attributes + QLatin1Char('>'));
}

void HtmlTrEnd(QStringList& html)
{
    html.append(QStringLiteral("  </tr>"));
}
void HtmlTFootBegin(QStringList& html)
{
    html << QStringLiteral("<tfoot>") << QStringLiteral("  <tr>");
}
void HtmlTFootEnd(QStringList& html)
{
    html << QStringLiteral("  </tr>") << QStringLiteral("</tfoot>");
}
void HtmlTableEnd(QStringList& html)
{
    html.append(QStringLiteral("  </table>"));
}

void HtmlAddUpdatedFooter(QStringList& html)
{
    html.append(HtmlUpdatedFooter());
}

void HtmlAddPositionedImageLink(const QString& source, const QString& alt, const QString& url, int top,
                                int left, int width, int height, QStringList& html)
{
    html.append(HtmlPositionedImageLink(source, alt, url, top, left, width, height));
}

void HtmlPageEnd(QStringList& html)
{
    // Closes what the page heads left open; containers and tables must be closed before this.
    html << QStringLiteral("</body>") << QStringLiteral("</html>");
}
void HtmlPageFinish(QStringList& html)
{
    HtmlPageEnd(html);
}
void HtmlEndHtml(QStringList& html)
{
    html.append(QStringLiteral("</html>"));
}

} // namespace tavo
