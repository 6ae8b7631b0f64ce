/*
 * Lets the user change the hours, kilometres and expenses of one entry, directly in the caller's
 * TTAVOinput, which must outlive the dialog. Showing the dialog fills the edits and keeps the
 * three amounts as old values. OK writes the edits into the entry and closes only if the
 * recalculation succeeds; "Annuleer" puts the old values back.
 */
#include "hoursregistration/formurenitem_ui.h"

#include "hoursregistration/hoursrecord.h"

#include "foundation/formatsettings.h"
#include "platform/userinteraction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

namespace {
// A point also counts as decimal separator: with a comma set, "7.5" is read as "7,5". Text that
// does not parse gives the fallback.
double numberOr(const QLineEdit* edit, double fallback)
{
    QString text = edit->text().trimmed();
    text.replace(u'.', FormatSettings().decimalSeparator);
    double value = 0;
    return FormatSettings().tryStrToFloat(text, value) ? value : fallback;
}
} // namespace

TFormUrenItem::TFormUrenItem(TTAVOinput& input, QWidget* parent) : QDialog(parent), m_input(input)
{
    setObjectName(QStringLiteral("FormUrenItem"));
    setWindowTitle(QStringLiteral("Uren Item"));
    auto* form = new QFormLayout(this);
    LabelPrnr = new QLabel(this);
    LabelKcode = new QLabel(this);
    QFont bold = font();
    bold.setBold(true);
    LabelPrnr->setFont(bold);
    LabelKcode->setFont(bold);
    edUren = new QLineEdit(this);
    edUren->setObjectName(QStringLiteral("edUren"));
    edKM = new QLineEdit(this);
    edKM->setObjectName(QStringLiteral("edKM"));
    edOnkost = new QLineEdit(this);
    edOnkost->setObjectName(QStringLiteral("edOnkost"));
    form->addRow(LabelPrnr);
    form->addRow(LabelKcode);
    form->addRow(QStringLiteral("Aantal Uren"), edUren);
    form->addRow(QStringLiteral("Aantal Kilometers"), edKM);
    form->addRow(QStringLiteral("Onkosten"), edOnkost);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Annuleer"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // After a failure the dialog stays open, with the entry already holding the new amounts.
        if (ApplyValues())
            accept();
        else
            ShowMessage(QStringLiteral("Not recalculated"));
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        cancelValues();
        reject();
    });
    form->addRow(buttons);
}

void TFormUrenItem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Taken at showing, not in the constructor, because the entry may change in between.
    OuweUren = m_input.Uren;
    OuweKm = m_input.kilometers;
    OuweOnkost = m_input.Onkost;
    edUren->setText(FloatToStr(OuweUren));
    edKM->setText(FloatToStr(OuweKm));
    edOnkost->setText(FloatToStr(OuweOnkost));
}

bool TFormUrenItem::ApplyValues()
{
    const double hours = numberOr(edUren, OuweUren);
    // Compared with the period, not with Uren: a period that already matches is left alone.
    if (hours != m_input.Getperiode())
        m_input.Setperiode(hours);
    m_input.kilometers = numberOr(edKM, OuweKm);
    m_input.Onkost = numberOr(edOnkost, OuweOnkost);
    // Comes last, once all three amounts are in the entry.
    return m_input.Recalculate();
}

void TFormUrenItem::cancelValues()
{
    m_input.Uren = OuweUren;
    m_input.kilometers = OuweKm;
    m_input.Onkost = OuweOnkost;
}

} // namespace tavo
