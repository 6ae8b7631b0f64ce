#include "platform/inifile.h"

#include "platform/codepage.h"
#include "platform/localpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace tavo {

namespace {

QString decode(const QByteArray& bytes, IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Ansi:
        return DecodeWindows1252(bytes);
    case IniEncoding::Utf8:
    case IniEncoding::Utf8Bom:
        return QString::fromUtf8(bytes);
    case IniEncoding::Utf16LeBom: {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d.decode(bytes);
    }
    }
    return {};
}

// Hands on each line of `all` with the end it had: "\r\n", "\n", or nothing
// for a last line without one. The raw bytes of a file and text decoded first
// (UTF-16) are cut the same way, so both keep their line ends alike.
template <typename Text, typename AddLine> void forEachLine(const Text& all, AddLine addLine)
{
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype nl = all.indexOf('\n', start);
        Text content;
        QByteArray eol;
        if (nl < 0) {
            content = all.mid(start);
            start = all.size();
        } else {
            content = all.mid(start, nl - start);
            eol = QByteArrayLiteral("\n");
            if (content.endsWith('\r')) {
                content.chop(1);
                eol = QByteArrayLiteral("\r\n");
            }
            start = nl + 1;
        }
        addLine(content, eol);
    }
}

// Text that is mostly well-formed UTF-8 is UTF-8, even when damaged in a few
// places (a stray byte, a character cut off at the end); text with no valid
// multi-byte sequence, or more broken bytes than good sequences, is
// Windows-1252.
bool looksLikeUtf8(const QByteArray& bytes)
{
    if (IsValidUtf8(bytes))
        return true;
    int good = 0;
    int bad = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int len = c < 0x80                   ? 1
                  : (c >= 0xC2 && c <= 0xDF) ? 2
                  : (c >= 0xE0 && c <= 0xEF) ? 3
                  : (c >= 0xF0 && c <= 0xF4) ? 4
                                             : 0;
        if (len == 1) {
            ++i;
            continue;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k)
            ok = (p[i + k] & 0xC0) == 0x80;
        if (ok) {
            ++good;
            i += len;
        } else {
            ++bad;
            ++i;
        }
    }
    return good > 0 && good >= bad;
}

bool hasNonAscii(const QByteArray& bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

// ---------------------------------------------------------------- IniDocument

void IniDocument::clear()
{
    m_lines.clear();
    m_reencode = false;
}

void IniDocument::setEncoding(IniEncoding encoding)
{
    if (encoding != m_encoding)
        m_reencode = true;
    m_encoding = encoding;
}

void IniDocument::setBytes(const QByteArray& bytes)
{
    m_lines.clear();
    m_reencode = false;
    QByteArray body = bytes;
    if (body.startsWith(Utf8Bom())) {
        m_encoding = IniEncoding::Utf8Bom;
        body.remove(0, 3);
    } else if (body.startsWith(QByteArrayLiteral("\xFF\xFE"))) {
        m_encoding = IniEncoding::Utf16LeBom;
        body.remove(0, 2);
    } else if (hasNonAscii(body) && looksLikeUtf8(body)) {
        m_encoding = IniEncoding::Utf8;
    } else {
        m_encoding = IniEncoding::Ansi;
    }

    if (m_encoding == IniEncoding::Utf16LeBom) {
        // Kept as text only: a UTF-16 line has no byte form of its own here.
        const QString all = decode(body, m_encoding);
        m_lineEnd = all.contains(QLatin1String("\r\n")) || !all.contains(QLatin1Char('\n'))
                        ? QByteArrayLiteral("\r\n")
                        : QByteArrayLiteral("\n");
        forEachLine(all, [this](const QString& text, const QByteArray& eol) {
            Line line;
            line.text = text;
            line.eol = eol;
            m_lines << line;
        });
        m_reencode = true;
        return;
    }

    const bool crlf = body.contains("\r\n");
    m_lineEnd = crlf || !body.contains('\n') ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    forEachLine(body, [this](const QByteArray& raw, const QByteArray& eol) {
        Line line;
        line.raw = raw;
        line.eol = eol;
        line.text = decode(raw, m_encoding);
        m_lines << line;
    });
}

QByteArray IniDocument::lineEnd() const
{
    return m_lineEnd;
}

QByteArray IniDocument::encodeLine(const QString& text, IniEncoding encoding) const
{
    switch (encoding) {
    case IniEncoding::Ansi:
        return EncodeWindows1252(text);
    case IniEncoding::Utf8:
    case IniEncoding::Utf8Bom:
        return text.toUtf8();
    case IniEncoding::Utf16LeBom: {
        QStringEncoder e(QStringEncoder::Utf16LE);
        return e.encode(text);
    }
    }
    return {};
}

QByteArray IniDocument::bytes() const
{
    IniEncoding encoding = m_encoding;
    bool reencode = m_reencode;
    if (encoding == IniEncoding::Ansi) {
        for (const Line& line : m_lines) {
            if (line.raw.isNull() && !FitsWindows1252(line.text)) {
                encoding = IniEncoding::Utf8Bom; // never lose a character
                reencode = true;
                break;
            }
        }
    }

    QByteArray out;
    if (encoding == IniEncoding::Utf8Bom)
        out += Utf8Bom();
    else if (encoding == IniEncoding::Utf16LeBom)
        out += QByteArrayLiteral("\xFF\xFE");
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        out += !reencode && !line.raw.isNull() ? line.raw : encodeLine(line.text, encoding);
        QByteArray eol = line.eol;
        if (eol.isEmpty() && i + 1 < m_lines.size())
            eol = m_lineEnd;
        out += encoding == IniEncoding::Utf16LeBom ? encodeLine(QString::fromLatin1(eol), encoding) : eol;
    }
    return out;
}

void IniDocument::setText(const QString& text)
{
    m_lines.clear();
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (all.isEmpty())
        return;
    const QStringList parts = all.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i + 1 == parts.size() && parts.at(i).isEmpty())
            break; // the line end of the last line
        Line line;
        line.text = parts.at(i);
        line.eol = m_lineEnd;
        m_lines << line;
    }
}

QString IniDocument::text() const
{
    return lines().join(QString::fromLatin1(m_lineEnd));
}

QStringList IniDocument::lines() const
{
    QStringList out;
    out.reserve(m_lines.size());
    for (const Line& line : m_lines)
        out << line.text;
    return out;
}

IniDocument::Kind IniDocument::classify(const QString& text, QString* name, QString* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return Kind::Other;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return Kind::Other; // a damaged header: kept, never matched
        if (name)
            *name = t.mid(1, close - 1).trimmed();
        return Kind::Section;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return Kind::Other;
    if (name)
        *name = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return Kind::Key;
}

int IniDocument::findSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (classify(m_lines.at(i).text, &name, nullptr) == Kind::Section &&
            name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniDocument::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && classify(m_lines.at(i).text, nullptr, nullptr) != Kind::Section)
        ++i;
    return i;
}

int IniDocument::findKey(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return -1;
    const QString wanted = key.trimmed();
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        QString name;
        if (classify(m_lines.at(i).text, &name, nullptr) == Kind::Key &&
            name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniDocument::sectionExists(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniDocument::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QString IniDocument::value(const QString& section, const QString& key, const QString& fallback,
                           bool stripQuotes) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return fallback;
    QString v;
    classify(m_lines.at(i).text, nullptr, &v);
    if (stripQuotes && v.size() >= 2 && (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''))) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QStringList IniDocument::sections() const
{
    QStringList out;
    for (const Line& line : m_lines) {
        QString name;
        if (classify(line.text, &name, nullptr) == Kind::Section && !out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    const int header = findSection(section);
    if (header < 0)
        return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        QString name;
        if (classify(m_lines.at(i).text, &name, nullptr) == Kind::Key &&
            !out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

QStringList IniDocument::sectionValues(const QString& section) const
{
    QStringList out;
    const QStringList names = keys(section);
    for (const QString& name : names)
        out << name + QLatin1Char('=') + value(section, name, {}, false);
    return out;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString k = key.trimmed();
    const int existing = findKey(section, k);
    if (existing >= 0) {
        QString name;
        classify(m_lines.at(existing).text, &name, nullptr);
        Line& line = m_lines[existing];
        line.text = name + QLatin1Char('=') + value;
        line.raw = QByteArray(); // changed: written from its text
        return;
    }

    Line line;
    line.text = k + QLatin1Char('=') + value;
    line.eol = m_lineEnd;
    int header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty()) {
            if (m_lines.last().eol.isEmpty())
                m_lines.last().eol = m_lineEnd;
            if (!m_lines.last().text.trimmed().isEmpty())
                m_lines << Line{QString(), QByteArrayLiteral(""), m_lineEnd};
        }
        m_lines << Line{QLatin1Char('[') + section.trimmed() + QLatin1Char(']'), QByteArray(), m_lineEnd};
        m_lines << line;
        return;
    }
    // After the last key of the section (or right after its header), so that
    // blank lines and comments that lead into the next section stay with it.
    const int end = sectionEnd(header);
    int at = header + 1;
    for (int i = header + 1; i < end; ++i)
        if (classify(m_lines.at(i).text, nullptr, nullptr) == Kind::Key)
            at = i + 1;
    if (at == m_lines.size() && !m_lines.isEmpty() && m_lines.last().eol.isEmpty())
        m_lines.last().eol = m_lineEnd;
    if (at == m_lines.size())
        line.eol = m_lineEnd;
    m_lines.insert(at, line);
}

void IniDocument::deleteKey(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i >= 0)
        m_lines.removeAt(i);
}

void IniDocument::eraseSection(const QString& section)
{
    int header;
    while ((header = findSection(section)) >= 0)
        m_lines.remove(header, sectionEnd(header) - header);
}

// ------------------------------------------------------------- TCustomIniFile

bool TCustomIniFile::loadInto(IniDocument& doc)
{
    const QString local = LocalPath(m_fileName);
    QFile file(local);
    if (!file.exists()) {
        doc.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(QStringLiteral("Kan %1 niet lezen: %2").arg(m_fileName, file.errorString()));
        doc.clear();
        return false;
    }
    doc.setBytes(file.readAll());
    return true;
}

bool TCustomIniFile::saveFrom(const IniDocument& doc)
{
    const QString local = LocalPath(m_fileName);
    if (!QFileInfo(QFileInfo(local).absolutePath()).isDir()) {
        setError(QStringLiteral("Kan %1 niet schrijven: de map bestaat niet").arg(m_fileName));
        return false;
    }
    QSaveFile file(local);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(QStringLiteral("Kan %1 niet schrijven: %2").arg(m_fileName, file.errorString()));
        return false;
    }
    file.write(doc.bytes());
    if (!file.commit()) {
        setError(QStringLiteral("Kan %1 niet schrijven: %2").arg(m_fileName, file.errorString()));
        return false;
    }
    return true;
}

int TCustomIniFile::ReadInteger(const QString& section, const QString& key, int fallback)
{
    const QString text = ReadString(section, key, {}).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    int v = 0;
    if (text.startsWith(QLatin1Char('$')))
        v = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = text.mid(2).toInt(&ok, 16);
    else
        v = text.toInt(&ok, 10);
    return ok ? v : fallback;
}

bool TCustomIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TCustomIniFile::ReadBool(const QString& section, const QString& key, bool fallback)
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool TCustomIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// ------------------------------------------------------------------- TIniFile

TIniFile::TIniFile(const QString& fileName) : TCustomIniFile(fileName) {}

void TIniFile::refresh()
{
    const QFileInfo info(LocalPath(m_fileName));
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    loadInto(m_doc);
    m_stamp = stamp;
    m_size = size;
    m_loaded = true;
}

bool TIniFile::changeAndSave(const std::function<void(IniDocument&)>& change)
{
    m_loaded = false; // always start from the file as it is now
    refresh();
    const QByteArray before = m_doc.bytes();
    change(m_doc);
    if (m_doc.bytes() == before && LocalFileExists(m_fileName))
        return true;
    const bool ok = saveFrom(m_doc);
    m_loaded = false;
    return ok;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback)
{
    refresh();
    return m_doc.value(section, key, fallback, true);
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    return changeAndSave([&](IniDocument& d) { d.setValue(section, key, value); });
}

bool TIniFile::SectionExists(const QString& section)
{
    refresh();
    return m_doc.sectionExists(section);
}

bool TIniFile::ValueExists(const QString& section, const QString& key)
{
    refresh();
    return m_doc.valueExists(section, key);
}

QStringList TIniFile::ReadSections()
{
    refresh();
    return m_doc.sections();
}

QStringList TIniFile::ReadSection(const QString& section)
{
    refresh();
    return m_doc.keys(section);
}

QStringList TIniFile::ReadSectionValues(const QString& section)
{
    refresh();
    return m_doc.sectionValues(section);
}

bool TIniFile::EraseSection(const QString& section)
{
    return changeAndSave([&](IniDocument& d) { d.eraseSection(section); });
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    return changeAndSave([&](IniDocument& d) { d.deleteKey(section, key); });
}

// ---------------------------------------------------------------- TMemIniFile

TMemIniFile::TMemIniFile(const QString& fileName) : TCustomIniFile(fileName)
{
    loadInto(m_doc);
}

bool TMemIniFile::Reload()
{
    m_modified = false;
    return loadInto(m_doc);
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& fallback)
{
    return m_doc.value(section, key, fallback, false);
}

bool TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    m_doc.setValue(section, key, value);
    m_modified = true;
    return true;
}

bool TMemIniFile::SectionExists(const QString& section)
{
    return m_doc.sectionExists(section);
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key)
{
    return m_doc.valueExists(section, key);
}

QStringList TMemIniFile::ReadSections()
{
    return m_doc.sections();
}

QStringList TMemIniFile::ReadSection(const QString& section)
{
    return m_doc.keys(section);
}

QStringList TMemIniFile::ReadSectionValues(const QString& section)
{
    return m_doc.sectionValues(section);
}

bool TMemIniFile::EraseSection(const QString& section)
{
    m_doc.eraseSection(section);
    m_modified = true;
    return true;
}

bool TMemIniFile::DeleteKey(const QString& section, const QString& key)
{
    m_doc.deleteKey(section, key);
    m_modified = true;
    return true;
}

bool TMemIniFile::UpdateFile()
{
    if (!saveFrom(m_doc))
        return false;
    m_modified = false;
    return true;
}

void TMemIniFile::SetStrings(const QStringList& lines)
{
    m_doc.setText(lines.join(QLatin1Char('\n')));
    m_modified = true;
}

void TMemIniFile::SetBytes(const QByteArray& bytes)
{
    m_doc.setBytes(bytes);
    m_modified = true;
}

} // namespace tavo
