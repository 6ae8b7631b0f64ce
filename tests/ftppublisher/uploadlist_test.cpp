/*
 * Runs the upload list through its whole life: adding files, saving and loading the ini list,
 * choosing what to send, and exporting to and importing from a folder. Files become rows in
 * list.view.rows, and those rows are what gets saved, compared with recorded server dates and
 * copied. Tests about files create them in a sandboxed drive first, while tests about cell texts
 * alone fill the rows by hand. What the list reports through its out signals is collected in the
 * fixture and checked next to the return values and the rows. Times are compared as UTC texts, and
 * loading must come before selecting, since the selection works on the rows present.
 */
#include "ftppublisher/uploadlist.h"

#include "foundation/formatsettings.h"
#include "platform/inifile.h"
#include "platform/localpath.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"
#include "support/freshsettings.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace tavo;

namespace {

// A sandboxed Tavodrive with the project's publication folder K:\Publ\1010
// and a list whose texts are collected per output.
class UploadListTest : public tavotest::SandboxTest
{
protected:
    // The lambdas write into members of the fixture that also owns the sender, so a connection
    // does not outlive what it captures. Status bar texts overwrite each other and only the last
    // is kept, while the other three outputs are gathered in order.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Publ/1010"));
        QObject::connect(&list.out, &TUploadOutput::statusLog, [this](const QString& t) { memo << t; });
        QObject::connect(&list.out, &TUploadOutput::statusBar, [this](const QString& t) { bar = t; });
        QObject::connect(&list.out, &TUploadOutput::procedureLog, [this](const QString& t) { procs << t; });
        QObject::connect(&list.out, &TUploadOutput::logDebug, [this](const QString& t) { traces << t; });
    }

    // Writes a file into the publication folder; returns its path on K:.
    QString publFile(const QString& name, const QByteArray& content = "x")
    {
        sandbox.writeFile("Tavodrive/Publ/1010/" + name, content);
        QString windows = name;
        // The sandbox takes forward slashes and the K: path wants backslashes, so "sub/x.pdf" is
        // returned as K:\Publ\1010\sub\x.pdf.
        windows.replace('/', '\\');
        return "K:\\Publ\\1010\\" + windows;
    }

    // Must run after the last write to the file, because writing sets a new time. A failing ASSERT
    // here leaves only this helper, not the test that called it.
    static void setModified(const QString& localPath, const QDateTime& utc)
    {
        QFile f(localPath);
        // Qt sets a file time only on an open file, and ReadWrite opens without emptying it, so
        // the size stays as written.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(utc, QFileDevice::FileModificationTime));
    }

    // Gives the host path of something on K:, for Qt calls that know nothing of the drive letter.
    QString local(const QString& relative) const { return sandbox.tavodrive() + "/" + relative; }
    // Looks for a part of a line, so tests need not spell out whole messages with their paths.
    bool memoHas(const QString& part) const
    {
        for (const QString& line : memo)
            if (line.contains(part))
                return true;
        return false;
    }

    // The same location that the current project's paths lead to in the last test, which relies on
    // this match.
    const QString remoteIni = "K:\\Publ\\1010\\PublRemote.ini";
    const QString cacheIni = "K:\\Publ\\1010\\webdocsindex.ini";
    TUploadList list;
    QStringList memo, procs, traces;
    QString bar;
};

// A row is identified by source and target together. The target is compared after "$" has become
// "/", so two spellings of one server path count as the same row.
TEST_F(UploadListTest, AddingKeepsOneRowPerSourceAndTarget)
{
    const QString a = publFile("a.pdf");
    const QString b = publFile("home$index.html");
    struct Case
    {
        QString source, target;
        bool added;
    };
    // The cases build on each other: a refusal as duplicate needs the earlier row, and the three
    // accepted cases fix the row order checked below. Refused are duplicates, empty targets,
    // sources that are not existing files, and targets leaving the project folder.
    const Case cases[] = {
        {a, "a.pdf", true},
        {a, "a.pdf", false},          // the same again
        {a, "docs/a.pdf", true},      // same source, other target
        {a, "docs$a.pdf", false},     // "$" is "/" on the server
        {b, "home$index.html", true}, // stored as home/index.html
        {a, "", false},
        {"K:\\Publ\\1010\\weg.pdf", "weg.pdf", false},
        {"K:\\Publ\\1010", "map", false}, // a folder is no file
        {a, "../a.pdf", false},
        {a, "$..$..$etc$passwd", false},
        {a, "C:\\a.pdf", false},
        {b, "home$index.html", false}, // also as the last two calls
    };
    // Row by row, and with many added at once (the first row there before).
    for (const bool many : {false, true}) {
        SCOPED_TRACE(many ? "adding many" : "one by one");
        list.UploadlistClear();
        memo.clear();
        // Optional, so that the bulk addition can start inside the loop and be ended at a chosen
        // point.
        std::optional<TUploadList::AddingMany> adding;
        for (const Case& c : cases) {
            SCOPED_TRACE((c.source + " -> " + c.target).toStdString());
            EXPECT_EQ(list.UploadlistAdd(c.source, c.target), c.added);
            // Starts after the first case, so the bulk addition has to recognise a row that it did
            // not add itself.
            if (many && !adding)
                adding.emplace(list);
        }
        // Ends the bulk addition before the rows are checked. The add that follows shows that
        // duplicates are still noticed afterwards.
        adding.reset();
        ASSERT_EQ(list.Count(), 3);
        EXPECT_FALSE(list.UploadlistAdd(a, "docs/a.pdf"));
        EXPECT_EQ(list.view.rows[2].target, "home/index.html");
        EXPECT_EQ(list.view.rows[0].size, "1");
        EXPECT_TRUE(list.view.rows[0].serverTime.isEmpty());
        EXPECT_FALSE(list.view.rows[0].checked);
        EXPECT_TRUE(memoHas("Doelnaam buiten de projectmap geweigerd: ../a.pdf"));
        // The message shows slashes where the case had "$", so the replacement happens before the
        // path is judged. Judged earlier, "$..$..$etc$passwd" could look like one harmless name.
        EXPECT_TRUE(memoHas("Doelnaam buiten de projectmap geweigerd: /../../etc/passwd"));
    }
}

TEST_F(UploadListTest, AddingRecordsSizeAndUtcWriteTimeAndNoticesIndexleft)
{
    const QString a = publFile("idx.html", QByteArray(3000, 'x'));
    // A quarter second is included to show that the cell keeps milliseconds.
    setModified(local("Publ/1010/idx.html"), QDateTime(QDate(2024, 3, 1), QTime(9, 15, 0, 250), Qt::UTC));
    ASSERT_TRUE(list.UploadlistAdd(a, "home$IndexLeft.html"));
    EXPECT_EQ(list.view.rows[0].size, "3000");
    EXPECT_EQ(list.view.rows[0].localTime, "2024-03-01T09:15:00.250Z");
    // The message quotes the target as it was passed in, still with "$". Comparing the complete
    // list also shows that an ordinary add writes nothing else to the memo.
    EXPECT_EQ(memo, QStringList{"----Indexleft gevonden " + a + "->home$IndexLeft.html"});
}

// A list kept between publishes: a file listed again, written anew since,
// keeps its one row, which now tells its new size and time.
TEST_F(UploadListTest, AddingAListedFileAgainTellsItsNewSizeAndTime)
{
    const QString a = publFile("idx.html", QByteArray(10, 'x'));
    setModified(local("Publ/1010/idx.html"), QDateTime(QDate(2024, 3, 1), QTime(9, 15), Qt::UTC));
    ASSERT_TRUE(list.UploadlistAdd(a, "idx.html"));
    publFile("idx.html", QByteArray(20, 'x'));
    // The new time is a month earlier than the old one, so the row must follow the file even when
    // its clock goes back.
    setModified(local("Publ/1010/idx.html"), QDateTime(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC));
    // False means that no row was added, not that nothing changed: the existing row is updated by
    // this call.
    EXPECT_FALSE(list.UploadlistAdd(a, "idx.html"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.view.rows[0].size, "20");
    EXPECT_EQ(list.view.rows[0].localTime, "2024-02-01T08:00:00.000Z");
}

// The target is taken from the file name alone. A folder on disk is dropped, as with sub/één.pdf,
// but a folder spelled with "$" inside the name survives as home/index.html.
TEST_F(UploadListTest, FileNameListTargetsAreTheNamesWithoutFolder)
{
    const QStringList files = {publFile("home$index.html"), publFile("tekening 1.pdf"),
                               publFile("sub/één.pdf"), "K:\\Publ\\1010\\ontbreekt.pdf"};
    // Returns the number of rows added: three of the four, since the last file was never written,
    // and none when the same names are offered again.
    EXPECT_EQ(list.UploadListAddFileNameList(files), 3);
    EXPECT_EQ(list.UploadListAddFileNameList(files), 0);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.view.rows[0].target, "home/index.html");
    EXPECT_EQ(list.view.rows[1].target, "tekening 1.pdf");
    EXPECT_EQ(list.view.rows[2].target, "één.pdf");
}

TEST_F(UploadListTest, KilobytesRoundHalvesToEven)
{
    struct Case
    {
        const char* size;
        qint64 kb;
    };
    // Bytes are divided by 1024 and an exact half goes to the even neighbour: 1536 is 1.5 and
    // gives 2, 2560 is 2.5 and also gives 2, 3584 is 3.5 and gives 4. One byte past the half
    // rounds up, so 2561 gives 3. Unreadable and negative sizes count as 0, and the last case
    // needs more than 32 bits.
    const Case cases[] = {{"", 0},
                          {"x", 0},
                          {"0", 0},
                          {"511", 0},
                          {"512", 0},
                          {"513", 1},
                          {"1024", 1},
                          {"1536", 2},
                          {"2560", 2},
                          {"2561", 3},
                          {"3584", 4},
                          {"-5", 0},
                          {"5368709120", 5242880}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        list.view.rows = {TUploadRow{"K:\\a", "a", c.size, "", "", false, false}};
        EXPECT_EQ(list.ItemKBytes(0), c.kb);
    }
    // There is only row 0 here, and an index past the end gives 0.
    EXPECT_EQ(list.ItemKBytes(1), 0);
}

TEST_F(UploadListTest, FileSizesComeFreshFromTheFilesThatExist)
{
    const QString big = publFile("big.bin", QByteArray(1536000, 'x'));  // 1500 kB
    const QString small = publFile("small.bin", QByteArray(2048, 'x')); // 2 kB
    ASSERT_TRUE(list.UploadlistAdd(big, "big.bin"));
    ASSERT_TRUE(list.UploadlistAdd(small, "small.bin"));
    // A selected row without a file behind it. It counts among the selected files but adds nothing
    // to the kilobytes.
    list.view.rows << TUploadRow{"K:\\Publ\\1010\\weg.bin", "weg.bin", "99999", "oud", "", false, true};
    // The file changes after it was added.
    sandbox.writeFile("Tavodrive/Publ/1010/small.bin", QByteArray(4096, 'y'));
    setModified(local("Publ/1010/small.bin"), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC));
    list.view.rows[1].selected = true;

    // 1500 kB for the large file plus 4 kB for the rewritten small one. The 2 kB noted when it was
    // added would have given 1502, so the sizes are read again from disk.
    EXPECT_EQ(list.CalculateFilesizes(), 1504);
    EXPECT_EQ(list.TotalKBytesToUpload, 1504);
    EXPECT_EQ(list.SelectedKBytesToUpload, 4);
    EXPECT_EQ(list.view.rows[1].size, "4096");
    EXPECT_EQ(list.view.rows[1].localTime, "2025-01-02T03:04:05.000Z");
    EXPECT_EQ(list.view.rows[2].size, "99999"); // missing file: cells kept, not counted
    EXPECT_EQ(list.view.rows[2].localTime, "oud");
    // Two of three rows are selected, but only small.bin contributes its 4 kB. The dot in 1.504
    // separates thousands.
    EXPECT_EQ(bar, "Selected for upload: 2/3 Files, Total 4/1.504  kB");
    EXPECT_EQ(procs, QStringList{"CalculateFilesizes"});
}

TEST_F(UploadListTest, SavedListLoadsBackWithTheSameRows)
{
    // Semicolons, blanks, accents and a subfolder are the parts of a name that the ini line could
    // lose or split.
    const QStringList names = {"plain.pdf", "met spatie.pdf", "één; twee.pdf", "a;b;c.pdf", "sub map/ü.html"};
    QStringList sources;
    for (const QString& n : names) {
        // The name itself serves as content, which gives the files different sizes: "met
        // spatie.pdf" makes 14 bytes, found again in Item1 below.
        sources << publFile(n, n.toUtf8());
        ASSERT_TRUE(list.UploadlistAdd(sources.last(), n));
    }
    // Only this row gets a server time, so the saved file shows both a known and an empty one. The
    // tick set next is not part of the saved line.
    list.view.rows[1].serverTime = "2024-05-06T07:08:09.010Z";
    list.view.rows[2].checked = true;
    ASSERT_TRUE(list.UploadListSaveTo(remoteIni, "/opt/tavo/tavo", "1010", "/web/projecten/1010"));

    TMemIniFile ini(remoteIni);
    EXPECT_EQ(ini.ReadString("Createdby", "Program", {}), "/opt/tavo/tavo");
    EXPECT_EQ(ini.ReadString("Createdby", "Project", {}), "1010");
    TDateTime written;
    EXPECT_TRUE(TryIsoStrToUtc(ini.ReadString("Createdby", "Datetime", {}), written));
    EXPECT_TRUE(ini.ReadString("Createdby", "Datetime", {}).endsWith('Z'));
    // Dates count in days, so 1/24 is one hour. A creation time written as local time would miss
    // this in most zones.
    EXPECT_LT(std::abs(written - NowUtc()), 1.0 / 24);
    EXPECT_EQ(ini.ReadString("Files", "ItemCount", {}), "5");
    EXPECT_TRUE(
        ini.ReadString("UploadFiles", "Item1", {})
            .endsWith(";met spatie.pdf;14;" + list.view.rows[1].localTime + ";2024-05-06T07:08:09.010Z"));
    EXPECT_TRUE(ini.ReadString("UploadFiles", "Item0", {}).endsWith(";1899-12-30T00:00:00.000Z") == false);
    // An empty server time is saved as 1900-01-01, which differs from the zero date that the
    // selection shows for a file with no recorded date.
    EXPECT_TRUE(ini.ReadString("UploadFiles", "Item0", {}).endsWith(";1900-01-01T00:00:00.000Z"));

    // A file deleted in between is left out of the loaded list.
    ASSERT_TRUE(QFile::remove(local("Publ/1010/plain.pdf")));
    TUploadList loaded;
    // Starts with another text, to show that loading replaces it with the saved location.
    QString root = "vorige";
    ASSERT_TRUE(loaded.UploadListLoadFrom(remoteIni, root));
    EXPECT_EQ(root, "/web/projecten/1010");
    ASSERT_EQ(loaded.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The deleted file was row 0, so every loaded row is compared with the saved one a place
        // further on.
        const TUploadRow& want = list.view.rows[i + 1];
        const TUploadRow& got = loaded.view.rows[i];
        EXPECT_EQ(got.source, want.source);
        EXPECT_EQ(got.target, want.target);
        EXPECT_EQ(got.size, want.size);
        EXPECT_EQ(got.localTime, want.localTime);
        EXPECT_FALSE(got.checked);
    }
    EXPECT_EQ(loaded.view.rows[0].serverTime, "2024-05-06T07:08:09.010Z"); // no drift
    // The empty cell does not come back empty but as the date that was written for it.
    EXPECT_EQ(loaded.view.rows[1].serverTime, "1900-01-01T00:00:00.000Z");

    // Saved and loaded once more, nothing moves.
    ASSERT_TRUE(loaded.UploadListSaveTo(remoteIni, "/opt/tavo/tavopubl", "1010", root));
    TUploadList again;
    ASSERT_TRUE(again.UploadListLoadFrom(remoteIni, root));
    // Compared with the first loaded list and not with the original, because the first trip turned
    // empty server times into 1900-01-01. From then on the rows stay equal.
    EXPECT_EQ(again.view.rows, loaded.view.rows);
}

// A missing file is reported by the return value alone: the old rows are gone, the location keeps
// the caller's text, and the status bar still names the file.
TEST_F(UploadListTest, MissingListFileLeavesAnEmptyListAndTheLocation)
{
    list.view.rows << TUploadRow{"K:\\x", "x", "1", "", "", true, true};
    QString root = "/web/eigen";
    EXPECT_FALSE(list.UploadListLoadFrom(remoteIni, root));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(root, "/web/eigen");
    EXPECT_EQ(bar, "Loaded:" + remoteIni);
}

TEST_F(UploadListTest, DamagedListFileIsReadAsFarAsItGoes)
{
    const QString a = publFile("a.pdf"), b = publFile("b.pdf"), c = publFile("c.pdf");
    // The tail of a complete line, with local time and server time, so a case only spells out what
    // it damages.
    const QString t = ";2024-03-01T09:15:00.000Z;2024-03-02T09:15:00.000Z";
    struct Case
    {
        const char* name;
        QByteArray content;
        QStringList targets; // rows loaded
        QString message;     // part of a status memo line
    };
    // Loading goes by item number, not by position in the file, so Item1 written before Item0
    // still comes second. ItemCount limits the list and reveals gaps: 5 announced with two lines
    // present means 3 missing. Without it, the lines found are used and the memo says so. A
    // damaged line whose file exists stays in the list, but a target outside the project folder
    // loses its row.
    const Case cases[] = {
        {"truncated in the last line",
         ("[Files]\r\nItemCount=3\r\n[UploadFiles]\r\nItem0=" + a + ";a.pdf;1" + t + "\r\nItem1=" + b +
          ";b.pdf;1" + t + "\r\nItem2=" + c + ";c.pdf;1;2024-03-0")
             .toUtf8(),
         {"a.pdf", "b.pdf", "c.pdf"},
         "Regel Item2 van"},
        {"lines missing below ItemCount",
         ("[Files]\nItemCount=5\n[UploadFiles]\nItem0=" + a + ";a.pdf;1" + t + "\nItem3=" + c + ";c.pdf;1" +
          t)
             .toUtf8(),
         {"a.pdf", "c.pdf"},
         "onvolledig: 3 van 5 regels ontbreken"},
        {"no ItemCount",
         ("[UploadFiles]\nItem1=" + b + ";b.pdf;1" + t + "\nItem0=" + a + ";a.pdf;1" + t).toUtf8(),
         {"a.pdf", "b.pdf"},
         "ItemCount ontbreekt"},
        {"items beyond ItemCount are not part of the list",
         ("[Files]\nItemCount=1\n[UploadFiles]\nItem0=" + a + ";a.pdf;1" + t + "\nItem1=" + b + ";b.pdf;1" +
          t)
             .toUtf8(),
         {"a.pdf"},
         ""},
        {"a target that climbs out",
         ("[Files]\nItemCount=3\n[UploadFiles]\nItem0=" + a + ";../../a.pdf;1" + t + "\nItem1=" + b +
          ";/b.pdf;1" + t + "\nItem2=" + c + ";c.pdf;1" + t)
             .toUtf8(),
         {"c.pdf"},
         "geweigerd: ../../a.pdf"},
        {"garbage lines and bytes",
         ("[Files]\nItemCount=3\n\xff\xfe\x01garbage\n[UploadFiles]\nItem0=\nItem1=;;;;\nItem2=" + c +
          ";c.pdf;1" + t)
             .toUtf8(),
         {"c.pdf"},
         "Regel Item1 van"},
        {"ItemCount absurdly large",
         ("[Files]\nItemCount=2147483647\n[UploadFiles]\nItem0=" + a + ";a.pdf;1" + t).toUtf8(),
         {"a.pdf"},
         "onvolledig"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        sandbox.writeFile("Tavodrive/Publ/1010/PublRemote.ini", cs.content);
        // The messages of the previous case must not satisfy this one. The rows are left in place,
        // since loading itself has to replace them.
        memo.clear();
        QString root;
        // True even for badly damaged content: the result tells that a file was read, and the memo
        // tells what was wrong with it.
        ASSERT_TRUE(list.UploadListLoadFrom(remoteIni, root));
        QStringList targets;
        for (const TUploadRow& r : list.view.rows)
            targets << r.target;
        EXPECT_EQ(targets, cs.targets);
        // An empty message makes no claim about the memo, so a case can leave it unchecked.
        if (!cs.message.isEmpty()) {
            EXPECT_TRUE(memoHas(cs.message)) << memo.join('\n').toStdString();
        }
    }
}

TEST_F(UploadListTest, DamagedLineOfAnExistingFileIsKeptToBeSent)
{
    const QString a = publFile("a.pdf");
    // One field is missing, and both the size and the time are words. The file itself exists,
    // which is what keeps the row.
    sandbox.writeFile("Tavodrive/Publ/1010/PublRemote.ini",
                      ("[Files]\nItemCount=1\n[UploadFiles]\nItem0=" + a + ";a.pdf;veel;gisteren").toUtf8());
    QString root;
    ASSERT_TRUE(list.UploadListLoadFrom(remoteIni, root));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.view.rows[0].localTime.isEmpty());
    TWebDocsCache cache;
    // A server date this far ahead would normally hold the file back. With no readable local time
    // there is nothing to compare, so the file is sent anyway.
    cache.rows = {"a.pdf=2099-01-01T00:00:00.000Z"};
    EXPECT_EQ(list.ListViewFilenamesSelectNewer(cache, cacheIni), 1);
}

// A file is selected unless the recorded server date is at least one full day later than its local
// time. Missing or unreadable dates on either side lead to sending.
TEST_F(UploadListTest, SelectionComparesLocalTimesWithRecordedServerDates)
{
    const QString local = "2024-03-01T12:00:00.000Z";
    struct Case
    {
        const char* name;
        QString target;
        QString localTime;
        QString cacheRow; // "" for no row
        bool wasChecked;
        bool selected, checked;
        QString serverCell;
    };
    // With a local time of noon on 1 March, a server date of 11:59:59.999 on 2 March still selects
    // and 12:00:00.000 no longer does. An offset is converted first: 14:00 at +01:00 is 13:00 UTC,
    // 25 hours later, so not selected. Selecting also ticks the row, but not selecting leaves an
    // existing tick alone. Names match without regard to case, and home/k.pdf does not borrow the
    // date of k.pdf.
    const Case cases[] = {
        {"equal", "a.pdf", local, "a.pdf=2024-03-01T12:00:00.000Z", false, true, true,
         "2024-03-01T12:00:00.000Z"},
        {"server older", "b.pdf", local, "b.pdf=2024-02-01T12:00:00.000Z", false, true, true,
         "2024-02-01T12:00:00.000Z"},
        {"server 23 h newer", "c.pdf", local, "c.pdf=2024-03-02T11:00:00.000Z", false, true, true,
         "2024-03-02T11:00:00.000Z"},
        {"server 1 ms short of a day newer", "d.pdf", local, "d.pdf=2024-03-02T11:59:59.999Z", false, true,
         true, "2024-03-02T11:59:59.999Z"},
        {"server exactly a day newer", "e.pdf", local, "e.pdf=2024-03-02T12:00:00.000Z", false, false, false,
         "2024-03-02T12:00:00.000Z"},
        {"server 25 h newer", "f.pdf", local, "f.pdf=2024-03-02T13:00:00.000Z", false, false, false,
         "2024-03-02T13:00:00.000Z"},
        {"server newer keeps a hand-set tick", "g.pdf", local, "g.pdf=2024-03-02T13:00:00.000Z", true, false,
         true, "2024-03-02T13:00:00.000Z"},
        {"server date in another zone", "h.pdf", local, "h.pdf=2024-03-02T14:00:00+01:00", false, false,
         false, "2024-03-02T13:00:00.000Z"},
        {"no row", "i.pdf", local, "", false, true, true, "1899-12-30T00:00:00.000Z"},
        {"unreadable row", "j.pdf", local, "j.pdf=morgen", false, true, true, "1899-12-30T00:00:00.000Z"},
        {"outside the documents folder", "home/k.pdf", local, "k.pdf=2099-01-01T00:00:00.000Z", false, true,
         true, "1899-12-30T00:00:00.000Z"},
        {"name in other case", "L.PDF", local, "l.pdf=2099-01-01T00:00:00.000Z", false, false, false,
         "2099-01-01T00:00:00.000Z"},
        {"empty local time", "m.pdf", "", "m.pdf=2099-01-01T00:00:00.000Z", false, true, true,
         "2099-01-01T00:00:00.000Z"},
        {"converted local time", "n.pdf", "20240301 12:00:00", "n.pdf=2099-01-01T00:00:00.000Z", false, true,
         true, "2099-01-01T00:00:00.000Z"},
    };
    TWebDocsCache cache;
    for (const Case& c : cases) {
        // These sources do not exist on disk, which does not matter here: the choice is made from
        // the texts in the cells and the cache rows.
        list.view.rows << TUploadRow{"K:\\x\\" + c.target, c.target, "1", c.localTime, "",
                                     c.wasChecked,         false};
        if (!c.cacheRow.isEmpty())
            cache.rows << c.cacheRow;
    }
    // No cache file: the grid keeps its rows.
    const int selected = list.ListViewFilenamesSelectNewer(cache, cacheIni);
    // Counted from the table, so added cases need no new total. It comes to 9 of 14 now, and the
    // row with a hand-set tick is not among them because only selected rows count.
    int expected = 0;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const TUploadRow& row = list.view.rows[i];
        EXPECT_EQ(row.selected, c.selected);
        EXPECT_EQ(row.checked, c.checked);
        EXPECT_EQ(row.serverTime, c.serverCell);
        expected += c.selected ? 1 : 0;
    }
    EXPECT_EQ(selected, expected);
    const QString summary = QString("%1/%2 Files selected for upload").arg(expected).arg(std::size(cases));
    EXPECT_EQ(bar, summary);
    EXPECT_EQ(memo.first(), "Selectnewer------------------------------");
    EXPECT_EQ(memo.last(), summary);
    // One trace line per row, in row order, which lets the checks below address a case by its
    // index.
    ASSERT_EQ(traces.size(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(traces[0], "---- file:a.pdf (" + local + ") (PublDateTime:2024-03-01T12:00:00.000Z)");
    EXPECT_EQ(traces[12],
              "---- file:m.pdf (1900-04-01T12:00:00.000Z) (PublDateTime:2099-01-01T00:00:00.000Z)");
    EXPECT_EQ(list.LastSelectTrace, traces.last());
    // The short date format is year-month-day from here on.
    EXPECT_EQ(FormatSettings().shortDateFormat.left(4).toLower(), "yyyy");
}

TEST_F(UploadListTest, SelectionReadsTheCacheFileAndAnEmptyCacheSelectsAll)
{
    list.view.rows << TUploadRow{"K:\\x\\a.pdf", "a.pdf", "1", "2024-03-01T12:00:00.000Z", "", false, false}
                   << TUploadRow{"K:\\x\\b.pdf", "b.pdf", "1", "2024-03-01T12:00:00.000Z", "", false, false};
    TWebDocsCache cache;
    // Neither a cache file nor cache rows exist yet, so no server date can hold a file back.
    EXPECT_EQ(list.ListViewFilenamesSelectNewer(cache, cacheIni), 2);
    sandbox.writeFile("Tavodrive/Publ/1010/webdocsindex.ini",
                      "[Createdby]\r\nProject=1010\r\n[Filedates]\r\na.pdf=2024-03-05T00:00:00.000Z\r\n");
    // The same cache object now takes its rows from the file. The date for a.pdf is three and a
    // half days after its local time, so the earlier selection of that row is withdrawn, while
    // b.pdf has no date and stays selected.
    EXPECT_EQ(list.ListViewFilenamesSelectNewer(cache, cacheIni), 1);
    EXPECT_FALSE(list.view.rows[0].selected);
    EXPECT_TRUE(list.view.rows[1].selected);
}

TEST_F(UploadListTest, ListActionsFollowChecksAndRemoveRows)
{
    for (const char* t : {"a", "b", "c", "d"})
        list.view.rows << TUploadRow{QString("K:\\") + t, t, "1", "", "", false, false};
    // Ticking a row selects it as well, and removing the tick undoes both, as the two counts below
    // show.
    list.ListViewFilenamesItemChecked(1, true);
    list.ListViewFilenamesItemChecked(3, true);
    list.ListViewFilenamesItemChecked(3, false);
    // An index beyond the last row is ignored.
    list.ListViewFilenamesItemChecked(9, true);
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_EQ(list.CheckedCount(), 1);
    // Selected without a tick, to show that selection is enough for removal. Rows b and c go
    // together, so the deletion must not lose its place as the rows move up.
    list.view.rows[2].selected = true;
    list.ActionListDelItemExecute();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.view.rows[0].target, "a");
    EXPECT_EQ(list.view.rows[1].target, "d");
    EXPECT_EQ(procs, QStringList{"ActionListDelItemExecute"});
    list.ActionDeleteAllExecute();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(UploadListTest, ConvertedTimeCellsAreNoLongerIsoTexts)
{
    list.view.rows << TUploadRow{"K:\\a", "a",  "1", "2024-03-01T09:15:00.250Z", "2024-03-02T23:59:59.999Z",
                                 false,   false}
                   << TUploadRow{"K:\\b", "b", "1", "", "rommel", false, false};
    list.ActionConvertToDTExecute();
    EXPECT_EQ(list.view.columns, (QStringList{"Source", "Target", "Size", "Localtime", "Servertime"}));
    // Milliseconds are cut off, not rounded: 23:59:59.999 stays on its own day in the next check.
    // Empty cells and unreadable texts are left as they were.
    EXPECT_EQ(list.view.rows[0].localTime, "20240301 09:15:00");
    EXPECT_EQ(list.view.rows[0].serverTime, "20240302 23:59:59");
    EXPECT_EQ(list.view.rows[1].localTime, "");
    EXPECT_EQ(list.view.rows[1].serverTime, "rommel");
    TDateTime dummy;
    // After this conversion the selection can no longer compare such a time and sends the file, as
    // the case with a converted local time shows.
    EXPECT_FALSE(TryIsoStrToUtc(list.view.rows[0].localTime, dummy));
}

TEST_F(UploadListTest, ExportedListImportsWithItsFiles)
{
    const QString a = publFile("a.pdf", "aaa");
    const QString b = publFile("home$index.html", "bbb");
    const QString c = publFile("Ørsted.pdf", "ccc");
    ASSERT_TRUE(list.UploadlistAdd(a, "a.pdf"));
    ASSERT_TRUE(list.UploadlistAdd(b, "home$index.html"));
    ASSERT_TRUE(list.UploadlistAdd(c, "docs/Ørsted.pdf"));
    // Two rows that must not be copied: one whose file is missing, and one whose file exists but
    // whose target leaves the folder.
    list.view.rows << TUploadRow{"K:\\Publ\\1010\\weg.pdf", "weg.pdf", "1", "", "", false, false}
                   << TUploadRow{a, "../../buiten.pdf", "1", "", "", false, false};
    QList<int> positions;
    // Records the position for every row, copied or not, so the five rows give five reports
    // running from 2 to 6.
    QObject::connect(&list.out, &TUploadOutput::progress, [&](int max, int pos) {
        EXPECT_EQ(max, 5);
        positions << pos;
    });
    const QString folder = sandbox.root() + "/export";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(list.ActionSaveToDiskExecute(folder, "/web/1010"), 3);
    EXPECT_EQ(bar, "3 files copied");
    EXPECT_EQ(positions, (QList<int>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/a.pdf"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/home/index.html"));
    // The copy on disk loses the letter Ø from its name, while the list keeps the full target, so
    // the import has to find the file under the shorter name and still restore docs/Ørsted.pdf.
    EXPECT_TRUE(QFileInfo::exists(folder + "/docs/rsted.pdf"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.root() + "/buiten.pdf"));
    EXPECT_TRUE(memoHas("Kopiëren mislukt: K:\\Publ\\1010\\weg.pdf"));
    EXPECT_TRUE(memoHas("geweigerd: ../../buiten.pdf"));
    // A copied row now points to its copy in the export folder. A row that failed keeps its old
    // source.
    EXPECT_EQ(list.view.rows[1].source, folder + "\\home\\index.html");
    EXPECT_EQ(list.view.rows[3].source, "K:\\Publ\\1010\\weg.pdf");

    TUploadList imported;
    // An old row that a successful import has to replace, which the count of three confirms.
    imported.view.rows << TUploadRow{"K:\\oud", "oud", "1", "", "", false, false};
    QString root;
    ASSERT_TRUE(imported.ActionFilesImportExecute(folder, root));
    EXPECT_EQ(root, "/web/1010");
    ASSERT_EQ(imported.Count(), 3);
    EXPECT_EQ(imported.view.rows[0].source, folder + "\\a.pdf");
    // The import appends the relative path with its forward slash, unlike the source set by the
    // export above. The loop at the end shows that both kinds of separator lead to the file.
    EXPECT_EQ(imported.view.rows[1].source, folder + "\\home/index.html");
    EXPECT_EQ(imported.view.rows[1].target, "home/index.html");
    EXPECT_EQ(imported.view.rows[2].target, "docs/Ørsted.pdf");
    EXPECT_EQ(imported.view.rows[2].size, "3");
    EXPECT_EQ(imported.view.rows[0].localTime, list.view.rows[0].localTime);
    for (const TUploadRow& r : imported.view.rows)
        EXPECT_TRUE(LocalFileExists(r.source)) << r.source.toStdString();
}

TEST_F(UploadListTest, ImportRefusesEntriesThatLeaveTheFolder)
{
    const QString folder = sandbox.root() + "/import";
    sandbox.writeFile("import/ok.pdf", "x");
    // This file really exists one level above the import folder, so its entry can only be refused
    // for its path and not for being absent.
    sandbox.writeFile("geheim.txt", "x");
    // A grid saved as ini keys: the first three digits give the column and the last three the row.
    // Column 0 holds the file inside the folder and column 1 its target, so row 2 tests a climbing
    // source, row 3 a climbing target and row 4 a missing file. Row 0 is the fixed heading, which
    // makes five rows for four entries.
    sandbox.writeFile("import/Tavoport.ini", "[publiceren]\ndescription=/web/x\n"
                                             "colcount=5\nrowcount=5\nfixedcols=0\nfixedrows=1\n"
                                             "publiceren000001=ok.pdf\npubliceren001001=ok.pdf\n"
                                             "publiceren000002=..\\geheim.txt\npubliceren001002=geheim.txt\n"
                                             "publiceren000003=ok.pdf\npubliceren001003=../../x\n"
                                             "publiceren000004=zoek.pdf\npubliceren001004=zoek.pdf\n");
    QString root = "blijft";
    ASSERT_TRUE(list.ActionFilesImportExecute(folder, root));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.view.rows[0].target, "ok.pdf");
    EXPECT_TRUE(memoHas("geweigerd: ..\\geheim.txt"));
    EXPECT_TRUE(memoHas("geweigerd: ../../x"));
    EXPECT_TRUE(memoHas("Bestand ontbreekt: " + folder + "\\zoek.pdf"));

    // Without a list file nothing changes.
    TUploadList other;
    other.view.rows << TUploadRow{"K:\\oud", "oud", "1", "", "", false, false};
    // Here the old row survives, unlike with UploadListLoadFrom, which empties the list when its
    // file is missing.
    EXPECT_FALSE(other.ActionFilesImportExecute(sandbox.root() + "/leeg", root));
    EXPECT_EQ(other.Count(), 1);
}

TEST_F(UploadListTest, CurrentProjectFilesCarryTheListAndTheServerDates)
{
    TProgramSettings& g = ProgramSettings();
    // Starts from fresh settings, so the cloud and project set next are the ones that decide the
    // paths.
    tavotest::FreshProgramSettings();
    ASSERT_TRUE(g.MyClouds.Mycloud[0].FromString("Local;k:;K:;\\#STREAM#\\#PRNR#;10;X"));
    g.MyClouds.CurrentCloudIndex = 0;
    // The project number is the part before the blank, and it leads to the folder K:\Publ\1010 in
    // which the fixture writes its files.
    ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Omschrijving";

    ASSERT_TRUE(list.UploadlistAdd(publFile("plan.pdf"), "plan.pdf"));
    ASSERT_TRUE(list.UploadlistAdd(publFile("gevel.pdf"), "gevel.pdf"));
    // Made after the cloud and the project have been set, since the locations come from those
    // settings.
    const TPaths paths(g);
    ASSERT_TRUE(list.UploadListSave(paths, "1010", "/web/1010"));
    // Opening the fixture's fixed path proves that the project's paths lead to the same file. The
    // program name was not passed in, so the saving call supplied it.
    TMemIniFile ini(remoteIni);
    EXPECT_EQ(ini.ReadString("Createdby", "Program", {}), QCoreApplication::applicationFilePath());
    EXPECT_EQ(ini.ReadString("Files", "ItemCount", {}), "2");

    // The server holds plan.pdf two days after its local time: only gevel.pdf goes.
    TDateTime localA;
    ASSERT_TRUE(TryIsoStrToUtc(list.view.rows[0].localTime, localA));
    // Adding 2.0 moves the date by two days, past the one-day limit of the selection, so plan.pdf
    // is held back. No date is written for gevel.pdf, which therefore gets selected.
    ASSERT_TRUE(ListViewDocsWrite(paths, {{"plan.pdf", DateTimeToIsoUtcStr(localA + 2.0)}}, list.out));
    EXPECT_EQ(TMemIniFile(cacheIni).ReadString("Createdby", "Project", {}), "1010");

    TUploadList loaded;
    QString root;
    ASSERT_TRUE(loaded.UploadListLoad(paths, root));
    EXPECT_EQ(root, "/web/1010");
    // Starts empty, so the date that holds plan.pdf back can only come from the file written
    // above, found through the same paths.
    TWebDocsCache cache;
    EXPECT_EQ(loaded.ListViewFilenamesSelectNewer(cache, paths), 1);
    EXPECT_FALSE(loaded.view.rows[0].selected);
    EXPECT_TRUE(loaded.view.rows[1].selected);
}

} // namespace
