#pragma once

// Links of the collection traced back to register records and their files:
// the search key of a link (a Tavodrive document's project and document
// number, or a published document's id), the records the collection links
// to, and the download of the linked files of the selected items.
//
// A document id is found in its bare and in its braced form. Downloads go
// over http and https only; the extension taken from an address is cleaned
// to letters and digits before it becomes part of a file name.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class Dataset;
class TLinkTree;

// The search key of a link: "" for no document; for a Tavodrive path
// ("k:") the digits of its file name before "__" (project and document
// number, the rest blanks); for a link holding "/docs/" the name after the
// last "/" without extension (the bare document id).
QString UrlFindFile(const QString& link);

// Whether the name (a link's last part) begins with the record's document
// id, the id given bare or braced, ignoring case.
bool LinkNamesDocid(const QString& name, const QString& docid);

// The rows (0-based, in the dataset's order) whose document id ("docid")
// is named by a link of the tree; `names` gets the links' last parts,
// sorted, each once, and `linked` the number of nodes with a link.
// `visited` hears of every record's id in turn, and whether it is named.
QList<int> VTMarkLinkedRecords(const TLinkTree& tree, const Dataset& query, QStringList* names = nullptr,
                               int* linked = nullptr,
                               const std::function<void(const QString& docid, bool named)>& visited = {});

// The extension of an address made safe for a file name: its letters and
// digits, lower case, at most 10; "" without one.
QString CleanUrlExtension(const QString& url);

struct TLinkDownloadResult
{
    int processed = 0;
    int downloaded = 0;
    int html = 0;
    QStringList refused; // not http or https
    QStringList failed;
    QString Summary() const;
};
// Downloads the linked file of every selected node with a link into the
// folder as its cleaned title + cleaned extension. `download` fetches an
// address into a file (the program's downloader by default).
TLinkDownloadResult
VTDownloadNodeLinkAll(const TLinkTree& tree, const QString& folder,
                      const std::function<bool(const QString& url, const QString& file)>& download = {});

} // namespace tavo
