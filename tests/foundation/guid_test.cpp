/*
 * Pins down how TGuidEx reads and writes the text forms of a GUID: braced, bare and quoted.
 * FromString is the strict reader and ForceStrToGuid the lenient one, so a bare text raises
 * EConvertError in the first and is accepted by the second. The tests share only two constant
 * texts, and none depends on another having run.
 */
#include "foundation/guid.h"

#include <gtest/gtest.h>

using tavo::EConvertError;
using tavo::TGuidEx;

namespace {

// Both constants must hold the same value in upper case, because written text is compared with
// them exactly.
const QString braced = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
const QString bare = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

TEST(GuidEx, TextFormsOfOneGuid)
{
    const QUuid g = TGuidEx::FromString(braced);
    EXPECT_EQ(TGuidEx::GuidToString(g), braced);
    EXPECT_EQ(TGuidEx::ToBareString(g), bare);
    EXPECT_EQ(TGuidEx::ToQuotedString(g), "'" + braced + "'");
    EXPECT_EQ(TGuidEx::ToBareString(braced), bare);
    // Text that is no GUID comes back unchanged instead of raising.
    EXPECT_EQ(TGuidEx::ToBareString(QStringLiteral("geen guid")), QStringLiteral("geen guid"));
    // Reading accepts lower case; writing is upper case.
    EXPECT_TRUE(TGuidEx::EqualGuids(TGuidEx::FromString(braced.toLower()), g));
    EXPECT_EQ(TGuidEx::GuidToString(TGuidEx::FromString(braced.toLower())), braced);
}

TEST(GuidEx, ForceStrToGuidAddsMissingBraces)
{
    const QUuid g = TGuidEx::FromString(braced);
    // The last two texts have a brace at one end only, so each end must be completed on its own.
    for (const QString& text : {bare, braced, "{" + bare, bare + "}"})
        EXPECT_EQ(TGuidEx::ForceStrToGuid(text), g) << text.toStdString();
}

TEST(GuidEx, InvalidTextsRaise)
{
    // The sixth text lacks its first hyphen but has an extra F, so it still counts 38 characters
    // and a length check alone would accept it.
    for (const QString& text :
         {QString(), QStringLiteral("{}"), bare, QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964F}"),
          QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FG}"),
          QStringLiteral("{6F9619FF8B86-D011-B42D-00C04FC964FFF}"), braced + "x", "x" + braced,
          QStringLiteral("(6F9619FF-8B86-D011-B42D-00C04FC964FF)")})
        EXPECT_THROW(TGuidEx::FromString(text), EConvertError) << text.toStdString();
    EXPECT_THROW(TGuidEx::ForceStrToGuid(QStringLiteral("brief")), EConvertError);
}

TEST(GuidEx, FilenameIsGuid)
{
    struct Case
    {
        QString path;
        bool expected;
    };
    // The name without folder and extension decides; one extra character after the GUID makes it
    // false.
    const Case cases[] = {
        {"K:\\publ\\" + bare + ".pdf", true},
        {"K:\\publ\\" + braced + ".pdf", true},
        {"/srv/publ/" + bare.toLower() + ".docx", true},
        {bare, true},
        {QStringLiteral("K:\\publ\\brief.pdf"), false},
        {"K:\\publ\\" + bare + "x.pdf", false},
        {QStringLiteral("K:\\publ\\"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGuidEx::FilenameIsGuid(c.path), c.expected) << c.path.toStdString();
}

TEST(GuidEx, EmptyAndNewGuids)
{
    EXPECT_TRUE(TGuidEx::IsEmptyGuid(TGuidEx::EmptyGuid()));
    EXPECT_EQ(TGuidEx::GuidToString(TGuidEx::EmptyGuid()), TGuidEx::EmptyGuidstr());
    EXPECT_EQ(TGuidEx::EmptyGuidstr(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    EXPECT_TRUE(TGuidEx::IsEmptyGuid(TGuidEx::FromString(TGuidEx::EmptyGuidstr())));

    const QUuid a = TGuidEx::NewGuid();
    EXPECT_FALSE(TGuidEx::IsEmptyGuid(a));
    EXPECT_FALSE(TGuidEx::EqualGuids(a, TGuidEx::NewGuid()));
    const QString text = TGuidEx::NewGuidStr();
    // 32 hex digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(text.size(), 38);
    EXPECT_EQ(TGuidEx::GuidToString(TGuidEx::FromString(text)), text);
}

} // namespace
