#pragma once

// The contacts stream of the main grid and the SQL of a project's contacts.

#include <QString>
#include <QVariantMap>

#include <memory>

class QSqlDatabase;

namespace tavo {

class Dataset;
class EarlyRead;
class TTavoCompany;
struct StreamWindowParts;

// The SELECT of the contacts of a project and the values bound to it.
struct TProjectContactsQuery
{
    QString sql;
    QVariantMap params;
};

// The contacts of project `prnr`: rows whose `projekt` holds the project
// number, or, when the project has owner initials, the colleagues of the
// owner (their `init` within the initials, their `email` within the mail
// domain of the company's CompanyEMail, the part after its first "@"). All
// contacts when the number is empty. Ordered by naam1, naam2. The project
// number, the initials and the domain are bound, with the "%" wildcards in
// the values.
//
// `ownerInitials` is the raw value ("" means none). The pattern around
// `init` is built with concat() and lower() for "MYSQL" and "MARIADB", and
// with "+" and lcase() for the other dialects.
TProjectContactsQuery ProjectContactsQuery(const QString& prnr, const QString& ownerInitials,
                                           const TTavoCompany& company, const QString& dialect);

// The project's own contacts begun on a link of their own, for the open of
// a contacts dataset on `db` to take (EarlyRead): the owner's initials read
// first from projstat, as the project's row gives them. Null when they
// could not be read or the link is no MariaDB one.
std::unique_ptr<EarlyRead> BeginProjectContactsRead(const QSqlDatabase& db, const QString& prnr,
                                                    const TTavoCompany& company, const QString& dialect);

struct TContactStreamInput
{
    bool onlyThisPrnr = true;
    QString prnr;
    // The contacts of the project (of all projects when not onlyThisPrnr).
    TProjectContactsQuery query;
};

// The stream "Contacten" in the main grid: the record's file list and the
// drop panel hidden, the stream label "Contacten", the grid page shown, and
// QueryTavo opened on the contacts of the current project (of all projects
// when the grid is not limited to it). Returns the number of rows; a failed
// open is shown to the user and leaves the query closed.
int adressen(Dataset& queryTavo, const StreamWindowParts& services, const TContactStreamInput& input);

} // namespace tavo
