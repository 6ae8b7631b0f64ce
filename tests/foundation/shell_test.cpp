#include "foundation/shell.h"

#include "desktophandler.h"
#include "support/sandbox.h"

#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

using tavotest::DesktopHandler;
using tavotest::SandboxTest;

namespace {

TEST(ShellExecuteErrorText, KnownAndUnknownCodes)
{
    struct Case
    {
        int code;
        const char* text;
    };
    // The text begins with the code itself. Codes without a text of their own give the "Unknown"
    // form, also inside the range, as 4 does. The table is read as UTF-8 because of the ü in the
    // text for 6.
    const Case cases[] = {
        {0, "0 The operating system is out of memory or resources."},
        {2, "2 The specified file was not found"},
        {6, "6 Bibliothek forderte separate Datensegmente für jede Task an."},
        {31, "31 SE_ERR_NOASSOC There is no application associated with the given file name extension. This "
             "error will also be returned if you attempt to print a file that is not printable."},
        {32, "32 SE_ERR_DLLNOTFOUND The specified dynamic-link library was not found."},
        {4, "Unknown ErrorCode (4)"},
        {42, "Unknown ErrorCode (42)"},
        {-1, "Unknown ErrorCode (-1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tavo::ShellExecuteErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
}

// Files and addresses reach the desktop's handler through xdg-open.
class ShellOpenTest : public SandboxTest
{
protected:
    // The current folder belongs to the whole process. It is set to the sandbox so that the
    // relative path in the first test resolves, and so that a "touch pwned" run by mistake leaves
    // its file where expectNothingElseRan() searches.
    void SetUp() override { QDir::setCurrent(sandbox.root()); }

    // Nothing that a name could smuggle in ran anywhere in the sandbox.
    void expectNothingElseRan()
    {
        QDirIterator it(sandbox.root(), {"pwned*"}, QDir::AllEntries | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        // it.next() is evaluated only when the check fails, and then names the file that was
        // found.
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    }

    // Initialised after the base class, so the sandbox it is given already exists. The list holds
    // the types and address schemes for which it is registered; smb, used below, is not among
    // them.
    DesktopHandler handler{
        sandbox, {"text/plain", "inode/directory", "x-scheme-handler/https", "x-scheme-handler/mailto"}};
};

TEST_F(ShellOpenTest, AwkwardFileNamesReachTheHandlerAsOneArgument)
{
    QDir().mkpath(sandbox.tavodrive() + "/Projecten/1234");
    for (const QString& name : tavotest::awkwardFileNames()) {
        const QString local = sandbox.tavodrive() + "/Projecten/1234/" + name;
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("tekst\n");
        f.close();

        ASSERT_TRUE(tavo::ShellOpen("K:\\Projecten\\1234\\" + name)) << name.toStdString();
        // Comparing with a list of exactly one entry also catches a name that was split at a
        // blank, which would arrive as several arguments.
        EXPECT_EQ(handler.waitForArguments(), QStringList{local}) << name.toStdString();
    }
    // Local paths, relative ones included, work as well.
    ASSERT_TRUE(tavo::ShellOpen("Tavodrive/Projecten/1234/" + tavotest::awkwardFileNames().first()));
    // A relative path went in, but the handler has to receive the full one.
    EXPECT_EQ(handler.waitForArguments(),
              QStringList{sandbox.tavodrive() + "/Projecten/1234/" + tavotest::awkwardFileNames().first()});
    expectNothingElseRan();
}

TEST_F(ShellOpenTest, FoldersAndAddresses)
{
    QDir().mkpath(sandbox.tavodrive() + "/Projecten/$(touch pwned) map");
    ASSERT_TRUE(tavo::ShellExplore("K:\\Projecten\\$(touch pwned) map"));
    EXPECT_EQ(handler.waitForArguments(), QStringList{sandbox.tavodrive() + "/Projecten/$(touch pwned) map"});

    ASSERT_TRUE(tavo::ShellOpen("https://example.org/a b?q=$(touch pwned)&x='y'"));
    const QStringList args = handler.waitForArguments();
    // Asserted, since first() on an empty list is undefined. After that only the start of the
    // address is compared: the blank must arrive as %20, while the form of the query is left open.
    ASSERT_EQ(args.size(), 1);
    EXPECT_TRUE(args.first().startsWith("https://example.org/a%20b?q=")) << args.first().toStdString();

    ASSERT_TRUE(tavo::ShellOpen("mailto:info@example.org"));
    EXPECT_EQ(handler.waitForArguments(), QStringList{"mailto:info@example.org"});
    expectNothingElseRan();
}

TEST_F(ShellOpenTest, RefusesWhatCannotBeOpened)
{
    // An empty text, a missing file and schemes that must not be passed on. The check on
    // recorded() matters as much as the results, because a refusal has to come before a handler is
    // started.
    const QString cases[] = {
        QString(), "K:\\bestaat\\niet.txt", "javascript:alert(1)", "vbscript:x", "smb://server/share",
    };
    for (const QString& text : cases)
        EXPECT_FALSE(tavo::ShellOpen(text)) << text.toStdString();
    EXPECT_FALSE(tavo::ShellExplore("K:\\geen map"));
    EXPECT_FALSE(handler.recorded());
}

TEST_F(ShellOpenTest, HiddenStartPassesParametersAsAListInTheProgramFolder)
{
    const QString folder = sandbox.tavodrive() + "/Apps/mijn programma";
    QDir().mkpath(folder);
    // The script writes the working folder and then each parameter, every entry ended by a NUL, so
    // that blanks and an empty parameter survive. It builds the record under a temporary name and
    // renames it at the end, so the waiting test can't read half a record.
    DesktopHandler::writeScript(folder + "/run.sh",
                                "#!/bin/sh\n"
                                "out=\"" +
                                    (sandbox.root() + "/handler/record").toUtf8() +
                                    "\"\n"
                                    ": > \"$out.tmp\"\n"
                                    "printf '%s\\0' \"$(pwd)\" >> \"$out.tmp\"\n"
                                    "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out.tmp\"; done\n"
                                    "mv \"$out.tmp\" \"$out\"\n");
    const QStringList parameters = {"-p", "1234 Nieuwbouw", "$(touch pwned)", "a;b", ""};
    EXPECT_EQ(tavo::ShellOpenHidden("K:\\Apps\\mijn programma\\run.sh", parameters), tavo::ShellExecuteOk);
    // The first entry is the output of pwd, which proves that the program was started in its own
    // folder; the parameters must follow unchanged, the empty last one included.
    EXPECT_EQ(handler.waitForArguments(), QStringList{folder} + parameters);

    // A document is opened by its handler.
    sandbox.writeFile("Tavodrive/Apps/lees mij.txt", "Lees mij eerst.\n");
    EXPECT_EQ(tavo::ShellOpenHidden("K:\\Apps\\lees mij.txt"), tavo::ShellExecuteOk);
    EXPECT_EQ(handler.waitForArguments(), QStringList{sandbox.tavodrive() + "/Apps/lees mij.txt"});

    // The two codes tell a missing file in an existing folder from a missing folder.
    EXPECT_EQ(tavo::ShellOpenHidden("K:\\Apps\\ontbreekt.sh"), tavo::SE_ERR_FNF);
    EXPECT_EQ(tavo::ShellOpenHidden("K:\\Geen map\\ontbreekt.sh"), tavo::SE_ERR_PNF);
    expectNothingElseRan();
}

TEST_F(ShellOpenTest, OpenWithTheProgramTheUserChooses)
{
    const QString name = tavotest::awkwardFileNames().last();
    sandbox.writeFile("Tavodrive/" + name, "x\n");
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scope(&ui);
    // The answer is set before the call, because ShellOpenWith asks its question while it runs.
    ui.AnswerOpenFile(handler.program());
    ASSERT_TRUE(tavo::ShellOpenWith("K:\\" + name));
    EXPECT_EQ(handler.waitForArguments(), QStringList{sandbox.tavodrive() + "/" + name});
    ASSERT_EQ(ui.Prompts().size(), 1);
    EXPECT_EQ(ui.Prompts().first().text, QStringLiteral("Openen met"));

    ui.AnswerOpenFile(""); // cancelled
    EXPECT_FALSE(tavo::ShellOpenWith("K:\\" + name));
    EXPECT_FALSE(tavo::ShellOpenWith("K:\\ontbreekt.txt"));
    // The record of the first start was taken by waitForArguments(), so one found here would come
    // from the cancelled choice or the missing file.
    EXPECT_FALSE(handler.recorded());
    expectNothingElseRan();
}

TEST_F(ShellOpenTest, AssociatedProgramOfAnExtension)
{
    // The extension works with or without its dot. An unknown or empty one gives an empty text
    // instead of an error.
    EXPECT_EQ(tavo::GetAssociatedProgram("txt"), handler.program());
    EXPECT_EQ(tavo::GetAssociatedProgram(".txt"), handler.program());
    EXPECT_EQ(tavo::GetAssociatedProgram("zzqqxx"), QString());
    EXPECT_EQ(tavo::GetAssociatedProgram(""), QString());
}

// Downloads against the local HTTP and HTTPS test servers.
class DownloadTest : public SandboxTest
{
protected:
    // With a variable missing, the test is skipped before name is set, and TearDown, which also
    // runs after a skip, then has nothing to remove. The addresses get a closing slash so that the
    // tests can simply append the file name.
    void SetUp() override
    {
        httpUrl = qEnvironmentVariable("TAVO_TEST_HTTP_URL");
        httpsUrl = qEnvironmentVariable("TAVO_TEST_HTTPS_URL");
        caFile = qEnvironmentVariable("TAVO_TEST_HTTP_CA_FILE");
        root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        if (httpUrl.isEmpty() || httpsUrl.isEmpty() || caFile.isEmpty() || root.isEmpty())
            GTEST_SKIP() << "TAVO_TEST_HTTP_* not set";
        if (!httpUrl.endsWith('/'))
            httpUrl += '/';
        if (!httpsUrl.endsWith('/'))
            httpsUrl += '/';
        // A new name for each test keeps runs that share the server's folder from overwriting or
        // deleting each other's file.
        name = "download-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".bin";
        // Steps of 7 pass through all 256 byte values before repeating, so the content holds NUL,
        // CR and LF and would show a change made by text handling.
        for (int i = 0; i < 100000; ++i)
            content += char(i * 7);
        QFile f(root + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void TearDown() override
    {
        if (!name.isEmpty())
            QFile::remove(root + "/" + name);
    }

    // A file that can't be opened gives an empty array; the expected contents are not empty, so a
    // missing download still fails the comparison.
    QByteArray readLocal(const QString& path)
    {
        QFile f(tavo::LocalPath(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString httpUrl, httpsUrl, caFile, root, name;
    QByteArray content;
};

TEST_F(DownloadTest, SucceedsOverHttpAndOverTrustedHttps)
{
    QString error;
    EXPECT_TRUE(tavo::DownloadUrlToFile(httpUrl + name, "K:\\Appdata\\http.bin", {}, &error))
        << error.toStdString();
    EXPECT_EQ(readLocal("K:\\Appdata\\http.bin"), content);

    // The same server without caFile is the first case of the next test and must fail there, so
    // success here depends on the certificate file being used.
    EXPECT_TRUE(tavo::DownloadUrlToFile(httpsUrl + name, "K:\\Appdata\\https.bin", caFile, &error))
        << error.toStdString();
    EXPECT_EQ(readLocal("K:\\Appdata\\https.bin"), content);
}

TEST_F(DownloadTest, FailsClearlyAndKeepsTheOldFile)
{
    // The target exists beforehand and is read after each failure: a download may not empty or
    // replace it until it has succeeded.
    sandbox.writeFile("Tavodrive/Appdata/doel.bin", "oude inhoud");
    struct Case
    {
        QString url;
        QString ca;
        const char* why;
    };
    // The last field is a piece of the message that the user needs to see, compared without regard
    // to case. Schemes other than http and https are refused with a text that mentions http.
    const Case cases[] = {
        {httpsUrl + name, QString(), "certificate"}, // not in the system store
        {httpUrl + "bestaat-niet-" + name, QString(), "404"},
        {"ftp://127.0.0.1/" + name, QString(), "http"},
        {"file:///etc/hostname", QString(), "http"},
        {"http://127.0.0.1:1/" + name, QString(), "127.0.0.1"}, // nobody listens
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(tavo::DownloadUrlToFile(c.url, "K:\\Appdata\\doel.bin", c.ca, &error))
            << c.url.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.why), Qt::CaseInsensitive))
            << c.url.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(readLocal("K:\\Appdata\\doel.bin"), QByteArray("oude inhoud"));
    }
    // The source is good this time; the missing target folder alone makes it fail.
    EXPECT_FALSE(tavo::DownloadUrlToFile(httpUrl + name, "K:\\Geen map\\doel.bin"));
}

class ShellLinkTest : public SandboxTest
{
};

TEST_F(ShellLinkTest, LinkToAFolderIsASymbolicLink)
{
    QDir().mkpath(sandbox.tavodrive() + "/Projecten/1234/Tekst");
    const QString result =
        tavo::CreateLinkFile("Tekst", "K:\\Projecten\\%1\\Tekst", "C:\\Links\\%1", "1234 Nieuwbouw");
    // %1 is filled in two ways: the target gets the first word, "1234", and the link folder the
    // whole text, "1234 Nieuwbouw". The folder is not made by the test, so the call has to create
    // it.
    EXPECT_EQ(result, QStringLiteral("C:\\Links\\1234 Nieuwbouw\\Tekst.lnk"));
    const QFileInfo link(tavo::LocalPath(result));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), sandbox.tavodrive() + "/Projecten/1234/Tekst");

    tavo::TShellLink read;
    ASSERT_TRUE(tavo::ReadShellLink(result, read));
    EXPECT_EQ(read.target, sandbox.tavodrive() + "/Projecten/1234/Tekst");
    EXPECT_TRUE(read.arguments.isEmpty());

    // Made again, the link is replaced.
    EXPECT_EQ(tavo::CreateLinkFile("Tekst", "K:\\Projecten\\%1\\Tekst", "C:\\Links\\%1", "1234 Nieuwbouw"),
              result);
}

TEST_F(ShellLinkTest, ProgramLinkKeepsProgramAndArgumentsApart)
{
    struct Case
    {
        QString target;
        QString program;
        QStringList arguments;
    };
    // Without quotes the program ends at ".exe", in upper or lower case, so the blank in "Mijn
    // App" does not cut it. In the arguments double quotes group and disappear, while single
    // quotes are ordinary characters and stay. The programs themselves don't exist, which must not
    // stop the link from being made.
    const Case cases[] = {
        {"\"K:\\Apps\\Mijn App\\tavo.exe\" /p %1", "/Apps/Mijn App/tavo.exe", {"/p", "1234"}},
        {"K:\\Apps\\Mijn App\\tavo.EXE -p %1", "/Apps/Mijn App/tavo.EXE", {"-p", "1234"}},
        {"K:\\Apps\\tavo.exe \"$(touch pwned) %1\" 'a;b'",
         "/Apps/tavo.exe",
         {"$(touch pwned) 1234", "'a;b'"}},
        {"K:\\Apps\\tavo.exe", "/Apps/tavo.exe", {}},
    };
    for (const Case& c : cases) {
        const QString result = tavo::CreateLinkFile("Start", c.target, "K:\\Links", "1234 Nieuwbouw");
        // Each round writes the same Start.lnk, so a link that was not replaced would show the
        // previous case's program or arguments.
        ASSERT_EQ(result, QStringLiteral("K:\\Links\\Start.lnk")) << c.target.toStdString();
        tavo::TShellLink read;
        ASSERT_TRUE(tavo::ReadShellLink(result, read)) << c.target.toStdString();
        EXPECT_EQ(read.target, sandbox.tavodrive() + c.program) << c.target.toStdString();
        EXPECT_EQ(read.arguments, c.arguments) << c.target.toStdString();
    }
}

TEST_F(ShellLinkTest, DesktopEntryRoundTripsAwkwardArguments)
{
    // Blanks, %, backslash, $, backquote and double quotes all have a meaning in the command line
    // of a desktop entry, so writing has to escape them and reading has to undo it.
    // QProcess::splitCommand supplies the expected list, which ties the result to Qt's way of
    // splitting.
    const QString arguments = R"("met spatie" 50% back\slash "dollar $HOME" `x` "quote \"q\"")";
    ASSERT_EQ(tavo::CreateShellLink("K:\\Apps\\run.sh", "K:\\Links\\run.lnk", "Starten: 50%", arguments), 0);
    tavo::TShellLink read;
    ASSERT_TRUE(tavo::ReadShellLink("K:\\Links\\run.lnk", read));
    EXPECT_EQ(read.target, sandbox.tavodrive() + "/Apps/run.sh");
    EXPECT_EQ(read.arguments, QProcess::splitCommand(arguments));
    EXPECT_EQ(read.description, QStringLiteral("Starten: 50%"));
}

TEST_F(ShellLinkTest, FailureGivesTheFormattedText)
{
    sandbox.writeFile("Tavodrive/bestand", "x"); // a file where the link folder should be
    // On failure the result is this text in place of a path, with the parameters as they were
    // passed and %1 not filled in. A caller that uses the result as a path has to tell the two
    // apart.
    EXPECT_EQ(tavo::CreateLinkFile("Tekst", "K:\\Projecten\\%1", "K:\\bestand", "12 x"),
              QStringLiteral("CreateLinkFile(Tekst,K:\\Projecten\\%1,K:\\bestand,12 x"));
    tavo::TShellLink read;
    EXPECT_FALSE(tavo::ReadShellLink("K:\\bestand", read));
}

TEST_F(ShellLinkTest, InternetShortcut)
{
    // No folder, no file (and no error).
    tavo::CreateInternetShortcut("K:\\Links\\site.url", "https://example.org/a?b=1\r\n[x]");
    QFile f(sandbox.tavodrive() + "/Links/site.url");
    EXPECT_FALSE(f.exists());
    QDir().mkpath(sandbox.tavodrive() + "/Links");
    tavo::CreateInternetShortcut("K:\\Links\\site.url", "https://example.org/a?b=1\r\n[x]");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line break inside the address is removed, so "[x]" ends up on the URL line. Kept, it
    // would begin a new section in the file.
    EXPECT_EQ(f.readAll(), QByteArray("[InternetShortcut]\r\nURL=https://example.org/a?b=1[x]\r\n"));
}

TEST(LocalIPAddress, IsAnIPv4Address)
{
    QHostAddress address;
    // setAddress also accepts IPv6 text, which is why the protocol is checked separately.
    ASSERT_TRUE(address.setAddress(tavo::GetLocalIPAddress()));
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
}

} // namespace
