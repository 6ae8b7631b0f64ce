/*
 * Keeps a list of vCard contacts in memory and moves them between .vcf files, a list box and a set
 * of edits. Import and "Toevoegen" append to vContacts, and RefreshList rebuilds the list box in
 * the same order, so a row number is also an index into vContacts. A change of the current row
 * runs ShowContact, which fills the edits, the details memo and the photo. Typing in the edits
 * does not change a stored contact: only AddFromEdits reads them, and it makes a new one. m_photo
 * holds the photo bytes shown last and m_folder the folder used last.
 */
#include "contactmanager/formvcard_ui.h"

#include "foundation/files.h"
#include "platform/userinteraction.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The parent owns the edit. Its object name equals the member name, so it can also be found by
// name.
QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Type numbers of the details memo: 0 home, 1 work, 2 other.
int typeNumber(const QStringList& types)
{
    // HOME is tested first, so an entry with both HOME and WORK counts as home. The match is exact
    // and case-sensitive: {"INTERNET", "WORK", "PREF"} gives 1, {"CELL"} gives 2.
    if (types.contains(QLatin1String("HOME")))
        return 0;
    if (types.contains(QLatin1String("WORK")))
        return 1;
    return 2;
}

} // namespace

// Builds a left panel of fixed width with the list, the search edit, the buttons and the memo, and
// a right side that takes the remaining width. The signals are connected last, because their
// handlers use the widgets made before.
TFormVcard::TFormVcard(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVcard"));
    setWindowTitle(QStringLiteral("Import"));
    setSizeGripEnabled(false);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("PanelLeft"));
    left->setFixedWidth(300);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    lbContacts = new QListWidget(left);
    lbContacts->setObjectName(QStringLiteral("lbContacts"));
    leftLayout->addWidget(lbContacts, 1);
    EditCompare = edit(left, "EditCompare");
    EditCompare->setToolTip(QStringLiteral("Dubbelklik: zoek dit adres in de contacten"));
    // A QLineEdit has no double-click signal, so the dialog watches the edit's events and handles
    // the double click in eventFilter.
    EditCompare->installEventFilter(this);
    leftLayout->addWidget(EditCompare);
    auto* buttons = new QGridLayout;
    QPushButton* import = button(left, "ButtonImport", QStringLiteral("Import"));
    QPushButton* exportOne = button(left, "ButtonExport", QStringLiteral("Export"));
    QPushButton* exportAll = button(left, "ButtonExportAll", QStringLiteral("Export All"));
    QPushButton* add = button(left, "ButtonAdd", QStringLiteral("Toevoegen"));
    QPushButton* preset = button(left, "ButtonPreset", QStringLiteral("Preset"));
    buttons->addWidget(import, 0, 0);
    buttons->addWidget(exportOne, 0, 1);
    buttons->addWidget(exportAll, 0, 2);
    buttons->addWidget(add, 1, 0);
    buttons->addWidget(preset, 1, 1);
    leftLayout->addLayout(buttons);
    MemoDetails = new QPlainTextEdit(left);
    MemoDetails->setObjectName(QStringLiteral("MemoDetails"));
    MemoDetails->setReadOnly(true);
    leftLayout->addWidget(MemoDetails, 1);
    layout->addWidget(left);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* personal = new QGroupBox(QStringLiteral("Persoon"), right);
    auto* form = new QFormLayout(personal);
    EditFullName = edit(personal, "EditFullName");
    EditFirstName = edit(personal, "EditFirstName");
    EditLastName = edit(personal, "EditLastName");
    EditNickName = edit(personal, "EditNickName");
    EditCompany = edit(personal, "EditCompany");
    EditJobTitle = edit(personal, "EditJobTitle");
    EditProfession = edit(personal, "EditProfession");
    EditBirthday = edit(personal, "EditBirthday");
    EditBirthday->setPlaceholderText(QStringLiteral("jjjj-mm-dd"));
    EditWebsite = edit(personal, "EditWebsite");
    form->addRow(QStringLiteral("Volledige naam"), EditFullName);
    form->addRow(QStringLiteral("Voornaam"), EditFirstName);
    form->addRow(QStringLiteral("Achternaam"), EditLastName);
    form->addRow(QStringLiteral("Roepnaam"), EditNickName);
    form->addRow(QStringLiteral("Bedrijf"), EditCompany);
    form->addRow(QStringLiteral("Functie"), EditJobTitle);
    form->addRow(QStringLiteral("Beroep"), EditProfession);
    form->addRow(QStringLiteral("Geboortedatum"), EditBirthday);
    form->addRow(QStringLiteral("Website"), EditWebsite);
    rightLayout->addWidget(personal);

    auto* reach = new QGroupBox(QStringLiteral("Bereikbaarheid"), right);
    auto* reachForm = new QFormLayout(reach);
    EditEmailWork = edit(reach, "EditEmailWork");
    EditEmailHome = edit(reach, "EditEmailHome");
    EditPhoneWork = edit(reach, "EditPhoneWork");
    EditPhoneMobile = edit(reach, "EditPhoneMobile");
    reachForm->addRow(QStringLiteral("E-mail werk"), EditEmailWork);
    reachForm->addRow(QStringLiteral("E-mail thuis"), EditEmailHome);
    reachForm->addRow(QStringLiteral("Telefoon werk"), EditPhoneWork);
    reachForm->addRow(QStringLiteral("Mobiel"), EditPhoneMobile);
    rightLayout->addWidget(reach);

    auto* addresses = new QGroupBox(QStringLiteral("Adressen"), right);
    auto* addressGrid = new QGridLayout(addresses);
    addressGrid->addWidget(new QLabel(QStringLiteral("Werk"), addresses), 0, 1);
    addressGrid->addWidget(new QLabel(QStringLiteral("Thuis"), addresses), 0, 2);
    EditWorkStreet = edit(addresses, "EditWorkStreet");
    EditWorkCity = edit(addresses, "EditWorkCity");
    EditWorkZip = edit(addresses, "EditWorkZip");
    EditWorkCountry = edit(addresses, "EditWorkCountry");
    EditHomeStreet = edit(addresses, "EditHomeStreet");
    EditHomeCity = edit(addresses, "EditHomeCity");
    EditHomeZip = edit(addresses, "EditHomeZip");
    EditHomeCountry = edit(addresses, "EditHomeCountry");
    const QStringList labels{QStringLiteral("Straat"), QStringLiteral("Plaats"), QStringLiteral("Postcode"),
                             QStringLiteral("Land")};
    // Both lists follow the order of the labels: index i must mean the same address part in all
    // three. Row 0 of the grid holds the headings, so part i goes to row i + 1.
    const QList<QLineEdit*> work{EditWorkStreet, EditWorkCity, EditWorkZip, EditWorkCountry};
    const QList<QLineEdit*> home{EditHomeStreet, EditHomeCity, EditHomeZip, EditHomeCountry};
    for (int i = 0; i < 4; ++i) {
        addressGrid->addWidget(new QLabel(labels.at(i), addresses), i + 1, 0);
        addressGrid->addWidget(work.at(i), i + 1, 1);
        addressGrid->addWidget(home.at(i), i + 1, 2);
    }
    rightLayout->addWidget(addresses);

    auto* photoBox = new QGroupBox(QStringLiteral("Foto"), right);
    auto* photoLayout = new QHBoxLayout(photoBox);
    ImagePhoto = new QLabel(photoBox);
    ImagePhoto->setObjectName(QStringLiteral("ImagePhoto"));
    ImagePhoto->setFixedSize(96, 96);
    ImagePhoto->setFrameShape(QFrame::Box);
    ImagePhoto->setAlignment(Qt::AlignCenter);
    ImagePhoto->setToolTip(QStringLiteral("Klik: kies een foto"));
    // A QLabel has no click signal either; eventFilter turns a mouse release on the photo into the
    // file dialog.
    ImagePhoto->installEventFilter(this);
    EditPhoto = edit(photoBox, "EditPhoto");
    QPushButton* choose = button(photoBox, "ButtonPhoto", QStringLiteral("..."));
    choose->setFixedWidth(32);
    photoLayout->addWidget(ImagePhoto);
    photoLayout->addWidget(EditPhoto, 1);
    photoLayout->addWidget(choose);
    rightLayout->addWidget(photoBox);
    rightLayout->addStretch(1);
    layout->addWidget(right, 1);

    connect(import, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.caption = QStringLiteral("Import");
        request.filter = QStringLiteral("vCard files|*.vcf");
        request.initialDir = m_folder;
        // An empty name means that no file was chosen; nothing is imported then. The dialog starts
        // in the folder of the last import or export.
        const QString file = CurrentUserInteraction().OpenFileName(request);
        if (!file.isEmpty())
            ImportFile(file);
    });
    connect(exportOne, &QPushButton::clicked, this, [this] {
        // The result of the export is not used here, as ExportSelected shows its own message on
        // failure.
        if (const QString folder = chooseFolder(); !folder.isEmpty())
            ExportSelected(folder);
    });
    connect(exportAll, &QPushButton::clicked, this, [this] {
        if (const QString folder = chooseFolder(); !folder.isEmpty())
            ExportAll(folder);
    });
    connect(add, &QPushButton::clicked, this, &TFormVcard::AddFromEdits);
    connect(preset, &QPushButton::clicked, this, &TFormVcard::Preset);
    connect(choose, &QPushButton::clicked, this, [this] {
        FileDialogRequest request;
        request.caption = QStringLiteral("Foto");
        request.filter = QStringLiteral("Afbeeldingen|*.jpg;*.jpeg;*.png;*.bmp|Alle bestanden|*.*");
        const QString file = CurrentUserInteraction().OpenFileName(request);
        if (!file.isEmpty())
            LoadPhoto(file);
    });
    // Selecting by mouse, by keyboard or with setCurrentRow all come through this signal, so code
    // that wants a contact shown only has to set the row.
    connect(lbContacts, &QListWidget::currentRowChanged, this, &TFormVcard::ShowContact);
    resize(860, 640);
    RefreshList();
}

QString TFormVcard::SafeFileName(const QString& fullName)
{
    QString name;
    for (const QChar c : fullName)
        if (c.unicode() >= 32 && !QStringLiteral("/\\:*?\"<>|").contains(c))
            name += c;
    // Trimmed before the dots are removed, so that a dot behind leading blanks is found as well.
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("contact") : name;
}

QString TFormVcard::chooseFolder()
{
    const QString folder = CurrentUserInteraction().SelectFolder(
        QStringLiteral("Export naar map"), m_folder.isEmpty() ? QDir::currentPath() : m_folder);
    // Only a real choice is remembered. After a cancel m_folder keeps its value, and the empty
    // result tells the caller to stop.
    if (!folder.isEmpty())
        m_folder = folder;
    return folder;
}

// Rebuilds the rows from vContacts and selects the former row number again. This must run after
// each change of the list, or the rows and the indexes no longer match.
void TFormVcard::RefreshList()
{
    const int row = lbContacts->currentRow();
    // Without the block, clearing the list would send row changes while it is only half rebuilt.
    lbContacts->blockSignals(true);
    lbContacts->clear();
    for (const TVcardContact& c : vContacts)
        lbContacts->addItem(c.fullName);
    lbContacts->blockSignals(false);
    // The signals are on again here, so restoring the row runs ShowContact and overwrites whatever
    // was typed in the edits. With no row selected before (-1) nothing is selected and the edits
    // stay as they are.
    if (row >= 0 && row < lbContacts->count())
        lbContacts->setCurrentRow(row);
}

// Appends to the contacts already there, without looking for duplicates. vContacts and m_folder
// change only after the file was read and gave at least one contact, so a failed import leaves
// both untouched.
bool TFormVcard::ImportFile(const QString& fileName)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Kan %1 niet lezen: %2").arg(fileName, in.errorString()));
        return false;
    }
    const QList<TVcardContact> cards = ReadVcards(in.readAll());
    if (cards.isEmpty()) {
        ShowMessage(QStringLiteral("Geen vCard-contacten in %1").arg(fileName));
        return false;
    }
    m_folder = QFileInfo(fileName).absolutePath();
    vContacts += cards;
    RefreshList();
    // The check for an empty result above guarantees that last() exists. This comes after
    // RefreshList, which may show the selected row's photo; m_photo ends up with the bytes of the
    // last contact read.
    showPhoto(vContacts.last().photo);
    return true;
}

QString TFormVcard::ExportSelected(const QString& folder)
{
    const int row = lbContacts->currentRow();
    // The row is -1 when nothing is selected. The upper bound matters too, because vContacts is
    // public and can be changed without a RefreshList.
    if (row < 0 || row >= vContacts.size()) {
        ShowMessage(QStringLiteral("Geen contact gekozen"));
        return QString();
    }
    const QString file =
        QDir(folder).filePath(SafeFileName(vContacts.at(row).fullName) + QStringLiteral(".vcf"));
    QString error;
    // Writes the stored contact, not the edits: text typed since the contact was shown does not
    // reach the file.
    if (!SaveBytesToFile(file, WriteVcards({vContacts.at(row)}), &error)) {
        ShowMessage(error);
        return QString();
    }
    return file;
}

// Writes the whole list in its own order to one file with a fixed name, whatever row is selected.
// Returns the path, or an empty string after showing the error.
QString TFormVcard::ExportAll(const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("contacts.vcf"));
    QString error;
    if (!SaveBytesToFile(file, WriteVcards(vContacts), &error)) {
        ShowMessage(error);
        return QString();
    }
    return file;
}

// Collects the edits and the current photo in a new contact, appends it and selects it. Everything
// must be read before RefreshList, which can fill the edits and m_photo again from the row
// selected earlier.
void TFormVcard::AddFromEdits()
{
    TVcardContact c;
    c.version = QStringLiteral("3.0");
    c.firstName = EditFirstName->text();
    c.lastName = EditLastName->text();
    // Put together from the two name edits, "Jan" and "Smit" giving "Jan Smit"; EditFullName is
    // not read.
    c.fullName = c.firstName + QLatin1Char(' ') + c.lastName;
    c.nickName = EditNickName->text();
    c.company = EditCompany->text();
    c.jobTitle = EditJobTitle->text();
    c.role = EditProfession->text();
    c.birthday = EditBirthday->text().trimmed();
    c.url = EditWebsite->text();
    // These are the bytes last given to showPhoto, from a loaded picture or from a contact shown.
    // The path in EditPhoto plays no part.
    if (!m_photo.isEmpty()) {
        c.photo = m_photo;
        c.photoType = QStringLiteral("JPEG");
    }
    // The types decide where ShowContact puts a value back: HOME goes to the home edits, CELL to
    // the mobile edit and the rest to the work edits. An entry is added for an empty edit too, so
    // a contact made here has two emails, two phones and two addresses.
    c.emails << TVcardTyped{EditEmailWork->text(),
                            {QStringLiteral("INTERNET"), QStringLiteral("WORK"), QStringLiteral("PREF")}};
    c.emails << TVcardTyped{EditEmailHome->text(), {QStringLiteral("INTERNET"), QStringLiteral("HOME")}};
    c.phones << TVcardTyped{EditPhoneWork->text(), {QStringLiteral("WORK"), QStringLiteral("VOICE")}};
    c.phones << TVcardTyped{
        EditPhoneMobile->text(),
        {QStringLiteral("TEXT"), QStringLiteral("VOICE"), QStringLiteral("CELL"), QStringLiteral("PREF")}};
    TVcardAddress work;
    work.street = EditWorkStreet->text();
    work.city = EditWorkCity->text();
    work.postcode = EditWorkZip->text();
    work.country = EditWorkCountry->text();
    work.types = {QStringLiteral("WORK"), QStringLiteral("PREF")};
    TVcardAddress home;
    home.street = EditHomeStreet->text();
    home.city = EditHomeCity->text();
    home.postcode = EditHomeZip->text();
    home.country = EditHomeCountry->text();
    home.types = {QStringLiteral("HOME")};
    c.addresses << work << home;
    // The time has to be in UTC because the text ends in a literal Z. The quotes keep the letters
    // T and Z out of the date format.
    c.revision = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    vContacts << c;
    RefreshList();
    // The new contact has the highest index, so this is a change of row and ShowContact runs for
    // it.
    lbContacts->setCurrentRow(vContacts.size() - 1);
}

// Fills edits only. No contact exists until AddFromEdits is run, and the selected contact stays as
// it was.
void TFormVcard::Preset()
{
    EditFirstName->setText(QStringLiteral("FirstName"));
    EditLastName->setText(QStringLiteral("LastName"));
    EditFullName->setText(QStringLiteral("FirstName LastName"));
    EditNickName->setText(QStringLiteral("NickName"));
    EditCompany->setText(QStringLiteral("Company"));
    EditJobTitle->setText(QStringLiteral("JobTitle"));
    EditProfession->setText(QStringLiteral("Role"));
    // The ISO format gives year, month and day in the order that the edit's placeholder asks for.
    EditBirthday->setText(QDate(1969, 4, 18).toString(Qt::ISODate));
    EditWebsite->setText(QStringLiteral("https://www.example.com"));
    EditEmailWork->setText(QStringLiteral("work@example.com"));
    EditEmailHome->setText(QStringLiteral("home@example.com"));
    EditPhoneWork->setText(QStringLiteral("0123456789"));
    EditPhoneMobile->setText(QStringLiteral("999999999"));
    EditWorkStreet->setText(QStringLiteral("Workstreet"));
    EditWorkCity->setText(QStringLiteral("Workcity"));
    EditWorkZip->setText(QStringLiteral("1234"));
    EditHomeStreet->setText(QStringLiteral("Homestreet"));
    EditHomeCity->setText(QStringLiteral("Homecity"));
    EditHomeZip->setText(QStringLiteral("5678"));
    EditPhoto->clear();
}

void TFormVcard::ShowContact(int index)
{
    // The row is -1 when the list has no current item; the edits then keep their contents.
    if (index < 0 || index >= vContacts.size())
        return;
    // A reference into vContacts: nothing below may add or remove contacts while it is in use.
    const TVcardContact& c = vContacts.at(index);
    EditFullName->setText(c.fullName);
    EditFirstName->setText(c.firstName);
    EditLastName->setText(c.lastName);
    EditJobTitle->setText(c.jobTitle);
    EditCompany->setText(c.company);
    EditNickName->setText(c.nickName);
    EditProfession->setText(c.role);
    EditWebsite->setText(c.url);
    EditBirthday->setText(c.birthday);
    // The loops below set an edit only when the contact has a matching entry. Without this, a
    // contact lacking a home address would show the one of the contact before it.
    for (QLineEdit* e :
         {EditEmailHome, EditEmailWork, EditPhoneMobile, EditPhoneWork, EditWorkStreet, EditWorkCity,
          EditWorkZip, EditWorkCountry, EditHomeStreet, EditHomeCity, EditHomeZip, EditHomeCountry})
        e->clear();
    QStringList details{QStringLiteral("VC Version: ") + c.version, QStringLiteral("Updated: ") + c.revision};
    // Each setText replaces the one before, so the last entry of a kind stays in the edit. With
    // the types WORK, HOME and then neither, the work edit shows the third value and the home edit
    // the second, while the memo lists all three, numbered from 0.
    for (int i = 0; i < c.emails.size(); ++i) {
        const TVcardTyped& e = c.emails.at(i);
        (e.types.contains(QLatin1String("HOME")) ? EditEmailHome : EditEmailWork)->setText(e.value);
        details << QStringLiteral("Email%1: %2 - %3 - %4")
                       .arg(i)
                       .arg(e.value)
                       .arg(typeNumber(e.types))
                       .arg(boolText(e.types.contains(QLatin1String("PREF"))));
    }
    // Only CELL leads to the mobile edit. A phone with HOME but without CELL lands in the work
    // edit.
    for (int i = 0; i < c.phones.size(); ++i) {
        const TVcardTyped& p = c.phones.at(i);
        (p.types.contains(QLatin1String("CELL")) ? EditPhoneMobile : EditPhoneWork)->setText(p.value);
        details << QStringLiteral("Phone%1: %2 - %3")
                       .arg(i)
                       .arg(p.value, boolText(p.types.contains(QLatin1String("PREF"))));
    }
    for (int i = 0; i < c.addresses.size(); ++i) {
        const TVcardAddress& a = c.addresses.at(i);
        // All four parts follow this one choice, so an address is not spread over both columns. An
        // address without HOME goes to the work column.
        const bool homeAddress = a.types.contains(QLatin1String("HOME"));
        (homeAddress ? EditHomeStreet : EditWorkStreet)->setText(a.street);
        (homeAddress ? EditHomeCity : EditWorkCity)->setText(a.city);
        (homeAddress ? EditHomeZip : EditWorkZip)->setText(a.postcode);
        (homeAddress ? EditHomeCountry : EditWorkCountry)->setText(a.country);
        details << QStringLiteral("Adr%1: %2, %3 - %4 - %5")
                       .arg(i)
                       .arg(a.street, a.city)
                       .arg(typeNumber(a.types))
                       .arg(boolText(a.types.contains(QLatin1String("PREF"))));
        // One line for the address without gaps for missing parts: "Workstreet", "1234" and
        // "Workcity" without a country give "Workstreet, 1234 Workcity". Trimming removes the
        // blank left when the postcode or the city is missing, and a pair missing both is skipped.
        QStringList label;
        for (const QString& part :
             {a.street, QString(a.postcode + QLatin1Char(' ') + a.city).trimmed(), a.country})
            if (!part.isEmpty())
                label << part;
        details << QStringLiteral("Label%1: %2").arg(i).arg(label.join(QStringLiteral(", ")));
    }
    MemoDetails->setPlainText(details.join(QLatin1Char('\n')));
    // The text that a double click will search for: the last email, which is the home one for a
    // contact made by AddFromEdits, or the full name when there are no emails.
    EditCompare->setText(c.emails.isEmpty() ? c.fullName : c.emails.last().value);
    // Also called without a photo, so that the picture and bytes of the previous contact are
    // cleared.
    showPhoto(c.photo);
}

void TFormVcard::CompareEditDoubleClick()
{
    // Calling an empty std::function throws, so an unset callback ends in a message instead.
    if (!FCompareContactCallback) {
        ShowMessage(QStringLiteral("FCompareContactCallback not assigned"));
        return;
    }
    FCompareContactCallback(EditCompare->text());
}

// Puts a picture on show for the next AddFromEdits; the contact selected in the list does not get
// it. A file that cannot be read as an image leaves the current photo in place.
bool TFormVcard::LoadPhoto(const QString& fileName)
{
    QImage image(fileName);
    if (image.isNull()) {
        ShowMessage(QStringLiteral("%1 is geen afbeelding").arg(fileName));
        return false;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Whatever the format of the file, the picture is encoded again as JPEG, the type AddFromEdits
    // writes beside the bytes.
    image.save(&buffer, "JPEG", 90);
    EditPhoto->setText(fileName);
    showPhoto(jpeg);
    return true;
}

// The bytes are stored before they are decoded, so a photo that Qt cannot read is kept in m_photo
// while the label stays empty. Scaling keeps the proportions: in the label of 96 by 96, a picture
// of 400 by 200 becomes 96 by 48.
void TFormVcard::showPhoto(const QByteArray& bytes)
{
    m_photo = bytes;
    QPixmap pixmap;
    if (!bytes.isEmpty() && pixmap.loadFromData(bytes))
        ImagePhoto->setPixmap(
            pixmap.scaled(ImagePhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ImagePhoto->clear();
}

bool TFormVcard::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event here, so the edit does not carry out its own double-click
    // action, selecting a word.
    if (watched == EditCompare && event->type() == QEvent::MouseButtonDblClick) {
        CompareEditDoubleClick();
        return true;
    }
    // Reacts to the release of any mouse button on the photo. An empty file name leaves the photo
    // unchanged.
    if (watched == ImagePhoto && event->type() == QEvent::MouseButtonRelease) {
        FileDialogRequest request;
        request.caption = QStringLiteral("Foto");
        request.filter = QStringLiteral("Afbeeldingen|*.jpg;*.jpeg;*.png;*.bmp");
        const QString file = CurrentUserInteraction().OpenFileName(request);
        if (!file.isEmpty())
            LoadPhoto(file);
        return true;
    }
    // Events not handled above must go on to the base class, or the watched widgets would lose
    // them.
    return QDialog::eventFilter(watched, event);
}

} // namespace tavo
