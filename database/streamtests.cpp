/*
 * Classifies a stream by its name: the single tests match one label each, and the group tests for
 * documents and for grid streams are built from them with OR, so a label changed in one test
 * carries through to the groups.
 */
#include "database/streamtests.h"
#include "settings/streamnames.h"

namespace tavo {

bool TabIsProjects(const QString& Atabname)
{
    return Atabname == QLatin1String("Projecten");
}

bool TabIsAdres(const QString& Atabname)
{
    return Atabname == QLatin1String("Contacten");
}

bool TabIsIngekomen(const QString& Atabname)
{
    // The one test that holds no label of its own: what counts as incoming is decided by
    // IsIncomingStream, and TabIsDocuments and TabIsDBGrid follow it.
    return IsIncomingStream(Atabname);
}

bool TabIsUItgegaan(const QString& Atabname)
{
    return Atabname == QLatin1String("Uitgegaan");
}

bool TabIsCompilatie(const QString& Atabname)
{
    return Atabname == QLatin1String("Correspondentie");
}

bool TabIsDocuments(const QString& Atabname)
{
    return TabIsIngekomen(Atabname) || TabIsUItgegaan(Atabname) || TabIsCompilatie(Atabname);
}

bool TabIsDrawings(const QString& Atabname)
{
    return Atabname == QLatin1String("Tekeningen");
}

bool TabIsActions(const QString& Atabname)
{
    return Atabname == QLatin1String("Acties");
}

bool TabIsAnySql(const QString& Atabname)
{
    return Atabname == QLatin1String("Database");
}

bool TabIsDBGrid(const QString& Atabname)
{
    return TabIsProjects(Atabname) || TabIsDocuments(Atabname) || TabIsDrawings(Atabname) ||
           TabIsAdres(Atabname) || TabIsActions(Atabname) || TabIsAnySql(Atabname);
}

} // namespace tavo
