#pragma once

// Dataset routines of the older programs, and their three-row filter grid.
// The filters built here are filter texts of the local dataset's filter
// engine, with every value a quoted literal: they never reach the server.

#include "foundation/datasetroutines.h"
#include "foundation/stringgrid.h"

#include <QStringList>

#include <functional>

namespace legacy {

using tavo::AddLikeFilter;
using tavo::Dataset;
using tavo::DatasetDistinctValues;
using tavo::DatasetRecordToTabText;
using tavo::ReplaceFieldTokens;

// The fields, in order, from the tab-separated parts of the text, until the
// text or the fields run out; parts beyond the last field are dropped. The
// dataset must be in edit or insert state.
void TabTextToDatasetRecord(const QString& AText, Dataset& ADataset);

// A line per record, walking with the filter off: key + " " + text, or the
// key alone when no text field is named or its value is empty. Repeated keys
// give repeated lines. Position and filtered state are restored.
void DatasetFieldsToStrings(Dataset& AQuery, const QString& AKeyField, const QString& ATextField,
                            QStringList& AList);

// The three-row filter grid: one column per field, row 0 the field names,
// rows 1 and 2 emptied; column i gets the width AColumnWidth(i).
void FilterGridInit(const Dataset& AQuery, tavo::StringGridData& AGrid,
                    const std::function<int(int)>& AColumnWidth);

// The filter of the grid: per column with a "to" value (row 2)
// "name>='from' AND name<='to'", else with a "from" value (row 1)
// "name='from'", joined by " AND ". Every value is a quoted literal (a quote
// inside is doubled), so any text filters as itself.
QString FilterGridToFilterText(const tavo::StringGridData& AGrid);

} // namespace legacy
