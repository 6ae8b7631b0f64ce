#pragma once

// Project numbers and the folders of projects under the office's roots.
//
// Paths are texts in Windows form ("K:\Tekst\1010 Omschrijving"); existence
// is tested through the local-path layer, which matches components ignoring
// case. Results keep the form of the root or formula they were built from,
// with the names of folders that were found as they are on disk.
//
// A project folder is named by its number, alone or followed by a blank and
// a description ("1010", "1010 Omschrijving"); "10101 x" is another project.

#include <QString>
#include <QStringList>

namespace tavo {

// Keeps the digits, "-" and "_", writes "_" for ".", drops every other
// character: "1010.2" gives "1010_2", "A-12" gives "-12".
QString NormalizePrnr(const QString& Aprnr);
// True when NormalizePrnr leaves the text unchanged.
bool IsNormalPrnr(const QString& Aprnr);
// The project number of a "number description" text (a user's last project):
// its first word, normalised. Not filled up to the number width.
QString PrnrOfProjectText(const QString& AProjectText);

// True when one whole component of the path is the project number, or starts
// with the number followed by a blank ("K:\Projecten\1010 Omschrijving\Tekst"
// holds 1010; "K:\Archief2020" and "K:\10101 x" do not). An empty number is
// held by no path.
bool PathHoldsPrnr(const QString& Apath, const QString& Aprnr, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The template expanded (environment and program variables) with a trailing
// delimiter.
QString ExpandRootPath(const QString& ATemplate);

// The folder `name` under the root: root + name when that folder exists (in
// any letter case), else the first folder (in name order, ignoring case) whose
// name is the name followed by a blank and more, else the first folder whose
// name equals the name ignoring case; "" when none. Only folders count.
QString FindSubdirByPrefix(const QString& Aroot, const QString& Aname);

// The project's folder under a root formula ("K:\Projecten" or
// "K:\Projecten\#PRNR#\Tekst"), "" when it does not exist (in expert mode the
// miss is reported). A formula that already holds the number (PathHoldsPrnr)
// is its own candidate. An empty project number finds nothing.
QString GetProjectDirectory(const QString& ARootFormula, const QString& Aprnr);

// The project's folder under the part of the formula before "#PRNR#" and, when
// a sub-folder name is given, that sub-folder of it ("" when either is
// missing). A formula without "#PRNR#" is the root under which the project is
// sought. The part after "#PRNR#" is not used.
QString GetProjectDirFromFormula(const QString& AFormula, const QString& Aprnr, const QString& ASubdir);

// Resolves a formula whose folder names may be placeholders, folder by folder
// ("K:\#STREAM#\#PRNR#" -> "K:\Tekst\1010 Omschrijving"): "#PRNR#" by the
// project number, "#STREAM#" by the stream, "#FASE#" by the phase, "#AUT#" by
// the author, any other by "". Each is looked up under the path before it
// with FindSubdirByPrefix. "" when the number or the stream is empty, when a
// folder is not found, or when the formula cannot be resolved. No trailing
// delimiter.
//
// With UnknownPlaceholder::Previous an unknown placeholder takes the value of
// the one before it (the older programs' rule) instead of "".
enum class UnknownPlaceholder { Empty, Previous };
QString FindbestDirFormula(const QString& AFormula, const QString& Aprnr, const QString& Astream,
                           const QString& AAuthor, const QString& APhase,
                           UnknownPlaceholder unknown = UnknownPlaceholder::Empty);

// True when the first word of the name is exactly `width` digits (a project
// folder name; the width is the system's project number width, Def_prnrbr).
bool IsProjectDirName(const QString& AName, int width);
// Removes every entry that is not a project folder name.
void KeepProjectDirNames(QStringList& AList, int width);

} // namespace tavo
