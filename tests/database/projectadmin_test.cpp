// Project administration on the real test database: the project structure
// file byte for byte, the folder names a typed project number may give,
// and the backup of every table read back by the dataset layer.

#include "database/projectadmin.h"

#include "database/schemadatabasetest.h"
#include "foundation/datasetexport.h"
#include "platform/dataset.h"
#include "platform/inifile.h"
#include "support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Each test starts from the schema database plus eight projstat rows, chosen to tell projects that
// belong in the structure file from those that don't. gtest builds a new fixture object per test,
// so the sandbox isn't shared between tests either.
class ProjectAdminDb : public tavotest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        TAVO_REQUIRE_DB();
        SchemaDatabaseTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure is
        // looked up here before the insert uses the connection.
        if (HasFatalFailure())
            return;
        // The rows go in unsorted, 1002 before 1001 and 0999 last, so insertion order would not
        // give the expected file. Three belong in it: 0999, 1001 and 1002. The other five each
        // miss one condition: 1003 has status Z, 1004 and 1007 a NULL or empty status, 1005 and
        // 1006 a NULL or empty owner.
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec("INSERT INTO projstat (prnr, promschr, s, own) VALUES "
                           "('1002', 'Kantoor Havenstraat', 'A', 'JV'),"
                           "('1001', 'Woonhuis De Linde', 'D', 'PK'),"
                           "('1003', 'Slapend project', 'Z', 'PK'),"
                           "('1004', 'Zonder status', NULL, 'PK'),"
                           "('1007', 'Lege status', '', 'PK'),"
                           "('1005', 'Zonder eigenaar', 'A', NULL),"
                           "('1006', 'Leeg eigenaar', 'A', ''),"
                           "('0999', 'Schuur € ë', 'X', 'JV')"))
            << q.lastError().text().toStdString();
    }

    QByteArray read(const QString& file)
    {
        // The marker text keeps a file that can't be opened apart from one that is empty.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    tavotest::Sandbox sandbox;
};

TEST_F(ProjectAdminDb, StructureFileByteForByte)
{
    const QString file = sandbox.root() + "/Company/structure.txt";
    QString error;
    ASSERT_TRUE(Writestructure(db(), file, &error)) << error.toStdString();
    // UTF-8 with a byte order mark and CRLF line ends: an owner on a line of its own, then that
    // owner's projects by number, indented with a tab. The name of 0999 checks the encoding, as €
    // takes the bytes E2 82 AC and ë the bytes C3 AB.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + "JV\r\n"
                                                             "\t0999 Schuur \xE2\x82\xAC \xC3\xAB\r\n"
                                                             "\t1002 Kantoor Havenstraat\r\n"
                                                             "PK\r\n"
                                                             "\t1001 Woonhuis De Linde\r\n";
    EXPECT_EQ(read(file), expected);
}

TEST_F(ProjectAdminDb, StructureFileThatCannotBeWrittenIsReported)
{
    // A folder in the way of the file.
    ASSERT_TRUE(QDir().mkpath(sandbox.root() + "/structure.txt/x"));
    // With x inside it, structure.txt can neither be opened as a file nor be removed as an empty
    // folder.
    QString error;
    EXPECT_FALSE(Writestructure(db(), sandbox.root() + "/structure.txt", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProjectFolderNames, OnlyNormalNumbersBecomeFolders)
{
    tavotest::Sandbox sandbox;
    ASSERT_TRUE(QDir().mkpath(sandbox.tavodrive() + "/Index/1001 Woonhuis De Linde"));
    const QString root = "K:\\Index\\";
    // Names are cleaned, numbers are judged: ':' and '/' in a name become '_', and a name that is
    // empty or '..' leaves the bare number without a trailing space. A number is used as typed or
    // refused, so 2024-01_3 passes and 2024-01_a does not. For 1001 the folder on disk wins over
    // the name 'anders'.
    struct Case
    {
        const char* prnr;
        const char* name;
        const char* folder; // "" : refused
    } cases[] = {
        {"1001", "anders", "1001 Woonhuis De Linde"}, // the existing folder
        {"1007", "Nieuw: kantoor/zaal", "1007 Nieuw_ kantoor_zaal"},
        {"1007", "", "1007"},
        {"2024-01_a", "x", ""},
        {"2024-01_3", "..", "2024-01_3"},
        {"..\\..\\x", "x", ""},
        {"1234/..", "x", ""},
        {"12.3", "x", ""}, // the rule would make it 12_3: refused as typed
        {"", "x", ""},
        {"  ", "x", ""},
    };
    for (const Case& c : cases) {
        QString error;
        const QString folder = ProjectFolderName(root, c.prnr, c.name, &error);
        EXPECT_EQ(folder, c.folder) << c.prnr;
        // The first character is zero for an empty string, so a refusal must bring a message and
        // an accepted number none. The error is declared inside the loop so that no message
        // carries over from the case before.
        EXPECT_EQ(error.isEmpty(), *c.folder != 0) << c.prnr;
    }
}

// Every table of the test database written and read back: the same rows.
TEST_F(ProjectAdminDb, BackupRoundTripsEveryTable)
{
    // Quotes, & and angle brackets in betr have to survive the XML. The second row puts NULL in s
    // and datum beside an empty betr, so a backup that mixes up NULL and '' fails the comparison
    // below.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("INSERT INTO i_nrs (nummer, lt, prnr, s, datum, betr) VALUES "
                       "('000001', 'b', '1001', '4', '2024-01-05', 'Brief; met \"quotes\" & <tekens>'),"
                       "('000002', 'e', '1001', NULL, NULL, '')"));
    const QString folder = sandbox.root() + "/backup/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ini = sandbox.root() + "/TAVOtables.ini";
    QStringList seen;
    const TBackupResult result =
        BackupAllTables(db(), folder, ini, [&](const QString& table, int, int, int, int) {
            // A table can be reported more than once, so its name is noted at the first report.
            // Returning true lets the backup go on.
            if (!seen.contains(table))
                seen << table;
            return true;
        });
    EXPECT_TRUE(result.failed.isEmpty()) << result.failed.join('|').toStdString();
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.written, BackupTableNames(db()));
    // Comparing the lists covers order as well: tables are reported in the order in which they are
    // written.
    EXPECT_EQ(seen, result.written);
    EXPECT_TRUE(result.written.contains("i_nrs"));
    EXPECT_EQ(TIniFile(ini).ReadString("i_nrs", "Index", ""), "id");
    EXPECT_FALSE(TIniFile(ini).ReadString("projstat", "Fields", "").isEmpty());

    for (const QString& table : result.written) {
        DataPacket packet;
        QString error;
        ASSERT_TRUE(LoadDataPacket(folder + table + ".xml", packet, &error))
            << table.toStdString() << error.toStdString();
        Dataset ds(db());
        ASSERT_TRUE(ds.Open("SELECT * FROM `" + table + "`")) << table.toStdString();
        // The sizes are asserted because the loops index packet.rows by the dataset's counts and
        // would run past the end of a shorter packet. Rows and fields are then paired by position.
        ASSERT_EQ(packet.rows.size(), ds.RecordCount()) << table.toStdString();
        ASSERT_EQ(packet.fields.size(), ds.FieldCount()) << table.toStdString();
        for (int r = 0; r < ds.RecordCount(); ++r)
            for (int f = 0; f < ds.FieldCount(); ++f) {
                const QVariant stored = ds.ValueAt(r, f);
                const QVariant back = packet.rows[r][f];
                // An invalid variant and a null one both count as NULL in the packet, while a
                // stored empty string has to come back as not null.
                EXPECT_EQ(stored.isNull(), !back.isValid() || back.isNull())
                    << table.toStdString() << " " << r << "," << f;
                if (!stored.isNull()) {
                    // Both values go through the same field's TextOf, so text is compared and the
                    // variant types may differ.
                    EXPECT_EQ(ds.Fields(f)->TextOf(back), ds.Fields(f)->TextOf(stored))
                        << table.toStdString() << " " << r << "," << f;
                }
            }
    }
}

// A cancelled backup leaves no file of the table it was writing.
TEST_F(ProjectAdminDb, CancelledBackupLeavesNoHalfFile)
{
    const QString folder = sandbox.root() + "/backup/";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The callback answers false once projstat reports a done above 0, so the cancel falls inside
    // that table and not before it.
    const TBackupResult result = BackupAllTables(
        db(), folder, sandbox.root() + "/TAVOtables.ini",
        [](const QString& table, int, int, int done, int) { return !(table == "projstat" && done > 0); });
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.written.contains("projstat"));
    EXPECT_FALSE(QFile::exists(folder + "projstat.xml"));
    // Tables finished before the cancel may keep their files. The part before the first dot is the
    // table name, so i_nrs.xml is looked up as i_nrs.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        EXPECT_TRUE(result.written.contains(name.section('.', 0, 0))) << name.toStdString();
}

} // namespace
