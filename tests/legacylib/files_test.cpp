/*
 * Pins the older file helpers: cleaning and splitting names, keeping two copies of a file in step,
 * and finding the first match in a folder. The name helpers are tested on plain text, while the
 * others work on real files that write places in the sandbox and the code under test reaches
 * through K:.
 */
#include "legacytest.h"

#include "legacylib/veklib.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tavotest;

namespace {

TEST(LegacyFileNames, CleanedStrippedAndWithoutExtension)
{
    const std::pair<const char*, const char*> cleaned[] = {
        {"/ab.c", "ab_c"},
        {"a?b*c:d|e\"f<g>h%i\\j", "a_b_c_d_e_f_g_h_i_j"},
        {"__x", "x"},
        {"Plan A101", "Plan A101"},
    };
    for (const auto& [text, clean] : cleaned)
        EXPECT_EQ(legacy::CleanFileName(text), clean) << text;

    // The ends are treated differently: both leading backslashes go, but one of the two trailing
    // ones stays.
    const std::pair<const char*, const char*> stripped[] = {
        {"\\Tekeningen\\", "Tekeningen"},
        {"\\\\a\\b\\\\", "a\\b\\"},
        {"Publ", "Publ"},
        {"", ""},
    };
    for (const auto& [path, strip] : stripped)
        EXPECT_EQ(legacy::StripPathDelimiters(path), strip) << path;

    EXPECT_EQ(legacy::ExtractFileNameNoExt("K:\\Publ\\1234 x\\A101.b.pdf"), "A101.b");
    EXPECT_EQ(legacy::ExtractFileNameNoExt("A101"), "A101");
}

class LegacyFilesTest : public LegacyTest
{
protected:
    void write(const QString& relative, const QByteArray& content, const QDateTime& at)
    {
        const QString path = sandbox.tavodrive() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing flushes the buffered content, which would otherwise change the modification time
        // after it was set. The reopening uses ReadWrite because WriteOnly would empty the file.
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
    }
    QByteArray read(const QString& relative)
    {
        QFile f(sandbox.tavodrive() + "/" + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

// The settings file and its copy kept in step: the newer wins, the second
// on a tie, a lone copy is copied to the other place.
TEST_F(LegacyFilesTest, SyncNewestCopiesTheNewerFile)
{
    // Ages count back from one fixed moment, so two files of age 0 tie exactly.
    const QDateTime at = QDateTime::currentDateTime().addSecs(-600);
    struct Case
    {
        const char* first;  // "" for a missing file
        int firstAge;       // seconds before `at`
        const char* second; // "" for a missing file
        int secondAge;
        const char *result, *firstAfter, *secondAfter;
    };
    // result is the path that was overwritten, not the source. In the second case 1.ini is 60
    // seconds newer, so its "a" goes to 2.ini and that path is returned; with both missing it is
    // empty.
    const Case cases[] = {
        {"a", 0, "b", 0, "K:\\sync\\1.ini", "b", "b"},  {"a", 0, "b", 60, "K:\\sync\\2.ini", "a", "a"},
        {"a", 60, "b", 0, "K:\\sync\\1.ini", "b", "b"}, {"", 0, "b", 0, "K:\\sync\\1.ini", "b", "b"},
        {"a", 0, "", 0, "K:\\sync\\2.ini", "a", "a"},   {"", 0, "", 0, "", "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        // Without this a copy from the previous case would stand in for a file meant to be
        // missing.
        QDir(sandbox.tavodrive() + "/sync").removeRecursively();
        if (*c.first)
            write("sync/1.ini", c.first, at.addSecs(-c.firstAge));
        if (*c.second)
            write("sync/2.ini", c.second, at.addSecs(-c.secondAge));
        EXPECT_EQ(legacy::FileSyncNewest("K:\\sync\\1.ini", "K:\\sync\\2.ini"), c.result)
            << c.first << c.firstAge << " " << c.second << c.secondAge;
        EXPECT_EQ(read("sync/1.ini"), c.firstAfter) << c.first << " " << c.second;
        EXPECT_EQ(read("sync/2.ini"), c.secondAfter) << c.first << " " << c.second;
    }
}

TEST_F(LegacyFilesTest, FirstMatchSkipsTheDotEntries)
{
    const QDateTime at = QDateTime::currentDateTime();
    write("match/1234 Villa/x.txt", "x", at);
    write("match/12345/x.txt", "x", at);
    EXPECT_EQ(legacy::FirstMatchInDir("K:\\match", "*"), "K:\\match\\1234 Villa");
    // The space in the pattern keeps 12345 out, and a trailing backslash on the folder makes no
    // difference.
    EXPECT_EQ(legacy::FirstMatchInDir("K:\\match\\", "1234 *"), "K:\\match\\1234 Villa");
    EXPECT_EQ(legacy::FirstMatchInDir("K:\\match", "999*"), "");
    EXPECT_EQ(legacy::FirstMatchInDir("K:\\nowhere", "*"), "");
}

} // namespace
