#pragma once

// Project folders, drawing numbers and record file names of the older
// programs. The lookups they share with the newer library are its routines;
// the proposal, creation and numbering routines exist only here.

#include "settings/documentfiles.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"

#include "foundation/strings.h"

#include <QString>

namespace legacy {

using tavo::CreateGuidStr;
using tavo::CreateGuidStrBare;
using tavo::DatasetRecordGuid;
using tavo::FindDateInText;
using tavo::FindSubdirByPrefix;
using tavo::GetProjectDirectory;
using tavo::GetProjectDirFromFormula;
using tavo::GuidFilenameForRecord;
using tavo::GuidStrBare;
using tavo::GuidStrBraced;
using tavo::IsDigitChar;
using tavo::NormalizePrnr;
using tavo::SubdirIfExists;

// Record file names of the older programs: the newer routines, with the
// parts of a document number given back in the older order (description
// before number and kind letter).
class TTavoDocFile
{
public:
    TTavoDocFile() = delete;

    // "1234b0012 report" gives the project 1234, the description report,
    // the number 0012 and the kind letter b.
    static void FileExtractDocnr(const QString& Filename, QString& Aprnr, QString& Adescr, QString& Anr,
                                 QString& Achar)
    {
        tavo::TTavoDocFile::FileExtractDocnr(Filename, Aprnr, Achar, Anr, Adescr);
    }
    // The GUID of the current row of the dataset last given to
    // DatasetRecordGuid; a row without a valid one gets a new one.
    static QString ThisRecordGuidStr(const QString& GuidfieldName)
    {
        return tavo::TTavoDocFile::ThisRecordGuidStr(GuidfieldName);
    }
};

// The folder of a project's drawings of an author: SubdirUnlessContained into
// the number, the sub-path and the author in turn ("" when a level is not
// there; the phase is not searched). In expert mode a miss is told with the
// arguments, one per line.
QString FindMatchingDir(const QString& Aroot, const QString& Aprnr, const QString& Asub,
                        const QString& Aphase, const QString& Aauthor);

// Whether the text holds the mask from the 1-based position: "N" a digit,
// "." a date separator, anything else any character.
inline bool MatchDateMask(const QString& AText, int APosition, const QString& AMask)
{
    return tavo::MatchesDateMask(AText, APosition - 1, AMask);
}
// A blank, "-" or ".".
inline bool IsDateSeparator(QChar AChar)
{
    return AChar == QLatin1Char(' ') || AChar == QLatin1Char('-') || AChar == QLatin1Char('.');
}

// The file in the project's folder under the root ("" when the folder is not
// there); an empty project number means the current one of `paths`.
QString GetProjectFileInDir(const tavo::TPaths& paths, const QString& Aroot, const QString& Aprnr,
                            const QString& AFilename);

// The folder that should hold a project's drawings of an author: each level
// (project, sub-path, author) the existing folder found by prefix, else the
// plain name. The phase is not used.
QString FindBestDir(const QString& Aroot, const QString& Aprnr, const QString& Asub, const QString& Aphase,
                    const QString& Aauthor);

// Makes sure the FindBestDir folder exists, creating it with its parents;
// tells the user what it found or made. False when it cannot be made, or
// when the number, sub-path or author would lead outside the root (a
// folder separator in the number or author, a ".." level).
bool ForceProjectDir(const QString& Aroot, const QString& Aprnr, const QString& Asub, const QString& Aphase,
                     const QString& Aauthor);

// Offers to create the FindBestDir folder (AskCreateDir); levels that would
// lead outside the root are refused as in ForceProjectDir.
void OpenProjectSubdir(const QString& Aroot, const QString& Aprnr, const QString& Asub, const QString& Aphase,
                       const QString& Aauthor);

// Asks "Map bestaat niet: ... Aanmaken?" and on OK creates the folder.
void AskCreateDir(const QString& Apath);

// The number of the next drawing: a trailing digit counts up (length kept),
// a trailing letter before "z" becomes the next letter, a trailing "z" or
// "Z" stays; "" gives "1".
QString NextNumber(const QString& AText);

} // namespace legacy
