/*
 * Registers a file as a document: FileDocument copies it into the target folder and lets
 * InsertDocumentWithNextNumber insert the record, passing a callback that renames the copy once a
 * number is known. A local variable shared by the callback and the clean-up tracks where the copy
 * is, so a failed insert can delete what was left behind. FiledDocumentName builds the final name,
 * and PreparedRecordValues turns a dataset's current row into the parts a filing request needs.
 */
#include "mainwindow/filing.h"

#include "mainwindow/documentnames.h"

#include "database/documentnumbers.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "settings/documentfiles.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"
#include "settings/tavorows.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace tavo {

QString FiledDocumentName(const QString& folder, const QString& prnr, const QString& lt,
                          const QString& nummer, const QString& betr, const QString& ext)
{
    // The subject is cleaned before it is joined on, so the separators in the folder path are left
    // alone.
    const QString name =
        PathJoin(folder, DocumentKey(prnr, lt, nummer)) + QStringLiteral("__") + CleanFileName(betr);
    return AppendExtensionGuarded(name, ext);
}

TPreparedRecord PreparedRecordValues(const Dataset& dataset, const QString& currentPrnr)
{
    // A column the dataset lacks reads as empty text, so datasets with fewer columns work too.
    auto text = [&dataset](const char* name) {
        const Field* f = dataset.FindField(QString::fromLatin1(name));
        return f ? f->AsString().trimmed() : QString();
    };
    TPreparedRecord record;
    record.prnr = FirstWord(text("prnr"));
    if (record.prnr.isEmpty() || !IsNormalPrnr(record.prnr))
        record.prnr = currentPrnr;
    record.lt = text("lt");
    record.betr = text("betr");
    for (const char* name : {"s", "aut", "own", "aan", "datum", "thema", "p", "pdate"}) {
        const Field* f = dataset.FindField(QString::fromLatin1(name));
        // Null and empty columns stay out of the map. The others keep their QVariant type, so a
        // date is passed on as a date and not as text.
        if (f && !f->Value().isNull() && !f->AsString().isEmpty())
            record.values.insert(QString::fromLatin1(name), f->Value());
    }
    return record;
}

TFilingResult FileDocument(QSqlDatabase db, const TFilingRequest& request, const TTavoSystem& system)
{
    TFilingResult result;
    // Fills in the failure and returns a copy of the result; a docid already determined stays in
    // it. The two-argument arg() replaces both places in one pass, so a "%1" inside a path is not
    // taken for a placeholder.
    auto fail = [&result](const char* step, const QString& reason) {
        result.ok = false;
        result.failedStep = QString::fromUtf8(step);
        result.error = QStringLiteral("Archiveren mislukt bij %1: %2").arg(result.failedStep, reason);
        return result;
    };
    if (!LocalFileExists(request.source) || !QFileInfo(LocalPath(request.source)).isReadable())
        return fail(kFilingStepSource, request.source);
    if (!LocalDirectoryExists(request.folder))
        return fail(kFilingStepFolder, request.folder + QStringLiteral(" bestaat niet"));

    QVariantMap values = request.values;
    values.insert(QStringLiteral("prnr"), request.prnr);
    values.insert(QStringLiteral("lt"), request.lt);
    values.insert(QStringLiteral("betr"), request.betr);
    result.docid = values.value(QStringLiteral("docid")).toString();
    // A docid in the request wins, and then `hashed` changes nothing, not even the status. With
    // `hashed`, the same file content gives the same docid, and the "W" replaces any status in the
    // request's values.
    if (result.docid.isEmpty()) {
        if (request.hashed) {
            result.docid = FileMd5Guid(request.source);
            values.insert(QStringLiteral("s"), QStringLiteral("W"));
        } else {
            result.docid = CreateGuidStr();
        }
        values.insert(QStringLiteral("docid"), result.docid);
    }

    // The slow part first, under a name nobody else uses.
    QString folder = request.folder;
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    const QString temporary = folder + QStringLiteral(".~tavo-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part");
    QString error;
    if (CopyFileNoReplace(request.source, temporary, false, &error) != TMoveResult::Moved) {
        QFile::remove(LocalPath(temporary));
        return fail(kFilingStepCopy, request.source + QStringLiteral(" -> ") + request.folder +
                                         QStringLiteral(" (") + error + u')');
    }

    // The copy gets its register name inside the record's transaction; a
    // retry with another number first takes the earlier name back.
    const QString ext = FileExtPart(request.source);
    // Empty while the copy still has its temporary name, otherwise the register name it has now.
    // The clean-up after a failed insert relies on this.
    QString named;
    bool nameFailed = false;
    auto giveName = [&](const QString& nummer, QString* problem) {
        if (!named.isEmpty()) {
            // If taking the name back fails, `named` keeps its value, so the clean-up still finds
            // the copy there.
            if (MoveFileNoReplace(named, temporary) != TMoveResult::Moved) {
                *problem = named;
                nameFailed = true;
                return false;
            }
            named.clear();
        }
        const QString target = FiledDocumentName(folder, request.prnr, request.lt, nummer, request.betr, ext);
        QString why;
        const TMoveResult moved = MoveFileNoReplace(temporary, target, false, &why);
        if (moved != TMoveResult::Moved) {
            *problem = moved == TMoveResult::TargetExists ? target + QStringLiteral(" bestaat al")
                                                          : target + QStringLiteral(" (") + why + u')';
            nameFailed = true;
            return false;
        }
        named = target;
        return true;
    };
    QString nummer;
    const bool registered =
        InsertDocumentWithNextNumber(db, request.table, values, &nummer, &error, system, 20, giveName);
    if (!registered) {
        // The insert can fail after the rename succeeded, so the copy is removed under whichever
        // name it has by then.
        QFile::remove(LocalPath(named.isEmpty() ? temporary : named));
        QFile::remove(LocalPath(temporary));
        return fail(nameFailed ? kFilingStepName : kFilingStepRegister, error);
    }
    result.ok = true;
    result.nummer = nummer;
    result.target = named;
    return result;
}

} // namespace tavo
