#pragma once

// The server side of the portal's publish commands, without windows: which
// published documents belong to the selected records, the server folders of
// the web index, and the address of the project's folder on the FTP server.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QStandardItemModel;

namespace tavo {

class Dataset;

// The entries (indexes into `serverNames`) of the published files of the
// records: a document is published under its bare id, so a name holding an
// id (bare or braced, ignoring case) followed by "." belongs to that record.
// Empty ids mark nothing.
QList<int> UnpublishMarks(const QStringList& serverNames, const QStringList& docids);

// The server folders of the web index: every folder of `webDirs` (web
// addresses below `webRoot`) with the web root replaced by `ftpRoot`, plus
// the project's documents folder, sorted, each once. A folder whose path
// below the FTP root is not made of plain names (empty, ".", "..", "\",
// ":") is left out, so no folder lands outside the project's place.
QStringList WebIndexServerFolders(const QStringList& webDirs, const QString& webRoot, const QString& ftpRoot,
                                  const QString& prnr);

// The address of the project's folder on the FTP server for a file
// manager: "ftps://user@host[:port]/folder/prnr"; never a password.
QString FtpDirectoryUrl(const QString& user, const QString& host, const QString& serverDir,
                        const QString& prnr);

// The publication source of a record (field "p"): "p" published from the
// publication disk, "x" from the incoming or outgoing folder (documents
// only), "-" not shown, "" shown but not published. Sets it on the rows of
// the bookmarks of a document or drawing stream; the number of rows changed,
// -1 when the stream or the value does not allow it (nothing changes).
int SetPublicationSource(Dataset& query, const QList<QByteArray>& rows, const QString& stream,
                         const QString& value);

// "SiteMap maken": the page of the web menu (its user entries left out) as
// a nested list with links under "prnr/": the template's "#TITLE#" becomes
// "Sitemap: " + the project text, "#UNNUMBEREDLIST#" the list and "#PRNR#"
// the project number; a plain page when there is no template.
QString MenuSitemapPage(QStandardItemModel& menu, const QString& prnr, const QString& projectText,
                        const QString& templateText);

} // namespace tavo
