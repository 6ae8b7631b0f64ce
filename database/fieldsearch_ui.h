#pragma once

// The field search dialog "Zoek": a check list of the dataset's fields (the
// columns a text search covers), the search term, moving items up and down
// and checking the selected items. Its state is a TFieldSearch; the dialog
// shows it and writes the user's changes back.

#include "database/fieldsearch.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace tavo {

class TDBGrid;
class TGridPage;
class TTextSearch;

class TFormDBTextSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDBTextSearch(TFieldSearch& search, QWidget* parent = nullptr);

    QListWidget* CheckListBoxFilter = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* CheckBoxAll = nullptr;
    QPushButton* Button1 = nullptr;
    QTreeWidget* ListViewDBFields = nullptr;
    QWidget* Panel3 = nullptr;
    QToolButton* SpeedButtonUp = nullptr;
    QToolButton* SpeedButtonDown = nullptr;

    TFieldSearch& Search() const { return m_search; }

    // The widgets shown from the state, and the state taken from the widgets.
    void LoadFromSearch();
    void StoreToSearch();

    // Fills the state from the dataset and shows it.
    void InitChklistbox(Dataset* Adataset);
    // Bold titles for the checked columns of the grid.
    void DBGridColumFontSet(TDBGrid* ADBgrid);
    // The search term edited in the dialog shown over the box; true on OK.
    bool AComboboxTextSearch(QWidget* box);

    void ChecklistBoxItemMove(int Astep);
    void SpeedButtonUpClick() { ChecklistBoxItemMove(-1); }
    void SpeedButtonDownClick() { ChecklistBoxItemMove(1); }
    void CheckBoxAllClick();
    void Button1Click();
    void BitBtn1Click();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFieldSearch& m_search;
    bool m_loading = false;
};

// The column titles of the grid: bold per field index when checked.
void SetGridBoldColumns(TDBGrid* grid, const std::vector<bool>& bold);

} // namespace tavo
