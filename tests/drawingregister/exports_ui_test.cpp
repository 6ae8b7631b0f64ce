// The drawing list handed over as text and as a page, read back; the drop
// list filled from the import folder; the PDF preview in the running program.

#include "tavoversietest.h"

#include "drawingregister/drawingexports.h"
#include "drawingregister/drawingreport_ui.h"
#include "drawingregister/dropimport.h"
#include "drawingregister/formtavoversie_ui.h"
#include "drawingregister/lodradialogs_ui.h"
#include "drawingregister/pdfpreview_ui.h"
#include "drawingregister/tavoversiestartup_ui.h"

#include "communication/formbrowser_ui.h"

#include "foundation/dbgrid_ui.h"
#include "platform/localpath.h"
#include "settings/settingsobjects.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>

using namespace tavo;
using tavotest::TavoversieTest;

namespace {

// The cells of every table row of a page, tags removed and entities read.
QList<QStringList> tableRows(const QString& page)
{
    QList<QStringList> rows;
    // The lazy group stops at the first closing tag, so neighbouring rows match separately. The
    // dot option lets a row run over line ends, which the page has because its lines are joined
    // with newlines.
    static const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // Heading cells are read too, as long as they are td cells; the heading row checked in the
    // tests relies on this.
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto r = row.globalMatch(page); r.hasNext();) {
        QStringList cells;
        const QString inner = r.next().captured(1);
        for (auto c = cell.globalMatch(inner); c.hasNext();)
            cells << QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText().trimmed();
        rows << cells;
    }
    return rows;
}

// Adds drawing S03 to project 1002, which brings that project to the three drawings the tests
// count on.
class ExportsTest : public TavoversieTest
{
protected:
    void SetUp() override
    {
        TavoversieTest::SetUp();
        // A skip or fatal failure in the base SetUp returns here like a normal call, so it has to
        // be checked before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The description carries <, >, & and quotes on purpose, so that a value that is not
        // escaped in the page, or is altered in the text, shows up.
        exec("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw, schaal, tekdat) VALUES "
             "('1002', 'JV', '03', 'S03', 'Gevel <oost> & \"west\"', '1:50', '2021-03-12')");
    }
};

TEST_F(ExportsTest, TextAndPageReadBackWithTheirValues)
{
    // Declared before the startup object, so it is destroyed after it and still covers questions
    // asked while the program closes.
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    // Run reports that the message loop is due but does not enter it, so the test goes on with the
    // program open and drives it directly.
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    Dataset& tek = startup.DataModule()->TableTek;
    ASSERT_EQ(tek.RecordCount(), 3);

    // A null selection means the whole table; a pointer to an empty list, used at the end of this
    // test, means no rows.
    const QStringList text = DrawingRowsToText(tek, nullptr);
    ASSERT_EQ(text.size(), 3);
    QStringList s03;
    // Looks the drawing up by its number in the second column, so the test does not depend on the
    // order of the rows.
    for (const QString& line : text)
        if (line.split('\t').value(1) == "S03")
            s03 = line.split('\t');
    // The two fields before fase are left out of the text, hence the 2, and fase is column 0 of
    // the line.
    ASSERT_EQ(s03.size(), tek.FieldCount() - 2) << "every field from fase on";
    EXPECT_EQ(s03.at(0), "03");
    EXPECT_EQ(s03.at(4), "Gevel <oost> & \"west\"");
    EXPECT_EQ(QString(kDrawingTextHeading).split('\t').size(), 7);

    // A PDF and a DWG of S03 below the page's folder.
    const QString dir = sandbox.tavodrive() + "/publ/1002/";
    sandbox.writeFile("Tavodrive/publ/1002/tekeningen/JV/S03.pdf", "%PDF");
    // Placed one folder deeper than the PDF, to show that the search for files of a drawing goes
    // into subfolders.
    sandbox.writeFile("Tavodrive/publ/1002/tekeningen/JV/sub/S03.dwg", "dwg");
    TDrawingHtmlHead head;
    head.Prnr = "1002";
    head.Promschr = "Kantoor <Havenstraat>";
    head.Date = "12 maart 2021";
    head.Icons = "/icons/";
    // Links are written relative to this folder, so a file in tekeningen/JV below it appears as
    // "./tekeningen/JV/S03.pdf".
    const QString page = MakeDrawingHtml(tek, dir, nullptr, head).join('\n');
    EXPECT_TRUE(page.contains("Kantoor &lt;Havenstraat&gt;")) << "data in the title is escaped";
    EXPECT_FALSE(page.contains("<oost>")) << "and so is every value";
    const QList<QStringList> rows = tableRows(page);
    // One heading row and three drawings.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0),
              (QStringList{"Nr", "Onderwerp", "Schaal", "Formaat", "Datum", "Wijz", "Wijz.datum", "Files"}));
    QStringList row;
    for (const QStringList& r : rows)
        if (r.value(0) == "S03")
            row = r;
    // Stops the test if S03 was not found, since at() on the empty list below would be out of
    // range.
    ASSERT_EQ(row.size(), 8);
    EXPECT_EQ(row.at(1), "Gevel <oost> & \"west\"");
    EXPECT_EQ(row.at(2), "1:50");
    EXPECT_TRUE(page.contains("href=\"./tekeningen/JV/S03.pdf\"")) << page.toStdString();
    EXPECT_TRUE(page.contains("href=\"./tekeningen/JV/sub/S03.dwg\""));
    EXPECT_TRUE(page.contains("/icons/DWG.png"));

    // Only the selected rows: the heading alone when nothing is selected.
    const QList<QByteArray> none;
    EXPECT_EQ(tableRows(MakeDrawingHtml(tek, dir, &none, head).join('\n')).size(), 1);
}

TEST(DrawingExports, ClipboardListAndPdfNames)
{
    // A single path stays bare even with a blank in it; from two paths on, quotes are needed to
    // show where one ends and the next begins.
    EXPECT_EQ(PdfListClipboardText({"k:\\a b.pdf"}), "k:\\a b.pdf");
    EXPECT_EQ(PdfListClipboardText({"k:\\a.pdf", "k:\\b.pdf"}), "\"k:\\a.pdf\" \"k:\\b.pdf\"");
    EXPECT_EQ(DotsToUnderscores("k:\\1001.2\\"), "k:\\1001_2\\");
    EXPECT_EQ(FilesPerSecond(200, 0), 200000) << "too fast to measure counts as 1 ms";
    // 200 files in 400 ms is 200 * 1000 / 400 = 500 a second.
    EXPECT_EQ(FilesPerSecond(200, 400), 500);
    EXPECT_EQ(FilesPerSecond(5, 2000), 2) << "2.5 rounds to even";
}

TEST_F(ExportsTest, TwoHundredFilesEnterTheDropListWithTheirRate)
{
    // The files are spread over four subfolders by i % 4, fifty in each, so the import has to
    // descend. The numbers are padded to three digits, which makes order by name equal to order by
    // number and puts T000 first.
    for (int i = 0; i < 200; ++i)
        sandbox.writeFile(QStringLiteral("import/%1/T%2 gevel.pdf").arg(i % 4).arg(i, 3, 10, QChar('0')),
                          "%PDF");
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    // Messages are gathered as they are shown, because a later one replaces the earlier one in the
    // status bar.
    QStringList statuses;
    QObject::connect(window->findChild<QStatusBar*>("StatusBar1"), &QStatusBar::messageChanged,
                     [&](const QString& t) { statuses << t; });
    EXPECT_EQ(window->ActionTAVOimportExecute(sandbox.root() + "/import"), 200);
    auto* list = window->findChild<QTreeWidget*>("ListViewDrop");
    ASSERT_EQ(list->topLevelItemCount(), 200);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "T000 gevel.pdf");
    // The file time differs per run, so just the length of its format is compared, 17 characters.
    EXPECT_EQ(list->topLevelItem(0)->text(1).size(), QString("YYYYMMDD HH:MM:SS").size());
    ASSERT_FALSE(statuses.filter("Imported 200 files").isEmpty()) << statuses.join("\n").toStdString();
    // The rate depends on the machine, so the test asks for a whole number at the end of the
    // message and not for a value.
    EXPECT_TRUE(
        statuses.filter("Imported 200 files").first().contains(QRegularExpression(" [0-9]+ Files/sec$")));

    // Stepping through the list puts each file in the PDF field.
    window->BtnListboxFilesNextClick();
    // From no selection the first step lands on item 0 and this second one on item 1, which the
    // status shows counted from one as 2/200.
    window->BtnListboxFilesNextClick();
    // The item shows a bare file name; the value to compare the selected file with is kept under
    // UserRole + 1.
    EXPECT_EQ(window->SelectedDropFile(), list->topLevelItem(1)->data(0, Qt::UserRole + 1).toString());
    EXPECT_EQ(statuses.last(), "Importlijst 2/200");
    // Takes just the selected file off the list, 200 to 199, whereas the clear action below
    // empties it.
    window->ImportLijstSelectieLegenClick();
    EXPECT_EQ(window->DropCount(), 199);
    window->ActionImportClearlistExecute();
    EXPECT_EQ(window->DropCount(), 0);
}

TEST_F(ExportsTest, ThePreviewShowsThePagesOfTheFileInTheField)
{
    const QString pdf = sandbox.root() + "/import/plattegrond.pdf";
    QDir().mkpath(sandbox.root() + "/import");
    {
        // The block closes the file before the preview reads it: the painter is destroyed first,
        // then the writer. Positions are in the writer's default 1200 dots per inch, so (1200,
        // 2400) lies one inch across and two inches down.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        QFont big = painter.font();
        big.setPointSize(48);
        painter.setFont(big);
        painter.drawRect(QRect(400, 400, 8000, 11000));
        painter.drawText(QPointF(1200, 2400), "Blad 1");
        writer.newPage();
        painter.drawText(QPointF(1200, 2400), "Blad 2");
    }
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    // Preview is switched on first; stepping to the added file then both fills the field and loads
    // the pages.
    window->findChild<QAction*>("ActionShowActiveXpdf")->trigger();
    window->ListViewDropAdd1File(pdf);
    window->BtnListboxFilesNextClick();
    TPdfPreview* preview = window->Preview();
    ASSERT_EQ(preview->File(), pdf);
    EXPECT_EQ(preview->PageCount(), 2);
    EXPECT_EQ(preview->LabelNrOf->text(), "1/2");
    EXPECT_FALSE(preview->Page->pixmap().isNull());
    EXPECT_FALSE(preview->findChild<QWidget*>("ButtonRotateL")->isHidden()) << "an import file may be turned";
    // Lets pending layout and paint events run, so the screenshot shows the finished window.
    QApplication::processEvents();
    tavotest::saveScreenshot(*window, "tavoversie-pdf-preview");
    // Pages are numbered from zero here, while the label counts from one.
    preview->ShowPage(1);
    EXPECT_EQ(preview->LabelNrOf->text(), "2/2");

    // changed on disk (a third page): a double click on the file field reads
    // it again, although the field still names the same file
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        for (int page = 1; page <= 3; ++page) {
            // A new writer already stands on its first page, so a page break is due from the
            // second page on.
            if (page > 1)
                writer.newPage();
            painter.drawText(QPointF(1200, 2400), QStringLiteral("Blad %1").arg(page));
        }
    }
    auto* field = window->findChild<QLineEdit*>("EditPDFFilename");
    // The field must hold the same path as before, otherwise a change of text could be what causes
    // the reload.
    ASSERT_EQ(field->text(), pdf);
    EXPECT_EQ(preview->PageCount(), 2) << "nothing reads it by itself";
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the double click before it returns, so the page count can be checked
    // right after it.
    QApplication::sendEvent(field, &twice);
    EXPECT_EQ(preview->PageCount(), 3);
    // Reloading also goes back to the first page; page 2 was showing before.
    EXPECT_EQ(preview->LabelNrOf->text(), "1/3");

    // the whole page fits in less room than the page at its width
    const int byWidth = preview->Page->pixmap().height();
    // Fit takes the smaller of the width and height scales. The check below is strict, so it also
    // needs a preview in which the height is the tighter side.
    preview->SetZoomParams("#zoom=Fit");
    EXPECT_LT(preview->Page->pixmap().height(), byWidth);
    EXPECT_LE(preview->Page->pixmap().height(), preview->height());

    // "Preview Browser" takes over: the file in a window of its own with
    // that window's zoom; "Deelbeeld" puts it beside the main window
    QAction* browser = window->findChild<QAction*>("ActionShowBrowser");
    QAction* divide = window->findChild<QAction*>("ActionDivideScreen");
    ASSERT_TRUE(browser && divide);
    // The two previews exclude each other: switching this one on unchecks the built-in one, and
    // the file in the field is opened at once.
    browser->trigger();
    EXPECT_TRUE(window->BrowserPreviewOn());
    EXPECT_FALSE(window->findChild<QAction*>("ActionShowActiveXpdf")->isChecked());
    TFormBrowser* form = window->PreviewBrowser();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // The address is the file as a URL with the zoom parameters of the browser window's own box
    // added to it.
    EXPECT_EQ(form->WebBrowserUrlCmbBox->currentText(),
              QUrl::fromLocalFile(pdf).toString() + form->WebbrowserCmbBoxParams->currentText());
    // The wait of three seconds is for a screenshot run, where the browser needs time to draw the
    // page. Events are handled in slices of at most 50 ms so that the elapsed time is looked at
    // regularly.
    if (!qEnvironmentVariable("TAVO_SCREENSHOT_DIR").isEmpty()) {
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        tavotest::saveScreenshot(*form, "tavoversie-browser-preview");
    }
    divide->trigger();
    // right() of a QRect is the last column inside it: left 0 and width 800 give 799. Adding 1
    // gives the first column outside, so the browser ends exactly where the main window begins.
    EXPECT_EQ(form->geometry().right() + 1, window->geometry().left());

    // turning the file lets go of it in the browser, then shows it again
    window->findChild<QLineEdit*>("EditPDFFilename")->setText(pdf);
    // With a tool that does not exist the turn cannot succeed, which tests the harder path: the
    // browser must show the file again even then.
    window->RotateSettings().Tool = "/nonexistent/pdftk";
    window->PDFdraaiKwarten(1);
    EXPECT_EQ(form->WebBrowserUrlCmbBox->currentText(),
              QUrl::fromLocalFile(pdf).toString() + form->WebbrowserCmbBoxParams->currentText());

    // Switching back hides the browser window but keeps it, so the same form pointer can be
    // checked again below.
    window->findChild<QAction*>("ActionShowActiveXpdf")->trigger();
    EXPECT_FALSE(window->BrowserPreviewOn());
    EXPECT_FALSE(browser->isChecked());
    EXPECT_FALSE(form->isVisible());
    // "Deelbeeld" switches the browser preview on again
    divide->trigger();
    EXPECT_TRUE(window->BrowserPreviewOn());
    EXPECT_TRUE(form->isVisible());
}

TEST(PdfPreviewZoom, ParametersGiveTheScale)
{
    // Page size in points, view in pixels; the scale is pixels per point. The last argument of
    // ZoomScale is the screen resolution, so 100 percent at 96 dots per inch is 96 / 72.
    const QSizeF a4(595, 842);
    const QSize view(300, 600);
    struct Case
    {
        const char* params;
        double scale;
    };
    // Without parameters the page fits the width: 300 / 595 is about 0.50. FitV gives 600 / 842,
    // about 0.71, and Fit takes the smaller of the two. Of "100,16000,16000" just the first number
    // sets the scale.
    const Case cases[] = {
        {"", 300.0 / 595},          {"#zoom=FitH", 300.0 / 595}, {"#zoom=FitV", 600.0 / 842},
        {"#zoom=Fit", 300.0 / 595}, {"#zoom=FitB", 300.0 / 595}, {"#zoom=100,16000,16000", 96.0 / 72},
        {"#zoom=50", 48.0 / 72},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TPdfPreview::ZoomScale(c.params, a4, view, 96), c.scale) << c.params;
    // In a wide view the height decides: 300 / 842 is about 0.36 against 600 / 595, about 1.01.
    EXPECT_DOUBLE_EQ(TPdfPreview::ZoomScale("#zoom=Fit", a4, QSize(600, 300), 96), 300.0 / 842);
}

} // namespace

namespace {

// The next print heading window is filled and confirmed (or cancelled).
void answerPrintHeading(TFormTavoVersie* window, const QString& description, const QDate& date, bool ok)
{
    // Call this before triggering the print action. The heading window holds up the caller in its
    // own event loop, and the zero timer fires inside that loop. The values are captured by copy
    // because this function has returned by then, and the window as context drops the timer if the
    // window goes first.
    QTimer::singleShot(0, window, [=] {
        auto* heading = window->findChild<TFormPrint*>();
        // Without a visible heading there is nothing to fill in; the failure is recorded and the
        // pointer is not used.
        if (!heading || !heading->isVisible()) {
            ADD_FAILURE() << "no print heading showed";
            return;
        }
        tavotest::saveScreenshot(*heading, "tavoversie-print-heading");
        heading->EditOmschrijving->setText(description);
        heading->DateTimePicker1->setDate(date);
        // Closing the window either way ends its event loop and lets the waiting print action go
        // on.
        ok ? heading->accept() : heading->reject();
    });
}

} // namespace

TEST_F(ExportsTest, PrintShowsTheDrawingListUnderTheHeadingAndTheHtmlPageSharesIt)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    Dataset& tek = startup.DataModule()->TableTek;
    ASSERT_EQ(tek.RecordCount(), 3);

    // one action, in both menus and on the tool bar, enabled
    auto* print = window->findChild<QAction*>("ActionPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    for (const char* place : {"MenuBestand", "MenuPubliceren", "ToolBar1"})
        EXPECT_TRUE(window->findChild<QWidget*>(place)->actions().contains(print)) << place;

    // Cancel comes first, while no report has been made yet, so a null preview really shows that
    // nothing was printed.
    answerPrintHeading(window, "Tekeningenlijst", QDate(2024, 5, 3), false);
    print->trigger();
    EXPECT_EQ(window->ReportPreview(), nullptr) << "Cancel prints nothing";

    answerPrintHeading(window, "Bouwtekeningen", QDate(2024, 5, 3), true);
    print->trigger();
    // The report window does not hold up the caller, so it can be inspected and closed from here.
    QDialog* preview = window->ReportPreview();
    ASSERT_NE(preview, nullptr) << answers.MessageTexts().join('\n').toStdString();
    // The title joins the typed description, the project's number and name, and the number of
    // pages.
    EXPECT_EQ(preview->windowTitle(), "Rapport: Bouwtekeningen: 1002 Kantoor Havenstraat (1 pagina's)");
    tavotest::saveScreenshot(*preview, "tavoversie-print-preview");
    preview->close();

    // the pages themselves: heading, column heads and every drawing's line
    const TPreparedReport pages = PrepareDrawingReport(
        DrawingListReport(), tek, "Bouwtekeningen: 1002 Kantoor Havenstraat", "dd. 03 mei 2024");
    // Page 0 is read next, so the test has to stop if there is not exactly one page.
    ASSERT_EQ(pages.PageCount(), 1);
    const QString page = pages.PageText(0);
    for (const char* expected : {"Bouwtekeningen: 1002 Kantoor Havenstraat", "dd. 03 mei 2024", "Wijz.datum",
                                 "S03", "Gevel <oost> & \"west\"", "1:50", "Pag. 1/1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();

    // the office's own template replaces the built-in layout; a broken one does not
    const QString office = sandbox.writeFile("Tavodrive/Appdata/Sjablonen/tavoFR.fr3", "geen sjabloon");
    QString reason;
    const TReportTemplate fallback = DrawingReportTemplate("K:\\Appdata\\Sjablonen\\tavoFR.fr3", &reason);
    EXPECT_TRUE(reason.contains("tavoFR.fr3")) << reason.toStdString();
    EXPECT_EQ(fallback.pages.size(), 1) << "the built-in layout is shown";
    // Removed so that the broken template cannot affect the rest of the test.
    QFile::remove(office);

    // the HTML page takes the same heading
    const QString html = sandbox.tavodrive() + "/publ/1002/tekeningen.html";
    QDir().mkpath(QFileInfo(html).path());
    // The answer has to be ready before the export asks where to save; the export then returns
    // that same path.
    answers.AnswerSaveFile(html);
    ASSERT_EQ(window->Htmlexport(false), html);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // No heading is typed again for this page: description and date come from the print heading
    // confirmed earlier, with 3 May 2024 written as "03 mei 2024".
    EXPECT_TRUE(
        QString::fromUtf8(f.readAll()).contains("Bouwtekeningen: 1002 Kantoor Havenstraat dd. 03 mei 2024"));
}

TEST_F(ExportsTest, TheExpertPanelShowsInExpertModeOnly)
{
    ScopedUserInteraction scoped(&answers);
    TTavoVersieStartup startup(ProgramSettings(), {"1002"}, instances.path());
    ASSERT_EQ(startup.Run(), TVersieStartOutcome::MessageLoop);
    TFormTavoVersie* window = startup.MainWindow();
    // The window must be on screen first: isVisible is false for a child of a hidden window, so
    // the check below would otherwise prove nothing.
    window->show();
    auto* panel = window->findChild<QWidget*>("PanelTop");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    window->Setexpert(true);
    EXPECT_TRUE(panel->isVisible());
    for (const char* name : {"Button2", "Button3", "Button7", "ButtonFR"})
        EXPECT_NE(panel->findChild<QPushButton*>(name), nullptr) << name;
    // This button goes straight to the report without a heading window, so the title starts with
    // the default description "Tekeningenlijst".
    panel->findChild<QPushButton*>("ButtonFR")->click();
    ASSERT_NE(window->ReportPreview(), nullptr);
    EXPECT_TRUE(window->ReportPreview()->windowTitle().startsWith("Rapport: Tekeningenlijst"));
    window->ReportPreview()->close();
    tavotest::saveScreenshot(*window, "tavoversie-expert-panel");
    window->Setexpert(false);
}
