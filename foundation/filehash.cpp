/*
 * Streams a file's bytes through MD5, giving an empty text for a missing path or a folder and an
 * exception for a failed read.
 */
#include "foundation/filehash.h"

#include "platform/localpath.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace tavo {

QString FileMD5Hex(const QString& file)
{
    const QString local = LocalPath(file);
    const QFileInfo info(local);
    if (!info.exists() || info.isDir())
        return {};
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileReadError("Cannot open " + file.toStdString() + ": " + f.errorString().toStdString());
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The device's own error is asked too, so a partial read raises instead of yielding a digest.
    if (!hash.addData(&f) || f.error() != QFileDevice::NoError)
        throw EFileReadError("Cannot read " + file.toStdString() + ": " + f.errorString().toStdString());
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

} // namespace tavo
