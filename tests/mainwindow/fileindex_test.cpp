// The file index over a sandboxed Tavodrive: which folders a stream
// indexes on which clouds, the document pattern, the lookups and the
// patching of the index when single files come and go.

#include "mainwindow/fileindex.h"

#include "platform/localpath.h"
#include "settings/clouds.h"
#include "settings/globals.h"
#include "settings/programlog.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

Tcloud cloudOn(const QString& name, const QString& drive)
{
    Tcloud cloud;
    cloud.naam = name;
    cloud.drive = drive;
    cloud.path = drive;
    cloud.PrnrStream = QString::fromLatin1(kCloudDefaultFormula);
    cloud.enabled = true;
    return cloud;
}

class FileIndexTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        tavotest::FreshProgramSettings();
        clouds.Mycloud[0] = cloudOn("Local", "K:");
        QObject::connect(&index, &TFileIndex::timedMessage, [this](const QString& t) { messages << t; });
        QObject::connect(&index, &TFileIndex::programLogLine, [this](const QString& t) { programLog << t; });
        QObject::connect(&index, &TFileIndex::rebuildRequested,
                         [this] { index.Reread(clouds, stream, "1001"); });
    }

    QString drive(const QString& relative, const QByteArray& content = "x")
    {
        sandbox.writeFile("Tavodrive/" + relative, content);
        return "K:\\" + QString(relative).replace('/', '\\');
    }
    void folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/" + relative)); }

    QStringList roots() const
    {
        QStringList texts;
        for (const auto& root : index.Roots())
            texts << root->Text;
        return texts;
    }

    TMyclouds clouds;
    TFileIndex index;
    QString stream = "Ingekomen";
    QStringList messages;
    QStringList programLog;
};

// Each stream reads its own folders of the project, and only existing ones.
TEST_F(FileIndexTest, TheStreamDecidesWhichFoldersAreIndexed)
{
    for (const char* root : {"Ingekomen", "Tekst", "Publ"})
        folder(QString(root) + "/1001 Woonhuis");
    folder("Publ/1001 Woonhuis/tekeningen");
    folder("Tekst/1002 Kantoor");

    const struct
    {
        const char* stream;
        QStringList roots;
    } cases[] = {
        {"Ingekomen", {"K:\\Ingekomen\\1001 Woonhuis", "K:\\Publ\\1001 Woonhuis"}},
        {"Correspondentie",
         {"K:\\Ingekomen\\1001 Woonhuis", "K:\\Tekst\\1001 Woonhuis", "K:\\Publ\\1001 Woonhuis"}},
        {"Uitgegaan", {"K:\\Tekst\\1001 Woonhuis", "K:\\Publ\\1001 Woonhuis"}},
        {"Tekst", {"K:\\Tekst\\1001 Woonhuis", "K:\\Publ\\1001 Woonhuis"}},
        {"Tekeningen", {"K:\\Publ\\1001 Woonhuis\\tekeningen"}},
        {"Acties", {"K:\\Publ\\1001 Woonhuis"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        index.Reread(clouds, c.stream, "1001");
        EXPECT_EQ(roots(), c.roots) << c.stream;
        EXPECT_EQ(index.IndexedAt.days() != 0, true) << c.stream;
    }
    EXPECT_TRUE(messages.isEmpty());

    // Without a project nothing is read, and the user is told.
    index.Reread(clouds, "Ingekomen", "");
    EXPECT_TRUE(index.IsEmpty());
    EXPECT_EQ(messages, QStringList{kIndexNoPrnr});
}

// A second cloud on the same folder (the drive written in another case) is
// not read twice; a cloud with folders of its own adds its roots; disabled
// and unnamed clouds are skipped. The count of contributing clouds is kept
// for the next rebuild's report.
TEST_F(FileIndexTest, CloudsOnTheSameFolderAreIndexedOnce)
{
    drive("Ingekomen/1001 Woonhuis/1001b000001__brief.pdf");
    const QString other = sandbox.root() + "/cloud2";
    ASSERT_TRUE(QDir().mkpath(other + "/Ingekomen/1001 Woonhuis"));
    QFile(other + "/Ingekomen/1001 Woonhuis/1001e000002.xlsx").open(QIODevice::WriteOnly);
    SetDriveFolderForRun('L', other);

    clouds.Mycloud[1] = cloudOn("Zelfde", "k:");
    clouds.Mycloud[2] = cloudOn("Uit", "L:");
    clouds.Mycloud[2].enabled = false;
    clouds.Mycloud[4] = cloudOn("Tweede", "L:");
    clouds.Mycloud[5] = cloudOn("", "L:");

    index.Reread(clouds, "Ingekomen", "1001");
    EXPECT_EQ(roots(), (QStringList{"K:\\Ingekomen\\1001 Woonhuis", "L:\\Ingekomen\\1001 Woonhuis"}));
    EXPECT_EQ(index.Count(), 4);
    EXPECT_EQ(clouds.IndexedCloudCount, 2);
    const QString report = index.Reread(clouds, "Ingekomen", "1001");
    EXPECT_TRUE(report.contains(": Indexed 4 files (2/2 clouds) in ")) << report.toStdString();
    EXPECT_TRUE(programLog.isEmpty());
}

// The pattern: every character of the pattern fits the text at one place;
// "?" and "*" each stand for exactly one character; case counts; characters
// outside the ANSI code page only fit a wildcard.
TEST(FileIndexPattern, PositionOfThePattern)
{
    const struct
    {
        const char* text;
        const char* pattern;
        int pos;
    } cases[] = {
        {"1234b000123__memo.docx", "1234?000123", 1},
        {"oud 1234B000123.pdf", "1234?000123", 5},
        {"1234000123.pdf", "1234?000123", 0},
        {"1234b00012.pdf", "1234?000123", 0},
        {"ab", "a*", 1},
        {"a", "a*", 0},
        {"abbc", "a*c", 0},
        {"Memo", "memo", 0},
        {"1234\xd0\xb6"
         "000123",
         "1234?000123", 1},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", 1},
        {"\xe6\x97\xa5", "\xe6\x97\xa5", 1},
        {"\xe6\x97\xa5", "a", 0},
        {"", "a", 0},
        {"abc", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFileIndex::PatternPos(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.pos)
            << c.text << " / " << c.pattern;
}

// A record's files are found in every indexed folder, at any depth, folders
// of that name too (not their contents), whatever case the folders have on
// disk; hidden entries are not indexed.
TEST_F(FileIndexTest, DocumentLookupSearchesTheWholeIndex)
{
    const QString memo = drive("Ingekomen/1001 Woonhuis/1001b000123__memo.docx");
    drive("Ingekomen/1001 Woonhuis/1001b000124__ander.docx");
    const QString deep = drive("Ingekomen/1001 Woonhuis/SUB/Dieper/1001e000123.xlsx");
    drive("Ingekomen/1001 Woonhuis/1001B000123 map/bijlage.pdf");
    drive("Ingekomen/1001 Woonhuis/.1001b000123.docx~");
    const QString publ = drive("Publ/1001 Woonhuis/1001b000123.pdf");

    index.Reread(clouds, "Ingekomen", "1001");
    EXPECT_EQ(index.FindInTreeviewfiles("1001", "000123"),
              (QStringList{"K:\\Ingekomen\\1001 Woonhuis\\1001B000123 map", memo, deep, publ}));
    EXPECT_EQ(index.FindInTreeviewfiles("1001", ""), QStringList{});
    EXPECT_EQ(index.FindInTreeviewfiles("", "000123"), QStringList{});
    for (const QString& path : index.FindInTreeviewfiles("1001", "000123"))
        EXPECT_TRUE(LocalPathExists(path)) << path.toStdString();

    QStringList all;
    index.FindAllInTreeviewfiles("*.docx", all);
    EXPECT_EQ(all.size(), 2);
    all.clear();
    index.FindAllInTreeviewfiles("__*emo", all);
    EXPECT_EQ(all, QStringList{memo});
    all.clear();
    index.FindAllInTreeviewfiles("__*mo", all); // "*" is one character, not a run
    EXPECT_TRUE(all.isEmpty());
}

// The plain walk the searches of the whole index must agree with: every
// node in index order whose text the pattern fits.
void plainWalk(const TFileIndexNodes& level, const QString& pattern, QStringList& list)
{
    for (const auto& node : level) {
        if (TFileIndex::PatternPos(node->Text, pattern) > 0)
            list << TFileIndex::TreeviewFilesNodePath(node.get());
        plainWalk(node->Children, pattern, list);
    }
}

// The tree as QDir lists it, sorted by name ignoring case, hidden names left
// out, a folder already being read further up (a link back) not entered.
void qdirWalk(const QString& local, int depth, QStringList& lines, QStringList& stack)
{
    const QString canonical = QFileInfo(local).canonicalFilePath();
    if (stack.contains(canonical))
        return;
    stack << canonical;
    const QFileInfoList entries = QDir(local).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries) {
        if (e.fileName().startsWith('.'))
            continue;
        lines << QString(depth, ' ') + e.fileName();
        if (e.isDir())
            qdirWalk(e.filePath(), depth + 1, lines, stack);
    }
    stack.removeLast();
}

void indexLines(const TFileIndexNodes& level, int depth, QStringList& lines)
{
    for (const auto& node : level) {
        lines << QString(depth, ' ') + node->Text;
        indexLines(node->Children, depth + 1, lines);
    }
}

// Names with letters of the code page and beyond it, question marks, case
// pairs, dots and links: the index holds the tree as QDir lists it, and every
// whole-index search returns exactly the nodes of the plain walk, in order,
// also after files come and go.
TEST_F(FileIndexTest, SearchesAgreeWithThePlainWalk)
{
    const QStringList names = {
        "1001b000123 brief.docx",
        "1001B000123.pdf",
        "1001x000123",
        "x1001b000123y",
        "1001b00012",
        "1001b0001234.txt",
        "Ä1001é000123€.msg",
        "1001€000123 €uro.doc",
        "1001😀000123.png",
        "1001?000123 vraag.txt",
        "1001b000123?",
        "a.b.c",
        "ABC",
        "abc2",
        "zz 1001 b 000123",
        "1001b000123",
        "1002b000123.pdf",
        "1001b000124.pdf",
        "Πλάνο 1001b000123.pdf",
        "中文1001b000123",
    };
    const QStringList folders = {"Ingekomen/1001 Woonhuis", "Ingekomen/1001 Woonhuis/Sub 1001b000123",
                                 "Ingekomen/1001 Woonhuis/Sub 1001b000123/dieper",
                                 "Ingekomen/1001 Woonhuis/ander"};
    for (const QString& f : folders)
        for (const QString& n : names)
            drive(f + "/" + n);
    drive("Ingekomen/1001 Woonhuis/.verborgen 1001b000123");
    const QString base = sandbox.tavodrive() + "/Ingekomen/1001 Woonhuis";
    ASSERT_TRUE(QFile::link(base + "/ander", base + "/link naar ander"));
    ASSERT_TRUE(QFile::link(base, base + "/ander/terug")); // a link back up: listed, not entered
    ASSERT_TRUE(QFile::link(base + "/weg", base + "/kapotte link"));

    index.Reread(clouds, "Ingekomen", "1001");
    ASSERT_EQ(index.Roots().size(), 1u);
    QStringList expected, actual, stack;
    qdirWalk(base, 1, expected, stack);
    indexLines(index.Roots().front()->Children, 1, actual);
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(actual.contains("  terug")); // listed, not entered

    const QStringList patterns = {
        "1001?000123",
        "1001?00012",
        "000123",
        "?",
        "*",
        "??????????????????????????????????????",
        "€",
        "😀",
        "1001€000123",
        "1001?000123?",
        "é000123€",
        "a.b",
        "ABC",
        "abc",
        "1001 b",
        "Sub 1001",
        "?uro",
        "terug",
        "Woonhuis",
        "K:",
        "1001*000123",
        "中文",
        "Πλάνο",
        "b000123.p",
        "",
    };
    auto compareAll = [&](const char* when) {
        for (const QString& pattern : patterns) {
            SCOPED_TRACE(std::string(when) + " pattern " + pattern.toStdString());
            QStringList walk, found;
            plainWalk(index.Roots(), pattern, walk);
            index.FindAllInTreeviewfiles(pattern, found);
            EXPECT_EQ(found, walk);
        }
        QStringList walk;
        plainWalk(index.Roots(), TFileIndex::DocumentPattern("1001", "000123"), walk);
        EXPECT_EQ(index.FindInTreeviewfiles("1001", "000123"), walk) << when;
        EXPECT_GE(walk.size(), 20) << when;
    };
    compareAll("after the build");
    const QString added = drive("Ingekomen/1001 Woonhuis/1001q000123 nieuw.txt");
    ASSERT_TRUE(index.AddFile(added));
    compareAll("after adding");
    QStringList found;
    index.FindAllInTreeviewfiles("1001q000123", found);
    EXPECT_EQ(found, QStringList{added});
    stream = "Ingekomen";
    ASSERT_TRUE(index.DeleteFile("K:\\Ingekomen\\1001 Woonhuis\\ander"));
    compareAll("after deleting");
    index.TreeviewFilesAddRootMask("K:\\Ingekomen\\1001 Woonhuis", "1001", "000123");
    compareAll("after a masked root");
}

// A folder that does not exist leaves its root, empty; a masked root holds
// only the entries of the document (also inside matching folders).
TEST_F(FileIndexTest, MissingFoldersAndMaskedRoots)
{
    TFileIndexNode* empty = index.TreeviewFilesAddRoot("K:\\Tekst\\9999 Bestaat niet\\");
    EXPECT_EQ(empty->Text, "K:\\Tekst\\9999 Bestaat niet");
    EXPECT_TRUE(empty->Children.empty());

    drive("Tekst/1001 Woonhuis/1001b000007__a.docx");
    drive("Tekst/1001 Woonhuis/1001v000007 Map/1001v000007.pdf");
    drive("Tekst/1001 Woonhuis/1001v000007 Map/los.pdf");
    drive("Tekst/1001 Woonhuis/1001b000008.docx");
    TFileIndexNode* masked = index.TreeviewFilesAddRootMask("K:\\Tekst\\1001 Woonhuis", "1001", "000007");
    ASSERT_EQ(masked->Children.size(), 2u);
    EXPECT_EQ(masked->Children[0]->Text, "1001b000007__a.docx");
    EXPECT_EQ(masked->Children[1]->Text, "1001v000007 Map");
    ASSERT_EQ(masked->Children[1]->Children.size(), 1u);
    EXPECT_EQ(TFileIndex::TreeviewFilesNodePath(masked->Children[1]->Children[0].get()),
              "K:\\Tekst\\1001 Woonhuis\\1001v000007 Map\\1001v000007.pdf");
    EXPECT_EQ(index.Count(), 5);
}

// New files are put into the index where they belong (the folder found
// whatever its case), once; a file outside the indexed folders becomes a
// root of its own. Deleting takes the file out and reads the folders again.
TEST_F(FileIndexTest, FilesAddedAndDeletedPatchTheIndex)
{
    drive("Ingekomen/1001 Woonhuis/Post/1001b000001.pdf");
    index.Reread(clouds, "Ingekomen", "1001");
    const int before = index.Count();

    const QString added = drive("Ingekomen/1001 Woonhuis/Post/1001b000002.pdf");
    EXPECT_TRUE(index.AddFile("k:\\ingekomen\\1001 WOONHUIS\\post\\1001b000002.pdf"));
    EXPECT_EQ(index.Count(), before + 1);
    EXPECT_EQ(index.FindInTreeviewfiles("1001", "000002"), QStringList{added});
    EXPECT_FALSE(index.AddFile(added));
    EXPECT_EQ(index.Count(), before + 1);

    const QString outside = drive("Elders/1001b000003.pdf");
    EXPECT_TRUE(index.AddFile(outside));
    EXPECT_EQ(index.FindInTreeviewfiles("1001", "000003"), QStringList{outside});
    EXPECT_TRUE(index.TreeNodeFindPath(outside));

    ASSERT_TRUE(QFile::remove(LocalPath(added)));
    EXPECT_TRUE(index.DeleteFile(added));
    EXPECT_TRUE(index.FindInTreeviewfiles("1001", "000002").isEmpty());
    EXPECT_EQ(index.Count(), before);
    EXPECT_FALSE(index.DeleteFile("K:\\Ingekomen\\1001 Woonhuis\\onbekend.pdf"));

    // An empty index is read instead of patched.
    index.Reset();
    EXPECT_FALSE(index.AddFile(added));
    EXPECT_EQ(index.Count(), before);
}

// The folder search: the first node holding the text (ignoring case),
// children before the next sibling; a later sibling that matches replaces
// a hit from a subtree.
TEST_F(FileIndexTest, FolderSearchByText)
{
    drive("Historie/1001/ab/jv-oud/x.dwg");
    drive("Historie/1001/cd/x.dwg");
    drive("Historie/1001/JV/y.dwg");
    TFileIndexNode* root = index.TreeviewFilesAddRoot("K:\\Historie\\1001");
    const TFileIndexNode* hit = index.FindDirWildcardInTreeView(root->Children[0].get(), "jv");
    ASSERT_TRUE(hit);
    EXPECT_EQ(TFileIndex::TreeviewFilesNodePath(hit), "K:\\Historie\\1001\\JV");
    hit = index.FindDirWildcardInTreeView(root->Children[0].get(), "OUD");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Text, "jv-oud");
    EXPECT_EQ(index.FindDirWildcardInTreeView(root, "zz"), nullptr);
    EXPECT_EQ(index.FindDirWildcardInTreeView(nullptr, "jv"), nullptr);
}

// The history copies of a drawing: the index is replaced by the history
// folder, and the copies are taken from the author's folder (found by part
// of its name, whatever the case) on.
TEST_F(FileIndexTest, DrawingHistoryFromTheAuthorsFolder)
{
    const QString guid = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
    const QString pdf = drive("Historie/1001 Woonhuis/JV Jansen/" + guid + ".pdf");
    const QString dwg = drive("Historie/1001 Woonhuis/JV Jansen/" + guid + ".dwg");
    drive("Historie/1001 Woonhuis/JV Jansen/ffff2c3d4e5f60718293a4b5c6d7e8f9.pdf");
    drive("Historie/1001 Woonhuis/PK/x.pdf");
    drive("Tekst/1001 Woonhuis/1001b000001.pdf");
    index.Reread(clouds, "Uitgegaan", "1001");
    const QString history = "K:\\Historie\\1001 Woonhuis";

    QStringList found;
    EXPECT_TRUE(index.FindHistoryInTreeviewfiles(history + "\\", "jv", guid, found));
    EXPECT_EQ(roots(), QStringList{history});
    EXPECT_EQ(found, (QStringList{dwg, pdf}));
    const int count = index.Count();

    found.clear();
    EXPECT_TRUE(index.FindHistoryInTreeviewfiles(history, "JV", "", found));
    EXPECT_TRUE(found.isEmpty());
    // "His" is in the folder's path, but no author's folder holds it.
    EXPECT_FALSE(index.FindHistoryInTreeviewfiles(history, "his", guid, found));
    EXPECT_FALSE(index.FindHistoryInTreeviewfiles(history, "XX", guid, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(index.Count(), count);
}

} // namespace
