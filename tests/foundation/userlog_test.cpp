#include "foundation/pathtemplates.h"
#include "foundation/userlog.h"
#include "platform/codepage.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

using namespace tavo;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UserLogTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        qputenv("USERNAME", "jan");
        SetExeFileName(sandbox.root() + "/bin/tavo");
        ApplicationNameDir = "tavo";
        ApplicationNameIni = "tavo";
        ReportText.clear();
    }
    void TearDown() override { SetExeFileName({}); }
    QString defaultLog() const { return sandbox.tavodrive() + "/Appdata/users/jan/logtavo.txt"; }
};

// CR LF, "YYYY-MM-DD hh:nn:ss,zzz", ";", text.
const QRegularExpression entryPattern("^\\r\\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3};(.*)$",
                                      QRegularExpression::DotMatchesEverythingOption);

TEST_F(UserLogTest, NothingIsCreatedWhenTheLogFileIsAbsent)
{
    EXPECT_EQ(DefaultUserLogFile(), "k:\\Appdata\\users\\jan\\logtavo.txt");
    LogToUserFile("", "x");
    LogToUserFile("K:\\Appdata\\other.txt", "x");
    EXPECT_FALSE(QFile::exists(defaultLog()));
    EXPECT_FALSE(QDir(sandbox.tavodrive() + "/Appdata/users").exists());
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/Appdata/other.txt"));
}

TEST_F(UserLogTest, EntriesAreAppendedToAnExistingLogFile)
{
    // Stored with other case: found as Windows would.
    const QString stored = sandbox.writeFile("Tavodrive/Appdata/Users/Jan/LogTavo.txt", "");
    LogToUserFile("", "eerste");
    const QByteArray one = readAll(stored);
    const auto m = entryPattern.match(QString::fromLatin1(one));
    ASSERT_TRUE(m.hasMatch()) << one.toStdString();
    EXPECT_EQ(m.captured(1), "eerste");
    EXPECT_EQ(one.size(), 2 + 23 + 1 + 6);

    LogToUserFile("", "tweede");
    const QByteArray two = readAll(stored);
    EXPECT_TRUE(two.startsWith(one));
    EXPECT_TRUE(entryPattern.match(QString::fromLatin1(two.mid(one.size()))).hasMatch());
    EXPECT_FALSE(two.endsWith("\r\n")); // no line break after the last entry
}

// Every line goes to the file that is at the log's name when it is written:
// a file removed switches logging off, one made again or put in its place
// gets the next line, and a file rewritten with a byte-order mark gets its
// next entry in UTF-8.
TEST_F(UserLogTest, EachLineGoesToTheFileNowAtTheLogsName)
{
    const QString stored = sandbox.writeFile("Tavodrive/Appdata/Users/Jan/LogTavo.txt", "");
    LogToUserFile("", "een");
    ASSERT_TRUE(readAll(stored).endsWith(";een"));

    ASSERT_TRUE(QFile::remove(stored));
    LogToUserFile("", "uit");
    EXPECT_FALSE(QFile::exists(stored));

    sandbox.writeFile("Tavodrive/Appdata/Users/Jan/LogTavo.txt", "");
    LogToUserFile("", "twee");
    const auto m = entryPattern.match(QString::fromLatin1(readAll(stored)));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1), "twee");

    const QString other = sandbox.writeFile("Tavodrive/Appdata/Users/Jan/nieuw.txt", "nieuw");
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(stored).constData()), 0);
    LogToUserFile("", "drie");
    EXPECT_TRUE(readAll(stored).startsWith("nieuw"));
    EXPECT_TRUE(readAll(stored).endsWith(";drie"));

    {
        QFile rewrite(stored);
        ASSERT_TRUE(rewrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rewrite.write(Utf8Bom() + "oud");
    }
    LogToUserFile("", "café");
    EXPECT_TRUE(readAll(stored).startsWith(Utf8Bom() + "oud\r\n"));
    EXPECT_TRUE(readAll(stored).endsWith(";caf\xC3\xA9"));
}

TEST_F(UserLogTest, EntriesFollowTheEncodingOfTheFile)
{
    struct Case
    {
        const char* name;
        QByteArray before;
        const char* text;
        QByteArray expectedStart; // the file afterwards starts with this
        QByteArray expectedTail;  // and ends with this
    };
    const Case cases[] = {
        {"ansi stays ansi", "oud \xE9", "café €", "oud \xE9", ";caf\xE9 \x80"},
        {"bom gets utf-8", Utf8Bom() + "oud", "café", Utf8Bom() + "oud", ";caf\xC3\xA9"},
        {"ansi that cannot hold it becomes utf-8", "oud \xE9", "Łódź", Utf8Bom() + "oud \xC3\xA9",
         ";\xC5\x81\xC3\xB3\x64\xC5\xBA"},
    };
    for (const Case& c : cases) {
        const QString file = sandbox.writeFile("Tavodrive/log.txt", c.before);
        LogToUserFile("K:\\log.txt", QString::fromUtf8(c.text));
        const QByteArray after = readAll(file);
        EXPECT_TRUE(after.startsWith(c.expectedStart)) << c.name;
        EXPECT_TRUE(after.endsWith(c.expectedTail)) << c.name << ": " << after.toStdString();
    }
}

// Held lines reach the file when the outermost buffer ends, each with the
// time it was logged, in the order logged and in the file's encoding; lines
// for another file are not held; a log that was absent when the buffer began
// gets nothing, as it would have line by line.
TEST_F(UserLogTest, HeldLinesAreWrittenInOneGoWhenTheBufferEnds)
{
    const QString stored = sandbox.writeFile("Tavodrive/Appdata/Users/Jan/LogTavo.txt", "");
    const QString other = sandbox.writeFile("Tavodrive/Appdata/other.txt", "");
    {
        const UserLogBuffer outer;
        LogToUserFile("", "een");
        {
            const UserLogBuffer inner;
            LogToUserFile("", "twee");
            LogToUserFile("K:\\Appdata\\other.txt", "elders");
        }
        EXPECT_EQ(readAll(stored), QByteArray()); // still held by the outer one
        EXPECT_TRUE(readAll(other).endsWith(";elders"));
        LogToUserFile("", QStringLiteral("drie €"));
        LogToUserFile("", QStringLiteral("vier ☃")); // not in Windows-1252: the file becomes UTF-8
    }
    const QString text = DecodeTextFileBytes(readAll(stored));
    const QStringList entries = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 4) << text.toStdString();
    const QStringList expected = {"een", "twee", QStringLiteral("drie €"), QStringLiteral("vier ☃")};
    for (int i = 0; i < entries.size(); ++i) {
        const auto m = entryPattern.match("\r\n" + entries[i]);
        ASSERT_TRUE(m.hasMatch()) << entries[i].toStdString();
        EXPECT_EQ(m.captured(1), expected[i]);
    }
    EXPECT_TRUE(readAll(stored).startsWith(Utf8Bom()));

    LogToUserFile("", "vijf");
    EXPECT_TRUE(readAll(stored).endsWith(";vijf"));

    ASSERT_TRUE(QFile::remove(stored));
    {
        const UserLogBuffer buffer;
        LogToUserFile("", "zes");
    }
    EXPECT_FALSE(QFile::exists(stored));
}

TEST_F(UserLogTest, TemporaryLogIsArchivedOnceAndNeverOverwritten)
{
    EXPECT_EQ(GetTempLogFileName("abc"), "");
    const QString temp = GetTempLogFileName("");
    EXPECT_EQ(temp, sandbox.tempDir() + "/tavo.log");
    sandbox.writeFile("tmp/tavo.log", "regels");

    // No archive folder: nothing happens.
    ArchiveTempLog("");
    EXPECT_TRUE(QFile::exists(sandbox.tempDir() + "/tavo.log"));

    const QString archive = sandbox.tavodrive() + "/Appdata/users/Logs/jan";
    QDir().mkpath(archive);
    ArchiveTempLog("");
    const QStringList copies = QDir(archive).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d tavo\\.log$")
                    .match(copies.first())
                    .hasMatch())
        << copies.first().toStdString();
    EXPECT_EQ(readAll(archive + "/" + copies.first()), "regels");
    EXPECT_FALSE(QFile::exists(sandbox.tempDir() + "/tavo.log"));

    // A second run in the same minute: refused, its temporary log stays.
    sandbox.writeFile("tmp/tavo.log", "tweede run");
    ArchiveTempLog("");
    if (QDir(archive).entryList(QDir::Files).size() == 1) { // same minute
        EXPECT_TRUE(QFile::exists(sandbox.tempDir() + "/tavo.log"));
        EXPECT_EQ(readAll(archive + "/" + copies.first()), "regels");
    }
}

TEST_F(UserLogTest, ReportTextJoinsLinesWithLfCr)
{
    AddErrorToReport("Create Index", "");
    EXPECT_EQ(ReportText, "");
    ReportText = "De volgende mappen zijn gemaakt:";
    AddToReport("K:\\P1");
    AddErrorToReport("Create Index", "");
    AddErrorToReport("Create Index", "Error Creating:K:\\x");
    EXPECT_EQ(
        ReportText,
        "De volgende mappen zijn gemaakt:\n\rK:\\P1\n\r\n\rError in Create Index(Error Creating:K:\\x)");
}

TEST_F(UserLogTest, TraceHooksHaveNoVisibleEffect)
{
    DebugTrace("a");
    DebugMessage("Copied a naar b");
    DebugEvent("c");
    ExeLogLine("FormPIndex creating");
    DoNothing();
    EXPECT_TRUE(
        QDir(sandbox.tavodrive() + "/Appdata").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace
