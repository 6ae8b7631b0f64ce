#pragma once

#include <QString>

namespace tavo {

// Tags values that the programs keep in ini files (FTP and SMS passwords, the
// database password of the older programs) with a four-character type:
//   "0001" + two upper-case hexadecimal digits per byte of the text in the
//          Windows code page (1252);
//   "0000" no encoding: the plain text itself, without a type in front.
// This is an encoding, not protection: the files that hold these values must
// be kept readable only by those who may know the passwords, and a decoded
// value must never be written to a log or shown.
//
// Every operation takes a key argument that has no effect (kept for callers).
class TCrypt
{
public:
    TCrypt() = delete;

    // True when every character is 0-9 or A-F (upper case); "" counts too.
    static bool IsEncrypted(const QString& text);
    // True for "0001" followed by an even number of upper-case hex digits:
    // the only form decrypt decodes and encrypt leaves alone.
    static bool IsWellFormedEncoded(const QString& text);
    // The first four characters; "" for a shorter text.
    static QString GetEncryptType(const QString& text, const QString& key = {});
    // A well-formed "0001" value is returned unchanged, so nothing is encoded
    // twice. Otherwise type "0000" returns the text itself and type "0001" its
    // encoding (of any length); any other type gives "".
    static QString encrypt(const QString& text, const QString& key, const QString& type);
    // The characters of the text that the Windows code page cannot hold,
    // each once, in their order ("" when every one fits). Encoding such a
    // text would store "?" in their place, so a password holding one is
    // refused where it is set.
    static QString UnencodableCharacters(const QString& text);
    // Decodes a well-formed "0001" value; returns any other text unchanged, so
    // plain values of older files ("1234", "geheim") keep working.
    static QString decrypt(const QString& text, const QString& key = {});
};

// The low byte of the number as two upper-case hexadecimal digits.
QString ByteHex(int value);
// The text read as a hexadecimal number, its low byte; 0 when it is not hexadecimal.
quint8 HexPairToByte(const QString& text);

} // namespace tavo
