#pragma once

#include "support/qtprinters.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavotest {

// A private world for one test: a Tavodrive (K:), roaming and local
// application-data folders, ProgramData, a home and XDG folders, and a user
// name, all inside one temporary folder, published through the environment
// variables the path layer reads. Restores nothing: every test case runs in a
// process of its own.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QString root() const { return m_dir.path(); }
    QString tavodrive() const { return root() + "/Tavodrive"; } // K:
    QString appData() const { return root() + "/roaming"; }     // %AppData%
    QString localAppData() const { return root() + "/local"; }  // %LocalAppData%
    QString programData() const { return root() + "/programdata"; }
    QString home() const { return root() + "/home"; }
    QString configHome() const { return home() + "/.config"; }
    QString dataHome() const { return home() + "/.local/share"; }
    QString tempDir() const { return root() + "/tmp"; }
    QString userName() const { return QStringLiteral("testuser"); }

    // Writes a file below root (folders made as needed); returns its full path.
    QString writeFile(const QString& relative, const QByteArray& content) const;

private:
    QTemporaryDir m_dir;
};

// Fixture form of the sandbox.
class SandboxTest : public ::testing::Test
{
protected:
    Sandbox sandbox;
};

} // namespace tavotest
