#pragma once

// The SMS window: a message to a contact's mobile number, sent through the
// SMS gateway with the user's account, and the log of what was sent.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavo {

class TFormSms : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSms(QWidget* parent = nullptr);

    QLineEdit* EditFrom = nullptr;
    QLineEdit* EditTo = nullptr;
    QLineEdit* EditMsg = nullptr;
    QPushButton* ButtonSMS = nullptr;
    QPushButton* BtnShowLog = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    // The account the request carries (the user's SMS settings).
    void SetAccount(const QString& user, const QString& password);
    // The gateway and the certificate file it is checked against; by default
    // the deployment's settings.
    QString Gateway;
    QString CaFile;
    QString LogFile;

    // "Verzend SMS": true when the gateway took the message.
    bool ButtonSMSClick();
    // "Show Logfile": the log in the memo, its last line in view, the window maximised.
    void BtnShowLogClick();
    // The memo := the log file (empty without one).
    void ReloadLog();
    QString StatusText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void status(const QString& text);

    QString m_user;
    QString m_password;
    QLabel* m_status = nullptr;
};

} // namespace tavo
