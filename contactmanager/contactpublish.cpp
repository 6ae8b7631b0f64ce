/*
 * Builds the HTML page of the contacts and, separately, uploads page files to a web server.
 * ContactsHtmlPage() puts head and footer around the table that ContactsListTableHtml() makes by
 * walking the dataset; the result is a list of lines, which has to be in a local file before it
 * can be published. For the upload, ContactFtpAccount() reads account and server folder from the
 * settings, and PublishContactFiles() takes a client and that folder, derives each server name
 * from the local file name and logs the resulting public address.
 */
#include "contactmanager/contactpublish.h"

#include "foundation/html.h"
#include "foundation/htmlpages.h"
#include "foundation/tcrypt.h"
#include "ftppublisher/ftpclient.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "settings/settingsfiles.h"
#include "settings/tavocontact.h"

#include <QFileInfo>
#include <QUrl>

namespace tavo {

namespace {

void addCell(QStringList& html, const QString& text)
{
    // The text goes in as markup, unescaped, because cells carry tags such as <br>. Escaping
    // database text is up to the caller.
    html << QStringLiteral("  <td>") << text << QStringLiteral("  </td>");
}

void addRow(QStringList& html, const QString& first, const QString& second)
{
    html << QStringLiteral("  <tr>");
    addCell(html, first);
    addCell(html, second);
    html << QStringLiteral("  </tr>");
}

} // namespace

QStringList ContactsListTableHtml(Dataset& dataset, const ContactColumnTicked& ticked,
                                  const QString& projectText)
{
    // An empty callback counts as nothing ticked; calling an empty std::function would throw.
    const auto isTicked = [&ticked](const char* field) { return ticked && ticked(QLatin1String(field)); };
    // Percent-encoding leaves no quote, "&" or "<" in the project text, so the subject can go into
    // the href attribute without HtmlEscape: "Bouw 12" gives "Bouw%2012%20Onderwerp".
    const QString subject =
        QString::fromLatin1(QUrl::toPercentEncoding(projectText)) + QStringLiteral("%20Onderwerp");
    QStringList html;
    html << QStringLiteral("<table class=tabledocs>");
    addRow(html,
           QStringLiteral("Voorspan <b>Bedrijf</b><br>t.a.v.<br>Postadres<br><small>Bezoekadres</small>"),
           QStringLiteral("Tel<br>Fax<br>Mobiel<br>Email"));
    // Nothing here opens the dataset, unlike the walk of the text exports, so the caller hands it
    // over open.
    const QByteArray here = dataset.GetBookmark();
    dataset.DisableControls();
    for (dataset.First(); !dataset.Eof(); dataset.Next()) {
        // A new contact for each row, so no value of the previous row can remain in it.
        TTavoContact c;
        c.DBRead(dataset);
        // Every value is the contacts database's text; the site can only be
        // a web address.
        const QString first = c.AddressCellHtml(isTicked("voornaam"), false) + HtmlEscape(c.postcode) +
                              QLatin1Char(' ') + HtmlEscape(c.postplaats) + QStringLiteral("<br> <small>") +
                              HtmlEscape(c.straat) + QStringLiteral(", ") + HtmlEscape(c.pcbezoek) +
                              QLatin1Char(' ') + HtmlEscape(c.plaats) + QStringLiteral("</small>");
        // An unticked column is passed on as empty text, so to PhoneLinesHtml() it looks the same
        // as a contact without that number.
        const auto shown = [&isTicked](const char* field, const QString& value) {
            return isTicked(field) ? value : QString();
        };
        QString second =
            TTavoContact::PhoneLinesHtml(shown("tel", c.tel), shown("fax", c.fax), shown("mobiel", c.mobiel));
        if (isTicked("email") && !c.email.isEmpty())
            second += QStringLiteral("<a href=\"mailto:") + HtmlEscape(c.email) +
                      QStringLiteral("?subject=") + subject + QStringLiteral("&Body=\">") +
                      HtmlEscape(c.email) + QStringLiteral("</a>");
        addRow(html, first, second);
    }
    if (!here.isEmpty())
        dataset.GotoBookmark(here);
    dataset.EnableControls();
    html << QStringLiteral("  </table>");
    return html;
}

QStringList ContactsHtmlPage(Dataset& dataset, const QString& title, const QString& projectText,
                             const ContactColumnTicked& ticked)
{
    QStringList html;
    // The calls append to the same list, so their order is the order of the page.
    HtmlPageBegin(title, QStringLiteral("/css/contacts.css"), html);
    html << ContactsListTableHtml(dataset, ticked, projectText);
    HtmlAddUpdatedFooter(html);
    HtmlPageEnd(html);
    return html;
}

QString ContactPageServerName(const QString& fileName)
{
    QString name = fileName;
    // The replacement comes before the checks so that they see the real path: "..$index.html"
    // turns into "../index.html" and is refused.
    name.replace(QLatin1Char('$'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')))
        return {};
    // split() keeps empty parts, so a doubled or trailing "$" is refused as well: "a$$b.html" has
    // an empty part in the middle.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    return name;
}

QString ContactPagePublicAddress(const QString& serverDir, const QString& host, const QString& serverName)
{
    // The slash added here lets a folder of just "/httpdocs" match the pattern below. A path
    // without "/httpdocs/" is returned unchanged.
    QString path = serverDir + QLatin1Char('/') + serverName;
    path.replace(QStringLiteral("/httpdocs/"), QStringLiteral("http://www.") + host + QLatin1Char('/'));
    return path;
}

FtpAccount ContactFtpAccount(const QString& iniFile, QString* serverDir)
{
    FtpAccount account;
    // On this early return `serverDir` is left untouched, so the caller's string should have a
    // value of its own beforehand.
    if (iniFile.isEmpty() || !QFileInfo::exists(LocalPath(iniFile)))
        return account;
    const auto ini = openSettingsIni(iniFile);
    const auto read = [&ini](const char* key) {
        return ini->ReadString(QStringLiteral("FTP"), QString::fromLatin1(key), QString()).trimmed();
    };
    QString host = read("FTPsite");
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // The end counts as a port just when it is a positive number after a non-empty host:
    // "server:2121" gives host "server" and port 2121, while "server:abc" stays whole and keeps
    // the account's default port.
    if (colon > 0 && host.mid(colon + 1).toInt() > 0) {
        account.port = host.mid(colon + 1).toInt();
        host = host.left(colon);
    }
    account.host = host;
    account.user = read("FTPuser");
    account.password = TCrypt::decrypt(read("FTPpassword"));
    // Values such as "no" or "false" leave TLS on too, as does a missing key, which reads as empty
    // text.
    account.useTls = read("FtpTls") != QLatin1String("0");
    account.caFile = read("FtpCaFile");
    if (serverDir)
        *serverDir = read("FTPdir");
    return account;
}

bool PublishContactFiles(FtpClient& client, const QString& serverDir, const QStringList& files,
                         const std::function<void(const QString&)>& log)
{
    const QString host = client.Account().host;
    log(QStringLiteral("Maak verbinding met ") + host + QStringLiteral("..."));
    // A client that is already connected is used as it is, but it too is disconnected on every
    // later way out.
    if (!client.Connected() && !client.Connect()) {
        log(QStringLiteral("not connected: ") + client.LastError());
        return false;
    }
    log(client.Secured() ? QStringLiteral("connected (TLS)") : QStringLiteral("connected"));
    log(QStringLiteral("Serverdirectory kiezen <") + serverDir + QStringLiteral("> ..."));
    if (!serverDir.isEmpty() && !client.ChangeDir(serverDir)) {
        log(client.LastError());
        client.Disconnect();
        return false;
    }
    log(QStringLiteral("changed dir..."));
    // Stays true for files that are skipped below, so a true result does not mean that every file
    // was sent.
    bool ok = true;
    for (const QString& file : files) {
        const QString local = LocalPath(file);
        if (!QFileInfo::exists(local)) {
            log(QStringLiteral("!!! ") + file + QStringLiteral("niet gevonden! => niet gepubliceerd"));
            continue;
        }
        // The local folder plays no part in the server name; subfolders come from the "$" in the
        // file name.
        const QString name = ContactPageServerName(QFileInfo(local).fileName());
        if (name.isEmpty()) {
            log(QStringLiteral("!!! ") + file +
                QStringLiteral(": geen geldige naam op de server => niet gepubliceerd"));
            continue;
        }
        log(QStringLiteral("Publiceren van ") + file + QStringLiteral("..."));
        // Leaving the loop rather than the function lets the Disconnect() below run after a
        // failure too.
        if (!client.Upload(local, name, true)) {
            log(client.LastError());
            ok = false;
            break;
        }
        log(ContactPagePublicAddress(serverDir, host, name));
    }
    client.Disconnect();
    if (ok)
        log(QStringLiteral("Publiceren gereed"));
    return ok;
}

} // namespace tavo
