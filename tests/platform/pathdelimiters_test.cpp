/*
 * Checks the helpers that recognise, add and strip path delimiters and fold dot segments, on plain
 * strings without touching a file system. Backslash and slash both count as delimiters in the
 * general helpers, whichever one a caller asks to add. Adding and stripping run through tables of
 * cases, and a failure prints the input text.
 */
#include "platform/pathdelimiters.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

TEST(PathDelimiters, TheDriveColonCountsOnlyWhenAsked)
{
    for (const QChar c : {QChar(u'\\'), QChar(u'/')}) {
        EXPECT_TRUE(IsPathDelimiter(c));
        EXPECT_TRUE(IsPathDelimiter(c, DriveColon::IsDelimiter));
    }
    // Without the second argument the colon is an ordinary character.
    EXPECT_FALSE(IsPathDelimiter(u':'));
    EXPECT_TRUE(IsPathDelimiter(u':', DriveColon::IsDelimiter));
    EXPECT_FALSE(IsPathDelimiter(u'a', DriveColon::IsDelimiter));
}

TEST(PathDelimiters, AddingKeepsAnExistingDelimiterAndTreatsEmptyAsAsked)
{
    struct Case
    {
        const char* folder;
        char16_t delimiter;
        // Decides the outcome for an empty folder only; with a delimiter added, that folder would
        // read as the root.
        EmptyFolder empty;
        const char* expected;
    };
    const Case cases[] = {
        {"K:\\Projecten", u'\\', EmptyFolder::StaysEmpty, "K:\\Projecten\\"},
        {"K:\\Projecten\\", u'/', EmptyFolder::StaysEmpty, "K:\\Projecten\\"},
        {"/home/x/", u'\\', EmptyFolder::StaysEmpty, "/home/x/"},
        {"/home/x", u'/', EmptyFolder::StaysEmpty, "/home/x/"},
        {"", u'\\', EmptyFolder::StaysEmpty, ""},
        {"", u'\\', EmptyFolder::GetsDelimiter, "\\"},
        {"", u'/', EmptyFolder::GetsDelimiter, "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithTrailingDelimiter(QString::fromLatin1(c.folder), c.delimiter, c.empty),
                  QString::fromLatin1(c.expected))
            << c.folder;
}

TEST(PathDelimiters, RemovingTakesOneOrAllButALoneRoot)
{
    struct Case
    {
        const char* path;
        TrailingDelimiters which;
        const char* expected;
    };
    // LastOne takes one delimiter even when it is the whole text, so a lone backslash becomes
    // empty. AllButRoot takes the whole run, mixed kinds too, but keeps the first character: "//"
    // gives "/".
    const Case cases[] = {
        {"K:\\a\\\\", TrailingDelimiters::LastOne, "K:\\a\\"},
        {"K:\\a\\/", TrailingDelimiters::AllButRoot, "K:\\a"},
        {"\\", TrailingDelimiters::LastOne, ""},
        {"\\", TrailingDelimiters::AllButRoot, "\\"},
        {"//", TrailingDelimiters::AllButRoot, "/"},
        {"K:\\a", TrailingDelimiters::AllButRoot, "K:\\a"},
        {"", TrailingDelimiters::LastOne, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutTrailingDelimiter(QString::fromLatin1(c.path), c.which),
                  QString::fromLatin1(c.expected))
            << c.path;
}

TEST(PathDelimiters, LocalPathsLoseOnlySlashes)
{
    EXPECT_EQ(WithoutTrailingSlash(QStringLiteral("/home/x//")), QStringLiteral("/home/x"));
    EXPECT_EQ(WithoutTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
    // A backslash is a name character in a local path.
    EXPECT_EQ(WithoutTrailingSlash(QStringLiteral("/home/a\\")), QStringLiteral("/home/a\\"));
}

} // namespace

namespace {

TEST(PathDelimiters, DotSegmentsFoldWithoutClimbingAboveTheStart)
{
    // The split keeps empty parts: "a//b/" arrives as a, empty, b, empty, and the fold has to drop
    // the empty ones.
    const auto fold = [](const char* path) {
        return FoldDotSegments(QString::fromLatin1(path).split(u'/')).join(u'/');
    };
    EXPECT_EQ(fold("a/./b/../c"), QStringLiteral("a/c"));
    EXPECT_EQ(fold("../../a"), QStringLiteral("a"));
    EXPECT_EQ(fold("a//b/"), QStringLiteral("a/b"));
    // Each ".." cancels one name, leaving no segments; a null QString equals an empty one.
    EXPECT_EQ(fold("a/b/../.."), QString());
}

} // namespace
