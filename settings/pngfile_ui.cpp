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

// The plugin is linked into the program, not loaded from a folder.
#define QT_STATICPLUGIN

#include <QFile>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>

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
        t_delegating = true;
        QImageReader reader(device(), "png");
        reader.setAutoDetectImageFormat(false);
        const bool ok = reader.read(image);
        t_delegating = false;
        return ok;
    }
};

} // namespace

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
