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

namespace {

// What the reports ask of the main window: the record's selected file, the
// chart tab's grid, the mail layer, and the table page templates of the
// office's web templates folder.
class TReportsOfTheWindow : public QObject, public ReportsWindow, public TSqlReportSurroundings
{
public:
    explicit TReportsOfTheWindow(TFormPIndex& form)
        : QObject(&form), TSqlReportSurroundings(form.Settings()), m_form(form)
    {
    }

    QString SelectedFile() const override { return m_form.RecordFileList().CurrentFile(); }
    // The cross table's grid, its tab made when a cross table is shown.
    QTableWidget* CrossTableGrid() override { return m_form.CrossTable(); }
    bool MailReport(const QString& file, const QString& subject, QString* error) override
    {
        TMailRequest mail;
        mail.attachments = file;
        mail.subject = subject;
        return SendTavoMail(mail, error);
    }
    // A report in the free-SQL stream takes the template the publishing
    // commands use now.
    QString CurrentTableTemplate() const override
    {
        const TPortalPublishing* publishing = m_form.Publishing();
        if (publishing && !publishing->TableTemplateFile.isEmpty())
            return publishing->TableTemplateFile;
        return TableTemplateFilename(QString::fromLatin1(kThemeTableTemplate));
    }
    QString TableTemplateFilename(const QString& name) const override
    {
        return TavoTableTemplateFilename(m_form.Paths().GetRootTemplatesWww(), name);
    }

private:
    TFormPIndex& m_form;
};

} // namespace

TReportsUi* InstallReports(TFormPIndex& form)
{
    const TFormPIndex::ReportWidgets widgets = form.ReportsWidgets();
    if (!form.StreamQuery() || !widgets.gridPage)
        return nullptr;
    auto* window = new TReportsOfTheWindow(form);
    auto* reports =
        new TReportsUi(form.Parts(), *form.StreamQuery(), *widgets.gridPage, *window, form.Streams(), &form);
    reports->setObjectName(QStringLiteral("Reports"));
    // It lives as long as the reports that ask it.
    window->setParent(reports);
    reports->Reports().SetSurroundings(window);
    // Report links in the browser are asked about before they run, whatever their source.
    QObject::connect(&form.BrowserPage(), &TBrowserPage::reportLinkClicked, reports, &TReportsUi::ReportLink);
    // A report file previewed runs, when the user says so, into the grid.
    QObject::connect(&form.Preview(), &TPreviewBrowser::sqlReportRequested, reports,
                     [reports](const QString& file) { reports->RunReport(file); });

    // Print reports of the grid's rows: their actions at the end of the menu.
    reports->MakePrintReports(&form);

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
        QObject::connect(form.StreamQuery(), &TStreamQuery::gridAboutToChange, reports,
                         &TReportsUi::DisconnectChart);
    }

    if (QAction* toggle = form.Panels().QueryToolBarAction())
        reports->MakeQueryToolBar(form, toggle, form.Panels().GridSumAction());

    // The project selection's period SQL.
    if (form.ProjectSelection())
        form.ProjectSelection()->SetReports(reports);
    return reports;
}

} // namespace tavo
