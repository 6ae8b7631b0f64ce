#pragma once

// The in-memory index of the current project's folders on every storage
// location (cloud): the incoming, text and publication folders of the
// project, read once per project and stream, so that listing a record's
// files after every row change is a walk through memory.
//
// The index is a tree: one root per indexed folder (its full path in
// Windows form, placeholders expanded, no trailing delimiter), below it one
// node per directory entry (name as stored on disk), folders with their
// entries as children. Names beginning with "." are not indexed. The path of
// a node is the texts of the node and its ancestors joined with "\".

#include "foundation/datetime.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace tavo {

class TMyclouds;

class TFileIndexNode
{
public:
    QString Text;
    TFileIndexNode* Parent = nullptr;
    std::vector<std::unique_ptr<TFileIndexNode>> Children;
};

using TFileIndexNodes = std::vector<std::unique_ptr<TFileIndexNode>>;

// Texts of the index.
inline constexpr const char* kIndexNoPrnr = "TreeviewFilesReread: Getcurrentprnr=empty";
inline constexpr const char* kIndexCloudError = "error in TreeviewFilesReadCloud2:clouds bij %1";

class TFileIndex : public QObject
{
    Q_OBJECT
public:
    bool ExpertMode = false;

    // Start of the last rebuild; 0 after a reset.
    TDateTime IndexedAt;
    // Set when the index may be out of date (the window re-activated);
    // cleared at the start of a rebuild. Reported only.
    bool MustReread = true;
    // The project number and stream the last rebuild indexed ("" after a
    // reset or for an index that is not a project index).
    QString IndexedPrnr;
    QString IndexedStream;

    const TFileIndexNodes& Roots() const { return m_roots; }
    const TFileIndexNode* FirstRoot() const { return m_roots.empty() ? nullptr : m_roots.front().get(); }
    bool IsEmpty() const { return m_roots.empty(); }
    // The number of nodes, roots included.
    int Count() const { return m_count; }

    // Drops every node (logged with the count) and sets IndexedAt to 0.
    void Reset();

    // Rebuilds the index of the project's folders for the stream on the
    // enabled clouds: "Ingekomen" and "Correspondentie" the incoming folder,
    // "Uitgegaan", "Tekst" and "Correspondentie" the text folder, every
    // stream the publication folder ("\tekeningen" below it on
    // "Tekeningen"). Two clouds on the same folder index it once. Sets the
    // clouds' IndexedCloudCount to the number of clouds that added nodes.
    // Returns the report line.
    QString Reread(TMyclouds& clouds, const QString& stream, const QString& prnr);

    // Indexes a folder as a new root (an empty root when it does not exist).
    TFileIndexNode* TreeviewFilesAddRoot(const QString& folder);
    // A root for the folder holding only the entries named
    // prnr + one character + docnr + anything, also inside matching folders.
    TFileIndexNode* TreeviewFilesAddRootMask(const QString& root, const QString& prnr, const QString& docnr);

    // The node's full path.
    static QString TreeviewFilesNodePath(const TFileIndexNode* node);
    // The first position (1-based) at which the pattern fits the text, each
    // "?" or "*" standing for exactly one character; 0 when nowhere.
    // Characters outside the Windows ANSI code page compare as "?".
    static int PatternPos(const QString& text, const QString& pattern);
    // prnr + "?" + docnr: the "?" is the document-type letter.
    static QString DocumentPattern(const QString& prnr, const QString& docnr);

    // Adds the path of every node matching the pattern, from the start node
    // through its later siblings and all their descendants, depth first.
    void FindWildcardInTreeViewSiblings(const TFileIndexNode* start, const QString& pattern,
                                        QStringList& list) const;
    // The paths of the whole index matching the pattern, in index order.
    void FindAllInTreeviewfiles(const QString& pattern, QStringList& list) const;
    // The paths of the whole index matching the document pattern; nothing
    // when the project or document number is empty.
    QStringList FindInTreeviewfiles(const QString& prnr, const QString& docnr) const;
    // From the start node through its later siblings: the first node whose
    // text holds the text (ignoring case); children are searched before the
    // next sibling while nothing was found, and a later sibling at the level
    // of a hit from a subtree that matches itself replaces that hit.
    const TFileIndexNode* FindDirWildcardInTreeView(const TFileIndexNode* start, const QString& text) const;

    // The node of a full path (compared ignoring case, "\" or "/"); null when
    // the path is not indexed.
    TFileIndexNode* TreeNodeFindPath(const QString& path) const;

    // Replaces the index by the history folder of drawings.
    void TreeviewFilesRereadHistory(const QString& historyFolder);
    // The history copies of a drawing (files named by its GUID, a point and
    // an extension) from the author's folder of the history folder on; the
    // index is replaced by the history folder first unless it already holds
    // it. The author's folder is the first folder below the history folder
    // whose name holds the author (ignoring case). False when there is none;
    // an empty GUID finds nothing.
    bool FindHistoryInTreeviewfiles(const QString& historyFolder, const QString& author, const QString& guid,
                                    QStringList& list);

    // Puts a new file into the index: under its folder's node when that is
    // indexed, else as a root of its own. An empty index is rebuilt instead.
    // True when a node was added.
    bool AddFile(const QString& fullName);
    // Takes a file out of the index and rebuilds it. False when the file was
    // not indexed.
    bool DeleteFile(const QString& fullName);

signals:
    // What the index reports: the procedure log, the status line, the trace
    // sink, the program log and timed messages.
    void logLine(const QString& text) const; // also from the searches
    void statusText(const QString& text);
    void traceLine(const QString& text);
    void programLogLine(const QString& text);
    void timedMessage(const QString& text);
    // The owner rebuilds the index for its current project and stream, now
    // (connect directly): when a file is added to or deleted from an empty
    // index and after a deletion.
    void rebuildRequested();

private:
    // Every node's name through the ANSI code page, one byte a character, in
    // index order, each ended by a NUL: the whole-index searches scan this
    // instead of the tree. Reading folders adds to it as nodes are made (they
    // are made in index order); after another change it is laid out again on
    // the next search.
    struct SearchText
    {
        bool valid = true;
        QByteArray names;
        std::vector<quint32> starts{0}; // where each node's name begins, and the end
        std::vector<const TFileIndexNode*> nodes;
        std::array<quint32, 256> frequency{}; // of each byte in the names
    };
    void changed() { m_search.valid = false; }
    void noteNode(const TFileIndexNode* node);
    const SearchText& searchText() const;
    void findAll(const QString& pattern, QStringList& list) const;

    TFileIndexNode* newRoot(const QString& text);
    void readFolder(TFileIndexNode* node, const QString& folder, const QString& nameFilter,
                    QStringList& stack);
    void readEntries(TFileIndexNode* node, const QString& folder, const QString& local, QStringList& stack);

    TFileIndexNodes m_roots;
    int m_count = 0;
    mutable SearchText m_search;
};

} // namespace tavo
