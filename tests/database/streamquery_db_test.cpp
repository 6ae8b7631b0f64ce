/*
 * Runs stream fetches against a seeded database and checks what reaches the dataset, the grid page
 * and a fake main window. The fixture fills two registers and wires a dataset, a page and the
 * query object to fakes for the connection, the window and the user's answers. A test sets global
 * or fake state, calls research with a stream name, and then reads back rows, column settings and
 * recorded calls. The last project, the free SQL text, the project variables and the hooks live
 * outside the fixture, so a test that changes them has to think of the tests after it.
 */
#include "database/contactstream.h"
#include "database/gridpage_ui.h"
#include "database/projectvars.h"
#include "database/schema.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "foundation/pathtemplates.h"
#include "platform/dataset.h"
#include "platform/hooks.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include "schemadatabasetest.h"
#include "streamquery_fake.h"
#include "support/sandbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavo;

namespace {

// The default filter state matters to nearly every expected list below: project 1010, status
// letters XYZ, check box off. That leaves 0001, 0002 and 0003 of i_nrs and 0101 of w_nrs.
class StreamQueryDb : public tavotest::SchemaDatabaseTest
{
protected:
    // The three pointers stay null when this returns early. That is harmless because googletest
    // does not run a test body after a skip or a fatal failure in SetUp.
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or fatal assertion in the base only returns from the base's own SetUp, so it has
        // to be asked for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Incoming register: project 1010 with every kind of status, one
        // row of another project.
        exec("INSERT INTO i_nrs (nummer, lt, prnr, s, aan, datum, betr, thema, docid) VALUES "
             "('0001','b','1010',NULL,'Gemeente','2024-01-05','zonder status','bouw','{A1}'),"
             "('0002','b','1010','','Aannemer','2024-01-06','lege status','bouw','{A2}'),"
             "('0003','b','1010','D','Adviseur','2024-01-07','definitief','installaties','{A3}'),"
             "('0004','b','1010','X','Gemeente','2024-01-08','afgehandeld','bouw','{A4}'),"
             "('0005','b','1010','Y','Gemeente','2024-01-09','archief','bouw','{A5}'),"
             "('0006','b','1010','Z','Gemeente','2024-01-10','slapend','bouw','{A6}'),"
             "('0007','b','2020','D','Elders','2024-01-11','ander project','bouw','{A7}')");
        // Of this register only 0101 passes both the project and the status filter. Its date lies
        // before those of all i_nrs rows, so it leads any list sorted by date. With the seven rows
        // above the registers hold ten rows together.
        exec("INSERT INTO w_nrs (nummer, lt, prnr, s, aan, datum, betr, thema, docid) VALUES "
             "('0101','b','1010','D','Gemeente','2024-01-04','brief','bouw','{B1}'),"
             "('0102','b','1010','Z','Gemeente','2024-01-12','oud','bouw','{B2}'),"
             "('0103','b','2020',NULL,'Elders','2024-01-13','ander','bouw','{B3}')");
        // The setting holds number and name in one text. The queries and lastprnr work with the
        // part before the space, here 1010.
        ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 Nieuwbouw school";
        query = std::make_unique<Dataset>(db());
        query->SetName("QueryTavo");
        page = std::make_unique<TGridPage>();
        page->resize(900, 320);
        page->SetDataSet(query.get());
        streamQuery = std::make_unique<TStreamQuery>(*query, connection, services.Parts(), *page);
        // With the box unchecked the letters name the statuses to leave out; checked, they name
        // the only ones to show.
        page->ComboBoxState->setEditText("XYZ");
        page->CheckBoxState->setChecked(false);
    }

    // Gives one field of every row in the order of the dataset, as text, so NULL reads as an empty
    // string. A closed query gives an empty list, so a failed open shows up as a difference
    // between lists.
    QStringList column(const QString& field)
    {
        QStringList values;
        if (!query->Active())
            return values;
        const int f = query->FieldByName(field)->Index();
        for (int r = 0; r < query->RecordCount(); ++r)
            values << query->ValueAt(r, f).toString();
        return values;
    }

    // Reads the saved SQL from wherever the path function points at that moment, so it follows a
    // change of TMPDIR. The marker text tells an absent file from an empty one. The file is not
    // opened in text mode, which leaves its line ends as they were written.
    QString streamSqlFile()
    {
        QFile f(LocalPath(StreamSqlFilePath()));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return QString::fromUtf8(f.readAll());
    }

    tavotest::Sandbox sandbox;
    tavotest::FakeStreamServices services;
    ScriptedUserInteraction answers;
    // Takes the address of answers, so it has to be declared after it and is destroyed before it.
    ScopedUserInteraction scoped{&answers};
    tavotest::FakeConnection connection;
    // Keep the order of these three. Members are destroyed from the last to the first, so
    // streamQuery goes before the page and the dataset it was built on, and the page before the
    // dataset it shows.
    std::unique_ptr<Dataset> query;
    std::unique_ptr<TGridPage> page;
    std::unique_ptr<TStreamQuery> streamQuery;
};

TEST_F(StreamQueryDb, IncomingStreamShowsOpenStatusesOfTheProjectOnEveryDialect)
{
    // The dialect may change the text of the SQL but not the rows it yields, so the same list is
    // expected each time.
    for (const char* d : {"MYSQL", "MARIADB", "MSSQL"}) {
        SCOPED_TRACE(d);
        connection.dialect = d;
        streamQuery->research("Ingekomen");
        ASSERT_TRUE(query->Active()) << query->LastError().toStdString();
        EXPECT_EQ(column("nummer"), QStringList({"0001", "0002", "0003"}));
        EXPECT_TRUE(answers.Prompts().isEmpty());
    }
    // Only these statuses: X, Y and Z of the project, nothing else.
    page->CheckBoxState->setChecked(true);
    // The checked box turns the test round: a status now has to occur in XYZ. Rows 0001 and 0002,
    // which have none, drop out together with 0003.
    for (const char* d : {"MYSQL", "MSSQL"}) {
        SCOPED_TRACE(d);
        connection.dialect = d;
        streamQuery->research("Ingekomen");
        EXPECT_EQ(column("nummer"), QStringList({"0004", "0005", "0006"}));
    }
}

TEST_F(StreamQueryDb, SavesTheSqlWithMarkersAndReportsTheFetch)
{
    services.status = "begin";
    streamQuery->research("Ingekomen");
    const QString file = streamSqlFile();
    // The file has CRLF line ends and closes with one; the memo text below has bare line feeds and
    // no closing one. NULL and '' need conditions of their own: LOCATE gives NULL for the first
    // and 1 for the second, so "= 0" alone would lose rows 0001 and 0002. For D it gives 0, and
    // the row stays.
    EXPECT_EQ(file,
              "select * from i_nrs\r\nWHERE (s IS NULL OR s = '' OR LOCATE(s, :status) = 0) AND (prnr = "
              ":prnr)\r\n");
    // The values are bound to the markers, so neither the project number nor the status letters
    // may appear in the text.
    EXPECT_FALSE(file.contains("1010"));
    EXPECT_FALSE(file.contains("XYZ"));
    EXPECT_EQ(services.memoSql,
              "select * from i_nrs\nWHERE (s IS NULL OR s = '' OR LOCATE(s, :status) = 0) AND "
              "(prnr = :prnr)");
    ASSERT_FALSE(services.waitEnds.isEmpty());
    // The time is written with a decimal comma and three digits, as in 0,012. The 7 comes from
    // indexedFiles in the fake.
    EXPECT_TRUE(QRegularExpression("^3 records Ingekomen gelezen: [0-9]+,[0-9]{3} \\(indexed 7 files\\)$")
                    .match(services.waitEnds.last())
                    .hasMatch())
        << services.waitEnds.last().toStdString();
    // The whole history is searched because a later text replaces this one in the status field.
    EXPECT_TRUE(services.statusHistory.join("|").contains(" => 3 items in "));
    EXPECT_EQ(Research().lasttabstr, "Ingekomen");
    EXPECT_EQ(Research().lastprnr, "1010");
    EXPECT_EQ(services.label, "Ingekomen");
    // The fake starts with this flag true, so false proves that the fetch switched it off.
    EXPECT_FALSE(services.filterActionChecked);
    EXPECT_TRUE(services.dropPanel);
    EXPECT_TRUE(services.mailSelection);
    EXPECT_TRUE(services.recordFiles);
    // The box starts out holding "old". A single blank entry shows that it was filled anew
    // although the project has no subfolders here.
    EXPECT_EQ(services.folderBox, QStringList({""}));
    EXPECT_EQ(page->AlternateRowColour(), ColourRGB(0xFC, 0xF3, 0xF3));
    EXPECT_EQ(page->PopupMenu(), GridPopupMenu::DBGrid);
    // The insert button is missing for this stream, while the actions stream further down shows
    // them all.
    EXPECT_EQ(page->VisibleNavigatorButtons(), nbAll & ~NavigatorButtons(nbInsert));
    // The rows come sorted by nummer;lt.
    EXPECT_EQ(query->IndexFieldNames(), "nummer;lt");
}

// In a temporary folder every account may write (the shared /tmp) the SQL
// goes into a folder of the user's own, and never through a link or into a
// folder another account planted under that name.
TEST_F(StreamQueryDb, TheSqlFileStaysInTheUsersOwnTemporaryFolder)
{
    // The folder name carries the effective user id, for example tavo-1000 for user 1000.
    const QString own = QStringLiteral("tavo-%1").arg(::geteuid());
    // Makes a folder with the rights of /tmp: writable for everyone, with the sticky bit. The
    // chmod is a separate step because the umask cuts down the rights that mkpath gives.
    const auto shared = [this](const QString& name) {
        const QString dir = sandbox.root() + "/" + name;
        EXPECT_TRUE(QDir().mkpath(dir));
        EXPECT_EQ(::chmod(QFile::encodeName(dir).constData(), 01777), 0);
        return dir;
    };
    // Uses lstat so that a link is judged itself and not the folder it points to. The mask drops
    // the file type and keeps the rights; -1 stands for a path that cannot be read.
    const auto mode = [](const QString& path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // A missing file gives an empty string, which fails the startsWith checks below.
    const auto sqlIn = [](const QString& folder) {
        QFile f(folder + "/tavosql.sql");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    const QString tmp = shared("tmp-gedeeld");
    // The temporary folder is looked up again for each fetch, so setting the variable just before
    // research is enough.
    qputenv("TMPDIR", tmp.toLocal8Bit());
    streamQuery->research("Ingekomen");
    EXPECT_EQ(LocalPath(StreamSqlFilePath()), tmp + "/" + own + "/tavosql.sql");
    EXPECT_TRUE(sqlIn(tmp + "/" + own).startsWith("select * from i_nrs"))
        << sqlIn(tmp + "/" + own).toStdString();
    EXPECT_EQ(mode(tmp + "/" + own), 0700);
    // Hidden entries count too, so nothing may be left beside the user's folder, not even a
    // scratch file.
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{own});
    // Group and others get no rights at all. A missing file fails as well: -1 & 077 is 077, not 0.
    EXPECT_EQ(mode(tmp + "/" + own + "/tavosql.sql") & 077, 0);

    // Another account's link under the user's name: not followed, a folder
    // of its own is made beside it.
    const QString planted = shared("tmp-met-link");
    const QString target = sandbox.root() + "/buit";
    QDir().mkpath(target);
    // QFile::link takes the existing target first and then the name of the link.
    ASSERT_TRUE(QFile::link(target, planted + "/" + own));
    qputenv("TMPDIR", planted.toLocal8Bit());
    streamQuery->research("Ingekomen");
    // The part after the dash is not fixed, so the folder is taken from the path in use and only
    // its beginning is compared.
    const QString used = QFileInfo(LocalPath(StreamSqlFilePath())).absolutePath();
    EXPECT_TRUE(used.startsWith(planted + "/" + own + "-")) << used.toStdString();
    EXPECT_EQ(mode(used), 0700);
    EXPECT_TRUE(sqlIn(used).startsWith("select * from i_nrs"));
    // An empty target proves that nothing was written through the link.
    EXPECT_TRUE(QDir(target).isEmpty());

    // A folder of the user's own TMPDIR is used as it is.
    const QString mine = sandbox.root() + "/eigen-tmp";
    QDir().mkpath(mine);
    ::chmod(QFile::encodeName(mine).constData(), 0700);
    // This folder is closed to other accounts, so the file is expected directly in it, without a
    // tavo- folder between.
    qputenv("TMPDIR", mine.toLocal8Bit());
    streamQuery->research("Ingekomen");
    EXPECT_EQ(LocalPath(StreamSqlFilePath()), mine + "/tavosql.sql");
    EXPECT_TRUE(sqlIn(mine).startsWith("select * from i_nrs"));
}

TEST_F(StreamQueryDb, AllProjectsWhenNotLimitedToTheCurrentOne)
{
    streamQuery->SetOnlyThisPrnr(false);
    streamQuery->research("Ingekomen");
    // Row 0007 of project 2020 joins the list. The status filter still works, so 0004, 0005 and
    // 0006 stay out.
    EXPECT_EQ(column("nummer"), QStringList({"0001", "0002", "0003", "0007"}));
    // The project condition disappears from the SQL altogether instead of being bound to some
    // value that matches everything.
    EXPECT_FALSE(streamSqlFile().contains(":prnr"));
}

TEST_F(StreamQueryDb, IncomingGridColumnsFollowTheLettersAndPickLists)
{
    streamQuery->research("Ingekomen");
    // "aBcDEFGHIJKlm": nummer read-only and grey, lt editable, prnr read-only.
    ASSERT_GE(page->ColumnCount(), 13);
    // The letter at a position rules the column at that position: a small one makes it read-only,
    // a capital makes it editable. So a locks column 0, B opens column 1 and c locks column 2.
    EXPECT_TRUE(page->ColumnReadOnly(0));
    EXPECT_TRUE(page->ColumnGreyFont(0));
    EXPECT_FALSE(page->ColumnReadOnly(1));
    EXPECT_TRUE(page->ColumnReadOnly(2));
    EXPECT_EQ(page->ColumnPickList(3), PickListPublication()); // p
    EXPECT_EQ(page->ColumnPickList(4), PickListStatus(false)); // s
    EXPECT_EQ(page->ColumnDropDownRows(4), 12);
    EXPECT_FALSE(page->ColumnReadOnly(4));
    EXPECT_EQ(ProgramSettings().Database.Str_EditableOptions_DBGrid, "aBcDEFGHIJKlm");
    // Differs from the string above in the second letter only, b against B, so column 1 is open in
    // one set of options and closed in the other.
    EXPECT_EQ(ProgramSettings().Database.Str_EditMultOptions_DBGrid, "abcDEFGHIJKlm");
    // docid is hidden, its neighbour takes its width.
    const int docid = query->FieldByName("docid")->Index();
    EXPECT_FALSE(page->ColumnVisible(docid));
    EXPECT_EQ(page->ColumnWidth(docid), 1);
}

TEST_F(StreamQueryDb, CorrespondenceListsBothRegistersReadOnly)
{
    streamQuery->research("Correspondentie");
    ASSERT_TRUE(query->Active()) << query->LastError().toStdString();
    // Project 1010, statuses NULL, '' and D of both registers, by date.
    EXPECT_EQ(column("nummer"), QStringList({"0101", "0001", "0002", "0003"}));
    // For i_nrs rows this column holds what the register keeps in aan. The w_nrs row leaves it
    // empty, although its own aan is Gemeente.
    EXPECT_EQ(column("van"), QStringList({"", "Gemeente", "Aannemer", "Adviseur"}));
    EXPECT_FALSE(services.recordAreaEnabled);
    EXPECT_EQ(page->PopupMenu(), GridPopupMenu::None);
    for (int c = 0; c < page->ColumnCount(); ++c)
        EXPECT_TRUE(page->ColumnReadOnly(c)) << c;
    // No edit reaches either register.
    query->First();
    // Going into edit state is allowed; it is the assignment to the field that is refused with an
    // exception. The Cancel afterwards takes the dataset out of edit state again.
    ASSERT_TRUE(query->Edit());
    EXPECT_THROW(query->FieldByName("betr")->SetAsString("gewijzigd"), DatasetError);
    query->Cancel();
    // Asks the tables themselves, apart from the dataset under test. UNION ALL keeps both counts
    // as rows; a plain UNION would merge two zeros into one.
    QSqlQuery check(db());
    ASSERT_TRUE(
        check.exec("SELECT COUNT(*) FROM i_nrs WHERE betr = 'gewijzigd' UNION ALL SELECT COUNT(*) FROM "
                   "w_nrs WHERE betr = 'gewijzigd'"));
    while (check.next())
        EXPECT_EQ(check.value(0).toInt(), 0);
    EXPECT_EQ(services.expertMessages.size(), 1);
}

TEST_F(StreamQueryDb, CorrespondenceOverAllProjectsIgnoresTheStatusFilter)
{
    streamQuery->SetOnlyThisPrnr(false);
    streamQuery->research("Correspondentie");
    // Seven rows of i_nrs and three of w_nrs, so X, Y and Z are included here, unlike in the
    // incoming stream without a project limit.
    EXPECT_EQ(column("nummer").size(), 10);
}

TEST_F(StreamQueryDb, BadFreeSqlTellsTheUserAndLeavesTheGridEmpty)
{
    FreeSqlState().FreeSqlText = "select * from bestaat_niet";
    // The answer has to be queued before the fetch, because the message comes up inside research.
    answers.AnswerMessage(mrOk);
    streamQuery->research("Database");
    // Cleared before the first ASSERT, which would leave the test early and let the text reach the
    // next one.
    FreeSqlState().FreeSqlText.clear();
    ASSERT_EQ(answers.Prompts().size(), 1);
    const QString text = answers.Prompts().first().text;
    EXPECT_TRUE(text.contains("Sorry could not open Tavoquery:select * from bestaat_niet\r\nSorted fields: "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("bestaat_niet"));
    EXPECT_FALSE(query->Active());
    // The closing report comes after a failed open too, with zero records.
    EXPECT_TRUE(services.waitEnds.last().startsWith("0 records Database gelezen: "));
    // The free SQL is never written to the stream SQL file.
    EXPECT_EQ(streamSqlFile(), "<missing>");
}

TEST_F(StreamQueryDb, EmptyFreeSqlOpensNothingWithoutAMessage)
{
    FreeSqlState().FreeSqlText.clear();
    streamQuery->research("Database");
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(answers.Prompts().isEmpty());
    // The menu for free SQL is set even though nothing was opened, so the grid's setup does not
    // depend on an open query.
    EXPECT_EQ(page->PopupMenu(), GridPopupMenu::AnySql);
}

TEST_F(StreamQueryDb, WebStreamGoesToTheBrowserAndLeavesTheQueryClosed)
{
    // A grid stream is opened first, so that the closed query afterwards is the work of the web
    // stream and not just the starting state.
    streamQuery->research("Ingekomen");
    ASSERT_TRUE(query->Active());
    streamQuery->research("Planning");
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(services.browserShown);
    EXPECT_TRUE(services.browserFocused);
    EXPECT_EQ(services.favorite, "Planning");
    EXPECT_EQ(services.browserNavigations, 1);
    EXPECT_TRUE(services.waitEnds.last().startsWith("0 records Planning gelezen: "));
}

TEST_F(StreamQueryDb, NeverConnectedFetchesNothing)
{
    connection.connected = false;
    // Both flags are off: the program has not reached its database at all, which differs from a
    // connection that was lost.
    connection.everConnected = false;
    const int before = ProgramSettings().Database.ResearchCount;
    streamQuery->research("Ingekomen");
    EXPECT_EQ(services.status, "DB connection disabled !!! Check settings");
    // Compared with the value before the call, since the counter sits in global settings and other
    // tests raise it too.
    EXPECT_EQ(ProgramSettings().Database.ResearchCount, before);
    EXPECT_FALSE(query->Active());
}

TEST_F(StreamQueryDb, ContactsOfTheProjectAndTheOwnersColleagues)
{
    // Bakker comes in by project and Collega by the owner and the company, as its own project is
    // 3030. Vreemd fits neither. Langer is expected as well: 1010 also matches as the beginning of
    // 10101.
    exec("INSERT INTO adres (naam1, naam2, init, email, projekt) VALUES "
         "('Bakker', 'Jan', 'jb', 'jan@elders.nl', ',1010'),"
         "('Collega', 'Piet', 'pk', 'piet@bureau.nl', ',3030'),"
         "('Vreemd', 'Klaas', 'kv', 'klaas@elders.nl', ',3030'),"
         "('Langer', 'Nummer', 'ln', 'ln@elders.nl', ',10101')");
    // The project's owner and the company's mail address, as the project
    // selection and the settings hold them.
    const TProjectVars project = ProjectVars();
    // The initials and the mail domain are written in another case than in the row of Collega (pk,
    // bureau.nl), so finding that row takes a comparison that overlooks case.
    ProjectVars().init = "PK";
    ProgramSettings().ThisCompany.Edit()->CompanyEMail = "info@Bureau.nl";
    for (const char* d : {"MYSQL", "MARIADB"}) {
        SCOPED_TRACE(d);
        connection.dialect = d;
        streamQuery->research("Contacten");
        EXPECT_EQ(column("naam1"), QStringList({"Bakker", "Collega", "Langer"}));
        // The number is passed as a bound value, so the SQL shown to the user does not contain it.
        EXPECT_FALSE(services.memoSql.contains("1010"));
        EXPECT_EQ(page->PopupMenu(), GridPopupMenu::Contacts);
        EXPECT_EQ(services.label, "Contacten");
    }
    streamQuery->SetOnlyThisPrnr(false);
    streamQuery->research("Contacten");
    EXPECT_EQ(column("naam1").size(), 4);
    // "aBCD...": the first column read-only, the others editable.
    EXPECT_TRUE(page->ColumnReadOnly(0));
    for (int c = 1; c < page->ColumnCount(); ++c)
        EXPECT_FALSE(page->ColumnReadOnly(c)) << c;
    // Both values are global, so they are put back for the tests that follow.
    ProjectVars() = project;
    ProgramSettings().ThisCompany.Edit()->CompanyEMail.clear();
}

// The project number is found as it is written: "_" in it is no wildcard.
TEST_F(StreamQueryDb, ContactsOfAProjectWhoseNumberHoldsPatternCharacters)
{
    // As a LIKE pattern 2024_01 would also match 2024-01 and 2024101, because "_" stands for any
    // one character. Each case below must therefore find exactly its own row, and the row with the
    // backslash turns up in none of them.
    exec("INSERT INTO adres (naam1, naam2, init, email, projekt) VALUES "
         "('Onderstreept', 'A', 'a', 'a@x.nl', ',2024_01'),"
         "('Streepje', 'B', 'b', 'b@x.nl', ',2024-01'),"
         "('Cijfer', 'C', 'c', 'c@x.nl', ',2024101'),"
         "('Slash', 'D', 'd', 'd@x.nl', ',2024\\\\01')");
    struct Case
    {
        const char* project;
        QStringList contacts;
    };
    const Case cases[] = {
        {"2024_01 Uitbreiding", {"Onderstreept"}},
        {"2024-01 Verbouw", {"Streepje"}},
        {"2024101 Hal", {"Cijfer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        ProgramSettings().ThisUser.Edit()->MyLastProject = c.project;
        streamQuery->research("Contacten");
        EXPECT_EQ(column("naam1"), c.contacts);
    }
}

TEST_F(StreamQueryDb, ClosingStepsRunWhenAStepRaisesAndTheErrorGoesOn)
{
    // The fake calls this from HideEditors, in the middle of a fetch.
    services.onHideEditors = [] { throw std::runtime_error("paneel"); };
    EXPECT_THROW(streamQuery->research("Ingekomen"), std::runtime_error);
    ASSERT_FALSE(services.waitEnds.isEmpty());
    // Three records are reported because the rows were already open when the step failed.
    EXPECT_TRUE(services.waitEnds.last().startsWith("3 records Ingekomen gelezen: "));
    EXPECT_EQ(Research().lasttabstr, "Ingekomen");
    // The dataset's controls must be switched on again on the way out; otherwise the grid would no
    // longer follow its data.
    EXPECT_FALSE(query->ControlsDisabled());
}

// Each fetch sets up the record panel for its columns and fills the boxes
// its stream has values for; the grid's pick lists take the boxes' items;
// the features that follow a fetch hear of it in this order.
TEST_F(StreamQueryDb, TheRecordPanelAndTheFollowersHearOfEveryFetch)
{
    QStringList told;
    QObject::connect(streamQuery.get(), &TStreamQuery::queryOpened, [&] { told << "opened"; });
    QObject::connect(streamQuery.get(), &TStreamQuery::gridAboutToChange, [&] { told << "grid"; });
    QObject::connect(streamQuery.get(), &TStreamQuery::labelsRead,
                     [&](const QString& ini) { told << "labels:" + QFileInfo(ini).fileName(); });
    QObject::connect(streamQuery.get(), &TStreamQuery::columnsSet, [&] { told << "columns"; });
    QObject::connect(streamQuery.get(), &TStreamQuery::fetched, [&] { told << "fetched"; });
    // Only these two boxes have items. The box for own is left out on purpose, and the last check
    // of this test expects its pick list to be empty.
    services.panelBoxItems["ComboBoxDBThema"] = QStringList{"bouw", "installaties"};
    services.panelBoxItems["ComboBoxDBAan"] = QStringList{"Gemeente"};
    // A box fill is written as the box name and the index of the column that feeds it. The flag
    // tells whether the panel's general "fill" step is expected.
    const struct
    {
        const char* stream;
        QStringList boxFills;
        bool documentBoxes;
    } cases[] = {
        {"Ingekomen", {}, true},
        {"Acties", {"ComboBoxDBAan:4", "ComboBoxDBOwn:5", "ComboBoxDBThema:7"}, false},
        {"Tekeningen", {"ComboBoxDBThema:1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stream);
        // The recording lists only grow, so without clearing them each case would also see the
        // calls of the case before it.
        services.panelSteps.clear();
        services.panelBoxFills.clear();
        told.clear();
        streamQuery->research(c.stream);
        ASSERT_TRUE(query->Active()) << query->LastError().toStdString();
        EXPECT_TRUE(services.panelSteps.contains("setup"));
        EXPECT_TRUE(services.panelSteps.contains("hide"));
        EXPECT_EQ(services.panelSteps.contains("fill"), c.documentBoxes);
        EXPECT_EQ(services.panelBoxFills, c.boxFills);
        EXPECT_EQ(told, QStringList({"opened", "grid", "labels:language.ini", "columns", "fetched"}));
    }
    streamQuery->research("Ingekomen");
    EXPECT_EQ(page->ColumnPickList(query->FieldByName("thema")->Index()),
              QStringList({"bouw", "installaties"}));
    EXPECT_EQ(page->ColumnPickList(query->FieldByName("aan")->Index()), QStringList({"Gemeente"}));
    EXPECT_TRUE(page->ColumnPickList(query->FieldByName("own")->Index()).isEmpty());
}

TEST_F(StreamQueryDb, ExpertModeKeepsDocIdAndOffersTheExpertMenu)
{
    // Only expertMode is set. The hooks apply to the whole program, so ResetHooks has to be
    // reached; the checks here are all EXPECT, which do not leave the test early.
    TavoHooks expert;
    expert.expertMode = [] { return true; };
    InstallHooks(expert);
    streamQuery->research("Ingekomen");
    EXPECT_TRUE(page->ColumnVisible(query->FieldByName("docid")->Index()));
    FreeSqlState().FreeSqlText = "select nummer, betr from w_nrs";
    streamQuery->research("Database");
    FreeSqlState().FreeSqlText.clear();
    EXPECT_EQ(page->PopupMenu(), GridPopupMenu::AnySqlExpert);
    EXPECT_TRUE(page->GridEditing());
    // All three w_nrs rows: neither the project nor the status filter is added to free SQL.
    EXPECT_EQ(column("nummer").size(), 3);
    ResetHooks();
}

TEST_F(StreamQueryDb, FolderBoxListsTheProjectsIncomingSubfolders)
{
    // The folders are laid out as stream, then project number with name, then subfolder. The box
    // lists the last level only.
    QDir(sandbox.tavodrive()).mkpath("Ingekomen/1010 Nieuwbouw school/Bestek");
    QDir(sandbox.tavodrive()).mkpath("Ingekomen/1010 Nieuwbouw school/Gemeente");
    // The first cloud gets the default row and is made the current one, so that the project folder
    // can be found on the sandbox drive.
    ASSERT_TRUE(ProgramSettings().MyClouds.Mycloud[0].FromString(kCloudDefaultRow));
    ProgramSettings().MyClouds.CurrentCloudIndex = 0;
    streamQuery->research("Ingekomen");
    // The blank entry comes first, then the folders in alphabetical order.
    EXPECT_EQ(services.folderBox, QStringList({"", "Bestek", "Gemeente"}));
    streamQuery->research("Declaraties");
    // The other stream gets no entries at all, not even the blank one.
    EXPECT_TRUE(services.folderBox.isEmpty());
}

TEST_F(StreamQueryDb, NewActionInsertsARowIntoTheActionsStream)
{
    tavotest::FakePortal portal;
    TStreams streams(services.Parts(), *streamQuery, *page, portal);
    streams.ActionTaak();
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(page->VisibleNavigatorButtons(), nbAll);
    EXPECT_TRUE(streams.ActionActionNew());
    EXPECT_EQ(query->State(), DatasetState::Insert);
    // Drops the new row before closing, so it is not posted.
    query->Cancel();
    query->Close();
    // With the query closed there is nothing to insert into: the action returns false and says so
    // in the status text.
    EXPECT_FALSE(streams.ActionActionNew());
    EXPECT_EQ(services.status, "Geen gegevens geopend");
}

TEST_F(StreamQueryDb, ScreenshotOfTheIncomingStream)
{
    streamQuery->SetOnlyThisPrnr(false);
    page->ComboBoxState->setEditText("Z");
    streamQuery->research("Ingekomen");
    page->show();
    // Pictures are saved only when this variable names a folder. The row counts are checked either
    // way.
    const QString out = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        EXPECT_TRUE(page->grab().save(out + "/gridpage-ingekomen.png"));
    }
    // With Z as the only letter left out, 0006 drops from the seven rows and six remain.
    EXPECT_EQ(column("nummer").size(), 6);
    streamQuery->research("Correspondentie");
    if (!out.isEmpty()) {
        EXPECT_TRUE(page->grab().save(out + "/gridpage-correspondentie.png"));
    }
    EXPECT_EQ(column("nummer").size(), 10); // all projects: no condition at all
}

} // namespace
