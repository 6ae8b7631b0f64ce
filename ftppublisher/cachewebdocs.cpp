/*
 * Keeps server dates of documents as "name=date" rows and moves them between memory and the
 * [Filedates] section of an ini file. The writing functions at the end fill that section from a
 * server listing; TWebDocsCache reads it back and looks dates up by file name. Two private copies
 * of the rows, one for the last read and one for the name index, save repeated work. Both rely on
 * Qt's implicit sharing: as long as a copy still shares storage with `rows`, nothing has changed.
 */
#include "ftppublisher/cachewebdocs.h"

#include "foundation/formatsettings.h"
#include "foundation/iniroutines.h"
#include "ftppublisher/uploaditem.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "settings/pathgetters.h"

#include <QCoreApplication>
#include <QFile>

namespace tavo {

namespace {

QString couldNotFind(const QString& file, const QString& folder)
{
    return QStringLiteral("Could not find file %1 in Directory %2").arg(file, folder);
}

// The name without folder: the part after the last "\" or ":".
QString bareName(const QString& name)
{
    // For "C:\docs\a.pdf" the cut is at 7 and the result "a.pdf". With neither sign both searches
    // give -1, and mid(0) returns the whole name.
    const qsizetype cut = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u':'));
    return name.mid(cut + 1);
}

} // namespace

// ---- TWebDocsCache ----

bool TWebDocsCache::ValueListEditorDocsread(const QString& AIniFile)
{
    if (!LocalFileExists(AIniFile))
        return false;
    // A run reads the cache before each selection of newer files: when the
    // file holds the bytes read last time and the rows are still the ones
    // read from them, they are what a new read would give.
    QFile file(LocalPath(AIniFile));
    // Stays null when the file cannot be opened, which rules out the shortcut below and leaves the
    // work to the ini reader.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The sharing test looks at the storage and compares no rows, so it is cheap; any edit of
    // `rows` has detached it and forces a new read.
    if (!bytes.isNull() && m_read.file == AIniFile && m_read.bytes == bytes &&
        rows.isSharedWith(m_read.rows) && rows.size() == m_read.rows.size())
        return true;
    IniReadSectionValues(rows, AIniFile, kFiledatesSection);
    m_read = {AIniFile, bytes, rows};
    return true;
}

bool TWebDocsCache::ServerDateUtc(const QString& Afilename, TDateTime& utc) const
{
    const QString wanted = bareName(Afilename);
    if (wanted.isEmpty())
        return false;
    // Rebuilt only after `rows` changed, so looking up a long list of files scans the rows once.
    if (!m_index.rows.isSharedWith(rows) || m_index.rows.size() != rows.size()) {
        // Holding a copy also keeps the storage alive: its address cannot be reused by another
        // list, which would make the sharing test match wrongly.
        m_index.rows = rows;
        m_index.first.clear();
        m_index.first.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const qsizetype eq = rows[i].indexOf(u'=');
            if (eq < 0)
                continue;
            const QString name = rows[i].left(eq).toCaseFolded();
            // The first of equal names wins: with "A.pdf=x" in row 0 and "a.PDF=y" in row 1, both
            // fold to "a.pdf" and row 0 answers.
            if (!m_index.first.contains(name))
                m_index.first.insert(name, i);
        }
    }
    const auto found = m_index.first.constFind(wanted.toCaseFolded());
    if (found == m_index.first.cend())
        return false;
    const QString& row = rows[*found];
    // Cut at the first "=", as in the index. A date that does not parse gives false, the same as a
    // missing row.
    return TryIsoStrToUtc(row.mid(row.indexOf(u'=') + 1), utc);
}

TDateTime TWebDocsCache::ValueListEditorDocsGetDateTime(const QString& Afilename) const
{
    TDateTime utc;
    if (!ServerDateUtc(Afilename, utc))
        return TDateTime();
    return UtcToLocal(utc);
}

bool TWebDocsCache::LoadFromPubl(const QString& AIniFile, const QString& APublFolder)
{
    if (!LocalFileExists(AIniFile)) {
        ShowTimedMessage(couldNotFind(AIniFile, APublFolder));
        return false;
    }
    IniReadSectionValues(rows, AIniFile, kFiledatesSection);
    return true;
}

bool TWebDocsCache::SaveToPubl(const QString& AIniFile, const QString& APublFolder,
                               const TUploadOutput& out) const
{
    if (!LocalFileExists(AIniFile)) {
        ShowTimedMessage(couldNotFind(AIniFile, APublFolder));
        return false;
    }
    TMemIniFile ini(AIniFile);
    // Writes keys and deletes none: a key of the file without a row here stays. A row without "="
    // becomes a key with an empty value, and a blank name is passed over.
    for (const QString& row : rows) {
        const qsizetype eq = row.indexOf(u'=');
        const QString name = eq < 0 ? row : row.left(eq);
        if (name.trimmed().isEmpty())
            continue;
        ini.WriteString(kFiledatesSection, name, eq < 0 ? QString() : row.mid(eq + 1));
    }
    if (!ini.UpdateFile()) {
        out.StatusLog(ini.LastError());
        return false;
    }
    return true;
}

// ---- writing the cache ----

bool ListserverDocsLogWrite(const QString& AIniFile, const QString& AProgram, const QString& AProject,
                            const QList<TServerDocEntry>& AListing, const TUploadOutput& out)
{
    out.ProcedureLog(QStringLiteral("ListserverDocsLog"));
    TMemIniFile ini(AIniFile);
    // made anew from the server's listing at every run
    ini.SetSaveDurability(SaveDurability::Unsynced);
    // Starts from nothing, so files that have left the server do not linger in the cache.
    ini.Clear();
    ini.WriteString(QStringLiteral("Createdby"), QStringLiteral("Program"), AProgram);
    ini.WriteString(QStringLiteral("Createdby"), QStringLiteral("Project"), AProject);
    ini.WriteString(QStringLiteral("Createdby"), QStringLiteral("LocalDatetime"),
                    DateTimeToIsoUtcStr(NowUtc()));
    out.StatusLog(QStringLiteral("Start ListserverDocsLog in:") + AIniFile);
    for (const TServerDocEntry& entry : AListing) {
        // "ab.pdf" has its dot at 2 and is skipped; "abc.pdf" has it at 3 and stays.
        const qsizetype dot = entry.name.indexOf(u'.');
        if (dot < 3)
            continue; // no "." at all (-1), or one among the first three characters
        if (entry.name.contains(u'=') || entry.name.startsWith(u'[') || entry.name.startsWith(u';') ||
            entry.name.trimmed() != entry.name)
            continue; // would not read back as this key
        TDateTime utc;
        if (!TryIsoStrToUtc(entry.modified, utc)) {
            // "12-05-2020 10:30" becomes "12.05.2020 10:30" for the second try. An entry that
            // fails again is logged and skipped, and the others still get their rows.
            QString dotted = entry.modified;
            dotted.replace(u'-', u'.');
            if (!FormatSettings().tryStrToDateTime(dotted, utc)) {
                out.StatusLog(QStringLiteral("Error converting %1 (%2) to Serverdatetimestr=%3")
                                  .arg(entry.modified, entry.name, dotted));
                continue;
            }
        }
        ini.WriteString(kFiledatesSection, entry.name, DateTimeToIsoUtcStr(utc));
    }
    // The result is kept until the end, so the "Finished" line is logged after a failed save too.
    const bool saved = ini.UpdateFile();
    if (!saved)
        out.StatusLog(ini.LastError());
    out.StatusLog(QStringLiteral("ListserverDocsLogWrite(%1):Finished").arg(AIniFile));
    return saved;
}

bool ListViewDocsWrite(const TPaths& paths, const QList<TServerDocEntry>& AListing, const TUploadOutput& out)
{
    return ListserverDocsLogWrite(paths.GetWebDocsIndexIni(), QCoreApplication::applicationFilePath(),
                                  paths.GetCurrentPrnr(), AListing, out);
}

} // namespace tavo
