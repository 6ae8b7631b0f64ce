/*
 * Keeps the current project in two function-local statics handed out by reference, so callers
 * share one record and one set of variables. FillProjectVars refreshes both from a single row: the
 * record reads itself from the query first, then nine columns are copied into the variables. It
 * returns before touching either when the connection is not open.
 */
#include "database/projectvars.h"

#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/tavopubl.h"

namespace tavo {

TProjectVars& ProjectVars()
{
    static TProjectVars vars;
    return vars;
}

TTavoProject& ThisProject()
{
    static TTavoProject project;
    return project;
}

void FillProjectVars(const QSqlDatabase& db, const QString& ALastProject)
{
    if (!db.isValid() || !db.isOpen())
        return;
    const QString sql = QStringLiteral("SELECT * FROM projstat WHERE prnr = :prnr");
    if (ExpertMode())
        ShowMessage(sql);
    // From the first opened project on, the publication settings take the
    // project's texts from here.
    static const bool publTextsHooked = [] {
        // Registered once, on the first call that gets past the connection check, whether or not a
        // row is then found. The lambda fetches the variables each time it runs, so a later
        // project needs no new registration.
        SetPublProjectTextsSource([] {
            const TProjectVars& v = ProjectVars();
            return TPublProjectTexts{v.prnr, v.promschr, v.prtoel};
        });
        return true;
    }();
    (void)publTextsHooked;
    TProjectVars& vars = ProjectVars();
    try {
        Dataset query(db);
        if (!query.Open(sql, {{QStringLiteral("prnr"), FirstWord(ALastProject)}}))
            throw DatasetError(query.LastError());
        if (query.IsEmpty()) {
            // The nine empty strings are spelled out because a plain TProjectVars{} would bring
            // back the default texts, such as "1234" for prnr.
            vars = TProjectVars{QString(), QString(), QString(), QString(), QString(),
                                QString(), QString(), QString(), QString()};
            ThisProject().Init();
        } else {
            ThisProject().DBRead(query);
            auto text = [&query](const char* column) {
                return query.FieldByName(QLatin1String(column))->AsString();
            };
            vars.prnr = text("prnr");
            vars.own = text("own");
            vars.init = text("init");
            vars.promschr = text("promschr");
            vars.prplaats = text("prplaats");
            vars.prtoel = text("prtoel");
            vars.options = text("options");
            vars.opdrgev = text("opdrgev");
            vars.projarch = text("projarch");
        }
    } catch (const DatasetError& e) {
        // When Open fails, this is reached before the record or the variables have changed, so the
        // previous project's values remain.
        ShowMessage(QStringLiteral("Error in Project") + e.Message());
        return;
    }
    if (ExpertMode())
        ShowMessage(QStringLiteral("Projectvars:") + QStringList{vars.prnr, vars.own, vars.init,
                                                                 vars.promschr, vars.prplaats, vars.prtoel,
                                                                 vars.projarch}
                                                         .join(QLatin1Char(';')));
}

} // namespace tavo
