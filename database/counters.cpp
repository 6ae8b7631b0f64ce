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

} // namespace

void Mijn(const QSqlDatabase& db, const QString& AInitials, int& Vragen, int& Acties, int& Ingekomen,
          int& Uitgegaan, const QString& /*StatevragenMaxPrio*/, const QString& /*StateActiesMaxPrio*/)
{
    QString error;
    Vragen = countOf(db, QStringLiteral("SELECT COUNT(voor) FROM takenmemo WHERE van = ? AND s < 'X'"),
                     AInitials, &error);
    if (Vragen < 0)
        ShowMessage(QStringLiteral("Mijn Taken-van failed:") + error);
    Acties = countOf(db, QStringLiteral("SELECT COUNT(van) FROM takenmemo WHERE voor = ? AND s < 'X'"),
                     AInitials, &error);
    if (Acties < 0)
        ShowMessage(QStringLiteral("Mijn Taken-voor failed:") + error);
    Ingekomen = countOf(db, QStringLiteral("SELECT COUNT(own) FROM i_nrs WHERE own = ?"), AInitials, &error);
    Uitgegaan = countOf(db, QStringLiteral("SELECT COUNT(*) FROM w_nrs WHERE own = ?"), AInitials, &error);
}

void Mijn(const QSqlDatabase& db, int& Vragen, int& Acties, int& Ingekomen, int& Uitgegaan,
          const QString& StatevragenMaxPrio, const QString& StateActiesMaxPrio)
{
    Mijn(db, Globals().ThisUser.MyInitials, Vragen, Acties, Ingekomen, Uitgegaan, StatevragenMaxPrio,
         StateActiesMaxPrio);
}

} // namespace tavo
