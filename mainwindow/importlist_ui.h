#pragma once

// The import list (ListViewDrop) beside the grid and its two-press filing:
// files dropped on the list (or chosen through its menu) wait there; the
// first press of "Import" appends a register record with the values
// proposed from the file and the record before, which the user completes
// in the record panel; the second press ("Confirm") files the file: number,
// record and the register-named copy in one step, the source put on the
// deletion list. "Annuleren" drops the prepared record.

#include "mainwindow/decompose.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace tavo {

class Dataset;
class TDocumentList;
class TDocumentNames;
class TRecordPanel;

struct TImportServices
{
    std::function<QString()> Tab;             // the stream label
    std::function<Dataset*()> Query;          // the main query (QueryTavo)
    std::function<QSqlDatabase()> Database;   // its connection
    std::function<QString(const QString&)> ProjectFolder; // the folder a new document of the project goes into
    std::function<void(const QString&)> Status;
    // Runs the stream's query again (after a record was filed).
    std::function<void()> Refresh;
    std::function<void()> ShowRecordFiles;
    // Shows the incoming ("Ingekomen") or outgoing register.
    std::function<void(bool incoming)> ShowStream;
    // A new file of the current record into the file index.
    std::function<void(const QString&)> IndexAddFile;
};

class TImportList : public QObject
{
    Q_OBJECT
public:
    TImportList(TImportServices services, TDocumentNames& names, TRecordPanel& panel, TDocumentList& docs,
                QWidget* parent);

    QListWidget* ListViewDrop() const { return m_list; }
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* CancelButton() const { return m_cancel; }
    QAction* ActionImportHashed() const { return m_hashed; }
    // On while the decomposition dialog was last closed with OK: each filed
    // file is decomposed into the record's values.
    QAction* ActionImportBulkSelectie() const { return m_bulk; }

    // "Bestandsnaam ontleding definïeren": the dialog on the selected file.
    void MenuFileDecomposeClick();
    // "Zoek en vervang": edits the captions (the subjects to be) of the
    // selected items; nothing without a selected item.
    void ActionSearchAndReplaceExecute();
    // "Extra Bestand bijvoegen": the selected file joins the current record.
    void ActionAddFileToGrid();
    // Forwarding: the files go onto the list, the other document stream is
    // shown and a record prepared with the values of the record forwarded
    // (all but its number); "Confirm" then files the first file.
    void ActionDocumentFwdExecute(const QStringList& files);


    // Adds an existing file once (a file listed already is skipped).
    void ListViewDropAdd1File(const QString& file);
    QStringList Files() const;
    // The click of the import button: prepare, then file.
    void CopyIngekomen();
    // "Import Bulkselectie": files every selected item in turn, in list
    // order. An item that cannot be filed stays on the list, selected, with
    // its reason as tooltip, and the walk goes on; the items left are shown
    // with their reasons at the end.
    void ActionImportBulkSelectieExecute();
    // "Maak Submap": the sub-folder named in the folder box below the
    // project's incoming (Ingekomen) or text (Uitgegaan) folder; the box is
    // refilled with the incoming folder's sub-folders.
    void ActionFoldersCreateSubExecute();
    void SetFolderBox(QComboBox* box) { m_dirs = box; }
    // The reason an item could not be filed by the last bulk walk; empty
    // for an item not tried or filed.
    QString ItemReason(int row) const;
    void BitBtnCancelDragDropClick();
    // The files chosen in a file dialog go onto the list.
    void AddFilesFromDialog();

private:
    bool prepare();
    void fileSelected();
    QString selectedFile() const;
    void setWaiting(bool waiting);
    void status(const QString& text);
    // A filing error: shown to the user, or during a bulk walk kept as the
    // reason of the item being filed.
    void report(const QString& error);

    TImportServices m_services;
    TDocumentNames& m_names;
    TRecordPanel& m_panel;
    TDocumentList& m_docs;
    QListWidget* m_list = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_cancel = nullptr;
    QAction* m_hashed = nullptr;
    QAction* m_bulk = nullptr;
    QAction* m_decompose = nullptr;
    TDecomposeIndexes m_indexes;
    QString m_tree; // the ignored path chosen on the dialog's sample
    QComboBox* m_dirs = nullptr;
    bool m_decomposing = false; // the decomposition dialog was closed with OK
    bool m_walking = false;
    QString m_failure;    // the reason the current walk item failed
    QString m_lastStatus; // the last status line given
};

} // namespace tavo
