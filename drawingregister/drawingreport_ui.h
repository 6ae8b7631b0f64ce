#pragma once

// The printed drawing list: the drawings of the list, one line each, under
// a heading with the description and date of the print heading window. The
// office's own report template is used where it exists; otherwise the
// built-in layout.

#include "database/printtemplate.h"

#include <QString>

namespace tavo {

class Dataset;

// The office's template of the drawing list, in the templates folder.
inline constexpr const char* kDrawingReportTemplate = "K:\\Appdata\\Sjablonen\\tavoFR.fr3";

// The built-in layout: the title ("Titel"), the subject ("Onderwerp"), the
// column heads of the drawing list and a line per drawing, page numbers.
TReportTemplate DrawingListReport();

// The template file when it exists and reads; otherwise the built-in layout
// (a template that does not read is reported in `AReason`).
TReportTemplate DrawingReportTemplate(const QString& AFile, QString* AReason = nullptr);

// Pages of the template over every row of the drawing list.
TPreparedReport PrepareDrawingReport(const TReportTemplate& ALayout, Dataset& ATek, const QString& ATitle,
                                     const QString& ASubject);

} // namespace tavo
