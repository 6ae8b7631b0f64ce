#include "communication/qrcode.h"

#include <qrencode.h>

#include <cerrno>

namespace tavo {

QrMatrix QrEncode(const QString& text, QrErrorLevel level)
{
    QrMatrix result;
    if (text.isEmpty()) {
        result.error = QStringLiteral("Geen tekst om te coderen");
        return result;
    }
    QRecLevel qrLevel = QR_ECLEVEL_M;
    switch (level) {
    case QrErrorLevel::L: qrLevel = QR_ECLEVEL_L; break;
    case QrErrorLevel::M: qrLevel = QR_ECLEVEL_M; break;
    case QrErrorLevel::Q: qrLevel = QR_ECLEVEL_Q; break;
    case QrErrorLevel::H: qrLevel = QR_ECLEVEL_H; break;
    }
    const QByteArray utf8 = text.toUtf8();
    errno = 0;
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, qrLevel, QR_MODE_8, 1);
    if (!code) {
        result.error = errno == ERANGE ? QStringLiteral("De tekst is te lang voor een QR-code")
                                       : QStringLiteral("De QR-code kon niet worden gemaakt");
        return result;
    }
    result.width = code->width;
    result.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < result.dark.size(); ++i)
        result.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return result;
}

} // namespace tavo
