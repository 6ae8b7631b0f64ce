#pragma once

// Services of the link trees that other parts of the program call: selecting
// nodes by their check marks or collecting the file names of the checked
// nodes, bringing the project's password list up to date with the web users
// named in the web index, replacing text in the selected nodes, and taking an
// address of the own portal apart.
//
// A web user is a web-index node whose title begins with "."; the rest of
// the title's first word (at most 200 characters) is the user's name, an
// e-mail address. The password list holds lines "name:hash"; a user's line is
// the one whose name before ":" is the user's, compared exactly (ignoring
// case): "an@firm.nl" never takes the line of "jan@firm.nl".

#include "webportal/linktree.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QStandardItemModel;

namespace tavo {

class TPaths;
class TTavoSystem;

bool IsWebUserNode(const TVTNode* node);
// The user name of a web-user node, as written in its title.
QString WebUserName(const TVTNode* node);
// The name before the first ":" of a password line (the whole line without).
QString PasswordLineUser(const QString& line);
// The index of the user's line in the list; -1 when it has none.
int PasswordLineIndex(const QStringList& list, const QString& user);

// For the node and its following siblings, each node before its descendants:
// mode 1 selects the checked nodes and deselects the others; mode 2 adds the
// file name of the link (VTLinkFileName) of every checked node to the list
// when not empty and not yet there.
void VTSelectByList(TLinkTree& tree, TVTNode* node, int mode, QStringList& list);
// The link file names of the checked nodes from the focused node's children
// on (the whole tree without a focused node), sorted, each once: the themes
// ticked in the web index.
QStringList VTCheckedThemes(TLinkTree& tree);

// The names of the web users, in lower case, in tree order, each once.
void VTCollectWebUsers(const TLinkTree& tree, QStringList& list);
// The names (as written) of the web users without a line in the project
// password list, joined by ",".
QString VTUsersWithoutPassword(const TLinkTree& tree);

// Gives a user's current password line ("name:hash"), "" when none is known.
using KnownPasswordLine = std::function<QString(const QString& user)>;

// Brings the password lines up to date: for every user with a known line,
// that line replaces the user's own lines, or is added when there is none.
// Users without a known line are left out. The result is sorted, each line
// once.
QStringList WebUsersClassify(const QStringList& users, const QStringList& lines,
                             const KnownPasswordLine& known);

// The project's password file: the publication folder + ".htpasswd"; "" when
// the project has no publication folder.
QString ProjectHtpasswdFile(const TPaths& paths);
// Reads the password file (when it exists), brings it up to date with the
// web users of the web index, makes the result the project password list and
// writes it back in one step when it changed. False with the reason in *error when the file
// cannot be read or written; the list and the file then stay as they were.
bool VTHtpasswdSave(const TLinkTree& webIndex, const QString& file, const KnownPasswordLine& known,
                    QString* error = nullptr);

// Replaces every occurrence of the search text (ignoring case) by the
// replace text in the chosen fields (title, description, link) of every
// selected node; old and new values go to the log.
void VTReplaceInSelected(TLinkTree& tree, const QString& search, const QString& replace,
                         const std::array<bool, 3>& fields);

// Takes an address apart. True when it is an address of the own portal (its
// host is in the system's portal site root): then project and folder are the first
// two parts of its path, extension that of its document, and for a document
// under "/docs/" the document id its name without extension. The host is
// always given.
bool WebLinkSplit(const TTavoSystem& system, const QString& address, QString& host, QString& project,
                  QString& folder, QString& extension, QString& docid);

// The web index as a plain menu tree for the theme and menu dialogs: from
// the first node below the top level, that node and its following siblings
// with their descendants become the model's top items, each captioned with
// its AsTreenodeText. The model is cleared first; a tree without such a
// node leaves it empty.
void VTToTreeView(const TLinkTree& tree, QStandardItemModel& menu);

} // namespace tavo
