/*
 * Matches the links of a tree to document records and downloads the files they point to.
 * VTMarkLinkedRecords gathers the last part of each link and compares these with the docid of each
 * record through LinkNamesDocid. VTDownloadNodeLinkAll sorts the selected links by scheme and by
 * CleanUrlExtension, fetches the remaining ones and reports in a TLinkDownloadResult. UrlFindFile
 * stands apart and takes a document key out of a single link.
 */
#include "webportal/linkeddocs.h"

#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "settings/programlog.h"
#include "settings/webtemplates.h"
#include "webportal/linkroutines.h"
#include "webportal/linktree.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

namespace tavo {

QString UrlFindFile(const QString& link)
{
    if (link.isEmpty())
        return {};
    if (link.toLower().contains(QStringLiteral("k:"))) {
        // The file name after the last separator (never one of the last two
        // characters).
        qsizetype cut = -1;
        for (qsizetype i = 0; i < link.size() - 2; ++i)
            if (link[i] == u'/' || link[i] == u'\\')
                cut = i;
        // Without a separator cut is still -1 and the whole link is the name.
        const QString name = link.mid(cut + 1);
        const qsizetype twin = name.indexOf(QStringLiteral("__"));
        if (twin < 0)
            return {};
        // "123-45.pdf__x.pdf" gives "123-45.pdf", then "123-45" and finally "123 45": every
        // character that is no digit becomes a space, so the length stays the same.
        QString key = name.left(twin);
        const qsizetype dot = key.lastIndexOf(u'.');
        if (dot > 0)
            key.truncate(dot);
        for (QChar& c : key)
            if (!c.isDigit())
                c = u' ';
        return key;
    }
    // Here the name keeps its letters and loses only the last extension: "/docs/abc.v2.pdf" gives
    // "abc.v2".
    if (link.contains(QStringLiteral("/docs/"))) {
        QString name = link.mid(link.lastIndexOf(u'/') + 1);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0)
            name.truncate(dot);
        return name;
    }
    return {};
}

bool LinkNamesDocid(const QString& name, const QString& docid)
{
    const QString bare = GuidStrBare(docid.trimmed());
    // Every text starts with an empty one, so a record without an id would otherwise match every
    // link.
    if (bare.isEmpty())
        return false;
    QString n = name;
    if (n.startsWith(u'{'))
        n.remove(0, 1);
    // Only the start has to agree, so an extension or other text may follow the id.
    return n.startsWith(bare, Qt::CaseInsensitive);
}

QList<int> VTMarkLinkedRecords(const TLinkTree& tree, const Dataset& query, QStringList* names, int* linked,
                               const std::function<void(const QString& docid, bool named)>& visited)
{
    QStringList parts;
    int withLink = 0;
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        const QString link = VTNodeField(tree, node, kFieldLink);
        if (link.isEmpty())
            continue;
        // Counts nodes, while parts keeps different names: two nodes with the same link give 2 and
        // one name.
        ++withLink;
        const QString part = link.mid(link.lastIndexOf(u'/') + 1);
        if (!parts.contains(part))
            parts << part;
    }
    std::sort(parts.begin(), parts.end());
    QList<int> rows;
    // Without a docid column no row is marked and visited is not called, but names and linked are
    // still filled.
    const Field* docid = query.FindField(QStringLiteral("docid"));
    if (docid)
        for (int row = 0; row < query.RecordCount(); ++row) {
            const QString id = query.ValueAt(row, docid->Index()).toString();
            const bool named = std::any_of(parts.cbegin(), parts.cend(),
                                           [&id](const QString& part) { return LinkNamesDocid(part, id); });
            if (named)
                rows << row;
            if (visited)
                visited(id, named);
        }
    if (names)
        *names = parts;
    if (linked)
        *linked = withLink;
    return rows;
}

QString CleanUrlExtension(const QString& url)
{
    // The address without its query or fragment.
    const QString path =
        QUrl(url).isValid() && !QUrl(url).scheme().isEmpty() ? QUrl(url).path(QUrl::FullyEncoded) : url;
    QString ext;
    // Keeps ASCII letters and digits only, as the result becomes part of a file name; ".JPG" gives
    // "jpg".
    for (const QChar c : UrlFileExt(path))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            ext += c.toLower();
    return ext.left(10);
}

QString TLinkDownloadResult::Summary() const
{
    // Processed also includes refused and failed links, which show only as the difference: 3 of 5
    // gives "3/5 downloaded.".
    QString text = QStringLiteral("%1/%2 downloaded.").arg(downloaded).arg(processed);
    if (html > 0)
        text += QStringLiteral("\r\n%1 links where Html: not downloaded").arg(html);
    return text;
}

TLinkDownloadResult VTDownloadNodeLinkAll(const TLinkTree& tree, const QString& folder,
                                          const std::function<bool(const QString&, const QString&)>& download)
{
    TLinkDownloadResult result;
    QDir().mkpath(LocalPath(folder));
    for (TVTNode* node = tree.firstNode(); node; node = TLinkTree::nextNode(node)) {
        const QString link = VTNodeField(tree, node, kFieldLink);
        if (!node->selected() || link.isEmpty())
            continue;
        // From here each link ends in exactly one place: refused, html, failed or downloaded.
        ++result.processed;
        LogLine(QStringLiteral("Process: ") + link);
        const QString scheme = QUrl(link).scheme().toLower();
        // A link without a scheme, such as a relative path, is refused here as well.
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            result.refused << link;
            continue;
        }
        const QString ext = CleanUrlExtension(link);
        // Also catches "html" and "xhtml"; web pages are counted but not fetched.
        if (ext.contains(QStringLiteral("htm"))) {
            ++result.html;
            continue;
        }
        if (ext.isEmpty()) {
            result.failed << link + QStringLiteral(" is not a file");
            continue;
        }
        const QString target =
            JoinPath(folder, CleanFileName(VTNodeField(tree, node, kFieldTitle)) + u'.' + ext);
        // A download function given by the caller takes the place of WebFileDownload.
        const bool ok = download ? download(link, target) : WebFileDownload(link, target);
        if (ok) {
            ++result.downloaded;
            LogLine(QStringLiteral("Downloaded:") + link + QStringLiteral("->") + target);
        } else {
            result.failed << link + QStringLiteral(" not downloaded->") + target;
            LogLine(result.failed.constLast());
        }
    }
    return result;
}

} // namespace tavo
