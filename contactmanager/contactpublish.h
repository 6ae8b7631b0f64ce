#pragma once

// The contacts page of the contact manager and its publication on the
// company web server: the page of the listed contacts (text escaped,
// addresses encoded), the server name of a page file ("adressen$index.html"
// is stored as "adressen/index.html") and the upload of the send list over
// the suite's FTP client with the publisher's TLS policy.

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class Dataset;
class FtpClient;
struct FtpAccount;

// Whether the user ticked a column of the contact table for the page.
using ContactColumnTicked = std::function<bool(const QString& field)>;

// The table of every listed contact, in grid order: a header row, then per
// contact a cell with the names, the post address and the visit address, and
// a cell with the phone numbers and the mail link (the subject is the project
// box text). Phone, fax, mobile and mail show only when their column is
// ticked; the first name is added to the person when its column is.
QStringList ContactsListTableHtml(Dataset& dataset, const ContactColumnTicked& ticked,
                                  const QString& projectText);

// The page: head with the title, the table above, the updated footer.
QStringList ContactsHtmlPage(Dataset& dataset, const QString& title, const QString& projectText,
                             const ContactColumnTicked& ticked);

// "a$b$c.html" -> "a/b/c.html"; "" for a name that would leave the server
// folder (a ".." part, an absolute path, a backslash).
QString ContactPageServerName(const QString& fileName);
// The public address: "<folder>/<name>" with "/httpdocs/" read as
// "http://www.<host>/".
QString ContactPagePublicAddress(const QString& serverDir, const QString& host, const QString& serverName);

// The FTP account of the user's contact manager settings ([FTP] FTPsite,
// FTPuser, FTPpassword (encoded), FTPdir, FtpTls, FtpCaFile); TLS is on
// unless FtpTls is "0". `serverDir` gets FTPdir.
FtpAccount ContactFtpAccount(const QString& iniFile, QString* serverDir);

// Uploads the files into the server folder, each under its server name.
// `log` gets the status lines ("Maak verbinding met ...", the public
// address of each file, "Publiceren gereed"). False at the first failure
// (the files after it are not sent), with the reason logged.
bool PublishContactFiles(FtpClient& client, const QString& serverDir, const QStringList& files,
                         const std::function<void(const QString&)>& log);

} // namespace tavo
