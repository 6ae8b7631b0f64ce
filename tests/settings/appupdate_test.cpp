/*
 * Tests how the program updates itself, from comparing version numbers to replacing its own file
 * and restarting. The first tests need no server: they cover version files, Ed25519 signatures and
 * where the public key comes from. The later ones share a fixture that puts an old program in the
 * sandbox and a signed new one in a folder of a test web server, then points a TSelfUpdate at
 * both. Each of those tests changes or breaks one part and checks the program file, its folder and
 * the messages. A window has an updater of its own, which must be pointed at the same places
 * before a button is clicked.
 */
#include "settings/appinfo.h"
#include "settings/appinfo_ui.h"
#include "settings/appupdate.h"
#include "settings/webtemplates.h"
#include "settingstest.h"

#include "foundation/versioninfo.h"
#include "support/programfile.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QUuid>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// ---- versions and signatures, no server ----

TEST(VersionCompare, NumbersCompareOneByOne)
{
    struct Case
    {
        const char* a;
        const char* b;
        // Only the sign of the outcome is fixed: 1 when a is the higher version, -1 when b is, 0
        // when they are equal.
        int sign;
    } cases[] = {
        {"3.0.4.165", "3.0.4.99", 1}, {"3.0.4.99", "3.0.4.165", -1}, {"3.0.4.165", "3.0.4.165", 0},
        {"3.1", "3.0.9.9", 1},        {"3.0", "3.0.0.0", 0},         {"3.0.0.1", "3.0", 1},
        {"10.0", "9.99", 1},          {"0.0.0.0", "0", 0},
    };
    for (const Case& c : cases) {
        // Parts compare as numbers, so 165 is above 99 although it sorts before it as text.
        // Missing parts count as zero, which makes 3.0 equal to 3.0.0.0.
        const int r = CompareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }

    // No update without a known latest version.
    struct Newer
    {
        const char* latest;
        const char* current;
        bool newer;
    } newer[] = {
        {"3.0.4.165", "3.0.4.99", true},
        {"3.0.4.99", "3.0.4.165", false},
        {"3.0.4.165", "3.0.4.165", false},
        {"", "3.0.4.165", false},
        {"", "", false},
        {"nieuw", "1.0", false},
        {"3.0.4.165 beta", "1.0", false},
        {"1.0.0.1", "", true},
    };
    for (const Newer& n : newer)
        EXPECT_EQ(IsNewerVersion(n.latest, n.current), n.newer) << n.latest << " vs " << n.current;
}

TEST(VersionFile, FileVersionOfTheVersionSection)
{
    // Section and key are found in any case, with either line ending, and spaces around the value
    // are dropped. An error page sent in place of the file gives no version instead of a wrong
    // one.
    const QList<QPair<QByteArray, QString>> cases = {
        {"[Version]\r\nProductName=Tavo\r\nFileVersion=3.0.4.165\r\n", "3.0.4.165"},
        {"[version]\nfileversion= 3.0.5.1 \n", "3.0.5.1"},
        {"[Other]\nFileVersion=1.2\n", ""},
        {"", ""},
        {"<html><body>404</body></html>", ""},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(VersionFromVersionFile(text), version) << text.toStdString();

    EXPECT_EQ(VersionFileName("/opt/tavo/Tavo"), "tavo.txt");
    // The name is put in lower case and an extension is replaced, not extended.
    EXPECT_EQ(VersionFileName("/opt/tavo/TavoContact.exe"), "tavocontact.txt");
    const QDateTime at(QDate(2025, 1, 10), QTime(12, 30));
    // The time goes into the name up to the minute, so two backups within one minute get the same
    // name.
    EXPECT_EQ(BackupFileName("/opt/tavo/tavo", at), "/opt/tavo/tavo20250110_1230.OLD");
    EXPECT_EQ(BackupFileName("/opt/tavo/tavo.exe", at), "/opt/tavo/tavo20250110_1230.OLD");
}

// An Ed25519 key pair made for the test.
struct KeyPair
{
    // Every object makes a fresh pair and owns it until the destructor frees it. A KeyPair must
    // therefore not be copied, or the same key would be freed twice.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    ~KeyPair() { EVP_PKEY_free(key); }
    QByteArray publicKey() const
    {
        // A raw Ed25519 public key is 32 bytes. OpenSSL takes n as the room in the buffer and sets
        // it to the number of bytes written.
        QByteArray raw(32, '\0');
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &n);
        return raw;
    }
    QByteArray sign(const QByteArray& data) const
    {
        // An Ed25519 signature is always 64 bytes, whatever the size of the data.
        QByteArray sig(64, '\0');
        size_t n = 64;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // No digest is named, because Ed25519 does its own hashing and OpenSSL refuses one here.
        // For the same reason the data is signed in one call and not fed in pieces.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(data.constData()), data.size());
        EVP_MD_CTX_free(ctx);
        return sig;
    }
};

TEST(UpdateSignature, OnlyTheSignedBytesUnderTheRightKeyPass)
{
    KeyPair maker, other;
    const QByteArray program = "the new program" + QByteArray(5000, 'p');
    const QByteArray sig = maker.sign(program);
    QString error;
    EXPECT_TRUE(VerifyUpdateSignature(program, sig, maker.publicKey(), &error)) << error.toStdString();
    // The signature may also be base64 text with a newline after it, as a signature file made with
    // a text tool would have.
    EXPECT_TRUE(VerifyUpdateSignature(program, sig.toBase64() + "\n", maker.publicKey()));
    EXPECT_FALSE(VerifyUpdateSignature(program.chopped(100), sig, maker.publicKey(), &error));
    EXPECT_FALSE(error.isEmpty());
    QByteArray changed = program;
    changed[10] = 'X';
    EXPECT_FALSE(VerifyUpdateSignature(changed, sig, maker.publicKey()));
    EXPECT_FALSE(VerifyUpdateSignature(program, other.sign(program), maker.publicKey()));
    // One byte short of the 64 must be refused, just like an empty signature and an empty key.
    EXPECT_FALSE(VerifyUpdateSignature(program, sig.left(63), maker.publicKey()));
    EXPECT_FALSE(VerifyUpdateSignature(program, QByteArray(), maker.publicKey()));
    EXPECT_FALSE(VerifyUpdateSignature(program, sig, QByteArray()));
}

class UpdateKeySetting : public tavotest::SettingsTest
{
};

TEST_F(UpdateKeySetting, PublicKeyFromTheEnvironmentOrTheConfigFile)
{
    KeyPair maker;
    // A key set on the machine that runs the test would otherwise be found first and hide the case
    // without any key.
    qunsetenv(kUpdatePublicKeyVariable);
    QString error;
    EXPECT_TRUE(UpdatePublicKey(&error).isEmpty());
    EXPECT_TRUE(error.contains(kUpdatePublicKeyVariable));

    qputenv(kUpdatePublicKeyVariable, maker.publicKey().toBase64());
    EXPECT_EQ(UpdatePublicKey(), maker.publicKey());
    // Twelve base64 characters hold nine bytes where a key needs 32, so the value is refused with
    // an error.
    qputenv(kUpdatePublicKeyVariable, "bm90IGEga2V5");
    error.clear();
    EXPECT_TRUE(UpdatePublicKey(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    // A PEM file in the user's config folder.
    qunsetenv(kUpdatePublicKeyVariable);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, maker.key);
    char* pem = nullptr;
    // pem points into the BIO's own memory and n is the length. The bytes have to be copied, as
    // the QByteArray does, before BIO_free releases them.
    const long n = BIO_get_mem_data(bio, &pem);
    sandbox.writeFile("home/.config/Velkaro/update-public.pem", QByteArray(pem, n));
    BIO_free(bio);
    // The PEM file has to give the same 32 raw bytes as the environment variable did.
    EXPECT_EQ(UpdatePublicKey(), maker.publicKey());
}

TEST_F(UpdateKeySetting, VersionFilesOnlyOnTheBuildMachineAndTheAppsFolderVersion)
{
    qputenv(kUpdateBaseUrlVariable, "https://updates.example/projecttavo/newversion/");
    const QString program = sandbox.writeFile("build/Release/tavo", "x");
    qunsetenv(kBuildFolderMarkerVariable);
    EXPECT_EQ(WriteVersion(program, "Tavo", "3.0.5.1"), "");
    // The files are written only when the marker occurs in the program's path. This one does not,
    // so the result is empty and no version file appears.
    qputenv(kBuildFolderMarkerVariable, "\\OTHER");
    EXPECT_EQ(WriteVersion(program, "Tavo", "3.0.5.1"), "");
    EXPECT_FALSE(QFile::exists(sandbox.root() + "/build/Release/tavo.txt"));

    // Matches build/Release/ in the path although the case differs.
    qputenv(kBuildFolderMarkerVariable, "/release/");
    EXPECT_EQ(WriteVersion(program, "Tavo", "3.0.5.1"), "Tavo, 3.0.5.1");
    QFile version(sandbox.root() + "/build/Release/tavo.txt");
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_EQ(VersionFromVersionFile(version.readAll()), "3.0.5.1");
    QFile control(sandbox.root() + "/build/Release/tavo.inf");
    ASSERT_TRUE(control.open(QIODevice::ReadOnly));
    const QByteArray inf = control.readAll();
    // The lines are looked for separately, so their order in the control file is not checked. Both
    // download addresses are built from the base address set at the start of the test.
    for (const char* line :
         {"newfileversion=3.0.5.1", "localversion={App}/tavo", "count=1",
          "url=https://updates.example/projecttavo/newversion/tavo.zip", "appupdate=1",
          "url=https://updates.example/projecttavo/newversion/tavo.txt", "localversion={App}\\tavo.txt"})
        EXPECT_TRUE(inf.contains(line)) << line << "\n" << inf.toStdString();

    // The apps folder's version file, unless the program runs from there.
    TSelfUpdate updater;
    updater.ProgramPath = program;
    sandbox.writeFile("apps/tavo.txt", "[Version]\r\nFileVersion=3.0.6.0\r\n");
    EXPECT_EQ(updater.GetlatestversionFromAppsRoot(sandbox.root() + "/apps"), "3.0.6.0");
    // Only the path decides here: no program file exists at this place, yet the version file
    // beside it is ignored.
    updater.ProgramPath = sandbox.root() + "/apps/tavo";
    EXPECT_EQ(updater.GetlatestversionFromAppsRoot(sandbox.root() + "/apps"), "");
}

// ---- the update against the test web servers ----

class SelfUpdateTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Values from the machine's own environment must not steer the tests. This comes before
        // the skip, so it happens without servers too.
        for (const char* v : {kUpdateBaseUrlVariable, kDeveloperCopyMarkerVariable, kUpdatePublicKeyVariable})
            qunsetenv(v);
        m_https = qEnvironmentVariable("TAVO_TEST_HTTPS_URL");
        m_root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        const QString ca = qEnvironmentVariable("TAVO_TEST_HTTP_CA_FILE");
        // A skip here leaves m_folder empty and the updater unset, and TearDown still runs; that
        // is why it checks m_folder.
        if (m_https.isEmpty() || m_root.isEmpty() || ca.isEmpty())
            GTEST_SKIP() << "no test web servers (TAVO_TEST_HTTPS_URL, TAVO_TEST_HTTP_ROOT)";
        // Lets the download accept the certificate of the test's https server.
        qputenv(kDownloadCaFileVariable, ca.toUtf8());
        // The unique name keeps runs that share a web root apart. The slash at the end is needed,
        // because paths and addresses are put together without adding one.
        m_folder = "update-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
        ASSERT_TRUE(QDir().mkpath(m_root + "/" + m_folder + "newversion/mysql"));

        m_old = programWithVersion("3.0.4.165", "old");
        m_new = programWithVersion("3.0.5.1", "new");
        m_program = sandbox.writeFile("apps/tavo", m_old);
        // The program starts out executable; after the update the test checks that the new file is
        // executable as well.
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner);
        serve("tavo", m_new);
        // The signature covers exactly the bytes served. A test that serves other bytes has to
        // sign them again, unless a refusal is what it wants.
        serve("tavo.sig", m_key.sign(m_new));
        serve("tavo.txt", "[Version]\r\nProductName=Tavo\r\nFileVersion=3.0.5.1\r\n");

        updater.ProgramPath = m_program;
        // The files lie one level deeper, in mysql/, which the updater adds to this address
        // itself.
        updater.BaseUrl = m_https + m_folder + "newversion/";
        updater.PublicKey = m_key.publicKey();
        // A fixed time makes the backup's name predictable: tavo20250110_1230.OLD.
        updater.Now = QDateTime(QDate(2025, 1, 10), QTime(12, 30));
    }
    void TearDown() override
    {
        // Without this check an empty m_folder, as after a skip, would make the path the web root
        // itself and remove all of it.
        if (!m_folder.isEmpty())
            QDir(m_root + "/" + m_folder).removeRecursively();
        SettingsTest::TearDown();
    }

    static QByteArray programWithVersion(const char* version, const char* fill)
    {
        QByteArray bytes = tavotest::elfHeader();
        // With a three-letter fill this adds 6000 bytes, so the marker lies well behind the
        // header, and the old and new programs differ in more than their version.
        bytes.append(QByteArray(fill).repeated(2000));
        bytes.append(VersionMarkerBytes({{"FileVersion", version}, {"ProductName", "Tavo"}}));
        return bytes;
    }
    void serve(const QString& name, const QByteArray& content)
    {
        // Opening for writing empties an existing file, so serving a name again replaces its
        // content. The file is closed on return, before any download can ask for it.
        QFile f(m_root + "/" + m_folder + "newversion/mysql/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray programBytes() const
    {
        QFile f(m_program);
        // A program that is missing or unreadable gives no bytes, which then differs from both
        // m_old and m_new.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList appsFolder() const
    {
        // Hidden files are included, so that a temporary file left under a dotted name is noticed
        // too.
        return QDir(sandbox.root() + "/apps").entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A window's own updater aimed where the fixture's is.
    void aimLikeTheFixture(TSelfUpdate& other) const
    {
        other.ProgramPath = updater.ProgramPath;
        other.BaseUrl = updater.BaseUrl;
        other.PublicKey = updater.PublicKey;
        other.Now = updater.Now;
    }
    // The program file is as it was and nothing was left beside it.
    void expectUntouched()
    {
        EXPECT_EQ(programBytes(), m_old);
        EXPECT_EQ(appsFolder(), QStringList({"tavo"}));
    }

    KeyPair m_key;
    TSelfUpdate updater;
    QString m_https, m_root, m_folder, m_program;
    QByteArray m_old, m_new;
};

TEST_F(SelfUpdateTest, SignedUpdateReplacesTheProgramAndKeepsTheBackup)
{
    QStringList statuses;
    // Connected before the update starts, or the early status lines would be missed.
    QObject::connect(&updater, &TSelfUpdate::statusText, [&](const QString& s) { statuses << s; });
    EXPECT_EQ(updater.GetLatestVersionFromWeb(), "3.0.5.1");
    ASSERT_TRUE(updater.forceUpdate("3.0.5.1"));

    EXPECT_EQ(programBytes(), m_new);
    EXPECT_TRUE(QFileInfo(m_program).isExecutable());
    QFile backup(sandbox.root() + "/apps/tavo20250110_1230.OLD");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), m_old);
    // The version file is installed along with the program, while the signature does not stay
    // behind.
    EXPECT_EQ(appsFolder(), QStringList({"tavo", "tavo.txt", "tavo20250110_1230.OLD"}));
    EXPECT_EQ(GetFileversionOf(m_program), "3.0.5.1");
    EXPECT_EQ(ui.MessageTexts().last(), "Version 3.0.5.1: installed \n\rPlease Restart");
    EXPECT_TRUE(statuses.contains("renaming " + m_program + "->" + backup.fileName()));

    // A backup of the same minute is replaced by the newer one.
    serve("tavo", m_old);
    serve("tavo.sig", m_key.sign(m_old));
    ASSERT_TRUE(updater.forceUpdate("3.0.4.165"));
    // The open file would still show the first backup, so it is closed and opened again by name.
    backup.close();
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), m_new);
    EXPECT_EQ(programBytes(), m_old);
}

TEST_F(SelfUpdateTest, BadSignatureTruncatedFileOrUnreachableServerLeaveTheProgram)
{
    KeyPair stranger;
    struct Case
    {
        const char* why;
        // Run after everything has been put right again, so it needs to break only one thing.
        std::function<void()> arrange;
    } cases[] = {
        {"signed by another key", [&] { serve("tavo.sig", stranger.sign(m_new)); }},
        {"changed after signing", [&] { serve("tavo", m_new.left(m_new.size() - 1) + "X"); }},
        {"truncated file", [&] { serve("tavo", m_new.left(m_new.size() / 2)); }},
        {"empty file", [&] { serve("tavo", QByteArray()); }},
        {"no signature", [&] { QFile::remove(m_root + "/" + m_folder + "newversion/mysql/tavo.sig"); }},
        {"unreachable server", [&] { updater.BaseUrl = "https://127.0.0.1:1/newversion/"; }},
        {"zero signature over plain http",
         [&] {
             updater.BaseUrl = qEnvironmentVariable("TAVO_TEST_HTTP_URL") + m_folder + "newversion/";
             // The signature has the right length but was not made by the key. The refusal must
             // come from checking it, whichever way the file was fetched.
             serve("tavo.sig", QByteArray(64, '\0'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Program, signature and address are restored in every round, because a case may have
        // changed any of them; without that a later case could fail for an earlier one's reason.
        serve("tavo", m_new);
        serve("tavo.sig", m_key.sign(m_new));
        updater.BaseUrl = m_https + m_folder + "newversion/";
        c.arrange();
        ui.Clear();
        EXPECT_FALSE(updater.forceUpdate("3.0.5.1"));
        expectUntouched();
        // Stops before last() is called on an empty list.
        ASSERT_FALSE(ui.MessageTexts().isEmpty());
        EXPECT_TRUE(ui.MessageTexts().last().startsWith("Error installing file!tavo->" + m_program));
    }
}

TEST_F(SelfUpdateTest, NoUpdateWithoutAKnownVersionAKeyOrForADeveloperCopy)
{
    // Unknown version: nothing fetched.
    EXPECT_FALSE(updater.forceUpdate(""));
    expectUntouched();
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("No new version info available"));

    // No public key in the deployment.
    updater.PublicKey.clear();
    EXPECT_FALSE(updater.forceUpdate("3.0.5.1"));
    expectUntouched();
    // The key is put back, so that the developer copy is the only reason left for the next
    // refusal.
    updater.PublicKey = m_key.publicKey();

    // The marker is found in the program's path, in the folder apps, without regard to case.
    qputenv(kDeveloperCopyMarkerVariable, "APPS");
    ui.Clear();
    EXPECT_FALSE(updater.forceUpdate("3.0.5.1"));
    expectUntouched();
    EXPECT_EQ(ui.MessageTexts(), QStringList({"ForceUpdate in developpermode cancelled:\r\n" + m_program}));

    // An unreachable version file gives no version and says so.
    updater.BaseUrl = "https://127.0.0.1:1/newversion/";
    ui.Clear();
    EXPECT_EQ(updater.GetLatestVersionFromWeb(), "");
    EXPECT_EQ(ui.MessageTexts(),
              QStringList({"No new version info available\rhttps://127.0.0.1:1/newversion/mysql/tavo.txt"}));
}

// The version window, on a program file of its own.
TEST_F(SelfUpdateTest, VersionWindowComparesByNumberAndUpdatesOnTheSecondPress)
{
    serve("tavo.txt", "[Version]\r\nFileVersion=3.0.4.99\r\n");
    TFormAppInfo form;
    // Pointed at the test's files before the window is shown, since its title and list tell the
    // version of that program file.
    aimLikeTheFixture(form.Updater);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Update serverinstallatie (3.0.4.165)");
    QStringList lines;
    for (int i = 0; i < form.ListBox1->rowCount(); ++i)
        lines << form.ListBox1->item(i, 0)->text() + "\t" + form.ListBox1->item(i, 1)->text();
    EXPECT_EQ(lines.size(), 17);
    EXPECT_TRUE(lines.contains("FileVersion:\t3.0.4.165"));
    EXPECT_TRUE(lines.contains("ProductName:\tTavo"));
    EXPECT_TRUE(lines.contains("DebugBuild:\tNo"));
    const QString out = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        EXPECT_TRUE(form.grab().save(out + "/appinfo-window.png"));
    }

    form.BitBtnHasUpdate->click();
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Nieuwste gepubliceerde versie:3.0.4.99");

    // 3.0.4.99 is older than 3.0.4.165: no update, the button offers to force.
    form.ButtonUpdateElevationRequired->click();
    // The first press only compares. It leaves the program alone and turns the button into an
    // offer to force the version it found.
    expectUntouched();
    EXPECT_EQ(form.ButtonUpdateElevationRequired->text(), "Forceer Update 3.0.4.99");
    EXPECT_EQ(ui.MessageTexts().last(), "No new version available");

    // Published 3.0.5.1: the press updates.
    serve("tavo.txt", "[Version]\r\nFileVersion=3.0.5.1\r\n");
    // The last press left the button offering to force 3.0.4.99. The text is set back so that this
    // press is an ordinary update.
    form.ButtonUpdateElevationRequired->setText("Do Update");
    form.ButtonUpdateElevationRequired->click();
    EXPECT_EQ(programBytes(), m_new);
    EXPECT_EQ(ui.MessageTexts().last(), "Version 3.0.5.1: installed \n\rPlease Restart");

    // An unreachable version file never updates, also when forced; the
    // apps folder of the Tavodrive still tells its version.
    form.Updater.BaseUrl = "https://127.0.0.1:1/newversion/";
    // The setting is a Windows path on the drive, and the file read for it is Apps/tavo.txt on the
    // test's own drive folder.
    ProgramSettings().ThisSystem.Edit()->AppsRoot = "K:\\Apps\\";
    writeDriveFile("Apps/tavo.txt", "[Version]\r\nFileVersion=3.0.6.2\r\n");
    form.BitBtnHasUpdate->click();
    EXPECT_EQ(form.StatusBar1->currentMessage(), "Nieuwste versie in de appsmap:3.0.6.2");
    form.ButtonUpdateElevationRequired->setText("Forceer Update 3.0.5.1");
    form.ButtonUpdateElevationRequired->click();
    EXPECT_EQ(programBytes(), m_new);
    EXPECT_EQ(form.ButtonUpdateElevationRequired->text(), "Forceer Update ");
}

// "Check updates" reports in its memo and, after the update, asks whether to
// restart; only Yes restarts.
TEST_F(SelfUpdateTest, CheckUpdatesAsksToRestartAfterTheUpdate)
{
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        QFile::remove(m_program);
        m_program = sandbox.writeFile("apps/tavo", m_old);
        TFormAppInfo form;
        aimLikeTheFixture(form.Updater);
        // Stands in for the real restart and only records which program was to be started, so the
        // test itself keeps running.
        struct CountedRestart : ProgramRestart
        {
            QStringList programs;
            void Restart(const QString& program) override { programs << program; }
        } restarts;
        form.SetRestart(&restarts);
        // While it downloads, no second check or update can start.
        QList<bool> enabledWhileLoading;
        QObject::connect(&form.Updater, &TSelfUpdate::statusText, [&](const QString&) {
            for (QPushButton* b :
                 {form.BitBtnHasUpdate, form.ButtonUpdateElevationRequired, form.BtnCheckUpdates})
                enabledWhileLoading << b->isEnabled();
        });
        ui.Clear();
        // The answers are given in the order of the messages: OK to the notice that the version is
        // installed, then the answer to the restart question.
        ui.AnswerMessage(mrOk).AnswerMessage(answer);
        form.BtnCheckUpdates->click();
        EXPECT_EQ(programBytes(), m_new);
        const QStringList memo = form.Memo1->toPlainText().split('\n');
        const QString mysql = updater.BaseUrl + "mysql/";
        // Only the first eleven lines are the same in both rounds; what follows depends on the
        // answer.
        EXPECT_EQ(memo.mid(0, 11),
                  (QStringList{
                      "Press Check for updates", "Starting update",
                      "Finished downloading control file - Status code: 200",
                      "New version available :3.0.5.1", "Proceeding with update", "Downloading tavo",
                      "Finished downloading " + mysql + "tavo - Status code: 200", "Downloading tavo.sig",
                      "Finished downloading " + mysql + "tavo.sig - Status code: 200", "Downloading tavo.txt",
                      "Finished downloading " + mysql + "tavo.txt - Status code: 200"}))
            << memo.join('|').toStdString();
        const QString shots = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
        if (!shots.isEmpty() && answer == mrNo) {
            form.PageControl1->setCurrentIndex(1);
            EXPECT_TRUE(form.grab().save(shots + "/appinfo-check-updates.png"));
        }
        // The bar followed the last file to its end.
        EXPECT_EQ(form.ProgressBar1->maximum(),
                  QFileInfo(m_root + "/" + m_folder + "newversion/mysql/tavo.txt").size());
        EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
        EXPECT_EQ(ui.MessageTexts().last(), "Update complete. Would you like to restart the application?");
        EXPECT_EQ(restarts.programs, answer == mrYes ? QStringList{m_program} : QStringList());
        // Without any recorded state the next check would pass although nothing had been looked
        // at.
        ASSERT_FALSE(enabledWhileLoading.isEmpty());
        EXPECT_FALSE(enabledWhileLoading.contains(true));
        EXPECT_TRUE(form.BtnCheckUpdates->isEnabled());
        // Comparing the two truths checks both ways: the line is there after Yes and absent after
        // No.
        EXPECT_EQ(memo.last() == "Restarting application", answer == mrYes) << memo.join('|').toStdString();
    }
}

// The server's answer reaches the memo also when a file is missing there.
TEST_F(SelfUpdateTest, CheckUpdatesShowsTheServersStatusOfAMissingFile)
{
    const QString mysql = updater.BaseUrl + "mysql/";
    struct Case
    {
        const char* missing;
        QStringList tail;
    } cases[] = {
        {"tavo.txt", {"Starting update", "Finished downloading control file - Status code: 404"}},
        {"tavo", {"Finished downloading " + mysql + "tavo - Status code: 404", "Update failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Everything is served again before one file is removed, because the previous case took a
        // different one away.
        serve("tavo", m_new);
        serve("tavo.txt", "[Version]\r\nFileVersion=3.0.5.1\r\n");
        QFile::remove(m_root + "/" + m_folder + "newversion/mysql/" + c.missing);
        TFormAppInfo form;
        aimLikeTheFixture(form.Updater);
        ui.Clear();
        form.BtnCheckUpdates->click();
        expectUntouched();
        QStringList memo = form.Memo1->toPlainText().split('\n');
        if (QString(c.missing) == "tavo.txt") {
            // Four lines: the opening text, the two of the table and a notice. The notice goes on
            // after its fixed start, so it is checked by that start and then dropped, which leaves
            // the table's lines at the end.
            ASSERT_EQ(memo.size(), 4) << memo.join('|').toStdString();
            EXPECT_TRUE(memo.last().startsWith("No new version info available "))
                << memo.last().toStdString();
            memo.removeLast();
        }
        // Only the end of the memo is compared. With three lines left and a tail of two, the
        // comparison starts at index 1.
        EXPECT_EQ(memo.mid(memo.size() - c.tail.size()), c.tail) << memo.join('|').toStdString();
    }
}

} // namespace
