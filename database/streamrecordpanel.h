#pragma once

// What the stream query and the dataset handlers ask of the record panel
// beside the grid: its rows set up for the new columns, its height, its
// editors hidden, its boxes filled from the stream's values, its state and
// its cells around a post. The record panel (database/recordpanel_ui.h)
// implements it; tests plug in a fake.

#include <QString>
#include <QStringList>

namespace tavo {

class Dataset;

class StreamRecordPanel
{
public:
    virtual ~StreamRecordPanel() = default;

    // The rows for the query just opened: labels, empty values, the option list.
    virtual void SetUpForQuery() = 0;
    // Its height: every row and its line.
    virtual void StringGridDBHeight() = 0;
    // The editors ComboBoxDBPrnr, ComboBoxDBAan, ComboBoxDBlt, ComboBoxDBThema
    // and CheckListBoxDBOptions hidden.
    virtual void HideEditors() = 0;
    // Its boxes filled (FillComboBoxesDB).
    virtual void FillComboBoxesDB() = 0;
    // One of its boxes ("ComboBoxDBAan", "ComboBoxDBOwn", "ComboBoxDBThema")
    // filled from a field of the dataset.
    virtual void FillBox(const QString& boxName, Dataset& dataset, int fieldIndex) = 0;
    // The items of one of those boxes (the grid's pick lists "aan", "own"
    // and "thema" take them over).
    virtual QStringList BoxItems(const QString& boxName) const = 0;

    // ---- around a post ----
    // It follows the dataset's state (browse, edit).
    virtual void StringGridDBCheckState() = 0;
    // After a post: the record shown where the grid selection has not shown
    // it already (text typed into the panel held that back).
    virtual void ShowPostedRecord() = 0;
    // The texts of its value column and of its label column, one per row.
    virtual QStringList Cells() const = 0;
    virtual QStringList Labels() const = 0;
};

} // namespace tavo
