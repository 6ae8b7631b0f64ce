/*
 * Fills an empty database with sample data: employees, projects, cost codes and budgets from lists
 * in the code, then hours entries placed in the week asked for. Each insert goes through run(),
 * which stops the whole fill at the first failure. The hours entries pass through TTAVOinput, so
 * their amounts come from the same calculation that class offers the rest of the program.
 */
#include "hoursregistration/hoursdemo.h"

#include "hoursregistration/datamoduleuren.h"
#include "hoursregistration/hoursrecord.h"

#include "foundation/guid.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tavo {

namespace {

// One hours entry relative to the week: the day is an offset from Monday and the times are "HH:mm"
// texts, so the table holds no fixed dates.
struct DemoEntry
{
    const char* pers;
    int day; // 0 = Monday
    const char* from;
    const char* to;
    const char* prnr;
    const char* kcode;
    const char* omschr;
    double km;
    double onkost;
};

// The person, project and cost code used here also appear in the lists of FillHoursDemo(); a new
// entry should keep to those or extend them. Times need two digits for the hour, "08:30" and not
// "8:30", to match the format they are parsed with.
const DemoEntry kEntries[] = {
    {"PK", 0, "08:30", "10:00", "1001", "20", "Schetsontwerp plattegronden", 0, 0},
    {"PK", 0, "10:00", "12:30", "1002", "20", "Massastudie kantoor", 0, 0},
    {"PK", 0, "13:30", "17:00", "1001", "30", "Aanvraag omgevingsvergunning", 0, 0},
    {"PK", 1, "08:00", "09:00", "1002", "90", "Overleg opdrachtgever", 42, 0},
    {"PK", 1, "09:00", "12:00", "1002", "20", "Gevelstudie", 0, 0},
    {"PK", 1, "13:00", "16:45", "1001", "21", "Bestek hoofdstuk 21", 0, 0},
    {"PK", 2, "08:15", "12:15", "1003", "20", "Inventarisatie school", 86, 12.5},
    {"PK", 2, "13:00", "15:00", "1001", "90", "Bouwteamoverleg", 0, 0},
    {"PK", 3, "08:00", "11:30", "1002", "40", "Directievoering bouwplaats", 64, 8.75},
    {"PK", 3, "12:30", "17:30", "1001", "21", "Bestek hoofdstuk 22", 0, 0},
    {"PK", 4, "08:30", "10:30", "1003", "20", "Schetsen renovatie", 0, 0},
    {"PK", 4, "10:30", "12:00", "1002", "90", "Teamoverleg", 0, 0},
    {"PK", 4, "13:00", "15:30", "1001", "20", "Detaillering kozijnen", 0, 0},
    {"JV", 0, "09:00", "17:00", "1002", "20", "Uitwerking kantoor", 0, 0},
    {"JV", 2, "08:00", "12:00", "1001", "21", "Bestektekeningen", 0, 0},
};

// Binds the values by position, so their number and order must match the question marks in the
// statement. The query object is reused from call to call; prepare() replaces the previous
// statement.
bool run(QSqlQuery& q, const QString& sql, const QVariantList& values, QString* error)
{
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

// Starts no transaction of its own, so rows inserted before a failing statement stay unless the
// caller rolls them back.
bool FillHoursDemo(QSqlDatabase& db, const QDate& week, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from planpers")) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // One employee is enough to count as filled: the call then succeeds without adding anything,
    // so it can be repeated.
    if (q.value(0).toInt() > 0)
        return true;
    const QString persSql = QStringLiteral("insert into planpers (pers, rol) values (?, ?)");
    const QString projSql =
        QStringLiteral("insert into planproj (prnr, promschr, praktief, own, pers) values (?, ?, 1, ?, ?)");
    const QString kcodeSql = QStringLiteral("insert into plankcode (kcode, komschr) values (?, ?)");
    const QString budgSql =
        QStringLiteral("insert into planbudg (prnr, kcode, omschr, s, budg) values (?, ?, ?, ?, ?)");
    const QList<QVariantList> pers = {
        {"PK", "Directie"}, {"JV", "Architect"}, {"MB", "Tekenaar"}, {"AB", "-"}};
    const QList<QVariantList> projects = {{"1001", "Woonhuis De Linde", "PK", "PK"},
                                          {"1002", "Kantoor Havenstraat", "JV", "JV"},
                                          {"1003", "Renovatie basisschool", "PK", "MB"}};
    const QList<QVariantList> kcodes = {{"20", "Ontwerp"},
                                        {"21", "Bestek en tekeningen"},
                                        {"30", "Vergunningen"},
                                        {"40", "Directievoering"},
                                        {"90", "Overleg en beheer"}};
    const QList<QVariantList> budgets = {
        {"1001", "20", "Ontwerp", "", 12000},   {"1001", "21", "Bestek", "", 8000},
        {"1001", "30", "Vergunning", "", 2500}, {"1001", "90", "Overleg", "", 1500},
        {"1002", "20", "Ontwerp", "", 20000},   {"1002", "40", "Directie", "", 9000},
        {"1002", "90", "Overleg", "", 2000},    {"1003", "20", "Ontwerp", "", 6000},
        {"1003", "21", "Bestek", "x", 0}};
    // Employees come first, then projects, cost codes and budgets, so that a row is inserted after
    // the rows whose codes it uses.
    for (const QVariantList& v : pers)
        if (!run(q, persSql, v, error))
            return false;
    for (const QVariantList& v : projects)
        if (!run(q, projSql, v, error))
            return false;
    for (const QVariantList& v : kcodes)
        if (!run(q, kcodeSql, v, error))
            return false;
    for (const QVariantList& v : budgets)
        if (!run(q, budgSql, v, error))
            return false;

    // The entries count their days from this Monday: day 2 falls on the Wednesday of the week.
    const QDate monday = MondayOf(TDateTime::fromQDate(week)).date();
    const QString entrySql = QStringLiteral("insert into urenopgv (tavoid, startdt, einddt, prnr, kcode, "
                                            "pers, omschr, uren, km, onkost, intern, extern, "
                                            "kosttot) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const DemoEntry& e : kEntries) {
        TTAVOinput entry;
        // A new id for each entry, so the ids differ from one fill to the next.
        entry.tavoID = TGuidEx::NewGuidStr();
        const QDate day = monday.addDays(e.day);
        entry.StartDt =
            TDateTime::fromQDateTime(QDateTime(day, QTime::fromString(QString::fromLatin1(e.from), "HH:mm")));
        entry.EndDT =
            TDateTime::fromQDateTime(QDateTime(day, QTime::fromString(QString::fromLatin1(e.to), "HH:mm")));
        entry.kilometers = e.km;
        entry.Onkost = e.onkost;
        // Has to follow the times, kilometres and expenses set above and precede the insert, which
        // reads the hours, intern, extern_ and KostTot from the entry. Project, cost code and
        // person are not put into the entry; they go from the table straight into the insert.
        entry.Recalculate();
        // The 13 values stand in the order of the columns in entrySql; a change to one needs the
        // same change in the other.
        if (!run(q, entrySql,
                 {entry.tavoID, entry.StartDt.toQDateTime(), entry.EndDT.toQDateTime(), e.prnr, e.kcode,
                  e.pers, e.omschr, entry.Uren, entry.kilometers, entry.Onkost, entry.intern, entry.extern_,
                  entry.KostTot},
                 error))
            return false;
    }
    return true;
}

} // namespace tavo
