// The publication settings dialog over a temporary project folder: the
// settings round trip, the pictures' changed flags, OK and Cancel.

#include "webportal/formlogo_ui.h"
#include "webportal/formpubl_ui.h"

#include "platform/inifile.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/tavopubl.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Gives at most the first n bytes. The tests that pass 1 << 20 (1,048,576) do so to get a whole
// small picture for a byte-by-byte comparison. A file that cannot be opened gives an empty array,
// so a missing file fails a comparison with a magic instead of stopping the test.
QByteArray head(const QString& file, int n)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The first bytes tell the format a file was really written in, whatever its extension says. The
// lengths 3 and 4 are also the counts to ask of head().
const QByteArray kJpegMagic("\xFF\xD8\xFF", 3);
const QByteArray kPngMagic("\x89PNG", 4);

// The order of the members matters: scope holds a pointer to ui, and form comes last, so it is
// built after both and destroyed before them. The form also exists before SetUp runs, which is why
// its folders are handed over there and not in the constructor.
class FormPublTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The closing slash is needed, because the tests build file names by plain concatenation,
        // as in publ + "tavopubl.ini".
        publ = dir.path() + "/publ/";
        temp = dir.path() + "/temphtml/";
        QDir().mkpath(publ);
        QDir().mkpath(temp);
        // These two values are what a project without its own settings file shows as title and
        // customer website. SetUp runs before each test, so a test does not depend on what another
        // left in the program settings.
        ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 School";
        ProgramSettings().ThisCompany.Edit()->CompanyWebsite = "https://www.bureau.nl";
        form.SetFolders(publ, temp);
    }
    // The name may hold a subfolder, such as "publ/panorama.jpg", but that folder must exist, as
    // saving an image does not create it. The format argument decides the encoding, not the
    // extension. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    QString picture(const QString& name, const QColor& colour, const char* format = "PNG")
    {
        QImage image(320, 120, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = dir.path() + "/" + name;
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    QTemporaryDir dir;
    QString publ;
    QString temp;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope{&ui};
    TFormPubl form{ProgramSettings()};
};

} // namespace

TEST_F(FormPublTest, AProjectWithoutSettingsShowsTheDefaultsAndOkWritesThem)
{
    form.FormShow();
    EXPECT_EQ(form.EditTitle->text(), "1010 School");
    EXPECT_EQ(form.EditCustomerWebsite->text(), "https://www.bureau.nl");
    EXPECT_EQ(TFormPubl::GroupIndex(form.GroupStartpage), 1);
    EXPECT_EQ(TFormPubl::GroupIndex(form.GroupSitemap), 2);
    EXPECT_EQ(TFormPubl::GroupIndex(form.GroupMenuItems), 2);
    EXPECT_EQ(TFormPubl::GroupIndex(form.GroupLock), 0);
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Afbeeldingen <rechtermuisknop> voor wijzigingen");
    // The form has to be on screen here, otherwise the later check that OK closed it would hold
    // without any closing.
    form.show();
    // The button's id in the group is also the index that is stored: clicking id 3 gives
    // PublSitemapIndex 3 in the file and GroupIndex 3 in the second form.
    form.GroupSitemap->button(3)->click();
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Sitemap: van alle items");
    form.GroupLock->button(1)->click();
    EXPECT_EQ(form.StatusBar1->currentMessage(),
              "Site Vergrendelen: alleen nog toegang voor aangegeven contacten-menuitems");
    // The inner quotes are there on purpose: they must survive being written to the ini file and
    // read back.
    form.EditSubtitle->setText("Nieuwbouw \"De Linde\"");
    tavotest::saveScreenshot(form, "formpubl");
    form.BitBtn1->click();
    EXPECT_FALSE(form.isVisible());

    ASSERT_TRUE(QFileInfo::exists(publ + "tavopubl.ini"));
    // A fresh object reads the file, so the values checked come from disk and not from what the
    // dialog still holds.
    TTavoPubl read;
    read.IniRead(publ + "tavopubl.ini", ProgramSettings());
    EXPECT_EQ(read.PublTitle, "1010 School");
    EXPECT_EQ(read.PublSubTitle, "Nieuwbouw \"De Linde\"");
    EXPECT_EQ(read.PublSitemapIndex, 3);
    EXPECT_EQ(read.PublLockIndex, 1);

    // Shown again, the form takes the stored values.
    TFormPubl again{ProgramSettings()};
    again.SetFolders(publ, temp);
    again.FormShow();
    EXPECT_EQ(again.EditSubtitle->text(), "Nieuwbouw \"De Linde\"");
    EXPECT_EQ(TFormPubl::GroupIndex(again.GroupSitemap), 3);
}

TEST_F(FormPublTest, CancelAfterOpeningANewLogoChangesNothing)
{
    // Placed before FormShow, so that the form starts with a logo and Cancel has an existing file
    // to leave alone.
    const QString old = picture("publ/projectlogo.jpg", Qt::red, "JPG");
    const QByteArray before = head(old, 1 << 20);
    form.FormShow();
    EXPECT_FALSE(form.Logo().isNull());
    // The answer is queued before the action is triggered, since the action asks for its file name
    // while it runs.
    ui.AnswerOpenFile(picture("nieuw.png", Qt::blue));
    form.DlgPrLogoOpen->trigger();
    EXPECT_TRUE(form.LogoChanged());
    form.EditTitle->setText("Anders");
    form.show();
    form.BitBtn2->click();
    // Comparing all bytes also catches a rewrite of the same red picture, which a check on
    // existence or colour would miss.
    EXPECT_EQ(head(old, 1 << 20), before);
    EXPECT_FALSE(QFileInfo::exists(publ + "tavopubl.ini"));
}

TEST_F(FormPublTest, OkWritesAnOpenedPictureAsJpegUnlessItWasSavedFirst)
{
    form.FormShow();
    ui.AnswerOpenFile(picture("logo.png", Qt::green));
    form.DlgPrLogoOpen->trigger();
    ui.AnswerOpenFile(picture("pano.bmp", Qt::yellow, "BMP"));
    form.DlgPanoramaOpen->trigger();
    // The panorama goes through its own save dialog, as PNG: not again on OK.
    const QString saved = dir.path() + "/bewaard.png";
    ui.AnswerSaveFile(saved);
    form.DlgPanoramaSave->trigger();
    // The source was a BMP, so PNG bytes here show that the picture was converted to suit the
    // chosen name and not copied.
    EXPECT_EQ(head(saved, 4), kPngMagic);
    EXPECT_FALSE(form.PanoramaChanged());
    form.show();
    tavotest::saveScreenshot(form, "formpubl-pictures");
    form.BitBtn1->click();
    // The logo came from a PNG file and was never saved by hand, so its flag was still set and OK
    // wrote it under the fixed project name, as JPEG.
    EXPECT_EQ(head(publ + "projectlogo.jpg", 3), kJpegMagic);
    EXPECT_FALSE(QFileInfo::exists(publ + "panorama.jpg"));
}

TEST_F(FormPublTest, TheTemporaryPicturesOnlyFillWhatTheProjectLacks)
{
    // The project has its own red panorama but no logo, while the temporary folder offers both.
    // Only the logo may be taken over.
    const QString own = picture("publ/panorama.jpg", Qt::red, "JPG");
    const QByteArray ownBytes = head(own, 1 << 20);
    picture("temphtml/panorama.jpg", Qt::blue, "JPG");
    picture("temphtml/projectlogo.jpg", Qt::green, "JPG");
    form.FormShow();
    EXPECT_EQ(head(own, 1 << 20), ownBytes);
    EXPECT_TRUE(QFileInfo::exists(publ + "projectlogo.jpg"));
    // JPEG loses detail, so the colour is tested with a limit and not for equality. The blue
    // temporary picture would give a red value near 0.
    EXPECT_EQ(form.PanoramaImage().pixelColor(5, 5).red() > 200, true);
    EXPECT_FALSE(form.LogoChanged());
    EXPECT_FALSE(form.PanoramaChanged());
}

TEST_F(FormPublTest, AnUnreadablePictureIsReportedAndChangesNothing)
{
    form.FormShow();
    const QString bad = dir.path() + "/kapot.jpg";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geen afbeelding");
    // Closed before the form opens it, so that the text is really on disk and the failure comes
    // from decoding it.
    f.close();
    ui.AnswerOpenFile(bad);
    form.DlgPrLogoOpen->trigger();
    EXPECT_FALSE(form.LogoChanged());
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Afbeelding kan niet worden gelezen: "));
}

TEST_F(FormPublTest, APictureThatCannotBeWrittenKeepsTheDialogOpen)
{
    // A folder where the logo file would go: no file can be written there.
    ASSERT_TRUE(QDir().mkpath(publ + "projectlogo.jpg"));
    form.FormShow();
    ui.AnswerOpenFile(picture("logo.png", Qt::green));
    form.DlgPrLogoOpen->trigger();
    form.EditTitle->setText("Nieuwe titel");
    form.show();
    form.BitBtn1->click();
    EXPECT_TRUE(form.isVisible());
    // 0 is both QDialog::Rejected and the result before any closing, so it is the visibility check
    // above that proves the dialog stayed open.
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(form.LogoChanged());
    EXPECT_EQ(form.EditTitle->text(), "Nieuwe titel");
    // The failed picture holds back the settings as well, so the new title is not stored without
    // its logo.
    EXPECT_FALSE(QFileInfo::exists(publ + "tavopubl.ini"));
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Afbeelding kan niet worden opgeslagen: "));
    // Cancel still closes, changing nothing.
    form.BitBtn2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(QFileInfo::exists(publ + "tavopubl.ini"));
}

// ---- the project logo dialog: a picture opened, pasted (text on the
// clipboard changes nothing) and saved in the format of the name's
// extension, through the dialog's own menu actions ----

namespace {

// The size of 320 by 160 is compared again after saving and reading back, so change it in both
// places.
QImage logoPicture(const QColor& colour)
{
    QImage image(320, 160, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(QFont("Sans", 28, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, "1234 School");
    return image;
}

class FormLogoTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope{&ui};
    TFormLogo form;
};

} // namespace

TEST_F(FormLogoTest, SavedLogoHoldsTheFormatOfItsExtension)
{
    const QString source = dir.path() + "/bron.png";
    ASSERT_TRUE(logoPicture(QColor(30, 90, 160)).save(source, "PNG"));
    ui.AnswerOpenFile(source);
    form.FileOpen1->trigger();
    ASSERT_FALSE(form.Logo().isNull());
    EXPECT_TRUE(form.LogoChanged());
    form.Panel1->setText("1234 School");
    form.show();
    tavotest::saveScreenshot(form, "formlogo");

    // "logo.JPEG" covers both the longer spelling and capitals in the extension.
    const struct
    {
        const char* name;
        QByteArray magic;
    } cases[] = {{"logo.jpg", kJpegMagic}, {"logo.JPEG", kJpegMagic}, {"logo.png", kPngMagic}};
    for (const auto& c : cases) {
        const QString file = dir.path() + "/" + c.name;
        ui.AnswerSaveFile(file);
        form.FileSaveAs1->trigger();
        EXPECT_EQ(head(file, c.magic.size()), c.magic) << c.name;
        QImageReader reader(file);
        // Makes the reader ignore the extension. Reading the full image then shows that the file
        // is complete, beyond its first bytes.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.read().size(), QSize(320, 160)) << c.name;
    }
    // Opening set the flag; saving cleared it, as with the panorama in the publication dialog.
    EXPECT_FALSE(form.LogoChanged());
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

TEST_F(FormLogoTest, UnreadableFileAndTextOnTheClipboardLeaveTheLogo)
{
    form.SetLogo(logoPicture(Qt::darkGreen));
    const QImage before = form.Logo();

    const QString broken = dir.path() + "/kapot.jpg";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geen plaatje");
    f.close();
    ui.AnswerOpenFile(broken);
    ui.AnswerMessage(mrOk);
    form.FileOpen1->trigger();
    EXPECT_EQ(form.Logo(), before);
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Error reading " + broken))
        << ui.MessageTexts().last().toStdString();

    QApplication::clipboard()->setText("alleen tekst");
    // Called directly instead of through the action, because trigger() does not pass on the result
    // that tells whether anything was pasted.
    EXPECT_FALSE(form.ActionImagePasteExecute());
    EXPECT_EQ(form.Logo(), before);
    EXPECT_FALSE(form.LogoChanged());

    // The clipboard takes ownership of the object, so it must not be deleted here.
    auto* data = new QMimeData;
    data->setImageData(logoPicture(Qt::darkRed));
    QApplication::clipboard()->setMimeData(data);
    // Pasting is tested only where the platform's clipboard hands the image back; elsewhere this
    // part is skipped.
    if (QApplication::clipboard()->mimeData()->hasImage()) {
        form.ActionImagePaste->trigger();
        EXPECT_NE(form.Logo(), before);
        EXPECT_TRUE(form.LogoChanged());
    }

    // A name whose extension is no picture format is refused with a message.
    ui.AnswerSaveFile(dir.path() + "/logo.xyz");
    ui.AnswerMessage(mrOk);
    form.FileSaveAs1->trigger();
    EXPECT_FALSE(QFile::exists(dir.path() + "/logo.xyz"));
    EXPECT_TRUE(ui.MessageTexts().last().contains("kan niet worden opgeslagen"));
}
