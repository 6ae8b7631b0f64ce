#pragma once

#include "platform/localpath.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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
// occurs twice, the first occurrence counts (as Windows reads it). Sections
// and keys are found through hash tables, so reading or writing a section of
// n keys takes time in proportion to n.
//
// Reading is forgiving: a damaged or truncated file is read as far as its
// lines make sense, and whatever cannot be read is kept and written back as
// it was.
class IniDocument
{
public:
    IniDocument() = default;

    // Parses a whole file. The encoding is decided here, once: a byte-order
    // mark; else UTF-8 when the whole file is well-formed UTF-8 with
    // characters beyond ASCII (a last character cut off by a truncated write
    // allowed); else Windows-1252. A file of plain ASCII keeps the encoding
    // the document had, since it reads the same in either.
    void setBytes(const QByteArray& bytes);
    // The file content, in the encoding the file was read in. An ANSI file
    // becomes UTF-8 with byte-order mark when a text cannot be written in
    // Windows-1252 (rather than losing characters), and when its Windows-1252
    // bytes would pass the UTF-8 check and so be read back as other letters.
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

    // Why an entry cannot be written so that it reads back as written: a line
    // break in any part (an ini file has no escape for it, so it would end
    // the line and start new ones), "]" in a section name, "=" in a key or a
    // key that is empty or starts as a comment or section header would.
    // Empty when it can.
    static QString entryError(const QString& section, const QString& key, const QString& value);
    static QString sectionError(const QString& section);
    // False (and nothing changed) for an entry entryError refuses.
    bool setValue(const QString& section, const QString& key, const QString& value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        QString text;
        QByteArray raw; // the bytes as read; null when new or changed
        QByteArray eol; // "\r\n", "\n" or "" (last line without line end)
        Kind kind = Kind::Other;
        bool gone = false; // deleted; dropped at the next compaction
    };
    // The lines of one section, its header first; the first section holds
    // the lines before any header and has none.
    struct Section
    {
        QList<Line> lines;
        QHash<QString, qsizetype> keyAt; // folded key -> its first line
        qsizetype gone = 0;              // lines marked gone
        bool duplicateKeys = false;
    };
    static Kind classify(const QString& text, QString* name, QString* value);
    static QString fold(const QString& name);

    void addLine(Line line);
    void indexSections();
    void compact(Section& section);
    int findSection(const QString& section) const; // index in m_sections, -1
    const Line* findKey(const QString& section, const QString& key) const;
    Line* lastLiveLine();
    QList<const Line*> liveLines() const;
    QByteArray encodeLine(const QString& text, IniEncoding encoding) const;
    QByteArray lineEnd() const;

    QList<Section> m_sections{Section()};
    QHash<QString, int> m_sectionAt; // folded name -> first section of that name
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
    // Unsynced for a file the program makes anew at every run: its saves do
    // not wait until the disk has it (SaveDurability).
    void SetSaveDurability(SaveDurability durability) { m_durability = durability; }

    virtual QString ReadString(const QString& section, const QString& key, const QString& fallback) = 0;
    // False with LastError for a value holding a line break, a key holding
    // "=" or a section name holding "]" (see IniDocument::entryError).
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
    // True (with LastError set) for an entry that could not be read back as
    // written; such a write changes nothing and returns false.
    bool refuseEntry(const QString& section, const QString& key, const QString& value);

    QString m_fileName;
    QString m_lastError;
    SaveDurability m_durability = SaveDurability::Synced;
};

// Holds back the saves of every ini file while it lives: reads see the held
// text, and at the end each file is written once, and only when its text
// differs from the disk's. Closing a program saves the same settings files
// from several routines; a batch turns that into one write a file. Batches
// nest: an inner one joins the outer. Single-threaded, like the programs.
class IniWriteBatch
{
public:
    IniWriteBatch();
    ~IniWriteBatch(); // commits what is still held
    IniWriteBatch(const IniWriteBatch&) = delete;
    IniWriteBatch& operator=(const IniWriteBatch&) = delete;

    // Writes what is held (the outermost batch only); the path texts of the
    // files that could not be written, empty when all went well.
    QStringList Commit();

    // For routines that copy settings files while a batch holds them: the
    // held text of a local file and the order in which it was held (later is
    // newer), and holding a copy.
    static bool Held(const QString& localPath, QByteArray* bytes = nullptr, quint64* order = nullptr);
    static bool Hold(const QString& localPath, const QString& fileName, const QByteArray& bytes);

private:
    bool m_outer = false;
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

    // While held, the reads take the file as the first of them read it: a
    // routine that reads many keys in a row looks at the file once, not at
    // every key. A write still reads the file as it is now.
    void HoldReads(bool hold) { m_holdReads = hold; }

private:
    void refresh();
    bool changeAndSave(const std::function<void(IniDocument&)>& change);

    IniDocument m_doc;
    QDateTime m_stamp;
    qint64 m_size = -1;
    bool m_loaded = false;
    bool m_holdReads = false;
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
