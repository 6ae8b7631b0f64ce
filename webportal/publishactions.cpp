/*
 * Works out what the publishing actions need: which server files belong to given documents, which
 * server folders a web index covers, the address of a project's directory, and the sitemap page
 * made from the web menu. One function also writes the publication mark into the records of a
 * dataset. The functions don't call each other and keep no state between calls; two small helpers
 * check and complete paths for them.
 */
#include "webportal/publishactions.h"

#include "database/streamtests.h"
#include "platform/dataset.h"
#include "settings/documentfiles.h"
#include "webportal/menuframesite.h"
#include "webportal/portalhtml.h"

#include <QStandardItemModel>

#include <QUrl>

namespace tavo {

namespace {

// Refuses "." and ".." parts, blank parts, backslashes and colons, so a folder joined to the
// server root can't climb out of it. Doubled slashes pass, because the caller joins the parts
// anew.
bool plainSegments(const QString& path)
{
    if (path.contains(u'\\') || path.contains(u':'))
        return false;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString& part : parts)
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.trimmed().isEmpty())
            return false;
    return true;
}

QString withSlash(QString text)
{
    if (!text.endsWith(u'/'))
        text += u'/';
    return text;
}

} // namespace

QList<int> UnpublishMarks(const QStringList& serverNames, const QStringList& docids)
{
    QStringList keys;
    for (const QString& id : docids) {
        const QString bare = GuidStrBare(id.trimmed()).trimmed();
        // The dot ties the id to the end of the name before the extension: "abc" finds "abc.pdf"
        // but not "abcd.pdf". Blank ids are dropped, since a key of just "." would mark nearly
        // every file.
        if (!bare.isEmpty())
            keys << bare + u'.';
    }
    QList<int> marks;
    for (int i = 0; i < serverNames.size(); ++i) {
        for (const QString& key : keys) {
            if (serverNames[i].contains(key, Qt::CaseInsensitive)) {
                marks << i;
                // One match is enough, so an index appears once even when several ids fit the
                // name.
                break;
            }
        }
    }
    return marks;
}

QStringList WebIndexServerFolders(const QStringList& webDirs, const QString& webRoot, const QString& ftpRoot,
                                  const QString& prnr)
{
    const QString web = withSlash(webRoot.trimmed());
    const QString ftp = withSlash(ftpRoot.trimmed());
    QStringList folders;
    auto add = [&](const QString& below) {
        if (plainSegments(below))
            folders << ftp + below.split(u'/', Qt::SkipEmptyParts).join(u'/');
    };
    for (const QString& dir : webDirs) {
        // only folders below the web root have a place on the server
        if (web.size() > 1 && dir.startsWith(web, Qt::CaseInsensitive))
            add(dir.mid(web.size()));
    }
    add(prnr + QStringLiteral("/docs"));
    // The project's docs folder may also be among the web index's folders.
    folders.removeDuplicates();
    folders.sort();
    return folders;
}

QString FtpDirectoryUrl(const QString& user, const QString& host, const QString& serverDir,
                        const QString& prnr)
{
    QUrl url;
    url.setScheme(QStringLiteral("ftps"));
    QString name = host.trimmed();
    const qsizetype colon = name.lastIndexOf(u':');
    // A port is split off only at a single colon, so an IPv6 address stays whole. "server:2121"
    // gives host "server" and port 2121; a port outside 1 to 65535 leaves the text as it was.
    if (colon > 0 && name.indexOf(u':') == colon) {
        bool ok = false;
        const int port = name.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            url.setPort(port);
            name = name.left(colon);
        }
    }
    url.setHost(name);
    url.setUserName(user);
    QString path = serverDir.trimmed();
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    // The folder "web\site" with project "1001" gives the path "/web/site/1001".
    url.setPath(withSlash(path) + prnr);
    return url.toString(QUrl::FullyEncoded);
}

int SetPublicationSource(Dataset& query, const QList<QByteArray>& rows, const QString& stream,
                         const QString& value)
{
    const bool documents = TabIsDocuments(stream);
    if (!(documents || TabIsDrawings(stream)) || !query.Active())
        return -1;
    // The mark "x" is accepted for documents only, not for drawings. A refusal returns -1, which
    // differs from 0, where no row needed changing.
    if (!(value == QLatin1String("p") || value == QLatin1String("-") || value.isEmpty() ||
          (value == QLatin1String("x") && documents)))
        return -1;
    Field* p = query.FindField(QStringLiteral("p"));
    if (!p)
        return -1;
    int changed = 0;
    // From here on the loop is left with break, not return, so that the cursor is put back and the
    // controls are enabled again.
    query.DisableControls();
    const QByteArray here = query.GetBookmark();
    for (const QByteArray& row : rows) {
        // Rows that can't be found or already hold the value are passed over and not counted.
        if (!query.GotoBookmark(row) || p->AsString() == value)
            continue;
        if (!query.Edit())
            break;
        p->SetAsString(value);
        // A failed post drops the pending edit and stops; rows posted before it stay changed and
        // are in the count.
        if (!query.Post()) {
            query.Cancel();
            break;
        }
        ++changed;
    }
    if (!here.isEmpty())
        query.GotoBookmark(here);
    query.EnableControls();
    return changed;
}

QString MenuSitemapPage(QStandardItemModel& menu, const QString& prnr, const QString& projectText,
                        const QString& templateText)
{
    // This changes the caller's model: the hidden leaves are gone from it afterwards.
    RemoveHiddenLeaves(menu);
    QStringList memo;
    const QString list = WebMenuNestedListHtml(prnr + u'/', menu, QModelIndex(), memo);
    QString text = templateText;
    if (text.trimmed().isEmpty())
        text = QStringLiteral(
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>#TITLE#</title></head>\n"
            "<body>\n<h1>#TITLE#</h1>\n#UNNUMBEREDLIST#\n</body></html>\n");
    text.replace(QStringLiteral("#TITLE#"), (QStringLiteral("Sitemap: ") + projectText).toHtmlEscaped());
    text.replace(QStringLiteral("#UNNUMBEREDLIST#"), list);
    // Filled in last, so a project number placeholder inside the list or title is replaced as
    // well.
    text.replace(QStringLiteral("#PRNR#"), prnr.toHtmlEscaped());
    return text;
}

} // namespace tavo
