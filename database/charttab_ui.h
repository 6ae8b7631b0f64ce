#pragma once

// The chart tab as a window uses it: the chart panel (database/chart_ui.h)
// is made through the module "tavocharts.so", loaded the first time a chart
// is needed, so that a program that shows no chart never loads Qt Charts.
// Only plain types and the two small interfaces below cross: what the panel
// asks of the window, and the commands the window gives it.

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace tavo {

class Dataset;
class TSqlReports;
struct TReportCommandLine;

// What the chart asks of the window.
class ChartPanelWindow
{
public:
    virtual ~ChartPanelWindow() = default;
    // The main grid's dataset (nullptr when none).
    virtual Dataset* GridDataset() const = 0;
    // The names of the grid's numeric (capital-letter) fields.
    virtual QStringList ValueFieldNames() const = 0;
    virtual QString StreamLabel() const = 0;
    // The period and project macros of a chart file name expanded.
    virtual QString ExpandMacros(const QString& text) const = 0;
    // The report state (title, subject, chart file name); may be null.
    virtual const TSqlReports* Reports() const = 0;
    // A text for the status line.
    virtual void Userinfo(const QString& text) = 0;
};

// What the window tells the chart.
class ChartPanelCommands
{
public:
    virtual ~ChartPanelCommands() = default;
    // The panel itself.
    virtual QWidget* Widget() = 0;
    // The cross table's grid was (re)built: the bars take its first
    // `builtRows` rows and `builtCols` columns, the table before its sums
    // (0: the whole grid).
    virtual void CrossTableShown(int builtRows, int builtCols) = 0;
    // The vertical table (rows of the main grid) was put into the grid.
    virtual void VerticalTableShown() = 0;
    // A report file's chart command (`folder` for a save).
    virtual void RunCommand(const TReportCommandLine& command, const QString& folder) = 0;
    // The chart let go of its data (a stream query replaced the rows).
    virtual void Disconnect() = 0;
};

// The chart panel for the cross table's grid, as a child of `parent` (it
// lives as long as its widget); null when the module cannot be loaded
// (`error` says why).
ChartPanelCommands* CreateChartPanel(QTableWidget* grid, QWidget* parent, ChartPanelWindow& window,
                                     QString* error = nullptr);

using CreateChartPanelFn = ChartPanelCommands* (*)(QTableWidget*, QWidget*, ChartPanelWindow&);
inline constexpr const char* kChartModule = "tavocharts.so";
inline constexpr const char* kCreateChartPanelSymbol = "tavoCreateChartPanel";

} // namespace tavo
