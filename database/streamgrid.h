#pragma once

// The grid page of the main window as the stream features see it: the main
// grid over QueryTavo with its columns, the record navigator, the status
// filter boxes and the grid's popup menu. The widget page (gridpage_ui.h)
// implements it; the logic of the stream query stays free of widgets.

#include "settings/globals.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace tavo {

class Dataset;

// The popup menus the grid can carry.
enum class GridPopupMenu {
    None,
    Projects,     // PopupMenuProjects
    Actions,      // PopupMenuActions
    Contacts,     // PopupMenuContacts
    AnySql,       // PopupMenuAnySql
    AnySqlExpert, // PopupMenuAnySqlExpert
    DBGrid,       // PopupMenuDBGrid
};

// The buttons of the record navigator, in their order.
enum NavigatorButton : unsigned {
    nbFirst = 0x1,
    nbPrior = 0x2,
    nbNext = 0x4,
    nbLast = 0x8,
    nbInsert = 0x10,
    nbDelete = 0x20,
    nbEdit = 0x40,
    nbPost = 0x80,
    nbCancel = 0x100,
    nbRefresh = 0x200,
};
using NavigatorButtons = unsigned;
inline constexpr NavigatorButtons nbAll = 0x3FF;

class StreamGrid
{
public:
    virtual ~StreamGrid() = default;

    // The dataset the grid shows (QueryTavo); nullptr when none.
    virtual Dataset* GridDataset() const = 0;

    // ---- the grid ----
    virtual bool GridVisible() const = 0;
    virtual void SetGridVisible(bool visible) = 0;
    virtual void SetGridEnabled(bool enabled) = 0;
    virtual void SetGridEditing(bool editing) = 0;
    virtual bool GridEditing() const = 0;
    virtual void SetAlternateRowColour(quint32 colour) = 0;
    virtual void SetAutoAppend(bool on) = 0;
    // Sizes the columns to their contents and fills the last one.
    virtual void AutoSize() = 0;

    // ---- columns: one per field of the dataset, in field order ----
    virtual int ColumnCount() const = 0;
    virtual QString ColumnFieldName(int column) const = 0;
    virtual QString ColumnTitle(int column) const = 0;
    virtual bool ColumnReadOnly(int column) const = 0;
    virtual void SetColumnReadOnly(int column, bool readOnly) = 0;
    virtual bool ColumnVisible(int column) const = 0;
    virtual void SetColumnVisible(int column, bool visible) = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual void SetColumnWidth(int column, int width) = 0;
    virtual QStringList ColumnPickList(int column) const = 0;
    // The drop-down of the column: the items, at most `rows` rows shown.
    virtual void SetColumnPickList(int column, const QStringList& items, int rows) = 0;
    virtual bool ColumnGreyFont(int column) const = 0;
    virtual void SetColumnGreyFont(int column, bool grey) = 0;
    // Captions from a section of a language file (key = field name).
    virtual void ReadDisplayLabels(const QString& iniFile, const QString& section) = 0;
    // The column titles bold or plain, per field index.
    virtual void SetBoldColumns(const std::vector<bool>& bold) = 0;
    // The column of the current cell (-1 when none), and moving it.
    virtual int SelectedColumn() const = 0;
    virtual void SetSelectedColumn(int column) = 0;
    // The sort mark of the column titles cleared.
    virtual void ClearSortMark() = 0;

    // ---- navigator and popup menu ----
    virtual void SetNavigatorButtons(NavigatorButtons visible) = 0;
    virtual NavigatorButtons VisibleNavigatorButtons() const = 0;
    virtual void SetPopupMenu(GridPopupMenu menu) = 0;
    virtual GridPopupMenu PopupMenu() const = 0;

    // ---- the status filter (ComboBoxState, CheckBoxState) ----
    virtual QString StateLetters() const = 0;
    virtual bool StateShowOnly() const = 0;
};

} // namespace tavo
