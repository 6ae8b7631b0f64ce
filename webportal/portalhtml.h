#pragma once

// The small generators the portal's page builders share: the path and local
// file name of a web-menu entry, the breadcrumb bars, the nested menu list of
// the navigation pages, the icon links of a record's files and the address of
// a published document. Each returns a text and writes nothing.
//
// The web menu is any item model whose display texts are the menu labels (the
// theme pick dialog's tree, or a model built by the web-menu loader): a
// label's first word names the entry's page, and a label that begins with "."
// is no page (the users of a locked menu).
//
// Labels, titles and project texts are data: they are HTML-escaped where they
// enter a page, and addresses go through the link writers' scheme check. A
// menu path segment never holds "..", "/", "\" or ":", since it becomes a
// local file, a server folder and an upload target.
//
// Two page-naming conventions exist side by side: WebMenuNodeLocalFileName
// (the web menu: a parent is "...$home.html", a leaf "...$index.html") and
// VTLocalPageName of the link trees (the other way round). They name
// different sites and must not be merged.

#include "foundation/html.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;
class TPaths;
class TLinkTree;
struct TVTNode;

// The extensions a record's file may have to be published, each between
// commas, lower case.
extern const char kAllowedDocExtensions[];

// The style sheets of the portal's pages, set once for the run: the logo
// pages of the user's projects, the classic menu site, the project
// placeholder "#CSSPROJECT#" and the contacts page.
struct TPortalStyleSheets
{
    QString BaseCss = QString::fromLatin1(CssTavoBase);
    QString MainCss = QString::fromLatin1(CssTavoMain);
    QString MenuCss = QString::fromLatin1(CssTavoMenuBtn);
    QString ProjectCss = QString::fromLatin1(CssTavoHome);
    QString ContactsCss = QString::fromLatin1(CssTavoContacts);
};
TPortalStyleSheets& PortalStyleSheets();

// The project's site on the portal.
struct TPortalSite
{
    QString root; // the web root (HttpWWWroot), ending in "/"
    QString prnr; // the current project number
    // The user's last project as the project selector shows it (number,
    // blank, description).
    QString projectText;

    // The web root followed by the project number.
    QString Base() const { return root + prnr; }
};
// The site of the current project of the paths.
TPortalSite PortalSiteOf(const TPaths& paths, const QString& projectText);

// One segment of a menu path: the label's first word, blanks as "_", lower
// case, without "/", "\" and ":", and without a ".." (an empty or "." result
// becomes "_").
QString WebMenuPathSegment(const QString& label);

// The entry's path from the top of the menu, the segments joined by the
// separator; "" for an entry whose label begins with ".".
QString WebMenuNodePath(const QModelIndex& node, const QString& separator);
// The local file name of the entry's page: the path with "$" followed by
// "$home.html" for an entry with children, "$index.html" for a leaf; "" for
// no entry.
QString WebMenuNodeLocalFileName(const QModelIndex& node);
// The breadcrumb bar of the entry's page; "" for no entry or a hidden one.
QString BreadcrumbHtml(const TPortalSite& site, const QModelIndex& node);
// The breadcrumb bar of a web-index page: the crumbs are the titles from
// below the tree's first node (the site's top node) down to the node. The
// news link to the page's feed only where the page has one beside it.
QString WebIndexBreadcrumbHtml(const TPortalSite& site, const TLinkTree& tree, const TVTNode* node,
                               bool withFeed = true);
// The nested list of the menu from the start entry (invalid: the model's
// first top entry) over its following siblings; lines end in CR LF. The
// memo is cleared (the callers pass their work memo).
QString WebMenuNestedListHtml(const QString& prefix, const QAbstractItemModel& menu, const QModelIndex& start,
                              QStringList& memo);

// Where the files of a record are published: the stream query's current row
// (its "DocID" and "betr") on a documents or drawings tab; elsewhere the
// documents folder of the project site. The icons are on the site's root.
struct TFileIconContext
{
    TPortalSite site;
    Dataset* query = nullptr;
    bool documentTab = false;
};
// One icon link to the published copy of the file (a download link named
// after the row's subject for "dyn" and "rfa"). The local folder is not used.
QString FileIconLinkHtml(const TFileIconContext& context, const QString& iconFolder,
                         const QString& localFolder, const QString& extension, const QString& fileName);
// "<td>" + the icon links of the files with an allowed extension + "</td>"
// ("&nbsp;" when there are none); every file is logged.
QString FilesToHtmlCells(const TFileIconContext& context, const QString& iconFolder,
                         const QString& localFolder, const QStringList& fileNames);
// The web address of the published copy of the dataset's current row (its
// GUID is made when missing).
QString WebDocUrl(const TPortalSite& site, const QString& fileName, Dataset& dataset,
                  const QString& guidField);

// The page that shows one picture centred, the picture linking to the
// address in a new window; the title (when not empty) above it. Texts are
// escaped.
void PublishThisCenteredImage(const QString& image, const QString& title, const QString& link,
                              QStringList& page);

} // namespace tavo
