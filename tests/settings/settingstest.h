#pragma once

#include "settings/globals.h"
#include "settings/programlog.h"

#include "platform/hooks.h"
#include "platform/userinteraction.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace tavotest {

// A sandboxed Tavodrive, a scripted user, fresh settings globals and the
// settings routines installed into the hooks.
class SettingsTest : public SandboxTest
{
protected:
    SettingsTest() : m_ui(&ui) {}

    void SetUp() override
    {
        tavotest::FreshProgramSettings();
        tavo::SetTimedMessagePresenter(nullptr);
        tavo::InstallSettingsHooks();
    }
    void TearDown() override { tavo::ResetHooks(); }

    // Writes a file on the Tavodrive; `relative` uses slashes ("Appdata/x.ini").
    QString writeDriveFile(const QString& relative, const QByteArray& content)
    {
        return sandbox.writeFile("Tavodrive/" + relative, content);
    }

    QByteArray readDriveFile(const QString& relative) const
    {
        QFile f(sandbox.tavodrive() + "/" + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool driveFileExists(const QString& relative) const
    {
        return QFileInfo::exists(sandbox.tavodrive() + "/" + relative);
    }

    // Switches program logging on by creating the default user log file;
    // returns its path relative to the Tavodrive.
    QString createUserLog()
    {
        const QString relative = "Appdata/users/" + sandbox.userName() + "/log" +
                                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                                 ".txt";
        writeDriveFile(relative, QByteArray());
        return relative;
    }

    tavo::ScriptedUserInteraction ui;

private:
    tavo::ScopedUserInteraction m_ui;
};

} // namespace tavotest
