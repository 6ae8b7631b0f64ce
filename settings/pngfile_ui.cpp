// An image reader, built into the program, for the PNG files of icons.
//
// Qt reads an icon's file (a theme icon, a style's picture) by its name
// without naming the format. For a name ending in ".png" no installed plugin
// claims the suffix (PNG is built into Qt), so Qt asks every image plugin
// whether it reads "png", each answering no, before it takes its own reader:
// the first icon loads the GIF, ICO, JPEG and SVG plugins and their
// libraries. This reader claims the PNG files of the icon folders and of
// Qt's own pictures when they start with the PNG signature, and hands them
// to Qt's own PNG reader with the format named: the reader Qt ends with, the
// same pixels, no plugin loaded. Every other file (the user's pictures, read
// with sizes and clips of their own) goes the usual way.
//
// Every start decodes the same few theme icons (the tool bars', the grid
// navigator's, the search box's): the reader keeps the pixels it decoded in
// one file of the user's cache folder, by the icon file's path, size and last
// write time, and a later run takes them from there instead of decoding the
// file again. A file that changed is decoded anew; a cache file of another
// Qt or that cannot be read is started over.

// The plugin is linked into the program, not loaded from a folder.
#define QT_STATICPLUGIN

#include "settings/pngfile_ui.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstring>

namespace tavo {

namespace {

// Set while Qt's own reader runs for this one: it looks up the readers of
// "png" again and must not find this one.
thread_local bool t_delegating = false;

bool startsAsPng(QIODevice* device)
{
    static const QByteArray signature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
    return device && device->isReadable() && device->peek(signature.size()) == signature;
}

// A PNG file of an icon theme (the themes live in folders named "icons":
// /usr/share/icons, ~/.local/share/icons, ~/.icons) or one of Qt's pictures.
bool iconPngFile(QIODevice* device)
{
    const auto* file = qobject_cast<const QFile*>(device);
    if (!file)
        return false;
    const QString name = file->fileName();
    return name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
           (name.contains(QLatin1String("/icons/")) || name.contains(QLatin1String("/.icons/")) ||
            name.startsWith(QLatin1String(":/qt-project.org/"))) &&
           startsAsPng(device);
}

// The decoded icons of this and earlier runs. A picture may be read on any
// thread, so the table is guarded; the file is written once a burst of new
// icons is over, on the application's thread.
class TDecodedIcons
{
public:
    static TDecodedIcons& instance()
    {
        static TDecodedIcons icons;
        return icons;
    }

    bool find(const QString& key, QImage* image)
    {
        const QMutexLocker lock(&m_mutex);
        loadOnce();
        const auto found = m_images.constFind(key);
        if (found == m_images.cend())
            return false;
        *image = *found;
        return true;
    }

    void keep(const QString& key, const QImage& image)
    {
        const QMutexLocker lock(&m_mutex);
        loadOnce();
        // A theme changed over and over: the table starts over rather than grow.
        if (m_images.size() >= kMaxIcons)
            m_images.clear();
        m_images.insert(key, image);
        if (m_savePending)
            return;
        m_savePending = true;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [this] { save(); }, Qt::QueuedConnection);
        else
            m_savePending = false;
    }

    void forget()
    {
        const QMutexLocker lock(&m_mutex);
        m_images.clear();
        m_loaded = false;
    }

private:
    static constexpr qsizetype kMaxIcons = 512;
    static constexpr qint32 kMaxSide = 1024;
    static constexpr quint32 kMagic = 0x54494331; // "TIC1"

    void loadOnce()
    {
        if (m_loaded)
            return;
        m_loaded = true;
        QFile file(DecodedIconsFile());
        if (!file.open(QIODevice::ReadOnly))
            return;
        QDataStream in(&file);
        in.setVersion(QDataStream::Qt_6_4);
        quint32 magic = 0;
        QString qt;
        qint32 count = 0;
        in >> magic >> qt >> count;
        if (in.status() != QDataStream::Ok || magic != kMagic || qt != QLatin1String(qVersion()) ||
            count < 0 || count > kMaxIcons)
            return;
        QHash<QString, QImage> images;
        for (qint32 i = 0; i < count; ++i) {
            QString key;
            qint32 width = 0, height = 0, format = 0, bytesPerLine = 0, dotsX = 0, dotsY = 0;
            double ratio = 1;
            QList<QRgb> colors;
            QByteArray icc, bits;
            QStringList texts;
            in >> key >> width >> height >> format >> bytesPerLine >> colors >> icc >> dotsX >> dotsY >>
                ratio >> texts >> bits;
            if (in.status() != QDataStream::Ok || format <= QImage::Format_Invalid ||
                format >= QImage::NImageFormats || texts.size() % 2 != 0)
                return;
            // Icons: nothing large is made from a file that is not what it seems.
            if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
                return;
            QImage image(width, height, QImage::Format(format));
            if (image.isNull() || image.bytesPerLine() != bytesPerLine || bits.size() != image.sizeInBytes())
                return;
            std::memcpy(image.bits(), bits.constData(), bits.size());
            image.setColorTable(colors);
            if (!icc.isEmpty())
                image.setColorSpace(QColorSpace::fromIccProfile(icc));
            image.setDotsPerMeterX(dotsX);
            image.setDotsPerMeterY(dotsY);
            image.setDevicePixelRatio(ratio);
            for (qsizetype t = 0; t < texts.size(); t += 2)
                image.setText(texts[t], texts[t + 1]);
            images.insert(key, image);
        }
        m_images = images;
    }

    void save()
    {
        QHash<QString, QImage> images;
        {
            const QMutexLocker lock(&m_mutex);
            m_savePending = false;
            images = m_images;
        }
        const QString name = DecodedIconsFile();
        if (!QDir().mkpath(QFileInfo(name).path()))
            return;
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return;
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_4);
        out << kMagic << QString::fromLatin1(qVersion()) << qint32(images.size());
        for (auto it = images.cbegin(); it != images.cend(); ++it) {
            const QImage& image = it.value();
            QStringList texts;
            for (const QString& textKey : image.textKeys())
                texts << textKey << image.text(textKey);
            out << it.key() << qint32(image.width()) << qint32(image.height()) << qint32(image.format())
                << qint32(image.bytesPerLine()) << image.colorTable()
                << (image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray())
                << qint32(image.dotsPerMeterX()) << qint32(image.dotsPerMeterY()) << image.devicePixelRatio()
                << texts
                << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                              qsizetype(image.sizeInBytes()));
        }
        if (out.status() == QDataStream::Ok)
            file.commit();
    }

    QMutex m_mutex;
    bool m_loaded = false;
    bool m_savePending = false;
    QHash<QString, QImage> m_images;
};

// An icon file as it is now: its path, size and last write time.
QString iconKey(const QIODevice* device)
{
    const auto* file = qobject_cast<const QFile*>(device);
    if (!file)
        return QString();
    // Qt's own pictures are compiled in: their path names them.
    if (file->fileName().startsWith(QLatin1Char(':')))
        return file->fileName();
    const QFileInfo info(file->fileName());
    return info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n') +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

class PngFileHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        if (!startsAsPng(device()))
            return false;
        setFormat("png");
        return true;
    }

    bool read(QImage* image) override
    {
        const QString key = iconKey(device());
        if (!key.isEmpty() && TDecodedIcons::instance().find(key, image))
            return true;
        t_delegating = true;
        QImageReader reader(device(), "png");
        reader.setAutoDetectImageFormat(false);
        const bool ok = reader.read(image);
        t_delegating = false;
        if (ok && !key.isEmpty())
            TDecodedIcons::instance().keep(key, *image);
        return ok;
    }
};

} // namespace

QString DecodedIconsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/tavo/icon-pixels");
}

void ForgetDecodedIcons()
{
    TDecodedIcons::instance().forget();
}

class PngFileReaderPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "pngfile.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        if (t_delegating || format != "png" || !iconPngFile(device))
            return {};
        return CanRead;
    }

    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new PngFileHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

} // namespace tavo

#include "pngfile_ui.moc"
