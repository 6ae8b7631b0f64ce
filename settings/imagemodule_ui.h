#pragma once

// The program's images: the named icon collection that every form's image
// indexes refer to, the image lists drawn from it, and the older bitmap lists.
//
// The icons come from the desktop's icon theme (freedesktop names, Adwaita),
// each named icon mapped to a theme icon; a name the theme cannot give gets a
// drawing of its own, so no icon is ever empty, also on the offscreen and
// minimal platforms.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStyle>

#include <memory>

namespace tavo {

// The collection of named icons, in the fixed order the image indexes use.
class TSVGIconImageCollection
{
public:
    static constexpr int kCount = 179;

    int Count() const { return kCount; }
    // "" / -1 for an index or name outside the collection.
    QString Name(int index) const;
    QString ThemeName(int index) const;
    int IndexOf(const QString& name) const; // the first entry of that name
    // The icon of the entry; null only for an index outside the collection.
    QIcon Icon(int index) const;
    // True when the theme gives the entry's drawing (not the program's own).
    bool FromTheme(int index) const;

    static constexpr int kFirstCloud = 140; // "Cloud10Tavo" .. "Cloud19Archief"
    static constexpr int kCloudCount = 10;

private:
    mutable QList<QIcon> m_icons;
};

// An image list: images of one size, either bitmaps of its own or entries
// of the icon collection (a virtual image list).
class TImageList
{
public:
    TImageList(const QString& name, int width, int height);

    QString Name;
    int Width;
    int Height;
    bool Masked = true;
    int ColorDepth = 24;            // bits per pixel of the bitmaps
    bool GrayscaleDisabled = false; // disabled images drawn in grey

    int Count() const { return static_cast<int>(m_entries.size()); }
    QIcon Icon(int index) const; // null outside the list
    QPixmap Pixmap(int index, bool enabled = true) const;
    // The collection entry an image shows; -1 for a bitmap of the list's own.
    int CollectionIndex(int index) const;

    void Add(const QIcon& icon);
    void AddFromCollection(const TSVGIconImageCollection& collection, int collectionIndex);
    void Clear();

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate() { --m_updateCount; }
    bool Updating() const { return m_updateCount > 0; }
    // Counts every change (add, clear), so a caller can see whether a list
    // was touched.
    int ChangeCount() const { return m_changes; }

private:
    struct Entry
    {
        QIcon icon;
        int collectionIndex = -1;
        bool resolved = true; // false: a collection entry not looked up yet
    };
    mutable QList<Entry> m_entries;
    int m_updateCount = 0;
    int m_changes = 0;
};

class TDataModuleImg : public QObject
{
    Q_OBJECT
public:
    explicit TDataModuleImg(QObject* parent = nullptr);
    ~TDataModuleImg() override;

    // Refills the collection's image lists of 32 and 24 pixels and the
    // Lodra list from the collection when UpdateIcons is set; does nothing
    // while a refill runs.
    void UpdateGUI(bool UpdateIcons);

    // Saves the images of the list as bitmaps "<list name> <nn>.bmp" into
    // the folder "dmTavoImg" of the temporary folder (the folder argument is
    // not used). Errors end the export without a message.
    void ImagelistExportToDir(const TImageList& list, const QString& folder);
    // The folder ImagelistExportToDir writes to.
    static QString ExportFolder();

    // Points the icon lookup at the desktop's icon theme. Safe to call more
    // than once.
    static void InstallIconTheme();
    // The same, and the theme's index read, as the first icon asked of the
    // theme would: it needs no fonts, so a start can have it done while it
    // waits for the font configuration.
    static void PrepareIconTheme();

    bool FUpdating = false;

    TSVGIconImageCollection SVGIconImageCollection24;

    // The older bitmap lists.
    TImageList ImageListNavigationPane24{QStringLiteral("ImageListNavigationPane24"), 16, 16};
    TImageList TopSmallImages16{QStringLiteral("TopSmallImages16"), 16, 16};
    TImageList ImageListNav16{QStringLiteral("ImageListNav16"), 16, 16};
    TImageList ImageListDocs16{QStringLiteral("ImageListDocs16"), 16, 16};
    TImageList ImageListCheck16{QStringLiteral("ImageListCheck16"), 16, 16};
    TImageList ImageListPagecontrolMain{QStringLiteral("ImageListPagecontrolMain"), 16, 16};
    TImageList LargeImages16Oud{QStringLiteral("LargeImages16Oud"), 16, 16};
    TImageList ImageListVTnav{QStringLiteral("ImageListVTnav"), 16, 16};
    TImageList ImageListAdres16{QStringLiteral("ImageListAdres16"), 16, 16};
    TImageList ImageListLodra1{QStringLiteral("ImageListLodra1"), 16, 16};
    TImageList TopSmallImages24{QStringLiteral("TopSmallImages24"), 24, 24};
    TImageList ImageList24{QStringLiteral("ImageList24"), 24, 24};
    TImageList LargeImages32{QStringLiteral("LargeImages32"), 32, 32};
    TImageList ImageListDocs32{QStringLiteral("ImageListDocs32"), 32, 32};
    TImageList ilGFX16{QStringLiteral("ilGFX16"), 16, 16};
    TImageList ilGFX32{QStringLiteral("ilGFX32"), 32, 32};

    // Lists over the whole collection, in collection order.
    TImageList VirtualImageList16{QStringLiteral("VirtualImageList16"), 16, 16};
    TImageList VirtualImageList24{QStringLiteral("VirtualImageList24"), 24, 24};
    TImageList VirtualImageList32{QStringLiteral("VirtualImageList32"), 32, 32};
    TImageList VirtualImageListDocs32{QStringLiteral("VirtualImageListDocs32"), 32, 32};
    TImageList VirtualImageListLodra{QStringLiteral("VirtualImageListLodra"), 24, 24};

    // The cloud lists: the ten cloud icons twice; a cloud's image index
    // (10 to 19) picks from the second half.
    TImageList VirtualimageListDocs16{QStringLiteral("VirtualimageListDocs16"), 16, 16};
    TImageList VirtualimageListDocs24{QStringLiteral("VirtualimageListDocs24"), 24, 24};
    // The cloud icons twice, then computer, Globe, RSS, key-open, key-filled
    // and Filter-off-small.
    TImageList VirtualImageListNav{QStringLiteral("VirtualImageListNav"), 16, 16};
    TImageList VirtualImageListplan16{QStringLiteral("VirtualImageListplan16"), 16, 16};
    TImageList VirtualImageListPlan24{QStringLiteral("VirtualImageListPlan24"), 24, 24};

    // Every list of the module.
    QList<TImageList*> ImageLists();

private:
    void DataModuleCreate();
    void FillFromCollection(TImageList& list);
};

// The image module of the run; nullptr before it is created and after it is
// freed.
TDataModuleImg* DataModuleImg();

// The theme's icon of the name, else the style's picture. The style is asked
// only when the theme lacks the name: its own theme look-ups use names the
// installed theme does not have, and each miss reads the fallback theme.
QIcon ThemeIconOr(const QString& name, QStyle::StandardPixmap fallback, const QStyle* style);

} // namespace tavo
