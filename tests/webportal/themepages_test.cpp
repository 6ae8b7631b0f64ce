// Theme pages and feeds of a register on the test MariaDB: the page and feed
// names of the web menu, the table and its feed with hostile register text,
// the files queued under the documents' ids, the rows a build changes, and
// the feed of one addressee filtered with the client-side engine.

#include "webportal/rssfeeds.h"
#include "webportal/themepages.h"

#include "foundation/html.h"

#include "foundation/datasetexport.h"

#include "database/schemadatabasetest.h"
#include "ftppublisher/uploadlist.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "recordingrunreport.h"
#include "settings/documentfiles.h"
#include "settings/globals.h"
#include "support/htmlcheck.h"
#include "support/sandbox.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Reads a feed with Python's XML parser and checks what RSS 2.0 requires:
// the root "rss" of version 2.0, one channel with title, link and
// description, and every item with a title or a description. Prints the
// problems, then the items' titles and links, one per line.
const char* const kFeedChecker = R"PY(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
errors = []
if root.tag != 'rss' or root.get('version') != '2.0':
    errors.append('root %s %s' % (root.tag, root.get('version')))
channels = root.findall('channel')
if len(channels) != 1:
    errors.append('channels %d' % len(channels))
for c in channels:
    for name in ('title', 'link', 'description'):
        if c.find(name) is None:
            errors.append('channel without ' + name)
    for item in c.findall('item'):
        if item.find('title') is None and item.find('description') is None:
            errors.append('item without title and description')
for e in errors:
    print('ERROR ' + e)
for c in channels:
    print('TITLE ' + (c.findtext('title') or ''))
    for item in c.findall('item'):
        print('ITEM ' + (item.findtext('title') or '') + '|' + (item.findtext('link') or '') + '|' + (item.findtext('description') or ''))
)PY";

struct FeedCheck
{
    QStringList errors;
    QString title;
    QStringList items; // title|link|description
};

FeedCheck checkFeed(const QString& file)
{
    QProcess python;
    python.start("python3", {"-c", kFeedChecker, LocalPath(file)});
    python.waitForFinished(30000);
    FeedCheck check;
    if (python.exitCode() != 0)
        check.errors << "python: " + QString::fromUtf8(python.readAllStandardError());
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("ERROR "))
            check.errors << line.mid(6);
        else if (line.startsWith("TITLE "))
            check.title = line.mid(6);
        else if (line.startsWith("ITEM "))
            check.items << line.mid(5);
    }
    return check;
}

QStringList readLines(const QString& file)
{
    QFile in(LocalPath(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(in.readAll()).remove('\r').split('\n');
}

const QString web = "K:\\web\\";
const QString kHostileAddressee = "O'Brien & <Zn> \"B.V.\"";
const QString kHostileSubject = "<script>alert(1)</script> ]]> bestek";

class ThemePagesTest : public tavotest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramSettings().ThisUser.Edit()->Author = "PK";
        ProgramSettings().ThisUser.Edit()->MyLastProject = "1234 School";
        ProgramSettings().ThisCompany.Edit()->CompanyProjectNewsMail = "@nieuws.example";
        // Four letters of one project; three of the theme "Brieven".
        exec("INSERT INTO i_nrs (nummer, lt, prnr, p, s, aut, aan, datum, betr, thema) VALUES "
             "('000001', 'b', '1234', 'X', 'P', 'PK', '" +
             QString(kHostileAddressee).replace("'", "''") + "', '2024-03-05', '" + kHostileSubject +
             "', 'Brieven aan gemeente'),"
             "('000002', 'b', '1234', '-', 'D', 'PK', 'Gemeente', '2024-03-06', 'Intern', 'Brieven'),"
             "('000003', 'b', '1234', 'X', '', 'PK', 'Gemeente', '2024-03-07', 'Zonder bestand', 'brieven'),"
             "('000004', 'b', '1234', 'X', 'C', 'PK', 'Gemeente', '2024-03-08', 'Tekening', 'Tekeningen')");
        files["000001"] = {sandbox.writeFile("publ/1234i000001 brief.pdf", "%PDF-1.4\n"),
                           sandbox.writeFile("publ/1234i000001 brief.docx", "docx")};
        files["000002"] = {sandbox.writeFile("publ/1234i000002 intern.pdf", "%PDF-1.4\n")};
        files["000004"] = {sandbox.writeFile("publ/1234i000004 tekening.pdf", "%PDF-1.4\n")};

        query = std::make_unique<Dataset>(db());
        query->SetUpdateTableName("i_nrs");
        ASSERT_TRUE(query->Open("SELECT nummer, lt, prnr, p, s, aan, datum, betr, thema, pdate, docid, id "
                                "FROM i_nrs ORDER BY nummer"))
            << query->LastError().toStdString();
        query->FieldByName("nummer")->SetDisplayLabel("Nummer");
        query->FieldByName("aan")->SetDisplayLabel("Aan");
        query->FieldByName("betr")->SetDisplayLabel("Betreft");
        query->FieldByName("s")->SetDisplayLabel("S");

        run.query = query.get();
        run.tab = "Ingekomen";
        run.labelZoek = "Zoek";
        run.prnr = "1234";
        run.projectDescription = "School <de Es>";
        run.projectText = "1234 School";
        run.localWebFolder = "K:\\web\\";
        run.site = {"https://www.portal.example/", "1234", run.projectText};
        run.columns = {"Nummer", "Aan", "Betreft", "S"};
        run.upload = &upload;
        run.rssMaker =
            RssMakerOf(ProgramSettings().ThisUser.Get(), ProgramSettings().ThisCompany.Get(), run.prnr);
        run.recordFiles = [this] { return files.value(query->FieldByName("nummer")->AsString()); };

        // The web menu: the stream, its menus, the theme below them.
        auto* stream = new QStandardItem("Ingekomen");
        auto* docs = new QStandardItem("Documenten");
        docs->appendRow(new QStandardItem("Brieven"));
        stream->appendRow(docs);
        menu.appendRow(stream);
    }

    // One text per row of the register: every column, so any change shows.
    QStringList rowsNow()
    {
        return firstColumn("SELECT CONCAT_WS('|', nummer, p, s, aan, betr, thema, IFNULL(pdate, '-'), "
                           "IFNULL(docid, '-')) FROM i_nrs ORDER BY nummer");
    }
    QString checksum()
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec("CHECKSUM TABLE i_nrs") && q.next());
        return q.value(1).toString();
    }

    QStringList targets() const
    {
        QStringList list;
        for (const TUploadRow& row : upload.view.rows)
            list << row.target;
        return list;
    }

    tavotest::Sandbox sandbox;
    std::unique_ptr<Dataset> query;
    QMap<QString, QStringList> files;
    TUploadList upload;
    TThemePageRun run;
    QStandardItemModel menu;
};

} // namespace

TEST(ThemePageNames, PagesFeedsAndFolders)
{
    const struct
    {
        QString page, feed, folder;
    } cases[] = {
        {"documenten$brieven$index.html", "K:\\w\\documenten$brieven$rss.xml", "documenten/brieven/"},
        {"documenten$home.html", "", ""}, // a menu with children has no feed
        {"ingekomen$brieven$index.html", "K:\\w\\ingekomen$brieven$rss.xml", "ingekomen/brieven/"},
    };
    for (const auto& c : cases) {
        const TThemePageNames names = ThemePageNames("K:\\w\\", c.page);
        EXPECT_EQ(names.page, "K:\\w\\" + c.page);
        EXPECT_EQ(names.feed, c.feed) << c.page.toStdString();
        EXPECT_EQ(names.feedFolder, c.folder) << c.page.toStdString();
    }
    EXPECT_EQ(LegalisemenuHtmlFilename("Ingekomen", "Nieuwe Brieven"), "ingekomen$nieuwe_brieven$index.html");
    // A theme never leads out of the web folder.
    for (const QString theme : {"../../etc", "a/b\\c:d", ".."}) {
        const QString name = LegalisemenuHtmlFilename("Ingekomen", theme);
        EXPECT_FALSE(name.contains("..") || name.contains(QRegularExpression("[/\\\\:]")))
            << name.toStdString();
        EXPECT_TRUE(name.startsWith("ingekomen$") && name.endsWith("$index.html")) << name.toStdString();
    }
}

TEST(ThemePageColumns, PresetsPerStream)
{
    QStringList names;
    for (int i = 1; i <= 16; ++i)
        names << QString("f%1").arg(i);
    const struct
    {
        QString tab;
        QList<int> ticked; // 1-based positions
        int listed;
    } cases[] = {
        {"Ingekomen", {1, 2, 5, 8, 9, 10, 14}, 14},
        {"Tekeningen", {3, 4, 6, 7, 8, 9, 10, 11, 12}, 14},
        {"Acties", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 16},
        {"Projecten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 14},
    };
    for (const auto& c : cases) {
        const QList<TColumnPreset> presets = FormDBHtmlColumnPresets(c.tab, names);
        EXPECT_EQ(presets.size(), c.listed) << c.tab.toStdString();
        QStringList expected;
        for (int p : c.ticked)
            expected << QString("f%1").arg(p);
        EXPECT_EQ(TickedColumns(presets), expected) << c.tab.toStdString();
    }
}

TEST_F(ThemePagesTest, ThemePageAndFeedOfTheMenuEntryWithHostileText)
{
    const QString page = PublishThisThemeHtml(run, menu, "Brieven", true);
    ASSERT_EQ(page, web + "ingekomen$documenten$brieven$index.html");
    const QString feed = web + "ingekomen$documenten$brieven$rss.xml";
    const QStringList html = readLines(page);

    // Well-formed, with the register's text as text.
    const QList<tavotest::Parsed> parsed = tavotest::parseHtmlPages({html});
    EXPECT_TRUE(parsed[0].errors.isEmpty()) << parsed[0].errors.join('\n').toStdString();
    EXPECT_FALSE(parsed[0].tags.contains("script"));
    EXPECT_TRUE(parsed[0].text.contains(kHostileAddressee));
    EXPECT_TRUE(parsed[0].text.contains(kHostileSubject));
    // The title of the built-in page ends in "-": the feed folder ends in "/".
    EXPECT_TRUE(html.join('\n').contains("<title>Zoek: ingekomen-documenten-brieven-</title>"))
        << html.mid(0, 8).join('\n').toStdString();

    // Rows 1 and 3 (row 2 is "-", row 4 another theme); a row without files
    // has an empty files cell; head and foot have the files column.
    const QString text = html.join('\n');
    EXPECT_EQ(text.count("<tr class=\"statep\">"), 1);
    EXPECT_EQ(html.count("  <tr>"), 2); // row 3 (no status class) and the foot
    EXPECT_TRUE(text.contains("Zonder bestand"));
    EXPECT_FALSE(text.contains("Intern"));
    EXPECT_FALSE(text.contains("Tekening<"));
    EXPECT_TRUE(text.contains("<td>&nbsp;</td>"));
    EXPECT_EQ(text.count("<th>&nbsp;</th>"), 1);
    EXPECT_TRUE(text.contains("<tfoot>"));

    // The feed: RSS 2.0, one item for the letter with a .pdf and a .docx.
    const FeedCheck check = checkFeed(feed);
    EXPECT_TRUE(check.errors.isEmpty()) << check.errors.join('\n').toStdString();
    EXPECT_EQ(check.title, "Zoek: ingekomen-documenten-brieven-");
    ASSERT_EQ(check.items.size(), 1) << check.items.join('\n').toStdString();
    const QStringList item = check.items[0].split('|');
    query->Locate("nummer", "000001");
    const QString guid = GuidStrBare(query->FieldByName("docid")->AsString());
    ASSERT_EQ(guid.size(), 36);
    EXPECT_EQ(item[0], kHostileAddressee + " " + kHostileSubject + " d.d.2024-03-05 (.pdf)");
    EXPECT_EQ(item[1], "https://www.portal.example/1234/docs/" + guid + ".pdf");
    // The subject is text inside the description's HTML: a reader shows it,
    // never runs it.
    EXPECT_EQ(item[2], "Betreft " + HtmlEscape(kHostileSubject));
    EXPECT_FALSE(item[2].contains("<script"));

    // The page, the feed and the letter's two files under its id.
    EXPECT_EQ(targets(),
              QStringList({guid + ".pdf", guid + ".docx", "ingekomen/documenten/brieven/index.html",
                           "ingekomen/documenten/brieven/rss.xml"}));
    EXPECT_EQ(run.filesFound, 2);
}

TEST_F(ThemePagesTest, OnlyTheRowsWhoseFilesAreQueuedAreStamped)
{
    const QStringList before = rowsNow();
    PublishThisThemeHtml(run, menu, "Brieven", true);
    const QStringList after = rowsNow();
    ASSERT_EQ(after.size(), 4);
    // Row 1: publication date of today and a document id; the rest as it was.
    const QStringList first = after[0].split('|');
    EXPECT_EQ(first[6], QDate::currentDate().toString(Qt::ISODate));
    EXPECT_NE(first[7], "-");
    EXPECT_EQ(QStringList(first.mid(0, 6)), before[0].split('|').mid(0, 6));
    EXPECT_EQ(after.mid(1), before.mid(1));

    // A page that queues no record file changes no row: the theme of row 4
    // read from a stream that publishes no files, and a theme without rows.
    const QString sum = checksum();
    run.tab = "Acties";
    EXPECT_FALSE(PublishThisThemeHtml(run, menu, "Tekeningen", true).isEmpty());
    run.tab = "Ingekomen";
    EXPECT_FALSE(PublishThisThemeHtml(run, menu, "Bestaatniet", true).isEmpty());
    EXPECT_EQ(checksum(), sum);
}

// A record with nothing to publish gets its publish letter in upper case,
// posted; one whose files go keeps its letter as it is.
TEST_F(ThemePagesTest, ARowWithoutFilesGetsItsPublishLetterInUpperCase)
{
    exec("UPDATE i_nrs SET p = 'x' WHERE nummer IN ('000001', '000003')");
    ASSERT_TRUE(query->Refresh()) << query->LastError().toStdString();
    PublishThisThemeHtml(run, menu, "Brieven", true);
    EXPECT_EQ(firstColumn("SELECT CONCAT(nummer, ':', p) FROM i_nrs ORDER BY nummer"),
              QStringList({"000001:x", "000002:-", "000003:X", "000004:X"}));
}

TEST_F(ThemePagesTest, LastFirstReversesRowsAndItemsAndAThemeOffTheMenuIsStillPublished)
{
    exec("UPDATE i_nrs SET p = 'X', thema = 'Brieven' WHERE nummer = '000004'");
    ASSERT_TRUE(query->Refresh());
    tavotest::RecordingRunReport report;
    run.report = &report;
    const QStringList& status = report.status;
    run.tableFootEnabled = false;
    const QString page = PublishThisThemeHtml(run, QStandardItemModel(), "Brieven", false);
    EXPECT_EQ(page, web + "ingekomen$brieven$index.html");
    EXPECT_TRUE(status.contains("Ingekomen/[Brieven]: niet gevonden in webmenu (menuacces.txt)."));
    const QString text = readLines(page).join('\n');
    EXPECT_LT(text.indexOf("Tekening"), text.indexOf("Zonder bestand"));
    EXPECT_FALSE(text.contains("<tfoot>"));
    const FeedCheck check = checkFeed(web + "ingekomen$brieven$rss.xml");
    ASSERT_EQ(check.items.size(), 2);
    EXPECT_TRUE(check.items[0].startsWith("Gemeente Tekening"));
}

TEST_F(ThemePagesTest, AddresseeFeedFiltersAnApostropheAsData)
{
    exec("INSERT INTO i_nrs (nummer, lt, prnr, p, aan, datum, betr, thema) VALUES "
         "('000005', 'b', '1234', 'X', '" +
         QString(kHostileAddressee).replace("'", "''") +
         "', '2024-04-01', 'Tweede brief', 'Brieven'),"
         "('000006', 'b', '1234', 'X', 'O', '2024-04-02', 'Andere', 'Brieven')");
    files["000005"] = {sandbox.writeFile("publ/1234i000005.jpg", "jpg")};
    files["000006"] = {sandbox.writeFile("publ/1234i000006.pdf", "pdf")};
    ASSERT_TRUE(query->Refresh());
    ASSERT_TRUE(query->Locate("nummer", "000001"));
    TRssRowContext context;
    context.tab = "Ingekomen";
    context.feedFolder = "https://www.portal.example/1234";
    context.recordFiles = run.recordFiles;
    context.maker = run.rssMaker;
    QString error;
    const QString file = SortedRSS2Files(*query, context, "K:\\tmp", &error);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    EXPECT_EQ(query->RecordCount(), 2);
    const FeedCheck check = checkFeed(file);
    EXPECT_TRUE(check.errors.isEmpty()) << check.errors.join('\n').toStdString();
    ASSERT_EQ(check.items.size(), 2) << check.items.join('\n').toStdString();
    EXPECT_TRUE(check.items[0].contains("(.pdf)"));
    EXPECT_TRUE(check.items[1].contains("Tweede brief d.d.2024-04-01 (.jpg)"));
    // Another stream gives no feed.
    context.tab = "Acties";
    EXPECT_TRUE(SortedRSS2Files(*query, context, "K:\\tmp").isEmpty());
}

TEST_F(ThemePagesTest, ThemeFilterTakesQuotesAsData)
{
    exec("UPDATE i_nrs SET thema = 'Brief''s' WHERE nummer = '000003'");
    ASSERT_TRUE(query->Refresh());
    EXPECT_EQ(DBFilterSetToTheme(*query, "Ingekomen", "brief's"), 1);
    EXPECT_EQ(DBFilterSetToTheme(*query, "Ingekomen", "' OR 1=1 OR thema = '"), 0);
    EXPECT_EQ(DBFilterSetToTheme(*query, "Ingekomen", ""), 4);
    EXPECT_FALSE(query->Filtered());
    EXPECT_EQ(DatasetThemes(*query, "Ingekomen"), QStringList({"Brieven", "Brief's", "Tekeningen"}));
}

// The XML data file of every theme: one packet per theme holding exactly the
// theme's rows, a theme with a folder in its text stays one file in the web
// folder, every file is queued under its bare name, and the filter is off
// afterwards.
TEST_F(ThemePagesTest, AllThemesAsXmlDataFilesOneTheme)
{
    exec("UPDATE i_nrs SET thema = '../../Geheim x' WHERE nummer = '000004'");
    ASSERT_TRUE(query->Refresh());
    run.localWebFolder = "K:\\web\\new\\";
    tavotest::RecordingRunReport report;
    run.report = &report;
    const QStringList& log = report.log;
    const QStringList files = PublishAllThemesRSS(run);
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
    ASSERT_EQ(files.size(), 2) << files.join('\n').toStdString();
    EXPECT_EQ(LegalisemenuXMLFilename("Ingekomen", "Brieven 2"), "ingekomen_brieven_2.xml");
    EXPECT_EQ(targets(), QStringList({"ingekomen_brieven.xml", "ingekomen_.geheim.xml"}));
    QMap<QString, QStringList> rowsOf;
    for (const QString& file : files) {
        EXPECT_EQ(QFileInfo(LocalPath(file)).absolutePath(),
                  QFileInfo(LocalPath(run.localWebFolder + "x")).absolutePath());
        DataPacket packet;
        QString error;
        ASSERT_TRUE(LoadDataPacket(file, packet, &error)) << error.toStdString();
        int nummer = -1;
        for (int i = 0; i < packet.fields.size(); ++i)
            if (packet.fields[i].name == "nummer")
                nummer = i;
        ASSERT_GE(nummer, 0);
        for (const QVariantList& row : packet.rows)
            rowsOf[QFileInfo(LocalPath(file)).fileName()] << row[nummer].toString();
    }
    EXPECT_EQ(rowsOf["ingekomen_brieven.xml"], QStringList({"000001", "000002", "000003"}));
    EXPECT_EQ(rowsOf["ingekomen_.geheim.xml"], QStringList({"000004"}));
    EXPECT_FALSE(query->Filtered());
    EXPECT_EQ(query->RecordCount(), 4);
}
