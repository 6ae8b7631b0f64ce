#pragma once

// Running SQL report files: the text's query goes into the free-SQL stream
// ("Database") of the main grid and runs there; then the command lines of
// the text ("tavo:Title", "tavo:crosstabledefault", ...) are carried out in
// file order. Report links from the browser are checked by the trust rule,
// downloaded into a fresh temporary file and run.
//
// The text sent to the server has the text macros escaped for the dialect;
// the command lines are carried out with plain values.

#include "database/crosstable.h"
#include "database/sqlmacros.h"
#include "database/sqlreportfile.h"
#include "database/streamservices.h"
#include "foundation/stringgrid.h"

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;
class TProgramSettings;
class TUserSettings;

// ---- the command lines ----

enum class ReportCommand {
    None,    // not a command line (part of the query only)
    Unknown, // a "tavo:" line that matches no command
    Title,
    Subject,
    Crosstable,
    EditableOptionsSql,
    EditMultiOptionsSql,
    ChartFieldNamesOrder,
    FieldOrder,
    ReportReset,
    ReportSetTemplate,
    ReportForeach,
    ReportPreview,
    ReportAppend,
    ReportShow,
    UserInfo,
    SetFilterFieldNr,
    ChartStacked, // `stacked` 0..3
    ChartSelectYItems,
    ChartBuild,
    ChartSaveAs,
    ChartSaveToPublic,
    ChartSaveToManagement,
    ChartSaveToProject,
};

struct TReportCommandLine
{
    ReportCommand command = ReportCommand::None;
    QString argument; // the line less its first word (trimmed where the command wants it)
    int stacked = 0;
};

// The command of one line: lower-cased, the command word at the first
// character, the first match of the table order wins.
TReportCommandLine ParseReportCommand(const QString& line);

// The table a "tavo:Crosstable..." line asks for.
enum class CrosstableKind { None, Average, Default, Vertical, Selection };
CrosstableKind CrosstableKindOfLine(const QString& line);

// ---- what a run needs of the window ----

// The grid a report runs in: the main window's report object (TReportsUi)
// is one. Without a grid (the command lines alone) the macros take today,
// the dialect is "MYSQL" and no query runs.
class TSqlReportGrid
{
public:
    virtual ~TSqlReportGrid() = default;
    // The values of the macros now (project, user, period).
    virtual TMacroValues MacroValues() const = 0;
    // The database dialect ("MYSQL", "MSSQL", ...).
    virtual QString SqlDialect() const = 0;
    // The connection the report's query goes to: its values are escaped as
    // its SQL mode needs. Not open: by the dialect.
    virtual QSqlDatabase Connection() const = 0;
    // Runs the free-SQL stream ("Database") with the current FreeSqlText and
    // returns the grid's dataset (nullptr when there is none).
    virtual Dataset* RunDatabaseStream() = 0;
    // Shows the cross-table grid (the grid of the chart tab); `built` is the
    // table before its sums were added.
    virtual void ShowCrossTable(const StringGridData& grid, TCrossTableBuilt built) = 0;
    // The vertical table of the grid's rows (all selected first), shown in
    // the cross-table grid: the grid with a title row; `letters` the
    // numeric-column letters. False when there is no grid.
    virtual bool VerticalTable(StringGridData& grid, QString& letters) = 0;
    // The plain table page lines of the grid's rows (all selected).
    virtual bool SelectionTable(QStringList& lines) = 0;
};

// What a report asks of its surroundings outside the grid: the download of
// a report link, the page file of the table pages and the portal's table
// page templates. TSqlReportSurroundings gives the plain answers.
class SqlReportSurroundings
{
public:
    virtual ~SqlReportSurroundings() = default;
    // Downloads an address into a file; false with the reason.
    virtual bool Download(const QString& url, const QString& file, QString* error) = 0;
    // The page file the cross tables are written to.
    virtual QString PageFileName() const = 0;
    // The table page templates: the one the publishing commands use now
    // (report pages of the free-SQL stream), and a template of the web
    // templates folder by its name. "" or naming no file: the built-in
    // report page.
    virtual QString CurrentTableTemplate() const = 0;
    virtual QString TableTemplateFilename(const QString& name) const = 0;
};

// Downloads with DownloadUrlToFile, pages into the user's tempHTML of the
// settings handed, the built-in report page.
class TSqlReportSurroundings : public SqlReportSurroundings
{
public:
    explicit TSqlReportSurroundings(const TProgramSettings& settings) : m_settings(settings) {}
    bool Download(const QString& url, const QString& file, QString* error) override;
    QString PageFileName() const override;
    QString CurrentTableTemplate() const override { return {}; }
    QString TableTemplateFilename(const QString&) const override { return {}; }

private:
    const TProgramSettings& m_settings;
};

// The chart and the print reports a report file's commands go to; each is
// made in its own module, and a window may have neither.
class SqlReportChart
{
public:
    virtual ~SqlReportChart() = default;
    // A chart command, with the folder of a chart save.
    virtual void RunChartCommand(const TReportCommandLine& command, const QString& folder) = 0;
};

class SqlReportPrints
{
public:
    virtual ~SqlReportPrints() = default;
    virtual void RunPrintCommand(const TReportCommandLine& command) = 0;
    // The number of prepared print report pages.
    virtual int PreparedPages() const = 0;
};

// The report state of the main window and the operations on report files.
// The trust rule takes the user's e-mail address and the office's trusted
// report domain from the settings; an untrusted host's report is shown and
// the user asked "SQL uitvoeren" through the user-interaction layer.
class TSqlReports
{
public:
    // The window's parts: the status line and memos, the record's files
    // (a deciphered copy is added) and the browser (the text while a page
    // is made).
    explicit TSqlReports(const StreamWindowParts& services, TSqlReportGrid* grid = nullptr);

    // What the report asks outside the grid; null: the plain answers
    // (TSqlReportSurroundings over the user's settings).
    void SetSurroundings(SqlReportSurroundings* surroundings);
    // Where the chart and print commands go; null (as at the start): the
    // command is logged and skipped.
    void SetChart(SqlReportChart* chart) { m_chart = chart; }
    void SetPrints(SqlReportPrints* prints) { m_prints = prints; }

    // Report state, kept from one run to the next.
    QString ReportTitle = QStringLiteral("Titel");
    QString ReportSubject = QStringLiteral("Onderwerp");
    QString ChartFileFirstName;
    // The last cross table built, and its page file ("" when none).
    StringGridData CrossTable;
    QString LastPageFile;
    QString LastError;

    // Runs one report file (SqlProcesAsqlFilename).
    void SqlProcesAsqlFilename(const QString& ASqlfilename);
    // Runs a report text as if it were read from `sourceName`.
    void SqlProcessText(const QStringList& text, const QString& sourceName, const QString& fileDate);
    // Carries out the command lines of a report text after its query ran.
    void SqlProcessTavoCommands(QStringList& ASql, Dataset* dataset);
    // The title and subject rules.
    bool SqlProcessTitle(const QString& Astr, QString& ATitle);
    bool SqlProcessSubject(const QString& Astr, QString& ASubject);
    void SqlProcessTitleGlobal(const QStringList& ASql, QString& ATitle);
    // Writes the cross-table page of the result; returns its file name.
    QString SqlProcessCrossTable(const QString& ATitle, const QString& AsqlProcessCommand, Dataset* dataset);

    // A browser link: true when it was a report link and has been dealt with
    // (run, asked or refused); false lets the browser go on. With
    // `askTrusted` a report from the trusted source is asked about too.
    bool UrlIsSqlCheck(const QString& url, bool askTrusted = false);

    // "SQLencrypt" on a file: ".sql" enciphered into ".sqlx" beside it;
    // ".sqlx" deciphered into ".sql" (asked before an existing file is
    // replaced). Returns the file written, "" when none.
    QString ActionSQLencryptExecute(const QString& fileName, bool expertMode);

    // The table pages of the actions on the grid's result.
    enum class TableAction { Default, Average, Vertical };
    QString CrosstablePage(TableAction action, Dataset* dataset);

private:
    // How a table page is laid out: by a report's command line, or by one
    // of the table actions on the grid.
    enum class PageKind { ReportCommand, Action };
    QString writeTablePage(const QString& titleHtml, CrosstableKind kind, PageKind pageKind,
                           Dataset* dataset);
    void dispatch(const QString& line, const QString& title, Dataset* dataset, QString& pageFile);
    QString dialect() const;
    TMacroValues macroValues() const;
    QString pageFromTemplate(const QString& titleHtml, const QStringList& table, PageKind pageKind) const;

    int preparedPages() const { return m_prints ? m_prints->PreparedPages() : 0; }

    StreamWindowParts m_services;
    TSqlReportGrid* m_grid;
    TSqlReportSurroundings m_plain;
    SqlReportSurroundings* m_surroundings;
    SqlReportChart* m_chart = nullptr;
    SqlReportPrints* m_prints = nullptr;
};

} // namespace tavo
