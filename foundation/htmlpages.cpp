/*
 * Fills a page buffer with whole pages: plain, redirect, frameset, menu, version and bar pages,
 * plus the table of an exported grid. HtmlHead and HtmlHead5Bootstrap empty the buffer and leave
 * the body open; the page writers built on them append their content after that, and those that
 * finish the page end with HtmlPageEnd. The frameset routines and the grid export only append, so
 * what is already in the buffer stays. SaveHtmlUtf8 comes last and writes the buffer to disk.
 */
#include "foundation/htmlpages.h"

#include "foundation/lists.h"
#include "foundation/strings.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"

namespace tavo {

namespace {

void addCacheLines(QStringList& html)
{
    html << QStringLiteral("<meta http-equiv=\"cache-control\" content=\"no-cache\">")
         << QStringLiteral("<meta http-equiv=\"cache-control\" content=\"max-age=0\">")
         << QStringLiteral("<meta http-equiv=\"cache-control\" content=\"must-revalidate\">")
         << QStringLiteral("<meta http-equiv=\"pragma\" content=\"no-cache\">")
         << QStringLiteral("<meta http-equiv=\"expires\" content=\"-1\">");
}

QString styleSheetLine(const QString& href)
{
    return QStringLiteral("<link href=\"") + HtmlEscape(href) +
           QStringLiteral("\" rel=\"stylesheet\" type=\"text/css\" >");
}

// The outside style sheets; an address not configured leaves its line out.
void addOutsideStyleSheets(QStringList& html)
{
    // The order matters: with equal selectors the later sheet wins, so the DataTables rules follow
    // Bootstrap's. Both heads write the page's own sheet after these two, which lets it override
    // either.
    for (const QString& url : {BootstrapCssUrl(), DataTablesCssUrl()})
        if (!url.isEmpty())
            html << QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + HtmlEscape(url) +
                        QStringLiteral("\">");
}

QString titleLine(const QString& title)
{
    return QStringLiteral("<title>") + HtmlEscape(title) + QStringLiteral("</title>");
}

// Leaf nodes from node and its next siblings on, depth first; nodes whose
// first word is "plan" are left out.
void collectLeaves(const QAbstractItemModel& tree, QModelIndex node, QStringList& leaves)
{
    // The loop walks the siblings and the recursion goes down a level. The node is passed by value
    // because the loop moves it along; past the last row sibling() gives an invalid index, which
    // ends the loop. An invalid start node therefore collects nothing.
    while (node.isValid()) {
        if (tree.rowCount(node) > 0) {
            collectLeaves(tree, tree.index(0, 0, node), leaves);
        } else {
            const QString text = node.data(Qt::DisplayRole).toString();
            // Only a leaf is tested: "Plan A" is left out and "Planning" stays, while the children
            // of a branch named "plan" are still collected.
            if (LowerStr(FirstWord(text)) != QLatin1String("plan"))
                leaves << text;
        }
        node = node.sibling(node.row() + 1, 0);
    }
}

// Shared body of HtmlBreadcrumbPage and HtmlLogoBarPage: a one-row table with the label first and
// then one cell per item. The logos flag selects the cell layout and adds the container, so both
// of its tests must stay in step for the div to be closed.
void addBarPage(bool logos, const QString& styleSheet, const QString& label, const QStringList& items,
                const QString& targetFrame, const QString& linkPrefix, QStringList& html)
{
    // With an empty title the page gets no heading, only an empty title element.
    HtmlPageBegin(QString(), styleSheet, html);
    if (logos)
        HtmlContainerOpen(html);
    HtmlAddTableId(html, QLatin1String(HtmlTableIdBreadcrumb));
    HtmlTrBegin(html);
    const QString upperLabel = HtmlEscape(UpperStr(label));
    if (logos)
        html << QStringLiteral("<td>") + upperLabel + QStringLiteral(":</td>");
    else
        html << QStringLiteral("<td width=\"1%\"><div align=\"center\">") + upperLabel +
                    QStringLiteral("></div></td>");
    const QString target = HtmlEscape(targetFrame);
    for (const QString& item : items) {
        const QString word = FirstWord(item);
        // The first word of an item names its folder, while the whole item is shown: with the
        // prefix "../", "Noord Gebouw" links to "../noord/index.html". The prefix applies to the
        // link only; a logo is looked up relative to this page.
        const QString href = HtmlEscape(linkPrefix + LowerStr(word) + QStringLiteral("/index.html"));
        const QString shown = HtmlEscape(item);
        if (logos)
            html << QStringLiteral("<td class=\"rvimgbutton\"><a href=\"") + href +
                        QStringLiteral("\" target=\"") + target +
                        QStringLiteral("\" class=\"link\"><img src=\"") +
                        HtmlEscape(LowerStr(word + QStringLiteral("/logoh.jpg"))) +
                        QStringLiteral("\" alt=\"") + shown + QStringLiteral("\" title=\"") + shown +
                        QStringLiteral("\"> <br>") + HtmlEscape(word) + QStringLiteral("</a></td>");
        else
            html << QStringLiteral("<td class=\"link\" width=\"10%\"><div align=\"center\"><a href=\"") +
                        href + QStringLiteral("\" target=\"") + target +
                        QStringLiteral("\" class=\"link\">") + shown + QStringLiteral("</a></div></td>");
    }
    HtmlTrEnd(html);
    HtmlTableEnd(html);
    if (logos)
        HtmlDivClose(html);
    HtmlPageEnd(html);
}

} // namespace

void HtmlHead5Bootstrap(const QString& title, const QString& styleSheetOrBlock, QStringList& html)
{
    // Whatever the buffer held is dropped, so this call comes before any line of the page.
    html.clear();
    html << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"nl\">")
         << QStringLiteral("<head>") << QStringLiteral("<!-- Html5Start -->");
    addCacheLines(html);
    addOutsideStyleSheets(html);
    html << titleLine(title);
    // One argument serves two purposes. A text with a plain lower-case style tag is taken as a
    // finished block and written raw; anything else counts as an address and is escaped. A block
    // whose style tag has attributes would not be recognised.
    if (styleSheetOrBlock.contains(QStringLiteral("<style>")))
        html << styleSheetOrBlock;
    else if (!styleSheetOrBlock.isEmpty())
        html << styleSheetLine(styleSheetOrBlock);
    html << QStringLiteral("</head>") << QStringLiteral("<body>");
}

void HtmlHead(const QString& title, const QString& styleSheet, QStringList& html)
{
    // As in HtmlHead5Bootstrap, old content is dropped. The outside sheets come after the title
    // here, yet still before the page's own sheet.
    html.clear();
    html << QStringLiteral("<!DOCTYPE HTML>") << QStringLiteral("<html>") << QStringLiteral("<head>")
         << QStringLiteral("<meta charset=\"UTF-8\">");
    addCacheLines(html);
    html << titleLine(title);
    addOutsideStyleSheets(html);
    if (!styleSheet.isEmpty())
        html << styleSheetLine(styleSheet);
    html << QStringLiteral("</head>") << QStringLiteral("<body>");
}

void HtmlPageBegin(const QString& title, const QString& styleSheet, QStringList& html)
{
    HtmlHead(title, styleSheet, html);
    // The title is escaped here because HtmlAddH2 writes raw, whereas HtmlHead takes it unescaped
    // and escapes it itself; escaping it once for both would show entities in the title bar.
    HtmlAddH2(HtmlEscape(title), html);
}

void HtmlPageStart(const QString& title, const QString& styleSheet, QStringList& html)
{
    HtmlPageBegin(title, styleSheet, html);
}

void HtmlPageWithBody(const QString& title, const QString& bodyText, const QString& styleSheet,
                      QStringList& html)
{
    HtmlHead(title, styleSheet, html);
    // Body and page stay open after the container is closed, so a caller can add more lines before
    // it ends the page with HtmlPageEnd. The body text is written raw.
    HtmlContainerOpen(html);
    HtmlAddIfNotEmpty(bodyText, html);
    HtmlDivClose(html);
}

void HtmlSimplePage(const QString& styleSheet, const QString& bodyLine, const QString&, QStringList& html)
{
    HtmlPageBegin(QString(), styleSheet, html);
    // The line is HTML and goes in raw; data in it has to be escaped by the caller.
    html << bodyLine;
    HtmlPageEnd(html);
}

void HtmlMyProjectsPage(const QString& styleSheet, const QStringList&, const QString&, QStringList& html)
{
    HtmlPageBegin(QStringLiteral("Mijn projecten"), styleSheet, html);
    HtmlPageEnd(html);
}

void HtmlRedirectPage(const QString& title, const QString& styleSheet, const QString& websiteUrl,
                      QStringList& html)
{
    static const QString redirecting = QStringLiteral(
        "<html><head><title>#TITLE#</title><link type=\"text/css\" rel=\"stylesheet\" href=\"#CSS#\">"
        "<META http-equiv=\"refresh\" content=\"0;URL=#WEBSITEURL#\"></head><body></body></html>");
    // An address that could run script gets no redirect at all (an empty one
    // would reload the page for ever).
    static const QString staying = QStringLiteral(
        "<html><head><title>#TITLE#</title><link type=\"text/css\" rel=\"stylesheet\" href=\"#CSS#\">"
        "</head><body></body></html>");
    const QString& pageTemplate = IsSafeLinkAddress(websiteUrl) ? redirecting : staying;
    // Where the page heads leave the line out, this page falls back to a fixed sheet.
    const QString css = styleSheet.isEmpty() ? QStringLiteral("\\css\\basis.css") : styleSheet;
    // One pass over the template: a value is never searched for the
    // placeholders that follow it.
    const QList<QPair<QString, QString>> fills = {{QStringLiteral("#TITLE#"), HtmlEscape(title)},
                                                  {QStringLiteral("#CSS#"), HtmlEscape(css)},
                                                  {QStringLiteral("#WEBSITEURL#"), HtmlEscape(websiteUrl)}};
    QString page;
    qsizetype pos = 0;
    while (pos < pageTemplate.size()) {
        bool filled = false;
        for (const auto& [key, value] : fills) {
            // At each position the three placeholders are tried in turn. A hit appends the value
            // and jumps over the key, so a title that contains "#CSS#" is shown as typed.
            if (QStringView(pageTemplate).mid(pos).startsWith(key)) {
                page += value;
                pos += key.size();
                filled = true;
                break;
            }
        }
        // Without a hit one character is copied, so every round moves forward and the loop ends.
        if (!filled)
            page += pageTemplate.at(pos++);
    }
    // The buffer is emptied only after the page is built, so an argument that refers to one of its
    // old lines is still intact while it is used. The whole page becomes a single line.
    html.clear();
    html << page;
}

void HtmlReportTemplate(QStringList& html)
{
    QStringList page;
    // The placeholder has no character that needs escaping, so it passes through the title line
    // unchanged. It occurs twice, in the title and in the heading, and whoever fills the template
    // has to replace both.
    HtmlHead5Bootstrap(QStringLiteral("#TITLE#"), QLatin1String(CssTavoMain), page);
    page << QStringLiteral("<H2>#TITLE#</H2>") << QStringLiteral("#TAVODIVCREATED#")
         << QStringLiteral("#TAVOIMAGE#") << QStringLiteral("#TAVOTABLEGRID#") << QStringLiteral("</body>")
         << QStringLiteral("</html>");
    html = page;
}

void HtmlFramesetHead(const QString& styleSheet, const QString& title, QStringList& html)
{
    // Nothing is cleared here, unlike in the other heads, so start with an empty buffer.
    // HtmlFramesetCols or HtmlFramesetRows follows, and then HtmlEndHtml, since a frameset page
    // has no body to close.
    html << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                           "\"https://www.w3.org/TR/html4/frameset.dtd\"> ")
         << QStringLiteral("<html>") << QStringLiteral("<head>") << titleLine(title);
    if (!styleSheet.isEmpty())
        html << styleSheetLine(styleSheet);
    html << QStringLiteral("<meta charset=\"UTF-8\">");
    addCacheLines(html);
    html << QStringLiteral("</head>");
}

void HtmlFramesetCols(const QString& width, const QString& name1, const QString& source1,
                      const QString& name2, const QString& source2, QStringList& html)
{
    // The first frame gets the given width and the star gives the second the rest: "200" becomes
    // "200,*".
    html << QStringLiteral("<frameset cols=\"") + HtmlEscape(width) + QStringLiteral(",*\" rows=\"*\">")
         << QStringLiteral("<frame name=\"") + HtmlEscape(name1) + QStringLiteral("\" src=\"") +
                HtmlEscape(source1) + QStringLiteral("\" scrolling=\"auto\">")
         << QStringLiteral("<frame name=\"") + HtmlEscape(name2) + QStringLiteral("\" src=\"") +
                HtmlEscape(source2) + QStringLiteral("\">")
         << QStringLiteral("</frameset>");
}

void HtmlFramesetRows(const QString& height, const QString&, const QString& menuSource, const QString& name2,
                      const QString& source2, QStringList& html)
{
    // The upper frame is always named "menu", whatever the unnamed argument holds, so links meant
    // for it must use that target. It neither scrolls nor has margins, which means the height has
    // to fit the menu page.
    html << QStringLiteral("<frameset rows=\"") + HtmlEscape(height) +
                QStringLiteral(",*\" cols=\"*\" frameborder=\"NO\">")
         << QStringLiteral("<frame src=\"") + HtmlEscape(menuSource) +
                QStringLiteral("\" name=\"menu\" scrolling=\"NO\" marginwidth=\"0\" marginheight=\"0\">")
         << QStringLiteral("<frame src=\"") + HtmlEscape(source2) + QStringLiteral("\" name=\"") +
                HtmlEscape(name2) + QStringLiteral("\">")
         << QStringLiteral("</frameset>");
}

void HtmlMenuPageFromTree(const QString& styleSheet, const QString&, const QString& title,
                          const QAbstractItemModel& tree, const QString& targetFrame, const QString&,
                          QStringList& html)
{
    HtmlPageBegin(title, styleSheet, html);
    const QString shownTitle = HtmlEscape(title);
    html << QStringLiteral("<div class=center><a title=\"") + shownTitle +
                QStringLiteral("\" href=\"index.html\">") + shownTitle + QStringLiteral("</a></div>");
    // Any width that is not empty would do; it only makes HtmlAddCenterTable write the tag.
    HtmlAddCenterTable(html, QStringLiteral("10%"));
    HtmlAddTBody(html);
    const QString target = HtmlEscape(targetFrame);
    // Number of the next button, counted from 1: a row opens before 1, 4, 7 and closes after 3, 6,
    // 9.
    int counter = 1;
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QString name = tree.index(row, 0).data(Qt::DisplayRole).toString();
        // Names with a leading dot are skipped before the counter moves, so they leave no gap in
        // the rows of three.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString shown = HtmlEscape(name);
        QString cell = QStringLiteral("<td class=menubtn><a href=\"");
        // The news entry opens the feed itself; every other entry opens the folder of its name in
        // lower case.
        if (LowerStr(name) == QLatin1String("nieuws"))
            cell += QStringLiteral("rss.xml");
        else
            cell += HtmlEscape(LowerStr(name + QLatin1Char('/')));
        cell += QStringLiteral("\" target=\"") + target + QStringLiteral("\"><img src=\"/images/") +
                HtmlEscape(LowerStr(name)) + QStringLiteral(".png\" alt=\"") + shown +
                QStringLiteral("\" title=\"") + shown + QStringLiteral("\"></a><br>") + shown +
                QStringLiteral("</td>");
        if (counter % 3 == 1)
            html << QStringLiteral("<tr>");
        html << cell;
        if (counter % 3 == 0)
            html << QStringLiteral("</tr>");
        ++counter;
    }
    // A last row of one or two buttons is filled up and closed.
    if (counter % 3 != 1) {
        // With four buttons the counter stands at 5, so two blank cells bring it to 7 and fill the
        // second row. After three buttons it stands at 4, and after none at 1; then no row is open
        // and this is skipped.
        while (counter % 3 != 1) {
            html << QStringLiteral("<td>&nbsp;</td>");
            ++counter;
        }
        html << QStringLiteral("</tr>");
    }
    HtmlAddTBodyEnd(html);
    HtmlAddCenterTableEnd(html);
    HtmlPageEnd(html);
}

int HtmlVersionPageFromTree(const QString& styleSheet, const QString&, const QString&,
                            const QAbstractItemModel& tree, const QModelIndex& startNode,
                            const QString& targetFrame, const QString&, QStringList& html)
{
    QStringList items;
    // Collects from the start node and the siblings after it, not from the whole tree.
    collectLeaves(tree, startNode, items);

    HtmlHead(QStringLiteral("Versiebeheer"), styleSheet, html);
    html << QStringLiteral(
                "<table class=\"table table-striped table-bordered\" style=\"width:100%\" role=\"grid\">")
         << QStringLiteral("<tbody>");
    HtmlTrBegin(html);
    // The first cell holds fixed links. Their target fr_submain is a frame name, so the page
    // belongs in a frameset with a frame of that name, and _parent replaces that frameset.
    html << QStringLiteral(
        "<td><a href=\"../sitemap.html#tekeningen\" target=\"_parent\"><img alt=\"home\" "
        "src=\"/images/globe.png\"></a><a href=\"home.html\" target=\"fr_submain\"><img alt=\"tekeningen\" "
        "src=\"/images/tekeningen.png\"></a><a href=\"/plan\" target=\"fr_submain\"><img alt=\"planning\" "
        "src=\"/images/planning.png\"></a></td>");
    const QString target = HtmlEscape(targetFrame);
    // Counts cells in rows of nine: the remainder is the column and the quotient the row, starting
    // at 1. The link cell above took 9, so the first item is number 10 and eight items, 10 to 17,
    // complete the first row.
    int counter = 10;
    for (const QString& item : items) {
        if (!item.startsWith(QLatin1Char('.'))) {
            const QString shown = HtmlEscape(item);
            QString inner;
            // The news item links to the feed and takes its picture from the shared images folder;
            // the others link to a folder that also holds their logo.
            if (LowerStr(item) != QLatin1String("nieuws")) {
                const QString folder = HtmlEscape(LowerStr(FirstWord(item + QLatin1Char('/'))));
                inner = QStringLiteral("<a href=\"") + folder + QStringLiteral("\" target=\"") + target +
                        QStringLiteral("\"><img src=\"") + folder + QStringLiteral("/logoh.jpg\" alt=\"") +
                        shown + QStringLiteral("\" title=\"") + shown + QStringLiteral("\"></a>");
            } else {
                inner = shown + QStringLiteral("<br><a href=\"rss.xml\" target=\"") + target +
                        QStringLiteral("\"><img src=\"/images/") + HtmlEscape(LowerStr(item)) +
                        QStringLiteral(".png\" alt=\"") + shown + QStringLiteral("\" title=\"") + shown +
                        QStringLiteral("\"></a><br>");
            }
            html << QStringLiteral("<td class=\"link\">") + inner + QStringLiteral("</td>");
        }
        ++counter;
        // At 18, 27 and so on the row is full. The next one begins with a text cell,
        // "Leveranciers" in the second row and dots from the third on, and that cell is counted
        // too, leaving room for eight items again.
        if (counter % 9 == 0) {
            html << QStringLiteral("</tr>") << QStringLiteral("<tr>");
            if (counter / 9 >= 2) {
                html << QStringLiteral("<td>") +
                            (counter / 9 == 2 ? QStringLiteral("Leveranciers") : QStringLiteral("...")) +
                            QStringLiteral("</td>");
                ++counter;
            }
        }
    }
    // Blank cells complete the last row; three items leave the counter at 13, and five blanks
    // bring it to 18.
    while (counter % 9 != 0) {
        html << QStringLiteral("<td>&nbsp;</td>");
        ++counter;
    }
    // Closes the row opened before the loop or the last one opened inside it.
    HtmlTrEnd(html);
    html << QStringLiteral("</tbody>");
    HtmlTableEnd(html);
    HtmlPageEnd(html);
    // One more than the number of table rows: up to seven items, or none, give 2, and an eighth
    // opens a second row and gives 3.
    return counter / 9;
}

void HtmlBreadcrumbPage(const QString& styleSheet, const QString& label, const QStringList& items,
                        const QString& targetFrame, const QString& linkPrefix, QStringList& html)
{
    addBarPage(false, styleSheet, label, items, targetFrame, linkPrefix, html);
}

void HtmlLogoBarPage(const QString& styleSheet, const QString& label, const QStringList& items,
                     const QString& targetFrame, const QString& linkPrefix, QStringList& html)
{
    addBarPage(true, styleSheet, label, items, targetFrame, linkPrefix, html);
}

void StringGridToHtmlTable(const QString&, const QString&, const StringGridData& grid, QStringList& html,
                           int leftColumns, int rightColumns, int headerRows, int footerRows,
                           const QString& optionLetters)
{
    const int rows = grid.rowCount();
    const int columns = grid.colCount();
    // Negative counts are raised to zero because the body tags depend on exact row numbers: with
    // -1 header rows the body would never be opened, and with -1 footer rows never closed.
    headerRows = qMax(0, headerRows);
    footerRows = qMax(0, footerRows);
    const int firstFooter = rows - footerRows; // rows from here on are footer rows
    html << QStringLiteral("   <table id=\"example\" class=\"table table-striped table-bordered dataTable\" "
                           "style=\"width:100%\" role=\"grid\" aria-describedby=\"example\">");
    for (int r = 0; r < rows; ++r) {
        const bool header = r < headerRows;
        // The header wins where the two ranges overlap, for instance in a grid with fewer rows
        // than both counts together.
        const bool footer = !header && r >= firstFooter;
        if (header)
            html << QStringLiteral("  <thead>");
        else if (footer)
            html << QStringLiteral("  <tfoot>");
        else if (r == headerRows)
            html << QStringLiteral("  <tbody>");
        html << QStringLiteral("  <tr>");
        for (int c = 0; c < columns; ++c) {
            bool right;
            // The left columns are decided first, then the right ones, and the letters settle what
            // is left. With five columns and one on each side, columns 1 to 3 follow letters 2 to
            // 4: positions in optionLetters count from 1 and include the fixed columns, and an
            // upper-case letter means right.
            if (c + 1 <= leftColumns)
                right = false;
            else if (c >= columns - rightColumns)
                right = true;
            else
                right = IsUpperAt(optionLetters, c + 1);
            // Cell texts are data and are escaped; the filler for an empty cell is HTML and is
            // not.
            const QString text = grid.cell(c, r);
            html << (right ? QStringLiteral("    <td class=\"gridalignright\">")
                           : QStringLiteral("    <td class=\"gridalignleft\">")) +
                        (text.isEmpty() ? QStringLiteral("&nbsp;") : HtmlEscape(text)) +
                        QStringLiteral("</td>");
        }
        html << QStringLiteral("  </tr>");
        if (header)
            html << QStringLiteral("  </thead>");
        else if (footer)
            html << QStringLiteral("  </tfoot>");
        else if (r == firstFooter - 1)
            html << QStringLiteral("  </tbody>");
    }
    html << QStringLiteral("  </table>");
}

bool SaveHtmlUtf8(const QString& fileName, const QStringList& html)
{
    // As the pages have always been written: UTF-8 with a byte-order mark,
    // every line ended by CR LF. The file is replaced in one step, so a
    // failed save never leaves half a page on the web server.
    QByteArray bytes("\xEF\xBB\xBF");
    // Line breaks inside a buffer line are written as they are; only the end of each line gets CR
    // LF. An empty buffer gives a file with just the byte-order mark.
    for (const QString& line : html)
        bytes += line.toUtf8() + "\r\n";
    // The user is told about a failure here, so a caller only has to act on the result and needs
    // no message of its own.
    if (!SaveLocalFile(LocalPath(fileName), bytes)) {
        MessageDlg(QStringLiteral("Could not save: ") + fileName, MsgDlgType::mtWarning, mbOK);
        return false;
    }
    return true;
}

} // namespace tavo
