#pragma once

// Document files and their register rows.
//
// A document file is named after its document number: project part, kind
// letter and number written together ("1234b0012"), optionally followed by
// "__" and a subject ("1234b0012__Offerte.docx"). The published copy of a
// document is named by the GUID of its register row (docid); scanned and
// imported files often begin with a date ("20240105_b_Brief.pdf").

#include "foundation/datetime.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tavo {

class Dataset;
class TTavoSystem;
class TTavoUser;
class TUserSettings;

// Raised when no next document number can be given: the last number is not
// a number, or the next one does not fit the number width. Nothing has been
// numbered when it is raised.
class EDocumentNumberError : public std::runtime_error
{
public:
    explicit EDocumentNumberError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The parts of a document file name.
struct TDocnrParts
{
    QString Aprnr;
    QString Achar;
    QString Anr;
    QString Adescr;
};

class TTavoDocFile
{
public:
    TTavoDocFile() = delete;

    // Splits the name (without folder and extension): the leading digits,
    // "." and "_" are the project part, the next character the kind letter,
    // the digits after it the number; blanks and "_" after the number are
    // skipped and the rest is the subject.
    static void FileExtractDocnr(const QString& Filename, QString& Aprnr, QString& Achar, QString& Anr,
                                 QString& Adescr);
    static TDocnrParts FileExtractDocnr(const QString& Filename);

    // The dataset ThisRecordGuidStr works on; callers set it first.
    static Dataset* DocDataset;

    // The GUID of the current row of DocDataset in the named field, braced
    // as stored. A row whose field holds no 36-character GUID (braces not
    // counted) gets a new one, written and posted, first. "" without a
    // current row, or when the new GUID could not be posted.
    static QString ThisRecordGuidStr(const QString& GuidfieldName);
};

class TTavoDocPub
{
public:
    TTavoDocPub() = delete;

    // True when the current row has not been published: pdate is null,
    // empty, or before 1900-01-02 (the value of an unset date). False
    // without a current row and for a pdate that cannot be read as a date.
    static bool PublishNeeded(const Dataset& ADataSet);
    // Logs the current pdate and, when the row still needs publishing,
    // stores the date of ADateTime in pdate (a date value, never locale
    // text) and posts the row. False when the post failed.
    static bool SetPubDate(Dataset& ADataSet, const QDateTime& ADateTime);
};

// ---- file names and document numbers ----

QString DocnrFromFilename(const QString& AFilename);
bool FilenameHasDocnr(const QString& AFilename);
QString DocCharFromDocnr(const QString& AFilename, QChar ADefault);
QString FilenameToDocnrName(const QString& AFilename);
QString FilenameTailAfterSeparator(const QString& AFilename);

// The number after ALast, zero-padded to `width` digits: with width 4,
// "0012" gives "0013" and "" gives "0001". Raises EDocumentNumberError when
// ALast is not all digits, when the width is below 1, and when the next
// number needs more than `width` digits: numbers never wrap or lose digits,
// since a repeated number would file two documents under one name.
QString NextDocumentNumber(const QString& ALast, int width);
// The same with the number width of the system settings (Def_nrbr).
QString NextDocumentNumber(const QString& ALast, const TTavoSystem& ASystem);
// The last Def_nrbrDisplayWidth characters of the number; the whole number
// when no display width is set.
QString DisplayDocumentNumber(const QString& ANumber, const TTavoSystem& ASystem);

// ---- GUIDs of files and rows ----

QString GuidStrBare(const QString& AText);
QString GuidStrBraced(const QString& AText);
// A new GUID, braced and in upper case; "FOUT" when none can be made.
QString CreateGuidStr();
QString CreateGuidStrBare();
// A 32-digit hex text as lower-case GUID text (8-4-4-4-12); "" otherwise.
QString HexToGuidText(const QString& AHex);
QString HexToGuidStrBraced(const QString& AHex);
// The MD5 of the file as braced GUID text; "" when the file does not exist.
QString FileMd5Guid(const QString& AFilename);
bool FilenameIsGuidName(const QString& AFilename);
// The part after the last "/" without extension, braced, when that is a
// GUID; "" otherwise.
QString GuidFromFilename(const QString& AName);
// The bare GUID of the dataset's current row (made when missing).
QString DatasetRecordGuid(Dataset& ADataset, const QString& AGuidField);
// Folder of AFilename + the row's bare GUID + the file's extension in lower
// case: the name of the published copy.
QString GuidFilenameForRecord(const QString& AFilename, Dataset& ADataset, const QString& AGuidField);

// ---- dates in names and texts ----

// At least 9 characters, the first 8 digits, the 9th not a digit.
bool IsDateDocName(const QString& AName);
bool FilenameStartsWithDate(const QString& AFilename);
// ddmmyyyy to yyyymmdd.
QString DmyToYmdStr(const QString& AText);
// The date at the start of a name as yyyymmdd, for the years 1990-2049:
// "20240105..." as it stands, "05012024..." turned round; "" otherwise.
QString DateStrFromName(const QString& AName);
QString DateStrFromFilename(const QString& AFilename);
// The kind letter of a file: the 10th character of a date-named file
// "yyyymmdd_b_...", else that of its document number, else ADefault.
QString DocCharFromFilename(const QString& AFilename, QChar ADefault);
// Whether the text from the 0-based position holds the mask: "N" a digit,
// "." a blank, "-" or ".".
bool MatchesDateMask(const QString& AText, qsizetype APos, const QString& AMask);
// Finds a date from the first digit of the text (yyyymmdd, dd-mm-yyyy,
// yyyy-mm-dd, yy-mm-dd or dd-mm-yy); true when one was read into ADate.
bool FindDateInText(const QString& AText, TDateTime& ADate);

// ---- folders ----

void ListSubdirectories(const QString& AFolder, QStringList& AStrings);
QString SubdirIfExists(const QString& AFolder, const QString& ASub);
QString GetDrawingsDir(const QString& ARoot, const QString& Aprnr);
QString SubdirUnlessContained(const QString& ARoot, const QString& ASub);
QString FindMatchingDir(const QString& ARoot, const QString& Aprnr, const QString& ADraw,
                        const QString& AFase, const QString& AAuth);
// The search of FindMatchingDir, without its message: SubdirUnlessContained
// into the number, the drawing sub-path and the author in turn; "" when a
// level is missing, `lastFound` (when given) then the deepest level found.
QString MatchingDirSearch(const QString& ARoot, const QString& Aprnr, const QString& ADraw,
                          const QString& AAuth, QString* lastFound = nullptr);
QString FindFirstFolderNamed(const QString& AFolder, const QString& AName);
QString ProjectSubpathTarget(const QString& AFilename, const QString& AOld, const QString& ANew,
                             const QString& ASub);

// ---- the user's import folder ----

// The user's import folder (MyTavoPort expanded). When it does not exist the
// user picks one, starting in the Documents folder; the choice (or the
// Documents folder when cancelled) is kept in MyTavoPort.
QString GetMyTavoPort(TTavoUser& AUser);
// The same for the run's user; what the picker gave is written after it
// closed, so a change made while it was open is not undone by a stale copy.
QString GetMyTavoPort(TUserSettings& AUser);
// That rule for either generation's question: `ask` runs on a copy of the
// user's record and only the import folder it changed is written back.
QString AskMyTavoPort(TUserSettings& AUser, QString (*ask)(TTavoUser&));
// The folder picker "Selecteer Tavoport"; a confirmed choice replaces the
// path and is shown. False when cancelled.
bool SelectTavoportFolder(QString& APath);

} // namespace tavo
