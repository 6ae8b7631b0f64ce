/*
 * Compares a style from CreateTavoStyle with the plain Fusion style of QStyleFactory, and icons
 * from DeferredThemeIcon with those of QIcon::fromTheme. Both sides get the same option or name
 * and are drawn to images, so the expected pictures come from Qt during the run and not from
 * stored files. The theme test changes the icon theme of the whole process and puts it back at its
 * end. The last test leaves pictures aside and checks how a wrapped style is told from a plain
 * one.
 */
#include "foundation/tavostyle_ui.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

using namespace tavo;

namespace {

// QImage's == also compares the format, so both sides are brought to one format first. A null icon
// ends up as a null image, and two null images are equal: a caller that needs a real picture must
// check isNull() as well.
QImage picture(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The wrapped style gives every standard icon the factory's style gives, in
// both directions, and makes the extension buttons' icon once per direction.
TEST(TavoStyle, StandardIconsAreTheFactoryStyles)
{
    const std::unique_ptr<QStyle> ours(CreateTavoStyle(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(ours && plain);

    const struct
    {
        QStyle::StandardPixmap pixmap;
        bool shared;
    } cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, true},
        {QStyle::SP_ToolBarVerticalExtensionButton, true},
        {QStyle::SP_LineEditClearButton, false},
        {QStyle::SP_DialogOkButton, false},
    };
    for (const auto& c : cases) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(testing::Message() << "pixmap " << int(c.pixmap) << " direction " << int(direction));
            QStyleOption option;
            option.direction = direction;
            const QIcon icon = ours->standardIcon(c.pixmap, &option);
            const QIcon expected = plain->standardIcon(c.pixmap, &option);
            // Stops here on a null icon, since the picture comparisons below would pass for two
            // icons that are both empty.
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
            for (const int size : {16, 24, 32})
                EXPECT_EQ(picture(icon, size), picture(expected, size)) << size;
            // Equal cache keys show that the second call handed out the same icon again and not a
            // new one that looks alike. The other icons are compared by sizes and pixels only.
            if (c.shared) {
                EXPECT_EQ(ours->standardIcon(c.pixmap, &option).cacheKey(), icon.cacheKey());
            }
        }
    }
    // The two directions keep pictures of their own.
    QStyleOption ltr, rtl;
    ltr.direction = Qt::LeftToRight;
    rtl.direction = Qt::RightToLeft;
    // An icon kept per pixmap without regard to direction would give the second call the picture
    // of the first, and this would fail.
    EXPECT_NE(picture(ours->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &ltr), 16),
              picture(ours->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rtl), 16));
}

// The extension buttons' icon is made when first drawn; a button keeps it
// past a change of style, so it still draws once the style that gave it is
// gone.
TEST(TavoStyle, ExtensionIconOutlivesItsStyle)
{
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(plain);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(testing::Message() << "direction " << int(direction));
        QStyleOption option;
        option.direction = direction;
        std::unique_ptr<QStyle> ours(CreateTavoStyle(QStringLiteral("Fusion")));
        ASSERT_TRUE(ours);
        const QIcon icon = ours->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        // The style goes before anything has asked the icon for a picture, so the first drawing,
        // in the last check below, happens without it. Drawing earlier would leave the late case
        // untested.
        ours.reset();
        const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(picture(icon, 16), picture(expected, 16));
    }
}

// A theme icon looked up late answers as the one looked up at once: sizes,
// name, nullness and pixels, for a name the theme has and one it lacks, and
// in either order of asking.
TEST(TavoStyle, DeferredThemeIconIsTheThemesIcon)
{
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(paths + QStringList{QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    for (const char* name : {"document-save", "folder", "no-such-icon-anywhere"}) {
        // Both orders are needed because whichever call comes first has to do the late lookup: a
        // drawing in one round, isNull() in the other.
        for (const bool drawnFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (drawnFirst ? " drawn first" : " asked first"));
            const QIcon icon = DeferredThemeIcon(QString::fromLatin1(name));
            // QIcon copies share their data, so a drawing through the copy must leave the original
            // with the right answers too.
            const QIcon copy = icon;
            const QIcon expected = QIcon::fromTheme(QString::fromLatin1(name));
            if (drawnFirst) {
                EXPECT_EQ(picture(copy, 22), picture(expected, 22));
            }
            EXPECT_EQ(icon.isNull(), expected.isNull());
            EXPECT_EQ(icon.name(), expected.name());
            EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
            EXPECT_EQ(icon.actualSize(QSize(20, 20)), expected.actualSize(QSize(20, 20)));
            for (const int size : {16, 24, 48})
                EXPECT_EQ(picture(icon, size), picture(expected, size)) << size;
        }
    }
    // The loop only shows that both sides agree, which they also do when nothing is found. This
    // check needs "folder" to be found, so it fails where no icon theme offers it.
    EXPECT_FALSE(DeferredThemeIcon(QStringLiteral("folder")).isNull());
    // These settings are static in QIcon and would reach later tests in the same process. The
    // checks above are EXPECT and not ASSERT, so a failing one does not return before this point.
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}

TEST(TavoStyle, NamesLookThroughTheWrapper)
{
    const std::unique_ptr<QStyle> ours(CreateTavoStyle(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(ours && plain);
    EXPECT_EQ(StyleName(ours.get()), "fusion");
    EXPECT_EQ(StyleName(plain.get()), "fusion");
    EXPECT_EQ(StyleName(nullptr), "");
    // Both the wrapper and the name must fit: the plain Fusion style fails on the first, the
    // wrapped one asked for as "Windows" on the second.
    EXPECT_TRUE(IsTavoStyle(ours.get(), QStringLiteral("Fusion")));
    EXPECT_FALSE(IsTavoStyle(plain.get(), QStringLiteral("Fusion")));
    EXPECT_FALSE(IsTavoStyle(ours.get(), QStringLiteral("Windows")));
    // An unknown name gives null and no substitute style, so a caller has to test the result
    // before using it.
    EXPECT_EQ(CreateTavoStyle(QStringLiteral("NoSuchStyle")), nullptr);
}
