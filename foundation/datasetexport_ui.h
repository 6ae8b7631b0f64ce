#pragma once

// The selected records of a DB grid as an XML data packet (see
// datasetexport.h for the format).

#include <QString>

namespace tavo {

class TDBGrid;

// One field per field of the grid's dataset whose grid column of the same
// index is shown; the selected records in the order they were picked. Values
// are copied, except auto-increment fields (numbered from 1 in the packet); a
// string field still NULL gets a single blank. A selected record that no
// longer exists is left out without a message. With no selection the packet
// holds the field definitions and no records. The grid's current record does
// not move. A file that cannot be written raises EDataSetExportError.
void DBGridSelectionToXML(TDBGrid* grid, const QString& fileName);

} // namespace tavo
