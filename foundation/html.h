#pragma once

// HTML text for the project web portal, the report pages and exported grids.
//
// Three kinds of routine: text routines return one fragment; list routines
// append whole lines to a caller's page buffer (a QStringList); the page
// writers in htmlpages.h fill a buffer with a complete page.
//
// These pages are published on a public web server, so the rule is:
//   - a routine argument that is itself HTML (the text of HtmlTd, HtmlBold,
//     HtmlLink, HtmlTr, HtmlAddLine, an inline style block ...) is written raw;
//   - an argument that is data (attribute values such as urls, ids, targets,
//     alt and title texts; titles, field values, list items, node names,
//     phone numbers) is HTML-escaped where it enters the page.
// A caller that puts data into a raw argument escapes it with HtmlEscape.

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;

// ---- Outside addresses --------------------------------------------------
// Deployment settings with no built-in host, empty until the settings layer
// fills them. An empty style sheet address leaves its <link> line out of the
// page heads; an empty SipIconBaseUrl makes the SIP icons site-relative
// ("/images/phone.png"), served by the portal's own web server.
QString BootstrapCssUrl();  // the Bootstrap 4.1.1 "bootstrap.css"
QString DataTablesCssUrl(); // the DataTables 1.10.19 "dataTables.bootstrap4.min.css"
QString SipIconBaseUrl();   // scheme and host of the icon server, no trailing slash
void SetBootstrapCssUrl(const QString& url);
void SetDataTablesCssUrl(const QString& url);
void SetSipIconBaseUrl(const QString& url);

// ---- Page style constants -----------------------------------------------
inline constexpr char CssTavoBase[] = "/css/tavobase.css";
inline constexpr char CssTavoMain[] = "/css/tavomain.css"; // report and dataset pages
inline constexpr char CssTavoHome[] = "/css/tavohome.css";
inline constexpr char CssTavoMenuBtn[] = "/css/tavomenubtn.css"; // menu and version pages
inline constexpr char CssTavoMyProjects[] = "/css/tavomyprojects.css";
inline constexpr char CssIee[] = "/css/iee.css";
inline constexpr char CssTavoContacts[] = "/css/tavocontacts.css";
inline constexpr char HtmlContainerClass[] = "container mt-3";
inline constexpr char HtmlTableClassMenuBtn[] = "tablemenubtn";
inline constexpr char HtmlTableClassMenu[] = "tablemenu";
inline constexpr char HtmlTableDocs[] = "tabledocs"; // class and id
inline constexpr char HtmlTableClassBordered[] = "table table-bordered";
inline constexpr char HtmlTableClassContacts[] = "tablecontacts";
inline constexpr char HtmlTableIdBreadcrumb[] = "breadcrumb";

// ---- Escaping --------------------------------------------------------------
// "&", "<", ">" and the double quote as entities: safe as element text and as
// a double-quoted attribute value.
QString HtmlEscape(const QString& text);

// True for an address a page may link to or redirect to: one with the scheme
// http, https, mailto, tel or sip, or a relative one (no scheme). Others
// ("javascript:", "data:", "vbscript:", "file:" ...) could run script or
// reach the reader's own files; HtmlLink, HtmlDownloadLink and the redirect
// page refuse them, since their addresses can come from data.
bool IsSafeLinkAddress(const QString& url);
// The HTML with every link attribute (href, src, action, formaction,
// xlink:href, poster, background) whose address, its character references
// read as a browser reads them, is not a safe link address replaced by "#".
// The rest of the markup stays as it is.
QString HtmlWithSafeLinks(const QString& html);

// ---- Text routines ---------------------------------------------------------
QString HtmlHeading(const QString& text, int level); // level 0..5 -> <H1>..<H6>, else bold + <br>
QString HtmlBold(const QString& text);
QString HtmlLink(const QString& text, const QString& url, const QString& target = {});
QString HtmlDownloadLink(const QString& text, const QString& url, const QString& fileName);
QString HtmlImg(const QString& source, const QString& alt);
QString HtmlImageLink(const QString& source, const QString& title, const QString& url, const QString& target);
QString HtmlRssButton(const QString& pageUrl);
QString HtmlCenterTableTag(const QString& width = {});
QString HtmlCenterTableEndTag();
QString HtmlTBodyTag();
QString HtmlTBodyEndTag();
QString HtmlTableIdTag(const QString& id);
QString HtmlTableClassTag(const QString& cssClass);
QString HtmlTh(const QString& text);
QString HtmlTd(const QString& text, const QString& id = {}); // empty text -> "&nbsp;"
QString HtmlTdClass(const QString& text, const QString& cssClass);
QString HtmlTdPlain(const QString& text);
QString HtmlTdLeft(const QString& text);
// The text of a field of the dataset's current record, escaped, as
// HtmlTdLeft ("&nbsp;" when empty), for fields of every type. A field name
// the dataset lacks raises DatasetError.
QString HtmlTdField(const Dataset& dataset, const QString& fieldName);
QString HtmlTr(const QString& cells);
QString EnsureUrlScheme(const QString& link);
QString HtmlTelLink(const QString& phone);
QString HtmlSipLink(const QString& address, bool video);
bool IsWebLink(const QString& text);
QString PathToUrl(const QString& path);
QString HtmlPositionedImg(const QString& source, const QString& alt, int top, int left, int width,
                          int height);
QString HtmlPositionedImageLink(const QString& source, const QString& alt, const QString& url, int top,
                                int left, int width, int height);
// "Bijgewerkt:" with the current local time ("dddd yyyy-mm-dd hh:nn:ss",
// long day name of the program-wide format settings) and the user's logon name.
QString HtmlUpdatedFooter();
QString FileTypeIconUrl(const QString& fileName);
// The text between the first opening tag <tag ...> and the next </endTag>
// (empty when there is none). Tag names are taken literally.
QString HtmlExtractBetweenTags(const QString& text, const QString& tag, const QString& endTag);

// ---- List routines (append whole lines to the page buffer) -----------------
void HtmlAddLine(const QString& text, QStringList& html);
void HtmlAddIfNotEmpty(const QString& text, QStringList& html);
void HtmlAddH2(const QString& text, QStringList& html);
void HtmlDivOpen(const QString& id, QStringList& html);
void HtmlContainerOpen(QStringList& html);
void HtmlDivClose(QStringList& html);
void HtmlAddCenterTable(QStringList& html, const QString& width);
void HtmlAddCenterTableEnd(QStringList& html);
void HtmlAddTBody(QStringList& html);
void HtmlAddTBodyEnd(QStringList& html);
void HtmlAddTableId(QStringList& html, const QString& id);
void HtmlTableBegin(QStringList& html, const QString& cssClass);
void HtmlAddDataTable(QStringList& html);
void HtmlTHeadBegin(QStringList& html);
void HtmlTHeadEnd(QStringList& html);
void HtmlTrBegin(QStringList& html, const QString& attributes = {});
void HtmlTrEnd(QStringList& html);
void HtmlTFootBegin(QStringList& html);
void HtmlTFootEnd(QStringList& html);
void HtmlTableEnd(QStringList& html);
void HtmlAddUpdatedFooter(QStringList& html);
void HtmlAddPositionedImageLink(const QString& source, const QString& alt, const QString& url, int top,
                                int left, int width, int height, QStringList& html);
void HtmlPageEnd(QStringList& html);
void HtmlPageFinish(QStringList& html);
void HtmlEndHtml(QStringList& html); // closes a frameset page

} // namespace tavo
