// tavoversie-demo: adds the demo drawings of scripts/run to a register that
// has no drawing projects yet. Existing rows are never touched.
//
//   tavoversie-demo --host H --port P --database D --user U
//
// The password is read from the environment variable TAVO_DBSETUP_PASSWORD.

#include "drawingregister/demodrawings.h"

#include "database/schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>

// Exits with 1 when connecting, the schema or the demo rows fail, and with 0 also when the
// register already held projects, so a script can run it again without seeing an error.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Adds the demo drawings to the drawing register."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server address."), QStringLiteral("host"),
                                  QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port"),
                                  QStringLiteral("3306"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database name."),
                                      QStringLiteral("name"), QStringLiteral("tavo"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("user"),
                                  QStringLiteral("tavo"));
    parser.addOptions({host, port, database, user});
    // process() ends the program itself after --help or an unknown option, so nothing below runs
    // then.
    parser.process(app);

    // Qt loads the driver plugin through the application object, so `app` has to exist before this
    // line.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("demo"));
    db.setHostName(parser.value(host));
    db.setPort(parser.value(port).toInt());
    db.setDatabaseName(parser.value(database));
    db.setUserName(parser.value(user));
    // Taken from the environment, the password does not show up in the command line in a process
    // list.
    db.setPassword(qEnvironmentVariable("TAVO_DBSETUP_PASSWORD"));
    if (!db.open()) {
        std::fprintf(stderr, "tavoversie-demo: cannot connect: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    QString error;
    bool added = false;
    // The schema must come first: || stops at the first failure, so the demo rows are tried only
    // on a schema that was applied, and `error` belongs to the step that failed.
    if (!tavo::ApplySchema(db, &error) || !tavo::AddDemoDrawings(db, &error, &added)) {
        std::fprintf(stderr, "tavoversie-demo: %s\n", qPrintable(error));
        return 1;
    }
    std::printf(added ? "tavoversie-demo: demo drawings added\n"
                      : "tavoversie-demo: the register already holds projects; nothing added\n");
    return 0;
}
