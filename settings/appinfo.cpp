#include "settings/appinfo.h"

#include "foundation/versioninfo.h"

#include <QCoreApplication>

namespace tavo {

QString GetFileversionOf(const QString& programFile)
{
    TFileVersionInfo info;
    ReadFileVersionInfo(programFile, info);
    return info.Fileversion;
}

QString GetThisversion()
{
    // The running program's own marker, in its memory; the program file
    // only when it declared none (reading a large file costs a noticeable
    // moment, and the file may already be a newer one).
    static const QString version = [] {
        const QString running = RunningProgramVersion();
        return running.isNull() ? GetFileversionOf(QCoreApplication::applicationFilePath()) : running;
    }();
    return version;
}

} // namespace tavo
