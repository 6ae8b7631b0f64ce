/*
 * Sorts a document's files into one address per kind of video or image and puts these into a page
 * template. VideoContainerPage takes the TVideoSources that VideoSourcesOf fills, where an empty
 * string means that there is no such file.
 */
#include "webportal/videopages.h"

#include "foundation/html.h"

#include <QFileInfo>

namespace tavo {

TVideoSources VideoSourcesOf(const QStringList& files, const std::function<QString(const QString&)>& url)
{
    TVideoSources sources;
    for (const QString& file : files) {
        // For the suffix only; `url` gets the file as it came.
        const QString name = QString(file).replace(u'\\', u'/');
        const QString ext = QFileInfo(name).suffix().toLower();
        QString* slot = nullptr;
        if (ext == QLatin1String("mp4"))
            slot = &sources.mp4;
        else if (ext == QLatin1String("ogv"))
            slot = &sources.ogv;
        else if (ext == QLatin1String("webm"))
            slot = &sources.webm;
        else if (ext == QLatin1String("png") || ext == QLatin1String("gif") || ext == QLatin1String("jpg"))
            slot = &sources.img;
        // A later file of the same kind overwrites the earlier one, and other extensions are
        // skipped. Without a `url` function the file name itself serves as the address.
        if (slot)
            *slot = url ? url(file) : file;
    }
    return sources;
}

QString VideoContainerPage(const QString& templateText, const QString& subject, const TVideoSources& sources)
{
    // Both values go into one arg() call: with two calls a "%2F" in the address would be taken for
    // the second placeholder.
    auto source = [](const QString& address, const char* type) {
        return address.isEmpty() ? QString()
                                 : QStringLiteral("<source src=\"%1\" type=\"%2\">")
                                       .arg(HtmlEscape(address), QLatin1String(type));
    };
    QString page = templateText;
    if (!sources.mp4.isEmpty())
        page.replace(QStringLiteral("#LINK-MP4#"), HtmlEscape(sources.mp4));
    page.replace(QStringLiteral("#VIDEOLINK-MP4#"), source(sources.mp4, "video/mp4"));
    page.replace(QStringLiteral("#VIDEOLINK-OGV#"), source(sources.ogv, "video/ogg"));
    page.replace(QStringLiteral("#VIDEOLINK-WEBM#"), source(sources.webm, "video/webm"));
    if (!sources.img.isEmpty())
        page.replace(QStringLiteral("#LINK-IMG#"), HtmlEscape(sources.img));
    // The subject last: a subject is never searched for placeholders.
    page.replace(QStringLiteral("#TITLE#"), HtmlEscape(subject));
    return page;
}

} // namespace tavo
