#pragma once

// What the main grid DBGrid1 does with the mouse: a click on a record
// (after the grid handled it) switches to the record's project, an Alt-click
// previews, a Ctrl+Shift-click filters on the cell, a double click opens the
// record's file, contact or web address; a click on a title sorts. It also
// gives the grid its status colours, own-project marks and publication
// marks, and recomputes the publication marks from the publisher's index.

#include "database/recordpanel.h"

#include "foundation/dbgrid_ui.h"
#include "settings/imageitem.h"
#include "settings/pathgetters.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>

class QActionGroup;
class QMenu;
class QTimer;

namespace tavo {

class BrowserServices;
class Dataset;
class ProjectServices;
class RecordFileServices;
class StatusServices;
class StreamServices;
class TDBGrid;
class TDatasetCallbacks;
class TGridSelection;
class TCurrentProject;
class TProgramSettings;
class TStreamQuery;
class TTextSearch;

// What the grid's commands read of the window: the project list of the
// project box and the files of the picked records.
class MainGridWindow
{
public:
    virtual ~MainGridWindow() = default;
    // The project folders of the index root ("1001 Woonhuis", ...).
    virtual QStringList ProjectList() = 0;
    // The files of the grid's picked records (the current one's without).
    virtual QStringList GridSelectedFiles() const = 0;
};

// The objects the grid's commands work with, owned by the window.
struct TMainGridParts
{
    TGridSelection& selection;    // the grid's dataset, its picked records
    StreamServices& streams;      // the stream label
    ProjectServices& project;     // the record navigator
    StatusServices& status;       // the status line
    RecordFileServices& files;    // the record's file list and the file index
    BrowserServices& browser;     // the browser page
    TStreamQuery& query;          // "Alleen dit project", the rows read
    TDatasetCallbacks& callbacks; // the after-scroll work of the main query
    TProgramSettings& settings;   // the user's own projects, the colours, the web root
    TCurrentProject& current;     // the project worked on
    MainGridWindow& window;       // the project list, the picked records' files
};

class TMainGrid : public QObject, public DBGridCellLook
{
    Q_OBJECT
public:
    // `timer` defers the click's action until the grid handled the click.
    TMainGrid(TDBGrid* grid, QTimer* timer, const TMainGridParts& parts, QObject* parent = nullptr);

    // The search box's filter, once the window has made it (Ctrl+Shift-click).
    void SetTextSearch(TTextSearch* search);

    // ---- clicks ----
    // A cell click with the keys held: the action runs when the timer fires.
    void DBGrid1CellClick(Qt::KeyboardModifiers keys);
    void DBGrid1CellClickAct();
    // The record's project made current; its only file opened when asked.
    void DBGridTavoClickRecord(bool DoRealyOpen, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void DBGridAClick(bool DoRealyOpen) { DBGridTavoClickRecord(DoRealyOpen); }
    void DBGrid1DblClick();

    // ---- mouse and keys ----
    // The grid's clicks, title clicks, colours, pointer, wheel, key and
    // column-enter handling installed.
    void InstallInputHandling();
    // "Zoek Doc" and "Zoek Document" into the grid's menu, "Mijn Projecten
    // +/-" and "Mijn WebProjecten +/-" into the projects menu.
    void AddCommands(QMenu* gridMenu, QMenu* projectsMenu);
    bool KeyDown() const { return m_keyDown; }
    // The key of the record a click acted on last (its stream's menu title,
    // its number), by which the click finds the record again after a reopen.
    const TTavoRec& ClickedKey() const { return m_clickedKey; }

    // ---- the main page control ----
    // The commands and controls that act on the grid (enabled only while
    // the database tab is shown).
    void SetGridBound(const QList<QObject*>& items);
    // Leaving the database tab disables them; coming back gives each the
    // state it had when the tab was left.
    void DBGridActionsSet(bool Aactive);
    // The main page control switched to another page.
    void PageControlMainChange(bool databaseTabActive);

    // "Zoek Doc": the record's files found; the only one opened.
    void ActionSearchDoc2Execute();
    // "Zoek Document": the record's files listed, none opened, so the user
    // picks what to open, mail or drag. Their number (-1: the list cannot
    // tell).
    int PopUpDocsFindExecute();

    // ---- own projects ----
    // "Mijn Projecten +/-" / "Mijn WebProjecten +/-": the record's project
    // added to or taken from the user's set; with a selection the same
    // choice for every selected record.
    void MyProjectsToggleClick();
    void MyProjectsWwwToggleClick();

    // ---- title sort ----
    void DBGrid1TitleClick(int column, Qt::KeyboardModifiers keys);
    SortMarker Marker() const { return m_marker; }
    void SetMarker(SortMarker marker);

    // ---- drawing: the grid's cell look ----
    QVariant CellBackground(int row, int column) const override;
    QVariant CellForeground(int row, int column) const override;
    QVariant CellBold(int row, int column) const override;

    // ---- publication marks ----
    // `p` of every record with a docid: upper case when it needs publishing
    // (no pdate, or a publication copy among `publishedCopies` of the record
    // missing in the ini's [Filedates] or newer than its entry), lower case
    // otherwise. A record is posted only when its mark changes. Returns the
    // number of records changed; -1 when the run stopped on an error.
    int DBGridCheckPublished(const QString& webDocsIndexIni,
                             const std::function<QStringList()>& publishedCopies = {});

signals:
    // The record's preferred file asked for in the preview (Alt-click).
    void previewRecordFileRequested();
    // The status filter panel asked for (a click on the title of `s`).
    void statusFilterRequested();
    // The contact manager asked for on the grid's contact.
    void contactManagerRequested(bool onlyThisProject);
    // The project box set to the project and the grid limited to it.
    void limitToProjectRequested(const QString& prnr);
    // The switch to a project (the project box's line for it).
    void projectLineChosen(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dataset* dataset() const;
    QString stream() const;
    TPaths paths() const { return TPaths(m_parts.settings, m_parts.current); }
    void userinfo(const QString& text) const;
    QString value(int row, const QString& field) const;
    QString columnField(int column) const;
    void toggleSet(QString& set, const QString& format);
    bool onlyThisPrnr() const;
    // Opens one file with the desktop's program; says so when it cannot.
    void openFile(const QString& file) const;
    void previewUrl(const QUrl& url) const;
    void keyHeld(bool down);

    QPointer<TDBGrid> m_grid;
    TMainGridParts m_parts;
    QPointer<TTextSearch> m_textSearch;
    QTimer* m_timer;
    Qt::KeyboardModifiers m_clickKeys;
    TTavoRec m_clickedKey;
    SortMarker m_marker = SortMarker::Down;
    bool m_keyDown = false;
    QList<QPointer<QObject>> m_gridBound;
    QList<bool> m_gridBoundEnabled; // their states when the tab was left
    bool m_gridActionsActive = true;
    QActionGroup* m_restingActions = nullptr;
    int m_wheelRest = 0; // wheel angle not yet turned into rows
};

// The sort of a grid on a clicked title (Ctrl held: added to the sort):
// the dataset's index field list and the grid's sort marker. Returns the
// new list.
QString DBGridTitleSortToggle(TDBGrid* grid, int column, bool ctrl, SortMarker& marker);

} // namespace tavo
