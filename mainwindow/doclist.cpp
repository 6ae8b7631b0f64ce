/*
 * Sorts a record's files by the folder their path lies in, turns that place and the record's flag
 * into check box states, and carries out the moves and deletions behind the list. The location,
 * mark and naming functions work on strings alone; the disk is touched by TDocMover, the
 * correspondent folder search and the deletion run. GetDocIndex feeds DocAddedState when a row is
 * made, and DocRefreshedState later starts from the state that gave. Nothing is remembered between
 * calls, so the caller has to bring its rows and index up to date from what a move or deletion
 * returns.
 */
#include "mainwindow/doclist.h"

#include "database/streamtests.h"
#include "foundation/files.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/clouds.h"
#include "settings/documentfiles.h"
#include "settings/tavorows.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace tavo {

namespace {

// The empty test is needed because QString::contains is true for an empty argument, so a folder
// that is not set would claim every file. The root may stand anywhere in the path, not just at its
// start.
bool containsText(const QString& file, const QString& root)
{
    return !root.isEmpty() && file.contains(root, Qt::CaseInsensitive);
}

// The folder part of a Windows-form path, with its final delimiter.
QString folderOf(const QString& file)
{
    return file.left(file.size() - FileNamePart(file).size());
}

} // namespace

// With font 16 and header 24, three files give 24 + 4 * 19 = 100; ten or more give 24 + 11 * 19 =
// 233, and the rest is reached by scrolling.
int FileListViewFitHeight(bool visible, int fontHeight, int headerHeight, int itemCount)
{
    // The sign is dropped, so a negative font height gives the same rows as a positive one.
    const int font = std::abs(fontHeight);
    if (!visible)
        return font + 2;
    const int rows = itemCount <= 0 ? 2 : std::min(itemCount + 1, 11);
    return headerHeight + rows * (font + 3);
}

// ---- marks ----

bool ShouldpublishFilename(const QString& p, const QString& file, const QString& publRoot)
{
    const QString flag = p.trimmed().toLower();
    if (flag == QLatin1String("x"))
        return true;
    // The root must start the name here, while DocRefreshedState accepts it anywhere in the name.
    // Without the empty test an unset root would publish every file, as each string starts with an
    // empty one.
    if (flag == QLatin1String("p"))
        return !publRoot.isEmpty() && file.toLower().startsWith(publRoot.toLower());
    return false;
}

int IsDocCloud(const TMyclouds& clouds, const QString& file)
{
    for (const Tcloud& cloud : clouds.Mycloud) {
        // A location without a name is passed over even when its path would match.
        if (cloud.naam.isEmpty())
            continue;
        // Path and drive are tested per location, so a drive hit on an earlier location wins from
        // a path hit on a later one.
        if (containsText(file, cloud.path) || containsText(file, cloud.drive)) {
            Tcloud named = cloud;
            return named.GetImageIndex();
        }
    }
    return -1;
}

bool IsDocSrc(const TDocRoots& roots, const QString& file)
{
    return containsText(file, roots.text) || containsText(file, roots.incoming);
}

bool IsDocPubl(const TDocRoots& roots, const QString& file)
{
    return containsText(file, roots.publ);
}

int GetDocIndex(const TMyclouds& clouds, const TDocRoots& roots, const QString& file)
{
    const int cloud = IsDocCloud(clouds, file);
    // The storage locations go first: a project folder that lies on a named location gets that
    // location's image and not 0 or 1. A value outside 10 to 19 falls through to the folder tests.
    if (cloud >= 10 && cloud <= 19)
        return cloud;
    if (IsDocSrc(roots, file))
        return kDocIndexSource;
    if (IsDocPubl(roots, file))
        return kDocIndexPubl;
    return -1;
}

int DocAddedState(int docIndex, bool shouldPublish)
{
    // Index -1, a file in no known folder, stays below the limit and gets a box like 0 and 1; the
    // images 10 to 19 give none.
    if (docIndex > 2)
        return kStateNone;
    return shouldPublish ? kStateChecked : kStateUnchecked;
}

QString StreamRootOfTab(const QString& tab, const TDocRoots& roots)
{
    if (TabIsIngekomen(tab))
        return roots.incoming;
    if (TabIsUItgegaan(tab))
        return roots.text;
    if (TabIsDrawings(tab))
        return roots.publ;
    // An empty root makes containsText fail, so on other tabs DocRefreshedState finds no file in
    // the stream root.
    return {};
}

int DocRefreshedState(const QString& tab, const QString& p, const TDocRoots& roots, const QString& file,
                      int state)
{
    const QString flag = p.trimmed().toLower();
    const bool all = flag == QLatin1String("x");
    // Tested before the stream root because "p" ticks a file here and not there. On the drawings
    // tab both roots are the same folder, so this test decides.
    if (containsText(file, roots.publ))
        return all || flag == QLatin1String("p") ? kStateChecked : kStateUnchecked;
    if (containsText(file, StreamRootOfTab(tab, roots)))
        return all ? kStateChecked : kStateUnchecked;
    return state;
}

QStringList ListviewOpenCheckedToList(const QList<TDocListEntry>& entries, const QString& tab,
                                      const QString& p)
{
    // On the drawing stream "p" stands for the whole record, so the ticks are not looked at.
    const bool allDrawings = TabIsDrawings(tab) && p.trimmed().toLower() == QLatin1String("p");
    QStringList files;
    QSet<QString> extensions;
    // Walks from the newest back, so the first file met of an extension is the one kept. Ticked
    // a.pdf, b.dwg and c.pdf give c.pdf and b.dwg.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const TDocListEntry& entry = entries.at(i);
        if (entry.state != kStateChecked && !allDrawings)
            continue;
        // Lower case makes .PDF and .pdf one kind.
        const QString ext = FileExtPart(entry.file).toLower();
        if (extensions.contains(ext))
            continue;
        extensions.insert(ext);
        files << entry.file;
    }
    return files;
}

// ---- moving ----

bool TDocMover::Move(const QString& source, const QString& target)
{
    // Compared without case, so a target that differs from the source in capitals alone is refused
    // too.
    if (source.compare(target, Qt::CaseInsensitive) == 0) {
        emit statusText(
            QStringLiteral("Bestand Bron- en Doelbestandsnaam zijn identiek: verplaatsing niet uitgevoerd"));
        return false;
    }
    const QString move = QStringLiteral("Bestand <") + source + QStringLiteral("> verplaatsen naar <") +
                         target + QStringLiteral(">");
    emit logLine(move);
    emit statusText(move);
    // This one look decides both whether the user is asked and whether the move may replace: the
    // value goes on to MoveFileNoReplace, which is reached with true only after a Yes.
    const bool exists = LocalPathExists(target);
    if (exists && MessageDlg(QStringLiteral("%1 bestaat: Overschrijven?").arg(target),
                             MsgDlgType::mtConfirmation, mbYesNo) != mrYes) {
        emit statusText(QStringLiteral("Verplaatsen afgebroken"));
        return false;
    }
    // Done after the question, so a refused move leaves no new folder behind.
    QDir().mkpath(QFileInfo(LocalPath(target)).absolutePath());
    QString error;
    switch (MoveFileNoReplace(source, target, exists, &error)) {
    case TMoveResult::Moved:
        emit statusText(QStringLiteral("succesvol verplaatst"));
        return true;
    case TMoveResult::TargetExists:
        // Made by someone else since the question: kept.
        emit statusText(QStringLiteral("Verplaatsen afgebroken"));
        return false;
    // Counts as not moved: the caller keeps its row on the source name.
    case TMoveResult::SourceKept:
        MessageDlg(QStringLiteral("Bestand (%1) kon niet gewist worden, mogelijk in gebruik?").arg(source),
                   MsgDlgType::mtWarning, mbOK);
        return false;
    case TMoveResult::Failed:
        break;
    }
    emit logLine(error);
    MessageDlg(QStringLiteral("Bestand kon niet gekopieerd worden naar %1").arg(target),
               MsgDlgType::mtWarning, mbOK);
    return false;
}

QString DocSwapSourceRoot(const QString& tab, const TDocRoots& roots)
{
    if (TabIsIngekomen(tab))
        return roots.incoming;
    if (TabIsUItgegaan(tab))
        return roots.text;
    // The drawings tab has no source root, unlike in StreamRootOfTab; DocSwapTarget then returns
    // the file unchanged.
    return {};
}

QString DocSwapTarget(const QString& file, const QString& sourceRoot, const QString& publRoot)
{
    // An empty publication root would match the start of every name, so both roots must be known
    // before the text is changed.
    if (sourceRoot.isEmpty() || publRoot.isEmpty())
        return file;
    QString target = file;
    if (file.startsWith(publRoot, Qt::CaseInsensitive)) {
        target.replace(0, publRoot.size(), sourceRoot);
        return target;
    }
    // Without a hit the target still equals the file, which DocSwap reads as nothing to do.
    const qsizetype at = file.indexOf(sourceRoot, 0, Qt::CaseInsensitive);
    if (at >= 0)
        target.replace(at, sourceRoot.size(), publRoot);
    return target;
}

QString DocMoveToFolderTarget(const QString& source, const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return {};
    QString head = folder;
    // Either delimiter counts, so none is doubled: D:\Drive\1001 and K:\Tekst\a.pdf give
    // D:\Drive\1001\a.pdf.
    if (!head.endsWith(u'\\') && !head.endsWith(u'/'))
        head += u'\\';
    return head + FileNamePart(source);
}

QString DocRenameProposal(const QString& file, const TTavoDoc& record)
{
    return folderOf(file) + record.TargetFilename(QString::fromLatin1(kDocRenamePattern), file) +
           FileExtPart(file);
}

QString TavoportCopyName(const QString& file)
{
    const QString name = FileNamePart(file);
    // The first "__" counts: 1001LT12__Offerte__v2.pdf becomes Offerte__v2.pdf.
    const qsizetype at = name.indexOf(QLatin1String("__"));
    return at >= 0 ? name.mid(at + 2) : name;
}

// ---- correspondent folders ----

QString CorrespondentFolderOf(const QString& file, const QString& aan)
{
    int separators = 0;
    qsizetype end = -1;
    for (qsizetype i = 0; i < file.size(); ++i)
        if ((file.at(i) == u'\\' || file.at(i) == u'/') && ++separators == 3) {
            end = i;
            break;
        }
    // A path with fewer than three separators has no project folder; its own folder is returned,
    // so MoveIntoCorrespondentFolders leaves the file in place.
    if (end < 0)
        return folderOf(file);
    const QString project = file.left(end + 1);
    const QString word = aan.trimmed().section(u' ', 0, 0);
    // An empty word would fit the first folder found, since every name starts with an empty
    // string.
    if (word.isEmpty() || word == QLatin1String(".") || word == QLatin1String("..") || word.contains(u'\\') ||
        word.contains(u'/'))
        return project;
    QStringList level{project};
    // One level is searched completely before the next, so a folder Jansen directly in the project
    // wins from Brieven\Jansen. The search stops after eight levels.
    for (int depth = 0; depth < 8 && !level.isEmpty(); ++depth) {
        QStringList next;
        for (const QString& folder : level) {
            const QStringList subs =
                QDir(LocalPath(folder))
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
            for (const QString& sub : subs) {
                // A folder whose name starts with a dot is neither a hit nor searched below.
                if (sub.startsWith(u'.'))
                    continue;
                if (sub.startsWith(word, Qt::CaseInsensitive))
                    return folder + sub + u'\\';
                next << folder + sub + u'\\';
            }
        }
        level = next;
    }
    return project;
}

TFilesMoveReport MoveIntoCorrespondentFolders(const QList<QPair<QString, QString>>& filesWithAan)
{
    TFilesMoveReport report;
    for (const auto& [file, aan] : filesWithAan) {
        ++report.files;
        const QString folder = CorrespondentFolderOf(file, aan);
        // Set before the outcome is known, so it also names the folder of a file that was already
        // right or failed.
        report.lastFolder = folder;
        if (folderOf(file).compare(folder, Qt::CaseInsensitive) == 0) {
            ++report.right;
            continue;
        }
        QString error;
        // A file of the same name in the folder makes this a failure, and the source is listed in
        // failed. Each file ends up in just one of moved, right and failed.
        if (MoveFileNoReplace(file, folder + FileNamePart(file), false, &error) == TMoveResult::Moved)
            ++report.moved;
        else
            report.failed << file;
    }
    return report;
}

// ---- the deletion list ----

QString TrashRegisteredWarning(const QString& file)
{
    return QStringLiteral("Een geregistreerd bestand wordt normaliter niet gewist\r") + file +
           QStringLiteral(" wissen ?");
}

TTrashReport ListViewTrashDeleteFiles(QList<TTrashItem>& items)
{
    TTrashReport result;
    QStringList batch;
    // All questions are asked in this first pass; no file is touched until the last one is
    // answered.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        TTrashItem& item = items[i];
        if (!item.marked)
            continue;
        // Nothing is left to delete, so the item skips the question and the batch and drops out at
        // the end.
        if (!LocalFileExists(item.file)) {
            item.selected = true;
            continue;
        }
        // Cancel spares this one file; the questions about the others go on.
        const bool accepted =
            !FilenameHasDocnr(item.file) ||
            MessageDlg(TrashRegisteredWarning(item.file), MsgDlgType::mtWarning, mbYes | mbCancel) == mrYes;
        item.selected = accepted;
        if (accepted)
            batch << item.file;
    }
    // Counted before the deletions, so the number includes files that a later cancel leaves in
    // place.
    result.batch = static_cast<int>(batch.size());
    for (const QString& file : batch) {
        const TTrashResult done = TrashFileOrAskDelete(file);
        if (done == TTrashResult::Deleted)
            ++result.deleted;
        // Cancelling here ends the whole batch; the files not yet reached stay on the disk and in
        // the list.
        if (done == TTrashResult::Cancelled)
            break;
    }
    // The disk decides, not the results above: a file that could not be removed stays listed, and
    // an unticked item whose file is gone goes as well.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const TTrashItem& item) { return !LocalFileExists(item.file); }),
                items.end());
    return result;
}

QString ReplaceFirstIgnoringCase(const QString& caption, const QString& find, const QString& replacement)
{
    // An empty search text is found at position 0 and would put the replacement in front of the
    // caption.
    if (find.isEmpty())
        return caption;
    const qsizetype at = caption.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return caption;
    QString result = caption;
    result.replace(at, find.size(), replacement);
    return result;
}

} // namespace tavo
