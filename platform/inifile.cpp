/*
 * Reads, edits and writes INI files while keeping the bytes and line ends of lines that were not
 * changed, as far as the encoding allows. IniDocument cuts the bytes into sections of lines, each
 * line with its text, its raw bytes and its line end, and finds sections and keys through tables
 * of positions that edits must keep in step. TIniFile looks at the file before a read and saves
 * each change at once, while TMemIniFile works in memory until UpdateFile. Both load and save
 * through TCustomIniFile. While an IniWriteBatch is alive, saves go into a process-wide table that
 * loads consult first, and the outermost batch writes them out.
 */
#include "platform/inifile.h"

#include "platform/codepage.h"
#include "platform/localpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace tavo {

namespace {

// The cast matters: where char is signed, a byte such as 0xE9 is negative and would not compare as
// 0x80 or more.
bool hasNonAscii(const QByteArray& bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

QString decode(const QByteArray& bytes, IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Ansi:
        // Most lines are plain ASCII, which reads alike in every encoding.
        return hasNonAscii(bytes) ? DecodeWindows1252(bytes) : QString::fromLatin1(bytes);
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
    // "a\r\nb" gives ("a", "\r\n") and ("b", ""). A text that ends in a line end gives no extra
    // empty line, and an empty text gives no line.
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

// The number of bytes (1 to 3) of a UTF-8 sequence begun but cut off at the
// very end of `bytes` (a write that stopped short) when everything before
// them is well-formed UTF-8; 0 otherwise.
qsizetype cutUtf8Tail(const QByteArray& bytes)
{
    // Walks back over continuation bytes to the lead byte. C3 A9 E2 82 gives 2: 82 is a
    // continuation, E2 announces 3 bytes of which 2 are there, and C3 A9 before it is well-formed.
    // Because cut stays below n, bytes that are nothing but a cut sequence give 0.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype cut = 1; cut <= 3 && cut < n; ++cut) {
        const unsigned char lead = p[n - cut];
        if ((lead & 0xC0) == 0x80)
            continue; // a continuation byte: the lead is further back
        // C0, C1 and F5 to FF begin no well-formed sequence, so they get length 0 and end in the
        // result 0, just as an ASCII byte does.
        const int len = (lead >= 0xC2 && lead <= 0xDF)   ? 2
                        : (lead >= 0xE0 && lead <= 0xEF) ? 3
                        : (lead >= 0xF0 && lead <= 0xF4) ? 4
                                                         : 0;
        // A sequence that is complete (len equal to cut) is not a cut tail; whatever is wrong then
        // lies elsewhere.
        return len > cut && IsValidUtf8(bytes.left(n - cut)) ? cut : 0;
    }
    return 0;
}

// How a file without byte-order mark and with bytes beyond ASCII reads: as
// UTF-8 when it is well-formed UTF-8 throughout, or when only its last
// character is cut off and the rest holds UTF-8 letters of its own. A cut
// tail alone is no sign: "Jos\xE9" is a whole Windows-1252 "José" as well as
// a cut UTF-8 one, and reading it as UTF-8 would garble the letter, while
// Windows-1252 keeps every byte. `previous` decides that case, so a file that
// was UTF-8 stays so. The same rule decides whether Windows-1252 bytes about
// to be written would be taken for UTF-8 at the next read.
bool readsAsUtf8(const QByteArray& bytes, IniEncoding previous = IniEncoding::Ansi)
{
    if (IsValidUtf8(bytes))
        return true;
    const qsizetype cut = cutUtf8Tail(bytes);
    if (cut == 0)
        return false;
    return hasNonAscii(bytes.left(bytes.size() - cut)) || previous == IniEncoding::Utf8;
}

} // namespace

// ---------------------------------------------------------------- IniDocument

QString IniDocument::fold(const QString& name)
{
    // Every name that goes into or is looked up in the section and key tables passes through here,
    // so "[ Main ]" and "main" are the same section. A lookup with an unfolded name would miss.
    return name.trimmed().toCaseFolded();
}

void IniDocument::clear()
{
    // Section 0 holds the lines before the first header and is there even in an empty document, so
    // addLine can rely on m_sections.last(). The encoding is left as it was on purpose of use:
    // setBytes consults the previous one when the bytes alone do not decide.
    m_sections = {Section()};
    m_sectionAt.clear();
    m_reencode = false;
}

void IniDocument::setEncoding(IniEncoding encoding)
{
    // The raw bytes of the lines belong to the old encoding, so from here on bytes() has to write
    // from the text. Setting the old encoding again does not take the mark back.
    if (encoding != m_encoding)
        m_reencode = true;
    m_encoding = encoding;
}

void IniDocument::addLine(Line line)
{
    QString name;
    line.kind = classify(line.text, &name, nullptr);
    if (line.kind == Kind::Section) {
        m_sections << Section();
        m_sections.last().lines << std::move(line);
        return;
    }
    Section& section = m_sections.last();
    if (line.kind == Kind::Key) {
        const QString key = fold(name);
        // The first line of a key is the one that counts. Later ones stay in the file and only
        // raise the flag, which tells deleteKey that another line may have to take over.
        if (section.keyAt.contains(key))
            section.duplicateKeys = true;
        else
            section.keyAt.insert(key, section.lines.size());
    }
    section.lines << std::move(line);
}

// The first section of each name counts: the table is built again from the
// front whenever sections come or go.
void IniDocument::indexSections()
{
    m_sectionAt.clear();
    // Section 0 has no header to read a name from and is left out of the table, so findSection
    // does not return 0 and keys above the first header cannot be looked up.
    for (int i = 1; i < m_sections.size(); ++i) {
        QString name;
        classify(m_sections.at(i).lines.constFirst().text, &name, nullptr);
        const QString key = fold(name);
        if (!m_sectionAt.contains(key))
            m_sectionAt.insert(key, i);
    }
}

void IniDocument::setBytes(const QByteArray& bytes)
{
    clear();
    QByteArray body = bytes;
    // A mark settles the encoding, so it is tested before the content. It is also removed, since a
    // mark left in front of "[Main]" would keep that line from being seen as a header.
    if (body.startsWith(Utf8Bom())) {
        m_encoding = IniEncoding::Utf8Bom;
        body.remove(0, 3);
    } else if (body.startsWith(QByteArrayLiteral("\xFF\xFE"))) {
        m_encoding = IniEncoding::Utf16LeBom;
        body.remove(0, 2);
    } else if (!hasNonAscii(body)) {
        // Plain ASCII reads alike in every encoding without a mark: a UTF-8
        // file stays one when its last letters beyond ASCII were removed.
        if (m_encoding != IniEncoding::Utf8)
            m_encoding = IniEncoding::Ansi;
    } else if (readsAsUtf8(body, m_encoding)) {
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
            addLine(std::move(line));
        });
        m_reencode = true;
        indexSections();
        return;
    }

    // Line end for lines added later: "\r\n" as soon as the file has one, or when it has no line
    // end at all; "\n" only when every line end is a bare one. "a=1\nb=2\r\n" gives "\r\n", while
    // the existing lines keep the ends they had.
    const bool crlf = body.contains("\r\n");
    m_lineEnd = crlf || !body.contains('\n') ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    // A line of a UTF-8 file that is no UTF-8 (a character cut off at the
    // end, stray bytes after a mark) is written back from the text it was
    // read as, the replacement character in UTF-8: bytes kept as they were
    // would sit inside the file once a line follows, and make the next read
    // take the whole file for Windows-1252.
    const bool utf8 = m_encoding == IniEncoding::Utf8 || m_encoding == IniEncoding::Utf8Bom;
    const bool damaged = utf8 && hasNonAscii(body) && !IsValidUtf8(body);
    forEachLine(body, [this, damaged](const QByteArray& raw, const QByteArray& eol) {
        Line line;
        line.eol = eol;
        line.text = decode(raw, m_encoding);
        // A null raw marks a line that must be written from its text. In a damaged file only the
        // lines that are not valid UTF-8 themselves lose their bytes.
        if (!damaged || IsValidUtf8(raw))
            line.raw = raw;
        addLine(std::move(line));
    });
    indexSections();
}

QByteArray IniDocument::lineEnd() const
{
    return m_lineEnd;
}

QByteArray IniDocument::encodeLine(const QString& text, IniEncoding encoding) const
{
    switch (encoding) {
    case IniEncoding::Ansi: {
        // Plain ASCII has the same bytes in Windows-1252, so the table conversion is kept for
        // lines that need it.
        const bool ascii =
            std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
        return ascii ? text.toLatin1() : EncodeWindows1252(text);
    }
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

// The pointers lead into m_sections and hold only until the document is changed. Lines removed by
// deleteKey are still stored there and are passed over here.
QList<const IniDocument::Line*> IniDocument::liveLines() const
{
    QList<const Line*> out;
    for (const Section& section : m_sections)
        for (const Line& line : section.lines)
            if (!line.gone)
                out << &line;
    return out;
}

// Searches from the back, since the last section may end in lines marked gone and section 0 may
// have none at all. The result is null for a document without lines.
IniDocument::Line* IniDocument::lastLiveLine()
{
    for (qsizetype s = m_sections.size() - 1; s >= 0; --s) {
        QList<Line>& lines = m_sections[s].lines;
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (!lines.at(i).gone)
                return &lines[i];
    }
    return nullptr;
}

// Leaves m_encoding alone even when it falls back to UTF-8 with a mark; the document learns of
// that encoding at the next setBytes, from the mark.
QByteArray IniDocument::bytes() const
{
    const QList<const Line*> lines = liveLines();
    const auto write = [&](IniEncoding encoding, bool reencode) {
        QByteArray out;
        if (encoding == IniEncoding::Utf8Bom)
            out += Utf8Bom();
        else if (encoding == IniEncoding::Utf16LeBom)
            out += QByteArrayLiteral("\xFF\xFE");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line& line = *lines.at(i);
            out += !reencode && !line.raw.isNull() ? line.raw : encodeLine(line.text, encoding);
            // An empty end belongs to what was the last line when the file was read. If a line now
            // follows, "a=1" and "b=2" would run together as "a=1b=2", so the document's line end
            // goes between them.
            QByteArray eol = line.eol;
            if (eol.isEmpty() && i + 1 < lines.size())
                eol = m_lineEnd;
            // In UTF-16 the line end takes two bytes per character as well: "\r\n" becomes 0D 00
            // 0A 00.
            out += encoding == IniEncoding::Utf16LeBom ? encodeLine(QString::fromLatin1(eol), encoding) : eol;
        }
        return out;
    };

    // The Unicode encodings can hold any text, so only Windows-1252 needs the tests below.
    if (m_encoding != IniEncoding::Ansi)
        return write(m_encoding, m_reencode);
    const bool fits = std::all_of(lines.cbegin(), lines.cend(), [](const Line* line) {
        return !line->raw.isNull() || FitsWindows1252(line->text);
    });
    if (fits) {
        const QByteArray ansi = write(IniEncoding::Ansi, m_reencode);
        // Bytes the next read would take for UTF-8 would come back as other
        // letters ("É’" is C9 92, a valid UTF-8 pair): such a file is marked.
        if (!hasNonAscii(ansi) || !readsAsUtf8(ansi))
            return ansi;
    }
    return write(IniEncoding::Utf8Bom, true); // never lose or change a character
}

// Replaces the lines but keeps the encoding and the line end, unlike setBytes, which works them
// out from the bytes. The lines have no raw bytes and all get m_lineEnd, so a text without a final
// line end is written with one.
void IniDocument::setText(const QString& text)
{
    m_sections = {Section()};
    m_sectionAt.clear();
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!all.isEmpty()) {
        const QStringList parts = all.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // "a\nb\n" splits into "a", "b" and "". The last part is no line, and keeping it would
            // add a blank line at every round trip.
            if (i + 1 == parts.size() && parts.at(i).isEmpty())
                break; // the line end of the last line
            Line line;
            line.text = parts.at(i);
            line.eol = m_lineEnd;
            addLine(std::move(line));
        }
    }
    indexSections();
}

QString IniDocument::text() const
{
    return lines().join(QString::fromLatin1(m_lineEnd));
}

QStringList IniDocument::lines() const
{
    QStringList out;
    for (const Line* line : liveLines())
        out << line->text;
    return out;
}

// The one place that decides what a line is; name and value may be null and are left untouched
// when they do not apply. "a = b = c" is key "a" with value "b = c", as the first "=" splits. Text
// after the "]" of a header is ignored. Only ";" starts a comment, and only at the start of a
// line, so "a=1 ;x" has the value "1 ;x".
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
    // Position 0 means that nothing stands before the "=", so the line has no name to be found by
    // and is merely kept.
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
    return m_sectionAt.value(fold(section), -1);
}

// Returns the first live line of the key in the first section of that name. The pointer is good
// until the document is changed.
const IniDocument::Line* IniDocument::findKey(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    if (s < 0)
        return nullptr;
    const Section& sec = m_sections.at(s);
    const qsizetype i = sec.keyAt.value(fold(key), -1);
    return i < 0 ? nullptr : &sec.lines.at(i);
}

bool IniDocument::sectionExists(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniDocument::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) != nullptr;
}

QString IniDocument::value(const QString& section, const QString& key, const QString& fallback,
                           bool stripQuotes) const
{
    // The fallback is for a missing key only. A key that is there with nothing after the "=" gives
    // an empty string.
    const Line* line = findKey(section, key);
    if (!line)
        return fallback;
    QString v;
    classify(line->text, nullptr, &v);
    // Takes off one pair of equal quotes: "a b" in double quotes loses them, while a text opened
    // with one kind and closed with the other stays whole. The size test keeps a single quote
    // character from counting as both ends.
    if (stripQuotes && v.size() >= 2 && (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''))) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QStringList IniDocument::sections() const
{
    QStringList out;
    QSet<QString> seen;
    for (int i = 1; i < m_sections.size(); ++i) {
        QString name;
        classify(m_sections.at(i).lines.constFirst().text, &name, nullptr);
        // A repeated header is listed once, in the spelling and at the place of its first
        // occurrence, which is the section that lookups use.
        if (!seen.contains(fold(name))) {
            seen.insert(fold(name));
            out << name;
        }
    }
    return out;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    const int s = findSection(section);
    if (s < 0)
        return out;
    QSet<QString> seen;
    for (const Line& line : m_sections.at(s).lines) {
        QString name;
        if (line.gone || line.kind != Kind::Key)
            continue;
        classify(line.text, &name, nullptr);
        if (!seen.contains(fold(name))) {
            seen.insert(fold(name));
            out << name;
        }
    }
    return out;
}

QStringList IniDocument::sectionValues(const QString& section) const
{
    QStringList out;
    const QStringList names = keys(section);
    // The entries are put together anew: "a = 1" is listed as "a=1", quotes stay, and a repeated
    // key appears once with the value that counts.
    for (const QString& name : names)
        out << name + QLatin1Char('=') + value(section, name, {}, false);
    return out;
}

// Returns an empty string when the name can be stored. A line break would split the header into
// two lines, and "]" would end it early: "[a]b]" reads back as section "a".
QString IniDocument::sectionError(const QString& section)
{
    if (section.contains(QLatin1Char('\r')) || section.contains(QLatin1Char('\n')))
        return QStringLiteral("de sectienaam bevat een regeleinde");
    if (section.contains(QLatin1Char(']')))
        return QStringLiteral("de sectienaam [%1] bevat \"]\"").arg(section);
    return {};
}

// Refuses whatever classify would read back differently; an empty result means the entry is fine.
// Key "a=b" with value "c" would be written as "a=b=c" and come back as key "a" with value "b=c".
// A "=" inside the value does no harm, as only the first one splits.
QString IniDocument::entryError(const QString& section, const QString& key, const QString& value)
{
    const QString error = sectionError(section);
    if (!error.isEmpty())
        return error;
    const QString k = key.trimmed();
    if (k.contains(QLatin1Char('\r')) || k.contains(QLatin1Char('\n')))
        return QStringLiteral("de sleutel in [%1] bevat een regeleinde").arg(section);
    if (k.isEmpty())
        return QStringLiteral("lege sleutel in [%1]").arg(section);
    if (k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';')) || k.startsWith(QLatin1Char('[')))
        return QStringLiteral("de sleutel %1 in [%2] kan niet teruggelezen worden").arg(k, section);
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        return QStringLiteral("de waarde van %1 in [%2] bevat een regeleinde").arg(k, section);
    return {};
}

void IniDocument::compact(Section& section)
{
    section.lines.removeIf([](const Line& line) { return line.gone; });
    section.gone = 0;
    section.keyAt.clear();
    section.duplicateKeys = false;
    for (qsizetype i = 0; i < section.lines.size(); ++i) {
        QString name;
        if (section.lines.at(i).kind != Kind::Key)
            continue;
        classify(section.lines.at(i).text, &name, nullptr);
        const QString key = fold(name);
        if (section.keyAt.contains(key))
            section.duplicateKeys = true;
        else
            section.keyAt.insert(key, i);
    }
}

// Changes nothing and returns false when entryError objects. Otherwise there are three cases: the
// key exists and its line is rewritten in place, the section is missing and is added at the end,
// or the key is inserted into the existing section.
bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!entryError(section, key, value).isEmpty())
        return false;
    const QString k = key.trimmed();
    int s = findSection(section);
    if (s >= 0) {
        Section& sec = m_sections[s];
        const qsizetype existing = sec.keyAt.value(fold(k), -1);
        if (existing >= 0) {
            QString name;
            Line& line = sec.lines[existing];
            classify(line.text, &name, nullptr);
            // "Name = 1" set to 2 becomes "Name=2": the blanks around the "=" go, while the
            // position and the line end of the line stay.
            line.text = name + QLatin1Char('=') + value; // the stored spelling of the key stays
            line.raw = QByteArray();                     // changed: written from its text
            return true;
        }
    }

    Line line;
    line.text = k + QLatin1Char('=') + value;
    line.eol = m_lineEnd;
    line.kind = Kind::Key;
    if (s < 0) {
        // A blank line sets the new section apart unless the file already ends in one. Adding k=v
        // in section S to a file holding just "a=1" without a line end gives "a=1", a blank line,
        // "[S]" and "k=v". An empty document has no last line and starts directly with the header.
        if (Line* last = lastLiveLine()) {
            if (last->eol.isEmpty())
                last->eol = m_lineEnd;
            if (!last->text.trimmed().isEmpty())
                m_sections.last().lines
                    << Line{QString(), QByteArrayLiteral(""), m_lineEnd, Kind::Other, false};
        }
        Section added;
        added.lines << Line{QLatin1Char('[') + section.trimmed() + QLatin1Char(']'), QByteArray(), m_lineEnd,
                            Kind::Section, false};
        added.keyAt.insert(fold(k), 1);
        added.lines << line;
        m_sections << added;
        m_sectionAt.insert(fold(section), static_cast<int>(m_sections.size()) - 1);
        return true;
    }
    // After the last key of the section (or right after its header), so that
    // blank lines and comments that lead into the next section stay with it.
    // Only lines that are no keys come after it, so no key moves.
    Section& sec = m_sections[s];
    // With the lines "[A]", "x=1", "" and "; note", at goes from 4 down to 2 and the new key lands
    // right below "x=1". It stops at 1 at the lowest, so the header stays first.
    qsizetype at = sec.lines.size();
    while (at > 1 && (sec.lines.at(at - 1).gone || sec.lines.at(at - 1).kind != Kind::Key))
        --at;
    // Lines marked gone are not written, so the line that needs an end is the nearest live one
    // above the new key.
    for (qsizetype before = at - 1; before >= 0; --before) {
        if (sec.lines.at(before).gone)
            continue;
        if (sec.lines.at(before).eol.isEmpty())
            sec.lines[before].eol = m_lineEnd; // it was the file's last line
        break;
    }
    sec.keyAt.insert(fold(k), at);
    sec.lines.insert(at, line);
    return true;
}

void IniDocument::deleteKey(const QString& section, const QString& key)
{
    const int s = findSection(section);
    if (s < 0)
        return;
    Section& sec = m_sections[s];
    const QString wanted = fold(key);
    const qsizetype i = sec.keyAt.value(wanted, -1);
    if (i < 0)
        return;
    // The line is only marked, not removed, so the other positions in keyAt stay right and
    // deleting many keys does not rebuild the table each time.
    sec.lines[i].gone = true;
    sec.keyAt.remove(wanted);
    ++sec.gone;
    if (sec.duplicateKeys) {
        // A later line of the same key now counts.
        for (qsizetype j = i + 1; j < sec.lines.size(); ++j) {
            QString name;
            // The comma first lets classify fill the name and then compares it; the tests before
            // it keep that work to live key lines.
            if (!sec.lines.at(j).gone && sec.lines.at(j).kind == Kind::Key &&
                (classify(sec.lines.at(j).text, &name, nullptr), fold(name) == wanted)) {
                sec.keyAt.insert(wanted, j);
                break;
            }
        }
    }
    // Cleans up when more than 16 lines are gone and they make up over half of the section: 17
    // gone out of 33 lines does it (34 > 33), 17 out of 34 does not.
    if (sec.gone > 16 && sec.gone * 2 > sec.lines.size())
        compact(sec);
}

void IniDocument::eraseSection(const QString& section)
{
    const QString wanted = fold(section);
    bool erased = false;
    // Removes all sections of the name, repeated ones too, so that no later one comes to light.
    // Going from the back keeps the positions still to be visited right, and stopping at 1 spares
    // the lines above the first header.
    for (qsizetype i = m_sections.size() - 1; i >= 1; --i) {
        QString name;
        classify(m_sections.at(i).lines.constFirst().text, &name, nullptr);
        if (fold(name) == wanted) {
            m_sections.removeAt(i);
            erased = true;
        }
    }
    if (erased)
        indexSections();
}

// ------------------------------------------------------------- IniWriteBatch

namespace {

// A save that waits for the end of the batch. The number in order tells Commit which save came
// last, since a QHash keeps no order of its own.
struct HeldFile
{
    QString fileName; // the path text, for messages
    QByteArray bytes;
    quint64 order = 0;
};

struct HeldFiles
{
    // The number of IniWriteBatch objects alive; saves are held as long as it is above 0.
    int depth = 0;
    quint64 next = 1;
    QHash<QString, HeldFile> files; // by local path
};

HeldFiles& heldFiles()
{
    static HeldFiles held;
    return held;
}

// Writes `bytes` to `local` atomically unless the file holds them already.
bool writeIfChanged(const QString& local, const QByteArray& bytes, QString* error,
                    SaveDurability durability = SaveDurability::Synced)
{
    {
        // The inner block closes the file before SaveLocalFile replaces it. Comparing sizes first
        // saves reading a file that must differ. A missing file has size 0 but does not open, so
        // it is created even when bytes is empty.
        QFile current(local);
        if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
            return true;
    }
    return SaveLocalFile(local, bytes, error, durability);
}

} // namespace

// The batch that finds the depth at 0 is the outer one and does the writing; those inside it only
// keep the count. Batches must therefore end in the reverse order of their start, as local objects
// do.
IniWriteBatch::IniWriteBatch() : m_outer(heldFiles().depth++ == 0) {}

IniWriteBatch::~IniWriteBatch()
{
    // The list of failed files is dropped here, so a caller who wants it calls Commit itself. This
    // second call then writes only what was held since.
    Commit();
    --heldFiles().depth;
}

QStringList IniWriteBatch::Commit()
{
    // An inner batch returns an empty list because it wrote nothing, not because everything was
    // written; its saves wait for the outer one.
    QStringList failed;
    if (!m_outer)
        return failed;
    HeldFiles& held = heldFiles();
    std::vector<std::pair<QString, HeldFile>> files;
    for (auto it = held.files.cbegin(); it != held.files.cend(); ++it)
        files.emplace_back(it.key(), it.value());
    held.files.clear();
    // In the order they were held, so a copy is never older than its source.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    for (const auto& [local, file] : files) {
        QString error;
        // A file that fails is named in the result and is no longer held. Held files are written
        // with the default durability, as HeldFile does not carry the caller's choice.
        if (!writeIfChanged(local, file.bytes, &error))
            failed << file.fileName;
    }
    return failed;
}

bool IniWriteBatch::Held(const QString& localPath, QByteArray* bytes, quint64* order)
{
    const HeldFiles& held = heldFiles();
    const auto it = held.files.constFind(localPath);
    if (it == held.files.constEnd())
        return false;
    if (bytes)
        *bytes = it->bytes;
    if (order)
        *order = it->order;
    return true;
}

// Returns false outside a batch, which tells the caller to write the file itself. A later save of
// the same path replaces the bytes and takes a new number: A, B, A again leaves B with 2 and A
// with 3, so B is written first.
bool IniWriteBatch::Hold(const QString& localPath, const QString& fileName, const QByteArray& bytes)
{
    HeldFiles& held = heldFiles();
    if (held.depth == 0)
        return false;
    held.files.insert(localPath, HeldFile{fileName, bytes, held.next++});
    return true;
}

// ------------------------------------------------------------ TCustomIniFile

bool TCustomIniFile::loadInto(IniDocument& doc)
{
    const QString local = LocalPath(m_fileName);
    QByteArray held;
    // Within a batch the newest content may not be on disk yet. Reading the file here would let
    // the next save undo the earlier one.
    if (IniWriteBatch::Held(local, &held)) {
        doc.setBytes(held);
        return true;
    }
    QFile file(local);
    // A file that does not exist counts as an empty document and as success, so a first write can
    // create it. A file that is there but does not open is an error.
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
    // Tested before holding, so a missing folder is reported to this caller at once instead of
    // turning up at Commit.
    if (!QFileInfo(QFileInfo(local).absolutePath()).isDir()) {
        setError(QStringLiteral("Kan %1 niet schrijven: de map bestaat niet").arg(m_fileName));
        return false;
    }
    const QByteArray bytes = doc.bytes();
    // In a batch, true means accepted for writing, not written; a failure on disk then shows in
    // the result of Commit.
    if (IniWriteBatch::Hold(local, m_fileName, bytes))
        return true;
    // A file that already holds these bytes is left alone: no write, no sync.
    QString error;
    if (!writeIfChanged(local, bytes, &error, m_durability)) {
        setError(QStringLiteral("Kan %1 niet schrijven: %2").arg(m_fileName, error));
        return false;
    }
    return true;
}

// "$1F" and "0x1F" both give 31. Missing or empty values, texts such as "12a" and numbers too
// large for an int, such as 3000000000, give the fallback.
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
    // Any number other than 0 is true. A word such as "true" is not a number and gives the
    // fallback.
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
    // With m_holdReads set, the content once loaded is used without looking at the file;
    // changeAndSave gets past this by clearing m_loaded.
    if (m_loaded && m_holdReads)
        return;
    // The state is taken before the content is read. If the file changes in between, the older
    // stamp is stored and the next refresh sees a difference and reads again.
    const LocalFileState file = LocalFileStatus(m_fileName);
    const QDateTime stamp = file.modified;
    // -1 keeps a missing file apart from an empty one, whose size is 0.
    const qint64 size = file.exists ? file.size : -1;
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    loadInto(m_doc);
    m_stamp = stamp;
    m_size = size;
    m_loaded = true;
}

// Applies the change to the current content, so that entries written meanwhile through another
// object or program are not put back to older values.
bool TIniFile::changeAndSave(const std::function<void(IniDocument&)>& change)
{
    m_loaded = false; // always start from the file as it is now
    refresh();
    const QByteArray before = m_doc.bytes();
    change(m_doc);
    // Equal bytes mean there is nothing to save, for example when a key is set to the value it
    // has. A file that does not exist yet is saved all the same.
    if (m_doc.bytes() == before && LocalFileExists(m_fileName))
        return true;
    const bool ok = saveFrom(m_doc);
    // Makes the next read load again, from the batch's table or from disk, along with the file's
    // new time and size.
    m_loaded = false;
    return ok;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback)
{
    refresh();
    // Strips a pair of quotes around the value, which TMemIniFile does not do; "12" in quotes is
    // therefore a number for ReadInteger here and the fallback there.
    return m_doc.value(section, key, fallback, true);
}

// Returns true when the entry is refused, with the reason set as the error. Both WriteString
// methods ask this first and can therefore ignore the result of setValue, which makes the same
// test.
bool TCustomIniFile::refuseEntry(const QString& section, const QString& key, const QString& value)
{
    const QString why = IniDocument::entryError(section, key, value);
    if (why.isEmpty())
        return false;
    setError(QStringLiteral("Kan niet in %1 schrijven: %2").arg(m_fileName, why));
    return true;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (refuseEntry(section, key, value))
        return false;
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
    // A constructor cannot return the result: after a failed read the document is empty and the
    // error is set.
    loadInto(m_doc);
}

bool TMemIniFile::Reload()
{
    // Changes that were not saved are dropped, and the flag goes down even when the read fails and
    // leaves the document empty.
    m_modified = false;
    return loadInto(m_doc);
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& fallback)
{
    return m_doc.value(section, key, fallback, false);
}

bool TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (refuseEntry(section, key, value))
        return false;
    m_doc.setValue(section, key, value);
    // Set even when the value was the same already; the file itself is not touched before
    // UpdateFile.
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
    // Saves whether or not something was modified. On failure the flag stays set, so the changes
    // still count as unsaved.
    if (!saveFrom(m_doc))
        return false;
    m_modified = false;
    return true;
}

void TMemIniFile::SetStrings(const QStringList& lines)
{
    // An entry that contains a line break becomes several lines, and one empty string at the end
    // of the list is taken for the final line end and dropped.
    m_doc.setText(lines.join(QLatin1Char('\n')));
    m_modified = true;
}

void TMemIniFile::SetBytes(const QByteArray& bytes)
{
    // The bytes are read like those of a file, so a mark or their content may change the encoding
    // of the document.
    m_doc.setBytes(bytes);
    m_modified = true;
}

} // namespace tavo
