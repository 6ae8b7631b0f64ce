#pragma once

// The versions of a drawing: the change rows (tekwijz) and the files they
// name. A new change takes over the drawing's state or the defaults of the
// last new change; deleting a change deletes only the files the user ticked
// and keeps the row while unticked files remain; a new number or author is
// one clean name and moves the rows in one transaction; restoring a version
// makes its archived files the drawing's current files.
//
// The questions go through the user-interaction layer; the list dialog, the
// record editor and the selected rows of the grid are the window's
// (TVersionDialogs), and what the user is told goes out as signals.

#include "drawingregister/drawingfiles.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavo {

class Dataset;
class TDataModLodraDAC;

// What the versions ask of the window they run in.
class TVersionDialogs
{
public:
    virtual ~TVersionDialogs() = default;
    // The list dialog: every file with its tick (all ticked on entry); false
    // for Cancel.
    virtual bool PickFiles(const QString& ACaption, QStringList& AFiles, QList<bool>& ATicked) = 0;
    // The record editor on the dataset's current row: true when OK posted it.
    virtual bool EditRecord(Dataset& ADataset, const QString& ACaption, const QString& AOptions) = 0;
    // The selected drawings of the grid (bookmarks of TableTek).
    virtual QList<QByteArray> SelectedDrawings() const = 0;
};

// The option letters of a change row in the record editor.
inline constexpr const char* kWijzOptions = "abcDEFGHIjklmno";

class TLodraVersions : public QObject
{
    Q_OBJECT
public:
    TLodraVersions(TDataModLodraDAC& ADM, TDrawingFiles& AFiles, QObject* parent = nullptr);
    ~TLodraVersions() override;

    // The window's dialogs. Without them nothing is deleted, a new change is
    // posted as it is, and a new author is given to the current drawing only.
    void SetDialogs(TVersionDialogs* dialogs) { m_dialogs = dialogs; }
    // The initials a new change gets when the defaults have none.
    QString MyInitials;

    // "+ Versie": a change after the last one, edited in the record editor;
    // on OK the file (when given) is imported into it, and `imported` tells
    // whether it went in. False when nothing was added.
    bool AddVersion(const QString& AImportFile = {}, bool* imported = nullptr);
    // "+ Bestand": the file imported as the current change's files.
    bool ImportFile(const QString& AFile);
    // The current drawing's folder below `AStartRoot` (project, drawings
    // folder, author). Missing: the status says what was looked for, the
    // user is offered to create it, and the result is "" even when it was
    // made (the caller stops; the next try finds it).
    QString GetThisRootPath(const QString& AStartRoot);

    // The file lists; each also goes to the window's list.
    QStringList searchTekInPubl();
    QStringList searchWijzInArch();
    // Asks to replace the files and deletes them; true (OK) when none remain.
    bool DlgAskDeleteFiles(QStringList& AFiles);

    // A new number for the current drawing (asked when `ANewTnr` is empty).
    bool WijzigTnr(QString ANewTnr = {});
    // A new author for the selected drawings (asked when empty). The files
    // stay where they are unless the user agrees to move them.
    bool ChangeAuthor(QString ANewAut = {}, bool AOnlyCurrent = false);
    void CopyIDtoLast();
    bool Versionfind(const QString& Aprnr, const QString& Aaut, const QString& ATnr, const QString& Awijz);
    // The current files archived into the change of the drawing's letter.
    bool VersionFindArchive();
    // Walks the drawings from the current one; the files of the drawing where
    // it stopped.
    QStringList Check();
    bool RestoreVersion();
    // The current drawing's publication files copied to its history.
    int SaveHistory();

    // The change-row and drawing edit and delete events of the data module,
    // handed on by the window.
    void WijzBeforeInsert(Dataset& ds);
    void WijzAfterInsert(Dataset& ds);
    void WijzBeforeDelete(Dataset& ds);
    void WijzAfterDelete(Dataset& ds);
    void TekBeforeDelete(Dataset& ds);
    // Editing a drawing: the snapshot of its key, its row and its number of
    // changes; posting: the key check below, the phase cut to its code.
    void TekBeforeEdit(Dataset& ds);
    void TekBeforePost(Dataset& ds);
    // A new drawing, or a drawing whose key was typed over, whose number
    // the project's author already has: the post is abandoned with a
    // message that names the number.
    void RefuseTakenNumber(Dataset& ds);
    // A drawing with changes whose number or author was typed over: the
    // other edits are posted under the old key, and the new number or
    // author is then given as "Wijzig Tnr" and "Wijzig Auteur" give it, so
    // that the changes and the files go along. A new project number is
    // refused (the drawing would leave the project shown).
    void DoChangeTekWijz(Dataset& ds);

    struct EditSnapshot
    {
        QString prnr, aut, tnr;
        QString row; // the values, tab-separated
        int changes = 0;
    };
    const EditSnapshot& Snapshot() const { return m_snapshot; }

    // The defaults of the next new change.
    struct Defaults
    {
        QVariant wijz, wijzdat, wijzinit, ontv, S;
    };
    const Defaults& NewChangeDefaults() const { return m_defaults; }

signals:
    // For the status line, the expert log, and the message that goes by itself.
    void statusText(const QString& text);
    void logLine(const QString& text);
    void timedMessage(const QString& text);
    // The file list of the window ("De gevonden wijzigingen") shows these.
    void filesListed(const QStringList& files);
    // A drawing now has this author and number (the window's filter boxes
    // follow, so the drawing stays in view).
    void keyChanged(const QString& Aaut, const QString& Atnr);

private:
    void status(const QString& text);
    void log(const QString& text);
    void timed(const QString& text);
    void listed(const QStringList& files);
    QString tek(const char* field) const;
    QString wijz(const char* field) const;
    bool reopenOn(const QString& Aprnr, const QString& Aaut, const QString& Atnr);

    TDataModLodraDAC& m_dm;
    TDrawingFiles& m_files;
    TVersionDialogs* m_dialogs = nullptr;
    Defaults m_defaults;
    bool m_newChangeMark = false;
    bool m_hadChanges = false;
    bool m_deletingDrawing = false;
    QString m_lastWijz;
    EditSnapshot m_snapshot;
};

} // namespace tavo
