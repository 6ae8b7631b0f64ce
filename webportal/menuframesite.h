#pragma once

// The classic site of a project, made from its web menu ("menuacces.txt")
// instead of the web index: the button page of the top menus, a frameset per
// submenu (a button bar on top, the content below), a placeholder page for
// every menu entry without a page yet, the sitemap frameset and the drawings
// version page with the authors' logos. Every page is written into the
// project's local web folder and listed; the list goes to the upload list,
// which turns the "$" of a local name into the "/" of the server path.
//
// Labels that begin with "." are the users of a locked menu: never a page,
// a button or a bar cell.

#include "webportal/portalhtml.h"
#include "webportal/publishrun.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QModelIndex;
class QStandardItemModel;

namespace tavo {

class TUploadList;

struct TMenuFrameSiteRun
{
    QString localWebFolder; // the project's local web folder ("Base")
    QString webmenuFile;    // the project's menuacces.txt
    QString templatesFolder;
    // The project's site: its web root, number, and project text (number and
    // description, as the selector shows it).
    TPortalSite site;
    QString companyDescription;
    QString companyWebsite;
    QString mainCss;
    QString menuCss;
    PublishRunReport* report = nullptr; // the status line and the publishing log
};

// Deletes every entry without children whose label begins with "." (from
// the last entry to the first, so nested users go too).
void RemoveHiddenLeaves(QStandardItemModel& menu);

// The height of a submenu's top frame for the entries that follow the
// first: 44 pixels for up to seven, 40 more for every further eight.
int SubmenuFrameHeight(int followingSiblings);
// The frameset of a submenu: a top frame "indextop.html" named "menu" of the
// given height and the content frame "fr_submain" on "home.html". Saved as
// UTF-8; false when it could not be saved (the user is told).
bool SubmenuFramePage(const QString& styleSheet, const QString& title, const QString& file,
                      QStringList& lines, int height = 60);
// The same, its top frame sized by the siblings that follow the node.
bool SubmenuFramePageSized(const QString& styleSheet, const QString& title, const QString& file,
                           QStringList& lines, const QModelIndex& node);

// The side menu of the web menu: the template "#indexleft.html" with
// "#UNNUMBEREDLIST#" replaced by the nested list of the menu (users left
// out), its first "<ul>" the list "nav" with the company logo first.
QStringList CreateWebNavFormThemePick(const TMenuFrameSiteRun& run, const QAbstractItemModel& menu);

// The placeholder page of a menu entry ("...$index.html"); an entry "HOME"
// gets none (""). A leaf's page that exists already is kept; an entry with
// children always gets a fresh one. The file is returned in either case.
QString MenuPlaceholderPage(const TMenuFrameSiteRun& run, const QModelIndex& entry);

// The drawings entry "Tekeningen" (exact, ignoring case) among the top
// entries and their descendants, and its first child that is no user entry
// (invalid when there is none).
QModelIndex TekeningenStartEntry(const QAbstractItemModel& menu);
// The version page "tekeningen$indextop.html" of the drawing authors; its
// path, "" when it could not be saved.
QString TekeningenVersionPage(const TMenuFrameSiteRun& run, const QAbstractItemModel& menu);

// Builds the whole classic site from the web menu into the local web folder;
// the written files in writing order, each once. The menu model is loaded
// from the run's menu file (an empty menu writes nothing).
QStringList HtmlThisPrnrMenuToFtp(const TMenuFrameSiteRun& run, QStandardItemModel& menu);
// The same site from a menu tree at hand (the web index as a menu tree, or
// the theme picker's tree); an empty menu writes nothing.
QStringList HtmlMenuSiteFromTree(const TMenuFrameSiteRun& run, const QStandardItemModel& menu);

// ---- the drawings index ----

// Queues the author's "logoh.jpg" of the drawings folder that begins with
// the author (lower case) under "tekeningen$<author>$logoh.jpg"; false when
// the folder or the logo is missing.
bool PublishTekeningenAutLogo(const QString& publFolder, const QString& author, TUploadList* upload);
// The drawings version page and its frameset "tekeningen$index.html" (sized
// by the authors); the frameset and the authors' logos are queued. The
// version page's path, "" when the menu has no entries.
QString HtmlCreateTekeningenIndex(const TMenuFrameSiteRun& run, const QString& publFolder,
                                  TUploadList* upload);

} // namespace tavo
