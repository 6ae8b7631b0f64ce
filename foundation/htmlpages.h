#pragma once

// Page heads and whole pages written into a caller's page buffer. Titles,
// labels, list items, node names and grid cells are data and are escaped;
// see html.h for the rule. Unused arguments are kept so that every caller
// passes the same arguments on every platform.

#include "foundation/html.h"
#include "foundation/stringgrid.h"

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QStringList>

namespace tavo {

// HTML5 head with the outside style sheets first (portal and dataset pages).
// A second argument holding "<style>" is an inline style block, written raw;
// otherwise it is the address of a style sheet.
void HtmlHead5Bootstrap(const QString& title, const QString& styleSheetOrBlock, QStringList& html);
// HTML5 head with a charset line (report, menu, breadcrumb and version pages).
void HtmlHead(const QString& title, const QString& styleSheet, QStringList& html);
void HtmlPageBegin(const QString& title, const QString& styleSheet, QStringList& html);
void HtmlPageStart(const QString& title, const QString& styleSheet, QStringList& html);
// The body text is HTML; the caller adds the page end.
void HtmlPageWithBody(const QString& title, const QString& bodyText, const QString& styleSheet,
                      QStringList& html);
void HtmlSimplePage(const QString& styleSheet, const QString& bodyLine, const QString& unused,
                    QStringList& html);
void HtmlMyProjectsPage(const QString& styleSheet, const QStringList& unusedList, const QString& unusedTarget,
                        QStringList& html);
void HtmlRedirectPage(const QString& title, const QString& styleSheet, const QString& websiteUrl,
                      QStringList& html);
// Replaces the buffer by the report page with the placeholders #TITLE#,
// #TAVODIVCREATED#, #TAVOIMAGE# and #TAVOTABLEGRID#.
void HtmlReportTemplate(QStringList& html);

void HtmlFramesetHead(const QString& styleSheet, const QString& title, QStringList& html);
void HtmlFramesetCols(const QString& width, const QString& name1, const QString& source1,
                      const QString& name2, const QString& source2, QStringList& html);
void HtmlFramesetRows(const QString& height, const QString& unused, const QString& menuSource,
                      const QString& name2, const QString& source2, QStringList& html);

// The menu of the tree's top-level nodes (the rows under the root, column 0),
// three buttons to a row.
void HtmlMenuPageFromTree(const QString& styleSheet, const QString& unused, const QString& title,
                          const QAbstractItemModel& tree, const QString& targetFrame, const QString& unused2,
                          QStringList& html);
// The "Versiebeheer" page of the leaf nodes from startNode and its next
// siblings on, nine cells to a row. Returns the number of rows written.
int HtmlVersionPageFromTree(const QString& styleSheet, const QString& unused, const QString& unused2,
                            const QAbstractItemModel& tree, const QModelIndex& startNode,
                            const QString& targetFrame, const QString& unused3, QStringList& html);
void HtmlBreadcrumbPage(const QString& styleSheet, const QString& label, const QStringList& items,
                        const QString& targetFrame, const QString& linkPrefix, QStringList& html);
void HtmlLogoBarPage(const QString& styleSheet, const QString& label, const QStringList& items,
                     const QString& targetFrame, const QString& linkPrefix, QStringList& html);

// Appends a DataTables table of a string grid. headerRows rows on top and footerRows rows at the bottom get a
// section each; the rows between share one body. Columns 1..leftColumns are
// left-aligned, the last rightColumns right-aligned, any other column
// right-aligned when its option letter (position column + 1) is upper case.
void StringGridToHtmlTable(const QString& unused, const QString& unused2, const StringGridData& grid,
                           QStringList& html, int leftColumns, int rightColumns, int headerRows,
                           int footerRows, const QString& optionLetters);

// Saves the buffer as UTF-8 (with byte-order mark, CR LF line ends) to a
// file named in Windows form. On failure the user is warned ("Could not
// save:" and the file name) and false is returned; nothing is thrown.
bool SaveHtmlUtf8(const QString& fileName, const QStringList& html);

} // namespace tavo
