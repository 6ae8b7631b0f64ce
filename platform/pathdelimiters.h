#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace tavo {

// Paths in this system come in two forms: the Windows form kept in settings
// and databases ("K:\Projecten\1010\", either slash counts) and local paths
// ("/home/x/Tavonet", only "/" counts, a backslash is part of a name). The
// small routines on their ends live here, once.

// Whether the drive colon of "K:" also ends a folder part.
enum class DriveColon { IsNotDelimiter, IsDelimiter };

// "\" or "/"; with DriveColon::IsDelimiter also ":".
constexpr bool IsPathDelimiter(QChar c, DriveColon colon = DriveColon::IsNotDelimiter)
{
    return c == u'\\' || c == u'/' || (colon == DriveColon::IsDelimiter && c == u':');
}

// Whether the path ends in "\" or "/".
bool EndsWithPathDelimiter(const QString& path);

// What an empty folder becomes when a delimiter is wanted at its end.
enum class EmptyFolder { StaysEmpty, GetsDelimiter };

// The folder as it is when it ends in "\" or "/", else with `delimiter`
// added. An empty folder stays "" unless `empty` asks for a lone delimiter.
QString WithTrailingDelimiter(const QString& folder, QChar delimiter = u'\\',
                              EmptyFolder empty = EmptyFolder::StaysEmpty);

// Which trailing delimiters go: only the last one (a lone root "\" becomes
// ""), or all of them down to one character (a lone root stays).
enum class TrailingDelimiters { LastOne, AllButRoot };

// The path without its trailing "\" or "/" delimiters.
QString WithoutTrailingDelimiter(QString path, TrailingDelimiters which = TrailingDelimiters::AllButRoot);

// The folder names of a path with "." and empty names dropped and each ".."
// taking away the name before it; ".." never climbs above the first name.
QStringList FoldDotSegments(const QStringList& names);

// The delimiter that a path's own form takes: "/" in a local path (one that
// starts with "/"), "\\" in the Windows form. Names joined to a folder take
// the folder's delimiter, so that a name shown to the user has one kind.
QChar DelimiterOf(const QString& path);

// A local path without its trailing "/" (a lone "/" stays); backslashes are
// name characters here and stay.
QString WithoutTrailingSlash(QString path);

} // namespace tavo
