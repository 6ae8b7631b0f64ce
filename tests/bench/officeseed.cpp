// Fills a database with an office at full size (tests/bench/officedata.h),
// for the benchmarks that run whole programs on a world of scripts/run:
//   officeseed <host> <port> <database> <user> documents <prnr> <count> <first> <table>
//   officeseed <host> <port> <database> <user> contacts <prnr> <count>
// The password is read from the environment (TAVO_SEED_PASSWORD).
#include "officedata.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 8) {
        std::fprintf(stderr,
                     "officeseed: host port database user documents|contacts prnr count [first table]\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("seed"));
    db.setHostName(args[1]);
    db.setPort(args[2].toInt());
    db.setDatabaseName(args[3]);
    db.setUserName(args[4]);
    db.setPassword(qEnvironmentVariable("TAVO_SEED_PASSWORD"));
    if (!db.open()) {
        std::fprintf(stderr, "officeseed: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    QString error;
    if (args[5] == QLatin1String("documents") && args.size() >= 10)
        error = tavotest::SeedDocuments(db, args[6], args[7].toInt(), args[8].toInt(), args[9]);
    else if (args[5] == QLatin1String("contacts"))
        error = tavotest::SeedContacts(db, args[6], args[7].toInt());
    else
        error = QStringLiteral("unknown kind of rows: ") + args[5];
    if (!error.isEmpty()) {
        std::fprintf(stderr, "officeseed: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
