#pragma once

// Theme pages and feeds of the project portal: the rows of the main grid that
// belong to one theme as a table page with the records' files as icon links,
// and the same rows as an RSS 2.0 feed; both saved into the project's local
// web folder and put on the upload list, with the records' published files.
//
// The generator works on the stream's dataset and the grid's selection as
// bookmarks; the main window hands in what only it knows (the record files of
// the current row, the status line). A row is changed only when its files are
// queued (publication date, document id) or when a document row has no files
// to publish (its publish letter turned to upper case), always through the
// dataset's post.

#include "webportal/portalhtml.h"
#include "webportal/publishrun.h"
#include "webportal/rssfeeds.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QStandardItemModel;

namespace tavo {

class Dataset;
class TUploadList;

// The table template the theme pages use by default.
inline constexpr const char* kThemeTableTemplate = "#tavotable2.html";

// The named table template of the web templates folder when it exists, else
// that folder's "#tavotable.html".
QString TavoTableTemplateFilename(const QString& templatesFolder, const QString& name);

// Streams the generator knows apart.
bool ThemePageDocumentsTab(const QString& tab); // Ingekomen, Uitgegaan, Correspondentie
bool ThemePageDrawingsTab(const QString& tab);  // Tekeningen
bool ThemePageActionsTab(const QString& tab);   // Acties

// The column presets of the publish dialog: every display name of the
// stream's fields, ticked by the stream's option string (a character that is
// not a lower-case letter ticks its position; positions beyond it stay
// ticked); the last two entries are dropped on every stream but the actions.
struct TColumnPreset
{
    QString name;
    bool ticked = true;
};
QList<TColumnPreset> FormDBHtmlColumnPresets(const QString& tab, const QStringList& displayNames);
QStringList TickedColumns(const QList<TColumnPreset>& presets);

// The page and feed names of a theme page: a page named "...index.html" has
// the feed "...rss.xml" beside it and the feed folder made of the feed's name
// with "$" as "/" and "rss.xml" removed ("documenten$brieven$index.html" ->
// "documenten$brieven$rss.xml", "documenten/brieven/"); any other page
// ("...$home.html") has no feed.
struct TThemePageNames
{
    QString page;       // path of the page
    QString feed;       // path of the feed, "" without one
    QString feedFolder; // "" without a feed
};
TThemePageNames ThemePageNames(const QString& localWebFolder, const QString& pageName);

// tab + "$" + theme + "$index.html" (tab + "$home.html" without a theme),
// blanks as "_", lower case; the theme is cleaned as a menu path segment (no
// "..", "/", "\" or ":").
QString LegalisemenuHtmlFilename(const QString& tab, const QString& theme);
// The theme's data file: stream + "_" + theme + ".xml" (stream + ".xml"
// without a theme), blanks as "_", in lower case ("Ingekomen", "Brieven 2")
// -> "ingekomen_brieven_2.xml".
QString LegalisemenuXMLFilename(const QString& tab, const QString& theme);

// Reads a tab-indented web menu (menuacces.txt: one entry per line, its level
// by the leading tabs; UTF-8, else Windows-1252) into the model. False when
// the file cannot be read (the model is then empty).
bool LoadWebmenu(const QString& file, QStandardItemModel& model);
// The menu entry of the theme below the tab's entry: the first entry whose
// text holds the tab name, then from there on (depth first) the first whose
// text holds the theme, both ignoring case; invalid when not found.
QModelIndex WebmenuThemeNode(const QAbstractItemModel& menu, const QString& tab, const QString& theme);
// The local page name of the menu entry whose text is the theme (exactly,
// ignoring case), searched over the top entries and their descendants up to
// the last top entry; "" when there is none.
QString FindWebmenu(const QAbstractItemModel& menu, const QString& theme);

// Everything one generation needs; the caller keeps it for the run.
struct TThemePageRun
{
    Dataset* query = nullptr; // the stream's dataset
    QString tab;              // the stream ("Ingekomen", "Tekeningen", ...)
    QString labelZoek;        // caption of the search label, the title's start
    QString prnr;
    QString projectDescription;
    QString projectText;    // the user's last project as shown (number, blank, description)
    QString localWebFolder; // the project's local web folder, ending in "\"
    TPortalSite site;       // the project's site; its address (Base) has no trailing "/"
    QStringList columns;    // display names of the table's columns, in order
    bool tableFootEnabled = true;
    QString tableTemplateFile; // "" or missing: the built-in page
    TUploadList* upload = nullptr;
    TRssMaker rssMaker; // the feed's author, description and comment address
    // The full paths of the files of the query's current row.
    std::function<QStringList()> recordFiles;
    PublishRunReport* report = nullptr; // the status line and the publishing log (MemoLog)

    // Set by the generator.
    int filesFound = 0;
    int rowsWritten = 0;
};

// Fills the page and the feed with the table and the items of the selected
// rows (bookmarks of run.query), in their order or reversed. Queues the files
// of document and drawing rows under their document ids.
void DBGridSelectedFilesToHTML_XML(TThemePageRun& run, const QList<QByteArray>& selection, bool forwards,
                                   QStringList& page, QStringList& feed, const QString& feedFolder,
                                   const QString& breadcrumb);

// Filters the dataset on the theme with the client-side filter engine: the
// field "aut" on the drawings stream, "thema" elsewhere, holding the theme
// (ignoring case; quotes in the theme are data). An empty theme switches the
// filter off. The number of rows that pass.
int DBFilterSetToTheme(Dataset& query, const QString& tab, const QString& theme);

// Generates, saves and queues one theme page and its feed. `menu` is the
// project's web menu (may be empty). The page path; "" for an empty theme.
// The dataset's filter is left on the theme.
QString PublishThisThemeHtml(TThemePageRun& run, const QAbstractItemModel& menu, const QString& theme,
                             bool forwards, const QString& breadcrumb = {});

// Generates, saves and queues the page (and its feed) of the given rows
// (bookmarks of run.query) under the local page name; the dataset's filter
// is left as it is. The page path; "" when nothing was written.
QString PublishRowsAsThemeHtml(TThemePageRun& run, const QList<QByteArray>& rows, const QString& pageName,
                               bool forwards, const QString& breadcrumb = {});

// The XML data file of every theme (all rows of the dataset's themes when
// `themes` is empty): the dataset filtered on the theme, its rows and shown
// fields saved as a data packet into the local web folder and queued under
// the bare file name. The filter is off afterwards. The files written.
QStringList PublishAllThemesRSS(TThemePageRun& run, const QStringList& themes = {});

// The theme of the current row: the first word of "thema", the author on
// the drawings stream.
QString CurrentRowTheme(const Dataset& query, const QString& tab);

// The distinct first words of the themes of the dataset's rows, in order of
// first appearance.
QStringList DatasetThemes(Dataset& query, const QString& tab);

} // namespace tavo
