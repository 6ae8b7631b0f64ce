/*
 * Edits the publication settings of one project: two pictures, three texts and four groups of
 * choices. SetFolders determines where the files are, FormShow loads pictures and ini values into
 * the fields, and FormClose, reached through done, writes them back when the dialog is accepted.
 * The values travel through ThisPubl of the settings in both directions. FormShow must be called
 * before exec, as showing the window by itself only redraws the pictures. Each picture has its own
 * changed mark, and accepting writes only the marked ones.
 */
#include "webportal/formpubl_ui.h"

#include "foundation/formplacement_ui.h"

#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/tavopubl.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tavo {

namespace {

// The project's folder and the temporary HTML folder both use these names. Whatever format the
// user opened, accepting writes to these names and therefore as JPEG.
const char kLogoName[] = "projectlogo.jpg";
const char kPanoramaName[] = "panorama.jpg";
const QString kPictureHint = QStringLiteral("Afbeeldingen <rechtermuisknop> voor wijzigingen");
const QString kPictureFilter = QStringLiteral(
    "Afbeeldingen (*.jpg *.jpeg *.png *.bmp *.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif|Alle bestanden|*.*");

// The values are the row numbers of the table in StatusText, so the order here and there has to
// stay the same.
enum Group { StartPage, Sitemap, MenuItems, Lock };

QString withDelimiter(const QString& folder)
{
    return WithTrailingDelimiter(folder, folder.contains(u'\\') ? u'\\' : u'/');
}

// Takes the folder from the full name of the ini file and keeps the delimiter at its end. The
// later of the two kinds counts: in a\b/c.ini they stand at 1 and 3, so the first four characters,
// a\b/, remain. With neither present both searches give -1 and the result is empty.
QString currentPublFolder(const TProgramSettings& settings)
{
    const QString ini = TTavoPubl::DefaultFilename(TPaths(settings));
    const qsizetype cut = std::max(ini.lastIndexOf(u'\\'), ini.lastIndexOf(u'/'));
    return cut < 0 ? QString() : ini.left(cut + 1);
}

} // namespace

TFormPubl::TFormPubl(TProgramSettings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("FormPubl"));
    setWindowTitle(QStringLiteral("Publicatie instellingen"));
    resize(1122, 692);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("PanelLeft"));
    // The left column keeps its width, so widening the window benefits the panorama alone.
    left->setFixedWidth(200);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    PrLogo = new QLabel(left);
    PrLogo->setObjectName(QStringLiteral("PrLogo"));
    PrLogo->setToolTip(QStringLiteral("Logo voor Projectoverzicht  (.jpg)"));
    PrLogo->setFixedHeight(198);
    PrLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PrLogo->setFrameShape(QFrame::StyledPanel);
    leftLayout->addWidget(PrLogo);

    // Each call appends its field to the left column, so the order of the calls is the order on
    // screen.
    const auto edit = [left, leftLayout](const char* name, const char* hint, const char* placeholder) {
        auto* e = new QLineEdit(left);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QString::fromUtf8(hint));
        e->setPlaceholderText(QString::fromUtf8(placeholder));
        leftLayout->addWidget(e);
        return e;
    };
    EditTitle = edit("EditTitle", "1. Titel van dit Project", "Project Titel");
    EditSubtitle = edit("EditSubtitle", "2. Subtitel van dit Project", "Project Subtitel");
    EditCustomerWebsite =
        edit("EditCustomerWebsite", "Projectlogo link naar webpagina", "<Link naar website (klant)>");

    GroupStartpage = addGroup(left, QStringLiteral("GroupStartpage"), QStringLiteral("Startpagina"),
                              QStringLiteral("Layout startpagina"),
                              {QStringLiteral("niet bijwerken"), QStringLiteral("Zijmenu"),
                               QStringLiteral("Home pagina"), QStringLiteral("Voorpagina")},
                              StartPage);
    GroupSitemap = addGroup(left, QStringLiteral("GroupSitemap"), QStringLiteral("Sitemap"),
                            QStringLiteral("Sitemap items"),
                            {QStringLiteral("niet bijwerken"), QStringLiteral("Geselecteerde Items"),
                             QStringLiteral("Gecheckte Items"), QStringLiteral("Alle Items")},
                            Sitemap);
    GroupMenuItems = addGroup(left, QStringLiteral("GroupMenuItems"), QStringLiteral("Menuitems"),
                              QStringLiteral("Menu items"),
                              {QStringLiteral("Niet bijwerken"), QStringLiteral("Geselecteerde Items"),
                               QStringLiteral("Gecheckte Items"), QStringLiteral("Alle Items")},
                              MenuItems);
    // Two items only, which is why this group's row in the StatusText table ends in two null
    // entries.
    GroupLock = addGroup(left, QStringLiteral("GroupLock"), QStringLiteral("Vergrendelen"), QString(),
                         {QStringLiteral("Niet bijwerken"), QStringLiteral("Opnieuw vergrendelen")}, Lock);
    leftLayout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Update"), left);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuleren"), left);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    leftLayout->addLayout(buttons);
    // Both buttons end in the overridden done, which calls FormClose before the dialog may close.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    body->addWidget(left);

    Panorama = new QLabel(this);
    Panorama->setObjectName(QStringLiteral("Panorama"));
    Panorama->setToolTip(QStringLiteral("Panorama Voorpagina"));
    Panorama->setAlignment(Qt::AlignCenter);
    Panorama->setFrameShape(QFrame::StyledPanel);
    // A label with a pixmap normally asks for at least the pixmap's size. With this minimum and
    // the ignored size policy the window can be made smaller again, and a large panorama does not
    // push it wider.
    Panorama->setMinimumSize(1, 1);
    Panorama->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    body->addWidget(Panorama, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(kPictureHint);
    outer->addWidget(StatusBar1);

    const auto action = [this](const char* name, const char* text, const char* key, auto slot) {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(key)));
        // The logo and the panorama both use Ctrl+O and Ctrl+S. Limiting each shortcut to the
        // widget with the focus keeps them apart; window-wide they would be ambiguous and Qt would
        // trigger neither action.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    DlgPanoramaOpen =
        action("DlgPanoramaOpen", "Panorama Openen...", "Ctrl+O", [this] { openPicture(false); });
    DlgPanoramaSave = action("DlgPanoramaSave", "Panorama Opslaan", "Ctrl+S", [this] { savePicture(false); });
    DlgPrLogoOpen = action("DlgPrLogoOpen", "Projectlogo Openen...", "Ctrl+O", [this] { openPicture(true); });
    DlgPrLogoSave =
        action("DlgPrLogoSave", "Projectlogo Opslaan...", "Ctrl+S", [this] { savePicture(true); });
    for (QLabel* picture : {PrLogo, Panorama}) {
        picture->setContextMenuPolicy(Qt::ActionsContextMenu);
        // A label takes no focus by default, and without focus its shortcuts would not work. A
        // click on the picture now selects which one Ctrl+O and Ctrl+S apply to.
        picture->setFocusPolicy(Qt::ClickFocus);
        picture->installEventFilter(this);
    }
    // Adding the actions to the label fills its context menu and also binds their shortcuts to
    // that label.
    PrLogo->addActions({DlgPrLogoOpen, DlgPrLogoSave});
    Panorama->addActions({DlgPanoramaOpen, DlgPanoramaSave});

    // Empty arguments select the folders that follow from the settings. A caller may still set
    // others, as long as that happens before FormShow.
    SetFolders(QString(), QString());
}

// Makes a titled box of radio buttons and appends it to the parent's layout, which must therefore
// already exist. The button group is a child of the box and is deleted with it.
QButtonGroup* TFormPubl::addGroup(QWidget* parent, const QString& objectName, const QString& caption,
                                  const QString& hint, const QStringList& items, int groupNumber)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(objectName);
    box->setToolTip(hint);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(box);
    group->setObjectName(objectName + QStringLiteral("Buttons"));
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i), box);
        radio->setObjectName(objectName + QString::number(i));
        // The position in the list becomes the button's id, and FormClose stores that id as the
        // setting. Reordering the items would change the meaning of numbers already saved.
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // idClicked comes from clicks and not from setChecked, so filling the form in FormShow leaves
    // the hint in the status bar. StatusBar1 is made after the groups; that works because the
    // member is only looked up at the moment of the click.
    connect(group, &QButtonGroup::idClicked, this,
            [this, groupNumber](int id) { StatusBar1->showMessage(StatusText(groupNumber, id)); });
    parent->layout()->addWidget(box);
    return group;
}

QString TFormPubl::StatusText(int group, int index)
{
    static const char* const texts[4][4] = {
        {"Startpagina: niet bijwerken", "Startpagina: Alleen van geselecteerde items",
         "Startpagina: Homepage", "Startpagina: Voorpagina maken op basis van Sjabloon (#BS4index.html)"},
        {"Sitemap: niet bijwerken", "Sitemap: alleen van geselecteerde items", "Sitemap: van gecheckte items",
         "Sitemap: van alle items"},
        {"Inhoud: niet bijwerken", "Inhoud: alleen van geselecteerde menuitems",
         "Inhoud: van gecheckte menuitems", "Inhoud: van alle menuitems bijwerken"},
        {"Site: niet vergrendelen",
         "Site Vergrendelen: alleen nog toegang voor aangegeven contacten-menuitems", nullptr, nullptr},
    };
    // The ranges are tested before the table is read. Group 1 with index 2 gives "Sitemap: van
    // gecheckte items"; group 3 with index 2 lies within the table but meets a null entry and
    // gives an empty text.
    if (group < 0 || group > 3 || index < 0 || index > 3 || !texts[group][index])
        return {};
    return QString::fromUtf8(texts[group][index]);
}

// Gives -1 when no button is checked. SetGroupIndex accepts that value and again leaves none
// chosen, so the empty state survives being stored and loaded.
int TFormPubl::GroupIndex(const QButtonGroup* group)
{
    return group->checkedId();
}

void TFormPubl::SetGroupIndex(QButtonGroup* group, int index)
{
    if (QAbstractButton* b = group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An index outside the items leaves none chosen.
    group->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is off
    // during this loop and restored after it.
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// The two arguments fall back on the settings independently of each other. Nothing is loaded here;
// pictures already on screen stay until the next FormShow.
void TFormPubl::SetFolders(const QString& publFolder, const QString& tempHtmlFolder)
{
    m_publFolder = withDelimiter(publFolder.isEmpty() ? currentPublFolder(m_settings) : publFolder);
    m_tempHtmlFolder =
        withDelimiter(tempHtmlFolder.isEmpty() ? TPaths(m_settings).GetTempHtmlRoot() : tempHtmlFolder);
}

// An empty name stands for having no publication folder. Loading a picture and writing one on
// accept both test for that and skip their work.
QString TFormPubl::LogoFileName() const
{
    return m_publFolder.isEmpty() ? QString() : m_publFolder + QString::fromLatin1(kLogoName);
}

QString TFormPubl::PanoramaFileName() const
{
    return m_publFolder.isEmpty() ? QString() : m_publFolder + QString::fromLatin1(kPanoramaName);
}

QString TFormPubl::iniFileName() const
{
    return m_publFolder.isEmpty() ? QString() : m_publFolder + QString::fromLatin1(kPublIniName);
}

void TFormPubl::loadProjectPicture(bool logo)
{
    const QString target = logo ? LogoFileName() : PanoramaFileName();
    // A reference to the member itself, so the read further down lands directly in m_logo or
    // m_panorama.
    QImage& image = logo ? m_logo : m_panorama;
    if (target.isEmpty())
        return;
    // A project without its own picture starts from the one of the
    // temporary HTML folder; a picture the project has is never replaced.
    const QString local = LocalPath(target);
    if (!QFileInfo::exists(local) && !m_tempHtmlFolder.isEmpty()) {
        const QString source =
            LocalPath(m_tempHtmlFolder + QString::fromLatin1(logo ? kLogoName : kPanoramaName));
        // The copy is made while loading, so it stays in the project's folder even when the dialog
        // is cancelled afterwards.
        if (QFileInfo::exists(source))
            QFile::copy(source, local);
    }
    // Tested again, because there may have been no source or the copy may have failed. In that
    // case the image and its mark are left untouched.
    if (QFileInfo::exists(local)) {
        QImageReader reader(local);
        reader.setDecideFormatFromContent(true);
        // An unreadable file gives a null image, which showPictures presents as "(geen
        // afbeelding)". The mark is cleared because the picture now comes from the project's own
        // file.
        image = reader.read();
        (logo ? m_logoChanged : m_panoramaChanged) = false;
    }
}

void TFormPubl::showPictures()
{
    const auto show = [](QLabel* label, const QImage& image, Qt::AspectRatioMode mode) {
        if (image.isNull()) {
            label->setText(QStringLiteral("(geen afbeelding)"));
            return;
        }
        // The space inside the frame. A 1600 x 600 picture in a room of 800 x 400 is shown at 800
        // x 300, while one of 200 x 100 keeps its size.
        const QSize room = label->contentsRect().size();
        // Starts from the full picture each time, so repeated resizing does not make it blurrier
        // and a larger window brings the detail back.
        QImage shown = image;
        if (image.width() > room.width() || image.height() > room.height()) // shrink to fit only
            shown = image.scaled(room, mode, Qt::SmoothTransformation);
        label->setPixmap(QPixmap::fromImage(shown));
    };
    show(PrLogo, m_logo, Qt::KeepAspectRatio);
    show(Panorama, m_panorama, Qt::KeepAspectRatio);
}

void TFormPubl::FormShow()
{
    raise();
    activateWindow();
    // Cleared first, because loadProjectPicture leaves the image alone when there is no file; a
    // picture from an earlier call would otherwise stay on screen.
    m_logo = QImage();
    m_panorama = QImage();
    loadProjectPicture(false);
    loadProjectPicture(true);
    showPictures();
    TTavoPubl& publ = m_settings.ThisPubl;
    // Has to come before the fields are set, as they are filled from ThisPubl.
    publ.IniRead(iniFileName(), m_settings);
    EditTitle->setText(publ.PublTitle);
    EditSubtitle->setText(publ.PublSubTitle);
    EditCustomerWebsite->setText(publ.Publwebsite);
    SetGroupIndex(GroupStartpage, publ.PublMainpageIndex);
    SetGroupIndex(GroupSitemap, publ.PublSitemapIndex);
    SetGroupIndex(GroupMenuItems, publ.PublItemsIndex);
    // A stored number without a button leaves the group empty: the lock group knows 0 and 1, so a
    // 2 selects nothing, and accepting would then store -1.
    SetGroupIndex(GroupLock, publ.PublLockIndex);
}

// Replaces the picture in memory only; the project's own file is not written until the dialog is
// accepted. A cancelled choice or an unreadable file leaves both the old picture and its mark in
// place.
void TFormPubl::openPicture(bool logo)
{
    FileDialogRequest request;
    request.caption = logo ? QStringLiteral("Projectlogo Openen") : QStringLiteral("Panorama Openen");
    request.initialDir = m_publFolder;
    request.fileName = logo ? LogoFileName() : PanoramaFileName();
    request.filter = kPictureFilter;
    const QString file = CurrentUserInteraction().OpenFileName(request);
    if (file.isEmpty())
        return;
    QImageReader reader(LocalPath(file));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowMessage(
            QStringLiteral("Afbeelding kan niet worden gelezen: %1\n%2").arg(file, reader.errorString()));
        return;
    }
    (logo ? m_logo : m_panorama) = image;
    (logo ? m_logoChanged : m_panoramaChanged) = true;
    showPictures();
}

namespace {
// Writes the picture in the format its extension names (a ".jpg" file holds
// JPEG data); a message when that fails.
bool writePicture(const QImage& image, const QString& file)
{
    // With no picture there is nothing to write, and the result is false without a message.
    if (image.isNull())
        return false;
    if (SaveImageByExtension(image, file))
        return true;
    ShowMessage(QStringLiteral("Afbeelding kan niet worden opgeslagen: %1").arg(file));
    return false;
}
} // namespace

void TFormPubl::savePicture(bool logo)
{
    const QImage& image = logo ? m_logo : m_panorama;
    if (image.isNull())
        return;
    FileDialogRequest request;
    request.caption = logo ? QStringLiteral("Projectlogo Opslaan") : QStringLiteral("Panorama Opslaan");
    request.initialDir = m_publFolder;
    // Proposes the project's own file name, but the user may choose another name or folder.
    request.fileName = logo ? LogoFileName() : PanoramaFileName();
    request.filter = kPictureFilter;
    // Completes a name typed without an extension, on which the format written depends.
    request.defaultExt = QStringLiteral("jpg");
    const QString file = CurrentUserInteraction().SaveFileName(request);
    if (file.isEmpty())
        return;
    if (writePicture(image, file))
        (logo ? m_logoChanged : m_panoramaChanged) = false;
}

// Gives true when the dialog may close. Any result other than Accepted closes without writing
// anything here.
bool TFormPubl::FormClose(int result)
{
    if (result != QDialog::Accepted)
        return true;
    // A picture that cannot be written keeps the dialog open, so the
    // opened picture and the edits are not lost with it.
    if (m_logoChanged && !LogoFileName().isEmpty()) {
        if (!writePicture(m_logo, LogoFileName()))
            return false;
        // Cleared at once and not at the end: if the panorama then fails and the user presses
        // Update again, the logo is not written a second time.
        m_logoChanged = false;
    }
    if (m_panoramaChanged && !PanoramaFileName().isEmpty()) {
        if (!writePicture(m_panorama, PanoramaFileName()))
            return false;
        m_panoramaChanged = false;
    }
    // Reached only after the pictures are dealt with, so a failed picture leaves ThisPubl and the
    // ini file as they were.
    TTavoPubl& publ = m_settings.ThisPubl;
    publ.PublTitle = EditTitle->text();
    publ.PublSubTitle = EditSubtitle->text();
    publ.Publwebsite = EditCustomerWebsite->text();
    publ.PublMainpageIndex = GroupIndex(GroupStartpage);
    publ.PublSitemapIndex = GroupIndex(GroupSitemap);
    publ.PublItemsIndex = GroupIndex(GroupMenuItems);
    publ.PublLockIndex = GroupIndex(GroupLock);
    // Comes last, once ThisPubl holds all the values from the form.
    publ.IniWrite(iniFileName(), TPaths(m_settings));
    return true;
}

// The buttons, the Escape key and the window's close button all arrive here. Returning without
// calling the base class keeps the dialog visible and its exec running.
void TFormPubl::done(int result)
{
    if (!FormClose(result))
        return;
    QDialog::done(result);
}

bool TFormPubl::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, which is valid only for a mouse event. Only the left
    // button is handled, so a right click still reaches the label and opens its menu.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == PrLogo) {
            openPicture(true);
            return true;
        }
        if (watched == Panorama) {
            // A click on the panorama opens nothing; it brings back the hint that a message from
            // one of the groups may have replaced.
            StatusBar1->showMessage(kPictureHint);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPubl::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Makes the layout hand out the new sizes now. Without it the labels could still have their
    // old size, and the pictures would be scaled to that.
    layout()->activate();
    showPictures();
}

void TFormPubl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    layout()->activate();
    // FormShow normally runs before the window is visible, when the labels do not have their final
    // size yet, so the pictures are fitted again here.
    showPictures();
}

bool ShowPublicationSettings(TProgramSettings& settings, QWidget* parent)
{
    TFormPubl form(settings, parent);
    form.FormShow();
    // True only after FormClose has succeeded, because done holds back an accept whose picture
    // could not be written.
    return form.exec() == QDialog::Accepted;
}

} // namespace tavo
