/*
 * Turns the user entries of a web menu into lock files, and keeps the menu text file and the
 * password list they depend on. Two walkers, one over the web index tree and one over an item
 * model, find runs of user entries and build TMenuLock records through the shared addLockUser and
 * HtAccessText. WriteMenuLocks then saves those records under flattened local names and queues
 * them for upload. Passwords reach a lock only from the list handed in, so ReadPasswordList or
 * WebusersLoad has to supply it first. Nothing is kept between calls; results travel in return
 * values and optional out parameters.
 */
#include "webportal/webmenus.h"

#include "foundation/files.h"
#include "ftppublisher/uploadlist.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/programlog.h"
#include "settings/webtemplates.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"
#include "webportal/linktreeservices.h"
#include "webportal/portalhtml.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavo {

// Used when THtaccessSettings has no template text. #PATH# stands inside quotes here, which is why
// HtAccessText strips quotes and line breaks from the values it fills in.
const char kDefaultHtaccess[] = "AuthType Basic\n"
                                "AuthName \"#TITLE#\"\n"
                                "AuthUserFile \"#PATH#/.htpasswd\"\n"
                                "Require valid-user\n";

namespace {

bool isUserEntry(const TLinkTree& tree, const TVTNode* node)
{
    return VTNodeField(tree, node, kFieldTitle).startsWith(u'.');
}

// The user's line for a lock: a line without a password (the bare name of
// a user whose password is not known yet) opens nothing and is left out.
int lockLineIndex(const QStringList& passwordList, const QString& user)
{
    const int line = PasswordLineIndex(passwordList, user);
    if (line < 0)
        return -1;
    const QString text = passwordList[line];
    const qsizetype colon = text.indexOf(u':');
    // The colon needs a name before it and at least one character after it. "jan:x" has its colon
    // at 3 and size 5, so 3 < 4 keeps it; "jan:" gives 3 < 3 and is refused; a bare "jan" has
    // colon -1 and is refused too.
    return colon > 0 && colon < text.trimmed().size() - 1 ? line : -1;
}

// One user entry of a lock: its password line kept, or the user noted as
// unknown (the log names users only, never a line).
void addLockUser(TMenuLock& lock, const QStringList& passwordList, const QString& user, int index)
{
    // The name is noted before the lookup, so a user without a usable line stands in both users
    // and unknownUsers, while htpasswd may be shorter than users.
    lock.users << user;
    const int line = lockLineIndex(passwordList, user);
    if (line >= 0) {
        LogLine(QStringLiteral("User <%1> in passwordlist [%2]/%3")
                    .arg(user)
                    .arg(index)
                    .arg(passwordList.size()));
        lock.htpasswd << passwordList[line];
    } else {
        LogLine(QStringLiteral("User <%1> unknown in passwordlist ! [%2]/%3")
                    .arg(user)
                    .arg(index)
                    .arg(passwordList.size()));
        lock.unknownUsers << user;
    }
}

// A value put into the lock file: one line, no quote of its own.
QString directiveValue(QString value)
{
    // Works on the by-value copy, so the caller's setting stays as it was. Without this a line
    // break in a project title would start a new directive.
    value.remove(u'\r').remove(u'\n').remove(u'"');
    return value;
}

} // namespace

QString getmenuaccesfilename(const TPaths& paths)
{
    return JoinPath(paths.GetRootSearch(), QStringLiteral("menuacces.txt"));
}

QString getmenuaccesdatfilename(const TPaths& paths)
{
    return JoinPath(paths.GetRootSearch(), QStringLiteral("menuacces.dat"));
}

QStringList VTnavMenuAccesLines(const TLinkTree& tree)
{
    QStringList lines;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        // Level 0 nodes have no line of their own, and level minus one would be a negative tab
        // count for them. A level 3 node gets two tabs.
        if (node->level() < 1)
            continue;
        const QString text = node->data.AsTreenodeText();
        // Only the node itself is left out; its children are still visited and keep the tabs of
        // their own level.
        if (text.isEmpty())
            continue;
        lines << QString(node->level() - 1, u'\t') + text;
    }
    return lines;
}

bool VTnav2MenuAccesTxt(const TLinkTree& tree, const QString& file,
                        const std::function<bool(const QString&)>& overwrite, QString* status)
{
    const QStringList lines = VTnavMenuAccesLines(tree);
    // The question is put only when the file exists and a callback was given; with an empty
    // `overwrite` the code goes straight on to saving.
    if (QFileInfo::exists(LocalPath(file)) && overwrite &&
        !overwrite(file + QStringLiteral(" bestaat: overschrijven ?"))) {
        if (status)
            *status = file + QStringLiteral(" kon niet opgeslagen worden!");
        return false;
    }
    if (!SaveLinesToFile(file, lines)) {
        if (status)
            *status = QStringLiteral("%1 kon niet opgeslagen worden!\r\nIn gebruik? Probeer het opnieuw svp.")
                          .arg(file);
        return false;
    }
    if (status)
        *status = QStringLiteral("Selectie opgeslagen als %1").arg(file);
    return true;
}

QString getMenudir(const TLinkTree& tree, const TVTNode* userEntry)
{
    LogLine(QStringLiteral("GetmenuDir--------------------------------"));
    const TVTNode* menu = userEntry ? userEntry->parent : nullptr;
    // A user entry directly under the root has no menu to lock. The empty result is the signal on
    // which VTnewsHtaccessCreate drops the lock.
    if (!menu || menu->isRoot()) {
        LogLine(QStringLiteral("A menunode (%1) has no previous sibling")
                    .arg(VTNodeField(tree, userEntry, kFieldTitle)));
        return {};
    }
    QStringList segments;
    // The walk goes upwards, so each segment is put in front: "ontwerp" is found first, then
    // "1001", giving "1001/ontwerp".
    for (const TVTNode* n = menu; n && !n->isRoot(); n = n->parent)
        segments.prepend(WebMenuPathSegment(VTNodeField(tree, n, kFieldTitle)));
    const QString path = segments.join(u'/');
    LogLine(QStringLiteral("getMenudir FtpMakeDir (%1)").arg(path));
    return path;
}

QString HtAccessText(const THtaccessSettings& settings, const QString& serverDir)
{
    const QString location = directiveValue(settings.webDocsLocation);
    const QString dir = directiveValue(serverDir);
    // The path template is filled in first, because the finished path is what replaces #PATH#
    // below. With location "/srv/" and folder "1001/ontwerp" the default template gives
    // "/srv/1001/ontwerp". It adds no separator, so the location must bring its own closing slash.
    QString path = directiveValue(settings.pathTemplate);
    path.replace(QStringLiteral("#MYCOMPANYWEBDOCSLOCATION#"), location);
    path.replace(QStringLiteral("#SERVERDIR#"), dir);
    QString text =
        settings.templateText.isEmpty() ? QString::fromLatin1(kDefaultHtaccess) : settings.templateText;
    text.replace(QStringLiteral("#PATH#"), path);
    text.replace(QStringLiteral("#TITLE#"), directiveValue(settings.title));
    // These two run over the whole text for templates that name the placeholders directly. They
    // come after the title, so a placeholder written in a title is replaced as well.
    text.replace(QStringLiteral("#MYCOMPANYWEBDOCSLOCATION#"), location);
    text.replace(QStringLiteral("#SERVERDIR#"), dir);
    return text;
}

QList<TMenuLock> VTnewsHtaccessCreate(const TLinkTree& tree, const QStringList& passwordList,
                                      const THtaccessSettings& settings)
{
    QList<TMenuLock> locks;
    // Without password lines no lock could admit anyone, so none is made and the menus get no lock
    // files from this call.
    if (passwordList.isEmpty())
        return locks;
    TVTNode* node = tree.firstNode();
    while (node) {
        const QString title = VTNodeField(tree, node, kFieldTitle);
        if (!title.startsWith(u'.') || title.contains(u'/')) {
            node = TLinkTree::nextNode(node);
            continue;
        }
        TMenuLock lock;
        lock.serverDir = getMenudir(tree, node).replace(u'\\', u'/');
        lock.htaccess = HtAccessText(settings, lock.serverDir);
        TVTNode* last = node;
        int index = 0;
        // Takes the neighbouring user entries as one lock and stops at the first ordinary sibling.
        // `last` remembers where the run ended, so the outer walk does not meet the same users
        // again and make a second lock for them.
        for (TVTNode* entry = node; entry && isUserEntry(tree, entry);
             entry = entry->nextSibling(), ++index) {
            last = entry;
            addLockUser(lock, passwordList, WebUserName(entry), index);
        }
        if (!lock.serverDir.isEmpty())
            locks << lock;
        // On after the last user entry and what hangs below it.
        TVTNode* next = last->nextSibling();
        // With no sibling left, the walk goes down to the deepest last descendant of the last user
        // entry. Stepping on from there leaves the whole subtree; stepping on from the entry
        // itself would enter its children.
        if (!next) {
            next = last;
            while (next->firstChild())
                next = next->children.back().get();
            next = TLinkTree::nextNode(next);
        }
        node = next;
    }
    return locks;
}

namespace {

void menuFolders(const QAbstractItemModel& menu, const QModelIndex& parent, const QString& root,
                 QStringList& list)
{
    for (int r = 0; r < menu.rowCount(parent); ++r) {
        const QModelIndex entry = menu.index(r, 0, parent);
        const QString path = WebMenuNodePath(entry, QStringLiteral("/"));
        // The test is on the full path, so only the entry whose path is exactly "docs" is left
        // out; entries below it are still listed. The root is put in front without a separator.
        if (!path.isEmpty() && path != QLatin1String("docs"))
            list << root + path;
        // Recursing after the entry was added puts a parent folder before its subfolders, the
        // order needed to create them one by one.
        menuFolders(menu, entry, root, list);
    }
}

} // namespace

QStringList PublishCreateTreeDirs(const QString& root, const QAbstractItemModel& menu)
{
    LogLine(QStringLiteral("Now PublishCreateTreeDirs from root:") + root);
    QStringList list;
    menuFolders(menu, QModelIndex(), root, list);
    return list;
}

QString ServerPathLocalName(const QString& serverPath)
{
    // Flattening lets the files of different menus share one local folder:
    // "1001/ontwerp/.htaccess" becomes "1001$ontwerp$.htaccess". WriteMenuLocks relies on this,
    // since both files of a lock have the same names in each menu.
    return QString(serverPath).replace(u'/', u'$').toLower();
}

QString ServerPathUploadTarget(const QString& localName)
{
    const qsizetype at = localName.indexOf(u'$');
    // Cuts off the first part, the project number for a lock: "1001$ontwerp$.htaccess" becomes
    // "ontwerp$.htaccess". The later "$" signs stay in the target.
    return at < 0 ? localName : localName.mid(at + 1);
}

int WriteMenuLocks(const QList<TMenuLock>& locks, const QString& folder, TUploadList* upload, QString* error)
{
    int written = 0;
    for (const TMenuLock& lock : locks) {
        const struct
        {
            QString name;
            QStringList lines;
        } files[] = {{lock.serverDir + QStringLiteral("/.htaccess"), lock.htaccess.split(u'\n')},
                     {lock.serverDir + QStringLiteral("/.htpasswd"), lock.htpasswd}};
        for (const auto& f : files) {
            const QString local = ServerPathLocalName(f.name);
            const QString path = JoinPath(folder, local);
            QStringList lines = f.lines;
            // Splitting a text that ends in a line feed leaves an empty last element. Dropping it
            // here and ending each line below with a line feed gives exactly one at the end. A
            // lock without known users still gets its .htpasswd, with no bytes in it.
            while (!lines.isEmpty() && lines.constLast().isEmpty())
                lines.removeLast();
            QByteArray bytes;
            for (const QString& l : lines)
                bytes += l.toUtf8() + '\n';
            QString why;
            // A failed file is added to *error and skipped while the others go on, so the result
            // counts files, not locks: two locks give at most 4. *error is appended to and not
            // cleared first. A file is queued only once it is on disk.
            if (!SaveBytesToFile(path, bytes, &why)) {
                if (error)
                    *error += path + QStringLiteral(": ") + why + u'\n';
                continue;
            }
            ++written;
            if (upload)
                upload->UploadlistAdd(path, ServerPathUploadTarget(local));
        }
    }
    return written;
}

namespace {

QString menuLabel(const QModelIndex& node)
{
    return node.data(Qt::DisplayRole).toString();
}

void menuLocks(const QAbstractItemModel& menu, const QModelIndex& parent, const QString& prnr,
               const QStringList& passwordList, const THtaccessSettings& settings, QList<TMenuLock>& locks)
{
    const int rows = menu.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex node = menu.index(r, 0, parent);
        // An ordinary entry is searched for user entries below it. User entries are not descended
        // into, so whatever hangs under them makes no lock.
        if (!menuLabel(node).startsWith(u'.')) {
            menuLocks(menu, node, prnr, passwordList, settings, locks);
            continue;
        }
        TMenuLock lock;
        const QString path = WebMenuNodePath(parent, QStringLiteral("/"));
        if (!parent.isValid())
            LogLine(QStringLiteral("A menunode %1 is empty").arg(menuLabel(node)));
        // The model's paths do not hold the project number, so it is put in front: "1001" and
        // "ontwerp" give "1001/ontwerp". On the top level the path is empty and the project folder
        // itself is locked.
        lock.serverDir = path.isEmpty() ? WebMenuPathSegment(prnr) : WebMenuPathSegment(prnr) + u'/' + path;
        LogLine(QStringLiteral("Did Dotheusers to") + lock.serverDir);
        lock.htaccess = HtAccessText(settings, lock.serverDir);
        int index = 0;
        // Moves the outer loop's own counter, so the run is consumed here. With users in rows 1
        // and 2 it stops at 3, the decrement makes it 2, and the outer step goes on at row 3.
        // Without the decrement row 3 would be skipped.
        for (; r < rows && menuLabel(menu.index(r, 0, parent)).startsWith(u'.'); ++r, ++index) {
            addLockUser(lock, passwordList, menuLabel(menu.index(r, 0, parent)).mid(1).trimmed(), index);
        }
        --r; // the loop's step goes on after the last user entry
        locks << lock;
    }
}

QModelIndex findMenuEntry(const QAbstractItemModel& menu, const QModelIndex& parent, const QString& text,
                          bool firstWord)
{
    // Searches depth first: an entry is compared before its children, and everything below it
    // before its next sibling, so the first match in tree order wins. User entries never match,
    // but their children are searched.
    for (int r = 0; r < menu.rowCount(parent); ++r) {
        const QModelIndex node = menu.index(r, 0, parent);
        const QString label = menuLabel(node).trimmed();
        const QString compared = firstWord ? label.section(u' ', 0, 0) : label;
        if (!label.startsWith(u'.') && compared.compare(text, Qt::CaseInsensitive) == 0)
            return node;
        const QModelIndex found = findMenuEntry(menu, node, text, firstWord);
        if (found.isValid())
            return found;
    }
    return {};
}

} // namespace

QList<TMenuLock> MenuaccesHtaccessCreate(const QAbstractItemModel& menu, const QString& prnr,
                                         const QStringList& passwordList, const THtaccessSettings& settings)
{
    QList<TMenuLock> locks;
    if (!passwordList.isEmpty())
        menuLocks(menu, QModelIndex(), prnr, passwordList, settings, locks);
    return locks;
}

TWebKeysResult WebusersLoad(const QStringList& passwordList, const QList<TWebKeyContact>& contacts,
                            const std::function<QString(const QString&)>& lookup)
{
    TWebKeysResult result;
    QStringList list = passwordList;
    for (const TWebKeyContact& contact : contacts) {
        // Lower case and trimmed before both the service lookup and the list search, so the two
        // use the same name, which is also the text shown in items.
        const QString email = contact.email.trimmed().toLower();
        if (email.isEmpty()) {
            // Both lists get an element here too, because items and needsPassword are read side by
            // side by index.
            result.items << contact.name;
            result.needsPassword << false;
            result.withoutEmail << contact.name;
            continue;
        }
        const QString service = lookup ? lookup(email) : QString();
        const int at = PasswordLineIndex(list, email);
        bool needs = false;
        if (at < 0) {
            needs = service.isEmpty();
            // A new contact gets the service's line, or the bare address as a placeholder.
            // lockLineIndex refuses a line without a password, so the placeholder opens no menu
            // until a full line replaces it.
            list << (needs ? email : service);
        } else if (!service.isEmpty()) {
            // The service's line takes the place of the existing one, so the user does not end up
            // with two lines.
            list[at] = service;
        } else {
            needs = true;
        }
        result.items << email;
        result.needsPassword << needs;
    }
    // Trimming comes first so that lines differing only in outer blanks count as duplicates and
    // blank ones become empty and can be removed. Sorting ignores case, but removing duplicates
    // compares exactly. The caller's list is untouched; the new one is only returned.
    for (QString& line : list)
        line = line.trimmed();
    list.removeAll(QString());
    list.sort(Qt::CaseInsensitive);
    list.removeDuplicates();
    result.passwordList = list;
    return result;
}

QString WebAccessRequestLine(const QString& email, const QString& firstName, const QString& lastName,
                             const QString& mobile, const QString& siteUrl)
{
    QString digits;
    // Keeps digits, plus and minus in their order, so "+1 (23) 4-5" becomes "+1234-5". A semicolon
    // in the number is dropped too and cannot shift the fields.
    for (const QChar c : mobile)
        if (QStringLiteral("+-0123456789").contains(c))
            digits += c;
    // The outer trim removes the joining blank when the first or last name is missing.
    return email.trimmed() + u';' + (firstName.trimmed() + u' ' + lastName.trimmed()).trimmed() + u';' +
           digits + u';' + siteUrl;
}

QList<bool> ThemesInWebmenu(const QAbstractItemModel& menu, const QString& tab, const QStringList& themes)
{
    QList<bool> found;
    // The tab must match an entry's whole label, whereas the themes below are compared by first
    // word only, so "Ontwerp fase 2" is found by a theme starting with "ontwerp".
    const QModelIndex tabNode = findMenuEntry(menu, QModelIndex(), tab.trimmed(), false);
    LogLine(QStringLiteral("check:%1 of %2").arg(tab).arg(menu.rowCount()));
    for (const QString& theme : themes) {
        const QString word = theme.trimmed().section(u' ', 0, 0);
        // Both guards matter: an invalid tab index means the root to the model, so the search
        // would cover the whole menu, and an empty word would match an entry with an empty label.
        // The result still gets one value per theme, in the same order.
        const QModelIndex node =
            tabNode.isValid() && !word.isEmpty() ? findMenuEntry(menu, tabNode, word, true) : QModelIndex();
        if (node.isValid())
            LogLine(menuLabel(node) + QStringLiteral("> found in <") +
                    WebMenuNodePath(node, QStringLiteral("\\")));
        found << node.isValid();
    }
    return found;
}

QStringList ReadPasswordList(const QString& file, bool* exists)
{
    QStringList lines;
    QFile in(LocalPath(file));
    // Set before opening, so a file that is there but cannot be read gives true with an empty
    // list. An empty file name gives false.
    if (exists)
        *exists = !file.isEmpty() && in.exists();
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
        return lines;
    QString text = QString::fromUtf8(in.readAll());
    // A mark left in front would become part of the first user's name, and that user would no
    // longer be found.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Trimming also takes the carriage return that splitting on line feeds leaves behind.
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

THtaccessSettings LockSettingsOfThisRun(const TProgramSettings& programSettings)
{
    THtaccessSettings settings;
    QFile htaccess(QCoreApplication::applicationDirPath() + QStringLiteral("/htaccess.txt"));
    // A missing, unreadable or empty htaccess.txt leaves the template text empty, which makes
    // HtAccessText use the built-in lock. Carriage returns go because WriteMenuLocks splits on
    // line feeds alone.
    if (htaccess.open(QIODevice::ReadOnly))
        settings.templateText = QString::fromUtf8(htaccess.readAll()).remove(u'\r');
    const QString pathTemplate = DeploymentSetting(kHtaccessPathTemplateVariable);
    // An empty setting must not overwrite the default path template, or #PATH# would be replaced
    // by nothing.
    if (!pathTemplate.isEmpty())
        settings.pathTemplate = pathTemplate;
    settings.title = programSettings.ThisUser.Get().MyLastProject;
    settings.webDocsLocation = TPaths(programSettings).GetMyCompanyWebDocsLocation();
    return settings;
}

bool CheckWebmenumenuexists(const QString& target, const QStringList& defaults, QString* message)
{
    // Whatever already stands at the target counts as present, so a user's edited menu is never
    // replaced by a default.
    if (QFileInfo::exists(LocalPath(target)))
        return true;
    for (const QString& source : defaults) {
        if (!QFileInfo(LocalPath(source)).isFile())
            continue;
        // QFile::copy does not create folders, so the target's folder is made first. Its result is
        // not tested here; a folder that could not be made shows up as a failed copy.
        QDir().mkpath(QFileInfo(LocalPath(target)).absolutePath());
        if (QFile::copy(LocalPath(source), LocalPath(target)))
            return true;
        if (message)
            *message = QStringLiteral("copy menuacces file to %1 failed").arg(target);
        // A failed copy ends the search: later defaults are tried only when earlier ones are
        // missing or are not regular files.
        return false;
    }
    // Reached when no default was found. The message names the first one, the preferred source, or
    // an empty name when the list is empty.
    if (message)
        *message = QStringLiteral("Configuratiebestand (%1) niet gevonden").arg(defaults.value(0));
    return false;
}

} // namespace tavo
