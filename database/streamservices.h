#pragma once

// What the stream features (the stream query, the stream switching and the
// contacts stream) ask of the main window beyond the database module's
// services: its status line and log page, the wait state, the browser page,
// the record's file list and the file index, the stream label and the
// stream actions of the project toolbar. The main window implements it;
// tests plug in a fake. Every call returns at once.
//
// The grid page itself (grid, navigator, status filter boxes, pick lists and
// popup menus) is not reached through here: see database/streamgrid.h.

#include "database/mainwindowservices.h"

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;

class StreamServices : public MainWindowServices
{
public:
    // ---- status line and logs ----
    // The text the first panel of the status bar shows now.
    virtual QString UserinfoText() const = 0;
    // A line with the elapsed time in the log memo of the expert page.
    virtual void MemoLogAdd(const QString& text) = 0;
    // To the program log; in expert mode also shown in a message box.
    virtual void LogExpertMessage(const QString& text) = 0;
    // The SQL memo of the expert page.
    virtual void SetMemoSql(const QString& sql) = 0;

    // ---- the stream label and the project ----
    // The text of the stream label (the current stream's name).
    virtual QString StreamLabel() const = 0;
    virtual void SetStreamLabel(const QString& text) = 0;
    // Unchecks the grid filter switch action (a fetch starts unfiltered).
    virtual void UncheckFilterAction() = 0;
    // Checks or unchecks one stream action of the project toolbar by its
    // name ("ActionIngekomen", ...).
    virtual void SetStreamActionChecked(const QString& actionName, bool checked) = 0;

    // ---- panels of the main window ----
    virtual void ShowGridPage() = 0;                        // the grid tab of the main page control
    virtual QString ActivePageCaption() const = 0;          // of the main page control
    virtual void ToolBarProjectRelayout() = 0;              // the project toolbar laid out again
    virtual void PageControlMainSet() = 0;                  // lays out the main page control for the stream
    virtual void SetLocationsGridVisible(bool visible) = 0; // DBGridLocations
    virtual void SetRecordAreaEnabled(bool enabled) = 0;    // PanelDBright
    virtual void SetDropPanelVisible(bool visible) = 0;     // PanelDragDrop
    virtual void SetMailSelectionEnabled(bool enabled) = 0; // MailSelectie1
    virtual void SetNewDocumentEnabled(bool enabled) = 0;   // the new-document action
    virtual void SetCreateDocumentCaption(const QString& caption) = 0;
    // The folder box ComboBoxDirs: its items replaced by the list.
    virtual void SetFolderBoxItems(const QStringList& items) = 0;
    // The text-search box ComboboxTextSearch.
    virtual QString TextSearchText() const = 0;
    virtual QStringList TextSearchItems() const = 0;
    virtual void SetTextSearchText(const QString& text) = 0;
    // Its items become the distinct values of the field at the index.
    virtual void FillTextSearchBox(Dataset& dataset, int fieldIndex) = 0;
    // Throws away pending key presses (a fetch ends with that).
    virtual void FlushKeyboardMessages() = 0;

    // ---- the record's files and the file index ----
    virtual void TreeviewFilesReset() = 0;
    virtual int TreeviewFilesCount() const = 0; // nodes of the file index tree
    virtual void ListViewOpenReset() = 0;
    virtual void SetRecordFilesVisible(bool visible) = 0; // ListViewOpen
    virtual void ShowRecordFiles(bool mustFind) = 0;
    // The files of the current record: of a document in the file index, of a
    // drawing in the publication folder.
    virtual void FindDocsInTreeviewfiles() = 0;
    virtual void FindDrawingsInPubl() = 0;

    // ---- the browser page ----
    virtual bool BrowserIsVisible() const = 0;
    // Selects the favourite of that name in ComboBoxWBFavorites (none when absent).
    virtual void SelectFavorite(const QString& name) = 0;
    virtual void SetUrlToPrnr() = 0;
    virtual void SetUrlBox(const QString& url) = 0;
    virtual void WebBrowserGoToUrl() = 0;
    virtual void SetTabbrowser() = 0;
    virtual void FocusBrowser() = 0;
    virtual void WebbrowserMainBrowseStreamTheme(const QString& stream, const QString& theme) = 0;
    virtual void WebBrowserMainBrowseLocalPage(const QString& fileName) = 0;
    virtual QString WebBrowserGetUrl() const = 0;

    // ---- pictures and the navigation bar ----
    virtual void LeftTabSet(int index) = 0;
    virtual QString ProjectFolderFromDirsList(const QString& name) = 0;
    virtual void SetShellFolder(const QString& folder) = 0;
    // The shell folder box one folder up.
    virtual void ShellFolderUp() = 0;
    virtual void ListViewPicturesShow(const QString& folder) = 0;
    virtual void ActionImageBrowseExecute() = 0;
};

} // namespace tavo
