/*
 * Builds the two column dialogs in code and answers whether a column is ticked. The list widget
 * holds the state: the fill, tick and move methods change its items, and the questions read them
 * afresh, so a caller fills the list, shows the dialog and asks afterwards. A field is found by
 * its display name, which is the item's text; the ticks from an options text go by position
 * instead. Both dialogs bring themselves to the front when shown.
 */
#include "foundation/datasetdialogs_ui.h"

#include "foundation/datasetdialogs.h"
#include "foundation/datasetroutines_ui.h"
#include "foundation/lists_ui.h"
#include "foundation/translation_ui.h"
#include "platform/dataset.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// raise() puts the window on top of the others, activateWindow() gives it the keyboard; one does
// not bring the other.
void bringToFront(QWidget* form)
{
    form->raise();
    form->activateWindow();
}

} // namespace

// ---- TFormDBHtml ----

TFormDBHtml::TFormDBHtml(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDBHtml"));
    setWindowTitle(QStringLiteral("Publiceer"));
    resize(320, 420);

    CheckListBoxHtml = new QListWidget(this);
    CheckListBoxHtml->setObjectName(QStringLiteral("CheckListBoxHtml"));
    CheckListBoxHtml->setSelectionMode(QAbstractItemView::SingleSelection);

    auto tool = [this](const QString& name, const QString& hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setToolTip(hint);
        return button;
    };
    // Their pictures come at the first showing (showEvent).
    SpeedButtonColSelUp = tool(QStringLiteral("SpeedButtonColSelUp"), QStringLiteral("Kolom omhoog"));
    SpeedButtonColSelDn = tool(QStringLiteral("SpeedButtonColSelDn"), QStringLiteral("Kolom omlaag"));
    SpeedButton1 = tool(QStringLiteral("SpeedButton1"), QStringLiteral("Alle kolommen"));

    ChkBoxReversed = new QCheckBox(QStringLiteral("laatste eerst"), this);
    ChkBoxReversed->setObjectName(QStringLiteral("ChkBoxReversed"));
    ChkBxDialogUserInteraction = new QCheckBox(QStringLiteral("Dialoog tijdens publiceren"), this);
    ChkBxDialogUserInteraction->setObjectName(QStringLiteral("ChkBxDialogUserInteraction"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* side = new QVBoxLayout;
    side->addWidget(SpeedButtonColSelUp);
    side->addWidget(SpeedButtonColSelDn);
    side->addWidget(SpeedButton1);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(CheckListBoxHtml, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    // Made with `this`, the layout becomes the dialog's own, and addLayout() hands the nested ones
    // over to it, so none of them is deleted by hand.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(ChkBoxReversed);
    layout->addWidget(ChkBxDialogUserInteraction);
    layout->addLayout(buttons);

    connect(SpeedButtonColSelUp, &QToolButton::clicked, this, &TFormDBHtml::SpeedButtonColSelUpClick);
    connect(SpeedButtonColSelDn, &QToolButton::clicked, this, &TFormDBHtml::SpeedButtonColSelDnClick);
    // The lambda drops the clicked() flag, which does not fit the method's dataset pointer; the
    // dataset is unused, so null will do.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { CheckListboxAllDS(nullptr); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    TranslateForm(this);
}

void TFormDBHtml::FillCheckListbox(const Dataset& Adataset)
{
    FillCheckListBoxWithDisplayNames(Adataset, CheckListBoxHtml);
}

void TFormDBHtml::CheckListboxAllDS(const Dataset*)
{
    CheckListCheckAll(CheckListBoxHtml);
}

void TFormDBHtml::CheckListboxOptions(const QString& AOptionsStr)
{
    // The letters are matched by position, so the text fits only the item order it was made for;
    // after a move up or down the same letter means another column.
    CheckListFromCaseMask(CheckListBoxHtml, AOptionsStr);
}

bool TFormDBHtml::ChecklistboxDisplayNameIsChecked(const QString& ADisplayname) const
{
    QStringList items;
    QList<bool> checked;
    // Both lists grow together, so equal indexes stay one item. A partly checked item counts as
    // unticked.
    for (int i = 0; i < CheckListBoxHtml->count(); ++i) {
        items << CheckListBoxHtml->item(i)->text();
        checked << (CheckListBoxHtml->item(i)->checkState() == Qt::Checked);
    }
    return DisplayNameIsChecked(items, checked, ADisplayname);
}

bool TFormDBHtml::ChecklistboxFieldIsChecked(const Dataset& Adataset, const QString& AFieldname) const
{
    const Field* field = Adataset.FindField(AFieldname);
    // Two fields with the same display name cannot be told apart: when either item is ticked, both
    // count as ticked. An unknown field ends at the null test.
    return field && ChecklistboxDisplayNameIsChecked(field->DisplayName());
}

void TFormDBHtml::SpeedButtonColSelUpClick()
{
    ListBoxMoveUp(CheckListBoxHtml);
}

void TFormDBHtml::SpeedButtonColSelDnClick()
{
    ListBoxMoveDown(CheckListBoxHtml);
}

void TFormDBHtml::showEvent(QShowEvent* event)
{
    // The style's pictures are fetched at the first showing: the form is
    // made at every start, and the style asks the icon theme for names it
    // lacks, each miss making Qt read the fallback theme's whole index.
    if (SpeedButton1->icon().isNull()) {
        SpeedButtonColSelUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        SpeedButtonColSelDn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
    // QDialog may place the dialog itself here, so the placing below has to follow it.
    QDialog::showEvent(event);
    if (AlignOn && AlignOn->isVisible()) {
        // pos() is the frame's corner and mapToGlobal() the client area's, so only the difference
        // is moved. With pos() (100, 100), client corner (108, 130) and the control at (300, 200)
        // the dialog goes to (292, 170).
        move(pos() + AlignOn->mapToGlobal(QPoint()) - mapToGlobal(QPoint()));
        bringToFront(this);
        return;
    }
    // Without a parent there is no window to centre on, and the place QDialog chose stays.
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = owner->frameGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    bringToFront(this);
}

// ---- TFormDBFilter ----

TFormDBFilter::TFormDBFilter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDBFilter"));
    setWindowTitle(QStringLiteral("Tekstfilter"));
    resize(260, 360);

    CheckListBoxFilter = new QListWidget(this);
    CheckListBoxFilter->setObjectName(QStringLiteral("CheckListBoxFilter"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    // The only button accepts; closing the window or pressing Escape still rejects, so a caller
    // can tell the two apart by the result.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBoxFilter, 1);
    layout->addLayout(buttons);

    TranslateForm(this);
}

void TFormDBFilter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bringToFront(this);
}

} // namespace tavo
