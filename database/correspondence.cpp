/*
 * Joins two SELECTs over the registers into one date-ordered UNION, which also drops rows that are
 * equal in every column.
 */
#include "database/correspondence.h"

namespace tavo {

namespace {

// The null column keeps both column lists aligned; the parenthesis is closed by the function
// below.
const char* const kIncoming =
    "(SELECT nummer, lt, prnr, p, s, aut, own, aan as van, null as aan, datum, betr, "
    "thema, pdate, docid FROM i_nrs i";
const char* const kOutgoing = "(SELECT nummer, lt, prnr, p, s, aut, own, null as van, aan, datum, betr, "
                              "thema, pdate, docid FROM w_nrs w";

} // namespace

QString CorrespondentieCompilatie(const QString& AWhere)
{
    const QString incoming = QString::fromLatin1(kIncoming);
    const QString outgoing = QString::fromLatin1(kOutgoing);
    if (AWhere.trimmed().isEmpty())
        return incoming + QStringLiteral(") UNION ") + outgoing + QStringLiteral(") ORDER BY datum");
    // The condition appears twice, and so does each marker in it.
    return incoming + QLatin1Char(' ') + AWhere + QStringLiteral(") UNION ") + outgoing + QLatin1Char(' ') +
           AWhere + QStringLiteral(") ORDER BY datum");
}

} // namespace tavo
