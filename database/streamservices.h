#pragma once

// What the stream features (the stream query, the stream switching, the text
// search, the reports and the contacts stream) ask of the main window's
// layout: the stream label and the stream actions of the project toolbar,
// the panels the stream shows or hides, the text-search box and the
// navigation panes. A small object of the main window implements it; tests
// plug in a fake. Every call returns at once. Status, record files, the
// browser page and the record panel come with it in StreamWindowParts, each
// from its own object.
//
// The grid page itself (grid, navigator, status filter boxes, pick lists and
// popup menus) is not reached through here: see database/streamgrid.h.

#include "database/browserservices.h"
#include "database/recordfileservices.h"
#include "database/statusservices.h"
#include "database/streamrecordpanel.h"

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;
class TCurrentProject;
class TProgramSettings;

class StreamServices
{
public:
    virtual ~StreamServices() = default;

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
    // Opens its list (a report offers the values to pick from).
    virtual void DropDownTextSearchBox() = 0;
    // Throws away pending key presses (a fetch ends with that).
    virtual void FlushKeyboardMessages() = 0;

    // ---- pictures and the navigation bar ----
    virtual void LeftTabSet(int index) = 0;
    virtual QString ProjectFolderFromDirsList(const QString& name) = 0;
    virtual void SetShellFolder(const QString& folder) = 0;
    // The shell folder box one folder up.
    virtual void ShellFolderUp() = 0;
    virtual void ListViewPicturesShow(const QString& folder) = 0;
    virtual void ActionImageBrowseExecute() = 0;

    // ---- the record navigator ----
    // Whether the navigator offers "edit" (the record panel's double click
    // needs it).
    virtual bool NavigatorAllowsEdit() const = 0;
};

// The window's parts the stream features talk to, each behind its own
// interface.
struct StreamWindowParts
{
    StreamServices& window;
    StatusServices& status;
    RecordFileServices& files;
    BrowserServices& browser;
    // The record panel beside the grid.
    StreamRecordPanel& recordPanel;
    // The project the window works on (number, stream, storage location).
    TCurrentProject& project;
    // The run's settings records.
    TProgramSettings& settings;
};

} // namespace tavo
