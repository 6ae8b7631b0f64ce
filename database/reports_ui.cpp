/*
 * Drives the period panel of the side bar and the report commands around the query grid. The
 * panel's pickers write to a shared TReportPeriod, from which the macro values for SQL and text
 * are taken once a panel is set. Report files run through TSqlReports, which gets TReportsUi as
 * its view of the grid and the connection. Cross tables go into the window's table widget first
 * and are then announced to the chart. Calendar and chart panel are made late, so code reaches
 * them through helpers that cope with their absence. Call MakePrintReports before AttachChart, and
 * AttachChart before MakeQueryToolBar.
 */
#include "database/reports_ui.h"

#include "foundation/dates.h"

#include "database/charttab_ui.h"
#include "database/crosstable.h"
#include "database/datamoduletavo.h"
#include "database/gridpage_ui.h"
#include "database/printreport_ui.h"
#include "database/projectvars.h"
#include "database/reportperiod.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "database/streamservices.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/files.h"
#include "foundation/lazypage_ui.h"
#include "foundation/stringgrid_ui.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/currentproject.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavo {

// ---- the period panel ----

TPeriodPanel::TPeriodPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelKalender"));
    // Child widgets inherit this locale, so the pickers and the calendar made later are Dutch
    // whatever the system language is.
    setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* range = new QWidget(this);
    range->setObjectName(QStringLiteral("PanelRangeSelection"));
    range->setFixedHeight(38);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    auto picker = [range](const char* name, const QString& hint) {
        auto* edit = new QDateEdit(range);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd-MM-yy"));
        edit->setToolTip(hint);
        // Set before dateChanged is connected, so making the panel emits no periodChanged.
        edit->setDate(QDate::currentDate());
        return edit;
    };
    DateTimePickerDTstart =
        picker("DateTimePickerDTstart", QStringLiteral("Startdatum:  🞃eerder, 🞁later"));
    DateTimePickerDTend = picker("DateTimePickerDTend", QStringLiteral("Einddatum: 🞃eerder, 🞁later"));
    ChkBoxAutoPeriod = new QCheckBox(QStringLiteral("Auto"), range);
    ChkBoxAutoPeriod->setObjectName(QStringLiteral("ChkBoxAutoPeriod"));
    ChkBoxAutoPeriod->setToolTip(QStringLiteral("Automatisch aanpassen aan zichtbaarheid"));
    ChkBoxAutoPeriod->setChecked(true);
    rangeLayout->addWidget(DateTimePickerDTstart);
    rangeLayout->addWidget(DateTimePickerDTend);
    rangeLayout->addWidget(ChkBoxAutoPeriod);
    layout->addWidget(range);
    // The calendar is made when the panel first shows: the panel sits in a
    // pane of the side bar that most runs never open.
    m_today = QDate::currentDate();
    // These members stand in for the calendar until it exists: selectOnCalendar and showOnCalendar
    // write them, buildCalendar reads them back.
    m_selected = m_today;
    m_shownYear = m_today.year();
    m_shownMonth = m_today.month();
    m_calendarPage = new TLazyPage([this](QWidget* page) { buildCalendar(page); }, this);
    layout->addWidget(m_calendarPage, 1);
    ActionCalendarTask = new QAction(QStringLiteral("Nieuwe Actie"), this);
    ActionCalendarTask->setObjectName(QStringLiteral("ActionCalendarTask"));
    ActionCalendarTask->setToolTip(QStringLiteral("Een nieuwe actie op  de aangewezen datum"));
    // m_selected is read at the moment of the trigger and is kept up to date with and without a
    // calendar.
    connect(ActionCalendarTask, &QAction::triggered, this, [this] { emit newActionRequested(m_selected); });

    // Only the start date turns the calendar to its month; a new end date leaves the shown month
    // as it is.
    connect(DateTimePickerDTstart, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        showOnCalendar(date.year(), date.month());
        emit periodChanged();
    });
    connect(DateTimePickerDTend, &QDateEdit::dateChanged, this, [this] { emit periodChanged(); });
}

TPeriod TPeriodPanel::Period() const
{
    TPeriod p;
    p.start = TDateTime::fromQDate(DateTimePickerDTstart->date());
    p.end = TDateTime::fromQDate(DateTimePickerDTend->date());
    return p;
}

void TPeriodPanel::SetPeriod(const TPeriod& period)
{
    // The pickers change one after the other, so periodChanged can come twice, the first time with
    // the new start and the old end. Going from 1-31 January to 1-31 March, the first signal finds
    // 1 March to 31 January.
    DateTimePickerDTstart->setDate(period.start.date());
    DateTimePickerDTend->setDate(period.end.date());
}

void TPeriodPanel::Attach(TReportPeriod& period)
{
    // The panel's dates win at the start: whatever the period object held is replaced by them.
    period.SetPeriod(Period());
    // Each of the two connections has the receiving object as its context, so it ends when either
    // the panel or the period is deleted.
    connect(this, &TPeriodPanel::periodChanged, &period, [this, &period] {
        if (!m_following)
            period.SetPeriod(Period());
    });
    // While the pickers follow, one at a time, their dates in between are
    // not the period's.
    connect(&period, &TReportPeriod::changed, this, [this](const TPeriod& p) {
        // The earlier value is restored when the lambda ends, not simply false, so a nested change
        // can't clear the flag for the outer one.
        const QScopedValueRollback<bool> following(m_following, true);
        SetPeriod(p);
    });
}

// Sets the period from the first to the last day of the month of the given day. The pickers hold
// dates only, so the time part of EndOfMonthTime is lost when Period() reads them back. A changed
// start turns the calendar by itself; the day and the month are therefore set once more at the
// end, and the result doesn't depend on the signals in between.
void TPeriodPanel::SetMonthOf(const QDate& today)
{
    selectOnCalendar(today);
    const TDateTime day = TDateTime::fromQDate(today);
    SetPeriod({FirstOfMonth(day), EndOfMonthTime(day)});
    selectOnCalendar(today);
    showOnCalendar(today.year(), today.month());
}

// With shift, a day before the start becomes the new start and any other day the new end. For a
// period of 10 to 20 March, shift-clicking 5 gives 5 to 20, and shift-clicking 15 gives 10 to 15.
// Without shift PeriodSelectDate works out the new period from the old one and the day.
void TPeriodPanel::SelectDate(const QDate& date, bool shift)
{
    TPeriod p = Period();
    const TDateTime clicked = TDateTime::fromQDate(date);
    if (shift) {
        if (clicked < p.start)
            p.start = clicked;
        else
            p.end = clicked;
    } else {
        p = PeriodSelectDate(p, clicked);
    }
    SetPeriod(p);
    selectOnCalendar(date);
}

// Goes through the lazy page first, because m_calendar is set only in buildCalendar.
QCalendarWidget* TPeriodPanel::Calendar()
{
    m_calendarPage->Ensure();
    return m_calendar;
}

void TPeriodPanel::buildCalendar(QWidget* page)
{
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    m_calendar = new QCalendarWidget(page);
    m_calendar->setObjectName(QStringLiteral("AdvSmoothCalendarGroup1"));
    m_calendar->setToolTip(QStringLiteral("Periode selectie: <klik>:begin, einde:<Shift-Klik>"));
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    box->addWidget(m_calendar);

    // Today's cell is red.
    QTextCharFormat today;
    today.setBackground(Qt::red);
    today.setForeground(Qt::white);
    m_calendar->setDateTextFormat(m_today, today);
    m_calendar->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_calendar->addAction(ActionCalendarTask);
    // Day and page are restored before the signals are connected, and in this order. Selecting a
    // day turns the calendar to its month, so a kept page in May with a selected day in March
    // needs setCurrentPage last. Were currentPageChanged connected already, that turn would
    // overwrite the kept month before it is used.
    m_calendar->setSelectedDate(m_selected);
    m_calendar->setCurrentPage(m_shownYear, m_shownMonth);
    // From here on the calendar leads and the members follow it through its signals.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { m_selected = m_calendar->selectedDate(); });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        m_shownYear = year;
        m_shownMonth = month;
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        const bool shift = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        SelectDate(date, shift);
        // A plain click also passes the day on, which TReportsUi uses to date the row being
        // edited; a shift-click changes the period only.
        if (!shift)
            emit dateClicked(date);
    });
}

void TPeriodPanel::selectOnCalendar(const QDate& date)
{
    // With a calendar the members aren't written here, since its own signals update them.
    if (m_calendar) {
        m_calendar->setSelectedDate(date);
    } else if (date.isValid()) {
        // As the calendar does, it turns to the month of the selected day.
        m_selected = date;
        m_shownYear = date.year();
        m_shownMonth = date.month();
    }
}

void TPeriodPanel::showOnCalendar(int year, int month)
{
    if (m_calendar) {
        // A month is kept only if its first day exists, so buildCalendar isn't left with a month
        // such as 13.
        m_calendar->setCurrentPage(year, month);
    } else if (QDate(year, month, 1).isValid()) {
        m_shownYear = year;
        m_shownMonth = month;
    }
}

// Moves the start of the period to suit the months that fit the panel's present width and height,
// and leaves the end picker alone. It runs on each resize and does nothing while "Auto" is
// unchecked, so a start chosen by hand survives a resize only with the box off.
void TPeriodPanel::ApplyAutoPeriod(const QDate& today)
{
    if (!ChkBoxAutoPeriod->isChecked())
        return;
    const TCalendarLayout layout = CalendarGroupLayout(width(), height(), true, TDateTime::fromQDate(today));
    const TPeriod p = Period();
    const TDateTime start = AutoPeriodStart(layout.firstShown, p.end);
    // An end before the months shown would put the start after it: the
    // period is then left as the user set it.
    if (start <= p.end)
        DateTimePickerDTstart->setDate(start.date());
    // A hidden panel still adjusts its start but reports nothing. Period() is read again because
    // the start may just have changed. The cast drops the remainder: a difference of 89 divided by
    // 30 is shown as 2.
    if (isVisible())
        emit userInfo(
            QStringLiteral("Maandselectie: %1").arg(static_cast<int>((Period().end - Period().start) / 30)));
}

void TPeriodPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplyAutoPeriod(QDate::currentDate());
}

// ---- the reports ----

QAction* NewReportAction(QObject* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

TReportsUi::TReportsUi(const StreamWindowParts& services, TStreamQuery& query, TGridPage& page,
                       ReportsWindow& window, TStreams* streams, QObject* parent)
    : QObject(parent), m_services(services), m_query(query), m_page(page), m_window(window),
      m_streams(streams),
      m_reports(std::make_unique<TSqlReports>(services, static_cast<TSqlReportGrid*>(this))),
      m_reportPeriod(new TReportPeriod(this))
{

    auto action = [this](const char* name, const QString& caption, const QString& hint) {
        return NewReportAction(this, name, caption, hint);
    };
    ActionReportOpen = action("ActionReportOpen", QStringLiteral("Rapport openen..."),
                              QStringLiteral("Een SQL-rapportbestand uitvoeren in het grid"));
    ActionCrosstableDefault = action("ActionCrosstableDefault", QStringLiteral("Kruistabel (Html)"),
                                     QStringLiteral("Som kruistabel"));
    ActionCrosstableAverage = action("ActionCrosstableAverage", QStringLiteral("Kruistabel2 (Html)"),
                                     QStringLiteral("Berekent gemiddelde en percentages"));
    ActionCrosstableVert =
        action("ActionCrosstableVert", QStringLiteral("Tabel (Html)"), QStringLiteral("Som vertikaal"));
    ActionSQLencrypt = action("ActionSQLencrypt", QStringLiteral("SQLencrypt"),
                              QStringLiteral("SQL-rapport versleutelen (.sql) of ontsleutelen (.sqlx)"));

    connect(ActionReportOpen, &QAction::triggered, this, [this] {
        FileDialogRequest request;
        request.caption = QStringLiteral("SQL rapport");
        request.initialDir = reportsFolder();
        request.filter = QStringLiteral("SQL rapport (*.sql *.sqlx)|*.sql;*.sqlx");
        const QString file = CurrentUserInteraction().OpenFileName(request);
        if (!file.isEmpty())
            RunReport(file);
    });
    // The shared guard of the three table commands. Each needs an active dataset; the two cross
    // tables also need the grid to be visible, while the vertical table can be made from another
    // tab. An empty result from CrosstablePage is told to the user as not available.
    auto tableAction = [this](TSqlReports::TableAction kind) {
        Dataset* ds = m_page.GridDataset();
        if (!ds || !ds->Active()) {
            ShowTimedMessage(QStringLiteral("functie niet beschikbaar"));
            return;
        }
        if (kind != TSqlReports::TableAction::Vertical && !m_page.GridVisible()) {
            ShowTimedMessage(QStringLiteral("functie alleen beschikbaar tabblad database"));
            return;
        }
        if (m_reports->CrosstablePage(kind, ds).isEmpty())
            ShowTimedMessage(QStringLiteral("functie niet beschikbaar"));
    };
    // tableAction is captured by value, here and below: it is a local of the constructor, and a
    // reference to it would dangle by the first trigger.
    connect(ActionCrosstableDefault, &QAction::triggered, this,
            [tableAction] { tableAction(TSqlReports::TableAction::Default); });
    connect(ActionCrosstableAverage, &QAction::triggered, this,
            [tableAction] { tableAction(TSqlReports::TableAction::Average); });
    connect(ActionCrosstableVert, &QAction::triggered, this,
            [tableAction] { tableAction(TSqlReports::TableAction::Vertical); });
    connect(ActionSQLencrypt, &QAction::triggered, this, [this] {
        // A report file selected in the window is taken without asking; the dialog opens only when
        // the selected name is no SQL report.
        QString file = m_window.SelectedFile();
        if (!IsSqlReportFileName(file)) {
            FileDialogRequest request;
            request.caption = QStringLiteral("SQLencrypt");
            request.initialDir = reportsFolder();
            request.filter = QStringLiteral("SQL rapport (*.sql *.sqlx)|*.sql;*.sqlx");
            file = CurrentUserInteraction().OpenFileName(request);
        }
        if (file.isEmpty())
            return;
        const QString written = m_reports->ActionSQLencryptExecute(file, ExpertMode());
        if (!written.isEmpty())
            m_services.status.Userinfo(QStringLiteral("Geschreven: %1").arg(written));
    });
}

// Deleting m_reports needs the complete TSqlReports type, which is available here.
TReportsUi::~TReportsUi() = default;

QString TReportsUi::reportsFolder() const
{
    // The paths are worked out anew on each call, so a change in the settings or the project
    // counts from the next dialog or menu.
    return TPaths(m_services.settings, m_services.project).GetRootTemplates();
}

bool TReportsUi::newAction()
{
    if (!m_streams)
        return false;
    // ActionTaak has to come first, and the outcome of ActionActionNew alone is the answer. The
    // caller sets a date only on true.
    m_streams->ActionTaak();
    return m_streams->ActionActionNew();
}

QString TReportsUi::SqlDialect() const
{
    return m_query.SqlDialect();
}

QSqlDatabase TReportsUi::Connection() const
{
    // The false keeps Qt from opening the connection, so the caller may get one that is closed.
    return QSqlDatabase::database(m_query.QueryTavo().ConnectionName(), false);
}

Dataset* TReportsUi::RunDatabaseStream()
{
    // The reference returned is to the query's own dataset, so the stream must have run before the
    // caller reads rows from it.
    m_query.research(QString::fromLatin1(kStreamDatabase));
    return &m_query.QueryTavo();
}

bool TReportsUi::SelectionTable(QStringList& lines)
{
    if (!m_page.DBGrid1)
        return false;
    // All rows are marked, whatever the user had selected, and the marks stay afterwards.
    DBGridMarkAll(m_page.DBGrid1, true);
    QStringList page;
    if (!DBGridSelectionToHtml(m_page.DBGrid1, QStringLiteral("Preview"), page))
        return false;
    // Only the table of that page goes into the report page.
    const QString all = page.join(QLatin1Char('\n'));
    const int from = all.indexOf(QLatin1String("<table"), 0, Qt::CaseInsensitive);
    const int to = all.lastIndexOf(QLatin1String("</table>"), -1, Qt::CaseInsensitive);
    // The cut runs from the first opening to the last closing tag, so tables inside the table stay
    // whole. The 8 is the length of the closing tag: with from 10 and to 50, 48 characters are
    // taken, the tag included. If no such pair is found, the complete page is used.
    lines = (from >= 0 && to > from) ? QStringList{all.mid(from, to + 8 - from)} : page;
    return true;
}

TMacroValues TReportsUi::macroValues() const
{
    TMacroValues v;
    v.prnr = m_services.project.Prnr();
    v.promschr = ProjectVars().promschr;
    v.pers = m_services.settings.ThisUser.Get().MyInitials;
    // m_period is the panel; the dates themselves live in m_reportPeriod. Without a panel both
    // dates are today, whatever the period object holds.
    if (m_period) {
        const TPeriod p = m_reportPeriod->Period();
        v.start = p.start;
        v.end = p.end;
    } else {
        v.start = v.end = TDateTime::today();
    }
    return v;
}

void TReportsUi::SetPeriodPanel(TPeriodPanel* panel)
{
    // Null is allowed and makes macroValues fall back to today. Call this once for a panel, as
    // each call adds the connections below again.
    m_period = panel;
    if (!panel)
        return;
    panel->Attach(*m_reportPeriod);
    connect(panel, &TPeriodPanel::userInfo, this,
            [this](const QString& text) { m_services.status.Userinfo(text); });
    // Without streams newAction can't make anything, so the command is greyed out.
    panel->ActionCalendarTask->setEnabled(m_streams != nullptr);
    connect(panel, &TPeriodPanel::dateClicked, this, [this](const QDate& date) { SetTijdOfEditedRow(date); });
    connect(panel, &TPeriodPanel::newActionRequested, this, [this](const QDate& date) {
        // The date is set only after a new action was made; otherwise it would land in whatever
        // row happens to be in edit.
        if (newAction())
            SetTijdOfEditedRow(date);
    });
}

// Replaces the date part of "tijd" and keeps the time: 3 March 14:30 with a click on 5 March
// becomes 5 March 14:30, and an empty field gets 0:00. It works only on a row already in Edit or
// Insert, so a click in the calendar doesn't start an edit, and it doesn't post the row either.
bool TReportsUi::SetTijdOfEditedRow(const QDate& date)
{
    Dataset& ds = m_query.QueryTavo();
    if (ds.State() != DatasetState::Edit && ds.State() != DatasetState::Insert)
        return false;
    Field* tijd = ds.FindField(QStringLiteral("tijd"));
    if (!tijd || !date.isValid())
        return false;
    const QTime time = tijd->IsNull() ? QTime(0, 0) : tijd->AsDateTime().time();
    tijd->SetAsDateTime(QDateTime(date, time.isValid() ? time : QTime(0, 0)));
    if (QWidget* window = m_page.window())
        window->setWindowTitle(date.toString(QStringLiteral("yyyyMMdd")));
    return true;
}

QString TReportsUi::ExpandSql(const QString& sql) const
{
    const QSqlDatabase connection = QSqlDatabase::database(m_query.QueryTavo().ConnectionName(), false);
    // An open connection escapes the values in its own way; without one the dialect name decides,
    // so SQL can be expanded while the database is closed.
    if (connection.isOpen())
        return ExpandPeriodMacrosSql(sql, macroValues(), SqlLiteralEscaper(connection));
    return ExpandPeriodMacrosSql(sql, macroValues(), SqlDialect());
}

QString TReportsUi::ExpandText(const QString& text) const
{
    return ExpandPeriodMacros(text, macroValues());
}

QStringList TReportsUi::ReportFiles() const
{
    const QString folder = reportsFolder();
    // QDir takes an empty path as the working directory, so an unset folder has to stop here or
    // unrelated .sql files could be listed.
    if (folder.trimmed().isEmpty())
        return {};
    QDir dir(LocalPath(folder));
    QStringList files;
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.sql"), QStringLiteral("*.sqlx")},
                                                    QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The patterns are a first sieve; IsSqlReportFileName has the final say, as it has for the
    // SQLencrypt command.
    for (const QFileInfo& info : entries)
        if (IsSqlReportFileName(info.fileName()))
            files << info.absoluteFilePath();
    return files;
}

QMenu* TReportsUi::Menu() const
{
    return m_menu;
}

QMenu* TReportsUi::CreateMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Rapporten"), parent);
    m_menu = menu;
    menu->setObjectName(QStringLiteral("MenuRapporten"));
    menu->setToolTipsVisible(true);
    // Filled again at each opening, so files added to the folder and a changed expert mode show
    // up. The direct call after it gives the menu its entries before it was ever opened.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMenu(menu); });
    fillMenu(menu);
    return menu;
}

void TReportsUi::fillMenu(QMenu* menu)
{
    // QMenu::clear deletes the actions the menu itself owns, here the file entries, the separators
    // and the placeholder. The commands made in the constructor belong to this object and are only
    // taken out, so they can be added again below.
    menu->clear();
    const QStringList files = ReportFiles();
    for (const QString& file : files) {
        QAction* a = menu->addAction(QFileInfo(file).fileName());
        a->setObjectName(QStringLiteral("ReportFile"));
        a->setData(file);
        a->setToolTip(file);
        connect(a, &QAction::triggered, this, [this, file] { RunReport(file); });
    }
    if (files.isEmpty()) {
        QAction* none = menu->addAction(QStringLiteral("(geen rapporten in de sjablonenmap)"));
        none->setEnabled(false);
        none->setToolTip(QStringLiteral("Zet .sql- of .sqlx-bestanden in de sjablonenmap"));
    }
    menu->addAction(ActionReportOpen);
    menu->addSeparator();
    menu->addAction(ActionCrosstableDefault);
    menu->addAction(ActionCrosstableAverage);
    menu->addAction(ActionCrosstableVert);
    if (!PrintActions.isEmpty()) {
        menu->addSeparator();
        for (QAction* a : std::as_const(PrintActions))
            menu->addAction(a);
    }
    if (ExpertMode()) {
        menu->addSeparator();
        menu->addAction(ActionSQLencrypt);
        menu->addActions(ExpertPrintActions);
    }
}

void TReportsUi::RunReport(const QString& fileName)
{
    // The report runs first; then the grid is set to the query's dataset, whichever dataset it
    // showed before.
    m_reports->SqlProcesAsqlFilename(fileName);
    m_page.SetDataSet(&m_query.QueryTavo());
}

void TReportsUi::BtnCrosstableClick()
{
    Dataset* ds = m_page.GridDataset();
    if (!ds || !ds->Active()) {
        MessageDlg(QStringLiteral("!In DBGrid2CrosstableDefault: Dataset is not active"),
                   MsgDlgType::mtWarning, mbOK);
        return;
    }
    // Rows walked while the grid does not follow: said, and built anyway.
    if (ds->ControlsDisabled())
        MessageDlg(QStringLiteral("!In DBGrid2CrosstableDefault: ControlsDisabled"), MsgDlgType::mtWarning,
                   mbOK);
    // The stored table and the screen are changed only after the build has succeeded, so a failing
    // build leaves the previous cross table in place and ends in a short message.
    try {
        StringGridData grid;
        const TCrossTableBuilt built = CrosstableDefault(*ds, grid, false);
        m_reports->CrossTable = grid;
        showCrossTable(grid, built);
    } catch (const std::exception&) {
        ShowTimedMessage(QStringLiteral("functie niet beschikbaar"));
    }
}

bool TReportsUi::verticalTable(StringGridData& grid, QString& letters)
{
    TDBGrid* dbgrid = m_page.DBGrid1;
    if (!dbgrid)
        return false;
    Dataset* ds = m_page.GridDataset();
    // Two or more marked rows count as the user's selection. With one or none, all rows are marked
    // and the user is told so.
    if (dbgrid->SelectedCount() > 1) {
        m_services.status.Userinfo(QStringLiteral("%1/%2 geselecteerd")
                                       .arg(dbgrid->SelectedCount())
                                       .arg(ds ? ds->RecordCount() : 0));
    } else {
        m_services.status.Userinfo(
            QStringLiteral("Geen gebruikersselectie gemaakt: alles automatisch geselecteerd"));
        DBGridMarkAll(dbgrid, true);
    }
    // Still nothing marked means there are no rows to make a table of; the cross grid then stays
    // as it was.
    if (dbgrid->SelectedCount() == 0)
        return false;
    letters = DBGridNumericLetters(dbgrid);
    // One column per grid column, however many the table had before.
    grid.setColCount(dbgrid->ColumnCount());
    DBGridSelectionToStringGrid(dbgrid, grid);
    QStringList amounts;
    // The sums need the copied rows, and must be there before the grid is put on the screen.
    CrosstableVertSums(grid, amounts);
    if (m_chartAttached) {
        // The chart takes the rows as rows, not as a cross table.
        putIntoCrossGrid(grid);
        if (ChartPanelCommands* chart = chartPanel())
            chart->VerticalTableShown();
    } else {
        showCrossTable(grid, TCrossTableBuilt{});
    }
    return true;
}

void TReportsUi::putIntoCrossGrid(const StringGridData& grid)
{
    // A window without a cross table grid is allowed: the data is then not shown.
    if (QTableWidget* table = m_window.CrossTableGrid())
        StringGridToTable(grid, *table);
}

void TReportsUi::showCrossTable(const StringGridData& grid, TCrossTableBuilt built)
{
    // Kept for the Transpose button, which has only the table widget and needs to know the size
    // that was built.
    LastCrossTableBuilt = built;
    // The chart panel is made on this same table widget, so the new cells must be in it before the
    // chart is told.
    putIntoCrossGrid(grid);
    tellChartCrossTable(built);
}

void TReportsUi::tellChartCrossTable(TCrossTableBuilt built)
{
    if (!m_chartAttached)
        return;
    // chartPanel() makes the panel if there is none yet, so showing a cross table can be what
    // creates the chart.
    if (ChartPanelCommands* chart = chartPanel())
        chart->CrossTableShown(built.rows, built.cols);
}

// ---- the query tool bar ----

void TReportsUi::MakeQueryToolBar(QMainWindow& window, QAction* toggle, QAction* sum)
{
    auto* tools = new QToolBar(QStringLiteral("QueryTools"), &window);
    tools->setObjectName(QStringLiteral("ToolBarQuery"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (sum)
        tools->addAction(sum);
    tools->addActions({ActionCrosstableDefault, ActionCrosstableAverage, ActionCrosstableVert});
    // ActionChart exists only after AttachChart, so a tool bar made earlier lacks this button.
    if (ActionChart)
        tools->addAction(ActionChart);
    window.addToolBar(Qt::TopToolBarArea, tools);
    // Bar and check are both off before they are connected, so they start in agreement.
    tools->hide();
    toggle->setEnabled(true);
    toggle->setCheckable(true);
    toggle->setChecked(false);
    toggle->setToolTip(QStringLiteral("SomTabel: Som, Kruistabel, Tabel en Grafiek als werkbalk"));
    connect(toggle, &QAction::toggled, tools, &QWidget::setVisible);
    // Closed by its own handle or shown by a report link: the check follows.
    connect(tools, &QToolBar::visibilityChanged, toggle, [toggle, tools](bool) {
        // isHidden() tells whether the bar itself was closed, not whether its window is on the
        // screen. The check is changed only when it differs, so the two signals settle instead of
        // calling each other on and on.
        if (!tools->isHidden() != toggle->isChecked())
            toggle->setChecked(!tools->isHidden());
    });
    m_queryToggle = toggle;
}

bool TReportsUi::ReportLink(const QString& url)
{
    const bool report = m_reports->UrlIsSqlCheck(url, true);
    // Checking the action shows the bar through its toggled signal, which keeps bar and check mark
    // the same.
    if (report && m_queryToggle)
        m_queryToggle->setChecked(true);
    return report;
}

// ---- the print reports ----

TPrintReports* TReportsUi::MakePrintReports(QWidget* window)
{
    m_printParent = window;
    auto* print = new TPrintReports(m_services, *m_reports, *this, window);
    print->setObjectName(QStringLiteral("PrintReports"));
    m_reports->SetPrints(print);
    // This replaces the whole list. AttachChart puts ActionChart in front of it, so calling it
    // before this point would lose the chart from the menu.
    PrintActions = print->Actions();
    ExpertPrintActions = print->ExpertActions();
    return print;
}

// ---- the chart tab ----

void TReportsUi::FillChartTab(QWidget* page, QTableWidget* grid)
{
    // The buttons need a box layout on the page, as they are inserted above its present contents;
    // with another layout or none, nothing is added.
    auto* box = qobject_cast<QBoxLayout*>(page->layout());
    if (!box)
        return;
    auto* buttons = new QHBoxLayout;
    auto* cross = new QPushButton(QStringLiteral("Crosstable"), page);
    cross->setObjectName(QStringLiteral("BtnCrosstable"));
    auto* transpose = new QPushButton(QStringLiteral("Transpose"), page);
    transpose->setObjectName(QStringLiteral("BtnTransposeStringgrid"));
    buttons->addWidget(cross);
    buttons->addWidget(transpose);
    buttons->addStretch(1);
    box->insertLayout(0, buttons);
    connect(cross, &QPushButton::clicked, this, [this] { BtnCrosstableClick(); });
    connect(transpose, &QPushButton::clicked, this, [this, grid] {
        // Starts from the cells now in the table widget, not from the stored cross table, so
        // pressing the button twice turns the table back.
        StringGridData data = StringGridFromTable(*grid);
        StringGridTranspose(data);
        StringGridToTable(data, *grid);
        // The table as built turns with it.
        const TCrossTableBuilt built = LastCrossTableBuilt;
        // A table built with 5 rows and 3 columns is announced to the chart as 3 rows and 5
        // columns.
        LastCrossTableBuilt = {built.cols, built.rows};
        tellChartCrossTable(LastCrossTableBuilt);
    });
}

Dataset* TReportsUi::GridDataset() const
{
    return m_page.GridDataset();
}

QStringList TReportsUi::ValueFieldNames() const
{
    QStringList names;
    // The numeric columns come as option letters, the same ones verticalTable gives back, and are
    // translated to field names. Without a grid the list is empty.
    if (TDBGrid* grid = m_page.DBGrid1)
        OptionLettersToFieldNames(grid, DBGridNumericLetters(grid), names);
    return names;
}

void TReportsUi::RunChartCommand(const TReportCommandLine& command, const QString& folder)
{
    if (ChartPanelCommands* chart = chartPanel())
        chart->RunCommand(command, folder);
}

// Gives the chart's commands and makes the panel on first need. The result is null while no tab is
// attached, when the window has no cross table grid, when the tab has no box layout, or when the
// panel can't be made, so callers have to test it.
ChartPanelCommands* TReportsUi::chartPanel()
{
    if (!m_chartAttached)
        return nullptr;
    QTableWidget* crossTable = m_window.CrossTableGrid();
    auto* box = m_chartTab ? qobject_cast<QBoxLayout*>(m_chartTab->layout()) : nullptr;
    if (!crossTable || !box)
        return nullptr;
    if (m_chart)
        return m_chartCommands;
    // The label of a failed attempt also serves as the mark of it: while it is there, no new
    // attempt is made and the message doesn't pile up.
    if (m_chartError)
        return nullptr;
    QString error;
    ChartPanelCommands* commands =
        CreateChartPanel(crossTable, m_chartTab, static_cast<ChartPanelWindow&>(*this), &error);
    if (!commands) {
        auto* label = new QLabel(QStringLiteral("Grafiek niet beschikbaar: ") + error, m_chartTab);
        label->setObjectName(QStringLiteral("ChartPanelError"));
        label->setWordWrap(true);
        box->addWidget(label);
        m_chartError = label;
        return nullptr;
    }
    box->addWidget(commands->Widget(), 1);
    m_chart = commands->Widget();
    m_chartCommands = commands;
    return m_chartCommands;
}

void TReportsUi::AttachChart(QWidget* tab, QTabWidget* pages)
{
    m_chartTab = tab;
    // Set before the reports get the chart, because chartPanel() refuses everything while this is
    // false.
    m_chartAttached = true;
    m_reports->SetChart(this);
    if (pages)
        connect(pages, &QTabWidget::currentChanged, this, [this, pages] {
            // Opening the tab is enough to have the chart made; until then the tab costs nothing.
            if (pages->currentWidget() == m_chartTab)
                chartPanel();
        });
    ActionChart = new QAction(QStringLiteral("Grafiek"), this);
    ActionChart->setObjectName(QStringLiteral("ActionChart"));
    ActionChart->setToolTip(QStringLiteral("De kruistabel en de grafiek tonen"));
    connect(ActionChart, &QAction::triggered, this, [this, pages] {
        if (!pages || !m_chartTab)
            return;
        // The tab may be hidden, so it is made visible before it becomes the current one; that
        // change of tab then makes the panel through the connection above.
        pages->setTabVisible(pages->indexOf(m_chartTab), true);
        pages->setCurrentWidget(m_chartTab);
    });
    PrintActions.prepend(ActionChart);
}

void TReportsUi::DisconnectChart()
{
    // Only a chart made already: none is made for it.
    if (m_chart && m_chartCommands)
        m_chartCommands->Disconnect();
}

} // namespace tavo
