/*
 * Turns the rows of one theme into a table page with an RSS feed, or into an XML data file, in the
 * local web folder and queues them for upload. PublishThisThemeHtml takes the page name from the
 * menu, filters the dataset and hands the bookmarks of the remaining rows to
 * PublishRowsAsThemeHtml, which has DBGridSelectedFilesToHTML_XML build page and feed before it
 * saves them. PublishAllThemesRSS goes its own way, filtering and exporting theme by theme. The
 * filter must be set before bookmarks are collected, because they are read from the filtered view.
 */
#include "webportal/themepages.h"

#include "foundation/datasetexport.h"
#include "foundation/datasetroutines.h"
#include "foundation/files.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/userlog.h"
#include "ftppublisher/uploadlist.h"
#include "platform/codepage.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "settings/programlog.h"
#include "settings/tavorows.h"
#include "webportal/portalhtml.h"
#include "webportal/rssfeeds.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardItemModel>

#include <optional>

namespace tavo {

namespace {

// One letter per column position; FormDBHtmlColumnPresets looks only at its case, and lower case
// leaves the column unticked. On a documents tab positions 2, 3, 5, 6, 10, 11 and 12, counted from
// 0, start unticked. A tab not listed gives an empty string, which ticks everything.
QString optionString(const QString& tab)
{
    if (tab == QLatin1String("Projecten") || ThemePageActionsTab(tab))
        return QStringLiteral("ABCDEFGH");
    if (ThemePageDocumentsTab(tab))
        return QStringLiteral("ABcdEfgHIJklm");
    if (ThemePageDrawingsTab(tab))
        return QStringLiteral("abCDeFGHIJKLmn");
    return {};
}

// The status is compared trimmed and in upper case, so " p" gives "statep" too. Any other status
// gives an empty string, and thisRowToHtml then writes the row without a class attribute.
QString rowClass(const QString& status)
{
    const QString s = status.trimmed().toUpper();
    if (s == QLatin1String("P"))
        return QStringLiteral("statep");
    if (s == QLatin1String("C"))
        return QStringLiteral("statec");
    if (s == QLatin1String("D"))
        return QStringLiteral("stated");
    if (s == QLatin1String("V"))
        return QStringLiteral("statev");
    if (s == QLatin1String("-"))
        return QStringLiteral("state-");
    return {};
}

// Returns the name as the dataset spells it. Without such a field the result is still "docid", so
// DatasetRecordGuid can be handed a name the dataset lacks.
QString guidField(const Dataset& query)
{
    for (const QString& name : {QStringLiteral("DocID"), QStringLiteral("docid")})
        if (const Field* f = query.FindField(name))
            return f->FieldName();
    return QStringLiteral("docid");
}

// The record's files are published under its document id: the copy on the
// server is named by the bare GUID and the file's extension in lower case.
void publishPrepare(TThemePageRun& run, const QString& file, const QString& guid)
{
    LogLine(QStringLiteral(",PublishPrepare"));
    LogLine(file + QStringLiteral("-PublishPrepare->") + guid + FileExtPart(file).toLower());
    // Only the server name gets the lower-case extension; the local path is queued as it stands.
    // Without an upload list the call just logs.
    if (run.upload)
        run.upload->UploadlistAdd(file, guid + FileExtPart(file).toLower());
}

// A row with nothing to publish keeps its publish letter in upper case,
// posted at once.
void publishLetterUpper(Dataset& query)
{
    const Field* field = query.FindField(QStringLiteral("p"));
    if (!field)
        return;
    const QString letter = field->AsString();
    // An empty field, a "-" and an upper-case letter equal their own upper case, so these rows are
    // not posted and a second run writes nothing new.
    if (letter == letter.toUpper())
        return;
    // Edit is called only from browse state. A row already being edited is used as it is, and the
    // Post below then saves its other pending changes as well.
    if (query.State() == DatasetState::Browse && !query.Edit())
        return;
    query.FieldByName(QStringLiteral("p"))->SetValue(letter.toUpper());
    // A refused Post is cancelled so that the dataset does not stay in edit state when the loop
    // moves to the next bookmark.
    if (!query.Post())
        query.Cancel();
}

// The files a row publishes: a document by its publication letter ("P" or
// "X"), a drawing unless its letter is empty or "-".
QStringList rowFiles(TThemePageRun& run)
{
    if (!run.recordFiles)
        return {};
    // Lower-casing makes "P" and "p" equal, so a letter raised by publishLetterUpper in an earlier
    // run still lets the row publish once it has files.
    const QString p = (*run.query).FieldText(QStringLiteral("p")).trimmed().toLower();
    if (ThemePageDocumentsTab(run.tab) && p != QLatin1String("p") && p != QLatin1String("x"))
        return {};
    if (ThemePageDrawingsTab(run.tab) && (p.isEmpty() || p == QLatin1String("-")))
        return {};
    return run.recordFiles();
}

// One row of the table (none for a document or drawing whose letter is "-")
// and its feed items.
void thisRowToHtml(TThemePageRun& run, QStringList& table, QStringList& items, const QString& feedFolder)
{
    LogLine(QStringLiteral("ThisRowToHtml"));
    Dataset& query = *run.query;
    const bool filesTab = ThemePageDocumentsTab(run.tab) || ThemePageDrawingsTab(run.tab);
    const QStringList files = filesTab ? rowFiles(run) : QStringList();

    TRssRowContext rss;
    rss.tab = run.tab;
    rss.feedFolder = run.site.Base();
    rss.maker = run.rssMaker;
    // The files are fetched once and serve both the table cell and the feed. The lambda refers to
    // the local list, so rss must not outlive this call.
    rss.recordFiles = [&files] { return files; };
    Q_UNUSED(feedFolder);

    // A "-" keeps the row out of the table and out of rowsWritten. DoRssRow is still called for
    // it, with an empty file list, since rowFiles turns "-" away on both kinds of tab.
    const bool leftOut = filesTab && query.FieldText(QStringLiteral("p")).trimmed() == QLatin1String("-");
    if (!leftOut) {
        const QString cls = rowClass(query.FieldText(QStringLiteral("s")));
        table << (cls.isEmpty() ? QStringLiteral("  <tr>") : QStringLiteral("  <tr class=\"%1\">").arg(cls));
        for (const QString& caption : run.columns) {
            const QString name = FieldNameByDisplayName(query, caption);
            // A caption without a matching field still gets a cell; otherwise the cells after it
            // would slide under the wrong headings.
            table << (name.isEmpty() ? QStringLiteral("    <td class=left>&nbsp;</td>")
                                     : QStringLiteral("    ") + HtmlTdField(query, name));
        }
        // The file cell belongs to the blank heading that DBGridSelectedFilesToHTML_XML adds on
        // the same tabs, so the two conditions must stay equal.
        if (filesTab) {
            if (files.isEmpty()) {
                table << QStringLiteral("<td>&nbsp;</td>");
                publishLetterUpper(query);
            } else {
                TTavoDocPub::SetPubDate(query, QDateTime::currentDateTime());
                // The GUID has to be known before the files are queued, because it is the name
                // they get on the server.
                const QString guid = DatasetRecordGuid(query, guidField(query));
                for (const QString& file : files)
                    publishPrepare(run, file, guid);
                TFileIconContext context;
                context.site = run.site;
                context.query = &query;
                context.documentTab = ThemePageDocumentsTab(run.tab);
                table << FilesToHtmlCells(context, QStringLiteral("/images/"), run.localWebFolder, files);
            }
            run.filesFound += int(files.size());
        }
        table << QStringLiteral("  </tr>");
        ++run.rowsWritten;
    }
    DoRssRow(items, query, rss);
}

// Lists an entry before its children, looking at column 0 only. findFrom depends on this order:
// what follows an entry is first its descendants, then the rest of the menu below it.
void depthFirst(const QAbstractItemModel& menu, const QModelIndex& parent, QList<QModelIndex>& order)
{
    for (int r = 0; r < menu.rowCount(parent); ++r) {
        const QModelIndex i = menu.index(r, 0, parent);
        order << i;
        depthFirst(menu, i, order);
    }
}

// From the start entry onward in depth-first order, the first entry whose
// text holds the text (ignoring case).
QModelIndex findFrom(const QAbstractItemModel& menu, const QModelIndex& start, const QString& text)
{
    QList<QModelIndex> order;
    depthFirst(menu, QModelIndex(), order);
    // indexOf gives -1 for an invalid start, and the max turns that into a search from the top.
    // The start entry is tested too, and the search runs on past its descendants, so a match may
    // lie under a later top entry.
    for (qsizetype i = std::max<qsizetype>(0, order.indexOf(start)); i < order.size(); ++i)
        if (order[i].data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive))
            return order[i];
    return {};
}

// Compares the whole text, where findFrom accepts a part of it, and searches an entry's
// descendants before its next sibling.
QModelIndex findExact(const QAbstractItemModel& menu, const QModelIndex& parent, const QString& text)
{
    for (int r = 0; r < menu.rowCount(parent); ++r) {
        const QModelIndex i = menu.index(r, 0, parent);
        if (i.data(Qt::DisplayRole).toString().compare(text, Qt::CaseInsensitive) == 0)
            return i;
        if (QModelIndex found = findExact(menu, i, text); found.isValid())
            return found;
    }
    return {};
}

} // namespace

// The comparison is exact, capitals included, so "ingekomen" is not a documents tab. The answer
// decides the default ticks, the publish-letter rule and the extra file cell.
bool ThemePageDocumentsTab(const QString& tab)
{
    return tab == QLatin1String("Ingekomen") || tab == QLatin1String("Uitgegaan") ||
           tab == QLatin1String("Correspondentie");
}

// Besides the file handling, this switches the theme field from "thema" to "aut" in
// DBFilterSetToTheme, CurrentRowTheme and DatasetThemes.
bool ThemePageDrawingsTab(const QString& tab)
{
    return tab == QLatin1String("Tekeningen");
}

bool ThemePageActionsTab(const QString& tab)
{
    return tab == QLatin1String("Acties");
}

QList<TColumnPreset> FormDBHtmlColumnPresets(const QString& tab, const QStringList& displayNames)
{
    QList<TColumnPreset> presets;
    const QString options = optionString(tab);
    for (int i = 0; i < displayNames.size(); ++i) {
        TColumnPreset preset;
        preset.name = displayNames[i];
        // The length test has to come first, as it keeps the index in range. With "ABCDEFGH" the
        // ninth name is ticked by that test alone.
        preset.ticked = i >= options.size() || !options[i].isLower();
        presets << preset;
    }
    if (!ThemePageActionsTab(tab))
        presets = presets.mid(0, std::max<qsizetype>(0, presets.size() - 2));
    return presets;
}

QStringList TickedColumns(const QList<TColumnPreset>& presets)
{
    QStringList columns;
    for (const TColumnPreset& p : presets)
        if (p.ticked)
            columns << p.name;
    return columns;
}

TThemePageNames ThemePageNames(const QString& localWebFolder, const QString& pageName)
{
    TThemePageNames names;
    names.page = JoinPath(localWebFolder, pageName);
    // This test alone decides whether there is a feed. When it fails, feed and feedFolder stay
    // empty, and PublishRowsAsThemeHtml takes the empty feed path as the sign to save and queue
    // only the page.
    if (names.page.contains(QStringLiteral("index.html"))) {
        names.feed = names.page;
        names.feed.replace(QStringLiteral("index.html"), QStringLiteral("rss.xml"));
        QString feedName = pageName;
        feedName.replace(QStringLiteral("index.html"), QStringLiteral("rss.xml"));
        names.feedFolder = feedName.replace(u'$', u'/').remove(QStringLiteral("rss.xml"));
    }
    return names;
}

QString TavoTableTemplateFilename(const QString& templatesFolder, const QString& name)
{
    const QString named = JoinPath(templatesFolder, name);
    if (QFileInfo::exists(LocalPath(named)))
        return named;
    // The fallback is returned without a check that it exists. A run given a template that cannot
    // be opened uses the built-in frame.
    return JoinPath(templatesFolder, QStringLiteral("#tavotable.html"));
}

QString LegalisemenuHtmlFilename(const QString& tab, const QString& theme)
{
    // "Ingekomen" without a theme becomes "ingekomen$home.html", a name without "index.html", so
    // ThemePageNames gives that page no feed.
    if (theme.trimmed().isEmpty())
        return QString(tab + QStringLiteral("$home.html")).replace(u' ', u'_').toLower();
    // Only the theme passes through WebMenuPathSegment. The "$" signs are added around it because
    // ThemePageNames turns them into the "/" of the feed folder; the last replace catches blanks
    // in the tab name.
    QString name =
        tab + u'$' + WebMenuPathSegment(theme.trimmed().replace(u' ', u'_')) + QStringLiteral("$index.html");
    return name.replace(u' ', u'_').toLower();
}

QString LegalisemenuXMLFilename(const QString& tab, const QString& theme)
{
    // PublishAllThemesRSS skips blank themes before asking for a name, so it does not use this
    // name without a theme.
    if (theme.trimmed().isEmpty())
        return QString(tab + QStringLiteral(".xml")).replace(u' ', u'_').toLower();
    // The theme is register text: one path segment, never a folder.
    QString name =
        tab + u'_' + WebMenuPathSegment(theme.trimmed().replace(u' ', u'_')) + QStringLiteral(".xml");
    return name.replace(u' ', u'_').toLower();
}

bool LoadWebmenu(const QString& file, QStandardItemModel& model)
{
    // Cleared before the file is opened, so that a failed load does not leave the entries of an
    // earlier menu behind.
    model.clear();
    QFile in(LocalPath(file));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString text = DecodeTextFileBytes(in.readAll());
    // parents[k] is the latest entry at level k on the path to the line just read. The model owns
    // the items; this list only points at them.
    QList<QStandardItem*> parents;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        int level = 0;
        while (level < line.size() && line.at(level) == u'\t')
            ++level;
        // A line indented too far becomes a child of the entry before it: after a top entry the
        // list holds one parent, so three tabs count as level 1 and trimmed() removes the rest. An
        // indented first line becomes a top entry. Without the limit, parents[level - 1] could lie
        // outside the list.
        level = std::min<int>(level, int(parents.size()));
        auto* item = new QStandardItem(line.mid(level).trimmed());
        if (level == 0)
            model.appendRow(item);
        else
            parents[level - 1]->appendRow(item);
        // Entries at this level or deeper can no longer be parents. After levels 0, 1 and 2, a
        // line at level 1 cuts the list from three entries to one, and the append makes it two.
        parents.resize(level);
        parents.append(item);
    }
    return true;
}

QModelIndex WebmenuThemeNode(const QAbstractItemModel& menu, const QString& tab, const QString& theme)
{
    // An empty theme would match the first entry tested, since any text contains the empty string.
    if (theme.isEmpty() || menu.rowCount() == 0)
        return {};
    const QModelIndex first = menu.index(0, 0);
    QModelIndex start = tab.isEmpty() ? QModelIndex() : findFrom(menu, first, tab);
    // A menu without an entry for the stream holds the themes at its top.
    if (!start.isValid())
        start = first;
    // Starting at the tab's entry makes a theme that occurs under several tabs resolve to the
    // first one from this tab on, not to one higher in the menu.
    return findFrom(menu, start, theme);
}

QString FindWebmenu(const QAbstractItemModel& menu, const QString& theme)
{
    return WebMenuNodeLocalFileName(findExact(menu, QModelIndex(), theme.trimmed()));
}

void DBGridSelectedFilesToHTML_XML(TThemePageRun& run, const QList<QByteArray>& selection, bool forwards,
                                   QStringList& page, QStringList& feed, const QString& feedFolder,
                                   const QString& breadcrumb)
{
    LogLine(QStringLiteral("DBGridSelectedFilesToHTML_XML"));
    Dataset& query = *run.query;
    QString folder = feedFolder;
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    const QString title = run.labelZoek + QStringLiteral(": ") + folder.replace(u'/', u'-');

    // The feed.
    feed.clear();
    QStringList items;
    // The channel's link is the feed's folder; its self link adds "/rss.xml".
    QString link = run.site.Base() + u'/' + feedFolder;
    // With an empty feedFolder this leaves just the site's base address; otherwise it drops the
    // "/" that ends the folder name.
    while (link.endsWith(u'/'))
        link.chop(1);
    DoRssStart(feed, QStringLiteral("rss"), title, link, link, run.projectText, QStringLiteral("nl-nl"),
               QStringLiteral("Awebmaster"));
    // The feed is closed before its items exist. This marker holds their place until the row loop
    // has gathered them.
    feed << QStringLiteral("#TAVORSSTABLE#");
    DoRssFinish(feed);

    // The page frame.
    page.clear();
    bool fromTemplate = false;
    // A template that cannot be opened counts as none. The rows are stamped and their files queued
    // whichever frame is used, even if a template has no "#TAVOTABLEGRID#" to show the table.
    if (!run.tableTemplateFile.isEmpty()) {
        QFile in(LocalPath(run.tableTemplateFile));
        if (in.open(QIODevice::ReadOnly)) {
            QString text = QString::fromUtf8(in.readAll());
            text.remove(u'\r');
            page = text.split(u'\n');
            fromTemplate = true;
        }
    }
    if (!fromTemplate) {
        LogLine(QStringLiteral("HtmlStart..."));
        HtmlHead5Bootstrap(title, QStringLiteral("/css/tavomain.css"), page);
        page << QStringLiteral("<div class=\"container mt-3\">") << QStringLiteral("#TAVOTABLEBREADCRUMB#");
        HtmlAddUpdatedFooter(page);
        page << QStringLiteral("#TAVOTABLEGRID#") << QStringLiteral("</div>") << QStringLiteral("</body>")
             << QStringLiteral("</html>");
    }

    // The table.
    const bool filesTab = ThemePageDocumentsTab(run.tab) || ThemePageDrawingsTab(run.tab);
    QStringList table;
    table << QStringLiteral("<table id=\"example\" class=\"table table-striped table-bordered dataTable\" "
                            "style=\"width:100%\" role=\"grid\" aria-describedby=\"example\">");
    table << QStringLiteral("<thead>") << QStringLiteral("   <tr>");
    for (const QString& caption : run.columns)
        table << QStringLiteral("    <th>") + HtmlEscape(caption) + QStringLiteral("</th>");
    if (filesTab)
        table << QStringLiteral("    <th>&nbsp;</th>");
    table << QStringLiteral("   </tr>") << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    query.DisableControls();
    // The loop moves the dataset's current row, so the caller's position is kept here and restored
    // after it, before the controls are enabled again.
    const QByteArray here = query.GetBookmark();
    // The rows' stamps (publication date, document id) are the same two
    // statements row after row, committed together at the end of the table.
    const DatasetStatementReuse sameStatements(query);
    // This object, the statement reuse above and the queueing below live until the function
    // returns. They must be created before the row loop, and PublishRowsAsThemeHtml saves the page
    // only after they have ended.
    const DatasetUpdateBatch oneCommit(query);
    // Only the rows' files are queued meanwhile.
    std::optional<TUploadList::AddingMany> queueing;
    if (run.upload)
        queueing.emplace(*run.upload);
    for (qsizetype i = 0; i < selection.size(); ++i) {
        // With three rows and forwards false, i = 0, 1, 2 picks selection 2, 1, 0. A bookmark that
        // cannot be reached is skipped without a row.
        const QByteArray& bookmark = forwards ? selection[i] : selection[selection.size() - 1 - i];
        if (query.GotoBookmark(bookmark))
            thisRowToHtml(run, table, items, feedFolder);
    }
    if (!here.isEmpty())
        query.GotoBookmark(here);
    query.EnableControls();
    // filesFound is added to and not reset here, so a run used for several pages reports the total
    // so far.
    ReportOrNone(run.report).Status(QStringLiteral("Found %1 files").arg(run.filesFound));
    table << QStringLiteral("</tbody>");
    // The foot repeats the captions and, on file tabs, the blank cell, so that it has as many
    // columns as the head.
    if (!selection.isEmpty() && run.tableFootEnabled) {
        table << QStringLiteral("<tfoot>") << QStringLiteral("  <tr>");
        for (const QString& caption : run.columns)
            table << QStringLiteral("    <td>") + HtmlEscape(caption) + QStringLiteral("</td>");
        if (filesTab)
            table << QStringLiteral("    <td>&nbsp;</td>");
        table << QStringLiteral("  </tr>") << QStringLiteral("</tfoot>");
    }
    table << QStringLiteral("  </table>");

    QString text = page.join(u'\n');
    text.replace(QStringLiteral("#TAVOTABLEBREADCRUMB#"), breadcrumb);
    text.replace(QStringLiteral("#TAVODIVCREATED#"), HtmlUpdatedFooter());
    // The table goes in after the other two markers, so cell text that happens to contain one of
    // them is left alone. Splitting the joined text again gives one list entry per line, also for
    // inserted text of several lines.
    text.replace(QStringLiteral("#TAVOTABLEGRID#"), table.join(u'\n'));
    page = text.split(u'\n');
    QString feedText = feed.join(u'\n');
    feedText.replace(QStringLiteral("#TAVORSSTABLE#"), items.join(u'\n'));
    feed = feedText.split(u'\n');
}

int DBFilterSetToTheme(Dataset& query, const QString& tab, const QString& theme)
{
    // The old filter is switched off before the new one is set up. A blank theme also clears its
    // text, and the count returned is then that of the unfiltered dataset.
    query.SetFiltered(false);
    if (theme.trimmed().isEmpty()) {
        query.SetFilter(QString());
        return query.RecordCount();
    }
    const QString field = ThemePageDrawingsTab(tab) ? QStringLiteral("aut") : QStringLiteral("thema");
    QString pattern = theme.trimmed().toLower();
    query.SetFilterOptions(foCaseInsensitive);
    // The theme may stand anywhere in the field: "Brief" gives the pattern "%brief%", which also
    // lets "Briefing" through.
    query.SetFilter(u'[' + field + QStringLiteral("] LIKE ") + FilterQuoted(u'%' + pattern + u'%'));
    query.SetFiltered(true);
    LogLine(QStringLiteral("filter=") + query.Filter() + u'<');
    return query.RecordCount();
}

QString PublishThisThemeHtml(TThemePageRun& run, const QAbstractItemModel& menu, const QString& theme,
                             bool forwards, const QString& breadcrumb)
{
    // A page logs several lines per row: they go to the log file at its end.
    const UserLogBuffer logOnce;
    LogLine(QStringLiteral("PublishThisThemeHtml"));
    if (theme.trimmed().isEmpty() || !run.query)
        return {};
    const QModelIndex node = WebmenuThemeNode(menu, run.tab, theme);
    // A theme missing from the menu is reported but does not stop the page; its name is then built
    // from tab and theme below.
    if (!node.isValid()) {
        const QString miss =
            QStringLiteral("%1/[%2]: niet gevonden in webmenu (menuacces.txt).").arg(run.tab, theme);
        ReportOrNone(run.report).Status(miss);
        ReportOrNone(run.report).Log(miss);
    }
    ReportOrNone(run.report).Status(QStringLiteral("Publishing: ") + theme);
    QString pageName = WebMenuNodeLocalFileName(node);
    LogLine(QStringLiteral("Filename=") + pageName);
    if (pageName.isEmpty())
        pageName = LegalisemenuHtmlFilename(run.tab, theme);

    DBFilterSetToTheme(*run.query, run.tab, theme);
    LogLine(QStringLiteral("Filter gezet, nu alle records selecteren"));
    QList<QByteArray> all;
    // RecordCount and BookmarkAt follow the filter just set. Collecting the bookmarks first keeps
    // the row loop independent of row positions while it posts changes.
    for (int row = 0; row < run.query->RecordCount(); ++row)
        all << run.query->BookmarkAt(row);
    ReportOrNone(run.report)
        .Log(QStringLiteral("%1 Processing: %2-%3")
                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), run.tab,
                      theme));
    const QString written = PublishRowsAsThemeHtml(run, all, pageName, forwards, breadcrumb);
    if (!written.isEmpty())
        ReportOrNone(run.report).Log(QStringLiteral("Finished PublishThisThemeHtml(") + theme + u')');
    return written;
}

QString PublishRowsAsThemeHtml(TThemePageRun& run, const QList<QByteArray>& rows, const QString& pageName,
                               bool forwards, const QString& breadcrumb)
{
    if (!run.query || pageName.isEmpty())
        return {};
    const UserLogBuffer logOnce;
    const TThemePageNames names = ThemePageNames(run.localWebFolder, pageName);
    QStringList page, feed;
    // Building the page also stamps the rows and queues their files, so this has already happened
    // if saving the page fails below.
    DBGridSelectedFilesToHTML_XML(run, rows, forwards, page, feed, names.feedFolder, breadcrumb);
    QString text = page.join(u'\n');
    // Replaced after the table is in place, so a "#TITLE#" in row text is filled in as well.
    text.replace(QStringLiteral("#TITLE#"), HtmlEscape(run.prnr + u' ' + run.projectDescription));
    page = text.split(u'\n');

    if (!SaveLinesToFile(names.page, page)) {
        ReportOrNone(run.report).Log(QStringLiteral("Niet opgeslagen: ") + names.page);
        return {};
    }
    // A feed that cannot be saved is only logged; the page still counts as written and its path is
    // returned.
    if (!names.feed.isEmpty() && !SaveLinesToFile(names.feed, feed))
        ReportOrNone(run.report).Log(QStringLiteral("Niet opgeslagen: ") + names.feed);
    if (run.upload) {
        run.upload->UploadlistAdd(names.page, pageName);
        if (!names.feed.isEmpty()) {
            // replace changes the string in place, so it works on a copy of pageName.
            QString feedName = pageName;
            run.upload->UploadlistAdd(
                names.feed, feedName.replace(QStringLiteral("index.html"), QStringLiteral("rss.xml")));
        }
    }
    return names.page;
}

QStringList PublishAllThemesRSS(TThemePageRun& run, const QStringList& given)
{
    QStringList written;
    if (!run.query)
        return written;
    // The filter is removed first so that DatasetThemes sees all rows, not just those of the theme
    // published last.
    run.query->SetFiltered(false);
    run.query->SetFilter(QString());
    const QStringList themes = given.isEmpty() ? DatasetThemes(*run.query, run.tab) : given;
    QList<int> fields;
    for (int i = 0; i < run.query->FieldCount(); ++i)
        if (run.query->Fields(i)->Visible())
            fields << i;
    QDir().mkpath(LocalPath(run.localWebFolder));
    for (const QString& theme : themes) {
        // A blank theme would switch the filter off and export every row under the stream's own
        // name, such as "ingekomen.xml".
        if (theme.trimmed().isEmpty())
            continue;
        ReportOrNone(run.report).Status(QStringLiteral("Publishing theme (xml):") + theme);
        DBFilterSetToTheme(*run.query, run.tab, theme);
        QList<QByteArray> all;
        for (int row = 0; row < run.query->RecordCount(); ++row)
            all << run.query->BookmarkAt(row);
        const QString name = LegalisemenuXMLFilename(run.tab, theme);
        const QString file = JoinPath(run.localWebFolder, name);
        try {
            DataSetRecordsToXML(*run.query, fields, all, file);
        } catch (const EDataSetExportError& e) {
            ReportOrNone(run.report).Log(e.message());
            // One failed export does not stop the others; its file is neither queued nor listed in
            // the result.
            continue;
        }
        if (run.upload)
            run.upload->UploadlistAdd(file, name);
        written << file;
    }
    run.query->SetFiltered(false);
    run.query->SetFilter(QString());
    return written;
}

// "Brieven 2024" gives "Brieven", while on the drawings stream the whole trimmed author is kept.
QString CurrentRowTheme(const Dataset& query, const QString& tab)
{
    if (ThemePageDrawingsTab(tab))
        return query.FieldText(QStringLiteral("aut")).trimmed();
    return query.FieldText(QStringLiteral("thema")).trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
}

QStringList DatasetThemes(Dataset& query, const QString& tab)
{
    QStringList themes;
    QSet<QString> seen;
    const Field* field =
        query.FindField(ThemePageDrawingsTab(tab) ? QStringLiteral("aut") : QStringLiteral("thema"));
    // A dataset without the theme field gives an empty list, so PublishAllThemesRSS then writes no
    // files.
    if (!field)
        return themes;
    // ValueAt reads by row number, so the current row does not move. The first word is taken on
    // the drawings stream too, unlike in CurrentRowTheme.
    for (int row = 0; row < query.RecordCount(); ++row) {
        const QString theme = query.ValueAt(row, field->Index())
                                  .toString()
                                  .trimmed()
                                  .section(u' ', 0, 0, QString::SectionSkipEmpty);
        // Duplicates are found ignoring case and the first spelling is kept: "Brieven 1", "brieven
        // 2" and "Post" give "Brieven" and "Post".
        if (!theme.isEmpty() && !seen.contains(theme.toLower())) {
            seen.insert(theme.toLower());
            themes << theme;
        }
    }
    return themes;
}

} // namespace tavo
