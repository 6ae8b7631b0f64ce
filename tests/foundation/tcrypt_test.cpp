/*
 * Pins down the stored form of TCrypt values: a type tag of four digits and, for type 0001, two
 * upper-case hex digits for each code page byte. Encoding and decoding are checked against fixed
 * strings first and against each other after that. Further tables cover text the code page cannot
 * hold, long values and stored values that do not have this form, which are read back as they are.
 */
#include "foundation/tcrypt.h"

#include <gtest/gtest.h>

using tavo::TCrypt;

namespace {

TEST(TCrypt, EncodesAsHexWithTypeTag)
{
    // The letters a, b and c are the bytes 61, 62 and 63, which follow the tag 0001 to give
    // 0001616263.
    EXPECT_EQ(TCrypt::encrypt("abc", "", "0001"), QStringLiteral("0001616263"));
    EXPECT_EQ(TCrypt::decrypt("0001616263", ""), QStringLiteral("abc"));
    // Code page bytes, as the Windows programs wrote them: é is E9, € is 80.
    EXPECT_EQ(TCrypt::encrypt(QStringLiteral("é€"), "", "0001"), QStringLiteral("0001E980"));
    EXPECT_EQ(TCrypt::decrypt("0001E980"), QStringLiteral("é€"));
    // Type 0000 returns the text as it is, without a tag. The unsupported type 0002 returns an
    // empty string, not the plain text.
    EXPECT_EQ(TCrypt::encrypt("geheim", "", "0000"), QStringLiteral("geheim"));
    EXPECT_EQ(TCrypt::encrypt("geheim", "", "0002"), QString());
}

TEST(TCrypt, RoundTrips)
{
    QString mixed;
    // Runs from "!" (0x21) to "z" (0x7A) and starts again after 90 characters, so the text holds
    // quotes, backslash, digits and letters in one long value.
    for (int i = 0; i < 300; ++i)
        mixed += QChar(u'!' + i % 90);
    const QString cases[] = {QStringLiteral("abc"),
                             QStringLiteral("1234"),
                             QString(300, u'x'),
                             QString(),
                             mixed,
                             QStringLiteral("ABCDEF"),
                             QStringLiteral("p@ss w;rd\"'$(x)"),
                             QStringLiteral("Ünïcødé€")};
    // The empty text is stored as the bare tag 0001, so even that case passes the prefix check and
    // reads back empty.
    for (const QString& plain : cases) {
        const QString stored = TCrypt::encrypt(plain, "", "0001");
        EXPECT_TRUE(stored.startsWith("0001")) << plain.toStdString();
        EXPECT_TRUE(TCrypt::IsWellFormedEncoded(stored)) << plain.toStdString();
        EXPECT_EQ(TCrypt::decrypt(stored, ""), plain) << plain.toStdString();
        // Storing the stored value again changes nothing.
        EXPECT_EQ(TCrypt::encrypt(stored, "", "0001"), stored);
    }
}

// The characters the code page cannot hold are named, so the place that sets
// a password can refuse it instead of storing "?" for them.
TEST(TCrypt, NamesTheCharactersTheCodePageCannotHold)
{
    const struct
    {
        QString text;
        // Each missing character is named once, in order of first appearance: the second Ω of the
        // second case adds nothing. The emoji takes two UTF-16 units and must come back as the
        // whole pair.
        QString missing;
    } cases[] = {
        {QStringLiteral("Ωmega"), QStringLiteral("Ω")},
        {QStringLiteral("ĳzer Ωmega Ω"), QStringLiteral("ĳΩ")},
        {QStringLiteral("smile😀"), QStringLiteral("😀")},
        {QStringLiteral("Ünïcødé€ Ærø"), QString()},
        {QStringLiteral("geheim"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCrypt::UnencodableCharacters(c.text), c.missing) << c.text.toStdString();
}

TEST(TCrypt, LongPasswordsAreNotDropped)
{
    for (int length : {127, 128, 129, 300, 1000}) {
        const QString plain(length, u'q');
        const QString stored = TCrypt::encrypt(plain, "", "0001");
        // Four characters of tag and two for each byte: 127 characters give 258, 1000 give 2004.
        // The length check shows that nothing was cut before decrypt has its turn.
        EXPECT_EQ(stored.size(), 4 + 2 * length);
        EXPECT_EQ(TCrypt::decrypt(stored), plain);
    }
}

TEST(TCrypt, PlainValuesOfOlderFilesReadUnchanged)
{
    struct Case
    {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"hello", "hello"},
        {"", ""},
        {"1234", "1234"},         // plain, merely looks hexadecimal
        {"ABCDEF", "ABCDEF"},     // idem
        {"0001", ""},             // the encoded empty text
        {"000161", "a"},          //
        {"00016", "00016"},       // odd number of digits: not ours
        {"0001616x", "0001616x"}, // not hexadecimal
        {"0001616a", "0001616a"}, // lower case is not the stored form
        {"0000geheim", "0000geheim"},
        {"0002616263", "0002616263"},
    };
    // Decoding needs the tag 0001 followed by whole pairs of upper-case hex digits. When one of
    // these fails, the value comes back complete, tag included, and not shortened or emptied.
    for (const Case& c : cases)
        EXPECT_EQ(TCrypt::decrypt(QString::fromLatin1(c.stored), ""), QString::fromLatin1(c.read))
            << c.stored;
}

TEST(TCrypt, TypeAndHexHelpers)
{
    EXPECT_EQ(TCrypt::GetEncryptType("0001616263"), QStringLiteral("0001"));
    EXPECT_EQ(TCrypt::GetEncryptType("000"), QString());
    // IsEncrypted accepts the empty text and a value without the 0001 tag, as long as it has no
    // lower-case digits. It is therefore a wider test than the one decrypt applies, which reads
    // "1234" as plain text.
    EXPECT_TRUE(TCrypt::IsEncrypted(""));
    EXPECT_TRUE(TCrypt::IsEncrypted("1234ABCDEF"));
    EXPECT_FALSE(TCrypt::IsEncrypted("1234abcdef"));
    EXPECT_EQ(tavo::ByteHex(0), QStringLiteral("00"));
    // Only the low byte counts: 0x1AB loses its leading 1 and gives AB.
    EXPECT_EQ(tavo::ByteHex(0x1AB), QStringLiteral("AB"));
    EXPECT_EQ(tavo::HexPairToByte("7f"), 0x7F);
    EXPECT_EQ(tavo::HexPairToByte("FF"), 0xFF);
    // A pair that is not hexadecimal gives 0, the same as "00", so the result alone does not tell
    // bad input from a zero byte. Lower case is accepted here, unlike in a stored value.
    EXPECT_EQ(tavo::HexPairToByte("zz"), 0);
}

} // namespace
