#pragma once

// The export of selected documents: a POSIX shell script of copy commands
// that files the documents into a folder tree named after register fields,
// relative to the folder the script is started from. Every name in the
// script is single-quoted, so a quote, "$" or "`" in a name stays data.

#include <QString>
#include <QStringList>

namespace tavo {

class TTavoDoc;

// The formula an empty formula box is filled with.
inline constexpr const char* kDefaultExportFormula = ".\\#PRNR#\\#AAN#\\#THEMA#\\#DATUM##FILENAMENOID#";

struct TExportLine
{
    QString source;   // the file as the program names it ("K:\..." or local)
    QString target;   // relative, "/"-separated, starting with "./"
    bool commented = false; // an editor's lock or backup file ("~")
};

// One text as a single-quoted shell word.
QString ShellQuoted(const QString& text);

// The relative target of a formula result: "\" becomes "/", "./" goes in
// front. Empty for a target that would leave the script's folder (an
// absolute path, a drive or a ".." level).
QString RelativeExportTarget(const QString& target);

// The line of one file of a record: its target through the record's
// formula; an empty or escaping target gives no line (nullopt-like: empty
// target).
TExportLine ExportFileLine(const TTavoDoc& record, const QString& formula, const QString& file);

// The script: "#!/bin/sh", then per line a "mkdir -p" of the target's
// folder and a "cp" that leaves an existing file alone; a commented line starts with
// "# ". `recordsOnly` lines print their target name instead.
QStringList ExportScript(const QList<TExportLine>& lines, bool recordsOnly = false);

// Copies each line's file below `folder` as the script would, missing
// folders made, an existing file left alone; commented lines are skipped.
// Returns the number copied; the failures, one per line, in `errors`.
int CopyExportFiles(const QList<TExportLine>& lines, const QString& folder, QStringList* errors);

} // namespace tavo
