/*
 * Fills an empty drawing register with two example projects, their drawings, changes and archive
 * locations. A count of the project table decides whether anything is written. After that every
 * insert goes through one helper inside one transaction, so a failed statement leaves no partial
 * set behind. The changes of a drawing are inserted before the drawing itself, because its row
 * repeats the last of them.
 */
#include "database/demodrawings.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tavo {

namespace {

struct DemoDrawing
{
    const char* prnr;
    const char* aut;
    const char* fase;
    const char* tnr;
    const char* s;
    const char* onderw;
    const char* schaal;
    const char* formaat;
    int daysAgo;
    const char* changes; // one letter per change, oldest first
};

// A drawing number is unique only together with project and author: A101 and A102 of project 1001
// exist for both PK and RV. That is why the ids built below contain all three.
const DemoDrawing kDrawings[] = {
    {"1001", "PK", "04", "A101", "C", "Situatie en kavel", "1:500", "A3", 60, "AB"},
    {"1001", "PK", "04", "A102", "C", "Plattegrond begane grond", "1:100", "A2", 58, "ABC"},
    {"1001", "PK", "04", "A103", "P", "Plattegrond verdieping", "1:100", "A2", 58, "A"},
    {"1001", "PK", "05", "A201", "D", "Gevels noord en zuid", "1:100", "A1", 40, "AB"},
    {"1001", "RV", "05", "A101", "C", "Funderingsplan", "1:50", "A1", 35, "A"},
    {"1001", "RV", "05", "A102", "P", "Balklagen verdieping", "1:50", "A1", 30, ""},
    {"1002", "JV", "03", "S01", "P", "Schets indeling kantoor", "1:200", "A3", 20, "A"},
    {"1002", "JV", "03", "S02", "P", "Schets gevel Havenstraat", "1:100", "A3", 18, ""},
};

// Binds the values by position, so their order must match the question marks in the SQL. A failed
// prepare skips the execution, and `error` is written only on failure.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

QString str(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

bool AddDemoDrawings(QSqlDatabase& db, QString* error, bool* added)
{
    if (added)
        *added = false;
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM tekprnr")) || !count.next()) {
        if (error)
            *error = count.lastError().text();
        return false;
    }
    // Success with `added` still false tells the caller that the register already had projects.
    if (count.value(0).toInt() > 0)
        return true;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    const QDate today = QDate::currentDate();
    bool ok = run(db, QStringLiteral("INSERT INTO tekprnr (prnr, promschr) VALUES (?, ?), (?, ?)"),
                  {str("1001"), str("Woonhuis De Linde"), str("1002"), str("Kantoor Havenstraat")}, error);
    ok = ok &&
         run(db, QStringLiteral("INSERT INTO tekloc (prnr, onderdeel, locatie) VALUES (?, ?, ?), (?, ?, ?)"),
             {str("1001"), str("Bestek en tekeningen"), str("K:\\Historie\\1001"), str("1001"),
              str("Projectsite"), str("https://example.org/projecten/1001")},
             error);
    for (const DemoDrawing& d : kDrawings) {
        if (!ok)
            break;
        const QString letters = str(d.changes);
        const QDate drawn = today.addDays(-d.daysAgo);
        QVariant tekwak, tekakt, docid;
        for (int i = 0; ok && i < letters.size(); ++i) {
            // Changes follow the drawing date at steps of seven days. For A101 of PK, drawn 60
            // days ago with "AB", change A falls 53 days ago and B 46 days ago, with B's id being
            // {1001-PK-A101B}.
            const QDate changed = drawn.addDays(7 * (i + 1));
            const QString id =
                QStringLiteral("{%1-%2-%3%4}").arg(str(d.prnr), str(d.aut), str(d.tnr), letters.at(i));
            ok = run(db,
                     QStringLiteral("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzdat, wijzinit, S, docid) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {str(d.prnr), str(d.aut), str(d.tnr), QString(letters.at(i)), changed, str(d.aut),
                      str(d.s), id},
                     error);
            tekwak = QString(letters.at(i));
            tekakt = changed;
            docid = id;
        }
        // A drawing without changes, such as S02, skipped the loop above, so its last letter,
        // change date and docid are still invalid variants and go in as NULL.
        ok = ok && run(db,
                       QStringLiteral(
                           "INSERT IGNORE INTO teknrs (prnr, aut, fase, tnr, p, s, onderw, schaal, formaat, "
                           "tekdat, tekwak, tekakt, docid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {str(d.prnr), str(d.aut), str(d.fase), str(d.tnr), str("P"), str(d.s), str(d.onderw),
                        str(d.schaal), str(d.formaat), drawn, tekwak, tekakt, docid},
                       error);
    }
    // The helper has already put the text of the first failing statement in `error`; later
    // statements were skipped, so nothing has overwritten it.
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (added)
        *added = true;
    return true;
}

} // namespace tavo
