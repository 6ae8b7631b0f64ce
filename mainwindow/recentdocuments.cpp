/*
 * Records the use of a document in the desktop's list of recently used files, an XBEL bookmark
 * file shared with other programs. AddToRecentDocuments copies the existing list token by token
 * into memory, leaves out the document's old entry, and has writeEntry add a new one just before
 * the root closes. The disk is touched only after the whole list was read without error, so a list
 * that cannot be read or parsed stays as it was.
 */
#include "mainwindow/recentdocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tavo {

namespace {

// Readers match XML names by these exact texts and not by the prefix, so a changed character makes
// the entries unknown to them.
const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// Expects to be inside an open xbel element on which both namespaces are declared.
void writeEntry(QXmlStreamWriter& xml, const QString& href, const QString& mime, const QString& application,
                const QString& stamp, const QString& added, int count)
{
    xml.writeStartElement(QStringLiteral("bookmark"));
    xml.writeAttribute(QStringLiteral("href"), href);
    xml.writeAttribute(QStringLiteral("added"), added);
    xml.writeAttribute(QStringLiteral("modified"), stamp);
    xml.writeAttribute(QStringLiteral("visited"), stamp);
    xml.writeStartElement(QStringLiteral("info"));
    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    // Attributes written after writeEmptyElement still belong to that element, until the next
    // element starts. The order of these calls therefore decides where an attribute ends up.
    xml.writeEmptyElement(kMimeNs, QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), mime);
    xml.writeStartElement(kBookmarkNs, QStringLiteral("applications"));
    xml.writeEmptyElement(kBookmarkNs, QStringLiteral("application"));
    xml.writeAttribute(QStringLiteral("name"), application);
    // The single quotes are part of the value: "tavo" gives 'tavo %u'.
    xml.writeAttribute(QStringLiteral("exec"), QStringLiteral("'%1 %u'").arg(application));
    xml.writeAttribute(QStringLiteral("modified"), stamp);
    xml.writeAttribute(QStringLiteral("count"), QString::number(count));
    xml.writeEndElement(); // applications
    xml.writeEndElement(); // metadata
    xml.writeEndElement(); // info
    xml.writeEndElement(); // bookmark
}

} // namespace

QString RecentDocumentsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

bool AddToRecentDocuments(const QString& localFile, const QString& application, const QString& listFile,
                          const QDateTime& when)
{
    const QString href =
        QUrl::fromLocalFile(QFileInfo(localFile).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // The literal 000 after the milliseconds fills the fraction up to six digits, as in
    // 12:00:00.123000Z.
    const QString stamp = when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
    const QString mime = QMimeDatabase().mimeTypeForFile(localFile).name();

    QByteArray old;
    if (QFile::exists(listFile)) {
        QFile in(listFile);
        // An existing list that cannot be opened is a failure. Going on as if it were empty would
        // replace everybody's entries with this one.
        if (!in.open(QIODevice::ReadOnly))
            return false;
        old = in.readAll();
    }

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    QString added = stamp;
    int count = 1;
    if (old.trimmed().isEmpty()) {
        xml.writeStartDocument();
        xml.writeNamespace(kBookmarkNs, QStringLiteral("bookmark"));
        xml.writeNamespace(kMimeNs, QStringLiteral("mime"));
        xml.writeStartElement(QStringLiteral("xbel"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        writeEntry(xml, href, mime, application, stamp, added, count);
        xml.writeEndElement();
        xml.writeEndDocument();
    } else {
        // Every entry is copied as it is, but the file's own: that one is
        // written anew at the end, keeping when it was first added and
        // counting this use.
        QXmlStreamReader reader(old);
        // Number of open elements: 1 inside xbel, 2 inside a bookmark directly under it. A
        // bookmark nested deeper is copied like the rest.
        int depth = 0;
        bool wroteOurs = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                ++depth;
                if (depth == 2 && reader.name() == QLatin1String("bookmark") &&
                    reader.attributes().value(QStringLiteral("href")) == href) {
                    if (const auto first = reader.attributes().value(QStringLiteral("added"));
                        !first.isEmpty())
                        added = first.toString();
                    // Skip the old entry, reading its use count on the way.
                    int inner = 1;
                    // Reads up to the entry's own end tag, where inner falls from 1 to 0. A count
                    // of 4 for this application becomes 5; without a record for it, count stays 1.
                    while (inner > 0 && !reader.atEnd()) {
                        reader.readNext();
                        if (reader.isStartElement()) {
                            ++inner;
                            if (reader.name() == QLatin1String("application") &&
                                reader.attributes().value(QStringLiteral("name")) == application)
                                count = reader.attributes().value(QStringLiteral("count")).toInt() + 1;
                        } else if (reader.isEndElement()) {
                            --inner;
                        }
                    }
                    // The end tag was consumed by the skip, so the level added for the start tag
                    // is taken back here.
                    --depth;
                    continue;
                }
            } else if (reader.isEndElement()) {
                if (depth == 1 && reader.name() == QLatin1String("xbel")) {
                    // Written before the closing xbel tag is copied, which keeps the new entry
                    // inside the root.
                    writeEntry(xml, href, mime, application, stamp, added, count);
                    wroteOurs = true;
                }
                --depth;
            }
            if (reader.tokenType() == QXmlStreamReader::Characters && reader.isWhitespace())
                continue; // the writer lays the file out again
            xml.writeCurrentToken(reader);
        }
        // A damaged list, or one without an xbel root, ends here before anything is written to
        // disk.
        if (reader.hasError() || !wroteOurs)
            return false;
    }

    QDir().mkpath(QFileInfo(listFile).absolutePath());
    // The new list replaces the old one only at commit, so other programs do not meet a
    // half-written file.
    QSaveFile file(listFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(out);
    return file.commit();
}

} // namespace tavo
