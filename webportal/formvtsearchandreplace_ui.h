#pragma once

// The small "Zoek en vervang" dialog of the link trees: a search text, a
// replace text and check marks for the fields to change (title, content,
// link). VTSearchAndReplace shows it over the selected nodes of a tree.

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace tavo {

class TLinkTree;

class TFormVTSearchAndReplace : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVTSearchAndReplace(QWidget* parent = nullptr);

    QLineEdit* EditSearch = nullptr;
    QLineEdit* EditReplace = nullptr;
    // "Title", "Content", "Link": fields 0, 1 and 2.
    QListWidget* CheckListBox1 = nullptr;

    bool FieldChecked(int index) const;
    void SetFieldChecked(int index, bool checked);
};

// Fills the dialog with the texts and the check marks of the last OK (all
// three fields checked when none is)
// and shows it; on OK replaces the search text (ignoring case) by the
// replace text in the checked fields of every selected node, logging old and
// new values. False (nothing changed) on Cancel.
bool VTSearchAndReplace(TLinkTree& tree, const QString& search, const QString& replace);

} // namespace tavo
