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
QStringList ProjectTilesTable(const QStringList& entries,
                              const std::function<QString(const QString& prnr)>& publFolder,
                              QStringList* missing = nullptr);

// The whole overview page: head with the title and the style sheet, the
// breadcrumb bar, the tile table.
QStringList MakeProjectsIndexHtml(const QString& title, const QString& styleSheet, const QString& bar,
                                  const QStringList& entries,
                                  const std::function<QString(const QString& prnr)>& publFolder,
                                  QStringList* missing = nullptr);

// The three overviews of the index root.
enum class TProjectsOverview {
    All,     // "index.html", the projects that are not sleeping
    Current, // "indexcurrent.html", the projects with a status below "X"
    Mine,    // the user name in lower case + ".html", the user's set
};
// The overview's file name in the index root.
QString ProjectsOverviewFileName(TProjectsOverview kind, const QString& userName);
// The filter text the overview puts on the projects table: all projects but
// the sleeping ones (status "z" or "Z"; a project without status stays), the
// ones with a status below "X", or the numbers of the comma-separated set,
// each a quoted literal.
QString ProjectsOverviewFilter(TProjectsOverview kind, const QString& set = QString());
// The breadcrumb bar of the overview: the home button and the links to the
// overviews of all and of the current projects (beside each other in the
// index root, so the links are relative), "Mijn projecten [initials]" on the
// user's own.
QString ProjectsOverviewBar(TProjectsOverview kind, const QString& initials);

// Copies a logo and a panorama into the project folder: the "projectlogo.jpg"
// of the first entry of `publFolder` whose name begins with the text's first
// word, else the default logo of the templates folder; the same for
// "panorama.jpg". An existing file of the project is never replaced. True
// when the folder holds a logo afterwards.
bool ProjectLogoCopy(const QString& text, const QString& folder, const QString& publFolder,
                     const QString& templatesFolder);

// The name of the user's published overview: the e-mail address before "@",
// or the user name when the address has none, in lower case.
QString OverviewOwnerName(const QString& email, const QString& userName);
// The logo page of one project of the user's web overview: its logo
// "<prnr>.jpg" linking to the project site.
QStringList ProjectLogoLinkPage(const QString& prnr, const QString& description, const QString& siteUrl,
                                const QString& styleSheet);

// The user's published overview ("Mijn projecten"): per project its logo
// and text linking to its logo page, all beside each other in one server
// folder ("<prnr>.jpg", "<prnr>.html").
QStringList MyProjectsWebPage(const QStringList& entries, const QString& styleSheet);

} // namespace tavo
