#pragma once

// Exports of prepared print-report pages besides the PDF file: spreadsheets
// (XLSX, Excel 97-2003 XLS), a Word document (DOCX), CSV and an HTML page
// whose texts are placed as on paper. The table formats lay the page's texts
// out in rows (one per line on the paper) and columns (one per left edge
// used anywhere in the report). The writers are the module "tavoexport.so",
// loaded the first time a report is exported.

#include "database/printtemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

enum class TReportExportFormat { Pdf, Xlsx, Xls, Docx, Csv, Html, Jpeg, Mail };

struct TReportExportFilter
{
    TReportExportFormat format;
    const char* actionName; // the object name of its command
    QString caption;        // the command's text
    QString extension;      // without the dot; empty: no file is asked
    QString dialogFilter;   // "Naam (*.ext)|*.ext"
};

// Every export of the report's preview, in the order it offers them.
const QList<TReportExportFilter>& ReportExportFilters();
const TReportExportFilter* FindReportExportFilter(TReportExportFormat format);

// Writes the pages in a table or HTML format to the local file `fileName`
// (created or replaced). False with the reason for the user.
bool ExportPreparedReport(const TPreparedReport& report, TReportExportFormat format, const QString& fileName,
                          const QString& title, QString* error = nullptr);

// The module and its entry point.
inline constexpr const char* kExportModule = "tavoexport.so";
inline constexpr const char* kExportReportSymbol = "tavoExportPreparedReport";
using ExportReportFn = bool (*)(const TPreparedReport& report, int format, const QString& fileName,
                                const QString& title, QString* error);

} // namespace tavo
