#pragma once

// The desktop's list of recently used files (the freedesktop.org bookmark
// file "recently-used.xbel" in the user's data folder), which the file
// managers and file dialogs show: a document opened from the program joins
// it, as it joins the recent documents of the office's desktops.

#include <QDateTime>
#include <QString>

namespace tavo {

// The list's file: "recently-used.xbel" in the user's data folder.
QString RecentDocumentsFile();

// Adds the local file to the list (or renews its entry: one entry per file),
// as used by `application` at `when`. The other entries stay as they are.
// False when the list could not be read or written; a list that cannot be
// read is left untouched.
bool AddToRecentDocuments(const QString& localFile, const QString& application = QStringLiteral("tavo"),
                          const QString& listFile = RecentDocumentsFile(),
                          const QDateTime& when = QDateTime::currentDateTimeUtc());

} // namespace tavo
