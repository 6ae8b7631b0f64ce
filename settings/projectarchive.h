#pragma once

// A project's folder set on the file server, made from the folder templates
// of the settings dialog ("name=template" rows in which "%1" stands for the
// project), and the archive of those folders: copying a folder to its
// archive location with progress and a way to stop, removing a folder only
// where that is safe, and folder sizes.
//
// Paths are texts in Windows form ("K:\Tekst\1234"); every file access maps
// them through LocalPath.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class Tcloud;

using TFolderTemplate = QPair<QString, QString>; // name, template
using TFolderTemplates = QList<TFolderTemplate>;

inline constexpr const char* kAppValuesFileName = "AppValues.txt";

// The rows a new installation starts with; row 1 is the index folder, row 2
// a program, rows 3 and further project folders.
TFolderTemplates DefaultFolderTemplates();
// "name=template" lines and back; lines without "=" are left out.
QStringList FolderTemplateLines(const TFolderTemplates& templates);
TFolderTemplates FolderTemplatesFromLines(const QStringList& lines);
// The office's folder list file (AppValues.txt in the all-users data folder).
QString AppValuesFilePath();
// The office's folder list; *found false (and the starting rows) when its
// file cannot be read or holds no row.
TFolderTemplates ReadFolderTemplates(bool* found = nullptr);

// A template that names a program (".EXE" in any case), not a folder.
bool IsProgramTemplate(const QString& value);
// The templates of every row computed anew from the cloud: "Index" the
// cloud's index folder, "Contacten" the contacts program in the program
// folder, any other row the cloud's formula with the project and the row's
// name as stream. A cloud without a formula leaves the rows as they are.
void FillFolderTemplates(TFolderTemplates& templates, const Tcloud& cloud, const QString& programsFolder);
// The template of the row named (ignoring case), "%1" filled; "" when there
// is no such row.
QString FolderTemplateValue(const TFolderTemplates& templates, const QString& name, const QString& project);
// The archive folder of the project: the row named "archief" (ignoring case)
// filled with the number; "" when there is none.
QString GetArchiefDir(const TFolderTemplates& templates, const QString& prnr);

// Whether a path text names an absolute location (drive, share or local root).
bool IsAbsoluteLocation(const QString& path);

// ---- removing ----

// "" when the folder may be removed: an existing folder, named by an
// absolute path, strictly below one of the roots (after resolving "..",
// symbolic links and letter case). Otherwise the reason it may not.
QString FolderRemovalRefusal(const QString& folder, const QStringList& roots);

enum class TFolderRemoval { Trashed, Deleted, Kept, Failed };
// Moves the folder to the trash; where its file system has no trash,
// `confirmDelete` is asked whether to remove it for good. `report` receives
// what really happened.
TFolderRemoval RemoveFolderToTrash(const QString& folder, const std::function<bool()>& confirmDelete,
                                   QString& report);

// ---- copying ----

struct TFolderCopyProgress
{
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    int filesDone = 0;
    int filesTotal = 0;
    QString file; // the file being copied (local path)
};

// Copies every file below a folder into another (folders made as needed,
// existing files replaced only by a complete copy, write times kept). Runs
// on the caller's thread; the progress callback comes between chunks of at
// most 1 MiB and stops the copy when it returns false.
class TFolderCopy
{
public:
    std::function<bool(const TFolderCopyProgress&)> Progress;

    // False on an error or a stop; ErrorText says which.
    bool Run(const QString& source, const QString& target);

    QString ErrorText;
    bool Cancelled = false;
    int FilesCopied = 0;
    qint64 BytesCopied = 0;
};

// The size in bytes of every file below the folder (64-bit); 0 for a
// folder that is not there.
qint64 FolderSize(const QString& folder);
// "#,##0" in the program's number format.
QString FolderSizeText(qint64 bytes);

// ---- installation check ----

// The lines of the installation check for the four folder groups; each
// group starts with "----(<folder>)", each file gives "ok: <name>" or
// "FAILED:<name> (<folder>)". The program folder's group also checks the
// libraries and programs this platform needs.
void InstallCheckGroups(QStringList& lines, const QString& programFolder, const QString& appsRoot,
                        const QString& templatesRoot, const QStringList& modelFiles);

} // namespace tavo
