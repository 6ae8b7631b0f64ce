/*
 * Builds the SMS dialog, sends the typed message through the gateway and shows the log. Gateway,
 * certificate file and log file start from the settings and are public, so a caller can replace
 * them before sending; the account comes in through SetAccount. A successful send is written to
 * the log, after which the memo is read again from that same file. Each result is also put in the
 * status label.
 */
#include "communication/formsms_ui.h"

#include "communication/sms.h"

#include "platform/codepage.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/webtemplates.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tavo {

TFormSms::TFormSms(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSms"));
    setWindowTitle(QStringLiteral("SMS"));
    Gateway = SmsGatewayUrl();
    CaFile = DownloadCaFile();
    LogFile = SmsLogFile();

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EditFrom = new QLineEdit(this);
    EditFrom->setObjectName(QStringLiteral("EditFrom"));
    EditTo = new QLineEdit(this);
    EditTo->setObjectName(QStringLiteral("EditTo"));
    EditMsg = new QLineEdit(QStringLiteral("Hallo, dit is een test van een nieuw programma"), this);
    EditMsg->setObjectName(QStringLiteral("EditMsg"));
    EditMsg->setMinimumWidth(360);
    form->addRow(QStringLiteral("Van"), EditFrom);
    form->addRow(QStringLiteral("Naar"), EditTo);
    form->addRow(QStringLiteral("Bericht"), EditMsg);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    ButtonSMS = new QPushButton(QStringLiteral("Verzend SMS"), this);
    ButtonSMS->setObjectName(QStringLiteral("ButtonSMS"));
    // Makes Enter in one of the line edits send the message.
    ButtonSMS->setDefault(true);
    BtnShowLog = new QPushButton(QStringLiteral("Show Logfile"), this);
    BtnShowLog->setObjectName(QStringLiteral("BtnShowLog"));
    buttons->addWidget(ButtonSMS);
    buttons->addWidget(BtnShowLog);
    buttons->addStretch();
    layout->addLayout(buttons);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The stretch factor gives the memo the height that is left over when the dialog grows.
    layout->addWidget(Memo1, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(m_status);
    connect(ButtonSMS, &QPushButton::clicked, this, &TFormSms::ButtonSMSClick);
    connect(BtnShowLog, &QPushButton::clicked, this, &TFormSms::BtnShowLogClick);
    resize(520, 360);
}

void TFormSms::SetAccount(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

void TFormSms::status(const QString& text)
{
    m_status->setText(text);
}

QString TFormSms::StatusText() const
{
    return m_status->text();
}

void TFormSms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    // The mapped path is used only for the check; the label shows the name as configured. The memo
    // is not filled here, only after a send or by the log button.
    const QString local = LocalPath(LogFile);
    status(QFileInfo(local).isFile() ? QStringLiteral("Logfile:") + LogFile + u'.'
                                     : QStringLiteral("No Logfile(") + LogFile + u')');
}

bool TFormSms::ButtonSMSClick()
{
    const QString message = EditMsg->text();
    status(QStringLiteral("sending:") + message);
    const TSmsResult r =
        SendSms(Gateway, CaFile, m_user, m_password, EditFrom->text(), 1, message, EditTo->text());
    if (!r.sent) {
        // a failure is said as such, and nothing is logged as sent
        status(r.error);
        ShowMessage(r.error);
        return false;
    }
    // Logged only after the gateway took the message: Hallo to 123 becomes "[to:123]Hallo". This
    // must precede ReloadLog, or the memo would miss the new line.
    SmsLogLine(QStringLiteral("[to:") + EditTo->text() + u']' + message, LogFile);
    status(QStringLiteral("sent:") + message);
    ReloadLog();
    return true;
}

void TFormSms::BtnShowLogClick()
{
    ReloadLog();
    showMaximized(); // room for a long log
}

void TFormSms::ReloadLog()
{
    QFile file(LocalPath(LogFile));
    if (!file.open(QIODevice::ReadOnly)) {
        Memo1->clear(); // no log file is no error: logging is off
        return;
    }
    // The bytes are decoded as Windows-1252, so a log written in another encoding would show wrong
    // accented letters.
    Memo1->setPlainText(DecodeWindows1252(file.readAll()));
    // The maximum is known only once the text is set, so the scroll to the last line has to follow
    // it.
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

} // namespace tavo
