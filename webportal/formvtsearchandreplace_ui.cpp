/*
 * Builds a modal dialog in code and runs one search and replace over a link tree with it.
 * VTSearchAndReplace makes a new form for each call, fills it, waits in exec and passes what the
 * user left in it to VTReplaceInSelected. The row numbers 0 to 2 of the check list tie the form to
 * the static marks, which outlive the form and carry the choice over to the next call.
 */
#include "webportal/formvtsearchandreplace_ui.h"

#include "webportal/linktreeservices.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace tavo {

TFormVTSearchAndReplace::TFormVTSearchAndReplace(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVTSearchAndReplace"));
    setWindowTitle(QStringLiteral("Zoek en vervang"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    pages->addTab(page, QStringLiteral("Zoek en vervang"));
    auto* form = new QFormLayout(page);

    EditSearch = new QLineEdit(page);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setPlaceholderText(QStringLiteral("<Zoekterm>"));
    form->addRow(QStringLiteral("Zoek"), EditSearch);
    EditReplace = new QLineEdit(page);
    EditReplace->setObjectName(QStringLiteral("EditReplace"));
    EditReplace->setPlaceholderText(QStringLiteral("<Vervangterm>"));
    form->addRow(QStringLiteral("Vervang"), EditReplace);
    CheckListBox1 = new QListWidget(page);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // The order fixes the field numbers: these rows are read back by index into marks.
    for (const char* name : {"Title", "Content", "Link"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(name), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Must come after the rows are added, as the hint is taken from row 0. A row of 18 with a
    // frame of 1 gives 54 + 2 + 4 = 60.
    CheckListBox1->setMaximumHeight(CheckListBox1->sizeHintForRow(0) * 3 + 2 * CheckListBox1->frameWidth() +
                                    4);
    form->addRow(QString(), CheckListBox1);
    layout->addWidget(pages);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, sizeHint().height());
}

bool TFormVTSearchAndReplace::FieldChecked(int index) const
{
    // item() gives null for an index outside the list, which reads as not checked.
    const QListWidgetItem* item = CheckListBox1->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TFormVTSearchAndReplace::SetFieldChecked(int index, bool checked)
{
    if (QListWidgetItem* item = CheckListBox1->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool VTSearchAndReplace(TLinkTree& tree, const QString& search, const QString& replace)
{
    // The check marks of the last call (none at first).
    static std::array<bool, 3> marks{false, false, false};
    TFormVTSearchAndReplace form(QApplication::activeWindow());
    form.EditSearch->setText(search);
    form.EditReplace->setText(replace);
    // Marks {false, true, false} tick only Content; all false ticks all three. An OK with nothing
    // ticked therefore opens fully ticked next time.
    const bool none = !marks[0] && !marks[1] && !marks[2];
    for (int i = 0; i < 3; ++i)
        form.SetFieldChecked(i, none || marks[static_cast<size_t>(i)]);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Stored only after OK, so Cancel keeps the earlier choice.
    for (int i = 0; i < 3; ++i)
        marks[static_cast<size_t>(i)] = form.FieldChecked(i);
    VTReplaceInSelected(tree, form.EditSearch->text(), form.EditReplace->text(), marks);
    return true;
}

} // namespace tavo
