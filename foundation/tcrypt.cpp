#include "foundation/tcrypt.h"

#include <array>

namespace tavo {

namespace {

const QString typePlain = QStringLiteral("0000");
const QString typeHex = QStringLiteral("0001");

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unused
// positions there map to the same-numbered control characters.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QByteArray toCodePage(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte = char(u);
        } else {
            for (std::size_t i = 0; i < cp1252High.size(); ++i) {
                if (cp1252High[i] == u)
                    byte = char(0x80 + i);
            }
        }
        bytes.append(byte);
    }
    return bytes;
}

QString fromCodePage(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text.append(u >= 0x80 && u < 0xA0 ? QChar(cp1252High[u - 0x80]) : QChar(u));
    }
    return text;
}

} // namespace

bool TCrypt::IsEncrypted(const QString& text)
{
    for (QChar c : text) {
        if (!isUpperHexDigit(c))
            return false;
    }
    return true;
}

bool TCrypt::IsWellFormedEncoded(const QString& text)
{
    return text.size() >= typeHex.size() && text.size() % 2 == 0 && text.startsWith(typeHex) &&
           IsEncrypted(text);
}

QString TCrypt::GetEncryptType(const QString& text, const QString& /*key*/)
{
    return text.size() < 4 ? QString() : text.left(4);
}

QString TCrypt::encrypt(const QString& text, const QString& /*key*/, const QString& type)
{
    if (IsWellFormedEncoded(text))
        return text;
    if (type == typePlain)
        return text;
    if (type != typeHex)
        return {};
    QString result = typeHex;
    const QByteArray bytes = toCodePage(text);
    result.reserve(typeHex.size() + 2 * bytes.size());
    for (char b : bytes)
        result += ByteHex(static_cast<unsigned char>(b));
    return result;
}

QString TCrypt::decrypt(const QString& text, const QString& /*key*/)
{
    if (!IsWellFormedEncoded(text))
        return text;
    QByteArray bytes;
    bytes.reserve((text.size() - typeHex.size()) / 2);
    for (qsizetype i = typeHex.size(); i + 1 < text.size(); i += 2)
        bytes.append(char(HexPairToByte(text.mid(i, 2))));
    return fromCodePage(bytes);
}

QString ByteHex(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

quint8 HexPairToByte(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    return ok ? quint8(value & 0xFF) : 0;
}

} // namespace tavo
