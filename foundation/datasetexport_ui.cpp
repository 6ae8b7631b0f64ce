/*
 * Maps what a grid shows onto an export: shown columns become field indexes, picked rows pass as
 * bookmarks, and DataSetRecordsToXML writes the packet.
 */
#include "foundation/datasetexport_ui.h"

#include "foundation/datasetexport.h"
#include "foundation/dbgrid_ui.h"

namespace tavo {

void DBGridSelectionToXML(TDBGrid* grid, const QString& fileName)
{
    Dataset* ds = grid ? grid->DataSet() : nullptr;
    if (!ds)
        throw EDataSetExportError(QStringLiteral("DBGridSelectionToXML: het raster heeft geen gegevens"));
    QList<int> fields;
    // Column i stands for field i, so the walk stops at the shorter of the two.
    for (int i = 0; i < ds->FieldCount() && i < grid->ColumnCount(); ++i)
        if (grid->ColumnShown(i))
            fields.append(i);
    DataSetRecordsToXML(*ds, fields, grid->SelectedRows(), fileName);
}

} // namespace tavo
