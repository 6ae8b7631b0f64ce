// The print preview of the prepared report pages (and the notes editor's
// page setup). It is the one part of the print reports that needs Qt's print
// support; a program that does not link it loads it as the module
// "tavoprint.so" when a preview is first shown (database/printreport_ui.h).

#include "database/printreport_ui.h"

#include "database/sqlreport.h"
#include "foundation/programmodule.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"

#include <QIcon>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

namespace tavo {

namespace {

// The preview of a copy of the pages; it deletes itself and its printer.
QPrintPreviewDialog* previewDialog(const TPreparedReport& pages, const QString& title, QWidget* parent)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setDocName(title);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("ReportPreview"));
    dialog->setWindowTitle(QStringLiteral("Rapport: %1 (%2 pagina's)").arg(title).arg(pages.PageCount()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [pages](QPrinter* target) { PaintPreparedPages(pages, *target); });
    return dialog;
}

} // namespace

QPrintPreviewDialog* TPrintReports::CreatePreviewDialog(QWidget* parent)
{
    if (PageCount() == 0) {
        ShowTimedMessage(QStringLiteral("Rapport bevat 0 pagina's"));
        return nullptr;
    }
    QPrintPreviewDialog* dialog = previewDialog(m_prepared, m_reports.ReportTitle, parent);
    // The export formats beside the preview's own print button.
    if (auto* tools = dialog->findChild<QToolBar*>()) {
        auto* button = new QToolButton(tools);
        button->setObjectName(QStringLiteral("ButtonExport"));
        button->setText(QStringLiteral("Exporteren"));
        button->setToolTip(QStringLiteral("Het rapport exporteren of mailen"));
        button->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        menu->addActions(ExportActions());
        button->setMenu(menu);
        tools->addSeparator();
        tools->addWidget(button);
    }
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

// The second entry point: the preview of pages a program prepared itself.
extern "C" Q_DECL_EXPORT QDialog* tavoShowPreparedReportPreview(const tavo::TPreparedReport& pages,
                                                                const QString& title, QWidget* parent)
{
    QPrintPreviewDialog* dialog = tavo::previewDialog(pages, title, parent);
    dialog->resize(900, 1000);
    dialog->open();
    return dialog;
}

// The module's page setup of the notes editor.
extern "C" Q_DECL_EXPORT void tavoNotesPageSetup(QWidget* parent)
{
    // Letter paper with margins of one inch, as the notes were always set up.
    static QPrinter printer;
    static bool initialised = false;
    if (!initialised) {
        printer.setPageSize(QPageSize(QSizeF(8.5, 11.0), QPageSize::Inch));
        printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
        initialised = true;
    }
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

// The module's printer choice of the print list.
extern "C" Q_DECL_EXPORT bool tavoChoosePrinter(QWidget* parent, const QString& current, QString* chosen)
{
    QPrinter printer;
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (chosen)
        *chosen = printer.printerName();
    return true;
}

namespace {

// Linked into a program or a test, the preview is shown in place; the module
// registers the same entry points when it is loaded.
[[maybe_unused]] const bool kPreviewRegistered = tavo::RegisterProgramModuleSymbol(
    tavo::kPrintModule, tavo::kShowReportPreviewSymbol, reinterpret_cast<void*>(&tavoShowReportPreview));
[[maybe_unused]] const bool kPreparedPreviewRegistered =
    tavo::RegisterProgramModuleSymbol(tavo::kPrintModule, tavo::kShowPreparedPreviewSymbol,
                                      reinterpret_cast<void*>(&tavoShowPreparedReportPreview));
[[maybe_unused]] const bool kChoosePrinterRegistered = tavo::RegisterProgramModuleSymbol(
    tavo::kPrintModule, tavo::kChoosePrinterSymbol, reinterpret_cast<void*>(&tavoChoosePrinter));
[[maybe_unused]] const bool kPageSetupRegistered = tavo::RegisterProgramModuleSymbol(
    tavo::kPrintModule, tavo::kNotesPageSetupSymbol, reinterpret_cast<void*>(&tavoNotesPageSetup));

} // namespace
