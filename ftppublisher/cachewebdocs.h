#pragma once

// The server-date cache webdocsindex.ini: the modification dates of the files
// in the project's documents folder on the server, as the last upload run
// found them, and the rows of the "Laatste update" page that show them.
//
//   [Createdby]  Program, Project, LocalDatetime (now, ISO 8601 UTC)
//   [Filedates]  <file name>=<server date, ISO 8601 UTC>

#include "foundation/datetime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tavo {

class TPaths;

// Where the publisher's texts go: the status memo (a time-stamped line), the
// status bar, the procedure trace, the trace hook and the progress bar. The
// publisher window connects to the signals; a text nobody connected to is
// dropped.
class TUploadOutput : public QObject
{
    Q_OBJECT

public:
    void StatusLog(const QString& text) const { emit statusLog(text); }
    void StatusBar(const QString& text) const { emit statusBar(text); }
    void ProcedureLog(const QString& text) const { emit procedureLog(text); }
    void LogDebug(const QString& text) const { emit logDebug(text); }
    void Progress(int maximum, int position) const { emit progress(maximum, position); }

signals:
    void statusLog(const QString& text) const;
    void statusBar(const QString& text) const;
    void procedureLog(const QString& text) const;
    void logDebug(const QString& text) const;
    void progress(int maximum, int position) const;
};

// One entry of the server's documents folder listing: the file name and its
// modification text as the listing gives it.
struct TServerDocEntry
{
    QString name;
    QString modified;
};

inline constexpr const char* kFiledatesSection = "Filedates";

class TWebDocsCache
{
public:
    // The grid's rows, "name=date" each (ValueListEditorDocs).
    QStringList rows;

    // Replaces the rows by the [Filedates] lines of the file when it exists;
    // otherwise the rows stay as they are. True when the file was read.
    bool ValueListEditorDocsread(const QString& AIniFile);

    // The recorded server date (UTC) of the file: the row of the file name
    // without folder (the part after the last "\" or ":"; a "/" does not
    // separate), names compared ignoring case. False when there is no such
    // row or its date cannot be read.
    bool ServerDateUtc(const QString& Afilename, TDateTime& utc) const;
    // The same date in local time; 0 when there is none.
    TDateTime ValueListEditorDocsGetDateTime(const QString& Afilename) const;

    // "Load from Publ" and "Save to Publ": the rows from or into [Filedates]
    // of the cache file, only when it exists; otherwise the timed message
    // "Could not find file %s in Directory %s" (cache file, publication
    // folder) and false. Saving adds or replaces one key per row.
    bool LoadFromPubl(const QString& AIniFile, const QString& APublFolder);
    bool SaveToPubl(const QString& AIniFile, const QString& APublFolder, const TUploadOutput& out) const;

private:
    // The first row of every name (folded case), made on the first look-up
    // after the rows changed: a run looks up every file of its list. It
    // shares the rows it was made of; a change to them detaches them.
    struct NameIndex
    {
        QStringList rows;
        QHash<QString, qsizetype> first;
    };
    mutable NameIndex m_index;
    // The file the rows were read from last, its bytes then, and the rows
    // (shared: a change to them detaches them).
    struct LastRead
    {
        QString file;
        QByteArray bytes;
        QStringList rows;
    };
    LastRead m_read;
};

// Writes the cache file anew from a fresh listing of the server's documents
// folder (ListserverDocsLogWrite): [Createdby] with the program, the project
// and now, then one [Filedates] key per listed file. Entries whose name has
// no "." or whose first "." is among its first three characters are skipped,
// and so are names that cannot be an ini key (holding "=" or starting with
// "[" or ";"). A modification text that is no ISO 8601 date is read once more
// with "-" replaced by "." in the program's date format; when that fails too
// the status memo gets "Error converting %s (%s) to Serverdatetimestr=%s" and
// the file gets no row. The file is replaced as a whole (atomically). False
// with a status memo line when it cannot be written.
bool ListserverDocsLogWrite(const QString& AIniFile, const QString& AProgram, const QString& AProject,
                            const QList<TServerDocEntry>& AListing, const TUploadOutput& out);
// The end of every upload run: ListserverDocsLogWrite into the project's
// webdocsindex.ini (GetWebDocsIndexIni of `paths`) for this program and the
// project of `paths`, from the listing the caller has just read of the
// server's documents folder.
bool ListViewDocsWrite(const TPaths& paths, const QList<TServerDocEntry>& AListing, const TUploadOutput& out);

} // namespace tavo
