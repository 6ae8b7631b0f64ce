#pragma once

// The stream query: for the current project and stream it builds the SQL
// with the status and project filters, saves it to "tavosql.sql" in the
// temporary folder, opens it on QueryTavo and sets up the main grid (captions,
// pick lists, editable columns, popup menu, navigator). Web streams go to the
// browser page instead.
//
// Status letters typed by the user and the project number reach the query
// only as bound parameters: the SQL text shown and saved holds the markers
// (":statusN", ":prnr") in their place.

#include "database/streamgrid.h"
#include "database/streamservices.h"

#include "database/statustext.h"
#include "database/streamconnection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace tavo {

class Dataset;
class EarlyRead;
class TDatamoduleTavo;

// ---- the last completed fetch ----

struct TResearch
{
    QString lastprnr;
    QString lasttabstr;
    void reset(const QString& Aprnr, const QString& ATabstr);
    QString Tell() const; // "Research:<prnr>,<stream>"
};
TResearch& Research();

// ---- conditions with bound values ----

struct TSqlCondition
{
    QString text;       // with parameter markers
    QVariantMap params; // marker name (without ":") -> value
    bool isEmpty() const { return text.isEmpty(); }
};

// "(a) AND (b)" when both are there, else the one that is.
TSqlCondition SqlAnd(const TSqlCondition& a, const TSqlCondition& b);

// Streams whose rows carry a status letter `s` filtered by ComboBoxState.
bool StreamHasStatusFilter(const QString& stream);

// The status filter on column `s` for the letters L typed in ComboBoxState.
// showOnly (CheckBoxState checked): `s` is not empty and is one of the
// letters; otherwise `s` is NULL, empty or none of the letters. The dialect
// "MYSQL" (any case) asks for the position of `s` within L; every other
// dialect gets an IN list with one bound letter each, which every server
// reads the same way. Empty letters give no condition.
TSqlCondition StatusFilterCondition(const QString& letters, bool showOnly, const QString& dialect);

// `prnr` equals the project number.
TSqlCondition ProjectFilterCondition(const QString& prnr);

// ---- the streams' queries ----

// What the folder box ComboBoxDirs gets after a fetch.
enum class FolderBoxSource { Keep, Incoming, Text, Empty };

struct TStreamTable
{
    bool inGrid = false;  // a stream the grid shows (not a web stream, not unknown)
    QString sql;          // without the condition
    QString sortList;     // index field names, ";"-separated
    bool editing = false; // grid editing
    quint32 alternateColour = ColourRGB(0xF3, 0xF3, 0xF3);
    bool newDocument = false; // the new-document action enabled
    FolderBoxSource folderBox = FolderBoxSource::Keep;
    bool clearTextSearch = false;
};
TStreamTable StreamTable(const QString& stream, const QString& freeSqlText, bool expertMode);

// The filters in force for a fetch.
struct TStreamFilter
{
    QString stateLetters;       // ComboBoxState
    bool stateShowOnly = false; // CheckBoxState
    bool onlyThisPrnr = true;   // the action "OnlyThisPrnr"
    QString prnr;
    QString dialect = QStringLiteral("MYSQL");
};

struct TStreamSql
{
    QString sql;          // the text opened, shown and saved
    QString where;        // "WHERE ..." or ""
    TSqlCondition status; // the status condition alone
    QVariantMap params;   // the values bound to the markers of `sql`
    QString sortList;
    bool save = false; // written to "tavosql.sql" (not the free-SQL stream)
};
TStreamSql BuildStreamSql(const QString& stream, const TStreamFilter& filter, const QString& freeSqlText);

inline constexpr const char* kStreamSqlFileName = "tavosql.sql";
// The file in the temporary folder that holds the last stream query.
QString StreamSqlFilePath();

// ---- grid set-up per stream ----

QStringList PickListPublication();               // column "p"
QStringList PickListStatus(bool projectsStream); // column "s"
// The language-file section of the stream's captions; "" for none.
QString StreamCaptionSection(const QString& stream);
// The columns that get pick lists on the stream.
QStringList StreamPickListFields(const QString& stream);
GridPopupMenu StreamPopupMenu(const QString& stream, bool expertMode);
NavigatorButtons StreamNavigatorButtons(const QString& stream);

// The stream query of the main window: research and its after-open steps.
//
// It asks the database connection and the record panel directly; the
// features that follow a fetch (the dataset handlers, the chart, the contact
// grid, the field search dialog, the portal's listing) connect to its
// signals.
class TStreamQuery : public QObject
{
    Q_OBJECT
public:
    // `queryTavo` is the main stream query, opened through `connection`.
    TStreamQuery(Dataset& queryTavo, StreamConnection& connection, const StreamWindowParts& services,
                 StreamGrid& grid, QObject* parent = nullptr);
    // Over the database module's QueryTavo and its connection.
    TStreamQuery(TDatamoduleTavo& datamodule, const StreamWindowParts& services, StreamGrid& grid,
                 QObject* parent = nullptr);
    ~TStreamQuery() override;

    // The action "OnlyThisPrnr": the one state behind its check mark and the
    // fetches' project limit. A change is told by onlyThisPrnrChanged, so
    // that the check mark follows whoever changed it.
    bool OnlyThisPrnr() const { return m_onlyThisPrnr; }
    void SetOnlyThisPrnr(bool on)
    {
        if (on == m_onlyThisPrnr)
            return;
        m_onlyThisPrnr = on;
        emit onlyThisPrnrChanged(on);
    }

    // Fetches the stream named `vraag` for the project `prnr`. Failures are
    // shown to the user.
    void research(const QString& vraag, const QString& prnr);
    // The same for the current project (the report menu, the text search).
    void research(const QString& vraag);
    // The read of stream `vraag` for `prnr` begun now, on a link of its own,
    // before the fetch is asked for (Dataset::BeginEarlyRead): the fetch
    // that then reads exactly that (the same stream, project and state)
    // takes it. Null for a stream that is read another way.
    std::unique_ptr<EarlyRead> BeginEarlyFetch(const QString& vraag, const QString& prnr);
    // The after-open settings of the grid.
    void QueryTavoSetLabels();
    // Hides the `docid` column (not in expert mode).
    void DBGridHideDocId();

    Dataset& QueryTavo() const { return m_query; }
    // The connection's SQL dialect ("MYSQL", "MARIADB", "MSSQL", ...).
    QString SqlDialect() const { return m_connection.SqlDialect(); }
    // The SQL and the condition of the last built stream query.
    const TStreamSql& LastSql() const { return m_last; }
    int LastRowCount() const;
    // The pick-list step for one column name.
    void SetPickList(const QString& fieldName);

signals:
    void onlyThisPrnrChanged(bool on);
    // The query is open again (before the grid's menus and the record
    // panel follow it).
    void queryOpened();
    // The grid gets the new stream's popup menu and navigator: whatever was
    // tied to the grid's rows lets go of them.
    void gridAboutToChange();
    // The grid's captions were read from this language file.
    void labelsRead(const QString& languageIni);
    // The columns of a database stream are set up (read-only marks, pick
    // lists).
    void columnsSet();
    // A fetch ended normally.
    void fetched();

private:
    TStatusSuffix m_fetchSuffix;
    // Posts a pending edit before the rows are fetched again; when it cannot
    // be posted the user chooses: false keeps the edit (nothing is fetched),
    // true drops it.
    bool settlePendingEdit();
    void buildAndOpen(const QString& vraag, const QString& prnr); // part B
    // The grid's state and project limit a fetch for `prnr` is built with.
    TStreamFilter streamFilter(const QString& prnr) const;
    void openWebStream(const QString& vraag); // part E
    void setPopupAndNavigator(const QString& vraag);
    void fillFolderBox(FolderBoxSource source, const QString& prnr);
    // The boxes filled from the values of all rows of the stream.
    void fillStreamBoxes(const QString& vraag, bool documents);
    // Runs `step`, which needs all rows, now or, while the rows the window
    // does not show are still being read, once they are (unless the stream
    // was fetched again meanwhile).
    void whenRowsRead(std::function<void()> step);
    // `step` with the fetched rows' count, once the server has counted them
    // (at once when it has); not for a fetch that a later one replaced.
    void whenCountKnown(std::function<void(int)> step);

    std::unique_ptr<StreamConnection> m_ownConnection;
    Dataset& m_query;
    StreamConnection& m_connection;
    StreamWindowParts m_services;
    StreamGrid& m_grid;
    bool m_onlyThisPrnr = true;
    TStreamSql m_last;
    int m_rowCount = 0;
    int m_fetchCount = 0; // fetches of the stream so far
};

} // namespace tavo
