#pragma once

// The data of an office at full size, for the benchmarks: the same rows on
// every run (each value follows from the row number), made by the server
// itself in one statement per table.
//
//   SeedDocuments   incoming (or outgoing) documents of one project, a few themes
//   SeedDrawings    drawings of one project with their changes
//   SeedContacts    contacts, some of them on one project
//
// Each returns "" or the server's message.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace tavotest {

namespace officedata {

inline QString run(QSqlDatabase db, const QStringList& statements)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET SESSION max_recursive_iterations = 10000000")))
        return q.lastError().text();
    for (const QString& sql : statements)
        if (!q.exec(sql))
            return q.lastError().text() + QStringLiteral(" (") + sql.left(80) + QStringLiteral("...)");
    return {};
}

// "WITH RECURSIVE seq ... n = 1..count" in front of a SELECT over it.
inline QString sequence(int count)
{
    return QStringLiteral(
               "WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq WHERE n < %1) ")
        .arg(count);
}

} // namespace officedata

// `count` incoming documents of project `prnr`, numbered from `first` on
// (into `table`: i_nrs, or w_nrs for outgoing ones), spread over the themes
// "Brieven", "Vergunning", "Inkoop" and "Ontwerp" (a quarter each), all to
// be published ("P"), none published yet.
inline QString SeedDocuments(QSqlDatabase db, const QString& prnr, int count, int first = 1,
                             const QString& table = QStringLiteral("i_nrs"))
{
    return officedata::run(
        db, {QStringLiteral("INSERT INTO %1 (nummer, lt, prnr, p, s, aut, own, aan, datum, betr, thema) ")
                 .arg(table) +
             officedata::sequence(count) +
             QStringLiteral("SELECT LPAD(n + %2, 6, '0'), ELT(1 + n % 3, 'b', 'x', 'm'), '%1', 'P', "
                            "ELT(1 + n % 4, 'P', 'C', 'D', 'V'), 'JB', ELT(1 + n % 2, 'JB', 'AK'), "
                            "CONCAT('Relatie ', n % 97), DATE_ADD('2015-01-01', INTERVAL n % 3000 DAY), "
                            "CONCAT('Brief ', n, ' over het werk'), "
                            "ELT(1 + n % 4, 'Brieven', 'Vergunning', 'Inkoop', 'Ontwerp') FROM seq")
                 .arg(prnr)
                 .arg(first - 1)});
}

// `count` contacts: companies and people of a few dozen towns, every tenth
// on project `prnr`, with addresses, telephone numbers and mail addresses.
inline QString SeedContacts(QSqlDatabase db, const QString& prnr, int count)
{
    return officedata::run(
        db,
        {QStringLiteral("INSERT INTO adres (tavoid, x, naam1, naam2, voornaam, init, straat, hnr, postcode, "
                        "plaats, land, tel, mobiel, email, www, r, aanhef, projekt, datum) ") +
         officedata::sequence(count) +
         QStringLiteral(
             "SELECT CONCAT('c', n), ELT(1 + n % 2, 'B', 'P'), CONCAT('Relatie ', n % 97, ' bv'), "
             "CONCAT('Jansen ', n), ELT(1 + n % 5, 'Jan', 'Els', 'Piet', 'Anna', 'Joost'), "
             "ELT(1 + n % 5, 'J.', 'E.', 'P.', 'A.', 'J.'), CONCAT('Dorpsstraat ', n % 300), n % 120, "
             "CONCAT(1000 + n % 8999, ' AB'), CONCAT('Plaats ', n % 40), 'Nederland', "
             "CONCAT('020-', LPAD(n, 7, '0')), CONCAT('06-', LPAD(n, 8, '0')), "
             "CONCAT('relatie', n, '@example.nl'), CONCAT('www.relatie', n % 97, '.nl'), 'R', "
             "'Geachte heer/mevrouw', IF(n % 10 = 0, '%1', ''), "
             "DATE_ADD('2015-01-01', INTERVAL n % 3000 DAY) FROM seq")
             .arg(prnr)});
}

// `drawings` drawings of project `prnr` by eight authors, each with
// `changes` changes ("A", "B", ...), the latest one current.
inline QString SeedDrawings(QSqlDatabase db, const QString& prnr, int drawings, int changes)
{
    const QString authors = QStringLiteral("ELT(1 + n % 8, 'RV', 'PK', 'CO', 'IN', 'EL', 'WT', 'BK', 'LA')");
    return officedata::run(
        db,
        {QStringLiteral("INSERT IGNORE INTO tekprnr (prnr, promschr) VALUES ('%1', 'Project %1')").arg(prnr),
         QStringLiteral("INSERT IGNORE INTO projstat (prnr, promschr, s) VALUES ('%1', 'Project %1', 'A')")
             .arg(prnr),
         QStringLiteral(
             "INSERT INTO teknrs (prnr, aut, fase, tnr, p, s, onderw, schaal, formaat, tekdat, tekwak, "
             "tekakt, docid) ") +
             officedata::sequence(drawings) +
             QStringLiteral(
                 "SELECT '%1', %2, ELT(1 + n % 3, '03', '05', '07'), CONCAT('A', LPAD(n, 5, '0')), "
                 "ELT(1 + n % 3, 'P', 'X', '-'), 'C', CONCAT('Onderwerp ', n), '1:100', 'A1', "
                 "DATE_ADD('2020-01-01', INTERVAL n % 1500 DAY), CHAR(64 + %3), "
                 "DATE_ADD('2021-01-01', INTERVAL n % 1500 DAY), UUID() FROM seq")
                 .arg(prnr, authors)
                 .arg(changes),
         QStringLiteral("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzdat, wijzinit, S, docid) ") +
             officedata::sequence(drawings * changes) +
             QStringLiteral(
                 "SELECT '%1', ELT(1 + ((n - 1) DIV %2 + 1) % 8, 'RV', 'PK', 'CO', 'IN', 'EL', 'WT', "
                 "'BK', 'LA'), CONCAT('A', LPAD((n - 1) DIV %2 + 1, 5, '0')), CHAR(65 + (n - 1) % %2), "
                 "DATE_ADD('2020-01-01', INTERVAL n % 1500 DAY), 'PK', 'C', UUID() FROM seq")
                 .arg(prnr)
                 .arg(changes)});
}

} // namespace tavotest
