#pragma once

// The connection part of the settings dialog's FTP account, beside site,
// user and password: TLS on or off, the CA file the server's certificate is
// checked against (with a file chooser), and "Verbinding testen", which
// connects with the fields as typed and shows the server's answer. The
// password pair's own "Test" button stays as it is.

#include <QObject>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace tavo {

class TFtpAccountTester;
class TTavoUser;

class TFtpConnectionFields : public QObject
{
    Q_OBJECT
public:
    // `site`, `user` and `password` are the dialog's own account fields; the
    // new rows are added to `form` (in `parent`), the test button is left for
    // the dialog to place.
    TFtpConnectionFields(QWidget* parent, QFormLayout* form, QLineEdit* site, QLineEdit* user,
                         QLineEdit* password);

    // The check "Verbinding testen" runs (nullptr: the button is disabled
    // and says why).
    void SetTester(TFtpAccountTester* tester);
    void Show(const TTavoUser& user);
    void Post(TTavoUser& user) const;

    // "Verbinding testen": true when it connected. The answer is shown in a
    // box and kept in LastAnswer.
    bool TestConnection();
    // The "..." button: a chosen file replaces the field's text.
    void ChooseCaFile();

    QCheckBox* CheckBoxFtpTls = nullptr;
    QLineEdit* EditFtpCaFile = nullptr;
    QToolButton* BtnFtpCaFile = nullptr;
    QPushButton* ButtonFTPConnect = nullptr;
    QString LastAnswer;

private:
    QLineEdit* m_site;
    QLineEdit* m_user;
    QLineEdit* m_password;
    TFtpAccountTester* m_tester = nullptr;
};

} // namespace tavo
