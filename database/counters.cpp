#include "database/counters.h"

#include "platform/userinteraction.h"
#include "settings/globals.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavo {

namespace {

// The first field of the count's result; -1 (and the message in `error`)
// when the query fails.
int countOf(const QSqlDatabase& db, const QString& sql, const QString& initials, QString* error)
{
    if (!db.isValid() || !db.isOpen()) {
        *error = QStringLiteral("geen verbinding met de database");
        return -1;
    }
    QSqlQuery query(db);
    query.prepare(sql);
    query.bindValue(0, initials);
    if (!query.exec() || !query.next()) {
        *error = query.lastError().text().trimmed();
        return -1;
    }
    return query.value(0).toInt();
}

const char* const kVragenSql = "SELECT COUNT(voor) FROM takenmemo WHERE van = ? AND s < 'X'";
const char* const kActiesSql = "SELECT COUNT(van) FROM takenmemo WHERE voor = ? AND s < 'X'";
const char* const kIngekomenSql = "SELECT COUNT(own) FROM i_nrs WHERE own = ?";
const char* const kUitgegaanSql = "SELECT COUNT(*) FROM w_nrs WHERE own = ?";

// The four counts in one statement, one wait for the server instead of
// four; false when any of them fails, and nothing is set.
bool allCounts(const QSqlDatabase& db, const QString& initials, int counts[4])
{
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery query(db);
    const QString sql = QStringLiteral("SELECT (%1), (%2), (%3), (%4)")
                            .arg(QLatin1String(kVragenSql), QLatin1String(kActiesSql),
                                 QLatin1String(kIngekomenSql), QLatin1String(kUitgegaanSql));
    if (!query.prepare(sql))
        return false;
    for (int i = 0; i < 4; ++i)
        query.bindValue(i, initials);
    if (!query.exec() || !query.next())
        return false;
    for (int i = 0; i < 4; ++i)
        counts[i] = query.value(i).toInt();
    return true;
}

} // namespace

void Mijn(const QSqlDatabase& db, const QString& AInitials, int& Vragen, int& Acties, int& Ingekomen,
          int& Uitgegaan, const QString& /*StatevragenMaxPrio*/, const QString& /*StateActiesMaxPrio*/)
{
    if (int counts[4]; allCounts(db, AInitials, counts)) {
        Vragen = counts[0];
        Acties = counts[1];
        Ingekomen = counts[2];
        Uitgegaan = counts[3];
        return;
    }
    // One by one, so each failure is told as its own.
    QString error;
    Vragen = countOf(db, QLatin1String(kVragenSql), AInitials, &error);
    if (Vragen < 0)
        ShowMessage(QStringLiteral("Mijn Taken-van failed:") + error);
    Acties = countOf(db, QLatin1String(kActiesSql), AInitials, &error);
    if (Acties < 0)
        ShowMessage(QStringLiteral("Mijn Taken-voor failed:") + error);
    Ingekomen = countOf(db, QLatin1String(kIngekomenSql), AInitials, &error);
    Uitgegaan = countOf(db, QLatin1String(kUitgegaanSql), AInitials, &error);
}

} // namespace tavo
