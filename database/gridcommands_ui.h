#pragma once

// The commands of the main grid that move its rows in and out: select all,
// copy the selection to the clipboard, paste clipboard lines as new rows,
// the sums of the selection, export as CSV (desktop or clipboard) and XML,
// the backup of every table; and the project administration commands
// (the projects stream opened for editing, a new project, its folders and
// the project structure file).

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;

namespace tavo {

class Dataset;
class StatusServices;
class StreamServices;
class TDBGrid;
class TDatasetCallbacks;
class TProgramSettings;

// What the commands ask of the window beyond its stream label and status
// line. The one-way requests (a stream run, a column filter, a title click,
// the project box, the projects stream, a file published) are signals of
// TGridCommands.
class GridCommandsWindow
{
public:
    virtual ~GridCommandsWindow() = default;
    // The database the grid reads (the backup, the project structure).
    virtual QSqlDatabase Database() const = 0;
    // The folders of a project folder name ("1001 Woonhuis") made; the
    // project list reloaded. False when a folder could not be made.
    virtual bool CreateProjectDirs(const QString& projectFolder) = 0;
    // The themes ticked in the web index (the link tails of its checked
    // nodes, from the focused node's children on), sorted, each once.
    virtual QStringList CheckedThemes() const = 0;
};

class TGridCommands : public QObject
{
    Q_OBJECT
public:
    // Posting the pasted or new rows does not copy the record panel into
    // them (`callbacks`).
    TGridCommands(TDBGrid* grid, StreamServices& streams, StatusServices& status, TProgramSettings& settings,
                  GridCommandsWindow& owner, TDatasetCallbacks& callbacks, QWidget* window);

    // The actions, by object name; each is also connected to its command.
    QList<QAction*> GridActions() const { return m_gridActions; }
    QAction* ActionDBGridSelectedSum = nullptr; // "Som" of the selection (the query tool bar's too)
    QList<QAction*> ProjectActions() const { return m_projectActions; }

    // ---- selection, clipboard ----
    void ActionDBGridSelectAllItemsExecute();
    // The records published after 2000-01-01 (`Ispublished`) or the others.
    void DBGridSelectpublished(bool Ispublished);
    void ActionSelectUnpublishedExecute() { DBGridSelectpublished(false); }
    // "Selecteer Thema's": the records whose theme is one of the themes
    // ticked in the web index (a line equal to the theme, or to its first
    // word, whatever the case).
    void ActionSetSelectExecute();
    // Selects those records; returns how many.
    int SelectThemes(const QStringList& themes);
    void ActionCopyDBGrid1ToClipboardExecute();
    // Pastes the lines one by one as new rows from the selected column on;
    // the first line that fails adds nothing and is reported with its
    // number, the lines before it stay. Returns the rows added.
    int PasteLines(const QStringList& lines);
    void ActionPasteClipboardToGrid1Execute();
    void ActionDBGridSelectedSumExecute();
    // "Kolom optellen": the sum of the current column over every row, as an
    // amount in the status line; a column that is no number is reported.
    void ActionSumColumnExecute();
    // "Kolom passend maken": the current column as wide as its contents.
    void ActionColumnFitExecute();

    // ---- exports ----
    // The selected rows (with a title line, ";" and quoted texts) into
    // "TavoCsvExport.csv" in `folder`; the file name, "" when not written.
    QString ExportCsv(const QString& folder);
    void ActionExportCSVExecute();
    void ActionDBgridSelectedToCsvExecute();
    // The stream's rows as XML into the user's temporary folder.
    QString ExportXml();
    void ActionExportXmlExecute();
    void ActionExportSelection2XMLExecute();
    // Every table into the user's temporary folder, with progress.
    void ActionTavoBackupAllExecute();

    // ---- my selections ----
    // The grid of the current stream filtered on the user's initials in
    // the column of the field.
    void MySelection(const QString& fieldName);
    void ActionMyTodoExecute();
    void ActionMyTasksExecute();
    void ActionMyDocsInExecute();
    void ActionMyDocsOutExecute();
    // The four counts in a message; returns its text.
    QString ActionMyTotalsExecute();
    QList<QAction*> MyActions() const { return m_myActions; }

    // ---- project administration ----
    void ActionProjectAdminExecute();
    void ActionProjectNewExecute();
    // The folders of the selected projects (the current one when none).
    void ActionProjectMaakMappenExecute();
    // The folders of one project; false (with a message) when its number
    // is refused or a folder could not be made.
    bool Project1MaakMappen(const QString& prnr, const QString& name);
    void ActionWriteStructureExecute();
    // The user's temporary folder (the program's when the user has none).
    QString ExportFolder() const;
    // "structure.txt" beside the company data file.
    QString StructureFileName() const;

signals:
    // ---- project administration ----
    // The projects stream, all projects, every column writable.
    void projectsShowAllRequested();
    // The project box set to a project number.
    void projectNumberChosen(const QString& prnr);
    // ---- my selections ----
    // A stream fetched ("Acties", "Ingekomen", "Uitgegaan").
    void streamRunRequested(const QString& stream);
    // The grid filtered on a text anywhere in a column, no question asked.
    void columnFilterRequested(int column, const QString& text);
    // A click on a column's title.
    void titleClickRequested(int column);
    // ---- publishing ----
    // The file published to the project's folder on the web server.
    void publishRequested(const QString& file);

private:
    // The rows sorted on their status, as a click on its title does.
    void sortOnStatus();
    Dataset* dataset() const;
    QString stream() const;
    void userinfo(const QString& text) const;
    QAction* action(QList<QAction*>& list, const char* name, const QString& caption, const QString& hint,
                    void (TGridCommands::*run)());

    QPointer<TDBGrid> m_grid;
    QWidget* m_window;
    StreamServices& m_streams;
    StatusServices& m_status; // the status line; the work memo shows the themes
    // The user's initials ("Mijn ..."), the structure file after new folders.
    TProgramSettings& m_settings;
    GridCommandsWindow& m_owner;
    TDatasetCallbacks& m_callbacks;
    QList<QAction*> m_gridActions;
    QList<QAction*> m_projectActions;
    QList<QAction*> m_myActions;
};

} // namespace tavo
