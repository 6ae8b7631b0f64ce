#pragma once

// "Budgetten toewijzen": a manager takes projects over from the main
// program's project table into the hours registration and gives them budget
// rows for a chosen set of cost codes (checked by hand, by group, from the
// default list or from a comparable reference project), and copies the
// booked totals into the budgets.

#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace legacy {
class TVekComboboxList;
}

namespace tavo {

class TDataModuleUrenDAC;
class TDBGrid;

// The office's usual cost codes with their group headers ("2- ONTWERP"):
// the check list when the cost-code table cannot be read.
const QStringList& KcodeDesignLines();

class TFormKcodes : public QDialog, private DBGridCellLook
{
    Q_OBJECT
public:
    // `mayManage`: whether the budget actions work (management or expert
    // mode); without it the window only shows.
    TFormKcodes(TDataModuleUrenDAC& module, bool mayManage, QWidget* parent = nullptr);
    ~TFormKcodes() override;

    // The module's datasets the window shows.
    Dataset& QueryPAll;      // projstat
    Dataset& QueryP;         // planproj
    Dataset& QueryPlanBudgP; // planbudg of the current planproj row

    // The window listing booked costs per project and cost code ("Som");
    // made here when nobody gave one.
    class TFormQuery1* QueryWindow = nullptr;

    // The office's column titles (sections projstat, planproj and projbudg),
    // beside the program.
    QString LanguageIni;

    // The cost codes to check with "Default" (comma list).
    QString DefaultKcodeList = QStringLiteral("20,21");

    // Opens the data and goes to `prnr` (may be empty).
    void FormShow(const QString& prnr);
    void ProjectsAllRefresh();
    void CheckListbox1Refill();
    void CheckBudgetedCodes();
    // A click on a project of the hours registration: its editable columns
    // and the cost codes it has budgets for.
    void DBGridProjBudgCellClick();
    void DBGridBudgPFit();
    void RefillReferenceList();
    void ComboBox1CloseUp(int index);
    void ComboBoxListPrnrTavoComplete();
    // A typed number of a project of the hours registration shows its name.
    void ComboBoxListPrnrTavoChange();
    void BitBtn1Click();
    void ImportSelectedProjects();
    void ImportProject();
    void BtnKcodeDefaultClick();
    void Button1Click();
    void ActionImportselectionExecute();
    // "Verwijderen" (Ctrl+Del) on the projects or the budgets grid: after
    // confirmation the row goes, unless a project still has budgets or a
    // budget has hours booked on it. True when the row was deleted.
    bool DeleteCurrentRow(Dataset& ADataset);
    void CheckListBox1ClickCheck(QListWidgetItem* item);
    void SomKostenQuery1();
    void SetStatusText(const QString& text);
    QString StatusText() const;

    // The check list's lines and which are checked.
    QStringList CheckListLines() const;
    QStringList CheckedLines() const;
    void SetChecked(const QString& firstWord, bool checked);

    TDBGrid* GridProjAll() const { return m_gridAll; }
    TDBGrid* GridProjBudg() const { return m_gridP; }
    TDBGrid* GridBudgP() const { return m_gridBudg; }
    QComboBox* StateBox() const { return m_state; }
    QCheckBox* StateCheck() const { return m_stateCheck; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What was booked against what was budgeted: red over, green within.
    QVariant CellBackground(int row, int column) const override;
    void rebindBudgets();
    bool budgetExists(const QString& prnr, const QString& kcode);
    bool appendBudget(const QString& prnr, const QString& line, QString* error);
    void copySumsToBudgets(Dataset& sums);
    void setProjectCostTotals();

    TDataModuleUrenDAC& m_dm;
    bool m_mayManage;
    legacy::TVekComboboxList* m_reference = nullptr;
    QComboBox* m_state = nullptr;
    QCheckBox* m_stateCheck = nullptr;
    QComboBox* m_activeBox = nullptr;
    TDBGrid* m_gridAll = nullptr;
    TDBGrid* m_gridP = nullptr;
    TDBGrid* m_gridBudg = nullptr;
    QListWidget* m_checkList = nullptr;
    QLabel* m_status = nullptr;
    bool m_checking = false;
};

} // namespace tavo
