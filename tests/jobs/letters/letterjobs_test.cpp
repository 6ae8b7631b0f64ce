// A new letter in `tavo` as a user writes one on the demo that scripts/run
// gives a newcomer: a contact clicked in the contacts pane, "Nieuwe Brief"
// of its menu, the subject typed into the record panel and "Create". The
// letter is read where the office reads it: LibreOffice opens the .docx the
// program filed (converted to PDF), pdftotext shows every value the office's
// template asks for and no placeholder or empty bookmark left, and the
// outgoing register has exactly the one new row.

#include "mainwindow/demoprogram.h"

#include "communication/contactpanel_ui.h"
#include "database/datamoduletavo.h"
#include "database/recordpanel.h"
#include "database/recordpanel_ui.h"
#include "foundation/dbgrid_ui.h"
#include "foundation/desktophandler.h"
#include "foundation/formatsettings.h"
#include "platform/dataset.h"
#include "support/gridclick.h"
#include "support/outsidereaders.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace tavo;

namespace {

const QString kProject = QStringLiteral("1001 Woonhuis De Linde");

class LetterJobTest : public tavotest::DemoProgramTest
{
protected:
    void SetUp() override
    {
        DemoProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        writeTemplatesOfRunScript();
        writeNetworkSettingsAdditionsOfRunScript();
    }

    // The office's models as scripts/run makes them.
    void writeTemplatesOfRunScript()
    {
        const tavotest::OutsideRun made = tavotest::RunOutsideProgram(
            sandbox, "python3",
            {tavotest::sourceDir() + "/scripts/demo-templates", sandbox.tavodrive() + "/Templates"});
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
    }

    // The office's letter settings that scripts/run adds to the network
    // settings file (its `if ! grep -q '^\[Setting\]' ... fi` block), added
    // to the test's file the same way.
    void writeNetworkSettingsAdditionsOfRunScript()
    {
        QFile script(tavotest::sourceDir() + "/scripts/run");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        QString part;
        bool inside = false;
        for (const QString& text : QString::fromUtf8(script.readAll()).split('\n')) {
            if (text.startsWith("if ! grep -q '^\\[Setting\\]'"))
                inside = true;
            if (inside)
                part += text + '\n';
            if (inside && text == "fi")
                inside = false;
        }
        ASSERT_TRUE(part.contains("ReferenceStr=")) << "scripts/run sets no reference for the letters";
        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("drive", sandbox.tavodrive());
        bash.setProcessEnvironment(env);
        bash.start("bash", {"-euo", "pipefail", "-c", part});
        ASSERT_TRUE(bash.waitForFinished(30000));
        ASSERT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    }

    QString one(const QString& sql) { return firstColumn(sql).value(0, QStringLiteral("<none>")); }
};

} // namespace

TEST_F(LetterJobTest, ANewLetterFromTheOfficeTemplate)
{
    tavotest::DesktopHandler wordProcessor(
        sandbox, {"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                  "application/zip", "application/octet-stream"});
    TTavoStartup startup(TStartupSteps::Defaults(), sandbox.tempDir());
    TFormPIndex* form = tavotest::startProgram(startup);
    ASSERT_NE(form, nullptr) << ui.MessageTexts().join('|').toStdString();
    const QString rowsBefore = one("SELECT COUNT(*) FROM w_nrs");
    const QStringList numbersBefore = firstColumn("SELECT nummer FROM w_nrs ORDER BY nummer");

    // The addressee clicked in the contacts pane, then "Nieuwe Brief" of its menu.
    auto* pane = form->findChild<TContactPanel*>();
    ASSERT_NE(pane, nullptr);
    tavotest::ClickCell(pane->Grid(), "Constructiebureau Stevig");
    ASSERT_EQ(form->Datamodule()->QueryLeft.FieldText("naam1"), "Constructiebureau Stevig");
    QAction* letter = pane->findChild<QAction*>("ActionNewBrief");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->text(), "Nieuwe Brief");
    letter->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->findChild<QLabel*>("LabelMenu")->text(), "Uitgegaan");

    // The subject typed into the record panel, where the cursor waits.
    TRecordPanel* panel = form->RecordPanelWidget();
    QTableWidget* grid = panel->Grid();
    ASSERT_EQ(grid->currentRow(), int(kRowBetr));
    EXPECT_EQ(panel->Cell(kRowLt), "b");
    EXPECT_EQ(panel->Cell(kRowAan), "Constructiebureau Stevig");
    grid->editItem(grid->item(kRowBetr, 1));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Funderingsadvies woonhuis"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    tavotest::saveScreenshot(*form, "job-letter-subject");
    auto* create = form->findChild<QPushButton*>("BitBtnCreateDoc");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->text(), "Create");
    QTest::mouseClick(create, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(ui.Problems().isEmpty()) << ui.Problems().join('|').toStdString();

    // Exactly one new row: the letter, complete.
    EXPECT_EQ(one("SELECT COUNT(*) FROM w_nrs"), QString::number(rowsBefore.toInt() + 1))
        << ui.MessageTexts().join('|').toStdString();
    QStringList numbers = firstColumn("SELECT nummer FROM w_nrs ORDER BY nummer");
    for (const QString& n : numbersBefore)
        numbers.removeOne(n);
    ASSERT_EQ(numbers.size(), 1) << ui.MessageTexts().join('|').toStdString();
    const QString nummer = numbers.first();
    EXPECT_EQ(one("SELECT CONCAT_WS('|', prnr, lt, aan, betr, aut, datum) FROM w_nrs WHERE nummer = '" +
                  nummer + "'"),
              QStringLiteral("1001|b|Constructiebureau Stevig|Funderingsadvies woonhuis|PK|%1")
                  .arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(one("SELECT COUNT(*) FROM w_nrs WHERE betr IS NULL OR betr = '' OR prnr IS NULL OR prnr = ''"),
              "0");

    // The letter filed under the register's name and opened for the user.
    const QString file =
        sandbox.tavodrive() + "/Tekst/" + kProject + "/1001b" + nummer + "__Funderingsadvies woonhuis.docx";
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString() << " | "
                                     << ui.MessageTexts().join('|').toStdString();
    EXPECT_EQ(wordProcessor.waitForArguments(), QStringList{file});
    tavotest::saveScreenshot(*form, "job-letter-created");

    // LibreOffice opens it; what the office prints.
    const QString out = sandbox.root() + "/gelezen";
    ASSERT_TRUE(QDir().mkpath(out));
    const QString pdf = tavotest::OfficeConvert(sandbox, file, "pdf", out);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = tavotest::PdfText(sandbox, pdf);
    QStringList lines;
    for (const QString& line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    const QDate today = QDate::currentDate();
    const QString date = QStringLiteral("%1 %2 %3")
                             .arg(today.day())
                             .arg(FormatSettings().longMonthNames.value(today.month() - 1))
                             .arg(today.year());
    const QString reference = QStringLiteral("1001/b%1/PK").arg(nummer);
    // Each line of the template with what fills it, in the template's order.
    const QStringList expected = {"Demobureau Tavo",
                                  "Havenstraat 1",
                                  "1234 AB Utrecht",
                                  "Constructiebureau Stevig",
                                  "Postbus 120",
                                  "3800 AC Amersfoort",
                                  "Nederland",
                                  "Datum: " + date,
                                  "Ons kenmerk: " + reference,
                                  "Betreft: project 1001 Woonhuis De Linde",
                                  "Geachte heer, mevrouw,",
                                  "Met vriendelijke groet,",
                                  "Constructiebureau Stevig"};
    EXPECT_EQ(lines, expected) << text.toStdString();
    EXPECT_FALSE(text.contains('#')) << text.toStdString();

    // No bookmark of the template stayed empty.
    const tavotest::OutsideRun bookmarks = tavotest::RunOutsideProgram(
        sandbox, "python3",
        {"-c",
         "import sys, zipfile, xml.dom.minidom as md\n"
         "W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'\n"
         "doc = md.parseString(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))\n"
         "open, text = {}, {}\n"
         "for n in doc.getElementsByTagNameNS(W, '*'):\n"
         "    ident = n.getAttributeNS(W, 'id')\n"
         "    if n.localName == 'bookmarkStart':\n"
         "        open[ident] = n.getAttributeNS(W, 'name'); text[open[ident]] = ''\n"
         "    elif n.localName == 'bookmarkEnd':\n"
         "        open.pop(ident, None)\n"
         "    elif n.localName == 't':\n"
         "        for name in open.values():\n"
         "            text[name] += ''.join(c.data for c in n.childNodes)\n"
         "for name, t in text.items():\n"
         "    print(name + '=' + ('filled' if t.strip() else 'EMPTY'))\n",
         file});
    ASSERT_EQ(bookmarks.code, 0) << bookmarks.err.toStdString();
    const QString marks = QString::fromUtf8(bookmarks.out);
    EXPECT_FALSE(marks.contains("EMPTY")) << marks.toStdString();
    for (const char* name : {"blwAfzender", "blwAdres", "blwDatum", "blwReference", "blwAanhef"})
        EXPECT_TRUE(marks.contains(QString(name) + "=filled")) << name << "\n" << marks.toStdString();
    form->close();
}
