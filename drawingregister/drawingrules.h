#pragma once

// The rules of the drawing register: the next change letter, the letter of
// a change over several drawings, the proposal for a new drawing, the
// current version carried into the drawing, the project delete guard and
// the filter of the drawing list.
//
// The filter texts are for the dataset's own filter engine; every typed
// value is a quoted literal there (quotes doubled), so it filters as itself.

#include "platform/dataset.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

class TDataModLodraDAC;

// "" gives "A", "!" stays "!", any other text the character one code above
// its first ("Z" gives "[").
QString NextWijz(const QString& LastWijz);

// The letter of a change over drawings with these current letters: the
// next letter of their common letter, "!" when they differ; "/" for none.
QString BulkWijzLetter(const QStringList& ACurrentLetters);

// The filter parts of the drawing list, from the author box, the phase box
// and the drawing-number box; "" for a part that adds nothing.
QString AutFilterText(const QString& AAutBox);
QString FaseFilterText(const QString& AFaseBox);
QString TnrFilterText(const QString& ATnrBox);
// The three joined; "" when all three boxes are empty.
QString DrawingFilterText(const QString& AAutBox, const QString& AFaseBox, const QString& ATnrBox,
                          const std::function<void(const QString&)>& log = {});

// The drawing number (first word) and subject (the name without the first
// occurrence of the number, ignoring case) of an import file's name.
void FileNameToDrawing(const QString& AFileName, QString& ATnr, QString& AOnderw);

// The new drawing row from the template row (tab text of the previous
// drawing): its fields, the next number, no change, date, id or publication.
// Without a template the row stays empty. The dataset is inserting.
void NewDrawingFromTemplate(Dataset& ATek, const QString& ATemplateRow);

// The current change row into the drawing: letter, date and status; the
// publication date is cleared when the document id changes; a drawing that
// has an id keeps it when the change has none. False with the server's
// message when the post fails (the drawing's edit is cancelled).
bool CurrentWijzToTek(Dataset& AWijz, Dataset& ATek, QString* error);

// Brings the current drawing up to date with its latest change: a pending
// change edit is posted (cancelled when a key field is Null), the change
// list goes to its last row, which becomes the drawing's current version.
// False with the message when a post failed; a change edit that did not
// post stays in edit.
bool Tekupdatewijz(TDataModLodraDAC& ADM, QString* error);

// Adds a change with this letter, date and initials to each drawing of the
// list (bookmarks of TableTek) and brings each up to date. False with the
// message at the first failure.
bool AddChangeToDrawings(TDataModLodraDAC& ADM, const QList<QByteArray>& ADrawings, const QString& ALetter,
                         const QDate& ADate, const QString& AInitials, QString* error);

// "Tavoversie", the current project, drawing and change as the window
// caption shows them.
QString SelectionCaption(TDataModLodraDAC& ADM);

// The refusal of an author line typed into the author dialog, "" when its
// code (the first word) may become an author: four characters or more, and
// one folder name.
QString AuthorCodeRefusal(const QString& ALine);

// The project's drawings must go first.
inline constexpr const char* kDeleteDrawingsFirst = "Wis eerst alle bijbehorende items";

} // namespace tavo
