#include "webportal/overviewpages.h"

#include "foundation/html.h"
#include "foundation/htmlpages.h"

namespace tavo {

QString ProjectTileHtml(const QString& prnr, const QString& description, const QString& folder)
{
    const QString path = HtmlEscape(QString(folder).replace(u'\\', u'/'));
    const QString name = HtmlEscape(prnr + u' ' + description);
    return QStringLiteral("<td><div class=\"logocontainer\"><div class=\"projectlogo\"><a href=\"file:///%1/projectlogo.jpg\"> "
                          "<img src=\"file:///%1/projectlogo.jpg\" alt=\"%2\"></a></div></div>"
                          "<div class=\"projectname\">%2<br></div></td>")
        .arg(path, name);
}

QStringList ProjectTilesTable(const QStringList& entries, const std::function<QString(const QString&)>& publFolder,
                              QStringList* missing)
{
    QStringList lines;
    lines << QStringLiteral("<table id=\"tavoimagelist\">");
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries[i].trimmed();
        const QString prnr = entry.section(u' ', 0, 0);
        const QString description = entry.section(u' ', 1);
        const QString folder = publFolder ? publFolder(prnr) : QString();
        if (folder.isEmpty() && missing)
            *missing << entry;
        if (i % 5 == 0)
            lines << QStringLiteral("<tr>");
        lines << ProjectTileHtml(prnr, description, folder);
        if (i % 5 == 4 || i == entries.size() - 1)
            lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("  </table>");
    return lines;
}

QStringList MakeProjectsIndexHtml(const QString& title, const QString& styleSheet, const QString& bar,
                                  const QStringList& entries, const std::function<QString(const QString&)>& publFolder,
                                  QStringList* missing)
{
    QStringList page;
    HtmlHead5Bootstrap(title, styleSheet, page);
    page << bar;
    page << ProjectTilesTable(entries, publFolder, missing);
    page << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

} // namespace tavo
