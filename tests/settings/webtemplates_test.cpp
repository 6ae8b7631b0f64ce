/*
 * Checks the settings code that deals with the web: fetching page templates, building links,
 * looking up portal users, downloading a settings package, choosing a manual page and writing the
 * all-users file. The network tests put files in a folder of their own below the test server's
 * root and then point the code at it through an address setter or environment variables. Questions
 * to the user are answered in advance through the fake ui, which also records the messages shown.
 * The state is shared by the whole process, so each step builds on the settings, variables and
 * files left by the step before it.
 */
#include "settings/encryptedini.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "settings/tavopubl.h"
#include "settings/tavouser.h"
#include "settings/webtemplates.h"
#include "settingstest.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// A sandbox with a templates root on the Tavodrive and a folder of its own on
// the test web servers.
class WebTemplatesTest : public tavotest::SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Clears the address and the variables first, so that neither an earlier test nor the
        // shell decides where a download comes from.
        SetTemplatesDownloadUrl({});
        for (const char* v :
             {kTemplatesDownloadUrlVariable, kCompaniesBaseUrlVariable, kDownloadCaFileVariable})
            qunsetenv(v);
        // On the sandbox's drive K: this becomes K:\Templates; the tests expect the templates in
        // www below it.
        ProgramSettings().ThisSystem.Edit()->TemplatesRoot = "%Tavodrive%\\Templates";
    }

    // Skips without test servers; otherwise a fresh folder on them.
    void needServers()
    {
        m_http = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
        m_https = qEnvironmentVariable("TAVO_TEST_HTTPS_URL");
        m_ca = qEnvironmentVariable("TAVO_TEST_HTTP_CA_FILE");
        m_root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        if (m_http.isEmpty() || m_https.isEmpty() || m_root.isEmpty())
            GTEST_SKIP()
                << "no test web servers (TAVO_TEST_HTTP_URL, TAVO_TEST_HTTPS_URL, TAVO_TEST_HTTP_ROOT)";
        // The random name keeps simultaneous runs apart. Addresses are made by plain joining, as
        // in m_http + m_folder + "tavotemplates/", so the folder ends in a slash and the server
        // addresses must do so too.
        m_folder = "web-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
        ASSERT_TRUE(QDir().mkpath(m_root + "/" + m_folder));
    }
    void TearDown() override
    {
        // Empty when no folder was made. Without this check the path would be the server's root
        // itself, and all of it would be removed.
        if (!m_folder.isEmpty())
            QDir(m_root + "/" + m_folder).removeRecursively();
        SettingsTest::TearDown();
    }
    void serve(const QString& relative, const QByteArray& content)
    {
        const QString path = m_root + "/" + m_folder + relative;
        // The relative name may hold folders of its own, such as
        // "companies/bureau_nl/jan/login.txt"; opening the file does not create them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed, and so flushed, when f goes out of scope on return; a fetch right
        // after this call sees the whole content.
        f.write(content);
    }

    QString m_http, m_https, m_ca, m_root, m_folder;
};

TEST_F(WebTemplatesTest, TemplateIsFetchedUnderItsLocalNameAndAnExistingOneStays)
{
    needServers();
    ProgramSettings().Switches.ExpertMode = true;
    // The server's name starts with "_" where the local one starts with "#", a character that
    // would begin the fragment in a URL.
    serve("tavotemplates/_sitemap.html", "server sitemap");
    serve("tavotemplates/_home$index.html", "server home");
    SetTemplatesDownloadUrl(m_http + m_folder + "tavotemplates/");
    // Differs from the server's copy, so the content read back tells which of the two was kept.
    writeDriveFile("Templates/www/#home$index.html", "eigen home");

    const QString sitemap = GetWwwTemplate(TPaths(ProgramSettings()), "#sitemap.html", true);
    EXPECT_EQ(sitemap, "K:\\Templates\\www\\#sitemap.html");
    EXPECT_EQ(readDriveFile("Templates/www/#sitemap.html"), "server sitemap");
    EXPECT_EQ(ui.MessageTexts(),
              QStringList({"GetWwwTemplate: File not available:\n\r" + sitemap, "Downloaded:" + sitemap}));

    // The office's own template is found and never replaced, also when the
    // download is asked for directly.
    ui.Clear();
    EXPECT_EQ(GetWwwTemplate(TPaths(ProgramSettings()), "#home$index.html", true),
              "K:\\Templates\\www\\#home$index.html");
    // True means that the file is there, not that it was fetched: an existing template counts as
    // success, without a message.
    EXPECT_TRUE(DownloadWwwTemplate("K:\\Templates\\www\\#home$index.html"));
    EXPECT_EQ(readDriveFile("Templates/www/#home$index.html"), "eigen home");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());

    QStringList lines;
    ASSERT_TRUE(LoadWwwTemplate(TPaths(ProgramSettings()), lines, "#sitemap.html"));
    EXPECT_EQ(lines, QStringList({"server sitemap"}));
}

TEST_F(WebTemplatesTest, FailedOrRefusedDownloadsAreReportedAndLeaveNoFile)
{
    needServers();
    SetTemplatesDownloadUrl(m_http + m_folder + "tavotemplates/");
    const QString target = "K:\\Templates\\www\\#tavotable.html";

    // Outside expert mode nothing is fetched.
    serve("tavotemplates/_tavotable.html", "server table");
    // The server does have this file, so the empty result comes from the mode alone.
    EXPECT_EQ(GetWwwTemplate(TPaths(ProgramSettings()), "#tavotable.html", false), "");
    EXPECT_EQ(ui.MessageTexts(), QStringList({"You need to be in expertmode to install:" + target}));
    EXPECT_FALSE(driveFileExists("Templates/www/#tavotable.html"));

    // Missing on the server.
    ProgramSettings().Switches.ExpertMode = true;
    ui.Clear();
    EXPECT_EQ(GetWwwTemplate(TPaths(ProgramSettings()), "#ontbreekt.html", false), "");
    EXPECT_EQ(ui.MessageTexts(), QStringList({"Download failed:K:\\Templates\\www\\#ontbreekt.html"}));
    // No empty or partial file may stay behind: a later call would take it for the office's own
    // template and not fetch it again.
    EXPECT_FALSE(driveFileExists("Templates/www/#ontbreekt.html"));

    // Over https the certificate is checked: unknown to the system's roots it
    // fails; with the deployment's certificate file it is fetched.
    SetTemplatesDownloadUrl(m_https + m_folder + "tavotemplates/");
    ui.Clear();
    // The same file is on the server and expert mode is still on, which leaves the unknown
    // certificate as the reason for the failure.
    EXPECT_FALSE(DownloadWwwTemplate(target));
    EXPECT_EQ(ui.MessageTexts(), QStringList({"Download failed:" + target}));
    EXPECT_FALSE(driveFileExists("Templates/www/#tavotable.html"));
    qputenv(kDownloadCaFileVariable, m_ca.toUtf8());
    // Nothing but the variable has changed since the failed call, so it has to be read at the time
    // of the download, not once at the start.
    EXPECT_TRUE(DownloadWwwTemplate(target));
    EXPECT_EQ(readDriveFile("Templates/www/#tavotable.html"), "server table");

    // Without a template address.
    SetTemplatesDownloadUrl({});
    ui.Clear();
    // A missing address is reported with the same message as a file missing on the server.
    EXPECT_FALSE(DownloadWwwTemplate("K:\\Templates\\www\\#x.html"));
    EXPECT_EQ(ui.MessageTexts(), QStringList({"Download failed:K:\\Templates\\www\\#x.html"}));
}

TEST_F(WebTemplatesTest, PercentEncodingIsUtf8)
{
    // Just ASCII letters and digits pass unchanged; even "-", "_", "." and "~" are encoded, which
    // many URL encoders leave alone. Other characters go byte by byte: "€ 5" is E2 82 AC for the
    // euro sign, 20 for the blank, and the 5 stays.
    const QList<QPair<QString, QString>> cases = {
        {"", ""},
        {"Abc09", "Abc09"},
        {" ", "%20"},
        {"a-b_c.d~e", "a%2Db%5Fc%2Ed%7Ee"},
        {"é", "%C3%A9"},
        {"€ 5", "%E2%82%AC%205"},
        {"x&y=z?", "x%26y%3Dz%3F"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PercentEncode(text), expected) << text.toStdString();
}

TEST_F(WebTemplatesTest, MailtoAddressesAndSearchLinks)
{
    // The arguments are address, subject, body, cc and bcc. Empty ones are left out, the first one
    // present follows "?" and the next ones "&". The addresses keep their "@", while subject and
    // body are percent-encoded, so a line break in the body becomes %0D%0A.
    EXPECT_EQ(MailtoUrl("a@b.nl", "", "", "", ""), "mailto:a@b.nl");
    EXPECT_EQ(MailtoUrl("a@b.nl", "Project 12", "", "", "c@d.nl"),
              "mailto:a@b.nl?subject=Project%2012&bcc=c@d.nl");
    EXPECT_EQ(MailtoUrl("a@b.nl", "", "r1\r\nr2", "c@d.nl", ""), "mailto:a@b.nl?body=r1%0D%0Ar2&cc=c@d.nl");
    // An empty address gives false, whatever the other arguments hold.
    EXPECT_FALSE(OpenMailtoIfAddress("", "x", "", "", ""));

    // In these cases a dot ends the initials and what follows it is the name: "J.de  Boer" gives
    // "de  Boer", both blanks kept. Without a dot the last word is taken, and a single word gives
    // nothing, also after a leading blank.
    const QList<QPair<QString, QString>> names = {
        {"Jan de Vries", "Vries"}, {"J.de  Boer", "de  Boer"}, {"Piet", ""}, {" Piet", ""},
        {"A. Jansen", "Jansen"},
    };
    for (const auto& [name, last] : names)
        EXPECT_EQ(LastNameWithoutPrefix(name), last) << name.toStdString();

    qputenv(kProfessionalSearchUrlVariable, "https://pro.example");
    qputenv(kSocialSearchUrlVariable, "https://social.example");
    EXPECT_EQ(
        LinkedInSearchUrl("Jan", "de Vries"),
        "https://pro.example/search/results/all/?keywords=Jan%20de%20Vries&origin=GLOBAL_SEARCH_HEADER");
    // The blank between the names stays as it is here, whereas the link above encodes it as %20.
    EXPECT_EQ(TwitterSearchUrl("Jan", "Vries"), "https://social.example/#!/search/realtime/Jan Vries");
}

TEST_F(WebTemplatesTest, EmailAddressSplitsIntoUserAndDomain)
{
    // Blanks are dropped everywhere and dots become underscores: " jan.de vries " turns into
    // "jan.devries" and then "jan_devries". The lookups below use folders named in this form.
    TEmailParts parts = SplitEmailAddress(" jan.de vries @ bureau. janssen.nl");
    EXPECT_EQ(parts.user, "jan_devries");
    EXPECT_EQ(parts.domain, "bureau_janssen_nl");
    EXPECT_TRUE(ui.MessageTexts().isEmpty());

    // Without an "@" both parts stay empty and the user gets a message, so a caller can test for
    // empty parts.
    parts = SplitEmailAddress("geen-adres");
    EXPECT_TRUE(parts.user.isEmpty());
    EXPECT_TRUE(parts.domain.isEmpty());
    EXPECT_EQ(ui.MessageTexts(), QStringList({"geen-adres\ris not a legal e-mail address"}));
}

// The portal's password list takes only the line of the address asked for.
TEST_F(WebTemplatesTest, LookupAnswerIsAcceptedOnlyForTheAddressAskedFor)
{
    // Holds "$", "." and digits but no colon or blank, the two characters the cases below use to
    // spoil a line.
    const QString hash = "$apr1$abc$0123456789abcdefghijk.";
    struct Case
    {
        const char* why;
        QString answer;
        QString expected;
    } cases[] = {
        {"the address's line", "jan@bureau.nl:" + hash + "\r\n", "jan@bureau.nl:" + hash},
        {"address in another case", "Jan@Bureau.NL:" + hash, "Jan@Bureau.NL:" + hash},
        {"only the first line counts", "jan@bureau.nl:" + hash + "\nevil@x.nl:zzz", "jan@bureau.nl:" + hash},
        {"another address", "piet@bureau.nl:" + hash, ""},
        {"address as a prefix", "jan@bureau.nl.evil:" + hash, ""},
        {"no hash", "jan@bureau.nl:", ""},
        {"no colon", "jan@bureau.nl", ""},
        {"a third field", "jan@bureau.nl:" + hash + ":x", ""},
        {"blank inside", "jan@bureau.nl:" + hash + " x", ""},
        {"empty file", "", ""},
        {"html error page", "<html>404</html>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWebUserLine(c.answer, "jan@bureau.nl"), c.expected) << c.why;
}

TEST_F(WebTemplatesTest, WebUserLookupTakesHttpsOnly)
{
    needServers();
    serve("companies/bureau_nl/jan/login.txt", "jan@bureau.nl:$apr1$x$hash\n");
    qputenv(kDownloadCaFileVariable, m_ca.toUtf8());
    qputenv(kCompaniesBaseUrlVariable, (m_http + m_folder + "companies/").toUtf8());
    // The file can be fetched at this address too; the scheme is the one thing that differs from
    // the call that succeeds below.
    EXPECT_EQ(WebUserLookup("jan@bureau.nl"), "");
    qputenv(kCompaniesBaseUrlVariable, (m_https + m_folder + "companies/").toUtf8());
    EXPECT_EQ(WebUserLookup("jan@bureau.nl"), "jan@bureau.nl:$apr1$x$hash");
    EXPECT_EQ(WebUserLookup("piet@bureau.nl"), "");
    // The parts of the address are percent-encoded path segments: a "?" or
    // "#" in the mailbox names its own folder, a "/" never another one.
    serve("companies/bureau_nl/jan?x#y/login.txt", "jan?x#y@bureau.nl:$apr1$q$hash\n");
    EXPECT_EQ(WebUserLookup("jan?x#y@bureau.nl"), "jan?x#y@bureau.nl:$apr1$q$hash");
    // Joined without encoding, this path would collapse to jan's folder, where a file does exist.
    EXPECT_EQ(WebUserLookup("x/../jan@bureau.nl"), "");

    QStringList users = {"jan@bureau.nl:oud", "kees@bureau.nl:k"};
    // The list is changed in place: jan's old line makes way for the one found, piet has no file
    // and adds nothing, and kees, who was not asked for, keeps his line and his place.
    WebUsersClassify({"jan@bureau.nl", "piet@bureau.nl"}, users);
    EXPECT_EQ(users, QStringList({"jan@bureau.nl:$apr1$x$hash", "kees@bureau.nl:k"}));
}

TEST_F(WebTemplatesTest, SettingsPackageIsDownloadedAndReadAfterTheUsersOk)
{
    needServers();
    // Set before the package is written, since writing and reading must use the same key.
    qputenv(kSettingsPackageKeyVariable, "0123456789abcdefghijklmnopqrstuv");
    // A package made by this program.
    TProgramSettings& g = ProgramSettings();
    ProgramSettings().ThisUser.Edit()->MyFirstname = "Gedownload";
    ProgramSettings().ThisCompany.Edit()->CompanyName = "Bureau Jansen";
    const QString made = sandbox.root() + "/made.ixi";
    // The three writes go to one file and must add to it, not replace it: the user's and the
    // company's values are both read back below.
    ASSERT_TRUE(ProgramSettings().ThisSystem.Get().IniEncryptedWrite(made));
    ASSERT_TRUE(ProgramSettings().ThisUser.Get().IniEncryptedWrite(made));
    ASSERT_TRUE(ProgramSettings().ThisCompany.Get().IniEncryptedWrite(made));
    QFile package(made);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    serve("companies/bureau_nl/jan_jansen/AllInOne.ixi", package.readAll());
    // Overwrites the values now in the package, so that "Oud" later means not read and the other
    // values mean read.
    ProgramSettings().ThisUser.Edit()->MyFirstname = "Oud";
    ProgramSettings().ThisCompany.Edit()->CompanyName = "Oud";

    qputenv(kCompaniesBaseUrlVariable, (m_https + m_folder + "companies/").toUtf8());
    qputenv(kDownloadCaFileVariable, m_ca.toUtf8());

    // Cancel: downloaded, not read.
    ui.AnswerMessage(mrCancel);
    // True although nothing was read: declining the question is no failure, unlike a package that
    // cannot be decrypted.
    EXPECT_TRUE(SettingsDownload("Jan.Jansen@Bureau.nl", g));
    EXPECT_TRUE(QFile::exists(sandbox.appData() + "/Velkaro/AllInOne.ixi"));
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFirstname, "Oud");
    EXPECT_EQ(ui.MessageTexts().last(), "Process user settings (Jan.Jansen@Bureau.nl)?");

    // The answer is queued before the call because the question comes up inside it.
    ui.AnswerMessage(mrOk);
    EXPECT_TRUE(SettingsDownload("Jan.Jansen@Bureau.nl", g));
    EXPECT_EQ(ProgramSettings().ThisUser.Get().MyFirstname, "Gedownload");
    EXPECT_EQ(ProgramSettings().ThisCompany.Get().CompanyName, "Bureau Jansen");

    // A package under another key is reported, and the download fails.
    qputenv(kSettingsPackageKeyVariable, "another key of thirty-two chars!");
    ui.Clear();
    ui.AnswerMessage(mrOk);
    QString error;
    EXPECT_FALSE(SettingsDownload("jan.jansen@bureau.nl", g, &error));
    EXPECT_TRUE(ui.MessageTexts().contains("Error Reading Decrypted Settings"));

    // Unknown address: the old package is gone, nothing read, no question.
    ui.Clear();
    // No answer is queued, as no question may come. The reason is handed back in error and not
    // shown to the user.
    EXPECT_FALSE(SettingsDownload("piet@bureau.nl", g, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
}

TEST_F(WebTemplatesTest, ManualPageOfTheGroupOrTheGeneralOne)
{
    TTavoUser user;
    // Comes before the page variables are set: without an address there is no page to show.
    EXPECT_EQ(GetManualPageUrl(user), "");
    qputenv(kManualPageUrlVariable, "https://docs.example/handleiding.html");
    qputenv(kGroupManualPageUrlVariable, "https://docs.example/groep.html");
    struct Case
    {
        const char* users;
        const char* domain;
        const char* name;
        const char* email;
        const char* page;
    } cases[] = {
        {"", "", "jan", "jan@bureau.nl", "handleiding"},
        {"piet,Jan", "", "jan", "", "groep"},
        {"piet, jan ", "", "JAN", "", "groep"},
        {"janneke", "", "jan", "", "handleiding"},
        {"", "groep.nl", "kees", "kees@groep.nl", "groep"},
        {"", "groep.nl", "kees", "kees@bureau.nl", "handleiding"},
    };
    for (const Case& c : cases) {
        // Both variables are set again for each case, also to an empty value, so that nothing
        // carries over from the case before.
        qputenv(kManualGroupUsersVariable, c.users);
        qputenv(kManualGroupMailDomainVariable, c.domain);
        user.Username = c.name;
        user.MyEmail = c.email;
        // The group's page needs a whole name from the comma-separated list, ignoring case and
        // surrounding blanks, or a mail address in the group's domain. So "piet, jan " matches
        // JAN, but "janneke" does not match jan.
        EXPECT_EQ(GetManualPageUrl(user), QStringLiteral("https://docs.example/%1.html").arg(c.page))
            << c.users << " " << c.domain << " " << c.name;
    }
}

TEST_F(WebTemplatesTest, AllUsersFileIsMadeOnlyAfterTheUsersOk)
{
    TProgramSettings& g = ProgramSettings();
    ProgramSettings().ThisSystem.Edit()->IndexRoot = "K:\\Index";
    ProgramSettings().ThisSystem.Edit()->AppVersie = "3.0";
    g.Documents.LetterPrefixBrief = "b";
    // The test does not make the folder "nieuw", so the write has to create it along with the
    // file.
    const QString file = "K:\\Appdata\\nieuw\\allusers.ini";

    ui.AnswerMessage(mrNo);
    EXPECT_FALSE(AllUsersIniWrite(file, g));
    // Refusing must leave the drive as it was.
    EXPECT_FALSE(driveFileExists("Appdata/nieuw/allusers.ini"));
    EXPECT_EQ(ui.MessageTexts(), QStringList({"Filename:" + file + "\" bestaat niet. aanmaken ?"}));

    ui.Clear();
    ui.AnswerMessage(mrOk);
    EXPECT_TRUE(AllUsersIniWrite(file, g));
    const QByteArray text = readDriveFile("Appdata/nieuw/allusers.ini");
    EXPECT_TRUE(text.contains("ProjectIndexPath=K:\\Index")) << text.toStdString();
    // The key in the file differs from the field's name: AppVersie is written as AppLodra.
    EXPECT_TRUE(text.contains("AppLodra=3.0"));
    EXPECT_TRUE(text.contains("[Letters]"));
    EXPECT_TRUE(text.contains("excel=overig.xltx"));

    // An existing file is written without asking.
    ui.Clear();
    ProgramSettings().ThisSystem.Edit()->IndexRoot = "K:\\Index2";
    EXPECT_TRUE(AllUsersIniWrite(file, g));
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    // The 2 matters: a check for "K:\Index" alone would also pass on the file from the first
    // write.
    EXPECT_TRUE(readDriveFile("Appdata/nieuw/allusers.ini").contains("ProjectIndexPath=K:\\Index2"));
}

} // namespace
