/*
 * Converts text between QString and Windows-1252 with two shared iconv descriptors, and picks the
 * encoding of a text file's bytes. Both directions pass through UTF-32: iconv takes as long a run
 * as it can, then the loop deals with the one refused character itself and goes on behind it. The
 * descriptors carry state, so iconvMutex is held for a whole conversion. Files are told apart by
 * their byte-order mark, or by whether they are well-formed UTF-8.
 */
#include "platform/codepage.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace tavo {

namespace {

bool undefinedIn1252(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// One conversion through iconv into a UTF-32 (host order) buffer or out of it.
// Returns the number of input bytes consumed before a stop.
class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false at an input sequence that
    // cannot be converted (in/inLeft then point at it).
    bool convert(char*& in, size_t& inLeft, QByteArray& out)
    {
        // The call without buffers puts the shared descriptor back in its initial state, whatever
        // the last conversion left behind.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char buffer[4096];
            char* o = buffer;
            size_t oLeft = sizeof buffer;
            const size_t r = iconv(m_cd, &in, &inLeft, &o, &oLeft);
            out.append(buffer, static_cast<qsizetype>(o - buffer));
            if (r == static_cast<size_t>(-1)) {
                // A full buffer only asks for another round: 2500 input bytes make 10000 bytes of
                // UTF-32, written in three rounds.
                if (errno == E2BIG)
                    continue;
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_cd;
};

std::mutex& iconvMutex()
{
    static std::mutex m;
    return m;
}

Iconv& decoder()
{
    static Iconv cd("UTF-32LE", "WINDOWS-1252");
    return cd;
}

Iconv& encoder()
{
    static Iconv cd("WINDOWS-1252", "UTF-32LE");
    return cd;
}

QString fromUtf32le(const QByteArray& bytes)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(bytes.constData()), bytes.size() / 4);
}

} // namespace

void PrepareWindows1252()
{
    std::lock_guard lock(iconvMutex());
    decoder();
    encoder();
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    std::lock_guard lock(iconvMutex());
    QString result;
    result.reserve(bytes.size());
    // iconv wants a non-const pointer; data() on the copy detaches it from the caller's bytes.
    QByteArray copy = bytes;
    char* in = copy.data();
    size_t left = static_cast<size_t>(copy.size());
    Iconv& cd = decoder();
    while (left > 0) {
        QByteArray utf32;
        const bool done = cd.valid() && cd.convert(in, left, utf32);
        result += fromUtf32le(utf32);
        if (done)
            break;
        // A byte iconv does not know (or no iconv at all): Windows keeps it
        // as the control character of the same value.
        const auto b = static_cast<unsigned char>(*in);
        // Without iconv each byte lands here and becomes the character of its own value, so 0x80
        // gives U+0080 instead of the euro sign.
        result += undefinedIn1252(b) || !cd.valid() ? QChar(b) : QChar(QChar::ReplacementCharacter);
        ++in;
        --left;
    }
    return result;
}

bool EncodeWindows1252(const QString& text, QByteArray& out)
{
    std::lock_guard lock(iconvMutex());
    out.clear();
    out.reserve(text.size());
    bool lossless = true;
    // A surrogate pair becomes one entry here and so costs one "?", not two.
    const QList<uint> ucs4 = text.toUcs4();
    Iconv& cd = encoder();
    qsizetype start = 0;
    while (start < ucs4.size()) {
        // Convert runs of characters; a character iconv refuses is handled alone.
        QByteArray run(reinterpret_cast<const char*>(ucs4.constData() + start), (ucs4.size() - start) * 4);
        char* in = run.data();
        size_t left = static_cast<size_t>(run.size());
        const bool done = cd.valid() && cd.convert(in, left, out);
        if (done)
            break;
        // For "ab", a refused character and "c", the run is 16 bytes and stops with 8 left:
        // consumed is 2 and the next run starts at index 3.
        const qsizetype consumed = (run.size() - static_cast<qsizetype>(left)) / 4;
        const uint c = ucs4.at(start + consumed);
        if (c <= 0xFF && (undefinedIn1252(static_cast<unsigned char>(c)) || !cd.valid())) {
            // Without iconv a value from 0x80 to 0x9F goes out as a raw byte that 1252 reads as
            // another character, hence not lossless.
            if (!cd.valid() && c >= 0x80 && c < 0xA0 && !undefinedIn1252(static_cast<unsigned char>(c)))
                lossless = false;
            out.append(static_cast<char>(c));
        } else {
            out.append('?');
            lossless = false;
        }
        start += consumed + 1;
    }
    return lossless;
}

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray out;
    EncodeWindows1252(text, out);
    return out;
}

bool FitsWindows1252(const QString& text)
{
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return true;
    QByteArray out;
    return EncodeWindows1252(text, out);
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for a
    // next call.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = d.decode(bytes);
    return !d.hasError();
}

} // namespace tavo

namespace tavo {

QString DecodeTextFileBytes(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf8Bom()))
        return QString::fromUtf8(bytes.mid(Utf8Bom().size()));
    const bool le = bytes.startsWith(QByteArrayLiteral("\xFF\xFE"));
    const bool be = bytes.startsWith(QByteArrayLiteral("\xFE\xFF"));
    if (le || be) {
        QString text;
        // Starts behind the mark; a lone last byte is dropped.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes.at(i));
            const auto b = static_cast<unsigned char>(bytes.at(i + 1));
            text += QChar(static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b)));
        }
        return text;
    }
    return DecodeWindows1252(bytes);
}

QString DecodeUtf8OrTextFileBytes(const QByteArray& bytes)
{
    return IsValidUtf8(bytes) && !bytes.startsWith(Utf8Bom()) ? QString::fromUtf8(bytes)
                                                              : DecodeTextFileBytes(bytes);
}

} // namespace tavo
