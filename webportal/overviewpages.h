#pragma once

// The visual overviews of the office's projects: a page of project tiles,
// each the project's logo with its number and description, five to a row,
// in the index root ("index.html" for all projects).

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

// One tile: the logo of the project's publication folder with its number
// and description. Texts are escaped; the folder's "\" become "/".
QString ProjectTileHtml(const QString& prnr, const QString& description, const QString& folder);

// The tile table of the entries ("prnr description"), five to a row; every
// row is closed, the last one too, so the page stays well-formed. The
// entries whose project has no publication folder go to `missing`.
QStringList ProjectTilesTable(const QStringList& entries, const std::function<QString(const QString& prnr)>& publFolder,
                              QStringList* missing = nullptr);

// The whole overview page: head with the title and the style sheet, the
// breadcrumb bar, the tile table.
QStringList MakeProjectsIndexHtml(const QString& title, const QString& styleSheet, const QString& bar,
                                  const QStringList& entries,
                                  const std::function<QString(const QString& prnr)>& publFolder,
                                  QStringList* missing = nullptr);

} // namespace tavo
