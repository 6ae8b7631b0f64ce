/*
 * Runs the file helpers on Windows-style K: paths that stand for the Tavodrive folder in a
 * sandbox, then looks at the disk through local paths to see what really happened. The fixture
 * puts a scripted user and a message handler in place of the real ones, so that questions,
 * warnings and trace lines can be checked as text. Both are global to the process and are put back
 * after each test. Where a result depends on age, setModified gives the files fixed times.
 */
#include "foundation/files.h"

#include "desktophandler.h"
#include "support/sandbox.h"

#include "platform/localpath.h"
#include "platform/userinteraction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <sys/time.h>

using tavotest::SandboxTest;

namespace {

TEST(JoinPath, AddsOneDelimiter)
{
    // The join takes away at most one backslash: with one on both sides a single one remains, but
    // a second part starting with two keeps both. An empty folder still gets the delimiter, so
    // b.txt becomes \b.txt.
    const QString cases[][3] = {
        {"K:\\a", "\\b.txt", "K:\\a\\b.txt"},
        {"K:\\a\\", "b.txt", "K:\\a\\b.txt"},
        {"K:\\a", "b.txt", "K:\\a\\b.txt"},
        {"K:\\a\\", "\\b.txt", "K:\\a\\b.txt"},
        {"", "b.txt", "\\b.txt"},
        {"K:\\a", "\\\\b", "K:\\a\\\\b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tavo::JoinPath(c[0], c[1]), c[2]) << c[0].toStdString() << " + " << c[1].toStdString();
}

TEST(CleanFileName, ReplacesForbiddenCharactersAndLeadingUnderscores)
{
    // Dots are replaced as well, so an extension does not survive: a/b:c.txt gives a_b_c_txt.
    // Leading underscores are cut after the replacement, which is why "..." first becomes three
    // underscores and ends up empty; underscores further on stay, as a_.b gives a__b.
    const QString cases[][2] = {
        {"a/b:c.txt", "a_b_c_txt"},
        {"__x", "x"},
        {"?*<>|\"%\\x", "x"},
        {"1234 Nieuwbouw", "1234 Nieuwbouw"},
        {"", ""},
        {"...", ""},
        {"a_.b", "a__b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tavo::CleanFileName(c[0]), c[1]) << c[0].toStdString();
}

class FilesTest : public SandboxTest
{
protected:
    // The trace texts of the copies, caught from their logging category.
    static QStringList& traces()
    {
        // The list is static because Qt takes a plain function as message handler, which has no
        // fixture object to reach. It outlives a single test, so SetUp empties it.
        static QStringList texts;
        return texts;
    }
    static void catchTrace(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // The category is compared as text, since equal names need not share one address, and it
        // can be null. Messages of other categories are dropped while this handler is installed.
        if (context.category && QByteArray(context.category) == "tavo.trace")
            traces().append(text);
    }

    void SetUp() override
    {
        traces().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("tavo.trace.debug=true"));
        previousHandler = qInstallMessageHandler(&catchTrace);
        previousUi = tavo::SetUserInteraction(&ui);
    }
    void TearDown() override
    {
        // The scripted user is a member of the fixture, so the global pointer to it has to go
        // before the fixture is destroyed.
        tavo::SetUserInteraction(previousUi);
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
    }

    QString k(const QString& relative) const { return sandbox.tavodrive() + "/" + relative; }
    QString write(const QString& relativeToK, const QByteArray& content = "inhoud\n") const
    {
        return sandbox.writeFile("Tavodrive/" + relativeToK, content);
    }
    static QByteArray read(const QString& local)
    {
        QFile f(local);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ontbreekt>");
    }
    // An ASSERT leaves just this helper, so the calling test runs on after a failure. Qt sets a
    // file time only through an open file.
    static void setModified(const QString& local, const QDateTime& when)
    {
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QtMessageHandler previousHandler = nullptr;
    tavo::ScriptedUserInteraction ui;
    tavo::UserInteraction* previousUi = nullptr;
};

TEST_F(FilesTest, CreateDirTree)
{
    EXPECT_EQ(tavo::CreateDirTree("K:\\Appdata"), QString());
    EXPECT_EQ(tavo::CreateDirTree("K:\\Projecten\\1234\\Tekst\\Brieven\\"), QString());
    EXPECT_TRUE(QFileInfo(k("Projecten/1234/Tekst/Brieven")).isDir());

    write("bestand");
    struct Case
    {
        QString folder, error;
    };
    // The error carries the first folder that failed and not the whole path: in
    // K:\bestand\sub\diep a file stands in place of the folder K:\bestand, so sub and diep are not
    // reached.
    const Case failures[] = {
        {"", "Error Creating:"},
        {"Q:\\Projecten\\1234", "Error Creating:Q:\\"}, // a drive with no folder behind it
        {"K:\\bestand\\sub\\diep", "Error Creating:K:\\bestand<"},
    };
    for (const Case& c : failures)
        EXPECT_EQ(tavo::CreateDirTree(c.folder), c.error) << c.folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tavo::LocalPath("Q:\\Projecten")));
}

TEST_F(FilesTest, CopyFileForcedWithAwkwardNamesRunsNothing)
{
    // A relative file name would be created in the current folder, so moving that into the sandbox
    // lets the search for pwned* below find what a name run as a command might leave.
    QDir::setCurrent(sandbox.root());
    for (const QString& name : tavotest::awkwardFileNames()) {
        const QString source = "K:\\bron\\" + name;
        const QString local = write("bron/" + name, name.toUtf8());
        setModified(local, QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9), QTimeZone::utc()));
        // The target folder does not exist yet and has the awkward name too, so the copy has to
        // make it first.
        const QString target = "K:\\doel\\" + name + "\\kopie van " + name;
        EXPECT_EQ(tavo::CopyFileForced(source, target, true), target) << name.toStdString();
        EXPECT_EQ(read(tavo::LocalPath(target)), name.toUtf8());
        // The source was dated 2023, so equal times mean the copy took over the date instead of
        // getting the present one.
        EXPECT_EQ(QFileInfo(tavo::LocalPath(target)).lastModified(), QFileInfo(local).lastModified());
        EXPECT_TRUE(traces().contains(QString("Copied %1 naar %2").arg(source, target)));
    }
    QDirIterator it(sandbox.root(), {"pwned*"}, QDir::AllEntries | QDir::Hidden,
                    QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext());
}

TEST_F(FilesTest, CopyFailuresKeepTheTarget)
{
    write("bron/a.txt", "nieuw");
    write("doel/a.txt", "oud");
    // With true the copy fails when the target exists, and the empty result says nothing was
    // copied.
    EXPECT_EQ(tavo::CopyFileForced("K:\\bron\\a.txt", "K:\\doel\\a.txt", true), QString());
    EXPECT_EQ(read(k("doel/a.txt")), "oud");
    EXPECT_TRUE(traces().contains("Kon K:\\bron\\a.txt niet kopieren naar K:\\doel\\a.txt"));
    // Overwriting is allowed here, but the source is missing; the old target has to survive, so it
    // may not be cleared before the source is known to be there.
    EXPECT_EQ(tavo::CopyFileForced("K:\\bron\\ontbreekt.txt", "K:\\doel\\a.txt", false), QString());
    EXPECT_EQ(read(k("doel/a.txt")), "oud");

    EXPECT_EQ(tavo::CopyFileForced("K:\\bron\\a.txt", "K:\\doel\\a.txt", false), "K:\\doel\\a.txt");
    EXPECT_EQ(read(k("doel/a.txt")), "nieuw");

    write("bron/b.txt", "bee");
    EXPECT_TRUE(tavo::CopyFileOverwrite("K:\\bron\\b.txt", "K:\\doel\\a.txt"));
    EXPECT_EQ(read(k("doel/a.txt")), "bee");
}

TEST_F(FilesTest, FileSyncNewestCopiesTheNewerOverTheOlder)
{
    // The returned path is the file written to, with %Tavodrive% already replaced by K:, so this
    // text itself cannot serve as the expected value.
    const QString a = "%Tavodrive%\\sync\\roaming\\todo.txt";
    const QString b = "K:\\sync\\server\\todo.txt";
    const QDateTime older(QDate(2024, 1, 1), QTime(8, 0));
    const QDateTime newer(QDate(2024, 1, 2), QTime(8, 0));

    EXPECT_EQ(tavo::FileSyncNewest(a, b), QString());
    EXPECT_TRUE(traces().contains("Result:FileSyncNewest="));

    // Only B: copied to A, whose folder is made.
    setModified(write("sync/server/todo.txt", "B"), older);
    EXPECT_EQ(tavo::FileSyncNewest(a, b), "K:\\sync\\roaming\\todo.txt");
    EXPECT_EQ(read(k("sync/roaming/todo.txt")), "B");

    // A newer: A over B.
    setModified(write("sync/roaming/todo.txt", "A2"), newer);
    EXPECT_EQ(tavo::FileSyncNewest(a, b), b);
    EXPECT_EQ(read(k("sync/server/todo.txt")), "A2");
    // The copy takes over the time of its source, so both files are equally old afterwards and the
    // copy does not count as a newer edit.
    EXPECT_EQ(QFileInfo(k("sync/server/todo.txt")).lastModified(), newer);

    // Equal times: B over A.
    setModified(write("sync/server/todo.txt", "B3"), newer);
    EXPECT_EQ(tavo::FileSyncNewest(a, b), "K:\\sync\\roaming\\todo.txt");
    EXPECT_EQ(read(k("sync/roaming/todo.txt")), "B3");

    // B newer: B over A; only A: A to B.
    setModified(write("sync/server/todo.txt", "B4"), newer.addDays(1));
    EXPECT_EQ(tavo::FileSyncNewest(a, b), "K:\\sync\\roaming\\todo.txt");
    EXPECT_EQ(read(k("sync/roaming/todo.txt")), "B4");
    QFile::remove(k("sync/server/todo.txt"));
    EXPECT_EQ(tavo::FileSyncNewest(a, b), b);
    EXPECT_EQ(read(k("sync/server/todo.txt")), "B4");
    EXPECT_TRUE(traces().contains("Result:FileSyncNewest=" + b));
}

TEST_F(FilesTest, CopyFileToDir)
{
    write("bron/plan.pdf", "pdf");
    QDir().mkpath(k("archief"));
    EXPECT_TRUE(tavo::CopyFileToDir("K:\\bron\\plan.pdf", "K:\\archief\\", true));
    EXPECT_EQ(read(k("archief/plan.pdf")), "pdf");
    EXPECT_FALSE(tavo::CopyFileToDir("K:\\bron\\plan.pdf", "K:\\archief", true)); // exists already
    EXPECT_TRUE(ui.MessageTexts().isEmpty());

    // A missing folder is told to the user and not created, unlike the target that was already
    // there, which gave a silent false.
    EXPECT_FALSE(tavo::CopyFileToDir("K:\\bron\\plan.pdf", "K:\\nergens\\", false));
    EXPECT_EQ(
        ui.MessageTexts(),
        QStringList{"Copy (K:\\bron\\plan.pdf) to Directory (K:\\nergens\\) failed, Directory not found"});
}

TEST_F(FilesTest, UniqueFileName)
{
    QDir().mkpath(k("x"));
    // Without the last argument set, the plain name wins while it is free; with it set, the
    // numbered ~ name is used even then.
    EXPECT_EQ(tavo::UniqueFileName("K:\\x\\list.xml", ".dat", false), "K:\\x\\list.dat");
    EXPECT_EQ(tavo::UniqueFileName("K:\\x\\list.xml", ".dat", true), "K:\\x\\~list001.dat");
    write("x/list.dat");
    write("x/~list001.dat");
    EXPECT_EQ(tavo::UniqueFileName("K:\\x\\list.xml", ".dat", true), "K:\\x\\~list002.dat");
    EXPECT_EQ(tavo::UniqueFileName("K:\\x\\list.xml", ".dat", false), "K:\\x\\~list002.dat");
    for (int n = 2; n <= 998; ++n)
        write(QString("x/~list%1.dat").arg(n, 3, 10, QChar('0')));
    // Numbers 001 to 998 exist now. The result is empty although 999 is not on disk, so a caller
    // has to expect no name at all.
    EXPECT_EQ(tavo::UniqueFileName("K:\\x\\list.xml", ".dat", true), QString()) << "never an existing backup";
}

TEST_F(FilesTest, Listings)
{
    for (const char* name : {"b.pdf", "A.PDF", "c.txt", ".hidden", ".verborgen.pdf"})
        write(QString("lijst/") + name);
    QDir().mkpath(k("lijst/map.pdf"));
    QDir().mkpath(k("lijst/sub/diep"));
    QDir().mkpath(k("lijst/.git"));
    write("lijst/sub/d.pdf");
    write("lijst/sub/diep/e.pdf");
    write("lijst/.git/f.pdf");

    QStringList list{"bestaand"};
    tavo::ListFilesInDir("K:\\lijst", "*.pdf", list);
    // Results are added behind what the list already holds. The pattern ignores case, hidden files
    // are left out, and map.pdf is missing because it is a folder.
    EXPECT_EQ(list, (QStringList{"bestaand", "K:\\lijst\\A.PDF", "K:\\lijst\\b.pdf"}));

    list.clear();
    tavo::ListFilesInDir("K:\\lijst\\", "*.*", list);
    EXPECT_EQ(list, (QStringList{"K:\\lijst\\A.PDF", "K:\\lijst\\b.pdf", "K:\\lijst\\c.txt"}));

    list.clear();
    tavo::ListFilesRecursive("K:\\lijst", "*.pdf", list, true);
    // Subfolders come before the files of the folder itself, so the deepest file is first:
    // sub\diep, then sub, then lijst. The hidden .git folder is not entered.
    EXPECT_EQ(list, (QStringList{"K:\\lijst\\sub\\diep\\e.pdf", "K:\\lijst\\sub\\d.pdf", "K:\\lijst\\A.PDF",
                                 "K:\\lijst\\b.pdf"}));
    list.clear();
    tavo::ListFilesRecursive("K:\\lijst", "*.pdf", list, false);
    EXPECT_EQ(list.size(), 2);
    list.clear();
    tavo::ListFilesRecursive("K:\\bestaat niet", "*.*", list, true);
    tavo::ListFilesRecursive("", "*.*", list, true);
    EXPECT_TRUE(list.isEmpty());

    EXPECT_EQ(tavo::FirstMatchInDir("K:\\lijst", "*.pdf"), "K:\\lijst\\A.PDF");
    EXPECT_EQ(tavo::FirstMatchInDir("K:\\lijst", "map*"), "K:\\lijst\\map.pdf");
    EXPECT_EQ(tavo::FirstMatchInDir("K:\\lijst", "*.doc"), QString());
    EXPECT_EQ(tavo::FirstMatchInDir("K:\\nergens", "*.*"), QString());

    list.clear();
    tavo::FindFoldersNamed("K:\\lijst", "di*", list);
    tavo::FindFoldersNamed("K:\\lijst", "f.pdf", list); // only inside .git
    EXPECT_EQ(list, QStringList{"K:\\lijst\\sub\\diep"});
}

TEST_F(FilesTest, ListFilesCreatedAfter)
{
    const tavo::TDateTime before = tavo::TDateTime::now() - 1.0 / 24;
    write("nieuw/a.pdf");
    write("nieuw/b.txt");
    QStringList list;
    tavo::ListFilesCreatedAfter("K:\\nieuw", "*.pdf", list, before);
    EXPECT_EQ(list, QStringList{"K:\\nieuw\\a.pdf"});
    list.clear();
    tavo::ListFilesCreatedAfter("K:\\nieuw", "*.*", list, tavo::TDateTime::now() + 1.0 / 24);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FilesTest, FileTimes)
{
    const QString local = write("tijd/a.txt");
    // Half past eleven in the evening UTC falls on 1 March in zones an hour or more east of it, so
    // mixing up UTC and local time also changes the date there.
    const QDateTime utc(QDate(2024, 2, 29), QTime(23, 30, 0), QTimeZone::utc());
    setModified(local, utc);
    // GetFileWriteTime answers in UTC, unlike FileDateOrNow further on, which answers in local
    // time.
    EXPECT_DOUBLE_EQ(
        tavo::GetFileWriteTime("K:\\tijd\\a.txt").value,
        (tavo::TDateTime::fromQDate(utc.date()).value + tavo::TDateTime::fromQTime(utc.time()).value));
    EXPECT_EQ(tavo::GetFileWriteTime("K:\\tijd\\geen.txt").value, 0.0);

    const tavo::TDateTime local2 = tavo::TDateTime::fromQDateTime(utc.toLocalTime());
    EXPECT_NEAR(tavo::FileDateOrNow("K:\\tijd\\a.txt").value, local2.value, 1e-8);
    EXPECT_NEAR(tavo::FileDateOrNow("K:\\tijd\\*.txt").value, local2.value, 1e-8);
    EXPECT_NEAR(tavo::FileDateOrNow("K:\\tijd\\geen.txt").value, tavo::TDateTime::now().value, 1.0 / 24 / 60);
    EXPECT_NEAR(tavo::SearchRecDateTime(QFileInfo(local)).value, local2.value, 1e-8);
    EXPECT_EQ(tavo::SearchRecDateTime(QFileInfo(k("tijd"))).value, 0.0);

    // 2024-02-29 23:30 UTC as a Windows file time.
    const qint64 fileTime = (utc.toMSecsSinceEpoch() * 10000) + 116444736000000000LL;
    EXPECT_NEAR(tavo::FileTimeToLocalDateTime(fileTime).value, local2.value, 1e-8);
    EXPECT_EQ(tavo::FileTimeToLocalDateTime(-1).value, 0.0);

    QDir().mkpath(k("boom/a/b"));
    const QDateTime newest(QDate(2030, 1, 2), QTime(3, 4, 5));
    const timeval times[2] = {{newest.toSecsSinceEpoch(), 0}, {newest.toSecsSinceEpoch(), 0}};
    // setModified cannot be used here because QFile does not open a folder. The year 2030 makes
    // the deepest folder the newest as long as the clock is behind it, so the search has to go
    // down two levels.
    ASSERT_EQ(::utimes(QFile::encodeName(k("boom/a/b")).constData(), times), 0);
    tavo::TDateTime found(0.0);
    tavo::FindNewestDirTime("K:\\boom", found);
    EXPECT_NEAR(found.value, tavo::TDateTime::fromQDateTime(newest).value, 1e-8);
}

TEST_F(FilesTest, DirectorySizeCountsBeyond32Bits)
{
    const qint64 big = 5LL * 1024 * 1024 * 1024 + 3; // sparse: takes no disk space
    QFile f(k("groot/film.bin"));
    QDir().mkpath(k("groot/sub"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(big));
    f.close();
    write("groot/sub/a.txt", "12345");
    write("groot/.verborgen", "123");

    tavo::DirectorySizeCounter = 0;
    // The extra 8 are the 5 bytes of a.txt in the subfolder and the 3 of the hidden file, which
    // counts too.
    EXPECT_EQ(tavo::DirectorySize("K:\\groot"), big + 8);
    EXPECT_EQ(tavo::DirectorySizeCounter, big + 8);
    tavo::DirectorySizeCounter = 0;
    EXPECT_EQ(tavo::DirectorySize(""), 0);
    EXPECT_EQ(tavo::DirectorySize("K:\\nergens"), 0);
}

TEST_F(FilesTest, FileInUse)
{
    const QString local = write("gebruik/plan.odt");
    EXPECT_FALSE(tavo::FileInUse("K:\\gebruik\\ontbreekt.odt"));
    EXPECT_FALSE(tavo::FileInUse("K:\\gebruik\\plan.odt"));

    {
        // Another program writes to it (its output goes into the file).
        QProcess writer;
        writer.setStandardOutputFile(local, QIODevice::Append);
        writer.start("sleep", {"30"});
        ASSERT_TRUE(writer.waitForStarted());
        EXPECT_TRUE(tavo::FileInUse("K:\\gebruik\\plan.odt"));
        writer.kill();
        writer.waitForFinished();
    }
    EXPECT_FALSE(tavo::FileInUse("K:\\gebruik\\plan.odt"));

    const QString flock = QStandardPaths::findExecutable("flock");
    if (!flock.isEmpty()) {
        QProcess locker;
        locker.setStandardInputFile(QProcess::nullDevice());
        locker.start(flock, {"-x", local, "sleep", "30"});
        ASSERT_TRUE(locker.waitForStarted());
        bool seen = false;
        // waitForStarted says that flock runs, not that it holds the lock yet, so the check is
        // repeated for up to 100 times 20 ms, two seconds.
        for (int i = 0; i < 100 && !seen; ++i) {
            QThread::msleep(20);
            seen = tavo::FileInUse("K:\\gebruik\\plan.odt");
        }
        EXPECT_TRUE(seen);
        locker.kill();
        locker.waitForFinished();
    }

    // An office program's lock file beside it.
    write("gebruik/.~lock.plan.odt#", "x");
    EXPECT_TRUE(tavo::FileInUse("K:\\gebruik\\plan.odt"));
    write("gebruik/brief.docx");
    EXPECT_FALSE(tavo::FileInUse("K:\\gebruik\\brief.docx"));
    write("gebruik/~$brief.docx", "x");
    EXPECT_TRUE(tavo::FileInUse("K:\\gebruik\\brief.docx"));
}

TEST_F(FilesTest, RecycleIntoTheTrash)
{
    const QString trash = sandbox.dataHome() + "/Trash";
    write("weg/a b;$(x).txt", "a");
    write("weg/b.txt", "b");
    write("weg/c.txt", "c");

    EXPECT_TRUE(tavo::RecycleFile(nullptr, "K:\\weg\\a b;$(x).txt", false));
    EXPECT_FALSE(QFile::exists(k("weg/a b;$(x).txt")));
    // The trash follows the freedesktop layout: the file goes under files and a .trashinfo record
    // of the same name under info.
    EXPECT_EQ(read(trash + "/files/a b;$(x).txt"), "a");
    EXPECT_TRUE(QFile::exists(trash + "/info/a b;$(x).txt.trashinfo"));

    // The answer is queued before the call that asks for it; after a No nothing is moved and the
    // result is false.
    ui.AnswerMessage(tavo::mrNo);
    EXPECT_FALSE(tavo::RecycleFiles(nullptr, {"K:\\weg\\b.txt", "K:\\weg\\c.txt"}, true));
    EXPECT_TRUE(QFile::exists(k("weg/b.txt")));
    ui.AnswerMessage(tavo::mrYes);
    EXPECT_TRUE(tavo::RecycleFiles(nullptr, {"K:\\weg\\b.txt", "K:\\weg\\c.txt"}, true));
    EXPECT_EQ(read(trash + "/files/c.txt"), "c");
    EXPECT_TRUE(ui.Problems().isEmpty());

    EXPECT_FALSE(tavo::RecycleFile(nullptr, "K:\\weg\\ontbreekt.txt", false));
}

TEST_F(FilesTest, DeleteFileWarn)
{
    write("weg/a.txt");
    EXPECT_TRUE(tavo::DeleteFileWarn("K:\\weg\\a.txt"));
    EXPECT_FALSE(QFile::exists(k("weg/a.txt")));
    EXPECT_TRUE(ui.MessageTexts().isEmpty());
    EXPECT_FALSE(tavo::DeleteFileWarn("K:\\weg\\a.txt"));
    EXPECT_EQ(ui.MessageTexts(),
              QStringList{"Bestand K:\\weg\\a.txtkon niet verwijderd worden,\r\nmisschien in gebruik ?"});
}

TEST_F(FilesTest, FileSetAttributeHidden)
{
    write("x/~list001.dat");
    EXPECT_TRUE(tavo::FileSetAttributeHidden("K:\\x\\~list001.dat"));
    EXPECT_TRUE(QFile::exists(k("x/~list001.dat"))) << "callers find the backup by its name";
    EXPECT_FALSE(tavo::FileSetAttributeHidden("K:\\x\\geen.dat"));
    EXPECT_TRUE(traces().contains("FileSetAttributeHidden(K:\\x\\geen.dat) to hidden failed"));
}

TEST_F(FilesTest, IsDirectory)
{
    write("map/bestand");
    EXPECT_TRUE(tavo::IsDirectory("K:\\map"));
    // Upper case and a trailing backslash still find the folder, although the disk below may tell
    // case apart.
    EXPECT_TRUE(tavo::IsDirectory("K:\\MAP\\"));
    EXPECT_FALSE(tavo::IsDirectory("K:\\map\\bestand"));
    EXPECT_FALSE(tavo::IsDirectory("K:\\geen"));
    EXPECT_FALSE(tavo::IsDirectory(""));
}

} // namespace
