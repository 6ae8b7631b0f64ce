#pragma once

// The filter text of the table browser's filter grid: a "from" and a "to"
// value under each column of the data grid become conditions of the
// dataset's local filter.

#include "platform/dataset.h"

#include <QList>
#include <QString>

namespace tavo {

struct TGridFilterColumn
{
    QString name;
    FieldType type = FieldType::String;
    QString from; // the value to equal, or the lower bound
    QString to;   // the upper bound
};

// Per column with a value: for a date or time field name>=from (or, with no
// from, name<=to); for others (name>=from) AND (name<=to) with both,
// name<=to with only to, name=from with only from. The conditions are joined
// as "(c1) AND (c2)...". Texts are quoted literals with their quotes doubled,
// so "O'Brien" filters as itself; numbers stay as typed. `textQuote` is the
// quote of text values (the grid under the columns uses double quotes, the
// per-field filter frame single ones); dates always take single quotes.
QString GridFilterText(const QList<TGridFilterColumn>& columns, QChar textQuote = u'"');

// The literal of one value for a field of `type`.
QString GridFilterLiteral(FieldType type, const QString& value, QChar textQuote = u'"');

} // namespace tavo
