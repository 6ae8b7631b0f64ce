/*
 * Builds a modal dialog with a title, a list of tickable lines and two buttons, and gives access
 * to the ticks. The list widget itself holds all state: items and ticks are read from it on
 * request, so they can still be read after Execute returns. SetItems replaces the lines and their
 * ticks together, so SetChecked has to come after it.
 */
#include "settings/checklist_ui.h"

#include "foundation/translation_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavo {

TFormChecklist::TFormChecklist(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormChecklist"));
    setWindowTitle(QStringLiteral("Check"));
    resize(478, 299);

    Panel1 = new QLabel(QStringLiteral("TITLE"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMinimumHeight(33);
    QFont titleFont = Panel1->font();
    titleFont.setBold(true);
    Panel1->setFont(titleFont);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuleren"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(buttons);

    // Puts a first line in the list until the caller supplies its own. TranslateForm comes last
    // because the widgets and their texts must exist by then.
    SetItems({QStringLiteral("Show lines")});
    TranslateForm(this);
}

void TFormChecklist::SetTitle(const QString& title)
{
    Panel1->setText(title);
}

QString TFormChecklist::Title() const
{
    return Panel1->text();
}

void TFormChecklist::SetItems(const QStringList& items, bool checked)
{
    CheckListBox1->clear();
    for (const QString& text : items) {
        // Passing the list as parent appends the item and makes the list its owner; clear() above
        // deletes the previous ones, so pointers to old items must not be kept.
        auto* item = new QListWidgetItem(text, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TFormChecklist::Items() const
{
    QStringList items;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        items << CheckListBox1->item(i)->text();
    return items;
}

QStringList TFormChecklist::CheckedItems() const
{
    QStringList items;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            items << CheckListBox1->item(i)->text();
    return items;
}

bool TFormChecklist::IsChecked(int index) const
{
    // item() gives null for an index outside the list, which therefore reads as not ticked;
    // SetChecked ignores such an index in the same way.
    const QListWidgetItem* item = CheckListBox1->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TFormChecklist::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* item = CheckListBox1->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TFormChecklist::Execute()
{
    // Closing the window or pressing Escape rejects the dialog, so both count as Cancel.
    return exec() == QDialog::Accepted;
}

void TFormChecklist::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormChecklist::FormShow()
{
    // Brings the dialog to the front with the keyboard focus each time it is shown.
    raise();
    activateWindow();
}

} // namespace tavo
