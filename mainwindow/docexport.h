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
    QString source;         // the file as the program names it ("K:\..." or local)
    QString target;         // relative, "/"-separated, starting with "./"
    bool commented = false; // an editor's lock or backup file ("~")
};

// One text as a single-quoted shell word. Inside single quotes every
// character stands for itself, line breaks included; only the quote itself
// ends them, and it is written as '\''.
QString ShellQuoted(const QString& text);

// A text as it may stand on one line after "# ": line breaks and other
// control characters written as "\n", "\r", "\t" or "\xHH", the line and
// paragraph separators as "\u2028" and "\u2029", so nothing in it can end the
// comment (and an editor shows it on one line too).
QString CommentLineSafe(const QString& text);

// Why a name cannot stand in the script so that it names the same file
// again: a NUL, a character that is no valid Unicode (a lone half of a
// surrogate pair, which the UTF-8 script cannot hold) or the replacement
// character (a file name whose bytes were no UTF-8 and so could not be read
// back from the text). Empty when it can.
QString ScriptNameProblem(const QString& name);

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
// "# " and is written with CommentLineSafe. `recordsOnly` lines print their
// target name instead. A line whose source or target ScriptNameProblem
// refuses is left out; its source (made readable with CommentLineSafe),
// one a line, goes to `leftOut`.
QStringList ExportScript(const QList<TExportLine>& lines, bool recordsOnly = false,
                         QStringList* leftOut = nullptr);

// Copies each line's file below `folder` as the script would, missing
// folders made, an existing file left alone; commented lines and the lines
// the script leaves out are skipped.
// Returns the number copied; the failures, one per line, in `errors`.
int CopyExportFiles(const QList<TExportLine>& lines, const QString& folder, QStringList* errors);

} // namespace tavo
