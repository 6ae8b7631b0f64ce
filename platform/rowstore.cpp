/*
 * Keeps a table's rows column by column in little memory. reset() picks each column's form from
 * its type: texts packed into blocks with a 32-bit place per row, fixed-size values as raw bytes
 * with a null mark, other types as QVariants. appendRow() then adds an unset row, which set() or
 * setUtf8() fills in. A value that does not fit its column's form makes degrade() turn the whole
 * column into QVariants; value() and isNull() answer as before, but text() and latin1Text() then
 * return false. Row and column numbers are not checked.
 */
#include "platform/rowstore.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tavo {

namespace {

// A text's place is 32 bits: the block (12 bits) and the offset in it (20
// bits). A block is at least large enough for the text that starts it, so one
// long text may make a block larger than the offsets reach.
constexpr int kOffsetBits = 20;
constexpr quint32 kOffsetLimit = 1u << kOffsetBits;
// That is 4096 blocks; once they are used up allocate() fails and the column falls back to
// QVariants.
constexpr size_t kMaxBlocks = 1u << (32 - kOffsetBits);
constexpr size_t kFirstBlock = 256;

// Places 0, 1 and 2 are never a text's: they mark the nulls.
constexpr quint32 kTypedNull = 0;  // the column's null, as the server sends it
constexpr quint32 kInvalid = 1;    // an invalid QVariant (a value never set)
constexpr quint32 kNullString = 2; // a non-null QVariant holding a null QString
// The first block starts filling at this offset, so block 0 never hands out a place that reads as
// a null mark.
constexpr quint32 kFirstPlace = 3;

// Null marks of the fixed-size columns.
constexpr quint8 kValue = 0;
constexpr quint8 kFixedTypedNull = 1;
constexpr quint8 kFixedInvalid = 2;

enum class Kind { Text, Fixed, Generic };

// Types whose values are plain bytes of a known size.
bool isFixed(QMetaType meta)
{
    // Values of these types are copied in and out as raw bytes, so a type that owns memory or
    // needs a copy constructor must not be listed here.
    switch (meta.id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return true;
    default:
        return false;
    }
}

struct Block
{
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t used = 0;
};

} // namespace

// One column's data. Only the vectors of its kind are filled, with one entry (or `width` bytes)
// per row; the others stay empty.
struct RowStore::Column
{
    Kind kind = Kind::Generic;
    QMetaType meta;
    size_t width = 0;

    std::vector<quint32> places; // Text
    std::vector<Block> blocks;

    std::vector<char> fixed; // Fixed: `width` bytes a row
    std::vector<quint8> nulls;

    std::vector<QVariant> generic;

    // Room for `n` bytes in the blocks; false when the places are used up.
    bool allocate(size_t n, quint32* place, char** at)
    {
        // A text is never split over blocks, so a tail too short for it stays unused. The offset
        // test keeps each start within the 20 bits a place has for it.
        if (blocks.empty() || blocks.back().used + n > blocks.back().size ||
            blocks.back().used >= kOffsetLimit) {
            if (blocks.size() >= kMaxBlocks)
                return false;
            // Blocks double from 256 bytes up to 1 MiB, so a small column stays small and a large
            // one needs few blocks.
            const size_t next =
                blocks.empty() ? kFirstBlock : std::min<size_t>(kOffsetLimit, blocks.back().size * 2);
            Block b;
            // A text longer than the planned size gets a block of its own length; in the first
            // block the three reserved bytes come on top, so 300 bytes need 303.
            b.size = std::max(next, n + (blocks.empty() ? kFirstPlace : 0));
            b.data.reset(new char[b.size]);
            b.used = blocks.empty() ? kFirstPlace : 0;
            blocks.push_back(std::move(b));
        }
        // The place joins block number and offset: offset 5 in block 2 gives 2 * 1048576 + 5 =
        // 2097157.
        Block& b = blocks.back();
        *place = quint32((blocks.size() - 1) << kOffsetBits) | quint32(b.used);
        *at = b.data.get() + b.used;
        b.used += n;
        return true;
    }

    // A text's header: its length and whether it is stored as Latin-1, as a
    // little-endian base-128 number. Returns the header's length.
    static int textHeader(qsizetype n, bool latin, uchar* header)
    {
        // The lowest bit is the Latin-1 flag, the rest the length. A Latin-1 text of 100
        // characters gives 201, written as the bytes 0xC9 0x01; up to 63 characters one byte is
        // enough.
        quint64 head = (quint64(n) << 1) | (latin ? 0 : 1);
        int h = 0;
        do {
            uchar b = head & 0x7f;
            head >>= 7;
            if (head)
                b |= 0x80;
            header[h++] = b;
        } while (head);
        return h;
    }

    bool putText(quint32 row, const QString& s)
    {
        const qsizetype n = s.size();
        const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
        const bool latin = QtPrivate::isLatin1(QStringView(s));
        // A 64-bit number in groups of 7 bits takes at most 10 bytes.
        uchar header[10];
        const int h = textHeader(n, latin, header);
        const size_t payload = latin ? size_t(n) : size_t(n) * 2;
        quint32 place;
        char* at;
        if (!allocate(size_t(h) + payload, &place, &at))
            return false;
        std::memcpy(at, header, size_t(h));
        at += h;
        if (latin) {
            for (qsizetype i = 0; i < n; ++i)
                at[i] = char(u[i]);
        } else {
            std::memcpy(at, u, payload);
        }
        // Set last, so a failed allocation leaves the row's old value in place. The bytes of a
        // replaced text stay in their block until the column's blocks are freed.
        places[row] = place;
        return true;
    }

    // Plain ASCII bytes are their own Latin-1 form: stored as they come.
    bool putAscii(quint32 row, const char* bytes, qsizetype n)
    {
        uchar header[10];
        const int h = textHeader(n, true, header);
        quint32 place;
        char* at;
        if (!allocate(size_t(h) + size_t(n), &place, &at))
            return false;
        std::memcpy(at, header, size_t(h));
        std::memcpy(at + h, bytes, size_t(n));
        places[row] = place;
        return true;
    }

    // The text's bytes and length at `place`; `latin`: stored as Latin-1.
    const char* payloadAt(quint32 place, qsizetype* n, bool* latin) const
    {
        // The upper 12 bits of the place pick the block, the lower 20 the offset. The place must
        // be a real text's, not one of the null marks.
        const Block& b = blocks[place >> kOffsetBits];
        const uchar* p = reinterpret_cast<const uchar*>(b.data.get()) + (place & (kOffsetLimit - 1));
        quint64 head = 0;
        int shift = 0;
        uchar c;
        do {
            c = *p++;
            head |= quint64(c & 0x7f) << shift;
            shift += 7;
        } while (c & 0x80);
        *n = qsizetype(head >> 1);
        *latin = !(head & 1);
        return reinterpret_cast<const char*>(p);
    }

    QString textAt(quint32 place) const
    {
        qsizetype n = 0;
        bool latin = false;
        const char* p = payloadAt(place, &n, &latin);
        if (latin)
            return QString::fromLatin1(p, n);
        QString s(n, Qt::Uninitialized);
        // Copied as bytes, because a text may start at an odd address and cannot be read there as
        // 16-bit characters.
        std::memcpy(s.data(), p, size_t(n) * 2);
        return s;
    }
};

RowStore::RowStore(RowStore&& other) noexcept
    : m_columns(std::move(other.m_columns)), m_rowCount(std::exchange(other.m_rowCount, 0))
{
    // Leaves the other store empty, with its columns and its row count in step.
    other.m_columns.clear();
}

RowStore& RowStore::operator=(RowStore&& other) noexcept
{
    m_columns = std::move(other.m_columns);
    other.m_columns.clear();
    m_rowCount = std::exchange(other.m_rowCount, 0);
    return *this;
}
// Defined here rather than in the header, because destroying the columns needs the full Column
// type.
RowStore::RowStore() = default;
RowStore::~RowStore() = default;

void RowStore::reset(const std::vector<QMetaType>& columnTypes)
{
    m_columns.clear();
    m_rowCount = 0;
    for (const QMetaType& meta : columnTypes) {
        auto c = std::make_unique<Column>();
        c->meta = meta;
        // Types that match neither test keep the default kind, Generic.
        if (meta.id() == QMetaType::QString) {
            c->kind = Kind::Text;
        } else if (isFixed(meta)) {
            c->kind = Kind::Fixed;
            c->width = size_t(meta.sizeOf());
        }
        m_columns.push_back(std::move(c));
    }
}

// Drops the columns as well as the rows, so reset() has to come before new values are stored.
void RowStore::clear()
{
    m_columns.clear();
    m_rowCount = 0;
}

// Works on the columns that exist, so it belongs after reset(). Text blocks are not reserved, as
// the lengths are not known yet.
void RowStore::reserve(quint32 rows)
{
    for (auto& c : m_columns) {
        switch (c->kind) {
        case Kind::Text:
            c->places.reserve(rows);
            break;
        case Kind::Fixed:
            c->fixed.reserve(size_t(rows) * c->width);
            c->nulls.reserve(rows);
            break;
        case Kind::Generic:
            c->generic.reserve(rows);
            break;
        }
    }
}

// Returns the new row's number, counted from 0. Until it is set, each cell reads as an invalid
// QVariant.
quint32 RowStore::appendRow()
{
    for (auto& c : m_columns) {
        switch (c->kind) {
        case Kind::Text:
            c->places.push_back(kInvalid);
            break;
        case Kind::Fixed:
            c->fixed.resize(c->fixed.size() + c->width);
            c->nulls.push_back(kFixedInvalid);
            break;
        case Kind::Generic:
            c->generic.emplace_back();
            break;
        }
    }
    return m_rowCount++;
}

// A value the column cannot hold in its compact form turns the column into
// plain QVariants, keeping every value it had.
void RowStore::degrade(int column)
{
    Column& c = *m_columns[size_t(column)];
    std::vector<QVariant> values;
    values.reserve(m_rowCount);
    // value() reads by the column's current kind, so the values must be gathered before the kind
    // changes and the compact storage goes.
    for (quint32 r = 0; r < m_rowCount; ++r)
        values.push_back(value(r, column));
    c.kind = Kind::Generic;
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<quint32>().swap(c.places);
    std::vector<Block>().swap(c.blocks);
    std::vector<char>().swap(c.fixed);
    std::vector<quint8>().swap(c.nulls);
    c.generic = std::move(values);
}

void RowStore::set(quint32 row, int column, const QVariant& v)
{
    Column& c = *m_columns[size_t(column)];
    if (c.kind != Kind::Generic) {
        const bool invalid = !v.isValid();
        // Types must match exactly, nothing is converted: a LongLong put into an Int column
        // degrades it.
        if (!invalid && v.metaType() != c.meta) {
            degrade(column);
        } else if (c.kind == Kind::Text) {
            if (invalid) {
                c.places[row] = kInvalid;
                return;
            }
            if (v.isNull()) {
                c.places[row] = kTypedNull;
                return;
            }
            const QString& s = *static_cast<const QString*>(v.constData());
            // A QVariant holding a null QString is not null itself, so it needs its own mark to
            // come back the same.
            if (s.isNull()) {
                c.places[row] = kNullString;
                return;
            }
            if (c.putText(row, s))
                return;
            degrade(column);
        } else {
            if (invalid || v.isNull()) {
                // The null mark decides what is read; the zeros only clear the old value.
                std::memset(c.fixed.data() + row * c.width, 0, c.width);
                c.nulls[row] = invalid ? kFixedInvalid : kFixedTypedNull;
                return;
            }
            std::memcpy(c.fixed.data() + row * c.width, v.constData(), c.width);
            c.nulls[row] = kValue;
            return;
        }
    }
    // Reached for Generic columns and after degrade(), which changes the same Column object, so
    // `c` is still good.
    c.generic[row] = v;
}

namespace {

bool isAscii(const char* p, qsizetype n)
{
    // All bytes are joined with OR and the top bit is tested once at the end: 0x41 and 0xC3 give
    // 0xC3, not ASCII. No bytes at all count as ASCII.
    unsigned char any = 0;
    for (qsizetype i = 0; i < n; ++i)
        any |= static_cast<unsigned char>(p[i]);
    return any < 0x80;
}

} // namespace

void RowStore::setUtf8(quint32 row, int column, const char* utf8, qsizetype length)
{
    Column& c = *m_columns[size_t(column)];
    if (c.kind == Kind::Text) {
        // Only a null pointer means null; a pointer with length 0 stores an empty text.
        if (!utf8) {
            c.places[row] = kTypedNull;
            return;
        }
        // Other UTF-8 is decoded first, since its bytes are not Latin-1: 0xC3 0xA9 becomes the one
        // character 0xE9, kept as one byte. When no place is left, set() below degrades the
        // column.
        if (isAscii(utf8, length) ? c.putAscii(row, utf8, length)
                                  : c.putText(row, QString::fromUtf8(utf8, length)))
            return;
    }
    set(row, column, utf8 ? QVariant(QString::fromUtf8(utf8, length)) : QVariant(c.meta));
}

QVariant RowStore::value(quint32 row, int column) const
{
    const Column& c = *m_columns[size_t(column)];
    switch (c.kind) {
    case Kind::Text: {
        const quint32 place = c.places[row];
        switch (place) {
        case kTypedNull:
            return QVariant(c.meta);
        case kInvalid:
            return QVariant();
        case kNullString:
            return QVariant(QString());
        default:
            return QVariant(c.textAt(place));
        }
    }
    case Kind::Fixed:
        switch (c.nulls[row]) {
        case kFixedTypedNull:
            return QVariant(c.meta);
        case kFixedInvalid:
            return QVariant();
        default:
            return QVariant(c.meta, c.fixed.data() + row * c.width);
        }
    case Kind::Generic:
        break;
    }
    return c.generic[row];
}

bool RowStore::isNull(quint32 row, int column) const
{
    const Column& c = *m_columns[size_t(column)];
    switch (c.kind) {
    case Kind::Text: {
        const quint32 place = c.places[row];
        // A null QString does not count as null here, just as the QVariant from value() would
        // answer.
        return place == kTypedNull || place == kInvalid;
    }
    case Kind::Fixed:
        return c.nulls[row] != kValue;
    case Kind::Generic:
        break;
    }
    return c.generic[row].isNull();
}

bool RowStore::text(quint32 row, int column, QString* out) const
{
    const Column& c = *m_columns[size_t(column)];
    // False for a null and for a column not kept as packed text alike, leaving `out` untouched;
    // value() tells them apart.
    if (c.kind != Kind::Text || c.places[row] < kFirstPlace)
        return false;
    *out = c.textAt(c.places[row]);
    return true;
}

bool RowStore::latin1Text(quint32 row, int column, QLatin1StringView* out) const
{
    const Column& c = *m_columns[size_t(column)];
    if (c.kind != Kind::Text || c.places[row] < kFirstPlace)
        return false;
    qsizetype n = 0;
    bool latin = false;
    const char* p = c.payloadAt(c.places[row], &n, &latin);
    // A text with a character above 0xFF is stored as UTF-16 and has no Latin-1 bytes to show.
    if (!latin)
        return false;
    *out = QLatin1StringView(p, n);
    // The view points into the block without a copy. Adding texts does not move those bytes, but
    // it ends when the column degrades or the store is reset, cleared or destroyed.
    return true;
}

size_t RowStore::bytes() const
{
    // Counts reserved room, not just used room. Memory that QVariants hold outside themselves is
    // left out.
    size_t total = 0;
    for (const auto& c : m_columns) {
        total += c->places.capacity() * sizeof(quint32) + c->fixed.capacity() + c->nulls.capacity() +
                 c->generic.capacity() * sizeof(QVariant);
        for (const Block& b : c->blocks)
            total += b.size;
    }
    return total;
}

} // namespace tavo
