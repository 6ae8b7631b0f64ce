/*
 * Compares QrEncode with a direct call to libqrencode, module by module, and then checks the
 * picture that QrImage draws from a matrix. The matrix carries its own error text, so a failed
 * encoding travels on as an invalid matrix and ends as a null image.
 */
#include "communication/qrcode.h"
#include "communication/qrimage_ui.h"

#include <qrencode.h>

#include <QColor>
#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

// The library allocates the code in C, so it has to go back through QRcode_free and not through
// delete.
struct QRcodeDeleter
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QRcodePtr = std::unique_ptr<QRcode, QRcodeDeleter>;

QRcodePtr direct(const QByteArray& utf8, QRecLevel level)
{
    // Version 0 lets the library choose the smallest size that fits; the mode takes the text as
    // 8-bit bytes, and the 1 keeps upper and lower case apart.
    return QRcodePtr(QRcode_encodeString(utf8.constData(), 0, level, QR_MODE_8, 1));
}

// The order runs from the weakest to the strongest correction. The test on growing widths walks
// this table and depends on that order.
const struct
{
    QrErrorLevel level;
    QRecLevel lib;
} kLevels[] = {
    {QrErrorLevel::L, QR_ECLEVEL_L},
    {QrErrorLevel::M, QR_ECLEVEL_M},
    {QrErrorLevel::Q, QR_ECLEVEL_Q},
    {QrErrorLevel::H, QR_ECLEVEL_H},
};

const QString kTexts[] = {
    "123456",
    "https://www.example.nl/projecten?id=12&x=y",
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:Müller;Jan;;;\r\nEND:VCARD\r\n",
    "Café Ærø ĳzer €",
    QString(300, 'x'),
};

// The matrix is libqrencode's own, module for module, for every level.
TEST(QrEncode, MatchesLibqrencodeForEveryLevel)
{
    for (const auto& level : kLevels) {
        for (const QString& text : kTexts) {
            const QrMatrix m = QrEncode(text, level.level);
            const QRcodePtr ref = direct(text.toUtf8(), level.lib);
            ASSERT_TRUE(ref);
            ASSERT_TRUE(m.isValid()) << m.error.toStdString();
            EXPECT_TRUE(m.error.isEmpty());
            // Asserted before the loops, since both matrices are indexed with this one width.
            ASSERT_EQ(m.width, ref->width);
            for (int y = 0; y < m.width; ++y)
                for (int x = 0; x < m.width; ++x)
                    ASSERT_EQ(m.isDark(x, y), (ref->data[y * ref->width + x] & 1) != 0);
        }
    }
}

// Higher levels need at least as many modules for the same text.
TEST(QrEncode, HigherLevelsNeverShrinkTheCode)
{
    const QString text(120, 'a');
    int previous = 0;
    for (const auto& level : kLevels) {
        const int width = QrEncode(text, level.level).width;
        EXPECT_GE(width, previous);
        previous = width;
    }
    // The loop would also accept equal widths throughout, so this demands a real difference
    // between the two ends.
    EXPECT_GT(QrEncode(text, QrErrorLevel::H).width, QrEncode(text, QrErrorLevel::L).width);
}

TEST(QrEncode, FailuresGiveAnErrorText)
{
    const struct
    {
        QString text;
        QrErrorLevel level;
        const char* error;
    } cases[] = {
        {"", QrErrorLevel::M, "Geen tekst om te coderen"},
        {QString(3000, 'x'), QrErrorLevel::H, "De tekst is te lang voor een QR-code"},
        {QString(8000, 'x'), QrErrorLevel::L, "De tekst is te lang voor een QR-code"},
    };
    // The limit depends on the level: 3000 bytes are too many for H, and 8000 exceed even L, which
    // has the most room.
    for (const auto& c : cases) {
        const QrMatrix m = QrEncode(c.text, c.level);
        EXPECT_FALSE(m.isValid());
        EXPECT_EQ(m.error.toStdString(), c.error);
        EXPECT_TRUE(QrImage(m).isNull());
    }
}

// The picture has one square of `scale` pixels per module, inside a white
// quiet zone; sampling it gives back the matrix.
TEST(QrImage, PictureHoldsTheModules)
{
    const struct
    {
        int scale;
        int margin;
    } cases[] = {{1, 0}, {3, 4}, {6, 2}};
    const QrMatrix m = QrEncode("https://www.example.nl", QrErrorLevel::Q);
    ASSERT_TRUE(m.isValid());
    for (const auto& c : cases) {
        const QImage image = QrImage(m, c.scale, c.margin);
        ASSERT_FALSE(image.isNull());
        // The margin counts in modules and on both sides: 29 modules at scale 3 with margin 4 give
        // (29 + 8) * 3 = 111 pixels.
        EXPECT_EQ(image.width(), (m.width + 2 * c.margin) * c.scale);
        EXPECT_EQ(image.height(), image.width());
        EXPECT_EQ(image.width() / c.scale - 2 * c.margin, m.width);
        for (int y = 0; y < m.width; ++y)
            for (int x = 0; x < m.width; ++x) {
                // Samples the middle of each square: at scale 3 and margin 4, module 0 is read at
                // pixel 4 * 3 + 1 = 13.
                const QColor pixel = image.pixelColor((x + c.margin) * c.scale + c.scale / 2,
                                                      (y + c.margin) * c.scale + c.scale / 2);
                ASSERT_EQ(pixel == Qt::black, m.isDark(x, y)) << x << "," << y;
            }
        // Walks the diagonal of the top left margin; with margin 0 there is none and the loop does
        // not run.
        for (int i = 0; i < c.margin * c.scale; ++i)
            EXPECT_EQ(image.pixelColor(i, i), QColor(Qt::white));
        // The finder pattern's corner module is dark.
        EXPECT_EQ(image.pixelColor(c.margin * c.scale, c.margin * c.scale), QColor(Qt::black));
    }
}

} // namespace
