#pragma once

// Settings that name a folder on the FTP server (the office's FTP root, the
// user's FTP folder, a project's server location) hold an absolute server
// path such as "/httpdocs/": never a web address, a drive path or a path
// that climbs out with "..". A value of another form would send every
// publishing run to a folder that cannot exist.

#include <QString>

namespace tavo {

enum class ServerFolderKind {
    Folder, // "/httpdocs/1001" or "/httpdocs/1001/"
    Root,   // holds the project folders: ends with "/" ("/httpdocs/")
};

// "" when `value` is a server folder of that kind; otherwise the message for
// the user, naming `label` (where the value was entered) and the form
// expected (`example`, "/httpdocs/" when empty).
QString ServerFolderProblem(const QString& label, const QString& value, ServerFolderKind kind,
                            const QString& example = QString());

// A value read from a settings file that is set but not a server folder is
// refused: the user is told (the text above) and `value` is emptied. True
// when it was kept.
bool RefuseNonServerFolder(const QString& label, QString& value, ServerFolderKind kind);

} // namespace tavo
