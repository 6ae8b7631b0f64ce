#pragma once

// The chart tab as a window uses it: the chart panel (database/chart_ui.h)
// is made through the module "tavocharts.so", loaded the first time a chart
// is needed, so that a program that shows no chart never loads Qt Charts.
// Only plain types cross: what the panel takes from the window, and the two
// commands the window gives it.

#include <QString>

#include <functional>

class QTableWidget;
class QWidget;

namespace tavo {

class Dataset;
class TSqlReports;
struct TReportCommandLine;

struct TChartPanelSetup
{
    std::function<Dataset*()> GridDataset;
    std::function<QStringList()> ValueFieldNames;
    std::function<QString()> StreamLabel;
    std::function<void(const QString&)> Userinfo;
    std::function<QString(const QString&)> ExpandMacros;
    TSqlReports* Reports = nullptr;
};

struct TChartPanelCommands
{
    // The cross table's grid was (re)built: the bars take its first
    // `builtRows` rows and `builtCols` columns, the table before its sums
    // (0: the whole grid).
    std::function<void(int builtRows, int builtCols)> CrossTableShown;
    // The vertical table (rows of the main grid) was put into the grid.
    std::function<void()> VerticalTableShown;
    // A report file's chart command (`folder` for a save).
    std::function<void(const TReportCommandLine& command, const QString& folder)> RunCommand;
    // The chart let go of its data (a stream query replaced the rows).
    std::function<void()> Disconnect;
};

// The chart panel for the cross table's grid, as a child of `parent`, with its
// commands; null when the module cannot be loaded (`error` says why).
QWidget* CreateChartPanel(QTableWidget* grid, QWidget* parent, const TChartPanelSetup& setup,
                          TChartPanelCommands& commands, QString* error = nullptr);

using CreateChartPanelFn = QWidget* (*)(QTableWidget*, QWidget*, const TChartPanelSetup&,
                                        TChartPanelCommands&);
inline constexpr const char* kChartModule = "tavocharts.so";
inline constexpr const char* kCreateChartPanelSymbol = "tavoCreateChartPanel";

} // namespace tavo
