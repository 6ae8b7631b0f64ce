#pragma once

// The contacts stream of the main grid and the SQL of a project's contacts.

#include <QString>
#include <QVariantMap>

namespace tavo {

class Dataset;
class TTavoCompany;
struct StreamWindowParts;

// The SELECT of the contacts of a project: rows whose `projekt` holds the
// project number, or, when the project has owner initials, the colleagues of
// the owner (their `init` within the initials, their `email` within the
// company's mail domain). All contacts when the number is empty. Ordered by
// naam1, naam2. The project number, the initials and the domain are bound
// (`params`), with the "%" wildcards in the values.
//
// `ownerInitials` is the raw value ("" means none). The pattern around
// `init` is built with concat() and lower() for "MYSQL" and "MARIADB", and
// with "+" and lcase() for the other dialects.
QString SqlProjectcontacten(const QString& Aprnr, const QString& ownerInitials, const QString& mailDomain,
                            const QString& dialect, QVariantMap* params);

// The company's mail domain: the part of its CompanyEMail after the first
// "@", lower-cased; "" without one.
QString CompanyMailDomain(const TTavoCompany& company);

struct TContactStreamInput
{
    bool onlyThisPrnr = true;
    QString prnr;
    QString ownerInitials;
    QString mailDomain;
    QString dialect = QStringLiteral("MYSQL");
};

// The stream "Contacten" in the main grid: the record's file list and the
// drop panel hidden, the stream label "Contacten", the grid page shown, and
// QueryTavo opened on the contacts of the current project (of all projects
// when the grid is not limited to it). Returns the number of rows; a failed
// open is shown to the user and leaves the query closed.
int adressen(Dataset& queryTavo, const StreamWindowParts& services, const TContactStreamInput& input);

} // namespace tavo
