/*
 * Lets the user assign roles to the parts of a sample path and shows the outcome at once. The part
 * indexes in m_d.ix are the single source of truth, and the widgets only mirror them. A choice in
 * a box changes one index and calls Calculate, which has the decomposer work out the result and
 * then redraws the widgets through refill. The buttons clear the indexes, reload them from the
 * settings or save them. A file has to be given through DecomposeFilename before there are parts
 * to show.
 */
#include "mainwindow/formdecompose_ui.h"

#include "settings/settingsobjects.h"
#include "settings/tavouser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

// Only a reference to `user` is kept, so it must outlive the dialog.
TFormDecompose::TFormDecompose(const TUserSettings& user, QWidget* parent) : QDialog(parent), m_user(user)
{
    setObjectName(QStringLiteral("FormDecompose"));
    setWindowTitle(QStringLiteral("Bestandsnaam onleding"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    m_fileLabel = new QLabel(this);
    m_fileLabel->setObjectName(QStringLiteral("LabelFilename"));
    m_fileLabel->setWordWrap(true);
    layout->addWidget(m_fileLabel);
    ListBoxPath = new QListWidget(this);
    ListBoxPath->setObjectName(QStringLiteral("ListBoxPath"));
    ListBoxPath->setToolTip(QStringLiteral("Aangevinkte delen vormen het thema"));
    ListBoxPath->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(ListBoxPath, 1);

    auto* form = new QFormLayout;
    // The object name is also how a box can be found from outside, so it equals the member's name.
    auto box = [this](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(260);
        return b;
    };
    ComboBoxNotInDir = box("ComboBoxNotInDir");
    ComboBoxPrnr = box("ComboBoxPrnr");
    ComboBoxAut = box("ComboBoxAut");
    ComboBoxDate = box("ComboBoxDate");
    EditThema = new QLineEdit(this);
    EditThema->setObjectName(QStringLiteral("EditThema"));
    EditThema->setReadOnly(true);
    EditOnderwerp = new QLineEdit(this);
    EditOnderwerp->setObjectName(QStringLiteral("EditOnderwerp"));
    EditOnderwerp->setReadOnly(true);
    form->addRow(QStringLiteral("Negeer pad"), ComboBoxNotInDir);
    form->addRow(QStringLiteral("Projectnummer"), ComboBoxPrnr);
    form->addRow(QStringLiteral("Auteur"), ComboBoxAut);
    form->addRow(QStringLiteral("Datum"), ComboBoxDate);
    form->addRow(QStringLiteral("Thema"), EditThema);
    form->addRow(QStringLiteral("Onderwerp"), EditOnderwerp);
    layout->addLayout(form);
    m_indexes = new QLabel(this);
    m_indexes->setObjectName(QStringLiteral("LabelIndexes"));
    layout->addWidget(m_indexes);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // could then press one of these instead of OK.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button("BtnIgnoreAll", QStringLiteral("Alles Negeren"),
                   QStringLiteral("Bestandsbnaam ontleding uitschakelen")),
            &QPushButton::clicked, this, [this] { BtnIgnoreAllClick(); });
    connect(button("BtnDefault", QStringLiteral("Default"), QStringLiteral("Waardes uit de instellingen")),
            &QPushButton::clicked, this, [this] { BtnDefaultClick(); });
    connect(button("BtnSave", QStringLiteral("Save"), QStringLiteral("Waardes bewaren in de instellingen")),
            &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    buttons->addStretch(1);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ok, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    // QComboBox::activated reports the user's choices and not changes made by code, so refilling
    // the box does not come back here. The item number is used as the part index directly, unlike
    // the role boxes, whose items need converting.
    connect(ComboBoxNotInDir, &QComboBox::activated, this, [this](int item) {
        m_d.ix.ignore = item;
        Calculate();
    });
    // Each box passes the address of its own index, so one handler serves the three roles. The
    // pointers stay valid because m_d is a member.
    connect(ComboBoxPrnr, &QComboBox::activated, this, [this] { roleChosen(ComboBoxPrnr, &m_d.ix.prnr); });
    connect(ComboBoxAut, &QComboBox::activated, this, [this] { roleChosen(ComboBoxAut, &m_d.ix.aut); });
    connect(ComboBoxDate, &QComboBox::activated, this, [this] { roleChosen(ComboBoxDate, &m_d.ix.date); });
    resize(560, 480);
}

QString TFormDecompose::Tree() const
{
    return m_d.IgnoredPath();
}

// Translates the chosen item to a part index with RoleIndexOfItem; refill goes the other way with
// RoleItemOfIndex. The two numberings must not be mixed up, since the index is what gets saved.
void TFormDecompose::roleChosen(QComboBox* box, int* index)
{
    if (m_filling)
        return;
    *index = m_d.RoleIndexOfItem(box->currentIndex());
    Calculate();
}

void TFormDecompose::DecomposeFilename(const QString& file)
{
    m_fileLabel->setText(file);
    // The decomposer needs the new file before Calculate can fill the list and the boxes. The
    // subject is set here and not in refill, because choosing another role leaves it as it is.
    m_d.DecomposeFilename(file);
    Calculate();
    EditOnderwerp->setText(m_d.Subject());
}

void TFormDecompose::Calculate()
{
    m_d.Calculate();
    refill();
}

// Rebuilds the widgets from m_d instead of updating them one by one, since one changed index can
// alter the theme and the checks of several parts. m_filling is up meanwhile, so that roleChosen
// ignores the boxes being emptied and filled.
void TFormDecompose::refill()
{
    m_filling = true;
    const QStringList parts = m_d.Parts();
    ListBoxPath->clear();
    for (int k = 0; k < parts.size(); ++k) {
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2").arg(k).arg(parts.at(k)), ListBoxPath);
        // A part belongs to the theme when it lies beyond the ignored path, is not the file name
        // (the last part) and has no role. With six parts, ignore 1, prnr 2 and the other roles
        // -1, parts 3 and 4 are checked.
        const bool theme = k > m_d.ix.ignore && k < parts.size() - 1 && k != m_d.ix.prnr && k != m_d.ix.aut &&
                           k != m_d.ix.date;
        // Without the user-checkable flag the check marks are display only; the roles are changed
        // through the boxes.
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(theme ? Qt::Checked : Qt::Unchecked);
    }
    ComboBoxNotInDir->clear();
    ComboBoxNotInDir->addItems(m_d.IgnoredPathItems());
    // An index kept from a deeper path may not exist in this one. The box then shows no choice,
    // while ix.ignore keeps its value.
    ComboBoxNotInDir->setCurrentIndex(m_d.ix.ignore < ComboBoxNotInDir->count() ? m_d.ix.ignore : -1);
    for (auto [box, index] : {std::pair{ComboBoxPrnr, m_d.ix.prnr}, std::pair{ComboBoxAut, m_d.ix.aut},
                              std::pair{ComboBoxDate, m_d.ix.date}}) {
        box->clear();
        box->addItems(m_d.RoleItems());
        box->setCurrentIndex(m_d.RoleItemOfIndex(index));
    }
    EditThema->setText(m_d.Thema());
    // Shows the raw part indexes. The subject has no index of its own: it is the last part, so six
    // parts give 5.
    m_indexes->setText(QStringLiteral("Negeer %1, project %2, auteur %3, datum %4, onderwerp %5")
                           .arg(m_d.ix.ignore)
                           .arg(m_d.ix.prnr)
                           .arg(m_d.ix.aut)
                           .arg(m_d.ix.date)
                           .arg(parts.size() - 1));
    m_filling = false;
}

// Changes the indexes only. The widgets still show the old ones until Calculate runs, as
// BtnDefaultClick makes it do.
void TFormDecompose::IniRead()
{
    const TTavoUser& user = m_user.Get();
    user.IniReadImportIndex(user.UserIniFilename, m_d.ix.ignore, m_d.ix.prnr, m_d.ix.aut, m_d.ix.date);
}

void TFormDecompose::Preset(const QString& prnr, const QString& aut, const QString& thema)
{
    if (m_d.ix.prnr == -1 && !prnr.isEmpty())
        ComboBoxPrnr->setEditText(prnr);
    if (m_d.ix.aut == -1 && !aut.isEmpty())
        ComboBoxAut->setEditText(aut);
    // The theme is preset only while neither role has an index. It lasts until the next refill,
    // which writes the computed theme over it.
    if (m_d.ix.prnr == -1 && m_d.ix.aut == -1)
        EditThema->setText(thema);
}

void TFormDecompose::BtnIgnoreAllClick()
{
    m_d.ix.ignore = m_d.ix.prnr = m_d.ix.aut = -1;
    Calculate();
    // These are item positions in the boxes, not part indexes, so they are read after Calculate
    // has refilled the boxes.
    setWindowTitle(QStringLiteral("Itemindexes:%1,%2,%3")
                       .arg(ComboBoxNotInDir->currentIndex())
                       .arg(ComboBoxPrnr->currentIndex())
                       .arg(ComboBoxAut->currentIndex()));
}

void TFormDecompose::BtnDefaultClick()
{
    IniRead();
    Calculate();
}

void TFormDecompose::BtnSaveClick()
{
    const TTavoUser& user = m_user.Get();
    setWindowTitle(QStringLiteral("Itemindexes (%1) :%2,%3,%4")
                       .arg(user.UserIniFilename)
                       .arg(ComboBoxNotInDir->currentIndex())
                       .arg(ComboBoxPrnr->currentIndex())
                       .arg(ComboBoxAut->currentIndex()));
    // The same indexes go to both files, and a file without a name is skipped.
    for (const QString& file : {user.ServerIni, user.RoamingIni})
        if (!file.isEmpty())
            user.IniWriteImportIndex(file, m_d.ix.ignore, m_d.ix.prnr, m_d.ix.aut, m_d.ix.date);
    refill();
    // Adds the item positions after the refill to those before it, so the title reads like
    // "...:2,3,0->2,3,0".
    setWindowTitle(windowTitle() + QStringLiteral("->%1,%2,%3")
                                       .arg(ComboBoxNotInDir->currentIndex())
                                       .arg(ComboBoxPrnr->currentIndex())
                                       .arg(ComboBoxAut->currentIndex()));
}

} // namespace tavo
