#include "database/crosstable.h"
#include "database/gridpage_ui.h"
#include "database/projectvars.h"
#include "database/reports_ui.h"
#include "database/sqlreport.h"
#include "database/streamquery.h"
#include "database/streams.h"
#include "foundation/formatsettings.h"
#include "foundation/shell.h"
#include "platform/dataset.h"
#include "platform/userinteraction.h"
#include "settings/encryptedini.h"
#include "settings/globals.h"
#include "settings/pathgetters.h"

#include "reports_fake.h"
#include "schemadatabasetest.h"
#include "streamquery_fake.h"
#include "support/sandbox.h"
#include "support/screenshot.h"

#include <QFile>
#include <QHBoxLayout>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QUrl>

using namespace tavo;

namespace {

// Project turnover per month with the month written in two cases, an empty
// month and a row without amount.
class ReportsDb : public tavotest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ResetFormatSettings();
        exec("CREATE TABLE omzet (prnr VARCHAR(10), maand VARCHAR(10), bedrag DECIMAL(10,2), id INT "
             "AUTO_INCREMENT PRIMARY KEY)");
        exec("INSERT INTO omzet (prnr, maand, bedrag) VALUES "
             "('1010','jan',100.25),('1010','Jan',50),('1010','feb',10.5),('1010','mrt',7),"
             "('2020','jan',3),('2020','feb',1.1),('2020','feb',2.2),('2020','FEB',4.4),"
             "('3030','mrt',1000),('3030','',99),('3030','apr',NULL)");
    }

    double number(const QString& text)
    {
        double v = 0;
        EXPECT_TRUE(FormatSettings().tryStrToFloat(text, v)) << text.toStdString();
        return v;
    }
};

TEST_F(ReportsDb, CrossTableSumsAndAveragesMatchAGroupByOfTheSameRows)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("select prnr, maand, bedrag from omzet order by id")) << ds.LastError().toStdString();
    StringGridData grid;
    CrosstableDefault(ds, grid, true);

    // Columns: the months without case twins, sorted; then Som, Gem, Perc.
    QStringList header;
    for (int c = 0; c < grid.colCount(); ++c)
        header << grid.cell(c, 0);
    EXPECT_EQ(header, (QStringList{"prnr", "apr", "feb", "jan", "mrt", "Som", "Gem", "Perc"}));
    const int months = 4;
    const int somCol = 5, gemCol = 6;

    // Every cell against the server's GROUP BY (its collation folds case as
    // the labels do; the row with an empty month has no column).
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("select prnr, maand, sum(bedrag) from omzet where maand <> '' group by prnr, maand"));
    int cells = 0;
    while (q.next()) {
        const int row = StringGridFindInColumn(grid, 0, 1, grid.rowCount() - 2, q.value(0).toString());
        int col = -1;
        for (int c = 1; c <= months; ++c)
            if (grid.cell(c, 0).compare(q.value(1).toString(), Qt::CaseInsensitive) == 0)
                col = c;
        ASSERT_GT(row, 0);
        ASSERT_GT(col, 0);
        EXPECT_NEAR(number(grid.cell(col, row)), q.value(2).toDouble(), 1e-9)
            << q.value(0).toString().toStdString() << "/" << q.value(1).toString().toStdString();
        ++cells;
    }
    EXPECT_EQ(cells, 7);

    // Row sums and averages against a GROUP BY of the project.
    ASSERT_TRUE(q.exec("select prnr, sum(coalesce(bedrag,0)), sum(coalesce(bedrag,0))/4 from omzet "
                       "where maand <> '' group by prnr order by prnr"));
    double total = 0;
    while (q.next()) {
        const int row = StringGridFindInColumn(grid, 0, 1, grid.rowCount() - 2, q.value(0).toString());
        ASSERT_GT(row, 0);
        EXPECT_NEAR(number(grid.cell(somCol, row)), q.value(1).toDouble(), 0.005);
        EXPECT_NEAR(number(grid.cell(gemCol, row)), q.value(2).toDouble(), 0.005);
        total += q.value(1).toDouble();
    }
    // The sum row: per month and all together.
    const int somRow = grid.rowCount() - 1;
    EXPECT_EQ(grid.cell(0, somRow), "Som");
    ASSERT_TRUE(q.exec("select sum(bedrag) from omzet where maand = 'feb'"));
    ASSERT_TRUE(q.next());
    EXPECT_NEAR(number(grid.cell(2, somRow)), q.value(0).toDouble(), 0.005);
    EXPECT_NEAR(number(grid.cell(somCol, somRow)), total, 0.005);
    // The FEB and Jan rows are counted, not dropped: 7.7 for 2020 in feb.
    EXPECT_EQ(grid.cell(2, StringGridFindInColumn(grid, 0, 1, 3, "2020")), "7,7");
}

// Months of accented and other characters are each one column, whichever
// way their texts are held; a month with no text has no column.
TEST_F(ReportsDb, CrossTableLabelsOfEveryCharacterAreFoundAgain)
{
    exec(QString::fromUtf8("INSERT INTO omzet (prnr, maand, bedrag) VALUES ('4040','m\xC3\xA4rz',1),"
                           "('4040','\xE2\x82\xAC"
                           "mnd',2),('4040','m\xC3\xA4rz',3),('4040','\xE2\x82\xAC"
                           "mnd',4),"
                           "('4040',NULL,5),('5050','m\xC3\xA4rz',6),('4040','mai',10)"));
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("select prnr, maand, bedrag from omzet where prnr >= '4040' order by id"))
        << ds.LastError().toStdString();
    const QString maerz = QString::fromUtf8("m\xC3\xA4rz");
    const QString euro = QString::fromUtf8("\xE2\x82\xAC"
                                           "mnd");
    QStringList distinct = CrosstableDistinctValues(ds, "maand");
    distinct.sort();
    QStringList expected{"", "mai", maerz, euro};
    expected.sort();
    EXPECT_EQ(distinct, expected);

    StringGridData grid;
    CrosstableDefault(ds, grid, false);
    const auto cell = [&](const QString& month, const QString& prnr) {
        for (int c = 1; c < grid.colCount(); ++c)
            if (grid.cell(c, 0) == month)
                return grid.cell(c, StringGridFindInColumn(grid, 0, 1, grid.rowCount() - 1, prnr));
        return QStringLiteral("no column");
    };
    EXPECT_EQ(cell(maerz, "4040"), "4");
    EXPECT_EQ(cell(euro, "4040"), "6");
    EXPECT_EQ(cell(maerz, "5050"), "6");
    EXPECT_EQ(cell("mai", "4040"), "10");
    EXPECT_EQ(cell("", "4040"), "no column");
}

// A cell always showed its sum as text and added the next row to what that
// text reads: a thousand amounts of 0,1 make "100", where adding the bare
// numbers would drift to 99,9999999999986.
TEST_F(ReportsDb, ACellOfManyRowsShowsTheSumItsTextsAddUpTo)
{
    exec("SET SESSION max_recursive_iterations = 10000");
    exec("CREATE TABLE veel (prnr VARCHAR(10), maand VARCHAR(10), bedrag DOUBLE)");
    exec("INSERT INTO veel WITH RECURSIVE seq AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM seq WHERE n < "
         "4000) "
         "SELECT IF(n <= 1000, 'a', 'b'), IF(n <= 1000, 'jan', ELT(1 + n % 2, 'jan', 'Feb')), "
         "IF(n <= 1000, 0.1, 0.07) FROM seq");
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("select prnr, maand, bedrag from veel")) << ds.LastError().toStdString();
    StringGridData grid;
    CrosstableDefault(ds, grid, false);
    const struct
    {
        const char* row;
        const char* col;
        const char* text;
    } cells[] = {{"a", "jan", "100"}, {"a", "Feb", ""}, {"b", "jan", "105"}, {"b", "Feb", "105"}};
    for (const auto& c : cells) {
        const int row = StringGridFindInColumn(grid, 0, 1, grid.rowCount() - 1, c.row);
        int col = -1;
        for (int i = 1; i < grid.colCount(); ++i)
            if (grid.cell(i, 0) == c.col)
                col = i;
        ASSERT_GT(row, 0) << c.row;
        ASSERT_GT(col, 0) << c.col;
        EXPECT_EQ(grid.cell(col, row), c.text) << c.row << "/" << c.col;
    }
}

TEST_F(ReportsDb, ValueThatIsNoNumberStopsTheFill)
{
    Dataset ds(db());
    ASSERT_TRUE(ds.Open("select prnr, maand, maand as waarde from omzet where maand <> ''"));
    StringGridData grid;
    EXPECT_THROW(CrosstableDefault(ds, grid, false), CrosstableError);
    // An empty field name is refused with the message and the grid kept.
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    StringGridData kept(2, 2);
    kept.setCell(1, 1, "oud");
    EXPECT_FALSE(CrosstableCreate(ds, "", "prnr", kept, "waarde"));
    EXPECT_EQ(kept.cell(1, 1), "oud");
    ASSERT_EQ(ui.MessageTexts().size(), 1);
    EXPECT_TRUE(ui.MessageTexts().first().startsWith("CrosstableCreate(Acolfield()"));
}

// Downloads with the test server's certificate, counted; pages into the
// sandbox; the table templates the test names (none at first).
class TestSurroundings : public TSqlReportSurroundings
{
public:
    TestSurroundings(const TProgramSettings& settings, const QString& pageFile)
        : TSqlReportSurroundings(settings), m_pageFile(pageFile)
    {
    }
    bool Download(const QString& url, const QString& file, QString* error) override
    {
        ++downloads;
        return DownloadUrlToFile(url, file, qEnvironmentVariable("TAVO_TEST_HTTP_CA_FILE"), error);
    }
    QString PageFileName() const override { return m_pageFile; }
    QString CurrentTableTemplate() const override { return current; }
    QString TableTemplateFilename(const QString& name) const override
    {
        if (templatesFolder.isEmpty())
            return {};
        asked << name;
        return templatesFolder + "/" + name;
    }

    int downloads = 0;
    QString current;
    QString templatesFolder;
    mutable QStringList asked;

private:
    QString m_pageFile;
};

// A report run into the main grid from files and from report links on the
// HTTPS test server. The reports folder, the trusted domain and the user's
// address are the run's settings.
class ReportRunDb : public ReportsDb
{
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedUser = ProgramSettings().ThisUser.Get();
        savedSystem = ProgramSettings().ThisSystem.Get();
        ProgramSettings().ThisSystem.Edit()->TemplatesRoot = sandbox.root() + "/rapporten";
        ProgramSettings().ThisSystem.Edit()->SystemIniFilename =
            sandbox.writeFile("netwtavo.ini", "[Reports]\r\nTrustedReportDomain=localhost\r\n");
        ProgramSettings().ThisUser.Edit()->MyEmail = "jan@elders.nl";
        qputenv(kSettingsPackageKeyVariable, "0123456789abcdefghijklmnopqrstuv");
        query = std::make_unique<Dataset>(db());
        query->SetName("QueryTavo");
        page = std::make_unique<TGridPage>();
        page->resize(700, 300);
        page->SetDataSet(query.get());
        streamQuery = std::make_unique<TStreamQuery>(*query, connection, services.Parts(), *page);
        crossGrid = std::make_unique<QTableWidget>();
        crossGrid->resize(700, 200);
        window.crossGrid = crossGrid.get();
        reports = std::make_unique<TReportsUi>(services.Parts(), *streamQuery, *page, window);
        surroundings =
            std::make_unique<TestSurroundings>(ProgramSettings(), sandbox.root() + "/tavotable.html");
        reports->Reports().SetSurroundings(surroundings.get());
        ProjectVars().promschr = "School 'de Linde' #YEAR#";
    }

    void TearDown() override
    {
        reports.reset();
        if (surroundings) {
            ProgramSettings().ThisUser.Set(savedUser);
            ProgramSettings().ThisSystem.Set(savedSystem);
        }
        ReportsDb::TearDown();
    }

    QStringList column(int field)
    {
        QStringList values;
        for (int r = 0; query->Active() && r < query->RecordCount(); ++r)
            values << query->ValueAt(r, field).toString();
        return values;
    }

    // The report on the HTTPS server; its address with the host given.
    QString serve(const QString& name, const QByteArray& text, const QString& host)
    {
        const QString root = qEnvironmentVariable("TAVO_TEST_HTTP_ROOT");
        QFile f(root + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        QUrl url(qEnvironmentVariable("TAVO_TEST_HTTPS_URL"));
        url.setHost(host);
        url.setPath("/" + name);
        return url.toString();
    }

    tavotest::Sandbox sandbox;
    tavotest::FakeStreamServices services;
    tavotest::FakeConnection connection;
    std::unique_ptr<Dataset> query;
    std::unique_ptr<TGridPage> page;
    std::unique_ptr<TStreamQuery> streamQuery;
    std::unique_ptr<QTableWidget> crossGrid;
    tavotest::FakeReportsWindow window;
    std::unique_ptr<TReportsUi> reports;
    std::unique_ptr<TestSurroundings> surroundings;
    TTavoUser savedUser;
    TTavoSystem savedSystem;
};

const QByteArray kOmzetReport = "/*\r\n"
                                "tavo:Subject eerst\r\n"
                                "tavo:Title Omzet #YEAR# per maand\r\n"
                                "tavo:crosstableavg\r\n"
                                "*/\r\n"
                                "select prnr, maand, '#PROMSCHR#' as project, bedrag from omzet "
                                "where maand <> '' order by prnr\r\n";

#define REQUIRE_HTTPS()                                                                                      \
    do {                                                                                                     \
        if (qEnvironmentVariable("TAVO_TEST_HTTPS_URL").isEmpty())                                           \
            GTEST_SKIP() << "TAVO_TEST_HTTPS_URL is not set: no test web server (run scripts/test)";         \
    } while (0)

TEST_F(ReportRunDb, ReportFromTheTrustedHttpsHostRunsIntoTheGridWithItsCrossTable)
{
    REQUIRE_HTTPS();
    const QString url = serve("omzet.sql", kOmzetReport, "rapporten.localhost");
    ASSERT_TRUE(reports->Reports().UrlIsSqlCheck(url));
    // The browser says the page is being made.
    EXPECT_EQ(services.browserTexts, QStringList{"Processing Query..."});
    EXPECT_EQ(surroundings->downloads, 1);
    EXPECT_EQ(services.label, "Database");
    ASSERT_TRUE(query->Active()) << query->LastError().toStdString();
    EXPECT_EQ(query->RecordCount(), 10);
    EXPECT_EQ(column(0).first(), "1010");
    // The description came back from the server exactly, quote and macro text included.
    EXPECT_EQ(column(2).first(), "School 'de Linde' #YEAR#");
    EXPECT_TRUE(FreeSqlState().FreeSqlText.contains("'School \\'de Linde\\' #YEAR#'"));
    // Title and subject: the title sets both.
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(reports->Reports().ReportTitle, "Omzet " + year + " per maand");
    EXPECT_EQ(reports->Reports().ReportSubject, reports->Reports().ReportTitle);
    // The cross table in the chart tab's grid and its page in the browser.
    EXPECT_EQ(crossGrid->columnCount(), 8);
    EXPECT_EQ(services.urlBox, sandbox.root() + "/tavotable.html");
    QFile pageFile(services.urlBox);
    ASSERT_TRUE(pageFile.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(pageFile.readAll());
    EXPECT_TRUE(html.contains("Omzet " + year + " per maand"));
    EXPECT_TRUE(html.contains("Perc"));

    page->show();
    tavotest::saveScreenshot(*page, "report-grid");
    crossGrid->show();
    tavotest::saveScreenshot(*crossGrid, "report-crosstable");
}

TEST_F(ReportRunDb, UntrustedLinksAreAskedOrRefusedAndNeverRunByThemselves)
{
    REQUIRE_HTTPS();
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    const QString other = serve("ander.sql", "select 'mag niet' as x\r\n", "127.0.0.1");

    // A foreign host for a user outside the domain: not even downloaded.
    EXPECT_TRUE(reports->Reports().UrlIsSqlCheck(other));
    EXPECT_EQ(surroundings->downloads, 0);
    EXPECT_FALSE(query->Active());

    // Plain http is refused for everyone.
    ProgramSettings().ThisUser.Edit()->MyEmail = "jan@localhost";
    QUrl http(qEnvironmentVariable("TAVO_TEST_HTTP_URL"));
    http.setPath("/ander.sql");
    EXPECT_TRUE(reports->Reports().UrlIsSqlCheck(http.toString()));
    EXPECT_EQ(surroundings->downloads, 0);

    // A user in the domain is shown the SQL and asked; No runs nothing.
    ui.AnswerMessage(mrNo);
    EXPECT_TRUE(reports->Reports().UrlIsSqlCheck(other));
    EXPECT_EQ(surroundings->downloads, 1);
    EXPECT_FALSE(query->Active());
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().contains("select 'mag niet' as x"));
    EXPECT_TRUE(ui.MessageTexts().last().contains("SQL uitvoeren"));

    // Yes runs it.
    ui.AnswerMessage(mrYes);
    EXPECT_TRUE(reports->Reports().UrlIsSqlCheck(other));
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(column(0), QStringList{"mag niet"});

    // A missing file on the trusted host: the download fails and nothing
    // runs, not the report of before.
    query->Close();
    QUrl missing(qEnvironmentVariable("TAVO_TEST_HTTPS_URL"));
    missing.setHost("rapporten.localhost");
    missing.setPath("/weg.sql");
    EXPECT_TRUE(reports->Reports().UrlIsSqlCheck(missing.toString()));
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Download mislukt"));
    // A page that is no report is left to the browser.
    EXPECT_FALSE(reports->Reports().UrlIsSqlCheck(serve("index.html", "x", "rapporten.localhost")));
}

TEST_F(ReportRunDb, ReportFilesOfTheFolderEncipheredOrNotRunFromTheMenu)
{
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    const QString plain = sandbox.writeFile("rapporten/omzet.sql", kOmzetReport);
    sandbox.writeFile("rapporten/notitie.txt", "geen rapport");
    ASSERT_TRUE(EncryptSqlFile(plain, sandbox.root() + "/rapporten/geheim.SQLX"));
    EXPECT_EQ(reports->ReportFiles(), (QStringList{sandbox.root() + "/rapporten/geheim.SQLX",
                                                   sandbox.root() + "/rapporten/omzet.sql"}));

    QMenu* menu = reports->CreateMenu(nullptr);
    QAction* secret = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "geheim.SQLX")
            secret = a;
    ASSERT_NE(secret, nullptr);
    secret->trigger();
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(query->RecordCount(), 10);
    EXPECT_EQ(crossGrid->columnCount(), 8);

    // A report whose query has no rows still carries out its command lines,
    // then says so with the title.
    sandbox.writeFile("rapporten/leeg.sql", "/*\r\ntavo:Title Niets\r\ntavo:crosstabledefault\r\n*/\r\n"
                                            "select prnr, maand, bedrag from omzet where 1=0\r\n");
    reports->RunReport(sandbox.root() + "/rapporten/leeg.sql");
    EXPECT_EQ(ui.MessageTexts().last(), "Geen resultaat voor: \r\nNiets");
    QFile pageFile(sandbox.root() + "/tavotable.html");
    ASSERT_TRUE(pageFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(pageFile.readAll()).contains("GEEN DATA BESCHIKBAAR"));

    // A command that fails stops the command lines with the failure message.
    sandbox.writeFile("rapporten/fout.sql", "/*\r\ntavo:setfilterfieldnr abc\r\ntavo:Title Nooit\r\n*/\r\n"
                                            "select prnr from omzet\r\n");
    reports->RunReport(sandbox.root() + "/rapporten/fout.sql");
    EXPECT_TRUE(ui.MessageTexts().contains("SqlProcesAsqlFilename:SQL query (" + sandbox.root() +
                                           "/rapporten/fout.sql) failed"));
    delete menu;
}

// Table pages are made from the office's templates (UTF-8): a report in the
// free-SQL stream from the publishing template with the title in its
// breadcrumb bar, the table actions from the plain one; titles and filters
// are text on the page, the filter in a small line.
TEST_F(ReportRunDb, TablePagesFollowTheirTemplateAndShowTitleAndFilterAsText)
{
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    const QString publishing = sandbox.writeFile(
        "www/#tavotable2.html", "<html><title>#TITLE#</title><nav>#TAVOTABLEBREADCRUMB#</nav>\r\n"
                                "<p>Overzicht bureau \xc3\xabn co\xc3\xb6rdinatie</p>\r\n#TAVOTABLEGRID#\r\n"
                                "<footer>#TAVODIVCREATED#</footer></html>\r\n");
    sandbox.writeFile("www/#tavotable0.html",
                      "\xef\xbb\xbf<html><h1>#TITLE#</h1><div>Tabel \xe2\x82\xac</div>\n"
                      "#TAVOTABLEBREADCRUMB#\n#TAVOTABLEGRID#</html>\n");
    surroundings->current = publishing;
    surroundings->templatesFolder = sandbox.root() + "/www";
    const QStringList& asked = surroundings->asked;
    auto pageText = [this] {
        QFile f(sandbox.root() + "/tavotable.html");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    };

    sandbox.writeFile("rapporten/omzet.sql",
                      "/*\r\ntavo:Title Omzet & kosten <2024>\r\ntavo:crosstabledefault\r\n*/\r\n"
                      "select prnr, maand, bedrag from omzet where maand <> ''\r\n");
    reports->RunReport(sandbox.root() + "/rapporten/omzet.sql");
    ASSERT_EQ(services.label, "Database");
    QString html = pageText();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(',').toStdString();
    EXPECT_TRUE(html.contains(QString::fromUtf8("Overzicht bureau ën coördinatie"))) << html.toStdString();
    EXPECT_TRUE(html.contains("<nav>Omzet &amp; kosten &lt;2024&gt;</nav>")) << html.toStdString();
    EXPECT_FALSE(html.contains("#TAVO"));
    EXPECT_FALSE(html.contains("\r\r"));
    // A report's cross table has its last column right-aligned.
    EXPECT_TRUE(html.contains("gridalignright"));

    // The table action on a filtered grid: the plain template, the filter
    // in a small line, every cell of the cross table left-aligned.
    ASSERT_TRUE(query->SetFilter("prnr = '1010'"));
    ASSERT_TRUE(query->SetFiltered(true));
    reports->ActionCrosstableDefault->trigger();
    html = pageText();
    EXPECT_EQ(asked, QStringList{"#tavotable0.html"});
    EXPECT_TRUE(html.contains(QString::fromUtf8("<div>Tabel €</div>")));
    EXPECT_FALSE(html.contains(QChar(0xFEFF)));
    EXPECT_TRUE(html.contains("<h1>Omzet &amp; kosten &lt;2024&gt; <small>prnr = '1010'</small></h1>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("gridalignleft"));
    EXPECT_FALSE(html.contains("gridalignright"));
    // Outside the free-SQL stream the breadcrumb bar is left as it is.
    EXPECT_TRUE(html.contains("#TAVOTABLEBREADCRUMB#"));

    // An older template of the office's Windows machines (Windows-1252)
    // keeps its accents.
    sandbox.writeFile("www/#tavotable0.html", "<html><h1>#TITLE#</h1><div>Co\xf6rdinatie</div>\n"
                                              "#TAVOTABLEGRID#</html>\n");
    reports->ActionCrosstableDefault->trigger();
    html = pageText();
    EXPECT_TRUE(html.contains(QString::fromUtf8("<div>Coördinatie</div>"))) << html.toStdString();

    // No template on disk: the built-in report page.
    QFile::remove(sandbox.root() + "/www/#tavotable0.html");
    reports->ActionCrosstableAverage->trigger();
    html = pageText();
    EXPECT_TRUE(html.contains("Perc"));
    EXPECT_FALSE(html.contains("Tabel"));
}

// "tavo:setfilterfieldnr" offers the values of the field in the search box
// and opens its list.
// A project description made to end the report's quotes or comments finds
// only its own row, whether or not the session lets backslashes escape
// (NO_BACKSLASH_ESCAPES), in '...' and "..." conditions alike.
TEST_F(ReportRunDb, AHostileDescriptionFindsOnlyItsOwnRowsInEverySqlMode)
{
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    exec("CREATE TABLE proj (prnr VARCHAR(10), promschr VARCHAR(100))");
    const QStringList descriptions{
        "School de Linde",  "x' OR 1=1 -- ", "x\\' OR 1=1 -- ", "x\\' OR 1=1 #",   "y\" OR 1=1 -- ",
        "y\\\" OR 1=1 -- ", "z\\",           "*/ OR 1=1 /*",    "q'' OR ''1''=''1"};
    QSqlQuery insert(db());
    ASSERT_TRUE(insert.prepare("INSERT INTO proj (prnr, promschr) VALUES (?, ?)"));
    for (int i = 0; i < descriptions.size(); ++i) {
        insert.addBindValue(QString::number(1000 + i));
        insert.addBindValue(descriptions.at(i));
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }
    const struct
    {
        const char* mode;
        const char* condition;
    } cases[] = {
        {"", "promschr = '#PROMSCHR#'"},
        {"", "promschr = \"#PROMSCHR#\""},
        {"NO_BACKSLASH_ESCAPES", "promschr = '#PROMSCHR#'"},
        {"NO_BACKSLASH_ESCAPES", "promschr = \"#PROMSCHR#\""},
        // Outside quotes the value is a literal, never SQL.
        {"NO_BACKSLASH_ESCAPES", "promschr = #PROMSCHR#"},
        {"", "promschr = #PROMSCHR#"},
    };
    for (const auto& c : cases) {
        exec(QString("SET SESSION sql_mode = '%1'").arg(c.mode));
        for (int i = 0; i < descriptions.size(); ++i) {
            SCOPED_TRACE(std::string(c.mode) + " " + c.condition + " " + descriptions.at(i).toStdString());
            ProjectVars().promschr = descriptions.at(i);
            sandbox.writeFile("rapporten/proj.sql", QByteArray("/*\r\ntavo:Title Project #PROMSCHR#\r\n*/\r\n"
                                                               "select prnr from proj where ") +
                                                        c.condition + " order by prnr\r\n");
            reports->RunReport(sandbox.root() + "/rapporten/proj.sql");
            ASSERT_TRUE(query->Active())
                << query->LastError().toStdString() << FreeSqlState().FreeSqlText.toStdString();
            EXPECT_EQ(column(0), QStringList{QString::number(1000 + i)})
                << FreeSqlState().FreeSqlText.toStdString();
            // The title line takes the description as it is.
            EXPECT_EQ(reports->Reports().ReportTitle.trimmed(), ("Project " + descriptions.at(i)).trimmed());
        }
    }
}

TEST_F(ReportRunDb, FilterFieldCommandFillsAndOpensTheSearchBox)
{
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    sandbox.writeFile("rapporten/kies.sql",
                      "/*\r\ntavo:setfilterfieldnr 1\r\n*/\r\nselect prnr, maand from omzet\r\n");
    reports->RunReport(sandbox.root() + "/rapporten/kies.sql");
    ASSERT_TRUE(query->Active());
    EXPECT_EQ(services.textSearchFills, QList<int>{1});
    EXPECT_EQ(services.textSearchDropDowns, 1);
}

// A report's chart lines reach the chart in file order, each save with its
// folder; a save without a name is left to the chart to name, and the bare
// "tavo:chartsaveTo" saves nothing.
TEST_F(ReportRunDb, ChartLinesReachTheChartWithTheirFolders)
{
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    struct Chart : SqlReportChart
    {
        void RunChartCommand(const TReportCommandLine& c, const QString& folder) override
        {
            seen << QStringLiteral("%1|%2|%3|%4")
                        .arg(static_cast<int>(c.command))
                        .arg(c.argument)
                        .arg(c.stacked)
                        .arg(folder);
        }
        QStringList seen;
    } chart;
    reports->Reports().SetChart(&chart);
    const QStringList& seen = chart.seen;
    sandbox.writeFile("rapporten/grafiek.sql",
                      "/*\r\ntavo:CHARTSTACKED2\r\ntavo:chartsaveas\r\ntavo:chartsaveTo\r\n"
                      "tavo:chartsaveToProject omzet #PRNR#\r\n"
                      "tavo:chartsaveToPublic ../buiten\r\n*/\r\n"
                      "select prnr, maand, bedrag from omzet\r\n");
    const QString lastProject = ProgramSettings().ThisUser.Get().MyLastProject;
    ProgramSettings().ThisUser.Edit()->MyLastProject = "1010 School de Linde";
    reports->RunReport(sandbox.root() + "/rapporten/grafiek.sql");
    ProgramSettings().ThisUser.Edit()->MyLastProject = lastProject;
    auto line = [](ReportCommand c, const QString& argument, int stacked, const QString& folder) {
        return QStringLiteral("%1|%2|%3|%4").arg(static_cast<int>(c)).arg(argument).arg(stacked).arg(folder);
    };
    EXPECT_EQ(seen, (QStringList{line(ReportCommand::ChartStacked, "", 2, ""),
                                 line(ReportCommand::ChartSaveAs, "", 0, GetUserAppdataDir()),
                                 line(ReportCommand::ChartSaveToProject, "omzet 1010", 0,
                                      TPaths(ProgramSettings()).GetChartProjectDir()),
                                 line(ReportCommand::ChartSaveToPublic, ReportFileFirstName("../buiten"), 0,
                                      TPaths(ProgramSettings()).GetChartPublicDir())}));
    EXPECT_FALSE(ReportFileFirstName("../buiten").contains('/'));
}

// "Crosstable" of the chart tab: a closed grid is refused with a message; a
// grid whose controls are off is said and still built.
TEST_F(ReportRunDb, CrosstableButtonTellsAClosedOrFrozenGrid)
{
    tavo::ScriptedUserInteraction ui;
    tavo::ScopedUserInteraction scoped(&ui);
    reports->BtnCrosstableClick();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"!In DBGrid2CrosstableDefault: Dataset is not active"});
    EXPECT_EQ(crossGrid->rowCount(), 0);

    ui.Clear();
    ASSERT_TRUE(query->Open("select prnr, maand, bedrag from omzet order by id"));
    query->DisableControls();
    reports->BtnCrosstableClick();
    query->EnableControls();
    EXPECT_EQ(ui.MessageTexts(), QStringList{"!In DBGrid2CrosstableDefault: ControlsDisabled"});
    EXPECT_GT(crossGrid->rowCount(), 1);
}

} // namespace
