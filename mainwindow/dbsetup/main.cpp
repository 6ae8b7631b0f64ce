// tavo-dbsetup: prepares a register database for the main program.
//
// Creates the tables of the schema that are missing (the same routine the
// tests use) and, with --demo, fills an empty database with two demo
// projects and a handful of documents, an empty drawing register with
// demo drawings, and empty hours tables with demo employees, budgets and a
// week of hours (this week). Each part goes only into a database that
// has none of its rows yet; existing data is never touched.
//
//   tavo-dbsetup --host H --port P --database D --user U [--demo]
//
// The password is read from the environment variable TAVO_DBSETUP_PASSWORD
// so that it never shows in the process list.

#include "database/demodrawings.h"
#include "database/schema.h"
#include "hoursregistration/hoursdemo.h"
#include "settings/settingsobjects.h"
#include "webportal/demotrees.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace {

// One row of an incoming or outgoing register. The text members point at string literals, so
// nothing is owned or freed. Apart from table and daysAgo, each member goes into the column of the
// same name.
struct DemoDocument
{
    // Becomes part of the SQL text in seedDemo and selects the stream in demoThemes, so a new
    // table name needs a branch there as well.
    const char* table;
    // Kept as text because of the leading zeros. The numbering starts again at 000001 for each
    // table.
    const char* nummer;
    const char* lt;
    // Has to be the number of a project that seedDemo inserts, 1001 or 1002; demoThemes compares
    // it as text.
    const char* prnr;
    const char* p;
    const char* s;
    const char* aut;
    const char* own;
    const char* aan;
    // Counted back from the day of the run, so the demo looks recent whenever it is filled: 30 on
    // 31 March gives 1 March.
    int daysAgo;
    const char* betr;
    // Used twice: as a column value and, through demoThemes, as a theme of the project's register.
    const char* thema;
};

// Kept in step with the demo files that scripts/run puts on the Tavodrive.
const DemoDocument kDemoDocuments[] = {
    {"i_nrs", "000001", "b", "1001", "X", "4", "PK", "PK", "Gemeente Utrecht", 30,
     "Ontvangstbevestiging aanvraag omgevingsvergunning", "Vergunning"},
    {"i_nrs", "000002", "e", "1001", "X", "3", "PK", "JV", "Constructiebureau Stevig", 21,
     "Berekening fundering", "Constructie"},
    {"i_nrs", "000003", "b", "1001", "P", "D", "JV", "JV", "Fam. de Linde", 14, "Akkoord voorlopig ontwerp",
     "Ontwerp"},
    {"i_nrs", "000004", "f", "1001", "X", "5", "PK", "PK", "Installatiebedrijf Warm", 7, "Offerte warmtepomp",
     "Installaties"},
    {"i_nrs", "000005", "e", "1002", "X", "4", "JV", "JV", "Havenbedrijf BV", 10,
     "Programma van eisen kantoor", "Programma"},
    {"i_nrs", "000006", "b", "1002", "X", "X", "JV", "PK", "Kadaster", 3, "Uittreksel perceel", "Juridisch"},
    {"w_nrs", "000001", "b", "1001", "P", "D", "PK", "PK", "Fam. de Linde", 28, "Voorlopig ontwerp woonhuis",
     "Ontwerp"},
    {"w_nrs", "000002", "e", "1001", "X", "4", "JV", "JV", "Constructiebureau Stevig", 18,
     "Vragen over de fundering", "Constructie"},
    {"w_nrs", "000003", "b", "1002", "X", "3", "JV", "JV", "Havenbedrijf BV", 5, "Plan van aanpak",
     "Programma"},
};

// The themes of a demo project's registers, as the wizard reads them from
// the streams: the documents' themes, the drawings' authors.
tavo::ThemeSource demoThemes(const QString& prnr)
{
    // The project number is captured by value, so the returned function stays usable after the
    // argument is gone. For 1001 and "Ingekomen" it gives Vergunning, Constructie, Ontwerp,
    // Installaties; a stream name it does not know gives an empty list.
    return [prnr](const QString& stream) {
        QStringList themes;
        for (const DemoDocument& d : kDemoDocuments) {
            const QString table = QString::fromLatin1(d.table);
            const bool here = QString::fromLatin1(d.prnr) == prnr &&
                              ((stream == QLatin1String("Ingekomen") && table == QLatin1String("i_nrs")) ||
                               (stream == QLatin1String("Uitgegaan") && table == QLatin1String("w_nrs")));
            // A theme is listed once, at the place of its first document in the table above.
            if (here && !themes.contains(QString::fromLatin1(d.thema)))
                themes << QString::fromLatin1(d.thema);
        }
        // Mirrors the two drawings that seedDemo puts into teknrs, both of project 1001 and by PK.
        // Another author or project there has to be repeated here.
        if (stream == QLatin1String("Tekeningen") && prnr == QLatin1String("1001"))
            themes << QStringLiteral("PK");
        return themes;
    };
}

// Prepares and runs one statement, with the values bound to the "?" marks from left to right. The
// list must therefore follow the column order and, for several rows in one INSERT, run row after
// row. A failure is printed here, so callers only pass the false on.
bool exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        std::fprintf(stderr, "tavo-dbsetup: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        std::fprintf(stderr, "tavo-dbsetup: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// Fills a database without projects; a database that has any is left alone.
bool seedDemo(QSqlDatabase& db)
{
    QSqlQuery count(db);
    // COUNT gives one row even for an empty table, so a missing row is treated as an error just
    // like a failed query.
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM projstat")) || !count.next()) {
        std::fprintf(stderr, "tavo-dbsetup: %s\n", qPrintable(count.lastError().text()));
        return false;
    }
    // Existing projects are no failure: the true lets main go on to the hours and the drawings,
    // which are filled separately.
    if (count.value(0).toInt() > 0) {
        std::printf("tavo-dbsetup: database already holds projects; demo rows not added\n");
        return true;
    }
    // The rows of all tables stand or fall together. If projstat alone were kept after a failure,
    // the next run would count its projects and skip the documents, contacts and actions for good.
    if (!db.transaction())
        return false;
    // From here on ok carries the result: once a statement fails, the later ones are not run and
    // the code falls through to the rollback.
    bool ok =
        exec(db,
             QStringLiteral("INSERT INTO projstat (prnr, promschr, s, own, init, prplaats, prtoel) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("1001"), QStringLiteral("Woonhuis De Linde"), QStringLiteral("A"),
              QStringLiteral("PK"), QStringLiteral("PK"), QStringLiteral("Utrecht"),
              QStringLiteral("Nieuwbouw vrijstaande woning"), QStringLiteral("1002"),
              QStringLiteral("Kantoor Havenstraat"), QStringLiteral("A"), QStringLiteral("JV"),
              QStringLiteral("JV"), QStringLiteral("Rotterdam"), QStringLiteral("Verbouwing kantoorpand")});
    // Read once, so that the documents and drawings are dated from the same day even when the run
    // passes midnight.
    const QDate today = QDate::currentDate();
    for (const DemoDocument& d : kDemoDocuments) {
        if (!ok)
            break;
        // A table name cannot be bound as a value, so it is filled in as text from the fixed list
        // above; the eleven column values are bound. The date is the only one not taken over as it
        // stands: today less daysAgo.
        ok = exec(db,
                  QStringLiteral("INSERT INTO %1 (nummer, lt, prnr, p, s, aut, own, aan, datum, betr, thema) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(QString::fromLatin1(d.table)),
                  {QString::fromUtf8(d.nummer), QString::fromUtf8(d.lt), QString::fromUtf8(d.prnr),
                   QString::fromUtf8(d.p), QString::fromUtf8(d.s), QString::fromUtf8(d.aut),
                   QString::fromUtf8(d.own), QString::fromUtf8(d.aan), today.addDays(-d.daysAgo),
                   QString::fromUtf8(d.betr), QString::fromUtf8(d.thema)});
    }
    // Contacts of the projects, open actions and a drawing, so that every
    // stream of the demo shows rows.
    ok =
        ok && exec(db,
                   QStringLiteral(
                       "INSERT INTO adres (voorspan, naam1, voornaam, init, plaats, tel, email, projekt) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?), "
                       "(?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("Fam."),
                    QStringLiteral("de Linde"),
                    QStringLiteral("Anna"),
                    QString(),
                    QStringLiteral("Utrecht"),
                    QStringLiteral("030 123 4567"),
                    QStringLiteral("anna@delinde.example"),
                    QStringLiteral("1001"),
                    QString(),
                    QStringLiteral("Constructiebureau Stevig"),
                    QStringLiteral("Joost"),
                    QString(),
                    QStringLiteral("Amersfoort"),
                    QStringLiteral("033 765 4321"),
                    QStringLiteral("info@stevig.example"),
                    QStringLiteral("1001,1002"),
                    QString(),
                    QStringLiteral("Havenbedrijf BV"),
                    QStringLiteral("Mira"),
                    QString(),
                    QStringLiteral("Rotterdam"),
                    QStringLiteral("010 222 3333"),
                    QStringLiteral("mira@havenbedrijf.example"),
                    QStringLiteral("1002"),
                    QString(),
                    QStringLiteral("Installatiebedrijf Warmte"),
                    QStringLiteral("Sanne"),
                    QString(),
                    QStringLiteral("Utrecht"),
                    QStringLiteral("030 444 5555"),
                    QStringLiteral("sanne@warmte.example"),
                    QStringLiteral("1001"),
                    QStringLiteral("Gemeente"),
                    QStringLiteral("Utrecht"),
                    QStringLiteral("Bas"),
                    QString(),
                    QStringLiteral("Utrecht"),
                    QStringLiteral("14 030"),
                    QStringLiteral("vergunningen@utrecht.example"),
                    QString()});
    // Their postal addresses and salutations, which a letter of "Nieuwe
    // Brief" puts in its address block and after "Geachte".
    const char* const postal[][5] = {
        {"de Linde", "Lindelaan 4", "3581 AB", "Utrecht", "familie De Linde,"},
        {"Constructiebureau Stevig", "Postbus 120", "3800 AC", "Amersfoort", "heer, mevrouw,"},
        {"Havenbedrijf BV", "Postbus 3040", "3003 AA", "Rotterdam", "mevrouw, heer,"},
        {"Installatiebedrijf Warmte", "Ketelweg 12", "3542 DE", "Utrecht", "heer, mevrouw,"},
        {"Utrecht", "Postbus 16200", "3500 CE", "Utrecht", "heer, mevrouw,"}};
    // The first element is the key and is bound last, for the WHERE. It must equal the naam1 of a
    // contact inserted above: an UPDATE that finds no row still succeeds, so a differing spelling
    // would leave that address empty without a message. "Utrecht" is here the naam1 of the
    // municipality, not a place.
    for (const auto& c : postal)
        ok =
            ok && exec(db,
                       QStringLiteral("UPDATE adres SET postbus = ?, postcode = ?, postplaats = ?, land = ?, "
                                      "aanhef = ? WHERE naam1 = ?"),
                       {QString::fromUtf8(c[1]), QString::fromUtf8(c[2]), QString::fromUtf8(c[3]),
                        QStringLiteral("Nederland"), QString::fromUtf8(c[4]), QString::fromUtf8(c[0])});
    // One reading of the clock serves the three actions, which therefore lie whole days apart: 3,
    // 1 and 2 days back.
    const QDateTime now = QDateTime::currentDateTime();
    ok = ok && exec(db,
                    QStringLiteral("INSERT INTO takenmemo (prnr, tijd, van, voor, s, betr) VALUES "
                                   "(?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("1001"), now.addDays(-3), QStringLiteral("JV"), QStringLiteral("PK"),
                     QStringLiteral("2"), QStringLiteral("Funderingsadvies beoordelen"),
                     QStringLiteral("1001"), now.addDays(-1), QStringLiteral("PK"), QStringLiteral("JV"),
                     QStringLiteral("4"), QStringLiteral("Offerte warmtepomp vergelijken"),
                     QStringLiteral("1002"), now.addDays(-2), QStringLiteral("JV"), QStringLiteral("PK"),
                     QStringLiteral("3"), QStringLiteral("Programma van eisen nalopen")});
    // Two rows of ten values each, in column order. Their project and author are what demoThemes
    // reports for the stream "Tekeningen".
    ok = ok && exec(db,
                    QStringLiteral(
                        "INSERT INTO teknrs (prnr, aut, fase, tnr, p, s, onderw, schaal, formaat, tekdat) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("1001"),
                     QStringLiteral("PK"),
                     QStringLiteral("VO"),
                     QStringLiteral("001"),
                     QStringLiteral("P"),
                     QStringLiteral("4"),
                     QStringLiteral("Plattegronden"),
                     QStringLiteral("1:100"),
                     QStringLiteral("A3"),
                     today.addDays(-20),
                     QStringLiteral("1001"),
                     QStringLiteral("PK"),
                     QStringLiteral("VO"),
                     QStringLiteral("002"),
                     QStringLiteral("P"),
                     QStringLiteral("4"),
                     QStringLiteral("Gevels"),
                     QStringLiteral("1:100"),
                     QStringLiteral("A3"),
                     today.addDays(-20)});
    // The failing statement has already printed its error in exec; what remains is to take back
    // the rows inserted before it.
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit())
        return false;
    // Printed after the commit, so the message appears only once the rows are stored.
    std::printf("tavo-dbsetup: demo projects 1001 and 1002 added\n");
    return true;
}

} // namespace

// Handles the file-writing options first, then the database: connect, apply the schema, and with
// --demo add the demo rows. The first step that fails ends the run. The exit code is 0 on success,
// 2 when the database driver is missing and 1 for the other failures handled here.
int main(int argc, char** argv)
{
    // Has to exist before the parser processes the arguments and before Qt looks for the SQL
    // driver plugin.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prepares the register database of tavo."));
    parser.addHelpOption();
    // A numeric default on purpose of the port: for the name "localhost" the MariaDB client on
    // Unix takes the local socket and the port has no effect.
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server address."),
                                  QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."),
                                  QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database name."),
                                      QStringLiteral("name"), QStringLiteral("tavo"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name."),
                                  QStringLiteral("user"), QStringLiteral("tavo"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Add the demo projects when the database holds none."));
    // Independent of --demo: the trees are written to the folder even when no demo rows are asked
    // for.
    const QCommandLineOption demoTrees(QStringLiteral("demo-trees"),
                                       QStringLiteral("Write the demo projects' collection and web index "
                                                      "into their folders under this text root."),
                                       QStringLiteral("folder"));
    const QCommandLineOption demoUploadList(
        QStringLiteral("demo-upload-list"),
        QStringLiteral("Hand project 1001's portal over for the publishing program (PublRemote.ini) as tavo "
                       "makes it; the Tavodrive is drive K: (TAVO_DRIVE_K)."),
        QStringLiteral("server folder"));
    // Read only together with --demo-trees.
    const QCommandLineOption webRoot(QStringLiteral("web-root"),
                                     QStringLiteral("The web root the demo web index links its projects on."),
                                     QStringLiteral("url"));
    parser.addOptions({host, port, database, user, demo, demoTrees, demoUploadList, webRoot});
    // Ends the program by itself for --help and for an unknown option, so the code below sees only
    // arguments that could be parsed.
    parser.process(app);

    // A run of its own: it returns before the connection is made, so --demo, --demo-trees and the
    // server options have no effect beside it.
    if (parser.isSet(demoUploadList)) {
        // This tool reads no settings file: the pages take the defaults.
        const tavo::TProgramSettings settings;
        QString listError;
        if (!tavo::WriteDemoUploadList(settings, QStringLiteral("K:\\Tekst"), QStringLiteral("K:\\Publ"),
                                       QStringLiteral("K:\\Templates\\www"),
                                       QStringLiteral("1001 Woonhuis De Linde"), parser.value(demoUploadList),
                                       &listError)) {
            std::fprintf(stderr, "tavo-dbsetup: demo upload list: %s\n", qPrintable(listError));
            return 1;
        }
        return 0;
    }

    if (parser.isSet(demoTrees)) {
        QString treeError;
        // Each text is a project folder name that begins with the project number; section() takes
        // the part before the first space, "1001" or "1002", to find the themes. A failure at the
        // second project leaves the first one's trees in place. After success the run continues
        // with the database, so a reachable server is still needed.
        for (const char* project : {"1001 Woonhuis De Linde", "1002 Kantoor Havenstraat"})
            if (!tavo::WriteDemoTrees(parser.value(demoTrees), QString::fromUtf8(project), &treeError,
                                      parser.value(webRoot),
                                      demoThemes(QString::fromUtf8(project).section(u' ', 0, 0)))) {
                std::fprintf(stderr, "tavo-dbsetup: demo trees: %s\n", qPrintable(treeError));
                return 1;
            }
    }

    // The connection has a name of its own and is not Qt's default one. Queries must be given db
    // explicitly, as a QSqlQuery built without it would look for the default connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMARIADB"), QStringLiteral("dbsetup"));
    // An invalid object means the driver could not be loaded; testing it here gives a clearer
    // message than the failed open() that would follow.
    if (!db.isValid()) {
        std::fprintf(stderr, "tavo-dbsetup: the Qt MariaDB driver is missing (libqt6sql6-mysql)\n");
        return 2;
    }
    db.setHostName(parser.value(host));
    db.setPort(parser.value(port).toInt());
    db.setDatabaseName(parser.value(database));
    db.setUserName(parser.value(user));
    // An unset variable gives an empty password, and the server then decides whether the login
    // succeeds.
    db.setPassword(qEnvironmentVariable("TAVO_DBSETUP_PASSWORD"));
    if (!db.open()) {
        std::fprintf(stderr, "tavo-dbsetup: cannot connect: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    QString error;
    // Runs with or without --demo, and before the demo parts, which insert into the tables it
    // creates.
    if (!tavo::ApplySchema(db, &error)) {
        std::fprintf(stderr, "tavo-dbsetup: schema not applied: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("tavo-dbsetup: schema applied to %s\n", qPrintable(parser.value(database)));
    // The projects are committed before the hours and drawings are tried. If one of those fails,
    // the projects stay; a repeated run finds them, skips this part with success and comes to the
    // later parts again.
    if (parser.isSet(demo) && !seedDemo(db))
        return 1;
    QString hoursError;
    if (parser.isSet(demo) && !tavo::FillHoursDemo(db, QDate::currentDate(), &hoursError)) {
        std::fprintf(stderr, "tavo-dbsetup: hours demo rows: %s\n", qPrintable(hoursError));
        return 1;
    }
    // Set by AddDemoDrawings and apart from its return value, which reports errors. Without --demo
    // it stays false, and the message below is not printed.
    bool added = false;
    if (parser.isSet(demo) && !tavo::AddDemoDrawings(db, &error, &added)) {
        std::fprintf(stderr, "tavo-dbsetup: %s\n", qPrintable(error));
        return 1;
    }
    if (added)
        std::printf("tavo-dbsetup: demo drawings added\n");
    return 0;
}
