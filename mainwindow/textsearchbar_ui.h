#pragma once

// The commands beside the search box above the grid: the filter switch with
// its menu (column filter, hand-edited filter, paste a link and search, copy
// into the search, the filter stored in or replaced in the collection) and
// "Verder", the next record holding the search text in the current column.

#include <QObject>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QToolButton;

namespace tavo {

class TTextSearch;

struct TTextSearchBarParts
{
    TTextSearch* search = nullptr;
    QComboBox* box = nullptr; // ComboboxTextSearch, in a panel with a box layout
};

class TTextSearchBar : public QObject
{
    Q_OBJECT
public:
    explicit TTextSearchBar(const TTextSearchBarParts& parts, QObject* parent = nullptr);

    QAction* ActionFilterSwitch = nullptr;
    QAction* ActionFilterColumn = nullptr;
    QAction* ActionFilterEdit = nullptr;
    QAction* ActionVerder = nullptr;
    QAction* PasteToTextSearch = nullptr;
    QAction* ActionCopyToClipboard = nullptr;
    QAction* ActionVTFilterImport = nullptr;
    QAction* ActionVTFilterReplace = nullptr;
    QToolButton* BtnFilter = nullptr;
    QToolButton* BtnVerder = nullptr;
    QMenu* MenuFilter = nullptr;

    // The switch shown checked or not without running its command.
    void ShowFilterSwitch(bool checked);

    // "Copy Tekst": the selection of the focused control copied, pasted into
    // the search box and edited there in the field search dialog.
    void ActionCopyToClipboardExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTextSearchBarParts m_parts;
};

} // namespace tavo
