#pragma once

// What a fetch of the stream query asks of the record panel beside the
// grid: its rows set up for the new columns, its height, its editors hidden
// and its boxes filled from the stream's values. The record panel
// (database/recordpanel_ui.h) implements it; tests plug in a fake.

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
};

} // namespace tavo
