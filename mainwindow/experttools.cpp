/*
 * Maintenance and diagnostic helpers: one fills the table of periods, the others report as text
 * how dates are recognised and which paths are configured. They share no state and do not depend
 * on each other's order. None shows anything itself; the caller gets a count, lines or an error
 * text to display.
 */
#include "mainwindow/experttools.h"

#include "foundation/formatsettings.h"
#include "settings/documentfiles.h"
#include "settings/pathgetters.h"

#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tavo {

// Adds the twelve months of each year from `from` up to and including `to`, and returns how many
// rows were new, or -1 on failure. No transaction is opened here, so months inserted before a
// failure are not undone by this routine; a repeated run skips the ones that exist.
int InitPeriodes(QSqlDatabase db, int from, int to, QString* error)
{
    if (to < from)
        return 0;
    QSqlQuery q(db);
    // The period is the table's key: one that exists stays as it is.
    if (!q.prepare(QStringLiteral("INSERT IGNORE INTO periode (jaar, maand, periode) VALUES (?, ?, ?)"))) {
        if (error)
            *error = q.lastError().text();
        return -1;
    }
    int added = 0;
    for (int year = from; year <= to; ++year)
        for (int month = 1; month <= 12; ++month) {
            // Values are bound by position, so their order must be that of the column list. The
            // period is year and month in one number: 2024 and 3 give 202403, which sorts by time.
            q.addBindValue(year);
            q.addBindValue(month);
            q.addBindValue(year * 100 + month);
            if (!q.exec()) {
                if (error)
                    *error = q.lastError().text();
                return -1;
            }
            // An ignored row affects 0 rows and an unknown count is -1; neither is counted. The
            // years 2024 to 2025 in an empty table give 24.
            added += q.numRowsAffected() > 0 ? 1 : 0;
        }
    return added;
}

QStringList DateTestLines()
{
    QStringList lines;
    for (const char* text :
         {"A 20101225_en_nog_wat_tekst_dd-mm-yyyy", "B 26.12.2010_en_nog_wat_tekst_dd-mm-yyyy",
          "D 20101101_i_Kennis van ruimte in de tussenschoolse opvang.pdf"}) {
        const QString sample = QString::fromUtf8(text);
        lines << sample;
        TDateTime date;
        // The sample goes into the format between single quotes as literal text, because it
        // contains "dd-mm-yyyy" itself; only the pattern after the quotes is to be filled with the
        // date found. A new sample must therefore not contain a single quote.
        if (FindDateInText(sample, date))
            lines << QStringLiteral("OK:") +
                         FormatDateTime(QStringLiteral("'") + sample + QStringLiteral("' dd-mm-yyyy"), date);
        else
            lines << QStringLiteral("--FOUT:") + sample;
    }
    return lines;
}

// Lists the roots without judging them; an empty one shows as a bare label.
QStringList TestRootsLines(const TPaths& paths)
{
    return {QStringLiteral("GetRootApps:=") + paths.GetAppsRoot(),
            QStringLiteral("GetRootIndex:=") + paths.GetRootIndex(),
            QStringLiteral("GetRootSearch:=") + paths.GetRootSearch(),
            QStringLiteral("GetRootIngekomen:=") + paths.GetRootIngekomen(),
            QStringLiteral("GetrootPubl:=") + paths.GetrootPubl(),
            QStringLiteral("GetRootHistory:=") + paths.GetRootHistory(),
            QStringLiteral("GetRootIcons:=") + paths.GetrootIcons(),
            QStringLiteral("GetRootTempHtml:=") + paths.GetTempHtmlRoot(),
            QStringLiteral("GetRootTemplates:=") + paths.GetRootTemplates(),
            QStringLiteral("GetRootTemplatesWww:=") + paths.GetRootTemplatesWww()};
}

TPathCheck CheckConfiguredPaths(const TPaths& paths, const QString& prnr)
{
    TPathCheck check;
    // Without a project number nothing is tested, and the result has no lines either.
    if (prnr.isEmpty())
        return check;
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("CurrentPrnr"), prnr},
        {QStringLiteral("\\Index"), paths.GetRootIndex()},
        {QStringLiteral("\\Tekst"), paths.GetRootSearch()},
        {QStringLiteral("\\Ingekomen"), paths.GetRootIngekomen()},
        {QStringLiteral("\\Publ"), paths.GetrootPubl()},
        {QStringLiteral("\\Scans"), paths.GetRootScans()},
        {QStringLiteral("RootHttp"), paths.GetHttpWWWRoot()},
        {QStringLiteral("RootHttpPrnr"), paths.GetHttpWWWProject(prnr)},
        {QStringLiteral("RootTemplates"), paths.GetRootTemplates()},
        {QStringLiteral("RootTemplatesWww"), paths.GetRootTemplatesWww()},
        {QStringLiteral("RootApps"), paths.GetAppsRoot()},
        {QStringLiteral("MyCompanyWebDocsLocation"), paths.GetMyCompanyWebDocsLocation()},
        {QStringLiteral("RootTempHtml"), paths.GetTempHtmlRoot()},
        {QStringLiteral("NetwTavoIni"), GetNetwTavoIni()},
        {QStringLiteral("FtpRoot"), paths.GetFtpRoot()},
    };
    int position = 0;
    for (const auto& [name, value] : values) {
        ++position;
        check.lines << name + QLatin1Char('=') + value;
        // Judges the text only and does not look on disk: a value is unusable when it is empty or
        // still contains "%". The position counts from 1 and equals the place in `lines`. Each
        // entry is put in front, so if \Publ and RootApps fail the text reads
        // "RootApps(11);\Publ(5);".
        if (value.isEmpty() || value.contains(QLatin1Char('%')))
            check.unusable = QStringLiteral("%1(%2);").arg(name).arg(position) + check.unusable;
    }
    // The heading is added after the loop, since entries put in front would otherwise end up
    // before it. It stays away when every value passed, so an empty text means no complaints.
    if (!check.unusable.isEmpty())
        check.unusable = QStringLiteral("Niet gevonden directorys:\r\n") + check.unusable;
    return check;
}

} // namespace tavo
