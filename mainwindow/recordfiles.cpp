/*
 * Looks up the files of a register record and prepares them for display. Documents are found by
 * name in the file index, while drawings are searched for on disk below the folder of their
 * author. Paths are kept with backslashes throughout and go through LocalPath only where the disk
 * is read.
 */
#include "mainwindow/recordfiles.h"

#include "mainwindow/fileindex.h"

#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "settings/documentfiles.h"
#include "settings/pathgetters.h"
#include "settings/projectfolders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavo {

namespace {

// Removes spaces only, and only in front: "  12 " becomes "12 ", and a text of nothing but spaces
// becomes empty.
QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

// Depth-first, so the files of sub-folders come before those of the folder itself. Results are
// appended to `files`.
void collectDrawingFiles(const QString& folder, const QString& tnr, QStringList& files, int depth)
{
    // Folder links that loop are not followed for ever.
    if (depth > 32)
        return;
    QDir dir(LocalPath(folder));
    const QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders)
        if (!sub.fileName().startsWith(u'.'))
            collectDrawingFiles(folder + u'\\' + sub.fileName(), tnr, files, depth + 1);
    // Set only after the sub-folders are listed, since a name filter applies to folders too and
    // would hide them. For number 123 it matches 123.dwg and 123.old.pdf, but not 1234.dwg.
    dir.setNameFilters({tnr + QStringLiteral(".*")});
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        files << folder + u'\\' + entry.fileName();
}

} // namespace

QStringList FindDocsInTreeviewfiles(const TFileIndex& index, const TRecordKey& record)
{
    return index.FindInTreeviewfiles(NormalizePrnr(record.prnr), withoutLeadingBlanks(record.nummer));
}

QStringList FindDrawingsInPubl(const TRecordKey& record, const TPaths& paths)
{
    const QString prnr = NormalizePrnr(record.prnr);
    const QString folder =
        FindMatchingDir(paths.GetrootPublOf(prnr), prnr, paths.GetPublPost(), record.fase, record.aut);
    if (folder.isEmpty() || !LocalDirectoryExists(folder))
        return {};
    return FindTekInPubl(folder, record.tnr);
}

QStringList FindTekInPubl(const QString& root, const QString& tnr)
{
    QStringList files;
    // A blank number ends up empty and is refused below; its mask would be ".*", which matches
    // names starting with a point.
    const QString number = withoutLeadingBlanks(tnr);
    // Wildcards in a drawing number would list other drawings' files.
    if (root.isEmpty() || number.isEmpty() || number.contains(u'*') || number.contains(u'?') ||
        number.contains(u'['))
        return files;
    // The search adds its own backslash before each name, so one at the end would be doubled.
    const QString folder = WithoutTrailingDelimiter(root);
    collectDrawingFiles(folder, number, files, 0);
    return files;
}

QList<TRecordFileItem> RecordFileItems(const QStringList& files)
{
    QList<TRecordFileItem> items;
    for (const QString& file : files) {
        const QFileInfo info(LocalPath(file));
        if (!info.isFile())
            continue;
        items.append({file, info.size(), TDateTime::fromQDateTime(info.lastModified())});
    }
    std::stable_sort(items.begin(), items.end(), [](const TRecordFileItem& a, const TRecordFileItem& b) {
        // Two files of 10:00, b.pdf and A.pdf, and c.pdf of 09:00 come out as c, A, b. The newest
        // must be last, because ListViewOpenFill selects the last row.
        if (a.Modified != b.Modified)
            return a.Modified < b.Modified;
        return a.Filename.compare(b.Filename, Qt::CaseInsensitive) < 0;
    });
    return items;
}

QString RecordFileDateText(TDateTime modified)
{
    return modified.toQDateTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss"));
}

} // namespace tavo
