#pragma once

// Small routines on names, addresses and paths that the settings records and
// the programs share: placeholders, classifying and taking apart web
// addresses and mirror names, cleaning the texts of tab-indented trees, and
// showing a settings section in a string grid. Each is a pure function of
// its arguments unless its comment says otherwise.

#include "foundation/stringgrid.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace tavo {

// ---- deployment setting ----

// Environment variable that gives the domain of the maker's project portal
// ("example.com"); there is no built-in host.
inline constexpr const char* kMakerPortalDomainVariable = "TAVO_MAKER_PORTAL_DOMAIN";

// The domain of the maker's project portal: the value set with
// SetMakerPortalDomain, else the environment variable above, else "".
QString MakerPortalDomain();
// Sets the domain for this run; an empty text falls back to the environment.
void SetMakerPortalDomain(const QString& ADomain);

// ---- names and addresses ----

// "#" + the name with its ASCII letters in upper case + "#": "prnr" gives
// "#PRNR#".
QString FieldPlaceholder(const QString& AName);

// At least 5 characters, the first four "HTTP" in any case.
bool IsHttpUrl(const QString& AText);
// Holds "//", ":\" or two backslashes in a row.
bool IsPathOrUrl(const QString& AText);
// Holds "bimvision://" in any case (the address scheme of the BIM Vision
// viewer).
bool IsBimvisionUrl(const QString& AText);
// Holds "." + MakerPortalDomain() + "/" (exact case) and "/docs/". Without a
// configured domain no address is the maker's.
bool IsMakerDocsUrl(const QString& AAddress);

// The address before its first "?", then before its first "#"; an address
// without them unchanged.
QString UrlStripQueryAndFragment(const QString& AAddress);
// The list becomes the parameters of the address's query (after the first
// "?", up to a "#"), one "name=value" entry per "&"-separated part, as they
// stand (no decoding). An address without a query empties the list; a
// trailing "&" gives an empty last entry.
void UrlParamsToStrings(const QString& AAddress, QStringList& AStrings);

// Every blank becomes "_", then the text in lower case.
QString SpacesToUnderscoreLower(const QString& AText);
// Every "/" becomes "$", then the text in lower case: the name of a file of
// the local web mirror.
QString UrlToFilenamePart(const QString& AText);
// Every "$" of the path becomes "/"; AFolder := the part before the last "/"
// ("" when there is none), APath := the part after it (the whole text when
// there is none). "docs$2024$plan.pdf" gives "docs/2024" and "plan.pdf".
void SplitDollarPath(QString& APath, QString& AFolder);

// ---- tree texts ----

// The leading tabs of the text (the node's level in a tab-indented tree
// file) stay; after them every character outside the codes 32..126 is
// removed (tabs, line breaks, accented and other non-ASCII characters).
QString CleanTreeNodeText(const QString& AText);
// Replaces the display text of every item of the model, parents before their
// children and siblings in order, by CleanTreeNodeText of it.
void TreeViewCleanTexts(QAbstractItemModel& ATree);

// ---- grids ----

// The header row of CloudsSectionToGrid.
inline constexpr const char* kCloudsSectionGridHeader = "Naam;Padformule;Drive;Tavopad;ImageIndex;Actief";

// Cuts the text at ";" (CutField) into the cells of the row from column 0 on;
// the grid gains a column for every field beyond its last column. The cells
// after the last field, up to and including the last column, are emptied.
void GridRowFromText(StringGridData& AGrid, int ARow, const QString& AText);

// Shows a section of a plain ini file in the grid: row 0 the header
// kCloudsSectionGridHeader, then one row per "key=value" line of the section
// below the fixed rows, each "=" a column separator (also one inside the
// value); the row count becomes the number of lines + the fixed rows; the
// columns are sized to their texts (cellWidth measures a text in pixels, a
// rough measure when none is given). A missing file or section gives the
// header alone.
void CloudsSectionToGrid(StringGridData& AGrid, const QString& AFilename, const QString& ASection,
                         const TextWidthFunction& cellWidth = {});

} // namespace tavo
