#pragma once

// QR codes through libqrencode: the module matrix of a text (UTF-8, one of
// the four standard error correction levels). qrimage_ui.h draws it. The
// encoder is the module "tavoqr.so", loaded when the first code is made.

#include <QString>

#include <vector>

namespace tavo {

// In the order of the QR window's level box: 0 L, 1 M, 2 Q, 3 H.
enum class QrErrorLevel { L = 0, M = 1, Q = 2, H = 3 };

struct QrMatrix
{
    int width = 0;          // modules per side; 0 when encoding failed
    std::vector<bool> dark; // width * width, row by row
    QString error;          // why encoding failed, else empty

    bool isValid() const { return width > 0; }
    bool isDark(int x, int y) const { return dark[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Encodes the text as UTF-8 (8-bit mode, case kept). An empty text or one too
// long for a QR code gives an invalid matrix with a Dutch error text, as does
// a missing encoder module.
QrMatrix QrEncode(const QString& text, QrErrorLevel level);

// The encoder module and its entry point: the matrix of the text at the
// level (QrErrorLevel as int) into `result`.
inline constexpr const char* kQrModule = "tavoqr.so";
inline constexpr const char* kQrEncodeSymbol = "tavoQrEncode";
using QrEncodeFn = void (*)(const QString& text, int errorLevel, QrMatrix& result);

} // namespace tavo
