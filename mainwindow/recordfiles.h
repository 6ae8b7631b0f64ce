#pragma once

// The files of a register record: a document record (incoming, outgoing,
// correspondence) owns every file whose name holds its project number, one
// character (the document-type letter) and its document number, anywhere in
// the project's file index; a drawing record owns the files named after its
// drawing number in the author's folder of the project's publication folder.

#include "foundation/datetime.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

class TPaths;

class TFileIndex;

// One file of the document list.
struct TRecordFileItem
{
    QString Filename; // full path
    qint64 Size = 0;
    TDateTime Modified; // last write, local time
};

// The fields of the current row the lookup reads.
struct TRecordKey
{
    QString prnr;
    QString nummer;
    QString tnr;
    QString aut;
    QString fase;
};

// The paths of the index matching the document record: the project number
// normalised, the document number without leading blanks.
QStringList FindDocsInTreeviewfiles(const TFileIndex& index, const TRecordKey& record);

// The drawing's files: the folder below the project's publication folder,
// the publication sub-folder setting (both of `paths`) and the author's
// folder; empty when that folder is not there.
QStringList FindDrawingsInPubl(const TRecordKey& record, const TPaths& paths);
// The files under the folder (sub-folders first) named by the drawing
// number (without leading blanks), a point and any extension.
QStringList FindTekInPubl(const QString& root, const QString& tnr);

// The existing files of the list with size and time, oldest first (newest
// last); files of the same time in path order. A path that is not a file
// (a folder, a file gone since) is left out.
QList<TRecordFileItem> RecordFileItems(const QStringList& files);

// "YYYYMMDD HH:MM:SS"
QString RecordFileDateText(TDateTime modified);

} // namespace tavo
