// The QR encoder through libqrencode, built as the module "tavoqr.so" and
// loaded when a program first makes a QR code (communication/qrcode.h). It
// takes nothing from the program, so any program or test can load it.

#include "communication/qrcode.h"

#include <qrencode.h>

#include <cerrno>

extern "C" Q_DECL_EXPORT void tavoQrEncode(const QString& text, int errorLevel, tavo::QrMatrix& result)
{
    using namespace tavo;
    const auto level = static_cast<QrErrorLevel>(errorLevel);
    result = QrMatrix();
    if (text.isEmpty()) {
        result.error = QStringLiteral("Geen tekst om te coderen");
        return;
    }
    QRecLevel qrLevel = QR_ECLEVEL_M;
    switch (level) {
    case QrErrorLevel::L:
        qrLevel = QR_ECLEVEL_L;
        break;
    case QrErrorLevel::M:
        qrLevel = QR_ECLEVEL_M;
        break;
    case QrErrorLevel::Q:
        qrLevel = QR_ECLEVEL_Q;
        break;
    case QrErrorLevel::H:
        qrLevel = QR_ECLEVEL_H;
        break;
    }
    const QByteArray utf8 = text.toUtf8();
    errno = 0;
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, qrLevel, QR_MODE_8, 1);
    if (!code) {
        result.error = errno == ERANGE ? QStringLiteral("De tekst is te lang voor een QR-code")
                                       : QStringLiteral("De QR-code kon niet worden gemaakt");
        return;
    }
    result.width = code->width;
    result.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < result.dark.size(); ++i)
        result.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
}
