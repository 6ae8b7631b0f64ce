// The settings the main window saves besides the user's: company settings
// changed in the run (only those, into the shared file as it is at closing)
// and the all-settings export.

#include "mainwindow/formpindexfixture.h"

#include "settings/globals.h"
#include "settings/pathgetters.h"

#include <QAction>
#include <QPlainTextEdit>

using namespace tavo;
using tavotest::FormPIndexTest;

namespace {

using UserSettingsTest = FormPIndexTest;

TEST_F(UserSettingsTest, CompanySettingsChangedInTheRunAreSavedAtClosingWithOthersKept)
{
    const QString shared = sandbox.root() + "/programdata/Velkaro/tavo/tavo.ini";
    auto readShared = [&] {
        QFile f(shared);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    auto form = openWindow();
    ASSERT_EQ(Globals().ThisCompany.CompanyName, "Test");
    // Another program writes the shared file meanwhile.
    sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini",
                      "[Company]\r\nCompanyName=Test\r\nCompanyTel=015 123 4567\r\n");
    Globals().ThisCompany.CompanyCity = "Delft";
    closeWindow(form);
    const QString after = readShared();
    EXPECT_TRUE(after.contains("CompanyCity=Delft")) << after.toStdString();
    EXPECT_TRUE(after.contains("CompanyTel=015 123 4567")) << after.toStdString();
    EXPECT_TRUE(after.contains("CompanyName=Test")) << after.toStdString();

    // A run that changes nothing leaves the file alone.
    sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini", "[Company]\r\nCompanyName=Anders\r\n");
    auto again = openWindow();
    sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini", "[Company]\r\nCompanyName=Weer anders\r\n");
    closeWindow(again);
    EXPECT_EQ(readShared(), "[Company]\r\nCompanyName=Weer anders\r\n");
}

TEST_F(UserSettingsTest, AllSettingsGoIntoOneFileOfTheUsersOwnAndTheListingMasksPasswords)
{
    auto form = openWindow();
    Globals().ThisUser.MySmsPassword = "geheim-sms-123";
    form->findChild<QAction*>("BtnAllIniWrite")->trigger();
    const QString file = LocalPath(GetMyTempDir() + "tavo.ini");
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                          QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const char* part : {"[Layout]", "RightPanelWidth=", "Indexpage=", "[clouds]", "CompanyName=Test"})
        EXPECT_TRUE(text.contains(part)) << part;
    const QString listing = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_FALSE(listing.isEmpty());
    EXPECT_FALSE(listing.contains("geheim-sms-123"));
    EXPECT_TRUE(form->StatusText().startsWith("All Settings written (")) << form->StatusText().toStdString();
}

} // namespace
