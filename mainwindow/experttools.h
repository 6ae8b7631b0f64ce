#pragma once

// The small tools of the expert page that do not need the window: the
// period table, the date recognition test and the list of roots.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tavo {

class TPaths;

// Fills the period table with a row per month of the years `from` to `to`
// (year, month, year * 100 + month); a period that is there already is left
// as it is, so running it twice adds nothing. Returns the number of rows
// added, -1 on an error (in `error`).
int InitPeriodes(QSqlDatabase db, int from, int to, QString* error = nullptr);

// The date recognition test on three sample names: per sample its text, then
// "OK:" and the date found, or "--FOUT:" and the text.
QStringList DateTestLines();

// "GetRootApps:=..." and the other roots, one line each.
QStringList TestRootsLines(const TPaths& paths);

} // namespace tavo
