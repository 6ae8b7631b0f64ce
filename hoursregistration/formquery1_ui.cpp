/*
 * Shows the rows of a borrowed dataset in a grid, with a line count above it and a button that
 * closes the dialog. The constructor only lays out the widgets and keeps the dataset reference.
 * The data is bound at show time, so the dataset must outlive the window.
 */
#include "hoursregistration/formquery1_ui.h"

#include "foundation/dbgrid_ui.h"
#include "platform/dataset.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace tavo {

TFormQuery1::TFormQuery1(Dataset& scratch, QWidget* parent) : QDialog(parent), m_scratch(scratch)
{
    setObjectName(QStringLiteral("FormQuery1"));
    setWindowTitle(QStringLiteral("FormQuery1"));
    auto* layout = new QVBoxLayout(this);
    m_top = new QLabel(this);
    m_top->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(m_top);
    m_grid = new TDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Sluiten"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 500);
}

void TFormQuery1::showEvent(QShowEvent* event)
{
    // the caller has filled and opened the scratch query by now
    m_grid->SetDataSet(&m_scratch);
    // Column widths and the count are taken again at each show, because the query may hold other
    // rows by then.
    m_grid->resizeColumnsToContents();
    m_top->setText(QStringLiteral("%1 regels").arg(m_scratch.RecordCount()));
    QDialog::showEvent(event);
}

} // namespace tavo
