/*
 * Keeps the rows of files to publish and carries them between memory, PublRemote.ini and an export
 * folder. Rows enter one at a time, from a stored list or from an export; each of these routes
 * applies the same path rule to the target before a row is appended. Date selection fills the
 * server time cells and sets the marks, and deletion and the selected totals then go by the
 * selection, not by the check mark. All methods work on the shared view and report through out.
 * The key index exists only while an AddingMany guard lives, and appends must keep it in step with
 * the rows.
 */
#include "ftppublisher/uploadlist.h"

#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/formatsettings.h"
#include "foundation/stringgrid.h"
#include "foundation/strings.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "settings/pathgetters.h"

#include <QCoreApplication>

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

// A row's source and target as one text: a file name holds no NUL.
QString rowKey(const QString& source, const QString& target)
{
    // The separator keeps different pairs apart: without it "ab" with "c" and "a" with "bc" would
    // both give the key "abc".
    return source + QChar(0) + target;
}

const QString kCreatedby = QStringLiteral("Createdby");
const QString kWebserver = QStringLiteral("Webserver");
const QString kFiles = QStringLiteral("Files");

constexpr qint64 kMSecsPerDay = 86400000;

qint64 toMSecs(TDateTime value)
{
    // Days are a floating-point number, so a moment rarely converts exactly. Rounding to whole
    // milliseconds lets two moments exactly one day apart compare as exactly one day.
    return std::llround(value.days() * MSecsPerDay);
}

QString unsafeTargetText(const QString& target)
{
    return QStringLiteral("Doelnaam buiten de projectmap geweigerd: %1").arg(target);
}

// The file name after the last "\", "/" or ":".
QString fileNameOf(const QString& path)
{
    // The last of the three separators wins, so "C:\site/a.htm" gives "a.htm". With none present
    // all three searches return -1, and cut + 1 = 0 keeps the whole text.
    const qsizetype cut = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
    return path.mid(cut + 1);
}

QString convertedCell(const QString& cell)
{
    TDateTime utc;
    // Empty cells and texts that are not ISO go back unchanged, so conversion never wipes what a
    // cell holds.
    if (!TryIsoStrToUtc(cell, utc))
        return cell;
    const TDateTimeParts p = DecodeDateTime(utc);
    // The result drops fractions of a second and the zone marker but stays UTC:
    // "2024-03-01T09:15:00.250Z" becomes "20240301 09:15:00".
    return QString::asprintf("%04d%02d%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                             p.second);
}

} // namespace

int TUploadList::SelectedCount() const
{
    return static_cast<int>(
        std::count_if(view.rows.cbegin(), view.rows.cend(), [](const TUploadRow& r) { return r.selected; }));
}

int TUploadList::CheckedCount() const
{
    return static_cast<int>(
        std::count_if(view.rows.cbegin(), view.rows.cend(), [](const TUploadRow& r) { return r.checked; }));
}

void TUploadList::UploadlistClear()
{
    view.rows.clear();
}

bool TUploadList::UploadlistAdd(const QString& Asource, const QString& ATarget)
{
    // This only writes a log line; the file then goes through the same checks as any other.
    if (ATarget.contains(QStringLiteral("indexleft.html"), Qt::CaseInsensitive))
        out.StatusLog(QStringLiteral("----Indexleft gevonden %1->%2").arg(Asource, ATarget));
    QString target = ATarget;
    // This must come before the look-up and the path check. Rows are stored with "/", so
    // "img$a.gif" and "img/a.gif" have to meet as the same target.
    target.replace(u'$', u'/');
    // The row of this source and target, when it is listed already.
    TUploadRow* listed = nullptr;
    // The index is filled only while a guard lives. Outside one it is empty and would find
    // nothing, so the rows themselves are searched.
    if (m_addingMany > 0) {
        const auto at = m_rowKeys.constFind(rowKey(Asource, target));
        if (at != m_rowKeys.cend())
            listed = &view.rows[*at];
    } else {
        for (TUploadRow& row : view.rows) {
            if (row.source == Asource && row.target == target) {
                listed = &row;
                break;
            }
        }
    }
    // The pointer goes into the row list, so it must be used before anything is appended. Check
    // mark, selection and server time stay as they were, and the result is false because no row
    // was added.
    if (listed) {
        // Listed already: the row tells the file as it is now, so the
        // selection of newer files judges the file written last.
        const QFileInfo info(LocalPath(Asource));
        if (info.isFile()) {
            listed->size = QString::number(info.size());
            listed->localTime = DateTimeToIsoUtcStr(GetFileWriteTime(Asource));
        }
        return false;
    }
    if (target.isEmpty())
        return false;
    if (!IsContainedRelativePath(target)) {
        out.StatusLog(unsafeTargetText(target));
        return false;
    }
    // isFile also turns down folders, so a row never starts out with a directory as its source.
    const QFileInfo info(LocalPath(Asource));
    if (Asource.isEmpty() || !info.isFile())
        return false;
    TUploadRow row;
    row.source = Asource;
    row.target = target;
    row.size = QString::number(info.size());
    row.localTime = DateTimeToIsoUtcStr(GetFileWriteTime(Asource));
    view.rows.append(row);
    // The new row is the last one, hence size - 1. Without this entry a second add of the same
    // pair under the guard would append a duplicate.
    if (m_addingMany > 0)
        m_rowKeys.insert(rowKey(Asource, target), view.rows.size() - 1);
    return true;
}

TUploadList::AddingMany::AddingMany(TUploadList& list) : m_list(list)
{
    // Guards may be nested. Only the outermost one, which finds the counter at 0, builds the
    // index; inner ones use it as it stands.
    if (m_list.m_addingMany++ > 0)
        return;
    // Rows may have been added, removed or renamed since the last guard, so the index is built
    // again from the current rows.
    m_list.m_rowKeys.clear();
    m_list.m_rowKeys.reserve(m_list.view.rows.size());
    for (qsizetype i = 0; i < m_list.view.rows.size(); ++i) {
        const TUploadRow& row = m_list.view.rows.at(i);
        // the first row of a source and target is the one a look-up finds
        if (!m_list.m_rowKeys.contains(rowKey(row.source, row.target)))
            m_list.m_rowKeys.insert(rowKey(row.source, row.target), i);
    }
}

TUploadList::AddingMany::~AddingMany()
{
    // The index goes with the last guard, since later deletions would shift the row numbers it
    // holds.
    if (--m_list.m_addingMany == 0)
        m_list.m_rowKeys.clear();
}

int TUploadList::UploadListAddFileNameList(const QStringList& AFilenameList)
{
    int added = 0;
    for (const QString& entry : AFilenameList) {
        // An entry that ends in a separator gives an empty target, for which no row is added.
        QString target = fileNameOf(entry);
        target.replace(u'$', u'/');
        if (UploadlistAdd(entry, target))
            ++added;
    }
    return added;
}

qint64 TUploadList::ItemKBytes(int Index) const
{
    if (Index < 0 || Index >= view.rows.size())
        return 0;
    bool ok = false;
    const qint64 bytes = view.rows.at(Index).size.trimmed().toLongLong(&ok);
    if (!ok || bytes <= 0)
        return 0;
    qint64 kb = bytes / 1024;
    const qint64 rest = bytes % 1024;
    // Halves go to the even number: 1536 bytes is 1 with rest 512 and becomes 2, while 2560 bytes
    // is 2 with rest 512 and stays 2. By the same rule 512 bytes gives 0.
    if (rest > 512 || (rest == 512 && (kb % 2) == 1))
        ++kb;
    return kb;
}

qint64 TUploadList::CalculateFilesizes()
{
    out.ProcedureLog(QStringLiteral("CalculateFilesizes"));
    TotalKBytesToUpload = 0;
    SelectedKBytesToUpload = 0;
    for (int i = 0; i < view.rows.size(); ++i) {
        TUploadRow& row = view.rows[i];
        if (row.source.isEmpty())
            continue;
        // one look-up of the name and one of the file for each row
        const LocalFileState file = LocalFileStatus(row.source);
        if (!file.exists || file.isDir)
            continue;
        row.size = QString::number(file.size);
        row.localTime = DateTimeToIsoUtcStr(GetFileWriteTime(file));
        // ItemKBytes reads the size cell, so the cell must be refreshed first. Each row is rounded
        // by itself before summing: two files of 1536 bytes count as 4 kB, although together they
        // are 3.
        const qint64 kb = ItemKBytes(i);
        TotalKBytesToUpload += kb;
        if (row.selected)
            SelectedKBytesToUpload += kb;
    }
    const TFormatSettings& fs = FormatSettings();
    // The file counts take in every row, also those whose file is missing; the kilobyte totals
    // cover only the files found.
    out.StatusBar(QStringLiteral("Selected for upload: %1/%2 Files, Total %3/%4  kB")
                      .arg(SelectedCount())
                      .arg(Count())
                      .arg(fs.formatFixed(static_cast<double>(SelectedKBytesToUpload), 0, true),
                           fs.formatFixed(static_cast<double>(TotalKBytesToUpload), 0, true)));
    return TotalKBytesToUpload;
}

bool TUploadList::UploadListSaveTo(const QString& AIniFile, const QString& AProgram, const QString& Aprnr,
                                   const QString& AServerRoot)
{
    TMemIniFile ini(AIniFile);
    // Clearing first keeps items of an earlier, longer list from staying behind the new ones.
    ini.Clear();
    ini.WriteString(kCreatedby, QStringLiteral("Program"), AProgram);
    ini.WriteString(kCreatedby, QStringLiteral("Project"), Aprnr);
    ini.WriteString(kCreatedby, QStringLiteral("Datetime"), DateTimeToIsoUtcStr(NowUtc()));
    ini.WriteString(kWebserver, QStringLiteral("Root"), AServerRoot);
    ini.WriteInteger(kFiles, QStringLiteral("ItemCount"), Count());
    TUploadlistitem item;
    for (int i = 0; i < Count(); ++i) {
        // Items are numbered from 0, as the reader expects when it bounds them by ItemCount. Check
        // marks and selection are not part of the record and do not survive a save and load.
        item.FromListview(view, i);
        item.IniWrite(ini, i);
    }
    if (!ini.UpdateFile()) {
        out.StatusLog(ini.LastError());
        return false;
    }
    return true;
}

bool TUploadList::UploadListLoadFrom(const QString& AIniFile, QString& ARoot)
{
    out.StatusBar(QStringLiteral("Loaded:") + AIniFile);
    // The list is emptied before the file is looked for, so a missing file leaves an empty list
    // and an unchanged ARoot.
    UploadlistClear();
    MissingOnLoad.clear();
    if (!LocalFileExists(AIniFile))
        return false;
    TMemIniFile ini(AIniFile);
    ARoot = ini.ReadString(kWebserver, QStringLiteral("Root"), ARoot);

    // The item numbers present, in order. ItemCount bounds them; without a
    // readable ItemCount every stored item is read, so that a damaged head
    // does not lose the list.
    bool countOk = false;
    const qint64 count =
        ini.ReadString(kFiles, QStringLiteral("ItemCount"), QString()).trimmed().toLongLong(&countOk);
    // At most nine digits are accepted, so the largest number, 999999999, still fits an int.
    static const QRegularExpression itemKey(QStringLiteral("^Item(\\d{1,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<int> numbers;
    for (const QString& key : ini.ReadSection(kUploadFilesSection)) {
        const QRegularExpressionMatch m = itemKey.match(key);
        if (!m.hasMatch())
            continue;
        const int n = m.captured(1).toInt();
        // "Item7" and "Item07" both give 7 and count once. With ItemCount 3 only the numbers 0, 1
        // and 2 are taken.
        if ((!countOk || n < count) && !numbers.contains(n))
            numbers << n;
    }
    // Sorting by number restores the saved row order whatever the order of the keys; as text,
    // Item10 would come before Item2.
    std::sort(numbers.begin(), numbers.end());
    if (!countOk && !numbers.isEmpty())
        out.StatusLog(QStringLiteral("%1: ItemCount ontbreekt of is onleesbaar; %2 regels gelezen")
                          .arg(AIniFile)
                          .arg(numbers.size()));
    else if (countOk && count > numbers.size())
        out.StatusLog(QStringLiteral("%1 is onvolledig: %2 van %3 regels ontbreken")
                          .arg(AIniFile)
                          .arg(count - numbers.size())
                          .arg(count));

    TUploadlistitem item;
    for (const int n : numbers) {
        // A false result can still leave usable fields in item, so the target checks below run for
        // damaged lines as well.
        const bool complete = item.IniRead(ini, n);
        if (!complete)
            out.StatusLog(
                QStringLiteral("Regel Item%1 van %2 is beschadigd: %3")
                    .arg(n)
                    .arg(AIniFile, ini.ReadString(kUploadFilesSection, "Item" + QString::number(n), {})));
        if (item.Uploadname.isEmpty())
            continue;
        // These rows do not pass through UploadlistAdd, so its path rule is applied here again.
        if (!IsContainedRelativePath(item.Uploadname)) {
            out.StatusLog(unsafeTargetText(item.Uploadname));
            continue;
        }
        // Only complete lines whose file is gone enter MissingOnLoad; a damaged line without its
        // file has just the damage report above.
        if (complete) {
            if (!item.AddToListview(view)) {
                MissingOnLoad << item.Filename;
                out.StatusLog(QStringLiteral("!!! %1 niet gevonden => niet gepubliceerd").arg(item.Filename));
            }
        } else if (LocalFileExists(item.Filename)) {
            // What could be read; the empty cells make the selection send it.
            TUploadRow row;
            row.source = item.Filename;
            row.target = item.Uploadname;
            view.rows.append(row);
        }
    }
    return true;
}

bool TUploadList::UploadListSave(const TPaths& paths, const QString& Aprnr, const QString& AServerRoot)
{
    return UploadListSaveTo(paths.GetPublRemoteIni(), QCoreApplication::applicationFilePath(), Aprnr,
                            AServerRoot);
}

bool TUploadList::UploadListLoad(const TPaths& paths, QString& ARoot)
{
    return UploadListLoadFrom(paths.GetPublRemoteIni(), ARoot);
}

int TUploadList::ListViewFilenamesSelectNewer(TWebDocsCache& cache, const TPaths& paths)
{
    return ListViewFilenamesSelectNewer(cache, paths.GetWebDocsIndexIni());
}

int TUploadList::ListViewFilenamesSelectNewer(TWebDocsCache& cache, const QString& ACacheFile)
{
    out.StatusLog(QStringLiteral("Selectnewer------------------------------"));
    // The cache must be read before the loop, which looks up each row's server date in it.
    cache.ValueListEditorDocsread(ACacheFile);
    // Leaves the program's short date format in year-month-day order for the
    // rest of the run, as the other date texts of the run expect.
    YmdStrToDate(QStringLiteral("19000101"));
    // This text only fills the trace line. The local time cell itself stays empty, and that is
    // what gets the row selected below.
    const QString emptyLocal = DateTimeToIsoUtcStr(EncodeDate(1900, 4, 1) + EncodeTime(12, 0, 0, 0).days());
    for (TUploadRow& row : view.rows) {
        TDateTime server;
        if (!cache.ServerDateUtc(row.target, server))
            server = TDateTime();
        row.serverTime = DateTimeToIsoUtcStr(server);
        LastSelectTrace =
            QStringLiteral("---- file:%1 (%2) (PublDateTime:%3)")
                .arg(row.target, row.localTime.isEmpty() ? emptyLocal : row.localTime, row.serverTime);
        out.LogDebug(LastSelectTrace);
        TDateTime local;
        TDateTime recorded;
        const bool localOk = TryIsoStrToUtc(row.localTime, local);
        TryIsoStrToUtc(row.serverTime, recorded);
        // With a local time of 2024-03-01T09:15:00.000Z, a server date of 2024-03-02T09:15:00.000Z
        // differs by 86400000 ms and deselects the row; one millisecond less gives 86399999 and
        // selects it.
        if (!localOk || toMSecs(recorded) - toMSecs(local) < kMSecsPerDay) {
            row.selected = true;
            row.checked = true;
        } else {
            row.selected = false;
        }
    }
    const QString summary =
        QStringLiteral("%1/%2 Files selected for upload").arg(SelectedCount()).arg(Count());
    out.StatusBar(summary);
    out.StatusLog(summary);
    return SelectedCount();
}

void TUploadList::ListViewFilenamesItemChecked(int i, bool checked)
{
    if (i < 0 || i >= view.rows.size())
        return;
    view.rows[i].checked = checked;
    // Deletion and the selected totals look at the selection, so it has to follow a tick made by
    // hand.
    view.rows[i].selected = checked;
}

void TUploadList::ActionListDelItemExecute()
{
    out.ProcedureLog(QStringLiteral("ActionListDelItemExecute"));
    // Going backwards, a removal shifts only rows already visited. Going forwards, removing row 1
    // would move row 2 into its place and skip it.
    for (int i = view.rows.size() - 1; i >= 0; --i) {
        if (view.rows.at(i).selected)
            view.rows.removeAt(i);
    }
}

void TUploadList::ActionDeleteAllExecute()
{
    UploadlistClear();
}

void TUploadList::ActionConvertToDTExecute()
{
    // The columns can be changed from outside, so the list is padded until the indexes 3 and 4
    // exist.
    while (view.columns.size() < kUploadColumns.size())
        view.columns << QString();
    view.columns[3] = QStringLiteral("Localtime");
    view.columns[4] = QStringLiteral("Servertime");
    for (TUploadRow& row : view.rows) {
        row.localTime = convertedCell(row.localTime);
        row.serverTime = convertedCell(row.serverTime);
    }
}

int TUploadList::ActionSaveToDiskExecute(const QString& AFolder, const QString& AServerRoot)
{
    const QString ini = JoinPath(AFolder, kTavoportIniName);
    out.StatusBar(QStringLiteral("Copying files to ") + ini);
    ListViewData data;
    data.columns = view.columns;
    int copied = 0;
    for (int i = 0; i < view.rows.size(); ++i) {
        TUploadRow& row = view.rows[i];
        const QString name = PrintableAscii(row.target);
        // The check is made on the converted name, because that text and not the original target
        // forms the path on disk.
        if (!IsContainedRelativePath(name)) {
            out.StatusLog(unsafeTargetText(row.target));
        } else {
            QString relative = name;
            relative.replace(u'/', u'\\');
            const QString copy = JoinPath(AFolder, relative);
            if (CopyFileForced(row.source, copy, false).isEmpty()) {
                out.StatusLog(QStringLiteral("Kopiëren mislukt: %1 -> %2").arg(row.source, copy));
            } else {
                // From here on the row refers to the copy, so a later save or upload reads the
                // file in the export folder.
                row.source = copy;
                // The order of these fields is the one ActionFilesImportExecute reads back by
                // position; the target keeps its original characters even where the file name lost
                // some.
                data.items << QStringList{name, row.target, row.size, row.localTime, row.serverTime};
                ++copied;
            }
        }
        out.Progress(static_cast<int>(view.rows.size()), i + 2);
    }
    try {
        // The list is written after the copying. When this fails, the copies made stay in the
        // folder and their rows already point to them.
        ListViewSaveToIni(ini, kTavoportSection, AServerRoot, data);
    } catch (const StringGridError& e) {
        out.StatusLog(e.message());
        return -1;
    }
    out.StatusBar(QString::number(copied) + QStringLiteral(" files copied"));
    return copied;
}

bool TUploadList::ActionFilesImportExecute(const QString& AFolder, QString& ARoot)
{
    const QString ini = JoinPath(AFolder, kTavoportIniName);
    if (!LocalFileExists(ini)) {
        out.StatusLog(QStringLiteral("Could not find file %1 in Directory %2").arg(ini, AFolder));
        return false;
    }
    ListViewData data;
    QString description;
    try {
        // Reading goes into a local record first, so the current list is cleared only once the
        // stored one could be read.
        ListViewLoadFromIni(ini, kTavoportSection, description, data);
    } catch (const StringGridError& e) {
        out.StatusLog(e.message());
        return false;
    }
    UploadlistClear();
    for (const QStringList& item : std::as_const(data.items)) {
        // A field missing from a short item reads as an empty text. An empty caption or target
        // fails the path check, while empty size or time cells are accepted.
        const QString caption = item.value(0);
        const QString target = item.value(1);
        if (!IsContainedRelativePath(caption) || !IsContainedRelativePath(target)) {
            // The caption is named when it breaks the rule, otherwise the target; when both do,
            // only the caption is reported.
            out.StatusLog(unsafeTargetText(IsContainedRelativePath(caption) ? target : caption));
            continue;
        }
        TUploadRow row;
        row.source = JoinPath(AFolder, caption);
        if (!LocalFileExists(row.source)) {
            out.StatusLog(QStringLiteral("Bestand ontbreekt: %1").arg(row.source));
            continue;
        }
        row.target = target;
        row.size = item.value(2);
        row.localTime = item.value(3);
        row.serverTime = item.value(4);
        view.rows.append(row);
    }
    // The stored location is handed over only on success; the early returns leave the caller's
    // value alone.
    ARoot = description;
    return true;
}

} // namespace tavo
