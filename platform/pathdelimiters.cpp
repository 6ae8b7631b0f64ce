/*
 * Tests, adds and trims the slashes at the end of a path and folds dot names out of a name list,
 * working on the text alone without looking at the disk.
 */
#include "pathdelimiters.h"

namespace tavo {

bool EndsWithPathDelimiter(const QString& path)
{
    return !path.isEmpty() && IsPathDelimiter(path.back());
}

QChar DelimiterOf(const QString& path)
{
    return path.startsWith(u'/') ? u'/' : u'\\';
}

QString WithTrailingDelimiter(const QString& folder, QChar delimiter, EmptyFolder empty)
{
    if (folder.isEmpty())
        return empty == EmptyFolder::GetsDelimiter ? QString(delimiter) : QString();
    return EndsWithPathDelimiter(folder) ? folder : folder + delimiter;
}

QString WithoutTrailingDelimiter(QString path, TrailingDelimiters which)
{
    if (which == TrailingDelimiters::LastOne) {
        if (EndsWithPathDelimiter(path))
            path.chop(1);
        return path;
    }
    // The size test keeps the last character: "K:\\" shrinks to "K:", while "//" stops at "/".
    while (path.size() > 1 && EndsWithPathDelimiter(path))
        path.chop(1);
    return path;
}

QStringList FoldDotSegments(const QStringList& names)
{
    QStringList folded;
    for (const QString& name : names) {
        if (name.isEmpty() || name == u".")
            continue;
        // With nothing left to take away, a ".." is dropped itself: "..", "a", "..", "b" gives
        // "b".
        if (name == u"..") {
            if (!folded.isEmpty())
                folded.removeLast();
            continue;
        }
        folded.append(name);
    }
    return folded;
}

QString WithoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace tavo
