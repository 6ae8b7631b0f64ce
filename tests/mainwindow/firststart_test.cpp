// The first start of a registered user on this computer, on the demo: the
// user's settings are found on the Tavodrive whatever case their folder has
// there, so the user's project, stream and initials are in use; only a user
// without a settings file is told that none exists.

#include "mainwindow/demoprogram.h"

#include "database/datamoduletavo.h"
#include "platform/dataset.h"
#include "settings/globals.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

using namespace tavo;

namespace {

using FirstStartTest = tavotest::DemoProgramTest;

} // namespace

TEST_F(FirstStartTest, TheUsersSettingsAreReadWhateverTheCaseOfTheirFolder)
{
    // A demo made before kept the drawing register's file in "tavo" beside
    // the user's "TAVO" folder.
    sandbox.writeFile("Tavodrive/Appdata/Users/testuser/tavo/tavoversie.ini",
                      "[User]\r\nUsername=testuser\r\nMyinitials=PK\r\n");
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    for (const QString& text : ui.MessageTexts())
        EXPECT_FALSE(text.startsWith("TAVOuser bestaat niet")) << text.toStdString();
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyInitials, "PK");
    EXPECT_TRUE(ProgramSettings().ThisUser.Get().UserIniFilename.endsWith("tavo.ini"))
        << ProgramSettings().ThisUser.Get().UserIniFilename.toStdString();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    EXPECT_TRUE(form->findChild<QLabel*>("LabelZoek")->text().startsWith("1001"))
        << form->findChild<QLabel*>("LabelZoek")->text().toStdString();
    EXPECT_GT(form->Datamodule()->QueryTavo.RecordCount(), 0);

    // Closing writes the settings back into the file they came from: no new
    // settings file, no second copy beside the first.
    ui.Clear();
    form->close();
    QApplication::processEvents();
    for (const QString& text : ui.MessageTexts())
        EXPECT_FALSE(text.startsWith("New UserInifilename")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Appdata/Users/testuser/tavo/tavo.ini"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Appdata/Users/testuser/TAVO/tavo.ini"));
}

TEST_F(FirstStartTest, AUserWithoutSettingsIsToldAfterTheRegistrationMessage)
{
    ASSERT_TRUE(QFile::remove(sandbox.tavodrive() + "/Appdata/Users/testuser/TAVO/tavo.ini"));
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    tavotest::startProgram(startup);
    const QStringList texts = ui.MessageTexts();
    const qsizetype registered =
        texts.indexOf("Gebruiker (testuser) is nog niet geregistreerd voor deze applicatie");
    ASSERT_GE(registered, 0) << texts.join('|').toStdString();
    qsizetype missing = -1;
    for (qsizetype i = 0; i < texts.size() && missing < 0; ++i)
        if (texts.at(i).startsWith("TAVOuser bestaat niet!:"))
            missing = i;
    EXPECT_GT(missing, registered) << texts.join('|').toStdString();
}
