/*
 * Keeps a tree of folder and file names in memory and answers name searches from it. A rebuild
 * empties the tree, reads folders from disk into one root per folder, and appends each new node's
 * name to a flat byte buffer as well. Searches over the whole index scan that buffer; searches
 * from another start node walk the tree itself. Both go through the same Windows-1252 mapping, so
 * they agree on what matches. The buffer holds raw pointers to nodes, so a change that does not
 * append at the end must mark it invalid before the next search. Progress and results are reported
 * through signals, and the owner is asked for a rebuild the same way.
 */
#include "mainwindow/fileindex.h"

#include "foundation/pathtemplates.h"
#include "platform/localpath.h"
#include "platform/pathdelimiters.h"
#include "settings/clouds.h"
#include "settings/streamnames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include <dirent.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>

namespace tavo {

namespace {

// Gives paths one delimiter before they are compared, so that "C:/a/b" and "C:\a\b" count as the
// same place. Letter case is left to the caller.
QString backslashed(QString path)
{
    path.replace(u'/', u'\\');
    return path;
}

// The byte of a character in Windows-1252; 0 when the code page lacks it.
uchar ansiByte(char16_t c)
{
    // In these two ranges the code page and Unicode have equal values, so the number itself is the
    // byte. U+0080 to U+009F fall through to the switch and come out as 0, while the euro sign
    // U+20AC becomes 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return uchar(c);
    switch (c) {
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x017D:
        return 0x8E;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x017E:
        return 0x9E;
    case 0x0178:
        return 0x9F;
    default:
        return 0;
    }
}

// Zero is ansiByte's answer both for a NUL and for a character the code page lacks, so the NUL has
// to be let through separately.
bool inAnsiCodePage(char16_t c)
{
    return c == 0 || ansiByte(c) != 0;
}

// The text in Windows-1252 bytes, a character outside it (a surrogate pair
// is one) as "?": the same characters, one to one, as throughAnsi gives.
// Writes at `to` (room for one byte a character) and returns the end.
char* writeAnsi(const QString& text, char* to)
{
    const char16_t* from = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            *to++ = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(from[i + 1])) {
            // Skips the second half of the pair, so that one visible character gives one "?" and
            // later positions still count characters.
            ++i;
            *to++ = '?';
        } else {
            // A surrogate without its partner also ends up here: ansiByte gives 0 for it and it
            // becomes "?".
            const uchar b = ansiByte(c);
            *to++ = b ? char(b) : '?';
        }
    }
    return to;
}

void appendAnsi(const QString& text, QByteArray& out)
{
    // Makes room for the largest possible result, one byte per UTF-16 unit, then cuts back to what
    // was written. The two differ only when surrogate pairs shrink to a single "?".
    const qsizetype start = out.size();
    out.resize(start + text.size());
    out.resize(writeAnsi(text, out.data() + start) - out.constData());
}

// The first place at or after `from` where `run` starts in `text`, or -1:
// sixteen places at a time, those whose bytes at the two given positions of
// the run (its rarest ones) match are compared in full.
qsizetype findRun(const char* text, qsizetype from, qsizetype end, const char* run, qsizetype length,
                  qsizetype one, qsizetype two)
{
#if defined(__SSE2__)
    if (length >= 2) {
        const __m128i first = _mm_set1_epi8(run[one]);
        const __m128i second = _mm_set1_epi8(run[two]);
        qsizetype at = from;
        // The bound keeps both 16-byte loads and the full compare of the last of the sixteen
        // places inside the buffer, since `one` and `two` are at most length - 1. Places too near
        // the end are left to memmem below.
        for (; at + length - 1 + 16 <= end; at += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + one));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + two));
            // Bit k of the mask is set when place at + k has the right byte at both chosen
            // positions. Only those places pay for a memcmp.
            unsigned mask = unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
            while (mask) {
                // Taking the lowest set bit first makes the first hit the leftmost one, which
                // findAll relies on to visit names in index order.
                const int bit = __builtin_ctz(mask);
                if (std::memcmp(text + at + bit, run, size_t(length)) == 0)
                    return at + bit;
                // Clears the lowest set bit: 0b10100 becomes 0b10000, so the next round tries the
                // next candidate.
                mask &= mask - 1;
            }
        }
        from = at;
    }
#else
    Q_UNUSED(one);
    Q_UNUSED(two);
#endif
    // Handles the tail that is too short for a block, runs of one byte, and the whole search where
    // SSE2 is not available.
    const void* hit = memmem(text + from, size_t(end - from), run, size_t(length));
    return hit ? static_cast<const char*>(hit) - text : -1;
}

// Where the pattern (each "?" or "*" one character) fits the text, both in
// the bytes appendAnsi gives; -1 when nowhere.
bool fitsAt(const char* text, const QByteArray& pattern)
{
    // Answers only for the one place `text` points at and checks no bounds: the caller must make
    // sure that pattern.size() bytes can be read there.
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const char c = pattern[k];
        if (c != '?' && c != '*' && c != text[k])
            return false;
    }
    return true;
}

// The QString counterpart of writeAnsi, used by PatternPos. The two must map characters alike, or
// a search of the whole index and a walk through the tree would give different matches.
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

// Walks depth first, a node before its children and those before its next sibling. `from` applies
// to the top level only; below it every child is visited.
void collect(const TFileIndexNodes& level, size_t from, const QString& pattern, QStringList& list)
{
    for (size_t i = from; i < level.size(); ++i) {
        const TFileIndexNode* node = level[i].get();
        if (TFileIndex::PatternPos(node->Text, pattern) > 0)
            list.append(TFileIndex::TreeviewFilesNodePath(node));
        collect(node->Children, 0, pattern, list);
    }
}

// Roots have no parent and live in the index's own list, so the siblings of a node come from one
// of two places.
const TFileIndexNodes& levelOf(const TFileIndexNode* node, const TFileIndexNodes& roots)
{
    return node->Parent ? node->Parent->Children : roots;
}

size_t indexIn(const TFileIndexNodes& level, const TFileIndexNode* node)
{
    for (size_t i = 0; i < level.size(); ++i)
        if (level[i].get() == node)
            return i;
    // A node that is not in the level gives the size, so a loop starting there simply does
    // nothing.
    return level.size();
}

// A match on this level ends the loop, but a match from a subtree does not: later siblings are
// still tested by their own name and may replace it. Looking for "ann" among "Bob" (holding
// "Ann"), "Carl" and "Annex" first gives "Ann" and ends with "Annex".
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

// Counts the node itself plus everything below it, which is the amount m_count drops by when the
// node is removed.
int countNodes(const TFileIndexNode* node)
{
    int n = 1;
    for (const auto& child : node->Children)
        n += countNodes(child.get());
    return n;
}

} // namespace

// Lays the names out again only when a change marked them invalid. It writes to a mutable member
// although it is const, so searches on one index must not run at the same time in several threads.
const TFileIndex::SearchText& TFileIndex::searchText() const
{
    if (m_search.valid)
        return m_search;
    SearchText& st = m_search;
    st.names.clear();
    st.starts.clear();
    st.nodes.clear();
    st.nodes.reserve(size_t(m_count));
    st.starts.reserve(size_t(m_count) + 1);
    // An explicit stack of (level, next position) pairs replaces recursion and visits nodes in the
    // same order as collect().
    std::vector<std::pair<const TFileIndexNodes*, size_t>> stack{{&m_roots, 0}};
    // Nodes in index order first, then their names into one buffer.
    qsizetype room = 0;
    while (!stack.empty()) {
        auto& [level, next] = stack.back();
        if (next == level->size()) {
            stack.pop_back();
            continue;
        }
        // The position is advanced before a child level is pushed, because emplace_back may move
        // the stack's storage and leave `level` and `next` dangling.
        const TFileIndexNode* node = (*level)[next++].get();
        st.nodes.push_back(node);
        // Counts UTF-16 units plus the closing NUL. This is an upper bound, as surrogate pairs
        // take one byte, and the buffer is cut to size afterwards.
        room += node->Text.size() + 1;
        if (!node->Children.empty())
            stack.emplace_back(&node->Children, 0);
    }
    st.names.resize(room);
    char* const begin = st.names.data();
    char* to = begin;
    for (const TFileIndexNode* node : st.nodes) {
        st.starts.push_back(quint32(to - begin));
        to = writeAnsi(node->Text, to);
        *to++ = '\0';
    }
    // The extra last entry is the end of the buffer, so the length of name n is starts[n + 1] -
    // starts[n] - 1 for the last node too.
    st.starts.push_back(quint32(to - begin));
    st.names.resize(to - begin);
    st.frequency.fill(0);
    for (const char* c = begin; c < to; ++c)
        ++st.frequency[uchar(*c)];
    st.valid = true;
    return st;
}

// The whole index in index order, as collect() walks it: the pattern's longest
// run of plain characters is looked for in the names at once, and only the
// names holding it are tried.
void TFileIndex::findAll(const QString& pattern, QStringList& list) const
{
    QByteArray p;
    appendAnsi(pattern, p);
    // An empty pattern matches nothing, as in PatternPos. Refusing a NUL also guarantees that a
    // run cannot match across the end of one name into the next.
    if (p.isEmpty() || pattern.contains(QChar(0))) // no name holds a NUL
        return;
    const SearchText& st = searchText();
    qsizetype runAt = 0, runLength = 0;
    for (qsizetype i = 0; i < p.size();) {
        if (p[i] == '?' || p[i] == '*') {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < p.size() && p[j] != '?' && p[j] != '*')
            ++j;
        // On equal lengths the first run stays. For "1234?567" the runs are "1234" at 0 and "567"
        // at 5, so "1234" is looked for.
        if (j - i > runLength) {
            runAt = i;
            runLength = j - i;
        }
        i = j;
    }
    const char* names = st.names.constData();
    // Tries the whole pattern at every place in name n and adds the node's path at most once.
    // Names shorter than the pattern never enter the loop.
    const auto tryNode = [&](size_t n) {
        const qsizetype begin = st.starts[n];
        const qsizetype length = qsizetype(st.starts[n + 1]) - begin - 1;
        for (qsizetype at = 0; at + p.size() <= length; ++at)
            if (fitsAt(names + begin + at, p)) {
                list.append(TreeviewFilesNodePath(st.nodes[n]));
                return;
            }
    };
    if (runLength == 0) {
        for (size_t n = 0; n < st.nodes.size(); ++n)
            tryNode(n);
        return;
    }
    const QByteArrayView run(p.constData() + runAt, runLength);
    // The two positions of the run whose bytes the names hold least often.
    qsizetype one = 0, two = runLength - 1;
    // Rare bytes give fewer false candidates in findRun. With counts of 900, 700, 5 and 40 for the
    // four bytes of a run, positions 2 and 3 are chosen. The choice affects speed, not the result;
    // runs of one or two bytes keep the first and last position.
    if (runLength > 2) {
        std::vector<qsizetype> order(static_cast<size_t>(runLength));
        for (qsizetype i = 0; i < runLength; ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return st.frequency[uchar(run[a])] < st.frequency[uchar(run[b])];
        });
        one = order[0];
        two = order[1];
    }
    qsizetype from = 0;
    const qsizetype end = st.names.size();
    while (from < end) {
        const qsizetype at = findRun(names, from, end, run.data(), run.size(), one, two);
        if (at < 0)
            break;
        // Finds the name the hit lies in: the last start not beyond it. With starts 0, 4, 9 and a
        // hit at 5, upper_bound points at index 2, so the node is 1.
        const size_t n =
            size_t(std::upper_bound(st.starts.begin(), st.starts.end(), quint32(at)) - st.starts.begin()) - 1;
        // A hit on the run alone is not enough: the rest of the pattern must fit around it, and it
        // may fit at another place in the same name.
        tryNode(n);
        from = st.starts[n + 1]; // one entry a node
    }
}

// Appends one name to the flat buffer. The node must be the last in index order at this moment, so
// a parent is noted before its children and a finished subtree before the next sibling.
void TFileIndex::noteNode(const TFileIndexNode* node)
{
    SearchText& st = m_search;
    // Once the layout is invalid, appending is pointless, because the next search builds it again
    // from the tree.
    if (!st.valid)
        return;
    const qsizetype at = st.names.size();
    st.names.resize(at + node->Text.size() + 1);
    char* const begin = st.names.data() + at;
    char* end = writeAnsi(node->Text, begin);
    *end++ = '\0';
    for (const char* c = begin; c < end; ++c)
        ++st.frequency[uchar(*c)];
    st.names.resize(end - st.names.constData());
    st.nodes.push_back(node);
    // `starts` already holds the beginning of this name as its last entry (0 in an empty layout),
    // so only the new end is added.
    st.starts.push_back(quint32(st.names.size()));
}

void TFileIndex::Reset()
{
    // Drops the raw node pointers before the nodes go. A fresh SearchText counts as valid, since
    // it describes an empty index, and that lets the next rebuild append to it.
    m_search = SearchText{};
    emit logLine(QStringLiteral("TreeviewFilesReset (dropping %1 items)").arg(m_count));
    m_roots.clear();
    m_count = 0;
    IndexedAt = TDateTime();
    IndexedPrnr.clear();
    IndexedStream.clear();
}

QString TFileIndex::Reread(TMyclouds& clouds, const QString& stream, const QString& prnr)
{
    if (ExpertMode)
        emit statusText(QStringLiteral("Indexeren..."));
    emit logLine(QStringLiteral("---TreeviewFilesReread + stopwatchreset"));
    MustReread = false;
    QElapsedTimer stopwatch;
    stopwatch.start();
    Reset();
    // Must come after Reset, which sets the time to 0; the same holds for the project and stream
    // below.
    IndexedAt = TDateTime::now();
    int contributing = 0;

    if (!stream.isEmpty() && prnr.isEmpty()) {
        // With a stream but no project number the index stays empty and only a message is sent;
        // without a stream not even that.
        emit timedMessage(QString::fromLatin1(kIndexNoPrnr));
    } else if (!stream.isEmpty()) {
        IndexedPrnr = prnr;
        IndexedStream = stream;
        const bool incoming = IsIncomingStream(stream) || stream == QLatin1String(kStreamCorrespondentie);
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
                    publ = WithoutTrailingDelimiter(publ) + QStringLiteral("\\tekeningen");
                folders << publ;
                for (const QString& folder : folders) {
                    // A cloud without a matching folder gives an empty path. Paths beginning with
                    // a backslash, network shares included, are not indexed either.
                    if (folder.isEmpty() || folder.startsWith(u'\\'))
                        continue;
                    const QString bare = WithoutTrailingDelimiter(folder);
                    bool known = false;
                    for (const auto& root : m_roots)
                        known = known || backslashed(WithoutTrailingDelimiter(root->Text))
                                                 .compare(backslashed(bare), Qt::CaseInsensitive) == 0;
                    // Roots from earlier clouds and from this one are compared, ignoring case and
                    // kind of slash, so no folder is listed twice.
                    if (!known)
                        TreeviewFilesAddRoot(bare);
                }
                // A new root counts as a node even when its folder does not exist, so such a cloud
                // counts as contributing.
                if (m_count > before)
                    ++contributing;
            } catch (const std::exception&) {
                // An error in one cloud does not stop the others. Nodes it added before the error
                // stay in the index, but it is not counted as contributing.
                emit programLogLine(QString::fromLatin1(kIndexCloudError).arg(i));
            }
        }
    }

    const double seconds = double(stopwatch.nsecsElapsed()) / 1e9;
    // The test avoids dividing by zero when the clock shows no elapsed time.
    const long perSecond = seconds > 0 ? std::lround(m_count / seconds) : long(m_count);
    const QString line = QStringLiteral("%1: Indexed %2 files (%3/%4 clouds) in %5 (%6 files/sec)")
                             .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")))
                             .arg(m_count)
                             .arg(contributing)
                             .arg(clouds.IndexedCloudCount)
                             .arg(QString::number(seconds, 'f', 3))
                             .arg(perSecond);
    emit traceLine(line);
    if (ExpertMode)
        emit programLogLine(line);
    emit statusText(line);
    // Stored after the report line is made, so the number behind the slash there is the one from
    // before this rebuild.
    clouds.IndexedCloudCount = contributing;
    return line;
}

// A new root goes to the end of the list and so is last in index order, which is what noteNode
// needs. The returned pointer stays valid when the list grows, because the nodes are on the heap.
TFileIndexNode* TFileIndex::newRoot(const QString& text)
{
    auto node = std::make_unique<TFileIndexNode>();
    node->Text = text;
    m_roots.push_back(std::move(node));
    ++m_count;
    noteNode(m_roots.back().get());
    return m_roots.back().get();
}

TFileIndexNode* TFileIndex::TreeviewFilesAddRoot(const QString& folder)
{
    const QString expanded = WithoutTrailingDelimiter(ExpandVariables(folder));
    emit traceLine(QStringLiteral(" Searched:") + expanded);
    // The root is made before the folder is read: its children must follow it in the search text,
    // and it remains as an empty root when the folder does not exist.
    TFileIndexNode* root = newRoot(expanded);
    emit statusText(QStringLiteral("Zoeken op: %1").arg(expanded + QStringLiteral("\\*.*")));
    QStringList stack;
    readFolder(root, expanded, QString(), stack);
    return root;
}

TFileIndexNode* TFileIndex::TreeviewFilesAddRootMask(const QString& root, const QString& prnr,
                                                     const QString& docnr)
{
    const QString expanded = WithoutTrailingDelimiter(ExpandVariables(root));
    TFileIndexNode* node = newRoot(expanded);
    QStringList stack;
    // For project "1234" and document "56" the filter is "1234?56*", which takes "1234T56.pdf". It
    // is applied to folders too, so a folder with another name is neither listed nor entered.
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
    // `stack` holds the real paths of the folders now being read, from the root down. Each one
    // added is removed again on the way out, so a folder reached twice along separate branches is
    // read both times and only a loop is cut.
    stack.append(canonical);
    if (ExpertMode)
        emit statusText(
            QStringLiteral("%1 (%2)").arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), folder));
    // Without a filter the faster direct reading takes over for this folder and everything below
    // it.
    if (nameFilter.isEmpty()) {
        readEntries(node, folder, local, stack);
        stack.removeLast();
        return;
    }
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
        noteNode(added);
        if (entry.isDir())
            readFolder(added, folder + u'\\' + name, nameFilter, stack);
    }
    stack.removeLast();
}

// The entries of a folder read straight from the directory: a name and its
// kind each, a stat only for links and entries of unknown kind, sorted as
// QDir sorts by name ignoring case. Below the root, the local path of an
// entry is its folder's local path and its name.
void TFileIndex::readEntries(TFileIndexNode* node, const QString& folder, const QString& local,
                             QStringList& stack)
{
    struct Entry
    {
        QString name;
        QString lower;
        bool dir = false;
    };
    std::vector<Entry> entries;
    const QByteArray path = QFile::encodeName(local);
    DIR* d = ::opendir(path.constData());
    // A folder that cannot be opened, for lack of rights for instance, stays in the index as a
    // node without children.
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue; // ".", ".." and hidden names are not indexed
        Entry entry;
        entry.name = QFile::decodeName(e->d_name);
        bool dir = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            // stat follows links, so a link to a folder counts as a folder. A broken link makes
            // stat fail and is listed as a plain entry.
            dir = ::stat((path + '/' + e->d_name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entry.dir = dir;
        // Lowered once here, so that the sort does not have to convert both names again at each
        // comparison.
        entry.lower = entry.name.toLower();
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.lower.compare(b.lower) < 0; });
    node->Children.reserve(entries.size());
    for (Entry& entry : entries) {
        auto child = std::make_unique<TFileIndexNode>();
        child->Text = entry.name;
        child->Parent = node;
        TFileIndexNode* added = child.get();
        node->Children.push_back(std::move(child));
        ++m_count;
        noteNode(added);
        if (entry.dir) {
            const QString childLocal = local + u'/' + entry.name;
            const QString canonical = QFileInfo(childLocal).canonicalFilePath();
            // An empty canonical path means the folder cannot be resolved any more. In both cases
            // the entry itself stays listed.
            if (canonical.isEmpty() || stack.contains(canonical))
                continue;
            stack.append(canonical);
            const QString childFolder = folder + u'\\' + entry.name;
            if (ExpertMode)
                emit statusText(QStringLiteral("%1 (%2)").arg(
                    QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), childFolder));
            readEntries(added, childFolder, childLocal, stack);
            stack.removeLast();
        }
    }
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

// Works for a single text; findAll does the same test on the flat buffer. For "a1234T56" and
// "1234?56" the result is 2.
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
            // A character outside the code page became "?" above, so in the pattern it acts as a
            // wildcard, while in the text only a wildcard fits it.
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
    // Starting at the first root covers everything, so the flat buffer gives the same paths in the
    // same order as collect(), without walking the tree.
    if (!start->Parent && !m_roots.empty() && start == m_roots.front().get()) {
        findAll(pattern, list); // the whole index
        return;
    }
    const TFileIndexNodes& level = levelOf(start, m_roots);
    collect(level, indexIn(level, start), pattern, list);
}

void TFileIndex::FindAllInTreeviewfiles(const QString& pattern, QStringList& list) const
{
    findAll(pattern, list);
}

QStringList TFileIndex::FindInTreeviewfiles(const QString& prnr, const QString& docnr) const
{
    QStringList list;
    if (prnr.isEmpty() || docnr.isEmpty())
        return list;
    const TFileIndexNode* first = FirstRoot();
    if (first) {
        emit logLine(QStringLiteral("started at :") + first->Text);
    } else {
        emit logLine(QStringLiteral("started at :NIL: not good"));
        emit logLine(QStringLiteral("Started with Adir(%1),Prnr(%2),Adocnr(%3)").arg(QString(), prnr, docnr));
    }
    // A null start, when nothing is indexed, is accepted here and leaves the list empty.
    FindWildcardInTreeViewSiblings(first, DocumentPattern(prnr, docnr), list);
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
    const QString wanted = backslashed(WithoutTrailingDelimiter(path));
    for (const auto& root : m_roots) {
        const QString rootText = backslashed(root->Text);
        if (wanted.compare(rootText, Qt::CaseInsensitive) == 0)
            return root.get();
        // The added delimiter keeps root "C:\work" from claiming "C:\work2\a".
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
        // When the walk ends without a node, the next root is tried, because roots may overlap:
        // one can be a folder inside another, or a single file added on its own.
        if (node)
            return node;
    }
    return nullptr;
}

void TFileIndex::TreeviewFilesRereadHistory(const QString& historyFolder)
{
    // Also clears the project, the stream and the index time, and these stay empty because this is
    // not a project index.
    Reset();
    emit statusText(QStringLiteral("TreeviewFilesReread:") + historyFolder);
    TreeviewFilesAddRoot(historyFolder);
    emit logLine(QStringLiteral("RereadHistory (%1):TreeviewFilesitems:%2").arg(historyFolder).arg(m_count));
}

// The author's folder is looked for below the history folder's root: the
// root's own text is a whole path, which may hold the author's letters.
bool TFileIndex::FindHistoryInTreeviewfiles(const QString& historyFolder, const QString& author,
                                            const QString& guid, QStringList& list)
{
    const QString lowerAuthor = author.toLower();
    const QString folder = backslashed(WithoutTrailingDelimiter(ExpandVariables(historyFolder)));
    // IsEmpty comes first because FirstRoot is null on an empty index. When the history folder is
    // already loaded it is not read again, so files that appeared on disk since then are not seen.
    if (IsEmpty() || backslashed(FirstRoot()->Text).compare(folder, Qt::CaseInsensitive) != 0)
        TreeviewFilesRereadHistory(historyFolder);
    const TFileIndexNode* root = FirstRoot();
    const TFileIndexNode* start = nullptr;
    if (root && !root->Children.empty() && !lowerAuthor.isEmpty())
        start = FindDirWildcardInTreeView(root->Children.front().get(), lowerAuthor);
    if (!start)
        return false;
    // The point is literal and "*" is one character. The pattern need not reach the end of the
    // name, so "GUID.*" also fits "GUID.dwg".
    const QString pattern = guid + QStringLiteral(".*");
    if (!guid.isEmpty())
        FindWildcardInTreeViewSiblings(start, pattern, list);
    emit statusText(QStringLiteral("tested ") + pattern + u':' + QString::number(m_count));
    emit logLine(start->Text + QStringLiteral(" in FindHistory ") + pattern + u':' +
                 QString::number(m_count));
    // True means that the author's folder was found, even when no file was added to the list.
    return true;
}

bool TFileIndex::AddFile(const QString& fullName)
{
    if (IsEmpty()) {
        // The file itself is not added here, as the owner's rebuild reads the folders from disk.
        emit rebuildRequested();
        return false;
    }
    emit logLine(QString::number(m_count) + QStringLiteral(" items, Adding ") + fullName);
    const QString name = backslashed(fullName);
    const qsizetype cut = name.lastIndexOf(u'\\');
    const QString fileName = cut < 0 ? name : name.mid(cut + 1);
    TFileIndexNode* folder = cut < 0 ? nullptr : TreeNodeFindPath(name.left(cut));
    if (folder) {
        for (const auto& child : folder->Children)
            if (child->Text == fileName) {
                emit traceLine(fileName + QStringLiteral(" al geindexeerd"));
                return false;
            }
        auto child = std::make_unique<TFileIndexNode>();
        child->Text = fileName;
        child->Parent = folder;
        folder->Children.push_back(std::move(child));
        ++m_count;
        // The child comes last in its folder but usually not last in the index, so it cannot be
        // appended to the search text; that is laid out again on the next search.
        changed();
    } else {
        if (TreeNodeFindPath(name)) {
            emit traceLine(fileName + QStringLiteral(" al geindexeerd"));
            return false;
        }
        // A new root is last in index order, so newRoot can note it directly and the search text
        // stays valid.
        newRoot(WithoutTrailingDelimiter(fullName));
    }
    emit traceLine(QStringLiteral("%1 toegevoegd aan index").arg(fullName));
    return true;
}

bool TFileIndex::DeleteFile(const QString& fullName)
{
    // With a direct connection the index is filled again when emit returns, so the lookup below
    // works on the new nodes.
    if (IsEmpty())
        emit rebuildRequested();
    TFileIndexNode* node = TreeNodeFindPath(fullName);
    if (!node)
        return false;
    emit statusText(QStringLiteral("deleting ") + fullName);
    // Must precede the erase, which destroys the node together with everything below it.
    m_count -= countNodes(node);
    // Called before the erase because the search text still points at the nodes about to be
    // destroyed.
    changed();
    TFileIndexNodes& level = node->Parent ? node->Parent->Children : m_roots;
    level.erase(level.begin() + qsizetype(indexIn(level, node)));
    emit rebuildRequested();
    emit statusText(QStringLiteral("ok"));
    return true;
}

} // namespace tavo
