/*
 * Follows a printed report from its XML template to the pages. ReadReportTemplate turns the XML
 * into pages, bands and objects in millimetres, PrepareReport lays these out with a dataset and
 * variables, and ExpandReportText fills the bracketed expressions; the first tests check these
 * without a database, also on damaged input. The PrintReportsDb tests then run TPrintReports on 60
 * rows of hours, where a run either adds its pages to the prepared report or replaces them. The
 * results are read back as page texts, as a PDF through Poppler, or in the preview dialog.
 */
#include "database/printreport_ui.h"
#include "database/printtemplate.h"
#include "database/sqlreport.h"
#include "foundation/formatsettings.h"
#include "platform/dataset.h"
#include "platform/localpath.h"
#include "platform/userinteraction.h"
#include "settings/globals.h"

#include "schemadatabasetest.h"
#include "streamquery_fake.h"
#include "support/sandbox.h"
#include "support/screenshot.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QRandomGenerator>

using namespace tavo;

namespace {

// A list of hours: title and page numbers in the page header, column
// titles, one row per record, a footer with the date.
QByteArray hoursTemplate(double dataHeightPx = 18.9)
{
    // Template sizes are in pixels of 96 to the inch, so the default data height of 18.9 is 5 mm.
    // On A4 with 10 mm margins 277 mm is left; the header of 60 px (15.9 mm) and the footer of 22
    // px (5.8 mm) leave about 255 mm, which is 51 rows. The height is spliced in between two
    // literals so that tests can change how many rows fit. The memos use both ways to name a
    // field, with and without angle brackets.
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="6.0" ReportOptions.Name="Uren">
  <Datasets><item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/></Datasets>
  <Variables>
    <item Name=" Heading"/>
    <item Name="Titel" Value="'Titel'"/>
    <item Name="Onderwerp" Value="'Onderwerp'"/>
  </Variables>
  <TfrxDataPage Name="Data" Height="1000" Width="1000"/>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxPageHeader Name="PageHeader1" Height="60" Top="18" Width="718">
      <TfrxMemoView Name="Memo1" Left="0" Top="0" Width="500" Height="24" Font.Height="-19" Font.Name="Arial" Font.Style="1" Text="[Titel]"/>
      <TfrxMemoView Name="Memo2" Left="0" Top="26" Width="500" Height="18" Text="[Onderwerp]"/>
      <TfrxMemoView Name="Memo3" Left="560" Top="0" Width="150" Height="18" HAlign="haRight" Text="Pagina [Page#] van [TotalPages#]"/>
      <TfrxLineView Name="Line1" Left="0" Top="56" Width="718" Height="0" Frame.Typ="4"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="MasterData1" Height=")") +
           QByteArray::number(dataHeightPx) + R"(" Top="120" Width="718" DataSet="frxDBDataset1" RowCount="0">
      <TfrxMemoView Name="MemoNr" Left="0" Top="0" Width="80" Height="18" Text="[frxDBDataset1.&#34;prnr&#34;]"/>
      <TfrxMemoView Name="MemoOms" Left="90" Top="0" Width="400" Height="18" Text="[&#60;frxDBDataset1.&#34;omschrijving&#34;&#62;] #[Line#]"/>
      <TfrxMemoView Name="MemoUren" Left="500" Top="0" Width="100" Height="18" HAlign="haRight" Text="[frxDBDataset1.&#34;uren&#34;]"/>
    </TfrxMasterData>
    <TfrxPageFooter Name="PageFooter1" Height="22" Top="300" Width="718">
      <TfrxMemoView Name="MemoVoet" Left="0" Top="2" Width="400" Height="18" Text="Einde pagina [Page#]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>
)";
}

// Each expected value below is the template's value converted: pixels to millimetres, font pixels
// to points, colour numbers to ARGB, and style and frame numbers to flags. The summary band is
// written before the title band to show that the reader sorts them.
TEST(PrintTemplate, ReaderTakesPagesBandsObjectsAndVariables)
{
    const QByteArray xml = QByteArray(R"(<?xml version="1.0"?>
<TfrxReport>
  <Variables><item Name=" Heading"/><item Name="Titel" Value="'T'"/></Variables>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" Orientation="poLandscape" LeftMargin="15">
    <TfrxReportSummary Name="S" Top="400" Height="20"/>
    <TfrxReportTitle Name="R" Top="10" Height="37.795">
      <TfrxMemoView Name="M" Left="37.795" Top="0" Width="75.59" Height="18" Font.Height="-16" Font.Style="3" Font.Color="255" HAlign="haCenter" VAlign="vaCenter" Frame.Typ="15" Color="16777215" Text="a&#13;&#10;b"/>
      <TfrxPictureView Name="Logo" Left="0" Top="0" Width="50" Height="50"/>
      <TfrxBarCodeView Name="Code" Text="123"/>
    </TfrxReportTitle>
  </TfrxReportPage>
</TfrxReport>)");
    TReportTemplate t;
    QString error;
    ASSERT_TRUE(ReadReportTemplate(xml, t, &error)) << error.toStdString();
    ASSERT_EQ(t.pages.size(), 1);
    const TReportPageTemplate& page = t.pages.first();
    // The width and height in the template are those of upright paper, 210 by 297; poLandscape
    // swaps them.
    EXPECT_EQ(page.paper, QSizeF(297, 210)); // landscape
    EXPECT_EQ(page.left, 15);
    ASSERT_EQ(page.bands.size(), 2);
    // Bands in designer order (by their top).
    EXPECT_EQ(page.bands[0].kind, TReportBandKind::ReportTitle);
    EXPECT_EQ(page.bands[1].kind, TReportBandKind::ReportSummary);
    // 37.795 px * 25.4 / 96 = 10.0 mm; in the same way the memo's 75.59 px gives 20 mm.
    EXPECT_NEAR(page.bands[0].height, 10.0, 0.01);
    ASSERT_EQ(page.bands[0].objects.size(), 3);
    const TReportObject& m = page.bands[0].objects[0];
    EXPECT_NEAR(m.rect.left(), 10.0, 0.01);
    EXPECT_NEAR(m.rect.width(), 20.0, 0.01);
    // The line break is written as character references, which XML keeps in an attribute; a
    // literal line break there would be turned into blanks.
    EXPECT_EQ(m.text, "a\r\nb");
    // A negative Font.Height is a size in pixels: 16 * 72 / 96 = 12 points.
    EXPECT_DOUBLE_EQ(m.font.size, 12.0);
    // Font.Style is a set of bits: 3 is 1 for bold plus 2 for italic, without the 4 for underline.
    EXPECT_TRUE(m.font.bold && m.font.italic && !m.font.underline);
    EXPECT_EQ(m.font.color, 0xffff0000u); // BGR 255 is red
    EXPECT_EQ(m.align, Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_TRUE(m.frame);
    // 16777215 is 0xffffff, white in either byte order, with full opacity added in front.
    EXPECT_EQ(m.fill, 0xffffffffu);
    // Unknown objects stay, drawn as their text (or name).
    EXPECT_EQ(page.bands[0].objects[1].kind, TReportObjectKind::Unknown);
    EXPECT_EQ(page.bands[0].objects[1].text, "Logo");
    EXPECT_EQ(page.bands[0].objects[2].text, "123");
    // The names come sorted: the picture stands before the bar code in the XML but after it in
    // this list.
    EXPECT_EQ(t.unknownClasses, (QStringList{"TfrxBarCodeView", "TfrxPictureView"}));
    // Names are found whatever their case. " Heading" has no value and starts with a blank: it is
    // a caption in the variable list, not a variable.
    EXPECT_TRUE(t.HasVariable("titel"));
    EXPECT_FALSE(t.HasVariable("Onderwerp"));
    EXPECT_FALSE(t.HasVariable(" Heading"));

    TPreparedReport prepared;
    // Without a dataset the title and summary still print once, on a single page. PageText joins
    // the object texts with line breaks, and the picture, having no text, gives its name.
    EXPECT_EQ(PrepareReport(t, nullptr, {{"Titel", "x"}}, prepared), 1);
    EXPECT_EQ(prepared.PageText(0), "a\r\nb\nLogo\n123");
}

// Each case must fail with its own reason, from text that is no XML at all to elements nested 100
// deep. A document type declaration is refused as such, before its entities can play a part.
TEST(PrintTemplate, TextThatIsNoTemplateIsRefusedWithAReason)
{
    const struct
    {
        const char* name;
        QByteArray xml;
        // Part of the expected message; the rest, such as the parser's own words, is left open.
        const char* reason;
    } cases[] = {
        {"empty", "", "onleesbaar"},
        {"other root", "<html><body/></html>", "Geen rapportsjabloon (html)"},
        {"truncated", "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData", "onleesbaar"},
        {"dtd", "<!DOCTYPE TfrxReport [<!ENTITY x \"y\">]><TfrxReport/>", "DTD"},
        {"deep",
         QByteArray("<TfrxReport>") + QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100) +
             "</TfrxReport>",
         "te diep"},
    };
    for (const auto& c : cases) {
        TReportTemplate t;
        // Something left from an earlier read: a failed read must empty the template, so that a
        // caller cannot go on with half old and half new contents.
        t.variables.insert("stale", "x");
        QString error;
        EXPECT_FALSE(ReadReportTemplate(c.xml, t, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.reason)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(t.pages.isEmpty() && t.variables.isEmpty()) << c.name;
    }
    TReportTemplate t;
    QString error;
    EXPECT_FALSE(LoadReportTemplate("/nonexistent/x.fr3", t, &error));
    // The message starts with the path, so the user sees which template could not be read.
    EXPECT_TRUE(error.startsWith("/nonexistent/x.fr3")) << error.toStdString();
}

// Shows which brackets are replaced and which stay as text. Variable names match without regard to
// case or blanks around them, a quoted text loses its quotes, and a dataset field without a
// dataset becomes empty. What cannot be worked out here, such as the SUM, an unclosed bracket or a
// doubled one, is left exactly as written.
TEST(PrintTemplate, ExpressionsInBracketsTakeVariablesPageMarksAndLeaveTheRest)
{
    // The second value has brackets and a quote of its own: a value put in must not be expanded
    // again.
    const QHash<QString, QString> vars{{"Titel", "Uren 2024"}, {"Onderwerp", "it's [nested]"}};
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[Titel]", "Uren 2024"},
        {"[ titel ] / [<Onderwerp>]", "Uren 2024 / it's [nested]"},
        {"['quoted ''text''']", "quoted 'text'"},
        {"Regel [Line#]", "Regel 7"},
        {"[SUM(<ds.\"uren\">,MasterData1)]", "[SUM(<ds.\"uren\">,MasterData1)]"},
        {"[frxDBDataset1.\"prnr\"]", ""}, // no data: empty
        {"open [Titel", "open [Titel"},
        {"[[Titel]]", "[[Titel]]"},
        {"", ""},
    };
    // The last argument is the line number, which [Line#] shows as 7.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandReportText(QString::fromUtf8(c.text), nullptr, vars, 7),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// Random bytes, every cut of a good template and random damage to it: the
// reader answers true or false and never crashes; whatever it accepts can be
// laid out.
TEST(PrintTemplate, FuzzedAndTruncatedTemplatesNeverCrashTheReaderOrTheLayout)
{
    // A fixed seed gives the same inputs on every run, so a failure can be repeated.
    QRandomGenerator rng(20241217);
    const QByteArray good = hoursTemplate();
    int accepted = 0;
    // Holds the agreement with the reader for one input: either it accepts, and the layout must
    // then finish with a page count that matches and stays small, or it refuses and gives a
    // reason.
    auto check = [&](const QByteArray& xml) {
        TReportTemplate t;
        QString error;
        if (ReadReportTemplate(xml, t, &error)) {
            ++accepted;
            TPreparedReport prepared;
            const int pages = PrepareReport(t, nullptr, {{"Titel", "x"}}, prepared);
            EXPECT_EQ(pages, prepared.PageCount());
            // There are no rows here, so a page template may give at most two pages; without this
            // bound a damaged height could make the layout run on. An accepted template without
            // pages counts as one.
            EXPECT_LE(pages, 2 * std::max<qsizetype>(1, t.pages.size()));
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    };
    // Noise alone mostly fails at the first byte, so each sample is also tried behind a valid root
    // tag to get deeper into the reader.
    for (int i = 0; i < 300; ++i) {
        QByteArray noise(static_cast<int>(rng.bounded(400)), Qt::Uninitialized);
        for (char& ch : noise)
            ch = static_cast<char>(rng.bounded(256));
        check(noise);
        check("<TfrxReport>" + noise);
    }
    // Runs up to and including the full size, so the undamaged template is the last one tried.
    for (int cut = 0; cut <= good.size(); ++cut)
        check(good.left(cut));
    // Characters that mean something in XML or in the template's names, so a replaced byte is more
    // likely to give another valid tag or number than plain nonsense.
    const QByteArray alphabet = "<>/\"'=&#;[] \n0123456789-.abTfrxReportPageMasterDataMemoViewHeight";
    for (int i = 0; i < 2000; ++i) {
        QByteArray damaged = good;
        const int edits = 1 + static_cast<int>(rng.bounded(8));
        for (int e = 0; e < edits; ++e) {
            // The text cannot run empty: at most 8 edits take away at most 19 bytes each, 152 in
            // all, far less than the template's size. So the bound is above 0 here.
            const int at = static_cast<int>(rng.bounded(damaged.size()));
            switch (rng.bounded(3)) {
            case 0:
                damaged[at] = alphabet.at(static_cast<int>(rng.bounded(alphabet.size())));
                break;
            case 1:
                damaged.remove(at, static_cast<int>(rng.bounded(20)));
                break;
            default:
                // Copies up to 30 bytes from elsewhere in the same text, which gives repeated tags
                // and attributes.
                damaged.insert(at, damaged.mid(static_cast<int>(rng.bounded(damaged.size())), 30));
            }
        }
        check(damaged);
    }
    // If everything were refused, the layout would not have been tried at all and the test would
    // prove little.
    EXPECT_GT(accepted, 0);
}

// Huge or negative sizes are held within the paper: a band taller than
// the page takes one page per row, never an endless run.
TEST(PrintTemplate, BandsTallerThanThePageTakeOnePageEach)
{
    TReportTemplate t;
    // QByteArray::number writes this height as "1e+09", so the reader also meets a number with an
    // exponent.
    ASSERT_TRUE(ReadReportTemplate(hoursTemplate(1e9), t));
    TPreparedReport prepared;
    EXPECT_EQ(PrepareReport(t, nullptr, {}, prepared), 1);
}

// ---- against the test database ----

class PrintReportsDb : public tavotest::SchemaDatabaseTest
{
protected:
    // Builds the table, the templates folder and the objects under test. TPrintReports comes last,
    // because it is given the window whose rows must already point at the open dataset.
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or failure in the base SetUp does not stop this function by itself; without a
        // database the statements below could not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        ResetFormatSettings();
        exec("CREATE TABLE uren (id INT AUTO_INCREMENT PRIMARY KEY, prnr VARCHAR(10), project VARCHAR(40), "
             "omschrijving VARCHAR(60), uren DECIMAL(6,2))");
        // 40 rows of 1010 and 20 of 2020; at 5 mm a row, 51 rows fit a page.
        QStringList rows;
        // The row number is padded to three digits, so that "Regel 004" cannot be found inside
        // "Regel 040". The doubled quotes are SQL for single ones: the stored project reads 1010
        // Woonhuis 'De Linde'.
        for (int i = 1; i <= 60; ++i)
            rows << QStringLiteral("('%1','%2','Regel %3',%4)")
                        .arg(i <= 40 ? "1010" : "2020",
                             i <= 40 ? "1010 Woonhuis ''De Linde''" : "2020 Kantoor")
                        .arg(i, 3, 10, QLatin1Char('0'))
                        .arg(i % 8);
        exec("INSERT INTO uren (prnr, project, omschrijving, uren) VALUES " + rows.join(','));
        // The folder in which a bare template name such as "Projecten" is looked up.
        ProgramSettings().ThisSystem.Edit()->TemplatesRoot = sandbox.tavodrive() + "/Templates";
        templateFile = sandbox.writeFile("Tavodrive/Templates/uren.fr3", hoursTemplate());
        sandbox.writeFile("Tavodrive/Templates/Projecten.fr3", hoursTemplate());
        data = std::make_unique<Dataset>(db());
        ASSERT_TRUE(data->Open("select prnr, project, omschrijving, uren from uren order by id"));
        services.label = "Database";
        printWindow.rows = data.get();
        print = std::make_unique<TPrintReports>(services.Parts(), reports, printWindow);
    }

    // Number of pages of a PDF, or -1 when it cannot be opened or needs a password. With texts
    // given, the text of each page is appended to it, without emptying it first.
    static int pdfPages(const QString& file, QStringList* texts = nullptr)
    {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
        if (!doc || doc->isLocked())
            return -1;
        // A null texts ends the loop before it starts; an empty rectangle asks Poppler for the
        // text of the whole page.
        for (int p = 0; texts && p < doc->numPages(); ++p)
            *texts << doc->page(p)->text(QRectF());
        return doc->numPages();
    }

    // The order of these members matters: reports is built from services, and since members are
    // destroyed in reverse order, print goes before the window, the dataset and the reports it was
    // given.
    tavotest::Sandbox sandbox;
    tavotest::FakeStreamServices services;
    TSqlReports reports{services.Parts()};
    std::unique_ptr<Dataset> data;
    // The window the reports run in: the test's rows and dialog parent, no
    // mail.
    struct Window : PrintReportWindow
    {
        Dataset* GridDataset() const override { return rows; }
        QWidget* DialogParent() const override { return parent; }
        // Refuses every mail with a reason. It writes to error without a check, so the caller has
        // to pass a place for the text.
        bool MailReport(const QString&, const QString&, QString* error) override
        {
            *error = "Mailen is hier niet beschikbaar";
            return false;
        }
        // Not owned: points to the dataset the fixture holds in data.
        Dataset* rows = nullptr;
        QWidget* parent = nullptr;
    } printWindow;
    std::unique_ptr<TPrintReports> print;
    QString templateFile;
};

TEST_F(PrintReportsDb, ThreePageReportOfTheRowsWrittenAsPdf)
{
    // A taller data band: 60 rows over three pages.
    sandbox.writeFile("Tavodrive/Templates/uren3.fr3", hoursTemplate(37.8));
    reports.ReportTitle = "Urenoverzicht";
    reports.ReportSubject = "Alle projecten";
    ASSERT_TRUE(print->ReportAppend(sandbox.tavodrive() + "/Templates/uren3.fr3", true));
    // A band of 37.8 px is 10 mm, so the 255 mm between header and footer holds 25 rows: 60 rows
    // make pages of 25, 25 and 10.
    ASSERT_EQ(print->PageCount(), 3);
    EXPECT_TRUE(services.statusHistory.contains(
        QStringLiteral("Rapport aangevuld met %1 tot 3 pagina's,:").arg(print->CurrentTemplate())));

    const QString pdf = sandbox.root() + "/uren.pdf";
    QString error;
    ASSERT_TRUE(ExportPreparedPdf(print->Prepared(), pdf, &error)) << error.toStdString();
    QStringList texts;
    ASSERT_EQ(pdfPages(pdf, &texts), 3);
    // The title and subject set on reports reach the page as the variables Titel and Onderwerp.
    // "van 3" on the first page shows that the total is known before that page's text is filled
    // in.
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(texts[p].contains("Urenoverzicht")) << p;
        EXPECT_TRUE(texts[p].contains("Alle projecten")) << p;
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Pagina %1 van 3").arg(p + 1)))
            << texts[p].toStdString();
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Einde pagina %1").arg(p + 1))) << p;
    }
    EXPECT_TRUE(texts[0].contains("Regel 001 #1"));
    EXPECT_FALSE(texts[0].contains("Regel 060"));
    // The line number goes on over the pages: row 60 is #60, not the tenth line of its page.
    EXPECT_TRUE(texts[2].contains("Regel 060 #60"));
    EXPECT_TRUE(texts[2].contains("2020"));
    // Each row once, in order, over the pages.
    int row = 0;
    // Goes through the pages in order and counts each row number found. A row left out, or printed
    // again on the next page, breaks the count: were row 25 also on the second page, 25 would be
    // compared with 26.
    for (int p = 0; p < 3; ++p)
        for (int r = 1; r <= 60; ++r)
            if (texts[p].contains(QStringLiteral("Regel %1 ").arg(r, 3, 10, QLatin1Char('0')))) {
                EXPECT_EQ(r, ++row) << "page " << p;
            }
    EXPECT_EQ(row, 60);
    // The grid keeps its position.
    EXPECT_FALSE(data->ControlsDisabled());
}

// The second argument of ReportAppend tells whether the pages already there are dropped first. Two
// runs with false give 2 + 2 pages, and a run with true brings it back to 2.
TEST_F(PrintReportsDb, AppendAddsThePagesOfEachRunAndResetEmptiesThem)
{
    ASSERT_TRUE(print->ReportAppend(templateFile, false));
    const int once = print->PageCount();
    ASSERT_EQ(once, 2); // 60 rows at 51 a page
    print->ReportAppend(templateFile, false);
    EXPECT_EQ(print->PageCount(), 2 * once);
    // Page numbers count within each run.
    EXPECT_TRUE(print->Prepared().PageText(2).contains("Pagina 1 van 2"));
    const QString pdf = sandbox.root() + "/twice.pdf";
    ASSERT_TRUE(ExportPreparedPdf(print->Prepared(), pdf));
    EXPECT_EQ(pdfPages(pdf), 4);
    // Clearing replaces.
    print->ReportAppend(templateFile, true);
    EXPECT_EQ(print->PageCount(), once);

    ScriptedUserInteraction ui;
    // Declared after ui, so the scope ends before the scripted answers it points to are destroyed.
    ScopedUserInteraction scope(&ui);
    // Two answers for two resets: the first "no" must leave the 2 pages, the "yes" after it
    // empties the report.
    ui.AnswerMessage(mrNo).AnswerMessage(mrYes);
    print->ReportReset(true);
    EXPECT_EQ(print->PageCount(), once);
    print->ReportReset(true);
    EXPECT_EQ(print->PageCount(), 0);
    EXPECT_EQ(ui.MessageTexts(),
              (QStringList{"Rapport bevat 2 pagina's\rwissen ?", "Rapport bevat 2 pagina's\rwissen ?"}));
}

// The argument is a field name, a blank and the template's path. For each value of the field the
// rows are filtered on that value and one report run is added, with the project as its title.
TEST_F(PrintReportsDb, ForeachRunsOnceForEveryProjectTheFirstIncluded)
{
    print->ReportForeach("prnr " + templateFile);
    // 40 rows of 1010 fill one page, 20 of 2020 another.
    ASSERT_EQ(print->PageCount(), 2);
    EXPECT_TRUE(services.statusHistory.contains("Aanmaken rapport(1010)..."));
    EXPECT_TRUE(services.statusHistory.contains("Aanmaken rapport(2020)..."));
    EXPECT_TRUE(services.statusHistory.contains("Processing : (prnr='1010')..."));
    const QString first = print->Prepared().PageText(0);
    const QString second = print->Prepared().PageText(1);
    // The title is the row's project with its quotes removed.
    EXPECT_TRUE(first.startsWith("1010 Woonhuis De Linde")) << first.toStdString();
    // Row 40 is the last of 1010 and row 41 the first of 2020, so these two checks show that the
    // filter splits the rows exactly there.
    EXPECT_TRUE(first.contains("Regel 040") && !first.contains("Regel 041"));
    EXPECT_TRUE(second.startsWith("2020 Kantoor"));
    EXPECT_TRUE(second.contains("Regel 041") && second.contains("Regel 060"));
    // The grid is unfiltered again.
    EXPECT_FALSE(data->Filtered());
    EXPECT_TRUE(data->Filter().isEmpty());
    // All rows are visible again; a filter left behind would show 40 or 20.
    EXPECT_EQ(data->RecordCount(), 60);
    EXPECT_FALSE(data->ControlsDisabled());
}

// Three ways a report can fail, each with a message of its own. The page count is taken after one
// good run, so a failure that emptied or added pages would show.
TEST_F(PrintReportsDb, MissingTemplateOrRowsAreReportedAndLeaveThePagesAlone)
{
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    print->ReportAppend(templateFile, false);
    const int pages = print->PageCount();

    // A name in the templates folder that is not there.
    print->ReportSetTemplate("bestaatniet");
    // The name that was not found must not replace the template in use, so the next run still has
    // one that works.
    EXPECT_EQ(print->CurrentTemplate(), templateFile);
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Sjabloon: ")) << ui.MessageTexts().last().toStdString();
    EXPECT_TRUE(ui.MessageTexts().last().endsWith("bestaatniet.fr3 niet gevonden"));

    // A broken template: the failure shown, the pages untouched.
    const QString broken = sandbox.writeFile("Tavodrive/Templates/kapot.fr3", "<TfrxReport><TfrxReportPage");
    print->ReportAppend(broken, false);
    EXPECT_EQ(print->PageCount(), pages);
    EXPECT_TRUE(ui.MessageTexts().last().startsWith(broken + " Failed"));

    // No rows.
    ASSERT_TRUE(data->Open("select prnr, project, omschrijving, uren from uren where 1=0"));
    // The same dataset was opened again with a query that gives no rows, so the window still
    // points at it and the run finds it empty.
    print->ReportAppend(templateFile, false);
    EXPECT_EQ(ui.MessageTexts().last(), "Geen data beschikbaar, rapport pagina niet gemaakt");
    EXPECT_EQ(print->PageCount(), pages);
}

// The test sets neither title nor subject: choosing the template has to take both from the stream,
// the label as title and today's date as subject.
TEST_F(PrintReportsDb, StreamTemplateAndSubjectInTheProjectsStream)
{
    services.label = "Projecten";
    print->ReportSetTemplate("Projecten");
    // The current template may be held as a drive path, so it goes through LocalPath before it is
    // compared with a path in the sandbox.
    EXPECT_EQ(LocalPath(print->CurrentTemplate()), sandbox.tavodrive() + "/Templates/Projecten.fr3");
    EXPECT_EQ(reports.ReportTitle, "Projecten");
    EXPECT_EQ(reports.ReportSubject, "Datum: " + DateToStr(TDateTime::today()));
    EXPECT_EQ(services.status, QStringLiteral("Rapport:%1, bevat: 0 pagina's").arg(print->CurrentTemplate()));
    // An empty name means the template chosen above.
    print->ReportAppend(QString(), false);
    EXPECT_TRUE(print->Prepared().PageText(0).startsWith("Projecten\nDatum: "));
}

// Groups by project: a header when the project changes, a footer with the
// group's last row and its sums, and the report's total at the end.
TEST_F(PrintReportsDb, GroupFootersAndSummaryAddUpTheirRows)
{
    // The literal has the delimiter x because the template itself contains a closing bracket
    // followed by a quote, after "regels", which would end a plain raw string. The two sums differ
    // in spelling on purpose of coverage: one with quoted field and band name, one in small
    // letters without either.
    const QByteArray xml = R"x(<TfrxReport><TfrxReportPage Name="P">
  <TfrxGroupHeader Name="G" Top="10" Height="20" Condition="frxDBDataset1.&#34;prnr&#34;">
    <TfrxMemoView Name="GH" Width="300" Height="18" Text="Project [frxDBDataset1.&#34;prnr&#34;]"/>
  </TfrxGroupHeader>
  <TfrxMasterData Name="MasterData1" Top="40" Height="10"><TfrxMemoView Name="R" Width="10" Height="9" Text=""/></TfrxMasterData>
  <TfrxGroupFooter Name="GF" Top="60" Height="20">
    <TfrxMemoView Name="GT" Width="600" Height="18" Text="Totaal [frxDBDataset1.&#34;prnr&#34;]: [SUM(&#60;frxDBDataset1.&#34;uren&#34;&#62;,MasterData1)] ([COUNT(MasterData1)] regels)"/>
  </TfrxGroupFooter>
  <TfrxReportSummary Name="S" Top="90" Height="20">
    <TfrxMemoView Name="ST" Width="600" Height="18" Text="Alles: [sum(frxDBDataset1.uren)]"/>
  </TfrxReportSummary>
</TfrxReportPage></TfrxReport>)x";
    const QString file = sandbox.writeFile("Tavodrive/Templates/groepen.fr3", xml);
    print->ReportAppend(file, true);
    QStringList texts;
    // The data band's memo has no text, so after dropping empty parts only group and summary lines
    // remain. Eight rows in a run add up to 28, so rows 1 to 40 give 5 * 28 = 140. Rows 41 to 56
    // give 56 and rows 57 to 60 add 1 + 2 + 3 + 4, together 66. The whole is 206.
    for (int p = 0; p < print->PageCount(); ++p)
        texts << print->Prepared().PageText(p).split('\n', Qt::SkipEmptyParts);
    // Hours are i mod 8 for rows 1..40 (1010) and 41..60 (2020).
    EXPECT_EQ(texts, (QStringList{"Project 1010", "Totaal 1010: 140 (40 regels)", "Project 2020",
                                  "Totaal 2020: 66 (20 regels)", "Alles: 206"}));
}

// The expert commands: "Report Simple" runs the main template and replaces
// the pages, "ReportCrossTab" adds the hours report; a missing template is
// said and leaves the pages alone.
TEST_F(PrintReportsDb, ReportSimpleReplacesAndReportCrossTabAddsPages)
{
    ScriptedUserInteraction ui;
    ScopedUserInteraction scope(&ui);
    QWidget window;
    // Gives the commands a parent, so that the dialogs they open are children of window and can be
    // found and closed at the end.
    printWindow.parent = &window;
    // The template is not in the folder yet, so this first call must end with a message and
    // without pages.
    print->ReportQueryTavoCrossTab();
    EXPECT_EQ(print->PageCount(), 0);
    ASSERT_FALSE(ui.MessageTexts().isEmpty());
    EXPECT_TRUE(ui.MessageTexts().last().startsWith("Sjabloon: ")) << ui.MessageTexts().last().toStdString();
    EXPECT_TRUE(services.statusHistory.last().startsWith("Reporting:"));

    // These are the file names the two commands look for by themselves; neither takes a template
    // as argument.
    sandbox.writeFile("Tavodrive/Templates/tavouren-prnr-kcode-pers uren.fr3", hoursTemplate());
    sandbox.writeFile("Tavodrive/Templates/TavoMain01.fr3", hoursTemplate());
    print->ReportQueryTavoCrossTab();
    print->ReportQueryTavoCrossTab();
    // Each run of the 60 rows takes two pages. The two cross tab runs add up to 4, and the simple
    // report after them replaces these with its own 2.
    EXPECT_EQ(print->PageCount(), 4);
    print->ReportQueryTavo();
    EXPECT_EQ(print->PageCount(), 2);
    EXPECT_TRUE(print->CurrentTemplate().endsWith("TavoMain01.fr3"));
    EXPECT_EQ(print->ExpertActions().size(), 2);
    for (QDialog* d : window.findChildren<QDialog*>())
        d->close();
}

TEST_F(PrintReportsDb, PrintPreviewShowsThePreparedPages)
{
    reports.ReportTitle = "Urenoverzicht";
    print->ReportAppend(templateFile, true);
    // The dialog is made but not run, so the test can size, show and close it without waiting for
    // a user.
    QPrintPreviewDialog* dialog = print->CreatePreviewDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->resize(900, 900);
    dialog->show();
    // Lets the dialog handle its show and paint events, so that the preview is drawn before the
    // screenshot is taken.
    QApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle(), "Rapport: Urenoverzicht (2 pagina's)");
    tavotest::saveScreenshot(*dialog, "print-preview");
    // Closed, and the events of closing handled, while print still holds the pages the dialog
    // shows.
    dialog->close();
    QApplication::processEvents();
}

} // namespace
