#pragma once

// What the portal's commands and trees read of the main window. The window's
// panels implement these; they are kept apart from the commands so that the
// window's panels need not see the commands.

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace tavo {

class TContactPanel;

// The main window's parts the portal's commands read; the window's panels
// implement it.
class PortalWindowParts
{
public:
    // The full paths of the files of the grid's current row, as the
    // document list shows them (listed anew).
    virtual QStringList CurrentRecordFiles() = 0;
    // The first selected file of the import list ("" for none).
    virtual QString SelectedImportFile() const = 0;
    // The publication file name of the grid's current document with the
    // name's file part (the documents' naming rule).
    virtual QString PublDocFilename(const QString& name) const = 0;
    // The record panel's area and its grid (null before they are made).
    virtual QWidget* RecordArea() const = 0;
    virtual QTableWidget* RecordGrid() const = 0;
    // The contacts pane's panel (null before it is made).
    virtual TContactPanel* Contacts() const = 0;

protected:
    ~PortalWindowParts() = default;
};

// What the trees read of the window besides the stream features; the
// window's panels implement it.
class TreeWindowParts
{
public:
    // The title of the page in the browser.
    virtual QString BrowserTitle() const = 0;
    // The files of the grid's records being dragged, carried along so the
    // desktop, a mail or a folder can take them.
    virtual QStringList GridDragFiles() = 0;

protected:
    ~TreeWindowParts() = default;
};

} // namespace tavo
