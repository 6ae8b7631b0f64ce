/*
 * Builds the HTML pages that present groups of projects, and supplies the file name, table filter
 * and breadcrumb bar that go with them. MakeProjectsIndexHtml takes a finished bar and the project
 * entries; ProjectTilesTable turns the entries into rows through ProjectTileHtml. File name,
 * filter and bar are separate functions of the same TProjectsOverview value, so a caller has to
 * pass one kind to the three. The web variant relies on shared names instead: MyProjectsWebPage
 * refers to logos by the lower-case project number, as ProjectLogoLinkPage does. ProjectLogoCopy
 * is the one that copies files.
 */
#include "webportal/overviewpages.h"

#include "foundation/datasetroutines.h"
#include "foundation/files.h"
#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/strings.h"
#include "platform/localpath.h"

#include <QFile>
#include <QFileInfo>

namespace tavo {

QString ProjectTileHtml(const QString& prnr, const QString& description, const QString& folder)
{
    const QString path = HtmlEscape(QString(folder).replace(u'\\', u'/'));
    const QString name = HtmlEscape(prnr + u' ' + description);
    // One arg call with both texts fills the places in a single pass, so a "%1" inside a
    // description stays plain text. Chained arg calls would replace it.
    return QStringLiteral("<td><div class=\"logocontainer\"><div class=\"projectlogo\"><a "
                          "href=\"file:///%1/projectlogo.jpg\"> "
                          "<img src=\"file:///%1/projectlogo.jpg\" alt=\"%2\"></a></div></div>"
                          "<div class=\"projectname\">%2<br></div></td>")
        .arg(path, name);
}

QStringList ProjectTilesTable(const QStringList& entries,
                              const std::function<QString(const QString&)>& publFolder, QStringList* missing)
{
    QStringList lines;
    lines << QStringLiteral("<table id=\"tavoimagelist\">");
    for (int i = 0; i < entries.size(); ++i) {
        // An entry is split at its first space: "1234 New school" gives the number "1234" and the
        // description "New school". Trimming comes first, since a leading space would make the
        // number empty.
        const QString entry = entries[i].trimmed();
        const QString prnr = entry.section(u' ', 0, 0);
        const QString description = entry.section(u' ', 1);
        const QString folder = publFolder ? publFolder(prnr) : QString();
        // The entry is only reported here. Its tile is still made, with an empty folder, so the
        // row count below stays tied to i.
        if (folder.isEmpty() && missing)
            *missing << entry;
        if (i % 5 == 0)
            lines << QStringLiteral("<tr>");
        lines << ProjectTileHtml(prnr, description, folder);
        // A row closes after its fifth tile or after the last entry. With 7 entries, rows open at
        // i = 0 and 5 and close at i = 4 and 6; with 5 entries both conditions hold at i = 4 and
        // the row still closes once.
        if (i % 5 == 4 || i == entries.size() - 1)
            lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("  </table>");
    return lines;
}

QStringList MakeProjectsIndexHtml(const QString& title, const QString& styleSheet, const QString& bar,
                                  const QStringList& entries,
                                  const std::function<QString(const QString&)>& publFolder,
                                  QStringList* missing)
{
    QStringList page;
    HtmlHead5Bootstrap(title, styleSheet, page);
    page << bar;
    page << ProjectTilesTable(entries, publFolder, missing);
    page << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

QString ProjectsOverviewFileName(TProjectsOverview kind, const QString& userName)
{
    switch (kind) {
    case TProjectsOverview::All:
        return QStringLiteral("index.html");
    case TProjectsOverview::Current:
        return QStringLiteral("indexcurrent.html");
    case TProjectsOverview::Mine:
        break;
    }
    return userName.toLower() + QStringLiteral(".html");
}

QString ProjectsOverviewFilter(TProjectsOverview kind, const QString& set)
{
    switch (kind) {
    case TProjectsOverview::All:
        // Comparing NULL gives NULL, not true, so the second test alone would drop the projects
        // without a status. The IS NULL part keeps them.
        return QStringLiteral("(s IS NULL) OR (LOWER(s)<>\"z\")");
    case TProjectsOverview::Current:
        // A NULL status passes neither comparison, so projects without a status are left out here,
        // unlike in the overview of all projects.
        return QStringLiteral("(#S#<>\"\") AND (#S#<\"X\")")
            .replace(QStringLiteral("#S#"), QStringLiteral("s"));
    case TProjectsOverview::Mine:
        break;
    }
    return SqlInCondition(QStringLiteral("prnr"), set);
}

QString ProjectsOverviewBar(TProjectsOverview kind, const QString& initials)
{
    using K = TProjectsOverview;
    const QString index = QStringLiteral("index.html");
    const QString current = QStringLiteral("indexcurrent.html");
    struct Piece
    {
        QString text;
        bool all, current, mine;
    };
    // The bar is the pieces flagged for the kind, joined in table order; the flags stand for all,
    // current and mine. For Current this gives a linked "Alle projecten", a separator and "Actuele
    // projecten" as plain text. For Mine both names are links and the initials follow. A new piece
    // must stand at its place in the reading order, and the parts of one link need the same flags.
    const Piece pieces[] = {
        {QStringLiteral("<div class=\"breadcrumb\"><H3><a href=\""), true, true, true},
        {index, true, true, true},
        {QStringLiteral("\" target=\"_top\">"), true, true, true},
        {QStringLiteral("<img class=\"menubtn\" alt=\"home\" src=\"/images/btnlogo.png\"></a>"), true, true,
         true},
        {QStringLiteral("<a href=\""), true, true, true},
        {index, true, true, true},
        {QStringLiteral("\" target=\"_top\">"), true, true, true},
        {QStringLiteral("Alle projecten "), true, false, true},
        {QStringLiteral("Alle projecten"), false, true, false},
        {QStringLiteral("</a>"), true, true, true},
        {QStringLiteral(" &gt; "), false, true, true},
        {QStringLiteral(" Actuele projecten "), true, false, false},
        {QStringLiteral("Actuele projecten "), false, true, false},
        {QStringLiteral("<a href=\""), false, false, true},
        {current, false, false, true},
        {QStringLiteral("\" target=\"_top\">"), false, false, true},
        {QStringLiteral(" Actuele projecten"), false, false, true},
        {QStringLiteral("</a>"), false, false, true},
        {QStringLiteral(" &gt; "), false, false, true},
        {QStringLiteral(" Mijn projecten ["), false, false, true},
        {HtmlEscape(initials) + u']', false, false, true},
        {QStringLiteral("</H3>"), true, true, true},
        {QStringLiteral("</div>"), true, true, true},
    };
    QString bar;
    for (const Piece& piece : pieces)
        if ((kind == K::All && piece.all) || (kind == K::Current && piece.current) ||
            (kind == K::Mine && piece.mine))
            bar += piece.text;
    return bar;
}

bool ProjectLogoCopy(const QString& text, const QString& folder, const QString& publFolder,
                     const QString& templatesFolder)
{
    const QString prefix = FirstWord(text.trimmed());
    QString source;
    if (!prefix.isEmpty() && !publFolder.isEmpty()) {
        // The prefix is a name's beginning, never a pattern.
        QString mask = prefix;
        mask.remove(u'*').remove(u'?').remove(u'[').remove(u']');
        // A prefix of nothing but wildcard characters leaves an empty mask. That counts as no
        // match, because a bare "*" would accept an entry whatever its name.
        const QString match = mask.isEmpty() ? QString() : FirstMatchInDir(publFolder, mask + u'*');
        const QString logo = match.isEmpty() ? QString() : JoinPath(match, QStringLiteral("projectlogo.jpg"));
        if (!logo.isEmpty() && QFileInfo(LocalPath(logo)).isFile())
            source = logo;
    }
    // The source is still empty when the text has no first word, publFolder is empty, no entry
    // matches, or the matching entry holds no logo.
    if (source.isEmpty())
        source = JoinPath(templatesFolder, QStringLiteral("projectlogo.jpg"));
    const QString target = JoinPath(folder, QStringLiteral("projectlogo.jpg"));
    if (!QFileInfo::exists(LocalPath(target)))
        QFile::copy(LocalPath(source), LocalPath(target));
    // The result is read from the disk, not from QFile::copy, so a logo that was already there
    // counts as success.
    const bool result = QFileInfo(LocalPath(target)).isFile();
    QString panorama = source;
    // The panorama is taken from beside the chosen logo, so it follows the same choice between
    // project and templates folder. If there is none, the copy fails without changing the result
    // fixed above.
    panorama.replace(QStringLiteral("projectlogo.jpg"), QStringLiteral("panorama.jpg"));
    const QString panoramaTarget = JoinPath(folder, QStringLiteral("panorama.jpg"));
    if (!QFileInfo::exists(LocalPath(panoramaTarget)))
        QFile::copy(LocalPath(panorama), LocalPath(panoramaTarget));
    return result;
}

QString OverviewOwnerName(const QString& email, const QString& userName)
{
    // With "@" in first position at is 0, and the user name is used because the part before it
    // would be empty. "AB@host" gives "ab".
    const qsizetype at = email.indexOf(u'@');
    return (at > 0 ? email.left(at) : userName).toLower();
}

QStringList ProjectLogoLinkPage(const QString& prnr, const QString& description, const QString& siteUrl,
                                const QString& styleSheet)
{
    // Trimming keeps a project without a description from getting a title that ends in a space.
    const QString title = (prnr + u' ' + description).trimmed();
    QStringList page;
    HtmlHead5Bootstrap(title, styleSheet, page);
    const QString shown = HtmlEscape(title);
    page << QStringLiteral("<H2>") + shown + QStringLiteral("</H2>")
         << QStringLiteral("<a href=\"%1\" target=\"_blank\"><img src=\"%2.jpg\" alt=\"%3\" title=\"%3\" "
                           "style=\"border: 0px solid ; width: 300px;\"></a>")
                .arg(HtmlEscape(siteUrl), HtmlEscape(prnr.toLower()), shown)
         << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

QStringList MyProjectsWebPage(const QStringList& entries, const QString& styleSheet)
{
    QStringList page;
    HtmlMyProjectsPage(styleSheet, entries, QString(), page);
    // Before the page end: the list of the projects.
    QStringList list;
    list << QStringLiteral("<ul class=\"myprojects\">");
    for (const QString& entry : entries) {
        // The number is put in lower case because it names the linked page and the logo file;
        // ProjectLogoLinkPage lowers it the same way for its image.
        const QString prnr = HtmlEscape(FirstWord(entry.trimmed()).toLower());
        const QString shown = HtmlEscape(entry.trimmed());
        list << QStringLiteral(
                    "<li><a href=\"%1.html\"><img src=\"%1.jpg\" alt=\"%2\" title=\"%2\"> %2</a></li>")
                    .arg(prnr, shown);
    }
    list << QStringLiteral("</ul>");
    // HtmlMyProjectsPage fills the page first, so the list has to go in before the closing line.
    // lastIndexOf compares whole lines, so it finds the tag only where it stands alone on its
    // line.
    const qsizetype end = page.lastIndexOf(QStringLiteral("</body>"));
    // Adding i keeps the list in order: with end = 10 its lines go to 10, 11, 12 and so on,
    // pushing the closing line down. Without such a line they are appended, as page.size() is read
    // again on each pass.
    for (qsizetype i = 0; i < list.size(); ++i)
        page.insert(end < 0 ? page.size() : end + i, list[i]);
    return page;
}

} // namespace tavo
