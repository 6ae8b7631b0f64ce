#pragma once

// What the project selection, the handlers of the main query and the stream
// features ask of the
// list of the current record's files (ListViewOpen) and of the project's
// file index behind it. The main window hands them the small object that
// owns both; tests plug in a fake. Every call returns at once.

#include <QString>
#include <QStringList>

namespace tavo {

class RecordFileServices
{
public:
    virtual ~RecordFileServices() = default;

    // The files of the current record (ActionSearchDoc: on a document stream
    // in the file index, on the drawing stream in the publication folder)
    // put into ListViewOpen. Returns how many were found, or -1 when the
    // window cannot tell (no file index): then nobody may assume the record
    // has no files.
    virtual int ActionSearchDoc() = 0;
    // The captions (full paths) of ListViewOpen; the selected one (-1: none).
    virtual QStringList RecordFiles() const = 0;
    virtual int RecordFileSelected() const = 0;
    virtual void SelectRecordFile(int index) = 0;
    virtual void ListViewOpenSelectAll() = 0;
    // After the user confirms, the selected files of ListViewOpen go to the
    // trash; files the user keeps stay in the list.
    virtual void ListviewOpenDeleteSelected(bool confirm) = 0;
    // Rebuilds the file index of the current project.
    virtual void TreeviewFilesReread(bool all) = 0;
    // Empties the file index; the number of its nodes.
    virtual void TreeviewFilesReset() = 0;
    virtual int TreeviewFilesCount() const = 0;
    // Builds the index when it is empty and the grid is limited to the
    // current project; `must` is reported only.
    virtual void CheckTreeviewfilesOK(bool must) = 0;
    virtual void ListViewOpenReset() = 0;
    virtual void SetRecordFilesVisible(bool visible) = 0; // ListViewOpen
    virtual void ShowRecordFiles(bool mustFind) = 0;
    // A file made for the record (a deciphered report) added to the file index.
    virtual void TreeviewFilesAddFile(const QString& fileName) = 0;
    // How many times ShowRecordFiles has listed the record's files so far: a
    // step that sees it change knows they were just listed for the record
    // and the location in use. A list that does not count stays at 0.
    virtual int RecordFilesListings() const { return 0; }
    // The files of the current record: of a document in the file index, of a
    // drawing in the publication folder.
    virtual void FindDocsInTreeviewfiles() = 0;
    virtual void FindDrawingsInPubl() = 0;
};

} // namespace tavo
