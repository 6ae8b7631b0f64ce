#include "settings/encryptedini.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

const QByteArray kKey = "0123456789abcdefghijklmnopqrstuv";
const QByteArray kOtherKey = "0123456789abcdefghijklmnopqrstuw";

class SettingsKeyTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override { qunsetenv(kSettingsPackageKeyVariable); }

    void writeKeyFile(const QByteArray& content, QFile::Permissions permissions)
    {
        QDir().mkpath(sandbox.configHome() + "/Velkaro");
        QFile f(SettingsPackageKeyFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        ASSERT_TRUE(f.setPermissions(permissions));
    }
};

} // namespace

TEST(SettingsCryptoTest, RoundTripKeepsEveryByteAndUsesTheFormat)
{
    for (const QByteArray& plain :
         {QByteArray(), QByteArray("[Database]\r\nDriver=MYSQL\r\n"), QByteArray(70000, '\xe9')}) {
        const QByteArray sealed = EncryptSettingsData(plain, kKey);
        EXPECT_TRUE(sealed.startsWith("TVX1"));
        EXPECT_EQ(sealed.size(), 4 + 12 + plain.size() + 16);
        EXPECT_EQ(DecryptSettingsData(sealed, kKey), plain);
        if (!plain.isEmpty()) {
            EXPECT_FALSE(sealed.contains(plain.left(16)));
        }
    }
    // A fresh nonce every time: the same content never gives the same file.
    EXPECT_NE(EncryptSettingsData("x", kKey), EncryptSettingsData("x", kKey));
}

TEST(SettingsCryptoTest, WrongKeyChangedByteAndShortFileAreRefused)
{
    const QByteArray sealed = EncryptSettingsData("[Company]\r\nCompanyID=VK\r\n", kKey);
    EXPECT_THROW(DecryptSettingsData(sealed, kOtherKey), EncryptedIniError);
    // Any changed byte, in the magic, the nonce, the text or the tag.
    for (int pos : {0, 5, 20, int(sealed.size()) - 1}) {
        QByteArray damaged = sealed;
        damaged[pos] = char(damaged[pos] ^ 0x01);
        EXPECT_THROW(DecryptSettingsData(damaged, kKey), EncryptedIniError) << "byte " << pos;
    }
    EXPECT_THROW(DecryptSettingsData(sealed.left(31), kKey), EncryptedIniError);
    EXPECT_THROW(DecryptSettingsData("[Company]\r\nCompanyID=VK\r\n", kKey), EncryptedIniError);
    EXPECT_THROW(EncryptSettingsData("x", "short"), EncryptedIniError);
}

TEST_F(SettingsKeyTest, KeyFromEnvironmentWinsOverKeyFile)
{
    writeKeyFile(kOtherKey + "\n", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(SettingsPackageKey(), kOtherKey); // trailing newline of the file is ignored
    qputenv(kSettingsPackageKeyVariable, kKey);
    EXPECT_EQ(SettingsPackageKey(), kKey);
}

TEST_F(SettingsKeyTest, KeyFileReadableByOthersOrMissingOrMalformedIsRefused)
{
    EXPECT_THROW(SettingsPackageKey(), EncryptedIniError); // nothing configured

    writeKeyFile(kKey, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    try {
        SettingsPackageKey();
        FAIL() << "a key file readable by others was accepted";
    } catch (const EncryptedIniError& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("chmod 600"), -1) << e.what();
        EXPECT_EQ(QString::fromUtf8(e.what()).indexOf(QString::fromLatin1(kKey)), -1) << "key leaked";
    }

    writeKeyFile("tooshort", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_THROW(SettingsPackageKey(), EncryptedIniError);

    qputenv(kSettingsPackageKeyVariable, "with blanks in it 0123456789abcd");
    EXPECT_THROW(SettingsPackageKey(), EncryptedIniError);
}
