/*
 * Switches the main window between streams and works out which grid columns a stream leaves
 * editable. The stream label is the shared state: the code reads it back through Tabname() instead
 * of keeping its own copy. A typical action fetches its stream through TStreamQuery, sets up the
 * record panel, and checks its toolbar action. The fetch comes first because the later steps work
 * on the rows it opened. Held keys send some actions down another path that returns early. Work
 * outside the stream switching is requested through signals.
 */
#include "database/streams.h"
#include "database/portalservices.h"
#include "database/statustext.h"

#include "database/streamgrid.h"
#include "database/streamquery.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "foundation/lists.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/snapshotread.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

namespace tavo {

// The comparison is case-sensitive, so "website" is not a web stream although "Website" is. The
// list is built once, on the first call.
bool IsWebStream(const QString& stream)
{
    static const QStringList web = {
        QString::fromLatin1(kStreamKostenverloop), QString::fromLatin1(kStreamBedrijfsinformatie),
        QString::fromLatin1(kStreamActiviteiten),  QString::fromLatin1(kStreamPlanning),
        QString::fromLatin1(kStreamFoto),          QString::fromLatin1(kStreamUrenregistratie),
        QString::fromLatin1(kStreamWebsite),       QString::fromLatin1(kStreamNieuws)};
    return web.contains(stream);
}

// One instance serves the whole program. A change made through the returned reference shows up in
// the next StreamColumnLetters() call for the stream "Database"; letters already copied by
// SetPicklistRO() stay as they were.
TFreeSqlState& FreeSqlState()
{
    static TFreeSqlState state;
    return state;
}

// The position in the text decides the column, and the letter's case decides whether it is on. For
// a document stream "aBcDEFGHIJKlm" leaves columns 0, 2, 11 and 12 off; the multi text starts with
// "ab", so column 1 is off there as well. Changing a grid's column order means changing these
// texts with it.
TStreamLetters StreamColumnLetters(const QString& stream)
{
    auto same = [](const char* letters) {
        return TStreamLetters{QString::fromLatin1(letters), QString::fromLatin1(letters)};
    };
    if (stream == QLatin1String(kStreamDatabase))
        return {FreeSqlState().EditableOptionsSql, FreeSqlState().EditMultOptionsSql};
    if (stream == QLatin1String(kStreamProjecten))
        return {QStringLiteral("aBCDEFGHIJKLMNOPQRSTUVWXY"), QStringLiteral("aBCDefghiJklmNOPQrstuvwxy")};
    if (stream == QLatin1String(kStreamContacten))
        return same("aBCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXY");
    if (stream == QLatin1String(kStreamActies))
        return {QStringLiteral("ABCDEFGHI"), QStringLiteral("AbCDEFgHi")};
    if (TabIsDocuments(stream))
        return {QStringLiteral("aBcDEFGHIJKlm"), QStringLiteral("abcDEFGHIJKlm")};
    if (stream == QLatin1String(kStreamTekeningen))
        return same("abCdEFGHIjklmno");
    // The closing "!" stands for column 26, after Z at column 25. It is not a lower-case letter,
    // so that column is on.
    return same("ABCDEFGHIJKLMNOPQRSTUVWXYZ!");
}

// Columns count from 0 and letters from 1, hence the + 1: column 0 looks at letter 1. A negative
// column is refused before the text is looked at.
bool ColumnLetterOn(const QString& letters, int column)
{
    return column >= 0 && IsUpperAt(letters, column + 1);
}

void SetPicklistRO(StreamGrid& grid, const QString& stream, TDatabaseRun& database)
{
    grid.SetAutoAppend(false);
    const TStreamLetters letters = StreamColumnLetters(stream);
    database.Str_EditableOptions_DBGrid = letters.editable.left(255);
    database.Str_EditMultOptions_DBGrid = letters.multi.left(255);
    // The loop reads the copy cut to 255 characters, so the grid follows the same text that the
    // run's record holds.
    for (int c = 0; c < grid.ColumnCount(); ++c)
        grid.SetColumnReadOnly(c, !ColumnLetterOn(database.Str_EditableOptions_DBGrid, c));
}

// The order of the tests decides when a link names several streams: "Projecten/Ingekomen" gives
// "Projecten", although "Ingekomen" is in it too.
QString FindStream(const QString& Alink)
{
    auto has = [&Alink](const char* name) {
        return Alink.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    if (has(kStreamProjecten))
        return QString::fromLatin1(kStreamProjecten);
    if (has(kStreamContacten) || has("Adressen"))
        return QString::fromLatin1(kStreamContacten);
    for (const char* name :
         {kStreamActies, kStreamIngekomen, kStreamUitgegaan, kStreamCorrespondentie, kStreamTekeningen})
        if (has(name))
            return QString::fromLatin1(name);
    return QString::fromLatin1(kStreamUitgegaan);
}

QString StorageStreamOf(const QString& label)
{
    return label == QLatin1String(kStreamUitgegaan) ? QString::fromLatin1(kStorageStreamTekst) : label;
}

// ---- TStreams -----------------------------------------------------------------------

TStreams::TStreams(const StreamWindowParts& services, TStreamQuery& query, StreamGrid& grid,
                   PortalServices& portal, QObject* parent)
    : QObject(parent), m_services(services), m_query(query), m_grid(grid), m_portal(portal)
{
    // After each stream query the portal's HTML listing is set up for the stream.
    connect(&m_query, &TStreamQuery::fetched, this, [this] { m_portal.FormDBHtmlSetListboxToTab(); });
}

// A name passed to check() has to be listed here, or ToolBarProjectreset() would leave that action
// checked. ActionCompilatie has no entry because it checks ActionUit and ActionIngekomen instead.
QStringList TStreams::StreamActionNames()
{
    return {QStringLiteral("ActionAdres"),         QStringLiteral("ActionTaak"),
            QStringLiteral("ActionIngekomen"),     QStringLiteral("ActionUit"),
            QStringLiteral("ActionTekeningen"),    QStringLiteral("ActionActiviteiten"),
            QStringLiteral("ActionUrenopgave"),    QStringLiteral("ActionOpdrachten"),
            QStringLiteral("ActionDeclaraties"),   QStringLiteral("ActionBudgetten"),
            QStringLiteral("ActionKostenverloop"), QStringLiteral("ActionPlanning"),
            QStringLiteral("ActionFoto"),          QStringLiteral("ActionWebsite"),
            QStringLiteral("ActionProjectRSS")};
}

QString TStreams::Tabname() const
{
    return m_services.window.StreamLabel();
}

// Although const, this writes: the storage name goes into the shared current project. With the
// label "Uitgegaan" both the project and the caller get "Tekst".
QString TStreams::GetCurrentStream() const
{
    const QString stream = StorageStreamOf(Tabname());
    m_services.project.SetStream(stream);
    return stream;
}

QString TStreams::FootTabname() const
{
    return m_services.window.ActivePageCaption();
}

bool TStreams::TabIsBrowser() const
{
    return m_services.browser.BrowserIsVisible();
}

void TStreams::ToolBarProjectRelayout()
{
    m_services.window.ToolBarProjectRelayout();
}

bool TStreams::ActionActionNew()
{
    // Insert() is tried on an open dataset only. The message then tells the two failures apart: a
    // refused insert shows the dataset's last error, a closed dataset gets a fixed text.
    Dataset& query = m_query.QueryTavo();
    if (query.Active() && query.Insert())
        return true;
    m_services.status.Userinfo(
        query.Active()
            ? UserProblem(QStringLiteral("Nieuwe regel kon niet worden toegevoegd"), query.LastError())
            : QStringLiteral("Geen gegevens geopend"));
    return false;
}

void TStreams::ActionVTInsertSelection()
{
    m_portal.ActionVTnewsInsertDBGridSelectedExecute();
}

void TStreams::SearchAndReplace(const QString& ASearch, const QString& AReplace)
{
    m_portal.VTSearchAndReplace(PortalTree::Collection, ASearch, AReplace);
}

void TStreams::TBtnFolderUpClick()
{
    m_services.window.ShellFolderUp();
}

void TStreams::ActionToolBarVTnavMouseMove()
{
    m_services.status.Userinfo(QStringLiteral("Collectie:") + m_portal.WebIndexFileName());
}

bool TStreams::IsOnlyThisPrnr() const
{
    return m_query.OnlyThisPrnr();
}

void TStreams::SetOnlyThisPrnr(bool on)
{
    m_query.SetOnlyThisPrnr(on);
}

bool TStreams::SetTab(const QString& Atab)
{
    // The alias is replaced first because the label is compared with this name at the end;
    // "adressen" would never match the label "Contacten".
    QString name = Atab;
    if (name.compare(QLatin1String("adressen"), Qt::CaseInsensitive) == 0)
        name = QString::fromLatin1(kStreamContacten);
    auto named = [&name](const char* stream) {
        return name.compare(QLatin1String(stream), Qt::CaseInsensitive) == 0;
    };
    // The stream already shown counts as success without a new fetch, so its rows are not
    // refreshed.
    if (Tabname().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    if (named(kStreamProjecten)) {
        emit projectsShowActueelRequested();
    } else if (named(kStreamContacten)) {
        ActionAdres();
    } else if (named(kStreamActies)) {
        ActionTaak();
    } else if (named(kStreamIngekomen)) {
        ActionIngekomen();
    } else if (named(kStreamUitgegaan)) {
        ActionUit();
    } else if (named(kStreamCorrespondentie)) {
        ActionCompilatie();
    } else if (named(kStreamTekeningen)) {
        ActionTekeningen();
    }
    // The answer comes from the label as it is now. For "Projecten" the receiver of the signal
    // must therefore have changed it before the emit returns. A name that matches no branch
    // fetches nothing and gives false.
    return Tabname().compare(name, Qt::CaseInsensitive) == 0;
}

void TStreams::DoTabAndSetFilterTheme(const QString& Atab, const QString& Atheme)
{
    m_services.status.Userinfo(QStringLiteral("Verwerken %1:%2...").arg(Atab, Atheme));
    // On the right tab the search box gets the first word of the theme, while the filter gets the
    // whole theme: "brand veiligheid" puts "brand" in the box.
    if (SetTab(Atab)) {
        m_services.window.SetTextSearchText(
            Atheme.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
        m_portal.DBFilterSetToTheme(Atheme);
        return;
    }
    // The first item of the box is left out of the lookup, and the match is case-sensitive. With
    // the items "x", "Brand" and "Lift", the theme "Lift" clears the box and sets the filter,
    // while "lift" or "x" is typed into the box and searched as text.
    if (!m_services.window.TextSearchItems().mid(1).contains(Atheme)) {
        m_services.window.SetTextSearchText(Atheme);
        emit textSearchChangeRequested();
    } else {
        m_services.window.SetTextSearchText(QString());
        m_portal.DBFilterSetToTheme(Atheme);
    }
}

void TStreams::ToolBarProjectreset()
{
    for (const QString& action : StreamActionNames())
        m_services.window.SetStreamActionChecked(action, false);
}

void TStreams::TabControl1Change()
{
    if (ExpertMode())
        m_services.status.SetApplicationTitle(QStringLiteral("TABCONTROLCHANGE"));
    fetch(Tabname());
    m_services.recordPanel.StringGridDBHeight();
}

void TStreams::RunStream(const QString& stream)
{
    // The label has to be set first, because TabControl1Change() takes the stream to fetch from
    // it.
    m_services.window.SetStreamLabel(stream);
    TabControl1Change();
}

// The caller owns the returned read.
std::unique_ptr<EarlyRead> TStreams::BeginEarlyFetch(const QString& stream, const QString& prnr)
{
    return m_query.BeginEarlyFetch(stream, prnr);
}

void TStreams::fetch(const QString& stream, const Project& prnr)
{
    // The test asks whether a project was passed, not whether its number is filled in: an empty
    // string still goes to the overload with a project.
    if (prnr)
        m_query.research(stream, *prnr);
    else
        m_query.research(stream);
}

void TStreams::check(const QString& actionName)
{
    m_services.window.SetStreamActionChecked(actionName, true);
}

void TStreams::panel()
{
    m_services.recordPanel.SetUpForQuery();
}

void TStreams::showRecord()
{
    emit showRecordRequested();
}

void TStreams::themePage(const QString& stream, const QString& field)
{
    // The theme is read before the fetch, which replaces the rows it comes from. With a closed or
    // empty dataset, or without the field, the theme stays empty and the browser is still asked
    // for the page.
    Dataset& query = m_query.QueryTavo();
    QString theme;
    if (query.Active() && !query.IsEmpty() && query.FindField(field))
        theme = query.FieldByName(field)->AsString().toLower();
    fetch(QString::fromLatin1(kStreamWebsite));
    m_services.browser.WebbrowserMainBrowseStreamTheme(stream, theme);
}

void TStreams::ActionAdres(StreamKeys keys, const Project& prnr)
{
    // Alt opens the saved contacts page, "contacten$index.html" in the publication folder, and
    // leaves the stream alone. Without the folder or the file nothing happens.
    if (keys & skAlt) {
        const QString folder = TPaths(m_services.settings, m_services.project).GetrootPubl();
        if (folder.isEmpty())
            return;
        QString page = WithTrailingDelimiter(folder);
        page += QString::fromLatin1(kStreamContacten).toLower() + QStringLiteral("$index.html");
        if (LocalFileExists(page))
            m_services.browser.WebBrowserMainBrowseLocalPage(page);
        return;
    }
    fetch(QString::fromLatin1(kStreamContacten), prnr);
    panel();
    if (m_query.QueryTavo().Active())
        m_query.QueryTavo().First();
    check(QStringLiteral("ActionAdres"));
}

void TStreams::ActionTaak(StreamKeys keys, const Project& prnr)
{
    if (keys & skAlt)
        return;
    fetch(QString::fromLatin1(kStreamActies), prnr);
    panel();
    check(QStringLiteral("ActionTaak"));
}

void TStreams::ActionIngekomen(StreamKeys keys, const Project& prnr)
{
    // Ctrl on the outgoing tab combines both directions. The compilation takes no project, so a
    // passed prnr is not used here.
    if ((keys & skCtrl) && Tabname() == QLatin1String(kStreamUitgegaan)) {
        ActionCompilatie();
        return;
    }
    // Alt opens the theme page only from this stream's own tab with the browser hidden; otherwise
    // it falls through to the normal fetch.
    if ((keys & skAlt) && Tabname() == QLatin1String(kStreamIngekomen) &&
        !m_services.browser.BrowserIsVisible()) {
        themePage(QString::fromLatin1(kStreamIngekomen), QStringLiteral("thema"));
        return;
    }
    fetch(QString::fromLatin1(kStreamIngekomen), prnr);
    check(QStringLiteral("ActionIngekomen"));
    panel();
    showRecord();
}

void TStreams::ActionUit(StreamKeys keys, const Project& prnr)
{
    if ((keys & (skCtrl | skShift)) && Tabname() == QLatin1String(kStreamIngekomen)) {
        ActionCompilatie();
        return;
    }
    if ((keys & skAlt) && Tabname() == QLatin1String(kStreamUitgegaan) &&
        !m_services.browser.BrowserIsVisible()) {
        themePage(QString::fromLatin1(kStreamUitgegaan), QStringLiteral("thema"));
        return;
    }
    fetch(QString::fromLatin1(kStreamUitgegaan), prnr);
    m_services.window.SetCreateDocumentCaption(QStringLiteral("Create"));
    check(QStringLiteral("ActionUit"));
    // The label is read again after the fetch, and the record panel is touched only if it names a
    // document stream.
    if (TabIsDocuments(Tabname())) {
        panel();
        showRecord();
    }
}

void TStreams::ActionCompilatie()
{
    fetch(QString::fromLatin1(kStreamCorrespondentie));
    check(QStringLiteral("ActionUit"));
    check(QStringLiteral("ActionIngekomen"));
    // A fetch starts unfiltered, so a search text still in the box has to be applied again to the
    // new rows.
    if (!m_services.window.TextSearchText().isEmpty())
        emit textSearchChangeRequested();
}

void TStreams::ActionTekeningen(StreamKeys keys, const Project& prnr)
{
    Dataset& query = m_query.QueryTavo();
    // Unlike the incoming and outgoing actions, this does not look at the current tab: an open
    // dataset with rows is enough, and the theme comes from its field "aut".
    if ((keys & skAlt) && !m_services.browser.BrowserIsVisible() && query.Active() && !query.IsEmpty()) {
        themePage(QString::fromLatin1(kStreamTekeningen), QStringLiteral("aut"));
        return;
    }
    fetch(QString::fromLatin1(kStreamTekeningen), prnr);
    panel();
    // The move to the last row comes before showRecord(), so that row is the one shown.
    if (query.Active())
        query.Last();
    check(QStringLiteral("ActionTekeningen"));
    panel();
    showRecord();
}

void TStreams::ActionActiviteiten()
{
    fetch(QString::fromLatin1(kStreamActiviteiten));
    panel();
    if (m_query.QueryTavo().Active())
        m_query.QueryTavo().Last();
    check(QStringLiteral("ActionActiviteiten"));
}

void TStreams::ActionUrenopgave()
{
    // When the hours are already shown, neither the calendar pane nor the fetch is asked for
    // again.
    if (Tabname() == QLatin1String(kStreamUrenregistratie))
        return;
    emit calendarPanelRequested();
    fetch(QString::fromLatin1(kStreamUrenregistratie));
    check(QStringLiteral("ActionUrenopgave"));
}

void TStreams::ActionOpdrachten()
{
    fetch(QString::fromLatin1(kStreamOpdrachten));
    panel();
    check(QStringLiteral("ActionOpdrachten"));
}

void TStreams::ActionDeclaraties()
{
    fetch(QString::fromLatin1(kStreamDeclaraties));
    panel();
    check(QStringLiteral("ActionDeclaraties"));
}

void TStreams::ActionBudgetten()
{
    fetch(QString::fromLatin1(kStreamBudgetten));
    panel();
    check(QStringLiteral("ActionBudgetten"));
}

void TStreams::ActionPlanning()
{
    fetch(QString::fromLatin1(kStreamPlanning));
    panel();
    check(QStringLiteral("ActionPlanning"));
}

void TStreams::ActionFoto()
{
    fetch(QString::fromLatin1(kStreamFoto));
    m_services.window.ActionImageBrowseExecute();
}

void TStreams::ActionKostenverloop()
{
    // The stream fetched here is "Bedrijfsinformatie", not "Kostenverloop", so the action's name
    // and the stream's name differ.
    fetch(QString::fromLatin1(kStreamBedrijfsinformatie));
    panel();
    check(QStringLiteral("ActionKostenverloop"));
}

void TStreams::ActionWebsite(StreamKeys keys)
{
    if (keys & skAlt) {
        const QString root = TPaths(m_services.settings, m_services.project).GetHttpWWWRoot();
        QString url = m_services.browser.WebBrowserGetUrl();
        // An empty root is turned into "not found" by hand, because indexOf() would report it at
        // position 0.
        const int at = root.isEmpty() ? -1 : int(url.indexOf(root));
        if (at < 0)
            return;
        url.remove(at, root.size());
        const QString prnr = url.section(QLatin1Char('/'), 0, 0);
        // With the root removed, "1234/ingekomen/brand" gives project 1234 and the search text
        // "brand". "1234/ingekomen" has one slash, so the search text becomes empty.
        const QString search =
            url.count(QLatin1Char('/')) >= 2 ? url.section(QLatin1Char('/'), 2) : QString();
        // The project already selected is not selected again, and the search box then keeps its
        // text.
        if (!prnr.isEmpty() && prnr != m_services.project.Prnr()) {
            emit projectSelectRequested(prnr);
            m_services.window.SetTextSearchText(search);
        }
        return;
    }
    fetch(QString::fromLatin1(kStreamWebsite));
    panel();
    check(QStringLiteral("ActionWebsite"));
}

void TStreams::ActionSearchDoc()
{
    if (TabIsDocuments(Tabname()))
        m_services.files.FindDocsInTreeviewfiles();
    else if (TabIsDrawings(Tabname()))
        m_services.files.FindDrawingsInPubl();
}

void TStreams::ActionProjectRSS()
{
    fetch(QString::fromLatin1(kStreamNieuws));
    panel();
    m_services.window.SetStreamActionChecked(QStringLiteral("ActionProjectRSS"), false);
}

void TStreams::ActionOnlyThisPrnr()
{
    m_grid.SetGridVisible(false);
    // The destructor shows the grid again however the function is left, and only after the fetch
    // and the search signal below have returned.
    struct ShowAgain
    {
        StreamGrid& grid;
        ~ShowAgain() { grid.SetGridVisible(true); }
    } showAgain{m_grid};
    // Flipping the switch does not change the rows by itself; the fetch that follows applies it.
    SetOnlyThisPrnr(!IsOnlyThisPrnr());
    fetch(Tabname());
    if (!m_services.window.TextSearchText().isEmpty())
        emit textSearchChangeRequested();
}

} // namespace tavo
