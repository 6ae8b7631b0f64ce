/*
 * Turns text from outside into nodes of a link tree. Feeds and pasted lines first become plain
 * lists of node data, which the caller can inspect before anything is added; AddFeedItems then
 * hangs a feed's list under a node. A tab-indented file goes another way: it is loaded into a
 * temporary item model, and VTTavoCopyFromTreeview walks that model recursively and makes the
 * nodes. The address test stands apart and has to be called before a download.
 */
#include "webportal/treeimports.h"

#include "webportal/themepages.h"

#include <QStandardItemModel>

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

namespace tavo {

bool ReadRssItems(const QByteArray& xml, QList<TNodeData>& items, QString* error)
{
    // The caller's list is emptied at once and filled only at the very end from a local one, so a
    // feed that breaks off halfway gives no items at all.
    items.clear();
    QXmlStreamReader reader(xml);
    QList<TNodeData> found;
    TNodeData current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            // Entities (external ones, or nested ones that grow without
            // end) are never expanded: a feed with a DTD is not read.
            if (error)
                *error = QStringLiteral("Feed met een DTD (entiteiten) niet ingelezen");
            return false;
        }
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == QLatin1String("item")) {
                inItem = true;
                current = TNodeData();
            } else if (inItem) {
                // Stays -1 for an element that is no field of a node. The channel's own title and
                // link never get here, because inItem is still false for them.
                int field = -1;
                if (name == QLatin1String("title"))
                    field = kFieldTitle;
                else if (name == QLatin1String("description"))
                    field = kFieldDescription;
                else if (name == QLatin1String("link"))
                    field = kFieldLink;
                else if (name == QLatin1String("pubDate"))
                    field = kFieldDate;
                // Reads up to the matching end tag and joins the text of elements nested inside,
                // so markup in a description doesn't stop the parser. If an item repeats an
                // element, the last one counts.
                if (field >= 0)
                    current.fields[static_cast<size_t>(field)] =
                        reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && inItem) {
            found << current;
            inItem = false;
        }
    }
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("Geen geldige feed: ") + reader.errorString();
        return false;
    }
    items = found;
    return true;
}

int AddFeedItems(TLinkTree& tree, TVTNode* parent, const QList<TNodeData>& items, const QString& date)
{
    int added = 0;
    // The loop copies each item, because the date is overwritten and the caller's list is const.
    for (TNodeData data : items) {
        // Like every new item, dated when it was read.
        data.fields[kFieldDate] = date;
        tree.addChild(parent, data);
        ++added;
    }
    if (parent && added > 0)
        tree.setExpanded(parent, true);
    return added;
}

QList<TNodeData> PastedLineItems(const QString& text)
{
    // One closing line break doesn't count as a line: "a\n" gives one item, "a\n\n" gives two, the
    // second one empty. An empty text gives none.
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (all.endsWith(QLatin1Char('\n')))
        all.chop(1);
    QList<TNodeData> items;
    if (text.isEmpty())
        return items;
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+$"));
    for (QString line : all.split(QLatin1Char('\n'))) {
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        line.replace(QStringLiteral("  "), QStringLiteral(" "));
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        const QString last = line.section(QLatin1Char(' '), -1);
        QString link;
        // The number is written anew, so "Plan 007" gets the link "7". Digits too many for 64 bits
        // fail the conversion and leave the link empty.
        if (number.match(last).hasMatch()) {
            bool ok = false;
            const qlonglong value = last.toLongLong(&ok);
            if (ok)
                link = QString::number(value);
        }
        items << TNodeData(line, QString(), link, QString());
    }
    return items;
}

// The address is trimmed before it is parsed, and the scheme is compared in lower case. An address
// with the right scheme but no host is refused.
bool FeedAddressAllowed(const QString& address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

int VTTavoCopyFromTreeview(const QAbstractItemModel& menu, const QModelIndex& first, TLinkTree& tree,
                           TVTNode* reference, TAttachMode mode, bool withLinks, const QString& date)
{
    int made = 0;
    const QModelIndex parent = first.parent();
    TVTNode* place = reference;
    TAttachMode how = mode;
    // An invalid first index, as an empty menu gives, ends the loop before its first pass and the
    // result is 0.
    for (int row = first.row(); first.isValid() && row < menu.rowCount(parent); ++row) {
        const QModelIndex entry = menu.index(row, 0, parent);
        const QString text = entry.data().toString();
        const QString link = withLinks ? text.trimmed().section(QLatin1Char(' '), 0, 0).toLower() : QString();
        TVTNode* node = VTInsertNode(tree, place, how, TNodeData(text, QString(), link, date));
        if (!node)
            break;
        ++made;
        // The children start with AddChildFirst on the node just made, which has none yet; inside
        // the call the mode changes to InsertAfter, so they keep their order. The number made
        // below is added to this level's count.
        if (menu.rowCount(entry) > 0)
            made += VTTavoCopyFromTreeview(menu, menu.index(0, 0, entry), tree, node,
                                           TAttachMode::AddChildFirst, withLinks, date);
        place = node;
        how = TAttachMode::InsertAfter;
    }
    return made;
}

bool VTTavoLoadFromTxtFile(const QString& file, TLinkTree& tree, TAttachMode mode, TVTNode* node,
                           const QString& date, QString* error)
{
    QStandardItemModel menu;
    if (!LoadWebmenu(file, menu)) {
        if (error)
            *error = QStringLiteral("Bestand niet gevonden: ") + file;
        return false;
    }
    // A file without entries has no index (0, 0); nothing is added then and the result is still
    // true.
    VTTavoCopyFromTreeview(menu, menu.index(0, 0), tree, node, mode, false, date);
    return true;
}

} // namespace tavo
