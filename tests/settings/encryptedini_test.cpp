/*
 * Checks the sealed settings package at three levels: the encryption of raw bytes, the choice of
 * the key, and the reading and writing of system and company settings through one file. The first
 * two report failure by throwing EncryptedIniError, while the record methods return false, fill an
 * error text and keep the values they had. The key comes from an environment variable or else a
 * key file; that variable outlives a single test within the process, so the fixtures clear or set
 * it first.
 */
#include "settings/encryptedini.h"
#include "settings/tavocompany.h"
#include "settings/tavosystem.h"
#include "settingstest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Both keys have 32 characters and differ in the last one alone, so the wrong-key tests show that
// a single character is enough to be refused.
const QByteArray kKey = "0123456789abcdefghijklmnopqrstuv";
const QByteArray kOtherKey = "0123456789abcdefghijklmnopqrstuw";

class SettingsKeyTest : public tavotest::SandboxTest
{
protected:
    // The variable wins over the key file, so one left set would hide what the file tests look at.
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
    // Three contents: nothing, ordinary ini text, and 70000 bytes of 0xE9, which is not valid
    // UTF-8 and would be damaged if the data were decoded as such on the way.
    for (const QByteArray& plain :
         {QByteArray(), QByteArray("[Database]\r\nDriver=MYSQL\r\n"), QByteArray(70000, '\xe9')}) {
        const QByteArray sealed = EncryptSettingsData(plain, kKey);
        EXPECT_TRUE(sealed.startsWith("TVX1"));
        // 4 bytes of magic, 12 of nonce, the text at its own length and 16 of tag: the 26 bytes of
        // ini text become 58, and empty content still takes 32.
        EXPECT_EQ(sealed.size(), 4 + 12 + plain.size() + 16);
        EXPECT_EQ(DecryptSettingsData(sealed, kKey), plain);
        // An empty array is contained in any array, so this check would fail for the empty
        // content.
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
    // One byte less than the 32 that magic, nonce and tag need together.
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

    // The key itself is good here; the read right for others is the sole reason for the refusal.
    // The message must name the remedy without quoting the key.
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

    // This has the same 32 characters as a good key, so the blanks are what is refused.
    qputenv(kSettingsPackageKeyVariable, "with blanks in it 0123456789abcd");
    EXPECT_THROW(SettingsPackageKey(), EncryptedIniError);
}

namespace {

class EncryptedSettingsTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        qputenv(kSettingsPackageKeyVariable, kKey);
    }
    void TearDown() override
    {
        qunsetenv(kSettingsPackageKeyVariable);
        SettingsTest::TearDown();
    }

    const QString package = QStringLiteral("K:\\Appdata\\AllInOne.ixi");

    static TTavoSystem system()
    {
        TTavoSystem s;
        s.DBDriver = "MYSQL";
        s.DBServer = "db.kantoor";
        s.DBLink = "geheim wachtwoord";
        s.Def_prnrbr = 5;
        s.Def_nrbr = 4;
        s.Def_nrbrDisplayWidth = 4;
        s.IndexRoot = "K:\\Index";
        s.HistoryRoot = "K:\\Historie";
        // The euro sign is not in Latin-1, so it comes back intact only if the package holds text
        // in a wider encoding.
        s.MailPost = QString::fromUtf8("Post €");
        return s;
    }
    static TTavoCompany company()
    {
        TTavoCompany c;
        c.Init();
        c.CompanyID = "VK";
        c.CompanyName = QString::fromUtf8("Velkaro Architecten & Ingenieurs");
        c.CompanyCity = "Zwolle";
        return c;
    }
};

} // namespace

TEST_F(EncryptedSettingsTest, SystemAndCompanyRoundTripThroughOnePackage)
{
    QString error;
    ASSERT_TRUE(system().IniEncryptedWrite(package, &error)) << error.toStdString();
    // The second write goes into the file the first one made and must keep the system settings in
    // it, as both are read back below.
    ASSERT_TRUE(company().IniEncryptedWrite(package, &error)) << error.toStdString();
    const QByteArray onDisk = readDriveFile("Appdata/AllInOne.ixi");
    EXPECT_TRUE(onDisk.startsWith("TVX1"));
    EXPECT_FALSE(onDisk.contains("geheim"));
    EXPECT_FALSE(onDisk.contains("Velkaro"));

    TTavoSystem s;
    ASSERT_TRUE(s.IniEncryptedRead(package, &error)) << error.toStdString();
    EXPECT_EQ(s.DBServer, "db.kantoor");
    EXPECT_EQ(s.DBLink, "geheim wachtwoord");
    EXPECT_EQ(s.Def_prnrbr, 5);
    EXPECT_EQ(s.HistoryRoot, "K:\\Historie");
    EXPECT_EQ(s.MailPost, QString::fromUtf8("Post €"));
    EXPECT_EQ(s.SystemIniFilename, package);
    TTavoCompany c;
    ASSERT_TRUE(c.IniEncryptedRead(package, &error)) << error.toStdString();
    EXPECT_EQ(c.CompanyName, company().CompanyName);
    EXPECT_EQ(c.CompanyCity, "Zwolle");
    EXPECT_EQ(readDriveFile("Appdata/AllInOne.ixi"), onDisk); // reading never writes
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(EncryptedSettingsTest, WrongKeyOrFlippedByteFailsAndLeavesTheSettings)
{
    ASSERT_TRUE(system().IniEncryptedWrite(package));
    ASSERT_TRUE(company().IniEncryptedWrite(package));
    const QByteArray good = readDriveFile("Appdata/AllInOne.ixi");

    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    // Each case pairs a file with a key that cannot open it. The cut-off file keeps 40 bytes, more
    // than the 32-byte minimum and with the magic intact, so a mere length check would let it
    // through.
    struct
    {
        const char* name;
        QByteArray file;
        QByteArray key;
    } cases[] = {
        {"wrong key", good, kOtherKey}, {"flipped byte", flipped, kKey}, {"cut off", good.left(40), kKey}};
    for (const auto& c : cases) {
        writeDriveFile("Appdata/AllInOne.ixi", c.file);
        qputenv(kSettingsPackageKeyVariable, c.key);
        TTavoSystem s;
        // Values set beforehand show that a failed read leaves these fields as they were instead
        // of filling some of them.
        s.DBServer = "blijft";
        s.Def_prnrbr = 7;
        TTavoCompany co;
        co.CompanyID = "blijft";
        QString error;
        EXPECT_FALSE(s.IniEncryptedRead(package, &error)) << c.name;
        EXPECT_TRUE(error.startsWith("Error Reading Decrypted Settings"))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(s.DBServer, "blijft") << c.name;
        EXPECT_EQ(s.Def_prnrbr, 7) << c.name;
        EXPECT_EQ(s.SystemIniFilename, "") << c.name;
        // Emptied so that the text checked next is the company reader's own and not left over from
        // the system reader.
        error.clear();
        EXPECT_FALSE(co.IniEncryptedRead(package, &error)) << c.name;
        EXPECT_TRUE(error.startsWith("Error Reading Decrypted Settings")) << c.name;
        EXPECT_EQ(co.CompanyID, "blijft") << c.name;
        EXPECT_EQ(co.CompanyInifilename, "") << c.name;
        EXPECT_EQ(error.indexOf(QString::fromLatin1(c.key)), -1) << "key leaked";

        // A package that cannot be read is not overwritten by a write either.
        EXPECT_FALSE(system().IniEncryptedWrite(package)) << c.name;
        // A write has to open the old package to keep the other record's settings; when that fails
        // it stops, and the file stays as it was, byte for byte.
        EXPECT_EQ(readDriveFile("Appdata/AllInOne.ixi"), c.file) << c.name;
    }
}

TEST_F(EncryptedSettingsTest, MissingPackageOrMissingKey)
{
    TTavoSystem s;
    s.DBServer = "blijft";
    QString error;
    EXPECT_FALSE(s.IniEncryptedRead(package, &error));
    EXPECT_EQ(ui.MessageTexts(), QStringList{"TAVOsystem(E): K:\\Appdata\\AllInOne.ixi bestaat niet!"});
    EXPECT_EQ(s.DBServer, "blijft");

    // The company reader stays silent, and reading creates no file.
    ui.Clear();
    TTavoCompany c;
    EXPECT_FALSE(c.IniEncryptedRead(package, &error));
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    EXPECT_FALSE(driveFileExists("Appdata/AllInOne.ixi"));

    // With the variable gone and no key file written, there is no key at all. The write fails,
    // leaves no file behind, and its error names the variable.
    qunsetenv(kSettingsPackageKeyVariable);
    EXPECT_FALSE(system().IniEncryptedWrite(package, &error));
    EXPECT_NE(error.indexOf(kSettingsPackageKeyVariable), -1) << error.toStdString();
    EXPECT_FALSE(driveFileExists("Appdata/AllInOne.ixi"));
}
