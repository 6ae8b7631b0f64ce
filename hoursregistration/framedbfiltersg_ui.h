#pragma once

// The per-field filter frame: one row per field of a data grid (display
// label, a "from" value or the value to equal, a "to" value), a check list
// beside the rows choosing the fields that take part, and an editor over
// the current cell chosen by the field's type (plain edit, pick list, date
// picker with a check box).

#include "platform/dataset.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace tavo {

class TDBGrid;

// One field row of the frame.
struct TMyfields
{
    QString MyFieldname;
    FieldType MyDataType = FieldType::Unknown;
    // The editor: 0 EditDB, 1 ComboBoxDB, 2 ComboBoxExDB, 3 CheckListEditDB,
    // 4 DateTimePickerDB.
    int MyFieldtype = 0;
    QStringList MyPicklists;
};

// The check-list edit: the ticked items of its list as "[a,b]".
class TCheckListEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TCheckListEdit(QWidget* parent = nullptr);
    void SetItems(const QStringList& items);
    QString text() const;
    void setText(const QString& text);

private:
    QLineEdit* m_edit;
    QStringList m_items;
};

// A date picker with a check box: unchecked means "no date".
class TCheckedDatePicker : public QWidget
{
    Q_OBJECT
public:
    explicit TCheckedDatePicker(QWidget* parent = nullptr);
    QCheckBox* Check = nullptr;
    QDateEdit* Date = nullptr;
};

class TFrameDBFilterSG : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxFields = 101;

    explicit TFrameDBFilterSG(QWidget* parent = nullptr);

    // The rows of the data grid's fields: display labels, the current
    // record's values as "from" values, empty "to" values, nothing ticked.
    void connect(TDBGrid* ADBGrid);
    // The pick list of every row of the field (exact name).
    void FieldnameStringlist(const QString& Afieldname, const QStringList& Astringlist);
    // The filter text of the ticked rows, shown and returned.
    QString FilterDBSG();
    // Ticks or unticks the column's row and puts the field's value in it.
    void FilterColumntoggle(TDBGrid* ADBGrid, int Acolumn);
    int maxHeight() const;
    void Userinfo(const QString& Astr);
    void CheckBox1Click();
    // The editor of the row over the cell.
    void StringGridDBSelectCell(int column, int row);
    void StringGridDBExit();

    void EditDBExit();
    void ComboBoxDBEnter();
    void ComboBoxDBExit();
    void ComboBoxExDBEnter();
    void ComboBoxExDBExit();
    void CheckListEditDBEnter();
    void CheckListEditDBExit();
    void DateTimePickerDBEnter();
    void DateTimePickerDBExit();

    const TMyfields& FieldRow(int row) const { return MyFields[row]; }
    int FieldRowCount() const { return m_fieldCount; }

    QCheckBox* CheckBox1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QTableWidget* StringGridDB = nullptr;
    QLabel* StatusBar1 = nullptr;
    QLineEdit* EditDB = nullptr;
    QComboBox* ComboBoxDB = nullptr;
    QComboBox* ComboBoxExDB = nullptr;
    TCheckListEdit* CheckListEditDB = nullptr;
    TCheckedDatePicker* DateTimePickerDB = nullptr;

    int prevCol = -1;
    int PrevRow = -1;

private:
    void fillFieldRows(TDBGrid* grid);
    void writeBack(const QString& text);
    QWidget* editorOfKind(int kind) const;
    void hideEditors();

    TMyfields MyFields[kMaxFields];
    int m_fieldCount = 0;
};

} // namespace tavo
