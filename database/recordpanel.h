#pragma once

// The rules of the record panel and of the main grid that need no window:
// how many rows the panel shows per stream, the text of a field in the panel,
// the values a file name gives a new document, the status colours of the
// grid, the title sort list, web addresses read from the database, and
// moving a record's files with a roll-back.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tavo {

class Field;
struct TThemeColours;

// ---- rows of the panel ----

// The trailing fields of a document register that the HTML listing and the
// panel leave out (pdate and docid).
inline constexpr int kListingHiddenFields = 2;

// The rows the panel shows for a query of `fieldCount` fields on the stream:
// contacts four fewer, actions and drawings one fewer, the document
// registers without the trailing fields the listing hides. Never below 0.
int RecordPanelRowCount(const QString& stream, int fieldCount);

// Rows of the document registers (nummer, lt, prnr, p, s, aut, own, aan,
// datum, betr, thema, pdate, docid), addressed by position.
enum DocumentPanelRow : int {
    kRowLt = 1,
    kRowPrnr = 2,
    kRowS = 4,
    kRowOwn = 6,
    kRowAan = 7,
    kRowDatum = 8,
    kRowBetr = 9,
    kRowThema = 10,
};

// The text of a field in the panel: empty for Null, else the field's text.
// Dates and booleans show their text too: the panel is written back into
// the row on posting, and an empty cell would clear them.
QString RecordPanelCellText(const Field& field);

// ---- a file name as document values ----

struct TFilenameValues
{
    bool mailItem = false; // the name held "@": a mail item from the import list
    QString date;          // row kRowDatum: "yyyyMMdd" (a mail item: its first part as it stands)
    QString subject;       // row kRowBetr
    QString contact;       // row kRowAan (mail items only)
    QString lt;            // row kRowLt (incoming register only; "" otherwise)
};

// The values StringGridDBPutFilename puts into the panel. `incoming`: the
// incoming register, whose type letter comes from the name.
TFilenameValues FilenameValues(const QString& fileName, bool incoming);

// ---- the main grid ----

// The brush of the status column for the value of `s` (the display mode's
// status colour among `colours`); none for values without one ("6", "Z",
// empty).
std::optional<quint32> StatusColour(const QString& s, const TThemeColours& colours);

// The sort marker of a grid's titles: none, down or up.
enum class SortMarker { None, Down, Up };

// The new index field list after a click on the title of `fieldName`. `ctrl`:
// the column is added to (or flipped in) the current list; otherwise the
// list starts afresh. The marker decides the direction of a new column and
// may change (none becomes down).
QString TitleSortList(const QString& current, const QString& fieldName, bool ctrl, SortMarker& marker);

// A web address read from the database (a contact's `www`, a free-SQL
// `www`): a value without a scheme gets "https://"; only http and https
// addresses with a host are given, everything else (javascript:, data:,
// file:, unknown schemes) is an empty URL.
QUrl WebAddressUrl(const QString& value);

// ---- the record's files moved to another project ----

// A contact name as the sub-folder of a project: one folder name, never a
// path. Separators, "." and ".." give "" (no sub-folder).
QString ContactSubfolderName(const QString& contact);

struct TFileMoveResult
{
    bool ok = true;
    int moved = 0;      // files moved (0 after a roll-back)
    QString failedFile; // the file that could not be moved
};

// Moves each file (paths in the Windows form of the Tavodrive) to its
// target, in order. A target that exists is not overwritten. When one move
// fails, the files already moved are moved back in reverse order. `trace`
// gets "Move:<from>-><to>" before each move and "Failed moving:<file>".
TFileMoveResult MoveFilesOrRollBack(const QList<QPair<QString, QString>>& moves,
                                    const std::function<void(const QString&)>& trace = {});

} // namespace tavo
