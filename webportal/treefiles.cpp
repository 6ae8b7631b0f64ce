/*
 * Converts link trees to and from three formats: a binary chunk stream, an XML list and
 * tab-indented titles. The binary writer and reader mirror each other, with node chunks that nest
 * their children and sizes that are filled in once the content is known. Binary and XML loading
 * build a separate root and hand it to the tree only when the whole input has been accepted, while
 * tab text is added straight to the tree. Damaged binary data raises ETreeStreamError; the XML
 * loader returns false with a message instead.
 */
#include "webportal/treefiles.h"

#include "foundation/files.h"
#include "platform/codepage.h"
#include "platform/hooks.h"
#include "platform/localpath.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace tavo {

namespace {

constexpr qint32 kChunkNode = 1;
constexpr qint32 kChunkBase = 2;
constexpr qint32 kChunkUser = 4;
constexpr qint32 kChunkHeaderSize = 8;
// The fixed part of a base chunk: child count, height and states at 4 bytes each, three single
// bytes, and 4 reserved bytes, so 12 + 3 + 4 = 19. It must follow what writeNode writes and
// readNodeBody reads.
constexpr qint32 kBaseBodySize = 19;

// ---- writing ----

void putU8(QByteArray& out, quint8 v)
{
    out.append(static_cast<char>(v));
}

void putU16(QByteArray& out, quint16 v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

// Low byte first whatever the machine's own byte order: 0x2045 is written as 45 20 00 00.
// Reader::u32 puts the bytes together in the same order.
void putU32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Overwrites four bytes that are already in the buffer, so a size can be set once its content has
// been written. The position is an offset and not a pointer, because the buffer may move as it
// grows.
void patchU32(QByteArray& out, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Windows-1252 with an ASCII short cut (most fields are plain ASCII);
// characters the code page cannot hold are logged.
QByteArray fieldBytes(const QString& text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLatin1();
    QByteArray bytes;
    // A failed conversion is only logged; the save goes on with the bytes the encoder delivered.
    if (!EncodeWindows1252(text, bytes))
        LogLine(QStringLiteral("Tekens gaan verloren bij opslaan (niet in Windows-1252): %1").arg(text));
    return bytes;
}

QString fieldText(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return DecodeWindows1252(QByteArray(data, size));
    }
    return QString::fromLatin1(data, size);
}

void writeNodeData(QByteArray& out, const TNodeData& data)
{
    for (const QString& field : data.fields) {
        const QByteArray bytes = fieldBytes(field);
        // The prefix counts encoded bytes, not characters of the string, since the reader uses it
        // to find where the next field starts.
        putU32(out, static_cast<quint32>(bytes.size()));
        out.append(bytes);
    }
}

// Writes one node chunk that holds a base chunk and then a user chunk. The children sit inside the
// base chunk, so its size covers their whole sub-trees. For a leaf with U bytes of field data the
// base size is 19 and the node size is 8 + 19 + 8 + U = 35 + U; a chunk's own 8-byte header is
// never counted in its size.
void writeNode(QByteArray& out, const TVTNode& node)
{
    const qsizetype nodeHeader = out.size();
    putU32(out, kChunkNode);
    putU32(out, 0); // size, filled in below
    const qsizetype baseHeader = out.size();
    putU32(out, kChunkBase);
    putU32(out, 0);
    putU32(out, static_cast<quint32>(node.children.size()));
    putU32(out, node.height);
    // Transient flags are dropped and Initialized is always set, so the stored states do not
    // depend on passing conditions of the tree on screen.
    putU32(out, (node.states | nodestate::Initialized) & ~nodestate::Transient & nodestate::AllFlags);
    putU8(out, node.alignment);
    putU8(out, node.checkState);
    putU8(out, node.checkType);
    putU32(out, 0);
    for (const auto& child : node.children)
        writeNode(out, *child);
    patchU32(out, baseHeader + 4, static_cast<quint32>(out.size() - baseHeader - kChunkHeaderSize));
    const qsizetype userHeader = out.size();
    putU32(out, kChunkUser);
    putU32(out, 0);
    writeNodeData(out, node.data);
    patchU32(out, userHeader + 4, static_cast<quint32>(out.size() - userHeader - kChunkHeaderSize));
    patchU32(out, nodeHeader + 4, static_cast<quint32>(out.size() - nodeHeader - kChunkHeaderSize));
}

// ---- reading ----

// A bounded view of the stream; every read checks the bytes that are left.
class Reader
{
public:
    // Holds a pointer into bytes it does not own, so the buffer must outlive the reader and all
    // readers made from it by sub.
    Reader(const char* data, qsizetype size) : m_data(data), m_end(size) {}

    qsizetype pos() const { return m_pos; }
    qsizetype left() const { return m_end - m_pos; }

    void need(qsizetype n) const
    {
        // The negative test matters because lengths come from the stream as signed numbers;
        // without it a negative length would pass the comparison and move the position backwards.
        if (n < 0 || n > left())
            throw ETreeStreamError(QString::fromLatin1(kTreeStreamNotEnoughData));
    }
    quint8 u8()
    {
        need(1);
        return static_cast<quint8>(m_data[m_pos++]);
    }
    quint32 u32()
    {
        need(4);
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<quint32>(static_cast<unsigned char>(m_data[m_pos + i])) << (8 * i);
        m_pos += 4;
        return v;
    }
    qint32 i32() { return static_cast<qint32>(u32()); }
    const char* take(qsizetype n)
    {
        need(n);
        const char* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    // A reader over the next n bytes; this one moves past them.
    Reader sub(qsizetype n)
    {
        const char* p = take(n);
        // The new reader ends after n bytes, so a wrong size inside a chunk cannot make reading
        // run on into the chunk behind it.
        return Reader(p, n);
    }

private:
    const char* m_data;
    qsizetype m_pos = 0;
    qsizetype m_end;
};

struct ChunkHeader
{
    qint32 type = 0;
    qint32 size = 0;
};

ChunkHeader readHeader(Reader& r)
{
    ChunkHeader h;
    h.type = r.i32();
    h.size = r.i32();
    if (h.size < 0)
        throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
    // Checks that the body fits, but does not move past it; the caller does that with sub.
    r.need(h.size);
    return h;
}

void readNode(Reader& r, TVTNode* parent, int depth);

// The body of a node chunk: a base chunk (with the children after its
// 19 bytes) and a user chunk; chunks of other types are skipped.
void readNodeBody(Reader& body, TVTNode* node, int depth)
{
    // The base chunk must occur exactly once. The user chunk may come before or after it, or be
    // absent, in which case the fields keep their initial values.
    bool baseSeen = false;
    while (body.left() > 0) {
        const ChunkHeader h = readHeader(body);
        Reader chunk = body.sub(h.size);
        if (h.type == kChunkBase) {
            if (baseSeen)
                throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
            baseSeen = true;
            chunk.need(kBaseBodySize);
            const quint32 childCount = chunk.u32();
            const quint32 height = chunk.u32();
            const quint32 states = chunk.u32();
            node->alignment = chunk.u8();
            node->checkState = chunk.u8();
            node->checkType = chunk.u8();
            chunk.u32(); // reserved
            // The stream holds 32 bits but the node only 16, so a larger height becomes 65535
            // instead of losing its upper bits.
            node->height = static_cast<quint16>(qMin<quint32>(height, 0xFFFF));
            // HasChildren is not taken from the stream; the children read below decide what the
            // node really holds.
            node->states = (states & nodestate::AllFlags & ~nodestate::Transient & ~nodestate::HasChildren) |
                           nodestate::Initialized;
            // A check state beyond the known range becomes Unchecked, so that an odd value does
            // not make the whole file unreadable.
            if (node->checkState > checkstate::MixedPressed)
                node->checkState = checkstate::Unchecked;
            // Each child takes at least a chunk header: a count beyond that
            // is a damaged file, not a reason to loop.
            if (childCount > static_cast<quint32>(chunk.left() / kChunkHeaderSize))
                throw ETreeStreamError(QString::fromLatin1(kTreeStreamNotEnoughData));
            for (quint32 i = 0; i < childCount; ++i)
                readNode(chunk, node, depth + 1);
            // The children must use up the base chunk exactly; left-over bytes mean that count and
            // size contradict each other.
            if (chunk.left() != 0)
                throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
        } else if (h.type == kChunkUser) {
            // The raw view copies nothing, which works because the fields are turned into strings
            // before the call returns.
            if (!VTnewsLoadNode(QByteArray::fromRawData(chunk.take(h.size), h.size), node->data))
                throw ETreeStreamError(QString::fromLatin1(kTreeStreamNotEnoughData));
        }
    }
    if (!baseSeen)
        throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
}

void readNode(Reader& r, TVTNode* parent, int depth)
{
    // Top nodes have depth 0. The limit bounds the recursion through readNodeBody, so deeply
    // nested input ends in an error instead of exhausting the stack.
    if (depth >= kMaxTreeDepth)
        throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
    const ChunkHeader h = readHeader(r);
    if (h.type != kChunkNode)
        throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
    Reader body = r.sub(h.size);
    // The node is attached to its parent before its body is read, so when the body throws, it is
    // freed together with the root under construction.
    TVTNode* node = TLinkTree::appendChild(parent);
    readNodeBody(body, node, depth);
}

} // namespace

QByteArray VTnewsSaveNode(const TNodeData& data)
{
    QByteArray out;
    writeNodeData(out, data);
    return out;
}

// Reads the fields in the order writeNodeData wrote them. Bytes after the last field are ignored.
// When it returns false, the fields before the damaged one have already been replaced.
bool VTnewsLoadNode(const QByteArray& bytes, TNodeData& data)
{
    if (bytes.isEmpty())
        return true; // a handler that wrote nothing
    Reader r(bytes.constData(), bytes.size());
    try {
        for (QString& field : data.fields) {
            const qint32 n = r.i32();
            field = fieldText(r.take(n), n);
        }
    } catch (const ETreeStreamError&) {
        return false;
    }
    return true;
}

QByteArray VTSaveToStream(const TLinkTree& tree)
{
    QByteArray out;
    out.reserve(64 + tree.topCount() * 64);
    // The signature is six 16-bit characters, 12 bytes in all, with the version stored as a plain
    // number in the fourth of them.
    for (const quint16 c : {quint16(0x2045), quint16('V'), quint16('T'), quint16(kTreeStreamVersion),
                            quint16(' '), quint16(0x2046)})
        putU16(out, c);
    putU32(out, static_cast<quint32>(tree.topCount()));
    for (const auto& top : tree.root()->children)
        writeNode(out, *top);
    return out;
}

void VTLoadFromStream(TLinkTree& tree, const QByteArray& bytes)
{
    // Clearing comes first, so after an exception the tree is empty and not half filled. A caller
    // that must keep its nodes has to load into another tree, as VTPasteStream does.
    tree.clear();
    Reader r(bytes.constData(), bytes.size());
    if (r.left() < 12)
        throw ETreeStreamError(QString::fromLatin1(kTreeStreamNotEnoughData));
    quint16 magic[6];
    for (quint16& c : magic) {
        // Low and high byte are read in separate statements, because within one expression the
        // order of the two calls would not be fixed.
        c = r.u8();
        c |= static_cast<quint16>(r.u8() << 8);
    }
    // Character 4 (a blank) is not compared.
    if (magic[0] != 0x2045 || magic[1] != 'V' || magic[2] != 'T' || magic[5] != 0x2046)
        throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
    const quint16 version = magic[3];
    if (version > kTreeStreamVersion)
        throw ETreeStreamError(QString::fromLatin1(kTreeStreamUnknownVersion));

    auto root = TLinkTree::newRoot();
    // From version 2 on a count of top nodes comes first, and bytes behind the last of them are
    // not looked at. Older streams have no count, so nodes are read until the bytes run out.
    if (version > 1) {
        const qint32 count = r.i32();
        if (count < 0)
            throw ETreeStreamError(QString::fromLatin1(kTreeStreamWrongFormat));
        if (count > r.left() / kChunkHeaderSize)
            throw ETreeStreamError(QString::fromLatin1(kTreeStreamNotEnoughData));
        for (qint32 i = 0; i < count; ++i)
            readNode(r, root.get(), 0);
    } else {
        while (r.left() > 0)
            readNode(r, root.get(), 0);
    }
    tree.replaceRoot(std::move(root));
}

QString VTBackupTreeFile(const QString& file)
{
    if (!LocalFileExists(file))
        return {};
    const QString backup = UniqueFileName(file, QStringLiteral(".dat"), true);
    if (backup.isEmpty() || !CopyFileOverwrite(file, backup))
        return {};
    // The copy is hidden only once it has succeeded; an empty result means that there was no file
    // or no backup could be made.
    FileSetAttributeHidden(backup);
    return backup;
}

bool VTSaveToFile(const TLinkTree& tree, const QString& file, QString* error)
{
    const QByteArray bytes = VTSaveToStream(tree);
    // The backup has to come before the write, which replaces the file's content. Its result is
    // not used, so a failed backup does not stop the save.
    VTBackupTreeFile(file);
    return SaveBytesToFile(file, bytes, error);
}

bool VTLoadFromFile(TLinkTree& tree, const QString& file)
{
    QFile f(LocalPath(file));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // A missing or unopenable file gives false, but damaged content leaves this function as an
    // ETreeStreamError, so callers have to handle both.
    VTLoadFromStream(tree, bytes);
    return true;
}

// ---- tree XML ----

QString UrlEncodeText(const QString& text)
{
    // Percent encoding leaves only ASCII and also covers "<" and "&", so the result can stand in
    // XML without further escaping: "a & b" becomes "a%20%26%20b".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString UrlDecodeText(const QString& text)
{
    QByteArray raw = text.toUtf8();
    // Plus signs are replaced before the percent codes are decoded, so an encoded plus survives:
    // "a+b%2Bc" becomes "a b+c".
    raw.replace('+', ' ');
    const QByteArray bytes = QByteArray::fromPercentEncoding(raw);
    // Bytes that are not valid UTF-8 are read as Windows-1252, so "%E9" alone still gives an e
    // with an acute accent.
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

namespace {

// The column captions serve as element names and are written unencoded, so they must be valid XML
// names, and there must be one for each field. Child nodes follow the fields inside their parent's
// element.
void xmlLines(const TLinkTree& tree, const TVTNode& node, int indent, QStringList& lines)
{
    const QString pad(indent, u' ');
    const QStringList captions = tree.columnCaptions();
    lines << pad + QStringLiteral("<node>");
    for (int i = 0; i < kNodeFieldCount; ++i) {
        const QString& c = captions.at(i);
        lines << pad + QStringLiteral("  <") + c + u'>' +
                     UrlEncodeText(node.data.fields[static_cast<size_t>(i)]) + QStringLiteral("</") + c +
                     u'>';
    }
    for (const auto& child : node.children)
        xmlLines(tree, *child, indent + 2, lines);
    lines << pad + QStringLiteral("</node>");
}

int xmlFieldIndex(QStringView name)
{
    // The captions of both kinds are tried, so a file saved from one kind of tree also loads into
    // the other; the position of the caption decides the field.
    for (const auto kind : {TLinkTree::Kind::Collection, TLinkTree::Kind::WebIndex}) {
        const QStringList captions = TLinkTree::columnCaptions(kind);
        for (int i = 0; i < captions.size(); ++i) {
            if (name.compare(captions.at(i), Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

} // namespace

bool VTSaveAsXmlList(const TLinkTree& tree, QStringList& lines)
{
    lines.clear();
    lines << QStringLiteral("<tree>");
    for (const auto& top : tree.root()->children)
        xmlLines(tree, *top, 2, lines);
    lines << QStringLiteral("</tree>");
    return true;
}

QByteArray TreeXmlBytes(const QStringList& lines)
{
    // The byte order mark marks the text as UTF-8; no XML declaration is written.
    QByteArray bytes = Utf8Bom();
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool VTtavoSaveAsXmlfile(const TLinkTree& tree, const QString& file, QString* error)
{
    QStringList lines;
    if (!VTSaveAsXmlList(tree, lines)) {
        if (error)
            *error = QStringLiteral("NIET OPGESLAGEN:") + file;
        return false;
    }
    return SaveBytesToFile(file, TreeXmlBytes(lines), error);
}

bool VTLoadFromXml(TLinkTree& tree, const QByteArray& bytes, QString* error, QList<TTreeXmlValues>* extra)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QXmlStreamReader xml(bytes);
    auto root = TLinkTree::newRoot();
    // The open "node" elements, innermost last, with their extra values.
    std::vector<TVTNode*> open;
    QList<TTreeXmlValues> values;
    // Holds indexes into the values and not pointers, since appending a nested node's values may
    // move the list's elements. It grows and shrinks together with the open nodes.
    std::vector<qsizetype> openValues;
    bool treeSeen = false;
    bool treeClosed = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Refusing a DTD means that a document cannot declare entities of its own.
        if (token == QXmlStreamReader::DTD)
            return fail(QStringLiteral("Een DTD wordt niet gelezen"));
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (!treeSeen) {
                if (name != u"tree")
                    return fail(QStringLiteral("Geen boombestand: het element \"tree\" ontbreekt"));
                treeSeen = true;
                continue;
            }
            if (treeClosed)
                break;
            if (name == u"node") {
                // The number of open nodes is the depth of the new one, so the limit is the same
                // as in readNode.
                if (static_cast<int>(open.size()) >= kMaxTreeDepth)
                    return fail(QString::fromLatin1(kTreeStreamWrongFormat));
                TVTNode* parent = open.empty() ? root.get() : open.back();
                open.push_back(TLinkTree::appendChild(parent));
                openValues.push_back(values.size());
                values.append(TTreeXmlValues{});
                continue;
            }
            if (open.empty()) {
                xml.skipCurrentElement();
                continue;
            }
            // The name is copied because it is a view into the reader, which reading the element's
            // text makes invalid.
            const QString tag = name.toString();
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            TTreeXmlValues& v = values[openValues.back()];
            const int field = xmlFieldIndex(tag);
            if (field >= 0) {
                v.data.fields[static_cast<size_t>(field)] = UrlDecodeText(text);
                // The open node on top of the stack gets the data, so a field that comes after a
                // nested node still reaches its own parent node.
                open.back()->data = v.data;
            } else if (tag.compare(u"state", Qt::CaseInsensitive) == 0) {
                // The state stays as it stands in the file, while the two values below are
                // percent-decoded. All three go only to the extra values, not into the tree.
                v.state = text;
            } else if (tag.compare(u"geolat", Qt::CaseInsensitive) == 0) {
                v.geolat = UrlDecodeText(text);
            } else if (tag.compare(u"geolng", Qt::CaseInsensitive) == 0) {
                v.geolng = UrlDecodeText(text);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"node" && !open.empty()) {
                open.pop_back();
                openValues.pop_back();
            } else if (xml.name() == u"tree") {
                treeClosed = true;
            }
        }
    }
    // Input that ends early is accepted once the tree element has been closed, since all nodes
    // have been read by then.
    if (xml.hasError() && !(treeClosed && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError))
        return fail(QStringLiteral("Fout in het boombestand (regel %1): %2")
                        .arg(xml.lineNumber())
                        .arg(xml.errorString()));
    if (!treeSeen)
        return fail(QStringLiteral("Geen boombestand: het element \"tree\" ontbreekt"));
    // The old content is replaced only here, so every failure above leaves the tree as it was.
    tree.replaceRoot(std::move(root));
    if (extra)
        *extra = values;
    return true;
}

bool VTLoadFromXmlFile(TLinkTree& tree, const QString& file, QString* error, QList<TTreeXmlValues>* extra)
{
    QFile f(LocalPath(file));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Bestand niet te openen: ") + file;
        return false;
    }
    return VTLoadFromXml(tree, f.readAll(), error, extra);
}

// ---- tab-indented text ----

QStringList VTToTabText(const TLinkTree& tree)
{
    QStringList lines;
    for (const TVTNode* n = tree.firstNode(); n; n = TLinkTree::nextNode(n))
        lines << QString(n->level(), u'\t') + n->data.fields[kFieldTitle];
    return lines;
}

// Only titles are filled. For the lines "A", one tab and "B", three tabs and "C", one tab and "D",
// B goes under A, C moves up to depth 2 under B, and D goes under A again.
int VTAddFromTabText(TLinkTree& tree, TVTNode* node, const QStringList& lines)
{
    TVTNode* base = node ? node : tree.root();
    // The last node added at each depth below the base.
    std::vector<TVTNode*> last;
    int added = 0;
    for (const QString& raw : lines) {
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        int depth = 0;
        while (depth < line.size() && line.at(depth) == u'\t')
            ++depth;
        const QString text = line.mid(depth);
        if (text.trimmed().isEmpty())
            continue;
        // A line can be at most one level deeper than the line added before it; without this limit
        // the look-up of its parent would run past the end of the list.
        depth = qMin(depth, static_cast<int>(last.size()));
        depth = qMin(depth, kMaxTreeDepth - 1);
        TVTNode* parent = depth == 0 ? base : last[static_cast<size_t>(depth) - 1];
        TVTNode* added_node = tree.addChild(parent, TNodeData(text, {}, {}, {}));
        // Drops the entries at this depth and below, so later lines cannot attach to a branch that
        // has ended.
        last.resize(static_cast<size_t>(depth));
        last.push_back(added_node);
        ++added;
    }
    return added;
}

bool VTAddFromTabTextFile(TLinkTree& tree, TVTNode* node, const QString& file, QString* error)
{
    QFile f(LocalPath(file));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Bestand niet te openen: ") + file;
        return false;
    }
    const QByteArray bytes = f.readAll();
    // Only a byte order mark makes the text UTF-8; without one it is read as Windows-1252, even if
    // the bytes would be valid UTF-8.
    const QString text = bytes.startsWith(Utf8Bom()) ? QString::fromUtf8(bytes.mid(Utf8Bom().size()))
                                                     : DecodeWindows1252(bytes);
    // Splitting at line feeds leaves the carriage return of a Windows line, which VTAddFromTabText
    // removes. The result is true once the file could be opened, even if no node was added.
    VTAddFromTabText(tree, node, text.split(u'\n'));
    return true;
}

} // namespace tavo
