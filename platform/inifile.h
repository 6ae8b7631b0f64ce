#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

// The encodings a settings file may be in. Each file is written back in the
// encoding it was read in.
enum class IniEncoding {
    Ansi,      // Windows-1252, no byte-order mark (also pure ASCII files)
    Utf8,      // UTF-8 without byte-order mark
    Utf8Bom,   // UTF-8 with byte-order mark
    Utf16LeBom // UTF-16 little endian with byte-order mark ("Unicode" files)
};

// The text of an ini file, kept line by line so that an update changes only
// the lines it must: comments, blank lines, unknown lines, the order of keys
// and sections, the line ends and the bytes of every untouched line stay as
// they were. Section and key names are matched ignoring case; when a name
// occurs twice, the first occurrence counts (as Windows reads it).
//
// Reading is forgiving: a damaged or truncated file is read as far as its
// lines make sense, and whatever cannot be read is kept and written back as
// it was.
class IniDocument
{
public:
    IniDocument() = default;

    // Parses a whole file; detects the encoding (byte-order mark; else UTF-8
    // when the bytes are UTF-8 with characters beyond ASCII, possibly cut off
    // in the last character; else Windows-1252).
    void setBytes(const QByteArray& bytes);
    // The file content. A text that cannot be written in Windows-1252 turns an
    // ANSI file into UTF-8 with byte-order mark rather than losing characters.
    QByteArray bytes() const;

    void setText(const QString& text); // lines of a text (encoding kept)
    QString text() const;              // lines joined with the file's line end
    QStringList lines() const;
    void clear();

    IniEncoding encoding() const { return m_encoding; }
    void setEncoding(IniEncoding encoding);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // The value, or `fallback` when the key is absent.
    QString value(const QString& section, const QString& key, const QString& fallback,
                  bool stripQuotes) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    QStringList sectionValues(const QString& section) const; // "key=value" lines

    void setValue(const QString& section, const QString& key, const QString& value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    struct Line
    {
        QString text;
        QByteArray raw; // the bytes as read; null when new or changed
        QByteArray eol; // "\r\n", "\n" or "" (last line without line end)
    };
    enum class Kind { Other, Section, Key };
    static Kind classify(const QString& text, QString* name, QString* value);

    int findSection(const QString& section) const; // index of the header line, -1
    int sectionEnd(int header) const;              // index after the section's last line
    int findKey(const QString& section, const QString& key) const;
    QByteArray encodeLine(const QString& text, IniEncoding encoding) const;
    QByteArray lineEnd() const;

    QList<Line> m_lines;
    IniEncoding m_encoding = IniEncoding::Ansi;
    QByteArray m_lineEnd = QByteArrayLiteral("\r\n");
    bool m_reencode = false; // the encoding changed since reading
};

// Common interface of the two ini file classes, so routines can take either.
// File names are path texts in Windows form; they reach the disk through
// LocalPath. Files are saved atomically: a crash while saving leaves the old
// file complete. A save fails (false, with a readable LastError) when the
// folder does not exist or cannot be written.
class TCustomIniFile
{
public:
    explicit TCustomIniFile(const QString& fileName) : m_fileName(fileName) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    QString FileName() const { return m_fileName; }
    QString LastError() const { return m_lastError; }

    virtual QString ReadString(const QString& section, const QString& key, const QString& fallback) = 0;
    virtual bool WriteString(const QString& section, const QString& key, const QString& value) = 0;
    virtual bool SectionExists(const QString& section) = 0;
    virtual bool ValueExists(const QString& section, const QString& key) = 0;
    virtual QStringList ReadSections() = 0;
    virtual QStringList ReadSection(const QString& section) = 0;       // key names
    virtual QStringList ReadSectionValues(const QString& section) = 0; // "key=value"
    virtual bool EraseSection(const QString& section) = 0;
    virtual bool DeleteKey(const QString& section, const QString& key) = 0;
    virtual bool UpdateFile() = 0;

    // Typed values in the stored forms: integers in decimal or "$"/"0x" hex
    // (fallback when not a number), booleans as "1"/"0" (any number other
    // than 0 reads true, another text gives the fallback).
    int ReadInteger(const QString& section, const QString& key, int fallback);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool ReadBool(const QString& section, const QString& key, bool fallback);
    bool WriteBool(const QString& section, const QString& key, bool value);

protected:
    bool loadInto(IniDocument& doc);       // false only when the file exists and cannot be read
    bool saveFrom(const IniDocument& doc); // atomic
    void setError(const QString& e) { m_lastError = e; }

    QString m_fileName;
    QString m_lastError;
};

// The direct form: every read sees the file as it is on disk now (it is read
// again when it changed), every write changes the file at once.
class TIniFile : public TCustomIniFile
{
public:
    explicit TIniFile(const QString& fileName);

    QString ReadString(const QString& section, const QString& key, const QString& fallback) override;
    bool WriteString(const QString& section, const QString& key, const QString& value) override;
    bool SectionExists(const QString& section) override;
    bool ValueExists(const QString& section, const QString& key) override;
    QStringList ReadSections() override;
    QStringList ReadSection(const QString& section) override;
    QStringList ReadSectionValues(const QString& section) override;
    bool EraseSection(const QString& section) override;
    bool DeleteKey(const QString& section, const QString& key) override;
    bool UpdateFile() override { return true; } // nothing is held back

private:
    void refresh();
    bool changeAndSave(const std::function<void(IniDocument&)>& change);

    IniDocument m_doc;
    QDateTime m_stamp;
    qint64 m_size = -1;
    bool m_loaded = false;
};

// The in-memory form: the file is read once when made; reads and writes work
// on the copy in memory and UpdateFile writes it back.
class TMemIniFile : public TCustomIniFile
{
public:
    explicit TMemIniFile(const QString& fileName);

    QString ReadString(const QString& section, const QString& key, const QString& fallback) override;
    bool WriteString(const QString& section, const QString& key, const QString& value) override;
    bool SectionExists(const QString& section) override;
    bool ValueExists(const QString& section, const QString& key) override;
    QStringList ReadSections() override;
    QStringList ReadSection(const QString& section) override;
    QStringList ReadSectionValues(const QString& section) override;
    bool EraseSection(const QString& section) override;
    bool DeleteKey(const QString& section, const QString& key) override;
    bool UpdateFile() override;

    // Reads the file again, dropping changes not yet written.
    bool Reload();
    void Clear() { m_doc.clear(); }
    bool Modified() const { return m_modified; }

    // The whole content as lines or bytes (for settings kept elsewhere, such
    // as enciphered packages) and its replacement.
    QStringList GetStrings() const { return m_doc.lines(); }
    void SetStrings(const QStringList& lines);
    QByteArray GetBytes() const { return m_doc.bytes(); }
    void SetBytes(const QByteArray& bytes);

    IniEncoding Encoding() const { return m_doc.encoding(); }
    void SetEncoding(IniEncoding encoding) { m_doc.setEncoding(encoding); }

private:
    IniDocument m_doc;
    bool m_modified = false;
};

} // namespace tavo
