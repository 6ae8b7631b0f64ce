#pragma once

// What the main grid DBGrid1 does with the mouse: a click on a record
// (after the grid handled it) switches to the record's project, an Alt-click
// previews, a Ctrl+Shift-click filters on the cell, a double click opens the
// record's file, contact or web address; a click on a title sorts. It also
// gives the grid its status colours, own-project marks and publication
// marks, and recomputes the publication marks from the publisher's index.

#include "database/recordpanel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>

class QActionGroup;
class QTimer;

namespace tavo {

class Dataset;
class TDBGrid;

// What the grid's commands ask of the window; an empty member is not there.
struct TMainGridServices
{
    std::function<QString()> Stream;
    std::function<void(const QString&)> Userinfo;
    // The grid limited to the current project ("Alleen dit project").
    std::function<bool()> OnlyThisPrnr;
    // The project box set to the project and the grid limited to it (fetches).
    std::function<void(const QString& prnr)> LimitToProject;
    // Switches to a project (the project box's line for it); fetches.
    std::function<bool(const QString& line)> ProjectSelectedOK;
    // The project folders of the index root ("1001 Woonhuis", ...).
    std::function<QStringList()> ProjectList;
    // The record's file list refilled; its files; a file opened.
    std::function<void()> ShowRecordFiles;
    std::function<QStringList()> RecordFiles;
    std::function<void(const QString& file)> OpenFile;
    // The file index of the current project made sure (`force`: rebuilt).
    std::function<void(bool force)> CheckFileIndex;
    std::function<void()> ResetFileIndex;
    // The record's preferred file previewed.
    std::function<void()> PreviewRecordFile;
    // An address shown in the preview browser / in the browser tab.
    std::function<void(const QUrl&)> PreviewUrl;
    std::function<void(const QUrl&)> BrowseUrl;
    // The contact manager for the grid's contacts.
    std::function<void(bool onlyThisProject)> OpenContactManager;
    // The grid filtered on a column's value (no question asked).
    std::function<void(int column, const QString& value)> FilterColumn;
    // The status filter panel shown.
    std::function<void()> ShowStatusFilter;
    // A message box.
    std::function<void(const QString&)> ShowMessage;
    // The record navigator is enabled.
    std::function<bool()> NavigatorEnabled;
    // The number of rows the stream query read.
    std::function<int()> StreamRecordCount;
    // The web address of the project pages (HttpWWW).
    std::function<QString()> HttpWWW;
    // A key held down in the grid (true) or let go (false): the record's
    // files and panel wait while a key is held and follow when it is let go.
    std::function<void(bool down)> KeyHeld;
    // The after-scroll work of the grid's dataset (record files, panel).
    std::function<void()> AfterScroll;
    // The current record's files looked up into its file list; their number
    // (-1: the list cannot tell).
    std::function<int()> SearchRecordFiles;
    // The files of the current record's file list.
    std::function<QStringList()> CurrentRecordFiles;
};

class TMainGrid : public QObject
{
    Q_OBJECT
public:
    // `timer` defers the click's action until the grid handled the click.
    TMainGrid(TDBGrid* grid, QTimer* timer, QObject* parent = nullptr);

    TMainGridServices services;

    // ---- clicks ----
    // A cell click with the keys held: the action runs when the timer fires.
    void DBGrid1CellClick(Qt::KeyboardModifiers keys);
    void DBGrid1CellClickAct();
    // The record's project made current; its only file opened when asked.
    void DBGridTavoClickRecord(bool DoRealyOpen, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void DBGridAClick(bool DoRealyOpen) { DBGridTavoClickRecord(DoRealyOpen); }
    void DBGrid1DblClick();

    // ---- mouse and keys ----
    // The grid's pointer, wheel, key and column-enter handling installed.
    void InstallInputHandling();
    bool KeyDown() const { return m_keyDown; }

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

    // ---- drawing ----
    QVariant CellBackground(int row, int column) const;
    QVariant CellForeground(int row, int column) const;
    QVariant CellBold(int row, int column) const;

    // ---- publication marks ----
    // `p` of every record with a docid: upper case when it needs publishing
    // (no pdate, or a publication copy among `publishedCopies` of the record
    // missing in the ini's [Filedates] or newer than its entry), lower case
    // otherwise. A record is posted only when its mark changes. Returns the
    // number of records changed; -1 when the run stopped on an error.
    int DBGridCheckPublished(const QString& webDocsIndexIni,
                             const std::function<QStringList()>& publishedCopies = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dataset* dataset() const;
    QString stream() const;
    void userinfo(const QString& text) const;
    QString value(int row, const QString& field) const;
    QString columnField(int column) const;
    void toggleSet(QString& set, const QString& format);

    QPointer<TDBGrid> m_grid;
    QTimer* m_timer;
    Qt::KeyboardModifiers m_clickKeys;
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
