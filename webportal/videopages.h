#pragma once

// Video container pages: a page from the template "#videointrosmall.html" or
// "#videointrolarge.html" of the web templates folder holding the sources of
// a document's videos (MP4, Ogg, WebM) and a still image, each the address
// of the document's published copy.

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

struct TVideoSources
{
    QString mp4;
    QString ogv;
    QString webm;
    QString img; // the last image file wins
};

// The sources among the files by their extension (ignoring case); `url`
// gives the published address of a file.
TVideoSources VideoSourcesOf(const QStringList& files,
                             const std::function<QString(const QString& file)>& url);

// The template with "#TITLE#" the subject, "#LINK-MP4#" and "#LINK-IMG#" the
// addresses (left as they are without such a file) and "#VIDEOLINK-MP4#",
// "#VIDEOLINK-OGV#", "#VIDEOLINK-WEBM#" one <source> line each (taken out
// without such a file). Texts and addresses are escaped.
QString VideoContainerPage(const QString& templateText, const QString& subject, const TVideoSources& sources);

} // namespace tavo
