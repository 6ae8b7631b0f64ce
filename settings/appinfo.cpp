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
    // The program file does not change while it runs; reading a large file
    // for every caption and splash text would cost a noticeable moment.
    static const QString version = GetFileversionOf(QCoreApplication::applicationFilePath());
    return version;
}

} // namespace tavo
