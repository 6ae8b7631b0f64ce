/*
 * Runs SQL report texts and turns their results into pages, charts and print reports. A text comes
 * from a file, or from a browser link through UrlIsSqlCheck, and meets in SqlProcessText, which
 * expands the macros, stores the query in FreeSqlState and has the grid run it. Only with an
 * active dataset are the command lines then parsed and dispatched one by one. Cross tables,
 * whether from a command or a table action, share writeTablePage. ReportTitle, ReportSubject and
 * LastError live on the object and carry over between runs.
 */
#include "database/sqlreport.h"

#include "database/crosstable.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "foundation/datasetroutines.h"
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/shell.h"
#include "foundation/strings.h"
#include "platform/codepage.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace tavo {

namespace {

// Works on a copy because CutWord shortens the string it is given. The original line is used, not
// the lower-cased one, so arguments keep their case.
QString restAfterFirstWord(const QString& line)
{
    QString rest = line;
    CutWord(rest);
    return rest;
}

// Tests a prefix, not a whole word: the caller must pass `lower` already lower-cased, and a longer
// word that begins with `word` matches as well.
bool startsWithWord(const QString& lower, const char* word)
{
    return lower.startsWith(QLatin1String(word));
}

} // namespace

// Since matching is by prefix, "tavo:TitleBar Sales" is a Title with argument "Sales". A command
// whose name begins with another command's name must therefore be tested before the shorter one.
TReportCommandLine ParseReportCommand(const QString& line)
{
    TReportCommandLine out;
    const QString lower = line.toLower();
    // Fills `out` through the reference and also returns a copy of it. Callers that ignore the
    // return value go on to change `out` and return that.
    auto set = [&](ReportCommand c, bool trimmed = false) {
        out.command = c;
        out.argument = restAfterFirstWord(line);
        if (trimmed)
            out.argument = out.argument.trimmed();
        return out;
    };
    if (startsWithWord(lower, "tavo:title"))
        return set(ReportCommand::Title);
    if (startsWithWord(lower, "tavo:subject"))
        return set(ReportCommand::Subject);
    if (startsWithWord(lower, "tavo:crosstable"))
        return set(ReportCommand::Crosstable);
    // The query's own lines pass through here as well; they leave with command None, an empty
    // argument and stacked 0.
    if (!lower.startsWith(QLatin1String("tavo:")))
        return out;
    if (startsWithWord(lower, "tavo:editableoptions_sql")) {
        set(ReportCommand::EditableOptionsSql);
        // The cut comes after macro expansion, because SqlProcessTavoCommands expands the lines
        // before they are parsed: 255 characters of the expanded text remain.
        out.argument = out.argument.left(255);
        return out;
    }
    if (startsWithWord(lower, "tavo:editmultioptions_sql")) {
        set(ReportCommand::EditMultiOptionsSql);
        out.argument = out.argument.left(255);
        return out;
    }
    // Two spellings lead to the same command; the chart side sees no difference between them.
    if (startsWithWord(lower, "tavo:chartfieldnamesorder") || startsWithWord(lower, "tavo:chartfieldorder"))
        return set(ReportCommand::ChartFieldNamesOrder);
    if (startsWithWord(lower, "tavo:fieldorder"))
        return set(ReportCommand::FieldOrder);
    if (startsWithWord(lower, "tavo:reportreset"))
        return set(ReportCommand::ReportReset);
    if (startsWithWord(lower, "tavo:reportsettemplate"))
        return set(ReportCommand::ReportSetTemplate, true);
    if (startsWithWord(lower, "tavo:reportforeach"))
        return set(ReportCommand::ReportForeach, true);
    if (startsWithWord(lower, "tavo:reportpreview"))
        return set(ReportCommand::ReportPreview, true);
    if (startsWithWord(lower, "tavo:reportappend"))
        return set(ReportCommand::ReportAppend, true);
    if (startsWithWord(lower, "tavo:reportshow"))
        return set(ReportCommand::ReportShow);
    if (startsWithWord(lower, "tavo:userinfo"))
        return set(ReportCommand::UserInfo);
    if (startsWithWord(lower, "tavo:setfilterfieldnr"))
        return set(ReportCommand::SetFilterFieldNr, true);
    // The numbered forms must come before the bare one, which would match them too.
    // "tavo:ChartStacked2" gives stacked 2, while "tavo:ChartStacked5" matches no number, falls to
    // the bare test below and keeps stacked 0.
    for (int i = 1; i <= 3; ++i) {
        if (lower.startsWith(QStringLiteral("tavo:chartstacked%1").arg(i))) {
            set(ReportCommand::ChartStacked);
            out.stacked = i;
            return out;
        }
    }
    if (startsWithWord(lower, "tavo:chartstacked"))
        return set(ReportCommand::ChartStacked);
    if (startsWithWord(lower, "tavo:chartselectyitems"))
        return set(ReportCommand::ChartSelectYItems);
    if (startsWithWord(lower, "tavo:chartbuild"))
        return set(ReportCommand::ChartBuild);
    // The targets are tested inside the common prefix. Another target, such as
    // "tavo:chartsavetodisk", ends as Unknown with an empty argument.
    if (startsWithWord(lower, "tavo:chartsaveto")) {
        if (startsWithWord(lower, "tavo:chartsavetopublic"))
            return set(ReportCommand::ChartSaveToPublic, true);
        if (startsWithWord(lower, "tavo:chartsavetomanagement"))
            return set(ReportCommand::ChartSaveToManagement, true);
        if (startsWithWord(lower, "tavo:chartsavetoproject"))
            return set(ReportCommand::ChartSaveToProject, true);
        out.command = ReportCommand::Unknown;
        return out;
    }
    if (startsWithWord(lower, "tavo:chartsaveas"))
        return set(ReportCommand::ChartSaveAs, true);
    // Unknown differs from None only for callers that want to tell a misspelt command from query
    // text; dispatch skips both.
    out.command = ReportCommand::Unknown;
    return out;
}

// ParseReportCommand accepts every line that begins with "tavo:crosstable", so the suffix is first
// judged here. A line with none of the four gives None, and writeTablePage then makes a page with
// the no-data text instead of a table.
CrosstableKind CrosstableKindOfLine(const QString& line)
{
    const QString lower = line.toLower();
    if (lower.startsWith(QLatin1String("tavo:crosstableavg")))
        return CrosstableKind::Average;
    if (lower.startsWith(QLatin1String("tavo:crosstabledefault")))
        return CrosstableKind::Default;
    if (lower.startsWith(QLatin1String("tavo:crosstablevert")))
        return CrosstableKind::Vertical;
    // The "none" suffix means no cross table but a plain table of the rows, so it maps to
    // Selection; CrosstableKind::None stands for an unrecognised line.
    if (lower.startsWith(QLatin1String("tavo:crosstablenone")))
        return CrosstableKind::Selection;
    return CrosstableKind::None;
}

bool TSqlReportSurroundings::Download(const QString& url, const QString& file, QString* error)
{
    return DownloadUrlToFile(url, file, {}, error);
}

// Asked again for each page, so a change of the user's settings counts from the next page on.
QString TSqlReportSurroundings::PageFileName() const
{
    return m_settings.ThisUser.Get().tempHTML(TPaths(m_settings));
}

// m_surroundings starts out pointing at this object's own m_plain, so the object must stay where
// it was made. m_plain keeps a reference to services.settings, which must outlive it. The grid is
// not owned and may be null.
TSqlReports::TSqlReports(const StreamWindowParts& services, TSqlReportGrid* grid)
    : m_services(services), m_grid(grid), m_plain(services.settings), m_surroundings(&m_plain)
{
}

// The object is not owned and must outlive its use here; m_surroundings itself is never null, so
// the other methods use it without a test.
void TSqlReports::SetSurroundings(SqlReportSurroundings* surroundings)
{
    m_surroundings = surroundings ? surroundings : &m_plain;
}

QString TSqlReports::dialect() const
{
    return m_grid ? m_grid->SqlDialect() : QStringLiteral("MYSQL");
}

TMacroValues TSqlReports::macroValues() const
{
    if (m_grid)
        return m_grid->MacroValues();
    // Without a grid the project number, description and initials stay empty, and the period
    // starts and ends at the same moment.
    TMacroValues v;
    v.start = v.end = TDateTime::now();
    return v;
}

// A path that does not exist returns silently and leaves LastError as it was. The file's date only
// serves the log line that SqlProcessText writes.
void TSqlReports::SqlProcesAsqlFilename(const QString& ASqlfilename)
{
    if (!QFileInfo::exists(LocalPath(ASqlfilename)))
        return;
    QStringList text;
    LastError.clear();
    if (!LoadSqlReportFile(ASqlfilename, text, &LastError)) {
        // An unreadable report runs nothing; the reason is shown.
        ShowTimedMessage(
            QStringLiteral("SqlProcesAsqlFilename:SQL query (%1) failed\r\n%2").arg(ASqlfilename, LastError));
        return;
    }
    SqlProcessText(text, ASqlfilename,
                   FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"), FileDateOrNow(ASqlfilename)));
}

// The same text goes two ways: once rewritten and escaped for the server, once untouched into
// `commands`, which SqlProcessTavoCommands expands with plain values. Escaped values would
// otherwise show up in titles and file names.
void TSqlReports::SqlProcessText(const QStringList& text, const QString& sourceName, const QString& fileDate)
{
    // Taken before the run because prepared pages may remain from earlier reports: 3 before and 5
    // after are reported as 2 added.
    const int startPages = preparedPages();
    m_services.status.MemoLogAdd(ElapsedSinceLabel(
        QStringLiteral("SqlProcesAsqlFilename(%1:%2)").arg(sourceName, fileDate), StopwatchStartTime()));

    // The server text: the dialect's rewrite on the template, then the
    // macros with escaped text values. The command lines are carried out
    // from the plain expansion of the same text.
    const TMacroValues values = macroValues();
    QString serverText = text.join(QLatin1Char('\n'));
    const QString driver = dialect().trimmed();
    // The dialect is the text searched for, not the text searched in: "odbc" and "MSSQL" both
    // match. An empty string is contained in every string, hence the test for it first. The ODBC
    // branch is tried first, so a bare "SQL" would land there, not in the MySQL branch.
    if (!driver.isEmpty() && QStringLiteral("ODBC;MSSQL").contains(driver, Qt::CaseInsensitive))
        SqlToOdbcMsSql(serverText);
    else if (!driver.isEmpty() && QStringLiteral("MYSQL").contains(driver, Qt::CaseInsensitive))
        SqlToMySql(serverText);
    // Without a grid this is a default QSqlDatabase, which is not open, so the escaping follows
    // the dialect name.
    const QSqlDatabase connection = m_grid ? m_grid->Connection() : QSqlDatabase();
    serverText = connection.isOpen()
                     ? ExpandPeriodMacrosSql(serverText, values, SqlLiteralEscaper(connection))
                     : ExpandPeriodMacrosSql(serverText, values, driver);
    QStringList commands = text;
    m_services.status.SetMemoSql(serverText);
    // Must be set before RunDatabaseStream, which takes its query from FreeSqlText and not from a
    // parameter.
    FreeSqlState().FreeSqlText = serverText;

    // Declared outside the try so that the checks below can see how far the run got. If
    // RunDatabaseStream throws, it is still null and "Query Canceled" follows the failure message.
    Dataset* dataset = nullptr;
    try {
        dataset = m_grid ? m_grid->RunDatabaseStream() : nullptr;
        if (dataset && dataset->ControlsDisabled())
            dataset->EnableControls();
        // An empty result is still active, so its commands run too, and a cross-table command then
        // writes a page with the no-data text.
        if (dataset && dataset->Active())
            SqlProcessTavoCommands(commands, dataset);
    } catch (const std::exception& e) {
        // Catches failures of the query and of the command lines alike. A command that throws ends
        // the rest of the commands, but the result checks below still run on the dataset.
        LastError = QString::fromUtf8(e.what());
        ShowTimedMessage(QStringLiteral("SqlProcesAsqlFilename:SQL query (%1) failed").arg(sourceName));
    }

    if (!dataset || !dataset->Active()) {
        ShowTimedMessage(QStringLiteral("Query Canceled"));
    } else if (dataset->IsEmpty()) {
        // An empty result is told first; pages added during such a run are not announced.
        MessageDlg(QStringLiteral("Geen resultaat voor: \r\n%1").arg(ReportTitle), MsgDlgType::mtInformation,
                   mbOK);
    } else if (preparedPages() != startPages) {
        ShowTimedMessage(
            QStringLiteral("%1 Rapportpagina's toegevoegd: \r\nzie Bestand: Rapportage - Rapport tonen.")
                .arg(preparedPages() - startPages));
    }
}

// ASql is changed in place: on return it holds the lines with their macros expanded. The query
// must have run already, since crosstable and filter commands read the dataset.
void TSqlReports::SqlProcessTavoCommands(QStringList& ASql, Dataset* dataset)
{
    const QString plain = ExpandPeriodMacros(ASql.join(QLatin1Char('\n')), macroValues());
    ASql = plain.split(QLatin1Char('\n'));
    QString title;
    m_services.status.Userinfo(QStringLiteral("Rapporteren..."));
    // Titles are collected before any command runs, so a crosstable line above its title line
    // still gets the title. Of several title lines the last one wins, and `title` stays empty when
    // there is none.
    SqlProcessTitleGlobal(ASql, title);
    // Cleared for each run, so that the note below can't name a chart of an earlier report.
    ChartFileFirstName.clear();
    QString pageFile;
    for (const QString& line : std::as_const(ASql))
        dispatch(line, title, dataset, pageFile);
    // Without charts in the window the name a chart would get is still told.
    if (!ChartFileFirstName.isEmpty() && !m_chart)
        m_services.status.Userinfo(
            QStringLiteral("chartfile would be saved as %1.jpg")
                .arg(ReportFileFirstName(ExpandPeriodMacros(ChartFileFirstName, macroValues()))));
    // The page is opened once, after the last command. Each crosstable line replaces pageFile, so
    // only the last one counts, and one that could not be saved leaves it empty and opens nothing.
    if (!pageFile.isEmpty())
        m_services.browser.WebBrowserMainBrowseLocalPage(pageFile);
}

// Looks for the phrase anywhere in the line, where ParseReportCommand wants it at the start; the
// title is still what follows the line's first word. ATitle is left alone when the line does not
// match.
bool TSqlReports::SqlProcessTitle(const QString& Astr, QString& ATitle)
{
    if (!Astr.toLower().contains(QLatin1String("tavo:title")))
        return false;
    ATitle = restAfterFirstWord(Astr);
    ReportTitle = ATitle;
    // The title doubles as the subject until a subject line follows. A subject line above the
    // title line is therefore replaced when the title line is dispatched.
    ReportSubject = ATitle;
    return true;
}

bool TSqlReports::SqlProcessSubject(const QString& Astr, QString& ASubject)
{
    if (!Astr.toLower().contains(QLatin1String("tavo:subject")))
        return false;
    ASubject = restAfterFirstWord(Astr);
    ReportSubject = ASubject;
    return true;
}

void TSqlReports::SqlProcessTitleGlobal(const QStringList& ASql, QString& ATitle)
{
    for (const QString& line : ASql)
        SqlProcessTitle(line, ATitle);
}

// Carries out one line. Only a crosstable command writes `pageFile`; an exception from here skips
// the lines that follow and is handled in SqlProcessText.
void TSqlReports::dispatch(const QString& line, const QString& title, Dataset* dataset, QString& pageFile)
{
    const TReportCommandLine cmd = ParseReportCommand(line);
    QString ignored;
    switch (cmd.command) {
    case ReportCommand::None:
    case ReportCommand::Unknown:
        return;
    case ReportCommand::Title:
        // Titles are set again in file order, so ReportTitle follows the nearest title line above
        // while the commands run. Cross tables don't use it: they take `title`, the last one of
        // the text.
        SqlProcessTitle(line, ignored);
        return;
    case ReportCommand::Subject:
        SqlProcessSubject(line, ignored);
        return;
    case ReportCommand::Crosstable:
        pageFile = SqlProcessCrossTable(title, line, dataset);
        return;
    case ReportCommand::EditableOptionsSql:
        FreeSqlState().EditableOptionsSql = cmd.argument;
        return;
    case ReportCommand::EditMultiOptionsSql:
        FreeSqlState().EditMultOptionsSql = cmd.argument;
        return;
    case ReportCommand::FieldOrder:
        MessageDlg(QStringLiteral("tavo:FieldOrder is obsolete,use FieldNamesOrder, please report"),
                   MsgDlgType::mtWarning, mbOK);
        return;
    case ReportCommand::ReportForeach:
        // Logged before it falls through to the print commands, so the log shows it even when
        // there is no print module.
        LogLine(line);
        LogLine(cmd.argument);
        [[fallthrough]];
    case ReportCommand::ReportReset:
    case ReportCommand::ReportSetTemplate:
    case ReportCommand::ReportPreview:
    case ReportCommand::ReportAppend:
    case ReportCommand::ReportShow:
        if (m_prints)
            m_prints->RunPrintCommand(cmd);
        else
            m_services.status.MemoLogAdd(QStringLiteral("Printrapporten niet beschikbaar: %1").arg(line));
        return;
    case ReportCommand::UserInfo:
        m_services.status.Userinfo(cmd.argument);
        return;
    case ReportCommand::SetFilterFieldNr: {
        bool ok = false;
        const int field = cmd.argument.toInt(&ok);
        // An empty or non-numeric argument throws even without a dataset, which also stops the
        // commands after this line.
        if (!ok)
            throw std::runtime_error(("'" + cmd.argument + "' is not a valid integer value").toStdString());
        if (dataset) {
            m_services.window.FillTextSearchBox(*dataset, field);
            m_services.window.DropDownTextSearchBox();
        }
        return;
    }
    case ReportCommand::ChartSaveAs:
    case ReportCommand::ChartSaveToPublic:
    case ReportCommand::ChartSaveToManagement:
    case ReportCommand::ChartSaveToProject: {
        // A copy, because the file name is cleaned below and `cmd` is const.
        TReportCommandLine save = cmd;
        QString folder;
        if (cmd.command == ReportCommand::ChartSaveToProject) {
            save.argument.replace(QLatin1String("#PRNR#"), m_services.project.Prnr());
            folder = TPaths(m_services.settings, m_services.project).GetChartProjectDir();
        } else if (cmd.command == ReportCommand::ChartSaveToPublic) {
            folder = TPaths(m_services.settings, m_services.project).GetChartPublicDir();
        } else if (cmd.command == ReportCommand::ChartSaveToManagement) {
            folder = TPaths(m_services.settings, m_services.project).GetChartManagementDir();
        } else {
            // ChartSaveAs names no shared folder, so its chart goes to the user's own application
            // data folder.
            folder = GetUserAppdataDir();
        }
        // One clean name inside the chart folder, whatever the report wrote;
        // without one the chart names itself after the stream and its fields.
        save.argument = ReportFileFirstName(save.argument);
        // Kept whether or not a chart module is set; SqlProcessTavoCommands uses it after the loop
        // to tell the name when there is none.
        ChartFileFirstName = save.argument;
        if (m_chart)
            m_chart->RunChartCommand(save, folder);
        else
            m_services.status.MemoLogAdd(QStringLiteral("Grafieken niet beschikbaar: %1").arg(line));
        return;
    }
    case ReportCommand::ChartFieldNamesOrder:
    case ReportCommand::ChartStacked:
    case ReportCommand::ChartSelectYItems:
    case ReportCommand::ChartBuild:
        // These commands save nothing, so the folder is empty.
        if (m_chart)
            m_chart->RunChartCommand(cmd, QString());
        else
            m_services.status.MemoLogAdd(QStringLiteral("Grafieken niet beschikbaar: %1").arg(line));
        return;
    }
}

// Fills the placeholders of a template file or of the built-in page. `titleHtml` goes in as it is
// and must already be escaped by the caller.
QString TSqlReports::pageFromTemplate(const QString& titleHtml, const QStringList& table,
                                      PageKind pageKind) const
{
    // A report's page in the free-SQL stream takes the template the
    // publishing commands use now, with its breadcrumb bar turned into the
    // title; the table actions and the other streams the plain one.
    const bool freeSql = pageKind == PageKind::ReportCommand &&
                         m_services.window.StreamLabel() == QLatin1String(kStreamDatabase);
    const QString templateFile =
        freeSql ? m_surroundings->CurrentTableTemplate()
                : m_surroundings->TableTemplateFilename(QStringLiteral("#tavotable0.html"));
    QStringList page;
    QFile file(LocalPath(templateFile));
    if (!templateFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
        // The templates are UTF-8, with or without a byte-order mark; an
        // older one of the office's Windows machines keeps its accents.
        QString text = DecodeUtf8OrTextFileBytes(file.readAll());
        // Carriage returns go first, so that splitting at line feeds leaves none at the line ends.
        text.remove(QLatin1Char('\r'));
        page = text.split(QLatin1Char('\n'));
        if (freeSql)
            page.replaceInStrings(QStringLiteral("#TAVOTABLEBREADCRUMB#"), QStringLiteral("#TITLE#"));
    } else {
        // Used both when no template is named and when the named file can't be opened, so a page
        // is made in either case.
        HtmlReportTemplate(page);
    }
    // An empty table stands for every reason there is nothing to show: no rows, an unknown kind,
    // or a cross table that failed.
    const QString grid =
        table.isEmpty() ? QStringLiteral("GEEN DATA BESCHIKBAAR") : table.join(QLatin1Char('\n'));
    // The order matters. The breadcrumb placeholder has become "#TITLE#" by now and is filled
    // here, and the grid goes in after the title, so a data cell that holds "#TITLE#" keeps its
    // text.
    page.replaceInStrings(QStringLiteral("#TITLE#"), titleHtml);
    page.replaceInStrings(QStringLiteral("#TAVODIVCREATED#"), HtmlUpdatedFooter());
    page.replaceInStrings(QStringLiteral("#TAVOTABLEGRID#"), grid);
    page.replaceInStrings(QStringLiteral("#TAVOIMAGE#"), QString()); // no chart picture on table pages
    return page.join(QLatin1Char('\n'));
}

QString TSqlReports::SqlProcessCrossTable(const QString& ATitle, const QString& AsqlProcessCommand,
                                          Dataset* dataset)
{
    return writeTablePage(HtmlEscape(ATitle), CrosstableKindOfLine(AsqlProcessCommand),
                          PageKind::ReportCommand, dataset);
}

// Builds the table, puts it in a template and saves it. It returns the file name, or "" when
// saving failed, and opening the page is left to the caller. A failure while building still yields
// a page, with the no-data text.
QString TSqlReports::writeTablePage(const QString& titleHtml, CrosstableKind kind, PageKind pageKind,
                                    Dataset* dataset)
{
    const QString fileName = m_surroundings->PageFileName();
    m_services.browser.WebBrowserMainshowText(QStringLiteral("Processing Query..."));
    QStringList table;
    // A null or closed dataset is treated like an empty one, so the builders below only get a
    // dataset with rows.
    const bool hasRows = dataset && dataset->Active() && !dataset->IsEmpty();
    // A report's cross tables have a left-aligned label column and a
    // right-aligned last column; the actions' pages leave every cell of a
    // cross table left-aligned.
    const int edgeColumns = pageKind == PageKind::ReportCommand ? 1 : 0;
    if (hasRows && kind != CrosstableKind::None) {
        try {
            StringGridData grid;
            TCrossTableBuilt built;
            switch (kind) {
            case CrosstableKind::Average:
                // Average and Default share one builder, and the last argument asks for averages.
                // Only the average table of a report command also gets alignment letters derived
                // from the grid.
                built = CrosstableDefault(*dataset, grid, true);
                StringGridToHtmlTable({}, {}, grid, table, edgeColumns, edgeColumns, 1, 1,
                                      pageKind == PageKind::ReportCommand ? CrosstableAlignLetters(grid)
                                                                          : QString());
                break;
            case CrosstableKind::Default:
                built = CrosstableDefault(*dataset, grid, false);
                StringGridToHtmlTable({}, {}, grid, table, edgeColumns, edgeColumns, 1, 1, QString());
                break;
            case CrosstableKind::Vertical: {
                QString letters;
                // The grid object builds this table from its own rows, not from `dataset`; without
                // one the table can't be made.
                if (!m_grid || !m_grid->VerticalTable(grid, letters))
                    throw CrosstableError(QStringLiteral("Onvoldoende data"));
                StringGridToHtmlTable({}, {}, grid, table, 0, 0, 1, 1, letters);
                break;
            }
            case CrosstableKind::Selection:
                // Fills the page lines directly and leaves `grid` empty, which is why CrossTable
                // is not overwritten for this kind.
                if (!m_grid || !m_grid->SelectionTable(table))
                    throw CrosstableError(QStringLiteral("Onvoldoende data"));
                break;
            case CrosstableKind::None:
                break;
            }
            // The vertical table is in the grid already (VerticalTable).
            if (kind != CrosstableKind::Selection)
                CrossTable = grid;
            if ((kind == CrosstableKind::Average || kind == CrosstableKind::Default) && m_grid)
                m_grid->ShowCrossTable(grid, built);
        } catch (const std::exception&) {
            // Drops lines already written before the failure, so no half table reaches the page.
            table.clear();
            m_services.status.Userinfo(QStringLiteral("Onvoldoende data"));
        }
    }
    // The table went into the page as one string with line feeds; splitting again gives
    // SaveHtmlUtf8 single lines.
    QStringList lines = pageFromTemplate(titleHtml, table, pageKind).split(QLatin1Char('\n'));
    QDir().mkpath(QFileInfo(LocalPath(fileName)).absolutePath());
    // On failure LastPageFile keeps the name of the last page that was written.
    if (!SaveHtmlUtf8(fileName, lines))
        return {};
    LastPageFile = fileName;
    return fileName;
}

// The table actions' way to a page. Unlike the report command it opens the page itself, and it
// takes ReportTitle as the last report left it.
QString TSqlReports::CrosstablePage(TableAction action, Dataset* dataset)
{
    const CrosstableKind kind = action == TableAction::Average   ? CrosstableKind::Average
                                : action == TableAction::Default ? CrosstableKind::Default
                                                                 : CrosstableKind::Vertical;
    // The title is text; the filter is added as a small line of its own.
    QString title = HtmlEscape(ReportTitle);
    // Both parts are escaped separately because writeTablePage takes finished HTML; the tag around
    // the filter must stay unescaped.
    if (dataset && dataset->Filtered() && !dataset->Filter().isEmpty())
        title += QStringLiteral(" <small>%1</small>").arg(HtmlEscape(dataset->Filter()));
    const QString page = writeTablePage(title, kind, PageKind::Action, dataset);
    if (!page.isEmpty())
        m_services.browser.WebBrowserMainBrowseLocalPage(page);
    return page;
}

// Only a link that is no report at all returns false. Refusal, a failed download and a cancelled
// question all return true, because the link has been dealt with and the browser must not open it.
bool TSqlReports::UrlIsSqlCheck(const QString& url, bool askTrusted)
{
    const QString email = m_services.settings.ThisUser.Get().MyEmail;
    const QString domain = TrustedReportDomain(m_services.settings.ThisSystem.Get());
    const ReportLinkTrust trust = SqlUrlTrust(url, domain, email);
    if (trust == ReportLinkTrust::NotReport)
        return false;
    if (trust == ReportLinkTrust::Refused) {
        m_services.status.Userinfo(
            QStringLiteral("Rapport niet uitgevoerd (geen vertrouwde bron): %1").arg(url));
        LogLine(QStringLiteral("Report link refused: ") + url);
        return true;
    }
    // A fresh folder for every download: a failed download never leaves an
    // earlier copy to run.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        m_services.status.Userinfo(QStringLiteral("Geen tijdelijke map voor: %1").arg(url));
        return true;
    }
    // The extension comes from the path alone, so a query string behind it does not count, and it
    // is lower-cased for the local copy.
    const QString copy = folder.filePath(QStringLiteral("tavosql") + UrlFileExt(QUrl(url).path()).toLower());
    QString error;
    const bool ok = m_surroundings->Download(url, copy, &error);
    // Success needs both the download's own answer and a file on disk.
    if (!ok || !QFileInfo::exists(copy)) {
        LastError = error;
        ShowTimedMessage(QStringLiteral("Download mislukt: %1\r\n%2").arg(url, error));
        return true;
    }
    // The text is loaded once, and what the user was shown is what SqlProcessText gets; the file
    // is not read a second time after the answer.
    if (trust == ReportLinkTrust::AskUser || askTrusted) {
        QStringList text;
        if (!LoadSqlReportFile(copy, text, &error)) {
            ShowTimedMessage(error);
            return true;
        }
        const QString sql = text.join(QLatin1Char('\n'));
        // "No" is the default, and any answer other than "Yes" cancels.
        const bool run = MessageDlg(QStringLiteral("%1\r\n\r\n%2\r\n\r\nSQL uitvoeren").arg(url, sql),
                                    MsgDlgType::mtConfirmation, mbYes | mbNo, mrNo) == mrYes;
        if (!run) {
            m_services.status.Userinfo(QStringLiteral("SQL canceled"));
            return true;
        }
        SqlProcessText(text, url, FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"), TDateTime::now()));
        return true;
    }
    // The temporary folder is removed when `folder` goes out of scope, so the report must be read
    // before this method returns.
    SqlProcesAsqlFilename(copy);
    return true;
}

// The extension decides the direction, in any case of letters. ".sqlx" does not end in ".sql", so
// the first test can't catch it, and any other extension returns "" without a message.
QString TSqlReports::ActionSQLencryptExecute(const QString& fileName, bool expertMode)
{
    const QString lower = fileName.toLower();
    QString error;
    if (lower.endsWith(QLatin1String(".sql"))) {
        // Cuts the 4 characters of ".sql": "Week.SQL" becomes "Week.sqlx".
        const QString target = fileName.left(fileName.size() - 4) + QStringLiteral(".sqlx");
        if (!EncryptSqlFile(fileName, target, &error)) {
            ShowTimedMessage(error);
            return {};
        }
        return target;
    }
    if (!lower.endsWith(QLatin1String(".sqlx")))
        return {};
    // Users may run enciphered reports, not read them.
    if (!expertMode) {
        m_services.status.Userinfo(QStringLiteral("Ontsleutelen alleen in expertmodus"));
        return {};
    }
    // Cuts the 5 characters of ".sqlx": "Week.sqlx" becomes "Week.sql". The question about an
    // existing file comes before the deciphering, so a "No" leaves file and memo unchanged.
    const QString target = fileName.left(fileName.size() - 5) + QStringLiteral(".sql");
    if (QFileInfo::exists(LocalPath(target)) &&
        MessageDlg(QStringLiteral("%1 bestaat: Overschrijven?").arg(target), MsgDlgType::mtConfirmation,
                   mbYes | mbNo, mrNo) != mrYes)
        return {};
    QByteArray plain;
    if (!ReadEncryptedSqlFile(fileName, plain, &error)) {
        ShowTimedMessage(error);
        return {};
    }
    // The memo gets decoded text, while the file below is written from the raw bytes, so decoding
    // can't alter it.
    m_services.status.SetMemoSql(DecodeTextFileBytes(plain));
    // The plain file as it was before it was enciphered, byte for byte.
    if (!WriteReportBytes(target, plain, &error)) {
        ShowTimedMessage(error);
        return {};
    }
    // Reached only after the file was written, so the tree gets no entry for a failed attempt.
    m_services.files.TreeviewFilesAddFile(target);
    m_services.files.ShowRecordFiles(false);
    return target;
}

} // namespace tavo
