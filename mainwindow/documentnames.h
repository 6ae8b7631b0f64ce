#pragma once

// File names and numbers of the documents of the registers.
//
// A registered document is one file in a project folder, named by its
// register key: project number, kind letter and document number written
// together, then "__" and the subject, then the extension of the source
// file ("12345i0042__Offerte dak.pdf"). The next number of a register is one
// more than its highest; it is read afresh each time and nothing reserves it
// (InsertDocumentWithNextNumber numbers and inserts a row in one step).
//
// The routines read the main window's state (current stream, record panel,
// grid dataset, project folders) through TDocumentNameServices, so they run
// without widgets. Every value that goes into a name is kept inside the
// folder: path separators in it become "_".

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace tavo {

class Dataset;
class TCurrentProject;
class TSystemSettings;

// The rows of the record panel for a document register (i_nrs, w_nrs).
enum TDocPanelRow : int {
    kPanelRowNummer = 0,
    kPanelRowLt = 1,
    kPanelRowPrnr = 2,
    kPanelRowBetr = 9,
};

// What the document names need of the main window.
class TDocumentNameServices
{
public:
    virtual ~TDocumentNameServices() = default;

    // The stream label's text ("Ingekomen", "Uitgegaan", ...).
    virtual QString Tabname() const = 0;
    // The connection of the database module.
    virtual QSqlDatabase Database() const = 0;
    // The folder into which a document of the current record is filed for
    // the project, with a trailing delimiter; "" when there is none.
    virtual QString ProjectSubdir(const QString& Aprnr) = 0;
    // The project's publication folder for the current record (publication
    // root resolved as ProjectSubdir does), with a trailing delimiter.
    virtual QString ProjectPublSubdir(const QString& Aprnr) = 0;
    // The value cells of the record panel (StringGridDB).
    virtual QString PanelValue(int row) const = 0;
    virtual void SetPanelValue(int row, const QString& value) = 0;
    // The main grid's dataset (DBGrid1); nullptr when there is none.
    virtual Dataset* GridDataset() const = 0;
    // Shows the grid's current record in the panel.
    virtual void Showrecord() = 0;
};

// The error text of a name asked for outside a document stream.
inline constexpr const char* kDocNameError = "RaiseErrorFout in documentnaam: svp melden!";

// The name part of the file name of a document: the number key written
// together ("12345" + "i" + "0042"), path separators made "_".
QString DocumentKey(const QString& Aprnr, const QString& Alt, const QString& Anummer);

// Cuts the subject's extension tail: when AName ends with AExt written with
// "_" in place of its "." ("_pdf" for ".pdf"), that tail is removed. Case
// counts. Then AExt is appended.
QString AppendExtensionGuarded(const QString& AName, const QString& AExt);

// Writes the text to the program log and, in expert mode, shows it.
void LogExpertMessage(const QString& Atext);

// The folder-pick dialog with the title; "" when cancelled.
QString SelectFolderDialog(const QString& Atitle);

// The folder of a named entry of the settings dialog's folder list: the
// value up to its first "%" resolved as a stream path of the current
// project (TCurrentProject::StreamPath). `lookup` gives the value of a key
// (ignoring case) and false when it is missing; then the result is
// "<> niet gevonden in Drive:Nodrive".
QString ProjectFolderFromDirsList(TCurrentProject& project, const QString& Aname,
                                  const std::function<bool(const QString& key, QString& value)>& lookup);

// The document-name operations of the main window.
class TDocumentNames
{
public:
    // `system`: the office's settings the numbers and project numbers have
    // the width of.
    TDocumentNames(TDocumentNameServices& services, const TCurrentProject& project,
                   const TSystemSettings& system);

    // The project whose documents are named.
    const TCurrentProject& Project() const { return m_project; }

    // Names carry "__" + subject while this is on (the save-with-description
    // switch; always on).
    bool WitDescr = true;

    // Folder + prnr + lt + next number of the current stream's register +
    // "__" + the panel's subject cleaned for file names. `descr` is not used.
    // "" (after a message) outside a document stream, without a project
    // folder, or when the register has no next number.
    QString GetNewDocFilename(const QString& prnr, const QString& lt, const QString& descr);
    // GetNewDocFilename with the extension guard and `ext` appended.
    QString GetNewDocFilenameExt(const QString& prnr, const QString& lt, const QString& ext,
                                 const QString& descr);
    // As GetNewDocFilename with the last number of the register: the name of
    // the document just registered. "" when the register is empty.
    QString GetThisDocFilename(const QString& prnr, const QString& lt, const QString& descr);
    // GetThisDocFilename for the current project with `ext` appended.
    QString GetThisDocFilenameExt(const QString& lt, const QString& descr, const QString& ext);
    // The name of the grid's current record: folder + the record's prnr, lt
    // and nummer + "__" + subject (kept as given, path separators made "_").
    // Logs "GetCurrentDocFilename=" + the name without its subject part.
    QString GetCurrentDocFilename(const QString& subject);
    // The publication name of the grid's current record: the project's
    // publication folder + prnr + lt + nummer + "__" + the file-name part of
    // `name`. `folder` is not used. "" without a current record or folder.
    QString GetPublDocFilename(const QString& folder, const QString& name);

    // The last number of the register (ADatabasename is not used); "" when
    // not connected or empty. Raises EDocumentNumberError for a table that
    // is no register or a failed query.
    QString LastDocumentNumberStr(const QString& ADatabasename, const QString& Atablename);

    // Makes the panel consistent for a new document: a valid project number
    // (else the current one, with a timed message), the next number, and the
    // kind letter when empty. False (after a message, the number row left as
    // it was) when the register has no next number.
    bool ForceDocumentData();

    // Sets the fields of the grid dataset's current record (the caller has
    // appended it) and shows the record. False when there is no dataset or
    // a field is missing.
    bool NewDocumentIs(const QString& prnr, const QString& nummer, const QString& thema, const QString& betr,
                       const QString& datum, const QString& aan, const QString& aut, const QString& s,
                       const QString& p, const QString& lt);

private:
    enum class Numbering { Next, Last };
    bool checkStream() const;
    QString registerNumber(Numbering which, QString* error) const;
    QString buildName(const QString& prnr, const QString& lt, Numbering which);
    QString gridField(const QString& name) const;

    TDocumentNameServices& m_services;
    const TCurrentProject& m_project;
    const TSystemSettings& m_system;
};

} // namespace tavo
