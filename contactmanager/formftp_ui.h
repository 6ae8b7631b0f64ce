#pragma once

// "Publiceren": the send list of the contact manager's pages, the server
// folder and the status of the upload to the company web server.

#include "ftppublisher/ftpclient.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

class TFormFTP : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFTP(QWidget* parent = nullptr);

    // The account (password in plain text) and the server folder.
    void PublishToFTP(const FtpAccount& account, const QString& AServerdir);
    void AddFile(const QString& file);
    // "Publiceer": every file of the send list to the server folder.
    bool Publiceer();
    QStringList StatusLines() const;

    QLabel* Label1 = nullptr;
    QLineEdit* EditFTPdir = nullptr;
    QListWidget* ListBoxFilenames = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* ButtonPubliceer = nullptr;

private:
    FtpClient IdFTP1;
};

} // namespace tavo
