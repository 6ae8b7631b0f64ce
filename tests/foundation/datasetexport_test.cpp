/*
 * Checks three ways of writing dataset contents to a file: a query as an XML packet, a grid's
 * selected records as such a packet, and the field layout as ini lines. The tests without a
 * database write and read packets in memory and feed the reader broken ones. The others share a
 * fixture that fills one table with four rows in a fixed order, writes through K: paths that land
 * in a sandbox folder, and reads the result back with the packet reader or an ini reader. Row and
 * column numbers in the checks follow that table, so changing it shifts them.
 */
#include "foundation/datasetexport.h"
#include "foundation/datasetexport_ui.h"
#include "foundation/dbgrid_ui.h"

#include "platform/dataset.h"
#include "platform/inifile.h"
#include "platform/userinteraction.h"

#include "support/sandbox.h"
#include "support/testservers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <memory>

using namespace tavo;

namespace {

QByteArray readLocal(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- The packet format, no database --------------------------------------------

// Every kind of value survives writing and reading, the text values escaped
// by the XML writer; NULL is a missing attribute, an empty text is kept.
TEST(DataPacket, ValuesRoundTripThroughWellFormedXml)
{
    DataPacket p;
    p.fields = {
        {"naam", FieldType::String, 40, true, false},     {"memo", FieldType::WideMemo, 0, false, false},
        {"aantal", FieldType::Integer, 0, false, false},  {"groot", FieldType::Largeint, 0, false, false},
        {"prijs", FieldType::Float, 0, false, false},     {"actief", FieldType::Boolean, 0, false, false},
        {"datum", FieldType::Date, 0, false, false},      {"tijd", FieldType::Time, 0, false, false},
        {"moment", FieldType::DateTime, 0, false, false}, {"data", FieldType::Blob, 0, false, false},
        {"id", FieldType::AutoInc, 0, false, true}};
    // The values are ones that a lossy path would change: 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, 2024-02-29 exists only in a leap year, and the byte array is given its
    // length 4 because it starts with a zero byte that would otherwise end it.
    p.rows.append(QVariantList{
        QStringLiteral("Zeg \"hoi\" <b> & 'ok' – café €"), QStringLiteral("regel 1\nregel 2\r\n\ttab"), 42,
        Q_INT64_C(9007199254740993), 0.1, true, QDate(2024, 2, 29), QTime(13, 5, 7, 250),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 1)), QByteArray("\x00\xff<&", 4), 7});
    // Sets an empty text in the first field against invalid variants in seven others. Those seven
    // must come back without a value, the empty text as a text.
    p.rows.append(QVariantList{QStringLiteral(""), QVariant(), QVariant(), QVariant(), -1.5e20, false,
                               QVariant(), QVariant(), QVariant(), QVariant(), 8});

    const QByteArray xml = DataPacketXml(p);
    ASSERT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    // Qt's own parser judges the text first, so a mistake shared by the packet writer and reader
    // does not pass unnoticed. The loop also ends on malformed input, since atEnd() turns true on
    // an error.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(xml.contains("&lt;b&gt; &amp;")) << xml.constData();
    EXPECT_TRUE(xml.contains("datum=\"20240229\"")) << xml.constData();
    // The milliseconds follow the seconds as three digits with no point between: 58 seconds and 1
    // ms give 58001.
    EXPECT_TRUE(xml.contains("moment=\"19991231T23:59:58001\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("caf\xC3\xA9")) << "UTF-8 text";

    DataPacket back;
    QString error;
    ASSERT_TRUE(ReadDataPacket(xml, back, &error)) << error.toStdString();
    ASSERT_EQ(back.fields.size(), p.fields.size());
    for (qsizetype i = 0; i < p.fields.size(); ++i) {
        EXPECT_EQ(back.fields[i].name, p.fields[i].name);
        EXPECT_EQ(back.fields[i].type, p.fields[i].type) << i;
        EXPECT_EQ(back.fields[i].required, p.fields[i].required) << i;
        EXPECT_EQ(back.fields[i].readOnly, p.fields[i].readOnly) << i;
    }
    EXPECT_EQ(back.fields[0].size, 40);
    ASSERT_EQ(back.rows.size(), 2);
    for (qsizetype i = 0; i < p.fields.size(); ++i) {
        const QVariant& want = p.rows[0][i];
        const QVariant& got = back.rows[0][i];
        // Compared as a 64-bit number, so the check does not depend on the integer type the reader
        // puts in the variant, while a value that went through a double would still be off by one.
        if (p.fields[i].type == FieldType::Largeint)
            EXPECT_EQ(got.toLongLong(), want.toLongLong());
        else
            EXPECT_EQ(got, want) << "field " << p.fields[i].name.toStdString() << ": "
                                 << got.toString().toStdString();
    }
    EXPECT_EQ(back.rows[1][0], QVariant(QStringLiteral(""))) << "empty text is no NULL";
    EXPECT_FALSE(back.rows[1][0].isNull());
    // These are the indexes of the invalid variants in the second row. A typed default such as 0
    // would be valid and fail here.
    for (int i : {1, 2, 3, 6, 7, 8, 9})
        EXPECT_FALSE(back.rows[1][i].isValid()) << "NULL field " << i;
    EXPECT_EQ(back.rows[1][4].toDouble(), -1.5e20);
    EXPECT_EQ(back.rows[1][5], QVariant(false));
}

// Field names that are no XML names still give a well-formed packet and come
// back as they were; characters XML cannot carry are replaced, not dropped.
TEST(DataPacket, OddFieldNamesAndControlCharacters)
{
    DataPacket p;
    // An XML name cannot contain a space or start with a digit, so the first two names cannot
    // serve as attribute names unchanged. The third differs from the first only in letter case and
    // the space, which catches a substitute name that collides with a real one.
    p.fields = {{"Order No", FieldType::String, 10, false, false},
                {"2e adres", FieldType::String, 10, false, false},
                {"order_no", FieldType::String, 10, false, false},
                {"tekst", FieldType::String, 10, false, false}};
    // Holds a vertical tab and the character 1, neither of which XML 1.0 can carry. The expected
    // row shows the two outcomes: the vertical tab turns into a line feed, the other into U+FFFD.
    p.rows.append(QVariantList{"a", "b", "c", QString::fromUtf8("x\x0By\x01z")});
    DataPacket back;
    QString error;
    ASSERT_TRUE(ReadDataPacket(DataPacketXml(p), back, &error)) << error.toStdString();
    ASSERT_EQ(back.fields.size(), 4);
    EXPECT_EQ(back.fields[0].name, "Order No");
    EXPECT_EQ(back.fields[1].name, "2e adres");
    EXPECT_EQ(back.fields[2].name, "order_no");
    EXPECT_EQ(back.rows[0], (QVariantList{"a", "b", "c", QString::fromUtf8("x\ny\xEF\xBF\xBDz")}));
}

// Each packet must be refused with a message that names the cause, and the output must stay empty
// even where the error comes after a field has been read.
TEST(DataPacket, BadInputGivesAClearMessage)
{
    struct Case
    {
        const char* xml;
        const char* message;
    };
    // The message counts records from 1. In 2024-13-01 the dashes do not match the yyyymmdd form
    // the writer uses, and there is no month 13. The cases on order keep the rule that one field
    // list comes first and the rows after it, since the values of a row are read by the types
    // declared there.
    const Case cases[] = {
        {"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>", "Ongeldig XML-datapakket"},
        {"<andere/>", "Geen XML-datapakket"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"d\" fieldtype=\"date\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW d=\"2024-13-01\"/></ROWDATA></DATAPACKET>",
         "Ongeldige waarde \"2024-13-01\" voor veld d in record 1"},
        // placeholders in a value stay as they are in the message
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"d\" fieldtype=\"date\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW d=\"%3 en %1\"/></ROWDATA></DATAPACKET>",
         "Ongeldige waarde \"%3 en %1\" voor veld d in record 1"},
        // rows before the field list, fields after the rows or outside it
        {"<DATAPACKET><ROWDATA><ROW a=\"x\"/></ROWDATA><METADATA><FIELDS><FIELD attrname=\"a\" "
         "fieldtype=\"string\" WIDTH=\"5\"/></FIELDS></METADATA></DATAPACKET>",
         "record (ROW) voor het einde van de veldenlijst"},
        {"<DATAPACKET><ROW/><METADATA/></DATAPACKET>", "record (ROW) voor het einde van de veldenlijst"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"string\" WIDTH=\"5\"/><ROW "
         "a=\"x\"/>"
         "</FIELDS></METADATA></DATAPACKET>",
         "record (ROW) voor het einde van de veldenlijst"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS>"
         "</METADATA><ROWDATA><ROW a=\"x\"/><FIELD attrname=\"b\" fieldtype=\"string\" "
         "WIDTH=\"5\"/></ROWDATA>"
         "</DATAPACKET>",
         "veld (FIELD) buiten de veldenlijst"},
        {"<DATAPACKET><FIELD attrname=\"b\" fieldtype=\"string\"/><METADATA/></DATAPACKET>",
         "veld (FIELD) buiten de veldenlijst"},
        {"<DATAPACKET><METADATA/><ROWDATA/><METADATA/></DATAPACKET>", "een tweede veldenlijst"},
    };
    for (const Case& c : cases) {
        DataPacket back;
        QString error;
        EXPECT_FALSE(ReadDataPacket(c.xml, back, &error)) << c.xml;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        EXPECT_TRUE(back.fields.isEmpty());
        EXPECT_TRUE(back.rows.isEmpty());
    }
    tavotest::Sandbox sandbox;
    DataPacket back;
    QString error;
    EXPECT_FALSE(LoadDataPacket(QStringLiteral("K:\\bestaat\\niet.xml"), back, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("K:\\bestaat\\niet.xml"))) << error.toStdString();
}

// Maps a field class name to its type word in the layout file. The lookup is case-sensitive, and
// TWideMemoField has a class name but no type word, which is why DataSetToIni stops at a text
// column.
TEST(FieldLayout, ClassNamesMatchExactly)
{
    EXPECT_EQ(FieldClassTypeName("TIntegerField"), "INTEGER");
    EXPECT_EQ(FieldClassTypeName("TCurrencyField"), "MONEY");
    EXPECT_EQ(FieldClassTypeName("TFDAutoIncField"), "AUTOINC");
    EXPECT_EQ(FieldClassTypeName("TWideMemoField"), "");
    EXPECT_EQ(FieldClassTypeName("tintegerfield"), "");
    EXPECT_EQ(FieldClassName(FieldType::WideMemo), "TWideMemoField");
}

// ---- Over a real table -------------------------------------------------------

class DataSetExportTest : public tavotest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so without
        // this test the code would go on without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        sandbox = std::make_unique<tavotest::Sandbox>();
        // Column positions matter: tests address fields by index, from prnr at 0 to id at 11.
        // Nummer is the one name with a capital, which shows whether a routine keeps or lowers the
        // case.
        exec("CREATE TABLE proj (prnr VARCHAR(20) NOT NULL, Nummer INT NOT NULL, naam VARCHAR(50) NULL, "
             "bedrag DECIMAL(10,2) NULL, prijs DOUBLE NULL, klein SMALLINT NULL, groot BIGINT NULL, "
             "datum DATE NULL, tijd TIME NULL, moment DATETIME NULL, foto BLOB NULL, "
             "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY) CHARACTER SET utf8mb4");
        QSqlQuery q(db());
        // The id is not in the list; the server numbers the rows 1 to 4 in the order inserted, so
        // after ORDER BY id a record number equals its id.
        ASSERT_TRUE(
            q.prepare("INSERT INTO proj (prnr, Nummer, naam, bedrag, prijs, klein, groot, datum, tijd, "
                      "moment, foto) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        // The naam column runs through the special texts: quotes and markup, NULL, one blank, and
        // two trailing blanks. A variant made from a QMetaType alone is a typed null, which Qt SQL
        // binds as NULL.
        const QVariantList rows[] = {
            {"2024-01", 1, QStringLiteral("Zeg \"hoi\" <a href='x'> & Zoon ëé€"), "1234.50", 0.1, 3,
             Q_INT64_C(5000000000), QDate(2024, 2, 29), QTime(8, 30, 0),
             QDateTime(QDate(2024, 1, 5), QTime(17, 45, 12)), QByteArray("\x01\x02", 2)},
            {"2024-02", 2, QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QString)),
             QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::Int)),
             QVariant(QMetaType(QMetaType::LongLong)), QVariant(QMetaType(QMetaType::QDate)),
             QVariant(QMetaType(QMetaType::QTime)), QVariant(QMetaType(QMetaType::QDateTime)),
             QVariant(QMetaType(QMetaType::QByteArray))},
            {"2024-03", 3, " ", "0.00", -2.5, 0, 0, QDate(1900, 1, 1), QTime(0, 0),
             QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QVariant(QMetaType(QMetaType::QByteArray))},
            {"2024-04", 4, "Bakker  ", "1", 1, 1, 1, QDate(2024, 12, 31), QTime(23, 59, 59),
             QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), QVariant(QMetaType(QMetaType::QByteArray))},
        };
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row[i]);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        ds = std::make_unique<Dataset>(db());
        ds->SetSQL(QStringLiteral("SELECT * FROM proj ORDER BY id"));
    }
    void TearDown() override
    {
        ds.reset();
        DatabaseTest::TearDown();
    }

    // Exports ds with the given fill character and returns the packet read from the file, opening
    // ds through the export if it is closed. It uses EXPECT because ASSERT cannot stand in a
    // function that returns a value, so the caller must check the row count itself.
    DataPacket exportAndRead(QChar fill)
    {
        DataPacket back;
        const QString file = QStringLiteral("K:\\Export\\proj.xml");
        // The export does not create missing folders, as the write failure test shows, so the
        // folder is made first. K:\Export is the Export folder below tavodrive().
        QDir().mkpath(sandbox->tavodrive() + "/Export");
        EXPECT_TRUE(DataSetToXML(*ds, file, fill));
        QString error;
        EXPECT_TRUE(LoadDataPacket(file, back, &error)) << error.toStdString();
        return back;
    }

    std::unique_ptr<tavotest::Sandbox> sandbox;
    std::unique_ptr<Dataset> ds;
};

TEST_F(DataSetExportTest, IniLayoutWithoutIndexKey)
{
    QStringList memo;
    ASSERT_TRUE(ds->Open());
    ds->FieldByName("Nummer")->SetDisplayLabel("Nr");
    // The section is the last part of the table name, Proj.DB, while the memo line keeps the full
    // path.
    DataSetToIni(*ds, QStringLiteral("K:\\Appdata\\layout.ini"), QStringLiteral("D:\\Data\\Proj.DB"), &memo);
    EXPECT_EQ(memo, QStringList{"DataSetToIni D:\\Data\\Proj.DB"});
    TMemIniFile ini(QStringLiteral("K:\\Appdata\\layout.ini"));
    const QString s = QStringLiteral("Proj.DB");
    EXPECT_EQ(ini.ReadString(s, "Fields", ""), "12");
    // A line reads name;nullable;type;size;label, with name and label in lower case: Nummer with
    // label Nr gives nummer;0;INTEGER;;nr. Only CHAR lines carry a size, BIGINT is written as
    // INTEGER and DECIMAL as MONEY. The id line gets 1 although its column is NOT NULL.
    const QStringList expected = {
        "prnr;0;CHAR;20;prnr",        "nummer;0;INTEGER;;nr", "naam;1;CHAR;50;naam",
        "bedrag;1;MONEY;;bedrag",     "prijs;1;FLOAT;;prijs", "klein;1;SMALLINT;;klein",
        "groot;1;INTEGER;;groot",     "datum;1;DATE;;datum",  "tijd;1;TIME;;tijd",
        "moment;1;TIMESTAMP;;moment", "foto;1;BINARY;;foto",  "id;1;AUTOINC;;id",
    };
    // Fields holds the count 12, the keys run from Field0 to Field11. The default ? makes a
    // missing key show up as a mismatch.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ini.ReadString(s, "Field" + QString::number(i), "?"), expected[i]) << i;
    EXPECT_FALSE(ini.ValueExists(s, "Index"));
}

// Both index columns allow NULL in the table, so their 0 comes from the Index list alone. The
// names there differ in case from the columns, prnr against PRNR and NUMMER against nummer, and
// must still match.
TEST_F(DataSetExportTest, IniIndexListMakesFieldsNotNullInAnyCase)
{
    exec("CREATE TABLE los (PRNR VARCHAR(10) NULL, nummer INT NULL, naam VARCHAR(10) NULL)");
    sandbox->writeFile("Tavodrive/Appdata/layout.ini", "[los]\r\nIndex=prnr,NUMMER\r\n");
    Dataset table(db());
    table.SetSQL(QStringLiteral("SELECT * FROM los")); // opened by the routine
    DataSetToIni(table, QStringLiteral("K:\\Appdata\\layout.ini"), QStringLiteral("los"));
    EXPECT_TRUE(table.Active());
    TMemIniFile ini(QStringLiteral("K:\\Appdata\\layout.ini"));
    EXPECT_EQ(ini.ReadString("los", "Index", ""), "prnr,NUMMER") << "the index list is only read";
    EXPECT_EQ(ini.ReadString("los", "Field0", ""), "prnr;0;CHAR;10;prnr");
    EXPECT_EQ(ini.ReadString("los", "Field1", ""), "nummer;0;INTEGER;;nummer");
    EXPECT_EQ(ini.ReadString("los", "Field2", ""), "naam;1;CHAR;10;naam");
}

// A text column is a wide memo, which the layout cannot describe: the routine
// stops at it and the lines before it stay.
TEST_F(DataSetExportTest, IniStopsAtUnsupportedFieldType)
{
    exec("CREATE TABLE memo (a INT NULL, opm TEXT NULL, b INT NULL)");
    Dataset table(db());
    ASSERT_TRUE(table.Open(QStringLiteral("SELECT * FROM memo")));
    try {
        DataSetToIni(table, QStringLiteral("K:\\layout.ini"), QStringLiteral("memo"));
        FAIL() << "no error";
    } catch (const EDataSetExportError& e) {
        // The message counts fields from 1 and the keys from 0: opm is field #2, and the key it
        // would have had is Field1.
        EXPECT_EQ(e.message(), "Unsupported field type #2: TWideMemoField");
    }
    TMemIniFile ini(QStringLiteral("K:\\layout.ini"));
    // The count covers all three columns although only one line was written, so Fields alone does
    // not tell whether a layout is complete.
    EXPECT_EQ(ini.ReadString("memo", "Fields", ""), "3");
    EXPECT_EQ(ini.ReadString("memo", "Field0", ""), "a;1;INTEGER;;a");
    EXPECT_FALSE(ini.ValueExists("memo", "Field1"));
    EXPECT_FALSE(ini.ValueExists("memo", "Field2"));
}

// A query that does not open and a file that cannot be written raise the same exception type.
// DataSetToXML differs: it reports a failed open to the user and returns false.
TEST_F(DataSetExportTest, IniErrorsOfTableAndFile)
{
    Dataset broken(db());
    broken.SetSQL(QStringLiteral("SELECT * FROM bestaatniet"));
    EXPECT_THROW(DataSetToIni(broken, QStringLiteral("K:\\layout.ini"), QStringLiteral("x")),
                 EDataSetExportError);
    ASSERT_TRUE(ds->Open());
    EXPECT_THROW(DataSetToIni(*ds, QStringLiteral("K:\\geen\\map\\layout.ini"), QStringLiteral("x")),
                 EDataSetExportError);
}

// The values of every column type come back from the file as the table holds
// them; the query keeps its place and its controls are on again.
TEST_F(DataSetExportTest, XmlRoundTripsTableValues)
{
    ASSERT_TRUE(ds->Open());
    ds->SetRecNo(3);
    int changes = 0;
    QObject::connect(ds.get(), &Dataset::dataSetChanged, [&] { ++changes; });
    QStringList memo;
    QDir().mkpath(sandbox->tavodrive() + "/Export");
    ASSERT_TRUE(DataSetToXML(*ds, QStringLiteral("K:\\Export\\proj.xml"), QLatin1Char(' '), &memo));
    EXPECT_EQ(memo, QStringList{"DataSetToXML K:\\Export\\proj.xml"});
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_FALSE(ds->ControlsDisabled());

    const QByteArray xml = readLocal(sandbox->tavodrive() + "/Export/proj.xml");
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();

    DataPacket back;
    QString error;
    ASSERT_TRUE(ReadDataPacket(xml, back, &error)) << error.toStdString();
    ASSERT_EQ(back.fields.size(), 12);
    EXPECT_EQ(back.fields[0].name, "prnr");
    EXPECT_TRUE(back.fields[0].required);
    EXPECT_EQ(back.fields[0].size, 20);
    EXPECT_EQ(back.fields[11].type, FieldType::AutoInc);
    ASSERT_EQ(back.rows.size(), 4);
    const QVariantList& r0 = back.rows[0];
    EXPECT_EQ(r0[2].toString(), QStringLiteral("Zeg \"hoi\" <a href='x'> & Zoon ëé€"));
    EXPECT_EQ(r0[3].toDouble(), 1234.5);
    EXPECT_EQ(r0[4].toDouble(), 0.1);
    EXPECT_EQ(r0[6].toLongLong(), Q_INT64_C(5000000000));
    EXPECT_EQ(r0[7].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(r0[8].toTime(), QTime(8, 30, 0));
    EXPECT_EQ(r0[9].toDateTime(), QDateTime(QDate(2024, 1, 5), QTime(17, 45, 12)));
    EXPECT_EQ(r0[10].toByteArray(), QByteArray("\x01\x02", 2));
    const QVariantList& r1 = back.rows[1];
    // Starts at 3 because naam, at 2, is a text field and gets the fill character in place of
    // NULL.
    for (int i = 3; i <= 10; ++i)
        EXPECT_FALSE(r1[i].isValid()) << "NULL column " << i;
    EXPECT_EQ(r1[2].toString(), " ") << "a NULL text gets the fill character";
    EXPECT_EQ(back.rows[3][2].toString(), "Bakker  ") << "a blank fill keeps trailing blanks";
    EXPECT_EQ(back.rows[2][7].toDate(), QDate(1900, 1, 1));
}

// NULL, empty and single-blank texts become the fill character; trailing
// blanks go unless the fill character is a blank.
TEST_F(DataSetExportTest, XmlFillCharacter)
{
    struct Case
    {
        // QChar(0) stands for no fill: the text then becomes empty, and is still a value rather
        // than NULL.
        QChar fill;
        const char* nullText;
        const char* blankText;
        const char* trailing;
    };
    const Case cases[] = {
        {QChar(0), "", "", "Bakker"},
        {QLatin1Char('-'), "-", "-", "Bakker"},
        {QLatin1Char(' '), " ", " ", "Bakker  "},
    };
    for (const Case& c : cases) {
        ds->Close();
        const DataPacket back = exportAndRead(c.fill);
        ASSERT_EQ(back.rows.size(), 4);
        EXPECT_EQ(back.rows[1][2], QVariant(QString::fromUtf8(c.nullText))) << int(c.fill.unicode());
        EXPECT_EQ(back.rows[2][2], QVariant(QString::fromUtf8(c.blankText))) << int(c.fill.unicode());
        EXPECT_EQ(back.rows[3][2], QVariant(QString::fromUtf8(c.trailing))) << int(c.fill.unicode());
        EXPECT_EQ(back.rows[1][3], QVariant()) << "only text fields are filled";
    }
}

TEST_F(DataSetExportTest, XmlOpenFailureIsReportedAndWritesNothing)
{
    // Answers in place of the user and records the messages. It is declared before the scope that
    // points to it, so it is destroyed after it.
    ScriptedUserInteraction answers;
    ScopedUserInteraction scope(&answers);
    Dataset broken(db());
    broken.SetSQL(QStringLiteral("SELECT * FROM bestaatniet"));
    EXPECT_FALSE(DataSetToXML(broken, QStringLiteral("K:\\x.xml"), QLatin1Char(' ')));
    ASSERT_EQ(answers.MessageTexts().size(), 1);
    EXPECT_TRUE(answers.MessageTexts()[0].startsWith("CDS Open: "))
        << answers.MessageTexts()[0].toStdString();
    EXPECT_TRUE(answers.MessageTexts()[0].contains("bestaatniet"));
    EXPECT_FALSE(QFile::exists(sandbox->tavodrive() + "/x.xml"));
    EXPECT_FALSE(broken.ControlsDisabled());
}

TEST_F(DataSetExportTest, XmlWriteFailureRaises)
{
    ASSERT_TRUE(ds->Open());
    EXPECT_THROW(DataSetToXML(*ds, QStringLiteral("K:\\geen\\map\\x.xml"), QLatin1Char(' ')),
                 EDataSetExportError);
    // The exception leaves the routine halfway, so the controls must be enabled again on the way
    // out; otherwise a grid on this dataset would no longer follow it.
    EXPECT_FALSE(ds->ControlsDisabled());
}

// The grid's selected records in the order picked, its shown columns only;
// the auto-increment field numbers the records; a record deleted since its
// selection is left out.
TEST_F(DataSetExportTest, GridSelection)
{
    ASSERT_TRUE(ds->Open());
    TDBGrid grid;
    grid.SetDataSet(ds.get());
    ASSERT_EQ(grid.ColumnCount(), 12);
    const QString file = QStringLiteral("K:\\sel.xml");

    DBGridSelectionToXML(&grid, file);
    DataPacket back;
    QString error;
    ASSERT_TRUE(LoadDataPacket(file, back, &error)) << error.toStdString();
    EXPECT_EQ(back.fields.size(), 12) << "no selection: the fields and no records";
    EXPECT_TRUE(back.rows.isEmpty());

    // After this loop and the line for column 0, columns 1, 2 and 10 remain visible: Nummer, naam
    // and foto.
    for (int i = 3; i <= 11; ++i)
        if (i != 10) // keep foto off; show naam, nummer, id
            grid.ColumnRef(i).Visible = false;
    grid.ColumnRef(0).Visible = false;
    grid.ColumnsChanged();
    // Selecting works on the current record, so the cursor moves first. The order 4, 2, 1 differs
    // from the table order, so the rows written show whether the order of selection is kept.
    for (int recNo : {4, 2, 1}) {
        ds->SetRecNo(recNo);
        grid.SetCurrentRowSelected(true);
    }
    ds->SetRecNo(3);
    DBGridSelectionToXML(&grid, file);
    EXPECT_EQ(ds->RecNo(), 3);
    ASSERT_TRUE(LoadDataPacket(file, back, &error)) << error.toStdString();
    QStringList names;
    for (const auto& f : back.fields)
        names << f.name;
    EXPECT_EQ(names, (QStringList{"Nummer", "naam", "foto"}));
    ASSERT_EQ(back.rows.size(), 3);
    EXPECT_EQ(back.rows[0], (QVariantList{4, "Bakker  ", QVariant()}));
    EXPECT_EQ(back.rows[1], (QVariantList{2, " ", QVariant()})) << "a NULL text gets a blank";
    EXPECT_EQ(back.rows[2][1].toString(), QStringLiteral("Zeg \"hoi\" <a href='x'> & Zoon ëé€"));

    grid.ColumnRef(11).Visible = true;
    grid.ColumnsChanged();
    // Deletes the second of the three selected records; the export must skip it and keep the order
    // of the other two.
    ds->SetRecNo(2);
    ASSERT_TRUE(ds->Delete());
    DBGridSelectionToXML(&grid, file);
    ASSERT_TRUE(LoadDataPacket(file, back, &error)) << error.toStdString();
    ASSERT_EQ(back.rows.size(), 2);
    EXPECT_EQ(back.rows[0][0], QVariant(4));
    EXPECT_EQ(back.rows[1][0], QVariant(1));
    // The table ids of these two rows are 4 and 1; the packet numbers them 1 and 2 in the order
    // written.
    EXPECT_EQ(back.rows[0][3], QVariant(1)) << "auto-increment values are the packet's own";
    EXPECT_EQ(back.rows[1][3], QVariant(2));
}

} // namespace
