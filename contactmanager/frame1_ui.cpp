#include "contactmanager/frame1_ui.h"

#include "contactmanager/contactsearch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

QToolButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumWidth(32);
    return b;
}

} // namespace

TFrame1::TFrame1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame11"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(
        QStringLiteral("Drop een Vcard of open een bestand  (*.vcf):  en verifieer met  bestaand contact (email)"), this);
    top->addWidget(caption, 1);
    VcardFrameclose = button(this, "VcardFrameclose", QStringLiteral("X"), QStringLiteral("Sluiten"));
    top->addWidget(VcardFrameclose);
    outer->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    BtnContactToFrame = button(this, "BtnContactToFrame", QStringLiteral(">"),
                               QStringLiteral("Gegevens uit TAVOcontact overnemen"));
    ButtonFrameToContact = button(this, "ButtonFrameToContact", QStringLiteral("<"),
                                  QStringLiteral("Verschillen naar TAVOcontact sturen"));
    ButtonCompare = button(this, "ButtonCompare", QStringLiteral("<>"),
                           QStringLiteral("Import en TAVOcontact vergelijken"));
    buttons->addWidget(BtnContactToFrame);
    buttons->addWidget(ButtonFrameToContact);
    buttons->addWidget(ButtonCompare);
    buttons->addStretch(1);
    body->addLayout(buttons);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(2);
    const QStringList fields = ContactFrameFields();
    for (int i = 0; i < fields.size(); ++i) {
        const QString& field = fields.at(i);
        auto* edit = new QLineEdit(inner);
        edit->setObjectName(QStringLiteral("edit") + field);
        edit->setReadOnly(field == QLatin1String("geo"));
        m_edits.insert(field, edit);
        const int row = i / 3, column = (i % 3) * 2;
        grid->addWidget(new QLabel(field, inner), row, column);
        grid->addWidget(edit, row, column + 1);
        connect(edit, &QLineEdit::editingFinished, this, &TFrame1::editLeft);
    }
    scroll->setWidget(inner);
    body->addWidget(scroll, 1);

    ListViewDrop = new QListWidget(this);
    ListViewDrop->setObjectName(QStringLiteral("ListViewDrop"));
    ListViewDrop->setToolTip(QStringLiteral("Drop in hier te importeren documenten"));
    ListViewDrop->setMaximumWidth(220);
    body->addWidget(ListViewDrop);
    outer->addLayout(body, 1);
}

void TFrame1::ContactToFrame(const TTavoContact& ATavocontact)
{
    const TTavoContact trimmed = ContactTrim(ATavocontact);
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(ContactFieldValue(trimmed, it.key()));
}

TTavoContact TFrame1::FrameContact(const TTavoContact& contact) const
{
    TTavoContact out = contact;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        SetContactFieldValue(out, it.key(), it.value()->text());
    return out;
}

void TFrame1::DBCompare(const TTavoContact& reference)
{
    m_marked = ContactDifferences(FrameContact(reference), reference);
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        QPalette p = it.value()->palette();
        p.setColor(QPalette::Base, m_marked.contains(it.key()) ? kMoneyGreen : palette().color(QPalette::Button));
        it.value()->setPalette(p);
    }
}

} // namespace tavo
