#pragma once

// The column dialogs of the dataset pages: the column picker for publishing
// a dataset as an HTML page ("Publiceer") and the text-filter column list
// ("Tekstfilter"). Each is created once and kept; the caller fills, shows
// and reads it.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tavo {

class Dataset;

class TFormDBHtml : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDBHtml(QWidget* parent = nullptr);

    // One unticked item per field, by display name.
    void FillCheckListbox(const Dataset& Adataset);
    // Ticks every item (the dataset is not used).
    void CheckListboxAllDS(const Dataset* Adataset = nullptr);
    // For i from 1 up to the smaller of item count and text length: item
    // i - 1 ticked when letter i is on, unticked otherwise; later items stay.
    void CheckListboxOptions(const QString& AOptionsStr);
    bool ChecklistboxDisplayNameIsChecked(const QString& ADisplayname) const;
    // False also for a field the dataset does not have.
    bool ChecklistboxFieldIsChecked(const Dataset& Adataset, const QString& AFieldname) const;
    // Move the selected item one place, the item staying selected.
    void SpeedButtonColSelUpClick();
    void SpeedButtonColSelDnClick();

    QListWidget* CheckListBoxHtml = nullptr;
    QToolButton* SpeedButtonColSelUp = nullptr;
    QToolButton* SpeedButtonColSelDn = nullptr;
    QToolButton* SpeedButton1 = nullptr; // tick all
    QCheckBox* ChkBoxReversed = nullptr;
    QCheckBox* ChkBxDialogUserInteraction = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel
    // When set and shown, the dialog's client area starts where this
    // control's does, instead of the dialog being centred on its window.
    QPointer<QWidget> AlignOn;

protected:
    void showEvent(QShowEvent* event) override;
};

class TFormDBFilter : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDBFilter(QWidget* parent = nullptr);

    QPushButton* BitBtn1 = nullptr; // OK
    QListWidget* CheckListBoxFilter = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavo
