/*
 * Keeps one table of the exports a report offers, and hands prepared pages to a writer looked up
 * by name in a module loaded at run time. The table gives each command its caption, extension and
 * dialog filter, and the lookup turns a format back into its row. The export itself needs at least
 * one page and a resolved entry point; otherwise it gives false and, if the caller passed a place
 * for it, a Dutch message.
 */
#include "database/reportexport.h"

#include "foundation/programmodule.h"

namespace tavo {

const QList<TReportExportFilter>& ReportExportFilters()
{
    // Built on the first call and kept until the program ends, so row pointers given to callers
    // stay valid.
    static const QList<TReportExportFilter> filters{
        {TReportExportFormat::Pdf, "ActionExportPdf", QStringLiteral("PDF-bestand..."), QStringLiteral("pdf"),
         QStringLiteral("PDF (*.pdf)|*.pdf")},
        {TReportExportFormat::Xlsx, "ActionExportXlsx", QStringLiteral("Excel-werkmap (XLSX)..."),
         QStringLiteral("xlsx"), QStringLiteral("Excel-werkmap (*.xlsx)|*.xlsx")},
        {TReportExportFormat::Xls, "ActionExportXls", QStringLiteral("Excel 97-2003 (XLS)..."),
         QStringLiteral("xls"), QStringLiteral("Excel 97-2003 (*.xls)|*.xls")},
        {TReportExportFormat::Docx, "ActionExportDocx", QStringLiteral("Word-document (DOCX)..."),
         QStringLiteral("docx"), QStringLiteral("Word-document (*.docx)|*.docx")},
        {TReportExportFormat::Csv, "ActionExportCsv", QStringLiteral("CSV-bestand..."), QStringLiteral("csv"),
         QStringLiteral("CSV (*.csv)|*.csv")},
        {TReportExportFormat::Html, "ActionExportHtml", QStringLiteral("HTML-pagina (div)..."),
         QStringLiteral("html"), QStringLiteral("HTML (*.html;*.htm)|*.html;*.htm")},
        {TReportExportFormat::Jpeg, "ActionExportJpeg", QStringLiteral("JPEG-afbeelding..."),
         QStringLiteral("jpg"), QStringLiteral("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg")},
        {TReportExportFormat::Mail, "ActionExportMail", QStringLiteral("Als PDF mailen..."), QString(),
         QString()},
    };
    return filters;
}

const TReportExportFilter* FindReportExportFilter(TReportExportFormat format)
{
    for (const TReportExportFilter& f : ReportExportFilters())
        if (f.format == format)
            return &f;
    return nullptr;
}

bool ExportPreparedReport(const TPreparedReport& report, TReportExportFormat format, const QString& fileName,
                          const QString& title, QString* error)
{
    if (report.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("Rapport bevat geen pagina's");
        return false;
    }
    QString why;
    // The cast is right only while ExportReportFn equals the module function's real signature; the
    // compiler can't check this.
    auto write = reinterpret_cast<ExportReportFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kExportModule), kExportReportSymbol, &why));
    if (!write) {
        if (error)
            *error = QStringLiteral("Exporteren niet beschikbaar: ") + why;
        return false;
    }
    // The module gets the position in TReportExportFormat (Pdf 0, Xlsx 1, up to Mail 7), so
    // reordering the enum changes its meaning there.
    return write(report, static_cast<int>(format), fileName, title, error);
}

} // namespace tavo
