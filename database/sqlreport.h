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

#include <functional>

namespace tavo {

class Dataset;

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

// What lies outside the grid: the trust rule's inputs, the download, the
// question, the page file and the portal's table templates; and the chart
// and print reports, which are made in their own modules. Each has its
// default when unset.
struct TSqlReportHooks
{
    // The user's e-mail address and the trusted report domain.
    std::function<QString()> UserEmail;
    std::function<QString()> TrustedDomain;
    // Downloads an address into a file; unset: DownloadUrlToFile.
    std::function<bool(const QString& url, const QString& file, QString* error)> Download;
    // A report of an untrusted host: the SQL is shown and the user asked
    // "SQL uitvoeren"; unset: the question through the user-interaction layer.
    std::function<bool(const QString& url, const QString& sql)> ConfirmRun;
    // The page file of the cross tables; unset: the user's tempHTML.
    std::function<QString()> PageFileName;
    // The table page templates: the one the publishing commands use now
    // (report pages of the free-SQL stream), and a template of the web
    // templates folder by its name. Unset, or naming no file: the built-in
    // report page.
    std::function<QString()> CurrentTableTemplate;
    std::function<QString(const QString& name)> TableTemplateFilename;
    // Charts and print reports: a command for them (with its argument and
    // the folder of a chart save); unset: the command is logged and skipped.
    std::function<void(const TReportCommandLine& command, const QString& folder)> ChartCommand;
    std::function<void(const TReportCommandLine& command)> PrintReportCommand;
    // The number of prepared print report pages.
    std::function<int()> PreparedPages;
};

// The report state of the main window and the operations on report files.
class TSqlReports
{
public:
    // The window's parts: the status line and memos, the record's files
    // (a deciphered copy is added) and the browser (the text while a page
    // is made).
    explicit TSqlReports(const StreamWindowParts& services, TSqlReportGrid* grid = nullptr);

    TSqlReportHooks hooks;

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

    StreamWindowParts m_services;
    TSqlReportGrid* m_grid;
};

} // namespace tavo
