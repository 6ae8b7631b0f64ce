/*
 * Checks document numbering, row identity, row records and publication dates against a live test
 * database. Most tests put rows in place with plain SQL, call the function under test and read the
 * table back with scalar, so what is stored is verified along with what is returned. Numbering
 * runs from the highest stored nummer to the next one, padded to the width in kSystem, and then to
 * an insert that takes that number. The later tests hand a Dataset standing on a row to the guid,
 * link, record and publication functions, which read or change that current row.
 */
#include "database/documentnumbers.h"

#include "database/streamtests.h"
#include "platform/dataset.h"
#include "registertest.h"
#include "settings/documentfiles.h"
#include "settings/pathgetters.h"
#include "settings/settingsobjects.h"
#include "settings/tavorows.h"
#include "settings/tavosystem.h"

#include <QSet>
#include <QSqlError>
#include <QUuid>

#include <thread>

using namespace tavo;

namespace {

// The system settings the registers number with: four digits.
const TTavoSystem kSystem = [] {
    TTavoSystem system;
    system.Def_nrbr = 4;
    return system;
}();

// ---- stream tests ----

TEST(StreamTests, EachNameAndItsFamilies)
{
    // One label with the three families it should belong to. Matching is exact: "ingekomen" in
    // lower case belongs to none, and "Opdrachten" and "Website" are labels without a grid.
    struct Row
    {
        const char* label;
        bool documents, drawings, grid;
    };
    const Row rows[] = {
        {"Ingekomen", true, false, true},       {"Uitgegaan", true, false, true},
        {"Correspondentie", true, false, true}, {"Tekeningen", false, true, true},
        {"Projecten", false, false, true},      {"Contacten", false, false, true},
        {"Acties", false, false, true},         {"Database", false, false, true},
        {"Opdrachten", false, false, false},    {"Website", false, false, false},
        {"ingekomen", false, false, false},     {"", false, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TabIsDocuments(r.label), r.documents) << r.label;
        EXPECT_EQ(TabIsDrawings(r.label), r.drawings) << r.label;
        EXPECT_EQ(TabIsDBGrid(r.label), r.grid) << r.label;
    }
    EXPECT_TRUE(TabIsProjects("Projecten"));
    EXPECT_TRUE(TabIsAdres("Contacten"));
    EXPECT_TRUE(TabIsIngekomen("Ingekomen"));
    EXPECT_TRUE(TabIsUItgegaan("Uitgegaan"));
    EXPECT_FALSE(TabIsUItgegaan("Ingekomen"));
    EXPECT_TRUE(TabIsCompilatie("Correspondentie"));
    EXPECT_TRUE(TabIsActions("Acties"));
    EXPECT_TRUE(TabIsAnySql("Database"));
    // The label behind TabIsAdres is "Contacten", so a label that merely resembles the function
    // name must not match.
    EXPECT_FALSE(TabIsAdres("Adressen"));
}

// ---- highest and next number ----

class DocumentNumbers : public tavotest::RegisterTest
{
protected:
    // Stores a row directly, past the numbering functions, so that a test can set up any nummer,
    // even one they would not hand out. The table name is joined into the text because SQL
    // placeholders stand for values only. A failing ASSERT leaves just this helper; the calling
    // test runs on.
    void addDoc(const QString& table, const QString& nummer, const QString& prnr = "1010",
                const QString& docid = QString())
    {
        QSqlQuery q(db());
        q.prepare("INSERT INTO " + table + " (nummer, lt, prnr, own, docid) VALUES (?, 'b', ?, 'PK', ?)");
        q.addBindValue(nummer);
        q.addBindValue(prnr);
        // A null docid becomes SQL NULL, the state of a row that has no guid yet. An empty but
        // non-null string would be stored as empty text.
        q.addBindValue(docid.isNull() ? QVariant() : QVariant(docid));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
};

TEST_F(DocumentNumbers, HighestOfTheWholeRegister)
{
    // An empty register has no highest number, which is the empty string; the next number is then
    // 1, padded to "0001".
    EXPECT_EQ(LastDocumentNumberStr(db(), "teknrs", "w_nrs"), "");
    EXPECT_EQ(GetNextDocnr(db(), "Uitgegaan", kSystem), "0001");
    // The highest of 0012 and 0007 is 0012 although they belong to different projects, so the next
    // is 0013. The 0500 in i_nrs must not leak into the outgoing stream.
    addDoc("w_nrs", "0012", "1010");
    addDoc("w_nrs", "0007", "2020");
    addDoc("i_nrs", "0500");
    // Another project's number counts: numbering runs over the register.
    EXPECT_EQ(GetLastDocnr(db(), "Uitgegaan"), "0012");
    EXPECT_EQ(GetNextDocnr(db(), "Uitgegaan", kSystem), "0013");
    EXPECT_EQ(GetDocDisplayNumberstr(db(), "Uitgegaan", kSystem), "0013");
    // The drawing stream and every stream but the incoming one number from w_nrs.
    EXPECT_EQ(GetLastDocnr(db(), "Tekeningen"), "0012");
    EXPECT_EQ(GetLastDocnr(db(), "Ingekomen"), "0500");
    // The register name is accepted in capitals as well.
    EXPECT_EQ(LastDocumentNumberStr(db(), "", "W_NRS"), "0012");
}

TEST_F(DocumentNumbers, NumbersCompareAsNumbers)
{
    // As text "99" sorts above "0100", but as numbers 100 beats 99. The result is the stored text
    // "0100", the entry "x12" does not win, and the next number is 101, written "0101".
    addDoc("w_nrs", "99");
    addDoc("w_nrs", "0100");
    addDoc("w_nrs", "x12");
    EXPECT_EQ(LastDocumentNumberStr(db(), "", "w_nrs"), "0100");
    EXPECT_EQ(GetNextDocnr(db(), "Uitgegaan", kSystem), "0101");
}

TEST_F(DocumentNumbers, FullWidthGivesAnErrorAndNoNumber)
{
    // The number after 9999 is 10000, which needs five digits where Def_nrbr allows four.
    addDoc("w_nrs", "9999");
    EXPECT_THROW(GetNextDocnr(db(), "Uitgegaan", kSystem), EDocumentNumberError);
    QString nummer = "unchanged", error;
    // The inserting variant reports the same condition through its return value and error text
    // instead of an exception. It leaves the caller's nummer as it was and adds no row.
    EXPECT_FALSE(InsertDocumentWithNextNumber(db(), "w_nrs", {{"prnr", "1010"}}, &nummer, &error, kSystem));
    EXPECT_EQ(nummer, "unchanged");
    EXPECT_TRUE(error.contains("9999")) << error.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM w_nrs").toInt(), 1);
}

TEST_F(DocumentNumbers, NoConnectionAndNoRegister)
{
    // QSqlDatabase objects are handles that share the connection of their name, so closing this
    // one closes that connection for its other handles too.
    QSqlDatabase closed = QSqlDatabase::database(connectionName());
    closed.close();
    // A closed connection gives the same empty text as an empty register. A caller cannot tell the
    // two apart by this result, which is why the next-number functions below have to throw.
    EXPECT_EQ(LastDocumentNumberStr(closed, "", "w_nrs"), "");
    // No register, no number: never the first number of an empty register.
    EXPECT_THROW(GetNextDocnr(closed, "Uitgegaan", kSystem), EDocumentNumberError);
    EXPECT_THROW(GetNextDocnr(QSqlDatabase(), "Ingekomen", kSystem), EDocumentNumberError);
    QString error;
    // The nummer pointer may be null; the failure still arrives in error.
    EXPECT_FALSE(InsertDocumentWithNextNumber(closed, "w_nrs", {}, nullptr, &error, kSystem));
    EXPECT_FALSE(error.isEmpty());
    // The table name is judged even without a connection: on this same closed connection "w_nrs"
    // returned an empty text, so the exception comes from the name. "teknrs" is refused as a
    // register in the same way.
    EXPECT_THROW(LastDocumentNumberStr(closed, "", "w_nrs; DROP TABLE w_nrs"), EDocumentNumberError);
    EXPECT_THROW(LastDocumentNumberStr(closed, "", "teknrs"), EDocumentNumberError);
}

TEST_F(DocumentNumbers, FailingQueryReachesTheCaller)
{
    // The connection is open here and only the query fails. If that came back as an empty text, it
    // would read as an empty register and numbering would restart at 0001.
    exec("DROP TABLE w_nrs");
    EXPECT_THROW(LastDocumentNumberStr(db(), "", "w_nrs"), EDocumentNumberError);
}

TEST_F(DocumentNumbers, InsertTakesTheNextNumberAndStoresTheValues)
{
    addDoc("w_nrs", "0041");
    QString nummer, error;
    // The values carry a nummer of "9", which must lose to the number worked out from the
    // register: 0041 plus one gives 0042.
    ASSERT_TRUE(InsertDocumentWithNextNumber(
        db(), "w_nrs", {{"prnr", "1234"}, {"lt", "b"}, {"betr", "Offerte"}, {"nummer", "9"}}, &nummer, &error,
        kSystem))
        << error.toStdString();
    EXPECT_EQ(nummer, "0042");
    EXPECT_EQ(scalar("SELECT betr FROM w_nrs WHERE nummer = '0042' AND prnr = '1234'").toString(), "Offerte");
    // A column name is never pasted into SQL unless it is a register column.
    EXPECT_FALSE(InsertDocumentWithNextNumber(db(), "w_nrs", {{"betr) VALUES ('x'); --", "x"}}, &nummer,
                                              &error, kSystem));
    // Two rows are 0041 and 0042; the refused insert left nothing behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM w_nrs").toInt(), 2);
}

TEST_F(DocumentNumbers, SchemaRefusesASecondRowWithTheSameNumber)
{
    for (const char* table : {"i_nrs", "w_nrs"}) {
        addDoc(table, "0007");
        QSqlQuery q(db());
        // The second row differs in lt and names no project, so its refusal shows that nummer has
        // to be unique by itself.
        EXPECT_FALSE(q.exec(QString("INSERT INTO %1 (nummer, lt) VALUES ('0007', 'x')").arg(table))) << table;
        // MySQL reports a duplicate key with 1062, which rules out that the insert failed for
        // another reason.
        EXPECT_EQ(q.lastError().nativeErrorCode(), "1062") << table;
    }
}

// Two workstations number documents at the same moment, each on its own
// connection, with and without the unique index on nummer.
class ConcurrentNumbering : public DocumentNumbers, public ::testing::WithParamInterface<bool>
{
protected:
    // Brings the table to a known state whatever the schema created: each unique index that covers
    // nummer is dropped, under whatever name, and one is added back only when asked for.
    void setUniqueIndex(bool on)
    {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec("SHOW INDEX FROM w_nrs WHERE Column_name = 'nummer' AND Non_unique = 0"));
        // The names are read out completely before the first ALTER TABLE, so the table is not
        // changed while its index list is still being walked.
        QStringList unique;
        while (q.next())
            unique << q.value("Key_name").toString();
        for (const QString& name : unique)
            exec("ALTER TABLE w_nrs DROP INDEX `" + name + "`");
        if (on)
            exec("ALTER TABLE w_nrs ADD UNIQUE INDEX w_nrs_nummer_unique (nummer)");
    }
};

TEST_P(ConcurrentNumbering, TwoConnectionsNeverShareANumber)
{
    setUniqueIndex(GetParam());
    const tavotest::DbServer server = tavotest::DbServer::fromEnvironment();
    const QString database = databaseName();
    constexpr int perWorkstation = 25;
    QStringList numbers[2];
    QString errors[2];
    // Body of one thread. It writes only to the slots of numbers and errors at its own index, so
    // the threads need no lock, and the main thread reads those slots after both joins. Failures
    // are kept as text and checked there.
    auto workstation = [&](int which) {
        // The connection name holds the thread's index because Qt allows a connection to be used
        // only in the thread that created it; a shared name would make both threads use one
        // connection.
        const QString name = QStringLiteral("ws%1_%2").arg(which).arg(database);
        {
            // The handle lives in an inner block so that it is gone before removeDatabase, which
            // expects no remaining handles on the connection.
            QSqlDatabase c = server.open(name, database);
            if (!c.isOpen()) {
                errors[which] = c.lastError().text();
            } else {
                for (int i = 0; i < perWorkstation; ++i) {
                    QString nummer, error;
                    if (!InsertDocumentWithNextNumber(c, "w_nrs", {{"prnr", QString::number(which)}}, &nummer,
                                                      &error, kSystem, 100)) {
                        // The first failure ends this thread's loop, and its message makes the
                        // check after the joins fail.
                        errors[which] = error;
                        break;
                    }
                    numbers[which] << nummer;
                }
                c.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread a(workstation, 0);
    std::thread b(workstation, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    const QStringList all = numbers[0] + numbers[1];
    EXPECT_EQ(all.size(), 2 * perWorkstation);
    // A set drops duplicates, so equal sizes mean that none of the 50 returned numbers was given
    // out twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << all.join(' ').toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT nummer) FROM w_nrs").toInt(), 2 * perWorkstation);
    // MAX compares text here, which is right because these numbers are all four digits wide. Fifty
    // distinct numbers with 0050 as the highest also mean that no number was skipped.
    EXPECT_EQ(scalar("SELECT MAX(nummer) FROM w_nrs").toString(), "0050");
}

// Bool() runs the test for false and true; the lambda gives each run a readable name in place of
// an index.
INSTANTIATE_TEST_SUITE_P(Index, ConcurrentNumbering, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithUniqueIndex" : "WithoutIndex"; });

TEST_F(DocumentNumbers, PostingATakenNumberIsRefused)
{
    addDoc("w_nrs", "0012");
    addDoc("w_nrs", "0013");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM w_nrs ORDER BY nummer")) << ds.LastError().toStdString();
    // From here on a Post on ds is checked against the numbers already in w_nrs.
    InstallDocumentNumberCheck(ds, "w_nrs");

    // Another field of the row posts as before.
    ASSERT_TRUE(ds.Edit());
    // The cursor stands on 0012, the first row by nummer. Its own number is in the table already
    // and must not count as a duplicate of itself.
    ds.FieldByName("betr")->SetAsString("Brief");
    EXPECT_TRUE(ds.Post());

    ASSERT_TRUE(ds.Edit());
    // 0013 belongs to the second row, so the Post is refused with a message.
    ds.FieldByName("nummer")->SetAsString("0013");
    EXPECT_FALSE(ds.Post());
    // The refused Post leaves the change pending; Cancel drops it so that the next Insert starts
    // from a clean row.
    ds.Cancel();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Documentnummer 0013 bestaat al in w_nrs"});

    ASSERT_TRUE(ds.Insert());
    ds.FieldByName("nummer")->SetAsString("0012");
    EXPECT_FALSE(ds.Post());
    ds.Cancel();
    ASSERT_TRUE(ds.Insert());
    // 0014 is free, which shows that the check still lets a valid new row through after two
    // refusals.
    ds.FieldByName("nummer")->SetAsString("0014");
    EXPECT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM w_nrs WHERE nummer = '0013'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT betr FROM w_nrs WHERE nummer = '0012'").toString(), "Brief");
}

// ---- identity of rows ----

TEST_F(DocumentNumbers, RecordGuidIsMadeOnceAndKept)
{
    addDoc("w_nrs", "0012");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM w_nrs"));
    // DocDataset is static and ThisRecordGuidStr reads the row through it, so each test has to
    // point it at its own dataset before the first call.
    TTavoDocFile::DocDataset = &ds;
    const QString first = TTavoDocFile::ThisRecordGuidStr("docid");
    // A guid is 36 characters, and the braces make it 38.
    ASSERT_EQ(first.size(), 38);
    EXPECT_TRUE(first.startsWith('{') && first.endsWith('}'));
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_EQ(scalar("SELECT docid FROM w_nrs").toString(), first);
    // The second call returns the stored guid; a new one each time would break whatever already
    // refers to the row.
    EXPECT_EQ(TTavoDocFile::ThisRecordGuidStr("docid"), first);

    Dataset again(db());
    ASSERT_TRUE(again.Open("SELECT * FROM w_nrs"));
    // A fresh dataset reads the guid from the table. DatasetRecordGuid returns it without braces,
    // hence the 36 characters from position 1.
    EXPECT_EQ(DatasetRecordGuid(again, "docid"), first.mid(1, 36));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM w_nrs").toInt(), 1);
}

TEST_F(DocumentNumbers, StoredGuidFormsAndBrokenOnes)
{
    const QString bare = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    addDoc("w_nrs", "0001", "1010", bare);
    // "FOUT" is no guid, so it is replaced by a newly made one, which is also written to the row.
    addDoc("w_nrs", "0002", "1010", "FOUT");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM w_nrs ORDER BY nummer"));
    TTavoDocFile::DocDataset = &ds;
    EXPECT_EQ(TTavoDocFile::ThisRecordGuidStr("docid"), bare); // 36 characters: kept as stored
    ds.Next();
    const QString made = TTavoDocFile::ThisRecordGuidStr("docid");
    EXPECT_EQ(made.size(), 38);
    EXPECT_EQ(scalar("SELECT docid FROM w_nrs WHERE nummer = '0002'").toString(), made);

    Dataset empty(db());
    ASSERT_TRUE(empty.Open("SELECT * FROM i_nrs"));
    TTavoDocFile::DocDataset = &empty;
    // Without a current row there is nothing to identify, and the result is empty.
    EXPECT_EQ(TTavoDocFile::ThisRecordGuidStr("docid"), "");
}

TEST_F(DocumentNumbers, CurrentRecordGuidOnlyOnDocumentAndDrawingStreams)
{
    addDoc("w_nrs", "0012");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM w_nrs"));
    // On a stream without documents or drawings the call must not create a guid either, so docid
    // stays NULL.
    EXPECT_EQ(GetCurrentRecordGuid(ds, "Projecten"), "");
    EXPECT_TRUE(scalar("SELECT docid FROM w_nrs").isNull());
    const QString guid = GetCurrentRecordGuid(ds, "Uitgegaan");
    EXPECT_EQ(guid.size(), 36);
    // The stream decides only whether a guid is given; the same row yields the same guid on both.
    EXPECT_EQ(GetCurrentRecordGuid(ds, "Tekeningen"), guid);
}

TEST_F(DocumentNumbers, WebLinkOfAPublishedCopy)
{
    TProgramSettings settings;
    settings.ThisSystem.Edit()->HttpWWWroot = "https://www.example.nl/projecten/";
    const TPaths paths(settings);
    addDoc("w_nrs", "0012", "1234");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM w_nrs"));
    // The row has no docid yet, so making the link also creates and stores one, which the next
    // line reads back.
    const QString link = CurrentWebDocLink(paths, "K:\\Tekst\\1234\\1234b0012__Offerte.PDF", ds);
    const QString guid = GuidStrBare(scalar("SELECT docid FROM w_nrs").toString());
    ASSERT_EQ(guid.size(), 36);
    EXPECT_EQ(link, "https://www.example.nl/projecten/1234/docs/" + guid + ".pdf");
    // Another folder and file name give the same link: the project number comes from the row, and
    // the file contributes only its extension, in lower case.
    EXPECT_EQ(CurrentWebDocLink(paths, "/home/x/Offerte.PDF", ds), link);

    Dataset none(db());
    // This selection lacks prnr and docid, so no link can be made. The message list holds one
    // entry, so the two successful calls above showed nothing.
    ASSERT_TRUE(none.Open("SELECT nummer FROM w_nrs"));
    EXPECT_EQ(CurrentWebDocLink(paths, "Offerte.pdf", none), "");
    EXPECT_EQ(ui.MessageTexts(), QStringList{"Failed converting prnr:,Filename:"});
}

// ---- the row records on the real tables ----

TEST_F(DocumentNumbers, DocumentRowRoundTrip)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM w_nrs"));
    TTavoDoc doc;
    doc.nummer = "0012";
    doc.lt = "b";
    doc.prnr = "1234";
    doc.Own = "PK";
    doc.datum = "2024-01-05";
    doc.betr = "Offerte";
    // The dataset must be in insert state before DBWrite fills the fields, and Post then stores
    // them.
    ASSERT_TRUE(ds.Insert());
    doc.DBWrite(ds);
    ASSERT_TRUE(ds.Post()) << ds.LastError().toStdString();
    EXPECT_EQ(scalar("SELECT datum FROM w_nrs").toDate(), QDate(2024, 1, 5));
    // A date left empty in the record is stored as NULL, and below it reads back as empty text.
    EXPECT_TRUE(scalar("SELECT pdate FROM w_nrs").isNull());

    Dataset back(db());
    ASSERT_TRUE(back.Open("SELECT * FROM w_nrs"));
    TTavoDoc read;
    read.DBRead(back);
    EXPECT_EQ(read.nummer, "0012");
    EXPECT_EQ(read.Own, "PK");
    EXPECT_EQ(read.datum, "2024-01-05");
    EXPECT_EQ(read.pdate, "");
    // Each #NAME# is replaced by its field: 1234, b, 0012, the two literal underscores, then
    // Offerte.
    EXPECT_EQ(read.formule("#PRNR##LT##NUMMER#__#BETR#"), "1234b0012__Offerte");
}

TEST_F(DocumentNumbers, DrawingAndProjectRows)
{
    exec("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw, tekdat) VALUES ('1234', 'A', '', '101', 'Gevel', "
         "'2024-02-01')");
    exec("INSERT INTO projstat (prnr, promschr, own, options) VALUES ('1234', 'Kantoor', 'PK', 'AbC')");
    Dataset tek(db());
    ASSERT_TRUE(tek.Open("SELECT * FROM teknrs"));
    TTavoTek t;
    t.DBRead(tek);
    // fase is empty in this row, and its placeholder then stays in the result as written instead
    // of vanishing.
    EXPECT_EQ(t.formule("#PRNR#\\#FASE#\\#AUT##TNR# #ONDERW# #TEKDAT#"),
              "1234\\#FASE#\\A101 Gevel 2024-02-01");

    Dataset proj(db());
    ASSERT_TRUE(proj.Open("SELECT * FROM projstat"));
    TTavoProject p;
    p.DBRead(proj);
    EXPECT_EQ(p.PrDescr, "Kantoor");
    EXPECT_EQ(p.PrOptions, "AbC");
    // DBWrite sets fields of the current row, so Edit has to come first.
    ASSERT_TRUE(proj.Edit());
    p.PrPlaats = "Utrecht";
    p.DBWrite(proj);
    ASSERT_TRUE(proj.Post()) << proj.LastError().toStdString();
    EXPECT_EQ(scalar("SELECT prplaats FROM projstat").toString(), "Utrecht");
}

// ---- publication state ----

TEST_F(DocumentNumbers, PublishNeededAndSetPubDate)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // NULL and 1900-01-01 both mean not yet published. 1900-01-02 lies one day past that limit and
    // already counts as published.
    exec("INSERT INTO w_nrs (nummer, pdate) VALUES ('0001', NULL), ('0002', '1900-01-01'), ('0003', '" +
         yesterday.toString(Qt::ISODate) + "'), ('0004', '1900-01-02')");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM w_nrs ORDER BY nummer"));
    const bool expected[] = {true, true, false, false};
    for (bool needed : expected) {
        EXPECT_EQ(TTavoDocPub::PublishNeeded(ds), needed)
            << ds.FieldByName("nummer")->AsString().toStdString();
        ds.Next();
    }

    const QDateTime now(QDate(2024, 3, 7), QTime(14, 30));
    ds.First();
    EXPECT_TRUE(TTavoDocPub::SetPubDate(ds, now));
    ds.Next();
    ds.Next(); // published yesterday: stays
    // The call succeeds although row 0003 keeps its earlier date, so true does not mean that a
    // date was written.
    EXPECT_TRUE(TTavoDocPub::SetPubDate(ds, now));
    EXPECT_EQ(scalar("SELECT pdate FROM w_nrs WHERE nummer = '0001'").toDate(), QDate(2024, 3, 7));
    EXPECT_EQ(scalar("SELECT pdate FROM w_nrs WHERE nummer = '0003'").toDate(), yesterday);
    ds.First();
    // The same dataset sees the new date at once, without being reopened.
    EXPECT_FALSE(TTavoDocPub::PublishNeeded(ds));

    Dataset empty(db());
    ASSERT_TRUE(empty.Open("SELECT * FROM i_nrs"));
    EXPECT_FALSE(TTavoDocPub::PublishNeeded(empty));
}

TEST_F(DocumentNumbers, PublicationDateInATextColumnIsIsoText)
{
    // Older office databases keep pdate as text.
    exec("CREATE TABLE oud_nrs (id INT AUTO_INCREMENT PRIMARY KEY, nummer VARCHAR(10), pdate VARCHAR(20))");
    exec("INSERT INTO oud_nrs (nummer, pdate) VALUES ('0001', ''), ('0002', 'onzin')");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("SELECT * FROM oud_nrs ORDER BY nummer"));
    // An empty text counts as unpublished; the date is written as 2024-03-07, without the time of
    // day.
    EXPECT_TRUE(TTavoDocPub::SetPubDate(ds, QDateTime(QDate(2024, 3, 7), QTime(9, 0))));
    EXPECT_EQ(scalar("SELECT pdate FROM oud_nrs WHERE nummer = '0001'").toString(), "2024-03-07");
    ds.Next();
    EXPECT_FALSE(TTavoDocPub::PublishNeeded(ds)) << "a pdate that reads as no date counts as published";
}

} // namespace
