#include "legacylib/vekcrypt.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The database password of the network settings file: "0001" with two
// hexadecimal digits per character, or plain text that must read back as it
// stands.
TEST(LegacyCrypt, StoredPasswordsReadBack)
{
    struct Case
    {
        QString stored, read;
    };
    const Case cases[] = {
        {"0001616263", "abc"},
        {"0001", ""},
        // a lower-case letter or another character before the end: plain
        {"00016a61", "00016a61"},
        {"0001 61626", "0001 61626"},
        {"hello", "hello"},
        {"", ""},
        // plain passwords that merely look hexadecimal are not lost
        {"1234", "1234"},
        {"123456", "123456"},
        {"0002616263", "0002616263"},
        // a last character that is not a digit pair's is not decoded into
        // a character of its own
        {"000161x", "000161x"},
        {"00016", "00016"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legacy::TCrypt::decrypt(c.stored, "key"), c.read) << c.stored.toStdString();
}

TEST(LegacyCrypt, EncodingKeepsEveryCharacter)
{
    struct Case
    {
        QString plain, type, stored;
    };
    const Case cases[] = {
        {"abc", "0001", "0001616263"},
        {"abc", "0000", "abc"},
        {"abc", "0002", ""},
        // already stored form: not encoded twice
        {"0001616263", "0001", "0001616263"},
        {QString(127, u'q'), "0001", "0001" + QString("71").repeated(127)},
        // a long password is encoded whole, not dropped
        {QString(128, u'q'), "0001", "0001" + QString("71").repeated(128)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(legacy::TCrypt::encrypt(c.plain, "key", c.type), c.stored) << c.plain.toStdString();
        if (c.type == "0001" && c.plain != c.stored)
            EXPECT_EQ(legacy::TCrypt::decrypt(c.stored), c.plain) << c.plain.toStdString();
    }
    EXPECT_EQ(legacy::TCrypt::GetEncryptType("0001616263", "key"), "0001");
    EXPECT_EQ(legacy::TCrypt::GetEncryptType("abc", "key"), "");
}

TEST(LegacyGuidEx, TextFormsAndFileNames)
{
    using legacy::TGuidEx;
    const QUuid guid = TGuidEx::NewGuid();
    const QString braced = TGuidEx::GuidToString(guid);
    ASSERT_EQ(braced.size(), 38);
    EXPECT_EQ(braced, braced.toUpper());
    EXPECT_EQ(TGuidEx::ToBareString(guid).size(), 36);
    EXPECT_EQ(TGuidEx::ToQuotedString(guid), "'" + braced + "'");
    EXPECT_EQ(TGuidEx::ToBareString(braced), braced.mid(1, 36));
    EXPECT_EQ(TGuidEx::EmptyGuidstr(), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(TGuidEx::IsEmptyGuid(TGuidEx::EmptyGuid()));
    EXPECT_FALSE(TGuidEx::IsEmptyGuid(guid));

    const QString bare = braced.mid(1, 36);
    for (const QString& text : {braced, bare, "{" + bare, bare + "}"})
        EXPECT_TRUE(TGuidEx::EqualGuids(TGuidEx::ForceStrToGuid(text), guid)) << text.toStdString();

    struct Case
    {
        QString path;
        bool isGuid;
    };
    const Case files[] = {
        {"C:\\a\\" + bare + ".pdf", true},
        {"/k/Publ/" + braced + ".PDF", true},
        {"C:\\a\\Plan.pdf", false},
        {"C:\\a\\" + bare.left(35) + ".pdf", false},
        {"", false},
    };
    for (const Case& f : files)
        EXPECT_EQ(TGuidEx::FilenameIsGuid(f.path), f.isGuid) << f.path.toStdString();
}

} // namespace
