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
class TPaths;
class TProgramSettings;
struct TVTNode;
class TUploadList;

// The project's web menu file menuacces.txt and the web index's own tree
// file menuacces.dat beside it, in the project's text-stream folder.
QString getmenuaccesfilename(const TPaths& paths);
QString getmenuaccesdatfilename(const TPaths& paths);

// The lines of menuacces.txt of the web index.
QStringList VTnavMenuAccesLines(const TLinkTree& tree);
// Writes them (UTF-8) to the file; an existing file only after `overwrite`
// says yes. False with the status text in *status when nothing was written.
bool VTnav2MenuAccesTxt(const TLinkTree& tree, const QString& file,
                        const std::function<bool(const QString& question)>& overwrite,
                        QString* status = nullptr);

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
    QString title;           // the user's last project text
    QString webDocsLocation; // the company's web documents location
};
// The lock settings of this run: htaccess.txt beside the program (the
// built-in lock without one), the path template setting, the user's last
// project and the company's web documents location.
THtaccessSettings LockSettingsOfThisRun(const TProgramSettings& settings);
// The lines of a password list (UTF-8, a byte-order mark skipped, empty
// lines left out); *exists tells whether the file is there.
QStringList ReadPasswordList(const QString& file, bool* exists = nullptr);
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
    QString serverDir;        // "1001/ontwerp"
    QString htaccess;         // the file's text
    QStringList htpasswd;     // the users' password lines, in entry order
    QStringList users;        // the user names of the entries
    QStringList unknownUsers; // users without a line (left out)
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

// ---- the older lock, from the menu access list ----

// The locks of the web menu as menuacces.txt holds it: at the first user
// entry of a menu, the menu's consecutive user entries. The menu's folder is
// its path (first words, lower case, blanks as "_", cleaned) below the
// project number; a user entry on the top level locks the project folder.
QList<TMenuLock> MenuaccesHtaccessCreate(const QAbstractItemModel& menu, const QString& prnr,
                                         const QStringList& passwordList, const THtaccessSettings& settings);

// ---- web users and their keys ----

// A selected contact of the key reader.
struct TWebKeyContact
{
    QString email;
    QString name; // "voorspan naam1,naam2", for the message of contacts without e-mail
};
struct TWebKeysResult
{
    QStringList passwordList;  // sorted, each line once
    QStringList items;         // the dialog's lines, one per contact
    QList<bool> needsPassword; // per contact: still needs a password (the item checked)
    QStringList withoutEmail;  // the names of the contacts without e-mail
};
// "Webmenu sleutels inlezen": every contact with an address gets the line of
// the web users service (`lookup`, "" when it has none) in the project
// password list, or, when neither has one, the bare address. Lines are
// matched by the exact name before ":". A contact keeps its selection when it
// still needs a password; one without e-mail never does.
TWebKeysResult WebusersLoad(const QStringList& passwordList, const QList<TWebKeyContact>& contacts,
                            const std::function<QString(const QString& email)>& lookup);

// One line of a web access request: e-mail ";" first and last name ";"
// mobile number (only "+-0123456789") ";" the project site.
QString WebAccessRequestLine(const QString& email, const QString& firstName, const QString& lastName,
                             const QString& mobile, const QString& siteUrl);

// Makes sure the web menu file exists: the first default that exists is
// copied there, never over an existing file. False when there is none
// (*message names the file looked for) or the copy failed.
bool CheckWebmenumenuexists(const QString& target, const QStringList& defaults, QString* message = nullptr);

// ---- themes and their menus ----

// Per theme: whether the web menu holds an entry of the theme's first word
// below the entry of the tab (all false when the tab has none).
QList<bool> ThemesInWebmenu(const QAbstractItemModel& menu, const QString& tab, const QStringList& themes);

} // namespace tavo
