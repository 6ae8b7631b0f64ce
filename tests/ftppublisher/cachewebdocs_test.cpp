/*
 * Checks the cache of server document dates along its whole path. ListserverDocsLogWrite turns a
 * server listing into an ini file with a Filedates section, TWebDocsCache reads that section into
 * rows of the form name=date, and look-ups turn a file name into a UTC or local date. Rows are
 * public and may be edited between calls, so several tests change rows or file and then ask again.
 * The fixture gives each test its own folder on disk and collects log lines and timed messages, so
 * the tests can compare what was reported as well as what was stored.
 */
#include "ftppublisher/cachewebdocs.h"

#include "foundation/dates.h"
#include "ftppublisher/uploaditem.h"
#include "platform/hooks.h"
#include "platform/inifile.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tavo;

namespace {

// Records three separate channels: status lines in memo, procedure names in procs and timed
// messages in timed. A test that makes a second call must clear a list or count on from what the
// first call left.
class WebDocsCacheTest : public tavotest::SandboxTest
{
protected:
    void SetUp() override
    {
        // The project folder has to exist beforehand, because writing the cache into a missing
        // folder fails and makes no file.
        ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Publ/1010"));
        QObject::connect(&out, &TUploadOutput::statusLog, [this](const QString& t) { memo << t; });
        QObject::connect(&out, &TUploadOutput::procedureLog, [this](const QString& t) { procs << t; });
        TavoHooks hooks;
        hooks.showTimedMessage = [this](const QString& t) { timed << t; };
        InstallHooks(hooks);
    }
    // The installed hook captures this, so it has to be taken out before the fixture object goes
    // away.
    void TearDown() override { ResetHooks(); }

    // Gives an empty array when the file cannot be opened, so a contains() check on the result
    // then fails instead of crashing.
    QByteArray cacheBytes() const
    {
        QFile f(sandbox.tavodrive() + "/Publ/1010/webdocsindex.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The K: path and sandbox.tavodrive() lead to the same folder: the code under test gets the
    // first form, the direct checks on disk use the second.
    const QString cacheIni = "K:\\Publ\\1010\\webdocsindex.ini";
    const QString publFolder = "K:\\Publ\\1010";
    TUploadOutput out;
    QStringList memo, procs, timed;
};

TEST_F(WebDocsCacheTest, ListingIsWrittenAsOneDatePerDocument)
{
    // The fallback reading uses the program's date format as the selection
    // leaves it: year, month, day.
    YmdStrToDate("19000101");
    struct Case
    {
        const char* name;
        const char* modified;
        const char* written; // nullptr: no row
    };
    // Dates come out in one form, UTC with milliseconds: 10:15 at +01:00 becomes 09:15Z. The name
    // decides too: a first dot in position one, two or three drops the row, while "abc.pdf", with
    // its dot in position four, is kept.
    const Case cases[] = {
        {"tekening 1.pdf", "2024-03-01T09:15:00.000Z", "2024-03-01T09:15:00.000Z"},
        {"abc.pdf", "2024-03-01T10:15:00+01:00", "2024-03-01T09:15:00.000Z"},
        {"één.pdf", "2024-03-01T09:15:00Z", "2024-03-01T09:15:00.000Z"},
        {"oud.pdf", "2024-3-1 9:15:30", "2024-03-01T09:15:30.000Z"}, // through "-" -> "."
        {"a.b", "2024-03-01T09:15:00.000Z", nullptr},                // first "." second character
        {"ab.c", "2024-03-01T09:15:00.000Z", nullptr},               // third
        {".htaccess", "2024-03-01T09:15:00.000Z", nullptr},
        {"README", "2024-03-01T09:15:00.000Z", nullptr},  // no "."
        {"a=b.pdf", "2024-03-01T09:15:00.000Z", nullptr}, // no ini key
        {"kapot.pdf", "gisteren-middag", nullptr},
    };
    QList<TServerDocEntry> listing;
    for (const Case& c : cases)
        listing << TServerDocEntry{c.name, c.modified};
    // Skipped rows do not make the write fail: six of the ten entries are left out here and the
    // result is still true.
    ASSERT_TRUE(ListserverDocsLogWrite(cacheIni, "/opt/tavo/tavo", "1010", listing, out));

    TMemIniFile ini(cacheIni);
    EXPECT_EQ(ini.ReadString("Createdby", "Program", {}), "/opt/tavo/tavo");
    EXPECT_EQ(ini.ReadString("Createdby", "Project", {}), "1010");
    TDateTime written;
    EXPECT_TRUE(TryIsoStrToUtc(ini.ReadString("Createdby", "LocalDatetime", {}), written));
    // TDateTime counts in days, so 1.0 / 24 is one hour. A stamp stored with the wrong zone offset
    // of an hour or more would fall outside it.
    EXPECT_LT(std::abs(written - NowUtc()), 1.0 / 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.ValueExists("Filedates", c.name), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(ini.ReadString("Filedates", c.name, {}), c.written);
        }
    }
    // The total catches what the look-up by name cannot see: "a=b.pdf" written as it stands could
    // end up under a key "a".
    EXPECT_EQ(ini.ReadSection("Filedates").size(), 4);
    EXPECT_EQ(procs, QStringList{"ListserverDocsLog"});
    // The whole log is compared, so it also shows that names which are refused leave no line; just
    // the unreadable date is reported, with its text after "-" became ".".
    EXPECT_EQ(memo, (QStringList{
                        "Start ListserverDocsLog in:" + cacheIni,
                        "Error converting gisteren-middag (kapot.pdf) to Serverdatetimestr=gisteren.middag",
                        "ListserverDocsLogWrite(" + cacheIni + "):Finished"}));
}

TEST_F(WebDocsCacheTest, WritingReplacesTheWholeFile)
{
    // The seeded file holds an older document and a foreign section, so both a merge of dates and
    // a kept section would show up below.
    sandbox.writeFile("Tavodrive/Publ/1010/webdocsindex.ini",
                      "[Filedates]\r\noud.pdf=2020-01-01T00:00:00.000Z\r\n[Anders]\r\nx=1\r\n");
    ASSERT_TRUE(
        ListserverDocsLogWrite(cacheIni, "p", "1010", {{"nieuw.pdf", "2024-03-01T09:15:00.000Z"}}, out));
    TMemIniFile ini(cacheIni);
    EXPECT_EQ(ini.ReadSection("Filedates"), QStringList{"nieuw.pdf"});
    EXPECT_FALSE(ini.SectionExists("Anders"));

    // A folder that does not exist: reported, nothing written.
    memo.clear();
    // SetUp makes just Publ/1010, so 9999 is missing. The listing is empty as well, which means
    // the failure comes from the folder and not from a row.
    EXPECT_FALSE(ListserverDocsLogWrite("K:\\Publ\\9999\\webdocsindex.ini", "p", "9999", {}, out));
    EXPECT_EQ(memo.size(), 3);
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/Publ/9999/webdocsindex.ini"));
}

TEST_F(WebDocsCacheTest, DatesAreFoundByTheNameWithoutFolder)
{
    ASSERT_TRUE(ListserverDocsLogWrite(cacheIni, "p", "1010",
                                       {{"tekening 1.pdf", "2024-07-01T12:00:00.000Z"},
                                        {"Ünïcode.pdf", "2024-07-02T12:00:00.000Z"},
                                        {"index.html", "2024-07-03T12:00:00.000Z"}},
                                       out));
    TWebDocsCache cache;
    ASSERT_TRUE(cache.ValueListEditorDocsread(cacheIni));
    ASSERT_EQ(cache.rows.size(), 3);
    struct Case
    {
        const char* name;
        const char* utc; // nullptr: not found
    };
    // A name is cut after the last backslash or the drive colon and compared without regard to
    // letter case. "home/index.html" stays whole and so does not match the row "index.html".
    const Case cases[] = {
        {"tekening 1.pdf", "2024-07-01T12:00:00.000Z"},
        {"TEKENING 1.PDF", "2024-07-01T12:00:00.000Z"},
        {"K:\\Publ\\1010\\tekening 1.pdf", "2024-07-01T12:00:00.000Z"},
        {"c:tekening 1.pdf", "2024-07-01T12:00:00.000Z"},
        {"Ünïcode.pdf", "2024-07-02T12:00:00.000Z"},
        {"home/index.html", nullptr}, // "/" does not separate
        {"index.html", "2024-07-03T12:00:00.000Z"},
        {"geen.pdf", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDateTime utc;
        EXPECT_EQ(cache.ServerDateUtc(c.name, utc), c.utc != nullptr);
        // The two look-ups report a miss differently: ServerDateUtc returns false, while this one
        // returns a zero date. On a hit it gives the same moment in local time.
        const TDateTime local = cache.ValueListEditorDocsGetDateTime(c.name);
        if (c.utc) {
            EXPECT_EQ(DateTimeToIsoUtcStr(utc), c.utc);
            // Comparing the ISO texts checks to the millisecond and avoids comparing
            // floating-point day counts directly.
            EXPECT_EQ(DateTimeToIsoUtcStr(local), DateTimeToIsoUtcStr(UtcToLocal(utc)));
        } else {
            EXPECT_EQ(local.days(), 0.0);
        }
    }
}

TEST_F(WebDocsCacheTest, MissingCacheFileKeepsTheRows)
{
    TWebDocsCache cache;
    cache.rows = {"a.pdf=2024-07-01T12:00:00.000Z"};
    // A failed read leaves the rows from before in place, so a caller has to look at the result to
    // know whether they are fresh.
    EXPECT_FALSE(cache.ValueListEditorDocsread(cacheIni));
    EXPECT_EQ(cache.rows, QStringList{"a.pdf=2024-07-01T12:00:00.000Z"});
    // A damaged cache file gives what it holds.
    sandbox.writeFile(
        "Tavodrive/Publ/1010/webdocsindex.ini",
        "[Filedates]\nb.pdf=2024-07-01T12:00:00.000Z\nrommel zonder is\nc.pdf=morgen\nd.pdf=2024-07-0");
    // The read succeeds although lines are broken, and it replaces the old rows: a.pdf is gone. A
    // date that does not parse, such as "morgen" or the cut-off "2024-07-0", makes its look-up
    // fail later, not the read.
    EXPECT_TRUE(cache.ValueListEditorDocsread(cacheIni));
    TDateTime utc;
    EXPECT_TRUE(cache.ServerDateUtc("b.pdf", utc));
    EXPECT_FALSE(cache.ServerDateUtc("a.pdf", utc));
    EXPECT_FALSE(cache.ServerDateUtc("c.pdf", utc));
    EXPECT_FALSE(cache.ServerDateUtc("d.pdf", utc));
}

// A run looks up every file of its list: the look-ups follow the rows as
// they are at each look-up, however they were changed in between, and the
// first row of a name counts, also when its date does not read.
TEST_F(WebDocsCacheTest, LookUpsFollowTheRowsAsTheyChange)
{
    TWebDocsCache cache;
    cache.rows = {"a.pdf=2024-07-01T12:00:00.000Z", "b.pdf=kapot", "B.PDF=2024-07-02T12:00:00.000Z",
                  "zonder-is", "Straße.pdf=2024-07-04T12:00:00.000Z"};
    // Captures the cache by reference, so each call sees the rows as the latest step left them.
    // "-" stands for not found.
    const auto date = [&cache](const char* name) {
        TDateTime utc;
        return cache.ServerDateUtc(name, utc) ? DateTimeToIsoUtcStr(utc) : QStringLiteral("-");
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* name;
        const char* expected;
    };
    // The steps share one cache and build on each other, so their order matters. Removing index 1
    // drops "b.pdf=kapot", and "B.PDF" then becomes the first row of that name. "STRASSE" does not
    // find "Straße" because ß is not widened to SS.
    const std::vector<Step> steps = {
        {"first look-up", [] {}, "A.pdf", "2024-07-01T12:00:00.000Z"},
        {"the first row of a name counts", [] {}, "b.pdf", "-"},
        {"a row without '=' names nothing", [] {}, "zonder-is", "-"},
        {"letter case of other scripts", [] {}, "STRASSE.pdf", "-"},
        {"letter case of other scripts", [] {}, "STRAßE.PDF", "2024-07-04T12:00:00.000Z"},
        {"a row changed in place", [&] { cache.rows[0] = "a.pdf=2025-01-01T12:00:00.000Z"; }, "a.pdf",
         "2025-01-01T12:00:00.000Z"},
        {"a row removed", [&] { cache.rows.removeAt(1); }, "b.pdf", "2024-07-02T12:00:00.000Z"},
        {"a row added", [&] { cache.rows << "c.pdf=2024-07-05T12:00:00.000Z"; }, "c.pdf",
         "2024-07-05T12:00:00.000Z"},
        {"the rows replaced", [&] { cache.rows = QStringList{"d.pdf=2024-07-06T12:00:00.000Z"}; }, "a.pdf",
         "-"},
        {"the rows replaced", [] {}, "d.pdf", "2024-07-06T12:00:00.000Z"},
        {"a copy of the cache", [&] { cache = TWebDocsCache(cache); }, "d.pdf", "2024-07-06T12:00:00.000Z"},
        {"the rows cleared", [&] { cache.rows.clear(); }, "d.pdf", "-"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.what) + ": " + step.name);
        step.change();
        EXPECT_EQ(date(step.name), QString::fromUtf8(step.expected));
    }
}

TEST_F(WebDocsCacheTest, GridLoadsAndSavesOnlyWithACacheFile)
{
    TWebDocsCache cache;
    cache.rows = {"a.pdf=2024-07-01T12:00:00.000Z"};
    const QString message = "Could not find file " + cacheIni + " in Directory " + publFolder;
    // Saving needs an existing cache file and does not create one; each refused call shows the
    // same message once and leaves the rows alone.
    EXPECT_FALSE(cache.SaveToPubl(cacheIni, publFolder, out));
    EXPECT_FALSE(cache.LoadFromPubl(cacheIni, publFolder));
    EXPECT_EQ(timed, (QStringList{message, message}));
    EXPECT_EQ(cache.rows.size(), 1);
    EXPECT_FALSE(QFile::exists(sandbox.tavodrive() + "/Publ/1010/webdocsindex.ini"));

    // Puts b.pdf in the file before the save, to tell an updated key from an added one.
    sandbox.writeFile("Tavodrive/Publ/1010/webdocsindex.ini",
                      "[Createdby]\r\nProject=1010\r\n[Filedates]\r\nb.pdf=2020-01-01T00:00:00.000Z\r\n");
    cache.rows << "b.pdf=2024-08-01T00:00:00.000Z"
               << "ç.pdf=2024-09-01T00:00:00.000Z";
    ASSERT_TRUE(cache.SaveToPubl(cacheIni, publFolder, out));
    TWebDocsCache loaded;
    ASSERT_TRUE(loaded.LoadFromPubl(cacheIni, publFolder));
    // The order shows how the save merges: b.pdf keeps its place in the file with the new date,
    // then a.pdf and ç.pdf are appended in row order.
    EXPECT_EQ(loaded.rows, (QStringList{"b.pdf=2024-08-01T00:00:00.000Z", "a.pdf=2024-07-01T12:00:00.000Z",
                                        "ç.pdf=2024-09-01T00:00:00.000Z"}));
    // Unlike ListserverDocsLogWrite, this save keeps the other sections of the file.
    EXPECT_TRUE(cacheBytes().contains("[Createdby]"));
    EXPECT_EQ(timed.size(), 2);
}

} // namespace

// A run reads the cache before each selection: every read gives what the file
// holds then, whoever changed the file or the rows in between.
TEST_F(WebDocsCacheTest, EachReadGivesTheFileAsItIsNow)
{
    const QString file = "Tavodrive/Publ/1010/webdocsindex.ini";
    const QByteArray first = "[Filedates]\na.pdf=2024-07-01T12:00:00.000Z\nb.pdf=2024-07-02T12:00:00.000Z\n";
    // the same length as the first, written in place (same file, maybe the
    // same time stamp)
    const QByteArray second = "[Filedates]\na.pdf=2024-07-01T12:00:00.000Z\nb.pdf=2024-08-02T12:00:00.000Z\n";
    // Guards the test data: with different lengths, a reader that goes by file size would notice
    // the change and the rewrite step would prove less.
    ASSERT_EQ(first.size(), second.size());
    sandbox.writeFile(file, first);
    TWebDocsCache cache;
    ASSERT_TRUE(cache.ValueListEditorDocsread(cacheIni));
    const QStringList firstRows = cache.rows;
    ASSERT_EQ(firstRows.size(), 2);

    struct Step
    {
        const char* what;
        std::function<void()> change;
        QString bDate;
    };
    // Changes to the rows in memory must be undone by the next read, so those steps expect the
    // file's date, not 2030. The last two steps change the file itself and expect its new content.
    const Step steps[] = {
        {"nothing changed", [] {}, "2024-07-02T12:00:00.000Z"},
        {"a row changed in memory", [&] { cache.rows[1] = "b.pdf=2030-01-01T00:00:00.000Z"; },
         "2024-07-02T12:00:00.000Z"},
        {"the rows emptied", [&] { cache.rows.clear(); }, "2024-07-02T12:00:00.000Z"},
        {"a row added in memory", [&] { cache.rows << "c.pdf=2030-01-01T00:00:00.000Z"; },
         "2024-07-02T12:00:00.000Z"},
        {"the file rewritten in place", [&] { sandbox.writeFile(file, second); }, "2024-08-02T12:00:00.000Z"},
        {"the file back as it was", [&] { sandbox.writeFile(file, first); }, "2024-07-02T12:00:00.000Z"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(cache.ValueListEditorDocsread(cacheIni));
        // Has to be fatal, since the checks below index rows[1]. A row added in memory that
        // survived the read would give three.
        ASSERT_EQ(cache.rows.size(), 2) << cache.rows.join('|').toStdString();
        EXPECT_EQ(cache.rows[0], firstRows[0]);
        EXPECT_EQ(cache.rows[1], "b.pdf=" + step.bDate);
        TDateTime utc;
        ASSERT_TRUE(cache.ServerDateUtc("b.pdf", utc));
        EXPECT_EQ(DateTimeToIsoUtcStr(utc), step.bDate);
    }
}
