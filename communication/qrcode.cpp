#include "communication/qrcode.h"

#include "foundation/programmodule.h"

namespace tavo {

QrMatrix QrEncode(const QString& text, QrErrorLevel level)
{
    // The encoder is a module of its own (communication/qrencoder.cpp): a
    // run that makes no QR code never loads libqrencode.
    QrMatrix result;
    QString error;
    auto encode = reinterpret_cast<QrEncodeFn>(
        ResolveProgramModuleSymbol(QString::fromLatin1(kQrModule), kQrEncodeSymbol, &error));
    if (!encode) {
        result.error = QStringLiteral("QR-codes niet beschikbaar: ") + error;
        return result;
    }
    encode(text, static_cast<int>(level), result);
    return result;
}

} // namespace tavo
