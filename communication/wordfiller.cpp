// Filling Word templates, built as the module "tavoword.so" and loaded when
// a program first fills a template (communication/wordfill.h), so that a
// program does not load libzip and Qt Xml at its start. It takes nothing
// from the program, so any program or test can load it.

#include "communication/wordfill.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <zip.h>

#include <memory>

namespace tavo {

namespace {

const QString kMainTemplate =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml");
const QString kMainMacro = QStringLiteral("application/vnd.ms-word.template.macroEnabledTemplate.main+xml");
const QString kMainMacroDoc = QStringLiteral("application/vnd.ms-word.document.macroEnabled.main+xml");
const QString kMainDocument =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");

using Package = QList<QPair<QString, QByteArray>>; // entry name, bytes, in package order

bool readPackage(const QString& file, Package& package, QString& error)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        error = QStringLiteral("%1 is geen Word-bestand (zip %2)").arg(file).arg(code);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* entry = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!entry || zip_fread(entry, bytes.data(), st.size) != zip_int64_t(st.size)) {
            if (entry)
                zip_fclose(entry);
            zip_close(zip);
            error = QStringLiteral("%1 is niet te lezen").arg(file);
            return false;
        }
        zip_fclose(entry);
        package.append({QString::fromUtf8(st.name), bytes});
    }
    zip_close(zip);
    return true;
}

bool writePackage(const QString& file, const Package& package, QString& error)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip) {
        error = QStringLiteral("%1 kan niet worden geschreven (zip %2)").arg(file).arg(code);
        return false;
    }
    for (const auto& [name, bytes] : package) {
        // libzip reads the buffer at zip_close: the data must live until then.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            error = QStringLiteral("%1 kan niet worden geschreven").arg(file);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        error = QStringLiteral("%1 kan niet worden geschreven: %2")
                    .arg(file, QString::fromUtf8(zip_strerror(zip)));
        zip_discard(zip);
        return false;
    }
    return true;
}

QStringList valueLines(const QString& value)
{
    QString v = value;
    v.replace(QChar(11), u'\n');
    v.remove(u'\r');
    return v.split(u'\n');
}

void setText(QDomElement t, const QString& text)
{
    while (t.hasChildNodes())
        t.removeChild(t.firstChild());
    t.appendChild(t.ownerDocument().createTextNode(text));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

// Replaces every occurrence of the key in the paragraph's text, also when
// the key is spread over several text elements: the value goes into the
// element where the key begins, the key's other characters are removed.
bool replaceInParagraph(const QDomElement& paragraph, const QString& key, const QString& value)
{
    bool changed = false;
    for (;;) {
        QList<QDomElement> texts;
        const QDomNodeList list = paragraph.elementsByTagName(QStringLiteral("w:t"));
        for (int i = 0; i < list.size(); ++i)
            texts << list.at(i).toElement();
        QString whole;
        QList<int> starts;
        for (const QDomElement& t : texts) {
            starts << int(whole.size());
            whole += t.text();
        }
        const qsizetype at = whole.indexOf(key);
        if (at < 0 || key.isEmpty())
            return changed;
        const qsizetype end = at + key.size();
        for (int i = 0; i < texts.size(); ++i) {
            const int s = starts.at(i);
            const QString text = texts.at(i).text();
            const int e = s + int(text.size());
            if (e <= at || s >= end)
                continue;
            QString updated;
            if (s <= at)
                updated = text.left(at - s) + value;
            if (e > end)
                updated += text.mid(end - s);
            setText(texts[i], updated);
        }
        changed = true;
    }
}

QDomElement textRun(QDomDocument& doc, const QString& value)
{
    QDomElement run = doc.createElement(QStringLiteral("w:r"));
    const QStringList lines = valueLines(value);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            run.appendChild(doc.createElement(QStringLiteral("w:br")));
        QDomElement t = doc.createElement(QStringLiteral("w:t"));
        setText(t, lines.at(i));
        run.appendChild(t);
    }
    return run;
}

// The bookmark's content is replaced by the value (when the bookmark ends in
// the same paragraph), else the value goes in where it starts.
bool fillBookmark(QDomDocument& doc, const QString& name, const QString& value)
{
    const QDomNodeList starts = doc.elementsByTagName(QStringLiteral("w:bookmarkStart"));
    for (int i = 0; i < starts.size(); ++i) {
        QDomElement start = starts.at(i).toElement();
        if (start.attribute(QStringLiteral("w:name")).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString id = start.attribute(QStringLiteral("w:id"));
        QList<QDomNode> between;
        bool ended = false;
        for (QDomNode n = start.nextSibling(); !n.isNull(); n = n.nextSibling()) {
            if (n.isElement() && n.toElement().tagName() == QLatin1String("w:bookmarkEnd") &&
                n.toElement().attribute(QStringLiteral("w:id")) == id) {
                ended = true;
                break;
            }
            between << n;
        }
        if (ended)
            for (QDomNode& n : between)
                n.parentNode().removeChild(n);
        start.parentNode().insertAfter(textRun(doc, value), start);
        return true;
    }
    return false;
}

bool isFilledPart(const QString& name)
{
    return name == QLatin1String("word/document.xml") ||
           (name.startsWith(QLatin1String("word/header")) && name.endsWith(QLatin1String(".xml"))) ||
           (name.startsWith(QLatin1String("word/footer")) && name.endsWith(QLatin1String(".xml")));
}

QByteArray fillPart(const QByteArray& xml, const TWordValues& values,
                    const QList<QPair<QString, QString>>& aliases, QString& error)
{
    QDomDocument doc;
    if (!doc.setContent(xml, false)) {
        error = QStringLiteral("onleesbare documenttekst");
        return xml;
    }
    const QDomNodeList paragraphs = doc.elementsByTagName(QStringLiteral("w:p"));
    for (const auto& [key, value] : values) {
        if (key.startsWith(QLatin1String("#blw"))) {
            QString name = key.mid(1, key.size() - 2);
            for (const auto& [from, to] : aliases)
                if (from.compare(name, Qt::CaseInsensitive) == 0)
                    name = to;
            if (fillBookmark(doc, name, value))
                continue;
            // A template without the bookmark may hold the key as text.
        }
        QString single = valueLines(value).join(u' ');
        for (int i = 0; i < paragraphs.size(); ++i)
            replaceInParagraph(paragraphs.at(i).toElement(), key, single);
    }
    return doc.toByteArray(-1);
}

// A macro template becomes a plain document: its main part's type, and no
// macro project left in the package.
void dropMacrosAndTemplateType(Package& package)
{
    Package kept;
    for (auto& [name, bytes] : package) {
        const QString lower = name.toLower();
        if (lower == QLatin1String("word/vbaproject.bin") || lower == QLatin1String("word/vbadata.xml") ||
            lower == QLatin1String("word/_rels/vbaproject.bin.rels"))
            continue;
        if (name == QLatin1String("[Content_Types].xml")) {
            QString text = QString::fromUtf8(bytes);
            text.replace(kMainTemplate, kMainDocument)
                .replace(kMainMacro, kMainDocument)
                .replace(kMainMacroDoc, kMainDocument);
            QDomDocument doc;
            if (doc.setContent(text.toUtf8(), false)) {
                QDomElement root = doc.documentElement();
                for (QDomNode n = root.firstChild(); !n.isNull();) {
                    const QDomNode next = n.nextSibling();
                    const QDomElement e = n.toElement();
                    if (e.attribute(QStringLiteral("ContentType")).contains(QLatin1String("vbaProject")) ||
                        e.attribute(QStringLiteral("ContentType")).contains(QLatin1String("vbaData")) ||
                        e.attribute(QStringLiteral("PartName"))
                            .contains(QLatin1String("vba"), Qt::CaseInsensitive))
                        root.removeChild(n);
                    n = next;
                }
                bytes = doc.toByteArray(-1);
            } else {
                bytes = text.toUtf8();
            }
        }
        if (name == QLatin1String("word/_rels/document.xml.rels")) {
            QDomDocument doc;
            if (doc.setContent(bytes, false)) {
                QDomElement root = doc.documentElement();
                for (QDomNode n = root.firstChild(); !n.isNull();) {
                    const QDomNode next = n.nextSibling();
                    if (n.toElement()
                            .attribute(QStringLiteral("Type"))
                            .endsWith(QLatin1String("/vbaProject")))
                        root.removeChild(n);
                    n = next;
                }
                bytes = doc.toByteArray(-1);
            }
        }
        kept.append({name, bytes});
    }
    package = kept;
}

// True when the bytes are a compound file (the container of the binary Word
// formats) that holds the stream "WordDocument": a real .dot or .doc, not
// just any file that starts with the container's signature.
bool isBinaryWordFile(const QByteArray& bytes)
{
    const auto u16 = [&bytes](qsizetype at) -> quint32 {
        return at + 2 <= bytes.size() ? quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 : 0;
    };
    const auto u32 = [&bytes](qsizetype at) -> quint32 {
        if (at < 0 || at + 4 > bytes.size())
            return 0xFFFFFFFF;
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
               quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    if (bytes.size() < 512 || !bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) ||
        u16(0x1C) != 0xFFFE)
        return false;
    const quint32 shift = u16(0x1E);
    if (shift != 9 && shift != 12)
        return false;
    const qsizetype sectorSize = qsizetype(1) << shift;
    const qsizetype sectors = bytes.size() / sectorSize;
    const auto sectorAt = [&](quint32 sector) { return (qsizetype(sector) + 1) * sectorSize; };

    // The sectors of the allocation table: 109 in the header, the rest in
    // a chain of their own.
    QList<quint32> fat;
    const quint32 fatCount = u32(0x2C);
    for (int i = 0; i < 109 && quint32(fat.size()) < fatCount; ++i)
        fat << u32(0x4C + 4 * i);
    quint32 difat = u32(0x44);
    for (qsizetype guard = 0; difat < 0xFFFFFFFA && quint32(fat.size()) < fatCount && guard < sectors;
         ++guard) {
        const qsizetype at = sectorAt(difat);
        for (qsizetype i = 0; i + 1 < sectorSize / 4 && quint32(fat.size()) < fatCount; ++i)
            fat << u32(at + 4 * i);
        difat = u32(at + sectorSize - 4);
    }
    const qsizetype perSector = sectorSize / 4;
    const auto next = [&](quint32 sector) -> quint32 {
        const qsizetype index = qsizetype(sector) / perSector;
        if (index >= fat.size())
            return 0xFFFFFFFE;
        return u32(sectorAt(fat.at(index)) + 4 * (qsizetype(sector) % perSector));
    };

    // The directory: 128-byte entries, the name in UTF-16 with its length
    // in bytes (the closing zero counted), type 2 a stream.
    const QString wanted = QStringLiteral("WordDocument");
    quint32 dir = u32(0x30);
    for (qsizetype guard = 0; dir < 0xFFFFFFFA && guard < sectors; ++guard) {
        const qsizetype at = sectorAt(dir);
        if (at + sectorSize > bytes.size())
            return false;
        for (qsizetype e = at; e < at + sectorSize; e += 128) {
            const quint32 length = u16(e + 0x40);
            if (length < 2 || length > 64 || bytes[e + 0x42] != 2)
                continue;
            QString name;
            for (quint32 i = 0; i + 2 < length; i += 2)
                name += QChar(char16_t(u16(e + i)));
            if (name == wanted)
                return true;
        }
        dir = next(dir);
    }
    return false;
}

// The main part of a package when it is a Word template or document.
bool isWordPackage(const Package& package)
{
    bool document = false;
    bool mainType = false;
    for (const auto& [name, bytes] : package) {
        if (name == QLatin1String("word/document.xml"))
            document = true;
        if (name == QLatin1String("[Content_Types].xml")) {
            const QString types = QString::fromUtf8(bytes);
            mainType = types.contains(kMainTemplate) || types.contains(kMainMacro) ||
                       types.contains(kMainMacroDoc) || types.contains(kMainDocument);
        }
    }
    return document && mainType;
}

QString notATemplate(const QString& file)
{
    return QStringLiteral("%1 is geen Word-sjabloon (.dotx, .dotm of .dot) en kan niet worden ingevuld")
        .arg(file);
}

// A binary Word template converted to a package by LibreOffice, run with a
// profile of its own: another LibreOffice of the user (or a second fill at
// the same time) never takes the conversion over or blocks it.
QString convertBinaryTemplate(const QString& file, QTemporaryDir& folder, QString& error)
{
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty()) {
        error = QStringLiteral(
                    "%1 is een oud Word-sjabloon (.dot) en kan zonder LibreOffice niet worden omgezet; "
                    "sla het in Word of LibreOffice op als .dotx, of installeer LibreOffice")
                    .arg(file);
        return {};
    }
    // A copy of a plain name: the converter names its result after it.
    const QString copy = folder.filePath(QStringLiteral("sjabloon.dot"));
    if (!folder.isValid() || !QFile::copy(file, copy)) {
        error = QStringLiteral("%1 kon niet worden omgezet: geen tijdelijke map").arg(file);
        return {};
    }
    // Read as a Word template only: LibreOffice would otherwise take a
    // damaged file as plain text and make a document of its bytes.
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(office, {QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(folder.filePath(QStringLiteral("profiel"))).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("--infilter=MS Word 97 Vorlage"), QStringLiteral("--convert-to"),
                           QStringLiteral("docx"), QStringLiteral("--outdir"), folder.path(), copy});
    const QString converted = folder.filePath(QStringLiteral("sjabloon.docx"));
    if (!convert.waitForFinished(120000) || convert.exitCode() != 0 || !QFile::exists(converted)) {
        convert.kill();
        error = QStringLiteral("%1 kon niet worden omgezet met LibreOffice").arg(file);
        return {};
    }
    return converted;
}

} // namespace

} // namespace tavo

extern "C" Q_DECL_EXPORT void tavoWordFill(const QString& templateFile, const QString& targetBase,
                                           const tavo::TWordValues& values,
                                           const QList<QPair<QString, QString>>& aliases,
                                           const QString& partFile, tavo::TWordFillResult& result)
{
    using namespace tavo;
    result = TWordFillResult();
    if (!QFileInfo(templateFile).isFile()) {
        result.error = QStringLiteral("Specified Document not found.\r\n") + templateFile;
        return;
    }
    QString source = templateFile;
    QTemporaryDir work;
    QFile probe(templateFile);
    if (probe.open(QIODevice::ReadOnly) && probe.peek(4) == QByteArray("\xD0\xCF\x11\xE0", 4)) {
        // Only a real binary Word file goes to the converter, which would
        // take any other file for text and make a document of it.
        if (!isBinaryWordFile(probe.readAll())) {
            result.error = notATemplate(templateFile);
            return;
        }
        source = convertBinaryTemplate(templateFile, work, result.error);
        if (source.isEmpty())
            return;
    }
    probe.close();
    Package package;
    if (!readPackage(source, package, result.error) || !isWordPackage(package)) {
        result.error = notATemplate(templateFile);
        return;
    }
    dropMacrosAndTemplateType(package);
    for (auto& [name, bytes] : package)
        if (isFilledPart(name)) {
            QString error;
            bytes = fillPart(bytes, values, aliases, error);
            if (!error.isEmpty()) {
                result.error = templateFile + QStringLiteral(": ") + error;
                return;
            }
        }
    result.file = targetBase + QStringLiteral(".docx");
    if (QFileInfo::exists(result.file)) {
        result.error = QStringLiteral("%1 bestaat al").arg(result.file);
        return;
    }
    if (!writePackage(partFile, package, result.error)) {
        QFile::remove(partFile);
        return;
    }
    result.ok = true;
}
