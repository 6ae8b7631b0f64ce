/*
 * Reads the size and last write time of a file for the drop list, and turns write times and import
 * counts into the date text and rate that the window shows.
 */
#include "drawingregister/dropimport.h"

#include "platform/localpath.h"

#include <QFileInfo>

#include <cmath>

namespace tavo {

bool DropFileInfo(const QString& APath, TDropFile& AFile)
{
    const QFileInfo info(LocalPath(APath));
    if (!info.isFile())
        return false;
    AFile.Filename = APath;
    AFile.Size = info.size();
    AFile.Modified = info.lastModified();
    return true;
}

QString DropFileDateText(const QDateTime& AModified)
{
    return AModified.toString(QStringLiteral("yyyyMMdd HH:mm:ss"));
}

qint64 FilesPerSecond(qint64 ACount, qint64 AElapsedMs)
{
    // The 1 ms floor avoids dividing by zero: 5 files in 0 ms count as 5000.
    const double rate = double(ACount) * 1000.0 / double(std::max<qint64>(AElapsedMs, 1));
    return static_cast<qint64>(std::nearbyint(rate)); // the default rounding mode: halves to even
}

} // namespace tavo
