/*
 * Builds a dialog with an empty label above a read-only, unwrapped text box that takes all spare
 * height; both widgets are public members, so other code writes the text straight into them.
 */
#include "hoursregistration/formreport_ui.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tavo {

TFormReport::TFormReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormReport"));
    setWindowTitle(QStringLiteral("FormReport"));
    auto* layout = new QVBoxLayout(this);
    PanelTop = new QLabel(this);
    PanelTop->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(PanelTop);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1, 1);
    resize(700, 500);
}

} // namespace tavo
