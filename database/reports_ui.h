#pragma once

// The reports of the main window: the menu "Rapporten" with the SQL report
// files of the templates folder, the cross-table actions and "SQLencrypt";
// the period panel of the navigation bar (two date pickers, "Auto" and the
// month calendar) whose dates the report macros take; the cross-table grid
// of the chart tab; report links in the browser. The logic is TSqlReports;
// this class wires it to the window's grid page, stream query and widgets.

#include "database/charttab_ui.h"
#include "database/printreport_ui.h"
#include "database/sqlreport.h"
#include "database/streamservices.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QCalendarWidget;
class QCheckBox;
class QDateEdit;
class QMainWindow;
class QMenu;
class QTabWidget;
class QTableWidget;

namespace tavo {

class TGridPage;
class TLazyPage;
class TReportPeriod;
class TStreamQuery;
class TStreams;

// The period panel (AdvNavBarPanelKalender's contents): the start and end
// pickers, "Auto" and the calendar; a click on a date follows the period
// selection rules, a Shift-click ends the period there.
class TPeriodPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TPeriodPanel(QWidget* parent = nullptr);

    QDateEdit* DateTimePickerDTstart = nullptr;
    QDateEdit* DateTimePickerDTend = nullptr;
    QCheckBox* ChkBoxAutoPeriod = nullptr;
    QAction* ActionCalendarTask = nullptr; // "Nieuwe Actie"

    // The calendar (AdvSmoothCalendarGroup1): made when the panel first
    // shows, or here when asked for before.
    QCalendarWidget* Calendar();

    TPeriod Period() const;
    void SetPeriod(const TPeriod& period);
    // The panel edits and shows `period` from now on: it takes the panel's
    // dates, and the dates follow it.
    void Attach(TReportPeriod& period);
    // The month of `today` as the period, the calendar on today (the
    // window's start).
    void SetMonthOf(const QDate& today);
    // A click on one date; `shift`: the period ends at the date.
    void SelectDate(const QDate& date, bool shift);
    // With "Auto": the start becomes the automatic start for the months
    // the panel shows (AutoPeriodStart).
    void ApplyAutoPeriod(const QDate& today);

signals:
    void periodChanged();
    // A plain click on a date of the calendar.
    void dateClicked(const QDate& date);
    // "Nieuwe Actie" of the calendar's popup menu, on the selected date.
    void newActionRequested(const QDate& date);
    // A status text ("Maandselectie: %d").
    void userInfo(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCalendar(QWidget* page);
    void selectOnCalendar(const QDate& date);
    void showOnCalendar(int year, int month);

    bool m_following = false; // the pickers follow the attached period
    TLazyPage* m_calendarPage = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    // What the calendar shows once made: the day the panel was made on
    // (marked red), the selected day and the month in view.
    QDate m_today;
    QDate m_selected;
    int m_shownYear = 0;
    int m_shownMonth = 0;
};

// An action of the report menus: object name, caption, and the hint as
// tooltip and status tip.
QAction* NewReportAction(QObject* parent, const char* name, const QString& caption, const QString& hint);

// What the reports ask of the window they sit in.
class ReportsWindow
{
public:
    virtual ~ReportsWindow() = default;
    // The file selected in the record's file list ("" when none).
    virtual QString SelectedFile() const = 0;
    // The grid the cross tables are shown in (the chart tab's, made when
    // first asked for); null when there is none.
    virtual QTableWidget* CrossTableGrid() = 0;
    // Opens a new mail with the file attached (the program's mail layer);
    // false with the reason.
    virtual bool MailReport(const QString& file, const QString& subject, QString* error) = 0;
};

// The report files are those of the templates folder (TPaths), the trust
// rule reads the settings; the table templates and the downloads are the
// SqlReportSurroundings handed to Reports().
class TReportsUi : public QObject,
                   private TSqlReportGrid,
                   private SqlReportChart,
                   private PrintReportWindow,
                   private ChartPanelWindow
{
    Q_OBJECT
public:
    // `streams`: the stream actions that make a new action on a date of the
    // calendar; null: "Nieuwe Actie" is disabled.
    TReportsUi(const StreamWindowParts& services, TStreamQuery& query, TGridPage& page, ReportsWindow& window,
               TStreams* streams = nullptr, QObject* parent = nullptr);
    ~TReportsUi() override;

    TSqlReports& Reports() { return *m_reports; }

    // The period panel whose dates the macros take; may be null (today).
    // A click on a date while the grid's row is edited puts the date into
    // its "tijd" (keeping the time of day); "Nieuwe Actie" makes a new
    // action of the actions stream on the date.
    void SetPeriodPanel(TPeriodPanel* panel);
    // The period the macros take: the panel's, once there is one.
    TReportPeriod& ReportPeriod() { return *m_reportPeriod; }
    TPeriodPanel* PeriodPanel() const { return m_period; }
    // Puts the date into the field "tijd" of the row being edited, with
    // the time of day the field held; false when no row is edited.
    bool SetTijdOfEditedRow(const QDate& date);

    // The menu "&Rapporten" (object name "MenuRapporten"), filled again
    // every time it opens.
    QMenu* CreateMenu(QWidget* parent);
    QMenu* Menu() const; // the menu made last (null before)
    // The report files of the folder, sorted.
    QStringList ReportFiles() const;
    // Runs a report file into the grid.
    void RunReport(const QString& fileName);
    // SQL with the macros of now, text values escaped for the dialect.
    QString ExpandSql(const QString& sql) const;
    // Plain text with the macros of now (file names, titles).
    QString ExpandText(const QString& text) const;
    // The chart tab's "Crosstable" button: the default cross table with sums.
    void BtnCrosstableClick();

    QAction* ActionCrosstableDefault = nullptr;
    QAction* ActionCrosstableAverage = nullptr;
    QAction* ActionCrosstableVert = nullptr;
    QAction* ActionSQLencrypt = nullptr;
    QAction* ActionReportOpen = nullptr;
    QAction* ActionChart = nullptr; // "Grafiek": the chart tab shown (made with the chart tab)
    // The print report and chart actions, listed at the end of the menu.
    QList<QAction*> PrintActions;
    QList<QAction*> ExpertPrintActions; // shown in expert mode
    // The last cross table shown, as built (before its sums; 0 for the
    // whole grid).
    TCrossTableBuilt LastCrossTableBuilt;

    // The print reports of the grid's rows, owned by `window` (their dialogs'
    // parent): their actions at the end of the menu, their commands those of
    // the report files, their mail the window's. Made once.
    TPrintReports* MakePrintReports(QWidget* window);

    // The query tool bar ("QueryTools") of `window`: the sum of the grid's
    // selection, the cross tables and the chart; shown and hidden by
    // `toggle` (the view menu's check item), which follows the bar and is
    // checked when a report link is opened.
    void MakeQueryToolBar(QMainWindow& window, QAction* toggle, QAction* sum);
    // A browser link: true when it was a report link and has been dealt
    // with (asked about, whatever its source, then run or refused).
    bool ReportLink(const QString& url);

    // ---- the chart tab ----
    // Its buttons over the cross table's grid: "Crosstable", and
    // "Transpose", which swaps rows and columns and draws the chart from the
    // swapped grid (not built again from the rows, which would undo it).
    void FillChartTab(QWidget* page, QTableWidget* grid);
    // The chart below the cross table of `tab` (a page of `pages`), made when
    // first needed (the tab shown, a cross table built, a report file's
    // chart command) from its own module: a run without a chart never loads
    // Qt Charts. Makes ActionChart, which shows the tab, first of the print
    // actions.
    void AttachChart(QWidget* tab, QTabWidget* pages);
    // The chart lets go of the grid's old rows (only a chart made already;
    // none is made for it).
    void DisconnectChart();

private:
    // ---- the grid the reports run in ----
    TMacroValues MacroValues() const override { return macroValues(); }
    QString SqlDialect() const override;
    QSqlDatabase Connection() const override;
    Dataset* RunDatabaseStream() override;
    void ShowCrossTable(const StringGridData& grid, TCrossTableBuilt built) override
    {
        showCrossTable(grid, built);
    }
    bool VerticalTable(StringGridData& grid, QString& letters) override
    {
        return verticalTable(grid, letters);
    }
    bool SelectionTable(QStringList& lines) override;

    // ---- the chart and the print reports ----
    void RunChartCommand(const TReportCommandLine& command, const QString& folder) override;
    Dataset* GridDataset() const override;
    QWidget* DialogParent() const override { return m_printParent; }
    bool MailReport(const QString& file, const QString& subject, QString* error) override
    {
        return m_window.MailReport(file, subject, error);
    }
    QStringList ValueFieldNames() const override;
    QString StreamLabel() const override { return m_services.window.StreamLabel(); }
    QString ExpandMacros(const QString& text) const override { return ExpandText(text); }
    const TSqlReports* Reports() const override { return m_reports.get(); }
    void Userinfo(const QString& text) override { m_services.status.Userinfo(text); }

    void fillMenu(QMenu* menu);
    QString reportsFolder() const;
    bool newAction();
    bool verticalTable(StringGridData& grid, QString& letters);
    void putIntoCrossGrid(const StringGridData& grid);
    // The grid into the cross table; the chart told.
    void showCrossTable(const StringGridData& grid, TCrossTableBuilt built);
    void tellChartCrossTable(TCrossTableBuilt built);
    TMacroValues macroValues() const;

    StreamWindowParts m_services;
    TStreamQuery& m_query;
    TGridPage& m_page;
    ReportsWindow& m_window;
    TStreams* m_streams;
    std::unique_ptr<TSqlReports> m_reports;
    QPointer<QWidget> m_printParent;
    TPeriodPanel* m_period = nullptr;
    TReportPeriod* m_reportPeriod; // owned (QObject child)
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_queryToggle;
    // The chart panel: made once, or its error label when the module could
    // not be loaded; null before AttachChart.
    ChartPanelCommands* chartPanel();
    bool m_chartAttached = false;
    QPointer<QWidget> m_chartTab;
    QPointer<QWidget> m_chart;
    QPointer<QWidget> m_chartError;
    ChartPanelCommands* m_chartCommands = nullptr; // the panel m_chart, while it lives
};

} // namespace tavo
