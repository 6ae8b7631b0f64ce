#pragma once

// The files of the link trees: the binary tree stream (".dat": project.dat,
// Collectie.dat, menuacces.dat), the tree XML file and the numbered hidden
// backups made before a tree stream file is overwritten.
//
// Tree stream (all integers little-endian): a 12-byte magic of six 16-bit
// characters (0x2045 "V" "T" version " " 0x2046), the number of top nodes
// (32-bit, from version 2 on), then one node chunk per top node. A node chunk
// is a header (type 1, size) around a base chunk (type 2; the 19-byte body of
// child count, height, state flags, alignment, check state, check type and a
// reserved 32-bit zero, followed by the children's node chunks) and a user
// chunk (type 4) holding the four fields as 32-bit byte length + text in
// Windows-1252.

#include "webportal/linktree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tavo {

// A tree stream that cannot be read: its message is one of the three texts
// below. The tree it was read into is left empty.
class ETreeStreamError : public std::runtime_error
{
public:
    explicit ETreeStreamError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

inline constexpr const char* kTreeStreamNotEnoughData =
    "Unable to load tree structure, not enough data available.";
inline constexpr const char* kTreeStreamUnknownVersion =
    "Unable to load tree structure, the version is unknown.";
inline constexpr const char* kTreeStreamWrongFormat = "Unable to load tree structure, the format is wrong.";

inline constexpr int kTreeStreamVersion = 3;
// Deeper nesting than this is taken for a damaged file: no real link tree
// comes near it, and it keeps the readers' work bounded.
inline constexpr int kMaxTreeDepth = 1000;

// ---- tree stream ----

// The tree as a tree stream. Transient state flags are cleared; a character
// that Windows-1252 cannot hold is written as "?" and logged (LogLine).
QByteArray VTSaveToStream(const TLinkTree& tree);
// Replaces the tree's nodes by those of the stream. Raises ETreeStreamError
// on a short, unknown or damaged stream (the tree is then empty). Every size
// and length is checked against the bytes that are left.
void VTLoadFromStream(TLinkTree& tree, const QByteArray& bytes);

// The node data of the user chunk (four length-prefixed fields) and back.
QByteArray VTnewsSaveNode(const TNodeData& data);
// Reads the four fields; false when the bytes end early or a length is
// impossible.
bool VTnewsLoadNode(const QByteArray& bytes, TNodeData& data);

// Copies an existing file to "~" + its name without extension + the first
// free number 001..998 + ".dat" in the same folder (made hidden where the
// file system knows such a mark). The backup's path; "" when the file did
// not exist or no copy was made.
QString VTBackupTreeFile(const QString& file);

// Saves the tree stream to the file (a path as the programs store it): backs
// up an existing file first, then replaces it in one step. False, with the
// reason in *error, when it could not be written; the old file then stays.
bool VTSaveToFile(const TLinkTree& tree, const QString& file, QString* error = nullptr);
// Loads the file into the tree: false (tree unchanged) when it does not
// exist or cannot be read; raises ETreeStreamError on a damaged stream.
bool VTLoadFromFile(TLinkTree& tree, const QString& file);

// ---- tree XML ----

// The tree XML lines of the tree (from its first top node on): "<tree>", a
// "<node>" element per node with one element per column (the tree's column
// captions) holding the URL-encoded field, children nested, "</tree>". The
// indent is 2 blanks per level. False when building failed.
bool VTSaveAsXmlList(const TLinkTree& tree, QStringList& lines);
// The lines as the file holds them: UTF-8 with byte-order mark, CR LF after
// every line.
QByteArray TreeXmlBytes(const QStringList& lines);
// Writes the tree XML file in one step; false with the reason in *error.
bool VTtavoSaveAsXmlfile(const TLinkTree& tree, const QString& file, QString* error = nullptr);

// Percent encoding of a field value (UTF-8, unreserved characters kept), so
// the value holds no markup; the decoder takes any percent-encoded value,
// "+" as a blank, and reads bytes that are no UTF-8 as Windows-1252.
QString UrlEncodeText(const QString& text);
QString UrlDecodeText(const QString& text);

// One "node" of a tree XML file, with the values the binding reads.
struct TTreeXmlValues
{
    TNodeData data;
    QString state, geolat, geolng;
};

// Reads a tree XML text ("tree" of "node" elements; columns by the captions
// of either tree, any case; "state", "geolat", "geolng" kept aside) into the
// tree, replacing its nodes. A DTD is refused. False with the reason in
// *error when the text is no tree XML (the tree is then unchanged).
// `extra`, when given, gets the values of every node in tree order.
bool VTLoadFromXml(TLinkTree& tree, const QByteArray& bytes, QString* error = nullptr,
                   QList<TTreeXmlValues>* extra = nullptr);
bool VTLoadFromXmlFile(TLinkTree& tree, const QString& file, QString* error = nullptr,
                       QList<TTreeXmlValues>* extra = nullptr);

// ---- tab-indented text ----

// One line per node in tree order: as many tabs as its level, then its title.
QStringList VTToTabText(const TLinkTree& tree);
// Adds a node per line (the text as title, empty lines skipped) as last
// children of the node (nullptr: at the top), the leading tabs giving the
// depth below it; a line indented deeper than one more than the line before
// counts as one more. The number of nodes added.
int VTAddFromTabText(TLinkTree& tree, TVTNode* node, const QStringList& lines);
// The same from a file (Windows-1252, or UTF-8 after a byte-order mark);
// false with the reason when it cannot be read.
bool VTAddFromTabTextFile(TLinkTree& tree, TVTNode* node, const QString& file, QString* error = nullptr);

} // namespace tavo
