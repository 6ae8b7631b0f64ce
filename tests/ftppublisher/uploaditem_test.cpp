/*
 * Checks three things that a stored upload list rests on: ISO time texts and their UTC values, the
 * rule for which target paths stay inside their folder, and the record that holds one list entry.
 * The time and path tests are plain tables that run without any files. The record tests move a
 * TUploadlistitem through an ini value and through a row of the view, and then compare its fields.
 * They use a sandboxed drive because a row is added only for a file that exists.
 */
#include "ftppublisher/uploaditem.h"

#include "platform/inifile.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Adds the time of day as a fraction of a day to the whole-day date, so 12:00 contributes 0.5. The
// defaults let a case name just the parts it needs.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms).days();
}

// Each text is read into a variable that already holds a value, so the table covers both the
// result and what happens to the output when reading fails.
TEST(UploadIsoTimes, TextsReadIntoUtc)
{
    struct Case
    {
        const char* text;
        bool ok;
        TDateTime utc;
    };
    // A zone offset is subtracted to reach UTC: 10:15 at +01:00 is 09:15, and 00:30 at +02 falls
    // back over midnight to 22:30 on 29 February, which exists in 2024. The same day in 2023 is
    // refused. Fractions count as decimals, so .25 equals .250. Surrounding blanks are ignored,
    // but other text after the zone is an error, and so is a sign without an offset.
    const Case cases[] = {
        {"2024-03-01T09:15:00.250Z", true, At(2024, 3, 1, 9, 15, 0, 250)},
        {"2024-03-01T09:15:00Z", true, At(2024, 3, 1, 9, 15)},
        {"2024-03-01T09:15Z", true, At(2024, 3, 1, 9, 15)},
        {"2024-03-01T09:15:00.25Z", true, At(2024, 3, 1, 9, 15, 0, 250)},
        {"2024-03-01T09:15:00", true, At(2024, 3, 1, 9, 15)}, // no zone: UTC
        {"2024-03-01T10:15:00+01:00", true, At(2024, 3, 1, 9, 15)},
        {"2024-03-01T00:30:00-0100", true, At(2024, 3, 1, 1, 30)},
        {"2024-03-01T00:30:00+02", true, At(2024, 2, 29, 22, 30)},
        {"  2024-03-01T09:15:00.000Z ", true, At(2024, 3, 1, 9, 15)},
        {"1899-12-30T00:00:00.000Z", true, TDateTime()},
        {"", false, {}},
        {"20240301 09:15:00", false, {}},
        {"2024-02-30T09:15:00Z", false, {}},
        {"2024-03-01T25:15:00Z", false, {}},
        {"2024-03-01T09:15:00Zjunk", false, {}},
        // the program's own form, which is read the quick way
        {"2024-02-29T23:59:59.999Z", true, At(2024, 2, 29, 23, 59, 59, 999)},
        {"9999-12-31T00:00:00.000Z", true, At(9999, 12, 31)},
        {"2023-02-29T09:15:00.000Z", false, {}},
        {"2024-13-01T09:15:00.000Z", false, {}},
        {"2024-03-01T24:00:00.000Z", false, {}},
        {"2024-03-01T09:60:00.000Z", false, {}},
        {"2024-03-01T09:15:00.2a0Z", false, {}},
        {"2024-03-01 09:15:00.250Z", true, At(2024, 3, 1, 9, 15, 0, 250)},
        {"2024-03-01T09:15:00.250+", false, {}},
        {"+024-03-01T09:15:00.250Z", false, {}},
        {"gisteren", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no case expects, so an output touched by a failed read shows up at once.
        TDateTime utc(-7.0);
        // Times are compared as written texts, so they must agree to the millisecond and not to
        // the last bit of the floating-point day count.
        EXPECT_EQ(TryIsoStrToUtc(c.text, utc), c.ok);
        if (c.ok)
            EXPECT_EQ(DateTimeToIsoUtcStr(utc), DateTimeToIsoUtcStr(c.utc));
        else
            EXPECT_EQ(utc.days(), -7.0);
    }
}

TEST(UploadIsoTimes, WrittenWithMillisecondsAndZ)
{
    EXPECT_EQ(DateTimeToIsoUtcStr(At(2024, 3, 1, 9, 5, 7, 3)), "2024-03-01T09:05:07.003Z");
    EXPECT_EQ(DateTimeToIsoUtcStr(TDateTime()), "1899-12-30T00:00:00.000Z");
    // This date lies long before the zero date of 1899-12-30, and together with the next one it
    // covers both ends of the four-digit years.
    EXPECT_EQ(DateTimeToIsoUtcStr(At(1, 1, 1)), "0001-01-01T00:00:00.000Z");
    EXPECT_EQ(DateTimeToIsoUtcStr(At(9999, 12, 31, 23, 59, 59, 999)), "9999-12-31T23:59:59.999Z");
    // Every millisecond of a day survives the trip through the text.
    for (int ms : {0, 1, 499, 999}) {
        TDateTime back;
        // The times sit in the last second of the year, so a millisecond rounded up from 999 would
        // carry into 2024 and change every part of the text.
        ASSERT_TRUE(TryIsoStrToUtc(DateTimeToIsoUtcStr(At(2023, 12, 31, 23, 59, 59, ms)), back));
        EXPECT_EQ(DateTimeToIsoUtcStr(back), DateTimeToIsoUtcStr(At(2023, 12, 31, 23, 59, 59, ms)));
    }
}

TEST(UploadIsoTimes, LocalAndUtcConvertBothWays)
{
    const TDateTime utc = At(2024, 7, 1, 12);
    // Noon on 1 July is far from the usual clock changes, when a local hour can occur twice and
    // would not lead back to one UTC time.
    EXPECT_EQ(DateTimeToIsoUtcStr(LocalToUtc(UtcToLocal(utc))), DateTimeToIsoUtcStr(utc));
    // Qt works out the expected local time, so the test holds in whatever zone the machine is set
    // to.
    const QDateTime expected = QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC).toLocalTime();
    EXPECT_EQ(UtcToLocal(utc).toQDateTime(), expected);
}

TEST(UploadTargets, OnlyRelativePathsInsideTheirFolderAreContained)
{
    struct Case
    {
        const char* path;
        bool contained;
    };
    // A path is judged part by part, with slash, backslash and "$" as separators. Dots matter only
    // when they fill a whole part, so "..x/y.." passes, while "a/ .. /b" fails because the blanks
    // around the dots do not hide them. Any climbing part is enough for a refusal, as is a leading
    // separator, a drive letter, or a text that is empty or blank.
    const Case cases[] = {
        {"index.html", true},
        {"home/index.html", true},
        {"a b/c;d.pdf", true},
        {"..x/y..", true},
        {"", false},
        {"   ", false},
        {"..", false},
        {"../x", false},
        {"home/../../x", false},
        {"home\\..\\x", false},
        {"/etc/passwd", false},
        {"\\x", false},
        {"C:\\Windows\\x", false},
        {"k:x", false},
        {"a/ .. /b", false},
        {"home$..$..$x", false},
        {"home$kaart.html", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsContainedRelativePath(c.path), c.contained);
    }
}

// SandboxTest supplies the sandbox member. Paths on K: lead into its Tavodrive folder, so a file
// written there is found under its K: name.
class UploadItemTest : public tavotest::SandboxTest
{
};

// The value separates its fields with semicolons, so names holding semicolons, quotes or outer
// blanks must be written in a way that IniRead can undo.
TEST_F(UploadItemTest, RecordValueCutsBackIntoTheSameFields)
{
    const QString names[] = {
        "K:\\Publ\\1010\\plain.pdf",     "K:\\Publ\\1010\\met spatie.pdf",
        "K:\\Publ\\1010\\één; twee.pdf", "K:\\Publ\\1010\\\"quoted\"; name.pdf",
        " leading and trailing ",        "\"only quotes\"",
    };
    TMemIniFile ini("K:\\list.ini");
    int n = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        TUploadlistitem item;
        item.Filename = name;
        // The last six characters carry the awkward endings into the second field too: one name
        // ends in a blank here and another in a quote.
        item.Uploadname = "home/" + name.right(6);
        // More than 32 bits can hold, so a size narrowed on the way would not come back equal.
        item.Size = 5'000'000'000LL;
        item.FileDT = At(2024, 3, 1, 9, 15, 0, 250);
        item.PublDT = At(2024, 3, 2, 10);
        item.IniWrite(ini, n);
        TUploadlistitem back;
        ASSERT_TRUE(back.IniRead(ini, n));
        EXPECT_EQ(back.Filename, item.Filename);
        EXPECT_EQ(back.Uploadname, item.Uploadname);
        EXPECT_EQ(back.Size, item.Size);
        EXPECT_EQ(DateTimeToIsoUtcStr(back.FileDT), "2024-03-01T09:15:00.250Z");
        EXPECT_EQ(DateTimeToIsoUtcStr(back.PublDT), "2024-03-02T10:00:00.000Z");
        // Every name gets its own ItemN key, which leaves Item0 intact for the check after the
        // loop.
        ++n;
    }
    // A plain name is written as it stands.
    EXPECT_EQ(
        ini.ReadString("UploadFiles", "Item0", {}),
        "K:\\Publ\\1010\\plain.pdf;home/in.pdf;5000000000;2024-03-01T09:15:00.250Z;2024-03-02T10:00:00.000Z");
}

// IniRead returns false for a value that is not exactly five readable fields, yet still fills in
// what it could read. Callers can therefore keep a damaged entry and have it sent again.
TEST_F(UploadItemTest, DamagedValuesReadWhatTheyCan)
{
    TMemIniFile ini("K:\\list.ini");
    struct Case
    {
        const char* value;
        const char* filename;
        const char* uploadname;
        qint64 size;
    };
    // An unreadable size becomes 0 without harming the names before it. With an unclosed quote the
    // semicolon no longer separates, so the entire text, quote included, ends up as the file name.
    const Case cases[] = {
        {"K:\\a.pdf;a.pdf;12;2024-03-01T09:15:00.000Z", "K:\\a.pdf", "a.pdf", 12}, // one field short
        {"K:\\a.pdf;a.pdf;twelve;2024-03-01T09:15:00.000Z;2024-03-01T09:15:00.000Z", "K:\\a.pdf", "a.pdf", 0},
        {"K:\\a.pdf;a.pdf;12;gisteren;2024-03-01T09:15:00.000Z", "K:\\a.pdf", "a.pdf", 12},
        {"K:\\a.pdf;a.pdf;12;2024-03-01T09:15:00.000Z;2024-03-01T09:15:00.000Z;extra", "K:\\a.pdf", "a.pdf",
         12},
        {"K:\\a.p", "K:\\a.p", "", 0},             // cut off
        {"\"K:\\a;b.pdf", "\"K:\\a;b.pdf", "", 0}, // unclosed quote
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ini.WriteString("UploadFiles", "Item0", c.value);
        // A new record per case, so nothing read earlier can pass for a result.
        TUploadlistitem item;
        EXPECT_FALSE(item.IniRead(ini, 0));
        EXPECT_EQ(item.Filename, c.filename);
        EXPECT_EQ(item.Uploadname, c.uploadname);
        EXPECT_EQ(item.Size, c.size);
    }
    // Item1 was never written, and a key that is absent reads like an empty value.
    TUploadlistitem missing;
    EXPECT_FALSE(missing.IniRead(ini, 1));
    EXPECT_TRUE(missing.Filename.isEmpty());
}

TEST_F(UploadItemTest, RowCellsReadIntoTheRecord)
{
    TUploadListView view;
    // The cells are source, target, size, local time and server time, followed by the checked and
    // selected flags.
    view.rows << TUploadRow{"K:\\a.pdf", "a.pdf", "2048", "2024-03-01T09:15:00.000Z", "", false, false}
              << TUploadRow{"K:\\b.pdf", "b.pdf", "x", "20240301 09:15:00", "rommel", false, false};
    TUploadlistitem item;
    item.FromListview(view, 0);
    EXPECT_EQ(item.Size, 2048);
    EXPECT_EQ(DateTimeToIsoUtcStr(item.FileDT), "2024-03-01T09:15:00.000Z");
    EXPECT_EQ(item.PublDT, UploadEmptyDate());
    // The record is reused on purpose: the unreadable size must replace the earlier 2048 with 0,
    // not leave it standing.
    item.FromListview(view, 1);
    EXPECT_EQ(item.Size, 0);
    EXPECT_EQ(DateTimeToIsoUtcStr(item.FileDT), "2024-03-01T09:15:00.000Z"); // converted view
    // Both an empty cell and an unreadable one give the same empty date, so the record does not
    // tell them apart.
    EXPECT_EQ(item.PublDT, UploadEmptyDate());

    // Only rows of existing files are added.
    TUploadListView target;
    item.Filename = "K:\\nergens.pdf";
    EXPECT_FALSE(item.AddToListview(target));
    sandbox.writeFile("Tavodrive/echt.pdf", "x");
    item.Filename = "K:\\echt.pdf";
    EXPECT_TRUE(item.AddToListview(target));
    ASSERT_EQ(target.rows.size(), 1);
    // The cell shows the time kept in the record, not the write time of the file that was made a
    // moment ago.
    EXPECT_EQ(target.rows[0].localTime, "2024-03-01T09:15:00.000Z");
    EXPECT_FALSE(target.rows[0].checked);
}

} // namespace
