#pragma once

// The rules that decide how a row of the main query is written: the
// document registers' rules, the copy of the record panel into the row and
// the defaults of new rows.

#include "platform/dataset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavo {

// The document number reads as an integer (blanks around it allowed).
bool DocumentNummerValid(const QString& nummer);

// The document registers' rules on the row being posted: an empty `lt`
// becomes "x". Returns false when `nummer` does not read as an integer:
// the post must then be refused and the row stay in edit.
bool ApplyDocumentPostRules(Dataset& dataset);

// Whether a field holds wide (Unicode) text: the wide string and memo types,
// and every character column read over a MariaDB or MySQL connection, whose
// texts are utf8mb4 (the dataset layer types those VARCHARs as String).
bool IsWideText(const Field& field);

// Whether an empty cell clears this field to NULL (Boolean, date, date-time
// and wide-text fields) rather than writing "".
bool EmptyCellClearsToNull(const Field& field);

// A row being posted from the grid: each field of that kind that the edit
// emptied (an empty text where the row held something else) becomes NULL,
// as an emptied record-panel cell does.
void ClearEmptiedFieldsToNull(Dataset& dataset);

// Copies the record panel's cells into the row (the dataset in edit or
// insert state): for each panel row r, from `firstRow` on, whose column
// letter r + 1 is on in `editableLetters` and whose field r is not a memo,
// a non-empty cell is written as text, an empty one clears the field (NULL
// or "" by its type). `log` gets label + "=>" + field text + "Length=" +
// length for every panel row. Returns the first field that did not take its
// text ("" when all did).
QString CopyRecordPanelToRow(Dataset& dataset, const QStringList& cells, const QStringList& labels,
                             const QString& editableLetters, int firstRow,
                             const std::function<void(const QString&)>& log);

// Defaults of a new row on the actions stream: `s` empty, then the
// remembered status; `tijd` now; `prnr` the selected project; `van` and
// `voor` the user's initials; `betr` the remembered subject.
void NewActionRowDefaults(Dataset& dataset, const QString& prnr, const QString& initials,
                          const QString& rememberedS, const QString& rememberedBetr,
                          const QDateTime& now = QDateTime::currentDateTime());

// Defaults of a new row on a document stream: the values of the drop
// target row when one is held (tab-separated, in field order), then `pdate`
// and `docid` empty and `aut` the user's initials.
void NewDocumentRowDefaults(Dataset& dataset, const QString& dropTargetText, const QString& initials);

} // namespace tavo
