/*
 * Supplies the program's icons: a fixed table ties each collection index to a theme icon, and
 * image lists hand those icons out by position. A request runs from TImageList::Icon to
 * TSVGIconImageCollection::Icon, which installs the theme, asks it for the icon and draws a
 * lettered tile when the theme has none. Results are kept, in the collection and in the list
 * entry, so a lookup is not repeated. TDataModuleImg owns the lists, fills them in its constructor
 * and is reached through DataModuleImg while it exists. Because images are addressed by number,
 * the order of the table and of the fill steps must not change.
 */
#include "settings/imagemodule_ui.h"

#include "foundation/pathtemplates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtPlugin>

#include <array>

// The reader of PNG files by name (pngfile_ui.cpp): the icons come from
// here, so every program that shows them has it.
Q_IMPORT_PLUGIN(PngFileReaderPlugin)

namespace tavo {

namespace {

// Both texts are pointers to literals, so the whole table is a compile-time constant and no
// QString is built until a name is asked for.
struct NamedIcon
{
    // Need not be unique: "Agreement" stands at 1 and at 30.
    const char16_t* name;
    // Several entries may share one theme icon, as "Balance." and "Euro" do.
    const char16_t* themeName;
};

// The collection, by index; the forms' image indexes refer to these
// positions. Each entry names the theme icon that draws it.
constexpr std::array<NamedIcon, TSVGIconImageCollection::kCount> kIcons = {{
    {u"Add-New", u"list-add"},
    {u"Agreement", u"emblem-shared"},
    {u"Arrow-Down", u"go-down"},
    {u"Arrowhead-Down", u"go-bottom"},
    {u"Arrowhead-Up", u"go-top"},
    {u"Arrows", u"media-playlist-shuffle"},
    {u"Balance.", u"accessories-calculator"},
    {u"Bill", u"x-office-document"},
    {u"Binoculars", u"edit-find"},
    {u"Budget-Euro", u"accessories-calculator"},
    {u"Bulb", u"help-faq"},
    {u"Calendar", u"x-office-calendar"},
    {u"Calendar-week", u"appointment-new"},
    {u"Camera", u"camera-photo"},
    {u"chat", u"mail-reply-all"},
    {u"Check-Mark-filled", u"emblem-default"},
    {u"Check-Mark-open", u"object-select-symbolic"},
    {u"Close", u"window-close"},
    {u"Column-Chart", u"x-office-presentation"},
    {u"Column-fit", u"zoom-fit-best"},
    {u"Command-Reset", u"edit-undo"},
    {u"Contact-add", u"contact-new"},
    {u"Contact-delete", u"list-remove"},
    {u"Contact-edit", u"document-properties"},
    {u"Contact-export", u"document-send"},
    {u"Contact-import", u"document-open"},
    {u"Contact-Locked", u"changes-prevent"},
    {u"Contact-project-add", u"list-add"},
    {u"Contact-project-remove", u"list-remove"},
    {u"Contacts-export", u"x-office-address-book"},
    {u"Agreement", u"emblem-shared"},
    {u"CSV-Export", u"x-office-spreadsheet"},
    {u"darkmode", u"preferences-desktop-theme"},
    {u"Data-export", u"document-send"},
    {u"Data-Import", u"document-open"},
    {u"Data-Import-48x48", u"document-open"},
    {u"Delete", u"edit-delete"},
    {u"Diagram-dows", u"x-office-drawing"},
    {u"Column-Chart", u"x-office-presentation"},
    {u"Document-Find", u"edit-find"},
    {u"Document-New", u"document-new"},
    {u"Document-text", u"text-x-generic"},
    {u"Download", u"folder-download"},
    {u"Edge", u"web-browser"},
    {u"Edit", u"accessories-text-editor"},
    {u"Euro", u"accessories-calculator"},
    {u"Expert", u"preferences-system"},
    {u"Export", u"document-send"},
    {u"File-HTML", u"text-html"},
    {u"File-open", u"document-open"},
    {u"Filter-off-small", u"edit-clear"},
    {u"Filter-on-small", u"system-search"},
    {u"Folder-Open", u"folder-open"},
    {u"Globe", u"web-browser"},
    {u"Globe-arrow-down", u"network-receive"},
    {u"Globe-arrow-left", u"go-previous"},
    {u"Globe-arrow-right", u"go-next"},
    {u"Globe-arrow-right-out", u"network-transmit"},
    {u"Globe-Help", u"help-browser"},
    {u"Globe-Info", u"dialog-information"},
    {u"Globe-upload", u"network-transmit-receive"},
    {u"help-local", u"help-contents"},
    {u"House", u"go-home"},
    {u"Houses", u"user-home"},
    {u"Identity-Card", u"user-info"},
    {u"In", u"go-jump"},
    {u"key-filled", u"dialog-password"},
    {u"key-open", u"changes-allow"},
    {u"Leeg", u"text-x-generic-template"},
    {u"Library-Books", u"accessories-dictionary"},
    {u"LinkedIn", u"emblem-web"},
    {u"List63-48x48", u"format-justify-fill"},
    {u"Location", u"mark-location"},
    {u"Lock-locked", u"system-lock-screen"},
    {u"Lock-unlock", u"changes-allow"},
    {u"logodropbox", u"folder-remote"},
    {u"logoteamviewer", u"preferences-desktop-remote-desktop"},
    {u"Magic", u"starred"},
    {u"Messages-Information", u"dialog-information"},
    {u"-ondergrond", u"x-office-drawing-template"},
    {u"Paper-Plane", u"mail-send"},
    {u"Pencil", u"insert-text"},
    {u"Pictures", u"folder-pictures"},
    {u"Printer", u"printer"},
    {u"printersetup", u"document-page-setup"},
    {u"printsmal", u"document-print"},
    {u"printwijd", u"document-print-preview"},
    {u"QR-Code", u"input-dialpad"},
    {u"QRcodeRV", u"input-dialpad"},
    {u"Rating", u"semi-starred"},
    {u"RSS", u"network-wireless"},
    {u"Save", u"document-save"},
    {u"Savings", u"package-x-generic"},
    {u"Search-find", u"system-search"},
    {u"smal", u"format-justify-center"},
    {u"Spend Money", u"x-office-spreadsheet"},
    {u"Tavo-arrow-down", u"go-down"},
    {u"Tavo-arrow-down-out", u"go-bottom"},
    {u"Tavo-arrow-left", u"go-previous"},
    {u"Tavo-arrow-right", u"go-next"},
    {u"Tavo-arrow-right-out", u"go-last"},
    {u"Tavo-arrow-up", u"go-up"},
    {u"Tavo-circles", u"emblem-synchronizing"},
    {u"Tavo-circles-1", u"view-refresh"},
    {u"Tavocontact", u"x-office-address-book"},
    {u"Tavocontact-48x48", u"x-office-address-book"},
    {u"Tavofoto", u"camera-photo"},
    {u"Tavo-leeg", u"text-x-generic-template"},
    {u"Star5", u"starred"},
    {u"Synchronize", u"emblem-synchronizing"},
    {u"Task-striped", u"task-due"},
    {u"Text-Document", u"x-office-document"},
    {u"ToDoList", u"task-past-due"},
    {u"Trashcan", u"user-trash"},
    {u"TreeviewList00", u"folder"},
    {u"Twitter-Bird", u"emblem-web"},
    {u"update", u"software-update-available"},
    {u"Upload", u"send-to-symbolic"},
    {u"vcard", u"x-office-address-book"},
    {u"Wand", u"tools-check-spelling"},
    {u"wijd", u"format-justify-fill"},
    {u"Save", u"document-save"},
    {u"skype", u"call-start"},
    {u"KVK", u"network-workgroup"},
    {u"in-out", u"mail-send-receive"},
    {u"TreeviewList00", u"folder"},
    {u"TreeviewList01", u"folder-open"},
    {u"TreeviewList02", u"folder-documents"},
    {u"TreeviewList03", u"folder-download"},
    {u"TreeviewList04", u"folder-pictures"},
    {u"TreeviewList05", u"folder-publicshare"},
    {u"TreeviewList06", u"folder-remote"},
    {u"TreeviewList07", u"folder-templates"},
    {u"to-do-in", u"mail-unread"},
    {u"to-do-uit", u"mail-replied"},
    {u"to-do-vraag", u"dialog-question"},
    {u"to-do-taak", u"task-due"},
    {u"attachment", u"mail-attachment"},
    {u"share", u"emblem-shared"},
    {u"mail", u"mail-message-new"},
    {u"Cloud10Tavo", u"network-server"},
    {u"Cloud11OnedriveO", u"folder-remote"},
    {u"Cloud12OnedriveP.", u"network-workgroup"},
    {u"Cloud13GoogleDrive", u"drive-multidisk"},
    {u"Cloud14Dropbox", u"package-x-generic"},
    {u"Cloud15Stack", u"drive-removable-media"},
    {u"Cloud16Teams", u"system-users"},
    {u"Cloud17Box", u"x-package-repository"},
    {u"Cloud18Cloudx.", u"folder-publicshare"},
    {u"Cloud19Archief", u"media-tape"},
    {u"Percentage", u"accessories-calculator"},
    {u"Hamburger", u"open-menu-symbolic"},
    {u"Dots", u"view-more-symbolic"},
    {u"Tavoureninput", u"appointment-soon"},
    {u"plan", u"x-office-drawing"},
    {u"TabelSom", u"x-office-spreadsheet"},
    {u"TabelVertSom", u"x-office-spreadsheet-template"},
    {u"TabelVHsom", u"x-office-spreadsheet"},
    {u"View", u"zoom-original"},
    {u"Arrowhead-Left", u"go-first"},
    {u"Arrowhead-Right", u"go-last"},
    {u"Navigate", u"go-jump"},
    {u"collection", u"folder-saved-search"},
    {u"Archive", u"package-x-generic"},
    {u"Database", u"drive-harddisk"},
    {u"Settings", u"preferences-system"},
    {u"No-01-48x48", u"process-stop"},
    {u"Copy-Html", u"edit-copy"},
    {u"edit-copy", u"edit-copy"},
    {u"Stop", u"process-stop"},
    {u"Globe-search", u"system-search"},
    {u"splitwindow", u"view-dual-symbolic"},
    {u"computer", u"computer"},
    {u"login", u"avatar-default"},
    {u"Match", u"edit-find-replace"},
    {u"Graph", u"x-office-presentation"},
    {u"HouseHtml", u"go-home"},
    {u"HousesHtml", u"user-home"},
    {u"picturesoverview", u"image-x-generic"},
}};

// The theme names in the table are looked up in this theme; InstallIconTheme makes it the current
// one.
constexpr auto kThemeName = u"Adwaita";

// Points to the module made last and does not own it. The constructor sets it and the destructor
// clears it.
TDataModuleImg* g_module = nullptr;

// The program's own drawing for a name the theme cannot give: a rounded
// tile in a colour of the name with the name's first letter.
QIcon drawnIcon(const QString& name)
{
    // The hash only spreads the names over the colours. It is the same in every run, so a name
    // keeps its colour.
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    // Scales the first byte to a hue from 0 to 358: 128 becomes 180 and 255 becomes 358. The cast
    // is needed because char can be signed, and a negative hue is not valid.
    const QColor tile = QColor::fromHsv(static_cast<unsigned char>(hash.at(0)) * 360 / 256, 150, 170);
    // Takes the first letter or digit, so "-ondergrond" gives "O". A name without either leaves
    // this empty, and the tile is drawn blank.
    QString letter;
    for (const QChar c : name)
        if (c.isLetterOrNumber()) {
            letter = c.toUpper();
            break;
        }
    QIcon icon;
    // Each size is drawn by itself, so that the letter stays sharper than in one picture scaled
    // down.
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        // The half pixel on each side keeps the smoothed edge inside the pixmap. The corner radius
        // grows with the size: 4 pixels for a tile of 24.
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        p.setPen(Qt::white);
        QFont font = p.font();
        // Whole-number division: 10 pixels for a tile of 16 and 32 for one of 48.
        font.setPixelSize(size * 2 / 3);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
        // The painter has to release the pixmap before the icon takes it over.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Guards the direct access to kIcons. The -1 that IndexOf gives for an unknown name fails here
// too, so it leads to an empty name or icon and not to a read outside the table.
bool validIndex(int index)
{
    return index >= 0 && index < TSVGIconImageCollection::kCount;
}

} // namespace

// ---- TSVGIconImageCollection ----

QString TSVGIconImageCollection::Name(int index) const
{
    return validIndex(index) ? QString::fromUtf16(kIcons[index].name) : QString();
}

QString TSVGIconImageCollection::ThemeName(int index) const
{
    return validIndex(index) ? QString::fromUtf16(kIcons[index].themeName) : QString();
}

// Upper and lower case differ, and the first of equal names wins: "Agreement" gives 1 and never
// 30. An unknown name gives -1.
int TSVGIconImageCollection::IndexOf(const QString& name) const
{
    // Compared in place: the image module looks names up at every start.
    for (int i = 0; i < kCount; ++i)
        if (name == QStringView(kIcons[i].name))
            return i;
    return -1;
}

bool TSVGIconImageCollection::FromTheme(int index) const
{
    // Asks the theme that is current at this moment. Unlike Icon, this does not install the
    // program's theme first.
    return validIndex(index) && QIcon::hasThemeIcon(ThemeName(index));
}

QIcon TSVGIconImageCollection::Icon(int index) const
{
    if (!validIndex(index))
        return QIcon();
    // The cache gets its full size at the first valid request, because the line below takes a
    // reference to one of its places.
    if (m_icons.isEmpty())
        m_icons.resize(kCount);
    QIcon& icon = m_icons[index];
    // A null icon marks a place that has not been looked up yet.
    if (icon.isNull()) {
        // The theme has to be current before fromTheme is called, or the name would be sought in
        // another theme and the wrong result kept.
        TDataModuleImg::InstallIconTheme();
        icon = QIcon::fromTheme(ThemeName(index));
        // The theme's sizes tell without reading its image files (the
        // collection is made at every start; only the shown icons are drawn).
        if (icon.isNull() || icon.availableSizes().isEmpty())
            icon = drawnIcon(Name(index));
    }
    return icon;
}

// ---- TImageList ----

TImageList::TImageList(const QString& name, int width, int height) : Name(name), Width(width), Height(height)
{
}

QIcon TImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return QIcon();
    Entry& entry = m_entries[index];
    // A collection entry looks its icon up when first asked for: the lists
    // are filled at every start, most of their images are never shown.
    if (entry.collectionIndex >= 0 && !entry.resolved) {
        // The temporary collection and its cache are gone after this line; the entry itself keeps
        // the icon from here on.
        entry.icon = TSVGIconImageCollection().Icon(entry.collectionIndex);
        // Set apart from the icon, so the entry is looked up once, whatever came back.
        entry.resolved = true;
    }
    return entry.icon;
}

QPixmap TImageList::Pixmap(int index, bool enabled) const
{
    const QIcon icon = Icon(index);
    if (icon.isNull())
        return QPixmap();
    // The list's size is a request: QIcon may return a smaller pixmap when it has no larger image.
    // For the disabled state Qt derives a picture from the normal one if the icon brings none.
    return icon.pixmap(QSize(Width, Height), enabled ? QIcon::Normal : QIcon::Disabled);
}

int TImageList::CollectionIndex(int index) const
{
    // An icon given to Add has -1 here, the same answer as for a position outside the list.
    return index >= 0 && index < Count() ? m_entries[index].collectionIndex : -1;
}

void TImageList::Add(const QIcon& icon)
{
    // The icon is already there, so the entry is marked as resolved and Icon returns it without a
    // lookup.
    m_entries.append(Entry{icon, -1, true});
    // Goes up with each Add, AddFromCollection and Clear, so a changed number shows that the
    // entries may differ.
    ++m_changes;
}

// An index outside the collection still takes a place, as an empty and resolved entry. A name that
// IndexOf does not find therefore leaves a blank image, and the images after it keep their
// positions.
void TImageList::AddFromCollection(const TSVGIconImageCollection& collection, int collectionIndex)
{
    // Every collection gives the same icon for an index (it only remembers
    // what it looked up), so the entry keeps the index alone.
    if (collectionIndex >= 0 && collectionIndex < collection.Count())
        m_entries.append(Entry{QIcon(), collectionIndex, false});
    else
        m_entries.append(Entry{QIcon(), collectionIndex, true});
    ++m_changes;
}

void TImageList::Clear()
{
    m_entries.clear();
    ++m_changes;
}

QIcon ThemeIconOr(const QString& name, QStyle::StandardPixmap fallback, const QStyle* style)
{
    QIcon icon = QIcon::fromTheme(name);
    // Without a style there is nothing to fall back on, and the caller gets a null icon when the
    // theme lacks the name.
    if (icon.isNull() && style)
        icon = style->standardIcon(fallback);
    return icon;
}

// ---- TDataModuleImg ----

TDataModuleImg* DataModuleImg()
{
    // Null before the first module is made and after the current one is destroyed, so callers have
    // to allow for that.
    return g_module;
}

void TDataModuleImg::PrepareIconTheme()
{
    InstallIconTheme();
    // Any name of the theme will do: the index is read once per run.
    QIcon::fromTheme(TSVGIconImageCollection().ThemeName(0));
}

void TDataModuleImg::InstallIconTheme()
{
    // Once per run, unless someone set another theme since: every icon of
    // the collection asks, and the folders are looked up each time.
    static bool installed = false;
    // The name is compared as well, so a theme set by other code is replaced at the next call.
    if (installed && QIcon::themeName() == QString::fromUtf16(kThemeName))
        return;
    installed = true;
    // Starts from the paths Qt already has and adds the two system folders behind them, each only
    // when it exists and is not listed yet. Earlier paths thus keep their precedence.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         {QStringLiteral("/usr/share/icons"), QStringLiteral("/usr/local/share/icons")})
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths << folder;
    // Set only when something was added, since Qt drops the theme data it has loaded when the
    // paths are set.
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
    const QString theme = QString::fromUtf16(kThemeName);
    if (QIcon::themeName() != theme)
        QIcon::setThemeName(theme);
    // A fallback theme that is already set is left alone.
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

TDataModuleImg::TDataModuleImg(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModuleImg"));
    InstallIconTheme();

    ImageListDocs16.Masked = false;
    TopSmallImages24.ColorDepth = 24;
    ImageList24.Masked = false;
    LargeImages32.Masked = false;
    ImageListDocs32.Masked = false;
    ilGFX16.ColorDepth = 32;
    ilGFX32.ColorDepth = 32;
    VirtualImageList16.GrayscaleDisabled = true;

    const TSVGIconImageCollection& c = SVGIconImageCollection24;
    // These five lists take the whole collection in order, so a position in them equals the
    // collection index.
    for (TImageList* list : {&VirtualImageList16, &VirtualImageList24, &VirtualImageList32,
                             &VirtualImageListDocs32, &VirtualImageListLodra})
        FillFromCollection(*list);
    // The cloud icons go in twice, one full round after the other. With n clouds, positions i and
    // n + i show the same icon.
    for (TImageList* list : {&VirtualimageListDocs16, &VirtualimageListDocs24, &VirtualImageListNav})
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < TSVGIconImageCollection::kCloudCount; ++i)
                list->AddFromCollection(c, TSVGIconImageCollection::kFirstCloud + i);
    // These follow the two rounds of clouds, so with n clouds "computer" is at 2n and
    // "Filter-off-small" at 2n + 5. A new name belongs at the end, or the later positions shift.
    for (const char* name : {"computer", "Globe", "RSS", "key-open", "key-filled", "Filter-off-small"})
        VirtualImageListNav.AddFromCollection(c, c.IndexOf(QString::fromLatin1(name)));
    // Fixes position 0 for the single house and position 1 for the houses.
    VirtualImageListplan16.AddFromCollection(c, c.IndexOf(QStringLiteral("HouseHtml")));
    VirtualImageListplan16.AddFromCollection(c, c.IndexOf(QStringLiteral("HousesHtml")));

    // Set after the lists are filled, so DataModuleImg does not hand out a module with half its
    // images. A second module takes the place of the first.
    g_module = this;
    DataModuleCreate();
}

TDataModuleImg::~TDataModuleImg()
{
    // A newer module may have taken the place since; destroying the older one must not clear its
    // pointer.
    if (g_module == this)
        g_module = nullptr;
}

void TDataModuleImg::DataModuleCreate()
{
    FUpdating = false;
}

QList<TImageList*> TDataModuleImg::ImageLists()
{
    // The pointers refer to members of this module: they are valid as long as it lives and must
    // not be deleted.
    return {&ImageListNavigationPane24,
            &TopSmallImages16,
            &ImageListNav16,
            &ImageListDocs16,
            &ImageListCheck16,
            &ImageListPagecontrolMain,
            &LargeImages16Oud,
            &ImageListVTnav,
            &ImageListAdres16,
            &ImageListLodra1,
            &TopSmallImages24,
            &ImageList24,
            &LargeImages32,
            &ImageListDocs32,
            &ilGFX16,
            &ilGFX32,
            &VirtualImageList16,
            &VirtualImageList24,
            &VirtualImageList32,
            &VirtualImageListDocs32,
            &VirtualImageListLodra,
            &VirtualimageListDocs16,
            &VirtualimageListDocs24,
            &VirtualImageListNav,
            &VirtualImageListplan16,
            &VirtualImageListPlan24};
}

void TDataModuleImg::FillFromCollection(TImageList& list)
{
    // Adds behind what the list already holds. A list that is filled again has to be cleared
    // first, or position and collection index no longer agree.
    for (int i = 0; i < SVGIconImageCollection24.Count(); ++i)
        list.AddFromCollection(SVGIconImageCollection24, i);
}

void TDataModuleImg::UpdateGUI(bool UpdateIcons)
{
    // A call that arrives while an update is running, for instance from something that reacts to a
    // list change, ends here and does not start a second rebuild.
    if (FUpdating)
        return;
    FUpdating = true;
    if (UpdateIcons) {
        // Only these three lists are rebuilt. Their new entries are unresolved, so each icon is
        // looked up again when it is next asked for.
        for (TImageList* list : {&VirtualImageList32, &VirtualImageList24, &VirtualImageListLodra}) {
            list->BeginUpdate();
            try {
                list->Clear();
                FillFromCollection(*list);
            } catch (...) {
                // Closes the BeginUpdate of this list and frees the flag before the error goes on.
                // If FUpdating stayed true, every later call would return at once.
                list->EndUpdate();
                FUpdating = false;
                throw;
            }
            list->EndUpdate();
        }
    }
    FUpdating = false;
}

QString TDataModuleImg::ExportFolder()
{
    return QDir(GetTempDir()).filePath(QStringLiteral("dmTavoImg"));
}

void TDataModuleImg::ImagelistExportToDir(const TImageList& list, const QString& folder)
{
    Q_UNUSED(folder);
    const QString target = ExportFolder();
    // mkpath also succeeds when the folder is already there. If it cannot be made, the export ends
    // without a message.
    if (!QDir().mkpath(target))
        return;
    for (int i = 0; i < list.Count(); ++i) {
        // This format has no transparency, so the white fill becomes the background of the icon.
        // An empty image gives a plain white bitmap.
        QImage bitmap(list.Width, list.Height, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        {
            // The braces end the painter before the bitmap is saved, so all drawing is finished by
            // then.
            QPainter p(&bitmap);
            // Asking for the icon resolves its entry, so an export looks up every image of the
            // list.
            list.Icon(i).paint(&p, bitmap.rect());
        }
        // The position is padded to two digits, which keeps the files in order up to 99: 7 becomes
        // "07", while 123 stays "123".
        const QString name = QStringLiteral("%1 %2.bmp").arg(list.Name).arg(i, 2, 10, QLatin1Char('0'));
        // The first file that cannot be written ends the export; the files before it stay in the
        // folder.
        if (!bitmap.save(QDir(target).filePath(name), "BMP"))
            return;
    }
}

} // namespace tavo
