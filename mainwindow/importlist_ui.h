#pragma once

// The import list (ListViewDrop) beside the grid and its two-press filing:
// files dropped on the list (or chosen through its menu) wait there; the
// first press of "Import" appends a register record with the values
// proposed from the file and the record before, which the user completes
// in the record panel; the second press ("Confirm") files the file: number,
// record and the register-named copy in one step, the source put on the
// deletion list. "Annuleren" drops the prepared record.

#include "foundation/datetime.h"
#include "mainwindow/decompose.h"

#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tavo {

class Dataset;
class TDocumentList;
class TDocumentNames;
class TRecordFileList;
class TRecordPanel;
class TUserSettings;

// What the import list and the new documents read of the main window; the
// window's panels implement it.
class ImportWindowParts
{
public:
    // The stream the grid shows (its label).
    virtual QString StreamLabel() const = 0;
    // The main query (QueryTavo) and its connection; null and invalid
    // without a database.
    virtual Dataset* StreamQuery() const = 0;
    virtual QSqlDatabase StreamDatabase() const = 0;
    // The folder a new document of the project goes into.
    virtual QString ProjectFolder(const QString& prnr) const = 0;
    // True while the text-search box has the keyboard focus.
    virtual bool TextSearchHasFocus() const = 0;
    // The search label LabelZoek: the selected project ("1001 Woonhuis").
    virtual QString LabelZoek() const = 0;
    // The current contact of the contacts pane by column name; empty: none.
    virtual QVariantMap CurrentContact() const = 0;
    // The address in the browser page's address box.
    virtual QString BrowserUrl() const = 0;
    // The values (tab-joined) the next new register record takes from the
    // record a file was dropped on; empty: the usual proposal.
    virtual void SetDropTargetText(const QString& text) = 0;

protected:
    ~ImportWindowParts() = default;
};

class TImportList : public QObject
{
    Q_OBJECT
public:
    // `files`: the current record's files (shown again, a filed file added
    // to the index); `user`: the user's settings (the Tavoport and scans
    // folders, the remembered import choices).
    TImportList(ImportWindowParts& window, TRecordFileList& files, TDocumentNames& names, TRecordPanel& panel,
                TDocumentList& docs, TUserSettings& user, QWidget* parent);

    // Two columns: "Import Files" (the caption, a tick box in front) and
    // "Datum" ("yyyyMMdd HH:mm:ss" of the last change).
    QTreeWidget* ListViewDrop() const { return m_list; }
    QMenu* PopupMenuDragDrop() const { return m_menu; }
    QPushButton* TavoPortButton() const { return m_port; }
    QCheckBox* AutoImportBox() const { return m_auto; }
    QAction* ActionFileDecompose() const { return m_decompose; } // "MenuFileDecompose"
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* CancelButton() const { return m_cancel; }
    // "Meer" (MenuImportMore), the last entry of the import menu: what
    // hands over to other parts of the window.
    QMenu* MoreMenu() const { return m_more; }
    QAction* ActionImportHashed() const { return m_hashed; }
    // On while the decomposition dialog was last closed with OK: each filed
    // file is decomposed into the record's values.
    QAction* ActionImportBulkSelectie() const { return m_bulk; }
    // Whether the decomposition names a part for the project, the author
    // or the date.
    bool DecompositionDefined() const
    {
        return m_indexes.prnr >= 0 || m_indexes.aut >= 0 || m_indexes.date >= 0;
    }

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

    // Adds an existing file once (a file listed already is skipped);
    // `withExtension` makes the caption the whole file name (a file
    // dropped from the desktop), else the name without extension.
    void ListViewDropAdd1File(const QString& file, bool withExtension = false);
    void ListViewDropAddFiles(const QStringList& files);
    // Adds the file (as ListViewDropAdd1File) and makes it the current item.
    void AddSelectedFile(const QString& file);
    // A file put on the list to be filed anew: added, made the only selected
    // item, and the import button offers "Import" (unless a record already
    // waits for "Confirm", which stays).
    void Import1file(const QString& file);
    QStringList Files() const;
    QStringList SelectedFiles() const;
    // Index of the first selected item (made current); -1 for none.
    int ListViewDropFindFirstSelected();
    QString ListViewDropFilename() const;
    // The caption (the subject to be) and the tick of an item.
    QString Caption(int row) const;
    bool Ticked(int row) const;
    void SetTicked(int row, bool on);

    // ---- sorting ----
    // A header click at x (list coordinates) on `column`: closer than 10
    // pixels to the left edge sorts on the full path (column -1); the same
    // column again turns the direction.
    void ListViewDropColumnClick(int column, int x = 10);
    // "Sorteer": on the full path, ascending.
    void ActionDragdropListSortFilename();
    int SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }

    // ---- emptying ----
    // "Selectie legen": the selected items leave the list, their files
    // untouched; the ticked ones go to the trash only when the user agrees,
    // else they too only leave the list.
    void ActionEmptyDragDropListbox();
    // "Verplaats naar Wislijst": the selected items to the deletion list.
    void ListViewDropFilesToTrash();
    // Opens the selected file with the desktop's program.
    void ListViewDropDblClick();
    // Status line: file, date, size.
    void ListViewDropSelectItem();
    // Copies files into the user's Tavoport folder under their name after
    // "__", never over a file there; each copy made is listed. The status
    // says "Copied n/m to Tavoport" after each file. Returns the copies.
    QStringList CopyToTavoport(const QStringList& files);

    // ---- imports by period and source ----
    // The files of one folder (no sub-folders, no dot files) created after
    // `since` (all when `since` is 0), each listed once. Where the file
    // system keeps no creation time the last change of the entry counts,
    // and the status line says so.
    void DropFilesSince(const QString& folder, TDateTime since);
    // Drops the items from the Tavoport folder, then lists every file of
    // `folder` and its sub-folders.
    void ListviewDropImportFiles(const QString& folder);
    // "Tavoimport": the list emptied and filled with every file below the
    // Tavoport folder.
    void ActionTavoportImportfiles();
    // "Import Bestanden uit Directory": a folder of the user's choice.
    void ActionTavoportImportFilesFromDir();
    // "Mobiel": every file of the user's mobile-scan folder.
    void DragDropImportFilesScansMobileClick();
    // "Import in ZIP-file": the template archive copied to the Tavoport
    // folder and opened.
    void ImportInZipClick();
    // The click of the import button: prepare, then file.
    void CopyIngekomen();
    // Files dragged from the list onto a register record of the grid: filed
    // at once, the new record taking the values of the record dropped on
    // (`dropTargetText`, tab-joined) this once.
    void ImportDroppedOnRecord(const QString& dropTargetText);
    // What was put into the user's Tavoport folder since `since` (the last
    // session's end) goes onto the list; nothing without a Tavoport folder.
    void DropTavoportFilesSince(TDateTime since);
    // "Import Browserpagina": a web page in the address box is downloaded
    // into the user's temporary page; that page joins the list (as it was
    // when the download fails or the address is no web address).
    void ImportBrowserPage();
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

signals:
    // What the list asks of the window; the window connects them.
    void userInfo(const QString& text);
    // The stream's query run again (after a record was filed).
    void streamRefreshRequested();
    // The incoming ("Ingekomen") or outgoing register shown in the grid.
    void streamRequested(bool incoming);
    // The entries of "Meer" that belong to other parts of the window: the
    // index folders, the project's web menu read into the web index, the
    // image link page of the record, the publication settings.
    void foldersShowRequested();
    void webMenuImportRequested();
    void imageLinkRequested();
    void publicationSettingsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TImportDropList;

public:
    // The register record of a file named as a register document: its
    // stream shown (a "i" letter incoming, any other outgoing), the grid
    // unfiltered and the row of its number made current, its files listed.
    // False for another project than the current one (said in a timed
    // message), outside a document stream or when no row has the number.
    bool DatabaseSetToTavoDoc(const QString& file);

private:
    // Proposes the register fields of a file in the prepared record.
    void propose(const QString& file);
    void ListViewDropSelect();
    void buildMenu();
    void buildMoreMenu();
    QTreeWidgetItem* item(int row) const;
    int count() const;
    void removeRow(int row);
    void clearList();
    void sortList();
    // The period entries of the import menu.
    void addPeriodMenus(QMenu* menu);
    bool prepare();
    void fileSelected();
    QString selectedFile() const;
    void setWaiting(bool waiting);
    void status(const QString& text);
    // A filing error: shown to the user, or during a bulk walk kept as the
    // reason of the item being filed.
    void report(const QString& error);

    ImportWindowParts& m_window;
    TRecordFileList& m_files;
    TUserSettings& m_user;
    TDocumentNames& m_names;
    TRecordPanel& m_panel;
    TDocumentList& m_docs;
    QTreeWidget* m_list = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_more = nullptr;
    QPushButton* m_port = nullptr;
    QCheckBox* m_auto = nullptr;
    int m_sortColumn = 0;    // -1 full path, 0 caption, 1 date
    int m_sortDirection = 1; // 1 ascending, -1 descending
    int m_headerX = 10;      // where the header was last pressed
    QSet<QString> m_listed;  // the listed paths in lower case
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
    bool m_adding = false; // a batch of files is being listed
    QString m_failure;     // the reason the current walk item failed
    QString m_lastStatus;  // the last status line given
};

} // namespace tavo
