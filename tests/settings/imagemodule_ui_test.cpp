/*
 * Checks the icon collection of the image module, the image lists laid over it, and the reading of
 * PNG icon files. The lists hold positions in the collection, so the tests follow a list entry to
 * its position and from there to a name. Refilling and exporting are then checked on those lists,
 * by their change counts and by the files written. The two PNG tests at the end stand apart from
 * the module and compare reading by file name with Qt's PNG reader, used with its format named.
 */
#include "settings/imagemodule_ui.h"

#include "support/sandbox.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// True when some pixel of the picture can be seen (not fully transparent)
// and the picture is not one flat colour.
bool visible(const QPixmap& pixmap)
{
    // Converted to one format with alpha, so that pixels are compared alike whatever format the
    // pixmap has.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    bool opaque = false;
    bool varied = false;
    // Needs a picture of at least one pixel. The whole picture is then compared with this corner,
    // so a single pixel that differs makes it varied.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The alpha has to be above 64 of 255, so a picture with only faint traces does not
            // count as visible.
            opaque = opaque || qAlpha(p) > 64;
            varied = varied || p != first;
        }
    return opaque && varied;
}

// A sheet of all icons at 24 pixels when TAVO_SCREENSHOT_DIR names a folder.
void saveIconSheet(const TSVGIconImageCollection& c)
{
    // Without this variable nothing is written, so an ordinary test run leaves no sheet behind.
    const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // Has 20 columns and 9 rows of 32 pixels, 180 cells for the 179 icons. An icon of 24 pixels
    // with a margin of 4 on both sides fills a cell; icon 178 goes to column 18 and row 8, at
    // 580,260. More than 180 icons would fall off the sheet.
    QImage sheet(20 * 32, 9 * 32, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < c.Count(); ++i)
        p.drawPixmap((i % 20) * 32 + 4, (i / 20) * 32 + 4, c.Icon(i).pixmap(24, 24));
    // Drawing has to be ended before the picture is saved.
    p.end();
    sheet.save(folder + "/icons.png");
}

class ImageModuleTest : public tavotest::SandboxTest
{
protected:
    // The test framework makes a new fixture for each test, so lists cleared or flags set in one
    // test do not reach the next.
    TDataModuleImg module;
};

// Every named icon comes from the desktop's icon theme and draws something
// at each list size, on the offscreen platform too.
TEST_F(ImageModuleTest, EveryNamedIconDrawsAVisibleImage)
{
    const TSVGIconImageCollection& c = module.SVGIconImageCollection24;
    // Fatal on failure, since the positions used below rest on this number.
    ASSERT_EQ(c.Count(), 179);
    EXPECT_EQ(QIcon::themeName(), "Adwaita");
    for (int i = 0; i < c.Count(); ++i) {
        SCOPED_TRACE(QString("%1 %2 -> %3").arg(i).arg(c.Name(i), c.ThemeName(i)).toStdString());
        EXPECT_FALSE(c.Name(i).isEmpty());
        EXPECT_TRUE(c.FromTheme(i));
        ASSERT_FALSE(c.Icon(i).isNull());
        for (const int size : {16, 24, 32}) {
            const QPixmap pixmap = c.Icon(i).pixmap(size, size);
            ASSERT_FALSE(pixmap.isNull()) << size;
            EXPECT_TRUE(visible(pixmap)) << size;
        }
    }
    saveIconSheet(c);
    // Valid positions run from 0 to 178. One before and one past them give a null icon, and an
    // empty name, instead of reading outside the collection.
    EXPECT_TRUE(c.Icon(-1).isNull());
    EXPECT_TRUE(c.Icon(179).isNull());
    EXPECT_EQ(c.Name(179), "");
}

// The positions the forms' image indexes rely on.
TEST_F(ImageModuleTest, CollectionOrder)
{
    const TSVGIconImageCollection& c = module.SVGIconImageCollection24;
    // Samples from the start, the middle and the end. An icon inserted in between moves all later
    // ones up by one, and stored image indexes would then show other pictures; the last row
    // catches such a shift.
    const struct
    {
        int index;
        const char* name;
    } cases[] = {
        {0, "Add-New"},      {6, "Balance."},          {52, "Folder-Open"},        {79, "-ondergrond"},
        {95, "Spend Money"}, {140, "Cloud10Tavo"},     {142, "Cloud12OnedriveP."}, {149, "Cloud19Archief"},
        {172, "computer"},   {178, "picturesoverview"}};
    for (const auto& k : cases)
        EXPECT_EQ(c.Name(k.index), k.name) << k.index;
    // Names that occur twice are found at their first place.
    EXPECT_EQ(c.IndexOf("Save"), 91);
    EXPECT_EQ(c.IndexOf("TreeviewList00"), 114);
    EXPECT_EQ(c.IndexOf("Agreement"), 1);
    EXPECT_EQ(c.IndexOf("no such icon"), -1);
}

TEST_F(ImageModuleTest, ListsOverTheCollection)
{
    // The module has made itself known as the current one on construction; nothing in the fixture
    // does this.
    EXPECT_EQ(DataModuleImg(), &module);
    EXPECT_FALSE(module.FUpdating);
    const TSVGIconImageCollection& c = module.SVGIconImageCollection24;

    // These five lists cover the whole collection in its own order, so a list index equals the
    // collection index; they differ only in image size.
    const struct
    {
        const TImageList* list;
        int size;
    } whole[] = {{&module.VirtualImageList16, 16},
                 {&module.VirtualImageList24, 24},
                 {&module.VirtualImageList32, 32},
                 {&module.VirtualImageListDocs32, 32},
                 {&module.VirtualImageListLodra, 24}};
    for (const auto& w : whole) {
        SCOPED_TRACE(w.list->Name.toStdString());
        ASSERT_EQ(w.list->Count(), 179);
        EXPECT_EQ(w.list->Width, w.size);
        // Stops at the first wrong position, as one shift would otherwise report a failure for
        // each entry after it.
        for (int i = 0; i < 179; ++i)
            ASSERT_EQ(w.list->CollectionIndex(i), i);
        EXPECT_EQ(w.list->Pixmap(52).size(), QSize(w.size, w.size));
    }

    // The expected order is the collection positions 140 to 149 twice over, 20 entries. Because of
    // the repetition, index 4 and index 14 both lead to 140 + 4 = 144, which is Cloud14Dropbox.
    QList<int> clouds;
    for (int round = 0; round < 2; ++round)
        for (int i = 140; i < 150; ++i)
            clouds << i;
    for (const TImageList* list : {&module.VirtualimageListDocs16, &module.VirtualimageListDocs24}) {
        QList<int> got;
        for (int i = 0; i < list->Count(); ++i)
            got << list->CollectionIndex(i);
        EXPECT_EQ(got, clouds) << list->Name.toStdString();
    }
    // A cloud's image index (10..19) picks the cloud's own icon.
    EXPECT_EQ(c.Name(module.VirtualimageListDocs16.CollectionIndex(10)), "Cloud10Tavo");
    EXPECT_EQ(c.Name(module.VirtualimageListDocs24.CollectionIndex(14)), "Cloud14Dropbox");

    QStringList nav;
    for (int i = 0; i < module.VirtualImageListNav.Count(); ++i)
        nav << c.Name(module.VirtualImageListNav.CollectionIndex(i));
    // Fatal, because the checks below take entries from the list by position.
    ASSERT_EQ(nav.size(), 26);
    // Takes the six entries from index 20 to the end; those before them are only sampled by the
    // first name.
    EXPECT_EQ(nav.mid(20),
              (QStringList{"computer", "Globe", "RSS", "key-open", "key-filled", "Filter-off-small"}));
    EXPECT_EQ(nav.first(), "Cloud10Tavo");

    EXPECT_EQ(module.VirtualImageListplan16.Count(), 2);
    EXPECT_EQ(c.Name(module.VirtualImageListplan16.CollectionIndex(1)), "HousesHtml");
    EXPECT_EQ(module.VirtualImageListPlan24.Count(), 0);
    EXPECT_EQ(module.ImageLists().size(), 26);

    // Disabled images of the 16-pixel list are drawn in grey.
    EXPECT_TRUE(module.VirtualImageList16.GrayscaleDisabled);
    const QImage disabled = module.VirtualImageList16.Pixmap(15, false).toImage();
    // Checked first, because a null image would also differ from the enabled one and let the next
    // check pass for the wrong reason.
    EXPECT_FALSE(disabled.isNull());
    EXPECT_NE(disabled, module.VirtualImageList16.Pixmap(15, true).toImage());
}

TEST_F(ImageModuleTest, UpdateGuiRefillsOnlyWhenAskedAndNotWhileRunning)
{
    // Emptied so that a refill can be seen: the count stays 0 until UpdateGUI really does its
    // work.
    module.VirtualImageList32.Clear();
    // Collects the change counts of all lists of the module, so comparing two results shows
    // whether one of them was touched.
    const auto changes = [this] {
        QList<int> counts;
        for (const TImageList* list : module.ImageLists())
            counts << list->ChangeCount();
        return counts;
    };

    // Taken after the Clear() above, so the change made by the test itself is already in the
    // numbers.
    const QList<int> before = changes();
    module.UpdateGUI(false);
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(module.VirtualImageList32.Count(), 0);

    module.FUpdating = true; // a refill already running
    // Asked to refill, but the flag says that a refill is running, so the call must return without
    // touching a list. This keeps a refill from starting another one inside itself.
    module.UpdateGUI(true);
    EXPECT_EQ(changes(), before);
    // Put back by hand; the real refill below would otherwise be skipped as well.
    module.FUpdating = false;

    module.UpdateGUI(true);
    EXPECT_FALSE(module.FUpdating);
    for (const TImageList* list :
         {&module.VirtualImageList32, &module.VirtualImageList24, &module.VirtualImageListLodra}) {
        EXPECT_EQ(list->Count(), 179) << list->Name.toStdString();
        EXPECT_EQ(list->CollectionIndex(178), 178);
        // A refilled list must not be left in its updating state.
        EXPECT_FALSE(list->Updating());
    }
    // The 16-pixel list is not part of the refill. Its count is compared with the earlier one at
    // the same place in ImageLists().
    EXPECT_EQ(module.VirtualImageList16.ChangeCount(),
              before[module.ImageLists().indexOf(&module.VirtualImageList16)]);
}

// The export goes to "dmTavoImg" in the temporary folder whatever folder is
// given, one bitmap per image.
TEST_F(ImageModuleTest, ExportWritesBitmapsIntoTheTempFolder)
{
    module.ImagelistExportToDir(module.VirtualimageListDocs24, sandbox.root() + "/elsewhere");
    const QString folder = sandbox.tempDir() + "/dmTavoImg";
    // Both paths are made canonical, because the temporary folder may be reached through a
    // symbolic link and would then be spelled in two ways.
    EXPECT_EQ(QDir(TDataModuleImg::ExportFolder()).canonicalPath(), QDir(folder).canonicalPath());
    EXPECT_FALSE(QDir(sandbox.root() + "/elsewhere").exists());
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // One file for each of the 20 list entries, repeated clouds included. It is fatal so that
    // first() and last() are not called on an empty list.
    ASSERT_EQ(files.size(), 20);
    // The name is that of the list, a space and the index in two digits. The leading zero makes
    // sorting by name the same as sorting by index, so the last file is number 19.
    EXPECT_EQ(files.first(), "VirtualimageListDocs24 00.bmp");
    EXPECT_EQ(files.last(), "VirtualimageListDocs24 19.bmp");
    QImage image(folder + "/VirtualimageListDocs24 10.bmp");
    EXPECT_EQ(image.size(), QSize(24, 24));
    EXPECT_TRUE(visible(QPixmap::fromImage(image)));
}

TEST_F(ImageModuleTest, ExportIntoAnUnwritablePlaceEndsQuietly)
{
    // A file where the folder should be.
    sandbox.writeFile("tmp/dmTavoImg", "not a folder");
    // The folder cannot be made because a file has its name. The export has to give up without an
    // exception, and the blocking file must keep its contents, as read back below.
    EXPECT_NO_THROW(module.ImagelistExportToDir(module.VirtualImageListplan16, QString()));
    QFile file(sandbox.tempDir() + "/dmTavoImg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a folder");
}

TEST_F(ImageModuleTest, ModuleIsForgottenWhenFreed)
{
    {
        // The fixture's module already exists, so this second one takes over as the current
        // module. Freeing it leaves no current module at all: the pointer becomes null and does
        // not go back to the first one.
        TDataModuleImg second;
        EXPECT_EQ(DataModuleImg(), &second);
    }
    EXPECT_EQ(DataModuleImg(), nullptr);
}

} // namespace

// Icon PNG files read by name (as Qt reads icons) give the same pixels as
// Qt's PNG reader with the format named, as a PNG elsewhere does; a JPEG
// with a ".png" name in an icon folder is still found out by its contents.
TEST(PngFileTest, PngFilesReadAsQtReadsThem)
{
    QTemporaryDir dir;
    // Laid out like an icon theme, so that the file is read as an icon; the second folder holds
    // the same picture outside such a tree.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/icons/hicolor/24x24/apps"));
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/other"));
    QImage picture(24, 24, QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            picture.setPixel(x, y, qRgba(x * 10, y * 10, 128, x * y % 256));
    const QString icon = dir.path() + "/icons/hicolor/24x24/apps/tile.png";
    const QString elsewhere = dir.path() + "/other/tile.png";
    const QString jpegAsPng = dir.path() + "/icons/hicolor/24x24/apps/photo.png";
    ASSERT_TRUE(picture.save(icon, "PNG"));
    ASSERT_TRUE(picture.save(elsewhere, "PNG"));
    // JPEG has no alpha channel, so the picture is converted to a format without one first.
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB32).save(jpegAsPng, "JPEG"));

    QImageReader qtOwn(icon, "png");
    // With detection off the reader uses the format named and does not look for another one by
    // name or contents, which makes its result the reference.
    qtOwn.setAutoDetectImageFormat(false);
    const QImage expected = qtOwn.read();
    ASSERT_FALSE(expected.isNull());
    for (const QString& file : {icon, elsewhere}) {
        QPixmap pixmap;
        ASSERT_TRUE(pixmap.load(file)) << file.toStdString();
        // The expected image goes through a pixmap too, since that conversion may change the pixel
        // format; both sides then have had the same treatment.
        EXPECT_EQ(pixmap.toImage(), QPixmap::fromImage(expected).toImage()) << file.toStdString();
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "png");
        EXPECT_EQ(reader.read(), expected) << file.toStdString();
    }
    // Qt finds out the JPEG by its contents, as it did before.
    QImageReader jpeg(jpegAsPng);
    const QImage photo = jpeg.read();
    EXPECT_FALSE(photo.isNull()) << jpeg.errorString().toStdString();
    // Only the size is compared, because JPEG does not keep the exact pixels.
    EXPECT_EQ(photo.size(), QSize(24, 24));
}

// Each kind of icon PNG file (colours with alpha, grey, a colour table) is
// read by name alike in every respect Qt's own reader gives it, decoded from
// the file each time: a changed file reads as changed, and nothing is kept
// in the user's cache folder.
TEST(PngFileTest, IconKindsReadAsQtReadsThemFromTheFileItself)
{
    QTemporaryDir dir;
    // Kept to be put back at the end. An unset variable gives a null array, which differs from one
    // set to nothing.
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    // Points to a folder that does not exist yet and is set before the first read, so if the
    // folder is there afterwards, something was written to the cache.
    qputenv("XDG_CACHE_HOME", (dir.path() + "/cache").toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/icons/hicolor/16x16/apps"));

    QImage argb(16, 16, QImage::Format_ARGB32);
    QImage gray(16, 16, QImage::Format_Grayscale8);
    QImage indexed(16, 16, QImage::Format_Indexed8);
    // The third colour is partly transparent, so the table has to come back with its alpha as
    // well. The pixels below use (x + y) % 3, which stays within these three entries.
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgba(0, 0, 255, 100)});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            argb.setPixel(x, y, qRgba(x * 16, y * 16, 60, (x + y) * 8));
            gray.setPixel(x, y, qRgb(x * 16, x * 16, x * 16));
            // For an indexed image the last argument is a position in the colour table, while the
            // other two formats take a colour.
            indexed.setPixel(x, y, (x + y) % 3);
        }
    // Text and resolution are stored in the PNG beside the pixels; 3780 dots per metre is about 96
    // dots per inch.
    argb.setText("Title", "tile");
    argb.setDotsPerMeterX(3780);
    argb.setDotsPerMeterY(3780);
    const struct
    {
        const char* name;
        QImage picture;
    } kinds[] = {{"argb", argb}, {"gray", gray}, {"indexed", indexed}};

    // Makes a new reader for each call, so a second read of the same name cannot get its picture
    // from an earlier reader.
    const auto readIcon = [](const QString& file) {
        QImageReader reader(file);
        return reader.read();
    };
    for (const auto& kind : kinds) {
        const QString file = dir.path() + "/icons/hicolor/16x16/apps/" + kind.name + ".png";
        ASSERT_TRUE(kind.picture.save(file, "PNG")) << kind.name;
        QImageReader qtOwn(file, "png");
        qtOwn.setAutoDetectImageFormat(false);
        const QImage decoded = qtOwn.read();
        ASSERT_FALSE(decoded.isNull()) << kind.name;

        const QImage read = readIcon(file);
        EXPECT_EQ(read, decoded) << kind.name;
        EXPECT_EQ(read.format(), decoded.format()) << kind.name;
        EXPECT_EQ(read.colorTable(), decoded.colorTable()) << kind.name;
        EXPECT_EQ(read.colorSpace(), decoded.colorSpace()) << kind.name;
        // Comparing two images does not cover their texts and resolution, so these are compared on
        // their own.
        EXPECT_EQ(read.textKeys(), decoded.textKeys()) << kind.name;
        EXPECT_EQ(read.text(), decoded.text()) << kind.name;
        EXPECT_EQ(read.dotsPerMeterX(), decoded.dotsPerMeterX()) << kind.name;
        EXPECT_EQ(read.devicePixelRatio(), decoded.devicePixelRatio()) << kind.name;

        // Another picture under the same name.
        ASSERT_TRUE(kind.picture.copy(0, 0, 8, 8).save(file, "PNG")) << kind.name;
        EXPECT_EQ(readIcon(file).size(), QSize(8, 8)) << kind.name;
    }
    // Lets queued work run first, so that a cache written later from the event loop would be found
    // too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QDir(dir.path() + "/cache").exists());

    // The environment belongs to the whole process, so tests that run after this one must find it
    // as it was, unset included.
    if (cacheHome.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cacheHome);
}
