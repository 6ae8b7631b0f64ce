#pragma once

// The upload list: the local files a publishing run sends to the web server,
// each with its server name, its size and last-write time and the date the
// server has of it. The publisher window shows `view` in ListViewFilenames;
// everything here works on that data, so it runs without a window or a
// connection. PublRemote.ini carries the list between the main program and
// the publishing program:
//
//   [Createdby]   Program, Project, Datetime (now, ISO 8601 UTC)
//   [Webserver]   Root = the server location
//   [Files]       ItemCount
//   [UploadFiles] Item0 .. Item<ItemCount-1> = TUploadlistitem::IniValue

#include "ftppublisher/cachewebdocs.h"
#include "ftppublisher/uploaditem.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavo {

class TPaths;

inline constexpr const char* kTavoportIniName = "Tavoport.ini";
inline constexpr const char* kTavoportSection = "publiceren";

class TUploadList
{
public:
    TUploadListView view;
    TUploadOutput out;

    qint64 TotalKBytesToUpload = 0;
    qint64 SelectedKBytesToUpload = 0;
    // The trace line of the last item of the latest selection (for the log window).
    QString LastSelectTrace;

    int Count() const { return view.rows.size(); }
    int SelectedCount() const;
    int CheckedCount() const;

    void UploadlistClear();
    // Adds the file unless the same source with the same target is there:
    // "$" in the target becomes "/"; nothing is added for an empty target, a
    // source file that does not exist, or a target that would leave the
    // project's server folder (a drive, a leading "/" or a ".." component,
    // reported in the status memo). True when a row was added.
    bool UploadlistAdd(const QString& Asource, const QString& ATarget);
    // UploadlistAdd for every entry, with its file name (after the last "\",
    // "/" or ":") as target. The number of rows added.
    int UploadListAddFileNameList(const QStringList& AFilenameList);

    // Kilobytes of row i: bytes / 1024 rounded to the nearest, halves to
    // even; 0 for an empty or unreadable size cell.
    qint64 ItemKBytes(int Index) const;
    // Refreshes size and time cells from the files that exist and sums the
    // kilobytes (all rows, selected rows); rows of missing files keep their
    // cells and do not count. Returns TotalKBytesToUpload.
    qint64 CalculateFilesizes();

    // Writes the file anew (atomically). False, with a status memo line,
    // when it cannot be written.
    bool UploadListSaveTo(const QString& AIniFile, const QString& AProgram, const QString& Aprnr,
                          const QString& AServerRoot);
    // The project's PublRemote.ini (GetPublRemoteIni of `paths`), written by
    // this program for the project Aprnr.
    bool UploadListSave(const TPaths& paths, const QString& Aprnr, const QString& AServerRoot);
    // Empties the list and reads the file. ARoot takes [Webserver] Root when
    // the file has it. Rows of files that no longer exist are left out.
    // Damaged lines, targets that would leave the server folder and lines
    // missing below ItemCount are reported in the status memo; the other
    // lines are read all the same. False when the file does not exist.
    bool UploadListLoadFrom(const QString& AIniFile, QString& ARoot);
    // The files of the last list read that were gone by then: they are not
    // on the list and are not published.
    QStringList MissingOnLoad;
    // The project's PublRemote.ini (GetPublRemoteIni of `paths`).
    bool UploadListLoad(const TPaths& paths, QString& ARoot);

    // The selection rule: reads the cache file into `cache`, writes each
    // row's server date (UTC) into its server time cell and selects and
    // ticks the row unless the server date lies a full day or more after
    // the local time; otherwise the row is deselected and keeps its check
    // mark. A row without a readable local time is selected. Returns the
    // number of selected rows.
    int ListViewFilenamesSelectNewer(TWebDocsCache& cache, const QString& ACacheFile);
    // The same with the project's webdocsindex.ini (GetWebDocsIndexIni of `paths`).
    int ListViewFilenamesSelectNewer(TWebDocsCache& cache, const TPaths& paths);

    // Ticking or unticking row i by hand: its selection follows.
    void ListViewFilenamesItemChecked(int i, bool checked);
    // "&Wis uit verzendlijst": removes the selected rows, last first.
    void ActionListDelItemExecute();
    // "Lijst Legen".
    void ActionDeleteAllExecute();
    // Renames columns 3 and 4 to "Localtime" and "Servertime" and rewrites
    // both time cells as "yyyymmdd hh:nn:ss" (cells that are no ISO text stay).
    void ActionConvertToDTExecute();

    // "Bestanden export": copies every row's file into the folder under its
    // target (printable ASCII only, sub-folders made as needed) and writes
    // Tavoport.ini there with the copied rows, their captions relative to the
    // folder. A copied row's caption becomes the copy's path; a row whose
    // copy fails or whose target would leave the folder is reported and
    // keeps its caption. The number of files copied; -1 when the list file
    // cannot be written.
    int ActionSaveToDiskExecute(const QString& AFolder, const QString& AServerRoot);
    // "Bestanden import": fills the list from Tavoport.ini of the folder,
    // captions prefixed with the folder; ARoot takes the stored location.
    // Captions or targets that would leave the folder are reported and left
    // out. False, list unchanged, when the file is missing or unreadable.
    bool ActionFilesImportExecute(const QString& AFolder, QString& ARoot);

    // While one lives, UploadlistAdd finds the rows already there through an
    // index made once, instead of comparing with every row: for runs that
    // queue thousands of files (a theme page). The list must change only
    // through UploadlistAdd while it lives.
    class AddingMany
    {
    public:
        explicit AddingMany(TUploadList& list);
        ~AddingMany();
        AddingMany(const AddingMany&) = delete;
        AddingMany& operator=(const AddingMany&) = delete;

    private:
        TUploadList& m_list;
    };

private:
    int m_addingMany = 0;
    QHash<QString, qsizetype> m_rowKeys; // source and target of every row to its index, while adding many
};

} // namespace tavo
