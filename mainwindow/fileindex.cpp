#include "mainwindow/fileindex.h"

#include "foundation/pathtemplates.h"
#include "platform/localpath.h"
#include "settings/clouds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTime>

#include <cmath>
#include <exception>

namespace tavo {

namespace {

QString withoutTrailingDelimiters(QString path)
{
    while (path.size() > 1 && (path.endsWith(u'\\') || path.endsWith(u'/')))
        path.chop(1);
    return path;
}

QString backslashed(QString path)
{
    path.replace(u'/', u'\\');
    return path;
}

// The characters of Windows-1252 above Latin-1's printable range.
bool inAnsiCodePage(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    switch (c) {
    case 0x20AC:
    case 0x201A:
    case 0x0192:
    case 0x201E:
    case 0x2026:
    case 0x2020:
    case 0x2021:
    case 0x02C6:
    case 0x2030:
    case 0x0160:
    case 0x2039:
    case 0x0152:
    case 0x017D:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x2022:
    case 0x2013:
    case 0x2014:
    case 0x02DC:
    case 0x2122:
    case 0x0161:
    case 0x203A:
    case 0x0153:
    case 0x017E:
    case 0x0178:
        return true;
    default:
        return false;
    }
}

QString throughAnsi(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the code page
            result += u'?';
        } else {
            result += inAnsiCodePage(c.unicode()) ? c : QChar(u'?');
        }
    }
    return result;
}

void collect(const TFileIndexNodes& level, size_t from, const QString& pattern, QStringList& list)
{
    for (size_t i = from; i < level.size(); ++i) {
        const TFileIndexNode* node = level[i].get();
        if (TFileIndex::PatternPos(node->Text, pattern) > 0)
            list.append(TFileIndex::TreeviewFilesNodePath(node));
        collect(node->Children, 0, pattern, list);
    }
}

const TFileIndexNodes& levelOf(const TFileIndexNode* node, const TFileIndexNodes& roots)
{
    return node->Parent ? node->Parent->Children : roots;
}

size_t indexIn(const TFileIndexNodes& level, const TFileIndexNode* node)
{
    for (size_t i = 0; i < level.size(); ++i)
        if (level[i].get() == node)
            return i;
    return level.size();
}

void findDir(const TFileIndexNodes& level, size_t from, const QString& lowerText,
             const TFileIndexNode*& result)
{
    for (size_t i = from; i < level.size(); ++i) {
        const TFileIndexNode* node = level[i].get();
        if (node->Text.toLower().contains(lowerText)) {
            result = node;
            return;
        }
        if (!result)
            findDir(node->Children, 0, lowerText, result);
    }
}

int countNodes(const TFileIndexNode* node)
{
    int n = 1;
    for (const auto& child : node->Children)
        n += countNodes(child.get());
    return n;
}

} // namespace

void TFileIndex::Reset()
{
    report(LogProcedure, QStringLiteral("TreeviewFilesReset (dropping %1 items)").arg(m_count));
    m_roots.clear();
    m_count = 0;
    IndexedAt = TDateTime();
    IndexedPrnr.clear();
    IndexedStream.clear();
}

QString TFileIndex::Reread(TMyclouds& clouds, const QString& stream, const QString& prnr)
{
    if (ExpertMode)
        report(Status, QStringLiteral("Indexeren..."));
    report(LogProcedure, QStringLiteral("---TreeviewFilesReread + stopwatchreset"));
    MustReread = false;
    QElapsedTimer stopwatch;
    stopwatch.start();
    Reset();
    IndexedAt = TDateTime::now();
    int contributing = 0;

    if (!stream.isEmpty() && prnr.isEmpty()) {
        report(TimedMessage, QString::fromLatin1(kIndexNoPrnr));
    } else if (!stream.isEmpty()) {
        IndexedPrnr = prnr;
        IndexedStream = stream;
        const bool incoming = stream == u"Ingekomen" || stream == u"Correspondentie";
        const bool text = stream == u"Uitgegaan" || stream == u"Tekst" || stream == u"Correspondentie";
        for (int i = 0; i < kCloudCount; ++i) {
            const Tcloud& cloud = clouds.Mycloud[size_t(i)];
            if (cloud.naam.isEmpty() || !cloud.enabled)
                continue;
            try {
                const int before = m_count;
                QStringList folders;
                if (incoming)
                    folders << cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Ingekomen"));
                if (text)
                    folders << cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Tekst"));
                QString publ = cloud.findbestDrivePrnrStream(prnr, QStringLiteral("Publ"));
                if (!publ.isEmpty() && stream == u"Tekeningen")
                    publ = withoutTrailingDelimiters(publ) + QStringLiteral("\\tekeningen");
                folders << publ;
                for (const QString& folder : folders) {
                    if (folder.isEmpty() || folder.startsWith(u'\\'))
                        continue;
                    const QString bare = withoutTrailingDelimiters(folder);
                    bool known = false;
                    for (const auto& root : m_roots)
                        known = known || backslashed(withoutTrailingDelimiters(root->Text))
                                                 .compare(backslashed(bare), Qt::CaseInsensitive) == 0;
                    if (!known)
                        TreeviewFilesAddRoot(bare);
                }
                if (m_count > before)
                    ++contributing;
            } catch (const std::exception&) {
                report(ProgramLog, QString::fromLatin1(kIndexCloudError).arg(i));
            }
        }
    }

    const double seconds = double(stopwatch.nsecsElapsed()) / 1e9;
    const long perSecond = seconds > 0 ? std::lround(m_count / seconds) : long(m_count);
    const QString line = QStringLiteral("%1: Indexed %2 files (%3/%4 clouds) in %5 (%6 files/sec)")
                             .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")))
                             .arg(m_count)
                             .arg(contributing)
                             .arg(clouds.IndexedCloudCount)
                             .arg(QString::number(seconds, 'f', 3))
                             .arg(perSecond);
    report(Trace, line);
    if (ExpertMode)
        report(ProgramLog, line);
    report(Status, line);
    clouds.IndexedCloudCount = contributing;
    return line;
}

TFileIndexNode* TFileIndex::newRoot(const QString& text)
{
    auto node = std::make_unique<TFileIndexNode>();
    node->Text = text;
    m_roots.push_back(std::move(node));
    ++m_count;
    return m_roots.back().get();
}

TFileIndexNode* TFileIndex::TreeviewFilesAddRoot(const QString& folder)
{
    const QString expanded = withoutTrailingDelimiters(ExpandVariables(folder));
    report(Trace, QStringLiteral(" Searched:") + expanded);
    TFileIndexNode* root = newRoot(expanded);
    report(Status, QStringLiteral("Zoeken op: %1").arg(expanded + QStringLiteral("\\*.*")));
    QStringList stack;
    readFolder(root, expanded, QString(), stack);
    return root;
}

TFileIndexNode* TFileIndex::TreeviewFilesAddRootMask(const QString& root, const QString& prnr,
                                                     const QString& docnr)
{
    const QString expanded = withoutTrailingDelimiters(ExpandVariables(root));
    TFileIndexNode* node = newRoot(expanded);
    QStringList stack;
    readFolder(node, expanded, prnr + u'?' + docnr + u'*', stack);
    return node;
}

// Reads the folder's entries under the node. Folders are entered by their
// name as stored (the file system may tell case apart), and a folder that
// is already being read further up (a link back) is listed but not entered.
void TFileIndex::readFolder(TFileIndexNode* node, const QString& folder, const QString& nameFilter,
                            QStringList& stack)
{
    const QString local = LocalPath(folder);
    QDir dir(local);
    if (!dir.exists())
        return;
    const QString canonical = QFileInfo(local).canonicalFilePath();
    if (stack.contains(canonical))
        return;
    stack.append(canonical);
    if (ExpertMode)
        report(Status, QStringLiteral("%1 (%2)").arg(
                           QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), folder));
    if (!nameFilter.isEmpty())
        dir.setNameFilters({nameFilter});
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.'))
            continue;
        auto child = std::make_unique<TFileIndexNode>();
        child->Text = name;
        child->Parent = node;
        TFileIndexNode* added = child.get();
        node->Children.push_back(std::move(child));
        ++m_count;
        if (entry.isDir())
            readFolder(added, folder + u'\\' + name, nameFilter, stack);
    }
    stack.removeLast();
}

QString TFileIndex::TreeviewFilesNodePath(const TFileIndexNode* node)
{
    if (!node)
        return {};
    QString path = node->Text;
    for (const TFileIndexNode* p = node->Parent; p; p = p->Parent)
        path = p->Text + u'\\' + path;
    return path;
}

int TFileIndex::PatternPos(const QString& text, const QString& pattern)
{
    const QString t = throughAnsi(text);
    const QString p = throughAnsi(pattern);
    if (p.isEmpty() || p.size() > t.size())
        return 0;
    for (qsizetype at = 0; at + p.size() <= t.size(); ++at) {
        bool fits = true;
        for (qsizetype k = 0; fits && k < p.size(); ++k) {
            const QChar c = p.at(k);
            fits = c == u'?' || c == u'*' || c == t.at(at + k);
        }
        if (fits)
            return int(at + 1);
    }
    return 0;
}

QString TFileIndex::DocumentPattern(const QString& prnr, const QString& docnr)
{
    return prnr + u'?' + docnr;
}

void TFileIndex::FindWildcardInTreeViewSiblings(const TFileIndexNode* start, const QString& pattern,
                                                QStringList& list) const
{
    if (!start)
        return;
    const TFileIndexNodes& level = levelOf(start, m_roots);
    collect(level, indexIn(level, start), pattern, list);
}

void TFileIndex::FindAllInTreeviewfiles(const QString& pattern, QStringList& list) const
{
    collect(m_roots, 0, pattern, list);
}

QStringList TFileIndex::FindInTreeviewfiles(const QString& prnr, const QString& docnr) const
{
    QStringList list;
    if (prnr.isEmpty() || docnr.isEmpty())
        return list;
    FindWildcardInTreeViewSiblings(FirstRoot(), DocumentPattern(prnr, docnr), list);
    return list;
}

const TFileIndexNode* TFileIndex::FindDirWildcardInTreeView(const TFileIndexNode* start,
                                                            const QString& text) const
{
    if (!start)
        return nullptr;
    const TFileIndexNode* result = nullptr;
    const TFileIndexNodes& level = levelOf(start, m_roots);
    findDir(level, indexIn(level, start), text.toLower(), result);
    return result;
}

TFileIndexNode* TFileIndex::TreeNodeFindPath(const QString& path) const
{
    const QString wanted = backslashed(withoutTrailingDelimiters(path));
    for (const auto& root : m_roots) {
        const QString rootText = backslashed(root->Text);
        if (wanted.compare(rootText, Qt::CaseInsensitive) == 0)
            return root.get();
        if (!wanted.startsWith(rootText + u'\\', Qt::CaseInsensitive))
            continue;
        TFileIndexNode* node = root.get();
        const QStringList parts = wanted.mid(rootText.size() + 1).split(u'\\', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            TFileIndexNode* next = nullptr;
            for (const auto& child : node->Children)
                if (child->Text.compare(part, Qt::CaseInsensitive) == 0) {
                    next = child.get();
                    break;
                }
            node = next;
            if (!node)
                break;
        }
        if (node)
            return node;
    }
    return nullptr;
}

void TFileIndex::TreeviewFilesRereadHistory(const QString& historyFolder)
{
    Reset();
    report(Status, QStringLiteral("TreeviewFilesReread:") + historyFolder);
    TreeviewFilesAddRoot(historyFolder);
    report(LogProcedure,
           QStringLiteral("RereadHistory (%1):TreeviewFilesitems:%2").arg(historyFolder).arg(m_count));
}

// The author's folder is looked for below the history folder's root: the
// root's own text is a whole path, which may hold the author's letters.
bool TFileIndex::FindHistoryInTreeviewfiles(const QString& historyFolder, const QString& author,
                                            const QString& guid, QStringList& list)
{
    const QString lowerAuthor = author.toLower();
    const QString folder = backslashed(withoutTrailingDelimiters(ExpandVariables(historyFolder)));
    if (IsEmpty() || backslashed(FirstRoot()->Text).compare(folder, Qt::CaseInsensitive) != 0)
        TreeviewFilesRereadHistory(historyFolder);
    const TFileIndexNode* root = FirstRoot();
    const TFileIndexNode* start = nullptr;
    if (root && !root->Children.empty() && !lowerAuthor.isEmpty())
        start = FindDirWildcardInTreeView(root->Children.front().get(), lowerAuthor);
    if (!start)
        return false;
    const QString pattern = guid + QStringLiteral(".*");
    if (!guid.isEmpty())
        FindWildcardInTreeViewSiblings(start, pattern, list);
    report(Status, QStringLiteral("tested ") + pattern + u':' + QString::number(m_count));
    report(LogProcedure,
           start->Text + QStringLiteral(" in FindHistory ") + pattern + u':' + QString::number(m_count));
    return true;
}

bool TFileIndex::AddFile(const QString& fullName)
{
    if (IsEmpty()) {
        if (Rebuild)
            Rebuild();
        return false;
    }
    report(LogProcedure, QString::number(m_count) + QStringLiteral(" items, Adding ") + fullName);
    const QString name = backslashed(fullName);
    const qsizetype cut = name.lastIndexOf(u'\\');
    const QString fileName = cut < 0 ? name : name.mid(cut + 1);
    TFileIndexNode* folder = cut < 0 ? nullptr : TreeNodeFindPath(name.left(cut));
    if (folder) {
        for (const auto& child : folder->Children)
            if (child->Text == fileName) {
                report(Trace, fileName + QStringLiteral(" al geindexeerd"));
                return false;
            }
        auto child = std::make_unique<TFileIndexNode>();
        child->Text = fileName;
        child->Parent = folder;
        folder->Children.push_back(std::move(child));
        ++m_count;
    } else {
        if (TreeNodeFindPath(name)) {
            report(Trace, fileName + QStringLiteral(" al geindexeerd"));
            return false;
        }
        newRoot(withoutTrailingDelimiters(fullName));
    }
    report(Trace, QStringLiteral("%1 toegevoegd aan index").arg(fullName));
    return true;
}

bool TFileIndex::DeleteFile(const QString& fullName)
{
    if (IsEmpty() && Rebuild)
        Rebuild();
    TFileIndexNode* node = TreeNodeFindPath(fullName);
    if (!node)
        return false;
    report(Status, QStringLiteral("deleting ") + fullName);
    m_count -= countNodes(node);
    TFileIndexNodes& level = node->Parent ? node->Parent->Children : m_roots;
    level.erase(level.begin() + qsizetype(indexIn(level, node)));
    if (Rebuild)
        Rebuild();
    report(Status, QStringLiteral("ok"));
    return true;
}

} // namespace tavo
