#pragma once

// Filing a document: a file becomes a numbered register record with its
// copy in the project folder under its register name
// ("<prnr><lt><nummer>__<subject><ext>"). Number and record are made in one
// transaction; the copy is written to a temporary name in the target folder
// first and given its register name inside that transaction, never over an
// existing file. A failure at any step leaves neither a record without its
// file nor a file without its record, and says which step failed.

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace tavo {

class TTavoSystem;

struct TFilingRequest
{
    QString table;  // "i_nrs" or "w_nrs"
    QString source; // the file to file
    QString folder; // the existing folder the copy goes into
    QString prnr;
    QString lt;   // the document-type letter of the name
    QString betr; // the subject: the name after "__"
    // The other register columns (aan, datum, thema, aut, s, p, ...); prnr,
    // lt and betr are added from the fields above.
    QVariantMap values;
    // The record's GUID is the file's MD5 (as a GUID) and its status "W"
    // ("Import Hashed"); else a new GUID. A docid among the values stays.
    bool hashed = false;
};

struct TFilingResult
{
    bool ok = false;
    QString nummer;
    QString target; // the register name of the copy
    QString docid;
    QString failedStep; // what failed, in the user's words
    QString error;      // the whole message for the user
};

// The steps, as the message names them.
inline constexpr const char* kFilingStepSource = "bron lezen";
inline constexpr const char* kFilingStepFolder = "doelmap";
inline constexpr const char* kFilingStepCopy = "kopiëren";
inline constexpr const char* kFilingStepRegister = "registreren";
inline constexpr const char* kFilingStepName = "naam geven";

// The number has the system's number width (`system`).
TFilingResult FileDocument(QSqlDatabase db, const TFilingRequest& request, const TTavoSystem& system);

class Dataset;

// The values of a register record being prepared in the grid's dataset:
// prnr (its first word; `currentPrnr` when that is no normal project
// number), lt and betr apart, the other filled columns (s, aut, own, aan,
// datum, thema, p, pdate) with their typed values.
struct TPreparedRecord
{
    QString prnr, lt, betr;
    QVariantMap values;
};
TPreparedRecord PreparedRecordValues(const Dataset& dataset, const QString& currentPrnr);

// The register name of a filed document in the folder.
QString FiledDocumentName(const QString& folder, const QString& prnr, const QString& lt,
                          const QString& nummer, const QString& betr, const QString& ext);

} // namespace tavo
