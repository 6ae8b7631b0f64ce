/*
 * Builds the register's small dialogs in code and hands their answers back as plain text, dates
 * and tick lists. The owner fills a dialog through its setter, shows it, and reads its getters
 * after it closes; OK and Cancel run through one shared button row into the virtual accept and
 * reject, which some dialogs override to check or clear their input. The search dialog differs: it
 * works live on the data module's Table1, putting the box texts in the module's search fields and
 * having the table's filter run again.
 */
#include "drawingregister/lodradialogs_ui.h"

#include "drawingregister/datamodlodradac.h"

#include "foundation/dbgrid_ui.h"
#include "legacylib/vekcombobox_ui.h"
#include "platform/localpath.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Connects to accept and reject as virtual slots, so a dialog that overrides one of them, as
// TFormWijz and TFormLodraAuteur do, has its own version called. The row has no parent here; the
// layout it is added to gives it one, and with that an owner.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButtonOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuleren"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---- search window ----

TFormZoek::TFormZoek(TDataModLodraDAC* ADM, QWidget* parent) : QDialog(parent), m_dm(ADM)
{
    setObjectName(QStringLiteral("FormZoek"));
    setWindowTitle(QStringLiteral("Zoekformulier"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    EditPrnr = new QLineEdit;
    EditPrnr->setObjectName(QStringLiteral("EditPrnr"));
    EditPrnr->setToolTip(QStringLiteral("Projectnummer (geen wildcard nodig)"));
    EditTnr = new QLineEdit;
    EditTnr->setObjectName(QStringLiteral("EditTnr"));
    EditOndw = new QLineEdit;
    EditOndw->setObjectName(QStringLiteral("EditOndw"));
    for (QLineEdit* e : {EditTnr, EditOndw})
        e->setToolTip(QStringLiteral("Onderwerp (geen wildcard nodig)"));
    top->addWidget(new QLabel(QStringLiteral("Prnr")), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Tnr")), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Onderwerp")), 0, 2);
    top->addWidget(EditPrnr, 1, 0);
    top->addWidget(EditTnr, 1, 1);
    top->addWidget(EditOndw, 1, 2);
    top->setColumnStretch(2, 1);
    layout->addLayout(top);
    DBGrid1 = new TDBGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGridZoek"));
    layout->addWidget(DBGrid1, 1);
    resize(760, 480);
    connect(EditPrnr, &QLineEdit::textChanged, this, [this] { zoek(); });
    connect(EditTnr, &QLineEdit::textChanged, this, [this] { zoek(); });
    connect(EditOndw, &QLineEdit::textChanged, this, [this] { zoek(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

// To be called before each showing: the remembered project is emptied first, so a search closed
// without a double click leaves RememberedPrnr empty instead of giving the previous choice. The
// closing zoek applies whatever text the boxes still hold.
void TFormZoek::FormCreate()
{
    m_prnr.clear();
    if (!m_dm->Table1.Active())
        m_dm->Table1.Open();
    DBGrid1->SetDataSet(&m_dm->Table1);
    zoek();
}

void TFormZoek::zoek()
{
    Dataset& t = m_dm->Table1;
    // The keys go to the data module before the filter is switched, as the rows are tested against
    // them. They are stored even while the table is closed; FormCreate calls zoek again after
    // opening it.
    m_dm->SearchPrnr = EditPrnr->text().trimmed();
    m_dm->SearchTnr = EditTnr->text().trimmed();
    m_dm->SearchOnderw = EditOndw->text().trimmed();
    if (!t.Active())
        return;
    // Off and then on, because the filter is usually on already and the rows have to be tested
    // against the new keys. The controls are held meanwhile, so the grid does not show the
    // unfiltered list between two keystrokes; no return may come between the two calls.
    t.DisableControls();
    t.SetFiltered(false);
    t.SetFiltered(true);
    t.EnableControls();
}

// A filter that matches nothing leaves no current row (index below 0), and the window then stays
// open. The project number is read before accept, while the row is still the one clicked.
void TFormZoek::DBGrid1DblClick()
{
    Dataset& t = m_dm->Table1;
    if (!t.Active() || t.CurrentIndex() < 0)
        return;
    m_prnr = t.FieldByName(QStringLiteral("prnr"))->AsString();
    setWindowTitle(m_prnr + QLatin1Char(',') + t.FieldByName(QStringLiteral("tnr"))->AsString());
    accept();
}

// ---- file pick ----

TFormFPick::TFormFPick(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFPick"));
    setWindowTitle(QStringLiteral("Kies bestand"));
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(okCancel(this));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(560, 300);
}

// Goes by the current item, not by the selection: with three rows selected, the one that has the
// focus is returned.
QString TFormFPick::PickedList() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    return item ? item->text() : QString();
}

// The focus is set on each showing, so the arrow keys work in the list at once, also when a button
// had the focus last time.
void TFormFPick::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ListBox1->setFocus();
}

// ---- check list ----

TFormDlgListbox::TFormDlgListbox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDlgListbox"));
    setWindowTitle(QStringLiteral("VekDlgListbox"));
    auto* layout = new QVBoxLayout(this);
    CheckListBox1 = new QListWidget;
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    layout->addWidget(CheckListBox1, 1);
    CheckBoxAll = new QCheckBox(QStringLiteral("VekDlgListbox"));
    CheckBoxAll->setObjectName(QStringLiteral("CheckBoxAll"));
    layout->addWidget(CheckBoxAll);
    layout->addWidget(okCancel(this));
    // Bound to clicked, not toggled: SetItems sets this box from code, and that must not tick or
    // untick the items it has just filled in.
    connect(CheckBoxAll, &QCheckBox::clicked, this, &TFormDlgListbox::CheckBoxAllClick);
    resize(500, 300);
}

// An empty caption hides the box but does not change its tick or the items' ticks.
void TFormDlgListbox::ShowAs(const QString& titel, const QString& checkfor)
{
    setWindowTitle(titel);
    CheckBoxAll->setText(checkfor);
    CheckBoxAll->setVisible(!checkfor.isEmpty());
}

// Replaces the old items. ATicked may be shorter than AItems, and a missing tick counts as off:
// two items with the single tick true give one ticked and one not, so the check-all box stays off.
// It is also off for an empty list.
void TFormDlgListbox::SetItems(const QStringList& AItems, const QList<bool>& ATicked)
{
    CheckListBox1->clear();
    bool all = !AItems.isEmpty();
    for (int i = 0; i < AItems.size(); ++i) {
        auto* item = new QListWidgetItem(AItems.at(i), CheckListBox1);
        const bool on = ATicked.value(i, false);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        all = all && on;
    }
    CheckBoxAll->setChecked(all);
}

// One value per item in list order, so index i here belongs to index i of the AItems given to
// SetItems.
QList<bool> TFormDlgListbox::Ticked() const
{
    QList<bool> ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked << (CheckListBox1->item(i)->checkState() == Qt::Checked);
    return ticked;
}

void TFormDlgListbox::CheckBoxAllClick()
{
    const Qt::CheckState state = CheckBoxAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(state);
}

// The width goes back to 500 on each showing, while a height the user has chosen is kept.
void TFormDlgListbox::showEvent(QShowEvent* event)
{
    resize(500, height());
    QDialog::showEvent(event);
}

// ---- change dialog ----

TFormWijz::TFormWijz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWijz"));
    setWindowTitle(QStringLiteral("Wijziging"));
    auto* layout = new QGridLayout(this);
    EditDatum = new QLineEdit;
    EditDatum->setObjectName(QStringLiteral("EditDatum"));
    EditInit = new QLineEdit;
    EditInit->setObjectName(QStringLiteral("EditInit"));
    layout->addWidget(new QLabel(QStringLiteral("Wijzigingsdatum")), 0, 0);
    layout->addWidget(EditDatum, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Initialen")), 1, 0);
    layout->addWidget(EditInit, 1, 1);
    layout->addWidget(okCancel(this), 2, 0, 1, 2);
}

// An empty box or an impossible day such as 31-2-2024 gives an invalid QDate, which is what accept
// tests for.
QDate TFormWijz::Date() const
{
    return QDate::fromString(EditDatum->text().trimmed(), QStringLiteral("d-M-yyyy"));
}

// Reached through the OK button's connection to the virtual accept. The initials are not tested
// and may be empty.
void TFormWijz::accept()
{
    if (Date().isValid())
        QDialog::accept();
    else
        EditDatum->setFocus(); // stays open until the date is one
}

// ---- print heading ----

TFormPrint::TFormPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPrint"));
    setWindowTitle(QStringLiteral("Afdrukken"));
    auto* layout = new QGridLayout(this);
    EditOmschrijving = new QLineEdit(QStringLiteral("Tekeningenlijst"));
    EditOmschrijving->setObjectName(QStringLiteral("EditOmschrijving"));
    EditOmschrijving->setToolTip(QStringLiteral("Omschrijving"));
    // Today's date is taken when the window is made, not when it is shown; a date the user picks
    // stays for the next showing.
    DateTimePicker1 = new QDateEdit(QDate::currentDate());
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setLocale(QLocale(QLocale::Dutch));
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    DateTimePicker1->setCalendarPopup(true);
    layout->addWidget(new QLabel(QStringLiteral("Omschrijving")), 0, 0);
    layout->addWidget(EditOmschrijving, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Datum")), 1, 0);
    layout->addWidget(DateTimePicker1, 1, 1);
    layout->addWidget(okCancel(this), 2, 0, 1, 2);
    resize(360, 120);
}

QString TFormPrint::Description() const
{
    return EditOmschrijving->text();
}

// Formats with the Dutch locale whatever the language of the desktop: 5 March 2024 gives "05 maart
// 2024".
QString TFormPrint::DateText() const
{
    return QLocale(QLocale::Dutch).toString(DateTimePicker1->date(), QStringLiteral("dd MMMM yyyy"));
}

// ---- author dialog ----

TFormLodraAuteur::TFormLodraAuteur(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLodraAuteur"));
    setWindowTitle(QStringLiteral("Nieuwe Auteur"));
    auto* layout = new QVBoxLayout(this);
    ComboBoxListAut = new legacy::TVekComboboxList;
    ComboBoxListAut->setObjectName(QStringLiteral("ComboBoxListAut"));
    ComboBoxListAut->setToolTip(QStringLiteral("Niets invullen voor lijstselectie"));
    ComboBoxListAut->lineEdit()->setPlaceholderText(
        QStringLiteral("<Auteur> (leeg laten + OK voor lijstselectie)"));
    ComboBoxListAut->setMinimumWidth(320);
    layout->addWidget(ComboBoxListAut);
    layout->addWidget(okCancel(this));
}

// Trimmed, so a box with nothing but spaces counts as empty, which is the request for the list.
QString TFormLodraAuteur::Text() const
{
    return ComboBoxListAut->currentText().trimmed();
}

// Sorts a copy without regard to case. The edit line is emptied after the list is filled, so the
// dialog starts without a chosen author.
void TFormLodraAuteur::SetAuthors(const QStringList& ALines)
{
    QStringList sorted = ALines;
    sorted.sort(Qt::CaseInsensitive);
    ComboBoxListAut->SetAllItems(sorted);
    ComboBoxListAut->setEditText(QString());
}

// Cancel and Escape both end here. As an empty text after OK means the list, the text alone does
// not tell the two apart; the dialog's result does.
void TFormLodraAuteur::reject()
{
    ComboBoxListAut->setEditText(QString());
    QDialog::reject();
}

} // namespace tavo
