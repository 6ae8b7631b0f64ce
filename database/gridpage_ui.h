#pragma once

// The grid page of the main window: the main grid DBGrid1 over QueryTavo,
// the record navigator DBNavigator1, the status filter (ComboBoxState,
// CheckBoxState) and the grid's popup menus. The stream query sets it up
// through the StreamGrid interface.

#include "database/streamgrid.h"

#include <QMenu>
#include <QSet>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace tavo {

class Dataset;
class TDBGrid;

// The record navigator: first, prior, next, last, insert, delete, edit,
// post, cancel and refresh on a dataset.
class TDBNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    void SetDataSet(Dataset* dataset) { m_dataset = dataset; }
    void SetVisibleButtons(NavigatorButtons buttons);
    NavigatorButtons VisibleButtons() const { return m_visible; }
    QToolButton* Button(NavigatorButton button) const;
    // Runs the button's command on the dataset.
    void Click(NavigatorButton button);

signals:
    // A command the dataset refused, with its message.
    void failed(const QString& message);

private:
    Dataset* m_dataset = nullptr;
    NavigatorButtons m_visible = nbAll;
    QList<QToolButton*> m_buttons;
};

class TGridPage : public QWidget, public StreamGrid
{
    Q_OBJECT
public:
    explicit TGridPage(QWidget* parent = nullptr);
    ~TGridPage() override;

    // The grid shows this dataset (QueryTavo).
    void SetDataSet(Dataset* dataset);

    TDBGrid* DBGrid1 = nullptr;
    TDBNavigator* DBNavigator1 = nullptr;
    QWidget* PanelState = nullptr; // the status filter: its box and check
    QComboBox* ComboBoxState = nullptr;
    QCheckBox* CheckBoxState = nullptr;
    QMenu* PopupMenuProjects = nullptr;
    QMenu* PopupMenuActions = nullptr;
    QMenu* PopupMenuContacts = nullptr;
    QMenu* PopupMenuAnySql = nullptr;
    QMenu* PopupMenuAnySqlExpert = nullptr;
    QMenu* PopupMenuDBGrid = nullptr;
    QAction* PopupDocsFit = nullptr; // "&Smalst"
    QAction* PopUpDocsSum = nullptr; // "&Optellen"

    // Every display width of the dataset's fields becomes the length of its
    // text in the current row, at least 1.
    void PopupDocsFitExecute();
    // The sum of the selected column over all rows into the status line.
    void PopUpDocsSumExecute();
    // The menu a right click on the grid shows; nullptr when none.
    QMenu* CurrentPopupMenu() const;

    // ---- StreamGrid ----
    Dataset* GridDataset() const override;
    bool GridVisible() const override;
    void SetGridVisible(bool visible) override;
    void SetGridEnabled(bool enabled) override;
    void SetGridEditing(bool editing) override;
    bool GridEditing() const override { return m_editing; }
    void SetAlternateRowColour(quint32 colour) override;
    quint32 AlternateRowColour() const { return m_alternate; }
    void SetAutoAppend(bool on) override { m_autoAppend = on; }
    bool AutoAppend() const { return m_autoAppend; }
    void AutoSize() override;
    int ColumnCount() const override;
    QString ColumnFieldName(int column) const override;
    QString ColumnTitle(int column) const override;
    bool ColumnReadOnly(int column) const override;
    void SetColumnReadOnly(int column, bool readOnly) override;
    bool ColumnVisible(int column) const override;
    void SetColumnVisible(int column, bool visible) override;
    int ColumnWidth(int column) const override;
    void SetColumnWidth(int column, int width) override;
    QStringList ColumnPickList(int column) const override;
    void SetColumnPickList(int column, const QStringList& items, int rows) override;
    int ColumnDropDownRows(int column) const;
    bool ColumnGreyFont(int column) const override;
    void SetColumnGreyFont(int column, bool grey) override;
    void ReadDisplayLabels(const QString& iniFile, const QString& section) override;
    void SetNavigatorButtons(NavigatorButtons visible) override;
    NavigatorButtons VisibleNavigatorButtons() const override;
    void SetPopupMenu(GridPopupMenu menu) override;
    GridPopupMenu PopupMenu() const override { return m_popup; }
    QString StateLetters() const override;
    bool StateShowOnly() const override;
    void SetBoldColumns(const std::vector<bool>& bold) override;
    int SelectedColumn() const override;
    void SetSelectedColumn(int column) override;
    void ClearSortMark() override;

signals:
    // ComboBoxState changed or CheckBoxState clicked: the stream is fetched again.
    void stateFilterChanged();
    // A status text for the main window's status line.
    void userInfo(const QString& text);

private:
    bool validColumn(int column) const;
    void hideSurrogateKey();

    bool m_editing = false;
    bool m_autoAppend = true;
    quint32 m_alternate = ColourRGB(0xF3, 0xF3, 0xF3);
    GridPopupMenu m_popup = GridPopupMenu::DBGrid;
    QSet<QString> m_grey; // field names, lower case
    QHash<QString, int> m_dropDownRows;
    class GreyDelegate* m_greyDelegate = nullptr;
};

} // namespace tavo
