#pragma once

// "Selectie Uren": the management overview of the hours registration. One of
// its four tables (hours, projects, budgets, employees) in a grid, narrowed
// to one project, by a text search over the shown columns and by from/to
// values typed under the columns, with the sums of the numeric columns.

#include <QDialog>

class QCheckBox;
class QLabel;
class QComboBox;
class QTableWidget;
class QToolButton;

namespace legacy {
class TVekComboboxList;
}

namespace tavo {

class Dataset;
class TDataModuleUrenDAC;
class TDBGrid;

class TFormDataselect : public QDialog
{
    Q_OBJECT
public:
    enum Table { Hours = 0, Projects = 1, Budgets = 2, Employees = 3 };

    // `directorsMode`: the employees list beside the filter grid and the
    // editing of projects.
    TFormDataselect(TDataModuleUrenDAC& module, bool directorsMode, QWidget* parent = nullptr);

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
    // The from/to cells of a column; `row` 0 is "from", 1 is "to".
    void SetFilterCell(const QString& fieldName, int row, const QString& value);
    QString FilterText() const;
    // The sums of the numeric columns over the rows shown, in the sums row and
    // the status bar ("Optellen").
    void Optellen();
    // The sums over the selected rows ("Som selectie").
    void SumSelected();
    // The selected rows' shown values, tab-separated, on the clipboard.
    void CopyToClipboard();
    void FormInfo();

    QString StatusText() const;
    QString SumText(const QString& fieldName) const; // the sums row's cell
    TDBGrid* Grid() const { return m_grid; }

private:
    void filterGridInit();
    void applyFilters();
    void realign();
    QString projectCondition() const;
    QString searchCondition() const;

    TDataModuleUrenDAC& m_dm;
    bool m_directors;
    int m_table = Projects;
    legacy::TVekComboboxList* m_project = nullptr;
    QCheckBox* m_onlyProject = nullptr;
    QToolButton* m_tableButtons[4] = {};
    QComboBox* m_search = nullptr;
    QCheckBox* m_filterOn = nullptr;
    TDBGrid* m_grid = nullptr;
    QTableWidget* m_filterGrid = nullptr;
    TDBGrid* m_people = nullptr;
    QLabel* m_status = nullptr;
    QString m_gridFilter;
};

} // namespace tavo
