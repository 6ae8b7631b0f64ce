#include "support/sandbox.h"

#include "platform/localpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>

namespace tavotest {

namespace {

// The temporary folder of the test process as it started: every sandbox lives
// below it, and it is put back when a sandbox ends, so a later sandbox in the
// same process never builds on a folder that is gone.
const QByteArray& originalTmpDir()
{
    static const QByteArray dir = qgetenv("TMPDIR");
    return dir;
}

QString sandboxTemplate()
{
    originalTmpDir();
    return QDir::tempPath() + QStringLiteral("/tavotest-XXXXXX");
}

} // namespace

Sandbox::Sandbox() : m_dir(sandboxTemplate())
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test sandbox");
    for (const QString& d : {tavodrive(), tavodrive() + "/Appdata", appData(), localAppData(), programData(),
                             home(), configHome(), dataHome(), tempDir()})
        QDir().mkpath(d);

    // Nothing of the developer's own machine may leak in: other drive
    // mappings, a Tavodrive letter, Windows-style variables the path layer
    // would prefer over the sandbox.
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys()) {
        const QString upper = name.toUpper();
        if (upper.startsWith("TAVO_DRIVE_") ||
            QStringList{"TAVODRIVE", "HOMEDRIVE", "HOMEPATH", "TEMP", "TMP"}.contains(upper))
            qunsetenv(name.toLocal8Bit().constData());
    }
    // Nor may a drive a previous test in this process put behind a letter.
    tavo::ClearDriveFoldersForRun();
    qputenv("TAVO_DRIVE_K", tavodrive().toLocal8Bit());
    qputenv("TAVO_UNC_ROOT", (root() + "/unc").toLocal8Bit());
    qputenv("APPDATA", appData().toLocal8Bit());
    qputenv("LOCALAPPDATA", localAppData().toLocal8Bit());
    qputenv("PROGRAMDATA", programData().toLocal8Bit());
    qputenv("USERPROFILE", home().toLocal8Bit());
    qputenv("USERNAME", userName().toLocal8Bit());
    qputenv("HOME", home().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home() + "/.cache").toLocal8Bit());
    qputenv("TMPDIR", tempDir().toLocal8Bit());
}

Sandbox::~Sandbox()
{
    if (originalTmpDir().isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", originalTmpDir());
}

QString Sandbox::writeFile(const QString& relative, const QByteArray& content) const
{
    const QString path = root() + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(content);
    return path;
}

} // namespace tavotest
