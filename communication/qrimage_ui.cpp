/*
 * Draws a QR module matrix into an image, one filled square per dark module on white.
 */
#include "communication/qrimage_ui.h"

#include <QPainter>

namespace tavo {

QImage QrImage(const QrMatrix& matrix, int scale, int margin)
{
    if (!matrix.isValid() || scale < 1 || margin < 0)
        return {};
    // The margin counts on both sides: width 21, scale 6 and margin 4 give (21 + 8) * 6 = 174
    // pixels.
    const int side = (matrix.width + 2 * margin) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.width; ++y)
        for (int x = 0; x < matrix.width; ++x)
            if (matrix.isDark(x, y))
                painter.fillRect((x + margin) * scale, (y + margin) * scale, scale, scale, Qt::black);
    return image;
}

} // namespace tavo
