/*
 * Turns rows of name and template into project folder paths, and removes, copies, measures and
 * checks such folders. Rows come from the office's list file, or from built-in ones when that
 * yields none, can be recomputed from a cloud's formula, and are filled with a project number on
 * lookup. Removal takes two steps that the caller joins: first the refusal test, then the move to
 * the trash with deletion as fallback. A copy lists its files before writing anything, then works
 * file by file through a partial file. Paths stay in Windows form until LocalPath maps them for
 * file access, and outcomes are reported as Dutch texts.
 */
#include "settings/projectarchive.h"

#include "foundation/pathtemplates.h"
#include "settings/clouds.h"
#include "settings/pathgetters.h"
#include "settings/settingsdialog.h"

#include "foundation/formatsettings.h"
#include "foundation/strings.h"
#include "platform/libcrypto.h"
#include "platform/libcurl.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStandardPaths>

namespace tavo {

namespace {

// The marks a cloud's formula uses for the project and the stream. A folder template knows only
// "%1" for the project, so FillFolderTemplates translates between the two.
const QString kPrnrPlaceholder = QStringLiteral("#PRNR#");
const QString kStreamPlaceholder = QStringLiteral("#STREAM#");

// The real, absolute form of an existing path (links resolved); the cleaned
// absolute form of one that is not there.
QString realPath(const QString& path)
{
    // canonicalFilePath gives an empty text for a path that does not exist, which is what selects
    // the cleaned form. A copy target that has yet to be made takes that way.
    const QFileInfo info(LocalPath(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

TFolderTemplates DefaultFolderTemplates()
{
    return {{QStringLiteral("Index"), QStringLiteral("k:\\index\\%1")},
            {QStringLiteral("Adressen"), QStringLiteral("k:\\apps\\tavocontact.exe %1")},
            {QStringLiteral("Tekst"), QStringLiteral("k:\\tekst\\%1")},
            {QStringLiteral("Ingekomen"), QStringLiteral("k:\\ingekomen\\%1")},
            {QStringLiteral("Werk"), QStringLiteral("k:\\werk\\%1")},
            {QStringLiteral("Publ"), QStringLiteral("k:\\Publ\\%1")},
            {QStringLiteral("Foto"), QStringLiteral("k:\\Foto\\%1")},
            {QStringLiteral("Archiveren"), QStringLiteral("k:\\archiveren\\%1")}};
}

QStringList FolderTemplateLines(const TFolderTemplates& templates)
{
    QStringList lines;
    for (const TFolderTemplate& row : templates)
        lines << row.first + QLatin1Char('=') + row.second;
    return lines;
}

// Splits at the first "=", so a template may hold more of them: "Tekst=k:\a=b" gives the name
// "Tekst" and the template "k:\a=b". A line that starts with "=" has no name and is dropped as
// well. Nothing is trimmed, so spaces around the "=" become part of the name or the template.
TFolderTemplates FolderTemplatesFromLines(const QStringList& lines)
{
    TFolderTemplates templates;
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            templates.append({line.left(eq), line.mid(eq + 1)});
    }
    return templates;
}

QString AppValuesFilePath()
{
    return PathJoin(GetVekAllUsersAppDataPath(), QString::fromLatin1(kAppValuesFileName));
}

TFolderTemplates ReadFolderTemplates(bool* found)
{
    QString text;
    const bool read = ReadSettingsText(AppValuesFilePath(), text);
    // Accepts both line endings; splitting at "\n" alone would leave a "\r" at the end of each
    // template of a Windows file, and so in the paths made from it.
    const TFolderTemplates templates =
        read ? FolderTemplatesFromLines(text.split(QRegularExpression(QStringLiteral("\r?\n"))))
             : TFolderTemplates();
    if (found)
        *found = read;
    return templates.isEmpty() ? DefaultFolderTemplates() : templates;
}

// Searches the whole text instead of its end, because a program template carries its argument
// behind the name, as in "k:\apps\tavocontact.exe %1".
bool IsProgramTemplate(const QString& value)
{
    return value.contains(QLatin1String(".EXE"), Qt::CaseInsensitive);
}

// Changes the templates in place and leaves the names alone. Unlike the lookup in
// FolderTemplateValue, the two special names are compared with their exact case, so a row "index"
// is treated as an ordinary stream.
void FillFolderTemplates(TFolderTemplates& templates, const Tcloud& cloud, const QString& programsFolder)
{
    const QString formula = cloud.DrivePrnrStreamFormule();
    if (formula.isEmpty() || cloud.bestdrive.isEmpty())
        return;
    for (TFolderTemplate& row : templates) {
        if (row.first == QLatin1String("Index")) {
            // With the project above the streams, the index folder is the project's own folder:
            // drive "K:" gives "K:\%1". With any other layout the index is a stream of its own:
            // "K:\Index\%1".
            row.second = cloud.PrnrStream == QLatin1String("\\#PRNR#\\#STREAM#")
                             ? cloud.bestdrive + QStringLiteral("\\%1")
                             : cloud.bestdrive + QStringLiteral("\\Index\\%1");
        } else if (row.first == QLatin1String("Contacten")) {
            QString folder = programsFolder;
            row.second = WithTrailingDelimiter(folder, u'/') + QStringLiteral("Tavocontact.exe %1");
        } else {
            // A formula "K:\#STREAM#\#PRNR#" gives the row "Tekst" the template "K:\Tekst\%1".
            // Only the first of each mark is replaced.
            row.second = ReplaceFirst(ReplaceFirst(formula, kPrnrPlaceholder, QStringLiteral("%1")),
                                      kStreamPlaceholder, row.first);
        }
    }
}

// The first row with the name wins when there are duplicates. Each "%1" in it is replaced:
// "k:\tekst\%1" with project "1234" gives "k:\tekst\1234".
QString FolderTemplateValue(const TFolderTemplates& templates, const QString& name, const QString& project)
{
    for (const TFolderTemplate& row : templates) {
        if (row.first.compare(name, Qt::CaseInsensitive) == 0) {
            // A copy, because replace changes the text it is called on and the row must keep its
            // "%1" for the next project.
            QString value = row.second;
            return value.replace(QLatin1String("%1"), project);
        }
    }
    return {};
}

QString GetArchiefDir(const TFolderTemplates& templates, const QString& prnr)
{
    return FolderTemplateValue(templates, QStringLiteral("archief"), prnr);
}

// Judges the text alone, without looking at the disk. For a drive only the letter and the colon
// count, so "K:" passes; a single leading backslash does not.
bool IsAbsoluteLocation(const QString& path)
{
    if (path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':'))
        return true;
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1Char('/'));
}

// ---- removing ----

QString FolderRemovalRefusal(const QString& folder, const QStringList& roots)
{
    const QString text = folder.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Geen map gekozen");
    if (!IsAbsoluteLocation(text))
        return QStringLiteral("%1 is geen volledige maplocatie").arg(text);
    if (!LocalDirectoryExists(text))
        return QStringLiteral("Map %1 bestaat niet").arg(text);
    // Both sides are compared in their resolved form, so a ".." or a link cannot make a folder
    // elsewhere look as if it lay below a root.
    const QString real = realPath(text);
    for (const QString& root : roots) {
        // A root that is blank, relative or missing is passed over and permits nothing. With no
        // usable root left, the folder is refused.
        if (root.trimmed().isEmpty() || !IsAbsoluteLocation(root.trimmed()) || !LocalDirectoryExists(root))
            continue;
        const QString base = realPath(root);
        // The added "/" keeps the match at a whole folder name: root "/srv/tekst" accepts
        // "/srv/tekst/1234" but neither "/srv/tekst2" nor "/srv/tekst" itself.
        if (real.startsWith(base + QLatin1Char('/')) && real.size() > base.size() + 1)
            return {};
    }
    return QStringLiteral("Map %1 ligt niet onder de ingestelde projectmappen").arg(text);
}

// Does not test where the folder lies: call FolderRemovalRefusal first and go on only when it
// returns an empty text. Any failed move to the trash, for whatever cause, leads to the question
// about deleting for good.
TFolderRemoval RemoveFolderToTrash(const QString& folder, const std::function<bool()>& confirmDelete,
                                   QString& report)
{
    const QString local = LocalPath(folder);
    QString inTrash;
    if (QFile::moveToTrash(local, &inTrash)) {
        if (QFileInfo(inTrash).isAbsolute()) {
            report = QStringLiteral("%1 naar de prullenbak verplaatst").arg(folder);
            return TFolderRemoval::Trashed;
        }
        // Qt 6.4 moves the folder to "./files" of the working folder when it
        // finds no trash: put it back and treat the place as one without.
        const QFileInfo moved(inTrash);
        // From "./files/1234" the folder goes back to its old place, and its note
        // "./info/1234.trashinfo" is removed. The order matters: rmdir takes only empty folders,
        // so "files" and "info" disappear only when nothing else is in them.
        QDir().rename(moved.absoluteFilePath(), local);
        const QDir base(moved.absoluteDir().absoluteFilePath(QStringLiteral("..")));
        QFile::remove(
            base.absoluteFilePath(QStringLiteral("info/") + moved.fileName() + QStringLiteral(".trashinfo")));
        base.rmdir(QStringLiteral("files"));
        base.rmdir(QStringLiteral("info"));
    }
    // Catches a folder that vanished in the meantime or could not be put back above, before the
    // user is asked about deleting something that is not there.
    if (!QFileInfo(local).isDir()) {
        report = QStringLiteral("%1 bestaat niet meer").arg(folder);
        return TFolderRemoval::Failed;
    }
    // Without a callback nobody can agree, so the folder is kept.
    if (!confirmDelete || !confirmDelete()) {
        report = QStringLiteral("%1 niet verwijderd").arg(folder);
        return TFolderRemoval::Kept;
    }
    if (QDir(local).removeRecursively()) {
        report = QStringLiteral("%1 definitief verwijderd").arg(folder);
        return TFolderRemoval::Deleted;
    }
    // removeRecursively goes on past entries it cannot remove, so part of the contents may be gone
    // by now.
    report = QStringLiteral("%1 kon niet (geheel) verwijderd worden").arg(folder);
    return TFolderRemoval::Failed;
}

// ---- copying ----

bool TFolderCopy::Run(const QString& source, const QString& target)
{
    // The results of an earlier run are cleared, so one object can be used for several copies in
    // turn.
    ErrorText.clear();
    Cancelled = false;
    FilesCopied = 0;
    BytesCopied = 0;
    const QString from = LocalPath(source);
    const QString to = LocalPath(target);
    if (source.trimmed().isEmpty() || !QFileInfo(from).isDir()) {
        ErrorText = QStringLiteral("Map %1 bestaat niet").arg(source);
        return false;
    }
    if (target.trimmed().isEmpty() || !IsAbsoluteLocation(target.trimmed())) {
        ErrorText = QStringLiteral("Geen volledige archieflocatie: %1").arg(target);
        return false;
    }
    const QString realFrom = realPath(source);
    const QString realTo = realPath(target);
    // A target equal to or inside the source would mix the copy with its original. From "/p/1234",
    // the target "/p/1234/oud" is refused while "/p/12345" is allowed, thanks to the "/".
    if (realTo == realFrom || realTo.startsWith(realFrom + QLatin1Char('/'))) {
        ErrorText = QStringLiteral("%1 ligt in %2").arg(target, source);
        return false;
    }

    // The files first, so the progress knows the whole.
    QStringList files;
    TFolderCopyProgress progress;
    // Lists files only, hidden ones included, so an empty subfolder is not made in the target.
    // Linked folders are not entered.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
        progress.bytesTotal += it.fileInfo().size();
    }
    progress.filesTotal = static_cast<int>(files.size());
    if (!QDir().mkpath(to)) {
        ErrorText = QStringLiteral("Map %1 kan niet gemaakt worden").arg(target);
        return false;
    }
    const QDir fromDir(from);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (const QString& file : files) {
        // The place below the source is kept: "/p/1234/a/b.txt" becomes "a/b.txt" below the
        // target.
        const QString destination = to + QLatin1Char('/') + fromDir.relativeFilePath(file);
        progress.file = file;
        // Asked before each file as well as after each chunk, so a stop also works in a run of
        // empty files, which have no chunks.
        if (Progress && !Progress(progress)) {
            Cancelled = true;
            ErrorText = QStringLiteral("Gestopt");
            return false;
        }
        // The result is not tested here; if the folder could not be made, opening the partial file
        // below fails and reports it.
        QDir().mkpath(QFileInfo(destination).absolutePath());
        // A partial file of its own, put in place only once complete: an
        // existing archive copy is never left half overwritten. No sync per
        // file: an archive of thousands of small files would crawl.
        const QString partial = destination + QStringLiteral(".tavopart");
        QFile in(file);
        QFile out(partial);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ErrorText = QStringLiteral("%1 kan niet gekopieerd worden naar %2").arg(file, destination);
            return false;
        }
        // Closes and removes the partial file when a copy breaks off midway. Files completed
        // earlier stay in the target and in FilesCopied.
        auto abandon = [&out](const QString& error, QString& errorText) {
            out.close();
            out.remove();
            errorText = error;
        };
        while (true) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            // A negative count is a read error and zero is the end of the file. A write that takes
            // fewer bytes than were read counts as a failure too.
            if (n < 0 || (n > 0 && out.write(buffer.constData(), n) != n)) {
                abandon(QStringLiteral("%1 kan niet gekopieerd worden naar %2").arg(file, destination),
                        ErrorText);
                return false;
            }
            if (n == 0)
                break;
            progress.bytesDone += n;
            BytesCopied += n;
            if (Progress && !Progress(progress)) {
                abandon(QStringLiteral("Gestopt"), ErrorText);
                Cancelled = true;
                return false;
            }
        }
        out.close();
        // Tested after close, since closing flushes the last buffered bytes and a full disk may
        // show only then. The old copy is removed only once that went well, and it has to go first
        // because QFile::rename does not replace an existing file.
        if (out.error() != QFileDevice::NoError ||
            (QFile::exists(destination) && !QFile::remove(destination)) ||
            !QFile::rename(partial, destination)) {
            QFile::remove(partial);
            ErrorText = QStringLiteral("%1 kan niet geschreven worden").arg(destination);
            return false;
        }
        // setFileTime needs an open file, and ReadWrite opens it without emptying it, as WriteOnly
        // would. The time is set last because writing changes it. If this fails, the copy still
        // counts as done.
        QFile written(destination);
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime);
        ++FilesCopied;
        ++progress.filesDone;
    }
    // The closing report, with filesDone equal to filesTotal. Its answer is ignored, as nothing is
    // left to stop; for a folder without files it is the only report.
    if (Progress)
        Progress(progress);
    return true;
}

qint64 FolderSize(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return 0;
    const QString local = LocalPath(folder);
    if (!QFileInfo(local).isDir())
        return 0;
    qint64 total = 0;
    // The same filters as in TFolderCopy::Run, so the sum agrees with the bytesTotal of a copy of
    // the unchanged folder.
    QDirIterator it(local, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QString FolderSizeText(qint64 bytes)
{
    // A double holds whole numbers exactly up to 2^53, about 9 million gigabytes, so the
    // conversion loses no bytes for real folders.
    return FormatFloat(QStringLiteral("#,##0"), static_cast<double>(bytes));
}

// ---- installation check ----

namespace {

void checkGroup(QStringList& lines, QString folder, const QStringList& names)
{
    // The names are joined on directly below, so the folder must end in a delimiter: "K:\apps" and
    // "tavo.ini" give "K:\apps\tavo.ini".
    folder = WithTrailingDelimiter(folder, u'\\', EmptyFolder::GetsDelimiter);
    lines << QStringLiteral("----(%1)").arg(folder);
    for (const QString& name : names) {
        if (LocalFileExists(folder + name))
            lines << QStringLiteral("ok: %1").arg(name);
        else
            lines << QStringLiteral("FAILED:%1 (%2)").arg(name, folder);
    }
}

// Writes the same two line forms as checkGroup for things that are not files of the group's
// folder; where is used only on failure.
void checkItem(QStringList& lines, bool ok, const QString& name, const QString& where)
{
    lines << (ok ? QStringLiteral("ok: %1").arg(name) : QStringLiteral("FAILED:%1 (%2)").arg(name, where));
}

bool libraryPresent(const QString& fileName)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    return QFileInfo::exists(dir + QLatin1Char('/') + fileName);
}

} // namespace

// Appends to the lines and does not clear them first. The order of the calls is the order of the
// report: the checkItem lines have no heading and so belong to the program folder's group above
// them.
void InstallCheckGroups(QStringList& lines, const QString& programFolder, const QString& appsRoot,
                        const QString& templatesRoot, const QStringList& modelFiles)
{
    // The program's folder: its own settings files, then what this platform
    // needs in place of the Windows libraries.
    checkGroup(lines, programFolder,
               {QStringLiteral("language.ini"), QStringLiteral("NL.ini"), QStringLiteral("tavo.ini")});
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/sqldrivers");
    // Either driver name will do, since both serve a MariaDB server; the line names QMARIADB in
    // both cases.
    const bool mariadb = QSqlDatabase::isDriverAvailable(QStringLiteral("QMARIADB")) ||
                         QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"));
    checkItem(lines, mariadb, QStringLiteral("Qt database driver QMARIADB"), plugins);
    // OpenSSL packs its version into this number, major digit first, so 0x10100000 lets 1.1.0 and
    // later pass.
    checkItem(lines, libcrypto::OpenSSL_version_num() >= 0x10100000L,
              QString::fromLatin1(libcrypto::OpenSSL_version(OPENSSL_VERSION)), QStringLiteral("libcrypto"));
    const curl_version_info_data* curl = libcurl::version_info(CURLVERSION_NOW);
    // The pointer is tested before its version text, and curlLoaded then guards the use of that
    // text in the line below.
    const bool curlLoaded = curl && curl->version;
    checkItem(lines, curlLoaded,
              curlLoaded ? QStringLiteral("libcurl %1").arg(QString::fromLatin1(curl->version))
                         : QStringLiteral("libcurl"),
              QStringLiteral("libcurl"));
    const QString pdftk = QStandardPaths::findExecutable(QStringLiteral("pdftk"));
    checkItem(lines, !pdftk.isEmpty(), pdftk.isEmpty() ? QStringLiteral("pdftk") : pdftk,
              QStringLiteral("PATH"));
    const QString theme = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("icons/Adwaita/index.theme"));
    checkItem(lines, !theme.isEmpty(), QStringLiteral("icon theme Adwaita"),
              QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).join(QLatin1Char(';')) +
                  QStringLiteral("/icons"));
    checkItem(lines, libraryPresent(QStringLiteral("libQt6WebEngineCore.so.6")),
              QStringLiteral("libQt6WebEngineCore.so.6"), QLibraryInfo::path(QLibraryInfo::LibrariesPath));

    checkGroup(lines, appsRoot,
               {QStringLiteral("tavo.ini"), QStringLiteral("AppValues.txt"), QStringLiteral("authors.txt"),
                QStringLiteral("htaccess.txt"), QStringLiteral("kostencodes.txt")});
    checkGroup(lines, templatesRoot, QStringList(modelFiles) << QStringLiteral("mail.oft"));
    // The delimiter is added here too, because checkGroup completes only its own copy of the
    // folder and "www\" has to follow one.
    const QString www = WithTrailingDelimiter(templatesRoot, u'\\', EmptyFolder::GetsDelimiter);
    checkGroup(lines, www + QStringLiteral("www\\"),
               {QStringLiteral("panorama.jpg"), QStringLiteral("projectlogo.jpg"),
                QStringLiteral("#bs4index.html"), QStringLiteral("#indexleft.html"),
                QStringLiteral("#BS4index0.html"), QStringLiteral("#home$index.html"),
                QStringLiteral("#indexnavbar.html"), QStringLiteral("#itavomenu.html"),
                QStringLiteral("#sitemap.html"), QStringLiteral("#tavogallery.html"),
                QStringLiteral("#tavoindex.html"), QStringLiteral("#tavomediagallery.html"),
                QStringLiteral("#tavotable.html"), QStringLiteral("#tavotable2.html")});
}

} // namespace tavo
