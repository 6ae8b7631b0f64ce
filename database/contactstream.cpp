/*
 * Builds the SELECT for a project's contacts and puts such queries to use, either as an early read
 * or as the rows of the main grid. ProjectContactsQuery only composes: it returns SQL text with
 * named markers and a map of the values for them. BeginProjectContactsRead looks up the owner's
 * initials itself, then hands the composed query to an EarlyRead. adressen composes nothing: it
 * takes a finished query from its input, prepares the window and opens the dataset with it.
 */
#include "database/contactstream.h"

#include "database/streams.h"
#include "database/streamservices.h"
#include "foundation/datasetroutines.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/snapshotread.h"
#include "platform/sqlconnection.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

namespace tavo {

namespace {

// The company's mail domain: the part of its CompanyEMail after the first
// "@", lower-cased; "" without one.
QString companyMailDomain(const TTavoCompany& company)
{
    const QString mail = company.CompanyEMail;
    const qsizetype at = mail.indexOf(QLatin1Char('@'));
    // Only the first "@" splits: "a@B@c" gives "b@c".
    return at < 0 ? QString() : mail.mid(at + 1).toLower();
}

} // namespace

TProjectContactsQuery ProjectContactsQuery(const QString& Aprnr, const QString& ownerInitials,
                                           const TTavoCompany& company, const QString& dialect)
{
    const QString mailDomain = companyMailDomain(company);
    QVariantMap values;
    QString projectClause;
    if (!Aprnr.isEmpty()) {
        // The project number is text to find, not a pattern: "2024_01" must
        // not list the contacts of "2024-01" or "2024101".
        projectClause = QStringLiteral("projekt LIKE :prnrpattern ESCAPE '!'");
        // The wildcards go on after the escaping, so only these outer two act as such: the number
        // is found anywhere within `projekt`.
        values.insert(QStringLiteral("prnrpattern"),
                      QStringLiteral("%") + SqlLikeLiteral(Aprnr, QLatin1Char('!')) + QStringLiteral("%"));
    }
    QString condition = projectClause;
    // Initials count only beside a project number; without one the condition stays empty and the
    // SELECT has no WHERE.
    if (!projectClause.isEmpty() && !ownerInitials.isEmpty()) {
        // MariaDB reads "+" as addition, so it takes the concat() form of
        // MySQL; the "+" form is for the servers that join texts with it.
        const QString upper = dialect.toUpper();
        const bool concat = upper == QLatin1String("MYSQL") || upper == QLatin1String("MARIADB");
        // The function name brings its opening parenthesis and the template below closes it:
        // "%1email)" becomes "lower(email)".
        const QString lower = concat ? QStringLiteral("lower(") : QStringLiteral("lcase(");
        const QString initPattern = concat ? QStringLiteral("concat('%', lower(init), '%')")
                                           : QStringLiteral("'%' + lcase(init) + '%'");
        // The LIKE runs backwards: the bound initials are the text and the column `init` makes the
        // pattern. Owner "abc" takes rows with `init` "ab" or "BC", but not "abcd". An empty
        // `init` would become '%%' and match every owner, hence the first test. Both texts go in
        // through one arg() call, so the "%" signs of the pattern are not taken for place markers.
        const QString colleagues =
            QStringLiteral("init <> '' AND %1:owner) LIKE %2 AND %1email) LIKE :maildomain "
                           "AND projekt LIKE :prnrparent")
                .arg(lower, initPattern);
        values.insert(QStringLiteral("owner"), ownerInitials.toLower());
        values.insert(QStringLiteral("maildomain"),
                      QStringLiteral("%") + mailDomain.toLower() + QStringLiteral("%"));
        // No parent project is ever set: the condition only leaves out rows
        // without any project.
        values.insert(QStringLiteral("prnrparent"), QStringLiteral("%%"));
        condition =
            QLatin1Char('(') + projectClause + QStringLiteral(") OR (") + colleagues + QLatin1Char(')');
    }
    QString sql = QStringLiteral("select * from adres");
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    sql += QStringLiteral(" order by naam1,naam2");
    LogLine(QStringLiteral("SqlProjectcontacten:") + sql);
    return {sql, values};
}

std::unique_ptr<EarlyRead> BeginProjectContactsRead(const QSqlDatabase& db, const QString& prnr,
                                                    const TTavoCompany& company, const QString& dialect)
{
    if (!db.isOpen() || !db.driver() || db.driver()->dbmsType() != QSqlDriver::MySqlServer)
        return nullptr;
    // The owner as the project's row names it; no row: no owner.
    QSqlQuery owner(db);
    if (!ExecQuery(owner, QStringLiteral("SELECT init FROM projstat WHERE prnr = :prnr"),
                   QVariantMap{{QStringLiteral("prnr"), prnr}}))
        return nullptr;
    // Without initials the query below keeps to the project clause alone.
    const QString initials = owner.next() ? owner.value(0).toString() : QString();
    const TProjectContactsQuery query = ProjectContactsQuery(prnr, initials, company, dialect);
    return std::make_unique<EarlyRead>(db, query.sql, query.params);
}

int adressen(Dataset& queryTavo, const StreamWindowParts& services, const TContactStreamInput& input)
{
    services.files.SetRecordFilesVisible(false);
    services.window.SetDropPanelVisible(false);
    services.window.SetStreamLabel(QString::fromLatin1(kStreamContacten));
    services.window.ShowGridPage();
    queryTavo.Close();

    const QString& sql = input.query.sql;
    const QVariantMap& params = input.query.params;
    LogLine(QStringLiteral("SQL.TEXT = ") + sql);
    LogLine(QStringLiteral("Test Contacten:"));
    // This text follows the flag and number, the rows follow `input.query`: the caller must keep
    // the two in step.
    services.status.Userinfo(input.onlyThisPrnr && !input.prnr.isEmpty()
                                 ? QStringLiteral("Contacten van project ") + input.prnr
                                 : QStringLiteral("Alle contacten"));
    services.status.SetMemoSql(sql);
    queryTavo.SetSQL(sql);
    // Values left from the previous stream must not stay beside the new ones.
    queryTavo.ClearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        queryTavo.SetParam(it.key(), it.value());
    int rows = 0;
    if (queryTavo.Open()) {
        rows = queryTavo.RecordCount();
    } else {
        LogLine(QStringLiteral("Contacten: ") + queryTavo.LastError());
        MessageDlg(QStringLiteral("Sorry: could not open Tavoquery:") + sql +
                       QStringLiteral("\r\nTry close other Tavo apps"),
                   MsgDlgType::mtInformation, mbOK);
        queryTavo.Close();
    }
    // Extends the status text set above, so that call must come first: "Alle contacten" becomes
    // "Alle contacten => 12 items". After a failed open it reads 0 items, and the caller gets 0 as
    // for an empty result.
    services.status.Userinfo(services.status.UserinfoText() + QStringLiteral(" => ") + QString::number(rows) +
                             QStringLiteral(" items"));
    return rows;
}

} // namespace tavo
