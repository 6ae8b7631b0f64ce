#pragma once

// The files of the drop list: what an item knows of its file, and the rate
// of a Tavoport import.

#include <QDateTime>
#include <QString>

namespace tavo {

struct TDropFile
{
    QString Filename; // full path
    qint64 Size = 0;
    QDateTime Modified;
};

// The file's facts; false when it does not exist.
bool DropFileInfo(const QString& APath, TDropFile& AFile);

// "YYYYMMDD HH:MM:SS" of the last write.
QString DropFileDateText(const QDateTime& AModified);

// Files per second over the elapsed milliseconds, rounded half to even; an
// import too fast to measure counts as one millisecond.
qint64 FilesPerSecond(qint64 ACount, qint64 AElapsedMs);

} // namespace tavo
