// The project folders on the server and their local caches, on the "Server"
// page of the publisher window.

#include "ftppublisher/formtavoftp_ui.h"

#include "ftppublisher/forminfo_ui.h"

#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/pathtemplates.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSaveFile>
#include <QStatusBar>
#include <QTreeWidget>

namespace tavo {

namespace {

// Whether a server path names a ".." folder: the folder checks here compare
// paths as text, so such a path (a web-index link, say) could make folders
// outside the project's folder that the text seems to be below.
bool climbsOut(const QString& path)
{
    // A Windows server takes "\\" between names too.
    return QString(path).replace(u'\\', u'/').split(u'/').contains(QStringLiteral(".."));
}

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The flags ask for the whole text with the same case: "/www/Docs" does not match "/www/docs".
bool containsLine(const QListWidget* list, const QString& text)
{
    return !list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

// False means the file could not be opened, and `lines` is then empty. Carriage returns and blank
// lines are dropped, so "a\r\nb\r\n" and "a\nb\n" both give two lines and a final line end adds
// none.
bool readLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).remove('\r');
        if (!line.isEmpty())
            lines << line;
    }
    return true;
}

// A project folder name from the server: no letters, usable as a path part.
bool isProjectFolderName(const QString& name)
{
    // Text without letters is the same in lower and upper case: "1234-01" passes, while "docs"
    // differs from "DOCS" and is left out of the project list.
    return FtpClient::SafeName(name) && name.toLower() == name.toUpper();
}

} // namespace

TPaths TFormTavoFTP::paths() const
{
    return TPaths(m_settings);
}

QString TFormTavoFTP::ftpRoot() const
{
    return paths().GetFtpRoot();
}

QString TFormTavoFTP::ftpRootSlash() const
{
    // "/www" becomes "/www/" and "/www/" stays, so a name can be put behind it without a double
    // slash.
    const QString root = ftpRoot();
    return root.endsWith('/') ? root : root + '/';
}

// The edit field itself holds the project folder in use. The folder methods compare paths with it,
// so it has to be set before they run.
QString TFormTavoFTP::location() const
{
    return EditFTPdir->text();
}

// With root "/www", "/www/1234/docs" loses "/www/" and the first part of "1234/docs" is "1234".
// The root itself, "/www", gives an empty text.
QString TFormTavoFTP::FtpDirPrnr(const QString& path) const
{
    QString rest = path;
    rest.remove(ftpRootSlash());
    return rest.section('/', 0, 0);
}

void TFormTavoFTP::FtpPrnrSet(const QString& Aprnr)
{
    EditFTPdir->setText(ftpRootSlash() + Aprnr);
}

// An empty argument stands for the current project of the settings.
void TFormTavoFTP::FTPPrnrSetDefault(const QString& Aprnr)
{
    EditFTPdir->setText(ftpRoot() + (Aprnr.isEmpty() ? paths().GetCurrentPrnr() : Aprnr));
}

// ---------------------------------------------------------------- project list

void TFormTavoFTP::ListboxPrnrsRead()
{
    const TDateTime start = TDateTime::now();
    // Project and folder are noted first, because the reading below goes to the root. Afterwards
    // the project is selected again and the connection is sent back to the folder.
    const QString current = FtpDirPrnr(location());
    const QString back = location();
    Tryconnect(ftpRoot());
    ListBoxPrnrs->clear();
    QStringList names;
    // After a failed listing the box stays empty and the error is logged; callers see the failure
    // by the count of 0.
    if (IdFTP1.NameList(ftpRoot(), names)) {
        for (const QString& name : names)
            if (isProjectFolderName(name))
                ListBoxPrnrs->addItem(name);
    } else {
        StatusLog(IdFTP1.LastError());
    }
    const auto found = ListBoxPrnrs->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        ListBoxPrnrs->setCurrentItem(found.first());
    ListBoxPrnrs->repaint();
    if (!back.isEmpty())
        Tryconnect(back);
    ActionShowServerDirs->setText(QStringLiteral("Prnrs OK"));
    memoPlain(QStringLiteral("Finished ListBoxPrnrsRead: %1 items [%2]")
                  .arg(ListBoxPrnrs->count())
                  .arg(ElapsedSince(start)));
}

QString TFormTavoFTP::ListboxPrnrsLocalFilename() const
{
    return PathJoin(paths().GetRootIndex(), QStringLiteral("WebPrnrs.txt"));
}

bool TFormTavoFTP::ListboxPrnrsLocalWrite()
{
    const QString path = ListboxPrnrsLocalFilename();
    const QStringList lines = listLines(ListBoxPrnrs);
    // the file holds this list already: written again it would only cost a
    // flush to the disk
    QStringList before;
    if (LocalFileExists(path) && readLines(path, before) && before == lines)
        return true;
    if (!SaveLinesToFile(path, lines)) {
        StatusLog(QStringLiteral("Writing file (%1) failed").arg(path));
        return false;
    }
    return true;
}

// The result tells whether the project is in the local list, not whether the file was read. A
// missing file and an unknown project both give false, and in the first case the box is left
// empty.
bool TFormTavoFTP::ListBoxPrnrsLocalRead(const QString& Aprnr)
{
    const QString path = ListboxPrnrsLocalFilename();
    QStringList lines;
    ListBoxPrnrs->clear();
    if (!readLines(path, lines)) {
        StatusLog(QStringLiteral("Reading file (%1) failed").arg(path));
        return false;
    }
    ListBoxPrnrs->addItems(lines);
    return lines.contains(Aprnr);
}

// Looks in three places, the cheapest first: the box as it stands, the local file when the box is
// empty, and the server when the project is still not found. The project found becomes the current
// row; otherwise the selection is cleared. A call can therefore replace the contents of the box
// and use the connection.
bool TFormTavoFTP::ListboxPrnrsContains(const QString& Aprnr)
{
    if (ListBoxPrnrs->count() == 0)
        ListBoxPrnrsLocalRead(Aprnr);
    if (ListBoxPrnrs->count() == 0 || !containsLine(ListBoxPrnrs, Aprnr)) {
        ListboxPrnrsRead();
        // An empty box, as after a failed listing, must not overwrite the local file.
        if (ListBoxPrnrs->count() > 0)
            ListboxPrnrsLocalWrite();
    }
    const auto found = ListBoxPrnrs->findItems(Aprnr, Qt::MatchExactly);
    if (found.isEmpty()) {
        ListBoxPrnrs->setCurrentItem(nullptr);
        return false;
    }
    ListBoxPrnrs->setCurrentItem(found.first());
    return true;
}

// ---------------------------------------------------------------- folder list

QString TFormTavoFTP::ListboxSubdirsLocalFilename(const QString& Aprnr) const
{
    // An empty project name means the publication folder of the current project.
    return PathJoin(Aprnr.isEmpty() ? paths().GetrootPubl() : paths().GetrootPublOf(Aprnr),
                    QStringLiteral("webdirslist.txt"));
}

bool TFormTavoFTP::ListboxSubDirsContains(const QString& Adir) const
{
    if (ListBoxSubDirs->count() == 0)
        return false;
    // The list does not hold the folders above its first line, so a path that this line begins
    // with also counts as present: "/www/1234/docs" in front covers "/www/1234" and "/www".
    return containsLine(ListBoxSubDirs, Adir) || ListBoxSubDirs->item(0)->text().startsWith(Adir);
}

// Fills the folder list from the local file or the server. False means that the project was not
// found on the server; true does not promise that the list holds anything, since a server read
// that brings nothing ends in true as well.
bool TFormTavoFTP::ListBoxSubDirsread(const QString& Aprnr, bool NeedFtprefresh)
{
    StatusLog(NeedFtprefresh ? QStringLiteral("ListBoxSubDirsread refresh=true")
                             : QStringLiteral("ListBoxSubDirsread refresh=false"));
    if (ListBoxPrnrs->count() == 0)
        ListBoxPrnrsLocalRead(Aprnr);
    // May refresh the project list from the server, and makes the project its current row.
    if (!ListboxPrnrsContains(Aprnr)) {
        userinfo(QStringLiteral("Project bestaat nog niet op de Webserver, eerst aanmaken") + Aprnr);
        return false;
    }
    ListBoxSubDirs->clear();
    StatusLog(QStringLiteral("ListBoxSubDirsread"));
    if (TFormInfo* info = FormInfo())
        info->show();
    logWindow(QStringLiteral("Lezen van Subdirs"));
    logWindow(NeedFtprefresh ? QStringLiteral("Updaten van FTP-websitedirectories...")
                             : QStringLiteral("Lokaal Inlezen van bestaande website structuur..."));
    // A local file that is missing or empty gives false here, and the server is read after all.
    if (!NeedFtprefresh && ListBoxSubDirsLocalread(Aprnr))
        return true;
    userinfo(QStringLiteral("Updaten van webdata..."));
    // read from the project's folder on the server
    if (Tryconnect() && IdFTP1.ChangeDir(ftpRootSlash() + Aprnr))
        FTPGetDataSubdirs(ListBoxSubDirs, true, true);
    logWindow(QStringLiteral("Opgehaald van webserver: %1 directories, %2 documenten")
                  .arg(ListBoxSubDirs->count())
                  .arg(ListViewDocs->topLevelItemCount()));
    // Saves the list just read and sends it to the server, so the next call without refresh can do
    // with the local file.
    ListBoxSubDirsLocalwrite();
    return true;
}

bool TFormTavoFTP::ListBoxSubDirsLocalread(const QString& Aprnr)
{
    ListBoxSubDirs->clear();
    logWindow(QStringLiteral("Inlezen van lokale website structuur..."));
    const QString local = ListboxSubdirsLocalFilename(Aprnr);
    bool result = false;
    QStringList lines;
    // For a project the server does not have, the local list is out of date. It is removed, so no
    // later call takes its folders for existing ones.
    if (!ListboxPrnrsContains(Aprnr)) {
        QFile::remove(LocalPath(local));
        userinfo(QStringLiteral("Failed downloading %1 to %2: now traditional refill")
                     .arg(ftpRootSlash() + Aprnr + QStringLiteral("/docs/webdirslist.txt"), local));
    } else if (LocalFileExists(local) && readLines(local, lines)) {
        ListBoxSubDirs->addItems(lines);
        StatusLog(QStringLiteral("Directorys succesfully loaded from %1").arg(local));
        // An empty file counts as not read, which sends the caller to the server.
        result = !lines.isEmpty();
    }
    StatusLog(QStringLiteral("----ListBoxSubDirsreadLocal(%1 items)").arg(lines.size()));
    return result;
}

void TFormTavoFTP::ListBoxSubDirsLocalwrite()
{
    if (ListBoxSubDirs->count() == 0) {
        StatusLog(QStringLiteral("!! geen data voor webdirslist: niet opgeslagen"));
        return;
    }
    // The project is taken from the last line of the list: with root "/www", "/www/1234/home"
    // gives "1234". The list must therefore hold full paths here.
    const QString project = FtpDirPrnr(ListBoxSubDirs->item(ListBoxSubDirs->count() - 1)->text());
    const QString local = ListboxSubdirsLocalFilename(QString());
    const QString serverDir = ftpRootSlash() + project + QStringLiteral("/docs/");
    StatusLog(QStringLiteral("-->Alocalfilename:") + local);
    if (paths().GetrootPubl().isEmpty()) {
        // no publication folder for this project: nowhere to keep the list
        StatusLog(QStringLiteral("Writing file (%1) failed").arg(local));
        return;
    }
    // The list as sent last time, still whole on the server, is not sent
    // again: a republish with no new folder transfers nothing into docs/.
    const QStringList lines = listLines(ListBoxSubDirs);
    QStringList before;
    if (LocalFileExists(local) && readLines(local, before) && before == lines) {
        // Equal lines show that the local file is current, but not that the server has it. A copy
        // that was removed or cut short there has another size and is sent again.
        const qint64 size = QFileInfo(LocalPath(local)).size();
        if (Tryconnect() && IdFTP1.Size(serverDir + QStringLiteral("webdirslist.txt")) == size) {
            StatusLog(QStringLiteral("%1 unchanged on %2")
                          .arg(local, serverDir + QStringLiteral("webdirslist.txt")));
            return;
        }
    }
    // Saved first and uploaded from the saved file; when saving fails, the && keeps an older file
    // from being sent.
    const bool ok = SaveLinesToFile(local, lines) &&
                    UploadFile(LocalPath(local), serverDir, QStringLiteral("webdirslist.txt"));
    if (ok)
        StatusLog(QStringLiteral("Uploaded %1 succesfully to %2")
                      .arg(local, serverDir + QStringLiteral("webdirslist.txt")));
    else
        StatusLog(QStringLiteral("!! Uploading %1 to %2 failed")
                      .arg(local, serverDir + QStringLiteral("webdirslist.txt")));
}

void TFormTavoFTP::ListBoxSubDirsRefill(const QString& Aprnr, bool refresh)
{
    // When the project is not found, the folders are read from wherever the connection stands at
    // that moment.
    if (!ListBoxSubDirsread(Aprnr, refresh))
        FTPGetDataSubdirs(ListBoxSubDirs, true, true);
}

// ---------------------------------------------------------------- server reads

void TFormTavoFTP::FTPGetDataSubdirs(QListWidget* ADirlist, bool Recursive, bool followdocs)
{
    QList<FtpEntry> entries;
    if (!IdFTP1.List(QString(), entries)) {
        StatusLog(IdFTP1.LastError());
    }
    // Sorted by name, so the same folders give the same lines in the same order and
    // ListBoxSubDirsLocalwrite can see that nothing changed.
    std::sort(entries.begin(), entries.end(),
              [](const FtpEntry& a, const FtpEntry& b) { return a.name < b.name; });
    // Kept for two uses: the full paths below are built from it, and the walk returns to it after
    // a subfolder.
    const QString here = IdFTP1.CurrentDir();
    for (const FtpEntry& entry : entries) {
        if (!entry.isDir)
            continue;
        // Inside the project folder the lines are full paths and subfolders are followed.
        // Elsewhere bare names are listed without going deeper.
        if (!location().isEmpty() && here.startsWith(location())) {
            // At the top "/" is taken as empty, so "home" gives "/home" and not "//home".
            const QString path = (here == QLatin1String("/") ? QString() : here) + '/' + entry.name;
            if (!containsLine(ADirlist, path))
                ADirlist->addItem(path);
            // A "docs" folder is read for its files, and folders below it are not walked.
            // FTPGetDocs itself goes back to the parent, so this branch has no ChangeDir(here) of
            // its own.
            if (followdocs && entry.name == QLatin1String("docs")) {
                ADirlist->repaint();
                if (IdFTP1.ChangeDir(path))
                    FTPGetDocs();
            } else if (Recursive) {
                // The nested call lists the current folder, so the connection has to be moved
                // there and back. Without the return the next subfolders would be handled from the
                // wrong place. A folder that cannot be entered stays in the list but is not
                // walked.
                if (IdFTP1.ChangeDir(path)) {
                    FTPGetDataSubdirs(ADirlist, Recursive, followdocs);
                    IdFTP1.ChangeDir(here);
                }
            }
        } else {
            if (!containsLine(ADirlist, entry.name))
                ADirlist->addItem(entry.name);
        }
        userinfo(QStringLiteral("Reading Directorystructure (%1) ready").arg(entry.name));
    }
    // Nested calls set the flag too; the outermost call ends last and its value stays.
    if (ADirlist->count() == 0)
        NeedFtpRefresh = true;
    else if (Recursive)
        NeedFtpRefresh = false;
}

// Fills the documents list from the current folder and leaves the connection one level higher.
// FTPGetDataSubdirs relies on that move, and ListBoxSubDirsDblClick undoes it.
void TFormTavoFTP::FTPGetDocs()
{
    const TDateTime start = TDateTime::now();
    userinfo(QStringLiteral("Reading docs (%1)...").arg(IdFTP1.CurrentDir()));
    // The list holds the files of one folder: a later "docs" folder in the same walk replaces
    // those of an earlier one.
    ListViewDocs->clear();
    QList<FtpEntry> entries;
    if (IdFTP1.List(QString(), entries)) {
        for (const FtpEntry& entry : entries)
            if (!entry.isDir)
                ListViewDocsAddItem(entry);
        ListviewDocsSortFND();
        userinfo(QStringLiteral("Reading docs[%1] ready").arg(ListViewDocs->topLevelItemCount()));
    } else {
        StatusLog(IdFTP1.LastError());
    }
    ListViewDocs->repaint();
    // Outside the test above, so the connection also goes up after a failed listing.
    IdFTP1.ChangeDirUp();
    memoPlain(QStringLiteral("Finished FTPGetDocs: %1 items [%2]")
                  .arg(ListViewDocs->topLevelItemCount())
                  .arg(ElapsedSince(start)));
}

// Does nothing without a connection. At the server root it first finds or offers to make the
// current project and then enters it; anywhere else it reads the folders from the current place.
void TFormTavoFTP::FTPGetData()
{
    if (!IdFTP1.Connected())
        return;
    StatusLog(QStringLiteral("FTPGetDataSubdirs:") + IdFTP1.CurrentDir());
    const QString project = paths().GetCurrentPrnr();
    QString rootBare = ftpRoot();
    // "/www/" becomes "/www", to be compared with the current folder. The size test keeps a root
    // of "/" from becoming empty.
    while (rootBare.size() > 1 && rootBare.endsWith('/'))
        rootBare.chop(1);
    if (IdFTP1.CurrentDir() == rootBare) {
        ListboxPrnrsRead();
        if (!containsLine(ListBoxPrnrs, project) &&
            MessageDlg(QStringLiteral("Nieuw project [%1] aanmaken op de server?").arg(project),
                       MsgDlgType::mtConfirmation, mbOKCancel) == mrOk)
            FTPPrnrCreate(project);
        // The calls above may have moved the connection, so the project folder is entered by its
        // full path.
        IdFTP1.ChangeDir(rootBare + '/' + project);
    }
    if (!project.isEmpty())
        FTPGetDataSubdirs(ListBoxSubDirs, true, true);
    else
        ShowMessage(QStringLiteral("Project %1 nog niet aangemaakt op de webserver").arg(project));
}

// ---------------------------------------------------------------- creating

void TFormTavoFTP::tryMakedir(const QString& Adir)
{
    if (containsLine(ListBoxSubDirs, Adir))
        return;
    // A refusal is shown and nothing more, as the folder may exist already. Callers that need
    // certainty try to enter it, as FTPPrnrCreate does.
    if (IdFTP1.MakeDir(Adir)) {
        if (!ListboxSubDirsContains(Adir))
            ListBoxSubDirs->addItem(Adir);
    } else {
        ShowTimedMessage(QStringLiteral("TryMakeDir (%1):%2")
                             .arg(Adir, QStringLiteral("Bestaat al:") + IdFTP1.LastError()));
    }
}

// Makes the project folder with "docs" and "home", and puts the disclaimer into "docs". The
// disclaimer is a side matter: when it is absent or its upload fails there is a message, and the
// project is still made.
bool TFormTavoFTP::FTPPrnrCreate(const QString& Aprnr)
{
    // Override cursors are stacked, one restore for one set. The method therefore has a single way
    // out at its end; an early return would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString project = ftpRoot() + Aprnr;
    bool result = false;
    // The name becomes part of a server path, so it is checked before the connection is used.
    if (FtpClient::SafeName(Aprnr) && Tryconnect()) {
        // The project folder comes first, since the server cannot make "docs" inside a folder that
        // does not exist.
        tryMakedir(project);
        tryMakedir(project + QStringLiteral("/docs"));
        const QString disclaimer = paths().GetrootIcons() + QStringLiteral("disclaimer.html");
        if (LocalFileExists(disclaimer)) {
            if (!IdFTP1.Upload(LocalPath(disclaimer), project + QStringLiteral("/docs/disclaimer.html")))
                StatusLog(IdFTP1.LastError());
        } else {
            ShowTimedMessage(
                QStringLiteral("Let op de disclamer is niet geinstalleerd (%1)!").arg(disclaimer));
        }
        tryMakedir(project + QStringLiteral("/home"));
        // the project counts as made when its documents folder can be entered
        result = IdFTP1.ChangeDir(project + QStringLiteral("/docs"));
        if (result) {
            // the project list and its cache know the new project at once
            ListboxPrnrsRead();
            ListboxPrnrsLocalWrite();
            // With refresh on, so the folder list comes from the server and not from an older
            // local file.
            ListBoxSubDirsRefill(Aprnr, true);
        }
    }
    if (!result)
        ShowTimedMessage(QStringLiteral("publicatie mislukt, probeer opnieuw aub"));
    QApplication::restoreOverrideCursor();
    return result;
}

// Sets the window to one project and fills its lists, first from local files where they know the
// project, then from the server. A project that is still not found is created, and the result is
// then that of FTPPrnrCreate; otherwise it is true.
bool TFormTavoFTP::FTPPrnrInit(const QString& Aprnr)
{
    const QString project = Aprnr.isEmpty() ? paths().GetCurrentPrnr() : Aprnr;
    FTPPrnrSetDefault(project);
    ListBoxPrnrs->clear();
    ListBoxSubDirs->clear();
    ListViewDocs->clear();
    // The local list gives the window something to show early; an unknown project skips this and
    // is left to the server reads below.
    if (ListBoxPrnrsLocalRead(project)) {
        if (!IdFTP1.Connected())
            Tryconnect(ftpRoot());
        if (IdFTP1.ChangeDir(ftpRootSlash() + project + QStringLiteral("/docs")))
            FTPGetDocs();
        ListBoxSubDirsLocalread(project);
    }
    FTPGetData();
    // FTPGetData returns at once when there is no connection, so one is made here before the next
    // call.
    if (!IdFTP1.Connected())
        Tryconnect(ftpRoot());
    FTPGetData();
    bool result = true;
    // The box is looked at first; ListboxPrnrsContains, which may go to the server, runs when the
    // project is not there.
    if (!containsLine(ListBoxPrnrs, project) && !ListboxPrnrsContains(project)) {
        result = FTPPrnrCreate(project);
    } else {
        logWindow(QStringLiteral("FTPPrnrInit:ListBoxSubDirsread"));
        ListBoxSubDirsread(project, NeedFtpRefresh);
    }
    logWindow(QStringLiteral("FTPPrnrInit:ListBoxSubDirsread ready"));
    ListViewFilenamesSelectNewer();
    return result;
}

// False is returned for a path with "..". True means the path was accepted, not that the folder
// exists: a failure on the server is logged in makeADirPath, and a caller that must know has to
// enter the folder, as PublishDirlist does.
bool TFormTavoFTP::FtpForceDirs(const QString& Adir, QStringList& ADirChecklist)
{
    if (climbsOut(Adir)) {
        StatusLog(QStringLiteral("Map niet gemaakt, het pad gaat omhoog (%1)").arg(Adir));
        return false;
    }
    // Filled through the reference, so a caller that passes the same list again does not load it
    // twice.
    if (ADirChecklist.isEmpty()) {
        ListBoxSubDirsRefill(paths().GetCurrentPrnr(), false);
        ADirChecklist = listLines(ListBoxSubDirs);
    }
    QString rootBare = ftpRoot();
    while (rootBare.size() > 1 && rootBare.endsWith('/'))
        rootBare.chop(1);
    // Root and project folder are seen to before the path itself, which lies below them.
    makeADirPath(rootBare);
    makeADirPath(location());
    // A known folder, or one above the first line of the checklist, is merely entered; any other
    // goes through makeADirPath.
    if (ADirChecklist.contains(Adir) ||
        (!ADirChecklist.isEmpty() && ADirChecklist.first().startsWith(Adir))) {
        IdFTP1.ChangeDir(Adir);
    } else {
        // Painting is held back while lines are added, and must be switched on again before
        // leaving.
        ListBoxSubDirs->setUpdatesEnabled(false);
        makeADirPath(Adir);
        ListBoxSubDirs->setUpdatesEnabled(true);
    }
    return true;
}

bool TFormTavoFTP::CreateADir(const QString& Adir)
{
    // A fresh copy of the box, so folders added by an earlier call are known. With an empty box
    // FtpForceDirs loads the list itself.
    QStringList checklist = listLines(ListBoxSubDirs);
    return FtpForceDirs(Adir, checklist);
}

void TFormTavoFTP::makeADirPath(const QString& Adir)
{
    if (climbsOut(Adir)) {
        StatusLog(QStringLiteral("Map niet gemaakt, het pad gaat omhoog (%1)").arg(Adir));
        return;
    }
    // With an empty list the tests below would take all folders for missing. It is read from the
    // server first, and if it stays empty the project is created.
    if (ListBoxSubDirs->count() == 0) {
        ListBoxSubDirsread(paths().GetCurrentPrnr(), true);
        if (ListBoxSubDirs->count() == 0)
            FTPPrnrCreate(paths().GetCurrentPrnr());
    }
    if (ListboxSubDirsContains(Adir))
        return;
    StatusLog(QStringLiteral("makeADirPath.check filepath (%1)").arg(Adir));
    QStringList levels;
    QString p = Adir;
    // Climbs from the path to the first known folder and puts the parents in front. For
    // "/www/1234/docs/a/b", with "/www/1234/docs" listed, the levels are ".../docs/a" and
    // ".../docs/a/b".
    while (!p.isEmpty() && !ListboxSubDirsContains(p)) {
        levels.prepend(p);
        // Without a slash lastIndexOf gives -1; the max turns that into 0, the text becomes empty
        // and the loop ends.
        p = p.left(std::max<qsizetype>(0, p.lastIndexOf('/')));
    }
    for (const QString& level : levels) {
        StatusLog(QStringLiteral("Creating directory %1").arg(level));
        // Folders are made inside the project folder and nowhere else. A level above it is just
        // entered, so it has to exist.
        if (!location().isEmpty() && level.startsWith(location()) && !containsLine(ListBoxSubDirs, level)) {
            StatusLog(QStringLiteral("MakeDir (%1)").arg(level));
            if (IdFTP1.MakeDir(level))
                StatusLog(QStringLiteral("Makedir (%1) finished").arg(level));
            else
                StatusLog(
                    QStringLiteral("Makedir (%1) finished with error (%2)").arg(level, IdFTP1.LastError()));
            ListBoxSubDirs->addItem(level);
        }
        // Entering the folder is the proof that it exists, whatever MakeDir answered. At the first
        // level that fails the method stops, as deeper ones have no parent.
        if (IdFTP1.ChangeDir(level)) {
            StatusLog(QStringLiteral("Created directory (%1) succesfully").arg(level));
            if (!containsLine(ListBoxSubDirs, level))
                ListBoxSubDirs->addItem(level);
        } else {
            StatusLog(QStringLiteral("Creating (%1) failed").arg(level));
            return;
        }
    }
}

void TFormTavoFTP::PublishDirlist(const QString& start, const QStringList& AnewDirlist)
{
    Q_UNUSED(start);
    const QString project = paths().GetCurrentPrnr();
    EditFTPdir->setText(ftpRoot() + project);
    // Emptied so that the steps below fill it anew for this project.
    ListBoxSubDirs->clear();
    if (Tryconnect()) {
        ListboxPrnrsRead();
        if (!ListboxPrnrsContains(project))
            FTPPrnrCreate(project);
        QStringList checklist = listLines(ListBoxSubDirs);
        FtpForceDirs(location(), checklist);
        // When the folder cannot be entered, a second try is made with the list as the first one
        // left it.
        if (!IdFTP1.ChangeDir(location())) {
            checklist = listLines(ListBoxSubDirs);
            FtpForceDirs(location(), checklist);
        }
    }
    // Folders already listed are skipped; the others go one by one through CreateADir, which adds
    // missing parents too.
    for (const QString& dir : AnewDirlist)
        if (!ListboxSubDirsContains(dir))
            CreateADir(dir);
    if (!IdFTP1.Connected())
        Tryconnect();
    // Reads the lists back from the server while the connection is still there; it is closed right
    // after.
    FTPPrnrInit(project);
    IdFTP1.Disconnect();
    IdFTP1Disconnected();
    userinfo(QStringLiteral("%1 items succesfully created").arg(AnewDirlist.size()));
    memoPlain(QStringLiteral("You can close this window now.."));
    if (ExpertMode()) {
        // The expert reads what was made in the window's log.
        show();
        raise();
        activateWindow();
    } else {
        userinfo(QStringLiteral("Finished creating webdirectories."));
    }
}

// Throws away the folder list and reads the project from the server anew, creating it when the
// server does not have it. The line at the end gives the counts and the time taken.
void TFormTavoFTP::FTPReset()
{
    ListBoxSubDirs->clear();
    StopwatchStart();
    QPalette palette = EditFTPdir->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    EditFTPdir->setPalette(palette);
    int documents = 0;
    const QString project = paths().GetCurrentPrnr();
    if (Tryconnect()) {
        ListBoxPrnrs->clear();
        ListViewDocs->clear();
        // The walk starts from the root, whatever folder the connection was in before.
        IdFTP1.ChangeDir(ftpRoot());
        if (ListboxPrnrsContains(project)) {
            QString here = location();
            // "/www/1234/" becomes "/www/1234"; a lone "/" is kept.
            while (here.size() > 1 && here.endsWith('/'))
                here.chop(1);
            if (IdFTP1.ChangeDir(here))
                FTPGetDataSubdirs(ListBoxSubDirs, true, true);
        } else {
            FTPPrnrCreate(project);
        }
        documents = ListViewDocs->topLevelItemCount();
    } else {
        userinfo(QStringLiteral("Could not Connect.(%1)").arg(location()));
    }
    // The last two values go in with one arg() call, so a "%1" inside a folder name is not taken
    // for a placeholder.
    const QString line = QStringLiteral("Projectdata: found %1 directories [%2 documents] in %3 [%4]")
                             .arg(ListBoxSubDirs->count())
                             .arg(documents)
                             .arg(IdFTP1.CurrentDir(), StopwatchSecs());
    userinfo(line);
    memoPlain(line);
    repaint();
    NeedFtpRefresh = false;
}

bool TFormTavoFTP::UploadFile(const QString& Alocalfilename, const QString& Awebdir,
                              const QString& Uploadname)
{
    ProcedureLog(QStringLiteral("UploadFile:") + Alocalfilename);
    const QString settings = GetVekUserTavoIni();
    userinfo(QStringLiteral("setting:") + settings);
    StatusLog(settings);
    SetFtpSettings(FtpHost, FtpUser, FtpPassword, FtpServerDir);
    // The upload name is used relative to the folder entered below, so it has to be a plain file
    // name.
    if (!FtpClient::SafeName(Uploadname)) {
        StatusLog(QStringLiteral("!! Ongeldige bestandsnaam: %1").arg(Uploadname));
        return false;
    }
    Tryconnect();
    StatusLog(QStringLiteral("Connected UploadFile"));
    StatusLog(QStringLiteral("Currentdir:") + IdFTP1.CurrentDir());
    StatusLog(QStringLiteral("MakeDir:") + Awebdir);
    // The folder is entered and not made, though the log line says MakeDir: it must exist, or the
    // upload ends here with false.
    if (!IdFTP1.ChangeDir(Awebdir)) {
        StatusLog(IdFTP1.LastError());
        return false;
    }
    StatusLog(QStringLiteral("Currentdir:") + IdFTP1.CurrentDir());
    StatusLog(QStringLiteral("MakeDir ok:") + Awebdir);
    StatusLog(QStringLiteral("CurrentWebDir:") + IdFTP1.CurrentDir());
    // Goes by bare name into the folder just entered; without the ChangeDir above it would land
    // elsewhere.
    if (!IdFTP1.Upload(Alocalfilename, Uploadname)) {
        StatusLog(IdFTP1.LastError());
        return false;
    }
    StatusLog(QStringLiteral("FTP.put OK"));
    return true;
}

// ---------------------------------------------------------------- handlers

void TFormTavoFTP::ListBoxPrnrsDblClick()
{
    QListWidgetItem* item = ListBoxPrnrs->currentItem();
    if (!item)
        return;
    const TDateTime start = TDateTime::now();
    const QString project = item->text();
    // Set first, because location() in the next line reads this field.
    FtpPrnrSet(project);
    IdFTP1.ChangeDir(location());
    ListBoxSubDirs->clear();
    // The queued files were meant for the project left behind: emptying only
    // the view would still send them, into this project's folder.
    UploadlistClear();
    ListBoxSubDirsread(project, NeedFtpRefresh);
    StatusLog(QStringLiteral("%1 directories, %2 documenten [%3]")
                  .arg(ListBoxSubDirs->count())
                  .arg(ListViewDocs->topLevelItemCount())
                  .arg(ElapsedSince(start)));
}

void TFormTavoFTP::PrnrRefreshClick()
{
    ListboxPrnrsRead();
}

// Shows the documents of the chosen folder; the folder list itself is not changed.
void TFormTavoFTP::ListBoxSubDirsDblClick()
{
    QListWidgetItem* item = ListBoxSubDirs->currentItem();
    if (!item)
        return;
    if (IdFTP1.ChangeDir(item->text())) {
        // FTPGetDocs returns to the parent; stay in the folder afterwards
        const QString here = IdFTP1.CurrentDir();
        FTPGetDocs();
        IdFTP1.ChangeDir(here);
    } else {
        StatusLog(IdFTP1.LastError());
    }
}

void TFormTavoFTP::EditFTPdirDblClick()
{
    QPalette palette = EditFTPdir->palette();
    palette.setColor(QPalette::Base, QColor(0xF3, 0xF3, 0xF3));
    EditFTPdir->setPalette(palette);
    FtpTellHost();
    // Tryconnect runs only when there is no connection. When it fails as well, the window is put
    // in its disconnected state before the message.
    if (!IdFTP1.Connected() && !Tryconnect()) {
        IdFTP1.Disconnect();
        IdFTP1Disconnected();
        MessageDlg(QStringLiteral("Connectivity to the server has been lost."), MsgDlgType::mtError, mbOK);
        return;
    }
    if (Tryconnect()) {
        // NeedFtpRefresh chooses between a full read of the server and the local folder list;
        // FTPReset clears the flag.
        if (NeedFtpRefresh)
            FTPReset();
        else
            ListBoxSubDirsread(paths().GetCurrentPrnr(), false);
    }
}

void TFormTavoFTP::ActionLBcopyToClipboardExecute()
{
    QStringList lines;
    for (QListWidgetItem* item : ListBoxSubDirs->selectedItems())
        lines << item->text();
    // With nothing selected the joined text is empty, and the clipboard is set to that.
    QGuiApplication::clipboard()->setText(lines.join('\n'));
    userinfo(QStringLiteral("Copied %1 items to Clipboard").arg(lines.size()));
}

} // namespace tavo
