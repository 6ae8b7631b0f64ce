/*
 * Turns a stream name, a project number and the status filter into SQL, opens it on the main
 * dataset and sets up the grid, boxes and file lists around it. StreamTable and BuildStreamSql
 * describe the query as plain data; TStreamQuery::research drives the fetch through buildAndOpen,
 * or adressen for contacts, and ends in closing steps that run even after an exception. Rows and
 * counts may arrive after the open, so work that needs them waits in whenRowsRead or
 * whenCountKnown. Both remember the fetch number, so that a newer fetch silences what an older one
 * left waiting.
 */
#include "database/streamquery.h"
#include "database/statustext.h"

#include "database/contactstream.h"
#include "database/correspondence.h"
#include "database/datamoduletavo.h"
#include "database/projectvars.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "database/streamtests.h"
#include "foundation/dates.h"
#include "foundation/pathtemplates.h"
#include "foundation/userlog.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/snapshotread.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

#include <QFile>

#include <exception>

namespace tavo {

// ---- TResearch ----------------------------------------------------------------

void TResearch::reset(const QString& Aprnr, const QString& ATabstr)
{
    // A fetch calls this in its closing steps, so during the fetch the fields do not yet hold its
    // own project and stream.
    lastprnr = Aprnr;
    lasttabstr = ATabstr;
}

QString TResearch::Tell() const
{
    return QStringLiteral("Research:%1,%2").arg(lastprnr, lasttabstr);
}

TResearch& Research()
{
    // One object for the whole program, made at the first call; callers share it by reference.
    static TResearch research;
    return research;
}

// ---- conditions -----------------------------------------------------------------

TSqlCondition SqlAnd(const TSqlCondition& a, const TSqlCondition& b)
{
    // An empty side is neutral: the other comes back unchanged and without brackets. This lets
    // BuildStreamSql start from an empty condition and add to it step by step.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    TSqlCondition both;
    // The brackets are needed because AND binds tighter than OR and the status text contains ORs.
    // Excluding X within one project gives "(s IS NULL OR s = '' OR s NOT IN (:status1)) AND (prnr
    // = :prnr)"; without brackets the project would limit only the last OR term.
    both.text = QLatin1Char('(') + a.text + QStringLiteral(") AND (") + b.text + QLatin1Char(')');
    both.params = a.params;
    // A marker name used on both sides would keep only the value of `b`, so conditions that are
    // joined must use different names, as "status1" and "prnr" do.
    for (auto it = b.params.cbegin(); it != b.params.cend(); ++it)
        both.params.insert(it.key(), it.value());
    return both;
}

bool StreamHasStatusFilter(const QString& stream)
{
    // The condition names the column `s`, so a stream may be listed here only when its query has
    // that column.
    static const QStringList streams = {
        QString::fromLatin1(kStreamProjecten),  QString::fromLatin1(kStreamIngekomen),
        QString::fromLatin1(kStreamUitgegaan),  QString::fromLatin1(kStreamCorrespondentie),
        QString::fromLatin1(kStreamTekeningen), QString::fromLatin1(kStreamActies)};
    return streams.contains(stream);
}

TSqlCondition StatusFilterCondition(const QString& letters, bool showOnly, const QString& dialect)
{
    TSqlCondition c;
    if (letters.isEmpty())
        return c;
    // One bound string serves any number of letters, since LOCATE looks up the row's status in it.
    // LOCATE finds an empty string at position 1, so a blank status would count as a match; both
    // texts therefore deal with '' apart. Only the exact name "MYSQL", in any case, comes here;
    // "MARIADB" takes the list below.
    if (dialect.compare(QLatin1String("MYSQL"), Qt::CaseInsensitive) == 0) {
        c.params.insert(QStringLiteral("status"), letters);
        c.text = showOnly ? QStringLiteral("s <> '' AND LOCATE(s, :status) > 0")
                          : QStringLiteral("s IS NULL OR s = '' OR LOCATE(s, :status) = 0");
        return c;
    }
    // A LIKE pattern "%" + letters can never match a one-letter status; a
    // list of the letters, each bound, reads the same on every server.
    QStringList markers;
    // Letters already seen are skipped so that markers and parameters stay in step. "ABA" gives
    // ":status1, :status2", bound to A and B.
    QString seen;
    for (const QChar ch : letters) {
        if (seen.contains(ch))
            continue;
        seen.append(ch);
        const QString name = QStringLiteral("status%1").arg(markers.size() + 1);
        markers << QLatin1Char(':') + name;
        c.params.insert(name, QString(ch));
    }
    const QString list = markers.join(QStringLiteral(", "));
    // Comparing NULL gives neither true nor false in SQL, so NOT IN alone would also drop the rows
    // without a status. The extra terms keep those visible when letters are excluded.
    c.text = showOnly ? QStringLiteral("s <> '' AND s IN (%1)").arg(list)
                      : QStringLiteral("s IS NULL OR s = '' OR s NOT IN (%1)").arg(list);
    return c;
}

TSqlCondition ProjectFilterCondition(const QString& prnr)
{
    TSqlCondition c;
    // The number is bound and not pasted into the text, so a quote in it cannot change the
    // statement.
    c.text = QStringLiteral("prnr = :prnr");
    c.params.insert(QStringLiteral("prnr"), prnr);
    return c;
}

// ---- the streams' queries -------------------------------------------------------

TStreamTable StreamTable(const QString& stream, const QString& freeSqlText, bool expertMode)
{
    // A name that matches no branch returns this default entry, and BuildStreamSql then gives no
    // SQL when `inGrid` is off.
    TStreamTable t;
    // Every branch below goes through this helper, which is what marks a stream as shown in the
    // grid. A new branch that fills the fields by hand must set `inGrid` itself.
    auto set = [&t](const char* sql, const char* sort, bool editing) {
        t.inGrid = true;
        t.sql = QString::fromLatin1(sql);
        t.sortList = QString::fromLatin1(sort);
        t.editing = editing;
    };
    if (stream == QLatin1String(kStreamProjecten)) {
        set("select * from projstat", "prnr", true);
        t.alternateColour = ColourRGB(0xF3, 0xFF, 0xF3);
    } else if (stream == QLatin1String(kStreamTekeningen)) {
        set("select * from teknrs", "prnr;aut;tnr", true);
    } else if (stream == QLatin1String(kStreamIngekomen)) {
        set("select * from i_nrs", "nummer;lt", true);
        t.alternateColour = ColourRGB(0xFC, 0xF3, 0xF3);
        t.folderBox = FolderBoxSource::Incoming;
    } else if (stream == QLatin1String(kStreamUitgegaan)) {
        set("select * from w_nrs", "nummer;lt", true);
        t.newDocument = true;
        t.folderBox = FolderBoxSource::Text;
    } else if (stream == QLatin1String(kStreamCorrespondentie)) {
        // The SQL is the compilation, built with the condition.
        set("", "", !kCorrespondentieReadOnly);
        t.folderBox = FolderBoxSource::Empty;
    } else if (stream == QLatin1String(kStreamOpdrachten)) {
        set("select * from planopdr", "", false);
    } else if (stream == QLatin1String(kStreamActies)) {
        set("select * from takenmemo", "prnr;tijd", true);
    } else if (stream == QLatin1String(kStreamDeclaraties)) {
        set("select * from plandecl", "", false);
        t.folderBox = FolderBoxSource::Empty;
    } else if (stream == QLatin1String(kStreamBudgetten)) {
        set("select * from urenbudg", "", false);
    } else if (stream == QLatin1String(kStreamDatabase)) {
        set("", "", expertMode);
        // Stored after the call because the helper takes Latin-1 literals, while the user's own
        // SQL is already a QString and may hold other characters.
        t.sql = freeSqlText;
        t.clearTextSearch = true;
    } else if (stream == QLatin1String(kStreamContacten)) {
        set("", "", true); // the contacts query is built by adressen
    }
    return t;
}

TStreamSql BuildStreamSql(const QString& stream, const TStreamFilter& filter, const QString& freeSqlText)
{
    TStreamSql out;
    // Expert mode only decides whether the free query may be edited, which plays no part in the
    // SQL, so a fixed false will do.
    const TStreamTable table = StreamTable(stream, freeSqlText, false);
    // Contacts are in the grid too, but their query is made elsewhere, so they leave here with
    // empty SQL just like a stream without a grid.
    if (!table.inGrid || stream == QLatin1String(kStreamContacten))
        return out;
    out.sortList = table.sortList;
    if (stream == QLatin1String(kStreamDatabase)) {
        out.sql = freeSqlText; // neither filtered nor saved
        return out;
    }
    TSqlCondition where;
    if (StreamHasStatusFilter(stream) && !filter.stateLetters.isEmpty()) {
        out.status = StatusFilterCondition(filter.stateLetters, filter.stateShowOnly, filter.dialect);
        where = SqlAnd(where, out.status);
    }
    if (filter.onlyThisPrnr)
        where = SqlAnd(where, ProjectFilterCondition(filter.prnr));
    if (!where.isEmpty())
        out.where = QStringLiteral("WHERE ") + where.text;
    // Reached only for SQL built here. The free query returned earlier, so it never replaces the
    // saved stream SQL file.
    out.save = true;
    if (stream == QLatin1String(kStreamCorrespondentie)) {
        // Over all projects the compilation carries no condition at all.
        if (filter.onlyThisPrnr) {
            out.sql = CorrespondentieCompilatie(out.where);
            out.params = where.params;
        } else {
            // Without a condition the text has no markers from the filter, so `params` stays empty
            // too.
            out.sql = CorrespondentieCompilatie(QString());
        }
        return out;
    }
    // For one project without a status filter this gives "select * from i_nrs", a line end and
    // "WHERE prnr = :prnr". Without any condition the text just ends with the line end.
    out.sql = table.sql + QLatin1Char('\n') + out.where;
    out.params = where.params;
    return out;
}

QString StreamSqlFilePath()
{
    // The name is joined on directly, so this relies on GetTempDir ending with a separator.
    return GetTempDir() + QLatin1String(kStreamSqlFileName);
}

// ---- grid set-up per stream ---------------------------------------------------------

QStringList PickListPublication()
{
    return {QStringLiteral("P publicatie"), QStringLiteral("X bron en publ."),
            QStringLiteral("- niet tonen")};
}

QStringList PickListStatus(bool projectsStream)
{
    // The two lists cannot be merged: the same letter can differ in meaning, as P is "publiceren"
    // for a project and "Prematuur" for the other streams.
    if (projectsStream)
        return {QStringLiteral("A aanbieding"),  QStringLiteral("D definitief"),
                QStringLiteral("I intern"),      QStringLiteral("P publiceren"),
                QStringLiteral("X afgerond"),    QStringLiteral("Y archiveren"),
                QStringLiteral("Z slapend.....")};
    return {QStringLiteral("1 Top Prioriteit"), QStringLiteral("2 Zeer belangrijk"),
            QStringLiteral("3 Belangrijk"),     QStringLiteral("4 Doen"),
            QStringLiteral("5 Reminder"),       QStringLiteral("P Prematuur"),
            QStringLiteral("C ter Controle"),   QStringLiteral("D Definitief"),
            QStringLiteral("F Fasedocument"),   QStringLiteral("V Vervallen"),
            QStringLiteral("X Afgehandeld"),    QStringLiteral("Z slapend................")};
}

QString StreamCaptionSection(const QString& stream)
{
    if (stream == QLatin1String(kStreamContacten))
        return QStringLiteral("adres");
    static const QStringList own = {QString::fromLatin1(kStreamProjecten), QString::fromLatin1(kStreamActies),
                                    QString::fromLatin1(kStreamIngekomen),
                                    QString::fromLatin1(kStreamUitgegaan),
                                    QString::fromLatin1(kStreamTekeningen)};
    // An empty result means that the stream has no captions of its own, and QueryTavoSetLabels
    // then leaves the titles as they are.
    return own.contains(stream) ? stream : QString();
}

QStringList StreamPickListFields(const QString& stream)
{
    if (stream == QLatin1String(kStreamProjecten))
        return {QStringLiteral("own"), QStringLiteral("init"), QStringLiteral("s")};
    if (stream == QLatin1String(kStreamActies) || stream == QLatin1String(kStreamTekeningen))
        return {QStringLiteral("p"), QStringLiteral("s")};
    if (TabIsDocuments(stream))
        return {QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("thema"), QStringLiteral("aan"),
                QStringLiteral("own")};
    return {};
}

GridPopupMenu StreamPopupMenu(const QString& stream, bool expertMode)
{
    if (stream == QLatin1String(kStreamProjecten))
        return GridPopupMenu::Projects;
    if (stream == QLatin1String(kStreamActies))
        return GridPopupMenu::Actions;
    if (stream == QLatin1String(kStreamContacten))
        return GridPopupMenu::Contacts;
    if (stream == QLatin1String(kStreamDatabase))
        return expertMode ? GridPopupMenu::AnySqlExpert : GridPopupMenu::AnySql;
    if (stream == QLatin1String(kStreamCorrespondentie))
        return GridPopupMenu::None;
    // Whatever is not named above ends here, including an unknown stream name.
    return GridPopupMenu::DBGrid;
}

NavigatorButtons StreamNavigatorButtons(const QString& stream)
{
    // Starts with all buttons and takes away what the stream does not allow. Actions keep all,
    // 0x3FF; contacts lose delete, which leaves 0x3DF; correspondence loses insert, delete and
    // edit, which leaves 0x3FF - 0x70 = 0x38F.
    NavigatorButtons buttons = nbAll;
    if (stream == QLatin1String(kStreamContacten))
        buttons &= ~NavigatorButtons(nbDelete);
    if (stream != QLatin1String(kStreamActies) && stream != QLatin1String(kStreamContacten))
        buttons &= ~NavigatorButtons(nbInsert);
    if (stream == QLatin1String(kStreamCorrespondentie))
        buttons &= ~NavigatorButtons(nbDelete | nbEdit);
    return buttons;
}

// ---- TStreamQuery -------------------------------------------------------------------

namespace {

// "language.ini" beside the network settings file when it is there, else
// the one in the program folder.
QString DefaultLanguageIniFile(const TProgramSettings& settings)
{
    const QString netw = GetNetwTavoIni();
    // The path may use either kind of separator, so the later of the two counts. In
    // "Z:\tavo\netw.ini" that is position 7, and the first 8 characters, "Z:\tavo\", are kept.
    // With no separator both searches give -1 and the program folder is used.
    const int cut = int(qMax(netw.lastIndexOf(QLatin1Char('\\')), netw.lastIndexOf(QLatin1Char('/'))));
    if (cut >= 0) {
        const QString beside = netw.left(cut + 1) + QStringLiteral("language.ini");
        if (LocalFileExists(beside))
            return beside;
    }
    return settings.Files.ProgramsFolder + QStringLiteral("language.ini");
}

bool ProgramLoggingOn()
{
    // The log file itself is the switch: logging counts as on when the user's log file exists.
    return LocalFileExists(DefaultUserLogFile());
}

// Runs the closing steps of a fetch also when a step raises.
class ClosingSteps
{
public:
    explicit ClosingSteps(std::function<void()> steps) : m_steps(std::move(steps)) {}
    // Runs at the end of the enclosing block, by normal exit or exception. An exception that left
    // a destructor while another is under way would end the program, so none may get out.
    ~ClosingSteps()
    {
        try {
            m_steps();
        } catch (...) {
            // The first exception goes on to the caller; one of the closing
            // steps cannot replace it.
        }
    }
    // A copy would run the steps a second time when it is destroyed.
    ClosingSteps(const ClosingSteps&) = delete;
    ClosingSteps& operator=(const ClosingSteps&) = delete;

private:
    std::function<void()> m_steps;
};

bool WriteStreamSqlFile(const QString& sql, QString* error)
{
    QString text = sql;
    // Expects bare line feeds: a text that already had "\r\n" would come out with "\r\r\n".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ReplaceLocalFile(LocalPath(StreamSqlFilePath()), text.toUtf8() + "\r\n", error);
}

} // namespace

TStreamQuery::TStreamQuery(Dataset& queryTavo, StreamConnection& connection,
                           const StreamWindowParts& services, StreamGrid& grid, QObject* parent)
    : QObject(parent), m_query(queryTavo), m_connection(connection), m_services(services), m_grid(grid)
{
}

// `m_connection` refers to the object that `m_ownConnection` holds. Members are initialised in the
// order of their declaration, so the class must keep `m_ownConnection` declared before
// `m_connection`.
TStreamQuery::TStreamQuery(TDatamoduleTavo& datamodule, const StreamWindowParts& services, StreamGrid& grid,
                           QObject* parent)
    : QObject(parent), m_ownConnection(std::make_unique<TDatamoduleConnection>(datamodule)),
      m_query(datamodule.QueryTavo), m_connection(*m_ownConnection), m_services(services), m_grid(grid)
{
}

TStreamQuery::~TStreamQuery() = default;

// Makes sure no half-made change is in the way of a new fetch. True means that the fetch may go
// on: nothing was pending, the record was posted, or the user agreed to drop the change.
bool TStreamQuery::settlePendingEdit()
{
    if (m_query.State() != DatasetState::Edit && m_query.State() != DatasetState::Insert)
        return true;
    if (m_query.Post()) // its handlers restore a link that was given up first
        return true;
    const QString why = m_query.LastError();
    const QString text = QStringLiteral("Record niet opgeslagen") +
                         (why.isEmpty() ? QString() : QStringLiteral(":\r\n") + why) +
                         QStringLiteral("\r\n\r\nWijziging weggooien?");
    // Any answer but Yes keeps the record in edit mode with the change still in it, and the fetch
    // does not start.
    if (MessageDlg(text, MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return false;
    m_query.Cancel();
    return true;
}

void TStreamQuery::research(const QString& vraag)
{
    research(vraag, m_services.project.Prnr());
}

void TStreamQuery::research(const QString& vraag, const QString& prnr)
{
    // Must come before everything else, because the fetch closes the query and an unsaved change
    // would go with it. Nothing has been touched yet when this returns.
    if (!settlePendingEdit())
        return;
    // Without a connection: reconnect, unless there never was one.
    if (!m_connection.Connected()) {
        if (!m_connection.EverConnected()) {
            m_services.status.Userinfo(QStringLiteral("DB connection disabled !!! Check settings"));
            return;
        }
        m_connection.Reconnect();
    }
    ++m_services.settings.Database.ResearchCount;
    m_services.window.SetLocationsGridVisible(false);
    m_services.window.SetRecordAreaEnabled(vraag != QLatin1String(kStreamCorrespondentie));
    m_services.status.MemoLogAdd(QStringLiteral("Research start"));
    StopwatchStart();

    const bool documents = TabIsDocuments(vraag);
    bool normalEnd = false;
    bool controlsOff = false; // the fetch's own switch-off still pending
    {
        // The closing steps run also after an exception.
        ClosingSteps closing([this, vraag, prnr, &controlsOff] {
            // Still true only when the fetch broke off between switching the controls off and on
            // again. The flag is captured by reference because it changes after this lambda is
            // made; the stream and project are copies.
            if (controlsOff) {
                m_query.EnableControls();
                controlsOff = false;
            }
            m_services.status.WaitEnd(QString());
            Research().reset(prnr, vraag);
            // Comes before QueryTavoSetLabels because it finds the column by its title, which the
            // language file may replace there.
            DBGridHideDocId();
            QueryTavoSetLabels();
            // Sizing makes sense only with rows in a visible grid; a web stream, a failed open or
            // an empty result skips it.
            if (m_query.Active() && m_grid.GridVisible() && !m_query.IsEmpty()) {
                m_services.recordPanel.StringGridDBHeight();
                // The widths fit all rows.
                whenRowsRead([this] {
                    if (m_grid.GridVisible())
                        m_grid.AutoSize();
                });
                m_services.window.PageControlMainSet();
            }
            // Put together now and carried along, so the time and the file count are those of this
            // moment even when the row count is told later.
            const QString read = QStringLiteral(" records %1 gelezen: %2 (indexed %3 files)")
                                     .arg(m_services.window.StreamLabel(), StopwatchSecs(),
                                          QString::number(m_services.files.TreeviewFilesCount()));
            const int rows = m_query.Active() ? m_query.KnownRecordCount() : 0;
            // A negative number means that the server has not finished counting. A closed query
            // counts as 0 rows and is reported at once.
            if (rows >= 0) {
                m_services.status.WaitEnd(QString::number(rows) + read);
                return;
            }
            // Told once the register is counted, unless something else has
            // written the status line meanwhile (the open's own count
            // line is this fetch's too).
            const QString left = m_services.status.UserinfoText();
            whenCountKnown([this, read, left](int count) {
                const QString now = m_services.status.UserinfoText();
                if (now == left || now == ItemsStatusText(count))
                    m_services.status.Userinfo(QString::number(count) + read);
            });
        });

        m_services.window.SetStreamLabel(vraag);
        m_services.status.WaitBegin(QStringLiteral("ophalen %1...").arg(m_services.window.StreamLabel()));
        // Names the fetch that was recorded last, since this one is entered only in the closing
        // steps.
        LogLine(
            QStringLiteral("Start research NEEDED %1,%2:").arg(Research().lastprnr, Research().lasttabstr) +
            StopwatchSecs());
        LogLine(ExpertMode() ? QStringLiteral("Start research:") + StopwatchSecs()
                             : QStringLiteral("NoExpertMode"));
        LogLine((ProgramLoggingOn() ? QStringLiteral("Logging is On:") : QStringLiteral("Logging is Off:")) +
                StopwatchSecs());
        if (m_query.Active())
            m_query.Close();
        // From here on, steps still waiting for an earlier fetch find another number and do
        // nothing. It has to change before this fetch queues steps of its own.
        ++m_fetchCount;
        m_query.DisableControls();
        controlsOff = true;
        // The filter belongs to the previous stream and may name fields that the next one does not
        // have. The menu marks are cleared along with it so that they agree with the dataset.
        m_query.SetFiltered(false);
        m_query.SetFilter(QString());
        m_services.window.UncheckFilterAction();
        for (const QString& action : TStreams::StreamActionNames())
            m_services.window.SetStreamActionChecked(action, false);
        m_services.files.TreeviewFilesReset();
        m_services.files.ListViewOpenReset();
        // The common colour for all streams; buildAndOpen replaces it when the stream's table has
        // a different one.
        m_grid.SetAlternateRowColour(ColourRGB(0xF3, 0xF3, 0xF3));
        m_services.window.SetMailSelectionEnabled(false);
        if (documents) {
            m_services.window.SetDropPanelVisible(true);
            m_services.window.SetMailSelectionEnabled(true);
            m_services.window.SetFolderBoxItems({});
        } else {
            m_services.window.SetDropPanelVisible(false);
        }
        if (vraag == QLatin1String(kStreamContacten)) {
            TContactStreamInput input;
            input.onlyThisPrnr = m_onlyThisPrnr;
            input.prnr = prnr;
            // The project's contacts include the owner's colleagues.
            input.query = ProjectContactsQuery(m_onlyThisPrnr ? prnr : QString(), ProjectVars().init,
                                               m_services.settings.ThisCompany.Get(), SqlDialect());
            // Contacts do not go through BuildStreamSql, so the record of the last built SQL is
            // emptied; otherwise it would still describe the stream before.
            m_last = TStreamSql();
            m_rowCount = adressen(m_query, m_services, input);
        } else {
            buildAndOpen(vraag, prnr);
        }
        // Done before the signal and the panel steps, so that these meet a dataset with live
        // controls. Clearing the flag keeps the closing steps from switching on a second time.
        m_query.EnableControls();
        controlsOff = false;
        // Sent for web streams and after a failed open as well, so a receiver cannot take it that
        // the dataset is active.
        emit queryOpened();
        setPopupAndNavigator(vraag);
        m_services.recordPanel.HideEditors();
        // Boxes filled from fields of the stream: from all its rows, so
        // once they are read.
        whenRowsRead([this, vraag, documents] { fillStreamBoxes(vraag, documents); });
        if (vraag == QLatin1String(kStreamProjecten))
            m_services.window.SetLocationsGridVisible(true);
        if (documents || vraag == QLatin1String(kStreamCorrespondentie) ||
            vraag == QLatin1String(kStreamTekeningen))
            m_services.files.SetRecordFilesVisible(true);
        if (vraag == QLatin1String(kStreamCorrespondentie))
            m_services.status.Userinfo(
                QStringLiteral("Alt-klik voor een preview van PDF, of afbeelding van het record.."));
        if (ExpertMode()) {
            LogLine(QStringLiteral("Research finished:") + StopwatchSecs());
            LogLine(QString());
        }
        normalEnd = true;
    }
    if (normalEnd) {
        // Comes after the closing steps, so the handler finds the captions, columns and the
        // Research record already set for this stream. It is called by hand to treat the current
        // record as just reached.
        if (m_grid.GridVisible() && m_query.Active() && m_query.AfterScroll)
            m_query.AfterScroll(m_query);
        m_services.window.FlushKeyboardMessages();
        // The last word of a fetch, and not sent when an exception ended it. Rows or the count may
        // still be on their way at this point.
        emit fetched();
    }
}

TStreamFilter TStreamQuery::streamFilter(const QString& prnr) const
{
    // Used by both BeginEarlyFetch and buildAndOpen, so that the two read the filter boxes in the
    // same way.
    TStreamFilter filter;
    filter.stateLetters = m_grid.StateLetters();
    filter.stateShowOnly = m_grid.StateShowOnly();
    filter.onlyThisPrnr = m_onlyThisPrnr;
    filter.prnr = prnr;
    filter.dialect = SqlDialect();
    return filter;
}

std::unique_ptr<EarlyRead> TStreamQuery::BeginEarlyFetch(const QString& vraag, const QString& prnr)
{
    // Nothing can be read ahead without a connection, for a stream shown in the browser, or for
    // contacts, whose SQL is not built here. The null result just means that there is no early
    // read.
    if (!m_connection.Connected() || IsWebStream(vraag) || vraag == QLatin1String(kStreamContacten))
        return nullptr;
    const TStreamSql built = BuildStreamSql(vraag, streamFilter(prnr), FreeSqlState().FreeSqlText);
    if (built.sql.trimmed().isEmpty())
        return nullptr;
    // SQL, parameters and order come from the same calls as in buildAndOpen, so the early read
    // asks for the same rows as long as the filter, project and free text do not change in
    // between. A change to how one of them builds the query must be made in both.
    return m_query.BeginEarlyRead(built.sql, built.params, built.sortList);
}

void TStreamQuery::buildAndOpen(const QString& vraag, const QString& prnr)
{
    // Emptied first, so that a web stream, blank SQL or a failed open leaves no SQL or count of
    // the previous fetch behind.
    m_last = TStreamSql();
    m_rowCount = 0;
    m_query.Close();
    if (IsWebStream(vraag)) {
        openWebStream(vraag);
        return;
    }
    m_services.window.ShowGridPage();
    m_grid.SetGridEditing(false);
    m_services.window.SetNewDocumentEnabled(false);
    const TStreamTable table = StreamTable(vraag, FreeSqlState().FreeSqlText, ExpertMode());
    m_grid.SetGridEditing(table.editing);
    // This grey is what research has already set, so only a stream with its own colour needs
    // another call.
    if (table.alternateColour != ColourRGB(0xF3, 0xF3, 0xF3))
        m_grid.SetAlternateRowColour(table.alternateColour);
    m_services.window.SetNewDocumentEnabled(table.newDocument);
    fillFolderBox(table.folderBox, prnr);
    if (table.clearTextSearch)
        m_services.window.SetTextSearchText(QString());

    // The condition, the SQL and its file.
    const TStreamFilter filter = streamFilter(prnr);
    m_last = BuildStreamSql(vraag, filter, FreeSqlState().FreeSqlText);
    // Tells which letters are in force. Later in this method the row count is appended to whatever
    // the status line shows, so this text has to come first.
    if (!m_last.status.isEmpty()) {
        m_services.status.Userinfo(StatusFilterText(filter.stateLetters, filter.stateShowOnly));
        LogLine(QStringLiteral("Wstr=") + m_last.status.text + QLatin1Char('<'));
    }
    if (vraag == QLatin1String(kStreamCorrespondentie)) {
        LogLine(m_last.sql);
        m_services.status.LogExpertMessage(m_last.sql);
    }
    LogLine(QStringLiteral("research SQL:"));
    LogLine(QStringLiteral("Where =>") + m_last.where);
    if (m_last.save) {
        const QString temp = GetTempDir();
        LogLine(QStringLiteral("Ctemp =") + temp + QLatin1Char('<'));
        LogLine(QStringLiteral("Written:") + temp + QLatin1String(kStreamSqlFileName));
        QString error;
        // A failed write is only reported and the fetch goes on, because the query takes its SQL
        // from memory and not from this file.
        if (!WriteStreamSqlFile(m_last.sql, &error))
            m_services.status.Userinfo(
                QStringLiteral("Niet geschreven: %1 (%2)").arg(StreamSqlFilePath(), error));
    }
    m_services.status.SetMemoSql(m_last.sql);
    // Blank text, such as an empty free query, leaves the dataset closed and the count at 0
    // without an error.
    if (!m_last.sql.trimmed().isEmpty()) {
        LogLine(QStringLiteral("Total SQL:") + m_last.sql);
        m_query.SetSQL(m_last.sql);
        // The sort is set after the open; the server may hand the rows over
        // in its order already.
        m_query.SetFetchOrder(m_last.sortList);
        // Values of the previous query must go. After a filter on three letters, one on a single
        // letter binds only "status1", and "status2" and "status3" would otherwise remain.
        m_query.ClearParams();
        for (auto it = m_last.params.cbegin(); it != m_last.params.cend(); ++it)
            m_query.SetParam(it.key(), it.value());
        if (m_connection.Open(m_query)) {
            // The sort of this fetch is set once the rows are there: the
            // before-open step clears the sort of the previous one.
            m_query.SetIndexFieldNames(m_last.sortList);
            // Locks the fields of the dataset itself; QueryTavoSetLabels locks the grid columns
            // for the same stream.
            if (vraag == QLatin1String(kStreamCorrespondentie) && kCorrespondentieReadOnly)
                for (int i = 0; i < m_query.FieldCount(); ++i)
                    m_query.Fields(i)->SetReadOnly(true);
            // -1 until the server has counted a big register's rows.
            m_rowCount = m_query.KnownRecordCount();
            // The real count replaces the -1 when it arrives, unless another fetch has started by
            // then. Until that moment LastRowCount has to ask the dataset.
            if (m_rowCount < 0)
                whenCountKnown([this](int count) { m_rowCount = count; });
            m_grid.SetGridEnabled(true);
        } else {
            // The dataset is closed after the message and the count is still 0, so the rest of
            // research goes on as with an empty stream.
            MessageDlg(QStringLiteral("DatabaseError\r\n") + m_query.LastError() +
                           QStringLiteral("\r\nSorry could not open Tavoquery:") + m_last.sql +
                           QStringLiteral("\r\nSorted fields: ") + m_last.sortList,
                       MsgDlgType::mtInformation, mbOK);
            m_query.Close();
        }
    }
    StopwatchStart();
    // There is no number to show yet; the closing steps of research see to the message once the
    // count is in.
    if (m_rowCount < 0)
        return;
    // The suffix object remembers the text it produced, so fetching again while that is still
    // shown replaces the count and does not add a second one.
    m_services.status.Userinfo(m_fetchSuffix.Append(m_services.status.UserinfoText(),
                                                    QStringLiteral(" => ") + QString::number(m_rowCount) +
                                                        QStringLiteral(" items in ") + StopwatchSecs() +
                                                        QStringLiteral(", ")));
}

void TStreamQuery::whenRowsRead(std::function<void()> step)
{
    // Nothing is on its way any more, so the step runs before this returns. Callers must therefore
    // cope with both cases: run at once or run later.
    if (!m_query.FetchPending()) {
        step();
        return;
    }
    QObject::connect(
        &m_query, &Dataset::rowsRead, &m_query,
        [this, fetch = m_fetchCount, step = std::move(step)] {
            // The number was copied when the step was queued. If fetch 7 queued it and fetch 8 has
            // begun, 7 is not 8 and the step is dropped; the connection is gone after one signal
            // in both cases.
            if (fetch == m_fetchCount && m_query.Active())
                step();
        },
        Qt::SingleShotConnection);
}

int TStreamQuery::LastRowCount() const
{
    // Asked before the server has counted the rows: waits for the count.
    return m_rowCount >= 0 ? m_rowCount : m_query.RecordCount();
}

void TStreamQuery::whenCountKnown(std::function<void(int)> step)
{
    // Works like whenRowsRead, but waits for the count only, which need not arrive together with
    // the rows. Zero is a known count and runs the step at once.
    const int known = m_query.KnownRecordCount();
    if (known >= 0) {
        step(known);
        return;
    }
    QObject::connect(
        &m_query, &Dataset::recordCountKnown, &m_query,
        [this, fetch = m_fetchCount, step = std::move(step)] {
            // The count is asked anew here, so the step gets the number that belongs to the signal
            // and not the earlier negative one.
            if (fetch == m_fetchCount && m_query.Active())
                step(m_query.KnownRecordCount());
        },
        Qt::SingleShotConnection);
}

void TStreamQuery::fillStreamBoxes(const QString& vraag, bool documents)
{
    // Each fill walks the records and comes back; held together, the grid
    // hears of it once and not once per box.
    m_query.DisableControls();
    if (vraag == QLatin1String(kStreamProjecten)) {
        m_services.window.FillTextSearchBox(m_query, 4);
    } else if (vraag == QLatin1String(kStreamActies)) {
        m_services.recordPanel.FillBox(QStringLiteral("ComboBoxDBAan"), m_query, 4);
        m_services.recordPanel.FillBox(QStringLiteral("ComboBoxDBOwn"), m_query, 5);
        m_services.recordPanel.FillBox(QStringLiteral("ComboBoxDBThema"), m_query, 7);
        m_services.window.FillTextSearchBox(m_query, 7);
    }
    if (documents)
        m_services.recordPanel.FillComboBoxesDB();
    if (vraag == QLatin1String(kStreamCorrespondentie)) {
        m_services.window.FillTextSearchBox(m_query, 6);
        m_services.window.FillTextSearchBox(m_query, 7);
    }
    if (vraag == QLatin1String(kStreamTekeningen)) {
        m_services.window.FillTextSearchBox(m_query, 1);
        m_services.recordPanel.FillBox(QStringLiteral("ComboBoxDBThema"), m_query, 1);
    }
    // Pairs with the switch-off at the top, so a return added in between would leave the grid
    // without updates.
    m_query.EnableControls();
}

void TStreamQuery::fillFolderBox(FolderBoxSource source, const QString& prnr)
{
    // Leaves the box alone, though research has by now already emptied it for a document stream.
    if (source == FolderBoxSource::Keep)
        return;
    QStringList items;
    if (source == FolderBoxSource::Empty) {
        m_services.window.SetFolderBoxItems(items);
        return;
    }
    // The list starts with a blank item, which stays when no root is set or the folder has no
    // subfolders. That differs from the Empty source above, which gives a list without any item.
    items << QString();
    QString folder;
    const QString root = source == FolderBoxSource::Incoming
                             ? TPaths(m_services.settings, m_services.project).GetRootIngekomen()
                             : TPaths(m_services.settings, m_services.project).GetRootSearch();
    if (!root.isEmpty())
        folder = m_services.project.StreamPath(root, prnr);
    if (!folder.isEmpty()) {
        QStringList subdirs;
        ListSubdirectories(folder, subdirs);
        items << subdirs;
    }
    m_services.window.SetFolderBoxItems(items);
}

void TStreamQuery::openWebStream(const QString& vraag)
{
    m_services.browser.SetTabbrowser();
    m_services.browser.SelectFavorite(vraag);
    m_services.browser.SetUrlToPrnr();
    // Only this stream also has a folder to show: the one found for "Foto" goes to the status
    // line, the shell view and the picture list before the browser is sent to its address.
    if (vraag == QLatin1String(kStreamFoto)) {
        m_services.window.LeftTabSet(3);
        const QString folder = m_services.window.ProjectFolderFromDirsList(QStringLiteral("Foto"));
        m_services.status.Userinfo(QStringLiteral("Folder:") + folder);
        m_services.window.SetShellFolder(folder);
        m_services.window.ListViewPicturesShow(folder);
    }
    m_services.browser.WebBrowserGoToUrl();
    m_services.browser.SetTabbrowser();
    m_services.browser.FocusBrowser();
}

void TStreamQuery::setPopupAndNavigator(const QString& vraag)
{
    // Sent before the menu and buttons change, so that a receiver can still see the grid's old
    // state.
    emit gridAboutToChange();
    m_grid.SetPopupMenu(StreamPopupMenu(vraag, ExpertMode()));
    m_grid.SetNavigatorButtons(StreamNavigatorButtons(vraag));
}

void TStreamQuery::SetPickList(const QString& fieldName)
{
    // Does nothing while the controls are off. That is why the closing steps switch them on before
    // they call QueryTavoSetLabels; called earlier, the lists would be left out without a message.
    if (!m_query.Active() || m_query.ControlsDisabled() || m_query.IsEmpty())
        return;
    const Field* field = m_query.FindField(fieldName);
    if (!field)
        return;
    const QString stream = m_services.window.StreamLabel();
    const bool projects = stream == QLatin1String(kStreamProjecten);
    QStringList items;
    const QString name = fieldName.toLower();
    auto boxItems = [this](const char* box) {
        return m_services.recordPanel.BoxItems(QString::fromLatin1(box));
    };
    // A field without a branch here, such as "init" or a project's "own", keeps `items` empty but
    // still goes on to the calls below.
    if (name == QLatin1String("p"))
        items = PickListPublication();
    else if (name == QLatin1String("s"))
        items = PickListStatus(projects);
    else if (name == QLatin1String("thema"))
        items = boxItems("ComboBoxDBThema");
    else if (name == QLatin1String("aan"))
        items = boxItems("ComboBoxDBAan");
    else if (name == QLatin1String("own") && !projects)
        items = boxItems("ComboBoxDBOwn");
    const int column = field->Index();
    // Columns follow the order of the fields, so the field's index is also the column. The grid
    // may have fewer columns than the query has fields, and then there is nothing to set.
    if (column >= m_grid.ColumnCount())
        return;
    // At most 15 rows show at once: a list of 12 statuses opens in full, one of 40 names scrolls.
    m_grid.SetColumnPickList(column, items, qMin<int>(int(items.size()), 15));
    // Makes the column writable whatever was set before, so anything that must lock it has to run
    // after this.
    m_grid.SetColumnReadOnly(column, false);
}

// Sets up the columns for the stream named by the window's label, not by an argument, so research
// must have set that label first. The order matters: the general rules, then captions and pick
// lists, then the lock for correspondence, and the colours last.
void TStreamQuery::QueryTavoSetLabels()
{
    if (!m_query.Active())
        return;
    const QString stream = m_services.window.StreamLabel();
    const QString languageIni = DefaultLanguageIniFile(m_services.settings);
    m_services.recordPanel.SetUpForQuery();
    emit labelsRead(languageIni);
    SetPicklistRO(m_grid, stream, m_services.settings.Database);
    const QString section = StreamCaptionSection(stream);
    if (!section.isEmpty() && !languageIni.isEmpty())
        m_grid.ReadDisplayLabels(languageIni, section);
    for (const QString& field : StreamPickListFields(stream))
        SetPickList(field);
    // After the pick lists on purpose, since SetPickList would make its columns writable again.
    if (stream == QLatin1String(kStreamCorrespondentie) && kCorrespondentieReadOnly)
        for (int c = 0; c < m_grid.ColumnCount(); ++c)
            m_grid.SetColumnReadOnly(c, true);
    if (TabIsDBGrid(stream))
        emit columnsSet();
    // Comes last because grey follows the final read-only state, including what receivers of
    // columnsSet may have changed.
    for (int c = 0; c < m_grid.ColumnCount(); ++c)
        m_grid.SetColumnGreyFont(c, m_grid.ColumnReadOnly(c));
    LogLine(QStringLiteral("Str_EditableOptions_DBGrid :") +
            m_services.settings.Database.Str_EditableOptions_DBGrid);
    LogLine(QStringLiteral("Str_EditMultOptions_DBGrid :") +
            m_services.settings.Database.Str_EditMultOptions_DBGrid);
}

void TStreamQuery::DBGridHideDocId()
{
    // In expert mode the column stays visible at its own width.
    if (ExpertMode())
        return;
    // Starts at 1 because the freed width goes to the column on the left, which the first one does
    // not have.
    for (int c = 1; c < m_grid.ColumnCount(); ++c) {
        if (m_grid.ColumnTitle(c).toLower() != QLatin1String("docid"))
            continue;
        m_grid.SetColumnVisible(c, false);
        // The width is handed over before it is reduced to 1. With columns of 100 and 60 the left
        // one becomes 160, so the grid as a whole stays about as wide.
        m_grid.SetColumnWidth(c - 1, m_grid.ColumnWidth(c - 1) + m_grid.ColumnWidth(c));
        m_grid.SetColumnWidth(c, 1);
    }
}

} // namespace tavo
