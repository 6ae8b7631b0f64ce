#pragma once

// Mail from the programs: a new message opened in the desktop's mail program
// for the user to check and send. With attachments the message is written
// as an .eml file (MIME, UTF-8); without, a mailto: address does.

#include <QString>

namespace tavo {

struct TMailRequest
{
    QString to; // addresses joined by ";"
    QString cc;
    QString bcc;
    QString attachments; // file paths joined by ";"; missing files are left out
    QString body;        // HTML
    QString subject;
};

// The request as a MIME message: the recipients, the UTF-8 subject as an
// encoded word, the HTML body, each attachment base64 with its file name.
// Marked unsent, so a mail program opens it as a new message.
QByteArray EmlMessage(const TMailRequest& mail);
bool WriteEml(const TMailRequest& mail, const QString& file, QString* error = nullptr);

// Opens the mail in the desktop's mail program: an .eml file in a folder of
// its own under the temporary folder when a file is attached, else a mailto:
// address (nothing when there is no recipient). False with the reason when
// it could not be opened.
bool SendTavoMail(const TMailRequest& mail, QString* error = nullptr);

} // namespace tavo
