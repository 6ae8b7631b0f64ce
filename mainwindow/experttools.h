#pragma once

// The small tools of the expert page that do not need the window: the
// period table, the date recognition test, the list of roots and the
// configuration check of the paths.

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

// The configuration check of the paths of the current project `prnr`: a
// "name=value" line per path, and the unusable ones (empty, or with a
// %variable% not expanded) as "name(position);", the last first, under
// "Niet gevonden directorys:" ("" when all are usable). Both empty without
// a current project.
struct TPathCheck
{
    QStringList lines;
    QString unusable;
};
TPathCheck CheckConfiguredPaths(const TPaths& paths, const QString& prnr);

} // namespace tavo
