#pragma once

// The document list under the grid (ListViewOpen): one row per file of the
// current record with where it lies (an icon per storage location) and
// whether the portal publishes it (a check box), and the commands on those
// files: open (with the desktop's program), open with, rename, swap between
// source and publication folder, move to a storage location, copy for
// re-use, show in the file manager, a desktop link, to the trash. Below it
// the deletion list (ListViewTrash), where sources wait that may be thrown
// away after an import.

#include "mainwindow/doclist.h"
#include "mainwindow/recordfiles.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tavo {

class TRecordFileList;
class TProgramSettings;
class TWindowStatus;
class TDocListView;

// What the document list asks of the window around it.
class DocumentListWindow
{
public:
    // Makes the storage location the user's current one.
    virtual void ThisUserSetCloud(int index) = 0;
    // The files of the grid's selected records (the current one when none is
    // selected), each with its record's correspondent (`aan`).
    virtual QList<QPair<QString, QString>> SelectedRecordFiles() const = 0;
    // Loads a collection tree file as the collection, once the open one may
    // be replaced; false when the open one was kept.
    virtual bool OpenCollectionFile(const QString& file) = 0;

protected:
    ~DocumentListWindow() = default;
};

class TDocumentList : public QObject
{
    Q_OBJECT
public:
    // Builds both lists as children of `parent` (the caller lays them out).
    // `settings`: the project folders the files are marked by, and the
    // user's Tavoport, where "Kopie" copies to.
    TDocumentList(TRecordFileList& files, TWindowStatus& status, TProgramSettings& settings,
                  DocumentListWindow& window, QWidget* parent);
    ~TDocumentList() override;

    QTreeWidget* ListView() const;
    QWidget* TrashPanel() const { return m_panelTrash; }

    // ---- the document list ----
    // The rows replaced by the items, marked, fitted; the newest (last) file
    // is the current and only selected one.
    void ListViewOpenFill(const QList<TRecordFileItem>& items);
    void ListViewOpenReset();
    // Appends one file (no test for duplicates); a missing file adds nothing.
    void ListViewOpenAdd1File(const QString& file);
    void ListviewOpenFit();
    // Sorts by date and sets the check boxes from the record's "p" flag.
    void ListviewOpenCheckStates();
    QStringList ListviewOpenCheckedToList();
    int ListViewOPenFindIndex(const QString& file) const;
    QStringList Files() const;
    QStringList SelectedFiles() const;
    QString CurrentFile() const;
    int SelectedIndex() const;
    void SelectIndex(int index);
    void SelectAll();
    // Sort key: 0 by full path, else by date (newest last).
    void SortBy(int key);

    // ---- commands on the selected file ----
    // Opens one file with the desktop's program (collection files and report
    // queries inside the program).
    void OpenFilename(const QString& file);
    void ListViewOpenDblClick();
    void DocsOpenWithClick();
    void ActionDocRenameExecute();
    bool DocSwap();
    bool DocMoveToCurrentCLoud(const QString& source);
    void DocsOpenFolderClick();
    void DocsLinkToDesktopClick();
    // The selected files on the clipboard as a file list.
    void DocsCopyToClipboardClick();
    // The caption of the selected file on the clipboard as text.
    void CopyFilenameToClipboardClick();
    // Copies the record's files (no PDF) into the user's Tavoport folder
    // under their name after "__", never over an existing file.
    void ActionDocumentCopyExecute();
    // After the user confirms (when asked), the selected files go to the
    // trash; a folder without trash asks before deleting for good. Each
    // file left in place is named on the status line. "naar Prullenbak" of
    // the list's menu asks per file and lists the record's files anew from
    // the reread index; a register row's deletion keeps the list as it is.
    enum class AfterDelete { KeepList, ListAnew };
    void ListviewOpenDeleteSelected(bool confirm, AfterDelete then = AfterDelete::KeepList);
    // "Bestanden verplaatsen": the selected records' files into the folder
    // of their correspondent below the project folder.
    void ActionFilesMoveExecute();
    // The storage location chosen in the storage-location menu.
    void ThisUserSetCloud(int index);

    // ---- the deletion list ----
    // Lists the file ticked for deletion (an item for the same file is
    // replaced); a missing file adds nothing.
    void ListViewTrashAdd(const QString& file);
    QStringList TrashFiles() const;
    // Every item of the deletion list selected.
    void ListViewTrashSelectAll();
    void ListViewTrashDeleteFiles();
    void ListViewTrashClearClick();
    void ListViewTrashFit();

    QMenu* PopupMenuDocs() const { return m_popupDocs; }
    QMenu* PopupMenuServer() const { return m_popupServer; }
    QMenu* PopupMenuTrash() const { return m_popupTrash; }

signals:
    // The files of the document list changed (filled, emptied, one added,
    // removed, renamed or moved).
    void filesChanged();
    // A file for the preview: Alt-click, a report query (.sql, and .sqlx
    // from the list's double click).
    void previewRequested(const QString& file);
    // A copy for re-use was made in the Tavoport folder (for the import list).
    void copiedForImport(const QString& file);
    // "Kopieer bestanden naar Tavoport": the selected files copied for a
    // new import (the import list does it, never over a file there).
    void copyToTavoportRequested(const QStringList& files);
    // "Doorsturen": the record's files filed as a new record of the other
    // document stream.
    void forwardRequested(const QStringList& files);

private:
    friend class TDocListView;
    void buildDocumentList(QWidget* parent);
    void buildTrashList(QWidget* parent);
    QTreeWidget* trashList(); // makes the list when it is not made yet
    QAction* action(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                    const std::function<void()>& run);
    void listViewOpenClick(QTreeWidgetItem* item, int part);
    void itemCheckChanged(QTreeWidgetItem* item);
    void setItemState(QTreeWidgetItem* item, int state);
    int itemState(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* selectedItem() const;
    TDocRoots roots() const;
    QString recordP() const;
    // One file's row, with the roots and the record's "p" flag it is marked by.
    void addFileRow(const QString& file, const TDocRoots& r, const QString& recordP);
    void status(const QString& text);
    void sortItems();
    void moveDone(QTreeWidgetItem* item, const QString& target);

    TRecordFileList& m_files;
    TWindowStatus& m_status;
    TProgramSettings& m_settings;
    DocumentListWindow& m_window;
    TDocMover m_mover;
    TDocListView* m_list = nullptr;
    QWidget* m_panelTrash = nullptr;
    QTreeWidget* m_trash = nullptr; // made when the first file is put on it
    QMenu* m_popupDocs = nullptr;
    QMenu* m_popupServer = nullptr;
    QMenu* m_popupTrash = nullptr;
    int m_sortKey = 0;
    bool m_filling = false;
};

} // namespace tavo
