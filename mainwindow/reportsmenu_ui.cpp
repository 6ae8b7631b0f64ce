#include "mainwindow/reportsmenu_ui.h"

#include "communication/mail.h"
#include "database/charttab_ui.h"
#include "database/gridpage_ui.h"
#include "database/printreport_ui.h"
#include "database/projectselection_ui.h"
#include "database/reports_ui.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/stringgrid.h"
#include "foundation/stringgrid_ui.h"
#include "mainwindow/formpindex_ui.h"
#include "settings/pathgetters.h"
#include "webportal/portalpublishing_ui.h"
#include "webportal/themepages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>

#include <memory>

namespace tavo {

// The query tool bar ("QueryTools"): the sum of the grid's selection, the
// cross tables and the chart, shown and hidden by its check item in the
// view menu and shown when a report link is opened in the browser.
static void InstallQueryToolBar(TFormPIndex& form, TReportsUi& reports)
{
    QAction* toggle = form.Panels().QueryToolBarAction();
    if (!toggle)
        return;
    auto* tools = new QToolBar(QStringLiteral("QueryTools"), &form);
    tools->setObjectName(QStringLiteral("ToolBarQuery"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (QAction* sum = form.Panels().GridSumAction())
        tools->addAction(sum);
    tools->addActions(
        {reports.ActionCrosstableDefault, reports.ActionCrosstableAverage, reports.ActionCrosstableVert});
    if (reports.ActionChart)
        tools->addAction(reports.ActionChart);
    form.addToolBar(Qt::TopToolBarArea, tools);
    tools->hide();
    toggle->setEnabled(true);
    toggle->setCheckable(true);
    toggle->setChecked(false);
    toggle->setToolTip(QStringLiteral("SomTabel: Som, Kruistabel, Tabel en Grafiek als werkbalk"));
    QObject::connect(toggle, &QAction::toggled, tools, &QWidget::setVisible);
    // Closed by its own handle or shown by a report link: the check follows.
    QObject::connect(tools, &QToolBar::visibilityChanged, toggle, [toggle, tools](bool) {
        if (!tools->isHidden() != toggle->isChecked())
            toggle->setChecked(!tools->isHidden());
    });
    form.BrowserPage().UrlIsSqlCheck = [previous = form.BrowserPage().UrlIsSqlCheck,
                                        toggle](const QString& url) {
        const bool report = previous && previous(url);
        if (report)
            toggle->setChecked(true);
        return report;
    };
}

TReportsUi* InstallReports(TFormPIndex& form)
{
    const TFormPIndex::ReportWidgets widgets = form.ReportsWidgets();
    if (!form.StreamQuery() || !widgets.gridPage)
        return nullptr;
    auto* reports = new TReportsUi(form.Parts(), *form.StreamQuery(), *widgets.gridPage, &form);
    reports->setObjectName(QStringLiteral("Reports"));
    // The cross table's grid, its tab made when a cross table is shown.
    reports->SetCrossTableGrid([&form] { return form.CrossTable(); });
    // Report links in the browser are asked about before they run, whatever their source.
    form.BrowserPage().UrlIsSqlCheck = [reports](const QString& url) {
        return reports->Reports().UrlIsSqlCheck(url, true);
    };
    // A report file previewed runs, when the user says so, into the grid.
    form.Preview().RunSqlReport = [reports](const QString& file) { reports->RunReport(file); };
    reports->SelectedFile = [&form] { return form.RecordFileList().CurrentFile(); };
    // Table pages from the office's templates in the web templates folder;
    // a report in the free-SQL stream takes the one the publishing commands
    // use now.
    reports->Reports().hooks.TableTemplateFilename = [](const QString& name) {
        return TavoTableTemplateFilename(GetRootTemplatesWww(), name);
    };
    reports->Reports().hooks.CurrentTableTemplate = [&form] {
        const TPortalPublishing* publishing = form.Publishing();
        if (publishing && !publishing->TableTemplateFile.isEmpty())
            return publishing->TableTemplateFile;
        return TavoTableTemplateFilename(GetRootTemplatesWww(), QString::fromLatin1(kThemeTableTemplate));
    };

    // Print reports of the grid's rows: their actions at the end of the menu.
    TPrintReports* print = reports->MakePrintReports(&form);
    print->MailReport = [](const QString& file, const QString& subject, QString* error) {
        TMailRequest mail;
        mail.attachments = file;
        mail.subject = subject;
        return SendTavoMail(mail, error);
    };

    // The menu, before "&Help".
    QMenuBar* bar = form.menuBar();
    QMenu* menu = reports->CreateMenu(bar);
    QAction* before = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QLatin1String("&Help"))
            before = a;
    bar->insertMenu(before, menu);

    // The period panel in the "Kalender" pane.
    if (QWidget* pane = widgets.navBar ? form.Panels().NavPane(TFormPIndex::kNavCalendar) : nullptr) {
        auto* period = new TPeriodPanel(pane);
        if (form.Streams())
            reports->NewAction = [&form] {
                form.Streams()->ActionTaak();
                return form.Streams()->ActionActionNew();
            };
        if (auto* box = qobject_cast<QBoxLayout*>(pane->layout()))
            box->insertWidget(0, period, 1);
        reports->SetPeriodPanel(period);
        if (form.Streams())
            form.Streams()->hooks.OpenCalendarPanel = [widgets, pane] {
                widgets.navBar->setCurrentWidget(pane);
            };
    }

    // The chart tab: its buttons when the tab is made, the chart below the
    // grid when first needed.
    if (QWidget* tab = widgets.chartTab) {
        form.WithChartTab(
            [reports](QWidget* page, QTableWidget* grid) { reports->FillChartTab(page, grid); });
        reports->AttachChart(tab, widgets.pages);
        // A stream query lets the chart go of its old rows.
        if (form.StreamQuery())
            form.StreamQuery()->hooks.ChartDisconnect = [reports] { reports->DisconnectChart(); };
    }

    InstallQueryToolBar(form, *reports);

    // The project selection's period SQL.
    if (form.ProjectSelection()) {
        form.ProjectSelection()->hooks.ExpandPeriodMacros = [reports](const QString& sql) {
            return reports->ExpandSql(sql);
        };
    }
    return reports;
}

} // namespace tavo
