#pragma once

#include <QByteArray>
#include <QString>

namespace tavo {

// The Windows "ANSI" code page of the office's machines (Windows-1252), the
// encoding of every settings and log file that carries no byte-order mark.
// Done through glibc iconv. The five byte values 1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to U+0081... and back, as Windows does, so any
// byte sequence decodes and encodes back to the same bytes.
QString DecodeWindows1252(const QByteArray& bytes);

// The text in Windows-1252. Returns false (and `out` holds a lossy form with
// "?" for the missing characters) when the text cannot be written in it.
bool EncodeWindows1252(const QString& text, QByteArray& out);
QByteArray EncodeWindows1252(const QString& text); // lossy form
bool FitsWindows1252(const QString& text);

// Opens the conversions ahead of their first use (glibc loads a module per
// code page the first time); safe from any thread.
void PrepareWindows1252();

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const QByteArray& bytes);

// The three bytes of the UTF-8 byte-order mark.
inline QByteArray Utf8Bom()
{
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

} // namespace tavo

namespace tavo {

// The text of a file read as a plain string list: UTF-8, UTF-16 LE or
// UTF-16 BE when the bytes start with that byte-order mark (the mark is not
// part of the text), else Windows-1252.
QString DecodeTextFileBytes(const QByteArray& bytes);

// A text of this desktop or of the office's Windows machines: as
// DecodeTextFileBytes, except that well-formed UTF-8 without a byte-order
// mark is read as UTF-8 rather than as Windows-1252.
QString DecodeUtf8OrTextFileBytes(const QByteArray& bytes);

} // namespace tavo
