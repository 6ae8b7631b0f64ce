/*
 * Prepares the settings, local folders and remote path that the publisher tests share, and clears
 * the remote side afterwards. SetUp fills the settings but makes no form: a test creates one
 * itself and connects it. TearDown works through that form's own FTP connection, so the form has
 * to live until then. Messages raised during a test go to the scripted ui member, where the test
 * can read them.
 */
#pragma once

#include "ftppublisher/formtavoftp_ui.h"

#include "foundation/pathtemplates.h"
#include "foundation/tcrypt.h"
#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "settings/tavouser.h"
#include "settings/timedmessage_ui.h"

#include "support/freshsettings.h"
#include "support/sandbox.h"
#include "support/testservers.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QRandomGenerator>

#include <memory>

namespace tavotest {

// A sandboxed Tavodrive with the current project 1010 and its publication
// folder and index root, the test server's FTP account in the user settings,
// and an FTP root of this test alone on the shared server (`prefix` plus a
// random number), removed again afterwards.
class PublisherTest : public SandboxTest
{
protected:
    explicit PublisherTest(const char* prefix) : m_ui(&ui), m_prefix(QString::fromLatin1(prefix)) {}

    void SetUp() override
    {
        using namespace tavo;
        tavotest::FreshProgramSettings();
        SetTimedMessagePresenter(nullptr);
        InstallSettingsHooks();
        TProgramSettings& g = ProgramSettings();
        ASSERT_TRUE(g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X"));
        g.MyClouds.CurrentCloudIndex = 0;
        ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Omschrijving";
        ProgramSettings().ThisUser.Edit()->UserIniFilename = sandbox.appData() + "/Velkaro/tavo/tavo.ini";
        ProgramSettings().ThisSystem.Edit()->IndexRoot = "%Tavodrive%\\Index";
        ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Index"));
        ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Publ/1010 Omschrijving"));
        // The number is written as eight hexadecimal digits padded with zeros, so prefix "sdv" and
        // 42 give "/sdv0000002a". Nothing is made on the server yet.
        m_base = QStringLiteral("/%1%2").arg(m_prefix).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                           QChar('0'));
        ProgramSettings().ThisSystem.Edit()->FtpRoot = m_base + "/httpdocs/";
        if (FtpServer::configured()) {
            // The settings hold the password encrypted, so a test can hand MyFtpPassword to the
            // form as it stands.
            const auto server = FtpServer::fromEnvironment();
            ProgramSettings().ThisUser.Edit()->MyFtpPassword =
                TCrypt::encrypt(server.password, QString(), kUserPasswordEncoding);
        }
    }

    void TearDown() override
    {
        // There is no form when a test stopped before making one. A lost connection is tried once
        // more, and without one the removal is skipped.
        if (form) {
            if (!form->IdFTP1.Connected())
                form->IdFTP1.Connect();
            if (form->IdFTP1.Connected())
                removeTree(m_base);
        }
        form.reset();
        tavo::SetExeFileName(QString());
        tavo::ResetHooks();
    }

    void removeTree(const QString& dir)
    {
        // Goes depth first, because an FTP server normally refuses to remove a folder that still
        // has entries. A folder that can't be listed is left alone.
        QList<tavo::FtpEntry> entries;
        if (!form->IdFTP1.List(dir, entries))
            return;
        for (const tavo::FtpEntry& e : entries) {
            if (e.isDir)
                removeTree(dir + '/' + e.name);
            else
                form->IdFTP1.DeleteFile(dir + '/' + e.name);
        }
        form->IdFTP1.RemoveDir(dir);
    }

    QString memo() const { return form ? form->Memo1->toPlainText() : QString(); }

    // Must stay declared before m_ui, which gets its address in the constructor and is destroyed
    // first.
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction m_ui;
    std::unique_ptr<tavo::TFormTavoFTP> form;
    QString m_base;

private:
    QString m_prefix;
};

} // namespace tavotest
