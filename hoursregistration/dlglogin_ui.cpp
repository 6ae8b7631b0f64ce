/*
 * Builds a small dialog that asks for the user's initials and closes as accepted or rejected by
 * its two buttons. The caller reads the answer from edInit, which is handed over as typed, without
 * a check for empty text.
 */
#include "hoursregistration/dlglogin_ui.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

TDlgLogin::TDlgLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgLogin"));
    setWindowTitle(QStringLiteral("Dialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Uw initialen?"), this));
    edInit = new QLineEdit(this);
    edInit->setObjectName(QStringLiteral("edInit"));
    layout->addWidget(edInit);
    auto* buttons = new QDialogButtonBox(this);
    // As the default button, OK also answers the Enter key.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TDlgLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set at each show, so typing can start at once when the same dialog is shown again.
    edInit->setFocus();
}

} // namespace tavo
