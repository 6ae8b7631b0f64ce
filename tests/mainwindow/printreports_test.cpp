// The print reports as a user meets them on the demo: the stream's own
// template of scripts/run previewed, exported in every format the preview
// offers and read back by the programs that open those files (LibreOffice,
// pdftotext, a mail program), and the report designer whose saved template
// the next preview uses.

#include "mainwindow/demoprogram.h"
#include "mainwindow/reportwindow.h"

#include "database/datamoduletavo.h"
#include "database/printreport_ui.h"
#include "database/reportdesigner_ui.h"
#include "database/streams.h"
#include "foundation/desktophandler.h"
#include "platform/dataset.h"
#include "support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tavo;
using tavotest::saveScreenshot;

namespace {

// A subject longer than its column holds on one line: its end must reach
// the paper.
const QString kLongSubject =
    QStringLiteral("Berekening fundering met de aanvullende sonderingen, de paalbelasting per as en de "
                   "herziene wapening van de poer onder de kolom aan de tuinzijde SLOTWOORD");

class PrintReportsTest : public tavotest::DemoProgramTest
{
protected:
    void SetUp() override
    {
        DemoProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        writeDemoPrintTemplatesOfRunScript();
        exec(QStringLiteral("UPDATE i_nrs SET betr = '%1' WHERE nummer = '000002'").arg(kLongSubject));
    }

    // A program's text output, with the tool's own profile so that runs
    // beside each other do not share one.
    QString run(const QString& program, const QStringList& arguments)
    {
        const QString found = QStandardPaths::findExecutable(program);
        EXPECT_FALSE(found.isEmpty())
            << program.toStdString() << " is not installed (scripts/setup installs it)";
        if (found.isEmpty())
            return {};
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", sandbox.root() + "/office-home");
        p.setProcessEnvironment(env);
        p.start(found, arguments);
        EXPECT_TRUE(p.waitForFinished(180000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The file converted by LibreOffice ("csv", "txt:Text"); its text.
    QString office(const QString& file, const QString& format)
    {
        const QString out = sandbox.root() + "/converted";
        run("soffice", {"-env:UserInstallation=file://" + sandbox.root() + "/office-profile", "--headless",
                        "--convert-to", format, "--outdir", out, file});
        QFile converted(out + "/" + QFileInfo(file).completeBaseName() + "." + format.section(':', 0, 0));
        EXPECT_TRUE(converted.open(QIODevice::ReadOnly)) << converted.fileName().toStdString();
        const QString text = QString::fromUtf8(converted.readAll());
        converted.close();
        converted.remove();
        return text;
    }

    // The preview of the stream's own template, opened from the menu.
    QPrintPreviewDialog* preview(TFormPIndex* form)
    {
        QAction* action = form->findChild<QAction*>("ActionReportPreview");
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        action->trigger();
        QApplication::processEvents();
        return form->findChild<QPrintPreviewDialog*>("ReportPreview");
    }
};

QString simplified(QString text)
{
    return text.replace('\r', ' ').replace('\n', ' ').simplified();
}

TEST_F(PrintReportsTest, EveryExportOfThePreviewIsReadByTheProgramsThatOpenIt)
{
    // Without the desktop's MIME database a message file is plain text.
    tavotest::DesktopHandler mailProgram(sandbox, {"message/rfc822", "text/plain"});
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    ASSERT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Ingekomen");
    QPrintPreviewDialog* dialog = preview(form);
    ASSERT_NE(dialog, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* print = form->findChild<TPrintReports*>("PrintReports");
    ASSERT_EQ(print->PageCount(), 1);
    auto* button = dialog->findChild<QToolButton*>("ButtonExport");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    QStringList captions;
    for (QAction* a : button->menu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"PDF-bestand...", "Excel-werkmap (XLSX)...", "Excel 97-2003 (XLS)...",
                                     "Word-document (DOCX)...", "CSV-bestand...", "HTML-pagina (div)...",
                                     "JPEG-afbeelding...", "Als PDF mailen..."}));
    saveScreenshot(*dialog, "printreports-preview-export");
    auto exportAs = [&](const char* action, const QString& file) {
        QAction* a = tavotest::PreviewExportAction(*dialog, action);
        ASSERT_NE(a, nullptr) << action;
        ui.AnswerSaveFile(file);
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(QFileInfo(file).isFile()) << action << " " << ui.MessageTexts().join('|').toStdString();
    };
    const QString out = sandbox.root() + "/export/";
    QDir().mkpath(out);

    // The PDF shows the long subject whole: its row grew with it.
    exportAs("ActionExportPdf", out + "ingekomen.pdf");
    const QString pdfText = simplified(run("pdftotext", {"-layout", out + "ingekomen.pdf", "-"}));
    EXPECT_TRUE(pdfText.contains("SLOTWOORD")) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains("Installatiebedrijf Warm")) << pdfText.toStdString();

    // The spreadsheets: one row per line, the document numbers and the
    // subjects in their own columns.
    for (const auto& [action, name] :
         {std::pair{"ActionExportXlsx", "ingekomen.xlsx"}, std::pair{"ActionExportXls", "ingekomen.xls"}}) {
        exportAs(action, out + name);
        const QString csv = office(out + name, "csv");
        EXPECT_TRUE(csv.contains("Ingekomen")) << name << csv.toStdString();
        EXPECT_TRUE(csv.contains("000004,1001,") || csv.contains("4,1001,")) << name << csv.toStdString();
        EXPECT_TRUE(csv.contains(kLongSubject)) << name << csv.toStdString();
        EXPECT_TRUE(csv.contains("Akkoord voorlopig ontwerp")) << name << csv.toStdString();
    }
    // The Word document holds the same rows as a table.
    exportAs("ActionExportDocx", out + "ingekomen.docx");
    const QString doc = office(out + "ingekomen.docx", "txt:Text");
    EXPECT_TRUE(simplified(doc).contains(kLongSubject)) << doc.toStdString();
    EXPECT_TRUE(doc.contains("Offerte warmtepomp")) << doc.toStdString();

    // CSV for the Dutch spreadsheet programs: ";" between the fields.
    exportAs("ActionExportCsv", out + "ingekomen.csv");
    QFile csv(out + "ingekomen.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(csvText.contains(";" + kLongSubject)) << csvText.toStdString();
    EXPECT_TRUE(csvText.contains("nummer;prnr;datum;aan;betr")) << csvText.toStdString();

    // HTML with every text placed as on the paper.
    exportAs("ActionExportHtml", out + "ingekomen.html");
    QFile html(out + "ingekomen.html");
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString htmlText = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(htmlText.contains("<div class=\"page\" style=\"width:210.00mm;height:297.00mm\">"));
    EXPECT_TRUE(htmlText.contains(kLongSubject + "</div>"));
    EXPECT_TRUE(htmlText.contains("Fam. de Linde"));

    // The page as a picture of 150 dots per inch.
    exportAs("ActionExportJpeg", out + "ingekomen.jpg");
    QImage page(out + "ingekomen.jpg");
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(1240, 1754));
    int dark = 0;
    for (int y = 0; y < page.height() / 4; ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 2000) << "the title and the first rows are drawn";

    // Mail: a new message in the mail program with the report attached.
    QAction* mail = nullptr;
    for (QAction* a : button->menu()->actions())
        if (a->objectName() == "ActionExportMail")
            mail = a;
    ASSERT_NE(mail, nullptr);
    mail->trigger();
    const QStringList opened = mailProgram.waitForArguments();
    ASSERT_EQ(opened.size(), 1) << ui.MessageTexts().join('|').toStdString();
    QFile eml(opened.first());
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    const QByteArray message = eml.readAll();
    EXPECT_TRUE(message.contains("filename=\"Ingekomen.pdf\"")) << message.left(2000).toStdString();
    EXPECT_TRUE(message.contains("Content-Type: application/pdf")) << message.left(2000).toStdString();
    dialog->close();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// The designer opens the stream's template, adds a text object with a field
// to the data band, places it and saves; the next preview prints it. A
// change left unsaved is asked about when the designer closes.
TEST_F(PrintReportsTest, TheDesignerSavesTheTemplateTheNextPreviewPrints)
{
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* print = form->findChild<TPrintReports*>("PrintReports");
    ASSERT_NE(print, nullptr);
    QAction* designerAction = form->findChild<QAction*>("ActionReportDesigner");
    ASSERT_NE(designerAction, nullptr);
    EXPECT_EQ(designerAction->text(), "Report Designer");
    const QString file = sandbox.tavodrive() + "/Templates/Ingekomen.fr3";
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());

    // The first session: a text object placed, the question at closing answered "Nee".
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* designer = qobject_cast<TFormReportDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        ran = true;
        EXPECT_EQ(designer->FileName(), file);
        designer->AddTextObject();
        designer->MemoText->setPlainText("weg");
        ui.AnswerMessage(mrNo);
        designer->findChild<QPushButton*>("BtnDesignerClose")->click();
    });
    designerAction->trigger();
    ASSERT_TRUE(ran);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << "a change not saved leaves the file";
    }

    // The second: the data band chosen, a text with a field, placed and saved.
    ran = false;
    QTimer::singleShot(0, [&] {
        auto* designer = qobject_cast<TFormReportDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        ran = true;
        QListWidget* bands = designer->ListBands;
        int data = -1;
        for (int i = 0; i < bands->count(); ++i)
            if (bands->item(i)->text() == "Gegevens: MasterData1")
                data = i;
        ASSERT_GE(data, 0);
        bands->setCurrentRow(data);
        EXPECT_EQ(designer->SelectedBand(), data);
        designer->ActionAddText->trigger();
        ASSERT_GE(designer->SelectedObject(), 0);
        designer->MemoText->setPlainText("Kenmerk ");
        designer->MemoText->moveCursor(QTextCursor::End);
        const int nummer = designer->ComboField->findText("nummer");
        ASSERT_GT(nummer, 0);
        designer->ComboField->setCurrentIndex(nummer);
        emit designer->ComboField->activated(nummer);
        designer->SpinLeft->setValue(150);
        designer->SpinTop->setValue(0.5);
        designer->SpinWidth->setValue(40);
        QApplication::processEvents();
        saveScreenshot(*designer, "printreports-designer");
        designer->ActionSave->trigger();
        EXPECT_FALSE(designer->Modified());
        designer->findChild<QPushButton*>("BtnDesignerClose")->click();
    });
    designerAction->trigger();
    ASSERT_TRUE(ran);
    TReportTemplate saved;
    QString error;
    ASSERT_TRUE(LoadReportTemplate(file, saved, &error)) << error.toStdString();
    bool found = false;
    for (const TReportBand& band : saved.pages.value(0).bands)
        for (const TReportObject& o : band.objects)
            if (o.text == "Kenmerk [frxDBDataset1.\"nummer\"]") {
                found = true;
                EXPECT_EQ(band.kind, TReportBandKind::MasterData);
                EXPECT_NEAR(o.rect.left(), 150, 0.01);
                EXPECT_NEAR(o.rect.width(), 40, 0.01);
            }
    EXPECT_TRUE(found) << QString::fromUtf8(WriteReportTemplate(saved)).toStdString();

    QPrintPreviewDialog* dialog = preview(form);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(print->PageCount(), 1);
    // One per row of the grid, with the row's number.
    const QString text = print->Prepared().PageText(0);
    EXPECT_EQ(text.count(QRegularExpression("Kenmerk \\d{6}")), form->Datamodule()->QueryTavo.RecordCount())
        << text.toStdString();
    EXPECT_TRUE(text.contains("Kenmerk 000001")) << text.toStdString();
    dialog->close();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('\n').toStdString();
}

// A stream without a template of its own gets a first layout in the
// designer, saved under the stream's name where the preview looks for it;
// closed unsaved it leaves no file.
TEST_F(PrintReportsTest, TheDesignerMakesTheTemplateAStreamLacks)
{
    ASSERT_TRUE(QFile::remove(sandbox.tavodrive() + "/Templates/Ingekomen.fr3"));
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* designer = qobject_cast<TFormReportDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        ran = true;
        designer->findChild<QPushButton*>("BtnDesignerClose")->click();
    });
    ui.Clear();
    form->findChild<QAction*>("ActionReportDesigner")->trigger();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(ui.Prompts().isEmpty()) << "nothing changed, nothing asked";
    EXPECT_FALSE(QFileInfo::exists(sandbox.tavodrive() + "/Templates/Ingekomen.fr3"));
    ran = false;
    QTimer::singleShot(0, [&] {
        auto* designer = qobject_cast<TFormReportDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        ran = true;
        EXPECT_TRUE(designer->IsNew());
        designer->ActionSave->trigger();
        EXPECT_FALSE(designer->IsNew());
        designer->findChild<QPushButton*>("BtnDesignerClose")->click();
    });
    form->findChild<QAction*>("ActionReportDesigner")->trigger();
    ASSERT_TRUE(ran);
    ASSERT_TRUE(QFileInfo::exists(sandbox.tavodrive() + "/Templates/Ingekomen.fr3"));
    QPrintPreviewDialog* dialog = preview(form);
    ASSERT_NE(dialog, nullptr) << ui.MessageTexts().join('|').toStdString();
    auto* print = form->findChild<TPrintReports*>("PrintReports");
    const QString text = print->Prepared().PageText(0);
    EXPECT_TRUE(text.startsWith("Ingekomen\n1001 Woonhuis De Linde, Datum: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pagina 1 van 1")) << text.toStdString();
    dialog->close();
}

} // namespace
