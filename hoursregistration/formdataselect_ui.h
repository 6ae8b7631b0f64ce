#pragma once

// "Selectie Uren": the management overview of the hours registration. One of
// its four tables (hours, projects, budgets, employees) in a grid, narrowed
// to one project, by a text search over the shown columns and by from/to
// values typed under the columns, with the sums of the numeric columns.

#include <QDialog>

#include "database/fieldsearch.h"
#include "foundation/dbgrid_ui.h"

class QAction;
class QCheckBox;
class QLabel;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace legacy {
class TVekComboboxList;
}

namespace tavo {

class Dataset;
class TDataModuleUrenDAC;
class TDBGrid;
class TFormDBTextSearch;
class TFrameDBFilterSG;
class TVekStringGridDBFilter;
struct TRunSwitches;

class TFormDataselect : public QDialog, private DBGridCellLook
{
    Q_OBJECT
public:
    enum Table { Hours = 0, Projects = 1, Budgets = 2, Employees = 3 };

    // `directorsMode`: the employees list beside the filter grid and the
    // editing of projects. `switches`: expert mode shows the table list and
    // the memo and keeps the field names as column titles.
    TFormDataselect(TDataModuleUrenDAC& module, const TRunSwitches& switches, bool directorsMode,
                    QWidget* parent = nullptr);

    // The file with the column titles per table (sections urenopgv,
    // planproj, planbudg, planpers); beside the program unless set.
    QString LanguageIni;

    void SetProjectTitles(const QStringList& titles);
    void ShowTable(int table);
    int CurrentTable() const { return m_table; }
    Dataset& Data() const;

    // "Alleen dit project": the rows of the project in the box, or all rows.
    void OnlyThisProject(bool on);
    void SetProject(const QString& text);
    // The text search over the shown columns ("" shows all rows).
    void TextSearch(const QString& text);
    // The from/to values under the columns into the dataset's filter ("Filter").
    void SetFilterOn(bool on);
    // The check list follows the from/to values and their filter is applied
    // (a double click on the filter grid, "Filter verversen").
    void StringgridDBFilterUpdate();
    // Shift+Ctrl click on a cell: its value as the column's from value (the
    // to value for an end time), or cleared when it is there already.
    void CellFilterToggle(int column);
    // "Directie": projects editable, the employees list shown.
    void SetDirMode(bool on);
    bool DirMode() const { return m_directors; }
    // "Paste Clipboard": one new record per line, filled from the current
    // column on with the tab-separated values. Gives the records stored.
    int PasteLines(const QStringList& lines);
    // "Zoek en vervang" in the current column: the number of values changed.
    int ReplaceAll(const QString& find, const QString& replacement);
    bool FindNext(const QString& find);
    // The per-field filter panel: shown or hidden, and its "Filter" button.
    void ShowFilterPanel(bool on);
    TFrameDBFilterSG* FilterFrame() const { return m_frame; }
    void Button2Click();
    // The sums of the hours table in the status panels ("Uren Sommeren").
    void UrenSom();
    QString PanelText(int panel) const;
    // The from/to cells of a column; `row` 0 is "from", 1 is "to".
    void SetFilterCell(const QString& fieldName, int row, const QString& value);
    QString FilterText() const;
    // The sums of the floating-point columns over the rows shown, in the sums
    // row ("Optellen").
    void Optellen();
    // The sums of those columns over the selected rows in a message box ("Som selectie").
    void SumSelected();
    // The selected rows' shown values, tab-separated, on the clipboard.
    void CopyToClipboard();
    void FormInfo();

    QString StatusText() const;
    QString SumText(const QString& fieldName) const; // the sums row's cell
    TDBGrid* Grid() const { return m_grid; }
    TVekStringGridDBFilter* FilterGrid() const { return m_filterGrid; }
    TFieldSearch& FieldSearch() { return m_fieldSearch; }
    // The text search dialog over the search box (a double click on it).
    void ComboBoxTextSearchDblClick();
    // The text search window (made on first use).
    TFormDBTextSearch* TextSearchWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Times and amounts in the office's formats.
    QVariant CellText(int row, int column) const override;
    bool applyFilters();
    // With "Alleen dit project" ticked, the projects list stands on the project.
    void goToTheProject();
    QString projectCondition() const;
    QString searchCondition();
    void searchAndReplaceDialog();

    TDataModuleUrenDAC& m_dm;
    const TRunSwitches& m_switches;
    bool m_directors;
    int m_table = Projects;
    legacy::TVekComboboxList* m_project = nullptr;
    QCheckBox* m_onlyProject = nullptr;
    QToolButton* m_tableButtons[4] = {};
    QComboBox* m_search = nullptr;
    QCheckBox* m_filterOn = nullptr;
    TDBGrid* m_grid = nullptr;
    TVekStringGridDBFilter* m_filterGrid = nullptr;
    TDBGrid* m_people = nullptr;
    QWidget* m_leftPanel = nullptr;
    TFrameDBFilterSG* m_frame = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_panels[7] = {};
    QAction* m_dirMode = nullptr;
    QComboBox* m_tableList = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_replace = nullptr;
    QAction* m_filterPanel = nullptr;
    TFieldSearch m_fieldSearch;
    TFormDBTextSearch* m_searchDialog = nullptr;
    QString m_gridFilter;
    QString m_frameFilter;
    QStringList m_projectTitles;
};

} // namespace tavo
