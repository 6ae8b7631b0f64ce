/*
 * Builds the TLS, CA file and connection test widgets of the FTP account and moves their values to
 * and from a TTavoUser. Show fills the widgets from the user and Post writes them back;
 * TestConnection uses neither, but reads the widgets and the dialog's three account fields
 * directly, so unsaved input is what gets tested. The connecting itself is done by the tester
 * given through SetTester, and without one the test button stays disabled. Message box and file
 * chooser both go through CurrentUserInteraction.
 */
#include "settings/ftpconnectionfields_ui.h"

#include "settings/ftpaccounttester.h"
#include "settings/tavouser.h"

#include "foundation/tcrypt.h"
#include "platform/userinteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tavo {

namespace {
const char* const kNoTester = "Verbinding testen kan alleen in het programma Tavo zelf";
const char* const kTesterTip =
    "Maakt verbinding met de velden zoals ze nu zijn ingevuld en toont het antwoord van de server";
} // namespace

TFtpConnectionFields::TFtpConnectionFields(QWidget* parent, QFormLayout* form, QLineEdit* site,
                                           QLineEdit* user, QLineEdit* password)
    : QObject(parent), m_site(site), m_user(user), m_password(password)
{
    CheckBoxFtpTls = new QCheckBox(QStringLiteral("Beveiligde verbinding (TLS)"), parent);
    CheckBoxFtpTls->setObjectName(QStringLiteral("CheckBoxFtpTls"));
    CheckBoxFtpTls->setToolTip(QStringLiteral("FTP over TLS (FTPS): aanmelding en bestanden versleuteld"));
    // TLS starts switched on, which agrees with the CA widgets below, as new widgets are enabled.
    CheckBoxFtpTls->setChecked(true);
    form->addRow(new QLabel(QStringLiteral("Beveiliging"), parent), CheckBoxFtpTls);

    auto* caRow = new QHBoxLayout();
    caRow->setContentsMargins(0, 0, 0, 0);
    EditFtpCaFile = new QLineEdit(parent);
    EditFtpCaFile->setObjectName(QStringLiteral("EditFtpCaFile"));
    EditFtpCaFile->setToolTip(
        QStringLiteral("Het certificaat (CA-bestand, PEM) waarmee de server wordt gecontroleerd; "
                       "leeg: de vertrouwde certificaten van het systeem"));
    EditFtpCaFile->setPlaceholderText(QStringLiteral("<vertrouwde certificaten van het systeem>"));
    BtnFtpCaFile = new QToolButton(parent);
    BtnFtpCaFile->setObjectName(QStringLiteral("BtnFtpCaFile"));
    BtnFtpCaFile->setText(QStringLiteral("..."));
    BtnFtpCaFile->setToolTip(QStringLiteral("Kies het CA-bestand"));
    caRow->addWidget(EditFtpCaFile, 1);
    caRow->addWidget(BtnFtpCaFile);
    form->addRow(new QLabel(QStringLiteral("CA-bestand"), parent), caRow);
    // the CA file only counts for a TLS connection
    connect(CheckBoxFtpTls, &QCheckBox::toggled, EditFtpCaFile, &QWidget::setEnabled);
    connect(CheckBoxFtpTls, &QCheckBox::toggled, BtnFtpCaFile, &QWidget::setEnabled);
    connect(BtnFtpCaFile, &QToolButton::clicked, this, [this] { ChooseCaFile(); });

    ButtonFTPConnect = new QPushButton(QStringLiteral("Verbinding testen"), parent);
    ButtonFTPConnect->setObjectName(QStringLiteral("ButtonFTPConnect"));
    connect(ButtonFTPConnect, &QPushButton::clicked, this, [this] { TestConnection(); });
    // No tester is known yet, so the button starts disabled with the tooltip that explains it. The
    // button must exist before this call.
    SetTester(nullptr);
}

void TFtpConnectionFields::SetTester(TFtpAccountTester* tester)
{
    // The pointer is only kept, not deleted here, so the tester has to stay alive until another
    // one or nullptr is set.
    m_tester = tester;
    ButtonFTPConnect->setEnabled(tester != nullptr);
    ButtonFTPConnect->setToolTip(QString::fromUtf8(tester ? kTesterTip : kNoTester));
}

void TFtpConnectionFields::Show(const TTavoUser& user)
{
    CheckBoxFtpTls->setChecked(user.MyFtpTls);
    EditFtpCaFile->setText(user.MyFtpCaFile);
    // The toggled signal comes only when the box changes state, so the CA widgets are set here
    // directly and do not depend on it.
    EditFtpCaFile->setEnabled(user.MyFtpTls);
    BtnFtpCaFile->setEnabled(user.MyFtpTls);
}

void TFtpConnectionFields::Post(TTavoUser& user) const
{
    user.MyFtpTls = CheckBoxFtpTls->isChecked();
    // A field with only spaces is stored as an empty text, which stands for the system's trusted
    // certificates.
    user.MyFtpCaFile = EditFtpCaFile->text().trimmed();
}

bool TFtpConnectionFields::TestConnection()
{
    // The disabled button stops a click, but this method is public and can also be called without
    // a tester.
    if (!m_tester)
        return false;
    FtpAccountFields account;
    account.site = m_site->text().trimmed();
    account.user = m_user->text().trimmed();
    // a stored password shows in its encoded form; typed, it is plain
    account.password = TCrypt::decrypt(m_password->text());
    account.tls = CheckBoxFtpTls->isChecked();
    // Without TLS the tester gets no CA file, while the text stays in the disabled field and Post
    // still stores it.
    account.caFile = account.tls ? EditFtpCaFile->text().trimmed() : QString();
    bool ok = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = m_tester->Test(account, LastAnswer);
        // The normal cursor comes back before the message box opens, so the user does not face a
        // wait cursor there.
        QApplication::restoreOverrideCursor();
    }
    MessageRequest request;
    request.caption = QStringLiteral("Verbinding testen");
    request.text = LastAnswer;
    request.type = ok ? MsgDlgType::mtInformation : MsgDlgType::mtError;
    CurrentUserInteraction().Message(request);
    return ok;
}

void TFtpConnectionFields::ChooseCaFile()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Kies het CA-bestand van de FTP-server");
    request.initialDir = EditFtpCaFile->text().trimmed();
    request.filter = QStringLiteral("Certificaten (*.pem *.crt *.cer)|*.pem;*.crt;*.cer|Alle bestanden|*.*");
    const QString chosen = CurrentUserInteraction().OpenFileName(request);
    // An empty answer means that no file was chosen; the field then keeps its text.
    if (!chosen.isEmpty())
        EditFtpCaFile->setText(chosen);
}

} // namespace tavo
