#pragma once

// Publishing a project's portal: the pages the publication settings ask for
// (the menu items' theme pages, the sitemap, the home files, the start page,
// the directory pages and the site's common files, the menu locks) written
// into the project's local web folder and put on the upload list. The
// upload itself is the publisher's (newer files by the server's dates).

#include "webportal/navpages.h"
#include "webportal/webmenus.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

namespace tavo {

struct TProjectPublishRun
{
    TNavPagesRun nav; // the web index, the folders, the upload list
    // The publication settings' radio groups (see TTavoPubl).
    int itemsIndex = 2;
    int sitemapIndex = 2;
    int mainpageIndex = 3;
    int lockIndex = 0;
    // Builds the theme page of a theme on a stream (the grid switched to that
    // stream and filtered on the theme) and queues it with its records'
    // files; the page's path, "" when none was made.
    std::function<QString(const QString& stream, const QString& theme)> themePage;
    // The publishing log goes to nav.report.
    // The menu locks, when lockIndex is 1.
    QStringList passwordList;
    THtaccessSettings lockSettings;
    QString lockFolder; // where the lock files are written (the temporary folder)
};

// Selects the web index's nodes as an index of the settings asks: 2 the
// checked nodes, 3 all nodes, any other the user's selection as it is.
void SelectForIndex(TLinkTree& tree, int index);

// The theme pages of the selected menu items: for each selected node below
// a stream's menu, the page of the theme its link names. The number of
// pages made.
int VTnavUploadToFtp(TProjectPublishRun& run);

// Fills the upload list with the whole portal as the settings ask. The
// number of rows on the list afterwards.
int ProjectToUploadList(TProjectPublishRun& run);

// The folders of the locked menus (the menus with user entries) below the
// project folder, as the lock names them without the project number:
// "ingekomen", "uitgegaan/ontwerp".
QStringList LockedMenuFolders(const TLinkTree& tree);

// The theme pages the walk would write for a locked menu's items outside
// that menu's folder, because the web menu names them otherwise: one line
// "<item> -> <page>" each (the page as its path below the project folder).
// Empty when every locked page stays behind its lock.
QStringList LockedPagesOutsideTheirFolders(const TLinkTree& tree, const QAbstractItemModel& menu);

// The pages and feeds of the local web folder (local names, "$" for "/")
// that an earlier publish left outside the locked folders: theme pages and
// feeds of a theme a locked menu holds, and any page or feed naming a
// document that, in this publish, only pages behind a lock list. `written`
// holds the local names of the theme pages and feeds this publish wrote;
// those are never counted.
QStringList PagesLeftOutsideLocks(const QString& localWebFolder, const TLinkTree& tree,
                                  const QStringList& written);

} // namespace tavo
