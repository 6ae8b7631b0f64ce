#pragma once

// Streams: the document categories of a project, one tab of the main window
// each. The current stream is the text of the stream label; the stream
// actions of the project toolbar switch it by fetching the stream.

#include "database/streamservices.h"
#include "settings/streamnames.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavo {

class PortalServices;
struct TDatabaseRun;
class StreamGrid;
class TStreamQuery;
class EarlyRead;

// ---- stream names (compared case-sensitively unless said) ----
// The document streams' names are in settings/streamnames.h.
inline constexpr const char* kStreamOpdrachten = "Opdrachten";
inline constexpr const char* kStreamDeclaraties = "Declaraties";
inline constexpr const char* kStreamBudgetten = "Budgetten";
inline constexpr const char* kStreamDatabase = "Database";
// Web streams, shown in the browser page.
inline constexpr const char* kStreamKostenverloop = "Kostenverloop";
inline constexpr const char* kStreamBedrijfsinformatie = "Bedrijfsinformatie";
inline constexpr const char* kStreamActiviteiten = "Activiteiten";
inline constexpr const char* kStreamPlanning = "Planning";
inline constexpr const char* kStreamFoto = "Foto";
inline constexpr const char* kStreamUrenregistratie = "Urenregistratie";
inline constexpr const char* kStreamWebsite = "Website";
inline constexpr const char* kStreamNieuws = "Nieuws";

// The storage stream of the files of an outgoing register.
inline constexpr const char* kStorageStreamTekst = "Tekst";

bool IsWebStream(const QString& stream);

// ---- column letters ----

// The free-SQL stream's letters, set by SQL report files ("tavo:editableoptions_sql",
// "tavo:editmultioptions_sql") and the SQL text of the stream "Database".
struct TFreeSqlState
{
    QString FreeSqlText;
    QString EditableOptionsSql = QStringLiteral("ABCDEFGHI");
    QString EditMultOptionsSql = QStringLiteral("AbCDEFgHi");
};
TFreeSqlState& FreeSqlState();

// The two letter texts of a stream: letter i (from 1) stands for grid column
// i-1; a letter that is not a lower-case a..z switches the column on.
struct TStreamLetters
{
    QString editable;
    QString multi;
};
TStreamLetters StreamColumnLetters(const QString& stream);

// Whether grid column `column` (from 0) may be edited by the letters.
bool ColumnLetterOn(const QString& letters, int column);

// Switches automatic appending of rows off, copies the stream's letters into
// the run's Str_EditableOptions_DBGrid and Str_EditMultOptions_DBGrid, and
// makes every grid column read-only or editable by them.
void SetPicklistRO(StreamGrid& grid, const QString& stream, TDatabaseRun& database);

// ---- streams named in texts ----

// The stream named in a link text (ignoring case, first hit wins):
// "Projecten"; "Contacten" or "Adressen" -> "Contacten"; "Acties";
// "Ingekomen"; "Uitgegaan"; "Correspondentie"; "Tekeningen"; else "Uitgegaan".
QString FindStream(const QString& Alink);

// The storage stream of a stream label: "Tekst" for "Uitgegaan", else the
// label.
QString StorageStreamOf(const QString& label);

// Keys held while a stream action runs.
enum StreamKey : unsigned { skNone = 0, skAlt = 1, skCtrl = 2, skShift = 4 };
using StreamKeys = unsigned;

// The stream actions of the project toolbar and the switching by name.
//
// The portal's trees are asked through `portal`, whose listing follows every
// fetch of the query; what the actions ask of features outside the stream
// switching (the project selection, the text search, the calendar pane, the
// window's record view) are its signals.
class TStreams : public QObject
{
    Q_OBJECT
public:
    TStreams(const StreamWindowParts& services, TStreamQuery& query, StreamGrid& grid, PortalServices& portal,
             QObject* parent = nullptr);

    // The stream label's text.
    QString Tabname() const;
    // The storage stream of the current tab, kept as the current project's
    // stream.
    QString GetCurrentStream() const;
    // The caption of the active page of the main page control.
    QString FootTabname() const;
    // Whether the browser page is the active page.
    bool TabIsBrowser() const;

    // The action "OnlyThisPrnr" (design: checked).
    bool IsOnlyThisPrnr() const;
    void SetOnlyThisPrnr(bool on);

    // Switches to a stream by name; true when the label then names it.
    bool SetTab(const QString& Atab);
    // Switches to a stream and filters it on a theme.
    void DoTabAndSetFilterTheme(const QString& Atab, const QString& Atheme);

    void ToolBarProjectreset();
    // The action "Toolbarupdate".
    void ToolBarProjectRelayout();
    // Re-fetches the current stream.
    void TabControl1Change();
    // Fetches a stream by name, whether it has an action or not.
    void RunStream(const QString& stream);
    // The read of stream `stream` for `prnr` begun before its fetch is
    // asked for (TStreamQuery::BeginEarlyFetch).
    std::unique_ptr<EarlyRead> BeginEarlyFetch(const QString& stream, const QString& prnr);

    // ---- the stream actions ----
    // Each fetches its stream for the project `prnr`; without one (a stream
    // button) for the current project.
    using Project = std::optional<QString>;
    void ActionAdres(StreamKeys keys = skNone, const Project& prnr = std::nullopt);
    void ActionTaak(StreamKeys keys = skNone, const Project& prnr = std::nullopt);
    void ActionIngekomen(StreamKeys keys = skNone, const Project& prnr = std::nullopt);
    void ActionUit(StreamKeys keys = skNone, const Project& prnr = std::nullopt);
    void ActionCompilatie();
    void ActionTekeningen(StreamKeys keys = skNone, const Project& prnr = std::nullopt);
    void ActionActiviteiten();
    void ActionUrenopgave();
    void ActionOpdrachten();
    void ActionDeclaraties();
    void ActionBudgetten();
    void ActionPlanning();
    void ActionFoto();
    void ActionKostenverloop();
    void ActionWebsite(StreamKeys keys = skNone);
    void ActionProjectRSS();
    void ActionOnlyThisPrnr();
    // "Zoek Document": the files of the current record.
    void ActionSearchDoc();
    // "Nieuwe Actie": a new row in the grid's dataset; false (with the
    // reason in the status line) when the dataset refuses it.
    bool ActionActionNew();
    // "Invoegen selectie": the grid selection into the collection.
    void ActionVTInsertSelection();
    // "Zoek en vervang": in the collection tree.
    void SearchAndReplace(const QString& ASearch, const QString& AReplace);
    // "Directory up" (TBtnFolderUp).
    void TBtnFolderUpClick();
    // The mouse over the web-index toolbar (ActionToolBarVTnav).
    void ActionToolBarVTnavMouseMove();

    // The action names that ToolBarProjectreset unchecks.
    static QStringList StreamActionNames();

signals:
    // The project selection's "Projecten" action (shows the active projects).
    void projectsShowActueelRequested();
    // A project selected by number.
    void projectSelectRequested(const QString& prnr);
    // The current record shown again.
    void showRecordRequested();
    // The text search run again (the change event of the text-search box).
    void textSearchChangeRequested();
    // The calendar pane of the navigation bar opened.
    void calendarPanelRequested();

private:
    void fetch(const QString& stream, const Project& prnr = std::nullopt);
    void check(const QString& actionName);
    void panel();
    void showRecord();
    void themePage(const QString& stream, const QString& field);

    StreamWindowParts m_services;
    TStreamQuery& m_query;
    StreamGrid& m_grid;
    PortalServices& m_portal;
};

} // namespace tavo
