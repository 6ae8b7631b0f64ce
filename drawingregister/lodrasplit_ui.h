#pragma once

// The import window for drawing lists ("Importeer"): pasted text on the
// left, divided into columns with the text tools and moved into the grid on
// the right, whose header row names the drawing fields the columns fill.
//
// A typed "c" is text like any other letter; the selected text goes into the
// current grid cell with Ctrl+Shift+C.

#include "foundation/stringgrid.h"

#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace tavo {

class TFormSplit : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSplit(QWidget* parent = nullptr);

    // The grid's texts (row 0 the header) and back.
    StringGridData GridData() const;
    void SetGridData(const StringGridData& AData);
    void SetHeader(const QStringList& AFields);
    void userinfo(const QString& AText);

    // Text tools.
    void ActionReplaceSpace2TabExecute();
    void ActionReplaceMspacesbyTabExecute();
    void ActionMemoReplaceSpaceByTabExecute();
    void ActionMemoReplaceTabBySpaceExecute();
    void ActionSelectDescriptionExecute();
    void ActionMemo2GridExecute();
    void ActionCopyTextToColumnExecute();
    void ActionReplaceTextExecute();
    // The selected text into the current cell, then the next cell.
    void CopySelectionToCell();
    // Grid tools.
    void ActionGridMergeExecute();
    void ActionGridReplaceExecute();
    void ActionPasteReplaceExecute();
    void ActionGridDeleteColExecute();
    void ActionClearGridColumnsExecute();
    void ActionMoveColRightExecute();
    void ActionMoveColLeftExecute();
    void ActionGridDeleteRowExecute();
    void ActionEditCellsExecute();
    void ClearAll();

    QComboBox* ComboBoxAut = nullptr;
    QComboBox* ComboBoxFase = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QLineEdit* EditSearch = nullptr;
    QLineEdit* EditReplace = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QAction* ActionEditCells = nullptr;

protected:
    // A key in the text shows the caret's line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void replaceSelection(const std::function<QString(QString)>& change);
    void pasteLines(int AStartCol, const QStringList& ALines);
    void swapColumns(int a, int b);
    QList<int> selectedRows() const;
};

// The instruction text the window starts with.
QString SplitInstructionText();

} // namespace tavo
