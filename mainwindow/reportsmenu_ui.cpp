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
    QAction* toggle = form.findChild<QAction*>(QStringLiteral("ActionToolBarQuery"));
    if (!toggle)
        return;
    auto* tools = new QToolBar(QStringLiteral("QueryTools"), &form);
    tools->setObjectName(QStringLiteral("ToolBarQuery"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (QAction* sum = form.findChild<QAction*>(QStringLiteral("ActionDBGridSelectedSum")))
        tools->addAction(sum);
    tools->addActions(
        {reports.ActionCrosstableDefault, reports.ActionCrosstableAverage, reports.ActionCrosstableVert});
    if (QAction* chart = reports.findChild<QAction*>(QStringLiteral("ActionChart")))
        tools->addAction(chart);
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
    reports->Reports().hooks.TreeviewFilesAddFile = [&form](const QString& file) {
        form.RecordFileList().TreeviewFilesAddFile(file);
    };
    reports->SelectedFile = [&form] { return form.RecordFileList().CurrentFile(); };
    reports->Reports().hooks.ShowBrowserText = [&form](const QString& html) {
        form.BrowserPage().WebBrowserMainshowText(html);
    };
    // Table pages from the office's templates in the web templates folder;
    // a report in the free-SQL stream takes the one the publishing commands
    // use now.
    reports->Reports().hooks.TableTemplateFilename = [](const QString& name) {
        return TavoTableTemplateFilename(GetRootTemplatesWww(), name);
    };
    reports->Reports().hooks.CurrentTableTemplate = [&form] {
        const auto* publishing = form.findChild<TPortalPublishing*>();
        if (publishing && !publishing->TableTemplateFile.isEmpty())
            return publishing->TableTemplateFile;
        return TavoTableTemplateFilename(GetRootTemplatesWww(), QString::fromLatin1(kThemeTableTemplate));
    };

    // Print reports of the grid's rows: their actions at the end of the menu.
    auto* print = new TPrintReports(form.Parts(), reports->Reports(), &form);
    print->setObjectName(QStringLiteral("PrintReports"));
    print->GridDataset = [widgets] { return widgets.gridPage->GridDataset(); };
    print->DialogParent = [&form]() -> QWidget* { return &form; };
    print->MailReport = [](const QString& file, const QString& subject, QString* error) {
        TMailRequest mail;
        mail.attachments = file;
        mail.subject = subject;
        return SendTavoMail(mail, error);
    };
    reports->Reports().hooks.PrintReportCommand = [print](const TReportCommandLine& c) {
        print->RunCommand(c);
    };
    reports->Reports().hooks.PreparedPages = [print] { return print->PageCount(); };
    reports->PrintActions = print->Actions();
    reports->ExpertPrintActions = print->ExpertActions();

    // The menu, before "&Help".
    QMenuBar* bar = form.menuBar();
    QMenu* menu = reports->CreateMenu(bar);
    QAction* before = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QLatin1String("&Help"))
            before = a;
    bar->insertMenu(before, menu);

    // The period panel in the "Kalender" pane.
    if (QWidget* pane = widgets.navBar
                            ? widgets.navBar->findChild<QWidget*>(QStringLiteral("AdvNavBarPanelKalender"))
                            : nullptr) {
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

    // The chart tab: its buttons when the tab is made; the chart below the
    // grid made when first needed (the tab shown, a cross table built, a
    // report file's chart command), from its own module: a run without a
    // chart never loads Qt Charts.
    if (QWidget* tab = widgets.chartTab) {
        form.WithChartTab([reports](QWidget* page, QTableWidget* grid) {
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
            QObject::connect(cross, &QPushButton::clicked, reports,
                             [reports] { reports->BtnCrosstableClick(); });
            // Rows and columns swapped, and the chart drawn from the swapped
            // grid (not built again from the rows, which would undo it).
            QObject::connect(transpose, &QPushButton::clicked, reports, [grid, reports] {
                StringGridData data = StringGridFromTable(*grid);
                StringGridTranspose(data);
                StringGridToTable(data, *grid);
                // The table as built turns with it.
                const TCrossTableBuilt built = reports->LastCrossTableBuilt;
                reports->LastCrossTableBuilt = {built.cols, built.rows};
                if (reports->CrossTableShown)
                    reports->CrossTableShown(reports->LastCrossTableBuilt);
            });
        });
        auto commands = std::make_shared<TChartPanelCommands>();
        auto chartPanel = [widgets, tab, reports, commands, &form]() -> TChartPanelCommands* {
            QTableWidget* crossTable = form.CrossTable();
            auto* box = qobject_cast<QBoxLayout*>(tab->layout());
            if (!crossTable || !box)
                return nullptr;
            if (tab->findChild<QWidget*>(QStringLiteral("ChartPanel"), Qt::FindDirectChildrenOnly))
                return commands.get();
            if (tab->findChild<QLabel*>(QStringLiteral("ChartPanelError"), Qt::FindDirectChildrenOnly))
                return nullptr;
            TChartPanelSetup setup;
            setup.Reports = &reports->Reports();
            setup.GridDataset = [widgets] { return widgets.gridPage->GridDataset(); };
            setup.StreamLabel = [&form] { return form.Panels().StreamLabel(); };
            setup.Userinfo = [&form](const QString& text) { form.Status().Userinfo(text); };
            setup.ExpandMacros = [reports](const QString& text) { return reports->ExpandText(text); };
            setup.ValueFieldNames = [widgets] {
                QStringList names;
                if (TDBGrid* grid = widgets.gridPage->DBGrid1)
                    OptionLettersToFieldNames(grid, DBGridNumericLetters(grid), names);
                return names;
            };
            QString error;
            QWidget* chart = CreateChartPanel(crossTable, tab, setup, *commands, &error);
            if (!chart) {
                auto* label = new QLabel(QStringLiteral("Grafiek niet beschikbaar: ") + error, tab);
                label->setObjectName(QStringLiteral("ChartPanelError"));
                label->setWordWrap(true);
                box->addWidget(label);
                return nullptr;
            }
            box->addWidget(chart, 1);
            return commands.get();
        };
        // A stream query lets the chart go of its old rows (only a
        // chart already made; none is made for it).
        if (form.StreamQuery())
            form.StreamQuery()->hooks.ChartDisconnect = [commands] {
                if (commands->Disconnect)
                    commands->Disconnect();
            };
        reports->CrossTableShown = [chartPanel](TCrossTableBuilt built) {
            if (TChartPanelCommands* chart = chartPanel())
                chart->CrossTableShown(built.rows, built.cols);
        };
        reports->VerticalTableShown = [chartPanel] {
            if (TChartPanelCommands* chart = chartPanel())
                chart->VerticalTableShown();
        };
        reports->Reports().hooks.ChartCommand = [chartPanel](const TReportCommandLine& c,
                                                             const QString& folder) {
            if (TChartPanelCommands* chart = chartPanel())
                chart->RunCommand(c, folder);
        };
        if (widgets.pages)
            QObject::connect(widgets.pages, &QTabWidget::currentChanged, reports, [widgets, tab, chartPanel] {
                if (widgets.pages->currentWidget() == tab)
                    chartPanel();
            });
        auto* showChart = new QAction(QStringLiteral("Grafiek"), reports);
        showChart->setObjectName(QStringLiteral("ActionChart"));
        showChart->setToolTip(QStringLiteral("De kruistabel en de grafiek tonen"));
        QObject::connect(showChart, &QAction::triggered, reports, [widgets, tab] {
            widgets.pages->setTabVisible(widgets.pages->indexOf(tab), true);
            widgets.pages->setCurrentWidget(tab);
        });
        reports->PrintActions.prepend(showChart);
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
