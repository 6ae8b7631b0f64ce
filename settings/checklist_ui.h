#pragma once

// A simple check-list dialog: a title, a list of items to tick, OK and
// Cancel. The caller sets the title and the items, shows it modally and
// reads the ticks after OK.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavo {

class TFormChecklist : public QDialog
{
    Q_OBJECT
public:
    explicit TFormChecklist(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    QString Title() const;
    // Replaces the items; each is ticked when `checked`.
    void SetItems(const QStringList& items, bool checked = false);
    QStringList Items() const;
    QStringList CheckedItems() const;
    bool IsChecked(int index) const;
    void SetChecked(int index, bool checked);

    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();

    QLabel* Panel1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};

} // namespace tavo
