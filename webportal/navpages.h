#pragma once

// The pages that frame and navigate a project site, made from the web index
// (one top node for the site, the menus on level 1, their pages below): the
// side menu "indexleft.html" with the frameset "index.html", the navigation
// bar page, the sitemap and the directory pages, the home page
// "home$index.html" and the front pages. All are written into the project's
// local web folder and most are put on the upload list.
//
// Page templates are found in the web templates folder by name, ignoring
// case ("#BS4Index.html" and "#BS4index.html" are one file).

#include "database/templatefill.h"
#include "webportal/portalhtml.h"
#include "webportal/publishrun.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QModelIndex;

namespace tavo {

class TLinkTree;
struct TVTNode;
class TUploadList;

struct TNavPagesRun
{
    TLinkTree* tree = nullptr; // the web index
    QString localWebFolder;    // the project's local web folder, ending in "\"
    QString templatesFolder;   // the web templates folder, ending in "\"
    QString publFolder;        // the project's publication folder (its own front page template)
    QString prnr;
    QString projectDescription;
    QString projectRemark;
    QString companyDescription;
    QString companyWebsite;
    QString customerWebsite; // the publication settings' site address
    TPortalSite site;        // the project's site, for the breadcrumb bars
    // The run's texts the project placeholders of the pages take.
    TProjectTemplateTexts templateTexts;
    TUploadList* upload = nullptr;
    // The status line, timed messages, the question before a page is
    // removed; the publishing log of a whole project's run.
    PublishRunReport* report = nullptr;
};

// A web index made from the web menu when the project has none: the site as
// top node (its address and the project text), below it the menu's entries
// with their path segments as links (a theme's folder holds its page
// "index.html"); every node checked and selected. The entries of
// web users (labels beginning with ".") stay user entries of their menu.
void VTnavFromWebmenu(TLinkTree& tree, const QAbstractItemModel& menu, const QString& siteBase,
                      const QString& title);

// The path of the template in the web templates folder, matched ignoring
// case; "" when there is none.
QString NavTemplatePath(const TNavPagesRun& run, const QString& name);

// Fills "#UNNUMBEREDLIST#" in the lines with the side menu (the nested list
// from the first node on level 1, its first "<ul>" with the id "nav" and the
// company logo item). False (lines unchanged) without a level-1 node.
bool VTnavHtmlIndexLeft(const TNavPagesRun& run, QStringList& lines);
// Writes "indexleft.html" (template "#indexleft.html") and the frameset
// "index.html" and queues both. False when a page could not be written.
bool VTnavIndexLeftToFTP(const TNavPagesRun& run);

// The sitemap ("sitemap.html", nil node) or the directory page of a node
// (its local page name, template "#directorymap.html"); the page's path, ""
// when nothing was written.
QString WebIndexMapPage(const TNavPagesRun& run, const TVTNode* node);
// Queues the directory pages of the folder nodes and the fixed pages links
// name; the number of pages queued.
int VTnavCreateDummies(const TNavPagesRun& run);

// Makes the target from the template with the navigation bar and the
// project's placeholders unless the target exists: true when it existed.
bool VTnavHomeIndexCreate(const TNavPagesRun& run, const QString& templateName, const QString& target);
// Queues "home$index.html".
void VTnavHomeToFtp(const TNavPagesRun& run);
// The site's common files of the folder (templates "#..." left out), the
// default logo and panorama copied into the web folder when missing, and the
// home page (made when missing).
void AddHomeIndexToFilelist(const TNavPagesRun& run, const QString& folder, QStringList& list);
// The navigation-bar front page from "#IndexHomeNavbar.html"; true when the
// target exists afterwards.
bool VTnavHtmlFrontpageHomeCreate(const TNavPagesRun& run, const QString& target);
// The Bootstrap 4 front page "frontpage.html" of the folder from the
// project's copy of "#BS4Index.html", queued as "index.html" with the
// panorama. The page's path; "" when no panorama can be had.
QString VTNavBS4ToFtp(const TNavPagesRun& run, const QString& folder, const QString& indexFile);
// The home page as front page "index.html": an existing index is put in the
// trash after the user's OK (and the home page made anew). True when the
// index was made and queued.
bool HomepageAsFrontpageCreate(const TNavPagesRun& run, const QString& templateName);

} // namespace tavo
