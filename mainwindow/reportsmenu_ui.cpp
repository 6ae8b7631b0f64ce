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
    QObject::connect(&form.BrowserPage(), &TBrowserPage::reportLinkClicked, reports,
                     [reports](const QString& url) { reports->ReportLink(url); });
    // A report file previewed runs, when the user says so, into the grid.
    QObject::connect(&form.Preview(), &TPreviewBrowser::sqlReportRequested, reports,
                     [reports](const QString& file) { reports->RunReport(file); });
    reports->SelectedFile = [&form] { return form.RecordFileList().CurrentFile(); };
    // Table pages from the office's templates in the web templates folder;
    // a report in the free-SQL stream takes the one the publishing commands
    // use now.
    reports->Reports().hooks.TableTemplateFilename = [&form](const QString& name) {
        return TavoTableTemplateFilename(form.Paths().GetRootTemplatesWww(), name);
    };
    reports->Reports().hooks.CurrentTableTemplate = [&form] {
        const TPortalPublishing* publishing = form.Publishing();
        if (publishing && !publishing->TableTemplateFile.isEmpty())
            return publishing->TableTemplateFile;
        return TavoTableTemplateFilename(form.Paths().GetRootTemplatesWww(),
                                         QString::fromLatin1(kThemeTableTemplate));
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
            QObject::connect(form.Streams(), &TStreams::calendarPanelRequested, pane,
                             [widgets, pane] { widgets.navBar->setCurrentWidget(pane); });
    }

    // The chart tab: its buttons when the tab is made, the chart below the
    // grid when first needed.
    if (QWidget* tab = widgets.chartTab) {
        form.WithChartTab(
            [reports](QWidget* page, QTableWidget* grid) { reports->FillChartTab(page, grid); });
        reports->AttachChart(tab, widgets.pages);
        // A stream query lets the chart go of its old rows.
        if (form.StreamQuery())
            QObject::connect(form.StreamQuery(), &TStreamQuery::gridAboutToChange, reports,
                             [reports] { reports->DisconnectChart(); });
    }

    if (QAction* toggle = form.Panels().QueryToolBarAction())
        reports->MakeQueryToolBar(form, toggle, form.Panels().GridSumAction());

    // The project selection's period SQL.
    if (form.ProjectSelection()) {
        form.ProjectSelection()->hooks.ExpandPeriodMacros = [reports](const QString& sql) {
            return reports->ExpandSql(sql);
        };
    }
    return reports;
}

} // namespace tavo
