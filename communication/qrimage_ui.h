#pragma once

#include "communication/qrcode.h"

#include <QImage>

namespace tavo {

// The matrix as a black-on-white picture: `scale` pixels per module and a
// quiet zone of `margin` modules around it. Null for an invalid matrix.
QImage QrImage(const QrMatrix& matrix, int scale = 6, int margin = 4);

} // namespace tavo
