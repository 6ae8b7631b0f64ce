#pragma once

// The list of the current record's files (ListViewOpen) and the file index
// of the current project behind it: which files a document or drawing row
// owns, the list filled with them, and the index read again when the
// project, the stream or the files change.

#include "database/recordfileservices.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavo {

class TCurrentProject;
class TPaths;
class TProgramSettings;
class TDatamoduleTavo;
class TDocumentList;
class TTavoDoc;
class TFileIndex;
class TGridSelection;
class TStreams;
class TWindowStatus;
struct TRecordKey;

class TRecordFileList : public QObject, public RecordFileServices
{
    Q_OBJECT
public:
    // `datamodule` (may be null) holds the main query whose current row is
    // the record; `status` shows the index's progress; `project` is the
    // project whose files they are.
    // `settings`: expert mode and the clouds the file index is read from.
    TRecordFileList(TDatamoduleTavo* datamodule, TWindowStatus& status, TCurrentProject& project,
                    TProgramSettings& settings);
    ~TRecordFileList() override;
    TRecordFileList(const TRecordFileList&) = delete;
    TRecordFileList& operator=(const TRecordFileList&) = delete;

    // The list widget, once the window has built it; the stream switching
    // once it is there (it tells the stream and the project limit).
    void Attach(TDocumentList* list);
    void SetStreams(TStreams* streams) { m_streams = streams; }
    // The grid selection that carries the record's files from now on.
    void SetSelection(TGridSelection* selection);

    TFileIndex& Index() const { return *m_index; }
    // The project whose files are listed.
    TCurrentProject& Project() const { return m_project; }
    // The run's settings it reads its folders of.
    TProgramSettings& Settings() const { return m_settings; }
    // The folders of the current project.
    TPaths Paths() const;
    TDocumentList* DocumentList() const { return m_list; }
    // The current stream's name (its label) and the stream of its folders.
    QString Tab() const { return tabname(); }
    QString Stream() const;
    // The current row of the main query as a document record; false when
    // there is none.
    bool CurrentDoc(TTavoDoc& record) const;

    // ---- the file index ----
    void TreeviewFilesReset() override;
    int TreeviewFilesCount() const override;
    void CheckTreeviewfilesOK(bool must) override;
    void TreeviewFilesRebuild();
    // The window was re-activated: the index may be out of date.
    void CheckTreeviewfilesHasChanged();
    void TreeviewFilesAddFile(const QString& fileName) override;
    void TreeviewfilesDeleteFile(const QString& fileName);
    // The current project's history folder on the cloud in use.
    QString TreeviewFilesHistoryRoot() const;
    // Adds the history copies of the drawing with the GUID in the author's
    // folder of the current project's history folder to the list; an empty
    // author or an author without folder is reported to the user.
    void FindHistoryInTreeviewfiles(const QString& author, const QString& guid, QStringList& list);

    // ---- the list ----
    void ListViewOpenReset() override;
    void SetRecordFilesVisible(bool visible) override;
    // The files of the current row on a document or drawing stream.
    void ShowRecordFiles(bool mustFind) override;
    int RecordFilesListings() const override { return m_listings; }
    void FindDocsInTreeviewfiles() override;
    void FindDrawingsInPubl() override;

    // The full path of the list's current file; "" for none.
    QString CurrentFile() const;

    // The files of the current row of any project: an index of just the
    // row's files in its project's publication, incoming and text folders
    // (documents), or its drawing folder; the index is emptied afterwards.
    void SearchDirect();
    // Empties the index and roots it at the project's three folders, each
    // holding only the document's files.
    void IndexForDirectSearch(const QString& prnr, const QString& nummer);

    // ---- RecordFileServices ----
    int ActionSearchDoc() override;
    QStringList RecordFiles() const override;
    int RecordFileSelected() const override;
    void SelectRecordFile(int index) override;
    void ListViewOpenSelectAll() override;
    void ListviewOpenDeleteSelected(bool confirm) override;
    void TreeviewFilesReread(bool all) override;

signals:
    // Without a register there are no files to list: the manual's demo
    // videos instead.
    void demoVideosRequested();

private:
    QString tabname() const;
    // The document list's files handed to the selection as they change.
    void followFiles();
    void showDocuments(bool mustFindFiles);
    void showDrawings(bool mustFindFiles);
    // The lookup fields of the current row of the main query; false when
    // there is no current row.
    bool currentRecordKey(TRecordKey& key) const;
    // The current record's files; false when the list cannot tell which
    // they are (no row, or an index of another project).
    bool currentRecordFiles(bool mustFindFiles, QStringList& files);

    TDatamoduleTavo* m_datamodule;
    TWindowStatus& m_status;
    TCurrentProject& m_project;
    TProgramSettings& m_settings;
    TStreams* m_streams = nullptr;
    TGridSelection* m_selection = nullptr; // owned by the window
    TDocumentList* m_list = nullptr;       // owned by the window
    std::unique_ptr<TFileIndex> m_index;
    int m_listings = 0;
};

} // namespace tavo
