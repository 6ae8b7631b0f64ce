#pragma once

// The folders of the current project's streams on the storage locations
// (clouds), with the correspondent subfolder of a record, and the folders the
// folder panel can show. Widget-free: the main window passes in what it
// knows (stream label, record panel's `aan`, cloud in use).

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class TCurrentProject;
class TMyclouds;
class TProgramSettings;
class UserInteraction;

// The row of the correspondent in the record panel of a document register.
inline constexpr int kPanelRowAan = 7;

// `folder` + the subfolder named `aan` (with a trailing delimiter) when such
// a folder exists there (in any letter case; the name on disk is used);
// otherwise `folder` as given. A name that is empty, "." or "..", or holds a
// path separator or a drive colon, never leaves the folder: the folder is
// returned.
QString CorrespondentSubdir(const QString& folder, const QString& aan);

// What the folder of the current record depends on.
struct TStreamFolderState
{
    QString tabname;    // the stream label ("Ingekomen", "Uitgegaan", ...)
    QString stream;     // the current project's stream
    QString prnr;       // the current project number
    QString aan;        // the record panel's `aan` value
    int cloudIndex = 0; // the cloud in use; 0 or less: the default cloud
};

// The folder into which a document of the current record is filed, with its
// correspondent subfolder (see CorrespondentSubdir), on the roots and clouds
// of `settings`. `targetPrnr` only serves the log line. Writes the
// diagnostic log lines.
QString ProjectSubdirOf(const TStreamFolderState& state, TProgramSettings& settings,
                        const QString& targetPrnr);

// The folder of a stream root for a project, with the correspondent
// subfolder. An empty root means the incoming root on the incoming tab and
// the outgoing-text root (GetRootSearch) on every other tab.
QString ProjectStreamSubdirOf(const TStreamFolderState& state, TProgramSettings& settings,
                              const QString& streamRoot, const QString& prnr);

// ---- the folder panel's source box ----
inline constexpr int kFolderSourceCount = 10;
// The ten items, in order.
QStringList FolderSourceItems();

// The index root resolved for the current project with its stream
// (TCurrentProject::StreamPath, which tells a move to another cloud); the
// root itself when that is empty.
QString PerhapsSubdir(const QString& root, TCurrentProject& project);

// The folder of item `index` for the current project, the user's import
// folder and the index root of `settings`; -1 (or any index out of range)
// acts as item 0. Item 4 raises what GetDownloadsFolder raises.
QString FolderSourceFolder(int index, TCurrentProject& project, TProgramSettings& settings);

// "Create MyProjects": shows "Map \"<path>\" bestaat al" when the folder
// exists; otherwise asks, creates it and its parents on Yes and shows a
// creation error. True when the folder was created.
bool MyProjectsFolderCreate(const QString& path, UserInteraction& ui);

} // namespace tavo
