#pragma once

// File-name decomposition: which parts of a file's path say its project
// number, its author (correspondent), its date and its theme, so that files
// from an archive tree are filed with those values. The path without its
// extension is split at every "\" or "/"; part 0 is the drive (or server),
// the last part the file name, which is the subject. Four part indexes say
// which parts count: the parts up to `ignore` are the ignored path; `prnr`,
// `aut` and `date` each name one part, and only when that part lies after
// the ignored path and before the file name. The other parts between them
// are the theme.

#include <QString>
#include <QStringList>

namespace tavo {

struct TDecomposeIndexes
{
    int ignore = 0; // IndexIgnore
    int prnr = -1;  // IndexPrnr
    int aut = -1;   // IndexAut
    int date = -1;  // IndexDate
};

class TFileDecomposer
{
public:
    TDecomposeIndexes ix;

    // The parts of the file's path without extension (a leading "\\" stays
    // on the server's part).
    void DecomposeFilename(const QString& file);
    const QStringList& Parts() const { return m_parts; }
    QString FileName() const { return m_file; }

    // The ignored-path choices: the path prefixes of parts 0..k, for
    // k = 0 .. n-2, joined with "\".
    QStringList IgnoredPathItems() const;
    // The choices of the project, author and date boxes: "" (none), then the
    // parts after the ignored path up to the one before the file name.
    QStringList RoleItems() const;
    // Choosing item k of a role box makes the role's index ignore + k.
    int RoleIndexOfItem(int item) const { return ix.ignore + item; }
    // The item of a role box an index selects; 0 (none) when out of range.
    int RoleItemOfIndex(int index) const;

    // The recalculation of the dialog: without an ignored path (0 or less)
    // everything but the file name is ignored; an index (project, author,
    // date) outside 1 .. n-1 becomes 0; then the theme.
    void Calculate();

    // The part a role index points at when it is in use; "" otherwise.
    QString Role(int index) const;
    QString Prnr() const { return FirstWordOf(Role(ix.prnr)); }
    QString Aut() const { return Role(ix.aut); }
    QString Date() const { return Role(ix.date); }
    QString Thema() const { return m_thema; }
    QString Subject() const { return m_parts.isEmpty() ? QString() : m_parts.last(); }
    // The ignored path's text; "" when it is not a prefix of the parts.
    QString IgnoredPath() const;
    // Whether the file lies inside a tree (its path begins with the tree's
    // path, "\" and "/" alike, ignoring case).
    bool InTree(const QString& tree) const;

    static QString FirstWordOf(const QString& text);

private:
    QString m_file;
    QStringList m_parts;
    QString m_thema;
};

// What decomposing a file for the import gives the record; `write` false
// when nothing is to be written (no roles set, no normal project number, or
// nothing found outside the tree). Only the non-empty values are written.
struct TDecomposedValues
{
    bool write = false;
    QString prnr, aan, datum, thema, betr;
};
// Decomposes the file with the indexes; `tree` is the ignored path chosen on
// the dialog's sample file. `currentPrnr` stands in for an empty project
// part. A value that becomes a folder name later (aan) is taken only as one
// plain folder name (not "." or "..").
// A file whose path does not begin with the tree (or with an empty tree)
// lies outside it: its own folder at the tree's depth is ignored, the next
// part is the author, the one after that the project, the parts between
// them and the file name the theme; neither date nor subject comes of it,
// and a project part without a normal project number gives no number.
TDecomposedValues FileDecompose(const QString& file, TDecomposeIndexes ix, const QString& tree,
                                const QString& currentPrnr);

} // namespace tavo
