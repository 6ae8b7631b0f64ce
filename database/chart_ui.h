#pragma once

// The chart beside the cross-table grid (the tab "Grafiek"): bar series
// from the grid's columns, the X-axis fields and value items to pick,
// stacking and bar labels, running totals, saving the chart as a picture
// and the grid as a CSV file. SQL report files drive the same operations
// with their chart commands.

#include "database/charttab_ui.h"
#include "foundation/stringgrid.h"
#include "platform/userinteraction.h"

#include <QWidget>

#include <stdexcept>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace tavo {

class Dataset;
class TSqlReports;
struct TReportCommandLine;

// A grid cell that is not a number, met while filling a series.
class ChartDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// ---- free routines on any chart and grid ----

// Title and subtitle at the top, foot and subfoot below; every series and
// axis removed.
void ChartSetTitles(QChart* chart, const QString& title, const QString& subtitle, const QString& subfoot,
                    const QString& foot);
// The rows a series takes: with a selection of one row (or none) the data
// rows of the table as it was built (`builtRows` rows, fixed rows
// included), else the selected rows top to bottom.
QList<int> ChartGridRows(const StringGridData& grid, int selectionTop, int selectionBottom, int builtRows);
// The values of one grid column on the rows; an empty cell is 0, another
// text that is no number raises ChartDataError.
QList<double> ChartColumnValues(const StringGridData& grid, int column, const QList<int>& rows);

struct TChartItem
{
    QString text;
    bool selected = false;
};
// Rebuilds the bars: one bar set per item in order (an unselected item or
// one without a column in row 0 of the grid stays empty), the series kind by
// the first letter of the stacking text ("b" side by side, "c" stacked, "d"
// stacked to 100%), the labels by the first character of the labels text
// ("1".."9" visible, anything else hidden).
void ChartBarsFromList(QChart* chart, const StringGridData& grid, const QList<TChartItem>& items,
                       const QString& labelsText, const QString& stackingText, const QList<int>& rows);
// Running totals down every non-fixed column; a zero total is written empty.
void StringGridCumulate(StringGridData& grid);

// ---- the chart tab ----

class TChartPanel : public QWidget, public ChartPanelCommands
{
    Q_OBJECT
public:
    // What the chart takes from the window; null: no dataset, no value
    // fields, no stream, no report state, macros left as they are.
    explicit TChartPanel(QTableWidget* grid, ChartPanelWindow* window = nullptr, QWidget* parent = nullptr);

    QTableWidget* StringGridCrt = nullptr;
    QListWidget* ChkListBoxXas = nullptr;
    QListWidget* ListBoxXY = nullptr;
    QComboBox* ComboBoxStacked = nullptr;
    QComboBox* ComboBoxLabels = nullptr;
    QCheckBox* CheckBoxFixChartScale = nullptr;
    QPushButton* BtnCumulatief = nullptr;
    QPushButton* Button3 = nullptr;
    QChartView* ChartView = nullptr;
    QChart* Chart1 = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* LabelSeries = nullptr;
    QLabel* LabelFoot = nullptr;
    QMenu* PopupMenuChart = nullptr;

    void Chartupdate(bool titlesHaveChanged, bool valuesHaveChanged);
    void maakgrafiek();
    void ChkListboxXasFill();
    void ChkListboxXasReFill(const QString& fieldNames);
    void ChartSelectYitems(const QString& nameList);
    // The grid of the cross table was (re)built: its value items listed
    // and all drawn, over the table as built (its first `builtRows` rows and
    // `builtCols` columns; 0 the whole grid): the sum row never is a bar, the
    // sum, average and percentage columns never a series.
    void CrossTableShown(int builtRows = 0, int builtCols = 0) override;
    // The grid holds rows of the main grid (the vertical table) or a cross
    // table: the chart takes the report's title and subject, the X fields
    // of the grid's dataset and the grid's number columns, side by side for
    // rows, stacked for a cross table.
    void DBChartConnect(bool isCrosstable);
    // No data: every series removed, the title says so.
    void DBChartDisConnect();
    void SelectAllAndRebuild();
    // The grid's columns made running totals; then (`rebuild`) every item
    // selected and the bars drawn again.
    void Cumulate(bool rebuild = true);
    // Rebuilds the bars from the list and the grid; a non-number cell is
    // reported and leaves the chart empty.
    bool RebuildBars();
    // Saves the chart into the folder under a clean first name (made from
    // the stream and fields when empty) + ".jpg"; the file, "" on failure.
    QString ChartSaveToJpg(const QString& folder, const QString& firstName);
    // The chart as a picture: JPEG or PNG by the extension.
    bool SaveImage(const QString& fileName, int quality = 90);
    // The pop-up menu's commands.
    void ChartSaveClick();
    void CsvOpenClick();
    void CsvSaveClick();
    void CopyClick();
    // A report file's chart command (`folder` for a save).
    void RunCommand(const TReportCommandLine& command, const QString& folder) override;
    QWidget* Widget() override { return this; }
    void VerticalTableShown() override { DBChartConnect(false); }
    void Disconnect() override { DBChartDisConnect(); }

signals:
    // A text for the status line ("Grafiek opgeslagen: ...").
    void userInfo(const QString& text);

private:
    // The grid's number columns over its first `builtRows` rows listed as
    // value items, all selected and drawn.
    void listNumberColumns(int builtRows, int builtCols = 0);
    StringGridData grid() const;
    QList<TChartItem> items() const;
    void fixScale();
    QString chartFirstName() const;
    FileDialogRequest csvRequest(const QString& caption) const;

    Dataset* gridDataset() const { return m_window ? m_window->GridDataset() : nullptr; }
    const TSqlReports* reports() const { return m_window ? m_window->Reports() : nullptr; }

    ChartPanelWindow* m_window;
    int m_builtRows = 0;
    int m_builtCols = 0; // 0: every column
    double m_fixedMin = 0, m_fixedMax = 0;
};

} // namespace tavo
