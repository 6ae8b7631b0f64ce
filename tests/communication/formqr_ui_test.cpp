/*
 * Drives the QR code window without a user: the tests fill its fields or call its Prepare methods,
 * then read back the labels, the code component and the messages raised. Expected results come
 * from calling QrEncode and VcardLines directly with the same input, so the window is checked
 * against the functions and not against stored pictures. Messages go to a scripted interaction
 * that is in force for the whole test and records them as prompts.
 */
#include "communication/formqr_ui.h"
#include "communication/vcardtext.h"

#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/tavocontact.h"
#include "support/freshsettings.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

class FormQRTest : public ::testing::Test
{
protected:
    FormQRTest() : m_scope(&ui) {}
    void SetUp() override
    {
        // Resets the program settings first, so nothing an earlier test changed shows up in the
        // window's initial texts.
        tavotest::FreshProgramSettings();
        company.Edit()->CompanyWebsite = "https://www.corvane.nl";
    }
    ScriptedUserInteraction ui;
    // The company the window is handed; the run's has no web site.
    TCompanySettings company;

private:
    // Members are destroyed in reverse order, so the scope ends while the ui it was given still
    // exists. Moving it above ui would break that.
    ScopedUserInteraction m_scope;
};

// The semicolon in naam1 is a deliberate edge case: it separates fields in a vCard, yet the window
// title has to show it unchanged. voornaam does not appear in the title.
TTavoContact contact()
{
    TTavoContact c;
    c.voorspan = "Fa.";
    c.naam1 = "Bouw; en Co";
    c.naam2 = "J. de Wit";
    c.voornaam = "Jan";
    c.email = "jan@dewit.nl";
    return c;
}

TEST_F(FormQRTest, DesignState)
{
    TFormQR form(company);
    EXPECT_EQ(form.windowTitle(), "Scan or copy code");
    EXPECT_EQ(form.width(), TFormQR::kPanelWidth);
    EXPECT_EQ(form.EditTitle->text(), "Tavo - Corvane");
    EXPECT_EQ(form.EditTitle->placeholderText(), "<Titel>");
    EXPECT_EQ(form.EditFooter->text(), "<subtitel>");
    EXPECT_EQ(form.EditFooter->placeholderText(), "Subtitel");
    EXPECT_EQ(form.MemoData->toPlainText(), "https://www.corvane.nl");
    // A maker without the company fills the data itself.
    EXPECT_EQ(TFormQR().MemoData->toPlainText(), "");
    EXPECT_EQ(form.BtnGenerate->text(), "Generate QR");
    // The component still holds its initial text although the memo already has the web site, so
    // constructing the window does not generate a code.
    EXPECT_EQ(form.TMSFNCWXQRCode1->Text, "123456");
    EXPECT_EQ(form.TMSFNCWXQRCode1->TitleHeight, 32);
    // No level is chosen yet, which differs from index 0: the L item is labelled default, but
    // generating from -1 gives M.
    EXPECT_EQ(form.ComboBoxErrCorrLevel->currentIndex(), -1);
    const QStringList items = {
        "L  - [Default] Allows recovery of up to 7% data loss", "M - Allows recovery of up to 15% data loss",
        "Q - Allows recovery of up to 25% data loss", "H - Allows recovery of up to 30% data loss"};
    // Comparing the count first catches surplus entries, which the loop over the expected items
    // would miss.
    ASSERT_EQ(form.ComboBoxErrCorrLevel->count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(form.ComboBoxErrCorrLevel->itemText(i), items[i]);
}

// Generating takes title and memo, empties the footer and picks level M when
// none is chosen; the code is libqrencode's for that text and level.
TEST_F(FormQRTest, GenerateBuildsTheCodeFromTheFields)
{
    TFormQR form;
    form.MemoData->setPlainText("Projectnummer 2024-017");
    form.EditTitle->setText("Mijn titel");
    form.EditFooter->setText("Voet");
    form.BtnGenerateClick();
    EXPECT_TRUE(form.LabelTitle->isHidden());
    EXPECT_EQ(form.LabelTitle->text(), "Mijn titel");
    EXPECT_EQ(form.LabelFooter->text(), "Voet");
    // The footer text moves from the edit to the label: "Voet" ends up in LabelFooter, while the
    // edit and the code's Subtitle are empty.
    EXPECT_TRUE(form.EditFooter->text().isEmpty());
    EXPECT_EQ(form.ComboBoxErrCorrLevel->currentIndex(), 1);
    auto* code = form.TMSFNCWXQRCode1;
    EXPECT_EQ(code->Title, "Mijn titel");
    EXPECT_TRUE(code->Subtitle.isEmpty());
    EXPECT_EQ(code->TitleHeight, 18);
    EXPECT_EQ(code->TitleTop, 12);
    EXPECT_EQ(code->SubtitleTop, 20);
    EXPECT_EQ(code->ErrorCorrectionLevel, QrErrorLevel::M);
    EXPECT_EQ(code->Text, "Projectnummer 2024-017");
    const QrMatrix expected = QrEncode("Projectnummer 2024-017", QrErrorLevel::M);
    EXPECT_EQ(code->Matrix().width, expected.width);
    EXPECT_EQ(code->Matrix().dark, expected.dark);
    EXPECT_FALSE(code->Picture().isNull());
    // The picture holds the title as well as the square code, so it is at least the title height
    // of 18 taller than it is wide.
    EXPECT_GE(code->Picture().height(), code->Picture().width() + 18);
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

// Changing the level box regenerates the code at once.
TEST_F(FormQRTest, ChangingTheLevelRegenerates)
{
    TFormQR form;
    const QString text(100, 'q');
    form.MemoData->setPlainText(text);
    const QrErrorLevel levels[] = {QrErrorLevel::L, QrErrorLevel::M, QrErrorLevel::Q, QrErrorLevel::H};
    // The box starts at -1, so 3, 2, 1 and 0 are each a real change of index. That matters because
    // nothing here presses the generate button, and setting the current index again would signal
    // nothing.
    for (int i = 3; i >= 0; --i) {
        form.ComboBoxErrCorrLevel->setCurrentIndex(i);
        EXPECT_EQ(form.TMSFNCWXQRCode1->ErrorCorrectionLevel, levels[i]);
        EXPECT_EQ(form.TMSFNCWXQRCode1->Matrix().dark, QrEncode(text, levels[i]).dark) << i;
    }
}

TEST_F(FormQRTest, EncodingErrorsAreShownAsAMessage)
{
    const struct
    {
        QString text;
        const char* message;
    } cases[] = {{"", "Geen tekst om te coderen"},
                 {QString(8000, 'z'), "De tekst is te lang voor een QR-code"}};
    for (const auto& c : cases) {
        // Both cases share the fixture's ui, so without clearing, the second would find two
        // prompts.
        ui.Clear();
        TFormQR form;
        form.MemoData->setPlainText(c.text);
        form.BtnGenerateClick();
        // Stops the test here when no prompt was raised, since the next lines index the first one.
        ASSERT_EQ(ui.Prompts().size(), 1);
        EXPECT_EQ(ui.Prompts()[0].text.toStdString(), c.message);
        EXPECT_EQ(ui.Prompts()[0].type, MsgDlgType::mtError);
        EXPECT_TRUE(form.TMSFNCWXQRCode1->Picture().isNull());
    }
}

// Runs once per value of emptyFooter: false carries "Oude voet" over to the label, true leaves the
// label empty. The code is generated in both cases although the window stays hidden.
TEST_F(FormQRTest, PrepareForContactFillsMemoAndTitle)
{
    for (const bool emptyFooter : {false, true}) {
        TFormQR form;
        form.EditFooter->setText("Oude voet");
        // One fixed moment in UTC goes to both the window and VcardLines, so the two texts can be
        // compared exactly.
        const QDateTime rev(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
        form.PrepareForContact(contact(), rev, emptyFooter);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.MemoData->toPlainText(), VcardLines(contact(), rev).join('\n'));
        EXPECT_EQ(form.EditTitle->text(), "Fa. Bouw; en Co J. de Wit");
        EXPECT_EQ(form.LabelFooter->text(), emptyFooter ? "" : "Oude voet");
        EXPECT_EQ(form.TMSFNCWXQRCode1->Text, form.MemoData->toPlainText());
        EXPECT_TRUE(form.TMSFNCWXQRCode1->Matrix().isValid());
    }
    TFormQR form;
    TTavoContact noPrefix = contact();
    // An empty prefix must not leave a leading space in the title.
    noPrefix.voorspan.clear();
    form.PrepareForContact(noPrefix, {}, false);
    EXPECT_EQ(form.EditTitle->text(), "Bouw; en Co J. de Wit");
}

TEST_F(FormQRTest, PrepareForUrlEncodesTheAddress)
{
    TFormQR form;
    // Unlike the contact route, the address route leaves the title alone, so a text set beforehand
    // has to survive.
    form.EditTitle->setText("Blijft");
    form.PrepareForUrl("https://www.example.nl/pagina");
    EXPECT_EQ(form.MemoData->toPlainText(), "https://www.example.nl/pagina");
    EXPECT_EQ(form.TMSFNCWXQRCode1->Text, "https://www.example.nl/pagina");
    EXPECT_EQ(form.EditTitle->text(), "Blijft");
}

// Showing generates, now with the title; the window is at least as wide as
// the picture panel; the copy action puts the client area on the clipboard.
TEST_F(FormQRTest, ShowGeneratesAndScreenshot)
{
    TFormQR form;
    form.PrepareForContact(contact(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), true);
    form.resize(TFormQR::kPanelWidth + 380, 460);
    form.show();
    EXPECT_EQ(form.TMSFNCWXQRCode1->Title, "Fa. Bouw; en Co J. de Wit");
    EXPECT_GE(form.width(), form.PanelLeft->width());
    const QImage image = form.ClientImage();
    EXPECT_FALSE(image.isNull());
    // A widget's size excludes the window frame, so equal sizes mean the image covers just the
    // client area.
    EXPECT_EQ(image.size(), form.size());
    tavotest::saveScreenshot(form, "formqr-contact");
    form.hide();
    EXPECT_TRUE(ui.Prompts().isEmpty());
}

} // namespace
