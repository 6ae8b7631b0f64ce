#pragma once

// Print reports of the main grid: a template (".fr3" in the templates
// folder, one per stream) laid out over the grid's rows into prepared pages
// that grow run by run until the user shows, prints or exports them, or
// empties them. Drawing is our own (QPainter) to the print preview, a
// printer or a PDF file.

#include "database/printtemplate.h"
#include "database/reportexport.h"
#include "database/sqlreport.h"
#include "database/streamservices.h"

#include <QObject>

class QAction;
class QDialog;
class QPagedPaintDevice;
class QPrintPreviewDialog;
class QWidget;

namespace tavo {

class Dataset;

// Draws pages from..to (0-based, inclusive; -1: the last) on a paged device
// that has not been painted on yet (a printer, the preview's printer, a PDF
// writer); each page takes its own paper size. False when the device could
// not be opened or there are no pages.
bool PaintPreparedPages(const TPreparedReport& report, QPagedPaintDevice& device, int from = 0, int to = -1);
// Writes the pages as a PDF file (created or replaced). False with a reason.
bool ExportPreparedPdf(const TPreparedReport& report, const QString& fileName, QString* error = nullptr);
// Writes the pages as JPEG images of 150 dots per inch: the first page to
// `fileName`, every next one beside it with "_<page>" before the extension.
bool ExportPreparedJpeg(const TPreparedReport& report, const QString& fileName, QString* error = nullptr);

class TPrintReports;

// The print preview's module and its entry point (database/printpreview_ui.cpp).
inline constexpr const char* kPrintModule = "tavoprint.so";
inline constexpr const char* kShowReportPreviewSymbol = "tavoShowReportPreview";
using ShowReportPreviewFn = void (*)(TPrintReports& reports, QWidget* parent);
inline constexpr const char* kShowPreparedPreviewSymbol = "tavoShowPreparedReportPreview";
using ShowPreparedPreviewFn = QDialog* (*)(const TPreparedReport& pages, const QString& title,
                                           QWidget* parent);

// The print preview (with its print button) of prepared pages, opened, from
// the print module; for a program's own lists that have no stream. Null with
// a message when there are no pages or the module cannot be had.
QDialog* ShowPreparedReportPreview(const TPreparedReport& pages, const QString& title, QWidget* parent);
// Its page setup of the notes editor: letter paper with margins of one inch
// until the user changes them, kept for the rest of the run.
inline constexpr const char* kNotesPageSetupSymbol = "tavoNotesPageSetup";
using NotesPageSetupFn = void (*)(QWidget* parent);
// Its print dialog for choosing a printer: true with the chosen printer's
// name when the user accepts; `current` is the printer it starts on.
inline constexpr const char* kChoosePrinterSymbol = "tavoChoosePrinter";
using ChoosePrinterFn = bool (*)(QWidget* parent, const QString& current, QString* chosen);

// What the print reports ask of the window.
class PrintReportWindow
{
public:
    virtual ~PrintReportWindow() = default;
    // The rows a report runs on (the main grid's dataset); nullptr when none.
    virtual Dataset* GridDataset() const = 0;
    // The window the dialogs belong to.
    virtual QWidget* DialogParent() const = 0;
    // Opens a new mail with the file attached (the program's mail layer);
    // false with the reason.
    virtual bool MailReport(const QString& file, const QString& subject, QString* error) = 0;
};

// The templates are those of the templates folder (TPaths); a report file's
// print commands come here once the reports are handed this object
// (TSqlReports::SetPrints).
class TPrintReports : public QObject, public SqlReportPrints
{
    Q_OBJECT
public:
    TPrintReports(const StreamWindowParts& services, TSqlReports& reports, PrintReportWindow& window,
                  QObject* parent = nullptr);

    const TPreparedReport& Prepared() const { return m_prepared; }
    int PageCount() const { return m_prepared.PageCount(); }
    QString CurrentTemplate() const { return m_currentTemplate; }

    // Chooses the current template: a file by its path, or by name in the
    // templates folder (free-SQL stream), or the stream's own template.
    void ReportSetTemplate(const QString& name);
    // Runs the template on the grid's rows; its pages replace (clear) or
    // follow the prepared ones. Always true, as callers expect.
    bool ReportAppend(const QString& templateFile, bool clearLastReport);
    void ReportPreview(const QString& templateFile, bool clearLastReport);
    // One run per distinct value of a field: "<field> <template>".
    void ReportForeach(const QString& argument);
    void SetReportVariable(const QString& name, const QString& value);
    void SetReportTitleSubject(const QString& title, const QString& subject);
    // Empties the prepared pages (asked first when `ask`).
    void ReportReset(bool ask);
    // The print preview of the prepared pages (with its print button); the
    // caller shows it. Null when there are no pages (a message says so).
    QPrintPreviewDialog* CreatePreviewDialog(QWidget* parent);
    void ReportShow();
    // A PDF file of the prepared pages; asks the file name when empty.
    bool ReportSavePdf(const QString& fileName = QString());
    // The prepared pages in one of the export formats; asks the file name
    // when empty. The mail export attaches a PDF file to a new mail.
    bool ReportExport(TReportExportFormat format, const QString& fileName = QString());
    // One command per export format (the preview's "Exporteren" button).
    QList<QAction*> ExportActions() const { return m_exportActions; }
    // A report file's print command.
    void RunCommand(const TReportCommandLine& command);
    void RunPrintCommand(const TReportCommandLine& command) override { RunCommand(command); }
    int PreparedPages() const override { return PageCount(); }

    QAction* ActionReportPreview = nullptr;
    QAction* ActionReportAppend = nullptr;
    QAction* ActionReportShow = nullptr;
    QAction* ActionReportReset = nullptr;
    QAction* ActionReportPdf = nullptr;
    QAction* ActionReportDesigner = nullptr;
    QList<QAction*> Actions() const;
    // The designer of the current template (of the stream's own when none
    // was chosen yet, a new one when it does not exist), modal; a saved
    // template becomes the current one.
    void ReportDesigner();
    // The template the designer opens.
    QString DesignerTemplate() const;
    // Expert commands: the main template over the grid's rows, replacing
    // the pages ("Report Simple"), and the hours report per project, cost
    // code and employee, added to them ("ReportCrossTab"); both shown.
    void ReportQueryTavo();
    void ReportQueryTavoCrossTab();
    QAction* ActionReportSimple = nullptr;
    QAction* ActionReportCrossTab = nullptr;
    QList<QAction*> ExpertActions() const { return {ActionReportSimple, ActionReportCrossTab}; }

private:
    void status(const QString& text);
    QString templatesRoot() const;
    QHash<QString, QString> variableValues() const;

    StreamWindowParts m_services;
    TSqlReports& m_reports;
    PrintReportWindow& m_window;
    TPreparedReport m_prepared;
    TReportTemplate m_template;
    QString m_currentTemplate;
    QHash<QString, QString> m_extraVariables;
    QList<QAction*> m_exportActions;
};

} // namespace tavo
