/*
 * Turns text into a type tag followed by the hex digits of its Windows-1252 bytes, and back.
 * Encoding and decoding share one test of form: encrypt returns a text that passes it as it
 * stands, decrypt one that fails it. The two byte helpers at the end convert single digit pairs.
 */
#include "foundation/tcrypt.h"

#include "platform/codepage.h"

namespace tavo {

namespace {

const QString typePlain = QStringLiteral("0000");
const QString typeHex = QStringLiteral("0001");

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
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
    // The tag has four characters, so an even total means whole digit pairs; "0001" alone passes
    // and decodes to "".
    return text.size() >= typeHex.size() && text.size() % 2 == 0 && text.startsWith(typeHex) &&
           IsEncrypted(text);
}

QString TCrypt::GetEncryptType(const QString& text, const QString& /*key*/)
{
    return text.size() < 4 ? QString() : text.left(4);
}

QString TCrypt::encrypt(const QString& text, const QString& /*key*/, const QString& type)
{
    // Tested before the type, so even an unknown type returns such a value unchanged.
    if (IsWellFormedEncoded(text))
        return text;
    if (type == typePlain)
        return text;
    if (type != typeHex)
        return {};
    QString result = typeHex;
    const QByteArray bytes = EncodeWindows1252(text);
    result.reserve(typeHex.size() + 2 * bytes.size());
    // "Aé" has the bytes 41 and E9 and becomes "000141E9".
    for (char b : bytes)
        result += ByteHex(static_cast<unsigned char>(b));
    return result;
}

QString TCrypt::UnencodableCharacters(const QString& text)
{
    QString missing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // a character outside the basic plane is two code units: both go
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The loop's own ++i takes the other step.
        i += length - 1;
        if (!FitsWindows1252(character) && !missing.contains(character))
            missing += character;
    }
    return missing;
}

QString TCrypt::decrypt(const QString& text, const QString& /*key*/)
{
    if (!IsWellFormedEncoded(text))
        return text;
    QByteArray bytes;
    bytes.reserve((text.size() - typeHex.size()) / 2);
    for (qsizetype i = typeHex.size(); i + 1 < text.size(); i += 2)
        bytes.append(char(HexPairToByte(text.mid(i, 2))));
    return DecodeWindows1252(bytes);
}

QString ByteHex(int value)
{
    // The mask makes -23 "E9"; the digits come out in lower case, which IsEncrypted would reject,
    // hence toUpper.
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

quint8 HexPairToByte(const QString& text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    return ok ? quint8(value & 0xFF) : 0;
}

} // namespace tavo
