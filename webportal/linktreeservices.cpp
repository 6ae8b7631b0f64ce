/*
 * Walks link trees to select, collect, replace and copy, and keeps the project's password list in
 * step with the web index. For the passwords, VTCollectWebUsers gathers the names,
 * WebUsersClassify merges their known lines into the existing ones, and VTHtpasswdSave puts file
 * reading and writing around both and then sets the shared ProjectPasswordList. WebLinkSplit works
 * on an address alone and needs no tree.
 */
#include "webportal/linktreeservices.h"

#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "webportal/linkroutines.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QUrl>

namespace tavo {

namespace {
constexpr int kMaxUserNameLength = 200;

// VTHtpasswdSave compares the lists from before and after the merge, and that comparison counts
// order, so both have to pass through this same sort.
void sortUnique(QStringList& list)
{
    list.sort();
    list.removeDuplicates();
}
} // namespace

bool IsWebUserNode(const TVTNode* node)
{
    return node && node->parent && FirstWord(node->data.fields[kFieldTitle]).startsWith(u'.');
}

QString WebUserName(const TVTNode* node)
{
    if (!IsWebUserNode(node))
        return {};
    return FirstWord(node->data.fields[kFieldTitle]).mid(1).left(kMaxUserNameLength);
}

QString PasswordLineUser(const QString& line)
{
    const qsizetype colon = line.indexOf(u':');
    return colon < 0 ? line : line.left(colon);
}

int PasswordLineIndex(const QStringList& list, const QString& user)
{
    // An empty name would otherwise match a line such as ":hash", whose part before the colon is
    // empty too.
    if (user.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (PasswordLineUser(list.at(i)).trimmed().compare(user, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {
void selectByList(TLinkTree& tree, TVTNode* node, int mode, QStringList& list)
{
    // Any check state but 0 counts as checked here, so a node in the mixed state is selected or
    // collected as well. Mode 1 leaves the list alone.
    if (mode == 1) {
        tree.setSelected(node, node->checked());
    } else if (mode == 2 && node->checked()) {
        const QString name = VTLinkFileName(tree, node);
        if (!name.isEmpty() && !list.contains(name))
            list << name;
    }
    for (const auto& child : node->children)
        selectByList(tree, child.get(), mode, list);
}
} // namespace

void VTSelectByList(TLinkTree& tree, TVTNode* node, int mode, QStringList& list)
{
    // The test on parent stops the loop at once when the hidden root is passed in, so the root
    // itself is never selected or collected.
    for (TVTNode* n = node; n && n->parent; n = n->nextSibling())
        selectByList(tree, n, mode, list);
}

QStringList VTCheckedThemes(TLinkTree& tree)
{
    // The focused node itself is not looked at, only what lies below it. When it has no children
    // the result is empty; it does not fall back to the whole tree.
    TVTNode* from = tree.focusedNode() ? tree.focusedNode()->firstChild() : tree.firstNode();
    QStringList themes;
    VTSelectByList(tree, from, 2, themes);
    themes.sort(Qt::CaseInsensitive);
    themes.removeDuplicates();
    return themes;
}

void VTCollectWebUsers(const TLinkTree& tree, QStringList& list)
{
    for (const TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        const QString name = WebUserName(n).toLower();
        if (!name.isEmpty() && !list.contains(name))
            list << name;
    }
}

QString VTUsersWithoutPassword(const TLinkTree& tree)
{
    QStringList names;
    for (const TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        if (VTnavLinkKind(tree, n, 0) == 23)
            names << WebUserName(n);
    }
    return names.join(u',');
}

QStringList WebUsersClassify(const QStringList& users, const QStringList& lines,
                             const KnownPasswordLine& known)
{
    QStringList result = lines;
    for (const QString& user : users) {
        // An empty function object cannot be called, so without one each user counts as having no
        // known line and the list is only sorted and freed of duplicates.
        const QString line = known ? known(user).trimmed() : QString();
        // A line must be the user's own: a line of another name is refused.
        if (line.isEmpty() || PasswordLineUser(line).compare(user, Qt::CaseInsensitive) != 0)
            continue;
        bool replaced = false;
        // Going backwards keeps removeAt from shifting entries still to be visited. The user's
        // last line is replaced and earlier ones are removed: with "a:9" known for user "a", the
        // lines "a:1", "b:2", "A:3" become "b:2", "a:9", and the sort below puts "a:9" first.
        for (int i = result.size() - 1; i >= 0; --i) {
            if (PasswordLineUser(result.at(i)).trimmed().compare(user, Qt::CaseInsensitive) == 0) {
                if (replaced) {
                    result.removeAt(i);
                } else {
                    result[i] = line;
                    replaced = true;
                }
            }
        }
        if (!replaced)
            result << line;
    }
    sortUnique(result);
    return result;
}

QString ProjectHtpasswdFile(const TPaths& paths)
{
    const QString folder = paths.GetrootPubl();
    return folder.isEmpty() ? QString() : EnsureTrailingChar(folder, u'\\') + QStringLiteral(".htpasswd");
}

bool VTHtpasswdSave(const TLinkTree& webIndex, const QString& file, const KnownPasswordLine& known,
                    QString* error)
{
    QStringList lines;
    QFile f(LocalPath(file));
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        for (const QByteArray& raw : f.readAll().split('\n')) {
            // Trimming also takes off the carriage return that splitting at the line feed leaves
            // behind in files with Windows line ends.
            const QString line = QString::fromUtf8(raw).trimmed();
            if (!line.isEmpty())
                lines << line;
        }
    }
    // Sorted before the merge, so a file that differs from the result only in order or repeated
    // lines counts as unchanged.
    sortUnique(lines);
    QStringList users;
    VTCollectWebUsers(webIndex, users);
    const QStringList updated = WebUsersClassify(users, lines, known);
    // A list that did not change is not written again (nor an empty one
    // made where there was none): opening a project touches no file.
    if (updated != lines || (!f.exists() && !updated.isEmpty())) {
        QByteArray bytes;
        for (const QString& line : updated)
            bytes += line.toUtf8() + '\n';
        if (!SaveBytesToFile(file, bytes, error))
            return false;
    }
    // Reached only after any needed write has succeeded, so a failure keeps the old list in
    // memory. It also runs when nothing was written, which is how the lines of an unchanged file
    // get into the list.
    ProjectPasswordList() = updated;
    return true;
}

void VTReplaceInSelected(TLinkTree& tree, const QString& search, const QString& replace,
                         const std::array<bool, 3>& fields)
{
    for (TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n)) {
        if (!n->selected())
            continue;
        for (int i = 0; i < 3; ++i) {
            QString value = n->data.fields[static_cast<size_t>(i)];
            LogLine(value);
            // QString::replace with an empty search text would insert the replacement around every
            // character, so an empty search changes nothing.
            if (fields[static_cast<size_t>(i)] && !search.isEmpty()) {
                value.replace(search, replace, Qt::CaseInsensitive);
                tree.setField(n, i, value);
            }
            LogLine(QStringLiteral("->") + value);
        }
    }
}

bool WebLinkSplit(const TTavoSystem& system, const QString& address, QString& host, QString& project,
                  QString& folder, QString& extension, QString& docid)
{
    const QUrl url(address);
    host = url.host();
    project.clear();
    folder.clear();
    extension.clear();
    docid.clear();
    // The empty host has to be ruled out first, because every string contains the empty string and
    // a relative address would otherwise pass as the portal's own.
    if (host.isEmpty() || !system.HttpWWWroot.contains(host, Qt::CaseInsensitive))
        return false;
    QString path = url.path();
    // The path begins with "/", so this cut removes the empty part before it. For
    // "/site/news/docs/12.htm" the project is then "site", the folder "news", the extension ".htm"
    // and the document id "12".
    CutField(path, QStringLiteral("/"));
    project = CutField(path, QStringLiteral("/"));
    folder = CutField(path, QStringLiteral("/"));
    const QString document = url.fileName();
    const qsizetype dot = document.lastIndexOf(u'.');
    if (dot >= 0)
        extension = document.mid(dot);
    // A non-empty extension also means that dot is not -1, for which left would return the whole
    // name.
    if (!extension.isEmpty() && url.path().contains(QStringLiteral("/docs/"), Qt::CaseInsensitive))
        docid = document.left(dot);
    return true;
}

void VTToTreeView(const TLinkTree& tree, QStandardItemModel& menu)
{
    menu.clear();
    const TVTNode* first = tree.firstNode();
    // The walk is in tree order, so it stops at the first child of the first top node that has
    // children. Only that group of siblings is copied; nodes below other top nodes stay out of the
    // menu.
    while (first && first->level() == 0)
        first = TLinkTree::nextNode(first);
    if (!first)
        return;
    std::function<void(const TVTNode*, QStandardItem*)> copy = [&](const TVTNode* node,
                                                                   QStandardItem* under) {
        for (; node; node = node->nextSibling()) {
            auto* item = new QStandardItem(node->data.AsTreenodeText());
            item->setEditable(false);
            // The parent item takes ownership of the new item, so the model frees it when it is
            // cleared or destroyed.
            under->appendRow(item);
            copy(node->firstChild(), item);
        }
    };
    copy(first, menu.invisibleRootItem());
}

} // namespace tavo
