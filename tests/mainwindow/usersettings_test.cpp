// The settings the main window saves besides the user's: company settings
// changed in the run (only those, into the shared file as it is at closing)
// and the all-settings export.

#include "mainwindow/formpindexfixture.h"

#include "database/datamoduletavo.h"
#include "foundation/pathtemplates.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/webtemplates.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QUuid>

using namespace tavo;
using tavotest::FormPIndexTest;

namespace {

using UserSettingsTest = FormPIndexTest;

// The window loads the company settings when it opens, then the test rewrites the file behind its
// back. A close that wrote the loaded settings back whole would lose the telephone number, which
// exists only in the newer file.
TEST_F(UserSettingsTest, CompanySettingsChangedInTheRunAreSavedAtClosingWithOthersKept)
{
    // This full path is for reading back; sandbox.writeFile names the same file relative to the
    // sandbox root.
    const QString shared = sandbox.root() + "/programdata/Velkaro/tavo/tavo.ini";
    // Reads the file anew at each call. A file that can't be opened gives an empty string, so the
    // checks below fail with an empty text.
    auto readShared = [&] {
        QFile f(shared);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    auto form = openWindow();
    // Shows that the settings were loaded before the file is replaced; otherwise the edit below
    // would not start from older values.
    ASSERT_EQ(ProgramSettings().ThisCompany.Get().CompanyName, "Test");
    // Another program writes the shared file meanwhile.
    sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini",
                      "[Company]\r\nCompanyName=Test\r\nCompanyTel=015 123 4567\r\n");
    ProgramSettings().ThisCompany.Edit()->CompanyCity = "Delft";
    closeWindow(form);
    const QString after = readShared();
    EXPECT_TRUE(after.contains("CompanyCity=Delft")) << after.toStdString();
    EXPECT_TRUE(after.contains("CompanyTel=015 123 4567")) << after.toStdString();
    EXPECT_TRUE(after.contains("CompanyName=Test")) << after.toStdString();

    // A run that changes nothing leaves the file alone.
    sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini", "[Company]\r\nCompanyName=Anders\r\n");
    // The loaded name is "Anders" and the file then gets "Weer anders". With nothing edited, a
    // close that still saved would bring "Anders" back.
    auto again = openWindow();
    sandbox.writeFile("programdata/Velkaro/tavo/tavo.ini", "[Company]\r\nCompanyName=Weer anders\r\n");
    closeWindow(again);
    // Compares the whole text, so an added key or a changed line end fails too.
    EXPECT_EQ(readShared(), "[Company]\r\nCompanyName=Weer anders\r\n");
}

TEST_F(UserSettingsTest, AllSettingsGoIntoOneFileOfTheUsersOwnAndTheListingMasksPasswords)
{
    auto form = openWindow();
    // A recognisable value, so that the search in the listing can't hit other text by chance.
    ProgramSettings().ThisUser.Edit()->MySmsPassword = "geheim-sms-123";
    form->findChild<QAction*>("BtnAllIniWrite")->trigger();
    const QString file = LocalPath(TPaths(ProgramSettings()).GetMyTempDir() + "tavo.ini");
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    // Masks out the owner's bits and expects nothing left: neither group nor others may read or
    // write. The existence check comes first because a missing file also reports no permissions
    // and would pass.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Window layout and company name are looked for in the same file, which shows that the export
    // joins settings of different kinds.
    for (const char* part : {"[Layout]", "RightPanelWidth=", "Indexpage=", "[clouds]", "CompanyName=Test"})
        EXPECT_TRUE(text.contains(part)) << part;
    const QString listing = form->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    // An empty listing would pass the password check below without having shown anything.
    EXPECT_FALSE(listing.isEmpty());
    EXPECT_FALSE(listing.contains("geheim-sms-123"));
    EXPECT_TRUE(form->StatusText().startsWith("All Settings written (")) << form->StatusText().toStdString();
}

// "Join Team" fetches the account's tavo.ini, then its company's
// netwtavo.ini, over https only, into files only the user can read; each
// phase's failure has its own message and changes nothing.
TEST_F(UserSettingsTest, JoinTeamFetchesBothSettingsFilesOverHttpsOnly)
{
    // The folder name is appended directly to both addresses, so they must end in a slash; the
    // root gets its slash in the code.
    const QString https = qEnvironmentVariable("TAVO_TEST_HTTPS_URL");
    const QString http = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
    const QString root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
    if (https.isEmpty() || http.isEmpty() || root.isEmpty())
        GTEST_SKIP() << "no test web servers";
    // A fresh name for each run keeps files left by another run from being served here.
    const QString folder = "join-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
    // An ASSERT in a lambda leaves only the lambda, so a failed write is reported but the test
    // goes on. The file closes on return, before anything is fetched.
    auto serve = [&](const QString& relative, const QByteArray& content) {
        const QString path = root + "/" + folder + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    serve("companies/bureau_nl/jan/tavo.ini", "[User]\r\nUsername=jan\r\n");
    serve("companies/bureau_nl/netwtavo.ini", "[Company]\r\nCompanyName=Bureau\r\n");
    // Piet's company gets no netwtavo.ini on purpose, so his login passes phase 1 and stops in
    // phase 2.
    serve("companies/ander_nl/piet/tavo.ini", "[User]\r\nUsername=piet\r\n");
    qputenv(kDownloadCaFileVariable, qgetenv("TAVO_TEST_HTTP_CA_FILE"));
    auto form = openWindow();
    const QString temp = LocalPath(GetTempDir());
    const auto ownerOnly = [](const QString& file) {
        return (QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) ==
               QFileDevice::Permissions();
    };

    // Both phases.
    qputenv(kCompaniesBaseUrlVariable, (https + folder + "companies/").toUtf8());
    ui.Clear();
    ui.AnswerInput("jan@bureau.nl");
    EXPECT_TRUE(form->ActionDownloadThisUserSettingsExecute());
    EXPECT_EQ(ui.Prompts().first().text, "Gebruikernaam");
    // The whole list is compared in order, hence the Clear before the login. The messages carry
    // the program's own form of the path, while the file checks below use the local one.
    EXPECT_EQ(ui.MessageTexts(),
              (QStringList{"Fase 1:\n\r" + GetTempDir() + "tavo.ini", "CompanyAdress:@bureau.nl",
                           "Inloggen fase 2 succesvol:\r\n" + GetTempDir() + "netwtavo.ini"}));
    EXPECT_TRUE(ownerOnly(temp + "/tavo.ini"));
    EXPECT_TRUE(ownerOnly(temp + "/netwtavo.ini"));
    // Holds as well when there is no data module; what may not happen is that joining leaves the
    // project query open.
    EXPECT_FALSE(form->Datamodule() && form->Datamodule()->QueryTavo.Active());

    // A company without its network settings: phase 2 fails.
    ui.Clear();
    ui.AnswerInput("piet@ander.nl");
    EXPECT_FALSE(form->ActionDownloadThisUserSettingsExecute());
    // Only the last message counts here, as phase 1 has already reported its own success.
    EXPECT_EQ(ui.MessageTexts().last(), "Inloggen Fase2 mislukt");

    // Plain http is refused: no access, nothing written.
    QFile::remove(temp + "/tavo.ini");
    // The same user and folder as in the successful login, so the base address makes the
    // difference. The earlier tavo.ini was removed first, or the existence check below would find
    // the old download.
    qputenv(kCompaniesBaseUrlVariable, (http + folder + "companies/").toUtf8());
    ui.Clear();
    ui.AnswerInput("jan@bureau.nl");
    EXPECT_FALSE(form->ActionDownloadThisUserSettingsExecute());
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Inloggen jan@bureau.nl: geen toegang"});
    EXPECT_FALSE(QFile::exists(temp + "/tavo.ini"));

    // Without a Teams address the login says so.
    ui.Clear();
    form->ActionLoginExecute();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Login window niet beschikbaar"});
    // The window closes while the variables are still set. From its opening on, the checks are
    // EXPECTs, so a failed one does not skip this cleaning up.
    closeWindow(form);
    qunsetenv(kCompaniesBaseUrlVariable);
    qunsetenv(kDownloadCaFileVariable);
    QDir(root + "/" + folder).removeRecursively();
}

// "Save Ini &As...": the user's and the company's settings beside the chosen
// file, readable by the user alone.
TEST_F(UserSettingsTest, SaveIniAsWritesBothFilesInTheChosenFolder)
{
    auto form = openWindow();
    const QString folder = sandbox.root() + "/export";
    QDir().mkpath(folder);
    // Only the folder of this answer matters: the files get fixed names and "whatever.ini" is not
    // among those looked for.
    ui.AnswerSaveFile(folder + "/whatever.ini");
    // The answers must be ready before the trigger, which runs the whole command.
    ui.AnswerMessage(mrOk).AnswerMessage(mrOk); // the new user and all-users files
    form->findChild<QAction*>("FileSaveIniAs")->trigger();
    for (const char* name : {"/Thisuser.ini", "/Alluser.ini"}) {
        const QString file = folder + name;
        // Stops here if the file is missing, since the permission check would otherwise pass on
        // it.
        ASSERT_TRUE(QFile::exists(file)) << name;
        EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions())
            << name;
    }
    closeWindow(form);
}

} // namespace
