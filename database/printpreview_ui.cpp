// The print preview of the prepared report pages. It is the one part of
// the print reports that needs Qt's print support; a program that does not
// link it loads it as the module "tavoprint.so" when a preview is first shown
// (database/printreport_ui.h).

#include "database/printreport_ui.h"

#include "database/sqlreport.h"
#include "foundation/programmodule.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tavo {

QPrintPreviewDialog* TPrintReports::CreatePreviewDialog(QWidget* parent)
{
    if (PageCount() == 0) {
        ShowTimedMessage(QStringLiteral("Rapport bevat 0 pagina's"));
        return nullptr;
    }
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setDocName(m_reports.ReportTitle);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("ReportPreview"));
    dialog->setWindowTitle(
        QStringLiteral("Rapport: %1 (%2 pagina's)").arg(m_reports.ReportTitle).arg(PageCount()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    const TPreparedReport pages = m_prepared;
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
            [pages](QPrinter* target) { PaintPreparedPages(pages, *target); });
    return dialog;
}

} // namespace tavo

// The module's entry point: the preview of the report's pages, opened.
extern "C" Q_DECL_EXPORT void tavoShowReportPreview(tavo::TPrintReports& reports, QWidget* parent)
{
    if (QPrintPreviewDialog* dialog = reports.CreatePreviewDialog(parent)) {
        dialog->resize(900, 1000);
        dialog->open();
    }
}

namespace {

// Linked into a program or a test, the preview is shown in place; the module
// registers the same entry point when it is loaded.
[[maybe_unused]] const bool kPreviewRegistered = tavo::RegisterProgramModuleSymbol(
    tavo::kPrintModule, tavo::kShowReportPreviewSymbol, reinterpret_cast<void*>(&tavoShowReportPreview));

} // namespace
