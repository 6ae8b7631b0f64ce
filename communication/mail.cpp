/*
 * Hands a mail to the user's mail program. Without an existing attachment SendTavoMail opens a
 * mailto link; with one it has WriteEml store the message that EmlMessage builds, and opens that
 * file. Recipients and attachments arrive as lists joined by semicolons, which parts() splits for
 * all steps. Header values and file names are stripped of line breaks and encoded before they
 * enter the message.
 */
#include "communication/mail.h"

#include "foundation/shell.h"
#include "platform/localpath.h"
#include "settings/webtemplates.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

namespace tavo {

namespace {

QStringList parts(const QString& joined)
{
    // Blank entries disappear and the rest is trimmed: "a; ;b;" gives a and b.
    QStringList out;
    for (const QString& p : joined.split(u';', Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20)
            return false;
    return true;
}

// A header value as RFC 2047 encoded words when it is not plain ASCII.
QByteArray headerText(const QString& text)
{
    QString clean = text;
    clean.replace(u'\r', u' ').replace(u'\n', u' '); // one header line, never a second header
    if (isAscii(clean))
        return clean.toLatin1();
    return "=?UTF-8?B?" + clean.toUtf8().toBase64() + "?=";
}

QByteArray addressList(const QString& joined)
{
    QByteArrayList list;
    for (const QString& a : parts(joined))
        list << headerText(a);
    return list.join(", ");
}

QByteArray wrapped(const QByteArray& base64)
{
    QByteArray out;
    // MIME allows at most 76 characters on a base64 line: 200 characters become lines of 76, 76
    // and 48. Empty input gives no line.
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

// A file name parameter, in RFC 2231 form when it is not plain ASCII.
QByteArray fileNameParameter(const char* name, const QString& fileName)
{
    QString clean = fileName;
    // A quote would end the quoted value early and a line break would end the header. A name such
    // as é.pdf then takes the other form, name*=UTF-8''%C3%A9.pdf.
    clean.remove(u'"').remove(u'\r').remove(u'\n');
    if (isAscii(clean))
        return QByteArray(name) + "=\"" + clean.toLatin1() + "\"";
    return QByteArray(name) + "*=UTF-8''" + clean.toUtf8().toPercentEncoding();
}

} // namespace

QByteArray EmlMessage(const TMailRequest& mail)
{
    // Base64 has no underscore, so the boundary cannot turn up inside the encoded parts.
    const QByteArray boundary = "=_tavo_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    m += "MIME-Version: 1.0\r\n";
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "X-Unsent: 1\r\n";
    // Tested on the split list, so a value of only semicolons or blanks writes no empty header.
    if (!parts(mail.to).isEmpty())
        m += "To: " + addressList(mail.to) + "\r\n";
    if (!parts(mail.cc).isEmpty())
        m += "Cc: " + addressList(mail.cc) + "\r\n";
    if (!parts(mail.bcc).isEmpty())
        m += "Bcc: " + addressList(mail.bcc) + "\r\n";
    m += "Subject: " + headerText(mail.subject) + "\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += wrapped(("<html><body>" + mail.body + "</body></html>").toUtf8().toBase64());
    const QMimeDatabase types;
    for (const QString& path : parts(mail.attachments)) {
        const QString local = LocalPath(path);
        QFile file(local);
        // A path that is no file or cannot be opened is left out, and the message is built without
        // it.
        if (!QFileInfo(local).isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        const QString name = QFileInfo(local).fileName();
        m += "--" + boundary + "\r\n";
        m += "Content-Type: " + types.mimeTypeForFile(local).name().toLatin1() + "; " +
             fileNameParameter("name", name) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; " + fileNameParameter("filename", name) + "\r\n\r\n";
        m += wrapped(file.readAll().toBase64());
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

bool WriteEml(const TMailRequest& mail, const QString& file, QString* error)
{
    QSaveFile out(LocalPath(file));
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an earlier file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(EmlMessage(mail)) < 0 || !out.commit()) {
        if (error)
            *error = QStringLiteral("Kan het bericht %1 niet schrijven: %2").arg(file, out.errorString());
        return false;
    }
    return true;
}

bool SendTavoMail(const TMailRequest& mail, QString* error)
{
    bool attached = false;
    // One existing file is enough to choose the message file; paths that do not exist do not
    // count.
    for (const QString& path : parts(mail.attachments))
        attached = attached || QFileInfo(LocalPath(path)).isFile();
    if (!attached) {
        if (parts(mail.to).isEmpty())
            return true; // no recipient: nothing to open
        // A mailto link separates recipients with commas, so the semicolons are replaced in a
        // copy.
        return OpenMailto(QString(mail.to).replace(u';', u','), mail.subject, mail.body, mail.cc, mail.bcc);
    }
    // the mail program reads the file after we return: it stays in a folder of its own
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tavo-mail-XXXXXX"));
    folder.setAutoRemove(false);
    if (!folder.isValid()) {
        if (error)
            *error = QStringLiteral("Geen tijdelijke map voor het bericht");
        return false;
    }
    const QString file = folder.filePath(QStringLiteral("bericht.eml"));
    // WriteEml has filled in the error text already.
    if (!WriteEml(mail, file, error))
        return false;
    if (!ShellOpen(file)) {
        if (error)
            *error = QStringLiteral("Het mailprogramma kon %1 niet openen").arg(file);
        return false;
    }
    return true;
}

} // namespace tavo
