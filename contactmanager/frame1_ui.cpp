/*
 * Shows a contact in plain edits and compares or merges it with another one. The constructor makes
 * one edit per contact field from ContactTabLines and stores it in m_edits under the field name;
 * filling, reading and marking all walk that map. FrameContact is the shared step: both the merge
 * and the compare first lay the edits over a copy of the given contact. The frame does not compare
 * by itself: it sends editLeft, and its owner has to call DBCompare. The buttons are created here
 * but not connected.
 */
#include "contactmanager/frame1_ui.h"

#include "contactmanager/contactsearch.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavo {

namespace {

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

// Given a list, the base class adds the item to it at once; with null the item stands alone. For a
// file that does not exist the size is 0 and the date text empty.
TFilelistitem::TFilelistitem(const QString& file, QTreeWidget* list) : QTreeWidgetItem(list)
{
    const QFileInfo info(file);
    Filename = info.absoluteFilePath();
    Size = info.size();
    Modified = info.lastModified();
    setText(0, info.fileName());
    setText(1, Modified.toString(QStringLiteral("yyyyMMdd HH:mm:ss")));
    setToolTip(0, Filename);
    // Setting a state is what makes the tick box appear; an item without one shows none.
    setCheckState(0, Qt::Unchecked);
}

// Places the buttons, the scrolling contact edits and the file list side by side under a caption
// with the close button.
TFrame1::TFrame1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame11"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(
        QStringLiteral(
            "Drop een Vcard of open een bestand  (*.vcf):  en verifieer met  bestaand contact (email)"),
        this);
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

    // The contact tab's lines and labels, plain edits in place of bound ones.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBoxFrame"));
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(2);
    const auto plainEdit = [this, inner](const QString& name) {
        auto* edit = new QLineEdit(inner);
        edit->setObjectName(name);
        // Sent on Enter or when the edit loses the focus, not on each key, and not by setText.
        connect(edit, &QLineEdit::editingFinished, this, &TFrame1::editLeft);
        return edit;
    };
    // The code and rating edits are not put in m_edits, so they are never filled, merged or
    // compared.
    editCode = plainEdit(QStringLiteral("editCode"));
    editCode->hide();
    editRating = plainEdit(QStringLiteral("editRating"));
    editRating->hide();
    ComboBoxRating = new QComboBox(inner);
    ComboBoxRating->setObjectName(QStringLiteral("ComboBoxRating"));
    ComboBoxRating->hide();
    connect(ComboBoxRating, &QComboBox::activated, this, &TFrame1::editLeft);
    int row = 0;
    for (const TContactTabLine& line : ContactTabLines()) {
        auto* edits = new QHBoxLayout;
        for (const QString& field : line.fields) {
            const QString name = ContactFrameEditName(field);
            if (name.isEmpty())
                continue; // the rating: not compared
            QLineEdit* edit = plainEdit(name);
            // Blocks typing only; ContactToFrame can still set the text.
            edit->setReadOnly(field == QLatin1String("geo"));
            // The key is the field name, while the object name is the edit name. Edit relies on
            // both.
            m_edits.insert(field, edit);
            edits->addWidget(edit, field == QLatin1String("x") ? 0 : 1);
        }
        grid->addWidget(new QLabel(line.label, inner), row, 0);
        grid->addLayout(edits, row++, 1);
    }
    // After the loop, row is the first unused one: three lines take rows 0 to 2 and row 3 gets the
    // stretch, which keeps the lines together at the top.
    grid->setRowStretch(row, 1);
    scroll->setWidget(inner);
    body->addWidget(scroll, 1);

    ListViewDrop = new QTreeWidget(this);
    ListViewDrop->setObjectName(QStringLiteral("ListViewDrop"));
    ListViewDrop->setToolTip(QStringLiteral("Drop in hier te importeren documenten"));
    ListViewDrop->setHeaderLabels({QStringLiteral("Import Files"), QStringLiteral("Datum")});
    ListViewDrop->setRootIsDecorated(false);
    ListViewDrop->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewDrop->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewDrop->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListViewDrop->header()->setStretchLastSection(false);
    ListViewDrop->setColumnWidth(1, 110);
    ListViewDrop->setMaximumWidth(300);
    body->addWidget(ListViewDrop);
    outer->addLayout(body, 1);
}

QLineEdit* TFrame1::Edit(const QString& field) const
{
    // An unknown field gives null here, and the name is then tried as an object name, which also
    // finds editCode and editRating. The result is null when neither matches.
    if (QLineEdit* edit = m_edits.value(field))
        return edit;
    return findChild<QLineEdit*>(field);
}

// Filling the edits does not send editLeft and leaves the marks of the last compare, so a
// DBCompare has to follow to bring them up to date.
void TFrame1::ContactToFrame(const TTavoContact& ATavocontact)
{
    const TTavoContact trimmed = ContactTrim(ATavocontact);
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(ContactFieldValue(trimmed, it.key()));
}

TTavoContact TFrame1::FrameContact(const TTavoContact& contact) const
{
    TTavoContact out = contact;
    // Empty edits are copied too and blank their field in the result. Keeping the row's value for
    // those is left to FrameToThisTavoContact.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        SetContactFieldValue(out, it.key(), it.value()->text());
    return out;
}

void TFrame1::FrameToThisTavoContact(TTavoContact& ThisTavoContact) const
{
    // FrameContact works on a copy, so the second argument still holds the row's own values to
    // fall back on.
    ThisTavoContact = ContactMerge(FrameContact(ThisTavoContact), ThisTavoContact);
}

void TFrame1::DBCompare(const TTavoContact& reference)
{
    // Starting from the reference makes fields without an edit equal on both sides, so they cannot
    // count as different.
    m_marked = ContactDifferences(FrameContact(reference), reference);
    const QColor clBtnFace = palette().color(QPalette::Button);
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        QPalette p = it.value()->palette();
        // Every edit gets a colour on each compare, so a mark disappears once the values agree.
        p.setColor(QPalette::Base, m_marked.contains(it.key()) ? clMoneyGreen : clBtnFace);
        it.value()->setPalette(p);
    }
}

} // namespace tavo
