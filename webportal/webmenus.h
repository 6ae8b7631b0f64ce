#pragma once

// The web menus of a project portal and their locks. The menus are the nodes
// of the web index below its project node; `menuacces.txt` is the web index
// as an indented text file (one line per node from level 1 down, as many
// tabs as its level minus one). A menu is locked by user entries, its first
// children whose titles begin with "." followed by the user's e-mail
// address: the lock is a `.htaccess` and a `.htpasswd` in the menu's folder
// on the web server.
//
// A user's password line is the line of the project password list whose
// name before ":" is the user's, compared exactly (ignoring case): one
// user's password never opens another's menu. Password lines are copied as
// they are; no hash is ever made, logged or shown.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

namespace tavo {

class TLinkTree;
struct TVTNode;
class TUploadList;

// The lines of menuacces.txt of the web index.
QStringList VTnavMenuAccesLines(const TLinkTree& tree);
// Writes them (UTF-8) to the file; an existing file only after `overwrite`
// says yes. False with the status text in *status when nothing was written.
bool VTnav2MenuAccesTxt(const TLinkTree& tree, const QString& file,
                        const std::function<bool(const QString& question)>& overwrite, QString* status = nullptr);

// The folder of the menu that a user entry locks: the first words of the
// menu and its ancestors up to the project node, lower case, blanks as "_",
// each cleaned as a path segment, joined by "/" (so it begins with the
// project number); "" for a top-level node.
QString getMenudir(const TLinkTree& tree, const TVTNode* userEntry);

// The deployment setting of the absolute path of the project folders on the
// web server (the protected-folder path template).
inline constexpr const char* kHtaccessPathTemplateVariable = "TAVO_HTACCESS_PATH_TEMPLATE";

// The settings of a lock.
struct THtaccessSettings
{
    // The text of htaccess.txt; empty: the built-in lock.
    QString templateText;
    // The absolute path of the project folders on the web server,
    // "#MYCOMPANYWEBDOCSLOCATION##SERVERDIR#" by default.
    QString pathTemplate = QStringLiteral("#MYCOMPANYWEBDOCSLOCATION##SERVERDIR#");
    QString title;            // the user's last project text
    QString webDocsLocation;  // the company's web documents location
};
// The built-in lock: basic authentication against the menu's .htpasswd.
extern const char kDefaultHtaccess[];

// The .htaccess of the menu folder: "#PATH#" (the path template with its
// placeholders), "#TITLE#", "#MYCOMPANYWEBDOCSLOCATION#" and "#SERVERDIR#"
// replaced in that order. Carriage returns, line feeds and double quotes are
// taken out of every value, so no text of a project or setting can add a
// directive or end a quoted one.
QString HtAccessText(const THtaccessSettings& settings, const QString& serverDir);

// One locked menu.
struct TMenuLock
{
    QString serverDir;           // "1001/ontwerp"
    QString htaccess;            // the file's text
    QStringList htpasswd;        // the users' password lines, in entry order
    QStringList users;           // the user names of the entries
    QStringList unknownUsers;    // users without a line (left out)
};
// The locks of the web index: at the first user entry of each menu, the
// menu's consecutive user entries; titles holding "/" are passed over.
QList<TMenuLock> VTnewsHtaccessCreate(const TLinkTree& tree, const QStringList& passwordList,
                                      const THtaccessSettings& settings);

// The server folders of the web menu: for every entry in tree order its
// menu path ("/" between cleaned segments) below the root, except an empty
// path and "docs". The root ends in "/".
QStringList PublishCreateTreeDirs(const QString& root, const QAbstractItemModel& menu);

// The local name of a server path ("/" as "$", lower case) and its upload
// target (the part after the first "$", the whole name without one).
QString ServerPathLocalName(const QString& serverPath);
QString ServerPathUploadTarget(const QString& localName);

// Writes each lock's two files into the folder under their local names and
// puts them on the upload list. The number of files written; the failures in
// *error.
int WriteMenuLocks(const QList<TMenuLock>& locks, const QString& folder, TUploadList* upload,
                   QString* error = nullptr);

} // namespace tavo
